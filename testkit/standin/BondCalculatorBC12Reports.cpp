// The bond calculator's and the holding-period calculator's reports of the
// stand-in bond service (grids of testkit/standin/bond/BC1* and BC2*). Each
// bond is the bond world's (BondWorld): its coupon, remaining term and
// market yield; prices and yields follow the annual coupon discounting of
// that bond, so yields fall as prices rise.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/BondCalculatorReports.h"
#include "testkit/standin/BondService.h"
#include "testkit/standin/BondWorld.h"

namespace testkit::standin {

namespace {

namespace pelmo = testkit::pelmo;

// A bond of the world on a remaining term (the user's assumed terms or
// today's) and the market's yield today.
struct CalcBond {
    WorldBond w;
    double term = 0;   // years left
    double yield = 0;  // the market's, percent
    const std::string& code() const { return w.code; }
    const std::string& name() const { return w.name; }
    // The coupon is looked up by position, not stored: the argument is one less than the count of
    // coupons left at term. It follows term, so read it after term has been set.
    double coupon() const { return w.CouponBefore(WorldBond::CouponsLeftAt(term) - 1); }
};

// Keeps empty fields: "a,,b" gives three parts and an empty text gives one empty part. The name,
// value and flag lists are matched by position, so dropping an empty field would shift all cells
// after it.
std::vector<std::string> split(const std::string& AText, char ASep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = AText.find(ASep, start);
        out.push_back(AText.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return out;
        start = at + 1;
    }
}

// The request's cells as text, with the flag of whether the user changed each one. cellsOf fills
// both maps under the same names; a default-constructed Cells has neither, so lookups must allow
// for a missing name.
struct Cells {
    std::map<std::string, std::string> values;
    std::map<std::string, bool> modified;
};

// A request's (or a nested request's) cells by name.
Cells cellsOf(const BondCommand& C) {
    Cells out;
    // Names and values are both required, and without either the result is empty. The flags are
    // optional: when they are absent, the cells count as unchanged.
    const auto p = C.params.find("params"), m = C.params.find("modified"), v = C.params.find("values");
    if (p == C.params.end() || v == C.params.end())
        return out;
    const std::vector<std::string> names = split(p->second, ','), values = split(v->second, ',');
    const std::vector<std::string> flags = m == C.params.end() ? std::vector<std::string>{} : split(m->second, ',');
    // The names decide how many cells there are. Names "buyClean,buyYtm" with the single value
    // "101.5" leave buyYtm as an empty text, which number() then reports as not given. A repeated
    // name keeps its last value.
    for (std::size_t i = 0; i < names.size(); ++i) {
        out.values[names[i]] = i < values.size() ? values[i] : "";
        out.modified[names[i]] = i < flags.size() && flags[i] == "1";
    }
    return out;
}

// Tells "not given" apart from zero: a missing, empty or unreadable cell gives nullopt, so each
// caller picks its own default with value_or.
std::optional<double> number(const std::map<std::string, std::string>& AValues, const std::string& AName) {
    const auto it = AValues.find(AName);
    if (it == AValues.end() || it->second.empty())
        return std::nullopt;
    std::string text = it->second;
    // Thousands separators are dropped before parsing, so "1,234.5" reads as 1234.5. Anything left
    // after the number, as in "12x", rejects the whole cell.
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    char* end = nullptr;
    const double v = testkit::strtodC(text.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e12)
        return std::nullopt;
    return v;
}

double dirtyPrice(const CalcBond& B, double ATerm, double AYield) { return B.w.DirtyAt(ATerm, AYield); }
double accrued(const CalcBond& B, double ATerm) { return B.w.AccruedAt(ATerm); }
double yieldOf(const CalcBond& B, double ATerm, double ADirty) { return B.w.YieldAt(ATerm, ADirty); }

// The coupons paid in the first AYears of the remaining term, per 100.
double couponsWithin(const CalcBond& B, double ATerm, double AYears) {
    // The small tolerance keeps a coupon that falls exactly on the end of the period, in spite of
    // rounding in the year fractions. With flows at 0.5 and 1.5 years, a period of 1 year counts
    // only the first.
    double sum = 0;
    for (const BondFlow& f : B.w.FlowsAt(ATerm))
        if (f.years <= AYears + 1e-9)
            sum += f.coupon;
    return sum;
}
double round4(double v) { return std::round(v * 10000) / 10000; }

int todayNumber() { return BondWorldToday(); }

// Builds an answer of a single row. Each adder appends one column and one cell together, so the
// two lists stay the same length and the order of the calls is the order of the columns.
struct Answer {
    std::vector<pelmo::Column> columns;
    std::vector<std::string> row;
    void num(const std::string& AName, double AValue) {
        columns.push_back({AName, pelmo::Double});
        row.push_back(pelmo::raw(round4(AValue)));
    }
    void day(const std::string& AName, int ADay) {
        columns.push_back({AName, pelmo::Char8Date});
        row.push_back(pelmo::raw(static_cast<std::uint16_t>(ADay)));
    }
    // Source texts are UTF-8 while the wire carries CP936, so text cells must go through this
    // conversion.
    void text(const std::string& AName, const std::string& AValue) {
        columns.push_back({AName, pelmo::String});
        row.push_back(platform::text::utf8ToCp936(AValue));
    }
    BondService::Report report() const {
        BondService::Report r;
        for (const pelmo::Column& c : columns)
            r.names.push_back(c.name);
        r.response = pelmo::reportAnswer(pelmo::encodeReport(3, columns, {row}));
        return r;
    }
};

BondService::Report failure(const std::string& AText) {
    return {{}, pelmo::errorAnswer(platform::text::utf8ToCp936(AText))};
}

class Model {
public:
    explicit Model(std::shared_ptr<const BondWorld> AWorld) : FWorld(std::move(AWorld)) {}
    // The bond asked for: a non-empty "code" cell wins, otherwise the request's "zelmcode"
    // parameter is used. Callers that pass empty cells therefore rely on the parameter alone. An
    // unknown code gives nullopt, which the reports turn into an error answer.
    std::optional<CalcBond> find(const BondCommand& C, const Cells& ACells) const {
        std::string code;
        if (const auto it = ACells.values.find("code"); it != ACells.values.end())
            code = it->second;
        if (code.empty() && C.params.count("zelmcode"))
            code = C.params.at("zelmcode");
        const WorldBond* w = FWorld->Find(code);
        if (!w)
            return std::nullopt;
        // The world's bond on today's terms.
        const int today = todayNumber();
        // The world's bond is copied, so assumed terms can later be written into the result
        // without touching the world shared by all requests.
        return CalcBond{*w, w->Years(today), w->MarketYield(today)};
    }

private:
    std::shared_ptr<const BondWorld> FWorld;
};

// The user's assumed coupon and term (when AModifiedOnly, only the cells
// the user changed): the bond on those terms from today.
void assume(CalcBond& B, const Cells& ACells, bool AModifiedOnly) {
    // Note the order of the limits: the upper one comes first and is exclusive, the lower one is
    // inclusive. A coupon of 0 is therefore accepted, while a term of 0 is not.
    auto given = [&](const char* AName, double AMax, double AMin) -> std::optional<double> {
        const auto m = ACells.modified.find(AName);
        if (AModifiedOnly && (m == ACells.modified.end() || !m->second))
            return std::nullopt;
        const auto v = number(ACells.values, AName);
        return v && *v >= AMin && *v < AMax ? v : std::nullopt;
    };
    const std::optional<double> coupon = given("coupon", 100, 0), term = given("term", 100, 1e-9);
    if (!coupon && !term)
        return;
    // The term has to be set first, because B.coupon() on the next line reads it: when only the
    // term is given, the coupon kept is the one that belongs to the new term.
    B.term = term.value_or(B.term);
    B.w = B.w.Assumed(coupon.value_or(B.coupon()), B.term, todayNumber());
}

// One side of a trade: its figures from whichever input the user chose.
struct Side {
    // Prices are per 100 of face value, and dirty = clean + ai holds for a side built by sideFrom
    // or sideAtDirty.
    double term, ai, clean, dirty, ytm;
};

// Only cells flagged as modified count, tried in the order Clean, Dirty, Ytm, Ytc; with none of
// them the market yield AMarket prices the side. The first one found fixes the others: with
// accrued interest of 1.2, a clean price of 100 gives a dirty price of 101.2, and the yield is
// solved from that.
Side sideFrom(const CalcBond& B, double ATerm, const Cells& ACells, const std::string& APrefix, double AMarket) {
    Side s{ATerm, accrued(B, ATerm), 0, 0, AMarket};
    auto given = [&](const char* AName) -> std::optional<double> {
        // The prefix picks the side's cells, such as "buyClean" or "sellClean"; the bond
        // calculator passes an empty one and reads plain "Clean".
        const std::string name = APrefix + AName;
        const auto m = ACells.modified.find(name);
        return m != ACells.modified.end() && m->second ? number(ACells.values, name) : std::nullopt;
    };
    if (const auto v = given("Clean")) {
        s.clean = *v;
        s.dirty = s.clean + s.ai;
        s.ytm = yieldOf(B, ATerm, s.dirty);
    } else if (const auto d = given("Dirty")) {
        s.dirty = *d;
        s.clean = s.dirty - s.ai;
        s.ytm = yieldOf(B, ATerm, s.dirty);
    } else {
        const auto y = given("Ytm") ? given("Ytm") : given("Ytc");
        s.ytm = y ? *y : AMarket;
        s.dirty = dirtyPrice(B, ATerm, s.ytm);
        s.clean = s.dirty - s.ai;
    }
    return s;
}

// Completes a side whose dirty price has already been solved from the trade's target, in place of
// user input.
Side sideAtDirty(const CalcBond& B, double ATerm, double ADirty) {
    Side s{ATerm, accrued(B, ATerm), 0, ADirty, 0};
    s.clean = ADirty - s.ai;
    s.ytm = yieldOf(B, ATerm, ADirty);
    return s;
}

// The whole holding period of a BC2 request and its nested requests.
struct Holding {
    int buyDay = 0, sellDay = 0, days = 1;
    Side buy{}, sell{};
    double volume = 100, cost = 3.5;  // 万元, percent
    double couponIncome = 0, buyFee = 0, sellFee = 0, tax = 0, fundCost = 0;
    double hy1 = 0, hy2 = 0;
    // The number of 100-face units in the trade, which turns per-100 prices into yuan. A volume of
    // 100 gives 100 * 10000 / 100 = 10000, so a dirty price of 101.2 is an amount of 1,012,000.
    double scale() const { return volume * 10000 / 100; }
};

// Works out the trade from the request alone and keeps nothing between calls. The setting, yield,
// profit and cash flow reports each call it, so equal inputs give them matching figures.
Holding holdingOf(const CalcBond& B, const BondCommand& C) {
    Holding h;
    Cells trade, yield;
    // The trade setting is the request itself or the one it carries (the
    // results require it): its keys hold the mode, the amounts and the fees.
    BondCommand setting = C;
    for (const std::string& n : C.nested)
        if (BondCommand nc = parseBondCommand(n); nc.name == "BC2TradeSetting")
            setting = std::move(nc);
    if (setting.name == "BC2TradeSetting")
        trade = cellsOf(setting);
    // The setting comes second, so a yield request nested in it replaces one nested directly in C.
    // If C is itself the yield request, its own cells replace both just below.
    for (const BondCommand* holder : std::array<const BondCommand*, 2>{&C, &setting})
        for (const std::string& n : holder->nested)
            if (const BondCommand nc = parseBondCommand(n); nc.name == "BC2HoldingYield")
                yield = cellsOf(nc);
    if (C.name == "BC2HoldingYield")
        yield = cellsOf(C);
    // The first request of a bond gets the service's face amount and cost.
    const bool initial = setting.params.count("Type") && setting.params.at("Type") == "1";
    if (const auto v = number(setting.params, "TradeVolume"); v && *v > 0 && !initial)
        h.volume = *v;
    if (const auto v = number(setting.params, "CapitalCost"); v && *v >= 0 && !initial)
        h.cost = *v;
    const int today = todayNumber();
    h.buyDay = static_cast<int>(number(trade.values, "buyDate").value_or(today));
    h.sellDay = static_cast<int>(number(trade.values, "sellDate").value_or(h.buyDay + 182));
    if (h.buyDay < 2 || h.buyDay > 80000)
        h.buyDay = today;
    // The sale must come after the purchase, which keeps days at 1 or more; the yearly yield
    // further down divides by it. A sell day on or before the buy day falls back to 182 days of
    // holding.
    if (h.sellDay <= h.buyDay || h.sellDay > 80000)
        h.sellDay = h.buyDay + 182;
    h.days = h.sellDay - h.buyDay;
    const double years = h.days / 365.0;
    // The floor keeps a positive term when the holding runs past the bond's end. Otherwise the
    // holding is simply taken off: a 3-year bond held 182 days is sold with 3 - 182 / 365 = 2.5014
    // years left.
    const double sellTerm = std::max(0.01, B.term - years);
    const int mode = static_cast<int>(number(setting.params, "CalcMode").value_or(0));
    h.buy = sideFrom(B, B.term, trade, "buy", B.yield);
    h.couponIncome = couponsWithin(B, B.term, years);
    const double ii = number(setting.params, "II").value_or(0);
    // The fee rules' keys of the bond (none unless the fees are ticked).
    auto fee = [&](double ADirty) { return bondTradeFee(setting.params, ADirty * h.scale()); };
    // Income is per 100 and tax is in yuan. With a coupon income of 3, a scale of 10000 and a rate
    // of 25, the tax is 3 * 10000 * 25 / 100 = 7500.
    h.tax = h.couponIncome * h.scale() * ii / 100;
    std::optional<double> hy1 = number(yield.values, "HoldingYield1"), hy2 = number(yield.values, "HoldingYield2");
    // A yearly yield changed by the user overrides the period yield and is converted to it without
    // compounding: 4 percent a year over 182 days is 4 * 182 / 365 = 1.9945 percent.
    if (yield.modified["HoldingYield2"] && hy2)
        hy1 = *hy2 * h.days / 365;
    // The mode picks what is solved. 1 finds the sell price for the target yield, 3 does the same
    // with a target of zero, 2 finds the buy price, and other values take both sides from the
    // input.
    if (mode == 1 || mode == 3) {
        const double target = mode == 3 ? 0 : hy1.value_or(0);
        h.buyFee = fee(h.buy.dirty);
        const double invest = h.buy.dirty * h.scale() + h.buyFee;
        // Money to get back, less the net coupons, per unit. Buying at 100 with scale 10000, no
        // fee or tax, a coupon income of 3 and a target of 2 percent gives (1,020,000 - 30,000) /
        // 10000 = 99.
        const double sellDirty = (invest * (1 + target / 100) - h.couponIncome * h.scale() + h.tax) / h.scale();
        h.sell = sideAtDirty(B, sellTerm, sellDirty);
    } else if (mode == 2) {
        // Without a changed sell cell, the sale is priced 0.1 percentage points above the market
        // yield.
        h.sell = sideFrom(B, sellTerm, trade, "sell", B.yield + 0.1);
        const double back = h.sell.dirty * h.scale() + h.couponIncome * h.scale() - h.tax;
        // The reverse of the calculation above: a sale at 99 plus a coupon income of 3 at scale
        // 10000 brings back 1,020,000, and a target of 2 percent puts the buy price at 1,020,000 /
        // 1.02 / 10000 = 100.
        h.buy = sideAtDirty(B, B.term, back / (1 + hy1.value_or(0) / 100) / h.scale());
        h.buyFee = fee(h.buy.dirty);
    } else {
        h.sell = sideFrom(B, sellTerm, trade, "sell", B.yield + 0.1);
        h.buyFee = fee(h.buy.dirty);
    }
    h.sellFee = fee(h.sell.dirty);
    const double invest = h.buy.dirty * h.scale() + h.buyFee;
    const double back = h.sell.dirty * h.scale() + h.couponIncome * h.scale() - h.sellFee - h.tax;
    h.hy1 = mode == 3 ? 0 : (back - invest) / invest * 100;
    // Simple scaling to 365 days, the inverse of the conversion applied to the yearly input, so
    // 1.9945 percent over 182 days shows as 4 again.
    h.hy2 = h.hy1 * 365 / h.days;
    // Simple interest on the money laid out, fee included: 1,000,000 at 3.5 percent for 182 days
    // costs about 17,452.
    h.fundCost = invest * h.cost / 100 * years;
    return h;
}

// Both sides of the trade get the same columns and differ only in the prefix. Ytm and Ytc carry
// the same yield, as a side holds just one.
void addSide(Answer& A, const std::string& APrefix, int ADay, const Side& S, double AFee) {
    A.day(APrefix + "Date", ADay);
    A.text(APrefix + "Settle", "T+0");
    A.num(APrefix + "AI", S.ai);
    A.num(APrefix + "Term", S.term);
    A.num(APrefix + "Fee", AFee);
    A.num(APrefix + "Clean", S.clean);
    A.num(APrefix + "Dirty", S.dirty);
    A.num(APrefix + "Ytm", S.ytm);
    A.num(APrefix + "Ytc", S.ytm);
}

}  // namespace

// The bonds are the service's world's (the universe and seed made it).
void AddBondCalculatorBC12Reports(BondService& AService, const std::vector<Security>&, std::uint64_t) {
    // The handlers capture this pointer by value, so the model, and through it the world, lives as
    // long as any of them.
    auto model = std::make_shared<Model>(AService.world());
    using Report = std::optional<BondService::Report>;

    // The holding-period calculator's base information: the clean price the
    // user gave and its yield to maturity, or the price of the yield given;
    // the market's when neither was.
    AService.addReport("BC2", [model](const BondCommand& C) -> Report {
        const Cells in = cellsOf(C);
        const std::optional<CalcBond> b = model->find(C, in);
        if (!b)
            return failure("没有该债券");
        // The presence check comes first because at() throws on a name the request did not send.
        const bool priceGiven = in.modified.count("price") && in.modified.at("price");
        const bool ytmGiven = in.modified.count("ytm") && in.modified.at("ytm");
        double price = number(in.values, "price").value_or(0);
        double ytm = number(in.values, "ytm").value_or(0);
        // The yield leads only if it was changed, is positive and the price was not changed; when
        // both were changed, the price wins.
        if (ytmGiven && !priceGiven && ytm > 0) {
            price = dirtyPrice(*b, b->term, ytm) - accrued(*b, b->term);
        } else {
            if (!(price > 0))
                price = dirtyPrice(*b, b->term, b->yield) - accrued(*b, b->term);
            // The yield is recomputed from the price even when the request carries one, so the two
            // figures shown always belong together. The accrued interest is added back because the
            // solver takes the dirty price.
            ytm = yieldOf(*b, b->term, price + accrued(*b, b->term));
        }
        Answer a;
        a.text("code", b->code());
        a.text("name", b->name());
        a.num("coupon", b->coupon());
        a.num("price", price);
        a.num("ytm", ytm);
        return a.report();
    });
    AService.addReport("BC2TradeSetting", [model](const BondCommand& C) -> Report {
        const std::optional<CalcBond> b = model->find(C, {});
        if (!b)
            return failure("没有该债券");
        const Holding h = holdingOf(*b, C);
        Answer a;
        addSide(a, "buy", h.buyDay, h.buy, h.buyFee);
        addSide(a, "sell", h.sellDay, h.sell, h.sellFee);
        a.num("TradeVolume", h.volume);
        a.num("CapitalCost", h.cost);
        return a.report();
    });
    AService.addReport("BC2HoldingYield", [model](const BondCommand& C) -> Report {
        const std::optional<CalcBond> b = model->find(C, {});
        if (!b)
            return failure("没有该债券");
        const Holding h = holdingOf(*b, C);
        Answer a;
        a.num("HoldingYield1", h.hy1);
        a.num("HoldingYield2", h.hy2);
        return a.report();
    });
    AService.addReport("BC2HoldingPL", [model](const BondCommand& C) -> Report {
        const std::optional<CalcBond> b = model->find(C, {});
        if (!b)
            return failure("没有该债券");
        const Holding h = holdingOf(*b, C);
        const double buyAmount = h.buy.dirty * h.scale(), sellAmount = h.sell.dirty * h.scale();
        // Money back minus money laid out, in yuan, with both fees and the tax taken off. The cost
        // of funds is not in it; NetIncome subtracts that separately.
        const double pl = sellAmount + h.couponIncome * h.scale() - buyAmount - h.buyFee - h.sellFee - h.tax;
        Answer a;
        a.num("BuyAmount", buyAmount);
        a.num("SellAmount", sellAmount);
        a.num("CouponIncome", h.couponIncome * h.scale());
        // Uses clean prices, so the change in accrued interest between the two days is not counted
        // as a price gain.
        a.num("PriceGain", (h.sell.clean - h.buy.clean) * h.scale());
        a.num("BuyFee", h.buyFee);
        a.num("SellFee", h.sellFee);
        a.num("IncomeTax", h.tax);
        a.num("FundCost", h.fundCost);
        a.num("HoldingPL", pl);
        a.num("HoldingDays", h.days);
        a.num("NetIncome", pl - h.fundCost);
        a.num("HoldingYield", h.hy1);
        return a.report();
    });
    AService.addReport("BC2CashFlow", [model](const BondCommand& C) -> Report {
        const std::optional<CalcBond> b = model->find(C, {});
        if (!b)
            return failure("没有该债券");
        const Holding h = holdingOf(*b, C);
        const std::vector<pelmo::Column> columns = {
            {"CFDate", pelmo::Char8Date}, {"CFAmount", pelmo::Double}, {"CFMemo", pelmo::String}};
        std::vector<std::vector<std::string>> rows;
        auto row = [&](int ADay, double AAmount, const char* AMemo) {
            rows.push_back({pelmo::raw(static_cast<std::uint16_t>(ADay)), pelmo::raw(std::round(AAmount * 100) / 100),
                            platform::text::utf8ToCp936(AMemo)});
        };
        // Money paid out is negative and includes the buy fee; the sale's row is positive and net
        // of its own fee.
        row(h.buyDay, -(h.buy.dirty * h.scale() + h.buyFee), "买入");
        // The same limit and tolerance as in couponsWithin, so the coupon rows add up to the
        // coupon income of the profit report. Years are counted from the buy day: a flow at 0.4
        // years is dated 146 days after it.
        for (const BondFlow& f : b->w.FlowsAt(b->term))
            if (f.years <= h.days / 365.0 + 1e-9)
                row(h.buyDay + static_cast<int>(std::lround(f.years * 365)), f.coupon * h.scale(), "付息");
        row(h.sellDay, h.sell.dirty * h.scale() - h.sellFee, "卖出");
        BondService::Report r;
        r.names = {"CFDate", "CFAmount", "CFMemo"};
        r.response = pelmo::reportAnswer(pelmo::encodeReport(3, columns, rows));
        return r;
    });

    // The bond calculator: basic data, cash flows and the calculation.
    auto info = [model](const BondCommand& C) -> Report {
        Cells in = cellsOf(C);
        const std::optional<CalcBond> found = model->find(C, in);
        if (!found)
            return failure("没有该债券");
        CalcBond b = *found;
        // Assumed data: the user's coupon and term.
        assume(b, in, true);
        Answer a;
        a.text("code", b.code());
        a.text("name", b.name());
        a.num("coupon", b.coupon());
        a.num("term", b.term);
        a.text("frequency", "每年1次");
        a.day("maturity", b.w.maturity);
        a.num("faceValue", 100);
        return a.report();
    };
    AService.addReport("BC1Info", info);
    // The basic data a calculation or a cash flow request carries along.
    auto bondOf = [model](const BondCommand& C) -> std::optional<CalcBond> {
        const std::optional<CalcBond> found = model->find(C, {});
        if (!found)
            return std::nullopt;
        CalcBond b = *found;
        for (const std::string& n : C.nested) {
            const BondCommand nc = parseBondCommand(n);
            if (nc.name != "BC1Info")
                continue;
            assume(b, cellsOf(nc), false);
        }
        return b;
    };
    AService.addReport("BC1Calc", [bondOf](const BondCommand& C) -> Report {
        const std::optional<CalcBond> b = bondOf(C);
        if (!b)
            return failure("没有该债券");
        const Cells in = cellsOf(C);
        const Side s = sideFrom(*b, b->term, in, "", b->yield);
        // Risk is measured at the yield of the side just worked out, not at the market's, so the
        // duration and convexity follow the price or yield the user typed.
        const BondRisk risk = b->w.RiskAt(b->term, s.ytm);
        Answer a;
        a.num("Clean", s.clean);
        a.num("Dirty", s.dirty);
        a.num("Ytm", s.ytm);
        a.num("Ytc", s.ytm);
        a.num("YtmOld", s.ytm);
        a.num("AI", s.ai);
        a.num("Duration", risk.macaulay);
        a.num("ModDuration", risk.modified);
        a.num("Convexity", risk.convexity);
        a.num("PVBP", risk.pvbp);
        return a.report();
    });
    AService.addReport("BC1CashFlow", [bondOf](const BondCommand& C) -> Report {
        const std::optional<CalcBond> b = bondOf(C);
        if (!b)
            return failure("没有该债券");
        const std::vector<pelmo::Column> columns = {{"CFDate", pelmo::Char8Date},
                                                    {"CFCoupon", pelmo::Double},
                                                    {"CFPrincipal", pelmo::Double},
                                                    {"CFTotal", pelmo::Double}};
        std::vector<std::vector<std::string>> rows;
        const int today = todayNumber();
        for (const BondFlow& f : b->w.FlowsAt(b->term)) {
            // Caps the answer at 100 rows; flows beyond that are left out.
            if (rows.size() == 100)
                break;
            // Dates are counted from today at 365 days a year and rounded to whole days, leap days
            // ignored: a flow at 1.5 years is 547.5 days away and lands on day 548.
            rows.push_back({pelmo::raw(static_cast<std::uint16_t>(today + std::lround(f.years * 365))),
                            pelmo::raw(f.coupon), pelmo::raw(f.principal), pelmo::raw(f.Amount())});
        }
        BondService::Report r;
        r.names = {"CFDate", "CFCoupon", "CFPrincipal", "CFTotal"};
        r.response = pelmo::reportAnswer(pelmo::encodeReport(3, columns, rows));
        return r;
    });
}

}  // namespace testkit::standin
