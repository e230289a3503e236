#include "testkit/standin/BondWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <set>

namespace testkit::standin {

namespace {

int dayNumber(std::chrono::sys_days ADay) {
    using namespace std::chrono;
    return static_cast<int>((ADay - sys_days{year{1899} / December / day{30}}).count());
}

std::string kindOfType(const std::string& AType) {
    static const std::map<std::string, std::string> kinds = {{"Z", "国债"},        {"F", "金融债"},   {"P", "央行票据"},
                                                             {"DQ", "短期融资券"}, {"T", "中期票据"}, {"Q", "企业债"},
                                                             {"K", "可转债"}};
    const auto it = kinds.find(AType);
    return it == kinds.end() ? "企业债" : it->second;
}

}  // namespace

int WorldBond::CouponsLeft(int ADay) const { return std::max(1, static_cast<int>(std::ceil(Years(ADay) - 1e-9))); }

int WorldBond::NextCouponDay(int ADay) const { return maturity - (CouponsLeft(ADay) - 1) * 365; }

double WorldBond::Accrued(int ADay) const {
    const int next = NextCouponDay(ADay);
    return coupon * std::clamp(365 - (next - ADay), 0, 365) / 365.0;
}

double WorldBond::DirtyPrice(int ADay, double AYield) const {
    const double y = AYield / 100;
    const int n = CouponsLeft(ADay);
    const double f = (NextCouponDay(ADay) - ADay) / 365.0;
    double p = 0;
    for (int k = 0; k < n; ++k)
        p += coupon / std::pow(1 + y, f + k);
    return p + 100 / std::pow(1 + y, f + n - 1);
}

double WorldBond::YieldOf(int ADay, double ADirty) const {
    // The price falls as the yield rises: bisection.
    double lo = -20, hi = 60;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        (DirtyPrice(ADay, mid) > ADirty ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

std::vector<int> WorldBond::CouponDays(int AFrom, int ATo) const {
    std::vector<int> days;
    for (int d = maturity; d > AFrom; d -= 365)
        if (d <= ATo)
            days.push_back(d);
    std::reverse(days.begin(), days.end());
    return days;
}

BondWorld::BondWorld(const std::vector<Security>& AUniverse, std::uint64_t ASeed) {
    using namespace std::chrono;
    // Maturities from a fixed day, ten years later once they are near, so
    // that a bond keeps its schedule from day to day.
    const int anchor = dayNumber(sys_days{year{2026} / January / day{1}});
    const int today = BondWorldToday();
    static const std::set<std::string> floating = {"060202.IB", "050228.IB", "050224.IB"};
    static const std::set<std::string> options = {"061201.IB", "080225.IB"};
    for (const Security& s : AUniverse) {
        const Kind kind = kindOf(s);
        if (kind != Kind::InterbankBond && kind != Kind::Bond)
            continue;
        const std::size_t h = std::hash<std::string>()(s.code) ^ ASeed;
        WorldBond b;
        b.code = s.code;
        b.name = s.name;
        b.stockType = stockTypeOf(s);
        b.coupon = 2.0 + static_cast<double>(h % 300) / 100.0;
        b.maturity = anchor + static_cast<int>(std::lround((1 + static_cast<double>((h >> 12) % 900) / 100.0) * 365));
        while (b.maturity <= today + 30)
            b.maturity += 3650;
        b.yield = std::max(0.8, b.coupon + static_cast<double>(static_cast<int>((h >> 24) % 160) - 80) / 100.0);
        b.kind = kindOfType(b.stockType);
        b.couponType = floating.count(s.code) ? "浮息债" : options.count(s.code) ? "含期权债券" : "固息债";
        FBonds.emplace(s.code, std::move(b));
    }
}

const WorldBond* BondWorld::Find(const std::string& ACode) const {
    const auto it = FBonds.find(ACode);
    return it == FBonds.end() ? nullptr : &it->second;
}

int BondWorldToday() {
    using namespace std::chrono;
    return dayNumber(floor<days>(system_clock::now() + hours(8)));
}

std::string BondWorldTermBucket(double AYears) {
    static const std::pair<double, const char*> buckets[] = {{1, "一年以下"}, {3, "1-3年"},   {5, "3-5年"},
                                                             {7, "5-7年"},    {10, "7-10年"}, {15, "10-15年"},
                                                             {20, "15-20年"}, {30, "20-30年"}};
    for (const auto& [limit, name] : buckets)
        if (AYears < limit)
            return name;
    return "其它";
}

}  // namespace testkit::standin
