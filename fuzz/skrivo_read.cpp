// Fuzz target: the page-script reader. Whatever the bytes, reading never
// reads out of bounds, recurses without limit or raises anything but the
// reader's own error, and what it reads prints back as text that reads back
// to the same values.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "outside/Skrivo/Skrivo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<skrivo::TValue> values;
    try {
        values = skrivo::Read(text);
    } catch (const skrivo::EScriptError&) {
        return 0;
    }
    for (const skrivo::TValue& v : values) {
        const std::vector<skrivo::TValue> again = skrivo::Read(skrivo::Print(v));
        if (again.size() != 1 || !(again[0] == v))
            __builtin_trap();
    }
    return 0;
}
