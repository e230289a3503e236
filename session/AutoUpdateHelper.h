#pragma once

#include <filesystem>
#include <string>

// The upgrade request file "upgrade.ini" that the login form leaves for the
// updater each time it closes, and the named event that tells a waiting
// updater. The file lives in the user's folder (upgrade/upgrade.ini): the
// installation may be read-only and shared.
namespace session {

struct TZrUpgradeInfo {
    bool LoginSucceeded = false;
    std::string LoginServer;
    std::string RemoteUpgradeServer;  // server alias "upgradeserver"
    std::string UpdateStatusServer;   // server alias "onlineservice"
    bool CompelUpdate = false;        // local version below the login's minimum
    std::string AppTitle;
    std::string RunimagePath;
};

class TAutoUpdatehelper {
public:
    explicit TAutoUpdatehelper(TZrUpgradeInfo AInfo) : FInfo(std::move(AInfo)) {}
    // SaveUpgradeFile, then OpenEventFunction; reports nothing.
    void DoAutoUpdate() noexcept;
    void SaveUpgradeFile();
    // Signals the event named after the program's path; errors are swallowed.
    void OpenEventFunction() noexcept;

    static std::filesystem::path UpgradeFilePath();
    // The program's full path, separators replaced by '+', upper-cased.
    static std::string EventName();

private:
    TZrUpgradeInfo FInfo;
};

}  // namespace session
