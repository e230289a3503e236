#pragma once

#include <cstdint>
#include <vector>

#include "testkit/standin/Universe.h"

// The bond-pricing and bond-analysis reports of the stand-in bond service:
// each bond's terms (coupon, remaining years, annual payments) from the
// bond world (BondWorld), its cash flows, the matched and standard curves of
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

}  // namespace testkit::standin
