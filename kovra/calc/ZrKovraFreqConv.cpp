// Frequency conversions: target ranges, target periods, assignment of the
// reference's observations to them and the values by method.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "kovra/calc/ZrKovraCalcOps.h"
#include "kovra/core/ZrKovraDates.h"

namespace kovra {

namespace {

using namespace std::chrono;
using F = TZrKovraFreqType;
using M = TZrKovraTransformMethod;

// Day 0 is 30 December 1899, so day 2 is 1 January 1900 and the last 16-bit day, 65535, is 4 June
// 2079. Hence the limits below, December 1899 and June 2079.
constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};
// Month indexes (year * 12 + month - 1) that can hold a day number.
constexpr int kFirstMonth = 1899 * 12 + 11, kLastMonth = 2079 * 12 + 5;

int dayOf(const year_month_day& ymd) { return static_cast<int>((sys_days{ymd} - kEpoch).count()); }
year_month_day ymdOf(int d) { return year_month_day{kEpoch + days{d}}; }
// Months are counted on one scale so that steps across years need no carry: 1 January 1900 gives
// 1900 * 12 + 0 = 22800, and monthOfIndex turns 22800 back into 1.
int monthIndexOf(int d) {
    const year_month_day ymd = ymdOf(d);
    return static_cast<int>(ymd.year()) * 12 + static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
}
int monthOfIndex(int mi) { return mi % 12 + 1; }
// The first and the last day of a month index; 0 outside the day range.
int firstOfMonth(int mi) {
    // The edge months need the day check as well: December 1899 passes this test, but its first
    // day lies before day 1 and gives 0.
    if (mi < kFirstMonth || mi > kLastMonth)
        return 0;
    const int d = dayOf(year{mi / 12} / month{static_cast<unsigned>(mi % 12 + 1)} / 1);
    return d >= 1 && d <= 65535 ? d : 0;
}
int lastOfMonth(int mi) {
    if (mi < kFirstMonth || mi > kLastMonth)
        return 0;
    // June 2079 has a valid first day but ends after day 65535, so its last day gives 0.
    const int d = dayOf(year_month_day_last{year{mi / 12}, month_day_last{month{static_cast<unsigned>(mi % 12 + 1)}}});
    return d >= 1 && d <= 65535 ? d : 0;
}
bool validDay(int d) { return d >= 1 && d <= 65535; }

// The end of the conversion range: the month ends of the months e1, e1 + k,
// ... (mod 12); with AUseIncomplete the first whose month is E's or later,
// otherwise the last on or before E.
int rangeEnd(int E, int k, int e1, bool AUseIncomplete) {
    // C++ remainders keep the sign, so k is added before the second %: month 1 with e1 = 3 and k =
    // 3 gives -2, then 1, which is not in the cycle.
    const auto inCycle = [&](int mi) { return ((monthOfIndex(mi) - e1) % k + k) % k == 0; };
    int mi = monthIndexOf(E);
    if (AUseIncomplete) {
        while (!inCycle(mi))
            ++mi;
    } else {
        // E's month is complete only if E is its last day. For E = 15 May 2020, k = 3 and e1 = 3,
        // the search starts at April and ends on 31 March 2020; with AUseIncomplete it climbs from
        // May to 30 June 2020.
        if (lastOfMonth(mi) != E)
            --mi;
        while (!inCycle(mi))
            --mi;
    }
    return lastOfMonth(mi);
}

bool finish(int begin, int end, int& ABegin, int& AEnd) {
    // The outputs are written only when both days are valid. begin may still lie after end, and
    // buildPeriods then makes no period.
    if (!validDay(begin) || !validDay(end))
        return false;
    ABegin = begin;
    AEnd = end;
    return true;
}

// The target periods from AEnd down to ABegin, in ascending order.
std::vector<TKovraPeriodGroup> buildPeriods(F AFreq, int ABegin, int AEnd) {
    std::vector<TKovraPeriodGroup> periods;
    if (AFreq == F::ftUndated || !validDay(ABegin) || !validDay(AEnd))
        return periods;
    const auto add = [&](int b, int e) {
        TKovraPeriodGroup g;
        g.PeriodBegin = static_cast<std::uint16_t>(b);
        g.PeriodEnd = static_cast<std::uint16_t>(e);
        periods.push_back(std::move(g));
    };
    int d = AEnd;
    // Walking back from AEnd keeps the period ends aligned to the end of the range. The test is on
    // the end day, so the earliest period may begin before ABegin.
    while (d >= ABegin && d >= 1) {
        switch (AFreq) {
            case F::ftEveryday:
                add(d, d);
                --d;
                break;
            case F::ftDaily:
                // Days that IsWorkday rejects get no period, which leaves gaps that periodOf must
                // allow for.
                if (IsWorkday(d))
                    add(d, d);
                --d;
                break;
            case F::ftWeekly:
                add(std::max(d - 6, 1), d);
                d -= 7;
                break;
            default: {
                static constexpr int span[9] = {0, 0, 0, 0, 1, 3, 6, 12, 12};
                // span is in months, indexed by frequency. A quarter ending 30 June 2020 goes back
                // 3 - 1 months to 1 April, and the next d is 31 March.
                const int b = firstOfMonth(monthIndexOf(d) - span[static_cast<int>(AFreq)] + 1);
                if (b == 0) {
                    // The break leaves just the switch; d = 0 is what ends the while loop.
                    d = 0;
                    break;
                }
                add(b, d);
                d = b - 1;
                break;
            }
        }
    }
    std::reverse(periods.begin(), periods.end());
    return periods;
}

// The index of the period holding day d, -1 when none.
int periodOf(const std::vector<TKovraPeriodGroup>& periods, int d) {
    // Needs ascending periods that do not overlap. With periods 1-5 and 8-12, day 6 finds the
    // second one, which begins later, so the result is -1.
    auto it = std::lower_bound(periods.begin(), periods.end(), d,
                               [](const TKovraPeriodGroup& p, int day) { return p.PeriodEnd < day; });
    if (it == periods.end() || it->PeriodBegin > d)
        return -1;
    return static_cast<int>(it - periods.begin());
}

void assignMembers(std::vector<TKovraPeriodGroup>& periods, std::span<const TZrKovraOneData> ref) {
    for (std::size_t i = 0; i < ref.size(); ++i) {
        // The end date alone decides, so an observation that spans two periods counts wholly in
        // the one where it ends. Members keep the order of ref, which aggregate relies on for
        // first and last.
        const int p = periodOf(periods, ref[i].VEndDate);
        if (p >= 0)
            periods[static_cast<std::size_t>(p)].Members.push_back(static_cast<int>(i));
    }
}

void assignSources(std::vector<TKovraPeriodGroup>& periods, std::span<const TZrKovraOneData> ref) {
    for (auto& p : periods) {
        // Here the period looks for the observation that covers its last day. The binary search
        // needs ref sorted by VEndDate.
        auto it = std::lower_bound(ref.begin(), ref.end(), p.PeriodEnd,
                                   [](const TZrKovraOneData& o, int day) { return o.VEndDate < day; });
        // Periods of well-formed observations take the first one found; the
        // scan forward only matters for spans that do not hold their own end.
        for (int scan = 0; it != ref.end() && scan < 64; ++it, ++scan) {
            if (it->VBeginDate <= p.PeriodEnd && p.PeriodEnd <= it->VEndDate) {
                p.SourceObs = static_cast<int>(it - ref.begin());
                break;
            }
        }
    }
    for (std::size_t i = 0; i < periods.size();) {
        std::size_t j = i;
        // Neighbouring periods with the same source form a run, and each gets its length: a
        // quarterly value over three months gives RunCount 3.
        while (j < periods.size() && periods[j].SourceObs == periods[i].SourceObs)
            ++j;
        for (std::size_t k = i; k < j; ++k)
            periods[k].RunCount =
                periods[i].SourceObs >= 0 ? static_cast<std::uint16_t>(std::min<std::size_t>(j - i, 65535)) : 0;
        i = j;
    }
}

void append(TKovraObsList& out, const TKovraPeriodGroup& p, double v) {
    // A NaN or infinite result leaves a gap in the series instead of a stored value.
    if (std::isfinite(v))
        out.push_back({v, p.PeriodBegin, p.PeriodEnd, 0});
}

void aggregate(TKovraObsList& out, const std::vector<TKovraPeriodGroup>& periods, std::span<const TZrKovraOneData> ref,
               M method, F refFreq, int AObs) {
    for (const auto& p : periods) {
        if (p.Members.empty())
            continue;
        const auto value = [&](int k) {
            return ref[static_cast<std::size_t>(p.Members[static_cast<std::size_t>(k)])].Value;
        };
        // n counts the members present, so an average over a partly filled period divides by
        // those, not by the number it could hold.
        const int n = static_cast<int>(p.Members.size());
        switch (method) {
            case M::tmTotal:
            case M::tmAverage: {
                double sum = 0;
                for (int k = 0; k < n; ++k)
                    sum += value(k);
                append(out, p, method == M::tmTotal ? sum : sum / n);
                break;
            }
            case M::tmFirst:
                append(out, p, value(0));
                break;
            case M::tmLast:
                append(out, p, value(n - 1));
                break;
            case M::tmNth: {
                // Steps from the day before the period at the reference's frequency: for April to
                // June, monthly data and AObs = 2, 31 March goes to 31 May. A member must end
                // exactly there, or the period gets no value. PeriodBegin 1 gives day 0, which
                // KovraStep accepts.
                const int target = KovraStep(refFreq, p.PeriodBegin - 1, AObs);
                for (int k = 0; target != 0 && k < n; ++k)
                    if (ref[static_cast<std::size_t>(p.Members[static_cast<std::size_t>(k)])].VEndDate == target) {
                        append(out, p, value(k));
                        break;
                    }
                break;
            }
            case M::tmBiggest:
            case M::tmSmallest: {
                double best = value(0);
                for (int k = 1; k < n; ++k)
                    best = method == M::tmBiggest ? std::max(best, value(k)) : std::min(best, value(k));
                append(out, p, best);
                break;
            }
            default:
                return;
        }
    }
}

void disaggregate(TKovraObsList& out, const std::vector<TKovraPeriodGroup>& periods,
                  std::span<const TZrKovraOneData> ref, M method, bool AOverYear) {
    if (method == M::tmDistribute || method == M::tmReplicate) {
        for (const auto& p : periods) {
            if (p.SourceObs < 0)
                continue;
            const double v = ref[static_cast<std::size_t>(p.SourceObs)].Value;
            // RunCount is at least 1 where there is a source. A value of 30 over a run of 3 gives
            // 10 each when distributed and 30 each when replicated.
            append(out, p, method == M::tmReplicate ? v : v / p.RunCount);
        }
        return;
    }
    if (method != M::tmAscending)
        return;
    // Ascending draws a line from the previous source's value to this one's: from 10 to 40 over 3
    // periods the step is 10, giving 20, 30 and 40. Without a previous source it starts at 0.
    int previousSource = -1;
    for (std::size_t i = 0; i < periods.size();) {
        std::size_t j = i;
        while (j < periods.size() && periods[j].SourceObs == periods[i].SourceObs)
            ++j;
        const int source = periods[i].SourceObs;
        if (source >= 0) {
            const TZrKovraOneData& s = ref[static_cast<std::size_t>(source)];
            double from = 0;
            if (previousSource >= 0) {
                const TZrKovraOneData& q = ref[static_cast<std::size_t>(previousSource)];
                // With AOverYear the line starts from 0 again when the year changes.
                if (!AOverYear || IsSameYear(q.VEndDate, s.VEndDate))
                    from = q.Value;
            }
            const double c = static_cast<double>(j - i), step = (s.Value - from) / c;
            // The last period takes the source value itself, so rounding in the steps cannot shift
            // it.
            for (std::size_t k = i; k < j; ++k)
                append(out, periods[k], k + 1 == j ? s.Value : from + static_cast<double>(k - i + 1) * step);
        }
        // A run without a source stores a negative index here, so the run after a gap starts from
        // 0.
        previousSource = source;
        i = j;
    }
}

}  // namespace

// Bytes above 8 become ftUndated, which keeps the result inside the nine-entry tables indexed by
// frequency.
TZrKovraFreqType KovraFreqOf(std::uint8_t AByte) { return AByte <= 8 ? static_cast<F>(AByte) : F::ftUndated; }

int KovraStep(TZrKovraFreqType AFreq, int ADay, int N) {
    // Zero steps return the day as it stands, not moved to a period end.
    if (N == 0)
        return validDay(ADay) ? ADay : 0;
    if (AFreq == F::ftUndated || static_cast<int>(AFreq) > 8 || (!validDay(ADay) && ADay != 0))
        return 0;
    // Steps beyond the whole day range land outside it either way; bounding
    // them keeps the month arithmetic inside the calendar.
    static constexpr int limit[9] = {0, 70000, 70000, 10000, 2400, 800, 400, 200, 200};
    const int bound = limit[static_cast<int>(AFreq)];
    // The bounds exceed the day range: 10000 weeks are 70000 days, and 2400 months are 200 years
    // against about 180.
    const int n = std::clamp(N, -bound, bound);
    if (AFreq >= F::ftMonthly && AFreq <= F::ftYearly) {
        static constexpr int months[9] = {0, 0, 0, 0, 1, 3, 6, 12, 0};
        // Lands on a month end whatever the starting day: one monthly step from 15 or 31 January
        // 2020 gives 29 February 2020.
        const int d = lastOfMonth(monthIndexOf(ADay) + n * months[static_cast<int>(AFreq)]);
        return d;
    }
    if (AFreq == F::ftAnnual) {
        // Dividing by 12 drops the month and + 11 picks December: from a day in 2020, N = 1 gives
        // 31 December 2021.
        const int d = lastOfMonth(monthIndexOf(ADay) / 12 * 12 + 12 * n + 11);
        return d;
    }
    const int d = IncDateByFreq(AFreq, ADay, n);
    return validDay(d) ? d : 0;
}

int KovraDayOfWeek(int ADay) { return KovraWeekday(ADay) + 1; }

bool AnnualRangeOfDates(int B, int E, bool AUseIncomplete, int& ABegin, int& AEnd) {
    if (!validDay(B) || !validDay(E))
        return false;
    const int yB = monthIndexOf(B) / 12, yE = monthIndexOf(E) / 12;
    // A year already begun at B is left out. B = 15 March 2018 and E = 30 June 2020 give 1 January
    // 2019 to 31 December 2019, or to 31 December 2020 with AUseIncomplete.
    const int begin = IsYearStart(B) ? B : firstOfMonth((yB + 1) * 12);
    const int end = AUseIncomplete || IsYearEnd(E) ? lastOfMonth(yE * 12 + 11) : lastOfMonth(yE * 12 - 1);
    return finish(begin, end, ABegin, AEnd);
}

bool YearlyRangeOfDates(int B, int E, int AMonth, bool AUseIncomplete, int& ABegin, int& AEnd) {
    if (AMonth < 0 || AMonth > 10 || !validDay(B) || !validDay(E))
        return false;
    // AMonth is the zero-based closing month, so 2 means a year from April to March. A December
    // close would be 11, which is refused here.
    const int miB = monthIndexOf(B), mB = monthOfIndex(miB), startMonth = AMonth + 2;
    // The start month must still lie ahead in B's year, or B must be its first day; with an April
    // start, 10 May 2018 moves to 1 April 2019.
    const bool thisYear = startMonth > mB || (startMonth == mB && firstOfMonth(miB) == B);
    const int begin = firstOfMonth((miB / 12 + (thisYear ? 0 : 1)) * 12 + startMonth - 1);
    return finish(begin, rangeEnd(E, 12, AMonth + 1, AUseIncomplete), ABegin, AEnd);
}

bool SemiAnnualRangeOfDates(int B, int E, int AMonth, bool AUseIncomplete, int& ABegin, int& AEnd) {
    if (AMonth < 0 || AMonth > 5 || !validDay(B) || !validDay(E))
        return false;
    // The end is fixed first and the start counted back from it in whole half-years, so both fit
    // one cycle. AMonth 5 means closes in June and December.
    const int end = rangeEnd(E, 6, AMonth + 1, AUseIncomplete);
    return end != 0 && finish(FirstPeriodStart(B, end, 6), end, ABegin, AEnd);
}

bool QuarterlyRangeOfDates(int B, int E, int AMonth, bool AUseIncomplete, int& ABegin, int& AEnd) {
    if (AMonth < 0 || AMonth > 2 || !validDay(B) || !validDay(E))
        return false;
    const int end = rangeEnd(E, 3, AMonth + 1, AUseIncomplete);
    return end != 0 && finish(FirstPeriodStart(B, end, 3), end, ABegin, AEnd);
}

bool MonthlyRangeOfDates(int B, int E, bool AUseIncomplete, int& ABegin, int& AEnd) {
    if (!validDay(B) || !validDay(E))
        return false;
    // With k = 1 each month is in the cycle, so just E's own month matters: 15 May gives 30 April,
    // or 31 May with AUseIncomplete.
    const int end = rangeEnd(E, 1, 1, AUseIncomplete);
    return end != 0 && finish(FirstPeriodStart(B, end, 1), end, ABegin, AEnd);
}

bool WeeklyRangeOfDates(int B, int E, int ADay, bool AUseIncomplete, int& ABegin, int& AEnd) {
    if (!validDay(B) || !validDay(E))
        return false;
    const int W = WeekdayIndexToDayOfWeek(ADay), after = W % 7 + 1;
    // Finds the last W on or before E. With E on day-of-week 4 and W = 6, -2 + 7 = 5, so end is E
    // - 5, or E + 2 with AUseIncomplete.
    int end = E - ((KovraDayOfWeek(E) - W) % 7 + 7) % 7;
    if (AUseIncomplete && end < E)
        end += 7;
    // Takes the first day on or after B that follows a W, so a week cut by B is left out.
    const int begin = B + ((after - KovraDayOfWeek(B)) % 7 + 7) % 7;
    return finish(begin, end, ABegin, AEnd);
}

bool KovraRangeOfDates(TZrKovraFreqType AFreq, int AIndex, int B, int E, bool AUseIncomplete, int& ABegin, int& AEnd) {
    // AIndex is a month index for the yearly, semi-annual and quarterly cases, a weekday index for
    // the weekly one, and ignored by the others.
    switch (AFreq) {
        case F::ftAnnual:
            return AnnualRangeOfDates(B, E, AUseIncomplete, ABegin, AEnd);
        case F::ftYearly:
            return YearlyRangeOfDates(B, E, AIndex, AUseIncomplete, ABegin, AEnd);
        case F::ftSemiAnnual:
            return SemiAnnualRangeOfDates(B, E, AIndex, AUseIncomplete, ABegin, AEnd);
        case F::ftQuarterly:
            return QuarterlyRangeOfDates(B, E, AIndex, AUseIncomplete, ABegin, AEnd);
        case F::ftMonthly:
            return MonthlyRangeOfDates(B, E, AUseIncomplete, ABegin, AEnd);
        case F::ftWeekly:
            return AIndex >= 0 && AIndex <= 6 && WeeklyRangeOfDates(B, E, AIndex, AUseIncomplete, ABegin, AEnd);
        case F::ftEveryday:
        case F::ftDaily:
            return finish(B, E, ABegin, AEnd);
        default:
            return false;
    }
}

int FirstPeriodStart(int B, int AEnd, int k) {
    // Steps back k months at a time while the period start is not before B. For AEnd = 30 June
    // 2020, k = 3 and B = 15 January 2020, 1 April is kept and 1 January ends the loop. If even
    // the last period starts before B, AEnd itself is returned.
    int result = AEnd;
    for (int fm = monthIndexOf(AEnd) - (k - 1);; fm -= k) {
        const int d = firstOfMonth(fm);
        if (d == 0 || d < B)
            break;
        result = d;
    }
    return result;
}

TKovraCalcResult KovraTransformFrequency(int AFuncIndex, const TKovraCalcInput& in) {
    TKovraCalcResult result;
    const TZrKovraParamsData& p = *in.Params;
    if (in.Freq == F::ftUndated)
        return result;
    int begin = in.Begin, end = in.End;
    // Without reference observations the periods are still laid out over the input's own range,
    // but no values result.
    if (!in.Ref.empty()) {
        begin = in.Ref.front().VBeginDate;
        end = in.Ref.back().VEndDate;
        const bool u = p.AUseIncomplete();
        bool ok = true;
        // AFuncIndex picks the range while in.Freq sets the period length below, so the caller
        // must pass a matching pair.
        switch (AFuncIndex) {
            case 0:
                ok = AnnualRangeOfDates(in.RefBegin, in.RefEnd, u, begin, end);
                break;
            case 1:
                ok = YearlyRangeOfDates(in.RefBegin, in.RefEnd, p.AMonth(), u, begin, end);
                break;
            case 2:
                ok = SemiAnnualRangeOfDates(in.RefBegin, in.RefEnd, p.AMonth(), u, begin, end);
                break;
            case 3:
                ok = QuarterlyRangeOfDates(in.RefBegin, in.RefEnd, p.AMonth(), u, begin, end);
                break;
            case 4:
                ok = MonthlyRangeOfDates(in.RefBegin, in.RefEnd, u, begin, end);
                break;
            case 5:
                ok = WeeklyRangeOfDates(in.RefBegin, in.RefEnd, p.ADay(), u, begin, end);
                break;
            default:
                begin = in.RefBegin;
                end = in.RefEnd;
                break;
        }
        if (!ok)
            return result;  // a month index outside its rules
        result.HasRange = true;
        result.Begin = begin;
        result.End = end;
    }
    result.Periods = buildPeriods(in.Freq, begin, end);
    const auto method = static_cast<M>(p.AMethod());
    // Smaller enum values are finer frequencies, so this branch gathers many observations into one
    // period. Equal frequencies take the other branch.
    if (static_cast<int>(in.RefFreq) < static_cast<int>(in.Freq)) {
        assignMembers(result.Periods, in.Ref);
        aggregate(result.Values, result.Periods, in.Ref, method, in.RefFreq, p.AObs());
    } else {
        assignSources(result.Periods, in.Ref);
        disaggregate(result.Values, result.Periods, in.Ref, method, p.AOverYear());
    }
    return result;
}

}  // namespace kovra
