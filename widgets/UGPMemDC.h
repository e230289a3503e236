#pragma once

// TMemDC: an off-screen buffer (a memory bitmap with its canvas) that a
// form draws into before copying it to its window. The bitmap grows and
// never shrinks, so repaints reuse it. The bitmap under it checks its
// thread.

#include "widgets/OffscreenBitmap.h"

namespace widgets {

class TMemDC {
public:
    // `dc` is the target the buffer stands for (unused: the buffer's format
    // is fixed); the bitmap is of the rectangle's size.
    TMemDC(gfx::Canvas* dc, const gfx::Rect& rcBounds);
    ~TMemDC();
    TMemDC(const TMemDC&) = delete;
    TMemDC& operator=(const TMemDC&) = delete;

    // The canvas of the buffer; null when no bitmap was made.
    gfx::Canvas* DC() { return m_buffer.Canvas(); }
    const gfx::Rect& Bounds() const { return m_rcBounds; }
    int BitmapWidth() const { return m_buffer.Width(); }
    int BitmapHeight() const { return m_buffer.Height(); }
    const gfx::Bitmap* Bitmap() const { return m_buffer.Bitmap(); }

    void SetBounds(gfx::Canvas* dc, const gfx::Rect& rcBounds);
    // The whole buffer to (Left, Top) of `dc`.
    void Blt(gfx::Canvas& dc);
    // Only the part of the buffer inside `rcInvalidate`.
    void Blt(gfx::Canvas& dc, const gfx::Rect& rcInvalidate);
    void Release();

private:
    OffscreenBitmap m_buffer;
    gfx::Rect m_rcBounds;
};

}  // namespace widgets
