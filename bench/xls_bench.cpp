// The workbook writer on a full sheet: 65,000 rows of 10 columns, half
// numbers and half texts of 5,000 distinct values, built and saved; its
// time and peak memory beside the time to write the same number of bytes
// to a file in one piece.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "export/xls/CFile.h"
#include "export/xls/XlsBytes.h"
#include "export/xls/uZrXlsFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 65000;
constexpr int kColumns = 10;
constexpr int kDistinctTexts = 5000;

const fs::path& Folder() { return bench::RunFolder("bench-xls"); }

const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (int i = 0; i < kDistinctTexts; ++i)
            t.push_back("证券" + std::to_string(600000 + i));
        return t;
    }();
    return texts;
}

void BuildAndSave(const fs::path& AFile) {
    xls::TXLSFile file;
    xls::TCells& cells = file.Workbook().Sheets().Items(0).Cells();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (c % 2 == 0)
                cells.Item(r, c).SetValue(r * 0.5 + c);
            else
                cells.Item(r, c).SetValue(Texts()[(r * kColumns / 2 + c / 2) % kDistinctTexts]);
        }
    }
    file.SaveAs(AFile);
}

// The file's records counted and a few values looked at: a benchmark of a
// writer that wrote something else would measure nothing.
bool ReadsBackRight(const fs::path& AFile, std::string& AWhy) {
    xls::TCFile doc(xls::cfCreateFromFile, AFile);
    auto* stream = dynamic_cast<xls::TCFileStream*>(doc.Root().FindItem("Workbook"));
    if (!stream) {
        AWhy = "no Workbook stream";
        return false;
    }
    const std::string& s = stream->Data();
    const auto u16 = [&](std::size_t at) { return xls::bytes::Get16(s, at); };
    std::size_t numbers = 0, labels = 0, uniqueTexts = 0;
    bool lastNumberRight = false;
    for (std::size_t at = 0; at + 4 <= s.size();) {
        const unsigned id = u16(at), len = u16(at + 2);
        if (id == 0)
            break;
        if (id == 0x00FC)
            uniqueTexts = u16(at + 8);
        if (id == 0x0203) {
            ++numbers;
            double v;
            std::memcpy(&v, s.data() + at + 10, 8);
            lastNumberRight = u16(at + 4) == kRows - 1 && v == (kRows - 1) * 0.5 + 8;
        }
        labels += id == 0x00FD;
        at += 4 + len;
    }
    if (numbers != kRows * kColumns / 2 || labels != kRows * kColumns / 2 || uniqueTexts != kDistinctTexts ||
        !lastNumberRight) {
        AWhy = "records: " + std::to_string(numbers) + " numbers, " + std::to_string(labels) + " texts, " +
               std::to_string(uniqueTexts) + " distinct";
        return false;
    }
    return true;
}

void CheckOnce() {
    static const bool checked = [] {
        const fs::path file = Folder() / "check.xls";
        BuildAndSave(file);
        std::string why;
        if (!ReadsBackRight(file, why)) {
            std::fprintf(stderr, "bench_xls: the workbook does not read back right: %s\n", why.c_str());
            std::exit(1);
        }
        return true;
    }();
    (void)checked;
}

// The peak resident memory since the last reset, in megabytes.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
double PeakMemoryMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

void BM_BuildAndSaveSheet(benchmark::State& state) {
    CheckOnce();
    const fs::path file = Folder() / "sheet.xls";
    double peak = 0;
    for (auto _ : state) {
        ResetPeakMemory();
        BuildAndSave(file);
        peak = std::max(peak, PeakMemoryMB());
    }
    state.counters["peak_MB"] = peak;
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / (1024 * 1024);
}
BENCHMARK(BM_BuildAndSaveSheet)->Unit(benchmark::kMillisecond);

// The baseline: the same number of bytes written to a file in one piece and
// made durable, as the writer makes its file.
void BM_WriteSameBytesInOnePiece(benchmark::State& state) {
    CheckOnce();
    const std::string bytes(fs::file_size(Folder() / "check.xls"), 'x');
    const fs::path file = Folder() / "plain.bin";
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("cannot write the baseline file");
            break;
        }
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WriteSameBytesInOnePiece)->Unit(benchmark::kMillisecond);

}  // namespace
