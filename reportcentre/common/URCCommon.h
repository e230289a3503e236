#pragma once

#include <cstdint>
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

// --- dates, codes and colours of the layouts --------------------------------------

// year * 10000 + 331, 630, 930 or 1231 for quarters 1 to 4; "18991231" for
// any other quarter.
std::string GetQuarterEndDateText(int AYear, int AQuarter);
// A date text read by its pattern ("YYYYMMDD", "YYMMDD"; a missing year
// reads 1899, month 12, day 30) and written by AFormat ("YYYYMMDD" when
// empty). Bad input ends in 30 December 1899; never throws.
std::string ConvertDateText(std::string_view AText, std::string_view APattern, std::string_view AFormat);
// The text's code page 936 bytes for a link: letters, digits and
// "#&*,-./:=?@_" as they are, a blank as "+", every other byte "%XX".
std::string URLEncodeAnsi(std::string_view AText);
// "R" + the id's last five characters; back: upper case, the first "R" as
// "URC".
std::string ReportIDToShortName(std::string_view AReportID);
std::string ShortNameToReportID(std::string_view AShortName);
// The chart colours of series 0 to 11 (0x00BBGGRR); red for any other.
std::uint32_t GetIndexColor(int AIndex);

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
