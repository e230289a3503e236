// The moving-average family of the built-in indicators: MACD, MTM, ROC,
// BIAS, B3612, OSC, DMA, TRIX, BOLL, TREND, CHAIKIN and MASS.

#include <algorithm>
#include <cmath>

#include "hqcalc/SeriesKernels.h"
#include "hqcalc/uZrIndicaParams.h"

namespace hqcalc {

using namespace kernels;

namespace {
Index atLeast3(int32_t p) { return p < 3 ? 3 : p; }
}  // namespace

void ComputeMACD(const THis& His, int32_t Short, int32_t Long, int32_t Mid, TOut& Result) {
    const Bars b = barsOf(His);
    const Index s = atLeast3(Short), l = atLeast3(Long), m = atLeast3(Mid);
    if (!b.ok || m + l > b.n - 2)
        return Result.clear();
    const Index n = b.n;
    makeLines(Result, {zerosBefore(0), zerosBefore(0), zerosBefore(0)}, n);  // every entry is written
    double* dif = Result[0].data();
    double* dea = Result[1].data();
    double* bar = Result[2].data();
    // The three smoothings in one pass: each is the plain EMA of its whole
    // input series, so fusing them changes no value.
    const double a1 = 2.0 / static_cast<double>(s + 1);
    const double a2 = 2.0 / static_cast<double>(l + 1);
    const double a3 = 2.0 / static_cast<double>(m + 1);
    const double* c = b.C;
    // The long and signal smoothings always run under the guard; the short
    // one does not when its period exceeds the bars, and its series is then
    // all zeros.
    const double k1 = emaRuns(s, n) ? 1.0 : 0.0;
    double e1 = c[0], e2 = c[0];
    double d = k1 * e1 - e2;
    double e3 = d;
    dif[0] = d;
    dea[0] = e3;
    bar[0] = (d - e3) * 2;
    for (Index i = 1; i < n; ++i) {
        e1 = e1 + a1 * (c[i] - e1);
        e2 = e2 + a2 * (c[i] - e2);
        d = k1 * e1 - e2;
        e3 = e3 + a3 * (d - e3);
        dif[i] = d;
        dea[i] = e3;
        bar[i] = (d - e3) * 2;
    }
}

void ComputeMTM(const THis& His, int32_t N, int32_t M, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || N > b.n - 1 || M > b.n - 1)
        return Result.clear();
    zeroLines(Result, 2, b.n);
    double* mtm = Result[0].data();
    for (Index i = N; i < b.n; ++i)
        mtm[i] = b.C[i] - b.C[i - N];
    sma(mtm, Result[1].data(), b.n, M, N);
}

void ComputeROC(const THis& His, int32_t N, int32_t M, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || N > b.n - 1 || M > b.n - 1)
        return Result.clear();
    zeroLines(Result, 2, b.n);
    double* roc = Result[0].data();
    for (Index i = N; i < b.n; ++i) {
        const double base = b.C[i - N];
        roc[i] = base != 0 ? (b.C[i] - base) * 100 / base : roc[i - 1];
    }
    sma(roc, Result[1].data(), b.n, M);
}

namespace {

// A BIAS period that does not fit the bars leaves its line empty.
bool biasFits(const Bars& b, int32_t N) { return N >= 1 && N <= b.n - 1; }
LineStart biasLine(const Bars& b, int32_t N) { return biasFits(b, N) ? zerosBefore(N - 1) : kNoValues; }

// One BIAS line into `line`: entries from bar N-1 on (those before are 0).
void biasInto(const Bars& b, int32_t N, double* line) {
    auto window = slidingSum(b.C, N);
    for (Index i = N - 1; i < b.n; ++i) {
        const double ma = window.at(i) / N;
        const double prev = i > 0 ? line[i - 1] : 0.0;
        line[i] = (b.C[i] == 0 || ma == 0) ? prev : (b.C[i] - ma) * 100 / ma;
    }
}

}  // namespace

TDoubleDynArray ComputeBIASLine(const THis& His, int32_t N) {
    const Bars b = barsOf(His);
    if (!b.ok || !biasFits(b, N))
        return {};
    TDoubleDynArray line = zeroBuffer(b.n);
    biasInto(b, N, line.data());
    return line;
}

void ComputeBIAS(const THis& His, int32_t N1, int32_t N2, int32_t N3, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok)
        return Result.clear();
    makeLines(Result, {biasLine(b, N1), biasLine(b, N2), biasLine(b, N3)}, b.n);
    const int32_t periods[3] = {N1, N2, N3};
    for (std::size_t k = 0; k < 3; ++k)
        if (biasFits(b, periods[k]))
            biasInto(b, periods[k], Result[k].data());
}

void ComputeB3612(const THis& His, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || b.n < 12)
        return Result.clear();
    zeroLines(Result, 2, b.n);
    // The 3-, 6- and 12-bar averages as running sums, each formed exactly as
    // the averaging helper forms it; an average not yet defined counts 0.
    const double* c = b.C;
    double s3 = 0, s6 = 0, s12 = 0;
    for (Index i = 0; i < b.n; ++i) {
        s3 = i < 3 ? s3 + c[i] : s3 + c[i] - c[i - 3];
        s6 = i < 6 ? s6 + c[i] : s6 + c[i] - c[i - 6];
        s12 = i < 12 ? s12 + c[i] : s12 + c[i] - c[i - 12];
        if (i == 0)
            continue;
        const double m3 = i >= 2 ? s3 / 3 : 0, m6 = i >= 5 ? s6 / 6 : 0, m12 = i >= 11 ? s12 / 12 : 0;
        Result[0][i] = m3 - m6;
        Result[1][i] = m6 - m12;
    }
}

void ComputeOSC(const THis& His, int32_t N, int32_t M, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || std::max(N, M) > b.n - 1)
        return Result.clear();
    zeroLines(Result, 2, b.n);
    double* osc = Result[0].data();
    sma(b.C, osc, b.n, N);
    for (Index i = N - 1; i < b.n; ++i)
        osc[i] = (b.C[i] - osc[i]) * 100;
    sma(osc, Result[1].data(), b.n, M);
}

void ComputeDMA(const THis& His, int32_t N1, int32_t N2, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N1 < 1 || N2 < 1 || std::max(N1, N2) > b.n - 1)
        return Result.clear();
    zeroLines(Result, 2, b.n);
    double* ddd = Result[0].data();
    sma(b.C, ddd, b.n, N1);
    // The N2-bar average as a running sum formed as the averaging helper
    // forms it; before bar N2-1 it is not defined and counts 0.
    const double* c = b.C;
    double s2 = 0;
    for (Index i = 0; i < b.n; ++i) {
        s2 = i < N2 ? s2 + c[i] : s2 + c[i] - c[i - N2];
        if (i >= N1 - 1)
            ddd[i] -= i >= N2 - 1 ? s2 / N2 : 0.0;
    }
    sma(ddd, Result[1].data(), b.n, N1);
}

void ComputeTRIX(const THis& His, int32_t N, int32_t M, TOut& Result) {
    const Bars b = barsOf(His);
    const Index tn = atLeast3(N), tm = atLeast3(M);
    if (!b.ok || std::min(tn, tm) > b.n - 1)
        return Result.clear();
    zeroLines(Result, 2, b.n);
    double* trix = Result[0].data();
    if (emaRuns(tn, b.n)) {
        // Three chained EMAs in one pass; t3 of the previous bar is all TRIX needs.
        const double a = 2.0 / static_cast<double>(tn + 1);
        double t1 = b.C[0], t2 = t1, t3 = t2;
        trix[0] = t3;
        for (Index i = 1; i < b.n; ++i) {
            t1 = t1 + a * (b.C[i] - t1);
            t2 = t2 + a * (t1 - t2);
            const double prev = t3;
            t3 = t3 + a * (t2 - t3);
            trix[i] = prev != 0 ? (t3 - prev) / prev * 100 : trix[i - 1];
        }
    }
    // Without the smoothing the triple average is all zeros and so is TRIX.
    sma(trix, Result[1].data(), b.n, tm);
}

namespace {

// BOLL's bands from the windows' summed squared deviations (held in up), in
// a pass of their own: no bar waits on another, so the divisions and roots
// run several at a time, four where the processor has the wider registers
// (the same correctly rounded operations either way).
[[gnu::always_inline]] inline void bollBandsLoop(const double* mid, double* up, double* lo, Index first, Index n,
                                                 int32_t N, int32_t P) {
    for (Index i = first; i < n; ++i) {
        double v = up[i] / N;
        if (v < 0)
            v = 0;
        const double d = std::sqrt(v);
        const double m = mid[i];
        up[i] = m + P * d;
        lo[i] = m - P * d;
    }
}

__attribute__((target("avx2"))) void bollBandsWide(const double* mid, double* up, double* lo, Index first, Index n,
                                                   int32_t N, int32_t P) {
    bollBandsLoop(mid, up, lo, first, n, N, P);
}

void bollBandsPlain(const double* mid, double* up, double* lo, Index first, Index n, int32_t N, int32_t P) {
    bollBandsLoop(mid, up, lo, first, n, N, P);
}

// Chosen at the first call, not by a loader-run resolver: those run before
// a sanitizer's runtime is ready and crash the thread sanitizer's builds.
void bollBands(const double* mid, double* up, double* lo, Index first, Index n, int32_t N, int32_t P) {
    static const bool wide = __builtin_cpu_supports("avx2");
    (wide ? bollBandsWide : bollBandsPlain)(mid, up, lo, first, n, N, P);
}

}  // namespace

void ComputeBOLL(const THis& His, int32_t N, int32_t P, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || N > b.n)
        return Result.clear();
    const Index n = b.n;
    const LineStart band = zerosBefore(N - 1);
    makeLines(Result, {band, band, band, copyOf(b.O), copyOf(b.H), copyOf(b.L), copyOf(b.C)}, n);
    double* mid = Result[0].data();
    double* up = Result[1].data();
    double* lo = Result[2].data();
    const double* c = b.C;
    // MID is the N-bar average, formed by the averaging helper. The sum of
    // squared deviations from MID[i] over the window comes from running
    // sums of (C - ref) and (C - ref)^2; ref and both sums are formed
    // afresh every N bars, so deviations stay small against the price level
    // and rounding cannot build up.
    sma(c, mid, n, N);
    const double dN = static_cast<double>(N);
    double ref = 0, s1 = 0, s2 = 0;
    Index since = 0;
    for (Index i = N - 1; i < n; ++i) {
        const double m = mid[i];
        if (i == N - 1 || i - since >= N) {
            ref = c[i];
            s1 = s2 = 0;
            for (Index j = i - N + 1; j <= i; ++j) {
                const double dv = c[j] - ref;
                s1 += dv;
                s2 += dv * dv;
            }
            since = i;
        } else {
            const double din = c[i] - ref, dout = c[i - N] - ref;
            s1 += din - dout;
            s2 += din * din - dout * dout;
        }
        const double mu = m - ref;
        up[i] = s2 - 2 * mu * s1 + dN * mu * mu;
    }
    bollBands(mid, up, lo, N - 1, n, N, P);
}

void ComputeTREND(const THis& His, int32_t N, int32_t UpPct, int32_t DownPct, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || std::min({N, UpPct, DownPct}) > b.n - 1)
        return Result.clear();
    const Index n = b.n;
    makeLines(Result, {kZeros, kZeros, kZeros, copyOf(b.O), copyOf(b.H), copyOf(b.L), copyOf(b.C)}, n);
    const double u = UpPct / 100.0, d = DownPct / 100.0;
    auto window = slidingSum(b.C, N);
    for (Index i = N - 1; i < n; ++i) {
        const double ma = window.at(i) / N;
        Result[0][i] = ma;
        Result[1][i] = ma * (1 + u);
        Result[2][i] = ma * (1 - d);
    }
}

void ComputeCHAIKIN(const THis& His, int32_t N1, int32_t N2, TOut& Result) {
    const Bars b = barsOf(His);
    const Index n1 = atLeast3(N1), n2 = atLeast3(N2);
    if (!b.ok || n1 > b.n - 1 || n2 > b.n - 1)
        return Result.clear();
    const Index n = b.n;
    zeroLines(Result, 1, n);
    // The accumulation line and both of its EMAs in one pass; an EMA whose
    // period does not fit the bars stays all zeros.
    const double k1 = emaRuns(n1, n) ? 1.0 : 0.0, k2 = emaRuns(n2, n) ? 1.0 : 0.0;
    const double a1 = 2.0 / static_cast<double>(n1 + 1), a2 = 2.0 / static_cast<double>(n2 + 1);
    const auto step = [&](Index i) { return (b.H[i] + b.L[i] - 2 * b.C[i]) * (b.V[i] / 100) / (b.L[i] - b.H[i]); };
    double ad = b.H[0] != b.L[0] ? step(0) : 0;
    double e1 = ad, e2 = ad;
    double* line = Result[0].data();
    line[0] = k1 * e1 - k2 * e2;
    for (Index i = 1; i < n; ++i) {
        if (b.H[i] != b.L[i])
            ad = ad + step(i);
        e1 = e1 + a1 * (ad - e1);
        e2 = e2 + a2 * (ad - e2);
        line[i] = k1 * e1 - k2 * e2;
    }
}

void ComputeMASS(const THis& His, int32_t N1, int32_t N2, TOut& Result) {
    const Bars b = barsOf(His);
    const Index n1 = atLeast3(N1), n2 = atLeast3(N2);
    if (!b.ok || std::max(n1, n2) > b.n - 1)
        return Result.clear();
    const Index n = b.n;
    zeroLines(Result, 1, n);
    // Q = range / EMA(range), kept for the last N2 bars only (the window the
    // running sum drops from).
    const bool runs = emaRuns(n1, n);
    const double a = 2.0 / static_cast<double>(n1 + 1);
    std::vector<double> ring(static_cast<std::size_t>(n2), 0.0);
    double e = b.H[0] - b.L[0];
    double* line = Result[0].data();
    double sum = 0;
    std::size_t slot = 0;
    for (Index i = 0; i < n; ++i) {
        const double r = b.H[i] - b.L[i];
        if (i > 0)
            e = e + a * (r - e);
        const double ei = runs ? e : 0.0;
        const double q = ei != 0 ? r / ei : 0;
        if (i < n2) {
            sum += q;
            if (i == n2 - 1)
                line[i] = sum;
        } else {
            line[i] = line[i - 1] + q - ring[slot];
        }
        ring[slot] = q;
        slot = slot + 1 == ring.size() ? 0 : slot + 1;
    }
}

}  // namespace hqcalc
