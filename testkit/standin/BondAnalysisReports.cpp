/*
 * Registers the bond pricing and analysis reports with a bond service and works out their answers
 * on request. One object shared by the handlers holds the seed, the bond world and an index of the
 * bonds; a typical handler reads the command's parameters, looks up its bond, takes that bond's
 * terms on a day, and turns the figures into a table of encoded rows. Prices, yields and risk
 * figures come from the world's bonds, while curves, volatilities and trading figures are made
 * here from formulas and seeded draws. A command whose bond is unknown still gets its columns,
 * with no rows.
 */
#include "testkit/standin/BondAnalysisReports.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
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

// Caps on what one request may ask, so that a wild range stays an answer.
constexpr int kMaxBonds = 50;
// In calendar days, counted back from the end of the range asked.
constexpr int kMaxDays = 1200;
// For each bond of the sensitivity grid: the first price and 2000 steps.
constexpr int kMaxPrices = 2001;

std::string gbk(const std::string& AText) { return platform::text::utf8ToCp936(AText); }

std::string num(double v, int ADecimals) { return testkit::fixedC(v, ADecimals); }

// Takes the names from the same list that is encoded, so the two can't drift apart. A row has to
// hold its cells in the order of the columns, already encoded for their types: raw for a Double,
// code page text for a String.
BondService::Report table(const std::vector<pelmo::Column>& AColumns,
                          const std::vector<std::vector<std::string>>& ARows) {
    std::vector<std::string> names;
    for (const pelmo::Column& c : AColumns)
        names.push_back(c.name);
    return {names, pelmo::reportAnswer(pelmo::encodeReport(3, AColumns, ARows))};
}

std::vector<pelmo::Column> columns(std::initializer_list<std::pair<const char*, pelmo::Type>> AColumns) {
    std::vector<pelmo::Column> out;
    for (const auto& [name, type] : AColumns)
        out.push_back({name, type});
    return out;
}

// A missing parameter reads as an empty text, so the reports treat the two alike.
std::string param(const BondCommand& c, const char* AKey) {
    const auto it = c.params.find(AKey);
    return it == c.params.end() ? std::string() : it->second;
}

// The whole text has to be a finite number: 3.5 is taken, while 3.5x, an empty text and an
// infinity give none. Callers can then calculate without further checks.
std::optional<double> number(const std::string& AText) {
    if (AText.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = testkit::strtodC(AText.c_str(), &end);
    if (end != AText.c_str() + AText.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Empty parts are skipped, so a,,b gives a and b, and the number of parts is held to 400. At the
// last part find gives npos, which min turns into the text's length; from then passes the end and
// the loop stops.
std::vector<std::string> split(const std::string& AText) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= AText.size() && parts.size() < 400) {
        const std::size_t comma = std::min(AText.find(',', from), AText.size());
        if (comma > from)
            parts.push_back(AText.substr(from, comma - from));
        from = comma + 1;
    }
    return parts;
}

// A part that is not a number is left out rather than kept as a gap, so the values after it move
// up one place.
std::vector<double> numbers(const std::string& AText) {
    std::vector<double> out;
    for (const std::string& p : split(AText))
        if (const std::optional<double> v = number(p))
            out.push_back(*v);
    return out;
}

// The day in China's time, eight hours ahead of UTC, as a count from 30 December 1899, the day
// numbering spreadsheets use. Flooring after the shift makes the day change at midnight there, not
// on the host.
int today() {
    const auto now = chr::floor<chr::days>(chr::system_clock::now() + chr::hours(8));
    return static_cast<int>((now - chr::sys_days{chr::year{1899} / chr::December / 30}).count());
}

// The way back from a day number, with the same day zero as today(); the two have to change
// together.
std::string dateText(int ADay) {
    const chr::year_month_day ymd{chr::sys_days{chr::year{1899} / chr::December / 30} + chr::days{ADay}};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return buf;
}

// A curve's spot rate at a term: each curve id its own level.
double curveRate(const std::string& ACurveId, double AYears, std::uint64_t ASeed) {
    // The level lies between 1.80 and 2.99 percent and is fixed by seed and id. The logarithm
    // makes the rate rise ever more slowly: a level of 2.00 gives 2.38 at one year and 3.32 at
    // ten. A negative term counts as zero, which keeps log1p within its range.
    const double level = 1.8 + static_cast<double>(mix(ASeed, "curve" + ACurveId) % 120) / 100.0;
    return level + 0.55 * std::log1p(std::max(0.0, AYears));
}

// A bond of the world on a day: its remaining term, its coupon, and the
// market's yield and dirty price of the day.
struct PricingTerms {
    // Points into the bond world and owns nothing, so the world has to outlive the terms.
    const WorldBond* w = nullptr;
    int day = 0;
    // The remaining term is in years from day; coupon and accrued interest are per 100, like the
    // price.
    double remainYears = 0, coupon = 0, accrued = 0;
    double marketYield = 0, marketPrice = 0;  // the dirty price per 100
};

// Fixes all figures for one day, so that a report which calls this once works from a single
// remaining term and accrued interest.
PricingTerms termsOn(const WorldBond& AWorld, int ADay) {
    PricingTerms t;
    t.w = &AWorld;
    t.day = ADay;
    t.remainYears = AWorld.Years(ADay);
    t.coupon = AWorld.CouponBefore(AWorld.CouponsLeft(ADay) - 1);
    t.accrued = AWorld.Accrued(ADay);
    t.marketYield = AWorld.MarketYield(ADay);
    // Rounded here to four decimals, so the reports that send it and the yields worked out from it
    // start from the same figure.
    t.marketPrice = std::round(AWorld.MarketDirty(ADay) * 10000) / 10000;
    return t;
}

struct CashFlow {
    double years = 0, amount = 0, coupon = 0;
};

std::vector<CashFlow> flowsOf(const PricingTerms& t) {
    std::vector<CashFlow> out;
    for (const BondFlow& f : t.w->FlowsAt(t.remainYears))
        out.push_back({f.years, f.Amount(), f.coupon});
    return out;
}

// These helpers pass the remaining term along with the price, yield or rates, so a result belongs
// to the day the terms were taken on.
double priceAtYield(const PricingTerms& t, double AYield) { return t.w->DirtyAt(t.remainYears, AYield); }
double yieldAtPrice(const PricingTerms& t, double APrice) { return t.w->YieldAt(t.remainYears, APrice); }
double PricingPriceAt(const PricingTerms& t, const std::vector<double>& ARates) {
    return t.w->DirtyAtRates(t.remainYears, ARates);
}

// Macaulay and modified duration at a yield.
std::pair<double, double> durations(const PricingTerms& t, double AYield) {
    const BondRisk r = t.w->RiskAt(t.remainYears, AYield);
    return {r.macaulay, r.modified};
}

// Has to be made by make_shared: addTo asks for a shared pointer to this object, which throws when
// no shared pointer owns it.
class PricingReports : public std::enable_shared_from_this<PricingReports> {
public:
    PricingReports(const std::vector<Security>& AUniverse, std::uint64_t ASeed, std::shared_ptr<const BondWorld> AWorld)
        : FSeed(ASeed), FWorld(std::move(AWorld)) {
        // Keeps just the bonds that the world also knows, and terms() relies on that when it
        // dereferences Find without a check. The index stores addresses of the caller's
        // securities, so that vector has to stay alive and unmoved for as long as the reports are
        // served. Of two securities with one code the first stays.
        for (const Security& s : AUniverse)
            if ((kindOf(s) == Kind::InterbankBond || kindOf(s) == Kind::Bond) && FWorld->Find(s.code))
                FBonds.emplace(s.code, &s);
    }

    void addTo(BondService& AService) {
        // The handlers copy this pointer, which keeps the object alive after the caller has let go
        // of its own.
        const std::shared_ptr<const PricingReports> self = shared_from_this();
        // Binds a command name to a method. The inner function copies the shared pointer and the
        // method pointer, because it runs long after this lambda and its references are gone.
        auto on = [&](const char* AName, BondService::Report (PricingReports::*AMaker)(const BondCommand&) const) {
            AService.addReport(AName, [self, AMaker](const BondCommand& c) -> std::optional<BondService::Report> {
                return ((*self).*AMaker)(c);
            });
        };
        // Names that share a method get the same columns. Where the answer has to differ, the
        // method looks at the command's name again, as cashFlow and optionValue do.
        on("BP.CashFlow", &PricingReports::cashFlow);
        on("BP.FutureCashFlow", &PricingReports::cashFlow);
        on("BP.CashCurveData", &PricingReports::cashCurve);
        on("BP.WaveCurveData", &PricingReports::waveCurve);
        on("BP.StandardCurveData", &PricingReports::standardCurve);
        on("BP.FixedPricing", &PricingReports::pricing);
        on("BP.FloatFuturePricing", &PricingReports::pricing);
        on("BP.FloatLBPricing", &PricingReports::pricing);
        on("BP.EOLBPricing", &PricingReports::pricing);
        on("BP.FixedAnalysis", &PricingReports::analysis);
        on("BP.FloatFutureAnalysis", &PricingReports::analysis);
        on("BP.FloatLBAnalysis", &PricingReports::analysis);
        on("BP.EOLBAnalysis", &PricingReports::analysis);
        on("BP.BondBaseInfo", &PricingReports::baseInfo);
        on("BP.CalcYieldDiff", &PricingReports::yieldDiff);
        on("BP.EOExerciseInfo", &PricingReports::exercise);
        on("BP.CalcOASByPrice", &PricingReports::oasByPrice);
        on("BP.CalcPriceByOAS", &PricingReports::priceByOAS);
        on("BABondGrid", &PricingReports::bondGrid);
        on("BABondCompareAnalyse", &PricingReports::compare);
        on("BABondSensitivity", &PricingReports::sensitivity);
        on("BARisk", &PricingReports::risk);
        on("BABondFlow", &PricingReports::flow);
    }

private:
    const Security* bond(const std::string& ACode) const {
        const auto it = FBonds.find(ACode);
        return it == FBonds.end() ? nullptr : it->second;
    }
    // Today is read afresh for each call, so a service that runs past midnight moves on to the
    // next day.
    PricingTerms terms(const Security& b) const { return termsOn(*FWorld->Find(b.code), today()); }
    PricingTerms terms(const Security& b, int ADay) const { return termsOn(*FWorld->Find(b.code), ADay); }

    // Keeps the order of the request and drops unknown codes before the cap counts, so they don't
    // use up places. A code asked twice is listed twice.
    std::vector<const Security*> bondsOf(const std::string& AList) const {
        std::vector<const Security*> out;
        for (const std::string& code : split(AList))
            if (const Security* b = bond(code); b && out.size() < kMaxBonds)
                out.push_back(b);
        return out;
    }

    BondService::Report cashFlow(const BondCommand& c) const {
        std::vector<std::vector<std::string>> rows;
        const Security* b = bond(param(c, "zelmCode"));
        if (b) {
            const PricingTerms t = terms(*b);
            const bool forward = c.name == "BP.FutureCashFlow";
            const std::vector<CashFlow> flows = flowsOf(t);
            for (std::size_t i = 0; i < flows.size(); ++i) {
                // A floating bond's coupons follow the forward curve.
                const double coupon =
                    forward ? curveRate(param(c, "curveID"), flows[i].years, FSeed) + 0.6 : flows[i].coupon;
                // The last flow also repays the principal of 100: a coupon of 3 gives 3, 3 and 103
                // over three payments.
                const double amount = coupon + (i + 1 == flows.size() ? 100.0 : 0.0);
                // The date is an estimate from 365-day years, cut to whole days: 2.5 years lands
                // 912 days from today.
                rows.push_back({gbk(dateText(today() + static_cast<int>(flows[i].years * 365))),
                                pelmo::raw(std::round(flows[i].years * 10000) / 10000), pelmo::raw(coupon),
                                pelmo::raw(std::round(amount * 10000) / 10000)});
            }
        }
        return table(columns({{"payDate", pelmo::String},
                              {"term", pelmo::Double},
                              {"coupon", pelmo::Double},
                              {"cashFlow", pelmo::Double}}),
                     rows);
    }

    BondService::Report cashCurve(const BondCommand& c) const {
        std::vector<std::vector<std::string>> rows;
        const Security* b = bond(param(c, "zelmCode"));
        const std::string curve = param(c, "curveID");
        if (b && !curve.empty()) {
            // A value of 0 asks for the yield curve instead of the spot curve, which is made by
            // lifting the spot rate by a flat 0.08. A missing parameter means spot.
            const bool yield = param(c, "isSpotRate") == "0";
            const std::vector<CashFlow> flows = flowsOf(terms(*b));
            for (std::size_t i = 0; i < flows.size(); ++i) {
                const double r =
                    std::round((curveRate(curve, flows[i].years, FSeed) + (yield ? 0.08 : 0)) * 10000) / 10000;
                // One row per cash flow, in the order of the flows. The custom rate starts out
                // equal to the curve's own, ready to be edited.
                rows.push_back({pelmo::raw(std::round(flows[i].years * 10000) / 10000), pelmo::raw(r), pelmo::raw(r)});
            }
        }
        return table(columns({{"term", pelmo::Double}, {"rate", pelmo::Double}, {"customRate", pelmo::Double}}), rows);
    }

    BondService::Report waveCurve(const BondCommand& c) const {
        std::vector<std::vector<std::string>> rows;
        const std::string curve = param(c, "curveID");
        // The two model choices scale the volatilities by fixed factors, so that changing a choice
        // shows in the answer. With both set to 1 the first year's 18.0 becomes 18.0 * 1.1 * 0.9 =
        // 17.82.
        const double bdt = param(c, "priceModel") == "1" ? 1.1 : 1.0;
        const double ewma = param(c, "waveModel") == "1" ? 0.9 : 1.0;
        // Ten rows for the terms of 1 to 10 years, with base volatilities falling from 18.0 to
        // 10.8. Without a curve id the loop doesn't start.
        for (int i = 0; !curve.empty() && i < 10; ++i) {
            const double years = i + 1;
            const double r = std::round(curveRate(curve, years, FSeed) * 10000) / 10000;
            const double w = std::round((18.0 - i * 0.8) * bdt * ewma * 100) / 100;
            rows.push_back({pelmo::raw(years), pelmo::raw(r), pelmo::raw(r), pelmo::raw(w), pelmo::raw(w)});
        }
        return table(columns({{"term", pelmo::Double},
                              {"rate", pelmo::Double},
                              {"customRate", pelmo::Double},
                              {"wave", pelmo::Double},
                              {"customWave", pelmo::Double}}),
                     rows);
    }

    BondService::Report standardCurve(const BondCommand& c) const {
        static const double kTerms[] = {0.25, 0.5, 1, 2, 3, 5, 7, 10, 15, 20, 30};
        std::vector<std::vector<std::string>> rows;
        const std::string curve = param(c, "curveID");
        // The same lift and rounding as in cashCurve, so both reports show one rate for the same
        // curve and term.
        const double shift = param(c, "isSpotRate") == "0" ? 0.08 : 0;
        for (std::size_t i = 0; !curve.empty() && i < std::size(kTerms); ++i)
            rows.push_back({pelmo::raw(kTerms[i]),
                            pelmo::raw(std::round((curveRate(curve, kTerms[i], FSeed) + shift) * 10000) / 10000)});
        return table(columns({{"term", pelmo::Double}, {"rate", pelmo::Double}}), rows);
    }

    // The rates a pricing request carries, one per cash flow.
    static std::vector<double> ratesOf(const BondCommand& c) {
        // The rates set for the cash flows win over the plain curve rates when both are sent.
        const std::string r = param(c, "cashCurveRates");
        return numbers(r.empty() ? param(c, "curveRates") : r);
    }

    // A tree-priced option bond loses the value of its issuer's call, which
    // grows with the volatilities sent.
    double optionValue(const BondCommand& c) const {
        // The name decides, not the bond: BP.EOLBPricing and BP.EOLBAnalysis contain these
        // letters, the fixed and floating commands don't, and those keep their full price.
        if (c.name.find("EO") == std::string::npos)
            return 0;
        const std::vector<double> waves = numbers(param(c, "curveWaves"));
        double mean = 0;
        // With no volatilities the loop doesn't run, so there is no division by zero and the mean
        // stays 0.
        for (const double w : waves)
            mean += w / static_cast<double>(waves.size());
        // A mean volatility of 18 takes 0.90 off the price; a negative mean takes nothing, so the
        // deduction never raises it.
        return std::max(0.0, mean) * 0.05;
    }

    // Two rows side by side: the theoretical price from the rates sent, and the market price of
    // today. Both are dirty prices, and the net price is what remains without accrued interest.
    BondService::Report pricing(const BondCommand& c) const {
        std::vector<std::vector<std::string>> rows;
        if (const Security* b = bond(param(c, "zelmCode"))) {
            const PricingTerms t = terms(*b);
            const double full = PricingPriceAt(t, ratesOf(c)) - optionValue(c);
            const double accrued = t.accrued;
            // The yield comes from the price after the option deduction, so the spread in the
            // second row includes that deduction.
            const double y = yieldAtPrice(t, full);
            rows.push_back({gbk("理论价格"), pelmo::raw(std::round(full * 10000) / 10000),
                            pelmo::raw(std::round(y * 10000) / 10000),
                            pelmo::raw(std::round((full - accrued) * 10000) / 10000), pelmo::raw(0.0)});
            const double my = yieldAtPrice(t, t.marketPrice);
            // The spread is the market yield less the theoretical one, in basis points with two
            // decimals: yields of 3.05 and 2.95 give 10. The first 100 changes percent to basis
            // points, the second belongs to the rounding.
            rows.push_back({gbk("市场价格"), pelmo::raw(t.marketPrice), pelmo::raw(std::round(my * 10000) / 10000),
                            pelmo::raw(std::round((t.marketPrice - accrued) * 10000) / 10000),
                            pelmo::raw(std::round((my - y) * 100 * 100) / 100)});
        }
        return table(columns({{"item", pelmo::String},
                              {"dirtyPrice", pelmo::Double},
                              {"ytm", pelmo::Double},
                              {"netPrice", pelmo::Double},
                              {"oas", pelmo::Double}}),
                     rows);
    }

    BondService::Report analysis(const BondCommand& c) const {
        std::vector<std::vector<std::string>> rows;
        if (const Security* b = bond(param(c, "zelmCode"))) {
            const PricingTerms t = terms(*b);
            // The same price as in pricing, so both reports agree for the same rates. The risk
            // figures are taken at the yield this price implies, not at the market's.
            const double full = PricingPriceAt(t, ratesOf(c)) - optionValue(c);
            const double y = yieldAtPrice(t, full);
            const BondRisk r = t.w->RiskAt(t.remainYears, y);
            const std::pair<const char*, double> items[] = {
                {"麦考利久期", r.macaulay}, {"修正久期", r.modified}, {"凸性", r.convexity}, {"基点价值", r.pvbp}};
            for (const auto& [name, v] : items)
                rows.push_back({gbk(name), pelmo::raw(std::round(v * 10000) / 10000)});
        }
        return table(columns({{"indicator", pelmo::String}, {"value", pelmo::Double}}), rows);
    }

    BondService::Report baseInfo(const BondCommand& c) const {
        std::vector<std::vector<std::string>> rows;
        if (const Security* b = bond(param(c, "zelmCode"))) {
            const PricingTerms t = terms(*b);
            // The kind, clause and market are UTF-8 in the program and are converted here; the
            // clause depends on the coupon type alone.
            rows.push_back({gbk(t.w->kind), gbk(b->name), pelmo::raw(t.coupon),
                            pelmo::raw(std::round(t.remainYears * 100) / 100), gbk(marketOf(*b)),
                            gbk(t.w->couponType == "含期权债券" ? "发行人赎回" : "无")});
        }
        return table(columns({{"bondType", pelmo::String},
                              {"bondName", pelmo::String},
                              {"faceRate", pelmo::Double},
                              {"remainYears", pelmo::Double},
                              {"tradeMarket", pelmo::String},
                              {"clause", pelmo::String}}),
                     rows);
    }

    BondService::Report yieldDiff(const BondCommand& c) const {
        std::vector<std::vector<std::string>> rows;
        const std::optional<double> theory = number(param(c, "theoryYield"));
        if (const Security* b = bond(param(c, "refZelmCode"))) {
            const PricingTerms t = terms(*b);
            // The reference is the yield at today's rounded market price, as in the second row of
            // pricing.
            const double ref = yieldAtPrice(t, t.marketPrice);
            // In basis points as text, because a dash takes its place when no usable theoretical
            // yield was sent; the row goes out either way. A theory of 3.10 against 3.00 gives
            // 10.00.
            rows.push_back({gbk(theory ? num((*theory - ref) * 100, 2) : std::string("－")),
                            pelmo::raw(std::round(t.remainYears * 100) / 100)});
        }
        return table(columns({{"yieldDiff", pelmo::String}, {"remainYears", pelmo::Double}}), rows);
    }

    BondService::Report exercise(const BondCommand& c) const {
        std::vector<std::vector<std::string>> rows;
        if (const Security* b = bond(param(c, "zelmCode"))) {
            const PricingTerms t = terms(*b);
            // Every second year from the first, before the last whole year and five at most. A
            // remaining term of 6.4 years is cut to 6 and gives years 1, 3 and 5.
            for (int i = 1; i < static_cast<int>(t.remainYears) && rows.size() < 5; i += 2)
                rows.push_back({gbk(dateText(today() + i * 365)), gbk("发行人赎回"), pelmo::raw(100.0)});
        }
        return table(
            columns(
                {{"exerciseDate", pelmo::String}, {"exerciseType", pelmo::String}, {"exercisePrice", pelmo::Double}}),
            rows);
    }

    BondService::Report oasByPrice(const BondCommand& c) const {
        std::vector<std::vector<std::string>> rows;
        const std::optional<double> price = number(param(c, "dirtyPrice"));
        // Without both a known bond and a usable price there is nothing to compare, and the table
        // goes out with no rows.
        if (const Security* b = bond(param(c, "zelmCode")); b && price) {
            const PricingTerms t = terms(*b);
            const double model = PricingPriceAt(t, ratesOf(c)) - optionValue(c);
            // Like the market row of pricing, with the sender's price in place of the market's:
            // the gap between the two yields, in basis points.
            const double oas = (yieldAtPrice(t, *price) - yieldAtPrice(t, model)) * 100;
            rows.push_back({pelmo::raw(std::round(oas * 100) / 100)});
        }
        return table(columns({{"oas", pelmo::Double}}), rows);
    }

    BondService::Report priceByOAS(const BondCommand& c) const {
        std::vector<std::vector<std::string>> rows;
        const std::optional<double> oas = number(param(c, "oas"));
        if (const Security* b = bond(param(c, "zelmCode")); b && oas) {
            const PricingTerms t = terms(*b);
            const double model = PricingPriceAt(t, ratesOf(c)) - optionValue(c);
            // The way back from oasByPrice: the spread is added to the model's yield, and the
            // price is taken there. A spread of 25 adds 0.25 to the yield.
            const double price = priceAtYield(t, yieldAtPrice(t, model) + *oas / 100);
            rows.push_back({pelmo::raw(std::round(price * 10000) / 10000)});
        }
        return table(columns({{"dirtyPrice", pelmo::Double}}), rows);
    }

    // --- analysis -----------------------------------------------------------------

    BondService::Report bondGrid(const BondCommand& c) const {
        std::vector<std::vector<std::string>> rows;
        // The parameter with the codes is named differently among the analysis reports: zelmcode
        // here, zelmCode in compare, zelmCodes in sensitivity and risk, zelmCodeList in flow.
        for (const Security* b : bondsOf(param(c, "zelmcode"))) {
            const PricingTerms t = terms(*b);
            rows.push_back({gbk(b->code), gbk(b->name), pelmo::raw(t.coupon),
                            pelmo::raw(std::round(t.remainYears * 100) / 100), pelmo::raw(t.marketPrice)});
        }
        return table(columns({{"zelmCode", pelmo::String},
                              {"bondName", pelmo::String},
                              {"faceRate", pelmo::Double},
                              {"remainYears", pelmo::Double},
                              {"dirtyPrice", pelmo::Double}}),
                     rows);
    }

    // The interbank kind is tested first, so the code's suffix matters just for exchange bonds,
    // where anything but .SZ counts as Shanghai. The text is UTF-8; callers convert it.
    static std::string marketOf(const Security& b) {
        return kindOf(b) == Kind::InterbankBond          ? "银行间"
               : b.code.find(".SZ") != std::string::npos ? "深交所"
                                                         : "上交所";
    }

    BondService::Report compare(const BondCommand& c) const {
        // The layout is fixed at 41 columns however many bonds are asked: the date, four figures
        // for each of five places, and the same again for the differences. They are all text,
        // because a dash may stand in for a number.
        std::vector<pelmo::Column> cols = columns({{"TradeDate", pelmo::String}});
        for (int i = 0; i < 5; ++i)
            for (const char* n : {"NetPrice", "DirtyPrice", "YTM", "CurveYTM"})
                cols.push_back({n + std::to_string(i), pelmo::String});
        for (int i = 0; i < 5; ++i)
            for (const char* n : {"NetPrice", "DirtyPrice", "YTM", "CurveYTM"})
                cols.push_back({std::string("diff") + n + std::to_string(i), pelmo::String});
        std::vector<std::vector<std::string>> rows;
        const std::vector<const Security*> bonds = bondsOf(param(c, "zelmCode"));
        const std::string curve = param(c, "curveID");
        // A missing end means today, and a later one is pulled back to today.
        const int end = std::min(bondDayNumberOf(param(c, "endDate"), today()), today());
        // Thirty days back by default, and no further than the cap. A start after the end leaves
        // the loop below without a turn.
        const int begin = std::max(bondDayNumberOf(param(c, "startDate"), end - 30), end - kMaxDays);
        const std::string none = gbk("－");
        for (int d = begin; d <= end && !bonds.empty(); ++d) {
            // Day 0 was a Saturday, so days 0 and 1 give 5 and 6 and are skipped, and day 2, a
            // Monday, gives 0. Holidays are not considered.
            if ((d + 5) % 7 >= 5)
                continue;
            std::vector<std::string> r = {dateText(d)};
            for (std::size_t i = 0; i < 5; ++i) {
                // Places without a bond are filled with dashes, so the cells after them stay under
                // their columns. Bonds beyond the fifth are not shown.
                if (i >= bonds.size()) {
                    r.insert(r.end(), 4, none);
                    continue;
                }
                // The bond's market of that day, on that day's term.
                const PricingTerms t = terms(*bonds[i], d);
                const double y = t.marketYield;
                // Priced from the day's yield rather than taken from the rounded market price, so
                // price and yield in a row belong together.
                const double full = priceAtYield(t, y);
                const double accrued = t.accrued;
                r.push_back(num(full - accrued, 4));
                r.push_back(num(full, 4));
                r.push_back(num(y, 4));
                r.push_back(curve.empty() ? none : num(curveRate(curve, t.remainYears, FSeed), 4));
            }
            // The twenty difference columns hold dashes, which brings the row to the 41 cells the
            // layout needs.
            r.insert(r.end(), 20, none);
            rows.push_back(std::move(r));
        }
        return table(cols, rows);
    }

    BondService::Report sensitivity(const BondCommand& c) const {
        std::vector<std::vector<std::string>> rows;
        const std::optional<double> lo = number(param(c, "minNetPrice")), hi = number(param(c, "maxNetPrice")),
                                    step = number(param(c, "priceInterval"));
        // The step has to be positive, since it is a divisor, and the range may not run backwards;
        // otherwise no rows are made.
        if (lo && hi && step && *step > 0 && *hi >= *lo) {
            // Both ends count, so 99 to 101 by 0.1 gives 21 prices. The small addition rescues a
            // quotient that falls just short of a whole number, as 0.3 / 0.1 does. The cap is
            // applied while the value is still a double, so a huge range can't overflow the int.
            const int n = static_cast<int>(std::min<double>(kMaxPrices, std::floor((*hi - *lo) / *step + 1e-9) + 1));
            for (const Security* b : bondsOf(param(c, "zelmCodes"))) {
                const PricingTerms t = terms(*b);
                const double accrued = t.accrued;
                for (int i = 0; i < n; ++i) {
                    // Worked out from the index instead of adding up steps, so rounding errors
                    // don't pile up along the grid.
                    const double net = *lo + i * *step;
                    // The grid runs over net prices, but a yield belongs to a dirty price, so
                    // accrued interest is added first.
                    const double y = yieldAtPrice(t, net + accrued);
                    const auto [mac, mod] = durations(t, y);
                    rows.push_back({gbk(b->name), gbk(b->code), pelmo::raw(net),
                                    pelmo::raw(std::round((net + accrued) * 10000) / 10000),
                                    pelmo::raw(std::round(y * 10000) / 10000),
                                    pelmo::raw(std::round(mac * 10000) / 10000),
                                    pelmo::raw(std::round(mod * 10000) / 10000)});
                }
            }
        }
        return table(columns({{"bondName", pelmo::String},
                              {"zelmCode", pelmo::String},
                              {"netPrice", pelmo::Double},
                              {"dirtyPrice", pelmo::Double},
                              {"ytm", pelmo::Double},
                              {"macDuration", pelmo::Double},
                              {"modifyDuration", pelmo::Double}}),
                     rows);
    }

    BondService::Report risk(const BondCommand& c) const {
        std::vector<pelmo::Column> cols = columns({{"zelmCode", pelmo::String},
                                                   {"bondSampleName", pelmo::String},
                                                   {"bondKind", pelmo::String},
                                                   {"CalcInterestStyle", pelmo::String},
                                                   {"TicketRate", pelmo::Double},
                                                   {"Payfrequency", pelmo::String},
                                                   {"NextDay", pelmo::String},
                                                   {"TradeMarket", pelmo::String},
                                                   {"RemainYear", pelmo::Double},
                                                   {"returnRate", pelmo::Double},
                                                   {"LongTerm", pelmo::Double},
                                                   {"ModifyLongTerm", pelmo::Double}});
        static const char* const kTypes[] = {"NetPrice", "FullPrice", "YTM"};
        static const int kSpaces[] = {10, 30, 60, 120, 250};
        // Price type outside and window inside; the loops that fill these fifteen cells below have
        // to run in the same order.
        for (const char* type : kTypes)
            for (const int space : kSpaces)
                cols.push_back({std::string("waveRate") + type + std::to_string(space), pelmo::Double});
        std::vector<std::vector<std::string>> rows;
        // A missing or later date becomes today, so no figures are given for days to come.
        const int d = std::min(bondDayNumberOf(param(c, "analyseDate"), today()), today());
        for (const Security* b : bondsOf(param(c, "zelmCodes"))) {
            // Everything in the row is taken on the day of the analysis, including the remaining
            // term and the next coupon date.
            const PricingTerms t = terms(*b, d);
            const double y = t.marketYield;
            const auto [mac, mod] = durations(t, y);
            const int next = t.w->NextCouponDay(d);
            std::vector<std::string> r = {gbk(b->code),
                                          gbk(b->name),
                                          gbk(t.w->kind),
                                          gbk(t.w->couponType == "浮息债" ? "浮动利率" : "固定利率"),
                                          pelmo::raw(t.coupon),
                                          "1",
                                          dateText(next),
                                          gbk(marketOf(*b)),
                                          pelmo::raw(std::round(t.remainYears * 10000) / 10000),
                                          pelmo::raw(std::round(y * 10000) / 10000),
                                          pelmo::raw(std::round(mac * 10000) / 10000),
                                          pelmo::raw(std::round(mod * 10000) / 10000)};
            // Seeded from the bond alone and not from the date, so the random part stays the same
            // for a bond on whatever day is analysed, while the duration part moves.
            Rng rng(mix(FSeed, b->code + "wave"));
            // The volatility grows with the modified duration and the price type's place, and
            // shrinks with longer windows. With a duration of 4 the first type gives 0.40 for the
            // first window and 0.24 for the last, before the random part.
            for (int k = 0; k < 3; ++k)
                for (int s = 0; s < 5; ++s)
                    r.push_back(pelmo::raw(
                        std::round((0.2 + 0.05 * (k + 1) * mod / (1 + s) + 0.1 * rng.unit()) * 10000) / 10000));
            rows.push_back(std::move(r));
        }
        return table(cols, rows);
    }

    BondService::Report flow(const BondCommand& c) const {
        struct Line {
            const Security* bond;
            // The score stays 0 until the whole list is known, since it depends on the greatest
            // values in it.
            double volume, turnover, days, score = 0;
        };
        std::vector<Line> lines;
        const int end = std::min(bondDayNumberOf(param(c, "endDate"), today()), today());
        // The same window rules as in compare, but the parameter here is beginDate.
        const int begin = std::max(bondDayNumberOf(param(c, "beginDate"), end - 30), end - kMaxDays);
        // Both ends count, so the default window is 31 days. A start after the end still gives 1,
        // which keeps the range of the draw below valid.
        const int span = std::max(1, end - begin + 1);
        for (const Security* b : bondsOf(param(c, "zelmCodeList"))) {
            // The window is part of the seed: asking again for the same dates repeats the figures,
            // and other dates give new ones.
            Rng rng(mix(FSeed, b->code + "flow" + std::to_string(begin) + "-" + std::to_string(end)));
            const double days = std::min<double>(span, static_cast<double>(rng.between(0, span)));
            // The braces make the two draws happen from left to right, volume before turnover, so
            // the figures don't depend on the compiler.
            lines.push_back({b, std::round(rng.unit() * 5e5 * span) / 100, std::round(rng.unit() * 4000) / 100, days});
        }
        // The defaults add up to 1, which keeps the index between 0 and 1. Weights that are sent
        // are used as they are, without scaling.
        const double vw = number(param(c, "volumeWeight")).value_or(0.3),
                     dw = number(param(c, "tradeDaysWeight")).value_or(0.3),
                     tw = number(param(c, "turnoverRateWeight")).value_or(0.4);
        // Gives 1 in place of 0 when the list is empty or a column is all zeros, because the
        // result is used as a divisor.
        auto maxOf = [&](double Line::*AField) {
            double m = 0;
            for (const Line& l : lines)
                m = std::max(m, l.*AField);
            return m > 0 ? m : 1;
        };
        const double mv = maxOf(&Line::volume), mt = maxOf(&Line::turnover), md = maxOf(&Line::days);
        for (Line& l : lines)
            l.score = l.volume / mv * vw + l.turnover / mt * tw + l.days / md * dw;
        // Highest score first; bonds with equal scores keep the order of the request.
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.score > b.score; });
        std::vector<std::vector<std::string>> rows;
        for (const Line& l : lines)
            rows.push_back({gbk(l.bond->code), gbk(l.bond->name), pelmo::raw(l.volume), pelmo::raw(l.turnover),
                            pelmo::raw(l.days), pelmo::raw(std::round(l.volume / mv * 10000) / 10000),
                            pelmo::raw(std::round(l.turnover / mt * 10000) / 10000),
                            pelmo::raw(std::round(l.days / md * 10000) / 10000),
                            pelmo::raw(std::round(l.score * 10000) / 10000)});
        return table(columns({{"zelmCode", pelmo::String},
                              {"bondName", pelmo::String},
                              {"volume", pelmo::Double},
                              {"turnoverRate", pelmo::Double},
                              {"tradeDays", pelmo::Double},
                              {"stdVolume", pelmo::Double},
                              {"stdTurnoverRate", pelmo::Double},
                              {"stdTradeDays", pelmo::Double},
                              {"flowIndex", pelmo::Double}}),
                     rows);
    }

    std::uint64_t FSeed;
    // Shared ownership keeps the world's bonds in place while a report holds pointers to them.
    std::shared_ptr<const BondWorld> FWorld;
    // By code; the securities belong to the caller.
    std::map<std::string, const Security*> FBonds;
};

// The pricing grids of one shape share a file: the kinds' names of each.
void addAliases(BondService& AService) {
    const std::pair<const char*, std::vector<const char*>> aliases[] = {
        {"BPUI.BP1BPCashFlowGrid", {"BPUI.BP2BPCashFlowGrid", "BPUI.BP3BPCashFlowGrid", "BPUI.BDTBP2BPCashFlowGrid"}},
        {"BPUI.BP1BPCashCurveDataGrid", {"BPUI.BP2BPCashCurveDataGrid"}},
        {"BPUI.BP3BPCashCurveDataGrid", {"BPUI.BDTBP2BPCashCurveDataGrid"}},
        {"BPUI.BP1FixPriceGrid", {"BPUI.BP2FixPriceGrid", "BPUI.BP3FixPriceGrid", "BPUI.BDTBP2FixPriceGrid"}},
        {"BPUI.BP1GuideLineGrid", {"BPUI.BP2GuideLineGrid", "BPUI.BP3GuideLineGrid", "BPUI.BDTBP2GuideLineGrid"}},
        {"BPUI.BondBaseInfoGrid", {"BPUI.BDTBondBaseInfoGrid"}},
        {"BPUI.RateDifferenceGrid", {"BPUI.BDTRateDifferenceGrid"}},
        {"BPUI.StandardCurveDataGrid", {"BPUI.BDTStandardCurveDataGrid"}},
    };
    // Registers the base grid's own XML again under each further name. A base that is not among
    // the configurations gets no aliases, and nothing reports it, so the names in the table have
    // to match exactly.
    for (const auto& [base, names] : aliases)
        for (const auto& [name, xml] : BondGridConfigs())
            if (name == base)
                for (const char* alias : names)
                    AService.addGridConfig(alias, xml);
}

}  // namespace

// The pointer made here is gone after the statement, and the handlers registered by addTo keep the
// object alive from then on. The universe is held by address, so it has to outlive the service's
// use of these reports.
void AddBondAnalysisReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed) {
    std::make_shared<PricingReports>(AUniverse, ASeed, AService.world())->addTo(AService);
    addAliases(AService);
}

}  // namespace testkit::standin
