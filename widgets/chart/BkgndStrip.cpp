/*
 * Copies a strip of pixels out of a widget's cached image and later back to the same place;
 * Restore relies on the rectangles left by the last Keep.
 */
#include "widgets/chart/BkgndStrip.h"

#include "widgets/UGPImageMemDC.h"

#include <algorithm>

namespace widgets {

void TBkgndStrip::Keep(TImageMemDC& image, const gfx::Rect& strip) {
    FThread.check();
    // Cleared first, so a Keep that stops early leaves nothing to restore.
    m_rcStrip = {};
    gfx::Rect part;
    const gfx::Bitmap* bits = image.GetImageObject();
    if (!bits || !gfx::intersectRect(part, strip, image.Bounds()))
        return;
    // The image's pixel (0, 0) is the bounds' corner.
    const gfx::Rect at = part.offset(-image.Bounds().left, -image.Bounds().top);
    // Kept in a buffer that only grows: the strip is kept on every repaint.
    if (m_pixels.width() < at.width() || m_pixels.height() < at.height())
        m_pixels.resize(std::max(m_pixels.width(), at.width()), std::max(m_pixels.height(), at.height()));
    // With bounds starting at (10, 20), a strip at (15, 50) is read from pixel (5, 30).
    m_pixels.blit(0, 0, at.width(), at.height(), *bits, at.left, at.top);
    m_rcStrip = part;
    m_rcBounds = image.Bounds();
}

bool TBkgndStrip::Restore(TImageMemDC& image) const {
    FThread.check();
    gfx::Bitmap* bits = image.GetImageObject();
    // After a move or resize the old offsets no longer fit.
    if (m_rcStrip.isEmpty() || !bits || image.Bounds() != m_rcBounds)
        return false;
    const gfx::Rect at = m_rcStrip.offset(-m_rcBounds.left, -m_rcBounds.top);
    bits->blit(at.left, at.top, at.width(), at.height(), m_pixels, 0, 0);
    return true;
}

}  // namespace widgets
