/*
 * Derives one bond record from a security's code and a seed, then works out prices, yields, risk
 * measures and coupon days from that record. RecordOf draws the terms once, and the BondWorld
 * constructor keeps the results in a map for Find to hand out. The arithmetic rests on
 * CouponsLeftAt and CouponBefore: FlowsAt builds the payments from them, and the price, yield and
 * risk methods discount those payments. These methods change nothing in the record, so they may be
 * called in any order.
 */
#include "testkit/standin/BondWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace testkit::standin {

namespace {

int dayNumber(std::chrono::sys_days ADay) {
    using namespace std::chrono;
    return static_cast<int>((ADay - sys_days{year{1899} / December / day{30}}).count());
}

double round2(double v) { return std::round(v * 100) / 100; }

// The kind the reports give a bond: the inter-bank bonds' by their stock
// type, the exchange bonds' by the fee rules' sectors the universe puts
// them in (the government bonds "Z"; of the corporate ones, a third each
// company and local-government bonds).
std::string kindName(const Security& s, const std::string& AType) {
    if (testkit::standin::kindOf(s) == Kind::Convertible)
        return "可转债";
    if (testkit::standin::kindOf(s) == Kind::Bond) {
        if (AType == "Z")
            return "国债";
        // The hash takes 0 instead of the world's seed, so a bond's kind does not depend on the
        // seed. The second hash is taken only for the codes the first one leaves over.
        if (mix(0, s.code + "corporate") % 3 == 0)
            return "公司债";
        if (mix(0, s.code + "local") % 3 == 0)
            return "地方政府债";
        return "企业债";
    }
    static const std::map<std::string, std::string> kinds = {{"Z", "国债"},        {"F", "金融债"},   {"P", "央行票据"},
                                                             {"DQ", "短期融资券"}, {"T", "中期票据"}, {"Q", "企业债"}};
    const auto it = kinds.find(AType);
    return it == kinds.end() ? "企业债" : it->second;
}

// A kind's coupons: its lowest and the width above it, percent.
std::pair<double, double> couponBand(const std::string& AKind) {
    static const std::map<std::string, std::pair<double, double>> bands = {
        {"国债", {2.0, 1.2}},       {"央行票据", {1.8, 0.8}}, {"金融债", {2.3, 1.3}}, {"地方政府债", {2.3, 1.2}},
        {"短期融资券", {2.6, 1.4}}, {"中期票据", {2.8, 1.6}}, {"公司债", {3.0, 2.2}}, {"企业债", {3.4, 2.0}}};
    const auto it = bands.find(AKind);
    return it == bands.end() ? std::pair<double, double>{3.4, 2.0} : it->second;
}

// The state's and the policy banks' paper is AAA, a short bill A-1; the
// others' drawn.
std::string ratingOf(const std::string& AKind, Rng& ARng) {
    if (AKind == "国债" || AKind == "央行票据" || AKind == "金融债" || AKind == "地方政府债")
        return "AAA";
    if (AKind == "短期融资券")
        return "A-1";
    static const char* const kRatings[] = {"AAA", "AA+", "AA"};
    return kRatings[ARng.between(0, 2)];
}

}  // namespace

// The small allowance keeps an exact term from gaining a coupon through rounding: 2.0 years gives
// 2 and 2.3 gives 3. A term of zero or less still gives 1, the payment at maturity.
int WorldBond::CouponsLeftAt(double AYears) { return std::max(1, static_cast<int>(std::ceil(AYears - 1e-9))); }

double WorldBond::CouponBefore(int ABefore) const {
    if (schedule.empty())
        return coupon;
    // Counts back from the last entry, so 0 is the coupon paid at maturity. The clamp gives the
    // first year's coupon to a term slightly longer than the schedule, which a convertible moved
    // on to its next term can have.
    const int at = static_cast<int>(schedule.size()) - 1 - ABefore;
    return schedule[static_cast<std::size_t>(std::clamp(at, 0, static_cast<int>(schedule.size()) - 1))];
}

std::vector<BondFlow> WorldBond::FlowsAt(double AYears) const {
    const int n = CouponsLeftAt(AYears);
    // With 2.3 years left there are 3 coupons and the first is 0.3 years away, so the payments
    // fall at 0.3, 1.3 and 2.3 years.
    const double first = AYears - (n - 1);
    std::vector<BondFlow> flows;
    for (int k = 0; k < n; ++k)
        flows.push_back({first + k, CouponBefore(n - 1 - k), k == n - 1 ? 100.0 : 0.0});
    return flows;
}

double WorldBond::AccruedAt(double AYears) const {
    const int n = CouponsLeftAt(AYears);
    const double first = AYears - (n - 1);
    // At 2.3 years the next coupon is 0.3 away, so 0.7 of it has accrued; on a coupon day the
    // share is 0. The clamp stops a term past maturity at one full coupon.
    return CouponBefore(n - 1) * std::clamp(1 - first, 0.0, 1.0);
}

double WorldBond::DirtyAt(double AYears, double AYield) const {
    double p = 0;
    for (const BondFlow& f : FlowsAt(AYears))
        p += f.Amount() / std::pow(1 + AYield / 100, f.years);
    return p;
}

double WorldBond::YieldAt(double AYears, double ADirty) const {
    // The price falls as the yield rises: bisection.
    double lo = -20, hi = 60;
    // A hundred halvings of an 80-point range go beyond a double's precision. A price that no
    // yield in the range can reach ends at the nearer bound, -20 or 60.
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        (DirtyAt(AYears, mid) > ADirty ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

double WorldBond::DirtyAtRates(double AYears, const std::vector<double>& ARates) const {
    const std::vector<BondFlow> flows = FlowsAt(AYears);
    double p = 0;
    for (std::size_t i = 0; i < flows.size(); ++i) {
        const double r = ARates.empty() ? 3.0 : ARates[std::min(i, ARates.size() - 1)];
        p += flows[i].Amount() / std::pow(1 + r / 100, flows[i].years);
    }
    return p;
}

BondRisk WorldBond::RiskAt(double AYears, double AYield) const {
    const double g = 1 + AYield / 100;
    double p = 0, weighted = 0, convex = 0;
    for (const BondFlow& f : FlowsAt(AYears)) {
        const double pv = f.Amount() / std::pow(g, f.years);
        p += pv;
        weighted += f.years * pv;
        convex += f.years * (f.years + 1) * pv / (g * g);
    }
    BondRisk r;
    if (p <= 0)
        return r;
    r.macaulay = weighted / p;
    r.modified = r.macaulay / g;
    r.convexity = convex / p;
    // The price change for 0.01 of a percent: a modified duration of 4 at a price of 100 gives
    // 0.04.
    r.pvbp = r.modified * p / 10000;
    return r;
}

// Before maturity the result lies strictly after ADay: with maturity 1000, day 634 gives 635 while
// day 635 gives 1000.
int WorldBond::NextCouponDay(int ADay) const { return maturity - (CouponsLeft(ADay) - 1) * 365; }

double WorldBond::MarketYield(int ADay) const {
    // A slow swing of its own phase and a basis point or two of each day.
    const double phase = static_cast<double>(salt % 628) / 100.0;
    // Seeding with the salt and the day makes the yield repeatable, so reports that ask separately
    // agree on a day's market.
    Rng rng(mix(salt, std::to_string(ADay)));
    return yield + 0.04 * std::sin(ADay / 23.0 + phase) + 0.01 * (rng.unit() - 0.5);
}

std::vector<int> WorldBond::CouponDays(int AFrom, int ATo) const {
    std::vector<int> days;
    for (int d = maturity; d > AFrom; d -= 365)
        if (d <= ATo)
            days.push_back(d);
    std::reverse(days.begin(), days.end());
    return days;
}

WorldBond WorldBond::Assumed(double ACoupon, double AYears, int ADay) const {
    WorldBond b = *this;
    b.coupon = ACoupon;
    // The schedule must go, because CouponBefore would prefer it to the assumed coupon. The salt
    // and the market yield stay the original bond's.
    b.schedule.clear();
    b.maturity = ADay + static_cast<int>(std::lround(AYears * 365));
    return b;
}

std::optional<WorldBond> BondWorld::RecordOf(const Security& s, std::uint64_t ASeed) {
    using namespace std::chrono;
    const Kind kind = testkit::standin::kindOf(s);
    if (kind != Kind::InterbankBond && kind != Kind::Bond && kind != Kind::Convertible)
        return std::nullopt;
    // Maturities from a fixed day, the longest term of their kind later once
    // they are near (a convertible's six years), so that a bond keeps its
    // schedule from day to day.
    static const int anchor = dayNumber(sys_days{year{2026} / January / day{1}});
    static const std::set<std::string> floating = {"060202.IB", "050228.IB", "050224.IB"};
    static const std::set<std::string> options = {"061201.IB", "080225.IB"};
    const int today = BondWorldToday();
    // The terms below are drawn from this one sequence, so adding, removing or moving a draw
    // changes the ones that follow it.
    Rng rng(mix(ASeed, s.code + "bond"));
    WorldBond b;
    b.code = s.code;
    b.name = s.name;
    b.stockType = stockTypeOf(s);
    b.salt = mix(ASeed, s.code + "wander");
    b.kind = kindName(s, b.stockType);
    b.couponType = floating.count(s.code) ? "浮息债" : options.count(s.code) ? "含期权债券" : "固息债";
    if (kind == Kind::Convertible) {
        // Six years of rising coupons.
        const double base[6] = {0.3, 0.5, 1.0, 1.3, 1.5, 1.8};
        for (const double c : base)
            b.schedule.push_back(round2(c + 0.1 * static_cast<double>(rng.between(0, 3))));
        b.maturity = anchor + static_cast<int>(std::lround((0.5 + rng.unit() * 5.4) * 365));
        while (b.maturity <= today + 30)
            b.maturity += 6 * 365;
        // Read after the maturity is settled, since the current coupon depends on the years left.
        b.coupon = b.CouponBefore(b.CouponsLeft(today) - 1);
        b.yield = round2(1.5 + rng.unit() * 2.5);
        b.rating = ratingOf(b.kind, rng);
        return b;
    }
    const auto [low, width] = couponBand(b.kind);
    b.coupon = round2(low + rng.unit() * width);
    // Short-term notes run within a year, central-bank bills within three,
    // the rest up to ten.
    const double shortest = b.kind == "短期融资券" ? 0.1 : b.kind == "央行票据" ? 0.25 : 1;
    const double longest = b.kind == "短期融资券" ? 1 : b.kind == "央行票据" ? 3 : 10;
    b.maturity = anchor + static_cast<int>(std::lround((shortest + rng.unit() * (longest - shortest)) * 365));
    while (b.maturity <= today + 30)
        b.maturity += static_cast<int>(longest * 365);
    // The market a little either side of the coupon: prices near par.
    b.yield = std::max(0.8, round2(b.coupon + (rng.unit() - 0.5) * 1.2));
    b.rating = ratingOf(b.kind, rng);
    return b;
}

BondWorld::BondWorld(const std::vector<Security>& AUniverse, std::uint64_t ASeed) {
    // A code that appears twice keeps its first record, as emplace does not overwrite.
    for (const Security& s : AUniverse)
        if (std::optional<WorldBond> b = RecordOf(s, ASeed))
            FBonds.emplace(s.code, std::move(*b));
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
    // The limits are exclusive: a term of 3.0 years falls in the 3-5 bucket.
    static const std::pair<double, const char*> buckets[] = {{1, "一年以下"}, {3, "1-3年"},   {5, "3-5年"},
                                                             {7, "5-7年"},    {10, "7-10年"}, {15, "10-15年"},
                                                             {20, "15-20年"}, {30, "20-30年"}};
    for (const auto& [limit, name] : buckets)
        if (AYears < limit)
            return name;
    return "其它";
}

}  // namespace testkit::standin
