/*
 * Paints the report grid onto a canvas and translates between pixels and grid cells. ColumnSpan
 * and RowSpan hold the layout rule: fixed columns and rows start at 0, and the scrolling ones
 * follow from LeftCol and TopRow. The painter places its cells with them and CellAt reverses them,
 * so a layout change must reach all three. Nothing is stored here; each call reads widths, heights
 * and scroll position from the grid. DefaultRowHeight must not be 0, since row look-ups divide by
 * it. Painting goes background, cells, then band captions on top.
 */
#include "reportcentre/grid/ReportGridPaint.h"

#include <algorithm>
#include <array>

#include "reportcentre/grid/URCImages.h"

namespace reportcentre {

namespace {

using gfx::Point;
using gfx::Rect;

void Line(gfx::Canvas& c, gfx::Color color, int x1, int y1, int x2, int y2) {
    gfx::ScopedPen pen(c, gfx::Pen::solid(color));
    c.moveTo({x1, y1});
    c.lineTo({x2, y2});
}

int FixedWidth(const TZrReportGrid& g) {
    int w = 0;
    for (int c = 0; c < g.FixedCols(); ++c)
        w += g.ColWidth(c);
    return w;
}

// The raised edges of a caption or fixed cell.
void FixedEdges(gfx::Canvas& c, const TZrReportGrid& g, int ACol, int ARow, const Rect& r) {
    // A band caption over fixed columns lies flat: shadow lines on its left
    // (grid column 0 only), right and bottom edges.
    if (g.ShowBandCaption && ARow == 0 && ACol < g.FixedCols()) {
        // Further columns need no left line, because the right line of the column before already
        // separates them.
        if (ACol == 0)
            Line(c, kBtnShadow, r.left, r.top, r.left, r.bottom);
        Line(c, kBtnShadow, r.right - 1, r.top, r.right - 1, r.bottom);
        Line(c, kBtnShadow, r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
        return;
    }
    // In the top row the white highlight sits one pixel lower than in the rows below it.
    const int top = ARow == 0 ? r.top + 1 : r.top;
    Line(c, 0xFFFFFF, r.left + 1, top, r.right - 1, top);
    if (ACol == 0) {
        Line(c, kBtnShadow, r.left, r.top, r.left, r.bottom);
        Line(c, 0xFFFFFF, r.left + 1, r.top, r.left + 1, r.bottom - 1);
    } else {
        Line(c, 0xFFFFFF, r.left, r.top, r.left, r.bottom - 1);
    }
    Line(c, kBtnShadow, r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
    // The last fixed column ends in a black line with a shadow line inside it, which sets the
    // fixed block off from the scrolling cells. With no fixed columns the test matches no column.
    if (ACol == g.FixedCols() - 1) {
        Line(c, 0x000000, r.right - 1, r.top, r.right - 1, r.bottom);
        Line(c, kBtnShadow, r.right - 2, r.top + 1, r.right - 2, r.bottom - 1);
    } else {
        Line(c, kBtnShadow, r.right - 1, r.top, r.right - 1, r.bottom);
    }
}

// The sort marker at the caption's right edge, vertically centred.
void SortMarker(gfx::Canvas& c, const Rect& r, bool AUp) {
    const gfx::ImageList& list = TZrComponentDM::Instance().il1();
    list.draw(c, AUp ? giSortAsc : giSortDesc, r.right - list.width(), r.top + (r.height() - list.height()) / 2);
}

// The filter marker 16 pixels left of the right edge, at the cell's top.
void FilterMarker(gfx::Canvas& c, const Rect& r) {
    TZrComponentDM::Instance().il1().draw(c, giFilter, r.right - 16, r.top);
}

// A caption word-wrapped inside the cell less its edges, centred both ways.
void DrawWrappedCaption(gfx::Canvas& c, std::string_view AText, const Rect& r) {
    const Rect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (inner.isEmpty())
        return;
    // The first drawText only measures: DT_CALCRECT shrinks the rectangle to the wrapped text and
    // draws nothing. It works on a copy because inner is still needed for placing and clipping.
    Rect measure = inner;
    c.drawText(AText, measure, gfx::DT_WORDBREAK | gfx::DT_CENTER | gfx::DT_CALCRECT | gfx::DT_NOPREFIX);
    // With 40 pixels of room and 26 of text the caption starts 7 pixels down. A caption taller
    // than the cell starts at the top, so its first lines stay readable and the clip cuts the
    // rest.
    const int top = inner.top + std::max(0, (inner.height() - measure.height()) / 2);
    Rect place{inner.left, top, inner.right, inner.bottom};
    gfx::ScopedClip clip(c, inner);
    c.drawText(AText, place, gfx::DT_WORDBREAK | gfx::DT_CENTER | gfx::DT_NOPREFIX);
}

}  // namespace

// Horizontal extent of a grid column in client pixels; an empty span for an index out of range or
// a column scrolled off to the left. Nothing limits it on the right, so callers compare From with
// the client width themselves.
TSpan ColumnSpan(const TZrReportGrid& g, int ACol) {
    if (ACol < 0 || ACol >= g.ColCount())
        return {};
    int x = 0;
    if (ACol < g.FixedCols()) {
        for (int c = 0; c < ACol; ++c)
            x += g.ColWidth(c);
        return {x, x + g.ColWidth(ACol)};
    }
    if (ACol < g.LeftCol)
        return {};
    x = FixedWidth(g);
    for (int c = g.LeftCol; c < ACol; ++c)
        x += g.ColWidth(c);
    return {x, x + g.ColWidth(ACol)};
}

// Finds the column whose right border lies under the pointer, within the fixed rows only. The
// second value is the border minus AX, so adding it to the pointer gives the exact border. For a
// border at 100, AX 97 gives 3 and AX 104 gives -4.
TSizingHit SizingHitAt(const TZrReportGrid& g, int AX, int AY, int AClientWidth) {
    // No grid lines of their own: a border is 7 pixels wide, 3 of them left of it.
    constexpr int kBorderReach = 7, kLeftOfBorder = 3;
    if (AY < 0 || AY >= g.FixedHeight())
        return {};
    const int fixedEnd = FixedWidth(g);
    // A pointer at or beyond the end of the fixed columns is tested against scrolling borders,
    // measured from LeftCol. The last fixed border is therefore normally caught from its left
    // side.
    const bool inFixed = AX < fixedEnd;
    int at = inFixed ? 0 : fixedEnd;
    int last = -1, lastEnd = 0;
    for (int c = inFixed ? 0 : g.LeftCol; c < g.ColCount(); ++c) {
        if (!inFixed && c < g.FixedCols())
            continue;
        at += g.ColWidth(c);
        // The scan runs left to right and the first match wins: with borders at 100 and 103, AX
        // 101 picks the left column.
        if (AX >= at - kLeftOfBorder && AX <= at + kBorderReach - kLeftOfBorder)
            return {c, at - AX};
        last = c;
        lastEnd = at;
        // The stop comes after the test, so a border slightly beyond the client edge can still be
        // caught from inside: one at 202 in a 200 pixel client answers at 199.
        if (at >= AClientWidth)
            break;
    }
    if (last >= 0 && lastEnd == AClientWidth && AX >= lastEnd - kLeftOfBorder && AX <= lastEnd)
        return {last, lastEnd - AX};
    return {};
}

// Vertical extent of a grid row, empty when out of range or scrolled off above. Nothing limits it
// at the bottom.
TSpan RowSpan(const TZrReportGrid& g, int ARow) {
    if (ARow < 0 || ARow >= g.RowCount())
        return {};
    if (ARow < g.FixedRows()) {
        int y = 0;
        for (int r = 0; r < ARow; ++r)
            y += g.RowHeight(r);
        return {y, y + g.RowHeight(ARow)};
    }
    if (ARow < g.TopRow)
        return {};
    // Multiplying works only because data rows share one height. With 46 pixels of fixed rows,
    // TopRow 2 and height 23, row 5 spans 46 + 3 * 23 = 115 to 138.
    const int h = g.DefaultRowHeight;
    const int y = g.FixedHeight() + (ARow - g.TopRow) * h;
    return {y, y + h};
}

TGridCell CellAt(const TZrReportGrid& g, int AX, int AY) {
    TGridCell cell;
    for (int c = 0; c < g.ColCount(); ++c) {
        const TSpan s = ColumnSpan(g, c);
        if (s.Shown() && AX >= s.From && AX < s.To) {
            cell.Col = c;
            break;
        }
    }
    if (AY >= 0) {
        const int fixedHeight = g.FixedHeight();
        int r = -1;
        if (AY < fixedHeight) {
            // The step adds the height of row k before k advances, so y is the top of the row
            // being tested; the caption row may be taller than the others.
            for (int k = 0, y = 0; k < g.FixedRows(); y += g.RowHeight(k), ++k)
                if (AY >= y && AY < y + g.RowHeight(k))
                    r = k;
        } else {
            // Inverse of RowSpan: with 46 fixed pixels, TopRow 2 and height 23, AY 120 gives 2 +
            // 74 / 23 = 5.
            r = g.TopRow + (AY - fixedHeight) / g.DefaultRowHeight;
        }
        if (r >= 0 && r < g.RowCount())
            cell.Row = r;
    }
    // A hit needs both coordinates; beside the last column or below the last row the result is an
    // empty cell, not half of one.
    if (cell.Col < 0 || cell.Row < 0)
        return {};
    return cell;
}

// Counts whole rows only: 200 pixels less 46 fixed at height 23 gives 6. The minimum of 1 covers a
// client too low for a single row.
int VisibleDataRows(const TZrReportGrid& g, int AHeight) {
    return std::max(1, (AHeight - g.FixedHeight()) / g.DefaultRowHeight);
}

// The furthest useful LeftCol: walks back from the last column while the widths still fit beside
// the fixed ones. With 250 pixels of room and columns 1 to 3 each 100 wide, 3 and 2 fit and the
// result is 2. A last column wider than the room is still returned.
int MaxLeftCol(const TZrReportGrid& g, int AClientWidth) {
    const int room = AClientWidth - FixedWidth(g);
    int first = g.ColCount() - 1, used = 0;
    for (int c = g.ColCount() - 1; c >= g.FixedCols(); --c) {
        used += g.ColWidth(c);
        if (used > room)
            break;
        first = c;
    }
    // Keeps the result at or above the first scrolling column; if every column is fixed it is the
    // last column, and in a grid without columns 0.
    return std::max(first, std::min(g.FixedCols(), std::max(g.ColCount() - 1, 0)));
}

// The TopRow that puts the last row at the bottom: 100 rows with 6 visible give 94. When all rows
// fit, it is the first row after the fixed ones.
int MaxTopRow(const TZrReportGrid& g, int AClientHeight) {
    const int fixed = std::max(g.FixedRows(), 0);
    return std::max(fixed, g.RowCount() - VisibleDataRows(g, AClientHeight));
}

// Draws one line of text, placed by the whole of r but clipped to its inside and to the right of
// AMinLeft; -1 sets no extra limit. Text too wide loses its end when left-aligned, its start when
// right-aligned and both when centred.
void DrawCellText(gfx::Canvas& c, TAlignment AAlignment, std::string_view AText, int AMinLeft, const Rect& r) {
    const gfx::Size size = c.textExtent(AText);
    int x = r.left + 2;
    if (AAlignment == TAlignment::Right)
        x = r.right - size.cx - 2;
    else if (AAlignment == TAlignment::Center)
        x = r.left + (r.right - r.left - size.cx) / 2;
    const int y = r.top + (r.bottom - r.top - size.cy) / 2;
    const Rect clip{std::max(r.left + 1, AMinLeft + 1), r.top + 1, r.right - 1, r.bottom - 1};
    if (clip.isEmpty())
        return;
    gfx::ScopedClip scoped(c, clip);
    if (AText.empty())
        return;
    c.textOut(x, y, AText);
}

void PaintReportGrid(gfx::Canvas& c, const TZrReportGrid& g, gfx::Color AGridColor) {
    const Rect bounds = c.bounds();
    c.fillSolid(bounds, AGridColor);
    const int b = g.FirstDataRow();
    const int captionRow = b - 1;
    const int fixedWidth = FixedWidth(g);
    // The loop includes this row, one more than the whole rows that fit, so a partly visible row
    // at the bottom is painted too.
    const int last = g.TopRow + VisibleDataRows(g, bounds.height());
    c.setBkMode(gfx::BkMode::Transparent);
    for (int row = 0; row < g.RowCount() && row <= last; ++row) {
        const TSpan ys = RowSpan(g, row);
        if (!ys.Shown())
            continue;
        for (int col = 0; col < g.ColCount(); ++col) {
            const TSpan xs = ColumnSpan(g, col);
            if (!xs.Shown() || xs.From >= bounds.right)
                continue;
            const Rect r{xs.From, ys.From, xs.To, ys.To};
            TZrGridColumn* column = g.GetVisibleColumnByIndex(col);
            if (!column)
                continue;
            const bool fixed = col < g.FixedCols() || row < g.FixedRows();
            if (row < b) {
                c.fillSolid(r, kBtnFace);
                FixedEdges(c, g, col, row, r);
                if (row == captionRow) {
                    gfx::ScopedFont font(c, column->CaptionFont);
                    c.setTextColor(0x000000);
                    if (g.CaptionsWrapped())
                        DrawWrappedCaption(c, column->Caption, r);
                    else
                        DrawCellText(c, column->CaptionAlignment, column->Caption, -1, r);
                    // The two markers exclude each other: while filtering, a string column shows
                    // the filter marker even if it is sorted. The sort marker needs at least two
                    // records.
                    if (g.Filter() && column->DataType() == screener::broker::qdtString)
                        FilterMarker(c, r);
                    else if (column->ColumnSortType != cstNone && g.Report() && g.Report()->RecCount() > 1)
                        SortMarker(c, r, column->ColumnSortType == cstAsc);
                }
                continue;
            }
            const bool selected = !fixed && g.IsCellSelected(col, row);
            if (fixed) {
                c.fillSolid(r, kBtnFace);
                FixedEdges(c, g, col, row, r);
            } else if (selected) {
                c.fillSolid(r, kHighlight);
            } else if (const gfx::Color bg = g.DataCellBackground(col, row); bg != gfx::kInvalidColor) {
                // Leaves out the right and bottom pixel, where the cell lines go. The selection
                // fill covers them, which is why the lines are drawn after either fill.
                c.fillSolid(Rect{r.left, r.top, r.right - 1, r.bottom - 1}, bg);
            }
            if (!fixed) {
                Line(c, kBtnShadow, r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
                Line(c, kBtnShadow, r.right - 1, r.bottom - 1, r.right - 1, r.top - 1);
            }
            // A blank row keeps its background and lines but gets no text, marker or OnCustomDraw
            // call.
            if (g.IsBlankRow(row))
                continue;
            gfx::Font font = column->Font;
            gfx::Color color = 0x000000;
            if (column->DataType() == screener::broker::qdtCustom || column->ColumnType() == wctURL) {
                font.underline = true;
                color = kLinkColor;
            }
            // Must follow the link colouring: a selected link turns white on the highlight but
            // stays underlined.
            if (selected)
                color = 0xFFFFFF;
            gfx::ScopedFont scoped(c, font);
            c.setTextColor(color);
            std::string text = g.GetValueDisplayText(column, row);
            // Runs after font and colour are set and before the text is drawn, and receives the
            // display text to edit in place.
            if (g.OnCustomDraw)
                g.OnCustomDraw(col, row, c, text);
            DrawCellText(c, column->Alignment, text, -1, r);
            // A memo cell with a text shows its marker (the text opens on a click).
            const auto type = column->DataType();
            if ((type == screener::broker::qdtMemo || type == screener::broker::qdtMemoURL) &&
                !g.GetMemoText(column, row).empty()) {
                const gfx::ImageList& list = TZrComponentDM::Instance().il1();
                list.draw(c, giMemo, r.left + (r.width() - list.width()) / 2, r.top + 2);
            }
        }
    }
    // Band captions over their whole band: a scrolling band's text never
    // further left than the end of the fixed bands.
    if (g.ShowBandCaption) {
        int col = 0;
        // Turns bands into grid column indexes by counting visible columns, so DisplayBands must
        // be in the same order as the grid's columns.
        for (const TZrGridBand* band : g.DisplayBands()) {
            const int first = col, count = band->VisibleColumnCount();
            col += count;
            int left = -1, total = 0, before = 0;
            for (int k = first; k < first + count; ++k) {
                total += g.ColWidth(k);
                const TSpan s = ColumnSpan(g, k);
                if (left < 0 && s.Shown())
                    left = s.From - before;
                before += g.ColWidth(k);
            }
            if (left < 0)
                continue;
            const Rect area{left, 0, left + total, g.DefaultRowHeight};
            // Without this limit a scrolling band would paint over the fixed captions: with
            // area.left 20 and 100 pixels of fixed columns, it is filled from 100 on.
            const Rect visible{band->Fixed ? area.left : std::max(area.left, fixedWidth), 0, area.right, area.bottom};
            if (visible.isEmpty())
                continue;
            c.fillSolid(visible, kBtnFace);
            // A fixed band lies flat (see FixedEdges); a scrolling one is raised.
            if (!band->Fixed)
                Line(c, 0xFFFFFF, visible.left + 1, 1, visible.right - 1, 1);
            else if (visible.left == 0)
                Line(c, kBtnShadow, 0, 0, 0, area.bottom);
            Line(c, kBtnShadow, visible.left, area.bottom - 1, visible.right - 1, area.bottom - 1);
            Line(c, kBtnShadow, area.right - 1, 0, area.right - 1, area.bottom);
            gfx::ScopedFont font(c, band->CaptionFont);
            c.setTextColor(0x000000);
            // Aligned within the whole band rather than its visible part, so the caption moves
            // along with scrolling. Passing fixedWidth - 1 makes the clip start no further left
            // than fixedWidth.
            DrawCellText(c, band->Alignment, band->Caption, band->Fixed ? -1 : fixedWidth - 1, area);
        }
    }
}

}  // namespace reportcentre
