// Fuzz target: a ".UPD" file image. Whatever the bytes, reading never reads
// past its input and either appends every record or none, and a list it
// accepts writes an image that reads back to as many records.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kovra/core/uZrKovraCustomImportHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using H = kovra::TZrKovraCustomCommonHelper;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kovra::TZrKovraIndicateList list;
    if (!H::LoadIndicateFromUPD(list, bytes)) {
        if (!list.empty())
            __builtin_trap();
        return 0;
    }
    if (list.size() * 54 + 4 > size + 0)
        __builtin_trap();
    std::string image;
    kovra::TZrKovraIndicateList again;
    if (!H::IndicateListToStream(list, image) || !H::LoadIndicateFromUPD(again, std::string_view(image)) ||
        again.size() != list.size())
        __builtin_trap();
    for (const auto& p : list)
        try {
            kovra::CheckNodeName(p->IndicateName());
        } catch (const std::exception&) {
            // a name a file cannot carry: refused, never joined to a path
        }
    return 0;
}
