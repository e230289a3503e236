#include "testkit/standin/CorporateActions.h"

#include "core/format/ZrFormat.h"
#include "testkit/ServerClock.h"

#include <chrono>

namespace testkit::standin {

std::string Payout::plan() const {
    std::string out = "10";
    if (cashPer10 > 0)
        out += "派" + core::format::FormatFixed(cashPer10, 2) + "元(含税)";
    if (bonusPer10 > 0)
        out += "送" + std::to_string(bonusPer10) + "股";
    if (transferPer10 > 0)
        out += "转" + std::to_string(transferPer10) + "股";
    return out;
}

std::string Payout::memo() const {
    std::string out;
    if (cashPer10 > 0)
        out += "!" + core::format::FormatFixed(cashPer10, 2) + "YT";
    if (bonusPer10 > 0)
        out += "#" + std::to_string(bonusPer10) + "G";
    if (transferPer10 > 0)
        out += "@" + std::to_string(transferPer10) + "G";
    return out;
}

double Payout::before(double after) const { return after * (1 + (bonusPer10 + transferPer10) / 10.0) + cashPer10 / 10; }

std::vector<Payout> payoutsOf(const Security& security, uint64_t seed, int32_t today) {
    std::vector<Payout> out;
    if (kindOf(security) != Kind::Share)
        return out;
    using namespace std::chrono;
    Rng r(mix(seed ^ 0xD1B54A32D192ED03ull, security.code));
    // About a fifth of the shares pay nothing in a year; a quarter of the
    // payers add bonus or transferred shares, which halve the price at most.
    const double yield = 0.004 + 0.025 * r.unit();  // of the share's price, a year
    const double price = double(security.basePrice) / 100;
    for (int32_t year = 2015; year <= today / 10000; ++year) {
        const bool pays = r.between(0, 4) > 0;
        const int64_t dayOfSummer = r.between(0, 55), split = r.between(0, 11), cash = r.between(60, 140);
        if (!pays)
            continue;
        sys_days day = sys_days{std::chrono::year{year} / June / 1} + days(dayOfSummer);
        while (weekday{day} == Saturday || weekday{day} == Sunday)
            day += days(1);
        const int32_t exDate = dateOf(day);
        if (exDate > today)
            break;
        Payout p;
        p.year = year - 1;
        p.exDate = exDate;
        p.cashPer10 = core::format::RoundHalfAway(price * yield * 10 * double(cash) / 100, 2);
        if (split == 0)
            p.bonusPer10 = 3;
        else if (split == 1)
            p.transferPer10 = 5;
        else if (split == 2)
            p.bonusPer10 = 2, p.transferPer10 = 3;
        if (p.cashPer10 < 0.01 && p.bonusPer10 == 0 && p.transferPer10 == 0)
            continue;
        out.push_back(p);
    }
    return out;
}

}  // namespace testkit::standin
