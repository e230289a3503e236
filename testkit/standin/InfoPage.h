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

// A share's company figures, the same wherever they are shown: the page's
// profile, holders and financial summary, and the file server's tables.
struct ShareFacts {
    struct Holder {
        std::string name;
        double held = 0, share = 0;  // shares, fraction of the total
    };
    struct Period {                      // a report period, latest first
        int32_t date = 0;                // yyyymmdd, a quarter's end
        double revenue = 0, profit = 0;  // yuan, the year so far
        double eps = 0, equity = 0;      // per share, yuan
    };
    double total = 0, floating = 0;  // shares
    int32_t listed = 0;              // yyyymmdd
    std::string place, chairman, manager;
    int64_t employees = 0;
    std::vector<Holder> holders;
    std::vector<Period> periods;
};
ShareFacts shareFactsOf(const Security& security, uint64_t seed, const std::vector<quote::Bar>& days, int32_t today);

// The page's HTML (UTF-8); `days` are the security's day bars up to today
// (prices in hundredths), `today` yyyymmdd.
std::string infoPageHtml(const Security& security, uint64_t seed, const std::vector<quote::Bar>& days, int32_t today);

}  // namespace testkit::standin
