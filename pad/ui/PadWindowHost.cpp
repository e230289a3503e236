/*
 * Carries placement between the model's records and Qt windows, and passes its requests on to a
 * window's frame. Each method starts with the thread check and then treats a null window as
 * nothing to do. Frame requests go through a dynamic cast to TFormComposite, so another kind of
 * widget is ignored or answered with false.
 */
#include "pad/ui/PadWindowHost.h"

#include "pad/ui/FormComposite.h"

#include <QWidget>

namespace pad::ui {

namespace {

constexpr std::int32_t SW_HIDE = 0;
constexpr std::int32_t SW_SHOWNORMAL = 1;
constexpr std::int32_t SW_SHOWMINIMIZED = 2;
constexpr std::int32_t SW_SHOWMAXIMIZED = 3;

}  // namespace

bool PadWindowHost::GetWindowPlacement(QWidget* AForm, pad::TWindowPlacement& APlacement) {
    FThread.check();
    if (!AForm)
        return false;
    // For a maximized window this is the rectangle it returns to, not the one it fills. When Qt
    // has no valid one, the current geometry stands in.
    const QRect normal = AForm->normalGeometry().isValid() ? AForm->normalGeometry() : AForm->geometry();
    APlacement.rcNormalPosition = gfx::rectXYWH(normal.x(), normal.y(), normal.width(), normal.height());
    // Minimized is tested first, so a window that is both minimized and maximized is recorded as
    // minimized.
    APlacement.showCmd = AForm->isMinimized()   ? SW_SHOWMINIMIZED
                         : AForm->isMaximized() ? SW_SHOWMAXIMIZED
                                                : SW_SHOWNORMAL;
    return true;
}

bool PadWindowHost::SetWindowPlacement(QWidget* AForm, const pad::TWindowPlacement& APlacement) {
    FThread.check();
    if (!AForm)
        return false;
    const gfx::Rect& r = APlacement.rcNormalPosition;
    // The old state is cleared first so that the rectangle goes to a normal window. The switch
    // then sets the wanted state, which is why SW_SHOWNORMAL needs no case.
    if (AForm->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        AForm->setWindowState(Qt::WindowNoState);
    AForm->setGeometry(r.left, r.top, r.width(), r.height());
    switch (APlacement.showCmd) {
        case SW_HIDE:
            AForm->hide();
            break;
        case SW_SHOWMINIMIZED:
            AForm->setWindowState(Qt::WindowMinimized);
            break;
        case SW_SHOWMAXIMIZED:
            AForm->setWindowState(Qt::WindowMaximized);
            break;
        default:
            break;
    }
    return true;
}

void PadWindowHost::FreeWindow(QWidget* AForm) {
    FThread.check();
    if (!AForm)
        return;
    // After the event that is running: the window may be the one whose
    // handler asked for it.
    AForm->hide();
    AForm->deleteLater();
}

void PadWindowHost::SetFrameConfigPath(QWidget* AForm, const std::string& AViewName, const std::string& APageName) {
    FThread.check();
    if (auto* form = dynamic_cast<TFormComposite*>(AForm); form && form->Frame())
        form->Frame()->SetFrameConfigPath(AViewName, APageName);
}

bool PadWindowHost::GetFrameCurrentPage(QWidget* AForm, quotedata::CodeData& ACode, quotedata::PageData& APage) {
    FThread.check();
    auto* form = dynamic_cast<TFormComposite*>(AForm);
    // The out parameters are written after this test, so on false the caller's values are
    // unchanged.
    if (!form || !form->Frame() || !form->Frame()->HasCurrentPage())
        return false;
    ACode = form->Frame()->CurrentCode();
    APage = form->Frame()->PageRef();
    return true;
}

}  // namespace pad::ui
