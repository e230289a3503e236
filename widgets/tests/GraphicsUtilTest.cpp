/*
 * Checks the drawing helpers mainly through RecordingCanvas, which lists the calls made with their
 * points, text and state, so places and order can be compared exactly. The box, side and square
 * mark helpers paint a real bitmap through ImageCanvas and are read back by pixel. Expected text
 * positions rest on one fact: the recording canvas makes a character of the -12 font 6 pixels
 * wide.
 */
#include "widgets/UGraphicsUtil.h"

#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace widgets {
namespace {

TEST(GraphicsUtil, RectHelpers) {
    TGPRect r(0, 0, 100, 100);
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(r.rc(), (gfx::Rect{1, 2, 97, 96}));
    gfx::Point c;
    RectCenter({0, 0, 5, 5}, c);
    EXPECT_EQ(c, (gfx::Point{2, 2}));
    gfx::Rect out;
    // Halves round to the even number: (10 - 5) / 2 = 2.5 gives 2, while 1.5 and 3.5 below give 2
    // and 4. Changing the rounding would shift centred items by a pixel.
    CenterRectInRect({0, 0, 10, 10}, 5, 5, out);
    EXPECT_EQ(out.left, 2);  // Round(2.5) = 2
    CenterRectInRect({0, 0, 10, 10}, 7, 3, out);
    EXPECT_EQ(out, (gfx::Rect{2, 4, 9, 7}));  // Round(1.5) = 2, Round(3.5) = 4
    gfx::Rect n{9, 9, 1, 1};
    NormalizeRect(n);
    EXPECT_EQ(n, (gfx::Rect{1, 1, 9, 9}));
    ClipRectTo(n, {3, 0, 20, 5});
    EXPECT_EQ(n, (gfx::Rect{3, 1, 9, 5}));
    // Ties go to the even digit here too: 0.25 gives 0.2, not 0.3.
    EXPECT_DOUBLE_EQ(RoundToDecimals(1, 0.25), 0.2);
    // Above the largest signed 32-bit value; a signed conversion would print a negative number.
    EXPECT_EQ(CardinalToStr(0x80000001u), "2147483649");
    EXPECT_TRUE(TGPRect().IsRectNull());
}

// The buffer grows before it is quite full: 2046 points still fit in 2048, the next one doubles
// it. The polyline and the rectangle go out in a single call, told apart by the counts.
TEST(GraphicsUtil, PointBufferDoublesAndDrawsInOneCall) {
    TPolyLines buf;
    buf.StartPoly();
    for (int i = 0; i < 2046; ++i)
        buf.AddPoint({i, i});
    EXPECT_EQ(buf.Capacity(), 2048);
    buf.AddPoint({7, 8});  // the 2047th point doubles first
    EXPECT_EQ(buf.Capacity(), 4096);
    buf.EndPoly();
    buf.AddRect({0, 0, 4, 3});
    gfx::RecordingCanvas c;
    buf.Draw(c);
    ASSERT_EQ(c.ops().size(), 1u);
    const gfx::RecordedOp& op = c.ops()[0];
    EXPECT_EQ(op.kind, gfx::OpKind::PolyPolyline);
    // A rectangle takes 5 points, as the first corner is repeated to close it.
    EXPECT_EQ(op.counts, (std::vector<int>{2047, 5}));
    EXPECT_EQ(op.points[1000], (gfx::Point{1000, 1000}));
    EXPECT_EQ(op.points[2046], (gfx::Point{7, 8}));
    // The rectangle starts at index 2047, so 2049 is its third point, the bottom right corner.
    EXPECT_EQ(op.points[2049], (gfx::Point{4, 3}));
    buf.Reset();
    // Reset keeps the memory gained.
    EXPECT_EQ(buf.Capacity(), 4096);
    TPolygons shapes;
    shapes.AddRect({0, 0, 2, 2});
    shapes.Draw(c);
    EXPECT_EQ(c.ops().back().kind, gfx::OpKind::PolyPolygon);
}

TEST(GraphicsUtil, NumberRenderer) {
    TNumRender n;
    n.SetFONT(gfx::Font{"Arial", -12});
    gfx::RecordingCanvas c;
    n.SetNumber(2.5);
    n.SetPrecision(3);
    // With 1 as the last argument nothing is drawn; with 2 the number ends at the right edge:
    // "2.500" is 5 * 6 = 30 pixels wide and starts at 70.
    n.Draw(c, {0, 0, 100, 20}, 1);
    EXPECT_TRUE(c.ops().empty());
    n.Draw(c, {0, 0, 100, 20}, 2);
    ASSERT_EQ(c.texts(), (std::vector<std::string>{"2.500"}));
    EXPECT_EQ(c.ops()[0].points[0], (gfx::Point{100 - 30, 0}));

    struct Case {
        double v;
        int p;
        const char* i;
        const char* f;
    };
    // The sign stays with the whole part, the fraction keeps its leading zeros ("05", "007"), and
    // precision 0 still gives "0" as the fraction.
    const Case cases[] = {{-1.25, 2, "-1", "25"}, {1.05, 2, "1", "05"}, {12.0, 0, "12", "0"}, {3.007, 3, "3", "007"}};
    for (const Case& k : cases) {
        n.SetNumber(k.v);
        n.SetPrecision(k.p);
        EXPECT_EQ(n.UnderLineParts(), std::make_pair(std::string(k.i), std::string(k.f))) << k.v;
    }
    gfx::RecordingCanvas u;
    n.SetFONTFLOAT(gfx::Font{"Arial", -12, 0, 0, false, true});
    n.SetNumber(-1.25);
    n.SetPrecision(2);
    // Drawn from the right: first the fraction in its own underlined font at 100 - 12 = 88, then
    // the whole part "-1" at 88 - 12 = 76.
    n.DrawUnderLine(u, {0, 0, 100, 20}, 2);
    ASSERT_EQ(u.ops().size(), 2u);
    EXPECT_EQ(u.ops()[0].text, "25");
    EXPECT_EQ(u.ops()[0].points[0].x, 88);
    EXPECT_TRUE(u.ops()[0].state.font.underline);
    EXPECT_EQ(u.ops()[1].points[0].x, 76);
}

TEST(GraphicsUtil, LogScale) {
    TLogCoordTransUtil l;
    // Values are scaled as base 2 logarithms of their ratio to the reference: 200 / 100 gives 1,
    // 50 / 100 gives -1.
    l.SetValues(200, 50, 100, 2);
    EXPECT_DOUBLE_EQ(l.Max(), 1);
    EXPECT_DOUBLE_EQ(l.Min(), -1);
    EXPECT_DOUBLE_EQ(l.Length(), 2);
    // The ratio cannot be formed with a zero reference, so the whole call is dropped and the
    // earlier 200 stays.
    l.SetValues(400, 25, 0, 2);  // zero reference: unchanged
    EXPECT_DOUBLE_EQ(l.ValueMax(), 200);
    EXPECT_DOUBLE_EQ(l.GetValueByLog(1), 200);
    // 2 to the power 1e6 overflows a double; the answer is then 0 instead of infinity.
    EXPECT_EQ(l.GetValueByLog(1e6), 0);
    l.SetValues(200, 50, 100, 2);
}

// "abc" takes 18 pixels; "defghij" needs 42 and would end at 60, past the edge at 50, so it is
// drawn with an ellipsis in 18..50. "kl" is not drawn at all. The item's width stays the full 42,
// not the 32 it was given.
TEST(GraphicsUtil, MultiTextCutsThePieceThatPassesTheEdge) {
    TMultiText row;
    row.Rect = {0, 0, 50, 20};
    for (const char* t : {"abc", "defghij", "kl"}) {
        MtTextItem item;
        item.strText = t;
        row.AddText(item);
    }
    gfx::RecordingCanvas c;
    c.setFont(gfx::Font{"Arial", -12});  // 6 pixels a character
    row.Draw(c);
    ASSERT_EQ(c.ops().size(), 2u);
    EXPECT_EQ(c.ops()[0].kind, gfx::OpKind::TextOut);
    EXPECT_EQ(c.ops()[1].kind, gfx::OpKind::DrawText);
    EXPECT_EQ(c.ops()[1].rect, (gfx::Rect{18, 0, 50, 20}));
    EXPECT_EQ(c.ops()[1].flags, gfx::DT_SINGLELINE | gfx::DT_END_ELLIPSIS);
    EXPECT_EQ(row.Items()[1].nWidth, 42);
}

TEST(GraphicsUtil, EnhancedTextBackgroundsAndHint) {
    TEnhanceMultiText row;
    row.Rect = {0, 0, 100, 20};
    EnhMtTextItem item;
    item.strText = "ab";
    item.bSpecialWidth = true;
    item.nWidth = 40;
    item.dwAlign = 1;
    // Limits the background to the text: 12 pixels centred in the item's 40 start at (40 - 12) / 2
    // = 14, so 14..26 is filled.
    item.bBrushTextOnly = true;
    item.brushBk = gfx::Brush::solid(0xFF);
    item.bShowHint = true;
    item.strHint = "hint";
    item.nXOffSet = 10;
    item.nYOffSet = 4;
    row.AddText(item);
    gfx::RecordingCanvas c;
    c.setFont(gfx::Font{"Arial", -12});
    row.Draw(c);
    const auto fills = c.opsOf(gfx::OpKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, (gfx::Rect{14, 0, 26, 20}));  // centred text width 12
    const auto hint = c.opsOf(gfx::OpKind::Polygon);
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0].points[0], (gfx::Point{8, 2}));
    EXPECT_EQ(hint[0].points[4], (gfx::Point{5, 2 + 14 + 5}));
    EXPECT_EQ(c.texts(), (std::vector<std::string>{"ab", "hint"}));
}

TEST(GraphicsUtil, AlignedText) {
    gfx::RecordingCanvas c;
    c.setFont(gfx::Font{"Arial", -12});
    DrawAlignedText(c, "abcd", {0, 0, 100, 30}, 3, false);  // centre and right: right
    EXPECT_EQ(c.ops().back().points[0], (gfx::Point{76, 0}));
    // 60 pixels of text centred in a rectangle 10 wide would start at -15; the start is held at
    // the rectangle's left and top instead.
    DrawAlignedText(c, "abcdefghij", {10, 10, 20, 15}, 1 | 4, true);
    EXPECT_EQ(c.ops().back().points[0], (gfx::Point{10, 10}));
    const std::size_t n = c.ops().size();
    // A rectangle without width and an empty text each draw nothing, so the call count must not
    // move.
    DrawAlignedText(c, "x", {5, 5, 5, 10}, 0, false);
    DrawAlignedText(c, "", {0, 0, 10, 10}, 0, false);
    EXPECT_EQ(c.ops().size(), n);
}

TEST(GraphicsUtil, GradientsAndRamps) {
    gfx::RecordingCanvas c;
    const TGradinetInfoList stops{{0x0000FF, 2}, {0x00FF00, 2}, {0xFF0000, 2}};
    // Mode 0 blends between neighbouring stops, so three stops make two fills. Mode 2 gives each
    // stop one plain block, 60 / 3 = 20 wide. Mode 1 makes as many bands as the weights add up to,
    // 2 + 2 + 2 = 6.
    GradientFillRect(c, {0, 0, 60, 10}, stops, 0, true);
    auto g = c.opsOf(gfx::OpKind::GradientFill);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].rect, (gfx::Rect{0, 0, 30, 10}));
    EXPECT_EQ(g[1].rect, (gfx::Rect{30, 0, 60, 10}));
    EXPECT_EQ(g[1].color2, 0xFF0000u);
    c.clear();
    GradientFillRect(c, {0, 0, 60, 10}, stops, 2, true);
    auto blocks = c.opsOf(gfx::OpKind::FillRect);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[2].rect, (gfx::Rect{40, 0, 60, 10}));
    c.clear();
    GradientFillRect(c, {0, 0, 61, 10}, stops, 1, true);  // six bands of Round(61 / 6) = 10
    auto bands = c.opsOf(gfx::OpKind::FillRect);
    ASSERT_EQ(bands.size(), 6u);
    EXPECT_EQ(bands[0].brush.color, 0x0000FFu);
    EXPECT_EQ(bands[5].rect, (gfx::Rect{50, 0, 61, 10}));  // the last band ends at Right

    TColorList ramp;
    // With the flag off the middle colour is ignored: entry 2 is 128, not 0. With it on, the ramp
    // passes through the middle at half its length, 100 at entry 2. The end colour itself is not
    // reached in either case.
    BuildColorRamp(0x000000, 0, 0x0000FF, ramp, false, 4);
    EXPECT_EQ(ramp, (TColorList{0, 64, 128, 192}));
    BuildColorRamp(0x000000, 0x000064, 0x0000C8, ramp, true, 4);
    EXPECT_EQ(ramp, (TColorList{0, 50, 100, 150}));
}

TEST(GraphicsUtil, FramesLinesAndArrowsInPixels) {
    gfx::Bitmap b(20, 20);
    gfx::ImageCanvas c(b);
    // The last two sizes are a width and a height: from 2, they cover x 2..11 and y 2..9. The
    // corners at (11, 2) and (2, 9), where strips of both colours meet, take the second colour.
    DrawBox3D(c, 2, 2, 10, 8, 0xFFFFFF, 0x0000FF);
    EXPECT_EQ(b.pixel(2, 2), 0xFFFFFFu);  // top-left strips
    EXPECT_EQ(b.pixel(10, 2), 0xFFFFFFu);
    EXPECT_EQ(b.pixel(11, 2), 0x0000FFu);  // right strip at x + cx - 1
    EXPECT_EQ(b.pixel(11, 9), 0x0000FFu);
    EXPECT_EQ(b.pixel(2, 9), 0x0000FFu);  // bottom strip at y + cy - 1
    EXPECT_EQ(b.pixel(12, 2), 0u);
    EXPECT_EQ(c.bkColor(), 0x0000FFu);  // the fill leaves the background colour set

    gfx::Bitmap s(20, 20);
    gfx::ImageCanvas sc(s);
    const gfx::Pen before = gfx::Pen::solid(0x00FF00);
    sc.setPen(before);
    // 2 | 8 selects the right and bottom sides. They are drawn on coordinate 10 itself, the
    // rectangle's own right and bottom, not one pixel inside.
    DrawRectSides(sc, gfx::Pen::solid(0xFFFFFF), {2, 2, 10, 10}, 2 | 8);
    EXPECT_EQ(s.pixel(10, 5), 0xFFFFFFu);
    EXPECT_EQ(s.pixel(5, 10), 0xFFFFFFu);
    EXPECT_EQ(s.pixel(2, 5), 0u);
    EXPECT_EQ(sc.pen(), before);  // the previous pen is back
    // Takes the pen selected in the canvas, so it also depends on the green pen having been put
    // back. Of the 8 rows, 6 are marked.
    DrawSquareMark(sc, {0, 12, 4, 20});
    int marked = 0;
    for (int y = 12; y < 20; ++y)
        marked += s.pixel(1, y) == 0x00FF00u;
    EXPECT_EQ(marked, 6);

    gfx::RecordingCanvas r;
    // Pen A draws the first line and pen B the last, so the two sides of the arrow can differ in
    // shade.
    DrawSortArrow(r, {0, 0, 18, 17}, true, gfx::Pen::solid(1), gfx::Pen::solid(2));
    ASSERT_EQ(r.ops().size(), 3u);
    EXPECT_EQ(r.ops()[0].points, (std::vector<gfx::Point>{{8, 5}, {5, 11}}));
    EXPECT_EQ(r.ops()[0].state.pen.color, 1u);
    EXPECT_EQ(r.ops()[2].points, (std::vector<gfx::Point>{{12, 10}, {9, 4}}));
    EXPECT_EQ(r.pen().color, 2u);  // pen B stays selected
}

}  // namespace
}  // namespace widgets
