#include "platform/gfx/RecordingCanvas.h"
#include "quotes/charts/addins/UKLineOrvaneAddins.h"
#include "quotes/charts/addins/tests/AddinTestKit.h"
#include "testkit/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace quotes::charts::addins::test {
namespace {

// A research item that answers on a worker thread of its own.
struct FakeItem : IOrvaneItem {
    std::mutex lock;
    std::vector<TZrOrvaneLightDataItem> ratings, ratingsLater;
    std::map<int, double> values, valuesLater;
    std::vector<std::thread> workers;
    std::atomic<int> requests{0}, cancels{0}, answered{0};
    ~FakeItem() override {
        for (std::thread& t : workers)
            t.join();
    }
    std::vector<TZrOrvaneLightDataItem> GetOrvaneLightList() override {
        std::lock_guard<std::mutex> g(lock);
        return ratings;
    }
    std::vector<TZrOrvaneReportItem> GetOrvaneReportList() override { return {}; }
    double GetOrvaneTrigetPriceData(int id) override {
        std::lock_guard<std::mutex> g(lock);
        return values.count(id) ? values[id] : 0;
    }
    void RequestData(int type, const std::vector<std::string>&, std::function<void(int)> done) override {
        ++requests;
        workers.emplace_back([this, type, done] {
            {
                std::lock_guard<std::mutex> g(lock);
                if (type == kOrvaneRatings)
                    ratings = ratingsLater;
                else
                    values = valuesLater;
            }
            if (done)
                done(type);
            ++answered;
        });
    }
    void CancelLastRequest() override { ++cancels; }
};

struct FakeManager : IOrvaneManager {
    std::shared_ptr<FakeItem> item = std::make_shared<FakeItem>();
    std::vector<std::pair<std::string, int>> assessed;
    std::shared_ptr<IOrvaneItem> GetOrvane(const std::string&) override { return item; }
    std::vector<TZrOrvaneReportItem> GetOrvaneListData(std::int32_t, const std::string&) override { return {}; }
    void GetStockAssess(const std::string& code, int date, int kind, const std::string&) override {
        assessed.push_back({code, date * 10 + kind});
    }
};

struct Orvane : ::testing::Test {
    void SetUp() override {
        c.data.MakeDays(200);
        c.AddPriceAddins("TKLineOrvaneLightAddin,TKLineOrvaneTargetPriceAddin");
        light = c.PriceAddin<TKLineOrvaneLightAddin>("KLineOrvaneLightAddin");
        target = c.PriceAddin<TKLineOrvaneTargetPriceAddin>("TKLineOrvaneTargetPriceAddin");
        ASSERT_TRUE(light && target);
        light->SetOrvaneManager(manager);
        target->SetOrvaneManager(manager);
        light->SetEnable(false);
        target->SetEnable(false);
        c.LoadData();
    }
    // Waits for the workers' answers, then lets them reach the add-ins on
    // this thread.
    void Answer(int requests) {
        ASSERT_TRUE(testkit::waitFor([&] { return manager->item->answered == requests; }));
        c.frame->Messages().pump();
    }
    std::string Marker(int i) { return light->Markers()[static_cast<std::size_t>(i)]->Caption(); }

    AddinChart c;
    std::shared_ptr<FakeManager> manager = std::make_shared<FakeManager>();
    TKLineOrvaneLightAddin* light = nullptr;
    TKLineOrvaneTargetPriceAddin* target = nullptr;
};

TEST(OrvaneGlyphs, MergedFlags) {
    struct Case {
        std::vector<int> flags;
        const char* caption;
        const char* key;
    } cases[] = {
        {{1, 1}, "▲", "HQC_ORVANE_NUM_RED"},
        {{1, -1}, "◆", "HQC_ORVANE_LIGHT_BLUE"},
        {{-1, 1}, "◆", "HQC_ORVANE_LIGHT_BLUE"},
        {{1, -1, 3}, "◆", "HQC_ORVANE_LIGHT_BLUE"},  // the walk stopped at the meeting
        {{3, 1}, "？", "HQC_ORVANE_NUM_WHITE"},
        {{1, 3}, "？", "HQC_ORVANE_NUM_WHITE"},
        {{0, -1}, "▼", "HQC_ORVANE_NUM_GREEN"},
        {{0, 0}, "■", "HQC_ORVANE_NUM_YELLOW"},
        {{7}, "", "HQC_ORVANE_NUM_WHITE"},
    };
    for (const Case& k : cases) {
        const TFlagGlyph g = GetMergedGlyph(k.flags);
        EXPECT_EQ(g.Caption, k.caption);
        EXPECT_STREQ(g.ColorKey, k.key);
    }
    EXPECT_EQ(MarkerFontHeight(2), 6);
    EXPECT_EQ(MarkerFontHeight(20), 13);
    EXPECT_EQ(TargetPriceLabel("最高目标价", 12.346), "最高目标价: 12.35元");
    EXPECT_EQ(TargetPriceLabel("目标均价", 10), "目标均价: 10元");
}

TEST_F(Orvane, RatingsArriveOnAWorkerAndBecomeMarkersOverTheirBars) {
    const auto& d = c.data.dates;
    int friday = 180;
    while (std::find(d.begin(), d.end(), AddDays(d[static_cast<std::size_t>(friday)], 1)) != d.end())
        ++friday;
    // Two upgrades on bar 190; an upgrade and a downgrade on 195, then "？";
    // a weekend day goes to the Friday before it.
    manager->item->ratingsLater = {
        {d[190], "甲: 买入", 1}, {d[190], "乙: 增持", 1},
        {d[195], "丙: 买入", 1}, {d[195], "丁: 减持", -1},
        {d[195], "戊: 观望", 3}, {AddDays(d[static_cast<std::size_t>(friday)], 1), "己: 中性", 0}};
    light->SetEnable(true);
    Answer(1);
    c.price->RecalcAllDrawData();
    ASSERT_EQ(light->Markers().size(), 3u);
    EXPECT_EQ(Marker(0), "▲");
    EXPECT_EQ(light->Markers()[0]->Tooltip(), "甲: 买入\r乙: 增持");
    EXPECT_EQ(Marker(1), "◆");
    EXPECT_EQ(light->Markers()[1]->TextColor(), *c.scheme.colorSlot("HQC_ORVANE_LIGHT_BLUE"));
    EXPECT_EQ(light->Markers()[2]->KLineDate(), d[static_cast<std::size_t>(friday)]);
    // Placed 30 pixels above the bar's high, centred on it.
    const auto& vc = c.price->GetVCKLine();
    const TKLineData& bar = c.price->KLineData()[static_cast<std::size_t>(190 - vc.StartCycle())];
    EXPECT_TRUE(light->Markers()[0]->Visible());
    const int top = bar.nHigh - 30 < vc.WindowYMin() ? vc.WindowYMin() - 15 : bar.nHigh - 30;
    EXPECT_EQ(light->Markers()[0]->ControlRect().top, top);
    EXPECT_EQ(-light->MarkerFont().height, MarkerFontHeight(vc.KLineWidth()));
    // A click opens the assessment of the marker's latest date.
    light->Markers()[0]->OnClicked(light->Markers()[0], {0, 0});
    ASSERT_EQ(manager->assessed.size(), 1u);
    EXPECT_EQ(manager->assessed[0].second, d[190] * 10);
    // Off removes the markers at once; on again asks no second time.
    light->SetEnable(false);
    EXPECT_TRUE(light->Markers().empty());
    light->SetEnable(true);
    EXPECT_EQ(manager->item->requests, 1);
}

TEST_F(Orvane, AClickHoldsWhileQuotesArriveBetweenPressAndRelease) {
    const auto& d = c.data.dates;
    manager->item->ratingsLater = {{d[190], "甲: 买入", 1}, {d[195], "乙: 减持", -1}};
    light->SetEnable(true);
    Answer(1);
    c.price->RecalcAllDrawData();
    ASSERT_EQ(light->Markers().size(), 2u);
    const TGPLightButton* first = light->Markers()[0];
    const gfx::Rect r = first->ControlRect();
    const gfx::Point at = c.price->ClientPoint2WindowPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    // Pressed; the last bar's quote moves a few times; released on the marker.
    c.frame->WMMouseMove(0, at);
    c.frame->WMLButtonDown(widgets::MK_LBUTTON, at);
    for (int tick = 1; tick <= 3; ++tick) {
        c.data.data[kItemClose].back() += 0.01 * tick;
        c.price->OnDataUpdate(false);
    }
    c.frame->WMLButtonUp(0, at);
    ASSERT_EQ(manager->assessed.size(), 1u);
    EXPECT_EQ(manager->assessed[0].second, d[190] * 10);
    // The markers were changed in place: a new view on a marked bar merges
    // into its button, and a bar that lost its views loses its button.
    {
        std::lock_guard<std::mutex> g(manager->item->lock);
        manager->item->ratings = {{d[190], "甲: 买入", 1}, {d[190], "丙: 减持", -1}};
    }
    light->OnOrvaneDataArrived(kOrvaneRatings);
    c.price->RecalcAllDrawData();
    ASSERT_EQ(light->Markers().size(), 1u);
    EXPECT_EQ(light->Markers()[0], first);
    EXPECT_EQ(Marker(0), "◆");
    EXPECT_EQ(light->Markers()[0]->Tooltip(), "甲: 买入\r丙: 减持");
    const auto lights = std::count_if(
        c.price->Controls().begin(), c.price->Controls().end(),
        [](const widgets::TGPVirtualControl* v) { return dynamic_cast<const TGPLightButton*>(v) != nullptr; });
    EXPECT_EQ(lights, 1);
}

TEST_F(Orvane, AnAnswerAfterTheChartIsGoneIsDropped) {
    light->SetEnable(true);
    target->SetEnable(true);
    // The pane and its add-ins go before the workers' answers are handled.
    c.price->UnRegisterAddin("KLineOrvaneLightAddin");
    c.price->UnRegisterAddin("TKLineOrvaneTargetPriceAddin");
    ASSERT_TRUE(testkit::waitFor([&] { return manager->item->requests == 2; }));
    for (std::thread& t : manager->item->workers)
        t.join();
    manager->item->workers.clear();
    EXPECT_GE(c.frame->Messages().pump(), 0u);  // handled without touching the freed add-ins
}

TEST_F(Orvane, TargetPricesWidenTheRangeAndDrawTheBand) {
    manager->item->values = {{509, 40.0}, {510, 30.0}, {511, 25.0}};
    manager->item->valuesLater = manager->item->values;
    target->SetEnable(true);
    EXPECT_TRUE(target->HadData());
    EXPECT_EQ(target->GetHighestValue(), 40.0);
    EXPECT_EQ(target->GetLowestValue(), 25.0);
    c.price->Refresh(false);
    c.price->RecalcAllDrawData();
    EXPECT_GE(c.price->HighestValue(), 40.0);
    ASSERT_NE(target->DetailButton(), nullptr);
    EXPECT_TRUE(target->DetailButton()->Visible());
    gfx::RecordingCanvas dc(800, 600);
    gfx::Rect rc{0, 0, 800, 600};
    target->PaintBkgndBefore(dc, rc, rc);
    EXPECT_EQ(dc.texts(), (std::vector<std::string>{"最高目标价: 40元", "最低目标价: 25元", "目标均价: 30元"}));
    // A high equal to the average (one analyst): the dotted line only.
    manager->item->valuesLater = {{509, 30.0}, {510, 30.0}, {511, 30.0}};
    target->OnChangeCode();
    target->FireAddinRequest();
    Answer(2);
    EXPECT_EQ(target->GetHighestValue(), 30.0);
    dc.clear();
    target->PaintBkgndBefore(dc, rc, rc);
    EXPECT_EQ(dc.texts(), (std::vector<std::string>{"目标均价: 30元"}));
    for (const gfx::RecordedOp& op : dc.opsOf(gfx::OpKind::Polyline))
        EXPECT_EQ(op.state.pen.style, gfx::PenStyle::Dot);
}

// The research centre keeps an item only while someone holds it: a later
// look-up finds a new, empty one. The answer is read from the item that was
// asked, so the prices arrive all the same.
TEST_F(Orvane, TargetPricesAreReadFromTheItemAskedWhenTheManagerKeepsNone) {
    struct WeakManager : IOrvaneManager {
        std::weak_ptr<FakeItem> last;
        std::shared_ptr<IOrvaneItem> GetOrvane(const std::string&) override {
            if (auto held = last.lock())
                return held;
            auto item = std::make_shared<FakeItem>();
            item->valuesLater = {{509, 40.0}, {510, 30.0}, {511, 25.0}};
            last = item;
            return item;
        }
        std::vector<TZrOrvaneReportItem> GetOrvaneListData(std::int32_t, const std::string&) override { return {}; }
        void GetStockAssess(const std::string&, int, int, const std::string&) override {}
    };
    auto weak = std::make_shared<WeakManager>();
    target->SetOrvaneManager(weak);
    target->SetEnable(true);
    auto asked = weak->last.lock();
    ASSERT_TRUE(asked);
    ASSERT_TRUE(testkit::waitFor([&] { return asked->answered == 1; }));
    asked.reset();
    c.frame->Messages().pump();
    EXPECT_TRUE(target->HadData());
    EXPECT_EQ(target->GetHighestValue(), 40.0);
    EXPECT_EQ(target->GetLowestValue(), 25.0);
}

// Add-ins with nothing of their own leave the pane at its bars' range, also
// when the chart is computed again (the range does not stick at 0 or grow).
TEST_F(Orvane, AddinsWithoutValuesLeaveThePaneAtItsBarsRange) {
    for (int k = 0; k < 2; ++k) {
        c.price->RecalcAllDrawData();
        EXPECT_GT(c.price->KLineLowest(), 0);
        EXPECT_DOUBLE_EQ(c.price->LowestValue(), c.price->KLineLowest()) << k;
        EXPECT_DOUBLE_EQ(c.price->HighestValue(), c.price->KLineHighest()) << k;
    }
}

TEST_F(Orvane, NoTargetPricesKeepTheRangeAndHideTheButton) {
    target->SetEnable(true);
    EXPECT_FALSE(target->HadData());
    EXPECT_EQ(target->GetHighestValue(), c.price->HighestValue());
    c.price->RecalcAllDrawData();
    EXPECT_FALSE(target->DetailButton()->Visible());
}

// The target lines stand where the candles put those prices: on the log
// axis also on minute bars with securities attached (only day bars show
// attached securities, as percentages over linear prices).
TEST_F(Orvane, TargetLinesStandOnTheCandlesRows) {
    manager->item->values = {{509, 40.0}, {510, 30.0}, {511, 25.0}};
    manager->item->valuesLater = manager->item->values;
    target->SetEnable(true);
    c.price->SetShowMinuteCycle(true);
    c.price->SetKLineCoord(static_cast<int>(eCoordType::ctLog));
    const struct {
        std::int32_t cycle;
        const char* attached;
    } cases[] = {{1125, ""}, {1125, "600000.SH"}, {1120, "600000.SH"}, {1120, ""}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.cycle << " '" << k.attached << "'");
        c.price->SetCycleTypeNoRequest(k.cycle);
        c.price->SetAttachCodes(k.attached);
        c.price->RecalcAllDrawData();
        gfx::RecordingCanvas dc(800, 600);
        gfx::Rect rc{0, 0, 800, 600};
        target->PaintBkgndBefore(dc, rc, rc);
        const std::vector<gfx::RecordedOp> lines = dc.opsOf(gfx::OpKind::Polyline);
        ASSERT_GE(lines.size(), 3u);
        const std::pair<std::size_t, double> drawn[] = {{0, 40.0}, {1, 25.0}, {2, 30.0}};
        for (const auto& [line, price] : drawn)
            EXPECT_NEAR(lines[line].points.front().y, c.price->PriceAxis().RowOf(price), 1) << price;
    }
}

}  // namespace
}  // namespace quotes::charts::addins::test
