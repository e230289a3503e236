#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testkit/standin/Universe.h"

// The quote-depth reports of the stand-in bond service: for an analysis day,
// the inter-bank bonds (and, after them, the first exchange bonds) with the
// dealers' bid and offer quotes, their averages, the last trade and the
// valuation ("QMA.BondAnalyse2"); the quoting institutions with their counts
// ("QMA.InstitutionQuot"), one institution's quotes
// ("QMA.InstitutionQuotDetail"), the ticked institutions' bond yields
// ("QMA.InstitutionYield"), the map's quote details ("QMA.DetailPrice2"),
// and one bond's data and top quotes ("QMA.BondInfo", "QMA.BestQuote").
// Each bond has a coupon, a remaining term and a price of the day; its
// yields are the yields to maturity of its prices, so they fall as prices
// rise. Everything follows from the universe, the seed and the day asked.
namespace testkit::standin {

class BondService;

void AddQuoteDepthReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed);

// A bond's terms as the reports use them, for tests that check a figure.
struct QuoteDepthBond {
    const Security* bond = nullptr;
    std::string bondType, couponType;
    double coupon = 0;      // percent a year, paid yearly
    double remainYear = 0;  // years to maturity
};
std::vector<QuoteDepthBond> quoteDepthBonds(const std::vector<Security>& AUniverse, std::uint64_t ASeed);
// The yield to maturity (percent) of a clean price per 100, and back.
double quoteDepthYield(double ACoupon, double ARemainYear, double APrice);
double quoteDepthPrice(double ACoupon, double ARemainYear, double AYield);

}  // namespace testkit::standin
