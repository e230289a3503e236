/*
 * Turns a price distribution into horizontal lines and filler rectangles growing leftwards from a
 * right edge, and draws them together with the highlighted band of bars. The geometry is computed
 * by free functions that need no pane; DrawChipAndBand gives them the pane's bars, axis and
 * settings and paints what they return.
 */
#include "quotes/charts/KLineChip.h"

#include "quotes/charts/UGPKLine.h"
#include "widgets/chart/PixelMath.h"

#include <algorithm>

namespace quotes::charts {

// Prices are whole hundredths, and Data[0] belongs to level Base. The largest value spans half the
// width: with L 100, R 500 and a value half of MaxValue, the line is 100 long and starts at x 400.
// The early exit also keeps MaxValue and Len from being zero divisors.
TKLineChipShape ComputeKLineChip(const TKLineChipData& c, int L, int R, const std::function<int(double)>& AYOf) {
    TKLineChipShape out;
    if (c.MaxValue == 0 || c.Len == 0 || c.Data.empty() || c.MaxPrice < c.MinPrice || !AYOf)
        return out;
    const int yTop = AYOf(c.MaxPrice / 100.0);
    const int yBottom = AYOf(c.MinPrice / 100.0);
    const long long h = static_cast<long long>(yBottom) - yTop;
    // Only the levels the data holds: a distribution whose prices reach past
    // its data is never read beyond it.
    const long long first = std::max<long long>(c.MinPrice, c.Base);
    // With Base 1000 and 50 values the last level is 1049, whatever MaxPrice says; if `last` falls
    // below `first`, the shape stays empty.
    const long long last =
        std::min<long long>(c.MaxPrice, static_cast<long long>(c.Base) + static_cast<long long>(c.Data.size()) - 1);
    int prevX = 0, prevY = 0;
    for (long long i = first; i <= last; ++i) {
        const double v = c.Data[static_cast<std::size_t>(i - c.Base)];
        const int x = R - widgets::pixel::RoundHalfEven((R - L) * v / c.MaxValue / 2);
        const int y = static_cast<int>(yBottom - (i - c.Base) * h / c.Len);
        out.Lines.push_back({{x, y}, {R, y}});
        // Levels more than one row apart would leave stripes, so the gap is filled at the lower
        // level's width: rows 300 and 298 give a rectangle from 298 to 300.
        if (i > first && prevY - y > 1)
            out.Rects.push_back({prevX, y, R, prevY});
        prevX = x;
        prevY = y;
    }
    return out;
}

void DrawKLineChip(gfx::Canvas& dc, const TKLineChipShape& AShape, gfx::Color AColour) {
    gfx::ScopedPen pen(dc, gfx::Pen::solid(AColour));
    for (const auto& [from, to] : AShape.Lines) {
        dc.moveTo(from);
        dc.lineTo(to);
    }
    for (const gfx::Rect& r : AShape.Rects)
        dc.fillRect(r, gfx::Brush::solid(AColour));
}

// Clips the band to the plot, inset by 29 rows above and 12 below. For a plot from 0 to 500, edges
// -20 and 120 give 0 to 120, while a left edge of 500 gives none.
std::optional<gfx::Rect> KLineAreaBandRect(const gfx::Rect& APlot, int ALeft, int ARight) {
    gfx::Rect band{APlot.left, APlot.top + 28 + 1, APlot.right, APlot.bottom - 12};
    if (ALeft >= APlot.right)
        return std::nullopt;
    if (ALeft > APlot.left)
        band.left = ALeft;
    if (ARight <= band.left)
        return std::nullopt;
    if (ARight < band.right)
        band.right = ARight;
    return band;
}

// ---- the price pane's layers ------------------------------------------------------

void TGPKLine::DrawChipAndBand(gfx::Canvas& dc) {
    if (m_ui.ShowChip && m_src && !m_data.empty()) {
        const int firstBar = m_vcKLine.StartCycle();
        int lastBar = firstBar + static_cast<int>(m_data.size()) - 1;
        int R = m_data.back().XPos;
        // The keyboard cross-hair ends the distribution at its bar.
        if (m_ui.KeyTrack && m_ui.LastTrackCycle >= 0) {
            // A tracked position past the data is held at the last bar: with 100 bars, 120 becomes
            // 99.
            const int viewed = std::min(m_ui.LastTrackCycle, static_cast<int>(m_data.size()) - 1);
            lastBar = firstBar + viewed;
            R = m_data[static_cast<std::size_t>(viewed)].XPos;
        }
        const TKLineChipData chip = m_src->ChipData(firstBar, lastBar);
        const TKLineChipShape shape =
            ComputeKLineChip(chip, m_data.front().XPos, R, [&](double price) { return m_axis.RowOf(price); });
        DrawKLineChip(dc, shape, Scheme("HQC_CHIPS"));
    }
    if (m_ui.BandShown && m_ui.Band.Start >= 0 && m_ui.Band.End > m_ui.Band.Start) {
        // For a bar width of 7, k is 3: the band runs from 3 left of the first column to 2 left of
        // the second.
        const int k = m_vcKLine.KLineWidth() / 2;
        const int left = m_vcKLine.ColumnOf(m_ui.Band.Start + 1) - k;
        const int right = m_vcKLine.ColumnOf(m_ui.Band.End + 1) - k + 1;
        if (const std::optional<gfx::Rect> band = KLineAreaBandRect(m_rcGlyph, left, right)) {
            gfx::ScopedPen pen(dc, gfx::Pen::solid(Scheme("HQC_HIGHTBORDER")));
            gfx::ScopedBrush brush(dc, gfx::Brush::solid(Scheme("HQC_AREASTATBG")));
            dc.rectangle(*band);
        }
    }
}

}  // namespace quotes::charts
