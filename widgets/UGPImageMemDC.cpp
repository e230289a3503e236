#include "widgets/UGPImageMemDC.h"

namespace widgets {

TImageMemDC::TImageMemDC(gfx::Canvas*, const gfx::Rect& rcBounds) {
    if (!rcBounds.isEmpty())
        m_buffer.Make(rcBounds.width(), rcBounds.height());
    m_rcBounds = rcBounds;
}

TImageMemDC::~TImageMemDC() = default;

void TImageMemDC::SetBounds(gfx::Canvas*, const gfx::Rect& rcBounds) {
    if (rcBounds == m_rcBounds || rcBounds.isEmpty())
        return;
    if (rcBounds.width() > m_buffer.Width() || rcBounds.height() > m_buffer.Height())
        m_buffer.Make(rcBounds.width(), rcBounds.height());
    m_rcBounds = rcBounds;
}

void TImageMemDC::Blt(gfx::Canvas& dc) { m_buffer.Blt(dc, m_rcBounds, m_rcBounds); }

void TImageMemDC::Blt(gfx::Canvas& dc, const gfx::Rect& rcInvalidate) { m_buffer.Blt(dc, m_rcBounds, rcInvalidate); }

}  // namespace widgets
