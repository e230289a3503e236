#pragma once

// TZrDynamicReportServer: the real-time server of the quote lists. It turns
// a report definition's columns into quote item ids (once per quote type),
// subscribes the visible codes through the quote request service with its
// own observer, tells the widget which columns of which codes changed, fills
// cells from the global real-time store and forwards the rankings of whole
// lists while ranking is open. Main thread only; its list widget drives it
// through the graphics frame's checked dispatch (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/reports/ReportServer.h"

#include <map>
#include <set>
#include <unordered_map>

namespace quotedata {
class TZrHQQuoteOBServer;
}

namespace quotes::reports {

class TZrDynamicReportServer : public TZrDynamicReportServerBase {
public:
    // The ranked list is asked again at this interval while ranking is on.
    static constexpr std::uint32_t kRankingRefreshMs = 20000;

    TZrDynamicReportServer();
    ~TZrDynamicReportServer() override;

    void InitInstance(const TReportServices& AServices) override;
    void RequestData(const std::vector<std::string>& ARequestList) override;
    void TerminateData() override;
    void RequestList(const std::string& AListName, const TZrReportFieldInfo& AFieldInfo,
                     TZrSortDirection ASortType) override;
    void RestartRank() override;
    void SetReportInfo(const TZrReportInfo* Value) override;
    void SetRankStatus(TZrReportRankStatus Value) override;

    // For tests and the benchmark: the observer the quote layer feeds, the
    // subscribed codes and how often item ids were computed.
    quotedata::TZrHQQuoteOBServer* Observer() const { return m_hqObServer.get(); }
    const std::set<std::string>& RequestedCodes() const { return m_RequestList; }
    int ItemIdComputations() const { return m_nIdComputations; }

protected:
    bool GetNumberValue(const std::string& AStockCode, const std::string& AName, double& AValue,
                        const TZrReportFieldInfo& AFieldInfo) override;
    bool GetStringValue(const std::string& AStockCode, const std::string& AName, std::string& AText,
                        const TZrReportFieldInfo& AFieldInfo) override;

private:
    const std::vector<std::int32_t>& GetItemIdsOfCode(const std::string& ACode);
    // The store's id of a field's name, -1 when it is not a field of the
    // store's dictionary (an expression) or the store's dictionary is not
    // the one the services name.
    std::int32_t StoreFieldId(const std::string& AName);
    void AddFieldItems(const std::string& AName, const std::string& AQuoteType, std::vector<std::int32_t>& AIds,
                       const std::string& AColumn);
    void MapItemToField(std::int32_t AId, const std::string& AColumn);
    void OnObserverRefreshList(const std::vector<std::string>& ACodes);
    void OnObserverDataUpdate();
    void SetObserverRanking(bool AOn);

    ZrPtr<quotedata::TZrHQQuoteOBServer> m_hqObServer;
    std::set<std::string> m_RequestList;
    std::map<std::int32_t, std::vector<std::int32_t>> m_diDataList;
    std::map<std::int32_t, std::vector<std::string>> m_diIndexAndField;
    std::shared_ptr<void> m_rankTimer;
    int m_nIdComputations = 0;
    // StoreFieldId's answers; the store's ids stand for its names only when
    // its dictionary is the services' one.
    std::unordered_map<std::string, std::int32_t> m_storeFieldIds;
    bool m_bStoreIdsKnown = false;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::reports
