/*
 * Checks the beta calculation from plain arithmetic up to whole reports. BetaReturns pairs the
 * returns of two price series by period and FitBeta lays a line through the pairs; the first tests
 * feed them tables and seeded walks. The fixture's tests send command texts to CalculatorReport,
 * decode the answers and compare columns with a fit made here, so the chart, the figures, the WACC
 * and the sector report have to agree. The last test puts the chart and figures questions to a
 * DataBroker fed by a QuoteMarket. Walks depend on nothing but their arguments, so a test can
 * rebuild a series and recompute what it expects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "screener/broker/PelmoResponse.h"
#include "testkit/NumberTexts.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/CalculatorService.h"
#include "testkit/standin/DataBroker.h"
#include "testkit/standin/QuoteMarket.h"
#include "testkit/standin/Universe.h"

namespace testkit::standin {
namespace {

using screener::broker::TPelmoResponse;
namespace q = testkit::quote;

std::vector<q::Bar> BetaTestBars(const std::vector<std::pair<int32_t, int64_t>>& ACloses) {
    std::vector<q::Bar> bars;
    // All four prices of a bar are the given close, so an expected return can be worked out from
    // the pair alone. The bars keep the order of the pairs; nothing sorts them here.
    for (const auto& [date, close] : ACloses)
        bars.push_back({date, 150000, close, close, close, close, 1000, 1000});
    return bars;
}

// Weekdays from 5 January 2026 on, closes in hundredths drawn from a seed,
// moving by ADeviation a day.
std::vector<q::Bar> BetaTestWalk(uint64_t ASeed, int ADays, double ADeviation = 0.02) {
    using namespace std::chrono;
    Rng rng(ASeed);
    std::vector<q::Bar> bars;
    // The running price stays a double and only the copy in the bar is rounded, so rounding does
    // not build up from day to day. The first bar already holds one random step away from 100000.
    double close = 100000;
    // ADays counts bars, not calendar days: 80 gives sixteen full weeks, Monday 5 January to
    // Friday 24 April 2026. The dates do not depend on the seed, so two walks of equal length
    // share all their days and can be combined bar by bar.
    for (sys_days day = sys_days{year{2026} / 1 / 5}; static_cast<int>(bars.size()) < ADays; day += days(1)) {
        if (weekday{day} == Saturday || weekday{day} == Sunday)
            continue;
        close *= 1 + ADeviation * rng.normal();
        const auto c = static_cast<int64_t>(std::llround(close));
        bars.push_back({dateOf(day), 150000, c, c, c, c, 1000, 1000});
    }
    return bars;
}

// Wraps the report text as a wire answer and reads it back through the client's own response
// class, so the tests see columns and rows as a client would. The caller owns the result; in a
// chained call it lives until the end of that full expression.
std::unique_ptr<TPelmoResponse> BetaTestDecode(const std::string& AReport) {
    auto r = std::make_unique<TPelmoResponse>();
    r->Deserialize(pelmo::reportAnswer(AReport));
    return r;
}

TEST(StandinBeta, PeriodicReturnsComeFromTheClosesOfTheCommonDaysAtEachPeriodsEnd) {
    const double ln = std::log(1.1);
    // Periods 1 to 4 are day, week, month and year; kinds 1 and 2 are simple and logarithmic.
    // Expected rows hold the date, the stock's return and the index's. In the first case 1000 to
    // 1100 gives 0.1 and 200000 to 190000 gives -0.05. The first period in range only supplies the
    // base price, so two closes in a single week yield no row.
    const struct {
        const char* name;
        std::vector<std::pair<int32_t, int64_t>> stock, index;
        int32_t from;
        int period, kind;
        std::vector<BetaReturn> expected;
    } cases[] = {
        {"day, simple",
         {{20260105, 1000}, {20260106, 1100}},
         {{20260105, 200000}, {20260106, 190000}},
         0,
         1,
         1,
         {{20260106, 0.1, -0.05}}},
        {"day, logarithmic",
         {{20260105, 1000}, {20260106, 1100}},
         {{20260105, 200000}, {20260106, 190000}},
         0,
         1,
         2,
         {{20260106, ln, std::log(0.95)}}},
        {"week: Friday to Friday",
         {{20260109, 1000}, {20260116, 1100}},
         {{20260109, 100}, {20260116, 110}},
         0,
         2,
         1,
         {{20260116, 0.1, 0.1}}},
        {"week: Monday and Friday are one week",
         {{20260105, 1000}, {20260109, 1100}},
         {{20260105, 100}, {20260109, 110}},
         0,
         2,
         1,
         {}},
        {"week: its last day's close",
         {{20260105, 1000}, {20260109, 1200}, {20260112, 1320}},
         {{20260105, 100}, {20260109, 100}, {20260112, 110}},
         0,
         2,
         1,
         {{20260112, 0.1, 0.1}}},
        {"month: dated by its last trading day",
         {{20260130, 1000}, {20260227, 900}},
         {{20260130, 100}, {20260227, 100}},
         0,
         3,
         1,
         {{20260227, -0.1, 0}}},
        {"year",
         {{20251231, 1000}, {20260105, 1100}},
         {{20251231, 100}, {20260105, 100}},
         0,
         4,
         2,
         {{20260105, ln, 0}}},
        {"a day the index lacks is left out",
         {{20260105, 1000}, {20260106, 5000}, {20260107, 1100}},
         {{20260105, 100}, {20260107, 100}},
         0,
         1,
         1,
         {{20260107, 0.1, 0}}},
        {"a day before the start is left out",
         {{20260105, 9999}, {20260106, 1000}, {20260107, 1100}},
         {{20260105, 100}, {20260106, 100}, {20260107, 100}},
         20260106,
         1,
         1,
         {{20260107, 0.1, 0}}},
        {"no such period", {{20260105, 1000}, {20260106, 1100}}, {{20260105, 100}, {20260106, 100}}, 0, 5, 1, {}},
        {"no such kind", {{20260105, 1000}, {20260106, 1100}}, {{20260105, 100}, {20260106, 100}}, 0, 1, 3, {}},
    };
    // The end date lies after every date in the table, so only the start date cuts anything off. A
    // start of 0 cuts nothing.
    for (const auto& c : cases) {
        const std::vector<BetaReturn> got =
            BetaReturns(BetaTestBars(c.stock), BetaTestBars(c.index), c.from, 20261231, c.period, c.kind);
        // The sizes must match before the loop indexes c.expected, hence an assertion that ends
        // the test instead of one that carries on.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].date, c.expected[i].date) << c.name;
            EXPECT_NEAR(got[i].stock, c.expected[i].stock, 1e-12) << c.name;
            EXPECT_NEAR(got[i].index, c.expected[i].index, 1e-12) << c.name;
        }
    }
}

TEST(StandinBeta, TheSlopeIsOneAgainstItselfOrAScaledPriceAndTheScaleOfScaledReturns) {
    const std::vector<q::Bar> index = BetaTestWalk(7, 80);
    // Tripling leaves every price ratio as it was, 3300 / 3000 being 1100 / 1000, so the slope
    // must stay 1 for both kinds of return.
    std::vector<q::Bar> tripled = index, squared = index;
    for (q::Bar& b : tripled)
        b.close *= 3;
    // Closes the square of the index's: every logarithmic return twice the index's.
    for (q::Bar& b : squared)
        b.close = b.close * b.close / 100;
    const auto fit = [&](const std::vector<q::Bar>& AStock, int APeriod, int AKind) {
        return FitBeta(BetaReturns(AStock, index, 0, 20261231, APeriod, AKind));
    };
    for (int period : {1, 2}) {
        for (int kind : {1, 2}) {
            const BetaFit self = fit(index, period, kind);
            ASSERT_TRUE(self.valid);
            EXPECT_NEAR(self.beta, 1, 1e-12);
            EXPECT_NEAR(self.alpha, 0, 1e-12);
            EXPECT_NEAR(self.rSquare, 1, 1e-12);
            // This tolerance is wider because a deviation is a square root: a rounding remainder
            // of 1e-14 in the variance already shows as 1e-7 here.
            EXPECT_NEAR(self.residualDeviation, 0, 1e-6);
            EXPECT_NEAR(fit(tripled, period, kind).beta, 1, 1e-12);
        }
        // Only kind 2 is asked for, since squaring doubles logarithmic returns but not simple
        // ones: a rise of 10% becomes 1.1 x 1.1 = 1.21, which is 21% and not 20%. The squared
        // closes are cut to whole numbers, so the slope meets 2 only to about 1e-4.
        const BetaFit twice = fit(squared, period, 2);
        EXPECT_NEAR(twice.beta, 2, 1e-4) << period;
        EXPECT_NEAR(twice.rSquare, 1, 1e-6) << period;
    }
    // 80 bars make 79 daily steps, and their sixteen weeks make 15 weekly ones.
    EXPECT_EQ(fit(index, 1, 1).points, 79);
    EXPECT_EQ(fit(index, 2, 1).points, 15);
    // Two returns make no line with a residual; a flat index makes none at all.
    EXPECT_FALSE(FitBeta({{1, 0.1, 0.2}, {2, 0.2, 0.1}}).valid);
    EXPECT_FALSE(FitBeta({{1, 0.1, 0.1}, {2, 0.2, 0.1}, {3, 0.3, 0.1}}).valid);
}

TEST(StandinBeta, ALineByHandGivesItsInterceptAndDeviations) {
    // stock = 0.001 + 2 index + e, e = +-0.001 summing to 0 and uncorrelated
    // with the index returns.
    const std::vector<BetaReturn> rows = {
        {1, 0.001 + 2 * 0.01 + 0.001, 0.01},
        {2, 0.001 + 2 * -0.01 + 0.001, -0.01},
        {3, 0.001 + 2 * 0.02 - 0.001, 0.02},
        {4, 0.001 + 2 * -0.02 - 0.001, -0.02},
    };
    const BetaFit fit = FitBeta(rows);
    ASSERT_TRUE(fit.valid);
    EXPECT_NEAR(fit.beta, 2, 1e-12);
    EXPECT_NEAR(fit.alpha, 0.001, 1e-12);
    // Residuals 4 x 0.001^2 over 2 degrees of freedom; index spread 0.001.
    EXPECT_NEAR(fit.residualDeviation, std::sqrt(4e-6 / 2), 1e-12);
    // The index returns average 0, so their squares sum to 0.0001 + 0.0001 + 0.0004 + 0.0004 =
    // 0.001. The slope's deviation is then about 0.001414 / 0.031623 = 0.0447.
    EXPECT_NEAR(fit.betaDeviation, std::sqrt(4e-6 / 2) / std::sqrt(0.001), 1e-12);
    // The explained part is slope squared times the spread, 4 x 0.001, and the residual part 4e-6,
    // which gives about 0.999.
    EXPECT_NEAR(fit.rSquare, 1 - 4e-6 / (4 * 0.001 + 4e-6), 1e-9);
    EXPECT_EQ(fit.points, 4);
}

// The broker's calculator answers over bars of the test's own: the stock
// moves with the index plus noise of its own.
class StandinBetaAnswers : public ::testing::Test {
protected:
    StandinBetaAnswers() {
        for (const Security& s : universe)
            if (kindOf(s) == Kind::Share)
                shares.push_back(s);
        // The function reads index and stock through this at each call, so it sees them as they
        // stand when a report is made, and stock may be filled in after it. A test may also assign
        // another function to bars before calling Report.
        bars = [this](const std::string& ACode) -> std::vector<q::Bar> {
            if (ACode == "000001.SH")
                return index;
            if (ACode == "600000.SH")
                return stock;
            // The seed comes from the code, so asking twice for one security gives the same bars.
            // The sector test relies on this to recompute a member's beta.
            return BetaTestWalk(mix(5, ACode), 300);
        };
        const std::vector<q::Bar> noise = BetaTestWalk(3, 300, 0.005);
        // Copying the index first gives the stock the same dates; only the closes are then
        // changed. An index close of 120000 with a noise close of 101000 becomes 121200. The
        // product is taken before the division, as whole-number division the other way round would
        // lose the noise.
        stock = index;
        for (std::size_t i = 0; i < stock.size(); ++i)
            stock[i].close = index[i].close * noise[i].close / 100000;
    }
    std::string Report(const std::string& ACommand) const {
        return CalculatorReport(ACommand, shares, universe, 1, bars);
    }

    std::vector<Security> universe = makeUniverse(1);
    std::vector<Security> shares;
    std::vector<q::Bar> index = BetaTestWalk(11, 300), stock;
    DayBarsOf bars;
};

// The order of the calls fixes the columns of the answer: the code is column 1, beta 2, and so on
// to the observation points in 10. Some functions take the index after the range and others before
// it, hence the two argument strings r and l.
std::string BetaTestFigures(const std::string& ARange, const std::string& AUnlevered) {
    const std::string r = ARange + ",000001.SH", l = "000001.SH," + ARange;
    return "matrix2 functions=[s_risk_beta(zelmcode," + r + ");s_risk_betaadjusted(zelmcode," + r +
           ");s_risk_betaunleveraged(zelmcode," + l + "," + AUnlevered + ");s_risk_betaunleveragedadjusted(zelmcode," +
           l + "," + AUnlevered + ");s_risk_alpha(zelmcode," + l + ");s_risk_betarsquare(zelmcode," + l +
           ");s_risk_betaesd(zelmcode," + l + ");s_risk_betarsr(zelmcode," + l + ");s_risk_observepoints(zelmcode," +
           r + ")] zelmcode=[600000.SH]";
}

TEST_F(StandinBetaAnswers, TheChartsRowsAndTheFiguresComeFromTheSameReturns) {
    const std::string range = "20260201,20260930,2,2";
    const std::string chart =
        "report name=Misc.BetaCalculatorChart zelmCode=[600000.SH] indexCode=[000001.SH] "
        "startDate=[20260201] endDate=[20260930] period=[2] calcType=[2]";
    // Sorting by column 3 orders the rows by index return, so they no longer run by date.
    const auto rows = BetaTestDecode(Report(chart + " sort=[3=asc]"));
    ASSERT_TRUE(rows->Report);
    const int n = rows->Report->RecCount();
    ASSERT_GT(n, 20);
    std::vector<BetaReturn> drawn;
    for (int i = 0; i < n; ++i) {
        // The date is left at 0 because the fit uses the pairs of returns and neither their dates
        // nor their order.
        drawn.push_back({0, rows->Report->GetValueAsFloat(2, i), rows->Report->GetValueAsFloat(3, i)});
        if (i > 0) {
            EXPECT_LE(drawn[i - 1].index, drawn[i].index) << "by the index return, ascending";
        }
    }
    // Without a sort the rows go by date, the dates written yyyy-mm-dd.
    const auto byDate = BetaTestDecode(Report(chart));
    ASSERT_EQ(byDate->Report->RecCount(), n);
    EXPECT_EQ(byDate->Report->GetValueAsString(1, 0).size(), 10u);
    // Dates written yyyy-mm-dd sort as text in calendar order, so comparing strings is enough.
    for (int i = 1; i < n; ++i)
        EXPECT_LT(byDate->Report->GetValueAsString(1, i - 1), byDate->Report->GetValueAsString(1, i));
    EXPECT_EQ(byDate->Report->GetValueAsString(1, n - 1).substr(0, 8), "2026-09-");

    const BetaFit fit = FitBeta(drawn);
    ASSERT_TRUE(fit.valid);
    // The stock is the index times noise with a quarter of its daily deviation, 0.005 against
    // 0.02, so the slope scatters around 1 without being exactly 1.
    EXPECT_GT(fit.beta, 0.8);
    EXPECT_LT(fit.beta, 1.2);
    const auto figures = BetaTestDecode(Report(BetaTestFigures(range, "0.00,0")));
    ASSERT_TRUE(figures->Report);
    ASSERT_EQ(figures->Report->RecCount(), 1);
    ASSERT_EQ(figures->Report->Columns.size(), 11u);
    const auto at = [&](int APosition) { return figures->Report->GetValueAsFloat(APosition, 0); };
    EXPECT_EQ(figures->Report->GetValueAsString(1, 0), "600000.SH");
    EXPECT_NEAR(at(2), fit.beta, 1e-9);
    // The adjusted beta is pulled towards 1: a raw 1.10 becomes 0.33 + 0.737 = 1.067.
    EXPECT_NEAR(at(3), 0.33 + 0.67 * fit.beta, 1e-9);
    EXPECT_NEAR(at(4), fit.beta, 1e-9) << "no leverage removed";
    EXPECT_NEAR(at(5), at(3), 1e-9);
    EXPECT_NEAR(at(6), fit.alpha, 1e-9);
    EXPECT_NEAR(at(7), fit.rSquare, 1e-9);
    EXPECT_NEAR(at(8), fit.residualDeviation, 1e-9);
    EXPECT_NEAR(at(9), fit.betaDeviation, 1e-9);
    EXPECT_EQ(at(10), n);
    // The user's D/E of 100%: beta / (1 + 0.75).
    const auto own = BetaTestDecode(Report(BetaTestFigures(range, "100.00,3")));
    EXPECT_NEAR(own->Report->GetValueAsFloat(4, 0), fit.beta / 1.75, 1e-9);
    // Leverage is removed first and the adjustment applied to the result; the other order would
    // give another number.
    EXPECT_NEAR(own->Report->GetValueAsFloat(5, 0), 0.33 + 0.67 * fit.beta / 1.75, 1e-9);

    // Too short a range: no figures, no rows; an unknown call: no answer.
    EXPECT_EQ(BetaTestDecode(Report(BetaTestFigures("20260202,20260203,2,2", "0.00,0")))->Report->RecCount(), 0);
    EXPECT_EQ(BetaTestDecode(Report("report name=Misc.BetaCalculatorChart zelmCode=[600000.SH] indexCode=[000001.SH] "
                                    "startDate=[20260930] endDate=[20260201] period=[2] calcType=[2]"))
                  ->Report->RecCount(),
              0);
    // One unknown function empties the whole answer, even though the call beside it is a known
    // one.
    EXPECT_EQ(Report("matrix2 functions=[s_risk_beta(zelmcode,20260201,20260930,2,2,000001.SH);s_risk_other(x)] "
                     "zelmcode=[600000.SH]"),
              "");
}

TEST_F(StandinBetaAnswers, TheWaccStartsFromTheCalculatorsBetaAndTheSectorWeighsItsMembersBetas) {
    // The calculator starts with weekly simple returns over the year to the
    // day before the last bar.
    const int32_t last = stock.back().date;
    // Taking 10000 from a yyyymmdd number goes back one year. The walk ends on 20270226, so the
    // range runs from 20260226 to 20270225.
    const int32_t to = dateOf(dayOf(last) - std::chrono::days(1)), from = last - 10000;
    const auto figures =
        BetaTestDecode(Report(BetaTestFigures(std::to_string(from) + "," + std::to_string(to) + ",2,1", "0.00,0")));
    ASSERT_EQ(figures->Report->RecCount(), 1);
    const auto wacc = BetaTestDecode(Report("report name=Misc.WACCCalcInit zelmCode=[600000.SH]"));
    ASSERT_EQ(wacc->Report->RecCount(), 1);
    // The WACC report carries beta rounded to two decimals, so the calculator's figure is rounded
    // the same way before comparing.
    EXPECT_DOUBLE_EQ(wacc->Report->GetValueAsFloat(6, 0),
                     std::round(figures->Report->GetValueAsFloat(2, 0) * 100) / 100);
    // The cost of equity follows: 2.25 + beta (9.8 - 2.25).
    EXPECT_NEAR(wacc->Report->GetValueAsFloat(8, 0), 2.25 + wacc->Report->GetValueAsFloat(6, 0) * 7.55, 0.006);

    const std::string industry =
        "report name=Misc.IndustryBetaCalculator sector=[上证50] indexCode=[000001.SH] startDate=[20260201] "
        "endDate=[20260930] period=[2] calcType=[1] unleveragedType=[0] customValue=[0.00] avgType=";
    const auto equal = BetaTestDecode(Report(industry + "[0]"));
    ASSERT_TRUE(equal->Report);
    const int n = equal->Report->RecCount();
    ASSERT_EQ(n, 50);
    double mean = 0;
    for (int i = 0; i < n; ++i)
        mean += equal->Report->GetValueAsFloat(4, i) / n;
    // Each member's beta is its own against the index.
    const BetaFit first =
        FitBeta(BetaReturns(bars(equal->Report->GetValueAsString(1, 0)), index, 20260201, 20260930, 2, 1));
    EXPECT_NEAR(equal->Report->GetValueAsFloat(4, 0), first.beta, 1e-9);
    EXPECT_NEAR(equal->Report->GetValueAsFloat(9, 0), 0.33 + 0.67 * first.beta, 1e-9);
    // Column 16 of the first row holds text: the average beta, a comma, and the number of members
    // left out.
    const std::string averages = equal->Report->GetValueAsString(16, 0);
    EXPECT_NEAR(testkit::stodC(averages), mean, 0.00005) << averages;
    EXPECT_TRUE(averages.ends_with(",0")) << averages;
    // By shares: the mean weighted by column 11.
    const auto byShares = BetaTestDecode(Report(industry + "[1]"));
    double weighted = 0, total = 0;
    for (int i = 0; i < n; ++i) {
        weighted += byShares->Report->GetValueAsFloat(4, i) * byShares->Report->GetValueAsFloat(11, i);
        total += byShares->Report->GetValueAsFloat(11, i);
    }
    ASSERT_GT(total, 0);
    EXPECT_NEAR(testkit::stodC(byShares->Report->GetValueAsString(16, 0)), weighted / total, 0.00005);
    std::string unknown = industry + "[0]";
    // The length is counted in bytes, 8 for this name in UTF-8, which is what replace expects.
    unknown.replace(unknown.find("上证50"), std::string("上证50").size(), "没有");
    EXPECT_EQ(BetaTestDecode(Report(unknown))->Report->RecCount(), 0);
}

TEST_F(StandinBetaAnswers, MembersWithTooFewReturnsAreLeftOutAndCounted) {
    std::vector<std::string> late;
    for (const SectorRow& row : makeSectors(universe))
        if (row.name == "上证50")
            late.assign(row.codes.begin(), row.codes.begin() + 3);
    ASSERT_EQ(late.size(), 3u);
    // This takes the place of the fixture's function before the report is asked for. The list is
    // captured by copy, and 600000.SH gets an ordinary walk here unless it is one of the three.
    bars = [this, late](const std::string& ACode) -> std::vector<q::Bar> {
        if (ACode == "000001.SH")
            return index;
        // Three members whose bars all come after the range.
        const std::vector<q::Bar> own = BetaTestWalk(mix(5, ACode), 300);
        // The last three bars of a 300-day walk fall on 24 to 26 February 2027, past the range's
        // end on 31 December 2026, so these members have no returns at all.
        return std::find(late.begin(), late.end(), ACode) != late.end() ? std::vector<q::Bar>(own.end() - 3, own.end())
                                                                        : own;
    };
    const auto answer = BetaTestDecode(
        Report("report name=Misc.IndustryBetaCalculator sector=[上证50] indexCode=[000001.SH] startDate=[20260201] "
               "endDate=[20261231] period=[3] calcType=[1] unleveragedType=[0] customValue=[0.00] avgType=[0]"));
    ASSERT_TRUE(answer->Report);
    int members = 0;
    for (const std::string& code : late)
        for (int i = 0; i < answer->Report->RecCount(); ++i)
            members += answer->Report->GetValueAsString(1, i) == code;
    EXPECT_EQ(members, 0);
    const std::string averages = answer->Report->GetValueAsString(16, 0);
    EXPECT_TRUE(averages.ends_with(",3")) << averages;
    // The sector has 50 members; the three left out are counted in the averages text and have no
    // row.
    EXPECT_EQ(answer->Report->RecCount(), 47);
}

// The stand-in's own market: the calculator's default question finds a
// year of common days of 600000.SH and the Shanghai composite.
TEST(StandinBeta, TheMarketsDayBarsGiveAYearOfWeeklyReturns) {
    using namespace std::chrono;
    const auto now = sys_days{year{2026} / 3 / 4} + hours(2);
    const std::vector<Security> universe = makeUniverse(1);
    QuoteMarket market{universe, 1, now};
    // The broker's function refers to market, which therefore has to outlive it; declaring market
    // first ensures that.
    DataBroker broker(universe, 1, [&](const std::string& ACode) { return market.dayBars(ACode); });
    const auto rows =
        BetaTestDecode(broker.report("report name=Misc.BetaCalculatorChart zelmCode=[600000.SH] indexCode=[000001.SH] "
                                     "startDate=[20250304] endDate=[20260303] period=[2] calcType=[1] sort=[3=asc]"));
    ASSERT_TRUE(rows->Report);
    EXPECT_GE(rows->Report->RecCount(), 50);
    // 4 March 2025 to 3 March 2026 touches 53 calendar weeks, so at most 52 returns. The lower
    // bound leaves room for weeks without a common trading day.
    EXPECT_LE(rows->Report->RecCount(), 52);
    const auto figures = BetaTestDecode(broker.report(BetaTestFigures("20250304,20260303,2,1", "0.00,0")));
    ASSERT_EQ(figures->Report->RecCount(), 1);
    EXPECT_EQ(figures->Report->GetValueAsFloat(10, 0), rows->Report->RecCount());
}

}  // namespace
}  // namespace testkit::standin
