#pragma once

// The file servers' answers and the file-list downloader. Answers are
// untrusted: names are kept inside their base folder, counts and lengths
// never allocate past the bytes received, entries above a size limit are
// refused, and every file is written to a temporary file renamed into
// place. The digest list is "888888", a 32-bit little-endian length and
// "name:md5;..." in code page 936; a bundle is "888888", a count and per
// file its name's length, the name, a flag ('1' a zip archive whose first
// entry is the file, '0' or any non-digit plain bytes, another digit
// skipped), the data's length and the data.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "core/http/CommNotify.h"

namespace core {

class IComm;

// The path of a relative name from an answer ('\' or '/' separated) inside
// the base folder, normalised; nullopt for an empty name, "..", an absolute
// path, a drive letter or anything else that would leave the base folder.
std::optional<std::filesystem::path> SafeTarget(const std::filesystem::path& ABase, std::string_view AName);

struct TDigestEntry {
    std::string Name;  // as the server gave it (UTF-8)
    std::string Digest;
};
// The digest list of an answer; false (nothing read) when it has no marker.
// Entries lacking a name or a digest are skipped. A length past the bytes
// received is cut to them.
bool ParseDigestList(std::string_view AAnswer, std::vector<TDigestEntry>& AEntries);
// The names whose file under the base folder is missing or whose MD5 differs
// (letter case of the digits ignored), in list order; unsafe names are
// logged and left out.
std::vector<std::string> ChangedFiles(const std::filesystem::path& ABase, const std::vector<TDigestEntry>& AEntries);

struct TDownloadLimits {
    std::size_t MaxEntryBytes = std::size_t{64} << 20;
    std::size_t MaxUnzippedBytes = std::size_t{64} << 20;
};

struct TSaveResult {
    int Written = 0;                           // files written (flag 1 and 0)
    int Emptied = 0;                           // zero-length entries that emptied a file
    int Refused = 0;                           // unsafe names, entries too large, unpack failures
    bool ReadError = false;                    // the answer ended inside an entry
    std::vector<std::filesystem::path> Files;  // what was written, in order
};
// Writes a bundle: zipped files under AZippedBase (their names upper-cased
// when AUpperCaseZipped, an existing file of any letter case replaced),
// plain ones under APlainBase. A zero-length entry leaves an existing file
// with one empty line. An entry running past the answer ends the bundle;
// the files before it stay. No marker: nothing.
TSaveResult SaveBundle(std::string_view AAnswer, const std::filesystem::path& AZippedBase,
                       const std::filesystem::path& APlainBase, const TDownloadLimits& ALimits, bool AUpperCaseZipped);

// Writes the bytes to a temporary file beside the target and renames it
// into place (folders made); false (target untouched) on failure.
bool WriteFileReplacing(const std::filesystem::path& ATarget, std::string_view ABytes);

// What the file-list downloader keeps current: the installation's system
// data, the research add-in's daily files, the installation's etc files.
enum TDownFileType { fSysData, fQVData, fEtcData };

// Keeps a set of local files equal to the update server's copies: asks for
// their digests (synchronously), compares, and fetches the changed ones in
// one bundle (asynchronously) that its completion writes on the
// communication object's worker; the parent then gets the end notice
// (message 2734). System and etc files land in the pushed folder, never the
// user's etc (trust anchors are read there); daily files in data/orvane.
// "etc.zip" unpacks into the pushed folder, refusing climbing entries and
// archives over the unzip caps; "etc.bat" is never run.
class TBaseFileDownLoader {
public:
    explicit TBaseFileDownLoader(ZrPtr<IComm> AComm);
    ~TBaseFileDownLoader();
    TBaseFileDownLoader(const TBaseFileDownLoader&) = delete;
    TBaseFileDownLoader& operator=(const TBaseFileDownLoader&) = delete;

    // "host" or "host:port" (80 when none or not a number).
    void SetServerAddress(const std::string& AValue);
    const std::string& HostName() const { return FHostName; }
    std::int32_t Port() const { return FPort; }

    // Runs one update; false when nothing could be asked for (no
    // communication object). Returns once the bundle request is started,
    // after waiting for the digest list: for callers off the main thread.
    bool Execute();
    // The same update without waiting: the digest list is asked for
    // asynchronously, and its completion (on the communication object's
    // worker) compares and asks for the bundle, after which the parent gets
    // its end notice as with Execute. The request keeps copies of the
    // settings, so the downloader may go meanwhile; a parent that went hears
    // nothing. False when nothing could be asked for.
    bool ExecuteAsync();
    // Digest lists and bundles of every downloader still out (tests wait
    // for none before the communication object goes).
    static int RequestsOut();

    // The landing folder of a kind.
    static std::filesystem::path LandingFolder(TDownFileType AType);
    // The wanted files' text, upper-cased ("A;B;").
    std::string WantedFiles() const;
    // The names of a digest answer that are wanted and differ locally.
    std::vector<std::string> ChangedOf(std::string_view ADigestAnswer) const;
    // The same for a wanted-files text and a kind.
    static std::vector<std::string> ChangedOf(std::string_view ADigestAnswer, const std::string& AWanted,
                                              TDownFileType AType);
    // Writes a bundle answer for a kind (the completion's step).
    static TSaveResult WriteBundle(std::string_view AAnswer, TDownFileType AType);

    std::string FURL;  // the list URL: a path with its query begun
    CommNotifyHandle FParentHandle;
    ZrPtr<IComm> FComm;
    TDownFileType FDownFileType = fSysData;
    std::string FDownFiles;  // the wanted fQVData files, ";"-separated
    std::int32_t TimeoutSeconds = 6;

private:
    std::string FServerAddress;
    std::string FHostName;
    std::int32_t FPort = 80;
};

}  // namespace core
