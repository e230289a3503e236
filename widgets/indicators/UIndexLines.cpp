/*
 * Draws the indicator lines of a chart pane and tells whether a point hits one. Bar positions
 * arrive as pixels worked out beforehand, so Draw turns them into canvas calls, while
 * InSelectRange turns the point's x back into a bar number through VC and compares rows. One-pixel
 * bars go through TColumnStrokes and polylines through DrawDensePolyline, which save work where
 * many bars share a pixel column. Circle, America and candle lines build a short-lived chart line
 * and hand the work to it. With empty data nothing is drawn and the hit tests answer false.
 */
#include "widgets/indicators/UIndexLines.h"

#include "widgets/chart/PixelMath.h"
#include "widgets/indicators/DenseLine.h"

#include "widgets/UGdiMgr.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace widgets {

namespace {

using pixel::Trunc;

using pixel::RoundHalfEven;

void Segment(gfx::Canvas& dc, gfx::Point a, gfx::Point b) {
    dc.moveTo(a);
    dc.lineTo(b);
}

// An ID the font cache does not know gives a default font, so callers need no null check.
gfx::Font CacheFont(int id) {
    const gfx::Font* f = TGdiMgr::GetInstance().GetFont(id);
    return f ? *f : gfx::Font{};
}

// A one-pixel vertical stroke from (x, from) to (x, to), end pixel left out,
// in pen `pen` (an index into the caller's pens).
struct TStroke {
    int x, from, to, pen;
};

// Strokes from a shared base drawn in order: where several fall in one pixel
// column (thousands of bars on a narrow pane) a later stroke hides the rows
// of earlier ones it covers, so each column is drawn as the parts still
// showing, most often one or two strokes, with the same pixels as drawing
// every bar. A column whose strokes do not all touch their base is drawn as
// it stands.
class TColumnStrokes {
public:
    // A negative count is raised to 0 first; cast to an unsigned size it would ask for an enormous
    // reservation.
    explicit TColumnStrokes(int count) { m_all.reserve(static_cast<std::size_t>(std::max(count, 0))); }
    // Order counts twice: later strokes cover earlier ones, and strokes of one column are grouped
    // only when added next to each other.
    void Add(const TStroke& s) { m_all.push_back(s); }

    // Draws the visible parts, setting a pen only when it changes.
    void Draw(gfx::Canvas& dc, const gfx::Pen* pens) {
        // No pen has index -1, so the first stroke always sets its own. The last pen stays on the
        // canvas, and callers save and restore the state around Draw.
        int current = -1;
        auto stroke = [&](int x, int from, int to, int pen) {
            if (pen != current) {
                dc.setPen(pens[pen]);
                current = pen;
            }
            Segment(dc, {x, from}, {x, to});
        };
        // Hiding holds only where a stroke replaces what lies under it with
        // one pixel wide solid ink.
        auto thin = [](const gfx::Pen& p) { return p.style == gfx::PenStyle::Solid && p.width <= 1; };
        // Reads both entries, so the caller must pass two pens even when all its strokes use one.
        const bool hides = dc.rop2() == gfx::Rop2::Copy && thin(pens[0]) && thin(pens[1]);
        // There the parts showing are what a one-pixel solid pen sets: runs
        // of rows a pen, filled in one call each. Columns never overlap
        // while they go rightwards, so the order of the fills and strokes
        // does not matter; a column not to the right of the last first has
        // what is held filled.
        std::vector<gfx::Canvas::ColumnRun> runs[2];
        for (auto& r : runs)
            r.reserve(m_all.size());  // a run a stroke as a rule: no regrowth
        auto fill = [&] {
            const gfx::Canvas::ColumnRunSet sets[] = {{runs[0], pens[0].color}, {runs[1], pens[1].color}};
            dc.fillColumnRunSets(sets);
            runs[0].clear();
            runs[1].clear();
        };
        // Takes the strokes [a, b) that share an x as one column. For x values 10, 10, 11 the
        // groups are [0, 2) and [2, 3).
        for (std::size_t a = 0; a < m_all.size();) {
            std::size_t b = a + 1;
            while (b < m_all.size() && m_all[b].x == m_all[a].x)
                ++b;
            // With columns 10, 11, 10 the runs held for the first two are filled before the second
            // 10 is drawn, so the later column still ends up on top.
            if (a > 0 && m_all[a].x <= m_all[a - 1].x)
                fill();
            // Reduce is reached only for two or more strokes with hiding allowed, and m_parts is
            // read only after it answers true. A failed Reduce may leave a partial list there.
            if (b - a == 1 || !hides || !Reduce(a, b)) {
                for (std::size_t i = a; i < b; ++i)
                    stroke(m_all[i].x, m_all[i].from, m_all[i].to, m_all[i].pen);
            } else {
                for (const TStroke& s : m_parts) {
                    const auto [top, bottom] = Rows(s);
                    if (top < bottom)
                        runs[s.pen].push_back({s.x, top, bottom});
                }
            }
            a = b;
        }
        fill();
    }

private:
    // The rows [top, bottom) a stroke covers.
    static std::pair<int, int> Rows(const TStroke& s) {
        // The start pixel is set and the end pixel is not, so direction matters. From 100 up to 90
        // covers rows 91 to 100, that is [91, 101); from 90 down to 100 covers [90, 100). Equal
        // ends give an empty range.
        return s.to < s.from ? std::pair{s.to + 1, s.from + 1} : std::pair{s.from, s.to};
    }
    // Walks the column's strokes from the last drawn: what each adds to the
    // rows already covered shows. False when the covered rows would not be
    // one run (strokes not sharing a base), so the column is drawn whole.
    bool Reduce(std::size_t a, std::size_t b) {
        // For strokes from base 100 to 80 and then to 90, the later one covers [91, 101) and is
        // kept whole. The earlier covers [81, 101), so only [81, 91) still shows, kept as a stroke
        // from 90 to 80.
        m_parts.clear();
        int lo = 0, hi = 0;  // covered rows [lo, hi)
        bool any = false;
        // The decrement sits in the condition so that the unsigned index stops correctly even when
        // a is 0.
        for (std::size_t i = b; i-- > a;) {
            const TStroke& s = m_all[i];
            const auto [top, bottom] = Rows(s);
            if (top >= bottom)
                continue;
            if (!any) {
                m_parts.push_back(s);
                lo = top;
                hi = bottom;
                any = true;
                continue;
            }
            // Ranges that merely touch still join into one run. Against covered rows [91, 101), a
            // stroke over [80, 91) is accepted, while [80, 90) would leave row 90 open and gives
            // false.
            if (bottom < lo || top > hi)
                return false;
            // Drawn upwards ending above the covered rows, downwards below.
            if (top < lo)
                m_parts.push_back({s.x, lo - 1, top - 1, s.pen});
            if (bottom > hi)
                m_parts.push_back({s.x, hi, bottom, s.pen});
            // Widened only after both parts are stored, since a stroke may stick out at both ends
            // and each part is cut at the old limits.
            lo = std::min(lo, top);
            hi = std::max(hi, bottom);
        }
        return true;
    }

    std::vector<TStroke> m_all;
    std::vector<TStroke> m_parts;
};

}  // namespace

void TIndexKLine::ResetData() {
    m_data.Free();
    m_circle.Free();
    m_america.Free();
    m_macdbar.Free();
    m_twr.Free();
}

// ---- polylines -----------------------------------------------------------------------

void TIndexNormalLine::Draw(gfx::Canvas& dc) {
    if (m_data.Count() == 0 || KlineCount() < CycleCount)
        return;
    std::vector<gfx::Point> pts;
    const int n = Bars(m_data);
    pts.reserve(static_cast<std::size_t>(std::max(n, 0)));
    // StartCycle + i is the bar's number in the whole series, and bars before the first valid one
    // are left out. With StartCycle 0 and a valid start of 4, pts[0] belongs to bar 4, so indexes
    // into pts are not bar indexes.
    for (int i = 0; i < n; ++i)
        if (StartCycle + i >= m_nValidStartCycle)
            pts.push_back({Kline(i).XPos, m_data[i]});
    if (pts.empty())
        return;
    // The pen has to be on the canvas before the call, because DrawDensePolyline reads style,
    // width and colour from the canvas state.
    gfx::ScopedPen pen(dc, gfx::Pen{Style(), 1, LineColor});
    DrawDensePolyline(dc, pts);
    DrawSelMarks(dc, static_cast<int>(pts.size()), [&](int j) { return pts[static_cast<std::size_t>(j)]; });
}

bool TIndexNormalLine::InSelectRange(gfx::Point pt) const {
    if (!VC || m_data.Count() == 0 || KlineCount() < CycleCount)
        return false;
    const int n = Bars(m_data);
    // Offset of the first drawn bar within the view, matching the bars Draw skips. It is 0 when
    // the view already starts past the first valid bar.
    const int v = std::max(m_nValidStartCycle - StartCycle, 0);
    if (v >= n)
        return false;
    // The ratio serves as bars per pixel. At 0.25, a point 10 pixels right of the first drawn bar
    // gives 2.5 and so a = 2, the bar at or left of the point.
    const int a = Trunc((pt.x - Kline(v).XPos) * VC->XWindowCoordRatio());
    if (a < 0 || a >= n - v)
        return false;
    const int b = v + a;
    int y = m_data[b];
    // Between two bars the line's height is interpolated. Bars at x 108 and 112 with y 50 and 70
    // give 60 at x 110, so rows 57 to 63 count as hits. The last bar has no right neighbour, and
    // two bars on one x would divide by zero; both keep the bar's own y.
    if (b < n - 1 && pt.x > Kline(b).XPos && Kline(b + 1).XPos != Kline(b).XPos) {
        const double t = double(pt.x - Kline(b).XPos) / (Kline(b + 1).XPos - Kline(b).XPos);
        y = Trunc(m_data[b] * (1 - t) + m_data[b + 1] * t);
    }
    return std::abs(y - pt.y) < 4;
}

// ---- volume and tower bars ------------------------------------------------------------

int TIndexVolumeLine::Count() const { return std::min(Bars(m_data), KlineCount()); }

void TIndexVolumeLine::Draw(gfx::Canvas& dc) {
    const int n = Count();
    if (n == 0)
        return;
    const gfx::CanvasState saved = dc.saveState();
    const int half = m_nKLineWidth / 2;
    const int base = m_rcGlyph.bottom;
    // Looked up once: the scheme is the same for every bar of one paint.
    const gfx::Pen pens[2] = {SchemePen("HQC_KLINEDROP"), SchemePen("HQC_KLINERISE")};
    if (m_nKLineWidth >= 2) {
        // Index 0 is a falling bar and 1 a rising one, in the same order as the pens. Without
        // IsDrawRiseRange a rising bar is filled with the background colour and looks hollow.
        const gfx::Brush brushes[2] = {SchemeBrush("HQC_KLINEDROP"),
                                       SchemeBrush(IsDrawRiseRange ? "HQC_KLINERISE" : "HQC_BACKGD")};
        // All bars in one call: a canvas with pixels writes them a band of
        // rows at a time.
        std::vector<gfx::Canvas::PaintedRect> bars;
        bars.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const TKLineData& k = Kline(i);
            const int rise = k.bRise ? 1 : 0;
            // Width 5 at XPos 100 gives left 98 and right 102; width 4 gives 98 and 101.
            bars.push_back(
                {{k.XPos - half, m_data[i], k.XPos - half + m_nKLineWidth - 1, base}, pens[rise], brushes[rise]});
        }
        dc.rectangles(bars);
    } else {
        TColumnStrokes strokes(n);
        for (int i = 0; i < n; ++i)
            strokes.Add({Kline(i).XPos, base, m_data[i], Kline(i).bRise ? 1 : 0});
        strokes.Draw(dc, pens);
    }
    // Restored before the selection marks, so they are not drawn with the last bar's pen or brush.
    dc.restoreState(saved);
    DrawSelMarks(dc, n, [&](int j) { return gfx::Point{Kline(j).XPos, m_data[j]}; });
}

bool TIndexVolumeLine::InSelectRange(gfx::Point pt) const {
    const int n = Count();
    if (!VC || n == 0)
        return false;
    // Rounds to the nearest bar, since a bar is centred on its XPos, unlike the polyline test,
    // which needs the bar to the left.
    const int i = RoundHalfEven((pt.x - Kline(0).XPos) * VC->XWindowCoordRatio());
    if (i < 0 || i >= n)
        return false;
    const int half = m_nKLineWidth / 2;
    const int base = m_rcGlyph.bottom;
    // True from a width of 4. Narrower bars, including the rectangles of width 2 and 3, are judged
    // by row alone once the nearest bar is known.
    if (half > 1) {
        const int x = Kline(i).XPos;
        // A bar whose value lies on the base would give a rectangle of no height; one extra row
        // keeps it selectable.
        return gfx::Rect{x - half, m_data[i], x + half, m_data[i] == base ? base + 1 : base}.contains(pt);
    }
    return m_data[i] <= pt.y && pt.y <= base;
}

void TIndexTWRLine::Draw(gfx::Canvas& dc) {
    const int n = Bars(m_twr);
    if (n == 0)
        return;
    const gfx::CanvasState saved = dc.saveState();
    const int half = m_nKLineWidth / 2;
    for (int i = 0; i < n; ++i) {
        const TTWRData& t = m_twr[i];
        if (m_nKLineWidth >= 2) {
            // Both parts of a bar share these edges and meet at Y2: Y1 to Y2 in the rising
            // colours, Y2 to Y3 in the falling ones.
            const int left = t.X - half, right = t.X - half + m_nKLineWidth - 1;
            dc.setPen(SchemePen("HQC_KLINERISE"));
            dc.setBrush(SchemeBrush(IsDrawRiseRange ? "HQC_KLINERISE" : "HQC_BACKGD"));
            dc.rectangle({left, t.Y1, right, t.Y2});
            dc.setPen(SchemePen("HQC_KLINEDROP"));
            dc.setBrush(SchemeBrush("HQC_KLINEDROP"));
            dc.rectangle({left, t.Y2, right, t.Y3});
        } else {
            dc.setPen(SchemePen("HQC_KLINERISE"));
            // This stroke leaves out its end pixel at Y2 and the next one starts there, so the two
            // colours neither overlap nor leave a gap.
            Segment(dc, {t.X, t.Y1}, {t.X, t.Y2});
            dc.setPen(SchemePen("HQC_KLINEDROP"));
            Segment(dc, {t.X, t.Y2}, {t.X, t.Y3});
        }
    }
    dc.restoreState(saved);
    DrawSelMarks(dc, n, [&](int j) { return gfx::Point{m_twr[j].X, m_twr[j].Y1}; });
}

bool TIndexTWRLine::InSelectRange(gfx::Point pt) const {
    const int n = Bars(m_twr);
    if (!VC || n == 0)
        return false;
    const int i = RoundHalfEven((pt.x - m_twr[0].X) * VC->XWindowCoordRatio());
    if (i < 0 || i >= n)
        return false;
    const TTWRData& t = m_twr[i];
    const int half = m_nKLineWidth / 2;
    if (half > 1)
        return gfx::Rect{t.X - half, t.Y1, t.X + half, t.Y3 == t.Y1 ? t.Y3 + 1 : t.Y3}.contains(pt);
    return t.Y1 <= pt.y && pt.y <= t.Y3;
}

// ---- bars from a base line ------------------------------------------------------------

gfx::Color TIndexBarLine::BarColor(double value) const {
    // Zero counts as falling. Draw relies on this when it builds its two pens from the sample
    // values 0 and 1.
    return value > 0 ? SchemeColor("HQC_PRICEUP") : SchemeColor("HQC_KLINEDROP");
}

void TIndexBarLine::Draw(gfx::Canvas& dc) {
    const int n = Bars(m_macdbar);
    if (n == 0)
        return;
    const gfx::CanvasState saved = dc.saveState();
    // Looked up once: the scheme is the same for every bar of one paint.
    const gfx::Pen pens[2] = {gfx::Pen::solid(BarColor(0), m_nPenWidth), gfx::Pen::solid(BarColor(1), m_nPenWidth)};
    // Wider pens spill into neighbouring pixel columns, where dropping hidden rows per column
    // would not be exact, so those bars are drawn one by one in order.
    if (m_nPenWidth == 1) {
        TColumnStrokes strokes(n);
        for (int i = 0; i < n; ++i) {
            const TMACDBarData& b = m_macdbar[i];
            strokes.Add({b.X, b.YBase, b.YValue, b.Value > 0 ? 1 : 0});
        }
        strokes.Draw(dc, pens);
    } else {
        for (int i = 0; i < n; ++i) {
            const TMACDBarData& b = m_macdbar[i];
            dc.setPen(pens[b.Value > 0 ? 1 : 0]);
            Segment(dc, {b.X, b.YBase}, {b.X, b.YValue});
        }
    }
    dc.restoreState(saved);
    DrawSelMarks(dc, n, [&](int j) { return gfx::Point{m_macdbar[j].X, m_macdbar[j].YValue}; });
}

void TIndexBar2Line::Draw(gfx::Canvas& dc) {
    if (m_nKLineWidth <= 1) {
        TIndexBarLine::Draw(dc);
        return;
    }
    const int n = Bars(m_macdbar);
    if (n == 0)
        return;
    const int half = m_nKLineWidth / 2;
    for (int i = 0; i < n; ++i) {
        const TMACDBarData& b = m_macdbar[i];
        // A positive value rises from the base, so YValue is the top edge; otherwise the bar hangs
        // below and YBase is the top.
        const gfx::Rect r = b.Value > 0 ? gfx::Rect{b.X - half, b.YValue, b.X + half, b.YBase}
                                        : gfx::Rect{b.X - half, b.YBase, b.X + half, b.YValue};
        FillRectColor(dc, r, BarColor(b.Value));
    }
    DrawSelMarks(dc, n, [&](int j) { return gfx::Point{m_macdbar[j].X, m_macdbar[j].YValue}; });
}

bool TIndexBarLine::InSelectRange(gfx::Point pt) const {
    const int n = Bars(m_macdbar);
    if (!VC || n == 0)
        return false;
    const int i = RoundHalfEven((pt.x - m_macdbar[0].X) * VC->XWindowCoordRatio());
    if (i < 0 || i >= n)
        return false;
    const TMACDBarData& b = m_macdbar[i];
    // Rounding finds the nearest bar, but the point must also lie exactly on its pixel column to
    // count.
    if (pt.x != b.X)
        return false;
    const int top = b.Value > 0 ? b.YValue : b.YBase;
    const int bottom = b.Value > 0 ? b.YBase : b.YValue;
    return top <= pt.y && pt.y <= bottom;
}

// ---- lines drawn by the chart lines ----------------------------------------------------

std::unique_ptr<TCircleLine> TIndexCircleLine::Temp() const {
    // Copies the circles into a temporary line, so this const method leaves its own data
    // untouched. Draw and InSelectRange each build one per call, which keeps the two in step with
    // the current VC and Selected.
    auto t = std::make_unique<TCircleLine>(m_owner);
    for (const TCircleData& c : m_circle)
        t->m_data.Add(c);
    t->m_nBegin = 0;
    t->m_nLen = CycleCount;
    t->VC = VC;
    t->Selected = Selected;
    return t;
}

void TIndexCircleLine::Draw(gfx::Canvas& dc) {
    if (m_circle.Count() > 0)
        Temp()->Draw(dc);
}

bool TIndexCircleLine::InSelectRange(gfx::Point pt) const { return m_circle.Count() > 0 && Temp()->InSelectRange(pt); }

std::unique_ptr<TAmericanLine> TIndexAmericaLine::Temp() const {
    auto t = std::make_unique<TAmericanLine>(m_owner);
    for (const TAmericaData& a : m_america)
        t->m_data.Add(a);
    t->m_nBegin = 0;
    t->m_nLen = CycleCount;
    t->VC = VC;
    t->Selected = Selected;
    t->Pen = gfx::Pen::solid(LineColor);
    // The line takes half the K-line width, so widths 0 and 1 give 0.
    t->m_nLineWidth = m_nKLineWidth / 2;
    return t;
}

void TIndexAmericaLine::Draw(gfx::Canvas& dc) {
    if (m_america.Count() > 0)
        Temp()->Draw(dc);
}

bool TIndexAmericaLine::InSelectRange(gfx::Point pt) const {
    return m_america.Count() > 0 && Temp()->InSelectRange(pt);
}

std::unique_ptr<TKLine> TIndexCandleLine::Temp() const {
    auto t = std::make_unique<TKLine>(m_owner);
    // Points at m_candle instead of copying it, so the result must not outlive this object. The
    // callers use it within a single expression.
    t->m_pdata = &m_candle;
    t->m_nBegin = 0;
    t->m_nLen = CycleCount;
    t->m_nKLineWidth = m_nKLineWidth;
    t->Selected = Selected;
    t->VC = VC;
    t->m_lineType = KLineTypes::ktCandle;
    return t;
}

void TIndexCandleLine::Draw(gfx::Canvas& dc) {
    if (m_candle.empty())
        return;
    Temp()->DrawFast(dc);
    // Font and shift go together by candle width: 15 and -4 above 12, 12 and -3 from 9 to 12, 19
    // and -1 below 9. The shift moves a letter left so that it sits about the candle's centre.
    int font = 19, offset = -1;
    if (m_nKLineWidth > 12) {
        font = 15;
        offset = -4;
    } else if (m_nKLineWidth >= 9) {
        font = 12;
        offset = -3;
    }
    const gfx::CanvasState saved = dc.saveState();
    dc.setFont(CacheFont(font));
    dc.setBkMode(gfx::BkMode::Transparent);
    // The candles and the codes in m_data are separate lists that may differ in length; the
    // smallest count keeps both indexes in range, and a negative CycleCount gives no letters.
    const int n = std::min({static_cast<int>(m_candle.size()), m_data.Count(), std::max(CycleCount, 0)});
    for (int i = 0; i < n; ++i) {
        // For this line m_data holds codes, not rows: 0 draws nothing, 3 puts "S" above the high,
        // 1 puts "L" at the low, and any other value "L+" at the low.
        const int c = m_data[i];
        if (c == 0)
            continue;
        const TKLineData& k = m_candle[static_cast<std::size_t>(i)];
        if (c == 3) {
            dc.setTextColor(SchemeColor("HQC_PRICEDOWN"));
            dc.textOut(k.XPos + offset, k.nHigh - 15, "S");
        } else if (c == 1) {
            dc.setTextColor(SchemeColor("HQC_VOLUMEVALUE"));
            dc.textOut(k.XPos + offset, k.nLow, "L");
        } else {
            dc.setTextColor(SchemeColor("HQC_VOLUMEVALUE"));
            dc.textOut(k.XPos + 2 * offset, k.nLow, "L+");
        }
    }
    dc.restoreState(saved);
}

bool TIndexCandleLine::InSelectRange(gfx::Point pt) const { return !m_candle.empty() && Temp()->InSelectRange(pt); }

// ---- buy and sell letters -------------------------------------------------------------

void TIndexBSLine::DelIndex(int AIndex) {
    // Removes the first match only; a second equal index stays in the list, and an absent one
    // changes nothing.
    const auto it = std::find(m_IndexList.begin(), m_IndexList.end(), AIndex);
    if (it != m_IndexList.end())
        m_IndexList.erase(it);
}

void TIndexBSLine::SetBSDataLength(int ALength) {
    // Existing entries are all replaced by default ones, even at the same length. A length of 0 or
    // less keeps the old data.
    if (ALength > 0)
        m_bsData.assign(static_cast<std::size_t>(ALength), TBSData{});
}

// The sign picks the side: negative codes need room above the high, positive ones below the low.
// Codes 1 and 2 stand for one letter and 3 for two, the same split as in Letters; other values
// need none.
double TIndexBSLine::GetBSTextHight(bool AIsHigh, double t) {
    if (AIsHigh)
        return (t == -1 || t == -2) ? 1.8 : (t == -3 ? 3.5 : 0);
    return (t == 1 || t == 2) ? 1.8 : (t == 3 ? 3.5 : 0);
}

// Leaves the chosen font on the canvas, which Draw depends on for its letters. The size of "S" is
// used for all letters: half its width centres them, its height spaces them.
void TIndexBSLine::Measure(gfx::Canvas& dc) {
    int font = 19;
    if (m_nKLineWidth > 25)
        font = 18;
    else if (m_nKLineWidth >= 13)
        font = 15;
    else if (m_nKLineWidth >= 9)
        font = 12;
    dc.setFont(CacheFont(font));
    gfx::Rect r{0, 0, 0, 0};
    dc.drawText("S", r, gfx::DT_CALCRECT | gfx::DT_SINGLELINE);
    m_xOff = r.width() / 2;
    m_YOff = r.height();
}

int TIndexBSLine::YOff(gfx::Canvas& dc) {
    // Only the canvas is put back; m_xOff and m_YOff keep the new measurements.
    const gfx::CanvasState saved = dc.saveState();
    Measure(dc);
    dc.restoreState(saved);
    return m_YOff;
}

// Letters are placed by their top edge, half a letter height away from the bar. With h 12 and nLow
// 200, code 3 puts "C" at 206 and "L" at 218; with nHigh 100, code -3 puts "C" at 82 and "S" at
// 70. Unknown codes give an empty list.
std::vector<TIndexBSLine::TLetter> TIndexBSLine::Letters(double t, int nHigh, int nLow, int h) {
    const int half = h / 2;
    if (t == 1)
        return {{"C", 0, nLow + half}};
    if (t == -1)
        return {{"C", 0, nHigh - h - half}};
    if (t == 2)
        return {{"L", 1, nLow + half}};
    if (t == -2)
        return {{"S", 2, nHigh - h - half}};
    if (t == 3)
        return {{"L", 1, nLow + h + half}, {"C", 0, nLow + half}};
    if (t == -3)
        return {{"S", 2, nHigh - 2 * h - half}, {"C", 0, nHigh - h - half}};
    return {};
}

void TIndexBSLine::Draw(gfx::Canvas& dc) {
    const gfx::CanvasState saved = dc.saveState();
    Measure(dc);
    dc.setBkMode(gfx::BkMode::Transparent);
    // The order is fixed by the colour numbers 0, 1 and 2 that Letters returns; change both
    // together.
    const gfx::Color colours[3] = {SchemeColor("HQC_MINUTEPRICE"), SchemeColor("HQC_ORVANE_NUM_RED"),
                                   SchemeColor("HQC_PRICEDOWN")};
    for (const TBSData& s : m_bsData)
        for (const TLetter& l : Letters(s.bsType, s.nHigh, s.nLow, m_YOff)) {
            dc.setTextColor(colours[l.colour]);
            dc.textOut(s.XPos - m_xOff, l.y, l.text);
        }
    dc.restoreState(saved);
}

}  // namespace widgets
