#include "im/ui/IMControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>
#include <QVariant>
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
    };
}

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
    QStringList parts;
    for (const TIMControlPart& part : FControl.NamedParts())
        parts << QStringLiteral("%1,%2,%3,%4 ")
                         .arg(part.Bound.left)
                         .arg(part.Bound.top)
                         .arg(part.Bound.right)
                         .arg(part.Bound.bottom) +
                     QString::fromStdString(part.Name);
    if (property("dumpParts").toStringList() != parts)
        setProperty("dumpParts", parts);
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
void TIMControlHost::mouseDoubleClickEvent(QMouseEvent* e) { FControl.MouseDown(ButtonOf(e), PointOf(e), true); }
void TIMControlHost::mouseMoveEvent(QMouseEvent* e) { FControl.MouseMove(PointOf(e)); }
void TIMControlHost::mouseReleaseEvent(QMouseEvent* e) { FControl.MouseUp(ButtonOf(e), PointOf(e)); }
void TIMControlHost::leaveEvent(QEvent*) { FControl.MouseLeave(); }
void TIMControlHost::keyPressEvent(QKeyEvent* e) { FControl.KeyDown(e->key()); }
void TIMControlHost::wheelEvent(QWheelEvent* e) { FControl.Wheel(e->angleDelta().y()); }

}  // namespace im::ui
