#pragma once

#include <string>
#include <string_view>

#include "reportcentre/grid/ReportGrid.h"

// The value rules of the report layouts' data grid: each cell keeps its own
// copy of the raw value (the type's missing value when the report gave
// none), shown, compared and converted by its data type and format.
// Qt-free.
namespace reportcentre {

// The full-width minus the data grid shows for a missing number.
inline constexpr const char* kF9Missing = "－";
inline constexpr const char* kNotConvertible = "Column value cann't convert to double!";

// A block of the type's width holding its missing value (texts: one zero
// byte); empty for types without a block.
screener::broker::TPelmoValue URCF9MissingBlock(TPelmoDataType AType);
// The cell's own copy: the report's value, or the missing block.
screener::broker::TPelmoValue URCF9CopyValue(TPelmoDataType AType, const screener::broker::TPelmoValue* AValue);
// The text by type and format ("NON" the plain form); empty on failure.
std::string URCF9ValueText(TPelmoDataType AType, const screener::broker::TPelmoValue& AValue, std::string_view AFormat);
// The number of a cell (missing values are not mapped); throws Exception
// kNotConvertible for texts, memos and custom values.
double URCF9ValueNumber(TPelmoDataType AType, const screener::broker::TPelmoValue& AValue);
// The order of two cells under a sort state; 0 for unsortable types, no
// sort, and on any failure.
int URCF9Compare(TPelmoDataType AType, const screener::broker::TPelmoValue& A, const screener::broker::TPelmoValue& B,
                 std::string_view AFormat, TZrColumnSortType AState);

}  // namespace reportcentre
