#include "quotes/reports/DynamicReportServer.h"

#include "platform/text/Text.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotedata/uZrHQQuoteOBServer.h"
#include "quotedata/uZrHQRequestDataImpl.h"

#include <algorithm>

namespace quotes::reports {

using platform::text::asciiUpper;

TZrDynamicReportServer::TZrDynamicReportServer() = default;

TZrDynamicReportServer::~TZrDynamicReportServer() {
    m_rankTimer.reset();
    if (m_hqObServer) {
        // Unbound first, so nothing the quote layer still delivers reaches us.
        m_hqObServer->OnRefreshList = nullptr;
        m_hqObServer->OnDataUpdate = nullptr;
        if (FServices.RequestData)
            FServices.RequestData->TerminateSectorRequest(m_hqObServer.get());
        m_hqObServer->SetNeedRanking(false);
    }
}

void TZrDynamicReportServer::InitInstance(const TReportServices& AServices) {
    FThread.check();
    TZrDynamicReportServerBase::InitInstance(AServices);
    const auto* store = dynamic_cast<const quotedata::TGlobalRealTimeData*>(AServices.Store);
    m_bStoreIdsKnown = store && AServices.Dictionary && &store->Dictionary() == AServices.Dictionary;
    m_storeFieldIds.clear();
    m_hqObServer = zrMake<quotedata::TZrHQQuoteOBServer>();
    m_hqObServer->SetNeedRanking(false);
    m_hqObServer->OnRefreshList = [this](const std::vector<std::string>& codes) { OnObserverRefreshList(codes); };
    m_hqObServer->OnDataUpdate = [this] { OnObserverDataUpdate(); };
}

const std::vector<std::int32_t>& TZrDynamicReportServer::GetItemIdsOfCode(const std::string& ACode) {
    const auto [typeId, typeName] = QuoteTypeOf(ACode);
    auto it = m_diDataList.find(typeId);
    if (it != m_diDataList.end())
        return it->second;
    ++m_nIdComputations;
    std::vector<std::int32_t> ids;
    if (FReportInfo) {
        for (const auto& column : FReportInfo->FieldInfos) {
            if (!column || column->IsLocal)
                continue;
            AddFieldItems(column->Format, typeName, ids, column->Name);
            if (FServices.Formats)
                if (const quotedata::TZrHQFormatItem* item =
                        FServices.Formats->GetDataFormatObjByName(typeId, column->Format))
                    if (!item->GetCompareString().empty())
                        AddFieldItems(item->GetCompareString(), typeName, ids, column->Name);
        }
    }
    return m_diDataList.emplace(typeId, std::move(ids)).first->second;
}

void TZrDynamicReportServer::AddFieldItems(const std::string& AName, const std::string& AQuoteType,
                                           std::vector<std::int32_t>& AIds, const std::string& AColumn) {
    FThread.check();
    if (!FServices.Dictionary || AName.empty())
        return;
    const std::int32_t id = FServices.Dictionary->GetIDByName(AName);
    if (id > 0) {
        AIds.push_back(id);
        MapItemToField(id, AColumn);
        return;
    }
    if (!FServices.Expressions)
        return;
    if (const quotedata::TZrHQExpDictionaryItem* exp = FServices.Expressions->GetExpItemByMarket(AQuoteType, AName))
        for (std::int32_t dep : exp->m_aDataList) {
            AIds.push_back(dep);
            MapItemToField(dep, AColumn);
        }
}

void TZrDynamicReportServer::MapItemToField(std::int32_t AId, const std::string& AColumn) {
    std::vector<std::string>& columns = m_diIndexAndField[AId];
    if (std::find(columns.begin(), columns.end(), AColumn) == columns.end())
        columns.push_back(AColumn);
}

void TZrDynamicReportServer::RequestData(const std::vector<std::string>& ARequestList) {
    FThread.check();
    m_RequestList.clear();
    hqcalc::TZrSymbolDataDynArray records;
    records.reserve(ARequestList.size());
    for (const std::string& code : ARequestList) {
        m_RequestList.insert(asciiUpper(code));
        records.push_back({code, GetItemIdsOfCode(code)});
    }
    if (FServices.RequestData && m_hqObServer)
        FServices.RequestData->Request_SectorData(m_hqObServer.get(), records);
}

void TZrDynamicReportServer::TerminateData() {
    if (FServices.RequestData && m_hqObServer)
        FServices.RequestData->TerminateSectorRequest(m_hqObServer.get());
}

void TZrDynamicReportServer::RequestList(const std::string& AListName, const TZrReportFieldInfo& AFieldInfo,
                                         TZrSortDirection ASortType) {
    FThread.check();
    if (!FServices.Dictionary || !FServices.RequestData || !m_hqObServer)
        return;
    const std::int32_t id = FServices.Dictionary->GetIDByName(AFieldInfo.MapName);
    if (id > 0)
        FServices.RequestData->Request_InitSectorData(m_hqObServer.get(), AListName, id,
                                                      static_cast<std::int32_t>(ASortType));
}

void TZrDynamicReportServer::SetObserverRanking(bool AOn) {
    FThread.check();
    if (!m_hqObServer)
        return;
    m_hqObServer->SetNeedRanking(AOn);
    if (!AOn) {
        m_rankTimer.reset();
    } else if (!m_rankTimer && FServices.StartTimer) {
        quotedata::TZrHQQuoteOBServer* observer = m_hqObServer.get();
        m_rankTimer = FServices.StartTimer(kRankingRefreshMs, [observer] { observer->RankingTimerTick(); });
    }
}

void TZrDynamicReportServer::RestartRank() {
    if (FRankStatus == rsClose)
        return;
    FRankStatus = rsOpen;
    SetObserverRanking(true);
}

void TZrDynamicReportServer::SetReportInfo(const TZrReportInfo* Value) {
    FThread.check();
    FReportInfo = Value;
    m_diDataList.clear();
    m_storeFieldIds.clear();
}

void TZrDynamicReportServer::SetRankStatus(TZrReportRankStatus Value) {
    FThread.check();
    switch (Value) {
        case rsSuspend:
            if (FRankStatus != rsOpen)
                return;
            FRankStatus = rsSuspend;
            SetObserverRanking(false);
            break;
        case rsOpen:
            FRankStatus = rsOpen;
            SetObserverRanking(true);
            break;
        case rsClose:
            FRankStatus = rsClose;
            SetObserverRanking(false);
            break;
    }
}

std::int32_t TZrDynamicReportServer::StoreFieldId(const std::string& AName) {
    if (!m_bStoreIdsKnown)
        return -1;
    auto it = m_storeFieldIds.find(AName);
    if (it == m_storeFieldIds.end()) {
        const quotedata::TZrHQDictionaryItem* field = FServices.Dictionary->FindByName(AName);
        it = m_storeFieldIds.emplace(AName, field ? field->FID : -1).first;
    }
    return it->second;
}

bool TZrDynamicReportServer::GetNumberValue(const std::string& AStockCode, const std::string& AName, double& AValue,
                                            const TZrReportFieldInfo&) {
    if (!FServices.Store)
        return false;
    ZrPtr<quotedata::IRealTimeItem> item = FServices.Store->GetRealTimeItem(AStockCode);
    if (!item)
        return false;
    // Each visible cell asks for its value and the one its colour compares
    // with: a field's name is looked up in the dictionary once, not twice
    // for each.
    if (const std::int32_t id = StoreFieldId(AName); id >= 0) {
        if (item->IsNullByID(static_cast<std::uint32_t>(id)))
            return false;
        AValue = item->GetDoubleDataByID(static_cast<std::uint32_t>(id));
        return true;
    }
    if (item->IsNullByName(AName))
        return false;
    AValue = item->GetDoubleDataByName(AName);
    return true;
}

bool TZrDynamicReportServer::GetStringValue(const std::string& AStockCode, const std::string& AName, std::string& AText,
                                            const TZrReportFieldInfo&) {
    if (!FServices.Store)
        return false;
    ZrPtr<quotedata::IRealTimeItem> item = FServices.Store->GetRealTimeItem(AStockCode);
    if (!item || item->IsNullByName(AName))
        return false;
    const std::string* text = item->GetStringDataByName(AName);
    if (!text)
        return false;
    AText = *text;
    return true;
}

void TZrDynamicReportServer::OnObserverRefreshList(const std::vector<std::string>& ACodes) {
    if (!FOnListUpdate || FRankStatus != rsOpen)
        return;
    // A code field ends at its first zero byte and never runs past its 30
    // bytes; a list of plain codes (the usual answer) goes on as it came.
    const auto plain = [](const std::string& AField) {
        return AField.size() <= hqcalc::kZelmCodeSize && AField.find('\0') == std::string::npos;
    };
    std::vector<std::string> trimmed;
    const bool asCame = std::all_of(ACodes.begin(), ACodes.end(), plain);
    if (!asCame) {
        trimmed.reserve(ACodes.size());
        for (const std::string& field : ACodes) {
            std::string_view code(field.data(), std::min(field.size(), hqcalc::kZelmCodeSize));
            code = code.substr(0, code.find('\0'));
            trimmed.emplace_back(code);
        }
    }
    // The callback may end this server's ranking; it works on its own copy.
    TZrReprotListUpdateEvent callback = FOnListUpdate;
    callback(asCame ? ACodes : trimmed);
}

void TZrDynamicReportServer::OnObserverDataUpdate() {
    if (!FOnDataUpdate || !FServices.Store)
        return;
    TZrReportUpdateList update;
    for (const std::string& code : FServices.Store->GetUpdateSecurityList()) {
        if (!m_RequestList.count(asciiUpper(code)))
            continue;
        ZrPtr<quotedata::IRealTimeItem> item = FServices.Store->GetRealTimeItem(code);
        if (!item)
            continue;
        std::vector<std::string>& columns = update[code];
        for (std::int32_t id : item->GetUpdateIndexList()) {
            auto it = m_diIndexAndField.find(id);
            if (it != m_diIndexAndField.end())
                columns.insert(columns.end(), it->second.begin(), it->second.end());
        }
    }
    TZrReportDataUpdateEvent callback = FOnDataUpdate;
    callback(update);
}

}  // namespace quotes::reports
