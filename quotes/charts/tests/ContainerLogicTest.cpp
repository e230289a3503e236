#include "quotes/charts/ContainerLogic.h"

#include "quotes/charts/KLineCycleLogic.h"

#include <gtest/gtest.h>

namespace quotes::charts {
namespace {

std::vector<int> Heights(const std::vector<TStackedPane>& panes) {
    std::vector<int> h;
    for (const TStackedPane& p : panes)
        h.push_back(p.Height);
    return h;
}

TEST(ContainerLogic, PanesStackInProportionAndKeepIt) {
    std::vector<TStackedPane> panes{{true, 300}, {true, 100}, {true, 100}};
    ASSERT_TRUE(StackPanes(panes, 0, 500));
    EXPECT_EQ(Heights(panes), (std::vector<int>{300, 100, 100}));
    EXPECT_EQ(panes[2].Top, 400);
    ASSERT_TRUE(StackPanes(panes, 0, 500));  // a second lay-out keeps them
    EXPECT_EQ(Heights(panes), (std::vector<int>{300, 100, 100}));

    // 303 rows: 300/500 of 303 = 181.8 -> 182, 100/500 -> 60.6 -> 61, rest 60.
    ASSERT_TRUE(StackPanes(panes, 10, 303));
    EXPECT_EQ(Heights(panes), (std::vector<int>{182, 61, 60}));
    EXPECT_EQ(panes[1].Top, 192);
}

TEST(ContainerLogic, HiddenPaneGivesItsHeightAwayAndKeepsAProportion) {
    std::vector<TStackedPane> panes{{true, 300}, {true, 100}, {false, 100}};
    ASSERT_TRUE(StackPanes(panes, 0, 500));
    // H = 400 over the visible panes: 300/400 of 500 = 375, the rest 125.
    EXPECT_EQ(Heights(panes), (std::vector<int>{375, 125, 0}));
    EXPECT_EQ(panes[2].InitialHeight, 125);  // 500 * 100 / 400
    panes[2].Visible = true;
    ASSERT_TRUE(StackPanes(panes, 0, 500));
    EXPECT_EQ(Heights(panes), (std::vector<int>{300, 100, 100}));

    std::vector<TStackedPane> one{{false, 50}, {true, 10}};
    ASSERT_TRUE(StackPanes(one, 0, 500));
    EXPECT_EQ(one[1].Height, 500);
    std::vector<TStackedPane> flat{{true, 0}, {true, 0}};
    EXPECT_FALSE(StackPanes(flat, 0, 500));
}

TEST(ContainerLogic, FocusFallsToTheFirstVisibleNonVolumePane) {
    const std::vector<TIndexPaneInfo> panes{{1, true, 1}, {2, false, 3}, {3, true, 36}, {4, true, 7}, {5, true, 9}};
    struct Case {
        std::uint32_t current, focused;
    } cases[] = {{5, 5}, {2, 4}, {99, 4}, {1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(DefaultIndexFocus(panes, c.current), c.focused) << c.current;
    const std::vector<TIndexPaneInfo> volumes{{1, true, 1}, {3, true, 45}, {4, false, 7}};
    EXPECT_EQ(DefaultIndexFocus(volumes, 4), 4u);
}

TEST(ContainerLogic, MonthLabelsNeedMoreThan48PixelsExceptJanuary) {
    const std::vector<TAxisBar> bars{
        {20231128, 0, 2},    // first bar: label at x 2 > -48 + 48
        {20231201, 0, 40},   // 38 px on: too close
        {20240102, 0, 60},   // January always
        {20240201, 0, 109},  // 49 px on: shown
        {20240301, 0, 157},  // 48 px on: too close
    };
    const std::vector<TAxisMark> marks = DayAxisMarks(bars, 48, false);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].Text, "23.11");
    EXPECT_EQ(marks[1].Text, "24.01");
    EXPECT_EQ(marks[1].X, 60);
    EXPECT_EQ(marks[2].Text, "24.02");
    EXPECT_EQ(marks[2].X, 109);
}

// A January label closer than the spacing to the month label before it
// takes that label's place, so the two never run into each other; two
// Januaries that close both stay (a year apart cannot be closer than a month).
TEST(ContainerLogic, AYearsFirstLabelReplacesTheMonthLabelItWouldTouch) {
    const std::vector<TAxisBar> bars{
        {20241104, 0, 10},  {20241202, 0, 70},  // 60 px on: shown
        {20250102, 0, 95},                      // January, 25 px after 24.12: 24.12 gives way
        {20250203, 0, 120},                     // 25 px on: too close
        {20250303, 0, 150},                     // 55 px on: shown
    };
    const std::vector<TAxisMark> marks = DayAxisMarks(bars, 48, true);
    std::vector<std::string> labels;
    for (const TAxisMark& m : marks)
        if (!m.Text.empty())
            labels.push_back(m.Text + "@" + std::to_string(m.X));
    EXPECT_EQ(labels, (std::vector<std::string>{"24.11@10", "25.01@95", "25.03@150"}));
}

TEST(ContainerLogic, WeekTicksWhereTheWeekdayFalls) {
    // Thu 2024-01-04, Fri 05, Mon 08 (new week), Tue 09, Mon 15, a bad date.
    const std::vector<TAxisBar> bars{
        {20240104, 0, 10}, {20240105, 0, 20}, {20240108, 0, 30},
        {20240109, 0, 40}, {20240115, 0, 34}, {20240199, 0, 60},
    };
    std::vector<int> ticks;
    for (const TAxisMark& m : DayAxisMarks(bars, 48, true))
        if (m.Text.empty())
            ticks.push_back(m.X);
    EXPECT_EQ(ticks, (std::vector<int>{30}));  // Mon 15 lies only 4 px after the last tick
}

TEST(ContainerLogic, WeekTicksAcrossMonthsYearsAndDatesThatDoNotExist) {
    // Thu 2024-02-29 (a leap day), Fri 03-01, Mon 03-04 (new week); 2023-02-29
    // does not exist, so Mon 2023-03-06 follows no weekday; Sun 2023-12-31
    // (new week), Mon 2024-01-01, Sat 01-06, Sun 01-07 (new week); month 13.
    const int dates[] = {20240229, 20240301, 20240304, 20230229, 20230306,
                         20231231, 20240101, 20240106, 20240107, 20241301};
    std::vector<TAxisBar> bars;
    for (int i = 0; i < 10; ++i)
        bars.push_back({dates[i], 0, 10 * (i + 1)});
    std::vector<int> ticks;
    for (const TAxisMark& m : DayAxisMarks(bars, 1000, true))
        if (m.Text.empty())
            ticks.push_back(m.X);
    EXPECT_EQ(ticks, (std::vector<int>{30, 60, 90}));
}

TEST(ContainerLogic, MinuteLabelsAtDayStartsAndHourGapsMoreThan80PixelsApart) {
    const std::vector<TAxisBar> bars{
        {20240314, 93000, 5},     // first bar of a day
        {20240314, 103000, 40},   // next hour: no gap
        {20240314, 130000, 100},  // lunch gap, 95 px on
        {20240315, 100000, 181},  // new day, 81 px on
        {20240315, 130000, 261},  // gap, only 80 px on
    };
    const std::vector<TAxisMark> marks = MinuteAxisMarks(bars, 80);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].Text, "3.14 09:30");
    EXPECT_EQ(marks[1].Text, "3.14 13:00");
    EXPECT_EQ(marks[2].Text, "3.15 10:00");
    EXPECT_EQ(marks[2].X, 181);
}

TEST(ContainerLogic, EachDragOfOnePitchShowsOneEarlierBar) {
    TKLineCycleLogic logic;
    logic.SetMapOfWindow(0, 100, 900, 100);
    logic.SetTotalCycle(500);
    logic.SetDefaultCycle(-1);  // 100 slots of 9 px, origin -401
    TBottomTrackDrag drag;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int before = logic.StartCycle();
        drag.OnBottomTrackStart(logic);
        EXPECT_FALSE(drag.OnBottomTrackMove(logic, 300, 305));  // under one pitch
        EXPECT_TRUE(drag.OnBottomTrackMove(logic, 300, 309));
        EXPECT_FALSE(drag.OnBottomTrackMove(logic, 300, 310));  // same step
        EXPECT_EQ(logic.StartCycle(), before - 1);
    }
    drag.OnBottomTrackStart(logic);
    EXPECT_TRUE(drag.OnBottomTrackMove(logic, 300, 282));  // two pitches left: two later bars
    EXPECT_EQ(logic.StartCycle(), 401);

    TKLineCycleLogic empty;
    TBottomTrackDrag none;
    none.OnBottomTrackStart(empty);
    EXPECT_FALSE(none.OnBottomTrackMove(empty, 0, 500));
}

}  // namespace
}  // namespace quotes::charts
