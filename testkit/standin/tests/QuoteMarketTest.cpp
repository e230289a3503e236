// The stand-in market against the market-data client's own request builders
// and decoders, on a fixed clock.
#include "testkit/standin/QuoteMarket.h"

#include "tavro/CodeRules.h"
#include "tavro/DecodedPacket.h"
#include "tavro/HisDataInfo.h"
#include "tavro/MessageDecoder.h"
#include "tavro/RequestBuilders.h"
#include "testkit/QuoteServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <set>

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

double number(const tavro::CFieldValue& v) {
    return v.type == tavro::fvDouble ? v.value.d : static_cast<double>(v.value.i64);
}

// Values of the first list by field id.
std::map<int, double> valuesOf(const tavro::CDecodedPacket& p) {
    std::map<int, double> out;
    const tavro::CValueList* l = p.valueLists.first;
    for (int32_t i = 0; l && i < l->count; ++i)
        out[l->values[i].id] = number(l->values[i]);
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

TEST(StandinUniverse, SeededSharesAndIndicesTheClientReadsAsSuch) {
    const auto universe = testkit::standin::makeUniverse(1);
    EXPECT_EQ(universe.size(), 300u);
    std::set<std::string> codes;
    size_t indices = 0;
    for (const auto& s : universe) {
        EXPECT_TRUE(codes.insert(s.code).second) << s.code;
        // The decoders pick columns and decimals by the code alone.
        const std::string type = tavro::GetSecurityTypeName(s.code);
        if (s.index) {
            ++indices;
            EXPECT_TRUE(type == "index_sh" || type == "index_sz") << s.code << " " << type;
        } else {
            EXPECT_EQ(type, "stock_a") << s.code;
        }
        EXPECT_EQ(tavro::GetCodeDecimals(s.code), 2) << s.code;
        EXPECT_FALSE(s.name.empty());
        EXPECT_GT(s.basePrice, 0);
    }
    EXPECT_EQ(indices, 10u);
    EXPECT_TRUE(codes.count("600000.SH") && codes.count("000001.SZ") && codes.count("000001.SH") &&
                codes.count("399001.SZ"));
    EXPECT_EQ(universe[0].name, "上证指数");

    const auto again = testkit::standin::makeUniverse(1);
    const auto other = testkit::standin::makeUniverse(2);
    size_t same = 0, differs = 0;
    for (size_t i = 0; i < universe.size(); ++i) {
        same += universe[i].code == again[i].code && universe[i].name == again[i].name &&
                universe[i].basePrice == again[i].basePrice;
        differs += universe[i].code != other[i].code || universe[i].basePrice != other[i].basePrice;
    }
    EXPECT_EQ(same, universe.size());
    EXPECT_GT(differs, 100u);
}

TEST(StandinMarket, AYearOfBarsAndTheDaysMinutesOnTheServersClock) {
    QuoteMarket market(testkit::standin::makeUniverse(1), 1, kNow);
    EXPECT_EQ(market.today(), 20260304);
    for (const auto& s : testkit::standin::makeUniverse(1)) {
        const auto bars = market.dayBars(s.code);
        ASSERT_GE(bars.size(), 259u) << s.code;  // weekdays of a year, and today
        EXPECT_LE(bars.size(), 263u);
        EXPECT_EQ(bars.back().date, 20260304);
        EXPECT_GE(bars.front().date, 20250304);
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
        // 09:30 to 10:15 at 10:15:30.
        const auto minutes = market.minutes(s.code);
        ASSERT_EQ(minutes.size(), 46u);
        EXPECT_EQ(minutes.front().time, 93000);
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
        QuoteMarket m(testkit::standin::makeUniverse(1), 1, at);
        EXPECT_EQ(m.minutes("600000.SH").size(), c.minutes) << c.hh << ":" << c.mm;
        EXPECT_EQ(testkit::standin::tradingTime(testkit::serverClockOf(at).time), c.trading);
    }
    // 20:00 UTC is already tomorrow in Shanghai.
    const auto late = testkit::serverClockOf(sys_days{year{2026} / 3 / 4} + hours(20));
    EXPECT_EQ(late.date, 20260305);
    EXPECT_EQ(late.time, 40000);

    // A new day: yesterday becomes a bar, the year's window moves on, the
    // minutes start again from yesterday's close.
    const auto before = market.dayBars("600000.SH");
    market.tick(serverTime(2026, 3, 5, 9, 31, 10));
    const auto after = market.dayBars("600000.SH");
    ASSERT_GE(after.size(), 2u);
    EXPECT_GE(after.front().date, 20250305);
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
    const size_t fiveMinuteBars = (market.minutes("600000.SH").size() + 4) / 5;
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
}

// Funds are quoted in thousandths: wherever a message states no unit the
// client scales a price by the code's own decimals, so every answer and push
// must read the same price as the minute table, which states its unit.
TEST(StandinMarket, PricesReadTheSameInEveryMessageWhateverTheCodesDecimals) {
    const std::vector<testkit::standin::Security> universe = {{"600036.SH", "招商银行", "CMB", false, 3000},
                                                              {"510050.SH", "50ETF", "SSE50ETF", false, 280},
                                                              {"510051.SH", "50ETF净值", "SSE50IOPV", false, 141},
                                                              {"159901.SZ", "深100ETF", "SZ100ETF", false, 350}};
    QuoteMarket market(universe, 1, kNow);
    const std::vector<uint16_t> ids = {3, 4, 6, 7, 11, 21, 79};
    for (const auto& security : universe) {
        const char* code = security.code.c_str();
        SCOPED_TRACE(security.code);
        EXPECT_EQ(tavro::GetCodeDecimals(code), security.code == "600036.SH" ? 2 : 3);
        const auto sub = symbol(code, ids);
        auto answer = decodeOnly(market.answer(request(tavro::BuildSubscribeMessage(&sub, 1, nullptr, 0))));
        ASSERT_TRUE(answer);
        const auto values = valuesOf(*answer->as<tavro::CDecodedPacket>());
        const auto days = market.dayBars(code);
        const double last = market.minutes(code).back().close / 100.0;
        EXPECT_DOUBLE_EQ(values.at(3), last);
        EXPECT_DOUBLE_EQ(values.at(4), days[days.size() - 2].close / 100.0);
        EXPECT_DOUBLE_EQ(values.at(6), days.back().high / 100.0);
        EXPECT_DOUBLE_EQ(values.at(7), days.back().low / 100.0);
        EXPECT_NEAR(values.at(21) - values.at(11), 0.01, 1e-9);  // a cent either side of the last trade
        EXPECT_NEAR(std::min(std::abs(values.at(11) - last), std::abs(values.at(21) - last)), 0, 1e-9);
        EXPECT_NEAR(values.at(79), last, last * 0.2);

        // The minutes as a table (a unit of their own), as the intraday
        // answer and the last trade all end at the last price.
        for (const auto& info : {history(code, 1, 0, 0), history(code, 1, 100, 0), history(code, 3, 100, 0)}) {
            answer = decodeOnly(market.answer(request(tavro::BuildHistoryRequest(info))));
            ASSERT_TRUE(answer);
            const auto prices = columnOf(*answer->as<tavro::CDecodedPacket>(), 3);
            ASSERT_FALSE(prices.empty()) << answer->type();
            EXPECT_DOUBLE_EQ(prices.back(), last) << answer->type();
        }
    }
    // A second of trading pushes the new prices at the same scale.
    int pushed = 0;
    for (int i = 1; i <= 5; ++i)
        for (const auto& [connection, frame] : market.tick(kNow + seconds(i))) {
            auto push = decodeOnly({frame});
            ASSERT_TRUE(push);
            for (const tavro::CValueList* l = push->as<tavro::CDecodedPacket>()->valueLists.first; l; l = l->next) {
                const auto minutes = market.minutes(l->code);
                for (int32_t k = 0; k < l->count; ++k) {
                    if (l->values[k].id != 3)
                        continue;
                    ++pushed;
                    EXPECT_DOUBLE_EQ(number(l->values[k]), minutes.back().close / 100.0) << l->code;
                }
            }
        }
    EXPECT_GT(pushed, 0);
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

}  // namespace
