#pragma once

#include <functional>
#include <string>

#include "core/base/ZrInterfacedObject.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"
#include "platform/thread/ThreadAffinity.h"

class TZrConfiguration;

using TZrGlobalSettingChangeEvent = std::function<void(TZrConfiguration* Sender, TZrConfigTypeSet AConfigTypeSet)>;

namespace shell {

// What the start-up language dialog answers: the chosen locale and whether
// to ask again next time; empty when it was closed without a positive result.
struct TZrLocaleChoice {
    std::string Locale;
    bool IsRemind = true;
};
using TZrLocaleDialog = std::function<bool(const std::string& ACurrentLocale, TZrLocaleChoice& AChoice)>;

}  // namespace shell

// The shell's configuration: the interface language and the local-time switch
// come from the etc folder (the user's copy first; written into the user's
// copy), the rest lives in memory. Main thread only. The application object
// owns it; interface calls do not free it.
class TZrConfiguration : public TZrInterfacedObject, public IZrConfiguration {
public:
    explicit TZrConfiguration(IZrContext* AContext);
    ~TZrConfiguration() override;

    std::string GetLocale() override { return FLocale; }
    TZrProxySetting GetProxySetting() override { return FProxySetting; }
    void SetProxySetting(const TZrProxySetting& AValue) override { FProxySetting = AValue; }
    TZrUpgradeSetting GetUpgradeSetting() override { return FUpgradeSetting; }
    void SetUpgradeSetting(const TZrUpgradeSetting& AValue) override { FUpgradeSetting = AValue; }
    ZrPtr<IZrLayoutSetting> GetLayoutSetting() override { return FLayoutSetting; }
    ZrPtr<IZrStyleSetting> GetStyleSetting() override { return FStyleSetting; }
    TZrCurrencyTable* GetCurrencyTable() override { return FCurrencyTable; }
    void SetCurrencyTable(TZrCurrencyTable* AValue) override { FCurrencyTable = AValue; }
    // The settings dialogs' entry point; no dialog exists yet.
    void SetupConfig(TZrConfigTypeSet AConfigTypes) override;
    bool GetIsFullScreen() override { return FIsFullScreen; }
    void SetIsFullScreen(bool AValue) override { FIsFullScreen = AValue; }

    // "LOCALESETTING" of global.ini, then the switch of Base/LocalTime.ini.
    void LoadEnvironmentSettings();
    // Writes the locale settings to the user's global.ini.
    void SaveEnvironmentSettings();
    // Asks through the dialog when the remind flag is on; a positive answer
    // is stored and written at once.
    void SelectLocale(const shell::TZrLocaleDialog& ADialog);
    void SetLocale(const std::string& AValue) { FLocale = AValue; }
    void DoGlobalSettingChanged(TZrConfigTypeSet AConfigTypeSet);

    bool IsRemindMe() const { return FIsRemindMe; }
    void SetIsRemindMe(bool AValue) { FIsRemindMe = AValue; }
    bool IsLocalTime() const { return FIsLocalTime; }
    void SetIsLocalTime(bool AValue) { FIsLocalTime = AValue; }
    const TZrGlobalSettingChangeEvent& OnGlobalSettingChanged() const { return FOnGlobalSettingChanged; }
    void SetOnGlobalSettingChanged(TZrGlobalSettingChangeEvent AValue) { FOnGlobalSettingChanged = std::move(AValue); }

private:
    IZrContext* FContext;  // the application object, which owns this
    std::string FLocale;
    bool FIsRemindMe = true;
    bool FIsFullScreen = false;
    TZrProxySetting FProxySetting;
    TZrUpgradeSetting FUpgradeSetting;
    ZrPtr<IZrLayoutSetting> FLayoutSetting;
    ZrPtr<IZrStyleSetting> FStyleSetting;
    TZrCurrencyTable* FCurrencyTable = nullptr;
    TZrGlobalSettingChangeEvent FOnGlobalSettingChanged;
    bool FIsLocalTime = false;
    platform::ThreadAffinity FThread;
};

namespace shell {

// The resource language of a locale: 2052 for "CHS", 1033 otherwise.
int ResourceLanguageOf(const std::string& ALocale);
// The text of the locale: the Chinese one exactly when the locale is "CHS".
inline const std::string& ChooseByLocale(const std::string& ALocale, const std::string& ACN, const std::string& AEN) {
    return ALocale == "CHS" ? ACN : AEN;
}

}  // namespace shell
