// Real-time quote records into the global real-time store through the
// market-data callback, with 2,000 watched codes and 20 widgets waiting on
// real-time requests: the work of the main thread per pushed record once the
// interface library has decoded it. Target: at least 100,000 records a
// second. Baseline of the same run: the same values copied into one flat
// array per code found by a hash look-up (the least any store must do).
//
// Before timing the work is checked: a pass stores every pushed price in its
// item and tells the widgets of the pushed codes. A wrong result stops the
// program with an error.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchVerdict.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQCallBack.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "testkit/TempDir.h"

namespace {

using namespace quotedata;

// Packages times records gives 200 x 50 = 10,000 pushes over 2,000 codes, so one pass over the
// packages reaches each code five times. The product must stay at least kCodes, or Check stops the
// program.
constexpr int kCodes = 2000;
constexpr int kWidgets = 20;
constexpr int kRecordsPerPackage = 50;
constexpr int kPackages = 200;
// The fields of a pushed record: price, volumes, amounts and five levels a side.
constexpr int kFields = 30;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "quotedata_store_bench: %s\n", what.c_str());
    std::exit(1);
}

// Codes run from 600000.SH for index 0 to 601999.SH for index 1999.
std::string Code(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%06d.SH", 600000 + i);
    return text;
}

// The security a widget waits on. Its GUID is derived from the code, so the 20 registered requests
// differ in both; the remaining answers are constants that ask for no further data.
class Security final : public TZrRefCounted, public IZrHQRequestSecurity {
public:
    explicit Security(std::string c) : code(std::move(c)) {}
    std::string GetSecurityID() override { return code; }
    std::string GetGUID() override { return "{" + code + "}"; }
    IZrObserver* GetObServer() override { return nullptr; }
    void Prepare() override {}
    void SetLocalData(const hqcalc::TZrTavroData&) override {}
    bool IsNeedRequestData(std::uint32_t) override { return false; }
    bool GetHisLocalDataNew() override { return false; }
    bool GetHisLocalDataOld() override { return false; }
    std::int32_t GetCycleType() override { return 1120; }
    bool GetMultiMinuteStatus(std::int32_t) override { return false; }
    std::string code;
};

// Stands in for a screen widget and only counts notifications, so a timed push includes telling it
// but no drawing.
class Widget final : public IHQRequestWidget {
public:
    // Counts calls that name at least one id, not the ids themselves; Check needs only a nonzero
    // count.
    void StartFireDataUpdate(const THQTypeList&, const THQIdList& ids) override { updates += ids.size() ? 1 : 0; }
    void NotifyHisDataReceive(std::uint32_t) override {}
    bool GetRequestMaster() override { return true; }
    void FireCleanData(const std::string&) override {}
    std::size_t updates = 0;
};

// Builds the state shared by Check and both benchmarks. The store is constructed from a reference
// to the dictionary, so dict is declared first and thus destroyed after this reference to the
// store is released.
struct Rig {
    testkit::TempDir dir{"bench_quotedata_store"};
    std::unique_ptr<TZrHQDictionaryImpl> dict;
    ZrPtr<TGlobalRealTimeData> store;
    ZrPtr<TZrHQCallBack> callback;
    std::vector<ZrPtr<Security>> secs;
    std::vector<std::unique_ptr<Widget>> widgets;
    std::vector<hqcalc::TZrTavroData> packages;

    Rig() {
        // Ids 1 to 30 are the pushed double fields; the two closing entries take ids 31 and 32,
        // which no package carries.
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dictionary>\n";
        for (int id = 1; id <= kFields; ++id)
            xml += "  <item id=\"" + std::to_string(id) + "\" name=\"F" + std::to_string(id) + "\" type=\"double\"/>\n";
        xml += "  <item id=\"" + std::to_string(kFields + 1) + "\" name=\"TheEndOfTavro\" type=\"double\"/>\n";
        xml += "  <item id=\"" + std::to_string(kFields + 2) + "\" name=\"TheEnd\" type=\"double\"/>\n</dictionary>\n";
        const auto file = dir.path() / "HQDictionary.xml";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the dictionary is given its path.
        std::ofstream(file) << xml;
        dict = std::make_unique<TZrHQDictionaryImpl>(file, nullptr, nullptr);
        store = zrMake<TGlobalRealTimeData>(*dict, nullptr);
        for (int i = 0; i < kCodes; ++i) {
            ZrPtr<IRealTimeItem> item = store->CreateRealTimeItem();
            item->SetSecurityID(Code(i));
            store->AddRealTimeItem(item.get());
        }
        callback = zrMake<TZrHQCallBack>([] { return std::vector<std::string>{}; });
        callback->SetGlobalRealTimeData(store.get());
        for (int w = 0; w < kWidgets; ++w) {
            // Widgets are spread 100 codes apart: widget 0 waits on 600000.SH, widget 19 on
            // 601900.SH. With 50 consecutive codes to a package, every second package holds one
            // watched code.
            secs.push_back(zrMake<Security>(Code(w * (kCodes / kWidgets))));
            widgets.push_back(std::make_unique<Widget>());
            callback->SetRequestObj(kRealTimeRequest, 0, 0, secs.back().get(), widgets.back().get());
        }
        // Runs on across packages, so package 1 starts at code 50 and package 40 is back at code
        // 0.
        int next = 0;
        for (int p = 0; p < kPackages; ++p) {
            hqcalc::TZrTavroData d;
            d.FPacketType = 64;
            for (int r = 0; r < kRecordsPerPackage; ++r, ++next) {
                hqcalc::TTavroQuoteData q;
                q.FZelmCode = Code(next % kCodes);
                for (int id = 1; id <= kFields; ++id) {
                    q.FItemArray.push_back(id);
                    // Record 0 carries 13.00 in field 3, and record 2000, the next one for the
                    // same code, carries 13.60. Since 2,000 is not a multiple of 97, successive
                    // pushes of a code differ in value.
                    q.FValueArray.emplace_back(10.0 + (next % 97) * 0.01 + id);
                }
                d.FQuoteData.push_back(std::move(q));
            }
            packages.push_back(std::move(d));
        }
    }
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

// Pushes all packages first, then replays them in the same order to work out what the store must
// hold.
void Check() {
    Rig& rig = TheRig();
    for (const auto& p : rig.packages)
        rig.callback->SaveTavroData(p);
    // The last price pushed for each code is the one the store holds.
    std::unordered_map<std::string, double> last;
    // Index 2 is field id 3, because ids are filled in from 1. Later records overwrite earlier
    // ones: 600000.SH ends with record 8000, whose price is 13.46.
    for (const auto& p : rig.packages)
        for (const auto& q : p.FQuoteData)
            last[q.FZelmCode] = std::get<double>(q.FValueArray[2]);
    // The loop below visits only codes found in the packages, so without this test an unpushed
    // code would go unnoticed.
    if (last.size() != kCodes)
        Fail("the packages do not cover every code");
    for (const auto& [code, price] : last) {
        ZrPtr<IRealTimeItem> item = rig.store->GetRealTimeItem(code);
        // The comparison is exact because the pushed double should come back unchanged; a missing
        // item also fails and is reported as -1.
        if (!item || item->GetDoubleDataByID(3) != price)
            Fail("a pushed price is not in the store for " + code + ": " +
                 std::to_string(item ? item->GetDoubleDataByID(3) : -1.0) + " vs " + std::to_string(price));
    }
    for (const auto& w : rig.widgets)
        if (w->updates == 0)
            Fail("a widget waiting on a pushed code was not told");
}

// One iteration is one package of 50 records, so the item count is scaled to give records a
// second. The index wraps after 200 packages.
void BM_RecordsIntoTheStore(benchmark::State& state) {
    Rig& rig = TheRig();
    std::size_t i = 0;
    for (auto _ : state) {
        rig.callback->SaveTavroData(rig.packages[i]);
        i = (i + 1) % rig.packages.size();
    }
    state.SetItemsProcessed(state.iterations() * kRecordsPerPackage);
}
BENCHMARK(BM_RecordsIntoTheStore);

void BM_BaselineFlatCopy(benchmark::State& state) {
    Rig& rig = TheRig();
    std::unordered_map<std::string, std::vector<double>> flat;
    // Rows have 31 slots so that ids 1 to 30 index them directly, leaving slot 0 unused. Creating
    // every row here keeps insertions and allocations out of the timed loop.
    for (int c = 0; c < kCodes; ++c)
        flat[Code(c)].assign(kFields + 1, 0.0);
    std::size_t i = 0;
    for (auto _ : state) {
        for (const auto& q : rig.packages[i].FQuoteData) {
            std::vector<double>& row = flat[q.FZelmCode];
            for (std::size_t k = 0; k < q.FItemArray.size(); ++k)
                if (const double* v = std::get_if<double>(&q.FValueArray[k]))
                    row[static_cast<std::size_t>(q.FItemArray[k])] = *v;
        }
        benchmark::DoNotOptimize(flat.size());
        i = (i + 1) % rig.packages.size();
    }
    state.SetItemsProcessed(state.iterations() * kRecordsPerPackage);
}
BENCHMARK(BM_BaselineFlatCopy);

}  // namespace

// Check runs before the library reads its arguments, so no benchmark filter can skip it, and it
// also builds the shared rig outside the timing. The verdict becomes the exit code.
int main(int argc, char** argv) {
    Check();
    benchmark::Initialize(&argc, argv);
    const int verdict = bench::RunAndJudge();
    benchmark::Shutdown();
    return verdict;
}
