/*
 * Lays out, paints and drives the two scroll bars. Every move, whether from a press, a repeat
 * tick, a drag or a direct call, sets the position first and then runs RecalcGeometry, which
 * clamps it and derives the thumb's pixel length and offset. ThumbRect, HitTest and the painting
 * read those derived pixels, so a change of range, page or position shows only after a
 * recalculation. Listeners hear of a move through Raise. A press records the part hit, and the
 * timer and mouse-move handlers act on that record until the button is released.
 */
#include "widgets/report/GPScrollBar.h"

#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/GraphicsObject.h"
#include "widgets/uColorMgrEx.h"

#include <cmath>

namespace widgets {

TGPVertScrollBar::TGPVertScrollBar(TGraphicsObject* AOwner) : TGPVirtualControl(AOwner) { FCaptureMouse = true; }

// The timer's callback holds a bare pointer to this bar, so the timer has to end before the bar
// does.
TGPVertScrollBar::~TGPVertScrollBar() { StopTimer(); }

// Without a colour manager, or with a key it has no slot for, the colour is 0.
gfx::Color TGPVertScrollBar::SchemeColor(const char* key) const {
    const gfx::Color* slot = m_ColorMgr ? m_ColorMgr->colorSlot(key) : nullptr;
    return slot ? *slot : 0;
}

gfx::Pen TGPVertScrollBar::SchemePen(const char* key) const {
    PenHandle h = m_ColorMgr ? m_ColorMgr->pen(key) : nullptr;
    return h ? *h : gfx::Pen::solid(SchemeColor(key));
}

int TGPVertScrollBar::TrackLength() const {
    gfx::Rect b1, b2, track;
    GetPartRects(b1, b2, track);
    return Horizontal() ? track.width() : track.height();
}

// With a bar from 0 to 100 the first button spans 1 to 11, the track 12 to 90 and the second
// button 90 to 100, so TrackLength is 78. The row at 11, between button and track, is left for the
// separator line that DrawScrollBar draws.
void TGPVertScrollBar::GetPartRects(gfx::Rect& button1, gfx::Rect& button2, gfx::Rect& track) const {
    const gfx::Rect& r = FControlRect;
    button1 = {r.left + 1, r.top + 1, r.right, r.top + 11};
    button2 = {r.left + 1, r.bottom - 10, r.right, r.bottom};
    track = {r.left + 1, r.top + 12, r.right, r.bottom - 10};
}

void TGPHorzScrollBar::GetPartRects(gfx::Rect& button1, gfx::Rect& button2, gfx::Rect& track) const {
    const gfx::Rect& r = FControlRect;
    button1 = {r.left + 1, r.top + 1, r.left + 11, r.bottom};
    button2 = {r.right - 10, r.top + 1, r.right, r.bottom};
    track = {r.left + 12, r.top + 1, r.right - 10, r.bottom};
}

gfx::Rect TGPVertScrollBar::ThumbRect() const {
    gfx::Rect b1, b2, t;
    GetPartRects(b1, b2, t);
    if (Horizontal())
        return {t.left + FPhysicsPos, t.top, t.left + FPhysicsPos + FBlockHeight, t.bottom};
    return {t.left, t.top + FPhysicsPos, t.right, t.top + FPhysicsPos + FBlockHeight};
}

// The buttons and the thumb are tested before the two track parts, which are what remains between
// a button and the thumb. The strips are pulled in by one at each end, and a point that falls in
// no part gives htNone, which a press ignores.
eScrollHitType TGPVertScrollBar::HitTest(gfx::Point pt) const {
    gfx::Rect b1, b2, t;
    GetPartRects(b1, b2, t);
    const gfx::Rect thumb = ThumbRect();
    if (b1.contains(pt))
        return eScrollHitType::htButton1;
    if (b2.contains(pt))
        return eScrollHitType::htButton2;
    if (thumb.contains(pt))
        return eScrollHitType::htBlock;
    gfx::Rect bar1, bar2;
    if (Horizontal()) {
        bar1 = {b1.right + 1, t.top, thumb.left - 1, t.bottom};
        bar2 = {thumb.right + 1, t.top, b2.left - 1, t.bottom};
    } else {
        bar1 = {t.left, b1.bottom + 1, t.right, thumb.top - 1};
        bar2 = {t.left, thumb.bottom + 1, t.right, b2.top - 1};
    }
    if (bar1.contains(pt))
        return eScrollHitType::htBar1;
    if (bar2.contains(pt))
        return eScrollHitType::htBar2;
    return eScrollHitType::htNone;
}

void TGPVertScrollBar::CanScroll(bool& bBack, bool& bForward) const {
    bBack = FPos != 0;
    bForward = FPos + FPage < FRange;
}

// With a track of 78, Range 100, Page 20 and Pos 40, the thumb is trunc(15.6) = 15 long and sits
// at trunc(31.2) = 31.
void TGPVertScrollBar::RecalcGeometry(bool bUpdate) {
    Thread().check();
    // The order of the two clamps matters: with Range 5 and Page 20 the first one gives -15, and
    // the second lifts it to 0.
    if (FPos + FPage > FRange)
        FPos = FRange - FPage;
    if (FPos < 0)
        FPos = 0;
    // An empty range would divide by zero below. The thumb keeps its last geometry, and neither a
    // repaint nor a need event follows.
    if (FRange == 0)
        return;
    const int n = TrackLength();
    FBlockHeight = static_cast<int>(std::trunc(n * (double(FPage) / FRange)));
    // A thumb is at least 11 long. The length added is taken off the track before the position is
    // scaled, so that the thumb still ends inside it: with a track of 78, Range 1000 and Page 20,
    // the length 1 becomes 11 with 10 added, and at Pos 980 the offset is trunc(68 / 1000 * 980) =
    // 66, ending at 77.
    if (FBlockHeight <= 10) {
        m_nFixBlock = 11 - FBlockHeight;
        FBlockHeight = 11;
    } else {
        m_nFixBlock = 0;
    }
    FPhysicsPos = static_cast<int>(std::trunc(double(n - m_nFixBlock) / FRange * FPos));
    // An empty m_drawnLook differs from any look, so a bar that has not painted since SetVisible
    // is redrawn here.
    if (bUpdate && m_drawnLook != Look())
        RedrawNow(false);
    // The need is reported at every recalculation, not just when it changes, so handlers must
    // accept repeats. A move therefore sends this before its own line, page or track event.
    bool back = false, forward = false;
    CanScroll(back, forward);
    const bool need = back || forward;
    Raise(need ? eScrollEventType::seNeedScroll : eScrollEventType::seNoNeedScroll, 0);
    if (ScrollNeedEvent)
        ScrollNeedEvent(this, need);
}

TGPVertScrollBar::TDrawnLook TGPVertScrollBar::Look() const {
    TDrawnLook look;
    look.rect = FControlRect;
    look.thumbPos = FPhysicsPos;
    look.thumbHeight = FBlockHeight;
    look.thumb = FPage < FRange;
    CanScroll(look.back, look.forward);
    return look;
}

// Unlike the vertical bar, this one scales the position over the whole track, repaints whenever
// bUpdate is set without comparing looks, and sends no need events.
void TGPHorzScrollBar::RecalcGeometry(bool bUpdate) {
    Thread().check();
    if (FPos + FPage > FRange)
        FPos = FRange - FPage;
    if (FPos < 0)
        FPos = 0;
    if (FRange == 0)
        return;
    const int n = TrackLength();
    FBlockHeight = static_cast<int>(std::trunc(n * (double(FPage) / FRange)));
    if (FBlockHeight <= 10)
        FBlockHeight = 11;
    FPhysicsPos = static_cast<int>(std::trunc(double(n) / FRange * FPos));
    if (bUpdate)
        RedrawNow(false);
}

// The result is judged after clamping: at either end the position comes back unchanged, no move
// event is sent and the answer is false. Steps other than one line are reported as seScroll with
// the position before the move.
bool TGPVertScrollBar::LineMove(int nGrad) {
    Thread().check();
    const int old = FPos;
    SetPos(old + nGrad);
    RecalcGeometry(true);
    if (FPos == old)
        return false;
    if (nGrad == -1)
        Raise(eScrollEventType::seLineUp, 0);
    else if (nGrad == 1)
        Raise(eScrollEventType::seLineDown, 0);
    else
        Raise(eScrollEventType::seScroll, old);
    return true;
}

// The event carries the signed distance really moved, not the page size: from Pos 5 with Page 20
// it is -5.
void TGPVertScrollBar::PageUp() {
    Thread().check();
    const int old = FPos;
    SetPos(old - FPage);
    RecalcGeometry(true);
    if (FPos != old)
        Raise(eScrollEventType::sePageUp, FPos - old);
}

// With Range 100 and Page 20, a step from 70 is clamped to 80 and reported as 10.
void TGPVertScrollBar::PageDown() {
    Thread().check();
    const int old = FPos;
    SetPos(old + FPage);
    RecalcGeometry(true);
    if (FPos != old)
        Raise(eScrollEventType::sePageDown, FPos - old);
}

// The event goes out even when the position was already 0, and before the recalculation, so
// PhysicsPos is still the old one while the handler runs. A range the handler changes is taken in
// by the recalculation that follows.
void TGPVertScrollBar::GoHome() {
    Thread().check();
    SetPos(0);
    Raise(eScrollEventType::seHome, 0);
    RecalcGeometry(false);
    RedrawNow(false);
}

void TGPVertScrollBar::GoEnd() {
    Thread().check();
    // When the page exceeds the range the difference is negative, and SetPos stores 0.
    SetPos(FRange - FPage);
    Raise(eScrollEventType::seEnd, 0);
    RecalcGeometry(false);
    RedrawNow(false);
}

// ---- mouse -------------------------------------------------------------------

void TGPVertScrollBar::StartTimer(std::uint32_t intervalMs) {
    Thread().check();
    // Stopping first keeps the bar to one timer, and leaves the id at 0 if there is no frame or
    // parent to run a new one.
    StopTimer();
    TGraphicsFrame* frame = Frame();
    if (!frame || !FParent)
        return;
    // The timer is registered under the parent, not the bar, so StopTimer has to name the same
    // parent to end it.
    m_timer = frame->SetWidgetTimer(FParent, intervalMs, [this] { OnRepeatTimer(); });
}

void TGPVertScrollBar::StopTimer() {
    Thread().check();
    if (m_timer == 0)
        return;
    if (TGraphicsFrame* frame = Frame(); frame && FParent)
        frame->KillWidgetTimer(FParent, m_timer);
    m_timer = 0;
}

void TGPVertScrollBar::StepFor(eScrollHitType h) {
    switch (h) {
        case eScrollHitType::htButton1:
            LineMove(-1);
            break;
        case eScrollHitType::htButton2:
            LineMove(1);
            break;
        case eScrollHitType::htBar1:
            PageUp();
            break;
        case eScrollHitType::htBar2:
            PageDown();
            break;
        case eScrollHitType::htNone:
        case eScrollHitType::htBlock:
            break;
    }
}

// A part other than the thumb moves once at the press, before the timer starts. The thumb only
// records where the mouse and the position were, because a drag is measured from the press and not
// from the previous mouse move.
bool TGPVertScrollBar::OnLButtonDown(std::uint32_t, gfx::Point& ptMouse) {
    const eScrollHitType h = HitTest(ptMouse);
    if (h == eScrollHitType::htNone)
        return false;
    if (h == eScrollHitType::htBlock) {
        m_ptLastMouse = ptMouse;
        m_nLastPos = FPos;
    } else {
        StepFor(h);
    }
    m_lastEvent = h;
    if (TGraphicsFrame* frame = Frame())
        frame->SetCapture();
    m_bCaptureMouse = true;
    StartTimer(kScrollRepeatFirstMs);
    m_bFirstTrackEvent = true;
    return false;
}

void TGPVertScrollBar::OnRepeatTimer() {
    TGraphicsFrame* frame = Frame();
    if (!frame || !FParent || !m_bCaptureMouse)
        return;
    const gfx::Point pt = FParent->GetClientCursorPos();
    const eScrollHitType h = HitTest(pt);
    // Repeating pauses while the cursor is off the pressed part and resumes when it returns, as
    // the timer keeps running. Paging also halts by itself once the thumb arrives under the
    // cursor, since the hit is then htBlock.
    if (h == m_lastEvent)
        StepFor(h);
    // StepFor runs handlers that may have ended the capture, hence the second test. The first tick
    // replaces the long initial delay with the short interval; later ticks leave the timer alone.
    if (m_bFirstTrackEvent && m_bCaptureMouse) {
        m_bFirstTrackEvent = false;
        StartTimer(kScrollRepeatMs);
    }
}

bool TGPVertScrollBar::OnMouseMove(std::uint32_t, gfx::Point& ptMouse) {
    if (!m_bCaptureMouse || m_lastEvent != eScrollHitType::htBlock)
        return false;
    const int n = TrackLength();
    // Pixels become positions in the ratio of range to track: 3 pixels on a track of 78 with Range
    // 1000 are 38.46, so 38.
    const int d = n == 0 ? 0 : RoundEven(double(ptMouse.y - m_ptLastMouse.y) * FRange / n);
    if (d == 0)
        return false;
    SetPos(m_nLastPos + d);
    RecalcGeometry(true);
    eScrollEventType t = eScrollEventType::seTrackPos;
    // The end is tested before the start, so a range that exactly equals the page reports seEnd
    // although the position is 0.
    if (FPos + FPage == FRange)
        t = eScrollEventType::seEnd;
    else if (FPos == 0)
        t = eScrollEventType::seHome;
    Raise(t, FPos);
    return false;
}

bool TGPHorzScrollBar::OnMouseMove(std::uint32_t, gfx::Point& ptMouse) {
    if (!m_bCaptureMouse || m_lastEvent != eScrollHitType::htBlock)
        return false;
    const int n = TrackLength();
    const int d = n == 0 ? 0 : RoundEven(double(FRange) / n * (ptMouse.x - m_ptLastMouse.x));
    if (d == 0)
        return false;
    SetPos(m_nLastPos + d);
    RecalcGeometry(true);
    eScrollEventType t = eScrollEventType::seTrackPos;
    if (FPos + FPage == FRange)
        t = eScrollEventType::seEnd;
    else if (FPos == 0)
        t = eScrollEventType::seHome;
    // The value passed is the position at the press, where the vertical bar passes the new one;
    // Pos() gives the current position.
    Raise(t, m_nLastPos);
    return false;
}

bool TGPVertScrollBar::OnLButtonUp(std::uint32_t, gfx::Point&) {
    if (!m_bCaptureMouse)
        return false;
    if (TGraphicsFrame* frame = Frame())
        frame->ReleaseCapture();
    // With the flag down and the part reset, later moves and ticks do nothing until the next
    // press.
    m_bCaptureMouse = false;
    m_lastEvent = eScrollHitType::htNone;
    StopTimer();
    m_bFirstTrackEvent = true;
    m_ptLastMouse = {-1, -1};
    return false;
}

// ---- drawing -----------------------------------------------------------------

void TGPVertScrollBar::Draw(gfx::Canvas& dc, gfx::Rect&, gfx::Rect&) { DrawScrollBar(dc); }

void TGPVertScrollBar::DrawMini(gfx::Canvas& dc, const gfx::Rect& rcAbsRect, gfx::Rect& rcUpdate) {
    TGPVirtualControl::DrawMini(dc, rcAbsRect, rcUpdate);
    DrawScrollBar(dc);
    rcUpdate = FControlRect;
}

void TGPVertScrollBar::DrawScrollBar(gfx::Canvas& dc) {
    // Recorded at each paint, so that RecalcGeometry compares against what is really on screen.
    m_drawnLook = Look();
    bool back = false, forward = false;
    CanScroll(back, forward);
    gfx::Rect b1, b2, track;
    GetPartRects(b1, b2, track);
    const gfx::Pen border = SchemePen("HQC_BORDER");
    const bool horz = Horizontal();
    {
        gfx::ScopedPen pen(dc, border);
        DrawRectOutline(dc, FControlRect);
    }
    DrawButton(dc, b1, back, horz ? 1 : 3);
    {
        gfx::ScopedPen pen(dc, border);
        if (horz) {
            dc.moveTo({b1.right, b1.top});
            dc.lineTo({b1.right, b1.bottom});
        } else {
            dc.moveTo({b1.left, b1.bottom});
            dc.lineTo({b1.right, b1.bottom});
        }
    }
    DrawButton(dc, b2, forward, horz ? 2 : 4);
    {
        gfx::ScopedPen pen(dc, border);
        if (horz) {
            dc.moveTo({b2.left - 1, b2.top});
            dc.lineTo({b2.left - 1, b2.bottom});
        } else {
            dc.moveTo({b2.left, b2.top - 1});
            dc.lineTo({b2.right, b2.top - 1});
        }
    }
    // The separator before the second button lies on the track's last pixel line (89 in a bar of
    // 100), and the fill must not cover it. The track's start is unchanged, so the thumb drawn
    // matches ThumbRect.
    if (horz)
        track.right -= 1;
    else
        track.bottom -= 1;
    DrawBar(dc, track);
}

void TGPVertScrollBar::DrawBar(gfx::Canvas& dc, const gfx::Rect& rect) {
    BrushHandle b = m_ColorMgr ? m_ColorMgr->brush("HQC_BACKGD") : nullptr;
    dc.fillRect(rect, b ? *b : gfx::Brush::solid(SchemeColor("HQC_BACKGD")));
    if (FPage < FRange) {
        gfx::Rect thumb =
            Horizontal()
                ? gfx::Rect{rect.left + FPhysicsPos, rect.top, rect.left + FPhysicsPos + FBlockHeight, rect.bottom}
                : gfx::Rect{rect.left, rect.top + FPhysicsPos, rect.right, rect.top + FPhysicsPos + FBlockHeight};
        DrawButton(dc, thumb, true, 0);
    }
}

// The frames nest: for a rectangle from 0 to 11 the second starts at 1 but shares the far edges,
// the third runs from 2 to 10, and the block colour fills 3 to 9. A null scheme or an absent key
// gives colour 0.
void DrawRaisedFace(gfx::Canvas& dc, const gfx::Rect& rect, const TColorMgrEx* scheme) {
    auto colour = [&](const char* key) {
        const gfx::Color* slot = scheme ? scheme->colorSlot(key) : nullptr;
        return slot ? *slot : 0;
    };
    DrawRect3D(dc, rect, colour("HQC_3DBORDERL1"), colour("HQC_3DBORDERR1"));
    gfx::Rect r = rect;
    r.left += 1;
    r.top += 1;
    DrawRect3D(dc, r, colour("HQC_3DBORDERL2"), colour("HQC_3DBORDERR2"));
    r = r.inflate(-1, -1);
    DrawRect3D(dc, r, colour("HQC_3DBORDERL3"), colour("HQC_3DBORDERR3"));
    r = r.inflate(-1, -1);
    FillRectColor(dc, r, colour("HQC_SCROLLBLOCK"));
}

void TGPVertScrollBar::DrawButton(gfx::Canvas& dc, const gfx::Rect& rect, bool bEnabled, int kind) {
    DrawRaisedFace(dc, rect, m_ColorMgr);
    gfx::ScopedPen pen(dc, SchemePen(bEnabled ? "HQC_SCROLLBARARROW_ENABLE" : "HQC_SCROLLBARARROW_DISABLE"));
    DrawArrow(dc, rect, kind);
}

// Each chevron is three nested two-segment strokes around a centre point. Another kind, such as
// the 0 used for the thumb, draws nothing.
void DrawArrow(gfx::Canvas& dc, const gfx::Rect& rect, int kind) {
    const double w = rect.width();
    const double h = rect.height();
    int x = 0, y = 0;
    // Offsets of the three strokes, three points each, relative to (x, y).
    static constexpr int kLeft[3][6] = {{2, 4, -2, 0, 3, -5}, {2, 3, -1, 0, 3, -4}, {3, 3, 0, 0, 4, -4}};
    static constexpr int kRight[3][6] = {{-2, 4, 2, 0, -3, -5}, {-2, 3, 1, 0, -3, -4}, {-3, 3, 0, 0, -4, -4}};
    static constexpr int kUp[3][6] = {{4, 2, 0, -2, -5, 3}, {3, 2, 0, -1, -4, 3}, {3, 3, 0, 0, -4, 4}};
    static constexpr int kDown[3][6] = {{-4, -2, 0, 2, 5, -3}, {-3, -2, 0, 1, 4, -3}, {-3, -3, 0, 0, 4, -4}};
    const int(*strokes)[6] = nullptr;
    switch (kind) {
        case 1:
            x = rect.right - RoundEven(w / 2);
            y = rect.top + RoundEven(h / 2);
            strokes = kLeft;
            break;
        case 2:
            x = rect.left + RoundEven(w / 2);
            y = rect.top + RoundEven(h / 2);
            strokes = kRight;
            break;
        case 3:
            // Here the finished coordinate is rounded, while kinds 1 and 2 round the half size
            // alone, so with an odd size a half pixel need not fall the same way.
            x = RoundEven(rect.right - w / 2);
            y = RoundEven(rect.bottom - h / 2);
            strokes = kUp;
            break;
        case 4:
            x = RoundEven(rect.left + w / 2);
            y = RoundEven(rect.top + h / 2);
            strokes = kDown;
            break;
        default:
            return;
    }
    for (int s = 0; s < 3; ++s) {
        const int* o = strokes[s];
        dc.moveTo({x + o[0], y + o[1]});
        dc.lineTo({x + o[2], y + o[3]});
        dc.lineTo({x + o[4], y + o[5]});
    }
}

}  // namespace widgets
