#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "hqcalc/tests/Fixture.h"
#include "hqcalc/tests/Reference.h"
#include "hqcalc/uZrIndicaParams.h"

namespace hqcalc {
namespace {

using test::barsFrom;
using test::closesOnly;
using test::walk;
using Lines = TArrayArrayDouble;

void expectLinesNear(const Lines& got, const Lines& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < want.size(); ++k) {
        ASSERT_EQ(got[k].size(), want[k].size()) << what << " line " << k;
        for (std::size_t i = 0; i < want[k].size(); ++i) {
            const double w = want[k][i];
            ASSERT_NEAR(got[k][i], w, 1e-9 * std::max(1.0, std::fabs(w))) << what << " line " << k << " bar " << i;
        }
    }
}

struct OracleCase {
    std::string name;
    std::function<void(const TZrStockHistoryData&, Lines&)> lib;
    std::function<Lines(const ref::B&)> oracle;
};

// Every computation against the window-by-window oracle, over a long random
// walk (flat bars, unchanged closes and zero volumes included) and over a
// short one where the periods reach the number of bars.
TEST(IndicatorOracle, RunningFormsMatchWindowByWindowComputation) {
    const std::vector<OracleCase> cases = {
        {"MACD 12 26 9", [](auto& h, auto& r) { ComputeMACD(h, 12, 26, 9, r); },
         [](auto& b) { return ref::macd(b, 12, 26, 9); }},
        {"MACD 40 5 4", [](auto& h, auto& r) { ComputeMACD(h, 40, 5, 4, r); },
         [](auto& b) { return ref::macd(b, 40, 5, 4); }},
        {"MTM 12 6", [](auto& h, auto& r) { ComputeMTM(h, 12, 6, r); }, [](auto& b) { return ref::mtm(b, 12, 6); }},
        {"ROC 12 6", [](auto& h, auto& r) { ComputeROC(h, 12, 6, r); }, [](auto& b) { return ref::roc(b, 12, 6); }},
        {"BIAS 6 12 24", [](auto& h, auto& r) { ComputeBIAS(h, 6, 12, 24, r); },
         [](auto& b) {
             return Lines{ref::biasLine(b, 6), ref::biasLine(b, 12), ref::biasLine(b, 24)};
         }},
        {"BIAS 1 59 60", [](auto& h, auto& r) { ComputeBIAS(h, 1, 59, 60, r); },
         [](auto& b) {
             return Lines{ref::biasLine(b, 1), ref::biasLine(b, 59), ref::biasLine(b, 60)};
         }},
        {"B3612", [](auto& h, auto& r) { ComputeB3612(h, r); }, [](auto& b) { return ref::b3612(b); }},
        {"OSC 10 6", [](auto& h, auto& r) { ComputeOSC(h, 10, 6, r); }, [](auto& b) { return ref::osc(b, 10, 6); }},
        {"DMA 10 50", [](auto& h, auto& r) { ComputeDMA(h, 10, 50, r); }, [](auto& b) { return ref::dma(b, 10, 50); }},
        {"TRIX 12 9", [](auto& h, auto& r) { ComputeTRIX(h, 12, 9, r); }, [](auto& b) { return ref::trix(b, 12, 9); }},
        {"BOLL 26 2", [](auto& h, auto& r) { ComputeBOLL(h, 26, 2, r); }, [](auto& b) { return ref::boll(b, 26, 2); }},
        {"BOLL 7 3", [](auto& h, auto& r) { ComputeBOLL(h, 7, 3, r); }, [](auto& b) { return ref::boll(b, 7, 3); }},
        {"TREND 20 5 3", [](auto& h, auto& r) { ComputeTREND(h, 20, 5, 3, r); },
         [](auto& b) { return ref::trend(b, 20, 5, 3); }},
        {"CHAIKIN 3 10", [](auto& h, auto& r) { ComputeCHAIKIN(h, 3, 10, r); },
         [](auto& b) { return ref::chaikin(b, 3, 10); }},
        {"MASS 9 25", [](auto& h, auto& r) { ComputeMASS(h, 9, 25, r); }, [](auto& b) { return ref::mass(b, 9, 25); }},
        {"KDJ 9", [](auto& h, auto& r) { ComputeKDJ(h, 9, r); }, [](auto& b) { return ref::kdj(b, 9); }},
        {"KDJ 2", [](auto& h, auto& r) { ComputeKDJ(h, 2, r); }, [](auto& b) { return ref::kdj(b, 2); }},
        {"SLOWKD 9 3 3 5", [](auto& h, auto& r) { ComputeSLOWKD(h, 9, 3, 3, 5, r); },
         [](auto& b) { return ref::slowkd(b, 9, 3, 3, 5); }},
        {"WR 14", [](auto& h, auto& r) { ComputeWR(h, 14, r); }, [](auto& b) { return ref::wr(b, 14); }},
        {"WR 1", [](auto& h, auto& r) { ComputeWR(h, 1, r); }, [](auto& b) { return ref::wr(b, 1); }},
        {"RSI 6 12", [](auto& h, auto& r) { ComputeRSI(h, 6, 12, r); },
         [](auto& b) {
             return Lines{ref::rsiLine(b, 6), ref::rsiLine(b, 12)};
         }},
        {"PSY 12", [](auto& h, auto& r) { ComputePSY(h, 12, r); }, [](auto& b) { return ref::psy(b, 12); }},
        {"CCI 14", [](auto& h, auto& r) { ComputeCCI(h, 14, r); }, [](auto& b) { return ref::cci(b, 14); }},
        {"DMI 14", [](auto& h, auto& r) { ComputeDMI(h, 14, r); }, [](auto& b) { return ref::dmi(b, 14); }},
        {"DMI 1", [](auto& h, auto& r) { ComputeDMI(h, 1, r); }, [](auto& b) { return ref::dmi(b, 1); }},
        {"BRAR 26", [](auto& h, auto& r) { ComputeBRAR(h, 26, r); }, [](auto& b) { return ref::brar(b, 26); }},
        {"CR 26 10 20 40 62", [](auto& h, auto& r) { ComputeCR(h, 26, 10, 20, 40, 62, r); },
         [](auto& b) { return ref::cr(b, 26, 10, 20, 40, 62); }},
        {"VR 26 6", [](auto& h, auto& r) { ComputeVR(h, 26, 6, r); }, [](auto& b) { return ref::vr(b, 26, 6); }},
        {"OBV", [](auto& h, auto& r) { ComputeOBV(h, r); }, [](auto& b) { return ref::obv(b); }},
        {"EMV 14 9", [](auto& h, auto& r) { ComputeEMV(h, 14, 9, r); }, [](auto& b) { return ref::emv(b, 14, 9); }},
        {"TAPI 6", [](auto& h, auto& r) { ComputeTAPI(h, 6, r); }, [](auto& b) { return ref::tapi(b, 6); }},
        {"WVAD 24", [](auto& h, auto& r) { ComputeWVAD(h, 24, r); }, [](auto& b) { return ref::wvad(b, 24); }},
        {"SAR 10", [](auto& h, auto& r) { ComputeSAR(h, 10, r); }, [](auto& b) { return ref::sar(b, 10); }},
        {"SAR 2", [](auto& h, auto& r) { ComputeSAR(h, 2, r); }, [](auto& b) { return ref::sar(b, 2); }},
    };
    for (const std::size_t n : {600u, 60u, 30u}) {
        const TZrStockHistoryData his = walk(n, static_cast<uint32_t>(n));
        const ref::B b{his};
        for (const auto& c : cases) {
            Lines got{{1.0}};  // stale content must not survive
            c.lib(his, got);
            expectLinesNear(got, c.oracle(b), c.name + " on " + std::to_string(n) + " bars");
        }
    }
}

// The forms with window extremes, the fused BOLL pass and outputs that keep
// reused storage, against the oracle at every window size up to and past the
// bars; each size is computed fresh and over the previous size's output.
TEST(IndicatorOracle, EveryWindowSizeUpToAndPastTheBars) {
    std::vector<double> flat;  // zeros and long flat runs
    for (int i = 0; i < 41; ++i)
        flat.push_back(i % 13 < 5 ? 0.0 : static_cast<double>(i / 6 * 3));
    const std::vector<TZrStockHistoryData> fixtures = {walk(47, 3), closesOnly(flat)};
    using Lib = std::function<void(const TZrStockHistoryData&, int32_t, Lines&)>;
    using Oracle = std::function<Lines(const ref::B&, long)>;
    const std::vector<std::tuple<std::string, Lib, Oracle>> cases = {
        {"KDJ", [](auto& h, int N, auto& r) { ComputeKDJ(h, N, r); }, [](auto& b, long N) { return ref::kdj(b, N); }},
        {"SLOWKD", [](auto& h, int N, auto& r) { ComputeSLOWKD(h, N, 3, 2, 4, r); },
         [](auto& b, long N) { return ref::slowkd(b, N, 3, 2, 4); }},
        {"WR", [](auto& h, int N, auto& r) { ComputeWR(h, N, r); }, [](auto& b, long N) { return ref::wr(b, N); }},
        {"SAR", [](auto& h, int N, auto& r) { ComputeSAR(h, N, r); }, [](auto& b, long N) { return ref::sar(b, N); }},
        {"BOLL", [](auto& h, int N, auto& r) { ComputeBOLL(h, N, 2, r); },
         [](auto& b, long N) { return ref::boll(b, N, 2); }},
        {"RSI", [](auto& h, int N, auto& r) { ComputeRSI(h, N, 2 * N, r); },
         [](auto& b, long N) {
             return Lines{ref::rsiLine(b, N), ref::rsiLine(b, 2 * N)};
         }},
        {"BIAS", [](auto& h, int N, auto& r) { ComputeBIAS(h, N, N + 3, 2 * N, r); },
         [](auto& b, long N) {
             return Lines{ref::biasLine(b, N), ref::biasLine(b, N + 3), ref::biasLine(b, 2 * N)};
         }},
        {"MACD", [](auto& h, int N, auto& r) { ComputeMACD(h, N, N + 4, N / 2, r); },
         [](auto& b, long N) { return ref::macd(b, N, N + 4, N / 2); }},
    };
    for (const auto& his : fixtures) {
        const ref::B b{his};
        const auto n = static_cast<int32_t>(his.DateTime.size());
        for (const auto& [name, lib, oracle] : cases) {
            Lines reused;
            for (int32_t N = 1; N <= n + 1; ++N) {
                const Lines want = oracle(b, N);
                const std::string what = name + " " + std::to_string(N) + " on " + std::to_string(n) + " bars";
                Lines fresh;
                lib(his, N, fresh);
                expectLinesNear(fresh, want, what);
                lib(his, N, reused);
                expectLinesNear(reused, want, what + " (reused output)");
            }
        }
    }
}

TEST(MovingAverageFamily, MacdRaisesPeriodsAndNeedsLongPlusSignalPlusTwoBars) {
    Lines r;
    ComputeMACD(walk(36), 12, 26, 9, r);
    EXPECT_TRUE(r.empty());  // 9 + 26 > 34
    ComputeMACD(walk(37), 12, 26, 9, r);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].size(), 37u);

    Lines low, three;
    const auto his = walk(50);
    ComputeMACD(his, 1, 1, 1, low);
    ComputeMACD(his, 3, 3, 3, three);
    EXPECT_EQ(low, three);
    ComputeMACD(his, -5, 0, -1, low);
    EXPECT_EQ(low, three);
}

// EMA seeded with the first close, factor 2/(N+1): closes 10, 12, 14, 13, 15
// with N = 3 (a = 1/2): 10, 11, 12.5, 12.75, 13.875.
TEST(MovingAverageFamily, MacdSmoothingsByHand) {
    // Long 4 (a = 2/5) against short 3:
    // e4 = 10, 10.8, 12.08, 12.448, 13.4688 -> DIF = 0, 0.2, 0.42, 0.302, 0.4062.
    const auto his = closesOnly({10, 12, 14, 13, 15, 15, 15, 15, 15});
    Lines r;
    ComputeMACD(his, 3, 4, 3, r);
    ASSERT_EQ(r.size(), 3u);
    const double dif[] = {0, 0.2, 0.42, 0.302, 0.4062};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(r[0][i], dif[i], 1e-12) << i;
    // DEA = EMA(DIF, 3): 0, 0.1, 0.26, 0.281, 0.3436; bar = (DIF - DEA) * 2.
    const double dea[] = {0, 0.1, 0.26, 0.281, 0.3436};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(r[1][i], dea[i], 1e-12) << i;
        EXPECT_NEAR(r[2][i], (dif[i] - dea[i]) * 2, 1e-12) << i;
    }
}

TEST(MovingAverageFamily, MtmRocBiasByHand) {
    const auto his = closesOnly({10, 11, 0, 12, 14, 9, 10});
    Lines r;
    ComputeMTM(his, 3, 2, r);
    ASSERT_EQ(r.size(), 2u);
    // MTM from bar 3: 12-10, 14-11, 9-0, 10-12; MTMMA (M = 2, from bar 3) from bar 4.
    EXPECT_EQ(r[0], (std::vector<double>{0, 0, 0, 2, 3, 9, -2}));
    EXPECT_EQ(r[1], (std::vector<double>{0, 0, 0, 0, 2.5, 6, 3.5}));

    // ROC with N = 3: bar 3 = 20, bar 4 = 300/11, bar 5 repeats (close 3 back is 0).
    ComputeROC(his, 3, 2, r);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0][3], 20);
    EXPECT_DOUBLE_EQ(r[0][4], 300.0 / 11);
    EXPECT_DOUBLE_EQ(r[0][5], 300.0 / 11);
    EXPECT_DOUBLE_EQ(r[0][6], (10.0 - 12) * 100 / 12);

    // BIAS: 6, 12 and 300 on 100 bars give two full lines and one empty.
    ComputeBIAS(walk(100), 6, 12, 300, r);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].size(), 100u);
    EXPECT_EQ(r[1].size(), 100u);
    EXPECT_TRUE(r[2].empty());
    // BIAS(2) at bar 1 of closes 10, 11: mean 10.5, (11 - 10.5) * 100 / 10.5;
    // at bar 2 the close is 0 and the value repeats.
    ComputeBIAS(his, 2, 2, 2, r);
    EXPECT_DOUBLE_EQ(r[0][1], 0.5 * 100 / 10.5);
    EXPECT_DOUBLE_EQ(r[0][2], r[0][1]);
}

TEST(MovingAverageFamily, B3612DmaTrixBollTrendMassEdges) {
    Lines r;
    ComputeB3612(walk(11), r);
    EXPECT_TRUE(r.empty());
    const auto twelve = closesOnly({3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36});
    ComputeB3612(twelve, r);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][1], 0);
    EXPECT_EQ(r[0][2], 6);  // (3+6+9)/3, the 6-bar average not defined yet
    EXPECT_EQ(r[0][4], 12);
    EXPECT_EQ(r[0][5], 15 - 10.5);

    // DMA 10/50: DDD from bar 9 to 48 is the 10-bar average alone.
    const auto his = walk(120);
    ComputeDMA(his, 10, 50, r);
    ASSERT_EQ(r.size(), 2u);
    for (int i = 9; i <= 48; ++i) {
        double s = 0;
        for (int j = i - 9; j <= i; ++j)
            s += his.TodayClose[j];
        EXPECT_NEAR(r[0][i], s / 10, 1e-9) << i;
    }

    // TRIX 2/2 behaves as 3/3; bar 0 is the first close.
    Lines t3;
    ComputeTRIX(his, 2, 2, r);
    ComputeTRIX(his, 3, 3, t3);
    EXPECT_EQ(r, t3);
    EXPECT_EQ(r[0][0], his.TodayClose[0]);

    // BOLL with N equal to the bars: one band value, at the last bar.
    // Closes 1..4: mean 2.5, variance 1.25.
    ComputeBOLL(closesOnly({1, 2, 3, 4}), 4, 2, r);
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0], (std::vector<double>{0, 0, 0, 2.5}));
    EXPECT_NEAR(r[1][3], 2.5 + 2 * std::sqrt(1.25), 1e-12);
    EXPECT_NEAR(r[2][3], 2.5 - 2 * std::sqrt(1.25), 1e-12);
    EXPECT_EQ(r[1][2], 0);

    // TREND bands at 105 % and 97 % of the average.
    ComputeTREND(closesOnly({10, 20, 30, 40}), 2, 5, 3, r);
    ASSERT_EQ(r.size(), 7u);
    EXPECT_DOUBLE_EQ(r[0][3], 35);
    EXPECT_DOUBLE_EQ(r[1][3], 35 * 1.05);
    EXPECT_DOUBLE_EQ(r[2][3], 35 * 0.97);

    // MASS: nothing before bar N2-1.
    ComputeMASS(his, 9, 25, r);
    ASSERT_EQ(r.size(), 1u);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(r[0][i], 0);
    EXPECT_GT(r[0][24], 0);
}

TEST(Oscillators, KdjStartsAtFiftyAndRepeatsOnFlatWindows) {
    // Bars 0..3 flat at 10, then 12 and 8: RSV repeats 0 (the value before
    // bar N-1) while the window is flat.
    const auto his = closesOnly({10, 10, 10, 10, 12, 8});
    Lines r;
    ComputeKDJ(his, 3, r);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0][0], 50);
    EXPECT_EQ(r[1][1], 50);
    EXPECT_EQ(r[2][1], 50);
    // Bar 2: RSV repeats 0 -> K = 100/3, D = (100/3)/3 + 100/3, J = 3K - 2D.
    EXPECT_NEAR(r[0][2], 100.0 / 3, 1e-12);
    EXPECT_NEAR(r[1][2], 100.0 / 9 + 100.0 / 3, 1e-12);
    // Bar 4: window 10, 10, 12 -> RSV = 100; bar 5: window 10, 12, 8 -> RSV 0.
    const double k3 = (100.0 / 3) * 2 / 3;
    const double k4 = 100.0 / 3 + k3 * 2 / 3;
    EXPECT_NEAR(r[0][4], k4, 1e-12);
    EXPECT_NEAR(r[0][5], k4 * 2 / 3, 1e-12);

    // KDJ 9 with 9 bars gives nothing; with 10 it runs from bar 8.
    ComputeKDJ(walk(9), 9, r);
    EXPECT_TRUE(r.empty());
    ComputeKDJ(walk(10), 9, r);
    ASSERT_EQ(r.size(), 3u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(r[0][i], 50);

    // Prices above 1000000: the lowest low of every window is 1000000.
    const auto big = closesOnly({2000000, 3000000, 2500000, 4000000});
    ComputeKDJ(big, 2, r);
    EXPECT_NEAR(r[0][1], (3000000.0 - 1000000) / (3000000.0 - 1000000) * 100 / 3 + 50.0 * 2 / 3, 1e-9);
}

// KDJ gives the bits of its plain bar-by-bar form (the oracle's formula)
// for short, spanned and running windows, where K decays through the
// subnormals, where the RSV runs far outside 0..100 or overflows, and with
// NaNs, infinities and signed zeros among the prices (a NaN's sign aside);
// the lengths leave partial vectors and blocks.
TEST(Oscillators, KdjGivesThePlainFormsBitsExactly) {
    std::vector<TZrStockHistoryData> fixtures = {walk(5003, 7)};
    {
        // Closes at the low (RSV 0: K decays to the subnormals and to 0),
        // then at the high, then far below the low.
        std::vector<double> h, l, c;
        for (int i = 0; i < 5000; ++i) {
            h.push_back(11 + i % 3);
            l.push_back(10);
            c.push_back(i < 3000 ? l.back() : i < 3500 ? h.back() : -1e6 * (i % 7));
        }
        fixtures.push_back(barsFrom(c, h, l, c, c, c));
    }
    {
        // Prices of every size and sign; then wider, some RSVs past 2^1000,
        // with the special values.
        uint64_t s = 99;
        auto next = [&] {
            s = s * 6364136223846793005ULL + 1442695040888963407ULL;
            return s >> 11;
        };
        auto price = [&](int spread) {
            const double m = static_cast<double>(next() % 1000000) / 1000;
            const int e = static_cast<int>(next() % static_cast<uint64_t>(2 * spread + 1)) - spread;
            return (next() % 3 == 0 ? -m : m) * std::ldexp(1.0, e);
        };
        const double specials[] = {NAN, INFINITY, -INFINITY, 0.0, -0.0};
        for (const int spread : {40, 600}) {
            std::vector<double> h, l, c;
            for (int i = 0; i < 3001; ++i) {
                h.push_back(price(spread));
                l.push_back(price(spread));
                c.push_back(price(spread));
                if (spread == 40)
                    continue;
                if (i % 101 == 50)
                    c.back() = specials[i % 5];
                if (i % 211 == 70)
                    h.back() = specials[(i / 3) % 5];
                if (i % 307 == 90)
                    l.back() = specials[(i / 7) % 5];
            }
            fixtures.push_back(barsFrom(c, h, l, c, c, c));
        }
        // Signed zeros only, in the prices and the closes.
        std::vector<double> z;
        for (int i = 0; i < 301; ++i)
            z.push_back(i % 3 == 0 ? -0.0 : i % 5 == 0 ? 0.0 : static_cast<double>(i % 4));
        fixtures.push_back(barsFrom(z, z, z, z, z, z));
    }
    {
        // NaN highs and lows inside windows of 90: single ones on the first
        // and last bars of the 90-bar blocks counted from bar 0 and beside
        // them, and runs longer than a window (highs, lows, then both).
        const TZrStockHistoryData w = walk(3000, 31);
        std::vector<double> h = w.TodayHigh, l = w.TodayLow, c = w.TodayClose;
        for (const int at : {89, 90, 91, 359, 360, 1799, 1800})
            h[static_cast<std::size_t>(at)] = NAN;
        for (const int at : {179, 180, 181, 540, 1079, 1080, 1801})
            l[static_cast<std::size_t>(at)] = NAN;
        for (int i = 2000; i < 2100; ++i)
            h[static_cast<std::size_t>(i)] = NAN;
        for (int i = 2250; i < 2345; ++i)
            l[static_cast<std::size_t>(i)] = NAN;
        for (int i = 2500; i < 2700; ++i)
            h[static_cast<std::size_t>(i)] = l[static_cast<std::size_t>(i)] = NAN;
        fixtures.push_back(barsFrom(c, h, l, c, c, c));
    }
    const auto expectPlainBits = [](const TZrStockHistoryData& his, int32_t N, const std::string& what) {
        const ref::Lines want = ref::kdj(ref::B{his}, N);
        Lines got;
        ComputeKDJ(his, N, got);
        ASSERT_EQ(got.size(), want.size()) << what;
        for (std::size_t k = 0; k < want.size(); ++k) {
            ASSERT_EQ(got[k].size(), want[k].size()) << what;
            for (std::size_t i = 0; i < want[k].size(); ++i)
                ASSERT_TRUE(std::bit_cast<uint64_t>(got[k][i]) == std::bit_cast<uint64_t>(want[k][i]) ||
                            (std::isnan(got[k][i]) && std::isnan(want[k][i])))
                    << what << " KDJ " << N << " line " << k << " bar " << i << ": " << got[k][i] << ", plain "
                    << want[k][i];
        }
    };
    for (std::size_t f = 0; f < fixtures.size(); ++f)
        for (const int32_t N : {2, 3, 4, 9, 16, 17, 18, 33, 89, 90, 91, 512, 513, 700, 1001})
            expectPlainBits(fixtures[f], N, "fixture " + std::to_string(f));
    // Lengths that end the last 512-bar block of windows exactly, a bar to
    // five bars past it, and a single window.
    for (const int32_t N : {17, 90})
        for (const int32_t blocks : {1, 2})
            for (const int32_t past : {0, 1, 3, 4, 5}) {
                const auto n = static_cast<std::size_t>(N - 1 + 512 * blocks + past);
                expectPlainBits(walk(n, 5), N, std::to_string(n) + " bars");
            }
    expectPlainBits(walk(91, 5), 90, "91 bars");
}

TEST(Oscillators, WrRsiPsyByHand) {
    Lines r;
    ComputeWR(closesOnly({5, 5, 5, 7}), 3, r);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][2], 0);  // flat window
    EXPECT_EQ(r[0][3], 0);  // close at the high

    // RSI 6 and 12 on 10 bars: line 0 full, line 1 empty.
    ComputeRSI(walk(10), 6, 12, r);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].size(), 10u);
    EXPECT_TRUE(r[1].empty());
    // Rising closes: 100 from bar N on; constant closes: 0.
    ComputeRSI(closesOnly({1, 2, 3, 4, 5, 6}), 2, 3, r);
    EXPECT_EQ(r[0], (std::vector<double>{0, 0, 100, 100, 100, 100}));
    ComputeRSI(closesOnly({4, 4, 4, 4}), 2, 3, r);
    EXPECT_EQ(r[0], (std::vector<double>{0, 0, 0, 0}));
    // Wilder smoothing, N = 2: closes 10, 12, 11, 13: AU = 1, AD = 0.5 at bar 2
    // (RSI 200/3); bar 3: AU = (1 + 2)/2 = 1.5, AD = 0.25 -> 1.5/1.75*100.
    ComputeRSI(closesOnly({10, 12, 11, 13}), 2, 2, r);
    EXPECT_NEAR(r[0][2], 200.0 / 3, 1e-12);
    EXPECT_NEAR(r[0][3], 1.5 / 1.75 * 100, 1e-12);

    // PSY 12 on 20 bars: bars 0..12 are 0, the first value at bar 13.
    std::vector<double> up;
    for (int i = 0; i < 20; ++i)
        up.push_back(10 + i);
    ComputePSY(closesOnly(up), 12, r);
    ASSERT_EQ(r.size(), 1u);
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(r[0][i], 0);
    EXPECT_EQ(r[0][13], 100);
}

TEST(Oscillators, CciDmiBrarVrEdges) {
    Lines r;
    const auto flat = closesOnly({10.1, 10.1, 10.1, 10.1, 10.1, 10.1});
    ComputeCCI(flat, 3, r);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], std::vector<double>(6, 0.0));

    // DMI 14: 29 bars give no ADX; 30 bars start it at bar 28.
    ComputeDMI(walk(29), 14, r);
    ASSERT_EQ(r.size(), 4u);
    for (double v : r[2])
        EXPECT_EQ(v, 0);
    ComputeDMI(walk(30), 14, r);
    EXPECT_NE(r[2][28], 0);
    EXPECT_EQ(r[2][27], 0);

    // BRAR with the open at the low throughout: AR's denominator stays 0 and
    // AR repeats its 0.
    const auto openLow = barsFrom({1, 2, 3, 4}, {2, 3, 4, 5}, {1, 2, 3, 4}, {2, 3, 4, 5}, {1, 1, 1, 1}, {1, 1, 1, 1});
    ComputeBRAR(openLow, 2, r);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1], std::vector<double>(4, 0.0));

    // VR 50/5 on 20 bars passes its guard and gives zeros.
    ComputeVR(walk(20), 50, 5, r);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], std::vector<double>(20, 0.0));
    EXPECT_EQ(r[1], std::vector<double>(20, 0.0));
}

TEST(VolumeAndPath, ObvEmvTapiWvad) {
    Lines r;
    // One rising bar with turnover 50000000 steps by 5; constant closes stay 0.
    const auto his = barsFrom({10, 10, 11, 11}, {10, 11, 11, 11}, {10, 10, 11, 10}, {10, 11, 11, 10},
                              {0, 50000000, 7, 20000000}, {1, 1, 0, 1});
    ComputeOBV(his, r);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (std::vector<double>{0, 5, 5, 3}));
    ComputeOBV(closesOnly({3, 3, 3}), r);
    EXPECT_EQ(r[0], (std::vector<double>{0, 0, 0}));
    ComputeOBV(TZrStockHistoryData{}, r);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].empty());

    // EMV at a bar with volume 0 is 0 there; its average includes it.
    ComputeEMV(his, 1, 2, r);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][2], 0);
    // Bar 1: ((11 + 10) - (10 + 10)) * 1e7 * (11 - 10) / 2 / 1 = 5e6.
    EXPECT_EQ(r[0][1], 5e6);
    EXPECT_EQ(r[1][2], 2.5e6);

    // TAPI: turnover 1000 at close 20 gives 5, then 500; a close of 0 gives 0.
    const auto tapi = barsFrom({1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {20, 0, 1}, {1000, 1000, 100000}, {1, 1, 1});
    ComputeTAPI(tapi, 1, r);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (std::vector<double>{500, 0, 10000}));

    // WVAD: bars with high equal to low add nothing.
    const auto w = barsFrom({10, 10, 10}, {12, 10, 12}, {8, 10, 8}, {11, 10, 9}, {4e6, 4e6, 2e6}, {1, 1, 1});
    ComputeWVAD(w, 2, r);
    ASSERT_EQ(r.size(), 1u);
    // w = (1 * 4 / 4, 0, -1 * 2 / 4) = (1, 0, -0.5)
    EXPECT_EQ(r[0], (std::vector<double>{0, 100, -50}));
}

TEST(VolumeAndPath, AsiRoundsHalfToEvenAndFallsBackToTheLastRange) {
    // Bar 1: a = |H1 - C0|, b = |L1 - C0|, c = |H1 - L1|, d = |C0 - O0|.
    // With every price 10 at bar 0 and bar 1 flat at 10: R = 0 -> R = 100,
    // X = 0, SI = 0.
    // Bar 2: O = 10, H = 10.3, L = 10, C = 10.3 after C1 = 10, O1 = 10:
    //   a = 0.3, b = 0, c = 0.3, d = 0 -> R = a + b/2 + d/4 = 0.3, K = 0.3,
    //   X = 15.45 - 5 - 2.5 - 7.5 = 0.45,
    //   SI = 50 * 0.45 / 0.3 * 0.3 / 3 * 100 = 750.
    const auto his = barsFrom({10, 10, 10}, {10, 10, 10.3}, {10, 10, 10}, {10, 10, 10.3}, {1, 1, 1}, {1, 1, 1});
    Lines r;
    ComputeASI(his, r);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][1], 0);
    EXPECT_EQ(r[0][2], 750);

    // Halves go to the even neighbour. With O0 = C0 = O1 = L1 = 0 and
    // H1 = C1 = h: a = c = h, b = d = 0, so R = K = h and X = 1.5h, and
    // SI = 50 * 1.5h / h * h / 3 * 100 = 2500h, exact for binary fractions:
    // h = 1/8 gives 312.5 -> 312, h = 3/8 gives 937.5 -> 938,
    // h = 1/4 gives 625 and h = 1/16 gives 156.25 -> 156.
    for (const auto& [h, si] :
         std::vector<std::pair<double, double>>{{0.125, 312}, {0.375, 938}, {0.25, 625}, {0.0625, 156}}) {
        const auto one = barsFrom({0, 0}, {0, h}, {0, 0}, {0, h}, {1, 1}, {1, 1});
        ComputeASI(one, r);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][1], si) << h;
    }
}

TEST(VolumeAndPath, SarStartsAtBarNMinus2AndReversesToTheWindowExtreme) {
    Lines r;
    // N = 3. Bars 0..1: highs 10, 11, lows 9, 10; C2 = 10 >= C3 = 8.5 -> up,
    // SAR[1] = lowest low of bars 0..1 = 9.
    // Bar 2: H = 12 > H1 -> AF 0.02; window highs 10, 11, 12 -> Hw = 12:
    //   SAR = 9 + (12 - 9) * 0.02 = 9.06.
    // Bar 3: H = 9 < 9.06 -> down, AF 0, SAR = highest high of bars 1..3 = 12.
    // Bar 4: L = 7 < L3 = 8 -> AF 0.02; Lw over bars 2..4 = min(11, 8, 7) = 7:
    //   SAR = 12 + (7 - 12) * 0.02 = 11.9.
    const auto his = barsFrom({9, 10, 11, 9, 8}, {10, 11, 12, 9, 8.5}, {9, 10, 11, 8, 7}, {9.5, 10.5, 10, 8.5, 7.5},
                              {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1});
    ComputeSAR(his, 3, r);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0][0], 0);
    EXPECT_EQ(r[0][1], 9);
    EXPECT_NEAR(r[0][2], 9.06, 1e-12);
    EXPECT_EQ(r[0][3], 12);
    EXPECT_NEAR(r[0][4], 11.9, 1e-12);
    EXPECT_EQ(r[4], his.TodayClose);

    // N = 10: the start value at bar 8 and the first computed value at bar 9.
    const auto w = walk(40);
    ComputeSAR(w, 10, r);
    ASSERT_EQ(r.size(), 5u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(r[0][i], 0);
    EXPECT_NE(r[0][8], 0);
    EXPECT_NE(r[0][9], 0);
}

TEST(VolumeAndPath, TwrByHand) {
    Lines r;
    ComputeTWR(closesOnly({5, 5, 5, 5}), 2, r);
    ASSERT_EQ(r.size(), 4u);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(r[k], std::vector<double>(4, 5.0)) << k;
    EXPECT_EQ(r[0], (std::vector<double>{0, 5, 5, 5}));

    // Closes 10, 12, 11, 9, 10, 13:
    // 1 up, s=1:   T1=12, T2=T3=10
    // 2 down, s=1: T3=11, T1=12, T2[1]=10 > 11? no -> T2=11
    // 3 down, s=1: T3=9,  T1=12, T2[2]=11 > 9 -> s=0, T2=11
    // 4 up, s=0:   T1=10, T3=9, T2[3]=11 < 10? no -> T2=10
    // 5 up, s=0:   T1=13, T3=9, T2[4]=10 < 13 -> s=1, T2=10
    ComputeTWR(closesOnly({10, 12, 11, 9, 10, 13}), 2, r);
    EXPECT_EQ(r[1], (std::vector<double>{10, 12, 12, 12, 10, 13}));
    EXPECT_EQ(r[2], (std::vector<double>{10, 10, 11, 11, 10, 10}));
    EXPECT_EQ(r[3], (std::vector<double>{10, 10, 11, 9, 9, 9}));
}

// Periods that would index before bar 0 (zero, negative, or below the
// indicator's minimum) and bars too few for a period give no lines; no
// computation reads outside its arrays or divides by zero.
TEST(Guards, BadPeriodsAndShortHistoriesGiveNoLines) {
    const auto his = walk(40);
    using Fn = std::function<void(const TZrStockHistoryData&, int32_t, Lines&)>;
    const std::vector<std::pair<std::string, Fn>> byPeriod = {
        {"MTM", [](auto& h, int p, auto& r) { ComputeMTM(h, p, 2, r); }},
        {"ROC", [](auto& h, int p, auto& r) { ComputeROC(h, p, 2, r); }},
        {"OSC", [](auto& h, int p, auto& r) { ComputeOSC(h, p, 2, r); }},
        {"DMA", [](auto& h, int p, auto& r) { ComputeDMA(h, p, 5, r); }},
        {"BOLL", [](auto& h, int p, auto& r) { ComputeBOLL(h, p, 2, r); }},
        {"TREND", [](auto& h, int p, auto& r) { ComputeTREND(h, p, 5, 3, r); }},
        {"KDJ", [](auto& h, int p, auto& r) { ComputeKDJ(h, p, r); }},
        {"SLOWKD", [](auto& h, int p, auto& r) { ComputeSLOWKD(h, p, 3, 3, 3, r); }},
        {"WR", [](auto& h, int p, auto& r) { ComputeWR(h, p, r); }},
        {"PSY", [](auto& h, int p, auto& r) { ComputePSY(h, p, r); }},
        {"CCI", [](auto& h, int p, auto& r) { ComputeCCI(h, p, r); }},
        {"DMI", [](auto& h, int p, auto& r) { ComputeDMI(h, p, r); }},
        {"BRAR", [](auto& h, int p, auto& r) { ComputeBRAR(h, p, r); }},
        {"CR", [](auto& h, int p, auto& r) { ComputeCR(h, p, 1, 2, 3, 4, r); }},
        {"VR", [](auto& h, int p, auto& r) { ComputeVR(h, p, 3, r); }},
        {"EMV", [](auto& h, int p, auto& r) { ComputeEMV(h, p, 3, r); }},
        {"TAPI", [](auto& h, int p, auto& r) { ComputeTAPI(h, p, r); }},
        {"WVAD", [](auto& h, int p, auto& r) { ComputeWVAD(h, p, r); }},
        {"SAR", [](auto& h, int p, auto& r) { ComputeSAR(h, p, r); }},
        {"TWR", [](auto& h, int p, auto& r) { ComputeTWR(h, p, r); }},
    };
    for (const auto& [name, fn] : byPeriod) {
        for (const int p : {0, -1, -1000000, INT32_MIN}) {
            Lines r{{1.0}};
            fn(his, p, r);
            EXPECT_TRUE(r.empty()) << name << " period " << p;
        }
        Lines r{{1.0}};
        fn(his, 40, r);  // one more than the bars allow
        if (name != "VR" && name != "TREND" && name != "BOLL") {
            EXPECT_TRUE(r.empty()) << name << " period 40";
        }
        fn(his, 41, r);
        if (name != "VR" && name != "TREND") {
            EXPECT_TRUE(r.empty()) << name << " period 41";
        }
    }
    for (const int p : {1}) {
        Lines r{{1.0}};
        ComputeKDJ(his, p, r);
        EXPECT_TRUE(r.empty());
        ComputeCCI(his, p, r);
        EXPECT_TRUE(r.empty());
        ComputeSAR(his, p, r);
        EXPECT_TRUE(r.empty());
    }
    // RSI and BIAS give an empty line for a bad period beside the good one.
    Lines r;
    ComputeRSI(his, 0, 6, r);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].empty());
    EXPECT_EQ(r[1].size(), 40u);
    ComputeBIAS(his, -3, 6, 0, r);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(r[0].empty());
    EXPECT_EQ(r[1].size(), 40u);
    EXPECT_TRUE(r[2].empty());

    // Average periods below 1 leave the average line at zeros.
    ComputeCR(his, 5, 0, -2, 3, 4, r);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[1], std::vector<double>(40, 0.0));
    EXPECT_EQ(r[2], std::vector<double>(40, 0.0));

    // Single-bar and empty histories.
    for (const auto& bars : {walk(1), TZrStockHistoryData{}}) {
        Lines out;
        ComputeMACD(bars, 12, 26, 9, out);
        EXPECT_TRUE(out.empty());
        ComputeTRIX(bars, 1, 1, out);
        EXPECT_TRUE(out.empty());
        ComputeCHAIKIN(bars, 1, 1, out);
        EXPECT_TRUE(out.empty());
        ComputeMASS(bars, 1, 1, out);
        EXPECT_TRUE(out.empty());
        ComputeB3612(bars, out);
        EXPECT_TRUE(out.empty());
    }
}

TEST(Guards, ZeroDivisorsRepeatOrKeepZero) {
    Lines r;
    // TRIX over zero closes: the triple average is 0 throughout, TRIX stays 0.
    ComputeTRIX(closesOnly(std::vector<double>(12, 0.0)), 3, 3, r);
    ASSERT_EQ(r.size(), 2u);
    for (double v : r[0])
        EXPECT_EQ(v, 0);
    // TRIX whose triple average passes through 0 repeats instead of dividing.
    ComputeTRIX(closesOnly({0, 0, 0, 0, 8, 8, 8, 8}), 3, 3, r);
    for (double v : r[0])
        EXPECT_TRUE(std::isfinite(v));
    // BIAS with a window mean of 0 and a non-zero close repeats.
    ComputeBIAS(closesOnly({1, -1, 1, -1}), 2, 2, 2, r);
    ASSERT_EQ(r.size(), 3u);
    for (double v : r[0])
        EXPECT_EQ(v, 0);
    // VR whose unchanged and falling volumes cancel (negative volume data).
    const auto odd = barsFrom({1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 0}, {1, 1, 1, 1}, {0, 2e7, -1e7, 0});
    ComputeVR(odd, 2, 1, r);
    ASSERT_EQ(r.size(), 2u);
    for (double v : r[0])
        EXPECT_TRUE(std::isfinite(v));
}

TEST(Guards, ArraysShorterThanTheBarsAreNotComputed) {
    auto his = walk(50);
    his.Volume.resize(49);
    Lines r{{1.0}};
    ComputeMACD(his, 12, 26, 9, r);
    EXPECT_TRUE(r.empty());
    ComputeOBV(his, r);
    EXPECT_TRUE(r.empty());
    ComputeRSI(his, 6, 12, r);
    EXPECT_TRUE(r.empty());
    ComputeBIAS(his, 6, 12, 24, r);
    EXPECT_TRUE(r.empty());
}

TEST(RangeValues, ScanClipsAndStartsInSinglePrecision) {
    const std::vector<double> v{3, 9, 1, 7};
    EXPECT_EQ(RangeMaxValue(v, 0, 3, 0), 9);
    EXPECT_EQ(RangeMinValue(v, -5, 1, 100), 3);
    EXPECT_EQ(RangeMaxValue(v, 2, 100, 0), 7);
    EXPECT_EQ(RangeMaxValue(v, 4, 9, -1), -1);  // start beyond the last index
    EXPECT_EQ(RangeMinValue(v, 3, 2, 5), 5);    // end before start
    EXPECT_EQ(RangeMaxValue({}, 0, 0, 2), 2);
    // 10.01 in single precision is above 10.01, so it stays the maximum.
    const std::vector<double> w{10.01, 10.0};
    EXPECT_EQ(RangeMaxValue(w, 0, 1, static_cast<float>(w[0])), static_cast<double>(10.01f));
}

}  // namespace
}  // namespace hqcalc
