// The intraday chart's data model: the minute axis both ways, the day slots
// with their requests and drawing flags, the days' places in the plot and the
// per-stock-type switches.

#include "quotes/charts/minute/MinuteDays.h"

#include <gtest/gtest.h>

#include <map>

namespace quotes::charts {
namespace {

constexpr auto MinuteDaysS = MinuteScaleType::StartScale;
constexpr auto M = MinuteScaleType::MiddleScale;
constexpr auto MinuteDaysN = MinuteScaleType::NormalScale;
constexpr auto MinuteDaysE = MinuteScaleType::EndScale;

// 09:30-11:30 and 13:00-15:00 in 241 points: the afternoon block is
// labelled 13:00 and its first point is the minute 13:01.
const TScaleInfoList kMinuteDaysShares = {
    {1, "09:30", "09:30", 30, MinuteDaysS}, {2, "10:00", "10:00", 30, MinuteDaysN},
    {3, "10:30", "10:30", 30, MinuteDaysN}, {4, "11:00", "11:00", 30, MinuteDaysN},
    {5, "13:00", "13:01", 30, M},           {6, "13:30", "13:30", 30, MinuteDaysN},
    {7, "14:00", "14:00", 30, MinuteDaysN}, {8, "14:30", "14:30", 30, MinuteDaysN},
    {9, "15:00", "15:00", 0, MinuteDaysE},
};

TEST(MinuteAxis, PointsReadAsClockTimes) {
    const std::pair<int, const char*> cases[] = {
        {0, "09:30"},
        {1, "09:31"},
        {30, "10:00"},
        {120, "11:30"},
        // The block after the break: its first point is its first minute.
        {121, "13:01"},
        {150, "13:30"},
        {151, "13:31"},
        {240, "15:00"},
        // Beyond the axis, or before it.
        {241, "00:00"},
        {-1, "00:00"},
    };
    for (auto [cycle, text] : cases)
        EXPECT_EQ(CycleToTimeText(&kMinuteDaysShares, cycle), text) << cycle;
    EXPECT_EQ(CycleToTimeText(nullptr, 5), "00:00");
}

TEST(MinuteAxis, ClockTimesReadAsPoints) {
    const std::pair<const char*, int> cases[] = {
        // Before the opening: the first point; after the close: the end.
        {"09:00", 0},
        {"09:30", 0},
        {"10:15", 45},
        {"11:30", 120},
        // Before the afternoon's opening: the first point of its block.
        {"12:00", 120},
        {"13:00", 120},
        {"13:01", 121},
        {"13:30", 150},
        {"14:59", 239},
        {"15:00", 240},
        {"16:00", 240},
    };
    for (auto [text, cycle] : cases)
        EXPECT_EQ(TimeTextToCycle(&kMinuteDaysShares, text), cycle) << text;
    for (int c = 0; c <= 240; ++c)
        EXPECT_EQ(TimeTextToCycle(&kMinuteDaysShares, CycleToTimeText(&kMinuteDaysShares, c)), c) << c;
    const TScaleInfoList empty;
    EXPECT_EQ(TimeTextToCycle(&empty, "10:00"), 0);
    EXPECT_EQ(TimeTextToCycle(nullptr, "10:00"), 0);
}

TEST(MinuteAxis, ANightListCountsOnOneRunningClock) {
    const TScaleInfoList night = {
        {1, "21:00", "21:00", 180, MinuteDaysS},
        {2, "00:00", "00:00", 150, MinuteDaysN},
        {3, "09:00", "09:00", 61, M},
        {4, "10:00", "10:00", 0, MinuteDaysE},
    };
    EXPECT_EQ(CycleToTimeText(&night, 200), "00:20");
    EXPECT_EQ(TimeTextToCycle(&night, "00:20"), 200);
    EXPECT_EQ(TimeTextToCycle(&night, "09:00"), 331);
    // Between the close and the evening's opening: after the close.
    EXPECT_EQ(TimeTextToCycle(&night, "20:00"), 391);
    EXPECT_EQ(TimeTextToCycle(&night, "21:00"), 0);
    EXPECT_EQ(TimeTextToCycle(&night, "10:30"), 391);
}

// Spans come from a file: ones summing past the range of int still read as
// clock times and points (found by the configuration reader's fuzz replay).
TEST(MinuteAxis, SpansPastTheRangeOfIntReadSafely) {
    const TScaleInfoList huge = {
        {1, "09:30", "09:30", 2147483647, MinuteDaysS},
        {2, "10:00", "10:00", 2147483647, M},
        {3, "15:00", "15:00", 0, MinuteDaysE},
    };
    // (570 + 2147483647) mod 1440 = 697 minutes: 11:37 on the clock.
    EXPECT_EQ(CycleToTimeText(&huge, 2147483647), "11:37");
    EXPECT_EQ(TimeTextToCycle(&huge, "15:00"), 2147483647);
    EXPECT_EQ(TimeTextToCycle(&huge, "09:45"), 15);
}

TEST(MinuteDaySlots, DaysStayBetweenOneAndTen) {
    TMinuteDays days;
    EXPECT_EQ(days.Count(), 1);
    EXPECT_FALSE(days.DecMultiDayGlyph());
    EXPECT_FALSE(days.SetMultiDays(0));
    EXPECT_FALSE(days.SetMultiDays(-3));
    EXPECT_EQ(days.Count(), 1);
    EXPECT_TRUE(days.SetMultiDays(25));
    EXPECT_EQ(days.Count(), 10);
    EXPECT_FALSE(days.AddMultiDayGlyph());
    EXPECT_EQ(days.Count(), 10);
    EXPECT_TRUE(days.DecMultiDayGlyph());
    EXPECT_EQ(days.Count(), 9);
}

TEST(MinuteDaySlots, SlotsAreReusedAndOnlyUnrequestedDaysAsked) {
    TMinuteDays days;
    EXPECT_EQ(days.TakeCreatedSlots(), (std::vector<int>{0}));
    EXPECT_EQ(days.TakeDaysToRequest(), (std::vector<int>{0}));
    days.SetMultiDays(5);
    EXPECT_EQ(days.TakeCreatedSlots(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(days.TakeDaysToRequest(), (std::vector<int>{0, 1, 2, 3, 4}));
    days.SetMultiDays(2);
    EXPECT_EQ(days.TakeDaysToRequest(), (std::vector<int>{0}));
    days.SetMultiDays(5);
    EXPECT_TRUE(days.TakeCreatedSlots().empty());
    // Day 0 is always asked for; the others were asked before.
    EXPECT_EQ(days.TakeDaysToRequest(), (std::vector<int>{0}));
    days.ClearRequested();
    EXPECT_EQ(days.TakeDaysToRequest(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(MinuteDaySlots, DrawingFlagsFollowTheNumberOfDays) {
    // Per count: day 0's and another day's middle and normal lines.
    struct Case {
        int n;
        bool mid0, norm0, midOther, normOther;
    };
    const Case cases[] = {{1, true, true, false, false},
                          {2, true, true, true, false},
                          {4, true, true, true, false},
                          {5, true, false, false, false},
                          {10, true, false, false, false}};
    for (const Case& c : cases) {
        TMinuteDays days;
        days.SetMultiDays(c.n);
        EXPECT_EQ(days.Slot(0).DrawMiddleLine, c.mid0) << c.n;
        EXPECT_EQ(days.Slot(0).DrawNormalLine, c.norm0) << c.n;
        EXPECT_TRUE(days.Slot(0).DrawRightText);
        EXPECT_TRUE(days.Slot(c.n - 1).DrawLeftText);
        if (c.n > 1) {
            EXPECT_EQ(days.Slot(1).DrawMiddleLine, c.midOther) << c.n;
            EXPECT_EQ(days.Slot(1).DrawNormalLine, c.normOther) << c.n;
            EXPECT_FALSE(days.Slot(1).DrawRightText);
            EXPECT_FALSE(days.Slot(0).DrawLeftText);
        }
    }
}

TEST(MinuteDayRects, DaysShareThePlotFromTheRight) {
    const gfx::Rect plot{55, 22, 355, 322};  // 300 x 300
    const TMinuteDayRects d0 = GetDayRects(plot, 3, 0);
    EXPECT_EQ(d0.rcDay, (gfx::Rect{255, 22, 355, 322}));
    EXPECT_EQ(d0.rcPrice, (gfx::Rect{255, 22, 355, 222}));
    EXPECT_EQ(d0.rcVolume, (gfx::Rect{255, 223, 355, 322}));
    EXPECT_EQ(GetDayRects(plot, 3, 1).rcDay, (gfx::Rect{155, 22, 255, 322}));
    // The oldest day takes what is left at the left edge.
    const gfx::Rect odd{55, 22, 356, 322};
    EXPECT_EQ(GetDayRects(odd, 3, 2).rcDay, (gfx::Rect{55, 22, 156, 322}));
    EXPECT_EQ(GetDayRects(plot, 0, 0).rcDay, plot);
}

TEST(MinuteStockFlags, VariablesSwitchTheLines) {
    std::map<std::string, std::string, std::less<>> vars;
    auto lookup = [&](std::string_view name) {
        auto it = vars.find(name);
        return it == vars.end() ? std::string() : it->second;
    };
    TMinuteStockFlags f = ReadStockFlags("000001.SH", lookup);
    EXPECT_TRUE(f.ShowVolume);
    EXPECT_TRUE(f.ShowAvgLine);
    EXPECT_FALSE(f.ShowLingXian);
    EXPECT_FALSE(f.ShowPosition);
    // An empty "ShowLeadIndex" shows the lead line for the two market indexes.
    EXPECT_TRUE(f.ShowLeadIndexLine);
    EXPECT_TRUE(ReadStockFlags("399001.sz", lookup).ShowLeadIndexLine);
    EXPECT_FALSE(ReadStockFlags("600000.SH", lookup).ShowLeadIndexLine);
    vars["ShowLeadIndex"] = "FALSE";
    EXPECT_FALSE(ReadStockFlags("000001.SH", lookup).ShowLeadIndexLine);
    vars["ShowLeadIndex"] = "True";
    EXPECT_TRUE(ReadStockFlags("000001.SH", lookup).ShowLeadIndexLine);

    vars = {{"ShowVolume", "false"}, {"ShowAvgLine", "False"}, {"ShowLingXian", "true"}, {"ShowPosition", "yes"}};
    f = ReadStockFlags("IF2506.CFE", lookup);
    EXPECT_FALSE(f.ShowVolume);  // amounts
    EXPECT_FALSE(f.ShowAvgLine);
    EXPECT_TRUE(f.ShowLingXian);
    EXPECT_FALSE(f.ShowPosition);  // only "TRUE" shows it
}

TEST(MinuteAxis, CodeSuffix) {
    EXPECT_EQ(GetCodeSuffix("IF2506.CFE"), "CFE");
    EXPECT_EQ(GetCodeSuffix("A.B.C"), "B.C");
    EXPECT_EQ(GetCodeSuffix("600000"), "600000");
}

}  // namespace
}  // namespace quotes::charts
