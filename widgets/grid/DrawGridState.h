#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// What a drawing grid keeps of its cells, whichever grid paints them: the
// column widths and row heights (their counts are the grid's counts), the
// fixed columns and rows at the left and top, the current cell, the first
// scrolled-in column and row, and the column border drag in progress. Plain
// data with the rules that keep it consistent; the grids that share it
// (the data grid, the report grids) paint, scroll and size through it.
// Qt-free; one thread.
namespace widgets {

class TZrDrawGridState {
public:
    TZrDrawGridState(int ACol, int ARow) : Col(ACol), Row(ARow), LeftCol(ACol), TopRow(ARow) {}

    int ColCount() const { return static_cast<int>(ColWidths.size()); }
    int RowCount() const { return static_cast<int>(RowHeights.size()); }
    // New columns (rows) take the default size; the current and first
    // scrolled-in cells stay inside.
    void ResizeCols(int ACount, int ADefaultWidth) {
        ACount = std::max(ACount, 0);
        ColWidths.resize(static_cast<std::size_t>(ACount), ADefaultWidth);
        const int last = std::max(ACount - 1, 0);
        Col = std::clamp(Col, 0, last);
        LeftCol = std::clamp(LeftCol, std::min(FixedColCount, last), last);
    }
    void ResizeRows(int ACount, int ADefaultHeight) {
        ACount = std::max(ACount, 0);
        RowHeights.resize(static_cast<std::size_t>(ACount), ADefaultHeight);
        const int last = std::max(ACount - 1, 0);
        Row = std::clamp(Row, 0, last);
        TopRow = std::clamp(TopRow, std::min(FixedRowCount, last), last);
    }
    // 0 outside the grid.
    int ColWidth(int ACol) const { return ACol >= 0 && ACol < ColCount() ? ColWidths[Index(ACol)] : 0; }
    int RowHeight(int ARow) const { return ARow >= 0 && ARow < RowCount() ? RowHeights[Index(ARow)] : 0; }
    // True when the size changed.
    bool SetColWidth(int ACol, int AWidth) { return SetSize(ColWidths, ACol, AWidth); }
    bool SetRowHeight(int ARow, int AHeight) { return SetSize(RowHeights, ARow, AHeight); }
    // The first scrolled-in column (row) kept between the fixed ones and
    // the last; true when it moved.
    bool ScrollLeftColTo(int ACol) { return ScrollTo(LeftCol, ACol, FixedColCount, ColCount()); }
    bool ScrollTopRowTo(int ARow) { return ScrollTo(TopRow, ARow, FixedRowCount, RowCount()); }

    std::vector<int> ColWidths;
    std::vector<int> RowHeights;
    int FixedColCount = 1;
    int FixedRowCount = 1;
    // The current cell and the first scrolled-in column and row.
    int Col, Row, LeftCol, TopRow;
    // The column border drag in progress: the grid column (-1 none), the
    // border's offset from the pointer, the pointer position.
    int SizingIndex = -1;
    int SizingOfs = 0;
    int SizingPos = 0;

private:
    static std::size_t Index(int AIndex) { return static_cast<std::size_t>(AIndex); }
    static bool SetSize(std::vector<int>& ASizes, int AIndex, int ASize) {
        if (AIndex < 0 || AIndex >= static_cast<int>(ASizes.size()) || ASizes[Index(AIndex)] == ASize)
            return false;
        ASizes[Index(AIndex)] = ASize;
        return true;
    }
    static bool ScrollTo(int& AFirst, int AValue, int AFixed, int ACount) {
        const int last = std::max(ACount - 1, 0);
        const int v = std::clamp(AValue, std::min(AFixed, last), last);
        if (v == AFirst)
            return false;
        AFirst = v;
        return true;
    }
};

}  // namespace widgets
