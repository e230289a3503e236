/*
 * Looks up texts in the information file, which is found and read again for each call.
 */
#include "core/infofiles/uZrZelmInfo.h"

#include <exception>

#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"

namespace core {

namespace {

std::string Read(const char* ASection, const std::string& AKey) {
    return platform::readIniString(platform::paths::findEtcFile("ZelmInfo.ini"), ASection, AKey);
}

}  // namespace

std::string TZrZelmInfo::GetMessage(const std::string& AIdent) {
    std::string text = Read("Messages", AIdent);
    // Moves on past the two characters just inserted: in a#13#10b the match is at 1 and the search
    // resumes at 3.
    for (std::size_t at = 0; (at = text.find("#13#10", at)) != std::string::npos; at += 2)
        text.replace(at, 6, "\r\n");
    return text;
}

std::string TZrZelmInfo::GetZelmInfo(const std::string& AKey) { return Read("ZelmInfo", AKey); }

}  // namespace core
