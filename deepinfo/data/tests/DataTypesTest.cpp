/*
 * Checks the small conversions and value types the readers build on: type and style names, report
 * periods, relative times, attribute lists, option sets and theme colours. Text that is not
 * recognised mostly falls back to a default or comes back as it was, while attribute lists raise
 * an error when asked to remove what they do not hold. The time tests pass in a fixed instant, so
 * their results do not depend on the day they run.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "deepinfo/data/uZrF9DataTypes.h"
#include "deepinfo/data/uZrF9Theme.h"

namespace deepinfo::data {
namespace {

TEST(F9DataTypes, TypeAndStyleTexts) {
    EXPECT_EQ(StrToSecDataType("Decimal"), dtFloat);
    EXPECT_EQ(StrToSecDataType("BOOL"), dtBoolean);
    EXPECT_EQ(StrToSecDataType("ZelmText"), dtZelmText);
    // No text selects the types readers set themselves.
    EXPECT_EQ(StrToSecDataType("href"), dtString);
    EXPECT_EQ(StrToSecDataType("table"), dtString);
    EXPECT_EQ(StrToSecDataType(""), dtString);
    // The word and the digit are separate texts with different results, so "THREE" must not be
    // treated as "3".
    EXPECT_EQ(StrToSubjectViewType("THREE"), svtShowEmbedded);
    EXPECT_EQ(StrToSubjectViewType("3"), svtShowTopLevel);
    EXPECT_EQ(StrToReportStyle("同比增长率(%)"), rpCompare);
    EXPECT_EQ(StrToReportStyle("环比增长率(%)"), rpQuarterCompare);
    EXPECT_EQ(StrToReportStyle("原始数据"), rpNormal);
    EXPECT_EQ(ReportStyleAttribute(rpQuarterCompare), "QCV");

    EXPECT_EQ(StrToHKReportType("累计报"), rtHkAllReport);
    EXPECT_EQ(HKReportTypeToStr(rtHkAllReport), "");
    EXPECT_EQ(StrToHKReportType("三季报"), rtHkQ3Report);
    // Each value in this range must survive the trip to text and back, so two report types may not
    // share a text.
    for (int t = rtHkOnlyQReport; t <= rtHkQ3Report; ++t)
        EXPECT_EQ(StrToHKReportType(HKReportTypeToStr(static_cast<TZrHKReportType>(t))), t);
}

TEST(F9DataTypes, ReportPeriods) {
    struct Case {
        const char* date;
        bool quarterStyle;
        const char* text;
    };
    // A period gets a text when the date is a quarter's last day; the flag picks the wording.
    // 20090915 ends no quarter and "2009" has no month, so both come back unchanged.
    const Case cases[] = {
        {"20091231", false, "2009 年报"},
        {"20091231", true, "2009年第四季度"},
        {"20090331", false, "2009 一季报"},
        {"20090630", true, "2009年第二季度"},
        {"20090915", false, "20090915"},
        {"20090915", true, "20090915"},
        {"2009", false, "2009"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportPeriodToText(c.date, c.quarterStyle), c.text) << c.date;

    // Quarter 3 ends on 30 September, hence 20090930. There is no quarter 5, so the part before
    // the dot is returned, which for "." is empty.
    EXPECT_EQ(QuarterToReportDate("2009.3"), "20090930");
    EXPECT_EQ(QuarterToReportDate("2009.1"), "20090331");
    EXPECT_EQ(QuarterToReportDate("2009.5"), "2009");
    EXPECT_EQ(QuarterToReportDate("2009"), "2009");
    EXPECT_EQ(QuarterToReportDate("."), "");

    EXPECT_EQ(ReportDateToQuarterNo("2009-09-30"), "3");
    EXPECT_EQ(ReportDateToQuarterNo("20090930"), "3");
    EXPECT_EQ(ReportDateToQuarterNo("2009-12-31"), "4");
    // A date that ends no quarter gives the text "0", as does empty input.
    EXPECT_EQ(ReportDateToQuarterNo("20090915"), "0");
    EXPECT_EQ(ReportDateToQuarterNo(""), "0");
}

TEST(F9DataTypes, RelativeTimeOnTheServersDay) {
    using namespace std::chrono;
    // 2024-05-30 20:00 UTC is 2024-05-31 04:00 on the servers' clock.
    const auto now = sys_days{2024y / May / 30} + 20h;
    EXPECT_EQ(RelativeTimeToText("本月", now), "202405");
    // Months are counted back from May 2024: three lead to February 2024, six to November 2023.
    // The 31st has no counterpart in February, but the result carries no day.
    EXPECT_EQ(RelativeTimeToText("近三月", now), "202402");
    EXPECT_EQ(RelativeTimeToText("近六月", now), "202311");
    EXPECT_EQ(RelativeTimeToText("今年", now), "2024");
    EXPECT_EQ(RelativeTimeToText("去年", now), "2023");
    // The current year counts as one of the years, so two years back from 2024 start in 2023 and
    // five start in 2020.
    EXPECT_EQ(RelativeTimeToText("近两年", now), "2023");
    EXPECT_EQ(RelativeTimeToText("近三年", now), "2022");
    EXPECT_EQ(RelativeTimeToText("近五年", now), "2020");
    EXPECT_EQ(RelativeTimeToText("全部", now), "");
    EXPECT_EQ(RelativeTimeToText("本周", now), "22");
    // ISO weeks at the turn of the year: 2021-01-03 is in week 53 of 2020,
    // 2024-12-30 in week 1 of 2025.
    EXPECT_EQ(RelativeTimeToText("本周", sys_days{2021y / January / 3} + 1h), "53");
    EXPECT_EQ(RelativeTimeToText("本周", sys_days{2024y / December / 30} + 1h), "1");
}

TEST(F9DataTypes, AttributesKeepOneItemPerNameInOrder) {
    TZrAttributes a;
    a.Add("unit");
    a.Add("Caption", "营业收入");
    a.Add("Unit", "万元");
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Items(0)->Name(), "unit");
    // Adding "Unit" replaces the value of "unit" but keeps the first spelling and the place in the
    // list.
    EXPECT_EQ(a.Values(0), "万元");
    EXPECT_EQ(a.ValueByName("UNIT"), "万元");
    // Reading outside the range gives null or an empty text, whereas Delete below throws for an
    // index equal to the count.
    EXPECT_EQ(a.Items(5), nullptr);
    EXPECT_EQ(a.Values(-1), "");
    a.SetValueByName("scale", "2");
    EXPECT_EQ(a.IndexOf("SCALE"), 2);
    TZrAttributes copy = a;
    a.Remove("caption");
    EXPECT_EQ(a.Count(), 2);
    // The copy has its own list, so removing from the original leaves its three items.
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_THROW(a.Remove("absent"), EListError);
    EXPECT_THROW(a.Delete(2), EListError);
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
}

TEST(F9DataTypes, SetsHoldTheirBitsAndTheThemeItsColours) {
    TZrSecToolButtonSet b = kAllToolButtons;
    b.Exclude(tbExcel);
    EXPECT_EQ(b.Count(), 15);
    EXPECT_FALSE(b.Contains(tbExcel));
    EXPECT_TRUE(b.Contains(tbHKReportYear));
    // The two options occupy bits 0 and 7: 0x01 + 0x80 = 0x81.
    EXPECT_EQ(TZrSecViewerOptions({voAutoHideRecordNo, voChinese}).bits(), 0x81);
    // Colours are stored blue, green, red from the high byte down: F7 is 247 blue, DE is 222
    // green, C4 is 196 red. By the same order 0x0000FF is red and 0xFF0000 is blue.
    EXPECT_EQ(kF9SubjectTheme.FGridHeaderCell, 0xF7DEC4u);  // RGB 196, 222, 247
    EXPECT_EQ(kF9SubjectTheme.FGridCellCurrencyN, 0x0000FFu);
    EXPECT_EQ(kF9SubjectTheme.FSectionMargin, 30);
    EXPECT_STREQ(kF9SubjectTheme.FWarningLabelFontName, "宋体");
    EXPECT_EQ(kF9SubjectTheme.FGridCellExternalLinkColor, 0xFF0000u);
}

}  // namespace
}  // namespace deepinfo::data
