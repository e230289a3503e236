// Fuzz target: the tree server's search answer after unzipping (a count and
// the items) and a note answer. Whatever the bytes, decoding never reads
// past its input, fails with EReadError or decodes every item, and every
// text it keeps ends within its field.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "kovra/calc/uZrKovraSearch.h"
#include "kovra/core/ZrKovraByteReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        kovra::TKovraLeReader reader(bytes);
        const std::int32_t count = reader.I32();
        for (std::int32_t i = 0; i < count; ++i) {
            const kovra::TZrKovraSearchItem item = kovra::DecodeKovraSearchItem(reader);
            if (::strnlen(item.Props.Description, sizeof item.Props.Description) >= sizeof item.Props.Description ||
                ::strnlen(item.Props.Source, sizeof item.Props.Source) >= sizeof item.Props.Source)
                __builtin_trap();
            kovra::TKovraSearchFilter filter;
            filter.Tokens = {"GDP"};
            filter.Matches(item);
            kovra::KovraSearchMatches(kovra::KovraFieldText(item.Props.Description), {"a", "GDP"}, false, true);
        }
    } catch (const EReadError&) {}
    try {
        kovra::DecodeKovraNoteAnswer(bytes);
    } catch (const EReadError&) {}
    return 0;
}
