#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "news/ii/uZrIIType.h"

// The rules of the information pages' sheets that need no widget: keyword
// lists, time ranges, paging, the top-news conditions, the side bar's
// commands, the docked sheets' places. Pure functions.
namespace news::ii {

class TZrIIConfigManager;
class TZrIIGridModel;

// Condition ids of the sheets' requests.
inline constexpr int IICondCodes = 2002;
inline constexpr int IICondTitle = 2007;
inline constexpr int IICondFullText = 2024;
inline constexpr int IICondPeriod = 2026;
inline constexpr int IICondKind = 2027;
inline constexpr int IICondOrder = 2028;

// The keyword edit's prompt, which is no keyword.
inline constexpr std::string_view IISearchPrompt = "请输入关键词";

// Blanks, full-width commas and repeated commas separate keywords; "&", "/",
// ":", ";", "=" and "\" are dropped; the prompt gives none.
std::string NormalizeIIKeywords(std::string_view AText);

// Pages run from 1 to 999.
int ClampIIPage(int AValue);

// The day count moved by months, the day cut to the target month's length.
TDateTime IncIIMonths(TDateTime AValue, int AMonths);

// The time-range choice of a news sheet ("最近1日" is 1 ... "最近3月" is 4):
// begin and end; none for the other items.
std::optional<std::pair<TDateTime, TDateTime>> IIDateChoice(int AIndex, TDateTime ANow);
// A begin after the end becomes the end; more than two years before it,
// exactly two years before.
TDateTime ClampIIBeginDate(TDateTime ABegin, TDateTime AEnd);

// The top-news sheet's kind (0 news, 1 announcements, -1 none chosen) and
// period (0 "最近8小时" ... 3 "最近一月", -1 none) into the grid's conditions.
void ApplyIITopNewsConditions(TZrIIGridModel& AGrid, const TZrIIConfigManager& AConfig, int AKind, int APeriod);

// The combo value of a side bar's item: "6", "7", "2", else "3".
std::string IIBarComboValue(int AItemIndex);
// The command a bar's grid takes from its default command (lower-cased, the
// first "%combobox" replaced); ACurrent when the default is empty, or has no
// "%combobox" and ACurrent is set.
std::string IIBarCommand(std::string_view ADefault, std::string_view ACurrent, int AItemIndex);

// The places (left, width) of n docked sheets in a width: equal shares
// 5 px apart, the last one to the right edge.
std::vector<std::pair<int, int>> IIDockedPlaces(int ACount, int AWidth);

// Whether a security of this type may filter a news sheet.
bool IINewsSheetAcceptsType(std::string_view AType);

}  // namespace news::ii
