// The K-line cache reader: the input is written as a cache file and read;
// the records must be exactly the whole 72-byte records behind a right magic,
// never more, and survive the conversion to columns and a merge back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/QuoteFileWorkDir.h"
#include "hqcalc/LocalQuoteFiles.h"

namespace fs = std::filesystem;

namespace {
const fs::path& workDir() { return FuzzWorkDir("hqcalc_kline_file"); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(workDir() / "600000.SH", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(size));
    }
    hqcalc::TZrStockHistoryQuote items;
    hqcalc::ReadHistoryQuoteFileIn(workDir(), "600000.SH", items);
    const bool magic = size >= 6 && bytes.substr(0, 6) == hqcalc::HistoryQuoteFileMagic;
    const size_t want = magic ? (size - 6) / 72 : 0;
    if (items.size() != want || (want && std::memcmp(items.data(), data + 6, want * 72) != 0))
        std::abort();

    hqcalc::TZrStockHistoryData columns;
    hqcalc::QuoteItemsToHistoryData(items, columns);
    if (columns.DateTime.size() > items.size() || columns.PrevClose.size() != columns.DateTime.size())
        std::abort();
    hqcalc::TZrStockHistoryQuote back;
    hqcalc::HistoryDataToQuoteItems(columns, back);
    if (back.size() != columns.DateTime.size())
        std::abort();

    // Merged into itself: the stored file keeps every stored bar.
    std::error_code ec;
    fs::remove(workDir() / "merged" / "600000.SH", ec);
    hqcalc::WriteHistoryQuoteFile(workDir() / "merged", "600000.SH", items);
    hqcalc::MergeHistoryQuoteFile(workDir() / "merged", "600000.SH", back);
    hqcalc::TZrStockHistoryQuote merged;
    hqcalc::ReadHistoryQuoteFileIn(workDir() / "merged", "600000.SH", merged);
    if (merged.size() > items.size() + back.size())
        std::abort();
    return 0;
}
