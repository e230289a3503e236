/*
 * Holds the size rules of rows and columns, hands style changes on to their stored cells and moves
 * whole blocks. Item gives out a temporary item, which joins the list once a size or style change
 * reaches ItemChanged. Copying, moving, inserting and deleting all come down to Carry: it rewrites
 * the row or column items first, then has the cells carried and, for a move, the merged ranges
 * shifted.
 */
#include "export/xls/XlsRowCol.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "export/xls/uZrXlsFile.h"

namespace xls {

namespace {
// The file holds a row height in 15 bits of twips and a column width in 16
// bits of 1/256 characters; larger sizes could not be written.
constexpr double kMaxRowHeight = 0x7FFF / 20.0;
constexpr double kMaxColumnWidth = 255;

void CheckSize(double AValue, double AMax) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(AValue >= 0 && AValue <= AMax))
        throw EXLSError(EXLS_BADCELLPROPERTY);
}
}  // namespace

void CheckRowCol(int AValue, int AMax) {
    if (AValue < 0 || AValue > AMax)
        throw EXLSError(EXLS_BADROWCOL);
}

// --- items ---------------------------------------------------------------------

TCustomRowCol::TCustomRowCol(TCustomXLSItems* AOwner, int AIndex) : TCustomXLSItem(AOwner), FIndex(AIndex) {}

// Low byte first: 300 (0x012C) gives the bytes 2C 01. Find builds the same two bytes by hand, so
// both must change together.
void TCustomRowCol::GetKey(std::string& AKey) const {
    AKey.assign({static_cast<char>(FIndex & 0xFF), static_cast<char>(FIndex >> 8)});
}

void TCustomRowCol::ApplyStyle(const TStyleChange& AChange) {
    AChange(*this);
    TCells& cells = Owner()->Sheet()->Cells();
    // Walks all stored cells of the sheet, not just those of this row or column; a place with no
    // stored cell gets nothing.
    for (int i = 0; i < cells.Count(); ++i) {
        TCell& cell = cells.Items(i);
        if (HoldsCell(cell))
            AChange(cell);
    }
}

void TCustomRowCol::SizeWasSet() {
    FChanged = true;
    FSizeChanged = true;
    Owner()->ItemChanged(this);
}

void TCustomRowCol::Reset() {
    SetDefaultSize();
    FChanged = false;
    FSizeChanged = false;
    AssignXF(0);
}

TRow::TRow(TCustomXLSItems* AOwner, int AIndex) : TCustomRowCol(AOwner, AIndex) { SetDefaultSize(); }

void TRow::SetDefaultSize() {
    const TXlsUnits u = XlsUnits();
    FSizePx = u.DefaultRowHeightPx;
    FSize = FSizePx * u.PointsPerPixel;
}

void TRow::SetHeight(double AValue) {
    CheckSize(AValue, kMaxRowHeight);
    // An equal height leaves the flags alone and a temporary row unstored, which is why Carry
    // stores its destinations itself.
    if (AValue == FSize)
        return;
    FSize = AValue;
    FSizePx = static_cast<int>(std::nearbyint(AValue / XlsUnits().PointsPerPixel));
    SizeWasSet();
}

void TRow::SetHeightPx(int AValue) {
    const double points = AValue * XlsUnits().PointsPerPixel;
    CheckSize(points, kMaxRowHeight);
    // Compared in pixels: at 96 dpi a row of 12.8 points already counts 17 pixels, so asking for
    // 17 keeps the 12.8.
    if (AValue == FSizePx)
        return;
    FSizePx = AValue;
    FSize = points;
    SizeWasSet();
}

void TRow::AutoFit() { FSizeChanged = false; }

void TRow::Clear() { static_cast<TRows*>(Owner())->ClearRows(Index(), Index()); }

bool TRow::HoldsCell(const TCell& ACell) const { return ACell.Row() == Index(); }

TColumn::TColumn(TCustomXLSItems* AOwner, int AIndex) : TCustomRowCol(AOwner, AIndex) { SetDefaultSize(); }

void TColumn::SetDefaultSize() {
    const TXlsUnits u = XlsUnits();
    FSizePx = u.DefaultColumnWidthPx;
    // Five pixels of the width do not count as characters: (64 - 5) / 7 is about 8.43. SetWidth
    // adds them back, so 10 characters are 75 pixels.
    FSize = static_cast<double>(FSizePx - 5) / u.CharWidthPx;
}

void TColumn::SetWidth(double AValue) {
    CheckSize(AValue, kMaxColumnWidth);
    if (AValue == FSize)
        return;
    FSize = AValue;
    FSizePx = static_cast<int>(std::nearbyint(XlsUnits().CharWidthPx * AValue + 5));
    SizeWasSet();
}

void TColumn::SetWidthPx(int AValue) {
    // Fewer than 5 pixels give a negative width and are refused; at 96 dpi the upper end is 1790
    // pixels, exactly 255 characters.
    const double width = static_cast<double>(AValue - 5) / XlsUnits().CharWidthPx;
    CheckSize(width, kMaxColumnWidth);
    if (AValue == FSizePx)
        return;
    FSizePx = AValue;
    FSize = width;
    SizeWasSet();
}

void TColumn::Clear() { static_cast<TColumns*>(Owner())->ClearColumns(Index(), Index()); }

bool TColumn::HoldsCell(const TCell& ACell) const { return ACell.Col() == Index(); }

// --- item lists ----------------------------------------------------------------------

template <class TItem>
TItem* TCustomRowCols<TItem>::Find(int AIndex) const {
    // Without this test the two-byte key would wrap: 65536 would find row 0.
    if (AIndex < 0 || AIndex > FLimit)
        return nullptr;
    const char key[2] = {static_cast<char>(AIndex & 0xFF), static_cast<char>(AIndex >> 8)};
    return this->FindStored(std::string_view(key, 2));
}

template <class TItem>
TItem& TCustomRowCols<TItem>::Item(int AIndex) {
    CheckRowCol(AIndex, FLimit);
    if (TItem* stored = Find(AIndex))
        return *stored;
    // The reference lives until the next call that finds nothing stored, unless a change stores
    // the item first.
    return this->SetTemporary(std::make_unique<TItem>(this, AIndex));
}

template <class TItem>
void TCustomRowCols<TItem>::ClearSpan(int AFirst, int ALast) {
    CheckRowCol(AFirst, FLimit);
    CheckRowCol(ALast, FLimit);
    if (ALast < AFirst)
        return;
    for (int i = 0; i < this->Count(); ++i) {
        TItem& item = this->Items(i);
        if (item.Index() >= AFirst && item.Index() <= ALast)
            item.Reset();
    }
    ClearCells(AFirst, ALast);
}

template <class TItem>
void TCustomRowCols<TItem>::CopyOrMove(int AFirst, int ALast, int ADest, bool AMove) {
    // ADest is checked by its start alone; a block that runs past the limit is cut in Carry.
    for (const int index : {AFirst, ALast, ADest})
        CheckRowCol(index, FLimit);
    Carry(AFirst, ALast, ADest, AMove);
}

template <class TItem>
void TCustomRowCols<TItem>::InsertSpan(int AAfter, int ACount) {
    CheckRowCol(AAfter, FLimit);
    CheckRowCol(ACount, FLimit);
    // With AAfter 4 and ACount 2, row 5 goes to 7 and the last two rows fall off the end.
    Carry(AAfter + 1, FLimit, AAfter + ACount + 1, true);
}

template <class TItem>
void TCustomRowCols<TItem>::DeleteSpan(int AFirst, int ALast) {
    CheckRowCol(AFirst, FLimit);
    CheckRowCol(ALast, FLimit);
    if (ALast < AFirst)
        return;
    // Deleting rows 2..4 brings row 5 to 2 and leaves 65533..65535 vacated. When ALast is the
    // limit, the source span is empty and the removal below does all the work on the items.
    Carry(ALast + 1, FLimit, AFirst, true);
    // The last items received nothing; some of them lay in neither span of
    // the move and would keep their old contents.
    const int vacated = FLimit + 1 - (ALast - AFirst + 1);
    this->RemoveStoredIf([&](const TItem& AItem) { return AItem.Index() >= vacated; });
    ClearCells(vacated, FLimit);
}

// Every source item is read before any destination is written, so no item
// is overwritten before it is carried; items carried past the limit are
// dropped. A move removes what either span held that received nothing.
template <class TItem>
void TCustomRowCols<TItem>::Carry(int AFirst, int ALast, int ADest, bool AMove) {
    if (ALast < AFirst)
        return;
    const int delta = ADest - AFirst;
    const auto inSpan = [](int AIndex, int AFrom, int ATo) { return AIndex >= AFrom && AIndex <= ATo; };
    struct TCarried {
        int Index;
        double Size;
        int XF;
    };
    std::vector<TCarried> carried;
    std::unordered_set<const TItem*> marked;
    for (int i = 0; i < this->Count(); ++i) {
        const TItem& item = this->Items(i);
        const bool inSource = inSpan(item.Index(), AFirst, ALast);
        // When 2..4 move to 3, the items 2..5 are marked. Those that receive something are
        // unmarked below, so 2 goes, and so does 4 if there was no stored 3 to carry there.
        if (AMove && (inSource || inSpan(item.Index(), AFirst + delta, ALast + delta)))
            marked.insert(&item);
        if (inSource && inSpan(item.Index() + delta, 0, FLimit))
            carried.push_back({item.Index() + delta, item.FSize, item.XFTableIndex()});
    }
    for (const TCarried& c : carried) {
        TItem* dest = Find(c.Index);
        if (dest)
            marked.erase(dest);
        else
            dest = &Item(c.Index);
        // SetSize is protected in TRow and TColumn; this class is a friend of TCustomRowCol, hence
        // the cast.
        static_cast<TCustomRowCol*>(dest)->SetSize(c.Size);
        // Stored like its source even when the size was already equal, so a
        // carried style is never lost with a temporary item.
        dest->AssignXF(c.XF);
        // Must come before the next round, whose Item call would free a destination that is still
        // temporary.
        this->ItemChanged(dest);
    }
    // Removed last, since the set holds pointers to stored items that must stay valid through the
    // loop above.
    if (!marked.empty())
        this->RemoveStoredIf([&](const TItem& AItem) { return marked.count(&AItem) != 0; });
    CarryCells(AFirst, ALast, ADest, AMove);
    if (AMove)
        ShiftMergedRanges(*this->Sheet(), AreRows(), AFirst, ALast, ADest);
}

template class TCustomRowCols<TRow>;
template class TCustomRowCols<TColumn>;

void TRows::CarryCells(int AFirst, int ALast, int ADest, bool AMove) {
    Sheet()->Cells().Carry(AFirst, ALast, 0, kMaxColumn, ADest, 0, AMove);
}

void TRows::ClearCells(int AFirst, int ALast) { Sheet()->Cells().ClearCellsRange(AFirst, ALast, 0, kMaxColumn); }

void TColumns::CarryCells(int AFirst, int ALast, int ADest, bool AMove) {
    Sheet()->Cells().Carry(0, kMaxRow, AFirst, ALast, 0, ADest, AMove);
}

void TColumns::ClearCells(int AFirst, int ALast) { Sheet()->Cells().ClearCellsRange(0, kMaxRow, AFirst, ALast); }

}  // namespace xls
