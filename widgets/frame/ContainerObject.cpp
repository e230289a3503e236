#include "widgets/frame/ContainerObject.h"

#include "widgets/UGPImageMemDC.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/LayoutControls.h"

#include <algorithm>

namespace widgets {

// ---- TContainerObject ----------------------------------------------------------------

TContainerObject::TContainerObject() {
    FCanGetFocus = false;
    FGetFocusMethod = FocusMethods::foNone;
    FGPType = kGPContainer;
}

TContainerObject::~TContainerObject() {
    Thread().check();
    std::vector<TGraphicsObject*> children;
    children.swap(m_lstChild);
    for (TGraphicsObject* c : children) {
        c->SetParent(nullptr);
        if (c->AutoDestroy())
            delete c;
    }
}

bool TContainerObject::AddChild(TGraphicsObject* Obj, bool bDynamic) {
    Thread().check();
    if (!Obj || Obj->IsFloat())
        return false;
    const bool known = std::any_of(m_lstChild.begin(), m_lstChild.end(),
                                   [&](const TGraphicsObject* c) { return c == Obj || c->ID() == Obj->ID(); });
    if (known) {
        ShowFrameMessage(m_pParentFrame, "元件:" + IDKey(Obj->ID()) + " ID重复,可能会造成内存泄漏");
        return false;
    }
    Obj->SetParent(this);
    Obj->SetParentFrame(m_pParentFrame);
    Obj->SetParentVisible(GetVisible());
    m_lstChild.push_back(Obj);
    if (bDynamic && m_pParentFrame && !m_pParentFrame->RegisterGraphics(Obj)) {
        // The frame refused its ID: the caller keeps it.
        TakeChild(Obj);
        Obj->SetParentFrame(nullptr);
        return false;
    }
    return true;
}

bool TContainerObject::TakeChild(TGraphicsObject* Obj) {
    Thread().check();
    const auto it = std::find(m_lstChild.begin(), m_lstChild.end(), Obj);
    if (it == m_lstChild.end())
        return false;
    m_lstChild.erase(it);
    Obj->SetParent(nullptr);
    return true;
}

void TContainerObject::RelayOut(bool bFireSizeChange) {
    Thread().check();
    LayoutControls(GetClientRect(), std::vector<TGraphicsObject*>(m_lstChild), bFireSizeChange);
}

gfx::Rect TContainerObject::GetPaintRect() const {
    gfx::Rect r;
    gfx::subtractRect(r, GetControlRect(), GetClientRect());
    return r;
}

void TContainerObject::PaintGP(gfx::Canvas& dc, gfx::Rect&, gfx::Rect& rcInvalidate) {
    if (!GetVisible())
        return;
    const gfx::Rect control = GetControlRect();
    gfx::Rect B = GetPaintRect().offset(-control.left, -control.top);
    gfx::Rect I;
    gfx::intersectRect(I, rcInvalidate, B);
    if (m_bPaintBkgnd) {
        if (!m_bHasPaintedBkgnd) {
            if (!m_dcMemBkgnd)
                m_dcMemBkgnd = std::make_unique<TImageMemDC>(&dc, B);
            else
                m_dcMemBkgnd->SetBounds(&dc, B);
            if (gfx::Canvas* image = m_dcMemBkgnd->DC()) {
                // The image holds B from its own origin.
                gfx::Rect atOrigin = B.offset(-B.left, -B.top);
                gfx::Rect partAtOrigin = I.offset(-B.left, -B.top);
                image->setViewportOrg({0, 0});
                PaintBkgnd(*image, atOrigin, partAtOrigin);
            }
            m_bHasPaintedBkgnd = true;
        }
        m_dcMemBkgnd->Blt(dc, I);
    }
    PaintFgnd(dc, B, I);
}

void TContainerObject::DrawBorder(gfx::Canvas&, const gfx::Rect&) {}

void TContainerObject::PassVisibilityToChildren() {
    const bool v = GetVisible();
    for (TGraphicsObject* c : std::vector<TGraphicsObject*>(m_lstChild))
        c->SetParentVisible(v);
}

void TContainerObject::SetVisible(bool v) {
    Thread().check();
    THQBaseWidget::SetVisible(v);
    PassVisibilityToChildren();
}

void TContainerObject::SetParentVisible(bool v) {
    THQBaseWidget::SetParentVisible(v);
    PassVisibilityToChildren();
}

bool TContainerObject::SetDefaultFocus(TGraphicsObject* page, std::int64_t nDefObjID) {
    if (!page)
        return false;
    if (auto* c = dynamic_cast<TContainerObject*>(page)) {
        for (TGraphicsObject* child : std::vector<TGraphicsObject*>(c->m_lstChild))
            if (SetDefaultFocus(child, nDefObjID))
                return true;
        return false;
    }
    if (nDefObjID >= 0 && page->ID() == nDefObjID) {
        page->SetFocused(true);
        return true;
    }
    return false;
}

void TContainerObject::OnShow() {
    THQBaseWidget::OnShow();
    if (FDefFocusID != 0)
        SetDefaultFocus(this, FDefFocusID);
}

// ---- TFloatObject --------------------------------------------------------------------

TFloatObject::TFloatObject() {
    FGPType = kGPFloat;
    FAlign = TAlign::alNone;
}

void TFloatObject::ActivateAll(bool onlySelf) {
    Thread().check();
    if (!m_pParentFrame)
        return;
    for (const auto& [key, obj] : m_pParentFrame->Objects())
        obj->SetActivate(!onlySelf || obj->ID() == FID);
}

bool TFloatObject::OnLButtonDown(std::uint32_t, gfx::Point& ptMouse) {
    if (!m_rcControl.PtInRect(ptMouse) || !FActivate)
        return false;
    FIsMoving = true;
    if (m_pParentFrame)
        m_pParentFrame->SetCapture();
    m_ptHitMovingPos = ptMouse;
    ActivateAll(true);
    m_rcControlLast = m_rcControl.rc();
    return true;
}

bool TFloatObject::OnMouseMove(std::uint32_t, gfx::Point& ptMouse) {
    if (!FIsMoving)
        return false;
    const gfx::Rect old = m_rcControl.rc();
    const gfx::Rect now = m_rcControlLast.offset(ptMouse.x - m_ptHitMovingPos.x, ptMouse.y - m_ptHitMovingPos.y);
    m_rcControl.SetRc(now);
    if (m_pParentFrame) {
        m_pParentFrame->ReCreateRgn(true);
        // The page under the uncovered part (erase pass, the page being
        // inactive), then the object at its new place (paint pass only).
        gfx::Region uncovered(old);
        uncovered.subtract(now);
        m_pParentFrame->RedrawWindow(uncovered, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
        m_pParentFrame->RedrawWindow(gfx::Region(now), RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
    }
    return true;
}

bool TFloatObject::OnLButtonUp(std::uint32_t, gfx::Point&) {
    if (!FIsMoving)
        return false;
    if (m_pParentFrame)
        m_pParentFrame->ReleaseCapture();
    FIsMoving = false;
    m_ptHitMovingPos = {0, 0};
    ActivateAll(false);
    if (m_pParentFrame)
        m_pParentFrame->ReCreateRgn(true);
    return true;
}

// The background rectangle, then the border pen selected for the foreground.
void TFloatObject::DrawBorder(gfx::Canvas& dc, const gfx::Rect& rcRect) { TGraphicsObject::DrawBorder(dc, rcRect, 0); }

// ---- TPageUndoData -------------------------------------------------------------------

void TPageUndoData::FreeWidgetData(TWidgetData* data) {
    if (!data)
        return;
    for (auto it = m_lstPageWidgetData.begin(); it != m_lstPageWidgetData.end(); ++it)
        if (it->second.get() == data) {
            m_lstPageWidgetData.erase(it);
            return;
        }
}

}  // namespace widgets
