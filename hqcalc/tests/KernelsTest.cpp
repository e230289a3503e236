#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "hqcalc/SeriesKernels.h"
#include "hqcalc/tests/Fixture.h"
#include "hqcalc/tests/Reference.h"
#include "hqcalc/uZrIndicaParams.h"

namespace hqcalc {
namespace {

using kernels::Index;
using kernels::SlidingExtreme;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The extreme of x[from..to] by a scan: NaNs skipped, the later of equal
// values taken, and `init` unless the window's extreme beats it.
template <bool Max>
double scan(const std::vector<double>& x, Index from, Index to, double init) {
    const auto beats = [](double a, double b) { return Max ? a > b : a < b; };
    bool any = false;
    double w = 0;
    for (Index j = from; j <= to; ++j) {
        if (std::isnan(x[j]))
            continue;
        if (!any || !beats(w, x[j]))
            w = x[j];
        any = true;
    }
    return any && beats(w, init) ? w : init;
}

bool sameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

template <bool Max>
void expectMatchesScan(const std::vector<double>& x, const std::string& what) {
    const auto n = static_cast<Index>(x.size());
    for (Index N = 1; N <= n + 2; ++N) {
        for (const double init : {0.0, -0.0, 1e6, -1e6, 3.0, kNaN}) {
            SlidingExtreme<Max> e(x.data(), N);
            for (Index i = 0; i < n; ++i) {
                e.push(i);
                // Before the first full window the window is clipped to bar 0.
                const double want = scan<Max>(x, std::max<Index>(0, i - N + 1), i, init);
                const double got = e.value(init);
                ASSERT_TRUE(sameBits(got, want)) << what << (Max ? " max" : " min") << " N " << N << " bar " << i
                                                 << " init " << init << ": " << got << ", scan " << want;
            }
        }
    }
}

// Every window size up to past the series, every bar, start values that win
// and lose: repeated values, NaNs alone and filling whole windows, and ties
// of 0 with -0 where the later bar's sign must come out.
TEST(SlidingExtreme, MatchesAScanOfEveryWindow) {
    const std::vector<std::pair<std::string, std::vector<double>>> series = {
        {"repeats", {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4, 6, 2, 6, 4, 3, 3, 8, 3, 2, 7, 9, 5}},
        {"NaNs", {kNaN, 2, kNaN, 7, 7, kNaN, kNaN, kNaN, kNaN, 1, 4, kNaN, 9, 2, kNaN, 3, 3, kNaN, kNaN, 6}},
        {"signed zeros", {0.0, -0.0, 0.0, -0.0, -0.0, 0.0, 1, -1, 0.0, -0.0, kNaN, -0.0, 0.0, 0.0, -0.0}},
        {"one bar", {4}},
    };
    for (const auto& [what, x] : series) {
        expectMatchesScan<true>(x, what);
        expectMatchesScan<false>(x, what);
    }
}

// Outputs large enough for their new storage to be advised to the kernel in
// one block (lines of 4 MiB and more) hold the same values as the oracle's,
// whether built fresh or over the storage of an earlier output.
// The moving average over an array (vectorised where the processor allows)
// gives the bits of the same loop over bar values, for every window, start
// and length (the vector steps and the single-bar tail both), with values
// that round differently by order, zeros of both signs, infinities and NaNs
// (a NaN is any NaN: which of two NaNs an addition passes on is the
// compiler's choice of operand order).
TEST(MovingAverage, ArrayFormGivesTheBitsOfTheLoop) {
    std::vector<double> x;
    uint64_t seed = 7;
    for (int i = 0; i < 160; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double r = static_cast<double>(seed >> 11) / 9007199254740992.0;
        x.push_back(i % 37 == 5 ? -0.0 : (i % 11 == 3 ? 1e16 : 0.1 * (1 + 3 * r)));
    }
    std::vector<double> special = x;
    special[50] = kNaN;
    special[90] = std::numeric_limits<double>::infinity();
    special[120] = -std::numeric_limits<double>::infinity();
    for (const auto* series : {&x, &special}) {
        const auto n = static_cast<Index>(series->size());
        const double* v = series->data();
        for (Index len : {Index{1}, Index{7}, Index{64}, Index{65}, Index{66}, Index{67}, n})
            for (Index N = 1; N <= len; N += (N < 12 ? 1 : 9))
                for (Index s : {Index{0}, Index{1}, Index{3}}) {
                    std::vector<double> got(static_cast<std::size_t>(n), 0.0), want = got;
                    kernels::sma(v, got.data(), len, N, s);
                    kernels::smaOf([v](Index i) { return v[i]; }, want.data(), len, N, s);
                    for (Index i = 0; i < n; ++i)
                        ASSERT_TRUE(sameBits(got[i], want[i]) || (std::isnan(got[i]) && std::isnan(want[i])))
                            << "N " << N << " start " << s << " length " << len << " bar " << i << ": " << got[i]
                            << ", loop " << want[i];
                }
    }
}

TEST(OutputLines, LargeOutputsKeepTheirValues) {
    const TZrStockHistoryData his = test::walk(600000, 11);
    const ref::B b{his};
    const ref::Lines boll = ref::boll(b, 20, 2);
    const ref::Lines kdj = ref::kdj(b, 9);
    TArrayArrayDouble out;
    for (int round = 0; round < 2; ++round) {  // fresh, then over the first round's KDJ lines
        ComputeBOLL(his, 20, 2, out);
        ASSERT_EQ(out.size(), boll.size());
        for (std::size_t k = 0; k < boll.size(); ++k)
            for (std::size_t i = 0; i < boll[k].size(); i += 1 + i % 7)
                ASSERT_NEAR(out[k][i], boll[k][i], 1e-9 * std::max(1.0, std::fabs(boll[k][i])))
                    << "BOLL line " << k << " bar " << i;
        ComputeKDJ(his, 9, out);
        ASSERT_EQ(out.size(), kdj.size());
        for (std::size_t k = 0; k < kdj.size(); ++k)
            for (std::size_t i = 0; i < kdj[k].size(); i += 1 + i % 7)
                ASSERT_NEAR(out[k][i], kdj[k][i], 1e-9 * std::max(1.0, std::fabs(kdj[k][i])))
                    << "KDJ line " << k << " bar " << i;
    }
}

}  // namespace
}  // namespace hqcalc
