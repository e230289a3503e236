#include "widgets/UGPImageMemDC.h"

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

// --- TImageMemDC ----------------------------------------------------------------

TImageMemDC::TImageMemDC(gfx::Canvas*, const gfx::Rect& rcBounds) {
    if (!rcBounds.isEmpty())
        makeImage(rcBounds.width(), rcBounds.height());
    m_rcBounds = rcBounds;
}

TImageMemDC::~TImageMemDC() = default;

void TImageMemDC::makeImage(int width, int height) {
    const bool hadCanvas = m_hDC != nullptr;
    gfx::CanvasState state;
    if (hadCanvas)
        state = m_hDC->saveState();
    m_hDC.reset();
    m_pImage = std::make_unique<gfx::Bitmap>(width, height);
    m_hDC = std::make_unique<gfx::ImageCanvas>(*m_pImage);
    if (hadCanvas)
        m_hDC->restoreState(state);
}

void TImageMemDC::SetBounds(gfx::Canvas*, const gfx::Rect& rcBounds) {
    if (rcBounds == m_rcBounds || rcBounds.isEmpty())
        return;
    const int w = m_pImage ? m_pImage->width() : 0;
    const int h = m_pImage ? m_pImage->height() : 0;
    if (rcBounds.width() > w || rcBounds.height() > h)
        makeImage(rcBounds.width(), rcBounds.height());
    m_rcBounds = rcBounds;
}

void TImageMemDC::Blt(gfx::Canvas& dc) {
    bltPart(dc, m_pImage.get(), m_rcBounds, m_rcBounds);
}

void TImageMemDC::Blt(gfx::Canvas& dc, const gfx::Rect& rcInvalidate) {
    bltPart(dc, m_pImage.get(), m_rcBounds, rcInvalidate);
}

}  // namespace widgets
