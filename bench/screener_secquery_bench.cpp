// The headless screener: a three-condition plan over 5,000 codes with the
// data client's tables filled, Run to the last event (target: under 300 ms
// on one core), beside the main routine called directly for every code (the
// floor of the same run); and an element file of 5,000 securities x 250
// records opened with one date located in every data set (target: under
// 100 ms), beside reading the file's bytes (its floor).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "bench/BenchFolder.h"
#include "bench/BenchVerdict.h"
#include "core/contracts/ICommPool.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/ISession.h"
#include "platform/paths/Paths.h"
#include "screener/SecQuery/QEDataBrowser.h"
#include "screener/SecQuery/QEDataClient.h"
#include "screener/SecQuery/QEDataManager.h"
#include "screener/SecQuery/QEFunctionManager.h"
#include "screener/SecQuery/QEScriptExecutor.h"
#include "screener/engine/ZQLScripter.h"
#include "screener/libraries/EquityLibrary.h"

using namespace screener::secquery;

namespace {

// Two pairs of benchmarks run over fixtures that are built once and shared. Screening writes a
// small catalogue, lets Pool stand in for the network, fetches three tables and compiles a plan.
// One benchmark then runs the plan's script through the executor and browser, the other through a
// scripter of its own, and both need Screening built first. ElementFile writes the binary file
// that the last two benchmarks read. This preparation stays outside the timed loops, and each loop
// checks its result and reports an error if it is wrong.
constexpr int kCodes = 5000;
constexpr int kRecords = 250;

std::string i32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// A string goes out as a four-byte length and then its bytes, with no terminator: "n" takes five
// bytes.
std::string text(std::string_view s) { return i32(static_cast<std::int32_t>(s.size())) + std::string(s); }
std::string code(int i) { return std::to_string(600000 + i) + ".SH"; }

// A data-broker answer: code, name and a double value per code.
std::string Answer(int ASeed) {
    std::string r = i32(1) + i32(kCodes) + std::string("\x01\x01\x09\x0F", 4);
    for (int i = 0; i < kCodes; ++i) {
        // 7 and 100 share no factor, so with a seed of zero or more any 100 codes in a row take
        // each value from 0 to 99 once, and each value falls to 50 of the 5,000 codes. With seed
        // 2, code 0 gets 26 and code 1 gets 33.
        const double v = (i * 7 + ASeed * 13) % 100;
        r += text(code(i)) + text("n") + std::string(reinterpret_cast<const char*>(&v), 8);
    }
    // The body is built first because its size goes in front of it. The literal's length is passed
    // explicitly, as a string made from the bare pointer would stop at the first zero byte.
    return std::string("\x01\x00\x00\x00\x01\x00", 6) + i32(static_cast<std::int32_t>(r.size())) + r;
}

// Answers every post with a table of its function's values.
class Pool : public TZrRefCounted, public IZrCommPool {
public:
    std::int32_t GetPoolSize() override { return 0; }
    TZrLineState GetLineState(std::int32_t) override { return lsInit; }
    ZrPtr<IZrSession> GetSession() override { return nullptr; }
    void SetSession(IZrSession*) override {}
    ZrPtr<IZrConfiguration> GetConfiguration() override { return nullptr; }
    void SetConfiguration(IZrConfiguration*) override {}
    TZrLineStateChangeEvent GetOnLineStateChange() override { return {}; }
    void SetOnLineStateChange(TZrLineStateChangeEvent) override {}
    std::int64_t GetBytesReceivedByIndex(std::int32_t) override { return 0; }
    void HTTPGet(TZrDataReq*, const TStringList&, TZrResponseStatus& s, std::string&,
                 TZrDownloadProgressEvent) override {
        // Tables come from posts only; a get fails and leaves the data string as it was.
        s = rsFailed;
    }
    void HTTPPost(TZrDataReq* r, const TStringList&, TZrResponseStatus& s, std::string& d,
                  TZrDownloadProgressEvent) override {
        s = rsSuccess;
        // The seed is the post's length plus its byte at index 26, so a post must hold at least 27
        // bytes, and equal posts get equal tables.
        d = Answer(static_cast<int>(r->FPostStream.size()) + static_cast<int>(r->FPostStream[26]));
    }
};

const char* const kCatalogue = R"(<functionGroup name="root"><functionGroup name="g">
  <function name="F1" resultType="Float"><params/><body>result := TWDATAVALUESYS('F1', '1');</body></function>
  <function name="F2" resultType="Float"><params/><body>result := TWDATAVALUESYS('F2', '1');</body></function>
  <function name="F3" resultType="Float"><params/><body>result := TWDATAVALUESYS('F3', '1');</body></function>
</functionGroup></functionGroup>)";

// The libraries are registered before any scripter exists (the browser makes one).
struct Libraries {
    Libraries() { registerStartupEquityLibrary(); }
};

// Registration sits in a base class because bases are constructed before members. A call in the
// constructor's body would come after the browser member had been made.
struct Screening : Libraries {
    Screening() {
        const auto dir = bench::RunFolder("screener-secquery");
        std::filesystem::create_directories(dir / "etc/EquityQuery");
        std::ofstream(dir / "etc/EquityQuery/LookUpTables.xml") << "<lookupTables/>";
        // The temporary stream closes at the end of the statement, so the catalogue is complete on
        // disk before it is loaded below.
        std::ofstream(dir / "f.xml") << kCatalogue;
        platform::paths::setInstallRoot(dir);
        catalogue = std::make_unique<TQEFunctionManager>(TQECatalogueFiles{{}, dir / "f.xml", {}});
        ZrPtr<IZrCommPool> pool(new Pool());
        auto client = TJPDataManager::InitInstance(true, [pool] { return pool; });
        for (int i = 0; i < kCodes; ++i)
            codes.push_back(code(i));
        client->SetZelmCodes(codes);
        // Fetching here keeps the cost of building and parsing the answers out of the timed runs.
        for (const char* f : {"F1", "F2", "F3"})
            if (!client->GetTWData(f, "1", ""))
                throw std::runtime_error("no table for " + std::string(f));
        browser.SetFunctionManager(catalogue.get());
        TQEPlan& plan = browser.Plan();
        const char* functions[] = {"F1", "F2", "F3"};
        const TQEOperator ops[] = {opA, opB, opAE};
        for (int k = 0; k < 3; ++k) {
            TQECondition& c = plan.AddCondition();
            c.FunctionName = functions[k];
            c.Operator = ops[k];
            c.CompareValue = k == 1 ? "80" : "20";
        }
        plan.ResetExpression();
        browser.Clear();
        browser.Init_Compile();
        script = plan.Script();
    }
    // Declared before the browser, so destroyed after it: the browser is given only a raw pointer
    // to this catalogue.
    std::unique_ptr<TQEFunctionManager> catalogue;
    std::vector<std::string> codes;
    TQEDataBrowser browser;
    std::string script;
};

// Built on the first call, so a benchmark run that filters out both users never pays for the
// set-up.
Screening& screening() {
    static Screening s;
    return s;
}

void BM_ExecutorRun(benchmark::State& state) {
    Screening& s = screening();
    TQEScriptExecutor executor(&s.browser);
    executor.Script = s.script;
    executor.ScriptFunctionNumber = 3;
    executor.Securites = s.codes;
    std::atomic<int> finals{0};
    // Counts only a final event that reports all 5,000 codes. The counter is atomic so that the
    // event may arrive on another thread.
    executor.QueryEvent = [&](int n, bool, bool f) {
        if (f && n == kCodes)
            ++finals;
    };
    for (auto _ : state) {
        // Without this, rows of the previous run could stay and hide a run that found nothing.
        s.browser.Clear();
        finals = 0;
        executor.Run();
        executor.WaitFor();
        // Zero rows or all 5,000 would mean that the conditions separated nothing, and the time
        // would say little about screening.
        if (finals != 1 || s.browser.Rows() == 0 || s.browser.Rows() == kCodes)
            state.SkipWithError("the run did not screen");
    }
    state.counters["hits"] = s.browser.Rows();
}
BENCHMARK(BM_ExecutorRun)->Unit(benchmark::kMillisecond);
// The name is plain text that the compiler does not tie to the function, so a rename must change
// both.
const bool kExecutorRunTarget = bench::TimeTarget("BM_ExecutorRun", 300);

// The floor: the compiled main routine called for every code.
void BM_MainRoutineOnly(benchmark::State& state) {
    // Must come before the scripter below: it registers the libraries and makes the script.
    Screening& s = screening();
    screener::engine::TQEZQLScripter scripter;
    scripter.SetSourceText(s.script);
    scripter.Compile();
    TQEDataManager* manager = TQEDataManager::CreateInstance();
    for (auto _ : state) {
        int hits = 0;
        for (const std::string& c : s.codes) {
            // The routine is called without arguments; the code to judge reaches it through the
            // manager's current security, so this must precede each call.
            manager->SetCurrentEquityID(c);
            hits += screener::engine::ToBoolean(scripter.ExecuteSubroutine("_main")) ? 1 : 0;
        }
        if (hits == 0)
            state.SkipWithError("no hits");
    }
}
BENCHMARK(BM_MainRoutineOnly)->Unit(benchmark::kMillisecond);

// Copies the value's bytes in the host's own order, so T must be a plain value type such as an
// integer or a double.
template <class T>
std::string LE(T v) {
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

const std::filesystem::path& ElementFile() {
    static const std::filesystem::path file = [] {
        std::string h = std::string("E\0D\0", 4) + '\1' + std::string(81, '\0') + std::string(16, '\0') + '\1';
        const auto define = [](char type) { return std::string(81, '\0') + type + LE<std::int32_t>(0); };
        // The last number, 288, equals the header's own length: 103 bytes from the first line, two
        // definitions of 86 and these closing 13. A change to any part must change it too.
        h += define(14) + define(5) + '\0' + LE<std::int32_t>(0) + LE<std::int32_t>(kCodes) + LE<std::int32_t>(288);
        for (int i = 0; i < kCodes; ++i) {
            // Nine UTF-16 units, zero-padded. A code such as "600000.SH" fills all nine, leaving
            // no room for a terminator.
            std::u16string c(9, u'\0');
            const std::string ascii = code(i);
            for (std::size_t k = 0; k < ascii.size() && k < 9; ++k)
                c[k] = static_cast<char16_t>(ascii[k]);
            h.append(reinterpret_cast<const char*>(c.data()), 18);
            h += LE<std::int32_t>(kRecords);
            // Each record takes 10 bytes, its packed date falling by one from record to record,
            // newest first. A security thus takes 18 + 4 + 2,500 = 2,522 bytes.
            for (int r = 0; r < kRecords; ++r)
                h += LE<std::uint16_t>(EncodePackedDate(2010, 12, 31) - static_cast<std::uint16_t>(r)) + LE<double>(r);
        }
        const auto path = bench::RunFolder("screener-secquery") / "element.dat";
        // Binary mode keeps bytes that look like line ends from being translated, which would
        // shift every later offset.
        std::ofstream(path, std::ios::binary) << h;
        return path;
    }();
    return file;
}

void BM_ElementOpenAndLocate(benchmark::State& state) {
    const auto& file = ElementFile();
    // Equals the date stored in record 100 of every security, so an exact match exists in each
    // data set.
    const double target = EncodePackedDate(2010, 12, 31) - 100;
    for (auto _ : state) {
        // Made anew in each pass, so every pass pays for opening the file as well as for the 5,000
        // lookups.
        TQEElement element;
        element.Open(file);
        int found = 0;
        for (int i = 0; i < kCodes; ++i)
            found += element.Equity(code(i))->LocateByTimeField(target, true) ? 1 : 0;
        if (found != kCodes)
            state.SkipWithError("a date was not located");
    }
}
BENCHMARK(BM_ElementOpenAndLocate)->Unit(benchmark::kMillisecond);
const bool kElementOpenAndLocateTarget = bench::TimeTarget("BM_ElementOpenAndLocate", 100);

// The floor: the file's bytes read whole.
void BM_ElementBytesOnly(benchmark::State& state) {
    const auto& file = ElementFile();
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that could not be opened gives an empty string, which fails this test; 288 bytes
        // is the header alone.
        if (bytes.size() < 288)
            state.SkipWithError("short file");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ElementBytesOnly)->Unit(benchmark::kMillisecond);

}  // namespace
