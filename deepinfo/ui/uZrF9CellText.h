#pragma once

// What a cell of a deep-information grid shows: the node text a row gives
// a grid column, and the text drawn for it by its column's data type.
// Qt-free.

#include <string>

#include "deepinfo/data/uZrF9Data.h"
#include "deepinfo/data/uZrF9Subject.h"

namespace deepinfo::ui {

// The notice of a table without rows.
inline constexpr const char* kNoRecordsNotice = "提示：该品种无此项记录，或在当前过滤条件下没有数据";

// The number a value holds (a number, or a text that is one).
bool F9NumberOf(const data::TZrValue& AValue, double& AOut);

// The node text of a cell: empty for null, "- -" for the date 1900-01-01,
// "点击浏览" for a nested table without a display text, else the value.
// "公司网站" and "电子邮件" columns give the cell a "link" attribute.
std::string F9NodeText(data::TZrDataCell& ACell, const data::TZrDataColumn& AColumn);
// Whether the column gives its cells that "link" attribute.
bool F9ColumnLinksItsCells(const data::TZrDataColumn& AColumn);
// What an empty slot shows: an unassigned cell.
const data::TZrDataCell& F9EmptyCell();
// The drawn text of a node text by type: "#,##0.00" floats (currency
// divided by the factor and the unit), "#,##0" integers ("prec" gives the
// decimals), "--" for a missing number, "是"/"否", report periods, and
// nothing for the empty date.
std::string F9DrawnText(const data::TZrDataCell* ACell, data::TZrSecDataType AType,
                        const data::TZrCurrencySetting& ASetting, data::TZrReportStyle AStyle);
// The column caption: the field plan's name of the column (Chinese or
// English) behind a full-width space per indent step, its unit as "(万元)",
// and the column's own "indent" in full-width spaces before it.
std::string F9ColumnCaption(const data::TZrDataColumn& AColumn, const data::TZrCurrencySetting& ASetting,
                            const data::TZrFieldPlan* APlan = nullptr, bool AChinese = true);

}  // namespace deepinfo::ui
