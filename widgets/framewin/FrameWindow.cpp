/*
 * Hosts a graphics frame in a Qt widget. Mouse, key, focus, size and timer events are turned into
 * the frame's window messages inside core::Guarded, and the frame calls back through the host
 * methods for drawing, capture, cursor, timers, boxes and menus. Drawing goes to an off-screen
 * surface, which paintEvent then copies to the window. The frame is held by reference and must
 * outlive the window, which attaches itself at construction and detaches in its destructor. Most
 * methods check that they run on the window's own thread.
 */
#include "widgets/framewin/FrameWindow.h"

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/QtKeys.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/framewin/FrameHint.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace widgets {

namespace {

// The background of the surface where no object paints.
constexpr gfx::Color kSurfaceFill = 0xF0F0F0;

// crDefault does not come here from SetCursor, which unsets the cursor instead; other values
// without a case get the arrow.
Qt::CursorShape shapeOf(TCursor c) {
    switch (c) {
        case TCursor::crSizeNS:
            return Qt::SizeVerCursor;
        case TCursor::crSizeWE:
            return Qt::SizeHorCursor;
        case TCursor::crNoDrop:
            return Qt::ForbiddenCursor;
        case TCursor::crHandPoint:
            return Qt::PointingHandCursor;
        default:
            return Qt::ArrowCursor;
    }
}

// An entry's picture with its mask colour clear.
QIcon iconOf(const TMenuItem& item) {
    const gfx::Bitmap& b = item.Icon;
    // The format needs an alpha channel, since pixels of the mask colour become fully transparent.
    QImage image(b.width(), b.height(), QImage::Format_ARGB32);
    for (int y = 0; y < b.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < b.width(); ++x) {
            const gfx::Color c = b.pixel(x, y);
            // The mask is compared before the conversion, while both colours are still in the gfx
            // form.
            row[x] = c == item.IconMask ? qRgba(0, 0, 0, 0) : QRgb(gfx::Bitmap::toNative(c));
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

// Calls itself for entries with items of their own. Such an entry gets no command, enabled state
// or check mark; those are set on the final entries.
void addItems(QMenu& menu, const std::vector<TMenuItem>& items) {
    for (const TMenuItem& item : items) {
        if (item.Separator) {
            menu.addSeparator();
        } else if (!item.Items.empty()) {
            QMenu* sub = menu.addMenu(QString::fromUtf8(item.Caption));
            if (!item.Icon.isNull())
                sub->setIcon(iconOf(item));
            addItems(*sub, item.Items);
        } else {
            QAction* a = menu.addAction(QString::fromUtf8(item.Caption));
            if (!item.Icon.isNull())
                a->setIcon(iconOf(item));
            a->setEnabled(item.Enabled);
            // Made checkable first, because Qt ignores setChecked on an action that is not
            // checkable. Unchecked entries stay plain.
            a->setCheckable(item.Checked);
            a->setChecked(item.Checked);
            // PopupMenu reads the command back from here once the user has chosen.
            a->setData(item.Command);
        }
    }
}

}  // namespace

TFrameWindow::TFrameWindow(TGraphicsFrame& frame, QWidget* parent, const platform::Clock& clock)
    : QWidget(parent),
      frame_(frame),
      clock_(clock),
      surface_(this),
      tick_(new QTimer(this)),
      hint_(std::make_unique<TFrameHint>()) {
    // Without tracking, Qt reports moves only while a button is held, and the frame would miss
    // plain hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not clear the background before a paint, so the surface has to cover the region
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QObject::connect(tick_, &QTimer::timeout, this, [this] { PumpTimers(); });
    frame_.Messages().setExceptionHandler([this](std::exception_ptr e) { core::HandleBoundaryException(this, e); });
    // Through the application's loop, not this window: a worker's post may
    // race the window's end, and the drain finds the frame's target or not.
    frame_.Messages().setHostExecutor(&core::QtLoopHostPost, nullptr);
    // Attached last, when the exception handler and the executor are in place for whatever the
    // frame starts in answer.
    frame_.AttachHost(this);
}

TFrameWindow::~TFrameWindow() {
    // The frame lives on after the window, so both links are cut here; otherwise it would keep
    // calling a destroyed host.
    frame_.Messages().setHostExecutor(nullptr, nullptr);
    frame_.AttachHost(nullptr);
}

IFrameHint* TFrameWindow::FrameHint() { return hint_.get(); }

void TFrameWindow::ShowWindowHint(const std::string& text, bool show) {
    FUiThread.check();
    if (!show || text.empty()) {
        QToolTip::hideText();
        return;
    }
    // The tip appears at the last mouse position seen by pointOf, not at a place given by the
    // caller.
    QToolTip::showText(mapToGlobal(QPoint(lastPos_.x, lastPos_.y)), core::ui::PlainToolTip(QString::fromUtf8(text)),
                       this);
}

// Null when the frame has no host or its host is some other class.
TFrameWindow* TFrameWindow::Of(TGraphicsFrame& frame) { return dynamic_cast<TFrameWindow*>(frame.Host()); }

// ---- the surface ---------------------------------------------------------------------

gfx::Bitmap* TFrameWindow::Surface() { return surface_.bitmap().isNull() ? nullptr : &surface_.bitmap(); }

// The canvas is made at first use and kept until the next resize. The caller gets a borrowed
// pointer, null while there is no bitmap, and must not keep it across a resize.
gfx::Canvas* TFrameWindow::WindowDC() {
    FUiThread.check();
    if (surface_.bitmap().isNull())
        return nullptr;
    if (!canvas_)
        canvas_ = surface_.canvas();
    return canvas_.get();
}

gfx::Rect TFrameWindow::ClientRect() const { return {0, 0, width(), height()}; }

void TFrameWindow::Update(const gfx::Rect& r) {
    FUiThread.check();
    surface_.invalidate(r);
}

void TFrameWindow::Repaint(const gfx::Rect& r) {
    FUiThread.check();
    surface_.flush(r);
}

void TFrameWindow::paintEvent(QPaintEvent* e) {
    // The frame brings its drawing up to date first, so the copy below shows the present state.
    core::Guarded(this, [&] { frame_.UpdateWindow(); });
    QPainter p(this);
    surface_.paint(p, e->region());
}

void TFrameWindow::resizeEvent(QResizeEvent*) {
    core::Guarded(this, [&] {
        // The canvas belongs to the old bitmap and goes before the surface changes. WMSize comes
        // last so that the frame lays itself out against the new size.
        canvas_.reset();
        surface_.resize(std::max(width(), 0), std::max(height(), 0), kSurfaceFill);
        frame_.WMSize();
    });
}

// ---- input ---------------------------------------------------------------------------

gfx::Point TFrameWindow::pointOf(const QMouseEvent& e) {
    const QPoint q = e.position().toPoint();
    gfx::Point p{q.x(), q.y()};
    // An empty clip is skipped because clamp needs its lower bound not to exceed the upper, and
    // right - 1 would lie below left.
    if (clip_ && !clip_->isEmpty()) {
        p.x = std::clamp(p.x, clip_->left, clip_->right - 1);
        p.y = std::clamp(p.y, clip_->top, clip_->bottom - 1);
    }
    lastPos_ = p;
    return p;
}

// Qt's buttons() is the state after the event, so releasing the left button alone gives 0, without
// MK_LBUTTON.
std::uint32_t TFrameWindow::keysOf(const QMouseEvent& e) {
    std::uint32_t k = 0;
    if (e.buttons() & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (e.buttons() & Qt::RightButton)
        k |= MK_RBUTTON;
    if (e.buttons() & Qt::MiddleButton)
        k |= MK_MBUTTON;
    if (e.modifiers() & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (e.modifiers() & Qt::ControlModifier)
        k |= MK_CONTROL;
    return k;
}

// The two member pointers choose the frame's handler for the left and right button. Other buttons
// send nothing, though pointOf still records the position.
void TFrameWindow::dispatchButton(QMouseEvent* e, TButtonMessage left, TButtonMessage right) {
    TGraphicsFrame* frame = &frame_;
    core::Guarded(this, [this, frame, e, left, right] {
        const gfx::Point p = pointOf(*e);
        if (e->button() == Qt::LeftButton)
            (frame->*left)(keysOf(*e), p);
        else if (e->button() == Qt::RightButton)
            (frame->*right)(keysOf(*e), p);
    });
}

void TFrameWindow::mousePressEvent(QMouseEvent* e) {
    dispatchButton(e, &TGraphicsFrame::WMLButtonDown, &TGraphicsFrame::WMRButtonDown);
}

void TFrameWindow::mouseReleaseEvent(QMouseEvent* e) {
    dispatchButton(e, &TGraphicsFrame::WMLButtonUp, &TGraphicsFrame::WMRButtonUp);
}

void TFrameWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    dispatchButton(e, &TGraphicsFrame::WMLButtonDblClk, &TGraphicsFrame::WMRButtonDblClk);
}

void TFrameWindow::mouseMoveEvent(QMouseEvent* e) {
    core::Guarded(this, [&] { frame_.WMMouseMove(keysOf(*e), pointOf(*e)); });
}

void TFrameWindow::wheelEvent(QWheelEvent* e) {
    // Only the direction is passed on, not the distance: a delta of 120 gives true and -120 gives
    // false.
    core::Guarded(this, [&] { frame_.WMMouseWheel(e->angleDelta().y() >= 0); });
}

void TFrameWindow::keyPressEvent(QKeyEvent* e) {
    core::Guarded(this, [&] {
        // A key with no virtual key code gives 0 and goes no further. For the rest, the last
        // argument of WMKeyDown tells an automatic repeat from a first press.
        const std::uint16_t vk = core::VirtualKeyFromQt(*e);
        if (!vk)
            return;
        const bool alt = e->modifiers() & Qt::AltModifier;
        const bool character = (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z');
        // Alt with a character is the menu key; other Alt keys are the system's.
        if (alt && character)
            frame_.WMSysKeyMenu(vk);
        else if (!alt)
            frame_.WMKeyDown(vk, e->isAutoRepeat() ? 0x40000001 : 1);
    });
}

void TFrameWindow::keyReleaseEvent(QKeyEvent* e) {
    core::Guarded(this, [&] {
        const std::uint16_t vk = core::VirtualKeyFromQt(*e);
        // A release with Alt held is kept back, just as a press with Alt held does not reach
        // WMKeyDown.
        if (vk && !(e->modifiers() & Qt::AltModifier))
            frame_.WMKeyUp(vk, std::int32_t(0xC0000001u));
    });
}

void TFrameWindow::focusInEvent(QFocusEvent*) {
    core::Guarded(this, [&] { frame_.WMSetFocus(); });
}

void TFrameWindow::focusOutEvent(QFocusEvent*) {
    core::Guarded(this, [&] { frame_.WMKillFocus(); });
}

// False tells Qt that focus did not move, so Tab reaches keyPressEvent and the frame can use it.
bool TFrameWindow::focusNextPrevChild(bool) { return false; }

// ---- window services -----------------------------------------------------------------

// While a button is held Qt's implicit grab brings every move to the window;
// the flag is what the frame asks about.
void TFrameWindow::SetCapture() {
    FUiThread.check();
    capture_ = true;
}

void TFrameWindow::ReleaseCapture() {
    FUiThread.check();
    if (!capture_)
        return;
    // Cleared before the frame is told: if its handler calls ReleaseCapture again, that call
    // returns at once instead of looping.
    capture_ = false;
    // As the platform tells the window that loses the capture.
    frame_.WMCaptureChanged(0);
}

void TFrameWindow::SetCursor(TCursor c) {
    FUiThread.check();
    cursor_ = c;
    if (c == TCursor::crDefault)
        unsetCursor();
    else
        setCursor(shapeOf(c));
}

gfx::Point TFrameWindow::ClientToScreen(gfx::Point p) const {
    const QPoint q = mapToGlobal(QPoint(p.x, p.y));
    return {q.x(), q.y()};
}

// Null lifts the clip. A screen rectangle is kept in window coordinates: with the window's corner
// at 100,200, {110, 220, 160, 260} becomes {10, 20, 60, 60}.
void TFrameWindow::ClipCursor(const gfx::Rect* screen) {
    FUiThread.check();
    if (!screen) {
        clip_.reset();
        return;
    }
    const QPoint tl = mapFromGlobal(QPoint(screen->left, screen->top));
    clip_ = gfx::Rect{tl.x(), tl.y(), tl.x() + screen->width(), tl.y() + screen->height()};
}

void TFrameWindow::SetFocus() { setFocus(Qt::OtherFocusReason); }

bool TFrameWindow::HasFocus() const { return hasFocus(); }

void TFrameWindow::SetTimer(std::uint32_t id, std::uint32_t intervalMs) {
    FUiThread.check();
    // An interval of 0 counts as 1 ms. Setting an id that already exists replaces its interval and
    // starts its wait again.
    const std::int64_t interval = std::max<std::int64_t>(intervalMs, 1);
    timers_[id] = {interval, clock_.nowMs() + interval};
    restartTick();
}

void TFrameWindow::KillTimer(std::uint32_t id) {
    FUiThread.check();
    timers_.erase(id);
    restartTick();
}

// One Qt timer drives all of the frame's timers. It ticks at the shortest interval but at least
// once a second: 250 and 5000 give 250, while 5000 alone gives 1000. It must be recomputed
// whenever the map changes.
void TFrameWindow::restartTick() {
    if (timers_.empty()) {
        tick_->stop();
        return;
    }
    std::int64_t shortest = timers_.begin()->second.intervalMs;
    for (const auto& [id, t] : timers_)
        shortest = std::min(shortest, t.intervalMs);
    tick_->start(int(std::min<std::int64_t>(shortest, 1000)));
}

void TFrameWindow::PumpTimers() {
    FUiThread.check();
    const std::int64_t now = clock_.nowMs();
    // The due ids are gathered first because a handler may set or kill timers, which would upset a
    // loop over the map.
    std::vector<std::uint32_t> due;
    for (auto& [id, t] : timers_)
        if (t.dueMs <= now) {
            // Counted from now, so missed rounds are not made up: with an interval of 100 and due
            // at 1000, a call at 1350 fires once and is next due at 1450.
            t.dueMs = now + t.intervalMs;
            due.push_back(id);
        }
    // Each id is looked up again, since an earlier handler in this round may have killed it.
    for (const std::uint32_t id : due)
        if (timers_.count(id))
            core::Guarded(this, [&] { frame_.WMTimer(id); });
}

int TFrameWindow::MessageBox(const std::string& text, const std::string& caption, int buttons) {
    FUiThread.check();
    if (MessageBoxHook)
        return MessageBoxHook(text, caption, buttons);
    auto* box =
        new QMessageBox(QMessageBox::Information, QString::fromUtf8(caption), QString(), QMessageBox::NoButton, this);
    core::ui::SetOutsideText(box, QString::fromUtf8(text));
    // A value other than MB_YESNO or MB_OKCANCEL gives a box with Ok alone.
    if (buttons == MB_YESNO) {
        box->addButton(QMessageBox::Yes);
        box->addButton(QMessageBox::No);
    } else {
        box->addButton(QMessageBox::Ok);
        if (buttons == MB_OKCANCEL)
            box->addButton(QMessageBox::Cancel);
    }
    // A window that went while the box was up answers as its close would.
    const std::optional<int> answer = core::ui::ExecWatched(box);
    if (!answer)
        return buttons == MB_YESNO ? IDNO : buttons == MB_OKCANCEL ? IDCANCEL : IDOK;
    switch (*answer) {
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        case QMessageBox::Cancel:
            return IDCANCEL;
        default:
            return IDOK;
    }
}

// Returns the chosen entry's command, or 0 when nothing was chosen, so an entry with command 0
// cannot be told from a dismissed menu.
int TFrameWindow::PopupMenu(const std::vector<TMenuItem>& items, gfx::Point screen) {
    FUiThread.check();
    if (PopupMenuHook)
        return PopupMenuHook(items, screen);
    // On the heap: the page or the window may be freed during the menu's
    // loop, and the menu with it; nothing is chosen then, and nothing of
    // either is touched after.
    auto* menu = new QMenu(this);
    addItems(*menu, items);
    // These pointers turn null when their object is destroyed, so they can be tested after exec
    // even if this window is gone.
    const QPointer<TFrameWindow> self(this);
    const QPointer<QMenu> open(menu);
    const QAction* chosen = menu->exec(QPoint(screen.x, screen.y));
    if (!self || !open)
        return 0;
    // Read before the menu is deleted, because the menu owns the chosen action.
    const int command = chosen ? chosen->data().toInt() : 0;
    delete menu;
    return command;
}

// The handle is a widget's address as a number. It is compared with the live widgets and not
// followed, and zero or an unknown value answers false.
bool ActivateTopLevelWindow(std::intptr_t AHandle) {
    if (!AHandle)
        return false;
    // Only a widget still alive is touched: a stale handle is no window.
    const QWidgetList widgets = QApplication::allWidgets();
    const auto it = std::find_if(widgets.begin(), widgets.end(),
                                 [AHandle](QWidget* w) { return reinterpret_cast<std::intptr_t>(w) == AHandle; });
    if (it == widgets.end())
        return false;
    // The handle may be that of a child; its top-level window is the one brought forward.
    QWidget* top = (*it)->window();
    top->raise();
    top->activateWindow();
    return true;
}

}  // namespace widgets
