/*
 * Checks the request threads and their wire format against a local HTTP server. The first two
 * tests call the format functions directly; the others start threads on a TestFrame, pump it and
 * then look at three places: the requests the server saw, the log in the user's folder and the
 * state of the frame. Delayed, empty or stalled answers replace the normal ones where a test needs
 * a certain order of events or a failure. Each fixture has its own server, port and folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>

#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "testkit/HttpServer.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"
#include "testkit/standin/TimeSeriesService.h"
#include "testkit/standin/Universe.h"
#include "timeseries/core/ZrTimeSeriesOldTemplate.h"
#include "timeseries/core/ZrTimeSeriesWire.h"
#include "timeseries/tests/TestFrame.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace timeseries;
using timeseries::testing::TestFrame;

namespace {

// Copies the number's four bytes in the machine's own order, so 2 becomes 02 00 00 00 on a
// little-endian machine.
std::string u32(std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// The prefix counts bytes, not characters: a text of two Chinese characters in code page 936 has
// length 4.
std::string lenText(const std::string& ABytes) { return u32(static_cast<std::uint32_t>(ABytes.size())) + ABytes; }

// The structure is cleared first, so the units and the other fields read as empty and only the
// function is set.
TTimeSeriesNodeProps funcProps(const char* AFunc) {
    TTimeSeriesNodeProps p;
    std::memset(&p, 0, sizeof p);
    std::strncpy(p.Func, AFunc, sizeof p.Func);
    return p;
}

// A data service on loopback with the stand-in's answers, the user's folder
// in a temporary one.
class ThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tools::Configure({tmp / "inst", tmp / "user"});
        service = std::make_unique<testkit::standin::TimeSeriesService>(testkit::standin::makeUniverse(7, 201205), 7,
                                                                        tmp / "standin");
        // The service's answers are registered before the server starts, so no request can meet an
        // empty server. The port is read only after the start.
        service->serveOn(server);
        server.start();
        address = "127.0.0.1:" + std::to_string(server.port());
    }
    void TearDown() override { tools::Configure(saved); }
    // Joins all log files and converts them from code page 936, so tests can search with UTF-8
    // text. With the error code overload a missing folder gives an empty text instead of an
    // exception.
    std::string log() const {
        std::string all;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(tmp / "user/log/TimeSeries", ec)) {
            std::ifstream in(e.path(), std::ios::binary);
            all += platform::text::cp936ToUtf8(
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        }
        return all;
    }
    bool logHas(const std::string& AText) const { return log().find(AText) != std::string::npos; }

    testkit::TempDir tmp;
    // Initialised when the fixture is constructed, thus before SetUp replaces the paths.
    tools::Paths saved = tools::CurrentPaths();
    testkit::HttpServer server;
    std::unique_ptr<testkit::standin::TimeSeriesService> service;
    std::string address;
};

}  // namespace

TEST(TimeSeriesWireTest, BodiesAndPaths) {
    EXPECT_EQ(TreePathFor(2052), "/Pelmo/TreeAccess.aspx?lan=2052");
    EXPECT_EQ(TreePathFor(1033), "/Pelmo/TreeAccess.aspx?lan=1033");
    // The length is that of the converted text: 13 bytes for "timeseries f=" and 2 for each of the
    // two characters make 17.
    EXPECT_EQ(DataRequestBody("timeseries f=营业"), u32(17) + "timeseries f=" + platform::text::utf8ToCp936("营业"));
    EXPECT_EQ(PropsRequestBody({10, 12}), u32(2) + u32(10) + u32(12));
    // An entry without a usable number yields 0 instead of being skipped, so the ids stay in step
    // with the entries.
    EXPECT_EQ(IdsOfNameIdEntries({"A=10", "B=x", "C"}), (std::vector<std::uint32_t>{10, 0, 0}));
    // Names from the server never leave the templates' folder.
    EXPECT_EQ(TemplateBaseName("../../etc/x.qdt"), "x.qdt");
    EXPECT_EQ(TemplateBaseName("a\\..\\b.qgt"), "b.qgt");
    // A name that consists only of a step upwards leaves nothing, so callers have to expect an
    // empty result.
    EXPECT_EQ(TemplateBaseName(".."), "");
    EXPECT_EQ(MakerTemplatePath("dir/利润.qdt"), "/PelmoUIService/Template/TimeSeries/利润.xml");
}

TEST(TimeSeriesWireTest, PropertyListsKeepTheirFieldsAndRefuseLiesAboutTheirSize) {
    const std::string func70(70, 'f');
    // The list starts with its count; each entry then has a function, a flag byte and the Chinese
    // and English units, every text behind its length. The second entry ends in the length
    // 0xFFFFFFFF with no bytes after it, which the parser has to accept.
    const std::string list = u32(2) + lenText(func70) + std::string(1, '\1') +
                             lenText(platform::text::utf8ToCp936("万元")) + lenText("10KYuan") + lenText("F2") +
                             std::string(1, '\0') + u32(0) + u32(0xFFFFFFFF);
    const std::vector<TTimeSeriesNodeProps> props = ParsePropsList(list);
    ASSERT_EQ(props.size(), 2u);
    // The 70 characters do not fit the field. The first 61 are kept, and reading goes on at the
    // right place, as the units after them show.
    EXPECT_EQ(std::string(props[0].Func, 61), std::string(61, 'f'));
    EXPECT_EQ(props[0].IsHasHelp, 1);
    EXPECT_EQ(FieldText(props[0].cnUnit), "万元");
    EXPECT_EQ(FieldText(props[0].enUnit), "10KYuan");
    EXPECT_EQ(FieldText(props[1].Func), "F2");
    EXPECT_EQ(FieldText(props[1].cnUnit), "");

    // In turn: no data at all, a count with no entry behind it, a count of a million with one
    // complete entry, a text of 1000 bytes with only one present, and a list whose last length is
    // cut in half. Each must raise EReadError rather than read past the end.
    for (const std::string& bad : {std::string(), u32(1), u32(1000000) + lenText("F") + std::string(9, '\0'),
                                   u32(1) + u32(1000) + "F", list.substr(0, list.size() - 2)})
        EXPECT_THROW(ParsePropsList(bad), EReadError) << bad.size();
}

TEST_F(ThreadsTest, TheTreeOfEachLanguageBindsAndIsCached) {
    TestFrame frame(address);
    frame.start<TTimeSeriesTreeRequest>(2052);
    ASSERT_TRUE(frame.pumpUntilIdle());
    frame.target.pump();
    ASSERT_EQ(frame.binds, 1);
    ASSERT_TRUE(frame.tree);
    EXPECT_EQ(kovra::TKovraUtil::GetNodeName(*frame.tree, frame.tree->Nodes[2].get()), "营业收入");
    EXPECT_TRUE(frame.IsCacheLoaded(2052));
    EXPECT_TRUE(fs::exists(tmp / "user/etc/TimeSeries.chs"));
    EXPECT_TRUE(fs::exists(tmp / "user/databrowse/财务纵比/TreeListData.TLD"));
    EXPECT_EQ(server.requests().back().target, "/Pelmo/TreeAccess.aspx?lan=2052");
    EXPECT_TRUE(logHas("Response TreeData:/Pelmo/TreeAccess.aspx?lan=2052 Size:"));

    TestFrame english(address);
    english.start<TTimeSeriesTreeRequest>(1033);
    ASSERT_TRUE(english.pumpUntilIdle());
    english.target.pump();
    EXPECT_EQ(server.requests().back().target, "/Pelmo/TreeAccess.aspx?lan=1033");
    ASSERT_TRUE(english.tree);
    // The same node, number 2, carries the other language's name, so both trees have the same
    // layout.
    EXPECT_EQ(kovra::TKovraUtil::GetNodeName(*english.tree, english.tree->Nodes[2].get()), "Revenue");

    // A later frame binds the cache first; the server's tree of the same
    // stamp changes nothing on screen.
    TestFrame again(address);
    again.start<TTimeSeriesTreeRequest>(2052);
    ASSERT_TRUE(again.pumpUntilIdle());
    again.target.pump();
    EXPECT_EQ(again.binds, 1);
}

TEST_F(ThreadsTest, ADataQueryWaitsForThePropertiesAndShowsTheAnswer) {
    // The properties answer late, so the query must wait for them.
    server.on("POST", "/Pelmo/TreeNodeAccess.aspx", [this](const testkit::HttpRequest& r) {
        testkit::HttpAnswer a = testkit::httpAnswer(200, service->propsAnswer(r.body), "application/octet-stream");
        // Gives the data request, started right after the properties, 300 ms in which it could
        // overtake them if it did not wait.
        a.delay = 300ms;
        return a;
    });
    TestFrame frame(address);
    TQueryContext& q = frame.QueryContext();
    q.ClearYQTypes();
    q.AddYQType(2010, 4);
    q.AddYQType(2009, 4);
    q.DisplayInfo.SortMode = TSortMode::stDescend;
    q.SetMultiSec(true);
    q.AddSecurityItem("600000.SH[浦发银行]");
    q.AddSecurityItem("000001.SZ[平安银行]");
    q.AddSeriesItem("营业收入", 10);
    q.AddSeriesItem("净利润", 12);
    frame.grid.RefreshGrid();
    frame.start<TZrTimeSeriesPropsThread>(std::vector<TTimeSeriesNodeRef>{{10, "营业收入"}, {12, "净利润"}});
    frame.start<TTimeSeriesDataRequest>();
    ASSERT_TRUE(frame.pumpUntil([&] { return frame.answers == 1; }));
    const auto requests = server.requests();
    // Exactly two requests, the properties before the data, although both threads were started
    // back to back.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/Pelmo/TreeNodeAccess.aspx");
    EXPECT_EQ(requests[1].target, "/pelmo/DataBroker.aspx?groupname=matrix");
    // Functions are joined by semicolons, periods and securities by commas. The periods stand
    // newest first because of the descending order, and the functions already carry 1 in place of
    // "$rt".
    const std::string command = "timeseries f=zb_yysr_1;zb_jlr_1 rpt=20101231,20091231 w=600000.SH,000001.SZ";
    EXPECT_EQ(requests[1].body, u32(static_cast<std::uint32_t>(command.size())) + command);
    EXPECT_EQ(frame.grid.CMD, command);
    EXPECT_EQ(frame.stored.size(), 2u);
    // Both indicators were stored, but the report was bound again only once for the two of them.
    EXPECT_EQ(frame.rebinds, 1);
    // Both bands, a column per security, the stand-in's figures.
    ASSERT_NE(frame.grid.Report(), nullptr);
    EXPECT_EQ(frame.grid.Band(1).Caption, "20101231");
    EXPECT_EQ(frame.grid.Band(2).Caption, "20091231");
    EXPECT_EQ(frame.grid.Band(1).Column(1).Caption, "平安银行");
    const double revenue = *service->figure("000001.SZ", "zb_yysr_1", 2010, 4, 1);
    EXPECT_EQ(*TimeSeriesCellValue(*frame.grid.Report()->Columns[2], 0), revenue);
    EXPECT_TRUE(frame.grid.CheckHasData());
    EXPECT_TRUE(logHas("Request Data Command : " + command));
}

TEST_F(ThreadsTest, AnAnswerOvertakenByANewerCommandIsDropped) {
    server.on("POST", "/pelmo/DataBroker.aspx", [this](const testkit::HttpRequest& r) {
        testkit::HttpAnswer a = testkit::httpAnswer(200, service->brokerAnswer(r.body), "application/octet-stream");
        // Leaves the test 200 ms to put a newer command in place while the first answer is still
        // on its way.
        a.delay = 200ms;
        return a;
    });
    TestFrame frame(address);
    TQueryContext& q = frame.QueryContext();
    q.ZelmCode = "600000.SH";
    q.AddSecurityItem("600000.SH[浦发银行]");
    // Handing over the properties with the row means the query has no need to wait for them.
    const TTimeSeriesNodeProps p = funcProps("zb_yysr_$rt");
    q.AddSeriesItem("营业收入", 10, &p);
    frame.start<TTimeSeriesDataRequest>();
    // The command is built on the main thread, then sent.
    ASSERT_TRUE(frame.pumpUntil([&] { return !frame.grid.CMD.empty(); }));
    // The request must have reached the server before the command is changed; otherwise the thread
    // might never have sent the older one.
    ASSERT_TRUE(server.waitForRequests(1));
    frame.SetCurrentCommand("timeseries f=newer");
    ASSERT_TRUE(frame.pumpUntilIdle());
    frame.target.pump();
    // The log proves that the answer did arrive, so a count of zero means it was dropped and not
    // lost.
    EXPECT_TRUE(logHas("Response Data.CMD:"));
    EXPECT_EQ(frame.answers, 0);
}

TEST_F(ThreadsTest, AnUnsafeFunctionTextSendsNothing) {
    TestFrame frame(address);
    TQueryContext& q = frame.QueryContext();
    q.ZelmCode = "600000.SH";
    // Spaces separate the parts of a command, so this text would add a second "w=" part to it. The
    // row is refused before anything is sent, and the log counts rows from 1.
    const TTimeSeriesNodeProps bad = funcProps("zb_yysr_1 w=000001.SZ");
    q.AddSeriesItem("营业收入", 10, &bad);
    frame.start<TTimeSeriesDataRequest>();
    ASSERT_TRUE(frame.pumpUntilIdle());
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(logHas("Request Data failure, Invalid function text in row 1"));
}

TEST_F(ThreadsTest, EmptyAnswersLogTheirZeroLines) {
    // The status is 200 throughout, so only the empty body can tell the threads that there is
    // nothing to use.
    for (const char* path : {"/Pelmo/TreeAccess.aspx", "/pelmo/DataBroker.aspx", "/Pelmo/TreeNodeAccess.aspx"})
        server.answer("*", path, testkit::httpAnswer(200, ""));
    TestFrame frame(address);
    // 1 May 2012 09:05:07.042 on the servers' clock (UTC+8).
    const auto at = std::chrono::system_clock::time_point(std::chrono::sys_days{std::chrono::year{2012} / 5 / 1} + 1h +
                                                          5min + 7s + 42ms);
    // The clock is fixed so that the stamp can be compared: 1:05:07.042 UTC becomes 9:05:07 042 in
    // the log, eight hours later, with no leading zero on month, day or hour.
    frame.clock = [at] { return at; };
    TQueryContext& q = frame.QueryContext();
    q.ZelmCode = "600000.SH";
    const TTimeSeriesNodeProps p = funcProps("zb_yysr_$rt");
    q.AddSeriesItem("营业收入", 10, &p);
    frame.start<TTimeSeriesTreeRequest>(2052);
    frame.start<TZrTimeSeriesPropsThread>(std::vector<TTimeSeriesNodeRef>{{10, "营业收入"}});
    frame.start<TTimeSeriesDataRequest>();
    ASSERT_TRUE(frame.pumpUntilIdle());
    frame.target.pump();
    EXPECT_TRUE(logHas("Return zero AStream Size"));
    EXPECT_TRUE(logHas("Request Data : Return zero AStream Size"));
    EXPECT_TRUE(logHas("2012-5-1 9:05:07 042 TID:"));
    EXPECT_EQ(frame.binds, 0);
    EXPECT_EQ(frame.answers, 0);
    EXPECT_EQ(frame.rebinds, 0);
}

TEST_F(ThreadsTest, ClosingStopsTransfersAndJoins) {
    testkit::HttpAnswer stall = testkit::httpAnswer(200, std::string(1000, 'x'));
    // The server sends 10 of the 1000 bytes and then hangs, so the transfer cannot finish by
    // itself.
    stall.stallAfter = 10;
    server.answer("GET", "/Pelmo/TreeAccess.aspx", stall);
    auto frame = std::make_unique<TestFrame>(address);
    frame->start<TTimeSeriesTreeRequest>(2052);
    // Waits until the request has arrived, so that StopAll meets a transfer in progress and not a
    // thread that has yet to connect.
    ASSERT_TRUE(server.waitForRequests(1));
    const auto began = std::chrono::steady_clock::now();
    frame->threads.StopAll();
    EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
    EXPECT_EQ(frame->threads.RunningCount(), 0u);
    // The destructor calls StopAll again, which has to work when no thread is left.
    frame.reset();
}

TEST_F(ThreadsTest, TemplatesAndFilesArriveInTheirFolders) {
    server.answer("GET", "/PelmoUIService/Template/TimeSeries/利润.xml", testkit::httpAnswer(200, "qdt bytes"));
    TestFrame frame(address);
    // The folder part of the name is dropped and .qdt becomes .xml for the request, while the file
    // is stored under its .qdt name.
    frame.start<TZrTimeSZelmItemThread>("../利润.qdt");
    frame.start<TZrTimeSDownLoadFileThread>("/PelmoUIService/Template/TimeSeries/OldFuncList.xml", "a.dat");
    // The two threads are independent and may finish in either order, so the test waits for both
    // and then searches the records instead of relying on a position.
    ASSERT_TRUE(frame.pumpUntil([&] { return frame.opened.size() == 2; }));
    EXPECT_EQ(tmp.read("user/databrowse/TimeSeries/利润.qdt"), "qdt bytes");
    EXPECT_NE(std::find(frame.opened.begin(), frame.opened.end(), "old a.dat"), frame.opened.end());
    // The downloaded list has also filled the shared mapping, which must be there by the time the
    // frame is told to load the old template.
    ASSERT_NE(OldFuncMappingList().Find("yysr"), nullptr);
    EXPECT_EQ(*OldFuncMappingList().Find("yysr"), "营业收入");
}
