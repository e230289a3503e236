#pragma once

#include <cstdint>
#include <vector>

#include "testkit/standin/Universe.h"

// The repo and lending calculators' reports of the stand-in bond service:
// the outright repo for one bond (BC3...) and for several collateral bonds
// with its collateral dialog (BC4...), the pledge-style repo (BC5...), the
// lending calculator (BC6Result) and its year of daily lending rates
// (BC6.IBOHistoryQuote). Each answers a grid's request with its cells by
// name, figured from the universe's bond (coupon, price), the repo's term
// and the values the request and its bracketed required grids carry. The
// grids' configurations are the files of testkit/standin/bond/.
namespace testkit::standin {

class BondService;

void AddBondRepoCalculatorReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed);

}  // namespace testkit::standin
