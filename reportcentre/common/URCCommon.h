#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/log/DayLog.h"

// The report centre's small shared services: its day log, texts by the
// interface language, the catalogue folders' captions and file-name helpers.
// Qt-free.
namespace reportcentre {

// The report centre's day log, in the user's log/URC folder.
class TZrURCLog : public core::log::TZrBaseLog {
public:
    // The one log of the process, made on first use.
    static TZrURCLog& CreateLog();

    explicit TZrURCLog(core::log::WallClock AClock = {});
    std::filesystem::path GetLogPath() const override;
};

// One line into the report centre's log; never throws. While the marker
// file "URCLOG.DEBUG" lay in the program's folder at the first line, the
// line also goes to the developer log as "URC " + stamp + " :: " + text.
void URCWriteLog(std::string_view AText) noexcept;
// The servers' time (UTC+8) as "yyyy-mm-dd hh:nn:ss zzz".
std::string URCLogTimeStamp();
// The first text in a Chinese interface, else the second.
std::string URCLangText(std::string_view AChinese, std::string_view AEnglish);
bool IsOneText(std::string_view AText);
// "yyyymmdd" as "yyyy-mm-dd".
std::string Char8DateToText(std::string_view AValue);
std::string BracketText(std::string_view AText);
// Trims the name and gives it the extension (".DBF"): the first occurrence
// of its own extension's text is replaced, or the extension appended.
void ForceFileExt(std::string& AName, std::string_view AExtension);

// --- catalogue folder captions ---------------------------------------------------

struct TZrURCTreeName {
    const char* FXMLName;
    const char* FCnName;
    const char* FEnName;
};
inline constexpr int kURCTreeNameCount = 58;
// The entry of the key (letter case ignored, the first match winning), or
// entry 0, "None".
int LookUpURCTreeName(std::string_view AKey);
const TZrURCTreeName& URCTreeName(int AIndex);
// The caption in the current interface language; empty for unknown keys
// and "None".
std::string GetURCTreeCaption(std::string_view AKey);

}  // namespace reportcentre
