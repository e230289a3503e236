/*
 * Turns a user's rights into a list of market ids. The caller's check function is asked about the
 * rights of one row after another, and a row with a held right adds its ids behind the fixed first
 * id. The caller's own rows and the shared rows go through the same appending step, in that order,
 * and duplicates are kept.
 */
#include "core/auth/MarketRights.h"

namespace core::auth {

bool HoldsAnyRight(const THoldsRight& AHolds, std::span<const char* const> ARights) {
    // Calling an empty function would throw std::bad_function_call, so it counts as holding
    // nothing and the id list is then just 1.
    if (!AHolds)
        return false;
    for (const char* right : ARights)
        if (AHolds(right))
            return true;
    return false;
}

bool HoldsAnyRight(const THoldsRight& AHolds, std::initializer_list<const char*> ARights) {
    // The span refers to the list's own array without copying it, which is enough because it is
    // not kept after the call.
    return HoldsAnyRight(AHolds, std::span<const char* const>(ARights.begin(), ARights.size()));
}

namespace {

// Two names in a row are alternatives: "4001" or "F_SSERQ_L2" adds 11, and holding both still adds
// it once.
const TMarketRightsRow kSharedRows[] = {
    {{"F_WH_GOLD", "F_GOLDRQ"}, {7}},
    {{"F_TWRQ"}, {8}},
    {{"F_GLOBALINDEX"}, {10}},
    {{"4001", "F_SSERQ_L2"}, {11}},
    {{"4002", "F_SZSERQ_L2"}, {12}},
    {{"F_LSERQ"}, {14}},
    {{"F_NASDAQRQ"}, {15}},
    {{"F_NYSERQ"}, {16}},
    {{"F_AMEXRQ"}, {17}},
    {{"F_CBOTRQ"}, {18}},
    {{"F_CMERQ"}, {19}},
    {{"F_NYMEXRQ"}, {20}},
    {{"F_COMEXRQ"}, {21}},
    {{"F_LMERQ"}, {22}},
    {{"F_IPERQ"}, {23}},
    {{"F_NYBOTRQ"}, {24}},
    {{"F_LMERQ_P"}, {25}},
    {{"F_LMERQ_S"}, {26}},
    {{"F_SHFERQ"}, {27}},
    {{"F_DCERQ"}, {28}},
    {{"F_CZCERQ"}, {29}},
    {{"F_SWINDEXRQ"}, {35}},
    {{"F_IBRQ"}, {40}},
    {{"F_DQ_HK"}, {102}},
    {{"F_DQ_SGX"}, {103}},
    {{"F_DQ_CFF"}, {105}},
    {{"F_DQ_FX"}, {106}},
    {{"F_DQ_SGE"}, {107}},
    {{"F_DQ_TW"}, {108}},
    {{"F_DQ_LSE"}, {114}},
    {{"F_DQ_NASDAQ"}, {115}},
    {{"F_DQ_NYSE"}, {116}},
    {{"F_DQ_AMEX"}, {117}},
    {{"F_DQ_CBOT"}, {118}},
    {{"F_DQ_CME"}, {119}},
    {{"F_DQ_NYMEX"}, {120}},
    {{"F_DQ_COMEX"}, {121}},
    {{"F_DQ_LME"}, {122}},
    {{"F_DQ_IPE"}, {123}},
    {{"F_DQ_NYBOT"}, {124}},
    {{"F_DQ_LME_P"}, {125}},
    {{"F_DQ_LME_S"}, {126}},
    {{"F_DQ_SHFE"}, {127}},
    {{"F_DQ_DCE"}, {128}},
    {{"F_DQ_CZCE"}, {129}},
    {{"F_DQ_SWINDEX"}, {135}},
    {{"F_DQ_IB"}, {140}},
};

void appendMarketIds(std::vector<std::int32_t>& AIds, std::span<const TMarketRightsRow> ATable,
                     const THoldsRight& AHolds) {
    for (const TMarketRightsRow& row : ATable)
        if (HoldsAnyRight(AHolds, row.rights))
            AIds.insert(AIds.end(), row.ids.begin(), row.ids.end());
}

}  // namespace

std::vector<std::int32_t> MarketIdsFor(std::span<const TMarketRightsRow> ATable, const THoldsRight& AHolds) {
    // Braces make one element of value 1; parentheses would make one zero.
    std::vector<std::int32_t> ids{1};
    appendMarketIds(ids, ATable, AHolds);
    return ids;
}

std::span<const TMarketRightsRow> SharedMarketRows() { return kSharedRows; }

std::vector<std::int32_t> MarketIdsWithSharedRows(std::span<const TMarketRightsRow> AOwnRows,
                                                  const THoldsRight& AHolds) {
    std::vector<std::int32_t> ids = MarketIdsFor(AOwnRows, AHolds);
    // With F_TWRQ and F_DQ_TW held and no own row matching, the result is 1, 8, 108.
    appendMarketIds(ids, kSharedRows, AHolds);
    return ids;
}

}  // namespace core::auth
