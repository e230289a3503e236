// Data requests and the user's store: an answer of 200 series of 5,000
// observations unzipped, decoded and applied (target under 50 ms), and the
// user's tree of 1,000 indicators of 500 observations each read through the
// real messaging client from a loopback store (under 500 ms). Copying the
// million observations is the same-run baseline; unzipping the answer alone
// shows how much of its time is the inflater's (libdeflate), beside zlib's
// inflate of the same entry.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchTargets.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "kovra/calc/ZrKovraDataRequest.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraNimraDataAdapter.h"
#include "outside/NimraAlgorithm/NimraAlgorithm.h"
#include "testkit/NimraServer.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/standin/KovraUserStore.h"

namespace {

using namespace kovra;

// Times two paths of data into the program: a zipped answer decoded into series in memory, and a
// user's tree fetched through the messaging client. zippedAnswer() builds the answer once; the
// first path unzips and applies it, while two more benchmarks only unzip it, by the program's own
// routine and by zlib. The second path starts a loopback server over an in-process store, fills
// the store, logs a client in and reads the tree back. These two constants fix the answer's size
// and the sizes the checks expect.
constexpr int kSeries = 200, kObs = 5000;

// Copies the value's bytes as they lie in memory, so the order is little-endian on a little-endian
// host. n must be the size of the object p points to.
void appendLe(std::string& out, const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }

// The zipped answer: 200 items, each 5,000 daily observations from 2000 on.
const std::string& zippedAnswer() {
    static const std::string zipped = [] {
        // Four bytes of head (two of value 1, then the item count), and for each item 4 bytes of
        // update date, 2 of observation count and 12 for each observation. That makes 4 + 200 * (6
        // + 12 * 5,000) = 12,001,204 bytes.
        std::string a = {'\1', '\1'};
        const std::uint16_t count = kSeries, m = kObs;
        appendLe(a, &count, 2);
        for (int s = 0; s < kSeries; ++s) {
            const std::int32_t update = 20240315;
            appendLe(a, &update, 4);
            appendLe(a, &m, 2);
            for (int i = 0; i < kObs; ++i) {
                const std::int32_t date = DateTimeToDateInt(EncodeKovraDay(2000, 1, 1) + i);
                const double v = 100 + s + 0.37 * i + (i % 11);
                appendLe(a, &date, 4);
                appendLe(a, &v, 8);
            }
        }
        return ZipStreamToStream(a);
    }();
    return zipped;
}

// zlib's inflate of the answer's one entry into its declared size (the
// inflater the unzipping used before), for the same-run comparison.
std::string zlibInflate() {
    const std::string& zip = zippedAnswer();
    // Each byte passes through unsigned char first; a plain char may be signed, and a byte of 0x80
    // or more would then spread its sign over the upper bits.
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(zip[at]) | static_cast<unsigned char>(zip[at + 1])
                                                                                  << 8);
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    // Offsets in the zip local file header: the checksum at 14, packed size at 18, full size at
    // 22, name length at 26 and extra length at 28. The data follows the 30 fixed bytes, the name
    // and the extra field. The sizes have to be in this header, not in a descriptor after the
    // data.
    const std::size_t packed = u32(18), size = u32(22), body = 30 + u16(26) + u16(28);
    std::string out(size, '\0');
    z_stream z{};
    // Negative window bits mean raw deflate, the form a zip entry has, without zlib's own header
    // and trailer. Because of that inflate checks no checksum, and the CRC is compared by hand
    // below.
    inflateInit2(&z, -15);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + body));
    z.avail_in = static_cast<uInt>(packed);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // One call is enough because the output buffer has the full declared size; anything but
    // Z_STREAM_END means that the entry did not end within it.
    const int rc = inflate(&z, Z_FINISH);
    // Called before the check, so the inflater's memory is released even when the function throws.
    inflateEnd(&z);
    if (rc != Z_STREAM_END ||
        crc32(0, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(size)) != static_cast<uLong>(u32(14)))
        throw std::runtime_error("zlib did not inflate the answer");
    return out;
}

void BM_CopyObservations(benchmark::State& state) {
    const TKovraObsList source(static_cast<std::size_t>(kSeries) * kObs, TZrKovraOneData{1.5, 1, 1, 0});
    for (auto _ : state) {
        TKovraObsList copy = source;
        benchmark::DoNotOptimize(copy.data());
        if (copy.size() != source.size())
            throw std::runtime_error("not copied");
    }
}
BENCHMARK(BM_CopyObservations)->Unit(benchmark::kMillisecond);

void BM_UnzipDecodeAndApplyAnAnswer(benchmark::State& state) {
    std::vector<std::unique_ptr<TZrKovraWorkfileSeries>> series;
    for (int s = 0; s < kSeries; ++s) {
        series.push_back(std::make_unique<TZrKovraWorkfileSeries>());
        series.back()->SeriesInfo().Props.TimeFrequency = static_cast<std::uint8_t>(TZrKovraFreqType::ftEveryday);
    }
    TZrKovraSeriesList list;
    for (auto& s : series)
        list.push_back(s.get());
    const std::string& zipped = zippedAnswer();
    bench::Timed timed;
    for (auto _ : state) {
        timed([&] {
            const std::string data = UnZipStreamFirstEntry(zipped);
            // The items carry no identity, so they can only be matched to the series by position,
            // and the list needs as many series as the answer has items.
            ApplyKovraDataAnswer(data, list, list, nullptr);
        });
        // Outside the timed lambda. The last series is checked because its item is the last in the
        // answer.
        if (series.back()->Values.size() != kObs || series.back()->Props()->EndDate == 0)
            throw std::runtime_error("the answer was not applied");
    }
    bench::Report(state, timed.MsPerIteration(state), 50, bench::MedianMs(5, [] { zlibInflate(); }));
}
BENCHMARK(BM_UnzipDecodeAndApplyAnAnswer)->Unit(benchmark::kMillisecond);

// The unzipping alone (zlib's inflate of the 12 MB answer), the part of the
// answer's time no decoder can take back.
void BM_UnzipTheAnswerOnly(benchmark::State& state) {
    for (auto _ : state) {
        const std::string data = UnZipStreamFirstEntry(zippedAnswer());
        if (data.size() != 4 + kSeries * (6 + 12 * kObs))
            throw std::runtime_error("not unzipped");
    }
}
BENCHMARK(BM_UnzipTheAnswerOnly)->Unit(benchmark::kMillisecond);

// Baseline: zlib's inflate of the same entry, its checksum included.
void BM_Baseline_ZlibInflate(benchmark::State& state) {
    for (auto _ : state) {
        const std::string data = zlibInflate();
        if (data.size() != 4 + kSeries * (6 + 12 * kObs))
            throw std::runtime_error("not unzipped");
    }
}
BENCHMARK(BM_Baseline_ZlibInflate)->Unit(benchmark::kMillisecond);

using CreateFn = void (*)(std::int32_t, std::int32_t, IBaseNimraClient**);

void BM_GetUserTreeThroughTheStore(benchmark::State& state) {
    // Static, so the directory still exists after this function returns, while XDG_DATA_HOME goes
    // on naming it.
    static testkit::TempDir xdg("kovra-bench-xdg");
    std::string privateKey, publicKey;
    if (!NimraAlgorithm::ed25519Generate(privateKey, publicKey))
        throw std::runtime_error("no key pair");
    setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
    // The public half goes to the data directory and the private half to the server, so both come
    // from the same new pair. This is done before the client library is loaded.
    xdg.write("Tarsk/etc/NimraServerKey.pem", NimraAlgorithm::ed25519PublicKeyToPem(publicKey));
    void* lib = dlopen((testkit::binDir() / "libNimraClient.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    // A library that fails to load and a missing symbol both leave create null, so one check
    // covers them. The library is not closed, which keeps the client's code mapped.
    auto create = lib ? reinterpret_cast<CreateFn>(dlsym(lib, "CreateBaseNimraClient")) : nullptr;
    if (!create)
        throw std::runtime_error("no messaging client library");
    // Declared before the server, whose handler refers to it, so the server is destroyed first.
    testkit::standin::KovraUserStore store;
    testkit::NimraServer server(privateKey);
    server.addUser("alice", "s-1", 42);
    server.setAppHandler([&store](const testkit::NimraRequest& r) { return store.answer(r); });
    // 1,000 indicators of 500 month ends in 20 folders.
    const std::int64_t root = store.rootOf(42, 8, true);
    for (int f = 0; f < 20; ++f) {
        testkit::standin::KovraUserIndicator folder;
        folder.name = "folder " + std::to_string(f);
        folder.folder = true;
        const std::int64_t id = store.addNode(42, 8, root, testkit::standin::kovraUserRecord(folder));
        for (int k = 0; k < 50; ++k) {
            testkit::standin::KovraUserIndicator x;
            x.name = "indicator " + std::to_string(f * 50 + k);
            // Builds year and month as one number, with i % 12 keeping the month between 1 and 12:
            // i = 13 gives 190001 + 100 + 1 = 190102, and the last, i = 499, gives 194108.
            for (int i = 0; i < 500; ++i)
                x.obs.emplace_back(DateTimeToDateInt(DateIntToDateTime(190001 + (i / 12) * 100 + i % 12)), i * 0.5 + k);
            store.addNode(42, 8, id, testkit::standin::kovraUserRecord(x));
        }
    }
    IBaseNimraClient* raw = nullptr;
    create(2, 0, &raw);
    ZrPtr<IBaseNimraClient> client = ZrPtr<IBaseNimraClient>::adopt(raw);
    client->SetNimraAddress("127.0.0.1");
    client->SetNimraPort(server.port());
    // User and session must be the pair registered with addUser above. The number 42 given there
    // is also the one the store's nodes and the provider use.
    client->SetUserID("alice");
    client->SetSessionId("s-1");
    client->SetAutoReConnect(false);
    if (!client->Connect(false))
        throw std::runtime_error("no login");
    {
        // The inner block ends the adapter and then the provider before the client is freed.
        TZrKovraCustomDataGenericProvider provider(client, 42);
        TZrKovraCustomDataAdapter adapter(provider);
        for (auto _ : state) {
            std::unique_ptr<TZrKovraCustomTree> tree = adapter.GetUserTree(0);
            // 20 folders and 20 * 50 indicators make 1,020 entries. Entry 1 must have its 500
            // observations, so a tree of names without data does not pass.
            if (!tree || tree->Count() != 1020 || tree->Indicates(1)->DataList.size() != 500)
                throw std::runtime_error("the tree did not arrive whole");
        }
    }
    client->Free();
}
// A fixed count of five keeps the library from calling the function repeatedly to find one, which
// would rebuild the server and the store each time.
BENCHMARK(BM_GetUserTreeThroughTheStore)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
