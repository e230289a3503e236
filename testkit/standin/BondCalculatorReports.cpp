/*
 * Adds the bond calculators' reports to a service by passing all arguments on to
 * AddBondCalculatorBC12Reports.
 */
#include "testkit/standin/BondCalculatorReports.h"

#include "testkit/standin/BondService.h"

namespace testkit::standin {

void AddBondCalculatorReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed) {
    AddBondCalculatorBC12Reports(AService, AUniverse, ASeed);
}

}  // namespace testkit::standin
