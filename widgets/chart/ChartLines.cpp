/*
 * Draws a chart's lines on a canvas, answers hit tests for them, and keeps a pane's lines under
 * their IDs and in drawing order. A hit test runs the drawing backwards: it turns the mouse's x
 * into an index through XWindowCoordRatio, then compares the mouse's y with what that entry shows.
 * Candles and American bars are folded to one record per pixel column before they are painted,
 * while the close line, hit tests and selection marks read the unfolded bars. The mapper VC has to
 * be set first, because the hit tests report a miss without it.
 */
#include "widgets/chart/ChartLines.h"

#include "widgets/chart/ColumnReducer.h"
#include "widgets/chart/PixelMath.h"

#include "widgets/frame/GraphicsObject.h"
#include "widgets/uColorMgrEx.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace widgets {

namespace {

using pixel::Trunc;

using pixel::RoundHalfEven;

// y on the segment from a to b at x (a.x != b.x).
int Interpolate(gfx::Point a, gfx::Point b, int x) {
    // The cast keeps the division out of integers. With a = (10, 100), b = (20, 110) and x = 15, t
    // is 0.5 and the result 105.
    const double t = double(x - a.x) / (b.x - a.x);
    return Trunc(a.y * (1 - t) + b.y * t);
}

// The line's end pixel is left out, so b itself is not set; the runs in DrawCandlesFast are built
// to match this.
void Segment(gfx::Canvas& dc, gfx::Point a, gfx::Point b) {
    dc.moveTo(a);
    dc.lineTo(b);
}

}  // namespace

// ---- TLine ------------------------------------------------------------------------

TLine::TLine(TGraphicsObject* AOwner) : m_colorMgr(AOwner ? AOwner->ColorMgr() : nullptr) {}

// Falls back to 0 when there is no colour manager or it has no slot for the key. The slot is read
// on each call, so a changed scheme shows at the next paint.
gfx::Color TLine::SchemeColor(const char* key) const {
    const gfx::Color* slot = m_colorMgr ? m_colorMgr->colorSlot(key) : nullptr;
    return slot ? *slot : 0;
}

// A key without a pen of its own still gives a solid pen in the key's colour. The pen is returned
// by value, so callers may change it, as CandlePen does with the width.
gfx::Pen TLine::SchemePen(const char* key) const {
    PenHandle h = m_colorMgr ? m_colorMgr->pen(key) : nullptr;
    return h ? *h : gfx::Pen::solid(SchemeColor(key));
}

gfx::Brush TLine::SchemeBrush(const char* key) const {
    BrushHandle h = m_colorMgr ? m_colorMgr->brush(key) : nullptr;
    return h ? *h : gfx::Brush::solid(SchemeColor(key));
}

// The ratio is entries per pixel, so 80 times it is the number of entries in 80 pixels: 0.25 gives
// a mark at every 20th entry. At 0.01 the product 0.8 would give 0; the floor of 1 matters because
// DrawSelMarks divides by this step.
int TLine::MarkStep() const {
    const int n = VC ? Trunc(VC->XWindowCoordRatio() * 80) : 0;
    return n <= 0 ? 1 : n;
}

// The square reaches 3 pixels out from p on both sides, which keeps the marked point at its
// centre. DrawSelMarks has set the pen and the inverting mode by then.
void TLine::MarkAt(gfx::Canvas& dc, gfx::Point p) const { DrawSquareMark(dc, {p.x - 3, p.y - 3, p.x + 3, p.y + 3}); }

// ---- the intraday lines ------------------------------------------------------------

void TMinuteLine::Draw(gfx::Canvas& dc) {
    if (!VC)
        return;
    std::vector<gfx::Point> pts;
    for (int i = 0; i < Length(); ++i) {
        const double v = m_data[static_cast<std::size_t>(i)];
        // A skipped zero leaves no gap: the polyline joins the points on either side of it. From
        // here on positions in pts are no longer minute numbers.
        if (IsFilterZeroPoint && v == 0)
            continue;
        pts.push_back(VC->Logic2Window({double(i), v}));
    }
    if (pts.empty())
        return;
    if (Pen)
        dc.setPen(*Pen);
    dc.polyline(pts);
    // The marks count over the points kept, so they sit on the drawn line even when zeros were
    // filtered out.
    DrawSelMarks(dc, static_cast<int>(pts.size()), [&](int j) { return pts[static_cast<std::size_t>(j)]; });
}

bool TMinuteLine::InSelectRange(gfx::Point pt) const {
    const int n = Length();
    if (!VC || n == 0)
        return false;
    const int x0 = VC->Logic2Window({0, 0}).x;
    // Truncation picks the entry at or to the left of the mouse, the start of the segment under
    // it. With x0 = 10 and a ratio of 0.5, a mouse at 15 gives 2.5 and so entry 2.
    const int a = Trunc((pt.x - x0) * VC->XWindowCoordRatio());
    if (a < 0 || a >= n)
        return false;
    const gfx::Point p = VC->Logic2Window({double(a), m_data[static_cast<std::size_t>(a)]});
    int y = p.y;
    // The last entry has no segment to its right, and a mouse on the entry's own column takes that
    // entry's row as it is. With more minutes than pixels two neighbours can share a column; the
    // check on q.x then keeps Interpolate from dividing by zero.
    if (a != n - 1 && p.x < pt.x) {
        const gfx::Point q = VC->Logic2Window({double(a + 1), m_data[static_cast<std::size_t>(a + 1)]});
        if (q.x != p.x)
            y = Interpolate(p, q, pt.x);
    }
    // Up to 3 pixels above or below the line count as a hit.
    return std::abs(y - pt.y) < 4;
}

void TVolumeLine::Draw(gfx::Canvas& dc) {
    if (!VC)
        return;
    if (Pen)
        dc.setPen(*Pen);
    // The bars share this row as their base, and InSelectRange has to use the same one.
    const int bottom = VC->WindowYMax();
    for (int i = 0; i < Length(); ++i) {
        const gfx::Point p = VC->Logic2Window({double(i), m_data[static_cast<std::size_t>(i)]});
        Segment(dc, {p.x, bottom}, p);
    }
    DrawSelMarks(dc, Length(), [&](int j) {
        return VC->Logic2Window({double(j), m_data[static_cast<std::size_t>(j)]});
    });
}

bool TVolumeLine::InSelectRange(gfx::Point pt) const {
    const int n = Length();
    if (!VC || n == 0)
        return false;
    const int x0 = VC->Logic2Window({0, 0}).x;
    // Bars stand alone with no segment between them, so the nearest entry is taken here instead of
    // the one to the left. The exact column is checked further down: with x0 = 10, a ratio of 0.5
    // and bars on even columns, a mouse at 15 gives 2.5, rounds to entry 2 in column 14 and
    // misses.
    const int a = RoundHalfEven((pt.x - x0) * VC->XWindowCoordRatio());
    if (a < 0 || a >= n)
        return false;
    const gfx::Point p = VC->Logic2Window({double(a), m_data[static_cast<std::size_t>(a)]});
    const int bottom = VC->WindowYMax();
    // The value may lie on either side of the base row, hence the ordering of the two ends.
    return pt.x == p.x && std::min(p.y, bottom) <= pt.y && pt.y <= std::max(p.y, bottom);
}

// ---- the candlestick line -----------------------------------------------------------

void FoldColumns(std::span<const TKLineData> bars, KDataArray& out) {
    // The output is emptied before the first bar is read, so bars must not view the storage of
    // out.
    out.clear();
    out.reserve(bars.size());
    // i stands on the first bar of a run and j stops one past its last, so a single pass does it.
    // Only neighbours are merged: a column that comes back later starts a new record.
    for (std::size_t i = 0; i < bars.size();) {
        const TKLineData& first = bars[i];
        // High and low are compared instead of trusted in order, since in an upside-down pane the
        // high has the larger row.
        int top = std::min(first.nHigh, first.nLow), bottom = std::max(first.nHigh, first.nLow);
        std::size_t j = i + 1;
        for (; j < bars.size() && bars[j].XPos == first.XPos; ++j) {
            top = std::min({top, bars[j].nHigh, bars[j].nLow});
            bottom = std::max({bottom, bars[j].nHigh, bars[j].nLow});
        }
        TKLineData c = first;
        // Only a run of two or more bars is rebuilt; a lone bar stays the plain copy.
        if (j > i + 1) {
            const TKLineData& last = bars[j - 1];
            // Rows grow downwards unless the pane is turned upside down.
            const bool upright = first.nHigh <= first.nLow;
            c.nHigh = upright ? top : bottom;
            c.nLow = upright ? bottom : top;
            // The red flag must be settled before the edges, because OpenRow and CloseRow use it
            // to tell which edge is which. Take an upright run whose first bar opens at row 28 and
            // whose last closes at row 20: 20 <= 28 makes it red, nTop becomes 28 and nBottom 20,
            // and the two helpers read back the same open and close.
            const int open = OpenRow(first), close = CloseRow(last);
            c.bRed = upright ? close <= open : close >= open;
            c.nTop = c.bRed ? open : close;
            c.nBottom = c.bRed ? close : open;
            c.bRise = last.bRise;
            c.nRectStyle = last.nRectStyle;
        }
        out.push_back(c);
        i = j;
    }
}

// A negative begin starts at the first bar of the array.
int TKLine::First() const { return std::max(m_nBegin, 0); }

// One past the last bar to draw. Begin -2 with length 10 over 100 bars gives 0 to 8, as the two
// bars before the array are not made up for at the end. Begin 120 over the same array gives 120
// for both ends, so End() - First() is never negative, which Columns() needs for its span size.
int TKLine::End() const {
    if (!m_pdata || m_nLen <= 0)
        return First();
    return std::max(First(), std::min(m_nBegin + m_nLen, static_cast<int>(m_pdata->size())));
}

// Only the width is replaced; colour and style stay those of the scheme.
gfx::Pen TKLine::CandlePen(const char* key) const {
    gfx::Pen p = SchemePen(key);
    if (CandlePenWidth > 0)
        p.width = CandlePenWidth;
    return p;
}

// Paints no selection marks; DrawFast does.
void TKLine::Draw(gfx::Canvas& dc) {
    if (!m_pdata)
        return;
    switch (m_lineType) {
        case KLineTypes::ktCandle:
            DrawCandles(dc);
            break;
        case KLineTypes::ktAmerican:
            DrawAmerican(dc);
            break;
        case KLineTypes::ktSingle:
            DrawCloseLine(dc);
            break;
    }
}

// Callers check m_pdata first, as it is read here unchecked. The span views m_columns and holds
// only until the next call, which folds into the same array.
std::span<const TKLineData> TKLine::Columns() {
    const int first = First();
    FoldColumns({m_pdata->data() + first, static_cast<std::size_t>(End() - first)}, m_columns);
    return m_columns;
}

// Figures are gathered by colour so that pen and brush change once instead of for each bar. Drop
// candles are painted after the rise ones and cover them where they overlap.
void TKLine::DrawCandles(gfx::Canvas& dc) {
    TPointBuffer riseWicks, dropWicks;
    TPolygons riseBodies, dropBodies;
    const int half = m_nKLineWidth / 2;
    for (const TKLineData& d : Columns()) {
        TPointBuffer& wicks = d.bRed ? riseWicks : dropWicks;
        wicks.StartPoly();
        wicks.AddPoint({d.XPos, d.nHigh});
        wicks.AddPoint({d.XPos, d.nLow});
        wicks.EndPoly();
        // A bar less than 2 pixels wide has no room for a body and shows its wick alone.
        if (m_nKLineWidth >= 2) {
            // Keeps the body centred on the wick: width 5 at column 100 has half 2 and spans
            // columns 98 to 102.
            const int left = d.XPos - half;
            (d.bRed ? riseBodies : dropBodies).AddRect({left, d.nBottom, left + m_nKLineWidth - 1, d.nTop});
        }
    }
    gfx::ScopedPen pen(dc, CandlePen("HQC_KLINERISE"));
    // With the background colour as filling the rise bodies look hollow. That works because the
    // rise wicks are drawn before the bodies, which then cover the part of the wick inside them.
    gfx::ScopedBrush brush(dc, IsDrawRiseRange ? SchemeBrush("HQC_KLINERISE") : SchemeBrush("HQC_BACKGD"));
    riseWicks.Draw(dc);
    if (riseBodies.PolyCount() > 0)
        riseBodies.Draw(dc);
    dc.setPen(CandlePen("HQC_KLINEDROP"));
    dc.setBrush(SchemeBrush("HQC_KLINEDROP"));
    if (dropBodies.PolyCount() > 0)
        dropBodies.Draw(dc);
    dropWicks.Draw(dc);
}

void TKLine::DrawAmerican(gfx::Canvas& dc) {
    TPointBuffer buf;
    const int half = m_nKLineWidth / 2;
    for (const TKLineData& d : Columns()) {
        buf.StartPoly();
        buf.AddPoint({d.XPos, d.nHigh});
        buf.AddPoint({d.XPos, d.nLow});
        buf.EndPoly();
        // The tick on the right marks the close, and needs a bar at least 4 pixels wide (half of
        // 2); the open gets no tick.
        if (half >= 2) {
            buf.StartPoly();
            buf.AddPoint({d.XPos, CloseRow(d)});
            buf.AddPoint({d.XPos + half, CloseRow(d)});
            buf.EndPoly();
        }
    }
    gfx::ScopedPen pen(dc, SchemePen("HQC_KLINEAMERICA"));
    buf.Draw(dc);
}

void TKLine::DrawCloseLine(gfx::Canvas& dc) {
    // Every close of a column stays on the line: its first, lowest, highest
    // and last cover the pixels of them all.
    std::vector<gfx::Point> pts;
    // The raw bars feed the reducer, not Columns(), because a folded record keeps just the last
    // close of its column.
    TColumnReducer reduce([&pts](gfx::Point p) { pts.push_back(p); });
    for (int i = First(); i < End(); ++i) {
        const TKLineData& d = (*m_pdata)[static_cast<std::size_t>(i)];
        reduce.Add({d.XPos, CloseRow(d)});
    }
    // The reducer hands on a column when the next one begins, so without this call the last column
    // would be missing from the line.
    reduce.Flush();
    if (pts.empty())
        return;
    gfx::ScopedPen pen(dc, SchemePen("HQC_MINUTEPRICE"));
    dc.polyline(pts);
}

void TKLine::DrawFast(gfx::Canvas& dc) {
    if (!m_pdata)
        return;
    switch (m_lineType) {
        case KLineTypes::ktCandle:
            DrawCandlesFast(dc);
            break;
        case KLineTypes::ktAmerican:
            DrawAmericanFast(dc);
            break;
        case KLineTypes::ktSingle:
            DrawCloseLine(dc);
            break;
    }
    // Marks are placed by bar index on the unfolded bars, so their spacing follows MarkStep() even
    // when several bars share a column.
    const int first = First();
    DrawSelMarks(dc, End() - first, [&](int j) {
        const TKLineData& d = (*m_pdata)[static_cast<std::size_t>(first + j)];
        return gfx::Point{d.XPos, CloseRow(d)};
    });
}

void TKLine::DrawCandlesFast(gfx::Canvas& dc) {
    // Both pens are looked up once, ahead of the loop, and also decide whether the short way below
    // can be taken.
    const gfx::Pen rise = CandlePen("HQC_KLINERISE"), drop = CandlePen("HQC_KLINEDROP");
    auto thin = [](const gfx::Pen& p) { return p.style == gfx::PenStyle::Solid && p.width <= 1; };
    // The short way writes plain pixels of one colour. It matches the pen's picture only for bars
    // without bodies, thin solid pens, copy mode and no antialiasing; a case that fails one of
    // these goes through the general loop.
    if (m_nKLineWidth < 2 && thin(rise) && thin(drop) && dc.rop2() == gfx::Rop2::Copy && !dc.antialias()) {
        // Wicks alone, one column each: the rows a one-pixel pen sets from
        // high to low (low left out), a set of runs a pen, both in one call
        // (the canvas writes them a band of columns at a time). Columns
        // going rightwards never overlap, so the order of the sets does not
        // matter.
        std::vector<gfx::Canvas::ColumnRun> runs[2];
        const std::span<const TKLineData> columns = Columns();
        for (auto& r : runs)
            r.reserve(columns.size());
        // Nothing is painted while the runs are collected. A column that is not to the right of
        // the one before stops the loop, and the general path then draws the bars from the start
        // with nothing to undo.
        bool rightwards = true;
        for (std::size_t i = 0; i < columns.size() && rightwards; ++i) {
            const TKLineData& d = columns[i];
            rightwards = i == 0 || d.XPos > columns[i - 1].XPos;
            // Used as an index: runs[1] takes the rise pen's wicks and runs[0] the drop pen's. A
            // falling bar with nRectStyle 1 therefore goes to runs[1].
            const bool risePen = d.nRectStyle == 1 || (d.nRectStyle != 2 && d.bRed);
            // A run's end row is exclusive. High 10 and low 14 set rows 10 to 13. Upside down,
            // high 14 and low 10 set rows 14 to 11, which is the run from 11 to 15. Equal rows add
            // nothing, as a line of no length sets no pixel.
            if (d.nHigh < d.nLow)
                runs[risePen].push_back({d.XPos, d.nHigh, d.nLow});
            else if (d.nHigh > d.nLow)
                runs[risePen].push_back({d.XPos, d.nLow + 1, d.nHigh + 1});
        }
        if (rightwards) {
            const gfx::Canvas::ColumnRunSet sets[] = {{runs[1], rise.color}, {runs[0], drop.color}};
            dc.fillColumnRunSets(sets);
            return;
        }
    }
    // The loop changes pen, brush and position from bar to bar, so the caller's state is kept here
    // and put back after it.
    const gfx::CanvasState saved = dc.saveState();
    const int half = m_nKLineWidth / 2;
    const gfx::Brush riseBody = IsDrawRiseRange ? SchemeBrush("HQC_KLINERISE") : SchemeBrush("HQC_BACKGD"),
                     dropBody = SchemeBrush("HQC_KLINEDROP");
    for (const TKLineData& d : Columns()) {
        // The wick's pen: the bar's own unless the record names one.
        const bool risePen = d.nRectStyle == 1 || (d.nRectStyle != 2 && d.bRed);
        dc.setPen(risePen ? rise : drop);
        // The wick comes before the body, whose filling then covers the part of the wick inside
        // it.
        Segment(dc, {d.XPos, d.nHigh}, {d.XPos, d.nLow});
        if (m_nKLineWidth >= 2) {
            dc.setBrush(d.bRed ? riseBody : dropBody);
            const int left = d.XPos - half;
            const int top = std::min(d.nTop, d.nBottom), bottom = std::max(d.nTop, d.nBottom);
            // The right edge passed is exclusive, hence no -1 as in DrawCandles: width 5 at column
            // 100 passes 98 and 103. An open equal to the close would give a rectangle without
            // height, so it gets one row.
            dc.rectangle({left, top, left + m_nKLineWidth, bottom == top ? bottom + 1 : bottom});
        }
    }
    dc.restoreState(saved);
}

// Draws straight to the canvas what DrawAmerican collects in a buffer first, with the same
// condition for the close tick.
void TKLine::DrawAmericanFast(gfx::Canvas& dc) {
    gfx::ScopedPen pen(dc, SchemePen("HQC_KLINEAMERICA"));
    const int half = m_nKLineWidth / 2;
    for (const TKLineData& d : Columns()) {
        Segment(dc, {d.XPos, d.nHigh}, {d.XPos, d.nLow});
        if (half >= 2)
            Segment(dc, {d.XPos, CloseRow(d)}, {d.XPos + half, CloseRow(d)});
    }
}

bool TKLine::InSelectRange(gfx::Point pt) const {
    // This check also covers the two helpers, which read the array without testing the pointer.
    if (!m_pdata)
        return false;
    return m_lineType == KLineTypes::ktSingle ? HitTestCloseLine(pt) : HitTestBars(pt);
}

bool TKLine::HitTestBars(gfx::Point pt) const {
    if (!VC || m_nLen <= 0 || First() >= End())
        return false;
    const KDataArray& bars = *m_pdata;
    // A bar is centred on its column, so the nearest one is wanted. With the first bar at 100 and
    // 8 pixels a bar (ratio 0.125), a mouse at 118 gives 2.25 and bar 2, one at 121 gives 2.625
    // and bar 3.
    const int a = RoundHalfEven((pt.x - bars[static_cast<std::size_t>(First())].XPos) * VC->XWindowCoordRatio());
    if (a < 0 || a >= m_nLen || First() + a >= End())
        return false;
    const TKLineData& d = bars[static_cast<std::size_t>(First() + a)];
    // A bar without a body is hit anywhere between its high and low rows.
    if (m_nKLineWidth < 2)
        return std::min(d.nHigh, d.nLow) <= pt.y && pt.y <= std::max(d.nHigh, d.nLow);
    const int half = m_nKLineWidth / 2;
    const int top = std::min(d.nTop, d.nBottom), bottom = std::max(d.nTop, d.nBottom);
    // For wider bars the body alone counts, not the wick beyond it. A flat body gets one row of
    // height so that it can still be hit.
    const gfx::Rect body{d.XPos - half, top, d.XPos + half, bottom == top ? bottom + 1 : bottom};
    return body.contains(pt);
}

bool TKLine::HitTestCloseLine(gfx::Point pt) const {
    if (!VC || m_nLen <= 0 || First() >= End())
        return false;
    const KDataArray& bars = *m_pdata;
    const int first = First();
    // As for the intraday line, truncation finds the bar that starts the segment under the mouse.
    const int a = Trunc((pt.x - bars[static_cast<std::size_t>(first)].XPos) * VC->XWindowCoordRatio());
    if (a < 0 || a >= m_nLen || first + a >= End())
        return false;
    const TKLineData& d = bars[static_cast<std::size_t>(first + a)];
    int y = CloseRow(d);
    // The next bar must lie within the drawn range, as no segment leads beyond it. Two bars in one
    // column have no slope to follow, so the first one's close row stands.
    if (d.XPos < pt.x && first + a + 1 < End()) {
        const TKLineData& e = bars[static_cast<std::size_t>(first + a + 1)];
        if (e.XPos != d.XPos)
            y = Interpolate({d.XPos, CloseRow(d)}, {e.XPos, CloseRow(e)}, pt.x);
    }
    return std::abs(y - pt.y) < 4;
}

// ---- the owner-filled polyline ----------------------------------------------------

void TNormalKLine::Draw(gfx::Canvas& dc) {
    // The points are already pixels, so drawing needs no mapper; the marks and the hit test do.
    if (Pen)
        dc.setPen(*Pen);
    m_polylines.Draw(dc);
    DrawSelMarks(dc, m_polylines.Count(), [&](int j) { return m_polylines.At(j); });
}

bool TNormalKLine::InSelectRange(gfx::Point pt) const {
    const int n = m_polylines.Count();
    if (!VC || n == 0)
        return false;
    // The index comes from the distance to the first point, so it fits points that follow one
    // another one entry apart.
    const int a = Trunc((pt.x - m_polylines.At(0).x) * VC->XWindowCoordRatio());
    if (a < 0 || a >= n)
        return false;
    const gfx::Point p = m_polylines.At(a);
    int y = p.y;
    if (p.x < pt.x && a + 1 < n && m_polylines.At(a + 1).x != p.x)
        y = Interpolate(p, m_polylines.At(a + 1), pt.x);
    return std::abs(y - pt.y) < 4;
}

// ---- circles and high-low bars ------------------------------------------------------

void TCircleLine::Draw(gfx::Canvas& dc) {
    const int first = std::max(m_nBegin, 0);
    // The length counts from the corrected start: begin -2 and length 10 give entries 0 to 9,
    // where TKLine would stop after 7. An end below first draws nothing, and the negative count
    // makes DrawSelMarks return.
    const int end = std::min(first + std::max(m_nLen, 0), m_data.Count());
    for (int i = first; i < end; ++i) {
        const TCircleData& c = m_data[i];
        const gfx::CanvasState saved = dc.saveState();
        dc.setPen(gfx::Pen::solid(c.Color));
        dc.setBrush(gfx::Brush::null());
        // Radii are held to 0 to 5, so 9 is drawn as 5. Radius 0 becomes a line one pixel long, a
        // single dot.
        const int r = std::clamp(c.Radius, 0, 5);
        if (r == 0)
            Segment(dc, {c.X, c.Y}, {c.X + 1, c.Y});
        else
            dc.ellipse({c.X - r, c.Y - r, c.X + r, c.Y + r});
        dc.restoreState(saved);
    }
    DrawSelMarks(dc, end - first, [&](int j) { return gfx::Point{m_data[first + j].X, m_data[first + j].Y}; });
}

bool TCircleLine::InSelectRange(gfx::Point pt) const {
    const int first = std::max(m_nBegin, 0);
    // The test against Count() has to come before m_data[first] is read below.
    if (!VC || first >= m_data.Count() || m_nLen <= 0)
        return false;
    const int a = RoundHalfEven((pt.x - m_data[first].X) * VC->XWindowCoordRatio());
    if (a < 0 || a >= m_nLen || first + a >= m_data.Count())
        return false;
    const TCircleData& c = m_data[first + a];
    const int r = std::clamp(c.Radius, 0, 5);
    // The square around the circle counts, not just its outline, with the radius held to the same
    // range as in Draw.
    return gfx::Rect{c.X - r, c.Y - r, c.X + r, c.Y + r}.contains(pt);
}

void TAmericanLine::Draw(gfx::Canvas& dc) {
    const int first = std::max(m_nBegin, 0);
    const int end = std::min(first + std::max(m_nLen, 0), m_data.Count());
    TPointBuffer buf;
    for (int i = first; i < end; ++i) {
        const TAmericaData& d = m_data[i];
        buf.StartPoly();
        buf.AddPoint({d.XPos, d.nHigh});
        buf.AddPoint({d.XPos, d.nLow});
        buf.EndPoly();
        // The close tick runs to the right over the full line width, and is left out below 2
        // pixels.
        if (m_nLineWidth >= 2) {
            buf.StartPoly();
            buf.AddPoint({d.XPos, d.nClose});
            buf.AddPoint({d.XPos + m_nLineWidth, d.nClose});
            buf.EndPoly();
        }
    }
    // The line's own pen goes before the scheme's.
    gfx::ScopedPen pen(dc, Pen ? *Pen : SchemePen("HQC_KLINEAMERICA"));
    buf.Draw(dc);
    DrawSelMarks(dc, end - first, [&](int j) { return gfx::Point{m_data[first + j].XPos, m_data[first + j].nClose}; });
}

bool TAmericanLine::InSelectRange(gfx::Point pt) const {
    const int first = std::max(m_nBegin, 0);
    if (!VC || first >= m_data.Count() || m_nLen <= 0)
        return false;
    const int a = RoundHalfEven((pt.x - m_data[first].XPos) * VC->XWindowCoordRatio());
    if (a < 0 || a >= m_nLen || first + a >= m_data.Count())
        return false;
    const TAmericaData& d = m_data[first + a];
    const int top = std::min(d.nHigh, d.nLow), bottom = std::max(d.nHigh, d.nLow);
    if (m_nLineWidth <= 1)
        return top <= pt.y && pt.y <= bottom;
    // For wider bars the whole box from high to low counts, including the space beside the stroke
    // where no tick is drawn.
    return gfx::Rect{d.XPos, top, d.XPos + m_nLineWidth, bottom == top ? bottom + 1 : bottom}.contains(pt);
}

// ---- the manager -----------------------------------------------------------------------

bool TLineMgr::AddLine(std::uint32_t dwID, TLine* line, bool bShow, bool bAutoDestroy) {
    // A refused line is left untouched. An accepted one goes into both containers, which must stay
    // in step, and with bAutoDestroy the manager deletes it later. The ID is checked but not the
    // pointer, so a line belongs under a single ID.
    const std::string key = CardinalToStr(dwID);
    if (!line || m_lstLines.count(key))
        return false;
    line->ID = dwID;
    line->Visible = bShow;
    m_lstLines[key] = {line, bAutoDestroy};
    m_lstLinesByOrder.push_back({line, bAutoDestroy});
    return true;
}

void TLineMgr::RemoveLine(std::uint32_t dwID) {
    const auto it = m_lstLines.find(CardinalToStr(dwID));
    if (it == m_lstLines.end())
        return;
    // The copy is needed because erasing the map entry destroys the original. The line leaves both
    // containers before it is deleted, so neither holds a dangling pointer.
    const Entry e = it->second;
    m_lstLines.erase(it);
    std::erase_if(m_lstLinesByOrder, [&](const Entry& x) { return x.line == e.line; });
    if (e.autoDestroy)
        delete e.line;
}

void TLineMgr::Clear() {
    std::vector<Entry> all;
    // Swapping the list out leaves the manager empty before the first destructor runs. Lines added
    // without bAutoDestroy are only forgotten and stay with their owner.
    all.swap(m_lstLinesByOrder);
    m_lstLines.clear();
    for (const Entry& e : all)
        if (e.autoDestroy)
            delete e.line;
}

TLine* TLineMgr::GetLineByID(std::uint32_t dwID) const {
    const auto it = m_lstLines.find(CardinalToStr(dwID));
    return it == m_lstLines.end() ? nullptr : it->second.line;
}

// Positions count hidden lines too, and those behind a removed line move down by one. Out of range
// gives null.
TLine* TLineMgr::GetLineByOrder(int nLine) const {
    return nLine >= 0 && nLine < LineCount() ? m_lstLinesByOrder[static_cast<std::size_t>(nLine)].line : nullptr;
}

// An unknown ID reads as not visible.
bool TLineMgr::IsLineVisibleByID(std::uint32_t dwID) const {
    const TLine* l = GetLineByID(dwID);
    return l && l->Visible;
}

bool TLineMgr::IsLineVisibleByOrder(int nLine) const {
    const TLine* l = GetLineByOrder(nLine);
    return l && l->Visible;
}

void TLineMgr::SetLineVisibleByID(std::uint32_t dwID, bool bVisible) {
    if (TLine* l = GetLineByID(dwID))
        l->Visible = bVisible;
}

// Later lines paint over earlier ones, so the order of adding decides what lies on top.
void TLineMgr::Draw(gfx::Canvas& dc) {
    for (const Entry& e : m_lstLinesByOrder)
        if (e.line->Visible)
            e.line->Draw(dc);
}

}  // namespace widgets
