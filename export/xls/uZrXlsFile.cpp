/*
 * Builds and edits an Excel workbook in memory and hands it to a writer for saving. A workbook
 * owns its sheets and the font, style and format tables their cells refer to, so sheets are freed
 * while those tables still stand. Cells are looked up by a packed row and column key; a cell that
 * is not stored is handed out as a temporary item, already styled from its row and column, and
 * reports its changes back to its list. Ranges are lists of rectangles that apply each setting
 * cell by cell through that same lookup. Coordinates are checked as int before they are narrowed
 * to the 16-bit and 8-bit fields that hold them.
 */
#include "export/xls/uZrXlsFile.h"

#include <cmath>
#include <unordered_set>

#include "core/format/ZrFormat.h"
#include "export/xls/XlsWriter.h"
#include "platform/text/Text.h"

namespace xls {

namespace {

constexpr int kDateFormatIndex = 13;  // the built-in "mm/dd/yy"
// One limit for two counts: SetValue holds both the code page 936 bytes and the UTF-16 units of a
// text against it.
constexpr std::size_t kMaxTextBytes = 65535;
constexpr std::size_t kMaxRangeNameUnits = 255;

// The suffix lets callers keep their own wording: index 3 gives "List index (3) out of bounds" for
// ranges and the same text with " !" for sheets.
[[noreturn]] void ListIndexError(int AIndex, const char* ASuffix) {
    throw ERangeError("List index (" + std::to_string(AIndex) + ") out of bounds" + ASuffix);
}

void EraseAllNoCase(std::string& AText, std::string_view AWhat) {
    // Adding on the left side, rather than subtracting the pattern length from the text length,
    // keeps the unsigned test right when the text is shorter than the pattern. After an erase the
    // position stays put, so a match that closes up at the same place is found too.
    for (std::size_t at = 0; at + AWhat.size() <= AText.size();) {
        if (platform::text::asciiEqualNoCase(std::string_view(AText).substr(at, AWhat.size()), AWhat))
            AText.erase(at, AWhat.size());
        else
            ++at;
    }
}

// The number format reduced to a plain numeric or date pattern.
std::string ReducedFormat(std::string AFormat, bool& APercent) {
    // Only the first section counts, whatever the sign of the value: "0.00;[Red]0.00" becomes
    // "0.00".
    if (const auto semi = AFormat.find(';'); semi != std::string::npos)
        AFormat.resize(semi);
    // The order matters: "_-" goes before "_" and "-*" before "*", or the hyphen would be left in
    // the pattern. "_-* 0.00_-" first becomes "* 0.00" and then " 0.00". "General" reduces to an
    // empty pattern.
    for (const std::string_view what : {"general", "_-", "_", "(", ")", "\\", "-*", "*"})
        EraseAllNoCase(AFormat, what);
    // Tested after the stripping, because padding may follow the sign: "0%_)" ends in "%" only
    // once "_" and ")" are gone.
    APercent = !AFormat.empty() && AFormat.back() == '%';
    if (APercent)
        AFormat.pop_back();
    return AFormat;
}

// An empty pattern, left by "General" or by a missing format, selects the plain number conversion.
std::string FormatNumber(std::string_view APattern, double AValue) {
    return APattern.empty() ? core::format::FloatToStr(AValue) : core::format::FormatFloat(APattern, AValue);
}

}  // namespace

// --- cells -------------------------------------------------------------------

TCell::TCell(TCells* AOwner, int ARow, int ACol)
    : TCustomXLSItem(AOwner), FRow(static_cast<std::uint16_t>(ARow)), FCol(static_cast<std::uint16_t>(ACol)) {}

// Four bytes, low byte first, row before column: row 258, column 3 gives 02 01 03 00. TCells::Find
// builds the same bytes by hand, so the two must change together.
void TCell::GetKey(std::string& AKey) const {
    AKey.assign({static_cast<char>(FRow & 0xFF), static_cast<char>(FRow >> 8), static_cast<char>(FCol & 0xFF),
                 static_cast<char>(FCol >> 8)});
}

// All refusals come before the first change, so a rejected value leaves the old value and format
// in place.
void TCell::SetValue(const TVariant& AValue) {
    if (std::holds_alternative<std::monostate>(AValue) || std::holds_alternative<TXlsNull>(AValue))
        throw EXLSError(EXLS_BADCELLVALUE);
    if (const auto* text = std::get_if<std::string>(&AValue)) {
        // At most 65535 bytes in code page 936, and as many UTF-16 units:
        // the file counts a text's characters in 16 bits.
        if (platform::text::cp936Length(*text) > kMaxTextBytes || platform::text::utf16Length(*text) > kMaxTextBytes)
            throw EXLSError(EXLS_BADCELLVALUE);
    }
    // Must run before the value is replaced, since it looks at the old one. The date format is
    // given only when a cell turns into a date and still has format 0; a format chosen earlier is
    // kept, and so is format 0 set again on a cell that already holds a date.
    if (std::holds_alternative<TXlsDate>(AValue) && !std::holds_alternative<TXlsDate>(FValue) &&
        FormatStringIndex() == 0)
        SetFormatStringIndex(kDateFormatIndex);
    if (FValue != AValue)
        FValue = AValue;
    // Reported even when the value is equal to the old one, because the format may have changed
    // above.
    Owner()->ItemChanged(this);
}

void TCell::SetHyperlink(std::string_view AUrl) {
    FHyperlink = std::string(AUrl);
    Owner()->ItemChanged(this);
}

// Booleans and texts return early and ignore the number format. Unassigned and null values reach
// the last branch of the visit and give an empty text.
std::string TCell::ValueAsString() const {
    if (const auto* b = std::get_if<bool>(&FValue))
        return *b ? "TRUE" : "FALSE";
    if (const auto* s = std::get_if<std::string>(&FValue))
        return *s;
    const TFormatStrings& formats = *CellData().FormatStringsTable;
    const int at = FormatStringIndex();
    bool percent = false;
    // A format index past the end of the table counts as no format instead of being looked up.
    const std::string pattern =
        ReducedFormat(at < formats.FormatsCount() ? formats.Formats(at).FormatString : std::string(), percent);
    // With "0.00%" a stored 0.125 is formatted as 12.5 through "0.00", and the sign is added again
    // as the suffix.
    const double scale = percent ? 100 : 1;
    const std::string suffix = percent ? "%" : "";
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Integers take nothing from the pattern but the percent sign: 5 under "0.00%" gives
            // "500%". The product is formed in 64 bits, as a large 32-bit value times 100 would
            // overflow.
            if constexpr (std::is_same_v<V, std::int16_t> || std::is_same_v<V, std::int32_t> ||
                          std::is_same_v<V, std::uint8_t>)
                return std::to_string(static_cast<std::int64_t>(v) * static_cast<std::int64_t>(scale)) + suffix;
            else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>)
                return FormatNumber(pattern, static_cast<double>(v) * scale) + suffix;
            else if constexpr (std::is_same_v<V, TXlsCurrency>)
                return FormatNumber(pattern, static_cast<double>(v.Value) / 10000 * scale) + suffix;
            else if constexpr (std::is_same_v<V, TXlsDate>)
                return core::format::FormatDateTime(pattern.empty() ? "c" : pattern, v.Value);
            else
                return {};
        },
        FValue);
}

// Remove frees this very object, so nothing may touch the cell after the call. The cast holds
// because the constructor takes no owner but a TCells.
void TCell::Clear() {
    if (Stored())
        static_cast<TCells*>(Owner())->Remove(*this);
}

TCell* TCells::Find(int ARow, int ACol) const {
    // Coordinates off the sheet simply find nothing here, while Item raises for them. The test
    // also keeps the key exact: with a column of at most 255, the fourth byte is 0.
    if (ARow < 0 || ARow > kMaxRow || ACol < 0 || ACol > kMaxColumn)
        return nullptr;
    const char key[4] = {static_cast<char>(ARow & 0xFF), static_cast<char>(ARow >> 8), static_cast<char>(ACol), 0};
    return FindStored(std::string_view(key, 4));
}

TCell& TCells::Item(int ARow, int ACol) {
    CheckRowCol(ARow, kMaxRow);
    CheckRowCol(ACol, kMaxColumn);
    if (TCell* stored = Find(ARow, ACol))
        return *stored;
    // This frees the list's previous temporary cell, so a caller must not hold one untouched cell
    // while fetching another.
    TCell& cell = SetTemporary(std::make_unique<TCell>(this, ARow, ACol));
    TakeRowAndColumnStyle(cell);
    return cell;
}

// Gives a new cell the look of its row and column. XF index 0 stands for no style, so the merge
// field by field is needed only when both have one.
void TCells::TakeRowAndColumnStyle(TCell& ACell) {
    const TRow* row = Sheet()->Rows().Find(ACell.Row());
    const TColumn* column = Sheet()->Columns().Find(ACell.Col());
    const int r = row ? row->XFTableIndex() : 0;
    const int c = column ? column->XFTableIndex() : 0;
    if (r == 0 || c == 0) {
        // Covers neither or one of the two: row 0 and column 7 give 7, and 0 with 0 stays 0. From
        // here on both pointers are known to be set, since a missing row or column counts as 0.
        ACell.AssignXF(r != 0 ? r : c);
        return;
    }
    // Both give a style: the row's value wins unless it is the default.
    const auto pick = [](auto ARowValue, auto AColumnValue, auto ADefault) {
        // A row left at general alignment over a centred column gives a centred cell; a
        // right-aligned row over the same column gives a right-aligned one.
        return ARowValue == ADefault ? AColumnValue : ARowValue;
    };
    for (const TCellBorderIndex e : {xlBorderLeft, xlBorderRight, xlBorderTop, xlBorderBottom}) {
        ACell.SetBorderColorIndex(e,
                                  pick(row->BorderColorIndex(e), column->BorderColorIndex(e), kColorWindowBackground));
        ACell.SetBorderStyle(e, pick(row->BorderStyle(e), column->BorderStyle(e), bsNone));
    }
    ACell.SetFillPatternBGColorIndex(
        pick(row->FillPatternBGColorIndex(), column->FillPatternBGColorIndex(), kColorWindowBackground));
    ACell.SetFillPatternFGColorIndex(
        pick(row->FillPatternFGColorIndex(), column->FillPatternFGColorIndex(), kColorWindowText));
    ACell.SetFillPattern(pick(row->FillPattern(), column->FillPattern(), xlPatternNone));
    ACell.SetFormatStringIndex(pick(row->FormatStringIndex(), column->FormatStringIndex(), 0));
    ACell.SetHAlign(pick(row->HAlign(), column->HAlign(), xlHAlignGeneral));
    // Bottom is the vertical default: a row left at bottom gives way to the column.
    ACell.SetVAlign(pick(row->VAlign(), column->VAlign(), xlVAlignBottom));
    ACell.SetRotation(pick(row->Rotation(), column->Rotation(), std::uint8_t{0}));
    ACell.SetIndent(pick(row->Indent(), column->Indent(), std::uint8_t{0}));
    ACell.SetFontUnderlineStyle(pick(row->FontUnderlineStyle(), column->FontUnderlineStyle(), xlFontUnderlineNone));
    ACell.SetFontSSStyle(pick(row->FontSSStyle(), column->FontSSStyle(), xlFontSSNone));
    ACell.SetFontName(pick(row->FontName(), column->FontName(), std::string("Arial")));
    ACell.SetFontColorIndex(pick(row->FontColorIndex(), column->FontColorIndex(), kColorWindowText));
    ACell.SetFontHeight(pick(row->FontHeight(), column->FontHeight(), std::uint16_t{10}));
    // Flags are joined, not picked: a row that is not bold cannot switch off the bold of its
    // column.
    ACell.SetWrap(row->Wrap() || column->Wrap());
    ACell.SetFontBold(row->FontBold() || column->FontBold());
    ACell.SetFontItalic(row->FontItalic() || column->FontItalic());
    ACell.SetFontUnderline(row->FontUnderline() || column->FontUnderline());
    ACell.SetFontStrikeOut(row->FontStrikeOut() || column->FontStrikeOut());
}

namespace {
// Checks the four bounds against the sheet but not their order. A reversed rectangle passes, and
// the code that walks it then finds no cells.
void CheckRect(int ATopRow, int ABottomRow, int ALeftColumn, int ARightColumn) {
    for (const int row : {ATopRow, ABottomRow})
        CheckRowCol(row, kMaxRow);
    for (const int column : {ALeftColumn, ARightColumn})
        CheckRowCol(column, kMaxColumn);
}
}  // namespace

void TCells::ClearCellsRange(int ATopRow, int ABottomRow, int ALeftColumn, int ARightColumn) {
    CheckRect(ATopRow, ABottomRow, ALeftColumn, ARightColumn);
    // Walks the stored cells rather than the area, so clearing a whole sheet costs no more than
    // the cells it holds.
    RemoveStoredIf([&](const TCell& c) {
        return c.Row() >= ATopRow && c.Row() <= ABottomRow && c.Col() >= ALeftColumn && c.Col() <= ARightColumn;
    });
}

void TCells::CopyCellsRange(int ATopRow, int ABottomRow, int ALeftColumn, int ARightColumn, int ADestTopRow,
                            int ADestLeftColumn) {
    CheckRect(ATopRow, ABottomRow, ALeftColumn, ARightColumn);
    // Only the top left target cell must lie on the sheet; Carry deals with a block that hangs
    // over the edge.
    CheckRect(ADestTopRow, ADestTopRow, ADestLeftColumn, ADestLeftColumn);
    Carry(ATopRow, ABottomRow, ALeftColumn, ARightColumn, ADestTopRow, ADestLeftColumn, false);
}

void TCells::MoveCellsRange(int ATopRow, int ABottomRow, int ALeftColumn, int ARightColumn, int ADestTopRow,
                            int ADestLeftColumn) {
    CheckRect(ATopRow, ABottomRow, ALeftColumn, ARightColumn);
    CheckRect(ADestTopRow, ADestTopRow, ADestLeftColumn, ADestLeftColumn);
    Carry(ATopRow, ABottomRow, ALeftColumn, ARightColumn, ADestTopRow, ADestLeftColumn, true);
}

// Every source cell is read before any destination is written, so no cell
// is overwritten before it is carried; cells carried past the sheet's edge
// are dropped.
void TCells::Carry(int ATopRow, int ABottomRow, int ALeftColumn, int ARightColumn, int ADestTopRow, int ADestLeftColumn,
                   bool AMove) {
    if (ABottomRow < ATopRow || ARightColumn < ALeftColumn)
        return;
    const int dr = ADestTopRow - ATopRow, dc = ADestLeftColumn - ALeftColumn;
    // Source and target tests work on plain int bounds, so a target block that reaches past the
    // edge cannot wrap round.
    const auto inSource = [&](const TCell& c) {
        return c.Row() >= ATopRow && c.Row() <= ABottomRow && c.Col() >= ALeftColumn && c.Col() <= ARightColumn;
    };
    const auto inDest = [&](const TCell& c) {
        return c.Row() >= ATopRow + dr && c.Row() <= ABottomRow + dr && c.Col() >= ALeftColumn + dc &&
               c.Col() <= ARightColumn + dc;
    };
    // Holds copies, not pointers to the source cells, because a source cell may itself be
    // overwritten when the two blocks overlap.
    struct TCarried {
        int Row, Col;
        TVariant Value;
        int XF;
    };
    std::vector<TCarried> carried;
    // Cells a move may have to remove: those in the source and those in the target. A copy marks
    // none, so target cells facing an empty source position keep their content, whereas a move
    // clears them.
    std::unordered_set<const TCell*> marked;
    for (int i = 0; i < Count(); ++i) {
        const TCell& c = Items(i);
        if (AMove && (inSource(c) || inDest(c)))
            marked.insert(&c);
        if (!inSource(c))
            continue;
        const int row = c.Row() + dr, col = c.Col() + dc;
        if (row >= 0 && row <= kMaxRow && col >= 0 && col <= kMaxColumn)
            carried.push_back({row, col, c.Value(), c.XFTableIndex()});
    }
    for (TCarried& item : carried) {
        TCell* dest = Find(item.Row, item.Col);
        // A cell that receives something must survive the removal below. Moving rows 0..1 to 1..2
        // marks rows 0, 1 and 2, writes rows 1 and 2, and so removes just row 0.
        if (dest)
            marked.erase(dest);
        else
            dest = &Item(item.Row, item.Col);
        // Set directly and not through SetValue, which would refuse the unassigned value of a cell
        // that has only a style and could add a date format.
        dest->FValue = std::move(item.Value);
        dest->AssignXF(item.XF);
        // Must come before the next round, where Item could free this cell if it were still
        // temporary.
        ItemChanged(dest);
    }
    // Removal waits until all writing is done, as the set holds addresses of cells that the loop
    // above still looks up.
    if (!marked.empty())
        RemoveStoredIf([&](const TCell& c) { return marked.count(&c) != 0; });
}

// --- coordinates and rectangles --------------------------------------------------

void TCellCoords::Add(int ARow, int AColumn) {
    // Checked before the narrowing below; column 256 would otherwise be stored as 0.
    CheckRowCol(ARow, kMaxRow);
    CheckRowCol(AColumn, kMaxColumn);
    FItems.push_back({static_cast<std::uint16_t>(ARow), static_cast<std::uint8_t>(AColumn), 0});
}

void TCellCoords::Remove(int AInd) {
    if (AInd >= 0 && AInd < ItemsCount())
        FItems.erase(FItems.begin() + AInd);
}

void TCellCoords::AddCellCoords(const TCellCoords& ACellCoords) {
    FItems.insert(FItems.end(), ACellCoords.FItems.begin(), ACellCoords.FItems.end());
}

namespace {
TRangeRect MakeRect(int ARowFrom, int ARowTo, int AColumnFrom, int AColumnTo) {
    // Bounds in reversed order are accepted and kept as they are; loops over such a rectangle run
    // zero times.
    CheckRect(ARowFrom, ARowTo, AColumnFrom, AColumnTo);
    return {static_cast<std::uint16_t>(ARowFrom), static_cast<std::uint16_t>(ARowTo),
            static_cast<std::uint8_t>(AColumnFrom), static_cast<std::uint8_t>(AColumnTo), 0};
}
}  // namespace

void TRangeRects::AddRect(int ARowFrom, int ARowTo, int AColumnFrom, int AColumnTo) {
    FRects.push_back(MakeRect(ARowFrom, ARowTo, AColumnFrom, AColumnTo));
}

void TRangeRects::AddRangeRects(const TRangeRects& ARects) {
    FRects.insert(FRects.end(), ARects.FRects.begin(), ARects.FRects.end());
}

void TRangeRects::SetRect(int AInd, int ARowFrom, int ARowTo, int AColumnFrom, int AColumnTo) {
    if (AInd < 0 || AInd >= RectsCount())
        ListIndexError(AInd, "");
    // MakeRect raises before the assignment, so a bad bound leaves the old rectangle in place.
    FRects[AInd] = MakeRect(ARowFrom, ARowTo, AColumnFrom, AColumnTo);
}

void TRangeRects::DeleteRect(int AInd) {
    if (AInd >= 0 && AInd < RectsCount())
        FRects.erase(FRects.begin() + AInd);
}

// Runs through the whole list without stopping, which is what makes the last match win where
// rectangles overlap. ARect is left untouched when nothing matches.
bool TRangeRects::FindRectContainingCellCoord(int ARow, int AColumn, TRangeRect& ARect) const {
    bool found = false;
    for (const TRangeRect& r : FRects) {
        if (ARow >= r.RowFrom && ARow <= r.RowTo && AColumn >= r.ColumnFrom && AColumn <= r.ColumnTo) {
            ARect = r;
            found = true;
        }
    }
    return found;
}

// --- ranges --------------------------------------------------------------------

void TRange::SetName(std::string_view AName) {
    // A defined name in the file holds at most 255 characters.
    if (AName.find(' ') != std::string_view::npos || platform::text::utf16Length(AName) > kMaxRangeNameUnits)
        throw EXLSError(EXLS_INVALIDNAME, AName);
    FName = AName;
}

// The reference given to the action is good for that call only, since fetching the next cell may
// free it. A cell in two overlapping rectangles is visited twice.
void TRange::ForEachCell(const std::function<void(TCell&)>& AAction) {
    TCells& cells = FSheet->Cells();
    for (std::size_t i = 0; i < FRects.size(); ++i) {
        const TRangeRect r = FRects[i];
        // The counters are int on purpose: an 8-bit column counter could never pass 255 and the
        // loop would not end.
        for (int row = r.RowFrom; row <= r.RowTo; ++row)
            for (int col = r.ColumnFrom; col <= r.ColumnTo; ++col)
                AAction(cells.Item(row, col));
    }
}

void TRange::SetMergedOfCells(bool AValue) {
    ForEachCell([AValue](TCell& c) { c.SetMerged(AValue); });
}

// Marks the range and the cells it covers at this moment. A rectangle added later has unmarked
// cells until the range is merged again.
void TRange::MergeCells() {
    FMerged = true;
    SetMergedOfCells(true);
}

// Works on the current rectangles, so it has to run before they are changed, as ShiftMergedRanges
// does.
void TRange::UnMergeCells() {
    FMerged = false;
    SetMergedOfCells(false);
}

// Removes the stored cells with their values and styles; the range keeps its rectangles, its name
// and its merged state.
void TRange::Clear() {
    // What clearing cell by cell does, in one pass over the stored cells per
    // rectangle instead of one per cell.
    for (std::size_t i = 0; i < FRects.size(); ++i) {
        const TRangeRect r = FRects[i];
        if (r.RowTo >= r.RowFrom && r.ColumnTo >= r.ColumnFrom)
            FSheet->Cells().ClearCellsRange(r.RowFrom, r.RowTo, r.ColumnFrom, r.ColumnTo);
    }
}

void TRange::BordersOutline(TXLColorIndex AColorIndex, TXLBorderStyle AStyle) {
    BordersEdge(AColorIndex, AStyle, xlBorderAll);
}

// Draws on the outer cells of each rectangle separately. For rows 2..4 and columns 1..3, cell
// (2,1) gets top and left, (2,2) only top and (3,2) nothing; a rectangle of one cell gets all four
// sides.
void TRange::BordersEdge(TXLColorIndex AColorIndex, TXLBorderStyle AStyle, TCellBorderIndex AEdge) {
    TCells& cells = FSheet->Cells();
    const auto side = [&](TCell& c, TCellBorderIndex AEdgeOfCell) {
        // xlBorderAll lets every side through; any other value lets through just the side it
        // names.
        if (AEdge != xlBorderAll && AEdge != AEdgeOfCell)
            return;
        c.SetBorderStyle(AEdgeOfCell, AStyle);
        c.SetBorderColorIndex(AEdgeOfCell, AColorIndex);
    };
    for (std::size_t i = 0; i < FRects.size(); ++i) {
        const TRangeRect r = FRects[i];
        for (int row = r.RowFrom; row <= r.RowTo; ++row) {
            for (int col = r.ColumnFrom; col <= r.ColumnTo; ++col) {
                TCell& c = cells.Item(row, col);
                if (row == r.RowFrom)
                    side(c, xlBorderTop);
                if (row == r.RowTo)
                    side(c, xlBorderBottom);
                if (col == r.ColumnFrom)
                    side(c, xlBorderLeft);
                if (col == r.ColumnTo)
                    side(c, xlBorderRight);
            }
        }
    }
}

void TRange::BordersOutlineRGB(TColorRGB AColorRGB, TXLBorderStyle AStyle) {
    BordersOutline(RGBToXLColor(AColorRGB), AStyle);
}

void TRange::BordersEdgeRGB(TColorRGB AColorRGB, TXLBorderStyle AStyle, TCellBorderIndex AEdge) {
    BordersEdge(RGBToXLColor(AColorRGB), AStyle, AEdge);
}

void TRange::SetValue(const TVariant& AValue) {
    // Whether a value is accepted depends on the value alone, so a bad one raises at the first
    // cell and none is changed. A range without cells raises nothing.
    ForEachCell([&](TCell& c) { c.SetValue(AValue); });
}

// Each line below defines one setter that passes its value to the cell setter of the same name.
// The type must match the declaration in the class, and the name must exist on the cell.
#define XLS_RANGE_SETTER(Name, Type)                         \
    void TRange::Set##Name(Type AValue) {                    \
        ForEachCell([&](TCell& c) { c.Set##Name(AValue); }); \
    }
XLS_RANGE_SETTER(FillPatternBGColorIndex, TXLColorIndex)
XLS_RANGE_SETTER(FillPatternFGColorIndex, TXLColorIndex)
XLS_RANGE_SETTER(FillPatternBGColorRGB, TColorRGB)
XLS_RANGE_SETTER(FillPatternFGColorRGB, TColorRGB)
XLS_RANGE_SETTER(FillPattern, TXLPattern)
XLS_RANGE_SETTER(HAlign, TCellHAlignment)
XLS_RANGE_SETTER(VAlign, TCellVAlignment)
XLS_RANGE_SETTER(Wrap, bool)
XLS_RANGE_SETTER(Rotation, std::uint8_t)
XLS_RANGE_SETTER(Indent, int)
XLS_RANGE_SETTER(FormatStringIndex, int)
XLS_RANGE_SETTER(FontBold, bool)
XLS_RANGE_SETTER(FontItalic, bool)
XLS_RANGE_SETTER(FontUnderline, bool)
XLS_RANGE_SETTER(FontStrikeOut, bool)
XLS_RANGE_SETTER(FontUnderlineStyle, TXLFontUnderlineStyle)
XLS_RANGE_SETTER(FontSSStyle, TXLFontSSStyle)
XLS_RANGE_SETTER(FontName, std::string_view)
XLS_RANGE_SETTER(FontColorIndex, TXLColorIndex)
XLS_RANGE_SETTER(FontColorRGB, TColorRGB)
XLS_RANGE_SETTER(FontHeight, std::uint16_t)
#undef XLS_RANGE_SETTER

TRange& TRanges::Add() {
    // Each range has its own allocation, so the returned reference stays good while the list
    // grows.
    FItems.push_back(std::make_unique<TRange>(FSheet));
    return *FItems.back();
}

TRange& TRanges::Items(int AIndex) const {
    if (AIndex < 0 || AIndex >= RangesCount())
        ListIndexError(AIndex, "");
    return *FItems[AIndex];
}

// Ends of a rectangle inside the moved span move with it; other ends stay. Moving rows 5..6 to 10
// turns a merge over rows 5..6 into 10..11 and one over 4..5 into 4..10.
void ShiftMergedRanges(TSheet& ASheet, bool ARows, int AFrom, int ATo, int ADest) {
    const int limit = ARows ? kMaxRow : kMaxColumn;
    const int delta = ADest - AFrom;
    for (int i = 0; i < ASheet.Ranges().RangesCount(); ++i) {
        TRange& range = ASheet.Ranges().Items(i);
        if (!range.Merged())
            continue;
        // Done while the rectangles still hold their old bounds, so that the cells they covered
        // lose their mark.
        range.UnMergeCells();
        // Backwards, because erasing an entry shifts the ones after it, which are already done.
        for (int k = range.RectsCount() - 1; k >= 0; --k) {
            const TRangeRect old = range.FRects[k];
            int first = ARows ? old.RowFrom : old.ColumnFrom;
            int last = ARows ? old.RowTo : old.ColumnTo;
            const bool firstIn = first >= AFrom && first <= ATo;
            const bool lastIn = last >= AFrom && last <= ATo;
            bool drop = false;
            if (firstIn) {
                // A start pushed below 0 is cut to 0, but a start past the limit leaves nothing on
                // the sheet. The end is treated the other way round: with a shift of 4, columns
                // 250..255 become 254..255.
                first = std::max(first + delta, 0);
                drop |= first > limit;
            }
            if (lastIn) {
                last += delta;
                drop |= last < 0;
                last = std::min(last, limit);
            }
            if (!firstIn && !lastIn) {
                // A rectangle that did not move gives way to the block landing on it. With rows
                // 5..6 moved to 10, a merge over 9..12 is cut to 9..9, while one over 11..14
                // starts inside the block and becomes 12..14.
                if (ADest >= first && ADest <= last) {
                    last = ADest - 1;
                    drop |= last < 0;
                } else if (ATo + delta >= first && ATo + delta <= last) {
                    first = ATo + delta + 1;
                    drop |= first > limit;
                }
            }
            // The ends can cross, and then the merge is dropped: moving rows 5..6 to 0 would turn
            // 4..5 into 4..0.
            if (drop || last < first) {
                range.FRects.erase(range.FRects.begin() + k);
                continue;
            }
            TRangeRect& r = range.FRects[k];
            // Both ends now lie between 0 and the limit, so the narrowing loses nothing.
            if (ARows) {
                r.RowFrom = static_cast<std::uint16_t>(first);
                r.RowTo = static_cast<std::uint16_t>(last);
            } else {
                r.ColumnFrom = static_cast<std::uint8_t>(first);
                r.ColumnTo = static_cast<std::uint8_t>(last);
            }
        }
        range.MergeCells();
    }
}

// --- page setup and sheets ---------------------------------------------------------

void TPageSetup::PrintTitleRows(int RowFrom, int RowTo) {
    PrintRowsOnEachPageFrom = RowFrom;
    PrintRowsOnEachPageTo = RowTo;
}

void TPageSetup::PrintTitleColumns(int ColumnFrom, int ColumnTo) {
    PrintColumnsOnEachPageFrom = ColumnFrom;
    PrintColumnsOnEachPageTo = ColumnTo;
}

// Takes the name unchecked and leaves the index at 0; TSheets::Add checks the name before and sets
// the index after.
TSheet::TSheet(TWorkbook* AWorkbook, std::string AName)
    : FWorkbook(AWorkbook),
      FName(std::move(AName)),
      FRanges(this),
      FPageSetup(this),
      FColumns(this),
      FRows(this),
      FCells(this) {}

TSheet::~TSheet() = default;

void TSheet::SetName(std::string_view AName) {
    FWorkbook->Sheets().CheckSheetName(AName);
    FName = AName;
}

bool TSheet::GetUsedRect(TRangeRect& ARect) const {
    if (FCells.Count() == 0)
        return false;
    // Starts from reversed extremes so that the first cell sets all four. Cells (2,5) and (7,1)
    // give rows 2..7 and columns 1..5. A stored cell counts even if it has only a style.
    int top = kMaxRow, bottom = 0, left = kMaxColumn, right = 0;
    for (int i = 0; i < FCells.Count(); ++i) {
        const TCell& c = FCells.Items(i);
        top = std::min(top, c.Row());
        bottom = std::max(bottom, c.Row());
        left = std::min(left, c.Col());
        right = std::max(right, c.Col());
    }
    ARect = {static_cast<std::uint16_t>(top), static_cast<std::uint16_t>(bottom), static_cast<std::uint8_t>(left),
             static_cast<std::uint8_t>(right), 0};
    return true;
}

// Freeze(1, 0) keeps row 0 in view. Freeze(0, 0) is the same as UnFreeze.
void TSheet::Freeze(int ARow, int AColumn) {
    CheckRowCol(ARow, kMaxRow);
    CheckRowCol(AColumn, kMaxColumn);
    FWindowOptions.FreezePoint = {static_cast<std::uint16_t>(ARow), static_cast<std::uint8_t>(AColumn), 0};
}

TSheets::~TSheets() { Clear(); }

void TSheets::CheckSheetName(std::string_view AName) const {
    // Length is counted in UTF-16 units, not in the bytes of the UTF-8 text. A name made up only
    // of blanks and control characters passes this test and is refused by the next.
    const std::size_t units = platform::text::utf16Length(AName);
    if (units == 0 || units > 255)
        throw EXLSError(EXLS_BADSHEETNAMELENGTH);
    if (platform::text::trimControlsAndBlanks(AName).empty() || FWorkbook->SheetByName(AName))
        throw EXLSError(EXLS_BADSHEETNAME);
}

TSheet& TSheets::Add(std::string_view ASheetName) {
    CheckSheetName(ASheetName);
    FItems.push_back(std::make_unique<TSheet>(FWorkbook, std::string(ASheetName)));
    FItems.back()->FIndex = Count() - 1;
    return *FItems.back();
}

TSheet& TSheets::Items(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count())
        ListIndexError(AIndex, " !");
    return *FItems[AIndex];
}

void TSheets::Delete(int AInd) {
    // Called just for its range check, which raises before anything is erased.
    Items(AInd);
    FItems.erase(FItems.begin() + AInd);
    // Keeps each sheet's index equal to its position: after deleting sheet 1 of 0..2, the former
    // sheet 2 becomes 1.
    for (int i = 0; i < Count(); ++i)
        FItems[i]->FIndex = i;
}

// An unknown name does nothing. One match is enough, because no two sheets can share the exact
// same name.
void TSheets::DeleteByName(std::string_view ASheetName) {
    for (int i = 0; i < Count(); ++i) {
        if (FItems[i]->Name() == ASheetName) {
            Delete(i);
            return;
        }
    }
}

void TSheets::Clear() {
    // Sheets go one by one, last first, while the workbook's tables stand.
    while (!FItems.empty())
        FItems.pop_back();
}

// --- workbook and file ---------------------------------------------------------------

TWorkbook::TWorkbook(int ASheetCount)
    : FFormatStrings(std::make_unique<TFormatStrings>()),
      FFontTable(std::make_unique<TVirtualFontTable>()),
      FXFTable(std::make_unique<TVirtualXFTable>()),
      FCellData{FFontTable.get(), FXFTable.get(), FFormatStrings.get()},
      FSheets(this) {
    // Add looks for name clashes through the workbook, so it can be called only here, once the
    // sheet list has been constructed.
    for (int i = 1; i <= ASheetCount; ++i)
        FSheets.Add("Sheet" + std::to_string(i));
}

TWorkbook::~TWorkbook() { FSheets.Clear(); }

TSheet* TWorkbook::SheetByName(std::string_view ASheetName) const {
    for (int i = 0; i < FSheets.Count(); ++i)
        if (FSheets.Items(i).Name() == ASheetName)
            return &FSheets.Items(i);
    return nullptr;
}

// Sheets go first because their cells use the tables replaced here.
void TWorkbook::Clear() {
    FSheets.Clear();
    FFormatStrings = std::make_unique<TFormatStrings>();
    FFontTable = std::make_unique<TVirtualFontTable>();
    // The shared cell data holds plain pointers to the tables, so both must be set again or they
    // would point to freed objects. The XF table is kept, and its pointer with it.
    FCellData.FontTable = FFontTable.get();
    FCellData.FormatStringsTable = FFormatStrings.get();
}

// Looked up through the workbook on each call, so items see the current tables after a
// TWorkbook::Clear.
const TCommonWorkbookCellData& TCustomXLSItems::CellData() const { return FOwner->Workbook()->CellData(); }

TXLSFile::TXLSFile() : FWorkbook(1) {}

void TXLSFile::SaveAs(const std::filesystem::path& AFileName) const {
    // Each save makes its own writer from the current workbook, so no writer state is kept between
    // saves. The progress callback must be handed over before writing starts.
    TXLSWriter writer(*this);
    writer.OnProgress = OnProgress;
    writer.SaveAs(AFileName);
}

void TXLSFile::SaveToStream(std::ostream& AStream) const {
    TXLSWriter writer(*this);
    writer.OnProgress = OnProgress;
    writer.SaveToStream(AStream);
}

}  // namespace xls
