/*
 * Pins how the screener's typed values pass between text, stored numbers and dates. The stored
 * forms are checked in both directions with worked numbers, since values saved as text must read
 * back the same. Results that depend on today, such as report periods and defaults, are taken with
 * the clock set to a fixed day through the fixture. Error texts are compared word for word in
 * several places.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "screener/SecQuery/QEShared.h"
#include "screener/SecQuery/QEValueKinds.h"
#include "screener/engine/Variant.h"
#include "testkit/NumberTexts.h"

using namespace screener::secquery;

namespace {

// Tests whose result depends on the date must call at() first, since now starts at 0. TearDown
// removes the clock because its lambda captures the fixture.
class ValueKinds : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenerClock([this] { return now; });
    }
    void TearDown() override { SetScreenerClock({}); }
    // Sets noon, so a result that should be a plain date also shows that the time of day was
    // dropped.
    void at(int y, int m, int d) { now = core::format::EncodeDate(y, m, d) + 0.5; }
    double now = 0;
};

// Gives the exception's text, or an empty text when nothing was thrown, so a comparison with a
// non-empty message also proves the throw.
std::string messageOf(std::function<void()> AFunction) {
    try {
        AFunction();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST_F(ValueKinds, FuncTypeNames) {
    // Names are matched without regard to case, and an unknown or empty one throws with the name
    // appended to the message.
    EXPECT_EQ(FuncTypeFromName("tradedate"), ftTradeDate);
    EXPECT_EQ(FuncTypeFromName("OLEDOUBLEARRAY"), ftOleDoubleArray);
    EXPECT_EQ(messageOf([] { FuncTypeFromName("Money"); }), "bad FuncType name:Money");
    EXPECT_EQ(messageOf([] { FuncTypeFromName(""); }), "bad FuncType name:");
    EXPECT_EQ(FuncTypeToName(ftCurrency), "Currency");
    EXPECT_EQ(FuncTypeDateMacro(ftYQ), "defaultYQMacro");
    EXPECT_EQ(DaySetFromUnitName("季"), mdQuarter);
    EXPECT_EQ(DaySetFromUnitName("周"), mdYear);
    EXPECT_EQ(DaySetUnitName(mdWeek), "");
}

TEST_F(ValueKinds, StoredForms) {
    EXPECT_EQ(ValueToInteger(QEStrToVariant("2010.2", 13)), 161);  // (2010 - 1970) * 4 + 2 - 1
    EXPECT_EQ(QEVariantToStr(Variant(161), 13), "2010.2");
    EXPECT_EQ(ValueToInteger(QEStrToVariant("2010.中期", 13)), 161);
    // A full date is reduced to its quarter: June lies in the second, so the result is the same
    // 161.
    EXPECT_EQ(ValueToInteger(QEStrToVariant("20100630", 13)), 161);
    EXPECT_EQ(ValueToInteger(QEStrToVariant("2010-06-30", 14)), 31454);  // 61 << 9 + 6 << 5 + 30
    // The packed form keeps the day in the low 5 bits, the month in the next 4 and the years since
    // 1949 above them. Month and day come back without a leading zero.
    EXPECT_EQ(QEVariantToStr(Variant(31454), 14), "2010-6-30");
    EXPECT_EQ(ValueToInteger(QEStrToVariant("2010", 11)), 40);
    // A year is stored as years since 1970, so 2010 is 40.
    EXPECT_EQ(QEVariantToStr(Variant(40), 11), "2010");
    EXPECT_EQ(ValueToInteger(QEStrToVariant("x", 99)), 1);
    EXPECT_THROW(QEStrToVariant("最新资料", 13), EConvertError);  // stands for no period
    EXPECT_THROW(QEStrToVariant("abc", 2), EConvertError);
    EXPECT_EQ(QEDataTypeSize(14), 2);
    EXPECT_EQ(messageOf([] { QEDataTypeSize(10); }), "bad qe datatype: 10");
    EXPECT_FALSE(IsValidQEDataType(1));
    EXPECT_TRUE(IsValidQEDataType(17));
    // Parts are numbered from 1, and a text without the delimiter comes back whole, whatever part
    // is asked for.
    EXPECT_EQ(GetDelimitedPart("a.b.c", 2, '.'), "b");
    EXPECT_EQ(GetDelimitedPart("abc", 3, '.'), "abc");
    EXPECT_EQ(YQTextToDisplay("2010.2"), "2010中期");
    EXPECT_EQ(YQTextToDisplay("2010"), "0");
}

// A float parameter's text is a number as every reader reads one.
TEST_F(ValueKinds, FloatTextsReadAsTheSharedTableSays) {
    // An entry without a value is a text that must be refused; the others must give exactly the
    // listed number.
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        if (c.value) {
            EXPECT_EQ(screener::engine::ToDouble(StrToFuncValue(c.text, ftFloat)), *c.value) << "'" << c.text << "'";
        } else {
            EXPECT_THROW(StrToFuncValue(c.text, ftFloat), EConvertError) << "'" << c.text << "'";
        }
    }
}

// A period counts from its own last day. On 30 March 2011 the latest report is still the 2010
// annual one, and on the 31st it is the first quarter of 2011. Macros for a named report fall back
// a year until that day comes. A text that is no macro passes through unchanged.
TEST_F(ValueKinds, ReportPeriodMacrosFollowTheDate) {
    struct Case {
        int y, m, d;
        const char* macro;
        const char* expected;
    } cases[] = {
        {2011, 3, 30, "最近报告期", "2010.年度"}, {2011, 3, 31, "最近报告期", "2011.一季"},
        {2011, 6, 29, "最近报告期", "2011.一季"}, {2011, 6, 30, "最近报告期", "2011.中期"},
        {2011, 9, 30, "最近报告期", "2011.三季"}, {2011, 3, 30, "最近一季报", "2010.一季"},
        {2011, 6, 30, "最近中报", "2011.中期"},   {2011, 9, 29, "最近三季报", "2010.三季"},
        {2011, 9, 29, "最近年报", "2010.年度"},   {2011, 9, 29, "最新资料", ""},
        {2011, 9, 29, "2011.3", "2011.3"},
    };
    for (const Case& c : cases) {
        at(c.y, c.m, c.d);
        EXPECT_EQ(ReportPeriodToYQText(c.macro), c.expected) << c.macro << " " << c.m << "-" << c.d;
    }
    // The default report year moves on at 1 June, not at New Year.
    at(2011, 5, 31);
    EXPECT_EQ(DefaultReportYear(), 2010);
    at(2011, 6, 1);
    EXPECT_EQ(DefaultReportYear(), 2011);
}

TEST_F(ValueKinds, FuncValuesTravelAsTexts) {
    at(2011, 6, 15);
    struct Case {
        TQEFuncType type;
        const char* text;
        const char* back;  // FuncValueToStr of the value read
    } cases[] = {
        {ftString, "abc", "abc"},
        {ftTradeDate, "2010-06-30", "2010-06-30"},
        {ftDate, "20100630", "2010-06-30"},
        {ftYQ, "2010.中期", "2010.2"},
        {ftYear, "2010", "2010"},
        {ftInteger, "-7", "-7"},
        {ftFloat, "2.5", "2.5"},
        {ftBoolean, "True", "true"},
        {ftBoolean, "yes", "false"},
    };
    // Each text is read and written back, which shows the normal form: a quarter name becomes its
    // number, and a boolean other than the word true, such as yes, reads as false.
    for (const Case& c : cases)
        EXPECT_EQ(FuncValueToStr(StrToFuncValue(c.text, c.type), c.type), c.back) << c.text;
    // Counted back from the clock's 15 June 2011.
    EXPECT_EQ(FuncValueToStr(StrToFuncValue("beforeOneYear", ftDate), ftDate), "2010-06-15");
    EXPECT_EQ(FuncValueToStr(Variant(0), ftYQ), "");
    EXPECT_EQ(NormalizeFuncValueText(" 12 ", ftInteger), "12");
    EXPECT_THROW(StrToFuncValue("12x", ftInteger), EConvertError);
    EXPECT_ANY_THROW(StrToFuncValue("2010-13-01", ftDate));

    // The array and unsupported types leave the caller's value alone.
    Variant kept(5);
    StrToFuncValue("1", ftOleDoubleArray, kept);
    DefaultFuncValue(ftCurrency, kept);
    EXPECT_EQ(ValueToInteger(kept), 5);

    Variant v;
    DefaultFuncValue(ftYQ, v);
    // On 15 June 2011 the default period is the last quarter of 2010, (2010 - 1970) * 4 + 3 = 163,
    // while the default year below is already 2011.
    EXPECT_EQ(ValueToInteger(v), EncodeYQByte(2010, 4));
    DefaultFuncValue(ftYear, v);
    EXPECT_EQ(ValueToInteger(v), 2011);
    DefaultFuncValue(ftTradeDate, v);
    EXPECT_EQ(ToDateTime(v), core::format::EncodeDate(2011, 6, 15));
}

TEST_F(ValueKinds, PackedDatesAndYearQuarterBytes) {
    // The time of day, here 0.7, is cut off and does not round up to the next day.
    EXPECT_EQ(DateTimeToPackedDate(core::format::EncodeDate(2010, 6, 30) + 0.7), 31454);
    EXPECT_EQ(PackedDateToDateTime(31454), core::format::EncodeDate(2010, 6, 30));
    EXPECT_EQ(messageOf([] { PackedDateToDateTime(0); }), "Invalid argument to date encode");  // month 0
    // 161 / 4 is 40 with remainder 1, hence the year 1970 + 40 and the quarter 1 + 1.
    EXPECT_EQ(YQByteYear(161), 2010);
    EXPECT_EQ(YQByteQuarter(161), 2);
}
