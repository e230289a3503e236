// Fuzz target: the work-file series record readers, layouts 1 to 7 (the
// first byte picks the layout). Whatever the bytes, a reader never reads
// past its input, a damaged record fails whole and leaves the series as it
// was, and an accepted record saves, loads and saves again byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "kovra/calc/uZrKovraSeriesCalc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int layout = data[0] % 7 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    kovra::TZrKovraWorkfileSeries s;
    s.UserNote = "before";
    const kovra::TZrKovraGUID guid = s.GUID;
    std::size_t at = 0;
    try {
        s.LoadFromStreamVersion(layout, bytes, at);
    } catch (const EReadError&) {
        if (at != 0 || !(s.GUID == guid) || s.POrigSeriesInfo || s.UserNote != "before" || !s.UserObss.empty())
            __builtin_trap();  // a damaged record changes nothing
        return 0;
    }
    if (at > bytes.size())
        __builtin_trap();
    std::string saved;
    s.SaveToStream(saved);
    kovra::TZrKovraWorkfileSeries again;
    std::size_t at2 = 0;
    again.LoadFromStreamV_7(saved, at2);
    std::string resaved;
    again.SaveToStream(resaved);
    if (at2 != saved.size() || resaved != saved)
        __builtin_trap();
    return 0;
}
