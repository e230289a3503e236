#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "kovra/core/ZrKovraDates.h"

// Series for the calculation tests: observations dated as the data requests
// date them (month ends, begin the day after the period before).
namespace kovra::testing {

using F = TZrKovraFreqType;

inline int D(int y, int m, int d) { return EncodeKovraDay(y, m, d); }

inline TZrKovraOneData Ob(double v, int begin, int end) {
    return {v, static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(end), 0};
}

// One observation per period of freq ending at the given days.
inline TKovraObsList Periods(F freq, const std::vector<int>& ends, const std::vector<double>& values) {
    TKovraObsList out;
    for (std::size_t i = 0; i < ends.size(); ++i)
        out.push_back(Ob(values[i], IncDateByFreq(freq, ends[i], -1) + 1, ends[i]));
    return out;
}

// Consecutive months from (y, m).
inline TKovraObsList Months(int y, int m, const std::vector<double>& values) {
    std::vector<int> ends;
    int end = IncDateByFreq(F::ftMonthly, D(y, m, 1) - 1, 1);
    for (std::size_t i = 0; i < values.size(); ++i, end = IncDateByFreq(F::ftMonthly, end, 1))
        ends.push_back(end);
    return Periods(F::ftMonthly, ends, values);
}

inline std::vector<double> ValuesOf(const TKovraObsList& v) {
    std::vector<double> out;
    for (const auto& o : v) {
        const double value = o.Value;  // by copy: the record is packed
        out.push_back(value);
    }
    return out;
}
inline std::vector<int> EndsOf(const TKovraObsList& v) {
    std::vector<int> out;
    for (const auto& o : v)
        out.push_back(int{o.VEndDate});
    return out;
}

inline std::unique_ptr<TZrKovraWorkfileSeries> MakeSeries(const std::string& identity, F freq,
                                                          TKovraObsList values = {}) {
    auto s = std::make_unique<TZrKovraWorkfileSeries>();
    TZrKovraSeriesInfo5& info = s->SeriesInfo();
    SetFieldText(info.Description, identity + " series");
    SetFieldText(info.Props.Identity, identity);
    info.Props.TimeFrequency = static_cast<std::uint8_t>(freq);
    if (!values.empty()) {
        info.Props.BeginDate = values.front().VBeginDate;
        info.Props.EndDate = values.back().VEndDate;
    }
    s->Values = std::move(values);
    return s;
}

// A derived series of `ref` by operation op.
inline std::unique_ptr<TZrKovraWorkfileSeries> Derive(TZrKovraWorkfileSeries& ref, int op, F freq,
                                                      const std::string& identity = "D") {
    auto s = MakeSeries(identity, freq);
    s->IsDerived = true;
    s->RefSeries = &ref;
    s->FuncIndex = op;
    s->DerivedLevel = static_cast<std::uint16_t>(ref.DerivedLevel + 1);
    return s;
}

}  // namespace kovra::testing
