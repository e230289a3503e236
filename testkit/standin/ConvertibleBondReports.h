#pragma once

#include <cstdint>
#include <vector>

#include "testkit/standin/Universe.h"

// The convertible-bond reports of the stand-in bond service: the clause
// lists of the universe's convertibles (110003.SH among
// them), each bond with its issuer's share, the pricing terms, parameters
// and prices computed from the inputs and the market's prices (a
// Black-Scholes option on the share over the discounted coupons, and a
// variant that also values the call and put clauses), the calculator's
// measures and the bond-versus-equity scatter of a day. A bond's coupons
// and maturity are the bond world's (BondWorld); everything else follows
// from the universe and the seed.
namespace testkit::standin {

class BondService;

void AddConvertibleBondReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed);

// The terms the reports share, for tests that check a figure.
struct WorldBond;
struct ConvertibleTerms {
    const Security* bond = nullptr;
    const WorldBond* world = nullptr;  // its coupons and maturity
    const Security* share = nullptr;
    double marketPrice = 0;  // the bond's price, yuan per 100
    double sharePrice = 0;   // the share's previous close
    double conversionPrice = 0;
    double remainYear = 0;
    double coupons[6] = {};
};

}  // namespace testkit::standin
