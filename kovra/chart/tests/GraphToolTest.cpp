// The drawing helpers on the recording canvas.
#include <gtest/gtest.h>

#include <set>

#include "kovra/chart/uZrKovraGraphTool.h"
#include "platform/gfx/RecordingCanvas.h"

using namespace kovra;

namespace {

std::vector<gfx::RecordedOp> lines(const gfx::RecordingCanvas& c) { return c.opsOf(gfx::OpKind::Polyline); }

}  // namespace

// The table part must match entry by entry, while the random part can be checked only by its
// range, its spread and its effect on the index.
TEST(GraphTool, SeriesColoursRunThroughTheTableThenComeFromOneGenerator) {
    // The index is a global, so it is set to 0 before the first call; any other start would shift
    // every comparison with the table.
    SeriesColorIndex = 0;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(GetNextSeriesColor(), SeriesColors[i]) << i;
    EXPECT_EQ(SeriesColors[0], static_cast<TColor>(gfx::rgb(79, 129, 189)));
    // Past the table: random components below 255, not one colour repeated.
    std::set<TColor> seen;
    for (int i = 0; i < 50; ++i) {
        const gfx::Color c = ColorToRGB(GetNextSeriesColor());
        EXPECT_LT(gfx::redOf(c), 255);
        EXPECT_LT(gfx::greenOf(c), 255);
        EXPECT_LT(gfx::blueOf(c), 255);
        seen.insert(static_cast<TColor>(c));
    }
    // 50 random draws may hold a few repeats, so the bound of 40 leaves room for them, yet one
    // colour returned again and again still fails.
    EXPECT_GT(seen.size(), 40u);
    // The twelfth table colour moved the index to 12, and the 50 random calls after it left it
    // there.
    EXPECT_EQ(SeriesColorIndex, 12);
    SeriesColorIndex = 0;
    EXPECT_EQ(GetNextSeriesColor(), SeriesColors[0]);
}

TEST(GraphTool, SystemColoursResolveThroughOneTable) {
    EXPECT_EQ(ColorToRGB(clInfoBk), gfx::rgb(255, 255, 225));
    EXPECT_EQ(ColorToRGB(clHighlight), gfx::rgb(0, 120, 215));
    EXPECT_EQ(ColorToRGB(clBtnFace), gfx::rgb(240, 240, 240));
    // The top byte is 0 here, so the system table is not consulted and the value passes through.
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
    EXPECT_EQ(XorColor(clBlack, clWhite), 0xFFFFFF);
    // Both colours are resolved before the XOR: 255 ^ 255 = 0 for red and green, 225 ^ 255 = 30
    // for blue.
    EXPECT_EQ(XorColor(clInfoBk, clWhite), static_cast<TColor>(gfx::rgb(0, 0, 30)));
}

TEST(GraphTool, ASelectedMarkerIsWhiteAndAnEmptyDotThenHighlighted) {
    gfx::RecordingCanvas c;
    DrawMarker(c, TZrKovraMarkerStyle::ptsSquare, 10, 10, 0x0000FF, true);
    ASSERT_EQ(c.ops().size(), 1u);
    EXPECT_EQ(c.ops()[0].rect, (gfx::Rect{7, 7, 13, 13}));
    // Selection replaces the colour passed in, so the red argument must not show up.
    EXPECT_EQ(c.ops()[0].brush.color, 0xFFFFFFu);
    c.clear();
    DrawMarker(c, TZrKovraMarkerStyle::ptsEmptyDot, 10, 10, 0x0000FF, true);
    const auto e = c.opsOf(gfx::OpKind::Ellipse);
    // The ring is made of two discs, a larger one in the marker colour and a smaller one painted
    // over it.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].state.brush.color, 0xFFFFFFu);
    EXPECT_EQ(e[1].rect, (gfx::Rect{8, 8, 12, 12}));
    EXPECT_EQ(e[1].state.brush.color, ColorToRGB(clHighlight));
    c.clear();
    DrawMarker(c, TZrKovraMarkerStyle::ptsEmptyDot, 10, 10, 0x0000FF, false);
    EXPECT_EQ(c.opsOf(gfx::OpKind::Ellipse)[1].state.brush.color, 0xFFFFFFu);
    c.clear();
    // No case of the switch handles 10, so the call must fall through without drawing.
    DrawMarker(c, static_cast<TZrKovraMarkerStyle>(10), 10, 10, 0, false);
    EXPECT_TRUE(c.ops().empty());
    DrawMarker(c, TZrKovraMarkerStyle::ptsInsect, 10, 10, 0x00FF00, false);
    // Four diagonals plus one stroke up and one down, each from the centre.
    EXPECT_EQ(lines(c).size(), 6u);
}

TEST(GraphTool, ArrowHeadsNeedRoomAndTheEndHeadComesFirst) {
    gfx::RecordingCanvas c;
    using S = TZrKovraArrowHeadStyle;
    const auto small = TZrKovraArrowHeadWidthStyle::ahwsSmall;
    const auto len = TZrKovraArrowHeadLengthStyle::ahlsSmall;
    // The line is about 7.07 long (the root of 50) and the small head needs 10, so no head is
    // drawn.
    DrawArrowHead(c, 0, 0, 5, 5, 0, S::ahsStartToEnd, small, len);  // shorter than the head
    EXPECT_TRUE(c.ops().empty());
    DrawArrowHeads(c, 0, 0, 100, 0, 0, S::ahsNone, small, len);
    EXPECT_TRUE(c.ops().empty());
    DrawArrowHeads(c, 10, 10, 100, 10, 0, S::ashBidirectionFilled, small, len);
    const auto heads = c.opsOf(gfx::OpKind::Polygon);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0].points[0], (gfx::Point{100, 10}));
    EXPECT_EQ(heads[1].points[0], (gfx::Point{10, 10}));
    // A horizontal head's base lies L back from the tip, its wings W off the line.
    EXPECT_EQ(heads[0].points[1], (gfx::Point{90, 13}));
    // The small head has L = 10 and W = 3, so the base is at 100 - 10 = 90 and the wings at 10 + 3
    // and 10 - 3.
    EXPECT_EQ(heads[0].points[2], (gfx::Point{90, 7}));
    c.clear();
    DrawArrowHead(c, 50, 0, 50, 100, 0, S::ahsStartToEnd, TZrKovraArrowHeadWidthStyle::shwsBig,
                  TZrKovraArrowHeadLengthStyle::shlsBig);  // vertical: horizontal wings, 20 from the tip
    const auto strokes = lines(c);
    ASSERT_EQ(strokes.size(), 2u);
    // The big head has L = 20 and W = 5: y = 100 - 20 = 80, x = 50 - 5 and 50 + 5.
    EXPECT_EQ(strokes[0].points[1], (gfx::Point{45, 80}));
    EXPECT_EQ(strokes[1].points[1], (gfx::Point{55, 80}));
}

TEST(GraphTool, WideStraightLinesAreBuiltFromOnePixelLines) {
    gfx::RecordingCanvas c;
    DrawArrowLine(c, 10, 20, 60, 20, 0x0000FF, 3, TPenStyle::psSolid, TZrKovraArrowHeadStyle::ahsNone,
                  TZrKovraArrowHeadWidthStyle::ahwsSmall, TZrKovraArrowHeadLengthStyle::ahlsSmall);
    const auto l = lines(c);
    // Width 3 gives an offset of 3 / 2 = 1, so the rows are 19, 20 and 21, centred on y = 20.
    ASSERT_EQ(l.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l[std::size_t(i)].points[0], (gfx::Point{10, 19 + i}));
        EXPECT_EQ(l[std::size_t(i)].state.pen.width, 1);
    }
    c.clear();
    DrawPenArrowLine(c, 10, 20, 60, 20, 0x0000FF, 3, TPenStyle::psSolid, TZrKovraArrowHeadStyle::ahsNone,
                     TZrKovraArrowHeadWidthStyle::ahwsSmall, TZrKovraArrowHeadLengthStyle::ahlsSmall);
    ASSERT_EQ(lines(c).size(), 1u);
    EXPECT_EQ(lines(c)[0].state.pen.width, 3);
}

TEST(GraphTool, BoxBordersGrowInwards) {
    gfx::RecordingCanvas c;
    DrawBox(c, 0, 0, 50, 30, false, 0, TZrKovraPatternStyle::psNone, 0, true, 0x00FF00, 2, true);
    const auto l = lines(c);
    // Four sides of two lines each, in the order top, bottom, left, right; the indices below
    // depend on that order.
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[1].points[0], (gfx::Point{0, 1}));   // second top line
    EXPECT_EQ(l[3].points[0], (gfx::Point{0, 29}));  // second bottom line
    EXPECT_EQ(l[7].points[0], (gfx::Point{49, 0}));  // second right line
}

TEST(GraphTool, LinePatternsRepeatEveryThreeOrFourPixels) {
    gfx::RecordingCanvas c;
    DrawPattern(c, TZrKovraPatternStyle::psHorizontal, {0, 0, 10, 9}, 0, true);
    EXPECT_EQ(lines(c).size(), 3u);  // y = 0, 3, 6
    c.clear();
    DrawPattern(c, TZrKovraPatternStyle::psGrid, {0, 0, 9, 9}, 0, true);
    EXPECT_EQ(lines(c).size(), 6u);
    c.clear();
    DrawPattern(c, TZrKovraPatternStyle::psDiagDown, {0, 0, 8, 8}, 0, true);
    // Starts on the left edge at y = 0, 4, 8 give three lines; starts on the top edge at x = 4, 8
    // give two more.
    EXPECT_EQ(lines(c).size(), 3u + 2u);
    c.clear();
    DrawPattern(c, TZrKovraPatternStyle::psDiagCross, {0, 0, 10, 10}, 0, false);
    const auto blits = c.opsOf(gfx::OpKind::Blit);
    ASSERT_EQ(blits.size(), 1u);
    // Without lines the hatch is a single XOR copy, whatever the size of the rectangle.
    EXPECT_EQ(blits[0].flags, static_cast<std::uint32_t>(gfx::Rop3::SrcInvert));
}

TEST(GraphTool, PointsNearLinesAndInRectangles) {
    EXPECT_TRUE(IsPointInRect(0, 0, {0, 0, 5, 5}));
    EXPECT_TRUE(IsPointInRect(5, 5, {0, 0, 5, 5}));
    EXPECT_FALSE(IsPointInRect(6, 5, {0, 0, 5, 5}));
    // 15 apart in x: the whole widened rectangle counts.
    EXPECT_TRUE(IsPointNearLine(0, 0, 15, 100, -8, 100));
    // 16 apart: the diagonal test applies.
    EXPECT_FALSE(IsPointNearLine(0, 0, 16, 100, -8, 100));
    EXPECT_TRUE(IsPointNearLine(0, 0, 100, 100, 50, 50));
    EXPECT_TRUE(IsPointNearLine(0, 100, 100, 0, 50, 50));
    // At x = 50 the line is at y = 50, and 80 is 30 away where 8 is allowed.
    EXPECT_FALSE(IsPointNearLine(0, 0, 100, 100, 50, 80));
    EXPECT_FALSE(IsPointNearLine(0, 0, 100, 100, 200, 200));
}

TEST(GraphTool, AListStateGlyphSitsAtTheRowsRightEnd) {
    gfx::ImageList images(16, 16, 0xFFFFFF);
    images.add(gfx::Bitmap(16, 16, 0x0000FF));
    images.add(gfx::Bitmap(16, 16, 0x00FF00));
    gfx::RecordingCanvas c;
    DrawListStateGlyph(true, c, {0, 20, 100, 40}, 0, 1, images);
    const auto px = c.opsOf(gfx::OpKind::SetPixel);
    // A 16 x 16 image drawn pixel by pixel gives 256 operations. The first lands at 100 - 18 = 82
    // and 20 + 2 = 22, and its green shows that the true flag picked image 1.
    ASSERT_EQ(px.size(), 256u);
    EXPECT_EQ(px.front().points, std::vector<gfx::Point>{(gfx::Point{82, 22})});
    EXPECT_EQ(px.front().color, 0x00FF00u);
}
