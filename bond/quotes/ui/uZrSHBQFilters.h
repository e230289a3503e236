#pragma once

// What the fixed-income platform's frames compute without a window: the
// extensions of their grids' commands, the choices of their filter lists
// from the rows, the rows' client-side filter, the date row that heads a
// today grid and the history grids' date texts. The server always gets the
// fixed "全部" values; the lists filter in the client. Functions over a
// configured grid (no Qt); main thread, as the grid.

#include <string>
#include <vector>

#include "bond/base/ui/uZrB1Grid.h"

namespace bond::quotes::ui {

// " 全部" (with its leading blank), the choice of every row.
inline constexpr const char* kSHBQAll = " 全部";

enum class TSHBQKind { QuoteToday, QuoteDeal, HisQuote, HisDeal, Market };
// The parameters a grid's command gets: the fixed filters (" bidPart=全部"
// only where the party filter shows), the columns of the today's and
// history quotes and the history's dates (YYYYMMDD).
std::string SHBQCommandParams(TSHBQKind AKind, const std::string& AStart = {}, const std::string& AEnd = {});

// The filter list's items: " 全部", then each row's trimmed display text in
// the listed columns the grid has, once, sorted. The index to select of
// ARemembered among them (0 when it is gone).
std::vector<std::string> SHBQFilterItems(base::ui::TZrB1Grid& AGrid, const std::vector<std::string>& AColumns);
int SHBQReselect(const std::vector<std::string>& AItems, const std::string& ARemembered);

// The client-side filter: a row shows when its code, bond type, coupon type
// and (where shown) a quoting side match exactly; an empty or "全部" choice
// passes every row (an empty party only rows without a party).
struct TSHBQFilter {
    std::string Code, BondType, CouponType, Party;
    bool HasParty = false;
};
void FilterSHBQGrid(base::ui::TZrB1Grid& AGrid, const TSHBQFilter& AFilter);

// The trading date the server sends as the first row of a today grid: its
// second column becomes band 0's caption (AToday without rows) and the row
// goes.
void TakeSHBQDateRow(base::ui::TZrB1Grid& AGrid, const std::string& AToday);
// Each row's date of the named column written "YYYY-MM-DD" into the column
// right of it; a date that does not read is left as it is.
void FormatSHBQDateColumn(base::ui::TZrB1Grid& AGrid, const std::string& AColumnName);
// Shows or hides the listed columns the grid has; each at least 85 pixels,
// its caption's width plus 24 when wider (AWidth measures a caption).
void ShowSHBQColumns(base::ui::TZrB1Grid& AGrid, const std::vector<std::string>& AColumns, bool AVisible,
                     const std::function<int(const std::string&)>& AWidth);

}  // namespace bond::quotes::ui
