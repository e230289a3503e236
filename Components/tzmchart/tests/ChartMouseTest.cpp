// The mouse, wheel and click rules of the chart without a window: events in
// chart-image pixels, the click timer on a manual clock, recording canvases.
#include "Components/tzmchart/uZrZMChart.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

namespace tzmchart {
namespace {

using ChartMouseTS = TSeriesStyle;
using MB = TZMChartCore::TMouseButton;

// Feeds events straight to the chart's handlers and keeps what comes back as strings in menus and
// clicks. Both canvases are 600 x 400, and time stands at 1000 until a test advances the clock, so
// nothing depends on real delays.
struct ChartMouseTestChart : TZMChartCore {
    gfx::RecordingCanvas ca{600, 400};
    gfx::RecordingCanvas tool{600, 400};
    platform::ManualClock clock{1000};
    std::vector<std::string> menus;
    std::vector<std::string> clicks;
    int hints = 0;
    ChartMouseTestChart() {
        SetCanvases(&ca, &tool);
        SetClock(&clock);
        // Packs the whole event into one string, name|x|y|label|kind, so a single comparison
        // checks every field: "a|1|5|1|click".
        OnPtInSeriesClick = [this](const std::string& n, double x, double y, const std::string& l, TClickType t) {
            clicks.push_back(n + "|" + FloatToStr(x) + "|" + FloatToStr(y) + "|" + l + "|" +
                             (t == TClickType::ctClick ? "click" : "right"));
        };
    }
    // Records the menu in place of showing it. For the selection menu it stores the caption, which
    // is read at the moment of the call and so tells which element was selected then.
    void PopupMenu(TChartMenu m, int, int) override {
        menus.push_back(m == TChartMenu::MenuSelectImg ? SelectMenuCaption()
                        : m == TChartMenu::MenuExport  ? "export"
                                                       : "feature");
    }
    // Point i gets x = i and the label i, so in an expected event the x and the label both read as
    // the index into values.
    void series(const std::string& name, ChartMouseTS style, const std::vector<double>& values,
                TImgPosition ip = TImgPosition::ipTop) {
        AddSeries(name, ip, TAxisPosition::apLeft, style, 0x123456, 0x654321, false);
        for (std::size_t i = 0; i < values.size(); ++i)
            AddSeriesData(name, double(i), values[i], std::to_string(i), false);
    }
    // Lays the chart out. The tests call this before pt(), whose pixel positions belong to the
    // last drawing; at() throws if the point is not there.
    void draw() { Draw(ca); }
    gfx::Point pt(int s, int i) { return AllSe()[s].Pts.at(std::size_t(i)); }
    // One complete left click on a single pixel: the move in between goes nowhere, so it cannot
    // count as a drag. ToolClick comes last, and a double click is this twice followed by
    // ToolDblClick.
    void click(int x, int y) {
        ToolMouseDown(MB::Left, x, y);
        ToolMouseMove(x, y);
        ToolMouseUp(MB::Left, x, y);
        ToolClick();
    }
};

// Repeatable values that jump about rather than rise: 10, 24, 15, 29 and so on. They stay within
// 10..32 and repeat after 23 points.
std::vector<double> ramp(int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(10 + (i * 37) % 23);
    return v;
}

TEST(ChartMouse, WheelUpShrinksRoundTheMouseAndStopsAtTheMinimumSpan) {
    ChartMouseTestChart c;
    c.series("a", ChartMouseTS::ssLine, ramp(100));
    c.draw();
    TAxisBottom& ab = c.AxBottom();
    const double lo = ab.CurrentMinx, hi = ab.CurrentMaxx;
    const int x = c.pt(0, 30).x, y = c.pt(0, 30).y;
    // The centre is read back from the pixel, since x = 30 need not survive the rounding to whole
    // pixels.
    const double centre = c.AllSe().GetxOrder(c.AllSe().GetDatax(x));
    c.MouseWheelUp(x, y);
    EXPECT_NEAR(ab.CurrentMaxx - ab.CurrentMinx, (hi - lo) / 1.3, 1e-9);
    // The distance from the centre to the bound is divided by 1.3, so the value under the mouse
    // keeps its place. From a lower bound of 0 round a centre of 30 the new bound is 30 - 30 /
    // 1.3, about 6.92.
    EXPECT_NEAR(ab.CurrentMinx, centre - (centre - lo) / 1.3, 1e-9);
    // Keep zooming: the span never reaches 4 x range / points.
    const double minSpan = 4 * (ab.DataMaxx - ab.DataMinx) / 100;
    for (int i = 0; i < 40; ++i)
        c.MouseWheelUp(x, y);
    EXPECT_GT(ab.CurrentMaxx - ab.CurrentMinx, minSpan);
    // A step that would reach the minimum is refused, so the span left is under 1.3 times it: for
    // x from 0 to 99, between 3.96 and 5.148. Forty unrestrained steps would divide the span by
    // more than 30000, so the limit is sure to be met.
    EXPECT_LT(ab.CurrentMaxx - ab.CurrentMinx, minSpan * 1.3 + 1e-9);
    EXPECT_FALSE(c.Chart().MouseDown);
}

TEST(ChartMouse, WheelUpWithThreePointsInViewDoesNothing) {
    ChartMouseTestChart c;
    c.series("a", ChartMouseTS::ssLine, {1, 2, 3});
    c.draw();
    // Guards the premise: with more points in view the wheel would be free to zoom and the test
    // would prove nothing.
    ASSERT_LE(c.Chart().PointCount, 3);
    const double lo = c.AxBottom().CurrentMinx, hi = c.AxBottom().CurrentMaxx;
    c.MouseWheelUp(c.pt(0, 1).x, c.pt(0, 1).y);
    EXPECT_EQ(c.AxBottom().CurrentMinx, lo);
    EXPECT_EQ(c.AxBottom().CurrentMaxx, hi);
}

TEST(ChartMouse, WheelDownWidensByWholeUnitsWithinTheData) {
    ChartMouseTestChart c;
    c.series("a", ChartMouseTS::ssLine, ramp(100));
    c.draw();
    TAxisBottom& ab = c.AxBottom();
    ab.CurrentMinx = 40;
    ab.CurrentMaxx = 60;
    // The bounds were set by hand, so the chart must be repainted before Getx can give pixels for
    // 40..60.
    c.RepaintChart(c.ca);
    const int x = c.AllSe().Getx(-1, 50);
    const double centre = c.AllSe().GetxOrder(c.AllSe().GetDatax(x));
    c.MouseWheelDown(x, 200);
    // The rounding applies to the distance, not to the bound. With a centre of 50, 1.3 x 10 gives
    // 13 on either side, so 40..60 becomes 37..63.
    EXPECT_DOUBLE_EQ(ab.CurrentMinx, centre - Round(1.3 * (centre - 40)));
    EXPECT_DOUBLE_EQ(ab.CurrentMaxx, centre + Round(1.3 * (60 - centre)));
    // Many steps end at the data bounds (the repaint pads a last point at
    // the right end by one) and stay there.
    for (int i = 0; i < 30; ++i)
        c.MouseWheelDown(x, 200);
    // Taken after the many steps so that one more can be compared exactly: the bounds must have
    // settled, not swing between two states.
    const double lo = ab.CurrentMinx, hi = ab.CurrentMaxx;
    EXPECT_GE(lo, ab.DataMinx - 1);
    EXPECT_LE(hi, ab.DataMaxx + 1);
    c.MouseWheelDown(x, 200);
    EXPECT_EQ(ab.CurrentMinx, lo);
    EXPECT_EQ(ab.CurrentMaxx, hi);
}

TEST(ChartMouse, SingleClickFiresAfter120MsAndADoubleClickNothing) {
    ChartMouseTestChart c;
    c.series("a", ChartMouseTS::ssLine, {1, 5, 3, 2});
    c.draw();
    c.SetTool(TTool::Select);
    const gfx::Point p = c.pt(0, 1);
    c.click(p.x, p.y);
    EXPECT_TRUE(c.ClickTimerRunning());
    // The timer handler is called by hand and decides by the clock: at 119 ms the click is still
    // pending, at 120 ms it is reported.
    c.clock.advance(119);
    c.ClickTimer();
    EXPECT_TRUE(c.clicks.empty());
    c.clock.advance(1);
    c.ClickTimer();
    ASSERT_EQ(c.clicks.size(), 1u);
    EXPECT_EQ(c.clicks[0], "a|1|5|1|click");
    EXPECT_EQ(c.ClickCount(), 0);
    // The click also selected the series.
    EXPECT_EQ(c.Chart().SelectImg.Style, TSelectType::stSeries);

    // The second click comes 50 ms after the first, before that one is due, and the double click
    // then cancels both. Even 500 ms later nothing is reported.
    c.clicks.clear();
    c.click(p.x, p.y);
    c.clock.advance(50);
    c.click(p.x, p.y);
    c.ToolDblClick();
    c.clock.advance(500);
    c.ClickTimer();
    EXPECT_TRUE(c.clicks.empty());
}

TEST(ChartMouse, ClickBetweenVerticesGivesNoPointAndNoObjectEvent) {
    ChartMouseTestChart c;
    c.series("a", ChartMouseTS::ssLine, {1, 5, 3, 2});
    c.draw();
    int objectEvents = 0;
    c.OnPtInSeriesObjectClick = [&](auto&&...) { ++objectEvents; };
    const gfx::Point a = c.pt(0, 0), b = c.pt(0, 1);
    // Halfway along the segment the line itself is hit but no vertex is. The event still names the
    // series, with x -1, y 0 and an empty label standing for no point.
    const int x = (a.x + b.x) / 2, y = (a.y + b.y) / 2;
    EXPECT_TRUE(c.PtInSeries(x, y, true, TClickType::ctClick));
    ASSERT_EQ(c.clicks.size(), 1u);
    EXPECT_EQ(c.clicks[0], "a|-1|0||click");
    EXPECT_EQ(objectEvents, 0);
}

TEST(ChartMouse, RightClickSelectsTheSeriesAndOffersItsMenuUnlessSetupIsOff) {
    ChartMouseTestChart c;
    c.series("a", ChartMouseTS::ssLine, {1, 5, 3, 2});
    c.draw();
    c.SetTool(TTool::Select);
    const gfx::Point p = c.pt(0, 2);
    c.ToolMouseDown(MB::Right, p.x, p.y);
    // A right press reports at once, without waiting for the click timer.
    ASSERT_EQ(c.clicks.size(), 1u);
    EXPECT_EQ(c.clicks[0], "a|2|3|2|right");
    EXPECT_EQ(c.menus, std::vector<std::string>{"曲线设置"});
    // Off the series, in the plot: the export menu.
    c.menus.clear();
    c.ToolMouseUp(MB::Right, p.x, p.y);
    // Selecting at an empty corner of the plot drops the series selected by the first press; the
    // next press then gets the export menu.
    c.SelectChartElement(c.Chart().AxisX1 + 1, c.Chart().AxisY1 + 1);
    c.ToolMouseDown(MB::Right, c.Chart().AxisX1 + 1, c.Chart().AxisY1 + 1);
    EXPECT_EQ(c.menus, std::vector<std::string>{"export"});

    ChartMouseTestChart off;
    off.series("a", ChartMouseTS::ssLine, {1, 5, 3, 2});
    off.draw();
    off.EnableSetup = false;
    off.ToolMouseDown(MB::Right, off.pt(0, 2).x, off.pt(0, 2).y);
    EXPECT_TRUE(off.clicks.empty());
    EXPECT_TRUE(off.menus.empty());
}

TEST(ChartMouse, HintFiresOncePerPoint) {
    ChartMouseTestChart c;
    c.series("a", ChartMouseTS::ssLine, {1, 5, 3, 2});
    c.draw();
    std::vector<std::string> hints;
    c.OnPtInSeriesHint = [&](const std::string& n, double x, double y, const std::string&, int, int, TChartObject*) {
        hints.push_back(n + FloatToStr(x) + "," + FloatToStr(y));
    };
    const gfx::Point p = c.pt(0, 1), q = c.pt(0, 2);
    c.ToolMouseMove(p.x, p.y);
    // One pixel aside is still the same point, so no second hint is due.
    c.ToolMouseMove(p.x + 1, p.y);
    c.ToolMouseMove(q.x, q.y);
    EXPECT_EQ(hints, (std::vector<std::string>{"a1,5", "a2,3"}));
    // Leaving every point resets the records, so re-entering fires again.
    c.ToolMouseMove(1, 1);
    EXPECT_EQ(c.AllSe().HintSeOld.Seid, -1);
    c.ToolMouseMove(q.x, q.y);
    EXPECT_EQ(hints.size(), 3u);
}

TEST(ChartMouse, ImgSizeDragSetsTheScaleOnlyBetween20And80PerCent) {
    ChartMouseTestChart c;
    c.series("a", ChartMouseTS::ssSpLine, {1, 5, 3, 2}, TImgPosition::ipTop);
    c.series("b", ChartMouseTS::ssSpLine, {2, 3, 4, 1}, TImgPosition::ipBottom);
    c.draw();
    ASSERT_GE(c.AllImg().Img.size(), 2u);
    const TChartZm& ch = c.Chart();
    const int divider = c.AllImg().Img[0].Bottom;
    c.ToolMouseMove((ch.AxisX1 + ch.AxisX2) / 2, divider - 2);
    ASSERT_EQ(c.Tool, TTool::ImgSize);
    c.ToolCursor = -15;  // the split cursor the move showed
    const double before = c.AllImg().Scale;
    const int span = ch.AxisY2 - ch.AxisY1;
    c.ToolMouseDown(MB::Left, (ch.AxisX1 + ch.AxisX2) / 2, divider);
    // A tenth of the height lies outside the permitted range, so the scale keeps its value. The
    // drag itself goes on: the next move, to the middle, takes effect without a new press.
    c.ToolMouseMove(ch.AxisX1 + 5, ch.AxisY1 + span / 10);
    EXPECT_EQ(c.AllImg().Scale, before);
    c.ToolMouseMove(ch.AxisX1 + 5, ch.AxisY1 + span / 2);
    EXPECT_NEAR(c.AllImg().Scale, 0.5, 0.01);
}

TEST(ChartMouse, DrawingToolWithoutMovementAddsNothing) {
    ChartMouseTestChart c;
    c.series("a", ChartMouseTS::ssLine, {1, 5, 3, 2});
    c.draw();
    c.SetTool(TTool::AddLine);
    const int x = (c.Chart().AxisX1 + c.Chart().AxisX2) / 2, y = (c.Chart().AxisY1 + c.Chart().AxisY2) / 2;
    c.ToolMouseDown(MB::Left, x, y);
    c.ToolMouseUp(MB::Left, x, y);
    EXPECT_TRUE(c.AllImg().AllFeature.Feature.empty());
    // With a move it does, and the tool turns to Select.
    c.ToolMouseDown(MB::Left, x, y);
    c.ToolMouseMove(x + 30, y + 10);
    c.ToolMouseUp(MB::Left, x + 30, y + 10);
    ASSERT_EQ(c.AllImg().AllFeature.Feature.size(), 1u);
    EXPECT_EQ(c.AllImg().AllFeature.Feature[0]->FType, TFeatureType::ftLine);
    EXPECT_EQ(c.Tool, TTool::Select);
}

TEST(ChartMouse, TextArrowTipAtTheLargerCornerAndBoxThreeLinesTall) {
    ChartMouseTestChart c;
    c.series("a", ChartMouseTS::ssLine, {1, 5, 3, 2});
    c.draw();
    c.SetTool(TTool::AddTextArrow);
    // Dragged leftwards and down, from (100, 50) to (40, 80). The tip takes the larger x and the
    // larger y, (100, 80), which is neither end of the drag. The box is put in order, x 40..100
    // from y 50, and its height comes from the text rather than from the drag.
    c.ToolMouseDown(MB::Left, 100, 50);
    c.ToolMouseMove(40, 80);
    c.ToolMouseUp(MB::Left, 40, 80);
    ASSERT_EQ(c.AllImg().AllFeature.Feature.size(), 1u);
    const TFeature& f = *c.AllImg().AllFeature.Feature[0];
    // The chart's font has to be selected before measuring, or h would be the line height of
    // another font.
    gfx::ScopedFont font(c.ca, c.Chart().Font.gdi());
    const int h = LineHeight(c.ca);
    EXPECT_EQ(f.ax, 100);
    EXPECT_EQ(f.ay, 80);
    EXPECT_EQ(f.x1, 40);
    EXPECT_EQ(f.x2, 100);
    EXPECT_EQ(f.y1, 50);
    EXPECT_EQ(f.y2, 50 + 3 * h);
    // A note without text opens the editor and stays selected.
    EXPECT_TRUE(c.AllImg().AllFeature.EdtFeatureText.Visible);
    EXPECT_EQ(c.AllImg().AllFeature.SelectFeatureID, 0);
}

// Without a layout there is nothing to hit, so the handlers must return early. The right press
// matters most here, as on a drawn chart it reports a click or opens a menu immediately.
TEST(ChartMouse, HandlersIgnoreAChartNotLaidOut) {
    ChartMouseTestChart c;
    c.series("a", ChartMouseTS::ssLine, {1, 5, 3, 2});
    // Never drawn.
    c.ToolMouseDown(MB::Right, 10, 10);
    c.ToolMouseMove(10, 10);
    c.ToolMouseUp(MB::Left, 10, 10);
    c.MouseWheelUp(10, 10);
    EXPECT_TRUE(c.menus.empty());
    EXPECT_TRUE(c.clicks.empty());
}

}  // namespace
}  // namespace tzmchart
