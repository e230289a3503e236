#include "widgets/pageframe/GraphicsFrameEx.h"

#include "core/base/ZrTrace.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/text/Text.h"
#include "quotedata/HQUserHistoryRecord.h"
#include "quotedata/indicators/uMACfgMgr.h"
#include "quotedata/reports/uZrLoadReport.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "widgets/commands/HQChartIntf.h"
#include "widgets/commands/HQKLineCommands.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/layout/LayoutLoader.h"
#include "widgets/pageframe/GraphicsFrameIntf.h"
#include "widgets/pageframe/PageRules.h"
#include "widgets/pageframe/QuoteWidgetIntf.h"
#include "widgets/tabs/TabContainers.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

namespace widgets {

using quotedata::CodeData;

namespace {

CodeData CodeRecord(const std::string& ACode) {
    CodeData c;
    c.Clear();
    c.t = 1;
    c.SetZelmCode(ACode);
    return c;
}

bool HasMarket(const TGPPage* APage, const std::string& AMarket) {
    return APage && APage->AssocMarkets().count(AMarket) != 0;
}

bool IsTechPage(const TGPPage* APage) {
    return APage && (APage->PageType() == PageTypes::ptMinute || APage->PageType() == PageTypes::ptKLine);
}

// Clears the load flags on every way out of a load.
class LoadScope {
public:
    LoadScope(TGraphicsFrame& AFrame, std::recursive_mutex& ALock) : FFrame(AFrame), FLock(ALock) {
        FFrame.SetDisableOnVisibleFireRequest(true);
    }
    ~LoadScope() { FFrame.SetDisableOnVisibleFireRequest(false); }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    TGraphicsFrame& FFrame;
    std::lock_guard<std::recursive_mutex> FLock;
};

// Turns the adapter off for one switch and on again on every way out.
class AdapterOff {
public:
    AdapterOff(IHQNetAdapter* AAdapter, bool AActive) : FAdapter(AActive ? AAdapter : nullptr) {
        if (FAdapter)
            FAdapter->SetDisable(true);
    }
    ~AdapterOff() {
        if (FAdapter)
            FAdapter->SetDisable(false);
    }
    AdapterOff(const AdapterOff&) = delete;
    AdapterOff& operator=(const AdapterOff&) = delete;

private:
    IHQNetAdapter* FAdapter;
};

}  // namespace

TGraphicsFrameEx::TGraphicsFrameEx() { RegisterPublishedClass(); }

TGraphicsFrameEx::~TGraphicsFrameEx() {
    SetDisableLayoutControls(true);
    m_history.DisableSavePageUndoData = true;
    RemoveAllPages();
    if (ScriptLibrary && !FFrameConfigPath.empty())
        SaveScriptData(*ScriptLibrary, FInfo, FFrameConfigPath);
    // The widgets' last events may still reach the adapter.
    RemoveAllGraphics();
    FCurPage = nullptr;
    if (m_iUsrHisRecord) {
        std::error_code ec;
        if (!FFrameConfigPath.empty() && std::filesystem::is_directory(FFrameConfigPath, ec)) {
            if (!m_iUsrHisRecord->Save())
                core::ZrTrace("[PageFrame] cannot save the visited sectors of '" + FFrameConfigPath + "'");
        } else {
            m_iUsrHisRecord->SetConfigFileName({});
        }
    }
}

IHQNetAdapter* TGraphicsFrameEx::CreateHQNetAdapter() {
    if (!m_pHQNetAdapter && NetAdapterFactory)
        m_pHQNetAdapter = NetAdapterFactory();
    return m_pHQNetAdapter.get();
}

void TGraphicsFrameEx::OnRealCreate() {
    TGraphicsFrame::OnRealCreate();
    CreateHQNetAdapter();
    // The moving-average settings live in the component's own folder.
    if (!m_oMACfgMgr && !FFrameConfigPath.empty()) {
        m_oMACfgMgr = std::make_unique<indicators::TMACfgMgr>();
        m_oMACfgMgr->SetUserPath(FFrameConfigPath);
        m_oMACfgMgr->SetUserFileName("MAParam.xml");
        m_oMACfgMgr->SetFileDef(std::filesystem::path(FSysConfigPath) / "MAParam.xml");
        m_oMACfgMgr->LoadParamSet();
    }
    if (!m_iUsrHisRecord && !FFrameConfigPath.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(FFrameConfigPath, ec);
        auto record = zrMake<quotedata::THQUserHistoryRecord>();
        record->SetConfigFileName(std::filesystem::path(FFrameConfigPath) / "HistorySectors.dat");
        record->Load();
        m_iUsrHisRecord = record;
    }
    if (!m_ReportLoader && ReportLoaderFactory) {
        m_ReportLoader = ReportLoaderFactory();
        if (m_ReportLoader) {
            m_ReportLoader->LoadReportFileConfig(FSectorAnalysisPath, "ReportFile.XML");
            m_ReportLoader->LoadFieldCollection(FSectorAnalysisPath, "FieldCollection.XML");
            m_ReportLoader->LoadCustomConfig(FFrameConfigPath, "ReportColumnConfig.XML", UserID);
        }
    }
}

ZrPtr<IZrSector> TGraphicsFrameEx::GetSectorByName(const std::string& AName) {
    return SectorByName ? SectorByName(AName) : ZrPtr<IZrSector>();
}

ZrPtr<core::IComm> TGraphicsFrameEx::GetHttpComm() { return m_icomm; }

void TGraphicsFrameEx::SetContextSectorName(const std::string& AName) {
    Thread().check();
    if (OnContextSectorName)
        OnContextSectorName(AName);
}

std::string TGraphicsFrameEx::GetHQTypeOfCode(const std::string& code) const {
    if (!SecurityInfo)
        return {};
    auto info = SecurityInfo(code);
    return info ? info->HQType : std::string();
}

const quotedata::TZrHQFormatItem* TGraphicsFrameEx::GetFormatItem(const std::string& ACode,
                                                                  std::string_view AName) const {
    if (!m_oFormatManager || ACode.empty())
        return nullptr;
    return m_oFormatManager->GetDataFormatObjByHQType(GetHQTypeOfCode(ACode), AName);
}

// ---- pages ----

std::vector<TGPPage*> TGraphicsFrameEx::Pages() const {
    std::vector<TGPPage*> out;
    for (TGraphicsObject* o : RootObjects())
        if (auto* p = dynamic_cast<TGPPage*>(o))
            out.push_back(p);
    return out;
}

TGPPage* TGraphicsFrameEx::GetPageByMarketAndType(const std::string& Market, PageTypes ptype) const {
    const auto pages = Pages();
    for (TGPPage* p : pages)
        if (HasMarket(p, Market) && p->PageType() == ptype)
            return p;
    for (TGPPage* p : pages)
        if (HasMarket(p, Market))
            return p;
    return nullptr;
}

TGPPage* TGraphicsFrameEx::GetPageByMarketListAndType(const std::vector<std::string>& AssocMarket,
                                                      PageTypes ptype) const {
    for (TGPPage* p : Pages())
        if (p->PageType() == ptype &&
            EqualStringListKeys(std::vector<std::string>(p->AssocMarkets().begin(), p->AssocMarkets().end()),
                                AssocMarket))
            return p;
    return nullptr;
}

void TGraphicsFrameEx::GetPageWidget(TGraphicsObject* obj, int nWidgetType, std::vector<THQBaseWidget*>& lstObjs) {
    if (!obj)
        return;
    if (auto* cont = dynamic_cast<TContainerObject*>(obj); cont && cont->IsContainer())
        for (TGraphicsObject* child : cont->Children())
            GetPageWidget(child, nWidgetType, lstObjs);
    auto* w = dynamic_cast<THQBaseWidget*>(obj);
    if (w && (nWidgetType == -1 || w->GetWidgetType() == nWidgetType))
        lstObjs.push_back(w);
}

void TGraphicsFrameEx::FrameSerializePage(TGPPage* APage) {
    if (!APage)
        return;
    if (SerializeProc)
        SerializeProc(*this, APage);
    else
        m_serialize.SerializePage(APage);
}

void TGraphicsFrameEx::FrameUnSerializePage(TGPPage* APage) {
    if (!APage)
        return;
    if (UnSerializeProc)
        UnSerializeProc(*this, APage);
    else
        m_serialize.UnSerializePage(APage);
}

void TGraphicsFrameEx::CopyLiveLayoutTo(TGraphicsFrameEx& ATarget) {
    if (&ATarget == this)
        return;
    if (FCurPage) {
        const bool restored = FCurPage->UnSerialized();
        FrameSerializePage(FCurPage);
        FCurPage->SetUnSerialized(restored);
    }
    m_serialize.CopySerializeProp(ATarget.m_serialize);
}

void TGraphicsFrameEx::SetFrameConfigPath(const std::string& APath) {
    Thread().check();
    FFrameConfigPath = APath;
    m_serialize.UserFileName = std::filesystem::path(APath) / "SerializeProp.xml";
    if (m_oMACfgMgr)
        m_oMACfgMgr->SetUserPath(APath);
    if (m_iUsrHisRecord)
        m_iUsrHisRecord->SetConfigFileName(std::filesystem::path(APath) / "HistorySectors.dat");
}

bool TGraphicsFrameEx::LoadSerializeConfig() {
    m_serialize.UserFileName = std::filesystem::path(FFrameConfigPath) / "SerializeProp.xml";
    m_serialize.SysFileName.clear();
    return m_serialize.LoadConfig();
}

void TGraphicsFrameEx::StartFireDataUpdate(const std::string& ACode, const std::vector<std::uint8_t>& ATypes,
                                           const std::vector<std::int32_t>& AIDs) {
    Thread().check();
    if (!m_pHQNetAdapter)
        return;
    for (THQBaseWidget* w : m_pHQNetAdapter->GetLastVisibleObjects())
        if (w && w->RequestMaster() && w->Code().t == 1 && w->Code().GetZelmCode() == ACode)
            w->FireDataUpdate(ATypes, AIDs, false);
}

void TGraphicsFrameEx::FireUserConfigChange(std::uint32_t dwType) {
    Thread().check();
    for (std::uint32_t id : Snapshot(Objects()))
        if (auto* w = dynamic_cast<THQBaseWidget*>(Live(id)))
            w->OnUserConfigChange(dwType);
}

void TGraphicsFrameEx::SetCurPage(TGPPage* Value) {
    Thread().check();
    SetDisableOnVisibleFireRequest(true);
    if (FCurPage) {
        if (Value != FCurPage) {
            FrameSerializePage(FCurPage);
            FCurPage->SetVisible(false);
        }
        m_history.SavePageUndoData(SaveCurrentPage());
    }
    if (Value && Value != FCurPage) {
        AdapterOff off(m_pHQNetAdapter.get(), true);
        FrameUnSerializePage(Value);
    }
    FCurPage = Value;
    if (Value) {
        FAssocMarkets.assign(Value->AssocMarkets().begin(), Value->AssocMarkets().end());
        Value->SetVisible(true);
        RecalcLayout(true);
        RecollectToolBars();
        UpdateToolBarStatus();
        if (!FIsFreePad && Host() && !Host()->HasFocus())
            SetMyFocus();
    }
    SetDisableOnVisibleFireRequest(false);
    if (FCurPage) {
        std::vector<THQBaseWidget*> all;
        GetPageWidget(FCurPage, -1, all);
        for (THQBaseWidget* w : all) {
            if (w->Visible())
                w->OnInitializeShow();
            else
                w->SetShouldDoInitializeShow(true);
        }
    }
}

void TGraphicsFrameEx::UnsubscribePageDataIDs(TGraphicsObject* obj) {
    if (auto* cont = dynamic_cast<TContainerObject*>(obj); cont && cont->IsContainer())
        for (TGraphicsObject* child : cont->Children())
            UnsubscribePageDataIDs(child);
    auto* w = dynamic_cast<THQBaseWidget*>(obj);
    if (w && w->RequestMaster() && m_pHQNetAdapter)
        m_pHQNetAdapter->UnSubscribeData(w);
}

void TGraphicsFrameEx::RemoveGraphics(std::uint32_t nID) {
    Thread().check();
    if (FCurPage && FCurPage->ID() == nID)
        SetCurPage(nullptr);
    TGraphicsObject* obj = GetGraphicsByID(nID);
    std::vector<THQBaseWidget*> all;
    GetPageWidget(obj, -1, all);
    if (dynamic_cast<TGPPage*>(obj))
        for (THQBaseWidget* w : all)
            w->PreDestroy();
    // The base lets a plain widget go without OnRemoveGraphics.
    for (THQBaseWidget* w : all)
        ForgetWidget(*w);
    TGraphicsFrame::RemoveGraphics(nID);
}

void TGraphicsFrameEx::RemoveAllPages() {
    Thread().check();
    for (auto roots = RootObjects(); !roots.empty(); roots = RootObjects()) {
        TGraphicsObject* first = roots.front();
        UnsubscribePageDataIDs(first);
        FrameSerializePage(dynamic_cast<TGPPage*>(first));
        const std::size_t before = roots.size();
        RemoveGraphics(first->ID());
        if (RootObjects().size() >= before)
            RemoveObject(first);  // an object that refused to go by its ID
    }
}

void TGraphicsFrameEx::RemoveAllPagesExceptDefaultPageGroup() {
    for (TGraphicsObject* o : RootObjects()) {
        auto* page = dynamic_cast<TGPPage*>(o);
        if (HasMarket(page, "default"))
            continue;
        UnsubscribePageDataIDs(o);
        if (page && page->Cached())
            continue;
        FrameSerializePage(page);
        RemoveGraphics(o->ID());
    }
}

// ---- layouts ----

bool TGraphicsFrameEx::LoadGroup(const std::string& style, const std::string& group, std::string& DefCode,
                                 std::string& DefPage) {
    if (!m_LayoutLoader)
        return false;
    if (m_LayoutLoader->LoadLayout(this, style, group, DefCode, DefPage))
        return true;
    return m_LayoutLoader->LoadLayout(this, style, kFallbackPageGroup, DefCode, DefPage);
}

bool TGraphicsFrameEx::KeepsSubscriptions(TGPPage* AFrom, TGPPage* ATo) const {
    if (!AFrom || !ATo || AFrom->PageGroup() != ATo->PageGroup())
        return false;
    const auto a = AFrom->PageType(), b = ATo->PageType();
    return (a == PageTypes::ptMinute && b == PageTypes::ptKLine) ||
           (a == PageTypes::ptKLine && b == PageTypes::ptMinute);
}

void TGraphicsFrameEx::SwitchTo(TGPPage* APage) {
    AdapterOff off(m_pHQNetAdapter.get(), KeepsSubscriptions(FCurPage, APage));
    SetCurPage(APage);
}

bool TGraphicsFrameEx::LoadConfigLayOut(const std::string& style, const std::string& stocktype, const CodeData* Apcode,
                                        LoadLayoutShowTypes showtype) {
    Thread().check();
    LoadScope scope(*this, m_critLoadLayout);
    if (style != FInfo.LayoutStyle) {
        RemoveAllPages();
        return false;
    }
    RemoveAllPagesExceptDefaultPageGroup();
    std::string defCode, defPage;
    if (!LoadGroup(style, stocktype, defCode, defPage))
        return false;
    // A default page that is no whole page number names none, as a missing one.
    const std::optional<std::int32_t> named = platform::text::parseInt32(defPage);
    const std::uint32_t pageID = named && *named >= 0 ? static_cast<std::uint32_t>(*named) : 0;
    const std::string code = (Apcode && Apcode->t == 1) ? Apcode->GetZelmCode() : defCode;
    SelectPageWithShowType(code, showtype, pageID);
    return true;
}

bool TGraphicsFrameEx::LoadConfigLayOut(const std::string& pagegroup, std::int32_t nPageID) {
    Thread().check();
    LoadScope scope(*this, m_critLoadLayout);
    auto find = [&]() -> TGPPage* {
        if (nPageID < 0)
            return nullptr;
        for (TGPPage* p : Pages())
            if (p->ID() == static_cast<std::uint32_t>(nPageID))
                return p;
        return nullptr;
    };
    if (TGPPage* page = find()) {
        AdapterOff off(m_pHQNetAdapter.get(),
                       FCurPage && FCurPage->PageGroup() == pagegroup && KeepsSubscriptions(FCurPage, page));
        SetCurPage(page);
        if (m_LayoutLoader)
            m_LayoutLoader->SetPageFocus(page);
        return true;
    }
    RemoveAllPagesExceptDefaultPageGroup();
    std::string defCode, defPage;
    if (!LoadGroup(FInfo.LayoutStyle, pagegroup, defCode, defPage))
        return false;
    TGPPage* page = find();
    if (!page)
        return false;
    SetCurPage(page);
    m_LayoutLoader->SetPageFocus(page);
    return true;
}

bool TGraphicsFrameEx::ReLoadConfigLayOut(const std::string& style, const std::string& stocktype, const CodeData& data,
                                          std::int32_t pageID, LoadLayoutShowTypes showtype) {
    Thread().check();
    bool ok;
    {
        LoadScope scope(*this, m_critLoadLayout);
        ok = ReLoadPages(style, stocktype, data, pageID, showtype);
    }
    ReloaderAllFrameColor();
    return ok;
}

bool TGraphicsFrameEx::ReLoadPages(const std::string& style, const std::string& stocktype, const CodeData& data,
                                   std::int32_t pageID, LoadLayoutShowTypes showtype) {
    RemoveAllPages();
    if (style != FInfo.LayoutStyle)
        return false;
    std::string defCode, defPage;
    if (!LoadGroup(style, stocktype, defCode, defPage))
        return false;
    SelectPageWithShowType(defCode, showtype, static_cast<std::uint32_t>(pageID));
    if (!FCurPage)
        return false;
    FrameUnSerializePage(FCurPage);
    FCurPage->FireSetCode(data, false);
    FireRequests(true, false);
    return true;
}

void TGraphicsFrameEx::SelectPageWithShowType(const std::string& strDefCode, LoadLayoutShowTypes showtype,
                                              std::uint32_t nDefaultPageID) {
    TGPPage* minute = m_LayoutLoader ? m_LayoutLoader->GetPageByType(PageTypes::ptMinute) : nullptr;
    TGPPage* kline = m_LayoutLoader ? m_LayoutLoader->GetPageByType(PageTypes::ptKLine) : nullptr;
    bool shown = false;
    if (showtype == LoadLayoutShowTypes::stMinute && minute) {
        SetCurPage(minute);
        m_LayoutLoader->SetPageFocus(minute);
        shown = true;
    } else if (showtype == LoadLayoutShowTypes::stKLine && kline) {
        SetCurPage(kline);
        m_LayoutLoader->SetPageFocus(kline);
        shown = true;
    }
    if (!shown) {
        auto* page = dynamic_cast<TGPPage*>(GetGraphicsByID(nDefaultPageID));
        if (!page) {
            ShowFrameMessage(this, "出错，没有默认页面");
            return;
        }
        if (page != FCurPage) {
            SetCurPage(page);
            if (m_LayoutLoader)
                m_LayoutLoader->SetPageFocus(page);
        }
    }
    if (!strDefCode.empty() && IsKnownCode(strDefCode)) {
        const CodeData rec = CodeRecord(strDefCode);
        if (minute)
            minute->FireSetCode(rec, false);
        if (kline)
            kline->FireSetCode(rec, false);
    }
}

void TGraphicsFrameEx::LoadLayout(const std::string& APageGroup, const std::string& APageID,
                                  const std::string& ATabCaption) {
    Thread().check();
    if (!HasMarket(FCurPage, APageGroup)) {
        if (TGPPage* page = GetPageByMarketAndType(APageGroup, PageTypes::ptNone)) {
            SetCurPage(page);
        } else if (APageID.empty()) {
            LoadConfigLayOut(FInfo.LayoutStyle, APageGroup, nullptr, LoadLayoutShowTypes::stDefault);
        } else {
            // A page ID that is not a whole number loads nothing and reaches the caller.
            std::int32_t id = 0;
            const auto [end, ec] = std::from_chars(APageID.data(), APageID.data() + APageID.size(), id);
            if (ec != std::errc() || end != APageID.data() + APageID.size())
                throw EConvertError("'" + APageID + "' is not a valid integer value");
            LoadConfigLayOut(APageGroup, id);
        }
    }
    if (ATabCaption.empty())
        return;
    if (TGPPage* page = GetPageByMarketAndType(APageGroup, PageTypes::ptNone)) {
        std::vector<THQBaseWidget*> tabs;
        GetPageWidget(page, kWidgetAutoTabContainer, tabs);
        if (auto* tab = tabs.empty() ? nullptr : dynamic_cast<TCustomTabContainer*>(tabs.front())) {
            tab->SetCurTabID(tab->GetPageIDByName(ATabCaption));
            FireRequests(true, false);
        }
    }
}

// ---- security and sector ----

bool TGraphicsFrameEx::IsKnownCode(const std::string& ACode) const {
    return SecurityInfo && SecurityInfo(ACode).has_value();
}

void TGraphicsFrameEx::ApplyAShareRule(const std::string& strCode) {
    if (strCode.empty())
        return;
    auto info = SecurityInfo ? SecurityInfo(strCode) : std::nullopt;
    FCurrentSector = (info && info->StockType == "A") ? kAllASharesSector : "";
}

void TGraphicsFrameEx::FillFromDefaultSector(const std::string& strCode) {
    auto info = SecurityInfo ? SecurityInfo(strCode) : std::nullopt;
    if (!info || !SectorElements)
        return;
    if (auto elements = SectorElements(info->DefaultSector)) {
        m_lsCurSectorElement = *elements;
        m_bHasCodeList = true;
    }
}

void TGraphicsFrameEx::ChangeCodeSector(const std::string& code) {
    if (!m_bHasCodeList) {
        if (FCurPage)
            ApplyAShareRule(code);
        if (SectorElements)
            if (auto elements = SectorElements(FCurrentSector)) {
                m_lsCurSectorElement = *elements;
                m_bHasCodeList = true;
            }
        return;
    }
    if (std::find(m_lsCurSectorElement.begin(), m_lsCurSectorElement.end(), code) != m_lsCurSectorElement.end())
        return;
    if (!code.empty()) {
        m_lsCurSectorElement.clear();
        m_bHasCodeList = false;
    }
    ApplyAShareRule(code);
    FillFromDefaultSector(code);
}

void TGraphicsFrameEx::ChangeCodeList(const std::string& strCode) {
    const bool hadList = m_bHasCodeList;
    if (!strCode.empty()) {
        m_lsCurSectorElement.clear();
        m_bHasCodeList = false;
    }
    if (hadList || FCurPage)
        ApplyAShareRule(strCode);
    FillFromDefaultSector(strCode);
}

void TGraphicsFrameEx::SetCodeOrder(const std::vector<ZrVariant>& ACodes) {
    Thread().check();
    m_lsCurSectorElement.clear();
    m_bHasCodeList = true;
    for (const ZrVariant& v : ACodes) {
        const std::string code = VariantText(v);
        if (IsKnownCode(code))
            m_lsCurSectorElement.push_back(code);
    }
}

void TGraphicsFrameEx::SetCode(const std::string& strCode) {
    Thread().check();
    auto info = SecurityInfo ? SecurityInfo(strCode) : std::nullopt;
    if (!info)
        return;
    ChangeCodeList(strCode);
    const CodeData rec = CodeRecord(strCode);
    bool shown = false;
    if (FCurPage) {
        if (HasMarket(FCurPage, info->HQType)) {
            if (quotedata::NotEqual(rec, FCurPage->Code()))
                m_history.SavePageUndoData(SaveCurrentPage());
            shown = true;
        } else if (TGPPage* page = GetPageByMarketAndType(info->HQType, FCurPage->PageType())) {
            SwitchTo(page);
            shown = true;
        } else {
            const auto show = FCurPage->PageType() == PageTypes::ptMinute  ? LoadLayoutShowTypes::stMinute
                              : FCurPage->PageType() == PageTypes::ptKLine ? LoadLayoutShowTypes::stKLine
                                                                           : LoadLayoutShowTypes::stDefault;
            shown = LoadConfigLayOut(FInfo.LayoutStyle, info->HQType, nullptr, show);
        }
    } else {
        shown = LoadConfigLayOut(FInfo.LayoutStyle, info->HQType, nullptr, LoadLayoutShowTypes::stDefault);
    }
    if (shown && FCurPage) {
        FCurPage->FireSetCode(rec, false);
        FireRequests(true, false);
    }
}

bool TGraphicsFrameEx::GotoTechAnalyzePage(const std::string& ACode, const std::string& APageType,
                                           const std::string& ACycleType) {
    if (ACode.empty())
        return false;
    PageTypes ptype = PageTypes::ptNone;
    LoadLayoutShowTypes show = LoadLayoutShowTypes::stDefault;
    if (APageType == "KLine") {
        ptype = PageTypes::ptKLine;
        show = LoadLayoutShowTypes::stKLine;
    } else if (APageType == "Minute") {
        ptype = PageTypes::ptMinute;
        show = LoadLayoutShowTypes::stMinute;
    } else if (APageType.empty() && IsTechPage(FCurPage)) {
        ptype = FCurPage->PageType();
        show = ptype == PageTypes::ptKLine ? LoadLayoutShowTypes::stKLine : LoadLayoutShowTypes::stMinute;
    }
    const std::string hqType = GetHQTypeOfCode(ACode);
    bool ok = false;
    if (TGPPage* page = GetPageByMarketAndType(hqType, ptype)) {
        SwitchTo(page);
        FCurPage->SetCurrentCode(ACode);
        if (!FIsFreePad)
            SetContextCurrentCode(ACode);
        if (FCurrentSector.empty())
            ChangeCodeSector(ACode);
        ok = true;
    } else {
        CodeData rec = CodeRecord(ACode);
        ok = LoadConfigLayOut(FInfo.LayoutStyle, hqType, &rec, show);
    }
    if (!ok || !FCurPage)
        return ok;
    if (ptype == PageTypes::ptKLine && !ACycleType.empty())
        if (IKLineChart* chart = FirstKLineChart())
            chart->SetCycleTypeNoRequest(TransCycleType(ACycleType));
    const CodeData rec = CodeRecord(ACode);
    FCurPage->FireSetCode(rec, false);
    FireRequests(true, false);
    if (!FIsFreePad)
        SetContextCurrentCode(ACode);
    else
        FireSignal(rec);
    return true;
}

void TGraphicsFrameEx::FireSignal(const CodeData& ACode) {
    Thread().check();
    if (OnFireSignalProc)
        OnFireSignalProc(*this, ACode);
}

void TGraphicsFrameEx::FireRequests(bool AForce, bool ASubscribeOnly) {
    Thread().check();
    if (m_pHQNetAdapter)
        m_pHQNetAdapter->FireRequests(AForce, ASubscribeOnly);
}

void TGraphicsFrameEx::OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData) {
    constexpr std::uint16_t kPageUp = 0x21, kPageDown = 0x22;
    if ((CharCode != kPageUp && CharCode != kPageDown) || !IsTechPage(FCurPage)) {
        TGraphicsFrame::OnKeyUp(CharCode, KeyData);
        if (FCurPage)
            FCurPage->OnKeyUp(CharCode, KeyData);
        return;
    }
    const auto next = PageThroughCodes(m_lsCurSectorElement, FCurPage->CurrentCode(), CharCode == kPageDown,
                                       [this](const std::string& c) { return IsKnownCode(c); });
    if (next)
        DoHQCommand("HQCMD_TECHANALYZE",
                    {ZrVariant(*next),
                     ZrVariant(std::string(FCurPage->PageType() == PageTypes::ptMinute ? "Minute" : "KLine"))});
}

// ---- messages ----

void TGraphicsFrameEx::WndProc(std::uint32_t AMsg, std::uintptr_t AWParam, std::intptr_t ALParam) {
    Thread().check();
    switch (static_cast<TPageFrameMessage>(AMsg)) {
        case TPageFrameMessage::GotoPageMinute:
            if (FCurPage)
                GotoTechAnalyzePage(FCurPage->CurrentCode(), "Minute", "");
            break;
        case TPageFrameMessage::GotoPageKLine:
            if (FCurPage)
                GotoTechAnalyzePage(FCurPage->CurrentCode(), "KLine", "DAY");
            break;
        case TPageFrameMessage::GotoPageReport:
            if (FCurPage)
                DoHQCommand("HQCMD_STOCKLIST", {ZrVariant(FCurrentSector), ZrVariant(std::string("报价"))});
            break;
        case TPageFrameMessage::GotoPageReportNoChange:
            if (FCurrentSector.empty())
                DoF5Action();
            else
                DoHQCommand("HQCMD_STOCKLIST", {ZrVariant(std::string("[CURRENTSECTOR]")), ZrVariant(std::string()),
                                                ZrVariant(std::string()), ZrVariant(std::string("[CURRENTCODE]"))});
            break;
        case TPageFrameMessage::HQRefreshKLine:
            if (FCurPage) {
                std::vector<THQBaseWidget*> charts;
                GetPageWidget(FCurPage, kWidgetKLineChart, charts);
                for (THQBaseWidget* w : charts)
                    if (auto* c = dynamic_cast<IKLineChart*>(w))
                        c->Refresh();
            }
            break;
        case TPageFrameMessage::KLineAddinRefresh:
            if (auto* c = dynamic_cast<IKLineChart*>(FindWidget(static_cast<std::uint32_t>(ALParam)))) {
                if (AWParam == 0)
                    c->SimpleRefresh();
                else if (AWParam == 1)
                    c->Refresh();
            }
            break;
        case TPageFrameMessage::ReloadFrameLayout:
            WMReloadFrameLayout();
            break;
        case TPageFrameMessage::DoF5Action:
            DoF5Action();
            break;
        case TPageFrameMessage::DoLoadLayoutMonitor:
            WMDoLoadLayoutMonitor(*this, static_cast<std::uint32_t>(AWParam));
            break;
    }
}

void TGraphicsFrameEx::PostFrameMessage(std::uint32_t AMsg, std::uintptr_t AWParam, std::intptr_t ALParam) {
    const bool refresh = AMsg == static_cast<std::uint32_t>(TPageFrameMessage::KLineAddinRefresh);
    const std::uint64_t gen = refresh ? ++m_nKLineRefreshPosted : 0;
    Messages().post(platform::Message([this, AMsg, AWParam, ALParam, refresh, gen] {
        if (refresh) {
            if (gen <= m_nKLineRefreshHandled)
                return;
            m_nKLineRefreshHandled = m_nKLineRefreshPosted.load();
        }
        WndProc(AMsg, AWParam, ALParam);
    }));
}

// ---- commands ----

bool TGraphicsFrameEx::DoHQCommand(const std::string& AName, const std::vector<ZrVariant>& AParams) {
    Thread().check();
    return widgets::DoHQCommand(*this, AName, AParams);
}

std::string TGraphicsFrameEx::CurrentPageCode() { return FCurPage ? FCurPage->CurrentCode() : std::string(); }

void TGraphicsFrameEx::SetContextCurrentCode(const std::string& ACode) {
    if (OnContextCurrentCode)
        OnContextCurrentCode(ACode);
}

void TGraphicsFrameEx::ApplyFocusRule(THQFocusRule ARule) {
    if (ARule == THQFocusRule::None || FIsFreePad || !Host() || Host()->HasFocus())
        return;
    SetMyFocus();
}

THQBaseWidget* TGraphicsFrameEx::FirstOfType(int AType) const {
    std::vector<THQBaseWidget*> found;
    GetPageWidget(FCurPage, AType, found);
    return found.empty() ? nullptr : found.front();
}

IKLineChart* TGraphicsFrameEx::FirstKLineChart() const {
    return dynamic_cast<IKLineChart*>(FirstOfType(kWidgetKLineChart));
}

IKLineContainer* TGraphicsFrameEx::FirstKLineContainer() const {
    return dynamic_cast<IKLineContainer*>(FirstOfType(kWidgetKLineContainer));
}

IKLineChart* TGraphicsFrameEx::KLinePageChart() const {
    return FCurPage && FCurPage->PageType() == PageTypes::ptKLine ? FirstKLineChart() : nullptr;
}

IKLineContainer* TGraphicsFrameEx::KLinePageContainer() const {
    return FCurPage && FCurPage->PageType() == PageTypes::ptKLine ? FirstKLineContainer() : nullptr;
}

void TGraphicsFrameEx::SwitchKLineCycle() {
    if (!FCurPage)
        return;
    if (FCurPage->PageType() == PageTypes::ptMinute) {
        DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(FCurPage->CurrentCode()), ZrVariant(std::string("KLine")),
                                          ZrVariant(std::string("1MIN"))});
        return;
    }
    InnerSwitchKLineCycle(FCurPage);
}

void TGraphicsFrameEx::InnerSwitchKLineCycle(TGraphicsObject* obj) {
    auto* cont = dynamic_cast<TContainerObject*>(obj);
    if (cont && cont->IsContainer()) {
        for (TGraphicsObject* child : std::vector<TGraphicsObject*>(cont->Children()))
            InnerSwitchKLineCycle(child);
        return;
    }
    auto* w = dynamic_cast<THQBaseWidget*>(obj);
    if (auto* chart = dynamic_cast<IKLineChart*>(w); chart && w->GetWidgetType() == kWidgetKLineChart)
        chart->SwitchCycleType();
}

bool TGraphicsFrameEx::SwitchCycle(const std::string& ACycleType) {
    Thread().check();
    IKLineChart* c = KLinePageChart();
    if (!c)
        return false;
    c->SetCycleType(TransCycleType(ACycleType));
    UpdateToolBarStatus();
    return true;
}

bool TGraphicsFrameEx::SwitchKLineType(const std::string& AKlineType) {
    IKLineChart* c = KLinePageChart();
    if (!c)
        return false;
    widgets::SwitchKLineType(*c, AKlineType);
    UpdateToolBarStatus();
    return true;
}

bool TGraphicsFrameEx::SwitchKLineCoordType(const std::string& ACoordType) {
    IKLineChart* c = KLinePageChart();
    if (!c)
        return false;
    widgets::SwitchKLineCoordType(*c, ACoordType);
    UpdateToolBarStatus();
    return true;
}

bool TGraphicsFrameEx::SwitchKLineMAType(const std::string& AMAType) {
    IKLineChart* c = KLinePageChart();
    if (!c)
        return false;
    widgets::SwitchKLineMAType(*c, AMAType);
    UpdateToolBarStatus();
    return true;
}

bool TGraphicsFrameEx::ShowMA(const std::string& AMAGroupID) {
    IKLineChart* c = KLinePageChart();
    if (!c)
        return false;
    widgets::ShowMA(*c, AMAGroupID);
    UpdateToolBarStatus();
    return true;
}

bool TGraphicsFrameEx::ShowVolume(const std::string& AVisible) {
    IKLineChart* c = KLinePageChart();
    if (!c)
        return false;
    widgets::ShowVolume(*c, AVisible);
    UpdateToolBarStatus();
    return true;
}

bool TGraphicsFrameEx::CfgMA() {
    IKLineChart* c = KLinePageChart();
    if (!c)
        return false;
    widgets::CfgMA(*c);
    return true;
}

bool TGraphicsFrameEx::ChangeKLineIndex(bool AInc) {
    IKLineChart* c = KLinePageChart();
    if (!c)
        return false;
    widgets::ChangeKLineIndex(*c, AInc);
    return true;
}

bool TGraphicsFrameEx::AddAndSwitchIndex(const std::string& AIndex) {
    IKLineContainer* c = KLinePageContainer();
    if (!c)
        return false;
    widgets::AddAndSwitchIndex(*c, AIndex);
    return true;
}

bool TGraphicsFrameEx::ShowCurYBHLD(std::int32_t AShow) {
    IKLineChart* c = KLinePageChart();
    if (!c)
        return false;
    widgets::ShowCurYBHLD(*c, AShow);
    return true;
}

bool TGraphicsFrameEx::ShowCurTargetPrice(std::int32_t AShow) {
    IKLineChart* c = KLinePageChart();
    if (!c)
        return false;
    widgets::ShowCurTargetPrice(*c, AShow);
    return true;
}

// ---- history host ----

std::unique_ptr<TPageUndoData> TGraphicsFrameEx::SaveCurrentPage() {
    if (!FCurPage)
        return nullptr;
    auto entry = std::make_unique<TPageUndoData>();
    FCurPage->OnSavePageUndoData(*entry);
    return entry;
}

std::optional<std::int32_t> TGraphicsFrameEx::CurrentPageID() {
    if (!FCurPage)
        return std::nullopt;
    return static_cast<std::int32_t>(FCurPage->ID());
}

bool TGraphicsFrameEx::LoadPage(const std::string& APageGroup, std::int32_t APageID) {
    Thread().check();
    return LoadConfigLayOut(APageGroup, APageID);
}

void TGraphicsFrameEx::RestorePage(TPageUndoData& AEntry) {
    Thread().check();
    if (FCurPage)
        FCurPage->OnLoadPageUndoData(AEntry);
}

void TGraphicsFrameEx::AfterBackStep() {
    if (IsTechPage(FCurPage))
        SetContextCurrentCode(FCurPage->CurrentCode());
}

}  // namespace widgets
