/*
 * Turns price and volume columns into indicator lines with one value per bar. An indicator derives
 * an input line from the bars, passes it through the averages or window scans at the top, and
 * returns its lines in a fixed order. An empty set means that the periods do not fit the number of
 * bars; where lines do come back, bars before the first full window keep a filler, which is 0, or
 * 50 in kdj. Calls share no state.
 */
#pragma once

// Straightforward window-by-window computations of the indicator formulas,
// written from the formulas rather than from the library: every window is
// summed or scanned in full at every bar. They are the oracle for the
// library's running forms.

#include <algorithm>
#include <cmath>
#include <vector>

#include "hqcalc/uZrHQDataType.h"

namespace hqcalc::ref {

using Line = std::vector<double>;
using Lines = std::vector<Line>;

// Borrows the history without copying it, so the data must outlive this view. Indexes are not
// checked. The count is signed so that tests such as N > n - 2 hold for an empty history, where an
// unsigned count would wrap.
struct B {
    const TZrStockHistoryData& d;
    long n() const { return static_cast<long>(d.DateTime.size()); }
    double O(long i) const { return d.TodayOpen[i]; }
    double H(long i) const { return d.TodayHigh[i]; }
    double L(long i) const { return d.TodayLow[i]; }
    double C(long i) const { return d.TodayClose[i]; }
    double A(long i) const { return d.Amount[i]; }
    double V(long i) const { return d.Volume[i]; }
};

// Starts from the first value and moves by 2 / (N + 1) of the distance at each bar; with N = 3,
// the values 1, 3 give 1, 2. A period below 3 or above n - 2 gives a line of zeros, not an empty
// one, which is why callers raise their periods to 3.
inline Line ema(const Line& x, long N) {
    const long n = static_cast<long>(x.size());
    Line y(n, 0.0);
    if (N < 3 || N > n - 2)
        return y;
    y[0] = x[0];
    for (long i = 1; i < n; ++i)
        y[i] = y[i - 1] + (2.0 / (N + 1)) * (x[i] - y[i - 1]);
    return y;
}

// Sums the N values that end at i, i included. The caller must keep i - N + 1 at 0 or above.
inline double windowSum(const Line& x, long i, long N) {
    double s = 0;
    for (long j = i - N + 1; j <= i; ++j)
        s += x[j];
    return s;
}

// Here s is the first bar at which x holds real values, so the first average lands on s + N - 1.
// With s left at 0, filler zeros at the start of x are averaged in. A period that does not fit
// gives zeros.
inline Line sma(const Line& x, long N, long s = 0) {
    const long n = static_cast<long>(x.size());
    Line y(n, 0.0);
    if (N < 1 || s + N > n)
        return y;
    for (long i = s + N - 1; i < n; ++i)
        y[i] = windowSum(x, i, N) / N;
    return y;
}

inline Line closes(const B& b) { return Line(b.d.TodayClose.begin(), b.d.TodayClose.begin() + b.n()); }

// Extreme of x[s..e] started from init in single precision.
inline double hiOf(const Line& x, long s, long e, double init) {
    // Only the starting value is rounded to single precision, and it takes part in the result:
    // started from 10.1, highs that do not exceed 10.1 give about 10.10000038. Dropping the cast
    // would change the last digits.
    double r = static_cast<float>(init);
    for (long j = s; j <= e; ++j)
        if (x[j] > r)
            r = x[j];
    return r;
}
// Mirrors hiOf, with the same rounding of the start: 9.9 begins as about 9.8999996. An empty range
// returns the rounded start.
inline double loOf(const Line& x, long s, long e, double init) {
    double r = static_cast<float>(init);
    for (long j = s; j <= e; ++j)
        if (x[j] < r)
            r = x[j];
    return r;
}

inline Lines macd(const B& b, long s, long l, long m) {
    s = std::max(s, 3L), l = std::max(l, 3L), m = std::max(m, 3L);
    // Only l and m are limited here: with 26 and 9, 35 > n - 2 means that at least 37 bars are
    // needed. An s too long for ema makes e1 a line of zeros.
    if (m + l > b.n() - 2)
        return {};
    const Line c = closes(b), e1 = ema(c, s), e2 = ema(c, l);
    Line dif(b.n());
    for (long i = 0; i < b.n(); ++i)
        dif[i] = e1[i] - e2[i];
    const Line dea = ema(dif, m);
    Line bar(b.n());
    for (long i = 0; i < b.n(); ++i)
        bar[i] = (dif[i] - dea[i]) * 2;
    return {dif, dea, bar};
}

// The first difference exists at bar N, so that is passed on as the start of the average: N = 2
// and M = 3 give the first average at bar 4.
inline Lines mtm(const B& b, long N, long M) {
    if (N < 1 || N > b.n() - 1 || M > b.n() - 1)
        return {};
    Line x(b.n(), 0.0);
    for (long i = N; i < b.n(); ++i)
        x[i] = b.C(i) - b.C(i - N);
    return {x, sma(x, M, N)};
}

inline Lines roc(const B& b, long N, long M) {
    if (N < 1 || N > b.n() - 1 || M > b.n() - 1)
        return {};
    Line x(b.n(), 0.0);
    // A base close of 0 cannot be divided by, so the bar repeats the one before. Index i - 1
    // exists because N is at least 1.
    for (long i = N; i < b.n(); ++i)
        x[i] = b.C(i - N) != 0 ? (b.C(i) - b.C(i - N)) * 100 / b.C(i - N) : x[i - 1];
    // Unlike in mtm, no start is passed, so the zeros of the first N bars count: with N = 2 and M
    // = 3, the average at bar 2 is a third of x[2].
    return {x, sma(x, M)};
}

inline Line biasLine(const B& b, long N) {
    if (N < 1 || N > b.n() - 1)
        return {};
    const Line c = closes(b);
    Line x(b.n(), 0.0);
    for (long i = N - 1; i < b.n(); ++i) {
        const double ma = windowSum(c, i, N) / N;
        // Distance of the close from its average in percent: 11 against 10 gives 10. A zero close
        // or average repeats the previous bar, or gives 0 at bar 0, which N = 1 can reach.
        x[i] = (c[i] == 0 || ma == 0) ? (i > 0 ? x[i - 1] : 0) : (c[i] - ma) * 100 / ma;
    }
    return x;
}

inline Lines b3612(const B& b) {
    if (b.n() < 12)
        return {};
    const Line c = closes(b), m3 = sma(c, 3), m6 = sma(c, 6), m12 = sma(c, 12);
    Line x(b.n(), 0.0), y(b.n(), 0.0);
    // The averages begin at bars 2, 5 and 11 and are 0 before. So x equals m3 alone on bars 2 to
    // 4, and y equals m6 alone on bars 5 to 10.
    for (long i = 1; i < b.n(); ++i)
        x[i] = m3[i] - m6[i], y[i] = m6[i] - m12[i];
    return {x, y};
}

inline Lines osc(const B& b, long N, long M) {
    if (N < 1 || std::max(N, M) > b.n() - 1)
        return {};
    const Line c = closes(b), m = sma(c, N);
    Line x(b.n(), 0.0);
    // The factor 100 scales a price difference and does not make it a percentage: 10.5 over an
    // average of 10.2 gives 30.
    for (long i = N - 1; i < b.n(); ++i)
        x[i] = (c[i] - m[i]) * 100;
    return {x, sma(x, M)};
}

inline Lines dma(const B& b, long N1, long N2) {
    if (N1 < 1 || N2 < 1 || std::max(N1, N2) > b.n() - 1)
        return {};
    const Line c = closes(b), m1 = sma(c, N1), m2 = sma(c, N2);
    Line x(b.n(), 0.0);
    // Only N1 sets the start. With 10 and 50, bars 9 to 48 hold m1 alone, because m2 is still 0
    // there. The second line averages over N1 again.
    for (long i = N1 - 1; i < b.n(); ++i)
        x[i] = m1[i] - m2[i];
    return {x, sma(x, N1)};
}

inline Lines trix(const B& b, long N, long M) {
    N = std::max(N, 3L), M = std::max(M, 3L);
    // The smaller period decides, so one of the two may still be too long; its ema or sma then
    // yields zeros.
    if (std::min(N, M) > b.n() - 1)
        return {};
    const Line t3 = ema(ema(ema(closes(b), N), N), N);
    Line x(b.n(), 0.0);
    // The first entry is the smoothed price itself, not a rate of change, and it enters the first
    // averages of the second line.
    x[0] = t3[0];
    for (long i = 1; i < b.n(); ++i)
        x[i] = t3[i - 1] != 0 ? (t3[i] - t3[i - 1]) / t3[i - 1] * 100 : x[i - 1];
    return {x, sma(x, M)};
}

inline Lines boll(const B& b, long N, long P) {
    // N may equal the number of bars here, which gives a single band value at the last bar.
    if (N < 1 || N > b.n())
        return {};
    const Line c = closes(b), mid = sma(c, N);
    Line up(b.n(), 0.0), lo(b.n(), 0.0);
    for (long i = N - 1; i < b.n(); ++i) {
        double v = 0;
        for (long j = i - N + 1; j <= i; ++j)
            v += (c[j] - mid[i]) * (c[j] - mid[i]);
        // The squares are divided by N, not N - 1. Closes 10 and 12 have the average 11 and
        // deviation 1, so P = 2 puts the bands at 13 and 9.
        const double d = std::sqrt(v / N);
        up[i] = mid[i] + P * d, lo[i] = mid[i] - P * d;
    }
    return {mid, up, lo, b.d.TodayOpen, b.d.TodayHigh, b.d.TodayLow, c};
}

inline Lines trend(const B& b, long N, long U, long D) {
    // It is enough that one of the three fits. If N itself is too long, the loop never runs and
    // the three computed lines stay 0.
    if (N < 1 || std::min({N, U, D}) > b.n() - 1)
        return {};
    const Line c = closes(b);
    Line ma(b.n(), 0.0), up(b.n(), 0.0), dn(b.n(), 0.0);
    for (long i = N - 1; i < b.n(); ++i) {
        ma[i] = windowSum(c, i, N) / N;
        // U and D are percentages: an average of 20 with U = 5 and D = 10 gives 21 and 18.
        up[i] = ma[i] * (1 + U / 100.0), dn[i] = ma[i] * (1 - D / 100.0);
    }
    return {ma, up, dn, b.d.TodayOpen, b.d.TodayHigh, b.d.TodayLow, c};
}

inline Lines chaikin(const B& b, long N1, long N2) {
    N1 = std::max(N1, 3L), N2 = std::max(N2, 3L);
    if (N1 > b.n() - 1 || N2 > b.n() - 1)
        return {};
    Line ad(b.n(), 0.0);
    for (long i = 0; i < b.n(); ++i) {
        const double prev = i > 0 ? ad[i - 1] : 0;
        // Adds the volume in hundreds, weighted by where the close lies in the range. With high
        // 12, low 10 and volume 500, a close of 12 adds 5 and one of 10 takes off 5. Without a
        // range the sum is carried on.
        ad[i] = b.H(i) != b.L(i) ? prev + (b.H(i) + b.L(i) - 2 * b.C(i)) * (b.V(i) / 100) / (b.L(i) - b.H(i)) : prev;
    }
    const Line e1 = ema(ad, N1), e2 = ema(ad, N2);
    Line x(b.n());
    for (long i = 0; i < b.n(); ++i)
        x[i] = e1[i] - e2[i];
    return {x};
}

inline Lines mass(const B& b, long N1, long N2) {
    N1 = std::max(N1, 3L), N2 = std::max(N2, 3L);
    if (std::max(N1, N2) > b.n() - 1)
        return {};
    Line r(b.n()), q(b.n(), 0.0), x(b.n(), 0.0);
    for (long i = 0; i < b.n(); ++i)
        r[i] = b.H(i) - b.L(i);
    const Line e = ema(r, N1);
    // A bar's range relative to its smoothed range is 1 when ranges are steady, so the sum over N2
    // = 25 bars then gives 25.
    for (long i = 0; i < b.n(); ++i)
        q[i] = e[i] != 0 ? r[i] / e[i] : 0;
    for (long i = N2 - 1; i < b.n(); ++i)
        x[i] = windowSum(q, i, N2);
    return {x};
}

inline Line rsv(const B& b, long N) {
    Line r(b.n(), 0.0);
    for (long i = N - 1; i < b.n(); ++i) {
        // The starts 0 and 1000000 are bounds as well: the high never comes out below 0 nor the
        // low above 1000000.
        const double hh = hiOf(b.d.TodayHigh, i - N + 1, i, 0), ll = loOf(b.d.TodayLow, i - N + 1, i, 1000000);
        // A window without range repeats the previous bar, which needs i of at least 1. Both
        // callers reject N below 2 for that.
        r[i] = hh != ll ? (b.C(i) - ll) / (hh - ll) * 100 : r[i - 1];
    }
    return r;
}

inline Lines kdj(const B& b, long N) {
    if (N < 2 || N > b.n() - 1)
        return {};
    const Line r = rsv(b, N);
    Line k(b.n(), 0.0), d(b.n(), 0.0), j(b.n(), 0.0);
    // The 50s are the state that the first smoothing step reads at bar N - 2, not just filler.
    for (long i = 0; i < N - 1; ++i)
        k[i] = d[i] = j[i] = 50;
    for (long i = N - 1; i < b.n(); ++i) {
        // From 50 and r = 90, k becomes 30 + 33.33 = 63.33, d 54.44 and j 81.11. Values are capped
        // at 100 but have no lower bound.
        k[i] = std::min(r[i] / 3 + k[i - 1] * 2 / 3, 100.0);
        d[i] = std::min(k[i] / 3 + d[i - 1] * 2 / 3, 100.0);
        j[i] = std::min(3 * k[i] - 2 * d[i], 100.0);
    }
    return {k, d, j};
}

inline Lines slowkd(const B& b, long N, long M1, long M2, long M3) {
    if (N < 2 || std::max({N, M1, M2, M3}) > b.n() - 1)
        return {};
    // No start is passed to the averages, so the zeros before the first full window flow through
    // all three smoothings.
    const Line sk = sma(sma(rsv(b, N), M1), M2);
    return {sk, sma(sk, M3)};
}

inline Lines wr(const B& b, long N) {
    if (N < 1 || N > b.n() - 1)
        return {};
    Line x(b.n(), 0.0);
    for (long i = N - 1; i < b.n(); ++i) {
        const double hh = hiOf(b.d.TodayHigh, i - N + 1, i, b.H(i - N + 1));
        const double ll = loOf(b.d.TodayLow, i - N + 1, i, b.L(i - N + 1));
        // The scale is reversed: a close at the window's high gives 0, one at its low gives 100.
        // When the extremes are equal the bar keeps 0 and does not repeat the previous one.
        if (hh - ll != 0)
            x[i] = (hh - b.C(i)) * 100 / (hh - ll);
    }
    return {x};
}

inline Line rsiLine(const B& b, long N) {
    if (N < 1 || N > b.n() - 1)
        return {};
    Line x(b.n(), 0.0);
    double u = 0, d = 0;
    for (long i = 1; i <= N; ++i) {
        const double diff = b.C(i) - b.C(i - 1);
        if (diff > 0)
            u += diff;
        if (diff < 0)
            d -= diff;
    }
    // The first averages are plain means of N changes, which takes N + 1 closes. With N = 2,
    // closes 10, 12, 11 give 1 and 0.5, so 66.67; a next close of 12 gives 1 and 0.25, so 80.
    double au = u / N, ad = d / N;
    x[N] = au + ad != 0 ? 100 * au / (au + ad) : 0;
    for (long i = N + 1; i < b.n(); ++i) {
        const double diff = b.C(i) - b.C(i - 1);
        au = ((N - 1) * au + std::max(diff, 0.0)) / N;
        ad = ((N - 1) * ad + std::max(-diff, 0.0)) / N;
        x[i] = au + ad != 0 ? au / (au + ad) * 100 : 0;
    }
    return x;
}

inline Lines psy(const B& b, long N) {
    if (N < 1 || N > b.n() - 1)
        return {};
    Line x(b.n(), 0.0);
    // Output starts one bar after the first full window, so bar N stays 0. Equal closes do not
    // count as rises: 7 rises in 12 bars give 58.33.
    for (long i = N + 1; i < b.n(); ++i) {
        long k = 0;
        for (long j = i - N + 1; j <= i; ++j)
            k += b.C(j) > b.C(j - 1);
        x[i] = k * 100.0 / N;
    }
    return {x};
}

inline Lines cci(const B& b, long N) {
    if (N < 2 || N > b.n() - 1)
        return {};
    Line tp(b.n()), x(b.n(), 0.0);
    for (long j = 0; j < b.n(); ++j)
        tp[j] = (b.O(j) + b.C(j) + b.H(j) + b.L(j)) / 4;
    for (long i = N - 1; i < b.n(); ++i) {
        const double ma = windowSum(tp, i, N) / N;
        // Equality is tested on the values themselves, because rounding in the mean could leave a
        // tiny deviation in a flat window, and dividing by it would give a meaningless large
        // value.
        bool flat = true;
        double md = 0;
        for (long j = i - N + 1; j <= i; ++j)
            md += std::fabs(tp[j] - ma), flat = flat && tp[j] == tp[i];
        md = flat ? 0 : md / N;
        // The scale depends on N: with N = 20, a distance of 2 and a mean deviation of 1 give 2000
        // / 20 = 100.
        x[i] = md != 0 ? (tp[i] - ma) * 1000 / (N * md) : x[i - 1];
    }
    return {x};
}

inline Lines dmi(const B& b, long N) {
    if (N < 1 || N > b.n() - 1)
        return {};
    const long n = b.n();
    Line p(n, 0.0), m(n, 0.0), adx(n, 0.0), adxr(n, 0.0), dx(n, 0.0);
    for (long i = N; i < n; ++i) {
        double tr = 0, dmp = 0, dmm = 0;
        for (long j = i - N + 1; j <= i; ++j) {
            // The first two distances use the bar's own close; only the low is set against the
            // previous close.
            tr += std::max({std::fabs(b.C(j) - b.L(j)), std::fabs(b.H(j) - b.C(j)), std::fabs(b.L(j) - b.C(j - 1))});
            // The two moves are counted independently, so a bar with both a higher high and a
            // lower low adds to both sums.
            if (b.H(j) > b.H(j - 1))
                dmp += b.H(j) - b.H(j - 1);
            if (b.L(j - 1) > b.L(j))
                dmm += b.L(j - 1) - b.L(j);
        }
        if (tr != 0)
            p[i] = 100 * dmp / tr, m[i] = 100 * dmm / tr;
        dx[i] = p[i] + m[i] != 0 ? std::fabs((p[i] - m[i]) * 100) / std::fabs(p[i] + m[i]) : 0;
    }
    // The first adx is the mean of N dx values from bar N + 1 on, and needs one more bar behind
    // it. With N = 14, adx starts at bar 28 and adxr at bar 43.
    if (2 * N < n - 1) {
        double s = 0;
        for (long i = N + 1; i <= 2 * N; ++i)
            s += dx[i];
        adx[2 * N] = s / N;
    }
    for (long i = 2 * N + 1; i < n; ++i)
        adx[i] = ((N - 1) * adx[i - 1] + dx[i]) / N;
    for (long i = 3 * N + 1; i < n; ++i)
        adxr[i] = (adx[i] + adx[i - N]) / 2;
    return {p, m, adx, adxr};
}

inline Lines brar(const B& b, long N) {
    if (N < 1 || N > b.n() - 1)
        return {};
    Line br(b.n(), 0.0), ar(b.n(), 0.0);
    for (long i = N; i < b.n(); ++i) {
        double su = 0, sd = 0, sho = 0, sol = 0;
        for (long j = i - N + 1; j <= i; ++j) {
            // The first pair measures against the previous close, the second against the bar's own
            // open. Each ratio is doubled, so equal sums give 200; a zero divisor repeats the bar
            // before.
            su += std::max(b.H(j) - b.C(j - 1), 0.0);
            sd += std::max(b.C(j - 1) - b.L(j), 0.0);
            sho += b.H(j) - b.O(j);
            sol += b.O(j) - b.L(j);
        }
        br[i] = sd == 0 ? br[i - 1] : su / sd * 2 * 100;
        ar[i] = sol == 0 ? ar[i - 1] : sho / sol * 2 * 100;
    }
    return {br, ar};
}

inline Lines cr(const B& b, long N, long M1, long M2, long M3, long M4) {
    if (N < 1 || N > b.n() - 1)
        return {};
    Line x(b.n(), 0.0);
    for (long i = N; i < b.n(); ++i) {
        double su = 0, sd = 0;
        for (long j = i - N + 1; j <= i; ++j) {
            // The reference point is the middle of the previous bar's range; closes play no part.
            // Equal sums give 100.
            const double mid = (b.H(j - 1) + b.L(j - 1)) / 2;
            su += std::max(b.H(j) - mid, 0.0);
            sd += std::max(mid - b.L(j), 0.0);
        }
        x[i] = sd == 0 ? x[i - 1] : su / sd * 100;
    }
    return {x, sma(x, M1), sma(x, M2), sma(x, M3), sma(x, M4)};
}

inline Lines vr(const B& b, long N, long M) {
    if (N < 1 || std::min(N, M) > b.n() - 1)
        return {};
    Line x(b.n(), 0.0);
    for (long i = N; i < b.n(); ++i) {
        double uv = 0, dv = 0, sv = 0;
        for (long j = i - N + 1; j <= i; ++j) {
            const double v = b.V(j) / 1000 / 10000;
            if (b.C(j) > b.C(j - 1))
                uv += v;
            else if (b.C(j) < b.C(j - 1))
                dv += v;
            else
                sv += v;
        }
        // Volume on unchanged closes is split between both sides: 6 up, 3 down and 2 unchanged
        // give 7 * 100 / 4 = 175. If the window holds only rises, the previous value stays.
        x[i] = (dv + sv) / 2 == 0 ? x[i - 1] : (sv / 2 + uv) * 100 / (sv / 2 + dv);
    }
    return {x, sma(x, M)};
}

// Sums the amount, not the volume, in units of ten million, signed by the direction of the close.
// There is no period to check, so an empty history gives one empty line.
inline Lines obv(const B& b) {
    Line x(b.n(), 0.0);
    for (long i = 1; i < b.n(); ++i) {
        const double s = b.A(i) / 1e7;
        x[i] = x[i - 1] + (b.C(i) > b.C(i - 1) ? s : b.C(i) < b.C(i - 1) ? -s : 0);
    }
    return {x};
}

inline Lines emv(const B& b, long N, long M) {
    if (N < 1 || N > b.n() - 1 || M > b.n() - 1)
        return {};
    Line em(b.n(), 0.0);
    for (long i = 1; i < b.n(); ++i)
        if (b.V(i) != 0)
            em[i] = ((b.H(i) + b.L(i)) - (b.H(i - 1) + b.L(i - 1))) * 10000000 * (b.H(i) - b.L(i)) / 2 / b.V(i);
    const Line e = sma(em, N);
    return {e, sma(e, M)};
}

inline Lines tapi(const B& b, long N) {
    if (N < 1 || N > b.n() - 1)
        return {};
    Line x(b.n(), 0.0);
    for (long i = 0; i < b.n(); ++i) {
        if (b.C(i) != 0)
            x[i] = 100 * b.A(i) / 1000 / b.C(i);
        // Values below 10 are raised a hundredfold, so 5 becomes 500 while 10 stays 10. The
        // average is taken after this step.
        if (x[i] < 10)
            x[i] *= 100;
    }
    return {x, sma(x, N)};
}

inline Lines wvad(const B& b, long N) {
    if (N < 1 || N > b.n() - 1)
        return {};
    Line w(b.n(), 0.0), x(b.n(), 0.0);
    for (long i = 0; i < b.n(); ++i)
        if (b.H(i) != b.L(i))
            w[i] = (b.C(i) - b.O(i)) * (b.A(i) / 1000 / 1000) / (b.H(i) - b.L(i));
    // Each bar contributes its amount in millions, weighted by its body over its range; a bar
    // without range adds 0 to the window.
    for (long i = N - 1; i < b.n(); ++i)
        x[i] = 100 * windowSum(w, i, N);
    return {x};
}

inline Lines sar(const B& b, long N) {
    if (N < 2 || N > b.n() - 1)
        return {};
    const auto& H = b.d.TodayHigh;
    const auto& L = b.d.TodayLow;
    Line s(b.n(), 0.0);
    // Covers bars 0 to N - 2. With N = 2 the range is empty and the result is the rounded first
    // value.
    const double hh = hiOf(H, 1, N - 2, H[0]), ll = loOf(L, 1, N - 2, L[0]);
    // The starting direction looks ahead to bar N, which exists because N is at most n - 1. A
    // rising start puts the line at the low, a falling one at the high.
    int dir = b.C(N - 1) >= b.C(N) ? 1 : -1;
    s[N - 2] = dir > 0 ? ll : hh;
    double af = 0;
    for (long i = N - 1; i < b.n(); ++i) {
        const double hw = hiOf(H, i - N + 1, i, H[i - N + 1]), lw = loOf(L, i - N + 1, i, L[i - N + 1]);
        bool rev = false;
        // A break of the line turns the direction and moves the line to the opposite extreme of
        // the window. The second test cannot undo the first on the same bar, as a low above the
        // line would need to exceed the high below it.
        if (dir > 0 && H[i] < s[i - 1])
            dir = -1, af = 0, s[i] = hw, rev = true;
        if (dir < 0 && L[i] > s[i - 1])
            dir = 1, af = 0, s[i] = lw, rev = true;
        if (rev)
            continue;
        if (dir > 0) {
            // The step grows by 0.02 on a higher high, tested against 0.2 before the addition.
            // After a turn it restarts at 0.02: a line at 10 with a window high of 12 moves to
            // 10.04.
            if (H[i] > H[i - 1] && af < 0.2)
                af += 0.02;
            if (af == 0)
                af = 0.02;
            s[i] = s[i - 1] + (hw - s[i - 1]) * af;
        } else {
            if (L[i] < L[i - 1] && af < 0.2)
                af += 0.02;
            if (af == 0)
                af = 0.02;
            s[i] = s[i - 1] + (lw - s[i - 1]) * af;
        }
    }
    return {s, b.d.TodayOpen, b.d.TodayHigh, b.d.TodayLow, closes(b)};
}

}  // namespace hqcalc::ref
