// The day-minute file reader: the input is written as a day-minute file and
// read; a file shorter than its 100-byte header gives nothing and leaves the
// header alone, a longer one gives its header and whole 40-byte records, and
// what is read writes back as the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/QuoteFileWorkDir.h"
#include "hqcalc/LocalQuoteFiles.h"

namespace fs = std::filesystem;

namespace {
const fs::path& workDir() { return FuzzWorkDir("hqcalc_minute_file"); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(workDir() / "in.min", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    hqcalc::TStockDayMinuteQuote items;
    hqcalc::TZrRealTimeQuote header;
    std::memset(&header, 0xA5, sizeof header);
    hqcalc::TZrRealTimeQuote untouched = header;
    hqcalc::ReadDayMinuteFileIn(workDir(), "in.min", items, header);
    if (size < 100) {
        if (!items.empty() || std::memcmp(&header, &untouched, sizeof header) != 0)
            std::abort();
        return 0;
    }
    const size_t n = (size - 100) / 40;
    if (items.size() != n || std::memcmp(&header, data, 100) != 0 ||
        (n && std::memcmp(items.data(), data + 100, n * 40) != 0))
        std::abort();
    hqcalc::WriteDayMinuteFile(workDir(), "out.min", items, header);
    if (n) {
        std::ifstream in(workDir() / "out.min", std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (written.size() != 100 + n * 40 || std::memcmp(written.data(), data, written.size()) != 0)
            std::abort();
    }
    return 0;
}
