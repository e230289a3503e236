// The rotation map widget on a real page frame over a chart view of its
// own: days before the first day, a missing day and an uncomputable today
// (pinned by pixels), ordering by the tracked day at most once per 20 ms,
// by name, a failed load, the name click and a picture for a look by eye.

#include "core/sector/tests/SectorFakes.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "quotes/reports/QuoteReportsStartup.h"
#include "quotes/reports/ZrTimer.h"
#include "quotes/special/SectorMapReport.h"
#include "quotes/special/SpecialStartup.h"
#include "quotes/special/tests/SpecialKit.h"
#include "testkit/NumberTexts.h"
#include "testkit/Paths.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/UGPReport.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

#include <QImage>

#include <algorithm>
#include <filesystem>

namespace quotes::special::test {
namespace {

// The store's SECTORMAP rows; a query reads the rows of its bound code
// (and dates when it binds them), as the store's statements do.
class MapStore : public FakeCloudItem {
public:
    // Rebuilds the result rows from the whole table on each call. The first bound value is the
    // code, the second and third, when present, are the first and last date; with nothing bound no
    // row matches.
    void PrepareData(const std::string& query, std::span<const std::string> values) override {
        ++prepared;
        rows.clear();
        std::string maxDate;
        for (const auto& r : all) {
            // The empty check must come first, since it guards the read of the first value.
            if (values.empty() || r.at("STOCKCODE") != values[0])
                continue;
            // Dates compare as text, which gives calendar order because they are all eight digits,
            // year first. Both ends of the range are included.
            if (values.size() >= 3 && (r.at("DATE") < values[1] || r.at("DATE") > values[2]))
                continue;
            rows.push_back(r);
            maxDate = std::max(maxDate, r.at("DATE"));
        }
        // A query for the latest date gets a single row in place of the matches; its value is an
        // empty string when nothing matched.
        if (query.find("max(DATE)") != std::string::npos)
            rows = {{{"max(DATE)", maxDate}}};
    }
    // The full table, filled by the fixture's Store and only read by queries.
    std::vector<std::map<std::string, std::string>> all;
};

class Frame : public ::widgets::TGraphicsFrameEx {
public:
    // Empties the frame while this class's override and script list still exist.
    ~Frame() override { RemoveAllGraphics(); }
    // Records the script and runs nothing, so tests can read the exact text the widget sent.
    std::string EvalScriptText(const std::string& text) override {
        scripts.push_back(text);
        return {};
    }
    std::vector<std::string> scripts;
};

// Puts one map widget on a page in a frame and leaves the outside world to the test: the clock is
// a number, the visible days are a struct, and a download ends when the test completes its
// request.
class SectorMapWidgetTest : public SpecialFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below use its cloud manager and services.
        SpecialFixture::SetUp();
        registerStartupWidgets();
        registerStartupQuoteReports();
        registerStartupQuoteSpecial();
        members = {"600000.SH", "600001.SH", "600002.SH"};
        sector = ZrPtr<::fakes::Sector>(new ::fakes::Sector("板块", members));
        store = std::make_shared<MapStore>();
        cloudMgr->items["SECTORMAP"] = store;
        cloudMgr->requests["SECTORMAP"] = std::make_shared<FakeCloudRequest>();
        TSpecialServices& s = SpecialServices();
        // The sector is looked up by name in two places, here and in the frame. Both answer null
        // for other names, and a test can replace one to make them disagree.
        s.ContextSector = [this](const std::string& n) -> ZrPtr<IZrSector> {
            return n == "板块" ? ZrPtr<IZrSector>(sector) : nullptr;
        };
        // The same date that most tests use as their last visible day, which makes that day today.
        s.LatestTradeDate = [] { return 20240105; };
        frame.m_colorMgr = &scheme;
        frame.SectorByName = [this](const std::string& n) -> ZrPtr<IZrSector> {
            return n == "板块" ? ZrPtr<IZrSector>(sector) : nullptr;
        };
        frame.AttachHost(&host);
        page->SetID(1);
        page->SetAlign(::widgets::TAlign::alClient);
        page->SetVisible(true);
        map->SetID(2);
        map->SetAlign(::widgets::TAlign::alClient);
        map->SetVisible(true);
        // Without live subscriptions only the pushed member has a live item.
        services = layer.services;
        // Cleared on the copy only; the layer's own services keep theirs for the subscription
        // test.
        services.RequestData = nullptr;
        map->SetServices(&services);
        // Reads the view at the time of the call, so days set after this point are seen. With no
        // days it answers false, meaning no chart to follow.
        map->ChartView = [this](TMapChartView& v) {
            v = view;
            return !v.Dates.empty();
        };
        // Time moves only when a test changes the number, which makes the 20 ms limit exact to
        // test.
        map->NowMs = [this] { return now; };
        page->AddChild(map, false);
        frame.AddGraphics(page);
        frame.SetCurPage(page);
        frame.WMSize();
        map->OnInitialize();
        map->OnSizeChange();
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so the services, the clock and the view go
        // before the frame, while the map still points at them. Removing the widgets here ends
        // that use in time.
        frame.RemoveAllGraphics();
        SpecialFixture::TearDown();
    }
    // Visible days, 40 pixels apart, the bar 8 wide.
    void Days(std::vector<int> dates) {
        view.Dates = dates;
        // The first visible day is cycle 100, the second 101; tests pass these numbers when they
        // move the tracked day.
        view.StartCycle = 100;
        view.BarX.clear();
        for (std::size_t i = 0; i < dates.size(); ++i)
            view.BarX.push_back(20 + 40 * static_cast<int>(i));
        view.HalfBar = 4;
    }
    // Adds one stored day as text, the value with six decimals. The store holds values and not
    // bands: in these tests -0.5 shows as band 1, 0.0 as band 4 and 0.6 as band 8.
    void Store(const std::string& code, int date, double ema) {
        store->all.push_back({{"STOCKCODE", code}, {"DATE", std::to_string(date)}, {"EMA", testkit::fixedC(ema, 6)}});
    }
    // Shows the sector and answers its history download.
    void Load() {
        // Pushed before the sector is set, so that a member already carries the trade date when
        // loading starts.
        layer.Push("600001.SH", {{"TradeDate", 20240105}});
        map->ChangeSectorName("板块");
        ASSERT_TRUE(map->HisLoading());
        EXPECT_EQ(map->ProgressTips(), "正在加载数据，请等待...");
        // The fake request stays open until this call, which is what lets the lines above see the
        // loading state.
        cloudMgr->requests["SECTORMAP"]->Complete(true);
        ASSERT_FALSE(map->HisLoading());
        // Ordering can be left waiting for the timer, so one tick is given before the caller looks
        // at the rows.
        map->TimerTick();
    }

    std::vector<std::string> members;
    ZrPtr<::fakes::Sector> sector;
    std::shared_ptr<MapStore> store;
    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host{700, 300, false};
    Frame frame;
    ::widgets::TGPPage* page = new ::widgets::TGPPage;
    // Not deleted by the fixture: set-up hands it to the page and the page to the frame.
    TGPSectorMapReport* map = new TGPSectorMapReport;
    TMapChartView view;
    std::int64_t now = 1000;
    reports::TReportServices services;
};

TEST_F(SectorMapWidgetTest, EarlyDaysMissingDayAndTodayAsPainted) {
    // 600000.SH: band 1 then 8; 600001.SH: 8 then 1; 600002.SH: 4 both days.
    for (auto [code, a, b] :
         {std::tuple{"600000.SH", -0.5, 0.6}, std::tuple{"600001.SH", 0.6, -0.5}, std::tuple{"600002.SH", 0.0, 0.0}}) {
        Store(code, 20100104, a);
        Store(code, 20100106, b);
    }
    Days({20091230, 20091231, 20100104, 20100105, 20100106, 20240105});
    Load();
    EXPECT_FALSE(map->ProgressVisible());
    // Counts stored days only: 20100104 and 20100106, neither the gap between them nor today.
    EXPECT_EQ(map->HisMapLength(), 2);
    // Before 2010 colour 0; 2010-01-05 is not stored: band 10; today cannot
    // be computed without a live item: band 9. The second member has one
    // (it gives the trade date) whose compare value reads 0: (2 x 0 + 9 x 0) / 11
    // is band 4.
    EXPECT_EQ(map->RowBands(0), (std::vector<int>{0, 0, 1, 10, 8, 9}));
    EXPECT_EQ(map->RowBands(1), (std::vector<int>{0, 0, 8, 10, 1, 4}));
    EXPECT_EQ(map->RowBands(2), (std::vector<int>{0, 0, 4, 10, 4, 9}));

    frame.InvalidateRect(frame.ClientRect(), true);
    frame.UpdateWindow();
    const gfx::Bitmap& surface = *host.Surface();
    const gfx::Rect row = map->Rows()->GetRowRect(0);
    // Five pixels below the row's top, to sample inside the cell and off its edge.
    const gfx::Point at = map->ClientPoint2WindowPoint({0, row.top + 5});
    // The surface holds 0x00RRGGBB; the colour table is 0x00BBGGRR.
    auto rgb = [](std::uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); };
    auto pixel = [&](int cycle) {
        // The middle of the cycle's cell: its bar's x in the map.
        const int x = map->ClientPoint2WindowPoint({20 + 40 * cycle, 0}).x;
        // Pixels lie row by row; the mask drops the top byte, which is not part of the colour.
        return surface.bits()[at.y * surface.width() + x] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(0), 0u);
    EXPECT_EQ(pixel(2), rgb(SectorMapColor(1)));
    // The same pixel again as a literal, so that a wrong entry in the colour table cannot agree
    // with itself. Table value 0x345500 with red and blue swapped is 0x005534.
    EXPECT_EQ(pixel(2), 0x005534u);  // 0, 85, 52
    EXPECT_EQ(pixel(3), 0x8CF078u);  // band 10: 140, 240, 120
    EXPECT_EQ(pixel(4), 0xAA0000u);  // band 8: 170, 0, 0
    EXPECT_EQ(map->RowBands(0)[5], 9);
    EXPECT_EQ(pixel(5), 0u);  // band 9: 0, 0, 0
}

TEST_F(SectorMapWidgetTest, TrackedDayOrdersAtMostOncePer20MsNameOrderClearsTheDay) {
    for (auto [code, a, b] :
         {std::tuple{"600000.SH", -0.5, 0.6}, std::tuple{"600001.SH", 0.6, -0.5}, std::tuple{"600002.SH", 0.0, 0.0}}) {
        Store(code, 20100104, a);
        Store(code, 20100106, b);
    }
    Days({20100104, 20100106, 20240105});
    Load();
    map->SetArrange(1);  // by the tracked day's band, lowest first
    map->TimerTick();
    map->UpdateInfoText(100, true);  // 2010-01-04
    // Bands on this day are 1, 8 and 4 in member order, so lowest first gives members 0, 2, 1.
    EXPECT_EQ(map->RowCodes(), (std::vector<std::string>{"600000.SH", "600002.SH", "600001.SH"}));
    EXPECT_EQ(map->ArrangeTime(), "2010-01-04");
    now += 10;
    // The clock reads 1010, 10 ms after the last ordering. The new day is noted but the rows keep
    // their order, and the timer is left running to finish the job.
    map->UpdateInfoText(101, true);  // within 20 ms: pending
    EXPECT_EQ(map->RowCodes(), (std::vector<std::string>{"600000.SH", "600002.SH", "600001.SH"}));
    EXPECT_TRUE(map->Timer().Enabled());
    now += 15;
    // At 1025 the 20 ms have passed and the tick carries out the waiting order. Bands are now 8, 1
    // and 4, which gives members 1, 2, 0.
    map->TimerTick();
    EXPECT_EQ(map->RowCodes(), (std::vector<std::string>{"600001.SH", "600002.SH", "600000.SH"}));
    EXPECT_EQ(map->ArrangeTime(), "2010-01-06");

    map->SetArrange(2);
    // The day is cleared at once, before the tick that follows.
    EXPECT_EQ(map->ArrangeTime(), "");
    map->TimerTick();
    // 浦发银行, 甲, 乙 by their UTF-8 bytes.
    std::vector<std::string> names;
    for (int r = 0; r < map->Rows()->Count(); ++r)
        names.push_back(map->Rows()->GetItem(r, 1)->strText);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << names[0] << names[1] << names[2];
}

TEST_F(SectorMapWidgetTest, TheMembersAreSubscribedForLiveData) {
    // Swaps in the services that can subscribe. This has to come before the sector is set, as that
    // is when the members are requested.
    map->SetServices(&layer.services);
    Days({20100104, 20240105});
    // No member may have a live item yet, otherwise the second loop would prove nothing.
    for (const std::string& code : members)
        EXPECT_FALSE(layer.services.Store->GetRealTimeItem(code)) << code;
    map->ChangeSectorName("板块");
    for (const std::string& code : members)
        EXPECT_TRUE(layer.services.Store->GetRealTimeItem(code)) << code;
}

TEST_F(SectorMapWidgetTest, AnUnknownSectorShowsTheLoadError) {
    layer.Push("600001.SH", {{"TradeDate", 20240105}});
    Days({20100104, 20240105});
    // The frame lists it, the context does not know it.
    frame.SectorByName = [this](const std::string&) { return ZrPtr<IZrSector>(sector); };
    // The frame's lookup now accepts any name while the context still answers null for this one,
    // so loading fails with no download left open.
    map->ChangeSectorName("无此板块");
    EXPECT_FALSE(map->HisLoading());
    EXPECT_EQ(map->ProgressTips(), "数据加载出错...");
    EXPECT_TRUE(map->ProgressVisible());
}

TEST_F(SectorMapWidgetTest, ANameClickOpensTheMembersKLinePageAMapClickNothing) {
    Store("600000.SH", 20100104, 0.1);
    Store("600001.SH", 20100104, 0.1);
    Store("600002.SH", 20100104, 0.1);
    Days({20100104, 20240105});
    Load();
    const gfx::Rect row = map->Rows()->GetRowRect(1);
    gfx::Point onMap = map->ClientPoint2WindowPoint({30, row.top + 5});
    // A click is a press and a release at the same point; both are sent through the widget's own
    // handlers.
    map->OnLButtonDown(0, onMap);
    map->OnLButtonUp(0, onMap);
    EXPECT_EQ(frame.AsyncScriptCount(), 0u);
    // Twenty pixels in from the right edge is over the names, whereas x = 30 above is over the
    // cells.
    gfx::Point onName = map->ClientPoint2WindowPoint({map->Width() - 20, row.top + 5});
    map->OnLButtonDown(0, onName);
    map->OnLButtonUp(0, onName);
    // The click only queues the script. Nothing reaches the recorder until the queue is run below.
    ASSERT_EQ(frame.AsyncScriptCount(), 1u);
    frame.RunAsyncScripts();
    ASSERT_EQ(frame.scripts.size(), 1u);
    // The frame's own handle, which the script bridge finds it by.
    EXPECT_NE(frame.ScriptHandle(), 0u);
    EXPECT_EQ(::widgets::ScriptFrames().Find(frame.ScriptHandle()), &frame);
    EXPECT_NE(frame.scripts[0].find("MAIN:goto-techanalyze-page " + std::to_string(frame.ScriptHandle())),
              std::string::npos)
        << frame.scripts[0];
    EXPECT_NE(frame.scripts[0].find("\"600001.SH\""), std::string::npos) << frame.scripts[0];
}

TEST_F(SectorMapWidgetTest, PictureOfThirtyMembersOverAYear) {
    members.clear();
    for (int i = 0; i < 30; ++i) {
        char code[16];
        // Six digits, a dot, two letters and the end mark take 10 of the 16 bytes.
        std::snprintf(code, sizeof code, "%06d.SH", 600100 + i);
        members.push_back(code);
        layer.AddSecurity(code, "成员" + std::to_string(i));
    }
    // The first sector was built from the old members, so a new one is needed. The lookups read
    // this field when called and therefore find it.
    sector = ZrPtr<::fakes::Sector>(new ::fakes::Sector("板块", members));
    // A year of weekdays from 2023-01-02, every member's value a wave of its own.
    std::vector<int> dates;
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Turns a day number into a date by taking off whole months: d = 31 starts as day 32 of
    // January and becomes 1 February, 20230201. The loop ends at 250 weekdays, before the year
    // runs out.
    for (int d = 0; dates.size() < 250; ++d) {
        int m = 0, dd = d + 1;  // day 0 is 2023-01-01, a Sunday
        while (m < 12 && dd > monthDays[m])
            dd -= monthDays[m++];
        if (m >= 12)
            break;
        // Day 0 is a Sunday, so remainder 0 is Sunday and 6 is Saturday.
        if (d % 7 == 0 || d % 7 == 6)
            continue;
        dates.push_back(20230000 + (m + 1) * 100 + dd);
    }
    // Each member's wave is shifted by 0.4 from the one before, which makes the bands run
    // diagonally across the picture. The values stay within -0.8 and 0.8.
    for (std::size_t i = 0; i < members.size(); ++i)
        for (std::size_t k = 0; k < dates.size(); ++k)
            Store(members[i], dates[k], 0.8 * std::sin(0.05 * static_cast<double>(k) + 0.4 * static_cast<double>(i)));
    // Added after the store is filled, so today has no stored row for any member.
    dates.push_back(20240105);
    layer.Push(members[1], {{"TradeDate", 20240105}});
    host = ::widgets::test::TestHost(0, 0, false);
    // 251 days at 4 pixels each plus 58 makes 1062 pixels.
    const int width = 4 * static_cast<int>(dates.size()) + 56 + 2;
    ::widgets::test::TestHost big(width, 30 * 20 + 8, false);
    frame.AttachHost(&big);
    frame.WMSize();
    view.Dates = dates;
    view.StartCycle = 0;
    view.BarX.clear();
    for (std::size_t i = 0; i < dates.size(); ++i)
        view.BarX.push_back(2 + 4 * static_cast<int>(i));
    // With bars 4 pixels apart and half a bar 2 wide, neighbouring cells meet without a gap: the
    // first spans 0 to 4, the next 4 to 8.
    view.HalfBar = 2;
    map->OnSizeChange();
    map->ChangeSectorName("板块");
    cloudMgr->requests["SECTORMAP"]->Complete(true);
    map->TimerTick();
    ASSERT_EQ(map->Rows()->Count(), 30);
    frame.InvalidateRect(frame.ClientRect(), true);
    frame.UpdateWindow();
    const gfx::Bitmap& b = *big.Surface();
    // This format ignores the top byte, so the surface's pixels can be copied as they are.
    QImage out(b.width(), b.height(), QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            out.setPixel(x, y, b.bits()[y * b.width() + x]);
        }
    const std::filesystem::path file = testkit::binDir().parent_path() / "quotes_special_rotation_map.png";
    ASSERT_TRUE(out.save(QString::fromStdString(file.string()), "PNG"));
    // Checks only that a picture was written; its content is left to the eye.
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    // The large host is local to this test and ends with it, while the frame lives on until the
    // fixture goes.
    frame.AttachHost(&host);
}

// Under a real K-line container the map takes the price pane's visible
// days and bar positions.
TEST_F(SectorMapWidgetTest, UnderAKLineContainerTheCellsFollowThePricePane) {
    charts::kit::Chart chart(900, 700);
    // The same 400 days are stored for each member below, so whichever part of the chart is
    // visible has its data.
    chart.src.MakeDays(400, 8600);  // weekdays from 2022 on
    chart.src.localStart = std::to_string(chart.src.dates.front());
    chart.src.localEnd = std::to_string(chart.src.dates.back());
    chart.box->SetSource(&chart.src);
    chart.price->OnEndChangeCode();
    chart.price->OnDataUpdate(true);
    const auto& vc = chart.price->GetVCKLine();
    const int count = vc.GetViewedKLineCount();
    ASSERT_GT(count, 2);
    const int start = vc.GetStartCycle();
    const int firstDate = chart.src.dates[static_cast<std::size_t>(start)];
    // Days before 2010 draw as band 0, which would spoil the expected bands.
    ASSERT_GT(firstDate, 20100101);
    for (const std::string& code : members)
        for (int i = 0; i < 400; ++i)
            Store(code, chart.src.dates[static_cast<std::size_t>(i)], code == "600000.SH" ? 0.6 : -0.5);

    // No chart callback is set on this one, so its days and positions have to come from the
    // container it is placed in.
    auto* pane = new TGPSectorMapReport;
    pane->SetID(105);
    pane->SetAlign(::widgets::TAlign::alClient);
    pane->SetVisible(true);
    pane->SetServices(&services);
    chart.box->AddChild(pane, false);
    // The pane lives in the chart's frame, so the lookup is needed there and not on the fixture's
    // frame.
    chart.frame->SectorByName = [this](const std::string&) { return ZrPtr<IZrSector>(sector); };
    pane->OnInitialize();
    pane->OnGlyphChange();
    pane->OnSizeChange();
    ASSERT_EQ(pane->Container(), chart.box);
    // With the trade date past the last bar no visible day is today, and every band comes from the
    // store.
    layer.Push("600001.SH", {{"TradeDate", 20300101}});  // a trade date after every bar
    pane->ChangeSectorName("板块");
    cloudMgr->requests["SECTORMAP"]->Complete(true);
    pane->TimerTick();
    ASSERT_EQ(pane->Rows()->Count(), 3);
    const std::vector<int> bands = pane->RowBands(0);
    // Comparing the size first matters: the check on all bands below would also pass on an empty
    // list.
    ASSERT_EQ(static_cast<int>(bands.size()), count);
    EXPECT_TRUE(std::all_of(bands.begin(), bands.end(), [](int b) { return b == 8; }));
    EXPECT_EQ(pane->RowBands(1).front(), 1);
}

}  // namespace
}  // namespace quotes::special::test

namespace quotes::special::test {
namespace {

// A layout names the sector before the widget is in its frame: once it is,
// the members are those of that sector.
TEST_F(SectorMapWidgetTest, ALayoutsSectorIsTakenOnceTheWidgetIsInItsFrame) {
    auto* late = new TGPSectorMapReport;
    late->SetID(3);
    late->SetServices(&services);
    // Outside a frame the name cannot be resolved yet; it is kept, and the member list stays
    // empty.
    late->ChangeSectorName("板块");
    EXPECT_TRUE(late->Items().empty());
    late->SetAlign(::widgets::TAlign::alClient);
    late->SetVisible(true);
    frame.AddGraphics(late);
    // Runs after the widget has joined the frame, whose lookup then turns the kept name into
    // members.
    late->OnInitialize();
    EXPECT_EQ(late->SectorName(), "板块");
    EXPECT_EQ(late->Items().size(), members.size());
}

}  // namespace
}  // namespace quotes::special::test
