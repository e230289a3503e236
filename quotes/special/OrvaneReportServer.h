#pragma once

// TZrOrvaneReportServer: the real-time server plus the "ORVANE" column,
// which marks the codes on which research items were published today (an
// image cell whose hint lists authors and titles). The day's items are read
// at initialisation and every minute. Main thread only; its list widget drives
// it through the graphics frame's checked dispatch (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/reports/DynamicReportServer.h"
#include "quotes/special/SpecialServices.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace quotes::special {

using reports::TReportServices;
using reports::TZrReportFieldInfo;

// The image of a research-item list: each item's change maps (0->0, 1->1,
// -1->2, 3->3, any other value adds nothing) and merges with the marker so
// far (0 takes the new one; 1 with 2 or 2 with 1 gives 4; else it stays).
// -1 for a list whose items all add nothing, or no items.
int OrvaneImage(const std::vector<TZrReportItem>& AItems);

class TZrOrvaneReportServer : public reports::TZrDynamicReportServer {
public:
    static constexpr std::uint32_t kReloadMs = 60000;

    ~TZrOrvaneReportServer() override;
    void InitInstance(const TReportServices& AServices) override;

    // For tests: a timer tick.
    void OrvaneTimerTick();
    TSpecialTimer* OrvaneTimer() const { return m_timerOrvane.get(); }

protected:
    bool DealSpecialField(const std::string& AStockCode, int ARowIndex, const TZrReportFieldInfo& AFieldInfo,
                          ::widgets::tagGridItem& AItem) override;
    void ReloadOrvane();

    TSpecialServices FSpecial;

private:
    std::unordered_map<std::string, std::vector<TZrReportItem>> m_liCodeAndOrvane;
    std::unique_ptr<TSpecialTimer> m_timerOrvane;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::special
