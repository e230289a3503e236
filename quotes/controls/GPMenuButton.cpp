/*
 * Paints a caption and a right-hand edge line over the base button, and on a click runs the
 * frame's popup menu to its end, reports the choice and then calls the click handler.
 */
#include "quotes/controls/GPMenuButton.h"

#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/GraphicsObject.h"

namespace quotes::controls {

void TGPMenuButton::Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    widgets::TGPButton::Draw(dc, rcRect, rcInvalidate);
    const gfx::Rect& r = FControlRect;
    {
        // An unset brush fills nothing and an unset pen falls back to a solid one of colour 0.
        gfx::ScopedBrush brush(dc, BrushBK ? *BrushBK : gfx::Brush::null());
        gfx::ScopedPen pen(dc, PenBorder ? *PenBorder : gfx::Pen::solid(0));
        dc.moveTo({r.right - 1, r.top});
        dc.lineTo({r.right - 1, r.bottom});
    }
    dc.setBkMode(gfx::BkMode::Transparent);
    // FColorBK colours the caption here, not the background.
    dc.setTextColor(FColorBK);
    gfx::Rect text = r;
    dc.drawText("Menu +", text, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
}

void TGPMenuButton::OnClicked(widgets::TGPVirtualControl* Sender, gfx::Point ptMouse) {
    Thread().check();
    widgets::TGraphicsFrame* frame = Frame();
    if (frame && frame->Host() && FParent) {
        const gfx::Rect abs = FParent->ClientRect2WindowRect(FControlRect);
        const int chosen = frame->Host()->PopupMenu(FPopupMenu, frame->Host()->ClientToScreen({abs.left, abs.bottom}));
        // A result of 0 means that no entry was chosen.
        if (chosen && OnMenuCommand)
            OnMenuCommand(chosen);
    }
    // The click handler runs after the menu, even an empty one, has closed.
    if (Clicked)
        Clicked(Sender, ptMouse);
}

}  // namespace quotes::controls
