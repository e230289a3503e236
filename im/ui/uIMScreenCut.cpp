/*
 * Runs one screen capture: a picture of the whole desktop is shown in a borderless window, the
 * user drags out a rectangle on it, and the cut goes to a sink, the clipboard or a file.
 * TScreenCutForm turns Qt events into calls on the objects in its list, and these report back
 * through their parent or callbacks, which moves the form from tsPrepare to tsMouseMove (a hint
 * follows the mouse) to tsRect (a selection with tool bar) and back. Objects taken off the list
 * are parked in FReleased until the event handler ends, because one of their methods may still be
 * running. Coordinates are relative to the window's top left, which is also the picture's top
 * left.
 */
#include "im/ui/uIMScreenCut.h"

#include <QClipboard>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/ui/ZrQtBoundary.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uZrIMLog.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/IMSkinImages.h"
#include "im/ui/uIMDM.h"
#include "im/ui/uIMHint.h"
#include "im/ui/ufrmIMBaseForm.h"
#include "platform/gfx/ImageCanvas.h"

namespace im::ui {
namespace {

constexpr gfx::Color kTint = gfx::rgb(244, 244, 255);
constexpr std::uint8_t kTintAlpha = 100;
constexpr gfx::Color kFrame = gfx::rgb(10, 100, 130);
constexpr gfx::Color kHintBack = gfx::rgb(255, 255, 225);
constexpr int kHandle = 3;  // half a handle's side

// Sorts the corners so that left <= right and top <= bottom: (300, 50, 100, 200) becomes (100, 50,
// 300, 200).
gfx::Rect Normalised(int ALeft, int ATop, int ARight, int ABottom) {
    return {std::min(ALeft, ARight), std::min(ATop, ABottom), std::max(ALeft, ARight), std::max(ATop, ABottom)};
}

gfx::Rect UnionOf(const gfx::Rect& A, const gfx::Rect& B) {
    gfx::Rect r;
    gfx::unionRect(r, A, B);
    return r;
}

// Opposite edges and opposite corners share a cursor, since it shows the axis of the drag and not
// its side. A command outside the list falls through to the arrow.
TCutCursor CursorOf(TMapResizeCommand ACommand) {
    switch (ACommand) {
        case rcLeft:
        case rcRight:
            return TCutCursor::SizeWE;
        case rcTop:
        case rcBottom:
            return TCutCursor::SizeNS;
        case rcTopLeft:
        case rcBottomRigth:
            return TCutCursor::SizeNWSE;
        case rcTopRight:
        case rcBottomLeft:
            return TCutCursor::SizeNESW;
        case rcMove:
            return TCutCursor::SizeAll;
    }
    return TCutCursor::Arrow;
}

// Compares from the end, so "shot.JpG" matches ".JPG". The casts to unsigned char are needed
// because std::toupper is undefined for negative values, which bytes of UTF-8 names can be where
// char is signed.
bool EndsWithNoCase(const std::string& AText, std::string_view AEnd) {
    if (AText.size() < AEnd.size())
        return false;
    for (std::size_t i = 0; i < AEnd.size(); ++i) {
        const auto a = static_cast<unsigned char>(AText[AText.size() - AEnd.size() + i]);
        const auto b = static_cast<unsigned char>(AEnd[i]);
        if (std::toupper(a) != std::toupper(b))
            return false;
    }
    return true;
}

}  // namespace

// --- TMapObject ------------------------------------------------------------

TMapObject::TMapObject(IMapObjectHost& AParent, int AOrgX, int AOrgY, int AWidth, int AHeight)
    : FParent(AParent), FLeft(AOrgX), FTop(AOrgY), FWidth(AWidth), FHeight(AHeight) {}

// Kept apart from the constructor because virtual calls made there would not reach a derived
// class. A new object starts as if its bottom right corner were already held, so the press that
// creates a selection goes straight on as the drag that sizes it. An object that must not start
// this way has to be put to rest afterwards, as TSelOrginObject::Rest does.
void TMapObject::AfterConstruction() {
    InitStyle();
    FControlPointsArray.assign(8, gfx::Rect{});
    FObState = obResize;
    FMapResizeCommand = rcBottomRigth;
    if (FWidth > 0 && FHeight > 0)
        SetBound(FLeft, FTop, FWidth, FHeight);
}

// The area stays empty until SetBound has accepted a size, so an object without bounds draws
// nothing. The order matters: content covers the tint, and frame and handles lie on top of both.
void TMapObject::Draw(gfx::Canvas& ACanvas) {
    if (FUIRect.isEmpty())
        return;
    DrawBackground(ACanvas);
    DrawContent(ACanvas);
    DrawFrame(ACanvas);
}

void TMapObject::DrawBackground(gfx::Canvas& ACanvas) {
    const gfx::Rect r = Bound();
    ACanvas.alphaFillRect(Normalised(r.left, r.top, r.right, r.bottom), kTint, kTintAlpha);
}

void TMapObject::DrawFrame(gfx::Canvas& ACanvas) {
    gfx::ScopedPen pen(ACanvas, gfx::Pen::solid(kFrame));
    gfx::ScopedBrush brush(ACanvas, gfx::Brush::null());
    ACanvas.rectangle(Bound());
    // Only a sizeable object shows the handles; the others end with the plain frame.
    if (!(FObjectStyle & mpSizeable))
        return;
    CalcControlPoints();
    for (const gfx::Rect& handle : FControlPointsArray)
        ACanvas.fillRect(handle, gfx::Brush::solid(kFrame));
}

// Runs clockwise from the top left corner: corner, edge middle, corner and so on. HitTest maps the
// index to a command by the same order, so the two tables must change together. For a bound of
// 100, 100, 300, 200 handle 1 has its centre at (200, 100) and covers 197 to 203 by 97 to 103.
void TMapObject::CalcControlPoints() {
    const gfx::Rect r = Bound();
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    const gfx::Point centres[8] = {{r.left, r.top},     {cx, r.top},    {r.right, r.top},   {r.right, cy},
                                   {r.right, r.bottom}, {cx, r.bottom}, {r.left, r.bottom}, {r.left, cy}};
    FControlPointsArray.resize(8);
    for (int i = 0; i < 8; ++i)
        FControlPointsArray[i] = {centres[i].x - kHandle, centres[i].y - kHandle, centres[i].x + kHandle,
                                  centres[i].y + kHandle};
}

// Gives the area an object occupies on screen, which is larger than its bound. A handle reaches
// kHandle = 3 pixels outside the bound, so a sizeable object needs a margin of 4; otherwise 1 is
// enough for the frame. Whatever is drawn outside this area is neither repainted nor wiped when
// the object moves.
void TMapObject::CalcUIRect(int ALeft, int ATop, int AWidth, int AHeight, gfx::Rect& ARect) {
    const int grow = (FObjectStyle & mpSizeable) ? 4 : 1;
    ARect = gfx::Rect{ALeft, ATop, ALeft + AWidth, ATop + AHeight}.inflate(grow, grow);
}

// The single place where the bounds change after construction. Sizes below 1 are ignored and the
// old bounds stay.
void TMapObject::SetBound(int ALeft, int ATop, int AWidth, int AHeight) {
    if (AWidth < 1 || AHeight < 1)
        return;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    gfx::Rect area;
    CalcUIRect(ALeft, ATop, AWidth, AHeight, area);
    // The old area is repainted together with the new one, otherwise the frame would leave a
    // trail. This must come before FUIRect is overwritten. On the first call there is no old area
    // to wipe.
    FParent.InvalidateRect(FUIRect.isEmpty() ? area : UnionOf(FUIRect, area));
    FUIRect = area;
    CalcControlPoints();
}

// Goes from the most specific target to the least: handles, then the one pixel edge lines, then
// the inside. Handles overlap both edges and inside, so testing them later would make the corners
// unreachable. A point in the occupied area but off the frame, such as one on the tool bar,
// normally gives nullopt.
std::optional<TMapResizeCommand> TMapObject::HitTest(int X, int Y) const {
    if (!FUIRect.contains({X, Y}))
        return std::nullopt;
    static constexpr TMapResizeCommand kHandles[8] = {rcTopLeft,     rcTop,    rcTopRight,   rcRight,
                                                      rcBottomRigth, rcBottom, rcBottomLeft, rcLeft};
    for (std::size_t i = 0; i < FControlPointsArray.size() && i < 8; ++i)
        if (FControlPointsArray[i].contains({X, Y}))
            return kHandles[i];
    const gfx::Rect r = Bound();
    if (X == r.left)
        return rcLeft;
    if (X == r.right)
        return rcRight;
    if (Y == r.top)
        return rcTop;
    if (Y == r.bottom)
        return rcBottom;
    if (r.contains({X, Y}))
        return rcMove;
    return std::nullopt;
}

// Selects the object and, if it is sizeable and at rest, begins a drag with the command found
// under the mouse. A press during a running drag does not restart it.
void TMapObject::OnMouseDown(TCutMouseButton AButton, bool, int X, int Y) {
    if (AButton != TCutMouseButton::Left || !FUIRect.contains({X, Y}))
        return;
    FSelected = true;
    Notify(maSelect);
    if (!(FObjectStyle & mpSizeable) || FObState != obRun)
        return;
    if (const auto hit = HitTest(X, Y)) {
        FObState = obResize;
        FMapResizeCommand = *hit;
        FStartPos = {X, Y};
        // The starting point for the first step of a move; without it the object would jump by the
        // distance to an older mouse position.
        FLastMovePoint = {X, Y};
    }
}

// At rest it only picks the cursor for what lies under the mouse. During a drag it works out new
// edges from the current bounds and the command, and hands them to SetBound.
void TMapObject::OnMouseMove(int X, int Y) {
    if (FObState == obRun) {
        if (FObjectStyle & mpSizeable) {
            const auto hit = HitTest(X, Y);
            FParent.SetCutCursor(hit ? CursorOf(*hit) : TCutCursor::Arrow);
        }
        return;
    }
    int left = FLeft;
    int top = FTop;
    int right = FLeft + FWidth;
    int bottom = FTop + FHeight;
    if (FMapResizeCommand == rcMove) {
        left += X - FLastMovePoint.x;
        right += X - FLastMovePoint.x;
        top += Y - FLastMovePoint.y;
        bottom += Y - FLastMovePoint.y;
        // Each move adds only the distance since the last one, because the bounds already contain
        // the earlier steps.
        FLastMovePoint = {X, Y};
    } else {
        // The dragged edges go to the mouse; one that passes the opposite
        // edge becomes that side's edge, and the command follows it.
        bool horizontal = false, vertical = false;
        bool dragLeft = false, dragTop = false;
        switch (FMapResizeCommand) {
            case rcLeft:
                horizontal = dragLeft = true;
                break;
            case rcRight:
                horizontal = true;
                break;
            case rcTop:
                vertical = dragTop = true;
                break;
            case rcBottom:
                vertical = true;
                break;
            case rcTopLeft:
                horizontal = vertical = dragLeft = dragTop = true;
                break;
            case rcTopRight:
                horizontal = vertical = dragTop = true;
                break;
            case rcBottomLeft:
                horizontal = vertical = dragLeft = true;
                break;
            case rcBottomRigth:
                horizontal = vertical = true;
                break;
            case rcMove:
                break;
        }
        // Example: with left 100, right 300 and rcBottomRigth, a mouse at X = 60 first gives left
        // 100, right 60. The swap makes it 60 to 100 and sets dragLeft, so the command becomes
        // rcBottomLeft and the next move pulls the left edge while 100 stays fixed.
        if (horizontal) {
            (dragLeft ? left : right) = X;
            if (left > right) {
                std::swap(left, right);
                dragLeft = !dragLeft;
            }
        }
        if (vertical) {
            (dragTop ? top : bottom) = Y;
            if (top > bottom) {
                std::swap(top, bottom);
                dragTop = !dragTop;
            }
        }
        // Writes the sides held now back into the command, so the next move starts from the edge
        // that is really under the mouse. A move of the whole object has set neither flag and does
        // not get here.
        if (horizontal && vertical)
            FMapResizeCommand =
                dragTop ? (dragLeft ? rcTopLeft : rcTopRight) : (dragLeft ? rcBottomLeft : rcBottomRigth);
        else if (horizontal)
            FMapResizeCommand = dragLeft ? rcLeft : rcRight;
        else if (vertical)
            FMapResizeCommand = dragTop ? rcTop : rcBottom;
    }
    // When the mouse is exactly on the opposite edge the size would be 0; that step is skipped and
    // the last bounds stay visible.
    if (right > left && bottom > top)
        SetBound(left, top, right - left, bottom - top);
}

// Ends the drag whichever button was released.
void TMapObject::OnMouseUp(TCutMouseButton, int, int) {
    if (FObState == obResize)
        FObState = obRun;
}

// Escape asks the form to remove the object; what follows depends on the kind of object, see
// ReceiveObjectNotify. The arrow keys work only during a drag and do not touch the bounds: they
// shift the real mouse pointer by one pixel, and the mouse move this causes does the resizing.
void TMapObject::OnKeyDown(int AKey) {
    if (AKey == Qt::Key_Escape) {
        Notify(maDelete);
        return;
    }
    if (FObState != obResize)
        return;
    switch (AKey) {
        case Qt::Key_Left:
            FParent.MoveMouseBy(-1, 0);
            break;
        case Qt::Key_Up:
            FParent.MoveMouseBy(0, -1);
            break;
        case Qt::Key_Right:
            FParent.MoveMouseBy(1, 0);
            break;
        case Qt::Key_Down:
            FParent.MoveMouseBy(0, 1);
            break;
        default:
            break;
    }
}

// --- TSelOrginObject -------------------------------------------------------

TSelOrginObject::TSelOrginObject(IMapObjectHost& AParent, int AOrgX, int AOrgY, int AWidth, int AHeight)
    : TMapObject(AParent, AOrgX, AOrgY, AWidth, AHeight) {}

// Undoes the drag that AfterConstruction sets up, because the hint follows the mouse with no
// button held. AMouse has to be the position the hint was placed by, since later moves are
// measured from it.
void TSelOrginObject::Rest(gfx::Point AMouse) {
    FObState = obRun;
    FMapResizeCommand = rcMove;
    FLastMovePoint = AMouse;
}

// Fills the whole bound, so the tint from DrawBackground does not show behind the text. Text
// colour and background mode are put back because the canvas is shared with the other objects.
void TSelOrginObject::DrawContent(gfx::Canvas& ACanvas) {
    gfx::Rect r = Bound();
    ACanvas.fillSolid(r, kHintBack);
    gfx::Font font;
    font.height = gfx::Font::heightFromPoints(10);
    gfx::ScopedFont scopedFont(ACanvas, font);
    const gfx::Color oldText = ACanvas.setTextColor(0);
    const gfx::BkMode oldMode = ACanvas.setBkMode(gfx::BkMode::Transparent);
    ACanvas.drawText("按住左键不放选择区域", r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    ACanvas.setBkMode(oldMode);
    ACanvas.setTextColor(oldText);
}

void TSelOrginObject::OnMouseDown(TCutMouseButton AButton, bool, int X, int Y) {
    // Always under the mouse: a left press starts the selection.
    if (AButton == TCutMouseButton::Left && FUIRect.contains({X, Y})) {
        FSelected = true;
        Notify(maSelect);
    }
}

// Replaces the resizing of the base class: the size is fixed and only the position changes, by the
// distance the mouse went. From mouse (500, 300) with the hint at 500, 280, a move to (510, 305)
// puts it at 510, 285, so its bottom left corner stays at the mouse.
void TSelOrginObject::OnMouseMove(int X, int Y) {
    const int dx = X - FLastMovePoint.x;
    const int dy = Y - FLastMovePoint.y;
    FLastMovePoint = {X, Y};
    if (dx != 0 || dy != 0)
        SetBound(FLeft + dx, FTop + dy, FWidth, FHeight);
}

// A right click on the hint leaves the capture, as Escape does. It acts on the release and not on
// the press.
void TSelOrginObject::OnMouseUp(TCutMouseButton AButton, int, int) {
    if (AButton == TCutMouseButton::Right)
        Notify(maDelete);
}

// --- TMapToolBar -----------------------------------------------------------

TMapToolBar::TMapToolBar(const gfx::ImageList* AImagelist, IMapObjectHost* AHintHost)
    : FToobarImgList(AImagelist), FHintHost(AHintHost) {
    // Each entry holds the bound (filled by UpdateBound), the picture index, the hint, the pressed
    // flag and the action. The picture index must agree with the order in MakeCutToolImages, and
    // the action with the cases of TScreenCutForm::OnSelAction.
    FButtonRectArray = {
        {{}, 0, "撤销", false, 0}, {{}, 2, "保存", false, 2}, {{}, 3, "退出截图", false, 3}, {{}, 4, "完成", false, 4}};
}

// Uses only the right and top edge of ARect; the bar's width follows from the number of buttons
// and it grows to the left. If FButtonWidth were 24 and the right edge 500, four buttons would
// start the bar at 500 - 96 - 2 = 402, and button 1 would take 428 to 452, shrunk to 430 to 450.
void TMapToolBar::UpdateBound(const gfx::Rect& ARect) {
    const int count = int(FButtonRectArray.size());
    FToobarRect = {ARect.right - count * FButtonWidth - 2, ARect.top, ARect.right, ARect.top + FButtonHeigth};
    for (int i = 0; i < count; ++i)
        FButtonRectArray[i].Bound = gfx::Rect{FToobarRect.left + 2 + i * FButtonWidth, FToobarRect.top,
                                              FToobarRect.left + 2 + (i + 1) * FButtonWidth, FToobarRect.bottom}
                                        .inflate(-2, -2);
}

void TMapToolBar::Draw(gfx::Canvas& ACanvas) {
    ACanvas.gradientFill(FToobarRect, gfx::rgb(231, 231, 231), gfx::rgb(214, 214, 214), false);
    for (int i = 0; i < int(FButtonRectArray.size()); ++i) {
        TMapToolButtonInfo& button = FButtonRectArray[i];
        if (i == FFocusButtonIndex) {
            gfx::ScopedPen pen(ACanvas, gfx::Pen::solid(kFrame));
            gfx::ScopedBrush brush(ACanvas, gfx::Brush::solid(gfx::rgb(255, 255, 0)));
            ACanvas.rectangle(button.Bound);
        } else {
            // Drawing also cancels a press: once the focus has left a button and the bar is
            // painted, its pressed flag is gone, so a later release there does not fire the
            // action.
            button.IsDown = false;
        }
        if (!FToobarImgList)
            continue;
        // A pressed button shows its picture one pixel further right and down.
        const int shift = button.IsDown ? 1 : 0;
        FToobarImgList->draw(ACanvas, button.ImgIndex,
                             button.Bound.left + (button.Bound.width() - FToobarImgList->width()) / 2 + shift,
                             button.Bound.top + (button.Bound.height() - FToobarImgList->height()) / 2 + shift);
    }
}

int TMapToolBar::ButtonAt(int X, int Y) const {
    for (int i = 0; i < int(FButtonRectArray.size()); ++i)
        if (FButtonRectArray[i].Bound.contains({X, Y}))
            return i;
    return -1;
}

// Asks for a repaint of one button. An index of -1, meaning no button has the focus, is accepted
// and ignored, so callers can pass FFocusButtonIndex unchecked.
void TMapToolBar::Update(int AButton) {
    if (AButton >= 0 && AButton < int(FButtonRectArray.size()) && FUpdateRectEvent)
        FUpdateRectEvent(FButtonRectArray[AButton].Bound);
}

// Moves the focus to the button under the mouse and repaints both the old and the new one. In the
// gaps between the buttons nothing happens, so the last button keeps the focus until
// CheckMouseLeave.
void TMapToolBar::OnMouseMove(int X, int Y) {
    const int i = ButtonAt(X, Y);
    if (i < 0 || i == FFocusButtonIndex)
        return;
    Update(FFocusButtonIndex);
    Update(i);
    FFocusButtonIndex = i;
    if (FHintHost)
        FHintHost->ShowToolHint(this, FButtonRectArray[i].Hint);
}

void TMapToolBar::CheckMouseLeave() {
    if (FFocusButtonIndex < 0)
        return;
    Update(FFocusButtonIndex);
    FFocusButtonIndex = -1;
    if (FHintHost)
        FHintHost->CloseToolHint(this);
}

// Needs the focus set by an earlier OnMouseMove: a press on a button the mouse was never seen to
// enter does nothing.
void TMapToolBar::OnMouseDown(TCutMouseButton AButton, int X, int Y) {
    if (AButton != TCutMouseButton::Left || FFocusButtonIndex < 0 || ButtonAt(X, Y) != FFocusButtonIndex)
        return;
    FButtonRectArray[FFocusButtonIndex].IsDown = true;
    Update(FFocusButtonIndex);
}

// A click counts only when press and release fall on the same button that still has the focus.
void TMapToolBar::OnMouseUp(TCutMouseButton AButton, int X, int Y) {
    if (AButton != TCutMouseButton::Left || FFocusButtonIndex < 0 || ButtonAt(X, Y) != FFocusButtonIndex)
        return;
    TMapToolButtonInfo& button = FButtonRectArray[FFocusButtonIndex];
    if (!button.IsDown)
        return;
    // The flag and the repaint are settled before the event, because the handler may take the
    // selection that owns this bar off the form's list.
    button.IsDown = false;
    Update(FFocusButtonIndex);
    if (FOnButtonClickEvent)
        FOnButtonClickEvent(this, button.Action);
}

// --- TSelRectObject --------------------------------------------------------

TSelRectObject::TSelRectObject(IMapObjectHost& AParent, int AOrgX, int AOrgY, int AWidth, int AHeight,
                               const gfx::ImageList* AToolImages)
    : TMapObject(AParent, AOrgX, AOrgY, AWidth, AHeight), FToolBar(AToolImages, &AParent) {
    // Both callbacks hold this, so the object must stay at its address for life; the list keeps it
    // behind a unique_ptr, which moves the pointer and not the object.
    FToolBar.SetUpdateRectEvent([this](const gfx::Rect& r) { FParent.InvalidateRect(r); });
    FToolBar.SetOnButtonClickEvent([this](const void*, int AAction) {
        if (FOnActionEvent)
            FOnActionEvent(this, AAction);
    });
}

// Reads the pixels anew from the desktop picture through the callback, so tint, frame and handles
// are not part of the cut. The extra 1 takes in the right and bottom edge: left 100 and width 200
// give 201 columns, 100 to 300.
gfx::Bitmap TSelRectObject::GetCutData() const {
    gfx::Bitmap picture(std::abs(FWidth) + 1, std::abs(FHeight) + 1);
    if (FGetBackDataEvent) {
        gfx::ImageCanvas canvas(picture);
        FGetBackDataEvent(canvas, {FLeft, FTop, FLeft + picture.width(), FTop + picture.height()});
    }
    return picture;
}

// The occupied area depends on the state: during a drag it includes the size label above the top
// left corner, at rest the tool bar below the bottom right. It also places the label or the bar as
// a side effect, so it has to run again after each change of bounds or state. With a top of 200
// the label lies between 170 and 196.
void TSelRectObject::CalcUIRect(int ALeft, int ATop, int AWidth, int AHeight, gfx::Rect& ARect) {
    TMapObject::CalcUIRect(ALeft, ATop, AWidth, AHeight, ARect);
    if (FObState == obResize) {
        FCoordinateRect = {ALeft + 4, ATop - 30, ALeft + 100, ATop - 4};
        ARect = UnionOf(ARect, FCoordinateRect);
    } else {
        FToolBar.UpdateBound({ALeft + AWidth / 2, ATop + AHeight, ALeft + AWidth, ATop + AHeight + 30});
        ARect = UnionOf(ARect, FToolBar.ToobarRect());
    }
}

void TSelRectObject::DrawContent(gfx::Canvas& ACanvas) {
    if (FObState == obRun) {
        FToolBar.Draw(ACanvas);
        return;
    }
    ACanvas.fillSolid(FCoordinateRect, 0);
    gfx::Font font;
    font.height = gfx::Font::heightFromPoints(12);
    gfx::ScopedFont scopedFont(ACanvas, font);
    const gfx::Color oldText = ACanvas.setTextColor(gfx::rgb(255, 255, 255));
    const gfx::BkMode oldMode = ACanvas.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect r = FCoordinateRect;
    // Shows the size as stored, for example "200 X 150"; the saved picture is one pixel larger
    // each way.
    ACanvas.drawText(std::to_string(FWidth) + " X " + std::to_string(FHeight), r,
                     gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    ACanvas.setBkMode(oldMode);
    ACanvas.setTextColor(oldText);
}

// A left double click completes the capture like the last button. The form passes presses to a
// selected object wherever the mouse is, so this also works outside the rectangle, but not on the
// bar, where quick clicks belong to the buttons.
void TSelRectObject::OnMouseDown(TCutMouseButton AButton, bool ADouble, int X, int Y) {
    const bool inBar = FObState == obRun && FToolBar.ToobarRect().contains({X, Y});
    if (AButton == TCutMouseButton::Left && ADouble && !inBar) {
        if (FOnActionEvent)
            FOnActionEvent(this, 4);
        return;
    }
    // Remembered beforehand, because the base class may start a drag and change FObState.
    const bool atRest = FObState == obRun;
    TMapObject::OnMouseDown(AButton, ADouble, X, Y);
    if (atRest && inBar)
        FToolBar.OnMouseDown(AButton, X, Y);
}

void TSelRectObject::OnMouseMove(int X, int Y) {
    TMapObject::OnMouseMove(X, Y);
    if (FObState != obRun)
        return;
    // Leaving the bar has to be noticed here, since the bar sees only the moves passed on to it;
    // otherwise the highlight and the hint would stay.
    if (FToolBar.ToobarRect().contains({X, Y}))
        FToolBar.OnMouseMove(X, Y);
    else
        FToolBar.CheckMouseLeave();
}

void TSelRectObject::OnMouseUp(TCutMouseButton AButton, int X, int Y) {
    if (FObState == obResize) {
        // The state must change before CalcUIRect, which chooses between label and bar by it. The
        // bounds are the same, so SetBound is not used; the union of both areas wipes the label
        // and brings up the bar.
        FObState = obRun;
        // At rest the occupied area holds the tool bar instead of the label.
        gfx::Rect area;
        CalcUIRect(FLeft, FTop, FWidth, FHeight, area);
        FParent.InvalidateRect(UnionOf(FUIRect, area));
        FUIRect = area;
        return;
    }
    if (FToolBar.ToobarRect().contains({X, Y}))
        FToolBar.OnMouseUp(AButton, X, Y);
}

// --- TMapObjectList --------------------------------------------------------

int TMapObjectList::Add(std::unique_ptr<TMapObject> AMapObject) {
    auto slot = std::find(FList.begin(), FList.end(), nullptr);
    if (slot == FList.end()) {
        const std::size_t first = FList.size();
        FList.resize(first + 4);
        slot = FList.begin() + std::ptrdiff_t(first);
    }
    *slot = std::move(AMapObject);
    return int(slot - FList.begin());
}

// Hands ownership to the caller and leaves the slot empty. The list is never closed up, so the
// indexes of the other objects stay valid. An index out of range or an empty slot gives nullptr.
std::unique_ptr<TMapObject> TMapObjectList::Delete(int AIndex) {
    if (AIndex < 0 || AIndex >= int(FList.size()))
        return nullptr;
    return std::move(FList[std::size_t(AIndex)]);
}

// Gives nullptr for an empty slot as well as for an index out of range, including -1.
TMapObject* TMapObjectList::Get(int AIndex) const {
    if (AIndex < 0 || AIndex >= int(FList.size()))
        return nullptr;
    return FList[std::size_t(AIndex)].get();
}

// --- the screen and the file -------------------------------------------------

namespace {

class TQtScreenSource : public IScreenSource {
public:
    // Joins the screens into one picture that covers their common bounding rectangle. Two screens
    // of 1920 x 1080 at x = -1920 and x = 0 give a picture 3840 wide with origin -1920, the first
    // drawn at 0 and the second at 1920. It works on X11 only, and if one screen gives no picture
    // the whole grab fails.
    std::optional<TScreenPicture> Grab() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            WriteIMLog("ScreenCut: no screen picture on the platform " + QGuiApplication::platformName().toStdString());
            return std::nullopt;
        }
        const QList<QScreen*> screens = QGuiApplication::screens();
        QRect all;
        for (QScreen* screen : screens)
            all |= screen->geometry();
        if (all.isEmpty())
            return std::nullopt;
        QImage desktop(all.size(), QImage::Format_RGB32);
        // Parts of the rectangle that no screen covers, as with screens of different height, stay
        // black.
        desktop.fill(Qt::black);
        QPainter painter(&desktop);
        for (QScreen* screen : screens) {
            const QPixmap picture = screen->grabWindow(0);
            if (picture.isNull()) {
                WriteIMLog("ScreenCut: the screen " + screen->name().toStdString() + " gave no picture");
                return std::nullopt;
            }
            // Drawing into a rectangle of the screen's logical size scales a high density picture
            // down, so picture pixels and mouse coordinates stay the same unit.
            painter.drawPixmap(QRect(screen->geometry().topLeft() - all.topLeft(), screen->geometry().size()), picture);
        }
        painter.end();
        return TScreenPicture{FromQImage(desktop), {all.left(), all.top()}};
    }
};

// The capture window's child: the IM's end frees it with the capture, and
// then no answer comes.
void OpenQtSaveDialog(QWidget* AOwner, std::function<void(const TCutSaveChoice&)> AChosen) {
    const QString bmp = QString::fromUtf8("BMP文件 (*.BMP)");
    const QString jpg = QString::fromUtf8("JPG文件 (*.JPG *.JPEG)");
    auto* dialog = new QFileDialog(AOwner, QString::fromUtf8("保存图片"));
    // The dialog deletes itself when closed, and open() returns at once, so AChosen is called
    // later from the event loop, or not at all on a cancel.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilters({bmp, jpg});
    dialog->selectFile(QString::fromUtf8("截图未命名"));
    // The capture window itself stays on top, so the dialog needs the flag too or it could end up
    // behind it.
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    QObject::connect(dialog, &QFileDialog::accepted, dialog, [dialog, jpg, chosen = std::move(AChosen)] {
        const QStringList files = dialog->selectedFiles();
        // The filter index counts from 1: 1 is BMP, 2 is JPG. CutFileName and SaveCutData rely on
        // these numbers.
        if (!files.isEmpty() && chosen)
            chosen(TCutSaveChoice{files.front().toStdString(), dialog->selectedNameFilter() == jpg ? 2 : 1});
    });
    dialog->open();
}

}  // namespace

std::unique_ptr<IScreenSource> MakeQtScreenSource() { return std::make_unique<TQtScreenSource>(); }

// Appends the ending of the chosen filter unless it is there already in some case. With filter 2
// "shot.JPG" stays as it is and "shot.bmp" becomes "shot.bmp.jpg"; an index other than 2 means
// BMP.
std::string CutFileName(const std::string& AFileName, int AFilterIndex) {
    if (AFilterIndex == 2)
        return EndsWithNoCase(AFileName, ".JPG") ? AFileName : AFileName + ".jpg";
    return EndsWithNoCase(AFileName, ".BMP") ? AFileName : AFileName + ".bmp";
}

bool SaveCutData(const gfx::Bitmap& APicture, const TCutSaveChoice& AChoice) {
    const std::filesystem::path file = CutFileName(AChoice.FileName, AChoice.FilterIndex);
    std::error_code error;
    // A bare file name has no parent path, so the current folder is checked instead. The folder is
    // not created, and the error_code overload makes an unreadable path count as missing instead
    // of throwing.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, error)) {
        WriteIMLog("ScreenCut: no folder " + folder.string() + ", nothing saved");
        return false;
    }
    const bool saved = AChoice.FilterIndex == 2 ? SaveBitmapAsJpeg(APicture, file)
                                                : ToQImage(APicture).save(QString::fromStdString(file.string()), "BMP");
    if (!saved)
        WriteIMLog("ScreenCut: could not write " + file.string());
    return saved;
}

// --- TScreenCutForm --------------------------------------------------------

TScreenCutForm& TScreenCutForm::CreateScreenCutForm() {
    TScreenCutForm* form = IMDialogs().DialogAs<TScreenCutForm>(TIMDialogKind::ScreenCut);
    if (!form) {
        TIMFormManager::Instance().SetDialogFactory(TIMDialogKind::ScreenCut,
                                                    [] { return std::make_unique<TScreenCutForm>(); });
        form = IMDialogs().DialogAs<TScreenCutForm>(TIMDialogKind::ScreenCut);
    }
    return *form;
}

// The position in the list is the ImgIndex of the tool buttons, so each of the five names must add
// exactly one picture or the later icons would shift. That is why the built-in picture steps in
// both when the skin has none and when the list refuses the skin's picture.
gfx::ImageList MakeCutToolImages(const TConfigerData& ASkin) {
    gfx::ImageList images(16, 16, kIMImageKey);
    static constexpr const char* kNames[5] = {"img_undo", "img_mail", "img_save", "img_exit", "img_done"};
    static constexpr int kBuiltIn[5] = {stUndo, stSave, stSave, stCancel, stDone};
    for (int i = 0; i < 5; ++i) {
        const std::optional<TIMSkinImage> skin = GetConfigImage(ASkin, "TScreenCutForm", kNames[i]);
        if (!skin || images.add(skin->Picture) < 0)
            images.add(*TIMDM::GetIMDM().imgScreenBuilt().image(kBuiltIn[i]));
    }
    return images;
}

TScreenCutForm::TScreenCutForm(std::unique_ptr<IScreenSource> ASource)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      FSource(std::move(ASource)),
      FSaveDialog(OpenQtSaveDialog),
      FToolImages(MakeCutToolImages(TConfigerData::CreateConfigData())) {
    setObjectName("TScreenCutForm");
    setAttribute(Qt::WA_ShowWithoutActivating);
    // paintEvent covers its whole area with the picture, so clearing the background first would be
    // wasted work and could flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking Qt reports moves only while a button is held, and the hint could not follow
    // the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    const QRect desktop =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->virtualGeometry() : QRect(0, 0, 1, 1);
    // At least 1 x 1, so the bitmap and the window have a valid size even when there is no screen.
    // InitScreen replaces these values with those of the real picture.
    FFullScreenWidth = std::max(1, desktop.width());
    FFullScreenHeight = std::max(1, desktop.height());
    FSourceData = gfx::Bitmap(FFullScreenWidth, FFullScreenHeight);
    Reset();
}

TScreenCutForm::~TScreenCutForm() {
    // The check avoids creating the hint window merely to close it.
    if (TIMHintWindow::Exists())
        TIMHintWindow::CreateHintWindow().DoCloseHint(this);
}

gfx::Point TScreenCutForm::MousePos() const { return FMousePos; }

void TScreenCutForm::InitScreen(TIMWindowSink AMain, std::uint32_t ACutId) {
    FThread.check();
    // An unfinished capture is ended first. This must come before the new sink and id are stored,
    // since EndScreen clears both.
    if (FState != tsPrepare)
        EndScreen();
    FMainHandle = std::move(AMain);
    FCutId = ACutId;
    // Hidden before the grab, because a visible capture window would be part of the desktop that
    // is read.
    hide();
    std::optional<TScreenPicture> screen = FSource ? FSource->Grab() : std::nullopt;
    if (!screen || screen->Picture.isNull()) {
        WriteIMLog("ScreenCut: the screen could not be read; the capture ends");
        EndScreen();
        return;
    }
    FSourceData = std::move(screen->Picture);
    FOrigin = screen->Origin;
    FFullScreenWidth = FSourceData.width();
    FFullScreenHeight = FSourceData.height();
    FIsScreenInit = true;
    setGeometry(FOrigin.x, FOrigin.y, FFullScreenWidth, FFullScreenHeight);
    const QPoint cursor = QCursor::pos();
    // The cursor position is global and the objects use window coordinates: with an origin of
    // -1920, a cursor at x = -100 becomes 1820. It must be set before SetState, which places the
    // hint by it.
    FMousePos = {cursor.x() - FOrigin.x, cursor.y() - FOrigin.y};
    show();
    // Keys (Escape, the arrows) must reach the capture.
    raise();
    activateWindow();
    SetState(tsMouseMove);
}

void TScreenCutForm::EndScreen() {
    FMainHandle = nullptr;
    Reset();
    hide();
}

// Puts the form back to its idle state but keeps FCutData, so the cut can still be fetched after
// the capture. The objects go through Release and are not destroyed here, because a tool button's
// action can lead to this point while its selection is still on the call stack.
void TScreenCutForm::Reset() {
    for (int i = 0; i < FMapObjectList.GetCount(); ++i)
        Release(FMapObjectList.Delete(i));
    FCutId = 0;
    FMainHandle = nullptr;
    FState = tsPrepare;
    SetCutCursor(TCutCursor::ScreenCut);
    FIsScreenInit = false;
    resize(FFullScreenWidth, FFullScreenHeight);
}

// Keeps the object alive until the current mouse or key handler clears FReleased at its end.
void TScreenCutForm::Release(std::unique_ptr<TMapObject> AObject) {
    if (AObject)
        FReleased.push_back(std::move(AObject));
}

// Creates the object that belongs to the new state, but only for the transitions listed; otherwise
// just state and cursor change. The old object must already be off the list, or both would be
// live.
void TScreenCutForm::SetState(TCutState ANew) {
    if (ANew == tsExit) {
        EndScreen();
        return;
    }
    const gfx::Point p = MousePos();
    if ((FState == tsPrepare || FState == tsRect) && ANew == tsMouseMove) {
        // The hint sits just above the mouse: at (500, 300) its bound is 500 to 660 by 280 to 300.
        // The margin of the occupied area takes in the mouse point itself, which the hint's own
        // OnMouseDown requires.
        auto hint = std::make_unique<TSelOrginObject>(*this, p.x, p.y - 20, 160, 20);
        TSelOrginObject* object = hint.get();
        object->AfterConstruction();
        object->SetGetBackDataEvent([this](gfx::Canvas& c, const gfx::Rect& r) { GetBackground(c, r); });
        // The raw pointer stays valid after the move, as only ownership passes to the list. The
        // index is known only after Add, and notifications find the object by it.
        object->SetIndex(FMapObjectList.Add(std::move(hint)));
        object->SetSelected(true);
        object->Rest(p);
    } else if (FState == tsMouseMove && ANew == tsRect) {
        // Starts at 1 x 1 under the mouse in the dragging state, so the moves that follow pull its
        // bottom right corner. It keeps a pointer to FToolImages, which therefore has to outlive
        // it.
        auto selection = std::make_unique<TSelRectObject>(*this, p.x, p.y, 1, 1, &FToolImages);
        TSelRectObject* object = selection.get();
        object->AfterConstruction();
        object->SetGetBackDataEvent([this](gfx::Canvas& c, const gfx::Rect& r) { GetBackground(c, r); });
        object->SetOnActionEvent([this](const void* ASender, int AAction) { OnSelAction(ASender, AAction); });
        object->SetIndex(FMapObjectList.Add(std::move(selection)));
        object->SetSelected(true);
    }
    FState = ANew;
    switch (ANew) {
        case tsRect:
            SetCutCursor(TCutCursor::Cross);
            break;
        case tsCut:
        case tsExit:
            SetCutCursor(TCutCursor::Arrow);
            break;
        default:
            SetCutCursor(TCutCursor::ScreenCut);
            break;
    }
}

TMapObject* TScreenCutForm::SelectedObject() const {
    for (int i = 0; i < FMapObjectList.GetCount(); ++i)
        if (TMapObject* object = FMapObjectList.Get(i); object && object->Selected())
            return object;
    return nullptr;
}

// Turns an object's report into a step of the capture. Pressing on the hint starts a selection,
// deleting a selection brings the hint back, and deleting the hint ends the capture. So Escape
// pressed twice from a selection leaves the capture.
void TScreenCutForm::ReceiveObjectNotify(int AIndex, TMapObjectAction AAction) {
    TMapObject* object = FMapObjectList.Get(AIndex);
    if (!object)
        return;
    const bool isHint = dynamic_cast<TSelOrginObject*>(object) != nullptr;
    switch (AAction) {
        case maUpdate:
            InvalidateRect(object->UIRect());
            break;
        case maSelect:
            if (!isHint)
                break;
            // The area is read while the object is still on the list. The slot is freed before
            // SetState, so the new selection takes the same slot, and the loop in MouseDown,
            // already at that index, does not give it the same press again.
            InvalidateRect(object->UIRect());
            Release(FMapObjectList.Delete(AIndex));
            if (FState == tsMouseMove)
                SetState(tsRect);
            break;
        case maDelete:
            InvalidateRect(object->UIRect());
            Release(FMapObjectList.Delete(AIndex));
            if (!isHint && FState == tsRect)
                SetState(tsMouseMove);
            else if (isHint && FState == tsMouseMove)
                SetState(tsExit);
            break;
    }
}

// Handles the actions of the tool bar and the double click: 0 drops the selection, 2 saves, 3
// leaves, 4 completes. The sender is searched by address; if it is no longer listed, index stays
// -1, Get returns nullptr and nothing happens.
void TScreenCutForm::OnSelAction(const void* ASender, int AAction) {
    int index = -1;
    for (int i = 0; i < FMapObjectList.GetCount(); ++i)
        if (FMapObjectList.Get(i) == ASender)
            index = i;
    auto* selection = dynamic_cast<TSelRectObject*>(FMapObjectList.Get(index));
    if (!selection)
        return;
    switch (AAction) {
        case 0:
            ReceiveObjectNotify(index, maDelete);
            break;
        case 2:
            SaveToLocal(*selection);
            break;
        case 3:
            Release(FMapObjectList.Delete(index));
            EndScreen();
            break;
        case 4: {
            Release(FMapObjectList.Delete(index));
            // The selection is already off the list but still alive in FReleased, so it can be
            // read here. FCutData must be filled before the sink is told, and EndScreen comes last
            // because it clears the sink and the id.
            FCutData = selection->GetCutData();
            if (FMainHandle && FCutId != 0) {
                FMainHandle(MakeIMMessage(WM_SCREENCUT_DONE, FCutId));
            } else if (QClipboard* clipboard = QGuiApplication::clipboard()) {
                // Used only when there is no sink or the id is 0. copy() gives the clipboard its
                // own pixels, independent of FCutData.
                clipboard->setImage(ToQImage(FCutData).copy());
            }
            EndScreen();
            break;
        }
        default:
            break;
    }
}

void TScreenCutForm::SaveToLocal(TSelRectObject& ASelection) {
    if (!FSaveDialog)
        return;
    // Answered later (a cancel never: the capture goes on); the selection is
    // looked up again then, the capture may have moved on meanwhile.
    const TMapObject* asked = &ASelection;
    // The form may be gone when the answer comes, hence the QPointer. The address in asked is only
    // compared with the listed objects and not followed.
    FSaveDialog(this, [self = QPointer<TScreenCutForm>(this), asked](const TCutSaveChoice& AChoice) {
        if (!self)
            return;
        for (int i = 0; i < self->FMapObjectList.GetCount(); ++i)
            if (self->FMapObjectList.Get(i) == asked)
                if (auto* selection = dynamic_cast<TSelRectObject*>(self->FMapObjectList.Get(i))) {
                    SaveCutData(selection->GetCutData(), AChoice);
                    self->OnSelAction(selection, 3);
                    return;
                }
    });
}

// Copies the part ARect of the desktop picture to the canvas origin, not to ARect's own place, so
// the canvas must be as large as that part and its origin not yet shifted.
void TScreenCutForm::GetBackground(gfx::Canvas& ACanvas, const gfx::Rect& ARect) const {
    ACanvas.blit(gfx::rectXYWH(0, 0, ARect.width(), ARect.height()), FSourceData, ARect.topLeft());
}

// Draws the window part ARect on a canvas that holds just that part. The background goes first,
// while the origin is still at 0; then the origin is shifted so the objects can draw in window
// coordinates. For a part starting at (300, 200), window point (310, 220) lands at (10, 20).
void TScreenCutForm::PaintRect(gfx::Canvas& ACanvas, const gfx::Rect& ARect) {
    GetBackground(ACanvas, ARect);
    const gfx::Point oldOrg = ACanvas.setViewportOrg({-ARect.left, -ARect.top});
    {
        gfx::ScopedClip clip(ACanvas, ARect);
        for (int i = 0; i < FMapObjectList.GetCount(); ++i)
            if (TMapObject* object = FMapObjectList.Get(i))
                object->Draw(ACanvas);
    }
    ACanvas.setViewportOrg(oldOrg);
}

void TScreenCutForm::InvalidateRect(const gfx::Rect& ARect) {
    if (ARect.isEmpty())
        return;
    FSaveInvalidRect = ARect;
    update(QRect(ARect.left, ARect.top, ARect.width(), ARect.height()));
}

void TScreenCutForm::SetCutCursor(TCutCursor ACursor) {
    FCursor = ACursor;
    switch (ACursor) {
        case TCutCursor::Arrow:
            setCursor(Qt::ArrowCursor);
            break;
        case TCutCursor::Cross:
            setCursor(Qt::CrossCursor);
            break;
        case TCutCursor::SizeWE:
            setCursor(Qt::SizeHorCursor);
            break;
        case TCutCursor::SizeNS:
            setCursor(Qt::SizeVerCursor);
            break;
        case TCutCursor::SizeNWSE:
            setCursor(Qt::SizeFDiagCursor);
            break;
        case TCutCursor::SizeNESW:
            setCursor(Qt::SizeBDiagCursor);
            break;
        case TCutCursor::SizeAll:
            setCursor(Qt::SizeAllCursor);
            break;
        case TCutCursor::ScreenCut: {
            // Looked up once, on first use, and kept for the whole run; without a skin cursor the
            // cross takes its place.
            static const std::optional<QCursor> skin = GetCursor("crScreenCut");
            setCursor(skin ? *skin : QCursor(Qt::CrossCursor));
            break;
        }
    }
}

void TScreenCutForm::MoveMouseBy(int ADx, int ADy) { QCursor::setPos(QCursor::pos() + QPoint(ADx, ADy)); }

void TScreenCutForm::ShowToolHint(const void* ASender, const std::string& AHint) {
    TIMHintWindow::CreateHintWindow().DoShowHint(ASender, AHint);
}

void TScreenCutForm::CloseToolHint(const void* ASender) {
    // Closes the hint only if it still belongs to the sender, so a hint shown meanwhile for
    // something else stays.
    if (TIMHintWindow::Exists() && TIMHintWindow::CreateHintWindow().Target() == ASender)
        TIMHintWindow::CreateHintWindow().DoCloseHint(ASender);
}

// The position is stored before the loop, because a press on the hint creates the selection at
// MousePos(). Selected objects get the event wherever the mouse is, so a drag goes on outside
// their area. FReleased may be cleared only after the loop, when no object's method is running any
// more.
void TScreenCutForm::MouseDown(TCutMouseButton AButton, bool ADouble, int X, int Y) {
    FThread.check();
    FMousePos = {X, Y};
    for (int i = 0; i < FMapObjectList.GetCount(); ++i)
        if (TMapObject* object = FMapObjectList.Get(i);
            object && (object->Selected() || object->UIRect().contains({X, Y})))
            object->OnMouseDown(AButton, ADouble, X, Y);
    FReleased.clear();
}

void TScreenCutForm::MouseMove(int X, int Y) {
    FThread.check();
    FMousePos = {X, Y};
    for (int i = 0; i < FMapObjectList.GetCount(); ++i)
        if (TMapObject* object = FMapObjectList.Get(i);
            object && (object->Selected() || object->UIRect().contains({X, Y})))
            object->OnMouseMove(X, Y);
    FReleased.clear();
}

void TScreenCutForm::MouseUp(TCutMouseButton AButton, int X, int Y) {
    FThread.check();
    FMousePos = {X, Y};
    for (int i = 0; i < FMapObjectList.GetCount(); ++i)
        if (TMapObject* object = FMapObjectList.Get(i);
            object && (object->Selected() || object->UIRect().contains({X, Y})))
            object->OnMouseUp(AButton, X, Y);
    FReleased.clear();
}

void TScreenCutForm::KeyDown(int AKey) {
    FThread.check();
    // Unlike the mouse events, a key goes to one object only, the first selected one.
    if (TMapObject* object = SelectedObject())
        object->OnKeyDown(AKey);
    FReleased.clear();
}

namespace {

// A button other than right and middle counts as left.
TCutMouseButton ButtonOf(const QMouseEvent& AEvent) {
    switch (AEvent.button()) {
        case Qt::RightButton:
            return TCutMouseButton::Right;
        case Qt::MiddleButton:
            return TCutMouseButton::Middle;
        default:
            return TCutMouseButton::Left;
    }
}

}  // namespace

void TScreenCutForm::paintEvent(QPaintEvent* AEvent) {
    core::Guarded(this, [&] {
        const QRect area = AEvent->rect();
        if (area.isEmpty())
            return;
        // The buffer has exactly the size of the part being painted and is reused while that size
        // stays the same.
        if (FPaintBuffer.width() != area.width() || FPaintBuffer.height() != area.height())
            FPaintBuffer = gfx::Bitmap(area.width(), area.height());
        {
            gfx::ImageCanvas canvas(FPaintBuffer);
            // QRect::right() is the last column inside, while gfx::Rect ends one past it: left 10
            // and width 50 give right() = 59, passed on as 60.
            PaintRect(canvas, {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
        }
        QPainter painter(this);
        painter.drawImage(area.topLeft(), ToQImage(FPaintBuffer));
    });
}

void TScreenCutForm::mousePressEvent(QMouseEvent* AEvent) {
    core::Guarded(this, [&] {
        const QPoint p = AEvent->position().toPoint();
        MouseDown(ButtonOf(*AEvent), false, p.x(), p.y());
    });
}

// Qt sends this event in place of the second press, so it has to be passed on as a press with the
// double flag.
void TScreenCutForm::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    core::Guarded(this, [&] {
        const QPoint p = AEvent->position().toPoint();
        MouseDown(ButtonOf(*AEvent), true, p.x(), p.y());
    });
}

void TScreenCutForm::mouseMoveEvent(QMouseEvent* AEvent) {
    core::Guarded(this, [&] {
        const QPoint p = AEvent->position().toPoint();
        MouseMove(p.x(), p.y());
    });
}

void TScreenCutForm::mouseReleaseEvent(QMouseEvent* AEvent) {
    core::Guarded(this, [&] {
        const QPoint p = AEvent->position().toPoint();
        MouseUp(ButtonOf(*AEvent), p.x(), p.y());
    });
}

void TScreenCutForm::keyPressEvent(QKeyEvent* AEvent) {
    core::Guarded(this, [&] {
        QWidget::keyPressEvent(AEvent);
        KeyDown(AEvent->key());
    });
}

}  // namespace im::ui
