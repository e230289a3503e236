// The text layer of bitmaps: what a window shows as words, kept through the
// fills, cached backgrounds and scrolls that the widgets paint with.
#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/WindowSurface.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gfx {
namespace {

struct TextLayer : ::testing::Test {
    void SetUp() override { Bitmap::setTextLayerEnabled(true); }
    void TearDown() override { Bitmap::setTextLayerEnabled(false); }

    static std::vector<std::string> words(const Bitmap& b) {
        std::vector<std::string> out;
        for (const PaintedText& t : b.paintedTexts())
            out.push_back(t.text);
        return out;
    }
};

TEST_F(TextLayer, TextsStayUntilSomethingIsPaintedOverThem) {
    Bitmap b(200, 100);
    ImageCanvas c(b);
    c.textOut(10, 10, "600000");
    c.textOut(100, 10, "浦发银行");
    ASSERT_EQ(words(b), (std::vector<std::string>{"600000", "浦发银行"}));
    EXPECT_EQ(b.paintedTexts()[0].rect.left, 10);
    EXPECT_GT(b.paintedTexts()[0].rect.width(), 0);

    // The same cell again replaces its text; a fill over a text's centre
    // takes it away; one beside it does not.
    c.textOut(10, 10, "600036");
    c.fillRect({0, 60, 200, 100}, Brush::solid(rgb(0, 0, 0)));
    EXPECT_EQ(words(b), (std::vector<std::string>{"浦发银行", "600036"}));
    c.fillRect({90, 0, 200, 50}, Brush::solid(rgb(0, 0, 0)));
    EXPECT_EQ(words(b), (std::vector<std::string>{"600036"}));
    b.fill(0);
    EXPECT_TRUE(b.paintedTexts().empty());
}

TEST_F(TextLayer, TheViewportAndTheClipPlaceTexts) {
    Bitmap b(200, 100);
    ImageCanvas c(b);
    c.setViewportOrg({50, 20});
    c.textOut(0, 0, "a");
    EXPECT_EQ(b.paintedTexts().at(0).rect.left, 50);
    EXPECT_EQ(b.paintedTexts().at(0).rect.top, 20);
    // A text the clip hides is not shown.
    c.setViewportOrg({0, 0});
    c.intersectClipRect({0, 0, 10, 10});
    c.textOut(100, 50, "hidden");
    EXPECT_EQ(words(b), (std::vector<std::string>{"a"}));
}

TEST_F(TextLayer, AFillUnderAClipOfPiecesTakesOnlyTheTextsInThePieces) {
    // An L-shaped clip whose bounds hold every text: only those the fill
    // painted over go, whatever the viewport.
    Bitmap b(200, 100);
    ImageCanvas c(b);
    c.textOut(102, 50, "kept");
    c.textOut(150, 10, "top");
    c.textOut(150, 70, "side");
    Region shape(Rect{0, 0, 200, 30});
    shape.unite(Region(Rect{120, 30, 200, 100}));
    shape.subtract(Rect{0, 0, 100, 30});
    c.setClipRegion(shape);
    c.setViewportOrg({-10, 0});
    c.fillRect({0, 0, 220, 100}, Brush::solid(rgb(0, 0, 0)));
    EXPECT_EQ(words(b), (std::vector<std::string>{"kept"}));
}

TEST_F(TextLayer, CopiesCarryTextsFromCachedBackgroundsAndScrolls) {
    Bitmap background(100, 40);
    {
        ImageCanvas c(background);
        c.textOut(5, 5, "最新");
    }
    QWidget w;
    WindowSurface surface(&w);
    surface.resize(300, 200);
    {
        auto c = surface.canvas();
        c->textOut(5, 5, "old");
        c->blit({100, 150, 200, 190}, background, {0, 0});
    }
    const auto& texts = surface.bitmap().paintedTexts();
    ASSERT_EQ(words(surface.bitmap()), (std::vector<std::string>{"old", "最新"}));
    EXPECT_EQ(texts[1].rect.left, 105);
    EXPECT_EQ(texts[1].rect.top, 155);
    // A scroll by pixel copy moves the texts with the pixels over those it
    // covers; the uncovered rows keep theirs until they are painted again.
    surface.scroll({0, 0, 300, 200}, 0, -100);
    ASSERT_EQ(words(surface.bitmap()), (std::vector<std::string>{"最新", "最新"}));
    EXPECT_EQ(texts[0].rect.top, 155);
    EXPECT_EQ(texts[1].rect.top, 55);
    // An XOR copy brings no text.
    {
        auto c = surface.canvas();
        c->blit({0, 0, 100, 40}, background, {0, 0}, Rop3::SrcInvert);
    }
    EXPECT_EQ(surface.bitmap().paintedTexts().size(), 2u);
    EXPECT_EQ(WindowSurface::of(&w), &surface);
}

TEST(TextLayerOff, NothingIsKept) {
    Bitmap::setTextLayerEnabled(false);
    Bitmap b(50, 20);
    ImageCanvas c(b);
    c.textOut(0, 0, "x");
    EXPECT_TRUE(b.paintedTexts().empty());
}

}  // namespace
}  // namespace gfx
