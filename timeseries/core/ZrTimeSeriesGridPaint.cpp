/*
 * Draws the report grid through the canvas and then lays a round "?" glyph over the name cells of
 * the rows that RowHasHelp picks. The glyphs come second because the cells would otherwise be
 * painted over them. TimeSeriesGridModify works on one cell at a time and finds the row's series
 * item by subtracting FirstDataRow from the grid row. Nothing is kept between calls: the grid and
 * its query context hold all the state.
 */
#include "timeseries/core/ZrTimeSeriesGridPaint.h"

#include "reportcentre/grid/ReportGridPaint.h"

namespace timeseries {

gfx::Rect HelpGlyphRect(const gfx::Rect& ACell) {
    // Centred in height, with one unit left free at the right: a cell with top 0, height 20 and
    // right 100 gives left 85, top 3, right 99, bottom 17.
    const int top = ACell.top + (ACell.height() - kHelpGlyphSize) / 2;
    const int left = ACell.right - kHelpGlyphSize - 1;
    return gfx::Rect{left, top, left + kHelpGlyphSize, top + kHelpGlyphSize};
}

void TimeSeriesGridModify(const TZrTimeSeriesGrid& AGrid, gfx::Canvas& ACanvas, int ACol, int ARow,
                          const gfx::Rect& ARect, std::string& AText, bool ASelected) {
    const TQueryContext& q = AGrid.QueryContext();
    const auto& list = q.IndicationList();
    const int item = ARow - AGrid.FirstDataRow();
    // Rows above the data give a negative item and rows past the list have no series item; both
    // keep the look the grid gave them.
    if (item < 0 || item >= static_cast<int>(list.size()))
        return;
    const TZrSeriesItem& it = *list[static_cast<std::size_t>(item)];
    const bool orig = it.SeriesType == TZrSeriesType::stOrig;
    const reportcentre::TZrGridColumn* name = AGrid.IndicatorNameColumn();
    if (name && ACol == AGrid.GetVisibleColumnIndex(name)) {
        AText = orig ? AGrid.RowCaption(it) : "\u3000" + AGrid.RowCaption(it);
        gfx::Font font = name->Font;
        font.weight = orig && q.AnalysisMethodCount() > 0 ? 700 : 400;
        ACanvas.setFont(font);
        ACanvas.setTextColor(orig ? 0x000000 : 0x804000);
        // The name cell is done before the selection test, so it shows its caption even when
        // selected.
        return;
    }
    if (ASelected || ACol < AGrid.FixedCols() || ARow < AGrid.FixedRows())
        return;
    const gfx::Rect inner{ARect.left + 1, ARect.top + 1, ARect.right - 1, ARect.bottom - 1};
    if (!orig)
        ACanvas.fillSolid(inner, kAnalysisRowColor);
    else if (q.IsUseBoldFont())
        ACanvas.fillSolid(inner, kIndicatorRowColor);
}

void PaintTimeSeriesGrid(gfx::Canvas& c, const TZrTimeSeriesGrid& g) {
    reportcentre::PaintReportGrid(c, g, reportcentre::kURCGridColor);
    const reportcentre::TZrGridColumn* name = g.IndicatorNameColumn();
    const int col = name ? g.GetVisibleColumnIndex(name) : -1;
    if (col < 0)
        return;
    const reportcentre::TSpan xs = reportcentre::ColumnSpan(g, col);
    if (!xs.Shown())
        return;
    // The help glyph of an indicator with a note, at the name cell's right.
    for (int row = g.FirstDataRow(); row < g.RowCount(); ++row) {
        const reportcentre::TSpan ys = reportcentre::RowSpan(g, row);
        if (!ys.Shown() || !g.RowHasHelp(row))
            continue;
        const gfx::Rect r = HelpGlyphRect(gfx::Rect{xs.From, ys.From, xs.To, ys.To});
        gfx::ScopedPen pen(c, gfx::Pen::solid(0xC08000));
        gfx::ScopedBrush brush(c, gfx::Brush::solid(0xFFF0D0));
        c.ellipse(r);
        c.setTextColor(0xC08000);
        gfx::Font small = name->Font;
        small.weight = 700;
        gfx::ScopedFont f(c, small);
        const gfx::Size s = c.textExtent("?");
        c.textOut(r.left + (kHelpGlyphSize - s.cx) / 2, r.top + (kHelpGlyphSize - s.cy) / 2, "?");
    }
}

}  // namespace timeseries
