/*
 * Tests the reading of info-mine answers on its own, then the add-in that downloads them from a
 * local HTTP server and places stars under the bars. An answer goes from its packed form through
 * code page 936 and XML into a list of mines and one star per date-time. The server's handler
 * reads answer and delay on each request, so a test sets them before it triggers a download. The
 * finished download reaches the add-in through the frame's message queue, which Arrived() pumps on
 * the test thread.
 */
#include "core/http/UHttpCommIntf.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "quotes/charts/addins/AddinLog.h"
#include "quotes/charts/addins/UKLineInfoMineAddin.h"
#include "quotes/charts/addins/tests/AddinTestKit.h"
#include "testkit/HttpServer.h"
#include "testkit/WaitFor.h"

#include <gtest/gtest.h>

namespace quotes::charts::addins::test {
namespace {

// A gzip-packed answer in code page 936, as the server sends it.
std::string Packed(const std::string& utf8) {
    std::string out;
    EXPECT_EQ(tools::ZipToStream(platform::text::utf8ToCp936(utf8), out, "mine.xml"), 1);
    return out;
}

std::string Mine(const std::string& dt, const std::string& title, const std::string& guid) {
    return "<mine><datetime>" + dt + "</datetime><title>" + title + "</title><guid>" + guid + "</guid></mine>";
}

TEST(InfoMineData, DateTimes) {
    // Outer spaces are ignored, and a text without a time part gives 0, as does an impossible date
    // such as month 13. Other parts that are unreadable or absent get a default: year abcd becomes
    // 1990, and 2024 09 becomes 1 January 2024 at 09:00:00.
    struct Case {
        const char* text;
        double want;
    } cases[] = {
        {"20240105 093000", EncodeDateTime(20240105, 93000)},
        {"  20240105 150102 ", EncodeDateTime(20240105, 150102)},
        {"20240105", 0},
        {"", 0},
        {"abcd0105 093000", EncodeDateTime(19900105, 93000)},
        {"2024 09", EncodeDateTime(20240101, 90000)},
        {"20241399 000000", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseMineDateTime(c.text), c.want) << c.text;
}

TEST(InfoMineData, PathsEncodeTheCodeAndTheGuid) {
    EXPECT_EQ(HistoryMinePath("600000.SH"), "/zelmmine/historymine.aspx?StockCode=600000.SH");
    EXPECT_EQ(RealMinePath("600000.SH"), "/zelmmine/realmine.aspx?StockCode=600000.SH");
    // Unencoded, the & would end the StockCode value and add a parameter x to the query.
    EXPECT_EQ(HistoryMinePath("60&x=1"), "/zelmmine/historymine.aspx?StockCode=60%26x%3D1");
    EXPECT_EQ(MineContentPath("{a b}"), "/zelmmine/historymine.aspx?guid=%7Ba%20b%7D");
}

TEST(InfoMineData, MinesOfOneTimeShareAStarAndTheListRunsBackwards) {
    // The declaration says UTF-8 while Packed() writes code page 936. The titles are still
    // expected intact, so the reader may not go by the declaration.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><mines>" +
                            Mine("20240105 093000", "早间公告", "g1") + Mine("20240105 093000", "晚些的公告", "g2") +
                            Mine("20240108 100000", "第三条", "g3") + "</mines>";
    const TInfoMineAnswer a = ReadInfoMineAnswer(Packed(xml), 1 << 20, false);
    ASSERT_TRUE(a.Unpacked);
    EXPECT_FALSE(a.ParseError);
    ASSERT_EQ(a.Mines.size(), 3u);
    EXPECT_EQ(a.Mines[0].strGUID, "g3");
    EXPECT_EQ(a.Mines[2].strTitle, "早间公告");
    ASSERT_EQ(a.Stars.size(), 2u);
    EXPECT_EQ(a.Stars[1].Tooltip, "晚些的公告\r早间公告");  // the later in the document first
    // A shared star carries a single GUID, that of the title listed first.
    EXPECT_EQ(a.Stars[1].GUID, "g2");
}

TEST(InfoMineData, BadAnswers) {
    std::vector<std::string> log;
    SetAddinDebugSink([&](const std::string& m) { log.push_back(m); });
    EXPECT_FALSE(ReadInfoMineAnswer("not packed at all", 1 << 20, false).Unpacked);
    // Larger than allowed unpacked: refused.
    const std::string big = "<mines>" + std::string(4096, ' ') + "</mines>";
    // More than 4096 bytes unpacked against a limit of 1024: the second argument bounds the
    // unpacked size, not the packed one.
    EXPECT_FALSE(ReadInfoMineAnswer(Packed(big), 1024, false).Unpacked);
    // Broken XML keeps what was read before the break.
    const TInfoMineAnswer a =
        ReadInfoMineAnswer(Packed("<mines>" + Mine("20240105 093000", "a", "g1") + "<mine><title>b"), 1 << 20, false);
    EXPECT_TRUE(a.Unpacked);
    EXPECT_TRUE(a.ParseError);
    EXPECT_TRUE(a.HadDocument);
    ASSERT_GE(a.Mines.size(), 1u);
    // The list runs backwards, so the document's first mine is at the back whether or not the
    // cut-off second one was kept.
    EXPECT_EQ(a.Mines.back().strGUID, "g1");
    EXPECT_NE(std::find(log.begin(), log.end(), "解析信息地雷xml出错"), log.end());
    // No document element at all.
    EXPECT_FALSE(ReadInfoMineAnswer(Packed("just text"), 1 << 20, false).HadDocument);
    // The sink refers to the local log, so it has to be cleared before the test returns.
    SetAddinDebugSink({});
    std::string content;
    EXPECT_TRUE(ReadMineContent(Packed("<r><content>正文</content></r>"), 1 << 20, content));
    EXPECT_EQ(content, "正文");
    // Two content elements are refused; the first is not simply taken.
    EXPECT_FALSE(ReadMineContent(Packed("<r><content>1</content><content>2</content></r>"), 1 << 20, content));
}

struct InfoMine : ::testing::Test {
    void SetUp() override {
        http.on("GET", "/zelmmine/historymine.aspx", [this](const testkit::HttpRequest&) {
            testkit::HttpAnswer a = testkit::httpAnswer(200, answer, "application/octet-stream");
            a.delay = delay;
            return a;
        });
        // The server has to run before SetMineServer below asks for its port.
        http.start();
        c.data.MakeDays(200);
        c.frame->m_icomm = comm;
        c.AddPriceAddins("TKLineInfoMineAddin");
        addin = c.PriceAddin<TKLineInfoMineAddin>("TKLineInfoMineAddin");
        ASSERT_NE(addin, nullptr);
        addin->SetMineServer({"127.0.0.1", http.port()});
        // Off while the chart loads, so a test decides when the first request goes out.
        addin->SetEnable(false);
        const auto& d = c.data.dates;
        // Built from the chart's own dates, so MakeDays has to run first. Two mines at one time on
        // bar 190 and one on bar 195 make two stars.
        answer = Packed("<mines>" + Mine(std::to_string(d[190]) + " 093000", "一", "g1") +
                        Mine(std::to_string(d[190]) + " 093000", "二", "g2") +
                        Mine(std::to_string(d[195]) + " 140000", "三", "g3") + "</mines>");
        c.LoadData();
    }
    void TearDown() override {
        http.stop();
        // Ends outstanding jobs while the chart and its frame still exist.
        comm->CleanUp();
    }
    // Until the answer reached the add-in on this thread.
    bool Arrived() {
        // Without the pump the result would stay queued, and Downloading() would remain true until
        // the wait gives up.
        return testkit::waitFor([&] {
            c.frame->Messages().pump();
            return !addin->Downloading();
        });
    }

    testkit::HttpServer http;
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    AddinChart c;
    TKLineInfoMineAddin* addin = nullptr;
    std::string answer;
    std::chrono::milliseconds delay{0};
};

TEST_F(InfoMine, TheListArrivesAndStarsSitUnderTheirBars) {
    addin->SetEnable(true);
    ASSERT_TRUE(Arrived());
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.requests()[0].target, "/zelmmine/historymine.aspx?StockCode=600000.SH");
    ASSERT_EQ(addin->Stars().size(), 2u);
    EXPECT_EQ(addin->Stars()[0]->Tooltip(), "三");
    EXPECT_EQ(addin->Stars()[1]->Tooltip(), "二\r一");
    EXPECT_EQ(addin->Mines().size(), 3u);
    const auto& vc = c.price->GetVCKLine();
    // KLineData starts at the first bar in view, so bar 190 is found relative to StartCycle.
    const TKLineData& bar = c.price->KLineData()[static_cast<std::size_t>(190 - vc.StartCycle())];
    EXPECT_TRUE(addin->Stars()[1]->Visible());
    EXPECT_EQ(addin->Stars()[1]->ControlRect(),
              (gfx::Rect{bar.XPos - 5, vc.WindowYMax(), bar.XPos + 5, vc.WindowYMax() + 10}));
    EXPECT_EQ(addin->Stars()[1]->Caption(), "★");

    // A click opens the window on a copy of the list.
    TInfoMineWindowArgs got;
    InfoMineWindowOpener() = [&](TInfoMineWindowArgs a) { got = std::move(a); };
    addin->OnButtonClicked(*addin->Stars()[1]);
    // The opener outlives this test and the lambda refers to the local got, so it is reset right
    // after the click.
    InfoMineWindowOpener() = nullptr;
    EXPECT_EQ(got.CurGUID, "g2");
    ASSERT_EQ(got.List.size(), 3u);
    EXPECT_NE(&got.List, &addin->Mines());
    EXPECT_EQ(got.Server.Port, http.port());

    // An answer that does not unpack removes the stars and keeps the list.
    answer = "garbage";
    addin->OnChangeCode();
    addin->FireAddinRequest();
    ASSERT_TRUE(Arrived());
    EXPECT_TRUE(addin->Stars().empty());
    EXPECT_EQ(addin->Mines().size(), 3u);
}

TEST_F(InfoMine, OffAndOnAbortsTheRunningDownloadAndFiresANewOne) {
    delay = std::chrono::milliseconds(800);
    addin->SetEnable(true);
    // The request must have reached the server, or there would be no running download to abort.
    ASSERT_TRUE(http.waitForRequests(1));
    const std::uint32_t first = addin->Job();
    addin->SetEnable(false);
    addin->SetEnable(true);
    // A different job number shows that a second download was started and the first was not simply
    // resumed.
    EXPECT_NE(addin->Job(), first);
    delay = std::chrono::milliseconds(0);
    ASSERT_TRUE(http.waitForRequests(2));
    ASSERT_TRUE(Arrived());
    EXPECT_EQ(addin->Stars().size(), 2u);
}

TEST_F(InfoMine, AnAnswerAfterTheChartIsGoneIsDropped) {
    // The answer is held back so that the add-in goes away while its job is still running.
    delay = std::chrono::milliseconds(300);
    addin->SetEnable(true);
    ASSERT_TRUE(http.waitForRequests(1));
    c.price->UnRegisterAddin("TKLineInfoMineAddin");
    // Unregistering frees the add-in, so the fixture's pointer may not be used after it.
    addin = nullptr;
    // The comm object finishes (or cancels) the job; nothing reaches a freed add-in.
    comm->CleanUp();
    c.frame->Messages().pump();
    // There is no value to compare: the test passes if the pump above touches no freed add-in and
    // returns.
    SUCCEED();
}

}  // namespace
}  // namespace quotes::charts::addins::test
