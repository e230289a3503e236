// Operations 8 to 50: changes, moving and cumulative values, smoothing,
// seasonal adjustment, index, functions, samples, gaps, rounding, operand
// and constant arithmetic, rescaling and sums over selected series.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "kovra/calc/ZrKovraCalcOps.h"
#include "kovra/core/ZrKovraDates.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

using F = TZrKovraFreqType;
using G = TZrKovraFillGapMethod;
using Obs = TZrKovraOneData;
using Span = std::span<const Obs>;

// Results reach the output list through here, so an undefined value (NaN or infinity) simply
// leaves no observation, and callers need no check of their own. The date tests come before the
// casts to 16 bits, which would otherwise wrap: 65536 would be stored as 0. A begin of 0 passes,
// an end of 0 does not.
void add(TKovraObsList& out, double v, int begin, int end) {
    if (std::isfinite(v) && begin >= 0 && begin <= 65535 && end >= 1 && end <= 65535)
        out.push_back({v, static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(end), 0});
}
// Keeps the dates of the source observation, for operations that change values but not periods.
void add(TKovraObsList& out, double v, const Obs& from) { add(out, v, from.VBeginDate, from.VEndDate); }

// The index of the observation ending on day d (bisection), -1 when none.
int indexAt(Span s, int d) {
    // A failed KovraStep comes back as 0, so callers can pass its result straight in and get "not
    // found".
    if (d <= 0)
        return -1;
    // The bisection relies on s being in ascending order of VEndDate; on unsorted data it would
    // miss days that are present.
    auto it = std::lower_bound(s.begin(), s.end(), d, [](const Obs& o, int day) { return o.VEndDate < day; });
    return it != s.end() && it->VEndDate == d ? static_cast<int>(it - s.begin()) : -1;
}

// The begin of the period that ends on d: the day after the period before.
int periodBegin(F f, int d) { return KovraStep(f, d, -1) + 1; }

int yearOf(int d) {
    int y, m, dd;
    DecodeKovraDay(d, y, m, dd);
    return y;
}
int monthOf(int d) {
    int y, m, dd;
    DecodeKovraDay(d, y, m, dd);
    return m;
}

// Changes (8 PERCENTCHG, 9 DIFFERENCE, 10 GROWTHRATE).
TKovraObsList changes(int op, const TKovraCalcInput& in) {
    TKovraObsList out;
    const TZrKovraParamsData& p = *in.Params;
    const Span ref = in.Ref;
    // N is used as a step back, as an index offset and as a divisor below, so a count under 1
    // gives an empty result.
    const int N = p.ANumberOfPeriods();
    if (N < 1)
        return out;
    // Computes one change from r and its base q. False means that no observation is written; x is
    // set only on the paths that return true.
    const auto rule = [&](const Obs& r, const Obs& q, double& x) {
        const bool same = IsSameYear(r.VEndDate, q.VEndDate);
        switch (op) {
            case 8:
                if (q.Value == 0 || (p.ALOY() && !same))
                    return false;
                // Dividing by the absolute base keeps the sign equal to the direction of the
                // change: from -50 to -25 gives 25 * 100 / 50 = +50.
                x = (r.Value - q.Value) * 100 / std::fabs(q.Value);
                return true;
            case 9:
                // With ALOY on, a difference does not reach across a year end. The first period of
                // a year then gives its own value, as if the level before it were zero; a later
                // period whose base lies in another year gives nothing.
                if (!p.ALOY() || same)
                    x = r.Value - q.Value;
                else if (IsFirstPeriodOfYear(in.Freq, r.VEndDate))
                    x = r.Value;
                else
                    return false;
                return true;
            default:
                // The test is on the ratio, not on the two values, so two negative values pass:
                // -20 over -10 is 2, whose logarithm exists. Opposite signs, a zero and NaN fail.
                if (q.Value == 0 || !(r.Value / q.Value > 0) || (p.ALOY() && !same))
                    return false;
                x = std::log(r.Value / q.Value) * 100;
                return true;
        }
    };
    for (std::size_t i = 0; i < ref.size(); ++i) {
        const Obs& r = ref[i];
        const Obs* q = nullptr;
        if (p.AIsOverAPeriod()) {
            if (i == 0)
                continue;
            // The same day a year before, or the later of the two periods it
            // falls between when they are consecutive.
            const int T = SameDayPreviousYear(r.VEndDate);
            // The search is confined to observations before r, so r can never become its own base.
            const Span before = ref.first(i);
            auto it = std::lower_bound(before.begin(), before.end(), T,
                                       [](const Obs& o, int day) { return o.VEndDate < day; });
            // No earlier observation on or after T means no base. If the first one found ends
            // after T, it counts only when the observation just before it is its direct neighbour
            // in the reference frequency. Otherwise there is a gap around T and r is skipped.
            if (it != before.end()) {
                if (it->VEndDate == T)
                    q = &*it;
                else if (it != before.begin() && (it - 1)->VEndDate != 0 &&
                         (it - 1)->VEndDate == KovraStep(in.RefFreq, it->VEndDate, -1))
                    q = &*it;
            }
        } else if (p.ABaseType() != 0) {
            // Counts observations, not calendar periods, so gaps are ignored: with N = 1 and March
            // missing, April is compared with February.
            if (i >= static_cast<std::size_t>(N))
                q = &ref[i - static_cast<std::size_t>(N)];
        } else {
            // Counts calendar periods: with N = 1 and March missing, the step from April lands on
            // March, indexAt gives -1 and April has no result.
            const int k = indexAt(ref, KovraStep(in.Freq, r.VEndDate, -N));
            if (k >= 0)
                q = &ref[static_cast<std::size_t>(k)];
        }
        double x;
        // The order matters: q is checked before it is dereferenced, and x is read further down
        // only after rule has filled it.
        if (q == nullptr || !rule(r, *q, x))
            continue;
        if (!p.AIsOverAPeriod() && p.AIsAnnualRate()) {
            // The factor is the number of such spans in a year, taken from the actual distance
            // between the two end dates. It stays 1 for frequencies without a case below.
            double factor = 1;
            const int yr = yearOf(r.VEndDate), yq = yearOf(q->VEndDate);
            switch (in.RefFreq) {
                case F::ftEveryday:
                case F::ftDaily:
                case F::ftWeekly:
                    // A weekly pair 7 days apart gives 365 / 7, about 52.14.
                    factor = 365.0 / (r.VEndDate - q->VEndDate);
                    break;
                case F::ftMonthly:
                case F::ftQuarterly:
                case F::ftSemiAnnual:
                    // The distance is in whole months across years: December to March is 12 * 1 +
                    // 3 - 12 = 3, so the factor is 4.
                    factor = 12.0 / (12 * (yr - yq) + monthOf(r.VEndDate) - monthOf(q->VEndDate));
                    break;
                case F::ftYearly:
                case F::ftAnnual:
                    factor = 1.0 / (yr - yq);
                    break;
                default:
                    break;
            }
            // Percentages compound, differences just scale. A monthly rise of 1 becomes (1.01^12 -
            // 1) * 100, about 12.68, while a monthly difference of 1 becomes 12.
            if (op == 8)
                x = (std::pow(1 + x / 100, factor) - 1) * 100;
            else if (op == 9)
                x *= factor;
            else
                x = std::log(r.Value / q->Value) * 100 * factor / N;
        }
        add(out, x, r);
    }
    return out;
}

// The symmetric Henderson weights of 2m + 1 terms.
std::vector<double> hendersonWeights(int m) {
    // Worked case for m = 2, so n = 4 and den = 64864800: the weights come to about -0.073, 0.294,
    // 0.559, 0.294, -0.073. They sum to 1, which is why the caller does not divide by a count
    // afterwards. With m = 0 the single weight is 1.
    const double n = m + 2;
    std::vector<double> w;
    const double den = 8 * n * (n * n - 1) * (4 * n * n - 1) * (4 * n * n - 9) * (4 * n * n - 25);
    for (int j = -m; j <= m; ++j) {
        const double jj = static_cast<double>(j) * j;
        w.push_back(315 * ((n - 1) * (n - 1) - jj) * (n * n - jj) * ((n + 1) * (n + 1) - jj) *
                    (3 * n * n - 16 - 11 * jj) / den);
    }
    return w;
}

// Moving sums and averages (11 MOVAVG, 12 ROLLSUM, 15 CMOVAVG, 16 HENDERSON).
TKovraObsList moving(int op, const TKovraCalcInput& in) {
    TKovraObsList out;
    const Span ref = in.Ref;
    const int N = in.Params->APeriods();
    if (N < 1)
        return out;
    const std::size_t n = ref.size();
    if (op == 11 || op == 12) {
        // Also keeps the start index N - 1 inside the list.
        if (static_cast<std::size_t>(N) > n)
            return out;
        for (std::size_t i = static_cast<std::size_t>(N) - 1; i < n; ++i) {
            const std::size_t first = i + 1 - static_cast<std::size_t>(N);
            // The date N - 1 periods back must be the end date of the observation N - 1 places
            // back. If a period is missing inside the window the two differ, and no value is
            // written rather than one over a longer stretch. A result of 0 means the step failed.
            const int from = KovraStep(in.Freq, ref[i].VEndDate, 1 - N);
            if (from == 0 || from != ref[first].VEndDate)
                continue;
            // Each window is summed afresh, so no rounding error is carried from one result to the
            // next, at the cost of N additions per observation.
            double sum = 0;
            for (std::size_t k = first; k <= i; ++k)
                sum += ref[k].Value;
            add(out, op == 11 ? sum / N : sum, ref[i]);
        }
        return out;
    }
    // Centred: h terms on each side, whose outer ones lie exactly h periods away.
    const int h = N / 2;  // HENDERSON: an even count takes the next odd one
    // The window has 2h + 1 terms for odd and even N alike: N = 5 and N = 4 both give h = 2 and
    // need five observations.
    if (static_cast<std::size_t>(h) * 2 + 1 > n)
        return out;
    std::vector<double> weights;
    if (op == 16)
        weights = hendersonWeights(h);
    // These bounds keep lo at 0 or above and hi below n, so the first and last h observations get
    // no value.
    for (std::size_t i = static_cast<std::size_t>(h); i + static_cast<std::size_t>(h) < n; ++i) {
        const std::size_t lo = i - static_cast<std::size_t>(h), hi = i + static_cast<std::size_t>(h);
        const int back = KovraStep(in.Freq, ref[i].VEndDate, -h), ahead = KovraStep(in.Freq, ref[i].VEndDate, h);
        // The same gap test as for the trailing windows, made on both sides of the centre.
        if (back == 0 || ahead == 0 || back != ref[lo].VEndDate || ahead != ref[hi].VEndDate)
            continue;
        double sum = 0;
        if (op == 16) {
            for (std::size_t k = lo; k <= hi; ++k)
                sum += weights[k - lo] * ref[k].Value;
        } else {
            // An even N has no middle term, so the two outer terms count half. For N = 4 the
            // weights are 0.5, 1, 1, 1, 0.5, which add up to 4 and match the division by N.
            for (std::size_t k = lo; k <= hi; ++k)
                sum += (N % 2 == 0 && (k == lo || k == hi) ? 0.5 : 1.0) * ref[k].Value;
            sum /= N;
        }
        add(out, sum, ref[i]);
    }
    return out;
}

// These operations carry a running state from one observation to the next, so they depend on the
// list order and pay no attention to missing periods.
TKovraObsList cumulative(int op, const TKovraCalcInput& in) {
    TKovraObsList out;
    const TZrKovraParamsData& p = *in.Params;
    const Span ref = in.Ref;
    switch (op) {
        case 13:
        case 50: {
            double sum = 0;
            int count = 0, year = 0;
            for (const Obs& r : ref) {
                // The year starts at 0, so with ARSLOY on the first observation also passes
                // through this reset, where sum and count are zero already.
                if (p.ARSLOY() && yearOf(r.VEndDate) != year) {
                    sum = 0;
                    count = 0;
                }
                year = yearOf(r.VEndDate);
                sum += r.Value;
                ++count;
                // The sum for operation 13, the average so far for 50. Values 2, 4, 9 give 2, 6,
                // 15 or 2, 3, 5.
                add(out, op == 13 ? sum : sum / count, r);
            }
            break;
        }
        case 14: {
            double x = p.AInitialValue();
            for (const Obs& r : ref) {
                // The previous stock shrinks by the rate before the new value is added. From an
                // initial 100 with rate 0.1 and values 20, 20, the results are 110 and 119.
                x = r.Value + (1 - p.ARate()) * x;
                // Once x is infinite or NaN the later values build on it and are lost too, so the
                // loop ends here.
                if (!std::isfinite(x))
                    break;
                add(out, x, r);
            }
            break;
        }
        case 17: {
            double s = 0;
            for (std::size_t i = 0; i < ref.size(); ++i) {
                // The first value seeds the average. With alpha 0.5 and values 10, 20, 30 the
                // results are 10, 15 and 22.5.
                s = i == 0 ? ref[i].Value : p.AAlpha() * ref[i].Value + (1 - p.AAlpha()) * s;
                add(out, s, ref[i]);
            }
            break;
        }
        default:
            break;
    }
    return out;
}

// Divides each value by the relative level of its season, which is the season's mean over the mean
// of the whole series. With an overall mean of 100 and a season mean of 120, a value of 132
// becomes 110.
TKovraObsList seasonAdjust(const TKovraCalcInput& in) {
    TKovraObsList out;
    const Span ref = in.Ref;
    if (ref.empty() || (in.Freq != F::ftMonthly && in.Freq != F::ftQuarterly))
        return out;
    // The place of the last observation's end month within a calendar quarter, 1 to 3; it sets
    // where the four quarterly seasons start. A series ending in March gives (3 - 1) % 3 + 1 = 3.
    const int pattern = (monthOf(ref.back().VEndDate) - 1) % 3 + 1;
    const auto bucketOf = [&](const Obs& r) {
        const int m = monthOf(r.VEndDate);
        // Months become 0 to 11, quarters 0 to 3. Adding 12 keeps the index from going negative:
        // with pattern 3, January gives -2, then 10, then season 3, next to December.
        return in.Freq == F::ftMonthly ? m - 1 : ((m - pattern) % 12 + 12) % 12 / 3;
    };
    double sums[12] = {}, total = 0;
    int counts[12] = {};
    for (const Obs& r : ref) {
        sums[bucketOf(r)] += r.Value;
        ++counts[bucketOf(r)];
        total += r.Value;
    }
    const double mean = total / static_cast<double>(ref.size());
    for (const Obs& r : ref) {
        const int b = bucketOf(r);
        // The count cannot be zero, because r itself was counted in this season in the first pass.
        const double mb = sums[b] / counts[b];
        // A season whose mean is zero has no usable ratio, so its observations are left out.
        if (mb != 0)
            add(out, r.Value * mean / mb, r);
    }
    return out;
}

// The whole-day part of a date-time parameter, -1 when it names no day.
int wholeDay(double x) { return x > -1 && x < 65536 ? static_cast<int>(std::trunc(x)) : -1; }

// Expresses the series relative to the average of a run of observations that starts with the one
// ending on the base date. With a base average of 80 and a base value of 100, an observation of
// 120 becomes 150.
TKovraObsList indexTo(const TKovraCalcInput& in) {
    TKovraObsList out;
    const TZrKovraParamsData& p = *in.Params;
    const Span ref = in.Ref;
    const int periods = p.Periods(), at = indexAt(ref, wholeDay(p.BeginDate()));
    // The order of the tests matters: at must be known to be 0 or more before it is cast and
    // subtracted. The last test makes sure that the whole base run exists; a shorter one gives an
    // empty result.
    if (at < 0 || periods < 1 || ref.size() - static_cast<std::size_t>(at) < static_cast<std::size_t>(periods))
        return out;
    double base = 0;
    for (int k = 0; k < periods; ++k)
        base += ref[static_cast<std::size_t>(at + k)].Value;
    base /= periods;
    // Nothing can be expressed relative to a zero base, so there is no result at all.
    if (base == 0)
        return out;
    for (const Obs& r : ref)
        add(out, r.Value / base * p.BaseValue(), r);
    return out;
}

double roundTo(double r, int decimals) {
    // Nearest multiple of 10^decimals, halves to the even multiple
    // (nearbyint in the default rounding mode).
    if (decimals > 308)
        return 0;
    // Here decimals is a power of ten, so negative values mean places after the point. A place
    // this far down leaves the value as it is and keeps the scale below finite.
    if (decimals < -300)
        return r;
    if (decimals <= 0) {
        // Scaling by a whole power such as 100 avoids 0.01, which has no exact binary form. With
        // decimals = -2, 2.375 goes to 237.5, then 238, then 2.38, while 2.625 goes to 262.5, then
        // the even 262, then 2.62.
        const double scale = std::pow(10.0, -decimals), scaled = r * scale;
        // If the scaling overflows, the value is far too large to have digits at that place, so it
        // is returned unchanged.
        return std::isfinite(scaled) ? std::nearbyint(scaled) / scale : r;
    }
    // For tens and above the scale divides: with decimals = 2, 1250 becomes 12.5, then the even
    // 12, then 1200.
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(r / scale) * scale;
}

// Works on one value at a time. An input outside a function's domain is skipped here or turned
// into NaN or infinity, which add drops, so the output may be shorter than the input.
TKovraObsList elementary(int op, const TKovraCalcInput& in) {
    TKovraObsList out;
    const TZrKovraParamsData& p = *in.Params;
    // Used by operations 42 to 46; the others leave it alone.
    const double k = p.AKConstant();
    for (const Obs& o : in.Ref) {
        const double r = o.Value;
        switch (op) {
            case 20:
                if (r > 0)
                    add(out, std::log(r), o);
                break;
            case 21:
                if (r > 0)
                    add(out, std::log10(r), o);
                break;
            case 22:
                if (r >= 0)
                    add(out, std::sqrt(r), o);
                break;
            case 23:
                // Overflows to infinity from about 710 upward, and add then drops the observation.
                add(out, std::exp(r), o);
                break;
            case 24:
                add(out, std::pow(10.0, r), o);
                break;
            case 25:
                if (r != 0)
                    add(out, 1 / r, o);
                break;
            case 31:
                add(out, roundTo(r, p.ADecimals()), o);
                break;
            case 42:
                add(out, r + k, o);
                break;
            case 43:
                add(out, r - k, o);
                break;
            case 44:
                add(out, r * k, o);
                break;
            case 45:
                if (k != 0)
                    add(out, r / k, o);
                break;
            case 46:
                // A negative value with a fractional exponent gives NaN and zero with a negative
                // exponent gives infinity; both are dropped by add.
                add(out, std::pow(r, k), o);
                break;
            case 47:
                add(out, r, o);
                break;
            default:
                break;
        }
    }
    return out;
}

TKovraObsList lag(const TKovraCalcInput& in) {
    TKovraObsList out;
    const int n = in.Params->ATerm();
    // Relies on the enumeration order: the frequencies from ftMonthly to ftAnnual must stay
    // together.
    const bool monthBased = in.Freq >= F::ftMonthly && in.Freq <= F::ftAnnual;
    for (const Obs& o : in.Ref) {
        const int end = KovraStep(in.Freq, o.VEndDate, n);
        // A month-based begin moves as the end of the period before it, so
        // it stays the first day of its month.
        int begin = 0;
        if (monthBased) {
            // For a month beginning on 1 March and n = 1, the day before is the end of February.
            // It moves to the end of March, and one day more gives 1 April.
            const int before = KovraStep(in.Freq, o.VBeginDate - 1, n);
            begin = before == 0 ? 0 : before + 1;
        } else {
            begin = KovraStep(in.Freq, o.VBeginDate, n);
        }
        // An observation whose shifted begin or end cannot be reached is dropped; the rest are
        // kept.
        if (end != 0 && begin != 0)
            add(out, o.Value, begin, end);
    }
    return out;
}

TKovraObsList extract(const TKovraCalcInput& in) {
    TKovraObsList out;
    // Both parameters are date-times, so the time of day is cut off and the two limits are
    // inclusive. The end date alone decides, so a period that begins before the first limit but
    // ends inside the range is kept.
    const double from = std::trunc(in.Params->ABeginDate()), to = std::trunc(in.Params->AEndDate());
    for (const Obs& o : in.Ref)
        if (o.VEndDate >= from && o.VEndDate <= to)
            add(out, o.Value, o);
    return out;
}

// Gives the values new dates: the first value ends on ACSEndDate and each later one ends a period
// of f after the one before. The old dates are not used, so gaps in the reference close up.
TKovraObsList changeSample(const TKovraCalcInput& in) {
    TKovraObsList out;
    const F f = KovraFreqOf(in.Params->AFreqType());
    int end = in.Params->ACSEndDate();
    if (f == F::ftUndated)
        return out;
    for (const Obs& o : in.Ref) {
        // Values left over when the day range is exhausted are dropped.
        if (end == 0 || end > 65000)
            break;
        // If there is no period before, the step is taken as 0 and the first period begins on day
        // 1.
        add(out, o.Value, std::max(KovraStep(f, end, -1), 0) + 1, end);
        const int next = KovraStep(f, end, 1);
        // A step that does not move forward counts as a failure and ends the loop at the next
        // value.
        end = next > end ? next : 0;
    }
    return out;
}

// FILLGAPS and the filling of REPLACE: V is the value of fgmSpecify.
TKovraObsList fillGaps(const TKovraCalcInput& in, std::uint8_t method, bool omitWeekends, double V) {
    TKovraObsList out;
    const Span ref = in.Ref;
    const F f = in.Freq;
    const bool skipWeekends = omitWeekends && (f == F::ftEveryday || f == F::ftDaily || f == F::ftWeekly);
    // Turns a step that fails or does not advance into 0, which the loops below use as their stop
    // mark; without it they could run forever.
    const auto next = [&](int d) {
        const int n = KovraStep(f, d, 1);
        return n > d ? n : 0;
    };
    for (std::size_t i = 0; i < ref.size(); ++i) {
        const Obs& a = ref[i];
        add(out, a.Value, a);
        // The last observation has no successor to fill towards. A method number beyond the known
        // ones copies the observations and fills nothing.
        if (i + 1 == ref.size() || method > static_cast<std::uint8_t>(G::fgmAscending))
            continue;
        const Obs& b = ref[i + 1];
        if (static_cast<G>(method) == G::fgmSpecify && std::isnan(V))
            continue;
        // The number of steps from a to b: January to April gives 3. It is the divisor for the
        // rising fill.
        int k = 0;
        for (int d = a.VEndDate; d != 0 && d < b.VEndDate; d = next(d))
            ++k;
        int m = 1;
        // The position m also advances on weekend days that are skipped, so the rising fill stays
        // proportional to calendar distance.
        for (int d = next(a.VEndDate); d != 0 && d < b.VEndDate; d = next(d), ++m) {
            if (skipWeekends && !IsWorkday(d))
                continue;
            double v;
            switch (static_cast<G>(method)) {
                case G::fgmPrev:
                    v = a.Value;
                    break;
                case G::fgmLiner:
                    // Every filled period gets the midpoint of the two neighbours, not a slope:
                    // between 10 and 40 each gap holds 25.
                    v = (a.Value + b.Value) / 2;
                    break;
                case G::fgmNext:
                    v = b.Value;
                    break;
                case G::fgmSpecify:
                    v = V;
                    break;
                default:
                    // This is the stepwise fill: from 10 to 40 with k = 3, the two missing periods
                    // get 20 and 30.
                    v = a.Value + m * (b.Value - a.Value) / k;
                    break;
            }
            add(out, v, periodBegin(f, d), d);
        }
    }
    // These two methods need no later observation, so they can also go on past the last one, as
    // far as LatestEnd.
    const bool extend =
        static_cast<G>(method) == G::fgmPrev || (static_cast<G>(method) == G::fgmSpecify && !std::isnan(V));
    if (extend && !ref.empty()) {
        const double v = static_cast<G>(method) == G::fgmPrev ? ref.back().Value : V;
        for (int d = next(ref.back().VEndDate); d != 0 && d <= in.LatestEnd; d = next(d))
            add(out, v, periodBegin(f, d), d);
    }
    return out;
}

TKovraObsList replaceValues(const TKovraCalcInput& in) {
    TKovraObsList out;
    double value = 0, replace = 0;
    const bool hasValue = KovraParseNumber(in.Params->AValue(), value);
    const bool hasReplace = KovraParseNumber(in.Params->AReplace(), replace);
    // Without a number to look for, the replacement applies to missing periods and goes through
    // fillGaps. If neither text is a number, the series is copied.
    if (!hasValue) {
        if (!hasReplace) {
            for (const Obs& o : in.Ref)
                add(out, o.Value, o);
            return out;
        }
        return fillGaps(in, static_cast<std::uint8_t>(G::fgmSpecify), false, replace);
    }
    for (const Obs& o : in.Ref) {
        // The comparison is exact. A match takes the replacement, or is removed when none was
        // given.
        if (o.Value != value)
            add(out, o.Value, o);
        else if (hasReplace)
            add(out, replace, o);
    }
    return out;
}

TKovraObsList periodToDate(const TKovraCalcInput& in) {
    TKovraObsList out;
    const F f = KovraFreqOf(in.Params->AP2DFreqType());
    // Relies on the enumeration running from finer to coarser frequencies: totals over a period
    // finer than the series itself make no sense and give an empty result.
    if (f == F::ftUndated || static_cast<int>(f) < static_cast<int>(in.Freq))
        return out;
    // Each observation falls in the period of f, under the stored alignment,
    // that holds its end; the sum restarts with each period. The periods come
    // from the dates alone, so computing again gives the same sums (the
    // series' own begin date moves to its first observation once computed).
    const int alignment = in.Params->ATypeIndex();
    // P is the end of the period being summed, with 0 for none yet. Monthly values 5 and 7 in one
    // year give 5 and 12 for a yearly period, and the next January starts again.
    int P = 0;
    double S = 0;
    for (const Obs& o : in.Ref) {
        if (P == 0 || o.VEndDate > P) {
            int b = 0, e = 0;
            // A working day forms its own period; an observation on another day counts towards the
            // next day of the daily frequency.
            if (f == F::ftDaily)
                e = IsWorkday(o.VEndDate) ? o.VEndDate : KovraStep(f, o.VEndDate, 1);
            else if (!KovraRangeOfDates(f, alignment, o.VEndDate, o.VEndDate, true, b, e))
                return out;  // an alignment outside its rules
            if (e == 0)
                return out;  // the period ends leave the day range
            P = e;
            S = o.Value;
        } else {
            S += o.Value;
        }
        add(out, S, o);
    }
    return out;
}

TKovraObsList withOperand(int op, const TKovraCalcInput& in) {
    TKovraObsList out;
    if (!in.HasOperand)
        return out;
    const Span y = in.Operand;
    if (op == 33) {
        // The limit is compared with end dates. The result covers the reference's dates from there
        // on, with the operand's value where it has that day and the reference's own where it does
        // not; operand dates that the reference lacks add nothing.
        const int from = in.Params->AYSeriesObsFrom();
        for (const Obs& r : in.Ref) {
            if (r.VEndDate < from)
                continue;
            const int k = indexAt(y, r.VEndDate);
            add(out, k >= 0 ? y[static_cast<std::size_t>(k)].Value : r.Value, r);
        }
        return out;
    }
    if (op == 34) {
        // SPLICE: the operand from AYSeriesObsFrom on, the reference before
        // it scaled by operand / reference at their first common date.
        const int from = in.Params->AYSeriesObsFrom();
        double scale = 0;
        bool found = false;
        for (const Obs& r : in.Ref) {
            if (r.VEndDate < from)
                continue;
            const int k = indexAt(y, r.VEndDate);
            if (k < 0)
                continue;
            const double yv = y[static_cast<std::size_t>(k)].Value;
            // A zero on either side gives no usable ratio, so there is no result rather than a
            // splice at some later date.
            if (r.Value == 0 || yv == 0)
                return out;
            scale = yv / r.Value;
            found = true;
            break;
        }
        if (!found)
            return out;
        // The scaled reference goes first and ends before from, and the operand follows, so the
        // output stays in date order. If the reference is 50 and the operand 100 at the common
        // date, an earlier 40 becomes 80.
        for (const Obs& r : in.Ref)
            if (r.VEndDate < from)
                add(out, r.Value * scale, r);
        for (const Obs& o : y)
            if (o.VEndDate >= from)
                add(out, o.Value, o);
        return out;
    }
    // Only days present in both series give a result, which carries the dates of the reference.
    for (const Obs& r : in.Ref) {
        const int k = indexAt(y, r.VEndDate);
        if (k < 0)
            continue;
        const double v = y[static_cast<std::size_t>(k)].Value;
        switch (op) {
            case 37:
                add(out, r.Value + v, r);
                break;
            case 38:
                add(out, r.Value - v, r);
                break;
            case 39:
                add(out, r.Value * v, r);
                break;
            case 40:
                if (v != 0)
                    add(out, r.Value / v, r);
                break;
            // Operation 41, the ratio in percent: 30 against 40 gives 75.
            default:
                if (v != 0)
                    add(out, r.Value / v * 100, r);
                break;
        }
    }
    return out;
}

TKovraObsList rescale(int op, const TKovraCalcInput& in) {
    TKovraObsList out;
    const Span ref = in.Ref;
    if (ref.empty())
        return out;
    if (op == 35) {
        double lo = ref[0].Value, hi = ref[0].Value;
        for (const Obs& r : ref) {
            const double v = r.Value;  // packed fields bind to no reference
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // A flat series has no range to stretch and would divide by zero.
        if (hi == lo)
            return out;
        // A linear map that takes the lowest value to a and the highest to b. With values from 10
        // to 30, a = 0 and b = 1, the value 20 becomes (20 - 10) / 20 = 0.5.
        const double a = in.Params->AMinValue(), b = in.Params->AMaxValue();
        for (const Obs& r : ref)
            add(out, ((b - a) * r.Value + hi * a - lo * b) / (hi - lo), r);
        return out;
    }
    // The deviation divides by the count less one, so it needs two observations.
    if (ref.size() < 2)
        return out;
    double sum = 0;
    for (const Obs& r : ref)
        sum += r.Value;
    const double mean = sum / static_cast<double>(ref.size());
    double squares = 0;
    for (const Obs& r : ref)
        squares += (r.Value - mean) * (r.Value - mean);
    // Values 1, 2, 3 have mean 2 and deviation 1, and become -1, 0 and 1.
    const double sd = std::sqrt(squares / static_cast<double>(ref.size() - 1));
    if (sd == 0 || !std::isfinite(sd))
        return out;
    for (const Obs& r : ref)
        add(out, (r.Value - mean) / sd, r);
    return out;
}

TKovraObsList selected(int op, const TKovraCalcInput& in) {
    TKovraObsList out;
    const F f = in.SelectedFreq;
    std::vector<const TKovraObsList*> found;
    for (const TKovraObsList* s : in.Selected)
        if (s != nullptr)
            found.push_back(s);
    // The result spans from the earliest first date to the latest last date of the series found; a
    // start of 0 means that none has been seen yet.
    int start = 0, end = 0;
    for (const TKovraObsList* s : found) {
        if (s->empty())
            continue;
        start = start == 0 ? s->front().VEndDate : std::min<int>(start, s->front().VEndDate);
        end = std::max<int>(end, s->back().VEndDate);
    }
    if (start == 0 || end == 0 || f == F::ftUndated)
        return out;
    const bool calcNull = in.Params->IsCalcNull(), omitNull = in.Params->IsOmitNull();
    // One read position per series. Since d only grows and the lists are in date order, the
    // positions move forward and no search is needed.
    std::vector<std::size_t> cursor(found.size(), 0);
    // The walk steps through the periods of f from start, and a series contributes only where it
    // has an observation ending exactly on d.
    for (int d = start; d != 0 && d <= end;) {
        int n = 0;
        double sum = 0;
        for (std::size_t k = 0; k < found.size(); ++k) {
            const TKovraObsList& s = *found[k];
            while (cursor[k] < s.size() && s[cursor[k]].VEndDate < d)
                ++cursor[k];
            if (cursor[k] < s.size() && s[cursor[k]].VEndDate == d) {
                ++n;
                sum += s[cursor[k]].Value;
            }
        }
        const bool all = n == static_cast<int>(found.size());
        // Without calcNull a period needs a value from each series found; with it, one is enough.
        if ((calcNull || all) && n > 0) {
            // With omitNull the average is over the values present, otherwise over the whole
            // selection. Two values 10 and 20 out of three selected series give 15 or 10.
            const double v = op == 48 ? sum : sum / (omitNull ? n : static_cast<double>(in.Selected.size()));
            add(out, v, periodBegin(f, d), d);
        }
        const int next = KovraStep(f, d, 1);
        d = next > d ? next : 0;
    }
    return out;
}

}  // namespace

// Sends each operation number to its group. An index that no group takes gives an empty list, not
// an error.
TKovraObsList KovraTransform(int AFuncIndex, const TKovraCalcInput& in) {
    switch (AFuncIndex) {
        case 8:
        case 9:
        case 10:
            return changes(AFuncIndex, in);
        case 11:
        case 12:
        case 15:
        case 16:
            return moving(AFuncIndex, in);
        case 13:
        case 14:
        case 17:
        case 50:
            return cumulative(AFuncIndex, in);
        case 18:
            return seasonAdjust(in);
        case 19:
            return indexTo(in);
        case 26:
            return lag(in);
        case 27:
            return fillGaps(in, in.Params->AFillGapMethod(), in.Params->AOmitWE(), KovraMissingValue());
        case 28:
            return replaceValues(in);
        case 29:
            return extract(in);
        case 30:
            return changeSample(in);
        case 32:
            return periodToDate(in);
        case 33:
        case 34:
        case 37:
        case 38:
        case 39:
        case 40:
        case 41:
            return withOperand(AFuncIndex, in);
        case 35:
        case 36:
            return rescale(AFuncIndex, in);
        case 48:
        case 49:
            return selected(AFuncIndex, in);
        default:
            // Numbers 20 to 47 that have their own case above do not reach this line; what is left
            // are the value-by-value operations.
            return AFuncIndex >= 20 && AFuncIndex <= 47 ? elementary(AFuncIndex, in) : TKovraObsList{};
    }
}

}  // namespace kovra
