// One live package into a security of 10,000 day bars, as a chart sees it:
// the package is taken in, the series rebuilt with rows 0-9, and the 5-bar
// average of the close prepared. Target: under 0.5 ms per package. Beside it,
// copying the ten columns once (what any rebuild must at least touch) is the
// machine's baseline.
//
// Before timing, the work is checked: the live price reaches today's bar and
// the average's last entry; a wrong result stops the program with an error.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchVerdict.h"
#include "hqcalc/CycleDataCalc.h"
#include "hqcalc/QuoteValues.h"
#include "hqcalc/uZrIndicaCalcEngine.h"
#include "hqcalc/uZrIndicaParams.h"

namespace {

using namespace hqcalc;

constexpr int kBars = 10000;
constexpr const char* kCode = "600000.SH";

TTavroLine line(int id, const std::vector<double>& values) {
    TTavroLine l;
    l.FItemID = id;
    for (double v : values)
        l.FValueArray.emplace_back(v);
    return l;
}

// 10,000 consecutive calendar days ending the day before the live date.
TZrTavroData history(int& lastDate) {
    std::vector<double> d, o, h, lo, c, v, a;
    double day = DateIntToDateTime(19900101);
    for (int i = 0; i < kBars; ++i, day += 1) {
        const double p = 10 + std::sin(i / 50.0) * 3;
        d.push_back(DateTimeToDateInt(day));
        o.push_back(p - 0.1);
        h.push_back(p + 0.2);
        lo.push_back(p - 0.2);
        c.push_back(p);
        v.push_back(1000);
        a.push_back(1000 * p);
    }
    lastDate = static_cast<int>(d.back());
    TTavroHisData e;
    e.FZelmCode = kCode;
    e.FHisType = 2;
    e.FPeriod = ptDay;
    e.FLineSet = {line(1, d), line(5, o), line(6, h), line(7, lo), line(3, c), line(8, v), line(59, a)};
    TZrTavroData pkg;
    pkg.FHisData.push_back(std::move(e));
    return pkg;
}

TZrTavroData live(int date, double price) {
    TTavroQuoteData q;
    q.FZelmCode = kCode;
    const std::pair<int, double> items[] = {{1, date}, {2, 100000}, {3, price}, {4, 10},    {5, 10},
                                            {6, 99},   {7, 1},      {8, 5000},  {59, 50000}};
    for (const auto& [id, v] : items) {
        q.FItemArray.push_back(id);
        q.FValueArray.emplace_back(v);
    }
    TZrTavroData pkg;
    pkg.FQuoteData.push_back(q);
    return pkg;
}

struct Setup {
    TZrIndicaParams params;
    TZrStaticIndicaCalcEngine engine;
    TCycleDataCalc calc{&engine, &params};
    int liveDate = 0;
    Setup() {
        engine.SetIndicaParam(&params);
        calc.SetQuoteItemCount(600);
        calc.SetSecurityID(kCode, "A", ".SH", 1, 1);
        int last = 0;
        calc.SetData(history(last), 0);
        liveDate = DateTimeToDateInt(DateIntToDateTime(last) + 1);
        calc.SetGetLastDateBefProc([last](int) { return last; });
    }
};

void fail(const char* what) {
    std::fprintf(stderr, "quotes_cycle_bench: %s\n", what);
    std::exit(1);
}

void check() {
    Setup s;
    s.calc.SetData(live(s.liveDate, 42), 0);
    s.calc.Prepare(10, 0, s.calc.Length() - 1, {maClose, std::nullopt});
    if (s.calc.Length() != kBars + 1 || s.calc.GetCycleData(2, kBars) != 42)
        fail("the live price did not reach today's bar");
    const auto& c = s.calc.Data().TodayClose;
    const double want = (c[kBars] + c[kBars - 1] + c[kBars - 2] + c[kBars - 3] + c[kBars - 4]) / 5;
    if (std::fabs(s.calc.GetCycleData(10, kBars) - want) > 1e-9)
        fail("the average's last entry is wrong");
}

void BM_LivePackageRebuildAndAverage(benchmark::State& state) {
    Setup s;
    double price = 40;
    for (auto _ : state) {
        price = price > 50 ? 40 : price + 0.01;
        s.calc.SetData(live(s.liveDate, price), 0);
        s.calc.Prepare(10, 0, s.calc.Length() - 1, {maClose, std::nullopt});
        benchmark::DoNotOptimize(s.calc.GetCycleData(10, kBars));
    }
}
BENCHMARK(BM_LivePackageRebuildAndAverage)->Unit(benchmark::kMicrosecond);
const bool kLivePackageRebuildAndAverageTarget = bench::TimeTarget("BM_LivePackageRebuildAndAverage", 0.5);

void BM_Baseline_CopyTenColumns(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        TZrStockHistoryData copy = s.calc.HistoryQuote();
        benchmark::DoNotOptimize(copy.TodayClose.data());
    }
}
BENCHMARK(BM_Baseline_CopyTenColumns)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    check();
    benchmark::Initialize(&argc, argv);
    const int verdict = bench::RunAndJudge();
    benchmark::Shutdown();
    return verdict;
}
