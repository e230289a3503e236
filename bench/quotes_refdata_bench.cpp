// Loading the reference files at real size (target: all of them under 50 ms):
// 8,000 trading days, 3,000 related-symbol links, 400 warrants, 5,000
// security briefs, 40 currencies, 255 index sectors, 150 fund companies and
// 200 stock-type variables. Reading the same CSV files without building the
// tables is the same-run baseline.
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/BenchFolder.h"
#include "bench/BenchVerdict.h"
#include "core/containers/UCsvFile.h"
#include "outside/tools/Tools.h"
#include "quotedata/StockTypeVariable.h"
#include "quotes/addin/refdata/RefDataServices.h"

using namespace quotes::addin::refdata;

namespace {

// Builds the sample install tree once, on the first call, and returns the run folder above it, so
// callers append install/etc themselves. The function-local static makes later calls cost nothing,
// and both benchmarks call it before their loops, which keeps the file writing out of the measured
// time.
const std::filesystem::path& Install() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path r = bench::RunFolder("quotes_refdata");
        const std::filesystem::path etc = r / "install/etc";
        // Creating etc/HQ makes the parent etc as well, which the writes below need.
        std::filesystem::create_directories(etc / "HQ");
        auto write = [&](const char* name, auto&& line, int count) {
            std::ofstream out(etc / name, std::ios::binary);
            for (int i = 0; i < count; ++i)
                out << line(i) << "\r\n";
        };
        // Each block of 250 entries is a year, and each 21 within it a month: entry 0 gives
        // 19900102, entry 250 gives 19910121. The dates are all distinct but not ascending: entry
        // 251 gives 19910122 and entry 252 gives 19910102.
        write(
            "CNTRADEDATES.DAT",
            [](int i) { return std::to_string(19900101 + (i / 250) * 10000 + (i % 250) / 21 * 100 + i % 21 + 1); },
            8000);
        write(
            "RelatedSymbols.dat",
            [](int i) {
                // The last field cycles through 1 to 4, so 3,000 links hold 750 of each value, the
                // count the load check expects.
                return std::to_string(600000 + i) + ".SH," + std::to_string(1000 + i) + ".HK," +
                       std::to_string(i % 4 + 1);
            },
            3000);
        write(
            "Warrantinfo.dat",
            [](int i) {
                return std::to_string(580000 + i) +
                       ".SH,600000.SH,30,100000000,memo,20240601,20240610,1.5,2.5,9000000,0.25,1.1,0.1";
            },
            400);
        write(
            "Secbrief.dat", [](int i) { return std::to_string(600000 + i) + ".SH,1e9,2e9,0.5,3.2,7,0.4,0.6,20231231"; },
            5000);
        // The rate grows by 0.1 a line, so C0 has 1.0 and C39, the one checked after loading, has
        // 4.9.
        write(
            "Currency.dat", [](int i) { return "C" + std::to_string(i) + ",name," + std::to_string(1 + i * 0.1); }, 40);
        write(
            "indexsectors.dat", [](int i) { return std::to_string(i) + ".SH,sector" + std::to_string(i); }, 255);
        write(
            "FundManagementCompany.dat", [](int i) { return "company " + std::to_string(i); }, 150);
        std::ofstream vars(etc / "HQ/StockTypeVariables.xml", std::ios::binary);
        vars << "<vars>";
        // Each group names two types and holds five variables, so 20 groups give 20 * 2 * 5 = 200,
        // the count checked after loading.
        for (int g = 0; g < 20; ++g) {
            vars << "<g name=\"T" << g << ",U" << g << "\">";
            for (int v = 0; v < 5; ++v)
                vars << "<v name=\"V" << v << "\" value=\"" << v << "\"/>";
            vars << "</g>";
        }
        vars << "</vars>";
        // RegisterCommonReferenceData is handed no path, so this must run before it is called.
        tools::Configure({r / "install", r / "user"});
        return r;
    }();
    return root;
}

void BM_ReadCsvOnly(benchmark::State& state) {
    const auto etc = Install() / "install/etc";
    for (auto _ : state) {
        std::size_t fields = 0;
        // The XML variables are not part of this baseline, which covers the seven CSV files only.
        for (const char* name : {"CNTRADEDATES.DAT", "RelatedSymbols.dat", "Warrantinfo.dat", "Secbrief.dat",
                                 "Currency.dat", "indexsectors.dat", "FundManagementCompany.dat"}) {
            TCsvFile csv(255);
            if (!csv.OpenFile((etc / name).string()))
                throw std::runtime_error(std::string("missing ") + name);
            std::vector<std::string> rec;
            while (csv.GetRecord(rec))
                fields += rec.size();
        }
        // Uses the field count, so the compiler cannot drop the counting.
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(BM_ReadCsvOnly)->Unit(benchmark::kMillisecond);

void BM_LoadAllReferenceData(benchmark::State& state) {
    const auto etc = Install() / "install/etc";
    const TRefDataLog quiet = [](const std::string&) {};
    for (auto _ : state) {
        // The services are built anew in each iteration, and their release at the end of the body
        // falls after ResumeTiming, so it is timed too.
        TCommonRefData d = RegisterCommonReferenceData(nullptr, quiet);
        auto funds = zrMake<THQFundManagementCompanyImpl>();
        funds->LoadData(etc / "FundManagementCompany.dat");
        auto vars = zrMake<quotedata::TStockTypeVariable>(quiet);
        vars->LoadData(etc / "HQ/StockTypeVariables.xml");
        // The checks run with the clock stopped. Several ask for a file's last record, such as
        // 604999.SH or 254.SH, so a load that stops early fails.
        state.PauseTiming();
        // The work must have been done: every service holds its records.
        if (d.TradeDate->TradeDates().size() != 8000 || !d.SecurityBasicManager->GetSecurityBasic("604999.SH") ||
            !d.WarrantManager->GetItemByCode("580399.SH") || d.RelatedSymbol->GetAHZelmCodeCount() != 750 ||
            d.CurrencyManager->ConvertToCny("C39", 1) <= 0 || d.IndexSectors->GetSectorByIndex("254.SH").empty() ||
            funds->GetFundCompany(150).empty() || vars->Count() != 200) {
            state.SkipWithError("reference data not loaded");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAllReferenceData)->Unit(benchmark::kMillisecond);
// The target is tied to the benchmark by its name as text, so a rename must change both.
const bool kLoadAllReferenceDataTarget = bench::TimeTarget("BM_LoadAllReferenceData", 50);

}  // namespace
