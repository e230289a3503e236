#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "outside/tools/ZipReader.h"
#include "platform/paths/Paths.h"

// Stand-in for the maker's outside tools library, as small as its callers
// need: the installation's and the user's folders, the single-instance name,
// module locales, stream zipping and ciphering, digests and dates.
//
// Folder functions return paths that end with a separator, so callers append
// names directly. The folders are platform::paths's, which owns them. The
// installation may be read-only and shared: what is written at run time lives
// under the user's folder.
namespace pugi {
class xml_node;
}

namespace tools {

struct Paths {
    std::filesystem::path root;      // installation root (holds bin/ and etc/)
    std::filesystem::path userRoot;  // the user's own folder
};

// Sets the folders of platform::paths, which every folder below comes from
// (tests give both explicitly; an empty path restores that default).
void Configure(const Paths& APaths);
Paths CurrentPaths();

std::string GetRootPath();
std::string GetBinPath();
// The installation's etc folder (shipped files, read only).
std::string GetEtcPath();
// The user's copy of etc: files the program writes at run time, and read
// before the installation's copy.
std::string GetUserEtcPath();
std::string GetDataPath();
std::string GetLogPath();
// The installation's resources (pictures of the header and master forms).
std::string GetResPath();
// The installation's local web documents (the about form's page).
std::string GetHTDocsPath();
// The folder of one user; the id is made safe as one file name, so it never
// leaves the users' folder and two ids never share one.
std::string GetUserPath(std::string_view AUserId);

// The file under etc, looked up ignoring letter case: the user's copy, a
// pushed copy where servers may replace that file and once it parses
// (platform/paths/PushedEtcFiles.h, and AParses when given), or the
// installation's; the installation's path when none exists.
std::filesystem::path ResolveEtcFile(std::string_view ARelative, const platform::paths::EtcFileCheck& AParses = {});

// The folder that holds every user's folder (GetUserPath's parent). Append
// ids through GetUserPath, which makes them safe as one file name.
std::string GetUsersPath();

// The attribute's text, or `ADefault` when the node has no such attribute.
std::string GetXMLNodeAttrValueWithDefault(const pugi::xml_node& ANode, std::string_view AName,
                                           std::string_view ADefault);

// A name that two starts of one installation share.
std::string GetInstanceMutexName();

// Records the resource language of a module before it is loaded.
void SetModuleLocale(const std::string& AModulePath, const std::string& ALocale);
std::string GetModuleLocale(const std::string& AModulePath);

// A temporary folder of the user's (audit files waiting to be sent).
std::string GetTmpPath();
// A folder of the user's given relative to the user's folder ("tmp\\news"
// or "tmp/news"), created when missing, with a trailing separator. Parts
// that would leave the user's folder ("..", a root) are dropped.
std::string GetRelativePath(std::string_view ARelative);
// The help folder: the user's, since downloaded usage files are written there.
std::string GetHelpPath();
// The interface language when the configuration holds none.
std::string GetDefaultLocale();

// Packs ASource as one gzip member that carries AEntryName; 1 on success.
// UnZipToStream reads it back.
int ZipToStream(std::string_view ASource, std::string& ADest, const std::string& AEntryName);
// Unpacks a zlib or gzip stream, or the first entry of a zip archive
// ("PK\3\4" first, through TZipReader); false (ADest untouched, the reason
// in *AError when given) on bad or truncated data, or when it would unpack
// past the caps: the program's setting (UnzipLimits), or AMaxSize and
// AMaxRatio a caller gives for data it expects to be larger.
bool UnZipToStream(std::string_view ASource, std::string& ADest, std::string* AError = nullptr);
bool UnZipToStream(std::string_view ASource, std::string& ADest, std::string* AError, std::size_t AMaxSize);
bool UnZipToStream(std::string_view ASource, std::string& ADest, std::string* AError, std::size_t AMaxSize,
                   std::uint32_t AMaxRatio);
bool UnZipToStream(std::string_view ASource, std::string& ADest, std::string* AError, const TUnzipLimits& ALimits);

// The Rijndael stream format: a random 16-byte IV, then AES-128 in CBC mode
// with PKCS#7 padding. Decoding gives false (and leaves ADest untouched) on
// a wrong key or damaged data.
bool RijndaelEncodeStreamWithKey(std::string_view ASource, std::string& ADest, std::span<const std::uint8_t, 16> AKey);
bool RijndaelDecodeStreamWithKey(std::string_view ASource, std::string& ADest, std::span<const std::uint8_t, 16> AKey);

// The 16 bytes of the MD5 digest of the bytes; empty on error.
std::string MD5Digest(std::string_view AText);
// The MD5 digest of the bytes as 32 lower-case hex digits.
std::string MD5Encode(std::string_view AText);

// Date parts of DateAdd: 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second,
// 6 millisecond.
enum TDatePartCode : int { dpYear, dpMonth, dpDay, dpHour, dpMinute, dpSecond, dpMillisecond };
// Adds ANumber parts to a date-time (days since 1899-12-30). Years and months
// keep the day of the month where it exists, else take the month's last day.
// An unknown part code adds nothing.
double DateAdd(double ADateTime, int APartCode, double ANumber);

// A date that does not exist (EncodeDateFromInt).
class EInvalidDate : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The date-time (days since 1899-12-30, midnight) of a yyyymmdd integer.
// Throws EInvalidDate for a date outside years 1 to 9999 or one that does not
// exist (20230229).
double EncodeDateFromInt(std::int32_t AYYYYMMDD);
// The date-time of a date text: "yyyy-mm-dd", "yyyy/mm/dd" or "yyyy.mm.dd"
// (month and day of one or two digits), optionally followed by a blank and
// "hh:nn" or "hh:nn:ss", or eight digits "yyyymmdd". Throws EInvalidDate for
// any other text or a date that does not exist.
double EncodeDateFromString(std::string_view AText);

}  // namespace tools
