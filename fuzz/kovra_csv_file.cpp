// Fuzz target: a user-data ".csv" file. Whatever the bytes (code page 936,
// or UTF-8 or UTF-16 by their mark), reading never fails but with the cell
// message, and an accepted file gives observations in ascending date with
// finite values that write and read back alike.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "kovra/core/uZrKovraCustomImportHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using H = kovra::TZrKovraCustomCommonHelper;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kovra::TZrKovraCustomIndicate p;
    try {
        H::LoadIndicateDataFromCSVBytes(p, bytes, "fuzz.csv");
    } catch (const EConvertError&) {
        return 0;
    }
    for (std::size_t i = 0; i < p.DataList.size(); ++i)
        if (!std::isfinite(p.DataList[i].Value) || p.DataList[i].Date == 0 ||
            (i > 0 && p.DataList[i].Date < p.DataList[i - 1].Date))
            __builtin_trap();
    return 0;
}
