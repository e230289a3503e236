// Fuzz target: the calculator grids' configurations. Whatever the bytes,
// the decoder reads within them and within its counts, and refuses what is
// no configuration with EReadError only.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bond/calc/uZrBCGridXML.h"
#include "core/contracts/ZrExceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bond::calc::TZrBCGridLayoutLimits limits;
    limits.MaxColumns = 64;
    limits.MaxRows = 256;
    limits.MaxCells = 1024;
    try {
        const bond::calc::TZrBCGridLayout layout = bond::calc::DecodeBCGridLayout(bytes, limits);
        std::size_t columns = 0, cells = 0;
        for (const auto& band : layout.Bands)
            for (const auto& column : band.Columns) {
                ++columns;
                cells += column.Cells.size();
                if (column.Name.size() > 3 * bond::calc::kBCNameBytes)
                    __builtin_trap();
            }
        if (columns > limits.MaxColumns || cells > limits.MaxCells)
            __builtin_trap();
    } catch (const EReadError&) {}
    return 0;
}
