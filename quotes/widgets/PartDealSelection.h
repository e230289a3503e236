#pragma once

// Which run of consecutive trades a per-minute summary row consists of: the
// partial trade lists mark the run of a given count whose volumes add up to
// the summary's volume, ending at or before its time. Qt-free.

#include <cstdint>
#include <optional>
#include <span>

namespace quotes::widgets {

struct TPartDealTrade {
    std::int32_t time = 0;    // HHMMSS
    std::int64_t volume = 0;  // truncated
};

// The first row of the run, or none. Runs may start at row 0.
std::optional<int> FindPartDeal(std::span<const TPartDealTrade> trades, std::int32_t nTime, std::int64_t nVol,
                                int nCount);

// The selection a list keeps between calls.
class TPartDealSelection {
public:
    // The rows to unmark (first, count) and the run to mark; a selection at
    // row 0 is unmarked like any other.
    struct TChange {
        std::optional<int> unmarkFirst;
        int unmarkCount = 0;
        std::optional<int> markFirst;
        int markCount = 0;
    };
    TChange Select(std::span<const TPartDealTrade> trades, std::int32_t nTime, std::int64_t nVol, int nCount);
    int Selected() const { return m_nOldSel; }
    int SelectedCount() const { return m_nOldCount; }

private:
    int m_nOldSel = -1;
    int m_nOldCount = 0;
};

}  // namespace quotes::widgets
