// The report grid over a report of 5,000 rows and 20 columns: Bind with
// fitted widths (targets: under 40 ms), painting one page of rows (under
// 8 ms), a caption click's sort (under 20 ms) and the DBF export (under
// 150 ms). Text is measured and painted by the recording canvas, so the
// figures are the grid's own work without the font engine's; decoding the
// report is the same-run baseline.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "bench/BenchVerdict.h"
#include "export/writers/VantorE2DataToOut.h"
#include "platform/gfx/RecordingCanvas.h"
#include "reportcentre/export/URCExport.h"
#include "reportcentre/grid/ReportGridPaint.h"
#include "reportcentre/grid/URCReportGrid.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"

namespace {

namespace pelmo = testkit::pelmo;
using namespace reportcentre;

constexpr int kRows = 5000;
constexpr int kCols = 20;

// 5 texts, 5 integers, 5 doubles, 5 dates; every 13th double missing.
const std::string& answer() {
    static const std::string bytes = [] {
        std::vector<pelmo::Column> columns;
        const pelmo::Type types[4] = {pelmo::String, pelmo::Integer, pelmo::Double, pelmo::Char8Date};
        for (int c = 0; c < kCols; ++c)
            columns.push_back({"C" + std::to_string(c), types[c / 5]});
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < kRows; ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < kCols; ++c) {
                switch (c / 5) {
                    case 0:
                        row.push_back("60" + std::to_string(100000 + (r * 7919 + c) % kRows));
                        break;
                    case 1:
                        row.push_back(pelmo::raw<std::int32_t>((r * 31 + c) % 100000));
                        break;
                    case 2:
                        row.push_back(pelmo::raw<double>(r % 13 == 0 ? 1.7976931348623157e308 : r * 1.25 - c));
                        break;
                    default:
                        row.push_back(pelmo::raw<std::uint16_t>(static_cast<std::uint16_t>(45000 + r % 300)));
                }
            }
            rows.push_back(std::move(row));
        }
        return pelmo::reportAnswer(pelmo::encodeReport(3, columns, rows));
    }();
    return bytes;
}

std::unique_ptr<TPelmoReport> decode() {
    screener::broker::TPelmoResponse response;
    response.Deserialize(answer());
    return std::move(response.Report);
}

int recordingWidth(const gfx::Font& AFont, std::string_view AText) {
    static gfx::RecordingCanvas canvas;
    canvas.setFont(AFont);
    return canvas.textExtent(AText).cx;
}

void columns(TZrURCReportGrid& AGrid) {
    TZrGridBand& band = AGrid.AddBand();
    band.AddColumn().SetColumnType(wctSeqNo);
    for (int c = 0; c < kCols; ++c) {
        TZrGridColumn& col = band.AddColumn();
        col.Caption = col.ColumnName = "C" + std::to_string(c);
    }
    AGrid.TextWidth = &recordingWidth;
}

void BM_DecodeReport(benchmark::State& state) {
    for (auto _ : state) {
        auto report = decode();
        if (!report || report->RecCount() != kRows)
            throw std::runtime_error("the report did not decode");
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_DecodeReport)->Unit(benchmark::kMillisecond);

void BM_BindFitted(benchmark::State& state) {
    auto report = decode();
    for (auto _ : state) {
        TZrURCReportGrid grid;
        columns(grid);
        grid.SetReport(report.get());
        grid.Bind();
        if (grid.RowCount() != kRows + 1 || grid.Band(0).Column(6).Width < 80)
            throw std::runtime_error("the grid did not bind");
    }
}
BENCHMARK(BM_BindFitted)->Unit(benchmark::kMillisecond);
const bool kBindFittedTarget = bench::TimeTarget("BM_BindFitted", 40);

void BM_PaintPage(benchmark::State& state) {
    auto report = decode();
    TZrURCReportGrid grid;
    columns(grid);
    grid.SetReport(report.get());
    grid.Bind();
    gfx::RecordingCanvas canvas(1600, 900);
    for (auto _ : state) {
        canvas.clear();
        PaintReportGrid(canvas, grid, kURCGridColor);
        if (canvas.texts().size() < 20u * 30)
            throw std::runtime_error("the page was not painted");
    }
}
BENCHMARK(BM_PaintPage)->Unit(benchmark::kMillisecond);
const bool kPaintPageTarget = bench::TimeTarget("BM_PaintPage", 8);

void BM_CaptionSort(benchmark::State& state) {
    auto report = decode();
    TZrURCReportGrid grid;
    columns(grid);
    grid.SetReport(report.get());
    grid.Bind();
    for (auto _ : state) {
        if (grid.CaptionClick(11) != TZrReportGrid::TCaptionClick::Sorted)
            throw std::runtime_error("nothing was sorted");
    }
}
BENCHMARK(BM_CaptionSort)->Unit(benchmark::kMillisecond);
const bool kCaptionSortTarget = bench::TimeTarget("BM_CaptionSort", 20);

void BM_DbfExport(benchmark::State& state) {
    auto report = decode();
    TZrURCReportGrid grid;
    columns(grid);
    grid.SetReport(report.get());
    grid.Bind();
    testkit::TempDir dir("benchurc");
    for (auto _ : state) {
        auto table = BuildExportTable(grid, true);
        exportwriters::TPelmoDBF dbf;
        if (!dbf.StartOut((dir / "r.DBF").string(), table.get()) ||
            std::filesystem::file_size(dir / "r.DBF") < static_cast<std::uintmax_t>(kRows) * 100)
            throw std::runtime_error("the table was not written");
    }
}
BENCHMARK(BM_DbfExport)->Unit(benchmark::kMillisecond);
const bool kDbfExportTarget = bench::TimeTarget("BM_DbfExport", 150);

}  // namespace
