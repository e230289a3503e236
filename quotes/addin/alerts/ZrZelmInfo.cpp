#include "quotes/addin/alerts/ZrZelmInfo.h"

#include <exception>

#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"

namespace quotes::addin::alerts {

std::string TZrZelmInfo::GetZelmInfo(const std::string& AKey) {
    const auto file = platform::paths::findEtcFile("ZelmInfo.ini");
    if (!file)
        return {};
    try {
        platform::IniFile ini(*file);
        return ini.readString("ZelmInfo", AKey);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace quotes::addin::alerts
