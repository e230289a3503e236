#include "widgets/UGPMemDC.h"

namespace widgets {

TMemDC::TMemDC(gfx::Canvas*, const gfx::Rect& rcBounds) {
    if (!rcBounds.isEmpty())
        m_buffer.Make(rcBounds.width(), rcBounds.height());
    m_rcBounds = rcBounds;
}

TMemDC::~TMemDC() { Release(); }

void TMemDC::SetBounds(gfx::Canvas*, const gfx::Rect& rcBounds) {
    if (rcBounds == m_rcBounds || rcBounds.isEmpty())
        return;
    if (rcBounds.width() <= m_buffer.Width() && rcBounds.height() <= m_buffer.Height()) {
        m_rcBounds = rcBounds;  // the bitmap never shrinks
        return;
    }
    if (!m_buffer.Bitmap())
        return;
    m_buffer.Make(rcBounds.width(), rcBounds.height());
    m_rcBounds = rcBounds;
}

void TMemDC::Blt(gfx::Canvas& dc) { m_buffer.Blt(dc, m_rcBounds, m_rcBounds); }

void TMemDC::Blt(gfx::Canvas& dc, const gfx::Rect& rcInvalidate) { m_buffer.Blt(dc, m_rcBounds, rcInvalidate); }

void TMemDC::Release() { m_buffer.Release(); }

}  // namespace widgets
