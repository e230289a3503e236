#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Objects.h"
#include "platform/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

TEST(Geometry, ColoursAreBgr) {
    EXPECT_EQ(rgb(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(redOf(0x563412), 0x12);
    EXPECT_EQ(blueOf(0x563412), 0x56);
    EXPECT_EQ(Bitmap::toNative(0x563412), 0xFF123456u);
    EXPECT_EQ(Bitmap::fromNative(0xFF123456u), 0x563412u);
}

TEST(Geometry, RectRulesFollowGdi) {
    const Rect r{0, 0, 10, 5};
    EXPECT_TRUE(r.contains({9, 4}));
    EXPECT_FALSE(r.contains({10, 4}));  // right edge is outside
    EXPECT_TRUE((Rect{3, 3, 3, 9}).isEmpty());

    Rect out;
    EXPECT_FALSE(intersectRect(out, {0, 0, 5, 5}, {5, 0, 9, 5}));  // touching edges do not meet
    EXPECT_EQ(out, Rect{});
    EXPECT_TRUE(unionRect(out, {}, {1, 2, 3, 4}));  // an empty operand is ignored
    EXPECT_EQ(out, (Rect{1, 2, 3, 4}));

    struct Case {
        Rect a, b, want;
        bool nonEmpty;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 0, 10, 4}, {0, 4, 10, 10}, true},    // cuts the top off
        {{0, 0, 10, 10}, {6, -1, 12, 11}, {0, 0, 6, 10}, true},   // cuts the right side off
        {{0, 0, 10, 10}, {2, 2, 5, 5}, {0, 0, 10, 10}, true},     // a hole: unchanged
        {{0, 0, 10, 10}, {-1, -1, 11, 11}, {0, 0, 0, 0}, false},  // covered
    };
    for (const Case& c : cases) {
        EXPECT_EQ(subtractRect(out, c.a, c.b), c.nonEmpty);
        EXPECT_EQ(out, c.want);
    }
}

TEST(Geometry, RegionKeepsPixelSets) {
    Region r(Rect{0, 0, 10, 10});
    r.subtract({3, 3, 6, 6});
    EXPECT_FALSE(r.contains({4, 4}));
    EXPECT_TRUE(r.contains({2, 4}));
    EXPECT_EQ(r.bounds(), (Rect{0, 0, 10, 10}));
    r.unite({3, 3, 6, 6});
    EXPECT_TRUE(r.samePixels(Region(Rect{0, 0, 10, 10})));
    // Overlapping unions stay disjoint: the pixel count is the union's.
    Region u(Rect{0, 0, 4, 4});
    u.unite({2, 2, 6, 6});
    int area = 0;
    for (const Rect& x : u.rects())
        area += x.width() * x.height();
    EXPECT_EQ(area, 16 + 16 - 4);
    u.intersect(Rect{3, 3, 10, 10});
    EXPECT_TRUE(u.samePixels(Region(Rect{3, 3, 6, 6})));
    u.offset(1, 1);
    EXPECT_TRUE(u.samePixels(Region(Rect{4, 4, 7, 7})));
}

TEST(Geometry, FontHeightFromPoints) {
    EXPECT_EQ(Font::heightFromPoints(9), -12);
    EXPECT_EQ(Font::heightFromPoints(7), -9);         // 9.33 rounds to 9
    EXPECT_EQ(Font::heightFromPoints(22), -29);       // 29.33
    EXPECT_EQ(Font::heightFromPoints(10, 120), -17);  // 16.67 rounds up
}

TEST(Geometry, FaceSubstitution) {
    EXPECT_EQ(substituteFace("宋体", DEFAULT_CHARSET), kCjkFace);
    EXPECT_EQ(substituteFace("黑体", GB2312_CHARSET), kCjkFace);
    EXPECT_EQ(substituteFace("simsun", ANSI_CHARSET), kCjkFace);
    EXPECT_EQ(substituteFace("Tahoma", ANSI_CHARSET), kSansFace);
    EXPECT_EQ(substituteFace("ms sans serif", ANSI_CHARSET), kSansFace);
    EXPECT_EQ(substituteFace("Arial", GB2312_CHARSET), kSansFace);
    EXPECT_EQ(substituteFace("Some Face", GB2312_CHARSET), kCjkFace);
    EXPECT_EQ(substituteFace("Some Face", ANSI_CHARSET), "");
}

TEST(Bitmap, BlitClipsAndCombines) {
    Bitmap dst(4, 4, 0x000000);
    Bitmap src(3, 3, 0x0000FF);
    dst.blit(2, 2, 3, 3, src, 0, 0);  // runs over the right and bottom
    EXPECT_EQ(dst.pixel(3, 3), 0x0000FFu);
    EXPECT_EQ(dst.pixel(1, 1), 0u);
    dst.blit(-1, -1, 3, 3, src, 0, 0);  // negative origin clips the source too
    EXPECT_EQ(dst.pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(dst.pixel(2, 0), 0u);
    dst.blit(0, 0, 4, 4, src, 0, 0, Rop3::SrcInvert);
    EXPECT_EQ(dst.pixel(0, 0), 0u);
    dst.blit(0, 0, 4, 4, src, 0, 0, Rop3::SrcInvert);
    EXPECT_EQ(dst.pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(dst.pixel(9, 9), kInvalidColor);
}

TEST(Bitmap, OverlappingSelfBlitScrolls) {
    Bitmap b(1, 5);
    for (int y = 0; y < 5; ++y)
        b.setPixel(0, y, Color(y + 1));
    b.blit(0, 1, 1, 4, b, 0, 0);  // down by one
    EXPECT_EQ(b.pixel(0, 1), 1u);
    EXPECT_EQ(b.pixel(0, 4), 4u);
    b.blit(0, 0, 1, 4, b, 0, 1);  // and back up
    EXPECT_EQ(b.pixel(0, 0), 1u);
    EXPECT_EQ(b.pixel(0, 3), 4u);
    b.resize(2, 2, 0x7);
    EXPECT_EQ(b.pixel(0, 1), 2u);
    EXPECT_EQ(b.pixel(1, 1), 0x7u);
}

}  // namespace
TEST(Region, PolygonAndEllipseShapes) {
    // Rule by rule: a square drawn twice over by a self-crossing outline is
    // a hole for the alternate rule and filled for the winding rule.
    const Point twice[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(Region::polygon(twice).isEmpty());
    EXPECT_TRUE(Region::polygon(twice, true).samePixels(Region(Rect{0, 0, 10, 10})));
    // An axis-aligned rectangle outline gives the rectangle, right and bottom
    // edges left out.
    const Point box[] = {{2, 3}, {12, 3}, {12, 8}, {2, 8}};
    EXPECT_TRUE(Region::polygon(box).samePixels(Region(Rect{2, 3, 12, 8})));
    // Fewer than three points: nothing.
    const Point two[] = {{0, 0}, {5, 5}};
    EXPECT_TRUE(Region::polygon(two).isEmpty());
    // Ellipse (0, 0, 10, 10): the middle row spans all ten columns, the
    // first row only the centre; corners are out.
    const Region e = Region::ellipse({0, 0, 10, 10});
    EXPECT_TRUE(e.contains({0, 5}));
    EXPECT_TRUE(e.contains({9, 4}));
    EXPECT_TRUE(e.contains({5, 0}));
    EXPECT_FALSE(e.contains({0, 0}));
    EXPECT_FALSE(e.contains({9, 9}));
    EXPECT_FALSE(e.contains({10, 5}));
    EXPECT_TRUE(Region::ellipse({0, 0, 0, 10}).isEmpty());
}

TEST(RecordingCanvas, RotatedFontsAndShapedClipsAreRecorded) {
    RecordingCanvas c(50, 50);
    Font f{"Arial", -12};
    f.escapement = 900;
    c.setFont(f);
    c.setClipRegion(Region::ellipse({0, 0, 20, 20}));
    c.textOut(5, 5, "A");
    ASSERT_EQ(c.ops().size(), 1u);
    EXPECT_EQ(c.ops()[0].state.font.escapement, 900);
    EXPECT_TRUE(c.ops()[0].state.clip.contains({10, 10}));
    EXPECT_FALSE(c.ops()[0].state.clip.contains({0, 0}));
}

TEST(Geometry, RoundRectRegionCutsItsCorners) {
    const Region r = Region::roundRect({0, 0, 10, 10}, 4, 4);
    EXPECT_FALSE(r.contains({0, 0}));
    EXPECT_FALSE(r.contains({9, 9}));
    EXPECT_FALSE(r.contains({9, 0}));
    EXPECT_TRUE(r.contains({1, 1}));
    EXPECT_TRUE(r.contains({0, 5}));
    EXPECT_TRUE(r.contains({5, 0}));
    EXPECT_FALSE(r.contains({10, 5}));
    EXPECT_TRUE(Region::roundRect({2, 2, 6, 6}, 1, 1).samePixels(Region(Rect{2, 2, 6, 6})));
    EXPECT_TRUE(Region::roundRect({0, 0, 0, 5}, 4, 4).isEmpty());
}

}  // namespace gfx
