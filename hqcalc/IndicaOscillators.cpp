// The range and ratio oscillators: WR, RSI, PSY, CCI, DMI, BRAR, CR and VR
// (KDJ and SLOWKD are in IndicaStochastics.cpp). Window sums and window
// extremes are running forms, so each is linear in the number of bars
// (CCI's mean deviation excepted: it is taken around each window's own mean
// and has no running form).

#include <algorithm>
#include <cmath>

#include "hqcalc/SeriesKernels.h"
#include "hqcalc/uZrIndicaParams.h"

namespace hqcalc {

using namespace kernels;

void ComputeWR(const THis& His, int32_t N, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || N > b.n - 1)
        return Result.clear();
    zeroLines(Result, 1, b.n);
    double* wr = Result[0].data();
    SlidingExtreme<true> hi(b.H, N);
    SlidingExtreme<false> lo(b.L, N);
    for (Index i = 0; i < b.n; ++i) {
        hi.push(i);
        lo.push(i);
        if (i < N - 1)
            continue;
        const double hh = hi.value(viaSingle(b.H[i - N + 1]));
        const double ll = lo.value(viaSingle(b.L[i - N + 1]));
        if (hh - ll != 0)
            wr[i] = (hh - b.C[i]) * 100 / (hh - ll);
    }
}

namespace {

// An RSI period that does not fit the bars leaves its line empty.
bool rsiFits(const Bars& b, int32_t N) { return N >= 1 && N <= b.n - 1; }
LineStart rsiLine(const Bars& b, int32_t N) { return rsiFits(b, N) ? zerosBefore(N) : kNoValues; }

// One RSI line into `rsi`: entries from bar N on (those before are 0).
void rsiInto(const Bars& b, int32_t N, double* rsi) {
    const double* c = b.C;
    double u = 0, d = 0;
    for (Index i = 1; i <= N; ++i) {
        if (c[i] > c[i - 1])
            u += c[i] - c[i - 1];
        if (c[i] < c[i - 1])
            d += c[i - 1] - c[i];
    }
    double au = u / N, ad = d / N;
    rsi[N] = au + ad != 0 ? 100 * au / (au + ad) : 0;
    for (Index i = N + 1; i < b.n; ++i) {
        const double up = c[i] - c[i - 1] > 0 ? c[i] - c[i - 1] : 0;
        const double down = c[i - 1] - c[i] > 0 ? c[i - 1] - c[i] : 0;
        au = ((N - 1) * au + up) / N;
        ad = ((N - 1) * ad + down) / N;
        rsi[i] = au + ad != 0 ? au / (au + ad) * 100 : 0;
    }
}

}  // namespace

TDoubleDynArray ComputeRSILine(const THis& His, int32_t N) {
    const Bars b = barsOf(His);
    if (!b.ok || !rsiFits(b, N))
        return {};
    TDoubleDynArray line = zeroBuffer(b.n);
    rsiInto(b, N, line.data());
    return line;
}

void ComputeRSI(const THis& His, int32_t N1, int32_t N2, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok)
        return Result.clear();
    makeLines(Result, {rsiLine(b, N1), rsiLine(b, N2)}, b.n);
    if (rsiFits(b, N1))
        rsiInto(b, N1, Result[0].data());
    if (rsiFits(b, N2))
        rsiInto(b, N2, Result[1].data());
}

void ComputePSY(const THis& His, int32_t N, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || N > b.n - 1)
        return Result.clear();
    zeroLines(Result, 1, b.n);
    const double* c = b.C;
    Index k = 0;
    for (Index i = 1; i <= N; ++i)
        k += c[i] > c[i - 1];
    for (Index i = N + 1; i < b.n; ++i) {
        k += static_cast<Index>(c[i] > c[i - 1]) - static_cast<Index>(c[i - N] > c[i - N - 1]);
        Result[0][i] = static_cast<double>(k) * 100 / N;
    }
}

void ComputeCCI(const THis& His, int32_t N, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 2 || N > b.n - 1)
        return Result.clear();
    const Index n = b.n;
    zeroLines(Result, 1, n);
    double* cci = Result[0].data();
    // Typical price: the open takes part, added in this order.
    const auto tp = [&b](Index j) { return (b.O[j] + b.C[j] + b.H[j] + b.L[j]) / 4; };
    SlidingSum window(tp, N);
    // Length of the run of equal typical prices ending at each bar: a window
    // inside one run deviates by exactly 0, whatever rounding the mean took.
    Index run = 1;
    for (Index i = 1; i < N - 1; ++i)
        run = tp(i) == tp(i - 1) ? run + 1 : 1;
    for (Index i = N - 1; i < n; ++i) {
        const double t = tp(i);
        if (i > 0)
            run = t == tp(i - 1) ? run + 1 : 1;
        const double ma = window.at(i) / N;
        double md = 0;
        if (run < N) {
            for (Index j = i - N + 1; j <= i; ++j)
                md += std::fabs(tp(j) - ma);
            md /= N;
        }
        cci[i] = md != 0 ? (t - ma) * 1000 / (N * md) : cci[i - 1];
    }
}

void ComputeDMI(const THis& His, int32_t N, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || N > b.n - 1)
        return Result.clear();
    const Index n = b.n;
    zeroLines(Result, 4, n);
    double* pdi = Result[0].data();
    double* mdi = Result[1].data();
    double* adx = Result[2].data();
    double* adxr = Result[3].data();
    // Per-bar terms (bar j >= 1, against bar j-1); the windows start at bar 1.
    const auto tr = [&b](Index j) {
        return std::max({std::fabs(b.C[j] - b.L[j]), std::fabs(b.H[j] - b.C[j]), std::fabs(b.L[j] - b.C[j - 1])});
    };
    const auto dmp = [&b](Index j) { return b.H[j] > b.H[j - 1] ? b.H[j] - b.H[j - 1] : 0.0; };
    const auto dmm = [&b](Index j) { return b.L[j - 1] > b.L[j] ? b.L[j - 1] - b.L[j] : 0.0; };
    SlidingSum sTr(tr, N);
    SlidingSum sP(dmp, N);
    SlidingSum sM(dmm, N);
    for (Index i = N; i < n; ++i) {
        const double t = sTr.at(i), p = sP.at(i), m = sM.at(i);
        if (t != 0) {
            pdi[i] = 100 * p / t;
            mdi[i] = 100 * m / t;
        }
    }
    const auto dx = [&](Index i) {
        const double s = pdi[i] + mdi[i];
        return s != 0 ? std::fabs((pdi[i] - mdi[i]) * 100) / std::fabs(s) : 0.0;
    };
    const Index twoN = 2 * static_cast<Index>(N);
    if (twoN < n - 1) {
        double sum = 0;
        for (Index i = N + 1; i <= twoN; ++i)
            sum += dx(i);
        adx[twoN] = sum / N;
    }
    for (Index i = twoN + 1; i < n; ++i)
        adx[i] = ((N - 1) * adx[i - 1] + dx(i)) / N;
    for (Index i = 3 * static_cast<Index>(N) + 1; i < n; ++i)
        adxr[i] = (adx[i] + adx[i - N]) / 2;
}

void ComputeBRAR(const THis& His, int32_t N, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || N > b.n - 1)
        return Result.clear();
    const Index n = b.n;
    zeroLines(Result, 2, n);
    double* br = Result[0].data();
    double* ar = Result[1].data();
    // Per-bar terms of bars j >= 1 (the windows start at bar 1).
    const auto up = [&b](Index j) { return b.H[j] > b.C[j - 1] ? b.H[j] - b.C[j - 1] : 0.0; };
    const auto down = [&b](Index j) { return b.C[j - 1] > b.L[j] ? b.C[j - 1] - b.L[j] : 0.0; };
    const auto ho = [&b](Index j) { return b.H[j] - b.O[j]; };
    const auto ol = [&b](Index j) { return b.O[j] - b.L[j]; };
    SlidingSum sUp(up, N);
    SlidingSum sDown(down, N);
    SlidingSum sHo(ho, N);
    SlidingSum sOl(ol, N);
    for (Index i = N; i < n; ++i) {
        const double su = sUp.at(i), sd = sDown.at(i), sho = sHo.at(i), sol = sOl.at(i);
        br[i] = sd == 0 ? br[i - 1] : su / sd * 2 * 100;
        ar[i] = sol == 0 ? ar[i - 1] : sho / sol * 2 * 100;
    }
}

void ComputeCR(const THis& His, int32_t N, int32_t M1, int32_t M2, int32_t M3, int32_t M4, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || N > b.n - 1)
        return Result.clear();
    const Index n = b.n;
    zeroLines(Result, 5, n);
    double* cr = Result[0].data();
    // Against the middle of the previous bar (bars j >= 1).
    const auto mid = [&b](Index j) { return (b.H[j - 1] + b.L[j - 1]) / 2; };
    const auto up = [&](Index j) { return b.H[j] - mid(j) > 0 ? b.H[j] - mid(j) : 0.0; };
    const auto down = [&](Index j) { return mid(j) - b.L[j] > 0 ? mid(j) - b.L[j] : 0.0; };
    SlidingSum sUp(up, N);
    SlidingSum sDown(down, N);
    for (Index i = N; i < n; ++i) {
        const double su = sUp.at(i), sd = sDown.at(i);
        cr[i] = sd == 0 ? cr[i - 1] : su / sd * 100;
    }
    sma(cr, Result[1].data(), n, M1);
    sma(cr, Result[2].data(), n, M2);
    sma(cr, Result[3].data(), n, M3);
    sma(cr, Result[4].data(), n, M4);
}

void ComputeVR(const THis& His, int32_t N, int32_t M, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || std::min(N, M) > b.n - 1)
        return Result.clear();
    const Index n = b.n;
    zeroLines(Result, 2, n);
    double* vr = Result[0].data();
    // Each bar's volume goes to exactly one of the rising, falling and
    // unchanged sums (bars j >= 1).
    const auto v = [&b](Index j) { return b.V[j] / 1000 / 10000; };
    const auto uv = [&](Index j) { return b.C[j] > b.C[j - 1] ? v(j) : 0.0; };
    const auto dv = [&](Index j) { return b.C[j] < b.C[j - 1] ? v(j) : 0.0; };
    const auto sv = [&](Index j) { return b.C[j] > b.C[j - 1] || b.C[j] < b.C[j - 1] ? 0.0 : v(j); };
    SlidingSum sU(uv, N);
    SlidingSum sD(dv, N);
    SlidingSum sS(sv, N);
    for (Index i = N; i < n; ++i) {
        const double u = sU.at(i), d = sD.at(i), s = sS.at(i);
        const double denom = s / 2 + d;
        vr[i] = ((d + s) / 2 == 0 || denom == 0) ? vr[i - 1] : (s / 2 + u) * 100 / denom;
    }
    sma(vr, Result[1].data(), n, M);
}

}  // namespace hqcalc
