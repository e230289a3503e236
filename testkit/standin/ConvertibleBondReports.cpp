/*
 * Registers the "CBA." report makers with a bond service and answers them with synthetic
 * convertible-bond tables. Construction selects the convertibles the bond world knows and gives
 * each one terms: an issuing share, prices, a conversion price and coupons. A command then reads
 * those terms, prices or rounds them, and leaves as encoded cells under named columns. Figures are
 * drawn from the seed, the bond code and a salt word, so a bond keeps its numbers from one request
 * to the next and related tables agree. The makers share one immutable object, which holds
 * pointers into the universe passed in, so that vector must outlive the service's use of the
 * reports.
 */
#include "testkit/standin/ConvertibleBondReports.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/BondService.h"
#include "testkit/standin/BondWorld.h"

namespace testkit::standin {

namespace {

namespace pelmo = testkit::pelmo;
namespace chr = std::chrono;

// Names, codes and clause texts are UTF-8 in memory and become CP936 only here, when they turn
// into cells. Matching on names has to happen before this step.
std::string cbaText(const std::string& AText) { return platform::text::utf8ToCp936(AText); }

// Rounds half away from zero to four decimals, so 1.23456 becomes 1.2346. Model prices and
// calculator figures use it; cbaRound2 serves quoted prices, percentages and most input proposals.
double cbaRound4(double v) { return std::round(v * 10000) / 10000; }
double cbaRound2(double v) { return std::round(v * 100) / 100; }

// The cells arrive already encoded as raw bytes, so nothing here can check them against the
// columns. A row must therefore hold its cells in the order and with the types of AColumns. With
// no rows the answer still carries the column names, which is how the makers answer an unknown
// bond.
BondService::Report cbaTable(const std::vector<pelmo::Column>& AColumns,
                             const std::vector<std::vector<std::string>>& ARows) {
    std::vector<std::string> names;
    for (const pelmo::Column& c : AColumns)
        names.push_back(c.name);
    return {names, pelmo::reportAnswer(pelmo::encodeReport(3, AColumns, ARows))};
}

// The servers' day (UTC+8) as a day number, stepped back to a weekday.
int cbaToday() {
    const auto now = chr::floor<chr::days>(chr::system_clock::now() + chr::hours(8));
    // Day 0 is 30 December 1899, a Saturday, so day 2 is Monday 1 January 1900.
    int day = static_cast<int>((now - chr::sys_days{chr::year{1899} / chr::December / 30}).count());
    // Adding 5 makes the remainder 0 for Monday up to 5 for Saturday and 6 for Sunday: day 0 gives
    // 5 and day 1 gives 6. A Sunday thus takes two steps back to Friday, and a weekday takes none.
    while ((day + 5) % 7 >= 5)
        --day;
    return day;
}

// The date travels as an unsigned 16-bit day number. Clamping first keeps a negative or too large
// day from wrapping into an unrelated date, and it also keeps 65535 from being sent.
std::string cbaDay16(int ADay) { return pelmo::raw(static_cast<std::uint16_t>(std::clamp(ADay, 0, 65534))); }

// A missing key and an empty value both come back as empty text, so callers can't tell them apart
// and treat both as not given.
std::string cbaParam(const BondCommand& c, const char* AKey) {
    const auto it = c.params.find(AKey);
    return it == c.params.end() ? std::string() : it->second;
}

// The number must take up the whole text: "12.5" is accepted, while "12.5%" yields nothing, as do
// empty, infinite and NaN values. Callers then use value_or, so bad input falls back to a default
// instead of failing the command.
std::optional<double> cbaNumber(const BondCommand& c, const char* AKey) {
    const std::string text = cbaParam(c, AKey);
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = testkit::strtodC(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Uses the identity of the normal distribution with erfc, which keeps its precision far out in the
// lower tail, where 1 + erf would cancel to zero. At x = 0 it gives 0.5.
double cbaNormalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// A call on the share at the conversion price.
double cbaCall(double S, double K, double T, double r, double sigma) {
    // The formula below divides by sigma * sqrt(T) and takes the log of S / K, so these cases must
    // leave first. They return the undiscounted exercise value: S = 10 and K = 8 with T = 0 give
    // 2.
    if (T <= 0 || sigma <= 0 || S <= 0 || K <= 0)
        return std::max(0.0, S - K);
    // The Black-Scholes call without dividends. The rate and the volatility are yearly fractions
    // here, not percent, so callers divide by 100 first.
    const double d1 = (std::log(S / K) + (r + sigma * sigma / 2) * T) / (sigma * std::sqrt(T));
    const double d2 = d1 - sigma * std::sqrt(T);
    return S * cbaNormalCdf(d1) - K * std::exp(-r * T) * cbaNormalCdf(d2);
}

// The yearly discount rates of the calculator's eight curves at a term.
double cbaCurveYield(int AIndex, double AYears) {
    // The result is in percent. An index outside 0 to 7 takes the nearest curve, and the term adds
    // 0.12 a year up to ten years: curve 0 gives 3.4 + 0.6 = 4.0 at 5 years and stays at 4.6 from
    // 10 years on.
    static const double kLevels[8] = {3.4, 3.6, 3.5, 3.9, 4.3, 5.0, 6.0, 7.0};
    return kLevels[std::clamp(AIndex, 0, 7)] + 0.12 * std::min(AYears, 10.0);
}

// Must be owned by a shared_ptr before addTo runs, because shared_from_this needs an existing
// owner. After construction the members don't change, and the report methods are const, so the
// makers can share one instance.
class CbaReports : public std::enable_shared_from_this<CbaReports> {
public:
    CbaReports(const std::vector<Security>& AUniverse, std::uint64_t ASeed, std::shared_ptr<const BondWorld> AWorld)
        : FSeed(ASeed), FWorld(std::move(AWorld)) {
        // Shares are gathered in the same pass but used only afterwards, since a bond may come
        // before its issuer in the universe. A convertible missing from the bond world is left
        // out, which lets makeTerms use the result of Find without a null test.
        std::vector<const Security*> shares;
        for (const Security& s : AUniverse) {
            FByCode.emplace(s.code, &s);
            const Kind k = kindOf(s);
            if (k == Kind::Convertible && FWorld->Find(s.code))
                FConvertibles.push_back(&s);
            else if (k == Kind::Share)
                shares.push_back(&s);
        }
        // 110003.SH first: the pages open on it.
        std::stable_partition(FConvertibles.begin(), FConvertibles.end(),
                              [](const Security* s) { return s->code == "110003.SH"; });
        // Each listed convertible gets an entry, which is why the table methods can use FTerms.at
        // without a check.
        for (const Security* b : FConvertibles)
            FTerms.emplace(b->code, makeTerms(*b, shares));
    }

    void addTo(BondService& AService) {
        // The service keeps the makers, and each maker the tables.
        const std::shared_ptr<const CbaReports> self = shared_from_this();
        // Each lambda holds its own copy of self, so the object lives as long as any of its makers
        // is kept, even though the caller's pointer is gone once registration ends. Capturing this
        // instead would leave the makers dangling.
        AService.addReport("CBA.CBCodeAndStockACode", [self](const BondCommand&) { return self->pairs(); });
        AService.addReport("CBA.Balance", [self](const BondCommand&) { return self->balance(); });
        AService.addReport("CBA.Progress", [self](const BondCommand&) { return self->progress(); });
        AService.addReport("CBA.Putable", [self](const BondCommand&) { return self->clause(0); });
        AService.addReport("CBA.Redemption", [self](const BondCommand&) { return self->clause(1); });
        AService.addReport("CBA.Modified", [self](const BondCommand&) { return self->clause(2); });
        AService.addReport("CBA.Interest", [self](const BondCommand&) { return self->interest(); });
        AService.addReport("CBA.Scatter", [self](const BondCommand& c) { return self->scatter(c); });
        AService.addReport("CBA.PriceBaseInfo", [self](const BondCommand& c) { return self->baseInfo(c); });
        AService.addReport("CBA.ThreeParamValue", [self](const BondCommand& c) { return self->threeParams(c); });
        AService.addReport("CBA.PriceResult", [self](const BondCommand& c) { return self->priceResult(c); });
        AService.addReport("CBA.PriceMatrixMore", [self](const BondCommand& c) { return self->priceMatrix(c); });
        AService.addReport("CBA.Calculator", [self](const BondCommand& c) { return self->calculator(c); });
    }

private:
    std::uint64_t FSeed;
    std::shared_ptr<const BondWorld> FWorld;
    std::map<std::string, const Security*> FByCode;
    std::vector<const Security*> FConvertibles;
    // Keyed by bond code and filled once, in the constructor. Its entries point at securities in
    // the universe and at bonds in FWorld, which the shared pointer above keeps alive.
    std::map<std::string, ConvertibleTerms> FTerms;

    ConvertibleTerms makeTerms(const Security& ABond, const std::vector<const Security*>& AShares) const {
        ConvertibleTerms t;
        t.bond = &ABond;
        // The issuer: a share of the same exchange whose short name gave the
        // bond's (its first and third characters, or the whole of a short
        // one); else one drawn by the code.
        const std::string suffix = ABond.code.substr(ABond.code.find('.') + 1);
        // When the name lacks the suffix, find gives npos and the whole name becomes the head.
        const std::string head = ABond.name.substr(0, ABond.name.find("转债"));
        // The offsets are bytes, with three to a Chinese character in UTF-8. A name of three or
        // more such characters gives its first (bytes 0 to 2) and third (bytes 6 to 8); a
        // two-character name is taken whole.
        const auto shortName = [](const std::string& AName) {
            return AName.size() >= 9 ? AName.substr(0, 3) + AName.substr(6, 3)
                                     : AName.substr(0, std::min<size_t>(AName.size(), 6));
        };
        std::vector<const Security*> same;
        for (const Security* s : AShares)
            if (s->code.size() > suffix.size() &&
                s->code.compare(s->code.size() - suffix.size(), suffix.size(), suffix) == 0)
                same.push_back(s);
        // The first match in universe order wins, so reordering the universe can change a bond's
        // issuer when two shares shorten to the same name.
        for (const Security* s : same)
            if (!head.empty() && shortName(s->name) == head) {
                t.share = s;
                break;
            }
        // The hash picks by position among the same exchange's shares, so the choice is stable for
        // a seed and universe but can shift when shares are added. With no share on that exchange
        // the issuer stays null, and readers of t.share must allow for that.
        if (!t.share && !same.empty())
            t.share = same[mix(FSeed, ABond.code + "issuer") % same.size()];
        Rng rng(mix(FSeed, ABond.code + "terms"));
        t.marketPrice = static_cast<double>(ABond.basePrice) / 100.0;
        // The floor of 1 keeps the conversion price derived below from collapsing for a very cheap
        // share. A bond without an issuer uses 10.
        t.sharePrice = t.share ? std::max(1.0, static_cast<double>(t.share->basePrice) / 100.0) : 10.0;
        const double premium = -0.05 + rng.unit() * 0.45;
        // Works back from a drawn premium to the conversion price that produces it. With the share
        // at 10, the bond at 120 and a premium of 0.2, it is 100 * 10 * 1.2 / 120 = 10; the
        // conversion value is then 100, and 120 stands 20% above it.
        t.conversionPrice = cbaRound2(100.0 * t.sharePrice * (1 + premium) / t.marketPrice);
        // The bond's coupons and maturity are the world's.
        t.world = FWorld->Find(ABond.code);
        // Fixed when the object is built, so it doesn't shrink as days pass. The calculator
        // instead works out the remaining years from its requested day.
        t.remainYear = cbaRound4(t.world->Years(cbaToday()));
        // The tables have six coupon columns, so a schedule of another length shows six zeros.
        // Valuation is unaffected, because it goes to the world's bond and not to these copies.
        for (int i = 0; i < 6; ++i)
            t.coupons[i] = t.world->schedule.size() == 6 ? t.world->schedule[static_cast<std::size_t>(i)] : 0;
        return t;
    }

    // The caller passes the key because the commands spell it differently: baseInfo reads
    // "zelmcode", the pricing commands "zelmCode". The null result for an unknown or absent code
    // must be tested before use.
    const ConvertibleTerms* terms(const BondCommand& c, const char* AKey) const {
        const auto it = FTerms.find(cbaParam(c, AKey));
        return it == FTerms.end() ? nullptr : &it->second;
    }

    // The pure bond over ALeft years at a yearly rate (percent), its coupon
    // of the year and the yield of a price: the world's arithmetic.
    static double bondValue(const ConvertibleTerms& t, double ALeft, double ARate) {
        return t.world->DirtyAt(ALeft, ARate);
    }
    static double currentCoupon(const ConvertibleTerms& t, double ALeft) {
        return t.world->CouponBefore(WorldBond::CouponsLeftAt(ALeft) - 1);
    }
    static double yieldOf(const ConvertibleTerms& t, double ALeft, double APrice) {
        return t.world->YieldAt(ALeft, APrice);
    }
    // In percent, from 22.00 to 36.99 by the bond's hash, with 3.1 added for the two-year figure.
    // Both periods share the hash, so the two-year value stays exactly 3.1 higher.
    double historyVolatility(const Security& ABond, int AYears) const {
        return cbaRound2(22.0 + static_cast<double>(mix(FSeed, ABond.code + "vol") % 1500) / 100.0 +
                         (AYears == 2 ? 3.1 : 0));
    }

    std::vector<std::string> nameCells(const Security& s) const { return {cbaText(s.code), cbaText(s.name)}; }

    // Lists all the convertibles, without the limit of 60 rows that the other bond lists keep. A
    // bond without an issuer has an empty stock code.
    BondService::Report pairs() const {
        std::vector<std::vector<std::string>> rows;
        for (const Security* b : FConvertibles) {
            const ConvertibleTerms& t = FTerms.at(b->code);
            rows.push_back({cbaText(b->code), cbaText(t.share ? t.share->code : "")});
        }
        return cbaTable({{"bondCode", pelmo::String}, {"stockCode", pelmo::String}}, rows);
    }

    // A bond's issue and what is left of it (亿元); one in eight is
    // converted in full.
    std::pair<double, double> issueOf(const Security& ABond) const {
        // Both draws come from one generator, so their order matters: swapping them would change
        // the figures. Conversion in full uses a separate hash and leaves the draws alone. Balance
        // and progress both read this method, which keeps their ratios in step.
        Rng rng(mix(FSeed, ABond.code + "balance"));
        const double issued = cbaRound2(5 + rng.unit() * 45);
        const double left = cbaRound2(issued * (0.05 + rng.unit() * 0.95));
        return {issued, mix(FSeed, ABond.code + "converted") % 8 == 0 ? 0.0 : left};
    }

    BondService::Report balance() const {
        std::vector<std::vector<std::string>> rows;
        for (const Security* b : FConvertibles) {
            const ConvertibleTerms& t = FTerms.at(b->code);
            const auto [issued, left] = issueOf(*b);
            std::vector<std::string> r = nameCells(*b);
            r.insert(r.end(), {pelmo::raw(issued), pelmo::raw(left), pelmo::raw(cbaRound2(left / issued * 100)),
                               cbaText(t.share ? t.share->code : ""), cbaText(t.share ? t.share->name : ""),
                               pelmo::raw(t.sharePrice)});
            rows.push_back(std::move(r));
            if (rows.size() == 60)
                break;
        }
        return cbaTable({{"code", pelmo::String},
                         {"name", pelmo::String},
                         {"issueSize", pelmo::Double},
                         {"balance", pelmo::Double},
                         {"balanceRatio", pelmo::Double},
                         {"stockCode", pelmo::String},
                         {"stockName", pelmo::String},
                         {"stockClose", pelmo::Double}},
                        rows);
    }

    // The conversion's progress: the share of the issue converted and left
    // (the balance's), the bond's price, its conversion price and maturity.
    BondService::Report progress() const {
        // Encodes through encodeRightsReport, not cbaTable, because this table carries a right for
        // each column and row. All columns are granted; rowRights must gain one entry for each row
        // pushed.
        const std::vector<pelmo::Column> columns = {
            {"code", pelmo::String},         {"name", pelmo::String},  {"convertRatio", pelmo::Double},
            {"balanceRatio", pelmo::Double}, {"close", pelmo::Double}, {"convertPrice", pelmo::Double},
            {"maturity", pelmo::Char8Date},  {"clause", pelmo::Memo},
        };
        std::vector<std::vector<std::string>> rows;
        std::vector<std::uint8_t> rowRights;
        for (const Security* b : FConvertibles) {
            const ConvertibleTerms& t = FTerms.at(b->code);
            const auto [issued, left] = issueOf(*b);
            const std::string clause =
                b->name +
                "：当公司股票连续三十个交易日中至少十五个交易日的收盘价不低于当期转股价的130%时，"
                "公司有权赎回全部或部分未转股的可转债。";
            // The two ratios are complements: 20 issued with 5 left gives 75 converted and 25
            // remaining. A fully converted bond shows 100 and 0.
            rows.push_back({cbaText(b->code), cbaText(b->name), pelmo::raw(cbaRound2((issued - left) / issued * 100)),
                            pelmo::raw(cbaRound2(left / issued * 100)), pelmo::raw(t.marketPrice),
                            pelmo::raw(t.conversionPrice), cbaDay16(t.world->maturity), cbaText(clause)});
            // A bond whose figures the user's rights do not cover.
            rowRights.push_back(mix(FSeed, b->code + "progress") % 10 == 0 ? 0 : 1);
            if (rows.size() == 60)
                break;
        }
        std::vector<std::string> names;
        for (const pelmo::Column& c : columns)
            names.push_back(c.name);
        return {names, pelmo::reportAnswer(pelmo::encodeRightsReport(
                           columns, rows, std::vector<std::uint8_t>(columns.size(), 1), rowRights))};
    }

    // Put (0), call (1) and reset (2) clause tracking.
    BondService::Report clause(int AKind) const {
        // AKind indexes both tables unchecked and must be 0, 1 or 2. For a conversion price of 10
        // the triggers are 7 for the put, 13 for the call and 8.5 for the reset.
        static const double kRatios[3] = {70, 130, 85};
        static const char* kSalts[3] = {"put", "call", "reset"};
        std::vector<std::vector<std::string>> rows;
        const int d = cbaToday();
        for (const Security* b : FConvertibles) {
            const ConvertibleTerms& t = FTerms.at(b->code);
            Rng rng(mix(FSeed, b->code + kSalts[AKind]));
            const double trigger = cbaRound2(t.conversionPrice * kRatios[AKind] / 100);
            std::vector<std::string> r = nameCells(*b);
            // Cells in a braced list are evaluated left to right, so the start date takes the
            // first draw and the day count the second. The count is drawn on its own and doesn't
            // follow from comparing the share price with the trigger. The start is an offset from
            // today, so it moves along with the calendar.
            r.insert(r.end(),
                     {cbaDay16(d - static_cast<int>(rng.between(30, 900))), pelmo::raw(AKind == 1 ? 103.0 : 100.0),
                      pelmo::raw(kRatios[AKind]), pelmo::raw(trigger), pelmo::raw(t.conversionPrice),
                      pelmo::raw(t.sharePrice), pelmo::raw(static_cast<double>(rng.between(0, 30)))});
            rows.push_back(std::move(r));
            if (rows.size() == 60)
                break;
        }
        return cbaTable({{"code", pelmo::String},
                         {"name", pelmo::String},
                         {"startDate", pelmo::Char8Date},
                         {"clausePrice", pelmo::Double},
                         {"triggerRatio", pelmo::Double},
                         {"triggerPrice", pelmo::Double},
                         {"convertPrice", pelmo::Double},
                         {"stockClose", pelmo::Double},
                         {"meetDays", pelmo::Double}},
                        rows);
    }

    BondService::Report interest() const {
        std::vector<std::vector<std::string>> rows;
        for (const Security* b : FConvertibles) {
            const ConvertibleTerms& t = FTerms.at(b->code);
            std::vector<std::string> r = nameCells(*b);
            for (const double c : t.coupons)
                r.push_back(pelmo::raw(c));
            r.push_back(cbaDay16(t.world->maturity));
            rows.push_back(std::move(r));
            if (rows.size() == 60)
                break;
        }
        // Nine columns in the order the cells were pushed: code, name, six coupons, maturity.
        // Changing the number of coupons means changing this loop and the terms' array together.
        std::vector<pelmo::Column> columns = {{"code", pelmo::String}, {"name", pelmo::String}};
        for (int i = 1; i <= 6; ++i)
            columns.push_back({"coupon" + std::to_string(i), pelmo::Double});
        columns.push_back({"maturity", pelmo::Char8Date});
        return cbaTable(columns, rows);
    }

    BondService::Report scatter(const BondCommand& c) const {
        const int latest = cbaToday();
        // A later date is cut back to the latest weekday before the weekend step, so a point never
        // lies in the future.
        int d = std::min(bondDayNumberOf(cbaParam(c, "date"), latest), latest);
        while ((d + 5) % 7 >= 5)
            --d;
        std::vector<std::vector<std::string>> rows;
        for (const Security* b : FConvertibles) {
            const ConvertibleTerms& t = FTerms.at(b->code);
            // The day moves the prices a little.
            Rng rng(mix(FSeed, b->code + "day" + std::to_string(d)));
            // The day number is part of the seed, so asking again for a date gives the same point.
            // The bond's draw comes before the share's.
            const double price = t.marketPrice * (1 + 0.01 * rng.normal());
            const double share = t.sharePrice * (1 + 0.015 * rng.normal());
            const double conversion = 100.0 / t.conversionPrice * share;
            // Uses the stored remaining years, so the chosen day moves the two prices but not the
            // pure bond value.
            const double pure = bondValue(t, t.remainYear, cbaCurveYield(0, t.remainYear));
            std::vector<std::string> r = nameCells(*b);
            // Both are premiums in percent. With a conversion price of 8 and a share at 10 the
            // conversion value is 125, so a bond at 130 gives 4.
            r.insert(r.end(), {pelmo::raw(cbaRound2((price / conversion - 1) * 100)),
                               pelmo::raw(cbaRound2((price / pure - 1) * 100)), cbaDay16(d)});
            rows.push_back(std::move(r));
            if (rows.size() == 60)
                break;
        }
        return cbaTable({{"code", pelmo::String},
                         {"name", pelmo::String},
                         {"CR", pelmo::Double},
                         {"BR", pelmo::Double},
                         {"date", pelmo::Char8Date}},
                        rows);
    }

    BondService::Report baseInfo(const BondCommand& c) const {
        std::vector<pelmo::Column> columns = {{"name", pelmo::String}};
        for (int i = 1; i <= 6; ++i)
            columns.push_back({"coupon" + std::to_string(i), pelmo::Double});
        columns.insert(columns.end(), {{"remainYear", pelmo::Double},
                                       {"conversionPrice", pelmo::Double},
                                       {"stockPrice", pelmo::Double},
                                       {"callClauses", pelmo::String},
                                       {"putClauses", pelmo::String}});
        const ConvertibleTerms* t = terms(c, "zelmcode");
        // The columns are built before the lookup so that an unknown code still gets a well-formed
        // table with no rows.
        if (!t)
            return cbaTable(columns, {});
        std::vector<std::string> r = {cbaText(t->bond->name)};
        for (const double v : t->coupons)
            r.push_back(pelmo::raw(v));
        r.insert(r.end(), {pelmo::raw(t->remainYear), pelmo::raw(t->conversionPrice), pelmo::raw(t->sharePrice),
                           cbaText("连续30个交易日中至少15个交易日收盘价不低于转股价的130%，公司有权按103元赎回"),
                           cbaText("最后两个计息年度内，连续30个交易日收盘价低于转股价的70%，持有人可按100元回售")});
        return cbaTable(columns, {r});
    }

    BondService::Report threeParams(const BondCommand& c) const {
        const std::vector<pelmo::Column> columns = {
            {"volatility", pelmo::Double}, {"fiskFree", pelmo::Double}, {"discountRate", pelmo::Double}};
        const ConvertibleTerms* t = terms(c, "zelmCode");
        if (!t)
            return cbaTable(columns, {});
        // A flag of "1" asks for the two-year volatility; anything else gets the one-year figure,
        // which is also what pricingInputs falls back on.
        const double vol = historyVolatility(*t->bond, cbaParam(c, "volatility") == "1" ? 2 : 1);
        // With 4 years left, the flag "1" gives 2.0 + 0.6 = 2.6 percent, otherwise a flat 1.5. The
        // discount rate is then 3.2 + 1.0 = 4.2.
        const double riskFree = cbaParam(c, "riskFree") == "1" ? cbaRound2(2.0 + 0.15 * t->remainYear) : 1.5;
        const double discount = cbaRound2(3.2 + 0.25 * t->remainYear);
        return cbaTable(columns, {{pelmo::raw(vol), pelmo::raw(riskFree), pelmo::raw(discount)}});
    }

    // The volatility and both rates are in percent, remain is in years, and t is never null in a
    // value returned by pricingInputs.
    struct Inputs {
        const ConvertibleTerms* t;
        double conversion, share, vol, riskFree, discount, remain;
    };
    // The pricing inputs, each the service's proposal where none came.
    std::optional<Inputs> pricingInputs(const BondCommand& c) const {
        const ConvertibleTerms* t = terms(c, "zelmCode");
        if (!t)
            return std::nullopt;
        Inputs in{t,
                  cbaNumber(c, "conversionPrice").value_or(t->conversionPrice),
                  cbaNumber(c, "stockPrice0").value_or(t->sharePrice),
                  cbaNumber(c, "volatility").value_or(historyVolatility(*t->bond, 1)),
                  cbaNumber(c, "riskFree").value_or(1.5),
                  cbaNumber(c, "discountRate").value_or(cbaRound2(3.2 + 0.25 * t->remainYear)),
                  cbaNumber(c, "remainYear").value_or(t->remainYear)};
        // The option value divides by the conversion price, so a zero or negative one is replaced.
        // Other inputs stay as sent; cbaCall handles a share price, volatility or term that isn't
        // positive.
        if (in.conversion <= 0)
            in.conversion = t->conversionPrice;
        return in;
    }
    // A face value of 100 converts into 100 / conversion shares, so the call on one share is
    // scaled by that ratio: at a conversion price of 10, a call worth 1.5 adds 15 to the bond.
    double option(const Inputs& in, double AVol) const {
        return 100.0 / in.conversion * cbaCall(in.share, in.conversion, in.remain, in.riskFree / 100, AVol / 100);
    }
    // AShare and AVol override the values in the inputs, so the matrix can vary them while in
    // stays unchanged.
    double blackScholes(const Inputs& in, double AVol, double AShare) const {
        Inputs moved = in;
        moved.share = AShare;
        return bondValue(*in.t, in.remain, in.discount) + option(moved, AVol);
    }
    // The clause-aware variant: the call clause caps the option, the put
    // clause floors the bond at the risk-free rate plus a spread.
    double zhengLin(const Inputs& in, double AVol, double AShare) const {
        Inputs moved = in;
        moved.share = AShare;
        // Discounts at the risk-free rate plus 1.5 points, so the discountRate input has no effect
        // on this model.
        const double bond = bondValue(*in.t, in.remain, in.riskFree + 1.5);
        const double cap = 100.0 / in.conversion * AShare * 1.3;
        // With the bond part at 90, an option of 50 and a conversion value of 100, the sum is 90 +
        // 46 = 136 and the cap of 130 wins. The inner max keeps a low share price from pulling the
        // result under the bond part: a cap of 60 still gives 90.
        return std::min(bond + 0.92 * option(moved, AVol), std::max(cap, bond));
    }

    BondService::Report priceResult(const BondCommand& c) const {
        const std::vector<pelmo::Column> columns = {{"zlPrice1", pelmo::Double},
                                                    {"bsPrice1", pelmo::Double},
                                                    {"marketPrice", pelmo::Double},
                                                    {"zlPriceDiff", pelmo::Double},
                                                    {"bsDiff", pelmo::Double}};
        const std::optional<Inputs> in = pricingInputs(c);
        if (!in)
            return cbaTable(columns, {});
        const double zl = cbaRound4(zhengLin(*in, in->vol, in->share));
        const double bs = cbaRound4(blackScholes(*in, in->vol, in->share));
        const double market = in->t->marketPrice;
        // The differences are market minus model, positive when the market is dearer, and are
        // taken from the rounded prices so the displayed columns add up.
        return cbaTable(columns, {{pelmo::raw(zl), pelmo::raw(bs), pelmo::raw(market),
                                   pelmo::raw(cbaRound4(market - zl)), pelmo::raw(cbaRound4(market - bs))}});
    }

    // The theoretical prices of the chosen model over share prices (rows)
    // and volatilities (columns).
    BondService::Report priceMatrix(const BondCommand& c) const {
        std::vector<pelmo::Column> columns = {{"stockPrice", pelmo::Double}};
        const double steps[5] = {-10, -5, 0, 5, 10};
        for (int i = 0; i < 5; ++i)
            columns.push_back({"sigma" + std::to_string(i + 1), pelmo::Double});
        const std::optional<Inputs> in = pricingInputs(c);
        if (!in)
            return cbaTable(columns, {});
        const bool bs = cbaParam(c, "model") == "1";
        std::vector<std::vector<std::string>> rows;
        // The middle row and column are the unshifted inputs, so that cell matches priceResult
        // except where rounding the share to two decimals moves it.
        for (const double move : {-0.2, -0.1, 0.0, 0.1, 0.2}) {
            const double share = cbaRound2(in->share * (1 + move));
            std::vector<std::string> r = {pelmo::raw(share)};
            for (const double s : steps) {
                // The steps are volatility points, not percentages of it. The floor of 1 keeps a
                // low input positive: 8 with a step of -10 is priced at 1.
                const double vol = std::max(1.0, in->vol + s);
                r.push_back(pelmo::raw(cbaRound4(bs ? blackScholes(*in, vol, share) : zhengLin(*in, vol, share))));
            }
            rows.push_back(std::move(r));
        }
        return cbaTable(columns, rows);
    }

    BondService::Report calculator(const BondCommand& c) const {
        // The order here must match the values array below, entry by entry, since the two are
        // joined only by position.
        static const char* kNames[] = {"leftTime",        "getdate",
                                       "accruedInterest", "covertStockPrice",
                                       "curYield",        "covertStockRate",
                                       "currYTM",         "changeValue",
                                       "bondValue",       "covertStockOverPrice",
                                       "bondOverPrice",   "covertStockOverRate",
                                       "bondOverRate",    "parOverRate",
                                       "arbitrageSpace",  "covertPrice",
                                       "stockPrice",      "BP"};
        std::vector<pelmo::Column> columns;
        for (const char* n : kNames)
            columns.push_back({n, std::string(n) == "getdate" ? pelmo::Char8Date : pelmo::Double});
        const ConvertibleTerms* t = terms(c, "zelmCode");
        if (!t)
            return cbaTable(columns, {});
        const int latest = cbaToday();
        const int day = std::min(bondDayNumberOf(cbaParam(c, "reportDate"), latest), latest);
        // On or after maturity a small positive term remains, which keeps the bond arithmetic
        // below away from zero or negative years.
        const double left = std::max(0.01, t->world->Years(day));
        const double given = cbaNumber(c, "covertPrice").value_or(-1);
        const double givenShare = cbaNumber(c, "stockPrice").value_or(-1);
        // A price that is missing, unreadable, zero or negative falls back to the bond's own, so
        // the divisions by price below aren't fed a zero from the request.
        const double price = given > 0 ? given : t->marketPrice;
        const double share = givenShare > 0 ? givenShare : t->sharePrice;
        const double bp = cbaNumber(c, "BP").value_or(0);
        const double rate = cbaNumber(c, "rate").value_or(0);
        const int curve = static_cast<int>(cbaNumber(c, "curveIndex").value_or(0));
        // A non-zero rate overrides both the curve and the basis points. Otherwise curve 1 at 5
        // years with 25 basis points gives 3.6 + 0.6 + 0.25 = 4.45 percent.
        const double discount = rate != 0 ? rate : cbaCurveYield(curve, left) + bp / 100;
        const double coupon = currentCoupon(*t, left);
        const double accrued = t->world->AccruedAt(left);
        const double ratio = 100.0 / t->conversionPrice;
        const double conversion = ratio * share;
        const double pure = bondValue(*t, left, discount);
        // With a conversion price of 8, a share at 10 and the bond at 130, the ratio is 12.5 and
        // the conversion value 125; the premium is then 5, or 4%, and the arbitrage space -5. The
        // last entry reports 0 basis points when a rate was given, as they weren't applied.
        const double values[] = {left,
                                 0,
                                 accrued,
                                 t->conversionPrice,
                                 coupon / price * 100,
                                 ratio,
                                 yieldOf(*t, left, price),
                                 conversion,
                                 pure,
                                 price - conversion,
                                 price - pure,
                                 (price / conversion - 1) * 100,
                                 (price / pure - 1) * 100,
                                 (conversion / pure - 1) * 100,
                                 conversion - price,
                                 price,
                                 share,
                                 rate != 0 ? 0 : bp};
        std::vector<std::string> row;
        // Slot 1 holds a placeholder 0 so that the positions line up; the date needs its 16-bit
        // form and is written from day instead.
        for (std::size_t i = 0; i < std::size(values); ++i)
            row.push_back(i == 1 ? cbaDay16(day) : pelmo::raw(cbaRound4(values[i])));
        return cbaTable(columns, {row});
    }
};

}  // namespace

// Needs the service's bond world, which supplies the schedules and the pricing arithmetic.
void AddConvertibleBondReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed) {
    // The temporary pointer is enough: the makers registered by addTo take over ownership before
    // it goes.
    std::make_shared<CbaReports>(AUniverse, ASeed, AService.world())->addTo(AService);
}

}  // namespace testkit::standin
