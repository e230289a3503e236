// The export writers at the sizes of a full quotation export: CSV and DBF of
// 65,000 rows of 12 columns (three texts, nine numbers with some nulls), the
// series layout of the DBF at 100 fields of 5,000 rows beside the bare write
// of its bytes,
// and the grid export of 5,000 rows of 30 columns to an .xls file. Beside
// the grid export, the workbook writer alone on the same cells in the same
// run: what the export adds on top of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/BenchFolder.h"
#include "export/writers/ExportFiles.h"
#include "export/writers/VantorE2DataToOut.h"
#include "export/writers/uZrExcelExport.h"
#include "export/xls/CFile.h"
#include "export/xls/XlsBytes.h"
#include "export/xls/uZrXlsFile.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace {

namespace fs = std::filesystem;
using namespace exportwriters;

constexpr int kPlainRows = 65000;
constexpr int kPlainColumns = 12;
constexpr int kGridRows = 5000;
constexpr int kGridColumns = 30;

const fs::path& Folder() { return bench::RunFolder("bench-exportwriters"); }

[[noreturn]] void Fail(const char* AWhat) {
    std::fprintf(stderr, "bench_exportwriters: %s\n", AWhat);
    std::exit(1);
}

// Row 0 the titles; then a code, a name, a date and nine prices, every
// seventh price a null text.
const TExportTable& PlainTable() {
    static const TExportTable table = [] {
        TExportTable t(kPlainRows, kPlainColumns);
        const char* titles[] = {"代码", "简称", "日期"};
        for (int c = 0; c < kPlainColumns; ++c)
            t.At(0, c) = c < 3 ? std::string(titles[c]) : "指标" + std::to_string(c);
        for (int r = 1; r < kPlainRows; ++r) {
            t.At(r, 0) = std::to_string(600000 + r % 3000) + ".SH";
            t.At(r, 1) = "证券" + std::to_string(r % 3000);
            t.At(r, 2) = std::string("2024-01-02");
            for (int c = 3; c < kPlainColumns; ++c)
                t.At(r, c) = (r + c) % 7 == 0 ? TExportValue(std::string("--")) : TExportValue(r * 0.01 + c);
        }
        return t;
    }();
    return table;
}

void CheckPlainOnce() {
    static const bool checked = [] {
        TCSV().StartOut(Folder() / "check.csv", PlainTable(), "--");
        const auto csv = platform::file::readFile(Folder() / "check.CSV", 1 << 28);
        const std::string lastRow = platform::text::utf8ToCp936("600999.SH,证券999,2024-01-02,");
        if (!csv || std::count(csv->begin(), csv->end(), '\n') != kPlainRows || csv->find(lastRow) == std::string::npos)
            Fail("the CSV does not read back right");
        TDBF dbf;
        dbf.StartOutByArray(Folder() / "check.dbf", PlainTable());
        const auto table = platform::file::readFile(Folder() / "check.DBF", 1 << 28);
        const std::size_t record = 1 + 3 * 10 + 9 * 16;
        if (!table || table->size() != 32 + kPlainColumns * 32 + 1 + (kPlainRows - 1) * record + 1 ||
            xls::bytes::Get32(*table, 4) != kPlainRows - 1 || table->back() != '\x1A')
            Fail("the DBF does not read back right");
        return true;
    }();
    (void)checked;
}

void BM_Csv65000x12(benchmark::State& state) {
    CheckPlainOnce();
    for (auto _ : state)
        TCSV().StartOut(Folder() / "quotes.csv", PlainTable(), "--");
}
BENCHMARK(BM_Csv65000x12)->Unit(benchmark::kMillisecond);

void BM_Dbf65000x12(benchmark::State& state) {
    CheckPlainOnce();
    for (auto _ : state)
        TDBF().StartOutByArray(Folder() / "quotes.dbf", PlainTable());
}
BENCHMARK(BM_Dbf65000x12)->Unit(benchmark::kMillisecond);

// --- the series layout -----------------------------------------------------------

// The economic database's series table: a date field and 99 series, 5,000
// observations, every eleventh value missing.
constexpr int kSeriesFields = 100;
constexpr int kSeriesRows = 5000;

const TExportDataSet& SeriesData() {
    static const TExportDataSet ds = [] {
        TExportDataSet d;
        d.AddField("Date", ftDate);
        for (int k = 1; k < kSeriesFields; ++k)
            d.AddField("S" + std::to_string(k), ftFloat);
        for (int r = 0; r < kSeriesRows; ++r) {
            std::vector<TExportValue> values;
            values.emplace_back(TDateValue{40000.0 + r});
            for (int k = 1; k < kSeriesFields; ++k)
                values.emplace_back((r + k) % 11 == 0 ? TExportValue(TNullValue{})
                                                      : TExportValue(r * 1.25 + k * 1000.0 - 3.5));
            d.AppendRecord(std::move(values));
        }
        return d;
    }();
    return ds;
}

void CheckSeriesOnce() {
    static const bool checked = [] {
        TDBF().StartOutSeries(Folder() / "series-check", &SeriesData());
        const auto table = platform::file::readFile(Folder() / "series-check.DBF", 1 << 28);
        const std::size_t head = 32 * kSeriesFields + 33, record = 1 + 8 + 99 * 16;
        // The last record: 14 March 2023 (day 44999), then S1 = 4999 *
        // 1.25 + 1000 - 3.5.
        if (!table || table->size() != head + kSeriesRows * record + 1 || xls::bytes::Get32(*table, 4) != kSeriesRows ||
            table->compare(head + (kSeriesRows - 1) * record, 25, " 20230314       7245.2500") != 0)
            Fail("the series DBF does not read back right");
        return true;
    }();
    (void)checked;
}

void BM_SeriesDbf100x5000(benchmark::State& state) {
    CheckSeriesOnce();
    for (auto _ : state)
        TDBF().StartOutSeries(Folder() / "series", &SeriesData());
}
BENCHMARK(BM_SeriesDbf100x5000)->Unit(benchmark::kMillisecond);

// The baseline: the same bytes written whole through the same temporary
// file, with nothing to format.
void BM_SeriesDbfBytesOnly(benchmark::State& state) {
    CheckSeriesOnce();
    const auto bytes = platform::file::readFile(Folder() / "series-check.DBF", 1 << 28);
    for (auto _ : state)
        WriteWholeFile(Folder() / "series-bytes.DBF", *bytes);
}
BENCHMARK(BM_SeriesDbfBytesOnly)->Unit(benchmark::kMillisecond);

// --- the grid export -------------------------------------------------------------

// Two text columns and 28 numbers per record, under three bands.
const TExportDataSet& GridData() {
    static const TExportDataSet ds = [] {
        TExportDataSet d;
        for (int k = 0; k < kGridColumns; ++k)
            d.AddField("f" + std::to_string(k), k < 2 ? ftString : ftFloat);
        for (int r = 0; r < kGridRows; ++r) {
            std::vector<TExportValue> values;
            values.emplace_back(std::to_string(600000 + r) + ".SH");
            values.emplace_back("证券" + std::to_string(r % 1000));
            for (int k = 2; k < kGridColumns; ++k)
                values.emplace_back(std::in_place_type<double>, r * 0.5 + k);
            d.AppendRecord(std::move(values));
        }
        return d;
    }();
    return ds;
}

const TZrExcelCfgInfo& GridCfg() {
    static const TZrExcelCfgInfo* cfg = [] {
        auto* c = new TZrExcelCfgInfo;
        c->FixedRows = 2;
        c->FixedCols = 2;
        for (int b = 0; b < 3; ++b) {
            TZrExcelBandInfo& band = *c->BandInfos().GetItem(c->BandInfos().Add("band" + std::to_string(b), 1));
            for (int k = 0; k < kGridColumns / 3; ++k)
                band.AddColumn("col" + std::to_string(b * 10 + k), b == 0 && k < 2 ? "" : "0.00", xls::xlHAlignGeneral,
                               xls::xlVAlignTop, ftFloat, true);
        }
        return c;
    }();
    return *cfg;
}

// The workbook writer alone: the same cells set one by one and saved.
void SaveCellsDirectly(const fs::path& AFile) {
    xls::TXLSFile file;
    xls::TCells& cells = file.Workbook().Sheets().Items(0).Cells();
    const TExportDataSet& ds = GridData();
    for (int r = 0; r < kGridRows; ++r)
        for (int k = 0; k < kGridColumns; ++k) {
            const TExportValue& v = ds.Value(r, k);
            if (const auto* s = std::get_if<std::string>(&v))
                cells.Item(r + 2, k).SetValue(*s);
            else
                cells.Item(r + 2, k).SetValue(std::get<double>(v));
        }
    file.SaveAs(AFile);
}

// The numbers and texts of the saved sheet counted.
void CheckGridOnce() {
    static const bool checked = [] {
        const fs::path file = Folder() / "check.xls";
        if (!TZrExcelExport().ExportFile(&GridData(), file.string(), GridCfg(), false))
            Fail("the grid export failed");
        xls::TCFile doc(xls::cfCreateFromFile, file);
        auto* stream = dynamic_cast<xls::TCFileStream*>(doc.Root().FindItem("Workbook"));
        if (!stream)
            Fail("the grid export wrote no Workbook stream");
        const std::string& s = stream->Data();
        std::size_t numbers = 0, texts = 0;
        for (std::size_t at = 0; at + 4 <= s.size();) {
            const unsigned id = xls::bytes::Get16(s, at), len = xls::bytes::Get16(s, at + 2);
            if (id == 0)
                break;
            numbers += id == 0x0203;
            texts += id == 0x00FD;
            at += 4 + len;
        }
        // Records: 2 texts and 28 numbers each; 3 bands, 30 titles, 1 footer.
        if (numbers != kGridRows * 28u || texts != kGridRows * 2u + 3 + 30 + 1)
            Fail("the grid export's sheet does not hold the records");
        return true;
    }();
    (void)checked;
}

void BM_GridExport5000x30(benchmark::State& state) {
    CheckGridOnce();
    const std::string file = (Folder() / "grid.xls").string();
    for (auto _ : state)
        if (!TZrExcelExport().ExportFile(&GridData(), file, GridCfg(), false))
            state.SkipWithError("the grid export failed");
}
BENCHMARK(BM_GridExport5000x30)->Unit(benchmark::kMillisecond);

void BM_WorkbookWriterSameCells(benchmark::State& state) {
    CheckGridOnce();
    const fs::path file = Folder() / "cells.xls";
    for (auto _ : state)
        SaveCellsDirectly(file);
}
BENCHMARK(BM_WorkbookWriterSameCells)->Unit(benchmark::kMillisecond);

}  // namespace
