#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "testkit/standin/Universe.h"

// The bond service's one world of bonds. Each bond of the universe (the
// inter-bank bonds and the exchanges' bonds) has one coupon, paid once a
// year on its maturity's day, one maturity and one market yield to
// maturity; its price, accrued interest, the yield of any price and its
// cash flows on any day follow from them, so that the calculators and the
// quotes of one bond agree. Days are day numbers (days since 1899-12-30),
// years of 365 days from the maturity back.
namespace testkit::standin {

struct WorldBond {
    std::string code, name, stockType;
    double coupon = 0;  // percent of the face a year
    int maturity = 0;   // day number
    double yield = 0;   // the market's yield to maturity, percent
    // What the brokers' lists call its kind and coupon ("国债", "固息债"...).
    std::string kind, couponType;

    // Years from ADay to the maturity.
    double Years(int ADay) const { return (maturity - ADay) / 365.0; }
    // The coupons still to come after ADay up to the maturity (at least one).
    int CouponsLeft(int ADay) const;
    // The day of the next coupon after ADay.
    int NextCouponDay(int ADay) const;
    // Accrued interest per 100 of face on ADay: the coupon's share of the
    // year since the last coupon.
    double Accrued(int ADay) const;
    // The dirty price per 100 of face on ADay at a yield (percent),
    // annual compounding.
    double DirtyPrice(int ADay, double AYield) const;
    double CleanPrice(int ADay, double AYield) const { return DirtyPrice(ADay, AYield) - Accrued(ADay); }
    // The yield to maturity of a dirty price on ADay (percent).
    double YieldOf(int ADay, double ADirty) const;
    // The market's clean price on ADay.
    double MarketPrice(int ADay) const { return CleanPrice(ADay, yield); }
    // The coupon days in (AFrom, ATo].
    std::vector<int> CouponDays(int AFrom, int ATo) const;
};

class BondWorld {
public:
    BondWorld(const std::vector<Security>& AUniverse, std::uint64_t ASeed);
    // The bond of a code; null for no bond of the world.
    const WorldBond* Find(const std::string& ACode) const;
    const std::map<std::string, WorldBond>& Bonds() const { return FBonds; }

private:
    std::map<std::string, WorldBond> FBonds;
};

// Today on the servers' clock (UTC+8), as a day number.
int BondWorldToday();
// A remaining term's bucket of the brokers' filter ("一年以下", "1-3年" ...,
// "其它" beyond 30 years).
std::string BondWorldTermBucket(double AYears);

}  // namespace testkit::standin
