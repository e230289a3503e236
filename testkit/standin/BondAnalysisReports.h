#pragma once

#include <cstdint>
#include <vector>

#include "testkit/standin/Universe.h"

// The bond-pricing and bond-analysis reports of the stand-in bond service:
// each inter-bank bond's terms (coupon, remaining years, annual payments)
// drawn from the seed, its cash flows, the matched and standard curves of
// the curve asked, prices and indicators discounted at the rates the client
// sends, the spread to a reference bond, the exercise calendar and the
// trial calculation of the option bonds; the comparison rows of every
// trade day in the range asked, the sensitivity rows over the price grid
// asked, and the risk-return and liquidity rows of a sector's bonds. The
// pages' grid configurations are the files testkit/standin/bond/BPUI.* and
// BAUI.*; the kinds' grids of one shape share one file.
namespace testkit::standin {

class BondService;

void AddBondAnalysisReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed);

// A bond's terms as the reports use them, for tests that check a figure.
struct PricingTerms {
    double coupon = 0;  // per cent a year
    double remainYears = 0;
    double marketPrice = 0;  // full price per 100
};
PricingTerms PricingTermsOf(const Security& ABond, std::uint64_t ASeed);
// The full price of the bond's cash flows discounted at the rates given
// (per cent, one per cash flow; the last rate serves the rest).
double PricingPriceAt(const PricingTerms& ATerms, const std::vector<double>& ARates);

}  // namespace testkit::standin
