// Fuzz target: the derived-series operations. The input gives the
// operation, the two frequencies, the 520 parameter bytes and the
// observations of a reference and an operand series (named as the
// parameters name their operand). Whatever the bytes, Calc ends without
// reading out of bounds, and its observations stay ascending, one per date,
// inside the day range.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "platform/text/Text.h"

namespace {

kovra::TKovraObsList observations(const std::uint8_t* data, std::size_t count) {
    kovra::TKovraObsList v(count);
    if (count > 0)
        std::memcpy(v.data(), data, count * sizeof(kovra::TZrKovraOneData));
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t head = 4 + kovra::TZrKovraParamsData::kSize, record = sizeof(kovra::TZrKovraOneData);
    if (size < head)
        return 0;
    using kovra::TZrKovraWorkfileSeries;
    const int op = static_cast<int>(data[0] % 53) - 1;
    const std::size_t obs = (size - head) / record;
    const std::size_t refCount = std::min<std::size_t>(data[3], obs);

    TZrKovraWorkfileSeries ref, operand, derived;
    kovra::TZrKovraSeriesList list{&ref, &operand, &derived};
    for (TZrKovraWorkfileSeries* s : list)
        s->ParentList = &list;
    std::memcpy(derived.ParamsData.Bytes, data + 4, kovra::TZrKovraParamsData::kSize);
    ref.Values = observations(data + head, refCount);
    operand.Values = observations(data + head + refCount * record, obs - refCount);
    ref.SeriesInfo().Props.TimeFrequency = data[2];
    operand.SeriesInfo().Props.TimeFrequency = data[2];
    if (!ref.Values.empty()) {
        ref.SeriesInfo().Props.BeginDate = ref.Values.front().VBeginDate;
        ref.SeriesInfo().Props.EndDate = ref.Values.back().VEndDate;
    }
    kovra::SetFieldText(ref.SeriesInfo().Props.Identity, "R");
    std::string operandName(kovra::KovraOperandIdentity(op, derived.ParamsData));
    if (op == 48 || op == 49) {
        const auto lines = platform::text::splitLines(derived.ParamsData.SelectedSeries());
        operandName = lines.empty() ? "" : lines.front();
    }
    kovra::SetFieldText(operand.SeriesInfo().Props.Identity, operandName);
    derived.IsDerived = true;
    derived.RefSeries = &ref;
    derived.FuncIndex = op;
    derived.SeriesInfo().Props.TimeFrequency = data[1];
    // The derived series' own user observations overlay the result.
    for (std::size_t i = 0; i + 1 < operand.Values.size() && i < 4; ++i)
        derived.UserObss.push_back({static_cast<std::uint8_t>(i % 2), operand.Values[i]});

    kovra::RecalculateWorkfileSeries({&derived}, &list, &list);
    const kovra::TKovraObsList& v = derived.Values;
    for (std::size_t i = 0; i < v.size(); ++i)
        if ((v[i].VEndDate == 0 && v[i].IsUserObs == 0) || (i > 0 && v[i].VEndDate <= v[i - 1].VEndDate))
            __builtin_trap();
    (void)derived.ReplaceExprMacro(1, "&D&I&N&O&F");
    kovra::TZrKovraSeriesList related;
    derived.GetRelatedSeries(related);
    return 0;
}
