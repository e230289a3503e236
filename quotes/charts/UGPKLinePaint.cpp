// The painting of the price pane: background layer in the fixed order of
// the layers (info line, price axis and grid, add-ins, candles, MA lines,
// add-ins, date axis, high and low labels).

#include "core/format/ZrFormat.h"
#include "outside/Ctulo/Ctulo.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotes/charts/ContainerLogic.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "widgets/UGdiMgr.h"
#include "widgets/chart/ChartLines.h"
#include "widgets/chart/CoordinateRender.h"
#include "widgets/chart/PixelMath.h"
#include "widgets/indicators/DenseLine.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace quotes::charts {

namespace {

// An id the font manager does not know gives a default-built font, so callers can set the result
// without a null check.
gfx::Font GdiFont(int id) {
    const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(id);
    return f ? *f : gfx::Font{};
}

constexpr gfx::Color kRed = 0x0000FF;  // RGB(255, 0, 0)

}  // namespace

// The digits come from the "NewPrice" column's format. A missing column and a format that throws
// both end at the two-decimal default, so painting always has a text to draw.
std::string TGPKLine::FormatPrice(double v) const {
    // Funds, B shares and warrants are priced to the tenth of a cent.
    try {
        if (std::optional<std::string> text = FormatColumn("NewPrice", v))
            return *text;
    } catch (const std::exception&) {
        // A malformed format shows the number as the default does.
    }
    return core::format::FormatFixed(v, 2);
}

// Without a format source, or without a "NewPrice" item in it, the answer is false. The name is
// compared without regard to case.
bool TGPKLine::ComparesWithPrevSettle() const {
    const quotedata::TZrHQFormatItem* item = FFormats ? FFormats("NewPrice") : nullptr;
    return item && platform::text::asciiEqualNoCase(item->GetCompareString(), "PrevSettle");
}

// An empty result means that the column has no format item, which is different from a format that
// fails: what CalcAndFormat throws passes through to the caller, and FormatPrice catches it there.
std::optional<std::string> TGPKLine::FormatColumn(std::string_view AColumn, double AValue) const {
    const quotedata::TZrHQFormatItem* item = FFormats ? FFormats(AColumn) : nullptr;
    if (!item)
        return std::nullopt;
    return item->CalcAndFormat(AValue);
}

void TGPKLine::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    PaintBkgndBelowInfoLine(dc, rcRect, rcInvalidate);
    FinishBkgndWithInfoStrip(dc);
}

// Reads m_src without a check, so callers test the pointer first. A start position beyond the bar
// count also counts as nothing to paint: 50 bars with a start of 60 give true.
bool TGPKLine::NoBarsToPaint() const { return m_src->BarCount() == 0 || m_src->BarCount() < m_vcKLine.StartCycle(); }

// The strip is at least 16 pixels high whatever the text offset: an offset of 30 gives 28 rows,
// one of 12 gives 16. It is then cut to the glyph clip.
gfx::Rect TGPKLine::InfoStripRect() const {
    const gfx::Rect rows{m_rcGlyph.left, m_rcGlyph.top, m_rcGlyph.right,
                         m_rcGlyph.top + std::max(m_text.TopOffset - 2, 16)};
    gfx::Rect strip;
    gfx::intersectRect(strip, rows, m_rcGlyphClip);
    return strip;
}

// The info line goes over the axis and the candles (it lies above the bars);
// the labels, user lines, range panel and track box go over it.
void TGPKLine::DrawInfoStrip(gfx::Canvas& dc) {
    // These guards mirror those of PaintBkgndBelowInfoLine, so that no strip content appears over
    // a pane whose lower layers were skipped.
    if (!m_src || m_src->SecurityID().empty())
        return;
    const bool noBars = NoBarsToPaint();
    // A pane without bars still gets its info text, so validity matters only once there are bars.
    if (!noBars && !DataValid())
        return;
    DrawInfoText(dc);
    if (noBars)
        return;
    DrawHighLowText(dc);
    if (m_ui.UserLines)
        m_ui.UserLines->Paint(dc);
    if (m_ui.AreaPanel && m_ui.AreaPanel->Shown())
        m_ui.AreaPanel->Paint(dc);
    DrawTrackRect(dc);
}

// The call order is the stacking order, since each layer paints over the ones before it. Moving a
// call changes what covers what.
void TGPKLine::PaintBkgndBelowInfoLine(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    FillBackground(dc, rcRect);
    if (!m_src || m_src->SecurityID().empty())
        return;
    // With no bars the pane shows just its background and the vertical border that sets off the
    // right indent.
    if (NoBarsToPaint()) {
        gfx::ScopedPen pen(dc, gfx::Pen::solid(Scheme("HQC_BORDER")));
        dc.moveTo({rcRect.right - m_nGpKLine_Right_Indent, rcRect.top});
        dc.lineTo({rcRect.right - m_nGpKLine_Right_Indent, rcRect.bottom});
        return;
    }
    // Bars without a valid value: the chart shows nothing over the background.
    if (!DataValid())
        return;
    DrawChipAndBand(dc);
    DrawPriceAxis(dc);
    // The add-ins are handed the whole painted rectangle as the invalid area, not the one the
    // caller passed in.
    gfx::Rect inv = rcRect;
    // On a log axis a dotted line marks the last close of the whole series, which need not belong
    // to a bar in view when the chart is scrolled back.
    if (LogAxis() && !m_data.empty()) {
        const auto close = m_src->Series(kItemClose);
        if (!close.empty()) {
            const int y = m_axis.RowOf(close.back());
            gfx::ScopedPen pen(dc, gfx::Pen{gfx::PenStyle::Dot, 1, Scheme("HQC_DOTLINE")});
            dc.moveTo({m_rcGlyph.left, y});
            dc.lineTo({m_rcGlyph.right, y});
        }
    }
    // This pass runs before the candles, so what add-ins draw here lies under them; the PaintBkgnd
    // pass below comes after the MA lines and lies over both.
    m_lstKLineAddin.ForEach([&](TKLineAddin& a) { a.PaintBkgndBefore(dc, rcRect, inv); });
    if (m_kline) {
        // The candle renderer works on pointers into this pane, so its colours, coordinates and
        // data are set again before each DrawFast. m_data holds the bars from the start position
        // on, which is why drawing begins at 0 and not at StartCycle.
        m_kline->m_colorMgr = ColorMgr();
        m_kline->VC = &m_vcKLine;
        m_kline->m_pdata = &m_data;
        m_kline->m_nBegin = 0;
        m_kline->m_nLen = static_cast<int>(m_data.size());
        m_kline->m_nKLineWidth = m_vcKLine.KLineWidth();
        // Attached securities on day bars force the single-line style for this paint; the chosen
        // FKLineType stays untouched and returns once they are gone.
        m_kline->m_lineType =
            AttachedOnDayCycle() ? widgets::KLineTypes::ktSingle : static_cast<widgets::KLineTypes>(FKLineType);
        m_kline->DrawFast(dc);
    }
    if (!AttachedOnDayCycle())
        DrawMALines(dc);
    m_lstKLineAddin.ForEach([&](TKLineAddin& a) { a.PaintBkgnd(dc, rcRect, inv); });
    // Reached only after the layers above are drawn; the early returns leave the flag as it was.
    m_bInvalidateKLine = false;
    // The date strip fills its own background, so it must come after the layers above to cover
    // whatever reached down into it.
    DrawGrad(dc, rcRect);
}

// The pieces lie back to back in one point array: counts of 3 and 2 give spans over points 0 to 2
// and 3 to 4. The spans only view m_aPoints, so the buffer must stay unchanged until the caller
// has drawn them.
void TMAPolyline::Pieces(const gfx::Pen& pen, std::vector<widgets::TPenPolyline>& out) const {
    const std::span<const int> counts(m_aPointsCount.data(), static_cast<std::size_t>(m_nPolyCount));
    // Counts that do not fit the points draw nothing.
    std::size_t total = 0;
    // The counts are checked in full before anything is appended, so a bad one leaves the output
    // as it was and never half a line.
    for (int c : counts) {
        if (c < 0)
            return;
        total += static_cast<std::size_t>(c);
    }
    if (total > static_cast<std::size_t>(m_nCurPoint))
        return;
    std::size_t at = 0;
    for (int c : counts) {
        out.push_back({pen, std::span<const gfx::Point>(m_aPoints.data() + at, static_cast<std::size_t>(c))});
        at += static_cast<std::size_t>(c);
    }
}

namespace {

// An MA line as the container's hit tests see it: the points of its
// polyline, hit within three pixels of a segment.
class TMAHitLine : public widgets::TLine {
public:
    // Keeps a reference to the point buffer, not a copy, so each hit test sees the points of the
    // latest calculation and the buffer must outlive this object.
    TMAHitLine(widgets::TGraphicsObject* AOwner, const widgets::TPointBuffer& APoly) : TLine(AOwner), m_poly(APoly) {}
    bool InSelectRange(gfx::Point pt) const override {
        constexpr int kReach = 3;
        for (int i = 0; i + 1 < m_poly.Count(); ++i) {
            const gfx::Point a = m_poly.At(i), b = m_poly.At(i + 1);
            // The reach applies to y alone; a point left or right of the segment's x range is no
            // hit on it.
            if (pt.x < std::min(a.x, b.x) || pt.x > std::max(a.x, b.x))
                continue;
            // A vertical segment is tested on its y range, because the interpolation below would
            // divide by zero.
            if (a.x == b.x) {
                if (pt.y >= std::min(a.y, b.y) - kReach && pt.y <= std::max(a.y, b.y) + kReach)
                    return true;
                continue;
            }
            // Height of the segment at the pointer's x. From (10, 100) to (20, 120), x = 15 gives
            // y = 110, so the pointer hits from 107 to 113.
            const double y = a.y + static_cast<double>(b.y - a.y) * (pt.x - a.x) / (b.x - a.x);
            if (std::fabs(y - pt.y) <= kReach)
                return true;
        }
        return false;
    }

private:
    const widgets::TPointBuffer& m_poly;
};

}  // namespace

// The returned pointers stay owned by m_maHit. Each object is made the first time its line is
// visible and then reused, so a line keeps the same hit object between calls.
std::vector<widgets::TLine*> TGPKLine::MAHitLines() {
    std::vector<widgets::TLine*> out;
    // Lines not drawn are not hit: hidden ones, and all of them while
    // attached securities are shown on day bars.
    if (!m_maSet.Show() || AttachedOnDayCycle())
        return out;
    for (int i = 0; i < kMALineCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!m_maSet.Lines()[k].Visible)
            continue;
        if (!m_maHit[k])
            m_maHit[k] = std::make_unique<TMAHitLine>(this, m_maPoly[k]);
        out.push_back(m_maHit[k].get());
    }
    return out;
}

void TGPKLine::DrawMALines(gfx::Canvas& dc) {
    const gfx::CanvasState saved = dc.saveState();
    dc.intersectClipRect(m_rcMAClip);
    bool found = false;
    const std::vector<widgets::PenHandle>* group = m_ColorMgr ? m_ColorMgr->GetGroup(m_strMAGroup, found) : nullptr;
    // The lines in turn, a later one over an earlier, their runs written
    // together a few columns at a time.
    std::vector<widgets::TPenPolyline> lines;
    for (int i = 0; i < kMALineCount; ++i) {
        if (!m_maSet.Lines()[static_cast<std::size_t>(i)].Visible)
            continue;
        gfx::Pen pen = gfx::Pen::solid(Scheme(("HQC_MA" + std::to_string(i + 1)).c_str()));
        if (found && group && static_cast<std::size_t>(i) < group->size() && (*group)[static_cast<std::size_t>(i)])
            pen = *(*group)[static_cast<std::size_t>(i)];
        m_maPoly[static_cast<std::size_t>(i)].Pieces(pen, lines);
    }
    // Must run before the state is restored, as the MA clip has to be in force while the collected
    // runs are drawn.
    widgets::DrawDensePolylines(dc, lines);
    dc.restoreState(saved);
}

// Writes entry 0 without looking at maxLines, so the array needs room for at least one value.
// Cycles other than the day ones and 1124 to 1128 return just that entry.
void TGPKLine::CalcVGrad(int* lines, int& count, int maxLines) const {
    count = 0;
    lines[count++] = 0;  // entry 0 is never drawn
    const bool day = IsDayCycle();
    if (!day && (FCycleType < 1124 || FCycleType > 1128))
        return;
    // The labelled marks: week ticks have no grid line.
    for (const TAxisMark& m : AxisMarks(day, day ? m_text.MinTextWidth + 10 : m_text.MaxTextWidth))
        if (!m.Text.empty() && count < maxLines)
            lines[count++] = m.X;
}

void TGPKLine::DrawPriceAxis(gfx::Canvas& dc) {
    gfx::ScopedPen pen(dc, gfx::Pen::solid(Scheme("HQC_BORDER")));
    std::array<int, widgets::TCoordinateRenderBase::kMaxVLines> vlines{};
    int count = 0;
    CalcVGrad(vlines.data(), count, widgets::TCoordinateRenderBase::kMaxVLines);
    TKLinePriceAxisView view;
    view.Plot = m_rcGlyph;
    view.TopOffset = m_text.TopOffset;
    // The view refers to the local array, so it is good only for the Draw call below.
    view.VLines = std::span<const int>(vlines.data(), static_cast<std::size_t>(count));
    view.Format = FFormats ? FFormats("NewPrice") : nullptr;
    view.Open = m_src->Series(kItemOpen);
    view.Close = m_src->Series(kItemClose);
    view.Bars = !m_data.empty();
    // The grid-step object is made on first use, by the automatic axis.
    view.Grad = m_axis.Shown() == eCoordType::ctAuto ? Graduation() : nullptr;
    m_axis.Draw(dc, view);
}

void TGPKLine::DrawInfoText(gfx::Canvas& dc) {
    if (m_info.empty())
        return;
    const gfx::CanvasState saved = dc.saveState();
    dc.intersectClipRect(InfoStripRect());
    dc.setFont(GdiFont(4));
    dc.setBkMode(gfx::BkMode::Transparent);
    // x moves on by the measured width of each piece, so the font must be set before the loop. A
    // piece that starts inside but runs past the edge is cut by the clip.
    int x = m_rcGlyph.left + 1;
    const int y = m_rcGlyph.top + 1;
    const int right = m_rcGlyph.right - 1;
    bool found = false;
    const std::vector<widgets::PenHandle>* group = m_ColorMgr ? m_ColorMgr->GetGroup(m_strMAGroup, found) : nullptr;
    for (const TInfoPiece& p : m_info) {
        if (x >= right)
            break;
        gfx::Color c = Scheme("HQC_TEXT");
        if (p.Color == TInfoPiece::TColor::Red)
            c = kRed;
        else if (p.Color == TInfoPiece::TColor::MALine && p.MALine >= 0) {
            c = Scheme(("HQC_MA" + std::to_string(p.MALine + 1)).c_str());
            if (found && group && static_cast<std::size_t>(p.MALine) < group->size() &&
                (*group)[static_cast<std::size_t>(p.MALine)])
                c = (*group)[static_cast<std::size_t>(p.MALine)]->color;
        }
        dc.setTextColor(c);
        dc.textOut(x, y, p.Text);
        x += dc.textExtent(p.Text).cx;
    }
    dc.restoreState(saved);
}

void TGPKLine::DrawGrad(gfx::Canvas& dc, const gfx::Rect& rcRect) {
    if (!FShowGraduation)
        return;
    // Reaches one pixel past the left and bottom edges of the pane. For a pane from (0, 0) to
    // (400, 300) the strip runs from (-1, 283) to (400, 301).
    const gfx::Rect strip{rcRect.left - 1, rcRect.bottom - 17, rcRect.right, rcRect.bottom + 1};
    const gfx::CanvasState saved = dc.saveState();
    dc.setPen(gfx::Pen::solid(Scheme("HQC_BORDER")));
    dc.setBrush(gfx::Brush::solid(Scheme("HQC_BACKGD")));
    dc.rectangle(strip);
    dc.setTextColor(Scheme("HQC_KLINE_GRADUATION_TEXT"));
    const bool day = IsDayCycle();
    // The empty strip is drawn in any case; marks need bars and a cycle that CalcVGrad also
    // accepts.
    if (!m_data.empty() && (day || (FCycleType >= 1124 && FCycleType <= 1128))) {
        dc.setFont(GdiFont(m_nSmallFont));
        dc.setBkMode(gfx::BkMode::Transparent);
        for (const TAxisMark& m : AxisMarks(day, day ? m_text.MinTextWidth + 10 : m_text.MaxTextWidth)) {
            // A mark without text gets a tick of 4 pixels, a labelled one a line through the
            // strip's full height.
            if (m.Text.empty()) {
                dc.moveTo({m.X, strip.top});
                dc.lineTo({m.X, strip.top + 4});
                continue;
            }
            dc.moveTo({m.X, strip.top});
            dc.lineTo({m.X, strip.bottom});
            dc.textOut(m.X + 2, strip.top + 1, m.Text);
        }
    }
    dc.restoreState(saved);
}

void TGPKLine::DrawHighLowText(gfx::Canvas& dc) {
    if (!DataValid() || m_data.empty())
        return;
    const auto high = m_src->Series(kItemHigh), low = m_src->Series(kItemLow), open = m_src->Series(kItemOpen);
    if (high.empty() || low.empty() || open.empty())
        return;
    const int start = m_vcKLine.StartCycle();
    const int hiBar = m_range.HighestBar(), loBar = m_range.LowestBar();
    // The extreme bars are counted from the first bar in view, while the series start at the first
    // bar of all. With a start of 120 and a highest bar of 15, the position comes from m_data[15]
    // and the price from high[135]; both indexes are checked before use.
    const auto hiAt = static_cast<std::size_t>(hiBar), loAt = static_cast<std::size_t>(loBar);
    if (hiBar < 0 || loBar < 0 || hiAt >= m_data.size() || loAt >= m_data.size() ||
        static_cast<std::size_t>(start) + hiAt >= high.size() || static_cast<std::size_t>(start) + loAt >= low.size())
        return;
    const gfx::CanvasState saved = dc.saveState();
    dc.setFont(GdiFont(4));
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setPen(gfx::Pen::solid(Scheme(m_strArrowKey.c_str()), m_nArrowWidth));
    const int a = m_text.ArrowWidth;
    {
        const std::string t = FormatPrice(high[static_cast<std::size_t>(start) + hiAt]);
        const int x = m_data[hiAt].XPos, y = m_data[hiAt].nHigh, w = dc.textExtent(t).cx;
        dc.setTextColor(Scheme("HQC_PRICEUP"));
        // The label goes right of the bar unless it would pass the plot's edge. With the edge at
        // 500, x = 470, a width of 40 and an arrow of 20, the end would be 530, so s is -1 and the
        // text starts at 410.
        const int s = x + w + a > m_rcGlyph.right ? -1 : 1;
        dc.textOut(s < 0 ? x - a - w : x + a, y - 3, t);
        // The shaft runs from the text to the bar's high, and two short strokes from that point
        // form the arrow head; s mirrors all three with the label.
        dc.moveTo({x + s * a, y + 3});
        dc.lineTo({x, y});
        dc.moveTo({x, y});
        dc.lineTo({x + s * 4, y - 4});
        dc.moveTo({x, y});
        dc.lineTo({x + s * 4, y + 4});
    }
    {
        const std::string t = FormatPrice(low[static_cast<std::size_t>(start) + loAt]);
        const gfx::Size ext = dc.textExtent(t);
        const int x = m_data[loAt].XPos, y = m_data[loAt].nLow;
        dc.setTextColor(Scheme("HQC_PRICEDOWN"));
        const int s = x + ext.cx + a > m_rcGlyph.right ? -1 : 1;
        // Here the shaft is level, so the text is centred on it. A height of 13 halves to 6.5 and
        // rounds to 6, the even neighbour.
        dc.textOut(s < 0 ? x - a - ext.cx : x + a, y - widgets::pixel::RoundHalfEven(ext.cy / 2.0), t);
        dc.moveTo({x + s * a, y});
        dc.lineTo({x, y});
        dc.moveTo({x, y});
        dc.lineTo({x + s * 4, y - 4});
        dc.moveTo({x, y});
        dc.lineTo({x + s * 4, y + 4});
    }
    dc.restoreState(saved);
}

}  // namespace quotes::charts
