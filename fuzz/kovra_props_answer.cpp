// Fuzz target: the tree server's node properties after unzipping. Whatever
// the bytes, the reader never reads past its input and fails whole with its
// own error; an accepted answer holds the entries its count promises, each
// text field ended by a zero, and applies to a work file without fault.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "kovra/calc/ZrKovraPropsAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<kovra::TKovraPropsEntry> entries;
    try {
        entries = kovra::DecodeKovraPropsAnswer(bytes);
    } catch (const EReadError&) {
        return 0;
    }
    std::int32_t count = 0;
    if (size < 4)
        __builtin_trap();
    std::memcpy(&count, data, 4);
    if (entries.size() != static_cast<std::size_t>(count) || entries.size() * 43 + 4 > size)
        __builtin_trap();
    kovra::TZrKovraWorkfileSeries series;
    const kovra::TZrKovraSeriesList list = {&series};
    for (const kovra::TKovraPropsEntry& e : entries) {
        const kovra::TKovraTreeNodeProps4& p = e.Props;
        if (p.Identity[30] != 0 || p.Country[30] != 0 || p.Source[40] != 0 || p.CurrencyType[10] != 0 ||
            p._Unit[40] != 0 || p.Description[200] != 0)
            __builtin_trap();
        series.SeriesInfo().Id = e.NodeId;
        if (kovra::ApplyKovraPropsToSeries(e, 0, list) != &series)
            __builtin_trap();
    }
    return 0;
}
