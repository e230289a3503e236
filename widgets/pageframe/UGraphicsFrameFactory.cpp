/*
 * Loads what page frames share (indicator settings, alert events, column formats, pictures, layout
 * loaders) and makes frames that point to it. SetContext adds the application context's services,
 * both to the format manager and to running frames. CreateFrame checks the names, sees to the
 * user's copy of the view, wires the frame, prepares its folder and then loads its configuration.
 * Broadcasts, reloads and focus lookups walk m_lstframes in the order the frames were made. As
 * frames hold raw pointers into the factory, they must be gone before its members are.
 */
#include "widgets/pageframe/UGraphicsFrameFactory.h"

#include "core/base/ZrTrace.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/IZrHQSecurityNew.h"
#include "quotedata/indicators/UIndexCfgMgr.h"
#include "quotedata/reports/uZrLoadReport.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "widgets/pageframe/FrameContextServices.h"
#include "widgets/uColorMgrEx.h"

#include <system_error>

namespace widgets {

namespace fs = std::filesystem;

// The format items resolve their colour keys through the frames' colour scheme.
class TFormatColors : public quotedata::IQuoteColorManager {
public:
    // The colour manager is borrowed and may be null; GetColor then answers 0 for every key.
    explicit TFormatColors(TColorMgrEx* AColors) : FColors(AColors) {}
    std::uint32_t GetColor(const std::string& AKey) override { return FColors ? FColors->GetColor(AKey) : 0u; }

private:
    TColorMgrEx* FColors;
};

// The function-local static runs its lambda on the first call and not again, so a second factory
// does not register the class twice.
void TGraphicsFrameFactory::RegisterPublishedClass() {
    static const bool once = [] {
        using F = TGraphicsFrameFactory;
        core::rtti::TClassBuilder<F>(core::rtti::PublishedClasses().Register("TGraphicsFrameFactory"))
            .String(
                "ColorStyle", [](const F& f) { return f.ColorStyle(); },
                [](F& f, const std::string& v) { f.SetColorStyle(v); })
            .String("LayoutPath", &F::LayoutPath, &F::SetLayoutPath);
        return true;
    }();
    (void)once;
}

TGraphicsFrameFactory::TGraphicsFrameFactory(fs::path AEtcPath, fs::path AUserPath, TColorMgrEx* AColorMgr,
                                             const std::string& AUserID)
    : FEtcPath(std::move(AEtcPath)), FUserPath(std::move(AUserPath)), m_colorMgr(AColorMgr) {
    RegisterPublishedClass();
    m_oIndexCfgMgr = std::make_unique<indicators::TIndexCfgMgr>(AUserID);
    m_oIndexCfgMgr->SetUserPath(FUserPath / "Config");
    m_oIndexCfgMgr->SetUserFileName("IndexParams.xml");
    m_oIndexCfgMgr->SetFileDef(FEtcPath / "HQ" / "IndexParams.xml");
    m_oIndexCfgMgr->SetFileDefMinute(FEtcPath / "HQ" / "IndexParamsForMinute.xml");
    m_oIndexCfgMgr->LoadCfg();
    m_oIndexCfgMgr->LoadMinuteCfg();
    // A bad event throws out of AnalysisInfo but must not stop the factory from being built: with
    // a good event 7 followed by a bad event 8, one event is kept and construction goes on.
    try {
        m_mgrShortSmartInfo.AnalysisInfo(FEtcPath / "HQ" / "AlertEvent.xml");
    } catch (const std::exception& e) {
        // The events before the bad one stay.
        core::ZrTrace(std::string("[FrameFactory] AlertEvent.xml: ") + e.what());
    }
    // The security manager and cache come with the context (SetContext);
    // a missing file leaves every widget on its fallback format.
    m_formatColors = std::make_unique<TFormatColors>(m_colorMgr);
    // The manager is given a raw pointer to m_formatColors, which the class declares first and
    // therefore destroys last. Keep that member order.
    m_oFormatManager = std::make_unique<quotedata::TZrHQFormatManager>(FEtcPath / "HQ" / "FormatColumns.xml",
                                                                       m_formatColors.get(), nullptr, nullptr, nullptr);
    const fs::path userFolder = FUserPath / "Config" / "Frame";
    // With an error_code a failure does not throw, so the factory is still built when the folder
    // cannot be made.
    std::error_code ec;
    fs::create_directories(userFolder, ec);
    // Loading restores ColorStyle and LayoutPath through their registered setters. SetColorStyle
    // then also reloads the colours of the format manager, which exists by this point.
    m_serialize.AddObjectToSerialize(this);
    m_serialize.UserFileName = userFolder / "FrameFactoryProp.xml";
    m_serialize.SysFileName = FEtcPath / "HQ" / "Frame" / "FrameFactoryProp.xml";
    m_serialize.LoadConfig();
    m_layoutLoaderPool.SetLayoutPath(FLayoutPath);
    m_pictures.LoadAll();
}

void TGraphicsFrameFactory::SetContext(const ZrPtr<IZrContext>& AContext) {
    FThread.check();
    m_context = AContext;
    // The report servers look formats up by the market type's id, which the
    // security manager of the context names.
    if (m_oFormatManager) {
        // A null context, or one without a cache, takes the services away again: the format
        // manager then gets null for both the security manager and the cache.
        ZrPtr<IZrCache> cache = m_context ? m_context->GetCache() : nullptr;
        m_oFormatManager->SetServices(
            cache ? zrCacheGet<quotedata::IZrHQSecurityManager>(cache.get(), "IZrHQSecurityManager") : nullptr, nullptr,
            cache);
    }
    // Frames already running take the context's services too.
    for (auto& f : m_lstframes)
        WireContextServices(*f, m_context);
}

TGraphicsFrameFactory::~TGraphicsFrameFactory() {
    FThread.check();
    // Frames first: their widgets may still use what the factory shares.
    while (!m_lstframes.empty())
        m_lstframes.erase(m_lstframes.begin());
}

std::string TGraphicsFrameFactory::ColorStyle() const { return m_colorMgr ? m_colorMgr->CurStyleName() : ""; }

// The style is kept in the colour manager, not here. It is switched before ReLoadColor, so that
// the format items resolve their colour keys against the new scheme rather than the old one.
void TGraphicsFrameFactory::SetColorStyle(const std::string& AStyle) {
    FThread.check();
    if (m_colorMgr)
        m_colorMgr->SetCurStyleName(AStyle);
    if (m_oFormatManager)
        m_oFormatManager->ReLoadColor();
}

void TGraphicsFrameFactory::SetLayoutPath(const std::string& APath) {
    FThread.check();
    FLayoutPath = APath;
    m_layoutLoaderPool.SetLayoutPath(APath);
}

TGraphicsFrameEx* TGraphicsFrameFactory::CreateFrame(const TFreePadInfo& AInfo) {
    FThread.check();
    if (AInfo.LayoutStyle.empty() || AInfo.ViewName.empty() || AInfo.PageName.empty() || AInfo.FrameName.empty() ||
        AInfo.GUID.empty())
        return nullptr;
    // The trailing slash matters because the paths are joined as text. View V, page P, frame Quote
    // and GUID g1 give the folder Config/Views/V/P/Quote_g1 under the user's folder.
    const std::string userConfig = (FUserPath / "Config").string() + "/";
    // The parts become folder names: one that could leave the user's folder is refused.
    const auto frameConfig = MakeFrameConfigPath(userConfig, AInfo);
    if (!frameConfig)
        return nullptr;
    // A system view the user has no copy of yet is copied first.
    if (!IsUsrView(AInfo) && IsSysView(AInfo) && !MakeUsrViews(AInfo)) {
        // m_CompositeWidgetsMgr cannot be null here, since IsSysView answered true. Without a pad
        // manager both view checks are false and the copy is skipped.
        m_CompositeWidgetsMgr->SaveUsrViews();
        core::ZrTrace("[FrameFactory] cannot copy the system view '" + AInfo.ViewName + "'");
        return nullptr;
    }

    // Until push_back at the end the local unique_ptr owns the frame, so an exception on the way
    // frees it. Code run from OnFrameCreated does not yet find the frame in Frames().
    auto frame = std::make_unique<TGraphicsFrameEx>();
    frame->m_LayoutLoader = m_layoutLoaderPool.GetLayoutLoader(AInfo.FrameName + ".xml");
    frame->FInfo = AInfo;
    frame->m_oIndexCfgMgr = m_oIndexCfgMgr.get();
    frame->m_colorMgr = m_colorMgr;
    frame->ScriptLibrary = ScriptLibrary;
    frame->PictureList = [this](const std::string& n) { return m_pictures.Get(n); };
    frame->ToolBarPictureList = [this](const std::string& n) { return m_pictures.GetToolBarImageList(n); };
    frame->DataObjectFactory = DataObjectFactory;
    // Runs when the frame asks for a loader, not now. The first call creates the shared tables and
    // later calls reuse them. m_context is also read at that time, so a loader keeps the context
    // that was current when it was made.
    frame->ReportLoaderFactory = [this] {
        if (!m_reportTables)
            m_reportTables = std::make_shared<quotedata::reports::TzrReportTables>();
        // A column that needs a right shows only for a user who holds it.
        return std::make_unique<quotedata::reports::TzrLoadReport>(
            m_reportTables, [context = m_context](const std::string& ARight) {
                // Without a context or a principal the answer is false, which hides the columns
                // that need a right.
                ZrPtr<IZrPrincipal> principal = context ? context->GetPrincipal() : nullptr;
                return principal && principal->IsAuthorized(ARight);
            });
    };
    frame->m_mgrShortSmartInfo = &m_mgrShortSmartInfo;
    frame->m_oFormatManager = m_oFormatManager.get();
    WireContextServices(*frame, m_context);
    if (OnFrameCreated)
        OnFrameCreated(*frame);
    frame->ReloaderAllFrameColor();
    frame->FSysConfigPath = (FEtcPath / "HQ").string() + "/";
    frame->FUserConfigPath = userConfig;
    frame->FSectorAnalysisPath = (FEtcPath / "SECTORANALYSIS").string() + "/";
    frame->SetFrameConfigPath(*frameConfig);
    std::error_code ec;
    fs::create_directories(*frameConfig, ec);
    if (ec)
        core::ZrTrace("[FrameFactory] cannot create '" + *frameConfig + "': " + ec.message());

    // The system's default widget properties, never over the user's own.
    const fs::path userProps = fs::path(*frameConfig) / "SerializeProp.xml";
    const fs::path sysProps = FEtcPath / "HQ" / "Frame" / (AInfo.FrameName + "_SerializeProp.xml");
    // For the frame name Quote, Quote_SerializeProp.xml is copied to SerializeProp.xml. This has
    // to come after the folder is created and before LoadSerializeConfig, so that the defaults are
    // in place when the frame's configuration is loaded. A failed copy is logged and the frame is
    // still made.
    if (!fs::exists(userProps, ec) && fs::exists(sysProps, ec)) {
        fs::copy_file(sysProps, userProps, fs::copy_options::skip_existing, ec);
        if (ec)
            core::ZrTrace("[FrameFactory] cannot copy '" + sysProps.string() + "': " + ec.message());
    }
    if (ScriptLibrary)
        LoadScriptData(*ScriptLibrary, *frameConfig);
    frame->LoadSerializeConfig();
    m_lstframes.push_back(std::move(frame));
    // The vector stores pointers, so this address stays valid while other frames come and go,
    // until FreeFrame or the destructor frees this one.
    return m_lstframes.back().get();
}

bool TGraphicsFrameFactory::IsSysView(const TFreePadInfo& AInfo) const {
    return m_CompositeWidgetsMgr && m_CompositeWidgetsMgr->HasSysView(AInfo.ViewName);
}

bool TGraphicsFrameFactory::IsUsrView(const TFreePadInfo& AInfo) const {
    return m_CompositeWidgetsMgr && m_CompositeWidgetsMgr->HasUsrView(AInfo.ViewName);
}

bool TGraphicsFrameFactory::MakeUsrViews(const TFreePadInfo& AInfo) {
    FThread.check();
    return m_CompositeWidgetsMgr && m_CompositeWidgetsMgr->MakeUsrViews(AInfo);
}

void TGraphicsFrameFactory::FreeFrame(TGraphicsFrameEx* AFrame) {
    FThread.check();
    for (auto it = m_lstframes.begin(); it != m_lstframes.end(); ++it)
        if (it->get() == AFrame) {
            // The erase destroys the frame through its unique_ptr and invalidates the iterator,
            // hence the return straight after it.
            m_lstframes.erase(it);
            return;
        }
    delete AFrame;  // not one of ours: freed all the same
}

void TGraphicsFrameFactory::StartFireDataUpdate(const std::string& ACode, const std::vector<std::uint8_t>& ATypes,
                                                const std::vector<std::int32_t>& AIDs) {
    FThread.check();
    try {
        for (auto& f : m_lstframes)
            f->StartFireDataUpdate(ACode, ATypes, AIDs);
    } catch (const std::exception& e) {
        core::ZrTrace(std::string("[FrameFactory] data update: ") + e.what());
    }
}

void TGraphicsFrameFactory::FireCleanData(const std::string& AGUID) {
    FThread.check();
    for (auto& f : m_lstframes) {
        // Matching widgets are collected first and called afterwards, so a handler that changes
        // the frame's object map does not disturb the loop over it. Objects that are not widgets,
        // and widgets without a data object, are passed over.
        std::vector<THQBaseWidget*> hit;
        for (const auto& [key, obj] : f->Objects()) {
            auto* w = dynamic_cast<THQBaseWidget*>(obj);
            if (w && w->DataObject() && w->DataObject()->GetGUID() == AGUID)
                hit.push_back(w);
        }
        for (THQBaseWidget* w : hit)
            w->OnCleanData();
    }
}

void TGraphicsFrameFactory::FireUserConfigChange(std::uint32_t dwType) {
    FThread.check();
    for (auto& f : m_lstframes)
        f->FireUserConfigChange(dwType);
}

void TGraphicsFrameFactory::ReLoadHQFrame(TGraphicsFrameEx& AFrame) {
    FThread.check();
    TGPPage* page = AFrame.CurPage();
    // With no current page there is nothing to return to, so the pages are dropped and only the
    // colours are refreshed.
    if (!page) {
        AFrame.RemoveAllPages();
        AFrame.ReloaderAllFrameColor();
        return;
    }
    // Group, id and code are copied out before the reload because the page they come from is
    // replaced by it. The group is the first associated market, or empty when the page has none.
    const std::string group = page->AssocMarkets().empty() ? std::string() : *page->AssocMarkets().begin();
    const std::int32_t id = static_cast<std::int32_t>(page->ID());
    const quotedata::CodeData code = page->Code();
    AFrame.ReLoadConfigLayOut(AFrame.FInfo.LayoutStyle, group, code, id, LoadLayoutShowTypes::stDefault);
}

void TGraphicsFrameFactory::ReloadAllHQFrame() {
    FThread.check();
    for (auto& f : m_lstframes)
        ReLoadHQFrame(*f);
}

// The first frame that has both a focused host and a current page answers; a focused frame without
// a page does not end the search.
std::string TGraphicsFrameFactory::GetCurrentCode() const {
    for (const auto& f : m_lstframes)
        if (f->Host() && f->Host()->HasFocus() && f->CurPage())
            return f->CurPage()->CurrentCode();
    return {};
}

std::string TGraphicsFrameFactory::GetCurrentSector() const {
    // Same choice of frame as in GetCurrentCode, but the sector is asked of the frame, not of its
    // page.
    for (const auto& f : m_lstframes)
        if (f->Host() && f->Host()->HasFocus() && f->CurPage())
            return f->CurrentSector();
    return {};
}

}  // namespace widgets
