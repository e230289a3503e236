/*
 * Implements the base behaviour of a rectangular object inside a graphics frame: geometry,
 * visibility, focus, painting and input, either painted by itself or filled by a hosted form. The
 * frame calls in with window coordinates, and the mouse handlers shift them to the object's own
 * origin before passing them to its controls. Painting goes through PaintGP, which puts background
 * and controls either into a cached image or straight on the window, then draws the foreground on
 * top. Resizes, hiding and changes to the control list mark that cache stale. The object owns its
 * controls and its form and destroys both with itself.
 */
#include "widgets/frame/GraphicsObject.h"

#include "platform/gfx/ImageCanvas.h"
#include "widgets/UGPImageMemDC.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/VirtualControl.h"

#include <algorithm>

namespace widgets {

namespace {

// Takes two corners in any order, so a band dragged up or left still gives a proper rectangle:
// (50, 40) and (10, 60) become left 10, top 40, right 50, bottom 60.
gfx::Rect normalized(gfx::Point a, gfx::Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

gfx::Rect intersection(const gfx::Rect& a, const gfx::Rect& b) {
    gfx::Rect r;
    gfx::intersectRect(r, a, b);
    return r;
}

}  // namespace

TGraphicsObject::TGraphicsObject() { m_nHandle = FrameGlobals().Handles.Add(this); }

TGraphicsObject::~TGraphicsObject() {
    m_objThread.check();
    // Freed by hand while still held: its holders let go of it first.
    if (m_bRegistered && m_pParentFrame)
        m_pParentFrame->EraseFromLists(this);
    // Only a container parent keeps a list of children to be taken out of; for another kind of
    // parent, or none, the cast yields null.
    if (auto* c = dynamic_cast<TContainerObject*>(FParent))
        c->TakeChild(this);
    // The controls go first, each told that its owner is gone.
    std::vector<TGPVirtualControl*> controls;
    // The list is emptied before the first delete, so code that runs during the deletes finds no
    // half-destroyed controls in it.
    controls.swap(m_lstControls);
    for (TGPVirtualControl* c : controls) {
        c->FParent = nullptr;
        delete c;
    }
    m_dcMemBkgnd.reset();
    FForm.reset();
    ForgetHandle();
}

// Zeroing the handle makes a second call do nothing, so this may run before the destructor calls
// it again.
void TGraphicsObject::ForgetHandle() {
    if (m_nHandle) {
        FrameGlobals().Handles.Remove(m_nHandle);
        m_nHandle = 0;
    }
}

// ---- controls ---------------------------------------------------------------------

// The cached background holds the controls' pixels: one added or taken away
// leaves it stale, so the next paint paints it anew (a repaint that only
// copies it would show the controls as they were).
void TGraphicsObject::AttachControl(TGPVirtualControl* c) {
    m_objThread.check();
    // Adding a control twice changes nothing and keeps the cached background valid.
    if (std::find(m_lstControls.begin(), m_lstControls.end(), c) == m_lstControls.end()) {
        m_lstControls.push_back(c);
        SetHasPaintedBkgnd(false);
    }
}

void TGraphicsObject::DetachControl(TGPVirtualControl* c) {
    m_objThread.check();
    const auto gone = std::remove(m_lstControls.begin(), m_lstControls.end(), c);
    // A control that is not in the list leaves the cache alone, so no needless repaint follows.
    if (gone == m_lstControls.end())
        return;
    m_lstControls.erase(gone, m_lstControls.end());
    SetHasPaintedBkgnd(false);
}

// Calls f for the visible controls in list order, walking a copy because a handler may add or
// remove controls, which would invalidate iterators into the live list. A control added on the way
// waits for the next pass. A pointer from the copy is compared with the live list before it is
// dereferenced, since its control may be gone by then.
template <class F>
void TGraphicsObject::ForEachControl(F f) {
    const std::vector<TGPVirtualControl*> snapshot = m_lstControls;
    for (TGPVirtualControl* c : snapshot) {
        // A handler may free a control of the list on the way.
        if (std::find(m_lstControls.begin(), m_lstControls.end(), c) == m_lstControls.end())
            continue;
        if (c->Visible())
            f(c);
    }
}

// ---- geometry -----------------------------------------------------------------------

gfx::Rect TGraphicsObject::GetControlRect() const { return m_rcControl.rc(); }

void TGraphicsObject::SetControlRect(const gfx::Rect& rcNew, bool bInvalidate) {
    m_rcControl.SetRc(rcNew);
    if (bInvalidate)
        Invalidate(false);
}

gfx::Rect TGraphicsObject::GetPaintRect() const { return m_rcControl.rc(); }

gfx::Rect TGraphicsObject::GetValidMouseTrackBoxRange() const { return m_rcControl.rc(); }

// Until the first layout the rectangle says nothing useful, so the requested initial size is
// reported instead.
int TGraphicsObject::Width() const { return FLayouted ? m_rcControl.Width() : FInitWidth; }

int TGraphicsObject::Height() const { return FLayouted ? m_rcControl.Height() : FInitHeight; }

// Changes just the requested size, raised to the minimum. Once the object is laid out, Width()
// reads the rectangle, so this has no effect on it until a layout takes the value up.
void TGraphicsObject::SetWidth(int v) { FInitWidth = std::max(v, FMinWidth); }

void TGraphicsObject::SetHeight(int v) { FInitHeight = std::max(v, FMinHeight); }

// With the object's corner at (100, 50), window point (130, 70) becomes (30, 20).
// ClientPoint2WindowPoint is the exact inverse.
gfx::Point TGraphicsObject::WindowPoint2ClientPoint(gfx::Point p) const {
    return {p.x - m_rcControl.Left(), p.y - m_rcControl.Top()};
}

gfx::Rect TGraphicsObject::WindowRect2ClientRect(const gfx::Rect& r) const {
    return r.offset(-m_rcControl.Left(), -m_rcControl.Top());
}

gfx::Point TGraphicsObject::ClientPoint2WindowPoint(gfx::Point p) const {
    return {p.x + m_rcControl.Left(), p.y + m_rcControl.Top()};
}

gfx::Rect TGraphicsObject::ClientRect2WindowRect(const gfx::Rect& r) const {
    return r.offset(m_rcControl.Left(), m_rcControl.Top());
}

gfx::Point TGraphicsObject::GetClientCursorPos() const {
    const IFrameHost* host = m_pParentFrame ? m_pParentFrame->Host() : nullptr;
    // Without a host the cursor counts as window point (0, 0), which is still shifted by the
    // object's corner.
    return WindowPoint2ClientPoint(host ? host->CursorPos() : gfx::Point{});
}

void TGraphicsObject::Invalidate(bool bErase) {
    m_objThread.check();
    if (m_pParentFrame)
        m_pParentFrame->InvalidateRect(m_rcControl.rc(), bErase);
}

// Takes object coordinates, unlike Invalidate, which hands on the window rectangle as it is.
void TGraphicsObject::InvalidateControlRect(const gfx::Rect& rcInvalidate, bool bErase) {
    m_objThread.check();
    if (m_pParentFrame)
        m_pParentFrame->InvalidateRect(ClientRect2WindowRect(rcInvalidate), bErase);
}

// Recurses up to the topmost parent first, so the clip of each ancestor is fresh before it is
// used. The result is the part of the rectangle that all ancestors leave visible: a child spanning
// 80 to 150 in a parent clipped at 100 keeps 80 to 100. With no overlap the edges cross, leaving
// left beyond right or top beyond bottom.
void TGraphicsObject::ReCalcClipRect() {
    m_rcControlClip = m_rcControl.rc();
    if (!FParent)
        return;
    FParent->ReCalcClipRect();
    const gfx::Rect& c = FParent->m_rcControlClip;
    gfx::Rect& r = m_rcControlClip;
    r.left = std::max(r.left, c.left);
    r.top = std::max(r.top, c.top);
    r.right = std::min(r.right, c.right);
    r.bottom = std::min(r.bottom, c.bottom);
}

// The border is a band three pixels to either side of the edge. With the left edge at 100, outer
// starts at 97 and inner at 103, so x from 98 to 102 is a left hit. bdTypes is written for border
// hits only, so callers must look at the return value first.
HitTypes TGraphicsObject::HitTest(gfx::Point ptHit, BorderHitTypes& bdTypes) const {
    const gfx::Rect outer = m_rcControl.rc().inflate(3, 3);
    const gfx::Rect inner = m_rcControl.rc().inflate(-3, -3);
    if (!outer.contains(ptHit))
        return HitTypes::hitOuter;
    if (inner.contains(ptHit))
        return HitTypes::hitInner;
    const int x = ptHit.x, y = ptHit.y;
    // The sides are tested before top and bottom, so a corner counts as left or right.
    if (outer.left < x && x < inner.left)
        bdTypes = BorderHitTypes::hitLeft;
    else if (inner.right < x && x < outer.right)
        bdTypes = BorderHitTypes::hitRight;
    else if (outer.top < y && y < inner.top)
        bdTypes = BorderHitTypes::hitTop;
    else if (inner.bottom < y && y < outer.bottom)
        bdTypes = BorderHitTypes::hitBottom;
    return HitTypes::hitBorder;
}

// ---- visibility and focus ---------------------------------------------------------

void TGraphicsObject::SetVisible(bool v) {
    if (v == FVisible)
        return;
    FVisible = v;
    OnChangeVisible(false);
    // An object clipped by its parent leaves the layout as it is; for others the frame lays out
    // again, after the object's own state has settled.
    if (!FIsClipByParent && m_pParentFrame)
        m_pParentFrame->RecalcLayout(true);
}

void TGraphicsObject::SetParentVisible(bool v) {
    if (v == FParentVisible)
        return;
    FParentVisible = v;
    OnChangeVisible(false);
}

void TGraphicsObject::OnChangeVisible(bool) {
    if (GetVisible()) {
        // Stays set until OnShow runs, marking an object that is visible but has not been shown
        // yet.
        m_bVisibleAndNotShow = true;
        if (FForm)
            FForm->SetFormVisible(true);
    } else {
        // A hidden object needs no pixels, so the image is given up and painted again once the
        // object is back.
        FreeBkgndImage();
        if (FFocused) {
            // The object drops its own focus before the frame picks another, so that its
            // OnKillFocus has run by then.
            SetFocused(false);
            if (m_pParentFrame)
                m_pParentFrame->ResetFocusObject();
        }
        if (FForm)
            FForm->SetFormVisible(false);
    }
    if (m_pParentFrame && m_pParentFrame->OnChildVisibleChange)
        m_pParentFrame->OnChildVisibleChange(this);
    if (TGPFormEvents* e = FormEvents())
        e->OnChangeVisible();
}

// Drops the kept drawing state as well as the image, so the next background paint starts from a
// default state.
void TGraphicsObject::FreeBkgndImage() {
    m_dcMemBkgnd.reset();
    m_straightState.reset();
    SetHasPaintedBkgnd(false);
}

void TGraphicsObject::SetFocused(bool v) {
    m_objThread.check();
    // The flag alone is not enough: an object that believes it has the focus while the frame holds
    // another ID goes on, and stores its own ID again.
    if (v == FFocused && (!m_pParentFrame || m_pParentFrame->FocusedControlID() == FID))
        return;
    // Flag and stored ID are updated before the callbacks, so code called from them already sees
    // the new focus.
    FFocused = v;
    if (v && m_pParentFrame)
        m_pParentFrame->StoreFocusedControlID(FID);
    if (v)
        OnGetFocus();
    else
        OnKillFocus();
}

void TGraphicsObject::OnGetFocus() {
    if (FForm)
        FForm->SetFormFocus();
}

void TGraphicsObject::OnKillFocus() {}
void TGraphicsObject::OnFrameGetFocus() {}
void TGraphicsObject::OnFrameKillFocus() {}
void TGraphicsObject::OnPosChange() {}
void TGraphicsObject::OnFrameShow() {}
void TGraphicsObject::OnFrameHide() {}
void TGraphicsObject::OnTrackBoxEnd(const gfx::Rect&) {}
void TGraphicsObject::OnClickedCloseButton(TGPVirtualControl*, gfx::Point) {}
void TGraphicsObject::OnClickedIndicaInfoButton(TGPVirtualControl*, gfx::Point) {}

// ---- shows, sizes and the hosted form -------------------------------------------

void TGraphicsObject::_OnInnerShow() {
    m_objThread.check();
    if (!m_bHadShowed) {
        // The flag is set after the call returns, so if creating the form throws, the next show
        // tries again.
        OnFirstShow();
        m_bHadShowed = true;
    }
    OnShow();
}

void TGraphicsObject::OnFirstShow() {
    if (!FFormClass || !m_pParentFrame)
        return;
    // An old form is destroyed before the factory makes its successor, so the two never exist side
    // by side here.
    FForm.reset();
    FForm = FFormClass(*m_pParentFrame, *this);
    if (!FForm)
        return;
    FForm->SetFormVisible(GetVisible());
    // Gives the new form its bounds; this must follow the assignment of FForm, and comes before
    // the first-show event so that its handler finds a form already placed.
    OnSizeChange();
    if (TGPFormEvents* e = FormEvents())
        e->OnFirstShow();
}

void TGraphicsObject::OnSizeChange() {
    // An object without a form class paints itself, so a new size makes its background stale. With
    // a form, the form is moved instead, and only while visible.
    if (!FFormClass) {
        SetHasPaintedBkgnd(false);
        Invalidate(false);
    } else if (GetVisible() && FForm) {
        FForm->SetFormBounds(m_rcControl.rc());
    }
    if (TGPFormEvents* e = FormEvents())
        e->OnSizeChange();
}

void TGraphicsObject::OnShow() {
    m_bVisibleAndNotShow = false;
    if (TGPFormEvents* e = FormEvents())
        e->OnShow();
}

void TGraphicsObject::OnGlyphChange() {
    if (TGPFormEvents* e = FormEvents())
        e->OnGlyphChange();
}

// ---- painting ------------------------------------------------------------------------

gfx::Rect TGraphicsObject::PaintBounds(const gfx::Rect& rcRect) {
    // Cuts from rcRect what the parent's clip hides. Only the hidden amounts are applied, because
    // rcRect may have another origin than the window: if the object ends at 180 and the parent's
    // clip at 150, 30 is taken off the right. The max with 0 keeps a roomier parent from enlarging
    // the bounds.
    gfx::Rect bounds = rcRect;
    if (FIsClipByParent && FParent) {
        FParent->ReCalcClipRect();
        const gfx::Rect R = m_rcControl.rc();
        const gfx::Rect& C = FParent->m_rcControlClip;
        bounds.left += std::max(C.left - R.left, 0);
        bounds.top += std::max(C.top - R.top, 0);
        bounds.right -= std::max(R.right - C.right, 0);
        bounds.bottom -= std::max(R.bottom - C.bottom, 0);
    }
    return bounds;
}

// Makes the image on first use and otherwise moves the existing one to the new bounds. A new image
// inherits the drawing state a straight paint left behind, so it continues as if that paint had
// gone into it.
TImageMemDC& TGraphicsObject::BkgndImageFor(gfx::Canvas* dc, const gfx::Rect& bounds) {
    if (!m_dcMemBkgnd) {
        m_dcMemBkgnd = std::make_unique<TImageMemDC>(dc, bounds);
        if (gfx::Canvas* image = m_dcMemBkgnd->DC(); image && m_straightState)
            image->restoreState(*m_straightState);
        m_straightState.reset();
    } else {
        m_dcMemBkgnd->SetBounds(dc, bounds);
    }
    return *m_dcMemBkgnd;
}

void TGraphicsObject::PaintBkgndImage(gfx::Canvas& dc, gfx::Rect& bounds, gfx::Rect& draw) {
    BkgndImageFor(&dc, bounds);
    // Cleared before painting, so a control that asks for BkgndImage() while being drawn does not
    // start another paint of the same image.
    m_bBkgndOnWindowOnly = false;
    if (gfx::Canvas* image = m_dcMemBkgnd->DC()) {
        // The image holds `bounds`: its pixel (0, 0) is the bounds' corner.
        image->setViewportOrg({-bounds.left, -bounds.top});
        PaintBkgnd(*image, bounds, draw);
        PaintControls(*image, bounds, draw);
        // The origin is put back so that it does not leak into the drawing state that later paints
        // take from this image.
        image->setViewportOrg({0, 0});
    }
    m_bHasPaintedBkgnd = true;
}

bool TGraphicsObject::PaintBkgndStraight(gfx::Canvas& dc, gfx::Rect& bounds, gfx::Rect& draw) {
    // A second full repaint with nothing changed goes through the cache, so
    // that later ones copy it.
    if (!m_bPaintsBkgndStraight || m_bStraightUnchanged || draw != bounds || bounds.isEmpty())
        return false;
    const gfx::Point org = dc.viewportOrg();
    // The clip is in device coordinates, so the origin is added: bounds 0, 0, 200, 100 with the
    // origin at (30, 40) become 30, 40, 230, 140.
    const gfx::Rect device = bounds.offset(org.x, org.y);
    // The cache (or, until one is needed, the state kept for it) keeps its
    // place and its drawing state, so that the paint starts from the state a
    // paint into it would, and later ones find what this one left. No cache
    // is made here: its pixels are taken only once something reads them.
    if (m_dcMemBkgnd)
        m_dcMemBkgnd->SetBounds(&dc, bounds);
    gfx::Canvas* image = m_dcMemBkgnd ? m_dcMemBkgnd->DC() : nullptr;
    const gfx::CanvasState saved = dc.saveState();
    // The starting state comes from the cache's canvas if there is one, else from the state kept
    // by an earlier straight paint, else from defaults.
    gfx::CanvasState state = image ? image->saveState() : m_straightState ? *m_straightState : gfx::CanvasState{};
    const gfx::CanvasState imageState = state;
    // Pens, colours and the like come from the cache's state, but the origin must be the window's,
    // or the drawing would land in the wrong place.
    state.viewportOrg = org;
    // Inside the bounds, and only where the window is to be painted (not
    // under floating objects).
    gfx::Region clip(device);
    if (saved.hasClip)
        clip.intersect(saved.clip);
    state.hasClip = true;
    state.clip = clip;
    dc.restoreState(state);
    // What the copy would have replaced: the texts the window held where it
    // paints (outside the clip the window keeps its pixels and its texts).
    if (auto* window = dynamic_cast<gfx::ImageCanvas*>(&dc))
        for (const gfx::Rect& r : clip.rects())
            window->target().eraseTexts(r);
    m_bBkgndOnWindowOnly = false;
    PaintBkgnd(dc, bounds, draw);
    PaintControls(dc, bounds, draw);
    gfx::CanvasState left = dc.saveState();
    // Origin and clip belonged to the window for this paint only. The cache's own are put back
    // before the state is stored, while other changes made by the paint are kept.
    left.viewportOrg = imageState.viewportOrg;
    left.hasClip = imageState.hasClip;
    left.clip = imageState.clip;
    if (image)
        image->restoreState(left);
    else if (!m_dcMemBkgnd)
        m_straightState = std::make_unique<gfx::CanvasState>(std::move(left));
    dc.restoreState(saved);
    // m_bHasPaintedBkgnd stays false, because the cache holds no current pixels; this flag tells
    // BkgndImage() to make them when asked.
    m_bBkgndOnWindowOnly = true;
    m_bStraightUnchanged = true;
    return true;
}

// Tells beforehand whether PaintGP would take the straight path, without painting. Its conditions
// mirror those in PaintGP and PaintBkgndStraight and must change together with them. The invalid
// rectangle has to cover the whole of the bounds, since a partial repaint needs the cache.
bool TGraphicsObject::WillPaintBkgndStraight(const gfx::Rect& rcRect, const gfx::Rect& rcInvalidate) {
    if (!m_bPaintsBkgndStraight || m_bStraightUnchanged || !m_bPaintBkgnd || m_bHasPaintedBkgnd || !GetVisible() ||
        FForm)
        return false;
    const gfx::Rect bounds = PaintBounds(rcRect);
    return !bounds.isEmpty() && intersection(bounds, rcInvalidate) == bounds;
}

TImageMemDC* TGraphicsObject::BkgndImage() {
    // Fills the cache only if the last background went straight to the window and nobody has
    // painted the image since. Otherwise the existing image is returned, which is null if none was
    // made.
    if (m_bBkgndOnWindowOnly && !m_bHasPaintedBkgnd && m_bPaintBkgnd && GetVisible() && !FForm) {
        const gfx::Rect r = GetControlRect();
        // There is no window canvas here, so the paint uses the object's own coordinates, starting
        // at (0, 0), and covers everything the parent leaves visible.
        gfx::Rect bounds = PaintBounds({0, 0, r.width(), r.height()});
        gfx::Rect draw = bounds;
        if (gfx::Canvas* image = BkgndImageFor(nullptr, bounds).DC())
            PaintBkgndImage(*image, bounds, draw);
    }
    return m_dcMemBkgnd.get();
}

void TGraphicsObject::PaintGP(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    if (!GetVisible() || FForm)
        return;
    gfx::Rect bounds = PaintBounds(rcRect);
    gfx::Rect draw = intersection(bounds, rcInvalidate);
    if (m_bPaintBkgnd) {
        if (!m_bHasPaintedBkgnd && PaintBkgndStraight(dc, bounds, draw)) {
            // The window holds the background; the cache waits for a reader.
        } else {
            if (!m_bHasPaintedBkgnd)
                PaintBkgndImage(dc, bounds, draw);
            m_dcMemBkgnd->Blt(dc, draw);
        }
    }
    // The foreground is drawn on each paint and not cached, so it can change without making the
    // background stale.
    PaintFgnd(dc, bounds, draw);
}

void TGraphicsObject::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) { DrawBorder(dc, rcRect); }

void TGraphicsObject::PaintFgnd(gfx::Canvas&, gfx::Rect&, gfx::Rect&) {}

void TGraphicsObject::PaintControls(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    ForEachControl([&](TGPVirtualControl* c) {
        // Whether a clip was set is remembered apart from its region, since having no clip and
        // having an empty one are different states and need different calls to restore.
        const bool had = dc.hasClip();
        const gfx::Region old = dc.clipRegion();
        if (c->m_bHasRegion) {
            // The control's region is in object coordinates: on the device it
            // lies where the canvas's origin puts it.
            gfx::Region device = c->m_rgnControl;
            device.offset(dc.viewportOrg().x, dc.viewportOrg().y);
            // Within what the canvas may paint (on the window: the object's
            // part, not its neighbours or floating objects).
            if (had)
                device.intersect(old);
            dc.setClipRegion(device);
        }
        c->Draw(dc, rcRect, rcInvalidate);
        if (c->m_bHasRegion) {
            if (had)
                dc.setClipRegion(old);
            else
                dc.clearClip();
        }
    });
}

gfx::Rect TGraphicsObject::BorderRect(const gfx::Rect& rcRect) const {
    // One pixel larger on every side, so a page's right and bottom lines fall
    // outside the object; a floating object keeps all four.
    return FGPType != kGPFloat ? rcRect.inflate(1, 1) : rcRect;
}

// Reads the frame without a check, so callers must have one. A missing brush or pen becomes a null
// one, which keeps the tool left by earlier drawing from being used.
void TGraphicsObject::SelectBorderObjects(gfx::Canvas& dc, const PenHandle& pen) const {
    const TGraphicsFrame& f = *m_pParentFrame;
    dc.setBrush(f.m_brushBkgnd ? *f.m_brushBkgnd : gfx::Brush::null());
    dc.setPen(pen ? *pen : gfx::Pen::null());
}

void TGraphicsObject::DrawBorder(gfx::Canvas& dc, const gfx::Rect& rcRect) {
    const gfx::Rect r = BorderRect(rcRect);
    if (m_pParentFrame) {
        SelectBorderObjects(dc, m_pParentFrame->m_penBorder);
        dc.setTextColor(m_pParentFrame->m_crNormalText);
        // Drawn from (0, 0) in the enlarged size: a page of 100 by 50 gives 102 by 52, so the
        // right and bottom lines lie past its last column and row.
        dc.rectangle({0, 0, r.width(), r.height()});
    }
    // Text colour and background mode stay set on the canvas for whatever is drawn next.
    dc.setBkMode(gfx::BkMode::Transparent);
}

// ABorderType is a set of bits: 1 left, 2 right, 4 top, 8 bottom. A value of 5 draws the left and
// top lines. The rectangle is first filled and outlined with the background pen, so sides not
// asked for blend in.
void TGraphicsObject::DrawBorder(gfx::Canvas& dc, const gfx::Rect& rcRect, int ABorderType) {
    const gfx::Rect r = BorderRect(rcRect);
    if (m_pParentFrame) {
        SelectBorderObjects(dc, m_pParentFrame->m_penBkgnd);
        dc.rectangle(r);
        dc.setPen(m_pParentFrame->m_penBorder ? *m_pParentFrame->m_penBorder : gfx::Pen::null());
        const int w = r.width(), h = r.height();
        const auto line = [&](gfx::Point a, gfx::Point b) {
            dc.moveTo(a);
            dc.lineTo(b);
        };
        if (ABorderType & 1)
            line({0, 0}, {0, h});
        if (ABorderType & 2)
            line({w, 0}, {w, h});
        if (ABorderType & 4)
            line({0, 0}, {w, 0});
        if (ABorderType & 8)
            line({0, h}, {w, h});
        dc.setTextColor(m_pParentFrame->m_crNormalText);
    }
    dc.setBkMode(gfx::BkMode::Transparent);
}

// ---- the rubber band ----------------------------------------------------------------

void TGraphicsObject::DrawMouseBox(const gfx::Rect& box) {
    gfx::Canvas* dc = m_pParentFrame ? m_pParentFrame->DC() : nullptr;
    if (!dc)
        return;
    {
        gfx::ScopedPen pen(*dc, gfx::Pen::solid(0));
        // NotXor makes drawing its own undo: the same box drawn a second time restores the pixels.
        // Callers therefore keep the last box in FMouseBox and draw it again to erase it.
        gfx::ScopedRop rop(*dc, gfx::Rop2::NotXor);
        TPolyLines& lines = TPolyLines::GetInstance();
        lines.Reset();
        lines.AddRect(box);
        lines.Draw(*dc);
    }
    // The box may run backwards, so its corners are sorted first; the extra pixel takes in the
    // lines on the edge.
    m_pParentFrame->Host()->Update(normalized(box.topLeft(), {box.right, box.bottom}).inflate(1, 1));
}

// Shared by the two ways a band ends, button release and Escape. Unlocking updates is left to the
// callers.
void TGraphicsObject::EndMouseBoxCapture() {
    if (!m_pParentFrame)
        return;
    m_pParentFrame->SetInMouseOperator(false);
    m_pParentFrame->ReleaseCapture();
    if (IFrameHost* host = m_pParentFrame->Host())
        host->ClipCursor(nullptr);
}

// ---- mouse and keys -----------------------------------------------------------------

bool TGraphicsObject::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    if (GetValidMouseTrackBoxRange().contains(ptMouse) && FActivate && FShowMouseBox) {
        FBeginMouseBox = true;
        // A new band has nothing drawn yet.
        FMouseBox = kNoMouseBox;
        m_ptStartMouseBox = ptMouse;
        if (m_pParentFrame) {
            m_pParentFrame->SetInMouseOperator(true);
            m_pParentFrame->SetCapture();
            if (IFrameHost* host = m_pParentFrame->Host()) {
                const gfx::Rect range = GetValidMouseTrackBoxRange();
                // Only the corner is converted to screen coordinates; the size is added to it. The
                // cursor then cannot leave the range until EndMouseBoxCapture lifts the clip.
                const gfx::Point tl = host->ClientToScreen(range.topLeft());
                const gfx::Rect screen{tl.x, tl.y, tl.x + range.width(), tl.y + range.height()};
                host->ClipCursor(&screen);
            }
            // Held while the band is dragged and taken back in OnLButtonUp or OnKeyDown.
            m_pParentFrame->SetLockUpdate(true);
        }
    }
    if (!m_rcControl.PtInRect(ptMouse))
        return false;
    if (FGetFocusMethod == FocusMethods::foByClicked && FCanGetFocus && !FFocused && m_pParentFrame)
        m_pParentFrame->SetFocusedControlID(FID);
    bool result = false;
    gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    // The press goes to each visible control wherever it lies, with the point in object
    // coordinates; the result is the answer of the last one called.
    ForEachControl([&](TGPVirtualControl* c) { result = c->OnLButtonDown(uFlags, p); });
    return result;
}

bool TGraphicsObject::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) {
    bool result = false;
    gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    ForEachControl([&](TGPVirtualControl* c) { result = c->OnLButtonDblClk(uFlags, p); });
    return result;
}

bool TGraphicsObject::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    if (!m_rcControl.PtInRect(ptMouse))
        return false;
    bool result = false;
    gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    ForEachControl([&](TGPVirtualControl* c) { result = c->OnRButtonDown(uFlags, p); });
    return result;
}

bool TGraphicsObject::OnRButtonDblClk(std::uint32_t, gfx::Point&) { return false; }

bool TGraphicsObject::OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    if (FShowMouseBox && FBeginMouseBox) {
        // Cleared before the capture is released, so handlers called from the release no longer
        // see a band in progress.
        FBeginMouseBox = false;
        EndMouseBoxCapture();
        OnTrackBoxEnd(WindowRect2ClientRect(normalized(m_ptStartMouseBox, ptMouse)));
        if (m_pParentFrame)
            m_pParentFrame->StoreLockUpdate(false);
        // Drawing the last box once more removes it. If the mouse never moved there is none, and
        // drawing would leave a mark.
        if (FMouseBox != kNoMouseBox)
            DrawMouseBox(FMouseBox);
        FMouseBox = kNoMouseBox;
    }
    bool result = false;
    gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    try {
        // Uses its own loop in place of ForEachControl because the dispatch can stop early.
        const std::vector<TGPVirtualControl*> snapshot = m_lstControls;
        for (TGPVirtualControl* c : snapshot) {
            if (std::find(m_lstControls.begin(), m_lstControls.end(), c) == m_lstControls.end() || !c->Visible())
                continue;
            // A control holding the mouse gets the release even outside its rectangle, so it can
            // finish a drag; its answer is ignored and the loop goes on. Other controls must lie
            // under the point, and the first of them to return true ends the dispatch.
            if (c->CaptureMouse()) {
                c->OnLButtonUp(uFlags, p);
            } else if (c->ControlRect().contains(p)) {
                result = c->OnLButtonUp(uFlags, p);
                if (result)
                    break;
            }
        }
    } catch (...) {
        // A control that fails ends the dispatch; the failure goes no
        // further than this handler.
    }
    return result;
}

bool TGraphicsObject::OnRButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    bool result = false;
    gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    ForEachControl([&](TGPVirtualControl* c) {
        if (c->CaptureMouse() || c->ControlRect().contains(p))
            result = c->OnRButtonUp(uFlags, p);
    });
    return result;
}

bool TGraphicsObject::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    if (FShowMouseBox && FBeginMouseBox) {
        // The old box has to be erased before FMouseBox is overwritten, since its coordinates are
        // needed to draw it again.
        if (FMouseBox != kNoMouseBox)
            DrawMouseBox(FMouseBox);
        FMouseBox = {m_ptStartMouseBox.x, m_ptStartMouseBox.y, ptMouse.x, ptMouse.y};
        DrawMouseBox(FMouseBox);
    }
    bool result = false;
    gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    if (m_rcControl.PtInRect(ptMouse)) {
        // Focus follows the mouse here. The second test also catches an object whose flag is set
        // while the frame holds another ID.
        if (FGetFocusMethod == FocusMethods::foByMove && m_pParentFrame &&
            ((FCanGetFocus && !FFocused) || m_pParentFrame->FocusedControlID() != FID))
            m_pParentFrame->SetFocusedControlID(FID);
        // Controls that want all moves are skipped here and served at the end, so a move inside
        // the object reaches them once and one outside still reaches them.
        ForEachControl([&](TGPVirtualControl* c) {
            if (!c->ReceiveAllMouseMoveEvent)
                result = c->OnMouseMove(uFlags, p);
        });
        if (FHandCursor && m_pParentFrame) {
            m_pParentFrame->SetChildManagedMouse(true);
            m_pParentFrame->SetScreenCursor(TCursor::crHandPoint);
            m_objHandCursor = this;
        }
    } else if (FHandCursor && m_objHandCursor == this) {
        m_objHandCursor = nullptr;
        if (m_pParentFrame) {
            m_pParentFrame->SetChildManagedMouse(false);
            m_pParentFrame->SetScreenCursor(TCursor::crDefault);
        }
    }
    ForEachControl([&](TGPVirtualControl* c) {
        if (c->ReceiveAllMouseMoveEvent)
            result = c->OnMouseMove(uFlags, p);
    });
    return result;
}

bool TGraphicsObject::OnMouseWheel(bool bUp) {
    bool result = false;
    // The event carries no position, so the cursor is asked for; the wheel goes to the controls
    // under it, and one true answer is enough.
    const gfx::Point p = GetClientCursorPos();
    ForEachControl([&](TGPVirtualControl* c) {
        if (c->ControlRect().contains(p))
            result = c->OnMouseWheel(bUp) || result;
    });
    return result;
}

void TGraphicsObject::OnCaptureChanged(std::intptr_t AHandle) {
    ForEachControl([&](TGPVirtualControl* c) { c->OnCaptureChanged(AHandle); });
}

bool TGraphicsObject::OnKeyDown(std::uint16_t CharCode, std::int32_t) {
    // Only Escape (27) during a band is handled; other keys are reported as not used.
    if (CharCode != 27 || !FBeginMouseBox)
        return false;
    // Cancels the band much as OnLButtonUp ends it, but without calling OnTrackBoxEnd, so nothing
    // gets selected.
    FBeginMouseBox = false;
    EndMouseBoxCapture();
    if (m_pParentFrame)
        m_pParentFrame->SetLockUpdate(false);
    if (FMouseBox != kNoMouseBox)
        DrawMouseBox(FMouseBox);
    FMouseBox = kNoMouseBox;
    return true;
}

bool TGraphicsObject::OnKeyUp(std::uint16_t, std::int32_t) { return false; }

}  // namespace widgets
