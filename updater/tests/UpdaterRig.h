#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/TestCa.h"
#include "updater/UpdaterUtils.h"

// What the updater's tests share: a signing key, file lists built as the
// publisher writes them, and a rig that is an installation with the built
// ZelmUpdate in its bin folder, a user's folders, and an HTTPS update
// server that publishes lists, signatures and .bz2 files under
// /Zelmnet/img/ and answers the result report.
namespace updater::testing {

std::string Bzip2(std::string_view data);
// MD5 as the lists write it: 32 upper-case hexadecimal digits.
std::string Md5Upper(std::string_view data);

// An Ed25519 key pair made for the test.
class SigningKey {
public:
    SigningKey();
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;
    void WritePublicPem(const std::filesystem::path& file) const;
    std::string Sign(std::string_view data) const;

private:
    struct Key;
    std::unique_ptr<Key> key_;
};

// One file of a list; the digests and the size are those of `content`
// unless a test sets them otherwise.
struct ListedFile {
    std::string path;  // as the list writes it: bin\a.dll
    std::string content;
    std::string md5;
    std::string sha256;
    std::string size;
    std::string lastModifyDate = "2011-08-12 09:05:30";
};

class ListBuilder {
public:
    ListBuilder& Serial(std::string serial);
    ListBuilder& Dir(std::string dir, std::string canDelete = "");
    ListedFile& File(std::string path, std::string content);
    ListBuilder& NotDel(std::string path);
    ListBuilder& StartMenu(std::string name);
    // Shortcut elements with enName (and cnName) as given.
    ListBuilder& Create(std::string name, std::string path, std::string icon);
    ListBuilder& Remove(std::string name);
    std::string Xml() const;
    const std::vector<ListedFile>& Files() const { return files_; }

private:
    std::string serial_ = "1";
    std::vector<std::pair<std::string, std::string>> dirs_;
    std::vector<ListedFile> files_;
    std::vector<std::string> notDel_;
    std::string startMenu_;
    std::vector<std::string> shortcuts_;
};

struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
};

class UpdaterRig {
public:
    UpdaterRig();
    ~UpdaterRig();

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Path(std::string_view rel) const { return root_ / rel; }
    const testkit::TempDir& Tmp() const { return tmp_; }
    std::filesystem::path UserDir() const;
    std::filesystem::path UpgradeDir() const { return root_ / "upgrade"; }
    std::filesystem::path DesktopDir() const;
    std::filesystem::path MenuDir() const;  // $XDG_DATA_HOME/applications
    std::filesystem::path AutostartDir() const;
    std::filesystem::path RuntimeDir() const;
    testkit::HttpServer& Server() { return server_; }
    const SigningKey& Key() const { return key_; }

    // Publishes the list: its .bz2, its signature (by the rig's key unless
    // `signature` is given; empty: none) and every file's .bz2.
    void Publish(const ListBuilder& list, std::optional<std::string> signature = std::nullopt);
    // Serves a file's .bz2 bytes as given.
    void ServeFile(const std::string& urlPath, std::string bytes, std::optional<std::size_t> stallAfter = {});
    // Installs a list as the last installed one, with its signature.
    void InstallLocalList(const ListBuilder& list);
    // Writes a file under the installation root.
    void Write(std::string_view rel, std::string_view bytes) const;
    // Changes one value of etc/ZelmUpdate.ini.
    void SetSetting(const std::string& section, const std::string& key, const std::string& value) const;
    std::string Read(std::string_view rel) const;

    // upgrade.ini as the session library writes it after a login against
    // this server (main program "Tarsk", run image "img"), then the record
    // keys; Status 0 unless set.
    void WriteUpgradeIni(const std::map<std::string, std::string>& record = {},
                         const std::map<std::string, std::string>& info = {});
    std::string Record(const std::string& key) const;
    void SetRecord(const std::string& key, const std::string& value) const;

    // Starts the installation's ZelmUpdate with the user's environment and
    // waits for it (never longer than the deadline).
    ProgramRun Run(const std::vector<std::string>& args = {});
    // Starts it and returns its process id (for tests that stop it).
    int Spawn(const std::vector<std::string>& args = {});
    ProgramRun Wait(int pid);
    // The program's paths for a run in this process.
    ProgramPaths InProcessPaths() const;
    // The same environment for code run in this process.
    void ApplyToProcess() const;
    void RestoreProcess() const;

    // Every run log line so far.
    std::string Log() const;
    // Requests for a path below /Zelmnet/img/ (e.g. "bin/a.dll.bz2").
    std::vector<testkit::HttpRequest> RequestsFor(std::string_view urlPath) const;
    std::vector<testkit::HttpRequest> ReportRequests() const;
    // What the stand-in main program was started with; empty until it ran.
    std::vector<std::string> StandinArgs() const;

private:
    std::vector<std::string> Environment() const;

    testkit::TempDir tmp_{"updater-rig"};
    std::filesystem::path root_;
    testkit::TestCa ca_;
    SigningKey key_;
    testkit::HttpServer server_;
    mutable std::mutex mutex_;
    std::map<std::string, testkit::HttpAnswer> published_;
};

}  // namespace updater::testing
