#pragma once

#include <cstdint>
#include <string>

// The stand-in data broker's bank wealth products: the banks by type, the
// regions, and about 2,000 generated products (banks, provinces, terms,
// currencies, rates) that the product query filters by its banks and its
// keyword. Answers are report bodies in the test kit's own encoding.
namespace testkit::standin {

// The report of a "report name=Financing." command, or of the fund
// comparison's "report name=Fund.FundComparison.BankFinancingProducts..."
// (its issuers, and the products of the issuers, states, currencies and
// keyword asked); empty for any other.
std::string bankFinancingReport(const std::string& ACommand, uint64_t ASeed);
// The name of a product ("LC000001"); empty for a code of none.
std::string bankProductName(const std::string& ACode, uint64_t ASeed);

}  // namespace testkit::standin
