#pragma once

#include <cstdint>
#include <vector>

// Rules on real-time quote values that the global real-time store and the
// per-security intraday data share.
namespace hqcalc {

// The suspension time in minutes from the "SuspensionFlag" and "TradeDate"
// values: the flag's last digit says how long (1: 60, 2-4: 120, 9: 240, any
// other: 0), the digits before it the day (mdd or mmdd of the trade date);
// a flag of another day gives 0.
std::int32_t SuspensionMinutes(double ASuspensionFlag, double ATradeDate);

// One side's order-book level as it stands: price and volume, with whether
// the price is present.
struct TBookLevel {
    bool HasPrice = false;
    double Price = 0;
    double Volume = 0;
};
// A level's (price, volume) remembered from before the update.
struct TVolumeInfo {
    double Price = 0;
    double Volume = 0;
};

// The volume difference of each level against the remembered pairs: a level
// whose price equals a remembered non-zero price (within 1e-6) with a
// positive volume gets its volume minus that one (the last match wins);
// every other level 0. The result has one entry per level.
std::vector<double> LevelVolumeDiffs(const std::vector<TBookLevel>& ALevels, const std::vector<TVolumeInfo>& ALast);

}  // namespace hqcalc
