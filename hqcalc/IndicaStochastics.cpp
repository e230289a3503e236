// The stochastic oscillators: KDJ and SLOWKD, both from the RSV, the close's
// place within the window's range.
//
// This file is compiled with floating-point contraction off: KDJ's fast form
// relies on every product and sum being rounded by itself, as in the plain
// form, so that both give the same bits.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "hqcalc/SeriesKernels.h"
#include "hqcalc/uZrIndicaParams.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace hqcalc {

using namespace kernels;

namespace {

// RSV of KDJ and SLOWKD, bar by bar from bar N-1: the close's place between
// the window's lowest low and highest high, in percent; a flat window repeats
// the previous value (0 before the first). The extremes start from 0 and
// 1000000.
class Rsv {
public:
    Rsv(const Bars& b, Index N) : b_(b), hi_(b.H, N), lo_(b.L, N) {
        for (Index i = 0; i < N - 1; ++i) {
            hi_.push(i);
            lo_.push(i);
        }
    }

    // The window's highest high and lowest low at bar i, i = N-1, N, ... in
    // order.
    void extremes(Index i, double& hh, double& ll) {
        hi_.push(i);
        lo_.push(i);
        hh = hi_.value(0.0);
        ll = lo_.value(1000000.0);
    }

    // RSV at bar i, i = N-1, N, ... in order.
    double next(Index i) {
        double hh, ll;
        extremes(i, hh, ll);
        if (hh != ll)
            last_ = (b_.C[i] - ll) / (hh - ll) * 100;
        return last_;
    }

private:
    const Bars& b_;
    SlidingExtreme<true> hi_;
    SlidingExtreme<false> lo_;
    double last_ = 0.0;
};

// K, D and J from bar N-1 on, bar by bar.
void kdjPlain(const Bars& b, Index N, double* k, double* d, double* j) {
    Rsv rsv(b, N);
    for (Index i = N - 1; i < b.n; ++i) {
        const double r = rsv.next(i);
        k[i] = std::min(r / 3 + k[i - 1] * 2 / 3, 100.0);
        d[i] = std::min(k[i] / 3 + d[i - 1] * 2 / 3, 100.0);
        j[i] = std::min(3 * k[i] - 2 * d[i], 100.0);
    }
}

#if defined(__x86_64__)

// The same K, D and J without a division waiting on the bar before.
//
// Only the two smoothings are serial, and each waits on y * 2 / 3 of its
// previous value. That quotient is formed here from products and fused
// multiply-adds that round to the same double: q = y * (2 * kThird) is
// within one unit in the last place of 2y/3, so r = 2y - 3q is exact and
// 2y/3 = q + r/3 exactly; q + r * kThird misses that sum by r/3 * 2^-54
// (kThird = RN(1/3) = (1 - 2^-54)/3), while 2y/3, an integer multiple of a
// power of two over 3, lies at least a third of that power's step from
// every point where rounding changes (those are multiples of the step with
// an odd numerator over 2 or 8, never a third): the one rounding of the
// fused multiply-add lands where the division's does. This holds down to
// the subnormals (K decays towards them on a long flat run) and while 2y
// stays finite, which the range check below guarantees.
//
// The RSV of a block of bars (its division included) is computed first, four
// bars to a vector, so the serial loop holds only multiplications and
// additions bar to bar; RSV / 3 of a flat window repeats the previous one, as
// the RSV itself does.
constexpr double kThird = 1.0 / 3;
constexpr double kTwoThirds = 2 * kThird;  // exact

[[gnu::target("fma"), gnu::always_inline]] inline double twoThirdsOf(double y) {
    const double q = y * kTwoThirds;
    const double r = std::fma(-q, 3.0, y * 2);
    return std::fma(r, kThird, q);
}

// std::min(x, 100.0) in one instruction, without a branch: x unless 100 is
// smaller (a NaN x stays), as the instruction takes its second operand
// unless the first is smaller.
[[gnu::target("avx2"), gnu::always_inline]] inline double atMostHundred(double x) {
    return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(100.0), _mm_set_sd(x)));
}

// RSV values beyond this (and NaNs) take the plain form: below it, K and D
// stay under 2^1002 in size, so 2K and 2D are finite.
constexpr double kRsvLimit = 0x1p1000;
constexpr Index kBlock = 512;

bool hasFma() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}

// The window extremes below give the highest high and the lowest low of the
// N bars ending at a bar (from bar N-1 on), started from 0 and 1000000, as
// Rsv does: a NaN never wins. Where the lowest value is both 0 and -0,
// either may come out; K, D and J are the same for both (C - ll differs
// only for a close of -0, giving an RSV of 0 or -0, and adding either to
// K's other term gives the same sum, K being never -0).
//
// Short windows (the usual 9 bars) are scanned in full, four bars to a
// vector: max(x, m) takes m where x is NaN.
constexpr Index kScanned = 16;

[[gnu::target("avx2")]] inline void scanExtremes(const Bars& b, Index N, Index i, __m256d& hh, __m256d& ll) {
    __m256d h = _mm256_setzero_pd(), l = _mm256_set1_pd(1000000.0);
    for (Index p = i - N + 1; p <= i; ++p) {
        h = _mm256_max_pd(_mm256_loadu_pd(b.H + p), h);
        l = _mm256_min_pd(_mm256_loadu_pd(b.L + p), l);
    }
    hh = h;
    ll = l;
}

inline void scanExtremes(const Bars& b, Index N, Index i, double& hh, double& ll) {
    double h = 0.0, l = 1000000.0;
    for (Index p = i - N + 1; p <= i; ++p) {
        h = b.H[p] > h ? b.H[p] : h;
        l = b.L[p] < l ? b.L[p] : l;
    }
    hh = h;
    ll = l;
}

// Longer windows take the extremes as SlidingExtreme forms them (blocks of N
// from bar 0, a window the previous block's suffix extreme at its first bar
// and the current block's prefix extreme), with the suffix extremes of a
// block formed from its last bar backwards while its own bars go by, one a
// bar: each is ready when a window first needs it (the window ending at a
// block's last bar is that whole block), and every bar costs the same few
// comparisons, run in the loop of the smoothings beside their serial steps
// instead of in a pass of their own. The running extremes start from -inf
// (+inf for the lows), so that max(x, m) keeps m where x is NaN, and a
// window of NaNs alone comes out as the start values.
constexpr double kNoHigh = -INFINITY, kNoLow = INFINITY;

// False, with the lines part written, where an RSV is out of range.
[[gnu::target("avx2,fma")]] bool kdjFast(const Bars& b, Index N, double* k, double* d, double* j) {
    const bool scanned = N <= kScanned;
    // Bar x's suffix extremes at x mod 3N: the current block's third, the
    // previous block's, and the one before, whose last window has passed
    // (so that the next block may start within a step of four bars whose
    // windows read the previous one). Highs' in the first ring, lows' in
    // the second.
    const Index R = scanned ? 0 : 3 * N;
    std::vector<double> rings(static_cast<std::size_t>(2 * R));
    double* const sufHi = rings.data();
    double* const sufLo = sufHi + R;
    Index left = 0, p = 0, w = 0, rd = R == 0 ? 0 : 2 * N + 1;
    double sh = kNoHigh, sl = kNoLow, ph = kNoHigh, pl = kNoLow;
    // Moves the suffix and prefix extremes on to bar i, i = 0, 1, ... in
    // order. A block that the bars end inside has no window over its start:
    // its suffix extremes are formed from the last bar, only so that every
    // bar does the same work, and never read.
    const auto advance = [&](Index i) __attribute__((target("avx2,fma"), always_inline)) {
        if (left == 0) {
            left = N;
            p = std::min(i + N, b.n) - 1;
            w = (i / N % 3) * N + N - 1;
            sh = ph = kNoHigh;
            sl = pl = kNoLow;
        }
        sh = b.H[p] > sh ? b.H[p] : sh;
        sl = b.L[p] < sl ? b.L[p] : sl;
        sufHi[w] = sh;
        sufLo[w] = sl;
        --p;
        --w;
        --left;
        ph = b.H[i] > ph ? b.H[i] : ph;
        pl = b.L[i] < pl ? b.L[i] : pl;
    };
    // The window ending at the bar advanced to last (before bar N-1 a value
    // not used).
    const auto windowAt = [&](double& hh, double& ll) __attribute__((target("avx2,fma"), always_inline)) {
        const double wh = sufHi[rd] > ph ? sufHi[rd] : ph, wl = sufLo[rd] < pl ? sufLo[rd] : pl;
        rd = rd + 1 == R ? 0 : rd + 1;
        hh = wh > 0 ? wh : 0.0;
        ll = wl < 1000000.0 ? wl : 1000000.0;
    };
    // The windows ending at bars i .. i+3 after advancing through them.
    const __m256d zero = _mm256_setzero_pd(), million = _mm256_set1_pd(1000000.0);
    const auto windows4 = [&](Index i, __m256d & hh, __m256d & ll) __attribute__((target("avx2,fma"), always_inline)) {
        advance(i);
        const double ph0 = ph, pl0 = pl;
        advance(i + 1);
        const double ph1 = ph, pl1 = pl;
        advance(i + 2);
        const double ph2 = ph, pl2 = pl;
        advance(i + 3);
        __m256d suffixHi, suffixLo;
        if (rd + 4 <= R) {
            suffixHi = _mm256_loadu_pd(sufHi + rd);
            suffixLo = _mm256_loadu_pd(sufLo + rd);
            rd = rd + 4 == R ? 0 : rd + 4;
        } else {
            alignas(32) double suf[8];
            for (int u = 0; u < 4; ++u) {
                suf[u] = sufHi[rd];
                suf[4 + u] = sufLo[rd];
                rd = rd + 1 == R ? 0 : rd + 1;
            }
            suffixHi = _mm256_load_pd(suf);
            suffixLo = _mm256_load_pd(suf + 4);
        }
        hh = _mm256_max_pd(_mm256_max_pd(suffixHi, _mm256_setr_pd(ph0, ph1, ph2, ph)), zero);
        ll = _mm256_min_pd(_mm256_min_pd(suffixLo, _mm256_setr_pd(pl0, pl1, pl2, pl)), million);
    };
    if (!scanned)
        for (Index i = 0; i < N - 1; ++i) {
            double hh, ll;
            advance(i);
            windowAt(hh, ll);
        }
    // RSV / 3 of each bar and whether it is kept (all ones) or the previous
    // one repeats (a flat window), a block of bars at a time.
    const __m256d hundred = _mm256_set1_pd(100);
    const __m256d limit = _mm256_set1_pd(kRsvLimit), magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
    __m256d bad = _mm256_setzero_pd();
    bool badOne = false;
    const auto prepare4 = [&](Index i, double* third, double* keep) __attribute__((target("avx2,fma"), always_inline)) {
        __m256d h, l;
        if (scanned)
            scanExtremes(b, N, i, h, l);
        else
            windows4(i, h, l);
        const __m256d c = _mm256_loadu_pd(b.C + i);
        const __m256d r = _mm256_mul_pd(_mm256_div_pd(_mm256_sub_pd(c, l), _mm256_sub_pd(h, l)), hundred);
        const __m256d kept = _mm256_cmp_pd(h, l, _CMP_NEQ_UQ);
        const __m256d inRange = _mm256_cmp_pd(_mm256_and_pd(r, magnitude), limit, _CMP_LE_OQ);
        bad = _mm256_or_pd(bad, _mm256_andnot_pd(inRange, kept));
        _mm256_store_pd(third, _mm256_div_pd(r, _mm256_set1_pd(3)));
        _mm256_store_pd(keep, kept);
    };
    const auto prepare1 = [&](Index i, double* third, double* keep) __attribute__((target("avx2,fma"), always_inline)) {
        double hh, ll;
        if (scanned) {
            scanExtremes(b, N, i, hh, ll);
        } else {
            advance(i);
            windowAt(hh, ll);
        }
        const bool kept = hh != ll;
        const double r = (b.C[i] - ll) / (hh - ll) * 100;
        badOne = badOne || (kept && !(std::fabs(r) <= kRsvLimit));
        *third = r / 3;
        *keep = std::bit_cast<double>(kept ? ~uint64_t{0} : 0);
    };
    // The bars from bar `from` of a block of m bars starting at s.
    const auto prepareRest = [&](Index s, Index from, Index m, double* third, double* keep)
        __attribute__((target("avx2,fma"), always_inline)) {
        Index t = from;
        for (; t + 4 <= m; t += 4)
            prepare4(s + t, third + t, keep + t);
        for (; t < m; ++t)
            prepare1(s + t, third + t, keep + t);
    };

    // The two smoothings, bar by bar. The steps are lambdas given the loop's
    // own target, so that they and what they call are inlined into it and
    // the state stays in registers (a lambda does not take its enclosing
    // function's target).
    __m128d rThird = _mm_setzero_pd();
    double kPrev = k[N - 2], dPrev = d[N - 2];
    const auto step = [&](Index i, const double* third, const double* keep)
        __attribute__((target("avx2,fma"), always_inline)) {
        rThird = _mm_blendv_pd(rThird, _mm_load_sd(third), _mm_load_sd(keep));
        const double kk = atMostHundred(_mm_cvtsd_f64(rThird) + twoThirdsOf(kPrev));
        const double dd = atMostHundred(kk / 3 + twoThirdsOf(dPrev));
        k[i] = kk;
        d[i] = dd;
        kPrev = kk;
        dPrev = dd;
    };

    // A block's RSVs are prepared while the block before it is smoothed, four
    // bars of each a step: nothing in the preparation waits on the smoothing,
    // and what the smoothing reads was written a block earlier, so the
    // extremes and divisions run beside the serial steps.
    alignas(32) double thirds[2][kBlock], keeps[2][kBlock];
    prepareRest(N - 1, 0, std::min(kBlock, b.n - N + 1), thirds[0], keeps[0]);
    for (Index s = N - 1, half = 0; s < b.n; s += kBlock, half ^= 1) {
        if (badOne || !_mm256_testz_pd(bad, bad))
            return false;
        const Index m = std::min(kBlock, b.n - s);
        const Index next = s + kBlock, mNext = next < b.n ? std::min(kBlock, b.n - next) : 0;
        const double* third = thirds[half];
        const double* keep = keeps[half];
        double* thirdNext = thirds[half ^ 1];
        double* keepNext = keeps[half ^ 1];
        Index t = 0;
        for (; t + 4 <= mNext; t += 4) {
            prepare4(next + t, thirdNext + t, keepNext + t);
            for (Index u = t; u < t + 4; ++u)
                step(s + u, third + u, keep + u);
        }
        prepareRest(next, t, mNext, thirdNext, keepNext);
        for (; t < m; ++t)
            step(s + t, third + t, keep + t);
        // J of the block, from its K and D.
        const __m256d threeK = _mm256_set1_pd(3), twoD = _mm256_set1_pd(2);
        for (t = 0; t + 4 <= m; t += 4) {
            const Index i = s + t;
            const __m256d jj = _mm256_sub_pd(_mm256_mul_pd(threeK, _mm256_loadu_pd(k + i)),
                                             _mm256_mul_pd(twoD, _mm256_loadu_pd(d + i)));
            _mm256_storeu_pd(j + i, _mm256_min_pd(jj, hundred));
        }
        for (; t < m; ++t)
            j[s + t] = std::min(3 * k[s + t] - 2 * d[s + t], 100.0);
    }
    return true;
}

#endif

}  // namespace

void ComputeKDJ(const THis& His, int32_t N, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 2 || N > b.n - 1)
        return Result.clear();
    const Index n = b.n;
    makeLines(Result, {zerosBefore(0), zerosBefore(0), zerosBefore(0)}, n);  // every entry is written
    double* k = Result[0].data();
    double* d = Result[1].data();
    double* j = Result[2].data();
    for (Index i = 0; i < N - 1; ++i)
        k[i] = d[i] = j[i] = 50;
#if defined(__x86_64__)
    if (hasFma() && kdjFast(b, N, k, d, j))
        return;
#endif
    kdjPlain(b, N, k, d, j);
}

void ComputeSLOWKD(const THis& His, int32_t N, int32_t M1, int32_t M2, int32_t M3, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 2 || std::max({N, M1, M2, M3}) > b.n - 1)
        return Result.clear();
    const Index n = b.n;
    zeroLines(Result, 2, n);
    double* slowK = Result[0].data();
    double* slowD = Result[1].data();
    std::vector<double> k1 = zeroBuffer(n);
    Rsv rsv(b, N);
    for (Index i = N - 1; i < n; ++i)
        slowD[i] = rsv.next(i);  // RSV borrows the SLOWD line
    sma(slowD, k1.data(), n, M1);
    std::fill(slowD, slowD + n, 0.0);
    sma(k1.data(), slowK, n, M2);
    sma(slowK, slowD, n, M3);
}

}  // namespace hqcalc
