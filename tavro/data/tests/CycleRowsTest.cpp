#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PacketFixtures.h"
#include "hqcalc/CycleDataCalc.h"
#include "hqcalc/QuoteValues.h"
#include "platform/paths/Paths.h"
#include "platform/time/Clock.h"
#include "tavro/data/DataGlobals.h"
#include "tavro/data/DataItemApi.h"
#include "tavro/data/LocalStore.h"
#include "testkit/TempDir.h"

using namespace tavro;
using namespace tavro::testing;

namespace {

constexpr const char* kCycleRowsCode = "600000.SH";

// Sixty (or n) weekdays of bars from 2026-09-01 with a wave in the closes.
struct Bars {
    std::vector<std::vector<double>> rows;  // date, low, high, close, open, volume, amount
    explicit Bars(std::size_t n = 60) {
        double day = hqcalc::DateIntToDateTime(20260901);
        while (rows.size() < n) {
            const auto dow = (static_cast<long>(day) - 1) % 7 + 1;
            if (dow != 1 && dow != 7) {
                const double k = static_cast<double>(rows.size());
                const double c = 10 + std::sin(k / 4) * 2;
                rows.push_back({static_cast<double>(hqcalc::DateTimeToDateInt(day)), c - 0.3, c + 0.4, c, c - 0.1,
                                100 + k, 1000 * c});
            }
            day += 1;
        }
    }
};

const std::vector<int32_t> kIds = {1, 7, 6, 3, 5, 8, 59};

hqcalc::TZrTavroData AsPackage(const Bars& b) {
    hqcalc::TTavroHisData e;
    e.FZelmCode = kCycleRowsCode;
    e.FHisType = 2;
    e.FPeriod = hqcalc::ptDay;
    for (std::size_t f = 0; f < kIds.size(); ++f) {
        hqcalc::TTavroLine l;
        l.FItemID = kIds[f];
        for (const auto& r : b.rows)
            l.FValueArray.emplace_back(r[f]);
        e.FLineSet.push_back(l);
    }
    hqcalc::TZrTavroData d;
    d.FHisData.push_back(e);
    return d;
}

class CycleRowsTest : public ::testing::Test {
protected:
    testkit::TempDir user;
    void SetUp() override { platform::paths::setUserDir(user.path()); }
    void TearDown() override { platform::paths::setUserDir({}); }

    platform::ManualClock clock{0};
    CLocalStoreManager store{clock};
    CHQIndicaParam param;
    CHQIndicaCalc calc{param};
    DataItemApi api{&param, &calc, &store};
};

TEST_F(CycleRowsTest, DataItemRowsEqualTheSharedComputationOnTheSamePackages) {
    const Bars bars;
    const int32_t h = api.CreateTavroDataItem();
    ASSERT_EQ(api.SetZelmCode(h, kCycleRowsCode), 0);
    CDecodedPacket p;
    AddTable(p, kCycleRowsCode, 2, 10, kIds, bars.rows);
    store.StoreMessage(&p, 21);

    hqcalc::TZrIndicaParams params;
    hqcalc::TZrStaticIndicaCalcEngine engine;
    engine.SetIndicaParam(&params);
    hqcalc::TCycleDataCalc reference(&engine, &params);
    reference.SetQuoteItemCount(1024);
    reference.SetSecurityID(kCycleRowsCode, "", "", 0, 0);
    ASSERT_TRUE(reference.SetData(AsPackage(bars), 0));

    struct Case {
        uint32_t cycle;
        int32_t row;
        std::vector<int32_t> params;
    } cases[] = {
        {hqcalc::ctDay, 3, {}},           {hqcalc::ctDay, 10, {1130, 5}}, {hqcalc::ctDay, 23, {12, 26, 9}},
        {hqcalc::ctDay, 24, {}},          {hqcalc::ctDay, 102, {}},       {hqcalc::ctDay, 132, {}},
        {hqcalc::ctWeek, 2, {}},          {hqcalc::ctWeek, 0, {}},        {hqcalc::ctMonth, 5, {}},
        {hqcalc::ctMonth, 11, {1130, 2}},
    };
    for (const auto& c : cases) {
        api.SetCycleType(h, static_cast<int32_t>(c.cycle));
        reference.SetCycleTypeRaw(c.cycle);
        reference.SetData(AsPackage(bars), 0);
        hqcalc::TCycleParams ps(c.params.begin(), c.params.end());
        reference.Prepare(c.row, 0, reference.Length() - 1, ps);
        // The host hands parameters over in hundredths.
        std::vector<int32_t> hundredths;
        for (const int32_t p : c.params)
            hundredths.push_back(p * 100);
        const int32_t n = api.Prepare(h, c.row, 0, 0, hundredths.data(), static_cast<int32_t>(hundredths.size()), 0);
        const auto& want = reference.GetCyclearrayPtr(c.row);
        ASSERT_EQ(n, static_cast<int32_t>(want.size())) << c.cycle << "/" << c.row;
        ASSERT_GT(n, 0);
        EXPECT_EQ(api.GetCycleLength(h, c.row, 0), n);
        const double* got = api.GetCycleArrayPtr(h, c.row, 0);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(std::vector<double>(got, got + n), want) << c.cycle << "/" << c.row;
        double v = 0;
        api.GetCycleData(h, c.row, n - 1, &v, 0);
        EXPECT_EQ(v, want.back());
    }
    EXPECT_EQ(api.GetDataStartCycle(h, 11), 2);

    api.SetCycleType(h, hqcalc::ctDay);
    reference.SetCycleTypeRaw(hqcalc::ctDay);
    reference.SetData(AsPackage(bars), 0);
    const hqcalc::TVolumeChip want = reference.GetChipData(10, 20);
    const TZrChipData* chip = api.GetChipData(h, 10, 20);
    ASSERT_NE(chip, nullptr);
    ASSERT_EQ(chip->count, want.Len);
    EXPECT_EQ(chip->base, want.Base);
    EXPECT_EQ(chip->maxValue, want.MaxValue);
    EXPECT_EQ(std::vector<double>(chip->data, chip->data + chip->count), want.Data);
    EXPECT_EQ(api.GetChipData(h, 5, 5), nullptr);
}

// A new listing's first bar has the issue price as its previous close (the
// open when the price is not known); later bars the close before them. Week
// bars are computed from the day bars and keep the first one's.
TEST_F(CycleRowsTest, ANewListingsFirstBarClosesTheDayBeforeAtItsIssuePrice) {
    const Bars bars;
    CDecodedPacket p;
    AddTable(p, kCycleRowsCode, 2, 10, kIds, bars.rows);
    store.StoreMessage(&p, 21);
    struct Case {
        int32_t listing;
        double issue, firstPrevClose;
    } cases[] = {
        {20260901, 7.5, 7.5},            // listed on the first bar
        {20260901, 0, bars.rows[0][4]},  // no issue price: the first open
        {20260801, 7.5, 0},              // listed before the bars: nothing known of the day before
    };
    for (const Case& c : cases) {
        const int32_t h = api.CreateTavroDataItem();
        ASSERT_EQ(api.SetZelmCode(h, kCycleRowsCode), 0);
        hqcalc::TStockTypePro pro{};
        pro.stockTypeId = 1;
        pro.listingDate = c.listing;
        pro.issuePrice = c.issue;
        pro.klineVolumeDivisor = pro.realTimeVolumeDivisor = 1;
        api.SetStockTypePro(h, &pro);
        api.SetCycleType(h, static_cast<int32_t>(hqcalc::ctWeek));
        const int32_t n = api.Prepare(h, 4, 0, 0, nullptr, 0, 0);
        ASSERT_GT(n, 1);
        const double* prev = api.GetCycleArrayPtr(h, 4, 0);
        ASSERT_NE(prev, nullptr);
        EXPECT_DOUBLE_EQ(prev[0], c.firstPrevClose) << c.listing << "/" << c.issue;
        api.DestoryTavroDataItem(h);
    }
}

}  // namespace

namespace {

// The market's breadth arrives as a history of its own (kind 32: date, 482
// the ratio of risers, 483 and 484 the limit counts, 485 and 486 the 28th
// rise and fall): the item's rows 146 to 150 read it on its day bars, a day
// the table lacks 0. Before, the rows stayed 0 whatever the store held.
TEST_F(CycleRowsTest, TheBreadthHistoryFillsTheBreadthRowsOnTheDayBars) {
    const Bars bars;
    const int32_t h = api.CreateTavroDataItem();
    ASSERT_EQ(api.SetZelmCode(h, kCycleRowsCode), 0);
    CDecodedPacket p;
    AddTable(p, kCycleRowsCode, 2, 10, kIds, bars.rows);
    // The breadth of the fifth and sixth bars' days.
    const double d5 = bars.rows[5][0], d6 = bars.rows[6][0];
    AddTable(p, kCycleRowsCode, 32, 10, {1, 482, 483, 484, 485, 486},
             {{d5, 0.5734, 12, 3, 0.0521, -0.0433}, {d6, 0.25, 1, 40, 0.02, -0.0911}});
    store.StoreMessage(&p, 21);
    api.SetCycleType(h, static_cast<int32_t>(hqcalc::ctDay));
    const struct {
        int32_t row;
        double fifth, sixth;
    } cases[] = {{146, 12, 1}, {147, 3, 40}, {148, 57.34, 25}, {149, 5.21, 2}, {150, -4.33, -9.11}};
    for (const auto& c : cases) {
        const int32_t n = api.Prepare(h, c.row, 0, 0, nullptr, 0, 0);
        ASSERT_EQ(n, 60) << c.row;
        const double* got = api.GetCycleArrayPtr(h, c.row, 0);
        ASSERT_NE(got, nullptr) << c.row;
        EXPECT_NEAR(got[5], c.fifth, 1e-9) << c.row;
        EXPECT_NEAR(got[6], c.sixth, 1e-9) << c.row;
        EXPECT_EQ(got[4], 0) << c.row;
        EXPECT_EQ(got[7], 0) << c.row;
    }
}

}  // namespace

namespace {

// A futures basis security on one-minute bars: each bar takes the basis of
// its own minute from the basis history (without the rule of which bar a
// moment falls into, no basis found its bar and every bar read 0), and the
// bands are the basis's 240-bar average times the factors 1.4 and 0.4 (the
// factors once reached the rows as whole numbers, 1 and 0, so the lower
// band read 0 on every bar).
TEST_F(CycleRowsTest, EveryOneMinuteBarTakesTheBasisOfItsMinuteAndTheBandsTheirFactors) {
    constexpr const char* kBasis = "IFJC1.ZL";
    constexpr int kBars = 250;
    const int32_t h = api.CreateTavroDataItem();
    ASSERT_EQ(api.SetZelmCode(h, kBasis), 0);
    CDecodedPacket p;
    std::vector<std::vector<double>> bars, basis;
    // A whole trading day of 240 minutes (9:30-11:29, 13:00-14:59), then
    // the next day's first ten; the basis runs 30, 31 ... 39 and over again.
    for (int m = 0; m < kBars; ++m) {
        const int k = m % 240, minute = k < 120 ? 570 + k : 780 + k - 120;
        const double date = m < 240 ? 20261217 : 20261218;
        const double time = minute / 60 * 10000 + minute % 60 * 100, c = 20 + m * 0.01;
        bars.push_back({date, time, c - 0.1, c + 0.1, c, c, 100, 2000});
        basis.push_back({date, time, 30.0 + m % 10});
    }
    AddTable(p, kBasis, 2, 2, {1, 2, 7, 6, 3, 5, 8, 59}, bars);
    AddTable(p, kBasis, 34, 0, {1, 2, 473}, basis);
    store.StoreMessage(&p, 21);
    api.SetCycleType(h, static_cast<int32_t>(hqcalc::ct1Min));
    // The bands' factors and periods, in hundredths as the host hands them over.
    const int32_t params[] = {140, 40, 3000, 3000, 3000, 24000};
    ASSERT_EQ(api.Prepare(h, 144, 0, 0, params, 6, 0), kBars);
    ASSERT_EQ(api.GetCycleLength(h, 142, 0), kBars);
    ASSERT_EQ(api.GetCycleLength(h, 144, 0), kBars);
    const double* got = api.GetCycleArrayPtr(h, 142, 0);
    const double* upper = api.GetCycleArrayPtr(h, 143, 0);
    const double* lower = api.GetCycleArrayPtr(h, 144, 0);
    ASSERT_TRUE(got && upper && lower);
    for (int m = 0; m < kBars; ++m)
        EXPECT_NEAR(got[m], 30 + m % 10, 1e-9) << m;
    // Bars 0-238 have no 240-bar average yet. The window ending at bar 239
    // holds 24 runs of 30..39: average 34.5; at bar 240 it loses a 30 and
    // gains a 30 (bar 240 reads 30 again), so the average stays 34.5; at bar
    // 245 it has lost 30..35 and gained 30..35: 34.5 throughout.
    for (int m = 0; m < 239; ++m) {
        EXPECT_EQ(upper[m], 0) << m;
        EXPECT_EQ(lower[m], 0) << m;
    }
    for (int m = 239; m < kBars; ++m) {
        EXPECT_NEAR(upper[m], 1.4 * 34.5, 1e-9) << m;
        EXPECT_NEAR(lower[m], 0.4 * 34.5, 1e-9) << m;
    }
}

}  // namespace

namespace {

// A reader prepares a row, takes its length and pointer and reads them while
// pushes arrive: more bars than the row had room for, a day's minutes, and
// a preparation of another computed row that rebuilds the computation. Each
// row keeps its length, address and values until its reader prepares it
// again (the bar and minute rows were read again at every length, pointer
// or value call, and the computed rows freed by the rebuild, so the reader
// read freed memory).
TEST_F(CycleRowsTest, RowsHoldStillUntilTheirReaderPreparesThemAgain) {
    const int32_t h = api.CreateTavroDataItem();
    ASSERT_EQ(api.SetZelmCode(h, kCycleRowsCode), 0);
    TMarketTimeSep sessions{4, {930, 1130, 1300, 1500}};
    api.SetMarketTimeSep(h, &sessions);
    // HHMMSS of the m-th minute from 09:31.
    auto hhmmss = [](int m) { return static_cast<double>((571 + m) / 60 * 10000 + (571 + m) % 60 * 100); };
    auto minutes = [&](int n) {
        std::vector<std::vector<double>> rows;
        for (int m = 0; m < n; ++m)
            rows.push_back({20261204, hhmmss(m), 10 + m * 0.01, 10.0 + m, 100.0 + m});
        return rows;
    };
    auto push = [&](std::size_t bars, int mins) {
        CDecodedPacket p;
        AddTable(p, kCycleRowsCode, 2, 10, kIds, Bars(bars).rows);
        AddTable(p, kCycleRowsCode, 1, 0, {1, 2, 3, 8, 59}, minutes(mins));
        store.StoreMessage(&p, 21);
        CDecodedPacket q;
        AddQuote(q, kCycleRowsCode, {{1, 20261204}, {2, hhmmss(mins - 1)}, {3, 10.3}, {4, 10.0}, {8, 900}});
        store.StoreMessage(&q, 64);
    };
    push(5, 3);

    struct Held {
        int32_t row;
        std::vector<int32_t> params;  // hundredths, as the host hands them over
        int32_t n = 0;
        const double* p = nullptr;
        std::vector<double> values;
    } held[] = {{0, {}, 0, nullptr, {}},   {2, {}, 0, nullptr, {}},
                {8, {}, 0, nullptr, {}},   {10, {113000, 300}, 0, nullptr, {}},
                {201, {}, 0, nullptr, {}}, {203, {}, 0, nullptr, {}}};
    for (Held& r : held) {
        api.Prepare(h, r.row, 0, 0, r.params.data(), static_cast<int32_t>(r.params.size()), 0);
        r.n = api.GetCycleLength(h, r.row, 0);
        r.p = api.GetCycleArrayPtr(h, r.row, 0);
        ASSERT_GT(r.n, 0) << r.row;
        ASSERT_NE(r.p, nullptr) << r.row;
        r.values.assign(r.p, r.p + r.n);
    }

    push(300, 120);
    const int32_t other[] = {113000, 2000};
    api.Prepare(h, 11, 0, 0, other, 2, 0);  // rebuilds the computation on the new bars
    for (const Held& r : held) {
        EXPECT_EQ(api.GetCycleLength(h, r.row, 0), r.n) << r.row;
        EXPECT_EQ(api.GetCycleArrayPtr(h, r.row, 0), r.p) << r.row;
        EXPECT_EQ(std::vector<double>(r.p, r.p + r.n), r.values) << r.row;
        double v = -1;
        api.GetCycleData(h, r.row, r.n - 1, &v, 0);
        EXPECT_EQ(v, r.values.back()) << r.row;
        api.GetCycleData(h, r.row, r.n, &v, 0);  // the held row's end, not the store's
        EXPECT_EQ(v, 0) << r.row;
    }
    // The bar a date falls on, and a chip, are those of the bars held.
    EXPECT_EQ(api.GetCycleByDateFast(h, hqcalc::DateIntToDateTime(20261130), 1), 4);

    // Prepared again, each row reads the pushes.
    for (const Held& r : held) {
        const int32_t n = api.Prepare(h, r.row, 0, 0, r.params.data(), static_cast<int32_t>(r.params.size()), 0);
        EXPECT_GT(api.GetCycleLength(h, r.row, 0), r.n) << r.row;
        EXPECT_EQ(api.GetCycleLength(h, r.row, 0), n) << r.row;
    }
}

}  // namespace
