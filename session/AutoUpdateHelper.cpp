#include "session/AutoUpdateHelper.h"

#include <system_error>

#include "platform/ini/IniFile.h"
#include "platform/ipc/Ipc.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace session {

namespace {

std::filesystem::path programPath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : p;
}

}  // namespace

std::filesystem::path TAutoUpdatehelper::UpgradeFilePath() {
    return platform::paths::userDir() / "upgrade" / "upgrade.ini";
}

std::string TAutoUpdatehelper::EventName() {
    std::string name = programPath().string();
    for (char& c : name)
        if (c == '/' || c == '\\')
            c = '+';
    return platform::text::asciiUpper(name);
}

void TAutoUpdatehelper::SaveUpgradeFile() {
    const auto path = UpgradeFilePath();
    std::filesystem::create_directories(path.parent_path());
    platform::IniFile ini(path);
    ini.load();
    if (FInfo.LoginSucceeded) {
        ini.writeString("Servers", "LoginServer", FInfo.LoginServer);
        ini.writeString("Servers", "RemoteUpgradeServer", FInfo.RemoteUpgradeServer);
        ini.writeString("Servers", "UpdateStatusServer", FInfo.UpdateStatusServer);
        ini.writeString("UpgradeInfo", "IsLocalUpgrade", "0");
        ini.writeString("UpgradeInfo", "IsForceUpgrade", "-1");
        ini.writeString("UpgradeInfo", "CompelUpdate", FInfo.CompelUpdate ? "1" : "0");
        ini.writeString("UpgradeInfo", "UpgradeDlgName", FInfo.AppTitle);
        ini.writeString("LandInfo", "IsLandSuccessed", "1");
        ini.writeString("AppInfo", "MainAppName_EX", programPath().filename().string());
        ini.writeString("AppInfo", "MainAppName", "");
        ini.writeString("AppInfo", "MainAppName_RUN", "");
        ini.writeString("AppInfo", "MainAppName_IsSame", "-1");
        ini.writeString("AppInfo", "MainApp_RUNParams", "/autologin");
        ini.writeString("AppInfo", "RunImageName", FInfo.RunimagePath);
        ini.writeString("LandInfo", "IsLandSuccessed", "1");
    } else {
        ini.writeString("LandInfo", "IsLandSuccessed", "0");
    }
    std::error_code ec;
    const bool noAuto = std::filesystem::exists(platform::paths::binDir() / "NoAutoUpdate", ec);
    ini.writeString("UpgradeInfo", "IsUpgrade", noAuto ? "0" : "1");
    ini.writeString("AppInfo", "MainApp_ClassName", FInfo.LoginSucceeded ? "TMasterForm" : "TfrmLogin");
    ini.save();
}

void TAutoUpdatehelper::OpenEventFunction() noexcept {
    try {
        platform::ipc::signalEvent(EventName());
    } catch (...) {
        // No waiter listens: the event has nobody to wake.
    }
}

void TAutoUpdatehelper::DoAutoUpdate() noexcept {
    try {
        SaveUpgradeFile();
    } catch (...) {
        // Without the upgrade file the next start simply runs no update.
    }
    OpenEventFunction();
}

}  // namespace session
