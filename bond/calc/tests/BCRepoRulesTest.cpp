// The repo and lending calculators' rules: the request tails, the
// collateral's commission cell, the lending history's title and points,
// and the modes' read-only cells.
#include <gtest/gtest.h>

#include "bond/calc/uZrBCRepoRules.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/PelmoWire.h"

namespace {

using namespace bond::calc;
namespace pelmo = testkit::pelmo;

TEST(BCRepoRules, RequestTails) {
    // The mode goes out as calcType, here 0 and in the next case 1; the rest of the tail is built
    // the same way.
    EXPECT_EQ(BC3MainTail(0, "OR007.IB", "7"), " version=2 calcType=0  repoCode=OR007.IB repoTerm=7");
    // Typed or listed texts go only as values.
    EXPECT_EQ(BC3MainTail(1, "OR007.IB", "7 sellRepo=1"), " version=2 calcType=1  repoCode=OR007.IB repoTerm=");
    // Both texts hold characters that have a meaning in a command, such as the space, "=" and "]".
    // A refused text is dropped whole, not trimmed, while its key stays with an empty value, so
    // the command keeps its shape.
    EXPECT_EQ(BC4AddBondTail("国债 x=1", "100]"), " bondName= volume=");
    // The check doesn't limit names to ASCII: a Chinese bond name passes unchanged.
    EXPECT_EQ(BC4AddBondTail("08国债25", "100"), " bondName=08国债25 volume=100");
    EXPECT_EQ(BC6HistoryCommand("IBO001.IB [x]"), "report name=BC6.IBOHistoryQuote zelmCode=");
    // The middle part brings its own leading space, so an empty one, as in the next case, leaves
    // no double space before sellRepo.
    EXPECT_EQ(BC3CalcTail("OR007.IB", " T=1 C=2", false), " version=2 repoCode=OR007.IB T=1 C=2 sellRepo=0 ");
    EXPECT_EQ(BC3CalcTail("OR014.IB", "", true), " version=2 repoCode=OR014.IB sellRepo=1 ");
    EXPECT_EQ(BC4AllBondTail(false), " tax=0");
    // The nested command is wrapped in square brackets. A "]" inside a value would end it early,
    // which is one reason the value checks above matter.
    EXPECT_EQ(BC4SellBondTail(" T=1", "report name=A"), " T=1 [report name=A]");
    EXPECT_EQ(BC5InvestmentPLTail("R007.IB", ""), " version=2 repoCode=R007.IB");
    EXPECT_EQ(BC6HistoryCommand("IBO001.IB"), "report name=BC6.IBOHistoryQuote zelmCode=IBO001.IB");
}

TEST(BCRepoRules, TaxOPFitsOneCell) {
    // Spaces and "=" separate parameters in a command, so the text can't keep them: the leading
    // space is trimmed, inner spaces become "_" and "=" becomes its full-width form. Blank input
    // gives an empty text.
    EXPECT_EQ(BC4TaxOPText(" II=0 CG=0 RG=0"), "II＝0_CG＝0_RG＝0");
    EXPECT_EQ(BC4TaxOPText("  "), "");
}

TEST(BCRepoRules, LendingCodesAndTitle) {
    EXPECT_EQ(kBC6Codes.size(), 11u);
    EXPECT_EQ(BC6CodeIndex("IBO014.IB"), 2);
    // An unknown code gives 0, not a negative number, so a result of 0 doesn't prove that the code
    // is in the list.
    EXPECT_EQ(BC6CodeIndex("IBO5Y.IB"), 0);
    // 2024-05-31 is day 45443; a leap year back is 2023-05-31.
    EXPECT_EQ(BC6HistoryTitle(45443), "2023年05月31日-2024年05月30日  拆借利率走势");
    // Day numbers count single days: 45443 - 45292 = 151, the distance from 1 January to 31 May in
    // a leap year. The title above ends one day before the day it is given, and months and days
    // are padded to two digits.
    EXPECT_EQ(BC6ChineseDate(45292), "2024年01月01日");
}

struct Answer {
    // Owned here because BC6RatePoints takes a raw pointer: an Answer has to live until the calls
    // that use its response are done.
    std::unique_ptr<screener::broker::TPelmoResponse> response = std::make_unique<screener::broker::TPelmoResponse>();
    explicit Answer(const std::string& AReport) { response->Deserialize(pelmo::reportAnswer(AReport)); }
};

TEST(BCRepoRules, RatePointsNeedDateValueAndMatchingColumns) {
    const std::string report = pelmo::encodeReport(3, {{"Date", pelmo::String}, {"Value", pelmo::String}},
                                                   {{"20240102", "1.8500"},
                                                    {"20240103", "n/a"},
                                                    {"20240104", "1.9"},
                                                    {"20240105", "0x10"},
                                                    {"20240106", "inf"},
                                                    {"20240107", " +2 "}});
    Answer a(report);
    const auto points = BC6RatePoints({"Date", "Value"}, a.response.get());
    ASSERT_TRUE(points);
    // Rows with an unusable value still give a point, so all six dates stay on the axis and only
    // the value is missing.
    ASSERT_EQ(points->size(), 6u);
    // General number parsers such as strtod accept both "0x10" and "inf", so the rules have to
    // refuse them separately.
    EXPECT_FALSE((*points)[3].Value) << "hexadecimal is no rate";
    EXPECT_FALSE((*points)[4].Value);
    // Blanks around the number and a plus sign are accepted. value_or keeps a missing value a
    // failed comparison instead of a read of an empty optional.
    EXPECT_DOUBLE_EQ((*points)[5].Value.value_or(0), 2);
    EXPECT_EQ((*points)[0].Label, "20240102");
    EXPECT_DOUBLE_EQ(*(*points)[0].Value, 1.85);
    EXPECT_FALSE((*points)[1].Value) << "a text that is no number is a gap";
    EXPECT_DOUBLE_EQ(*(*points)[2].Value, 1.9);
    // The cases that leave the chart as it is.
    EXPECT_FALSE(BC6RatePoints({"Day", "Value"}, a.response.get()));
    // An unset result is not the same as an empty list: it means the columns don't match by name
    // and number, or that there is no response at all.
    EXPECT_FALSE(BC6RatePoints({"Date", "Rate"}, a.response.get()));
    EXPECT_FALSE(BC6RatePoints({"Date", "Value", "Extra"}, a.response.get()));
    EXPECT_FALSE(BC6RatePoints({"Date", "Value"}, nullptr));
    // Numbers and dates as the service sends them.
    Answer typed(pelmo::encodeReport(3, {{"Date", pelmo::Char8Date}, {"Value", pelmo::Double}},
                                     {{pelmo::raw(std::uint16_t(45443)), pelmo::raw(2.125)}}));
    // Day 45443 has to give the same kind of label as a text date, "20240531", so both kinds of
    // answer look alike on the chart.
    const auto t = BC6RatePoints({"Date", "Value"}, typed.response.get());
    ASSERT_TRUE(t && t->size() == 1);
    EXPECT_EQ((*t)[0].Label, "20240531");
    EXPECT_DOUBLE_EQ(*(*t)[0].Value, 2.125);
}

TEST(BCRepoRules, ModesLeaveTheirComputedCellsReadOnly) {
    struct Case {
        // The same cell changes with the mode: column 1, row 4 is editable in modes 0 and 1 and
        // read-only in mode 2, while column 1, row 9 goes the other way between modes 0 and 2. The
        // state has to be asked for again after each mode change.
        int mode, col, row;
        bool readOnly;
    } cases[] = {
        {0, 1, 9, true},  {0, 2, 9, true}, {0, 1, 4, false}, {1, 2, 4, true},  {1, 2, 12, true}, {1, 2, 3, false},
        {1, 1, 4, false}, {2, 1, 4, true}, {2, 1, 8, true},  {2, 1, 9, false}, {2, 2, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BC3MainCellReadOnly(c.mode, c.col, c.row), c.readOnly) << c.mode << " " << c.col << " " << c.row;
}

}  // namespace
