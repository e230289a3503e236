// The frame's paint passes, cached backgrounds (and full repaints straight
// onto the window), the update lock, clipping by the parent, floating drags
// and the immediate redraws of virtual controls.

#include "widgets/frame/tests/FrameTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace widgets::test {
namespace {

// A container whose top 20 pixels are its own (a caption band).
class Captioned : public TContainerObject {
public:
    gfx::Rect GetClientRect() const override {
        gfx::Rect r = GetControlRect();
        r.top += 20;
        return r;
    }
};

std::vector<gfx::Point> blitOrigins(gfx::RecordingCanvas& c) {
    std::vector<gfx::Point> out;
    for (const gfx::RecordedOp& op : c.opsOf(gfx::OpKind::Blit))
        out.push_back(op.state.viewportOrg);
    return out;
}

struct Paint : ::testing::Test {
    TestHost host{200, 100, true};
    TestFrame frame;
    void SetUp() override { frame.AttachHost(&host); }
    void repaintAll() {
        host.Recording().clear();
        frame.InvalidateRect(frame.ClientRect(), false);
        frame.UpdateWindow();
    }
};

TEST_F(Paint, LeavesThenTheirContainersThenFloatsOverEverythingUnclipped) {
    auto* page = new Captioned;
    page->SetID(1);
    page->SetAlign(TAlign::alClient);
    page->SetVisible(true);
    auto* leaf = new Probe(2, nullptr, TAlign::alClient);
    ASSERT_TRUE(page->AddChild(leaf, false));
    auto* floating = new TFloatObject;
    floating->SetID(3);
    floating->SetVisible(true);
    floating->SetControlRect({150, 60, 190, 90}, false);
    ASSERT_TRUE(frame.AddGraphics(page));
    ASSERT_TRUE(frame.AddGraphics(floating));
    frame.WMSize();
    ASSERT_EQ(leaf->GetControlRect(), (gfx::Rect{0, 20, 200, 100}));
    repaintAll();
    EXPECT_EQ(blitOrigins(host.Recording()), (std::vector<gfx::Point>{{0, 20}, {0, 0}, {150, 60}}));
    const auto blits = host.Recording().opsOf(gfx::OpKind::Blit);
    // The page is clipped round the floating object; the floating object is not.
    EXPECT_FALSE(blits[0].state.clip.contains({160, 70}));
    EXPECT_TRUE(blits[2].state.clip.contains({160, 70}));
}

TEST_F(Paint, BackgroundIsDrawnOnceUntilClearedAndLockUpdateOnlyValidates) {
    auto* p = new Probe(1, nullptr, TAlign::alClient);
    ASSERT_TRUE(frame.AddGraphics(p));
    frame.WMSize();
    frame.UpdateWindow();
    repaintAll();
    EXPECT_EQ(p->backgrounds, 1);
    EXPECT_EQ(blitOrigins(host.Recording()).size(), 1u);

    frame.SetLockUpdate(true);
    repaintAll();
    EXPECT_TRUE(host.Recording().ops().empty());
    EXPECT_FALSE(frame.HasInvalid());

    // Unlocking has every visible object draw its background again.
    frame.SetLockUpdate(false);
    EXPECT_TRUE(frame.HasInvalid());
    frame.UpdateWindow();
    EXPECT_EQ(p->backgrounds, 2);

    p->SetVisible(false);
    EXPECT_EQ(p->BkgndImage(), nullptr);
}

TEST_F(Paint, AChildClippedByItsParentStopsAtTheParentsEdge) {
    auto* page = new TContainerObject;
    page->SetID(1);
    page->SetVisible(true);
    page->SetControlRect({0, 0, 100, 50}, false);
    auto* child = new Probe(2);
    child->SetIsClipByParent(true);
    child->SetControlRect({0, 0, 100, 60}, false);
    ASSERT_TRUE(page->AddChild(child, false));
    ASSERT_TRUE(frame.AddGraphics(page));
    repaintAll();
    const auto blits = host.Recording().opsOf(gfx::OpKind::Blit);
    ASSERT_FALSE(blits.empty());
    EXPECT_EQ(blits[0].rect, (gfx::Rect{0, 0, 100, 50}));
}

struct SurfacePaint : ::testing::Test {
    TestHost host{200, 100, false};
    TestFrame frame;
    void SetUp() override { frame.AttachHost(&host); }
    gfx::Color at(int x, int y) { return host.Surface()->pixel(x, y); }
};

TEST_F(SurfacePaint, DraggingAFloatingObjectRepaintsThePageItUncovers) {
    auto* page = new Probe(1, nullptr, TAlign::alClient);
    page->fill = 0x0000FF;
    auto* floating = new TFloatObject;
    floating->SetID(2);
    floating->SetVisible(true);
    floating->SetControlRect({10, 10, 60, 60}, false);
    ASSERT_TRUE(frame.AddGraphics(page));
    ASSERT_TRUE(frame.AddGraphics(floating));
    frame.m_brushBkgnd = std::make_shared<gfx::Brush>(gfx::Brush::solid(0x00FF00));
    frame.WMSize();
    frame.UpdateWindow();
    ASSERT_EQ(at(20, 20), 0x00FF00u);

    frame.WMLButtonDown(MK_LBUTTON, {20, 20});
    EXPECT_TRUE(floating->IsMoving());
    EXPECT_FALSE(page->Activate());
    frame.WMMouseMove(MK_LBUTTON, {60, 20});
    EXPECT_EQ(floating->GetControlRect(), (gfx::Rect{50, 10, 100, 60}));
    // Painted at once: the page where the object was, the object where it is.
    EXPECT_EQ(at(20, 20), 0x0000FFu);
    EXPECT_EQ(at(70, 20), 0x00FF00u);
    frame.WMLButtonUp(0, {60, 20});
    EXPECT_FALSE(floating->IsMoving());
    EXPECT_TRUE(page->Activate());
}

// Fills its rectangle (or the one it is handed) with its colour when
// redrawn at once.
class Swatch : public TGPVirtualControl {
public:
    using TGPVirtualControl::TGPVirtualControl;
    void DrawMini(gfx::Canvas& dc, const gfx::Rect& rcAbsRect, gfx::Rect&) override {
        dc.fillSolid(handed ? rcAbsRect : FControlRect, color);
    }
    gfx::Color color = 0x123456;
    bool handed = false;
};

TEST_F(SurfacePaint, ControlsRedrawAtOnceAndScrollTheSurfaceAroundFloatingObjects) {
    auto* page = new Probe(1, nullptr, TAlign::alClient);
    page->fill = 0xFFFFFF;
    auto* floating = new TFloatObject;
    floating->SetID(2);
    floating->SetVisible(true);
    floating->SetControlRect({100, 0, 120, 20}, false);
    ASSERT_TRUE(frame.AddGraphics(page));
    ASSERT_TRUE(frame.AddGraphics(floating));
    frame.WMSize();
    // Given before the paint: a control added later has its owner paint
    // the image anew, and a swatch draws only when redrawn at once.
    auto* swatch = new Swatch(page);
    swatch->SetRect({10, 10, 20, 20});
    frame.UpdateWindow();

    swatch->RedrawNow(true);
    EXPECT_EQ(at(15, 15), 0x123456u);
    EXPECT_EQ(host.repaints.back(), (gfx::Rect{10, 10, 20, 20}));
    // The image keeps it, so the next full paint shows it too.
    frame.InvalidateRect(frame.ClientRect(), false);
    frame.UpdateWindow();
    EXPECT_EQ(at(15, 15), 0x123456u);

    // Moved to (95, 10)-(105, 20): half of it lies under the floating object.
    const gfx::Color under = at(102, 15);
    gfx::Rect src{10, 10, 20, 20};
    swatch->ScrollScreenBuf(src, 85, 0);
    EXPECT_EQ(at(97, 15), 0x123456u);
    EXPECT_EQ(at(102, 15), under);
}

// A control's rectangle is in its owner's coordinates: an owner below a bar
// (or beside one) redraws the control at its own place on the frame, in the
// window and in the image that later paints come from.
TEST_F(SurfacePaint, AControlOfAnObjectOffTheFramesCornerRedrawsAtItsOwnPlace) {
    auto* bar = new Probe(1, nullptr, TAlign::alTop);
    bar->SetHeight(30);
    bar->fill = 0x00FF00;
    auto* side = new Probe(2, nullptr, TAlign::alLeft);
    side->SetWidth(40);
    side->fill = 0x0000FF;
    auto* page = new Probe(3, nullptr, TAlign::alClient);
    page->fill = 0xFFFFFF;
    ASSERT_TRUE(frame.AddGraphics(bar));
    ASSERT_TRUE(frame.AddGraphics(side));
    ASSERT_TRUE(frame.AddGraphics(page));
    frame.WMSize();
    auto* swatch = new Swatch(page);
    swatch->SetRect({10, 10, 20, 20});
    swatch->handed = true;
    frame.UpdateWindow();
    ASSERT_EQ(page->GetControlRect().topLeft(), (gfx::Point{40, 30}));

    swatch->RedrawNow(true);
    EXPECT_EQ(host.repaints.back(), (gfx::Rect{50, 40, 60, 50}));
    const auto placed = [&] {
        EXPECT_EQ(at(55, 45), 0x123456u);
        EXPECT_EQ(at(48, 45), 0xFFFFFFu);
        EXPECT_EQ(at(55, 38), 0xFFFFFFu);
        EXPECT_EQ(at(15, 15), 0x00FF00u);
        EXPECT_EQ(at(20, 45), 0x0000FFu);
    };
    placed();
    frame.InvalidateRect(frame.ClientRect(), false);
    frame.UpdateWindow();
    placed();
}

// A page that paints a full repaint straight onto the window.
class StraightProbe : public Probe {
public:
    explicit StraightProbe(std::uint32_t id) : Probe(id, nullptr, TAlign::alClient) { SetPaintsBkgndStraight(true); }
    // Whether the cache (and the memory of its pixels) exists.
    bool HoldsCache() const { return m_dcMemBkgnd != nullptr; }
};

// Paints white from a fresh drawing state and leaves red text behind; from
// a state that red text was left in, it paints green.
class StatefulStraightProbe : public StraightProbe {
public:
    using StraightProbe::StraightProbe;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rc, gfx::Rect&) override {
        ++backgrounds;
        dc.fillSolid(rc, dc.textColor() == 0x0000FF ? 0x00FF00 : 0xFFFFFF);
        dc.setTextColor(0x0000FF);
    }
};

// Fills its rectangle with its colour in the paint and when redrawn at once.
class PaintedSwatch : public Swatch {
public:
    using Swatch::Swatch;
    void Draw(gfx::Canvas& dc, gfx::Rect&, gfx::Rect&) override { dc.fillSolid(FControlRect, color); }
};

TEST_F(SurfacePaint, AFullRepaintGoesStraightOntoTheWindowAndTheCacheIsPaintedWhenRead) {
    auto* page = new StraightProbe(1);
    page->fill = 0xFFFFFF;
    ASSERT_TRUE(frame.AddGraphics(page));
    frame.WMSize();
    auto* swatch = new PaintedSwatch(page);
    swatch->SetRect({10, 10, 20, 20});
    frame.UpdateWindow();
    // Background and controls on the window; the cache is not painted.
    EXPECT_EQ(page->backgrounds, 1);
    EXPECT_EQ(at(50, 50), 0xFFFFFFu);
    EXPECT_EQ(at(15, 15), 0x123456u);
    EXPECT_FALSE(page->HasPaintedBkgnd());

    // A part to repaint: the cache is painted once, then copied from.
    frame.InvalidateRect({0, 0, 30, 30}, false);
    frame.UpdateWindow();
    EXPECT_EQ(page->backgrounds, 2);
    EXPECT_TRUE(page->HasPaintedBkgnd());
    EXPECT_EQ(at(15, 15), 0x123456u);
    frame.InvalidateRect(frame.ClientRect(), false);
    frame.UpdateWindow();
    EXPECT_EQ(page->backgrounds, 2);

    // Cleared, painted straight; a second full repaint with nothing changed
    // makes the cache, and the third copies it.
    page->SetHasPaintedBkgnd(false);
    for (const int painted : {3, 4, 4}) {
        frame.InvalidateRect(frame.ClientRect(), false);
        frame.UpdateWindow();
        EXPECT_EQ(page->backgrounds, painted);
    }
    EXPECT_TRUE(page->HasPaintedBkgnd());

    // Cleared, a repaint of two parts paints the cache and copies them.
    page->SetHasPaintedBkgnd(false);
    gfx::Region two(gfx::Rect{0, 0, 30, 30});
    two.unite(gfx::Region(gfx::Rect{100, 50, 150, 90}));
    frame.InvalidateRegion(two, false);
    frame.UpdateWindow();
    EXPECT_EQ(page->backgrounds, 5);
    EXPECT_TRUE(page->HasPaintedBkgnd());

    // Painted straight again, the background changed: an immediate redraw
    // finds the cache as the window shows it, not the old one.
    page->fill = 0x00FF00;
    page->SetHasPaintedBkgnd(false);
    frame.InvalidateRect(frame.ClientRect(), false);
    frame.UpdateWindow();
    EXPECT_EQ(page->backgrounds, 6);
    ASSERT_EQ(at(22, 22), 0x00FF00u);
    swatch->color = 0x654321;
    swatch->SetRect({10, 10, 25, 25});
    swatch->RedrawNow(true);
    EXPECT_EQ(page->backgrounds, 7);
    EXPECT_EQ(at(12, 12), 0x654321u);
    EXPECT_EQ(at(26, 26), 0x00FF00u);
    frame.InvalidateRect({0, 0, 40, 40}, false);
    frame.UpdateWindow();
    EXPECT_EQ(page->backgrounds, 7);
    EXPECT_EQ(at(22, 22), 0x654321u);
    EXPECT_EQ(at(30, 30), 0x00FF00u);
}

TEST_F(SurfacePaint, StraightPaintsTakeNoCacheUntilAPartIsRepaintedAndTheCacheStartsFromTheStateTheyLeft) {
    auto* page = new StatefulStraightProbe(1);
    ASSERT_TRUE(frame.AddGraphics(page));
    frame.WMSize();
    frame.UpdateWindow();
    EXPECT_EQ(at(50, 50), 0xFFFFFFu);
    EXPECT_FALSE(page->HoldsCache());
    // Changed and painted whole again: still no cache, and the state the
    // first paint left carried over.
    page->SetHasPaintedBkgnd(false);
    frame.InvalidateRect(frame.ClientRect(), false);
    frame.UpdateWindow();
    EXPECT_EQ(page->backgrounds, 2);
    EXPECT_EQ(at(50, 50), 0x00FF00u);
    EXPECT_FALSE(page->HoldsCache());
    // A part to repaint makes the cache, from that state.
    frame.InvalidateRect({0, 0, 30, 30}, false);
    frame.UpdateWindow();
    EXPECT_TRUE(page->HoldsCache());
    EXPECT_EQ(page->backgrounds, 3);
    EXPECT_EQ(at(15, 15), 0x00FF00u);
    EXPECT_EQ(at(50, 50), 0x00FF00u);
    // Hidden, the cache goes with its memory; shown again, straight paints
    // start afresh and take none.
    page->SetVisible(false);
    EXPECT_FALSE(page->HoldsCache());
    page->SetVisible(true);
    frame.InvalidateRect(frame.ClientRect(), false);
    frame.UpdateWindow();
    EXPECT_EQ(at(50, 50), 0xFFFFFFu);
    EXPECT_FALSE(page->HoldsCache());
}

// Fills its rectangle and writes its caption there, in the paint.
class Label : public TGPVirtualControl {
public:
    Label(TGraphicsObject* owner, const gfx::Rect& r, std::string caption)
        : TGPVirtualControl(owner), caption_(std::move(caption)) {
        SetRect(r);
    }
    void Draw(gfx::Canvas& dc, gfx::Rect&, gfx::Rect&) override {
        dc.fillSolid(FControlRect, 0x202020);
        dc.setTextColor(0xFFFFFF);
        dc.setBkMode(gfx::BkMode::Transparent);
        dc.textOut(FControlRect.left + 2, FControlRect.top + 2, caption_);
    }

private:
    std::string caption_;
};

// The window's pixels and texts, to hold a repaint against a full one.
struct Shown {
    std::vector<gfx::Color> pixels;
    std::vector<std::pair<std::array<int, 4>, std::string>> texts;
    bool operator==(const Shown&) const = default;
    bool has(const std::string& text) const {
        return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.second == text; });
    }
};

// A bar whose repaints copy its cache and a page whose full repaints go
// straight onto the window, each given a labelled control after it was
// painted (as a toolbar builds its buttons when its list answers) and then
// without it: a repaint of the object shows what a full repaint of
// everything shows, pixels and texts.
TEST_F(SurfacePaint, AControlAddedOrTakenAwayAfterAPaintShowsAsAFullRepaintShowsIt) {
    gfx::Bitmap::setTextLayerEnabled(true);
    struct TextLayerOff {
        ~TextLayerOff() { gfx::Bitmap::setTextLayerEnabled(false); }
    } off;
    auto* bar = new Probe(1, nullptr, TAlign::alTop);
    bar->SetHeight(24);
    bar->fill = 0x808080;
    auto* page = new StraightProbe(2);
    page->fill = 0xFFFFFF;
    ASSERT_TRUE(frame.AddGraphics(bar));
    ASSERT_TRUE(frame.AddGraphics(page));
    frame.WMSize();
    const auto repaintAll = [&] {
        frame.InvalidateRect(frame.ClientRect(), false);
        frame.UpdateWindow();
    };
    const auto shown = [&] {
        Shown s;
        const gfx::Bitmap& b = *host.Surface();
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                s.pixels.push_back(b.pixel(x, y));
        for (const gfx::PaintedText& t : b.paintedTexts())
            s.texts.push_back({{t.rect.left, t.rect.top, t.rect.right, t.rect.bottom}, t.text});
        std::sort(s.texts.begin(), s.texts.end());
        return s;
    };
    const auto fully = [&] {
        bar->SetHasPaintedBkgnd(false);
        page->SetHasPaintedBkgnd(false);
        repaintAll();
        return shown();
    };
    // Painted until both repaint by copying their caches.
    for (int i = 0; i < 3; ++i)
        repaintAll();
    ASSERT_TRUE(bar->HasPaintedBkgnd());
    ASSERT_TRUE(page->HasPaintedBkgnd());

    // The two objects repainted as a widget asks after changing its
    // controls: the whole object, the cache kept.
    const auto repaintBoth = [&] {
        bar->Invalidate(false);
        page->Invalidate(false);
        frame.UpdateWindow();
        return shown();
    };
    auto* sector = new Label(bar, {4, 2, 80, 22}, "Sector");
    auto* legend = new Label(page, {10, 10, 90, 30}, "Legend");
    const Shown added = repaintBoth();
    EXPECT_TRUE(added.has("Sector"));
    EXPECT_TRUE(added.has("Legend"));
    EXPECT_EQ(added.pixels[std::size_t(5 * 200 + 3)], 0x808080u);
    EXPECT_TRUE(added == fully());

    for (int i = 0; i < 3; ++i)
        repaintAll();
    delete sector;
    delete legend;
    const Shown taken = repaintBoth();
    EXPECT_FALSE(taken.has("Sector"));
    EXPECT_FALSE(taken.has("Legend"));
    EXPECT_TRUE(taken == fully());
}

// A page cleared by its data and then invalidated in an L shape that spans
// it (its bounds are the page's, so it is painted straight onto the window):
// what lies outside the shape keeps its texts, as its pixels stay.
TEST_F(SurfacePaint, AStraightRepaintUnderAClipOfPiecesKeepsTheTextsOutsideThem) {
    gfx::Bitmap::setTextLayerEnabled(true);
    struct TextLayerOff {
        ~TextLayerOff() { gfx::Bitmap::setTextLayerEnabled(false); }
    } off;
    auto* page = new StraightProbe(1);
    page->fill = 0xFFFFFF;
    ASSERT_TRUE(frame.AddGraphics(page));
    frame.WMSize();
    new Label(page, {10, 10, 90, 30}, "Legend");
    new Label(page, {110, 60, 190, 80}, "Axis");
    frame.UpdateWindow();
    const auto texts = [&] {
        std::vector<std::string> out;
        for (const gfx::PaintedText& t : host.Surface()->paintedTexts())
            out.push_back(t.text);
        std::sort(out.begin(), out.end());
        return out;
    };
    ASSERT_EQ(texts(), (std::vector<std::string>{"Axis", "Legend"}));

    page->SetHasPaintedBkgnd(false);
    gfx::Region shape(gfx::Rect{0, 0, 200, 5});
    shape.unite(gfx::Region(gfx::Rect{100, 0, 200, 100}));
    frame.InvalidateRegion(shape, false);
    frame.UpdateWindow();
    EXPECT_EQ(at(85, 28), 0x202020u);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Axis", "Legend"}));
}

}  // namespace
}  // namespace widgets::test
