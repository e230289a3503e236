/*
 * Owns and drives the graphics objects of one window. Objects are registered by ID in a common
 * list, with further lists for floating objects, containers and top-level objects; window messages
 * are then passed to them by visibility, position or focus. Handlers may add, remove or free
 * objects, even the frame itself, so walks go by handle, and a dispatch guard puts off deletions
 * until the outermost message ends. Painting gathers invalid regions and erases before it paints.
 * Dragging a border locks painting, shows an XOR line and lays out again on release.
 */
#include "widgets/frame/GraphicsFrame.h"

#include "core/addin/ZrAddInBase.h"
#include "core/base/ZrTrace.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "quotedata/uZrHQUtils.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/LayoutControls.h"
#include "widgets/frame/SkrivoScriptLibrary.h"
#include "widgets/frame/WidgetRegistry.h"

#include <algorithm>
#include <cstdlib>

namespace widgets {

namespace {

// Erases by identity: under the object's key when it sits there, else
// wherever it sits (its ID changed while registered).
void eraseByIdentity(TGraphicsFrame::TObjectList& list, const TGraphicsObject* obj) {
    const auto it = list.find(IDKey(obj->ID()));
    // Another object may sit under this key by now, so the pointer is compared before the entry
    // goes.
    if (it != list.end() && it->second == obj) {
        list.erase(it);
        return;
    }
    for (auto i = list.begin(); i != list.end(); ++i)
        if (i->second == obj) {
            list.erase(i);
            return;
        }
}

// Runs `f` when the scope ends, also by an exception.
template <class F>
class Finally {
public:
    explicit Finally(F f) : f_(std::move(f)) {}
    ~Finally() { f_(); }
    // A copy would run the action a second time when it goes out of scope.
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    F f_;
};

}  // namespace

// ScriptLibrary only points at the library; m_skrivo owns it and must live as long as the pointer
// is used.
TFrameGlobals::TFrameGlobals() : m_skrivo(std::make_unique<TSkrivoScriptLibrary>()) { ScriptLibrary = m_skrivo.get(); }

TFrameGlobals::~TFrameGlobals() = default;

namespace {

// Without an installed message box the text is only traced and the answer is IDOK whatever the
// buttons were. A caller that asked with MB_YESNO gets 1, which is neither IDYES (6) nor IDNO (7).
int ownerlessMessageBox(const std::string& text, const std::string& caption, int buttons) {
    if (FrameGlobals().MessageBox)
        return FrameGlobals().MessageBox(text, caption, buttons);
    core::ZrTrace("[" + caption + "] " + text);
    return IDOK;
}

}  // namespace

void ShowFrameMessage(TGraphicsFrame* frame, const std::string& text) {
    if (frame)
        frame->MessageBox(text, kHintCaption, MB_OK);
    else
        ownerlessMessageBox(text, kHintCaption, MB_OK);
}

// ---- life --------------------------------------------------------------------------

TGraphicsFrame::TGraphicsFrame() {
    // A posted message that throws ends here as a trace line; the second catch takes what is not a
    // std::exception.
    m_msgs.setExceptionHandler([](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            core::ZrTrace(std::string("[GraphicsFrame] message failed: ") + ex.what());
        } catch (...) {
            core::ZrTrace("[GraphicsFrame] message failed");
        }
    });
}

// If a handler frees the frame in the middle of a dispatch, RemoveAllGraphics can only queue the
// objects. FreePending then deletes them here, because the guards still on the stack find the
// frame gone and do not touch it.
TGraphicsFrame::~TGraphicsFrame() {
    FThread.check();
    RemoveAllGraphics();
    FreePending();
}

// Guards nest: WMSize holds one and RecalcLayout takes another, and only the outermost, bringing
// the count to 0, frees the waiting objects. If the frame itself was freed meanwhile, its members
// must not be read.
TGraphicsFrame::DispatchGuard::~DispatchGuard() {
    if (Gone())
        return;
    if (--f_.m_nDispatch == 0)
        f_.FreePending();
}

void TGraphicsFrame::FreePending() {
    while (!m_lstPendingFree.empty()) {
        std::vector<TGraphicsObject*> batch;
        // The list is swapped out first because a destructor may queue further objects, which
        // would disturb a walk over the list itself. The outer loop picks those up.
        batch.swap(m_lstPendingFree);
        for (TGraphicsObject* o : batch)
            delete o;
    }
}

void TGraphicsFrame::AttachHost(IFrameHost* host) {
    FThread.check();
    m_host = host;
    // OnRealCreate runs once in the frame's life, at the first host that is not null; attaching
    // another host later does not repeat it.
    if (host && !m_bRealCreated) {
        m_bRealCreated = true;
        OnRealCreate();
    }
}

gfx::Canvas* TGraphicsFrame::DC() const { return m_host ? m_host->WindowDC() : nullptr; }

gfx::Rect TGraphicsFrame::ClientRect() const { return m_host ? m_host->ClientRect() : gfx::Rect{}; }

void TGraphicsFrame::OnRealCreate() { FIsFrameVisible = false; }

std::string TGraphicsFrame::EvalScriptText(const std::string& text) {
    return quotedata::EvalQuoteScriptText(*FrameGlobals().ScriptLibrary, text);
}

// ---- the object lists ---------------------------------------------------------------

std::vector<std::uint32_t> TGraphicsFrame::Snapshot(const TObjectList& list, bool descending) {
    std::vector<std::uint32_t> out;
    out.reserve(list.size());
    // Handles are taken instead of pointers: an object freed during the walk is then simply not
    // found, where a pointer would dangle.
    for (const auto& [key, obj] : list)
        out.push_back(obj->Handle());
    if (descending)
        std::reverse(out.begin(), out.end());
    return out;
}

// Finds the object only while it is registered in this very frame. One that was removed but still
// waits to be freed, or that moved to another frame, counts as gone.
TGraphicsObject* TGraphicsFrame::Live(std::uint32_t handle) const {
    TGraphicsObject* obj = FrameGlobals().Handles.Find(handle);
    return obj && obj->m_bRegistered && obj->m_pParentFrame == this ? obj : nullptr;
}

template <class F>
void TGraphicsFrame::ForEachLive(const TObjectList& list, F f, bool descending) {
    // A handler may free the frame: the walk then ends without touching it.
    const std::weak_ptr<const int> alive = m_alive;
    // The list may change while `f` runs: objects added on the way are not visited, and those
    // removed are skipped by Live.
    for (const std::uint32_t h : Snapshot(list, descending)) {
        if (alive.expired())
            return;
        if (TGraphicsObject* obj = Live(h))
            f(obj);
    }
}

template <class F>
void TGraphicsFrame::ForEachVisible(const TObjectList& list, F f, bool descending) {
    ForEachLive(
        list,
        [&](TGraphicsObject* obj) {
            // Visibility is asked when the object's turn comes, so one hidden by an earlier
            // handler is passed over.
            if (obj->Visible())
                f(obj);
        },
        descending);
}

THQBaseWidget* TGraphicsFrame::FindWidget(std::uint32_t nID) const {
    return dynamic_cast<THQBaseWidget*>(GetGraphicsByID(nID));
}

TGraphicsObject* TGraphicsFrame::GetGraphicsByID(std::uint32_t nID) const {
    const auto it = m_lstObjects.find(IDKey(nID));
    return it == m_lstObjects.end() ? nullptr : it->second;
}

bool TGraphicsFrame::IsRegistered(const TGraphicsObject* obj) const {
    // Reads the object's own fields, so the pointer must still be valid; for an object that may
    // have been freed, keep the handle and use Live.
    return obj && obj->m_bRegistered && obj->m_pParentFrame == this;
}

std::vector<TGraphicsObject*> TGraphicsFrame::RootObjects() const { return m_lstObjectsRoot; }

bool TGraphicsFrame::AddGraphics(TGraphicsObject* obj) {
    FThread.check();
    // On a refusal nothing has changed and the caller still has the object. Only the object's own
    // ID is tested here; those of its children are tested as RegisterGraphics reaches them.
    if (!obj || obj->Parent() || m_lstObjects.count(IDKey(obj->ID())))
        return false;
    // Floating objects stay out of the top-level list, so RecalcLayout does not hand them to the
    // layout.
    if (obj->IsFloat()) {
        obj->SetParentFrame(this);
        const std::string key = IDKey(obj->ID());
        m_lstObjectsFloat[key] = obj;
        m_lstObjects[key] = obj;
        obj->m_bRegistered = true;
    } else {
        m_lstObjectsRoot.push_back(obj);
        RegisterGraphics(obj);
    }
    FireOnGlyphChange();
    return true;
}

bool TGraphicsFrame::RegisterGraphics(TGraphicsObject* obj) {
    FThread.check();
    const std::string key = IDKey(obj->ID());
    // A child with a taken ID is found here, since AddGraphics looks at the top object only. The
    // caller has to deal with the refused object.
    if (m_lstObjects.count(key)) {
        MessageBox("元件:" + key + " ID重复,可能会造成内存泄漏", kHintCaption, MB_OK);
        return false;
    }
    obj->SetParentFrame(this);
    // The container is entered before its children, so a child that carries its parent's ID is
    // refused too.
    m_lstObjects[key] = obj;
    obj->m_bRegistered = true;
    OnAddGraphics(obj);
    if (obj->IsContainer()) {
        if (auto* c = dynamic_cast<TContainerObject*>(obj)) {
            // Walks a copy, as TakeChild changes the container's own list.
            for (TGraphicsObject* child : std::vector<TGraphicsObject*>(c->Children())) {
                // A refused child would be held by a tree the frame frees
                // without ever reaching it: it goes now.
                if (!RegisterGraphics(child)) {
                    c->TakeChild(child);
                    // The child is out of the container by now; clearing its frame cuts the last
                    // tie before it is freed or left to its creator.
                    child->SetParentFrame(nullptr);
                    FreeObject(child);
                }
            }
        }
        m_lstObjectsContainer[key] = obj;
    }
    return true;
}

// Takes the object out of each list, stops its timers and ends a border drag on it, but does not
// free it. Afterwards Live and IsRegistered no longer accept it, even while it waits in the
// pending list.
void TGraphicsFrame::EraseFromLists(TGraphicsObject* obj) {
    eraseByIdentity(m_lstObjects, obj);
    eraseByIdentity(m_lstObjectsFloat, obj);
    eraseByIdentity(m_lstObjectsContainer, obj);
    m_lstObjectsRoot.erase(std::remove(m_lstObjectsRoot.begin(), m_lstObjectsRoot.end(), obj), m_lstObjectsRoot.end());
    obj->m_bRegistered = false;
    // An object out of the lists may be freed without the frame: no tick
    // may reach it.
    for (auto it = m_widgetTimers.begin(); it != m_widgetTimers.end();)
        if (it->second.owner == obj) {
            KillTimer(it->first);
            it = m_widgetTimers.erase(it);
        } else {
            ++it;
        }
    // Otherwise the next mouse release would resize an object that may already be deleted.
    if (m_objToSize == obj) {
        m_objToSize = nullptr;
        m_bdTypes = BorderHitTypes::hitNone;
        m_bInSizeState = false;
    }
}

// Removes a whole tree and frees each object in it. After the call the pointer may be dangling,
// unless the object waits for the end of a dispatch or belongs to its creator.
void TGraphicsFrame::UnregisterGraphics(TGraphicsObject* obj) {
    FThread.check();
    if (auto* c = dynamic_cast<TContainerObject*>(obj)) {
        const std::vector<TGraphicsObject*> children = c->Children();
        // The children are taken out first, so that the container's destructor does not free them
        // a second time; each is then unregistered and freed by itself.
        for (TGraphicsObject* child : children)
            c->TakeChild(child);
        for (TGraphicsObject* child : children)
            UnregisterGraphics(child);
    }
    EraseFromLists(obj);
    OnRemoveGraphics(obj);
    FreeObject(obj);
}

void TGraphicsFrame::FreeObject(TGraphicsObject* obj) {
    FThread.check();
    if (!obj)
        return;
    if (!obj->AutoDestroy()) {
        // Its creator frees it; it no longer belongs to this frame.
        if (obj->m_pParentFrame == this && !obj->m_bRegistered)
            obj->SetParentFrame(nullptr);
        return;
    }
    // During a dispatch one of the object's own methods may still be running further up the stack,
    // so the deletion waits for the last guard.
    if (m_nDispatch > 0)
        m_lstPendingFree.push_back(obj);
    else
        delete obj;
}

void TGraphicsFrame::RemoveGraphics(std::uint32_t nID) {
    if (TGraphicsObject* obj = GetGraphicsByID(nID))
        RemoveObject(obj);
}

void TGraphicsFrame::RemoveObject(TGraphicsObject* obj) {
    FThread.check();
    if (!obj)
        return;
    if (obj->IsFloat()) {
        EraseFromLists(obj);
        FreeObject(obj);
    } else {
        // The parent must let go first, or it would keep a pointer to a freed object and later
        // free it again.
        if (TGraphicsObject* parent = obj->Parent()) {
            if (auto* c = dynamic_cast<TContainerObject*>(parent))
                c->TakeChild(obj);
            else
                obj->SetParent(nullptr);
        }
        // A container goes through UnregisterGraphics, which takes its children along; any other
        // object is dropped directly.
        if (obj->IsContainer()) {
            UnregisterGraphics(obj);
        } else {
            EraseFromLists(obj);
            FreeObject(obj);
        }
    }
    FireOnGlyphChange();
}

void TGraphicsFrame::RemoveAllGraphics() {
    FThread.check();
    // Nothing is left to hear of the others' going.
    const bool glyph = FDisableOnGlyphChange;
    FDisableOnGlyphChange = true;
    // Each removal changes the list, so the front is read anew rather than walked with an
    // iterator. Top-level objects go first and take their children with them; the second loop gets
    // the floating objects and whatever else is still registered.
    while (!m_lstObjectsRoot.empty())
        RemoveObject(m_lstObjectsRoot.front());
    while (!m_lstObjects.empty())
        RemoveObject(m_lstObjects.begin()->second);
    FDisableOnGlyphChange = glyph;
}

void TGraphicsFrame::OuterRemoveGraphics(TGraphicsObject* obj) {
    // A container frees the children it holds.
    delete obj;
}

void TGraphicsFrame::OnAddGraphics(TGraphicsObject*) {}
void TGraphicsFrame::OnRemoveGraphics(TGraphicsObject*) {}
void TGraphicsFrame::OnTimer(std::uint32_t) {}

void TGraphicsFrame::FireOnGlyphChange() {
    if (FDisableOnGlyphChange)
        return;
    ForEachLive(m_lstObjects, [](TGraphicsObject* obj) { obj->OnGlyphChange(); });
}

void TGraphicsFrame::OnFrameShow() {
    // Set before the handlers run, so that they already see the new state.
    FIsFrameVisible = true;
    ForEachLive(m_lstObjects, [](TGraphicsObject* obj) { obj->OnFrameShow(); });
}

void TGraphicsFrame::OnFrameHide() {
    FIsFrameVisible = false;
    ForEachLive(m_lstObjects, [](TGraphicsObject* obj) { obj->OnFrameHide(); });
}

// ---- layout and focus ---------------------------------------------------------------

void TGraphicsFrame::RecalcLayout(bool bFireSizeChange) {
    if (FDisableLayoutControls)
        return;
    DispatchGuard guard(*this);
    // Runs after the layout even when a handler throws. It is declared after the guard and so ends
    // before it, while the guard can still tell whether the frame exists and before waiting
    // objects are freed.
    Finally after([this, &guard] {
        if (guard.Gone())
            return;
        ResetFocusObject();
        ReCreateRgn(true);
    });
    // A copy: the objects' show handlers may add or remove top-level objects.
    LayoutControls(ClientRect(), std::vector<TGraphicsObject*>(m_lstObjectsRoot), bFireSizeChange);
}

void TGraphicsFrame::ReCreateRgn(bool bDiffFloatObj) {
    // The region starts as the whole client area, from which visible floating objects are then
    // cut. What lies under them is thus not painted by the other objects.
    m_hRgnPaint = gfx::Region(ClientRect());
    m_bHasPaintRgn = true;
    if (!bDiffFloatObj)
        return;
    for (const auto& [key, obj] : m_lstObjectsFloat)
        if (obj->Visible())
            m_hRgnPaint.subtract(obj->GetControlRect());
}

// Does nothing while the remembered ID still belongs to an object. Otherwise the first object in
// the focus list that can take the focus and is visible gets it.
void TGraphicsFrame::ResetFocusObject() {
    if (GetGraphicsByID(FFocusedControlID))
        return;
    // A copy, since the calls on the objects may change the focus list.
    for (const std::uint32_t id : std::vector<std::uint32_t>(m_lstFocusedObjectIDList)) {
        TGraphicsObject* obj = GetGraphicsByID(id);
        if (obj && obj->CanGetFocus() && obj->Visible() && (!obj->Focused() || obj->ID() != FFocusedControlID)) {
            obj->SetFocused(true);
            FFocusedControlID = id;
            return;
        }
    }
}

void TGraphicsFrame::SetMyFocus() {
    if (m_host && !m_host->HasFocus())
        m_host->SetFocus();
}

void TGraphicsFrame::SetFocusedControlID(std::uint32_t nID) {
    FThread.check();
    // The old object hears of its loss before the new one gets the focus.
    if (TGraphicsObject* old = GetGraphicsByID(FFocusedControlID); old && old->Focused())
        old->SetFocused(false);
    TGraphicsObject* obj = GetGraphicsByID(nID);
    // A target that is missing, hidden or unable to take the focus leaves the choice to
    // ResetFocusObject.
    if (!obj || !obj->CanGetFocus() || !obj->Visible()) {
        ResetFocusObject();
        return;
    }
    if (!(obj->Focused() && FFocusedControlID == nID))
        obj->SetFocused(true);
}

// While the lock holds, painting draws nothing and SetChildManagedMouse is ignored. Taking it off
// sends OnSizeChange to each visible object, though no size need have changed.
void TGraphicsFrame::SetLockUpdate(bool v) {
    FThread.check();
    if (v == FLockUpdate)
        return;
    FLockUpdate = v;
    if (v)
        return;
    // The backgrounds are drawn again.
    ForEachVisible(m_lstObjects, [](TGraphicsObject* obj) { obj->OnSizeChange(); });
}

void TGraphicsFrame::SetChildManagedMouse(bool v) {
    // A change asked for under the lock is dropped, not kept for later.
    if (!FLockUpdate)
        FChildManagedMouse = v;
}

// ---- painting -----------------------------------------------------------------------

void TGraphicsFrame::InvalidateRect(const gfx::Rect& r, bool bErase) { InvalidateRegion(gfx::Region(r), bErase); }

void TGraphicsFrame::InvalidateRegion(const gfx::Region& r, bool bErase) {
    FThread.check();
    gfx::Region part = r;
    // Only the part inside the client area counts; if none is left, no paint is asked for.
    part.intersect(ClientRect());
    if (part.isEmpty())
        return;
    // The erase region is always added to together with the invalid one, so a part to be erased is
    // also painted.
    m_rgnInvalid.unite(part);
    if (bErase)
        m_rgnErase.unite(part);
    if (m_host)
        m_host->Update(part.bounds());
}

void TGraphicsFrame::RedrawWindow(const gfx::Rect& r, std::uint32_t flags) { RedrawWindow(gfx::Region(r), flags); }

void TGraphicsFrame::RedrawWindow(const gfx::Region& r, std::uint32_t flags) {
    FThread.check();
    if (flags & RDW_INVALIDATE)
        InvalidateRegion(r, (flags & RDW_ERASE) != 0);
    if ((flags & RDW_UPDATENOW) && m_host && !r.isEmpty()) {
        // Paints all that is invalid, not only `r`; the host is then asked to show the bounds of
        // `r` at once.
        UpdateWindow();
        m_host->Repaint(r.bounds());
    }
}

void TGraphicsFrame::UpdateWindow() {
    if (m_rgnInvalid.isEmpty())
        return;
    // Both regions are copied and cleared before anything is drawn. A paint handler that
    // invalidates again thus adds to the next paint, where clearing afterwards would lose its
    // request.
    const gfx::Region invalid = m_rgnInvalid;
    gfx::Region erase = m_rgnErase;
    erase.intersect(invalid);
    m_rgnInvalid = {};
    m_rgnErase = {};
    gfx::Canvas* dc = DC();
    // Locked, the paint only validates.
    if (!dc || FLockUpdate)
        return;
    DispatchGuard guard(*this);
    // Clip, origin and drawing tools are the canvas's shared state, so it is put back afterwards,
    // also when a handler throws.
    const gfx::CanvasState saved = dc->saveState();
    Finally restore([&] { dc->restoreState(saved); });
    if (!erase.isEmpty()) {
        // Backgrounds come first and only where erasing was asked for; the painting that follows
        // covers the whole invalid region.
        dc->setClipRegion(erase);
        WMEraseBkgnd(*dc);
    }
    dc->setClipRegion(invalid);
    WMPaint(*dc, invalid.bounds());
}

void TGraphicsFrame::PaintObject(gfx::Canvas& dc, TGraphicsObject* obj, const gfx::Rect& rcPaint) {
    const gfx::Rect r = obj->GetControlRect();
    gfx::Rect part;
    if (!gfx::intersectRect(part, r, rcPaint))
        return;
    // The object draws in coordinates of its own, with (0, 0) at its top left corner. For an
    // object at 100, 50, 300, 200 and a paint rectangle 250, 0, 400, 100, the common part is 250,
    // 50, 300, 100, which it receives as 150, 0, 200, 50.
    dc.setViewportOrg(r.topLeft());
    // Objects that are not active are drawn by WMEraseBkgnd instead.
    if (!obj->Activate())
        return;
    gfx::Rect rcRect{0, 0, r.width(), r.height()};
    gfx::Rect rcInvalidate = part.offset(-r.left, -r.top);
    obj->PaintGP(dc, rcRect, rcInvalidate);
}

gfx::Region TGraphicsFrame::ClipToPaintRegion(gfx::Canvas& dc) const {
    // Narrows the canvas clip to the paint region and answers the clip as it was. The callers need
    // the old one twice: to draw the floating objects, which the paint region leaves out, and to
    // restore the canvas at the end.
    const gfx::Region base = dc.hasClip() ? dc.clipRegion() : gfx::Region(dc.bounds());
    if (m_bHasPaintRgn) {
        gfx::Region clip = base;
        clip.intersect(m_hRgnPaint);
        dc.setClipRegion(clip);
    }
    return base;
}

void TGraphicsFrame::WMEraseBkgnd(gfx::Canvas& dc) {
    FThread.check();
    if (FLockUpdate)
        return;
    const gfx::Region base = ClipToPaintRegion(dc);
    Finally after([&] {
        dc.setClipRegion(base);
        dc.setViewportOrg({0, 0});
    });
    // The inactive objects, whole.
    const auto paintWhole = [&](TGraphicsObject* obj) {
        if (obj->Activate())
            return;
        const gfx::Rect r = obj->GetControlRect();
        dc.setViewportOrg(r.topLeft());
        gfx::Rect rcRect{0, 0, r.width(), r.height()};
        gfx::Rect rcInvalidate = rcRect;
        obj->PaintGP(dc, rcRect, rcInvalidate);
    };
    // Floating objects are passed over here and drawn last, over the others.
    ForEachVisible(m_lstObjects, [&](TGraphicsObject* obj) {
        if (obj->GPType() != kGPFloat)
            paintWhole(obj);
    });
    // The paint region has the floating objects cut out, so with that clip they would not show.
    dc.setClipRegion(base);
    ForEachVisible(m_lstObjectsFloat, paintWhole);
}

void TGraphicsFrame::WMPaint(gfx::Canvas& dc, const gfx::Rect& rcPaint) {
    FThread.check();
    const gfx::Region base = ClipToPaintRegion(dc);
    Finally after([&] {
        dc.setClipRegion(base);
        dc.setViewportOrg({0, 0});
    });
    const auto paint = [&](TGraphicsObject* obj) { PaintObject(dc, obj, rcPaint); };
    // Leaf objects, then the containers that hold them, then the floating
    // objects over everything, unclipped.
    ForEachVisible(
        m_lstObjects,
        [&](TGraphicsObject* obj) {
            // The two flags together are 6, so a type with either bit set is left for one of the
            // later passes.
            if (!(obj->GPType() & (kGPFloat | kGPContainer)))
                paint(obj);
        },
        true);
    ForEachVisible(m_lstObjectsContainer, paint, true);
    dc.setClipRegion(base);
    ForEachVisible(m_lstObjectsFloat, paint);
}

// ---- window messages ------------------------------------------------------------------

void TGraphicsFrame::WMSize() {
    DispatchGuard guard(*this);
    // Needed besides the layout, which returns early when layout is disabled and would leave the
    // region at the old window size.
    ReCreateRgn(true);
    RecalcLayout(true);
    if (!guard.Gone())
        InvalidateRect(ClientRect(), true);
}

void TGraphicsFrame::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    // Keys reach only the focused object; when the ID no longer belongs to one, the key is
    // dropped.
    if (TGraphicsObject* obj = GetGraphicsByID(FFocusedControlID))
        obj->OnKeyDown(CharCode, KeyData);
}

void TGraphicsFrame::OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData) {
    if (TGraphicsObject* obj = GetGraphicsByID(FFocusedControlID))
        obj->OnKeyUp(CharCode, KeyData);
}

void TGraphicsFrame::WMKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    DispatchGuard guard(*this);
    OnKeyDown(CharCode, KeyData);
}

void TGraphicsFrame::WMKeyUp(std::uint16_t CharCode, std::int32_t KeyData) {
    DispatchGuard guard(*this);
    OnKeyUp(CharCode, KeyData);
}

void TGraphicsFrame::WMSysKeyMenu(std::uint16_t CharCode) {
    DispatchGuard guard(*this);
    // Alt combinations take the same way as plain keys and are told apart by the Alt bit in the
    // key data.
    OnKeyDown(CharCode, kKeyDataAlt);
}

void TGraphicsFrame::WMMouseWheel(bool bUp) {
    DispatchGuard guard(*this);
    if (TGraphicsObject* obj = GetGraphicsByID(FFocusedControlID))
        obj->OnMouseWheel(bUp);
}

void TGraphicsFrame::WMSetFocus() {
    FThread.check();
    if (FDisableLayoutControls)
        return;
    DispatchGuard guard(*this);
    ForEachVisible(m_lstObjects, [](TGraphicsObject* obj) { obj->OnFrameGetFocus(); });
}

void TGraphicsFrame::WMKillFocus() {
    DispatchGuard guard(*this);
    ForEachVisible(m_lstObjects, [](TGraphicsObject* obj) { obj->OnFrameKillFocus(); });
}

void TGraphicsFrame::WMLButtonDown(std::uint32_t keys, gfx::Point pt) {
    DispatchGuard guard(*this);
    SetMyFocus();
    // The last mouse move decided whether the pointer is on a border that can be dragged. If so,
    // the press starts the drag and no object gets it.
    if (m_bdTypes != BorderHitTypes::hitNone && m_objToSize) {
        UpdateBorderCursor();
        m_bInSizeState = true;
        if (!FChildManagedMouse)
            SetCapture();
        // The feedback line is drawn straight on the window surface, and the lock keeps paints
        // from going over it during the drag.
        SetLockUpdate(true);
        m_ptSizeBegin = pt;
        const gfx::Rect r = m_objToSize->GetControlRect();
        // Remembers the two ends of the dragged edge, from which DrawSizeLine offsets the line.
        // For the right border of an object at 0, 0, 300, 400 they are (300, 0) and (300, 400).
        switch (m_bdTypes) {
            case BorderHitTypes::hitLeft:
                m_ptSizeStart1 = {r.left, r.top};
                m_ptSizeStart2 = {r.left, r.bottom};
                break;
            case BorderHitTypes::hitRight:
                m_ptSizeStart1 = {r.right, r.top};
                m_ptSizeStart2 = {r.right, r.bottom};
                break;
            case BorderHitTypes::hitTop:
                m_ptSizeStart1 = {r.left, r.top};
                m_ptSizeStart2 = {r.right, r.top};
                break;
            default:
                m_ptSizeStart1 = {r.left, r.bottom};
                m_ptSizeStart2 = {r.right, r.bottom};
                break;
        }
        return;
    }
    // Floating objects lie on top: when one is under the mouse, the general round is left out.
    // That round covers them as well, so without the test they would get the press twice.
    if (!RouteToFloats(keys, pt, &TGraphicsObject::OnLButtonDown) && !guard.Gone())
        Route(keys, pt, &TGraphicsObject::OnLButtonDown);
}

template <class F>
void TGraphicsFrame::ForEachShownAtEvent(F f) {
    // An input goes to the objects shown when it came: a handler that shows
    // another (a menu choice that turns the page to its K-line) does not
    // hand that one the same press.
    std::vector<std::uint32_t> shown;
    ForEachVisible(m_lstObjects, [&](TGraphicsObject* obj) { shown.push_back(obj->Handle()); });
    const std::weak_ptr<const int> alive = m_alive;
    for (const std::uint32_t h : shown) {
        if (alive.expired())
            return;
        // The object must have been visible when the input came and still be so at its turn.
        if (TGraphicsObject* obj = Live(h); obj && obj->Visible())
            f(obj);
    }
}

void TGraphicsFrame::Route(std::uint32_t keys, gfx::Point pt, TMouseHandler handler) {
    // Each object gets a point of its own: the handlers may change it.
    ForEachShownAtEvent([&](TGraphicsObject* obj) {
        gfx::Point p = pt;
        (obj->*handler)(keys, p);
    });
}

bool TGraphicsFrame::RouteToFloats(std::uint32_t keys, gfx::Point pt, TMouseHandler handler) {
    bool hit = false;
    ForEachVisible(m_lstObjectsFloat, [&](TGraphicsObject* obj) {
        // Unlike Route, this asks for the position: each visible floating object under the point
        // gets the event, and one is enough to answer true, whatever its handler returns.
        if (!obj->GetControlRect().contains(pt))
            return;
        gfx::Point p = pt;
        (obj->*handler)(keys, p);
        hit = true;
    });
    return hit;
}

// Drawn in XOR mode, the same line a second time brings back the pixels below it. The rectangle is
// widened by 1 because a straight line's own has no area: (300, 0) to (300, 400) becomes 299, -1,
// 301, 401.
void TGraphicsFrame::XorLine(gfx::Canvas& dc, gfx::Point a, gfx::Point b) {
    dc.moveTo(a);
    dc.lineTo(b);
    if (m_host)
        m_host->Update(
            gfx::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}.inflate(1, 1));
}

void TGraphicsFrame::DrawSizeLine(gfx::Point pt) {
    gfx::Canvas* dc = DC();
    if (!dc)
        return;
    gfx::ScopedRop rop(*dc, gfx::Rop2::Xor);
    gfx::ScopedPen pen(*dc, gfx::Pen::solid(0xFFFFFF));
    gfx::ScopedBrush brush(*dc, gfx::Brush::null());
    // An x of -1 means that no line is on the surface yet. Otherwise the old line is drawn once
    // more, which removes it, before the new one appears.
    if (m_ptDrawLast1.x != -1)
        XorLine(*dc, m_ptDrawLast1, m_ptDrawLast2);
    const bool horizontal = m_bdTypes == BorderHitTypes::hitLeft || m_bdTypes == BorderHitTypes::hitRight;
    // The line moves across the dragged edge only. With a press at x = 298 and the edge at 300, a
    // mouse at 350 gives dx = 52 and a line at 352.
    const int dx = horizontal ? pt.x - m_ptSizeBegin.x : 0;
    const int dy = horizontal ? 0 : pt.y - m_ptSizeBegin.y;
    m_ptDrawLast1 = {m_ptSizeStart1.x + dx, m_ptSizeStart1.y + dy};
    m_ptDrawLast2 = {m_ptSizeStart2.x + dx, m_ptSizeStart2.y + dy};
    XorLine(*dc, m_ptDrawLast1, m_ptDrawLast2);
}

void TGraphicsFrame::WMMouseMove(std::uint32_t keys, gfx::Point pt) {
    if (FEnableMouseQuiver) {
        // Moves of up to 2 pixels in both directions are ignored as trembling. The remembered
        // point changes only with an accepted move, so slow movement adds up: from 100, the moves
        // to 101 and 102 are dropped and 103 gets through.
        if (std::abs(pt.x - m_ptMouseLast.x) <= 2 && std::abs(pt.y - m_ptMouseLast.y) <= 2)
            return;
        m_ptMouseLast = pt;
    }
    DispatchGuard guard(*this);
    // During a border drag the moves only shift the line; the objects do not hear of them.
    if (m_bInSizeState) {
        DrawSizeLine(pt);
        return;
    }
    m_bdTypes = BorderHitTypes::hitNone;
    const bool floatHit = RouteToFloats(keys, pt, &TGraphicsObject::OnMouseMove);
    if (!floatHit && !guard.Gone())
        Route(keys, pt, &TGraphicsObject::OnMouseMove);
    if (guard.Gone() || floatHit || FInMouseOperator)
        return;
    TGraphicsObject* taken = nullptr;
    TGraphicsObject* remembered = nullptr;
    for (const auto& [key, obj] : m_lstObjects) {
        if (!obj->Visible() || !obj->CanResize())
            continue;
        BorderHitTypes bd = BorderHitTypes::hitNone;
        if (obj->HitTest(pt, bd) != HitTypes::hitBorder)
            continue;
        const TAlign a = obj->Align();
        // A docked object can be dragged only by the edge opposite its docking side, so one
        // aligned to the top is sized by its bottom. The first match ends the search.
        if ((a == TAlign::alTop && bd == BorderHitTypes::hitBottom) ||
            (a == TAlign::alBottom && bd == BorderHitTypes::hitTop) ||
            (a == TAlign::alLeft && bd == BorderHitTypes::hitRight) ||
            (a == TAlign::alRight && bd == BorderHitTypes::hitLeft)) {
            m_bdTypes = bd;
            taken = obj;
            break;
        }
        // An object that fills the rest is a second choice, used if no docked one matches. It
        // needs an initial height of 0 for its right border or an initial width of 0 for its
        // bottom border; of several, the last one found counts.
        if (a == TAlign::alClient && ((obj->InitWidth() == 0 && bd == BorderHitTypes::hitBottom) ||
                                      (obj->InitHeight() == 0 && bd == BorderHitTypes::hitRight))) {
            remembered = obj;
            m_bdTypes = bd;
        }
    }
    // With no match m_objToSize keeps its old value. That has no effect on a press, which also
    // asks for a border type, and this was reset to none above.
    if (taken)
        m_objToSize = taken;
    else if (remembered)
        m_objToSize = remembered;
    UpdateBorderCursor();
}

void TGraphicsFrame::UpdateBorderCursor() {
    if (FChildManagedMouse || !m_host)
        return;
    if (m_bdTypes != BorderHitTypes::hitNone) {
        const gfx::Point pos = m_host->CursorPos();
        const gfx::Rect client = ClientRect();
        bool nearEdge = false;
        // Within 5 pixels of the client edge on the border's own side, cursor and capture stay as
        // they are. With a client right of 800, a right border and the mouse at 796, the distance
        // is 4 and nothing is set.
        switch (m_bdTypes) {
            case BorderHitTypes::hitLeft:
                nearEdge = pos.x - client.left <= 5;
                break;
            case BorderHitTypes::hitRight:
                nearEdge = client.right - pos.x <= 5;
                break;
            case BorderHitTypes::hitTop:
                nearEdge = pos.y - client.top <= 5;
                break;
            default:
                nearEdge = client.bottom - pos.y <= 5;
                break;
        }
        if (nearEdge)
            return;
        const bool horizontal = m_bdTypes == BorderHitTypes::hitLeft || m_bdTypes == BorderHitTypes::hitRight;
        m_host->SetCursor(horizontal ? TCursor::crSizeWE : TCursor::crSizeNS);
        // With the capture the frame also hears the move that leaves the border. The flag notes
        // that cursor and capture were set here, so that the branch below takes back only its own.
        SetCapture();
        m_bInHitBorderState = true;
    } else if (m_bInHitBorderState) {
        m_bInHitBorderState = false;
        m_host->SetCursor(TCursor::crDefault);
        ReleaseCapture();
    }
}

void TGraphicsFrame::WMLButtonUp(std::uint32_t keys, gfx::Point pt) {
    DispatchGuard guard(*this);
    if (m_bInSizeState) {
        ReCreateRgn(true);
        // The lock goes before the new layout, since otherwise nothing would be drawn and
        // SetChildManagedMouse would stay without effect.
        SetLockUpdate(false);
        ReleaseCapture();
        UpdateBorderCursor();
        m_bInSizeState = false;
        const int dx = pt.x - m_ptSizeBegin.x;
        const int dy = pt.y - m_ptSizeBegin.y;
        // The feedback line goes with the drag.
        if (m_ptDrawLast1.x != -1)
            if (gfx::Canvas* dc = DC()) {
                gfx::ScopedRop rop(*dc, gfx::Rop2::Xor);
                gfx::ScopedPen pen(*dc, gfx::Pen::solid(0xFFFFFF));
                XorLine(*dc, m_ptDrawLast1, m_ptDrawLast2);
            }
        // Marks that no line is drawn; otherwise the next drag would begin by drawing this old
        // line again.
        m_ptDrawLast1 = m_ptDrawLast2 = {-1, -1};
        if (TGraphicsObject* obj = m_objToSize) {
            const gfx::Rect r = obj->GetControlRect();
            const int w = r.width(), h = r.height();
            const bool sideways = m_bdTypes == BorderHitTypes::hitLeft || m_bdTypes == BorderHitTypes::hitRight;
            auto* parent = dynamic_cast<TContainerObject*>(obj->Parent());
            // An object that fills the rest is sized by its initial width or height, held to its
            // minimum; others get their width or height directly. On a left or top border the sign
            // turns: a width of 200 with dx = -20 becomes 220.
            if (obj->Align() == TAlign::alClient) {
                switch (m_bdTypes) {
                    case BorderHitTypes::hitLeft:
                        obj->SetInitWidth(std::max(w - dx, obj->MinWidth()));
                        break;
                    case BorderHitTypes::hitRight:
                        obj->SetInitWidth(std::max(w + dx, obj->MinWidth()));
                        break;
                    case BorderHitTypes::hitTop:
                        obj->SetInitHeight(std::max(h - dy, obj->MinHeight()));
                        break;
                    default:
                        obj->SetInitHeight(std::max(h + dy, obj->MinHeight()));
                        break;
                }
                // The other children keep the sizes they have now.
                if (parent)
                    for (TGraphicsObject* sibling : parent->Children()) {
                        if (sibling == obj || !sibling->Visible())
                            continue;
                        const gfx::Rect sr = sibling->GetControlRect();
                        if (sideways)
                            sibling->SetInitWidth(sr.width());
                        else
                            sibling->SetInitHeight(sr.height());
                    }
            } else {
                switch (m_bdTypes) {
                    case BorderHitTypes::hitLeft:
                        obj->SetWidth(w - dx);
                        break;
                    case BorderHitTypes::hitRight:
                        obj->SetWidth(w + dx);
                        break;
                    case BorderHitTypes::hitTop:
                        obj->SetHeight(h - dy);
                        break;
                    default:
                        obj->SetHeight(h + dy);
                        break;
                }
            }
            // The object is marked as not laid out, then only its parent container is arranged
            // again, or the whole frame for a top-level object.
            obj->SetLayouted(false);
            if (parent)
                parent->RelayOut(true);
            else
                RecalcLayout(true);
        }
    } else {
        // The release goes to each shown object wherever the mouse is, so a control pressed
        // earlier can drop its pressed state even when the mouse has left it.
        Route(keys, pt, &TGraphicsObject::OnLButtonUp);
    }
    // Comes after the handlers, which can still read who started the drag. Text and data stay; the
    // null sender alone says that no drag is under way.
    if (!guard.Gone())
        m_varDragData.sender = nullptr;
}

void TGraphicsFrame::WMLButtonDblClk(std::uint32_t keys, gfx::Point pt) {
    DispatchGuard guard(*this);
    ForEachShownAtEvent([&](TGraphicsObject* obj) {
        gfx::Point p = pt;
        // Caught for each object by itself, so after one failure the others still get the double
        // click.
        try {
            obj->OnLButtonDblClk(keys, p);
        } catch (...) {
            // Double-click handlers' failures are swallowed, as they always were.
        }
    });
}

void TGraphicsFrame::WMRButtonDown(std::uint32_t keys, gfx::Point pt) {
    DispatchGuard guard(*this);
    SetMyFocus();
    Route(keys, pt, &TGraphicsObject::OnRButtonDown);
}

void TGraphicsFrame::WMRButtonDblClk(std::uint32_t keys, gfx::Point pt) {
    DispatchGuard guard(*this);
    SetMyFocus();
    Route(keys, pt, &TGraphicsObject::OnRButtonDblClk);
}

void TGraphicsFrame::WMRButtonUp(std::uint32_t keys, gfx::Point pt) {
    DispatchGuard guard(*this);
    Route(keys, pt, &TGraphicsObject::OnRButtonUp);
}

void TGraphicsFrame::WMCaptureChanged(std::intptr_t AHandle) {
    DispatchGuard guard(*this);
    ForEachVisible(m_lstObjects, [&](TGraphicsObject* obj) { obj->OnCaptureChanged(AHandle); });
}

void TGraphicsFrame::WMTimer(std::uint32_t id) {
    DispatchGuard guard(*this);
    // IDs given out by SetWidgetTimer are looked up first; any other timer goes to OnTimer.
    if (auto it = m_widgetTimers.find(id); it != m_widgetTimers.end()) {
        // A copy: the tick may kill its own timer.
        const std::function<void()> tick = it->second.onTick;
        tick();
        return;
    }
    OnTimer(id);
}

// ---- posted messages ------------------------------------------------------------------

void TGraphicsFrame::PostNewsDataUpdate(TGraphicsObject* widget) {
    FThread.check();
    if (!widget)
        return;
    // The message names the widget by its handle: a widget gone or moved to
    // another frame by then is not reached.
    const std::uint32_t handle = widget->Handle();
    m_msgs.post([this, handle] {
        DispatchGuard guard(*this);
        // A null from Live and a widget without news data both end as null here, and the message
        // is dropped.
        if (auto* news = dynamic_cast<INewsDataWidget*>(Live(handle)))
            news->UpdateNewsData();
    });
}

void TGraphicsFrame::QueueAsyncScript(std::string text) {
    FThread.check();
    // Each script is queued together with one message to run it, so the page's own call returns
    // before the script starts.
    m_lstAsyncScript.push_back(std::move(text));
    m_msgs.post([this] { RunAsyncScripts(); });
}

void TGraphicsFrame::RunAsyncScripts() {
    DispatchGuard guard(*this);
    // What is queued now; a script queued on the way has its own message.
    std::size_t n = m_lstAsyncScript.size();
    // The count is fixed at the start, but a nested run may empty the queue and a script may free
    // the frame, so both are asked again before each step.
    while (n-- > 0 && !guard.Gone() && !m_lstAsyncScript.empty()) {
        const std::string text = std::move(m_lstAsyncScript.front());
        m_lstAsyncScript.pop_front();
        try {
            const std::string answer = EvalScriptText(text);
            // A script can fail without throwing: its answer then begins with "ERR: ". Either way
            // the failure is traced and the next script runs.
            if (answer.rfind("ERR: ", 0) == 0)
                core::ZrTrace("[GraphicsFrame] page script failed: " + text + " -> " + answer);
        } catch (const std::exception& e) {
            core::ZrTrace("[GraphicsFrame] page script failed: " + text + " -> " + e.what());
        } catch (...) {
            core::ZrTrace("[GraphicsFrame] page script failed: " + text);
        }
    }
}

// ---- window services -----------------------------------------------------------------

void TGraphicsFrame::SetCapture() {
    if (m_host)
        m_host->SetCapture();
}

void TGraphicsFrame::ReleaseCapture() {
    if (m_host)
        m_host->ReleaseCapture();
}

void TGraphicsFrame::SetScreenCursor(TCursor c) {
    if (m_host)
        m_host->SetCursor(c);
}

int TGraphicsFrame::MessageBox(const std::string& text, const std::string& caption, int buttons) {
    return m_host ? m_host->MessageBox(text, caption, buttons) : ownerlessMessageBox(text, caption, buttons);
}

void TGraphicsFrame::SetTimer(std::uint32_t id, std::uint32_t intervalMs) {
    FThread.check();
    if (m_host)
        m_host->SetTimer(id, intervalMs);
}

void TGraphicsFrame::KillTimer(std::uint32_t id) {
    FThread.check();
    if (m_host)
        m_host->KillTimer(id);
}

std::uint32_t TGraphicsFrame::SetWidgetTimer(TGraphicsObject* owner, std::uint32_t intervalMs,
                                             std::function<void()> onTick) {
    FThread.check();
    // Numbers only count up, so an ID from a stopped timer does not soon come to mean another one.
    // The entry is stored before the timer starts, and EraseFromLists removes it with its owner.
    const std::uint32_t id = ++m_nLastWidgetTimer;
    m_widgetTimers[id] = {owner, std::move(onTick)};
    SetTimer(id, intervalMs);
    return id;
}

void TGraphicsFrame::KillWidgetTimer(TGraphicsObject* owner, std::uint32_t id) {
    FThread.check();
    const auto it = m_widgetTimers.find(id);
    // The owner must match, so a widget cannot stop another's timer by passing a wrong ID; an ID
    // already stopped is ignored.
    if (it == m_widgetTimers.end() || it->second.owner != owner)
        return;
    m_widgetTimers.erase(it);
    KillTimer(id);
}

ZrPtr<IZrSecurity> TGraphicsFrame::GetSecurityByCode(const std::string& code) const { return AppSecurityByCode(code); }

ZrPtr<IZrSecurity> TGraphicsFrame::AppSecurityByCode(const std::string& code) {
    // Each step may be missing, for instance before the add-in is set; the answer is then null,
    // which callers have to expect.
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    const ZrPtr<IZrContext> context = addIn ? addIn->GetContext() : nullptr;
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    return cache ? cache->GetSecurity(code) : nullptr;
}

}  // namespace widgets
