// Real-time quote records from the loopback quote server's write to the
// global real-time store, through the real market-data client and interface
// libraries: socket, the client's threads and decoding, the interface
// library's packages posted to the main loop, the market-data callback and
// the store, fed by a loopback writer that writes at once. 2,000 subscribed codes in 20 attached observers of 100
// codes. Target: at least 100,000 records a second.
//
// Figures: records a second for batches of 40 frames of 50 records, and the
// median latency of a single frame (server write to the store holding its
// last record, with the main loop spinning). Baseline of the same run: the
// same records handed to the callback in process, without wire or decoding.
//
// Before timing the work is checked: one batch must leave every code's last
// pushed price in the store. A wrong result stops the program with an error.

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bench/BenchVerdict.h"
#include "bench/TavroLoopback.h"
#include "platform/paths/Paths.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQCallBack.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQQuoteOBServer.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "tavroint/include/TavroInt.h"
#include "testkit/HostLoop.h"
#include "testkit/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace {

using namespace quotedata;
namespace q = testkit::quote;
using Clock = std::chrono::steady_clock;

constexpr int kCodes = 2000;
constexpr int kObservers = 20;
constexpr int kRecordsPerFrame = 50;
constexpr int kFramesPerBatch = 40;
constexpr int kFields = 5;  // ids 3 to 7, prices and volumes

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "quotedata_store_wire_bench: %s\n", what.c_str());
    std::exit(1);
}

std::string Code(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%06d.SH", 600000 + i);
    return text;
}

using testkit::HostLoop;

// A code of 600000.SH to 601999.SH as the wire's class and number: classes
// 60-69 hold 600000-600999 and 40-49 601000-601999, a hundred each.
std::string WireCode(int i) {
    const std::uint32_t cls = i < 1000 ? 60 + i / 100 : 40 + (i - 1000) / 100;
    return q::packedUInt(cls) + q::packedUInt(static_cast<std::uint32_t>(i % 100));
}

// One type-64 frame: records for codes first.. (wrapping), each with fields
// 3 to 7; field 3 carries `price` + the record's place.
std::string Frame(int first, int count, std::uint32_t price) {
    std::string body = q::type(64) + q::packedUInt(static_cast<std::uint32_t>(count));
    for (int r = 0; r < count; ++r) {
        body += WireCode((first + r) % kCodes) + q::packedUInt(kFields);
        for (std::uint32_t id = 3; id < 3 + kFields; ++id)
            body += q::packedUInt(id) + q::packedUInt(id == 3 ? price + static_cast<std::uint32_t>(r) : 1000 * id);
    }
    return q::frame(body);
}

struct Rig {
    testkit::TempDir dir{"bench_quotedata_store_wire"};
    std::unique_ptr<TZrHQDictionaryImpl> dict;
    ZrPtr<TGlobalRealTimeData> store;
    // Writes at once (the quote test server writes on a 5 ms tick).
    bench::LoopbackWriter server;
    void* lib = nullptr;
    HostLoop loop;
    ZrPtr<ITavro> tavro;
    ZrPtr<TZrHQRequestDataImpl> service;
    std::vector<ZrPtr<TZrHQQuoteOBServer>> observers;
    double scale = 0;  // stored price per raw unit
    std::uint32_t nextPrice = 100000;

    Rig() {
        setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        platform::paths::setUserDir(dir.path() / "Tarsk");
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dictionary>\n";
        for (int id = 1; id <= 30; ++id)
            xml += "  <item id=\"" + std::to_string(id) + "\" name=\"F" + std::to_string(id) + "\" type=\"double\"/>\n";
        xml += "  <item id=\"31\" name=\"TheEndOfTavro\" type=\"double\"/>\n";
        xml += "  <item id=\"32\" name=\"TheEnd\" type=\"double\"/>\n</dictionary>\n";
        const auto file = dir.path() / "HQDictionary.xml";
        std::ofstream(file) << xml;
        dict = std::make_unique<TZrHQDictionaryImpl>(file, nullptr, nullptr);
        store = zrMake<TGlobalRealTimeData>(*dict, nullptr);

        lib = dlopen((testkit::binDir() / "libTavroInt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            Fail(std::string("cannot load libTavroInt.so: ") + dlerror());
        auto* createData = reinterpret_cast<decltype(::CreateTavroData)*>(dlsym(lib, "CreateTavroData"));
        auto* setExecutor =
            reinterpret_cast<decltype(::TavroIntSetHostExecutor)*>(dlsym(lib, "TavroIntSetHostExecutor"));
        if (!createData || !setExecutor)
            Fail("the interface library lacks its exports");
        setExecutor(&HostLoop::post, &loop);
        createData(tavro.put());
        if (!tavro)
            Fail("no interface object");
        service = zrMake<TZrHQRequestDataImpl>(tavro.get(), store.get(), [](std::function<void()> f) { f(); });
        tavro->SetAutoReconnect(false);
        tavro->SetServerAddress(server.address());
        tavro->SetUserName("bench");
        tavro->SetMarketRights({1});
        tavro->Connect();
        if (!server.accept())
            Fail("the client never connected");
        if (!testkit::waitFor([&] {
                loop.pump();
                return tavro->IsConnected();
            }))
            Fail("no connection to the loopback server");
        for (int o = 0; o < kObservers; ++o) {
            TZrSymbolDataDynArray list;
            for (int c = o * (kCodes / kObservers); c < (o + 1) * (kCodes / kObservers); ++c)
                list.push_back({Code(c), {3, 4, 5, 6, 7}});
            observers.push_back(zrMake<TZrHQQuoteOBServer>());
            service->Request_SectorData(observers.back().get(), list);
        }
        if (store->GetRealTimeItemList().size() != static_cast<std::size_t>(kCodes))
            Fail("the store does not hold the subscribed codes");
        // One record shows the price scale of the code; it is pushed again
        // until the subscriptions are in force.
        if (!testkit::waitFor([&] {
                if (!server.write(Frame(0, 1, 1000)))
                    return false;
                const auto until = Clock::now() + std::chrono::milliseconds(20);
                while (Clock::now() < until)
                    loop.pump();
                return Price(0) != 0;
            }))
            Fail("a pushed record never reached the store");
        scale = Price(0) / 1000.0;
    }

    double Price(int code) {
        ZrPtr<IRealTimeItem> item = store->GetRealTimeItem(Code(code));
        return item ? item->GetDoubleDataByID(3) : 0;
    }
    bool Holds(int code, std::uint32_t raw) { return std::fabs(Price(code) - raw * scale) <= 1e-9 * raw * scale; }
    // Pushes `frames` frames that cover the codes in turn; true once the last
    // record is in the store.
    bool PushAndWait(int frames, int& first) {
        const std::uint32_t price = nextPrice;
        nextPrice += 1000;
        int last = 0;
        for (int f = 0; f < frames; ++f) {
            if (!server.write(Frame(first, kRecordsPerFrame, price)))
                return false;
            last = (first + kRecordsPerFrame - 1) % kCodes;
            first = (first + kRecordsPerFrame) % kCodes;
        }
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!Holds(last, price + kRecordsPerFrame - 1)) {
            if (Clock::now() > deadline)
                return false;
            loop.pump();
        }
        return true;
    }
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

void Check() {
    Rig& rig = TheRig();
    int first = 0;
    const std::uint32_t price = rig.nextPrice;
    if (!rig.PushAndWait(kFramesPerBatch, first))
        Fail("the batch did not reach the store");
    for (int c = 0; c < kCodes; ++c)
        if (!rig.Holds(c, price + static_cast<std::uint32_t>(c % kRecordsPerFrame)))
            Fail("the store lacks the pushed price of " + Code(c));
}

void BM_WireToStoreRecords(benchmark::State& state) {
    Rig& rig = TheRig();
    int first = 0;
    for (auto _ : state)
        if (!rig.PushAndWait(kFramesPerBatch, first)) {
            state.SkipWithError("records lost");
            return;
        }
    state.SetItemsProcessed(state.iterations() * kFramesPerBatch * kRecordsPerFrame);
}
BENCHMARK(BM_WireToStoreRecords)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WireToStoreLatency(benchmark::State& state) {
    Rig& rig = TheRig();
    int first = 0;
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!rig.PushAndWait(1, first)) {
            state.SkipWithError("record lost");
            return;
        }
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty())
        state.counters["median_us"] = micros[micros.size() / 2];
    state.SetItemsProcessed(state.iterations() * kRecordsPerFrame);
}
BENCHMARK(BM_WireToStoreLatency)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The same records handed to the callback in process.
void BM_BaselineCallbackOnly(benchmark::State& state) {
    Rig& rig = TheRig();
    std::vector<hqcalc::TZrTavroData> packages;
    for (int f = 0; f < kFramesPerBatch; ++f) {
        hqcalc::TZrTavroData d;
        d.FPacketType = 64;
        for (int r = 0; r < kRecordsPerFrame; ++r) {
            hqcalc::TTavroQuoteData qd;
            qd.FZelmCode = Code((f * kRecordsPerFrame + r) % kCodes);
            for (int id = 3; id < 3 + kFields; ++id) {
                qd.FItemArray.push_back(id);
                qd.FValueArray.emplace_back(10.0 + r + id);
            }
            d.FQuoteData.push_back(std::move(qd));
        }
        packages.push_back(std::move(d));
    }
    TZrHQCallBack* callback = rig.service->CallBack();
    for (auto _ : state)
        for (const auto& p : packages)
            callback->SaveTavroData(p);
    state.SetItemsProcessed(state.iterations() * kFramesPerBatch * kRecordsPerFrame);
}
BENCHMARK(BM_BaselineCallbackOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Check();
    benchmark::Initialize(&argc, argv);
    const int verdict = bench::RunAndJudge();
    benchmark::Shutdown();
    // The libraries' threads end with the process; the store and server
    // outlive every post.
    std::_Exit(verdict);
}
