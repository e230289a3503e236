// The low-P/E plan the installation ships, screened end to end against the
// stand-in matrix service as the program runs it: the whole universe's
// codes (about 5,000), one whole-scope table per indicator over HTTP on
// loopback, then the plan's main routine for every code (target: under 1 s),
// beside the same routine over the tables already fetched (the floor of the
// run, from the same process).
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bench/BenchVerdict.h"
#include "screener/SecQuery/QEDataClient.h"
#include "screener/SecQuery/QEDataManager.h"
#include "screener/SecQuery/QEFunctionManager.h"
#include "screener/SecQuery/QEPlan.h"
#include "screener/SecQuery/ZrDataServiceBroker.h"
#include "screener/engine/VariantOps.h"
#include "screener/engine/ZQLScripter.h"
#include "screener/libraries/EquityLibrary.h"
#include "shell/tests/VaskoRig.h"
#include "testkit/HttpServer.h"
#include "testkit/standin/MatrixService.h"

using namespace screener::secquery;

namespace {

std::filesystem::path ShippedFile(const char* AName) {
    return std::filesystem::path(TARSK_SHIPPED_EQUITY_QUERY) / AName;
}

struct Rig : shelltest::VaskoRig {
    Rig() {
        registerStartupEquityLibrary();
        for (const testkit::standin::Security& s : universe)
            codes.push_back(s.code);
        server.on("POST", testkit::standin::kMatrixPath,
                  [this](const testkit::HttpRequest& r) { return matrix.answer(r.body); });
        server.start();
        session->servers = {{"MATRIXSERVER", "127.0.0.1:" + std::to_string(server.port())}};
        attach(session);
        catalogue = std::make_unique<TQEFunctionManager>(TQECatalogueFiles{{}, ShippedFile("funcDefine.xml"), {}});
        FreshData();
        TQEPlan system;
        system.SetFunctionManager(catalogue.get());
        system.LoadFromFile(ShippedFile("plan_system.xml"));
        for (std::int32_t p = 0; p < system.Count(); ++p)
            if (system.Items(p).Name == "股票筛选模板——低市盈率")
                script = system.Items(p).Script();
        if (script.empty())
            throw std::runtime_error("no low-P/E plan in plan_system.xml");
        // A scripter made after the libraries' registration binds them.
        scripter = std::make_unique<screener::engine::TQEZQLScripter>();
        scripter->SetSourceText(script);
        scripter->Compile();
    }
    ~Rig() {
        TJPDataManager::InitInstance(true);
        TQEDataManager::CreateInstance()->SetCurrentEquityID("");
    }
    // A data manager with nothing fetched yet, over every code.
    void FreshData() {
        TJPDataManager::InitInstance(
            true, {},
            std::make_unique<TZrDataServiceBroker>(catalogue.get(), [this] { return ZrPtr<IZrContext>(ctx.get()); }))
            ->SetZelmCodes(codes);
    }
    // Every code through the plan's main routine; the hits.
    std::size_t Screen() {
        std::size_t hits = 0;
        for (const std::string& code : codes) {
            TQEDataManager::CreateInstance()->SetCurrentEquityID(code);
            hits += screener::engine::ToBoolean(scripter->ExecuteSubroutine("_main"));
        }
        return hits;
    }

    std::vector<testkit::standin::Security> universe = testkit::standin::makeUniverse(7);
    testkit::standin::MatrixService matrix{universe, 7};
    std::vector<std::string> codes;
    testkit::HttpServer server;
    ZrPtr<shelltest::FakeSession> session = zrMake<shelltest::FakeSession>();
    std::unique_ptr<TQEFunctionManager> catalogue;
    std::string script;
    std::unique_ptr<screener::engine::TQEZQLScripter> scripter;
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

// Fetching included: each run starts from a data manager with no tables.
void BM_LowPeScreeningEndToEnd(benchmark::State& state) {
    Rig& rig = TheRig();
    std::size_t hits = 0;
    for (auto _ : state) {
        rig.FreshData();
        const std::size_t asked = rig.server.requestCount();
        hits = rig.Screen();
        if (rig.server.requestCount() == asked)
            state.SkipWithError("no table was fetched");
    }
    // The work was done: some shares pass, most do not.
    if (hits == 0 || hits * 2 > rig.codes.size())
        state.SkipWithError("the screening found no plausible hits");
    state.counters["codes"] = static_cast<double>(rig.codes.size());
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_LowPeScreeningEndToEnd)->Unit(benchmark::kMillisecond);
const bool kLowPeScreeningEndToEndTarget = bench::TimeTarget("BM_LowPeScreeningEndToEnd", 1000);

// The floor: the same routine over tables already held.
void BM_LowPeScreeningTablesHeld(benchmark::State& state) {
    Rig& rig = TheRig();
    rig.FreshData();
    rig.Screen();
    const std::size_t asked = rig.server.requestCount();
    std::size_t hits = 0;
    for (auto _ : state)
        hits = rig.Screen();
    if (rig.server.requestCount() != asked)
        state.SkipWithError("the held tables were fetched again");
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_LowPeScreeningTablesHeld)->Unit(benchmark::kMillisecond);

}  // namespace
