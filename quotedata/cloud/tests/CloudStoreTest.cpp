/*
 * Runs the cloud store from definition text to rows read back, mostly against the fixture's
 * loopback server. The CloudStore fixture holds a request and a data item of view V and records
 * each update with the row count seen at that moment, which shows whether the rows were there
 * before the event. A typical test sets an answer, fetches, and compares update, rows and the
 * requests the server saw. The plain tests check definitions, command texts, opening the database
 * and finding the server without a download.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/download/ZrHttpDownLoader.h"
#include "core/url/UrlMgr.h"
#include "outside/Sqorra/Sqorra.h"
#include "quotedata/cloud/tests/CloudFixture.h"
#include "quotedata/cloud/uZrCloudDataRequest.h"

using namespace quotedata::cloud;
using namespace quotedata::cloud::tests;

namespace {

// One update as the handler received it; data is the number given to FireRequest and ties the
// event to its request.
struct Update {
    bool ok;
    std::uint32_t data;
    std::string error;
    int rowsThen;  // rows in the table when the event ran
};

struct CloudStore : CloudFixture {
    std::vector<Update> updates;
    std::shared_ptr<ICloudDataRequest> request;
    std::shared_ptr<ICloudDataItem> item;

    void SetUp() override {
        // The base goes first, because it creates the store that the next lines ask for objects.
        CloudFixture::SetUp();
        request = mgr->GetCloudDataRequest("V");
        ASSERT_TRUE(request);
        item = mgr->GetCloudDataItem("V");
        ASSERT_TRUE(item);
        request->SetOnCloudDataUpdate([this](bool ok, std::uint32_t data, const std::string& error) {
            // The query is run again inside the event, so the count is that of the table now and
            // not of an earlier query.
            item->PrepareData();
            updates.push_back({ok, data, error, item->GetRowCounts()});
        });
    }
    void TearDown() override {
        // The request and the item came from the store and are released before the base lets the
        // store go.
        request.reset();
        item.reset();
        CloudFixture::TearDown();
    }
    // Fires one download and waits for its update.
    Update fetch(std::uint32_t data, const std::string& code = "600000") {
        // Counted before firing, so the wait ends with a new update and not with one left from an
        // earlier fetch.
        const std::size_t before = updates.size();
        auto ri = request->GetRequestItem();
        ri->SetRequestParam("code", code);
        ri->FireRequest(data);
        // The caller lets go of the item at once; the update has to arrive without it.
        ri.reset();
        EXPECT_TRUE(pumpUntil([&] { return updates.size() > before; }));
        // After a timeout the result is an empty Update with ok false, so back() is not called on
        // a vector that may be empty.
        return updates.size() > before ? updates.back() : Update{};
    }
    int rows() {
        item->PrepareData();
        return item->GetRowCounts();
    }
};

// A text cell read as a number takes the shared grammar: one sign, no
// hexadecimal, no "inf" or "nan"; what is none reads as the marker (0 as an
// integer).
TEST_F(CloudStore, TextCellsReadAsNumbersByTheSharedGrammar) {
    setAnswer(reportAnswer(
        encodeTextReport({"A", "B"}, {{"1", " 2.5 "}, {"2", "+-5"}, {"3", "inf"}, {"4", "nan"}, {"5", "+7"}})));
    ASSERT_TRUE(fetch(1).ok);
    // SQL promises no row order without ORDER BY. X is text, and single digits sort the same as
    // text and as numbers.
    item->PrepareData("SELECT * FROM V ORDER BY X");
    ASSERT_EQ(item->GetRowCounts(), 5);
    // " 2.5 " shows that blanks around a number are accepted, and "+-5" that a second sign is not.
    const double want[] = {2.5, kCloudNotANumber, kCloudNotANumber, kCloudNotANumber, 7};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(item->ValueAsDouble(r, 1), want[r]) << "row " << r;
    // As an integer, by the shared integer grammar; none reads 0.
    const std::int32_t wantInt[] = {0, 0, 0, 0, 7};
    // The first row gives 0 and not 2: a text with a fraction is not cut to its whole part.
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(item->ValueAsInt(r, 1), wantInt[r]) << "row " << r;
}

// The child elements are called f, p and c here but field, param and column in the fixture: the
// reader goes by the parent and the attributes, not by these names. The unknown element other is
// passed over.
TEST(CloudDefinition, BuildsTheStatementTexts) {
    testkit::TempDir dir;
    const auto file = dir.write("r.xml", R"xml(<r><table name="T" constraint="PRIMARY KEY(A)" bappend="YES">
        <fields><f name="A"/><f name="B"/></fields><requestcmd cmd="Q"><p name="a" value="1"/></requestcmd></table>
        <view name="V" relatetable="T"><c name="X" mapname="A"/><c name="Y" mapname="B"/></view><other/></r>)xml");
    TCloudReportDefinition def;
    ASSERT_TRUE(LoadCloudReportDefinition(file, def));
    EXPECT_EQ(def.Table.FCreateQuery, "CREATE TABLE IF NOT EXISTS T (A TEXT, B TEXT,PRIMARY KEY(A));");
    EXPECT_EQ(def.Table.FInsertQuery, "INSERT INTO T VALUES($A, $B);");
    // The empty condition leaves the blank before the semicolon.
    EXPECT_EQ(def.View.FCreateQuery, "CREATE VIEW IF NOT EXISTS V AS SELECT A AS X, B AS Y FROM T ;");
    EXPECT_TRUE(def.Table.FbAppend);
    EXPECT_EQ(def.Table.FnCount, 2);
    EXPECT_EQ(def.View.FViewMapNames, "A,B");
    EXPECT_EQ(def.Cmd.GetRequestCmd(), "Q a=[1]");
    EXPECT_FALSE(LoadCloudReportDefinition(dir / "missing.xml", def));
}

TEST(CloudDefinition, RequestCommandRefusesBracketsInValues) {
    TCloudRequestCmd cmd;
    cmd.FCmd = "Get";
    EXPECT_EQ(cmd.GetRequestCmd(), "Get");
    cmd.SetParam("code", "600000");
    cmd.SetParam("day", "");
    // Setting code again replaces its value in place, so it stays ahead of day in the command.
    cmd.SetParam("code", "000001");
    EXPECT_EQ(cmd.GetRequestCmd(), "Get code=[000001] day=[]");
    EXPECT_EQ(cmd.GetParams(), "code,day");
    EXPECT_EQ(cmd.WithoutValues().GetRequestCmd(), "Get code=[] day=[]");
    // The first value would close day early and open a second parameter; a single bracket of
    // either kind is refused as well.
    for (const char* bad : {"1] admin=[1", "[", "a]"}) {
        cmd.SetParam("day", bad);
        EXPECT_THROW(cmd.GetRequestCmd(), EConvertError) << bad;
    }
}

TEST_F(CloudStore, DownloadFillsTheTableBeforeItsOneUpdate) {
    // The file's own values stay with the report item; requests start empty.
    setAnswer(reportAnswer(encodeTextReport({"A", "B"}, {{"1", "x"}, {"2", ""}, {"3", "z"}})));
    const Update u = fetch(42);
    EXPECT_TRUE(u.ok) << u.error;
    EXPECT_EQ(u.data, 42u);
    // The handler already saw three rows, so the import was finished before the event ran.
    EXPECT_EQ(u.rowsThen, 3);
    ASSERT_EQ(updates.size(), 1u);
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, core::TZrHttpDownLoader::BuildPostStream("GetSample code=[600000] day=[]"));

    // Read back through the view, by position and by name.
    item->PrepareData("SELECT * FROM V ORDER BY X");
    EXPECT_EQ(item->GetColCounts(), 2);
    // By position the arguments are row and column, by name they are name and row. Row 1, column 0
    // is X of the second row, hence 2.
    EXPECT_EQ(item->ValueAsInt(1, 0), 2);
    // The lower-case name finds the column Y.
    EXPECT_EQ(item->ValueAsString("y", 0), "x");
    EXPECT_DOUBLE_EQ(item->ValueAsDouble(1, 1), 0.00000001);  // an empty cell
    EXPECT_DOUBLE_EQ(item->ValueAsDouble("X", 2), 3.0);
    EXPECT_EQ(item->ValueAsInt(0, 1), 0);  // "x" is no integer
    // An unknown column and a row past the end both read as zero instead of throwing.
    EXPECT_EQ(item->ValueAsInt("NOPE", 0), 0);
    EXPECT_EQ(item->ValueAsDouble(9, 0), 0.0);
    EXPECT_EQ(logLines.size(), 2u);
    EXPECT_EQ(item->ExecuteSQL("SELECT X FROM V ORDER BY X"), (std::vector<std::string>{"1", "2", "3"}));

    // A zipped answer replaces the rows of a table that does not append.
    setAnswer(reportAnswer(encodeTextReport({"A", "B"}, {{"9", "zipped"}}), true));
    EXPECT_TRUE(fetch(7).ok);
    // T is defined with bappend "no", so the three earlier rows are gone and only the new one is
    // left.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(item->ValueAsString("Y", 0), "zipped");
}

TEST_F(CloudStore, FailedImportsKeepTheOldRows) {
    setAnswer(reportAnswer(encodeTextReport({"A", "B"}, {{"1", "x"}, {"2", "y"}})));
    ASSERT_TRUE(fetch(1).ok);
    const std::string good = reportAnswer(encodeTextReport({"A", "B"}, {{"5", "a"}, {"6", "b"}}));
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    // The duplicate key gets furthest: the old rows are deleted and key 5 is inserted once when
    // its second insert breaks the primary key. The rollback has to bring both old rows back.
    const Case cases[] = {
        {"error answer", errorAnswer("no rights"), 200},
        {"truncated answer", good.substr(0, good.size() - 3), 200},
        {"truncated report", reportAnswer(encodeTextReport({"A", "B"}, {{"5", "a"}, {"6", "b"}}).substr(0, 40)), 200},
        {"duplicate key", reportAnswer(encodeTextReport({"A", "B"}, {{"5", "a"}, {"5", "b"}})), 200},
        {"server error", "oops", 500},
    };
    for (const Case& c : cases) {
        setAnswer(c.body, c.status);
        const Update u = fetch(3);
        EXPECT_FALSE(u.ok) << c.what;
        EXPECT_FALSE(u.error.empty()) << c.what;
        EXPECT_EQ(u.rowsThen, 2) << c.what;
    }
    EXPECT_EQ(updates.back().error.find("no rights"), std::string::npos);  // the last was the 500
    // The first update belongs to the good download, so index 1 is the error answer, whose text
    // has to reach the handler.
    EXPECT_NE(updates[1].error.find("no rights"), std::string::npos);
}

TEST_F(CloudStore, BracketsInAValueFailTheRequestWithoutSendingIt) {
    // The value is refused while the command text is built. The caller still gets its one failed
    // update, with its own number.
    const Update u = fetch(5, "600000] day=[20200101");
    EXPECT_FALSE(u.ok);
    EXPECT_EQ(u.data, 5u);
    EXPECT_EQ(server.requestCount(), 0u);
    // The failed item must not stay behind as pending; the cast reaches the count on the concrete
    // class.
    EXPECT_EQ(std::static_pointer_cast<TCloudDataRequest>(request)->PendingItems(), 0u);
}

TEST_F(CloudStore, AnswerForARequestThatIsGoneIsDropped) {
    setAnswer(reportAnswer(encodeTextReport({"A", "B"}, {{"1", "x"}})));
    auto ri = request->GetRequestItem();
    ri->FireRequest(1);
    ri.reset();
    // Waits until the request is at the server, so that an answer is on its way when its receiver
    // goes.
    ASSERT_TRUE(server.waitForRequests(1));
    request.reset();  // its window and items go; late events find nothing
    loop.pump();
    mgr.reset();  // joins any import still running
    // Runs what an import joined just before may still have posted.
    loop.pump();
    EXPECT_TRUE(updates.empty());
}

TEST_F(CloudStore, ViewsWithoutADefinitionHaveNoItems) {
    EXPECT_FALSE(mgr->GetCloudReportItem("NOPE"));
    // Unlike NOPE, this view is listed in CloudFile.xml; it is the definition file that cannot be
    // parsed.
    EXPECT_FALSE(mgr->GetCloudDataRequest("BROKEN"));
    EXPECT_FALSE(mgr->GetCloudDataItem("BROKEN"));
    // One report item per view while someone holds it.
    auto a = mgr->GetCloudReportItem("V");
    // While a holds the item, the store finds it again through its weak pointer and returns the
    // same object.
    EXPECT_EQ(a, mgr->GetCloudReportItem("V"));
    EXPECT_EQ(a->GetCloudTableInfo().FTableName, "T");
    // The index of the definition exists.
    auto probe = mgr->GetCloudDataItem("V");
    // The name pattern leaves out the index SQLite makes itself for the primary key, whose name
    // starts with sqlite_. What remains is the one for column B.
    probe->PrepareData("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='T' AND name LIKE 'IDX%'");
    EXPECT_EQ(probe->GetRowCounts(), 1);
}

TEST(CloudStoreOpen, UnopenableDatabaseIsAnError) {
    testkit::TempDir dir;
    // Writing x makes "cloud" a folder, and that is the very path the store opens as its database
    // file.
    dir.write("data/HQ/cloud/x", "a folder where the file should be");
    TCloudStoreSettings settings;
    settings.EtcPath = dir / "etc";
    settings.UserDataPath = dir.path();
    try {
        TCloudDataMgr::Create(settings);
        ADD_FAILURE() << "opened";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "sqlite create failed!");
    }
}

}  // namespace

namespace {

TEST(CloudServer, ComesFromTheSessionAndTheUrlTemplates) {
    testkit::TempDir dir;
    const core::TURLMgr urls(dir.write("HQ/UrlFactory.xml", R"(<Root>
        <UrlItem name="Celvis"><URL>http://data.example.com/Pelmo/DataBroker.aspx</URL></UrlItem></Root>)"));
    auto context = zrMake<zrfakes::BasicContext<>>();
    TCloudStoreSettings settings;
    try {
        // The context has no session yet. The null context further down ends in an exception too.
        ReadCloudServer(context.get(), &urls, settings);
        ADD_FAILURE() << "no session, yet a server";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "找不到cloud数据服务器!");
    }
    EXPECT_THROW(ReadCloudServer(nullptr, &urls, settings), Exception);

    auto session = zrMake<zrfakes::Session>();
    context->session = session;
    ReadCloudServer(context.get(), &urls, settings);
    EXPECT_EQ(settings.ServerAddress, "");  // an unknown alias is no error
    EXPECT_EQ(settings.Url, "http://data.example.com/Pelmo/DataBroker.aspx");

    session->servers.push_back(TZrServerItem("PelmoDATASERVER", "10.0.0.1:8080"));
    ReadCloudServer(context.get(), nullptr, settings);
    EXPECT_EQ(settings.ServerAddress, "http://10.0.0.1:8080");
    // A call without URL templates clears the address left by the call before.
    EXPECT_EQ(settings.Url, "");
}

TEST_F(CloudStore, WithoutAServerOrUrlDownloadsFail) {
    TCloudStoreSettings settings = mgr->Settings();
    settings.Url.clear();
    // These go before the store, so that the old one is closed when the next opens the same
    // database file.
    request.reset();
    item.reset();
    mgr.reset();
    mgr = TCloudDataMgr::Create(settings);
    // A lambda without captures converts to the plain function pointer wanted here; the loop
    // travels as the context.
    mgr->SetHostExecutor([](void* c, void (*run)(void*),
                            void* arg) { static_cast<platform::MsgTarget*>(c)->post([run, arg] { run(arg); }); },
                         &loop);
    // Assigned to the fixture's members, because fetch works through them. The handler replaces
    // the one from SetUp.
    request = mgr->GetCloudDataRequest("V");
    item = mgr->GetCloudDataItem("V");
    request->SetOnCloudDataUpdate([this](bool ok, std::uint32_t data, const std::string& error) {
        updates.push_back({ok, data, error, 0});
    });
    const Update u = fetch(9);
    EXPECT_FALSE(u.ok);
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
