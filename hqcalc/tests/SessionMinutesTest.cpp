#include "hqcalc/SessionMinutes.h"

#include <gtest/gtest.h>

namespace hqcalc {
namespace {

constexpr double kSessionMinutesMin = 1.0 / 1440;
double At(int h, int m) { return 46000 + (h * 60 + m) * kSessionMinutesMin + 1e-9; }

TEST(SessionMinutes, TwoSessionDayMapsBreaksAndEnds) {
    const double s[4] = {570 * kSessionMinutesMin, 690 * kSessionMinutesMin, 780 * kSessionMinutesMin,
                         900 * kSessionMinutesMin};  // 09:30-11:30, 13:00-15:00
    struct Case {
        int h, m;
        std::int32_t index;
    };
    for (auto c : {Case{9, 30, 0}, Case{9, 31, 1}, Case{10, 0, 30}, Case{11, 30, 120}, Case{11, 35, 120},
                   Case{11, 37, 120}, Case{11, 38, 121}, Case{12, 0, 121}, Case{13, 0, 121}, Case{13, 1, 122},
                   Case{14, 59, 240}, Case{15, 0, 241}, Case{15, 30, 241}, Case{8, 0, 0}})
        for (TBeforeOpen mode : {TBeforeOpen::NextDay, TBeforeOpen::Nearer})
            EXPECT_EQ(SessionMinuteIndex(s, 4, false, At(c.h, c.m), mode), c.index) << c.h << ":" << c.m;
    EXPECT_EQ(SessionMinuteIndex(s, 3, false, At(10, 0)), -1);
    EXPECT_EQ(SessionMinuteIndex(s, 0, false, At(10, 0)), -1);
    EXPECT_EQ(SessionMinuteIndex(nullptr, 4, false, At(10, 0)), -1);
}

TEST(SessionMinutes, TimeBeforeANightOpenFollowsTheChosenRule) {
    // 21:00-02:30 (after midnight), then 09:00-15:00: 330 + 360 minutes.
    TMinuteAxis axis{{1260 * kSessionMinutesMin, (1440 + 150) * kSessionMinutesMin, (1440 + 540) * kSessionMinutesMin,
                      (1440 + 900) * kSessionMinutesMin},
                     true,
                     false,
                     TBeforeOpen::Nearer};
    EXPECT_EQ(SessionMinuteIndex(axis, At(1, 0)), 240);   // in the night session, after midnight
    EXPECT_EQ(SessionMinuteIndex(axis, At(20, 0)), 0);    // nearer the next open: minute 0
    EXPECT_EQ(SessionMinuteIndex(axis, At(16, 0)), 691);  // nearer the day's close: the last minute
    axis.BeforeOpen = TBeforeOpen::NextDay;
    EXPECT_EQ(SessionMinuteIndex(axis, At(20, 0)), 691);  // always after midnight
    axis.FullDay = true;
    axis.BeforeOpen = TBeforeOpen::Nearer;
    EXPECT_EQ(SessionMinuteIndex(axis, At(20, 0)), 691);
}

TEST(SessionMinutes, FixedStepSlotsShareTheFirstMinutesOfEachSession) {
    const std::vector<std::int32_t> sessions = {0, 120, 121, 241};
    for (int m = 0; m <= 5; ++m)
        EXPECT_EQ(MinuteTimeSlot(m, sessions, 5, 0), 5) << m;
    for (int m = 6; m <= 10; ++m)
        EXPECT_EQ(MinuteTimeSlot(m, sessions, 5, 0), 10) << m;
    for (int m = 121; m <= 126; ++m)
        EXPECT_EQ(MinuteTimeSlot(m, sessions, 5, 0), 126) << m;
    EXPECT_EQ(MinuteTimeSlot(119, sessions, 7, 0), 119);
    EXPECT_EQ(MinuteTimeSlot(120, sessions, 7, 0), 120);  // capped at the session's end
    EXPECT_EQ(MinuteTimeSlot(300, sessions, 1, 1), 241);
    EXPECT_EQ(MinuteTimeSlot(10, {}, 5, 0), 0);
    EXPECT_EQ(MinuteTimeSlot(10, sessions, 0, 0), 0);
}

}  // namespace
}  // namespace hqcalc
