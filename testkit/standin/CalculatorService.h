#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testkit/standin/Universe.h"

// The stand-in data broker's calculator reports: the dividend discount
// models' defaults and valuations ("report name=Misc.DDM.") and the warrant
// calculator's defaults, stock prices and valuations ("report
// name=Stock.Warrants."), figured from the universe's prices.
namespace testkit::standin {

// The report body of such a command; empty for any other or an unknown code.
std::string calculatorReport(const std::string& ACommand, const std::vector<Security>& AUniverse, uint64_t ASeed);

}  // namespace testkit::standin
