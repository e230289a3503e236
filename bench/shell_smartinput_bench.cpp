#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shell/smartinput/tests/SmartInputFixture.h"
#include "shell/smartinput/uZrCommandIndex.h"

namespace {

using smartinputtest::Registry;

// 20,000 securities "600000.SH" on (ids from 30000) and 1,000 other
// commands: 600 system commands with Chinese aliases (pinyin initials) and
// 400 module commands.
ZrPtr<Registry> MakeRegistry() {
    ZrPtr<Registry> reg = zrMake<Registry>();
    const char* words[] = {"行情", "资料", "新闻", "报表", "走势", "分时", "日线", "板块"};
    for (int i = 0; i < 600; ++i)
        reg->Add(static_cast<std::uint32_t>(100 + i), "SYS" + std::to_string(i), "system",
                 {std::string(words[i % 8]) + words[(i / 8) % 8] + std::to_string(i)});
    for (int i = 0; i < 20000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%06d.SH", 600000 + i);
        reg->Add(30000 + static_cast<std::uint32_t>(i), name);
    }
    for (int i = 0; i < 400; ++i)
        reg->Add(60000 + static_cast<std::uint32_t>(i), "MOD" + std::to_string(i));
    return reg;
}

struct Rig {
    ZrPtr<Registry> reg = MakeRegistry();
    TZrCommandIndexManager index{[](const std::string&) {}};
    std::size_t reports = 0;
    Rig() {
        index.SetCommands(reg);
        index.RecreateIndex();
        index.HasCommands();
        index.SetOnMatchCommandEvent([this](const TZrIndexedCommandPtr&, const std::string&, bool) { ++reports; });
    }
};

Rig& rig() {
    static Rig r;
    return r;
}

const char* kTexts[] = {"6", "60", "600", "600000", "HQ"};
const char* kPrefixes[] = {"", "6", "60", "60000", "H"};

// One keystroke: the search of the text right after the search of the text
// one character shorter, as typing goes.
void BM_Keystroke(benchmark::State& state) {
    Rig& r = rig();
    const std::string text = kTexts[state.range(0)];
    const std::string prefix = kPrefixes[state.range(0)];
    std::size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        r.index.BeginSearch();
        if (!prefix.empty())
            r.index.MatchCommands(prefix);
        r.reports = 0;
        state.ResumeTiming();
        r.index.MatchCommands(text);
        found = r.reports;
    }
    if (found == 0)
        state.SkipWithError("the search found nothing");
    state.SetLabel(text + ": " + std::to_string(found) + " matches");
}
// A fixed count: each timed keystroke follows an untimed one, which would
// otherwise run as often as the (much shorter) timed part needs to fill
// the minimum time.
BENCHMARK(BM_Keystroke)->DenseRange(0, 4)->Iterations(200)->Unit(benchmark::kMillisecond);

// Baseline: the full match test over every registered command.
void BM_ScanEveryCommand(benchmark::State& state) {
    Rig& r = rig();
    const std::string text = kTexts[state.range(0)];
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        std::string alias;
        TZrMatchInfo info;
        for (TZrCommand* c : r.reg->list)
            found += c->IsMatch(text, alias, info) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    if (found == 0)
        state.SkipWithError("the scan found nothing");
    state.SetLabel(text + ": " + std::to_string(found) + " matches");
}
BENCHMARK(BM_ScanEveryCommand)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The full rebuild: copies of every command, then the three indexes.
void BM_RecreateIndex(benchmark::State& state) {
    Rig& r = rig();
    TZrCommandIndexManager index{[](const std::string&) {}};
    index.SetCommands(r.reg);
    for (auto _ : state) {
        index.RecreateIndex();
        index.HasCommands();
    }
    if (index.All().size() != r.reg->list.size())
        state.SkipWithError("not every command was indexed");
}
BENCHMARK(BM_RecreateIndex)->Unit(benchmark::kMillisecond);

}  // namespace
