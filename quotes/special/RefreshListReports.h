#pragma once

// Quote lists whose rows come from their data server: the refresh-list
// report (an empty fixed list that shows whatever list the server
// publishes), the list that follows the code broadcast in the frame, and
// the strong-stock list, which asks its server for a time range once a
// burst of ranges has settled. Main thread only; the graphics object base
// checks it (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/reports/UGPSectorReports.h"

#include <memory>
#include <optional>

namespace quotes::reports {
class TZrTimer;
}

namespace quotes::special {

class TGPRefreshListReport : public reports::TGPConfigDynamicReport {
public:
    std::string_view ClassName() const override { return "TGPRefreshListReport"; }
    // Replaces the configured first show: an empty fixed list named by the
    // configured sector, then the configured report.
    void OnFirstShow() override;

private:
    platform::ThreadAffinity FThread;
};

class TGPNotifySectorReport : public TGPRefreshListReport {
public:
    std::string_view ClassName() const override { return "TGPNotifySectorReport"; }
    // A broadcast code names the list; a new name reloads it, nothing else does.
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;

private:
    platform::ThreadAffinity FThread;
};

class TGPStrongStocksReport : public reports::TGPConfigDynamicReport {
public:
    static constexpr std::uint32_t kTickMs = 100;

    TGPStrongStocksReport();
    ~TGPStrongStocksReport() override;
    std::string_view ClassName() const override { return "TGPStrongStocksReport"; }

    // Rows come only from the ranked list.
    std::vector<std::string> GetStockList() override { return {}; }
    void OnClickedCol(int nCol, ::widgets::PGridColumn pcol) override;

    // A time range of the day (date-times); asked once IntervalCount ticks
    // passed without another.
    void AcceptTime(double AStartTime, double AEndTime);
    void StrongTimerTick();
    reports::TZrTimer& StrongTimer() { return *m_timer; }

    int IntervalCount = 5;

private:
    std::unique_ptr<reports::TZrTimer> m_timer;
    int m_nIntervalCount = 0;
    double m_dStartTime = 0;
    double m_dEndTime = 0;
};

// hhmmss of a date-time's time of day, to the minute (09:30 gives 93000).
std::int32_t StrongTimeOfDay(double ADateTime);

// The tags and published classes of these widgets.
void RegisterRefreshListWidgets();

}  // namespace quotes::special
