#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace core::auth {

// Whether the user holds one function right ("F_HKRQ", "4001").
using THoldsRight = std::function<bool(std::string_view ARight)>;

// One row of a market table: a user holding any of the rights receives the
// row's market ids.
struct TMarketRightsRow {
    std::initializer_list<const char*> rights;
    std::initializer_list<std::int32_t> ids;
};

// True at the first of the rights the user holds; false for none or without
// a check.
bool HoldsAnyRight(const THoldsRight& AHolds, std::span<const char* const> ARights);
bool HoldsAnyRight(const THoldsRight& AHolds, std::initializer_list<const char*> ARights);

// The market ids a user may receive from a table: 1, then the ids of every
// row whose rights the user holds, in table order (an id may appear twice).
// Each caller keeps the table its quote servers expect.
std::vector<std::int32_t> MarketIdsFor(std::span<const TMarketRightsRow> ATable, const THoldsRight& AHolds);

// The rows both market tables (the quote layer's and the market-data
// helper's) end with, alike in both: gold, Taiwan, the global indexes, level
// 2, the foreign exchanges and the delayed quotes. Each table's own first
// rows differ (the futures and currency rows).
std::span<const TMarketRightsRow> SharedMarketRows();
// MarketIdsFor of a table made of its own first rows, then the shared rows.
std::vector<std::int32_t> MarketIdsWithSharedRows(std::span<const TMarketRightsRow> AOwnRows,
                                                  const THoldsRight& AHolds);

// The level-2 rights: holding any of them makes a level-2 user, whose
// market data comes from the level-2 servers.
inline constexpr const char* kLevel2Rights[] = {
    "4001", "F_SSERQ_L2",    "4002", "F_SZSERQ_L2",        "4011", "F_CAPITALFLOW", "4012", "F_VALUATIONINDEX",
    "4013", "F_SUBJECTINFO", "4014", "F_TRENDINDEX",       "4015", "F_FUNDGAME",    "4016", "F_TICKCOUNT",
    "4017", "F_BULLBEAR",    "4018", "F_QUANTITYRELATIVE",
};

}  // namespace core::auth
