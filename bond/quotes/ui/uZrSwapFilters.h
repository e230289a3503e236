#pragma once

// What the swap frames compute without a window: the tick lists' rule
// ("全部" alone or the other items), the term order ("1M" < "1Y" < "10Y"),
// the lists rebuilt from the rows with the rows the ticks leave out hidden,
// the history requests' lists, and the scatter's points of bids and asks
// per quoting party. Functions over a configured grid (no Qt); main thread,
// as the grid.

#include <optional>
#include <string>
#include <vector>

#include "bond/base/ui/uZrB1Grid.h"

namespace bond::quotes::ui {

inline constexpr const char* kSwapAll = "全部";
inline constexpr const char* kSwapUpdating = "正在更新";

// A tick list's ticks after a change: AIndexes ticked now, ATexts their
// texts, AAllWasOff whether "全部" was unticked at the last change. A newly
// ticked item replaces "全部"; ticking "全部" clears the others; nothing
// ticked (or the updating note) is "全部". The comma text of the indexes to
// tick and whether "全部" is off after.
struct TSwapTicks {
    std::string Indexes;
    bool AllOff = false;
};
TSwapTicks NormalizeSwapTicks(const std::vector<std::string>& AIndexes, const std::vector<std::string>& ATexts,
                              bool AAllWasOff);

// The order of two term texts: by their unit letter ("D" < "M" < "W" < "Y"),
// then by the number before it; plain text order when either is empty or
// its number is not one. Negative when A goes first.
int CompareTermText(const std::string& A, const std::string& B);

// A list rebuilt from the rows of a column: "全部" and each text once
// (terms in term order, others in text order); the items of ATicked still
// listed stay ticked (else "全部"), and rows whose text is not ticked are
// hidden. Nothing when the grid lacks the column.
struct TSwapList {
    std::vector<std::string> Items;
    std::string Ticked;  // comma text of indexes
};
std::optional<TSwapList> RebuildSwapList(base::ui::TZrB1Grid& AGrid, const std::string& AColumn,
                                         const std::vector<std::string>& ATicked);
// Hides the shown rows whose text in the column is not ticked ("全部", or a
// column the grid lacks, hides none); an empty text counts as one blank.
void FilterSwapByColumn(base::ui::TZrB1Grid& AGrid, const std::string& AColumn,
                        const std::vector<std::string>& ATicked);
void ShowAllSwapRows(base::ui::TZrB1Grid& AGrid);
// Band 0 takes the "date" text of the first shown row, when there is one.
void SwapCaptionFromFirstDate(base::ui::TZrB1Grid& AGrid);
// The distinct "referenceRate" texts of the shown rows, in row order.
std::vector<std::string> SwapReferenceRates(base::ui::TZrB1Grid& AGrid);

// A history request's list: the ticked texts as comma text, a text holding
// a blank, a comma or a double quote in double quotes (its quotes doubled);
// a text holding "=" or a control character is left out, as it could end
// the request's value.
std::string SwapListText(const std::vector<std::string>& ATexts);

// The scatter of one reference rate: per quoting party, in the order of its
// first row, its colour slot (the k-th party takes slot k mod 14, whatever
// its points) and its bid and ask points (term in years, rate) where
// neither is null. Nullopt when a column it reads is missing.
enum class TSwapScatterType { All, None, Bid, Ask };
struct TSwapPoint {
    double X = 0, Y = 0;
    std::string Rate, Party, Term;
};
struct TSwapParty {
    std::string Name;
    int Slot = 0;
    std::vector<TSwapPoint> Bids, Asks;
};
std::optional<std::vector<TSwapParty>> SwapScatter(base::ui::TZrB1Grid& AGrid, const std::string& AIRKind,
                                                   TSwapScatterType AType);
// The palette of the parties (0x00BBGGRR), 14 colours.
gfx::Color SwapPartyColor(int ASlot);
// The hint of a point: four lines apart by CR LF.
std::string SwapPointHint(const TSwapPoint& APoint);

}  // namespace bond::quotes::ui
