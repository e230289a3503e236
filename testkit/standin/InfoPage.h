#pragma once

#include "testkit/QuoteWire.h"
#include "testkit/standin/Universe.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The information page F10 opens for a security: for a share its company
// profile, main business, share structure, top ten holders, payouts and a
// financial summary by report period; for other kinds what is known of
// them and their recent trading. Drawn from the seed and the code, so that
// every share reads differently and the same on every run; the payouts
// are the ones the market's day bars are ex-rights of.
namespace testkit::standin {

// What a company does, by the last word of its name (银行, 证券, 汽车...):
// its industry and main business; a general trade where no word fits.
struct CompanyTrade {
    std::string_view ending, industry, business;
};
const CompanyTrade& companyTradeOf(const std::string& name);

// The page's HTML (UTF-8); `days` are the security's day bars up to today
// (prices in hundredths), `today` yyyymmdd.
std::string infoPageHtml(const Security& security, uint64_t seed, const std::vector<quote::Bar>& days, int32_t today);

}  // namespace testkit::standin
