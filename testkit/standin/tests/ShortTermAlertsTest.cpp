// The short-term alerts of the stand-in market as the market-data client's
// own decoders read them: the day's so far in the breadth security's history
// and the new ones in its pushes.
#include "testkit/standin/ShortTermAlerts.h"

#include "tavro/DecodedPacket.h"
#include "tavro/HisDataInfo.h"
#include "tavro/MessageDecoder.h"
#include "tavro/RequestBuilders.h"
#include "tavro/ServiceRecords.h"
#include "testkit/QuoteServer.h"
#include "testkit/standin/MarketStatistics.h"
#include "testkit/standin/QuoteMarket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <set>

namespace {

using namespace std::chrono;
using namespace testkit::standin;
namespace q = testkit::quote;

// Wednesday 4 March 2026, 10:15:30 in Shanghai (UTC+8).
const auto kAlertsNow = sys_days{year{2026} / 3 / 4} + hours(10 - 8) + minutes(15) + seconds(30);

TEST(StandinAlerts, AFiveMinuteMoveOfFourFifthsOfAPerCentRaisesAnAlert) {
    const struct {
        int64_t before, now;
        int32_t event;
    } cases[] = {{10000, 10080, kAlertRise}, {10000, 10079, 0}, {10000, 9920, kAlertFall},
                 {10000, 9921, 0},           {10000, 10000, 0}, {0, 10000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(alertOf(c.before, c.now), c.event) << c.before << " " << c.now;
}

class StandinAlertsMarket : public ::testing::Test {
protected:
    static std::vector<Security> universe() {
        std::vector<Security> u = makeUniverse(1, 202603);
        for (Security& s : statisticsSecurities())
            u.push_back(s);
        return u;
    }
    static std::set<std::string> shares() {
        std::set<std::string> out;
        for (const Security& s : universe())
            if (kindOf(s) == Kind::Share)
                out.insert(s.code);
        return out;
    }
    static std::unique_ptr<tavro::DecodedMessage> decoded(const std::string& frame) {
        auto d = std::make_unique<tavro::DecodedMessage>(reinterpret_cast<const uint8_t*>(frame.data()), frame.size());
        EXPECT_TRUE(d->ok());
        return d;
    }
    static int column(const tavro::CDataTable& t, int id) {
        for (int32_t c = 0; c < t.fieldCount; ++c)
            if (t.fieldIds[c] == id)
                return c;
        return -1;
    }
    static double number(const tavro::CDataTable& t, int c, int r) {
        return t.fieldTypes[c] == tavro::fvDouble ? t.columns[c][r].d : static_cast<double>(t.columns[c][r].i64);
    }

    QuoteMarket market{universe(), 1, kAlertsNow};
};

TEST_F(StandinAlertsMarket, TheDaysAlertsSoFarAreTheBreadthSecuritysHistory) {
    tavro::HisDataInfo info{};
    std::strncpy(info.code, kBreadthCode, sizeof info.code - 1);
    info.hisKind = 30;
    const std::string bytes(tavro::BuildHistoryRequest(info)->bytes());
    const std::vector<std::string> frames = market.answer({1, q::frameType(bytes), bytes});
    ASSERT_EQ(frames.size(), 1u);
    const auto answer = decoded(frames[0]);
    const tavro::CDataTable* t = answer->as<tavro::CDecodedPacket>()->tables.first;
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind, 30);
    ASSERT_GE(t->rowCount, 10);
    const int date = column(*t, 1), time = column(*t, 2), event = column(*t, 157), code = column(*t, 130),
              price = column(*t, 3), change = column(*t, 81), move = column(*t, 187);
    for (int c : {date, time, event, code, price, change, move})
        ASSERT_GE(c, 0);
    ASSERT_EQ(t->fieldTypes[code], tavro::fvText);
    const std::set<std::string> listed = shares();
    double last = 0;
    for (int32_t r = 0; r < t->rowCount; ++r) {
        EXPECT_EQ(number(*t, date, r), 20260304);
        const double at = number(*t, time, r);
        EXPECT_TRUE(at >= last && at >= 93000 && at <= 101500) << at;  // in order, within the day so far
        last = at;
        const std::string share = t->columns[code][r].text ? t->columns[code][r].text : "";
        EXPECT_TRUE(listed.count(share)) << share;
        const double e = number(*t, event, r), m = number(*t, move, r);
        // A rise of at least 0.8 % is a rise, a fall a fall (0.8 % less a
        // rounding of the per cents).
        EXPECT_TRUE((e == kAlertRise && m >= 0.79) || (e == kAlertFall && m <= -0.79)) << e << " " << m;
        EXPECT_GT(number(*t, price, r), 0);
        EXPECT_LT(std::fabs(number(*t, change, r)), 21);
    }
}

TEST_F(StandinAlertsMarket, NewAlertsArePushedAsSignalRecordsOfTheBreadthSecurity) {
    tavro::SymbolRecord sub;
    std::strncpy(sub.code, kBreadthCode, sizeof sub.code - 1);
    const std::vector<uint16_t> ids{3, 155};
    sub.SetIds(ids.data(), static_cast<int32_t>(ids.size()));
    const std::string bytes(tavro::BuildSubscribeMessage(&sub, 1, nullptr, 0)->bytes());
    ASSERT_EQ(market.answer({1, q::frameType(bytes), bytes}).size(), 1u);
    // A share's prices on the same connection travel apart from the alerts.
    tavro::SymbolRecord share;
    std::strncpy(share.code, "600000.SH", sizeof share.code - 1);
    const std::vector<uint16_t> price{3};
    share.SetIds(price.data(), static_cast<int32_t>(price.size()));
    const std::string more(tavro::BuildSubscribeMessage(&share, 1, nullptr, 0)->bytes());
    ASSERT_EQ(market.answer({1, q::frameType(more), more}).size(), 1u);

    const std::set<std::string> listed = shares();
    int records = 0;
    // Fewer steps than securities: the walk starts elsewhere each tick, so
    // the share moves before the breadth security too.
    for (int step = 1; step <= 120 && records < 40; ++step)
        for (const auto& [connection, frame] : market.tick(kAlertsNow + seconds(step), market.size() - 7)) {
            EXPECT_EQ(connection, 1u);
            const auto push = decoded(frame);
            const tavro::CDecodedPacket* packet = push->as<tavro::CDecodedPacket>();
            if (packet->signals.count > 0) {
                ASSERT_EQ(packet->valueLists.count, 1);
                EXPECT_STREQ(packet->valueLists.first->code, kBreadthCode);
            }
            for (const tavro::SignalRecord* r = packet->signals.first; r; r = r->next) {
                ++records;
                EXPECT_TRUE(r->eventId == kAlertRise || r->eventId == kAlertFall) << r->eventId;
                EXPECT_EQ(r->eventDate, 20260304u);
                EXPECT_TRUE(listed.count(r->code)) << r->code;
                ASSERT_EQ(r->fieldCount, 3);
                EXPECT_EQ(r->values[0].id, 3);
                EXPECT_GT(r->values[0].value, 0);
                EXPECT_EQ(r->values[2].id, 187);
                EXPECT_GE(std::fabs(r->values[2].value), 0.79);
                EXPECT_EQ(r->values[2].value > 0, r->eventId == kAlertRise);
            }
        }
    EXPECT_GT(records, 0);
}

}  // namespace
