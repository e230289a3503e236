#pragma once

// A memory bitmap with the canvas that draws on it: the common half of the
// off-screen buffers (TMemDC, TImageMemDC). Main thread only (checked).

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/thread/ThreadAffinity.h"

#include <cstdint>
#include <memory>

namespace widgets {

class OffscreenBitmap {
public:
    // Replaces the bitmap by a new one of the given size. The canvas state
    // survives, as a DC keeps its objects when another bitmap is selected.
    void Make(int width, int height);
    void Release();

    gfx::Canvas* Canvas() { return canvas_.get(); }
    gfx::Bitmap* Bitmap() { return bitmap_.get(); }
    const gfx::Bitmap* Bitmap() const { return bitmap_.get(); }
    int Width() const { return bitmap_ ? bitmap_->width() : 0; }
    int Height() const { return bitmap_ ? bitmap_->height() : 0; }

    // Copies the part of the bitmap, placed at `bounds`, that lies inside
    // `part` to the same place on `dc`.
    void Blt(gfx::Canvas& dc, const gfx::Rect& bounds, const gfx::Rect& part) const;

    // The bytes every Blt so far has written (what its clip let through),
    // for the benchmarks that check a repaint copies no more than it must.
    static std::uint64_t CopiedBytes();

private:
    std::unique_ptr<gfx::Bitmap> bitmap_;
    std::unique_ptr<gfx::Canvas> canvas_;
    platform::ThreadAffinity thread_;
};

}  // namespace widgets
