// Writes the time-series export's files into a folder for the outside
// readers of export_check.py: workbooks by the spreadsheet route and of
// the table alone, a dBase file, a document and the clipboard's text, of two
// securities over two annual reports.
#include <QApplication>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>

#include "core/format/UILanguage.h"
#include "outside/tools/Tools.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"
#include "timeseries/ui/uZrTimeSeriesExport.h"

using namespace timeseries;
namespace fs = std::filesystem;

namespace {

// Builds an answer with one column for each inner vector. A value is stored as the 8 raw bytes of
// a double, in the machine's own byte order, to agree with the column's qdtDouble.
std::unique_ptr<screener::broker::TPelmoReport> oracleReport(const std::vector<std::vector<double>>& AColumns) {
    auto report = std::make_unique<screener::broker::TPelmoReport>();
    for (const auto& values : AColumns) {
        auto c = std::make_unique<screener::broker::TPelmoReportColumn>();
        c->DataType = screener::broker::qdtDouble;
        for (double v : values) {
            std::string block(8, '\0');
            std::memcpy(block.data(), &v, 8);
            c->DataValues.push_back(block);
        }
        report->Columns.push_back(std::move(c));
    }
    report->Active = true;
    return report;
}

}  // namespace

// Exits with 2 for a wrong call, with 1 when the grid doesn't accept the report, and with 0 at the
// end.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: timeseries_export_oracle_files <folder>\n";
        return 2;
    }
    QApplication app(argc, argv);
    const fs::path dir = argv[1];
    fs::create_directories(dir);
    // Keeps the tools' own files inside the output folder, away from the user's.
    tools::Configure({dir / "inst", dir / "user"});
    core::format::SwitchUILanguage(2052);
    TZrTimeSeriesGrid grid;
    TQueryContext& q = grid.QueryContext();
    // Clears the periods first, so that the two reports added next are the whole set.
    q.ClearYQTypes();
    q.AddYQType(2010, 4);
    q.AddYQType(2009, 4);
    q.SetMultiSec(true);
    q.AddSecurityItem("600000.SH[浦发银行]");
    q.AddSecurityItem("000001.SZ[平安银行]");
    q.AddSeriesItem("营业收入", 10);
    q.AddSeriesItem("净利润", 11);
    q.MutableIndicationList()[0]->CoEfficient = static_cast<std::uint8_t>(TZrSeriesCoEfficient::su10K);
    // The largest double is the mark for a missing value.
    const double null = std::numeric_limits<double>::max();
    // Two securities over two periods make four columns, each with one value for each of the two
    // indicators.
    const auto report = oracleReport({{123456789, null}, {5, 6}, {7, 8}, {9, 10}});
    if (!grid.ReadAReport(report.get())) {
        std::cerr << "the report does not fit\n";
        return 1;
    }
    {
        TZrTimeSeriesExport e(grid);
        // The last argument chooses the route: true for the spreadsheet program, false below for
        // the writer that makes the table alone.
        e.ExportToExcel(kovra::TKovraExportContent::ecTable, (dir / "ts-ole.xls").string(), true);
    }
    {
        TZrTimeSeriesExport e(grid);
        e.ExportToExcel(kovra::TKovraExportContent::ecTable, (dir / "ts-table.xls").string(), false);
    }
    {
        TZrTimeSeriesExport e(grid);
        e.ExportToDBF((dir / "ts").string());
    }
    {
        TZrTimeSeriesExport e(grid);
        e.ExportToWord(kovra::TKovraExportContent::ecTable, (dir / "ts.docx").string(), nullptr);
    }
    {
        TZrTimeSeriesExport e(grid);
        // Binary mode, so that the text's own line ends reach the file unchanged.
        std::ofstream(dir / "ts-clipboard.txt", std::ios::binary) << e.TableText();
    }
    return 0;
}
