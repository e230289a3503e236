// Fuzz target: the data service's answer after unzipping. Whatever the
// bytes, the reader never reads past its input, fails whole with its own
// error before a series changes, and an accepted answer holds exactly the
// items its header counts, which apply to a series without fault.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "kovra/calc/ZrKovraDataRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<kovra::TKovraDataAnswerItem> items;
    kovra::TZrKovraDataResponseHeader header;
    try {
        header = kovra::ReadKovraDataAnswer(bytes, &items);
    } catch (const EReadError&) {
        return 0;
    }
    std::size_t observations = 0;
    for (const auto& item : items)
        observations += item.Obs.size();
    if (items.size() != header.ItemsCount || observations * 12 + items.size() * 6 + 4 > size)
        __builtin_trap();
    kovra::TZrKovraWorkfileSeries s;
    for (std::uint8_t f = 0; f <= 8 && !items.empty(); ++f) {
        s.SeriesInfo().Props.TimeFrequency = f;
        kovra::ApplyKovraDataItems(s, items[0].UpdateDate, items[0].Obs, nullptr);
        if (s.Values.size() > items[0].Obs.size())
            __builtin_trap();
    }
    return 0;
}
