#pragma once

#include <cstdint>
#include <vector>

#include "testkit/standin/Universe.h"

// The bond calculators' reports of the stand-in bond service: each answers
// a calculator grid's request ("report name=BC2 ... params=... values=...")
// with the grid's cells by name, figured from the bond world's bond
// (BondWorld) and the values the request carries. The grids'
// configurations are the files of testkit/standin/bond/ (BC2BaseInfo,
// BC2CompareGrid).
namespace testkit::standin {

class BondService;

void AddBondCalculatorReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed);
// The bond and holding-period calculators' grids (BC1*, BC2*).
void AddBondCalculatorBC12Reports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed);

}  // namespace testkit::standin
