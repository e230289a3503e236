// The cloud server over views held in memory, and its list widget.

#include "quotes/special/CloudReport.h"
#include "quotes/special/CloudReportServer.h"
#include "quotes/special/SpecialServices.h"
#include "quotes/special/tests/SpecialKit.h"
#include "testkit/NumberTexts.h"

namespace quotes::special::test {
namespace {

// Entries are split at the semicolon, and name and number at the comma; each entry gives one line
// with two decimals. A closing semicolon adds no empty line, and a number that cannot be read
// counts as 0.
TEST(CloudTextTest, HolderLinesAndDates) {
    EXPECT_EQ(HolderLines("A,12.5;B,3"), "A   持有12.50%\nB   持有3.00%\n");
    EXPECT_EQ(HolderLines("A,12.5;"), "A   持有12.50%\n");
    EXPECT_EQ(HolderLines("7.5"), "   持有7.50%\n");  // no name
    EXPECT_EQ(HolderLines("A,x"), "A   持有0.00%\n");
    EXPECT_EQ(HolderLines(""), "");
    struct Case {
        double value;
        const char* text;
    } dates[] = {{20240105, "2024-01-05"}, {20240105.9, "2024-01-05"}, {0, "0"},
                 {18491230, "1900-01-01"}, {22000101, "1900-01-01"},   {20241341, "1900-01-01"}};
    for (const Case& c : dates)
        EXPECT_EQ(CloudDateText(c.value), c.text) << c.value;
}

// A view's cell reads as every reader of numbers does (none is 0), whatever
// the locale.
TEST(CloudTextTest, CellNumbersReadAsTheSharedTableSays) {
    // An entry without a value in the shared table is a text that is no number, and it has to read
    // 0 here.
    for (const testkit::TNumberText& c : testkit::kNumberTexts)
        EXPECT_EQ(TextToNumber(std::string(c.text)), c.value.value_or(0)) << "'" << c.text << "'";
}

class CloudTest : public SpecialFixture {
protected:
    // Gives a server that is ready to be started: services first, then the listener, then the
    // view's name and its refresh interval in milliseconds. The listener captures the fixture, and
    // servers made in the same test all add to the same lists.
    std::unique_ptr<TZrCloudReportServer> Make(const std::string& viewName, std::uint32_t interval) {
        auto s = std::make_unique<TZrCloudReportServer>();
        s->InitInstance(layer.services);
        s->SetOnListUpdate([this](const std::vector<std::string>& l) { lists.push_back(l); });
        s->InitCloudInfo(viewName, interval);
        return s;
    }
    // The name has to be one that a server was already made for, since the entry is dereferenced
    // without a check.
    FakeCloudRequest& Request(const std::string& v) { return *cloudMgr->requests[v]; }
    std::vector<std::vector<std::string>> lists;
};

TEST_F(CloudTest, PercentDateAndOtherColumns) {
    // Cells arrive as text. 1.8E308 lies just above the largest double, about 1.797E308, so
    // ADDRANGE and BIG have no finite number to show.
    auto& view = cloudMgr->View("HOLD");
    view.rows = {{{"STOCKCODE", "600000.SH"},
                  {"NOWHOLD", "0"},
                  {"LASTHOLD", "-1.234"},
                  {"TONOW", "2.345"},
                  {"ADDRANGE", "1.8E308"},
                  {"UPDATEDATE", "20240105"},
                  {"NAME", "某基金"},
                  {"AMOUNT", "abc"},
                  {"BIG", "1.8E308"}}};
    auto server = Make("HOLD", 0);
    // Percent columns carry the sign in the text only and take their colour from the number:
    // -1.234 shows -1.23% as falling, 2.345 shows 2.35% as rising, and 0 is level. Other columns
    // have colour 0, so the same oversized value is level under ADDRANGE and uncoloured under BIG.
    // Mixed case in the column name and a lower-case prefix both still match.
    struct Case {
        const char* name;
        const char* map;
        quotedata::reports::TzrReportDataType type;
        const char* text;
        const char* data;
        std::uint32_t colour;
    } cases[] = {
        {"NowHold", "CLOUD:NOWHOLD", quotedata::reports::rpSingle, "0.00%", "0.00", kLevel},
        {"LASTHOLD", "cloud:LASTHOLD", quotedata::reports::rpSingle, "-1.23%", "-1.23", kFall},
        {"TONOW", "CLOUD:TONOW", quotedata::reports::rpSingle, "2.35%", "2.35", kRise},
        {"ADDRANGE", "CLOUD:ADDRANGE", quotedata::reports::rpSingle, "-", "-", kLevel},
        {"UPDATEDATE", "CLOUD:UPDATEDATE", quotedata::reports::rpString, "2024-01-05", "2024-01-05", 0},
        {"FUND", "CLOUD:NAME", quotedata::reports::rpString, "某基金", "某基金", 0},
        {"AMOUNT", "CLOUD:AMOUNT", quotedata::reports::rpSingle, "0.00", "0.00", 0},  // no number reads 1e-8
        {"BIG", "CLOUD:BIG", quotedata::reports::rpSingle, "-", "-", 0},
    };
    for (const Case& c : cases) {
        // The text is what the cell shows and the data is what sorting compares, so the two are
        // checked apart.
        const auto cell = Fill(*server, "600000.SH", 0, Field(c.name, c.map, c.type));
        EXPECT_EQ(cell.strText, c.text) << c.name;
        EXPECT_EQ(cell.strData, c.data) << c.name;
        EXPECT_EQ(cell.crText, c.colour) << c.name;
    }
    // Without the prefix, or with nothing after it: real-time quotes.
    for (const char* map : {"NOWHOLD", "CLOUD:"}) {
        ::widgets::tagGridItem cell;
        // The marker text shows whether anything wrote to the cell; it has to survive, because
        // these map names do not lead to the view.
        cell.strText = "keep";
        server->FillItemData("600000.SH", 0, Field("NOWHOLD", map), cell);
        EXPECT_EQ(cell.strText, "keep") << map;
    }
}

TEST_F(CloudTest, ListKeepsRepeatsAndRowsFollowTheFirstRow) {
    auto& view = cloudMgr->View("VALUEDISCOVERY");
    // 600000.SH has two rows and 999999.SH is a code the quote layer does not know. The published
    // list keeps the repeat and leaves out the unknown code, so four rows give three entries.
    view.rows = {{{"STOCKCODE", "600000.SH"},
                  {"NAME", "first"},
                  {"ORGANIZATION", "机构"},
                  {"RESEARCHER", "甲"},
                  {"CELVIS", "买入"}},
                 {{"STOCKCODE", "999999.SH"}, {"NAME", "unknown"}},
                 {{"STOCKCODE", "600001.SH"}, {"NAME", "third"}},
                 {{"STOCKCODE", "600000.SH"}, {"NAME", "second"}}};
    auto server = Make("VALUEDISCOVERY", 0);
    server->RestartRank();
    // A failed download still publishes the rows the view holds, and the reason goes to the log.
    Request("VALUEDISCOVERY").Complete(false, "timeout");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], (std::vector<std::string>{"600000.SH", "600001.SH", "600000.SH"}));
    // The log lines are compared letter for letter, their spelling included.
    EXPECT_EQ(logs["CloudReportLog"], (std::vector<std::string>{
                                          "VALUEDISCOVERY: Data Request Sended!!",
                                          "VALUEDISCOVERY: Data DownLoad Failed!!, Error Info: timeout",
                                          "VALUEDISCOVERY: 600000.SH,600001.SH,600000.SH",
                                      }));
    const auto f = Field("NAME", "CLOUD:NAME");
    // Cells are looked up by code and not by list position, so the repeat at position 2 shows the
    // name from the first row.
    EXPECT_EQ(Fill(*server, "600000.SH", 2, f).strText, "first");
    EXPECT_EQ(Fill(*server, "600001.SH", 1, f).strText, "third");
    // The hint joins organisation, researcher and rating with two spaces. The key is
    // case-sensitive: in lower case it yields an empty variant.
    EXPECT_EQ(std::get<std::string>(server->GetDataVale("600000.SH", "HINT", 0, 2, 1)), "机构  甲  买入");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(server->GetDataVale("600000.SH", "hint", 0, 0, 1)));
}

TEST_F(CloudTest, StrongHolderHint) {
    // For this view the hint has another form: the holder in brackets, then the lines that
    // HolderLines makes from the HINT column.
    cloudMgr->View("STRONGHOLDER").rows = {
        {{"STOCKCODE", "600000.SH"}, {"STRONGHOLDER", "社保"}, {"HINT", "A,12.5;B,3"}}};
    auto server = Make("STRONGHOLDER", 0);
    EXPECT_EQ(std::get<std::string>(server->GetDataVale("600000.SH", "HINT", 0, 0, 1)),
              "【社保】\nA   持有12.50%\nB   持有3.00%\n");
}

TEST_F(CloudTest, IntervalZeroFetchesOncePerRestart) {
    cloudMgr->View("V");
    auto server = Make("V", 0);
    server->RestartRank();
    server->RestartRank();
    // With interval 0 no timer runs, not even one of the default length, so the count stays at the
    // two restarts.
    FireTimers(TZrCloudReportServer::kDefaultIntervalMs);
    EXPECT_EQ(Request("V").item->fired, 2);
    EXPECT_FALSE(server->RequestTimer()->Running());

    // The second server works on the request of the same view, so its count goes on from 2: the
    // restart makes it 3 and the timer 4.
    auto timed = Make("V", 5000);
    timed->RestartRank();
    EXPECT_EQ(RunningTimers(5000), 1);
    FireTimers(5000);
    EXPECT_EQ(Request("V").item->fired, 4);
    // Closed ranking asks nothing.
    timed->SetRankStatus(reports::rsClose);
}

TEST_F(CloudTest, UnknownViewPublishesNothingAndFallsBack) {
    // No view of this name is held, so there are no rows to publish and a CLOUD column leaves its
    // cell as it was.
    auto server = Make("NOSUCHVIEW", 0);
    server->RestartRank();
    EXPECT_TRUE(lists.empty());
    ::widgets::tagGridItem cell;
    cell.strText = "keep";
    server->FillItemData("600000.SH", 0, Field("NOWHOLD", "CLOUD:NOWHOLD"), cell);
    EXPECT_EQ(cell.strText, "keep");
}

TEST_F(CloudTest, ServerGoneBeforeCompletionIsNotCalled) {
    cloudMgr->View("V").rows = {{{"STOCKCODE", "600000.SH"}}};
    auto server = Make("V", 0);
    auto callback = Request("V").onUpdate;  // held by a download still running
    // Destroying the server clears the callback on the request, but the copy taken above still
    // exists. Calling that copy must not reach the dead server, so it cannot rely on a bare
    // pointer to it.
    server.reset();
    EXPECT_FALSE(Request("V").onUpdate);
    callback(true, 0, "");
    EXPECT_TRUE(lists.empty());
}

// ---- the cloud list widget ----

::widgets::tagGridRow Row(const std::string& data) {
    ::widgets::tagGridRow r;
    ::widgets::tagGridItem item;
    item.strData = data;
    r.vctItem.Add(item);
    return r;
}

TEST(CloudReportTest, ColumnCompares) {
    auto field = [](const char* name, quotedata::reports::TzrReportDataType type) {
        reports::TZrReportFieldInfo f;
        f.Name = name;
        f.DataType = type;
        return f;
    };
    // SAMECOUNT is declared as text but compares as a number: "9" comes before "10", where a text
    // compare would put it after. A text that is no number counts as 0.
    const auto count = CloudColumnCompare(field("SAMECOUNT", quotedata::reports::rpString));
    const auto number = CloudColumnCompare(field("NOWHOLD", quotedata::reports::rpSingle));
    ASSERT_TRUE(count);
    ASSERT_TRUE(number);
    EXPECT_FALSE(CloudColumnCompare(field("NAME", quotedata::reports::rpString)));  // the grid's default
    struct Case {
        const ::widgets::TSortCompare* compare;
        const char* left;
        const char* right;
        int result;
    } cases[] = {
        {&count, "9", "10", -1},        {&count, "10", "9", 1},   {&count, "x", "0", 0},
        {&number, "-1.23", "0.00", -1}, {&number, "9", "10", -1}, {&number, "0.000000001", "0", 0},
        {&number, "abc", "0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ((*c.compare)(Row(c.left), Row(c.right), 0), c.result) << c.left << " " << c.right;
}

TEST_F(CloudTest, EachListReplacesThePublishedSector) {
    std::vector<std::pair<std::string, std::vector<std::string>>> published;
    SpecialServices().PublishSector = [&](const std::string& name, const std::vector<std::string>& codes) {
        published.emplace_back(name, codes);
    };
    // The widget is on no frame here; publishing needs only the sector name and the codes.
    TGPCloudReport report;
    report.DataItem().FSectorName = "云板块";
    report.OnRefreshList({"600000.SH", "600001.SH"});
    report.OnRefreshList({"000001.SZ"});
    // Both lists are published under the same name, and the second holds only its own code: lists
    // are replaced, not merged.
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[1].first, "云板块");
    EXPECT_EQ(published[1].second, std::vector<std::string>{"000001.SZ"});
}

}  // namespace
}  // namespace quotes::special::test
