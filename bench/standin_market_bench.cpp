// The stand-in market's own cost: its start (the universe of about 5,000
// securities, a year of bars and the day's minutes), one second of pushes at
// 5,000 quote updates a second to a connection subscribed to every security
// (twenty steps of 250, as `standin-servers --rate 5000` makes them), and a
// rank list of every A share sorted by its change.
//
// Figures: milliseconds to start, before the opening (no minutes yet) and
// after the close (the whole day's minutes); CPU time of a step of 250
// updates (x 20 for a second's share of a core at 5,000 updates a second)
// with its push's bytes; and a rank list's time. Baseline of the same run:
// a step that trades the same securities without any subscription (no
// push to encode).
//
// Before timing the work is checked: the universe must hold over 4,800
// securities, a step must push the updates of the securities it traded, and
// the rank list must come back whole. A wrong result stops the benchmark with an error.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "tavro/MessageDecoder.h"
#include "tavro/RequestBuilders.h"
#include "tavro/ServiceRecords.h"
#include "testkit/QuoteServer.h"
#include "testkit/standin/QuoteMarket.h"

namespace {

using namespace std::chrono;
using testkit::standin::QuoteMarket;
namespace q = testkit::quote;

// A Wednesday on the servers' clock (UTC+8), at hh:mm.
system_clock::time_point at(int hh, int mm) { return sys_days{year{2026} / 3 / 4} + hours(hh - 8) + minutes(mm); }

testkit::QuoteFrame frameOf(const tavro::PacketPtr& p) {
    const std::string bytes(p->bytes());
    return {1, q::frameType(bytes), bytes};
}

void BM_Start(benchmark::State& state) {
    const auto now = state.range(0) ? at(16, 0) : at(9, 0);
    for (auto _ : state) {
        QuoteMarket market(testkit::standin::makeUniverse(1, 202603), 1, now);
        if (market.size() < 4800) {
            state.SkipWithError("the universe is too small");
            return;
        }
        benchmark::DoNotOptimize(market.size());
    }
    state.SetLabel(state.range(0) ? "after the close" : "before the opening");
}
BENCHMARK(BM_Start)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// One connection subscribed to every security: the values a board asks.
void subscribeAll(QuoteMarket& market, const std::vector<testkit::standin::Security>& universe) {
    std::vector<tavro::SymbolRecord> records;
    const std::vector<uint16_t> ids = {2, 3, 4, 5, 6, 7, 8, 59, 79};
    for (const auto& s : universe) {
        tavro::SymbolRecord r;
        std::strncpy(r.code, s.code.c_str(), sizeof r.code - 1);
        r.SetIds(ids.data(), static_cast<int32_t>(ids.size()));
        records.push_back(std::move(r));
    }
    market.answer(
        frameOf(tavro::BuildSubscribeMessage(records.data(), static_cast<int32_t>(records.size()), nullptr, 0)));
}

void BM_Step(benchmark::State& state) {
    const bool subscribed = state.range(0) != 0;
    const auto universe = testkit::standin::makeUniverse(1, 202603);
    QuoteMarket market(universe, 1, at(10, 15));
    if (subscribed)
        subscribeAll(market, universe);
    constexpr size_t kStep = 250;
    {
        // The check: a step pushes one frame of 250 updates.
        const auto pushes = market.tick(at(10, 15) + milliseconds(50), kStep);
        tavro::DecodedMessage d(reinterpret_cast<const uint8_t*>(pushes.empty() ? "" : pushes[0].second.data()),
                                pushes.empty() ? 0 : pushes[0].second.size());
        int lists = 0;
        if (d.ok())
            for (const tavro::CValueList* l = d.as<tavro::CDecodedPacket>()->valueLists.first; l; l = l->next)
                ++lists;
        // (Open-end funds among them do not trade.)
        if (subscribed && lists < static_cast<int>(kStep) * 9 / 10) {
            state.SkipWithError("a step did not push its updates");
            return;
        }
    }
    size_t bytes = 0;
    int64_t step = 2;
    for (auto _ : state) {
        const auto pushes = market.tick(at(10, 15) + milliseconds(50 * step++), kStep);
        for (const auto& p : pushes)
            bytes += p.second.size();
        benchmark::DoNotOptimize(pushes.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kStep));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetLabel(subscribed ? "250 updates pushed" : "baseline: no subscription");
}
BENCHMARK(BM_Step)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_RankList(benchmark::State& state) {
    QuoteMarket market(testkit::standin::makeUniverse(1, 202603), 1, at(10, 15));
    tavro::RankListRequest r;
    r.text = "全部A股";
    r.memberMode = 1;
    r.sortItemId = 81;
    r.sortDirection = 1;
    const auto request = frameOf(tavro::BuildRankListRequest(r));
    const size_t members = market.sectorMembers("全部A股").size();
    {
        const auto answer = market.answer(request);
        tavro::DecodedMessage d(reinterpret_cast<const uint8_t*>(answer.empty() ? "" : answer[0].data()),
                                answer.empty() ? 0 : answer[0].size());
        if (!d.ok() || static_cast<size_t>(d.as<tavro::CRankList>()->count) != members || members < 3500) {
            state.SkipWithError("the rank list is not whole");
            return;
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(market.answer(request));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * members));
}
BENCHMARK(BM_RankList)->Unit(benchmark::kMillisecond);

}  // namespace
