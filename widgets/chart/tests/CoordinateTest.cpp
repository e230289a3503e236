// The pane mapper and the axis renderers: mapping both ways, label texts
// and places, the divisor box, the percentage axis's step search, and the
// volume units; the pixel conversions.

#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/RecordingCanvas.h"
#include "widgets/chart/CoordinateRender.h"
#include "widgets/chart/PixelMath.h"
#include "widgets/report/tests/ReportTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace widgets::test {
namespace {

// The numbers give 4 pixels per X value (200 / 50) and 5 per Y value (100 / 20), with 100 on the
// bottom row 110 and 120 on the top row 10. Every expectation in the Mapper tests follows from
// these two ratios.
struct Mapper : ::testing::Test {
    TVirtualCoordinate vc;
    void SetUp() override {
        vc.SetMapOfWindow(10, 110, 200, 100);
        vc.SetAxisInfo(50, 20, 0, 100);
    }
};

TEST_F(Mapper, ValuesMapToPixelsAndBack) {
    // X lands on 10 + 25 x 4 = 110 and Y on 110 - (110 - 100) x 5 = 60.
    EXPECT_EQ(vc.Logic2Window({25, 110}), (gfx::Point{110, 60}));
    EXPECT_EQ(vc.Rect(), (gfx::Rect{10, 10, 210, 110}));
    const TFPoint back = vc.Window2Logic({110, 60});
    EXPECT_DOUBLE_EQ(back.X, 25);
    EXPECT_DOUBLE_EQ(back.Y, 110);
    // Lengths are truncated, not rounded.
    EXPECT_EQ(vc.LogicY2Window(0.5), 2);
    // 0.5 values are 2.5 pixels high, which becomes 2. The way back is a plain division: 8 pixels
    // / 4 = 2 values.
    EXPECT_DOUBLE_EQ(vc.WindowX2Logic(8), 2);

    // The X origin is added on the way out and added again on the way back.
    vc.SetAxisInfo(50, 20, -10, 100);
    // Out: 10 + (35 - 10) x 4 = 110. Back: (110 - 10) / 4 = 25, plus the origin -10, gives 15.
    EXPECT_EQ(vc.Logic2Window({35, 110}).x, 110);
    EXPECT_DOUBLE_EQ(vc.Window2Logic({110, 60}).X, 15);
}

TEST_F(Mapper, AZeroSpanOrSizeKeepsThePreviousRatios) {
    // The zero X span leaves the ratio at 4 pixels per value, so the point maps as it did before.
    // The zero width that follows keeps it too: 25 values are still 100 pixels.
    vc.SetAxisInfo(0, 20, 0, 100);
    EXPECT_EQ(vc.Logic2Window({25, 110}), (gfx::Point{110, 60}));
    vc.SetMapOfWindow(10, 110, 0, 100);
    EXPECT_EQ(vc.LogicX2Window(25), 100);
    // A mapper that was never set up has zero ratios and origins, so even 1e300 times 0 ends on
    // pixel 0.
    TVirtualCoordinate fresh;
    EXPECT_EQ(fresh.Logic2Window({1e300, -1e300}), (gfx::Point{0, 0}));
    // Huge values stay inside the pixel range.
    EXPECT_LE(vc.Logic2Window({1e300, 0}).x, (1 << 30) + 10);
}

// The mapper and the drawing rectangle must agree: bottom row 190 less 180 pixels of height is row
// 10, the rectangle's top. A value v therefore sits on row 190 - (v - 100) x 3, which the label
// positions below rely on.
struct Axis : ::testing::Test {
    OwnerFixture fx{400, 300, true};
    TVirtualCoordinate vc;
    TKLineCoordinateRender axis{fx.owner};
    gfx::RecordingCanvas dc{400, 300};
    void SetUp() override {
        vc.SetMapOfWindow(0, 190, 300, 180);  // 3 pixels per value
        vc.SetAxisInfo(100, 60, 0, 100);      // 100 .. 160
        axis.SetVC(&vc);
        axis.SetrcDraw({0, 10, 300, 190});
    }
};

TEST_F(Axis, FixedCountLabelsTheRangeEndsAndTheStepsBetween) {
    // A count of zero is refused and the default of 3 stays. Three steps over 100 to 160 are 20
    // values each and need four labels, since both ends get one.
    EXPECT_FALSE(axis.SetLineCount(0));
    EXPECT_EQ(axis.LineCount(), 3);
    axis.Draw(dc);
    EXPECT_EQ(dc.texts(), (std::vector<std::string>{"160", "140", "120", "100"}));
    const auto labels = dc.opsOf(gfx::OpKind::TextOut);
    ASSERT_EQ(labels.size(), 4u);
    const int h = dc.textExtent("160").cy;
    // The label starts 6 pixels right of the pane's edge at 300 and is centred on its row: 190 -
    // (140 - 100) x 3 = 70, less half the text height.
    EXPECT_EQ(labels[1].points[0], (gfx::Point{306, 70 - h / 2}));  // 140 sits 20 x 3 pixels below the top

    dc.clear();
    // With a reference the labels become rounded percentages of it: (160 - 140) / 140 is 14.3 %,
    // shown as +14%, and (100 - 140) / 140 is -28.6 %, shown as -29%. The reference itself carries
    // a plus sign.
    axis.PercentZeroRef = 140;
    axis.Draw(dc);
    EXPECT_EQ(dc.texts(), (std::vector<std::string>{"+14%", "+0%", "-14%", "-29%"}));
}

TEST_F(Axis, TheDivisorBoxShowsOnlyForAnotherDivisor) {
    // Nothing has set DivValue yet, so this checks that the default divisor draws neither a box
    // nor a text.
    axis.DrawDivValue(dc);
    EXPECT_TRUE(dc.ops().empty());
    axis.DivValue = 100;
    axis.Draw(dc);
    EXPECT_EQ(dc.texts().back(), "X100");
    // The labels are divided and then rounded, not truncated: 1.6 reads "2". The box text comes
    // last in the recording, after the labels.
    EXPECT_EQ(dc.texts().front(), "2");  // 160 / 100 with no decimals
    ASSERT_EQ(dc.opsOf(gfx::OpKind::Rectangle).size(), 1u);
    EXPECT_EQ(dc.opsOf(gfx::OpKind::Rectangle)[0].rect.left, 302);
}

TEST_F(Axis, VerticalGridSkipsTheFirstEntryAndNothingDrawsWithoutAMapper) {
    // One entry means no line, because drawing starts at the second entry.
    axis.m_nVLIneCount = 1;
    axis.m_data[0] = 50;
    axis.DrawVGraduation(dc);
    EXPECT_TRUE(dc.opsOf(gfx::OpKind::Polyline).empty());
    axis.m_nVLIneCount = 500;  // past the table: held to it
    axis.DrawVGraduation(dc);
    // The oversized count is cut down before the loop, which leaves 200 lines with the first entry
    // skipped.
    EXPECT_EQ(dc.opsOf(gfx::OpKind::Polyline).size(), 200u);

    dc.clear();
    // Neither renderer is given a mapper through SetVC, so both have to return before they record
    // a single operation.
    TKLineCoordinateRender loose(fx.owner);
    loose.Draw(dc);
    TKLinePercent2CoordinateRender percent(fx.owner);
    percent.Draw(dc);
    EXPECT_TRUE(dc.ops().empty());
}

TEST_F(Axis, TheVerticalGridOnPixelsSetsWhatItsLinesSet) {
    // On a canvas of pixels the grid's lines go in one call: the pixels are
    // those the recorded lines set, drawn one by one with the grid's pen, on
    // a pane of rows and on one too short for its lines (drawn upwards),
    // under a clip that cuts some lines.
    axis.m_nVLIneCount = 7;
    for (int i = 0; i < 7; ++i)
        axis.m_data[static_cast<std::size_t>(i)] = 15 + 47 * i;
    // 190 is the ordinary pane. With 7 the bottom lies above the top row 10, so the lines run
    // upwards and the two ways of drawing could differ in which end row they leave out.
    for (const int bottom : {190, 7}) {
        axis.SetrcDraw({0, 10, 300, bottom});
        dc.clear();
        axis.DrawVGraduation(dc);
        const auto lines = dc.opsOf(gfx::OpKind::Polyline);
        // Seven entries give six lines, as the first is never drawn.
        ASSERT_EQ(lines.size(), 6u);
        gfx::Bitmap grid(400, 300), oneByOne(400, 300);
        grid.fill(0);
        oneByOne.fill(0);
        {
            // The same call goes to a canvas of pixels. The clip ends at column 220 and row 150,
            // short of the pane's 300 and 190, so lines are cut at the bottom and left out on the
            // right.
            gfx::ImageCanvas c(grid);
            c.intersectClipRect({0, 0, 220, 150});
            axis.DrawVGraduation(c);
        }
        {
            gfx::ImageCanvas c(oneByOne);
            c.intersectClipRect({0, 0, 220, 150});
            // The reference picture uses the recorded pen and points under the same clip, so a
            // differing pixel can only come from the way the lines are painted.
            c.setPen(lines[0].state.pen);
            for (const gfx::RecordedOp& l : lines)
                c.polyline(l.points);
        }
        // Two blank bitmaps would also be equal. Counting the inked pixels proves that something
        // was drawn in both cases.
        int inked = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                ASSERT_EQ(grid.pixel(x, y), oneByOne.pixel(x, y)) << "bottom " << bottom << " at " << x << "," << y;
                inked += grid.pixel(x, y) != 0;
            }
        EXPECT_GT(inked, 10) << "bottom " << bottom;
    }
}

TEST_F(Axis, SchemeColoursAreReadAtPaintTime) {
    axis.Draw(dc);
    const gfx::Color before = dc.opsOf(gfx::OpKind::TextOut)[0].state.textColor;
    EXPECT_EQ(before, *fx.scheme.colorSlot("HQC_KLINE_GRADUATION_TEXT"));
    // The axis object stays the same and only the scheme's style changes. A colour kept from
    // construction or from the first paint would fail the last comparison.
    fx.scheme.SetCurStyleName("ZelmWhite");
    dc.clear();
    axis.Draw(dc);
    EXPECT_EQ(dc.opsOf(gfx::OpKind::TextOut)[0].state.textColor, *fx.scheme.colorSlot("HQC_KLINE_GRADUATION_TEXT"));
}

TEST_F(Axis, ThePercentAxisFindsItsStepAndStopsWithoutAReference) {
    // 60 pixels per value: 5 % of 10 is 30 pixels, 10 % is 60.
    vc.SetMapOfWindow(0, 400, 300, 600);
    // The span of 10 values over 600 pixels makes 60 pixels a value, and the bottom row 400 less
    // (10 - 5) x 60 gives row 100 for the reference.
    vc.SetAxisInfo(100, 10, 0, 5);  // 5 .. 15, the reference 10 at row 100
    TKLinePercent2CoordinateRender percent(fx.owner);
    percent.SetVC(&vc);
    percent.SetrcDraw({0, -200, 300, 400});
    percent.ZeroRef = 10;
    percent.Draw(dc);
    // The search passes over 5 %, whose 30 pixels are too close for labels, and settles on 10 %,
    // whose labels stand 60 pixels apart.
    EXPECT_EQ(percent.LastStep(), 10);
    const auto texts = dc.texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "0%");
    EXPECT_EQ(texts[1], "10%");
    EXPECT_EQ(texts[2], "20%");
    // The labels above the reference are written first, so the place of -10% depends on how many
    // of them fit. It is looked up instead of indexed.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "-10%"), texts.end());

    dc.clear();
    // No percentage can be taken of a zero reference. Only the 0% label is drawn, and LastStep
    // falls back from the 10 of the previous paint to 0.
    percent.ZeroRef = 0;
    percent.Draw(dc);
    EXPECT_EQ(dc.texts(), (std::vector<std::string>{"0%"}));
    EXPECT_EQ(percent.LastStep(), 0);
}

TEST(PixelMath, ConversionsTruncateOrRoundHalfToEvenInsideTheLimits) {
    // Against the library's own truncation and rounding of the clamped
    // value: halves, signs, the limits, infinities and NaN.
    const double inf = std::numeric_limits<double>::infinity();
    // The list picks inputs that shortcuts get wrong. Adding 0.5 to 0.49999999999999994 gives
    // exactly 1.0 in a double, so rounding by "add a half and cut" would answer 1 instead of 0.
    // Values such as 3e9 do not fit an int and must be clamped before the cast.
    for (double v : {0.0,
                     -0.0,
                     0.5,
                     1.5,
                     2.5,
                     -0.5,
                     -1.5,
                     -2.5,
                     0.49999999999999994,
                     7.999999,
                     -7.999999,
                     123456.5,
                     -123456.5,
                     1e9,
                     1e9 + 0.5,
                     -1e9,
                     -1e9 - 0.5,
                     3e9,
                     -3e9,
                     1e300,
                     -1e300,
                     inf,
                     -inf,
                     std::numeric_limits<double>::denorm_min(),
                     -std::numeric_limits<double>::denorm_min()}) {
        // The expected value is clamped first and converted second, the order the conversions have
        // to match. std::nearbyint follows the current rounding mode, by default half to even: 0.5
        // gives 0, while 1.5 and 2.5 both give 2.
        const double held = std::fmax(-pixel::kLimit, std::fmin(pixel::kLimit, v));
        EXPECT_EQ(pixel::Trunc(v), static_cast<int>(std::trunc(held))) << v;
        EXPECT_EQ(pixel::RoundHalfEven(v), static_cast<int>(std::nearbyint(held))) << v;
    }
    // NaN is tested apart from the loop because std::fmin returns the other operand for it: the
    // clamped value would be kLimit, while the conversions give 0.
    EXPECT_EQ(pixel::Trunc(std::nan("")), 0);
    EXPECT_EQ(pixel::RoundHalfEven(std::nan("")), 0);
    EXPECT_EQ(pixel::RoundHalfEven(2.5), 2);
    // Truncation goes towards zero, so this is -7 and not the floor, -8.
    EXPECT_EQ(pixel::Trunc(-7.9), -7);
}

TEST(VolumeUnits, AmountsAndRoundRanges) {
    // The unit is chosen by magnitude, then the quotient is rounded to the given decimals:
    // 123456789 / 1e8 is 1.23 and 56789 / 1e4 is 5.7. Below 10000 no unit is used, and a negative
    // amount takes the same unit as its positive twin.
    EXPECT_EQ(TVolumeCoordinateRender::FormateAmount(123456789, 2), "1.23亿");
    EXPECT_EQ(TVolumeCoordinateRender::FormateAmount(56789, 1), "5.7万");
    EXPECT_EQ(TVolumeCoordinateRender::FormateAmount(9999, 0), "9999");
    EXPECT_EQ(TVolumeCoordinateRender::FormateAmount(-56789, 1), "-5.7万");
    struct Case {
        double value, high, unit;
    };
    // In each case the top is three units: 12345 gets 3 x 10000 and 6000 gets 3 x 5000. The value
    // 3e10 lies exactly on its top and is not pushed to a larger range.
    for (const Case& c :
         {Case{12345, 30000, 10000}, Case{6000, 15000, 5000}, Case{3e10, 300e8, 100e8}, Case{1234, 3000, 1000}}) {
        double high = -1, unit = -1;
        TVolumeCoordinateRender::GetRoundVolume(c.value, high, unit);
        EXPECT_DOUBLE_EQ(high, c.high) << c.value;
        EXPECT_DOUBLE_EQ(unit, c.unit) << c.value;
    }
    // The -1 marks show whether the outputs were written: for a value as small as 4 they are left
    // alone, so a caller has to initialise them.
    double high = -1, unit = -1;
    TVolumeCoordinateRender::GetRoundUnit(4, high, unit);
    EXPECT_EQ(high, -1);
    EXPECT_EQ(unit, -1);
    TVolumeCoordinateRender::GetRoundUnit(12345, high, unit);
    // The range here is two units, while GetRoundVolume gives 30000 for the same value.
    EXPECT_EQ(high, 20000);
    EXPECT_EQ(unit, 10000);
}

}  // namespace
}  // namespace widgets::test
