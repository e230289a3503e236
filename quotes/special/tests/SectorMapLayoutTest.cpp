// The rotation map's pure steps: colours, slots, cell bands, row order,
// the arrange throttle and the page script.

#include "quotes/special/SectorMapLayout.h"

#include <gtest/gtest.h>

namespace quotes::special::test {
namespace {

// Drives the rotation map's calculations with tables of small inputs, with no widget, store or
// clock. Dates are looked up as slots in a member's stored days, the visible days become bands,
// and a band gives a colour; separate tests cover row ordering, the repaint throttle and the
// script text. The throttle is the one object that carries state between calls, so its calls must
// stay in rising time order.
TEST(SectorMapLayoutTest, BandColours) {
    struct Case {
        int band;
        // The low byte is red: 0x345500 is red 0x00, green 0x55, blue 0x34.
        std::uint32_t colour;  // 0x00BBGGRR
    } cases[] = {
        {1, 0x345500},  {4, 0xD2FD8F}, {8, 0x0000AA}, {9, 0x000000},
        {10, 0x78F08C}, {0, 0},        {11, 0},       {-1, 0},  // outside 1..10 draws as band 9
    };
    for (const Case& c : cases)
        EXPECT_EQ(SectorMapColor(c.band), c.colour) << c.band;
}

TEST(SectorMapLayoutTest, SlotOfDate) {
    // Four slots but a stored length of 3: the last slot is the current day and the search must
    // not reach it.
    const std::vector<TMapData> maps{{1, 20240102}, {2, 20240104}, {3, 20240108}, {9, 20240109}};
    struct Case {
        int date;
        TSlotSearch mode;
        int slot;
    } cases[] = {
        {20240104, TSlotSearch::Exact, 1},        {20240105, TSlotSearch::Exact, -1},
        {20240105, TSlotSearch::NextLater, 2},    {20240105, TSlotSearch::NextEarlier, 1},
        {20240101, TSlotSearch::NextEarlier, -1}, {20240101, TSlotSearch::NextLater, 0},
        {20240109, TSlotSearch::NextLater, -1},  // the current-day slot is not a stored day
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlotOfDate(maps, 3, c.date, c.mode), c.slot) << c.date;
    EXPECT_EQ(SlotOfDate(maps, 0, 20240104, TSlotSearch::Exact), -1);
    // The length says 3 but the list is empty, so the search has to bound itself by the list too.
    EXPECT_EQ(SlotOfDate({}, 3, 20240104, TSlotSearch::NextLater), -1);
}

TEST(SectorMapLayoutTest, CellBandsOfVisibleDays) {
    struct Case {
        const char* what;
        std::vector<TMapData> maps;
        std::vector<int> dates;
        // The first number, 2 in the first case, matches the two leading days that get band 0. A
        // third number of -1 stands for a range not found, and a fourth of 1 goes with the case
        // that reads today from the last slot.
        TMapRange range;
        std::vector<int> bands;
    } cases[] = {
        {"days before the first day",
         {{3, 20100104}, {5, 20100105}, {0, 0}},
         {20091230, 20091231, 20100104, 20100105},
         {2, 0, 2, 0},
         {0, 0, 3, 5}},
        {"a day missing from the store",
         {{1, 20240102}, {8, 20240104}, {0, 0}},
         {20240102, 20240103, 20240104},
         {0, 0, 2, 0},
         {1, kBandLack, 8}},
        {"today from the last slot", {{2, 20240102}, {9, 20240103}}, {20240102, 20240103}, {0, 0, 1, 1}, {2, 9}},
        {"range not found", {{2, 20240102}, {0, 0}}, {20240110, 20240111}, {0, 0, -1, 0}, {kBandLack, kBandLack}},
    };
    // Days are matched by date and not by position: with 20240103 absent from the store, 20240104
    // still gets its own 8.
    for (const Case& c : cases)
        EXPECT_EQ(CellBands({"600000.SH", c.maps}, c.dates, c.range), c.bands) << c.what;
}

TEST(SectorMapLayoutTest, RowOrderAndThrottle) {
    EXPECT_GT(CompareMapRows(5, 3, 4, 0), 0);
    EXPECT_LT(CompareMapRows(1, 0, 4, 1), 0);
    EXPECT_GT(CompareMapRows(4, 0, 4, 1), 0);  // equal bands: the earlier member is the greater
    EXPECT_EQ(CompareMapRows(4, 2, 4, 2), 0);
    EXPECT_LT(CompareNameRows("上证", 0, "深证", 1), 0);
    // Equal names fall back on member order, the earlier being the greater, as with equal bands.
    EXPECT_GT(CompareNameRows("A", 0, "A", 1), 0);

    TArrangeThrottle throttle;
    EXPECT_TRUE(throttle.TryArrange(1000));
    EXPECT_FALSE(throttle.TryArrange(1010));
    EXPECT_FALSE(throttle.TryArrange(1019));
    // Refused calls do not restart the wait: 1020 is 20 ms after the accepted 1000, though only 1
    // ms after the refusal at 1019.
    EXPECT_TRUE(throttle.TryArrange(1020));
}

TEST(SectorMapLayoutTest, PageScriptQuotesTheCode) {
    EXPECT_EQ(GotoTechAnalyzeScript(42, "600000.SH"),
              R"( (MAIN:goto-techanalyze-page 42 (MAIN:utf8toucs2 "KLine") (MAIN:utf8toucs2 "600000.SH")) )");
    // A quote in a code stays inside its literal.
    EXPECT_EQ(GotoTechAnalyzeScript(1, "a\") (shell \"x"),
              R"( (MAIN:goto-techanalyze-page 1 (MAIN:utf8toucs2 "KLine") (MAIN:utf8toucs2 "a\x22) (shell \x22x")) )");
}

}  // namespace
}  // namespace quotes::special::test
