// Derived-series operations and work-file series records: each operation 8
// to 50 over 10,000 working days (target under 5 ms), daily to monthly over
// 10,000 points and monthly to daily over 120 (under 5 ms each), SumSelected
// over 1,000 series of 1,000 points (under 100 ms), recalculating 1,000
// derived series on levels 1 to 10 (under 200 ms) and writing and reading
// 1,000 layout-7 records (under 20 ms). Copying the 10,000 observations is
// the same-run baseline.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchVerdict.h"
#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "kovra/core/ZrKovraDates.h"

namespace {

using namespace kovra;
using F = TZrKovraFreqType;

// n working days from Monday 1 January 1990, a gently rising value.
TKovraObsList workingDays(int n, double scale = 1) {
    // d walks the calendar while the list's size counts only the days kept. The size is read
    // before the append, so the first point has index 0. The term d % 7 adds a ripple that repeats
    // each week to the rise of 0.01 a point, and scale multiplies the whole value. Day numbers
    // must fit in 16 bits.
    TKovraObsList v;
    for (int d = EncodeKovraDay(1990, 1, 1); static_cast<int>(v.size()) < n; ++d)
        if (IsWorkday(d))
            v.push_back({scale * (100 + 0.01 * static_cast<double>(v.size()) + (d % 7)), static_cast<std::uint16_t>(d),
                         static_cast<std::uint16_t>(d), 0});
    return v;
}

TKovraObsList months(int y, int n) {
    TKovraObsList v;
    // The day before 1 January moved on by one month gives the first period's end, 31 January.
    // Each period then begins on the day after the end one month back, so neighbouring months meet
    // without a gap.
    int end = IncDateByFreq(F::ftMonthly, EncodeKovraDay(y, 1, 1) - 1, 1);
    for (int i = 0; i < n; ++i, end = IncDateByFreq(F::ftMonthly, end, 1))
        v.push_back({1.0 + i, static_cast<std::uint16_t>(IncDateByFreq(F::ftMonthly, end, -1) + 1),
                     static_cast<std::uint16_t>(end), 0});
    return v;
}

std::unique_ptr<TZrKovraWorkfileSeries> series(const std::string& identity, F freq, TKovraObsList values) {
    auto s = std::make_unique<TZrKovraWorkfileSeries>();
    SetFieldText(s->SeriesInfo().Description, identity);
    SetFieldText(s->SeriesInfo().Props.Identity, identity);
    s->SeriesInfo().Props.TimeFrequency = static_cast<std::uint8_t>(freq);
    // Derived series are created with no values, and front() and back() on an empty list are
    // undefined, so their dates are left alone here. The dates must be read before the list is
    // moved into the series below.
    if (!values.empty()) {
        s->SeriesInfo().Props.BeginDate = values.front().VBeginDate;
        s->SeriesInfo().Props.EndDate = values.back().VEndDate;
    }
    s->Values = std::move(values);
    return s;
}

// Parameters that make each operation do its full work.
void setParams(int op, TZrKovraParamsData& p, const TKovraObsList& ref) {
    // ref must hold more than 5,000 points, since operations 33 and 34 read ref[5000]. Operations
    // 13, 18, 20 to 25, 27, 36, 47 and 50 have no case and run with the parameters as they were
    // constructed.
    switch (op) {
        case 8:
        case 9:
        case 10:
            p.SetANumberOfPeriods(1);
            break;
        case 11:
        case 12:
        case 15:
        case 16:
            p.SetAPeriods(21);
            break;
        case 14:
            p.SetARate(0.01);
            break;
        case 17:
            p.SetAAlpha(0.3);
            break;
        case 19:
            // The base date is the end of the 101st observation, not the first, so there are
            // observations on both sides of it.
            p.SetBeginDate(ref[100].VEndDate);
            p.SetBaseValue(100);
            p.SetPeriods(20);
            break;
        case 26:
            p.SetATerm(5);
            break;
        case 28:
            p.SetAValue("105");
            p.SetAReplace("0");
            break;
        case 29:
            p.SetABeginDate(ref.front().VEndDate);
            p.SetAEndDate(ref.back().VEndDate);
            break;
        case 30:
            p.SetACSEndDate(ref.front().VEndDate);
            p.SetAFreqType(static_cast<std::uint8_t>(F::ftDaily));
            break;
        case 31:
            p.SetADecimals(-2);
            break;
        case 32:
            p.SetAP2DFreqType(static_cast<std::uint8_t>(F::ftMonthly));
            break;
        case 33:
        case 34:
            p.SetAYSeriesIdentity("Y");
            p.SetAYSeriesObsFrom(ref[5000].VEndDate);
            break;
        case 35:
            p.SetAMaxValue(100);
            break;
        case 37:
        case 38:
        case 39:
        case 40:
        case 41:
            // The operand is named by identity, not by pointer: "Y" has to equal the identity
            // BM_Operation gives its second series in the list.
            p.SetAYSeriesIdentity("Y");
            break;
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
            p.SetAKConstant(1.5);
            break;
        case 48:
        case 49:
            // One identity a line, separated by CR LF: the reference series itself and the
            // operand.
            p.SetSelectedSeries("R\r\nY");
            p.SetIsCalcNull(true);
            break;
        default:
            break;
    }
}

void BM_CopyObservations(benchmark::State& state) {
    const TKovraObsList v = workingDays(10000);
    for (auto _ : state) {
        TKovraObsList copy = v;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyObservations)->Unit(benchmark::kMillisecond);

void BM_Operation(benchmark::State& state) {
    const int op = static_cast<int>(state.range(0));
    // Holds plain pointers; the three unique_ptrs below own the series and keep them alive for the
    // whole function.
    TZrKovraSeriesList list;
    auto ref = series("R", F::ftDaily, workingDays(10000));
    auto operand = series("Y", F::ftDaily, workingDays(10000, 1.1));
    // SEASONADJUST is defined for monthly and quarterly series: its derived
    // series is monthly and buckets the days by their month.
    auto derived = series("D", op == 18 ? F::ftMonthly : F::ftDaily, {});
    derived->IsDerived = true;
    derived->RefSeries = ref.get();
    derived->FuncIndex = op;
    // The address is stored while the list is still empty. That works because the assignment below
    // fills this same object, before the first Calc.
    derived->ParentList = &list;
    setParams(op, derived->ParamsData, ref->Values);
    list = {ref.get(), operand.get(), derived.get()};
    state.SetLabel(OperNameOf(op));
    for (auto _ : state) {
        derived->Calc(true);
        // A tenth of the input is enough to pass, because an operation may return fewer points
        // than it reads. The exception stops the run, so no time is reported for an operation that
        // did almost nothing.
        if (derived->Values.size() < 1000)
            throw std::runtime_error("the operation produced too little: " + OperNameOf(op));
        benchmark::DoNotOptimize(derived->Values.data());
    }
}
// Both ends are included, which makes 43 rows, each with its operation number as state.range(0).
BENCHMARK(BM_Operation)->DenseRange(8, 50)->Unit(benchmark::kMillisecond);
const bool kOperationTarget = bench::TimeTarget("BM_Operation", 5);

void BM_DailyToMonthly(benchmark::State& state) {
    auto ref = series("R", F::ftDaily, workingDays(10000));
    auto derived = series("D", F::ftMonthly, {});
    derived->IsDerived = true;
    derived->RefSeries = ref.get();
    // The reference is daily and the derived series monthly, so this operation lowers the
    // frequency. RefSeries is its only input, and no ParentList is set.
    derived->FuncIndex = 4;
    derived->ParamsData.SetAMethod(TZrKovraTransformMethod::tmAverage);
    for (auto _ : state) {
        derived->Calc(true);
        // With only weekends left out, 10,000 working days span about 14,000 calendar days or 460
        // months, so 450 leaves a small margin.
        if (derived->Values.size() < 450)
            throw std::runtime_error("the months were not built");
    }
}
BENCHMARK(BM_DailyToMonthly)->Unit(benchmark::kMillisecond);
const bool kDailyToMonthlyTarget = bench::TimeTarget("BM_DailyToMonthly", 5);

void BM_MonthlyToDaily(benchmark::State& state) {
    auto ref = series("R", F::ftMonthly, months(2001, 120));
    auto derived = series("D", F::ftEveryday, {});
    derived->IsDerived = true;
    derived->RefSeries = ref.get();
    derived->FuncIndex = 7;
    derived->ParamsData.SetAMethod(TZrKovraTransformMethod::tmDistribute);
    for (auto _ : state) {
        derived->Calc(true);
        // The 120 months run from 2001 to 2010, ten years with two leap days (2004 and 2008):
        // 3,650 + 2 = 3,652, one value for every calendar day.
        if (derived->Values.size() != 3652)
            throw std::runtime_error("the days were not built");
    }
}
BENCHMARK(BM_MonthlyToDaily)->Unit(benchmark::kMillisecond);
const bool kMonthlyToDailyTarget = bench::TimeTarget("BM_MonthlyToDaily", 5);

void BM_SumSelected(benchmark::State& state) {
    std::vector<std::unique_ptr<TZrKovraWorkfileSeries>> owned;
    TZrKovraSeriesList list;
    // All the series share the same 1,000 dates and differ only in scale, from 1 to 1.999.
    for (int i = 0; i < 1000; ++i)
        owned.push_back(series("S" + std::to_string(i), F::ftDaily, workingDays(1000, 1 + i * 0.001)));
    // A selection of 1,000 identities is more than the 255 bytes of the
    // parameters hold, so the sum runs the pure function over the found lists.
    TZrKovraParamsData p;
    p.SetIsCalcNull(true);
    TKovraCalcInput in;
    // The input refers to data it does not own: Params points to p, and Selected to the value
    // lists inside owned. None of them may be changed or destroyed before the loop ends.
    in.Ref = owned[0]->Values;
    in.Freq = in.SelectedFreq = F::ftDaily;
    in.Params = &p;
    for (auto& s : owned) {
        list.push_back(s.get());
        in.Selected.push_back(&s->Values);
    }
    for (auto _ : state) {
        const TKovraCalcResult r = RunKovraOperation(48, in);
        // As every series has the same dates, the sum has one point a date: 1,000, not more.
        if (r.Values.size() != 1000)
            throw std::runtime_error("the sums were not made");
        benchmark::DoNotOptimize(r.Values.data());
    }
}
BENCHMARK(BM_SumSelected)->Unit(benchmark::kMillisecond);
const bool kSumSelectedTarget = bench::TimeTarget("BM_SumSelected", 100);

// 100 database series of 1,000 working days and 1,000 derived ones, 100 on
// each level 1 to 10, each from a series of the level below by one of
// twelve operations that keep the values positive and the dates nearly all.
struct WorkFile {
    // Owns the series. The lists below hold plain pointers to them, which stay valid when the
    // vector grows or the WorkFile is moved, because the series themselves do not move.
    std::vector<std::unique_ptr<TZrKovraWorkfileSeries>> owned;
    TZrKovraSeriesList list, derived;
};

WorkFile workFile() {
    WorkFile w;
    static const int ops[12] = {11, 12, 13, 17, 26, 31, 42, 44, 45, 37, 47, 50};
    for (int i = 0; i < 100; ++i)
        w.owned.push_back(series("B" + std::to_string(i), F::ftDaily, workingDays(1000, 1 + i * 0.01)));
    for (int level = 1; level <= 10; ++level)
        for (int i = 0; i < 100; ++i) {
            // The start shifts by 7 from level to level. As 7 and 12 share no factor, the ten
            // levels of one column i use ten different operations: column 0 has ops[7] = 42 on
            // level 1 and ops[2] = 13 on level 2.
            const int op = ops[(level * 7 + i) % 12];
            auto s = series("L" + std::to_string(level) + "_" + std::to_string(i), F::ftDaily, {});
            s->IsDerived = true;
            // Database series fill slots 0 to 99 and level n fills n * 100 to n * 100 + 99, so
            // this is the series in the same column one level below. For level 3 and i = 7 it is
            // slot 207, L2_7. Levels must be added in rising order for that slot to exist.
            s->RefSeries = w.owned[static_cast<std::size_t>((level - 1) * 100 + i)].get();
            s->FuncIndex = op;
            s->DerivedLevel = static_cast<std::uint16_t>(level);
            TZrKovraParamsData& p = s->ParamsData;
            if (op == 26)
                p.SetATerm(1);
            else if (op == 11 || op == 12)
                p.SetAPeriods(5);
            else if (op == 17)
                p.SetAAlpha(0.5);
            else if (op == 31)
                p.SetADecimals(-1);
            else if (op == 37)
                p.SetAYSeriesIdentity("B" + std::to_string(i % 10));
            else
                p.SetAKConstant(1.01);
            w.owned.push_back(std::move(s));
        }
    // Done last, when owned is complete. Both lists keep its order, so derived runs from level 1
    // up to level 10 and its last entry is L10_99.
    for (auto& s : w.owned) {
        w.list.push_back(s.get());
        if (s->IsDerived)
            w.derived.push_back(s.get());
    }
    return w;
}

void BM_RecalculateWorkFile(benchmark::State& state) {
    WorkFile w = workFile();
    for (auto _ : state) {
        RecalculateWorkfileSeries(w.derived, &w.list, &w.list);
        // The last series stands at the end of a chain of ten, so a failure further down its chain
        // can show here. The bound of 900 lets the chain lose 100 of the 1,000 dates, 10 a level
        // on average.
        if (w.derived.back()->Values.size() < 900)
            throw std::runtime_error("the last level was not computed");
    }
}
BENCHMARK(BM_RecalculateWorkFile)->Unit(benchmark::kMillisecond);
const bool kRecalculateWorkFileTarget = bench::TimeTarget("BM_RecalculateWorkFile", 200);

void BM_WriteAndReadRecords(benchmark::State& state) {
    WorkFile w = workFile();
    // The derived series are not calculated here, so their value lists are empty. The note and one
    // user observation give each record some content of variable length.
    for (auto* s : w.derived) {
        s->UserNote = "用户备注";
        s->UserObss.push_back({0, {1, 100, 100, 0}});
    }
    for (auto _ : state) {
        std::string file;
        for (auto* s : w.derived)
            s->SaveToStream(file);
        std::size_t at = 0;
        int read = 0;
        // The loop has no record count to go by: it relies on the reader moving at past exactly
        // one record a pass. Reading too little or too much would shift the next record, and the
        // count of 1,000 checks that.
        for (; at < file.size(); ++read) {
            TZrKovraWorkfileSeries s;
            s.LoadFromStreamV_7(file, at);
        }
        if (read != 1000 || file.size() < 1000 * 1321)
            throw std::runtime_error("the records were not written and read");
    }
}
BENCHMARK(BM_WriteAndReadRecords)->Unit(benchmark::kMillisecond);
const bool kWriteAndReadRecordsTarget = bench::TimeTarget("BM_WriteAndReadRecords", 20);

}  // namespace
