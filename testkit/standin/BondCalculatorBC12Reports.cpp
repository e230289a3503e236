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

struct CalcBond {
    std::string code, name;
    double coupon = 0;  // percent a year
    double term = 0;    // years left
    double yield = 0;   // the market's, percent
};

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

struct Cells {
    std::map<std::string, std::string> values;
    std::map<std::string, bool> modified;
};

// A request's (or a nested request's) cells by name.
Cells cellsOf(const BondCommand& C) {
    Cells out;
    const auto p = C.params.find("params"), m = C.params.find("modified"), v = C.params.find("values");
    if (p == C.params.end() || v == C.params.end())
        return out;
    const std::vector<std::string> names = split(p->second, ','), values = split(v->second, ',');
    const std::vector<std::string> flags = m == C.params.end() ? std::vector<std::string>{} : split(m->second, ',');
    for (std::size_t i = 0; i < names.size(); ++i) {
        out.values[names[i]] = i < values.size() ? values[i] : "";
        out.modified[names[i]] = i < flags.size() && flags[i] == "1";
    }
    return out;
}

std::optional<double> number(const std::map<std::string, std::string>& AValues, const std::string& AName) {
    const auto it = AValues.find(AName);
    if (it == AValues.end() || it->second.empty())
        return std::nullopt;
    std::string text = it->second;
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    char* end = nullptr;
    const double v = testkit::strtodC(text.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e12)
        return std::nullopt;
    return v;
}

// Dirty price per 100 at a yield (percent), annual coupons, the first one
// a fraction of a year away.
double dirtyPrice(const CalcBond& B, double ATerm, double AYield) {
    const double y = AYield / 100;
    const int n = std::max(1, static_cast<int>(std::ceil(ATerm - 1e-9)));
    const double f = ATerm - (n - 1);
    double p = 0;
    for (int k = 0; k < n; ++k)
        p += B.coupon / std::pow(1 + y, f + k);
    return p + 100 / std::pow(1 + y, f + n - 1);
}

double accrued(const CalcBond& B, double ATerm) {
    const int n = std::max(1, static_cast<int>(std::ceil(ATerm - 1e-9)));
    return B.coupon * (1 - (ATerm - (n - 1)));
}

// The yield of a dirty price (bisection: the price falls as the yield rises).
double yieldOf(const CalcBond& B, double ATerm, double ADirty) {
    double lo = -20, hi = 60;
    for (int i = 0; i < 80; ++i) {
        const double mid = (lo + hi) / 2;
        (dirtyPrice(B, ATerm, mid) > ADirty ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// Coupons paid in the first AYears of the remaining term.
int couponsWithin(double ATerm, double AYears) {
    const int n = std::max(1, static_cast<int>(std::ceil(ATerm - 1e-9)));
    const double f = ATerm - (n - 1);
    int count = 0;
    for (int k = 0; k < n; ++k)
        if (f + k <= AYears + 1e-9)
            ++count;
    return count;
}

double round4(double v) { return std::round(v * 10000) / 10000; }

int todayNumber() {
    using namespace std::chrono;
    const auto now = floor<days>(system_clock::now() + hours(8));
    return static_cast<int>((now - sys_days{year{1899} / December / day{30}}).count());
}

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
    Model(const std::vector<Security>& AUniverse, std::uint64_t ASeed) : FWorld(AUniverse, ASeed) {}
    std::optional<CalcBond> find(const BondCommand& C, const Cells& ACells) const {
        std::string code;
        if (const auto it = ACells.values.find("code"); it != ACells.values.end())
            code = it->second;
        if (code.empty() && C.params.count("zelmcode"))
            code = C.params.at("zelmcode");
        const WorldBond* w = FWorld.Find(code);
        if (!w)
            return std::nullopt;
        // The world's bond on today's terms.
        return CalcBond{w->code, w->name, w->coupon, w->Years(todayNumber()), w->yield};
    }

private:
    BondWorld FWorld;
};

// One side of a trade: its figures from whichever input the user chose.
struct Side {
    double term, ai, clean, dirty, ytm;
};

Side sideFrom(const CalcBond& B, double ATerm, const Cells& ACells, const std::string& APrefix, double AMarket) {
    Side s{ATerm, accrued(B, ATerm), 0, 0, AMarket};
    auto given = [&](const char* AName) -> std::optional<double> {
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
    double scale() const { return volume * 10000 / 100; }
};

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
    if (h.sellDay <= h.buyDay || h.sellDay > 80000)
        h.sellDay = h.buyDay + 182;
    h.days = h.sellDay - h.buyDay;
    const double years = h.days / 365.0;
    const double sellTerm = std::max(0.01, B.term - years);
    const int mode = static_cast<int>(number(setting.params, "CalcMode").value_or(0));
    h.buy = sideFrom(B, B.term, trade, "buy", B.yield);
    h.couponIncome = B.coupon * couponsWithin(B.term, years);
    const double co = number(setting.params, "Co").value_or(0), ii = number(setting.params, "II").value_or(0);
    auto fee = [&](double ADirty) { return ADirty * h.scale() * co / 1000; };
    h.tax = h.couponIncome * h.scale() * ii / 100;
    std::optional<double> hy1 = number(yield.values, "HoldingYield1"), hy2 = number(yield.values, "HoldingYield2");
    if (yield.modified["HoldingYield2"] && hy2)
        hy1 = *hy2 * h.days / 365;
    if (mode == 1 || mode == 3) {
        const double target = mode == 3 ? 0 : hy1.value_or(0);
        h.buyFee = fee(h.buy.dirty);
        const double invest = h.buy.dirty * h.scale() + h.buyFee;
        const double sellDirty = (invest * (1 + target / 100) - h.couponIncome * h.scale() + h.tax) / h.scale();
        h.sell = sideAtDirty(B, sellTerm, sellDirty);
    } else if (mode == 2) {
        h.sell = sideFrom(B, sellTerm, trade, "sell", B.yield + 0.1);
        const double back = h.sell.dirty * h.scale() + h.couponIncome * h.scale() - h.tax;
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
    h.hy2 = h.hy1 * 365 / h.days;
    h.fundCost = invest * h.cost / 100 * years;
    return h;
}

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

void AddBondCalculatorBC12Reports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed) {
    auto model = std::make_shared<Model>(AUniverse, ASeed);
    using Report = std::optional<BondService::Report>;

    // The holding-period calculator's base information: the clean price the
    // user gave and its yield to maturity, or the price of the yield given;
    // the market's when neither was.
    AService.addReport("BC2", [model](const BondCommand& C) -> Report {
        const Cells in = cellsOf(C);
        const std::optional<CalcBond> b = model->find(C, in);
        if (!b)
            return failure("没有该债券");
        const bool priceGiven = in.modified.count("price") && in.modified.at("price");
        const bool ytmGiven = in.modified.count("ytm") && in.modified.at("ytm");
        double price = number(in.values, "price").value_or(0);
        double ytm = number(in.values, "ytm").value_or(0);
        if (ytmGiven && !priceGiven && ytm > 0) {
            price = dirtyPrice(*b, b->term, ytm) - accrued(*b, b->term);
        } else {
            if (!(price > 0))
                price = dirtyPrice(*b, b->term, b->yield) - accrued(*b, b->term);
            ytm = yieldOf(*b, b->term, price + accrued(*b, b->term));
        }
        Answer a;
        a.text("code", b->code);
        a.text("name", b->name);
        a.num("coupon", b->coupon);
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
        const double pl = sellAmount + h.couponIncome * h.scale() - buyAmount - h.buyFee - h.sellFee - h.tax;
        Answer a;
        a.num("BuyAmount", buyAmount);
        a.num("SellAmount", sellAmount);
        a.num("CouponIncome", h.couponIncome * h.scale());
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
        row(h.buyDay, -(h.buy.dirty * h.scale() + h.buyFee), "买入");
        const int n = couponsWithin(b->term, h.days / 365.0);
        const int firstDay = h.buyDay + static_cast<int>(std::lround((b->term - std::ceil(b->term - 1e-9) + 1) * 365));
        for (int k = 0; k < n; ++k)
            row(firstDay + 365 * k, b->coupon * h.scale(), "付息");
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
        if (const auto v = number(in.values, "coupon"); v && in.modified["coupon"] && *v >= 0 && *v < 100)
            b.coupon = *v;
        if (const auto v = number(in.values, "term"); v && in.modified["term"] && *v > 0 && *v < 100)
            b.term = *v;
        const int today = todayNumber();
        Answer a;
        a.text("code", b.code);
        a.text("name", b.name);
        a.num("coupon", b.coupon);
        a.num("term", b.term);
        a.text("frequency", "每年1次");
        a.day("maturity", today + static_cast<int>(std::lround(b.term * 365)));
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
            Cells in = cellsOf(nc);
            if (const auto v = number(in.values, "coupon"); v && *v >= 0 && *v < 100)
                b.coupon = *v;
            if (const auto v = number(in.values, "term"); v && *v > 0 && *v < 100)
                b.term = *v;
        }
        return b;
    };
    AService.addReport("BC1Calc", [bondOf](const BondCommand& C) -> Report {
        const std::optional<CalcBond> b = bondOf(C);
        if (!b)
            return failure("没有该债券");
        const Cells in = cellsOf(C);
        const Side s = sideFrom(*b, b->term, in, "", b->yield);
        // Duration and convexity of the annual cash flows at the yield.
        const double y = s.ytm / 100, f = b->term - (std::ceil(b->term - 1e-9) - 1);
        double weighted = 0, convex = 0;
        for (int k = 0; k < std::max(1, static_cast<int>(std::ceil(b->term - 1e-9))); ++k) {
            const double t = f + k;
            double cash = b->coupon + (t + 1 > b->term + 1e-9 ? 100 : 0);
            const double pv = cash / std::pow(1 + y, t);
            weighted += t * pv;
            convex += t * (t + 1) * pv / std::pow(1 + y, 2);
        }
        const double duration = weighted / s.dirty;
        Answer a;
        a.num("Clean", s.clean);
        a.num("Dirty", s.dirty);
        a.num("Ytm", s.ytm);
        a.num("Ytc", s.ytm);
        a.num("YtmOld", s.ytm);
        a.num("AI", s.ai);
        a.num("Duration", duration);
        a.num("ModDuration", duration / (1 + y));
        a.num("Convexity", convex / s.dirty);
        a.num("PVBP", duration / (1 + y) * s.dirty / 10000);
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
        const int n = std::max(1, static_cast<int>(std::ceil(b->term - 1e-9)));
        const double f = b->term - (n - 1);
        const int today = todayNumber();
        for (int k = 0; k < n && k < 100; ++k) {
            const double principal = k == n - 1 ? 100 : 0;
            rows.push_back({pelmo::raw(static_cast<std::uint16_t>(today + std::lround((f + k) * 365))),
                            pelmo::raw(b->coupon), pelmo::raw(principal), pelmo::raw(b->coupon + principal)});
        }
        BondService::Report r;
        r.names = {"CFDate", "CFCoupon", "CFPrincipal", "CFTotal"};
        r.response = pelmo::reportAnswer(pelmo::encodeReport(3, columns, rows));
        return r;
    });
}

}  // namespace testkit::standin
