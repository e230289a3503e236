#include "widgets/OffscreenBitmap.h"

#include "platform/gfx/ImageCanvas.h"

namespace widgets {

namespace {
// Main thread only, as every Blt.
std::uint64_t g_copiedBytes = 0;

// The pixels of `device` that the canvas's clip lets through.
std::uint64_t ClippedArea(const gfx::Canvas& dc, const gfx::Rect& device) {
    const auto area = [](const gfx::Rect& r) {
        return static_cast<std::uint64_t>(r.width()) * static_cast<std::uint64_t>(r.height());
    };
    gfx::Rect k;
    if (!dc.hasClip())
        return gfx::intersectRect(k, device, dc.bounds()) ? area(k) : 0;
    std::uint64_t n = 0;
    for (const gfx::Rect& c : dc.clipRegion().rects())
        if (gfx::intersectRect(k, device, c))
            n += area(k);
    return n;
}
}  // namespace

std::uint64_t OffscreenBitmap::CopiedBytes() { return g_copiedBytes; }

void OffscreenBitmap::Make(int width, int height) {
    thread_.check();
    const bool hadCanvas = canvas_ != nullptr;
    gfx::CanvasState state;
    if (hadCanvas)
        state = canvas_->saveState();
    canvas_.reset();
    bitmap_ = std::make_unique<gfx::Bitmap>(width, height);
    canvas_ = std::make_unique<gfx::ImageCanvas>(*bitmap_);
    if (hadCanvas)
        canvas_->restoreState(state);
}

void OffscreenBitmap::Release() {
    thread_.check();
    canvas_.reset();
    bitmap_.reset();
}

void OffscreenBitmap::Blt(gfx::Canvas& dc, const gfx::Rect& bounds, const gfx::Rect& part) const {
    thread_.check();
    if (!bitmap_)
        return;
    gfx::Rect common;
    if (!gfx::intersectRect(common, bounds, part))
        return;
    dc.blit(common, *bitmap_, {common.left - bounds.left, common.top - bounds.top});
    g_copiedBytes += 4 * ClippedArea(dc, common.offset(dc.viewportOrg().x, dc.viewportOrg().y));
}

}  // namespace widgets
