#pragma once

// The pure steps of the institution rating lists (long and short term):
// the top 20 by rank, the order of the user's codes, and the rows with
// their texts, text styles, hint and note texts.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "quotes/filedata/StockRatingManager.h"

namespace quotes::filedata {

enum TF11Kind { f11Long, f11Short };

// Text styles of a cell: colour and font (see the widget's drawing).
enum TF11Style : int {
    f11sItem = 0,       // item text, font 10
    f11sUser = 1,       // volume colour, font 10
    f11sHint = 2,       // volume colour, underlined font 11
    f11sBold = 3,       // item text, bold font 12
    f11sUp = 4,         // rise colour, font 12
    f11sDown = 5,       // fall colour, font 12
    f11sBoldOther = 6,  // item text, font 12
};

// Drawing flags of cells and headers (single line, vertically centred).
inline constexpr std::uint32_t kF11AlignLeft = 36;
inline constexpr std::uint32_t kF11AlignCenter = 37;
inline constexpr std::uint32_t kF11AlignRight = 38;

struct TF11Column {
    std::string Caption;
    int Width = 0;
    bool Sortable = true;
    std::uint32_t HeaderAlign = kF11AlignCenter;
};
const std::vector<TF11Column>& F11Columns(TF11Kind AKind);
// The list's title.
const char* F11Title(TF11Kind AKind);

struct TF11Cell {
    std::string Text;
    std::string Data;  // full code ("代码"), hint or note text
    int Style = f11sItem;
    std::uint32_t Align = kF11AlignCenter;
};

struct TF11Row {
    std::string Code;
    bool UserRow = false;
    std::vector<TF11Cell> Cells;
};

// What the frame knows of a code: its stock code and name; nullopt when the
// frame does not know it as a security.
struct TF11Security {
    std::string StockCode;
    std::string StockName;
};
using TF11SecurityLookup = std::function<std::optional<TF11Security>(const std::string& ACode)>;

// The codes of the top ATop by rank (competition ranking: a tie group is
// taken by code, the next rank skips the tie's size); a missing rank ends it.
std::vector<std::string> BuildSysStockList(const TRatingInfoMap& ARatings, TF11Kind AKind, int ATop = 20);
// The user's codes: rank 0 as given, ranked ones by rank then code, codes
// without rating last, sorted.
std::vector<std::string> OrderUserStockList(const TRatingInfoMap& ARatings, TF11Kind AKind,
                                            const std::vector<std::string>& ACodes);
// "一般" 3; "非常看好", "较看好" 4; "不看好" 5; others 6.
int AssessmentStyle(const std::string& AWord);
// For each entry ";" + the category padded with full-width blanks and cut
// to 6 characters + the count + "家".
std::string RatingHintText(const std::vector<TZrStockRatingHintInfo>& AHints);
// For each note of the type ";" + its text.
std::string RatingNoteText(const std::vector<TZrStockRatingHintMemo>& AMemos, int AType);

// The rows: the top-20 codes the frame knows, then the user's codes not
// among them that the frame knows.
std::vector<TF11Row> BuildF11Rows(TF11Kind AKind, const std::vector<std::string>& ASysList,
                                  const std::vector<std::string>& AUserList, const TRatingInfoMap& ARatings,
                                  const TRatingHintMap& AHints, const TRatingMemoMap& AMemos,
                                  const TF11SecurityLookup& ALookup);

}  // namespace quotes::filedata
