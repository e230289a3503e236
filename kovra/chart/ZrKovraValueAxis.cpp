// A pane's value axis: data range, margins, limits, interval, and its line,
// ticks, grid, labels, zero line and title on a linear or log scale.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "core/format/ZrFormat.h"
#include "kovra/chart/ZrKovraChartMath.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// CalcRange leaves these in MinValue and MaxValue when no valid value was found, and GetLabelWidth
// tests for kMinUnset to recognise that case.
constexpr double kMinUnset = 1.7e308;
constexpr double kMaxUnset = 5e-324;
// The limit also ends a walk whose step is too small to change v in double arithmetic.
constexpr int kWalkLimit = 10000;  // no scale has more labels than pixels

// The last fallback, used when neither profile holds a record for the pane and side. Fields not
// set below are zero from the empty braces.
TVerticalAxisProps3 builtInVerticalProps() {
    TVerticalAxisProps3 p{};
    p.ShowAxis = 1;
    p.ShowTickMarks = 1;
    p.TickMajor = static_cast<std::uint8_t>(TTickMajor::tmjOutSide);
    p.TickMinor = static_cast<std::uint8_t>(TTickMinor::tmnNone);
    p.IsRoundNumbers = 1;
    p.IsIntervalMajorAuto = 1;
    p.IsIntervalMinorAuto = 1;
    p.NumberOfMajor = 5;
    p.MinorPerMajor = 3;
    p.IsLimitsMinAuto = 1;
    p.IsLimitsMaxAuto = 1;
    // NaN stands for no limit: CalcRange skips a NaN limit even when its automatic flag is off.
    p.LimitsMinimum = std::numeric_limits<double>::quiet_NaN();
    p.LimitsMaximum = std::numeric_limits<double>::quiet_NaN();
    p.TitleLocation = static_cast<std::uint8_t>(TVerticalAxisTitleLocation::valTop);
    p.TitleAlignment = static_cast<std::uint8_t>(TVerticalAxisTitleAlignment::vaaInside);
    p.GridColor = clBtnFace;
    p.GridStyle = 0;
    p.GridWidth = 1;
    p.ZeroLineColor = 0;
    p.ZeroLineStyle = static_cast<std::uint8_t>(TPenStyle::psDot);
    p.ZeroLineWidth = 1;
    p.AxisColor = 0;
    p.AxisWidth = 1;
    return p;
}

using TAxisField = std::unique_ptr<TVerticalAxisProps3> TZrKovraProfile::*;
// Returns a pointer to member rather than the record, so one lookup serves both the user and the
// default profile. Panes outside 0 to 2 give nullptr, which callers must test before use.
TAxisField axisField(int APane, TZrKovraAxisType ASide) {
    const bool left = ASide == TZrKovraAxisType::atLeft;
    switch (APane) {
        case 0:
            return left ? &TZrKovraProfile::TopChartLeftAxisProps : &TZrKovraProfile::TopChartRightAxisProps;
        case 1:
            return left ? &TZrKovraProfile::MiddleChartLeftAxisProps : &TZrKovraProfile::MiddleChartRightAxisProps;
        case 2:
            return left ? &TZrKovraProfile::BottomChartLeftAxisProps : &TZrKovraProfile::BottomChartRightAxisProps;
        default:
            return nullptr;
    }
}

// Rounds to the fewest decimals that keep a value within 1 % of itself.
double roundWithinOnePercent(double u) {
    // Zero would make the relative error below a division by zero.
    if (u == 0 || !std::isfinite(u))
        return u;
    // For 20 / 7 = 2.857, 3 is 5 % off and 2.9 is 1.5 % off, so the result is 2.86.
    for (int d = 0; d <= 20; ++d) {
        const double scale = std::pow(10.0, d);
        const double r = std::nearbyint(u * scale) / scale;
        if (std::fabs(u - r) / std::fabs(u) <= 0.01)
            return r;
    }
    // Reached by values too small for 20 decimals, which come back unrounded.
    return u;
}

// One significant digit: above 1 half away from zero at the leading digit,
// otherwise half to even at the first non-zero decimal. 0 when it fails.
double roundToOneDigit(double u) {
    if (!std::isfinite(u) || u <= 0)
        return 0;
    // The scale is the power of ten of the leading digit: 37 gives 10 and becomes 40, 0.037 gives
    // 0.01 and becomes 0.04.
    const double scale = std::pow(10.0, std::floor(std::log10(u)));
    // For the smallest denormals the power underflows to 0, and dividing by it would give
    // infinity.
    if (!std::isfinite(scale) || scale == 0)
        return 0;
    // The two roundings differ on ties: 25 becomes 30, while 0.25 becomes 0.2.
    if (u > 1)
        return std::round(u / scale) * scale;
    return std::nearbyint(u / scale) * scale;
}

// The field is a fixed 61-byte array in code page 936. strnlen keeps the read inside it when no
// terminator is present, and the trimming runs on the converted UTF-8 text.
std::string trimmedTitle(const char (&AField)[61]) {
    const std::string s = platform::text::cp936ToUtf8(std::string_view(AField, strnlen(AField, 61)));
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

// Sets built-in values only. The profiles are not consulted until Initialize or InitializeDefault
// runs.
TZrKovraVerticalAxis::TZrKovraVerticalAxis(TZrKovraSubChart* AParent, TZrKovraAxisType AType)
    : Parent(AParent), AxisType(AType) {
    AxisProps = builtInVerticalProps();
    Font.Assign("Arial", 8, false);
}

// Loads fonts and properties with the user profile first. Labels and properties then try the
// default profile, while the title font goes straight to Arial 8. With no label font in either
// profile, LabelFont keeps what it had.
void TZrKovraVerticalAxis::Initialize() {
    const TZrKovraChart* chart = Parent ? Parent->Parent : nullptr;
    const TZrKovraProfile* user = chart ? chart->UserProfile : nullptr;
    const TZrKovraProfile* def = chart ? chart->DefaultProfile : nullptr;
    if (user && user->YAxisTitleFontProps)
        Font.SetFromProps(*user->YAxisTitleFontProps);
    else
        Font.Assign("Arial", 8, false);
    if (user && user->YAxisLabelFontProps)
        LabelFont.SetFromProps(*user->YAxisLabelFontProps);
    else if (def && def->YAxisLabelFontProps)
        LabelFont.SetFromProps(*def->YAxisLabelFontProps);
    // The pane index and side choose the record. Its contents are copied, so later edits of
    // AxisProps leave the profile as it was.
    const TAxisField field = Parent ? axisField(Parent->SubChartIndex(), AxisType) : nullptr;
    if (field && user && (user->*field))
        AxisProps = *(user->*field);
    else if (field && def && (def->*field))
        AxisProps = *(def->*field);
    else
        AxisProps = builtInVerticalProps();
}

// The same loading as Initialize with the user profile left out, so user choices on this axis are
// replaced by the defaults.
void TZrKovraVerticalAxis::InitializeDefault() {
    const TZrKovraChart* chart = Parent ? Parent->Parent : nullptr;
    const TZrKovraProfile* def = chart ? chart->DefaultProfile : nullptr;
    if (def && def->YAxisTitleFontProps)
        Font.SetFromProps(*def->YAxisTitleFontProps);
    else
        Font.Assign("Arial", 8, false);
    if (def && def->YAxisLabelFontProps)
        LabelFont.SetFromProps(*def->YAxisLabelFontProps);
    const TAxisField field = Parent ? axisField(Parent->SubChartIndex(), AxisType) : nullptr;
    if (field && def && (def->*field))
        AxisProps = *(def->*field);
    else
        AxisProps = builtInVerticalProps();
}

// An axis without a parent has pane -1 and, like pane 2, is named as the bottom chart.
std::string TZrKovraVerticalAxis::DisplayName() const {
    const int pane = Parent ? Parent->SubChartIndex() : -1;
    const std::string paneName = pane == 0   ? SelectTextByLanguage("上图", "Top Chart")
                                 : pane == 1 ? SelectTextByLanguage("中图", "Middle Chart")
                                             : SelectTextByLanguage("下图", "Bottom Chart");
    const std::string side = AxisType == TZrKovraAxisType::atLeft ? SelectTextByLanguage("左轴", "Left Axis")
                                                                  : SelectTextByLanguage("右轴", "Right Axis");
    return paneName + " - " + side;
}

// Decides which observations count for the range and for IsUsed. The answer depends on the chart's
// omit flag and the current scale, so switching to a log scale can change it.
bool TZrKovraVerticalAxis::IsDataValid(const TZrKovraOneData& AData) const {
    // A missing observation (NaN) is a gap: no point, no part of the range.
    if (std::isnan(AData.Value))
        return false;
    const TZrKovraChart* chart = Parent ? Parent->Parent : nullptr;
    if (chart && chart->IsOmitObservation && AData.IsUserObs)
        return false;
    // A log scale takes only values above zero, since zero and negatives have no logarithm.
    return !(IsLogarithmic() && !(AData.Value > 0));
}

// One visible series on this side with valid data is enough. Paint draws nothing for an axis that
// fails this test.
bool TZrKovraVerticalAxis::IsUsed() const {
    if (!Parent)
        return false;
    return std::any_of(Parent->Datas.begin(), Parent->Datas.end(),
                       [this](const auto& s) { return s->Visible && s->AxType == AxisType && s->IsHasValidData(); });
}

// The mirrored copy is drawn only while the opposite axis is not shown, so the two cannot overlap.
bool TZrKovraVerticalAxis::DuplicateApplies() const {
    if (!AxisProps.IsDuplicateOpposite || !Parent)
        return false;
    return AxisType == TZrKovraAxisType::atLeft ? !Parent->IsShowRightAxis() : !Parent->IsShowLeftAxis();
}

// Pads the data range into an axis range. AStart and AEnd are outputs that stay untouched when
// either bound is not finite.
void TZrKovraVerticalAxis::expandRange(double& AStart, double& AEnd, double AMax, double AMin, TZrKovraChartType AType,
                                       bool ALog) {
    if (!std::isfinite(AMax) || !std::isfinite(AMin))
        return;
    // Equal bounds would give an empty range, so the value is padded by a third of itself: 6 gives
    // 4 to 8.
    if (AMax == AMin) {
        const double pad = AMin == 0 ? 2 : std::fabs(AMin / 3);
        AStart = AMin - pad;
        AEnd = AMax + pad;
    } else {
        // The padding is 5 % of the span at each padded end: a line over 10 to 30 runs from 9 to
        // 31.
        const double pad = (AMax - AMin) * 0.1 / 2;
        switch (AType) {
            case TZrKovraChartType::ctBar:
            case TZrKovraChartType::ctStackedBar:
                // Bars grow from a baseline, so padding may not push non-negative data below 0: 1
                // to 41 pads to -1 and starts at 0. On a log scale bars start at 0.
                AStart = ALog ? 0 : AMin >= 0 ? std::max(AMin - pad, 0.0) : AMin - pad;
                break;
            case TZrKovraChartType::ctScatterPlot:
                // Scatter plots get no padding at the low end.
                AStart = AMin;
                break;
            default:
                AStart = AMin - pad;
                break;
        }
        AEnd = AMax + pad;
    }
    // A product of at least 0 means the data does not cross zero, and then padding must not cross
    // it either: -41 to -1 would end at 1 and is cut to 0.
    if (AMax * AMin >= 0) {
        if (AMax > 0) {
            if (AStart < 0)
                AStart = 0;
        } else if (AEnd > 0) {
            AEnd = 0;
        }
    }
}

// Recomputes MinValue and MaxValue from the data, then StartValue and EndValue for the scale. The
// order matters: padding first, then the zero option, then the manual limits, each working on the
// previous result. Drawing and measuring both start here.
void TZrKovraVerticalAxis::CalcRange() {
    if (!Parent || Parent->Datas.empty())
        return;
    bool anyPlain = false;
    double mn = kMinUnset, mx = kMaxUnset;
    for (const auto& s : Parent->Datas) {
        if (s->AxType != AxisType || !s->Visible || s->SeriesType == TZrKovraSeriesType::stStackedBar)
            continue;
        for (const TZrKovraOneData& d : s->Datas) {
            if (!IsDataValid(d))
                continue;
            // The flag, not the unset constants, marks the first value. Otherwise a maximum of -5
            // would lose to the tiny positive kMaxUnset.
            if (!anyPlain || d.Value < mn)
                mn = d.Value;
            if (!anyPlain || d.Value > mx)
                mx = d.Value;
            anyPlain = true;
        }
    }
    struct TMerge {
        double Total = 0, Positive = 0, Negative = 0;
    };
    // Stacked bars that share an end date form one column, so their values are added per day
    // across series before any minimum or maximum is taken.
    std::map<int, TMerge> merge;
    for (const auto& s : Parent->Datas) {
        if (s->AxType != AxisType || !s->Visible || s->SeriesType != TZrKovraSeriesType::stStackedBar)
            continue;
        for (const TZrKovraOneData& d : s->Datas) {
            if (!IsDataValid(d))
                continue;
            // Positive and negative parts stack apart: 3, 4 and -2 on one day reach up to 7 and
            // down to -2.
            TMerge& m = merge[d.VEndDate];
            m.Total += d.Value;
            (d.Value > 0 ? m.Positive : m.Negative) += d.Value;
        }
    }
    if (!merge.empty()) {
        // The sums begin at 0, so P is at least 0 and N at most 0, which keeps the base of the
        // column in the data range.
        double P = merge.begin()->second.Positive, N = merge.begin()->second.Negative;
        for (const auto& [day, m] : merge) {
            P = std::max(P, m.Positive);
            N = std::min(N, m.Negative);
        }
        // Plain series on the same axis widen the stacked range. Without any, the unset constants
        // must not take part.
        mn = anyPlain ? std::min(mn, N) : N;
        mx = anyPlain ? std::max(mx, P) : P;
        anyPlain = true;
    }
    MinValue = mn;
    MaxValue = mx;
    if (!anyPlain)
        return;  // nothing to scale: the range stays as it was
    const TZrKovraChartType type = Parent->ChartType;
    if (!IsLogarithmic()) {
        expandRange(StartValue, EndValue, MaxValue, MinValue, type, false);
    } else if (MaxValue > 0) {
        if (MinValue < 0)
            MinValue = 0;
        // A log axis keeps two ranges: OrigStartValue and OrigEndValue in data units, StartValue
        // and EndValue as powers of ten. For a line over 10 to 1000 these are 0 to 1049.5 and 0.9
        // to 3.1.
        expandRange(OrigStartValue, OrigEndValue, MaxValue, MinValue, type, true);
        // The floor of 1e-11 keeps log10 finite when the minimum is 0, as it is with stacked bars.
        expandRange(StartValue, EndValue, std::log10(MaxValue), std::log10(MinValue > 1e-11 ? MinValue : 1e-11), type,
                    true);
        if (OrigStartValue < 0) {
            OrigStartValue = 0;
            StartValue = 0;
        }
    }
    const TVerticalAxisProps3& p = AxisProps;
    // A positive product means both ends lie on the same side of zero. The nearer end moves: 20 to
    // 50 becomes 0 to 50, and -50 to -20 becomes -50 to 0.
    if (!IsLogarithmic() && p.IsAlwaysIncludeZero && StartValue * EndValue > 0) {
        if (StartValue > 0)
            StartValue = 0;
        else
            EndValue = 0;
    }
    // The packed record's doubles are copied, not bound to a reference.
    const double limitMin = p.LimitsMinimum, limitMax = p.LimitsMaximum;
    // A manual minimum can widen a linear range but not cut into it: with a start of 9, a limit of
    // 0 gives 0 and a limit of 20 leaves 9.
    if (!p.IsLimitsMinAuto && !std::isnan(limitMin)) {
        if (!IsLogarithmic()) {
            StartValue = std::min(StartValue, limitMin);
        } else if (limitMin > 0) {
            // StartValue holds an exponent here, so the limit is converted before the two are
            // compared.
            StartValue = std::min(StartValue, std::log10(limitMin));
            OrigStartValue = std::min(OrigStartValue, limitMin);
        } else if (limitMin == 0) {
            StartValue = 0;
            OrigStartValue = 0;
        }
    }
    // The mirror case: on a linear scale the larger of the padded end and the limit wins.
    if (!p.IsLimitsMaxAuto && !std::isnan(limitMax)) {
        if (!IsLogarithmic())
            EndValue = std::max(EndValue, limitMax);
        else if (limitMax > 0)
            EndValue = std::max(EndValue, std::log10(limitMax));
    }
}

// Picks the distance between major labels, in the units of the bounds passed in. AUnit is the
// previous interval, handed back when the span is zero or not finite.
double TZrKovraVerticalAxis::CalcScaleUnit(double AUnit, double AMax, double AMin, int ATextHeight) const {
    const double span = std::fabs(AMax - AMin);
    // A fixed number of intervals divides the span: 20 in 7 parts gives 2.857, rounded to 2.86.
    if (!AxisProps.IsIntervalMajorAuto && AxisProps.NumberOfMajor > 0)
        return roundWithinOnePercent(span / AxisProps.NumberOfMajor);
    if (span == 0 || !std::isfinite(span))
        return AUnit;
    // The loops find the power of ten that leaves s above 1 and at most 10: a span of 22 gives 10,
    // 0.5 gives 0.1 and 100 gives 10.
    double unit = 1, s = span;
    while (s > 10)
        unit *= 10, s /= 10;
    while (s <= 1)
        unit /= 10, s *= 10;
    const int height = Parent ? Parent->Rect.bottom - Parent->Rect.top : 0;
    // k is how many labels fit in 90 % of the height, at most 8: 200 pixels with 14-pixel text
    // would fit 12, so k is 8. Without a text height k is 0, the test below fails, and the
    // division by k is not reached.
    const int k = ATextHeight > 0 ? std::min(8, static_cast<int>(std::trunc(height * 0.9 / ATextHeight))) : 0;
    // Too few labels at the power of ten means a finer unit: a span of 22 with k = 8 gives 22 / 8
    // = 2.75, rounded to 3.
    if (span / unit < k)
        unit = roundToOneDigit(span / k);
    return unit;
}

// Looks for a subdivision that needs no more decimals than the unit, trying 3, 4, 2 and then 5
// parts. The count is one less than the parts: for 20, a third is not whole but a quarter is 5, so
// there are 3 ticks.
void TZrKovraVerticalAxis::CalcMinorTicks() {
    const int d = GetDecimalCount(ScaleUnit);
    if (GetDecimalCount(ScaleUnit / 3) == d)
        MinorTicksCount = 2;
    else if (GetDecimalCount(ScaleUnit / 4) == d)
        MinorTicksCount = 3;
    else if (GetDecimalCount(ScaleUnit / 2) == d)
        MinorTicksCount = 1;
    else if (GetDecimalCount(ScaleUnit / 5) == d)
        MinorTicksCount = 4;
    else
        MinorTicksCount = 1;
}

// Gives 0 without a canvas, which CalcScaleUnit takes as no room for labels.
int TZrKovraVerticalAxis::textHeightWg() const {
    const TZrKovraChart* chart = Parent ? Parent->Parent : nullptr;
    if (!chart || !chart->Canvas)
        return 0;
    gfx::ScopedFont sf(*chart->Canvas, LabelFont.ToGfx());
    return chart->Canvas->textExtent("Wg").cy;
}

// AValue is in data units, so callers on a log scale must raise 10 to the axis value first.
std::string TZrKovraVerticalAxis::LabelOfValue(double AValue, int ADecimals) const {
    if (AxisProps.IsUseThousand)
        return FormatNumberText(TZrKovraDataFormatType::dftFixed, ADecimals, AValue);
    if (ADecimals >= 1)
        return core::format::FormatFloat(GetNumberFormatText(TZrKovraDataFormatType::dftFixed, ADecimals), AValue);
    // The pattern prints at least one digit, no decimals and no thousands separators.
    return core::format::FormatFloat("########0", AValue);
}

// Measures the room the labels need. It is not a plain getter: it recalculates the range and
// overwrites ScaleUnit, which Paint later sets again from the padded range.
int TZrKovraVerticalAxis::GetLabelWidth() {
    const TZrKovraChart* chart = Parent ? Parent->Parent : nullptr;
    if (!chart || !chart->Canvas)
        return 0;
    Parent->FixStackedAxis();
    CalcRange();
    const int th = textHeightWg();
    // The interval comes from the data bounds when they differ. A single value or no data falls
    // back to the axis range, taken in data units on a log scale.
    if (MinValue != MaxValue && MinValue != kMinUnset)
        ScaleUnit = CalcScaleUnit(ScaleUnit, MaxValue, MinValue, th);
    else if (IsLogarithmic())
        ScaleUnit = CalcScaleUnit(ScaleUnit, OrigEndValue, OrigStartValue, th);
    else
        ScaleUnit = CalcScaleUnit(ScaleUnit, EndValue, StartValue, th);
    if (ScaleUnit == 0 || !std::isfinite(ScaleUnit))
        return 0;
    const int d = GetDecimalCount(ScaleUnit);
    const double hi = IsLogarithmic() ? std::pow(10.0, EndValue) : EndValue;
    const double lo = IsLogarithmic() ? std::pow(10.0, StartValue) : StartValue;
    gfx::Canvas& c = *chart->Canvas;
    gfx::ScopedFont sf(c, LabelFont.ToGfx());
    // Only the two ends of the range are measured, as the candidates for the widest label.
    return std::max(c.textExtent(LabelOfValue(hi, d)).cx, c.textExtent(LabelOfValue(lo, d)).cx);
}

// Maps an axis value, an exponent on a log scale, to a pixel. With a rectangle from 0 to 200 and a
// range of 0 to 50, 10 lands on 160, or on 40 when reversed. The range must not be empty, since k
// divides by it, and results outside the rectangle are not clipped.
int TZrKovraVerticalAxis::ValueToY(double v) const {
    const int top = Parent->Rect.top, bottom = Parent->Rect.bottom;
    const double k = std::fabs(double(top - bottom) / (EndValue - StartValue));
    return IsReversed() ? static_cast<int>(std::trunc(top + k * (v - StartValue)))
                        : static_cast<int>(std::trunc(bottom - k * (v - StartValue)));
}

// Draws everything belonging to one major value: grid line, tick, the minor ticks after it and the
// label. The horizontal positions come from the bottom axis, so that axis must already hold its
// current layout.
void TZrKovraVerticalAxis::drawMajor(double v, int y, int ADecimals) {
    TZrKovraChart& chart = *Parent->Parent;
    gfx::Canvas& c = *chart.Canvas;
    const int top = Parent->Rect.top, bottom = Parent->Rect.bottom;
    const int L = chart.BottomAxis->LeftAxisX, R = chart.BottomAxis->RightAxisX;
    const TVerticalAxisProps3& p = AxisProps;
    const std::string text = LabelOfValue(IsLogarithmic() ? std::pow(10.0, v) : v, ADecimals);
    // Callers also pass values beyond the range. Those get no grid line, major tick or label, but
    // their minor ticks may still fall inside.
    const bool inside = top <= y && y <= bottom;
    auto line = [&](const gfx::Pen& pen, int x1, int y1, int x2, int y2) {
        c.setPen(pen);
        c.setBrush(gfx::Brush::null());
        c.moveTo({x1, y1});
        c.lineTo({x2, y2});
    };
    // No grid line goes over the bottom edge or a shown top axis, where it would cover the axis
    // line.
    if (p.ShowGrid && inside && y != bottom && !(chart.ShowTopAxis() && y == chart.TopAxis->AxisY))
        line({ToGfxPenStyle(static_cast<TPenStyle>(p.GridStyle)), SafePenWidth(p.GridWidth), ColorToRGB(p.GridColor)},
             L, y, R, y);
    const gfx::Pen axisPen = gfx::Pen::solid(ColorToRGB(p.AxisColor), SafePenWidth(p.AxisWidth));
    // The pixels between two major values: at 4 pixels per unit and an interval of 10, 40.
    const double unitPixels = std::fabs(double(top - bottom) / (EndValue - StartValue)) * ScaleUnit;
    // More minor ticks than pixels would only draw the same pixels again.
    const int minorCount =
        std::min((p.IsIntervalMinorAuto || p.MinorPerMajor < 1) ? MinorTicksCount : static_cast<int>(p.MinorPerMajor),
                 std::max(1, bottom - top));
    c.setFont(LabelFont.ToGfx());
    c.setTextColor(ColorToRGB(LabelFont.Color));
    c.setBkMode(gfx::BkMode::Transparent);
    const gfx::Size ts = c.textExtent(text);
    // Draws ticks and label at one edge of the plot. own is true for the axis's real side, so a
    // mirrored copy does not count its major ticks twice.
    auto side = [&](bool leftSide, bool own) {
        const int x = leftSide ? L : R;
        // The sign points away from the plot, so one tick routine serves both sides: kind 0 goes
        // outward, 1 inward, 2 across, and others draw nothing.
        const int out = leftSide ? -1 : 1;
        auto tick = [&](int yy, int len, int kind) {
            switch (kind) {
                case 0:
                    line(axisPen, x, yy, x + out * len, yy);
                    break;
                case 1:
                    line(axisPen, x, yy, x - out * len, yy);
                    break;
                case 2:
                    line(axisPen, x - out * len, yy, x + out * len, yy);
                    break;
                default:
                    break;
            }
        };
        if (p.ShowTickMarks && inside) {
            tick(y, 9, p.TickMajor);
            if (own)
                ++MajorTicksCount;
        }
        // Minor ticks do not depend on the major value being inside. This is how the partial
        // interval at the start of the axis gets its ticks, from a major value below it.
        if (p.ShowTickMarks && !IsLogarithmic() && p.TickMinor != 3)
            for (int i = 1; i <= minorCount; ++i) {
                // With 40 pixels and 3 minor ticks the offsets are 10, 20 and 30, running toward
                // larger values.
                const double off = i * unitPixels / (minorCount + 1);
                const int yi = static_cast<int>(std::trunc(IsReversed() ? y + off : y - off));
                if (top <= yi && yi <= bottom)
                    tick(yi, 4, p.TickMinor);
            }
        if (inside)
            c.textOut(leftSide ? L - ts.cx - 9 : R + 12, y - ts.cy / 2, text);
    };
    const bool leftOwn = AxisType == TZrKovraAxisType::atLeft;
    side(leftOwn, true);
    if (DuplicateApplies())
        side(!leftOwn, false);
}

// Steps depend on each other: CalcRange sets the range, the interval is taken from it, and
// CalcMinorTicks reads the interval before drawMajor uses all three.
void TZrKovraVerticalAxis::Paint() {
    if (!Parent || !Parent->Parent || !Parent->Parent->Canvas || !IsUsed())
        return;
    TZrKovraChart& chart = *Parent->Parent;
    gfx::Canvas& c = *chart.Canvas;
    CalcRange();
    ScaleUnit = CalcScaleUnit(ScaleUnit, EndValue, StartValue, textHeightWg());
    if (std::isfinite(ScaleUnit) && ScaleUnit != 0)
        CalcMinorTicks();
    const int top = Parent->Rect.top, bottom = Parent->Rect.bottom;
    const int L = chart.BottomAxis->LeftAxisX, R = chart.BottomAxis->RightAxisX;
    const TVerticalAxisProps3& p = AxisProps;
    if (p.ShowAxis) {
        c.setPen(gfx::Pen::solid(ColorToRGB(p.AxisColor), SafePenWidth(p.AxisWidth)));
        const int x = AxisType == TZrKovraAxisType::atLeft ? L : R;
        c.moveTo({x, bottom});
        c.lineTo({x, top});
        if (DuplicateApplies()) {
            // L + R - x is the opposite edge, whichever side x is on.
            c.moveTo({L + R - x, bottom});
            c.lineTo({L + R - x, top});
        }
    }
    // Reset here because drawMajor counts up on each call.
    MajorTicksCount = 0;
    if (ScaleUnit != 0 && std::isfinite(ScaleUnit) && EndValue != StartValue && !IsLogarithmic()) {
        const int d = GetDecimalCount(ScaleUnit);
        // Starts on a multiple of the interval so that labels are round. Truncation goes toward
        // zero, and stepping two back covers negative starts: -7 with an interval of 5 starts at
        // -15, and drawMajor leaves out what lies outside.
        const double f = (std::trunc(StartValue / ScaleUnit) - 2) * ScaleUnit;
        auto ascend = [&](double from) {
            int n = 0;
            for (double v = from; v <= EndValue + ScaleUnit && n < kWalkLimit; v += ScaleUnit, ++n)
                drawMajor(v, ValueToY(v), d);
        };
        if (p.IsLimitsMinAuto && p.IsLimitsMaxAuto) {
            // A manual minimum that the data reaches becomes the first label, and the others count
            // from it: 3 with an interval of 5 gives 3, 8, 13. A NaN limit fails the comparison
            // and ends in the walk over multiples.
            ascend(f);
        } else if (!p.IsLimitsMinAuto && MinValue <= p.LimitsMinimum) {
            ascend(std::max(double{p.LimitsMinimum}, StartValue));
        } else if (!p.IsLimitsMaxAuto && p.IsLimitsMinAuto && MaxValue >= p.LimitsMaximum) {
            // With only the maximum set by hand, the walk runs downward so that the limit itself
            // gets a label.
            int n = 0;
            for (double v = std::min(double{p.LimitsMaximum}, EndValue); v >= StartValue && n < kWalkLimit;
                 v -= ScaleUnit, ++n)
                drawMajor(v, ValueToY(v), d);
        } else {
            ascend(f);
        }
    } else if (ScaleUnit != 0 && std::isfinite(ScaleUnit) && IsLogarithmic()) {
        // The log walk steps in data units, so it needs an interval from the original range
        // instead of the one taken from exponents.
        const double u = CalcScaleUnit(ScaleUnit, OrigEndValue, OrigStartValue, textHeightWg());
        if (u > 0 && std::isfinite(u)) {
            int d = GetDecimalCount(u);
            bool drawnAny = false;
            int lastY = 0, firstY = 0;
            const int gap = LabelFont.Size + 1;
            // Equal steps crowd together toward the top of a log scale, so a label is dropped when
            // it is within the font size plus one pixel of the last one drawn.
            auto candidate = [&](double logv, int decimals) {
                const int y = ValueToY(logv);
                if (drawnAny && std::abs(y - lastY) <= gap)
                    return;
                if (!drawnAny)
                    firstY = y;
                drawnAny = true;
                lastY = y;
                drawMajor(logv, y, decimals);
            };
            int n = 0;
            for (double v = u; v <= OrigEndValue && n < kWalkLimit; v += u, ++n)
                if (v >= OrigStartValue)
                    candidate(std::log10(v), d);
            // The second pass goes down from the first label of the first pass, so spacing is
            // measured from there and not from the topmost label.
            if (drawnAny)
                lastY = firstY;
            const double lower = MinValue < 1 ? MinValue : 1;
            double v = u;
            for (int k = 0; v >= 0 && k < kWalkLimit; ++k) {
                // Below 1 each value brings its own number of decimals, since the interval's count
                // would round it away.
                if (v < 1)
                    d = GetDecimalCount(v);
                // The same floor that CalcRange uses for a minimum of 0. Dividing alone would go
                // on far below the axis.
                if (v < 1e-11) {
                    if (StartValue == 0)
                        candidate(0, d);
                    break;
                }
                if (lower <= v && v <= OrigEndValue && std::log10(v) > StartValue)
                    candidate(std::log10(v), d);
                // Dividing by 2 and 5 in turn passes through each power of ten: 100, 50, 10, 5, 1,
                // 0.5.
                v = (k % 2 == 0) ? v / 2 : v / 5;
            }
        }
    }
    if (p.ShowZeroLine && !IsLogarithmic() && StartValue * EndValue < 0) {
        // B is the pixel of StartValue and T that of EndValue, so one formula serves both
        // directions. For -10 to 30 on 0 to 200, zero lies at 150, or at 50 when reversed.
        const int B = IsReversed() ? top : bottom, T = IsReversed() ? bottom : top;
        const int y = static_cast<int>(std::trunc(B - (0 - StartValue) / (EndValue - StartValue) * (B - T)));
        c.setPen({ToGfxPenStyle(static_cast<TPenStyle>(p.ZeroLineStyle)), SafePenWidth(p.ZeroLineWidth),
                  ColorToRGB(p.ZeroLineColor)});
        c.moveTo({L, y});
        c.lineTo({R, y});
    }
}

// Places the title from a vertical anchor and a side of the axis line. A blank title draws
// nothing.
void TZrKovraVerticalAxis::PaintTitle() {
    if (!Parent || !Parent->Parent || !Parent->Parent->Canvas)
        return;
    const std::string title = trimmedTitle(AxisProps.Title);
    if (title.empty())
        return;
    TZrKovraChart& chart = *Parent->Parent;
    gfx::Canvas& c = *chart.Canvas;
    c.setFont(Font.ToGfx());
    c.setTextColor(ColorToRGB(Font.Color));
    c.setBkMode(gfx::BkMode::Transparent);
    const gfx::Size s = c.textExtent(title);
    const int W = s.cx, H = s.cy;
    const int top = Parent->Rect.top, bottom = Parent->Rect.bottom;
    const int L = chart.BottomAxis->LeftAxisX, R = chart.BottomAxis->RightAxisX;
    int y;
    switch (static_cast<TVerticalAxisTitleLocation>(AxisProps.TitleLocation)) {
        case TVerticalAxisTitleLocation::valAbove:
            y = top - H;
            break;
        case TVerticalAxisTitleLocation::valMiddle:
            y = top + (bottom - top) / 2;
            break;
        case TVerticalAxisTitleLocation::valBottom:
            y = bottom;
            break;
        default:
            y = top;
            break;
    }
    const bool rotated = AxisProps.IsTitleRotated != 0;
    // Rotated text takes up its height horizontally and its width vertically, so the two swap
    // roles here and in ty.
    const int across = rotated ? H : W;
    auto xOf = [&](bool leftSide) {
        switch (static_cast<TVerticalAxisTitleAlignment>(AxisProps.TitleAlignment)) {
            case TVerticalAxisTitleAlignment::vaaOutside:
                return leftSide ? L - across - 2 : R + 2;
            case TVerticalAxisTitleAlignment::vaaAcross:
                return leftSide ? L - across / 2 : R - across / 2;
            default:
                return leftSide ? L + 2 : R - across - 2;
        }
    };
    // The text is centred on the anchor, so a title at the top extends half above the pane's edge.
    const int ty = rotated ? y - W / 2 : y - H / 2;
    const bool leftOwn = AxisType == TZrKovraAxisType::atLeft;
    const bool twice = DuplicateApplies();
    if (rotated)
        DrawVerticalTextPair(c, twice, xOf(leftOwn), ty, xOf(!leftOwn), ty, title);
    else
        DrawTextPair(c, twice, xOf(leftOwn), ty, xOf(!leftOwn), ty, title);
}

}  // namespace kovra
