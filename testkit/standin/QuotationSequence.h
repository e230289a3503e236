#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testkit/standin/CalculatorService.h"
#include "testkit/standin/Universe.h"

// The data broker's quotation sequences, in the test kit's own encoding:
// "report name=Misc.BeforeQuotationSequence" (the size check: first and
// last day, the rows the export will have) and
// "report name=Misc.QuotationSequence" (one security's rows: code, name,
// day, then a column per function asked for). Day rows come from the
// market's day bars; weekly, monthly and yearly rows are rolled up from
// them; shares, market values and ratios from the universe's shares and
// seeded figures; funds carry net values.
namespace testkit::standin {

// The report of a sequence command; empty for another command, an unknown
// code or an unknown function (the broker then answers an error).
std::string quotationSequenceReport(const std::string& ACommand, const std::vector<Security>& AUniverse, uint64_t ASeed,
                                    const DayBarsOf& ABars);

}  // namespace testkit::standin
