#include "platform/gfx/WindowSurface.h"

#include "platform/gfx/ImageCanvas.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QVariant>
#include <QWidget>

namespace gfx {

namespace {
// The widget's property that leads to its surface (for whoever reads what
// the windows show); a property, since every library that links the
// drawing layer has its own copy of any registry of ours.
constexpr const char* kSurfaceProperty = "gfx.surface";
}  // namespace

WindowSurface::WindowSurface(QWidget* widget) : widget_(widget) {
    if (widget_)
        widget_->setProperty(kSurfaceProperty, QVariant::fromValue(static_cast<void*>(this)));
}

WindowSurface::~WindowSurface() {
    if (widget_)
        widget_->setProperty(kSurfaceProperty, QVariant());
}

const WindowSurface* WindowSurface::of(const QWidget* widget) {
    if (!widget)
        return nullptr;
    const QVariant v = widget->property(kSurfaceProperty);
    return v.isValid() ? static_cast<const WindowSurface*>(v.value<void*>()) : nullptr;
}

void WindowSurface::resize(int width, int height, Color fill) {
    thread_.check();
    bitmap_.resize(width, height, fill);
}

std::unique_ptr<Canvas> WindowSurface::canvas() {
    thread_.check();
    return std::make_unique<ImageCanvas>(bitmap_);
}

void WindowSurface::invalidate(const Rect& r) {
    thread_.check();
    if (widget_ && !r.isEmpty())
        widget_->update(QRect(r.left, r.top, r.width(), r.height()));
}

void WindowSurface::flush(const Rect& r) {
    thread_.check();
    if (widget_ && !r.isEmpty())
        widget_->repaint(QRect(r.left, r.top, r.width(), r.height()));
}

void WindowSurface::scroll(const Rect& area, int dx, int dy) {
    thread_.check();
    Rect a;
    if (!intersectRect(a, area, bitmap_.rect()))
        return;
    // Source is the part of the area that stays inside it after the move.
    Rect src;
    if (intersectRect(src, a, a.offset(-dx, -dy)))
        bitmap_.blit(src.left + dx, src.top + dy, src.width(), src.height(), bitmap_, src.left, src.top);
    invalidate(a);
}

void WindowSurface::paint(QPainter& p, const QRegion& region) const {
    if (bitmap_.isNull())
        return;
    const QImage image(reinterpret_cast<const uchar*>(bitmap_.bits()), bitmap_.width(), bitmap_.height(),
                       bitmap_.bytesPerLine(), QImage::Format_RGB32);
    for (const QRect& r : region)
        p.drawImage(r.topLeft(), image, r);
}

}  // namespace gfx
