#include "quotes/charts/IndexPaneRules.h"

namespace quotes::charts {

namespace {

constexpr const char* kAHPremiumCode = "HSAHP.HI";
constexpr const char* kBSIndexCode = "000300.SH";

}  // namespace

std::string IndexAttachCode(int kind, const std::string& current) {
    if (kind == 35)
        return kAHPremiumCode;
    if (kind == 38)
        return kBSIndexCode;
    if (current == kAHPremiumCode || current == kBSIndexCode)
        return {};
    return current;
}

bool CanCloseIndexPane(bool locked, int kind) { return !locked || kind == 1; }

bool TIndexRequestTracker::NeedRequest(int startCycle, int totalCycle, int viewedCount) {
    if (viewedCount < 1)
        return false;
    if (m_nLastCycle == -1 || startCycle < m_nLastCycle) {
        m_nLastCycle = startCycle;
    } else if (totalCycle == m_nTotalCycle) {
        return false;
    }
    m_nTotalCycle = totalCycle;
    return true;
}

}  // namespace quotes::charts
