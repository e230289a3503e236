// The quote board fed over the wire: a loopback quote server pushes 1,000
// or 5,000 quote changes a second for 5 s (every 10 ms one frame of ten or
// fifty codes, the board's 40 visible rows in turn) through the real market-data libraries
// and the quote data layer into a 5,000-row, 20-column board with 40 rows
// visible, painted as its window paints it (what was invalidated, drawn
// after each run of the loop). Measured: from the push to the new value
// painted in its visible cell (p50, p99) and the main thread's CPU time over
// the wall time (target at 5,000 a second: under 35%). The baseline runs the
// same stream with the board hidden (nothing subscribed, nothing delivered to
// it). Each case first checks that the board was fed.
//
// Then the ranked re-sort: a click on the header of a quote column (涨幅)
// of the same board, painted before the click, through the frame as the
// mouse gives it, at a random phase of the libraries' ranking poll, to row 0
// painted with the loopback rank server's new list. Target: p99 of 50 ms and
// the answer's task on the main thread (its handling and the paint that
// shows it) at most 8 ms and at most 1.5 times the visible rows drawn afresh
// in the same run, once after each answer and the same kind of wait as the
// click's (x_rows_drawn gives the task over them drawn back to back); no
// repaint of the old rows before the answer. The
// baseline: the same lists handed to the board directly and painted (the
// answer's handling and paint alone).
#include "bench/BenchApp.h"
#include "bench/BenchTargets.h"
#include "quotes/reports/tests/BoardKit.h"
#include "tavroint/include/TavroInt.h"
#include "testkit/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/QuoteWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace {

using namespace quotes::reports::test;
namespace q = testkit::quote;
using Clock = std::chrono::steady_clock;

constexpr int kWireRows = 5000;
constexpr int kVisible = 40;
constexpr auto kFrameEvery = std::chrono::milliseconds(10);  // 100 frames a second
constexpr auto kRun = std::chrono::seconds(5);

void ensureWireApp() { bench::EnsureApp<QGuiApplication>(); }

// The host's main loop: the library posts from its threads, the main thread
// sleeps until something is posted.
struct HostLoop {
    std::mutex m;
    std::condition_variable posted;
    std::deque<std::pair<void (*)(void*), void*>> queue;
    static void post(void* context, void (*run)(void*), void* arg) {
        auto* self = static_cast<HostLoop*>(context);
        {
            std::lock_guard lock(self->m);
            self->queue.emplace_back(run, arg);
        }
        self->posted.notify_one();
    }
    // Runs what is queued, waiting up to `wait` for the first; false when nothing came.
    bool pump(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) {
        bool ran = false;
        for (;;) {
            std::pair<void (*)(void*), void*> item;
            {
                std::unique_lock lock(m);
                if (!ran)
                    posted.wait_for(lock, wait, [&] { return !queue.empty(); });
                if (queue.empty())
                    return ran;
                item = queue.front();
                queue.pop_front();
            }
            item.first(item.second);
            ran = true;
        }
    }
};

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A user folder of its own, the loopback quote server, the market-data
// interface library loaded from the build's bin folder with the host's loop
// as its executor, and its object set up for the server; a board made on it
// goes before the rig does.
struct WireRig {
    testkit::TempDir home;
    std::string oldHome;
    bool hadHome = false;
    testkit::QuoteServer server;
    void* lib = nullptr;
    decltype(::TavroIntSetHostExecutor)* setExecutor = nullptr;
    HostLoop loop;
    ZrPtr<ITavro> tavro;

    explicit WireRig(const char* folder) : home{folder} {
        const char* saved = std::getenv("XDG_DATA_HOME");
        hadHome = saved != nullptr;
        oldHome = saved ? saved : "";
        setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        server.setRecording(false);
        lib = dlopen((testkit::binDir() / "libTavroInt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        auto* createData =
            lib ? reinterpret_cast<decltype(::CreateTavroData)*>(dlsym(lib, "CreateTavroData")) : nullptr;
        setExecutor =
            lib ? reinterpret_cast<decltype(::TavroIntSetHostExecutor)*>(dlsym(lib, "TavroIntSetHostExecutor"))
                : nullptr;
        if (!createData || !setExecutor)
            return;
        setExecutor(&HostLoop::post, &loop);
        createData(tavro.put());
        tavro->SetAutoReconnect(false);
        tavro->SetServerAddress(server.address());
        tavro->SetUserName("tester");
        tavro->SetMarketRights({1});
    }
    ~WireRig() {
        if (tavro) {
            tavro->Disconnect();
            loop.pump();
            tavro = nullptr;
            loop.pump();
        }
        if (setExecutor)
            setExecutor(nullptr, nullptr);
        if (lib)
            dlclose(lib);
        if (hadHome)
            setenv("XDG_DATA_HOME", oldHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    bool Connect() {
        tavro->Connect();
        return testkit::waitFor([&] {
            loop.pump();
            return tavro->IsConnected();
        });
    }
};

// The window's paint as the frame window's paint event runs it: what was
// invalidated since the last paint is drawn. True when that, or what a
// control drew straight onto the window meanwhile, covered `r`.
bool paintCovering(Board& b, const gfx::Rect& r) {
    bool covers = false;
    gfx::Rect part;
    for (const auto* rects : {&b.host.updates, &b.host.repaints})
        for (const gfx::Rect& u : *rects)
            covers = covers || gfx::intersectRect(part, u, r);
    b.host.updates.clear();
    b.host.repaints.clear();
    b.frame.UpdateWindow();
    return covers;
}

// state.range(0): 1 the board shown, 0 hidden (the baseline); range(1): the
// codes in a frame (10: 1,000 changes a second, 50: 5,000).
void BM_WirePushesToVisibleCells(benchmark::State& state) {
    ensureWireApp();
    const bool shown = state.range(0) == 1;
    const int kPerFrame = static_cast<int>(state.range(1));
    WireRig rig("wirebench");
    if (!rig.tavro) {
        state.SkipWithError("the market-data interface library did not load");
        return;
    }
    testkit::QuoteServer& server = rig.server;
    HostLoop& loop = rig.loop;
    {
        auto b = std::make_unique<Board>(1300, kVisible * 25 + 25 + 14, false, kWireRows, rig.tavro.get());
        const bool connected = rig.Connect();
        b->Show("全部A股", "二十列");
        if (!shown) {
            b->report->SetVisible(false);
            b->report->OnChangeVisible(false);
        }
        loop.pump();
        b->Paint();
        b->host.updates.clear();
        const int volume = b->report->FindColumnByName("Q2", b->report->ReportInfo());
        if (!connected || b->report->Grid()->Count() != kWireRows || b->report->Grid()->ColumnCount() != 20 ||
            b->report->Grid()->GetPageItemCount() < kVisible || volume < 0) {
            state.SkipWithError("the board was not built or not connected");
        } else {
            for (auto _ : state) {
                // Push n carries the volume n (in hundredths on the wire) for row n % 40.
                const int total = static_cast<int>(kRun / kFrameEvery) * kPerFrame;
                std::vector<std::atomic<std::int64_t>> sentNs(static_cast<std::size_t>(total) + 1);
                std::atomic<bool> stop{false};
                std::thread pusher([&] {
                    auto next = Clock::now();
                    for (int n = 1; n <= total && !stop;) {
                        std::vector<q::SecurityValues> frame;
                        const std::int64_t at = Clock::now().time_since_epoch().count();
                        for (int k = 0; k < kPerFrame; ++k, ++n) {
                            sentNs[static_cast<std::size_t>(n)].store(at, std::memory_order_relaxed);
                            frame.push_back({b->members[static_cast<std::size_t>(n % kVisible)],
                                             {{4, static_cast<std::int64_t>(n) * 100, {}}}});
                        }
                        server.push(q::message(64, q::quotePushBody(frame)));
                        next += kFrameEvery;
                        std::this_thread::sleep_until(next);
                    }
                });
                std::vector<std::string> last(kVisible);
                std::vector<double> latencyMs;
                latencyMs.reserve(static_cast<std::size_t>(total));
                const auto start = Clock::now();
                const double cpu0 = threadCpuSeconds();
                std::vector<bool> covered(kVisible);
                while (Clock::now() - start < kRun + std::chrono::milliseconds(200)) {
                    if (!loop.pump(std::chrono::milliseconds(20)) || !shown)
                        continue;
                    // The rows the paint draws, then the paint.
                    auto* grid = b->report->Grid();
                    int first = 0, lastRow = 0;
                    grid->GetVisibleRows(first, lastRow);
                    gfx::Rect part;
                    for (int r = 0; r < kVisible; ++r) {
                        covered[static_cast<std::size_t>(r)] = false;
                        for (const auto* rects : {&b->host.updates, &b->host.repaints})
                            for (const gfx::Rect& u : *rects)
                                if (gfx::intersectRect(part, u, grid->GetRowRect(r - first)))
                                    covered[static_cast<std::size_t>(r)] = true;
                    }
                    b->host.updates.clear();
                    b->host.repaints.clear();
                    b->frame.UpdateWindow();
                    const std::int64_t now = Clock::now().time_since_epoch().count();
                    for (int r = 0; r < kVisible; ++r) {
                        const std::string text = b->Cell(r, volume);
                        if (text == last[static_cast<std::size_t>(r)] || text.empty() ||
                            !covered[static_cast<std::size_t>(r)])
                            continue;
                        last[static_cast<std::size_t>(r)] = text;
                        const long n = std::strtol(text.c_str(), nullptr, 10);
                        if (n > 0 && n <= total)
                            latencyMs.push_back(static_cast<double>(now - sentNs[static_cast<std::size_t>(n)].load()) /
                                                1e6);
                    }
                }
                const double cpu = threadCpuSeconds() - cpu0;
                const double wall = std::chrono::duration<double>(Clock::now() - start).count();
                stop = true;
                pusher.join();
                state.counters["main_load_pct"] = 100.0 * cpu / wall;
                if (shown && kPerFrame == 50)
                    state.counters["x_target_load"] = 100.0 * cpu / wall / 35.0;
                if (shown) {
                    if (latencyMs.size() < static_cast<std::size_t>(total) / 2) {
                        state.SkipWithError("the pushed quotes did not reach the cells");
                        break;
                    }
                    std::sort(latencyMs.begin(), latencyMs.end());
                    state.counters["cells_seen_pct"] = 100.0 * static_cast<double>(latencyMs.size()) / total;
                    state.counters["p50_ms"] = latencyMs[latencyMs.size() / 2];
                    state.counters["p99_ms"] = latencyMs[latencyMs.size() * 99 / 100];
                    state.counters["max_ms"] = latencyMs.back();
                }
            }
        }
    }
}
BENCHMARK(BM_WirePushesToVisibleCells)
    ->Args({0, 10})
    ->Args({1, 10})
    ->Args({0, 50})
    ->Args({1, 50})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The header click to the new row 0, 40 clicks that turn the sort over.
void BM_RankedResortThroughTheWire(benchmark::State& state) {
    ensureWireApp();
    // The two orders the server ranks by, one for each way of the sort
    // (before the rig, whose server answers from them until it goes).
    std::vector<std::string> orders[2];
    std::atomic<int> current{0};
    WireRig rig("resortbench");
    rig.server.setResponder([&](const testkit::QuoteFrame& f) -> std::vector<std::string> {
        if (f.type != 34)
            return {};
        return {q::message(34, q::rankListBody(orders[current.load()]), q::requestId(f.bytes))};
    });
    if (!rig.tavro) {
        state.SkipWithError("the market-data interface library did not load");
        return;
    }
    HostLoop& loop = rig.loop;
    {
        auto b = std::make_unique<Board>(1300, kVisible * 25 + 25 + 14, false, kWireRows, rig.tavro.get());
        orders[0] = b->members;
        std::mt19937 rng(11);
        std::shuffle(orders[0].begin(), orders[0].end(), rng);
        orders[1].assign(orders[0].rbegin(), orders[0].rend());
        const bool connected = rig.Connect();
        b->Show("全部A股", "二十列");
        loop.pump();
        b->Paint();
        b->host.updates.clear();
        auto* grid = b->report->Grid();
        const int code = b->report->FindColumnByName("StockCode", b->report->ReportInfo());
        auto row0 = [&] {
            ::widgets::PGridItem item = grid->GetItem(0, code);
            return item ? item->strData : std::string();
        };
        if (!connected || grid->Count() != kWireRows || code < 0) {
            state.SkipWithError("the board was not built or not connected");
        } else {
            const gfx::Rect header = grid->GetHeaderRect(4);  // Q1, the change in percent
            const gfx::Point at{(header.left + header.right) / 2, (header.top + header.bottom) / 2};
            const gfx::Rect firstRow = grid->GetRowRect(0);
            std::uniform_int_distribution<int> phase(0, 99);
            std::vector<double> latencyMs, taskMs, rowsMs;
            bool rowsRepaintedEarly = false;
            const auto belowHeader = [&](const std::vector<gfx::Rect>& rects) {
                return std::any_of(rects.begin(), rects.end(),
                                   [&](const gfx::Rect& r) { return r.bottom > header.bottom; });
            };
            for (auto _ : state) {
                for (int click = 0; click < 40; ++click) {
                    // A random moment of the poll's period, the window painting
                    // what the loop invalidates.
                    const auto until = Clock::now() + std::chrono::milliseconds(phase(rng));
                    while (Clock::now() < until) {
                        loop.pump(std::chrono::milliseconds(1));
                        paintCovering(*b, firstRow);
                    }
                    const int want = click % 2;
                    current = want;
                    b->host.repaints.clear();
                    const auto start = Clock::now();
                    b->frame.WMLButtonDown(1, at);
                    b->frame.WMLButtonUp(0, at);
                    // The answer's task: the run of the loop that brought the
                    // list and the paints until row 0 shows it.
                    double task = 0;
                    bool arrived = false, painted = false;
                    while (!painted && Clock::now() - start < std::chrono::seconds(5)) {
                        const auto t0 = Clock::now();
                        const bool ran = loop.pump();
                        const bool here = !arrived && row0() == orders[want].front();
                        if (!arrived && !here)
                            rowsRepaintedEarly =
                                rowsRepaintedEarly || belowHeader(b->host.updates) || belowHeader(b->host.repaints);
                        arrived = arrived || here;
                        const bool busy = ran || !b->host.updates.empty() || !b->host.repaints.empty();
                        painted = paintCovering(*b, firstRow) && arrived;
                        if (arrived && busy)
                            task += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                        if (!busy)
                            std::this_thread::sleep_for(std::chrono::microseconds(100));
                    }
                    if (!painted) {
                        state.SkipWithError("the server's list was not painted in row 0");
                        break;
                    }
                    latencyMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                    taskMs.push_back(task);
                    // The floor as the answer meets it: the visible rows
                    // drawn afresh once, after a wait of the same kind (a
                    // run of the floor back to back finds every cache warm).
                    const auto calm = Clock::now() + std::chrono::milliseconds(phase(rng));
                    while (Clock::now() < calm) {
                        loop.pump(std::chrono::milliseconds(1));
                        paintCovering(*b, firstRow);
                    }
                    const auto drawn = Clock::now();
                    grid->Refresh();
                    paintCovering(*b, firstRow);
                    rowsMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - drawn).count());
                }
            }
            if (rowsRepaintedEarly)
                state.SkipWithError("the click repainted the old rows before the answer");
            if (!latencyMs.empty()) {
                std::sort(latencyMs.begin(), latencyMs.end());
                std::sort(taskMs.begin(), taskMs.end());
                std::sort(rowsMs.begin(), rowsMs.end());
                const double rowsAsMet = rowsMs[rowsMs.size() / 2];
                // The baseline: the answer's handling and paint alone, the
                // same lists handed over directly in turn.
                int turn = 0;
                const double direct = bench::MedianMs(9, [&] {
                    b->report->OnRefreshList(orders[turn++ % 2]);
                    paintCovering(*b, firstRow);
                });
                // The visible rows drawn afresh, as the answer draws them,
                // back to back.
                const double paint = bench::MedianMs(9, [&] {
                    grid->Refresh();
                    paintCovering(*b, firstRow);
                });
                state.counters["p50_ms"] = latencyMs[latencyMs.size() / 2];
                state.counters["p99_ms"] = latencyMs[latencyMs.size() * 99 / 100];
                state.counters["max_ms"] = latencyMs.back();
                state.counters["task_p50_ms"] = taskMs[taskMs.size() / 2];
                state.counters["task_max_ms"] = taskMs.back();
                state.counters["x_target_p99"] = latencyMs[latencyMs.size() * 99 / 100] / 50.0;
                state.counters["x_target_task"] = taskMs[taskMs.size() / 2] / 8.0;
                state.counters["rows_drawn_as_met_ms"] = rowsAsMet;
                state.counters["x_rows_drawn"] = paint > 0 ? taskMs[taskMs.size() / 2] / paint : 0;
                state.counters["x_target_task_rows"] =
                    rowsAsMet > 0 ? taskMs[taskMs.size() / 2] / (1.5 * rowsAsMet) : 0;
                state.counters["baseline_ms"] = direct;
                state.counters["rows_drawn_ms"] = paint;
            }
        }
    }
}
BENCHMARK(BM_RankedResortThroughTheWire)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
