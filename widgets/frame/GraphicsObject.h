#pragma once

// TGraphicsObject: the base of everything a graphics frame hosts and paints
// (widgets, containers, pages, floating objects). Not a window: a rectangle
// in the frame's client area, layout properties, its own virtual controls, a
// cached background image and the default handling of the events the frame
// routes to it.
//
// Coordinates: the control rectangle and the mouse points handed to the
// mouse handlers are frame-client coordinates; painting works in object
// coordinates, where the control rectangle is (0, 0, width, height), the
// frame having moved the canvas's origin to the object's corner. Virtual
// controls get object points.
//
// Holding: a container holds its children and the frame its top-level and
// floating objects; a holder that lets an object go frees it when its
// AutoDestroy is set (else the object's creator frees it). An object freed
// by hand while held leaves its holders first. Every object has
// a handle in the table of live objects (WidgetHandles), by which scripts
// and posted messages name it. Main thread only: the object keeps a
// platform::ThreadAffinity (the thread that made it) and checks it at its
// non-virtual operations, at attaching and detaching controls and at its
// destruction; its frame checks every dispatch that reaches its handlers.

#include "core/rtti/PublishedClass.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/FrameTypes.h"
#include "widgets/uColorMgrEx.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace widgets {

class TColorMgrEx;
class TGPVirtualControl;
class TImageMemDC;

class TGraphicsObject : public core::rtti::TPublished {
public:
    TGraphicsObject();
    ~TGraphicsObject() override;
    TGraphicsObject(const TGraphicsObject&) = delete;
    TGraphicsObject& operator=(const TGraphicsObject&) = delete;

    std::string_view ClassName() const override { return "TGraphicsObject"; }
    // The object's number in the table of live objects (never 0).
    std::uint32_t Handle() const { return m_nHandle; }
    // The thread the object belongs to (the one that made it).
    const platform::ThreadAffinity& Thread() const { return m_objThread; }

    // ---- virtual operations, in slot order ----
    virtual gfx::Rect GetControlRect() const;
    // Stores the rectangle (Layouted is not touched); invalidates it on request.
    virtual void SetControlRect(const gfx::Rect& rcNew, bool bInvalidate);
    virtual bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse);
    virtual bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse);
    virtual bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse);
    virtual bool OnRButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse);
    virtual bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse);
    virtual bool OnRButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse);
    virtual bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse);
    virtual bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData);
    virtual bool OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData);
    virtual bool OnMouseWheel(bool bUp);
    // `AHandle` names the window that takes the capture (0: none of ours).
    virtual void OnCaptureChanged(std::intptr_t AHandle);
    virtual void OnClickedCloseButton(TGPVirtualControl* sender, gfx::Point ptMouse);
    virtual void OnClickedIndicaInfoButton(TGPVirtualControl* sender, gfx::Point ptMouse);
    virtual void OnGetFocus();
    virtual void OnKillFocus();
    virtual void OnFrameGetFocus();
    virtual void OnFrameKillFocus();
    virtual void OnSizeChange();
    virtual void OnPosChange();
    virtual void OnGlyphChange();
    virtual void OnChangeVisible(bool bFireSource);
    virtual void OnShow();
    virtual void OnFirstShow();
    virtual void OnFrameShow();
    virtual void OnFrameHide();
    virtual void OnTrackBoxEnd(const gfx::Rect& rcBoxClient);
    virtual gfx::Rect GetPaintRect() const;
    virtual HitTypes HitTest(gfx::Point ptHit, BorderHitTypes& bdTypes) const;
    virtual void PaintGP(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate);
    virtual void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate);
    virtual void PaintFgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate);
    virtual void PaintControls(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate);
    virtual void DrawBorder(gfx::Canvas& dc, const gfx::Rect& rcRect);
    virtual gfx::Rect GetValidMouseTrackBoxRange() const;
    virtual void SetVisible(bool v);
    virtual void SetParentVisible(bool v);
    virtual bool GetVisible() const { return FVisible && FParentVisible; }

    // The colour scheme the object's virtual controls take (a widget's).
    virtual TColorMgrEx* ColorMgr() const { return nullptr; }

    // ---- non-virtual operations ----
    gfx::Point WindowPoint2ClientPoint(gfx::Point p) const;
    gfx::Rect WindowRect2ClientRect(const gfx::Rect& r) const;
    gfx::Point ClientPoint2WindowPoint(gfx::Point p) const;
    gfx::Rect ClientRect2WindowRect(const gfx::Rect& r) const;
    gfx::Point GetClientCursorPos() const;
    void Invalidate(bool bErase);
    void InvalidateControlRect(const gfx::Rect& rcInvalidate, bool bErase);
    void ReCalcClipRect();
    const gfx::Rect& ControlClipRect() const { return m_rcControlClip; }
    // Edges by bits: 1 left, 2 right, 4 top, 8 bottom.
    void DrawBorder(gfx::Canvas& dc, const gfx::Rect& rcRect, int ABorderType);
    // OnFirstShow the first time, then OnShow.
    void _OnInnerShow();
    void SetFocused(bool v);

    // ---- properties ----
    TGraphicsFrame* ParentFrame() const { return m_pParentFrame; }
    void SetParentFrame(TGraphicsFrame* f) { m_pParentFrame = f; }
    TGraphicsObject* Parent() const { return FParent; }
    void SetParent(TGraphicsObject* p) { FParent = p; }
    std::uint32_t ID() const { return FID; }
    void SetID(std::uint32_t v) { FID = v; }
    int Width() const;
    int Height() const;
    void SetWidth(int v);
    void SetHeight(int v);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int v) { FMinWidth = v; }
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int v) { FMinHeight = v; }
    int GPType() const { return FGPType; }
    void SetGPType(int v) { FGPType = v; }
    bool IsFloat() const { return FGPType == kGPFloat; }
    bool IsContainer() const { return (FGPType & kGPContainer) != 0; }
    bool Layouted() const { return FLayouted; }
    void SetLayouted(bool v) { FLayouted = v; }
    bool AutoDestroy() const { return FAutoDestroy; }
    void SetAutoDestroy(bool v) { FAutoDestroy = v; }
    bool Visible() const { return GetVisible(); }
    bool SelfVisible() const { return FVisible; }
    bool ParentVisible() const { return FParentVisible; }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign v) { FAlign = v; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& v) { FCaption = v; }
    bool CanGetFocus() const { return FCanGetFocus; }
    void SetCanGetFocus(bool v) { FCanGetFocus = v; }
    FocusMethods GetFocusMethod() const { return FGetFocusMethod; }
    void SetGetFocusMethod(FocusMethods v) { FGetFocusMethod = v; }
    bool Focused() const { return FFocused; }
    bool CanResize() const { return FCanResize; }
    void SetCanResize(bool v) { FCanResize = v; }
    bool ShowMouseBox() const { return FShowMouseBox; }
    void SetShowMouseBox(bool v) { FShowMouseBox = v; }
    const gfx::Rect& MouseBox() const { return FMouseBox; }
    void SetMouseBox(const gfx::Rect& v) { FMouseBox = v; }
    bool BeginMouseBox() const { return FBeginMouseBox; }
    void SetBeginMouseBox(bool v) { FBeginMouseBox = v; }
    TFormClass FormClass() const { return FFormClass; }
    void SetFormClass(TFormClass v) { FFormClass = v; }
    IGPForm* Form() const { return FForm.get(); }
    // The hosted form's events, null without a living form.
    TGPFormEvents* FormEvents() const { return FForm ? FForm->Events() : nullptr; }
    bool HasPaintedBkgnd() const { return m_bHasPaintedBkgnd; }
    void SetHasPaintedBkgnd(bool v) {
        m_bHasPaintedBkgnd = v;
        if (!v)
            m_bStraightUnchanged = false;
    }
    int InitWidth() const { return FInitWidth; }
    void SetInitWidth(int v) { FInitWidth = v; }
    int InitHeight() const { return FInitHeight; }
    void SetInitHeight(int v) { FInitHeight = v; }
    bool CanAddTab() const { return FCanAddTab; }
    void SetCanAddTab(bool v) { FCanAddTab = v; }
    bool HandCursor() const { return FHandCursor; }
    void SetHandCursor(bool v) { FHandCursor = v; }
    bool IsClipByParent() const { return FIsClipByParent; }
    void SetIsClipByParent(bool v) { FIsClipByParent = v; }
    bool NewGraphics() const { return FNewGraphics; }
    void SetNewGraphics(bool v) { FNewGraphics = v; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& v) { FName = v; }
    bool Activate() const { return FActivate; }
    void SetActivate(bool v) { FActivate = v; }
    bool IsMoving() const { return FIsMoving; }
    void SetIsMoving(bool v) { FIsMoving = v; }
    bool VisibleAndNotShow() const { return m_bVisibleAndNotShow; }
    void SetVisibleAndNotShow(bool v) { m_bVisibleAndNotShow = v; }
    bool HadShowed() const { return m_bHadShowed; }
    void SetHadShowed(bool v) { m_bHadShowed = v; }
    // Whether the object paints through its cached background at all.
    bool PaintsBkgnd() const { return m_bPaintBkgnd; }
    void SetPaintsBkgnd(bool v) { m_bPaintBkgnd = v; }
    bool Registered() const { return m_bRegistered; }

    // ---- virtual controls ----
    const std::vector<TGPVirtualControl*>& Controls() const { return m_lstControls; }
    // Called by TGPVirtualControl::SetParent; the list holds the control.
    void AttachControl(TGPVirtualControl* c);
    void DetachControl(TGPVirtualControl* c);
    // The cached background (null until the first paint). When the last
    // full repaint went straight onto the window, the cache is painted here
    // first, so that what draws into it and copies a part finds the window's
    // pixels.
    TImageMemDC* BkgndImage();

protected:
    // Runs `f` on each visible control, in list order, skipping controls
    // freed on the way.
    template <class F>
    void ForEachControl(F f);
    void FreeBkgndImage();
    // A full repaint (the whole object) paints the background and the
    // controls straight onto the window instead of into the cache and
    // copying it over: the cache is painted only when read.
    void SetPaintsBkgndStraight(bool v) { m_bPaintsBkgndStraight = v; }
    // Whether a paint of rcInvalidate would do so.
    bool WillPaintBkgndStraight(const gfx::Rect& rcRect, const gfx::Rect& rcInvalidate);
    gfx::Rect BorderRect(const gfx::Rect& rcRect) const;
    // The frame's background brush and `pen` (null handles select nothing).
    void SelectBorderObjects(gfx::Canvas& dc, const PenHandle& pen) const;
    // Draws or erases the rubber band through the shared point buffer.
    void DrawMouseBox(const gfx::Rect& box);
    void EndMouseBoxCapture();

    bool FIsMoving = false;
    bool FActivate = true;
    bool m_bHasPaintedBkgnd = false;
    TGraphicsObject* m_objHandCursor = nullptr;
    TGPRect m_rcControl;
    gfx::Rect m_rcControlLast;
    gfx::Point m_ptHitMovingPos;
    bool m_bPaintBkgnd = true;
    std::vector<TGPVirtualControl*> m_lstControls;
    bool m_bHadShowed = false;
    std::unique_ptr<TImageMemDC> m_dcMemBkgnd;
    bool m_bPaintsBkgndStraight = false;
    // The window shows a background the cache does not hold.
    bool m_bBkgndOnWindowOnly = false;
    // Painted straight and not cleared since: the next paint makes the cache.
    bool m_bStraightUnchanged = false;
    // The drawing state straight paints left while there is no cache; the
    // cache starts from it when it is made (only then does it take memory).
    std::unique_ptr<gfx::CanvasState> m_straightState;
    TGraphicsFrame* m_pParentFrame = nullptr;
    bool m_bFirstCreated = false;
    bool FHandCursor = false;
    bool FNewGraphics = false;
    std::string FName;
    int FGPType = 0;
    bool FLayouted = false;
    bool FAutoDestroy = true;
    std::uint32_t FID = 0;
    TGraphicsObject* FParent = nullptr;
    bool FVisible = false;
    TAlign FAlign = TAlign::alNone;
    int FInitWidth = 0;
    int FInitHeight = 0;
    std::string FCaption;
    bool FParentVisible = true;
    bool FFocused = false;
    bool FCanGetFocus = true;
    bool FCanResize = true;
    int FMinHeight = 5;
    int FMinWidth = 5;
    bool FShowMouseBox = false;
    gfx::Rect FMouseBox;
    bool FBeginMouseBox = false;
    gfx::Point m_ptStartMouseBox;
    bool FDrawBorder = true;
    FocusMethods FGetFocusMethod = FocusMethods::foByClicked;
    TFormClass FFormClass = nullptr;
    std::unique_ptr<IGPForm> FForm;
    bool FCanAddTab = true;
    bool FIsClipByParent = false;
    bool m_bVisibleAndNotShow = false;
    gfx::Rect m_rcControlClip;

    // Takes the object out of the table of live objects ahead of its
    // destruction (so a script run from a destructor finds it gone).
    void ForgetHandle();

private:
    friend class TGraphicsFrame;
    // The part of (0, 0, width, height) the object draws in: less what its
    // parent clips away.
    gfx::Rect PaintBounds(const gfx::Rect& rcRect);
    // The cache, made or moved to hold `bounds`.
    TImageMemDC& BkgndImageFor(gfx::Canvas* dc, const gfx::Rect& bounds);
    // Paints the background and the controls into the cache, which holds
    // `bounds`.
    void PaintBkgndImage(gfx::Canvas& dc, gfx::Rect& bounds, gfx::Rect& draw);
    // Paints them straight onto `dc` when `draw` is all of `bounds`;
    // answers whether it did.
    bool PaintBkgndStraight(gfx::Canvas& dc, gfx::Rect& bounds, gfx::Rect& draw);
    std::uint32_t m_nHandle = 0;
    bool m_bRegistered = false;  // in its frame's object list
    platform::ThreadAffinity m_objThread;
};

// The box no rubber band is drawn for.
inline constexpr gfx::Rect kNoMouseBox{-1, -1, -1, -1};

}  // namespace widgets
