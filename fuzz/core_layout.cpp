// Fuzz target: the user layout file (init.dat) reader. Whatever the bytes,
// reading never raises, and once written back a layout reads and writes
// unchanged.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/layout/ZrMacroHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (int monitors = 1; monitors <= 3; ++monitors) {
        auto first = TZrLayoutInfoReader::ReadLayoutBytes(bytes, monitors);
        auto second = TZrLayoutInfoReader::ReadLayoutBytes(TZrLayoutInfoWriter::LayoutBytes(*first), monitors);
        const std::string written = TZrLayoutInfoWriter::LayoutBytes(*second);
        auto third = TZrLayoutInfoReader::ReadLayoutBytes(written, monitors);
        if (TZrLayoutInfoWriter::LayoutBytes(*third) != written)
            __builtin_trap();
    }
    return 0;
}
