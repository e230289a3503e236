/*
 * Measures what the thread pool costs per item and the logger per line, with almost no other work
 * in the loops. The pool benchmark counts finished items in an atomic and waits for the whole
 * batch before queueing the next. The logger benchmarks run on eight threads over one log manager,
 * which the first caller sets up with every log name they use; the threads then write to one log
 * or to one each.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/log/uZrlog.h"
#include "core/threadpool/uZrThreadPool.h"
#include "outside/tools/Tools.h"

namespace {

struct Nothing : TZrWorkItem {};

// Queues a batch of empty items and waits until all are done: the time per
// item is the pool's overhead (queue, semaphore, hand-over, free).
void BM_ThreadPoolOverheadPerTask(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    constexpr int kBatch = 10000;
    TZrThreadsPool pool;
    pool.ThreadsMin = workers;
    pool.ThreadsMax = workers;
    std::atomic<int> done{0};
    pool.OnProcessRequest = [&](TZrThreadsPool*, TZrWorkItem*, TZrProcessorThread*) {
        // Relaxed order is enough: only the count is read, and no other data is handed over
        // through it.
        done.fetch_add(1, std::memory_order_relaxed);
    };
    for (auto _ : state) {
        // No late item can disturb the reset, because the wait below ended only when all 10,000 of
        // the previous batch had counted.
        done = 0;
        for (int i = 0; i < kBatch; ++i)
            pool.AddRequest(std::make_unique<Nothing>());
        while (done.load(std::memory_order_relaxed) < kBatch)
            std::this_thread::yield();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ThreadPoolOverheadPerTask)->Arg(1)->Arg(4)->UseRealTime();

// One log manager in a scratch user folder for the logger benchmarks.
TZrLogMgr& manager() {
    static std::once_flag once;
    static ZrPtr<TZrLogMgr> mgr;
    // The eight threads can arrive here together; the others wait until the first has finished the
    // set-up.
    std::call_once(once, [] {
        auto dir = std::filesystem::temp_directory_path() / ("tarsk-bench-log-" + std::to_string(::getpid()));
        tools::Configure({dir / "inst", dir / "user"});
        mgr = zrMake<TZrLogMgr>();
        for (int i = 0; i < 8; ++i)
            mgr->ChangeList("bench" + std::to_string(i), true, false);
        mgr->ChangeList("shared", true, false);
    });
    return *mgr;
}

// 8 threads writing one log, and 8 threads writing a log each.
void BM_LoggerLinesSharedLog(benchmark::State& state) {
    ZrPtr<ILogger> log = manager().GetLogInterface("shared");
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(log->AppLine("quote %d of %s at %.2f", {i++, "600000.SH", 10.25}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoggerLinesSharedLog)->Threads(8)->UseRealTime();

void BM_LoggerLinesLogPerThread(benchmark::State& state) {
    // Indexes 0 to 7 give the names bench0 to bench7 that manager() set up.
    ZrPtr<ILogger> log = manager().GetLogInterface("bench" + std::to_string(state.thread_index() % 8));
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(log->AppLine("quote %d of %s at %.2f", {i++, "600000.SH", 10.25}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoggerLinesLogPerThread)->Threads(8)->UseRealTime();

}  // namespace
