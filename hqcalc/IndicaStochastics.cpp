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

[[gnu::target("fma")]] inline double twoThirdsOf(double y) {
    const double q = y * kTwoThirds;
    const double r = std::fma(-q, 3.0, y * 2);
    return std::fma(r, kThird, q);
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

// Longer windows (up to a block) by doubling spans over a block of bars:
// the extreme of 2w bars ending at t is that of the w ending at t and the w
// ending at t-w, and a window of N is two overlapping spans of the largest
// power of two in N.
struct Spans {
    explicit Spans(Index N) : len(kBlock + N - 1), buf(static_cast<std::size_t>(4 * len)) {}
    Index len;
    std::vector<double> buf;
};

// hh and ll of bars s .. s+m-1 (s >= N-1, N >= 2).
[[gnu::target("avx2")]] void spanExtremes(const Bars& b, Index N, Index s, Index m, Spans& w, double* hh, double* ll) {
    const double* H = b.H + s - N + 1;
    const double* L = b.L + s - N + 1;
    const Index len = m + N - 1;
    double* hi = w.buf.data();
    double* lo = hi + w.len;
    double* hi2 = lo + w.len;
    double* lo2 = hi2 + w.len;
    // Spans of 2 from the bars, a NaN losing to its neighbour or, if both
    // are NaN, to an infinity.
    const __m256d minusInf = _mm256_set1_pd(-INFINITY), plusInf = _mm256_set1_pd(INFINITY);
    Index t = 1;
    for (; t + 4 <= len; t += 4) {
        const __m256d h0 = _mm256_max_pd(_mm256_loadu_pd(H + t - 1), minusInf);
        const __m256d l0 = _mm256_min_pd(_mm256_loadu_pd(L + t - 1), plusInf);
        _mm256_storeu_pd(hi + t, _mm256_max_pd(_mm256_loadu_pd(H + t), h0));
        _mm256_storeu_pd(lo + t, _mm256_min_pd(_mm256_loadu_pd(L + t), l0));
    }
    for (; t < len; ++t) {
        const double h0 = H[t - 1] > -INFINITY ? H[t - 1] : -INFINITY;
        const double l0 = L[t - 1] < INFINITY ? L[t - 1] : INFINITY;
        hi[t] = H[t] > h0 ? H[t] : h0;
        lo[t] = L[t] < l0 ? L[t] : l0;
    }
    Index span = 2;  // hi[t], lo[t]: the extremes of the span bars ending at t, for t >= span-1
    for (; span * 2 <= N; span *= 2) {
        t = 2 * span - 1;
        for (; t + 4 <= len; t += 4) {
            _mm256_storeu_pd(hi2 + t, _mm256_max_pd(_mm256_loadu_pd(hi + t), _mm256_loadu_pd(hi + t - span)));
            _mm256_storeu_pd(lo2 + t, _mm256_min_pd(_mm256_loadu_pd(lo + t), _mm256_loadu_pd(lo + t - span)));
        }
        for (; t < len; ++t) {
            hi2[t] = std::max(hi[t], hi[t - span]);
            lo2[t] = std::min(lo[t], lo[t - span]);
        }
        std::swap(hi, hi2);
        std::swap(lo, lo2);
    }
    // The window of N ending at t: the span ending there and the one ending
    // N - span bars before; then the start values.
    const Index back = N - span;
    const __m256d zero = _mm256_setzero_pd(), million = _mm256_set1_pd(1000000.0);
    Index u = 0;
    for (; u + 4 <= m; u += 4) {
        const Index e = u + N - 1;
        const __m256d h = _mm256_max_pd(_mm256_loadu_pd(hi + e), _mm256_loadu_pd(hi + e - back));
        const __m256d l = _mm256_min_pd(_mm256_loadu_pd(lo + e), _mm256_loadu_pd(lo + e - back));
        _mm256_store_pd(hh + u, _mm256_max_pd(h, zero));
        _mm256_store_pd(ll + u, _mm256_min_pd(l, million));
    }
    for (; u < m; ++u) {
        const Index e = u + N - 1;
        const double h = std::max(hi[e], hi[e - back]), l = std::min(lo[e], lo[e - back]);
        hh[u] = h > 0 ? h : 0.0;
        ll[u] = l < 1000000.0 ? l : 1000000.0;
    }
}

// False, with the lines part written, where an RSV is out of range.
[[gnu::target("avx2,fma")]] bool kdjFast(const Bars& b, Index N, double* k, double* d, double* j) {
    // Windows longer than a block take the running extremes.
    const bool scanned = N <= kScanned, bySpans = !scanned && N <= kBlock;
    Rsv rsv(b, scanned || bySpans ? 1 : N);
    Spans spans(bySpans ? N : 1);
    alignas(32) double hh[kBlock], ll[kBlock];
    double rThird = 0.0, kPrev = k[N - 2], dPrev = d[N - 2];
    const __m256d hundred = _mm256_set1_pd(100), three = _mm256_set1_pd(3);
    const __m256d limit = _mm256_set1_pd(kRsvLimit), magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
    __m256d bad = _mm256_setzero_pd();
    const auto step = [&](Index i, double third, uint64_t keep) {
        rThird =
            std::bit_cast<double>((std::bit_cast<uint64_t>(third) & keep) | (std::bit_cast<uint64_t>(rThird) & ~keep));
        const double kk = std::min(rThird + twoThirdsOf(kPrev), 100.0);
        const double dd = std::min(kk / 3 + twoThirdsOf(dPrev), 100.0);
        k[i] = kk;
        d[i] = dd;
        kPrev = kk;
        dPrev = dd;
    };
    for (Index s = N - 1; s < b.n; s += kBlock) {
        const Index m = std::min(kBlock, b.n - s);
        if (bySpans)
            spanExtremes(b, N, s, m, spans, hh, ll);
        else if (!scanned)
            for (Index t = 0; t < m; ++t)
                rsv.extremes(s + t, hh[t], ll[t]);
        // Four bars a step: their extremes and RSV / 3 in vectors (nothing
        // there waits on the smoothing, so it runs while the previous bars'
        // steps do), then the two smoothings bar by bar.
        Index t = 0;
        for (; t + 4 <= m; t += 4) {
            __m256d h, l;
            if (scanned) {
                scanExtremes(b, N, s + t, h, l);
            } else {
                h = _mm256_load_pd(hh + t);
                l = _mm256_load_pd(ll + t);
            }
            const __m256d c = _mm256_loadu_pd(b.C + s + t);
            const __m256d r = _mm256_mul_pd(_mm256_div_pd(_mm256_sub_pd(c, l), _mm256_sub_pd(h, l)), hundred);
            const __m256d kept = _mm256_cmp_pd(h, l, _CMP_NEQ_UQ);
            const __m256d inRange = _mm256_cmp_pd(_mm256_and_pd(r, magnitude), limit, _CMP_LE_OQ);
            bad = _mm256_or_pd(bad, _mm256_andnot_pd(inRange, kept));
            alignas(32) double third[4];
            alignas(32) uint64_t keep[4];
            _mm256_store_pd(third, _mm256_div_pd(r, three));
            _mm256_store_pd(reinterpret_cast<double*>(keep), kept);
            for (int u = 0; u < 4; ++u)
                step(s + t + u, third[u], keep[u]);
        }
        for (; t < m; ++t) {
            if (scanned)
                scanExtremes(b, N, s + t, hh[t], ll[t]);
            const bool kept = hh[t] != ll[t];
            const double r = (b.C[s + t] - ll[t]) / (hh[t] - ll[t]) * 100;
            if (kept && !(std::fabs(r) <= kRsvLimit))
                return false;
            step(s + t, r / 3, kept ? ~uint64_t{0} : 0);
        }
        if (!_mm256_testz_pd(bad, bad))
            return false;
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
