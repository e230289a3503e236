/*
 * Finds a run of trades by sliding a fixed-length window backwards from a given time until its
 * volumes add up, and remembers the last run so that a list can unmark it. The trades must be in
 * ascending time order, since later ones are skipped from the end.
 */
#include "quotes/widgets/PartDealSelection.h"

#include <algorithm>

namespace quotes::widgets {

std::optional<int> FindPartDeal(std::span<const TPartDealTrade> trades, std::int32_t nTime, std::int64_t nVol,
                                int nCount) {
    if (nCount <= 0)
        return std::nullopt;
    int i = static_cast<int>(trades.size()) - 1;
    while (i >= 0 && trades[i].time > nTime)
        --i;
    // A run of C rows ending at i needs i >= C - 1 (row 0 included).
    if (i < nCount - 1)
        return std::nullopt;
    std::int64_t S = 0;
    for (int k = i - nCount + 1; k <= i; ++k)
        S += trades[k].volume;
    if (S == nVol)
        return i - nCount + 1;
    // Bounds the search: a run of 5 may slide back 21 rows, a run of 30 may slide 31.
    const int maxMoves = std::max(nCount, 20) + 1;
    for (int moves = 0; moves < maxMoves && i - nCount >= 0; ++moves) {
        // Drops the newest row and takes in the one before the oldest, so the sum need not be
        // recomputed. With volumes 4, 2, 3 and a count of 2, S goes from 5 to 6.
        S = S - trades[i].volume + trades[i - nCount].volume;
        --i;
        if (S == nVol)
            return i - nCount + 1;
    }
    return std::nullopt;
}

TPartDealSelection::TChange TPartDealSelection::Select(std::span<const TPartDealTrade> trades, std::int32_t nTime,
                                                       std::int64_t nVol, int nCount) {
    TChange c;
    const std::optional<int> r = FindPartDeal(trades, nTime, nVol, nCount);
    // Taken before the members are overwritten; the old run is unmarked even when no new one is
    // found.
    if (m_nOldSel >= 0 && m_nOldCount > 0) {
        c.unmarkFirst = m_nOldSel;
        c.unmarkCount = m_nOldCount;
    }
    if (r) {
        c.markFirst = *r;
        c.markCount = nCount;
        m_nOldSel = *r;
        m_nOldCount = nCount;
    } else {
        m_nOldSel = -1;
        m_nOldCount = 0;
    }
    return c;
}

}  // namespace quotes::widgets
