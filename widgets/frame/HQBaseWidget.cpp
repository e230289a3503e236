/*
 * Gives a graphics object its page-script events, its lifecycle steps, and its links to a hosted
 * form, a font manager and other widgets. Most event overrides run the base handler first and then
 * the widget's script through RunEvent, which puts the widget's handle before the arguments and
 * hands the call to DoEvent for the frame to evaluate. OnInitialize must run once the widget has
 * its frame and stands in the page tree, because it takes the colour scheme from the one and
 * resolves associated widgets in the other. Showing and hiding steer data requests through
 * m_bHadLoadedData, m_bShouldUpdate and the request flags.
 */
#include "widgets/frame/HQBaseWidget.h"

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"
#include "widgets/UFontMgr.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GPButton.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/menus/GPContextMenu.h"
#include "widgets/plugin/GraphicsObjectIntf.h"

#include <functional>

namespace widgets {

namespace {

using quotedata::ScriptInteger;

std::string scriptBool(bool b) { return b ? "true" : "false"; }

}  // namespace

const std::vector<std::string>& THQBaseWidget::ScriptEventNames() {
    // The order must match TScriptEvent, since a position in this list and the enum value both
    // index m_scriptEvents. For example, "s_onrbuttondown" stands at position 2 here and is 2 in
    // the enum; a name moved in one place alone would attach scripts to the wrong event.
    static const std::vector<std::string> names = {
        "s_oninitializeshow", "s_onglyphchange",    "s_onrbuttondown",    "s_onkeydown",
        "s_onshortkey",       "s_onlbuttondblclk",  "s_onfirstshow",      "s_onuserconfigchange",
        "s_oninitialize",     "s_onrbuttonup",      "s_onkeyup",          "s_onframeshow",
        "s_onshow",           "s_onkillfocus",      "s_onpredestroy",     "s_onlbuttondown",
        "s_ondestroy",        "s_onframehide",      "s_onframekillfocus", "s_ontrackboxend",
        "s_onchangevisible",  "s_onmousemove",      "s_onlbuttonup",      "s_oncreate",
        "s_onframegetfocus",  "s_ongetfocus",       "s_onposchange",      "s_oncleandata",
        "s_onsizechange",     "s_oncapturechanged", "s_onmousewheel",     "s_oninitializeonce",
    };
    return names;
}

// The vector gets its full size here, so every enum value is a valid index and an unset event
// reads as an empty string.
THQBaseWidget::THQBaseWidget() : m_scriptEvents(kScriptEventCount) {
    // No frame holds a widget under construction, so s_oncreate never finds one.
    RunEvent(s_oncreate);
}

THQBaseWidget::~THQBaseWidget() {
    // Scripts that name the widget from now on find it gone.
    const std::uint32_t handle = Handle();
    ForgetHandle();
    // The owner key stays empty until GetFont has found a manager, so a widget that never asked
    // for a font has nothing to release.
    if (m_fontMgr && !m_strFontOwner.empty())
        m_fontMgr->GC(m_strFontOwner);
    // Calls DoEvent with the number saved above instead of RunEvent, which would read the handle
    // again after it was given up.
    if (m_pParentFrame && !m_scriptEvents[s_ondestroy].empty()) {
        std::string ignored;
        DoEvent(m_scriptEvents[s_ondestroy], {ScriptInteger(handle)}, ignored);
    }
}

// ---- script events ---------------------------------------------------------------

void THQBaseWidget::DoEvent(const std::string& AName, const std::vector<std::string>& AArgs, std::string& result) {
    Thread().check();
    if (!m_pParentFrame)
        return;
    // The call is evaluated in the context named after the frame: a frame named main gives the
    // prefix (context 'main).
    const std::string prefix = "(context '" + m_pParentFrame->GetFrameName() + ")";
    result = m_pParentFrame->EvalScriptText(quotedata::ScriptCall(AName, AArgs, prefix, ""));
}

void THQBaseWidget::DoScriptAsync(const std::string& AName, const std::vector<std::string>& AArgs) {
    Thread().check();
    if (!m_pParentFrame)
        return;
    const std::string prefix = "(context '" + m_pParentFrame->GetFrameName() + ")";
    // The call text is built now, so the arguments and the context name are those of the moment of
    // queuing, not of the moment it runs.
    m_pParentFrame->QueueAsyncScript(quotedata::ScriptCall(AName, AArgs, prefix, ""));
}

// Takes the arguments by value so that the handle can be put in front. A left press at (30, 12)
// with flags 1 on the widget with handle 7 thus passes 7, 1, 30, 12. The script's answer is
// dropped, so a script cannot change what an event handler returns.
void THQBaseWidget::RunEvent(TScriptEvent e, std::vector<std::string> args) {
    Thread().check();
    if (m_scriptEvents.size() <= e || m_scriptEvents[e].empty() || !m_pParentFrame)
        return;
    args.insert(args.begin(), ScriptInteger(Handle()));
    std::string ignored;
    DoEvent(m_scriptEvents[e], args, ignored);
}

void THQBaseWidget::RunMouseEvent(TScriptEvent e, std::uint32_t uFlags, gfx::Point pt) {
    RunEvent(e, {ScriptInteger(uFlags), ScriptInteger(pt.x), ScriptInteger(pt.y)});
}

// ---- lifecycle ---------------------------------------------------------------------

void THQBaseWidget::PreDestroy() { RunEvent(s_onpredestroy); }

// The script runs last, so that it finds the colour scheme, the code relations, the associated
// widgets and the menu already set up. Without a frame the colour scheme stays as it was.
void THQBaseWidget::OnInitialize() {
    if (m_pParentFrame)
        m_ColorMgr = m_pParentFrame->GetColorMgr();
    InitCodeRelate();
    InitNotifyCode();
    InitAssocWidgets();
    if (m_menuPopup)
        m_menuPopup->InitMenu();
    RunEvent(s_oninitialize);
}

void THQBaseWidget::LoadConfig(const bindoka::TBinNode& node) {
    Thread().check();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const bindoka::TBinNode child = node.Child(i);
        // Each matching child makes a new menu in place of the one before, so with two of them the
        // last one stays.
        if (platform::text::asciiEqualNoCase(child.Name(), "CONTEXTMENU"))
            NewContextMenu().ParserMenu(child);
    }
}

TGPContextMenu& THQBaseWidget::NewContextMenu() {
    // Replacing the menu frees the old one, so pointers obtained earlier from ContextMenu() are no
    // longer valid.
    m_menuPopup = std::make_unique<TGPContextMenu>(this);
    return *m_menuPopup;
}

quarnix::IGraphicsObject* THQBaseWidget::GetParentIntf() {
    if (!m_intf)
        m_intf = std::make_unique<TGraphicsObjectIntf>(*this);
    return m_intf.get();
}

void THQBaseWidget::PopupMenu(int nX, int nY) {
    Thread().check();
    if (m_menuPopup)
        m_menuPopup->Popup(nX, nY);
}

void THQBaseWidget::OnInitializeShow() {
    // Both flags change before the script runs, so a nested OnShow does not start this again, and
    // a request the script itself makes stays pending for a later show. Over three calls
    // s_oninitializeshow runs three times but OnInitializeOnce only the first time.
    FOnInitializeShowed = true;
    FShouldDoInitializeShow = false;
    RunEvent(s_oninitializeshow);
    if (!m_bInitializeShowed) {
        m_bInitializeShowed = true;
        OnInitializeOnce();
    }
}

void THQBaseWidget::OnInitializeOnce() { RunEvent(s_oninitializeonce); }

void THQBaseWidget::OnFirstShow() {
    TGraphicsObject::OnFirstShow();
    RunEvent(s_onfirstshow);
    if (FShowCloseButton) {
        if (!FBtnClose) {
            FBtnClose = new TGPButtonClose(this);
            // The click goes to the virtual OnClickedCloseButton, so a subclass's override
            // receives it.
            FBtnClose->Clicked = [this](TGPVirtualControl* sender, gfx::Point pt) { OnClickedCloseButton(sender, pt); };
        }
        FBtnClose->SetRect(GetCloseButtonRect());
        FBtnClose->SetShowHandCursor(true);
    } else {
        delete FBtnClose;
        FBtnClose = nullptr;
    }
}

void THQBaseWidget::OnShow() {
    TGraphicsObject::OnShow();
    RunEvent(s_onshow);
    // An update put off earlier is delivered after s_onshow and before any initialize-show step.
    // The flag is cleared first, so the handler may ask for another update.
    if (m_bShouldUpdate) {
        m_bShouldUpdate = false;
        OnDataUpdate(false);
    }
    if (FShouldDoInitializeShow)
        OnInitializeShow();
}

void THQBaseWidget::OnShortKey() { RunEvent(s_onshortkey); }

void THQBaseWidget::OnCleanData() {
    OnDataUpdate(false);
    RunEvent(s_oncleandata);
}

void THQBaseWidget::OnUserConfigChange(std::uint32_t dwType) {
    if (TGPFormEvents* e = FormEvents())
        e->OnUserConfigChange(dwType);
    RunEvent(s_onuserconfigchange);
}

void THQBaseWidget::OnBeforeChangeCode() {
    if (TGPFormEvents* e = FormEvents())
        e->OnBeforeChangeCode();
}

void THQBaseWidget::OnChangeCode() {
    // A pending update and the loaded mark belong to the previous code, so both are dropped before
    // anyone hears of the new one. Clearing the mark also lets the next OnChangeVisible that shows
    // the widget request data again.
    Thread().check();
    m_bShouldUpdate = false;
    m_bHadLoadedData = false;
    if (TGPFormEvents* e = FormEvents()) {
        // The form's copy of the code is set before its handler runs, so the handler already reads
        // the new code there.
        e->m_code = m_code;
        e->OnChangeCode();
    }
    if (FUpdateOnChangeCode)
        OnDataUpdate(false);
}

void THQBaseWidget::OnDataUpdate(bool) {
    Thread().check();
    m_bShouldUpdate = false;
    if (TGPFormEvents* e = FormEvents())
        e->OnDataUpdate();
}

// ---- events of the graphics object ----------------------------------------------

bool THQBaseWidget::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // The point is passed by reference, so the script gets it as the base handler left it. The
    // answer is the base's alone; the other mouse handlers that call the base first work the same
    // way.
    const bool r = TGraphicsObject::OnLButtonDown(uFlags, ptMouse);
    RunMouseEvent(s_onlbuttondown, uFlags, ptMouse);
    return r;
}

bool THQBaseWidget::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool r = TGraphicsObject::OnLButtonDblClk(uFlags, ptMouse);
    RunMouseEvent(s_onlbuttondblclk, uFlags, ptMouse);
    return r;
}

bool THQBaseWidget::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // The virtual controls never see a right-button press.
    RunMouseEvent(s_onrbuttondown, uFlags, ptMouse);
    return false;
}

bool THQBaseWidget::OnRButtonDblClk(std::uint32_t, gfx::Point&) { return false; }

bool THQBaseWidget::OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool r = TGraphicsObject::OnLButtonUp(uFlags, ptMouse);
    RunMouseEvent(s_onlbuttonup, uFlags, ptMouse);
    return r;
}

bool THQBaseWidget::OnRButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool r = TGraphicsObject::OnRButtonUp(uFlags, ptMouse);
    RunMouseEvent(s_onrbuttonup, uFlags, ptMouse);
    return r;
}

// s_onmousemove is stored but never run.
bool THQBaseWidget::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    return TGraphicsObject::OnMouseMove(uFlags, ptMouse);
}

bool THQBaseWidget::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    const bool r = TGraphicsObject::OnKeyDown(CharCode, KeyData);
    RunEvent(s_onkeydown, {ScriptInteger(CharCode), ScriptInteger(KeyData)});
    return r;
}

bool THQBaseWidget::OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData) {
    const bool r = TGraphicsObject::OnKeyUp(CharCode, KeyData);
    RunEvent(s_onkeyup, {ScriptInteger(CharCode), ScriptInteger(KeyData)});
    return r;
}

bool THQBaseWidget::OnMouseWheel(bool bUp) {
    const bool r = TGraphicsObject::OnMouseWheel(bUp);
    RunEvent(s_onmousewheel, {scriptBool(bUp)});
    return r;
}

void THQBaseWidget::OnCaptureChanged(std::intptr_t AHandle) {
    TGraphicsObject::OnCaptureChanged(AHandle);
    RunEvent(s_oncapturechanged, {ScriptInteger(AHandle)});
}

void THQBaseWidget::OnGetFocus() {
    TGraphicsObject::OnGetFocus();
    RunEvent(s_ongetfocus);
}

void THQBaseWidget::OnKillFocus() {
    TGraphicsObject::OnKillFocus();
    RunEvent(s_onkillfocus);
}

void THQBaseWidget::OnFrameGetFocus() {
    TGraphicsObject::OnFrameGetFocus();
    RunEvent(s_onframegetfocus);
}

void THQBaseWidget::OnFrameKillFocus() {
    TGraphicsObject::OnFrameKillFocus();
    RunEvent(s_onframekillfocus);
}

void THQBaseWidget::OnSizeChange() {
    // The button hangs on the right edge, so it moves with the width. It is placed before the base
    // handler and the script run, from m_rcControl, which must already hold the new size.
    if (FBtnClose)
        FBtnClose->SetRect(GetCloseButtonRect());
    TGraphicsObject::OnSizeChange();
    RunEvent(s_onsizechange);
}

void THQBaseWidget::OnPosChange() {
    TGraphicsObject::OnPosChange();
    RunEvent(s_onposchange);
}

void THQBaseWidget::OnGlyphChange() {
    TGraphicsObject::OnGlyphChange();
    // Associations depend on the page tree and on the shared data object, so they are collected
    // again before the script can ask for them.
    InitAssocWidgets();
    RunEvent(s_onglyphchange);
}

void THQBaseWidget::OnChangeVisible(bool bFireSource) {
    TGraphicsObject::OnChangeVisible(bFireSource);
    if (m_pParentFrame) {
        // Hiding clears the loaded mark when either request flag is set, and also unsubscribes for
        // FRequestMaster, so the next showing asks for the data anew. With neither flag the mark
        // survives, and showing the widget again resubscribes without a new request. Visibility
        // here includes the parent's, so a hidden container counts as hiding its widget.
        if (!GetVisible()) {
            if (FRequestMaster) {
                if (IHQNetAdapter* net = m_pParentFrame->GetNetAdapter())
                    net->UnSubscribeData(this);
                m_bHadLoadedData = false;
            }
            if (FRequestHis)
                m_bHadLoadedData = false;
        } else if (!m_pParentFrame->DisableOnVisibleFireRequest()) {
            Resubscribe();
            if (!HadLoadedData())
                FireRequest();
        }
    }
    RunEvent(s_onchangevisible, {scriptBool(bFireSource)});
}

void THQBaseWidget::OnFrameShow() {
    TGraphicsObject::OnFrameShow();
    RunEvent(s_onframeshow);
}

void THQBaseWidget::OnFrameHide() {
    TGraphicsObject::OnFrameHide();
    RunEvent(s_onframehide);
}

void THQBaseWidget::OnTrackBoxEnd(const gfx::Rect& rc) {
    TGraphicsObject::OnTrackBoxEnd(rc);
    // The leading quote makes the four numbers one literal list argument instead of a call to be
    // evaluated.
    RunEvent(s_ontrackboxend, {"'" + quotedata::ScriptList({ScriptInteger(rc.left), ScriptInteger(rc.top),
                                                            ScriptInteger(rc.right), ScriptInteger(rc.bottom)})});
}

// ---- operations --------------------------------------------------------------------

THQBaseWidget* THQBaseWidget::GetPage() {
    // Parents need not be widgets, so each step is cast and those that fail are passed over. The
    // result is null for a widget that stands under no page.
    for (TGraphicsObject* o = this; o; o = o->Parent()) {
        auto* w = dynamic_cast<THQBaseWidget*>(o);
        if (w && w->GetWidgetType() == kWidgetTypePage)
            return w;
    }
    return nullptr;
}

std::optional<gfx::Font> THQBaseWidget::GetFont(const std::string& AFontName, const std::string& AFaceName, int AHeight,
                                                int AWidth, std::span<const std::uint8_t> AStyles) {
    // The manager is kept after the first success, so later calls no longer ask the frame, and the
    // destructor can release the fonts through it.
    if (!m_fontMgr && m_pParentFrame)
        m_fontMgr = m_pParentFrame->GetFontMgr();
    if (!m_fontMgr)
        return std::nullopt;
    // The widget's own key: its handle, unique among live objects.
    if (m_strFontOwner.empty())
        m_strFontOwner = std::to_string(Handle());
    return m_fontMgr->GetFont(m_strFontOwner, AFontName, AFaceName, AHeight, AWidth, AStyles);
}

gfx::Rect THQBaseWidget::GetCloseButtonRect() const {
    // Width 200 gives (189, 2, 198, 11), a 9 by 9 box two pixels from the top and right edges. A
    // width below 11 makes the left edge negative.
    const int w = m_rcControl.Width();
    return {w - 11, 2, w - 2, 11};
}

std::optional<std::vector<THQBaseWidget*>> THQBaseWidget::GetAssocWidget(const std::string& objName) const {
    // An unlisted name answers nullopt, while a listed name without live widgets answers an empty
    // list. Handles are looked up at each call, so a widget freed since the last collection is
    // left out instead of being returned as a dangling pointer.
    const auto it = m_dicAssocWidget.find(objName);
    if (it == m_dicAssocWidget.end())
        return std::nullopt;
    std::vector<THQBaseWidget*> out;
    for (const std::uint32_t h : it->second)
        if (auto* w = dynamic_cast<THQBaseWidget*>(FrameGlobals().Handles.Find(h)))
            out.push_back(w);
    return out;
}

void THQBaseWidget::InitAssocWidgets() {
    Thread().check();
    if (FAssocWidgetList.empty())
        return;
    THQBaseWidget* page = GetPage();
    if (!page)
        return;
    // The names are split once; later calls keep them and empty only their handle lists, so that
    // widgets are not entered twice. The text "A, B" gives the keys "A" and "B". Only leading
    // spaces are removed, so a trailing space stays part of the name.
    if (m_dicAssocWidget.empty()) {
        for (const std::string& piece : quotedata::SplitString(FAssocWidgetList, ',')) {
            const std::size_t first = piece.find_first_not_of(' ');
            m_dicAssocWidget[first == std::string::npos ? std::string() : piece.substr(first)];
        }
    } else {
        for (auto& [name, list] : m_dicAssocWidget)
            list.clear();
    }
    // Depth first, the page first, each container's children in their order.
    const std::function<void(TGraphicsObject*)> walk = [&](TGraphicsObject* o) {
        if (auto* w = dynamic_cast<THQBaseWidget*>(o)) {
            const auto it = m_dicAssocWidget.find(std::string(w->ClassName()));
            // The class name must match exactly, case included, and both widgets must hold the
            // same data object; two null ones also count as the same. This widget and the page can
            // themselves be matches.
            if (it != m_dicAssocWidget.end() && w->m_iData == m_iData)
                it->second.push_back(w->Handle());
        }
        if (auto* c = dynamic_cast<TContainerObject*>(o))
            for (TGraphicsObject* child : c->Children())
                walk(child);
    };
    walk(page);
}

void THQBaseWidget::SetShortKeyHex(const std::string& v) {
    if (!v.empty()) {
        // The key is written in up to eight hexadecimal digits without a
        // prefix or a sign (the integer reader takes decimal digits only).
        std::uint32_t key = 0;
        for (const char c : v) {
            const int digit = platform::text::hexDigitValue(c);
            if (digit < 0 || v.size() > 8)
                throw EConvertError("'" + v + "' is not a valid hexadecimal short key");
            // Each digit shifts the earlier ones up four bits: "1F" gives 1, then 1 * 16 + 15 =
            // 31. Eight digits fill the 32 bits exactly, hence the length limit. The result goes
            // to a local first, so a bad digit throws before either member changes.
            key = key << 4 | std::uint32_t(digit);
        }
        m_dwShortKey = key;
    }
    FShortKey = v;
}

// Setting it drops the data object without freeing it, as the widget does not own it. Clearing it
// does not bring the object back; SetDataObject or another assignment must.
void THQBaseWidget::SetNoDataObj(bool v) {
    FNoDataObj = v;
    if (v)
        m_iData = nullptr;
}

}  // namespace widgets
