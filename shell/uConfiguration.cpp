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

// An ini Boolean as the settings file keeps it: a number, non-zero true;
// anything else is the default.
bool readIniBool(const platform::IniFile& ini, const char* section, const char* key, bool def) {
    std::string v = ini.readString(section, key, "");
    if (v.empty())
        return def;
    std::size_t i = (v[0] == '-' || v[0] == '+') ? 1 : 0;
    if (i == v.size())
        return def;
    for (std::size_t k = i; k < v.size(); ++k)
        if (v[k] < '0' || v[k] > '9')
            return def;
    return v.find_first_not_of("0", i) != std::string::npos;
}

// The local-time switch: a number is false when zero, "true"/"false" in any
// case count, anything else (missing, empty) is true.
bool localTimeText(const std::string& v) {
    if (v.empty())
        return true;
    if (platform::text::asciiEqualNoCase(v, "false"))
        return false;
    if (platform::text::asciiEqualNoCase(v, "true"))
        return true;
    std::size_t i = (v[0] == '-' || v[0] == '+') ? 1 : 0;
    if (i == v.size())
        return true;
    for (std::size_t k = i; k < v.size(); ++k)
        if (v[k] < '0' || v[k] > '9')
            return true;
    return v.find_first_not_of("0", i) != std::string::npos;
}

}  // namespace

TZrConfiguration::TZrConfiguration(IZrContext* AContext) : FContext(AContext) {}

TZrConfiguration::~TZrConfiguration() = default;

void TZrConfiguration::SetupConfig(TZrConfigTypeSet) { FThread.check(); }

void TZrConfiguration::LoadEnvironmentSettings() {
    FThread.check();
    platform::IniFile ini(tools::ResolveEtcFile(kGlobalIni));
    FLocale = ini.readString(kLocaleSection, "LOCALE", "CHS");
    FIsRemindMe = readIniBool(ini, kLocaleSection, "REMIND", true);

    FIsLocalTime = false;
    fs::path lt = tools::ResolveEtcFile(kLocalTimeIni);
    std::error_code ec;
    if (fs::exists(lt, ec)) {
        platform::IniFile local(lt);
        FIsLocalTime = localTimeText(local.readString("Time", "IsLocalTime", ""));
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
