#pragma once

// Inner loops shared by the indicator computations. Internal to hqcalc.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "hqcalc/uZrHQDataType.h"

namespace hqcalc::kernels {

using Index = std::ptrdiff_t;

// The six price and volume series of a history record, checked once: a
// record whose arrays are shorter than its DateTime is not computed.
struct Bars {
    const double* O = nullptr;
    const double* H = nullptr;
    const double* L = nullptr;
    const double* C = nullptr;
    const double* A = nullptr;
    const double* V = nullptr;
    Index n = 0;
    bool ok = false;
};

inline Bars barsOf(const TZrStockHistoryData& h) {
    Bars b;
    b.n = static_cast<Index>(h.DateTime.size());
    const std::size_t n = h.DateTime.size();
    b.ok = h.TodayOpen.size() >= n && h.TodayHigh.size() >= n && h.TodayLow.size() >= n && h.TodayClose.size() >= n &&
           h.Amount.size() >= n && h.Volume.size() >= n;
    b.O = h.TodayOpen.data();
    b.H = h.TodayHigh.data();
    b.L = h.TodayLow.data();
    b.C = h.TodayClose.data();
    b.A = h.Amount.data();
    b.V = h.Volume.data();
    return b;
}

// How makeLines starts one output line: n zeros, a copy of n values, or no
// values at all (a line its parameters leave empty). A computation that
// writes every entry from bar k on asks for zeros before k only: storage
// reused from an earlier output then keeps its old values from k on until
// the computation overwrites them, instead of being cleared first.
struct LineStart {
    const double* from = nullptr;  // copied when set
    Index zeros = -1;              // leading entries that must be 0; -1: all
    bool none = false;
};
inline constexpr LineStart kZeros{};
inline constexpr LineStart kNoValues{nullptr, -1, true};
inline LineStart copyOf(const double* from) { return {from, -1, false}; }
inline LineStart zerosBefore(Index k) { return {nullptr, k < 0 ? 0 : k, false}; }

// The most lines any output has.
inline constexpr std::size_t kMaxLines = 8;

// Sets Result to one line per entry of `lines` (at most kMaxLines), each
// started as its entry says. A line whose storage already holds n values
// keeps it; every other line gets storage of exactly n values, all of it
// requested before any is touched (see SeriesKernels.cpp).
void makeLines(TArrayArrayDouble& r, std::initializer_list<LineStart> lines, Index n);

// Sets Result to `count` lines of n zeros.
void zeroLines(TArrayArrayDouble& r, std::size_t count, Index n);

// A working line of n zeros, its storage obtained as makeLines obtains it.
std::vector<double> zeroBuffer(Index n);

// EMA(x, N) as the indicators call it (start 0, count n-1): runs when
// 3 <= N <= n-2, seeded with x[0], factor 2/(N+1).
inline bool emaRuns(Index N, Index n) { return N >= 3 && N <= n - 2; }

inline void ema(const double* x, double* y, Index n, Index N) {
    if (!emaRuns(N, n))
        return;
    const double a = 2.0 / static_cast<double>(N + 1);
    double e = x[0];
    y[0] = e;
    for (Index i = 1; i < n; ++i) {
        e = e + a * (x[i] - e);
        y[i] = e;
    }
}

// SMA(x, N, s): entries s+N-1 .. n-1 get the running-sum mean of the N
// values ending there; nothing is written unless N >= 1 and s + N <= n.
// x is an array or a callable giving the value of bar i.
template <class X>
inline void smaOf(const X& x, double* y, Index n, Index N, Index s = 0) {
    if (N < 1 || s < 0 || n < 1 || s + N > n)
        return;
    const auto at = [&x](Index i) -> double {
        if constexpr (std::is_pointer_v<X>)
            return x[i];
        else
            return x(i);
    };
    double sum = 0.0;
    for (Index i = s; i < s + N; ++i)
        sum += at(i);
    const double dN = static_cast<double>(N);
    y[s + N - 1] = sum / dN;
    // Four bars a step: their differences and partial sums do not wait on
    // the running sum, which then waits on one add per four bars instead of
    // two adds per bar.
    Index i = s + N;
    for (; i + 4 <= n; i += 4) {
        const double d0 = at(i) - at(i - N), d1 = at(i + 1) - at(i + 1 - N), d2 = at(i + 2) - at(i + 2 - N),
                     d3 = at(i + 3) - at(i + 3 - N);
        const double p1 = d0 + d1, p2 = p1 + d2, p3 = p1 + (d2 + d3);
        y[i] = (sum + d0) / dN;
        y[i + 1] = (sum + p1) / dN;
        y[i + 2] = (sum + p2) / dN;
        y[i + 3] = (sum + p3) / dN;
        sum += p3;
    }
    for (; i < n; ++i) {
        sum += at(i) - at(i - N);
        y[i] = sum / dN;
    }
}

// smaOf over an array, in the widest vector form the processor has (the
// four divisions of a step in one instruction): the same operations in the
// same order, so the same bits.
void smaArray(const double* x, double* y, Index n, Index N, Index s);

template <class X>
inline void sma(const X& x, double* y, Index n, Index N, Index s = 0) {
    if constexpr (std::is_pointer_v<X>)
        smaArray(x, y, n, N, s);
    else
        smaOf(x, y, n, N, s);
}

// The sum of the N values ending at bar i, for i = first, first+1, ...
// (first >= N-1, strictly one bar after another); f(j) gives bar j's value,
// so a derived series needs no array of its own. The sum is formed afresh,
// in order, every N bars and moved by one addition and one subtraction in
// between, so a window costs O(1) while rounding drift stays bounded by N
// steps and a bad value (inf, NaN) leaves the sum once it leaves the window.
// A window without a non-zero value sums to exactly 0.
template <class F>
class SlidingSum {
public:
    SlidingSum(F f, Index N) : f_(std::move(f)), N_(N) {}

    double at(Index i) {
        if (fresh_ || i - since_ >= N_) {
            sum_ = 0.0;
            nonzero_ = 0;
            for (Index j = i - N_ + 1; j <= i; ++j) {
                const double v = f_(j);
                sum_ += v;
                nonzero_ += v != 0.0;
            }
            since_ = i;
            fresh_ = false;
        } else {
            const double in = f_(i);
            const double out = f_(i - N_);
            sum_ = sum_ + in - out;
            nonzero_ += static_cast<Index>(in != 0.0) - static_cast<Index>(out != 0.0);
        }
        return nonzero_ == 0 ? 0.0 : sum_;
    }

private:
    F f_;
    Index N_;
    double sum_ = 0.0;
    Index nonzero_ = 0;
    Index since_ = 0;
    bool fresh_ = true;
};

// A window sum over an array.
inline auto slidingSum(const double* x, Index N) {
    return SlidingSum([x](Index j) { return x[j]; }, N);
}

// The largest (Max = true) or smallest value of the N values of x ending at
// bar i, i advancing by one from bar 0. The bars are cut into blocks of N
// from bar 0: a window is the tail of one block and the head of the next, so
// it is the extreme of the previous block's suffix extreme at its first bar
// and the current block's prefix extreme, each kept as the blocks go by. Three
// comparisons per bar whatever N, and no branch that depends on the prices.
// NaNs never win, as in a scan that takes a value only when it is larger than
// the best so far; among equal values the later one is taken, so a window
// of 0 and -0 gives the sign of the later bar.
template <bool Max>
class SlidingExtreme {
public:
    SlidingExtreme(const double* x, Index N) : x_(x), N_(N > 0 ? N : 1), suffix_(static_cast<std::size_t>(N_)) {}

    // Adds bar i (call for every bar in order from bar 0, including those
    // before the first full window).
    void push(Index i) {
        const double v = x_[i];
        if (i - start_ < N_ && i > 0) {
            prefix_ = pick(prefix_, v);
        } else {
            if (i > 0) {
                // The block just completed: extremes of each of its bars onward.
                double s = x_[i - 1];
                suffix_[static_cast<std::size_t>(N_ - 1)] = s;
                for (Index k = N_ - 2; k >= 0; --k) {
                    s = pick(x_[i - N_ + k], s);
                    suffix_[static_cast<std::size_t>(k)] = s;
                }
                start_ = i;
            }
            prefix_ = v;
        }
        last_ = i;
    }

    // The extreme of the window ending at the last pushed bar (clipped to bar
    // 0), or `init` when init beats it or the window holds nothing comparable.
    double value(double init) const {
        const Index into = last_ - start_;  // the window's end within its block
        const double w =
            into == N_ - 1 || start_ == 0 ? prefix_ : pick(suffix_[static_cast<std::size_t>(into + 1)], prefix_);
        return beats(w, init) ? w : init;
    }

private:
    static bool beats(double a, double b) { return Max ? a > b : a < b; }
    // The extreme of an earlier value a and a later value b: b unless a beats
    // it or b is NaN (a NaN a never beats b). Written as two selects so that
    // it compiles to a min or max and a mask, without branches.
    static double pick(double a, double b) {
        const double m = beats(a, b) ? a : b;
        return b == b ? m : a;
    }

    const double* x_;
    Index N_;
    std::vector<double> suffix_;  // of the block before the current one
    double prefix_ = 0.0;         // of the current block up to the last bar
    Index start_ = 0;             // first bar of the current block
    Index last_ = 0;
};

// A single-precision start value widened back, as the range routines take
// their start value.
inline double viaSingle(double v) { return static_cast<double>(static_cast<float>(v)); }

}  // namespace hqcalc::kernels
