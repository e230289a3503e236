// The chart's shared helpers: arithmetic, dates, geometry and colours.
#include "Components/tzmchart/uZrAllAxis.h"
#include "Components/tzmchart/uZrChartCommon.h"
#include "core/format/ZrFormat.h"
#include "testkit/NumberTexts.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tzmchart {
namespace {

using core::format::EncodeDate;

TEST(ChartCommon, RoundingRules) {
    // Ties go to the even neighbour.
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    // The even neighbour of -2.5 is -2, so a negative tie is not pushed away from zero.
    EXPECT_EQ(Round(-2.5), -2);
    // NaN needs its own answer, because C++ leaves its conversion to an integer undefined.
    EXPECT_EQ(Round(NAN), 0);
    // The order goes up once the fraction of log10 passes the threshold: 489 gives 2.6893 and
    // stays 2, 500 gives 2.699 and becomes 3. Equal arguments give 0, where the logarithm of a
    // zero difference would be minus infinity.
    struct Case {
        double a, b;
        int magnitude;
    };
    // log10 490 = 2.690196..., just above the 0.69 threshold.
    for (const Case& c : {Case{0, 490, 3}, Case{0, 489, 2}, Case{0, 400, 2}, Case{0, 500, 3}, Case{5, 5, 0}})
        EXPECT_EQ(Magnitude(c.a, c.b), c.magnitude) << c.b;
    EXPECT_EQ(RoundToOneDigit(250), 200);  // 2.5 rounds to 2
    EXPECT_EQ(RoundToOneDigit(3456), 3000);
    EXPECT_EQ(RoundToOneDigit(8765), 9000);
    // log10 0.0345 is -1.46; its floor of -2 would give 0.03 instead.
    EXPECT_EQ(RoundToOneDigit(0.0345), 0);  // order -1, round(0.345) = 0
    EXPECT_EQ(RoundToOneDigit(1), 1);
    EXPECT_EQ(RoundToOneDigit(-5), -5);
    // The flag picks the direction: true goes up, false goes down, so -2.1 becomes -3 and not -2.
    EXPECT_EQ(RoundWhole(true, 2.1), 3);
    EXPECT_EQ(RoundWhole(false, -2.1), -3);
    // A label equal to the one before it moves on.
    EXPECT_DOUBLE_EQ(RoundLabelValue(2, "1.5", 1.499), 1.51);
    // At two decimals 1.499 is 1.5, which differs from the label "1" and stays. Above, it repeats
    // "1.5" and moves by one unit of the last decimal, 0.01.
    EXPECT_DOUBLE_EQ(RoundLabelValue(2, "1", 1.499), 1.5);
}

// A mark's number (the report data's text) reads as every number text does.
TEST(ChartCommon, MarkNumbersReadAsTheSharedTableSays) {
    // A table entry without a value is a text that is no number, and it must read as 0.
    for (const testkit::TNumberText& c : testkit::kNumberTexts)
        EXPECT_EQ(StrToFloatDef0(c.text), c.value.value_or(0)) << "'" << c.text << "'";
}

TEST(ChartCommon, DatesAndFormats) {
    // 2009 was no leap year, and the day is refused with 0 rather than rolled over to 1 March.
    EXPECT_EQ(DashDateToDate("2009-02-29"), 0);
    EXPECT_EQ(DashDateToDate("2011-7-5"), EncodeDate(2011, 7, 5));
    EXPECT_EQ(DashDateToDate(""), 0);
    EXPECT_EQ(DashDateToDate("2011-x-5"), 0);
    EXPECT_EQ(DashDateToDate("20110705"), 0);
    const std::string before = core::format::FormatDateTime("mmm ddd", EncodeDate(2011, 5, 15));
    // The quoted Q gives way to the quarter's number: May lies in quarter 2.
    EXPECT_EQ(FormatChartDate("yy-\"Q\"", TLanguage::Chinese, EncodeDate(2011, 5, 15)), "11-2");
    // 2011-05-18 was a Wednesday; "ddd" alone never turns its W into a week.
    EXPECT_EQ(FormatChartDate("ddd", TLanguage::English, EncodeDate(2011, 5, 18)), "Wed");
    // 10 January 2011 lies in ISO week 2.
    EXPECT_EQ(FormatChartDate("yy-\"W\"", TLanguage::English, EncodeDate(2011, 1, 10)), "11-2");
    EXPECT_EQ(FormatChartDate("mmm", TLanguage::Chinese, EncodeDate(2011, 5, 18)), "五月");
    EXPECT_EQ(FormatChartDate("yyyy/mm/dd", TLanguage::Chinese, EncodeDate(2011, 5, 18)), "2011/05/18");
    // No process-wide setting changed: plain formatting reads as before.
    EXPECT_EQ(core::format::FormatDateTime("mmm ddd", EncodeDate(2011, 5, 15)), before);
    // Plain formatting puts the date separator, here a dash, in place of a slash; the chart's
    // formatting above keeps the slash.
    EXPECT_EQ(core::format::FormatDateTime("yyyy/mm/dd", EncodeDate(2011, 5, 18)), "2011-05-18");
}

TEST(ChartCommon, PictureFiles) {
    testkit::TempDir dir;
    EXPECT_TRUE(IsPictureFile("C:\\a.BMP.txt"));  // by name, without opening
    const auto good = dir.write("a.jpg", std::string("\xFF\xD8xxxx\xFF\xD9", 8));
    // Only the last byte differs from the good file, so the JPEG end marker FF D9 has to be
    // checked as well as the start. The explicit length keeps the final zero byte, at which a
    // plain C string would end.
    const auto bad = dir.write("b.jpg", std::string("\xFF\xD8xxxx\xFF\x00", 8));
    EXPECT_TRUE(IsPictureFile(good.string()));
    EXPECT_FALSE(IsPictureFile(bad.string()));
    EXPECT_FALSE(IsPictureFile((dir / "missing.jpg").string()));
}

TEST(ChartCommon, Geometry) {
    EXPECT_DOUBLE_EQ(VectorAngle(10, 0, 0, 0), 0);
    EXPECT_DOUBLE_EQ(VectorAngle(0, 10, 0, 0), M_PI / 2);
    EXPECT_DOUBLE_EQ(VectorAngle(-10, 0, 0, 0), M_PI);
    // Angles run from 0 up to 2 pi, so this is 3 pi / 2 and not the -pi / 2 that atan2 returns.
    EXPECT_DOUBLE_EQ(VectorAngle(0, -10, 0, 0), 3 * M_PI / 2);
    EXPECT_DOUBLE_EQ(VectorAngle(0, 0, 0, 0), 0);
    // Offsets of 3 and 3 hit although the distance is 4.24, while 4 along x alone misses: the
    // tolerance counts per axis.
    EXPECT_EQ(FindPointNear({{100, 100}}, 103, 97), (std::pair{true, 0}));
    EXPECT_EQ(FindPointNear({{100, 100}}, 104, 100), (std::pair{false, -1}));
    // A hit on the line between two points is true with index -1, so the index alone cannot tell
    // it from a miss.
    EXPECT_EQ(FindPointOrSegmentNear({{0, 0}, {100, 100}}, 50, 51), (std::pair{true, -1}));
    // This place is near both the segment and its first point; the point wins.
    EXPECT_EQ(FindPointOrSegmentNear({{0, 0}, {100, 100}}, 1, 2), (std::pair{true, 0}));
    EXPECT_EQ(FindPointOrSegmentNear({{0, 0}, {100, 100}}, 80, 20), (std::pair{false, -1}));
    EXPECT_TRUE(NearSegment({3, 50}, {0, 0}, {0, 100}));  // vertical: the box decides
    EXPECT_FALSE(NearSegment({6, 50}, {0, 0}, {0, 100}));
    // Rectangles that only share an edge, here x = 10, do not overlap.
    EXPECT_FALSE(RectsOverlap({0, 0, 10, 10}, {10, 0, 20, 10}));
    EXPECT_TRUE(RectsOverlap({0, 0, 10, 10}, {9, 9, 20, 20}));
    // The corners may come in reverse order, and the edges count as inside.
    EXPECT_TRUE(PointInRect(10, 10, {10, 10, 0, 0}));
    EXPECT_FALSE(PointInRect(11, 10, {10, 10, 0, 0}));
    EXPECT_EQ(SwapSegmentEnds(1, 2, 3, 4), (std::array<int, 4>{3, 4, 1, 2}));
    const RealPoint p = PolarPoint({10, 10}, 5, M_PI);
    EXPECT_NEAR(p.x, 5, 1e-9);
    EXPECT_NEAR(p.y, 10, 1e-9);
    // Corners of (0.5, 0.5) and (0.5, 10.5) with reference 0: every vector
    // A - B points up (near 3 pi / 2); the one nearest pi / 2 is the
    // steepest leaning left, (0, 1) - (1, 10) at pi + atan 9.
    const auto pair = NearestCornerPair({0.5, 0.5}, {0.5, 10.5}, 0);
    // The rival (0, 0) - (1, 10) lies at pi + atan 10 = 4.613; this pair's 4.602 is nearer to pi /
    // 2.
    EXPECT_EQ(pair.first, (gfx::Point{0, 1}));
    EXPECT_EQ(pair.second, (gfx::Point{1, 10}));
}

TEST(ChartCommon, DisplayColourAndPalette) {
    InitTemplateColors();
    EXPECT_EQ(TemplateColors[0], 0x9C6939u);
    EXPECT_EQ(TemplateColors[22], 0x000080u);
    // The mode is global, so it must be switched off again below or later tests in the same
    // process would draw in grey. The factor 65793 is 0x010101, which repeats the grey level in
    // all three colour bytes.
    OneColorMode = true;
    // Green 255: round(255 x 0.59) = 150.
    EXPECT_EQ(DisplayColor(0x00FF00), 150u * 65793u);
    // The palette has 23 colours and wraps: 23 falls back to entry 0, and 24 to entry 1. The
    // result also passes through the grey conversion.
    EXPECT_EQ(PaletteColor(23), DisplayColor(TemplateColors[0]));
    OneColorMode = false;
    EXPECT_EQ(DisplayColor(0x123456), 0x123456u);
    EXPECT_EQ(PaletteColor(24), TemplateColors[1]);
    EXPECT_EQ(SetupMenuCaption(5, TLanguage::English), "Set Series");
    EXPECT_EQ(SetupMenuCaption(0, TLanguage::Chinese), "Y轴设置");
}

TEST(ChartCommon, VocabularyTables) {
    constexpr auto zh = TLanguage::Chinese;
    constexpr auto en = TLanguage::English;
    struct Case {
        std::string got;
        const char* want;
    };
    // Tag 0 offers to show a thing and tag 1 to hide it. An index past the end, an index of -1 or
    // a tag of 2 gives an empty text.
    for (const Case& k : {Case{ToolButtonHint(14, 0, en), "Display Horizontal Grid Line"},
                          Case{ToolButtonHint(14, 1, zh), "隐藏水平栅格线"}, Case{ToolButtonHint(8, 1, zh), "合并轴"},
                          Case{ToolButtonHint(0, 1, en), "Cursor"}, Case{ToolButtonHint(18, 0, zh), "还原"},
                          Case{ToolButtonHint(19, 0, zh), ""}, Case{ToolButtonHint(3, 2, en), ""},
                          Case{FeatureToolCaption(0, zh), "删除"}, Case{FeatureToolCaption(12, en), "Horizontal Line"},
                          Case{FeatureToolCaption(13, en), ""}, Case{PointerMenuCaption(3, zh), "手工标记"},
                          Case{ExportMenuCaption(2, en), "-"}, Case{FeatureMenuCaption(1, en), "Set Feature"},
                          Case{SetupMenuCaption(-1, en), ""}})
        EXPECT_EQ(k.got, k.want);
    // Every button has both hints in both languages.
    for (int b = 0; b < 19; ++b)
        for (int tag : {0, 1})
            EXPECT_FALSE(ToolButtonHint(b, tag, zh).empty() || ToolButtonHint(b, tag, en).empty()) << b;
}

TEST(ChartCommon, CommaText) {
    // Five commas separate six empty fields, and trailing ones must not be dropped.
    EXPECT_EQ(SplitCommaText(",,,,,"), (std::vector<std::string>(6)));
    EXPECT_EQ(SplitCommaText("a,\"b,c\",d"), (std::vector<std::string>{"a", "b,c", "d"}));
    // An empty text has no fields at all, not one empty field.
    EXPECT_EQ(SplitCommaText(""), (std::vector<std::string>{}));
    // A blank also forces quotes, not only a comma.
    EXPECT_EQ(JoinCommaText({"a", "b c", "d"}), "a,\"b c\",d");
}

}  // namespace
}  // namespace tzmchart
