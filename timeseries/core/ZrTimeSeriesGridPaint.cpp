#include "timeseries/core/ZrTimeSeriesGridPaint.h"

#include "reportcentre/grid/ReportGridPaint.h"

namespace timeseries {

gfx::Rect HelpGlyphRect(const gfx::Rect& ACell) {
    const int top = ACell.top + (ACell.height() - kHelpGlyphSize) / 2;
    const int left = ACell.right - kHelpGlyphSize - 1;
    return gfx::Rect{left, top, left + kHelpGlyphSize, top + kHelpGlyphSize};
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
    const TQueryContext& q = g.QueryContext();
    const auto& list = q.IndicationList();
    const bool bold = q.AnalysisMethodCount() > 0;
    for (int row = g.FirstDataRow(); row < g.RowCount(); ++row) {
        const int item = row - g.FirstDataRow();
        const reportcentre::TSpan ys = reportcentre::RowSpan(g, row);
        if (!ys.Shown() || item >= static_cast<int>(list.size()))
            continue;
        const TZrSeriesItem& it = *list[static_cast<std::size_t>(item)];
        const gfx::Rect cell{xs.From, ys.From, xs.To, ys.To};
        // The fixed name cell, drawn again with the row's caption.
        c.fillSolid(gfx::Rect{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1}, reportcentre::kBtnFace);
        gfx::Font font = name->Font;
        const bool orig = it.SeriesType == TZrSeriesType::stOrig;
        font.weight = orig && bold ? 700 : 400;
        gfx::ScopedFont scoped(c, font);
        c.setBkMode(gfx::BkMode::Transparent);
        c.setTextColor(orig ? 0x000000 : 0x804000);
        gfx::Rect text = cell;
        text.left += orig ? 0 : 17;
        reportcentre::DrawCellText(c, reportcentre::TAlignment::Left, g.RowCaption(it), -1, text);
        if (g.RowHasHelp(row)) {
            const gfx::Rect r = HelpGlyphRect(cell);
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
}

}  // namespace timeseries
