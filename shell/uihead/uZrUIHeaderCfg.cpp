/*
 * Loads the header's display settings from an ini file and hands out one lazily made instance for
 * the whole process. The constructor passes each member's initial value as the fallback for its
 * key, so the defaults are kept in one place, the class definition. A file that is absent or
 * throws on load leaves them untouched.
 */
#include "shell/uihead/uZrUIHeaderCfg.h"

#include "outside/tools/Tools.h"
#include "platform/ini/IniFile.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>

namespace {

std::unique_ptr<TZrUIHeaderCfg>& Instance() {
    static std::unique_ptr<TZrUIHeaderCfg> instance;
    return instance;
}

// Booleans are written as "True"/"False" or as numbers; anything else
// keeps the default.
bool ReadBoolText(const platform::IniFile& AIni, std::string_view AKey, bool ADefault) {
    std::string text = AIni.readString("config", AKey, "");
    std::string lower;
    // All whitespace is dropped, inside the word too, and case is folded, so " TRUE " counts as
    // true.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    return AIni.readBool("config", AKey, ADefault);
}

}  // namespace

TZrUIHeaderCfg::TZrUIHeaderCfg(const std::filesystem::path& AFileName) {
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be checked counts as missing.
    if (!std::filesystem::exists(AFileName, ec))
        return;
    platform::IniFile ini;
    try {
        ini = platform::IniFile(AFileName);
    } catch (const std::exception&) {
        return;  // unreadable: the defaults, as for a missing file
    }
    auto readInt = [&](std::string_view AKey, std::int32_t ADefault) {
        return static_cast<std::int32_t>(ini.readInt("config", AKey, ADefault));
    };
    FAppButtonWidth = readInt("AppButtonWidth", FAppButtonWidth);
    FAppBarMinWidth = readInt("AppBarMinWidth", FAppBarMinWidth);
    FIsShowGrabber = ReadBoolText(ini, "IsShowGrabber", FIsShowGrabber);
    FIsShowMoreToolBar = ReadBoolText(ini, "IsShowMoreToolBar", FIsShowMoreToolBar);
    FMinTrackSizeX = readInt("MinTrackSizeX", FMinTrackSizeX);
    FMinTrackSizeY = readInt("MinTrackSizeY", FMinTrackSizeY);
}

TZrUIHeaderCfg& TZrUIHeaderCfg::CreateInstanse() {
    auto& instance = Instance();
    // This also holds after FreeInstance, which ends the life of any reference returned earlier;
    // callers must fetch a new one.
    if (!instance)
        instance = std::make_unique<TZrUIHeaderCfg>(tools::ResolveEtcFile("UIHeaderCfg.ini"));
    return *instance;
}

void TZrUIHeaderCfg::FreeInstance() { Instance().reset(); }
