#pragma once

// Inner loops shared by the indicator computations. Internal to hqcalc.

#include <cmath>
#include <cstddef>
#include <cstdint>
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

// Sets Result to `count` lines of n zeros, reusing the lines' storage.
inline void zeroLines(TArrayArrayDouble& r, std::size_t count, Index n) {
    r.resize(count);
    for (auto& line : r)
        line.assign(static_cast<std::size_t>(n), 0.0);
}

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
inline void sma(const X& x, double* y, Index n, Index N, Index s = 0) {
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
    for (Index i = s + N; i < n; ++i) {
        sum = sum + at(i) - at(i - N);
        y[i] = sum / dN;
    }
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
// bar i, i advancing by one: a monotonic queue of bar indices, O(1) per bar
// amortised. NaNs never win, as in a scan that takes a value only when it
// is larger than the best so far.
template <bool Max>
class SlidingExtreme {
public:
    SlidingExtreme(const double* x, Index N) : x_(x), N_(N) {
        std::size_t cap = 1;
        while (cap < static_cast<std::size_t>(N > 0 ? N + 1 : 1))
            cap <<= 1;
        q_.resize(cap);
        mask_ = cap - 1;
    }

    // Adds bar i (call for every bar in order, including those before the
    // first full window).
    void push(Index i) {
        const double v = x_[i];
        if (v == v) {  // not NaN
            while (tail_ != head_ && !beats(x_[q_[(tail_ - 1) & mask_]], v))
                --tail_;
            q_[tail_++ & mask_] = i;
        }
        while (tail_ != head_ && q_[head_ & mask_] <= i - N_)
            ++head_;
    }

    // The extreme of the window ending at the last pushed bar, or `init` when
    // init beats it (or the window holds nothing comparable).
    double value(double init) const {
        if (tail_ == head_)
            return init;
        const double v = x_[q_[head_ & mask_]];
        return beats(v, init) ? v : init;
    }

private:
    static bool beats(double a, double b) { return Max ? a > b : a < b; }

    const double* x_;
    Index N_;
    std::vector<Index> q_;
    std::size_t mask_ = 0;
    std::size_t head_ = 0;  // positions grow without bound and are masked
    std::size_t tail_ = 0;
};

// A single-precision start value widened back, as the range routines take
// their start value.
inline double viaSingle(double v) { return static_cast<double>(static_cast<float>(v)); }

}  // namespace hqcalc::kernels
