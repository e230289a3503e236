#pragma once

// The persistent back buffer of a window that is drawn outside the paint
// cycle (immediate blits, scrolling by pixel copy, cross-hairs, XOR rubber
// bands, reading window pixels back): all drawing goes into the surface's
// bitmap, and the widget's paint handler only copies the invalid region to
// the screen. Main thread only (checked).

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/thread/ThreadAffinity.h"

#include <memory>

class QPainter;
class QRegion;
class QWidget;

namespace gfx {

class WindowSurface {
public:
    // `widget` is repainted from the surface; it may be null in tests.
    explicit WindowSurface(QWidget* widget = nullptr);
    ~WindowSurface();
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    // The surface a widget is painted from, or null.
    static const WindowSurface* of(const QWidget* widget);

    Bitmap& bitmap() { return bitmap_; }
    const Bitmap& bitmap() const { return bitmap_; }
    // New size, keeping the pixels both sizes share.
    void resize(int width, int height, Color fill = 0);
    // A canvas over the surface; it must go before the next resize.
    std::unique_ptr<Canvas> canvas();

    // Schedules the copy of `r` to the screen (update), or makes it at once
    // (repaint) where the drawing must show immediately.
    void invalidate(const Rect& r);
    void flush(const Rect& r);
    // Moves the pixels of `area` by (dx, dy) inside the surface and
    // invalidates the area; what is uncovered keeps its old pixels for the
    // caller to redraw.
    void scroll(const Rect& area, int dx, int dy);

    // For the widget's paint handler: copies `region` of the surface.
    void paint(QPainter& p, const QRegion& region) const;

private:
    QWidget* widget_;
    Bitmap bitmap_;
    platform::ThreadAffinity thread_;
};

}  // namespace gfx
