#pragma once

#include <cstdint>
#include <string>

#include "export/xls/XlsStyles.h"

// Row and column items of a sheet (sizes in screen units, a style passed on
// to the row's or column's cells) and the block editing of rows and columns.
namespace xls {

class TCell;

// Highest row and column numbers of a sheet.
constexpr int kMaxRow = 65535;
constexpr int kMaxColumn = 255;

class TCustomRowCol : public TCustomXLSItem {
public:
    TCustomRowCol(TCustomXLSItems* AOwner, int AIndex);

    int Index() const { return FIndex; }
    std::uint8_t OutlineLevel() const { return FOutlineLevel; }
    bool Changed() const { return FChanged; }
    bool SizeChanged() const { return FSizeChanged; }
    void GetKey(std::string& AKey) const;

protected:
    // Style changes reach every stored cell of the row or column too.
    void ApplyStyle(const TStyleChange& AChange) override;
    virtual bool HoldsCell(const TCell& ACell) const = 0;
    // The size setter of a row (height) or column (width).
    virtual void SetSize(double AValue) = 0;
    virtual void SetDefaultSize() = 0;
    // A size set through a setter: the flags and storing.
    void SizeWasSet();

    double FSize = 0;
    int FSizePx = 0;
    bool FChanged = false;
    bool FSizeChanged = false;

private:
    template <class>
    friend class TCustomRowCols;
    // Default size and XF position 0; stays stored.
    void Reset();

    int FIndex;
    std::uint8_t FOutlineLevel = 0;
};

class TRow : public TCustomRowCol {
public:
    TRow(TCustomXLSItems* AOwner, int AIndex);

    double Height() const { return FSize; }  // points
    int HeightPx() const { return FSizePx; }
    void SetHeight(double AValue);
    void SetHeightPx(int AValue);
    void AutoFit();
    void Clear();

protected:
    bool HoldsCell(const TCell& ACell) const override;
    void SetSize(double AValue) override { SetHeight(AValue); }
    void SetDefaultSize() override;
};

class TColumn : public TCustomRowCol {
public:
    TColumn(TCustomXLSItems* AOwner, int AIndex);

    double Width() const { return FSize; }  // characters
    int WidthPx() const { return FSizePx; }
    void SetWidth(double AValue);
    void SetWidthPx(int AValue);
    void Clear();

protected:
    bool HoldsCell(const TCell& ACell) const override;
    void SetSize(double AValue) override { SetWidth(AValue); }
    void SetDefaultSize() override;
};

// The row or column items of a sheet, numbered 0..the limit; any other
// number raises EXLS_BADROWCOL.
template <class TItem>
class TCustomRowCols : public TXLSItemList<TItem> {
public:
    // The stored item, else a new temporary one (the previous temporary item
    // is freed).
    TItem& Item(int AIndex);
    bool Exists(int AIndex) const { return Find(AIndex) != nullptr; }
    // The stored item or nullptr.
    TItem* Find(int AIndex) const;

protected:
    TCustomRowCols(TSheet* AOwner, int ALimit) : TXLSItemList<TItem>(AOwner), FLimit(ALimit) {}

    // Stored items of the span get their default size and style (and stay
    // stored); the span's cells go.
    void ClearSpan(int AFirst, int ALast);
    void CopyOrMove(int AFirst, int ALast, int ADest, bool AMove);
    void InsertSpan(int AAfter, int ACount);
    void DeleteSpan(int AFirst, int ALast);

private:
    void Carry(int AFirst, int ALast, int ADest, bool AMove);
    // The cells of a span of rows or columns.
    virtual void CarryCells(int AFirst, int ALast, int ADest, bool AMove) = 0;
    virtual void ClearCells(int AFirst, int ALast) = 0;
    virtual bool AreRows() const = 0;

    int FLimit;
};

class TRows : public TCustomRowCols<TRow> {
public:
    explicit TRows(TSheet* AOwner) : TCustomRowCols(AOwner, kMaxRow) {}

    void ClearRows(int ATopRow, int ABottomRow) { ClearSpan(ATopRow, ABottomRow); }
    void CopyRows(int ATopRow, int ABottomRow, int ADestTopRow) { CopyOrMove(ATopRow, ABottomRow, ADestTopRow, false); }
    void MoveRows(int ATopRow, int ABottomRow, int ADestTopRow) { CopyOrMove(ATopRow, ABottomRow, ADestTopRow, true); }
    void InsertRows(int ARowAfter, int RowCountToInsert) { InsertSpan(ARowAfter, RowCountToInsert); }
    void DeleteRows(int ATopRow, int ABottomRow) { DeleteSpan(ATopRow, ABottomRow); }

private:
    void CarryCells(int AFirst, int ALast, int ADest, bool AMove) override;
    void ClearCells(int AFirst, int ALast) override;
    bool AreRows() const override { return true; }
};

class TColumns : public TCustomRowCols<TColumn> {
public:
    explicit TColumns(TSheet* AOwner) : TCustomRowCols(AOwner, kMaxColumn) {}

    void ClearColumns(int ALeftColumn, int ARightColumn) { ClearSpan(ALeftColumn, ARightColumn); }
    void CopyColumns(int ALeftColumn, int ARightColumn, int ADestLeftColumn) {
        CopyOrMove(ALeftColumn, ARightColumn, ADestLeftColumn, false);
    }
    void MoveColumns(int ALeftColumn, int ARightColumn, int ADestLeftColumn) {
        CopyOrMove(ALeftColumn, ARightColumn, ADestLeftColumn, true);
    }
    void InsertColumns(int AColumnAfter, int ColumnCountToInsert) { InsertSpan(AColumnAfter, ColumnCountToInsert); }
    void DeleteColumns(int ALeftColumn, int ARightColumn) { DeleteSpan(ALeftColumn, ARightColumn); }

private:
    void CarryCells(int AFirst, int ALast, int ADest, bool AMove) override;
    void ClearCells(int AFirst, int ALast) override;
    bool AreRows() const override { return false; }
};

// Raises EXLS_BADROWCOL unless 0 <= AValue <= AMax.
void CheckRowCol(int AValue, int AMax);

}  // namespace xls
