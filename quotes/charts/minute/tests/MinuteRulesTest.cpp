// The intraday chart's interaction rules, the container's sharing of its
// client area and info boxes, and the indicator panes' tabs, saved state,
// ranges and title minutes.

#include "quotes/charts/minute/MinuteContainerLogic.h"
#include "quotes/charts/minute/MinuteIndexRules.h"
#include "quotes/charts/minute/MinuteInteraction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quotes::charts {
namespace {

// Three days of 241 points, 100 on day 2.
TTrackDays ThreeDays() {
    TTrackDays d;
    d.DayCount = 3;
    d.ScaleCount = 240;
    d.Points = [](int day) { return day == 2 ? 100 : 241; };
    return d;
}

TEST(MinuteKeys, TheCrossHairWalksAcrossTheDays) {
    const TTrackDays days = ThreeDays();
    struct Case {
        TTrackPoint from;
        bool left;
        TTrackPoint want;
    };
    const Case cases[] = {
        // Without a cross-hair: Left at day 0's last point, Right at the
        // oldest day's first.
        {{-1, -1, false}, true, {0, 240, true}},
        {{-1, -1, false}, false, {2, 0, true}},
        {{1, 5, true}, true, {1, 4, true}},
        {{1, 5, true}, false, {1, 6, true}},
        // Over a day's edge into the neighbouring day.
        {{1, 0, true}, true, {2, 99, true}},
        {{1, 240, true}, false, {0, 0, true}},
        // At the chart's ends it stays.
        {{2, 0, true}, true, {2, 0, true}},
        {{0, 240, true}, false, {0, 240, true}},
        // A remembered day no longer shown is forgotten.
        {{7, 3, true}, true, {0, 240, true}},
    };
    for (const Case& c : cases) {
        const TTrackPoint got = MoveTrackByKey(c.from, c.left, days);
        EXPECT_EQ(got.Day, c.want.Day) << c.from.Day << "/" << c.from.Cycle << (c.left ? " left" : " right");
        EXPECT_EQ(got.Cycle, c.want.Cycle) << c.from.Day << "/" << c.from.Cycle << (c.left ? " left" : " right");
        EXPECT_TRUE(got.Shown);
    }
    // The day under the cursor is taken first.
    TTrackDays hover = days;
    hover.HoverDay = 1;
    EXPECT_EQ(MoveTrackByKey({-1, -1, false}, true, hover).Day, 1);
}

TEST(MinuteKeys, WheelAndDoubleClick) {
    EXPECT_EQ(WheelNextIndex(0, 5, true), 4);  // wraps to the last
    EXPECT_EQ(WheelNextIndex(3, 5, true), 2);
    EXPECT_EQ(WheelNextIndex(4, 5, false), 0);
    EXPECT_EQ(WheelNextIndex(-1, 5, true), 0);
    EXPECT_EQ(WheelNextIndex(-1, 5, false), 0);
    EXPECT_EQ(WheelNextIndex(0, 0, false), -1);

    EXPECT_EQ(MinuteDblClickAction("minute", true), TDblClickAction::OpenMinutePage);
    EXPECT_EQ(MinuteDblClickAction("minute", false), TDblClickAction::None);
    EXPECT_EQ(MinuteDblClickAction("kline", true), TDblClickAction::None);
    EXPECT_EQ(MinuteDblClickAction("", true), TDblClickAction::PostDefaultPage);
    EXPECT_EQ(MinuteDblClickAction("", false), TDblClickAction::None);
}

TEST(MinuteRange, OnlyARangeInsideOneDayIsTaken) {
    auto points = [](int day) { return day == 1 ? 0 : 241; };
    struct Case {
        TAreaRange range;
        bool ok;
        int end;
    };
    const Case cases[] = {
        {{0, 50, 0, 100}, true, 100},   {{0, 100, 0, 50}, false, 50},  // end before start
        {{0, 50, 0, 50}, false, 50},                                   // one point
        {{2, 50, 0, 100}, false, 100},                                 // across days
        {{0, 200, 0, 300}, true, 240},                                 // end lowered to the last point
        {{0, 240, 0, 300}, false, 240}, {{1, 5, 1, 10}, false, 10},    // a day without points
        {{0, 5, 3, 10}, false, 10},                                    // not shown
    };
    for (const Case& c : cases) {
        TAreaRange r = c.range;
        EXPECT_EQ(ValidateAreaRange(r, true, 3, points), c.ok) << c.range.StartCycle << ".." << c.range.EndCycle;
        EXPECT_EQ(r.EndCycle, c.end);
    }
    TAreaRange r{0, 1, 0, 5};
    EXPECT_FALSE(ValidateAreaRange(r, false, 3, points));
}

TEST(MinuteRange, StatisticsOfTheSelectedMinutes) {
    // Ten minutes with a dip; the reference is summed by hand below.
    const std::vector<double> price{10.00, 10.05, 10.02, 10.02, 10.10, 10.08, 10.12, 10.15, 10.11, 10.20};
    const std::vector<double> volume{100.4, 200.6, 150, 120, 300, 90.5, 80, 60, 75, 110};
    const std::vector<double> amount{1004, 2010, 1503, 1202, 3030, 912, 809, 609, 758, 1122};
    TAreaDay day{20260105, price, volume, amount};
    TAreaRange range{1, 2, 1, 8};
    const TAreaStatistics s = ComputeAreaStatistics(range, day, day, "10:00", "10:30", 1e6);
    double high = 0, low = 99999999, vol = 0, amt = 0, prev = 0;
    int up = 0, down = 0;
    for (int j = 2; j <= 8; ++j) {
        high = std::max(high, price[j]);
        low = std::min(low, price[j]);
        (price[j] >= prev ? up : down)++;
        prev = price[j];
        vol += std::nearbyint(volume[j]);
        amt += amount[j];
    }
    EXPECT_EQ(s.StartDate, "26/01/05 10:00");  // day 1: dates too
    EXPECT_EQ(s.EndDate, "26/01/05 10:30");
    EXPECT_EQ(s.DayCount, 7);
    EXPECT_DOUBLE_EQ(s.Open, 10.02);
    EXPECT_DOUBLE_EQ(s.Close, 10.11);
    EXPECT_DOUBLE_EQ(s.High, high);
    EXPECT_DOUBLE_EQ(s.Low, low);
    EXPECT_DOUBLE_EQ(s.Volume, vol / 100);
    EXPECT_DOUBLE_EQ(s.Amount, amt);
    EXPECT_EQ(s.UpPoints, up);
    EXPECT_EQ(s.DownPoints, down);
    EXPECT_EQ(up, 5);  // the first point always counts as up
    EXPECT_DOUBLE_EQ(s.Change, 10.11 - 10.02);
    EXPECT_DOUBLE_EQ(s.ChangeRange, (10.11 - 10.02) / 10.02 * 100);
    EXPECT_DOUBLE_EQ(s.Fluctuation, (high - low) / 10.02 * 100);
    EXPECT_DOUBLE_EQ(s.AveragePrice, amt / vol);
    EXPECT_DOUBLE_EQ(s.ChangeHand, vol / 1e6 * 100);
    // Day 0: the times alone.
    range.StartDay = range.EndDay = 0;
    EXPECT_EQ(ComputeAreaStatistics(range, day, day, "10:00", "10:30", 0).StartDate, "10:00");
    EXPECT_DOUBLE_EQ(ComputeAreaStatistics(range, day, day, "10:00", "10:30", 0).ChangeHand, 0);
}

TMinuteClientChild Kid(bool visible, int w, int h) {
    TMinuteClientChild c;
    c.Visible = visible;
    c.InitWidth = w;
    c.InitHeight = h;
    return c;
}

TEST(MinuteContainer, ChildrenShareTheClientByTheirInitialSizes) {
    std::vector<TMinuteClientChild> kids{Kid(true, 0, 300), Kid(true, 0, 100)};
    LayOutMinuteMainClient({0, 0, 400, 200}, kids);
    EXPECT_EQ(kids[0].Rect, (gfx::Rect{0, 0, 400, 150}));
    EXPECT_EQ(kids[1].Rect, (gfx::Rect{0, 150, 400, 200}));
    EXPECT_EQ(kids[0].InitHeight, 150);
    EXPECT_EQ(kids[1].InitHeight, 50);

    // Widths and heights both set: nothing is placed.
    std::vector<TMinuteClientChild> both{Kid(true, 100, 300), Kid(true, 50, 100)};
    LayOutMinuteMainClient({0, 0, 400, 200}, both);
    EXPECT_FALSE(both[0].Placed);
    EXPECT_FALSE(both[1].Placed);

    // Side by side by the visible widths; a hidden pane gets a share of its
    // own for later, at no space.
    std::vector<TMinuteClientChild> row{Kid(true, 100, 0), Kid(false, 100, 0), Kid(true, 200, 0)};
    LayOutMinuteMainClient({0, 0, 300, 100}, row);
    EXPECT_EQ(row[0].Rect, (gfx::Rect{0, 0, 100, 100}));
    EXPECT_EQ(row[2].Rect, (gfx::Rect{100, 0, 300, 100}));
    EXPECT_FALSE(row[1].Placed);
    EXPECT_EQ(row[1].InitWidth, 100);
    EXPECT_EQ(row[1].Rect.height(), 0);

    // One visible child takes everything.
    std::vector<TMinuteClientChild> one{Kid(true, 0, 0)};
    LayOutMinuteMainClient({0, 0, 300, 100}, one);
    EXPECT_EQ(one[0].Rect, (gfx::Rect{0, 0, 300, 100}));
}

TEST(MinuteContainer, InfoBoxesStayInsideTheTrackArea) {
    const gfx::Rect track{55, 22, 600, 400};
    TMinuteInfoBoxes b = ReCalcInfoBoxRect(track, {300, 200}, false, {0, 0, 656, 417});
    EXPECT_EQ(b.Left, (gfx::Rect{55, 182, 111, 201}));
    EXPECT_EQ(b.Right, (gfx::Rect{544, 182, 600, 201}));
    EXPECT_EQ(b.Bottom, (gfx::Rect{300, 400, 404, 418}));
    // Near the top the side boxes move down; near the right edge the bottom
    // box ends one pixel past the track area.
    b = ReCalcInfoBoxRect(track, {580, 25}, false, {0, 0, 656, 417});
    EXPECT_EQ(b.Left.top, 22);
    EXPECT_EQ(b.Bottom.right, 601);
    // With time labels it sits on the chart's label strip.
    b = ReCalcInfoBoxRect(track, {300, 200}, true, {0, 0, 656, 417});
    EXPECT_EQ(b.Bottom.top, 399);
}

TEST(MinuteIndexTabs, TokensGiveTabs) {
    std::vector<TMinuteIndexTab> tabs = ParseShowIndexsConfig("MF");
    EXPECT_EQ(tabs.size(), 1u);
    EXPECT_FALSE(HasCustomTab(tabs));
    tabs = ParseShowIndexsConfig(NormalizeShowIndexsConfig("all"));
    ASSERT_EQ(tabs.size(), 6u);
    EXPECT_TRUE(HasCustomTab(tabs));
    EXPECT_EQ(tabs[5].Caption, "买卖力道");
    EXPECT_EQ(tabs[5].IndexType, 56u);
    EXPECT_EQ(SwitchIndexType(tabs, "量比"), 55u);
    EXPECT_EQ(SwitchIndexType(tabs, "VOLUMEDIV"), std::nullopt);
    // An unknown token: an empty tab of type 0, never switched to.
    tabs = ParseShowIndexsConfig("mf,NOPE");
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0].IndexType, 51u);
    EXPECT_EQ(tabs[1].IndexType, 0u);
    EXPECT_TRUE(tabs[1].Caption.empty());
    EXPECT_EQ(SwitchIndexType(tabs, ""), std::nullopt);
    EXPECT_EQ(NormalizeShowIndexsConfig("MF,BR"), "MF,BR");
    ASSERT_NE(FindMinuteIndexItem(53), nullptr);
    EXPECT_EQ(FindMinuteIndexItem(53)->Lines.size(), 7u);
    EXPECT_EQ(FindMinuteIndexItem(99), nullptr);
}

TEST(MinuteIndexTabs, CustomTabStatusReadsBack) {
    std::vector<TCustomIndexStatus> status(3, {true, 7});
    ParseCustomTabStatus("-1,51;0,52;", status);
    EXPECT_EQ(FormatCustomTabStatus(status), "-1,51;0,52;-1,7;");
    // A malformed entry is skipped; the others still land in their places.
    std::vector<TCustomIndexStatus> s2(3);
    ParseCustomTabStatus("x,51;TRUE,53;0;1,abc", s2);
    EXPECT_EQ(FormatCustomTabStatus(s2), "0,0;-1,53;0,0;");
    std::vector<TCustomIndexStatus> two{{true, 51}, {false, 52}};
    EXPECT_EQ(FormatCustomTabStatus(two), "-1,51;0,52;");
}

TEST(MinuteIndexPane, RangesAndTitleMinutes) {
    const std::vector<std::vector<double>> positive{{3, 5}, {4, 8}};
    EXPECT_DOUBLE_EQ(MinuteIndexValueRange(positive, true).Min, 0);  // MF keeps 0 in
    EXPECT_DOUBLE_EQ(MinuteIndexValueRange(positive, true).Max, 8);
    EXPECT_DOUBLE_EQ(MinuteIndexValueRange(positive, false).Min, 3);  // MBET its own minimum
    const std::vector<std::vector<double>> negative{{-3, -5}};
    EXPECT_DOUBLE_EQ(MinuteIndexValueRange(negative, true).Max, 0);
    const std::vector<std::vector<double>> zeros{{0, 0}, {0}};
    EXPECT_DOUBLE_EQ(MinuteIndexValueRange(zeros, false).Max, 1);
    EXPECT_DOUBLE_EQ(MinuteIndexValueRange({}, false).Max, 100);

    const std::vector<std::vector<double>> lines{{1, 2, 3}, {}, {1, 2, 3, 4, 5}};
    // A minute past the data shows the last one, and later lines keep it.
    EXPECT_EQ(MinuteIndexTitleMinutes(lines, 10), (std::vector<int>{2, -1, 2}));
    EXPECT_EQ(MinuteIndexTitleMinutes(lines, 1), (std::vector<int>{1, -1, 1}));
    EXPECT_EQ(MinuteIndexTitleMinutes(lines, -1), (std::vector<int>{2, -1, 2}));
}

}  // namespace
}  // namespace quotes::charts
