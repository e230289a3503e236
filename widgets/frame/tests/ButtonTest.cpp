// The buttons: press and release, hover and hint, and what each kind draws.

#include "widgets/frame/GPButton.h"
#include "widgets/frame/tests/FrameTestKit.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

// The order of the members matters: button is built from owner, and host is declared before frame
// so that it still exists while the frame's destructor removes its objects.
struct Buttons : ::testing::Test {
    TestHost host{200, 100, true};
    TestFrame frame;
    Probe* owner = new Probe(1);
    TGPButton* button = new TGPButton(owner);
    int clicks = 0;
    int pressedChanges = 0;

    void SetUp() override {
        frame.AttachHost(&host);
        // The owner covers the whole 200 x 100 window, so points beside the button still fall on
        // the widget.
        owner->SetControlRect({0, 0, 200, 100}, false);
        ASSERT_TRUE(frame.AddGraphics(owner));
        button->SetRect({10, 10, 50, 30});
        button->Clicked = [this](TGPVirtualControl*, gfx::Point) { ++clicks; };
    }
    // The first point lies in the button's {10, 10, 50, 30}, the second only in the owner's
    // rectangle.
    gfx::Point in{20, 20};
    gfx::Point out{100, 80};
};

TEST_F(Buttons, PressInsideReleaseOutsideDoesNotClick) {
    button->OnLButtonDown(MK_LBUTTON, in);
    EXPECT_TRUE(button->Pressed());
    button->OnLButtonUp(0, out);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->Pressed());

    // Through the frame the release outside never reaches the button; a
    // release inside clicks.
    frame.WMLButtonDown(MK_LBUTTON, {20, 20});
    frame.WMLButtonUp(0, {100, 80});
    EXPECT_EQ(clicks, 0);
    frame.WMLButtonDown(MK_LBUTTON, {20, 20});
    // One pixel away from the press but still in the rectangle: the click depends on the
    // rectangle, not on releasing at the same point.
    frame.WMLButtonUp(0, {21, 21});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, PressOutsideClearsThePressedStateWithoutAClick) {
    button->OnLButtonDown(MK_LBUTTON, in);
    // The second press falls outside and drops the state the first one set, so the release inside
    // that follows has no press to complete.
    button->OnLButtonDown(MK_LBUTTON, out);
    EXPECT_FALSE(button->Pressed());
    button->OnLButtonUp(0, in);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Buttons, ADisabledButtonShowsItsPressButNeverCallsClicked) {
    struct Counting : TGPButton {
        using TGPButton::TGPButton;
        void OnPressedChange() override { ++changes; }
        int changes = 0;
    };
    auto* b = new Counting(owner);
    b->SetRect({60, 10, 90, 30});
    b->SetEnable(false);
    b->Clicked = [this](TGPVirtualControl*, gfx::Point) { ++clicks; };
    gfx::Point p{70, 20};
    b->OnLButtonDown(MK_LBUTTON, p);
    b->OnLButtonUp(0, p);
    // One change on the press and one on the release: being disabled holds back Clicked, not the
    // pressed state.
    EXPECT_EQ(b->changes, 2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Buttons, HandCursorAndToolTipShowOnEnteringAndGoOnLeaving) {
    button->SetShowHandCursor(true);
    button->SetTooltip("关闭");
    struct Hover : TGPButton {
        using TGPButton::TGPButton;
        void OnHoverChange() override { ++changes; }
        int changes = 0;
    };
    button->OnMouseMove(0, in);
    // A repeated move inside must leave hover, cursor and hint as the first one set them.
    button->OnMouseMove(0, in);
    EXPECT_TRUE(button->MouseHover());
    EXPECT_EQ(host.cursor, TCursor::crHandPoint);
    EXPECT_EQ(frame.hint, "关闭");
    EXPECT_TRUE(frame.hintShown);
    EXPECT_TRUE(frame.ChildManagedMouse());
    button->OnMouseMove(0, out);
    EXPECT_FALSE(button->MouseHover());
    EXPECT_EQ(host.cursor, TCursor::crDefault);
    EXPECT_FALSE(frame.hintShown);
    EXPECT_FALSE(frame.ChildManagedMouse());

    // Without the hand cursor a button never hovers.
    auto* plain = new Hover(owner);
    plain->SetRect({60, 10, 90, 30});
    gfx::Point p{70, 20};
    plain->OnMouseMove(0, p);
    EXPECT_FALSE(plain->MouseHover());
    // The point (70, 20) is inside {60, 10, 90, 30}, so it is the missing hand cursor and not the
    // position that keeps OnHoverChange from being called.
    EXPECT_EQ(plain->changes, 0);
}

TEST_F(Buttons, EachKindDrawsItsOwnPicture) {
    gfx::RecordingCanvas dc(200, 100);
    gfx::Rect all{0, 0, 200, 100};

    // On the stack, so it is destroyed before its owner, which lives until the fixture goes.
    TGPButtonClose close(owner);
    close.SetRect({89, 2, 98, 11});
    close.Draw(dc, all, all);
    const auto lines = dc.opsOf(gfx::OpKind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    // For {89, 2, 98, 11} the first stroke starts one pixel in from the top left, at (89 + 1, 2 +
    // 1), and ends at (98, 11); the second joins the other two corners exactly.
    EXPECT_EQ(lines[0].points, (std::vector<gfx::Point>{{90, 3}, {98, 11}}));
    EXPECT_EQ(lines[1].points, (std::vector<gfx::Point>{{89, 11}, {98, 2}}));

    dc.clear();
    TGPButtonText text(owner);
    text.SetRect({10, 10, 50, 30});
    text.Text = "OK";
    text.Draw(dc, all, all);
    ASSERT_EQ(dc.opsOf(gfx::OpKind::Polyline).size(), 1u);
    // Right and bottom are exclusive, so the outline of {10, 10, 50, 30} runs along x = 49 and y =
    // 29, and a fifth point closes it.
    EXPECT_EQ(dc.opsOf(gfx::OpKind::Polyline)[0].points,
              (std::vector<gfx::Point>{{10, 10}, {49, 10}, {49, 29}, {10, 29}, {10, 10}}));
    EXPECT_EQ(dc.texts(), (std::vector<std::string>{"OK"}));
    dc.clear();
    text.SetEnable(false);
    text.Draw(dc, all, all);
    EXPECT_TRUE(dc.texts().empty());
}

TEST_F(Buttons, BitmapButtonDrawsThePressedImageOnlyWhilePressedAndNotHovering) {
    // Two 4 x 4 images, red and blue, the white of the strip transparent.
    gfx::Bitmap strip(8, 4, 0x0000FF);
    // Red is in the low byte of a colour, so 0xFF0000 makes columns 4 to 7, the second image,
    // blue.
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            strip.setPixel(x, y, 0xFF0000);
    strip.setPixel(0, 0, 0xFFFFFF);
    const gfx::ImageList images = ImageListFromStrip(strip, 4, 0xFFFFFF);
    ASSERT_EQ(images.count(), 2);
    // An image width of 9 does not fit once into a strip 8 wide, which gives an empty list.
    EXPECT_EQ(ImageListFromStrip(strip, 9, 0xFFFFFF).count(), 0);

    TUGPBitmapButton b(owner);
    b.SetRect({10, 10, 20, 20});
    // The button keeps only the address, so the list has to outlive it.
    b.Images = &images;
    int clicked = 0;
    b.OnButtonClicked = [&] { ++clicked; };
    gfx::RecordingCanvas dc(100, 100);
    gfx::Rect all{0, 0, 100, 100};
    // Redraws on an emptied canvas and returns the colours set at (13, 13) with the number of
    // fills. That point is the image's corner because a 4 x 4 image in a 10 x 10 button at (10,
    // 10) is moved in by (10 - 4) / 2 = 3.
    const auto drawn = [&] {
        dc.clear();
        b.Draw(dc, all, all);
        std::vector<gfx::Color> colors;
        for (const gfx::RecordedOp& op : dc.opsOf(gfx::OpKind::SetPixel))
            if (op.points[0] == gfx::Point{13, 13})
                colors.push_back(op.color);
        return std::make_pair(colors, dc.opsOf(gfx::OpKind::FillRect).size());
    };
    // Centred: the image's corner at (13, 13), which is the transparent pixel.
    EXPECT_EQ(drawn(), std::make_pair(std::vector<gfx::Color>{}, std::size_t(0)));
    gfx::Point inside{15, 15};
    // No move came before this press, so the button is pressed without hovering, the state that
    // shows the second image.
    b.OnLButtonDown(MK_LBUTTON, inside);
    EXPECT_TRUE(b.BitmapPressed());
    dc.clear();
    b.Draw(dc, all, all);
    bool blue = false;
    for (const gfx::RecordedOp& op : dc.opsOf(gfx::OpKind::SetPixel))
        blue = blue || op.color == 0xFF0000;
    EXPECT_TRUE(blue);
    b.OnLButtonUp(0, inside);
    EXPECT_EQ(clicked, 1);
    b.BackGroud = 0x00FF00;
    // The first drawing had no fill at all; once BackGroud is set, exactly one is recorded.
    EXPECT_EQ(drawn().second, 1u);
}

}  // namespace
}  // namespace widgets::test
