// The skin file, the title-bar geometry, the hit-test zones, the size
// limits and the painting of buttons and frame, without windows.

#include "pad/ui/SkinGeometry.h"
#include "pad/ui/SkinMgr.h"
#include "pad/ui/SkinPaint.h"

#include "platform/gfx/ImageCanvas.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

namespace pad::ui {
namespace {

TEST(SkinColor, ParsesRedGreenBlueIntoBgr) {
    const struct {
        const char* text;
        bool ok;
        gfx::Color want;
    } cases[] = {
        {"255,0,0", true, 0x0000FF},
        {"0, 128, 255", true, 0xFF8000},
        {" 1 , 2 , 3 ", true, 0x030201},
        {"256, 0, 257", true, 0x010000},  // modulo 256
        {"10, 20", false, 0},
        {"10, x, 20", false, 0},
        {"", false, 0},
        {"-1, 0, 0", false, 0},
    };
    for (const auto& c : cases) {
        gfx::Color got = 0xABCDEF;
        EXPECT_EQ(ParseSkinColor(c.text, got), c.ok) << c.text;
        EXPECT_EQ(got, c.ok ? c.want : 0xABCDEF) << c.text;
    }
}

TEST(SkinMgr, ReadsTheFirstSelectedStyleSkippingComments) {
    testkit::TempDir dir;
    const auto file = dir.write("HQ/skinstyle.xml", R"(<?xml version="1.0"?>
<Styles>
  <!-- a comment between styles -->
  <Style Selected="false"><Item Name="BgColor" Value="1,1,1"/></Style>
  <Style Selected="true">
    <!-- a comment between items -->
    <Item Name="BgColor" Value="0, 128, 255"/>
    <Item Name="MenuBgColor" Value="9, 9"/>
    <Item Name="Unknown" Value="1, 2, 3"/>
    <Item Name="ActiveColor" Value="1, 0, 0"/>
    <Item Name="ActiveColor" Value="255, 0, 0"/>
  </Style>
  <Style Selected="TRUE"><Item Name="BgColor" Value="2,2,2"/></Style>
</Styles>)");
    TfrmSkinMgr skin(file);
    EXPECT_TRUE(skin.Loaded());
    EXPECT_EQ(skin.BgColor, 0xFF8000u);
    EXPECT_EQ(skin.ActiveColor, 0x0000FFu);  // the later entry wins
    EXPECT_EQ(skin.MenuBgColor, 0u);         // two numbers: stays black
    EXPECT_EQ(skin.CloseBtnImage().width(), 16);
    EXPECT_EQ(skin.CloseBtnImage().count(), 4);
    EXPECT_EQ(skin.GroupBtnImage().count(), 10);
    EXPECT_EQ(skin.HelpBtnImage().width(), 17);
    EXPECT_EQ(skin.UpBtnImage().height(), 31);
}

TEST(SkinMgr, WithoutSkinColoursStayBlackAndButtonsGetPlaceholders) {
    testkit::TempDir dir;
    for (const char* body : {"", "<not xml", "<Styles><Style Selected=\"no\"/></Styles>"}) {
        const auto file = dir.write("skinstyle.xml", body);
        TfrmSkinMgr skin(std::string(body).empty() ? dir / "missing.xml" : file);
        EXPECT_FALSE(skin.Loaded()) << body;
        EXPECT_EQ(skin.BgColor, 0u);
        EXPECT_EQ(skin.MaxBtnImage().count(), 4);
        EXPECT_EQ(skin.GroupBtnImage().count(), 10);
        EXPECT_FALSE(skin.TiltleImage().isNull());
    }
}

TEST(SkinMgr, TheShippedSkinHasASelectedStyle) {
    TfrmSkinMgr skin(testkit::sourceDir() / "etc/HQ/skinstyle.xml");
    EXPECT_TRUE(skin.Loaded());
    EXPECT_NE(skin.MenuBgColor, 0u);
    // The shipped pictures, not placeholders: the group strip is 10 frames
    // of 50 x 14 with the group's colour mark.
    EXPECT_EQ(skin.GroupBtnImage().count(), 10);
    EXPECT_EQ(skin.TitleActiveImage().height(), 22);
    EXPECT_EQ(skin.MainPanelTitleImage().height(), 31);
}

TEST(SkinGeometry, ButtonsOfA200PixelWindow) {
    const SkinBorders b;
    SkinButtonFlags all;
    const TitleButtonRects r = ButtonRects({0, 0, 200, 100}, b, all);
    const struct {
        const char* name;
        gfx::Rect got;
        int left, right;
    } cases[] = {
        {"close", r.close, 182, 198}, {"max", r.max, 164, 180},       {"min", r.min, 146, 162},
        {"help", r.help, 121, 138},   {"option", r.option, 102, 119}, {"file", r.file, 83, 100},
        {"group", r.group, 25, 75},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.left, c.left) << c.name;
        EXPECT_EQ(c.got.right, c.right) << c.name;
    }
    EXPECT_EQ(r.close.top, 4);
    EXPECT_EQ(r.help.top, 3);
    EXPECT_EQ(r.group.top, 5);
    EXPECT_EQ(r.group.bottom, 19);

    // A screen rectangle gives screen rectangles.
    EXPECT_EQ(ButtonRects({1000, 50, 1200, 150}, b, all).close, (gfx::Rect{1182, 54, 1198, 70}));

    // Without the maximise button the minimise button takes its place and
    // help sits 8 pixels left of it.
    SkinButtonFlags noMax;
    noMax.max = false;
    const TitleButtonRects m = ButtonRects({0, 0, 200, 100}, b, noMax);
    EXPECT_EQ(m.min, (gfx::Rect{164, 4, 180, 20}));
    EXPECT_EQ(m.help.right, 156);

    // A component window (no min, option, file): help and the group button
    // keep their gap instead of overlapping the button before them.
    SkinButtonFlags comp;
    comp.min = comp.option = comp.file = false;
    const TitleButtonRects k = ButtonRects({0, 0, 200, 100}, b, comp);
    EXPECT_EQ(k.help.right, k.max.left - 8);
    EXPECT_EQ(k.group.right, k.help.left - 8);
}

TEST(SkinGeometry, HitTestZonesAndButtons) {
    const SkinBorders b;
    const SkinButtonFlags all;
    const gfx::Rect R{100, 100, 300, 250};
    const struct {
        gfx::Point pt;
        int code;
    } cases[] = {
        {{150, 100}, HTTOP},         {{150, 249}, HTBOTTOM},       {{100, 150}, HTLEFT},
        {{299, 150}, HTRIGHT},       {{100, 100}, HTTOPLEFT},      {{299, 249}, HTBOTTOMRIGHT},
        {{295, 245}, HTBOTTOMRIGHT}, {{299, 100}, HTTOPRIGHT},     {{100, 249}, HTBOTTOMLEFT},
        {{290, 110}, HTCLOSE},       {{270, 110}, HTMAXBUTTON},    {{250, 110}, HTMINBUTTON},
        {{225, 110}, HTHELP},        {{205, 110}, HTOPTIONBUTTON}, {{190, 110}, HTFILEBUTTON},
        {{150, 110}, HTGROUPBUTTON}, {{110, 110}, HTCAPTION},      {{110, 102}, HTNOWHERE},
        {{150, 200}, HTCLIENT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SkinHitTest(R, b, all, false, c.pt), c.code) << c.pt.x << "," << c.pt.y;
    // A maximised window has no sizing zones.
    EXPECT_EQ(SkinHitTest(R, b, all, true, {150, 100}), HTNOWHERE);
    // A disabled maximise button is not hit.
    SkinButtonFlags maxOff;
    maxOff.maxEnabled = false;
    EXPECT_EQ(SkinHitTest(R, b, maxOff, false, {270, 110}), HTCAPTION);
}

TEST(SkinGeometry, HiddenTitleBarLeavesOnlyTwoBottomCorners) {
    const SkinBorders none{0, 0, 0, 0};
    const gfx::Rect R{0, 0, 100, 80};
    int sizing = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            if (SizingHitTest(R, none, false, {x, y}) != HTNOWHERE)
                ++sizing;
    EXPECT_EQ(sizing, 2 * 5 * 5);
    EXPECT_EQ(SizingHitTest(R, none, false, {99, 79}), HTBOTTOMRIGHT);
    EXPECT_EQ(SizingHitTest(R, none, false, {0, 79}), HTBOTTOMLEFT);
    EXPECT_EQ(SkinHitTest(R, none, {}, false, {50, 5}), HTCLIENT);
}

TEST(SkinGeometry, SizeLimitsMoveTheRightAndBottomEdges) {
    const struct {
        gfx::Rect in;
        SizeLimits l;
        gfx::Rect want;
    } cases[] = {
        // Too narrow, dragged by its left edge: the right edge moves.
        {{150, 0, 190, 100}, {60, 22, -1, -1}, {150, 0, 210, 100}},
        {{0, 0, 100, 10}, {60, 22, -1, -1}, {0, 0, 100, 22}},
        {{0, 0, 500, 400}, {60, 22, 300, -1}, {0, 0, 300, 400}},
        {{0, 0, 500, 400}, {60, 22, -1, 200}, {0, 0, 500, 200}},  // no maximum width: width kept
        {{0, 0, 500, 400}, {60, 22, 600, 450}, {0, 0, 500, 400}},
    };
    for (const auto& c : cases) {
        gfx::Rect r = c.in;
        ClampSizing(r, c.l);
        EXPECT_EQ(r, c.want) << c.in.left << "," << c.in.right;
    }
}

TEST(SkinPaint, TitlePictureDuringAFlash) {
    EXPECT_EQ(TitlePictureFor(0, false, false), TitlePicture::Active);
    EXPECT_EQ(TitlePictureFor(1, true, false), TitlePicture::Plain);
    EXPECT_EQ(TitlePictureFor(2, false, true), TitlePicture::Active);
    EXPECT_EQ(TitlePictureFor(-1, true, false), TitlePicture::HighLight);
    EXPECT_EQ(TitlePictureFor(-1, true, true), TitlePicture::Plain);
    EXPECT_EQ(TitlePictureFor(-1, false, false), TitlePicture::Plain);
}

// Frames in distinct colours show which frame a button draws.
gfx::ImageList frames(int w, int h, int n) {
    gfx::ImageList list(w, h);
    for (int k = 0; k < n; ++k)
        list.add(gfx::Bitmap(w, h, gfx::rgb(std::uint8_t(10 * (k + 1)), 0, 0)));
    return list;
}

TEST(SkinPaint, ButtonsDrawTheFrameOfTheirStateAndFollowTheRightEdge) {
    const gfx::ImageList images = frames(16, 16, 4);
    const auto frameDrawn = [&](TSkinVirtualButton b, const gfx::Rect& window) {
        gfx::Bitmap bmp(window.width(), 30, 0xFFFFFF);
        gfx::ImageCanvas c(bmp);
        b.Draw(c, window, gfx::Font{});
        return std::pair{int(gfx::redOf(bmp.pixel(b.Region.left + 1, 5))) / 10 - 1, b.Region.left};
    };
    TSkinVirtualButton b;
    b.Name = "close";
    b.Image = &images;
    b.Region = {182, 4, 198, 20};
    b.WidthRight = 2;
    EXPECT_EQ(frameDrawn(b, {0, 0, 200, 100}).first, 0);
    b.State = bsMove;
    EXPECT_EQ(frameDrawn(b, {0, 0, 200, 100}).first, 1);
    b.State = bsPushDown;
    EXPECT_EQ(frameDrawn(b, {0, 0, 200, 100}).first, 2);
    b.Enable = false;
    EXPECT_EQ(frameDrawn(b, {0, 0, 200, 100}).first, 3);
    b.Enable = true;
    b.MaxBtn = true;
    b.WndIsMax = true;
    EXPECT_EQ(frameDrawn(b, {0, 0, 200, 100}).first, 2);
    b.WndIsMax = false;
    EXPECT_EQ(frameDrawn(b, {0, 0, 200, 100}).first, 0);
    // The window grew by 50: the button keeps 2 pixels to the right edge.
    EXPECT_EQ(frameDrawn(b, {0, 0, 250, 100}).second, 232);
}

TEST(SkinPaint, FrameLinesAndActiveColour) {
    const FrameColors k{0x000001, 0x000002, 0x000003};
    gfx::Bitmap bmp(40, 30, 0xFFFFFF);
    gfx::ImageCanvas c(bmp);
    PaintTitleBarLines(c, {0, 0, 40, 22}, gfx::Bitmap(4, 22, 0x00AA00), k, false, 2);
    EXPECT_EQ(bmp.pixel(10, 0), 0x000001u);
    EXPECT_EQ(bmp.pixel(10, 1), 0x000002u);
    EXPECT_EQ(bmp.pixel(10, 2), 0x00AA00u);  // the stretched picture
    PaintLeftBorder(c, {0, 0, 2, 30}, k, false);
    EXPECT_EQ(bmp.pixel(0, 10), 0x000001u);
    EXPECT_EQ(bmp.pixel(1, 10), 0x000002u);
    PaintRightBorder(c, {38, 0, 40, 30}, k, false);
    EXPECT_EQ(bmp.pixel(39, 10), 0x000001u);
    EXPECT_EQ(bmp.pixel(38, 10), 0x000002u);
    PaintBottomBorder(c, {0, 28, 40, 30}, k, false);
    EXPECT_EQ(bmp.pixel(20, 29), 0x000001u);
    EXPECT_EQ(bmp.pixel(20, 28), 0x000002u);
    PaintBottomBorder(c, {0, 28, 40, 30}, k, true);
    EXPECT_EQ(bmp.pixel(20, 29), 0x000003u);
}

}  // namespace
}  // namespace pad::ui
