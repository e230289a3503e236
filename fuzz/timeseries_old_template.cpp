// Fuzz target: old time-series templates (the component property stream
// of the earlier version) and the old function list (UTF-16LE XML). Any bytes either read or
// fail with the readers' own errors; what reads converts to a query context.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "timeseries/core/ZrTimeSeriesOldTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    timeseries::TOldFuncMapping mapping;
    try {
        mapping.LoadFromBytes(bytes);
    } catch (const EReadError&) {}
    try {
        const auto t = timeseries::TOldTemplate::ReadTemplateBytes(bytes);
        for (const auto& b : t->BGQS)
            (void)b.DisplayStr();
        timeseries::TZrTimeSeriesOldLoader loader;
        loader.Mapping = &mapping;
        loader.LoadFromTemplate(*t);
    } catch (const EReadError&) {}
    return 0;
}
