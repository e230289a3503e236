// The skinned push button's two looks and states, the page-button strip,
// and the skinned pop-up menu's items and frame.

#include "pad/ui/SkinControls.h"
#include "pad/ui/SkinPaint.h"

#include "platform/gfx/ImageCanvas.h"
#include "testkit/Paths.h"

#include <QAction>
#include <QImage>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace pad::ui {
namespace {

class SkinControls : public ::testing::Test {
protected:
    // The skin is one global instance that the fixture's tests read. TearDown clears it, so a
    // later test cannot lean on a skin it did not load.
    void SetUp() override {
        TfrmSkinMgr::SetInstance(std::make_unique<TfrmSkinMgr>(testkit::sourceDir() / "etc/HQ/skinstyle.xml"));
    }
    void TearDown() override { TfrmSkinMgr::SetInstance(nullptr); }
};

TEST_F(SkinControls, PlainButtonFillsByState) {
    const SkinButtonColors k;
    // The bitmap is new and white for every call, so a pixel still white shows that the state
    // painted nothing there, as with bsDisable below.
    const auto paint = [&](TBtnState s) {
        gfx::Bitmap bmp(60, 30, 0xFFFFFF);
        gfx::ImageCanvas c(bmp);
        PaintPlainButton(c, {0, 0, 60, 30}, s, k, gfx::Font{}, "");
        return bmp;
    };
    // Pushed: the whole client area, over the outer frame.
    const gfx::Bitmap pushed = paint(bsPushDown);
    EXPECT_EQ(pushed.pixel(0, 0), k.push);
    EXPECT_EQ(pushed.pixel(30, 15), k.push);
    // Mouse over: the 2-pixel select frame one pixel in (a wide pen is
    // centred on the outline, so it covers the outer frame's visible
    // column), the inner area filled.
    const gfx::Bitmap over = paint(bsMove);
    EXPECT_EQ(over.pixel(0, 15), k.selectBorder);
    EXPECT_EQ(over.pixel(1, 15), k.selectBorder);
    EXPECT_EQ(over.pixel(2, 15), k.mouseIn);
    EXPECT_EQ(over.pixel(30, 15), k.mouseIn);
    const gfx::Bitmap normal = paint(bsNormal);
    EXPECT_EQ(normal.pixel(0, 15), k.outBorder);
    EXPECT_EQ(normal.pixel(30, 15), k.normal);
    EXPECT_EQ(paint(bsDisable).pixel(30, 15), 0xFFFFFFu);
}

TEST(SkinButtonLook, PictureLookDrawsTheFrameOfItsState) {
    gfx::ImageList images(40, 20);
    // Image k is filled with red 10 * (k + 1), so the colour tells which image was drawn: a state
    // of value 2 must give red 30.
    for (int k = 0; k < 4; ++k)
        images.add(gfx::Bitmap(40, 20, gfx::rgb(std::uint8_t(10 * (k + 1)), 0, 0)));
    for (TBtnState s : {bsNormal, bsMove, bsPushDown, bsDisable}) {
        gfx::Bitmap bmp(40, 20, 0xFFFFFF);
        gfx::ImageCanvas c(bmp);
        PaintPictureButton(c, {0, 0, 40, 20}, s, images, gfx::Font{}, "", 2);
        EXPECT_EQ(bmp.pixel(20, 10), gfx::rgb(std::uint8_t(10 * (int(s) + 1)), 0, 0)) << int(s);
    }
}

TEST(SkinButtonLook, PictureCaptionBesideTheBadge) {
    const gfx::Rect C{0, 0, 180, 31};
    // The calls below share this variable. PictureCaptionRect reports the alignment through it and
    // the rectangle as its result, and a caption needs both, since they change together between 80
    // and 81 pixels.
    std::uint32_t flags = 0;
    // 81 pixels: left-aligned 2 pixels in, ending 42 before the right edge.
    EXPECT_EQ(PictureCaptionRect(C, 81, 2, flags), (gfx::Rect{2, 0, 138, 31}));
    EXPECT_EQ(flags & gfx::DT_CENTER, 0u);
    // 80 pixels: centred in the area left of the badge.
    EXPECT_EQ(PictureCaptionRect(C, 80, 2, flags), (gfx::Rect{0, 0, 140, 31}));
    EXPECT_NE(flags & gfx::DT_CENTER, 0u);
    // No badge: centred in the whole button.
    EXPECT_EQ(PictureCaptionRect(C, 200, -1, flags), C);
}

TEST_F(SkinControls, ButtonStatesFollowMouseAndFocusButNotTheRightButton) {
    TSkinButton b;
    b.resize(80, 30);
    b.show();
    int rightDowns = 0;
    b.OnRButtonDown = [&](TSkinButton* sender) {
        EXPECT_EQ(sender, &b);
        ++rightDowns;
    };
    QTest::mousePress(&b, Qt::RightButton);
    EXPECT_EQ(rightDowns, 1);
    EXPECT_EQ(b.State(), bsNormal);
    QTest::mousePress(&b, Qt::LeftButton);
    EXPECT_EQ(b.State(), bsPushDown);
    QTest::mouseRelease(&b, Qt::LeftButton);
    // SetState also switches the widget's enabled flag, in both directions, so the disabled look
    // stops input too.
    b.SetState(bsDisable);
    EXPECT_FALSE(b.isEnabled());
    b.SetState(bsNormal);
    EXPECT_TRUE(b.isEnabled());
}

TEST(SkinTabStrip, ShowsTheLastButtonsAfterTheCountChanged) {
    TSkinTabBtnGroup g;
    // A width of 500 has room for 2 whole buttons of 180, and the first Init starts at button 0.
    g.Init(4, {0, 0, 500, 31}, 180);
    EXPECT_EQ(g.VisibleCount(), 2);
    EXPECT_TRUE(g.Layout()[0].visible);
    EXPECT_TRUE(g.Layout()[1].visible);
    EXPECT_FALSE(g.Layout()[2].visible);
    g.Init(5, {0, 0, 500, 31}, 180);
    std::vector<bool> shown;
    for (const auto& p : g.Layout())
        shown.push_back(p.visible);
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true, true}));
    // Places count from the first visible button: button 3 sits at the strip's left edge and
    // button 4 one width of 180 further on.
    EXPECT_EQ(g.Layout()[3].rect, (gfx::Rect{0, 0, 180, 31}));
    EXPECT_EQ(g.Layout()[4].rect, (gfx::Rect{180, 0, 360, 31}));
    EXPECT_TRUE(g.LeftEnabled());
    EXPECT_FALSE(g.RightEnabled());
    // Right at the last button changes nothing shown.
    g.Right();
    EXPECT_EQ(g.LeftIndex(), 3);
    EXPECT_EQ(g.RightIndex(), 4);
    // Left scrolls by one button and not by the visible two: 3 and 4 become 2 and 3, which hides
    // button 4 and enables Right again.
    g.Left();
    EXPECT_EQ(g.LeftIndex(), 2);
    EXPECT_EQ(g.RightIndex(), 3);
    EXPECT_TRUE(g.RightEnabled());
}

TEST_F(SkinControls, StripPlacesTheButtonsAndScrollButtons) {
    QWidget panel;
    // The buttons are children of panel but owned here. Declared after panel, they are destroyed
    // first and leave its child list, so panel does not delete them a second time.
    std::vector<std::unique_ptr<TSkinButton>> owned;
    std::vector<TSkinButton*> buttons;
    for (int i = 0; i < 5; ++i) {
        owned.push_back(std::make_unique<TSkinButton>(&panel));
        buttons.push_back(owned.back().get());
    }
    TSkinButton left(&panel), right(&panel);
    // A child's isVisible() is true only once its parent is shown too.
    panel.show();
    TSkinTabBtnGroup g;
    // This Init would show buttons 0 and 1; the next one, with a different count, moves the strip
    // to 3 and 4.
    g.Init(4, {40, 0, 540, 31}, 180);
    g.Init(5, {40, 0, 540, 31}, 180);
    // The right scroll button is passed before the left one; both have the same type, so the
    // compiler would not catch a swap.
    ApplyTabLayout(g, buttons, &right, &left);
    EXPECT_FALSE(buttons[0]->isVisible());
    EXPECT_TRUE(buttons[3]->isVisible());
    // The strip starts at 40, so its second place is at 40 + 180 = 220. QRect takes width and
    // height where gfx::Rect takes the right and bottom edges.
    EXPECT_EQ(buttons[4]->geometry(), QRect(220, 0, 180, 31));
    EXPECT_EQ(left.State(), bsNormal);
    EXPECT_EQ(right.State(), bsDisable);
    EXPECT_FALSE(right.isEnabled());
}

TEST(SkinTabStrip, TwoButtonsWithRoomForThree) {
    TSkinTabBtnGroup g;
    // A width of 550 has room for 3 buttons, so 2 leave nothing to scroll.
    g.Init(2, {10, 5, 560, 36}, 180);
    EXPECT_TRUE(g.Layout()[0].visible);
    EXPECT_TRUE(g.Layout()[1].visible);
    EXPECT_EQ(g.Layout()[0].rect, (gfx::Rect{10, 5, 190, 36}));
    EXPECT_FALSE(g.LeftEnabled());
    EXPECT_FALSE(g.RightEnabled());
}

TEST_F(SkinControls, MenuItemsSeparatorsTicksAndGroupSquares) {
    const TfrmSkinMgr& skin = TfrmSkinMgr::Instance();
    EXPECT_EQ(SeparatorRow({0, 10, 100, 15}), 12);  // 5 high: top + 2
    EXPECT_EQ(SeparatorRow({0, 10, 100, 17}), 14);  // 7 high: top + 4

    gfx::Bitmap bmp(120, 60, 0xFFFFFF);
    gfx::ImageCanvas c(bmp);
    SkinMenuItem sep;
    sep.caption = "-";
    PaintSkinMenuItem(c, {0, 0, 120, 7}, sep, skin, false, gfx::Font{});
    EXPECT_EQ(bmp.pixel(50, 4), skin.MenuTextColor);
    EXPECT_EQ(bmp.pixel(50, 3), skin.MenuBgColor);

    // A disabled item of group 3 still shows the group's square.
    SkinMenuItem group3;
    group3.caption = "设置为 3 组";
    group3.enabled = false;
    group3.tag = 3;
    PaintSkinMenuItem(c, {0, 20, 120, 40}, group3, skin, true, gfx::Font{});
    // Red is the lowest byte, so this is blue. The sample lies 8 pixels in from the item's right
    // edge at 120.
    EXPECT_EQ(bmp.pixel(112, 30), 0xFF0000u);
    // Without the group flag there is no square.
    PaintSkinMenuItem(c, {0, 20, 120, 40}, group3, skin, false, gfx::Font{});
    EXPECT_EQ(bmp.pixel(112, 30), skin.MenuBgColor);

    // A sub-menu's arrow is a drawn triangle in the selection colour.
    SkinMenuItem sub;
    sub.caption = "s";
    sub.hasSubMenu = true;
    gfx::Bitmap arrow(120, 20, 0xFFFFFF);
    gfx::ImageCanvas ac(arrow);
    PaintSkinMenuItem(ac, {0, 0, 120, 20}, sub, skin, false, gfx::Font{});
    EXPECT_EQ(arrow.pixel(120 - kMenuArrowWidth + 5, 9), skin.MenuSelColor);

    SkinMenuItem checked;
    checked.caption = "x";
    checked.checked = true;
    checked.selected = true;
    PaintSkinMenuItem(c, {0, 40, 120, 60}, checked, skin, false, gfx::Font{});
    // The selection colour fills the row, and the tick drawn over it keeps the text colour.
    EXPECT_EQ(bmp.pixel(60, 50), skin.MenuSelColor);
    EXPECT_EQ(bmp.pixel(4, 51), skin.MenuTextColor);  // on the tick's first stroke
}

TEST_F(SkinControls, SkinnedMenuHasNoSystemBorderButItsOwnFrame) {
    TSkinPopupMenu menu;
    menu.GroupMenu = true;
    for (int i = 1; i <= 3; ++i) {
        QAction* a = menu.CreateMenuItem(QString::fromUtf8("设置为 %1 组").arg(i), i);
        a->setCheckable(true);
        a->setChecked(i == 2);
        menu.addAction(a);
    }
    menu.addSeparator();
    menu.addAction(menu.CreateMenuItem(QString::fromUtf8("取消编组"), 0));
    // The plain menu shows that the borderless style stays with the skinned menu and is not set
    // for the whole application.
    QMenu plain;
    EXPECT_EQ(menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu), 0);
    EXPECT_EQ(plain.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &plain),
              QMenu().style()->pixelMetric(QStyle::PM_MenuPanelWidth));
    // The menu is not opened here, so it gets its size by hand before it is rendered and its items
    // are located.
    menu.resize(menu.sizeHint());
    const gfx::Bitmap bmp = menu.Render();
    const TfrmSkinMgr& skin = TfrmSkinMgr::Instance();
    EXPECT_EQ(bmp.pixel(0, 0), skin.MenuBorderColor);
    EXPECT_EQ(bmp.pixel(bmp.width() - 1, bmp.height() - 1), skin.MenuBorderColor);
    // Group 1's red square in the first item.
    const QRect first = menu.actionGeometry(menu.actions()[0]);
    // QRect::right() is left + width - 1, so adding 1 gives the edge that the 8 pixels are counted
    // from.
    EXPECT_EQ(bmp.pixel(first.right() + 1 - 8, first.top() + 10), 0x0000FFu);
    // QImage wraps the bitmap's memory without copying it, so bmp has to outlive image.
    const QImage image(reinterpret_cast<const uchar*>(bmp.bits()), bmp.width(), bmp.height(), bmp.bytesPerLine(),
                       QImage::Format_RGB32);
    EXPECT_TRUE(
        image.save(QString::fromStdString((testkit::binDir().parent_path() / "pad_ui_group_menu.png").string())));
    EXPECT_FALSE(skin.LHPMenuShow);
}

TEST_F(SkinControls, PopupSetsTheMenuFlagWhileTheMenuIsOpen) {
    TSkinPopupMenu menu;
    menu.addAction(menu.CreateMenuItem(QStringLiteral("a"), 1));
    bool flagWhileOpen = false;
    // Popup() returns only after the menu has closed, so this check is queued beforehand and runs
    // in the menu's event loop. Its close() is what lets Popup() return, and by then the flag must
    // be false again.
    QTimer::singleShot(0, &menu, [&] {
        flagWhileOpen = TfrmSkinMgr::Instance().LHPMenuShow;
        menu.close();
    });
    menu.Popup(10, 10);
    EXPECT_TRUE(flagWhileOpen);
    EXPECT_FALSE(TfrmSkinMgr::Instance().LHPMenuShow);
}

}  // namespace
}  // namespace pad::ui
