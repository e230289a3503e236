#include "shell/uConfiguration.h"

#include <filesystem>
#include <system_error>

#include "outside/tools/Tools.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kGlobalIni = "global.ini";
constexpr const char* kLocalTimeIni = "Base/LocalTime.ini";
constexpr const char* kLocaleSection = "LOCALESETTING";

}  // namespace

TZrConfiguration::TZrConfiguration(IZrContext* AContext) : FContext(AContext) {}

TZrConfiguration::~TZrConfiguration() = default;

void TZrConfiguration::SetupConfig(TZrConfigTypeSet) { FThread.check(); }

void TZrConfiguration::LoadEnvironmentSettings() {
    FThread.check();
    platform::IniFile ini(tools::ResolveEtcFile(kGlobalIni));
    FLocale = ini.readString(kLocaleSection, "LOCALE", "CHS");
    FIsRemindMe = ini.readBool(kLocaleSection, "REMIND", true);

    FIsLocalTime = false;
    fs::path lt = tools::ResolveEtcFile(kLocalTimeIni);
    std::error_code ec;
    if (fs::exists(lt, ec)) {
        platform::IniFile local(lt);
        // A number is false when zero, "true"/"false" count in any case; anything
        // else (missing, empty, a word) leaves the switch on.
        FIsLocalTime = platform::text::parseBoolText(local.readString("Time", "IsLocalTime", "")).value_or(true);
    }
}

void TZrConfiguration::SaveEnvironmentSettings() {
    FThread.check();
    // Start from whatever the file holds so that other sections survive.
    platform::IniFile ini(fs::path(tools::GetUserEtcPath()) / kGlobalIni);
    platform::IniFile src(tools::ResolveEtcFile(kGlobalIni));
    if (src.path() != ini.path()) {
        for (const std::string& s : src.sections())
            for (const auto& [k, v] : src.values(s))
                if (!ini.hasKey(s, k))
                    ini.writeString(s, k, v);
    }
    ini.writeString(kLocaleSection, "LOCALE", FLocale);
    ini.writeBool(kLocaleSection, "REMIND", FIsRemindMe);
    ini.save();
}

void TZrConfiguration::SelectLocale(const shell::TZrLocaleDialog& ADialog) {
    FThread.check();
    if (!FIsRemindMe || !ADialog)
        return;
    shell::TZrLocaleChoice choice;
    if (!ADialog(FLocale, choice))
        return;
    FLocale = choice.Locale;
    FIsRemindMe = choice.IsRemind;
    SaveEnvironmentSettings();
}

void TZrConfiguration::DoGlobalSettingChanged(TZrConfigTypeSet AConfigTypeSet) {
    FThread.check();
    if (FOnGlobalSettingChanged)
        FOnGlobalSettingChanged(this, AConfigTypeSet);
}

int shell::ResourceLanguageOf(const std::string& ALocale) { return ALocale == "CHS" ? 2052 : 1033; }
