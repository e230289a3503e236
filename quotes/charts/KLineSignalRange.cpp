/*
 * Stretches an indicator pane's value range so that signal letters above the highs and below the
 * lows still fit. A pure step takes the extremes of the bars in view, turns letter heights from
 * pixels into values and adds the largest overshoot on either side. The pane's method feeds it
 * from the data source for its visible signal lines and widens the shared range with the results,
 * so a later line starts from what an earlier one left.
 */
#include "quotes/charts/KLineSignalRange.h"

#include "platform/gfx/RecordingCanvas.h"
#include "quotes/charts/IndexPixelData.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "widgets/indicators/UIndexLines.h"
#include "widgets/indicators/UIndexMgr.h"

#include <algorithm>
#include <cmath>

namespace quotes::charts {

// The first pass settles the range and so the value of one letter step; the second measures how
// far letters at that scale overshoot. With a range of 0 to 20, a pane 200 pixels high and
// 10-pixel letters, a step is 10 * 20 / 200 = 1, so two steps above a high of 20 raise the top to
// 22.
std::optional<TSignalRange> SignalLineRange(const TSignalRangeIn& in) {
    // Summed in 64 bits, so a large start plus count cannot wrap before the length checks.
    const long long end = static_cast<long long>(in.FirstVisible) + in.VisibleCount;
    if (in.VisibleCount <= 0 || in.FirstVisible < 0 || in.Items.empty() || in.PaneHeight <= 0)
        return std::nullopt;
    for (const std::span<const double>& s : in.Items)
        if (static_cast<long long>(s.size()) < end)
            return std::nullopt;
    if (static_cast<long long>(in.Signal.size()) < end)
        return std::nullopt;
    // False as soon as one item is NaN or infinite at the bar; hi and lo are then incomplete, so
    // both passes skip it.
    auto extremes = [&](int b, double& hi, double& lo) {
        hi = -HUGE_VAL;
        lo = HUGE_VAL;
        for (const std::span<const double>& s : in.Items) {
            const double v = s[static_cast<std::size_t>(b)];
            if (!std::isfinite(v))
                return false;
            hi = std::max(hi, v);
            lo = std::min(lo, v);
        }
        return true;
    };
    TSignalRange r{-HUGE_VAL, HUGE_VAL};
    bool any = false;
    for (int b = in.FirstVisible; b < end; ++b) {
        double hi, lo;
        if (!extremes(b, hi, lo))
            continue;
        any = true;
        r.Highest = std::max(r.Highest, hi);
        r.Lowest = std::min(r.Lowest, lo);
    }
    if (!any)
        return std::nullopt;
    r.Highest = std::max(r.Highest, in.PaneHigh);
    r.Lowest = std::min(r.Lowest, in.PaneLow);
    // One letter step in values at the pane's present scale.
    const double y = in.LetterHeight * (r.Highest - r.Lowest) / in.PaneHeight;
    double above = 0, below = 0;
    for (int b = in.FirstVisible; b < end; ++b) {
        double hi, lo;
        if (!extremes(b, hi, lo))
            continue;
        const double v = in.Signal[static_cast<std::size_t>(b)];
        const double up = in.Steps ? in.Steps(true, v) : 0;
        const double down = in.Steps ? in.Steps(false, v) : 0;
        // Measured against the range that gave y, which therefore moves only after the loop.
        // Starting from 0, letters that fit never shrink it.
        above = std::max(above, hi + up * y - r.Highest);
        below = std::max(below, r.Lowest - (lo - down * y));
    }
    r.Highest += above;
    r.Lowest -= below;
    return r;
}

// ---- the indicator pane's side ---------------------------------------------------

void TGPKLineIndex::WidenForSignalLines(const TVisibleBars& view, TValueRange& range) {
    widgets::TIndexItem* it = Item();
    if (!it || !m_src || view.CycleCount <= 0)
        return;
    for (int i = 0; i < it->m_lineMgr.LineCount(); ++i) {
        auto* bs = dynamic_cast<widgets::TIndexBSLine*>(it->Line(i));
        if (!bs || !bs->Visible || bs->IndexList().empty())
            continue;
        TSignalRangeIn in;
        // From the first bar every listed item holds, not before the view.
        int first = view.StartCycle;
        for (int item : bs->IndexList()) {
            in.Items.push_back(m_src->Series(item));
            first = std::max(first, m_src->DataStartCycle(item));
        }
        in.FirstVisible = first;
        // A start past the end of the view makes this zero or negative, which SignalLineRange
        // refuses.
        in.VisibleCount = view.StartCycle + view.CycleCount - first;
        in.Signal = m_src->Series(static_cast<std::int32_t>(bs->LineType));
        in.PaneHigh = range.High;
        in.PaneLow = range.Low;
        // The letters' height with the font of the present bar width; the
        // recording canvas measures as the pane's text does.
        gfx::RecordingCanvas measure(1, 1);
        in.LetterHeight = bs->YOff(measure);
        in.PaneHeight = m_rcGlyph.height();
        in.Steps = [](bool high, double v) { return widgets::TIndexBSLine::GetBSTextHight(high, v); };
        // Without a result the line keeps its former extremes and the pane's range stays as it
        // was.
        if (const std::optional<TSignalRange> r = SignalLineRange(in)) {
            bs->Highest = r->Highest;
            bs->Lowest = r->Lowest;
            range.Widen(r->Highest);
            range.Widen(r->Lowest);
        }
    }
}

}  // namespace quotes::charts
