#include "core/auth/MarketRights.h"

namespace core::auth {

bool HoldsAnyRight(const THoldsRight& AHolds, std::span<const char* const> ARights) {
    if (!AHolds)
        return false;
    for (const char* right : ARights)
        if (AHolds(right))
            return true;
    return false;
}

bool HoldsAnyRight(const THoldsRight& AHolds, std::initializer_list<const char*> ARights) {
    return HoldsAnyRight(AHolds, std::span<const char* const>(ARights.begin(), ARights.size()));
}

std::vector<std::int32_t> MarketIdsFor(std::span<const TMarketRightsRow> ATable, const THoldsRight& AHolds) {
    std::vector<std::int32_t> ids{1};
    for (const TMarketRightsRow& row : ATable)
        if (HoldsAnyRight(AHolds, row.rights))
            ids.insert(ids.end(), row.ids.begin(), row.ids.end());
    return ids;
}

}  // namespace core::auth
