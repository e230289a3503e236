// The report data servers over the real quote data layer: cells of the
// special, number, text and date columns, the item ids of a definition, the
// subscription and its updates, and the ranking states.

#include "quotes/reports/DynamicReportServer.h"
#include "quotes/reports/QuoteReportsStartup.h"
#include "quotes/reports/tests/ReportKit.h"
#include "widgets/report/UGPReport.h"

#include <gtest/gtest.h>

namespace quotes::reports::test {
namespace {

using quotedata::reports::rpDatetime;
using quotedata::reports::rpSingle;
using quotedata::reports::rpString;

std::shared_ptr<TZrReportFieldInfo> Column(std::string name, std::string format,
                                           quotedata::reports::TzrReportDataType type, bool local = false,
                                           bool checknull = false) {
    auto f = std::make_shared<TZrReportFieldInfo>();
    f->Name = std::move(name);
    f->Format = std::move(format);
    f->MapName = f->Format;
    f->DataType = type;
    f->IsLocal = local;
    f->Checknull = checknull;
    return f;
}

struct ServerTest : ::testing::Test {
    void SetUp() override {
        q.AddSecurity("600000.SH", "浦发银行");
        q.AddSecurity("000001.SZ", "平安银行");
        info.Name = "报价";
        info.FieldInfos = {Column("StockCode", "", rpString, true), Column("NewPrice", "NewPrice", rpSingle),
                           Column("Change", "ChangeRangeByPercent", rpSingle, false, true),
                           Column("Volume", "Volume", rpSingle)};
        server.InitInstance(q.services);
        server.SetReportInfo(&info);
        server.SetOnDataUpdate([this](const TZrReportUpdateList& l) { updates.push_back(l); });
        server.SetOnListUpdate([this](const std::vector<std::string>& l) { lists.push_back(l); });
    }
    ::widgets::tagGridItem Fill(const std::string& code, const TZrReportFieldInfo& f, int row = 0) {
        ::widgets::tagGridItem cell;
        server.FillItemData(code, row, f, cell);
        return cell;
    }
    QuoteLayer q;
    TZrReportInfo info;
    TZrDynamicReportServer server;
    std::vector<TZrReportUpdateList> updates;
    std::vector<std::vector<std::string>> lists;
};

TEST_F(ServerTest, SpecialColumnsFillFromTheSecurityNotFromQuotes) {
    q.english["600000.SH"] = "SPD Bank";
    struct Case {
        const char* name;
        const char* code;
        const char* text;
        const char* data;
    } cases[] = {
        {"serialid", "600000.SH", "7", "7"},  // the row number passed in
        {"STOCKCODE", "600000.SH", "600000", "600000.SH"},
        {"StockCode", "999999.SH", "", "999999.SH"},  // unknown: empty text, code kept
        {"STOCKNAME", "600000.SH", "浦发银行", "浦发银行"},
        {"EnglishName", "600000.sh", "SPD Bank", "SPD Bank"},  // looked up upper-cased
        {"ENGLISHNAME", "000001.SZ", "", ""},
    };
    for (const Case& c : cases) {
        ::widgets::tagGridItem cell = Fill(c.code, *Column(c.name, "", rpString, true), 7);
        EXPECT_EQ(cell.strText, c.text) << c.name;
        EXPECT_EQ(cell.strData, c.data) << c.name;
    }
}

TEST_F(ServerTest, NumberCellsFormatColourAndMarkChangesOfShownText) {
    server.RequestData({"600000.SH"});
    const TZrReportFieldInfo& price = *info.FieldInfos[1];
    const TZrReportFieldInfo& change = *info.FieldInfos[2];

    // No value in the store yet: the cell stays as it was.
    EXPECT_EQ(Fill("600000.SH", price).strText, "");

    q.Push("600000.SH", {{"NewPrice", 10.5}, {"PrevClose", 10}, {"ChangeRangeByPercent", 0}});
    ::widgets::tagGridItem cell = Fill("600000.SH", price);
    EXPECT_EQ(cell.strText, "10.50");
    EXPECT_EQ(cell.wParam, 0u);                         // a first fill is no change
    EXPECT_EQ(cell.crText, 0x0000FFu);                  // above the previous close
    EXPECT_EQ(Fill("600000.SH", change).strText, "-");  // Checknull and 0

    server.FillItemData("600000.SH", 0, price, cell);
    EXPECT_EQ(cell.wParam, 0u);  // the same text again
    q.Push("600000.SH", {{"NewPrice", 9.5}});
    server.FillItemData("600000.SH", 0, price, cell);
    EXPECT_EQ(cell.strText, "9.50");
    EXPECT_EQ(cell.wParam, 2u);
    EXPECT_EQ(cell.crText, 0x00FF00u);
}

TEST_F(ServerTest, AColumnWithoutAFormatForTheQuoteTypeIsNeverFilledButSpecialOnesAre) {
    q.AddSecurity("00700.HK", "腾讯控股");
    server.RequestData({"00700.HK"});
    q.Push("00700.HK", {{"ChangeRangeByPercent", 1.5}, {"NewPrice", 300}, {"PrevClose", 300}});
    EXPECT_EQ(Fill("00700.HK", *info.FieldInfos[2]).strText, "");
    EXPECT_EQ(Fill("00700.HK", *info.FieldInfos[1]).strText, "300.000");
    EXPECT_EQ(Fill("00700.HK", *Column("STOCKNAME", "", rpString, true)).strText, "腾讯控股");
}

TEST_F(ServerTest, DateCellsShowTheTimeUnlessTheMarketClockAsksForTheDate) {
    auto date = Column("Date", "TradeDate", rpDatetime);
    info.FieldInfos.push_back(date);
    server.SetReportInfo(&info);
    server.RequestData({"600000.SH"});
    q.Push("600000.SH", {{"TradeDate", 20240105}, {"TradeTime", 93000}});
    const quotedata::TZrHQFormatItem* item = q.formats->GetDataFormatObjByName(1, "TradeDate");
    ASSERT_NE(item, nullptr);
    q.clock.showDate = false;
    EXPECT_EQ(Fill("600000.SH", *date).strText, item->CalcAndFormat(93000.0));
    q.clock.showDate = true;
    EXPECT_EQ(Fill("600000.SH", *date).strText, "2024-01-05");
    // Checknull with 0 shows "-".
    q.Push("600000.SH", {{"TradeDate", 0}});
    EXPECT_EQ(Fill("600000.SH", *Column("Date", "TradeDate", rpDatetime, false, true)).strText, "-");
}

TEST_F(ServerTest, ItemIdsAreComputedOncePerQuoteTypeAndAgainForANewDefinition) {
    server.RequestData({"600000.SH", "600036.SH", "000001.SZ"});
    EXPECT_EQ(server.ItemIdComputations(), 2);  // A.SH and A.SZ
    server.RequestData({"600000.SH"});
    EXPECT_EQ(server.ItemIdComputations(), 2);
    server.SetReportInfo(&info);
    server.RequestData({"600000.SH"});
    EXPECT_EQ(server.ItemIdComputations(), 3);
    // Price brings its compare field; the local code column brings nothing.
    const hqcalc::TZrSymbolDataDynArray& symbols = server.Observer()->GetSymbolList();
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].FItemArray, (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST_F(ServerTest, ALowerCaseCodeIsKeptUpperCaseAndItsUpdatesForwardedByColumn) {
    server.RequestData({"600000.sh", "000001.SZ"});
    EXPECT_EQ(server.RequestedCodes(), (std::set<std::string>{"000001.SZ", "600000.SH"}));
    EXPECT_EQ(server.Observer()->GetSymbolList()[0].FZelmCode, "600000.sh");  // the record as given
    q.Push("600000.SH", {{"PrevClose", 10}});
    ASSERT_EQ(updates.size(), 1u);
    ASSERT_EQ(updates[0].count("600000.SH"), 1u);
    EXPECT_EQ(updates[0].at("600000.SH"), std::vector<std::string>{"NewPrice"});  // through its compare field
    // A code no longer subscribed is not reported.
    server.RequestData({"000001.SZ"});
    q.Push("000001.SZ", {{"Volume", 5}});
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[1].at("000001.SZ"), std::vector<std::string>{"Volume"});
    EXPECT_EQ(updates[1].count("600000.SH"), 0u);
}

TEST_F(ServerTest, RankingStatesDecideWhatIsForwarded) {
    server.RequestData({"600000.SH"});
    server.RequestList("全部A股", *info.FieldInfos[1], hqcalc::sdDesc);
    EXPECT_EQ(server.Observer()->GetRankingCondition().FSortItemID, 1);
    EXPECT_EQ(server.GetRankStatus(), rsOpen);
    EXPECT_FALSE(server.Observer()->GetNeedRanking());  // off until restarted
    server.RestartRank();
    EXPECT_TRUE(server.Observer()->GetNeedRanking());
    ASSERT_EQ(q.timers.size(), 1u);
    EXPECT_EQ(q.timers[0].ms, 20000u);

    // Codes end at their first zero byte and never pass their 30 bytes.
    q.Rank({"600000.SH", std::string("000001.SZ\0junk", 14), std::string(40, 'X')});
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], (std::vector<std::string>{"600000.SH", "000001.SZ", std::string(30, 'X')}));

    server.SetRankStatus(rsSuspend);
    EXPECT_EQ(server.GetRankStatus(), rsSuspend);
    EXPECT_TRUE(q.timerAlive[0].expired());
    server.Observer()->SetRankingList({"600000.SH"});  // arriving while suspended
    EXPECT_EQ(lists.size(), 1u);
    server.RestartRank();
    EXPECT_EQ(server.GetRankStatus(), rsOpen);

    server.SetRankStatus(rsClose);
    server.RestartRank();
    EXPECT_EQ(server.GetRankStatus(), rsClose);
    server.SetRankStatus(rsSuspend);
    EXPECT_EQ(server.GetRankStatus(), rsClose);
    EXPECT_FALSE(server.Observer()->GetNeedRanking());

    // A sort column not in the dictionary asks for no ranking.
    server.Observer()->SetRankingCondition({});
    server.RequestList("全部A股", *Column("X", "NoSuchField", rpSingle), hqcalc::sdAsc);
    EXPECT_EQ(server.Observer()->GetRankingCondition().FSortItemID, 0);
}

TEST_F(ServerTest, DestroyedServersLeaveTheQuoteLayer) {
    {
        TZrDynamicReportServer s;
        s.InitInstance(q.services);
        s.SetReportInfo(&info);
        s.SetOnDataUpdate([](const TZrReportUpdateList&) { FAIL() << "called after destruction"; });
        s.RequestData({"600000.SH"});
        EXPECT_EQ(q.tavro->attached.size(), 1u);
    }
    EXPECT_TRUE(q.tavro->attached.empty());
    q.Push("600000.SH", {{"NewPrice", 1}});
}

TEST(ReportServerRegistry, SevenNamesInOrderAndOnlyBuiltOnesMakeServers) {
    TReportServerRegistry reg;
    RegisterReportServers(reg);
    EXPECT_EQ(reg.Names(),
              (std::vector<std::string>{"TZrDynamicReportServer", "TZrOrvaneReportServer", "TZrCelvisReportServer",
                                        "TZrRecommendReportServer", "TZrStrongReportServer", "TZrCloudReportServer",
                                        "TZrF7DynamicReportServer"}));
    TReportServices none;
    auto server = reg.Create("TZrDynamicReportServer", none);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->GetRankStatus(), rsOpen);
    server->RequestData({"600000.SH"});  // no services: nothing happens
    EXPECT_EQ(reg.Create("TZrNoSuchServer", none), nullptr);
    EXPECT_EQ(reg.Create("tzrdynamicreportserver", none), nullptr);
    EXPECT_EQ(reg.Create("TZrStrongReportServer", none), nullptr);
    EXPECT_FALSE(reg.Register("TZrDynamicReportServer", nullptr));
}

}  // namespace
}  // namespace quotes::reports::test
