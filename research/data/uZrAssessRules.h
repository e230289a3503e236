#pragma once

// What the research windows show, as pure functions: the detail pane's
// views (built from a summary reply, the last 51 held), the assessment
// grid's rows (which views make rows, which row is chosen first), the
// marks, stars and masks of its cells and how two cells compare. The
// windows paint what these give.

#include "quotedata/IOrvaneManager.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace research {

using quotedata::TQVDataType;
using quotedata::TZrReportItem;

// One view the detail pane has shown.
struct TZrRPDetail {
    std::string RPID, RPTitle, RPAssess, RPOrgName, RPDate, RPPrice, RPBeforeAssess, RPBeforePrice, RPDetail;
};

// A view from a summary reply (the text after "report=", or else after
// "list=": the abstract up to the first "|", then the previous target price
// and rating as fields 2 and 3 of more than four) and the list's item.
// Empty ratings and prices read "无".
TZrRPDetail BuildReportDetail(std::string_view AReply, const TZrReportItem& AItem);
// "name  yyyy-mm-dd" (the date empty when it is not eight digits).
std::string DetailOrgLine(const TZrRPDetail& AView);
// The line of current and previous rating and price, in padded columns.
std::string DetailAssessLine(const TZrRPDetail& AView);

// The views a pane has shown, oldest first: at most 51 held.
class TZrRPDetailList {
public:
    static constexpr std::size_t kHeld = 51;
    // The held view of the id with a non-empty abstract; null when none.
    const TZrRPDetail* Find(const std::string& AID) const;
    // Holds the view (pushing out the oldest) and returns the held copy.
    const TZrRPDetail& Hold(TZrRPDetail AView);
    std::size_t Count() const { return FList.size(); }
    const TZrRPDetail& At(std::size_t AIndex) const { return FList.at(AIndex); }

private:
    std::deque<TZrRPDetail> FList;
};

// The assessment window's caption by mode (nullopt: unchanged).
std::optional<std::string> AssessCaption(TQVDataType AMode);
inline constexpr const char* kNoData = "暂无数据";

// yyyymmdd parsed by hand; nullopt for anything else.
std::optional<std::chrono::sys_days> ParseYmd(std::string_view AText);
// More than 90 days before the moment; a date that does not parse is not.
bool IsOlderThan90Days(std::string_view AYmd, std::chrono::system_clock::time_point ANow);

// The rows of the assessment grid and the row chosen first.
struct TAssessRows {
    std::vector<TZrReportItem> Rows;  // in row order; empty: the "暂无数据" row
    int Chosen = -1;
};
// Target prices keep one view per institution (names compared whole, the
// first of the last 90 days); the radar's views run from the last to the
// first. The chosen row: the one of ACurrentDate (the date, or in the
// radar's mode the time key) and, for one security's views, of the
// institution AOrgStr; without a date the first, or in the radar's mode the
// last one walked of ASecurityID.
TAssessRows AssessRows(const std::vector<TZrReportItem>& AList, TQVDataType AMode, std::int32_t ACurrentDate,
                       const std::string& ASecurityID, const std::string& AOrgStr,
                       std::chrono::system_clock::time_point ANow);

// The grid's columns by mode.
struct TAssessColumns {
    int Date, Time, Name, Writer, Title, Rating, Change, Price, Type, Force, ID, Code, Count;
};
TAssessColumns AssessColumns(TQVDataType AMode);
std::vector<std::string> AssessHeaders(TQVDataType AMode);
// A row's cells (the grid's columns, then the id and the code); the short
// name comes from ANameOf.
std::vector<std::string> AssessCells(const TZrReportItem& AItem, TQVDataType AMode,
                                     const std::function<std::string(const std::string&)>& ANameOf);

// A colour as 0x00BBGGRR.
using TBgr = std::uint32_t;
inline constexpr TBgr kMarkRed = 0x0000FF, kMarkGreen = 0x008000, kMarkOrange = 0x59ACFF, kMarkWhite = 0xFFFFFF,
                      kMarkBlue = 0xFF0000;
struct TCellMark {
    std::string Glyph;  // empty: nothing painted
    TBgr Colour = 0;
    std::optional<TBgr> Brush;
};
// A rating change: "1" ▲ red, "-1" ▼ green, "0" ■ orange; in the assessment
// grid any other text "？" white on blue, elsewhere ■ orange.
TCellMark ChangeMark(std::string_view AText, bool AAssessGrid);
// Influence: "-1" (withheld) ten asterisks, otherwise that many stars (at
// most ten), in orange.
std::string InfluenceStars(std::string_view AText);

// The order of two texts in a list the user sorts (-1, 0, 1): the user
// interface gives the users' collation (pinyin for Chinese).
using TTextOrder = int (*)(std::string_view, std::string_view);
// Two cells of the assessment grid: the price column by value, a cell that
// holds no number (empty, "无") after every price whichever way the grid
// sorts (ADescending: the grid reverses this order), others in the text
// order.
int CompareAssessCells(std::string_view A, std::string_view B, bool APriceColumn, TTextOrder AOrder,
                       bool ADescending = false);
// Two cells of the selection grids: numbers and percentages by value when
// both are of one kind, else in the text order.
int CompareNumberCells(std::string_view A, std::string_view B, TTextOrder AOrder);

}  // namespace research
