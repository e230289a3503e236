// The institutions' rating file: whatever the bytes, nothing crashes or
// reads past them, and every rating sits under its own code.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "quotes/filedata/StockRatingManager.h"

using namespace quotes::filedata;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TStockRatingData parsed = ParseStockRatingFile(bytes);
    for (const auto& [code, info] : parsed.Ratings)
        if (code != info.StockId)
            std::abort();
    return 0;
}
