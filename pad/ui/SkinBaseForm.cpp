/*
 * Draws a frameless window's title bar, borders and buttons, and does the hit testing, moving and
 * sizing that a system frame would do. Mouse events pass through HitTest, whose code leads to a
 * button's action or to a drag. The widths in borders_ steer hit testing, painting and the client
 * widget's place, so a change to them needs LayoutClient and a repaint. The constructor leaves
 * those widths to FormCreate, a separate call, and the button list is built on show. Painting goes
 * into surface_ first and from there to the window.
 */
#include "pad/ui/SkinBaseForm.h"

#include "core/ui/OutsideText.h"
#include "platform/gfx/IconImages.h"
#include "widgets/UGdiMgr.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace pad::ui {

namespace {

gfx::Font captionFont() {
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(4))
        return *f;
    return gfx::Font{};
}

// Hit testing and dragging work in screen coordinates; a position relative to the window would
// shift while the drag moves the window.
gfx::Point globalPoint(const QMouseEvent* e) {
    const QPoint p = e->globalPosition().toPoint();
    return {p.x(), p.y()};
}

}  // namespace

TfrmSkinBaseForm::TfrmSkinBaseForm(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), FCaptionFont(captionFont()), surface_(this) {
    setWindowTitle(QStringLiteral("frmSkinBaseForm"));
    // Without tracking, Qt sends move events only while a button is held, and the highlights,
    // hints and sizing cursors need them at other times too.
    setMouseTracking(true);
    // Qt no longer clears the background before painting, so Render has to cover the whole window.
    setAttribute(Qt::WA_OpaquePaintEvent);
    client_ = new QWidget(this);
    // The client widget tracks as well: a plain QWidget ignores mouse moves, so they go on to this
    // form, which then resets the title buttons.
    client_->setMouseTracking(true);
    FHintWindow = new QLabel(this, Qt::ToolTip);
    QFont hintFont(QString::fromStdString(gfx::substituteFace("宋体", gfx::GB2312_CHARSET)));
    hintFont.setPointSize(10);
    FHintWindow->setFont(hintFont);
    FHintWindow->setStyleSheet(QStringLiteral("background: #FFFFE1; color: black;"));
    FHintWindow->hide();
    FHintTimer = new QTimer(this);
    FHintTimer->setInterval(3000);
    FHintTimer->setSingleShot(false);
    // The timer repeats, so its handler has to stop it. A hint goes away 3000 ms after it was
    // shown, unless HideHint comes first.
    QObject::connect(FHintTimer, &QTimer::timeout, this, [this] {
        FHintWindow->hide();
        FHintTimer->stop();
    });
}

TfrmSkinBaseForm::~TfrmSkinBaseForm() = default;

// Finishes the set-up after construction. The order matters: LayoutClient reads borders_, and
// SkinFormCreate runs last, when the borders and the client area are in place.
void TfrmSkinBaseForm::FormCreate() {
    borders_ = {GetTitleHeight(), GetBottomBorderWidth(), GetLeftBorderWidth(), GetRightBorderWidth()};
    MinHeight = GetTitleHeight();
    LayoutClient();
    SkinFormCreate();
}

gfx::Rect TfrmSkinBaseForm::WindowRect() const {
    const QRect g = geometry();
    return gfx::rectXYWH(g.x(), g.y(), g.width(), g.height());
}

void TfrmSkinBaseForm::SetWindowRect(const gfx::Rect& r) {
    FThread.check();
    setGeometry(r.left, r.top, r.width(), r.height());
}

void TfrmSkinBaseForm::SetGroupID(int id) {
    FThread.check();
    // An unchanged number costs no repaint. A new one reaches the group button when PaintFrame
    // next runs.
    if (FGroupID == id)
        return;
    FGroupID = id;
    RepaintFrame();
}

void TfrmSkinBaseForm::SetHideTitleBar(bool hide) {
    FThread.check();
    FHideTitleBar = hide;
    // With all four widths at zero the client fills the window, and Render takes the zero top as
    // the sign to leave the frame out. Showing the bar again reads the widths afresh.
    borders_ = hide
                   ? SkinBorders{0, 0, 0, 0}
                   : SkinBorders{GetTitleHeight(), GetBottomBorderWidth(), GetLeftBorderWidth(), GetRightBorderWidth()};
    LayoutClient();
    RepaintFrame();
}

// The pointer leads into FBtnList, which SkinFormShow clears and refills, so it must not be kept
// across a show.
TSkinVirtualButton* TfrmSkinBaseForm::GetMenuButton(const std::string& name) {
    for (auto& b : FBtnList)
        if (b.Name == name)
            return &b;
    return nullptr;
}

// Gives the named button the state and sets the others back to normal, so one highlight replaces
// another; with bsNormal the whole list is reset. HitTest calls this on mouse moves, so a repaint
// is asked for only when some state really changed.
void TfrmSkinBaseForm::SetButtonStates(const std::string& name, TBtnState state) {
    FThread.check();
    bool changed = false;
    for (auto& b : FBtnList) {
        const TBtnState want = b.Name == name ? state : bsNormal;
        if (b.State != want) {
            b.State = want;
            changed = true;
        }
    }
    if (changed)
        RepaintFrame();
}

SkinButtonFlags TfrmSkinBaseForm::Flags() const {
    SkinButtonFlags f;
    f.min = ShowMinButton;
    f.max = ShowMaxButton;
    f.help = ShowHelpButton;
    f.option = ShowOptionButton;
    f.file = ShowFileButton;
    f.group = ShowGroupButton;
    // The enabled state of the maximize button is kept in the button list. Until SkinFormShow has
    // filled that list, the default of SkinButtonFlags applies.
    for (const auto& b : FBtnList)
        if (b.MaxBtn)
            f.maxEnabled = b.Enable;
    return f;
}

TitleButtonRects TfrmSkinBaseForm::ButtonRectsFor(const gfx::Rect& window) const {
    return ButtonRects(window, borders_, Flags());
}

// Finds what lies under a screen point, and also updates the cursor, the highlight and the hint,
// so it is more than a query. The sizing zones are asked first and win where they overlap a
// button.
int TfrmSkinBaseForm::HitTest(gfx::Point screen) {
    const gfx::Rect R = WindowRect();
    if (const int zone = SizingHitTest(R, borders_, isMaximized(), screen); zone != HTNOWHERE) {
        UpdateCursor(zone);
        return zone;
    }
    UpdateCursor(HTCLIENT);
    // The buttons are tested relative to the window: with the window at (100, 200), the screen
    // point (130, 212) becomes (30, 12).
    const gfx::Point pt{screen.x - R.left, screen.y - R.top};
    const int code = ButtonHitTest(R.width(), borders_, Flags(), pt);
    // Offers a hint once per stay on a button. FHintPos remembers the button, so after the timer
    // has hidden the hint, further moves on the same button do not bring it back; leaving for the
    // caption or the client area sets hpNull and makes it possible again.
    const auto hintFor = [&](THintPos pos, std::string text) {
        if (FHintPos != pos) {
            ShowHint(text, screen);
            FHintPos = pos;
        }
    };
    switch (code) {
        case HTNOWHERE: {
            SetButtonStates("", bsNormal);
            HideHint();
            FHintPos = hpNull;
            // Neither a button nor the caption was hit. Inside the borders the point counts as
            // client, on a border or outside it stays HTNOWHERE; the press handlers ignore both.
            const gfx::Rect client{R.left + borders_.left, R.top + borders_.top, R.right - borders_.right,
                                   R.bottom - borders_.bottom};
            return client.contains(screen) ? HTCLIENT : HTNOWHERE;
        }
        case HTCLOSE:
            SetButtonStates("close", bsMove);
            FHintPos = hpNull;
            break;
        case HTMINBUTTON:
            SetButtonStates("min", bsMove);
            FHintPos = hpNull;
            break;
        case HTMAXBUTTON:
            SetButtonStates("max", bsMove);
            FHintPos = hpNull;
            break;
        case HTFILEBUTTON:
            SetButtonStates("file", bsMove);
            hintFor(hpFile, GetFileButtonHint());
            break;
        case HTOPTIONBUTTON:
            SetButtonStates("option", bsMove);
            hintFor(hpOption, GetOptionButtonHint());
            break;
        case HTHELP:
            SetButtonStates("help", bsMove);
            hintFor(hpHelp, GetHelpButtonHint());
            break;
        case HTGROUPBUTTON:
            hintFor(hpGroup, GetGroupButtonHint());
            break;
        default:  // the caption
            SetButtonStates("", bsNormal);
            HideHint();
            FHintPos = hpNull;
            break;
    }
    return code;
}

// Buttons act on the press, not on the release. A code that is no button goes to BeginDrag, which
// sorts out the ones that can be dragged.
void TfrmSkinBaseForm::NcLButtonDown(int code, gfx::Point screen) {
    HideHint();
    switch (code) {
        case HTCLOSE:
            // close() runs closeEvent before it returns, and that may refuse.
            // AfterCloseButtonClick is called in either case.
            close();
            AfterCloseButtonClick();
            break;
        case HTMINBUTTON:
            MinimizeWindow();
            break;
        case HTMAXBUTTON:
            if (isMaximized())
                showNormal();
            else
                showMaximized();
            SetButtonStates("max", bsPushDown);
            break;
        case HTFILEBUTTON:
            FileButtonClick();
            SetButtonStates("file", bsPushDown);
            break;
        case HTOPTIONBUTTON:
            OptionButtonClick();
            SetButtonStates("option", bsPushDown);
            break;
        case HTHELP:
            HelpButtonClick();
            SetButtonStates("help", bsPushDown);
            break;
        case HTGROUPBUTTON:
            GroupButtonClick();
            break;
        default:
            BeginDrag(code, screen);
            break;
    }
}

// Applied by DragTo to each new rectangle while sizing, before the window gets it, so the limits
// hold during the drag and not just at its end.
void TfrmSkinBaseForm::Sizing(int, gfx::Rect& r) { ClampSizing(r, {MinWidth, MinHeight, MaxWidth, MaxHeight}); }

// DragTo passes the rectangle it is about to apply, by reference; this body leaves it as dragged.
void TfrmSkinBaseForm::Moving(gfx::Rect&) {}

void TfrmSkinBaseForm::BeginDrag(int code, gfx::Point screen) {
    // Accepts the caption and the sizing codes, which lie in one run from HTLEFT to HTBOTTOMRIGHT.
    // Any other code starts no drag.
    if (code != HTCAPTION && (code < HTLEFT || code > HTBOTTOMRIGHT))
        return;
    dragCode_ = code;
    dragStartRect_ = WindowRect();
    dragStartCursor_ = screen;
}

void TfrmSkinBaseForm::DragTo(gfx::Point screen) {
    if (dragCode_ == HTNOWHERE)
        return;
    // The new rectangle is worked out from the start of the drag and not from the last move, so
    // limiting one step does not build up an error in the next. With a right edge that began at
    // 300 and a pointer 30 to the right of its start, the edge is 330, however many moves came
    // between.
    const int dx = screen.x - dragStartCursor_.x, dy = screen.y - dragStartCursor_.y;
    gfx::Rect r = dragStartRect_;
    if (dragCode_ == HTCAPTION) {
        r = r.offset(dx, dy);
        Moving(r);
    } else {
        // A corner code appears in two of these tests and moves two edges: HTTOPLEFT changes left
        // and top, while right and bottom stay where they were.
        const int c = dragCode_;
        if (c == HTLEFT || c == HTTOPLEFT || c == HTBOTTOMLEFT)
            r.left += dx;
        if (c == HTRIGHT || c == HTTOPRIGHT || c == HTBOTTOMRIGHT)
            r.right += dx;
        if (c == HTTOP || c == HTTOPLEFT || c == HTTOPRIGHT)
            r.top += dy;
        if (c == HTBOTTOM || c == HTBOTTOMLEFT || c == HTBOTTOMRIGHT)
            r.bottom += dy;
        Sizing(c, r);
    }
    SetWindowRect(r);
}

// HTNOWHERE is the idle value that DragTo tests for.
void TfrmSkinBaseForm::EndDrag() { dragCode_ = HTNOWHERE; }

// Redraws the whole picture at the window's present size. The background goes inside the borders
// and the frame around it; when the title bar is hidden the borders are zero and the background
// alone covers the window.
const gfx::Bitmap& TfrmSkinBaseForm::Render() {
    surface_.resize(width(), height());
    auto c = surface_.canvas();
    const gfx::Rect window{0, 0, width(), height()};
    c->fillSolid({borders_.left, borders_.top, window.right - borders_.right, window.bottom - borders_.bottom},
                 TfrmSkinMgr::Instance().BgColor);
    if (borders_.top != 0)
        PaintFrame(*c, window);
    return surface_.bitmap();
}

std::string TfrmSkinBaseForm::HintText() const { return FHintWindow->text().toStdString(); }

bool TfrmSkinBaseForm::HintVisible() const { return FHintWindow->isVisible(); }

void TfrmSkinBaseForm::Release() {
    FThread.check();
    // The deletion waits for the event loop, so a handler of this form that is still running can
    // finish first.
    deleteLater();
}

// Rebuilds the button list for the present size and the Show flags. The order is relied on
// elsewhere: resizeEvent expects the maximize button at index 1, right after close, and PaintFrame
// expects the group button at the end.
void TfrmSkinBaseForm::SkinFormShow() {
    FBtnList.clear();
    const gfx::Rect window{0, 0, width(), height()};
    const TitleButtonRects r = ButtonRectsFor(window);
    const auto add = [&](const char* name, const gfx::ImageList& images, const gfx::Rect& region) {
        TSkinVirtualButton b;
        b.Name = name;
        b.Image = &images;
        b.Region = region;
        // The distance from the button's right edge to the window's right edge: in a window 400
        // wide, a region that ends at 390 gives 10.
        b.WidthRight = window.width() - region.right;
        FBtnList.push_back(b);
        return &FBtnList.back();
    };
    add("close", GetCloseButtonImages(), r.close);
    if (ShowMaxButton) {
        TSkinVirtualButton* max = add("max", GetMaxButtonImages(), r.max);
        max->MaxBtn = true;
        max->WndIsMax = isMaximized();
    }
    if (ShowMinButton)
        add("min", GetMinButtonImages(), r.min);
    if (ShowHelpButton)
        add("help", GetHelpButtonImages(), r.help);
    if (ShowOptionButton)
        add("option", GetOptionButtonImages(), r.option);
    if (ShowFileButton)
        add("file", GetFileButtonImages(), r.file);
    if (ShowGroupButton)
        add("group", GetGroupButtonImages(), r.group)->GroupBtn = true;
}

void TfrmSkinBaseForm::PaintFrame(gfx::Canvas& c, const gfx::Rect& w) {
    const gfx::Rect title{w.left, w.top, w.right, w.top + borders_.top};
    {
        // The clip keeps the icon, caption and buttons inside the title bar. It ends with this
        // block, so the borders below are drawn without it.
        gfx::ScopedClip clip(c, title);
        PaintTitleBar(c, title);
        gfx::iconImageList(QApplication::windowIcon(), 16).draw(c, 0, w.left + 5, w.top + 4);
        PaintCaptionText(c, w);
        // The group button is the last in the list. Its number is copied here at each paint, which
        // is why SetGroupID needs no more than a repaint.
        if (ShowGroupButton && !FBtnList.empty())
            FBtnList.back().GroupID = FGroupID;
        for (auto& b : FBtnList)
            b.Draw(c, w, FCaptionFont);
    }
    PaintBottomBorder(c, {w.left, w.bottom - borders_.bottom, w.right, w.bottom});
    // The side borders run the full height of the window and are drawn last, so at the corners
    // they lie over the title bar and the bottom border.
    PaintLeftBorder(c, {w.left, w.top, w.left + borders_.left, w.bottom});
    PaintRightBorder(c, {w.right - borders_.right, w.top, w.right, w.bottom});
}

void TfrmSkinBaseForm::PaintTitleBar(gfx::Canvas& c, const gfx::Rect& title) {
    // The plain picture is the starting value, so the Plain case has nothing to change.
    const gfx::Bitmap* image = &GetTitleImage();
    switch (TitlePictureFor(FBorderFlashCount, FActiveForm, FIsFreePadMain)) {
        case TitlePicture::Active:
            image = &GetTitleActiveImage();
            break;
        case TitlePicture::HighLight:
            image = &GetTitleHighLightImage();
            break;
        case TitlePicture::Plain:
            break;
    }
    PaintTitleBarLines(c, title, *image, FrameColorsOf(TfrmSkinMgr::Instance()), FActiveForm, borders_.bottom);
}

void TfrmSkinBaseForm::PaintLeftBorder(gfx::Canvas& c, const gfx::Rect& r) {
    // The namespace is written out to reach the free function; the bare name would find this
    // member instead.
    pad::ui::PaintLeftBorder(c, r, FrameColorsOf(TfrmSkinMgr::Instance()), FActiveForm);
}

void TfrmSkinBaseForm::PaintRightBorder(gfx::Canvas& c, const gfx::Rect& r) {
    pad::ui::PaintRightBorder(c, r, FrameColorsOf(TfrmSkinMgr::Instance()), FActiveForm);
}

void TfrmSkinBaseForm::PaintBottomBorder(gfx::Canvas& c, const gfx::Rect& r) {
    pad::ui::PaintBottomBorder(c, r, FrameColorsOf(TfrmSkinMgr::Instance()), FActiveForm);
}

// SkinFormShow stores the address of the list returned here and by the getters below, so each must
// return a list that outlives the buttons, not a temporary.
const gfx::ImageList& TfrmSkinBaseForm::GetCloseButtonImages() { return TfrmSkinMgr::Instance().CloseBtnImage(); }
const gfx::ImageList& TfrmSkinBaseForm::GetMaxButtonImages() { return TfrmSkinMgr::Instance().MaxBtnImage(); }
const gfx::ImageList& TfrmSkinBaseForm::GetMinButtonImages() { return TfrmSkinMgr::Instance().MinBtnImage(); }
const gfx::ImageList& TfrmSkinBaseForm::GetHelpButtonImages() { return TfrmSkinMgr::Instance().HelpBtnImage(); }
// The option button wears the pad main panel's "up" pictures.
const gfx::ImageList& TfrmSkinBaseForm::GetOptionButtonImages() { return TfrmSkinMgr::Instance().UpBtnImage(); }
const gfx::ImageList& TfrmSkinBaseForm::GetFileButtonImages() { return TfrmSkinMgr::Instance().FileBtnImage(); }
const gfx::ImageList& TfrmSkinBaseForm::GetGroupButtonImages() { return TfrmSkinMgr::Instance().GroupBtnImage(); }
const gfx::Bitmap& TfrmSkinBaseForm::GetTitleActiveImage() { return TfrmSkinMgr::Instance().TitleActiveImage(); }
const gfx::Bitmap& TfrmSkinBaseForm::GetTitleImage() { return TfrmSkinMgr::Instance().TiltleImage(); }
const gfx::Bitmap& TfrmSkinBaseForm::GetTitleHighLightImage() { return TfrmSkinMgr::Instance().TitleHightLightImage(); }

void TfrmSkinBaseForm::MinimizeWindow() { showMinimized(); }

void TfrmSkinBaseForm::SetActiveForm(bool active) {
    FThread.check();
    FActiveForm = active;
    RepaintFrame();
}

// update() only queues a paint, and Qt merges several requests into one, so callers may ask for it
// after every change.
void TfrmSkinBaseForm::RepaintFrame() { update(); }

void TfrmSkinBaseForm::LayoutClient() {
    // The size is kept from going negative: a window 6 wide with side borders of 4 and 4 would
    // give -2, which becomes 0.
    client_->setGeometry(borders_.left, borders_.top, std::max(0, width() - borders_.left - borders_.right),
                         std::max(0, height() - borders_.top - borders_.bottom));
}

void TfrmSkinBaseForm::ShowHint(const std::string& text, gfx::Point at) {
    FThread.check();
    // A hint that is already up keeps its text, place and running time; an empty text shows
    // nothing.
    if (text.empty() || FHintWindow->isVisible())
        return;
    core::ui::SetOutsideText(FHintWindow, QString::fromStdString(text));
    // The label takes the size of the new text before it is moved and shown. It is a tooltip
    // window, so the position is in screen coordinates, 16 pixels below the pointer.
    FHintWindow->adjustSize();
    FHintWindow->move(at.x, at.y + 16);
    FHintWindow->show();
    FHintTimer->start();
}

void TfrmSkinBaseForm::HideHint() {
    FHintWindow->hide();
    FHintTimer->stop();
}

void TfrmSkinBaseForm::UpdateCursor(int code) {
    switch (code) {
        case HTTOP:
        case HTBOTTOM:
            setCursor(Qt::SizeVerCursor);
            break;
        case HTLEFT:
        case HTRIGHT:
            setCursor(Qt::SizeHorCursor);
            break;
        // Opposite corners share one diagonal, so the four corner codes need two cursors.
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            setCursor(Qt::SizeFDiagCursor);
            break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            setCursor(Qt::SizeBDiagCursor);
            break;
        default:
            setCursor(Qt::ArrowCursor);
            break;
    }
}

void TfrmSkinBaseForm::paintEvent(QPaintEvent* e) {
    // The picture is drawn anew for each paint, which is how changed states and colours get to the
    // screen after a mere update().
    Render();
    QPainter p(this);
    surface_.paint(p, e->region());
}

void TfrmSkinBaseForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The client widget gets its new size before SkinFormResize runs, so code there can rely on
    // it.
    LayoutClient();
    // Index 1 is the maximize button, by the order in SkinFormShow. The size test covers a resize
    // that comes before the first show, when the list is still empty.
    if (ShowMaxButton && FBtnList.size() > 1)
        FBtnList[1].WndIsMax = isMaximized();
    SkinFormResize();
    RepaintFrame();
}

void TfrmSkinBaseForm::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    SkinFormMove();
}

void TfrmSkinBaseForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The buttons are built again on each show, so changed Show flags take effect then.
    SkinFormShow();
}

void TfrmSkinBaseForm::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // The hint is a window of its own, so it is taken down together with the form.
    HideHint();
    SkinFormHide();
}

void TfrmSkinBaseForm::closeEvent(QCloseEvent* e) {
    bool canClose = true;
    // The query can set canClose to false. The event is then ignored, the window stays open and
    // SkinFormClose does not run.
    SkinFormCloseQuery(canClose);
    if (!canClose) {
        e->ignore();
        return;
    }
    SkinFormClose();
    e->accept();
}

void TfrmSkinBaseForm::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) {
        // SetActiveForm stores the new state before the test below, so SkinFormActivate runs when
        // activation is gained and not when it is lost.
        SetActiveForm(isActiveWindow());
        if (FActiveForm)
            SkinFormActivate();
    }
}

void TfrmSkinBaseForm::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const gfx::Point g = globalPoint(e);
    // The point is tested again at the press, so the action does not depend on an earlier move
    // event.
    const int code = HitTest(g);
    if (code != HTCLIENT && code != HTNOWHERE)
        NcLButtonDown(code, g);
}

void TfrmSkinBaseForm::mouseMoveEvent(QMouseEvent* e) {
    const gfx::Point g = globalPoint(e);
    // During a drag HitTest is not called, so the cursor and highlights stay as they were at the
    // press, even when the pointer runs ahead of the window.
    if (Dragging())
        DragTo(g);
    else
        HitTest(g);
}

void TfrmSkinBaseForm::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        EndDrag();
}

// Qt sends this in place of the second press. The first press has already gone through
// mousePressEvent, so its action has run by the time the double click arrives.
void TfrmSkinBaseForm::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const gfx::Point g = globalPoint(e);
    const int code = HitTest(g);
    if (code != HTCLIENT && code != HTNOWHERE)
        NcLButtonDblClk(code, g);
}

}  // namespace pad::ui
