#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testkit/standin/BondWorld.h"
#include "testkit/standin/Universe.h"

// The quote-depth reports of the stand-in bond service: for an analysis day,
// the inter-bank bonds (and, after them, the first exchange bonds) with the
// dealers' bid and offer quotes, their averages, the last trade and the
// valuation ("QMA.BondAnalyse2"); the quoting institutions with their counts
// ("QMA.InstitutionQuot"), one institution's quotes
// ("QMA.InstitutionQuotDetail"), the ticked institutions' bond yields
// ("QMA.InstitutionYield"), the map's quote details ("QMA.DetailPrice2"),
// and one bond's data and top quotes ("QMA.BondInfo", "QMA.BestQuote").
// Each bond is the bond world's (BondWorld): its coupon, its remaining term
// and its market yield of the day; the quotes' prices are the world's prices
// of their yields, so they fall as yields rise. Everything follows from the
// world, the seed and the day asked.
namespace testkit::standin {

class BondService;

void AddQuoteDepthReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed);

// A listed bond: the world's record and the depth's type name of it.
struct QuoteDepthBond {
    const Security* bond = nullptr;
    const WorldBond* world = nullptr;
    std::string bondType;
};
std::vector<QuoteDepthBond> quoteDepthBonds(const std::vector<Security>& AUniverse, const BondWorld& AWorld);

}  // namespace testkit::standin
