// Fuzz target: the deciphered menu stream. Whatever the bytes, parsing either
// gives a tree or raises the reader's exception, never reads out of bounds;
// a tree that parsed writes back to a stream that parses and writes the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/contracts/ZrExceptions.h"
#include "shell/uMbMenus.h"

using shell::ReadMenuStream;
using shell::WriteMenuStream;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        auto first = ReadMenuStream(bytes, "S7");
        if (!first)
            return 0;
        auto second = ReadMenuStream(WriteMenuStream("S7", *first), "S7");
        const std::string written = WriteMenuStream("S7", *second);
        auto third = ReadMenuStream(written, "S7");
        if (WriteMenuStream("S7", *third) != written)
            __builtin_trap();
    } catch (const Exception&) {}
    return 0;
}
