/*
 * Keeps the indicators' parameter sets in plain lists searched by upper-case name, and finds
 * extremes over a range of values. Reading a set through FindParamData creates it when it is
 * missing and returns a copy, so a change has to go back through SetValue, which works only on
 * sets that already exist.
 */
#include "hqcalc/uZrIndicaParams.h"

#include "platform/text/Text.h"

namespace hqcalc {

int32_t TZrIndicaParams::IndexOfParamData(std::string_view Name, const TIndicaParamSet& List) {
    const std::string key = platform::text::asciiUpper(Name);
    for (std::size_t i = 0; i < List.size(); ++i)
        if (List[i].IndicaName == key)
            return static_cast<int32_t>(i);
    return -1;
}

TIndicaParamData TZrIndicaParams::FindOrAddParamData(std::string_view Name, TIndicaParamSet& List) {
    const int32_t p = IndexOfParamData(Name, List);
    if (p >= 0)
        return List[static_cast<std::size_t>(p)];
    // The new set is named in upper case, the form every lookup searches for,
    // so a name spelled in another case finds it again instead of adding
    // another blank set.
    TIndicaParamData set;
    set.IndicaName = platform::text::asciiUpper(Name);
    set.Data.resize(ParamCount);
    set.Labels.resize(ParamCount);
    List.push_back(set);
    return set;
}

TIndicaParamData TZrIndicaParams::FindParamData(std::string_view Name) {
    TIndicaParamData set = FindOrAddParamData(Name, FItems);
    // A set comes back without a name only when Name is empty, so other names stop at the first
    // list.
    if (set.IndicaName.empty())
        set = FindOrAddParamData(Name, FItems0);
    return set;
}

int32_t TZrIndicaParams::LookUp(std::string_view IndicaName) const { return IndexOfParamData(IndicaName, FItems); }

void TZrIndicaParams::SetValue(std::string_view IndicaName, int32_t Index, int32_t Value) {
    const int32_t p = LookUp(IndicaName);
    if (p < 0)
        return;
    auto& items = FItems[static_cast<std::size_t>(p)].Data;
    if (Index < 0 || static_cast<std::size_t>(Index) >= items.size())
        return;
    items[static_cast<std::size_t>(Index)].Value = Value;
    // Set even when the new value equals the old one.
    FModified = true;
}

namespace {

// One loop serves both directions. For 5, 9, 7 with Start -2 and End 10, the range clips to 0..2,
// and the maximum with Init 0 is 9.
template <bool Max>
double rangeExtreme(std::span<const double> Values, int32_t Start, int32_t End, float Init) {
    double r = Init;
    const int64_t last = static_cast<int64_t>(Values.size()) - 1;
    int64_t s = Start;
    int64_t e = End;
    if (s > last)
        return r;
    if (s < 0)
        s = 0;
    if (e > last)
        e = last;
    for (int64_t j = s; j <= e; ++j) {
        const double v = Values[static_cast<std::size_t>(j)];
        // A NaN compares false either way and is passed over.
        if (Max ? v > r : v < r)
            r = v;
    }
    return r;
}

}  // namespace

double RangeMaxValue(std::span<const double> Values, int32_t Start, int32_t End, float Init) {
    return rangeExtreme<true>(Values, Start, End, Init);
}

double RangeMinValue(std::span<const double> Values, int32_t Start, int32_t End, float Init) {
    return rangeExtreme<false>(Values, Start, End, Init);
}

}  // namespace hqcalc
