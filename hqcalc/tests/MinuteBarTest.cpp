/*
 * Checks which pairs of times fall into the same minute bar, under mainland and under Hong Kong
 * rules, with one table that gives both answers for each pair. Times are date-time doubles, a
 * whole day plus a fraction. Two smaller groups cover the length of a cycle in minutes and the
 * one-minute distance.
 */
#include <gtest/gtest.h>

#include "hqcalc/MinuteBar.h"

namespace hqcalc {
namespace {

constexpr double kDay = 45300;  // any trading day

// Adds the seconds since midnight as a fraction of 86400, so at(12, 0) is 45300.5.
double at(int h, int m, int s = 0, double day = kDay) { return day + (h * 3600 + m * 60 + s) / 86400.0; }

// Holds a cycle number, two times and the expected answer for each market; the text appears when a
// check fails.
struct Case {
    int cycle;
    double t1, t2;
    bool mainland, hk;
    const char* why;
};

TEST(MinuteBar, SameBarTable) {
    // A bar is closed by its end time: 10:11 and 10:20 share a ten-minute bar, while 10:21 starts
    // the next. The opening, lunch and closing rules override this grid, and there the two markets
    // part.
    const std::vector<Case> cases = {
        {1125, at(9, 31), at(9, 35), true, true, "09:35 closes the first five-minute bar"},
        {1125, at(9, 35), at(9, 36), false, true, "09:35 closes a bar (HK: opening bar)"},
        {1125, at(9, 26), at(9, 34), true, true, "opening bar"},
        {1124, at(9, 29, 30), at(9, 30, 10), true, true, "opening bar, within a minute"},
        {1124, at(9, 25), at(9, 30), false, false, "more than 59 seconds apart"},
        {1127, at(12, 50), at(13, 20), true, true, "lunch rule"},
        {1127, at(11, 45), at(13, 20), false, false, "60 minutes or more apart"},
        {1126, at(15, 1), at(15, 20), true, false, "after the close"},
        {1126, at(15, 0), at(15, 10), false, false, "15:00 is not after the close and closes a bar"},
        {1126, at(16, 0), at(16, 10), true, true, "after the HK close"},
        {1124, at(10, 0, 30), at(10, 0, 50), true, true, "same minute"},
        {1124, at(10, 0, 1), at(10, 1, 0), false, false, "next minute"},
        {1128, at(10, 31), at(10, 59), true, true, "same clock hour"},
        {1128, at(10, 45), at(11, 10), false, false, "next clock hour"},
        {1128, at(10, 31), at(11, 0), true, true, "the hour closes the bar"},
        {1128, at(11, 0), at(11, 5), false, false, "a whole hour opens a new bar"},
        {1120, at(10, 0), at(10, 5), false, false, "no rule for day bars"},
        {1120, at(10, 0, 5), at(10, 0, 40), true, true, "same minute of day, any cycle"},
        {1129, at(10, 11), at(10, 20), true, true, "ten-minute bar 10:11-10:20"},
        {1129, at(10, 20), at(10, 21), false, false, "10:20 closes a ten-minute bar"},
        {1125, at(10, 1), at(10, 4), true, true, "HK opening bar ends 10:05"},
        {1127, at(14, 40), at(14, 58), true, true, "HK lunch rule up to 15:00"},
        {1128, at(14, 31), at(15, 0), true, true, "HK lunch rule of 60-minute bars ends 15:00"},
        {1125, 0, at(10, 0), false, false, "no time"},
        {1125, at(10, 0), at(10, 0), true, true, "equal times"},
        // Equal minutes of day on different days are different bars.
        {1124, at(10, 0, 10, kDay), at(10, 0, 10, kDay + 1), false, false, "two days, same minute"},
        {1128, at(15, 1, 0, kDay), at(15, 20, 0, kDay + 1), false, false, "two days, after the close"},
        {1125, at(9, 31, 0, kDay + 1), at(9, 33, 0, kDay), false, false, "two days, opening bar"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSameMinuteBar(static_cast<uint16_t>(c.cycle), c.t1, c.t2), c.mainland) << c.why;
        // The mainland answer must not depend on the order of the times, so each pair is also
        // tried reversed.
        EXPECT_EQ(IsSameMinuteBar(static_cast<uint16_t>(c.cycle), c.t2, c.t1), c.mainland) << c.why << " (swapped)";
        EXPECT_EQ(IsSameMinuteBarHK(static_cast<uint16_t>(c.cycle), c.t1, c.t2), c.hk) << c.why << " (HK)";
    }
}

TEST(MinuteBar, CycleMinutesAndOneMinuteSpan) {
    EXPECT_EQ(CycleTypeToMinutes(1124), 1);
    EXPECT_EQ(CycleTypeToMinutes(1125), 5);
    EXPECT_EQ(CycleTypeToMinutes(1126), 15);
    EXPECT_EQ(CycleTypeToMinutes(1127), 30);
    EXPECT_EQ(CycleTypeToMinutes(1128), 60);
    // Cycle 1129 has bars in the table above but no length here, so callers must expect -1 for it
    // as for day bars.
    EXPECT_EQ(CycleTypeToMinutes(1129), -1);
    EXPECT_EQ(CycleTypeToMinutes(1120), -1);

    EXPECT_TRUE(IsWithinOneMinute(at(10, 0, 0), at(10, 0, 58)));
    EXPECT_FALSE(IsWithinOneMinute(at(10, 0, 0), at(10, 1, 0)));
    // The times lie three days and 30 seconds apart, and only the seconds count. A caller that
    // needs the same day has to compare the dates itself.
    EXPECT_TRUE(IsWithinOneMinute(at(10, 0, 0, kDay), at(10, 0, 30, kDay + 3)));  // dates ignored
}

}  // namespace
}  // namespace hqcalc
