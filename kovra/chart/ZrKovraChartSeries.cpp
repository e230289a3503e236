// Chart series: lines, bars, stacked bricks, value flags, high/low callouts,
// legend samples and hit tests.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "kovra/chart/ZrKovraChartMath.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// Maps dated values to pixels, draws them as lines, bars or stacked bricks, and answers mouse hits
// from the geometry that drawing leaves behind. Painting a line fills LinePointList and painting
// bars fills BarRectList; PaintFlags, PaintHighLow and HitTest read what the last paint stored, so
// Paint has to run before them. Stacked series are skipped by Paint, because a stack runs across
// several series: PaintStacked of the sub-chart builds one chain of bricks per date instead.
// Without a parent chart, a canvas or a scale with some span, the paint methods draw nothing and
// leave their lists empty.
const TZrKovraChart* chartOf(const TZrKovraSeries& s) { return s.Parent ? s.Parent->Parent : nullptr; }

// What drawing a series' points takes: its chart with a canvas, its axis, the
// date axis and the pane's scale; empty when any is missing or has no span.
struct TSeriesFrame {
    // The members are references into the chart, so a frame is good for one paint and must not
    // outlive the chart or its axes.
    const TZrKovraChart& chart;
    const TZrKovraVerticalAxis& axis;
    const TZrKovraHorizontalAxis& date;
    TPaneScale scale;
    gfx::Canvas& canvas;
};
std::optional<TSeriesFrame> seriesFrameOf(const TZrKovraSeries& s) {
    const TZrKovraChart* chart = chartOf(s);
    const TZrKovraVerticalAxis* ax = s.UsedAxis();
    if (!chart || !ax || !chart->Canvas)
        return std::nullopt;
    const TZrKovraHorizontalAxis& date = *chart->BottomAxis;
    const TPaneScale sc = PaneScaleOf(*ax, s.Parent->Rect);
    // Both spans are divisors later, in DateFraction and YOfScale, so an axis whose start equals
    // its end stops here.
    if (date.EndValue == date.StartValue || sc.Degenerate())
        return std::nullopt;
    return TSeriesFrame{*chart, *ax, date, sc, *chart->Canvas};
}

// Right and bottom edges count as inside, so a bar of zero height can still be hit on its own row.
bool inclusiveContains(const gfx::Rect& r, int x, int y) {
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

// Bars and bricks grow up or down depending on sign and axis direction; ordering the corners lets
// later code rely on left <= right and top <= bottom.
gfx::Rect normalized(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// A text box of a flag or a callout: filled, outlined, the text inside.
void textBox(gfx::Canvas& c, const TZrKovraChart& chart, const gfx::Rect& box, bool filled, TColor fillColor,
             bool border, TColor borderColor, const TZrKovraFont& font, const std::string& text, int tx, int ty) {
    // The box is filled in every case, which hides the plot under the text. Without its own fill,
    // or in monochrome, it takes the chart's background colour, and monochrome also forces black
    // text.
    TColor fill = chart.BKColor;
    TColor textColor = font.Color;
    if (chart.IsMonochrome)
        textColor = clBlack;
    else if (filled)
        fill = fillColor;
    c.fillSolid(box, ColorToRGB(fill));
    c.setFont(font.ToGfx());
    c.setTextColor(ColorToRGB(textColor));
    c.setBkMode(gfx::BkMode::Transparent);
    c.textOut(tx, ty, text);
    if (border)
        DrawBox(c, box.left, box.top, box.right, box.bottom, false, 0, TZrKovraPatternStyle::psNone, 0, true,
                borderColor, 1, true);
}

}  // namespace

// FProfile is set before Initialize runs, since Initialize reads its defaults from it.
TZrKovraSeries::TZrKovraSeries(const TZrKovraProfile* AUserProfile) : FProfile(AUserProfile) { Initialize(); }

// Works in two parts. The first resets order, width, flag and high/low settings on each call; the
// second chooses style and series type from the profile and runs once, guarded by IsInited. A
// later call therefore keeps the type, line style and markers the series has by then.
void TZrKovraSeries::Initialize() {
    IsInitColor = false;
    PlotOrder = 0;
    // A null profile means width 2 here, and a plain line chart in the switch below.
    LineWidth = FProfile ? FProfile->LineWidth : 2;
    IsUseFlag = false;
    FlagFilledColor = clInfoBk;
    FlagBorderColor = clBlack;
    IsFlagFilled = IsFlagBorder = true;
    IsAutoHighLow = false;
    AutoHighLowFilledColor = clInfoBk;
    AutoHighLowBorderColor = clBlack;
    IsAutoHighLowFilled = IsAutoHighLowBorder = true;
    FlagTextFont.Assign("Arial", 9, true);
    HighLowTextFont.Assign("Arial", 9, true);
    if (IsInited)
        return;
    LineStyle = TPenStyle::psSolid;
    MarkerStyle = TZrKovraMarkerStyle::ptsDiamond;
    ShowMarker = false;
    ShowLine = true;
    switch (FProfile ? FProfile->GraphType : TZrKovraChartType::ctLine) {
        case TZrKovraChartType::ctLine:
            SetSeriesType(TZrKovraSeriesType::stLine);
            ApplyProfileLineType();
            break;
        case TZrKovraChartType::ctBar:
            SetSeriesType(TZrKovraSeriesType::stBar);
            break;
        case TZrKovraChartType::ctStackedBar:
            SetSeriesType(TZrKovraSeriesType::stStackedBar);
            break;
        case TZrKovraChartType::ctScatterPlot:
            // A scatter plot has no series type of its own: it is a line series with the line off
            // and the markers on, so paintLine and the line branch of HitTest serve it too.
            SetSeriesType(TZrKovraSeriesType::stLine);
            ShowLine = false;
            ShowMarker = true;
            // This copies the colour as it is now; a later change of Color does not reach the
            // markers through this line.
            MarkerColor = Color;
            break;
    }
    IsInited = true;
}

// Line type 0 is line only, 1 markers only and 2 both; another value leaves the two flags as they
// were. A null profile counts as 0.
void TZrKovraSeries::ApplyProfileLineType() {
    switch (FProfile ? FProfile->LineType : 0) {
        case 0:
            ShowLine = true, ShowMarker = false;
            break;
        case 1:
            ShowLine = false, ShowMarker = true;
            break;
        case 2:
            ShowLine = ShowMarker = true;
            break;
        default:
            break;
    }
}

// Null for a series without a parent, which callers have to check. An axis type other than atLeft
// gives the right axis.
TZrKovraVerticalAxis* TZrKovraSeries::UsedAxis() const {
    if (!Parent)
        return nullptr;
    return AxType == TZrKovraAxisType::atLeft ? Parent->LeftAxis.get() : Parent->RightAxis.get();
}

// With no axis to judge the values, having data at all is enough; otherwise one value the axis
// accepts will do.
bool TZrKovraSeries::IsHasValidData() const {
    const TZrKovraVerticalAxis* ax = UsedAxis();
    if (!ax)
        return !Datas.empty();
    return std::any_of(Datas.begin(), Datas.end(), [ax](const TZrKovraOneData& d) { return ax->IsDataValid(d); });
}

bool TZrKovraSeries::IsNeedDraw() const { return Visible && !Datas.empty() && IsHasValidData(); }

// The suffix is added for a right-axis series that has a parent; without a parent the plain
// caption comes back whatever the axis type.
std::string TZrKovraSeries::GetSpecifiedLegendCaption(TZrKovraAxisType AAxisType) const {
    if (!Parent || AAxisType == TZrKovraAxisType::atLeft)
        return Caption;
    return Caption + SelectTextByLanguage("(右轴)", "(RHS)");
}

// An empty LegendCaption means "not set", and the caption is then generated afresh on each call,
// so it follows changes of Caption, axis side and language.
std::string TZrKovraSeries::GetLegendCaption() const {
    return LegendCaption.empty() ? GetSpecifiedLegendCaption(AxType) : LegendCaption;
}

void TZrKovraSeries::SetLegendCaption(const std::string& AValue) {
    if (AValue != GetSpecifiedLegendCaption(AxType))
        LegendCaption = AValue;
}

void TZrKovraSeries::SetSeriesType(TZrKovraSeriesType AType) {
    if (AType == SeriesType)
        return;
    // The cached shapes belong to the old type. If they stayed, PaintFlags or HitTest could work
    // on shapes that are no longer drawn until the next paint.
    BarRectList.clear();
    LinePointList.clear();
    SeriesType = AType;
}

// A real change re-sorts the parent's series, so code that is looping over them should not call
// this midway. An unchanged order returns early and leaves the list alone.
void TZrKovraSeries::SetPlotOrder(int AOrder) {
    if (AOrder == PlotOrder)
        return;
    PlotOrder = AOrder;
    if (Parent)
        Parent->SortSeriesByPlotOrder();
}

// Returns the span of the values the axis accepts and also stores it in AbsDiff, which
// PaintStacked sorts by. Values 3, 8 and 5 give AMin 3, AMax 8 and 5 as result. With no accepted
// value both outputs stay NaN and the result is 0.
double TZrKovraSeries::AbsMaxMinDiff(double& AMin, double& AMax) {
    AMin = AMax = std::numeric_limits<double>::quiet_NaN();
    const TZrKovraVerticalAxis* ax = UsedAxis();
    bool any = false;
    for (const TZrKovraOneData& d : Datas) {
        if (ax && !ax->IsDataValid(d))
            continue;
        // The first accepted value seeds both ends, since a comparison with the initial NaN would
        // be false.
        if (!any || d.Value < AMin)
            AMin = d.Value;
        if (!any || d.Value > AMax)
            AMax = d.Value;
        any = true;
    }
    const double r = (any && AMax != AMin) ? std::fabs(AMax - AMin) : 0.0;
    AbsDiff = std::fabs(r);
    return r;
}

void TZrKovraSeries::Paint() {
    if (SeriesType == TZrKovraSeriesType::stLine)
        paintLine();
    else if (SeriesType == TZrKovraSeriesType::stBar)
        paintBars();
}

void TZrKovraSeries::paintLine() {
    // Cleared before the frame check, so a series that cannot be drawn has no old points left to
    // hit and no old callouts to show.
    LinePointList.clear();
    HasHighLow = false;
    HighValue = std::numeric_limits<double>::lowest();
    LowValue = 1.7e308;
    const std::optional<TSeriesFrame> frame = seriesFrameOf(*this);
    if (!frame)
        return;
    const TZrKovraChart* chart = &frame->chart;
    const TZrKovraVerticalAxis* ax = &frame->axis;
    const TZrKovraHorizontalAxis& date = frame->date;
    const TPaneScale sc = frame->scale;
    gfx::Canvas& c = frame->canvas;
    const TColor lineColor = chart->IsMonochrome ? clBlack : Color;
    // The point (0, 0) stands for "no previous point": it holds at the start and after a gap, and
    // no segment is drawn from it.
    gfx::Point prev{0, 0};
    for (std::size_t i = 0; i < Datas.size(); ++i) {
        const TZrKovraOneData& d = Datas[i];
        if (std::isnan(d.Value)) {
            // A missing observation breaks the line.
            prev = gfx::Point{0, 0};
            continue;
        }
        // Unlike a NaN, a value the axis rejects leaves prev alone, so the line runs straight from
        // the last accepted point to the next one.
        if (!ax->IsDataValid(d))
            continue;
        const gfx::Point p{KovraRound(DateX(date, d.VEndDate)), sc.Y(d.Value)};
        LinePointList.push_back({p, d});
        if (IsAutoHighLow) {
            // The comparisons are strict, so among equal extremes the earliest point in Datas gets
            // the callout.
            if (d.Value > HighValue) {
                HighValue = d.Value;
                PHighPoint = p;
            }
            if (d.Value < LowValue) {
                LowValue = d.Value;
                PLowPoint = p;
            }
        }
        if (ShowLine && i > 0 && !(prev == gfx::Point{0, 0}))
            DrawPenArrowLine(c, prev.x, prev.y, p.x, p.y, lineColor, LineWidth, LineStyle,
                             TZrKovraArrowHeadStyle::ahsNone, TZrKovraArrowHeadWidthStyle::ahwsSmall,
                             TZrKovraArrowHeadLengthStyle::ahlsSmall);
        if (ShowMarker) {
            if (chart->IsMonochrome)
                DrawMarker(c, MonoMarkerStyle, p.x, p.y, clBlack, false);
            else
                DrawMarker(c, MarkerStyle, p.x, p.y, MarkerColor, false);
        }
        prev = p;
    }
    // With a single point the high and the low would be the same place, so callouts need at least
    // two.
    HasHighLow = IsAutoHighLow && LinePointList.size() >= 2;
}

void TZrKovraSeries::paintBars() {
    BarRectList.clear();
    const std::optional<TSeriesFrame> frame = seriesFrameOf(*this);
    if (!frame)
        return;
    const TZrKovraChart* chart = &frame->chart;
    const TZrKovraVerticalAxis* ax = &frame->axis;
    const TZrKovraHorizontalAxis& date = frame->date;
    const TPaneScale sc = frame->scale;
    gfx::Canvas& c = frame->canvas;
    const int count = Parent->BarsCount;
    for (const TZrKovraOneData& d : Datas) {
        if (!ax->IsDataValid(d))
            continue;
        // Centres the group of bars on the date. With BarWidth 10 and four bars, x0 is 20 left of
        // the date and the bars start at -20, -10, 0 and 10. With three, the integer half gives
        // -10 and the odd count takes 5 more, so they start at -15, -5 and 5.
        double x0 = DateX(date, d.VEndDate) - (count / 2) * BarWidth;
        if (count % 2 == 1)
            x0 -= BarWidth / 2.0;
        const int left = KovraRound(x0 + BarIndex * BarWidth);
        const int right = left + BarWidth;
        int base, end;
        // When the scale does not cross zero, bars stand on the edge where the scale starts: the
        // bottom, or the top if reversed. Otherwise they grow from the zero line. For a scale of
        // -50 to 150 over rows 0 to 200, base is 150; a value of 100 ends at row 50 and -50 ends
        // at row 200.
        if (sc.S >= 0 || sc.E <= 0) {
            base = sc.Rev ? sc.Top : sc.Bottom;
            end = sc.Y(d.Value);
        } else {
            base = sc.YOfScale(0);
            const double dy = sc.t(d.Value) / (sc.E - sc.S) * sc.h();
            end = KovraRound(sc.Rev ? base + dy : base - dy);
        }
        const gfx::Rect r = normalized(left, end, right, base);
        // A bar that does not fit wholly in the pane is dropped, not clipped. It also stays out of
        // BarRectList, so it has neither a flag nor a hit area.
        if (!(r.left >= Parent->Rect.left && r.right <= Parent->Rect.right && r.top >= Parent->Rect.top &&
              r.bottom <= Parent->Rect.bottom))
            continue;
        if (r.height() == 0) {
            c.setPen(gfx::Pen::solid(ColorToRGB(Color)));
            c.moveTo({r.left, r.top});
            c.lineTo({r.right, r.top});
        } else if (chart->IsMonochrome) {
            DrawPattern(c, BarFilledStyle, r, XorColor(clBlack, clWhite), false);
        } else {
            c.fillSolid(r, ColorToRGB(Color));
        }
        if (chart->IsMonochrome) {
            c.setPen(gfx::Pen::solid(0));
            // A frame would cover a bar this small entirely, so one vertical line through its
            // middle stands for it: edges 10 and 12 give a line at 11.
            if (r.width() < 3 || r.height() < 3) {
                const int mx = KovraRound((r.left + r.right) / 2.0);
                c.moveTo({mx, r.top});
                c.lineTo({mx, r.bottom});
            } else {
                c.frameRect(r, gfx::Brush::solid(0));
            }
        }
        // The base and end rows are kept beside the rectangle because normalized() loses which way
        // the bar grew, and PaintFlags needs that.
        BarRectList.push_back({r, d, base, end});
    }
}

// Puts a value flag on each bar the last paintBars kept. Only that method fills BarRectList, so
// line series have no flags.
void TZrKovraSeries::PaintFlags() {
    const TZrKovraChart* chart = chartOf(*this);
    if (!IsUseFlag || !chart || !chart->Canvas)
        return;
    gfx::Canvas& c = *chart->Canvas;
    for (const TZrKovraBarRect& b : BarRectList) {
        const int cx = b.Rect.left + KovraRound(b.Rect.width() / 2.0);
        // The flag sits beyond the bar's free end, 5 pixels away. A bar from base 150 up to 50 has
        // its stem end at 45 and its box on rows 25 to 45; one from 150 down to 200 has them at
        // 205 and 205 to 225. A bar of no height counts as upward.
        const int fy = b.Base < b.End ? b.End + 5 : b.End - 5;
        c.setPen(gfx::Pen::solid(0, 1));
        c.moveTo({cx, b.End});
        c.lineTo({cx, fy});
        const std::string text = platform::text::cp936ToUtf8(FormatNumberText(DataFormat, Decimals, b.Data.Value));
        // The font has to be set before textExtent, or the box would be sized for whatever font
        // the canvas held.
        c.setFont(FlagTextFont.ToGfx());
        const gfx::Size t = c.textExtent(text);
        const int w = std::max(t.cx + 10, 30);
        const int top = fy > b.End ? fy : fy - 20;
        const gfx::Rect box{cx - KovraRound(w / 2.0), top, cx + KovraRound(w / 2.0), top + 20};
        textBox(c, *chart, box, IsFlagFilled, FlagFilledColor, IsFlagBorder, FlagBorderColor, FlagTextFont, text,
                cx - KovraRound(t.cx / 2.0), top + KovraRound((20 - t.cy) / 2.0));
    }
}

// Draws an arrow with its tip on the point and a text box at its tail. The caller must have
// checked that the series has a chart, as chartOf is dereferenced here.
void TZrKovraSeries::callout(gfx::Canvas& c, gfx::Point p, double AValue) {
    const TZrKovraChart& chart = *chartOf(*this);
    c.setPen(gfx::Pen::solid(0, 1));
    const std::string text = platform::text::cp936ToUtf8(FormatNumberText(DataFormat, Decimals, AValue));
    c.setFont(HighLowTextFont.ToGfx());
    const gfx::Size t = c.textExtent(text);
    const int w = std::max(t.cx + 10, 30);
    auto stroke = [&](int x2, int y2) {
        c.moveTo(p);
        c.lineTo({x2, y2});
    };
    int bl, br;
    // The box goes towards the middle of the chart: right of a point in the left half, left of one
    // in the right half, and likewise down or up. For text 40 wide, w is 50 and a right-hand box
    // spans p.x + 11 to p.x + 61.
    if (p.x < chart.Left + KovraRound(chart.Width / 2.0)) {
        stroke(p.x + 12, p.y);
        stroke(p.x + 7, p.y + 4);
        stroke(p.x + 7, p.y - 4);
        bl = p.x + 11, br = p.x + 11 + w;
    } else {
        stroke(p.x - 12, p.y);
        stroke(p.x - 7, p.y + 4);
        stroke(p.x - 7, p.y - 4);
        bl = p.x - 11 - w, br = p.x - 11;
    }
    int bt, bb;
    if (p.y < chart.Top + KovraRound(chart.Height / 2.0))
        bt = p.y, bb = p.y + t.cy + 4;
    else
        bt = p.y - t.cy - 4, bb = p.y;
    const gfx::Rect box{bl, bt, br, bb};
    textBox(c, chart, box, IsAutoHighLowFilled, AutoHighLowFilledColor, IsAutoHighLowBorder, AutoHighLowBorderColor,
            HighLowTextFont, text, bl + KovraRound((w - t.cx) / 2.0), bt + KovraRound((bb - bt - t.cy) / 2.0));
}

void TZrKovraSeries::PaintHighLow() {
    const TZrKovraChart* chart = chartOf(*this);
    if (!HasHighLow || !IsAutoHighLow || !chart || !chart->Canvas)
        return;
    callout(*chart->Canvas, PHighPoint, HighValue);
    callout(*chart->Canvas, PLowPoint, LowValue);
}

// Draws a sample 35 pixels wide and one text line high. The height is measured with the font the
// canvas has on entry, so the caller selects the legend font first. Without a chart the sample is
// drawn in colour.
void TZrKovraSeries::DrawLegend(gfx::Canvas& ACanvas, int AX, int AY) {
    const TZrKovraChart* chart = chartOf(*this);
    const bool mono = chart && chart->IsMonochrome;
    const int th = ACanvas.textExtent("Wg").cy;
    if (SeriesType == TZrKovraSeriesType::stLine) {
        const int y = AY + th / 2;
        if (ShowLine)
            DrawPenArrowLine(ACanvas, AX, y, AX + 35, y, mono ? clBlack : Color, LineWidth, LineStyle,
                             TZrKovraArrowHeadStyle::ahsNone, TZrKovraArrowHeadWidthStyle::ahwsSmall,
                             TZrKovraArrowHeadLengthStyle::ahlsSmall);
        if (ShowMarker) {
            if (mono)
                DrawMarker(ACanvas, MonoMarkerStyle, AX + 17, y, clBlack, false);
            else
                DrawMarker(ACanvas, MarkerStyle, AX + 17, y, MarkerColor, false);
        }
        return;
    }
    const gfx::Rect r{AX, AY, AX + 35, AY + th};
    if (mono) {
        ACanvas.fillSolid(r, ColorToRGB(clWhite));
        DrawPattern(ACanvas, BarFilledStyle, r, XorColor(clBlack, clWhite), false);
        ACanvas.frameRect(r, gfx::Brush::solid(0));
    } else {
        ACanvas.fillSolid(r, ColorToRGB(Color));
    }
}

bool TZrKovraSeries::IsInObjectRegion(int X, int Y) {
    TZrKovraOneData d{};
    return Visible && HitTest(X, Y, d);
}

// Finds the datum under a pixel from the shapes of the last paint; AData is written only on a hit.
// Visibility is not checked here but in IsInObjectRegion. Stacked series report no hit, since
// their bricks are held by the sub-chart.
bool TZrKovraSeries::HitTest(int X, int Y, TZrKovraOneData& AData) const {
    if (SeriesType == TZrKovraSeriesType::stBar) {
        for (const TZrKovraBarRect& b : BarRectList)
            if (inclusiveContains(b.Rect, X, Y)) {
                AData = b.Data;
                return true;
            }
        return false;
    }
    if (SeriesType != TZrKovraSeriesType::stLine)
        return false;
    if (!ShowLine) {
        if (!ShowMarker)
            return false;
        for (const TZrKovraLinePoint& p : LinePointList)
            if (std::abs(p.P.x - X) <= 3 && std::abs(p.P.y - Y) <= 3) {
                AData = p.Data;
                return true;
            }
        return false;
    }
    for (std::size_t i = 1; i < LinePointList.size(); ++i) {
        const TZrKovraLinePoint& A = LinePointList[i - 1];
        const TZrKovraLinePoint& B = LinePointList[i];
        if (B.P == gfx::Point{X, Y}) {
            AData = B.Data;
            return true;
        }
        if (A.P == gfx::Point{X, Y}) {
            AData = A.Data;
            return true;
        }
        int date = -1;
        // A vertical segment gets its own case, because the interpolation below divides by the
        // difference in x. A hit on it belongs to the date of its first point.
        if (A.P.x == B.P.x) {
            if (A.P.x == X && std::min(A.P.y, B.P.y) <= Y && Y <= std::max(A.P.y, B.P.y))
                date = A.Data.VEndDate;
        } else if (B.P.x != X && inclusiveContains(normalized(A.P.x, A.P.y, B.P.x, B.P.y), X, Y) &&
                   IsPointNearLine(A.P.x, A.P.y, B.P.x, B.P.y, X, Y)) {
            // Reads the date off the segment in proportion to x. With date 40000 at x 100 and
            // 40010 at x 110, x 104 gives 40004; if the series has no value for that day, the
            // search goes on to the next segment.
            date = KovraRound(A.Data.VEndDate +
                              double(X - A.P.x) * (B.Data.VEndDate - A.Data.VEndDate) / double(B.P.x - A.P.x));
        }
        if (date < 0)
            continue;
        // An interpolated place counts only where the series has a point.
        for (const TZrKovraOneData& d : Datas)
            if (d.VEndDate == date) {
                AData = d;
                return true;
            }
    }
    return false;
}

// --- stacked bricks -----------------------------------------------------------------

namespace {

// Bricks by column, then from the top.
bool brickOrder(const gfx::Rect& a, const gfx::Rect& b) { return a.left != b.left ? a.left < b.left : a.top < b.top; }

}  // namespace

void TZrKovraSubChart::PaintStacked() {
    // This list owns the bricks, while ChainHeads, Next and Pred are plain pointers into it, so
    // both lists are emptied together and before any early return.
    StackedBarBrickList.clear();
    ChainHeads.clear();
    const TZrKovraChart* chart = Parent;
    if (!chart || !chart->Canvas)
        return;
    gfx::Canvas& c = *chart->Canvas;
    c.setPen(gfx::Pen::solid(0, 1));
    std::vector<TZrKovraSeries*> stacked;
    for (auto& s : Datas)
        if (s->Visible && s->SeriesType == TZrKovraSeriesType::stStackedBar)
            stacked.push_back(s.get());
    if (stacked.empty())
        return;
    // The axis of the first visible stacked series sets the scale for all bricks, while each value
    // is checked against the axis of its own series.
    const TZrKovraVerticalAxis* ax = stacked.front()->UsedAxis();
    if (ax->IsLogarithmic()) {
        for (TZrKovraSeries* s : stacked) {
            double mn, mx;
            // Called for its side effect of refreshing AbsDiff, the sort key below; the minimum
            // and maximum are not used. The sorted order decides which series is lower in a chain
            // and which is painted later.
            s->AbsMaxMinDiff(mn, mx);
        }
        SortListByFloatKey(
            0, int(stacked.size()) - 1, [&](int i) { return stacked[std::size_t(i)]->AbsDiff; },
            [&](int i, int j) { std::swap(stacked[std::size_t(i)], stacked[std::size_t(j)]); });
    }
    const TZrKovraHorizontalAxis& date = *chart->BottomAxis;
    const TPaneScale sc = PaneScaleOf(*ax, Rect);
    if (date.EndValue == date.StartValue || sc.Degenerate())
        return;
    // A bar takes 85% of a period's share of the axis, held between 1 and 40 pixels. On 600
    // pixels, 30 periods give 17, while 5 periods would give 102 and are cut to 40.
    const int width = std::max(1, std::min(KovraRound(0.85 * (date.RightAxisX - date.LeftAxisX) / PeriodCount()), 40));
    // On a log axis the scale value 0 is the logarithm of 1, so there bricks start from the row of
    // value 1.
    const int y0 = sc.YOfScale(0);
    const int h = sc.h();
    std::vector<TZrKovraStackedBrick*> tails;  // the last brick of each chain, by ChainHeads index
    // A date's chain by hash: with many dates a scan of the heads per brick
    // made a paint grow with the square of the dates.
    std::unordered_map<int, std::size_t> chainOfDate;
    // Bars one pixel wide (more dates than columns) share columns: a
    // series' bricks of one column in one colour are filled as the runs of
    // rows they cover, one fill a run, after the series as before the next
    // one, so every pixel ends in the colour it had brick by brick.
    const bool byColumn = width == 1 && !chart->IsMonochrome;
    std::vector<gfx::Rect> columnBricks;
    // Paints one series' collected bricks and empties the list for the next. In one column, rows
    // 10 to 20, 20 to 35 and 40 to 50 become two fills, 10 to 35 and 40 to 50. The check before
    // the sort saves work when the dates already came in order.
    const auto fillColumns = [&](gfx::Color ink) {
        if (!std::is_sorted(columnBricks.begin(), columnBricks.end(), brickOrder))
            std::sort(columnBricks.begin(), columnBricks.end(), brickOrder);
        for (std::size_t i = 0; i < columnBricks.size();) {
            gfx::Rect run = columnBricks[i++];
            for (; i < columnBricks.size() && columnBricks[i].left == run.left && columnBricks[i].top <= run.bottom;
                 ++i)
                run.bottom = std::max(run.bottom, columnBricks[i].bottom);
            // The maximum matters when a brick lies inside the run so far; taking its bottom
            // directly would shorten the run.
            c.fillSolid(run, ink);
        }
        columnBricks.clear();
    };
    for (TZrKovraSeries* s : stacked) {
        const TZrKovraVerticalAxis* sax = s->UsedAxis();
        for (const TZrKovraOneData& d : s->Datas) {
            if (!sax->IsDataValid(d))
                continue;
            auto brick = std::make_unique<TZrKovraStackedBrick>();
            TZrKovraStackedBrick* b = brick.get();
            b->Data = d;
            b->Series = s;
            // One index serves chainOfDate, ChainHeads and tails. A new date gets the current size
            // of ChainHeads, so the branch for new chains must push to both vectors exactly once.
            const auto [at, isNew] = chainOfDate.try_emplace(d.VEndDate, ChainHeads.size());
            const std::size_t chain = at->second;
            if (!isNew) {
                // Total is the running sum along the chain regardless of sign: 10, -4 and 5 give
                // 10, 6 and 11.
                b->Total = tails[chain]->Total + d.Value;
                // The last earlier brick of the same sign becomes the support, so positive and
                // negative values stack apart: after 10 and -4, a 5 stands on the 10. Zero goes
                // with the negatives. The new brick is linked in after this walk, so it cannot
                // find itself.
                for (TZrKovraStackedBrick* p = ChainHeads[chain]; p; p = p->Next)
                    if ((p->Data.Value > 0) == (d.Value > 0))
                        b->Pred = p;
                // One that stood on a brick left out of the pane stands on zero.
                if (b->Pred && !b->Pred->Drawn)
                    b->Pred = nullptr;
                tails[chain]->Next = b;
                tails[chain] = b;
            } else {
                b->Total = d.Value;
                ChainHeads.push_back(b);
                tails.push_back(b);
            }
            const int left = KovraRound((date.RightAxisX - date.LeftAxisX) * DateFraction(date, d.VEndDate) +
                                        date.LeftAxisX - width / 2.0);
            const int right = left + width;
            const double r = sc.t(d.Value) / (sc.E - sc.S);
            int ya, yb;
            // The first brick of its sign starts at the zero row. For a scale of -50 to 150 on
            // rows 0 to 200, y0 is 150 and a value of 40 ends at row 110.
            if (!b->Pred) {
                ya = y0;
                yb = KovraRound(sc.Rev ? y0 + r * h : y0 - r * h);
            } else if (!sc.Log) {
                const bool down = sc.Rev ? d.Value >= 0 : d.Value < 0;
                // A linear brick adds its own length to the edge of the one below. Starting from
                // that already rounded edge leaves no gap: a 20 standing on the 40 above covers
                // rows 110 to 90.
                const int len = KovraRound(std::fabs(r) * h);
                if (down)
                    ya = b->Pred->Rect.bottom, yb = ya + len;
                else
                    ya = b->Pred->Rect.top, yb = ya - len;
            } else {
                // Lengths do not add up on a log axis, so the far edge is placed by the value
                // itself, measured from y0, and the near edge is that of the brick below. With 1
                // to 100 over 200 rows, a 10 covers rows 200 to 100 and a 100 on it covers 100 to
                // 0.
                ya = sc.Rev ? b->Pred->Rect.bottom : b->Pred->Rect.top;
                yb = KovraRound(sc.Rev ? y0 + std::fabs(r) * h : y0 - std::fabs(r) * h);
            }
            b->Rect = normalized(left, ya, right, yb);
            // A brick that leaves the pane's rows is not drawn, yet it stays in its chain and in
            // the list and still counts in the totals.
            if (b->Rect.top >= Rect.top && b->Rect.bottom <= Rect.bottom) {
                b->Drawn = true;
                if (byColumn) {
                    if (!b->Rect.isEmpty())
                        columnBricks.push_back(b->Rect);
                } else if (!chart->IsMonochrome) {
                    c.fillSolid(b->Rect, ColorToRGB(s->Color));
                } else {
                    DrawPattern(c, s->BarFilledStyle, b->Rect, XorColor(clBlack, clWhite), false);
                    c.setPen(gfx::Pen::solid(0, 1));
                    auto line = [&](int x1, int y1, int x2, int y2) {
                        c.moveTo({x1, y1});
                        c.lineTo({x2, y2});
                    };
                    // At two pixels or less the side lines would cover the pattern, so only top
                    // and bottom are drawn.
                    if (b->Rect.width() > 2) {
                        line(b->Rect.left, b->Rect.top, b->Rect.left, b->Rect.bottom);
                        line(b->Rect.right, b->Rect.top, b->Rect.right, b->Rect.bottom);
                    }
                    line(b->Rect.left, b->Rect.top, b->Rect.right, b->Rect.top);
                    line(b->Rect.left, b->Rect.bottom, b->Rect.right, b->Rect.bottom);
                }
            }
            // Moving the unique_ptr hands over ownership but does not move the brick, so the
            // pointers in the chains stay valid as the list grows.
            StackedBarBrickList.push_back(std::move(brick));
        }
        if (byColumn)
            fillColumns(ColorToRGB(s->Color));
    }
}

}  // namespace kovra
