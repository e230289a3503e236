#pragma once

// The self-drawn scroll bars of the report grids: a vertical bar
// (TGPVertScrollBar) and a horizontal one (TGPHorzScrollBar) with two arrow
// buttons, a track and a thumb. Range, Page and Pos are plain stores; the
// thumb follows them on RecalcScroll, on a rectangle change and inside
// every move. A held arrow or track part repeats through the frame's timer
// (400 ms, then every 35 ms) while the cursor stays over it; a held thumb
// drags the position. Pens and colours are read from the scheme at paint
// time, so a style change never leaves the bar drawing with a stale
// object. Main thread only; the virtual control base checks it
// (platform::ThreadAffinity).

#include "widgets/frame/VirtualControl.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace widgets {

enum class eScrollHitType { htNone, htButton1, htButton2, htBlock, htBar1, htBar2 };
enum class eScrollEventType {
    seNone,
    seLineUp,
    seLineDown,
    sePageUp,
    sePageDown,
    seHome,
    seEnd,
    seScroll,
    seTrackPos,
    seNoNeedScroll,
    seNeedScroll
};

using TScrollEvent = std::function<void(TGPVirtualControl* Sender, eScrollEventType EventType, int nPos)>;
using TScrollNeedEvent = std::function<void(TGPVirtualControl* Sender, bool bNeed)>;

// The auto-repeat intervals of a held part.
inline constexpr std::uint32_t kScrollRepeatFirstMs = 400;
inline constexpr std::uint32_t kScrollRepeatMs = 35;

class TGPVertScrollBar : public TGPVirtualControl {
public:
    explicit TGPVertScrollBar(TGraphicsObject* AOwner);
    ~TGPVertScrollBar() override;

    std::string_view ClassName() const override { return "TGPVertScrollBar"; }

    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void DrawMini(gfx::Canvas& dc, const gfx::Rect& rcAbsRect, gfx::Rect& rcUpdate) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void OnRectChange() override { RecalcGeometry(true); }
    // A hidden bar is left out of its owner's paints: shown again, it draws
    // at the next step whatever it drew before.
    void SetVisible(bool Value) override {
        m_drawnLook.reset();
        TGPVirtualControl::SetVisible(Value);
    }

    // ---- slots of the bar ----
    virtual void DrawScrollBar(gfx::Canvas& dc);
    virtual bool LineMove(int nGrad);
    // kind: 0 none, 1 left, 2 right, 3 up, 4 down.
    virtual void DrawButton(gfx::Canvas& dc, const gfx::Rect& rect, bool bEnabled, int kind);
    virtual void DrawBar(gfx::Canvas& dc, const gfx::Rect& rect);
    virtual void RecalcGeometry(bool bUpdate);
    virtual void GetPartRects(gfx::Rect& button1, gfx::Rect& button2, gfx::Rect& track) const;
    void CanScroll(bool& bBack, bool& bForward) const;
    virtual eScrollHitType HitTest(gfx::Point pt) const;
    virtual void OnRepeatTimer();

    void RecalcScroll(bool bUpdate) { RecalcGeometry(bUpdate); }
    void PageUp();
    void PageDown();
    void GoHome();
    void GoEnd();

    int Pos() const { return FPos; }
    void SetPos(int Value) { FPos = Value < 0 ? 0 : Value; }
    int Page() const { return FPage; }
    void SetPage(int v) { FPage = v; }
    int Range() const { return FRange; }
    void SetRange(int v) { FRange = v; }
    bool CaptureTrack() const { return m_bCaptureMouse; }
    int BlockHeight() const { return FBlockHeight; }
    int PhysicsPos() const { return FPhysicsPos; }
    int FixBlock() const { return m_nFixBlock; }
    // The thumb: the track from PhysicsPos, BlockHeight long.
    gfx::Rect ThumbRect() const;
    // The frame timer of a held part; 0 when none runs.
    std::uint32_t RepeatTimerID() const { return m_timer; }

    TScrollEvent ScrollEvent;
    TScrollNeedEvent ScrollNeedEvent;

protected:
    virtual bool Horizontal() const { return false; }
    int TrackLength() const;
    void Raise(eScrollEventType t, int nPos) {
        if (ScrollEvent)
            ScrollEvent(this, t, nPos);
    }
    void StartTimer(std::uint32_t intervalMs);
    void StopTimer();
    // The move a held button or track part makes, at the press and at each
    // repeat; the thumb and no part move nothing.
    void StepFor(eScrollHitType h);
    gfx::Color SchemeColor(const char* key) const;
    gfx::Pen SchemePen(const char* key) const;

    // What the bar's picture depends on besides the scheme: a step that
    // leaves it the same (a line of a long list moves the thumb by less than
    // a pixel) paints nothing.
    struct TDrawnLook {
        gfx::Rect rect;
        int thumbPos = 0;
        int thumbHeight = 0;
        bool thumb = false;
        bool back = false;
        bool forward = false;
        bool operator==(const TDrawnLook&) const = default;
    };
    TDrawnLook Look() const;
    std::optional<TDrawnLook> m_drawnLook;

    int FPos = 0;
    int FPage = 0;
    int FRange = 0;
    int FBlockHeight = 0;
    int FPhysicsPos = 0;
    std::uint32_t m_timer = 0;
    eScrollHitType m_lastEvent = eScrollHitType::htNone;
    bool m_bCaptureMouse = false;
    bool m_bFirstTrackEvent = true;
    gfx::Point m_ptLastMouse{-1, -1};
    int m_nLastPos = 0;
    int m_nFixBlock = 0;
};

class TGPHorzScrollBar : public TGPVertScrollBar {
public:
    explicit TGPHorzScrollBar(TGraphicsObject* AOwner) : TGPVertScrollBar(AOwner) {}

    std::string_view ClassName() const override { return "TGPHorzScrollBar"; }

    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void RecalcGeometry(bool bUpdate) override;
    void GetPartRects(gfx::Rect& button1, gfx::Rect& button2, gfx::Rect& track) const override;

protected:
    bool Horizontal() const override { return true; }
};

// The raised face of a button (three 3D frames and the block colour) in the
// scheme's colours of the moment.
void DrawRaisedFace(gfx::Canvas& dc, const gfx::Rect& rect, const TColorMgrEx* scheme);

// The chevron of an arrow button (kind 0 none, 1 left, 2 right, 3 up,
// 4 down) with the canvas's pen.
void DrawArrow(gfx::Canvas& dc, const gfx::Rect& rect, int kind);

}  // namespace widgets
