#pragma once

// TZrCloudReportServer: a quote list whose rows and "CLOUD:" columns come
// from a named view of the local cloud store; hold-change columns show as
// signed percentages in the quote colours, and two views give a hint per
// row. The view is fetched at each ranking restart and every ReqInterval
// milliseconds (0: once). Main thread only; its list widget drives it through
// the graphics frame's checked dispatch (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/special/CloudViewList.h"
#include "quotes/special/OrvaneReportServer.h"

namespace quotes::special {

// The store's null and zero in a view's numbers.
inline constexpr double kCloudNull = 1.79769313486232E307;
inline constexpr double kCloudZero = 1e-8;

// The hint lines of a holder text "name,percent;name,percent": the name,
// three blanks, "持有", the percentage "0.00" and "%\n" per entry.
std::string HolderLines(const std::string& AText);

// A yyyymmdd number as "yyyy-mm-dd": 0 gives "0", a date outside
// 1849-12-31..2199-12-31 "1900-01-01".
std::string CloudDateText(double AValue);

class TZrCloudReportServer : public TZrOrvaneReportServer {
public:
    static constexpr std::uint32_t kDefaultIntervalMs = 600000;

    ~TZrCloudReportServer() override;
    void InitInstance(const TReportServices& AServices) override;
    void InitCloudInfo(const std::string& AViewName, std::uint32_t AInterval);

    const std::string& GetViewName() const { return FViewName; }
    void SetViewName(const std::string& Value) { FViewName = Value; }
    std::uint32_t GetReqInterval() const { return FReqInterval; }
    void SetReqInterval(std::uint32_t Value) { FReqInterval = Value; }

    void RestartRank() override;
    reports::TZrReportValue GetDataVale(const std::string& AStockCode, const std::string& AIndexName,
                                        std::int32_t AIndexId, int ARowIndex, int AColIndex) override;

    // For tests: the timer and the completion handler.
    TSpecialTimer* RequestTimer() const { return m_tTimer.get(); }
    void OnCloudDataUpdate(bool ARet, const std::string& AErrorInfo);

protected:
    bool DealSpecialField(const std::string& AStockCode, int ARowIndex, const TZrReportFieldInfo& AFieldInfo,
                          ::widgets::tagGridItem& AItem) override;

private:
    void DoRequest();

    std::string FViewName;
    std::uint32_t FReqInterval = 0;
    TCloudViewList m_view;
    std::unique_ptr<TSpecialTimer> m_tTimer;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::special
