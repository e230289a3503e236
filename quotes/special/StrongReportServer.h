#pragma once

// TZrStrongReportServer: the strongest securities of a sector within a time
// range of the trading day, ranked by the market-data client by the sort
// column's item; the values arrive with the list. Nothing is asked before
// both a sort column and a range are known. Main thread only; its list widget
// drives it through the graphics frame's checked dispatch
// (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotedata/uZrHQQuoteOBServer.h"
#include "quotes/reports/ReportServer.h"

#include <map>
#include <optional>

namespace quotes::special {

using reports::TReportServices;
using reports::TZrReportFieldInfo;

// A time range of the trading day, hhmmss (93000 to 113000).
struct TStrongTimeRange {
    std::int32_t Start = 0;
    std::int32_t End = 0;
};

class TZrStrongReportServer : public reports::TZrDynamicReportServerBase {
public:
    ~TZrStrongReportServer() override;
    void InitInstance(const TReportServices& AServices) override;
    void RequestList(const std::string& AListName, const TZrReportFieldInfo& AFieldInfo,
                     reports::TZrSortDirection ASortType) override;
    // Keeps the range and asks again with the kept sector and column.
    void SetTimeRange(const TStrongTimeRange& ARange);
    const std::optional<TStrongTimeRange>& TimeRange() const { return m_range; }

    // For tests: the observer the quote layer feeds.
    quotedata::TZrHQQuoteOBServer* Observer() const { return m_hqObServer.get(); }
    void OnStrongStocks(const hqcalc::TTavroQuoteDataDynArray& AList);

protected:
    bool GetNumberValue(const std::string& AStockCode, const std::string& AName, double& AValue,
                        const TZrReportFieldInfo& AFieldInfo) override;
    bool GetStringValue(const std::string& AStockCode, const std::string& AName, std::string& AText,
                        const TZrReportFieldInfo& AFieldInfo) override;

private:
    ZrPtr<quotedata::TZrHQQuoteOBServer> m_hqObServer;
    std::string m_strSectorName;
    std::optional<TZrReportFieldInfo> m_FieldInfo;
    std::optional<TStrongTimeRange> m_range;
    std::optional<std::map<std::string, std::map<std::int32_t, double>>> m_diStrongData;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::special
