// A key press to a painted page in the running program: Tarsk against the
// stand-in servers on a real X server (Xvfb), the key sent as a keyboard
// sends it, timed from its sending to the end of the paint that put the page
// on the screen. The program itself notes when each paint ends (steady
// clock, which this process shares); the benchmark polls the program's
// screen dump until the page shows its content and takes the last paint
// before that dump, so a figure is an upper bound (a quote repainted between
// the page and the dump counts in it). Beside each case, the same run's idle
// repaint: the window painted again as it stands.
//
//   build/bench/tarsk_pages_bench
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/TarskRig.h"
#include "app/tests/XDisplay.h"
#include "platform/ipc/Bus.h"
#include "testkit/standin/StandinServers.h"

namespace {

using namespace std::chrono_literals;
using apptest::Screen;
using apptest::ScreenEntry;
namespace keys = apptest::keys;

constexpr double kTargetMs = 100.0;

std::int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t valueOf(const ScreenEntry* AEntry, const char* AKey) {
    if (!AEntry)
        return 0;
    const auto it = AEntry->values.find(AKey);
    return it == AEntry->values.end() ? 0 : std::stoll(it->second);
}

// The starting page of every case: 600000's intraday chart alone.
bool intraday(const Screen& s) {
    return apptest::ChartTitle(s, s.object("TGPMinute")) == "600000.SH[浦发银行]" && !s.object("TGPKLine") &&
           !s.object("TGPDealReportList") && !s.window("TfrmCommand");
}

// F5's page: the K-line with its axis of months and its indicator panes computed.
bool kline(const Screen& s) {
    const ScreenEntry* k = s.object("TGPKLine");
    if (!k || s.object("TGPMinute"))
        return false;
    int months = 0;
    for (const std::string& t : s.texts(*k))
        months += t.size() == 5 && t[2] == '.' && std::isdigit(static_cast<unsigned char>(t[0])) &&
                  std::isdigit(static_cast<unsigned char>(t[4]));
    return months >= 3 && s.shows("MACD指标(12,26,9)");
}

// F2's page: the deal list beside the chart with the day's trades, each with its time.
bool dealList(const Screen& s) {
    const ScreenEntry* list = s.object("TGPDealReportList");
    if (!list || !s.object("TGPMinute"))
        return false;
    const std::vector<std::string> texts = s.texts(*list);
    return std::count_if(texts.begin(), texts.end(),
                         [](const std::string& t) { return t.size() == 8 && t[2] == ':' && t[5] == ':'; }) >= 5;
}

// 60's page: all A shares ranked, the rows' codes painted.
bool ranking(const Screen& s) {
    const ScreenEntry* board = nullptr;
    for (const char* cls : {"TGPDynamicReport", "TGPStaticReport", "TGPBaseReport"})
        if (!board)
            board = s.object(cls);
    if (!board || s.window("TfrmCommand"))
        return false;
    int codes = 0;
    for (const ScreenEntry* t : s.textEntries(*board))
        codes += t->text.size() >= 6 &&
                 std::all_of(t->text.begin(), t->text.begin() + 6, [](char c) { return c >= '0' && c <= '9'; });
    return codes >= 10;
}

// The program on its X server, logged in, showing 600000's intraday chart.
class Session {
public:
    Session() {
        setenv("XDG_RUNTIME_DIR", FRig.RuntimeDir().c_str(), 1);
        // The IM's start waits for the user's option: its log-in window, up
        // at the login, would take the keys meant for the pages.
        if (!FRig.StartStandins({"--market-time", "100000", "--rights",
                                 testkit::standin::defaultRightsArgument() + ",F_IM_SYSTEM_AUTOSTART"}))
            return;
        FDisplay = std::make_unique<apptest::XDisplay>(FRig.Root());
        FTarsk = FRig.StartTarskOn(*FDisplay, {"/autologin"});
        FDisplay->WatchProgram(FRig);
        FReady = !FRig.WaitForScreen([](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s)
                      .empty() &&
                 ToIntraday();
    }
    ~Session() {
        if (FDisplay)
            platform::ipc::broadcast(platform::ipc::busName(FRig.Install()), {"2023", 0, 0, {}});
        FTarsk.Wait(30s);
    }
    bool Ready() const { return FReady; }
    apptest::Rig& Rig() { return FRig; }
    apptest::XDisplay& Display() { return *FDisplay; }

    // Smart input: the keys typed, then Enter once it offers AOffered.
    bool Command(const std::string& AKeys, const std::string& AOffered, bool ATimedEnter = false) {
        FDisplay->Type(AKeys);
        if (!FRig.WaitForScreen([&](const Screen& s) { return s.window("TfrmCommand") && s.shows(AOffered); }, 20s)
                 .window("TfrmCommand"))
            return false;
        if (!ATimedEnter)
            FDisplay->Key(keys::Return);
        return true;
    }
    bool ToIntraday() {
        if (intraday(FRig.Dump()))
            return true;
        return Command("600000", "浦发银行") && intraday(FRig.WaitForScreen(intraday, 20s));
    }

    // Sends the key at once and waits until the page shows; the time from
    // the sending to the end of the paint before the dump that showed it,
    // in milliseconds, or nullopt when the page did not come.
    std::optional<double> TimeKey(unsigned AKeySym, const std::function<bool(const Screen&)>& APage) {
        const std::int64_t sent = nowUs();
        FDisplay->KeyNow(AKeySym);
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            const Screen s = FRig.TimedDump();
            Last = s;
            const ScreenEntry* clock = s.first("clock");
            if (clock && valueOf(clock, "key_at") >= sent && APage(s)) {
                return double(valueOf(clock, "painted_at") - sent) / 1000.0;
            }
            // Between dumps the program works undisturbed.
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }
    // The window repainted as it stands, in milliseconds.
    std::optional<double> IdleRepaint() {
        const Screen s = FRig.IdleRepaint();
        const ScreenEntry* r = s.first("repaint");
        if (!r)
            return std::nullopt;
        return double(valueOf(r, "us")) / 1000.0;
    }

    // The last dump read while waiting for a page.
    Screen Last;

private:
    apptest::Rig FRig;
    std::unique_ptr<apptest::XDisplay> FDisplay;
    apptest::Child FTarsk;
    bool FReady = false;
};

Session* session(benchmark::State& state) {
    static Session s;
    if (!s.Ready()) {
        state.SkipWithError("Tarsk did not reach 600000's intraday chart on the X server");
        return nullptr;
    }
    return &s;
}

struct Figures {
    std::vector<double> ms;
    std::vector<double> idle;
    void Report(benchmark::State& state) const {
        if (ms.empty() || idle.empty())
            return;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        std::vector<double> idles = idle;
        std::sort(idles.begin(), idles.end());
        const double median = sorted[sorted.size() / 2];
        const double idleMedian = idles[idles.size() / 2];
        // The first press finds nothing loaded yet: the page's data comes from the servers.
        state.counters["first_ms"] = ms.front();
        state.counters["min_ms"] = sorted.front();
        state.counters["median_ms"] = median;
        state.counters["max_ms"] = sorted.back();
        state.counters["target_ms"] = kTargetMs;
        state.counters["x_target"] = sorted.back() / kTargetMs;
        state.counters["idle_repaint_ms"] = idleMedian;
        state.counters["x_idle"] = idleMedian > 0 ? median / idleMedian : 0.0;
    }
};

// Runs a case: from the intraday page, AGo's key timed to APage, then AUndo
// back to the intraday page.
void RunCase(benchmark::State& state, const std::function<bool(Session&)>& APrepare, unsigned AKey,
             const std::function<bool(const Screen&)>& APage, const std::function<bool(Session&)>& AUndo) {
    Session* s = session(state);
    if (!s)
        return;
    Figures f;
    for (auto _ : state) {
        if (!s->ToIntraday() || !APrepare(*s)) {
            state.SkipWithError("the starting page did not come");
            return;
        }
        const std::optional<double> ms = s->TimeKey(AKey, APage);
        if (!ms || *ms <= 0) {
            state.SkipWithError(
                ("the page did not show after the key; the last screen:\n" + s->Last.raw().substr(0, 4000)).c_str());
            return;
        }
        state.SetIterationTime(*ms / 1000.0);
        f.ms.push_back(*ms);
        if (const std::optional<double> idle = s->IdleRepaint())
            f.idle.push_back(*idle);
        if (!AUndo(*s)) {
            state.SkipWithError("the page did not close again");
            return;
        }
    }
    f.Report(state);
}

bool nothing(Session&) { return true; }

void BM_KeyToPage_KLineF5(benchmark::State& state) {
    RunCase(state, nothing, keys::F(5), kline, [](Session& s) {
        s.Display().Key(keys::F(5));
        return !s.Rig().WaitForScreen(intraday, 20s).empty();
    });
}
BENCHMARK(BM_KeyToPage_KLineF5)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

void BM_KeyToPage_DealListF2(benchmark::State& state) {
    RunCase(state, nothing, keys::F(2), dealList, [](Session& s) {
        s.Display().Key(keys::F(2));
        return !s.Rig().WaitForScreen(intraday, 20s).empty();
    });
}
BENCHMARK(BM_KeyToPage_DealListF2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// "60" typed into smart input; the Enter that opens the ranking is timed.
void BM_KeyToPage_Ranking60(benchmark::State& state) {
    RunCase(
        state, [](Session& s) { return s.Command("60", "沪深A股", true); }, keys::Return, ranking,
        [](Session&) { return true; });
}
BENCHMARK(BM_KeyToPage_Ranking60)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

}  // namespace
