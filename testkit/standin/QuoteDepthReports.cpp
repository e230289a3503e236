#include "testkit/standin/QuoteDepthReports.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "platform/text/Text.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/BondService.h"
#include "testkit/standin/BondWorld.h"

namespace testkit::standin {

namespace {

namespace pelmo = testkit::pelmo;

constexpr double kQdNull = std::numeric_limits<double>::max();
// The bonds the list holds: every inter-bank bond, then exchange bonds.
constexpr std::size_t kListedBonds = 40;
// The dealers that quote.
const char* const kDealers[] = {"工商银行", "中国银行", "建设银行", "农业银行", "交通银行", "招商银行",
                                "兴业银行", "浦发银行", "中信证券", "国泰君安", "华夏基金", "平安银行"};
constexpr int kDealerCount = 12;

std::string qdText(const std::string& AText) { return platform::text::utf8ToCp936(AText); }
double qdRound4(double v) { return std::round(v * 10000) / 10000; }
std::string qdNumber(std::optional<double> v) { return pelmo::raw(v ? qdRound4(*v) : kQdNull); }

std::string qdParam(const BondCommand& c, const char* AKey) {
    const auto it = c.params.find(AKey);
    return it == c.params.end() ? std::string() : it->second;
}

int qdInt(const BondCommand& c, const char* AKey) {
    const std::string text = qdParam(c, AKey);
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : 0;
}

std::vector<std::string> qdList(const std::string& AText) {
    std::vector<std::string> items;
    for (const std::string& s : platform::text::splitText(AText, ','))
        if (!s.empty())
            items.push_back(s);
    return items;
}

BondService::Report qdTable(const std::vector<pelmo::Column>& AColumns,
                            const std::vector<std::vector<std::string>>& ARows) {
    std::vector<std::string> names;
    for (const pelmo::Column& c : AColumns)
        names.push_back(c.name);
    return {names, pelmo::reportAnswer(pelmo::encodeReport(3, AColumns, ARows))};
}

// The depth's kind of a bond, among its filter's: the inter-bank bonds' by
// their stock type (the policy banks' bonds apart), the exchange bonds' the
// world's (a company's bond with the enterprises').
std::string typeOf(const Security& s, const WorldBond& w) {
    if (kindOf(s) == Kind::InterbankBond) {
        static const std::map<std::string, std::string> byStockType = {
            {"Z", "国债"}, {"F", "政策性银行债"}, {"P", "央行票据"}, {"DQ", "短期融资券"}, {"T", "中期票据"}};
        const auto it = byStockType.find(s.stockType);
        return it == byStockType.end() ? "企业债" : it->second;
    }
    return w.kind == "公司债" ? "企业债" : w.kind;
}

// One dealer's quote of a bond: the bid always, the offer mostly.
struct Quote {
    int dealer = 0;
    double bidYield = 0, bidNet = 0;
    std::optional<double> askYield, askNet;
    std::string time;
};

// A bond on a day: its price and yield, the quotes, the last trade and
// the valuation (either may be missing).
struct Day {
    const QuoteDepthBond* bond = nullptr;
    int day = 0;
    double price = 0, yield = 0;
    std::vector<Quote> quotes;
    std::optional<double> recently, valuation;

    double avg(bool ABid, int AMethod, const std::vector<int>* ADealers = nullptr) const {
        std::vector<double> ys;
        for (const Quote& q : quotes)
            if (!ADealers || std::find(ADealers->begin(), ADealers->end(), q.dealer) != ADealers->end()) {
                if (ABid)
                    ys.push_back(q.bidYield);
                else if (q.askYield)
                    ys.push_back(*q.askYield);
            }
        if (ys.empty())
            return kQdNull;
        std::sort(ys.begin(), ys.end());
        // The best bid is the highest price (lowest yield), the best offer the lowest price.
        if (AMethod == 1)
            return ABid ? ys.front() : ys.back();
        if (AMethod == 2 && ys.size() >= 3)
            ys = std::vector<double>(ys.begin() + 1, ys.end() - 1);
        double sum = 0;
        for (const double y : ys)
            sum += y;
        return sum / static_cast<double>(ys.size());
    }
};

class QuoteDepth : public std::enable_shared_from_this<QuoteDepth> {
public:
    QuoteDepth(const std::vector<Security>& AUniverse, std::uint64_t ASeed, std::shared_ptr<const BondWorld> AWorld)
        : FSeed(ASeed), FWorld(std::move(AWorld)), FBonds(quoteDepthBonds(AUniverse, *FWorld)) {}

    void addTo(BondService& AService) {
        const auto self = shared_from_this();
        AService.addReport("QMA.BondAnalyse2", [self](const BondCommand& c) { return self->bonds(c); });
        AService.addReport("QMA.InstitutionQuot", [self](const BondCommand& c) { return self->institutions(c); });
        AService.addReport("QMA.InstitutionQuotDetail",
                           [self](const BondCommand& c) { return self->institutionQuotes(c); });
        AService.addReport("QMA.InstitutionYield", [self](const BondCommand& c) { return self->yields(c); });
        AService.addReport("QMA.DetailPrice2", [self](const BondCommand& c) { return self->details(c); });
        AService.addReport("QMA.BondInfo", [self](const BondCommand& c) { return self->bondInfo(c); });
        AService.addReport("QMA.BestQuote", [self](const BondCommand& c) { return self->topQuotes(c); });
    }

private:
    std::uint64_t FSeed;
    std::shared_ptr<const BondWorld> FWorld;
    std::vector<QuoteDepthBond> FBonds;

    Day dayOf(const QuoteDepthBond& b, const std::string& ADate) const {
        Day d;
        d.bond = &b;
        Rng rng(mix(FSeed, b.bond->code + "qma" + ADate));
        // The world's market of the analysis day (today without one).
        const int day = bondDayNumberOf(ADate, BondWorldToday());
        d.yield = b.world->MarketYield(day);
        d.price = b.world->CleanPrice(day, d.yield);
        d.day = day;
        const int dealers = static_cast<int>(rng.between(2, 6));
        const int first = static_cast<int>(rng.between(0, kDealerCount - 1));
        for (int k = 0; k < dealers; ++k) {
            Quote q;
            q.dealer = (first + k * 5) % kDealerCount;
            q.bidYield = qdRound4(d.yield + 0.01 + 0.06 * rng.unit());
            q.bidNet = qdRound4(b.world->CleanPrice(d.day, q.bidYield));
            if (rng.unit() > 0.2) {
                q.askYield = qdRound4(d.yield - 0.01 - 0.06 * rng.unit());
                q.askNet = qdRound4(b.world->CleanPrice(d.day, *q.askYield));
            }
            q.time = std::to_string(9 + k) + ":" + std::to_string(10 + rng.between(0, 49)) + ":00";
            d.quotes.push_back(std::move(q));
        }
        if (rng.unit() > 0.15)
            d.recently = d.yield + (rng.unit() - 0.5) * 0.02;
        // The valuation a few basis points off the market, not for every bond.
        if (std::hash<std::string>()(b.bond->code) % 9 != 4)
            d.valuation = d.yield + (rng.unit() - 0.5) * 0.08;
        return d;
    }

    static bool typeWanted(const QuoteDepthBond& b, const std::string& ATypes) {
        const std::vector<std::string> types = qdList(ATypes);
        return types.empty() || std::find(types.begin(), types.end(), "全部债券") != types.end() ||
               std::find(types.begin(), types.end(), b.bondType) != types.end();
    }
    static bool couponWanted(const QuoteDepthBond& b, const std::string& AType) {
        return AType.empty() || AType == "全部债券" || AType == b.world->couponType;
    }
    static std::vector<int> dealersOf(const std::string& ANames) {
        std::vector<int> ids;
        for (const std::string& name : qdList(ANames))
            for (int i = 0; i < kDealerCount; ++i)
                if (name == kDealers[i])
                    ids.push_back(i);
        return ids;
    }
    static bool quotedBy(const Day& d, const std::vector<int>& ADealers) {
        return std::any_of(d.quotes.begin(), d.quotes.end(), [&](const Quote& q) {
            return std::find(ADealers.begin(), ADealers.end(), q.dealer) != ADealers.end();
        });
    }
    std::vector<Day> days(const std::string& ADate) const {
        std::vector<Day> all;
        for (const QuoteDepthBond& b : FBonds)
            all.push_back(dayOf(b, ADate));
        return all;
    }

    BondService::Report bonds(const BondCommand& c) const {
        const std::vector<pelmo::Column> columns = {
            {"code", pelmo::String},          {"name", pelmo::String},        {"bondType", pelmo::String},
            {"couponRate", pelmo::Double},    {"remainYear", pelmo::Double},  {"buyCount", pelmo::Integer},
            {"sellCount", pelmo::Integer},    {"avgBuyYield", pelmo::Double}, {"avgsellYield", pelmo::Double},
            {"recentlyYield", pelmo::Double}, {"CBYield", pelmo::Double},     {"spread", pelmo::Double}};
        const int method = qdInt(c, "avePriceCalcType");
        const bool onRecent = qdInt(c, "rateDiffCalcType") == 1;
        std::vector<std::vector<std::string>> rows;
        for (const Day& d : days(qdParam(c, "date"))) {
            const QuoteDepthBond& b = *d.bond;
            if (!typeWanted(b, qdParam(c, "bondType")) || !couponWanted(b, qdParam(c, "couponType")))
                continue;
            const double buy = d.avg(true, method), sell = d.avg(false, method);
            const std::optional<double> base = onRecent ? d.recently : d.valuation;
            std::optional<double> spread;
            if (base && buy != kQdNull && sell != kQdNull)
                spread = ((buy + sell) / 2 - *base) * 100;
            const auto count = [&](bool ABid) {
                return static_cast<std::int32_t>(std::count_if(
                    d.quotes.begin(), d.quotes.end(), [&](const Quote& q) { return ABid || q.askYield.has_value(); }));
            };
            rows.push_back({qdText(b.bond->code), qdText(b.bond->name), qdText(b.bondType), pelmo::raw(b.world->coupon),
                            pelmo::raw(qdRound4(b.world->Years(d.day))), pelmo::raw(count(true)),
                            pelmo::raw(count(false)),
                            qdNumber(buy == kQdNull ? std::nullopt : std::optional<double>(buy)),
                            qdNumber(sell == kQdNull ? std::nullopt : std::optional<double>(sell)),
                            qdNumber(d.recently), qdNumber(d.valuation), qdNumber(spread)});
        }
        return qdTable(columns, rows);
    }

    BondService::Report institutions(const BondCommand& c) const {
        const std::vector<pelmo::Column> columns = {{"organization", pelmo::String}, {"bondCount", pelmo::Integer},
                                                    {"buyCount", pelmo::Integer},    {"sellCount", pelmo::Integer},
                                                    {"avgBuyYield", pelmo::Double},  {"avgSellYield", pelmo::Double}};
        const std::vector<Day> all = days(qdParam(c, "date"));
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < kDealerCount; ++i) {
            std::int32_t bonds = 0, buys = 0, sells = 0;
            double buySum = 0, sellSum = 0;
            for (const Day& d : all)
                for (const Quote& q : d.quotes)
                    if (q.dealer == i) {
                        ++bonds;
                        ++buys;
                        buySum += q.bidYield;
                        if (q.askYield) {
                            ++sells;
                            sellSum += *q.askYield;
                        }
                    }
            if (bonds == 0)
                continue;
            rows.push_back({qdText(kDealers[i]), pelmo::raw(bonds), pelmo::raw(buys), pelmo::raw(sells),
                            qdNumber(buySum / buys),
                            qdNumber(sells ? std::optional<double>(sellSum / sells) : std::nullopt)});
        }
        return qdTable(columns, rows);
    }

    // The rows of quotes: one per quoting dealer of each bond.
    BondService::Report quoteRows(const std::vector<Day>& ADays, const std::vector<int>* ADealers,
                                  const std::vector<std::string>* ACodes, const std::string& ATypes) const {
        const std::vector<pelmo::Column> columns = {
            {"code", pelmo::String},        {"name", pelmo::String},     {"remainYear", pelmo::Double},
            {"buyCompany", pelmo::String},  {"buyNet", pelmo::Double},   {"buyYield", pelmo::Double},
            {"sellCopmany", pelmo::String}, {"sellNet", pelmo::Double},  {"sellYield", pelmo::Double},
            {"CBYield", pelmo::Double},     {"quoteTime", pelmo::String}};
        std::vector<std::vector<std::string>> rows;
        for (const Day& d : ADays) {
            const QuoteDepthBond& b = *d.bond;
            if (ACodes && std::find(ACodes->begin(), ACodes->end(), b.bond->code) == ACodes->end())
                continue;
            if (!typeWanted(b, ATypes))
                continue;
            for (const Quote& q : d.quotes) {
                if (ADealers && std::find(ADealers->begin(), ADealers->end(), q.dealer) == ADealers->end())
                    continue;
                rows.push_back({qdText(b.bond->code), qdText(b.bond->name), pelmo::raw(qdRound4(b.world->Years(d.day))),
                                qdText(kDealers[q.dealer]), qdNumber(q.bidNet), qdNumber(q.bidYield),
                                qdText(q.askYield ? kDealers[q.dealer] : ""), qdNumber(q.askNet), qdNumber(q.askYield),
                                qdNumber(d.valuation), qdText(q.time)});
            }
        }
        return qdTable(columns, rows);
    }

    BondService::Report institutionQuotes(const BondCommand& c) const {
        const std::vector<int> dealers = dealersOf(qdParam(c, "quoteCompany"));
        return quoteRows(days(qdParam(c, "date")), &dealers, nullptr, qdParam(c, "bondType"));
    }

    BondService::Report details(const BondCommand& c) const {
        const std::vector<Day> all = days(qdParam(c, "date"));
        if (c.params.count("zelmCodes")) {
            const std::vector<std::string> codes = qdList(qdParam(c, "zelmCodes"));
            return quoteRows(all, nullptr, &codes, "");
        }
        // No institution named: every dealer's quotes of the types.
        const std::string names = qdParam(c, "quoteCompany");
        const std::vector<int> dealers = dealersOf(names);
        return quoteRows(all, names.empty() || names == "none" ? nullptr : &dealers, nullptr, qdParam(c, "bondType"));
    }

    BondService::Report yields(const BondCommand& c) const {
        const std::vector<pelmo::Column> columns = {{"code", pelmo::String},          {"name", pelmo::String},
                                                    {"avgBuyYield", pelmo::Double},   {"avgSellYield", pelmo::Double},
                                                    {"recentlyYield", pelmo::Double}, {"CBYield", pelmo::Double},
                                                    {"remainYear", pelmo::Double}};
        const std::vector<int> dealers = dealersOf(qdParam(c, "quoteCompany"));
        std::vector<std::vector<std::string>> rows;
        for (const Day& d : days(qdParam(c, "date"))) {
            if (dealers.empty() || !quotedBy(d, dealers) || !typeWanted(*d.bond, qdParam(c, "bondType")))
                continue;
            const double buy = d.avg(true, 0, &dealers), sell = d.avg(false, 0, &dealers);
            rows.push_back({qdText(d.bond->bond->code), qdText(d.bond->bond->name),
                            qdNumber(buy == kQdNull ? std::nullopt : std::optional<double>(buy)),
                            qdNumber(sell == kQdNull ? std::nullopt : std::optional<double>(sell)),
                            qdNumber(d.recently), qdNumber(d.valuation),
                            pelmo::raw(qdRound4(d.bond->world->Years(d.day)))});
        }
        return qdTable(columns, rows);
    }

    const QuoteDepthBond* find(const std::string& ACode) const {
        for (const QuoteDepthBond& b : FBonds)
            if (b.bond->code == ACode)
                return &b;
        return nullptr;
    }

    BondService::Report bondInfo(const BondCommand& c) const {
        const std::vector<pelmo::Column> columns = {{"code", pelmo::String},       {"name", pelmo::String},
                                                    {"remainYear", pelmo::Double}, {"couponRate", pelmo::Double},
                                                    {"bondType", pelmo::String},   {"couponType", pelmo::String},
                                                    {"CBYield", pelmo::Double},    {"recentlyYield", pelmo::Double}};
        std::vector<std::vector<std::string>> rows;
        if (const QuoteDepthBond* b = find(qdParam(c, "zelmCode"))) {
            const Day d = dayOf(*b, qdParam(c, "date"));
            rows.push_back({qdText(b->bond->code), qdText(b->bond->name), pelmo::raw(qdRound4(b->world->Years(d.day))),
                            pelmo::raw(b->world->coupon), qdText(b->bondType), qdText(b->world->couponType),
                            qdNumber(d.valuation), qdNumber(d.recently)});
        }
        return qdTable(columns, rows);
    }

    // The five best bids and offers side by side: bids by yield rising
    // (highest price first), offers by yield falling.
    BondService::Report topQuotes(const BondCommand& c) const {
        const std::vector<pelmo::Column> columns = {{"buyCompany", pelmo::String}, {"buyNet", pelmo::Double},
                                                    {"buyYield", pelmo::Double},   {"sellCompany", pelmo::String},
                                                    {"sellNet", pelmo::Double},    {"sellYield", pelmo::Double}};
        std::vector<std::vector<std::string>> rows;
        if (const QuoteDepthBond* b = find(qdParam(c, "zelmCode"))) {
            const Day d = dayOf(*b, qdParam(c, "date").empty() ? std::string() : qdParam(c, "date"));
            std::vector<const Quote*> bids, offers;
            for (const Quote& q : d.quotes) {
                bids.push_back(&q);
                if (q.askYield)
                    offers.push_back(&q);
            }
            std::sort(bids.begin(), bids.end(),
                      [](const Quote* a, const Quote* z) { return a->bidYield < z->bidYield; });
            std::sort(offers.begin(), offers.end(),
                      [](const Quote* a, const Quote* z) { return *a->askYield > *z->askYield; });
            for (std::size_t r = 0; r < std::min<std::size_t>(5, std::max(bids.size(), offers.size())); ++r) {
                const Quote* bid = r < bids.size() ? bids[r] : nullptr;
                const Quote* offer = r < offers.size() ? offers[r] : nullptr;
                rows.push_back({qdText(bid ? kDealers[bid->dealer] : ""),
                                qdNumber(bid ? std::optional(bid->bidNet) : std::nullopt),
                                qdNumber(bid ? std::optional(bid->bidYield) : std::nullopt),
                                qdText(offer ? kDealers[offer->dealer] : ""),
                                qdNumber(offer ? offer->askNet : std::nullopt),
                                qdNumber(offer ? offer->askYield : std::nullopt)});
            }
        }
        return qdTable(columns, rows);
    }
};

}  // namespace

std::vector<QuoteDepthBond> quoteDepthBonds(const std::vector<Security>& AUniverse, const BondWorld& AWorld) {
    std::vector<QuoteDepthBond> bonds;
    const auto add = [&](const Security& s) {
        if (const WorldBond* w = AWorld.Find(s.code))
            bonds.push_back({&s, w, typeOf(s, *w)});
    };
    for (const Security& s : AUniverse)
        if (kindOf(s) == Kind::InterbankBond)
            add(s);
    for (const Security& s : AUniverse)
        if (kindOf(s) == Kind::Bond && bonds.size() < kListedBonds)
            add(s);
    return bonds;
}

void AddQuoteDepthReports(BondService& AService, const std::vector<Security>& AUniverse, std::uint64_t ASeed) {
    std::make_shared<QuoteDepth>(AUniverse, ASeed, AService.world())->addTo(AService);
}

}  // namespace testkit::standin
