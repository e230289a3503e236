#include <gtest/gtest.h>

#include <cstring>

#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/NumberTexts.h"
#include "testkit/standin/DataBroker.h"

namespace testkit::standin {
namespace {

using namespace screener::broker;

std::string Body(const std::string& ACommand) {
    const auto n = static_cast<std::uint32_t>(ACommand.size());
    std::string b(4, '\0');
    std::memcpy(b.data(), &n, 4);
    return b + ACommand;
}

TEST(DataBroker, TheEventsReportComesFromTheUniverseWithMissingValues) {
    const std::vector<Security> universe = makeUniverse(1);
    DataBroker broker(universe, 1);
    const HttpAnswer a = broker.answer(Body("URC_MAEVENTS"));
    TPelmoResponse r;
    r.Deserialize(a.body);
    ASSERT_TRUE(r.ResponseHeader.IsSuccess);
    ASSERT_TRUE(r.Report);
    const TPelmoReport& report = *r.Report;
    EXPECT_EQ(report.Header().Version, 3);
    EXPECT_GE(report.RecCount(), 50);
    ASSERT_EQ(report.Columns.size(), 10u);
    EXPECT_EQ(report.Columns[0]->ColumnName, "ZELMCODE");
    EXPECT_EQ(
        RawValueToAnsiString(report.Columns[0]->DataValues[0], qdtString), universe.empty() ? "" : [&] {
            for (const Security& s : universe)
                if (kindOf(s) == Kind::Share)
                    return s.code;
            return std::string();
        }());
    int missing = 0;
    for (const TPelmoValue& v : report.Columns[4]->DataValues)
        missing += IsNullDouble(PelmoRead<double>(v));
    EXPECT_GT(missing, 0);
    // The same seed, the same bytes.
    EXPECT_EQ(DataBroker(universe, 1).answer(Body("URC_MAEVENTS")).body, a.body);
    EXPECT_EQ(broker.asked(), std::vector<std::string>{"URC_MAEVENTS"});
}

TEST(DataBroker, TheRankingCarriesTheOtherTypesByPosition) {
    DataBroker broker(makeUniverse(1), 1);
    TPelmoResponse r;
    r.Deserialize(broker.answer(Body("URC_RANKING")).body);
    ASSERT_TRUE(r.Report);
    EXPECT_EQ(r.Report->Header().Version, 2);
    std::vector<TPelmoDataType> types;
    for (const auto& c : r.Report->Columns)
        types.push_back(c->DataType);
    EXPECT_EQ(types, (std::vector<TPelmoDataType>{qdtString, qdtSmallInt, qdtWord, qdtInteger, qdtDWord, qdtFloat,
                                                  qdtCustom, qdtMemoURL}));
}

TEST(DataBroker, UnknownCommandsAndBadBodiesGetAnErrorAnswer) {
    DataBroker broker(makeUniverse(1), 1);
    for (const std::string& body : {Body("NOPE"), std::string("xy"), Body("URC_MAEVENTS") + "tail"}) {
        TPelmoResponse r;
        r.Deserialize(broker.answer(body).body);
        EXPECT_FALSE(r.ResponseHeader.IsSuccess);
        EXPECT_EQ(r.Information.rfind("未知的命令", 0), 0u) << r.Information;
    }
}

TEST(DataBroker, BankProductsAreFilteredByTheirBanksAndKeyword) {
    DataBroker broker(makeUniverse(1), 1);
    auto records = [&](const std::string& ACommand) {
        TPelmoResponse r;
        r.Deserialize(broker.answer(Body(platform::text::utf8ToCp936(ACommand))).body);
        return r.Report ? r.Report->RecCount() : -1;
    };
    const std::string head = "report name=Financing.FinancingProductFilter2   issuerID=";
    EXPECT_EQ(records(head + " salingStatus=0"), 2000);
    EXPECT_EQ(records(head + "B001,B002 salingStatus=0"), 2000 / 12 * 2 + 2);
    EXPECT_EQ(records(head + " keyword=[理财1号]"), 1);
    EXPECT_EQ(records("report name=Financing.FinancingProductFilterNodes"), 4);
    EXPECT_EQ(records("report name=Financing.RegionNodes"), 6);
}

TEST(DataBroker, CalculatorsAnswerOneRowFromTheUniverse) {
    const std::vector<Security> universe = makeUniverse(1);
    DataBroker broker(universe, 1);
    const Security* share = nullptr;
    const Security* warrant = nullptr;
    for (const Security& s : universe) {
        if (!share && kindOf(s) == Kind::Share)
            share = &s;
        if (!warrant && kindOf(s) == Kind::Warrant)
            warrant = &s;
    }
    ASSERT_TRUE(share && warrant);
    auto columns = [&](const std::string& ACommand) {
        TPelmoResponse r;
        r.Deserialize(broker.answer(Body(platform::text::utf8ToCp936(ACommand))).body);
        return r.Report && r.Report->RecCount() == 1 ? static_cast<int>(r.Report->Columns.size()) : -1;
    };
    EXPECT_EQ(columns("report name=Misc.DDM.DDMZeroCalcInit zelmCode=" + share->code), 10);
    EXPECT_EQ(columns("report name=Misc.DDM.DDMStageCalcInit zelmCode=" + share->code), 14);
    EXPECT_EQ(columns("report name=Misc.DDM.DDMSteadyCalc zelmCode=" + share->code +
                      " lastClose=[12.5|0;1;1] futureDPS=[0|1;0.2;0.2] riskFreeYield=[0|5;2;2] marketYield=[0|1;9;9]"
                      " beta=[0|1;1;1] riseRate=[3;3;3]"),
              20);
    EXPECT_EQ(columns("report name=Stock.Warrants.WarrantCalculatorDefaultArguments zelmCode=[" + warrant->code +
                      "] analysisDate=[20261201]"),
              20);
    EXPECT_EQ(columns("report name=Stock.Warrants.WarrantCalculator  analysisDate=[20261201] stockPrice=[10] "
                      "warrantPrice=[1] exercisePrice=[9] exerciseProportion=[1] exerciseType=[1] exerciseMethod=[1] "
                      "issueType=[2] totalShareCapital=[10] tradableBalance=[1] maturityDate=[20271231] "
                      "duePutablePrice=[0] riskFreeInterestRate=[2.25] historicVolatility=[30]"),
              16);
    EXPECT_EQ(columns("report name=Misc.DDM.DDMZeroCalcInit zelmCode=NOPE.SH"), -1);
}

// The calculators' figures follow their inputs: WACC's risk-free and market
// choices (the last of each the user's own value), the warrant's calendar
// days to maturity, theta's interest term and a put's negative rho.
TEST(DataBroker, TheCalculatorFiguresFollowTheirInputs) {
    DataBroker broker(makeUniverse(1), 1);
    const auto row = [&](const std::string& ACommand) {
        TPelmoResponse r;
        r.Deserialize(broker.answer(Body(platform::text::utf8ToCp936(ACommand))).body);
        std::vector<std::string> out;
        for (std::size_t i = 0; r.Report && r.Report->RecCount() == 1 && i < r.Report->Columns.size(); ++i) {
            const auto& c = *r.Report->Columns[i];
            out.push_back(c.DataType == qdtDouble ? testkit::fixedC(PelmoRead<double>(c.DataValues[0]), 6)
                                                  : RawValueToAnsiString(c.DataValues[0], qdtString));
        }
        return out;
    };
    const auto wacc = [&](const std::string& AChoices) {
        return row(
            "report name=Misc.WACCCalc zelmCode=[600000.SH] CommonStockPrice=[100] PreferenceStockPrice=[0] "
            "ShortTermDebt=[0] LongTermDebt=[0] Beta=[1] MarketYield=[12] LongTermYield=[5] IncomeTax=[25] " +
            AChoices);
    };
    struct Case {
        const char* choices;
        double riskFree, market;
    } cases[] = {
        {"RiskFreeYield=[1] marketYieldindex=[1] riskFreeValue=[0]", 2.25, 9.8},
        {"RiskFreeYield=[3] marketYieldindex=[4] riskFreeValue=[0]", 2.10, 10.4},
        {"RiskFreeYield=[8] marketYieldindex=[6] riskFreeValue=[3.5]", 3.5, 12},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> v = wacc(c.choices);
        ASSERT_EQ(v.size(), 7u) << c.choices;
        EXPECT_NEAR(testkit::stodC(v[1]), c.riskFree, 1e-9) << c.choices;
        EXPECT_NEAR(testkit::stodC(v[6]), c.market, 1e-9) << c.choices;
        // Beta 1: the cost of equity is the market's yield.
        EXPECT_NEAR(testkit::stodC(v[2]), c.market, 1e-9) << c.choices;
    }

    const auto warrant = [&](const char* AMethod, const char* ARate) {
        return row(std::string("report name=Stock.Warrants.WarrantCalculator  analysisDate=[20261201] stockPrice=[10] "
                               "warrantPrice=[1] exercisePrice=[10] exerciseProportion=[1] exerciseType=[1] "
                               "exerciseMethod=[") +
                   AMethod + "] maturityDate=[20270301] riskFreeInterestRate=[" + ARate + "] historicVolatility=[30]");
    };
    const std::vector<std::string> call = warrant("1", "5"), put = warrant("2", "5"), free = warrant("1", "0");
    ASSERT_EQ(call.size(), 16u);
    EXPECT_EQ(call[10], "90");  // December 1 to March 1: 31 + 31 + 28 days
    EXPECT_GT(testkit::stodC(call[15]), 0);
    EXPECT_LT(testkit::stodC(put[15]), 0);
    // The interest term makes a call's theta more negative, a put's less.
    EXPECT_LT(testkit::stodC(call[14]), testkit::stodC(free[14]));
    EXPECT_GT(testkit::stodC(put[14]), testkit::stodC(call[14]));
}

}  // namespace
}  // namespace testkit::standin

namespace testkit::standin {
namespace {

// The rotation map's days: after the start up to the end, a column per
// member in the order asked, each day's change less the market's.
TEST(DataBroker, TheSectorMapAnswersEachMembersMoveAgainstTheMarketDayByDay) {
    const std::vector<Security> universe = makeUniverse(1);
    const auto bars = [](const std::string& code) {
        std::vector<quote::Bar> out;
        const int64_t step = code == "000001.SH" ? 10 : code == "399001.SZ" ? 30 : 0;
        for (int d = 0; d < 5; ++d)
            out.push_back({20240102 + d, 0, 1000, 1000, 1000, 1000 + step * d, 1, 1});
        return out;
    };
    DataBroker broker(universe, 1, bars);
    TPelmoResponse r;
    r.Deserialize(
        broker.answer(Body("HQ_SECTORMAP startDate=[20240103] endDate=[20240105] zelmCodes=[399001.SZ,000300.SH]"))
            .body);
    ASSERT_TRUE(r.ResponseHeader.IsSuccess);
    ASSERT_TRUE(r.Report);
    ASSERT_EQ(r.Report->Columns.size(), 3u);
    EXPECT_EQ(r.Report->Columns[1]->ColumnName, "399001.SZ");
    ASSERT_EQ(r.Report->RecCount(), 2);  // the 4th and the 5th
    const auto text = [&](std::size_t c, std::size_t row) {
        return RawValueToAnsiString(r.Report->Columns[c]->DataValues[row], r.Report->Columns[c]->DataType);
    };
    EXPECT_EQ(text(0, 0), "20240104");
    // 399001.SZ rose 30 on 1030 while the market rose 10 on 1010.
    EXPECT_NEAR(testkit::stodC(text(1, 0)), 100.0 * 30 / 1030 - 100.0 * 10 / 1010, 0.001);
    EXPECT_NEAR(testkit::stodC(text(2, 1)), -100.0 * 10 / 1020, 0.001);
}

}  // namespace
}  // namespace testkit::standin

namespace testkit::standin {
namespace {

// The analysts' ratings: a row per rated share with every column the
// ratings list reads, ratings 1 to 5, the same seed the same rows.
TEST(DataBroker, TheAnalystRatingsCarryEveryColumnTheListReads) {
    const std::vector<Security> universe = makeUniverse(1);
    const auto bars = [](const std::string&) {
        std::vector<quote::Bar> out;
        for (int d = 0; d < 30; ++d)
            out.push_back({20241201 + d, 0, 1000, 1000, 1000, 1000 + d, 1, 1});
        return out;
    };
    DataBroker broker(universe, 1, bars);
    TPelmoResponse r;
    r.Deserialize(broker.answer(Body("HQ_CELVIS")).body);
    ASSERT_TRUE(r.ResponseHeader.IsSuccess);
    ASSERT_TRUE(r.Report);
    ASSERT_EQ(r.Report->Columns.size(), 17u);
    EXPECT_EQ(r.Report->Columns[8]->ColumnName, "STANDARDRATING");
    ASSERT_GE(r.Report->RecCount(), 10);
    for (int row = 0; row < r.Report->RecCount(); ++row) {
        const int rating = std::stoi(RawValueToAnsiString(r.Report->Columns[8]->DataValues[row], qdtString));
        EXPECT_GE(rating, 1);
        EXPECT_LE(rating, 5);
    }
    EXPECT_EQ(DataBroker(universe, 1, bars).answer(Body("HQ_CELVIS")).body, broker.answer(Body("HQ_CELVIS")).body);
}

}  // namespace
}  // namespace testkit::standin
