// The price pane, the container and the indicator panes on a page frame:
// data, requests and back-fill, cycles, MA lines, lay-out, drags, panes and
// the add-in host.

#include "hqcalc/QuoteValues.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "testkit/NumberTexts.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/indicators/UIndexLines.h"
#include "widgets/indicators/UIndexMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quotes::charts {
namespace {

using kit::Chart;

TEST(KLineWidget, NewChartShowsDayBarsAndAsksForTheNewestFirst) {
    Chart c(1200, 800);
    EXPECT_EQ(c.price->CycleType(), 1120);
    EXPECT_EQ(c.price->IndexGlyphCount(), 3);
    EXPECT_TRUE(c.price->IsShowMA());
    EXPECT_TRUE(c.price->Suspention());
    c.Load(400);
    // The local store holds more than one bar: the first request starts at
    // its end and runs up to the newest bar.
    ASSERT_EQ(c.net->requests.size(), 1u);
    EXPECT_EQ(c.net->requests[0].end, "0");
    EXPECT_EQ(c.net->requests[0].start, std::to_string(c.src.dates.back()));
    EXPECT_FALSE(c.price->FirstRequest());
    EXPECT_FALSE(c.price->KLineData().empty());
    // The view ends at the newest bar, one empty slot after it.
    const TKLineCycleLogic& l = c.price->GetVCKLine();
    EXPECT_EQ(l.StartCycle() + l.GetViewedKLineCount(), 400);
}

TEST(KLineWidget, CyclesStepThroughDayToYearAndMinutesOnlyWhenAllowed) {
    Chart c(1200, 800);
    c.Load(400);
    c.price->SetCycleType(1124);
    EXPECT_EQ(c.price->CycleType(), 1120);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        c.price->SwitchCycleType();
        seen.push_back(c.price->CycleType());
    }
    EXPECT_EQ(seen, (std::vector<int>{1121, 1122, 1123, 1120}));
    c.price->SetShowMinuteCycle(true);
    c.price->SetCycleType(1123);
    c.price->SwitchCycleType();
    EXPECT_EQ(c.price->CycleType(), 1124);
    EXPECT_EQ(c.src.cycle, 1124);
}

TEST(KLineWidget, NearTheOldestBarOneBackFillGoesOutUntilItsReply) {
    Chart c(1200, 800);
    // 120 weekdays from 1990-01-01 end on 1990-06-15; all of them are in view.
    c.price->NowDate = [] { return 19900620; };
    c.Load(120);
    const int oldest = c.src.dates.front();
    // The first data already lies within ten bars of the oldest bar: the
    // update that brought it asked for a back-fill; asking again sends none.
    EXPECT_LT(c.price->GetVCKLine().StartCycle(), kBackfillMargin);
    ASSERT_EQ(c.net->requests.size(), 2u);
    c.price->WantData();
    c.price->WantData();
    ASSERT_EQ(c.net->requests.size(), 2u);
    // The code change moved "now" back one span (1989-12-22), the
    // back-fill one more.
    EXPECT_EQ(c.net->requests[1].start, "19890625");
    EXPECT_EQ(c.net->requests[1].end, std::to_string(oldest));
    EXPECT_TRUE(c.price->Requesting());

    // A reply without older bars: the next back-fill reaches exactly one
    // span further and still ends at the oldest loaded bar.
    c.price->NotifyHisDataReceive(c.net->requests[1].id);
    c.price->OnDataUpdate(true);
    ASSERT_EQ(c.net->requests.size(), 3u);
    EXPECT_EQ(c.net->requests[2].start, "19881227");
    EXPECT_EQ(c.net->requests[2].end, std::to_string(oldest));
}

TEST(KLineWidget, SecondarySecuritiesAreBroughtUpToTheView) {
    Chart c(1200, 800);
    // First request: a store holding bars starts from its end, an empty one
    // from the pane's start; both up to the newest bar.
    c.src.secondaries = {{"HSAHP.HI", "19900102", "19900301", 40, 19900102}, {"000300.SH", "", "", 0, 0}};
    c.Load(400);
    ASSERT_GE(c.net->secondary.size(), 2u);
    const std::string first = c.net->requests.front().start;
    EXPECT_EQ(c.net->secondary[0].code, "HSAHP.HI");
    EXPECT_EQ(c.net->secondary[0].start, "19900301");
    EXPECT_EQ(c.net->secondary[0].end, "0");
    EXPECT_EQ(c.net->secondary[0].type, 3);
    EXPECT_EQ(c.net->secondary[0].widget, 101u);
    EXPECT_EQ(c.net->secondary[1].code, "000300.SH");
    EXPECT_EQ(c.net->secondary[1].start, first);

    // Later: only a store starting after the first bar in view is asked,
    // back to that bar and ending at its oldest bar; a store that already
    // reaches it ends the walk.
    c.net->secondary.clear();
    c.src.secondaries = {{"A", "19950103", "19960103", 250, 19950103},
                         {"B", "19890102", "19960103", 900, 19890102},
                         {"C", "", "", 0, 0}};
    c.price->RequestSecondaryData("19920106");
    ASSERT_EQ(c.net->secondary.size(), 1u);
    EXPECT_EQ(c.net->secondary[0].code, "A");
    EXPECT_EQ(c.net->secondary[0].start, "19920106");
    EXPECT_EQ(c.net->secondary[0].end, "19950103");

    // Minute cycles ask minute bars.
    c.net->secondary.clear();
    c.price->SetShowMinuteCycle(true);
    c.price->SetCycleTypeNoRequest(1125);
    c.price->RequestSecondaryData("19920106");
    ASSERT_FALSE(c.net->secondary.empty());
    EXPECT_EQ(c.net->secondary[0].type, 4);
}

TEST(KLineWidget, BackFillNeverReachesBefore1800) {
    Chart c(1200, 800);
    c.price->NowDate = [] { return 18000301; };
    c.src.MakeDays(400);
    c.box->SetSource(&c.src);
    c.price->OnEndChangeCode();
    c.price->FireRequest();
    c.price->OnDataUpdate(true);
    ASSERT_EQ(c.net->requests.size(), 1u);
    EXPECT_EQ(c.net->requests[0].start, "18000101");
    c.price->GetVCKLine().SetKLineNewOrg(0);
    EXPECT_FALSE(c.price->WantData());
    EXPECT_EQ(c.net->requests.size(), 1u);
}

TEST(KLineWidget, FlatBarsGiveARangeOfTenAndAMissingDateDoesNotMoveTheView) {
    Chart c(1200, 800);
    c.Load(400);
    c.src.data[kItemHigh].assign(400, 5);
    c.src.data[kItemLow].assign(400, 5);
    c.price->Refresh(false);
    EXPECT_DOUBLE_EQ(c.price->HighestValue(), 15);
    EXPECT_DOUBLE_EQ(c.price->LowestValue(), 5);

    const int start = c.price->GetVCKLine().StartCycle();
    EXPECT_FALSE(c.price->PositionKLine(19900106));  // a Saturday
    EXPECT_EQ(c.price->GetVCKLine().StartCycle(), start);
    EXPECT_TRUE(c.price->PositionKLine(c.src.dates[200]));
    const int half = static_cast<int>(std::lround(c.price->GetVCKLine().CycleCount() / 2.0));
    EXPECT_EQ(c.price->GetVCKLine().StartCycle(), 200 - half);
    // The frame's date-time form.
    static_cast<widgets::IKLineChart*>(c.price)->PositionKLine(hqcalc::DateIntToDateTime(c.src.dates[250]));
    EXPECT_EQ(c.price->GetVCKLine().StartCycle(), 250 - half);
}

// One-minute bars of yesterday's whole session and today's first 200
// minutes, looked up as the data object looks dates up (the bar "at or
// before" a day is the previous day's last): the view centres on the
// day's first bar, or on the bar of a moment's minute; neither was found
// once an earlier day was held.
TEST(KLineWidget, MinuteBarsArePositionedByDateAndTime) {
    Chart c(1200, 800);
    c.price->SetShowMinuteCycle(true);
    c.price->SetCycleTypeNoRequest(1124);
    c.src.MakeMinuteDays({{20260303, 241}, {20260304, 200}});
    c.src.dataObjectLookup = true;
    kit::LoadChart(*c.box, *c.price, c.net, c.src);
    ASSERT_EQ(c.src.BarCount(), 441);
    const int half = static_cast<int>(std::lround(c.price->GetVCKLine().CycleCount() / 2.0));
    const int start = c.price->GetVCKLine().StartCycle();
    EXPECT_FALSE(c.price->PositionKLine(20260302));
    EXPECT_EQ(c.price->GetVCKLine().StartCycle(), start);
    const struct {
        int date;
        int bar;
    } days[] = {{20260304, 241}, {20260303, 0}};
    for (const auto& d : days) {
        EXPECT_TRUE(c.price->PositionKLine(d.date)) << d.date;
        EXPECT_EQ(c.price->GetVCKLine().StartCycle(), std::max(d.bar - half, 0)) << d.date;
    }
    // The frame's date-time form, from a signal's date and time.
    auto& chart = static_cast<widgets::IKLineChart&>(*c.price);
    const struct {
        int date, time;
        int bar;
    } moments[] = {{20260304, 94500, 241 + 15},  // its minute's bar
                   {20260303, 113000, 120},      // yesterday's 11:30
                   {20260303, 153000, 240},      // after the close: the day's last bar
                   {20260304, 93000, 241}};
    for (const auto& m : moments) {
        chart.PositionKLine(hqcalc::IntDateTimeToDateTime(m.date, m.time));
        EXPECT_EQ(c.price->GetVCKLine().StartCycle(), std::max(m.bar - half, 0)) << m.date << " " << m.time;
    }
}

TEST(KLineWidget, InvalidDataIsNeitherRangedNorBackFilled) {
    Chart c(1200, 800);
    c.src.MakeDays(300);
    c.src.data[kItemValidity].clear();
    c.box->SetSource(&c.src);
    c.price->OnEndChangeCode();
    c.price->FireRequest();
    c.price->OnDataUpdate(true);
    EXPECT_TRUE(c.price->KLineData().empty());
    EXPECT_FALSE(c.price->WantData());
    EXPECT_EQ(c.net->requests.size(), 1u);
}

TEST(KLineWidget, UnequalSeriesAreNeverReadPast) {
    struct Case {
        const char* what;
        std::int32_t item;
        std::size_t keep;
        bool bars;  // the bar records are still made
    } cases[] = {{"short closes", kItemClose, 390, false},
                 {"short highs", kItemHigh, 10, false},
                 {"short previous closes", kItemPrevClose, 3, true},
                 {"short MA", 10, 395, true},
                 {"no dates", kItemDateTime, 0, false}};
    for (const Case& k : cases) {
        Chart c(1200, 800);
        c.Load(400);
        c.src.data[k.item].resize(k.keep);
        c.src.computed.clear();
        if (k.item == 10)
            c.src.computed[10] = {400, {1130, 5}};  // keep the short MA as it is
        c.price->Refresh(false);
        c.Paint();
        EXPECT_EQ(!c.price->KLineData().empty(), k.bars) << k.what;
        if (k.item == 10) {
            EXPECT_LE(c.price->MAPolyline(0).PointCount(), static_cast<int>(c.price->KLineData().size())) << k.what;
        }
    }
}

TEST(KLineWidget, ADateTextThatIsNoDateReadsAsNow) {
    Chart c(1200, 800);
    c.price->NowDate = [] { return 20240601; };
    c.src.MakeDays(1);
    c.src.localStart = "2024";
    c.box->SetSource(&c.src);
    c.price->OnEndChangeCode();
    c.price->FireRequest();
    ASSERT_EQ(c.net->requests.size(), 1u);
    EXPECT_EQ(c.net->requests[0].start, "20240601");
}

TEST(KLineWidget, MALinesFollowTheSetTheMaximumAndTheCustomList) {
    Chart c(1200, 800);
    c.Load(400);
    const int periods[] = {5, 10, 20, 30, 60, 120, 250, 500};
    for (int i = 0; i < kMALineCount; ++i) {
        EXPECT_TRUE(c.price->MALines()[i].Visible) << i;
        EXPECT_EQ(c.price->MALines()[i].MAType, 1130u);
        EXPECT_EQ(c.price->MALines()[i].Period, periods[i]);
    }
    for (int item = 10; item <= 17; ++item)
        EXPECT_NE(std::find(c.src.prepared.begin(), c.src.prepared.end(), item), c.src.prepared.end()) << item;

    c.price->SetMaxMANumber(3);
    for (int i = 0; i < kMALineCount; ++i)
        EXPECT_EQ(c.price->MALines()[i].Visible, i < 3) << i;

    // A custom list shows its lines only and tells the frame (2048).
    c.frame->Messages().pump();
    c.price->SetCustomizeMAByStr("1130,5;1130,10");
    EXPECT_TRUE(c.price->MALines()[0].Visible);
    EXPECT_EQ(c.price->MALines()[1].Period, 10);
    for (int i = 2; i < kMALineCount; ++i)
        EXPECT_FALSE(c.price->MALines()[i].Visible) << i;
    EXPECT_EQ(c.frame->Messages().pump(), 1u);

    // Once custom, neither a group nor its average type overrides the list.
    c.price->SetMAGroup(0);
    c.price->ApplyMAType(2);
    c.price->ShowMA(true, true);
    EXPECT_EQ(c.price->MALines()[1].MAType, 1130u);
    EXPECT_EQ(c.price->MALines()[1].Period, 10);
    EXPECT_FALSE(c.price->MALines()[2].Visible);
}

TEST(KLineWidget, InfoLineNamesTheSecurityCycleAndEachMA) {
    Chart c(1200, 800);
    c.Load(400);
    const std::vector<TInfoPiece>& p = c.price->InfoPieces();
    ASSERT_GE(p.size(), 4u);
    EXPECT_EQ(p[0].Text, "浦发银行");
    EXPECT_EQ(p[1].Text, "日线");
    EXPECT_EQ(p[1].Color, TInfoPiece::TColor::Red);
    EXPECT_EQ(p[2].Text, " ");
    // The five-bar average of the last closes, three decimals.
    double sum = 0;
    for (int i = 395; i < 400; ++i)
        sum += c.src.data[kItemClose][static_cast<std::size_t>(i)];
    char want[32];
    std::snprintf(want, sizeof want, "PMA5:%s", testkit::fixedC(sum / 5, 3).c_str());
    EXPECT_EQ(p[3].Text, want);
    EXPECT_EQ(p[3].Color, TInfoPiece::TColor::MALine);
}

TEST(KLineContainer, PanesKeepTheirProportionsAndAHiddenOneItsShare) {
    Chart c(1200, 500 + widgets::TMouseTrackContainer::kTrackBarHeight);
    c.kdj->SetVisible(false);
    for (auto [pane, h] :
         {std::pair<widgets::TGraphicsObject*, int>{c.price, 300}, {c.vol, 100}, {c.macd, 100}, {c.kdj, 100}})
        pane->SetInitHeight(h);
    for (int pass = 0; pass < 2; ++pass) {
        c.box->RelayOut(true);
        EXPECT_EQ(c.price->Height(), 300) << pass;
        EXPECT_EQ(c.vol->Height(), 100) << pass;
        EXPECT_EQ(c.macd->Height(), 100) << pass;
        EXPECT_EQ(c.macd->GetControlRect().bottom, c.box->GetClientRect().bottom) << pass;
    }
    // The hidden pane keeps its share: 500 x 100 / 500.
    EXPECT_EQ(c.kdj->InitHeight(), 100);
    c.kdj->SetVisible(true);
    c.box->RelayOut(true);
    EXPECT_EQ(c.price->Height(), 250);
    EXPECT_EQ(c.vol->Height(), 83);
    EXPECT_EQ(c.kdj->Height(), 84);
}

TEST(KLineContainer, ClosingTheFocusedPaneFocusesTheFirstOtherIndicator) {
    Chart c(1200, 800);
    c.Load(400);
    EXPECT_EQ(c.box->FocusedKLineIndexID(), c.macd->ID());
    EXPECT_EQ(c.box->FocusedIndexPane(), static_cast<widgets::IIndicatorPane*>(c.macd));
    EXPECT_TRUE(c.macd->ClosePane());
    EXPECT_FALSE(c.macd->GetVisible());
    EXPECT_EQ(c.box->FocusedKLineIndexID(), c.kdj->ID());
}

TEST(KLineContainer, EachDragOfOnePitchRightShowsOneEarlierBar) {
    Chart c(1200, 800);
    c.Load(400);
    const int pitch = c.price->GetVCKLine().KLineWidth() + c.price->GetVCKLine().KLineIndent();
    for (int drag = 0; drag < 2; ++drag) {
        const int start = c.price->GetVCKLine().StartCycle();
        c.box->OnBottomTrackStart();
        c.box->OnBottomTrackMove(300, 300 + pitch);
        EXPECT_EQ(c.price->GetVCKLine().StartCycle(), start - 1) << drag;
    }
}

TEST(KLineContainer, APressSelectsTheLineUnderItAndNoOther) {
    Chart c(1200, 800);
    c.Load(400);
    const widgets::TKLineData& bar = c.price->KLineData()[100];
    const gfx::Rect p = c.price->GetControlRect();
    gfx::Point onBar{p.left + bar.XPos, p.top + (bar.nTop + bar.nBottom) / 2};
    EXPECT_TRUE(c.price->OnLButtonDown(0, onBar));
    EXPECT_TRUE(c.price->CandleLine()->Selected);

    // The DIF line of the MACD pane at the same bar.
    widgets::TIndexKLine* dif = c.macd->Item()->Line(0);
    ASSERT_NE(dif, nullptr);
    const gfx::Rect m = c.macd->GetControlRect();
    gfx::Point onDif{m.left + bar.XPos, m.top + dif->m_data[100]};
    EXPECT_TRUE(c.macd->OnLButtonDown(0, onDif));
    EXPECT_TRUE(dif->Selected);
    EXPECT_FALSE(c.price->CandleLine()->Selected);

    // Beside every line of the pane: nothing is hit, its lines let go.
    gfx::Point beside{p.left + 3, p.top + 3};
    EXPECT_FALSE(c.price->OnLButtonDown(0, beside));
    EXPECT_EQ(c.box->AllChildLines().front().Line, c.price->CandleLine());
}

TEST(KLineIndex, LockedPanesIndicatorsAttachmentsAndRequests) {
    Chart c(1200, 800);
    c.Load(400);
    // A locked volume pane closes; a locked kind-2 pane does not.
    c.vol->SetLockIndex(true);
    EXPECT_TRUE(c.vol->ClosePane());
    c.kdj->SetIndexType(2);
    c.kdj->SetLockIndex(true);
    EXPECT_FALSE(c.kdj->ClosePane());
    EXPECT_TRUE(c.kdj->GetVisible());
    c.kdj->SetLockIndex(false);

    c.kdj->SetIndexType(35);
    EXPECT_EQ(c.kdj->AttachCode(), "HSAHP.HI");
    c.kdj->SetIndexType(2);
    EXPECT_EQ(c.kdj->AttachCode(), "");

    // Bars nobody has seen ask once; going back over seen bars does not.
    const int before = c.net->indexRequests;
    c.price->GetVCKLine().OffsetKLineXOrg(50);
    c.price->Refresh(true);
    const int afterBack = c.net->indexRequests;
    EXPECT_GT(afterBack, before);
    c.price->GetVCKLine().OffsetKLineXOrg(-50);
    c.price->Refresh(true);
    EXPECT_EQ(c.net->indexRequests, afterBack);
}

TEST(KLineIndex, TrendKindShowsItsCandlesAndValuesOnDayBarsOnly) {
    Chart c(1200, 800);
    for (int item = 93; item <= 101; ++item)
        c.src.data[item].assign(400, 1);
    c.Load(400);
    for (int item = 93; item <= 101; ++item)
        c.src.data[item].assign(400, 20);
    c.kdj->SetIndexType(33);
    widgets::TIndexItem* it = c.kdj->Item();
    ASSERT_NE(it, nullptr);
    widgets::TIndexKLine* candles = it->Line(0);
    ASSERT_NE(candles, nullptr);
    EXPECT_TRUE(candles->Visible);
    EXPECT_FALSE(candles->m_candle.empty());
    EXPECT_NE(c.kdj->TitleText().find("市场状态"), std::string::npos);
    c.price->SetCycleTypeNoRequest(1121);
    c.kdj->Refresh(false);
    EXPECT_FALSE(candles->Visible);
    EXPECT_EQ(c.kdj->TitleText().find("市场状态"), std::string::npos);  // the name stays, no values
}

TEST(KLineIndex, VolumePaneIsZeroBasedWithRoundReferenceLines) {
    Chart c(1200, 800);
    c.Load(400);
    EXPECT_DOUBLE_EQ(c.vol->LowestValue(), 0);
    EXPECT_GE(c.vol->HighestValue(), 1.5e5);
    EXPECT_NE(c.macd->TitleText().find("DIF:"), std::string::npos);
}

// ---- the add-in host ----

std::vector<std::string>* g_hooks = nullptr;

// The factories stay registered after the fixture, so later tests that load
// such add-ins from a layout reach a log that is gone: they log nothing.
struct KLineWidgetLoggingAddin : TKLineAddin {
    explicit KLineWidgetLoggingAddin(std::string n) : name(std::move(n)) {}
    std::string Name() const override { return name; }
    void OnPrepareData() override { hook(":prepare"); }
    void RecalcAllDrawData() override {
        ++recalcs;
        hook(":recalc");
    }
    void PaintBkgnd(gfx::Canvas&, gfx::Rect&, gfx::Rect&) override { hook(":paint"); }
    void hook(const char* what) const {
        if (g_hooks)
            g_hooks->push_back(name + what);
    }
    std::string name;
    int recalcs = 0;
};

struct AddinHost : ::testing::Test {
    void SetUp() override {
        g_hooks = &hooks;
        KLineAddinFactories().Register("TKLineAttachAddin",
                                       [] { return std::make_unique<KLineWidgetLoggingAddin>("TKLineAttachAddin"); });
        KLineAddinFactories().Register("TKLineFQuanAddin",
                                       [] { return std::make_unique<KLineWidgetLoggingAddin>("KLineFQuanAddin"); });
    }
    void TearDown() override { g_hooks = nullptr; }
    std::vector<std::string> hooks;
};

TEST_F(AddinHost, AddinsRunInNameOrderAndASecondListChangesNothing) {
    Chart c(1200, 800);
    c.price->SetAddinsText("TKLineAttachAddin,TKLineFQuanAddin");
    c.price->SetAddinsText("TKLineInfoMineAddin");
    EXPECT_EQ(c.price->AddinsText(), "TKLineAttachAddin,TKLineFQuanAddin");
    EXPECT_EQ(c.price->Addins().Count(), 2);
    EXPECT_FALSE(c.price->RegisterAddin("TKLineAttachAddin", std::make_unique<KLineWidgetLoggingAddin>("x")));
    c.Load(400);
    c.Paint();
    ASSERT_FALSE(hooks.empty());
    for (const char* hook : {":prepare", ":recalc", ":paint"}) {
        std::vector<std::string> order;
        for (const std::string& h : hooks)
            if (h.ends_with(hook))
                order.push_back(h.substr(0, h.find(':')));
        ASSERT_GE(order.size(), 2u) << hook;
        for (std::size_t i = 0; i + 1 < order.size(); i += 2) {
            EXPECT_EQ(order[i], "KLineFQuanAddin") << hook;
            EXPECT_EQ(order[i + 1], "TKLineAttachAddin") << hook;
        }
    }
}

TEST_F(AddinHost, ThreeRefreshesBeforeTheLoopGiveOne) {
    Chart c(1200, 800);
    c.price->SetAddinsText("TKLineFQuanAddin");
    c.Load(400);
    auto* a = static_cast<KLineWidgetLoggingAddin*>(c.price->GetAddinByName("KLineFQuanAddin"));
    ASSERT_NE(a, nullptr);
    c.frame->Messages().pump();
    const int before = a->recalcs;
    for (int i = 0; i < 3; ++i)
        a->Refresh(false);
    c.frame->Messages().pump();
    EXPECT_EQ(a->recalcs, before + 1);
}

TEST(KLineWidget, ControlListLockDefersRepaintsAndIgnoresAnUnmatchedRelease) {
    Chart c(1200, 800);
    c.Load(400);
    c.price->SetLockVirtualControlList(false);  // unmatched: ignored
    c.price->SetLockVirtualControlList(true);
    c.Paint();
    EXPECT_EQ(c.price->DeferredControlRepaints(), 0);
    c.price->SetLockVirtualControlList(true);
    c.price->SetLockVirtualControlList(false);
    EXPECT_TRUE(c.price->ControlsLocked());
    c.price->SetLockVirtualControlList(false);
    EXPECT_FALSE(c.price->ControlsLocked());
    EXPECT_EQ(c.price->DeferredControlRepaints(), 1);
}

TEST(ChartsStartup, RegistersTheThreeTags) {
    widgets::TWidgetRegistry reg;
    RegisterChartWidgetClasses(reg);
    for (const char* tag : {"KLINE", "KLINECONTAINER", "KLINEINDEX"}) {
        std::unique_ptr<widgets::THQBaseWidget> w(reg.CreateWidgetByTag(tag));
        ASSERT_NE(w, nullptr) << tag;
    }
    std::unique_ptr<widgets::THQBaseWidget> k(reg.CreateWidgetByTag("KLINE"));
    EXPECT_EQ(k->GetWidgetType(), 10003);
}

}  // namespace
}  // namespace quotes::charts

namespace quotes::charts {
namespace {

// A chart laid out narrow before its window has its size (a pad window),
// then widened: it shows as many bars as the new width holds at the
// default pitch, the newest at the right (it once kept the narrow count
// and drew one candle across the pane); a count the user zoomed to stays.
TEST(KLineWidget, AChartWidenedBeforeAnyZoomShowsTheBarsItsWidthHolds) {
    kit::Chart c(1200, 800);
    const gfx::Rect full = c.box->GetControlRect();
    c.box->SetAlign(widgets::TAlign::alNone);
    c.box->SetControlRect({full.left, full.top, full.left + 40, full.bottom}, false);
    c.box->RelayOut(true);
    c.Load(400);
    const TKLineCycleLogic& l = c.price->GetVCKLine();
    const int narrow = l.GetViewedKLineCount();
    ASSERT_LE(narrow, 3);
    c.box->SetControlRect(full, false);
    c.box->RelayOut(true);
    c.price->OnSizeChange();
    c.price->RecalcAllDrawData();
    EXPECT_GT(l.GetViewedKLineCount(), 100);
    EXPECT_EQ(l.StartCycle() + l.GetViewedKLineCount(), 400);
    EXPECT_GT(c.price->KLineData().size(), 100u);

    // Zoomed in, the count is the user's: a resize keeps it.
    ASSERT_TRUE(c.price->ZoomIn());
    const int zoomed = l.CycleCount();
    c.box->SetControlRect({full.left, full.top, full.left + 600, full.bottom}, false);
    c.box->RelayOut(true);
    c.price->OnSizeChange();
    EXPECT_EQ(l.CycleCount(), zoomed);
}

}  // namespace
}  // namespace quotes::charts
