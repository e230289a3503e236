// Exec to running: Tarsk started against the stand-in servers in a
// temporary installation, offscreen, timed until it reports the picture of
// its first master form (it is then logged in, its add-ins are loaded and
// its layout commands have run). The baseline beside it starts and ends a
// program that does nothing, on the same machine in the same run.
//
//   build/bench/tarsk_startup_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/tests/TarskRig.h"

namespace {

using namespace std::chrono_literals;

// One installation and one set of stand-ins for the whole run; they stop at exit.
apptest::Rig* rig() {
    static apptest::Rig r;
    static const bool started = r.StartStandins();
    return started ? &r : nullptr;
}

void BM_SpawnBaseline(benchmark::State& state) {
    for (auto _ : state) {
        apptest::Child child({"/bin/true"}, {});
        if (child.Wait(10s) != 0) {
            state.SkipWithError("/bin/true did not end with 0");
            return;
        }
    }
}
BENCHMARK(BM_SpawnBaseline)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TarskExecToRunning(benchmark::State& state) {
    if (!rig()) {
        state.SkipWithError("the stand-in servers did not start");
        return;
    }
    apptest::Rig& r = *rig();
    const std::string shot = (r.Root() / "shot.png").string();
    for (auto _ : state) {
        std::filesystem::remove(shot);
        const auto start = std::chrono::steady_clock::now();
        apptest::Child tarsk = r.StartTarsk({"/autologin"}, {{"TARSK_SCREENSHOT", shot}});
        const auto line = tarsk.ReadLine(30s);
        const auto stop = std::chrono::steady_clock::now();
        // The work was done: the picture is there and the program ended well.
        if (line != shot || !std::filesystem::exists(shot) || tarsk.Wait(30s) != 0) {
            state.SkipWithError("Tarsk did not reach running or did not end with 0");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}
BENCHMARK(BM_TarskExecToRunning)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
