#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"

using namespace core::format;

namespace {

TEST(FormatFloat, Patterns) {
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"0", 1234.5, "1235"},  // half away from zero
        {"0", -1234.5, "-1235"},
        {"0", 0.5, "1"},
        {"0", 2.5, "3"},
        {"0.00", 2.675, "2.68"},  // 2.675 is 2.67499999... in binary; 15 digits say .675
        {"0.00", 1.005, "1.01"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", -1234567.891, "-1,234,567.89"},
        {"#,##0", 999.5, "1,000"},
        {"#,##0.00", 0, "0.00"},
        {"#.##", 0.5, ".5"},
        {"#.##", 1, "1"},
        {"0.##", 1.10, "1.1"},
        {"00000", 42, "00042"},
        {"0.00%", 12.345, "12.35%"},
        {"\"¥\"#,##0.00", 1234.5, "¥1,234.50"},
        {"0.00亿", 3.14159, "3.14亿"},
        {"0.00;(0.00)", -1.5, "(1.50)"},
        {"0.00;(0.00);零", 0.001, "零"},
        {"0.00;;零", -0.004, "零"},
        {"0", -0.4, "0"},  // a negative that rounds to zero shows no sign
        {"0.000E+00", 12345, "1.235E+04"},
        {"0.0E-0", 0.00012, "1.2E-4"},
        {"", 1.5, "1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

TEST(FormatFloat, FixedAndNumber) {
    EXPECT_EQ(FormatFixed(1234.5, 0), "1235");
    EXPECT_EQ(FormatFixed(-0.125, 2), "-0.13");
    EXPECT_EQ(FormatFixed(-0.001, 2), "0.00");
    EXPECT_EQ(FormatFixed(99.995, 2), "100.00");
    EXPECT_EQ(FormatNumber(1234567.5, 0), "1,234,568");
    EXPECT_EQ(FormatNumber(-1000, 2), "-1,000.00");
    EXPECT_DOUBLE_EQ(RoundHalfAway(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(RoundHalfAway(-2.5, 0), -3.0);
    EXPECT_DOUBLE_EQ(RoundHalfAway(1.005, 2), 1.01);
    EXPECT_EQ(FloatToStr(0.1), "0.1");
    EXPECT_EQ(FloatToStr(1e20), "1E20");
    EXPECT_EQ(FloatToStr(-1.5e-5), "-1.5E-5");
    EXPECT_EQ(FloatToStr(123456), "123456");
    EXPECT_EQ(FormatFloat("0.00", std::nan("")), "NAN");
}

// A Qt program runs under the user's locale, whose decimal point may be a
// comma: rounding and the texts are the same under it.
TEST(FormatFloat, AUsersDecimalCommaChangesNothing) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma here";
    const double rounded = RoundHalfAway(1.25, 1);
    const std::string shown = FormatFloat("#,##0.00", 1234.565);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(rounded, 1.3);
    EXPECT_EQ(shown, "1,234.57");
}

TEST(Format, Specifiers) {
    EXPECT_EQ(Format("%.0f", {1234.5}), "1235");
    EXPECT_EQ(Format("%.2f%%", {12.345}), "12.35%");
    EXPECT_EQ(Format("%d-%s", {42, "x"}), "42-x");
    EXPECT_EQ(Format("%5d|%-5d|", {42, 42}), "   42|42   |");
    EXPECT_EQ(Format("%.4d", {-7}), "-0007");
    EXPECT_EQ(Format("%x", {255}), "FF");
    EXPECT_EQ(Format("%.2n", {1234567.125}), "1,234,567.13");
    EXPECT_EQ(Format("%f", {1}), "1.00");
    EXPECT_EQ(Format("%e", {1234.5}), "1.23450000000000E+003");
    EXPECT_EQ(Format("%g", {0.5}), "0.5");
    EXPECT_EQ(Format("%1:s %0:s", {"a", "b"}), "b a");
    EXPECT_EQ(Format("%.2s", {"abcdef"}), "ab");
    EXPECT_EQ(Format("%u", {-1}), "4294967295");
    EXPECT_THROW(Format("%d", {"text"}), EConvertError);
    EXPECT_THROW(Format("%d %d", {1}), EConvertError);
    EXPECT_THROW(Format("%q", {1}), EConvertError);
    EXPECT_THROW(Format("50%", {}), EConvertError);
}

TEST(FormatDateTime, DatesAndTimes) {
    // 2024-03-07 is day 45358 after 1899-12-30; 09:05:03.042 in the afternoon...
    TDateTime d = EncodeDate(2024, 3, 7);
    EXPECT_DOUBLE_EQ(d, 45358.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    TDateTime t = d + EncodeTime(14, 5, 3, 42);
    struct Case {
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"yyyy-mm-dd", "2024-03-07"},
        {"yyyy/m/d", "2024-3-7"},
        {"yy.mm.dd", "24.03.07"},
        {"hh:nn:ss", "14:05:03"},
        {"hh:mm", "14:05"},  // m right after h is the minute
        {"h:n:s.zzz", "14:5:3.042"},
        {"hh:mm am/pm", "02:05 pm"},
        {"yyyymmddhhnnss", "20240307140503"},
        {"mmm mmmm ddd dddd", "Mar March Thu Thursday"},
        {"\"on\" yyyy 'y'", "on 2024 y"},
        {"c", "2024-03-07 14:05:03"},
        {"MM-DD", "03-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, t), c.text) << c.pattern;
    EXPECT_EQ(FormatDateTime("c", d), "2024-03-07");
    EXPECT_EQ(FormatDate(t), "2024-03-07");
    EXPECT_EQ(FormatTime(t), "14:05:03");
    int y, m, dd, h, mi, s, ms;
    DecodeDate(EncodeDate(1900, 2, 28) + 1, y, m, dd);
    EXPECT_EQ(y * 10000 + m * 100 + dd, 19000301);  // 1900 is no leap year
    DecodeTime(EncodeTime(23, 59, 59, 999), h, mi, s, ms);
    EXPECT_EQ(h * 10000000 + mi * 100000 + s * 1000 + ms, 235959999);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    DecodeDate(EncodeDate(2000, 2, 29), y, m, dd);
    EXPECT_EQ(y * 10000 + m * 100 + dd, 20000229);
}

TEST(FormatDateTime, SettingsGiveSeparatorAndNames) {
    // 2011-05-15 was a Sunday.
    const TDateTime d = EncodeDate(2011, 5, 15);
    TFormatSettings fs = TFormatSettings::Default();
    fs.DateSeparator = '/';
    fs.ShortMonthNames[4] = "五月";
    fs.LongDayNames[0] = "星期日";
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd mmm dddd", d, fs), "2011/05/15 五月 星期日");
    EXPECT_EQ(FormatDateTime("ddddd", d, fs), "2011/05/15");
    // The plain call is untouched by any settings value.
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd mmm dddd", d), "2011-05-15 May Sunday");
}

}  // namespace

TEST(UILanguageTest, SettingsFollowTheLanguage) {
    using namespace core::format;
    TDateTime d = EncodeDate(2009, 3, 7);
    SwitchUILanguage(kLanguageEnglish);
    EXPECT_FALSE(IsChineseUILanguage());
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd mmm", d, UIFormatSettings()), "2009/03/07 Mar");
    SwitchUILanguage(kLanguageChinese);
    EXPECT_EQ(UILanguageID(), 2052);
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd mmmm dddd", d, UIFormatSettings()), "2009-03-07 三月 星期六");
}
