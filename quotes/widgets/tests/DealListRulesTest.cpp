#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealListRules.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace quotes::widgets {
namespace {

TEST(DealListRules, TimeTextWithAndWithoutSeconds) {
    EXPECT_EQ(FormatDealTime(93005, true), "09:30:05");
    EXPECT_EQ(FormatDealTime(93005, false), "09:30");
    EXPECT_EQ(FormatDealTime(145959, true), "14:59:59");
    EXPECT_EQ(FormatDealTime(0, true), "00:00:00");
    // A negative time loses its sign rather than shifting the digits.
    EXPECT_EQ(FormatDealTime(-93005, true), "09:30:05");
}

// The hand-made text against "%-.6d" and its digit pairs, over values of
// every length and sign.
TEST(DealListRules, TimeTextMatchesThePrintfForm) {
    auto reference = [](std::int32_t v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%-.6d", v);
        std::string s = buf;
        if (s.size() == 7)
            s.erase(0, 1);
        return s.substr(0, 2) + ":" + s.substr(2, 2) + ":" + s.substr(4, 2);
    };
    for (std::int32_t v : {0, 5, 93005, 235959, 999999, 1000000, 1234567, 12345678, -1, -93005, -999999, -1000000,
                           -1234567, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(FormatDealTime(v, true), reference(v)) << v;
        EXPECT_EQ(FormatDealTime(v, false), reference(v).substr(0, 5)) << v;
    }
}

// The integer path of the plain numbers against the exact expansion: halves
// that are exact in binary (0.125) and that only look like halves (2.675 is
// below it), negative zeros, the limits of the path and a sweep of prices
// and volumes.
TEST(DealListRules, PlainNumbersAreTheExactExpansion) {
    auto exact = [](double v, int d) {
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
        return std::string(buf, r.ptr);
    };
    const double table[] = {0,     -0.0,      0.125, -0.125,       2.675,           1.005,           0.5,
                            1.5,   2.5,       -2.5,  -0.001,       -0.004,          0.004,           9.995,
                            10.5,  12345.675, 1e-7,  99999.9999,   1099511627775.0, 1099511627776.0, 1e15,
                            -1e15, 123.456,   0.045, std::nan(""), INFINITY,        -INFINITY};
    for (double v : table)
        for (int d = 0; d <= 7; ++d)
            EXPECT_EQ(PlainNumber(v, d), exact(v, d)) << v << " with " << d;
    std::mt19937_64 gen(7);
    std::uniform_int_distribution<int> cents(0, 2000000);
    std::uniform_real_distribution<double> any(-1e7, 1e7);
    for (int i = 0; i < 200000; ++i) {
        const double price = cents(gen) / 100.0, volume = std::round(any(gen)), raw = any(gen);
        const int d = i % 5;
        ASSERT_EQ(PlainNumber(price, d), exact(price, d)) << price << " with " << d;
        ASSERT_EQ(PlainNumber(volume, 0), exact(volume, 0)) << volume;
        ASSERT_EQ(PlainNumber(raw, d), exact(raw, d)) << raw << " with " << d;
    }
}

TEST(DealListRules, SameSecondNumbersAndMinuteSeparators) {
    TSameSecondCounter counter;
    const int times[] = {93005, 93005, 93005, 93006, 93100, 93100};
    const int expected[] = {1, 2, 3, 1, 1, 2};
    std::string previous;
    std::vector<bool> separators;
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(counter.Next(times[k]), expected[k]) << k;
        const std::string text = FormatDealTime(times[k], true);
        separators.push_back(IsNewMinute(text, previous));
        previous = text;
    }
    EXPECT_EQ(separators, (std::vector<bool>{true, false, false, false, true, false}));
    counter.Reset();
    EXPECT_EQ(counter.Next(93005), 1);
}

TEST(DealListRules, KindOfTradeTable) {
    struct Case {
        float position;
        float volume;
        int flag;
        const char* kind;
    };
    const Case cases[] = {
        {10, 10, 0, "双开"}, {-10, 10, 0, "双平"}, {0, 10, 0, "多换"},  {0, 10, 1, "空换"},
        {4, 10, 0, "多开"},  {4, 10, 1, "空开"},   {-4, 10, 0, "空平"}, {-4, 10, 1, "多平"},
        {12, 10, 0, ""},     {-12, 10, 1, ""},     {5, 10, 0, "多开"},  {0, 12000, 0, "多换"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetStatus(c.position, c.volume, c.flag), c.kind) << c.position << " " << c.volume << " " << c.flag;
    }
}

TEST(DealListRules, KindUsesTheNumericVolumeNotItsText) {
    // A volume shown as "1.2万" once read back as 0 and made a switch of
    // positions look like a double open.
    EXPECT_EQ(GetStatus(0, 0, 0), "双开");
    EXPECT_EQ(GetStatus(0, 12000, 0), "多换");
    EXPECT_EQ(GetStatus(0, 12000, 1), "空换");
}

TEST(DealListRules, StatusColoursAndPositionChange) {
    EXPECT_EQ(StatusColor("多开"), TStatusColor::Rise);
    EXPECT_EQ(StatusColor("空平"), TStatusColor::Rise);
    EXPECT_EQ(StatusColor("多平"), TStatusColor::Fall);
    EXPECT_EQ(StatusColor("双平"), TStatusColor::Same);
    EXPECT_EQ(StatusColor(""), TStatusColor::None);

    struct Case {
        double change;
        const char* text;
        TStatusColor color;
    };
    const Case cases[] = {{0.9, "0", TStatusColor::Same},
                          {3, "+3", TStatusColor::Rise},
                          {-2, "-2", TStatusColor::Fall},
                          {-2.7, "-2", TStatusColor::Fall}};
    for (const Case& c : cases) {
        const TPositionChangeText t = FormatPositionChange(c.change);
        EXPECT_EQ(t.text, c.text) << c.change;
        EXPECT_EQ(t.color, c.color) << c.change;
    }
}

TEST(DealListRules, TickListColumnWidths) {
    TDealReportOptions o;
    o.ShowPositionChange = true;
    const TDealReportColumns c = DealReportColumnWidths(300, o);
    const int expected[7] = {58, 64, 64, 0, 10, 64, 40};
    for (int id = 0; id < 7; ++id)
        EXPECT_EQ(c.width[id], expected[id]) << id;
    EXPECT_FALSE(c.visible[3]);

    // Without position change those columns take no width; the amount shows
    // instead of the volume when asked.
    o.ShowPositionChange = false;
    o.ShowVolume = false;
    o.ShowBySelDirection = false;
    const TDealReportColumns d = DealReportColumnWidths(300, o);
    EXPECT_EQ(d.width[1], 121);
    EXPECT_EQ(d.width[3], 121);
    EXPECT_EQ(d.width[2], 0);
    EXPECT_FALSE(d.visible[4] || d.visible[5] || d.visible[6] || d.visible[2]);

    // Price only: the price takes the rest, the others keep their widths.
    TDealReportOptions p;
    p.ShowPrice = true;
    const TDealReportColumns e = DealReportColumnWidths(300, p);
    EXPECT_EQ(e.width[0], 58);
    EXPECT_EQ(e.width[1], 242);
}

}  // namespace
}  // namespace quotes::widgets
