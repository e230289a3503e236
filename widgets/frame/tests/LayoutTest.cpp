// The layout routine, sizes, the hit test and the border drag.

#include "widgets/frame/LayoutControls.h"
#include "widgets/frame/tests/FrameTestKit.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

// The sizes mean different things by align: for a top or bottom band initHeight is its thickness,
// for a left or right band initWidth is, and for alClient children they are weights for sharing
// the space the bands leave. A zero stands for a size that the case does not use.
struct Child {
    TAlign align;
    int initWidth;
    int initHeight;
};

// Lays children out in R; answers their rectangles in list order.
std::vector<gfx::Rect> layout(gfx::Rect R, const std::vector<Child>& children) {
    // Owns the probes while list holds bare pointers to them in the same order, so it has to live
    // until the rectangles have been read back.
    std::vector<std::unique_ptr<Probe>> objects;
    std::vector<TGraphicsObject*> list;
    std::uint32_t id = 1;
    for (const Child& c : children) {
        auto p = std::make_unique<Probe>(id++, nullptr, c.align);
        p->SetInitWidth(c.initWidth);
        p->SetInitHeight(c.initHeight);
        // An impossible rectangle, so that a child the layout never placed can be told from one
        // placed at the origin.
        p->SetControlRect({-1, -1, -1, -1}, false);
        list.push_back(p.get());
        objects.push_back(std::move(p));
    }
    LayoutControls(R, list, false);
    std::vector<gfx::Rect> out;
    for (const auto& o : objects)
        out.push_back(o->GetControlRect());
    return out;
}

TEST(Layout, PlacesBandsThenSharesTheRestByWeights) {
    using A = TAlign;
    // Equals the rectangle layout() gives each child beforehand, so expecting it means the child
    // was not touched.
    const gfx::Rect none{-1, -1, -1, -1};
    // In the first case the top band takes y 0 to 10 and the bottom band y 80 to 100, although it
    // comes last in the list; the left band then gets only y 10 to 80, and the client child what
    // remains from x 30. With three equal weights in 100, the last child takes the rounding rest:
    // 33, 33, 34. Weights count in one direction only: a single height of 5 beside widths 100 and
    // 300 makes both sums nonzero, and no child is placed.
    struct Case {
        const char* name;
        gfx::Rect R;
        std::vector<Child> children;
        std::vector<gfx::Rect> expected;
    } cases[] = {
        {"top, left, client, bottom: the bottom band spans the full width",
         {0, 0, 200, 100},
         {{A::alTop, 0, 10}, {A::alLeft, 30, 0}, {A::alClient, 0, 0}, {A::alBottom, 0, 20}},
         {{0, 0, 200, 10}, {0, 10, 30, 80}, {30, 10, 200, 80}, {0, 80, 200, 100}}},
        {"right band after the left one",
         {0, 0, 100, 50},
         {{A::alRight, 20, 0}, {A::alLeft, 10, 0}},
         {{80, 0, 100, 50}, {0, 0, 10, 50}}},
        {"heights 1, 1, 1 in 100: 33, 33, 34",
         {0, 0, 60, 100},
         {{A::alClient, 0, 1}, {A::alClient, 0, 1}, {A::alClient, 0, 1}},
         {{0, 0, 60, 33}, {0, 33, 60, 66}, {0, 66, 60, 100}}},
        {"widths 100 and 300 in 400",
         {0, 0, 400, 30},
         {{A::alClient, 100, 0}, {A::alClient, 300, 0}},
         {{0, 0, 100, 30}, {100, 0, 400, 30}}},
        {"both sums set: nothing placed",
         {0, 0, 400, 30},
         {{A::alClient, 100, 5}, {A::alClient, 300, 0}},
         {none, none}},
        {"no weights at all: nothing placed",
         {0, 0, 400, 30},
         {{A::alClient, 0, 0}, {A::alClient, 0, 0}},
         {none, none}},
        {"one client child gets everything", {5, 5, 50, 40}, {{A::alClient, 0, 0}}, {{5, 5, 50, 40}}},
        {"alNone keeps its rectangle", {0, 0, 50, 50}, {{A::alNone, 10, 10}}, {none}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout(c.R, c.children), c.expected) << c.name;
}

// Three client children without weights would all stay unplaced if they counted alike. The shown
// probe gets the whole area because the other two are left out, which makes it the only client
// child.
TEST(Layout, HiddenAndFloatingObjectsKeepTheirRectangles) {
    Probe hidden(1, nullptr, TAlign::alClient);
    hidden.SetVisible(false);
    TFloatObject floating;
    floating.SetVisible(true);
    floating.SetAlign(TAlign::alClient);
    Probe shown(2, nullptr, TAlign::alClient);
    LayoutControls({0, 0, 100, 100}, {&hidden, &floating, &shown}, false);
    EXPECT_EQ(hidden.GetControlRect(), gfx::Rect{});
    EXPECT_EQ(floating.GetControlRect(), gfx::Rect{});
    EXPECT_EQ(shown.GetControlRect(), (gfx::Rect{0, 0, 100, 100}));
    EXPECT_TRUE(shown.Layouted());
    EXPECT_TRUE(shown.HadShowed());
}

TEST(Sizes, WidthIsInitWidthUntilLaidOutAndRespectsTheMinimum) {
    Probe p(1);
    p.SetInitWidth(40);
    p.SetControlRect({0, 0, 70, 20}, false);
    // The rectangle is already 70 wide, but the layouted flag, not the rectangle, decides which
    // width is answered.
    EXPECT_EQ(p.Width(), 40);
    p.SetLayouted(true);
    EXPECT_EQ(p.Width(), 70);
    // A request of 3 is raised to the minimum of 5 and ends up in the initial size, as the height
    // does below.
    p.SetWidth(3);
    EXPECT_EQ(p.InitWidth(), 5);
    p.SetHeight(3);
    EXPECT_EQ(p.InitHeight(), 5);
}

TEST(HitTest, BorderBandIsTwoPixelsEachSideWithStrictEdges) {
    Probe p(1);
    const int L = 50;
    // At y 50 the points are 30 pixels from the top and bottom edges, and the right edge is far
    // off, so only the left edge can decide the result.
    p.SetControlRect({L, 20, 150, 80}, false);
    struct Case {
        int x;
        HitTypes hit;
        BorderHitTypes border;
    } cases[] = {
        {L - 2, HitTypes::hitBorder, BorderHitTypes::hitLeft}, {L + 2, HitTypes::hitBorder, BorderHitTypes::hitLeft},
        {L - 3, HitTypes::hitBorder, BorderHitTypes::hitNone},  // unchanged
        {L - 4, HitTypes::hitOuter, BorderHitTypes::hitNone},  {L + 3, HitTypes::hitInner, BorderHitTypes::hitNone},
    };
    for (const Case& c : cases) {
        // Reset for each case, because at L - 3 the hit is a border but no side is expected; a
        // hitLeft kept from the L + 2 case before it would fail there.
        BorderHitTypes bd = BorderHitTypes::hitNone;
        EXPECT_EQ(p.HitTest({c.x, 50}, bd), c.hit) << c.x;
        EXPECT_EQ(bd, c.border) << c.x;
    }
}

TEST(UnitRoutines, ArraysOverlapAndDropTypesMatchExactly) {
    const std::int32_t a[] = {1, 2}, b[] = {3, 2}, c[] = {4};
    EXPECT_TRUE(IntArraysOverlap(a, b));
    EXPECT_FALSE(IntArraysOverlap(a, c));
    // An empty list overlaps with nothing.
    EXPECT_FALSE(IntArraysOverlap(a, {}));
    Probe owner(1);
    TGPVirtualControl control(&owner);
    control.AcceptDragTypes = {"stock"};
    // Differs from the accepted type only in the case of its first letter, which is enough to be
    // refused.
    EXPECT_FALSE(control.CanAcceptThisType("Stock"));
    EXPECT_TRUE(control.CanAcceptThisType("stock"));
}

TEST(UnitRoutines, CopyOfACanvasRectangle) {
    gfx::Bitmap source(10, 10, 0x111111);
    source.setPixel(3, 4, 0x00FF00);
    // Right and bottom are exclusive: 6 - 2 gives width 4 and 8 - 3 gives height 5. The source
    // pixel (3, 4) lands at (3 - 2, 4 - 3), which is (1, 1).
    const gfx::Bitmap copy = CopyDCRectToBitmap(source, {2, 3, 6, 8});
    EXPECT_EQ(copy.width(), 4);
    EXPECT_EQ(copy.height(), 5);
    EXPECT_EQ(copy.pixel(1, 1), 0x00FF00u);
    EXPECT_EQ(copy.pixel(0, 0), 0x111111u);
}

}  // namespace
}  // namespace widgets::test
