// The quote data layer's hot paths.
//
// The K-line cache: a 5,000-bar file read into columns (the chart opening a
// security), beside a bare read of the same file as the machine's baseline;
// and the save on leaving it (columns to records, merged into the stored file
// and replaced whole), beside a bare whole-file replace of the same bytes.
// Target: the read and conversion under 1 ms. Fresh buffers of 360 KB cost
// what the allocator makes them cost (new pages from the kernel after glibc
// trimmed its heap); compare under the same GLIBC_TUNABLES.
//
// Column formats: CalcAndFormat over cells of every format kind, beside one
// fixed-point text per cell as the baseline. Target: at least 2 million cells
// a second on one core.
//
// Before any timing the work is checked: the columns hold every bar with the
// previous closes, the merge keeps every stored bar, and every format gives
// its known text. A wrong result stops the program with an error.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/format/ZrFormat.h"
#include "hqcalc/LocalQuoteFiles.h"
#include "platform/file/AtomicFile.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "testkit/TempDir.h"

namespace fs = std::filesystem;

namespace {

using namespace hqcalc;

constexpr int kBars = 5000;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "quotedata_bench: %s\n", what.c_str());
    std::exit(1);
}

const fs::path& Folder() {
    static const testkit::TempDir dir("bench_quotedata");
    return dir.path();
}

// 5,000 trading days, one a calendar day (the dates only need to rise).
TZrStockHistoryQuote MakeBars() {
    TZrStockHistoryQuote bars;
    double close = 10;
    for (int i = 0; i < kBars; ++i) {
        const double open = close;
        close = open + ((i * 7919) % 21 - 10) / 100.0;
        const double date = 19900101 + (i / 365) * 10000 + (i % 365 / 28) * 100 + (i % 28) + 1;
        bars.push_back(
            {date, open, std::max(open, close) + 0.1, std::min(open, close) - 0.1, close, 1e6 + i, 1e4 + i, 0, 0});
    }
    return bars;
}

const TZrStockHistoryQuote& Bars() {
    static const TZrStockHistoryQuote bars = [] {
        TZrStockHistoryQuote b = MakeBars();
        WriteHistoryQuoteFile(Folder(), "600000.SH", b);
        // The file reads back whole, into columns with the previous closes.
        TZrStockHistoryQuote read;
        ReadHistoryQuoteFileIn(Folder(), "600000.SH", read);
        TZrStockHistoryData columns;
        QuoteItemsToHistoryData(read, columns);
        if (read.size() != b.size() || columns.DateTime.size() != b.size() ||
            columns.PrevClose[kBars - 1] != b[kBars - 2].TodayClose || columns.TodayHigh[17] != b[17].TodayHigh)
            Fail("the K-line cache does not read back into columns");
        // A save of the last 20 bars keeps every stored bar.
        TZrStockHistoryQuote tail(b.end() - 20, b.end());
        MergeHistoryQuoteFile(Folder(), "600000.SH", tail);
        ReadHistoryQuoteFileIn(Folder(), "600000.SH", read);
        if (read.size() != b.size() - 1)  // only the caller's last (today's) bar is left out
            Fail("the merge lost stored bars");
        WriteHistoryQuoteFile(Folder(), "600000.SH", b);
        return b;
    }();
    return bars;
}

void BM_KLineCacheReadBaseline(benchmark::State& state) {
    Bars();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto content = platform::file::readFile(Folder() / "600000.SH", kMaxQuoteFileSize);
        bytes = content ? content->size() : 0;
        benchmark::DoNotOptimize(content);
    }
    if (bytes != 6 + 72 * kBars)
        state.SkipWithError("the baseline read the wrong file");
}
BENCHMARK(BM_KLineCacheReadBaseline)->Unit(benchmark::kMicrosecond);

void BM_KLineCacheReadToColumns(benchmark::State& state) {
    Bars();
    TZrStockHistoryData columns;
    for (auto _ : state) {
        TZrStockHistoryQuote items;
        ReadHistoryQuoteFileIn(Folder(), "600000.SH", items);
        QuoteItemsToHistoryData(items, columns);
        benchmark::DoNotOptimize(columns.TodayClose.data());
    }
    if (columns.DateTime.size() != kBars)
        state.SkipWithError("the columns do not hold every bar");
}
BENCHMARK(BM_KLineCacheReadToColumns)->Unit(benchmark::kMicrosecond);

void BM_KLineCacheReplaceBaseline(benchmark::State& state) {
    const TZrStockHistoryQuote& bars = Bars();
    const std::string_view records(reinterpret_cast<const char*>(bars.data()), bars.size() * 72);
    for (auto _ : state)
        platform::file::writeFileAtomic(Folder() / "plain", {HistoryQuoteFileMagic, records});
}
BENCHMARK(BM_KLineCacheReplaceBaseline)->Unit(benchmark::kMicrosecond);

void BM_KLineCacheMergeBack(benchmark::State& state) {
    const TZrStockHistoryQuote& bars = Bars();
    TZrStockHistoryData columns;
    QuoteItemsToHistoryData(bars, columns);
    for (auto _ : state) {
        TZrStockHistoryQuote items;
        HistoryDataToQuoteItems(columns, items);
        MergeHistoryQuoteFile(Folder(), "600000.SH", items);
    }
    TZrStockHistoryQuote read;
    ReadHistoryQuoteFileIn(Folder(), "600000.SH", read);
    if (read.size() != kBars - 1)
        state.SkipWithError("the merge did not keep the stored bars");
}
BENCHMARK(BM_KLineCacheMergeBack)->Unit(benchmark::kMicrosecond);

struct FormatCase {
    const char* format;
    double value;
    const char* want;
};

// One cell of every kind the column formats know.
const std::vector<FormatCase>& Cases() {
    static const std::vector<FormatCase> cases = {
        {"", 10.25, "10.25"},
        {"0.00", 10.256, "10.26"},
        {"[CALCUNIT:100:2:3:6]", 0.1234, "12.34%"},
        {"[ROUNDUNIT:100000000:1:2]", 50000000, "0.50亿"},
        {"[ROUNDUNITE:1000000:1:2]", 1234567, "1.2M"},
        {"[ROUNDUNITC:2]", 123456789, "1.23亿"},
        {"[ROUNDUNITS:2]", 98765, "10万"},
        {"[FORMATDATE:]", 20100104, "2010-01-04"},
        {"[ROUNDUNITPLUS:2:0]", 1.5, "+1.50"},
        {"[LFADDZERO:6]", 123, "000123"},
        {"[FORMATSTRING:TradePhase]", 2.9, "连续竞价阶段"},
        {"[FORMATSTRING:HISHIGHDAYS]", 12, "12"},
        {"[MANAGEMENTCOMPANY:]", 1, ""},
    };
    return cases;
}

std::vector<quotedata::TZrHQFormatItem> Items() {
    std::vector<quotedata::TZrHQFormatItem> items;
    for (const FormatCase& c : Cases()) {
        items.emplace_back("NewPrice", c.format, "", "", "", "", "", nullptr);
        if (const std::string got = items.back().CalcAndFormat(c.value); got != c.want)
            Fail(std::string("format ") + c.format + " gives \"" + got + "\", not \"" + c.want + "\"");
    }
    return items;
}

void BM_FormatBaselineFixed(benchmark::State& state) {
    const auto& cases = Cases();
    std::size_t chars = 0;
    for (auto _ : state)
        for (const FormatCase& c : cases)
            chars += core::format::FormatFixed(c.value, 2).size();
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cases.size()));
}
BENCHMARK(BM_FormatBaselineFixed);

void BM_CalcAndFormatEveryKind(benchmark::State& state) {
    const auto items = Items();
    const auto& cases = Cases();
    std::size_t chars = 0;
    for (auto _ : state)
        for (std::size_t i = 0; i < items.size(); ++i)
            chars += items[i].CalcAndFormat(cases[i].value).size();
    benchmark::DoNotOptimize(chars);
    if (chars == 0)
        state.SkipWithError("nothing was formatted");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(items.size()));
}
BENCHMARK(BM_CalcAndFormatEveryKind);

}  // namespace
