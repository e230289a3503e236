// The market's statistics: the breadth of a day worked out by hand, and the
// breadth and basis securities of the stand-in market as the market-data
// client's own request builders and decoders read them.
#include "testkit/standin/MarketStatistics.h"

#include "tavro/DecodedPacket.h"
#include "tavro/HisDataInfo.h"
#include "tavro/MessageDecoder.h"
#include "tavro/RequestBuilders.h"
#include "tavro/ServiceRecords.h"
#include "testkit/QuoteServer.h"
#include "testkit/standin/QuoteMarket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>

namespace {

using namespace std::chrono;
using namespace testkit::standin;
namespace q = testkit::quote;

// Wednesday 4 March 2026, 10:15:30 in Shanghai (UTC+8).
const auto kStatsNow = sys_days{year{2026} / 3 / 4} + hours(10 - 8) + minutes(15) + seconds(30);

TEST(StandinStatistics, ADaysBreadthCountsRisersLimitsAndTheTwentyEighthChanges) {
    // Thirty shares changing -10 % to +19 % a per cent apart, limits 10 %:
    // 19 rose (+1 % up), 10 at the upper limit (+10 % up, the limit price
    // rounded within a tenth of a per cent counts), one at the lower. The
    // 28th largest change is 19 % - 27 % = -8 %, the 28th smallest -10 % +
    // 27 % = 17 %.
    std::vector<ShareDay> shares;
    for (int k = 0; k < 30; ++k)
        shares.push_back({(k - 10) / 100.0, 0.1});
    shares[20].change = 0.0995;
    const Breadth b = breadthOf(20260304, shares);
    EXPECT_EQ(b.date, 20260304);
    EXPECT_DOUBLE_EQ(b.upRatio, 19.0 / 30);
    EXPECT_EQ(b.limitUp, 10);
    EXPECT_EQ(b.limitDown, 1);
    EXPECT_NEAR(b.up28, -0.08, 1e-12);
    EXPECT_NEAR(b.down28, 0.17, 1e-12);

    // Fewer than 28 shares have no 28th; none have no breadth at all.
    shares.resize(27);
    const Breadth few = breadthOf(20260304, shares);
    EXPECT_EQ(few.up28, 0);
    EXPECT_EQ(few.down28, 0);
    const Breadth none = breadthOf(20260304, {});
    EXPECT_EQ(none.upRatio, 0);
    EXPECT_EQ(none.limitUp + none.limitDown, 0);

    // The wire carries the ratios at four decimals.
    int64_t v = 0;
    ASSERT_TRUE(breadthField(b, 482, v));
    EXPECT_EQ(v, 6333);
    ASSERT_TRUE(breadthField(b, 486, v));
    EXPECT_EQ(v, 1700);
    EXPECT_FALSE(breadthField(b, 481, v));
}

class StandinStatisticsMarket : public ::testing::Test {
protected:
    static std::vector<Security> universe() {
        std::vector<Security> u = makeUniverse(1, 202603);
        for (Security& s : statisticsSecurities())
            u.push_back(s);
        return u;
    }
    std::unique_ptr<tavro::DecodedMessage> table(const char* code, uint8_t kind) {
        tavro::HisDataInfo info{};
        std::strncpy(info.code, code, sizeof info.code - 1);
        info.hisKind = kind;
        const std::string bytes(tavro::BuildHistoryRequest(info)->bytes());
        const std::vector<std::string> frames = market.answer({1, q::frameType(bytes), bytes});
        EXPECT_EQ(frames.size(), 1u);
        if (frames.empty())
            return nullptr;
        auto d = std::make_unique<tavro::DecodedMessage>(reinterpret_cast<const uint8_t*>(frames[0].data()),
                                                         frames[0].size());
        EXPECT_TRUE(d->ok());
        return d;
    }
    static std::vector<double> column(const tavro::DecodedMessage& m, int id) {
        std::vector<double> out;
        const tavro::CDataTable* t = m.as<tavro::CDecodedPacket>()->tables.first;
        for (int32_t c = 0; t && c < t->fieldCount; ++c)
            if (t->fieldIds[c] == id)
                for (int32_t r = 0; r < t->rowCount; ++r)
                    out.push_back(t->fieldTypes[c] == tavro::fvDouble ? t->columns[c][r].d
                                                                      : static_cast<double>(t->columns[c][r].i64));
        return out;
    }
    // What a quote request answers for the code's fields.
    std::map<int, double> quote(const char* code, std::vector<uint16_t> ids) {
        tavro::SymbolRecord r;
        std::strncpy(r.code, code, sizeof r.code - 1);
        r.SetIds(ids.data(), static_cast<int32_t>(ids.size()));
        const std::string bytes(tavro::BuildQuoteRequest(&r, 1)->bytes());
        std::map<int, double> out;
        for (const std::string& f : market.answer({1, q::frameType(bytes), bytes})) {
            tavro::DecodedMessage d(reinterpret_cast<const uint8_t*>(f.data()), f.size());
            const tavro::CValueList* l = d.ok() ? d.as<tavro::CDecodedPacket>()->valueLists.first : nullptr;
            for (int32_t i = 0; l && i < l->count; ++i)
                out[l->values[i].id] = l->values[i].type == tavro::fvDouble
                                           ? l->values[i].value.d
                                           : static_cast<double>(l->values[i].value.i64);
        }
        return out;
    }

    QuoteMarket market{universe(), 1, kStatsNow};
};

TEST_F(StandinStatisticsMarket, TheBreadthHasADayARowAndTodaysInItsQuote) {
    const auto breadth = table(kBreadthCode, 32);
    ASSERT_TRUE(breadth);
    const std::vector<double> dates = column(*breadth, 1), up = column(*breadth, 482), top = column(*breadth, 483),
                              bottom = column(*breadth, 484), up28 = column(*breadth, 485),
                              down28 = column(*breadth, 486);
    // A row for every day of a share's last year after its first, and today.
    std::vector<q::Bar> days = market.dayBars("600000.SH");
    std::erase_if(days, [](const q::Bar& b) { return b.date < 20250304; });
    ASSERT_EQ(dates.size(), days.size() - 1);
    EXPECT_EQ(dates.front(), days[1].date);
    EXPECT_EQ(dates.back(), 20260304);
    for (const auto* c : {&up, &top, &bottom, &up28, &down28})
        ASSERT_EQ(c->size(), dates.size());
    for (size_t i = 0; i < dates.size(); ++i) {
        EXPECT_TRUE(up[i] > 0 && up[i] < 1) << dates[i];
        EXPECT_GE(top[i] + bottom[i], 0) << dates[i];
        EXPECT_GT(up28[i], down28[i]) << dates[i];
    }

    // Today's row is today's risers among the shares, as their bars show.
    int risers = 0, shares = 0;
    for (const Security& s : universe()) {
        if (kindOf(s) != Kind::Share)
            continue;
        const std::vector<q::Bar> bars = market.dayBars(s.code);
        ++shares;
        risers += bars.back().close > bars[bars.size() - 2].close;
    }
    EXPECT_NEAR(up.back(), double(risers) / shares, 0.00005);

    // The breadth code quotes today's row; a share has no breadth.
    const std::map<int, double> now = quote(kBreadthCode, {3, 482, 483, 484, 485, 486});
    ASSERT_EQ(now.size(), 6u);
    EXPECT_DOUBLE_EQ(now.at(482), up.back());
    EXPECT_DOUBLE_EQ(now.at(483), top.back());
    EXPECT_DOUBLE_EQ(now.at(486), down28.back());
    EXPECT_EQ(quote("600000.SH", {3, 482}).count(482), 0u);
}

TEST_F(StandinStatisticsMarket, TheBasisIsTheContractLessItsIndexMinuteByMinuteWithTheContractsSignals) {
    const auto basis = table(kBasisCode, 34);
    ASSERT_TRUE(basis);
    const std::vector<double> dates = column(*basis, 1), times = column(*basis, 2), values = column(*basis, 473);
    const std::vector<q::Bar> future = market.minutes(kBasisFuture), index = market.minutes(kBasisIndex);
    ASSERT_FALSE(future.empty());
    ASSERT_EQ(values.size(), times.size());
    // First the two previous trading days' whole sessions, as the minute
    // bars are served (a one-minute chart averages the basis over 240 bars),
    // each ending at its day's closes.
    const std::vector<q::Bar> futureDays = market.dayBars(kBasisFuture), indexDays = market.dayBars(kBasisIndex);
    ASSERT_GE(futureDays.size(), 3u);
    size_t before = 0;
    for (size_t back : {3u, 2u}) {
        const q::Bar &f = futureDays[futureDays.size() - back], &x = indexDays[indexDays.size() - back];
        ASSERT_EQ(f.date, x.date);
        const size_t n = static_cast<size_t>(std::count(dates.begin(), dates.end(), f.date));
        ASSERT_GE(n, 240u) << f.date;
        before += n;
        EXPECT_EQ(dates[before - 1], f.date);
        EXPECT_NEAR(values[before - 1], (f.close - x.close) / 100.0, 1e-9) << f.date;
    }
    // Then today's, minute by minute.
    ASSERT_EQ(times.size() - before, std::min(future.size(), index.size()));
    for (size_t i = 0; i + before < times.size(); ++i) {
        EXPECT_EQ(dates[before + i], 20260304);
        EXPECT_EQ(times[before + i], future[i].time);
        EXPECT_NEAR(values[before + i], (future[i].close - index[i].close) / 100.0, 1e-9) << times[before + i];
    }
    // The basis code quotes the minute's basis, as its pushes carry it; the
    // contract itself has none.
    const std::map<int, double> now = quote(kBasisCode, {3, 473});
    ASSERT_EQ(now.count(473), 1u);
    EXPECT_NEAR(now.at(473), values.back(), 1e-9);
    EXPECT_EQ(quote(kBasisFuture, {3, 473}).count(473), 0u);

    // The signals as the futures pages and as the K-line read them.
    const auto signals = table(kBasisCode, 33);
    ASSERT_TRUE(signals);
    const std::vector<double> kinds = column(*signals, 155);
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(column(*signals, 488), column(*signals, 1));
    EXPECT_EQ(column(*signals, 489), column(*signals, 2));
    EXPECT_EQ(column(*signals, 490), kinds);
    EXPECT_EQ(column(*signals, 453), column(*signals, 3));
    std::map<double, double> closes;
    for (const q::Bar& b : market.dayBars(kBasisIndex))
        closes[b.date] = b.close / 100.0;
    const std::vector<double> signalDates = column(*signals, 1), indexCloses = column(*signals, 454);
    ASSERT_EQ(indexCloses.size(), signalDates.size());
    for (size_t i = 0; i < signalDates.size(); ++i)
        EXPECT_NEAR(indexCloses[i], closes[signalDates[i]], 1e-9) << signalDates[i];

    // Another code has none of these tables.
    const auto none = table("600000.SH", 34);
    ASSERT_TRUE(none);
    const tavro::CDataTable* t = none->as<tavro::CDecodedPacket>()->tables.first;
    EXPECT_TRUE(!t || t->rowCount == 0);
}

}  // namespace
