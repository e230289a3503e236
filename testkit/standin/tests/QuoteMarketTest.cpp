// The stand-in market against the market-data client's own request builders
// and decoders, on a fixed clock.
#include "testkit/standin/CorporateActions.h"
#include "testkit/standin/QuoteMarket.h"

#include "tavro/CodeRules.h"
#include "tavro/DecodedPacket.h"
#include "tavro/HisDataInfo.h"
#include "tavro/MessageDecoder.h"
#include "tavro/RequestBuilders.h"
#include "tavro/ServiceRecords.h"
#include "testkit/Paths.h"
#include "testkit/QuoteServer.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace {

using namespace std::chrono;
using testkit::standin::QuoteMarket;
namespace q = testkit::quote;

// A moment given on the servers' clock (UTC+8).
system_clock::time_point serverTime(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
    return sys_days{year{y} / m / d} + hours(hh - 8) + minutes(mm) + seconds(ss);
}

// Wednesday 4 March 2026, 10:15:30 in Shanghai.
const auto kNow = serverTime(2026, 3, 4, 10, 15, 30);

testkit::QuoteFrame request(const tavro::PacketPtr& p, size_t connection = 1) {
    EXPECT_TRUE(p);
    const std::string bytes(p->bytes());
    return {connection, q::frameType(bytes), bytes};
}

// The one answer to a request, decoded by the client.
std::unique_ptr<tavro::DecodedMessage> decodeOnly(const std::vector<std::string>& frames) {
    EXPECT_EQ(frames.size(), 1u);
    if (frames.empty())
        return nullptr;
    auto d =
        std::make_unique<tavro::DecodedMessage>(reinterpret_cast<const uint8_t*>(frames[0].data()), frames[0].size());
    EXPECT_TRUE(d->ok());
    return d;
}

double marketNumber(const tavro::CFieldValue& v) {
    return v.type == tavro::fvDouble ? v.value.d : static_cast<double>(v.value.i64);
}

// Values of the first list by field id.
std::map<int, double> valuesOf(const tavro::CDecodedPacket& p) {
    std::map<int, double> out;
    const tavro::CValueList* l = p.valueLists.first;
    for (int32_t i = 0; l && i < l->count; ++i)
        out[l->values[i].id] = marketNumber(l->values[i]);
    return out;
}

// A column of the first table by field id.
std::vector<double> columnOf(const tavro::CDecodedPacket& p, int id) {
    std::vector<double> out;
    const tavro::CDataTable* t = p.tables.first;
    for (int32_t c = 0; t && c < t->fieldCount; ++c)
        if (t->fieldIds[c] == id)
            for (int32_t r = 0; r < t->rowCount; ++r)
                out.push_back(t->fieldTypes[c] == tavro::fvDouble ? t->columns[c][r].d
                                                                  : static_cast<double>(t->columns[c][r].i64));
    return out;
}

tavro::HisDataInfo history(const char* code, uint8_t kind, uint8_t style, uint8_t period) {
    tavro::HisDataInfo info{};
    std::strncpy(info.code, code, sizeof info.code - 1);
    info.hisKind = kind;
    info.requestStyle = style;
    info.period = period;
    return info;
}

tavro::SymbolRecord symbol(const char* code, std::vector<uint16_t> ids) {
    tavro::SymbolRecord r;
    std::strncpy(r.code, code, sizeof r.code - 1);
    r.SetIds(ids.data(), static_cast<int32_t>(ids.size()));
    return r;
}

// Every kind the quote pages show, each read by the client's own code rules
// as that kind and at its decimals, and each code the client can write.
TEST(StandinUniverse, SeededSecuritiesOfEveryKindTheClientReadsAsSuch) {
    using testkit::standin::Kind;
    const auto universe = testkit::standin::makeUniverse(1, 202603);
    EXPECT_GT(universe.size(), 4800u);
    EXPECT_LT(universe.size(), 5400u);
    struct Expect {
        std::set<std::string> types;
        int decimals;
        std::string stockType;
        size_t least;
    };
    const std::map<Kind, Expect> expect = {
        {Kind::Share, {{"stock_a"}, 2, "A", 3500}},
        {Kind::Index, {{"index_sh", "index_sz"}, 2, "S", 50}},
        {Kind::BShare, {{"stock_b"}, 3, "B", 80}},
        {Kind::Fund, {{"etf", "lof", "close_fund"}, 3, "J", 250}},
        {Kind::OpenFund, {{"open_fund"}, 4, "J", 100}},
        {Kind::Bond, {{"bond_sh", "bond_sz"}, 3, "", 150}},
        {Kind::Convertible, {{"bond_sh", "bond_sz"}, 3, "K", 100}},
        {Kind::Repo, {{"bond_r"}, 3, "", 18}},
        {Kind::Warrant, {{"warrant"}, 3, "QZ", 40}},
        {Kind::IndexFuture, {{"futures"}, 2, "FU", 20}},
        {Kind::CommodityFuture, {{"futures"}, 2, "FU", 70}},
        {Kind::HKShare, {{"HK"}, 3, "X", 180}},
        {Kind::HKIndex, {{"HI"}, 2, "S", 4}},
        {Kind::Forex, {{"FX"}, 4, "FX", 9}},
        // The client reads a few inter-bank numbers as exchange bonds' types.
        {Kind::InterbankBond, {{"bond_ib", "bond_sh", "bond_sz"}, 4, "", 10}},
        // Repo contracts have letters for numbers: the client reads them by the market alone.
        {Kind::InterbankRepo, {{"IB"}, 4, "", 10}},
    };
    std::map<Kind, size_t> counts;
    std::set<std::string> codes, names;
    for (const auto& s : universe) {
        SCOPED_TRACE(s.code);
        EXPECT_TRUE(codes.insert(s.code).second);
        if (!s.code.ends_with(".HK")) {  // a company listed in both markets has one name
            EXPECT_TRUE(names.insert(s.name).second) << s.name;
        }
        const Kind kind = testkit::standin::kindOf(s);
        ASSERT_TRUE(expect.count(kind));
        const Expect& e = expect.at(kind);
        ++counts[kind];
        // The decoders pick columns and decimals by the code alone.
        EXPECT_TRUE(e.types.count(tavro::GetSecurityTypeName(s.code))) << tavro::GetSecurityTypeName(s.code);
        EXPECT_EQ(tavro::GetCodeDecimals(s.code), e.decimals);
        EXPECT_EQ(testkit::standin::priceDecimals(s.code), e.decimals);
        const std::string type = testkit::standin::stockTypeOf(s);
        if (!e.stockType.empty()) {
            EXPECT_EQ(type, e.stockType);
        } else if (kind == Kind::InterbankBond) {
            EXPECT_TRUE(type == "Z" || type == "F" || type == "T" || type == "DQ" || type == "P") << type;
        } else if (kind == Kind::Repo || kind == Kind::InterbankRepo) {
            // The fee rules read pledge-style "G", outright "M", lending "CJ".
            const std::string want = s.code.starts_with("IBO")                               ? "CJ"
                                     : s.code.starts_with("OR") || s.code.starts_with("202") ? "M"
                                                                                             : "G";
            EXPECT_EQ(type, want);
        } else {
            EXPECT_TRUE(type == "Z" || type == "Q") << type;
        }
        EXPECT_EQ(s.index, kind == Kind::Index || kind == Kind::HKIndex);
        EXPECT_FALSE(s.name.empty());
        EXPECT_GT(s.basePrice, 0);
        // A code the client writes in a form of its own reads back the same.
        const auto sub = symbol(s.code.c_str(), {3});
        const auto frame = request(tavro::BuildQuoteRequest(&sub, 1));
        const auto read = q::readQuoteRequest(frame.bytes);
        ASSERT_TRUE(read && read->size() == 1);
        EXPECT_EQ(read->front().code, s.code);
    }
    for (const auto& [kind, e] : expect)
        EXPECT_GE(counts[kind], e.least) << static_cast<int>(kind);
    for (const char* code : {"600000.SH", "000001.SZ", "000001.SH", "399001.SZ", "300750.SZ", "688981.SH", "0700.HK",
                             "HSI.HI", "IF00.CFE", "IF2603.CFE", "CU00.SHF", "SR00.CZC", "204001.SH"})
        EXPECT_TRUE(codes.count(code)) << code;
    EXPECT_EQ(universe[0].name, "上证指数");

    const auto again = testkit::standin::makeUniverse(1, 202603);
    const auto other = testkit::standin::makeUniverse(2, 202603);
    ASSERT_EQ(again.size(), universe.size());
    size_t same = 0, differs = 0;
    for (size_t i = 0; i < universe.size(); ++i) {
        same += universe[i].code == again[i].code && universe[i].name == again[i].name &&
                universe[i].basePrice == again[i].basePrice;
        differs +=
            i >= other.size() || universe[i].code != other[i].code || universe[i].basePrice != other[i].basePrice;
    }
    EXPECT_EQ(same, universe.size());
    EXPECT_GT(differs, 1000u);
}

// The sector tree: top-level groups with their sectors, members of the
// right kinds, parents before children.
TEST(StandinUniverse, SystemSectorsGroupTheUniverse) {
    using testkit::standin::Kind;
    const auto universe = testkit::standin::makeUniverse(1, 202603);
    std::map<std::string, const testkit::standin::Security*> byCode;
    for (const auto& s : universe)
        byCode[s.code] = &s;
    const auto rows = testkit::standin::makeSectors(universe);
    std::map<std::string, const testkit::standin::SectorRow*> byName;
    std::set<std::string> ids{"0"};
    std::vector<std::string> top;
    for (const auto& r : rows) {
        EXPECT_TRUE(ids.count(r.parent)) << r.name;
        EXPECT_TRUE(ids.insert(r.id).second) << r.id;
        EXPECT_TRUE(byName.emplace(r.name, &r).second) << r.name;
        if (r.parent == "0") {
            top.push_back(r.name);
            EXPECT_TRUE(r.codes.empty()) << r.name;
        } else if (r.name != "银行理财产品" && !r.name.ends_with("所回购") && r.name != "银行间回购") {
            // Bank wealth products come from the data broker's query, not the
            // code file; a market's repos are in its kinds' sectors.
            EXPECT_FALSE(r.codes.empty()) << r.name;
        }
        for (const auto& code : r.codes)
            EXPECT_TRUE(byCode.count(code)) << r.name << " " << code;
    }
    EXPECT_EQ(top, (std::vector<std::string>{"沪深股票", "指数", "基金", "债券", "权证", "期货", "港股", "外汇",
                                             "理财产品"}));
    const auto kinds = [&](const char* name) {
        std::set<Kind> out;
        for (const auto& code : byName.at(name)->codes)
            out.insert(testkit::standin::kindOf(*byCode.at(code)));
        return out;
    };
    EXPECT_EQ(kinds("全部A股"), std::set<Kind>{Kind::Share});
    EXPECT_EQ(byName.at("全部A股")->codes.size(),
              byName.at("上证A股")->codes.size() + byName.at("深证A股")->codes.size());
    EXPECT_EQ(byName.at("沪深300")->codes.size(), 300u);
    EXPECT_EQ(byName.at("上证50")->codes.size(), 50u);
    for (const auto& code : byName.at("创业板")->codes)
        EXPECT_TRUE(code.starts_with("30") && code.ends_with(".SZ")) << code;
    for (const auto& code : byName.at("科创板")->codes)
        EXPECT_TRUE(code.starts_with("688") || code.starts_with("689")) << code;
    for (const auto& code : byName.at("中小企业板")->codes)
        EXPECT_TRUE(code.starts_with("002")) << code;
    EXPECT_EQ(kinds("沪深B股"), std::set<Kind>{Kind::BShare});
    EXPECT_EQ(kinds("沪深指数"), std::set<Kind>{Kind::Index});
    EXPECT_EQ(kinds("开放式基金"), std::set<Kind>{Kind::OpenFund});
    EXPECT_EQ(kinds("可转债"), std::set<Kind>{Kind::Convertible});
    EXPECT_EQ(kinds("国债回购"), std::set<Kind>{Kind::Repo});
    // The repo calculators' trees: a market's repos, each kind below it.
    EXPECT_EQ(kinds("银行间质押式回购"), std::set<Kind>{Kind::InterbankRepo});
    EXPECT_EQ(kinds("银行间买断式回购"), std::set<Kind>{Kind::InterbankRepo});
    EXPECT_TRUE(byName.at("银行间回购")->codes.empty());
    EXPECT_EQ(kinds("上交所买断式回购"), std::set<Kind>{Kind::Repo});
    EXPECT_EQ(kinds("深交所质押式回购"), std::set<Kind>{Kind::Repo});
    EXPECT_EQ(kinds("股指期货"), std::set<Kind>{Kind::IndexFuture});
    EXPECT_EQ(kinds("港股主板"), std::set<Kind>{Kind::HKShare});
    EXPECT_EQ(kinds("港股指数"), std::set<Kind>{Kind::HKIndex});
    EXPECT_EQ(kinds("行业指数"), std::set<Kind>{Kind::Index});
    EXPECT_EQ(kinds("外汇行情"), std::set<Kind>{Kind::Forex});
    EXPECT_EQ(byName.at("行业指数")->codes.size(), 20u);
    EXPECT_GT(byName.at("H股")->codes.size(), 20u);
    // The stock-type map's default sectors are sectors.
    for (const char* name : {"上证A股", "深证A股", "上证指数", "深证指数"})
        EXPECT_TRUE(byName.count(name)) << name;
    // The sector types the report pages key their definitions by.
    EXPECT_EQ(byName.at("全部A股")->type, 0);
    EXPECT_EQ(byName.at("沪深B股")->type, 1);
    EXPECT_EQ(byName.at("开放式基金")->type, 6);
    EXPECT_EQ(byName.at("封闭式基金")->type, 7);
    EXPECT_EQ(byName.at("国债")->type, 10);
    EXPECT_EQ(byName.at("企业债")->type, 11);
    EXPECT_EQ(byName.at("可转债")->type, 12);
    EXPECT_EQ(byName.at("港股主板")->type, 15);
    EXPECT_EQ(byName.at("上证权证")->type, 21);
    EXPECT_EQ(byName.at("外汇行情")->type, 40);
}

TEST(StandinMarket, YearsOfBarsAndTheDaysMinutesOnTheServersClock) {
    QuoteMarket market(testkit::standin::makeUniverse(1), 1, kNow);
    EXPECT_EQ(market.today(), 20260304);
    for (const auto& s : testkit::standin::makeUniverse(1)) {
        const auto bars = market.dayBars(s.code);
        const auto kind = testkit::standin::kindOf(s);
        const bool future =
            kind == testkit::standin::Kind::IndexFuture || kind == testkit::standin::Kind::CommodityFuture;
        if (future) {
            ASSERT_GE(bars.size(), 259u) << s.code;  // weekdays of a year, and today
            EXPECT_LE(bars.size(), 263u);
            EXPECT_GE(bars.front().date, 20250304);
        } else {
            // The weekdays from 1 January 2015 (a Thursday) to 3 March 2026, and today.
            ASSERT_EQ(bars.size(), 2915u) << s.code;
            EXPECT_EQ(bars.front().date, 20150101);
        }
        EXPECT_EQ(bars.back().date, 20260304);
        // Eleven years of moves keep a price within the range a security
        // keeps, beside what its bonus and transferred shares divided it by.
        const auto [lowest, highest] = std::minmax_element(
            bars.begin(), bars.end(), [](const auto& a, const auto& b) { return a.close < b.close; });
        double split = 1;
        for (const testkit::standin::Payout& p : testkit::standin::payoutsOf(s, 1, 20260303))
            split *= 1 + (p.bonusPer10 + p.transferPer10) / 10.0;
        EXPECT_LT(double(highest->close), 8.0 * split * double(lowest->close)) << s.code;
        // The bars are ex-rights of the payouts: a division of at least 1.3
        // shares for one drops the price by more than a day's limit can.
        for (const testkit::standin::Payout& p : testkit::standin::payoutsOf(s, 1, 20260303)) {
            const auto ex = std::find_if(bars.begin(), bars.end(), [&](const auto& b) { return b.date == p.exDate; });
            ASSERT_TRUE(ex != bars.end() && ex != bars.begin()) << s.code << " " << p.exDate;
            if (p.bonusPer10 + p.transferPer10 > 0) {
                EXPECT_GT(double((ex - 1)->close), 1.15 * double(ex->close)) << s.code << " " << p.exDate;
            }
        }
        for (size_t i = 0; i < bars.size(); ++i) {
            const auto& b = bars[i];
            EXPECT_TRUE(b.low > 0 && b.low <= std::min(b.open, b.close) && b.high >= std::max(b.open, b.close))
                << s.code << " " << b.date;
            if (i > 0) {
                EXPECT_LT(bars[i - 1].date, b.date);
            }
            if (i + 1 < bars.size()) {
                const auto day = weekday{testkit::dayOf(b.date)};
                EXPECT_TRUE(day != Saturday && day != Sunday) << b.date;
            }
        }
        // 09:30 to 10:15 at 10:15:30; commodities, exchange rates and
        // inter-bank bonds from 09:00; open-end funds do not trade.
        const auto minutes = market.minutes(s.code);
        if (kind == testkit::standin::Kind::OpenFund) {
            EXPECT_TRUE(minutes.empty());
            continue;
        }
        const bool nine = kind == testkit::standin::Kind::CommodityFuture || kind == testkit::standin::Kind::Forex ||
                          kind == testkit::standin::Kind::InterbankBond ||
                          kind == testkit::standin::Kind::InterbankRepo;
        ASSERT_EQ(minutes.size(), nine ? 76u : 46u) << s.code;
        EXPECT_EQ(minutes.front().time, nine ? 90000 : 93000);
        EXPECT_EQ(minutes.back().time, 101500);
        EXPECT_EQ(minutes.back().close, bars.back().close);
    }

    // The sessions decide how many minutes a day has at a time of day.
    struct Case {
        int hh, mm;
        size_t minutes;
        int32_t trading;
    } cases[] = {{8, 0, 1, 93000},     {9, 30, 1, 93000},    {11, 30, 121, 113000}, {12, 10, 121, 113000},
                 {13, 0, 122, 130000}, {15, 0, 242, 150000}, {16, 40, 242, 150000}};
    for (const auto& c : cases) {
        const auto at = serverTime(2026, 3, 4, c.hh, c.mm, 0);
        QuoteMarket m({{"600000.SH", "浦发银行", "SPD Bank", false, 1000}}, 1, at);
        EXPECT_EQ(m.minutes("600000.SH").size(), c.minutes) << c.hh << ":" << c.mm;
        EXPECT_EQ(testkit::standin::tradingTime(testkit::serverClockOf(at).time), c.trading);
    }
    // A start with no market time keeps a time inside the sessions and
    // moves any other to ten o'clock.
    for (const auto& [time, start] : {std::pair{93000, 93000},
                                      {112959, 112959},
                                      {113000, 100000},
                                      {120000, 100000},
                                      {130000, 130000},
                                      {145959, 145959},
                                      {150000, 100000},
                                      {21300, 100000},
                                      {0, 100000},
                                      {92959, 100000}})
        EXPECT_EQ(testkit::standin::sessionClockStart(time), start) << time;
    // Hong Kong trades 09:30-12:00 and 13:00-16:00, commodities 09:00-10:15,
    // 10:30-11:30 and 13:30-15:00.
    using testkit::standin::Kind;
    using testkit::standin::tradingPeriods;
    for (const auto& [kind, time, trading] : {std::tuple{Kind::HKShare, 121500, 120000},
                                              {Kind::HKShare, 153000, 153000},
                                              {Kind::HKShare, 170000, 160000},
                                              {Kind::CommodityFuture, 85000, 90000},
                                              {Kind::CommodityFuture, 102000, 101500},
                                              {Kind::CommodityFuture, 131000, 113000},
                                              {Kind::OpenFund, 100000, 150000}})
        EXPECT_EQ(testkit::standin::tradingTime(tradingPeriods(kind), time), trading) << time;
    // 20:00 UTC is already tomorrow in Shanghai.
    const auto late = testkit::serverClockOf(sys_days{year{2026} / 3 / 4} + hours(20));
    EXPECT_EQ(late.date, 20260305);
    EXPECT_EQ(late.time, 40000);

    // A new day: yesterday becomes a bar after the years before, the
    // minutes start again from yesterday's close.
    const auto before = market.dayBars("600000.SH");
    market.tick(serverTime(2026, 3, 5, 9, 31, 10));
    const auto after = market.dayBars("600000.SH");
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.front().date, 20150101);
    EXPECT_EQ(after[after.size() - 2].date, 20260304);
    EXPECT_EQ(after[after.size() - 2].close, before.back().close);
    EXPECT_EQ(after.back().date, 20260305);
    EXPECT_EQ(market.minutes("600000.SH").size(), 2u);
}

TEST(StandinMarket, AnswersTheClientsRequestsAndPushesEachSecond) {
    QuoteMarket market(testkit::standin::makeUniverse(1), 1, kNow);
    const auto minutes = market.minutes("600000.SH");
    const auto days = market.dayBars("600000.SH");

    // A subscription: the values now, under the request's id.
    const auto sub = symbol("600000.SH", {1, 2, 3, 4, 8, 79, 92});
    const auto subscribe = request(tavro::BuildSubscribeMessage(&sub, 1, nullptr, 0));
    auto answer = decodeOnly(market.answer(subscribe));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->type(), 24);
    EXPECT_EQ(answer->requestId(), q::requestId(subscribe.bytes));
    auto* packet = answer->as<tavro::CDecodedPacket>();
    ASSERT_TRUE(packet->valueLists.first);
    EXPECT_STREQ(packet->valueLists.first->code, "600000.SH");
    auto values = valuesOf(*packet);
    EXPECT_EQ(values.size(), 7u);
    EXPECT_EQ(values[1], 20260304);
    EXPECT_EQ(values[2], 101530);
    EXPECT_DOUBLE_EQ(values[3], minutes.back().close / 100.0);
    EXPECT_DOUBLE_EQ(values[4], days[days.size() - 2].close / 100.0);
    EXPECT_GT(values[8], 0);
    EXPECT_NEAR(values[79], values[3], values[3] * 0.2);

    // The next second: only subscribed fields, the time on, the volume up.
    const auto pushes = market.tick(kNow + seconds(1));
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].first, 1u);
    auto push = decodeOnly({pushes[0].second});
    ASSERT_TRUE(push);
    EXPECT_EQ(push->type(), 64);
    const auto pushed = valuesOf(*push->as<tavro::CDecodedPacket>());
    EXPECT_EQ(pushed.at(2), 101531);
    EXPECT_GT(pushed.at(8), values[8]);
    // The second's trade comes with its own volume (the day's rise) and
    // side, unasked, so that the client can add it to the day's ticks.
    EXPECT_EQ(pushed.at(10), pushed.at(8) - values[8]);
    EXPECT_TRUE(pushed.at(56) == 0 || pushed.at(56) == 1) << pushed.at(56);
    for (const auto& [id, v] : pushed)
        EXPECT_TRUE(id == 2 || id == 3 || id == 8 || id == 10 || id == 56 || id == 79 || id == 92) << id;
    const double now = market.minutes("600000.SH").back().close / 100.0;
    EXPECT_DOUBLE_EQ(pushed.count(3) ? pushed.at(3) : values[3], now);
    // Another connection subscribed nothing; a closed one gets nothing more.
    market.closed(1);
    EXPECT_TRUE(market.tick(kNow + seconds(2)).empty());

    // A quote request.
    const auto quote = symbol("399001.SZ", {3, 4});
    answer = decodeOnly(market.answer(request(tavro::BuildQuoteRequest(&quote, 1))));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->type(), 33);
    EXPECT_GT(valuesOf(*answer->as<tavro::CDecodedPacket>())[4], 1000);

    // History in every form the client asks it: type, kind, period, rows.
    const auto today = market.dayBars("600000.SH");
    // Minute bars begin with the two previous trading days' whole sessions:
    // 241 minutes each (the opening one and four hours), 49 bars of five.
    const size_t todaysFiveMinuteBars = (market.minutes("600000.SH").size() + 4) / 5,
                 fiveMinuteBars = 2 * 49 + todaysFiveMinuteBars;
    struct Case {
        tavro::HisDataInfo info;
        int type, kind, period;
        size_t rows;
        int priceId;
    } cases[] = {
        {history("600000.SH", 2, 1, 10), 21, 2, 10, today.size(), 3},  // day bars
        {history("600000.SH", 2, 1, 3), 21, 2, 3, fiveMinuteBars, 3},  // five-minute bars
        {history("600000.SH", 1, 0, 0), 21, 1, 2, 46, 3},              // the day's minutes
        {history("600000.SH", 3, 2, 0), 21, 3, 0, 48, 3},              // a trade a minute, then a second
        {history("600000.SH", 2, 100, 10), 3, 2, 10, today.size(), 3},
        {history("600000.SH", 2, 100, 3), 5, 2, 3, fiveMinuteBars, 3},
        {history("600000.SH", 1, 100, 0), 17, 1, 2, 46, 3},
        {history("000001.SH", 1, 100, 0), 17, 1, 2, 46, 3},
        {history("399999.SZ", 2, 1, 10), 21, 2, 10, 0, 3},  // a code the market does not know
    };
    for (const auto& c : cases) {
        const auto r = request(tavro::BuildHistoryRequest(c.info));
        EXPECT_EQ(r.type, c.type);
        answer = decodeOnly(market.answer(r));
        ASSERT_TRUE(answer) << c.type;
        EXPECT_EQ(answer->requestId(), q::requestId(r.bytes));
        const auto& p = *answer->as<tavro::CDecodedPacket>();
        ASSERT_TRUE(p.tables.first) << c.type << " " << c.info.code;
        EXPECT_EQ(p.tables.first->kind, c.kind);
        EXPECT_EQ(p.tables.first->period, c.period) << c.type;
        EXPECT_EQ(static_cast<size_t>(p.tables.first->rowCount), c.rows) << c.type;
        const auto prices = columnOf(p, c.priceId);
        if (c.rows == 0)
            continue;
        ASSERT_EQ(prices.size(), c.rows);
        const q::Bar last = std::string(c.info.code) == "600000.SH" ? today.back() : market.dayBars(c.info.code).back();
        EXPECT_DOUBLE_EQ(prices.back(), last.close / 100.0) << c.type;
        if (c.kind == 1 && c.type == 21) {  // the day's minutes in a table are dated today
            const auto dates = columnOf(p, 1);
            ASSERT_EQ(dates.size(), c.rows);
            EXPECT_EQ(dates.back(), market.today());
        }
        if (c.kind == 2 && c.period == 10) {
            EXPECT_EQ(columnOf(p, 1).front(), today.front().date);
            // Lots and thousands on the short form.
            EXPECT_EQ(columnOf(p, 8).back(), c.type == 3 ? last.volume / 100 * 100 : last.volume);
            EXPECT_DOUBLE_EQ(columnOf(p, 5).front(), today.front().open / 100.0);
        }
    }
    // Minute bars keep to the request's days: today's alone, or a past
    // day's whole session ending at that day's close.
    const q::Bar& yesterday = today[today.size() - 2];
    const struct {
        int32_t start, end;
        size_t rows;
        int32_t date;
        int64_t close;
    } spans[] = {{market.today(), 0, todaysFiveMinuteBars, market.today(), today.back().close},
                 {yesterday.date, yesterday.date, 49, yesterday.date, yesterday.close}};
    for (const auto& c : spans) {
        tavro::HisDataInfo info = history("600000.SH", 2, 1, 3);
        info.start = c.start;
        info.end = c.end;
        answer = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(info))));
        ASSERT_TRUE(answer);
        const auto& p = *answer->as<tavro::CDecodedPacket>();
        ASSERT_TRUE(p.tables.first);
        const auto dates = columnOf(p, 1), closes = columnOf(p, 3);
        ASSERT_EQ(dates.size(), c.rows) << c.start;
        EXPECT_EQ(dates.front(), c.date);
        EXPECT_EQ(dates.back(), c.date);
        EXPECT_DOUBLE_EQ(closes.back(), c.close / 100.0) << c.start;
    }
}

// A bar answer carries the server's word on its completeness: the newest
// part always (every span is served up to its end), the oldest when the
// span starts at or before the first bar the market holds for the period.
// A span inside the history without bars (a weekend) is not the oldest.
TEST(StandinMarket, ABarAnswerSaysWhenNothingOlderExists) {
    QuoteMarket market(testkit::standin::makeUniverse(1), 1, kNow);
    const auto days = market.dayBars("600000.SH");
    ASSERT_GT(days.size(), 200u);
    const auto status = [](const tavro::CDataTable& t) {
        return std::pair{t.StatusFlag(tavro::kHistoryStatusNewField), t.StatusFlag(tavro::kHistoryStatusOldField)};
    };
    struct Case {
        const char* what;
        uint8_t period;  // 10 day bars, 3 five-minute bars
        int32_t start, end;
        bool rows;
        int32_t oldest;
    };
    // The five-minute bars run over the two trading days before today.
    const int32_t firstMinuteDay = days[days.size() - 3].date, before = days[days.size() - 4].date;
    // A weekend inside the day history: the Saturday after a Friday.
    int32_t saturday = 0, sunday = 0;
    for (size_t i = 1; i + 1 < days.size() && !saturday; ++i)
        if (days[i].date / 100 == days[i + 1].date / 100 && days[i + 1].date - days[i].date == 3)
            saturday = days[i].date + 1, sunday = days[i].date + 2;
    ASSERT_NE(saturday, 0);
    for (const Case& c : std::initializer_list<Case>{
             {"the newest minutes", 3, market.today(), 0, true, 0},
             {"the minutes of the first day", 3, firstMinuteDay, firstMinuteDay, true, 1},
             {"minutes before the first day", 3, before, before, false, 1},
             {"all day bars", 10, 0, 0, true, 1},
             {"the latest day bars", 10, days[days.size() - 10].date, 0, true, 0},
             {"a weekend inside the day bars", 10, saturday, sunday, false, 0},
             {"days before the first", 10, days.front().date - 10, days.front().date - 1, false, 1},
         }) {
        tavro::HisDataInfo info = history("600000.SH", 2, 1, c.period);
        info.start = c.start;
        info.end = c.end;
        auto answer = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(info))));
        ASSERT_TRUE(answer) << c.what;
        const auto& p = *answer->as<tavro::CDecodedPacket>();
        ASSERT_TRUE(p.tables.first) << c.what;
        EXPECT_EQ(p.tables.first->rowCount > 0, c.rows) << c.what;
        EXPECT_EQ(status(*p.tables.first), std::pair(1, c.oldest)) << c.what;
    }
}

// Funds, B shares, warrants, bonds and Hong Kong shares are quoted in
// thousandths: wherever a message states no unit the client scales a price
// by the code's own decimals, so every answer and push must read the same
// price as the minute table, which states its unit. Futures volumes and
// amounts travel at units of their own, which the client takes back.
TEST(StandinMarket, PricesAndVolumesReadTheSameInEveryMessageWhateverTheKind) {
    const std::vector<testkit::standin::Security> universe = {
        {"600036.SH", "招商银行", "CMB", false, 3000},
        {"510050.SH", "50ETF", "SSE50ETF", false, 280},
        {"510051.SH", "50ETF净值", "SSE50IOPV", false, 141},
        {"159901.SZ", "深100ETF", "SZ100ETF", false, 350},
        {"900901.SH", "云赛B股", "Yunsai B", false, 40},
        {"580010.SH", "长江CWB1", "Warrant", false, 150},
        {"122001.SH", "19华夏01", "Bond", false, 10000},
        {"110030.SH", "华夏转债", "Convertible", false, 12000},
        {"204001.SH", "GC001", "Repo", false, 200},
        {"0700.HK", "腾讯控股", "Tencent", false, 42000},
        {"IF2603.CFE", "沪深300期指2603", "IF", false, 380000},
        {"CU2605.SHF", "沪铜2605", "Copper", false, 7800000},
    };
    QuoteMarket market(universe, 1, kNow);
    const std::vector<uint16_t> ids = {3, 4, 6, 7, 8, 11, 21, 59, 79};
    for (const auto& security : universe) {
        const char* code = security.code.c_str();
        SCOPED_TRACE(security.code);
        EXPECT_EQ(tavro::GetCodeDecimals(code), testkit::standin::priceDecimals(code));
        const auto sub = symbol(code, ids);
        auto answer = decodeOnly(market.answer(request(tavro::BuildSubscribeMessage(&sub, 1, nullptr, 0))));
        ASSERT_TRUE(answer);
        const auto values = valuesOf(*answer->as<tavro::CDecodedPacket>());
        const auto days = market.dayBars(code);
        const auto minutes = market.minutes(code);
        const double last = minutes.back().close / 100.0;
        EXPECT_DOUBLE_EQ(values.at(3), last);
        EXPECT_DOUBLE_EQ(values.at(4), days[days.size() - 2].close / 100.0);
        EXPECT_DOUBLE_EQ(values.at(6), days.back().high / 100.0);
        EXPECT_DOUBLE_EQ(values.at(7), days.back().low / 100.0);
        // A step either side of the last trade: a cent, a fifth of a point
        // for index futures, ten yuan for copper.
        const double step = security.code == "IF2603.CFE" ? 0.2 : security.code == "CU2605.SHF" ? 10 : 0.01;
        EXPECT_NEAR(values.at(21) - values.at(11), step, 1e-9);
        EXPECT_NEAR(std::min(std::abs(values.at(11) - last), std::abs(values.at(21) - last)), 0, 1e-9);
        EXPECT_NEAR(values.at(79), last, last * 0.2);
        int64_t volume = 0;
        for (const auto& m : minutes)
            volume += m.volume;
        EXPECT_EQ(values.at(8), volume);
        EXPECT_EQ(days.back().volume, volume);
        EXPECT_NEAR(values.at(59), days.back().amount, 1);

        // The minutes as a table (a unit of their own), as the intraday
        // answer and the last trade all end at the last price.
        for (const auto& info : {history(code, 1, 0, 0), history(code, 1, 100, 0), history(code, 3, 100, 0)}) {
            answer = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(info))));
            ASSERT_TRUE(answer);
            const auto prices = columnOf(*answer->as<tavro::CDecodedPacket>(), 3);
            ASSERT_FALSE(prices.empty()) << answer->type();
            EXPECT_DOUBLE_EQ(prices.back(), last) << answer->type();
        }
        // The day's minutes and the day bars read the market's volumes.
        answer = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(history(code, 1, 0, 0)))));
        ASSERT_TRUE(answer);
        const auto minuteVolumes = columnOf(*answer->as<tavro::CDecodedPacket>(), 8);
        ASSERT_EQ(minuteVolumes.size(), minutes.size());
        EXPECT_EQ(minuteVolumes.back(), minutes.back().volume);
        answer = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(history(code, 2, 1, 10)))));
        ASSERT_TRUE(answer);
        const auto dayVolumes = columnOf(*answer->as<tavro::CDecodedPacket>(), 8);
        ASSERT_EQ(dayVolumes.size(), days.size());
        EXPECT_EQ(dayVolumes.front(), days.front().volume);
    }
    // A second of trading pushes the new prices at the same scale.
    int pushed = 0;
    for (int i = 1; i <= 5; ++i)
        for (const auto& [connection, frame] : market.tick(kNow + seconds(i))) {
            auto push = decodeOnly({frame});
            ASSERT_TRUE(push);
            for (const tavro::CValueList* l = push->as<tavro::CDecodedPacket>()->valueLists.first; l; l = l->next) {
                const auto minutes = market.minutes(l->code);
                int64_t volume = 0;
                for (const auto& m : minutes)
                    volume += m.volume;
                for (int32_t k = 0; k < l->count; ++k) {
                    if (l->values[k].id == 3) {
                        ++pushed;
                        EXPECT_DOUBLE_EQ(marketNumber(l->values[k]), minutes.back().close / 100.0) << l->code;
                    }
                    if (l->values[k].id == 8) {
                        EXPECT_EQ(marketNumber(l->values[k]), volume) << l->code;
                    }
                }
            }
        }
    EXPECT_GT(pushed, 0);
}

// The exchange rates the cross-rate table names (etc/HQ/FXC.xml) quote at
// four decimals with a bid and an offer a pip apart, move by the pip, push
// their time as the plain number the client reads for them, carry no volume
// and keep their bars at the same four decimals.
// A share's live moves are those of its history's days spread over the
// session: two minutes of trading scaled to a day give about the deviation
// of its past days' closes (the steps once moved a share 1 to 2 % in ten
// seconds). Shares priced where a price step is at most 0.05 % of the price.
TEST(StandinMarket, ASharesLiveMovesAreItsHistorysDaysSpreadOverTheSession) {
    const auto universe = testkit::standin::makeUniverse(1);
    QuoteMarket market(universe, 1, kNow);
    std::map<std::string, double> before;
    double past = 0;
    int pastDays = 0;
    for (const auto& s : universe) {
        if (testkit::standin::kindOf(s) != testkit::standin::Kind::Share || s.index)
            continue;
        const auto minutes = market.minutes(s.code);
        if (minutes.empty() || minutes.back().close < 2000)
            continue;
        before[s.code] = minutes.back().close;
        const auto days = market.dayBars(s.code);
        for (std::size_t i = days.size() - 250; i + 1 < days.size() - 1; ++i) {
            const double move = double(days[i + 1].close) / double(days[i].close) - 1;
            // A payout's ex-date moves by what was paid out, not by trading.
            if (std::fabs(move) < 0.1) {
                past += move * move;
                ++pastDays;
            }
        }
    }
    ASSERT_GT(before.size(), 100u);
    const int steps = 120;
    for (int i = 1; i <= steps; ++i)
        market.tick(kNow + seconds(i));
    double live = 0;
    for (const auto& [code, price] : before) {
        const double move = double(market.minutes(code).back().close) / price - 1;
        live += move * move;
    }
    // 242 minutes a session, of 60 seconds.
    const double liveDay = std::sqrt(live / double(before.size()) * 242 * 60 / steps);
    const double pastDay = std::sqrt(past / pastDays);
    EXPECT_GT(liveDay, 0.5 * pastDay) << liveDay << " a day live, " << pastDay << " in the history";
    EXPECT_LT(liveDay, 2.0 * pastDay) << liveDay << " a day live, " << pastDay << " in the history";
}

TEST(StandinMarket, ExchangeRatesQuoteAndPushByThePip) {
    pugi::xml_document pairs;
    ASSERT_TRUE(pairs.load_file((testkit::sourceDir() / "etc/HQ/FXC.xml").c_str()));
    std::set<std::string> named;
    for (const pugi::xml_node& pair : pairs.document_element().children("Pair"))
        for (const char* attribute : {"maincurrency", "subcurrency"})
            named.insert(pair.attribute(attribute).value());
    ASSERT_EQ(named.size(), 8u);
    named.insert("USDX.FX");  // the dollar index of the world-markets page

    QuoteMarket market(testkit::standin::makeUniverse(1), 1, kNow);
    std::vector<tavro::SymbolRecord> subs;
    for (const std::string& code : named)
        subs.push_back(symbol(code.c_str(), {2, 3, 4, 8, 11, 21}));
    auto answer = decodeOnly(market.answer(
        request(tavro::BuildSubscribeMessage(subs.data(), static_cast<int32_t>(subs.size()), nullptr, 0))));
    ASSERT_TRUE(answer);
    std::map<std::string, std::map<int, double>> quoted;
    for (const tavro::CValueList* l = answer->as<tavro::CDecodedPacket>()->valueLists.first; l; l = l->next)
        for (int32_t k = 0; k < l->count; ++k)
            quoted[l->code][l->values[k].id] = marketNumber(l->values[k]);
    ASSERT_EQ(quoted.size(), named.size());
    for (const auto& [code, v] : quoted) {
        SCOPED_TRACE(code);
        const auto minutes = market.minutes(code);
        ASSERT_FALSE(minutes.empty());
        EXPECT_DOUBLE_EQ(v.at(3), minutes.back().close / 10000.0);
        EXPECT_GT(v.at(4), 0);
        EXPECT_NEAR(v.at(3) / v.at(4), 1, 0.05);
        EXPECT_NEAR(v.at(21) - v.at(11), 0.0001, 1e-9);
        EXPECT_EQ(v.at(8), 0);
        EXPECT_EQ(v.at(2), 101530);
    }
    // Near the real levels: the pegged dollar in its band.
    const struct {
        const char* code;
        double low, high, dayStep;  // the band now and the largest day's move, a fraction
    } bands[] = {{"USDCNY.FX", 7.1, 7.3, 0.01}, {"USDHKD.FX", 7.75, 7.85, 0.002}, {"EURUSD.FX", 1.0, 1.2, 0.025}};
    for (const auto& b : bands) {
        SCOPED_TRACE(b.code);
        EXPECT_GE(quoted.at(b.code).at(3), b.low);
        EXPECT_LE(quoted.at(b.code).at(3), b.high);
        // Years of days by realistic steps; the peg holds all along.
        const auto days = market.dayBars(b.code);
        ASSERT_GT(days.size(), 250u);
        for (std::size_t k = 1; k < days.size(); ++k) {
            ASSERT_LT(std::fabs(double(days[k].close) / double(days[k - 1].close) - 1), b.dayStep) << days[k].date;
            if (std::string(b.code) == "USDHKD.FX") {
                ASSERT_GE(days[k].low / 10000.0, 7.75) << days[k].date;
                ASSERT_LE(days[k].high / 10000.0, 7.85) << days[k].date;
            }
        }
    }

    // A minute of trading: every rate pushes, by a pip or two at a time.
    std::map<std::string, std::set<double>> prices;
    for (int i = 1; i <= 60; ++i)
        for (const auto& [connection, frame] : market.tick(kNow + seconds(i))) {
            auto push = decodeOnly({frame});
            ASSERT_TRUE(push);
            for (const tavro::CValueList* l = push->as<tavro::CDecodedPacket>()->valueLists.first; l; l = l->next)
                for (int32_t k = 0; k < l->count; ++k) {
                    if (l->values[k].id == 2) {
                        const int t = 10 * 3600 + 15 * 60 + 30 + i;  // 10:15:30 and i seconds
                        EXPECT_EQ(marketNumber(l->values[k]), t / 3600 * 10000 + t / 60 % 60 * 100 + t % 60) << l->code;
                    }
                    if (l->values[k].id == 3) {
                        EXPECT_DOUBLE_EQ(marketNumber(l->values[k]), market.minutes(l->code).back().close / 10000.0);
                        prices[l->code].insert(marketNumber(l->values[k]));
                    }
                }
        }
    for (const std::string& code : named) {
        SCOPED_TRACE(code);
        ASSERT_GE(prices[code].size(), 3u);
        const double moved = *prices[code].rbegin() - *prices[code].begin();
        EXPECT_LT(moved / *prices[code].begin(), 0.01);
    }

    // The day bars at four decimals.
    answer = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(history("EURUSD.FX", 2, 1, 10)))));
    ASSERT_TRUE(answer);
    const auto closes = columnOf(*answer->as<tavro::CDecodedPacket>(), 3);
    const auto days = market.dayBars("EURUSD.FX");
    ASSERT_EQ(closes.size(), days.size());
    EXPECT_DOUBLE_EQ(closes.back(), days.back().close / 10000.0);
    EXPECT_NEAR(closes.front(), 1.086, 1.086 * 0.5);
}

// An exchange rate's day in its dated form: the intraday snapshot (its
// minutes, then its trades) and the ticks alone, as the client's decoders
// read them, and the tick history the deal list asks for, all at four
// decimals and ending at the latest trade.
TEST(StandinMarket, AnExchangeRatesMinutesAndTicksTravelDated) {
    QuoteMarket market(testkit::standin::makeUniverse(1), 1, kNow);
    for (int i = 1; i <= 5; ++i)
        market.tick(kNow + seconds(i));
    const std::string code = "USDCNY.FX";
    const auto minutes = market.minutes(code);
    ASSERT_FALSE(minutes.empty());
    const double last = minutes.back().close / 10000.0;
    // A column of one table by field id.
    const auto cells = [](const tavro::CDataTable& t, int id) {
        std::vector<double> out;
        for (int32_t c = 0; c < t.fieldCount; ++c)
            if (t.fieldIds[c] == id)
                for (int32_t r = 0; r < t.rowCount; ++r)
                    out.push_back(t.fieldTypes[c] == tavro::fvDouble ? t.columns[c][r].d
                                                                     : static_cast<double>(t.columns[c][r].i64));
        return out;
    };
    const auto ids = [](const tavro::CDataTable& t) {
        return std::vector<int32_t>(t.fieldIds, t.fieldIds + t.fieldCount);
    };
    // A tick table of the day: dated today, in time order, ending at the
    // latest trade, every price a pip step near the day's.
    const auto checkTicks = [&](const tavro::CDataTable& t, int32_t period) {
        EXPECT_EQ(t.kind, 3);
        EXPECT_EQ(t.period, period);
        EXPECT_EQ(ids(t), (std::vector<int32_t>{1, 2, 3, 8}));
        ASSERT_GT(t.rowCount, 5);
        for (double d : cells(t, 1))
            EXPECT_EQ(d, market.today());
        const auto times = cells(t, 2), prices = cells(t, 3);
        EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
        EXPECT_EQ(times.back(), 101535);  // the fifth second's trade
        EXPECT_DOUBLE_EQ(prices.back(), last);
        for (double p : prices) {
            EXPECT_NEAR(p, last, last * 0.01);
            EXPECT_NEAR(p * 10000, std::round(p * 10000), 1e-6);
        }
        for (double v : cells(t, 8))
            EXPECT_EQ(v, 0);
    };

    auto snapshot = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(history(code.c_str(), 1, 100, 0)))));
    ASSERT_TRUE(snapshot);
    const auto& sp = *snapshot->as<tavro::CDecodedPacket>();
    ASSERT_EQ(sp.tables.count, 2);
    const tavro::CDataTable& minuteTable = *sp.tables.first;
    EXPECT_EQ(minuteTable.kind, 1);
    EXPECT_EQ(ids(minuteTable), (std::vector<int32_t>{1, 2, 3, 8}));
    ASSERT_EQ(minuteTable.rowCount, static_cast<int32_t>(minutes.size()));
    const auto times = cells(minuteTable, 2), prices = cells(minuteTable, 3);
    for (size_t i = 0; i < minutes.size(); ++i) {
        EXPECT_EQ(times[i], minutes[i].time) << i;
        EXPECT_DOUBLE_EQ(prices[i], minutes[i].close / 10000.0) << i;
    }
    EXPECT_EQ(cells(minuteTable, 1).back(), market.today());
    checkTicks(*minuteTable.next, 0);

    auto ticks = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(history(code.c_str(), 3, 100, 0)))));
    ASSERT_TRUE(ticks);
    const auto& tp = *ticks->as<tavro::CDecodedPacket>();
    ASSERT_EQ(tp.tables.count, 1);
    checkTicks(*tp.tables.first, 1);
    EXPECT_EQ(tp.tables.first->rowCount, minuteTable.next->rowCount);

    // The tick history at the rate's decimals.
    auto history3 = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(history(code.c_str(), 3, 2, 0)))));
    ASSERT_TRUE(history3);
    const auto historyPrices = columnOf(*history3->as<tavro::CDecodedPacket>(), 3);
    ASSERT_EQ(historyPrices.size(), static_cast<size_t>(tp.tables.first->rowCount));
    EXPECT_EQ(historyPrices, cells(*tp.tables.first, 3));

    // An unknown rate: an empty answer of either kind.
    for (uint8_t kind : {1, 3}) {
        auto none = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(history("XXXYYY.FX", kind, 100, 0)))));
        ASSERT_TRUE(none);
        EXPECT_EQ(none->as<tavro::CDecodedPacket>()->tables.count, 0);
    }
}

// Whatever the hour on the servers' clock, before any session opens, between
// sessions or late at night, every kind that trades has the day's minutes up
// to its trading time and trades on at the next second (an exchange rate's
// day starts at 09:00, before the exchanges open).
TEST(StandinMarket, EveryKindTradesAtAnyHourOfTheServersDay) {
    using testkit::standin::Kind;
    const auto universe = testkit::standin::makeUniverse(1);
    for (const auto& [hh, mm] : {std::pair{0, 20}, {9, 10}, {12, 10}, {20, 0}, {23, 45}}) {
        SCOPED_TRACE(testing::Message() << hh << ":" << mm);
        const auto at = serverTime(2026, 12, 21, hh, mm, 0);  // a Monday
        QuoteMarket market(universe, 1, at);
        market.tick(at + seconds(1));
        std::set<Kind> seen;
        for (const auto& s : universe) {
            const Kind kind = testkit::standin::kindOf(s);
            if (kind == Kind::OpenFund || !seen.insert(kind).second)
                continue;
            const auto minutes = market.minutes(s.code);
            ASSERT_FALSE(minutes.empty()) << s.code;
            const int32_t trading =
                testkit::standin::tradingTime(testkit::standin::tradingPeriods(kind), hh * 10000 + mm * 100 + 1);
            EXPECT_EQ(minutes.back().time, trading / 100 * 100) << s.code;
            EXPECT_EQ(minutes.back().date, 20261221) << s.code;
        }
        EXPECT_TRUE(seen.count(Kind::Forex) && seen.count(Kind::CommodityFuture) && seen.count(Kind::HKShare));
    }
}

// A future quotes the previous settlement, which moves on with the day.
TEST(StandinMarket, FuturesQuoteThePreviousSettlementAndItMovesOnWithTheDay) {
    const std::vector<testkit::standin::Security> universe = {{"IF2603.CFE", "沪深300期指2603", "IF", false, 380000},
                                                              {"600036.SH", "招商银行", "CMB", false, 3000}};
    QuoteMarket market(universe, 1, kNow);
    const auto settleOf = [&](const char* ACode) -> std::optional<double> {
        const auto sub = symbol(ACode, {3, 4, 75});
        auto answer = decodeOnly(market.answer(request(tavro::BuildSubscribeMessage(&sub, 1, nullptr, 0))));
        if (!answer)
            return std::nullopt;
        const auto values = valuesOf(*answer->as<tavro::CDecodedPacket>());
        const auto it = values.find(75);
        return it == values.end() ? std::nullopt : std::optional<double>(it->second);
    };
    // The settlement of the last day before today: inside that day's range,
    // on the price step, and not simply its close.
    const auto days = market.dayBars("IF2603.CFE");
    const auto& yesterday = days[days.size() - 2];
    const std::optional<double> settle = settleOf("IF2603.CFE");
    ASSERT_TRUE(settle);
    EXPECT_GE(*settle, yesterday.low / 100.0);
    EXPECT_LE(*settle, yesterday.high / 100.0);
    EXPECT_NEAR(std::fmod(std::round(*settle * 100), 20), 0, 1e-9);
    // Its typical price on the step: (open + high + low + close) / 4 to the nearest fifth of a point.
    const int64_t typical = (yesterday.open + yesterday.high + yesterday.low + yesterday.close) / 4;
    EXPECT_DOUBLE_EQ(*settle, static_cast<double>((typical + 10) / 20 * 20) / 100.0);
    // A share has none.
    EXPECT_FALSE(settleOf("600036.SH"));
    // The next day quotes today's settlement.
    market.tick(serverTime(2026, 3, 5, 9, 31, 10));
    const auto after = market.dayBars("IF2603.CFE");
    const auto& today = after[after.size() - 2];
    ASSERT_EQ(today.date, 20260304);
    const std::optional<double> next = settleOf("IF2603.CFE");
    ASSERT_TRUE(next);
    EXPECT_GE(*next, today.low / 100.0);
    EXPECT_LE(*next, today.high / 100.0);
}

// An open-end fund does not trade: a net value of four decimals a day.
TEST(StandinMarket, AnOpenEndFundHasANetValueADay) {
    QuoteMarket market({{"000011.OF", "华夏成长混合", "Huaxia Growth", false, 152}}, 1, kNow);
    EXPECT_TRUE(market.minutes("000011.OF").empty());
    const auto days = market.dayBars("000011.OF");
    ASSERT_GE(days.size(), 259u);
    const auto sub = symbol("000011.OF", {3, 4, 8});
    auto answer = decodeOnly(market.answer(request(tavro::BuildSubscribeMessage(&sub, 1, nullptr, 0))));
    ASSERT_TRUE(answer);
    const auto values = valuesOf(*answer->as<tavro::CDecodedPacket>());
    EXPECT_DOUBLE_EQ(values.at(3), days.back().close / 100.0);
    EXPECT_DOUBLE_EQ(values.at(4), days[days.size() - 2].close / 100.0);
    EXPECT_EQ(values.at(8), 0);
    EXPECT_TRUE(market.tick(kNow + seconds(1)).empty());
    EXPECT_TRUE(market.minutes("000011.OF").empty());
}

TEST(StandinMarket, TradesTheOrderBookAndItsQueues) {
    QuoteMarket market(testkit::standin::makeUniverse(1), 1, kNow);
    for (int i = 1; i <= 3; ++i)
        market.tick(kNow + seconds(i));
    const double last = market.minutes("600000.SH").back().close / 100.0;

    // Ten levels a side a cent apart around the last trade, with volumes.
    std::vector<uint16_t> ids;
    for (uint16_t id = 11; id <= 50; ++id)
        ids.push_back(id);
    const auto sub = symbol("600000.SH", ids);
    auto answer = decodeOnly(market.answer(request(tavro::BuildSubscribeMessage(&sub, 1, nullptr, 0))));
    ASSERT_TRUE(answer);
    auto book = valuesOf(*answer->as<tavro::CDecodedPacket>());
    ASSERT_EQ(book.size(), 40u);
    EXPECT_NEAR(book[21] - book[11], 0.01, 1e-9);
    EXPECT_TRUE(book[11] == last || book[21] == last) << book[11] << " " << book[21] << " " << last;
    for (int i = 1; i < 10; ++i) {
        EXPECT_NEAR(book[11 + i], book[11] - 0.01 * i, 1e-9);
        EXPECT_NEAR(book[21 + i], book[21] + 0.01 * i, 1e-9);
        EXPECT_GT(book[31 + i], 0);
        EXPECT_GT(book[41 + i], 0);
    }

    // The queues of the best levels: their orders add up to the level's volume.
    auto queues = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(history("600000.SH", 11, 0, 0)))));
    ASSERT_TRUE(queues);
    const auto& qp = *queues->as<tavro::CDecodedPacket>();
    ASSERT_EQ(qp.queues.count, 2);
    for (const tavro::CL2OrderQueue* side = qp.queues.first; side; side = side->next) {
        ASSERT_EQ(side->levelCount, 10u);
        const tavro::CL2PriceLevel& best = side->levels[0];
        EXPECT_NEAR(best.price, book[side->side == 1 ? 11 : 21], 1e-9);
        int64_t sum = 0;
        for (int32_t k = 0; k < best.orderCount; ++k)
            sum += best.orders[k].main;
        EXPECT_GT(best.orderCount, 2);
        EXPECT_EQ(best.levelValue, best.orderCount);
        EXPECT_EQ(sum, static_cast<int64_t>(book[side->side == 1 ? 31 : 41])) << side->side;
    }

    // The day's trades: a table of ticks, the last at the last price, and
    // the latest as level-2 trades numbered up to the day's count.
    auto ticks = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(history("600000.SH", 3, 100, 0)))));
    ASSERT_TRUE(ticks);
    const auto& tp = *ticks->as<tavro::CDecodedPacket>();
    ASSERT_TRUE(tp.tables.first);
    EXPECT_EQ(tp.tables.first->rowCount, 49);
    EXPECT_DOUBLE_EQ(columnOf(tp, 3).back(), last);
    EXPECT_EQ(tp.valueLists.first ? tp.valueLists.first->values[0].id : 0, 71);
    auto level2 = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(history("600000.SH", 10, 0, 0)))));
    ASSERT_TRUE(level2);
    const auto numbers = columnOf(*level2->as<tavro::CDecodedPacket>(), 331);
    ASSERT_EQ(numbers.size(), 49u);
    EXPECT_EQ(numbers.back() - numbers.front(), 48);
    // Level-2 times are the ticks' times in hundredths of a second.
    const auto tickTimes = columnOf(tp, 2), level2Times = columnOf(*level2->as<tavro::CDecodedPacket>(), 102);
    ASSERT_EQ(level2Times.size(), tickTimes.size());
    for (size_t i = 0; i < tickTimes.size(); ++i)
        EXPECT_EQ(level2Times[i], tickTimes[i] * 100) << i;
}

// The level-2 tables behind the latest trades (the single orders that
// started them and which orders each matched), a Hong Kong share's broker
// queues and a future's trading signals, read by the client's decoder; the
// securities without them get empty tables.
TEST(StandinMarket, ServesOrdersRestoresBrokersAndSignals) {
    using testkit::standin::Kind;
    const std::vector<testkit::standin::Security> universe = testkit::standin::makeUniverse(1);
    QuoteMarket market(universe, 1, kNow);
    for (int i = 1; i <= 3; ++i)
        market.tick(kNow + seconds(i));
    std::string hongKong, future;
    for (const testkit::standin::Security& sec : universe) {
        const Kind kind = testkit::standin::kindOf(sec);
        if (kind == Kind::HKShare && hongKong.empty())
            hongKong = sec.code;
        if (kind == Kind::IndexFuture && future.empty())
            future = sec.code;
    }
    ASSERT_FALSE(hongKong.empty() || future.empty());
    const auto table = [&](const std::string& code, uint8_t kind) {
        auto answer = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(history(code.c_str(), kind, 0, 0)))));
        EXPECT_TRUE(answer) << code << " " << int(kind);
        return answer;
    };
    const auto trades = table("600000.SH", 10);
    ASSERT_TRUE(trades);
    const auto& tp = *trades->as<tavro::CDecodedPacket>();
    const std::vector<double> numbers = columnOf(tp, 331), prices = columnOf(tp, 332), sides = columnOf(tp, 334);
    ASSERT_EQ(numbers.size(), 49u);

    // One order per trade, numbered as it, at its time and price; limit
    // orders (1) and every seventh a market order (4).
    const auto orders = table("600000.SH", 13);
    ASSERT_TRUE(orders);
    const auto& op = *orders->as<tavro::CDecodedPacket>();
    ASSERT_TRUE(op.tables.first);
    EXPECT_EQ(op.tables.first->kind, 13);
    EXPECT_EQ(columnOf(op, 331), numbers);
    EXPECT_EQ(columnOf(op, 332), prices);
    EXPECT_EQ(columnOf(op, 102), columnOf(tp, 102));
    const std::vector<double> kinds = columnOf(op, 345);
    ASSERT_EQ(kinds.size(), numbers.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(kinds[i], std::fmod(numbers[i], 7) == 0 ? 4 : 1) << i;

    // Each trade matched the order that started it and the one before it
    // on the other side: 342 trade, 334 side, 332 price, 333 volume, 335
    // and 336 the bid order and its volume, 337 and 338 the offer's.
    const auto restores = table("600000.SH", 12);
    ASSERT_TRUE(restores);
    const auto& rp = *restores->as<tavro::CDecodedPacket>();
    EXPECT_EQ(columnOf(rp, 342), numbers);
    EXPECT_EQ(columnOf(rp, 334), sides);
    // The restore records' prices travel without a unit: thousandths.
    std::vector<double> thousandths;
    for (double p : prices)
        thousandths.push_back(std::round(p * 1000));
    EXPECT_EQ(columnOf(rp, 332), thousandths);
    const std::vector<double> bids = columnOf(rp, 335), offers = columnOf(rp, 337);
    ASSERT_EQ(bids.size(), numbers.size());
    ASSERT_EQ(offers.size(), numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(sides[i] == 1 ? bids[i] : offers[i], numbers[i]) << i;
        EXPECT_EQ(sides[i] == 1 ? offers[i] : bids[i], numbers[i] - 1) << i;
    }
    EXPECT_EQ(columnOf(rp, 336), columnOf(tp, 333));

    // Four levels a side: the best price's brokers, then each further level
    // its number and its brokers' numbers; the shorter side padded with
    // zeros.
    const auto brokers = table(hongKong, 4);
    ASSERT_TRUE(brokers);
    const auto& bp = *brokers->as<tavro::CDecodedPacket>();
    for (int id : {57, 58}) {
        std::vector<double> levels;
        bool padding = false;
        for (double v : columnOf(bp, id)) {
            if (v == 0) {
                padding = true;
                continue;
            }
            EXPECT_FALSE(padding) << id;  // zeros only at the end
            if (v < 99)
                levels.push_back(v);
            else
                EXPECT_TRUE(v >= 1000 && v <= 9999) << v;
        }
        EXPECT_EQ(levels, (std::vector<double>{1, 2, 3})) << id;
        EXPECT_GE(columnOf(bp, id).front(), 1000) << id;  // brokers at the best price
    }

    // The signals of the last twenty days before today at their closes,
    // opening and closing in turn.
    const auto signals = table(future, 33);
    ASSERT_TRUE(signals);
    const auto& sp = *signals->as<tavro::CDecodedPacket>();
    const std::vector<double> dates = columnOf(sp, 1), signalPrices = columnOf(sp, 3), signalKinds = columnOf(sp, 155);
    ASSERT_GE(dates.size(), 3u);
    const std::vector<q::Bar> days = market.dayBars(future);
    const std::vector<q::Bar> lastTwenty(days.end() - 21, days.end() - 1);
    bool open = false;
    for (size_t i = 0; i < dates.size(); ++i) {
        const auto day =
            std::find_if(lastTwenty.begin(), lastTwenty.end(), [&](const q::Bar& b) { return b.date == dates[i]; });
        ASSERT_NE(day, lastTwenty.end()) << dates[i];
        EXPECT_DOUBLE_EQ(signalPrices[i], day->close / 100.0) << i;
        const bool up = day->close > day->open;
        if (!open)
            EXPECT_EQ(signalKinds[i], up ? 1 : 2) << i;
        else
            EXPECT_EQ(signalKinds[i], up ? 4 : 3) << i;
        open = !open;
    }

    // A share has no brokers or signals, a fund no level-2 tables.
    for (const auto& [code, kind] : {std::pair{std::string("600000.SH"), 4}, std::pair{std::string("600000.SH"), 33},
                                     std::pair{std::string("510050.SH"), 13}, std::pair{hongKong, 12}}) {
        const auto none = table(code, static_cast<uint8_t>(kind));
        ASSERT_TRUE(none);
        const tavro::CDataTable* t = none->as<tavro::CDecodedPacket>()->tables.first;
        EXPECT_TRUE(!t || t->rowCount == 0) << code << " " << kind;
    }
}

// A Hong Kong share subscribed with its broker queues (57 ask, 58 bid)
// answers them and pushes them as they change, each side a list the client
// reads into a table of its own (kind 4, period 1 for the ask side): the
// brokers at the best price first, as in the history answer.
TEST(StandinMarket, AHongKongSharePushesItsBrokerQueues) {
    using testkit::standin::Kind;
    const std::vector<testkit::standin::Security> universe = testkit::standin::makeUniverse(1);
    QuoteMarket market(universe, 1, kNow);
    std::string hongKong;
    for (const testkit::standin::Security& sec : universe)
        if (testkit::standin::kindOf(sec) == Kind::HKShare) {
            hongKong = sec.code;
            break;
        }
    ASSERT_FALSE(hongKong.empty());
    // The side lists of a decoded message, by field id.
    const auto sides = [](const tavro::CDecodedPacket& p) {
        std::map<int, std::vector<double>> out;
        for (const tavro::CDataTable* t = p.tables.first; t; t = t->next) {
            if (t->kind != 4 || t->fieldCount != 1)
                continue;
            EXPECT_EQ(t->period, t->fieldIds[0] == 57 ? 1 : 0);
            for (int32_t r = 0; r < t->rowCount; ++r)
                out[t->fieldIds[0]].push_back(static_cast<double>(t->columns[0][r].i64));
        }
        return out;
    };
    const auto sub = symbol(hongKong.c_str(), {3, 57, 58});
    auto answer = decodeOnly(market.answer(request(tavro::BuildSubscribeMessage(&sub, 1, nullptr, 0))));
    ASSERT_TRUE(answer);
    const auto first = sides(*answer->as<tavro::CDecodedPacket>());
    ASSERT_EQ(first.size(), 2u);
    for (const auto& [id, list] : first) {
        ASSERT_FALSE(list.empty()) << id;
        EXPECT_GE(list.front(), 1000) << id;
        EXPECT_NE(list.back(), 0) << id;  // no padding in a pushed list
    }
    // Its pushes over a minute carry both sides, and the queues move.
    std::set<std::vector<double>> seen;
    int pushed = 0;
    for (int i = 1; i <= 60; ++i)
        for (const auto& [connection, frame] : market.tick(kNow + seconds(i))) {
            auto push = decodeOnly({frame});
            ASSERT_TRUE(push);
            const auto lists = sides(*push->as<tavro::CDecodedPacket>());
            if (lists.empty())
                continue;
            ++pushed;
            EXPECT_EQ(lists.size(), 2u);
            seen.insert(lists.at(58));
        }
    EXPECT_GT(pushed, 5);
    EXPECT_GE(seen.size(), 2u);
}

// A level-2 share subscribed to its book pushes both sides' order queues
// with it, their best levels at the pushed best prices with their orders.
TEST(StandinMarket, ALevel2ShareSubscribedToItsBookPushesItsOrderQueues) {
    QuoteMarket market(testkit::standin::makeUniverse(1), 1, kNow);
    const auto sub = symbol("600000.SH", {3, 11, 21});
    ASSERT_TRUE(decodeOnly(market.answer(request(tavro::BuildSubscribeMessage(&sub, 1, nullptr, 0)))));
    int pushed = 0;
    for (int i = 1; i <= 30; ++i)
        for (const auto& [connection, frame] : market.tick(kNow + seconds(i))) {
            auto push = decodeOnly({frame});
            ASSERT_TRUE(push);
            const auto* p = push->as<tavro::CDecodedPacket>();
            std::map<uint32_t, const tavro::CL2OrderQueue*> sides;
            for (const tavro::CL2OrderQueue* q = p->queues.first; q; q = q->next)
                sides[q->side] = q;
            if (sides.empty())
                continue;
            ++pushed;
            ASSERT_EQ(sides.size(), 2u);
            for (const auto& [side, q] : sides) {
                EXPECT_STREQ(q->code, "600000.SH");
                ASSERT_GT(q->levelCount, 1u) << side;
                EXPECT_GT(q->levels[0].orderCount, 0) << side;
                EXPECT_NE(q->levels[0].orders, nullptr) << side;
                EXPECT_EQ(side == 1 ? q->levels[0].price > q->levels[1].price : q->levels[0].price < q->levels[1].price,
                          true)
                    << side;
            }
        }
    EXPECT_GT(pushed, 5);
}

// The rank lists over a whole sector of the universe, sorted by the field
// the client asks, each direction; a user sector ranks the members it sends.
TEST(StandinMarket, RankListsSortWholeSectorsByTheFieldAsked) {
    QuoteMarket market(testkit::standin::makeUniverse(1, 202603), 1, kNow);
    market.tick(kNow + seconds(1));
    const auto all = market.sectorMembers("全部A股");
    ASSERT_GT(all.size(), 3500u);
    std::map<std::string, std::map<int, double>> quotes;  // code -> field -> value, as the client reads it
    {
        std::vector<tavro::SymbolRecord> records;
        for (const auto& code : all)
            records.push_back(symbol(code.c_str(), {3, 4, 8, 59}));
        auto answer =
            decodeOnly(market.answer(request(tavro::BuildQuoteRequest(records.data(), int32_t(records.size())))));
        ASSERT_TRUE(answer);
        for (const tavro::CValueList* l = answer->as<tavro::CDecodedPacket>()->valueLists.first; l; l = l->next)
            for (int32_t k = 0; k < l->count; ++k)
                quotes[l->code][l->values[k].id] = marketNumber(l->values[k]);
    }
    ASSERT_EQ(quotes.size(), all.size());
    const auto change = [&](const std::string& code) { return (quotes[code][3] - quotes[code][4]) / quotes[code][4]; };
    const struct {
        int sortId, direction;  // direction 0 ascending, 1 descending (the client's)
        std::function<double(const std::string&)> key;
    } cases[] = {
        {3, 1, [&](const std::string& c) { return -quotes[c][3]; }},
        {3, 0, [&](const std::string& c) { return quotes[c][3]; }},
        {8, 1, [&](const std::string& c) { return -quotes[c][8]; }},
        {59, 1, [&](const std::string& c) { return -quotes[c][59]; }},
        {81, 1, [&](const std::string& c) { return -change(c); }},
        {81, 0, [&](const std::string& c) { return change(c); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sortId) + " " + std::to_string(c.direction));
        tavro::RankListRequest r;
        r.observer = 7;
        r.text = "全部A股";
        r.memberMode = 1;
        r.sortItemId = c.sortId;
        r.sortDirection = c.direction;
        const auto frame = request(tavro::BuildRankListRequest(r));
        auto answer = decodeOnly(market.answer(frame));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->type(), 34);
        EXPECT_EQ(answer->requestId(), q::requestId(frame.bytes));
        const auto* list = answer->as<tavro::CRankList>();
        ASSERT_EQ(static_cast<size_t>(list->count), all.size());
        std::set<std::string> seen;
        for (int32_t i = 0; i < list->count; ++i) {
            seen.insert(list->codes[i].text);
            if (i > 0) {
                EXPECT_LE(c.key(list->codes[i - 1].text), c.key(list->codes[i].text) + 1e-9) << i;
            }
        }
        EXPECT_EQ(seen.size(), all.size());
    }
    // Unsorted: the sector's order. A user sector: the members it sends.
    tavro::RankListRequest r;
    r.text = "全部A股";
    r.memberMode = 1;
    r.sortItemId = 3;
    r.sortDirection = 2;
    auto answer = decodeOnly(market.answer(request(tavro::BuildRankListRequest(r))));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->as<tavro::CRankList>()->count, int32_t(all.size()));
    EXPECT_EQ(std::string(answer->as<tavro::CRankList>()->codes[0].text), all[0]);
    r.text = "我的自选股";
    r.memberMode = 2;
    r.userId = "U10001";
    r.members = {"600000.SH", "0700.HK", "600519.SH", "999999.SH"};
    r.sortDirection = 1;
    answer = decodeOnly(market.answer(request(tavro::BuildRankListRequest(r))));
    ASSERT_TRUE(answer);
    const auto* mine = answer->as<tavro::CRankList>();
    ASSERT_EQ(mine->count, 3);
    EXPECT_STREQ(mine->codes[0].text, "600519.SH");
    // A sector it does not know ranks nothing.
    r.text = "没有的板块";
    r.memberMode = 1;
    answer = decodeOnly(market.answer(request(tavro::BuildRankListRequest(r))));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->as<tavro::CRankList>()->count, 0);
}

// The composite ranking: nine lists of the sector's top eight, each sorted
// by its own measure, read by the client's decoder with the right decimals.
TEST(StandinMarket, TheCompositeRankingListsTheTopEightOfEachMeasure) {
    QuoteMarket market(testkit::standin::makeUniverse(1, 202603), 1, kNow);
    for (const char* sector : {"全部A股", "可转债", "港股主板"}) {
        SCOPED_TRACE(sector);
        tavro::Top8Request r;
        r.hostObject = 3;
        r.sectorName = sector;
        r.userId = "U10001";
        r.memberMode = 1;
        const auto frame = request(tavro::BuildTop8Request(r));
        auto answer = decodeOnly(market.answer(frame));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->type(), 9);
        EXPECT_EQ(answer->requestId(), q::requestId(frame.bytes));
        const auto* top = answer->as<tavro::CSectorTop8>();
        const std::vector<std::string> members = market.sectorMembers(sector);
        const std::set<std::string> inSector(members.begin(), members.end());
        const int fields[] = {81, 81, 187, 187, 82, 59, 190, 189, 188};
        for (int g = 0; g < tavro::kTop8Groups; ++g) {
            const tavro::CTop8Group& group = top->groups[g];
            EXPECT_EQ(group.fieldId, fields[g]);
            ASSERT_EQ(group.rowCount, 8);
            for (int32_t i = 0; i < group.rowCount; ++i) {
                const tavro::Top8Row& row = group.rows[i];
                EXPECT_TRUE(inSector.count(row.code)) << row.code;
                const auto minutes = market.minutes(row.code);
                const auto days = market.dayBars(row.code);
                EXPECT_DOUBLE_EQ(row.price, minutes.back().close / 100.0) << row.code;
                EXPECT_DOUBLE_EQ(row.second, days[days.size() - 2].close / 100.0) << row.code;  // the previous close
                if (i > 0) {
                    // The falls ascending, every other list descending.
                    if (g == 1 || g == 3) {
                        EXPECT_LE(group.rows[i - 1].groupValue, row.groupValue);
                    } else {
                        EXPECT_GE(group.rows[i - 1].groupValue, row.groupValue);
                    }
                }
            }
            if (g == 0) {  // the rise in percent
                const tavro::Top8Row& first = group.rows[0];
                EXPECT_NEAR(first.groupValue, 100 * (first.price - first.second) / first.second, 0.01);
            }
        }
        EXPECT_GE(top->groups[0].rows[0].groupValue, top->groups[1].rows[0].groupValue);
    }
}

// At a rate of its own the market trades a share of the securities at each
// step, in turn, and pushes only those.
TEST(StandinMarket, AStepTradesTheNextSecuritiesInTurnAndPushesThoseSubscribed) {
    const auto universe = testkit::standin::makeUniverse(1, 202603);
    QuoteMarket market(universe, 1, kNow);
    std::vector<tavro::SymbolRecord> records;
    for (const auto& s : universe)
        records.push_back(symbol(s.code.c_str(), {3, 8}));
    ASSERT_TRUE(decodeOnly(
        market.answer(request(tavro::BuildSubscribeMessage(records.data(), int32_t(records.size()), nullptr, 0)))));
    std::set<std::string> pushedCodes;
    size_t updates = 0;
    const size_t perStep = 250;
    const size_t traded = static_cast<size_t>(std::count_if(universe.begin(), universe.end(), [](const auto& s) {
        return testkit::standin::kindOf(s) != testkit::standin::Kind::OpenFund;  // they do not trade
    }));
    for (size_t step = 0; step * perStep < universe.size(); ++step) {
        const size_t count = std::min(perStep, universe.size() - step * perStep);
        const auto pushes = market.tick(kNow + milliseconds(50 * static_cast<int>(step + 1)), count);
        ASSERT_LE(pushes.size(), 1u);
        if (pushes.empty())
            continue;
        auto push = decodeOnly({pushes[0].second});
        ASSERT_TRUE(push);
        size_t inStep = 0;
        for (const tavro::CValueList* l = push->as<tavro::CDecodedPacket>()->valueLists.first; l; l = l->next) {
            EXPECT_TRUE(pushedCodes.insert(l->code).second) << l->code;
            ++inStep;
        }
        EXPECT_LE(inStep, perStep);
        updates += inStep;
    }
    // Every security that trades was pushed once in a turn of steps.
    EXPECT_EQ(updates, traded);
    EXPECT_EQ(updates, pushedCodes.size());
}

}  // namespace

namespace {

// A share subscribed with its ex-rights records (150) answers them as the
// client reads them: a table of kind 8 whose first row stands at the oldest
// bar with the factor 1 and then one row a payout at its ex-date, memo
// expanded. Prices multiplied by the factor of their day run on across
// every ex-date as the market moves on any other day, where the raw closes
// drop by what was paid out; an ex-date opens at the price it left.
TEST(StandinMarket, ASharesExRightsRecordsMakeItsBarsContinuous) {
    QuoteMarket market(testkit::standin::makeUniverse(1), 1, kNow);
    const auto universe = testkit::standin::makeUniverse(1);
    const auto spd =
        std::find_if(universe.begin(), universe.end(), [](const auto& s) { return s.code == "600000.SH"; });
    ASSERT_TRUE(spd != universe.end());
    const std::vector<testkit::standin::Payout> payouts = testkit::standin::payoutsOf(*spd, 1, 20260303);
    ASSERT_GE(payouts.size(), 5u);
    const auto sub = symbol("600000.SH", {3, 150});
    auto answer = decodeOnly(market.answer(request(tavro::BuildSubscribeMessage(&sub, 1, nullptr, 0))));
    ASSERT_TRUE(answer);
    const tavro::CDataTable* t = answer->as<tavro::CDecodedPacket>()->tables.first;
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind, 8);
    ASSERT_EQ(t->fieldCount, 3);
    ASSERT_EQ(t->rowCount, static_cast<int32_t>(payouts.size()) + 1);
    const auto bars = market.dayBars("600000.SH");
    EXPECT_EQ(t->columns[0][0].i64, bars.front().date);
    EXPECT_DOUBLE_EQ(t->columns[1][0].d, 1.0);
    std::map<int32_t, double> factorOf;  // by ex-date
    for (int32_t r = 1; r < t->rowCount; ++r) {
        const testkit::standin::Payout& p = payouts[static_cast<size_t>(r - 1)];
        EXPECT_EQ(t->columns[0][r].i64, p.exDate);
        EXPECT_GT(t->columns[1][r].d, t->columns[1][r - 1].d) << p.exDate;
        ASSERT_TRUE(t->columns[2][r].text);
        EXPECT_NE(std::string(t->columns[2][r].text).find("每10股"), std::string::npos) << t->columns[2][r].text;
        factorOf[p.exDate] = t->columns[1][r].d;
    }
    double factor = 1;
    int drops = 0;
    for (size_t i = 1; i < bars.size(); ++i) {
        const double before = double(bars[i - 1].close) * factor;
        if (const auto it = factorOf.find(bars[i].date); it != factorOf.end()) {
            factor = it->second;
            drops += double(bars[i].close) < 0.9 * double(bars[i - 1].close) ? 1 : 0;
        }
        EXPECT_LT(std::fabs(double(bars[i].close) * factor / before - 1), 0.105) << bars[i].date;
        // An ex-date opens near the price the payout left, not the old one.
        EXPECT_LT(std::fabs(double(bars[i].open) * factor / before - 1), 0.105) << bars[i].date;
    }
    EXPECT_GT(drops, 0);
    // Other kinds have none: the field is not answered.
    const auto index = symbol("000001.SH", {3, 150});
    auto none = decodeOnly(market.answer(request(tavro::BuildSubscribeMessage(&index, 1, nullptr, 0))));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->as<tavro::CDecodedPacket>()->tables.first, nullptr);
}

}  // namespace

namespace {

// 14:00 of a trading day.
const auto kAfternoon = serverTime(2026, 3, 4, 14, 0, 0);

}  // namespace

// The strongest members of a sector over a stretch of the day: ranked by
// the field asked, each with its price at both ends, its change, volume and
// amount over the stretch; a sector it does not know ranks nothing.
TEST(StandinMarket, StrongStocksRankASectorsMembersOverAStretchOfTheDay) {
    const std::vector<testkit::standin::Security> universe = testkit::standin::makeUniverse(7);
    QuoteMarket market(universe, 7, kAfternoon);
    for (int i = 1; i <= 3; ++i)
        market.tick(kAfternoon + seconds(i));
    const auto ranked = [&](const std::string& sector, int32_t sortId, int32_t start, int32_t end) {
        tavro::RangedRankListRequest r;
        r.observer = 5;
        r.sectorName = sector;
        r.sortIndex = sortId;
        r.startTime = start;
        r.endTime = end;
        return decodeOnly(market.answer(request(tavro::BuildRangedRankListRequest(r))));
    };
    const auto morning = ranked("沪深300", 81, 93000, 113000);
    ASSERT_TRUE(morning);
    const auto* list = morning->as<tavro::CRangedRankList>();
    ASSERT_GE(list->rowCount, 20);
    ASSERT_LE(list->rowCount, 100);
    const auto value = [](const tavro::CValueList& row, int id) {
        for (int32_t i = 0; i < row.count; ++i)
            if (row.values[i].id == id)
                return marketNumber(row.values[i]);
        return std::nan("");
    };
    double before = 1e9;
    for (const tavro::CValueList* row = list->rows; row; row = row->next) {
        const double end = value(*row, 3), start = value(*row, 4), change = value(*row, 81);
        ASSERT_GT(start, 0) << row->code;
        ASSERT_GT(end, 0) << row->code;
        // The change is that of the stretch, in percent.
        EXPECT_NEAR(change, 100 * (end - start) / start, 0.01) << row->code;
        EXPECT_LE(change, before + 1e-9) << row->code;
        EXPECT_GT(value(*row, 8), 0) << row->code;
        EXPECT_GT(value(*row, 59), 0) << row->code;
        before = change;
    }
    // Ranked by volume instead; another stretch gives other figures.
    const auto byVolume = ranked("沪深300", 8, 130000, 140000);
    ASSERT_TRUE(byVolume);
    before = 1e18;
    for (const tavro::CValueList* row = byVolume->as<tavro::CRangedRankList>()->rows; row; row = row->next) {
        EXPECT_LE(value(*row, 8), before) << row->code;
        before = value(*row, 8);
    }
    const auto none = ranked("没有的板块", 81, 93000, 113000);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->as<tavro::CRangedRankList>()->rowCount, 0);
}

// An index's signals on its five-minute bars (history kind 33), dated and
// timed as those bars, alternating long (1) and short (2), and its daily
// valuation; the AH
// premium index trades near its base of 100 and above.
TEST(StandinMarket, AnIndexSignalsItsFiveMinuteBarsAndTheAHPremiumIsListed) {
    const std::vector<testkit::standin::Security> universe = testkit::standin::makeUniverse(7);
    QuoteMarket market(universe, 7, kAfternoon);
    for (int i = 1; i <= 3; ++i)
        market.tick(kAfternoon + seconds(i));
    auto answer = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(history("000300.SH", 33, 0, 0)))));
    ASSERT_TRUE(answer);
    const auto& p = *answer->as<tavro::CDecodedPacket>();
    const std::vector<double> dates = columnOf(p, 488), times = columnOf(p, 489), kinds = columnOf(p, 490);
    ASSERT_GE(kinds.size(), 4u);
    ASSERT_EQ(dates.size(), kinds.size());
    ASSERT_EQ(times.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_TRUE(kinds[i] == 1 || kinds[i] == 2) << i;
        if (i > 0) {
            EXPECT_NE(kinds[i], kinds[i - 1]) << i;
            EXPECT_LE(dates[i - 1] * 1e6 + times[i - 1], dates[i] * 1e6 + times[i]) << i;
        }
        const int t = static_cast<int>(times[i]);
        EXPECT_TRUE((t >= 93000 && t <= 113000) || (t >= 130000 && t <= 150000)) << t;
        EXPECT_LE(dates[i], 20260304) << i;
    }
    EXPECT_EQ(columnOf(p, 453).size(), kinds.size());

    // Its valuation a day (and a share's): P/E and P/B, today's the
    // multiples of its close.
    for (const char* code : {"000300.SH", "600000.SH"}) {
        auto value = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(history(code, 26, 0, 0)))));
        ASSERT_TRUE(value) << code;
        const auto& v = *value->as<tavro::CDecodedPacket>();
        const std::vector<double> pe = columnOf(v, 205), pb = columnOf(v, 181);
        ASSERT_GT(pe.size(), 200u) << code;
        ASSERT_EQ(pb.size(), pe.size()) << code;
        EXPECT_EQ(columnOf(v, 1).size(), pe.size()) << code;
        EXPECT_GT(pe.back(), 5) << code;
        EXPECT_LT(pe.back(), 50) << code;
        EXPECT_GT(pb.back(), 0.5) << code;
        EXPECT_LT(pb.back(), 7) << code;
    }

    bool listed = false;
    for (const testkit::standin::Security& s : universe)
        listed = listed || s.code == "HSAHP.HI";
    ASSERT_TRUE(listed);
    auto days = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(history("HSAHP.HI", 2, 1, 10)))));
    ASSERT_TRUE(days);
    const std::vector<double> closes = columnOf(*days->as<tavro::CDecodedPacket>(), 3);
    ASSERT_FALSE(closes.empty());
    for (double c : closes) {
        EXPECT_GT(c, 50);
        EXPECT_LT(c, 400);
    }
}
