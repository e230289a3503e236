// The stand-in's fund-flow figures: the tables of the intraday and K-line
// indicator panes read by the market-data client's own decoders, and the
// pushed fields of the latest minute agreeing with them.
#include "testkit/standin/IntradayFlows.h"
#include "testkit/standin/QuoteMarket.h"

#include "tavro/DecodedPacket.h"
#include "tavro/HisDataInfo.h"
#include "tavro/MessageDecoder.h"
#include "tavro/RequestBuilders.h"
#include "tavro/ServiceRecords.h"
#include "testkit/QuoteServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>

namespace {

using namespace std::chrono;
using testkit::standin::QuoteMarket;
namespace q = testkit::quote;

// Wednesday 4 March 2026, 10:15:30 in Shanghai: 46 minutes traded.
const auto kFlowNow = sys_days{year{2026} / 3 / 4} + hours(10 - 8) + minutes(15) + seconds(30);

std::unique_ptr<tavro::DecodedMessage> askFlows(QuoteMarket& market, const tavro::PacketPtr& p) {
    EXPECT_TRUE(p);
    const std::string bytes(p->bytes());
    const std::vector<std::string> frames = market.answer({1, q::frameType(bytes), bytes});
    EXPECT_EQ(frames.size(), 1u);
    if (frames.empty())
        return nullptr;
    auto d =
        std::make_unique<tavro::DecodedMessage>(reinterpret_cast<const uint8_t*>(frames[0].data()), frames[0].size());
    EXPECT_TRUE(d->ok());
    return d;
}

std::unique_ptr<tavro::DecodedMessage> flowTable(QuoteMarket& market, const char* code, uint8_t kind, uint8_t style = 0,
                                                 uint8_t period = 0) {
    tavro::HisDataInfo info{};
    std::strncpy(info.code, code, sizeof info.code - 1);
    info.hisKind = kind;
    info.requestStyle = style;
    info.period = period;
    return askFlows(market, tavro::BuildHistoryRequest(info));
}

// The columns of the first table by field id.
std::map<int, std::vector<double>> flowColumns(const tavro::DecodedMessage& m, int expectKind) {
    std::map<int, std::vector<double>> out;
    const tavro::CDataTable* t = m.as<tavro::CDecodedPacket>()->tables.first;
    if (!t)
        return out;
    EXPECT_EQ(t->kind, expectKind);
    for (int32_t c = 0; c < t->fieldCount; ++c)
        for (int32_t r = 0; r < t->rowCount; ++r)
            out[t->fieldIds[c]].push_back(
                t->fieldTypes[c] == tavro::fvDouble ? t->columns[c][r].d : static_cast<double>(t->columns[c][r].i64));
    return out;
}

TEST(StandinFlows, EachIntradayKindListsTheDaysMinutesWithItsFields) {
    QuoteMarket market(testkit::standin::makeUniverse(1), 1, kFlowNow);
    const std::map<int, std::vector<int>> fields = {{15, {349}},
                                                    {17, {359, 360, 361, 362}},
                                                    {19, {363, 364, 365, 366, 367, 368, 369, 370}},
                                                    {20, {340, 341}},
                                                    {21, {188}},
                                                    {27, {214, 215}}};
    std::map<int, std::map<int, std::vector<double>>> tables;
    for (const auto& [kind, ids] : fields) {
        auto answer = flowTable(market, "600000.SH", static_cast<uint8_t>(kind));
        ASSERT_TRUE(answer) << kind;
        tables[kind] = flowColumns(*answer, kind);
        const std::vector<double>& minutes = tables[kind][99];
        // 09:30 to 10:15, minutes since midnight.
        ASSERT_EQ(minutes.size(), 46u) << kind;
        EXPECT_EQ(minutes.front(), 570) << kind;
        EXPECT_EQ(minutes.back(), 615) << kind;
        for (int id : ids)
            EXPECT_EQ(tables[kind][id].size(), 46u) << kind << " " << id;
    }
    // The counts run up the day; the book has volume on both sides, its
    // big orders a part of it.
    for (int id = 363; id <= 370; ++id)
        for (size_t i = 1; i < 46; ++i)
            EXPECT_GE(tables[19][id][i], tables[19][id][i - 1]) << id << " " << i;
    EXPECT_GT(tables[19][367].back() + tables[19][368].back(), 0);  // medium trades
    for (size_t i = 0; i < 46; ++i) {
        EXPECT_GT(tables[20][340][i], 0) << i;
        EXPECT_GT(tables[20][341][i], 0) << i;
        EXPECT_LT(tables[20][340][i], tables[27][214][i]) << i;
        EXPECT_LT(tables[20][341][i], tables[27][215][i]) << i;
    }

    // The quoted fields are the last minute's, at the same units: the money
    // flow read in ten thousands, the volume ratio as a ratio.
    tavro::SymbolRecord r;
    std::strncpy(r.code, "600000.SH", sizeof r.code - 1);
    const std::vector<uint16_t> ids = {349, 359, 363, 340, 214, 215, 188};
    r.SetIds(ids.data(), static_cast<int32_t>(ids.size()));
    auto quote = askFlows(market, tavro::BuildQuoteRequest(&r, 1));
    ASSERT_TRUE(quote);
    std::map<int, double> quoted;
    const tavro::CValueList* l = quote->as<tavro::CDecodedPacket>()->valueLists.first;
    for (int32_t i = 0; l && i < l->count; ++i)
        quoted[l->values[i].id] =
            l->values[i].type == tavro::fvDouble ? l->values[i].value.d : static_cast<double>(l->values[i].value.i64);
    EXPECT_DOUBLE_EQ(quoted[349], tables[15][349].back());
    EXPECT_DOUBLE_EQ(quoted[359], tables[17][359].back());
    EXPECT_DOUBLE_EQ(quoted[363], tables[19][363].back());
    EXPECT_DOUBLE_EQ(quoted[340], tables[20][340].back());
    EXPECT_DOUBLE_EQ(quoted[214], tables[27][214].back());
    EXPECT_DOUBLE_EQ(quoted[215], tables[27][215].back());
    EXPECT_NEAR(quoted[188], tables[21][188].back(), 0.0002);

    // An index has no fund flow; its table is empty.
    auto index = flowTable(market, "000001.SH", 15);
    ASSERT_TRUE(index);
    EXPECT_TRUE(flowColumns(*index, 15)[349].empty());
}

TEST(StandinFlows, TheDailyKindsListADayABar) {
    QuoteMarket market(testkit::standin::makeUniverse(1), 1, kFlowNow);
    auto days = flowTable(market, "600000.SH", 2, 1, 10);
    ASSERT_TRUE(days);
    const std::vector<double> dates = flowColumns(*days, 2)[1];
    ASSERT_GT(dates.size(), 200u);
    for (const auto& [kind, ids] : std::map<int, std::vector<int>>{{16, {373}}, {18, {379, 380, 381, 382}}}) {
        auto answer = flowTable(market, "600000.SH", static_cast<uint8_t>(kind));
        ASSERT_TRUE(answer);
        std::map<int, std::vector<double>> c = flowColumns(*answer, kind);
        EXPECT_EQ(c[1], dates) << kind;
        for (int id : ids)
            EXPECT_EQ(c[id].size(), dates.size()) << kind << " " << id;
    }
}

// The large orders buy into a rising day and sell into a falling one.
TEST(StandinFlows, TheLargeOrdersFollowThePrice) {
    using testkit::standin::FlowInput;
    const FlowInput in{"600000.SH", 1000, 100, 50'000};
    const auto day = [&](int step) {
        std::vector<q::Bar> bars;
        for (int i = 0; i < 30; ++i) {
            const int64_t close = 1000 + step * (i + 1);
            bars.push_back({20260304, 93000 + i * 100, close, close, close, close, 60'000, close * 600});
        }
        return testkit::standin::intradayFlows(in, bars);
    };
    const auto rising = day(1), falling = day(-1);
    ASSERT_EQ(rising.size(), 30u);
    EXPECT_GT(rising.back().mainFlow, 0);
    EXPECT_GT(rising.back().contest[0], 0);
    EXPECT_LT(falling.back().mainFlow, 0);
    EXPECT_LT(falling.back().contest[0], 0);
    // The book: forty usual minutes of 500 lots, give or take a fifth.
    EXPECT_NEAR(double(rising.back().bidTotal + rising.back().askTotal), 20'000, 4'001);
    // A minute at the usual pace has a volume ratio of 1.2 (60,000 of 50,000).
    EXPECT_EQ(rising.back().ratio, 12000);
}

}  // namespace
