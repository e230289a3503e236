/*
 * Turns mouse moves into a cross-hair, three text boxes and a sideways drag on the bottom bar.
 * OnMouseMove is the hub: it serves the bar first, then stores the tracked point, has
 * ReCalcInfoBoxRect place the boxes, and draws through DrawTrackContent, which PaintFgnd also uses
 * for ordinary repaints. Resizes and SetMouseTrackLinePos feed the same path. An x of -1 in the
 * tracked point means no cross-hair, and a left of -1 means a box not yet placed. A drag needs an
 * earlier move into the bar before the button goes down.
 */
#include "widgets/chart/MouseTrackContainer.h"

#include "widgets/UGdiMgr.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/uColorMgrEx.h"

#include <cmath>

namespace widgets {

namespace {

constexpr gfx::Rect kNoBox{-1, -1, -1, -1};

// A missing scheme or an unknown key gives colour 0, so painting goes on without a colour manager.
gfx::Color SchemeColor(const TColorMgrEx* scheme, const char* key) {
    const gfx::Color* slot = scheme ? scheme->colorSlot(key) : nullptr;
    return slot ? *slot : 0;
}

}  // namespace

// The default track range is this rect, so the cross-hair stops above the bar while the bar is
// shown.
gfx::Rect TMouseTrackContainer::GetClientRect() const {
    gfx::Rect r = GetControlRect();
    if (ShowBottomTrackBar)
        r.bottom -= kTrackBarHeight;
    return r;
}

// Built from the control's size alone, so it starts at 0, 0: a control 300 high gives rows 283 to
// 300.
gfx::Rect TMouseTrackContainer::GetBottomTrackBarRect() const {
    if (!ShowBottomTrackBar)
        return {0, 0, 0, 0};
    const gfx::Rect c = GetControlRect();
    return {0, c.height() - kTrackBarHeight, c.width(), c.height()};
}

bool TMouseTrackContainer::IsInBottomTrackBar(gfx::Point pt) const {
    return ShowBottomTrackBar && GetBottomTrackBarRect().contains(pt);
}

gfx::Rect TMouseTrackContainer::TrackLocal() const { return WindowRect2ClientRect(m_rcTrack); }

// The strips reach a little beyond each line, so x = 100 repaints from 99 to 102. Call it with the
// old point before m_ptTrack changes, or the old lines stay on screen.
void TMouseTrackContainer::InvalidatePtLines(gfx::Point pt) {
    const gfx::Rect t = TrackLocal();
    InvalidateControlRect({pt.x - 1, t.top, pt.x + 2, t.bottom}, false);
    InvalidateControlRect({t.left, pt.y - 1, ShowBottomInfoBox ? t.right - kSideBoxWidth : t.right, pt.y + 2}, false);
}

void TMouseTrackContainer::InvalidateBoxes() {
    for (const gfx::Rect* r : {&m_rcLeftInfo, &m_rcRightInfo, &m_rcBottomInfo})
        if (r->left != -1)
            InvalidateControlRect(*r, false);
}

void TMouseTrackContainer::SetShowMouseTrack(bool v) {
    Thread().check();
    if (v == FShowMouseTrack)
        return;
    FShowMouseTrack = v;
    if (!v) {
        InvalidateBoxes();
        if (m_ptTrack.x != -1)
            InvalidatePtLines(m_ptTrack);
        // Reset only after the strips are invalidated, since they are computed from the old point.
        m_ptTrack = {-1, -1};
    }
}

void TMouseTrackContainer::SetShowMouseTrackLine(bool v) {
    Thread().check();
    if (v == FShowMouseTrackLine)
        return;
    FShowMouseTrackLine = v;
    if (!v) {
        if (m_ptTrack.x != -1)
            InvalidatePtLines(m_ptTrack);
        InvalidateBoxes();
    }
}

// A side box spans pt.y - 18 to pt.y + 1 and is shifted, not cut, at the top: with t.top = 0 and
// pt.y = 10, rows -8 to 11 become 0 to 19.
void TMouseTrackContainer::ReCalcInfoBoxRect(gfx::Point pt) {
    const gfx::Rect t = TrackLocal();
    auto side = [&](int left, int right) {
        gfx::Rect r{left, pt.y - 18, right, pt.y + 1};
        if (r.top < t.top)
            r = r.offset(0, t.top - r.top);
        return r;
    };
    m_rcLeftInfo = side(t.left, t.left + kSideBoxWidth);
    m_rcRightInfo = side(t.right - kSideBoxWidth, t.right);
    m_rcBottomInfo = {pt.x, t.bottom, pt.x + kBottomBoxWidth, t.bottom + 18};
    // Near the right edge the box stops following the cursor but keeps its width of 104: with
    // t.right = 500 and pt.x = 450 it would end at 554, so it becomes 397 to 501.
    if (m_rcBottomInfo.right > t.right)
        m_rcBottomInfo = {t.right - (kBottomBoxWidth - 1), t.bottom, t.right + 1, t.bottom + 18};
}

bool TMouseTrackContainer::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TGraphicsFrame* frame = ParentFrame();
    if (!GetVisible() || (frame && frame->LockUpdate()))
        return false;
    TContainerObject::OnMouseMove(uFlags, ptMouse);
    const gfx::Point pt = WindowPoint2ClientPoint(ptMouse);
    m_ptCursorLast = ptMouse;
    if (BottomTrackBarDragEnable) {
        if (IsInBottomTrackBar(pt)) {
            // Capture is taken once, on the first move into the bar. Without a frame the flag
            // stays false, and OnLButtonDown then starts no drag.
            if (!m_bInBottomTrack && frame) {
                frame->SetCapture();
                m_bInBottomTrack = true;
                frame->SetChildManagedMouse(true);
            }
            if (frame)
                frame->SetScreenCursor(TCursor::crSizeWE);
            if (m_bBottomTracking) {
                m_nTrackEndPos = pt.x;
                OnTrackBarDragMove(m_nTrackStartPos, pt.x);
            }
            // Moves over the bar end here, so the cross-hair keeps its last position during a
            // drag.
            return true;
        }
        if (m_bInBottomTrack) {
            if (frame) {
                frame->ReleaseCapture();
                frame->SetScreenCursor(TCursor::crDefault);
                frame->SetChildManagedMouse(false);
            }
            m_bInBottomTrack = false;
            return true;
        }
    }
    if (!FShowMouseTrack)
        return false;
    if (TrackLocal().contains(pt)) {
        if (m_ptTrack.x != -1)
            InvalidatePtLines(m_ptTrack);
        m_ptTrack = pt;
        // Copied before ReCalcInfoBoxRect overwrites the members, because the repaint below needs
        // both old and new rects.
        const gfx::Rect old[3] = {m_rcLeftInfo, m_rcRightInfo, m_rcBottomInfo};
        ReCalcInfoBoxRect(pt);
        const gfx::Rect* now[3] = {&m_rcLeftInfo, &m_rcRightInfo, &m_rcBottomInfo};
        for (int i = 0; i < 3; ++i) {
            if (old[i].left == -1) {
                InvalidateControlRect(*now[i], false);
                continue;
            }
            // The new box is painted opaquely below, so only what it leaves bare needs repainting:
            // a box moving from rows 50-69 to 55-74 invalidates 50 to 55.
            gfx::Region uncovered(old[i]);
            uncovered.subtract(*now[i]);
            for (const gfx::Rect& r : uncovered.rects())
                InvalidateControlRect(r, false);
        }
        if (gfx::Canvas* dc = frame ? frame->DC() : nullptr) {
            // The frame's canvas is borrowed outside a paint pass, so its state is restored
            // afterwards. The viewport origin moves to the control's corner because the track
            // geometry is container-local.
            const gfx::CanvasState saved = dc->saveState();
            dc->setClipRegion(frame->PaintRegion());
            dc->setViewportOrg(GetControlRect().topLeft());
            gfx::Rect rc = GetControlRect();
            DrawTrackContent(*dc, rc);
            dc->restoreState(saved);
        }
    } else {
        if (m_ptTrack.x != -1)
            InvalidatePtLines(m_ptTrack);
        m_ptTrack = {-1, -1};
        InvalidateBoxes();
    }
    return true;
}

void TMouseTrackContainer::DrawBox(gfx::Canvas& dc, const gfx::Rect& box, const std::string& text) {
    dc.rectangle(box);
    const gfx::Size sz = dc.textExtent(text);
    // Centres the text vertically, truncating toward zero: a 19-pixel box with 12-pixel text
    // starts it 3 rows down. The clip then keeps long text off the right and bottom border.
    const int y = box.top + static_cast<int>(std::trunc((box.height() - sz.cy) / 2.0));
    gfx::ScopedClip clip(dc, {box.left + 2, y, box.right - 1, box.bottom - 1});
    dc.textOut(box.left + 2, y, text);
}

void TMouseTrackContainer::DrawTrackContent(gfx::Canvas& dc, gfx::Rect&) {
    if (!FShowMouseTrack || m_ptTrack.x == -1)
        return;
    const TColorMgrEx* scheme = ColorMgr();
    const gfx::Rect t = TrackLocal();
    const gfx::CanvasState saved = dc.saveState();
    // Lines go first so that the filled boxes cover them where they cross.
    if (FShowMouseTrackLine) {
        dc.setPen(gfx::Pen::solid(SchemeColor(scheme, "HQC_MOUSETRACKLINE")));
        dc.moveTo({t.left, m_ptTrack.y});
        dc.lineTo({t.right, m_ptTrack.y});
        dc.moveTo({m_ptTrack.x, t.top});
        dc.lineTo({m_ptTrack.x, t.bottom});
    }
    dc.setPen(gfx::Pen::solid(SchemeColor(scheme, "HQC_TRACKINFOBORDER")));
    dc.setBrush(gfx::Brush::solid(SchemeColor(scheme, "HQC_TRACKINFO_BG")));
    if (const gfx::Font* f = TGdiMgr::GetInstance().GetFont(7))
        dc.setFont(*f);
    dc.setTextColor(SchemeColor(scheme, "HQC_TRACKINFOTEXT"));
    dc.setBkMode(gfx::BkMode::Transparent);
    if (ShowLeftInfoBox)
        DrawBox(dc, m_rcLeftInfo, OnGetLeftInfoBoxContent());
    if (ShowBottomInfoBox && ShowBottomTrackBar)
        DrawBox(dc, m_rcBottomInfo, OnGetBottomInfoBoxContent());
    if (ShowRightInfoBox)
        DrawBox(dc, m_rcRightInfo, OnGetRightInfoBoxContent());
    dc.restoreState(saved);
}

void TMouseTrackContainer::PaintFgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    if (!GetVisible())
        return;
    // The base paints first, which keeps the cross-hair and boxes on top of its content.
    TContainerObject::PaintFgnd(dc, rcRect, rcInvalidate);
    DrawTrackContent(dc, rcRect);
}

void TMouseTrackContainer::OnSizeChange() {
    Thread().check();
    TContainerObject::OnSizeChange();
    // Refreshed before the replayed move, which tests the cursor against this rect. The replay
    // puts cross-hair and boxes at the cursor's place in the new layout.
    m_rcTrack = GetMouseTrackRange();
    TGraphicsFrame* frame = ParentFrame();
    if (frame && frame->Host()) {
        gfx::Point p = frame->Host()->CursorPos();
        OnMouseMove(0, p);
    }
}

void TMouseTrackContainer::SetMouseTrackLinePos(gfx::Point ptPos) {
    Thread().check();
    OnMouseMove(0, ptPos);
}

bool TMouseTrackContainer::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TContainerObject::OnLButtonDown(uFlags, ptMouse);
    TGraphicsFrame* frame = ParentFrame();
    if (!m_bInBottomTrack || m_bBottomTracking || !frame)
        return false;
    frame->SetChildManagedMouse(true);
    frame->SetCapture();
    frame->SetScreenCursor(TCursor::crSizeWE);
    if (IFrameHost* host = frame->Host()) {
        // The bar goes from container-local to frame to screen coordinates, as ClipCursor takes a
        // screen rect. The confined cursor cannot leave the bar sideways or vertically during the
        // drag.
        const gfx::Rect bar = ClientRect2WindowRect(GetBottomTrackBarRect());
        const gfx::Point tl = host->ClientToScreen(bar.topLeft());
        const gfx::Rect screen{tl.x, tl.y, tl.x + bar.width(), tl.y + bar.height()};
        host->ClipCursor(&screen);
    }
    m_bBottomTracking = true;
    m_nTrackStartPos = WindowPoint2ClientPoint(ptMouse).x;
    OnTrackBarDragBegin();
    return true;
}

bool TMouseTrackContainer::OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TContainerObject::OnLButtonUp(uFlags, ptMouse);
    if (!m_bBottomTracking)
        return false;
    TGraphicsFrame* frame = ParentFrame();
    // Cleared before OnTrackBarDragEnd, so the hook already sees BottomTracking() as false.
    m_bBottomTracking = false;
    if (frame) {
        frame->ReleaseCapture();
        if (IFrameHost* host = frame->Host())
            host->ClipCursor(nullptr);
    }
    OnTrackBarDragEnd();
    if (frame) {
        frame->SetScreenCursor(TCursor::crDefault);
        frame->SetChildManagedMouse(false);
    }
    return true;
}

}  // namespace widgets
