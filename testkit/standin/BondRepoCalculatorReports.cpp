#include "testkit/standin/BondRepoCalculatorReports.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>

#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/BondService.h"
#include "testkit/standin/BondWorld.h"

namespace testkit::standin {

// Named, so that a unity build's other stand-ins' helpers stay apart.
namespace repocalc {

namespace pelmo = testkit::pelmo;
using Values = std::map<std::string, std::string>;

std::vector<std::string> repoSplit(const std::string& AText, char ADelimiter) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = AText.find(ADelimiter, start);
        out.push_back(AText.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return out;
        start = at + 1;
    }
}

// A request's own keys and its bracketed requests by report name.
struct Request {
    BondCommand head;
    std::map<std::string, BondCommand> nested;
};

Request readRequest(const BondCommand& ACommand) {
    Request r;
    r.head = ACommand;
    for (const std::string& text : ACommand.nested) {
        BondCommand inner = parseBondCommand(text);
        r.nested.emplace(inner.name, std::move(inner));
    }
    return r;
}

// The values of one request's cells by name; list columns give their first row.
Values valuesOf(const BondCommand& ACommand) {
    Values values;
    const auto p = ACommand.params.find("params"), v = ACommand.params.find("values");
    if (p == ACommand.params.end() || v == ACommand.params.end())
        return values;
    const std::vector<std::string> names = repoSplit(p->second, ','), texts = repoSplit(v->second, ',');
    for (std::size_t i = 0; i < names.size() && i < texts.size(); ++i)
        values[names[i]] = repoSplit(texts[i], ';').front();
    return values;
}

// The rows of a list grid's column ("a;b;c").
std::vector<std::string> listOf(const BondCommand& ACommand, const std::string& AName) {
    const auto p = ACommand.params.find("params"), v = ACommand.params.find("values");
    if (p == ACommand.params.end() || v == ACommand.params.end())
        return {};
    const std::vector<std::string> names = repoSplit(p->second, ','), texts = repoSplit(v->second, ',');
    for (std::size_t i = 0; i < names.size() && i < texts.size(); ++i)
        if (names[i] == AName)
            return texts[i].empty() ? std::vector<std::string>{} : repoSplit(texts[i], ';');
    return {};
}

double number(const Values& AValues, const std::string& AName, double ADefault) {
    const auto it = AValues.find(AName);
    if (it == AValues.end() || it->second.empty())
        return ADefault;
    char* end = nullptr;
    const double v = testkit::strtodC(it->second.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v) && v > -1e8 ? v : ADefault;
}

double keyNumber(const BondCommand& ACommand, const std::string& AKey, double ADefault) {
    const auto it = ACommand.params.find(AKey);
    return it == ACommand.params.end() ? ADefault : number({{AKey, it->second}}, AKey, ADefault);
}

std::string key(const BondCommand& ACommand, const std::string& AKey) {
    const auto it = ACommand.params.find(AKey);
    return it == ACommand.params.end() ? std::string() : it->second;
}

int today() {
    using namespace std::chrono;
    const sys_days day = floor<days>(system_clock::now() + hours(8));
    return static_cast<int>((day - sys_days{year{1899} / December / 30}).count());
}

// A date cell as a request carries it: "yyyymmdd", "yyyy-mm-dd" or a day number.
int dayOf(const Values& AValues, const std::string& AName, int AFallback) {
    const auto it = AValues.find(AName);
    if (it == AValues.end())
        return AFallback;
    std::string text = it->second;
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    if (text.size() == 8)
        return bondDayNumberOf(text, AFallback);
    const double v = number({{AName, text}}, AName, AFallback);
    return v > 30000 && v < 80000 ? static_cast<int>(v) : AFallback;
}

// Days of a repo or lending code: "OR007.IB" 7, "R014" 14, "IBO1M.IB" 30, "IBO1Y.IB" 365.
int termOf(const std::string& ACode) {
    std::size_t i = 0;
    while (i < ACode.size() && !(ACode[i] >= '0' && ACode[i] <= '9'))
        ++i;
    int n = 0;
    while (i < ACode.size() && ACode[i] >= '0' && ACode[i] <= '9')
        n = n * 10 + (ACode[i++] - '0');
    if (i < ACode.size() && ACode[i] == 'M')
        n *= 30;
    else if (i < ACode.size() && ACode[i] == 'Y')
        n *= 365;
    return std::max(n, 1);
}

// A repo or lending rate: longer terms pay more; each code has its own level.
double rateOf(const std::string& ACode, std::uint64_t ASeed) {
    const int term = termOf(ACode);
    const double level = static_cast<double>(mix(ASeed, ACode) % 40) / 100.0;
    return std::round((1.45 + 0.55 * std::log10(1.0 + term) + level) * 10000) / 10000;
}

double r4(double v) { return std::round(v * 10000) / 10000; }
double r2(double v) { return std::round(v * 100) / 100; }

// A bond of the bond world on today's terms.
struct Bond {
    std::string code, name;
    double coupon = 3, price = 100;
    int maturity = 0;
    // Accrued interest per 100 face today.
    double accrued = 0;
    WorldBond world;
    // Accrued interest on a day, and the yield to maturity of a clean price
    // on that day.
    double accruedOn(int ADay) const { return r4(world.Accrued(ADay)); }
    double ytmOf(int ADay, double AClean) const {
        return world.maturity > ADay ? r4(world.YieldOf(ADay, AClean + world.Accrued(ADay))) : 0;
    }
    double ytm() const { return ytmOf(today(), price); }
};

class RepoData {
public:
    RepoData(std::shared_ptr<const BondWorld> AWorld, std::uint64_t ASeed) : FWorld(std::move(AWorld)), FSeed(ASeed) {}

    Bond bond(const std::string& ACode) const {
        const auto& all = FWorld->Bonds();
        auto it = all.find(ACode);
        if (it == all.end())
            it = all.lower_bound("080025.IB");
        if (it == all.end())
            it = all.begin();
        Bond b;
        if (it == all.end())
            return b;
        const WorldBond& w = it->second;
        const int now = today();
        b.code = w.code;
        b.name = w.name;
        b.coupon = w.coupon;
        b.price = r4(w.MarketPrice(now));
        b.maturity = w.maturity;
        b.accrued = r4(w.Accrued(now));
        b.world = w;
        return b;
    }

    std::uint64_t seed() const { return FSeed; }

private:
    std::shared_ptr<const BondWorld> FWorld;
    std::uint64_t FSeed;
};

BondService::Report answer(const std::vector<std::pair<std::string, pelmo::Type>>& ACells,
                           const std::vector<std::string>& ARow) {
    BondService::Report r;
    std::vector<pelmo::Column> columns;
    for (const auto& [name, type] : ACells) {
        r.names.push_back(name);
        columns.push_back({name, type});
    }
    r.response = pelmo::reportAnswer(pelmo::encodeReport(3, columns, {ARow}));
    return r;
}

std::string text(const std::string& AUtf8) { return platform::text::utf8ToCp936(AUtf8); }
std::string day(int ADay) { return pelmo::raw(static_cast<std::uint16_t>(ADay)); }

// The fees a request's texts carry (bondTradeFee) and the interest income
// tax in percent of the interest (II).
double feeOf(const Request& ARequest, double AAmount, double AInterest) {
    const BondCommand& h = ARequest.head;
    return r2(bondTradeFee(h.params, AAmount) + AInterest * keyNumber(h, "II", 0) / 100);
}

BondService::Report baseInfo(const Bond& ABond) {
    using P = pelmo::Type;
    return answer({{"bondCode", P::String},
                   {"bondName", P::String},
                   {"coupon", P::Double},
                   {"maturity", P::Char8Date},
                   {"price", P::Double},
                   {"ytm", P::Double}},
                  {text(ABond.code), text(ABond.name), pelmo::raw(ABond.coupon), day(ABond.maturity),
                   pelmo::raw(ABond.price), pelmo::raw(ABond.ytm())});
}

// The outright repo's two legs from what the main grid carries and the mode.
struct Legs {
    int term = 7, firDay = 0, matDay = 0;
    double volume = 1000, rate = 2, firPrice = 100, firFull = 100, firAI = 0, matPrice = 100, matFull = 100, matAI = 0;
    double firAmount() const { return r2(firFull * volume * 100); }
    double matAmount() const { return r2(matFull * volume * 100); }
};

Legs legsOf(const Bond& ABond, const BondCommand& AMain, const std::string& ARepoCode, std::uint64_t ASeed) {
    const Values in = valuesOf(AMain);
    Legs l;
    l.term = termOf(ARepoCode);
    l.firDay = dayOf(in, "firDate", today());
    l.matDay = l.firDay + l.term;
    l.volume = number(in, "volume", 1000);
    l.rate = number(in, "repoRate", rateOf(ARepoCode, ASeed));
    l.firAI = ABond.accruedOn(l.firDay);
    l.matAI = ABond.accruedOn(l.matDay);
    l.firPrice = number(in, "firPrice", ABond.price);
    l.firFull = l.firPrice + l.firAI;
    const double growth = 1 + l.rate / 100 * l.term / 365.0;
    switch (static_cast<int>(keyNumber(AMain, "calcType", 0))) {
        case 1:  // the maturity price from the rate
            l.matFull = r4(l.firFull * growth);
            l.matPrice = r4(l.matFull - l.matAI);
            break;
        case 2:  // the first price from the maturity price and the rate
            l.matPrice = number(in, "matPrice", r4(l.firFull * growth - l.matAI));
            l.matFull = l.matPrice + l.matAI;
            l.firFull = r4(l.matFull / growth);
            l.firPrice = r4(l.firFull - l.firAI);
            break;
        default:  // the rate from both prices
            l.matPrice = number(in, "matPrice", r4(l.firFull * growth - l.matAI));
            l.matFull = l.matPrice + l.matAI;
            l.rate = l.firFull > 0 ? r4((l.matFull / l.firFull - 1) * 365.0 / l.term * 100) : 0;
    }
    return l;
}

// The bonds are the service's world's; the seed sets the repo rates.
void Add(BondService& AService, const std::vector<Security>&, std::uint64_t ASeed) {
    using P = pelmo::Type;
    auto data = std::make_shared<RepoData>(AService.world(), ASeed);
    auto codeOf = [](const BondCommand& C) { return key(C, "zelmcode"); };

    // --- outright repo, one bond ---
    auto bc3Info = [data, codeOf](const BondCommand& C) -> std::optional<BondService::Report> {
        return baseInfo(data->bond(codeOf(readRequest(C).head)));
    };
    AService.addReport("BC3BaseInfo", bc3Info);
    AService.addReport("BC4BaseInfo", bc3Info);
    AService.addReport("BC3Main", [data, codeOf](const BondCommand& C) -> std::optional<BondService::Report> {
        const Request r = readRequest(C);
        const Bond b = data->bond(codeOf(r.head));
        const Legs l = legsOf(b, r.head, key(r.head, "repoCode"), data->seed());
        return answer({{"firDate", P::Char8Date}, {"firSetDate", P::Char8Date}, {"volume", P::Double},
                       {"firPrice", P::Double},   {"firFullPrice", P::Double},  {"firYtm", P::Double},
                       {"firAI", P::Double},      {"firAmount", P::Double},     {"repoRate", P::Double},
                       {"matDate", P::Char8Date}, {"matSetDate", P::Char8Date}, {"matVolume", P::Double},
                       {"matPrice", P::Double},   {"matFullPrice", P::Double},  {"matYtm", P::Double},
                       {"matAI", P::Double},      {"matAmount", P::Double},     {"matInterest", P::Double},
                       {"repoTerm", P::Integer},  {"cashDays", P::Integer}},
                      {day(l.firDay),
                       day(l.firDay),
                       pelmo::raw(l.volume),
                       pelmo::raw(l.firPrice),
                       pelmo::raw(l.firFull),
                       pelmo::raw(b.ytmOf(l.firDay, l.firPrice)),
                       pelmo::raw(l.firAI),
                       pelmo::raw(l.firAmount()),
                       pelmo::raw(l.rate),
                       day(l.matDay),
                       day(l.matDay),
                       pelmo::raw(l.volume),
                       pelmo::raw(l.matPrice),
                       pelmo::raw(l.matFull),
                       pelmo::raw(b.ytmOf(l.matDay, l.matPrice)),
                       pelmo::raw(l.matAI),
                       pelmo::raw(l.matAmount()),
                       pelmo::raw(r2(l.matAmount() - l.firAmount())),
                       pelmo::raw(static_cast<std::int32_t>(l.term)),
                       pelmo::raw(static_cast<std::int32_t>(l.term))});
    });
    AService.addReport("BC3Calc", [data, codeOf](const BondCommand& C) -> std::optional<BondService::Report> {
        const Request r = readRequest(C);
        const auto main = r.nested.find("BC3Main");
        const BondCommand& legs = main == r.nested.end() ? r.head : main->second;
        const Bond b = data->bond(codeOf(r.head));
        const Legs l = legsOf(b, legs, key(r.head, "repoCode"), data->seed());
        const double interest = r2(l.matAmount() - l.firAmount());
        const double fee = feeOf(r, l.firAmount(), interest);
        // The repo's seller pays the interest; reselling the bond adds its coupon.
        const double profit = r2(-interest - fee + (key(r.head, "sellRepo") == "1" ? interest * 0.1 : 0));
        return answer({{"resFirAmount", P::Double},
                       {"resMatAmount", P::Double},
                       {"resInterest", P::Double},
                       {"resRepoRate", P::Double},
                       {"resTax", P::Double},
                       {"resProfit", P::Double}},
                      {pelmo::raw(l.firAmount()), pelmo::raw(l.matAmount()), pelmo::raw(interest), pelmo::raw(l.rate),
                       pelmo::raw(fee), pelmo::raw(profit)});
    });
    // The sale of the collateral during the repo: the face amount and the
    // cost (the first clean price) of the page's main grid, which the sale's
    // request carries; the fee of the sale's amount with the fees ticked.
    AService.addReport("BC3Sell", [data, codeOf](const BondCommand& C) -> std::optional<BondService::Report> {
        const Request r = readRequest(C);
        const Bond b = data->bond(codeOf(r.head));
        const Values in = valuesOf(r.head);
        const auto main = r.nested.find("BC3Main");
        const Values legs = main == r.nested.end() ? Values{} : valuesOf(main->second);
        const double volume = number(legs, "volume", 1000);
        const double cost = number(legs, "firPrice", b.price);
        const int sellDay = dayOf(in, "sellDate", today() + termOf(key(r.head, "repoCode")) / 2);
        const double price = number(in, "sellPrice", r4(b.price + 0.05));
        const double full = r4(price + b.accruedOn(sellDay));
        const double amount = r2(full * volume * 100);
        return answer({{"sellDate", P::Char8Date},
                       {"sellPrice", P::Double},
                       {"sellFullPrice", P::Double},
                       {"sellAmount", P::Double},
                       {"sellProfit", P::Double}},
                      {day(sellDay), pelmo::raw(price), pelmo::raw(full), pelmo::raw(amount),
                       pelmo::raw(r2((price - cost) * volume * 100 - feeOf(r, amount, 0)))});
    });

    // --- outright repo, several bonds ---
    AService.addReport("BC4Common", [data](const BondCommand& C) -> std::optional<BondService::Report> {
        const Request r = readRequest(C);
        const Values in = valuesOf(r.head);
        const std::string repo = key(r.head, "repoCode");
        const int first = dayOf(in, "firSetmentDate", today()), term = termOf(repo);
        return answer({{"firSetmentDate", P::Char8Date},
                       {"matSetmentDate", P::Char8Date},
                       {"repoTerm", P::Integer},
                       {"repoRate", P::Double}},
                      {day(first), day(first + term), pelmo::raw(static_cast<std::int32_t>(term)),
                       pelmo::raw(number(in, "repoRate", rateOf(repo, data->seed())))});
    });
    // Both result grids from the conditions and the collateral list.
    auto bc4Totals = [data](const Request& r) {
        struct Totals {
            double firAmount = 0, matAmount = 0, coupon = 0, sell = 0;
        } t;
        const auto common = r.nested.find("BC4Common");
        const Values conditions = common == r.nested.end() ? Values{} : valuesOf(common->second);
        const std::string repo = key(r.head, "repoCode");
        const int term = termOf(repo);
        const double rate = number(conditions, "repoRate", rateOf(repo, data->seed()));
        const auto list = r.nested.find("BC4AllBond");
        if (list == r.nested.end())
            return t;
        const std::vector<std::string> codes = listOf(list->second, "bondCode"),
                                       volumes = listOf(list->second, "volume"),
                                       prices = listOf(list->second, "firPrice"),
                                       sells = listOf(list->second, "isSell"),
                                       sellPrices = listOf(list->second, "sellPrice");
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const Bond b = data->bond(codes[i]);
            const double volume = i < volumes.size() ? number({{"v", volumes[i]}}, "v", 0) : 0;
            const double price = i < prices.size() ? number({{"v", prices[i]}}, "v", b.price) : b.price;
            const double amount = (price + b.accrued) * volume * 100;
            t.firAmount += amount;
            t.matAmount += amount * (1 + rate / 100 * term / 365.0);
            t.coupon += b.coupon * volume * 100 * term / 365.0;
            if (i < sells.size() && sells[i] == "True") {
                const double sold = i < sellPrices.size() ? number({{"v", sellPrices[i]}}, "v", price) : price;
                t.sell += (sold - price) * volume * 100;
            }
        }
        t.firAmount = r2(t.firAmount);
        t.matAmount = r2(t.matAmount);
        return t;
    };
    AService.addReport("BC4Calc", [bc4Totals](const BondCommand& C) -> std::optional<BondService::Report> {
        const Request r = readRequest(C);
        const auto t = bc4Totals(r);
        return answer({{"firAmount", P::Double}, {"matAmount", P::Double}, {"interest", P::Double}},
                      {pelmo::raw(t.firAmount), pelmo::raw(t.matAmount), pelmo::raw(r2(t.matAmount - t.firAmount))});
    });
    AService.addReport("BC4Invest", [bc4Totals](const BondCommand& C) -> std::optional<BondService::Report> {
        const Request r = readRequest(C);
        const auto t = bc4Totals(r);
        const double interest = r2(t.matAmount - t.firAmount), fee = feeOf(r, t.firAmount, interest);
        return answer({{"financeCost", P::Double},
                       {"couponIncome", P::Double},
                       {"sellProfit", P::Double},
                       {"taxTotal", P::Double},
                       {"buyerProfit", P::Double}},
                      {pelmo::raw(interest), pelmo::raw(r2(t.coupon)), pelmo::raw(r2(t.sell)), pelmo::raw(fee),
                       pelmo::raw(r2(interest + t.coupon + t.sell - fee))});
    });
    AService.addReport("BC4AddBond", [data, codeOf](const BondCommand& C) -> std::optional<BondService::Report> {
        const Request r = readRequest(C);
        const Bond b = data->bond(codeOf(r.head));
        const Values in = valuesOf(r.head);
        const double price = number(in, "firPrice", b.price);
        const double volume = keyNumber(r.head, "volume", 0) > 0 ? keyNumber(r.head, "volume", 0) : 1000;
        const int first = dayOf(in, "setmentDate1", today());
        const double ai = b.accruedOn(first);
        return answer({{"bondName", P::String},
                       {"volume", P::Double},
                       {"setmentDate1", P::Char8Date},
                       {"setmentDate2", P::Char8Date},
                       {"firPrice", P::Double},
                       {"firFullPrice", P::Double},
                       {"firAI", P::Double}},
                      {text(b.name), pelmo::raw(volume), day(first), day(dayOf(in, "setmentDate2", today() + 7)),
                       pelmo::raw(price), pelmo::raw(r4(price + ai)), pelmo::raw(ai)});
    });
    AService.addReport("BC4SellBond", [data, codeOf](const BondCommand& C) -> std::optional<BondService::Report> {
        const Request r = readRequest(C);
        const Bond b = data->bond(codeOf(r.head));
        const Values in = valuesOf(r.head);
        const auto add = r.nested.find("BC4AddBond");
        const double volume = add == r.nested.end() ? 1000 : std::max(1.0, keyNumber(add->second, "volume", 1000));
        const double price = number(in, "sellPrice", r4(b.price + 0.05));
        const int sold = dayOf(in, "sellDate", today() + 3);
        return answer({{"sellDate", P::Char8Date}, {"sellPrice", P::Double}, {"sellAmount", P::Double}},
                      {day(sold), pelmo::raw(price), pelmo::raw(r2((price + b.accruedOn(sold)) * volume * 100))});
    });

    // --- pledge-style repo ---
    AService.addReport("BC5BaseInfo", [data, codeOf](const BondCommand& C) -> std::optional<BondService::Report> {
        const Bond b = data->bond(codeOf(readRequest(C).head));
        // Government paper pledges at more of its value.
        const double ratio = b.coupon < 3.5 ? 95 : 80;
        return answer({{"bondCode", P::String},
                       {"bondName", P::String},
                       {"coupon", P::Double},
                       {"price", P::Double},
                       {"pledgeRatio", P::Double}},
                      {text(b.code), text(b.name), pelmo::raw(b.coupon), pelmo::raw(b.price), pelmo::raw(ratio)});
    });
    auto bc5Trade = [data, codeOf](const BondCommand& ATrade, const std::string& ARepo) {
        const Bond b = data->bond(codeOf(ATrade));
        const Values in = valuesOf(ATrade);
        struct Trade {
            int first, term, yearDays;
            double volume, rate, finance, coupon;
        } t;
        t.first = dayOf(in, "firDate", today());
        t.term = termOf(ARepo);
        t.yearDays = static_cast<int>(keyNumber(ATrade, "Day", 365));
        t.volume = number(in, "volume", 1000);
        t.rate = number(in, "repoRate", rateOf(ARepo, data->seed()));
        t.finance = r2(b.price * (b.coupon < 3.5 ? 0.95 : 0.8) * t.volume * 100);
        t.coupon = b.coupon;
        return t;
    };
    AService.addReport("BC5Trade", [bc5Trade](const BondCommand& C) -> std::optional<BondService::Report> {
        const Request r = readRequest(C);
        const auto t = bc5Trade(r.head, key(r.head, "repoCode"));
        return answer(
            {{"firDate", P::Char8Date},
             {"volume", P::Double},
             {"repoRate", P::Double},
             {"repoTerm", P::Integer},
             {"yearDays", P::Integer},
             {"financeAmount", P::Double}},
            {day(t.first), pelmo::raw(t.volume), pelmo::raw(t.rate), pelmo::raw(static_cast<std::int32_t>(t.term)),
             pelmo::raw(static_cast<std::int32_t>(t.yearDays)), pelmo::raw(t.finance)});
    });
    AService.addReport("BC5PL", [bc5Trade](const BondCommand& C) -> std::optional<BondService::Report> {
        const Request r = readRequest(C);
        const auto trade = r.nested.find("BC5Trade");
        BondCommand tradeCommand = trade == r.nested.end() ? r.head : trade->second;
        if (tradeCommand.params.count("zelmcode") == 0 && r.head.params.count("zelmcode"))
            tradeCommand.params["zelmcode"] = r.head.params.at("zelmcode");
        const auto t = bc5Trade(tradeCommand, key(r.head, "repoCode"));
        const double interest = r2(t.finance * t.rate / 100 * t.term / std::max(1, t.yearDays));
        const double coupon = r2(t.coupon * t.volume * 100 * t.term / 365.0);
        const double fee = feeOf(r, t.finance, coupon);
        const double net = r2(coupon - interest - fee);
        return answer({{"interest", P::Double},
                       {"couponIncome", P::Double},
                       {"taxTotal", P::Double},
                       {"netProfit", P::Double},
                       {"costRate", P::Double}},
                      {pelmo::raw(interest), pelmo::raw(coupon), pelmo::raw(fee), pelmo::raw(net),
                       pelmo::raw(t.finance > 0 ? r4((interest + fee) / t.finance * 365.0 / t.term * 100) : 0.0)});
    });

    // --- inter-bank lending ---
    AService.addReport("BC6Result", [data, codeOf](const BondCommand& C) -> std::optional<BondService::Report> {
        const Request r = readRequest(C);
        const std::string code = codeOf(r.head).empty() ? "IBO001.IB" : codeOf(r.head);
        const Values in = valuesOf(r.head);
        const int term = termOf(code), yearDays = static_cast<int>(keyNumber(r.head, "Day", 360));
        const double amount = number(in, "amount", 10000), rate = number(in, "rate", rateOf(code, data->seed()));
        const double interest = r2(amount * 10000 * rate / 100 * term / std::max(1, yearDays));
        return answer({{"amount", P::Double},
                       {"rate", P::Double},
                       {"days", P::Integer},
                       {"yearDays", P::Integer},
                       {"interest", P::Double},
                       {"total", P::Double}},
                      {pelmo::raw(amount), pelmo::raw(rate), pelmo::raw(static_cast<std::int32_t>(term)),
                       pelmo::raw(static_cast<std::int32_t>(yearDays)), pelmo::raw(interest),
                       pelmo::raw(r2(amount * 10000 + interest))});
    });
    // A year of daily rates to yesterday, weekends left out: the code's level
    // with a slow swing and a little noise of its own.
    AService.addReport("BC6.IBOHistoryQuote", [data](const BondCommand& C) -> std::optional<BondService::Report> {
        const std::string code = key(C, "zelmCode").empty() ? "IBO001.IB" : key(C, "zelmCode");
        const double level = rateOf(code, data->seed());
        Rng rng(mix(data->seed(), code + "history"));
        std::vector<std::vector<std::string>> rows;
        const int end = today();
        for (int d = end - 366; d < end; ++d) {
            if (d % 7 < 2)  // day 0 (1899-12-30) was a Saturday
                continue;
            const double swing = 0.35 * std::sin((d % 365) / 365.0 * 6.2832 * 2) + 0.08 * (rng.unit() - 0.5);
            rows.push_back({day(d), pelmo::raw(r4(std::max(0.1, level + swing)))});
        }
        BondService::Report r;
        r.names = {"Date", "Value"};
        r.response = pelmo::reportAnswer(pelmo::encodeReport(3, {{"Date", P::Char8Date}, {"Value", P::Double}}, rows));
        return r;
    });
}

}  // namespace repocalc

void AddBondRepoCalculatorReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed) {
    repocalc::Add(AService, AUniverse, ASeed);
}

}  // namespace testkit::standin
