/*
 * Checks four free functions that move a date by one period, snap it to a period's end, turn it
 * into text and read such text back. The frequency decides the step and the shape of the text, and
 * the current UI language affects the text too, so the tests that format or parse first switch to
 * language 1033 or 2052. The fixture puts the earlier language back, which keeps the tests
 * independent of their order.
 */
#include <gtest/gtest.h>

#include "core/format/UILanguage.h"
#include "kovra/calc/tests/CalcTestKit.h"
#include "kovra/calc/uZrKovraSpinDate.h"

using namespace kovra;
using namespace kovra::testing;

namespace {

// The UI language outlives a single test, so SetUp records it and TearDown restores it, even after
// a failed assertion.
class SpinDateTest : public ::testing::Test {
protected:
    void SetUp() override { FSaved = core::format::UILanguageID(); }
    void TearDown() override { core::format::SwitchUILanguage(FSaved); }
    int FSaved = 0;
};

}  // namespace

TEST_F(SpinDateTest, StepsFollowTheFrequency) {
    const struct {
        F Freq;
        int From;
        bool Up;
        int To;
    } cases[] = {
        {F::ftDaily, D(2010, 3, 5), true, D(2010, 3, 8)},      // Friday up: Monday
        {F::ftDaily, D(2010, 3, 5), false, D(2010, 3, 4)},     // Friday down: Thursday
        {F::ftDaily, D(2010, 3, 8), false, D(2010, 3, 5)},     // Monday down: Friday
        {F::ftMonthly, D(2010, 1, 31), true, D(2010, 2, 28)},  // the month's last day
        {F::ftMonthly, D(2010, 1, 31), false, D(2009, 12, 31)}, {F::ftQuarterly, D(2010, 11, 30), true, D(2011, 2, 28)},
        {F::ftAnnual, D(2010, 12, 31), false, D(2009, 12, 31)}, {F::ftWeekly, D(2010, 3, 5), true, D(2010, 3, 12)},
        {F::ftUndated, D(2010, 3, 5), true, D(2010, 3, 5)},
    };
    // Month-based steps land on month ends: 30 November 2010 plus a quarter is 28 February 2011,
    // not the 30th of anything. An undated value stays where it is.
    for (const auto& c : cases)
        EXPECT_EQ(StepSpinDate(c.Freq, c.From, c.Up), c.To) << static_cast<int>(c.Freq) << " " << c.From;
}

TEST_F(SpinDateTest, ValuesAreNormalisedAndShownInTheLongFormat) {
    core::format::SwitchUILanguage(1033);
    EXPECT_EQ(NormalizeSpinDate(F::ftAnnual, D(2010, 5, 5)), D(2010, 12, 31));
    EXPECT_EQ(FormatSpinDate(F::ftAnnual, NormalizeSpinDate(F::ftAnnual, D(2010, 5, 5))), "2010");
    // A quarterly date snaps to the end of its own month, 31 May, and not to the calendar
    // quarter's end on 30 June.
    EXPECT_EQ(NormalizeSpinDate(F::ftQuarterly, D(2010, 5, 5)), D(2010, 5, 31));
    EXPECT_EQ(NormalizeSpinDate(F::ftDaily, D(2010, 3, 7)), D(2010, 3, 5)) << "Sunday to Friday";
    EXPECT_EQ(FormatSpinDate(F::ftMonthly, D(2010, 3, 31)), "Mar-2010");
    EXPECT_EQ(FormatSpinDate(F::ftWeekly, D(2010, 3, 7)), "07-Mar 2010");
    EXPECT_EQ(FormatSpinDate(F::ftDaily, D(2010, 3, 5)), "2010/03/05");
    core::format::SwitchUILanguage(2052);
    EXPECT_EQ(FormatSpinDate(F::ftMonthly, D(2010, 3, 31)), "2010-03");
}

TEST_F(SpinDateTest, TypedTextParsesByTheFormatOrLeavesTheValue) {
    core::format::SwitchUILanguage(1033);
    const struct {
        F Freq;
        const char* Text;
        int Day;  // 0: fails
    } english[] = {
        {F::ftWeekly, "07-mar 2010", D(2010, 3, 7)},
        {F::ftWeekly, "07/mar 2010", 0},
        {F::ftMonthly, "Mar-2010", D(2010, 3, 31)},
        {F::ftMonthly, "Mrz-2010", 0},
        {F::ftYearly, "2010", D(2010, 12, 31)},
        {F::ftYearly, "1899", 0},
        {F::ftYearly, "2051", 0},
        {F::ftDaily, "2010/02/30", 0},
        {F::ftDaily, "-2010/02/03", 0},
        {F::ftEveryday, "2010/02/03", D(2010, 2, 3)},
        {F::ftEveryday, "2010/02/0x", 0},
    };
    for (const auto& c : english) {
        // 77 is a marker that no case expects, so a failed parse that still wrote to day would
        // show up.
        int day = 77;
        EXPECT_EQ(ParseSpinDate(c.Freq, c.Text, day), c.Day != 0) << c.Text;
        EXPECT_EQ(day, c.Day != 0 ? c.Day : 77) << c.Text;
    }
    core::format::SwitchUILanguage(2052);
    int day = 77;
    EXPECT_FALSE(ParseSpinDate(F::ftMonthly, "2010-13", day));
    EXPECT_TRUE(ParseSpinDate(F::ftMonthly, "2005-05", day));
    EXPECT_EQ(day, D(2005, 5, 31));
}
