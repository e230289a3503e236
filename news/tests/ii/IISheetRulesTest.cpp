/*
 * Checks the rules behind the sheets' input fields, date choices, commands and layout as plain
 * calls with fixed values, with no client, server or message queue. Most cases pair an input with
 * its exact result, and the edges show whether a bad value is clamped, replaced by a default or
 * refused. Only the top-news rule works on a grid, whose conditions one call leaves for the next
 * to change.
 */
#include <gtest/gtest.h>

#include "core/format/ZrFormat.h"
#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIIGridModel.h"
#include "news/ii/uZrIISheetRules.h"

namespace news::ii {
namespace {

TEST(IISheetRules, KeywordsBecomeOneCommaListWithoutEmptyEntries) {
    // Spaces and commas of either width separate words, while characters such as & and = are
    // removed without splitting: "a&b c=d" gives "ab,cd". The input box's prompt text counts as no
    // keyword.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a b，c,,d", "a,b,c,d"},      {"  x   y ", "x,y"},  {"&/:;=\\", ""},
        {"a&b c=d", "ab,cd"},          {"请输入关键词", ""}, {"", ""},
        {"银行，，能源", "银行,能源"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeIIKeywords(c.in), c.out) << c.in;
}

TEST(IISheetRules, PagesStayBetweenOneAndNineHundredNinetyNine) {
    EXPECT_EQ(ClampIIPage(0), 1);
    EXPECT_EQ(ClampIIPage(-5), 1);
    EXPECT_EQ(ClampIIPage(1000), 999);
    EXPECT_EQ(ClampIIPage(37), 37);
}

TEST(IISheetRules, TimeRangesAndTheTwoYearLimit) {
    using core::format::EncodeDate;
    // Noon, so that a rule which lost the time of day would show.
    const TDateTime now = EncodeDate(2024, 3, 31) + 0.5;
    const auto day = IIDateChoice(1, now);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->first, day->second);  // "最近1日": begin = end
    EXPECT_DOUBLE_EQ(IIDateChoice(2, now)->first, now - 7);
    // 31 March back one month is 29 February (a leap year), the time kept.
    EXPECT_DOUBLE_EQ(IIDateChoice(3, now)->first, EncodeDate(2024, 2, 29) + 0.5);
    // Three months back, December has a 31st, so the day is not shortened.
    EXPECT_DOUBLE_EQ(IIDateChoice(4, now)->first, EncodeDate(2023, 12, 31) + 0.5);
    EXPECT_FALSE(IIDateChoice(0, now));
    EXPECT_FALSE(IIDateChoice(5, now));

    const TDateTime end = EncodeDate(2024, 6, 15);
    // Three years before the end is moved up to two years before it. A begin after the end becomes
    // the end, and one within the limit stays.
    EXPECT_DOUBLE_EQ(ClampIIBeginDate(EncodeDate(2021, 6, 15), end), EncodeDate(2022, 6, 15));
    EXPECT_DOUBLE_EQ(ClampIIBeginDate(EncodeDate(2024, 7, 1), end), end);
    EXPECT_DOUBLE_EQ(ClampIIBeginDate(EncodeDate(2023, 1, 1), end), EncodeDate(2023, 1, 1));
}

TEST(IISheetRules, TopNewsConditionsByKindAndPeriod) {
    TZrIIConfigManager config;
    // The grid starts without conditions; these entries supply the ones the rule sets.
    config.IndicatorIDs = {{2026, "period", "", false}, {2027, "kind", "", false}, {2028, "order", "", false}};
    TZrIIGridModel grid;
    ApplyIITopNewsConditions(grid, config, 0, 0);
    EXPECT_EQ(grid.GetConditionValue(IICondKind), "1");
    EXPECT_EQ(grid.GetConditionValue(IICondPeriod), "5");
    EXPECT_EQ(grid.GetConditionValue(IICondOrder), "desc");
    // The second call changes the values already there. Choices are mapped, not passed on: kind 1
    // gives "2", and period 0 gave "5".
    ApplyIITopNewsConditions(grid, config, 1, 3);
    EXPECT_EQ(grid.GetConditionValue(IICondKind), "2");
    EXPECT_EQ(grid.GetConditionValue(IICondPeriod), "3");
    // No period chosen: the order alone.
    ApplyIITopNewsConditions(grid, config, 1, -1);
    EXPECT_EQ(grid.GetConditionValue(IICondKind), "");
    EXPECT_EQ(grid.GetConditionValue(IICondPeriod), "");
    EXPECT_EQ(grid.GetConditionValue(IICondOrder), "desc");
}

TEST(IISheetRules, BarCommandsTakeTheComboValueInTheFirstPlaceOnly) {
    // Choice 1 stands for "7". The default text is lower-cased, and the second placeholder is left
    // as text.
    EXPECT_EQ(IIBarCommand("Top:%ComboBox;Again:%combobox", "", 1), "top:7;again:%combobox");
    EXPECT_EQ(IIBarCommand("", "section:a", 1), "section:a");  // no default: the command it has
    EXPECT_EQ(IIBarCommand("Section:B", "", 0), "section:b");
    // A default without a placeholder does not replace a command already set.
    EXPECT_EQ(IIBarCommand("Section:B", "section:kept", 0), "section:kept");
    EXPECT_EQ(IIBarComboValue(0), "6");
    EXPECT_EQ(IIBarComboValue(2), "2");
    // Choices outside the list fall back to "3".
    EXPECT_EQ(IIBarComboValue(-1), "3");
    EXPECT_EQ(IIBarComboValue(7), "3");
}

TEST(IISheetRules, DockedSheetsShareTheWidthFivePixelsApart) {
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(IIDockedPlaces(1, 900), (P{{0, 900}}));
    EXPECT_EQ(IIDockedPlaces(2, 1000), (P{{0, 500}, {505, 495}}));
    // A third of 900 is 300, so sheets start at 0, 305 and 610. The last gets what remains, 290,
    // and the gaps do not push it past the edge.
    EXPECT_EQ(IIDockedPlaces(3, 900), (P{{0, 300}, {305, 300}, {610, 290}}));
    EXPECT_TRUE(IIDockedPlaces(0, 900).empty());
}

TEST(IISheetRules, SecurityTypesOfANewsSheet) {
    for (const char* t : {"A", "B", "T", "J", "Q", "Z"})
        EXPECT_TRUE(IINewsSheetAcceptsType(t)) << t;
    // The whole type must match: "QZ" is refused although "Q" and "Z" are both accepted.
    for (const char* t : {"QZ", "S", "", "DQ", "OF"})
        EXPECT_FALSE(IINewsSheetAcceptsType(t)) << t;
}

}  // namespace
}  // namespace news::ii
