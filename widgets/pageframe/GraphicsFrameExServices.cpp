// The page frame's services around its pages: short keys, the data objects
// related widgets share, toolbars, colours, the layout reload, the plug-in
// view, the published properties and the application's commands.

#include "core/base/ZrTrace.h"
#include "core/contracts/ISession.h"
#include "core/rtti/PublishedClass.h"
#include "quotedata/IZrHQSecurityNew.h"
#include "quotedata/uZrHQUtils.h"
#include "widgets/commands/HQChartIntf.h"
#include "widgets/commands/HQKLineCommands.h"
#include "widgets/layout/LayoutLoader.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/pageframe/GraphicsFrameIntf.h"
#include "widgets/pageframe/QuoteWidgetIntf.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <set>

namespace widgets {

namespace {

// The argument is taken by value, so the caller's string stays as it is: "a\b" comes back as
// "a/b".
std::string GraphicsFrameExServicesForwardSlashes(std::string APath) {
    std::replace(APath.begin(), APath.end(), '\\', '/');
    return APath;
}

}  // namespace

// ---- published properties ----

void TGraphicsFrameEx::RegisterPublishedClass() {
    // The lambda runs when this static is first initialised, so a second call registers nothing
    // again.
    static const bool once = [] {
        using F = TGraphicsFrameEx;
        // TavroStatus and ShowDealList are actions in the form of properties: reading gives a
        // fixed false or empty text, and writing runs the action. Writing false to TavroStatus
        // runs it too, since the value is ignored.
        core::rtti::TClassBuilder<F>(core::rtti::PublishedClasses().Register("TGraphicsFrameEx"))
            .Pointer(
                "CurPage", [](const F& f) { return static_cast<void*>(f.CurPage()); },
                [](F& f, void* v) { f.SetCurPageByValue(v); })
            .String("ColorStyle", &F::ColorStyle, &F::SetColorStyle)
            .String("AssocMarkets",
                    [](const F& f) {
                        std::string out;
                        // The comma goes in front of a market once there is text before it: "A"
                        // and "B" give "A,B", and no markets give an empty text.
                        for (const std::string& m : f.FAssocMarkets)
                            out += (out.empty() ? "" : ",") + m;
                        return out;
                    })
            .Boolean("DisableSavePageUndoData", &F::DisableSavePageUndoData, &F::SetDisableSavePageUndoData)
            .String("CurrentSector", &F::CurrentSector, &F::SetCurrentSector)
            .String(
                "SysConfigPath", [](const F& f) { return f.FSysConfigPath; },
                [](F& f, const std::string& v) { f.FSysConfigPath = v; })
            .String(
                "UserConfigPath", [](const F& f) { return f.FUserConfigPath; },
                [](F& f, const std::string& v) { f.FUserConfigPath = v; })
            .String("FrameConfigPath", &F::FrameConfigPath, &F::SetFrameConfigPath)
            .String(
                "SectorAnalysisPath", [](const F& f) { return f.FSectorAnalysisPath; },
                [](F& f, const std::string& v) { f.FSectorAnalysisPath = v; })
            .Boolean(
                "TavroStatus", [](const F&) { return false; }, [](F& f, bool) { f.SetTavroStatus(); })
            .String(
                "ShowDealList", [](const F&) { return std::string(); },
                [](F& f, const std::string& v) { f.SetShowDealList(v); })
            .Boolean(
                "IsFreePad", [](const F& f) { return f.FIsFreePad; }, [](F& f, bool v) { f.FIsFreePad = v; });
        return true;
    }();
    (void)once;
}

// The value arrives as an untyped pointer, so it is only compared by address with the frame's
// pages and never read through. It must have been converted from a TGPPage*, because a pointer to
// another base of the same object may hold a different address. Null is valid and clears the
// current page. The published property drops the result, so there the trace is the only sign of a
// refusal.
bool TGraphicsFrameEx::SetCurPageByValue(void* AValue) {
    if (!AValue) {
        SetCurPage(nullptr);
        return true;
    }
    // A value that is no page of this frame is refused rather than used as one.
    for (TGPPage* p : Pages())
        if (static_cast<void*>(p) == AValue) {
            // Returning right after the switch keeps the loop from going on over a page list that
            // SetCurPage may have touched.
            SetCurPage(p);
            return true;
        }
    core::ZrTrace("[PageFrame] CurPage: the value is no page of frame '" + FInfo.FrameName + "'");
    return false;
}

// Without a colour manager the style reads as empty, and SetColorStyle ignores what is written.
std::string TGraphicsFrameEx::ColorStyle() const { return m_colorMgr ? m_colorMgr->CurStyleName() : std::string(); }

void TGraphicsFrameEx::SetColorStyle(const std::string& AStyle) {
    if (m_colorMgr)
        m_colorMgr->SetCurStyleName(AStyle);
}

bool TGraphicsFrameEx::SetTavroStatus() {
    if (!ShowTavroStatus) {
        core::ZrTrace("[PageFrame] TavroStatus: no market-data connection dialog is available");
        return false;
    }
    ShowTavroStatus();
    return true;
}

// The view is built at the first request and kept, so later calls return the same pointer. The
// frame stays its owner.
quarnix::IGraphicsFrame* TGraphicsFrameEx::GetFrameIntf() {
    if (!m_intf)
        m_intf = std::make_unique<TGraphicsFrameIntf>(*this);
    return m_intf.get();
}

// ---- short keys ----

void TGraphicsFrameEx::OnAddGraphics(TGraphicsObject* obj) {
    TGraphicsFrame::OnAddGraphics(obj);
    auto* w = dynamic_cast<THQBaseWidget*>(obj);
    // Key 0 means no short key. Several widgets may share a key; their IDs stay in the order they
    // were added.
    if (w && w->ShortKey() != 0)
        m_dicShortKeyWidget[w->ShortKey()].push_back(w->ID());
}

void TGraphicsFrameEx::OnRemoveGraphics(TGraphicsObject* obj) {
    TGraphicsFrame::OnRemoveGraphics(obj);
    if (auto* w = dynamic_cast<THQBaseWidget*>(obj))
        ForgetWidget(*w);
}

void TGraphicsFrameEx::ForgetWidget(THQBaseWidget& AWidget) {
    // A widget that leaves may outlive the data objects the frame gave it.
    if (AWidget.DataObject() && std::any_of(m_dataObjects.begin(), m_dataObjects.end(),
                                            [&](const auto& d) { return d.get() == AWidget.DataObject(); }))
        AWidget.SetDataObject(nullptr);
    // The list is looked up by the key the widget has now. Key 0 was never entered, and a key that
    // is not found is no error.
    auto it = AWidget.ShortKey() ? m_dicShortKeyWidget.find(AWidget.ShortKey()) : m_dicShortKeyWidget.end();
    if (it == m_dicShortKeyWidget.end())
        return;
    auto& ids = it->second;
    if (auto pos = std::find(ids.begin(), ids.end(), AWidget.ID()); pos != ids.end())
        ids.erase(pos);
    // Empty lists are dropped, so a key in the map has at least one widget.
    if (ids.empty())
        m_dicShortKeyWidget.erase(it);
}

std::vector<std::uint32_t> TGraphicsFrameEx::ShortKeyWidgets(std::uint32_t AKey) const {
    auto it = m_dicShortKeyWidget.find(AKey);
    return it == m_dicShortKeyWidget.end() ? std::vector<std::uint32_t>() : it->second;
}

// The current page comes first, and a key it handles goes no further. Otherwise the base frame
// gets the key, and then every visible widget registered for the character runs its short key, not
// just the first. Each ID is looked up again in its turn, so a widget removed by an earlier one is
// passed over.
void TGraphicsFrameEx::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    if (FCurPage && FCurPage->OnKeyDown(CharCode, KeyData))
        return;
    TGraphicsFrame::OnKeyDown(CharCode, KeyData);
    // A copy: a widget's short key may remove widgets.
    for (std::uint32_t id : ShortKeyWidgets(CharCode))
        if (THQBaseWidget* w = FindWidget(id); w && w->Visible())
            w->OnShortKey();
}

// ---- data objects shared by related widgets ----

void TGraphicsFrameEx::GiveDataObject(THQBaseWidget& AWidget) {
    std::shared_ptr<IZrHQSecurityNew> data = DataObjectFactory();
    if (!data)
        return;
    // Only a code with the lowest bit of t set is passed on; otherwise the new data object gets no
    // security here.
    if (AWidget.Code().t & 1)
        data->SetSecurityID(AWidget.Code().GetZelmCode());
    // The widget receives a bare pointer, so the entry in this list is what keeps the object alive
    // for it.
    m_dataObjects.push_back(data);
    AWidget.SetDataObject(data.get());
}

void TGraphicsFrameEx::FireOnGlyphChange() {
    TGraphicsFrame::FireOnGlyphChange();
    if (DisableOnGlyphChange() || !DataObjectFactory)
        return;
    // Two passes over handles, each looked up again because objects may go meanwhile. Say A is
    // related to B, and C stands alone: the first pass gives A an object and hands the same one to
    // B, the second skips B and gives C its own. With the passes swapped, B would first get an
    // object it then loses.
    const auto all = Snapshot(Objects());
    for (std::uint32_t h : all) {
        auto* w = dynamic_cast<THQBaseWidget*>(Live(h));
        if (!w)
            continue;
        // A copy, since DelRelateCodeWidget changes the widget's relations while the loop below
        // walks them.
        const std::vector<std::uint32_t> related = w->RelatedKeyIDs();
        if (related.empty())
            continue;
        // A widget marked NoDataObj gets no object here. If it has none, its related widgets are
        // handed null, and the second pass then serves those without relations of their own.
        if (!w->DataObject() && !w->NoDataObj())
            GiveDataObject(*w);
        for (std::uint32_t id : related) {
            if (THQBaseWidget* other = FindWidget(id))
                other->SetDataObject(w->DataObject());
            else
                w->DelRelateCodeWidget(id);  // gone from the frame: forgotten
        }
    }
    for (std::uint32_t h : all) {
        auto* w = dynamic_cast<THQBaseWidget*>(Live(h));
        if (w && w->RelatedKeyIDs().empty() && !w->DataObject())
            GiveDataObject(*w);
    }
    // This must come last: only after all pointers are handed out is it known which objects have
    // lost their last widget.
    ReleaseUnusedDataObjects();
}

// Use is judged by the pointers the frame's widgets hold now. Dropping an entry gives up the
// frame's share, so a widget outside Objects() does not keep its object in the list.
void TGraphicsFrameEx::ReleaseUnusedDataObjects() {
    std::set<const IZrHQSecurityNew*> used;
    for (const auto& [key, obj] : Objects())
        if (auto* w = dynamic_cast<const THQBaseWidget*>(obj); w && w->DataObject())
            used.insert(w->DataObject());
    std::erase_if(m_dataObjects, [&](const auto& d) { return !used.count(d.get()); });
}

// ---- toolbars, pictures and colours ----

void TGraphicsFrameEx::RecollectToolBars() {
    // The list is rebuilt from nothing and takes visible bars only, so UpdateToolBarStatus does
    // not reach hidden ones.
    m_lstToolBars.clear();
    for (const auto& [key, obj] : Objects())
        if (auto* w = dynamic_cast<THQBaseWidget*>(obj); w && w->Visible() && w->GetWidgetType() == kWidgetToolBar)
            m_lstToolBars.push_back(w->ID());
}

void TGraphicsFrameEx::UpdateToolBarStatus() {
    // The loop walks a copy, because updating a bar may lead to RecollectToolBars, which clears
    // the list. IDs that no longer name a toolbar are skipped.
    for (std::uint32_t id : std::vector<std::uint32_t>(m_lstToolBars))
        if (auto* bar = dynamic_cast<IToolBar*>(FindWidget(id)))
            bar->UpdateAllToolBarStatus();
}

const gfx::ImageList* TGraphicsFrameEx::GetToolBarImageList(const std::string& ARes) const {
    return ToolBarPictureList ? ToolBarPictureList(ARes) : nullptr;
}

const gfx::ImageList* TGraphicsFrameEx::GetImageList(const std::string& name) const {
    return PictureList ? PictureList(name) : nullptr;
}

void TGraphicsFrameEx::ReloaderAllFrameColor() {
    if (!m_colorMgr)
        return;
    // These members are copies of the current style's values; without a colour manager they keep
    // what they had.
    m_brushBkgnd = m_colorMgr->brush("HQC_BACKGD");
    m_penBorder = m_colorMgr->pen("HQC_BORDER");
    m_crNormalText = m_colorMgr->GetColor("HQC_TEXT");
}

// ---- the layout reload (message 2084) ----

void TGraphicsFrameEx::WMReloadFrameLayout() {
    if (!FCurPage || !m_LayoutLoader)
        return;
    // Group, ID and code are copied out before anything is loaded, as the reload may replace the
    // page they come from. A page with several markets is represented by its first.
    const std::string group = FCurPage->AssocMarkets().empty() ? std::string() : *FCurPage->AssocMarkets().begin();
    const auto id = static_cast<std::int32_t>(FCurPage->ID());
    const quotedata::CodeData code = FCurPage->Code();
    m_LayoutLoader->LoadConfig(std::filesystem::path(FSysConfigPath) / "Frame" / (FInfo.FrameName + ".xml"));
    m_LayoutLoader->ClearScriptSrcList();
    if (ScriptLibrary) {
        // With one kind of slash, a single test finds a missing separator: "a\b" becomes "a/b/"
        // and the first script "a/b/script/init". An empty path stays empty and gives
        // "script/init".
        std::string layoutPath = GraphicsFrameExServicesForwardSlashes(m_LayoutLoader->LayoutPath());
        if (!layoutPath.empty() && layoutPath.back() != '/')
            layoutPath += '/';
        quotedata::EvalQuoteScriptFile(*ScriptLibrary, layoutPath + "script/init");
        quotedata::EvalQuoteScriptFile(*ScriptLibrary, layoutPath + "script/global");
    }
    // The rebuild comes after the configuration and the scripts are loaded, so that it works from
    // the new ones.
    ReLoadConfigLayOut(FInfo.LayoutStyle, group, code, id, LoadLayoutShowTypes::stDefault);
}

// ---- the application's securities, sectors and servers ----

ZrPtr<IZrSecurity> TGraphicsFrameEx::GetSecurityByCode(const std::string& ACode) const {
    // Without the application's hook the base frame answers here, whereas the sector lookups below
    // return null and the server address is empty.
    return SecurityByCode ? SecurityByCode(ACode) : TGraphicsFrame::GetSecurityByCode(ACode);
}

ZrPtr<IZrSector> TGraphicsFrameEx::GetUserSector() const { return UserSectorRoot ? UserSectorRoot() : nullptr; }

ZrPtr<IZrSector> TGraphicsFrameEx::GetSysSector() const { return SysSectorRoot ? SysSectorRoot() : nullptr; }

ZrPtr<IZrSector> TGraphicsFrameEx::GetSectorByID(const std::string& ASectorID) const {
    // An empty ID gives null without asking the hook.
    return SectorByID && !ASectorID.empty() ? SectorByID(ASectorID) : nullptr;
}

std::string TGraphicsFrameEx::GetServerAddress(const std::string& AName) const {
    return ServerAddress ? ServerAddress(AName) : std::string();
}

// ---- commands that reach beyond the page ----

bool TGraphicsFrameEx::SwitchIndex(const std::string& AIndex) {
    IKLineContainer* c = KLinePageContainer();
    // The widgets:: prefix is needed: inside the class the plain name finds this method, which
    // hides the free function.
    return c && widgets::SwitchIndex(*c, AIndex);
}

void TGraphicsFrameEx::RunAppCommand(std::uint32_t ACommandID) {
    // A missing hook and a hook returning false are treated alike: a trace is written and the
    // caller gets no result.
    if (!AppCommand || !AppCommand(ACommandID))
        core::ZrTrace("[PageFrame] application command " + std::to_string(ACommandID) + " is not available");
}

}  // namespace widgets
