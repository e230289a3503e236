#include "widgets/UGPMemDC.h"

#include "platform/gfx/ImageCanvas.h"

namespace widgets {

namespace {

void bltPart(gfx::Canvas& dc, const gfx::Bitmap* bmp, const gfx::Rect& bounds, const gfx::Rect& part) {
    if (!bmp)
        return;
    gfx::Rect common;
    if (!gfx::intersectRect(common, bounds, part))
        return;
    dc.blit(common, *bmp, {common.left - bounds.left, common.top - bounds.top});
}

}  // namespace

// --- TMemDC -------------------------------------------------------------------

TMemDC::TMemDC(gfx::Canvas*, const gfx::Rect& rcBounds) {
    if (!rcBounds.isEmpty())
        makeBitmap(rcBounds.width(), rcBounds.height());
    m_rcBounds = rcBounds;
}

TMemDC::~TMemDC() {
    Release();
}

void TMemDC::makeBitmap(int width, int height) {
    // The canvas state survives the new bitmap, as a DC keeps its objects
    // when another bitmap is selected into it.
    const bool hadCanvas = m_hDCSelf != nullptr;
    gfx::CanvasState state;
    if (hadCanvas)
        state = m_hDCSelf->saveState();
    m_hDCSelf.reset();
    m_bitmap = std::make_unique<gfx::Bitmap>(width, height);
    m_nBitmapWidth = width;
    m_nBitmapHeight = height;
    m_hDCSelf = std::make_unique<gfx::ImageCanvas>(*m_bitmap);
    if (hadCanvas)
        m_hDCSelf->restoreState(state);
}

void TMemDC::SetBounds(gfx::Canvas*, const gfx::Rect& rcBounds) {
    if (rcBounds == m_rcBounds || rcBounds.isEmpty())
        return;
    if (rcBounds.width() <= m_nBitmapWidth && rcBounds.height() <= m_nBitmapHeight) {
        m_rcBounds = rcBounds;  // the bitmap never shrinks
        return;
    }
    if (!m_bitmap)
        return;
    makeBitmap(rcBounds.width(), rcBounds.height());
    m_rcBounds = rcBounds;
}

void TMemDC::Blt(gfx::Canvas& dc) {
    bltPart(dc, m_bitmap.get(), m_rcBounds, m_rcBounds);
}

void TMemDC::Blt(gfx::Canvas& dc, const gfx::Rect& rcInvalidate) {
    bltPart(dc, m_bitmap.get(), m_rcBounds, rcInvalidate);
}

void TMemDC::Release() {
    m_hDCSelf.reset();
    m_bitmap.reset();
}

}  // namespace widgets
