// Exec to running: Tarsk started against the stand-in servers in a
// temporary installation, offscreen, timed until it reports the picture of
// its first master form (it is then logged in, its add-ins are loaded and
// its layout commands have run). The baseline beside it starts and ends a
// program that does nothing, on the same machine in the same run.
//
//   build/bench/tarsk_startup_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/TarskRig.h"

namespace {

using namespace std::chrono_literals;

// One installation and one set of stand-ins for the whole run; they stop at exit.
apptest::Rig* rig() {
    static apptest::Rig r;
    static const bool started = r.StartStandins();
    return started ? &r : nullptr;
}

// The kernel's kilobytes (KiB) in megabytes of 10^6 bytes, the unit of the
// memory target and of every *_mb counter.
double MegaBytes(long AKiB) { return static_cast<double>(AKiB) * 1024.0 / 1e6; }

// A program that does nothing, run to its end; its peak resident set in
// kilobytes (KiB), or nullopt when it did not end with 0.
std::optional<long> runBare() {
    apptest::Child child({"/bin/true"}, {});
    if (child.Wait(10s) != 0)
        return std::nullopt;
    return child.PeakRssKb();
}

// The stand-ins and the rig that a Tarsk case needs, or null with the case
// told why.
apptest::Rig* rigOf(benchmark::State& state) {
    apptest::Rig* r = rig();
    if (!r)
        state.SkipWithError("the stand-in servers did not start");
    return r;
}

// The resident kilobytes of a running process by owner, read from its
// mappings: the heap, the program's own file, the other files by name
// (libraries, fonts) and the anonymous rest; empty when it is gone.
std::map<std::string, long> residentByOwner(pid_t pid) {
    std::map<std::string, long> owners;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line, owner;
    while (std::getline(smaps, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "Rss:") {
            long kb = 0;
            words >> kb;
            owners[owner] += kb;
        } else if (first.find('-') != std::string::npos && first.back() != ':') {
            // A mapping's header: range, permissions, offset, device, inode, path.
            std::string skip, path;
            words >> skip >> skip >> skip >> skip;
            std::getline(words, path);
            path.erase(0, path.find_first_not_of(' '));
            owner = path.empty() ? "[anon]" : std::filesystem::path(path).filename().string();
        }
    }
    return owners;
}

// The resident kilobytes of a running process that no file backs (heap,
// stacks, written copies of data) and that files back (code, fonts, read-only
// data, which the system can drop and read again), from its status; zeros
// when it is gone.
std::pair<long, long> residentAnonAndFile(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long anon = 0, file = 0;
    for (long kb = 0; status >> key;) {
        if (key == "RssAnon:" && status >> kb)
            anon = kb;
        else if (key == "RssFile:" && status >> kb)
            file = kb;
    }
    return {anon, file};
}

void BM_SpawnBaseline(benchmark::State& state) {
    for (auto _ : state)
        if (!runBare()) {
            state.SkipWithError("/bin/true did not end with 0");
            return;
        }
}
BENCHMARK(BM_SpawnBaseline)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TarskExecToRunning(benchmark::State& state) {
    if (!rigOf(state))
        return;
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

// Peak resident memory of the running terminal: started, logged in, its first
// master form drawn and the quote server's first answers painted (the picture
// is taken two seconds after running), then ended; beside the peak of a
// program that does nothing, both read from the kernel at the child's end.
// The largest owners of resident memory as the picture is written (the
// heap, the program, Qt's libraries, ...) follow as owner_* counters, and
// the resident set then split into what no file backs and what files back
// (rss_anon_mb, rss_file_mb). Every figure is in MB of 10^6 bytes.
void BM_TarskPeakRss(benchmark::State& state) {
    if (!rigOf(state))
        return;
    apptest::Rig& r = *rig();
    const std::string shot = (r.Root() / "shot-rss.png").string();
    constexpr double kTargetMb = 80.0;
    double peakMb = 0.0;
    double baselineMb = 0.0;
    std::map<std::string, long> owners;
    std::pair<long, long> anonAndFile{0, 0};
    for (auto _ : state) {
        const std::optional<long> bareKb = runBare();
        if (!bareKb) {
            state.SkipWithError("/bin/true did not end with 0");
            return;
        }
        baselineMb = std::max(baselineMb, MegaBytes(*bareKb));
        std::filesystem::remove(shot);
        apptest::Child tarsk =
            r.StartTarsk({"/autologin"}, {{"TARSK_SCREENSHOT", shot}, {"TARSK_SCREENSHOT_DELAY_MS", "2000"}});
        const auto line = tarsk.ReadLine(40s);
        // The owners as the picture is written (the program then ends).
        if (line == shot) {
            owners = residentByOwner(tarsk.Pid());
            anonAndFile = residentAnonAndFile(tarsk.Pid());
        }
        if (line != shot || !std::filesystem::exists(shot) || tarsk.Wait(30s) != 0 || tarsk.PeakRssKb() <= 0) {
            state.SkipWithError("Tarsk did not reach running or did not end with 0");
            return;
        }
        peakMb = std::max(peakMb, MegaBytes(tarsk.PeakRssKb()));
    }
    // The largest owners of the last run, in MB (owner_heap, owner_Tarsk, ...).
    std::vector<std::pair<long, std::string>> largest;
    for (const auto& [name, kb] : owners)
        largest.emplace_back(kb, name);
    std::sort(largest.rbegin(), largest.rend());
    for (std::size_t k = 0; k < std::min<std::size_t>(largest.size(), 8); ++k) {
        std::string name = largest[k].second;
        if (name.size() > 2 && name.front() == '[')
            name = name.substr(1, name.size() - 2);
        state.counters["owner_" + name] = MegaBytes(largest[k].first);
    }
    state.counters["rss_anon_mb"] = MegaBytes(anonAndFile.first);
    state.counters["rss_file_mb"] = MegaBytes(anonAndFile.second);
    state.counters["peak_mb"] = peakMb;
    state.counters["target_mb"] = kTargetMb;
    state.counters["x_target"] = peakMb / kTargetMb;
    state.counters["baseline_mb"] = baselineMb;
    state.counters["x_baseline"] = baselineMb > 0.0 ? peakMb / baselineMb : 0.0;
}
BENCHMARK(BM_TarskPeakRss)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
