#pragma once

// TZrCelvisReportServer: the analyst-rating list. Its codes and columns
// (ratings, target prices, EPS forecasts, analyst and rank) come from the
// cloud view "CELVIS", fetched at each ranking restart and every ten
// minutes; each row also gets a long hint. Main thread only; its list widget
// drives it through the graphics frame's checked dispatch
// (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/reports/DynamicReportServer.h"
#include "quotes/special/CloudViewList.h"
#include "quotes/special/SpecialServices.h"

namespace quotes::special {

using reports::TReportServices;
using reports::TZrReportFieldInfo;

// The words of a rating and of an attention count.
std::string RatingWord(const std::string& ARatingText);
std::string AttentionWord(double AValue);

class TZrCelvisReportServer : public reports::TZrDynamicReportServer {
public:
    static constexpr std::uint32_t kRefreshMs = 600000;
    static constexpr const char* kViewName = "CELVIS";

    ~TZrCelvisReportServer() override;
    // Throws Exception "找不到Celvis页面服务器!" when the page server's
    // address cannot be had.
    void InitInstance(const TReportServices& AServices) override;
    void RestartRank() override;
    reports::TZrReportValue GetDataVale(const std::string& AStockCode, const std::string& AIndexName,
                                        std::int32_t AIndexId, int ARowIndex, int AColIndex) override;

    // For tests: the timer and the list handler.
    TSpecialTimer* RequestTimer() const { return m_tTimer.get(); }
    void OnCloudDataUpdate(bool ARet, const std::string& AErrorInfo);

protected:
    bool DealSpecialField(const std::string& AStockCode, int ARowIndex, const TZrReportFieldInfo& AFieldInfo,
                          ::widgets::tagGridItem& AItem) override;

private:
    enum class TDirection { None, Raised, Lowered };
    void DoRequest();
    double Number(const char* AName, int ARow) const;
    std::string Text(const std::string& AName, int ARow) const;
    TDirection PriceDirection(int ARow) const;
    TDirection EpsDirection(int ARow) const;
    std::string TargetPriceText(int ARow) const;
    std::string HintOf(const std::string& ACode, int ARow) const;

    TSpecialServices FSpecial;
    TCloudViewList m_view;
    std::unique_ptr<TSpecialTimer> m_tTimer;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::special
