#pragma once

#include "testkit/standin/Universe.h"

#include <cstdint>
#include <string>
#include <vector>

// What a share pays its holders, drawn from the seed and its code so that
// the information pages and the market's day bars tell the same story.
namespace testkit::standin {

// One year's payout of a share: for the year before `year`'s June or July
// ex-date, cash per ten shares (yuan, before tax) and bonus and transferred
// shares per ten.
struct Payout {
    int32_t year = 0;    // the financial year it pays for
    int32_t exDate = 0;  // yyyymmdd, a weekday
    double cashPer10 = 0;
    int32_t bonusPer10 = 0;
    int32_t transferPer10 = 0;

    // "10派1.50元(含税)送3股转2股": as the information pages write it.
    std::string plan() const;
    // The same as the quote server's ex-rights memo abbreviates it
    // ("!1.50YT#3G@2G").
    std::string memo() const;
    // A price of the day before the ex-date on the price after it (same
    // unit): what a holder's shares were worth less what was paid out.
    double before(double after) const;
};

// The payouts of a share (none for other kinds) whose ex-date lies from
// 2015 to `today` (yyyymmdd), oldest first.
std::vector<Payout> payoutsOf(const Security& security, uint64_t seed, int32_t today);

}  // namespace testkit::standin
