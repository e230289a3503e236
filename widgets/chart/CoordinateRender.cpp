/*
 * Draws the value axis on the right edge of a chart pane with its grid lines and labels, on a
 * linear, a logarithmic or a percentage scale, and rounds and shortens volume figures. The axes
 * share the pane rectangle FrcDraw, the mapper FVC that turns values into rows, and the colour
 * scheme; without a mapper they draw nothing. BeginAxis leaves the border pen, text colour and
 * font on the canvas, and the ticks and labels that follow depend on them. Grid lines change the
 * pen just for themselves.
 */
#include "widgets/chart/CoordinateRender.h"

#include "widgets/chart/PixelMath.h"

#include "core/format/ZrFormat.h"
#include "platform/gfx/ImageCanvas.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "widgets/UGdiMgr.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/GraphicsObject.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace widgets {

namespace {

using pixel::Trunc;

// Round half to even without leaving the double range.
double RenderRoundHalfEven(double v) { return std::nearbyint(v); }

// The limits keep the cast within the range of long long. fmin and fmax pass over a NaN, so that
// comes out as 1e18 instead of an undefined cast.
std::string IntText(double v) { return std::to_string(static_cast<long long>(std::fmax(-1e18, std::fmin(1e18, v)))); }

// The most lines an axis draws in one direction, whatever its step.
constexpr int kMaxAxisLines = 101;

}  // namespace

TCoordinateRenderBase::TCoordinateRenderBase(TGraphicsObject* AOwner)
    : m_scheme(AOwner ? AOwner->ColorMgr() : nullptr) {}

gfx::Color TCoordinateRenderBase::Color(const char* key) const {
    const gfx::Color* slot = m_scheme ? m_scheme->colorSlot(key) : nullptr;
    return slot ? *slot : 0;
}

// Uses the scheme's pen if there is one, otherwise a solid pen in the colour of the same key.
gfx::Pen TCoordinateRenderBase::BorderPen() const {
    PenHandle h = m_scheme ? m_scheme->pen("HQC_BORDER") : nullptr;
    return h ? *h : gfx::Pen::solid(Color("HQC_BORDER"));
}

gfx::Pen TCoordinateRenderBase::GridPen() const { return gfx::Pen::solid(Color(GridColorKey.c_str())); }

// An id without a font gives a default font, so callers need no check.
gfx::Font TCoordinateRenderBase::CacheFont(int id) const {
    const gfx::Font* f = TGdiMgr::GetInstance().GetFont(id);
    return f ? *f : gfx::Font{};
}

// The settings are not put back, because the caller's ticks and labels use them. The line goes one
// row past the bottom, as lineTo leaves its end pixel out.
void TCoordinateRenderBase::BeginAxis(gfx::Canvas& dc, int fontId) {
    dc.setPen(BorderPen());
    dc.setTextColor(Color("HQC_KLINE_GRADUATION_TEXT"));
    dc.setFont(CacheFont(fontId));
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.moveTo({FrcDraw.right, FrcDraw.top});
    dc.lineTo({FrcDraw.right, FrcDraw.bottom + 1});
}

void TCoordinateRenderBase::HLine(gfx::Canvas& dc, int y, int x1, int x2) {
    // The scoped pen gives the border pen back afterwards, which the ticks drawn between grid
    // lines need.
    gfx::ScopedPen pen(dc, GridPen());
    dc.moveTo({x1, y});
    dc.lineTo({x2, y});
}

void TCoordinateRenderBase::DrawVGraduation(gfx::Canvas& dc) {
    if (!FVC)
        return;
    dc.setPen(BorderPen());
    dc.setTextColor(Color("HQC_KLINE_GRADUATION_TEXT"));
    dc.setFont(CacheFont(m_axisFont));
    gfx::ScopedPen pen(dc, GridPen());
    // The count is capped before m_data is indexed. The loops start at 1, so entry 0 gets no line.
    const int n = std::min(m_nVLIneCount, kMaxVLines);
    const int top = FrcDraw.top + FOffset + 1, bottom = FrcDraw.bottom - 1;
    const gfx::Pen& grid = dc.state().pen;
    // The short way pays from two lines on and needs a pen whose pixels are known exactly: solid,
    // thin, in copy mode and without antialiasing.
    if (n > 2 && top != bottom && grid.style == gfx::PenStyle::Solid && grid.width <= 1 &&
        dc.rop2() == gfx::Rop2::Copy && !dc.antialias() && dynamic_cast<gfx::ImageCanvas*>(&dc)) {
        // On a canvas of pixels every line goes in one call, as the rows a
        // one-pixel solid pen sets (its end left out): the canvas writes
        // them a band of rows at a time instead of walking a pane's height
        // of rows once a line.
        std::vector<gfx::Canvas::ColumnRun> runs;
        runs.reserve(static_cast<std::size_t>(n));
        for (int i = 1; i < n; ++i) {
            const int x = m_data[static_cast<std::size_t>(i)];
            // Runs have an exclusive end row. When the pane is so low that top 10 lies under
            // bottom 7, the line sets rows 10, 9 and 8, which is the run from 8 to 11.
            runs.push_back(top < bottom ? gfx::Canvas::ColumnRun{x, top, bottom}
                                        : gfx::Canvas::ColumnRun{x, bottom + 1, top + 1});
        }
        dc.fillColumnRuns(runs, grid.color);
        dc.moveTo({m_data[static_cast<std::size_t>(n - 1)], bottom});  // where the last line ends
        return;
    }
    for (int i = 1; i < n; ++i) {
        dc.moveTo({m_data[static_cast<std::size_t>(i)], top});
        dc.lineTo({m_data[static_cast<std::size_t>(i)], bottom});
    }
}

// ---- the linear axis ---------------------------------------------------------------

bool TKLineCoordinateRender::SetLineCount(int v) {
    // A refused value leaves the old count in place. DrawFixCount divides by it.
    if (v < 1)
        return false;
    FLineCount = v;
    return true;
}

std::string TKLineCoordinateRender::FormatValue(double value) const {
    // A format item goes first, then the unit form, then plain digits; an item that throws ends up
    // in one of the latter two.
    if (FormatItem) {
        try {
            return FormatItem->CalcAndFormat(value);
        } catch (const std::exception&) {
            // A malformed format item falls back to the plain number.
        }
    }
    if (FormatWithUnit)
        return TVolumeCoordinateRender::FormateAmount(value, Percent);
    return core::format::FormatFixed(value, Percent);
}

std::string TKLineCoordinateRender::PercentLabel(double value) const {
    // The reference must not be 0; DrawSteps tests that before calling. The sign is written by the
    // branch, so the figure itself is positive for a positive reference: with 50, the value 47
    // gives -6% and 53 gives +6%.
    const double r = PercentZeroRef;
    if (value < r)
        return "-" + IntText(RenderRoundHalfEven((r - value) / r * 100)) + "%";
    return "+" + IntText(RenderRoundHalfEven((value - r) / r * 100)) + "%";
}

void TKLineCoordinateRender::Label(gfx::Canvas& dc, int y, const std::string& text, int lift) {
    // Centres the text on row y and then raises it by lift. Text 16 high with a lift of 8 at row
    // 100 starts at row 84 and so stands on its line.
    const int h = dc.textExtent(text).cy;
    dc.textOut(FrcDraw.right + 6, y - lift - Trunc(h / 2.0), text);
}

void TKLineCoordinateRender::DrawSteps(gfx::Canvas& dc, double step, bool roundMode) {
    if (!FVC || FLineCount < 1)
        return;
    BeginAxis(dc, m_axisFont);
    double v = FVC->LogicYMax();
    // Counts from the top value down, both ends included, so FLineCount steps make one line more
    // than that.
    for (int i = 0; i <= FLineCount; ++i) {
        const int y = FVC->Logic2Window({0, v}).y;
        HLine(dc, y, FrcDraw.left + 1, FrcDraw.right - 1);
        // The end labels come from the mapper's own limits, so rounding errors gathered in v do
        // not show in them. The row still follows v.
        const double value = i == 0 ? FVC->LogicYMax() : (i == FLineCount ? FVC->LogicYMin() : v);
        if (PercentZeroRef != 0)
            Label(dc, y, PercentLabel(value));
        else if (roundMode)
            Label(dc, y, FormatValue(value / DivValue), 8);
        else
            Label(dc, y, FormatValue(value / DivValue) + (PercentCoord ? "%" : ""));
        v -= step;
    }
    // The zero mark is a label without a grid line. With a percentage reference of 50 it reads
    // -100%.
    if (DrawZero) {
        const int y = FVC->Logic2Window({0, 0}).y;
        Label(dc, y, PercentZeroRef != 0 ? PercentLabel(0) : FormatValue(0) + (PercentCoord ? "%" : ""));
    }
}

void TKLineCoordinateRender::DrawFixCount(gfx::Canvas& dc) {
    // The count is tested before it divides. A range of 0 to 100 with 4 steps gives lines at 100,
    // 75, 50, 25 and 0.
    if (FVC && FLineCount >= 1)
        DrawSteps(dc, FVC->YAxisLen() / FLineCount, false);
}

void TKLineCoordinateRender::DrawRoundGraduation(gfx::Canvas& dc) { DrawSteps(dc, RoundGraduation, true); }

void TKLineCoordinateRender::DrawFixGraduation(gfx::Canvas& dc) {
    if (!FVC)
        return;
    BeginAxis(dc, m_axisFont);
    for (const double v : m_refLine) {
        const int y = FVC->Logic2Window({0, v}).y;
        // A reversed axis (values growing downward) has its origin on top.
        if (y >= std::min(FVC->WindowYMin(), FVC->WindowYMax()))
            HLine(dc, y, FrcDraw.left + 1, FrcDraw.right - 1);
        const double x = v / DivValue;
        // The label is drawn even where the grid line above was left out.
        Label(
            dc, y,
            FormatWithUnit ? TVolumeCoordinateRender::FormateAmount(x, 0) : FormatValue(x) + (PercentCoord ? "%" : ""));
    }
}

void TKLineCoordinateRender::DrawDivValue(gfx::Canvas& dc) {
    // A divisor of 1 leaves the labels as they are, so there is nothing to tell the reader.
    if (!FVC || DivValue == 1.0)
        return;
    dc.setFont(CacheFont(m_axisFont));
    const std::string text = "X" + std::to_string(Trunc(DivValue));
    const gfx::Size sz = dc.textExtent(text);
    const int mid = FrcDraw.bottom - 10;
    // The box is centred 10 pixels above the pane's bottom and is 4 pixels wider than the text, 2
    // on either side.
    const gfx::Rect box{FrcDraw.right + 2, mid - RoundEven(sz.cy / 2.0), FrcDraw.right + 2 + sz.cx + 4,
                        mid + RoundEven(sz.cy / 2.0)};
    BrushHandle bg = m_scheme ? m_scheme->brush("HQC_BACKGD") : nullptr;
    gfx::ScopedBrush brush(dc, bg ? *bg : gfx::Brush::solid(Color("HQC_BACKGD")));
    gfx::ScopedPen pen(dc, BorderPen());
    dc.rectangle(box);
    dc.textOut(box.left + 2, box.top, text);
}

void TKLineCoordinateRender::Draw(gfx::Canvas& dc) {
    if (!FVC)
        return;
    switch (IndexGraduationType) {
        case eIndexGraduationType::eFixCount:
            DrawFixCount(dc);
            break;
        case eIndexGraduationType::eFixGraduation:
            DrawFixGraduation(dc);
            break;
        case eIndexGraduationType::eRoundGraduation:
            DrawRoundGraduation(dc);
            break;
    }
    DrawVGraduation(dc);
    // Comes last because its filled box has to cover axis labels that lie beneath it.
    DrawDivValue(dc);
}

// ---- the logarithmic axis ----------------------------------------------------------

void TKLineLogCoordinateRender::Draw(gfx::Canvas& dc) {
    if (!FVC || !LogUtil)
        return;
    TNumRender num;
    num.SetFONT(CacheFont(4));
    num.SetFONTFLOAT(CacheFont(2));
    num.SetPrecision(2);
    DrawVGraduation(dc);
    BeginAxis(dc, m_axisFont);
    const int right = FrcDraw.right;
    auto row = [&](double v) { return FVC->Logic2Window({0, v}).y; };
    auto tick = [&](int y, bool longTick) {
        dc.moveTo({longTick ? right : right + 2, y});
        dc.lineTo({longTick ? right + 5 : right + 3, y});
    };
    auto price = [&](int y, double value) {
        num.SetNumber(value);
        num.Draw(dc, {right + 7, y - 8, right + 200, y + 8}, 0);
    };
    const int y0 = row(0);
    tick(y0, true);
    price(y0, LogUtil->ValueZero());
    double s = 0.25;
    // Doubles the tick distance until it is at least 8 pixels. Where 1.0 takes 20 pixels, 0.25
    // gives 5 and 0.5 gives 10, so 0.5 is used. The guard ends the search on a scale that never
    // gets there.
    for (int guard = 0; FVC->LogicY2Window(s) < 8 && guard < 64; ++guard)
        s *= 2;
    const int d = FVC->LogicY2Window(1.0);
    // Without height for one unit the division below would fail; the zero tick and its price are
    // already drawn.
    if (d == 0)
        return;
    // Prices need about 40 pixels between them. At 15 pixels a unit, 40 / 15 cuts to 2 and n is 3,
    // so every third whole value is labelled, 45 pixels apart.
    const int n = d <= 40 ? Trunc(40.0 / d) + 1 : 1;
    for (int dir : {1, -1}) {
        double v = 0;
        int counter = 0;
        // The range is tested before the step is added, so the last tick can lie one step outside
        // it. The line limit ends a walk over a huge range.
        for (int lines = 0; (dir > 0 ? v <= LogUtil->Max() : v >= LogUtil->Min()) && lines < 10000; ++lines) {
            v += dir * s;
            const int y = row(v);
            // The steps are powers of two, so the sums stay exact and this test finds the whole
            // values reliably. The others get a short tick and no text.
            if (v != std::floor(v)) {
                tick(y, false);
                continue;
            }
            tick(y, true);
            if (++counter < n)
                continue;
            price(y, LogUtil->GetValueByLog(v));
            // Each whole step stands for 10 in the text: 3 gives +30%, and -3 gives -30% with the
            // minus from the number itself.
            const int pct = Trunc(v) * 10;
            const std::string text = (dir > 0 ? "+" : "") + std::to_string(pct) + "%";
            DrawAlignedText(dc, text, {right + 7, y + 7, right + 200, y + 30}, 0, true);
            counter = 0;
        }
    }
}

// ---- the percentage axis -----------------------------------------------------------

void TKLinePercent2CoordinateRender::Draw(gfx::Canvas& dc) {
    // Cleared first, so that a paint which finds no step leaves 0 and not the step of an earlier
    // one.
    m_lastStep = 0;
    if (!FVC)
        return;
    DrawVGraduation(dc);
    BeginAxis(dc, m_axisFont);
    const int right = FrcDraw.right;
    // Turns a percentage into a value around ZeroRef: with 20, 5 percent is the row of 21.
    auto row = [&](double pct) { return FVC->Logic2Window({0, ZeroRef * (100 + pct) / 100}).y; };
    auto line = [&](int y, const std::string& text) {
        dc.moveTo({right, y});
        dc.lineTo({right + 5, y});
        dc.textOut(right + 7, y - 8, text);
        HLine(dc, y, FrcDraw.left + 1, FrcDraw.right - 1);
    };
    const int y0 = row(0);
    line(y0, "0%");
    // Without a reference or a scale every step is 0 pixels: the search
    // would never end, so only the 0 % line is drawn.
    if (ZeroRef == 0 || FVC->YLogicCoordRatio() == 0)
        return;
    int q = 0;
    for (int tries = 1;; ++tries) {
        q += 5;
        // The step grows by 5 percent until its line lies more than 50 pixels from the zero line.
        // At 3 pixels a percent, 5, 10 and 15 give 15, 30 and 45, and 20 with 60 pixels is taken.
        // After 100 tries more than 20 pixels will do, and after 10000 the search gives up.
        const int gap = std::abs(row(q) - y0);
        if (gap > 50 || (tries > 100 && gap > 20))
            break;
        if (tries > 10000)
            return;
    }
    m_lastStep = q;
    int drawn = 0;
    // On a reversed axis the rows move away from the edge tested here, so the line limit is what
    // ends the loop.
    for (int p = q; drawn <= kMaxAxisLines && row(p) > FrcDraw.top; p += q, ++drawn)
        line(row(p), std::to_string(p) + "%");
    drawn = 0;
    for (int p = -q; drawn <= kMaxAxisLines && row(p) < FrcDraw.bottom; p -= q, ++drawn)
        line(row(p), std::to_string(p) + "%");
}

// ---- volume units ------------------------------------------------------------------

std::string TVolumeCoordinateRender::FormateAmount(double d, int iPoint) {
    // The size is judged without the sign, so negative amounts are shortened too: 250000000 is
    // divided to 2.5 and 35000 to 3.5 before the unit is added.
    if (std::fabs(d) >= 100000000)
        return core::format::FormatFixed(d / 100000000, iPoint) + "亿";
    if (std::fabs(d) >= 10000)
        return core::format::FormatFixed(d / 10000, iPoint) + "万";
    return core::format::FormatFixed(d, iPoint);
}

namespace {

// Takes the largest unit that fits the value more than half. 6000 / 10000 is 0.6, rounds to 1 and
// picks 10000; 5000 gives 0.5, which rounds to even 0, and so picks 1000. For 5 and less none fits
// and unit is left alone.
bool RoundUnit(double dValue, double& unit) {
    const double v = RenderRoundHalfEven(dValue);
    for (const double u : {100000000.0, 10000.0, 1000.0, 100.0, 10.0})
        if (RenderRoundHalfEven(v / u) != 0) {
            unit = u;
            return true;
        }
    return false;
}

}  // namespace

// Rounds up to a whole number of units: 23456 gives a range of 30000 and a unit of 10000. When no
// unit fits, both outputs keep their old values, so the caller has to set them beforehand.
void TVolumeCoordinateRender::GetRoundUnit(double dValue, double& dHighRange, double& dUnit) {
    double u = 0;
    if (!RoundUnit(dValue, u))
        return;
    dHighRange = std::ceil(RenderRoundHalfEven(dValue) / u) * u;
    dUnit = u;
}

void TVolumeCoordinateRender::GetRoundVolume(double dValue, double& dHighRange, double& dUnit) {
    double u = 0;
    if (!RoundUnit(dValue, u))
        return;
    // The cap keeps the cast in range for huge values.
    long long j = static_cast<long long>(std::fmin(1e15, std::ceil(RenderRoundHalfEven(dValue) / u)));
    const int digits = static_cast<int>(std::to_string(j < 0 ? -j : j).size());
    int scale = 1;
    // Counts below 10 are worked in tenths, as whole units would be too coarse. The digits were
    // counted before this and do not change with it.
    if (j < 10) {
        j *= 10;
        scale = 10;
    }
    const long long multiple = digits >= 3 ? 300 : 15;
    // Raises the count until a third of it is a round figure. 43210 gives 5, in tenths 50, which
    // climbs to 60: the range is 60000 and the unit 20000. A count of 120 climbs to 300 instead.
    while (j % multiple != 0)
        ++j;
    dHighRange = double(j) / scale * u;
    dUnit = dHighRange / 3;
}

}  // namespace widgets
