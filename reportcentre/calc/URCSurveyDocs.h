#pragma once

// The topic-survey documents a report script asks for: the monthly
// stock-market brief, the weekly market summary, and the market bulletin
// with its special note. Each fills a .docx template under etc
// "TopicSurvey/" from the report grid (and the bulletin from three input
// workbooks under "TopicSurvey/Excel/") and saves it as title +
// "YYYYMMDD.docx" in the user's export folder. Runs on the caller's thread.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace reportcentre {
class TZrReportGrid;
}

namespace reportcentre::calc {

// Where the documents go and which day names them; the defaults are the
// user's export folder and the servers' today.
struct TSurveyPlace {
    std::filesystem::path ExportFolder;  // empty: userDir()/export
    int Today = 0;                       // yyyymmdd; 0: today (UTC+8)
};

// The value of a report name: the display text of the first data row of
// the first column captioned AName; empty without either.
std::string GetGridColumnText(const TZrReportGrid& AGrid, std::string_view AName);
// The value with its commas removed.
std::string GetGridColumnNumber(const TZrReportGrid& AGrid, std::string_view AName);

// The documents written, in order. Nothing (and no message) without
// records or without the template; a missing input workbook of the
// bulletin logs "缺少Excel文件!" and writes nothing. A damaged template or
// workbook raises EReadError; a cell that must be a number and is not
// raises EConvertError, after the documents finished before it; an export
// folder or document that cannot be written raises EWriteError.
std::vector<std::filesystem::path> ExportMonthlyDoc(const TZrReportGrid& AGrid, const TSurveyPlace& APlace = {});
std::vector<std::filesystem::path> ExportWeeklyDoc(const TZrReportGrid& AGrid, const TSurveyPlace& APlace = {});
std::vector<std::filesystem::path> ExportMarketDoc(const TZrReportGrid& AGrid, const TSurveyPlace& APlace = {});

}  // namespace reportcentre::calc
