// The research-view, analyst-rating and F7 servers over doubles of the
// research-view manager, the cloud views and the F7 data centre.

#include "core/sector/tests/SectorFakes.h"
#include "quotedata/IF7DataMgr.h"
#include "quotes/reports/QuoteReportsStartup.h"
#include "quotes/special/CelvisReportServer.h"
#include "quotes/special/F7ReportServer.h"
#include "quotes/special/OrvaneReportServer.h"
#include "quotes/special/SpecialStartup.h"
#include "quotes/special/tests/SpecialKit.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"

namespace quotes::special::test {
namespace {

// Builds one item; writer and title have defaults because the image tests depend on the change
// alone.
TZrReportItem Item(const std::string& code, int change, const std::string& writer = "w",
                   const std::string& title = "t") {
    TZrReportItem i;
    i.FRPZelmCode = code;
    i.FRPAChange = change;
    i.FRPWriter = writer;
    i.FRPTitle = title;
    return i;
}

TEST(OrvaneImageTest, MergesChangesOfOneCode) {
    // Expected merging of several changes into one image. 1 and -1 together give 4 in either
    // order, and 3 wins over 0 and over 1. A lone -1 gives 2, also beside zeros. Without a usable
    // change the result is -1, which differs from image 0 for change 0.
    struct Case {
        std::vector<int> changes;
        int image;
    } cases[] = {
        {{1, -1}, 4},    {{-1, 1}, 4}, {{0, 3}, 3}, {{3, 1}, 3},  {{0}, 0},        {{-1}, 2},
        {{0, 0, -1}, 2}, {{}, -1},     {{-2}, -1},  {{-2, 1}, 1}, {{1, 7, -1}, 4},  // changes without an image add
                                                                                    // nothing
    };
    for (const Case& c : cases) {
        std::vector<TZrReportItem> items;
        for (int ch : c.changes)
            items.push_back(Item("600000.SH", ch));
        EXPECT_EQ(OrvaneImage(items), c.image) << ::testing::PrintToString(c.changes);
    }
}

class OrvaneTest : public SpecialFixture {};

TEST_F(OrvaneTest, ColumnMarksCodesWithTodaysItems) {
    // The first code is in lower case on purpose: it must merge with the third item, so that
    // changes 1 and -1 give image 4.
    orvane->items = {Item("600000.sh", 1, "张三", "上调"), Item("600001.SH", 3, "李四", "首次"),
                     Item("600000.SH", -1, "王五", "下调")};
    TZrOrvaneReportServer server;
    server.InitInstance(layer.services);
    const auto f = Field("Orvane");

    const auto marked = Fill(server, "600000.SH", 0, f);
    EXPECT_EQ(marked.nImg, 4);
    EXPECT_EQ(marked.dwTextStyle, 5u);
    EXPECT_EQ(marked.strText, "600000.SH");
    // The cell's data joins writer and title of each item of the code with a carriage return, in
    // the manager's order.
    EXPECT_EQ(marked.strData, "张三:上调\r王五:下调");

    // A code without items: an empty cell that is no link.
    const auto plain = Fill(server, "000001.SZ", 1, f);
    EXPECT_EQ(plain.nImg, -1);
    EXPECT_EQ(plain.dwTextStyle, 0u);
    EXPECT_EQ(plain.strText, "");
    EXPECT_EQ(plain.strData, "");

    // Other columns are not this server's.
    ::widgets::tagGridItem other;
    // The preset text works as a marker: it survives if the server leaves the cell alone.
    // FillItemData is called directly because Fill takes no cell to preset.
    other.strText = "keep";
    server.FillItemData("600000.SH", 0, Field("Unknown"), other);
    EXPECT_EQ(other.strText, "keep");
}

TEST_F(OrvaneTest, TimerReloadsAndNamesTheColumnForRequestedCodes) {
    TZrOrvaneReportServer server;
    server.InitInstance(layer.services);
    EXPECT_EQ(RunningTimers(TZrOrvaneReportServer::kReloadMs), 1);
    // The requested codes are remembered; a later reload reports on these and not on the codes
    // that happen to have items.
    server.RequestData({"600000.SH", "600001.SH"});
    std::vector<reports::TZrReportUpdateList> updates;
    server.SetOnDataUpdate([&](const reports::TZrReportUpdateList& u) { updates.push_back(u); });
    orvane->items = {Item("600001.SH", 0)};
    FireTimers(TZrOrvaneReportServer::kReloadMs);
    ASSERT_EQ(updates.size(), 1u);
    // Both requested codes are named although just one has an item now, so a cell whose items have
    // vanished is told to refresh as well.
    EXPECT_EQ(updates[0].size(), 2u);
    EXPECT_EQ(updates[0].at("600000.SH"), std::vector<std::string>{"ORVANE"});
    // The field is looked up again after the reload and shows image 0 for change 0, not the -1 of
    // an empty cell.
    EXPECT_EQ(Fill(server, "600001.SH", 0, Field("ORVANE")).nImg, 0);
}

TEST_F(OrvaneTest, WithoutManagerTheColumnStaysEmpty) {
    // The manager is removed before InitInstance, so initialisation itself has to cope with its
    // absence, as does filling a cell.
    SpecialServices().OrvaneManager = nullptr;
    TZrOrvaneReportServer server;
    server.InitInstance(layer.services);
    EXPECT_EQ(Fill(server, "600000.SH", 0, Field("ORVANE")).nImg, -1);
}

// Runs the server over a fake cloud view. Tests put rows into view, then complete the fake request
// by hand to make the server read them and publish a list, so no waiting is needed.
class CelvisTest : public SpecialFixture {
protected:
    void SetUp() override {
        SpecialFixture::SetUp();
        view = &cloudMgr->View("CELVIS");
    }
    std::unique_ptr<TZrCelvisReportServer> Make() {
        auto s = std::make_unique<TZrCelvisReportServer>();
        s->InitInstance(layer.services);
        s->SetOnListUpdate([this](const std::vector<std::string>& l) { lists.push_back(l); });
        return s;
    }
    // A bare pointer to the view that cloudMgr handed out; the test that clears cloudMgr's items
    // does not use it afterwards.
    FakeCloudItem* view = nullptr;
    std::vector<std::vector<std::string>> lists;
};

TEST_F(CelvisTest, ListLeavesOutUnknownCodesAndRowsFollowTheirCodes) {
    // The middle row has a code the program does not know. It is dropped from the list, which
    // shifts the widget's rows against the view's rows from there on.
    view->rows = {{{"STOCKCODE", "600000.SH"}, {"STANDARDRATING", "1"}},
                  {{"STOCKCODE", "999999.SH"}, {"STANDARDRATING", "2"}},
                  {{"STOCKCODE", "600001.SH"}, {"STANDARDRATING", "5"}}};
    auto server = Make();
    server->RestartRank();
    // RestartRank fires the request at once and also starts the refresh timer, whose firing below
    // brings the count to 2.
    EXPECT_EQ(cloudMgr->requests["CELVIS"]->item->fired, 1);
    EXPECT_EQ(RunningTimers(TZrCelvisReportServer::kRefreshMs), 1);
    EXPECT_EQ(logs["sectormap"].front(), "Fire Requested!");
    // A failed download still re-reads the local view.
    cloudMgr->requests["CELVIS"]->Complete(false, "down");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], (std::vector<std::string>{"600000.SH", "600001.SH"}));
    EXPECT_EQ(logs["sectormap"].back(), "600000.SH,600001.SH");
    // The widget's row 1 of 600001.SH reads view row 2.
    EXPECT_EQ(Fill(*server, "600001.SH", 1, Field("Rating")).strText, "强烈看跌");
    EXPECT_EQ(Fill(*server, "600000.SH", 0, Field("Rating")).strText, "强烈看涨");
    FireTimers(TZrCelvisReportServer::kRefreshMs);
    EXPECT_EQ(cloudMgr->requests["CELVIS"]->item->fired, 2);
}

TEST_F(CelvisTest, CellsOfOneRow) {
    // Each case is one view row and the cell it must give. Text is what the user reads and data is
    // the sort key, so the two often differ: attention rates and target prices have 100 added, and
    // 7 becomes "107".
    struct Case {
        std::map<std::string, std::string> row;
        const char* column;
        // The view field to read where it differs from the column's own name, as ORG does for
        // ORGANIZATION; many columns leave it empty and work from fixed fields.
        const char* mapName;
        const char* text;
        // For a price range the low price makes the key: 10~12.5 gives "110". With no low price
        // the high one is used, so 12.5 alone gives "112.5". The arrow compares that same price
        // with the earlier one, as in 10 against 11, which points down.
        const char* data;
        // Colour 0 goes with cells that show no arrow; a rise or fall sets the colour along with
        // the arrow.
        std::uint32_t colour;
    } cases[] = {
        {{{"STANDARDRATING", "0"}}, "RATING", "", "无", "0", 0},
        {{{"STANDARDRATING", "3"}}, "RATING", "", "看平", "3", 0},
        {{{"ATTENTIONRATE", "7"}}, "ATTENTIONRATE", "ATTENTIONRATE", "三次以上", "107", 0},
        {{{"ATTENTIONRATE", "1"}}, "ATTENTIONRATE", "ATTENTIONRATE", "首次关注", "101", 0},
        {{{"ATTENTIONRATE", "1.5"}}, "ATTENTIONRATE", "ATTENTIONRATE", "无", "101.5", 0},
        {{{"LATESTEPS", "0.5"}, {"LASTEPS", "0.5"}}, "EPS", "", "0.5 ↓", "0.5", kFall},
        {{{"LATESTEPS", "0.6"}, {"LASTEPS", "0.5"}}, "EPS", "", "0.6 ↑", "0.6", kRise},
        {{{"LATESTEPS", "0.6"}}, "EPS", "", "0.6", "0.6", 0},
        {{}, "EPS", "", "无", "", 0},
        {{}, "TARGETPRICE", "", "无", "100", 0},
        {{{"HIGHESTTARGETPRICE", "12.5"}, {"LASTLOWESTTARGETPRICE", "12"}},
         "TARGETPRICE",
         "",
         "12.5 ↑",
         "112.5",
         kRise},
        {{{"LOWESTTARGETPRICE", "10"}, {"HIGHESTTARGETPRICE", "12.5"}, {"LASTHIGHESTTARGETPRICE", "11"}},
         "TARGETPRICE",
         "",
         "10~12.5 ↓",
         "110",
         kFall},
        {{{"LOWESTTARGETPRICE", "10"}}, "TARGETPRICE", "", "10", "110", 0},
        {{{"RESEARCHER", "赵六"}, {"ORDEROFCAST", "1"}}, "RESEARCHER", "", "赵六", "9赵六", 0},
        {{{"RESEARCHER", "赵六"}}, "RESEARCHER", "", "赵六", "10赵六", 0},
        {{{"NEWTIME", "20240105"}}, "NEWTIME", "NEWTIME", "01-05", "01-05", 0},
        {{{"ORG", "某证券"}}, "ORGANIZATION", "ORG", "某证券", "某证券", 0},
    };
    auto server = Make();
    for (const Case& c : cases) {
        view->rows = {c.row};
        // The code is added to every case's row because cells are found by code; without it Fill
        // would not reach the row.
        view->rows[0]["STOCKCODE"] = "600000.SH";
        const auto cell = Fill(*server, "600000.SH", 0, Field(c.column, c.mapName));
        EXPECT_EQ(cell.strText, c.text) << c.column;
        EXPECT_EQ(cell.strData, c.data) << c.column;
        EXPECT_EQ(cell.crText, c.colour) << c.column;
    }
    // Not a column of this view: real-time quotes.
    EXPECT_FALSE(std::holds_alternative<std::string>(server->GetDataVale("", "NOSUCH", 0, 0, 5)));
}

TEST_F(CelvisTest, ResearcherSortsByRankDescending) {
    // The researcher's key is 10 minus the rank, followed by the name: rank 3 gives "7乙" and rank
    // 1 gives "9甲". Keys compare as text, so an unranked researcher's "10..." sorts below them
    // both and comes last in descending order.
    view->rows = {{{"STOCKCODE", "600000.SH"}, {"RESEARCHER", "乙"}, {"ORDEROFCAST", "3"}},
                  {{"STOCKCODE", "600001.SH"}, {"RESEARCHER", "甲"}, {"ORDEROFCAST", "1"}}};
    auto server = Make();
    // Completing the request makes the server read the rows, even though RestartRank was not
    // called.
    cloudMgr->requests["CELVIS"]->Complete(true);
    const std::string a = Fill(*server, "600000.SH", 0, Field("RESEARCHER")).strData;
    const std::string b = Fill(*server, "600001.SH", 1, Field("RESEARCHER")).strData;
    EXPECT_GT(b, a);  // descending by the key puts rank 1 first
}

TEST_F(CelvisTest, HintTellsTheWholeStory) {
    // The row gives each line of the hint one source. The target rises since 10 is above the
    // earlier 9, the EPS falls since 0.8 is below 0.9, and rating 2 reads as 看涨. The stock name is
    // not in the row and comes from elsewhere.
    view->rows = {{{"STOCKCODE", "600000.SH"},
                   {"RATEDIRECTION", "维持"},
                   {"STANDARDRATING", "2"},
                   {"LOWESTTARGETPRICE", "10"},
                   {"HIGHESTTARGETPRICE", "12.5"},
                   {"LASTLOWESTTARGETPRICE", "9"},
                   {"LATESTEPS", "0.8"},
                   {"LASTEPS", "0.9"},
                   {"RESEARCHER", "赵六"},
                   {"YEAR", "2023"},
                   {"INDUSTRY", "银行"},
                   {"ORDEROFCAST", "2"}}};
    auto server = Make();
    cloudMgr->requests["CELVIS"]->Complete(true);
    const auto hint = server->GetDataVale("600000.SH", "HINT", 0, 0, 1);
    ASSERT_TRUE(std::holds_alternative<std::string>(hint));
    EXPECT_EQ(std::get<std::string>(hint),
              "【600000】  浦发银行\n"
              "维持投资评级为 \"看涨\"\n"
              "上调目标价为 \"10~12.5\"\n"
              "下调预测EPS为 \"0.8\"\n"
              "——赵六,2023年新财富银行行业第2名");
    // std::get throws when the variant holds another type, so these two lines also fix the types:
    // text for the researcher, a double for the EPS.
    EXPECT_EQ(std::get<std::string>(server->GetDataVale("600000.SH", "RESEARCHER", 0, 0, 1)), "赵六");
    EXPECT_DOUBLE_EQ(std::get<double>(server->GetDataVale("600000.SH", "LATESTEPS", 0, 0, 0)), 0.8);
}

TEST_F(CelvisTest, WithoutPageServerInitialisationFails) {
    // The alias must be missing before InitInstance, since that is where the page server is looked
    // up and its absence reported.
    aliases.clear();
    TZrCelvisReportServer server;
    try {
        server.InitInstance(layer.services);
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "找不到Celvis页面服务器!");
    }
}

TEST_F(CelvisTest, WithoutViewColumnsFallBackAndNothingIsFetched) {
    // With no view there is nothing to request, so RestartRank does not even write its log line.
    // Cells keep what they held, and the hint is an empty variant instead of an empty string.
    cloudMgr->items.clear();
    auto server = Make();
    server->RestartRank();
    EXPECT_TRUE(logs["sectormap"].empty());
    ::widgets::tagGridItem cell;
    cell.strText = "keep";
    server->FillItemData("600000.SH", 0, Field("RATING"), cell);
    EXPECT_EQ(cell.strText, "keep");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(server->GetDataVale("600000.SH", "HINT", 0, 0, 1)));
}

// ---- F7 ----

class FakeF7Item : public TZrRefCounted, public quotedata::IF7SectorItem {
public:
    void PrepareData() override { ++prepared; }
    std::int32_t GetElementCount() override { return 0; }
    std::string GetElementByIndex(std::int32_t, const std::string&) override { return {}; }
    // Cells are keyed "code/NAME". A missing cell gives an empty string, which the server has to
    // treat as no value.
    std::string GetElementByZelmCode(const std::string& code, const std::string& name) override {
        auto it = cells.find(code + "/" + name);
        return it == cells.end() ? std::string() : it->second;
    }
    std::map<std::string, std::string> cells;
    int prepared = 0;
};

// Records each firing with its argument and keeps the server's callback, so the test can deliver a
// reply synchronously by calling onUpdate itself.
class FakeF7Request : public TZrRefCounted, public quotedata::IF7SectorRequest {
public:
    void SetOnDataUpdate(quotedata::TOnDataUpdate v) override { onUpdate = std::move(v); }
    void FireRequest(std::uint32_t AData) override { fired.push_back(AData); }
    quotedata::TOnDataUpdate onUpdate;
    std::vector<std::uint32_t> fired;
};

// Hands out the same item and request whatever name is asked for. The counter tells how often a
// request was looked up, which is separate from how often it was fired.
class FakeF7Mgr : public TZrRefCounted, public quotedata::IF7DataMgr {
public:
    ZrPtr<quotedata::IF7SectorItem> GetSectorItem(const std::string&) override { return item; }
    ZrPtr<quotedata::IF7SectorRequest> GetSectorRequest(const std::string&) override {
        ++requests;
        return request;
    }
    ZrPtr<quotedata::IF7SectorListRequest> GetSectorListRequest() override { return nullptr; }
    ZrPtr<FakeF7Item> item = zrMake<FakeF7Item>();
    ZrPtr<FakeF7Request> request = zrMake<FakeF7Request>();
    int requests = 0;
};

// A sector with a settable type, which the server passes along when it fires a request and checks
// again in the reply.
class ResearchServersTypedSector : public fakes::Sector {
public:
    using fakes::Sector::Sector;
    std::int32_t GetSectorType() override { return type; }
    TStringList GetElements() override { return GetElementAll(); }
    std::int32_t type = 7;
};

TEST_F(SpecialFixture, F7ListFollowsTheSectorAndFillsItsColumns) {
    auto mgr = zrMake<FakeF7Mgr>();
    SpecialServices().F7DataMgr = mgr;
    auto sector = zrMake<ResearchServersTypedSector>("金股", TStringList{"600000.SH", "600001.SH"});
    // Names other than 金股 yield null, which stands for a sector that does not exist.
    SpecialServices().ContextSector = [&](const std::string& n) -> ZrPtr<IZrSector> {
        return n == "金股" ? ZrPtr<IZrSector>(sector) : nullptr;
    };
    TZrF7DynamicReportServer server;
    server.InitInstance(layer.services);
    std::vector<std::vector<std::string>> lists;
    server.SetOnListUpdate([&](const std::vector<std::string>& l) { lists.push_back(l); });

    server.SetSectorName("无此板块");
    // An unknown sector leads to no request lookup at all.
    EXPECT_EQ(mgr->requests, 0);
    server.SetSectorName("金股");
    // The request is fired with the sector's type, 7, as its argument.
    EXPECT_EQ(mgr->request->fired, std::vector<std::uint32_t>{7});
    // The same name once the sector has members does nothing.
    server.SetSectorName("金股");
    EXPECT_EQ(mgr->requests, 1);
    // The timer fires the request again, so fired grows to two entries.
    FireTimers(TZrF7DynamicReportServer::kRequestMs);
    EXPECT_EQ(mgr->request->fired.size(), 2u);

    // The last argument is the sector type of the reply. 8 does not match the current 7, so a late
    // reply for another sector cannot publish a list.
    mgr->request->onUpdate(true, "", 8);  // a reply of another sector type
    EXPECT_TRUE(lists.empty());
    mgr->request->onUpdate(true, "", 7);
    ASSERT_EQ(lists.size(), 1u);
    // The reply carries no codes; the published list is the sector's own members in their order.
    EXPECT_EQ(lists[0], (std::vector<std::string>{"600000.SH", "600001.SH"}));

    // 600001.SH gets no cells, so it shows how columns look without data.
    mgr->item->cells = {{"600000.SH/TARGETPRICE", "12.345"},
                        {"600000.SH/CUSTOMLIST", "http://x/list"},
                        {"600000.SH/RECOMMENDDATE", "2024-01-05"},
                        {"600000.SH/TARGETPRICEURL", "http://x/tp"}};
    const auto price = Fill(server, "600000.SH", 0, Field("TargetPrice"));
    // The price text is rounded to two decimals, from 12.345 to 12.35.
    EXPECT_EQ(price.strText, "12.35");
    EXPECT_EQ(price.dwTextStyle, 5u);
    EXPECT_EQ(price.crText, kRise);
    EXPECT_EQ(Fill(server, "600000.SH", 0, Field("CustomList")).dwTextStyle, 5u);
    // CustomList is a link for a code that has an address and plain for one that has none.
    EXPECT_EQ(Fill(server, "600001.SH", 1, Field("CustomList")).dwTextStyle, 0u);
    EXPECT_EQ(Fill(server, "600000.SH", 0, Field("RecommendDate")).strData, "2024-01-05");
    // Asked for its value, the price column answers with the page address from TARGETPRICEURL and
    // not with the price that the cell shows.
    EXPECT_EQ(std::get<std::string>(server.GetDataVale("600000.SH", "TARGETPRICE", 0, 0, 1)), "http://x/tp");
}

TEST(SpecialStartupTest, BindsEveryNamedServer) {
    registerStartupWidgets();
    registerStartupQuoteReports();
    registerStartupQuoteSpecial();
    EXPECT_TRUE(::widgets::WidgetRegistry().HasTag("STRONGSTOCKSREPORT"));
    // The names are listed first with null factories, and RegisterSpecialReportServers then binds
    // real ones. It fills names already listed and adds none, so the order of the two steps
    // matters.
    reports::TReportServerRegistry reg;
    for (const char* name : {"TZrOrvaneReportServer", "TZrStrongReportServer", "TZrCloudReportServer"})
        reg.Register(name, nullptr);
    RegisterSpecialReportServers(reg);
    reports::TReportServices none;
    // The services are global and may still hold what earlier tests put there; the reset makes
    // sure that each server can be created with no service set.
    SpecialServices() = TSpecialServices{};
    EXPECT_NE(reg.Create("TZrOrvaneReportServer", none), nullptr);
    EXPECT_NE(reg.Create("TZrStrongReportServer", none), nullptr);
    EXPECT_NE(reg.Create("TZrCloudReportServer", none), nullptr);
    EXPECT_FALSE(reg.Has("TZrCelvisReportServer"));  // a name the engine did not list stays unknown
}

}  // namespace
}  // namespace quotes::special::test
