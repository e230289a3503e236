#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/TestCa.h"
#include "updater/tests/UpdaterRig.h"
#include "upgrader/UpgradeManager.h"

// What the upgrade program's tests share: an installation in a temporary
// folder with its etc settings and key, a user's folder, and an HTTPS
// upgrade server on 127.0.0.1 publishing a signed list and its files under
// /Zelmnet/img/, the status page and a local server's probe page.
namespace upgrader::testing {

struct Published {
    std::string path;     // as the list writes it: bin\a.dll.bz2
    std::string content;  // installed bytes (packed when the path ends in .bz2)
    std::string date = "2011-08-12 09:05:30";
    std::optional<std::string> sha256;  // set to publish a wrong one
    std::optional<std::string> size;
};

// A list as the publisher writes it.
class UpgradeList {
public:
    UpgradeList& Serial(std::string serial);
    Published& File(std::string path, std::string content);
    std::string Xml() const;
    const std::vector<Published>& Files() const { return files_; }
    // The bytes the server serves for a file.
    static std::string Served(const Published& f);

private:
    std::string serial_ = "1";
    std::vector<Published> files_;
};

// A scripted window: answers message forms in order (1 when none is left)
// and records what it was asked.
class ScriptedUi : public IUpgradeUi {
public:
    struct Box {
        std::string text;
        TButtonSet buttons;
    };
    void Answer(std::vector<int> answers);
    void Progress(int percent) override;
    void ShowWindow() override;
    int ShowMessageBox(const std::string& text, TButtonSet buttons, const TZrAgentInfo* agent) override;
    std::vector<int> Progresses() const;
    std::vector<Box> Boxes() const;
    int Shown() const;

private:
    mutable std::mutex m_;
    std::deque<int> answers_;
    std::vector<int> progress_;
    std::vector<Box> boxes_;
    int shown_ = 0;
};

class UpgradeRig {
public:
    UpgradeRig();
    ~UpgradeRig();

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path UserDir() const { return tmp_.path() / "data" / "Tarsk"; }
    std::filesystem::path UpgradeDir() const { return root_ / "upgrade"; }
    testkit::HttpServer& Server() { return server_; }
    const testkit::TestCa& Ca() const { return ca_; }
    const updater::testing::SigningKey& Key() const { return key_; }
    std::string ServerAddress() const { return "127.0.0.1:" + std::to_string(server_.port()); }

    // Publishes list, signature (the rig's unless given) and files.
    void Publish(const UpgradeList& list, std::optional<std::string> signature = std::nullopt);
    // The list as the last complete run left it, with its signature.
    void SaveAsInstalled(const UpgradeList& list);
    void Write(std::string_view rel, std::string_view bytes) const;
    std::string Read(std::string_view rel) const;
    bool Exists(std::string_view rel) const;

    // upgrade.ini: the session library's keys for this server, then these.
    void WriteUpgradeIni(const std::map<std::string, std::string>& values = {});
    // User.Config through the session library.
    void WriteUserConfig(bool dontAskAgain, bool localUpgrade = true, bool doNotSystemUpgrade = false);
    void SetSetting(const std::string& section, const std::string& key, const std::string& value) const;
    UpgraderSettings Settings() const;
    UpgradeFolders Folders() const { return {root_}; }

    // The day's log.
    std::string Log() const;
    std::vector<testkit::HttpRequest> RequestsFor(std::string_view path) const;

    // Sets the process's user folder, installation, runtime folder and
    // registry store to the rig's.
    void Apply() const;

private:
    testkit::TempDir tmp_{"upgrade-rig"};
    std::filesystem::path root_;
    testkit::TestCa ca_;
    updater::testing::SigningKey key_;
    testkit::HttpServer server_;
};

}  // namespace upgrader::testing
