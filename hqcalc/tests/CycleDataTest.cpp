/*
 * Feeds a per-security bar calculator hand-built history and live quote packages, then compares
 * its bars, indicator rows, restore factors and messages with values worked out by hand. Small
 * builders turn lists of day bars into packages that hold one line per field, and the fixture
 * joins a calculator to its own engine, parameter store, calendar answer and message log. A
 * typical case loads history through SetData, may follow it with live packages, calls Prepare for
 * a row id and reads that row or its companions back. Cases that reuse one calculator switch to
 * another security code and back, because a change of code empties the bars.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hqcalc/CycleDataCalc.h"
#include "hqcalc/QuoteValues.h"
#include "hqcalc/uZrIndicaCalcEngine.h"
#include "hqcalc/uZrIndicaParams.h"

namespace hqcalc {
namespace {

// The fixture, the default history entry and the live package share this code, so all three speak
// of the same security.
constexpr const char* kCode = "600000.SH";

// Dates are yyyymmdd integers. The tests fill bars by position, and every field after the date is
// a double, so reordering them would still compile and only move values into the wrong lines.
struct DayBar {
    int date;
    double open, high, low, close, volume, amount;
};

// Builds one field of a history entry: the item id and one value for each bar, in bar order.
TTavroLine line(int id, const std::vector<double>& values) {
    TTavroLine l;
    l.FItemID = id;
    for (double v : values)
        l.FValueArray.emplace_back(v);
    return l;
}

// Turns rows of bars into seven parallel lines. An empty list still gives all seven lines, each
// without values, which the tests use as an entry that carries no data.
TTavroHisData dayEntry(const std::vector<DayBar>& bars, const std::string& code = kCode) {
    TTavroHisData e;
    e.FZelmCode = code;
    // Bar history goes to SetData with 0 as its second argument. The capital flow entry below
    // pairs type 16 with 11, and the MBET entry pairs 18 with 13.
    e.FHisType = 2;
    e.FPeriod = ptDay;
    std::vector<double> c[7];
    for (const auto& b : bars) {
        c[0].push_back(b.date);
        c[1].push_back(b.open);
        c[2].push_back(b.high);
        c[3].push_back(b.low);
        c[4].push_back(b.close);
        c[5].push_back(b.volume);
        c[6].push_back(b.amount);
    }
    // The ids follow the order of the columns above, not numeric order: the close has id 3 but
    // sits at index 4. ShortLinesNeverReadPastTheirEnd relies on that index.
    const int ids[7] = {1, 5, 6, 7, 3, 8, 59};
    for (int k = 0; k < 7; ++k)
        e.FLineSet.push_back(line(ids[k], c[k]));
    return e;
}

// Takes the entry by value and moves it in, so a caller that passes a named entry keeps its own
// unchanged.
TZrTavroData package(TTavroHisData e) {
    TZrTavroData d;
    d.FHisData.push_back(std::move(e));
    return d;
}

// A live quote package: date, time, price, prev close, open, high, low, volume, amount.
TZrTavroData livePackage(int date, double price, const std::vector<std::pair<int, double>>& extra = {}) {
    TTavroQuoteData q;
    q.FZelmCode = kCode;
    // The other prices hang on the given one: 20 gives a previous close of 19.9, an open of 19.8,
    // a high of 20.3 and a low of 19.6, so the price lies between low and high.
    const std::pair<int, double> items[] = {{1, date},        {2, 100000},      {3, price},
                                            {4, price - 0.1}, {5, price - 0.2}, {6, price + 0.3},
                                            {7, price - 0.4}, {8, 1000},        {59, 10000}};
    for (const auto& [id, v] : items) {
        // Ids and values are parallel arrays matched by position, so both must grow together, here
        // and for the extra items.
        q.FItemArray.push_back(id);
        q.FValueArray.emplace_back(v);
    }
    for (const auto& [id, v] : extra) {
        q.FItemArray.push_back(id);
        q.FValueArray.emplace_back(v);
    }
    TZrTavroData d;
    d.FQuoteData.push_back(q);
    return d;
}

// Weekdays from 2024-01-02 (Tuesday), closes 10, 11, 12 ...
std::vector<DayBar> weekdays(int count) {
    std::vector<DayBar> out;
    double v = DateIntToDateTime(20240102);
    // Walks calendar days as day numbers, so month ends need no care, and counts only the bars
    // kept: a weekend moves the date on but not the count.
    for (int k = 0; static_cast<int>(out.size()) < count; ++k, v += 1) {
        int y, m, d;
        DecodeDateParts(v, y, m, d);
        // Tuesday 2 January gives 3, Saturday the 6th gives 7 and Sunday the 7th gives 1.
        const auto dow = (static_cast<long>(v) - 1) % 7 + 1;  // 1 Sunday
        if (dow == 1 || dow == 7)
            continue;
        // The close follows the number of bars so far, so it rises by 1 per bar across weekends
        // too: Friday 5 January closes at 13 and Monday the 8th at 14.
        const double c = 10 + static_cast<double>(out.size());
        out.push_back({y * 10000 + m * 100 + d, c - 0.5, c + 1, c - 1, c, 100, 1000 * c});
    }
    return out;
}

// Each test gets a fresh calculator already set to kCode, with no bars and no messages.
class CycleDataTest : public ::testing::Test {
protected:
    CycleDataTest() : calc(&engine, &params) {
        // The engine needs a parameter store before it computes anything, so it gets one before
        // any row is prepared.
        engine.SetIndicaParam(&params);
        calc.SetQuoteItemCount(600);
        calc.SetSecurityID(kCode, "A", ".SH", 1, 1);
        // The callback reads the member when it is called, so a test moves the calendar by
        // assigning previousTradingDay before it sends a live package.
        calc.SetGetLastDateBefProc([this](int n) { return n == 1 ? previousTradingDay : 0; });
        calc.SetMessageProc([this](const std::string& m) { messages.push_back(m); });
    }

    // The entry carries kCode, so a test that has switched to another security switches back
    // first. A failed assertion here leaves only this helper, and the calling test carries on.
    void loadDays(const std::vector<DayBar>& bars) { ASSERT_TRUE(calc.SetData(package(dayEntry(bars)), 0)); }

    // Returns a copy, so a row saved before a second Prepare can be compared with the recomputed
    // one.
    std::vector<double> row(int id) const { return calc.GetCyclearrayPtr(id); }

    // The store and the engine are declared before calc, which takes their addresses: they are
    // built before it and destroyed after it.
    TZrIndicaParams params;
    TZrStaticIndicaCalcEngine engine;
    TCycleDataCalc calc;
    int previousTradingDay = 0;
    std::vector<std::string> messages;
};

TEST_F(CycleDataTest, SameCodeInAnyCaseKeepsDataAnotherCodeEmptiesIt) {
    loadDays(weekdays(3));
    // The result tells whether the security changed. Letter case does not count as a change, so
    // the three bars survive.
    EXPECT_FALSE(calc.SetSecurityID("600000.sh", "A", ".SH", 1, 1));
    EXPECT_EQ(calc.Length(), 3);
    EXPECT_TRUE(calc.SetSecurityID("600001.SH", "A", ".SH", 1, 1));
    EXPECT_EQ(calc.Length(), 0);
    // The loaded history must go as well as the bars shown, or the old security's days could come
    // back at the next rebuild.
    EXPECT_TRUE(calc.HistoryQuote().DateTime.empty());
}

TEST_F(CycleDataTest, HistoryDatesAndDateLookups) {
    loadDays(weekdays(1));
    // One bar gives a start date but no end date.
    EXPECT_EQ(calc.GetHistoryDataEndDate(), "");
    EXPECT_EQ(calc.GetHistoryDataStartDate(), "20240102");
    loadDays(weekdays(10));
    // Ten weekdays from 2 January run to Monday the 15th, so the end date is that of the bar
    // before the last. This is also why a single bar has none.
    EXPECT_EQ(calc.GetHistoryDataEndDate(), "20240112");
    const int n = calc.Length();
    // Dates outside the bars are clamped to the first or the last index.
    EXPECT_EQ(calc.GetCycleByDateFast(DateIntToDateTime(20231201)), 0);
    EXPECT_EQ(calc.GetCycleByDateFast(DateIntToDateTime(20250101)), n - 1);
    // The binary search agrees with its description on every bar date and
    // on the days between them.
    for (int d = 20240101; d <= 20240116; ++d) {
        // The bars hold yyyymmdd numbers while the lookup takes a day number, hence the
        // conversion. The loop stays within January, so each integer is a real date.
        const int fast = calc.GetCycleByDateFast(DateIntToDateTime(d));
        int expect = n - 1;
        // The rule is the first bar on or after the date, else the last bar. Saturday the 6th
        // gives index 4, the bar of Monday the 8th, and the 16th lies past the end and gives index
        // 9.
        for (int i = 0; i < n; ++i)
            if (calc.Data().DateTime[i] >= d) {
                expect = i;
                break;
            }
        EXPECT_EQ(fast, expect) << d;
    }
    TCycleDataCalc empty(&engine, &params);
    // Without bars there is no index to clamp to, so the answer is -1.
    EXPECT_EQ(empty.GetCycleByDateFast(45000), -1);
}

TEST_F(CycleDataTest, WeekMonthAndYearBars) {
    // A grouped bar carries the date of the last day in it, so the expected list names the closing
    // day of each group.
    struct Case {
        std::vector<int> dates;
        unsigned cycle;
        std::vector<int> groupEnds;
    } cases[] = {
        // Monday 2024-01-15 a holiday: Tue..Fri stay one week.
        {{20240112, 20240116, 20240117, 20240119}, ctWeek, {20240112, 20240119}},
        // Wednesday then next Thursday: 8 days apart, a new week though the weekday is higher.
        {{20240110, 20240118}, ctWeek, {20240110, 20240118}},
        // Friday then Monday: the weekday drops.
        {{20240112, 20240115}, ctWeek, {20240112, 20240115}},
        {{20240130, 20240131, 20240201, 20240229}, ctMonth, {20240131, 20240229}},
        // The same month a year later is another month.
        {{20230115, 20240120}, ctMonth, {20230115, 20240120}},
        {{20231229, 20240102, 20240103}, ctYear, {20231229, 20240103}},
    };
    for (const auto& c : cases) {
        std::vector<DayBar> bars;
        for (std::size_t k = 0; k < c.dates.size(); ++k)
            bars.push_back({c.dates[k], 10, 12 + static_cast<double>(k), 9, 11, 100, 1000});
        // The code is made from the first date and differs from that of the case just before, so
        // each case starts without bars. The first and third cases share a code but are not
        // neighbours.
        calc.SetSecurityID("X" + std::to_string(c.dates[0]), "A", ".SH", 1, 1);
        calc.SetCycleTypeRaw(c.cycle);
        auto e = dayEntry(bars, "X" + std::to_string(c.dates[0]));
        ASSERT_TRUE(calc.SetData(package(e), 0));
        std::vector<int> ends;
        for (double d : calc.Data().DateTime)
            ends.push_back(static_cast<int>(d));
        EXPECT_EQ(ends, c.groupEnds) << c.dates[0];
        // Each case forms two groups of days with a volume of 100, so the two volumes must add up
        // to all the days: in the first case 100 + 300 = 400. A day lost or counted twice would
        // show here.
        EXPECT_DOUBLE_EQ(calc.Data().Volume[0] + (ends.size() > 1 ? calc.Data().Volume[1] : 0), 100.0 * bars.size());
    }
}

TEST_F(CycleDataTest, SuspendedDaysVanishWhenLeftOut) {
    // 2024-01-17 is suspended: flat at the previous close with no trades.
    std::vector<DayBar> bars = {{20240116, 10, 11, 9, 10, 100, 1000},
                                {20240117, 10, 10, 10, 10, 0, 0},
                                {20240118, 10, 12, 10, 11, 100, 1100},
                                {20240201, 11, 12, 10, 11, 100, 1100}};
    for (unsigned cycle : {ctDay, ctWeek, ctMonth}) {
        calc.SetCycleTypeRaw(cycle);
        loadDays(bars);
        const int kept = calc.Length();
        calc.SetIsSuspention(false);
        // Only the day cycle loses a bar, four becoming three. The 17th shares its week and its
        // month with days that traded, so those cycles have two bars either way.
        EXPECT_EQ(calc.Length(), cycle == ctDay ? kept - 1 : kept) << cycle;
        if (cycle == ctDay) {
            EXPECT_EQ(calc.Data().DateTime[1], 20240118);
        }
        // Switching back restores the bar without loading history again, so leaving days out must
        // not discard the loaded days.
        calc.SetIsSuspention(true);
        EXPECT_EQ(calc.Length(), kept);
    }
    // With suspended days kept, a zero-price day repeats the day before.
    calc.SetCycleTypeRaw(ctDay);
    loadDays({{20240116, 10, 11, 9, 10, 100, 1000}, {20240117, 0, 0, 0, 0, 0, 0}});
    EXPECT_DOUBLE_EQ(calc.Data().TodayClose[1], 10);
    // The high is 11 and not 10, so the day before lends its own high, rather than its close being
    // used for a flat bar.
    EXPECT_DOUBLE_EQ(calc.Data().TodayHigh[1], 11);
}

// An exchange rate trades no volume and an index is never suspended: a day
// that did not move stays when suspended days are left out; a share's such
// day goes.
TEST_F(CycleDataTest, RatesAndIndicesHaveNoSuspendedDays) {
    // All three days have zero volume, but only the 17th is flat at the previous close. The share
    // keeps the other two, so zero volume alone does not make a day suspended.
    const std::vector<DayBar> bars = {{20240116, 7.1, 7.2, 7.0, 7.15, 0, 0},
                                      {20240117, 7.15, 7.15, 7.15, 7.15, 0, 0},
                                      {20240118, 7.15, 7.2, 7.1, 7.12, 0, 0}};
    struct Case {
        const char* type;
        const char* suffix;
        int kept;
    } cases[] = {{"FX", ".FX", 3}, {"S", ".SH", 3}, {"A", ".SH", 2}};
    for (const Case& c : cases) {
        // Setting the code already in place would keep the bars of the previous case, so the code
        // goes to another security and back.
        calc.SetSecurityID("Y", "A", ".SH", 1, 1);
        calc.SetSecurityID(kCode, c.type, c.suffix, 1, 1);
        calc.SetCycleTypeRaw(ctDay);
        calc.SetIsSuspention(true);
        loadDays(bars);
        ASSERT_EQ(calc.Length(), 3) << c.type;
        calc.SetIsSuspention(false);
        EXPECT_EQ(calc.Length(), c.kept) << c.type;
        EXPECT_EQ(calc.Data().DateTime.back(), 20240118) << c.type;
    }
}

TEST_F(CycleDataTest, LiveQuoteAppendsOnlyTheNextTradingDay) {
    // History ends on 4 January. A quote for the 5th, whose previous trading day is the 4th, adds
    // a bar. One for the 8th, whose previous day is the 5th, would leave a gap and adds none. One
    // for the 4th updates the last bar in place.
    struct Case {
        int liveDate;
        int previous;
        int bars;
    } cases[] = {{20240105, 20240104, 4}, {20240108, 20240105, 3}, {20240104, 20240103, 3}};
    for (const auto& c : cases) {
        calc.SetSecurityID("Y", "A", ".SH", 1, 1);
        calc.SetSecurityID(kCode, "A", ".SH", 1, 1);
        loadDays(weekdays(3));  // 02, 03, 04 Jan
        previousTradingDay = c.previous;
        // The package counts as accepted even when its date does not qualify for a new bar.
        ASSERT_TRUE(calc.SetData(livePackage(c.liveDate, 20), 0));
        EXPECT_EQ(calc.Length(), c.bars) << c.liveDate;
        if (c.liveDate == 20240104) {
            EXPECT_DOUBLE_EQ(calc.Data().TodayClose.back(), 20);
        }
        if (c.bars == 4) {
            EXPECT_EQ(calc.Data().DateTime.back(), 20240105);
        }
    }
}

TEST_F(CycleDataTest, RestoreFactors) {
    loadDays(weekdays(6));  // 02 .. 09 Jan
    // Sets the entries, direction and reference date, then rebuilds, so the prices checked
    // afterwards and the returned factors belong to the same settings.
    auto withEntries = [&](TZrHQAFInfo list, TStockApplyQuanDirection dir, int ref) {
        calc.SetAFInfoList(std::move(list));
        calc.SetApplyQuan(dir, ref);
        calc.Rebuild();
        return calc.BuildRestoreFactors();
    };
    // One entry: every factor 1.0 and the prices unchanged.
    auto f = withEntries({{20240104, 2.0, "a"}}, qdBackward, 20240102);
    EXPECT_EQ(f, std::vector<double>(6, 1.0));
    EXPECT_DOUBLE_EQ(calc.Data().TodayClose[3], 13);
    // The forward-adjusted rows agree: one entry leaves them unadjusted.
    calc.Prepare(94, 0, 5, {});
    // Row 101 holds the closes and row 97 the previous closes. Only row 94 was prepared, and these
    // companions are filled along with it.
    EXPECT_EQ(row(101), (std::vector<double>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(row(97)[3], 12);

    // The first entry lies before all bars and the second on bar 3, so bars 0 to 2 have factor 1
    // and bars 3 to 5 factor 2.
    TZrHQAFInfo two = {{20240101, 1.0, "a"}, {20240105, 2.0, "b"}};
    // Backward from before the first bar: each bar by its own factor.
    f = withEntries(two, qdBackward, 20231201);
    EXPECT_EQ(f, (std::vector<double>{1, 1, 1, 2, 2, 2}));
    EXPECT_DOUBLE_EQ(calc.Data().TodayClose[3], 26);
    // The previous close belongs to bar 2, whose factor is 1, so it stays 12 and is not doubled
    // along with the close of bar 3, 13 * 2 = 26.
    EXPECT_DOUBLE_EQ(calc.Data().PrevClose[3], 12);
    // Forward to after the last bar: scaled by the factor over the last entry's.
    f = withEntries(two, qdForward, 20250101);
    // The last entry has factor 2, so the early bars get 1 / 2 and the later ones 2 / 2. The first
    // close becomes 10 * 0.5 = 5 and the last stays 15.
    EXPECT_EQ(f, (std::vector<double>{0.5, 0.5, 0.5, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(calc.Data().TodayClose[0], 5);
    EXPECT_DOUBLE_EQ(calc.Data().TodayClose[5], 15);
    // Rows 97-101 scale the unadjusted days so the latest keeps its price.
    calc.Prepare(94, 0, 5, {});
    EXPECT_EQ(row(101), (std::vector<double>{5, 5.5, 6, 13, 14, 15}));
    // The previous close of bar 3 is the scaled close of bar 2, 12 * 0.5 = 6.
    EXPECT_EQ(row(97)[3], 6);
    // Forward to the ex-rights day: only earlier bars change.
    f = withEntries(two, qdForward, 20240105);
    EXPECT_DOUBLE_EQ(calc.Data().TodayClose[2], 6);
    EXPECT_DOUBLE_EQ(calc.Data().TodayClose[3], 13);

    // The length of row 9 is the number of restore entries, not of bars, and its text is found
    // only on the exact date of an entry.
    EXPECT_EQ(calc.GetCycleLength(9), 2);
    EXPECT_EQ(calc.GetTextByCycle(9, 20240105.0), "b");
    EXPECT_EQ(calc.GetTextByCycle(9, 20240106.0), "");
}

TEST_F(CycleDataTest, LiveFactorAndAutoReferenceDate) {
    loadDays(weekdays(3));
    EXPECT_TRUE(calc.setHQAFInfo(true, afBackward, 0));
    EXPECT_EQ(calc.ApplyQuanDate(), 0);  // empty list leaves the date
    calc.SetData(livePackage(20240104, 20, {{151, 1.0}}), 0);
    EXPECT_TRUE(calc.AFInfoList().empty());
    // The factor 1.0 above added no entry. A factor of 1.5 adds one, and the same quote sent again
    // must not add a second.
    calc.SetData(livePackage(20240104, 20, {{151, 1.5}}), 0);
    calc.SetData(livePackage(20240104, 20, {{151, 1.5}}), 0);
    ASSERT_EQ(calc.AFInfoList().size(), 1u);
    EXPECT_EQ(calc.AFInfoList()[0].FAfDate, 20240104);
    // The live package brings only a number, so the calculator supplies this memo text itself.
    EXPECT_EQ(calc.AFInfoList()[0].FAfMemo, "除权");
}

TEST_F(CycleDataTest, MovingAverageRows) {
    loadDays(weekdays(8));
    // The first parameter picks the price and the second the period. An absent period leaves the
    // row its own, here 5.
    ASSERT_TRUE(calc.Prepare(10, 0, 7, {maClose, std::nullopt}));
    auto r = row(10);
    EXPECT_DOUBLE_EQ(r[4], 12);  // (10+11+12+13+14)/5
    // The last window is (13+14+15+16+17)/5.
    EXPECT_DOUBLE_EQ(r[7], 15);
    EXPECT_EQ(calc.GetDataStartCycle(10), 5);

    // A period longer than the eight bars is accepted: the row has its full length but holds
    // zeros, and its start index of 20 lies past the last bar.
    ASSERT_TRUE(calc.Prepare(11, 0, 7, {std::nullopt, 20}));
    EXPECT_EQ(calc.GetDataStartCycle(11), 20);
    EXPECT_EQ(row(11), std::vector<double>(8, 0.0));

    // A false result does not mean that nothing was computed: row 18 still holds 100 at bar 4, the
    // volume that each of these bars has.
    EXPECT_FALSE(calc.Prepare(18, 0, 7, {}));
    EXPECT_DOUBLE_EQ(row(18)[4], 100);
    EXPECT_FALSE(calc.Prepare(12, 0, 7, {}));
}

TEST_F(CycleDataTest, IndicatorParametersReachCompanionRows) {
    std::vector<DayBar> bars = weekdays(80);
    // Closes that swing between 8 and 12 give lines that rise and fall, so different periods lead
    // to visibly different rows.
    for (std::size_t k = 0; k < bars.size(); ++k)
        bars[k].close = 10 + std::sin(static_cast<double>(k) / 3) * 2;
    loadDays(bars);
    // Row 23 takes the three periods. Rows 24 and 25 are prepared without any and must follow the
    // ones given here.
    ASSERT_TRUE(calc.Prepare(23, 0, 79, {12, 26, 9}));
    calc.Prepare(24, 0, 79, {});
    calc.Prepare(25, 0, 79, {});
    const auto dif = row(23), dea = row(24), macd = row(25);
    ASSERT_EQ(dea.size(), 80u);
    ASSERT_TRUE(calc.Prepare(23, 0, 79, {5, 10, 4}));
    calc.Prepare(24, 0, 79, {});
    calc.Prepare(25, 0, 79, {});
    // Equality in any of the three would mean that a row kept its lines from the first periods.
    EXPECT_NE(row(23), dif);
    EXPECT_NE(row(24), dea);
    EXPECT_NE(row(25), macd);
    // The periods given to Prepare are written to the shared store under the indicator's name.
    EXPECT_EQ(params.FindParamData("MACD").Data[0].Value, 5);
}

// The indicator rows share one copy of the bars until the bars change: after
// a live quote (a new day, then a new price on it), a change of cycle and new
// history each row is what a fresh computation over the same bars gives.
TEST_F(CycleDataTest, IndicatorRowsFollowEveryChangeOfTheBars) {
    std::vector<DayBar> bars = weekdays(80);
    for (std::size_t k = 0; k < bars.size(); ++k)
        bars[k].close = 10 + std::sin(static_cast<double>(k) / 3) * 2;
    // Recomputes a row with its own store, engine and calculator, so nothing kept by the fixture's
    // objects can reach the expected values.
    const auto fresh = [&](int id) {
        TZrIndicaParams p;
        TZrStaticIndicaCalcEngine e;
        e.SetIndicaParam(&p);
        TCycleDataCalc c(&e, &p);
        c.SetQuoteItemCount(600);
        c.SetSecurityID(kCode, "A", ".SH", 1, 1);
        // The bars taken from calc are already grouped, so the cycle is day here even when calc
        // shows weeks.
        c.SetCycleTypeRaw(ctDay);
        c.SetHistoryQuote(calc.Data());
        // Row 23 comes first because it carries the periods that rows 24 and 25 depend on.
        c.Prepare(23, 0, c.Length() - 1, {12, 26, 9});
        c.Prepare(id, 0, c.Length() - 1, {});
        return c.GetCyclearrayPtr(id);
    };
    // The steps build on each other and run in this order on one calculator: the second live quote
    // needs the bar that the first one added.
    const std::function<void()> changes[] = {
        [&] { loadDays(bars); },
        [&] {
            // Eighty weekdays from 2 January end on Monday 22 April. With that day as the previous
            // trading day, the quote for the 23rd adds a bar.
            previousTradingDay = bars.back().date;
            ASSERT_TRUE(calc.SetData(livePackage(20240423, 30), 0));
        },
        [&] { ASSERT_TRUE(calc.SetData(livePackage(20240423, 5), 0)); },
        [&] {
            calc.SetCycleTypeRaw(ctWeek);
            loadDays(bars);
        },
        [&] {
            calc.SetCycleTypeRaw(ctDay);
            bars.resize(60);
            loadDays(bars);
        },
    };
    for (std::size_t k = 0; k < std::size(changes); ++k) {
        changes[k]();
        // The periods are the same in every round, so only the changed bars can make a row differ
        // from the one before.
        ASSERT_TRUE(calc.Prepare(23, 0, calc.Length() - 1, {12, 26, 9}));
        calc.Prepare(24, 0, calc.Length() - 1, {});
        calc.Prepare(25, 0, calc.Length() - 1, {});
        for (int id : {23, 24, 25})
            EXPECT_EQ(row(id), fresh(id)) << "change " << k << ", row " << id;
    }
}

TEST_F(CycleDataTest, DerivedRows) {
    loadDays({{20240102, 10, 11, 9, 10, 100, 1000}, {20240103, 10, 12, 9, 11, 100, 5000}});
    calc.Prepare(3, 0, 1, {});
    EXPECT_DOUBLE_EQ(row(3)[0], 10);                        // 1000 / 100
    // The fallback is the mean of low, high, open and close, 42 / 4 = 10.5.
    EXPECT_DOUBLE_EQ(row(3)[1], (9 + 12 + 10 + 11) / 4.0);  // 50 lies above the high
    calc.Prepare(102, 0, 1, {});
    calc.Prepare(103, 0, 1, {});
    calc.Prepare(132, 0, 1, {});
    // The change of the close from 10 to 11 is 1, and the first bar, with no bar before it, has 0.
    EXPECT_EQ(row(102), (std::vector<double>{0, 1}));
    // The high less the low is 12 - 9 = 3, divided by 10.
    EXPECT_DOUBLE_EQ(row(103)[1], 0.3);
    EXPECT_EQ(row(132), (std::vector<double>{1, 1}));
    calc.Prepare(111, 0, 1, {});
    // Preparing row 111 sums up the range. Its companions hold their result at index 0: the
    // highest high is 12 and the volume 100 + 100 = 200.
    EXPECT_DOUBLE_EQ(calc.GetCycleData(112, 0), 12);
    EXPECT_DOUBLE_EQ(calc.GetCycleData(115, 0), 200);
    // A range that starts and ends on the same bar gives no chips here.
    EXPECT_EQ(calc.GetChipData(1, 1).Len, 0);
    const TVolumeChip chip = calc.GetChipData(0, 1);
    // Prices from the low of 9 to the high of 12 in steps of 0.01 make 300 steps and so 301
    // points.
    EXPECT_EQ(chip.Len, 301);
    EXPECT_DOUBLE_EQ(chip.MaxValue, 2);
}

TEST_F(CycleDataTest, StrategyParameterErrorsAreShown) {
    calc.SetCycleTypeRaw(ct1Min);
    TTavroHisData e;
    e.FZelmCode = kCode;
    e.FHisType = 2;
    e.FPeriod = pt1m;
    // Both bars fall on one date and differ only in the time line. Volume and amount are left out,
    // and the bars are still built.
    e.FLineSet = {line(1, {20240102, 20240102}),
                  line(2, {93000, 93100}),
                  line(3, {10, 11}),
                  line(5, {10, 11}),
                  line(6, {10, 11}),
                  line(7, {10, 11})};
    ASSERT_TRUE(calc.SetData(package(e), 0));
    ASSERT_EQ(calc.Length(), 2);
    // Two equal periods already raise the first message, and a period of 1 in the next call raises
    // the second. Each call adds one message and returns false.
    EXPECT_FALSE(calc.Prepare(140, 0, 1, {5, 5, 1, 1, 1}));
    EXPECT_FALSE(calc.Prepare(140, 0, 1, {1, 5, 1, 1, 1}));
    EXPECT_EQ(messages, (std::vector<std::string>{"慢速均线小于快速均线", "快慢均线参数小于等于1!"}));
    EXPECT_EQ(calc.GetDataStartCycle(139), 1);
}

TEST_F(CycleDataTest, MbetTodayEntryDoesNotAccumulate) {
    loadDays(weekdays(3));
    // The same quote arrives three times. Today's entry is replaced and not added to, so 100 shows
    // as 1, not 3, and 400 as 4.
    for (int tick = 0; tick < 3; ++tick)
        calc.SetData(livePackage(20240104, 20, {{359, 100}, {360, 200}, {361, 300}, {362, 400}}), 0);
    ASSERT_EQ(calc.MBETList().size(), 1u);
    EXPECT_DOUBLE_EQ(calc.MBETList()[0].FValue1, 1);
    EXPECT_DOUBLE_EQ(calc.MBETList()[0].FValue4, 4);
    // With an entry before today, today's entry is that one plus the live values.
    TTavroHisData h;
    h.FZelmCode = kCode;
    h.FHisType = 18;
    h.FLineSet = {line(1, {20240103}), line(379, {5}), line(380, {5}), line(381, {5}), line(382, {5})};
    calc.SetData(package(h), 13);
    calc.SetData(livePackage(20240104, 20, {{359, 100}, {360, 200}, {361, 300}, {362, 400}}), 0);
    ASSERT_EQ(calc.MBETList().size(), 2u);
    // The entry of 3 January holds 5 and the live value adds 1.
    EXPECT_DOUBLE_EQ(calc.MBETList()[1].FValue1, 6);
    EXPECT_TRUE(calc.Prepare(87, 0, 2, {}));
    EXPECT_DOUBLE_EQ(row(87)[1], 5);
    // Row 90 is filled along with row 87: the fourth value on 4 January is 5 + 4 = 9.
    EXPECT_DOUBLE_EQ(row(90)[2], 9);
}

TEST_F(CycleDataTest, CapitalFlowTicks) {
    loadDays(weekdays(3));  // 02, 03, 04 Jan
    TTavroHisData h;
    h.FZelmCode = kCode;
    h.FHisType = 16;
    // The only entry is for 3 January, so its value belongs to bar 1 and the bars around it stay
    // 0.
    h.FLineSet = {line(1, {20240103}), line(373, {5})};
    ASSERT_TRUE(calc.SetData(package(h), 11));
    calc.SetData(livePackage(20240104, 20, {{349, 5}}), 0);  // yesterday's value again: nothing new
    EXPECT_TRUE(calc.Prepare(83, 0, 2, {}));
    EXPECT_EQ(row(83), (std::vector<double>{0, 5, 0}));
    calc.SetData(livePackage(20240104, 20, {{349, 6}}), 0);
    calc.SetData(livePackage(20240104, 20, {{349, 7}}), 0);  // today's entry takes the latest
    EXPECT_TRUE(calc.Prepare(83, 0, 2, {}));
    EXPECT_EQ(row(83), (std::vector<double>{0, 5, 7}));
    // Row 138 has one value per bar although only row 83 was prepared.
    EXPECT_EQ(row(138).size(), 3u);
}

TEST_F(CycleDataTest, ShortLinesNeverReadPastTheirEnd) {
    TTavroHisData e = dayEntry(weekdays(4));
    // Index 4 is the close line, as dayEntry lays the lines out.
    e.FLineSet[4].FValueArray.resize(2);  // closes of two bars only
    // An id that no bar field uses must not disturb the other lines.
    e.FLineSet.push_back(line(999, {1, 2, 3, 4}));
    loadDays({});
    ASSERT_TRUE(calc.SetData(package(e), 0));
    ASSERT_EQ(calc.Length(), 4);
    // The last two bars have no close, so 0 stands there instead of something read beyond the
    // line. The date line still sets the length of 4.
    EXPECT_DOUBLE_EQ(calc.HistoryQuote().TodayClose[3], 0);
    // A first line without values changes nothing.
    TTavroHisData empty = dayEntry({});
    ASSERT_TRUE(calc.SetData(package(empty), 0));
    EXPECT_EQ(calc.Length(), 4);
    // An unknown second argument is refused whatever the package holds.
    EXPECT_FALSE(calc.SetData(package(empty), 99));
}

TEST_F(CycleDataTest, SplitHistoryMatchesOneHistory) {
    const std::vector<DayBar> all = weekdays(30);
    // The reference gets all thirty bars in one package and is compared with every split below.
    TCycleDataCalc whole(&engine, &params);
    whole.SetQuoteItemCount(600);
    whole.SetSecurityID(kCode, "A", ".SH", 1, 1);
    whole.SetData(package(dayEntry(all)), 0);
    // The splits run from a newer part of 29 bars down to one of a single bar, each with and
    // without days that occur in both parts.
    for (std::size_t split : {1u, 7u, 15u, 29u}) {
        for (std::size_t overlap : {0u, 3u}) {
            calc.SetSecurityID("Z", "A", ".SH", 1, 1);
            calc.SetSecurityID(kCode, "A", ".SH", 1, 1);
            // Newer bars first, then older ones overlapping them.
            calc.SetData(package(dayEntry({all.begin() + static_cast<long>(split), all.end()})), 0);
            // The older part is capped at the whole list: a split at 29 with an overlap of 3 would
            // ask for 32 of 30 bars. With 7 and 3 it holds bars 0 to 9 while the newer part starts
            // at bar 7.
            calc.SetData(package(dayEntry(
                             {all.begin(), all.begin() + static_cast<long>(std::min(all.size(), split + overlap))})),
                         0);
            // These rows are read without a Prepare call, so they must be in date order and free
            // of repeated days right after SetData.
            for (int id : {0, 1, 2, 4, 5, 6, 7, 8})
                EXPECT_EQ(calc.GetCyclearrayPtr(id), whole.GetCyclearrayPtr(id))
                    << split << "/" << overlap << " row " << id;
        }
    }
}

}  // namespace
}  // namespace hqcalc
