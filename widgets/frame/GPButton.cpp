/*
 * Handles mouse input and painting for the clickable controls. A press inside sets the pressed
 * state, and a release inside, while still pressed, runs the click handler. Moves keep a hover
 * state that drives the hand cursor, the tool tip and the frame's child-managed-mouse flag; that
 * flag must be cleared again on leaving, as the frame sets no border cursor while it holds. The
 * bitmap button keeps its own pair of states, and its press and release bypass those of the base
 * class. At the end, an image strip is cut into the list such a button draws from.
 */
#include "widgets/frame/GPButton.h"

#include "widgets/UGdiMgr.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/GraphicsObject.h"

namespace widgets {

// ---- TGPButton -----------------------------------------------------------------------

TGPButton::TGPButton(TGraphicsObject* AOwner) : TGPVirtualControl(AOwner) {
    // The font is copied into the button. When the manager has none under this number, FDefFont
    // stays empty and drawing uses whatever font the canvas has.
    if (const gfx::Font* f = TGdiMgr::GetInstance().GetFont(4))
        FDefFont = *f;
    // The slot's address is kept rather than its colour, so a scheme change shows at the next draw
    // without telling the button.
    if (m_ColorMgr)
        m_textColorSlot = m_ColorMgr->colorSlot("HQC_TEXT");
    // Moves outside the button too, so that it notices the mouse leaving.
    ReceiveAllMouseMoveEvent = true;
}

gfx::Color TGPButton::TextColor() const {
    if (FTextColor)
        return *FTextColor;
    // Without a colour manager there is no slot, and the text colour falls back to 0.
    return m_textColorSlot ? *m_textColorSlot : 0;
}

// Calls OnPressedChange only on a real change, so callers may set the same state repeatedly.
void TGPButton::SetPressed(bool v) {
    Thread().check();
    if (m_bLButtonDown == v)
        return;
    m_bLButtonDown = v;
    OnPressedChange();
}

void TGPButton::SetHover(bool v) {
    Thread().check();
    if (m_bMouseHover == v)
        return;
    m_bMouseHover = v;
    OnHoverChange();
}

// Answers true for a point outside as well; a press elsewhere clears a pressed state left over
// from before.
bool TGPButton::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TGPVirtualControl::OnLButtonDown(uFlags, ptMouse);
    if (FControlRect.contains(ptMouse)) {
        if (TGraphicsFrame* f = Frame())
            f->SetShowHint(false);
        SetPressed(true);
    } else {
        SetPressed(false);
    }
    return true;
}

bool TGPButton::OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TGPVirtualControl::OnLButtonUp(uFlags, ptMouse);
    // A click needs both the press and the release inside: press, drag out and release outside
    // only clears the state. The handler runs before SetPressed(false), so it still sees Pressed()
    // as true.
    if (FControlRect.contains(ptMouse) && m_bLButtonDown)
        OnClicked(this, ptMouse);
    SetPressed(false);
    return true;
}

void TGPButton::OnClicked(TGPVirtualControl* Sender, gfx::Point ptMouse) {
    Thread().check();
    if (!FEnable || !Clicked)
        return;
    // The button must still exist when the handler returns, since its members are read right
    // after.
    Clicked(Sender, ptMouse);
    // With the hover state dropped, the next move inside counts as a new entry and sets cursor and
    // hint again.
    if (FShowHandCursor)
        SetHover(false);
    if (TGraphicsFrame* f = Frame()) {
        f->SetShowHint(false);
        f->SetScreenCursor(TCursor::crDefault);
        f->SetChildManagedMouse(false);
    }
}

bool TGPButton::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    if (!FVisible)
        return false;
    TGraphicsFrame* f = Frame();
    const bool inside = FControlRect.contains(ptMouse);
    // Runs once for each entry, as the hover state then blocks it. Buttons without the hand cursor
    // get no hover state and no tool tip here.
    if (inside && !m_bMouseHover && FShowHandCursor) {
        if (f) {
            // The flag comes with the cursor: while it is set, the frame's UpdateBorderCursor
            // leaves the hand cursor alone.
            f->SetChildManagedMouse(true);
            f->SetScreenCursor(TCursor::crHandPoint);
        }
        SetHover(true);
        if (f) {
            f->SetHintText(FToolTip);
            f->SetShowHint(true);
        }
    } else if (!inside && m_bMouseHover) {
        if (FShowHandCursor)
            SetHover(false);
        if (f) {
            f->SetShowHint(false);
            f->SetScreenCursor(TCursor::crDefault);
            f->SetChildManagedMouse(false);
        }
    }
    return TGPVirtualControl::OnMouseMove(uFlags, ptMouse);
}

void TGPButton::Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    TGPVirtualControl::Draw(dc, rcRect, rcInvalidate);
    if (FDefFont)
        dc.setFont(*FDefFont);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(TextColor());
    // The caption starts 3 right of and 4 below the corner: a control at (10, 20) has its text at
    // (13, 24).
    dc.textOut(FControlRect.left + 3, FControlRect.top + 4, FCaption);
}

// ---- TGPButtonClose --------------------------------------------------------------------

TGPButtonClose::TGPButtonClose(TGraphicsObject* AOwner) : TGPButton(AOwner) {
    if (m_ColorMgr)
        m_penLine = m_ColorMgr->pen("HQC_BORDER");
}

void TGPButtonClose::Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    TGPButton::Draw(dc, rcRect, rcInvalidate);
    gfx::ScopedPen pen(dc, m_penLine ? *m_penLine : gfx::Pen::solid(0));
    const gfx::Rect& r = FControlRect;
    dc.moveTo({r.left + 1, r.top + 1});
    dc.lineTo({r.right, r.bottom});
    dc.moveTo({r.left, r.bottom});
    dc.lineTo({r.right, r.top});
}

bool TGPButtonClose::OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool result = TGPButton::OnLButtonUp(uFlags, ptMouse);
    // The base clears the flag only when a click handler ran. Here it is cleared after any
    // release, so the frame gets its border cursor back even if the button is disabled or the
    // release was outside.
    if (TGraphicsFrame* f = Frame(); f && f->ChildManagedMouse())
        f->SetChildManagedMouse(false);
    return result;
}

// ---- TGPButtonText ----------------------------------------------------------------------

void TGPButtonText::Draw(gfx::Canvas& dc, gfx::Rect&, gfx::Rect&) {
    const gfx::Rect& r = FControlRect;
    if (PenRect)
        dc.setPen(*PenRect);
    // The first point is repeated to close the outline. Right and bottom are drawn one pixel in: a
    // rectangle 0, 0, 60, 20 has its far corner at (59, 19).
    const gfx::Point outline[] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
    dc.polyline(outline);
    if (TextFont)
        dc.setFont(*TextFont);
    dc.setTextColor(IsClicked ? ClickColor : TextColor());
    // A disabled text button shows only its outline.
    if (FEnable)
        DrawAlignedText(dc, Text, r, 1 | 4, true);
}

// ---- TUGPBitmapButton ------------------------------------------------------------------

void TUGPBitmapButton::Paint(gfx::Canvas& dc) {
    const gfx::Rect& r = FControlRect;
    if (BackGroud != 0)
        dc.fillSolid(r, BackGroud);
    if (Brush)
        dc.setBrush(*Brush);
    // Without an image list nothing more is drawn, the caption included.
    if (!Images)
        return;
    gfx::Rect image;
    CenterRectInRect(r, Images->width(), Images->height(), image);
    // The pressed picture only while pressed and not hovering.
    Images->draw(dc, m_bBitmapDown && !m_bMouseMove ? 1 : 0, image.left, image.top);
    if (FCaption.empty())
        return;
    if (FDefFont)
        dc.setFont(*FDefFont);
    const gfx::Size size = dc.textExtent(FCaption);
    gfx::Rect text;
    // The caption is centred on the picture, which is itself centred in the control.
    CenterRectInRect(image, size.cx, size.cy, text);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(TextColor());
    dc.drawText(FCaption, text, gfx::DT_CENTER | gfx::DT_SINGLELINE);
}

void TUGPBitmapButton::Draw(gfx::Canvas& dc, gfx::Rect&, gfx::Rect&) { Paint(dc); }

void TUGPBitmapButton::DrawMini(gfx::Canvas& dc, const gfx::Rect&, gfx::Rect&) {
    if (Pen)
        dc.setPen(*Pen);
    Paint(dc);
}

// Does not call the base, so neither Pressed() nor Clicked takes part; the click goes to
// OnButtonClicked instead.
bool TUGPBitmapButton::OnLButtonDown(std::uint32_t, gfx::Point& ptMouse) {
    if (!FControlRect.contains(ptMouse))
        return false;
    m_bBitmapDown = true;
    m_bMouseMove = false;
    RedrawNow(true);
    return true;
}

bool TUGPBitmapButton::OnLButtonUp(std::uint32_t, gfx::Point& ptMouse) {
    // Outside nothing changes: the pressed state lasts until the next move.
    if (!FControlRect.contains(ptMouse))
        return false;
    m_bMouseMove = false;
    if (m_bBitmapDown) {
        // Cleared before the handler runs, so the handler already sees the button released.
        m_bBitmapDown = false;
        if (OnButtonClicked)
            OnButtonClicked();
    }
    RedrawNow(true);
    return true;
}

bool TUGPBitmapButton::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    m_bMouseMove = FControlRect.contains(ptMouse);
    m_bBitmapDown = false;
    RedrawNow(true);
    return TGPButton::OnMouseMove(uFlags, ptMouse);
}

gfx::ImageList ImageListFromStrip(const gfx::Bitmap& strip, int imageWidth, gfx::Color mask) {
    gfx::ImageList list(imageWidth, strip.height(), mask);
    if (imageWidth <= 0 || strip.isNull())
        return list;
    // Only whole images are cut: a strip 50 wide with images 16 wide gives those at 0, 16 and 32,
    // and the last 2 columns are left out. The width test above also keeps this loop from standing
    // still at a step of 0.
    for (int x = 0; x + imageWidth <= strip.width(); x += imageWidth) {
        gfx::Bitmap image(imageWidth, strip.height());
        image.blit(0, 0, imageWidth, strip.height(), strip, x, 0);
        list.add(image);
    }
    return list;
}

}  // namespace widgets
