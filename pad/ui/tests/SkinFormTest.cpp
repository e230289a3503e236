// The skinned window: buttons, hints, drags with their limits, the hidden
// title bar, closing, and a picture of a window for the eye.

#include "pad/ui/SkinBaseForm.h"

#include "testkit/Paths.h"

#include <QApplication>
#include <QImage>
#include <QPointer>

#include <gtest/gtest.h>

namespace pad::ui {
namespace {

class SkinForms : public ::testing::Test {
protected:
    void SetUp() override {
        TfrmSkinMgr::SetInstance(std::make_unique<TfrmSkinMgr>(testkit::sourceDir() / "etc/HQ/skinstyle.xml"));
    }
    void TearDown() override { TfrmSkinMgr::SetInstance(nullptr); }
};

class HintForm : public TfrmSkinBaseForm {
public:
    int afterClose = 0;
    int closes = 0;
    bool releaseOnClose = false;

protected:
    std::string GetFileButtonHint() override { return "file hint"; }
    std::string GetOptionButtonHint() override { return "option hint"; }
    std::string GetHelpButtonHint() override { return "help hint"; }
    void AfterCloseButtonClick() override { ++afterClose; }
    void SkinFormClose() override {
        ++closes;
        if (releaseOnClose)
            Release();
    }
};

std::unique_ptr<HintForm> shownForm(gfx::Rect r = {100, 100, 300, 250}) {
    std::unique_ptr<HintForm> f(TfrmSkinBaseForm::Make<HintForm>());
    f->SetWindowRect(r);
    f->show();
    return f;
}

TEST_F(SkinForms, ShowBuildsTheButtonsInOrder) {
    auto f = shownForm();
    std::vector<std::string> names;
    for (const auto& b : f->Buttons())
        names.push_back(b.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"close", "max", "min", "help", "option", "file", "group"}));
    EXPECT_EQ(f->GetMenuButton("help")->Region, (gfx::Rect{121, 3, 138, 20}));
    EXPECT_EQ(f->GetMenuButton("help")->WidthRight, 62);
    EXPECT_EQ(f->GetMenuButton("nothing"), nullptr);
    f->SetButtonStates("min", bsMove);
    EXPECT_EQ(f->GetMenuButton("min")->State, bsMove);
    f->SetButtonStates("max", bsPushDown);
    EXPECT_EQ(f->GetMenuButton("min")->State, bsNormal);
}

TEST_F(SkinForms, HintsShowOncePerButtonEntry) {
    auto f = shownForm();
    EXPECT_EQ(f->HitTest({225, 110}), HTHELP);
    EXPECT_TRUE(f->HintVisible());
    EXPECT_EQ(f->HintText(), "help hint");
    EXPECT_EQ(f->GetMenuButton("help")->State, bsMove);
    // Moving within the help button does not show its hint again.
    EXPECT_EQ(f->HitTest({226, 111}), HTHELP);
    EXPECT_EQ(f->HintText(), "help hint");
    // Onto the caption: hint gone, buttons normal; then to the option button.
    EXPECT_EQ(f->HitTest({110, 110}), HTCAPTION);
    EXPECT_FALSE(f->HintVisible());
    EXPECT_EQ(f->GetMenuButton("help")->State, bsNormal);
    EXPECT_EQ(f->HitTest({205, 110}), HTOPTIONBUTTON);
    EXPECT_EQ(f->HintText(), "option hint");
}

TEST_F(SkinForms, DragsMoveAndSizeWithinTheLimits) {
    auto f = shownForm();
    f->BeginDrag(HTCAPTION, {150, 110});
    f->DragTo({180, 140});
    EXPECT_EQ(f->WindowRect(), (gfx::Rect{130, 130, 330, 280}));
    f->EndDrag();
    // Dragging the left edge until the window is narrower than MinWidth
    // moves the right edge instead.
    f->BeginDrag(HTLEFT, {130, 200});
    f->DragTo({300, 200});
    EXPECT_EQ(f->WindowRect(), (gfx::Rect{300, 130, 360, 280}));
    f->EndDrag();
    f->MaxWidth = 150;
    f->BeginDrag(HTBOTTOMRIGHT, {359, 279});
    f->DragTo({700, 300});
    EXPECT_EQ(f->WindowRect().width(), 150);
    EXPECT_EQ(f->WindowRect().height(), 171);
}

TEST_F(SkinForms, HiddenTitleBarGivesTheWholeWindowToTheClient) {
    auto f = shownForm();
    f->SetHideTitleBar(true);
    EXPECT_EQ(f->ClientArea()->geometry(), QRect(0, 0, 200, 150));
    const gfx::Bitmap& bmp = f->Render();
    const gfx::Color bg = TfrmSkinMgr::Instance().BgColor;
    EXPECT_EQ(bmp.pixel(0, 0), bg);
    EXPECT_EQ(bmp.pixel(190, 10), bg);
    f->SetHideTitleBar(false);
    EXPECT_EQ(f->ClientArea()->geometry(), QRect(2, 22, 196, 126));
    EXPECT_EQ(f->Render().pixel(0, 50), TfrmSkinMgr::Instance().BorderOutColor);
}

TEST_F(SkinForms, CloseButtonClosesThenCallsItsHook) {
    auto f = shownForm();
    f->NcLButtonDown(HTCLOSE, {290, 110});
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->closes, 1);
    EXPECT_EQ(f->afterClose, 1);
}

TEST_F(SkinForms, AWindowReleasedByItsCloseHandlerGoesAfterTheCloseEvent) {
    auto owned = shownForm();
    HintForm* f = owned.release();
    QPointer<HintForm> alive(f);
    f->releaseOnClose = true;
    f->NcLButtonDown(HTCLOSE, {290, 110});
    // Still there for the rest of the close click.
    ASSERT_TRUE(alive);
    EXPECT_EQ(f->afterClose, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

TEST_F(SkinForms, PictureOfASkinnedWindow) {
    auto f = shownForm({0, 0, 320, 160});
    f->SetGroupID(3);
    // Events of the new window (the pointer's, say) first, then the state.
    QCoreApplication::processEvents();
    f->GetMenuButton("help")->State = bsMove;
    const gfx::Bitmap& bmp = f->Render();
    const QImage image(reinterpret_cast<const uchar*>(bmp.bits()), bmp.width(), bmp.height(), bmp.bytesPerLine(),
                       QImage::Format_RGB32);
    const auto out = testkit::binDir().parent_path() / "pad_ui_skinned_window.png";
    ASSERT_TRUE(image.save(QString::fromStdString(out.string())));
    // The title's top line and the frame's outer columns; the close and help buttons show frames 0 and 1 of their
    // pictures at their places.
    // The active window's frame is in the active colour.
    const TfrmSkinMgr& skin = TfrmSkinMgr::Instance();
    const gfx::Color edge = f->ActiveForm() ? skin.ActiveColor : skin.BorderOutColor;
    EXPECT_EQ(bmp.pixel(10, 0), edge);
    EXPECT_EQ(bmp.pixel(0, 80), edge);
    EXPECT_EQ(bmp.pixel(319, 80), edge);
    EXPECT_EQ(bmp.pixel(100, 80), skin.BgColor);
    const gfx::Rect close = f->GetMenuButton("close")->Region;
    EXPECT_EQ(close, (gfx::Rect{302, 4, 318, 20}));
    EXPECT_EQ(bmp.pixel(close.left + 1, close.top + 8), skin.CloseBtnImage().image(0)->pixel(1, 8));
    const gfx::Rect help = f->GetMenuButton("help")->Region;
    // (Its left edge lies under the option button's wider "up" picture.)
    EXPECT_EQ(bmp.pixel(help.left + 12, help.top + 8), skin.HelpBtnImage().image(1)->pixel(12, 8));
    // The group button's picture is frame 3 (the group number).
    const gfx::Rect group = f->GetMenuButton("group")->Region;
    EXPECT_EQ(bmp.pixel(group.left + 4, group.top + 6), skin.GroupBtnImage().image(3)->pixel(4, 6));
}

}  // namespace
}  // namespace pad::ui
