// Fuzz target: the bond service's grid configurations. Whatever the bytes,
// the decoder reads within them and within its counts, and refuses what is
// no configuration with EReadError only.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bond/base/uZrB1GridXML.h"
#include "core/contracts/ZrExceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bond::base::TZrB1GridLayoutLimits limits;
    limits.MaxColumns = 256;
    limits.MaxRowTexts = 4096;
    try {
        const bond::base::TZrB1GridLayout layout = bond::base::DecodeB1GridLayout(bytes, limits);
        std::size_t columns = 0;
        for (const auto& band : layout.Bands)
            columns += band.Columns.size();
        if (columns > limits.MaxColumns)
            __builtin_trap();
    } catch (const EReadError&) {}
    return 0;
}
