#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testkit/standin/Universe.h"

// The bond-quote reports of the stand-in bond service: the grid layouts
// ("ui name=GetGridInfo", a fragment of Grid elements in code page 936),
// the best and bilateral quotes of the inter-bank bonds, today's trades,
// the detail tabs, the history queries, the quoting institutions and the
// row hints. Rows come from the universe's inter-bank bonds and the seed;
// a quote answer's first row carries the band's time.
namespace testkit::standin {

class BondService;

// The layouts as the service sends them (UTF-8 here).
std::string BondQuoteGridFragment();
// Routes the reports and the layouts on the service.
void AddBondQuoteReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed);

// The benchmark-rate page of "pelmodataserver": inter-bank offered rates by
// term, repo fixings with "!KLINE" links and deposit and lending rates.
inline constexpr const char* kMarketRatePath = "/Pelmo/web/Bond/InterestRate/MarketRateInfo.aspx";
std::string MarketRatePage(std::uint64_t ASeed);

}  // namespace testkit::standin
