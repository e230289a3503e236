// The intraday chart's selected range: its edges grabbed and dragged, clock
// times accepted into it, the statistics panel it fills (values through the
// market's column formats) and the box drawn under the plot.

#include "quotes/charts/minute/GPAreaStatObject.h"
#include "quotes/charts/minute/MinuteInteraction.h"
#include "quotes/charts/minute/MinuteStartup.h"
#include "quotes/charts/minute/UGPMinute.h"
#include "quotes/charts/minute/UGPMinuteMain.h"
#include "quotes/charts/minute/tests/MinuteScene.h"
#include "quotes/charts/minute/tests/MinuteWidgetKit.h"

#include "core/format/ZrFormat.h"
#include "core/rtti/PublishedClass.h"
#include "outside/Bindoka/Bindoka.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotedata/uZrHQUtils.h"
#include "widgets/chart/PixelMath.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/menus/GPContextMenu.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

namespace quotes::charts {
namespace {

// The reach is three pixels on either side and inclusive. For an edge at 100, both 97 and 103 hit,
// while 96 is four away and misses. In the last case 101 is one pixel from both edges, so the
// order in which the edges are tried decides the result.
TEST(MinuteAreaEdges, APixelGrabsTheNearerEdgeWithinThree) {
    struct Case {
        int xs, xe, x;
        TAreaEdge edge;
    };
    const Case cases[] = {
        {100, 200, 97, TAreaEdge::Left},
        {100, 200, 103, TAreaEdge::Left},
        {100, 200, 96, TAreaEdge::None},
        {100, 200, 197, TAreaEdge::Right},
        {100, 200, 204, TAreaEdge::None},
        {100, 200, 150, TAreaEdge::None},
        // Edges closer than three pixels: the start wins.
        {100, 102, 101, TAreaEdge::Left},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitAreaEdge(c.xs, c.xe, c.x), c.edge) << c.xs << " " << c.xe << " " << c.x;
}

TEST(MinuteAreaEdges, ADraggedEdgePassingTheOtherSwapsThem) {
    struct Case {
        bool left;
        int x;
        gfx::Rect box;
        bool leftAfter;
    };
    const gfx::Rect box{100, 10, 200, 50};
    const Case cases[] = {
        {true, 120, {120, 10, 200, 50}, true},  {true, 200, {200, 10, 200, 50}, true},
        {true, 230, {200, 10, 230, 50}, false}, {false, 150, {100, 10, 150, 50}, false},
        {false, 60, {60, 10, 100, 50}, true},
    };
    for (const Case& c : cases) {
        // DragAreaEdge writes back which edge is held after the move, so each case works on its
        // own copy of the flag.
        bool left = c.left;
        EXPECT_EQ(DragAreaEdge(box, left, c.x), c.box) << c.left << " " << c.x;
        EXPECT_EQ(left, c.leftAfter) << c.left << " " << c.x;
    }
}

TEST(MinuteAreaItems, ValuesTakeTheMarketsColumnsElseTheFallbacks) {
    TAreaStatistics s;
    s.StartDate = "10:00";
    s.EndDate = "10:30";
    s.DayCount = 31;
    // The third decimal tells the two formats apart: 10.004 reads 10.004 through the market's
    // column but 10.00 through the fallback.
    s.Open = s.Close = 10.004;  // no change: the change colour is the equal one
    s.High = 10.5;
    s.Low = 9.75;
    s.Volume = 1234.5;
    s.Amount = 98765.432;
    s.Fluctuation = 7.5;
    s.AveragePrice = 10.1;
    // This figure is already in percent, like Fluctuation: 0.125 comes out as 0.13%, not as
    // 12.50%.
    s.ChangeHand = 0.125;
    s.UpPoints = 20;
    s.DownPoints = 11;
    // The market formats prices with three decimals and has no volume column.
    const lines::TColumnFormatter fmt = [](std::string_view column, double v) -> std::optional<std::string> {
        if (column == "NewPrice" || column == "TodayOpen")
            return core::format::FormatFixed(v, 3);
        // An empty result sends the value to the built-in format. That is why the high of 10.5
        // reads 10.50 below, while the open and the close keep three decimals.
        return std::nullopt;
    };
    const std::vector<lines::TGPShowItem> items = MinuteAreaStatItems(s, fmt);
    // Keyed by name, the values can be checked without fixing the place of each item. The order is
    // pinned only by the first and last names and by the index used at the end of the test.
    std::map<std::string, std::pair<std::string, std::string>> byName;
    for (const lines::TGPShowItem& i : items)
        byName[i.Name] = {i.Value, i.ColorKey};
    ASSERT_EQ(items.size(), 16u);
    EXPECT_EQ(items.front().Name, "startdate");
    EXPECT_EQ(items.back().Name, "downline");
    const std::map<std::string, std::pair<std::string, std::string>> want = {
        {"startdate", {"10:00", ""}},
        {"daycount", {"31", ""}},
        {"open", {"10.004", "HQC_VOLUMEVALUE"}},
        {"close", {"10.004", "HQC_VOLUMEVALUE"}},
        {"high", {"10.50", "HQC_VOLUMEVALUE"}},
        {"volume", {"1235", "HQC_VOLUMEVALUE"}},  // "%.0f" rounds half away from zero
        {"amount", {"98765.43", "HQC_VOLUMEVALUE"}},
        {"changerange", {"0.00%", "HQC_VOLUMEVALUE"}},
        {"fluc", {"7.50%", "HQC_PRICEUP"}},  // always the rise colour
        {"changehand", {"0.13%", "HQC_VOLUMEVALUE"}},
        {"upline", {"20", "HQC_PRICEUP"}},
        {"downline", {"11", "HQC_PRICEDOWN"}},
    };
    // Indexing adds an empty pair for a name that is absent, so a missing item fails its
    // comparison and names itself in the message.
    for (const auto& [name, value] : want)
        EXPECT_EQ(byName[name], value) << name;
    // Item 3 is the open, still 10.004, and without a formatter it reads 10.00. Raising only the
    // close above it turns its colour from the equal one to the rise colour, so the open's colour
    // depends on the close too.
    s.Close = 10.2;
    EXPECT_EQ(MinuteAreaStatItems(s, {})[3].ColorKey, "HQC_PRICEUP");
    EXPECT_EQ(MinuteAreaStatItems(s, {})[3].Value, "10.00");
}

class MinuteRangeTestMinute : public TGPMinute {
public:
    explicit MinuteRangeTestMinute(widgets::TColorMgrEx* scheme) {
        SetScheme(scheme);
        SetID(1);
        SetAlign(widgets::TAlign::alClient);
        SetVisible(true);
    }
};

// A window that records the menus it is asked to show.
struct MenuHost : widgets::test::TestHost {
    MenuHost() : TestHost(800, 500, false) {}
    // Nothing is opened. The number of entries and the screen position are kept for the test to
    // check, and 0 is returned to the caller.
    int PopupMenu(const std::vector<widgets::TMenuItem>& items, gfx::Point screen) override {
        menus.push_back({items.size(), screen});
        return 0;
    }
    std::vector<std::pair<std::size_t, gfx::Point>> menus;
};

// The chart alone in its container, filling the window.
struct Range : ::testing::Test {
    // The scheme and the host are declared before the frame. Members are destroyed in reverse
    // order, so both outlive the frame, which is given the host's address.
    widgets::TColorMgrEx scheme;
    MenuHost host;
    widgets::test::TestFrame frame;
    TGPMinuteMain* box = new TGPMinuteMain();
    MinuteRangeTestMinute* chart = new MinuteRangeTestMinute(&scheme);
    kit::VectorMinuteSource src;
    scene::MinuteScene data{10, 10, 10};

    // The widgets are nested and laid out first, then the chart gets its time scale, its source
    // and its data. The paint comes last because it makes the statistics panel, which the tests
    // dereference straight away.
    void SetUp() override {
        box->SetID(100);
        box->SetAlign(widgets::TAlign::alClient);
        box->SetVisible(true);
        box->AddChild(chart, false);
        frame.AttachHost(&host);
        frame.AddGraphics(box);
        box->OnGlyphChange();
        chart->OnGlyphChange();
        frame.WMSize();
        ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
        // Two sessions of 120 minutes give 240 steps. In the morning a point's index is its
        // minutes after 09:30, so point 30 is 10:00, 45 is 10:15 and 90 is 11:00. The tests below
        // rely on this.
        analyzer->LoadFromText(R"(<r><SCALECONFIG><G name="A.SH">
            <M name="09:30" value="09:30" span="120" type="StartScale"/>
            <M name="13:00" value="13:01" span="120" type="MiddleScale"/>
            <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
        chart->SetAnalyzer(analyzer);
        src.days = data.data;
        chart->SetSource(&src);
        chart->ChangeCode();
        chart->OnDataUpdate(true);
        Paint();  // the first show makes the panel
    }
    // The whole client area is invalidated, so a later pixel count sees the present state and
    // nothing left over from an earlier paint.
    void Paint() {
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
    }
    // Counts the pixels of the range's fill colour along one row, five below the plot's top. Lines
    // drawn over the box hide some of them, so the count can fall short of the box's width.
    int AreaPixels() {
        const gfx::Color fill = *scheme.colorSlot("HQC_AREASTATBG");
        const gfx::Rect plot = chart->GlyphRect();
        int n = 0;
        for (int x = plot.left; x < plot.right; ++x)
            n += host.Surface()->pixel(x, plot.top + 5) == fill;
        return n;
    }
};

TEST_F(Range, TheFirstShowMakesAHiddenPanelThatARangeFillsAndEscHides) {
    TGPAreaStatObject* panel = chart->AreaStatObj();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->SelfVisible());
    // Centred on the widget.
    EXPECT_EQ(panel->GetControlRect(), (gfx::Rect{400 - 115, 250 - 90, 400 + 115, 250 + 90}));
    EXPECT_EQ(AreaPixels(), 0);

    // The market shows prices with three decimals.
    const quotedata::TZrHQFormatItem price("NewPrice", "0.000", "", "", "", "", "", nullptr);
    // The lambda keeps a reference to the local format item, which therefore has to live through
    // the paints of this test. Other columns get null and fall back to the built-in format.
    chart->SetFormats([&price](std::string_view column) { return column == "NewPrice" ? &price : nullptr; });
    // The four numbers are start day, start point, end day and end point. The end point belongs to
    // the range: the close shown is the price at point 60 itself.
    ASSERT_TRUE(chart->SelectArea({0, 30, 0, 60}));
    EXPECT_TRUE(panel->SelfVisible());
    ASSERT_NE(panel->Item("close"), nullptr);
    EXPECT_EQ(panel->Item("close")->Value, core::format::FormatFixed(src.days[0].Price[60], 3));
    EXPECT_EQ(panel->Item("startdate")->Value, "10:00");
    Paint();
    // The box under the plot runs from point 30 to point 60.
    const widgets::TVirtualCoordinate& vc = chart->Scale().Days[0].vcMinute;
    const int width = vc.Logic2Window({60, 0}).x - vc.Logic2Window({30, 0}).x;
    // Up to seven columns may be lost to plot lines crossing the sampled row. The upper bound
    // catches a box drawn wider than its range.
    EXPECT_GT(AreaPixels(), width - 8);
    EXPECT_LE(AreaPixels(), width);

    // Esc hides the cross-hair and the panel with it.
    EXPECT_FALSE(chart->OnKeyDown(27, 0));  // no cross-hair: nothing to hide
    EXPECT_TRUE(panel->SelfVisible());
    // Key 37 is the left arrow, which brings up the cross-hair. Only then does Esc (27) have
    // something to hide, and the panel goes with it.
    EXPECT_TRUE(chart->OnKeyDown(37, 0));
    EXPECT_TRUE(chart->OnKeyDown(27, 0));
    EXPECT_FALSE(panel->SelfVisible());
    Paint();
    EXPECT_EQ(AreaPixels(), 0);  // drawn only while the panel shows
}

TEST_F(Range, ClockTimesMoveTheRangeWithinItsDaysWithoutANotice) {
    chart->SetMultiDays(2);
    chart->Set_s_OnNotifyAreaTime("s_area");
    ASSERT_TRUE(chart->SelectArea({1, 30, 1, 60}));
    // Counted after SelectArea, so that a call made by the selection itself does not hide one made
    // by AcceptTime.
    const std::size_t calls = frame.scripts.size();
    EXPECT_DOUBLE_EQ(chart->AreaStartTime(), quotedata::EncodeQuoteDateTime(100000, 20260104));
    // Clock times carry no date, so the range keeps its day 1 and only the points move: 10:15 is
    // 45 minutes after 09:30 and 10:45 is 75.
    chart->AcceptTime(core::format::EncodeTime(10, 15, 0, 0), core::format::EncodeTime(10, 45, 0, 0));
    EXPECT_EQ(chart->AreaRange().StartDay, 1);
    EXPECT_EQ(chart->AreaRange().StartCycle, 45);
    EXPECT_EQ(chart->AreaRange().EndCycle, 75);
    EXPECT_EQ(chart->AreaStatistics()->StartDate, "26/01/04 10:15");
    EXPECT_EQ(chart->AreaStatistics()->EndDate, "26/01/04 10:45");
    EXPECT_DOUBLE_EQ(chart->AreaEndTime(), quotedata::EncodeQuoteDateTime(104500, 20260104));
    EXPECT_EQ(frame.scripts.size(), calls);
    // A zero time keeps that end; scripts reach it by name.
    core::rtti::TPublishedRegistry reg;
    widgets::RegisterFrameClasses(reg);
    RegisterMinutePublishedClasses(reg);
    const core::rtti::TMethodInfo* accept = reg.Find("TGPMinute")->FindMethod("AcceptTime");
    ASSERT_NE(accept, nullptr);
    // The leading zero leaves the start at point 45, while 11:00 moves the end to 90 minutes after
    // 09:30.
    const core::rtti::TPropValue args[] = {0.0, core::format::EncodeTime(11, 0, 0, 0)};
    accept->Invoke(*chart, args);
    EXPECT_EQ(chart->AreaRange().StartCycle, 45);
    EXPECT_EQ(chart->AreaRange().EndCycle, 90);
    const std::optional<core::rtti::TPropValue> end = reg.GetProp(*chart, "AreaEndTime");
    ASSERT_TRUE(end.has_value());
    EXPECT_DOUBLE_EQ(std::get<double>(*end), quotedata::EncodeQuoteDateTime(110000, 20260104));
}

// A page widget that takes ranges by name, as a list of the day's
// strongest shares does.
class RangeTaker : public widgets::THQBaseWidget {
public:
    // This has to match the name the class is registered under in the test below, since its
    // methods are looked up by class name.
    std::string_view ClassName() const override { return "TMinuteRangeTestTaker"; }
    std::vector<std::pair<double, double>> taken;
};

TEST_F(Range, AnAcceptedRangeReachesTheWidgetsTheChartAssociatesByIdByName) {
    // A static initialised once keeps the class from being registered again if the test is
    // repeated in one process. The shared registry is used here, not a local one as in the test
    // before.
    static const bool registered = [] {
        core::rtti::TClassBuilder<RangeTaker>(core::rtti::PublishedClasses().Register("TMinuteRangeTestTaker", ""))
            .Method("AcceptTime", {core::rtti::TTypeKind::tkFloat, core::rtti::TTypeKind::tkFloat},
                    core::rtti::TTypeKind::tkUnknown, [](RangeTaker& t, std::span<const core::rtti::TPropValue> a) {
                        t.taken.emplace_back(std::get<double>(a[0]), std::get<double>(a[1]));
                        return core::rtti::TPropValue();
                    });
        return true;
    }();
    ASSERT_TRUE(registered);
    auto* taker = new RangeTaker();
    taker->SetID(300);
    auto* other = new RangeTaker();
    other->SetID(301);
    frame.AddGraphics(taker);
    frame.AddGraphics(other);
    // 300 and an id no widget has; 301 is not named.
    chart->SetAssocWidgetID("300, 999");
    ASSERT_TRUE(chart->SelectArea({0, 30, 0, 60}));
    ASSERT_EQ(taker->taken.size(), 1u);
    EXPECT_DOUBLE_EQ(taker->taken[0].first, chart->AreaStartTime());
    EXPECT_DOUBLE_EQ(taker->taken[0].second, chart->AreaEndTime());
    EXPECT_TRUE(other->taken.empty());
    // An id of a widget without the method, or of the chart itself, is passed over.
    chart->SetAssocWidgetID(std::to_string(box->ID()) + "," + std::to_string(chart->ID()) + ",300");
    ASSERT_TRUE(chart->SelectArea({0, 40, 0, 70}));
    ASSERT_EQ(taker->taken.size(), 2u);
    EXPECT_DOUBLE_EQ(taker->taken[1].second, chart->AreaEndTime());
}

TEST_F(Range, WithoutThePanelARangeStillReachesTheScript) {
    chart->SetIsShowAreaObj(false);
    chart->Set_s_OnNotifyAreaTime("s_area");
    ASSERT_TRUE(chart->SelectArea({0, 30, 0, 60}));
    // With the panel switched off no statistics are kept. The panel object still exists, because
    // the paint in SetUp made it before the switch was changed.
    EXPECT_FALSE(chart->AreaStatistics().has_value());
    EXPECT_FALSE(chart->AreaStatObj()->SelfVisible());
    ASSERT_FALSE(frame.scripts.empty());
    EXPECT_NE(frame.scripts.back().find("s_area"), std::string::npos);
}

TEST_F(Range, AGrabbedEdgeFollowsTheMouseAndSwapsPastTheOther) {
    chart->SetShowMouseBox(true);
    const widgets::TVirtualCoordinate& vc = chart->Scale().Days[0].vcMinute;
    auto px = [&vc](double cycle) { return vc.Logic2Window({cycle, 0}).x; };
    const int y = chart->GlyphRect().top + 20;
    // A box starts at the point under its left edge and ends at the point
    // nearest its right edge.
    gfx::Rect box{px(30.5), y, px(60), y + 30};
    chart->OnTrackBoxEnd(box);
    ASSERT_EQ(chart->AreaRange().StartCycle, 30);
    ASSERT_EQ(chart->AreaRange().EndCycle, 60);
    int xs = 0, xe = 0;
    ASSERT_TRUE(chart->AreaEdgePixels(xs, xe));

    // Near the end's edge the cursor says it can be grabbed.
    gfx::Point near{xe + 1, y + 5};
    chart->OnMouseMove(0, near);
    EXPECT_EQ(host.cursor, widgets::TCursor::crSizeWE);
    EXPECT_TRUE(frame.ChildManagedMouse());
    gfx::Point away{(xs + xe) / 2, y + 5};
    chart->OnMouseMove(0, away);
    EXPECT_EQ(host.cursor, widgets::TCursor::crDefault);

    // Grab the start's edge; the base's rubber band ends unseen.
    gfx::Point press{xs + 2, y + 5};
    // Two pixels from the start's edge is within the reach of three. While the edge is held,
    // BeginMouseBox refuses, so the drag moves the range and does not open a new box.
    chart->OnLButtonDown(0, press);
    EXPECT_TRUE(chart->AreaEdgeGrabbed());
    EXPECT_FALSE(chart->BeginMouseBox());
    // Dragged to point 10: the range starts there.
    gfx::Point to{px(10.5), y + 5};
    chart->OnMouseMove(0, to);
    EXPECT_EQ(chart->AreaRange().StartCycle, 10);
    EXPECT_EQ(chart->AreaRange().EndCycle, 60);
    // Past the end: the edges swap, the old end's edge starts the range and
    // it ends where the mouse is.
    gfx::Point past{px(80), y + 5};
    chart->OnMouseMove(0, past);
    // The old end is now a left edge and is truncated. Pixel 60 may map back to slightly less than
    // 60 and give 59, so the expected value is computed from the pixel.
    EXPECT_EQ(chart->AreaRange().StartCycle, widgets::pixel::Trunc(vc.Window2Logic({px(60), y}).X));
    EXPECT_EQ(chart->AreaRange().EndCycle, 80);
    gfx::Point up = past;
    chart->OnLButtonUp(0, up);
    EXPECT_FALSE(chart->AreaEdgeGrabbed());
    EXPECT_FALSE(frame.ChildManagedMouse());
}

TEST_F(Range, ThePanelClosesOnlyWhenPressAndReleaseAreOnItsCloseBox) {
    ASSERT_TRUE(chart->SelectArea({0, 30, 0, 60}));
    TGPAreaStatObject* panel = chart->AreaStatObj();
    const gfx::Rect rc = panel->GetControlRect();
    gfx::Point box{rc.right - 5, rc.top + 5};
    gfx::Point inside{rc.left + 50, rc.top + 60};
    panel->OnLButtonDown(0, box);
    // The press alone does not arm a later close: released elsewhere on the panel, it has no
    // effect.
    panel->OnLButtonUp(0, inside);
    EXPECT_TRUE(panel->SelfVisible());
    panel->OnLButtonDown(0, box);
    panel->OnLButtonUp(0, box);
    EXPECT_FALSE(panel->SelfVisible());
}

TEST_F(Range, TheCrossHairBoxesTakeTheMarketsFormats) {
    const widgets::TVirtualCoordinate& vc = chart->Scale().Days[0].vcMinute;
    // Half a point in lies clear of the boundary between points, and the height is one percent
    // above the previous close.
    gfx::Point at = vc.Logic2Window({60.5, src.days[0].PrevClose * 1.01});
    chart->OnMouseMove(0, at);
    const std::string plain = box->LeftInfoBoxContent();
    ASSERT_EQ(plain.size() - plain.find('.'), 3u);  // two decimals without a format
    const quotedata::TZrHQFormatItem scale("NewPriceScale", "0.000", "", "", "", "", "", nullptr);
    chart->SetFormats([&scale](std::string_view column) { return column == "NewPriceScale" ? &scale : nullptr; });
    // The same position is sent again because the box text is renewed on a mouse move. The length
    // from the dot counts the dot too: 3 means two decimals, 4 means three.
    chart->OnMouseMove(0, at);
    const std::string formatted = box->LeftInfoBoxContent();
    EXPECT_EQ(formatted.size() - formatted.find('.'), 4u);
    EXPECT_EQ(box->RightInfoBoxContent().back(), '%');
}

TEST_F(Range, TheRightButtonOverADayOpensTheLayoutsMenu) {
    bindoka::TBinDocument doc;
    ASSERT_TRUE(doc.LoadText(R"(<ContextMenu><MenuItem caption="a"/><MenuItem caption="b"/></ContextMenu>)"));
    chart->NewContextMenu().ParserMenu(doc.Root());
    chart->ContextMenu()->InitMenu();
    const gfx::Rect plot = chart->GlyphRect();
    // The menu opens at the host's cursor turned into screen coordinates, so the cursor is set to
    // the same spot as the click.
    host.cursorPos = {plot.left + 40, plot.top + 30};
    gfx::Point over = host.cursorPos;
    chart->OnRButtonDown(0, over);
    ASSERT_EQ(host.menus.size(), 1u);
    EXPECT_EQ(host.menus[0].first, 2u);
    EXPECT_EQ(host.menus[0].second, host.ClientToScreen(host.cursorPos));
    // Left of the plot, on the price texts: no menu.
    gfx::Point texts{plot.left - 20, plot.top + 30};
    chart->OnRButtonDown(0, texts);
    EXPECT_EQ(host.menus.size(), 1u);
}

}  // namespace
}  // namespace quotes::charts
