// The intraday chart's overlays' data objects: the market index and the
// fund's IOPV, taken from the frame's data pool, pointed at the security's
// codes at each code change and subscribed while they are shown.

#include "quotes/charts/minute/UGPMinute.h"

#include "core/contracts/ICache.h"
#include "quotedata/IReferenceData.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "quotes/charts/minute/MinuteSecuritySource.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

namespace quotes::charts {

namespace {

// Real-time fields the overlays' data objects are subscribed with.
const std::vector<std::int32_t> kIndexFields{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 59, 95, 146};
const std::vector<std::int32_t> kIOPVFields{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 56, 59, 79, 80, 81, 95, 146, 202};
// The related-symbol type of a fund's IOPV.
constexpr std::int32_t kRelatedIOPV = 10;

// Reads an overlay's data object through a minute source of its own.
void BindOwnSource(quotedata::IZrHQSecurityNew* AData, std::unique_ptr<TMinuteSecuritySource>& ASource) {
    auto* sec = dynamic_cast<quotedata::TZrHQNewSecurity*>(AData);
    if (!sec)
        return;
    if (!ASource)
        ASource = std::make_unique<TMinuteSecuritySource>();
    ASource->Bind(sec);
}

ZrPtr<quotedata::IZrHQSecurityInfo> SecurityInfoOf(const std::string& ACode) {
    const auto manager = zrCacheGet<quotedata::IZrHQSecurityManager>(MinuteAppCache().get(), "IZrHQSecurityManager");
    return manager && !ACode.empty() ? manager->GetSecurityInfo(ACode) : nullptr;
}

}  // namespace

void TGPMinute::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
    if (!frame || !frame->DataObjectFactory)
        return;
    if (!m_iIndexData)
        m_iIndexData = frame->DataObjectFactory();
    if (!m_iIOPVData)
        m_iIOPVData = frame->DataObjectFactory();
    BindOwnSource(m_iIndexData.get(), m_ownIndexSrc);
    BindOwnSource(m_iIOPVData.get(), m_ownIOPVSrc);
}

void TGPMinute::PreDestroy() {
    ReleaseOverlays();
    THQBaseWidget::PreDestroy();
}

void TGPMinute::ReleaseOverlays() {
    if (m_bIndexSubscribed)
        SubscribeOverlay(m_iIndexData.get(), {}, false);
    if (m_bIOPVSubscribed)
        SubscribeOverlay(m_iIOPVData.get(), {}, false);
    m_bIndexSubscribed = m_bIOPVSubscribed = false;
}

IMinuteDataSource* TGPMinute::IndexSource() const { return m_indexSrc ? m_indexSrc : m_ownIndexSrc.get(); }

IMinuteDataSource* TGPMinute::IOPVSource() const { return m_iopvSrc ? m_iopvSrc : m_ownIOPVSrc.get(); }

bool TGPMinute::SubscribeOverlay(quotedata::IZrHQSecurityNew* AData, const std::vector<std::int32_t>& AItems,
                                 bool AOn) {
    // While the frame itself is being torn down it is no page frame any
    // more, and its adapter is gone already.
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
    widgets::IHQNetAdapter* net = frame ? frame->GetNetAdapter() : nullptr;
    if (!net || !AData)
        return false;
    if (!AOn) {
        net->UnSubscribeData(AData);
        return false;
    }
    // The overlay is asked for even while the page's requests are held.
    const bool disabled = net->Disable();
    net->SetDisable(false);
    net->SubscribeData(AData, AItems, ID());
    net->SetDisable(disabled);
    return true;
}

void TGPMinute::SetIsJoinIndex(bool v) {
    if (v == m_bJoinIndex)
        return;
    m_bJoinIndex = v;
    // Without a code the flag waits for the code change that gives one.
    if (m_iIndexData && !m_iIndexData->GetSecurityID().empty()) {
        if (v) {
            m_bIndexSubscribed = SubscribeOverlay(m_iIndexData.get(), kIndexFields, true);
            if (auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()); frame && frame->GetNetAdapter())
                frame->GetNetAdapter()->ProcessSubObjRequest(this);
        } else {
            SubscribeOverlay(m_iIndexData.get(), {}, false);
            m_bIndexSubscribed = false;
        }
    }
    if (m_ownIndexSrc)
        m_ownIndexSrc->Reset();
    // A chart without data recomputes nothing: the line goes here.
    if (!v)
        m_lineIndexMinute.m_nLength = 0;
    ReDrawAllData(true);
}

void TGPMinute::SetIndexCode(const std::string& ACode) {
    if (!m_iIndexData)
        return;
    // Off and on again, so the adapter lets the old code go and takes the new.
    const bool joined = m_bJoinIndex;
    if (joined)
        SetIsJoinIndex(false);
    m_iIndexData->SetSecurityID(ACode);
    if (joined)
        SetIsJoinIndex(true);
}

void TGPMinute::SetHasIOPV(bool v) {
    if (v == m_bHasIOPV)
        return;
    m_bHasIOPV = v;
    if (v) {
        if (auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()); frame && frame->GetNetAdapter())
            frame->GetNetAdapter()->ProcessSubObjRequest(this);
        if (m_iIOPVData && !m_iIOPVData->GetSecurityID().empty())
            m_bIOPVSubscribed = SubscribeOverlay(m_iIOPVData.get(), kIOPVFields, true);
    } else if (m_bIOPVSubscribed) {
        SubscribeOverlay(m_iIOPVData.get(), {}, false);
        m_bIOPVSubscribed = false;
    }
    if (m_ownIOPVSrc)
        m_ownIOPVSrc->Reset();
    if (!v)
        m_lineIOPVMinute.m_nLength = 0;
    ReDrawAllData(true);
}

std::string TGPMinute::GetIOPVCode() const {
    const std::string code = m_src ? m_src->SecurityID() : std::string();
    if (code.empty())
        return {};
    std::vector<std::string> codes;
    if (IOPVSymbols)
        codes = IOPVSymbols(code);
    else if (const auto service = zrCacheGet<quotedata::IRelatedSymbol>(MinuteAppCache().get(), "IRelatedSymbol"))
        service->GetRelatedSymbol(code, kRelatedIOPV, codes);
    return codes.empty() ? std::string() : codes.front();
}

void TGPMinute::BindOverlayCodes() {
    const std::string code = m_src->SecurityID();
    const ZrPtr<quotedata::IZrHQSecurityInfo> info = SecurityInfoOf(code);
    // Without the security's facts the index object keeps its code.
    if (SecurityIndexCode)
        SetIndexCode(SecurityIndexCode(code));
    else if (info)
        SetIndexCode(info->GetIndexCode());
    const std::string iopv = GetIOPVCode();
    if (!iopv.empty() && m_iIOPVData) {
        m_iIOPVData->SetSecurityID(iopv);
        if (auto* sec = dynamic_cast<quotedata::TZrHQNewSecurity*>(m_iIOPVData.get()); sec && info)
            sec->SetMinuteSepInfo(info->GetMarketTimeSep());
    }
    m_bHasIOPV = false;
    if (iopv.empty())
        m_lineIOPVMinute.m_nLength = 0;
    SetHasIOPV(!iopv.empty());
}

}  // namespace quotes::charts
