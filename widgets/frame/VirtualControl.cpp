#include "widgets/frame/VirtualControl.h"

#include "platform/gfx/ImageCanvas.h"

#include "widgets/UGPImageMemDC.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/GraphicsObject.h"

#include <algorithm>

namespace widgets {

TGPVirtualControl::TGPVirtualControl(TGraphicsObject* AOwner) {
    if (AOwner)
        m_ColorMgr = AOwner->ColorMgr();
    SetParent(AOwner);
}

TGPVirtualControl::~TGPVirtualControl() {
    m_ctlThread.check();
    if (FParent)
        FParent->DetachControl(this);
}

TGraphicsFrame* TGPVirtualControl::Frame() const { return FParent ? FParent->ParentFrame() : nullptr; }

void TGPVirtualControl::SetParent(TGraphicsObject* Value) {
    m_ctlThread.check();
    if (Value == FParent)
        return;
    if (FParent)
        FParent->DetachControl(this);
    FParent = Value;
    if (FParent)
        FParent->AttachControl(this);
}

void TGPVirtualControl::SetRect(const gfx::Rect& Value) {
    m_ctlThread.check();
    FControlRect = Value;
    OnRectChange();
    m_rgnControl = gfx::Region(FControlRect);
    m_bHasRegion = true;
}

bool TGPVirtualControl::CanAcceptThisType(const std::string& strDropType) const {
    return std::find(AcceptDragTypes.begin(), AcceptDragTypes.end(), strDropType) != AcceptDragTypes.end();
}

void TGPVirtualControl::Draw(gfx::Canvas&, gfx::Rect&, gfx::Rect&) {}
void TGPVirtualControl::DrawMini(gfx::Canvas&, const gfx::Rect&, gfx::Rect&) {}
bool TGPVirtualControl::OnLButtonDown(std::uint32_t, gfx::Point&) { return false; }
bool TGPVirtualControl::OnRButtonDown(std::uint32_t, gfx::Point&) { return false; }
bool TGPVirtualControl::OnLButtonUp(std::uint32_t, gfx::Point&) { return false; }
bool TGPVirtualControl::OnRButtonUp(std::uint32_t, gfx::Point&) { return false; }
bool TGPVirtualControl::OnLButtonDblClk(std::uint32_t, gfx::Point&) { return false; }
bool TGPVirtualControl::OnMouseWheel(bool) { return false; }
void TGPVirtualControl::OnCaptureChanged(std::intptr_t) {}

bool TGPVirtualControl::OnMouseMove(std::uint32_t, gfx::Point& ptMouse) {
    TGraphicsFrame* frame = Frame();
    if (!frame || !frame->m_varDragData.sender || !FControlRect.contains(ptMouse))
        return false;
    const bool refused =
        (frame->m_varDragData.sender == this && !FSelfAccept) || !CanAcceptThisType(frame->m_varDragData.strType);
    frame->SetScreenCursor(refused ? TCursor::crNoDrop : TCursor::crArrow);
    return false;
}

void TGPVirtualControl::RedrawNow(bool bAll) {
    m_ctlThread.check();
    TImageMemDC* image = FParent ? FParent->BkgndImage() : nullptr;
    gfx::Canvas* imageDC = image ? image->DC() : nullptr;
    if (!imageDC)
        return;
    // The control's rectangle and region are in the owner's coordinates, as
    // is the image's bounds' corner: the image is drawn on through an origin
    // of minus that corner, so the control is handed its own rectangle. The
    // frame's canvas and the window take the owner's coordinates moved by the
    // owner's place on the frame.
    const gfx::Rect owner = FParent->GetControlRect();
    gfx::Rect rcUpdate;
    {
        const gfx::Point oldOrg = imageDC->setViewportOrg({-image->Bounds().left, -image->Bounds().top});
        const bool had = imageDC->hasClip();
        const gfx::Region old = imageDC->clipRegion();
        if (m_bHasRegion) {
            gfx::Region device = m_rgnControl;
            device.offset(-image->Bounds().left, -image->Bounds().top);
            imageDC->setClipRegion(device);
        }
        DrawMini(*imageDC, FControlRect, rcUpdate);
        if (had)
            imageDC->setClipRegion(old);
        else
            imageDC->clearClip();
        imageDC->setViewportOrg(oldOrg);
    }
    if (bAll)
        rcUpdate = FControlRect;
    gfx::Rect part;
    if (rcUpdate.isEmpty() || !gfx::intersectRect(part, rcUpdate, FControlRect))
        return;
    TGraphicsFrame* frame = Frame();
    gfx::Canvas* dc = frame ? frame->DC() : nullptr;
    if (!dc)
        return;
    // The image's pixels of that part, at the matching place on the frame.
    const gfx::Point org = dc->setViewportOrg(owner.topLeft());
    image->Blt(*dc, part);
    dc->setViewportOrg(org);
    frame->Host()->Repaint(part.offset(owner.left, owner.top));
}

void TGPVirtualControl::ScrollScreenBuf(gfx::Rect& rcSrc, int nX, int nY) {
    m_ctlThread.check();
    TGraphicsFrame* frame = Frame();
    IFrameHost* host = frame ? frame->Host() : nullptr;
    gfx::Bitmap* surface = host ? host->Surface() : nullptr;
    gfx::Canvas* dc = frame ? frame->DC() : nullptr;
    if (!surface || !dc)
        return;
    const gfx::Rect owner = FParent->GetControlRect();
    const gfx::Rect src = rcSrc.offset(owner.left, owner.top);
    const gfx::Rect dst = src.offset(nX, nY);
    // Drawing straight onto the surface with nothing clipped away: move the
    // pixels in place, the cheapest copy there is.
    const std::vector<gfx::Rect>& paint = frame->PaintRegion().rects();
    if (auto* image = dynamic_cast<gfx::ImageCanvas*>(dc); image && &image->target() == surface && paint.size() == 1) {
        gfx::Rect inside;
        if (gfx::intersectRect(inside, dst, paint.front()) && inside == dst) {
            surface->blit(dst.left, dst.top, dst.width(), dst.height(), *surface, src.left, src.top);
            host->Update(dst);
            return;
        }
    }
    const bool had = dc->hasClip();
    const gfx::Region old = dc->clipRegion();
    const gfx::Point org = dc->setViewportOrg({0, 0});
    dc->setClipRegion(frame->PaintRegion());
    // The canvas takes the source first where it draws on the surface itself.
    dc->blit(dst, *surface, {src.left, src.top});
    if (had)
        dc->setClipRegion(old);
    else
        dc->clearClip();
    dc->setViewportOrg(org);
    host->Update(dst);
}

std::uint32_t NewGraphicsObjectID() { return FrameGlobals().ObjectIDs.Next(); }

bool IntArraysOverlap(std::span<const std::int32_t> A, std::span<const std::int32_t> B) {
    for (const std::int32_t a : A)
        if (std::find(B.begin(), B.end(), a) != B.end())
            return true;
    return false;
}

gfx::Bitmap CopyDCRectToBitmap(const gfx::Bitmap& source, const gfx::Rect& R) {
    if (R.isEmpty())
        return {};
    gfx::Bitmap out(R.width(), R.height());
    out.blit(0, 0, R.width(), R.height(), source, R.left, R.top);
    return out;
}

std::string IDKey(std::uint32_t id) { return std::to_string(id); }

// ---- the table of live objects ----------------------------------------------------

std::uint32_t TWidgetHandles::Add(TGraphicsObject* obj) {
    FThread.check();
    do {
        ++m_nLast;
    } while (m_nLast == 0 || m_map.count(m_nLast));
    m_map.emplace(m_nLast, obj);
    return m_nLast;
}

void TWidgetHandles::Remove(std::uint32_t handle) {
    FThread.check();
    m_map.erase(handle);
}

TGraphicsObject* TWidgetHandles::Find(std::uint32_t handle) const {
    FThread.check();
    const auto it = m_map.find(handle);
    return it == m_map.end() ? nullptr : it->second;
}

TFrameGlobals& FrameGlobals() {
    static TFrameGlobals globals;
    return globals;
}

}  // namespace widgets
