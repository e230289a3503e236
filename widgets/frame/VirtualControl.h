#pragma once

// TGPVirtualControl: a light control (button, scroll bar, combo box...)
// that lives inside one graphics object, draws into that object's
// background image and receives the object's mouse events, in object
// coordinates. Its owner's control list holds it and frees it with the
// owner; deleting it first takes it out of that list. Main thread only:
// the control keeps a platform::ThreadAffinity and checks it when it changes
// owner or rectangle, redraws, scrolls and goes; its events come through the
// owner's frame, which checks every dispatch.
//
// Beside it, the unit's routines: the run-time object IDs, the overlap of
// two ID arrays and the copy of a canvas rectangle into a new bitmap.

#include "core/rtti/PublishedClass.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/frame/FrameTypes.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace widgets {

class TColorMgrEx;

class TGPVirtualControl : public core::rtti::TPublished {
public:
    // Joins the owner's control list.
    explicit TGPVirtualControl(TGraphicsObject* AOwner);
    ~TGPVirtualControl() override;
    TGPVirtualControl(const TGPVirtualControl&) = delete;
    TGPVirtualControl& operator=(const TGPVirtualControl&) = delete;

    std::string_view ClassName() const override { return "TGPVirtualControl"; }

    // ---- virtual operations, in slot order ----
    // Leaves the old owner's list and joins the new one's (null: none).
    virtual void SetParent(TGraphicsObject* Value);
    virtual void SetAbsoluteRect(const gfx::Rect& Value) { FAbsoluteRect = Value; }
    virtual void SetRect(const gfx::Rect& Value);
    virtual void SetVisible(bool Value) { FVisible = Value; }
    // Exact, case-sensitive.
    virtual bool CanAcceptThisType(const std::string& strDropType) const;
    virtual void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate);
    // Draws into the owner's image for RedrawNow and reports in rcUpdate
    // what it changed.
    virtual void DrawMini(gfx::Canvas& dc, const gfx::Rect& rcAbsRect, gfx::Rect& rcUpdate);
    virtual bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse);
    virtual bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse);
    virtual bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse);
    virtual bool OnRButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse);
    virtual bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse);
    // Drag feedback: the no-drop cursor over a control that refuses the drag.
    virtual bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse);
    virtual bool OnMouseWheel(bool bUp);
    virtual void OnCaptureChanged(std::intptr_t AHandle);
    virtual void OnRectChange() {}

    // Redraws the control into its owner's background image and shows the
    // changed part at once, without a paint pass of the frame.
    void RedrawNow(bool bAll);
    // Moves the pixels of rcSrc (owner coordinates) by (nX, nY) on the window
    // surface, leaving the floating objects untouched; the caller repaints
    // what scrolled in.
    void ScrollScreenBuf(gfx::Rect& rcSrc, int nX, int nY);

    // ---- properties ----
    TGraphicsObject* Parent() const { return FParent; }
    TGraphicsFrame* Frame() const;
    const gfx::Rect& AbsoluteRect() const { return FAbsoluteRect; }
    const gfx::Rect& ControlRect() const { return FControlRect; }
    bool Visible() const { return FVisible; }
    bool CaptureMouse() const { return FCaptureMouse; }
    void SetCaptureMouse(bool v) { FCaptureMouse = v; }
    std::uint32_t ControlData() const { return FControlData; }
    void SetControlData(std::uint32_t v) { FControlData = v; }
    std::int32_t ControlID() const { return FControlID; }
    void SetControlID(std::int32_t v) { FControlID = v; }
    bool EnableDragDrop() const { return FEnableDragDrop; }
    void SetEnableDragDrop(bool v) { FEnableDragDrop = v; }
    bool EnterDragItemMode() const { return FEnterDragItemMode; }
    void SetEnterDragItemMode(bool v) { FEnterDragItemMode = v; }
    bool SelfAccept() const { return FSelfAccept; }
    void SetSelfAccept(bool v) { FSelfAccept = v; }
    bool Enable() const { return FEnable; }
    void SetEnable(bool v) { FEnable = v; }
    TColorMgrEx* ColorMgr() const { return m_ColorMgr; }
    // The thread the control belongs to (the one that made it).
    const platform::ThreadAffinity& Thread() const { return m_ctlThread; }

    // Called on the drop target with the dragged data; on the drag source
    // to make the data of item nItem.
    std::function<void(TGPVirtualControl* sender, recDragData& data)> OnSetDragData;
    std::function<recDragData(TGPVirtualControl* sender, int nItem)> OnGetDragData;

    bool ReceiveAllMouseMoveEvent = false;
    std::vector<std::string> AcceptDragTypes;

protected:
    TGraphicsObject* FParent = nullptr;
    gfx::Rect FAbsoluteRect;
    gfx::Rect FControlRect;
    bool FVisible = true;
    TColorMgrEx* m_ColorMgr = nullptr;
    bool FCaptureMouse = false;
    std::uint32_t FControlData = 0;
    std::int32_t FControlID = 0;
    bool FEnableDragDrop = false;
    bool FEnterDragItemMode = false;
    bool FSelfAccept = false;
    bool FEnable = true;
    // The clip of the control's drawing: its rectangle.
    gfx::Region m_rgnControl;
    bool m_bHasRegion = false;

    friend class TGraphicsObject;

private:
    platform::ThreadAffinity m_ctlThread;
};

// The run-time object IDs: they count up from 0x80000001, so they never meet
// the IDs written in layout documents.
class TGraphicsObjectIDs {
public:
    std::uint32_t Next() { return ++m_nLast; }

private:
    std::uint32_t m_nLast = 0x80000000u;
};
// The next ID of the process's counter.
std::uint32_t NewGraphicsObjectID();

// Whether some element of A equals some element of B.
bool IntArraysOverlap(std::span<const std::int32_t> A, std::span<const std::int32_t> B);

// A new bitmap holding the pixels of R (device coordinates) of a bitmap.
gfx::Bitmap CopyDCRectToBitmap(const gfx::Bitmap& source, const gfx::Rect& R);

// An object's ID as the key of the frame's lists: unsigned decimal.
std::string IDKey(std::uint32_t id);

}  // namespace widgets
