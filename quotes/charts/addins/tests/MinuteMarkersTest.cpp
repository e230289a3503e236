/*
 * Checks how research reports and info-mine items become markers on the intraday chart, first
 * through the bare rules and then on a whole page with timer, mouse and painting. The page tests
 * build a Page, call OnChangeCode and then OnDataUpdate, and take the TMinuteMarkers object from
 * the chart. Reports come from a FakeReports manager and are there as soon as RefreshOrvaneData
 * returns. Mine items come from a local HTTP server and need the frame's message queue to be
 * pumped before the stars can be checked.
 */
#include "core/http/UHttpCommIntf.h"
#include "outside/tools/Tools.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/text/Text.h"
#include "quotes/charts/addins/MinuteMarkers.h"
#include "quotes/charts/addins/tests/AddinTestKit.h"
#include "quotes/charts/minute/UGPMinuteMain.h"
#include "quotes/charts/minute/tests/MinuteScene.h"
#include "quotes/charts/minute/tests/MinuteWidgetKit.h"
#include "testkit/HttpServer.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"

#include <gtest/gtest.h>

namespace quotes::charts::addins::test {
namespace {

// A report item of an institution's rating change at a time ("HHMM").
TZrOrvaneReportItem Report(const std::string& AWriter, const std::string& ATitle, const std::string& ATime,
                           std::int32_t AChange) {
    TZrOrvaneReportItem r;
    r.FRPWriter = AWriter;
    r.FRPTitle = ATitle;
    r.FRPTime = ATime;
    r.FRPAChange = AChange;
    return r;
}

TEST(MinuteMarkerRules, PicturesMergeAndTheRefreshFollowsFiveMinuteSteps) {
    // Gives 30 only for "10:00" and 31 for anything else. The reports carry "1000", so an FCycle
    // of 30 shows that the time was given its colon before the cycle was looked up.
    const auto cycle = [](const std::string& t) { return t == "10:00" ? 30 : 31; };
    struct Case {
        std::vector<int> changes;
        int picture;
    } cases[] = {{{1, -1}, 4}, {{-1, 1}, 4}, {{0, 3}, 3}, {{3, 0}, 3}, {{1, 1}, 1}, {{0}, 0}};
    // Order must not matter: 1 with -1 gives picture 4 both ways round, and 0 with 3 gives 3 both
    // ways round. Equal changes keep their own picture, so {1, 1} stays 1.
    for (const Case& c : cases) {
        std::vector<TZrOrvaneReportItem> reports;
        for (int ch : c.changes)
            reports.push_back(Report("甲", "标题", "1000", ch));
        const auto m = BuildOrvaneMarkers(reports, cycle);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].FFlag, c.picture);
        EXPECT_EQ(m[0].FCycle, 30);
    }
    const auto two = BuildOrvaneMarkers(
        {Report("甲", "一", "1000", 1), Report("乙", "二", "1000", 0), Report("丙", "三", "1001", 7)}, cycle);
    ASSERT_EQ(two.size(), 1u);  // type 7 has no picture
    EXPECT_EQ(two[0].FTip, "甲:一\r乙:二");
    // Data at 10:04, 10:05 and 10:05 again: only the first 10:05 asks.
    int last = 0;
    EXPECT_FALSE(InfoMineRefreshDue(last, 4));
    EXPECT_TRUE(InfoMineRefreshDue(last, 5));
    EXPECT_FALSE(InfoMineRefreshDue(last, 5));
    int unset = -1;
    // Minute 10 is a multiple of five, so it is the unset -1 that refuses here and not the minute.
    EXPECT_FALSE(InfoMineRefreshDue(unset, 10));
}

// The mine text travels as code page 936 inside a zip, while the literals here are UTF-8. It is
// converted before packing, and the tests compare the content in UTF-8 again after the download.
std::string MinuteMarkersPacked(const std::string& utf8) {
    std::string out;
    tools::ZipToStream(platform::text::utf8ToCp936(utf8), out, "m.xml");
    return out;
}

// The page frame's hint as the chart sets it.
struct HintFrame : kit::NamingFrame {
    std::string hint;
    bool hintShown = false;
    void SetHintText(const std::string& text) override { hint = text; }
    // Hiding leaves the last text in hint, so only hintShown tells whether the hint is on screen.
    void SetShowHint(bool show) override { hintShown = show; }
};

// A frame with one box pane and one intraday chart in it, attached to a 1000 by 500 test host. The
// constructor goes from building the tree through initialising and sizing to the analyzer and the
// data source; the tests then fire the code change and the data update themselves.
struct Page {
    Page() {
        registerMinuteMarkers();
        frame.m_colorMgr = &scheme;
        frame.m_icomm = comm;
        box = new TGPMinuteMain();
        box->SetID(100);
        box->SetAlign(widgets::TAlign::alClient);
        box->SetVisible(true);
        chart = new TGPMinute();
        chart->SetID(1);
        chart->SetAlign(widgets::TAlign::alClient);
        chart->SetVisible(true);
        box->AddChild(chart, false);
        frame.AttachHost(&host);
        frame.AddGraphics(box);
        box->OnInitialize();
        chart->OnInitialize();
        box->OnGlyphChange();
        chart->OnGlyphChange();
        frame.WMSize();
        // The scene is a local that ends with the constructor, so src takes over its days for the
        // chart to read later.
        scene::MinuteScene data(10, 10, 1);
        src.days = data.data;
        ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
        // Eight spans of 30 make 240 minutes: 09:30 to 11:30 and 13:00 to 15:00. The afternoon
        // starts at value 13:01, and the last entry closes the axis with a span of 0.
        analyzer->LoadFromText(R"(<r><SCALECONFIG><G name="A.SH">
        <M name="09:30" value="09:30" span="30" type="StartScale"/><M name="10:00" value="10:00" span="30" type="NormalScale"/>
        <M name="10:30" value="10:30" span="30" type="NormalScale"/><M name="11:00" value="11:00" span="30" type="NormalScale"/>
        <M name="13:00" value="13:01" span="30" type="MiddleScale"/><M name="13:30" value="13:30" span="30" type="NormalScale"/>
        <M name="14:00" value="14:00" span="30" type="NormalScale"/><M name="14:30" value="14:30" span="30" type="NormalScale"/>
        <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
        chart->SetAnalyzer(analyzer);
        chart->SetSource(&src);
    }
    // Runs before any member is destroyed, so the workers end while the frame and the chart still
    // exist.
    ~Page() { comm->CleanUp(); }

    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    widgets::TColorMgrEx scheme;
    kit::VectorMinuteSource src;
    widgets::test::TestHost host{1000, 500, false};
    // Declared after scheme, src and host and therefore destroyed before them, because the frame
    // and its chart were given their addresses. Keep this order when adding members.
    HintFrame frame;
    // Both are handed to the tree, the chart to the box and the box to the frame; Page keeps plain
    // pointers and never deletes them.
    TGPMinuteMain* box = nullptr;
    TGPMinute* chart = nullptr;
};

// Manager and item in one object, with the same list for whatever code is asked. The two default
// reports share the time 1030 with changes 1 and -1, so they merge into one marker with flag 4.
struct FakeReports : IOrvaneManager, IOrvaneItem {
    std::vector<TZrOrvaneReportItem> reports{Report("甲", "买入", "1030", 1), Report("乙", "卖出", "1030", -1)};
    std::shared_ptr<IOrvaneItem> GetOrvane(const std::string&) override {
        // The empty deleter keeps this pointer from deleting an object that the test's own
        // shared_ptr owns. The returned item is therefore valid only as long as that owner lives.
        return std::shared_ptr<IOrvaneItem>(this, [](IOrvaneItem*) {});
    }
    std::vector<TZrOrvaneReportItem> GetOrvaneListData(std::int32_t, const std::string&) override { return reports; }
    void GetStockAssess(const std::string&, int, int, const std::string&) override {}
    std::vector<TZrOrvaneLightDataItem> GetOrvaneLightList() override { return {}; }
    std::vector<TZrOrvaneReportItem> GetOrvaneReportList() override { return reports; }
    double GetOrvaneTrigetPriceData(int) override { return 0; }
    void RequestData(int, const std::vector<std::string>&, std::function<void(int)>) override {}
    void CancelLastRequest() override {}
};

TEST(MinuteMarkers, RealTimeMinesBecomeStarsUnderTheLatestDayAndOpenWithTheirContent) {
    testkit::HttpServer http;
    http.answer(
        "GET", "/zelmmine/realmine.aspx",
        testkit::httpAnswer(200,
                            MinuteMarkersPacked("<mines><mine><datetime>20260105 100000</datetime><title>一</title>"
                                                "<guid>g1</guid><content>一的正文</content></mine>"
                                                "<mine><datetime>20260105 133000</datetime><title>二</title>"
                                                "<guid>g2</guid><content>二的正文</content></mine></mines>"),
                            "application/octet-stream"));
    http.start();
    Page p;
    p.chart->OnChangeCode();
    p.chart->OnDataUpdate(true);
    auto* m = dynamic_cast<TMinuteMarkers*>(p.chart->Markers());
    ASSERT_NE(m, nullptr);
    auto reports = std::make_shared<FakeReports>();
    m->SetOrvaneManager(reports);
    m->RefreshOrvaneData();
    m->SetMineServer({"127.0.0.1", http.port()});
    m->RequestInfoMine();
    // Each try pumps first, so that the worker's answer can be handled on this thread before
    // Downloading is asked.
    ASSERT_TRUE(testkit::waitFor([&] {
        p.frame.Messages().pump();
        return !m->Downloading();
    }));
    EXPECT_EQ(http.requests().back().target, "/zelmmine/realmine.aspx?StockCode=600000.SH");
    EXPECT_EQ(m->LastInfoMineUpdateTime(), 0);
    ASSERT_EQ(m->Stars().size(), 2u);
    const auto& day0 = p.chart->Scale().Days.front().vcMinute;
    // The first star is expected at 13:30 although the answer lists 10:00 first: the stars run
    // from the newest item to the oldest.
    const int x = day0.Logic2Window({static_cast<double>(p.chart->TimeTextToCycle("13:30")), 0}).x;
    // A square of 10 by 10 pixels, centred on the item's minute and starting 2 pixels below the
    // day's plot area.
    EXPECT_EQ(m->Stars()[0]->ControlRect(), (gfx::Rect{x - 5, day0.WindowYMax() + 2, x + 5, day0.WindowYMax() + 12}));
    ASSERT_EQ(m->Orvanes().size(), 1u);
    EXPECT_EQ(m->Orvanes()[0].FFlag, 4);

    TInfoMineWindowArgs got;
    InfoMineWindowOpener() = [&](TInfoMineWindowArgs a) { got = std::move(a); };
    // The second star is the 10:00 item, g1. The window gets both items in the stars' order, and
    // CurGUID tells which one was clicked.
    m->Stars()[1]->OnClicked(m->Stars()[1], {0, 0});
    // The opener is shared beyond this test and its lambda refers to the local got, so it is
    // cleared before got goes out of scope.
    InfoMineWindowOpener() = nullptr;
    EXPECT_TRUE(got.RealTimeMine);
    EXPECT_EQ(got.CurGUID, "g1");
    ASSERT_EQ(got.List.size(), 2u);
    EXPECT_EQ(got.List[1].strContent, "一的正文");

    // The picture of the intraday chart with its stars.
    p.frame.InvalidateRect(p.frame.ClientRect(), true);
    // Paints what was just invalidated, so that the surface holds the stars when SavePng reads it.
    p.frame.UpdateWindow();
    const std::filesystem::path file = SavePng(*p.host.Surface(), "charts_addins_minute_infomine.png");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    http.stop();
}

TEST(MinuteMarkers, ResearchMarkersRefreshEveryThirtySecondsAndShowTheirTip) {
    Page p;
    p.chart->OnChangeCode();
    p.chart->OnDataUpdate(true);
    auto* m = dynamic_cast<TMinuteMarkers*>(p.chart->Markers());
    ASSERT_NE(m, nullptr);
    auto reports = std::make_shared<FakeReports>();
    m->SetOrvaneManager(reports);
    m->RefreshOrvaneData();
    ASSERT_EQ(m->Orvanes().size(), 1u);
    // The shown chart runs the research timer on the frame's window.
    std::uint32_t timer = 0;
    // The timer's id is not known here, so it is found by its interval; 0 stands for not found.
    for (const auto& [id, ms] : p.host.timers)
        if (ms == TMinuteMarkers::kOrvaneRefreshMs)
            timer = id;
    ASSERT_NE(timer, 0u);
    // A report that came in since shows at the next tick.
    reports->reports.push_back(Report("丙", "增持", "1400", 3));
    // The tick is delivered by hand, so the test need not wait for the interval. The new report at
    // 1400 shares no minute with the others and makes a second marker.
    p.frame.WMTimer(timer);
    ASSERT_EQ(m->Orvanes().size(), 2u);
    p.frame.InvalidateRect(p.frame.ClientRect(), true);
    p.frame.UpdateWindow();

    // Over a marker the frame shows its reports; moving to the other one
    // changes the text; beside them the hint goes.
    auto centre = [&](const TZrOrvaneInfo& o) {
        // FRect is in the chart's client coordinates, while WMMouseMove takes a point of the
        // window.
        return p.chart->ClientPoint2WindowPoint(
            {(o.FRect.left + o.FRect.right) / 2, (o.FRect.top + o.FRect.bottom) / 2});
    };
    // From an empty rectangle, centre would give a point on no marker, and the hint checks below
    // would fail without showing why.
    ASSERT_FALSE(m->Orvanes()[0].FRect.isEmpty());
    p.frame.WMMouseMove(0, centre(m->Orvanes()[0]));
    EXPECT_TRUE(p.frame.hintShown);
    EXPECT_EQ(p.frame.hint, "甲:买入\r乙:卖出");
    EXPECT_EQ(p.host.cursor, widgets::TCursor::crHandPoint);
    p.frame.WMMouseMove(0, centre(m->Orvanes()[1]));
    EXPECT_TRUE(p.frame.hintShown);
    EXPECT_EQ(p.frame.hint, "丙:增持");
    p.frame.WMMouseMove(0, p.chart->ClientPoint2WindowPoint({5, 5}));
    EXPECT_FALSE(p.frame.hintShown);
    // The markers keep their own note of the tip besides the frame's hint, and both must be off.
    EXPECT_FALSE(m->TipShown());
    // Hidden, the chart stops the timer.
    p.chart->SetVisible(false);
    EXPECT_FALSE(m->ResearchTimerRunning());
    // The markers' flag alone would not show that the window's timer is really gone, so the host's
    // list is checked too.
    EXPECT_EQ(p.host.timers.count(timer), 0u);
}

}  // namespace
}  // namespace quotes::charts::addins::test
