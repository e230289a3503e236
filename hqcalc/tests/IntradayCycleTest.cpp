/*
 * Checks the intraday minute cycle object through its public calls: load or refresh minute bars,
 * prepare a numbered row, then compare that row with values worked out by hand. Time reaches the
 * object as a fraction of a day and a callback turns it into a bar index, so the tests place data
 * by bar number. Latest prices and user rights also come through callbacks, backed by maps or
 * lambdas. Level-2 deals, orders, capital flow, open interest and bid/ask totals arrive as small
 * history packages that are decoded into lists or rows.
 */
#include "hqcalc/SessionMinutes.h"
#include "hqcalc/uZrHQCycleDataForMinuteImpl.h"

#include <gtest/gtest.h>

#include <map>

namespace hqcalc {
namespace {

// One minute as a fraction of a day, so 570 * kMin is 09:30 and 900 * kMin is 15:00.
constexpr double kMin = 1.0 / 1440;
// Tests that want the store's latest price pair this day with the trade date 20251209, so changing
// one means changing the other.
constexpr double kIntradayCycleDay = 46000;  // any date
// The deal records are packed (66 bytes), so a field of the second one lies
// at an odd address: a check copies the field out, where EXPECT_EQ would
// bind a reference to it in place.
template <class T>
T val(T field) {
    return field;
}

// Time of the bar on the 09:30-11:30, 13:00-15:00 day.
double BarTime(int bar) { return kIntradayCycleDay + (bar <= 120 ? 570 + bar : 780 + bar - 121) * kMin + 1e-7; }

// Gives each test a new object whose quote stands at bar 5 with previous close 10, high 11, low 9
// and price 10.5. Many expected values below are derived from these numbers.
struct CycleFixture : ::testing::Test {
    TZrHQCycleDataToMinuteImpl c;
    std::map<std::string, double> store;
    std::map<std::string, bool> rights;

    void SetUp() override {
        // Opening and closing minutes of the two sessions. The array is static so the lambda can
        // use it without a capture and it outlives SetUp.
        static const double s[4] = {570 * kMin, 690 * kMin, 780 * kMin, 900 * kMin};
        c.SetMinuteMomentProc([](double t) { return SessionMinuteIndex(s, 4, false, t); });
        // A name missing from the map reads 0. Both this callback and the next capture the
        // fixture, so they see whatever a test puts into the maps later.
        c.SetGlobalValueProc([this](const std::string& n) { return store.count(n) ? store[n] : 0.0; });
        c.SetFunctionRightProc([this](const std::string& r) { return rights[r]; });
        c.SetSecurityID("600000.SH");
        TZrRealTimeQuote q{};
        q.TradeDateTime = BarTime(5);
        q.PrevClose = 10;
        q.TodayOpen = 10;
        q.TodayHigh = 11;
        q.TodayLow = 9;
        q.NowPrice = 10.5;
        c.SetRealTimeQuote(q);
    }
    // The third member is price times volume, so a bar given price 0 also carries amount 0 while
    // keeping its volume. The default average of 10.2 does not follow the price.
    static TStockDayMinuteQuoteItem Bar(int bar, double price, double volume = 100, double av = 10.2) {
        return {BarTime(bar), price, price * volume, volume, av};
    }
    // Returns a copy, so a row taken before a later Prepare keeps its old values.
    std::vector<double> Row(int id) { return c.GetCyclearrayPtr(id); }
};

TEST_F(CycleFixture, AllRowsExistFromCreationSoListOperationsNeedNoPrepare) {
    // No callback, security code or quote is set here, so these calls must cope with a bare
    // object.
    TZrHQCycleDataToMinuteImpl fresh;
    EXPECT_TRUE(fresh.ClearNonSeriesData(true));
    fresh.FixFuPositionList();
    EXPECT_EQ(fresh.GetCycleLength(273), 0);
    // Starts at 1 so that the check proves the call wrote 0 and did not merely leave the variable
    // alone.
    double v = 1;
    fresh.GetCycleData(273, 0, v);
    EXPECT_EQ(v, 0);
    fresh.GetCycleData(9999, 0, v);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(fresh.Prepare(5000, 0, 0));  // an unknown row changes nothing
    EXPECT_FALSE(fresh.Prepare(201, 0, 0));  // no bars
}

TEST_F(CycleFixture, LoadFillsLeadingAndGapBarsFromThePreviousClose) {
    // First priced bar is bar 2: bar 0 takes the previous close, bar 1 repeats bar 0 with no volume.
    c.SetOldDateMinuteData({Bar(2, 10.4), Bar(3, 0), Bar(5, 10.6)});
    // The last loaded bar is number 5, so there are 6 bars although only three items were passed
    // in.
    EXPECT_EQ(c.GetCycleLength(200), 6);
    const auto& bars = c.GetOldDateMinuteData();
    ASSERT_EQ(bars.size(), 6u);
    EXPECT_EQ(bars[0].Price, 10);
    EXPECT_EQ(bars[1].Price, 10);
    EXPECT_EQ(bars[1].Volume, 0);
    // Bar 3 came with price 0 and bar 4 did not come at all; both carry 10.4 forward from bar 2.
    EXPECT_EQ(bars[3].Price, 10.4);
    EXPECT_EQ(bars[4].Price, 10.4);
    ASSERT_TRUE(c.Prepare(201, 0, 0));
    // The store's trade date is not the quote's day: the last entry is the quote's price.
    EXPECT_EQ(Row(201), (std::vector<double>{10, 10, 10.4, 10.4, 10.4, 10.5}));
    store["TradeDate"] = 20251209;  // the quote's day (46000): the store's latest price
    store["NewPrice"] = 10.7;
    ASSERT_TRUE(c.Prepare(201, 0, 0));
    EXPECT_EQ(Row(201).back(), 10.7);
    ASSERT_TRUE(c.Prepare(203, 0, 0));
    EXPECT_EQ(Row(203)[2], 100);
    ASSERT_TRUE(c.Prepare(205, 0, 0));
    ASSERT_TRUE(c.Prepare(206, 0, 0));
    // Bar 2 at 10.4 against the previous close 10: change 0.4, ratio 0.4 / 10 = 0.04.
    EXPECT_NEAR(Row(205)[2], 0.4, 1e-9);
    EXPECT_NEAR(Row(206)[2], 0.04, 1e-9);
}

TEST_F(CycleFixture, SuspendedMinutesRepeatTheFirstAverage) {
    TStockDayMinuteQuote items;
    for (int b = 0; b < 200; ++b)
        items.push_back(Bar(b, 10 + b * 0.001, 100, 10 + b * 0.001));
    // Set before the bars are loaded, so the load and the row built from it both see the
    // suspension.
    c.SetSuspensionTime(120);
    c.SetOldDateMinuteData(items);
    ASSERT_TRUE(c.Prepare(204, 0, 0));
    const auto avg = Row(204);
    ASSERT_EQ(avg.size(), 200u);
    for (int i = 1; i <= 120; ++i)
        ASSERT_EQ(avg[i], avg[0]) << i;
    EXPECT_EQ(avg[0], 10);  // the previous close while suspended
    // Bar 121 is the first after the 120 suspended minutes and shows its own average again: 10 +
    // 121 * 0.001.
    EXPECT_NEAR(avg[121], 10.121, 1e-9);
}

TEST_F(CycleFixture, IncrementalRowsMatchAFullRecomputation) {
    TStockDayMinuteQuote items;
    for (int b = 0; b < 30; ++b)
        items.push_back(Bar(b, 10 + (b % 7) * 0.01, 10 + b, 10 + (b % 5) * 0.01));
    // Split 1 starts from bar 0 alone and adds 29 bars one at a time; split 29 starts almost
    // complete and adds a single bar.
    for (int split : {1, 5, 17, 29}) {
        TZrHQCycleDataToMinuteImpl step;
        step.SetMinuteMomentProc([](double t) {
            static const double s[4] = {570 * kMin, 690 * kMin, 780 * kMin, 900 * kMin};
            return SessionMinuteIndex(s, 4, false, t);
        });
        step.SetSecurityID("600000.SH");
        step.SetRealTimeQuote(c.GetRealTimeQuote());
        step.SetOldDateMinuteData(TStockDayMinuteQuote(items.begin(), items.begin() + split));
        // Building the rows before the refreshes matters: the later Prepare then starts from rows
        // that already hold the first bars, which is the case under test.
        for (int id = 201; id <= 206; ++id)
            step.Prepare(id, 0, 0);
        for (int b = split; b < 30; ++b)
            step.RefreshMinuteData({items[static_cast<std::size_t>(b)]});
        for (int id = 201; id <= 206; ++id)
            step.Prepare(id, 0, 0);
        TZrHQCycleDataToMinuteImpl full;
        full.SetMinuteMomentProc([](double t) {
            static const double s[4] = {570 * kMin, 690 * kMin, 780 * kMin, 900 * kMin};
            return SessionMinuteIndex(s, 4, false, t);
        });
        full.SetSecurityID("600000.SH");
        full.SetRealTimeQuote(c.GetRealTimeQuote());
        full.SetOldDateMinuteData(items);
        for (int id = 201; id <= 206; ++id) {
            full.Prepare(id, 0, 0);
            // Compares with exact equality and no tolerance, so the step-by-step path has to end
            // in the same doubles as the full one, not merely close ones.
            EXPECT_EQ(step.GetCyclearrayPtr(id), full.GetCyclearrayPtr(id)) << "row " << id << " split " << split;
        }
    }
}

// The chart's title strip shows the price row's entry beside the change and
// ratio rows' at the same minute: each must be that price less the previous
// close the quote holds now, whatever the price is and whenever the close came.
TEST_F(CycleFixture, ChangeRowsAreThePriceLessThePreviousCloseAtEveryMinute) {
    struct Case {
        const char* name;
        std::vector<double> bars;  // prices of bars 0, 1, ...
        double livePrice;          // the store's latest price
        double firstPrevClose;     // as the rows are first built
        double laterPrevClose;     // the quote's afterwards (equal to the first: unchanged)
        bool loadAgain;            // the minutes come again after the rows were built
    };
    const Case cases[] = {
        {"a live price back at the previous close", {10.2, 10.3, 10.25}, 10, 10, 10, false},
        {"a bar at the previous close between others", {10.2, 10, 10.1, 10.15}, 10.15, 10, 10, false},
        {"a previous close that changes after the rows were built", {10.2, 10.3, 10.4, 10.5}, 10.5, 10, 10.1, false},
        {"a previous close that arrives after the rows were built", {10.2, 10.3, 10.4, 10.5}, 10.5, 0, 10, false},
        {"minutes loaded again under a live price of their own", {10.2, 10.3, 10.4}, 10.6, 10, 10, true},
        {"minutes loaded again back at the previous close", {10.2, 10.3, 10.4}, 10, 10, 10, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TZrHQCycleDataToMinuteImpl day;
        day.SetMinuteMomentProc([](double t) {
            static const double s[4] = {570 * kMin, 690 * kMin, 780 * kMin, 900 * kMin};
            return SessionMinuteIndex(s, 4, false, t);
        });
        day.SetGlobalValueProc([&](const std::string& n) {
            // The trade date matches the quote's day, which makes the store's latest price the
            // last entry of the price row.
            return n == "NewPrice" ? k.livePrice : n == "TradeDate" ? 20251209.0 : 0.0;  // the quote's day
        });
        day.SetSecurityID("600000.SH");
        TStockDayMinuteQuote items;
        for (std::size_t b = 0; b < k.bars.size(); ++b)
            items.push_back(Bar(static_cast<int>(b), k.bars[b]));
        TZrRealTimeQuote q = c.GetRealTimeQuote();
        q.TradeDateTime = BarTime(static_cast<int>(k.bars.size()) - 1);
        q.NowPrice = k.livePrice;
        q.PrevClose = k.firstPrevClose;
        day.SetRealTimeQuote(q);
        day.SetOldDateMinuteData(items);
        // A failed ASSERT inside this lambda leaves only the lambda; the test goes on to its next
        // step.
        const auto check = [&](const char* AWhen) {
            const std::vector<double> price = day.GetCyclearrayPtr(201), change = day.GetCyclearrayPtr(205),
                                      ratio = day.GetCyclearrayPtr(206);
            const double pc = day.GetRealTimeQuote().PrevClose;
            ASSERT_EQ(price.size(), k.bars.size()) << AWhen;
            ASSERT_EQ(change.size(), price.size()) << AWhen;
            ASSERT_EQ(ratio.size(), price.size()) << AWhen;
            EXPECT_EQ(price.back(), k.livePrice) << AWhen;
            for (std::size_t i = 0; i < price.size(); ++i) {
                EXPECT_NEAR(change[i], price[i] - pc, 1e-9) << AWhen << ", minute " << i;
                // Without a previous close the ratio is 0 but the change is the whole price. In
                // the case where the close arrives late, bar 0 at 10.2 first shows 10.2 and 0,
                // then 0.2 and 0.02 once the close is 10.
                EXPECT_NEAR(ratio[i], pc != 0 ? (price[i] - pc) / pc : 0, 1e-9) << AWhen << ", minute " << i;
            }
        };
        for (int id = 201; id <= 206; ++id)
            day.Prepare(id, 0, 0);
        check("first built");
        // From here the rows already exist. With the close moving from 10 to 10.1, bar 0 at 10.2
        // must go from a change of 0.2 to 0.1, so earlier entries need recomputing, not just the
        // last.
        q.PrevClose = k.laterPrevClose;
        day.SetRealTimeQuote(q);
        if (k.loadAgain) {
            day.SetOldDateMinuteData(items);
            // Checked before any Prepare: loading the minutes must by itself leave the three rows
            // agreeing, with the live price still at the end.
            check("loaded again");
        }
        for (int id = 201; id <= 206; ++id)
            day.Prepare(id, 0, 0);
        check("prepared again");
    }
}

TEST_F(CycleFixture, RealTimeMinuteUpdates) {
    c.RefreshMinuteData({Bar(0, 10.1)});
    EXPECT_TRUE(c.GetOldDateMinuteData().empty());  // bar 0 without bars is ignored
    c.RefreshMinuteData({Bar(5, 10.1, 50)});
    ASSERT_EQ(c.GetOldDateMinuteData().size(), 6u);
    EXPECT_EQ(c.GetOldDateMinuteData()[5].Volume, 50);
    EXPECT_EQ(c.GetOldDateMinuteData()[4].Price, 0);
    // The list holds 6 bars but Length still reads 0. That is why bar 8 below fills from bar 0 on,
    // writing 10.3 over the empty prices.
    EXPECT_EQ(c.Length(), 0);
    c.RefreshMinuteData({Bar(5, 10.2, 30)});  // accumulates into the last bar
    // Volumes of the same bar add up: 50 + 30.
    EXPECT_EQ(c.GetOldDateMinuteData()[5].Volume, 80);
    c.RefreshMinuteData({Bar(3, 9, 1)});  // an earlier bar is ignored
    EXPECT_EQ(c.GetOldDateMinuteData()[3].Price, 0);
    c.RefreshMinuteData({Bar(8, 10.3, 5)});
    EXPECT_EQ(c.Length(), 9);
    EXPECT_EQ(c.GetOldDateMinuteData()[0].Price, 10.3);  // from FLength 0 to the new bar
    c.RefreshMinuteData({{-1, 1, 1, 1, 1}});             // a time no session holds
    EXPECT_EQ(c.Length(), 9);
}

TEST_F(CycleFixture, DealListsAndTheirRows) {
    TDealData d24(24), d23(23);
    for (auto& d : d24)
        d.Price = 1;
    c.SetTFDealData(d23);
    c.SetTFDealData(d24);
    // Appending would have given 23 + 24 = 47, the figure expected below once another 23 are
    // added.
    EXPECT_EQ(c.GetCycleLength(219), 24);  // exactly 24 replace
    c.SetTFDealData(d23);
    EXPECT_EQ(c.GetCycleLength(219), 47);
    TDealData day = {{93000, 0, 1, 10.0, 5.0, 1, 0, 0, 0, 50, 1, 0}, {93001, 0, 2, 0.0, 5.0, 1, 0, 0, 0, 0, 1, 0}};
    c.SetDealData(day);
    EXPECT_EQ(c.GetCycleLength(227), 1);  // a deal without price is dropped
    EXPECT_TRUE(c.Prepare(214, 0, 0));
    // Preparing row 214 also filled row 215; rows 222 and 225 below are likewise filled by one
    // call. The 47 entries are the 24 and 23 deals together.
    EXPECT_EQ(Row(215).size(), 47u);
    EXPECT_TRUE(c.Prepare(222, 0, 0));
    EXPECT_EQ(Row(222), std::vector<double>{93000});
    EXPECT_EQ(Row(225), std::vector<double>{50});
    c.InitDeal();
    // InitDeal emptied the day's deals, so the row that could be prepared a moment ago now answers
    // false.
    EXPECT_FALSE(c.Prepare(222, 0, 0));
    EXPECT_TRUE(c.ClearNonSeriesData(true));
    EXPECT_EQ(c.GetCycleLength(219), 0);
    EXPECT_TRUE(Row(215).empty());
}

TEST_F(CycleFixture, RightsAndFixedDayClock) {
    EXPECT_FALSE(c.IsAuthorize(250));
    rights["F_CAPITALFLOW"] = true;
    EXPECT_TRUE(c.IsAuthorize(250));
    EXPECT_FALSE(c.IsAuthorize(241));
    EXPECT_TRUE(c.IsAuthorize(258));
    // Bar 121 is 13:00, since bar 120 takes 11:30; bar 240 is therefore 780 + 119 = 899 minutes,
    // 14:59.
    EXPECT_NEAR(TZrHQCycleDataToMinuteImpl::GetCycleDateTime(121), 780 * kMin, 1e-9);
    EXPECT_NEAR(TZrHQCycleDataToMinuteImpl::GetCycleDateTime(240), 899 * kMin, 1e-9);
    EXPECT_NEAR(TZrHQCycleDataToMinuteImpl::GetCycleDateTime(0), 570 * kMin, 1e-9);
}

TEST_F(CycleFixture, LeadBarsNeedARangeAndNeverDivideByZero) {
    TStockDayMinuteQuote items;
    for (int b = 0; b < 10; ++b)
        items.push_back(Bar(b, 10 + (b % 3) * 0.1));
    c.SetOldDateMinuteData(items);
    EXPECT_TRUE(c.Prepare(221, 0, 0));
    EXPECT_EQ(Row(221).size(), 10u);
    // A flat day (high = low = previous close) has no range.
    TZrRealTimeQuote flat = c.GetRealTimeQuote();
    flat.TodayHigh = flat.TodayLow = flat.PrevClose;
    c.SetRealTimeQuote(flat);
    // The same row succeeded just above, so the false answer comes from the new quote alone and
    // not from missing bars.
    EXPECT_FALSE(c.Prepare(221, 0, 0));
}

// A package of one history answer.
TZrTavroData Package(const std::string& code, std::uint8_t hisType, std::vector<TTavroLine> lines) {
    TZrTavroData d;
    TTavroHisData h;
    h.FZelmCode = code;
    h.FHisType = hisType;
    h.FLineSet = std::move(lines);
    d.FHisData.push_back(std::move(h));
    return d;
}
TTavroLine Line(std::int32_t id, std::vector<double> v) {
    TTavroLine l;
    l.FItemID = id;
    for (double x : v)
        l.FValueArray.emplace_back(x);
    return l;
}

TEST_F(CycleFixture, Level2DealsMergeBySequenceNumber) {
    // The code differs in letter case from the one set in the fixture and must still match.
    c.DecodeL2Deal(Package(
        "600000.sh", 10,
        {Line(102, {93000, 93010, 93100}), Line(331, {1, 2, 3}), Line(332, {10, 10.1, 10}), Line(333, {1, 2, 3})}));
    ASSERT_EQ(c.EveryBillDeal().size(), 3u);
    EXPECT_EQ(c.GetCycleLength(240), 4);
    // The sign runs opposite to the price: 10 to 10.1 gives -1, and 10.1 back to 10 gives 1.
    EXPECT_EQ(val(c.EveryBillDeal()[1].ChangePriceFlag), -1);  // above the previous price
    EXPECT_EQ(val(c.EveryBillDeal()[2].ChangePriceFlag), 1);
    // RowID counts deals within a minute: 93000 and 93010 are 1 and 2, and 93100 starts again at
    // 1.
    EXPECT_EQ(val(c.EveryBillDeal()[1].RowID), 2);
    EXPECT_EQ(val(c.EveryBillDeal()[2].RowID), 1);  // a new minute
    // Overlapping batch 3..5: the stored 3 is kept (equal first number), 4 and 5 added.
    c.DecodeL2Deal(Package(
        "600000.SH", 10,
        {Line(102, {93100, 93101, 93102}), Line(331, {3, 4, 5}), Line(332, {9, 10, 10}), Line(333, {7, 8, 9})}));
    ASSERT_EQ(c.EveryBillDeal().size(), 5u);
    EXPECT_EQ(val(c.EveryBillDeal()[2].Volume), 3);
    // The count continues across batches: 93100 was 1 in the first batch, so 93101 and 93102
    // become 2 and 3.
    EXPECT_EQ(val(c.EveryBillDeal()[4].RowID), 3);
    EXPECT_EQ(c.GetCycleLength(234), 5);
    // Both ends count, so 2 to 4 is three entries.
    EXPECT_EQ(c.GetTransactionLength(240, 2, 4), 3);
    EXPECT_TRUE(c.Prepare(229, 0, 0));
    EXPECT_EQ(Row(233), (std::vector<double>{1, 2, 3, 8, 9}));
    EXPECT_FALSE(c.Prepare(235, 3, 3));  // start equal to end
    EXPECT_TRUE(Row(235).empty());
    EXPECT_TRUE(c.Prepare(235, 4, 7));
    // Positions start at 1 and include both ends. Of 4 to 7, positions 4 and 5 hold volumes 8 and
    // 9, while 6 and 7 lie past the five deals and read 0.
    EXPECT_EQ(Row(239), (std::vector<double>{8, 9, 0, 0}));
    // A foreign code ends the decoding; an empty series ends it too.
    c.DecodeL2Deal(Package("600001.SH", 10, {Line(331, {9}), Line(332, {1})}));
    c.DecodeL2Deal(Package("600000.SH", 10, {Line(331, {}), Line(332, {1})}));
    EXPECT_EQ(c.EveryBillDeal().size(), 5u);
    // A string where a number belongs reads 0; series of other lengths are never read past.
    auto odd = Package("600000.SH", 13, {Line(331, {7, 8}), Line(332, {1})});
    // Appended to the price series, the string becomes the second order's price and makes that
    // series as long as the sequence numbers.
    odd.FHisData[0].FLineSet[1].FValueArray.emplace_back(std::string("x"));
    c.DecodeL2Orders(odd);
    ASSERT_EQ(c.Orders().size(), 2u);
    EXPECT_EQ(val(c.Orders()[1].Price), 0);
    EXPECT_EQ(c.GetCycleLength(259), 9);
}

TEST_F(CycleFixture, CapitalFlowOnTheLastBarAnswersFalse) {
    TStockDayMinuteQuote items;
    for (int b = 0; b < 10; ++b)
        items.push_back(Bar(b, 10));
    c.SetOldDateMinuteData(items);
    // Minutes since midnight 579 = 09:39 = bar 9, the last bar.
    c.DecodeL2MFNData(Package("X", 15, {Line(99, {579}), Line(349, {5})}));
    EXPECT_FALSE(c.Prepare(250, 0, 0));
    TZrHQCycleDataToMinuteImpl other;
    other.SetMinuteMomentProc([](double t) {
        static const double s[4] = {570 * kMin, 690 * kMin, 780 * kMin, 900 * kMin};
        return SessionMinuteIndex(s, 4, false, t);
    });
    other.SetSecurityID("A");
    other.SetOldDateMinuteData(items);
    // Minutes 571 and 574 are bars 1 and 4. The package code X differs from the security code A,
    // yet the data is expected to be taken.
    other.DecodeL2MFNData(Package("X", 15, {Line(99, {571, 574}), Line(349, {5, 8})}));
    ASSERT_TRUE(other.Prepare(250, 0, 0));
    // Row 251 carries the last total forward, and row 250 is its step from bar to bar: 5 at bar 1,
    // then 8 - 5 = 3 at bar 4.
    EXPECT_EQ(other.GetCyclearrayPtr(251), (std::vector<double>{0, 5, 5, 5, 8, 8, 8, 8, 8, 8}));
    EXPECT_EQ(other.GetCyclearrayPtr(250), (std::vector<double>{0, 5, 0, 0, 3, 0, 0, 0, 0, 0}));
}

TEST_F(CycleFixture, OpenInterestBeforeTheFirstEntryShowsThePreviousDay) {
    TStockDayMinuteQuote items;
    for (int b = 0; b < 40; ++b)
        items.push_back(Bar(b, 10));
    c.SetOldDateMinuteData(items);
    c.SetFuPrevPosition(500);
    c.DecodeFuPositionData(Package("X", 22, {Line(99, {600, 602}), Line(76, {520, 530})}));  // bars 30, 32
    // Read without a Prepare, so decoding the package must already have filled the row.
    const auto pos = Row(267);
    ASSERT_EQ(pos.size(), 40u);
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(pos[i], 500) << i;
    EXPECT_EQ(pos[31], 520);
    EXPECT_EQ(pos[39], 530);
    EXPECT_EQ(Row(268)[0], 0);
    // Bar 30 is the first with an entry, and its change is taken against the previous day: 520 -
    // 500.
    EXPECT_EQ(Row(268)[30], 20);
    // Real-time updates are taken once the list is fixed.
    c.RefreshFuPositionData(39, 540);
    c.SetFuPosition(540);
    EXPECT_TRUE(c.Prepare(267, 0, 0));
    EXPECT_EQ(Row(267)[39], 540);
}

TEST_F(CycleFixture, BidAskTotalsLeaveGapsButShowTheLatestTotals) {
    TStockDayMinuteQuote items;
    for (int b = 0; b < 10; ++b)
        items.push_back(Bar(b, 10));
    c.SetOldDateMinuteData(items);
    c.DecodeBidAskTotalData(Package("X", 27, {Line(99, {571, 575}), Line(214, {100, 200}), Line(215, {50, 60})}));
    c.SetBidVol(300);
    c.SetAskVol(70);
    EXPECT_TRUE(c.Prepare(269, 0, 0));
    // Unlike open interest, bars without an entry stay 0 here. Only the last bar takes the current
    // total, 300, though no entry came for it.
    EXPECT_EQ(Row(269), (std::vector<double>{0, 100, 0, 0, 0, 200, 0, 0, 0, 300}));
    // The difference of the two current totals, 300 - 70.
    EXPECT_EQ(Row(271)[9], 230);
}

TEST_F(CycleFixture, CloneCopiesTheDay) {
    c.SetOldDateMinuteData({Bar(0, 10.1), Bar(1, 10.2)});
    c.Prepare(201, 0, 0);
    TZrHQCycleDataToMinuteImpl copy;
    // The argument is the target: the data goes from the fixture's object into the copy, whose
    // price row must be there without its own Prepare.
    c.Clone(copy);
    EXPECT_EQ(copy.GetCyclearrayPtr(201), Row(201));
    EXPECT_EQ(copy.GetCycleLength(200), 2);
}

}  // namespace
}  // namespace hqcalc
