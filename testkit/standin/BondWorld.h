#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testkit/standin/Universe.h"

// The bond service's one world of bonds. Each bond of the universe (the
// inter-bank bonds, the exchanges' bonds and the convertibles) has one
// record: its coupons, paid once a year on its maturity's day, one maturity,
// its kind and coupon type, and a market yield of each day; its price,
// accrued interest, the yield of any price, its duration, convexity and cash
// flows on any day follow from them, by the one arithmetic below, so that
// every report of one bond agrees. Days are day numbers (days since
// 1899-12-30), years of 365 days from the maturity back.
namespace testkit::standin {

// One payment per 100 of face, so many years from the day asked.
struct BondFlow {
    double years = 0, coupon = 0, principal = 0;
    double Amount() const { return coupon + principal; }
};

// A bond's measures at a yield, per 100 of face.
struct BondRisk {
    double macaulay = 0, modified = 0, convexity = 0, pvbp = 0;
};

struct WorldBond {
    std::string code, name, stockType;
    double coupon = 0;  // percent of the face a year (the current year's)
    // A rising coupon schedule (the convertibles'): the coupon of each year
    // of the bond's life, the last paid at maturity; empty for one coupon.
    std::vector<double> schedule;
    int maturity = 0;  // day number
    double yield = 0;  // the market's yield to maturity, percent, about which the days' yields move
    std::uint64_t salt = 0;
    // What the reports call its kind ("国债", "金融债", "公司债"...) and
    // coupon ("固息债", "浮息债", "含期权债券").
    std::string kind, couponType;
    // Its credit rating ("AAA", "AA+", a bill's "A-1").
    std::string rating;

    // --- the arithmetic, on a remaining term in years -----------------------
    // The coupons still to come over AYears (at least one).
    static int CouponsLeftAt(double AYears);
    // The coupon paid ABefore whole years before the maturity.
    double CouponBefore(int ABefore) const;
    // The payments over AYears: annual coupons, the first a fraction of a
    // year away, the last with the face.
    std::vector<BondFlow> FlowsAt(double AYears) const;
    // Accrued interest per 100 of face: the current coupon's share of the
    // year since the last one.
    double AccruedAt(double AYears) const;
    // The dirty price per 100 at a yield (percent), annual compounding.
    double DirtyAt(double AYears, double AYield) const;
    // The yield to maturity of a dirty price (percent).
    double YieldAt(double AYears, double ADirty) const;
    // The dirty price of the payments each discounted at its own rate
    // (percent, one per payment; the last rate serves the rest; 3 for none).
    double DirtyAtRates(double AYears, const std::vector<double>& ARates) const;
    // Macaulay and modified duration, convexity and the value of a basis
    // point at a yield.
    BondRisk RiskAt(double AYears, double AYield) const;

    // --- the same on a day ---------------------------------------------------
    double Years(int ADay) const { return (maturity - ADay) / 365.0; }
    int CouponsLeft(int ADay) const { return CouponsLeftAt(Years(ADay)); }
    // The day of the next coupon after ADay.
    int NextCouponDay(int ADay) const;
    double Accrued(int ADay) const { return AccruedAt(Years(ADay)); }
    double DirtyPrice(int ADay, double AYield) const { return DirtyAt(Years(ADay), AYield); }
    double CleanPrice(int ADay, double AYield) const { return DirtyPrice(ADay, AYield) - Accrued(ADay); }
    double YieldOf(int ADay, double ADirty) const { return YieldAt(Years(ADay), ADirty); }
    BondRisk Risk(int ADay, double AYield) const { return RiskAt(Years(ADay), AYield); }
    // The market's yield on a day: the bond's yield moving a few basis
    // points from day to day.
    double MarketYield(int ADay) const;
    // The market's clean and dirty price on a day.
    double MarketPrice(int ADay) const { return CleanPrice(ADay, MarketYield(ADay)); }
    double MarketDirty(int ADay) const { return DirtyPrice(ADay, MarketYield(ADay)); }
    // The coupon days in (AFrom, ATo].
    std::vector<int> CouponDays(int AFrom, int ATo) const;
    // The bond on assumed terms: a coupon and a term from ADay.
    WorldBond Assumed(double ACoupon, double AYears, int ADay) const;
};

class BondWorld {
public:
    BondWorld(const std::vector<Security>& AUniverse, std::uint64_t ASeed);
    // The record of one security (none for a security that is no bond); a
    // world's bond is this record.
    static std::optional<WorldBond> RecordOf(const Security& ASecurity, std::uint64_t ASeed);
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
