// The volume, path and stop indicators: OBV, EMV, TAPI, WVAD, ASI, SAR and
// TWR.

#include <algorithm>
#include <cmath>

#include "hqcalc/SeriesKernels.h"
#include "hqcalc/uZrIndicaParams.h"

namespace hqcalc {

using namespace kernels;

// Bar 0 stays 0, having no earlier close to compare with. Later bars build on the total before
// them, so the loop must run forwards.
void ComputeOBV(const THis& His, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok)
        return Result.clear();
    zeroLines(Result, 1, b.n);
    double* obv = Result[0].data();
    // Turnover in units of ten million, not volume.
    for (Index i = 1; i < b.n; ++i) {
        // An A of 50000000 gives a step of 5.
        const double step = b.A[i] / 1000 / 10000;
        if (b.C[i] > b.C[i - 1])
            obv[i] = obv[i - 1] + step;
        else if (b.C[i] < b.C[i - 1])
            obv[i] = obv[i - 1] - step;
        else
            obv[i] = obv[i - 1];
    }
}

void ComputeEMV(const THis& His, int32_t N, int32_t M, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || N > b.n - 1 || M > b.n - 1)
        return Result.clear();
    const Index n = b.n;
    zeroLines(Result, 2, n);
    const auto em = [&b](Index i) {
        // Bar 0 has no bar before it, and a bar without volume would divide by zero; both enter
        // the average as 0.
        if (i == 0 || b.V[i] == 0)
            return 0.0;
        // With H + L up from 20 to 21, a range of 0.5 and V of 1000000, this is 1 * 10000000 * 0.5
        // / 2 / 1000000 = 2.5.
        return ((b.H[i] + b.L[i]) - (b.H[i - 1] + b.L[i - 1])) * 10000000 * (b.H[i] - b.L[i]) / 2 / b.V[i];
    };
    sma(em, Result[0].data(), n, N);
    sma(Result[0].data(), Result[1].data(), n, M);
}

void ComputeTAPI(const THis& His, int32_t N, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || N > b.n - 1)
        return Result.clear();
    zeroLines(Result, 2, b.n);
    double* tapi = Result[0].data();
    for (Index i = 0; i < b.n; ++i) {
        if (b.C[i] != 0)
            tapi[i] = 100 * b.A[i] / 1000 / b.C[i];
        // Must run before the average below, which reads the scaled values. An A of 2000 at a
        // close of 40 gives 5, stored as 500; the 0 of a zero close stays 0.
        if (tapi[i] < 10)
            tapi[i] *= 100;
    }
    sma(tapi, Result[1].data(), b.n, N);
}

void ComputeWVAD(const THis& His, int32_t N, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || N > b.n - 1)
        return Result.clear();
    const Index n = b.n;
    zeroLines(Result, 1, n);
    const auto w = [&b](Index i) {
        // A bar whose high equals its low has no range to divide by and counts as 0. Bars before N
        // - 1 have no full window and keep their 0.
        return b.H[i] != b.L[i] ? (b.C[i] - b.O[i]) * (b.A[i] / 1000 / 1000) / (b.H[i] - b.L[i]) : 0.0;
    };
    SlidingSum window(w, N);
    for (Index i = N - 1; i < n; ++i)
        Result[0][i] = 100 * window.at(i);
}

void ComputeASI(const THis& His, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok)
        return Result.clear();
    zeroLines(Result, 1, b.n);
    double* asi = Result[0].data();
    double rLast = 100;
    for (Index i = 1; i < b.n; ++i) {
        const double a = std::fabs(b.H[i] - b.C[i - 1]);
        const double bb = std::fabs(b.L[i] - b.C[i - 1]);
        const double c = std::fabs(b.H[i] - b.L[i]);
        const double d = std::fabs(b.C[i - 1] - b.O[i - 1]);
        double r;
        // The largest of the three distances picks the formula; c wins only when strictly largest.
        // With a previous bar of open 9.8 and close 10, then high 10.5 and low 10.1: a = 0.5, bb =
        // 0.1, c = 0.4, d = 0.2, so r = 0.5 + 0.05 + 0.05 = 0.6.
        if (a >= bb && a >= c)
            r = a + bb / 2 + d / 4;
        else if (bb > a && bb >= c)
            r = bb + a / 2 + d / 4;
        else
            r = c + d / 4;
        const double k = std::max(a, bb);
        // r is a divisor below, so a bar without movement borrows the last non-zero r, or 100 when
        // there has been none.
        if (r == 0)
            r = rLast;
        else
            rLast = r;
        const double x = b.C[i] * 3 / 2 - b.O[i] / 2 - b.O[i - 1] / 4 - b.C[i - 1] * 3 / 4;
        // Halves go to the even neighbour (the default rounding mode).
        const double si = std::nearbyint(50 * x / r * k / 3 * 100);
        asi[i] = asi[i - 1] + si;
    }
}

void ComputeSAR(const THis& His, int32_t N, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 2 || N > b.n - 1)
        return Result.clear();
    const Index n = b.n;
    makeLines(Result, {kZeros, copyOf(b.O), copyOf(b.H), copyOf(b.L), copyOf(b.C)}, n);
    double* sar = Result[0].data();

    // Extremes of bars 0..N-2, started from bar 0's values in single precision.
    double hh = viaSingle(b.H[0]), ll = viaSingle(b.L[0]);
    for (Index j = 1; j <= N - 2; ++j) {
        if (b.H[j] > hh)
            hh = b.H[j];
        if (b.L[j] < ll)
            ll = b.L[j];
    }
    // Reads bar N, which is why N may be at most n - 1.
    bool upward = b.C[N - 1] >= b.C[N];
    // The loop starts at bar N - 1 and reads sar[i - 1], so this seed must be in place first.
    sar[N - 2] = upward ? ll : hh;
    double af = 0;

    SlidingExtreme<true> hi(b.H, N);
    SlidingExtreme<false> lo(b.L, N);
    // Preloads N - 1 bars, so the first push in the main loop completes a window of N.
    for (Index i = 0; i < N - 1; ++i) {
        hi.push(i);
        lo.push(i);
    }
    for (Index i = N - 1; i < n; ++i) {
        hi.push(i);
        lo.push(i);
        const double hw = hi.value(viaSingle(b.H[i - N + 1]));
        const double lw = lo.value(viaSingle(b.L[i - N + 1]));
        bool reversed = false;
        if (upward && b.H[i] < sar[i - 1]) {
            upward = false;
            af = 0;
            sar[i] = hw;
            reversed = true;
        }
        if (!upward && b.L[i] > sar[i - 1]) {
            upward = true;
            af = 0;
            sar[i] = lw;
            reversed = true;
        }
        // On a reversal the window's extreme is the value itself; the step towards it resumes on
        // the next bar, with af restarted from 0.
        if (reversed)
            continue;
        if (upward) {
            if (b.H[i] > b.H[i - 1] && af < 0.2)
                af += 0.02;
            if (af == 0)
                af = 0.02;
            // Moves the fraction af of the way to the window's high: from 10 towards 12 with af
            // 0.04 gives 10.08.
            sar[i] = sar[i - 1] + (hw - sar[i - 1]) * af;
        } else {
            if (b.L[i] < b.L[i - 1] && af < 0.2)
                af += 0.02;
            if (af == 0)
                af = 0.02;
            sar[i] = sar[i - 1] + (lw - sar[i - 1]) * af;
        }
    }
}

void ComputeTWR(const THis& His, int32_t N, TOut& Result) {
    const Bars b = barsOf(His);
    if (!b.ok || N < 1 || N > b.n - 1)
        return Result.clear();
    const Index n = b.n;
    zeroLines(Result, 4, n);
    const double* c = b.C;
    sma(c, Result[0].data(), n, N);
    double* t1 = Result[1].data();
    double* t2 = Result[2].data();
    double* t3 = Result[3].data();
    t1[0] = t2[0] = t3[0] = c[0];
    // The state turns only when a close passes the previous t2. Closes 10, 11, 10.5, 9.8: 10.5
    // keeps s at 1 and sets t2 to 10.5, then 9.8 lies below that and s becomes 0.
    int s = 1;  // 1 rising, 0 falling
    for (Index i = 1; i < n; ++i) {
        if (c[i] >= c[i - 1]) {
            t1[i] = c[i];
            if (s > 0) {
                t2[i] = t3[i] = c[i - 1];
            } else {
                t3[i] = t3[i - 1];
                if (t2[i - 1] < t1[i]) {
                    s = 1;
                    t2[i] = t2[i - 1];
                } else {
                    t2[i] = t1[i];
                }
            }
        } else {
            t3[i] = c[i];
            if (s > 0) {
                t1[i] = t1[i - 1];
                if (t2[i - 1] > t3[i]) {
                    s = 0;
                    t2[i] = t2[i - 1];
                } else {
                    t2[i] = t3[i];
                }
            } else {
                t1[i] = t2[i] = c[i - 1];
            }
        }
    }
}

}  // namespace hqcalc
