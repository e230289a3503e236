/*
 * Decides, per indicator kind, which security code a pane attaches, whether a locked pane may
 * close and which short name the kind has, and tracks when a pane has to ask for more history. The
 * code, lock and name rules depend on their arguments alone. The tracker is the one part with
 * state: it remembers the lowest start bar it has fired for and the oldest bar at the last
 * request, so its answer depends on the calls made before.
 */
#include "quotes/charts/IndexPaneRules.h"

#include <iterator>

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
    // Only the text is compared, so one of these two codes is dropped however it got there. With
    // HSAHP.HI attached, a change to kind 12 gives an empty string; a different code comes back as
    // it was.
    if (current == kAHPremiumCode || current == kBSIndexCode)
        return {};
    return current;
}

bool CanCloseIndexPane(bool locked, int kind) { return !locked || kind == 1; }

// From a reset, starts of 100, 120, 80 and 90 over the same oldest bar answer true, false, true
// and false. A view without bars answers false and leaves the state untouched, so it cannot use up
// the first request.
bool TIndexRequestTracker::NeedRequest(int startCycle, std::int64_t oldestBar, int viewedCount) {
    if (viewedCount < 1)
        return false;
    // The mark -1 stands for no request yet and is tested first, so a stale m_nOldestBar cannot
    // hold back the first request after Reset.
    if (m_nLastCycle == -1 || startCycle < m_nLastCycle) {
        m_nLastCycle = startCycle;
    } else if (oldestBar == m_nOldestBar) {
        return false;
    }
    // A request caused only by a new oldest bar gets here with m_nLastCycle unchanged; the start
    // mark moves down, never up, until Reset.
    m_nOldestBar = oldestBar;
    return true;
}

std::string IndexShortName(int kind) {
    static constexpr const char* names[] = {"VOL",
                                            "B3612",
                                            "BIAS",
                                            "BOLL",
                                            "BRAR",
                                            "CCI",
                                            "CHAIKIN",
                                            "CR",
                                            "DMA",
                                            "DMI",
                                            "EMV",
                                            "KDJ",
                                            "MACD",
                                            "MASS",
                                            "MTM",
                                            "OBV",
                                            "OSC",
                                            "PSY",
                                            "ROC",
                                            "RSI",
                                            "SAR",
                                            "SLOWKD",
                                            "TAPI",
                                            "TRIX",
                                            "TWR",
                                            "VR",
                                            "W&R",
                                            "WVAD",
                                            "MF",
                                            "MBET",
                                            "PE",
                                            "PB",
                                            "BSTrend",
                                            "AMO",
                                            "AH",
                                            "VOL",
                                            "Zelm市场信心指数",
                                            "现货形态多空策略",
                                            "均线多空策略",
                                            "Zelm基金仓位估算(主动型股票基金)",
                                            "涨跌停个股数(非ST) ",
                                            "上涨个股数比例",
                                            "基差多空策略",
                                            "第28名涨跌幅",
                                            "AMO"};
    // Ties the table to the bound 45 in the test below; changing one without the other does not
    // compile.
    static_assert(std::size(names) == 45);
    // Kind 1 takes entry 0. Names are not unique (kinds 1 and 36 give VOL, 34 and 45 give AMO), so
    // a name cannot be turned back into its kind.
    return kind >= 1 && kind <= 45 ? names[kind - 1] : std::string();
}

}  // namespace quotes::charts
