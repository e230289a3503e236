#include "quotes/widgets/PartDealSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace quotes::widgets {
namespace {

// Volumes 5, 3, 2, 7, 1 at 93000 .. 93004.
const std::vector<TPartDealTrade> kTrades = {
    {93000, 5}, {93001, 3}, {93002, 2}, {93003, 7}, {93004, 1},
};

TEST(PartDealSelection, FindsRunsIncludingOneAtRowZero) {
    struct Case {
        int time;
        int vol, count;
        std::optional<int> first;
    };
    const Case cases[] = {
        {93004, 8, 2, 3},             // 7 + 1
        {93004, 5, 2, 1},             // 3 + 2, two moves back
        {93001, 8, 2, 0},             // only rows 0-1 before T: starts at row 0
        {93004, 18, 5, 0},            // the whole list
        {93004, 8, 1, std::nullopt},  // no single trade of 8
        {92959, 5, 1, std::nullopt},  // before the first trade
        {93004, 5, 6, std::nullopt},  // more trades than held
        {93004, 5, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindPartDeal(kTrades, c.time, c.vol, c.count), c.first) << c.time << " " << c.vol;
}

TEST(PartDealSelection, ASelectionAtRowZeroIsClearedByTheNext) {
    TPartDealSelection sel;
    auto c = sel.Select(kTrades, 93001, 8, 2);
    EXPECT_EQ(c.markFirst, 0);
    EXPECT_FALSE(c.unmarkFirst);
    c = sel.Select(kTrades, 93004, 8, 2);
    EXPECT_EQ(c.unmarkFirst, 0);
    EXPECT_EQ(c.unmarkCount, 2);
    EXPECT_EQ(c.markFirst, 3);
    // A time before the first trade clears the selection.
    c = sel.Select(kTrades, 90000, 8, 2);
    EXPECT_EQ(c.unmarkFirst, 3);
    EXPECT_FALSE(c.markFirst);
    EXPECT_EQ(sel.Selected(), -1);
    EXPECT_EQ(sel.SelectedCount(), 0);
}

}  // namespace
}  // namespace quotes::widgets
