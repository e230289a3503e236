// The minute renderers on the recording canvas: the grid steps and labels of
// the price area with their colours, whole-number labels, the time lines by
// mark kind, the volume and open-interest labels and the indicator pane's
// marker and zero line.

#include "quotes/charts/minute/MinuteRender.h"

#include "platform/gfx/RecordingCanvas.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <set>

namespace quotes::charts {
namespace {

using gfx::OpKind;

// Each test sets the window map first and then the axis, attaches the mapping to a renderer and
// reads back what the canvas recorded.
struct Render : ::testing::Test {
    widgets::TColorMgrEx scheme;
    widgets::TVirtualCoordinate vc;
    gfx::RecordingCanvas dc{800, 400};

    gfx::Color Key(const char* key) const { return *scheme.colorSlot(key); }

    // The rows of the horizontal lines drawn across x1 .. x2 in a colour.
    std::set<int> Rows(int x1, int x2, gfx::Color colour) const {
        // A set, so a row drawn twice counts once and the drawing order does not matter. Columns
        // below keeps both repeats and order, which its test compares exactly.
        std::set<int> rows;
        for (const gfx::RecordedOp& op : dc.opsOf(OpKind::Polyline))
            if (op.points.size() == 2 && op.points[0].y == op.points[1].y && op.points[0].x == x1 &&
                op.points[1].x == x2 && op.state.pen.color == colour)
                rows.insert(op.points[0].y);
        return rows;
    }
    // The columns of the vertical lines drawn in a colour.
    std::vector<int> Columns(gfx::Color colour) const {
        std::vector<int> cols;
        for (const gfx::RecordedOp& op : dc.opsOf(OpKind::Polyline))
            if (op.points.size() == 2 && op.points[0].x == op.points[1].x && op.points[0].y != op.points[1].y &&
                op.state.pen.color == colour)
                cols.push_back(op.points[0].x);
        return cols;
    }
};

TEST_F(Render, ThePriceGridIsSymmetricAboutTheCentreWithItsColours) {
    // 128 rows over 8: 20 rows are 1.25, half the axis holds 3 steps: 7 lines.
    vc.SetMapOfWindow(200, 138, 241, 128);
    // The axis holds 241 points across and a value range of 8 up from 96, so it runs from 96 to
    // 104 with 100 at the centre.
    vc.SetAxisInfo(241, 8, 0, 96);
    TMinuteFixRender r(&scheme);
    r.VC = &vc;
    r.DrawRightText = true;
    int count = 0;
    double step = 0;
    // Half the axis is 4, and 4 / 1.25 is 3.2, cut to 3 steps. Stretching them to fill the half
    // exactly gives 4 / 3 each, so that a line falls on the centre and on both ends.
    r.CalcGridSteps(count, step);
    EXPECT_EQ(count, 6);
    EXPECT_NEAR(step, 4.0 / 3, 1e-12);
    r.Draw(dc);
    EXPECT_EQ(Rows(200, 441, Key("HQC_DOTLINE")).size(), 7u);

    const std::vector<gfx::RecordedOp> texts = dc.opsOf(OpKind::TextOut);
    // Each of the seven lines writes its price and then its percentage, from the top down, so the
    // even entries are prices and the odd ones percentages.
    ASSERT_EQ(texts.size(), 14u);
    const char* prices[] = {"104.00", "102.67", "101.33", "100.00", "98.67", "97.33", "96.00"};
    // The percentages carry no sign: 1.33% appears both above and below the centre, and only the
    // colour tells a rise from a fall.
    const char* percents[] = {"4.00%", "2.67%", "1.33%", "0.00%", "1.33%", "2.67%", "4.00%"};
    for (int e = 0; e < 7; ++e) {
        const gfx::RecordedOp& price = texts[std::size_t(2 * e)];
        const gfx::RecordedOp& percent = texts[std::size_t(2 * e + 1)];
        EXPECT_EQ(price.text, prices[e]);
        EXPECT_EQ(percent.text, percents[e]);
        const gfx::Color want = e < 3 ? Key("HQC_PRICEUP") : e == 3 ? Key("HQC_PRICESAME") : Key("HQC_PRICEDOWN");
        EXPECT_EQ(price.state.textColor, want) << e;
        EXPECT_EQ(percent.state.textColor, want) << e;
    }
}

TEST_F(Render, PricesAboveTenThousandAreWholeNumbers) {
    vc.SetMapOfWindow(200, 138, 241, 128);
    // The axis runs from 10000 to 10800. The bottom label is exactly ten thousand and is still
    // written without decimals.
    vc.SetAxisInfo(241, 800, 0, 10000);
    TMinuteFixRender r(&scheme);
    r.VC = &vc;
    r.Draw(dc);
    const std::vector<std::string> texts = dc.texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "10800");
    EXPECT_EQ(texts.back(), "10000");
}

TEST_F(Render, TimeLinesFollowTheMarkKinds) {
    const TScaleInfoList marks = {
        {1, "", "", 10, MinuteScaleType::StartScale},  {2, "", "", 10, MinuteScaleType::NormalScale},
        {3, "", "", 10, MinuteScaleType::MiddleScale}, {4, "", "", 10, MinuteScaleType::BoldScale},
        {5, "", "", 10, MinuteScaleType::Unknown},     {6, "", "", 0, MinuteScaleType::EndScale},
    };
    vc.SetMapOfWindow(100, 200, 100, 100);  // two pixels a minute
    vc.SetAxisInfo(50, 10, 0, 0);
    const gfx::Color grid = Key("HQC_DOTLINE");
    struct Case {
        bool middle, normal;
        std::vector<int> cols;
    };
    // Each mark stands where the spans before it end: ten minutes are 20 pixels, so the marks fall
    // at 100, 120, 140 and so on to 200. Middle and bold marks draw two adjacent columns. The
    // normal switch also governs the bold mark at 160, the unknown kind at 180 draws nothing, and
    // the start and end lines ignore both switches.
    const Case cases[] = {
        {true, true, {100, 120, 140, 141, 160, 161, 200}},
        {false, true, {100, 120, 160, 161, 200}},
        {true, false, {100, 140, 141, 200}},
    };
    for (const Case& c : cases) {
        dc.clear();
        TVolumeFixRender r(&scheme);
        r.VC = &vc;
        r.ScaleList = &marks;
        r.MinIndent = 1000;  // no value grid
        r.DrawMiddleLine = c.middle;
        r.DrawNormalLine = c.normal;
        r.Draw(dc);
        EXPECT_EQ(Columns(grid), c.cols);
    }
}

TEST_F(Render, VolumeLabelsSitInBothBoxes) {
    vc.SetMapOfWindow(100, 200, 100, 100);
    vc.SetAxisInfo(50, 1000, 0, 0);  // 20 rows are 200: five steps
    TVolumeFixRender r(&scheme);
    r.VC = &vc;
    r.DrawRightText = true;
    r.Draw(dc);
    const std::vector<gfx::RecordedOp> texts = dc.opsOf(OpKind::DrawText);
    // The bottom and top values, 0 and 1000, get no label. That leaves 200, 400, 600 and 800, each
    // written left and then right.
    ASSERT_EQ(texts.size(), 8u);  // steps 1 .. 4, left and right
    EXPECT_EQ(texts[0].text, "200.00");
    // The area spans 100 to 200, so both label boxes stand three pixels off its sides.
    EXPECT_EQ(texts[0].rect.right, 97);
    EXPECT_EQ(texts[1].rect.left, 203);
    EXPECT_EQ(texts[0].state.textColor, Key("HQC_VOLUMEVALUE"));
}

TEST_F(Render, PositionCaptionAtTheBottomLine) {
    vc.SetMapOfWindow(100, 200, 100, 100);
    vc.SetAxisInfo(50, 100, 0, 950);
    TPositionFixRender r(&scheme);
    r.VC = &vc;
    r.TextColor = 0x123456;
    r.ScaleName = "持仓量";
    r.Draw(dc);
    const std::vector<std::string> texts = dc.texts();
    ASSERT_FALSE(texts.empty());
    // The caption is written after the value labels, and its box ends on the area's bottom row,
    // 100 + 100. The labels take the renderer's TextColor, not a colour from the scheme.
    EXPECT_EQ(texts.back(), "持仓量");
    EXPECT_EQ(dc.opsOf(OpKind::DrawText).back().rect.bottom, 200);
    EXPECT_EQ(dc.opsOf(OpKind::DrawText).front().state.textColor, 0x123456u);
}

TEST_F(Render, IndicatorPaneMarkerAndZeroLine) {
    vc.SetMapOfWindow(100, 200, 100, 100);
    // The axis runs from -50 to 50, which puts zero halfway up the 100 rows that start at 100, at
    // row 150.
    vc.SetAxisInfo(50, 100, 0, -50);
    TMinuteIndexRender r(&scheme);
    r.VC = &vc;
    r.MinIndent = 30;
    r.ShowZeroLine = true;
    r.DrawRightText = true;
    r.Draw(dc);
    // The zero line at row 150 and the marker right of the area.
    EXPECT_TRUE(Rows(100, 200, Key("HQC_DOTLINE")).count(150));
    const std::vector<gfx::RecordedOp> fills = dc.opsOf(OpKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    // The marker starts at the area's right edge and reaches beyond its height, from 20 rows above
    // the top to 2 below the bottom. It is drawn without setting IsSelected, so a new renderer
    // counts as selected.
    EXPECT_EQ(fills[0].rect, (gfx::Rect{200, 80, 257, 202}));
    EXPECT_EQ(fills[0].brush.color, Key("HQC_AREASTATBG"));
    // Labels without a format item in the rise colour.
    EXPECT_EQ(dc.opsOf(OpKind::DrawText).front().state.textColor, Key("HQC_PRICEUP"));
    // Not selected: no marker.
    dc.clear();
    r.IsSelected = false;
    r.Draw(dc);
    EXPECT_TRUE(dc.opsOf(OpKind::FillRect).empty());
}

// Without VC set, each renderer has to return before its first drawing call. That includes the
// indicator pane's marker, which is on by default.
TEST_F(Render, NothingWithoutAMap) {
    TMinuteFixRender price(&scheme);
    TVolumeFixRender volume(&scheme);
    TMinuteIndexRender index(&scheme);
    price.Draw(dc);
    volume.Draw(dc);
    index.Draw(dc);
    EXPECT_TRUE(dc.ops().empty());
}

}  // namespace
}  // namespace quotes::charts
