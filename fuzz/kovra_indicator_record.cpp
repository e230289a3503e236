// Fuzz target: the user indicator record, versions 1 and 2 (the first byte
// chooses whether observations are read). Whatever the bytes, the reader
// never reads past its input, a damaged record fails whole and leaves the
// indicator as it was, and an accepted one writes a record that reads back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "kovra/core/uZrKovraCustomCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool withData = (data[0] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    kovra::TZrKovraCustomIndicate p;
    p.SetIndicateName("before");
    std::size_t at = 0;
    try {
        p.ReadStream(bytes, at, withData);
    } catch (const EReadError&) {
        if (at != 0 || p.IndicateName() != "before" || !p.DataList.empty())
            __builtin_trap();
        return 0;
    }
    if (at > bytes.size() || p.DataList.size() * 12 > bytes.size())
        __builtin_trap();
    std::string written;
    p.WriteStream(written, true);
    kovra::TZrKovraCustomIndicate q;
    std::size_t at2 = 0;
    q.ReadStream(written, at2, true);
    if (at2 != written.size() || q.Id() != p.Id() || q.IndicateName() != p.IndicateName())
        __builtin_trap();
    return 0;
}
