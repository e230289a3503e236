#pragma once

// TZrF7DynamicReportServer: an F7 sector list. The members come from the F7
// data centre for the sector the widget sets (fetched at once and every
// minute); four recommendation columns come from the sector's table, the
// rest as in the research-view server. Main thread only; its list widget
// drives it through the graphics frame's checked dispatch
// (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/special/OrvaneReportServer.h"

namespace quotedata {
class IF7SectorRequest;
class IF7SectorItem;
}  // namespace quotedata

namespace quotes::special {

class TZrF7DynamicReportServer : public TZrOrvaneReportServer {
public:
    static constexpr std::uint32_t kRequestMs = 60000;

    ~TZrF7DynamicReportServer() override;
    void InitInstance(const TReportServices& AServices) override;
    void RestartRank() override { TZrOrvaneReportServer::RestartRank(); }
    reports::TZrReportValue GetDataVale(const std::string& AStockCode, const std::string& AIndexName,
                                        std::int32_t AIndexId, int ARowIndex, int AColIndex) override;
    void SetSectorName(const std::string& ASectorName);

    const std::string& SectorName() const { return FSectorName; }
    // For tests: the timer and the data-update handler.
    TSpecialTimer* RequestTimer() const { return m_Timer.get(); }
    void OnF7DataUpdate(bool ASuccess, std::uint32_t ASectorType);

protected:
    bool DealSpecialField(const std::string& AStockCode, int ARowIndex, const TZrReportFieldInfo& AFieldInfo,
                          ::widgets::tagGridItem& AItem) override;

private:
    std::string FSectorName;
    std::int32_t m_iCurSectorType = 0;
    ZrPtr<quotedata::IF7SectorRequest> m_iF7Request;
    ZrPtr<quotedata::IF7SectorItem> m_iF7DataItem;
    std::unique_ptr<TSpecialTimer> m_Timer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::special
