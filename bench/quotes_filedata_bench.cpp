// The file-server data: a sector-analysis file of 5,000 rows and 16
// columns read into an indexed table (baseline: the XML parse alone), a
// rating file of 5,000 records read into its dictionaries (baseline: one
// pass over its bytes), and the cells of a static report of 5,000 rows
// built and put into the grid (baseline: the same texts put into the grid).
// Each case first checks its work.
#include "platform/text/Text.h"
#include "quotes/filedata/QEDataTable.h"
#include "quotes/filedata/StaticDataManager.h"
#include "quotes/filedata/StaticReports.h"
#include "quotes/filedata/StockRatingManager.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/report/UGPReport.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <bit>
#include <memory>
#include <numeric>
#include <string>

namespace {

using namespace quotes::filedata;

// RatingFile writes this count into 16 bits, so it must stay at or below 65535. The check for key
// 604999 in BM_SaFileParsedAndIndexed also relies on it: 600000 + 5000 - 1.
constexpr int kRows = 5000;

// Takes its tag names from the same column set NewTable uses, so file and table agree. The first
// column holds the security code, the rest a number made from row and column: row 2, column 3
// gives "17.25", and row 2's code is "600002.SH".
std::string SaFile() {
    const auto& cols = StaticColumnSetOf("SA25_A.xml").Columns;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><data>";
    for (int r = 0; r < kRows; ++r) {
        xml += "<row>";
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const std::string v = c == 0 ? std::to_string(600000 + r) + ".SH" : std::to_string(r * 7 + c) + ".25";
            xml += "<" + cols[c] + ">" + v + "</" + cols[c] + ">";
        }
        xml += "</row>";
    }
    return xml + "</data>";
}

// Returns a table with its columns in the set's order and no rows; the columns are there before
// any load.
std::unique_ptr<TQEDataTable> NewTable() {
    const auto& set = StaticColumnSetOf("SA25_A.xml");
    auto t = std::make_unique<TQEDataTable>(true, set.Buckets);
    for (const auto& c : set.Columns)
        t->Columns().Add(c);
    return t;
}

void BM_SaFileParsedAndIndexed(benchmark::State& state) {
    const std::string xml = SaFile();
    {
        auto t = NewTable();
        // The key is that of the last row, in lower case while the file has "604999.SH", so a hit
        // shows both that the file was read to its end and that the lookup ignores case.
        if (!LoadStaticTable(*t, xml) || t->RowCount() != kRows || t->ColCount() != 16 ||
            !t->Rows().FindByKey("604999.sh")) {
            state.SkipWithError("the table was not filled");
            return;
        }
    }
    for (auto _ : state) {
        // A new table for each pass, so its creation and destruction are timed along with the
        // load; the XML text is built once, outside the loop.
        auto t = NewTable();
        LoadStaticTable(*t, xml);
        benchmark::DoNotOptimize(t->Rows().FindByKey("600123.SH"));
    }
}
BENCHMARK(BM_SaFileParsedAndIndexed)->Unit(benchmark::kMillisecond);

void BM_SaFileXmlParseBaseline(benchmark::State& state) {
    const std::string xml = SaFile();
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer parses a private copy and leaves xml untouched, so every iteration reads the
        // same text. That copy is part of the baseline's time.
        if (!doc.load_buffer(xml.data(), xml.size())) {
            state.SkipWithError("no parse");
            return;
        }
        benchmark::DoNotOptimize(doc.document_element());
    }
}
BENCHMARK(BM_SaFileXmlParseBaseline)->Unit(benchmark::kMillisecond);

// Builds a 16-bit record count, the records, then two 16-bit zeros. Each record takes 61 bytes, so
// the file is 2 + 5000 * 61 + 4 = 305,006 bytes.
std::string RatingFile() {
    // Low byte first: 5000 is 0x1388 and is written as 88 13.
    auto u16 = [](std::string& s, int v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    // Writes the float's bit pattern low byte first by shifting, so the result does not depend on
    // the machine's byte order: 3.5f is 0x40600000 and becomes 00 00 60 40.
    auto single = [](std::string& s, float f) {
        const auto u = std::bit_cast<std::uint32_t>(f);
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((u >> (8 * i)) & 0xFF);
    };
    // The length byte counts the converted bytes, not the UTF-8 ones: a three-character Chinese
    // text gives 6, not 9. One byte holds the length, so a text may not exceed 255 bytes.
    auto text = [](std::string& s, const std::string& utf8) {
        const std::string b = platform::text::utf8ToCp936(utf8);
        s += static_cast<char>(b.size());
        s += b;
    };
    std::string s;
    u16(s, kRows);
    for (int i = 0; i < kRows; ++i) {
        text(s, std::to_string(600000 + i) + ".SH");
        u16(s, i % 50 + 1);
        s += static_cast<char>(1);
        for (float f : {3.5f, 1.26f, -6.0f, 0.4f})
            single(s, f);
        text(s, "2011-05-06");
        text(s, "较看好");
        s += static_cast<char>(80);
        u16(s, i % 40 + 1);
        s += static_cast<char>(255);
        text(s, "今天");
        text(s, "一般");
    }
    u16(s, 0);
    u16(s, 0);
    return s;
}

void BM_RatingFileRead(benchmark::State& state) {
    const std::string bytes = RatingFile();
    // Every record has its own code, so none can replace another and the number of ratings must
    // equal the number of records.
    if (ParseStockRatingFile(bytes).Ratings.size() != kRows) {
        state.SkipWithError("the ratings were not read");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseStockRatingFile(bytes).Ratings.size());
}
BENCHMARK(BM_RatingFileRead)->Unit(benchmark::kMillisecond);

void BM_RatingFileBytePassBaseline(benchmark::State& state) {
    const std::string bytes = RatingFile();
    for (auto _ : state) {
        std::string copy = bytes;
        // The start value 0u makes the sum unsigned, where wrapping round is well defined; the sum
        // is used only to keep the pass from being optimised away.
        benchmark::DoNotOptimize(std::accumulate(copy.begin(), copy.end(), 0u));
    }
}
BENCHMARK(BM_RatingFileBytePassBaseline)->Unit(benchmark::kMillisecond);

struct Owner : widgets::THQBaseWidget {
    std::string_view ClassName() const override { return "Owner"; }
};

// The order here is the grid's column order: SPJ is column 3 and ZDF5 column 4, the two cells
// BM_StaticReportFilled checks.
std::vector<std::shared_ptr<TZrReportFieldInfo>> ReportFields() {
    std::vector<std::shared_ptr<TZrReportFieldInfo>> fields;
    for (const char* m :
         {"SERIALID", "STOCKCODE", "STOCKNAME", "SPJ", "ZDF5", "ZDF10", "ZDF20", "ZDF60", "TTMSYL", "LTSZ"}) {
        auto f = std::make_shared<TZrReportFieldInfo>();
        f->MapName = m;
        f->Format = "%.2f";
        f->DataType = quotedata::reports::rpSingle;
        if (std::string(m) == "ZDF5")
            f->ParamList = {{quotedata::reports::ptUrl, "", "f10.aspx"}, {quotedata::reports::ptZelmCode, "code", ""}};
        fields.push_back(f);
    }
    return fields;
}

// Clears the grid first, so repeated calls leave rows.size() rows instead of adding to the last
// fill. The update lock spans the whole refill, and a cell for which GetItem gives null is
// skipped.
void FillGrid(widgets::TGPReportControl& grid, const std::vector<std::vector<TReportCell>>& rows) {
    grid.LockUpdate();
    grid.Clear();
    for (const auto& cells : rows) {
        grid.AppendItem();
        const int r = grid.Count() - 1;
        for (std::size_t k = 0; k < cells.size(); ++k)
            if (widgets::PGridItem item = grid.GetItem(r, static_cast<int>(k))) {
                item->strText = cells[k].Text;
                item->strData = cells[k].Data;
                item->bOwnerDraw = cells[k].OwnerDraw;
            }
    }
    grid.UnlockUpdate(false);
}

void BM_StaticReportFilled(benchmark::State& state) {
    auto table = NewTable();
    LoadStaticTable(*table, SaFile());
    auto fields = ReportFields();
    // Ties the fields to this table by plain pointer, so the table is kept until the end of the
    // function; it comes before the first BuildStaticRow.
    BindStaticColumns(fields, table.get());
    Owner owner;
    auto* grid = new widgets::TGPReportControl(&owner);
    for (int c = 0; c < static_cast<int>(fields.size()); ++c)
        grid->InsertColumn(c, c, fields[c]->MapName, 1, 60, 0, "", true, {}, false, false, true);
    // Both halves are timed: building the cells of every row, with a key lookup in the table for
    // each, and putting them into the grid. For j = 4999 the code is "604999.SH" and its short
    // form "604999".
    auto fill = [&] {
        std::vector<std::vector<TReportCell>> rows;
        rows.reserve(kRows);
        for (int j = 0; j < kRows; ++j) {
            const std::string code = std::to_string(600000 + j) + ".SH";
            rows.push_back(BuildStaticRow(fields, j, {code, code.substr(0, 6), "名称"}, table->Rows().FindByKey(code),
                                          "http://info"));
        }
        FillGrid(*grid, rows);
    };
    fill();
    // The last row's SPJ must not be "-", and the first row's ZDF5 cell must be owner-drawn, ZDF5
    // being the one field given parameters.
    if (grid->Count() != kRows || grid->GetItem(kRows - 1, 3)->strText == "-" || !grid->GetItem(0, 4)->bOwnerDraw) {
        state.SkipWithError("the report was not filled");
        return;
    }
    for (auto _ : state)
        fill();
}
BENCHMARK(BM_StaticReportFilled)->Unit(benchmark::kMillisecond);

void BM_StaticReportGridBaseline(benchmark::State& state) {
    Owner owner;
    auto* grid = new widgets::TGPReportControl(&owner);
    for (int c = 0; c < 10; ++c)
        grid->InsertColumn(c, c, "c", 1, 60, 0, "", true, {}, false, false, true);
    TReportCell cell;
    cell.Text = cell.Data = "12.34";
    // The same 5,000 by 10 cells as the report, built once before the loop, so only FillGrid is
    // timed; the gap to BM_StaticReportFilled is roughly the cost of building the rows.
    std::vector<std::vector<TReportCell>> rows(kRows, std::vector<TReportCell>(10, cell));
    for (auto _ : state)
        FillGrid(*grid, rows);
    if (grid->Count() != kRows)
        state.SkipWithError("the grid was not filled");
}
BENCHMARK(BM_StaticReportGridBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
