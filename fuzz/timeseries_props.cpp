// Fuzz target: the time-series data service's property lists. Any bytes
// either give records whose texts read within their fields or fail with the
// reader's own error; no count or length reaches past the input.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "timeseries/core/ZrTimeSeriesWire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto records = timeseries::ParsePropsList(bytes);
        timeseries::TQueryContext context;
        std::vector<std::string> names;
        for (const auto& r : records) {
            names.push_back(timeseries::FieldText(r.cnUnit) + timeseries::FieldText(r.enUnit));
            context.AddSeriesItem(names.back(), 1);
        }
        timeseries::ApplyPropsToRows(context, names, records);
        for (const auto& row : context.IndicationList())
            (void)timeseries::FieldText(row->FProps.Func);
    } catch (const EReadError&) {}
    return 0;
}
