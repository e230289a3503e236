// The price pane's user side: the pure rules in tables, then the handlers on
// the page frame (keys, zoom, track box, double click, menus, attributes).

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/rtti/PublishedClass.h"
#include "hqcalc/QuoteValues.h"
#include "outside/cache/ZrCache.h"
#include "platform/gfx/ImageList.h"
#include "quotedata/indicators/UIndexCfgMgr.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/KLineInteraction.h"
#include "quotes/charts/MinuteHisDateTarget.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "testkit/Paths.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/indicators/UIndexLines.h"
#include "widgets/indicators/UIndexMgr.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace quotes::charts {
namespace {

using kit::Chart;
using widgets::TMenuItem;

TEST(KLineInteraction, CycleDateTexts) {
    struct Case {
        int cycle, date, time;
        const char* text;
    } cases[] = {
        {1120, 20240105, 0, "2024-1-5(五)"},
        {1122, 20240107, 0, "2024-1-7(日)"},
        {1125, 20240105, 103000, "1-5 10:30(五)"},
        {1124, 20231230, 93100, "12-30 09:31(六)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KLineCycleDateText(c.cycle, c.date, c.time), c.text) << c.date;
}

TEST(KLineInteraction, PageSwitchMessagesAndKeySteps) {
    EXPECT_EQ(DblClickMessage("default"), 2094u);
    EXPECT_EQ(DblClickMessage("minute"), 2044u);
    EXPECT_EQ(DblClickMessage("kline"), 2045u);
    EXPECT_EQ(DblClickMessage("kline2"), 2045u);
    EXPECT_EQ(DblClickMessage("KLINE"), std::nullopt);
    EXPECT_EQ(DblClickMessage(""), std::nullopt);
    EXPECT_EQ(EnterMessage(true), 2094u);
    EXPECT_EQ(EnterMessage(false), 2047u);
    EXPECT_EQ(CtrlTrackStep(80), 10);
    EXPECT_EQ(CtrlTrackStep(84), 11);  // 10.5 rounds up
    EXPECT_EQ(CtrlTrackStep(3), 0);
}

TEST(KLineInteraction, BoxSelectsBarsAndAsksForAtLeastTenBars) {
    // Bars 10 pixels apart from x = 5.
    const std::vector<int> xs{5, 15, 25, 35, 45, 55, 65};
    auto box = BarsStrictlyInBox(xs, 15, 50);  // 15 itself is on the edge
    ASSERT_TRUE(box);
    EXPECT_EQ(box->First, 2);
    EXPECT_EQ(box->Last, 4);
    EXPECT_FALSE(BarsStrictlyInBox(xs, 46, 54));
    // 4 boxed: 6 more must follow.
    EXPECT_EQ(ZoomBoxCount(4, 6), 10);
    EXPECT_EQ(ZoomBoxCount(4, 5), std::nullopt);
    EXPECT_EQ(ZoomBoxCount(12, 0), 12);
    // x + 3 in [20, 40): bar 2 (28) starts; x - 3 in [20, 40]: 32, 42 go on.
    auto r = BarsOfRangeRect(xs, 3, 20, 40);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->First, 2);
    EXPECT_EQ(r->Last, 3);
}

TEST(KLineInteraction, BandEdgeStopsOneBarShortThenSwaps) {
    using S = TBandEdges::TSide;
    struct Case {
        TBandEdges from;
        int bar;
        TBandEdges to;
    } cases[] = {
        {{10, 20, S::Right}, 15, {10, 15, S::Right}}, {{10, 20, S::Right}, 10, {10, 11, S::Right}},
        {{10, 20, S::Right}, 7, {7, 10, S::Left}},    {{10, 20, S::Left}, 20, {19, 20, S::Left}},
        {{10, 20, S::Left}, 25, {20, 25, S::Right}},  {{10, 20, S::None}, 25, {10, 20, S::None}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DragBandEdge(c.from, c.bar), c.to) << c.bar;
    EXPECT_EQ(BandEdgeAt(103, 100, 200), S::Left);
    EXPECT_EQ(BandEdgeAt(197.5, 100, 200), S::Right);
    EXPECT_EQ(BandEdgeAt(150, 100, 200), S::None);
}

TEST(KLineInteraction, ContextMenuFollowsTheMarketAndTheState) {
    TKLineMenuState s;
    s.UserSectors = {"自选一", "自选二"};
    s.Authority = 1;
    s.ShowMA = true;
    s.MAGroup = 2;
    s.KLineCoord = 3;
    s.Cycle = 1121;
    const std::vector<TMenuItem> a = BuildKLineContextMenu(s);
    for (int tag : {kTagNoAdjust, kTagAnyAdjust, kTagYBHLD, kTagTargetPrice, kTagInfoMine, kTagSuspension, kTagChip})
        EXPECT_NE(FindMenuItem(a, tag), nullptr) << tag;
    EXPECT_TRUE(FindMenuItem(a, kTagBackAdjust)->Checked);
    EXPECT_FALSE(FindMenuItem(a, kTagNoAdjust)->Checked);
    EXPECT_EQ(FindMenuItem(a, kTagMAGroups)->Caption, "均线组3");
    EXPECT_TRUE(FindMenuItem(a, 103)->Checked);
    EXPECT_TRUE(FindMenuItem(a, 304)->Checked);
    EXPECT_EQ(FindMenuItem(a, kTagCycle)->Caption, "周线");
    EXPECT_TRUE(FindMenuItem(a, 1121)->Checked);
    EXPECT_EQ(FindMenuItem(a, 1124), nullptr);
    EXPECT_EQ(FindMenuItem(a, kUserSectorCommandBase + 1)->Caption, "自选二");

    s.MarketType = "S.SH";
    s.ShowMA = false;
    s.IsCustomizeMA = false;
    s.ShowMinuteCycle = true;
    const std::vector<TMenuItem> idx = BuildKLineContextMenu(s);
    for (int tag : {kTagNoAdjust, kTagAnyAdjust, kTagYBHLD, kTagTargetPrice, kTagInfoMine, kTagSuspension, kTagChip})
        EXPECT_EQ(FindMenuItem(idx, tag), nullptr) << tag;
    EXPECT_NE(FindMenuItem(idx, kTagRealtime), nullptr);
    EXPECT_EQ(FindMenuItem(idx, kTagMAGroups)->Caption, "隐藏均线");
    EXPECT_TRUE(FindMenuItem(idx, kTagHideMA)->Checked);
    EXPECT_NE(FindMenuItem(idx, 1128), nullptr);

    s.MarketType = "OF";
    s.IsCustomizeMA = true;
    const std::vector<TMenuItem> fund = BuildKLineContextMenu(s);
    for (int tag : {kTagRealtime, kTagVolume, kTagChip, kTagMAGroups})
        EXPECT_EQ(FindMenuItem(fund, tag), nullptr) << tag;

    const std::vector<TMenuItem> coord = BuildCoordTypeMenu(4);
    ASSERT_EQ(coord.size(), 6u);
    for (const TMenuItem& m : coord)
        EXPECT_EQ(m.Checked, m.Command == 7) << m.Caption;
}

// ---- the handlers on the page frame ----

using kit::MenuHost;

struct FakePicker : IKLineDrawToolPicker {
    bool visible = false;
    int type = 0;
    void SetPickerVisible(bool v) override { visible = v; }
    bool PickerVisible() const override { return visible; }
    void SetLineType(int n) override { type = n; }
    int LineType() const override { return type; }
};

// The forms as a record: what was asked and what the user answers.
struct RecordingDialogs : IKLineDialogs {
    bool ctrl = false;
    double start = 0, end = 0;
    bool ok = true;
    int rangeAsked = 0, playLog = 0;
    FakePicker* picker = nullptr;
    std::vector<std::string> overlay;
    bool AskAreaStatRange(gfx::Point, double, double& s, double& e) override {
        ++rangeAsked;
        s = start;
        e = end;
        return ok;
    }
    bool AskUserText(gfx::Point, const std::string&, std::string&) override { return false; }
    bool EditStockList(std::vector<std::string>& codes) override {
        codes = overlay;
        return ok;
    }
    void ShowPlayLog() override { ++playLog; }
    bool ControlKeyDown() const override { return ctrl; }
    // The MA settings as the user works them: `maEdits` runs on the preview.
    std::function<void(indicators::TMACfgMgr&, widgets::IMAPreview&, bool)> maEdits;
    int maAsked = 0;
    bool maForVolume = false;
    void ShowMASettings(indicators::TMACfgMgr& mgr, widgets::IMAPreview& preview, bool isVol) override {
        ++maAsked;
        maForVolume = isVol;
        if (maEdits)
            maEdits(mgr, preview, isVol);
    }
    // The indicator settings: the kinds of the panes they were opened for.
    std::vector<std::int32_t> indicaAsked;
    void ShowIndicaSettings(indicators::TIndexCfgMgr&, widgets::IIndicatorPreview&, std::int32_t type) override {
        indicaAsked.push_back(type);
    }
    std::unique_ptr<IKLineDrawToolPicker> CreateDrawToolPicker(IKLineDrawToolTarget&, const gfx::ImageList*) override {
        auto p = std::make_unique<FakePicker>();
        picker = p.get();
        return p;
    }
};

// A loaded day chart on a window that records menus, with the recording
// forms and the posted messages.
struct Interactive {
    explicit Interactive(bool inPage = false) : c(1200, 800, false, inPage) {
        registerStartupWidgets();
        registerStartupChartWidgets();
        registerStartupCharts();
        c.frame->AttachHost(&host);
        c.frame->WMSize();
        c.Load(400);
        c.price->UI().Dialogs = &dialogs;
        c.price->UI().OnPostMessage = [this](std::uint32_t m) { posted.push_back(m); };
    }
    // A frame point on visible bar d at the plot's middle.
    gfx::Point BarPoint(int d) const {
        const auto& data = c.price->KLineData();
        const gfx::Rect r = c.price->GetControlRect();
        const gfx::Point p = c.price->ClientPoint2WindowPoint({data[static_cast<std::size_t>(d)].XPos, 0});
        return {p.x, (r.top + r.bottom) / 2};
    }
    int Viewed() const { return static_cast<int>(c.price->KLineData().size()); }
    bool Set(const char* name, core::rtti::TPropValue v) {
        return core::rtti::PublishedClasses().SetProp(*c.price, name, v);
    }
    core::rtti::TPropValue Get(const char* name) { return *core::rtti::PublishedClasses().GetProp(*c.price, name); }

    Chart c;
    MenuHost host;
    RecordingDialogs dialogs;
    std::vector<std::uint32_t> posted;
};

TEST(KLineHandlers, TrackBoxOfFourBarsZoomsToTenOnlyWhenSixFollow) {
    Interactive t;
    const TKLineCycleLogic& l = t.c.price->GetVCKLine();
    const int before = l.CycleCount(), start = l.StartCycle(), v = t.Viewed();
    // The newest four bars: nothing follows them, nothing changes.
    auto box = [&](int first, int last) {
        return gfx::Rect{t.BarPoint(first).x - 1, t.BarPoint(first).y - 20, t.BarPoint(last).x + 1,
                         t.BarPoint(first).y + 20};
    };
    t.c.price->ZoomInRect(box(v - 4, v - 1));
    EXPECT_EQ(l.CycleCount(), before);
    EXPECT_EQ(l.StartCycle(), start);
    // Four bars with six after them: ten bars from the first boxed one, by
    // the track-box menu's "放大(&I)".
    t.host.answers = {1};
    t.c.price->OnTrackBoxEnd(box(v - 10, v - 7));
    ASSERT_EQ(t.host.menus.size(), 1u);
    EXPECT_EQ(t.host.menus[0][0].Caption, "放大(&I)");
    EXPECT_EQ(l.CycleCount(), 10);
    EXPECT_EQ(l.StartCycle(), start + v - 10);
    EXPECT_FALSE(t.c.price->UI().ShowTrackRect);
    // An empty box pops no menu.
    t.c.price->OnTrackBoxEnd({10, 10, 10, 40});
    EXPECT_EQ(t.host.menus.size(), 1u);
    // A box whose menu is dismissed stays drawn until a zoom.
    const gfx::Rect kept{t.BarPoint(2).x, t.BarPoint(2).y - 30, t.BarPoint(6).x, t.BarPoint(2).y + 30};
    t.c.price->OnTrackBoxEnd(kept);
    EXPECT_TRUE(t.c.price->UI().ShowTrackRect);
    EXPECT_EQ(l.CycleCount(), 10);
    t.c.Paint();
    const gfx::Color* edge = t.c.scheme.colorSlot("HQC_HIGHTBORDER");
    ASSERT_NE(edge, nullptr);
    int dots = 0;
    for (int x = kept.left; x < kept.right; ++x)
        dots += t.host.Surface()->pixel(x, kept.top) == *edge ? 1 : 0;
    EXPECT_GE(dots, (kept.right - kept.left) / 3);
    t.c.price->ZoomOut();
    EXPECT_FALSE(t.c.price->UI().ShowTrackRect);
}

TEST(KLineHandlers, ArrowKeysWalkTheCrossHairAndCtrlStepsAnEighth) {
    Interactive t;
    t.c.price->GetVCKLine().SetDefaultCycle(80);
    t.c.price->Refresh(true);
    ASSERT_EQ(t.c.price->GetVCKLine().CycleCount(), 80);
    const int last = t.Viewed() - 1;
    EXPECT_TRUE(t.c.price->OnKeyDown(37, 0));
    EXPECT_TRUE(t.c.price->UI().KeyTrack);
    EXPECT_EQ(t.c.price->UI().LastTrackCycle, last);
    t.dialogs.ctrl = true;
    EXPECT_TRUE(t.c.price->OnKeyDown(37, 0));
    EXPECT_EQ(t.c.price->UI().LastTrackCycle, last - 10);
    const int bar = t.c.price->GetVCKLine().StartCycle() + last - 10;
    EXPECT_EQ(t.c.box->BottomBoxContent(), KLineCycleDateText(1120, t.c.src.dates[static_cast<std::size_t>(bar)], 0));
    // Past the first visible bar the view scrolls towards older bars.
    const int start = t.c.price->GetVCKLine().StartCycle();
    for (int i = 0; i < 7; ++i)  // 68, 58 ... 8, then past the first bar
        t.c.price->OnKeyDown(37, 0);
    EXPECT_EQ(t.c.price->UI().LastTrackCycle, 0);
    EXPECT_EQ(t.c.price->GetVCKLine().StartCycle(), start - 10);
    // Esc hides it; a second Esc is not handled.
    EXPECT_TRUE(t.c.price->OnKeyDown(27, 0));
    EXPECT_FALSE(t.c.price->UI().KeyTrack);
    EXPECT_FALSE(t.c.price->OnKeyDown(27, 0));
    // Ctrl+Alt+` opens the log switches.
    t.c.price->OnKeyDown(192, widgets::kKeyDataAlt);
    EXPECT_EQ(t.dialogs.playLog, 1);
}

TEST(KLineHandlers, ZoomingOutPastTheOldestBarCompletesWhenTheBackFillArrives) {
    Interactive t;
    TKLineCycleLogic& l = t.c.price->GetVCKLine();
    while (t.c.price->ZoomOut()) {}
    // The fixture's bars are old: the download start walked back past the
    // oldest bar at once, and the back-fill is under way; no step more
    // until it arrives, then the view widens over the older bars.
    EXPECT_FALSE(t.c.price->ZoomOut());
    const int count = l.CycleCount();
    ASSERT_EQ(t.c.net->requests.size(), 2u);  // the first one and the back-fill
    EXPECT_TRUE(t.c.price->Requesting());
    t.c.src.MakeDays(600);
    t.c.price->NotifyHisDataReceive(t.c.net->requests.back().id);
    t.c.price->OnDataUpdate(true);
    EXPECT_TRUE(t.c.price->ZoomOut());
    EXPECT_GT(l.CycleCount(), count);
    // The wheel zooms only while the pane has the focus.
    const int now = l.CycleCount();
    EXPECT_FALSE(t.c.price->OnMouseWheel(true));
    EXPECT_EQ(l.CycleCount(), now);
    t.c.price->SetFocused(true);
    EXPECT_TRUE(t.c.price->OnMouseWheel(true));
    EXPECT_LT(l.CycleCount(), now);
}

TEST(KLineHandlers, DoubleClickAndEnterPostThePageSwitch) {
    Interactive t;
    gfx::Point pt = t.BarPoint(t.Viewed() / 2);
    t.c.price->SetOnDbClickSwitchPage("kline2");
    EXPECT_TRUE(t.c.price->OnLButtonDblClk(0, pt));
    EXPECT_EQ(t.posted, (std::vector<std::uint32_t>{2045}));
    EXPECT_EQ(t.c.frame->Messages().pump(), 1u);
    t.posted.clear();
    t.c.price->SetOnDbClickSwitchPage("report");
    EXPECT_FALSE(t.c.price->OnLButtonDblClk(0, pt));
    EXPECT_TRUE(t.posted.empty());
    ASSERT_TRUE(t.Set("IsDoF5Action", std::int64_t{0}));
    t.c.price->SetOnDbClickSwitchPage("kline2");
    EXPECT_TRUE(t.c.price->OnLButtonDblClk(0, pt));
    EXPECT_FALSE(t.c.price->OnKeyDown(13, 0));
    EXPECT_TRUE(t.posted.empty());
    ASSERT_TRUE(t.Set("IsDoF5Action", std::int64_t{1}));
    EXPECT_FALSE(t.c.price->OnKeyDown(13, 0));
    t.c.frame->FIsFreePad = true;
    t.c.price->OnKeyDown(13, 0);
    EXPECT_EQ(t.posted, (std::vector<std::uint32_t>{2047, 2094}));
    // The right scale is no plot: it opens the MA settings instead.
    gfx::Point scale{t.c.price->GetControlRect().right - 10, pt.y};
    t.posted.clear();
    EXPECT_TRUE(t.c.price->OnLButtonDblClk(0, scale));
    EXPECT_TRUE(t.posted.empty());
    EXPECT_EQ(t.dialogs.maAsked, 1);
    EXPECT_FALSE(t.dialogs.maForVolume);
}

TEST(KLineHandlers, RightClicksOpenTheCoordinateAndTheContextMenus) {
    Interactive t;
    std::string market = "A.SH";
    t.c.frame->SecurityInfo = [&](const std::string&) {
        return std::optional<widgets::TFrameSecurityInfo>(widgets::TFrameSecurityInfo{market, "A", ""});
    };
    t.c.price->SetKLineCoord(2);
    const gfx::Rect r = t.c.price->GetControlRect();
    gfx::Point scale{r.right - 10, (r.top + r.bottom) / 2};
    t.host.answers = {6};  // "对数坐标(&L)"
    EXPECT_TRUE(t.c.price->OnRButtonDown(0, scale));
    ASSERT_EQ(t.host.menus.size(), 1u);
    for (const TMenuItem& m : t.host.menus[0])
        EXPECT_EQ(m.Checked, m.Command == 5) << m.Caption;
    EXPECT_EQ(t.c.price->KLineCoord(), 3);

    // Above every bar and average: a point on a line would offer its edit menu.
    gfx::Point chart{t.BarPoint(10).x, r.top + 27};
    t.host.answers = {1121};
    t.c.price->OnRButtonDown(0, chart);
    ASSERT_EQ(t.host.menus.size(), 2u);
    const std::vector<TMenuItem>& a = t.host.menus[1];
    for (int tag : {kTagNoAdjust, kTagYBHLD, kTagSuspension, kTagChip})
        EXPECT_NE(FindMenuItem(a, tag), nullptr) << tag;
    EXPECT_TRUE(FindMenuItem(a, 304)->Checked);
    EXPECT_EQ(t.c.price->CycleType(), 1121);

    market = "S.SH";
    t.c.price->OnRButtonDown(0, chart);
    const std::vector<TMenuItem>& s = t.host.menus[2];
    for (int tag : {kTagNoAdjust, kTagYBHLD, kTagSuspension, kTagChip})
        EXPECT_EQ(FindMenuItem(s, tag), nullptr) << tag;
    // No menu at all when the layout turns it off.
    t.c.price->SetShowRButtonMenu(false);
    t.c.price->OnRButtonDown(0, chart);
    EXPECT_EQ(t.host.menus.size(), 3u);
}

TEST(KLineHandlers, ContextMenuItemsActOnThePane) {
    Interactive t;
    // The frame's menu pictures: picture i filled with colour i.
    gfx::ImageList pictures(16, 16, 0xFF00FF);
    for (int i = 0; i < 50; ++i)
        pictures.add(gfx::Bitmap(16, 16, static_cast<gfx::Color>(i)));
    t.c.frame->PictureList = [&](const std::string& name) { return name == "m_imgMenuKLine" ? &pictures : nullptr; };
    const auto menu = t.c.price->UpdateRightMenu();
    EXPECT_EQ(FindMenuItem(menu, kTagUserSector)->Icon.pixel(3, 3), 46u);
    EXPECT_EQ(FindMenuItem(menu, kTagUserDraw)->Icon.pixel(3, 3), 27u);
    EXPECT_EQ(FindMenuItem(menu, kTagAreaStat)->Icon.width(), 0);
    t.c.price->DoRightMenuCommand(kTagAnyAdjust, menu);
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].substr(0, t.host.boxes[0].find('|')), kAdjustHelpCaption);
    t.c.price->DoRightMenuCommand(kTagSuspension, menu);
    EXPECT_FALSE(t.c.price->Suspention());
    EXPECT_TRUE(FindMenuItem(menu, kTagVolume)->Checked);
    t.c.price->DoRightMenuCommand(kTagVolume, menu);
    EXPECT_FALSE(t.c.vol->GetVisible());
    t.c.price->DoRightMenuCommand(202, menu);
    EXPECT_EQ(t.c.price->KLineType(), 1);
    t.c.price->DoRightMenuCommand(kTagHideMA, menu);  // unchecked: hides
    EXPECT_FALSE(t.c.price->IsShowMA());
    t.c.price->DoRightMenuCommand(kTagHideMA, t.c.price->UpdateRightMenu());
    EXPECT_TRUE(t.c.price->IsShowMA());
    // Drawing: the picker shows, follows the tool and hides with tool 0.
    t.c.price->DoRightMenuCommand(kTagUserDraw, menu);
    ASSERT_NE(t.dialogs.picker, nullptr);
    EXPECT_TRUE(t.dialogs.picker->visible);
    t.c.price->SetUserDrawType(5, true);
    EXPECT_EQ(t.dialogs.picker->type, 5);
    EXPECT_EQ(std::get<std::int64_t>(t.Get("UserDraw")), 1);
    ASSERT_TRUE(t.Set("UserDraw", std::int64_t{0}));
    EXPECT_FALSE(t.dialogs.picker->visible);
    EXPECT_EQ(t.c.price->GetUserDrawType(), 0);
    EXPECT_EQ(t.dialogs.picker->type, 0);
}

TEST(KLineHandlers, MouseMoveFillsTheBottomBoxWithTheBarsDate) {
    Interactive t;
    const int d = t.Viewed() - 5;
    gfx::Point pt = t.BarPoint(d);
    t.c.price->OnMouseMove(0, pt);
    const int bar = t.c.price->GetVCKLine().StartCycle() + d;
    EXPECT_EQ(t.c.box->BottomBoxContent(), KLineCycleDateText(1120, t.c.src.dates[static_cast<std::size_t>(bar)], 0));
    EXPECT_FALSE(t.c.box->RightBoxContent().empty());
}

// A history minute chart as the price pane finds it by class name.
struct HisMinuteProbe : widgets::THQBaseWidget, IMinuteHisDateTarget {
    std::string_view ClassName() const override { return "TGPMinuteFixHis"; }
    void ShowMinuteHisDate(int date, int today) override { shown.push_back({date, today}); }
    std::vector<std::pair<int, int>> shown;
};

TEST(KLineHandlers, TheDayUnderTheCrossHairReachesTheAssociatedHistoryMinuteCharts) {
    Interactive t(true);
    auto* his = new HisMinuteProbe();
    his->SetID(300);
    t.c.page->AddChild(his, false);
    t.c.price->SetAssocWidgetList("TGPMinuteFixHis");
    t.c.price->OnGlyphChange();
    t.c.price->NowDate = [] { return 20300101; };
    // Before the cross-hair met a bar nothing is handed on.
    gfx::Point outside{0, 0};
    t.c.price->OnLButtonUp(0, outside);
    EXPECT_TRUE(his->shown.empty());
    // The button's release hands on the bar under the mouse.
    const int d = t.Viewed() - 5;
    gfx::Point pt = t.BarPoint(d);
    t.c.price->OnMouseMove(0, pt);
    t.c.price->OnLButtonUp(0, pt);
    const auto dateOf = [&](int viewed) {
        return t.c.src.dates[static_cast<std::size_t>(t.c.price->GetVCKLine().StartCycle() + viewed)];
    };
    ASSERT_EQ(his->shown.size(), 1u);
    EXPECT_EQ(his->shown[0], std::make_pair(dateOf(d), 20300101));
    // Left and Right hand on the keyboard cross-hair's bar when released; other keys do not.
    t.c.price->OnKeyDown(37, 0);
    t.c.price->OnKeyUp(37, 0);
    ASSERT_EQ(his->shown.size(), 2u);
    EXPECT_EQ(his->shown[1].first, dateOf(t.c.price->UI().LastTrackCycle));
    t.c.price->OnKeyUp(38, 0);
    EXPECT_EQ(his->shown.size(), 2u);
}

double ParamOf(const widgets::TIndexKLine& l, std::size_t i) {
    return std::visit([](auto v) { return static_cast<double>(v); }, l.m_lstParams[i].Value);
}

TEST(KLineSettings, TheMAFormPreviewsOnThePanesWithoutChangingTheSettings) {
    Interactive t;
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(t.c.price->ParentFrame());
    ASSERT_TRUE(frame && frame->MACfgMgrEdit());
    widgets::TIndexKLine* vma = t.c.vol->Item()->Line(2);  // the second volume average
    ASSERT_TRUE(vma && vma->m_lstParams.size() == 2);
    t.dialogs.maEdits = [](indicators::TMACfgMgr& mgr, widgets::IMAPreview& preview, bool) {
        indicators::TMACfgParam p;
        ASSERT_TRUE(mgr.GetParam(0, p));
        p.MAType = 1131;
        p.Data[0].Value = 7;
        p.Data[1].Visible = false;
        preview.AfterParamEdited(p);
        preview.AfterLineEdited(1, 2, 1, 12, false);
    };
    t.c.price->MaConfigDlg();
    EXPECT_EQ(t.dialogs.maAsked, 1);
    EXPECT_FALSE(t.dialogs.maForVolume);
    const TMALines& ma = t.c.price->MALines();
    EXPECT_EQ(ma[0].MAType, 1131u);
    EXPECT_EQ(ma[0].Period, 7);
    EXPECT_FALSE(ma[1].Visible);
    EXPECT_TRUE(ma[2].Visible);
    EXPECT_EQ(ParamOf(*vma, 1), 12);
    EXPECT_EQ(ParamOf(*vma, 0), 1134);  // the hidden source code stays
    EXPECT_FALSE(t.c.vol->Item()->m_lineMgr.IsLineVisibleByID(vma->ID));
    // Only the form's "确定" writes the settings.
    indicators::TMACfgParam saved;
    ASSERT_TRUE(frame->MACfgMgrEdit()->GetParam(0, saved));
    EXPECT_EQ(saved.MAType, 1130u);
    EXPECT_EQ(saved.Data[0].Value, 5);
    // A volume pane opens the same form for its averages; other kinds open none.
    t.dialogs.maEdits = nullptr;
    t.c.vol->OnModifyParam();
    EXPECT_EQ(t.dialogs.maAsked, 2);
    EXPECT_TRUE(t.dialogs.maForVolume);
    t.c.macd->OnModifyParam();
    EXPECT_EQ(t.dialogs.maAsked, 2);
    // The attribute opens it as the menu item does.
    ASSERT_TRUE(t.Set("MaConfigDlg", true));
    EXPECT_EQ(t.dialogs.maAsked, 3);
}

// The indicator form opens for the focused pane once the frame lends its
// indicator settings.
TEST(KLineSettings, TheIndicatorFormOpensForTheFocusedPaneWithTheFramesSettings) {
    Interactive t;
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(t.c.price->ParentFrame());
    ASSERT_NE(frame, nullptr);
    t.c.price->IndexConfigDlg();  // no settings lent: no form
    EXPECT_TRUE(t.dialogs.indicaAsked.empty());
    indicators::TIndexCfgMgr settings("u1");
    frame->m_oIndexCfgMgr = &settings;
    t.c.price->IndexConfigDlg();
    frame->m_oIndexCfgMgr = nullptr;
    ASSERT_EQ(t.dialogs.indicaAsked.size(), 1u);
    widgets::IIndicatorPane* focused = t.c.box->FocusedIndexPane();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(t.dialogs.indicaAsked[0], focused->IndexType());
}

TEST(KLineSettings, TheIndicatorPreviewReachesEveryPaneOfTheKindAndSwitchesOnlyUnlockedOnes) {
    Interactive t;
    t.c.kdj->SetIndexType(13);  // two MACD panes
    widgets::TIndexKLine* a = t.c.macd->Item()->Line(0);
    widgets::TIndexKLine* b = t.c.kdj->Item()->Line(0);
    ASSERT_TRUE(a && b);
    // The frame here has no indicator settings: the first line gets the
    // parameter the settings would give it.
    for (widgets::TIndexKLine* l : {a, b})
        if (l->m_lstParams.empty())
            l->m_lstParams.push_back({"SHORT", 1, std::int32_t(12), true});
    widgets::IIndicatorPreview& preview = *t.c.macd;
    preview.AfterParamEdited(13, 0, 10);
    EXPECT_EQ(ParamOf(*a, 0), 10);
    EXPECT_EQ(ParamOf(*b, 0), 10);
    // Out-of-range parameters and other kinds change nothing.
    preview.AfterParamEdited(13, 99, 3);
    preview.AfterParamEdited(12, 0, 3);
    EXPECT_EQ(ParamOf(*a, 0), 10);
    preview.ChangeIndexType(20);
    EXPECT_EQ(t.c.macd->IndexType(), 20);
    t.c.macd->SetLockIndex(true);
    preview.ChangeIndexType(12);
    EXPECT_EQ(t.c.macd->IndexType(), 20);
}

TEST(KLineHandlers, RangeBandEdgeStopsOneBarShortThenSwaps) {
    Interactive t;
    const int start = t.c.price->GetVCKLine().StartCycle();
    t.c.price->ShowAreaBand(start + 20, start + 30);
    ASSERT_TRUE(t.c.price->UI().BandShown);
    gfx::Point right = t.BarPoint(30);
    EXPECT_TRUE(t.c.price->OnLButtonDown(widgets::MK_LBUTTON, right));
    EXPECT_TRUE(t.c.price->UI().BandDragging);
    EXPECT_TRUE(t.c.frame->ChildManagedMouse());
    gfx::Point onLeft = t.BarPoint(20);
    t.c.price->OnMouseMove(widgets::MK_LBUTTON, onLeft);
    EXPECT_EQ(t.c.price->UI().Band.Start, start + 20);
    EXPECT_EQ(t.c.price->UI().Band.End, start + 21);
    gfx::Point past = t.BarPoint(15);
    t.c.price->OnMouseMove(widgets::MK_LBUTTON, past);
    EXPECT_EQ(t.c.price->UI().Band.Start, start + 15);
    EXPECT_EQ(t.c.price->UI().Band.End, start + 20);
    EXPECT_EQ(t.c.price->UI().Band.Side, TBandEdges::TSide::Left);
    t.c.price->OnLButtonUp(0, past);
    EXPECT_FALSE(t.c.price->UI().BandDragging);
    EXPECT_FALSE(t.c.frame->ChildManagedMouse());
    // A cycle change hides it.
    t.c.price->SetCycleType(1121);
    EXPECT_FALSE(t.c.price->UI().BandShown);
}

TEST(KLineHandlers, RangeStatisticsDatesFromTheSettingsForm) {
    Interactive t;
    // Start not before the end: the form answers 0 and nothing changes.
    t.dialogs.start = 0;
    t.dialogs.end = 0;
    ASSERT_TRUE(t.Set("AreaStat", std::int64_t{1}));
    EXPECT_EQ(t.dialogs.rangeAsked, 1);
    EXPECT_FALSE(t.c.price->UI().BandShown);
    // Inside the loaded bars: the band covers them.
    t.dialogs.start = hqcalc::DateIntToDateTime(t.c.src.dates[100]);
    t.dialogs.end = hqcalc::DateIntToDateTime(t.c.src.dates[150]);
    t.c.price->AreaStatDlg();
    EXPECT_TRUE(t.c.price->UI().BandShown);
    EXPECT_EQ(t.c.price->UI().Band.Start, 100);
    EXPECT_EQ(t.c.price->UI().Band.End, 150);
    // Older than the first bar: a back-fill goes out and the range waits.
    t.dialogs.start = hqcalc::DateIntToDateTime(19890105);
    const std::size_t requests = t.c.net->requests.size();
    t.c.price->AreaStatDlg();
    EXPECT_TRUE(t.c.price->UI().AreaStatLoadDate);
    EXPECT_EQ(t.c.net->requests.size(), requests + 1);
    // Once the local store holds all history, the range starts at the
    // oldest bar instead of waiting for bars that never come.
    t.c.src.localNew = t.c.src.localOld = true;
    t.c.price->AreaStatDlg();
    EXPECT_FALSE(t.c.price->UI().AreaStatLoadDate);
    EXPECT_TRUE(t.c.price->UI().BandShown);
    EXPECT_EQ(t.c.price->UI().Band.Start, 0);
    EXPECT_EQ(t.c.price->UI().Band.End, 150);
}

// On one-minute bars the form's days are whole days: the band runs from
// the first day's first bar to the last day's last bar, the bars found by
// date and time (the data object's date lookup put the end on the day
// before's last bar, so a range of one day showed nothing).
TEST(KLineHandlers, RangeStatisticsOnMinuteBarsCoverWholeDays) {
    Interactive t;
    t.c.price->SetShowMinuteCycle(true);
    t.c.price->SetCycleTypeNoRequest(1124);
    t.c.src.MakeMinuteDays({{20260302, 241}, {20260303, 241}, {20260304, 100}});
    t.c.src.dataObjectLookup = true;
    t.c.src.localNew = t.c.src.localOld = true;
    kit::LoadChart(*t.c.box, *t.c.price, t.c.net, t.c.src);
    const struct {
        int from, to;
        int start, end;
    } cases[] = {{20260303, 20260303, 241, 481}, {20260302, 20260304, 0, 581}, {20260304, 20260304, 482, 581}};
    for (const auto& r : cases) {
        SCOPED_TRACE(r.from);
        t.dialogs.start = hqcalc::DateIntToDateTime(r.from);
        t.dialogs.end = hqcalc::DateIntToDateTime(r.to);
        t.c.price->AreaStatDlg();
        ASSERT_TRUE(t.c.price->UI().BandShown);
        EXPECT_EQ(t.c.price->UI().Band.Start, r.start);
        EXPECT_EQ(t.c.price->UI().Band.End, r.end);
        t.c.price->HideAreaBand();
    }
}

TEST(KLineAttributes, EachWorksByName) {
    Interactive t;
    auto i64 = [&](const char* name) { return std::get<std::int64_t>(t.Get(name)); };
    // Out-of-range values are ignored.
    ASSERT_TRUE(t.Set("KLineCoord", std::int64_t{4}));
    ASSERT_TRUE(t.Set("KLineCoord", std::int64_t{6}));
    EXPECT_EQ(i64("KLineCoord"), 4);
    EXPECT_EQ(i64("CoordType"), 4);
    ASSERT_TRUE(t.Set("KLineType", std::int64_t{2}));
    ASSERT_TRUE(t.Set("KLineType", std::int64_t{3}));
    EXPECT_EQ(i64("KLineType"), 2);
    ASSERT_TRUE(t.Set("MaxMANumber", std::int64_t{4}));
    ASSERT_TRUE(t.Set("MaxMANumber", std::int64_t{-1}));
    EXPECT_EQ(i64("MaxMANumber"), 4);
    // MAType reads back the last value written.
    ASSERT_TRUE(t.Set("MAType", std::int64_t{2}));
    EXPECT_EQ(i64("MAType"), 2);
    EXPECT_EQ(t.c.price->MALines()[0].MAType, 1132u);
    EXPECT_EQ(std::get<std::string>(t.Get("CycleName")), "日线");
    EXPECT_EQ(std::get<std::string>(t.Get("DownloadCount")), "0");
    EXPECT_EQ(i64("RequestType"), 3);
    // Actions read false and act.
    ASSERT_TRUE(t.Set("AuthorityHint", std::int64_t{1}));
    EXPECT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(i64("AuthorityHint"), 0);
    ASSERT_TRUE(t.Set("ShowVolume", std::int64_t{0}));
    EXPECT_FALSE(t.c.vol->GetVisible());
    EXPECT_EQ(i64("ShowVolume"), 0);
    t.dialogs.overlay = {"000001.SH", "399001.SZ"};
    ASSERT_TRUE(t.Set("AttachAny", std::int64_t{1}));
    EXPECT_EQ(std::get<std::string>(t.Get("AttachKLine")), "000001.SH,399001.SZ");
    ASSERT_TRUE(t.Set("AttachIndex", std::int64_t{1}));
    ASSERT_TRUE(t.Set("RemoveAttach", std::int64_t{1}));
    EXPECT_EQ(std::get<std::string>(t.Get("AttachKLine")), "");
    EXPECT_EQ(i64("AttachIndex"), 0);
    ASSERT_TRUE(t.Set("ShowChip", std::int64_t{1}));
    EXPECT_EQ(i64("ShowChip"), 1);
    ASSERT_TRUE(t.Set("NoUse", std::string("x")));
    EXPECT_EQ(std::get<std::string>(t.Get("NoUse")), "x");
}

TEST(KLineAttributes, PaneCountsStopAtFiveAndSkipTheVolumePane) {
    Interactive t;
    // Three more indicator panes: five that are no volume pane.
    std::vector<TGPKLineIndex*> more;
    for (std::uint32_t id : {105u, 106u, 107u}) {
        auto* p = t.c.AddPane<TGPKLineIndex>(id, 100);
        p->OnInitialize();
        p->SetIndexType(static_cast<std::int32_t>(id - 100));
        more.push_back(p);
    }
    t.c.box->OnGlyphChange();
    ASSERT_TRUE(t.Set("IndexGlyphCount", std::int64_t{2}));
    EXPECT_TRUE(t.c.vol->GetVisible());
    EXPECT_TRUE(t.c.macd->GetVisible());
    EXPECT_TRUE(t.c.kdj->GetVisible());
    for (auto* p : more)
        EXPECT_FALSE(p->GetVisible());
    ASSERT_TRUE(t.Set("IndexGlyphCount", std::int64_t{5}));
    EXPECT_EQ(t.c.price->IndexGlyphCount(), 5);
    ASSERT_TRUE(t.Set("IncIndexGlyph", std::int64_t{1}));
    EXPECT_EQ(t.c.price->IndexGlyphCount(), 5);
    ASSERT_TRUE(t.Set("DecIndexGlyph", std::int64_t{1}));
    EXPECT_EQ(t.c.price->IndexGlyphCount(), 4);
    EXPECT_FALSE(more.back()->GetVisible());
    ASSERT_TRUE(t.Set("IncIndexGlyph", std::int64_t{1}));
    EXPECT_TRUE(more.back()->GetVisible());
}

// The shared cache of a running program for the automatic attachments: the
// listed securities and the security manager over the shipped stock-type map
// (whose markets name their index codes).
struct ListedSecurity : TZrRefCounted, IZrSecurity {
    explicit ListedSecurity(std::string c) : code(std::move(c)) {}
    std::string GetZelmCode() override { return code; }
    std::string GetStockCode() override { return code.substr(0, code.find('.')); }
    std::string GetStockName() override { return {}; }
    std::string GetStockType() override { return "A"; }
    std::string code;
};
struct FixedClock : quotedata::IQuoteClock {
    TDateTime Now() override { return 46000; }
    std::int32_t StandardOffsetHours() override { return 8; }
};
struct ChartsAddIn : TZrUserAddInBase {
    ChartsAddIn() : TZrUserAddInBase("ChartsTest") {}
    void RegisterCommands() override {}
    void RegisterAutoEvents() override {}
};
struct SharedSecurities {
    SharedSecurities() {
        for (const char* code : {"600000.SH", "000001.SZ"})
            cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<ListedSecurity>(code)));
        types->LoadStockTypeMap(testkit::sourceDir() / "etc/HQ/StockTypeMap.xml");
        cache->SetObject("IZrHQSecurityManager",
                         ZrPtr<IZrUnknown>(static_cast<quotedata::IZrHQSecurityManager*>(types.get())));
        context->cache = cache;
        GlobalAddIn() = zrMake<ChartsAddIn>();
        GlobalAddIn()->SetContext(context.get());
    }
    ~SharedSecurities() { GlobalAddIn() = nullptr; }
    ZrPtr<cachelib::TZrCache> cache = zrMake<cachelib::TZrCache>();
    ZrPtr<quotedata::TZrHQStockTypeManagerImpl> types{
        new quotedata::TZrHQStockTypeManagerImpl(std::make_shared<FixedClock>(), cache)};
    ZrPtr<zrfakes::BasicContext<cachelib::TZrCache>> context = zrMake<zrfakes::BasicContext<cachelib::TZrCache>>();
};

TEST(KLineAttributes, TheAutomaticCodesFollowTheSecurity) {
    SharedSecurities shared;
    Interactive t;
    const std::map<std::pair<std::string, int>, std::vector<std::string>> related = {
        {{"600000.SH", 1}, {"00001.HK"}}, {{"000001.SZ", 2}, {"CU.SHF", "AL.SHF"}}};
    t.c.price->Attachments().RelatedSymbols = [&related](const std::string& code, int kind) {
        const auto it = related.find({code, kind});
        return it == related.end() ? std::vector<std::string>{} : it->second;
    };
    // A code change as the frame makes it: the pane hears of it before its
    // data object takes the new code and again after; a data object shared
    // with a widget the change reached first has it already.
    auto change = [&t](const char* code, bool sharedFirst) {
        return [&t, code, sharedFirst] {
            if (sharedFirst)
                t.c.src.code = code;
            t.c.price->OnBeforeChangeCode();
            t.c.src.code = code;
            t.c.price->OnEndChangeCode();
        };
    };
    auto changeTo = [&change](const char* code) { return change(code, false); };
    auto set = [&t](const char* name, core::rtti::TPropValue v) {
        return [&t, name, v] { ASSERT_TRUE(t.Set(name, v)); };
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* list;
        bool index, hstock, commodity;
    };
    const Step steps[] = {
        {"the user's code", set("AttachKLine", std::string("USER.SH")), "USER.SH", false, false, false},
        {"the market's index", set("AttachIndex", std::int64_t{1}), "USER.SH,000001.SH", true, false, false},
        {"the kind-1 symbols", set("AttachHStock", std::int64_t{1}), "USER.SH,000001.SH,00001.HK", true, true, false},
        {"no kind-2 symbol: no flag", set("AttachCommodity", std::int64_t{1}), "USER.SH,000001.SH,00001.HK", true, true,
         false},
        {"to a security of another market", changeTo("000001.SZ"), "USER.SH,399001.SZ", true, true, false},
        {"its kind-2 symbols", set("AttachCommodity", std::int64_t{1}), "USER.SH,399001.SZ,CU.SHF,AL.SHF", true, true,
         true},
        {"back, the data object shared", change("600000.SH", true), "USER.SH,00001.HK,000001.SH", true, true, true},
        {"the index taken off", set("AttachIndex", std::int64_t{0}), "USER.SH,00001.HK", false, true, true},
        {"the index put back", set("AttachIndex", std::int64_t{1}), "USER.SH,00001.HK,000001.SH", true, true, true},
        {"all off", set("RemoveAttach", std::int64_t{1}), "", false, false, false},
        {"a list of the user's only", set("AttachKLine", std::string("000001.SH")), "000001.SH", false, false, false},
        {"without automatic kinds a change keeps it", changeTo("000001.SZ"), "000001.SH", false, false, false},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(std::get<std::string>(t.Get("AttachKLine")), s.list) << s.what;
        EXPECT_EQ(std::get<std::int64_t>(t.Get("AttachIndex")) != 0, s.index) << s.what;
        EXPECT_EQ(std::get<std::int64_t>(t.Get("AttachHStock")) != 0, s.hstock) << s.what;
        EXPECT_EQ(std::get<std::int64_t>(t.Get("AttachCommodity")) != 0, s.commodity) << s.what;
    }
    EXPECT_EQ(std::get<std::int64_t>(t.Get("HasIndex")), 1);

    // The overlay list: a kind whose codes the user took out is no longer
    // attached automatically; a kind still listed stays.
    changeTo("600000.SH")();
    for (const char* kind : {"AttachIndex", "AttachHStock"})
        ASSERT_TRUE(t.Set(kind, std::int64_t{1}));
    ASSERT_EQ(std::get<std::string>(t.Get("AttachKLine")), "000001.SH,00001.HK");
    t.dialogs.overlay = {"00001.HK", "399001.SZ"};
    ASSERT_TRUE(t.Set("AttachAny", std::int64_t{1}));
    EXPECT_EQ(std::get<std::string>(t.Get("AttachKLine")), "00001.HK,399001.SZ");
    EXPECT_EQ(std::get<std::int64_t>(t.Get("AttachIndex")), 0);
    EXPECT_EQ(std::get<std::int64_t>(t.Get("AttachHStock")), 1);

    // A security whose information names no index: nothing to attach.
    t.c.price->Attachments().SecurityIndexCode = [](const std::string&) { return std::string(); };
    EXPECT_EQ(std::get<std::int64_t>(t.Get("HasIndex")), 0);
    ASSERT_TRUE(t.Set("AttachIndex", std::int64_t{1}));
    EXPECT_EQ(std::get<std::string>(t.Get("AttachKLine")), "00001.HK,399001.SZ");
    EXPECT_EQ(std::get<std::int64_t>(t.Get("AttachIndex")), 0);
}

}  // namespace
}  // namespace quotes::charts
