#pragma once

// TGraphicsFrame: the frame of one quote component. It holds a tree of
// window-less graphics objects indexed by their IDs, lays the top-level ones
// out in its client area, paints them in passes from their cached
// backgrounds, routes the window's mouse, key and focus messages to them,
// lets the user resize objects by dragging the borders between them and
// runs the page scripts that widgets queued.
//
// The frame itself is Qt-free: its window (TFrameWindow) calls the WM...
// handlers below and serves the frame through IFrameHost; without a window
// the frame still holds, lays out and routes (tests drive the handlers
// directly). Everything drawn goes into the window surface, which the window
// only copies to the screen.
//
// Lists are keyed by the ID's unsigned decimal text; the sorted ones order
// the keys as text, so events reach IDs 9, 10, 100 as 10, 100, 9. An
// object freed while the frame dispatches a message is freed when the
// dispatch ends, so no handler runs on a freed object. Main thread only: the
// frame keeps a platform::ThreadAffinity and checks it at every dispatch
// (window messages, posted messages, timers), at painting, at registering
// and freeing objects and at posting updates and scripts.

#include "core/contracts/ZrInterface.h"
#include "core/rtti/PublishedClass.h"
#include "platform/gfx/ImageList.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/frame/FrameTypes.h"
#include "widgets/uColorMgrEx.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class IZrSecurity;

namespace quarnix {
class IGraphicsFrame;
}

namespace widgets {

class TFontMgr;
class THQBaseWidget;
class IHQNetAdapter;
class IContentLayout;

class TGraphicsFrame {
public:
    using TObjectList = std::map<std::string, TGraphicsObject*>;

    TGraphicsFrame();
    // Removes and frees every object (by identity, so an object whose ID
    // changed while registered goes too). A derived frame whose services the
    // objects use in their last events calls RemoveAllGraphics first.
    virtual ~TGraphicsFrame();
    TGraphicsFrame(const TGraphicsFrame&) = delete;
    TGraphicsFrame& operator=(const TGraphicsFrame&) = delete;

    // ---- the window ----
    // The window attaches itself when it is made (the first time, OnRealCreate
    // runs) and detaches when it goes.
    void AttachHost(IFrameHost* host);
    IFrameHost* Host() const { return m_host; }
    // The window surface's canvas (the window DC); null without a window.
    gfx::Canvas* DC() const;
    gfx::Rect ClientRect() const;
    // The frame's posted messages; the window drains them on its loop, tests pump.
    platform::MsgTarget& Messages() { return m_msgs; }
    // The thread the frame and its objects belong to (the one that made it).
    const platform::ThreadAffinity& Thread() const { return FThread; }

    // ---- virtual operations ----
    virtual void OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData);
    virtual void OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData);
    virtual void OnAddGraphics(TGraphicsObject* obj);
    virtual void OnRemoveGraphics(TGraphicsObject* obj);
    virtual void OnRealCreate();
    virtual void OnFrameShow();
    virtual void OnFrameHide();
    virtual void RemoveGraphics(std::uint32_t nID);
    virtual void FireOnGlyphChange();
    virtual void RecalcLayout(bool bFireSizeChange);
    virtual void OnTimer(std::uint32_t id);

    // Services of the page frame that the widgets read (overridden there):
    // colour and font managers and the frame name (the widgets' script
    // context).
    virtual TColorMgrEx* GetColorMgr() const { return nullptr; }
    virtual TFontMgr* GetFontMgr() const { return nullptr; }
    virtual std::string GetFrameName() const { return {}; }
    // The frame window's own hint: its text, and whether it shows (at the
    // mouse, through the window).
    virtual void SetHintText(const std::string& text) {
        m_strHint = text;
        if (m_bShowHint && m_host)
            m_host->ShowWindowHint(m_strHint, true);
    }
    virtual void SetShowHint(bool show) {
        m_bShowHint = show;
        if (m_host)
            m_host->ShowWindowHint(m_strHint, show);
    }
    // The frame's one hint window (its window's); null without a window.
    // Ask for it at each use: it goes with the window.
    IFrameHint* FrameHint() const { return m_host ? m_host->FrameHint() : nullptr; }
    // Whether the hint window is up with the hint that `owner` showed.
    bool HintShownBy(const void* owner) const {
        const IFrameHint* hint = FrameHint();
        return owner && hint && hint->IsShown() && hint->Owner() == owner;
    }
    // Closes the hint window when it shows the hint `owner` showed; answers
    // whether it did.
    bool CloseHintOf(const void* owner) {
        if (!HintShownBy(owner))
            return false;
        FrameHint()->Close();
        return true;
    }
    // Evaluates a page-script text and answers the engine's text; an error
    // answer begins with "ERR: ".
    virtual std::string EvalScriptText(const std::string& text);

    // Services of the page frame that code relations, menus and content
    // widgets read (the page frame fills them; here none): the request
    // adapter, the free-pad flag, the shared picture lists by field name
    // ("m_imgLeftRight"...), the content-layout table by key.
    virtual IHQNetAdapter* GetNetAdapter() const { return nullptr; }
    virtual bool IsFreePad() const { return false; }
    virtual const gfx::ImageList* GetImageList(const std::string& name) const {
        (void)name;
        return nullptr;
    }
    virtual IContentLayout* GetContentLayout(const std::string& key) const {
        (void)key;
        return nullptr;
    }
    // What context menus bind to by the words "[frame]" and "[form]": the
    // page frame's published self and the quotes form (none here).
    virtual core::rtti::TPublished* PublishedFrame() { return nullptr; }
    virtual core::rtti::TPublished* QuoteForm() { return nullptr; }
    // A code's quote type ("A.SH"), as the security manager tells it (the
    // page frame asks it; here none).
    virtual std::string GetHQTypeOfCode(const std::string& code) const {
        (void)code;
        return {};
    }
    // The frame's plug-in interface (the page frame's; none here).
    virtual quarnix::IGraphicsFrame* GetFrameIntf() { return nullptr; }
    // A security by code: here the application cache's (AppSecurityByCode).
    virtual ZrPtr<IZrSecurity> GetSecurityByCode(const std::string& code) const;
    // The global add-in's cache look-up; null without a context or security.
    static ZrPtr<IZrSecurity> AppSecurityByCode(const std::string& code);
    // A page's new code for the current sector's list (the page frame's;
    // nothing here).
    virtual void ChangeCodeSector(const std::string& code) { (void)code; }
    // The page the frame shows (the page frame's; none here).
    virtual TGraphicsObject* GetCurPage() const { return nullptr; }
    // The quote widget with that ID, null when none is registered.
    THQBaseWidget* FindWidget(std::uint32_t nID) const;
    // The markets of the current page group, set by the layout loader.
    std::vector<std::string> FAssocMarkets;

    // ---- objects ----
    // A top-level or floating object; false (and the caller keeps it) when
    // it has a parent or its ID is registered.
    bool AddGraphics(TGraphicsObject* obj);
    // Registers an object and, for a container, its subtree; false when its
    // ID is taken (a message box says so). A refused descendant is taken out
    // of its container and freed.
    bool RegisterGraphics(TGraphicsObject* obj);
    void UnregisterGraphics(TGraphicsObject* obj);
    // Removes an object by identity (RemoveGraphics by ID uses it).
    void RemoveObject(TGraphicsObject* obj);
    void RemoveAllGraphics();
    // Frees an object tree that no frame holds.
    static void OuterRemoveGraphics(TGraphicsObject* obj);
    // Frees an object let go by its holder (at the end of the current
    // dispatch), or only detaches it when it is not AutoDestroy.
    void FreeObject(TGraphicsObject* obj);

    TGraphicsObject* GetGraphicsByID(std::uint32_t nID) const;
    bool IsRegistered(const TGraphicsObject* obj) const;
    const TObjectList& Objects() const { return m_lstObjects; }
    const TObjectList& FloatObjects() const { return m_lstObjectsFloat; }
    const TObjectList& Containers() const { return m_lstObjectsContainer; }
    std::vector<TGraphicsObject*> RootObjects() const;

    void ReCreateRgn(bool bDiffFloatObj);
    const gfx::Region& PaintRegion() const { return m_hRgnPaint; }
    void ResetFocusObject();
    void SetMyFocus();

    // ---- painting ----
    // Marks a client rectangle for the next paint; with bErase, the erase
    // pass paints it too.
    void InvalidateRect(const gfx::Rect& r, bool bErase);
    void InvalidateRegion(const gfx::Region& r, bool bErase);
    // RedrawWindow: with RDW_INVALIDATE marks r (RDW_ERASE for the erase
    // pass) and with RDW_UPDATENOW paints and shows it at once.
    void RedrawWindow(const gfx::Rect& r, std::uint32_t flags);
    void RedrawWindow(const gfx::Region& r, std::uint32_t flags);
    // Paints what is marked into the window surface (WM_ERASEBKGND, then
    // WM_PAINT) and clears the marks.
    void UpdateWindow();
    bool HasInvalid() const { return !m_rgnInvalid.isEmpty(); }
    // The two passes on a canvas clipped to what is painted.
    void WMEraseBkgnd(gfx::Canvas& dc);
    void WMPaint(gfx::Canvas& dc, const gfx::Rect& rcPaint);

    // ---- window messages (the window, or tests) ----
    void WMSize();
    void WMKeyDown(std::uint16_t CharCode, std::int32_t KeyData);
    void WMKeyUp(std::uint16_t CharCode, std::int32_t KeyData);
    // The menu key (Alt with a character): a key-down with the Alt bit.
    void WMSysKeyMenu(std::uint16_t CharCode);
    void WMMouseWheel(bool bUp);
    void WMSetFocus();
    void WMKillFocus();
    void WMLButtonDown(std::uint32_t keys, gfx::Point pt);
    void WMMouseMove(std::uint32_t keys, gfx::Point pt);
    void WMLButtonUp(std::uint32_t keys, gfx::Point pt);
    void WMLButtonDblClk(std::uint32_t keys, gfx::Point pt);
    void WMRButtonDown(std::uint32_t keys, gfx::Point pt);
    void WMRButtonDblClk(std::uint32_t keys, gfx::Point pt);
    void WMRButtonUp(std::uint32_t keys, gfx::Point pt);
    void WMCaptureChanged(std::intptr_t AHandle);
    void WMTimer(std::uint32_t id);

    // ---- posted messages ----
    // Message 0x4C8: the widget's UpdateNewsData runs later, if the widget is
    // still registered with this frame then.
    void PostNewsDataUpdate(TGraphicsObject* widget);
    // Queues a page-script text and posts message 0x52C.
    void QueueAsyncScript(std::string text);
    std::size_t AsyncScriptCount() const { return m_lstAsyncScript.size(); }
    // The handler of 0x52C: each queued text leaves the queue, then runs; a
    // failing one is logged and the others still run, each once.
    void RunAsyncScripts();

    // ---- window services (nothing without a window) ----
    void SetCapture();
    void ReleaseCapture();
    void SetScreenCursor(TCursor c);
    int MessageBox(const std::string& text, const std::string& caption, int buttons);
    void SetTimer(std::uint32_t id, std::uint32_t intervalMs);
    void KillTimer(std::uint32_t id);
    // An object's own timer: onTick runs at each tick of the id answered
    // until the owner kills it or leaves the frame's lists (which kills its
    // timers). The ids lie above the frame's own.
    std::uint32_t SetWidgetTimer(TGraphicsObject* owner, std::uint32_t intervalMs, std::function<void()> onTick);
    // Only the owner's own timer of that id.
    void KillWidgetTimer(TGraphicsObject* owner, std::uint32_t id);

    // ---- properties ----
    std::uint32_t FocusedControlID() const { return FFocusedControlID; }
    void SetFocusedControlID(std::uint32_t nID);
    // Written by SetFocused, without the frame's focus change.
    void StoreFocusedControlID(std::uint32_t nID) { FFocusedControlID = nID; }
    bool LockUpdate() const { return FLockUpdate; }
    void SetLockUpdate(bool v);
    // The flag alone, without the size-change broadcast.
    void StoreLockUpdate(bool v) { FLockUpdate = v; }
    bool DisableOnGlyphChange() const { return FDisableOnGlyphChange; }
    void SetDisableOnGlyphChange(bool v) { FDisableOnGlyphChange = v; }
    bool IsFrameVisible() const { return FIsFrameVisible; }
    bool InMouseOperator() const { return FInMouseOperator; }
    void SetInMouseOperator(bool v) { FInMouseOperator = v; }
    bool DisableOnVisibleFireRequest() const { return FDisableOnVisibleFireRequest; }
    void SetDisableOnVisibleFireRequest(bool v) { FDisableOnVisibleFireRequest = v; }
    bool ChildManagedMouse() const { return FChildManagedMouse; }
    // Ignored while LockUpdate is set.
    void SetChildManagedMouse(bool v);
    bool EnableMouseQuiver() const { return FEnableMouseQuiver; }
    void SetEnableMouseQuiver(bool v) { FEnableMouseQuiver = v; }
    bool DisableLayoutControls() const { return FDisableLayoutControls; }
    void SetDisableLayoutControls(bool v) { FDisableLayoutControls = v; }
    std::function<void(TGraphicsObject*)> OnChildVisibleChange;

    // Focus candidates, tried in order when the focused object goes.
    std::vector<std::uint32_t> m_lstFocusedObjectIDList;
    // The set of widgets reached in one code or data pass (ID texts).
    std::set<std::string> m_lstTemp;
    // The codes of the current sector (the page frame fills it).
    std::vector<std::string> m_lsCurSectorElement;
    recDragData m_varDragData;
    // Drawing resources of DrawBorder: shared slots of the colour scheme
    // (null: draw nothing with them).
    BrushHandle m_brushBkgnd;
    PenHandle m_penBkgnd;
    PenHandle m_penBorder;
    gfx::Color m_crNormalText = 0;
    std::uint32_t m_dwDebugWidgetID = 0;

    // Expires with the frame: what runs a loop (a menu) in an object's
    // handler checks it before touching the object again.
    std::weak_ptr<const int> AliveToken() const { return m_alive; }

    // The border drag and the border under the cursor (for tests).
    bool InSizeState() const { return m_bInSizeState; }
    BorderHitTypes BorderUnderCursor() const { return m_bdTypes; }
    TGraphicsObject* ObjectToSize() const { return m_objToSize; }

protected:
    // Held during every message the frame handles; frees what was let go
    // when the outermost one ends. A handler may free the frame itself (a
    // menu's loop in which its page closes): Gone() then answers true, and
    // neither the guard nor its message touches the frame again.
    class DispatchGuard {
    public:
        explicit DispatchGuard(TGraphicsFrame& f) : f_(f), alive_(f.m_alive) {
            f_.FThread.check();
            ++f_.m_nDispatch;
        }
        ~DispatchGuard();
        DispatchGuard(const DispatchGuard&) = delete;
        DispatchGuard& operator=(const DispatchGuard&) = delete;
        bool Gone() const { return alive_.expired(); }

    private:
        TGraphicsFrame& f_;
        const std::weak_ptr<const int> alive_;
    };

    // The registered objects of a list as handles, so a handler that removes
    // objects leaves the walk safe; Live() answers an object still there.
    static std::vector<std::uint32_t> Snapshot(const TObjectList& list, bool descending = false);
    TGraphicsObject* Live(std::uint32_t handle) const;

private:
    friend class TGraphicsObject;
    // Runs f on every object of a list still registered when its turn
    // comes, in ascending key order; or on the visible ones only; or on the
    // objects visible when an input came that still are.
    template <class F>
    void ForEachLive(const TObjectList& list, F f, bool descending = false);
    template <class F>
    void ForEachVisible(const TObjectList& list, F f, bool descending = false);
    template <class F>
    void ForEachShownAtEvent(F f);
    using TMouseHandler = bool (TGraphicsObject::*)(std::uint32_t, gfx::Point&);
    // A mouse message to every visible object; to the visible floating
    // objects under the point (true when there was one).
    void Route(std::uint32_t keys, gfx::Point pt, TMouseHandler handler);
    bool RouteToFloats(std::uint32_t keys, gfx::Point pt, TMouseHandler handler);
    void UpdateBorderCursor();
    void DrawSizeLine(gfx::Point pt);
    void XorLine(gfx::Canvas& dc, gfx::Point a, gfx::Point b);
    void PaintObject(gfx::Canvas& dc, TGraphicsObject* obj, const gfx::Rect& rcPaint);
    // Narrows the canvas's clip to the paint region; answers the clip before.
    gfx::Region ClipToPaintRegion(gfx::Canvas& dc) const;
    void FreePending();
    void EraseFromLists(TGraphicsObject* obj);

    IFrameHost* m_host = nullptr;
    std::string m_strHint;
    bool m_bShowHint = false;
    struct TWidgetTimer {
        TGraphicsObject* owner;
        std::function<void()> onTick;
    };
    std::map<std::uint32_t, TWidgetTimer> m_widgetTimers;
    std::uint32_t m_nLastWidgetTimer = 0x40000000;
    bool m_bRealCreated = false;
    TObjectList m_lstObjects;
    std::vector<TGraphicsObject*> m_lstObjectsRoot;
    TObjectList m_lstObjectsFloat;
    TObjectList m_lstObjectsContainer;
    bool m_bInSizeState = false;
    gfx::Point m_ptSizeBegin;
    gfx::Point m_ptSizeStart1;
    gfx::Point m_ptSizeStart2;
    gfx::Point m_ptDrawLast1{-1, -1};
    gfx::Point m_ptDrawLast2{-1, -1};
    BorderHitTypes m_bdTypes = BorderHitTypes::hitNone;
    TGraphicsObject* m_objToSize = nullptr;
    bool m_bInHitBorderState = false;
    gfx::Region m_hRgnPaint;
    bool m_bHasPaintRgn = false;
    bool FLockUpdate = false;
    bool FDisableOnGlyphChange = false;
    bool FIsFrameVisible = false;
    bool FInMouseOperator = false;
    bool FDisableOnVisibleFireRequest = false;
    bool FChildManagedMouse = false;
    bool FEnableMouseQuiver = true;
    bool FDisableLayoutControls = false;
    std::uint32_t FFocusedControlID = 0;
    gfx::Point m_ptMouseLast;
    std::deque<std::string> m_lstAsyncScript;

    gfx::Region m_rgnInvalid;
    gfx::Region m_rgnErase;
    int m_nDispatch = 0;
    std::vector<TGraphicsObject*> m_lstPendingFree;
    // Expires with the frame: what runs a handler tests it after the call.
    const std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
    platform::MsgTarget m_msgs;
    platform::ThreadAffinity FThread;
};

// A message box of the framework (caption "提示", OK): on the frame's window,
// or with no owner when there is no frame.
void ShowFrameMessage(TGraphicsFrame* frame, const std::string& text);

// RedrawWindow flags.
inline constexpr std::uint32_t RDW_INVALIDATE = 0x1;
inline constexpr std::uint32_t RDW_ERASE = 0x4;
inline constexpr std::uint32_t RDW_NOERASE = 0x20;
inline constexpr std::uint32_t RDW_UPDATENOW = 0x100;
inline constexpr std::uint32_t RDW_ERASENOW = 0x200;

}  // namespace widgets
