/*
 * Checks how each main bar is assigned the index of an added bar from a second series, where -1
 * means none. Fixed cases cover gaps, empty input and a partial remap, and a table pins
 * CompareDateTime for the cycle codes. A random test then compares MappingDataCycle with
 * Reference, a plain scan. Reference relies on the same CompareDateTime, so the random rounds
 * cannot reveal an error in the comparison itself; the table has to.
 */
#include "quotes/charts/addins/UDataCycleMapping.h"

#include <gtest/gtest.h>

#include <random>

namespace quotes::charts::addins {
namespace {

double Day(int yyyymmdd) { return EncodeDateTime(yyyymmdd, 0); }
double At(int hhmmss) { return EncodeDateTime(20240105, hhmmss); }

std::vector<std::int32_t> Map(int cycle, const std::vector<double>& add, const std::vector<double>& main,
                              int start = 0) {
    TDataCycleMapping m;
    m.SetCycleType(cycle);
    m.MappingDataCycle(add, main, start);
    return m.MapArray();
}

TEST(DataCycleMapping, DailyBarsMapToTheMatchingOrTheLatestEarlierBar) {
    const std::vector<double> main{Day(20240101), Day(20240102), Day(20240103), Day(20240104)};
    // Day 1 has no match and takes the next added bar; days 2 and 3 the bar of
    // day 2; day 4 its own.
    EXPECT_EQ(Map(1120, {Day(20240102), Day(20240104)}, main), (std::vector<std::int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(Map(1120, {}, main), (std::vector<std::int32_t>{-1, -1, -1, -1}));
    // Main bars after the last added bar all take the last index.
    EXPECT_EQ(Map(1120, {Day(20240101), Day(20240102)}, main), (std::vector<std::int32_t>{0, 1, 1, 1}));
}

TEST(DataCycleMapping, EntriesBelowTheStartKeepTheirValues) {
    TDataCycleMapping m;
    m.SetCycleType(1120);
    const std::vector<double> main{Day(20240101), Day(20240102), Day(20240103)};
    m.MappingDataCycle(std::vector<double>{Day(20240101), Day(20240102), Day(20240103)}, main, 0);
    // Recomputes from index 2 with no added bars: entry 2 drops to -1 while 0 and 1 keep the first
    // call's result.
    m.MappingDataCycle(std::vector<double>{}, main, 2);
    EXPECT_EQ(m.MapArray(), (std::vector<std::int32_t>{0, 1, -1}));
}

TEST(DataCycleMapping, CompareByCycle) {
    // The sign is that of a against b, 0 means both fall in one bar of the cycle, and -2 means the
    // cycle code cannot be compared. Minute bars are labelled by their ends, so at 1125 09:31
    // matches 09:35 but 09:35 does not match 09:36. In the rows at 1125 and 1127 with 10:00 on one
    // side, the change of hour separates the times.
    struct Case {
        int cycle;
        double a, b;
        int want;
    } cases[] = {
        {1125, At(93100), At(93500), 0},         {1125, At(93500), At(93600), -1},
        {1125, At(100000), At(95600), 1},        {1125, At(93000), At(93100), -1},
        {1126, At(94500), At(93100), 0},         {1127, At(93100), At(100000), -1},
        {1128, At(93100), At(95900), 0},         {1124, At(93100), At(93159), 0},
        {1124, At(93100), At(93200), -1},        {1129, At(93200), At(93100), 1},
        {1120, At(93100), At(150000), 0},        {1121, Day(20240102), Day(20240103), -1},
        {1122, Day(20240102), Day(20240131), 0}, {1122, Day(20240131), Day(20240201), -1},
        {1123, Day(20240101), Day(20241231), 0}, {1123, Day(20250101), Day(20241231), 1},
        {-1, Day(20240101), Day(20240101), -2},  {1130, Day(20240101), Day(20240101), -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDataCycleMapping::CompareDateTime(c.cycle, c.a, c.b), c.want) << c.cycle;
}

TEST(DataCycleMapping, AnUnsetCycleTypeMatchesNothing) {
    const std::vector<double> main{Day(20240101), Day(20240102), Day(20240103)};
    // Reference does not model this case: with -2 from each comparison it would give the last
    // index, 1, for all three bars.
    EXPECT_EQ(Map(-1, {Day(20240101), Day(20240102)}, main), (std::vector<std::int32_t>{-1, -1, -1}));
}

// The rules written the slow way: the first bar takes the first added bar not
// earlier than it (at most the last); each next bar scans on from one past the
// previous result.
std::vector<std::int32_t> Reference(int cycle, const std::vector<double>& add, const std::vector<double>& main) {
    std::vector<std::int32_t> out(main.size(), -1);
    if (add.empty())
        return out;
    const int last = static_cast<int>(add.size()) - 1;
    int a = 0;
    for (std::size_t i = 0; i < main.size(); ++i) {
        int r = -1;
        // The last added bar has been handed out, so the remaining main bars stay on it.
        if (a > last) {
            r = last;
        } else if (i == 0) {
            r = last;
            for (int j = 0; j <= last; ++j)
                if (TDataCycleMapping::CompareDateTime(cycle, add[static_cast<std::size_t>(j)], main[i]) >= 0) {
                    r = j;
                    break;
                }
            a = r + 1;
        } else {
            // Stands if the scan finds no added bar at or after the main bar: one past the
            // previous index.
            r = a;
            for (int j = a; j <= last; ++j) {
                const int c = TDataCycleMapping::CompareDateTime(cycle, add[static_cast<std::size_t>(j)], main[i]);
                if (c >= 0) {
                    // A later bar found at j = a gives a - 1, the previous result, so several main
                    // bars can share one added bar. With added days 2 and 4 and main days 1 to 4,
                    // day 1 takes 0, days 2 and 3 stop at day 4 and step back to 0, and day 4
                    // matches 1.
                    r = c == 0 ? j : j - 1;
                    break;
                }
            }
            a = r + 1;
        }
        out[i] = r;
    }
    return out;
}

TEST(DataCycleMapping, RandomSeriesAgreeWithTheSlowRules) {
    std::mt19937 rng(31);
    for (int round = 0; round < 300; ++round) {
        const bool minutes = round % 2 == 1;
        const int cycle = minutes ? 1125 : 1120;
        // Added bars at five-minute ends, main bars at one-minute steps (or
        // days): both ascending, one added bar per slot.
        std::vector<double> add, main;
        const int slots = 1 + static_cast<int>(rng() % 30);
        for (int k = 0; k < slots; ++k) {
            // k / 12 adds hours and k % 12 five-minute steps, so the minutes never reach 60: k =
            // 13 gives 110500. Date-times count in days, hence + k for a day and 1 / 1440 for a
            // minute.
            const double t =
                minutes ? EncodeDateTime(20240105, 100000 + k / 12 * 10000 + (k % 12) * 500) : Day(20240101) + k;
            // Leaving out about a third of the added bars and a quarter of the main ones makes
            // gaps, and either series may end up empty.
            if (rng() % 3)
                add.push_back(t);
            const int per = minutes ? 5 : 1;
            for (int m = 0; m < per; ++m)
                if (rng() % 4)
                    main.push_back(t - (minutes ? (per - 1 - m) / 1440.0 : 0));
        }
        EXPECT_EQ(Map(cycle, add, main), Reference(cycle, add, main)) << "round " << round;
    }
}

}  // namespace
}  // namespace quotes::charts::addins
