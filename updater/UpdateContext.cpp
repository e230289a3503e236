#include "updater/UpdateContext.h"

#include <cstdlib>

#include "platform/paths/Paths.h"

namespace updater {

std::uint16_t LangIdFromLocaleName(std::string_view locale) {
    const std::string_view lang = locale.substr(0, locale.find_first_of(".@"));
    if (lang == "zh_CN")
        return kLangChineseSimplified;
    if (lang == "zh_TW")
        return kLangChineseTraditional;
    return kLangEnglishUS;
}

std::uint16_t SystemDefaultLangId() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return LangIdFromLocaleName(value);
    }
    return kLangEnglishUS;
}

int ResetUpdateContext(UpdateContext& c, const LocalClock& clock, std::uint16_t langId) {
    c.languageCode = langId == kLangChineseSimplified ? 11 : 1;
    const auto now = clock();
    c.today = now ? now->day : -1;
    c.proxyEnabled = false;
    c.RemoteUpgradeServer.clear();
    c.LocalUpgradeServer.clear();
    c.UpdateStatusServer.clear();
    c.IsLocalUpgrade = false;
    c.IsUpgrade = true;
    c.RunImageName.clear();
    c.UpgradeDlgName.clear();
    c.CompelUpdate = 0;
    c.Status = 0;
    c.FailedCounts = 0;
    c.FailedDay = 0;
    c.FailedReferenceNum = 0;
    c.IsPromptUpdateResult = 0;
    c.MainAppName_EX.clear();
    c.MainApp_RUNParams.clear();
    c.serverDirs.clear();
    c.serverFiles.clear();
    c.notDelFiles.clear();
    c.createShortcuts.clear();
    c.removeShortcuts.clear();
    c.registerDlls.clear();
    c.localFiles.clear();
    c.serverSerial = 0;
    c.localSerial = 0;
    c.copyList.clear();
    c.deleteList.clear();
    c.pendingCreateShortcuts.clear();
    c.pendingRemoveShortcuts.clear();
    c.registerDllFile.clear();
    c.startMenuName.clear();
    return 1;
}

std::filesystem::path GetUpgradeDir() { return platform::paths::installRoot() / "upgrade"; }

std::filesystem::path GetEtcDir() { return platform::paths::etcDir(); }

}  // namespace updater
