#pragma once

// TImageMemDC: the off-screen buffer of every widget's cached background,
// every container's background and the immediate redraw of virtual
// controls, over an image whose pixels plug-in widgets may reach. The image
// grows and never shrinks. The bitmap under it checks its thread.

#include "widgets/OffscreenBitmap.h"

namespace widgets {

class TImageMemDC {
public:
    TImageMemDC(gfx::Canvas* dc, const gfx::Rect& rcBounds);
    ~TImageMemDC();
    TImageMemDC(const TImageMemDC&) = delete;
    TImageMemDC& operator=(const TImageMemDC&) = delete;

    gfx::Canvas* DC() { return m_buffer.Canvas(); }
    const gfx::Rect& Bounds() const { return m_rcBounds; }
    // The image, for callers that draw on its pixels themselves.
    gfx::Bitmap* GetImageObject() { return m_buffer.Bitmap(); }

    void SetBounds(gfx::Canvas* dc, const gfx::Rect& rcBounds);
    void Blt(gfx::Canvas& dc);
    void Blt(gfx::Canvas& dc, const gfx::Rect& rcInvalidate);

private:
    OffscreenBitmap m_buffer;
    gfx::Rect m_rcBounds;
};

}  // namespace widgets
