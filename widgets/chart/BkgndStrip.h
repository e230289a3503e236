#pragma once

// TBkgndStrip: a strip of a widget's cached background that is repainted on
// its own (a title or info line that follows the cross-hair). When the
// background is painted, the pixels under the strip are kept just before the
// strip's content goes on; a later strip repaint puts them back and draws the
// content again, so the picture equals a full repaint without painting the
// rest. Main thread only.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"
#include "platform/thread/ThreadAffinity.h"

namespace widgets {

class TImageMemDC;

class TBkgndStrip {
public:
    // Keeps the image's pixels under `strip` (object coordinates; the image
    // holds its bounds, as the widget's cached background does).
    void Keep(TImageMemDC& image, const gfx::Rect& strip);
    // Puts the kept pixels back; false when nothing was kept for the image's
    // present bounds, and the caller must repaint the whole background.
    bool Restore(TImageMemDC& image) const;
    // The kept strip in object coordinates (empty when none).
    const gfx::Rect& StripRect() const { return m_rcStrip; }

private:
    gfx::Bitmap m_pixels;
    gfx::Rect m_rcStrip;
    gfx::Rect m_rcBounds;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets
