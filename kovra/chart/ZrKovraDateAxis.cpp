// The chart's date axis: mode, range and step from the visible series, and
// its line, ticks, grid, labels and title.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "kovra/chart/ZrKovraChartMath.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

using C = TZrKovraChartFreqType;
// Marks MinValue and MaxValue as not set yet. Prepare compares against it with ==, which is exact
// because a double holds this integer without rounding.
constexpr double kUnset = 2147483647.0;

// Drops the time of day first, so a moment late on 31 December still counts to that year.
int yearOf(double ADay) {
    int y, m, d;
    DecodeKovraDay(int(ADay), y, m, d);
    return y;
}

// 0 Sunday .. 6 Saturday; day 0 was a Saturday.
int dayOfWeek(int ADay) { return ((ADay % 7) + 6) % 7; }

// Takes the day before the first of the next month, which leaves leap years to the encoder: any
// day of February 2024 gives 1 March minus 1, 29 February. December is handled apart because m + 1
// would be 13.
int lastDayOfMonth(int ADay) {
    int y, m, d;
    DecodeKovraDay(ADay, y, m, d);
    return m == 12 ? EncodeKovraDay(y, 12, 31) : EncodeKovraDay(y, m + 1, 1) - 1;
}

// The date is the UTC one, as the clock is floored to days with no time zone applied.
// GetDateTextHeight uses just its year, to build a sample label.
int todayDay() {
    using namespace std::chrono;
    const year_month_day ymd{floor<days>(system_clock::now())};
    return EncodeKovraDay(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())));
}

// The field need not be terminated: strnlen stops at 61 bytes. Text is converted from code page
// 936 before trimming, and a title of nothing but blanks comes back empty, which PaintTitle takes
// as no title.
std::string titleOf(const char (&AField)[61]) {
    const std::string s = platform::text::cp936ToUtf8(std::string_view(AField, strnlen(AField, 61)));
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Fallback used by the constructor and by fromProfile when no profile supplies axis properties.
// TickMajor and TickMinor of 0 make paintSide draw ticks outwards from the axis.
THorizontalAxisProps builtInProps() {
    THorizontalAxisProps p{};
    p.ShowAxis = 1;
    p.ShowTickMarks = 1;
    p.TickMajor = 0;
    p.TickMinor = 0;
    p.IsIntervalAutomatic = 1;
    p.NumberOfMajor = 5;
    p.MinorPerMajor = 1;
    p.IsLimitsAutomatic = 1;
    p.TitleLocation = static_cast<std::uint8_t>(THorizontalAxisTitleLocateion::halRight);
    p.TitleAlignment = static_cast<std::uint8_t>(THorizontalAxisTitleAlignment::haaInside);
    p.GridColor = clBtnFace;
    p.GridStyle = 0;
    p.GridWidth = 1;
    p.AxisColor = 0;
    p.AxisWidth = 1;
    return p;
}

}  // namespace

TZrKovraHorizontalAxis::TZrKovraHorizontalAxis(TZrKovraChart* AParent) : Parent(AParent) { AxisProps = builtInProps(); }

// Falls back piece by piece. The layout flags and title font come from the one profile picked as
// p; the label font and axis properties try the user profile, then the default one. With p null
// the flags keep their present values. The type is reset to hatBottom here, so a caller that wants
// a top axis must set HorizonAxisType afterwards.
void TZrKovraHorizontalAxis::fromProfile(const TZrKovraProfile* AUser, const TZrKovraProfile* ADefault,
                                         bool AUserFirst) {
    HorizonAxisType = TZrKovraHorizontalAxisType::hatBottom;
    BigAxisScaleFreqType = C::cfMonthly;
    const TZrKovraProfile* p = AUserFirst ? AUser : ADefault;
    if (p) {
        IsTwoLines = p->IsTwoLines;
        ScaleLabelType = p->IsVerticalText ? TZrKovraScaleLabelType::sltVer : TZrKovraScaleLabelType::sltHor;
        IsCenterTickMarks = p->IsCenterTickMarks;
        IsPadoutWholeYear = p->IsWholeYear;
        SetDateFormatIndex(p->DateFormatIndex);
    }
    if (p && p->XAxisTitleFontProps)
        Font.SetFromProps(*p->XAxisTitleFontProps);
    else
        Font.Assign("Arial", 8, false);
    // With no label font in either profile, LabelFont is left as it was.
    if (AUserFirst && AUser && AUser->XAxisLabelFontProps)
        LabelFont.SetFromProps(*AUser->XAxisLabelFontProps);
    else if (ADefault && ADefault->XAxisLabelFontProps)
        LabelFont.SetFromProps(*ADefault->XAxisLabelFontProps);
    // The whole structure is taken from one source; single members are not merged between
    // profiles.
    if (AUserFirst && AUser && AUser->BottomAxisProps)
        AxisProps = *AUser->BottomAxisProps;
    else if (ADefault && ADefault->BottomAxisProps)
        AxisProps = *ADefault->BottomAxisProps;
    else
        AxisProps = builtInProps();
}

void TZrKovraHorizontalAxis::Initialize() {
    fromProfile(Parent ? Parent->UserProfile : nullptr, Parent ? Parent->DefaultProfile : nullptr, true);
}

// Passing a null user profile and false makes every lookup skip the user's settings.
void TZrKovraHorizontalAxis::InitializeDefault() {
    fromProfile(nullptr, Parent ? Parent->DefaultProfile : nullptr, false);
}

// Gives the finer frequency that divides a major step, such as quarters in a year or two-year
// blocks in ten years. Monthly and shorter steps, and values not listed, give days.
TZrKovraChartFreqType TZrKovraHorizontalAxis::SmallAxisScaleFreqType() const {
    switch (BigAxisScaleFreqType) {
        case C::cfTwoMonths:
        case C::cfQuarterly:
            return C::cfMonthly;
        case C::cfSemiAnnual:
        case C::cfYearly:
            return C::cfQuarterly;
        case C::cfTwoYears:
        case C::cfFiveYears:
            return C::cfYearly;
        case C::cfTenYears:
            return C::cfTwoYears;
        default:
            return C::cfEveryday;
    }
}

std::string TZrKovraHorizontalAxis::DisplayName() const { return SelectTextByLanguage("水平轴", "Horizontal"); }

// Works in a fixed order: day mode, data range, step, padding, then the step width and minor count
// that depend on them all. LeftAxisX and RightAxisX must be set beforehand for OneBigScale to be
// right, and Parent must not be null.
void TZrKovraHorizontalAxis::Prepare() {
    const TZrKovraChart& chart = *Parent;
    // Counts calendar days when the chart asks for non-trading days or its data contains some;
    // otherwise the axis runs on workdays.
    AxisMode = (chart.IsNonTradingDay || chart.IsExistNonTradingDayData()) ? TZrKovraHorizontalAxisMode::hamEveryday
                                                                           : TZrKovraHorizontalAxisMode::hamWorkingDay;
    MinValue = MaxValue = kUnset;
    // Starts at the coarsest value considered and is lowered by the scan, since a smaller
    // enumerator means a finer frequency. After the loop it holds the finest frequency among the
    // observations used.
    HighestFrequency = C::cfYearly;
    for (const auto& sc : chart.SubCharts)
        for (const auto& s : sc->Datas) {
            if (!s->Visible || s->Datas.empty())
                continue;
            for (const TZrKovraOneData& d : s->Datas) {
                // An omitted user observation affects neither the range nor the frequency.
                if (chart.IsOmitObservation && d.IsUserObs)
                    continue;
                const double v = d.VEndDate;
                if (MinValue == kUnset || v < MinValue)
                    MinValue = v;
                if (MaxValue == kUnset || v > MaxValue)
                    MaxValue = v;
                const C f = FreqTypeToChartFreq(s->Frequency);
                if (f < HighestFrequency)
                    HighestFrequency = f;
            }
        }
    // No observation qualified. The step and minor count keep their earlier values, and MinValue
    // and MaxValue stay at the sentinel.
    if (MinValue == kUnset) {
        StartValue = EndValue = 0;
        return;
    }
    // A difference of calendar years, not elapsed time: 31 December 2019 to 2 January 2023 counts
    // as 4 and selects yearly steps. The tests run from longest to shortest and the first match
    // wins, so their order matters. A 100-day range within one year falls through to cfMonthly.
    const int years = yearOf(MaxValue) - yearOf(MinValue);
    const double days = MaxValue - MinValue;
    C step;
    if (years >= 80)
        step = C::cfTenYears;
    else if (years >= 30)
        step = C::cfFiveYears;
    else if (years >= 16)
        step = C::cfTwoYears;
    else if (years >= 4)
        step = C::cfYearly;
    else if (days > 730)
        step = C::cfQuarterly;
    else if (days > 365)
        step = C::cfTwoMonths;
    else if (days > 90)
        step = C::cfMonthly;
    else if (days > 42)
        step = C::cfWeekly;
    else if (days > 14)
        step = C::cfTwoDays;
    else
        step = C::cfEveryday;
    // Avoids steps finer than the data when there are few periods to show. Monthly data over 80
    // days would get cfWeekly from the tests above, but with fewer than 10 months in range it is
    // raised to cfMonthly.
    if (step < HighestFrequency && ChartFreqPeriodsBetween(HighestFrequency, int(MinValue), int(MaxValue)) < 10)
        step = HighestFrequency;
    BigAxisScaleFreqType = step;

    // The data's own ends, kept so that the bar padding below can tell whether year padding has
    // already moved an end.
    const double a = MinValue, b = MaxValue;
    // Stretches the range from year end to year end: data from 31 March 2021 to 30 June 2023
    // becomes 31 December 2020 to 31 December 2023. Steps shorter than a month are left alone.
    if (IsPadoutWholeYear && step >= C::cfMonthly) {
        MinValue = EncodeKovraDay(yearOf(MinValue) - 1, 12, 31);
        MaxValue = EncodeKovraDay(yearOf(MaxValue), 12, 31);
    }
    const TZrKovraFreqType period = ChartFreqToFreqType(HighestFrequency);
    // Leaves one data period of room beyond the outer bars. An end already moved by year padding
    // is not widened again, but one that was on 31 December anyway still equals the data end and
    // is.
    if (chart.HasBarSeries()) {
        if (MinValue == a)
            MinValue = IncDateByFreq(period, int(a), -1);
        if (MaxValue == b)
            MaxValue = IncDateByFreq(period, int(b), 1);
    }
    // A single date would give a range of zero width, with nothing to divide by in DatePos, so it
    // gets one data period on each side.
    if (MinValue == MaxValue) {
        MinValue = IncDateByFreq(period, int(MinValue), -1);
        MaxValue = IncDateByFreq(period, int(MaxValue), 1);
    }
    // Has to follow all the padding, because a padded end can land on a day the working-day axis
    // does not count.
    if (AxisMode == TZrKovraHorizontalAxisMode::hamWorkingDay) {
        MinValue = PrevWorkday(int(MinValue));
        MaxValue = NextWorkday(int(MaxValue));
    }
    StartValue = MinValue;
    EndValue = MaxValue;

    // StepCount reads the range, mode and step from the members, so it must run after they are
    // final.
    const double n = StepCount();
    OneBigScale = n > 0 ? (RightAxisX - LeftAxisX) / n : 0;
    const bool working = AxisMode == TZrKovraHorizontalAxisMode::hamWorkingDay;
    // Major ticks already fall at the data's own frequency, so no minor ticks are wanted.
    // Otherwise SmallScaleNums is the number of parts in a major step, not of ticks: 3 parts need
    // 2 minor ticks between the major ones.
    if (step == HighestFrequency) {
        SmallScaleNums = 0;
    } else {
        switch (step) {
            case C::cfTwoDays:
                SmallScaleNums = 2;
                break;
            case C::cfWeekly:
                // One part per day of the week that the axis counts.
                SmallScaleNums = working ? 5 : 7;
                break;
            case C::cfMonthly:
                SmallScaleNums = 3;
                break;
            case C::cfTwoMonths:
                SmallScaleNums = 2;
                break;
            case C::cfQuarterly:
                SmallScaleNums = 3;
                break;
            case C::cfYearly:
                SmallScaleNums = 4;
                break;
            case C::cfTwoYears:
                SmallScaleNums = 2;
                break;
            case C::cfFiveYears:
            case C::cfTenYears:
                SmallScaleNums = 5;
                break;
            default:
                SmallScaleNums = 0;
                break;
        }
    }
}

// The result can be fractional and ignores leap days: 1095 days at yearly steps give 3, 366 days
// give slightly over 1. That is enough for sizing OneBigScale; the ticks themselves are placed
// from real dates by NextScaleDate and DatePos.
double TZrKovraHorizontalAxis::StepCount() const {
    const bool working = AxisMode == TZrKovraHorizontalAxisMode::hamWorkingDay;
    const int mn = int(MinValue), mx = int(MaxValue);
    const double span = MaxValue - MinValue;
    const double dayCount = working ? CountWorkdaysBetween(mn, mx) : span;
    switch (BigAxisScaleFreqType) {
        case C::cfEveryday:
            return dayCount;
        case C::cfTwoDays:
            return dayCount / 2;
        case C::cfWeekly:
            return working ? CountWorkdaysBetween(mn, mx) / 5.0 : span / 7;
        case C::cfMonthly:
            return CountMonthSteps(mn, mx);
        case C::cfTwoMonths:
            return CountMonthSteps(mn, mx) / 2.0;
        case C::cfQuarterly:
            return CountMonthSteps(mn, mx) / 3.0;
        case C::cfSemiAnnual:
            return CountMonthSteps(mn, mx) / 6.0;
        case C::cfYearly:
            return span / 365;
        case C::cfTwoYears:
            return span / 730;
        case C::cfFiveYears:
            return span / 1825;
        case C::cfTenYears:
            return span / 3650;
        // Zero makes OneBigScale zero, and paintSide then draws nothing.
        default:
            return 0;
    }
}

// A nonzero DateFormatIndex overrides the automatic choice. Otherwise the style depends on both
// the step and the finest data: yearly steps over daily data give 10, over quarterly data 8, and
// over yearly data 1.
int TZrKovraHorizontalAxis::StyleNumber() const {
    if (DateFormatIndex != 0)
        return DateFormatIndex;
    const bool fineData =
        HighestFrequency == C::cfEveryday || HighestFrequency == C::cfTwoDays || HighestFrequency == C::cfWeekly;
    switch (BigAxisScaleFreqType) {
        case C::cfUndated:
            return 8;
        case C::cfEveryday:
        case C::cfTwoDays:
        case C::cfWeekly:
            return IsChineseUI() ? 6 : 15;
        case C::cfMonthly:
        case C::cfTwoMonths:
            return fineData ? 10 : 4;
        case C::cfQuarterly:
            return fineData ? 10 : 8;
        case C::cfSemiAnnual:
            return fineData ? 10 : 3;
        default:
            if (fineData)
                return 10;
            switch (HighestFrequency) {
                case C::cfMonthly:
                case C::cfTwoMonths:
                    return 4;
                case C::cfQuarterly:
                    return 8;
                case C::cfSemiAnnual:
                    return 3;
                case C::cfUndated:
                    return 8;
                default:
                    return 1;
            }
    }
}

std::string TZrKovraHorizontalAxis::LabelText(int ADay) const { return FormatDateLabel(StyleNumber(), ADay); }

// Maps a date to an x coordinate without clamping, so dates beyond the range can land outside the
// axis; paintSide relies on this to see when it has walked off the end.
double TZrKovraHorizontalAxis::DatePos(double ADay) const {
    const double w = RightAxisX - LeftAxisX;
    // Here x is proportional to workdays, so weekends take no width. On an axis from 100 to 600
    // with 10 workdays, a date 4 workdays in lies at 100 + 4 * 500 / 10 = 300.
    if (AxisMode == TZrKovraHorizontalAxisMode::hamWorkingDay &&
        (BigAxisScaleFreqType == C::cfTwoDays || BigAxisScaleFreqType == C::cfWeekly)) {
        const int all = CountWorkdaysBetween(int(MinValue), int(MaxValue));
        if (all == 0)
            return LeftAxisX;
        // Multiplied in 64 bits, as a long range times a wide axis could overflow an int, and
        // divided last to keep the fraction.
        const long long product = static_cast<long long>(CountWorkdaysBetween(int(MinValue), int(ADay))) *
                                  static_cast<long long>(RightAxisX - LeftAxisX);
        return LeftAxisX + double(product) / all;
    }
    if (MaxValue == MinValue)
        return LeftAxisX;
    return LeftAxisX + (ADay - MinValue) * w / (MaxValue - MinValue);
}

// Gives the anchor from which paintSide walks in both directions. It need not be the leftmost tick
// and may lie on either side of MinValue.
double TZrKovraHorizontalAxis::FirstScaleDate() const {
    const C step = BigAxisScaleFreqType;
    const int mn = int(MinValue);
    if (IsPadoutWholeYear && step >= C::cfMonthly)
        return MinValue;
    switch (step) {
        case C::cfEveryday:
            return MinValue;
        case C::cfTwoDays:
        case C::cfWeekly: {
            // Finds the first Sunday on or after the start; in working mode the anchor is the
            // Friday before it. From a Wednesday (3), Sunday is 4 days on and Friday 2. From a
            // Saturday, that Friday is the day before MinValue, so it lies left of the axis.
            const int dow = dayOfWeek(mn);
            const int sunday = dow == 0 ? mn : mn + (7 - dow);
            if (AxisMode == TZrKovraHorizontalAxisMode::hamWorkingDay)
                return sunday - 2;
            // When the data has this very step, ticks start on the first observation's side of the
            // range instead of on a Sunday.
            return step == HighestFrequency ? MinValue : sunday;
        }
        case C::cfMonthly:
        case C::cfTwoMonths: {
            // The last millisecond of the month's last day. For a MinValue at midnight the test
            // below holds just on that last day: 31 January is a little under 1 away, 30 January a
            // little under 2. The fraction is lost after this tick, since NextScaleDate works on
            // whole days.
            const double end = lastDayOfMonth(mn) + (86400000.0 - 1) / 86400000.0;
            return end - MinValue <= 1 ? MinValue : end;
        }
        default:
            return EncodeKovraDay(yearOf(MinValue), 12, 31);
    }
}

// Moves one major step forwards for ADir 1 and back for -1. Steps of several months or years are
// multiples of a base period, while weekly, monthly, quarterly and half-yearly steps convert
// directly in the default case.
double TZrKovraHorizontalAxis::NextScaleDate(double ADay, int ADir) const {
    const int d = int(ADay);
    const bool working = AxisMode == TZrKovraHorizontalAxisMode::hamWorkingDay;
    switch (BigAxisScaleFreqType) {
        case C::cfEveryday:
            return IncDateByFreq(working ? TZrKovraFreqType::ftDaily : TZrKovraFreqType::ftEveryday, d, ADir);
        case C::cfTwoDays:
            return IncDateByFreq(working ? TZrKovraFreqType::ftDaily : TZrKovraFreqType::ftEveryday, d, 2 * ADir);
        case C::cfTwoMonths:
            return IncDateByFreq(TZrKovraFreqType::ftMonthly, d, 2 * ADir);
        case C::cfTwoYears:
            return IncDateByFreq(TZrKovraFreqType::ftYearly, d, 2 * ADir);
        case C::cfFiveYears:
            return IncDateByFreq(TZrKovraFreqType::ftYearly, d, 5 * ADir);
        case C::cfTenYears:
            return IncDateByFreq(TZrKovraFreqType::ftYearly, d, 10 * ADir);
        case C::cfYearly:
            return IncDateByFreq(TZrKovraFreqType::ftYearly, d, ADir);
        case C::cfUndated:
            return d + ADir;
        default:
            return IncDateByFreq(ChartFreqToFreqType(BigAxisScaleFreqType), d, ADir);
    }
}

// Measures a sample label instead of the real ones, and returns 0 while there is no canvas. For
// vertical text the label's width is the height it takes up.
int TZrKovraHorizontalAxis::GetDateTextHeight() {
    if (!Parent || !Parent->Canvas)
        return 0;
    gfx::Canvas& c = *Parent->Canvas;
    gfx::ScopedFont sf(c, LabelFont.ToGfx());
    int y, m, d;
    DecodeKovraDay(todayDay(), y, m, d);
    // 24 December of this year, so that both month and day have two digits.
    const std::string label = LabelText(EncodeKovraDay(y, 12, 31) - 7);
    const TAxisDateLabel split = SplitAxisDateLabel(platform::text::utf8ToCp936(label));
    const bool vertical = ScaleLabelType == TZrKovraScaleLabelType::sltVer;
    if (IsTwoLines && split.LineCount == 2) {
        const gfx::Size a = c.textExtent(platform::text::cp936ToUtf8(split.Line1));
        const gfx::Size b = c.textExtent(platform::text::cp936ToUtf8(split.Line2));
        // The 3 is the gap that drawLabel leaves between two horizontal lines.
        return vertical ? std::max(a.cx, b.cx) : a.cy + b.cy + 3;
    }
    const gfx::Size s = c.textExtent(label);
    return vertical ? s.cx : s.cy;
}

void TZrKovraHorizontalAxis::Paint() {
    // The top axis takes over the bottom one's properties at each paint, so changes made to its
    // own are overwritten.
    if (this == Parent->TopAxis.get())
        AxisProps = Parent->BottomAxis->AxisProps;
    const bool shown =
        HorizonAxisType == TZrKovraHorizontalAxisType::hatBottom ? Parent->ShowBottomAxis : Parent->ShowTopAxis();
    gfx::Canvas& c = *Parent->Canvas;
    // ShowAxis governs just the base line; ticks, grid and labels are still drawn by paintSide
    // when the side is shown.
    if (AxisProps.ShowAxis && shown) {
        c.setPen(gfx::Pen::solid(ColorToRGB(AxisProps.AxisColor), SafePenWidth(AxisProps.AxisWidth)));
        c.setBrush(gfx::Brush::null());
        c.moveTo({LeftAxisX, AxisY});
        c.lineTo({RightAxisX, AxisY});
    }
    if (shown)
        paintSide();
}

// Draws a horizontal label at once, but collects a vertical one in AVertical, because its position
// can depend on the longest label. ASpans is shared by all calls of one paint, so the labels
// offered first win the space.
void TZrKovraHorizontalAxis::drawLabel(double x, int ADay, int AShift,
                                       std::vector<std::pair<int, std::string>>& AVertical,
                                       std::vector<std::pair<int, int>>& ASpans) {
    // A centred label sits half a step left of its tick, so the one for a tick on the left edge
    // would fall outside the axis.
    if (IsCenterTickMarks && x == LeftAxisX)
        return;
    const int xl = KovraRound(x - AShift);
    if (xl < LeftAxisX - 3 || xl > RightAxisX + 3)
        return;
    const std::string label = LabelText(ADay);
    gfx::Canvas& c = *Parent->Canvas;
    c.setFont(LabelFont.ToGfx());
    const bool vertical = ScaleLabelType == TZrKovraScaleLabelType::sltVer;
    const TAxisDateLabel split = SplitAxisDateLabel(platform::text::utf8ToCp936(label));
    const bool twoLines = IsTwoLines && split.LineCount == 2;
    const std::string l1 = twoLines ? platform::text::cp936ToUtf8(split.Line1) : label;
    const std::string l2 = twoLines ? platform::text::cp936ToUtf8(split.Line2) : std::string();
    const gfx::Size a = c.textExtent(l1), b = twoLines ? c.textExtent(l2) : gfx::Size{0, 0};
    // The columns the label takes across the axis; one that would run into
    // a label drawn already is left out, so that dense ticks keep every
    // other label (or fewer) readable.
    const int tx = int(std::trunc(x)) - AShift;
    // Rotated text takes up its line height across the axis, plus a gap of 4 between two lines;
    // upright text takes its wider line.
    const int across = vertical ? (twoLines ? a.cy + b.cy + 4 : a.cy) : std::max(a.cx, b.cx);
    const std::pair<int, int> span{tx - across / 2, tx - across / 2 + across};
    constexpr int kLabelGap = 4;
    // Labels need 4 clear pixels between them: after a span of 180 to 221, the next one to the
    // right may start at 225 but not at 224.
    for (const auto& [from, to] : ASpans)
        if (span.first < to + kLabelGap && from < span.second + kLabelGap)
            return;
    ASpans.push_back(span);
    if (vertical) {
        AVertical.emplace_back(tx, label);
        return;
    }
    c.setTextColor(ColorToRGB(LabelFont.Color));
    c.setBkMode(gfx::BkMode::Transparent);
    const bool bottom = HorizonAxisType == TZrKovraHorizontalAxisType::hatBottom;
    if (twoLines) {
        // Text keeps 9 pixels from the axis, the length of a major tick. Above the axis, 12 is
        // that distance plus the gap of 3 between the lines.
        const int top = bottom ? AxisY + 9 : AxisY - a.cy - b.cy - 12;
        c.textOut(tx - a.cx / 2, top, l1);
        c.textOut(tx - b.cx / 2, top + a.cy + 3, l2);
        return;
    }
    c.textOut(tx - a.cx / 2, bottom ? AxisY + 9 : AxisY - a.cy - 9, label);
}

void TZrKovraHorizontalAxis::paintSide() {
    const double n = StepCount();
    // Computed again from the current axis ends, so the label shift fits the geometry being
    // painted even if it differs from that seen by Prepare.
    OneBigScale = n > 0 ? (RightAxisX - LeftAxisX) / n : 0;
    if (OneBigScale <= 0)
        return;
    gfx::Canvas& c = *Parent->Canvas;
    const THorizontalAxisProps& p = AxisProps;
    const bool bottom = HorizonAxisType == TZrKovraHorizontalAxisType::hatBottom;
    const int out = bottom ? 1 : -1;  // outward direction in y
    const gfx::Pen axisPen = gfx::Pen::solid(ColorToRGB(p.AxisColor), SafePenWidth(p.AxisWidth));
    const gfx::Pen gridPen{ToGfxPenStyle(static_cast<TPenStyle>(p.GridStyle)), SafePenWidth(p.GridWidth),
                           ColorToRGB(p.GridColor)};
    auto line = [&](const gfx::Pen& pen, int x1, int y1, int x2, int y2) {
        c.setPen(pen);
        c.setBrush(gfx::Brush::null());
        c.moveTo({x1, y1});
        c.lineTo({x2, y2});
    };
    // Kind 0 points outwards, 1 inwards, 2 crosses the axis, and other values draw nothing.
    auto tick = [&](int x, int len, int kind) {
        switch (kind) {
            case 0:
                line(axisPen, x, AxisY, x, AxisY + out * len);
                break;
            case 1:
                line(axisPen, x, AxisY, x, AxisY - out * len);
                break;
            case 2:
                line(axisPen, x, AxisY - len, x, AxisY + len);
                break;
            default:
                break;
        }
    };
    // Moves labels left to the middle of the step that ends at their tick: a step of 61.5 pixels
    // gives 30 + 1 = 31.
    const int shift = IsCenterTickMarks ? int(std::trunc(OneBigScale / 2)) + 1 : 0;
    std::vector<std::pair<int, std::string>> vertical;
    std::vector<std::pair<int, int>> spans;
    const double first = FirstScaleDate();
    // Walks right from the anchor, then left from it again, until the labels leave the axis.
    for (int dir : {1, -1}) {
        double date = first;
        // The bound ends the walk even if the dates fail to reach the edge.
        for (int guard = 0; guard < 100000; ++guard) {
            const double x = DatePos(date);
            // Tests just the edge being approached. A forward walk can start left of the axis, so
            // the tick code below checks both sides itself.
            const bool inside = dir > 0 ? KovraRound(x) <= RightAxisX + 3 : KovraRound(x) >= LeftAxisX - 3;
            const double next = NextScaleDate(date, dir);
            if (inside) {
                const int tx = int(std::trunc(x));
                if (p.ShowGrid)
                    line(gridPen, tx, Parent->BottomAxis->AxisY, tx, Parent->TopAxis->AxisY);
                if (p.ShowTickMarks && LeftAxisX - 3 <= tx && tx <= RightAxisX + 3)
                    tick(tx, 9, p.TickMajor);
                if (SmallScaleNums > 0 && p.ShowTickMarks && p.TickMinor != 3) {
                    const int nx = int(std::trunc(DatePos(next)));
                    // Whole pixels, negative on the leftward walk. A gap of 61 in 5 parts gives
                    // 12, so ticks stand at 12, 24, 36 and 48 and the last part takes the spare
                    // pixel. With fewer pixels than parts, s is 0 and no minor ticks are drawn.
                    const int s = (nx - tx) / SmallScaleNums;
                    for (int i = 1; i < SmallScaleNums && s != 0; ++i) {
                        const int xi = tx + i * s;
                        if (xi > RightAxisX)
                            break;
                        // Skips instead of stopping, as later ticks of the same step may lie
                        // inside the axis.
                        if (LeftAxisX <= xi)
                            tick(xi, 4, p.TickMinor);
                    }
                }
            }
            // The walk ends by label position, not tick position: with centred labels, a tick past
            // the right edge can still own a label that fits.
            const int xl = KovraRound(x - shift);
            if ((dir > 0 && xl > RightAxisX + 3) || (dir < 0 && xl < LeftAxisX - 3))
                break;
            // Both walks visit the anchor; its label is left to the forward one.
            if (dir > 0 || date != first)
                drawLabel(x, int(date), shift, vertical, spans);
            // Stops if a step makes no progress, which would otherwise repeat the same tick.
            if (next == date)
                break;
            date = next;
        }
    }
    if (vertical.empty())
        return;
    // Rotated labels, reading downwards, centred on their ticks.
    c.setFont(LabelFont.ToGfx());
    c.setTextColor(ColorToRGB(LabelFont.Color));
    // The longest label sets a common top edge for labels above the axis; below it they hang from
    // a fixed distance.
    int stripHeight = 0;
    for (const auto& v : vertical)
        stripHeight = std::max(stripHeight, c.textExtent(v.second).cx);
    for (const auto& [cx, label] : vertical) {
        const TAxisDateLabel split = SplitAxisDateLabel(platform::text::utf8ToCp936(label));
        if (IsTwoLines && split.LineCount == 2) {
            const std::string l1 = platform::text::cp936ToUtf8(split.Line1);
            const std::string l2 = platform::text::cp936ToUtf8(split.Line2);
            const gfx::Size a = c.textExtent(l1), b = c.textExtent(l2);
            const int across = a.cy + b.cy + 4, along = std::max(a.cx, b.cx);
            const int left = cx - across / 2;
            const int top = bottom ? AxisY + 11 : AxisY - stripHeight - 11;
            // The first line goes in the right-hand column, since lines of text turned to read
            // downwards follow one another from right to left. The shorter line is centred along
            // the longer.
            DrawVerticalText(c, left + b.cy + 4, top + (along - a.cx) / 2, l1);
            DrawVerticalText(c, left, top + (along - b.cx) / 2, l2);
            continue;
        }
        const gfx::Size s = c.textExtent(label);
        DrawVerticalText(c, cx - s.cy / 2, bottom ? AxisY + 11 : AxisY - stripHeight - 11, label);
    }
}

// Draws nothing for an empty title or without a canvas. The height comes from the axis on its own
// side, while the left, right and adjacent positions use the bottom axis's ends for both sides.
void TZrKovraHorizontalAxis::PaintTitle() {
    const std::string title = titleOf(AxisProps.Title);
    if (title.empty() || !Parent->Canvas)
        return;
    gfx::Canvas& c = *Parent->Canvas;
    c.setFont(Font.ToGfx());
    c.setTextColor(ColorToRGB(Font.Color));
    c.setBkMode(gfx::BkMode::Transparent);
    const gfx::Size s = c.textExtent(title);
    const TZrKovraHorizontalAxis& b = *Parent->BottomAxis;
    const TZrKovraHorizontalAxis& t = *Parent->TopAxis;
    const bool bottom = HorizonAxisType == TZrKovraHorizontalAxisType::hatBottom;
    int y;
    // Values not listed, like haaInside, place the title 2 pixels within the plot side of the
    // axis.
    switch (static_cast<THorizontalAxisTitleAlignment>(AxisProps.TitleAlignment)) {
        case THorizontalAxisTitleAlignment::haaOutside:
            y = bottom ? b.AxisY + 2 : t.AxisY - s.cy - 2;
            break;
        case THorizontalAxisTitleAlignment::haaAcross:
            y = (bottom ? b.AxisY : t.AxisY) - s.cy / 2;
            break;
        default:
            y = bottom ? b.AxisY - s.cy - 2 : t.AxisY + 2;
            break;
    }
    int x;
    switch (static_cast<THorizontalAxisTitleLocateion>(AxisProps.TitleLocation)) {
        case THorizontalAxisTitleLocateion::halAdjacent:
            x = b.RightAxisX + 2;
            break;
        case THorizontalAxisTitleLocateion::halMiddle:
            x = LeftAxisX + (RightAxisX - LeftAxisX) / 2;
            break;
        case THorizontalAxisTitleLocateion::halLeft:
            x = b.LeftAxisX;
            break;
        default:
            x = b.RightAxisX - s.cx;
            break;
    }
    c.textOut(x, y, title);
}

}  // namespace kovra
