// The quotation-sequence export at a full size: 250 securities of 250 days
// with 8 indicators each in the sequence layout (62,500 rows). The answers
// decoded into records (target 300 ms), then the workbook, CSV and DBF of
// those rows written through the export file (target 2 s each). Beside
// them in the same run, the plain CSV writer on the finished table: what
// the layout adds on top of the writer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/BenchTargets.h"
#include "export/datacube/VantorE2Types.h"
#include "export/datacube/uZrE2ExportFile.h"
#include "export/datacube/uZrVantorE2Download.h"
#include "export/writers/ExportHost.h"
#include "export/writers/VantorE2DataToOut.h"
#include "platform/file/AtomicFile.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/PelmoWire.h"

namespace {

namespace fs = std::filesystem;
namespace pelmo = testkit::pelmo;
using namespace datacube;

constexpr int kCodes = 250;
constexpr int kDays = 250;
// Export() lists eight column names by hand, so its list has to change with this number.
constexpr int kFuncs = 8;

const fs::path& Folder() { return bench::RunFolder("bench-datacube"); }

// Ends the whole program with status 1, so a run whose check failed gives no figure for that
// benchmark.
[[noreturn]] void Fail(const char* AWhat) {
    std::fprintf(stderr, "bench_datacube: %s\n", AWhat);
    std::exit(1);
}

// One answer per security: code, name, day and eight doubles, every
// thirteenth value the report's null.
const std::vector<std::string>& Answers() {
    static const std::vector<std::string> answers = [] {
        std::vector<std::string> out;
        std::vector<pelmo::Column> columns = {
            {"ZELMCODE", pelmo::String}, {"NAME", pelmo::String}, {"TRADEDATE", pelmo::Char8Date}};
        // The value columns are named by letter, A to H for eight of them.
        for (int f = 0; f < kFuncs; ++f)
            columns.push_back({std::string(1, static_cast<char>('A' + f)), pelmo::Double});
        for (int c = 0; c < kCodes; ++c) {
            std::vector<std::vector<std::string>> rows;
            char code[16];
            // Codes run from 600000.SH to 600249.SH; Records() checks for the last one.
            std::snprintf(code, sizeof code, "%06d.SH", 600000 + c);
            for (int d = 0; d < kDays; ++d) {
                std::vector<std::string> row = {code, "\xD6\xA4\xC8\xAF", pelmo::raw<std::uint16_t>(45000 + d)};
                // Day 0 has its null in the first column, days 1 to 5 have none, and day 6 has it
                // in the last (6 + 7 = 13). Other values differ by security, day and column:
                // security 2, day 3, column 1 gives 10 + 0.02 + 0.003 + 1 = 11.023.
                for (int f = 0; f < kFuncs; ++f)
                    row.push_back(
                        pelmo::raw<double>((d + f) % 13 == 0 ? 1.7976931348623157e308 : 10 + c * 0.01 + d * 0.001 + f));
                rows.push_back(std::move(row));
            }
            out.push_back(pelmo::reportAnswer(pelmo::encodeReport(3, columns, rows)));
        }
        return out;
    }();
    return answers;
}

// Decodes every answer into one list, in the order of the securities. One download object takes
// all the answers and adds to the list it points to, so the list is declared first and outlives
// it.
std::vector<std::unique_ptr<TE2DataContext>> DecodeAll() {
    std::vector<std::unique_ptr<TE2DataContext>> records;
    records.reserve(kCodes * kDays);
    TZrVantorE2Download download;
    download.ContextList = &records;
    for (const std::string& answer : Answers()) {
        screener::broker::TPelmoResponse response;
        response.Deserialize(answer);
        // Set again for each answer, since the same download object is used for all 250.
        download.SetState(qsStarted);
        if (!download.DecodeRows(*response.Report))
            Fail("an answer was refused");
    }
    return records;
}

// The decoded records the export benchmarks share, made and checked once. The checks cover the
// count (62,500), the last record's eight values and its code, and an eight-character date in the
// first record.
const std::vector<std::unique_ptr<TE2DataContext>>& Records() {
    static const auto records = [] {
        auto r = DecodeAll();
        if (r.size() != static_cast<std::size_t>(kCodes * kDays) || r.back()->Data.size() != kFuncs ||
            r.back()->ZelmCode != "600249.SH" || r.front()->DateStr.size() != 8)
            Fail("the records are not what the answers hold");
        return r;
    }();
    return records;
}

// Writes the shared records to one file of the given type and checks the result. The check reads
// the file back inside this function, so the callers' timings include that read.
void Export(const std::string& AFileType, const fs::path& AFile) {
    TZrE2SequenceExportFile file(AFile);
    file.ContextList = &Records();
    file.E2Config.E2ExportFileType = AFileType;
    file.E2Config.E2ExportType = 2;
    file.IsDataSetExport = AFileType == kFileExcel;
    file.FuncList = {"开盘价(元)", "最高价(元)",   "最低价(元)", "收盘价(元)",
                     "成交量(股)", "成交金额(元)", "涨跌(元)",   "涨跌幅(%)"};
    // Makes a name for each security from the last three digits of its code: 600249.SH gives
    // 证券249.
    file.ShortNameOf = [](const std::string& ACode) { return "证券" + ACode.substr(3, 3); };
    // Every earlier file is overwritten.
    file.Ask = [](const std::string&, bool) { return TE2Answer::Yes; };
    file.ExportFile();
    if (!file.IsAllowExport() || file.WrittenFiles().size() != 1)
        Fail("the export did not write its file");
    const auto bytes = platform::file::readFile(file.WrittenFiles().front(), 1 << 29);
    // Asks for at least 20 bytes a row, 1,250,000 in all, which a file with only headings or a
    // cut-off one would not reach.
    if (!bytes || bytes->size() < static_cast<std::size_t>(kCodes * kDays) * 20)
        Fail("the file is too small for its rows");
}

void BM_DecodeAnswers(benchmark::State& state) {
    // Builds the answers before the loop; otherwise the first iteration would also pay for
    // encoding them.
    Answers();
    bench::Timed timed;
    for (auto _ : state)
        timed([] { benchmark::DoNotOptimize(DecodeAll()); });
    bench::ReportTarget(state, timed, 300);
}
BENCHMARK(BM_DecodeAnswers)->Unit(benchmark::kMillisecond);

void BM_ExportWorkbook(benchmark::State& state) {
    // Decodes the records before the timing starts, so that the loop measures the export alone.
    Records();
    bench::Timed timed;
    for (auto _ : state)
        timed([] { Export(kFileExcel, Folder() / "seq.xls"); });
    bench::ReportTarget(state, timed, 2000);
}
BENCHMARK(BM_ExportWorkbook)->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state) {
    Records();
    bench::Timed timed;
    for (auto _ : state)
        timed([] { Export(kFileCsv, Folder() / "seq.csv"); });
    bench::ReportTarget(state, timed, 2000);
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

void BM_ExportDbf(benchmark::State& state) {
    Records();
    bench::Timed timed;
    for (auto _ : state)
        timed([] { Export(kFileDbf, Folder() / "seq.dbf"); });
    bench::ReportTarget(state, timed, 2000);
}
BENCHMARK(BM_ExportDbf)->Unit(benchmark::kMillisecond);

// The baseline: the CSV writer alone on the finished table of the layout.
void BM_CsvWriterOnly(benchmark::State& state) {
    TZrE2SequenceExportFile file(Folder() / "base.csv");
    file.ContextList = &Records();
    file.E2Config.E2ExportFileType = kFileCsv;
    file.FuncList = std::vector<std::string>(kFuncs, "F");
    file.ShortNameOf = [](const std::string& ACode) { return ACode; };
    file.Ask = [](const std::string&, bool) { return TE2Answer::Yes; };
    // One untimed export comes first, and the table is taken from the file object after it. The
    // loop then writes that same table again and again over base.csv.
    file.ExportFile();
    const exportwriters::TExportTable table = file.Table();
    // 250 × 250 records and one row more make 62,501.
    if (table.RowCount() != kCodes * kDays + 1)
        Fail("the baseline table is not the layout's");
    // There is no target here: the library's own time per iteration is the figure to hold against
    // BM_ExportCsv.
    for (auto _ : state)
        exportwriters::TCSV().StartOut(Folder() / "base.csv", table, "--");
}
BENCHMARK(BM_CsvWriterOnly)->Unit(benchmark::kMillisecond);

}  // namespace
