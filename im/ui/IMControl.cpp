/*
 * Connects controls that know nothing of widgets to Qt. A control reports invalid rectangles
 * through OnInvalidate; the host gathers them in FDirty, and the next paint has the control redraw
 * that area into FSurface before the surface is copied to the screen. Sizes go the other way, from
 * the widget's resize into SetBounds, and mouse and key events become plain calls on the control.
 * Transparent child widgets follow the control's named parts after invalidations, paints and
 * resizes.
 */
#include "im/ui/IMControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "im/common/IMGlobals.h"

namespace im::ui {

gfx::Font IMUIFont(int APoints, bool ABold) {
    gfx::Font f;
    f.face = IMFontName();
    f.height = gfx::Font::heightFromPoints(APoints);
    f.weight = ABold ? 700 : 0;
    f.charset = gfx::GB2312_CHARSET;
    return f;
}

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

// Stops at the lead byte of the first character past the wanted ones, so the last one keeps all
// its bytes: "aéb" with ACount 2 breaks at byte 3 and gives "aé". A shorter text comes back whole.
std::string Utf8Prefix(std::string_view AText, int ACount) {
    if (ACount <= 0)
        return {};
    std::size_t at = 0;
    int n = 0;
    while (at < AText.size()) {
        if (!IsContinuation(AText[at])) {
            if (n == ACount)
                break;
            ++n;
        }
        ++at;
    }
    return std::string(AText.substr(0, at));
}

int Utf8Length(std::string_view AText) {
    int n = 0;
    for (char c : AText)
        n += IsContinuation(c) ? 0 : 1;
    return n;
}

void TIMControl::SetBounds(int AWidth, int AHeight) {
    if (AWidth == FWidth && AHeight == FHeight)
        return;
    // Stored before Resized, so a layout computed there and the rectangle of InvalidateAll both
    // use the new size.
    FWidth = AWidth;
    FHeight = AHeight;
    Resized();
    InvalidateAll();
}

TIMControlHost::TIMControlHost(TIMControl& AControl, QWidget* AParent)
    : QWidget(AParent), FControl(AControl), FSurface(this) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FControl.OnInvalidate = [this](const gfx::Rect& r) {
        FThread.check();
        gfx::unionRect(FDirty, FDirty, r);
        update(QRect(r.left, r.top, r.width(), r.height()));
        PlaceNamedParts();
    };
}

void TIMControlHost::PlaceNamedParts() {
    std::vector<TIMNamedPart> parts = FControl.NamedParts();
    // Leaves the widgets alone while names and rectangles are unchanged, as this runs at each
    // invalidation and paint.
    if (parts == FParts)
        return;
    FParts = std::move(parts);
    // Widgets are added but not deleted here; surplus ones are hidden below and used again when
    // the parts grow.
    while (FPartWidgets.size() < FParts.size()) {
        auto* w = new QWidget(this);
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        FPartWidgets.push_back(w);
    }
    for (std::size_t i = 0; i < FPartWidgets.size(); ++i) {
        QWidget* w = FPartWidgets[i];
        if (i >= FParts.size()) {
            w->hide();
            continue;
        }
        const gfx::Rect& r = FParts[i].Rect;
        w->setObjectName(QString::fromStdString(FParts[i].Name));
        w->setGeometry(r.left, r.top, r.width(), r.height());
        w->show();
    }
}

// The callback captures this host, and the control lives longer, so a later Invalidate would call
// into a destroyed object.
TIMControlHost::~TIMControlHost() { FControl.OnInvalidate = nullptr; }

void TIMControlHost::PaintNow() {
    FThread.check();
    if (FSurface.bitmap().width() != width() || FSurface.bitmap().height() != height()) {
        FSurface.resize(width(), height(), 0xFFFFFF);
        FDirty = {0, 0, width(), height()};
    }
    if (FDirty.isEmpty())
        return;
    std::unique_ptr<gfx::Canvas> c = FSurface.canvas();
    c->intersectClipRect(FDirty);
    FControl.Paint(*c);
    FDirty = {};
    // A layout change moves the parts without an invalidation of its own.
    PlaceNamedParts();
    if (OnPainted)
        OnPainted();
}

void TIMControlHost::paintEvent(QPaintEvent* AEvent) {
    PaintNow();
    QPainter p(this);
    FSurface.paint(p, AEvent->region());
}

void TIMControlHost::resizeEvent(QResizeEvent*) {
    FControl.SetBounds(width(), height());
    FDirty = {0, 0, width(), height()};
    PlaceNamedParts();
}

namespace {
TIMMouseButton ButtonOf(const QMouseEvent* e) {
    switch (e->button()) {
        case Qt::RightButton:
            return TIMMouseButton::Right;
        case Qt::MiddleButton:
            return TIMMouseButton::Middle;
        default:
            return TIMMouseButton::Left;
    }
}
gfx::Point PointOf(const QMouseEvent* e) { return {int(e->position().x()), int(e->position().y())}; }
}  // namespace

void TIMControlHost::mousePressEvent(QMouseEvent* e) { FControl.MouseDown(ButtonOf(e), PointOf(e), false); }
// Qt sends the second press of a double click here instead of to mousePressEvent, so the control
// still gets one MouseDown per press.
void TIMControlHost::mouseDoubleClickEvent(QMouseEvent* e) { FControl.MouseDown(ButtonOf(e), PointOf(e), true); }
void TIMControlHost::mouseMoveEvent(QMouseEvent* e) { FControl.MouseMove(PointOf(e)); }
void TIMControlHost::mouseReleaseEvent(QMouseEvent* e) { FControl.MouseUp(ButtonOf(e), PointOf(e)); }
void TIMControlHost::leaveEvent(QEvent*) { FControl.MouseLeave(); }
void TIMControlHost::keyPressEvent(QKeyEvent* e) { FControl.KeyDown(e->key()); }
void TIMControlHost::wheelEvent(QWheelEvent* e) { FControl.Wheel(e->angleDelta().y()); }

}  // namespace im::ui
