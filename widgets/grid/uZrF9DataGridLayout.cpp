/*
 * Turns the visible nodes and the column list into the row and column sizes kept in FDraw, and
 * paints the grid from them. PrepareVisibleNodes collects the visible nodes and UpdateGridLayout
 * derives the counts, with rows and columns swapped when the grid is vertical. Paint takes one
 * snapshot of the cell positions, chooses each cell's colour into FBrushColor and hands the cell
 * to DrawCell, which picks band, header, tree or plain drawing. Measuring text can enlarge a size
 * through ResizeCell, which raises FPaintGrew, the value Paint returns. Paint does not prepare the
 * layout itself, so that has to happen before it.
 */
#include "widgets/grid/uZrF9DataGrid.h"

#include "platform/text/Text.h"
#include "widgets/grid/GridAxes.h"

// Layout and painting of the grid: cell geometry, the rows and columns the
// data becomes, automatic sizes, band rectangles and the paint step.

namespace widgets {

namespace {

// Tree lines and expand-mark frames: lighter in the current node's row.
constexpr gfx::Color kTreeLineCurrentColor = 0xD2D8D9;
constexpr gfx::Color kTreeLineColor = 0x99A8AC;

}  // namespace

// --- band rectangles ---------------------------------------------------------------------

gfx::Rect TZrBandCollection::GetBandRect(const TZrBandItem* ABand) const {
    // CellRect knows only cells that are on screen, so the loop looks for the band's first visible
    // cell and works outwards from it in both directions. With a line width of 1 and columns 50,
    // 60 and 70 wide, of which the middle one is found at 100 to 160, the band runs from 100 - 51
    // = 49 to 160 + 71 = 231. The result can therefore reach beyond the client area or under the
    // fixed cells.
    const int F = ABand->FromIndex(), T = ABand->ToIndex();
    const bool vertical = FGrid->IsVertical();
    const int lw = FGrid->GridLineWidth();
    for (int a = F; a <= T; ++a) {
        const gfx::Rect cell = vertical ? FGrid->CellRect(0, a) : FGrid->CellRect(a, 0);
        if (cell.isEmpty())
            continue;
        gfx::Rect r = cell;
        if (vertical) {
            r.right = r.left + FGrid->ColWidth(0);
            for (int i = a + 1; i <= T; ++i)
                r.bottom += lw + std::max(FGrid->RowHeight(i), 0);
            for (int i = a - 1; i >= F; --i)
                r.top -= lw + std::max(FGrid->RowHeight(i), 0);
        } else {
            r.bottom = r.top + FGrid->RowHeight(0);
            for (int i = a + 1; i <= T; ++i)
                r.right += lw + std::max(FGrid->ColWidth(i), 0);
            for (int i = a - 1; i >= F; --i)
                r.left -= lw + std::max(FGrid->ColWidth(i), 0);
        }
        return r;
    }
    // No cell of the band is on screen, so the rectangle is empty.
    return {};
}

// The part of the band that may be painted. A band that does not start at index 0 is cut where the
// first band ends, so a scrolled band does not paint over it: with the first band ending at 80 and
// a line width of 1, a band at 30 to 200 becomes 81 to 200.
gfx::Rect TZrBandCollection::GetBandClipRect(const TZrBandItem* ABand) const {
    gfx::Rect r = GetBandRect(ABand);
    const int lw = FGrid->GridLineWidth();
    if (FGrid->IsVertical()) {
        r.bottom = std::min(r.bottom, FGrid->Height() - 1);
        if (ABand->FromIndex() > 0 && Count() > 0) {
            r.top = std::max(r.top, GetBandRect(FList[0].get()).bottom + lw);
            r.bottom = std::max(r.bottom, r.top);
        }
    } else {
        r.right = std::min(r.right, FGrid->Width() - 1);
        if (ABand->FromIndex() > 0 && Count() > 0) {
            r.left = std::max(r.left, GetBandRect(FList[0].get()).right + lw);
            // A band lying wholly under the first one would end before it starts; this makes it
            // zero wide instead of negative.
            r.right = std::max(r.right, r.left);
        }
    }
    return r;
}

// --- cell geometry ------------------------------------------------------------------------

int TZrF9DataGrid::VisibleRowCount() const {
    // The fixed rows stay in place while scrolling, so their extent comes off the client height
    // before the rows from TopRow on are fitted.
    const int fixed = axisExtent(FDraw.RowHeights, 0, FDraw.FixedRowCount, FGridLineWidth);
    return axisFitting(FDraw.RowHeights, FDraw.TopRow, FClientHeight - fixed, FGridLineWidth);
}

int TZrF9DataGrid::VisibleColCount() const {
    const int fixed = axisExtent(FDraw.ColWidths, 0, FDraw.FixedColCount, FGridLineWidth);
    return axisFitting(FDraw.ColWidths, FDraw.LeftCol, FClientWidth - fixed, FGridLineWidth);
}

// Gives an empty rectangle for an index out of range, a cell scrolled away behind the fixed ones,
// a hidden cell (negative size) and a cell starting beyond the client area. A cell that only
// begins inside the client area keeps its full size, so the result may extend past the edge.
gfx::Rect TZrF9DataGrid::CellRect(int ACol, int ARow) const {
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        return {};
    if ((ACol >= FDraw.FixedColCount && ACol < FDraw.LeftCol) || (ARow >= FDraw.FixedRowCount && ARow < FDraw.TopRow))
        return {};
    const int w = ColWidth(ACol), h = RowHeight(ARow);
    if (w < 0 || h < 0)
        return {};
    // Fixed columns are measured from column 0. Scrolling ones start after the fixed block and
    // count from LeftCol, which leaves out the columns scrolled away between the two.
    const int x = ACol < FDraw.FixedColCount ? axisExtent(FDraw.ColWidths, 0, ACol, FGridLineWidth)
                                             : axisExtent(FDraw.ColWidths, 0, FDraw.FixedColCount, FGridLineWidth) +
                                                   axisExtent(FDraw.ColWidths, FDraw.LeftCol, ACol, FGridLineWidth);
    const int y = ARow < FDraw.FixedRowCount ? axisExtent(FDraw.RowHeights, 0, ARow, FGridLineWidth)
                                             : axisExtent(FDraw.RowHeights, 0, FDraw.FixedRowCount, FGridLineWidth) +
                                                   axisExtent(FDraw.RowHeights, FDraw.TopRow, ARow, FGridLineWidth);
    if (x >= FClientWidth || y >= FClientHeight)
        return {};
    return {x, y, x + w, y + h};
}

// The inverse of CellRect for a client position. Both parts are -1 as soon as one axis has no cell
// there, so a caller never gets a valid column with an invalid row.
gfx::Point TZrF9DataGrid::MouseCoord(int x, int y) const {
    if (x < 0 || y < 0 || x >= FClientWidth || y >= FClientHeight)
        return {-1, -1};
    const int c = axisIndexAt(FDraw.ColWidths, FDraw.FixedColCount, FDraw.LeftCol, x, FGridLineWidth);
    const int r = axisIndexAt(FDraw.RowHeights, FDraw.FixedRowCount, FDraw.TopRow, y, FGridLineWidth);
    if (c < 0 || r < 0)
        return {-1, -1};
    return {c, r};
}

// --- layout and automatic sizes -----------------------------------------------------------

void TZrF9DataGrid::PrepareVisibleNodes() {
    // Does nothing while the list is still valid or updates are locked. Visible root nodes are
    // walked in their list order, and that order becomes the row order on screen.
    FThread.check();
    if (FIsPrepared || FIsLockUpdate)
        return;
    FVisibleNodeList.clear();
    for (auto& n : FNodes->FList)
        if (n->Visible())
            walkVisible(n.get());
    visibleListChanged();
    // An empty list does not count as prepared, so the next call collects again. The layout below
    // is still updated, because an empty grid needs its headers and a blank row.
    FIsPrepared = !FVisibleNodeList.empty();
    UpdateGridLayout();
}

void TZrF9DataGrid::UpdateGridLayout() {
    // FHeaderOffset is the row of the column headers and FDataOffset the first data row (columns
    // when vertical). With band and header they are 1 and 2, with a header alone 0 and 1, with
    // neither 0 and 0.
    if (IsShowBand()) {
        FHeaderOffset = 1;
        FDataOffset = IsShowHeader() ? 2 : 1;
    } else {
        FHeaderOffset = 0;
        FDataOffset = IsShowHeader() ? 1 : 0;
    }
    int rows = int(FVisibleNodeList.size()) + FDataOffset;
    // Without nodes one blank data row remains after the headers, and the current node is dropped
    // because it is no longer in the list.
    if (FVisibleNodeList.empty()) {
        rows = FDataOffset + 1;
        FCurrentNode = nullptr;
    }
    if (IsVertical()) {
        SetColCount(rows);
        SetFixedCols(FDataOffset);
        SetFixedRows(FColumns->FixedColCount());
        SetRowCount(FColumns->ColumnCount());
    } else {
        SetRowCount(rows);
        SetFixedRows(FDataOffset);
        SetFixedCols(FColumns->FixedColCount());
        SetColCount(FColumns->ColumnCount());
    }
    // The scroll position goes through its setters again, after the counts and fixed counts it
    // depends on have been set.
    SetTopRow(FDraw.TopRow);
    SetLeftCol(FDraw.LeftCol);
    if (FIsFullFillClient)
        FillClient();
    invalidateAll();
}

// Sizes the columns to the control. Automatic grid sizing works the other way round, from the
// columns to the control, so those options are switched off here, as is moving rows and columns;
// nothing in this method switches them back on.
void TZrF9DataGrid::FillClient() {
    FViewOptions &= TZrF9DataGridViewOptions(~(vo(dgvoGridAutoWidth) | vo(dgvoGridAutoHeight)));
    FOptions &= TGridOptions(~(go(goRowMoving) | go(goColMoving)));
    const int lw = FGridLineWidth;
    // P sums the widths of the percent columns, X those of the other columns. Percent widths are
    // shares of P and need not add up to 100.
    int P = 0, X = 0;
    for (int i = 0; i < FColumns->ColumnCount(); ++i) {
        const TZrF9DataGridColumn* c = FColumns->GetColumn(i);
        (c->WidthType == wtPercent ? P : X) += c->Width();
    }
    // At least 1, so the divisions below never divide by zero. One line per cell plus one more is
    // taken off first: 304 pixels, 3 columns and a line width of 1 give (304 - 4) / 3 = 100 each.
    const int cols = std::max(ColCount(), 1), rows = std::max(RowCount(), 1);
    const int w = (FWidth - (cols + 1) * lw) / cols;
    const int h = (FHeight - (rows + 1) * lw) / rows;
    const bool vertical = IsVertical();
    // No column declares a width, so the columns share the space evenly. The other axis is divided
    // only with IsNodeFullFill.
    if (P == 0 && X == 0) {
        if (!vertical) {
            for (int i = 0; i < ColCount(); ++i)
                SetColWidth(i, w);
            if (IsNodeFullFill)
                for (int i = 0; i < RowCount(); ++i)
                    SetRowHeight(i, h);
        } else {
            for (int i = 0; i < RowCount(); ++i)
                SetRowHeight(i, h);
            if (IsNodeFullFill)
                for (int i = 0; i < ColCount(); ++i)
                    SetColWidth(i, w);
        }
        return;
    }
    // The columns run along the height when the grid is vertical.
    const int A = vertical ? FClientHeight : FClientWidth;
    if (IsNodeFullFill) {
        if (!vertical)
            for (int i = FDataOffset; i < RowCount(); ++i)
                SetRowHeight(i, h);
        else
            for (int i = FDataOffset; i < ColCount(); ++i)
                SetColWidth(i, w);
    }
    const int n = FColumns->ColumnCount();
    // R is what the percent columns share. With A = 404, a pixel column of 100, percent columns of
    // 20 and 30 and a line width of 1, R = 404 - 100 - 4 = 300, and the 20 column gets 20 * 300 /
    // 50 = 120.
    const int R = A - X - (n + 1) * lw;
    int S = 0;
    for (int i = 0; i < n; ++i) {
        TZrF9DataGridColumn* c = FColumns->GetColumn(i);
        if (R > 0) {
            if (i < n - 1) {
                const int size = c->WidthType == wtPixel ? c->Width() : (c->Width() == 0 ? 0 : c->Width() * R / P);
                c->SetSize(size);
                // The size is read back from the column, so the last column's remainder is based
                // on what the column really holds.
                S += c->Size() + lw;
            } else {
                // The last column takes whatever remains, even if it is a pixel column, so
                // rounding in the divisions leaves no gap. In the example S is 101 + 121 = 222 and
                // the size 182: the column ends at 404, and its closing line falls just outside
                // the client area.
                c->SetSize(A - S - lw + 1);
            }
        } else {
            // No room left: percent columns keep their size, pixel columns
            // keep their declared width.
            if (c->WidthType == wtPixel && c->Width() > 4)
                c->SetSize(c->Width());
        }
    }
}

// Brings the layout up to date and, with automatic sizing, fits the control to its cells.
// UpdateGridLayout is called again because PrepareVisibleNodes returns early when the node list is
// still valid.
void TZrF9DataGrid::Update() {
    FThread.check();
    PrepareVisibleNodes();
    UpdateGridLayout();
    if (!IsGridAutoWidth() && !IsGridAutoHeight())
        return;
    const int border = 0;
    int cw = 2 * border, ch = 2 * border;
    // Hidden columns count as zero wide but still add a line width. Columns of 50 and 60 with a
    // line width of 1 give 51 + 61 + 1 = 113, and the control becomes 116 wide.
    for (int w : FDraw.ColWidths)
        cw += std::max(w, 0) + FGridLineWidth;
    cw += FGridLineWidth;
    for (int h : FDraw.RowHeights)
        ch += std::max(h, 0) + FGridLineWidth;
    ch += FGridLineWidth;
    int newW = FWidth, newH = FHeight;
    if (IsGridAutoWidth() && IsGridAutoHeight()) {
        newW = cw + 3;
        newH = ch + 3;
    } else if (IsGridAutoHeight()) {
        newH = ch + 3;
        if (cw >= FWidth + 3)
            newH += 18;
    } else {
        newW = cw + 3;
        if (ch >= FHeight + 3)
            newW += 18;
    }
    // The handler runs only on a real change and after both fields are stored, so it sees the new
    // size in the grid as well.
    if (newW != FWidth || newH != FHeight) {
        FWidth = newW;
        FHeight = newH;
        if (OnSizeChange)
            OnSizeChange(this, newW, newH);
    }
}

// Enlarges a column or row to what drawing needed; it never shrinks one. In a grid that fills its
// client area the sizes are fixed by FillClient, so nothing happens. Width also needs
// IsCellAutoWidth, height does not.
void TZrF9DataGrid::ResizeCell(int ACol, int ARow, int AWidth, int AHeight) {
    if (FIsFullFillClient)
        return;
    int newW = FWidth, newH = FHeight;
    if (ACol >= 0 && ACol < ColCount() && ColWidth(ACol) < AWidth && IsCellAutoWidth) {
        const int old = ColWidth(ACol);
        // A negative size marks a hidden column, which must not reappear because its text was
        // measured.
        if (old >= 0) {
            // Written straight into the size array in the middle of a paint. Paint goes on with
            // the positions it took at the start, and the raised flag reports that they are out of
            // date.
            FDraw.ColWidths[std::size_t(ACol)] = AWidth;
            FPaintGrew = true;
            // The control grows by the same amount as the column: 300 wide with a column going
            // from 50 to 70 becomes 320.
            if (IsGridAutoWidth())
                newW = FWidth + AWidth - old;
        }
    }
    if (ARow >= 0 && ARow < RowCount() && RowHeight(ARow) < AHeight) {
        const int old = RowHeight(ARow);
        if (old >= 0) {
            FDraw.RowHeights[std::size_t(ARow)] = AHeight;
            FPaintGrew = true;
            if (IsGridAutoHeight())
                newH = FHeight + AHeight - old;
        }
    }
    if (newW != FWidth || newH != FHeight) {
        FWidth = newW;
        FHeight = newH;
        if (OnSizeChange)
            OnSizeChange(this, newW, newH);
    }
}

// --- painting ------------------------------------------------------------------------------

namespace {

// One row or column as painted: its index in the grid, its first pixel, and its size without the
// grid line that follows.
struct AxisCell {
    int index;
    int pos;
    int size;
};

// The cells of one axis on screen: fixed ones, then from `first` on.
std::vector<AxisCell> axisCells(const std::vector<int>& sizes, int fixed, int first, int limit, int lw) {
    std::vector<AxisCell> out;
    int at = 0;
    auto add = [&](int i) {
        const int s = sizes[std::size_t(i)];
        // Hidden cells take neither space nor a line. Sizes 20, -1, 30, 40 with one fixed cell,
        // first = 1 and a line width of 1 give index 0 at 0, index 2 at 21 and index 3 at 52.
        if (s < 0)
            return;
        out.push_back({i, at, s});
        at += s + lw;
    };
    for (int i = 0; i < fixed && i < int(sizes.size()) && at < limit; ++i)
        add(i);
    // Starting no lower than `fixed` keeps a fixed cell from being listed twice. A cell that
    // starts before the limit is included whole, so the last one may be cut off on screen.
    for (int i = std::max(first, fixed); i < int(sizes.size()) && at < limit; ++i)
        add(i);
    return out;
}

}  // namespace

// Draws lines first, then cells, then the empty space around them, limited to the canvas' clip.
// Returns true when a cell grew while being drawn, which means the picture was made with the old
// sizes.
bool TZrF9DataGrid::Paint(gfx::Canvas& c) {
    FThread.check();
    FPaintGrew = false;
    const int lw = FGridLineWidth;
    const std::vector<AxisCell> cols = axisCells(FDraw.ColWidths, FDraw.FixedColCount, FDraw.LeftCol, FClientWidth, lw);
    const std::vector<AxisCell> rows =
        axisCells(FDraw.RowHeights, FDraw.FixedRowCount, FDraw.TopRow, FClientHeight, lw);
    const gfx::Rect clip = c.clipBox();
    c.setBkMode(gfx::BkMode::Transparent);

    // Counts the fixed rows actually listed; hidden ones and those beyond the client area are
    // missing, so this can be less than FixedRowCount. It is the position in `rows` where the
    // scrolling rows begin.
    int fixedRowCount = 0;
    for (const AxisCell& r : rows)
        if (r.index < FDraw.FixedRowCount)
            ++fixedRowCount;
    int fixedColCount = 0;
    for (const AxisCell& col : cols)
        if (col.index < FDraw.FixedColCount)
            ++fixedColCount;
    // The first pixel after the last painted cell and its line; whatever lies beyond is filled at
    // the end.
    const int right = cols.empty() ? 0 : cols.back().pos + cols.back().size + lw;
    const int bottom = rows.empty() ? 0 : rows.back().pos + rows.back().size + lw;

    // Grid lines, one multi-segment call per area and axis.
    auto lines = [&](std::size_t r0, std::size_t r1, std::size_t c0, std::size_t c1, gfx::Color color, bool horz,
                     bool vert, gfx::Color bg) {
        // An empty area has no last cell, so this also guards the `r1 - 1` and `c1 - 1` lookups
        // below.
        if (r0 >= r1 || c0 >= c1 || lw <= 0)
            return;
        const int top = rows[r0].pos, bot = rows[r1 - 1].pos + rows[r1 - 1].size + lw;
        const int left = cols[c0].pos, rgt = cols[c1 - 1].pos + cols[c1 - 1].size + lw;
        // One line after each cell of [i0, i1) of an axis, from `from` to
        // `to` across it; in the background colour when the option is off.
        auto drawAfter = [&](const auto& axis, std::size_t i0, std::size_t i1, int from, int to, bool across,
                             bool shown) {
            std::vector<gfx::Point> pts;
            std::vector<int> counts;
            for (std::size_t i = i0; i < i1; ++i) {
                const int at = axis[i].pos + axis[i].size;
                pts.push_back(across ? gfx::Point{from, at} : gfx::Point{at, from});
                pts.push_back(across ? gfx::Point{to, at} : gfx::Point{at, to});
                counts.push_back(2);
            }
            c.setPen(gfx::Pen::solid(shown ? color : bg));
            c.polyPolyline(pts, counts);
        };
        drawAfter(rows, r0, r1, left, rgt, true, horz);
        drawAfter(cols, c0, c1, top, bot, false, vert);
    };
    const std::size_t fr = std::size_t(fixedRowCount), fc = std::size_t(fixedColCount);
    const bool fixedVert = FOptions & go(goFixedVertLine), fixedHorz = FOptions & go(goFixedHorzLine);
    // The four areas: fixed corner, fixed rows, fixed columns, data. The fixed columns beside the
    // data take the ordinary line colour and background but follow the options for fixed lines.
    lines(0, fr, 0, fc, FixedLineColor, fixedHorz, fixedVert, FixedColor);
    lines(0, fr, fc, cols.size(), FixedLineColor, fixedHorz, fixedVert, FixedColor);
    lines(fr, rows.size(), 0, fc, LineColor, fixedHorz, fixedVert, Color);
    lines(fr, rows.size(), fc, cols.size(), LineColor, FOptions & go(goHorzLine), FOptions & go(goVertLine), Color);
    // Redraws the line after the last fixed column in the fixed colour, from the last fixed row
    // down, over the ordinary line drawn above. It runs to the bottom of the client area when more
    // rows follow below.
    if (fixedColCount > 0 && fixedRowCount > 0 && lw > 0) {
        const AxisCell& lastFixed = cols[fc - 1];
        const int x = lastFixed.pos + lastFixed.size;
        const int y0 = rows[fr - 1].pos;
        const bool more = RowCount() > FDraw.TopRow + VisibleRowCount();
        c.setPen(gfx::Pen::solid(FixedLineColor));
        c.moveTo({x, y0});
        c.lineTo({x, more ? FClientHeight : bottom});
    }

    // The cells, area by area.
    const gfx::Rect sel = Selection();
    std::vector<const TZrBandItem*> bandsDone;
    // Stays at -1 unless the loop reaches the focused cell inside the clip.
    FCaretPos = {-1, -1};
    const bool vertical = IsVertical();
    const bool editorShown = (FOptions & go(goEditing)) && FEditorMode;
    for (const AxisCell& r : rows) {
        const bool fixedRow = r.index < FDraw.FixedRowCount;
        for (const AxisCell& col : cols) {
            gfx::Rect rect{col.pos, r.pos, col.pos + col.size, r.pos + r.size};
            TZrF9DataGridColumn* column = IsShowBand() ? FColumns->GetColumn(vertical ? r.index : col.index) : nullptr;
            if (const TZrBandItem* band = column ? FBands->GetColumnBand(column) : nullptr) {
                if ((vertical ? col.index : r.index) == 0) {
                    // The band cell spans the band's columns (rows).
                    if (std::find(bandsDone.begin(), bandsDone.end(), band) != bandsDone.end())
                        continue;
                    bandsDone.push_back(band);
                    rect = FBands->GetBandClipRect(band);
                } else if (vertical) {
                    // Ordinary cells of a banded row line up under the band's
                    // clip top: below the band's rows before this one.
                    int top = FBands->GetBandClipRect(band).top;
                    for (int i = 0; i < band->Count(); ++i) {
                        const int at = band->GetColumn(i)->_Index();
                        if (at >= 0 && at < r.index && RowHeight(at) >= 0)
                            top += RowHeight(at) + lw;
                    }
                    rect = {rect.left, top, rect.right, top + r.size};
                }
            }
            gfx::Rect visible;
            // Cells outside the clip are not measured either, so they cannot grow in this paint.
            if (!gfx::intersectRect(visible, rect, clip))
                continue;  // outside the clip: no text work
            unsigned state = fixedRow ? unsigned(gdFixed) : 0u;
            const bool focused = Focused && col.index == FDraw.Col && r.index == FDraw.Row;
            if (focused) {
                // Stored before the editor test, so the position is known even when the cell
                // itself is left to the editor.
                FCaretPos = {rect.left, rect.top};
                state |= gdFocused;
                if (editorShown)
                    continue;  // the editor covers it
            }
            // Fixed rows are never marked selected, whereas cells in fixed columns can be.
            if (!fixedRow && col.index >= sel.left && col.index <= sel.right && r.index >= sel.top &&
                r.index <= sel.bottom)
                state |= gdSelected;
            // Font and text colour are set for each cell because DrawCell changes both on the same
            // canvas for URL columns.
            c.setFont(Font);
            // Selected cells get the highlight. The focused one among them gets it only with
            // goDrawFocusSelected or goRowSelect and otherwise keeps its normal colours inside the
            // focus frame.
            const bool useFocus = (state & gdSelected) &&
                                  (!focused || (FOptions & go(goDrawFocusSelected)) || (FOptions & go(goRowSelect)));
            // FBrushColor carries the background into DrawCell, which may replace it before
            // filling.
            FBrushColor = useFocus ? FocusBackColor : (fixedRow ? FixedColor : Color);
            c.setTextColor(useFocus ? FocusColor : FontColor);
            DrawCell(c, col.index, r.index, rect, state);
            // Drawn after the cell, whose fill would otherwise cover the edge.
            if (Ctl3D && (fixedRow || col.index < FDraw.FixedColCount) && fixedVert && fixedHorz)
                DrawRaisedEdge(c, rect);
            if (focused && !(FOptions & go(goRowSelect)) &&
                !((FOptions & go(goEditing)) && (FOptions & go(goAlwaysShowEditor))))
                c.drawFocusRect(rect);
        }
    }
    // With row selection a single frame surrounds the selected cells instead of one cell.
    if (Focused && (FOptions & go(goRowSelect))) {
        const gfx::Rect a = CellRect(std::max(sel.left, 0), sel.top);
        gfx::Rect b = CellRect(sel.right, sel.top);
        // The last selected column is off screen, so the frame ends at the last painted column.
        if (b.isEmpty() && !cols.empty())
            b = gfx::Rect{right - lw, a.top, right - lw, a.bottom};
        if (!a.isEmpty())
            c.drawFocusRect({a.left, a.top, std::max(b.right, a.right), a.bottom});
    }
    // What lies right of the last column and below the last row.
    if (right < FClientWidth)
        c.fillSolid({right, 0, FClientWidth, FClientHeight}, Color);
    // Stops at `right`, since the fill above already covers the corner.
    if (bottom < FClientHeight)
        c.fillSolid({0, bottom, std::min(right, FClientWidth), FClientHeight}, Color);
    return FPaintGrew;
}

// Scrolls by copying the part of the previous picture that stays visible and painting only the
// strip that appears. `surface` must hold the grid as painted with the old TopRow. Returns false
// when the row does not change, otherwise what Paint returns.
bool TZrF9DataGrid::ScrollTopRow(gfx::Canvas& c, const gfx::Bitmap& surface, int newTop) {
    FThread.check();
    // The lower bound is itself limited to the last row, so it never exceeds the upper one, as
    // std::clamp requires. Ten rows with 2 fixed allow 2 to 9; two rows with 2 fixed allow only 1.
    const int top =
        std::clamp(newTop, std::min(FDraw.FixedRowCount, std::max(RowCount() - 1, 0)), std::max(RowCount() - 1, 0));
    const int old = FDraw.TopRow;
    if (top == old)
        return false;
    FDraw.TopRow = top;
    const int lw = FGridLineWidth;
    const int fixedExtent = axisExtent(FDraw.RowHeights, 0, FDraw.FixedRowCount, lw);
    const int delta = axisExtent(FDraw.RowHeights, std::min(old, top), std::max(old, top), lw);
    const int width = FClientWidth;
    // Nothing of the old scrolling area would remain visible, so everything is painted.
    if (delta >= FClientHeight - fixedExtent)
        return Paint(c);
    gfx::Rect exposed;
    if (top > old) {
        // With a client height of 200, fixed rows of 20 and delta = 30, the picture from 50 on
        // moves to 20 to 170, and 170 to 200 is painted anew. Scrolling up moves it from 20 to 50
        // to 200 and exposes 20 to 50.
        c.blit({0, fixedExtent, width, FClientHeight - delta}, surface, {0, fixedExtent + delta});
        exposed = {0, FClientHeight - delta, width, FClientHeight};
    } else {
        c.blit({0, fixedExtent + delta, width, FClientHeight}, surface, {0, fixedExtent});
        exposed = {0, fixedExtent, width, fixedExtent + delta};
    }
    // Paint reads the canvas' clip box, so this clip is what limits it to the exposed strip.
    gfx::ScopedClip clip(c, exposed);
    return Paint(c);
}

// Fills the cell and draws the text clipped to it, then returns the rectangle the text would need.
// Only the right edge can move: text 96 wide with a margin of 2 in a cell 60 wide returns a width
// of 100. The caller decides whether the cell grows.
gfx::Rect TZrF9DataGrid::DrawCellText(gfx::Canvas& c, gfx::Rect rect, const std::string& text, TAlignment align) {
    const gfx::Rect clip = rect;
    const int lineHeight = c.textExtent("a").cy;
    const int tw = c.textExtent(text).cx;
    if (rect.width() < tw + 2 * Margin)
        rect.right = rect.left + tw + 2 * Margin;
    // Alignment works on the widened rectangle. For text that is too wide, right and centre
    // alignment both come out at left + Margin, so its beginning stays visible.
    int x = rect.left + Margin;
    if (align == taRightJustify)
        x = rect.right - Margin - tw;
    else if (align == taCenter)
        x = rect.left + (rect.width() - tw) / 2;
    const int y = rect.top + (rect.height() - lineHeight) / 2;
    c.fillSolid(clip, FBrushColor);
    if (!text.empty()) {
        gfx::ScopedClip scoped(c, clip);
        c.textOut(x, y, text);
    }
    return rect;
}

// The caption is centred in the whole band, not in its visible part, so it moves along as the band
// scrolls. A negative `clipLeft` means no extra limit on the left.
void TZrF9DataGrid::DrawBandCaption(gfx::Canvas& c, gfx::Rect rect, const std::string& text, int clipLeft) {
    const gfx::Size ext = c.textExtent(text);
    const int y = rect.top + (rect.height() - ext.cy) / 2;
    const int x = rect.left + (rect.width() - ext.cx) / 2 - 3;
    gfx::Rect clip = rect.inflate(-1, -1);
    if (clipLeft >= 0)
        clip.left = std::max(clip.left, clipLeft);
    gfx::ScopedClip scoped(c, clip);
    c.textOut(x, y, text);
}

void TZrF9DataGrid::DrawRaisedEdge(gfx::Canvas& c, const gfx::Rect& r) {
    // The raised inner edge of a 3-D button face: highlight on the top and
    // left, shadow on the bottom and right.
    if (r.width() < 2 || r.height() < 2)
        return;
    // The highlights stop one pixel short, which leaves the top right and bottom left corners to
    // the shadow.
    c.fillSolid({r.left, r.top, r.right - 1, r.top + 1}, 0xFFFFFF);
    c.fillSolid({r.left, r.top, r.left + 1, r.bottom - 1}, 0xFFFFFF);
    c.fillSolid({r.left, r.bottom - 1, r.right, r.bottom}, 0xA0A0A0);
    c.fillSolid({r.right - 1, r.top, r.right, r.bottom}, 0xA0A0A0);
}

// The square for the expand mark at one tree level. With an indent of 16 and a cell starting at
// 100, level 2 lies at 136 to 152 when the root is shown and one step further left, 120 to 136,
// when it is not.
gfx::Rect TZrF9DataGrid::GetTreeMarkRect(int level, const gfx::Rect& cell) const {
    const int left = (level - (ShowRoot ? 0 : 1)) * FIndent + cell.left + 4;
    return {left, cell.top + Margin, left + FIndent, cell.bottom - Margin};
}

void TZrF9DataGrid::DrawCheckBox(gfx::Canvas& c, const gfx::Rect& rect, bool checked) {
    // A standard 13-pixel check box in the middle of the cell.
    const int size = 13;
    const int x = rect.left + (rect.width() - size) / 2;
    const int y = rect.top + (rect.height() - size) / 2;
    c.fillSolid({x, y, x + size, y + size}, 0xFFFFFF);
    c.frameRect({x, y, x + size, y + size}, gfx::Brush::solid(0x707070));
    if (checked) {
        gfx::ScopedPen pen(c, gfx::Pen::solid(0, 2));
        const gfx::Point tick[] = {{x + 3, y + 6}, {x + 5, y + 9}, {x + 10, y + 3}};
        c.polyline(tick);
    }
}

// Draws connector lines, expand mark, icon and text of a node in the tree column. FBrushColor
// comes in as the cell's background and may be replaced by the icon handler.
void TZrF9DataGrid::DrawTreeCell(gfx::Canvas& c, int ACol, int ARow, gfx::Rect rect, TZrF9DataGridColumn* col,
                                 TZrF9DataGridNode* node, unsigned state) {
    const std::string text = node->GetValue(col->Tag());
    const int level = node->Level();
    const gfx::Rect mark = GetTreeMarkRect(level, rect);
    gfx::Color bg = FBrushColor;
    int icon = -1;
    bool handled = false;
    if (OnCustomSetNodeIconIndex)
        OnCustomSetNodeIconIndex(this, col, node, bg, icon, handled);
    c.fillSolid(rect, bg);
    // DrawCellText fills with FBrushColor, so the handler's colour has to be stored there or the
    // text would sit on a different background.
    FBrushColor = bg;
    const gfx::Color lineColor = node == FCurrentNode ? kTreeLineCurrentColor : kTreeLineColor;
    {
        // Connector lines.
        gfx::ScopedPen pen(c, gfx::Pen::solid(lineColor));
        const int p = FDefaultRowHeight % 2 == 0 ? 1 : 0;
        const int y = (mark.top + mark.bottom) / 2 - p;
        const int lowest = ShowRoot ? 0 : 1;
        const TZrF9DataGridNode* a = node;
        // Climbs from the node to its ancestors, one indent step to the left each time. Below the
        // root level, the node's own step gets the line from the top to its middle, and an
        // ancestor's step gets a line only if that ancestor has a visible sibling further down.
        for (int lv = level; lv >= lowest && a; --lv, a = a->Parent()) {
            const gfx::Rect m = GetTreeMarkRect(lv, rect);
            const int x = m.left + 5;
            const bool hasNext = a->GetNextVisibleSibling() != nullptr;
            if (!a->Parent()) {
                if (node->_Index() != 0) {
                    c.moveTo({x, rect.top});
                    c.lineTo({x, y});
                }
            } else if (hasNext || lv == level) {
                c.moveTo({x, rect.top});
                c.lineTo({x, y});
            }
            if (hasNext) {
                c.moveTo({x, y});
                c.lineTo({x, rect.bottom});
            }
            if (lv == level) {
                c.moveTo({x + p, y});
                c.lineTo({m.right, y});
            }
        }
    }
    // The icon handler can suppress the expand mark by setting `handled`; connector lines and text
    // are drawn regardless.
    if (!handled && node->SubNodeCount() > 0) {
        const int t = mark.top + (mark.height() - 9) / 2;
        const gfx::Rect box{mark.left + 1, t, mark.left + 10, t + 9};
        c.fillSolid(box, bg);
        c.frameRect(box, gfx::Brush::solid(lineColor));
        gfx::ScopedPen pen(c, gfx::Pen::solid(0));
        c.moveTo({box.left + 2, t + 4});
        c.lineTo({box.left + 7, t + 4});
        // The horizontal stroke alone is a minus; the vertical one turns it into a plus for a
        // collapsed node.
        if (!node->Expanded) {
            c.moveTo({box.left + 4, t + 2});
            c.lineTo({box.left + 4, t + 7});
        }
    }
    gfx::Rect textRect{mark.right, rect.top, rect.right, rect.bottom};
    // The icon starts where the mark ends, and the text moves right by the image width. An index
    // outside the list, such as the initial -1, draws no icon and leaves the text in place.
    if (ImageList && icon >= 0 && icon < ImageList->count()) {
        ImageList->draw(c, icon, mark.left + FIndent, mark.top);
        textRect.left += ImageList->width();
    }
    if (col->Kind() == gctURL) {
        c.setTextColor(0xFF0000);
        gfx::Font f = c.font();
        f.underline = true;
        c.setFont(f);
    }
    bool done = false;
    if (OnCustomDrawNodeCell) {
        const gfx::ScopedBrush cellBrush(c, gfx::Brush::solid(FBrushColor));
        OnCustomDrawNodeCell(this, node, col, c, state, text, textRect, done);
        // Width is measured from the cell's left edge, not the text's, so indent and icon are
        // included: a cell at 100 with text ending at 226 needs 126.
        if (done)
            ResizeCell(ACol, ARow, textRect.right - rect.left, textRect.bottom - rect.top);
    }
    if (!done) {
        const gfx::Rect grown = DrawCellText(c, textRect, text, col->DataAlign);
        if (col->Sizable)
            ResizeCell(ACol, ARow, grown.right - rect.left, grown.bottom - rect.top);
    }
}

// Draws one cell, testing in order for band, header, blank, tree and ordinary data; the first
// match ends the work. `rect` is the area Paint worked out, which for a band covers its visible
// columns or rows.
void TZrF9DataGrid::DrawCell(gfx::Canvas& c, int ACol, int ARow, gfx::Rect rect, unsigned state) {
    TZrF9DataGridColumn* col = FColumns->GetColumn(IsVertical() ? ARow : ACol);
    // With band and header shown FDataOffset is 2, so row 5 is node 3. Header cells get a negative
    // index and are dealt with before the node is used.
    const int nodeIndex = (IsVertical() ? ACol : ARow) - FDataOffset;
    TZrF9DataGridNode* node = GetVisibleNode(nodeIndex);
    const int bandAxis = IsVertical() ? ACol : ARow;
    const int headerAxis = bandAxis;
    // With the 3-D look band and header contents stay inside the raised edge.
    const int edge = Ctl3D ? 1 : 0;
    if (IsShowBand() && bandAxis == 0 && col) {
        // A column without a band falls through to the plain fill further down.
        if (TZrBandItem* band = FBands->GetColumnBand(col)) {
            gfx::Rect r = FBands->GetBandRect(band).inflate(-edge, -edge);
            rect = rect.inflate(-edge, -edge);
            bool handled = false;
            if (OnCustomDrawBand) {
                c.fillSolid(rect, FBrushColor);
                OnCustomDrawBand(this, band, c, state, band->Caption, r, handled);
                if (handled)
                    ResizeCell(ACol, ARow, rect.width() + 2 * edge, r.height() + 2 * edge);
            }
            if (!handled) {
                const int clipLeft =
                    band->_Index() == 0 ? -1 : axisExtent(FDraw.ColWidths, 0, FDraw.FixedColCount, FGridLineWidth);
                c.fillSolid(rect, FBrushColor);
                DrawBandCaption(c, r, band->Caption, clipLeft);
            }
            return;
        }
    }
    if (IsShowHeader() && headerAxis == FHeaderOffset && col) {
        std::string text = col->Caption;
        // The sort arrow becomes part of the text before it is measured, so the column grows
        // enough to show it.
        if (col == FSortColumn && col->Kind() != gctSerNo) {
            if (col->Sort == dgsAsc)
                text += "\u2191";
            else if (col->Sort == dgsDesc)
                text += "\u2193";
        }
        if (col->UseCustomColor)
            FBrushColor = col->HeaderColor;
        rect = rect.inflate(-edge, -edge);
        bool handled = false;
        if (OnCustomDrawHeaderCell) {
            c.fillSolid(rect, FBrushColor);
            OnCustomDrawHeaderCell(this, col, c, state, text, rect, handled);
            if (handled)
                ResizeCell(ACol, ARow, rect.width() + 2 * edge, rect.height() + 2 * edge);
        }
        if (!handled) {
            const gfx::Rect grown = DrawCellText(c, rect, text, col->HeaderAlign);
            // The text was measured inside the raised edge, so the edge is added back on both
            // sides. A cell of 80 is 78 inside and returns to 80; without this the column would
            // end up 2 pixels too narrow.
            if (col->Sizable)
                ResizeCell(ACol, ARow, grown.width() + 2 * edge, grown.height() + 2 * edge);
        }
        return;
    }
    // Reached by band or header cells with nothing to show and by the blank row of an empty grid.
    if (bandAxis < FDataOffset || !node || !col) {
        c.fillSolid(rect, FBrushColor);
        return;
    }
    // A column's own colour takes precedence over the alternating colours and over the colour
    // Paint chose.
    if (col->UseCustomColor) {
        FBrushColor = col->Color;
    } else if (UsesInterlacedColor) {
        // The current cell keeps the colour from Paint; with goRowSelect that applies to the
        // current node's whole row. Among the others, node 0 gets InterlacedColorSecond and node 1
        // InterlacedColorFirst.
        const bool current = node == FCurrentNode && ((FOptions & go(goRowSelect)) || col == FCurrentColumn);
        if (!current)
            FBrushColor = nodeIndex % 2 == 0 ? InterlacedColorSecond : InterlacedColorFirst;
    }
    if (col->Kind() == gctURL) {
        c.setTextColor(0xFF0000);
        gfx::Font f = c.font();
        f.underline = true;
        c.setFont(f);
    }
    if (IsTreeStyle() && FColumns->IndexOf(col) == 0) {
        DrawTreeCell(c, ACol, ARow, rect, col, node, state);
        return;
    }
    std::string text;
    if (col->Kind() == gctSerNo) {
        // The number is the position among the visible nodes, counted from 1, so it can change for
        // a node when others are collapsed or hidden.
        text = std::to_string(nodeIndex + 1);
    } else {
        text = node->GetValue(col->Tag());
        // Memo columns only tell whether there is content; the text itself is not drawn.
        if (col->Kind() == gctMemo)
            text = text.empty() ? "<EMPTY>" : "<CONTENT>";
    }
    bool handled = false;
    if (OnCustomDrawNodeCell) {
        c.fillSolid(rect, FBrushColor);
        // Handlers that fill with the canvas' brush fill in the cell's colour
        // (the highlight on selected cells, under the highlight's text colour).
        const gfx::ScopedBrush cellBrush(c, gfx::Brush::solid(FBrushColor));
        OnCustomDrawNodeCell(this, node, col, c, state, text, rect, handled);
        // The size comes from the rectangle as it stands after the handler. An unchanged one
        // cannot enlarge the cell, since ResizeCell only grows.
        if (handled)
            ResizeCell(ACol, ARow, rect.width(), rect.height());
    }
    if (handled)
        return;
    gfx::Rect grown = rect;
    if (col->Kind() == gctMemo) {
        c.fillSolid(rect, FBrushColor);
        grown = DrawCellText(c, rect, text, taCenter);
    } else if (col->Kind() == gctCheckBox) {
        c.fillSolid(rect, FBrushColor);
        // The box is centred in a strip 16 high in the middle of the cell. `grown` stays equal to
        // the cell here, so a check box never enlarges it. Values other than TRUE, in whatever
        // letter case, show as unchecked.
        const int top = rect.top + (rect.height() - 16) / 2;
        DrawCheckBox(c, {rect.left, top, rect.right, top + 16},
                     platform::text::asciiEqualNoCase(node->GetValue(col->Tag()), "TRUE"));
    } else {
        grown = DrawCellText(c, rect, text, col->DataAlign);
    }
    // Only sizable columns adapt to their content, and this covers the row height as well as the
    // width.
    if (col->Sizable)
        ResizeCell(ACol, ARow, grown.width(), grown.height());
}

}  // namespace widgets
