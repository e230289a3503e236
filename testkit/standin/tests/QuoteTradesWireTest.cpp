// The encoders of the day's trades, level-2 queues, orders, restore records,
// broker queues and signals: a few against literal bytes, and each family
// read back by the market-data client's own decoder.
#include "testkit/QuoteServer.h"
#include "testkit/QuoteWire.h"

#include "tavro/DecodedPacket.h"
#include "tavro/MessageDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

namespace q = testkit::quote;

template <size_t N>
std::string QuoteTradesWireB(const char (&s)[N]) {
    return std::string(s, N - 1);
}

const std::string kTrades600000 = QuoteTradesWireB("\x80\x36\x30\x30\x30\x30\x30\x2E\x53\xC8");

std::unique_ptr<tavro::DecodedMessage> decode(const std::string& frame) {
    auto d = std::make_unique<tavro::DecodedMessage>(reinterpret_cast<const uint8_t*>(frame.data()), frame.size());
    EXPECT_TRUE(d->ok());
    return d;
}

// Scaled prices to six decimals, so that they compare with literals.
double rounded(double v) { return std::round(v * 1e6) / 1e6; }

double quoteTradesWireCell(const tavro::CDataTable& t, int32_t c, int32_t r) {
    return rounded(t.fieldTypes[c] == tavro::fvDouble ? t.columns[c][r].d : static_cast<double>(t.columns[c][r].i64));
}

// The columns of a table by field id.
std::map<int, std::vector<double>> columns(const tavro::CDataTable* t) {
    std::map<int, std::vector<double>> out;
    for (int32_t c = 0; t && c < t->fieldCount; ++c)
        for (int32_t r = 0; r < t->rowCount; ++r)
            out[t->fieldIds[c]].push_back(quoteTradesWireCell(*t, c, r));
    return out;
}

double quoteTradesWireNumber(const tavro::CFieldValue& v) {
    return rounded(v.type == tavro::fvDouble ? v.value.d : static_cast<double>(v.value.i64));
}

using Column = std::vector<double>;

const std::vector<q::Trade> kTrades = {{93000, 1050, 500, 0}, {93000, 1051, 200, 1}, {93003, 1049, 1000, 0}};

TEST(QuoteTradesWire, TicksAgainstLiteralBytes) {
    // Flag 1, the code, 2 rows; times 09:30:00 (93000 = 5*16384 + 86*128 + 72)
    // then +3 s; prices 1050 (8*128 + 26) then -1; volumes 500 (3*128 + 116)
    // then +500; the side bits: the first buyer-initiated (bit set); the
    // day's count 7, no second number, then the trade numbers 6 and +1.
    const std::vector<q::Trade> two = {{93000, 1050, 500, 0}, {93003, 1049, 1000, 1}};
    EXPECT_EQ(q::ticksBody("600000.SH", two, 7),
              QuoteTradesWireB("\x81") + kTrades600000 +
                  QuoteTradesWireB("\x82\x05\x56\xC8\x83\x08\x9A\xFF\x03\xF4\x03\xF4\x80\x87\x80\x86\x81"));
    // Without a count nothing follows the two numbers.
    EXPECT_EQ(q::ticksBody("600000.SH", {}, 0), QuoteTradesWireB("\x81") + kTrades600000 + QuoteTradesWireB("\x80"));
    // Stamp, side 1, image 1, one level: price 10500 (82 * 128 + 4)
    // thousandths, 3 orders at the level, two sizes 100 and 300 (2 * 128 + 44).
    EXPECT_EQ(q::orderQueueValue(93000, 1, {{10500, 3, {100, 300}}}),
              QuoteTradesWireB("\x05\x56\xC8\x81\x81\x81\x52\x84\x83\x82\xE4\x02\xAC"));
    // Broker numbers unsigned; a negative separator as its 32-bit value.
    EXPECT_EQ(q::brokerValue({1234, -1}), QuoteTradesWireB("\x82\x09\xD2\x0F\x7F\x7F\x7F\xFF"));
}

TEST(QuoteTradesWire, TheClientReadsTicksAndTheTickHistory) {
    auto d = decode(q::message(18, q::ticksBody("600000.SH", kTrades, 40)));
    ASSERT_EQ(d->type(), 18);
    auto* p = d->as<tavro::CDecodedPacket>();
    ASSERT_TRUE(p && p->tables.first);
    const tavro::CDataTable& t = *p->tables.first;
    EXPECT_EQ(t.kind, 3);
    EXPECT_EQ(t.period, 1);
    auto c = columns(&t);
    EXPECT_EQ(c[2], (Column{93000, 93000, 93003}));
    EXPECT_EQ(c[3], (Column{10.50, 10.51, 10.49}));
    EXPECT_EQ(c[8], (Column{500, 200, 1000}));
    EXPECT_EQ(c[56], (Column{0, 1, 0}));
    EXPECT_EQ(c[92], (Column{38, 39, 40}));
    ASSERT_TRUE(p->valueLists.first);
    EXPECT_EQ(p->valueLists.first->values[0].id, 71);
    EXPECT_EQ(quoteTradesWireNumber(p->valueLists.first->values[0]), 40);

    // The history answer of the tick request, under the request's id.
    const q::HistoryRequest r{21, 2, "600000.SH", 3, {0xFFFF0000u, 0, 0, 0}};
    auto h = decode(q::message(21, q::historyBody(r, 5, q::tradeColumns(20260304, kTrades)), 9u));
    EXPECT_EQ(h->requestId(), 9u);
    auto* hp = h->as<tavro::CDecodedPacket>();
    ASSERT_TRUE(hp && hp->tables.first);
    EXPECT_EQ(hp->tables.first->kind, 3);
    c = columns(hp->tables.first);
    EXPECT_EQ(c[1], (Column{20260304, 20260304, 20260304}));
    EXPECT_EQ(c[2], (Column{93000, 93000, 93003}));
    EXPECT_EQ(c[3], (Column{10.50, 10.51, 10.49}));
    EXPECT_EQ(c[10], (Column{500, 200, 1000}));
    EXPECT_EQ(c[56], (Column{0, 1, 0}));
}

TEST(QuoteTradesWire, TheClientReadsOrderTradesOrdersRestoresAndSignals) {
    const std::vector<q::OrderTrade> trades = {{9300000, 11, 10500, 300, 1}, {9300150, 12, 10510, 200, 2}};
    const std::vector<q::Restore> restores = {{11, 1, 10500, 300, 5, 300, 6, 900, 1, 1},
                                              {12, 2, 10510, 200, 7, 200, 6, 900, 2, 0}};
    const std::vector<q::Signal> signals = {{20260303, 140500, 386000, 1}, {20260304, 93500, 387250, 4}};
    struct Case {
        uint32_t kind;
        std::vector<q::HistoryColumn> columns;
        std::map<int, Column> expected;
    } cases[] = {
        {10,
         q::orderTradeColumns(20260304, trades),
         {{330, {20260304, 20260304}},
          {102, {9300000, 9300150}},
          {331, {11, 12}},
          {332, {10.5, 10.51}},
          {333, {300, 200}},
          {334, {1, 2}}}},
        {13,
         q::orderColumns(trades),
         {{102, {9300000, 9300150}}, {331, {11, 12}}, {332, {10.5, 10.51}}, {333, {300, 200}}, {345, {1, 2}}}},
        {12,
         q::restoreColumns(restores),
         {{342, {11, 12}},
          {334, {1, 2}},
          {332, {10500, 10510}},
          {333, {300, 200}},
          {335, {5, 7}},
          {336, {300, 200}},
          {337, {6, 6}},
          {338, {900, 900}},
          {339, {1, 2}},
          {348, {1, 0}}}},
        {33,
         q::signalColumns(signals),
         {{1, {20260303, 20260304}}, {2, {140500, 93500}}, {3, {3860.00, 3872.50}}, {155, {1, 4}}}},
    };
    for (const Case& k : cases) {
        const q::HistoryRequest r{21, 1, "600000.SH", k.kind, {0, 0}};
        auto d = decode(q::message(21, q::historyBody(r, 0, k.columns), 3u));
        auto* p = d->as<tavro::CDecodedPacket>();
        ASSERT_TRUE(p && p->tables.first) << k.kind;
        EXPECT_EQ(p->tables.first->kind, static_cast<int32_t>(k.kind));
        EXPECT_EQ(columns(p->tables.first), k.expected) << k.kind;
    }
}

TEST(QuoteTradesWire, TheClientReadsTheLevelTwoQueues) {
    // The history answer: both sides, each a whole image; the second and
    // later orders of a level travel in hundreds.
    const q::HistoryRequest r{21, 1, "600000.SH", 11, {0, 0}};
    const std::vector<q::QueueLevel> bids = {{10490, 4, {500, 120000, 600000}}, {10480, 1, {}}};
    const std::vector<q::QueueLevel> asks = {{10500, 2, {300, 700}}};
    auto d = decode(q::message(21, q::orderQueueHistoryBody(r, 93005, bids, asks), 4u));
    auto* p = d->as<tavro::CDecodedPacket>();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->queues.count, 2);
    const tavro::CL2OrderQueue& b = *p->queues.first;
    const tavro::CL2OrderQueue& a = *b.next;
    EXPECT_EQ(b.side, 1u);
    EXPECT_EQ(a.side, 2u);
    EXPECT_EQ(b.stamp, 93005u);
    ASSERT_EQ(b.levelCount, 2u);
    EXPECT_DOUBLE_EQ(b.levels[0].price, 10.49);
    EXPECT_EQ(b.levels[0].levelValue, 4);
    ASSERT_EQ(b.levels[0].orderCount, 3);
    EXPECT_EQ(b.levels[0].orders[0].main, 500);
    EXPECT_EQ(b.levels[0].orders[1].main, 120000);
    EXPECT_EQ(b.levels[0].orders[2].main, 600000);
    EXPECT_EQ(b.levels[1].orderCount, 0);
    ASSERT_EQ(a.levelCount, 1u);
    EXPECT_DOUBLE_EQ(a.levels[0].price, 10.5);
    EXPECT_EQ(a.levels[0].orders[1].main, 700);

    // The push of one side: field 91 among other values.
    const q::SecurityValues pushed{"600000.SH",
                                   {{3, 1050, {}}, {91, 0, {}, q::orderQueueValue(93006, 2, {{10500, 3, {300, 20}}})}}};
    auto pd = decode(q::message(64, q::quotePushBody({pushed})));
    auto* pp = pd->as<tavro::CDecodedPacket>();
    ASSERT_TRUE(pp && pp->queues.first && pp->valueLists.first);
    EXPECT_EQ(pp->queues.first->side, 2u);
    EXPECT_EQ(pp->queues.first->levels[0].orders[1].main, 20);
    EXPECT_EQ(quoteTradesWireNumber(pp->valueLists.first->values[0]), 10.5);
    EXPECT_EQ(quoteTradesWireNumber(pp->valueLists.first->values[1]), 91);
}

TEST(QuoteTradesWire, TheClientReadsPushedBrokersAndCountedTables) {
    // Broker queues of a Hong Kong security: 58 the bid side, 57 the ask.
    auto hk = decode(q::message(64, q::quotePushBody({{"0005.HK",
                                                       {{58, 0, {}, q::brokerValue({1234, 5678, -1, 4321})},
                                                        {57, 0, {}, q::brokerValue({8765})}}}})));
    auto* p = hk->as<tavro::CDecodedPacket>();
    ASSERT_TRUE(p && p->tables.count == 2);
    EXPECT_EQ(p->tables.first->kind, 4);
    EXPECT_EQ(p->tables.first->period, 0);
    EXPECT_EQ(columns(p->tables.first)[58], (Column{1234, 5678, -1, 4321}));
    EXPECT_EQ(p->tables.first->next->period, 1);
    EXPECT_EQ(columns(p->tables.first->next)[57], (Column{8765}));

    // The counted tables: per-order trades (90), orders (93) and restore
    // records (89), each followed by the day's count, which the client adds
    // as values 327 (and 350), 329 and 328.
    const std::vector<q::OrderTrade> trades = {{9300000, 11, 10500, 300, 1}, {9300150, 12, 10510, 200, 2}};
    const std::vector<q::Restore> restores = {{11, 1, 10500, 300, 5, 300, 6, 900, 1, 1}};
    auto d = decode(q::message(64, q::quotePushBody({{"600000.SH",
                                                      {{90, 0, {}, q::orderTradesValue(20260304, trades, 812)},
                                                       {93, 0, {}, q::ordersValue(20260304, trades, 640)},
                                                       {89, 0, {}, q::restoreValue(restores, 811)}}}})));
    p = d->as<tavro::CDecodedPacket>();
    ASSERT_TRUE(p && p->tables.count == 3 && p->valueLists.first);
    const tavro::CDataTable* t = p->tables.first;
    EXPECT_EQ(t->kind, 10);
    auto c = columns(t);
    EXPECT_EQ(c[102], (Column{9300000, 9300150}));
    EXPECT_EQ(c[332], (Column{10.5, 10.51}));
    t = t->next;
    EXPECT_EQ(t->kind, 13);
    c = columns(t);
    EXPECT_EQ(c[330], (Column{20260304, 20260304}));
    EXPECT_EQ(c[331], (Column{11, 12}));
    EXPECT_EQ(c[345], (Column{1, 2}));
    t = t->next;
    EXPECT_EQ(t->kind, 12);
    EXPECT_EQ(columns(t)[338], (Column{900}));
    std::map<int, double> values;
    const tavro::CValueList& l = *p->valueLists.first;
    for (int32_t i = 0; i < l.count; ++i)
        values[l.values[i].id] = quoteTradesWireNumber(l.values[i]);
    EXPECT_EQ(values,
              (std::map<int, double>{{89, 811}, {90, 812}, {93, 640}, {327, 812}, {328, 811}, {329, 640}, {350, 0}}));
}

}  // namespace
