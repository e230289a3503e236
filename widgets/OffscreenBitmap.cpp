#include "widgets/OffscreenBitmap.h"

#include "platform/gfx/ImageCanvas.h"

namespace widgets {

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
}

}  // namespace widgets
