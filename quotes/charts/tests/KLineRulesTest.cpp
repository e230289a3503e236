/*
 * Checks the K-line chart's rules as plain functions, with no chart, frame or data source built.
 * Most tests walk a table of inputs and expected results, so a new boundary is one more row. The
 * price range is the exception: its object keeps state between calculations, and its test reuses
 * one object to show that nothing carries over.
 */
#include "quotes/charts/KLinePriceRange.h"
#include "quotes/charts/KLineRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quotes::charts {
namespace {

// A cycle that is not allowed goes back to 1120 rather than to its neighbour: 1124 without minute
// cycles gives 1120, with them 1125. The last allowed cycle wraps the same way, 1123 without
// minutes and 1128 with them.
TEST(KLineRules, CyclesSwitchAndMinuteCyclesNeedPermission) {
    struct Case {
        int cycle;
        bool minute;
        bool allowed;
        int next;
    } cases[] = {
        {1120, false, true, 1121}, {1123, false, true, 1120}, {1123, true, true, 1124},  {1124, false, false, 1120},
        {1124, true, true, 1125},  {1128, true, true, 1120},  {1129, true, false, 1120}, {0, false, false, 1120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cycle << (c.minute ? " with minutes" : ""));
        EXPECT_EQ(CycleTypeAllowed(c.cycle, c.minute), c.allowed);
        EXPECT_EQ(NextCycleType(c.cycle, c.minute), c.next);
    }
}

// An empty result means there is nothing earlier to ask for, or that the start date is invalid. A
// span crossing the floor is shortened to it, and only a start already on 18000101 yields no date.
TEST(KLineRules, BackfillStartsOneSpanEarlierButNotBefore1800) {
    struct Case {
        int date, cycle;
        std::optional<int> next;
    } cases[] = {
        {20240301, 1120, 20230903},  // 180 days: 2024 is a leap year
        {20240301, 1125, 20240224},  // 6 days for 5-minute bars
        {20240301, 1124, 20240227},     {20240301, 1128, 20240101},
        {18000301, 1120, 18000101},                                      // held at the floor
        {18000101, 1120, std::nullopt}, {20240230, 1120, std::nullopt},  // no such day
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdvanceDownloadStartDate(c.date, c.cycle), c.next) << c.date << " " << c.cycle;
}

// The second argument is the fallback, returned for any text that is not a real date; 20241340 has
// eight digits but no such month.
TEST(KLineRules, DateTextsOfEightDigitsOnly) {
    struct Case {
        const char* text;
        int date;
    } cases[] = {{"20240315", 20240315}, {"2024315", 20261217}, {"2024-3-1", 20261217},
                 {"20241340", 20261217}, {"", 20261217},        {"0", 20261217}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseDateText(c.text, 20261217), c.date) << c.text;
    // Requests write eight digits back.
    EXPECT_EQ(RequestDateText(18000101), "18000101");
    EXPECT_EQ(RequestDateText(990101), "00990101");
}

TEST(KLineRules, RangeOfTheVisibleBars) {
    const std::vector<double> high{50, 12, 15, 11, 99}, low{1, 9, 8, 10, 0};
    // The outer bars (50 and 99, 1 and 0) lie outside the view. Cycles count from the view's first
    // bar: 15 and 8 sit at index 2, reported as 1.
    TPriceRange r = CalcHighLow(high, low, 1, 3);
    EXPECT_EQ(r.Highest, 15);
    EXPECT_EQ(r.HighestCycle, 1);
    EXPECT_EQ(r.Lowest, 8);
    EXPECT_EQ(r.LowestCycle, 1);

    const std::vector<double> flat{7, 7, 7};
    // Equal prices would leave an axis of no height, so the top becomes 7 + 10 = 17.
    r = CalcHighLow(flat, flat, 0, 3);
    EXPECT_EQ(r.Lowest, 7);
    EXPECT_EQ(r.Highest, 17);

    // The view reaches past a short low series: read up to its end only.
    const std::vector<double> shortLow{9, 8};
    // The highs stop there too: the 99 at index 4 is not counted.
    r = CalcHighLow(high, shortLow, 0, 5);
    EXPECT_EQ(r.Highest, 50);
    EXPECT_EQ(r.Lowest, 8);
}

TEST(KLinePriceRange, AddinsSeeThisViewsBarsAndWidenOnlyTheAxis) {
    const std::vector<double> high{12, 15, 11}, low{9, 8, 10};
    TKLinePriceRange range;
    // A first view far above, so a stale axis range would show.
    const std::vector<double> far{500, 600};
    range.Calc(far, far, 0, 2, nullptr);
    // Zeros match neither expected value, so a callback that never ran fails the test.
    double seenHigh = 0, seenLow = 0;
    range.Calc(high, low, 0, 3, [&](TPriceRange& r) {
        seenHigh = range.Highest();
        seenLow = range.Lowest();
        r.Highest = 40;  // an overlay above the bars
    });
    EXPECT_EQ(seenHigh, 15);
    EXPECT_EQ(seenLow, 8);
    EXPECT_EQ(range.Highest(), 40);
    EXPECT_EQ(range.Lowest(), 8);
    // The labels keep the bars' own.
    EXPECT_EQ(range.BarsHighest(), 15);
    EXPECT_EQ(range.HighestBar(), 1);
    EXPECT_EQ(range.LowestBar(), 1);

    // A flat axis is made 10 high after the add-ins had their say.
    range.Calc(high, low, 0, 3, [](TPriceRange& r) { r.Highest = r.Lowest = 3; });
    EXPECT_EQ(range.Lowest(), 3);
    EXPECT_EQ(range.Highest(), 13);
}

// Small heights, even zero, keep three lines; 600 and 1080 work out at one per 120.
TEST(KLineRules, PriceAxisGraduations) {
    struct Case {
        int height, lines;
    } cases[] = {{200, 3}, {600, 5}, {0, 3}, {1080, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(PriceAxisLineCount(c.height), c.lines) << c.height;
}

// Only blanks in front of a code go; the one after 000001.SZ survives both splitting and joining.
TEST(KLineRules, AttachListsDropBlanksBeforeCodesAndEmptyEntries) {
    const std::vector<std::string> codes = SplitAttachCodes(" 600000.SH,,  000001.SZ ,");
    EXPECT_EQ(codes, (std::vector<std::string>{"600000.SH", "000001.SZ "}));
    EXPECT_EQ(JoinAttachCodes(codes), "600000.SH,000001.SZ ");
    EXPECT_TRUE(SplitAttachCodes("").empty());
    EXPECT_EQ(JoinAttachCodes({}), "");
}

}  // namespace
}  // namespace quotes::charts
