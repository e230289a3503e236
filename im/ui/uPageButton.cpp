/*
 * Draws and runs a strip of buttons on a canvas, and shows a widget as a pop-up above a control.
 * In the strip, Layout computes each button's rectangle, and painting, hit tests and mouse
 * handling all work from those rectangles. A normal button goes down on the press and fires on the
 * release through ClickButton, while a check button toggles and fires on the press. The pop-up
 * panel lends its content widget to a temporary window and gets it back in Ended when that window
 * hides, whichever way it was closed.
 */
#include "im/ui/uPageButton.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "im/ui/uIMHint.h"

namespace im::ui {

// Skips empty slots and null bitmaps. The pointer leads into this record, so it holds only until
// the pictures are replaced. Null means the button is drawn as a gradient.
const gfx::Bitmap* TPageButtonInfo::FirstImage() const {
    for (const auto& i : ImgList)
        if (i && !i->isNull())
            return &*i;
    return nullptr;
}

TPageToolButton::TPageToolButton(TPageButtonMode AMode, bool ANeedDrawSpit, bool AAlignWithImg)
    : FButtonMode(AMode), FNeedDrawSpit(ANeedDrawSpit), FAlignWithImg(AAlignWithImg) {}

// The hint's condition captures this object, so its own hint is closed before the object goes.
TPageToolButton::~TPageToolButton() { CloseOwnHint(); }

// The hint window is shared. Id 0 means this strip never asked for a hint, and a differing id
// means another owner's hint is up, which must stay.
void TPageToolButton::CloseOwnHint() {
    if (FCheckHintId == 0)
        return;
    TIMHintWindow& hint = TIMHintWindow::CreateHintWindow();
    if (hint.CurrentHintTimeCheckId() == FCheckHintId)
        hint.DoCloseHint(this);
}

void TPageToolButton::InitButtons(std::vector<TPageButtonInfo> AEventList) {
    FButtonList.clear();
    for (TPageButtonInfo& i : AEventList)
        FButtonList.push_back({{}, std::move(i), false});
    // A selection that still fits is kept: with button 4 selected, a new list of three resets it
    // to -1, while a selected button 2 stays selected.
    FFocusIndex = -1;
    if (FSelectButtonIndex >= ButtonCount())
        FSelectButtonIndex = -1;
    Layout();
}

int TPageToolButton::AddAButton(TPageButtonInfo AButtonInfo) {
    FThread.check();
    FButtonList.push_back({{}, std::move(AButtonInfo), false});
    // The first button added becomes the selected one, unlike in InitButtons, which selects
    // nothing by itself.
    if (FSelectButtonIndex < 0)
        FSelectButtonIndex = 0;
    Layout();
    return ButtonCount() - 1;
}

void TPageToolButton::UpdateButtonInfo(int AIndex, TPageButtonInfo AButtonInfo) {
    if (AIndex < 0 || AIndex >= ButtonCount())
        return;  // the record's pictures go with it
    // Replaces only the record. The rectangle and the pressed state stay, as Layout isn't run
    // here.
    FButtonList[std::size_t(AIndex)].Info = std::move(AButtonInfo);
    Invalidate(FButtonList[std::size_t(AIndex)].Bound);
}

void TPageToolButton::SetBackImg(std::optional<gfx::Bitmap> AImg) {
    FBackImg = std::move(AImg);
    InvalidateAll();
}

void TPageToolButton::Layout() {
    // Also guards the divisions by count below.
    if (FButtonList.empty())
        return;
    const int count = ButtonCount();
    int at = FButtonMode == tmVert ? FEdgeTop : FEdgeLeft;
    for (TPageToolButtonStruct& b : FButtonList) {
        const gfx::Bitmap* img = b.Info.FirstImage();
        int extent = 0;
        if (FButtonMode == tmVert) {
            extent = FAlignWithImg ? (img ? img->height() : b.Info.Default) : FHeight / count;
            b.Bound = {FEdgeLeft, at, FWidth - FEdgeLeft, at + extent};
        } else {
            // Without picture sizes, the gaps are taken off first and the rest is shared. Width
            // 320, three buttons and a distance of 10 give (320 - 20) / 3 = 100 each, and with no
            // left edge they start at 0, 110 and 220. With picture sizes, Info.Default stands in
            // for a missing picture.
            extent = FAlignWithImg ? (img ? img->width() : b.Info.Default) : (FWidth - (count - 1) * FDistance) / count;
            b.Bound = {at, FEdgeTop, at + extent, FHeight - FEdgeTop};
        }
        at += extent + FDistance;
    }
    InvalidateAll();
}

std::vector<TIMNamedPart> TPageToolButton::NamedParts() const {
    std::vector<TIMNamedPart> parts;
    // Buttons without a name or with an empty rectangle are left out, so positions in the result
    // need not match button indexes.
    for (const TPageToolButtonStruct& b : FButtonList)
        if (!b.Info.Name.empty() && !b.Bound.isEmpty())
            parts.push_back({b.Info.Name, b.Bound});
    return parts;
}

// Gives -1 in the gaps between buttons and outside them.
int TPageToolButton::ButtonAt(gfx::Point APoint) const {
    for (int i = 0; i < ButtonCount(); ++i)
        if (FButtonList[std::size_t(i)].Bound.contains(APoint))
            return i;
    return -1;
}

// Takes -1 for "none" on either side.
void TPageToolButton::RepaintSelection(int AOld, int ANew) {
    for (int i : {AOld, ANew}) {
        if (i < 0 || i >= ButtonCount())
            continue;
        Invalidate(FButtonList[std::size_t(i)].Bound);
        // The dividing line before button i is drawn inside button i - 1 and vanishes while i is
        // selected, so that neighbour changes too. Going from 1 to 3 repaints 1, 0, 3 and 2.
        if (FNeedDrawSpit && i > 0)
            Invalidate(FButtonList[std::size_t(i - 1)].Bound);
    }
}

// Changes the look from code without firing the button's event. A check button toggles and leaves
// the selection alone.
void TPageToolButton::ChangeButtonDown(int AIndex) {
    if (AIndex < 0 || AIndex >= ButtonCount())
        return;
    TPageToolButtonStruct& b = FButtonList[std::size_t(AIndex)];
    if (b.Info.IsDownOnCheck) {
        b.IsDown = !b.IsDown;
        Invalidate(b.Bound);
        return;
    }
    const int old = FSelectButtonIndex;
    FSelectButtonIndex = AIndex;
    RepaintSelection(old, AIndex);
}

// The one path that selects and fires. The sender is null here, whereas a check button pressed
// with the mouse passes this strip. A check button clicked from code is both toggled and selected.
void TPageToolButton::ClickButton(int AIndex) {
    FThread.check();
    if (AIndex < 0 || AIndex >= ButtonCount())
        return;
    TPageToolButtonStruct& b = FButtonList[std::size_t(AIndex)];
    if (b.Info.IsDownOnCheck)
        b.IsDown = !b.IsDown;
    const int old = FSelectButtonIndex;
    FSelectButtonIndex = AIndex;
    RepaintSelection(old, AIndex);
    // The handler may replace the buttons: take what it needs first.
    const TPageButtonClickEvent event = b.Info.Event;
    const int tag = b.Info.Tag;
    if (event)
        event(nullptr, tag);
}

void TPageToolButton::MouseDown(TIMMouseButton AButton, gfx::Point APoint, bool) {
    FThread.check();
    if (!FEnabled || AButton != TIMMouseButton::Left)
        return;
    for (TPageToolButtonStruct& b : FButtonList) {
        if (!b.Bound.contains(APoint))
            continue;
        if (b.Info.IsDownOnCheck) {
            b.IsDown = !b.IsDown;
            Invalidate(b.Bound);
            // Copied because the handler may replace the list, and with it the function being run.
            const TPageButtonClickEvent event = b.Info.Event;
            if (event)
                event(this, b.Info.Tag);
            return;  // the handler may have changed the list
        }
        // Only marks the button; MouseUp fires it if the mark is still there.
        b.IsDown = true;
        Invalidate(b.Bound);
    }
}

void TPageToolButton::MouseMove(gfx::Point APoint) {
    if (!FEnabled)
        return;
    // Dragging off a pressed button cancels the press for good. Coming back doesn't press it
    // again, so a release there does nothing. Check buttons keep their state, since IsDown is
    // their value.
    for (TPageToolButtonStruct& b : FButtonList)
        if (!b.Info.IsDownOnCheck && b.IsDown && !b.Bound.contains(APoint)) {
            b.IsDown = false;
            Invalidate(b.Bound);
        }
    const int at = ButtonAt(APoint);
    TIMHintWindow& hint = TIMHintWindow::CreateHintWindow();
    if (at >= 0) {
        const std::string& text = FButtonList[std::size_t(at)].Info.Hint;
        if (!text.empty() && hint.CurrentHint() != text) {
            // The id is requested once, with the first hint, and then marks all hints of this
            // strip.
            if (FCheckHintId == 0)
                FCheckHintId = hint.ApplyATimeCheckHintId();
            // The condition reads FFocusIndex when it is called, not now, so it fails once the
            // mouse is over another button or has left.
            hint.DoShowTimeHint(
                FCheckHintId, &FButtonList[std::size_t(at)], [this, at](const void*) { return FFocusIndex == at; },
                text);
        }
    } else {
        CloseOwnHint();
    }
    // Repaints only the button left and the one entered, and nothing while the mouse stays within
    // one button.
    if (at != FFocusIndex) {
        const int old = FFocusIndex;
        FFocusIndex = at;
        for (int i : {old, at})
            if (i >= 0 && i < ButtonCount())
                Invalidate(FButtonList[std::size_t(i)].Bound);
    }
}

void TPageToolButton::MouseUp(TIMMouseButton AButton, gfx::Point APoint) {
    if (!FEnabled || AButton != TIMMouseButton::Left)
        return;
    for (int i = 0; i < ButtonCount(); ++i) {
        TPageToolButtonStruct& b = FButtonList[std::size_t(i)];
        // Check buttons already acted on the press.
        if (b.Info.IsDownOnCheck || !b.Bound.contains(APoint))
            continue;
        if (b.IsDown) {
            // Cleared before the click, since the handler may replace the list and b would then no
            // longer exist.
            b.IsDown = false;
            ClickButton(i);
        }
        return;
    }
}

void TPageToolButton::MouseLeave() {
    const int old = FFocusIndex;
    FFocusIndex = -1;
    CloseOwnHint();
    if (old >= 0 && old < ButtonCount())
        Invalidate(FButtonList[std::size_t(old)].Bound);
}

// The background must come first, as the buttons are painted over it.
void TPageToolButton::Paint(gfx::Canvas& ACanvas) {
    FThread.check();
    if (FBackImg)
        ACanvas.stretchBlit(ClientRect(), *FBackImg, FBackImg->rect());
    else
        ACanvas.fillSolid(ClientRect(), FBackColor);
    PaintButtons(ACanvas);
}

void TPageToolButton::PaintButtons(gfx::Canvas& ACanvas) {
    for (int i = 0; i < ButtonCount(); ++i) {
        const TPageToolButtonStruct& b = FButtonList[std::size_t(i)];
        const gfx::Rect& r = b.Bound;
        const bool selected = i == FSelectButtonIndex;
        const gfx::Bitmap* first = b.Info.FirstImage();
        if (first) {
            if (i == FFocusIndex)
                ACanvas.alphaFillRect(r, 16774388, 100);
            const auto& imgs = b.Info.ImgList;
            const gfx::Bitmap* img = nullptr;
            gfx::Rect into = r;
            // Slot 0 is the normal picture, 1 the hovered and 2 the pressed or selected one.
            // Pressed wins over hovered, and hovered over selected: a selected button under the
            // mouse shows slot 1, or slot 2 if slot 1 is empty. Where the normal or pressed
            // picture is missing, the first usable one is taken.
            if (b.IsDown) {
                img = imgs[2] ? &*imgs[2] : first;
                // Shifted by one pixel to look pushed in.
                into = r.offset(1, 1);
            } else if (i == FFocusIndex && imgs[1]) {
                img = &*imgs[1];
            } else if (selected && imgs[2]) {
                img = &*imgs[2];
            } else {
                img = imgs[0] ? &*imgs[0] : first;
            }
            if (FAlignWithImg) {
                // Centres the picture at its own size: 24 wide in a 60 wide button starts 18 from
                // the left.
                const int x = into.left + (into.width() - img->width()) / 2;
                const int y = into.top + (into.height() - img->height()) / 2;
                ACanvas.stretchBlit({x, y, x + img->width(), y + img->height()}, *img, img->rect());
            } else {
                ACanvas.stretchBlit(into, *img, img->rect());
            }
            if (b.IsDown)
                ACanvas.frameRect(r, gfx::Brush::solid(0x808080));
        } else {
            const bool lit = selected || (b.Info.IsDownOnCheck && b.IsDown);
            ACanvas.gradientFill(r, lit ? 15975766 : 16184819, lit ? 9990694 : 12760753, false);
            // Painted after the gradient, which would cover it. For buttons with pictures the tint
            // goes underneath.
            if (i == FFocusIndex)
                ACanvas.alphaFillRect(r, 16774388, 100);
            ACanvas.setTextColor(lit ? 0xFFFFFF : 0);
        }
        if (!b.Info.Caption.empty()) {
            // The canvas keeps its text colour, so without this a caption could take the white
            // left by a lit button before it.
            if (first)
                ACanvas.setTextColor(0);
            ACanvas.setBkMode(gfx::BkMode::Transparent);
            ACanvas.setFont(IMUIFont(10, true));
            ACanvas.textOut(r.left + r.width() / 5, r.top + r.height() / 4, b.Info.Caption);
        }
        // No line after the last button or on either side of the selected one. With four buttons
        // and 1 selected, only the line between 2 and 3 is drawn.
        if (FNeedDrawSpit && !selected && i + 1 < ButtonCount() && i + 1 != FSelectButtonIndex) {
            gfx::ScopedPen pen(ACanvas, gfx::Pen::solid(0x808080));
            if (FButtonMode == tmVert) {
                ACanvas.moveTo({FWidth / 5, r.bottom - 1});
                ACanvas.lineTo({FWidth - FWidth / 5, r.bottom - 1});
            } else {
                ACanvas.moveTo({r.right - 1, FHeight / 5});
                ACanvas.lineTo({r.right - 1, FHeight - FHeight / 5});
            }
        }
        // A white triangle on the right edge pointing into the button. In one 80 wide and 40 high,
        // its tip is 10 in from the edge and its base runs from 4 above to 4 below the middle.
        if (FDrawSelectArrow && selected && FButtonMode == tmVert) {
            const int mid = (r.top + r.bottom) / 2;
            const gfx::Point pts[3] = {
                {r.right - r.width() / 8, mid}, {r.right, mid - r.height() / 10}, {r.right, mid + r.height() / 10}};
            gfx::ScopedPen pen(ACanvas, gfx::Pen::solid(0xFFFFFF));
            gfx::ScopedBrush brush(ACanvas, gfx::Brush::solid(0xFFFFFF));
            ACanvas.polygon(pts);
        }
    }
}

// --- the pop-up panel --------------------------------------------------------------------

gfx::Point PopupPlace(const gfx::Rect& AControl, gfx::Size ASize, int AX, int AY, int AAlign,
                      const gfx::Rect& AWorkArea) {
    // When AX and AY are both -1, AAlign decides: 1 lines up the right edges, 2 centres, and other
    // values line up the left edges. Otherwise AX is an offset from the control's left edge. AY
    // takes no part in the height.
    int x = 0;
    if (AX == -1 && AY == -1)
        x = AAlign == 1   ? AControl.right - ASize.cx
            : AAlign == 2 ? (AControl.left + AControl.right - ASize.cx) / 2
                          : AControl.left;
    else
        x = AX + AControl.left;
    // The panel sits on top of the control. For a control from x 100 to 160 with top 500, a 200 x
    // 150 panel aligned right gets (-40, 350), which the limits below turn into (0, 350) if the
    // work area starts at 0.
    int y = AControl.top - ASize.cy;
    if (x + ASize.cx > AWorkArea.right)
        x = AWorkArea.right - ASize.cx;
    // Tested after the right edge, so a panel wider than the work area keeps its left side
    // visible.
    if (x < AWorkArea.left)
        x = AWorkArea.left;
    if (y < AWorkArea.top)
        y = AWorkArea.top;
    return {x, y};
}

// Lives for one showing: it is deleted after closing and reports its end to the panel from
// hideEvent.
class TPopupWindow : public QWidget {
public:
    explicit TPopupWindow(TPopupPanel* APanel) : QWidget(nullptr, Qt::Popup), FPanel(APanel) {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName("TPopup");
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
    }
    // Stays false for Esc or a press outside; only the panel's Close sets it.
    bool Accepted = false;
    // The panel goes first: the window ends without telling it.
    void Detach() { FPanel = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            Accepted = false;
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    // Qt closes a popup on a press outside it; Esc and Close come here too.
    void hideEvent(QHideEvent* e) override {
        QWidget::hideEvent(e);
        // Runs before the window is deleted, so the panel can take its content back; a content
        // widget still in here would be deleted with the window.
        if (FPanel)
            FPanel->Ended(Accepted);
        // Cleared so that a further hide can't report a second end.
        FPanel = nullptr;
    }

private:
    QPointer<TPopupPanel> FPanel;
};

TPopupPanel::TPopupPanel(QWidget* AParent) : QWidget(AParent) {
    resize(200, 200);
    // The panel itself isn't shown by this code; it keeps the content between showings.
    hide();
}

TPopupPanel::~TPopupPanel() {
    if (auto* popup = static_cast<TPopupWindow*>(FPopup.data())) {
        // Detached first so that Ended can't run on a panel being destroyed. Content on show at
        // that moment is the window's child and is deleted with it.
        popup->Detach();
        delete popup;
    }
}

// The panel becomes the parent and so the owner. It takes the larger value in each direction: a
// hint of 120 x 300 and a size of 200 x 100 give 200 x 300.
void TPopupPanel::SetContent(QWidget* AContent) {
    FContent = AContent;
    if (AContent) {
        AContent->setParent(this);
        AContent->hide();
        resize(AContent->sizeHint().expandedTo(AContent->size()));
    }
}

bool TPopupPanel::Popup(QWidget* APopupControl, int AX, int AY) {
    // One showing at a time; a second call while the window is open returns false and changes
    // nothing.
    if (FPopup || !APopupControl)
        return false;
    FFocusBefore = QApplication::focusWidget();
    FAccepted = false;
    // Called before the size is read, so the handler can still fill, resize or set the content.
    if (OnPopup)
        OnPopup();
    auto* popup = new TPopupWindow(this);
    FPopup = popup;
    const QSize size = FContent ? FContent->size() : this->size();
    if (FContent) {
        FContent->setParent(popup);
        popup->layout()->addWidget(FContent);
        FContent->show();
    }
    popup->resize(size);
    const QPoint tl = APopupControl->mapToGlobal(QPoint(0, 0));
    const gfx::Rect control{tl.x(), tl.y(), tl.x() + APopupControl->width(), tl.y() + APopupControl->height()};
    // Uses the screen under the control's bottom left corner, and the primary one if that point is
    // on no screen.
    QScreen* screen = QGuiApplication::screenAt(QPoint(tl.x(), control.bottom));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    // QRect's right() and bottom() are the last pixels inside, while PopupPlace wants the edge
    // just past them: a 1920 wide area from 0 has right() 1919.
    const gfx::Point at = PopupPlace(control, {size.width(), size.height()}, AX, AY, Alignment,
                                     {work.left(), work.top(), work.right() + 1, work.bottom() + 1});
    popup->move(at.x, at.y);
    popup->show();
    if (FContent)
        FContent->setFocus();
    return true;
}

// Ends the showing as accepted. The flag must be set before close(), which leads straight to
// hideEvent and Ended.
void TPopupPanel::Close() {
    if (auto* popup = static_cast<TPopupWindow*>(FPopup.data())) {
        popup->Accepted = true;
        popup->close();
    }
}

void TPopupPanel::Ended(bool AAccepted) {
    if (FContent) {
        FContent->hide();
        FContent->setParent(this);
    }
    // Cleared before OnClose, so the handler can call Popup again, which refuses while FPopup is
    // set.
    FPopup = nullptr;
    FAccepted = AAccepted;
    // The focus goes back only while a window of this program is active, and before OnClose, so
    // the handler can still move it elsewhere.
    if (FFocusBefore && QApplication::activeWindow())
        FFocusBefore->setFocus();
    if (OnClose)
        OnClose(AAccepted);
}

}  // namespace im::ui
