#include <gtest/gtest.h>

#include "bond/quotes/uZrBQMoneyMarket.h"

namespace bond::quotes {
namespace {

const std::string kTodayCols =
    "cols=_repoCode,_oQprice,_highestPri,_lowestPric,_newestPric,_tradeAmoun,_aRPrice,_cQpriceY,_aRPriceY";

TEST(BQMoneyMarket, TodayFormsAskWhatTheirTabShowsForTheRowsCode) {
    const struct {
        TBQMMKind kind;
        int page;
        std::string code;
        std::string cmd;
        int source;
        bool rowTime, last;
    } cases[] = {
        {TBQMMKind::PS, 0, "R001", "report name=RepoHQDetailReport2 repoCode=R001", 1, true, false},
        {TBQMMKind::PS, 0, " ", "report name=RepoHQDetailReport2", 1, true, false},
        {TBQMMKind::PSDetail, 0, "R007", "report name=RepoTodayTrade " + kTodayCols + " repoCode=R007", 1, true, false},
        {TBQMMKind::PSDetail, 0, "", "report name=RepoTodayTrade " + kTodayCols, 1, true, false},
        {TBQMMKind::PS, 1, "R007",
         "report name=B1.BQ.RepoHistoryTrade beginDate=20261129 endDate=20261229 tradeCode=R007", 0, false, false},
        {TBQMMKind::BO, 0, "OR001", "report name=BORepoDeal repoCode=OR001", 1, true, true},
        {TBQMMKind::BODetail, 1, "OR007", "report name=BoRepoDealHQDetailReport2 repoCode=OR007", 1, true, true},
        {TBQMMKind::BO, 2, "OR1M",
         "report name=B1.BQ.BORepoHistoryTrade beginDate=20261129 endDate=20261229 tradeCode=OR1M", 0, false, false},
        {TBQMMKind::IBO, 1, "IBO001", "report name=IBOTodayTradeDetail2 zelmCode=IBO001.IB", 1, true, true},
        {TBQMMKind::IBO, 1, "IBO001.IB", "report name=IBOTodayTradeDetail2 zelmCode=IBO001.IB", 1, true, true},
        {TBQMMKind::IBO, 2, "IBO1M",
         "report name=B1.BQ.IBOHistoryTrade beginDate=20261129 endDate=20261229 zelmCode=IBO1M.IB", 0, false, false},
        // Lending's latest rows tab asks nothing; a code from a row that could
        // add a pair to the command asks nothing either.
        {TBQMMKind::IBO, 0, "IBO001", "", 0, false, false},
        {TBQMMKind::PS, 0, "R001 bondType=x", "", 0, false, false},
    };
    for (const auto& c : cases) {
        const TBQRequest r = BQMMChildRequest(c.kind, c.page, c.code, "20261129", "20261229");
        EXPECT_EQ(r.CMD, c.cmd) << c.code;
        if (c.cmd.empty())
            continue;
        EXPECT_EQ(r.DataSource, c.source) << c.cmd;
        EXPECT_EQ(r.HasRowTime, c.rowTime) << c.cmd;
        EXPECT_EQ(r.IsLastAlwaysBottom, c.last) << c.cmd;
    }
    const TBQRequest main = BQMMMainRequest(TBQMMKind::PS);
    EXPECT_EQ(main.CMD, "report name=RepoTodayTrade " + kTodayCols);
    EXPECT_EQ(main.DataSource, 1);
    EXPECT_TRUE(main.HasRowTime);
    EXPECT_TRUE(main.IsLastAlwaysBottom);
    EXPECT_EQ(BQMMMainRequest(TBQMMKind::IBO).CMD, "report name=IBOTodayTrade");
}

TEST(BQMoneyMarket, ColumnSetsByKindAndQuoteType) {
    EXPECT_EQ(BQMMColumns(TBQMMKind::PS, TBQMMSet::Today).Columns.at(1), "回购代码");
    EXPECT_EQ(BQMMColumns(TBQMMKind::BO, TBQMMSet::Today).Columns.at(1), "交易品种");
    // Lending puts its latest rate before the high.
    EXPECT_EQ(BQMMColumns(TBQMMKind::IBO, TBQMMSet::Today).Columns.at(3), "最新利率");
    EXPECT_EQ(BQMMColumns(TBQMMKind::PS, TBQMMSet::Intraday).Columns.size(), 11u);
    EXPECT_EQ(BQMMColumns(TBQMMKind::PS, TBQMMSet::LastMonth).Band, "");
    EXPECT_EQ(BQMMColumns(TBQMMKind::BO, TBQMMSet::LastMonth).Columns.at(2), "交易日期");
    // The buyout legs: both quote types give 19 columns today, 20 in the history.
    EXPECT_EQ(BQLegColumns(TBQLegGrid::Today, 2).Columns.size(), 19u);
    EXPECT_EQ(BQLegColumns(TBQLegGrid::History, 2).Columns.size(), 20u);
    EXPECT_EQ(BQLegColumns(TBQLegGrid::History, 2).Fixed, 4);
    EXPECT_EQ(BQLegColumns(TBQLegGrid::Intraday, 0).Columns.at(8), "累计成交量(万元)");
    EXPECT_EQ(BQLegColumns(TBQLegGrid::Today, 1).Columns.at(3), "开盘收益率");
    EXPECT_EQ(BQForwardColumns(true, 2).Columns.size(), 20u);
    EXPECT_EQ(BQForwardColumns(false, 0).Columns.at(3), "交易品种");
    EXPECT_EQ(BQMMHistoryColumns(TBQMMHistoryKind::BOFirstDetail, 1).Columns.at(5), "收盘收益率");
    EXPECT_EQ(BQMMHistoryColumns(TBQMMHistoryKind::BOFirstDetail, 2).Columns.size(), 15u);
}

TEST(BQMoneyMarket, HistoryBuyoutForwardAndBrokerRequests) {
    const struct {
        TBQRequest got;
        std::string want;
    } cases[] = {
        {BQMMHistoryRequest(TBQMMHistoryKind::PSRepo, "20261222", "20261229", "全部", 0),
         "report name=B1.BQ.RepoHistoryTrade beginDate=20261222 endDate=20261229 tradeCode=全部"},
        // The lists' last, empty item sends an empty code.
        {BQMMHistoryRequest(TBQMMHistoryKind::IBODetail, "20261222", "20261228", "", 12),
         "report name=B1.BQ.IBODetailHistory2 beginDate=20261222 endDate=20261228 tradeCode="},
        {BQMMHistoryRequest(TBQMMHistoryKind::BODetail, "20261222", "20261228", "OR007", 2),
         "report name=B1.BQ.BoDealDetailHistory2 beginDate=20261222 endDate=20261228 tradecode=OR007"},
        {BQMMHistoryRequest(TBQMMHistoryKind::BOMaturityDetail, "20261222", "20261228", "收益率", 1),
         "report name=B1.BQ.BoMaturityDetailHistory2 beginDate=20261222 endDate=20261228 type=1"},
        {BQBuyoutRequest(1, 2, "", "", ""), "report name=BORepoFirst type=2"},
        {BQBuyoutRequest(4, 0, "", "", ""), "report name=BORepoFirstDetail2  type=0"},
        {BQBuyoutRequest(8, 1, "20261129", "20261229", ""),
         "report name=B1.BQ.BORepoMaturityHistoryTrade type=1 beginDate=20261129 endDate=20261229"},
        {BQBuyoutRequest(3, 1, "", "", ""), ""},
        {BQForwardRequest(0, "全部"), "report name=BondFuture type=0 termCode=全部"},
        {BQForwardRequest(1, ""), "report name=BondFuture type=1 termCode="},
        {BQForwardHistoryRequest("20261129", "20261229", "BFd1M", 2),
         "report name=B1.BQ.BondFutureHistoryTrade beginDate=20261129 endDate=20261229 tradeCode=BFd1M type=2"},
        {BQBrokerRequest("全部", "全部", "全部", "0"),
         "report name=CashBondReport bondType=全部 couponType=全部 remainYear=全部"},
        {BQBrokerRequest("国债", "固息债", "1-3年", " 01 "),
         "report name=CashBondReport bondType=国债 couponType=固息债 remainYear=1-3年 zelmCode=01"},
        // A typed code that would add a pair is left out.
        {BQBrokerRequest("全部", "全部", "全部", "01=x"),
         "report name=CashBondReport bondType=全部 couponType=全部 remainYear=全部"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got.CMD, c.want);
    EXPECT_EQ(BQBrokerRequest("全部", "全部", "全部", "").DataSource, 1);
    // The second broker's extension: a one-character code and one that
    // would add a pair are left out.
    EXPECT_EQ(BQSITICOParams("全部", "全部", "全部", "0"),
              " dataSource=2 bondType=全部 couponType=全部 remainYear=全部");
    EXPECT_EQ(BQSITICOParams("国债", "全部", "其它", "01"),
              " dataSource=2 bondType=国债 couponType=全部 remainYear=其它 zelmCode=01");
    EXPECT_EQ(BQSITICOParams("全部", "全部", "全部", "01 name=x"),
              " dataSource=2 bondType=全部 couponType=全部 remainYear=全部");
}

TEST(BQMoneyMarket, BrokerSidesWithoutAYieldReadBidAndOffer) {
    EXPECT_EQ(BQBrokerCellText(7, "-1.0000"), "Bid");
    EXPECT_EQ(BQBrokerCellText(8, "-1.0000"), "Offer");
    EXPECT_EQ(BQBrokerCellText(6, "-1.0000"), "-1.0000");
    EXPECT_EQ(BQBrokerCellText(7, "-1.00001"), "-1.00001");
    EXPECT_EQ(BQBrokerCellText(8, "2.1500"), "2.1500");
}

}  // namespace
}  // namespace bond::quotes
