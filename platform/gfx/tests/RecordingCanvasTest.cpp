/*
 * Draws a few shapes, texts and fills on a RecordingCanvas and checks the list of operations it
 * keeps. An operation carries its kind, its geometry and the pen and raster operation in force
 * when it was made, so later changes to the canvas do not alter it. The tests also cover the clip,
 * the text measurements and the saving of state.
 */
#include "platform/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

TEST(RecordingCanvas, RecordsCallsWithTheirState) {
    RecordingCanvas c(200, 100);
    c.setPen(Pen::solid(0xFF));
    c.moveTo({1, 2});
    c.lineTo({5, 2});
    c.lineTo({5, 9});
    // A lineTo starts at the current position, moves it to its end point and records one two-point
    // polyline. The moveTo adds no operation, so two lines, a rectangle and an ellipse make four.
    EXPECT_EQ(c.position(), (Point{5, 9}));
    {
        ScopedPen p(c, Pen{PenStyle::Dot, 1, 0x00FF00});
        ScopedRop r(c, Rop2::Xor);
        c.rectangle({0, 0, 10, 10});
    }
    c.ellipse({0, 0, 4, 4});

    const auto& ops = c.ops();
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].kind, OpKind::Polyline);
    EXPECT_EQ(ops[0].points, (std::vector<Point>{{1, 2}, {5, 2}}));
    EXPECT_EQ(ops[1].points, (std::vector<Point>{{5, 2}, {5, 9}}));
    EXPECT_EQ(ops[2].state.pen.style, PenStyle::Dot);
    EXPECT_EQ(ops[2].state.rop, Rop2::Xor);
    // The guards restored only what they changed.
    EXPECT_EQ(ops[3].state.pen, Pen::solid(0xFF));
    EXPECT_EQ(ops[3].state.rop, Rop2::Copy);
}

TEST(RecordingCanvas, ClipIsKeptInDeviceCoordinates) {
    RecordingCanvas c(100, 100);
    c.setViewportOrg({10, 20});
    c.intersectClipRect({0, 0, 30, 30});  // logical
    EXPECT_TRUE(c.clipRegion().samePixels(Region(Rect{10, 20, 40, 50})));
    // The box comes back in logical coordinates: device 10..40 less the origin 10 is 0..30.
    EXPECT_EQ(c.clipBox(), (Rect{0, 0, 30, 30}));
    c.excludeClipRect({0, 0, 10, 30});
    EXPECT_EQ(c.clipBox(), (Rect{10, 0, 30, 30}));
    c.setViewportOrg({0, 0});
    // The excluded strip was logical 0..10, which is device 10..20. With the origin back at zero
    // the remaining clip therefore starts at 20.
    EXPECT_EQ(c.clipBox(), (Rect{20, 20, 40, 50}));
    {
        ScopedClip narrow(c, {0, 0, 25, 100});
        EXPECT_EQ(c.clipBox(), (Rect{20, 20, 25, 50}));
    }
    EXPECT_EQ(c.clipBox(), (Rect{20, 20, 40, 50}));
    c.clearClip();
    EXPECT_EQ(c.clipBox(), (Rect{0, 0, 100, 100}));
    {
        ScopedClip narrow(c, {5, 5, 6, 6});
        EXPECT_TRUE(c.hasClip());
    }
    // Leaving the guard must bring back the absence of a clip, not a clip as large as the canvas.
    EXPECT_FALSE(c.hasClip());
}

TEST(RecordingCanvas, DrawTextUsesTheFixedTextModel) {
    RecordingCanvas c;
    c.setFont(Font{"Arial", -12});
    EXPECT_EQ(c.textExtent("ab").cx, 12);
    EXPECT_EQ(c.textExtent("\xe4\xb8\xad").cx, 12);  // one wide character
    Rect r{0, 0, 100, 30};
    // The text is 12 high in a rectangle of 30, so it starts at (30 - 12) / 2 = 9. The result is
    // that offset plus the height.
    EXPECT_EQ(c.drawText("abcd", r, DT_SINGLELINE | DT_RIGHT | DT_VCENTER), 9 + 12);
    const RecordedOp& op = c.ops().back();
    EXPECT_EQ(op.kind, OpKind::DrawText);
    EXPECT_EQ(op.points, (std::vector<Point>{{100 - 24, 9}}));
    Rect calc{0, 0, 1, 1};
    c.drawText("abcd", calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(calc, (Rect{0, 0, 24, 12}));
    EXPECT_EQ(c.ops().size(), 1u);  // calc rect draws nothing
    EXPECT_EQ(c.texts(), (std::vector<std::string>{"abcd"}));
}

TEST(RecordingCanvas, DerivedFillsGoThroughFillRect) {
    RecordingCanvas c;
    c.frameRect({0, 0, 5, 4}, Brush::solid(1));
    const auto fills = c.opsOf(OpKind::FillRect);
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].rect, (Rect{0, 0, 5, 1}));
    // The right edge runs from 1 to 3 of a height of 4, leaving out the top and bottom rows.
    EXPECT_EQ(fills[3].rect, (Rect{4, 1, 5, 3}));
    CanvasState saved = c.saveState();
    c.setTextColor(7);
    c.restoreState(saved);
    EXPECT_EQ(c.textColor(), 0u);
}

TEST(RecordingCanvas, RecordsStretchesAndAlphaFills) {
    RecordingCanvas c;
    const Bitmap src(40, 30);
    c.stretchBlit({1, 2, 21, 22}, src, {0, 0, 40, 30}, true, 0xFF00FF);
    c.alphaFillRect({0, 0, 5, 5}, 0xF4F4FF, 100);
    ASSERT_EQ(c.ops().size(), 2u);
    const RecordedOp& s = c.ops()[0];
    EXPECT_EQ(s.kind, OpKind::StretchBlit);
    EXPECT_EQ(s.rect, (Rect{1, 2, 21, 22}));
    // The two points are the corners of the source rectangle.
    EXPECT_EQ(s.points, (std::vector<Point>{{0, 0}, {40, 30}}));
    EXPECT_EQ(s.sourceSize, (Size{40, 30}));
    EXPECT_EQ(s.color, 0xFF00FFu);
    EXPECT_EQ(s.flags, 1u);
    EXPECT_EQ(c.ops()[1].kind, OpKind::AlphaFill);
    EXPECT_EQ(c.ops()[1].color2, 100u);
}

}  // namespace
}  // namespace gfx
