// Writes the economic database's export files into a folder for the outside
// readers of export_check.py: workbooks of both layouts and of yearly and
// weekly grids, a dBase file, a document and the clipboard's text.
#include <QApplication>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "core/format/UILanguage.h"
#include "kovra/ui/tests/KovraExportFixture.h"
#include "kovra/ui/uZrKovraExport.h"

using namespace kovra;
namespace fs = std::filesystem;

namespace {

// Exports the fixture's grid, and its chart when the content asks for it. The title options are a
// copy owned by this call, and the exporter, which gets their address, does not outlive it.
void writeWorkbook(TKovraExportFixture& AFixture, const fs::path& AFile, TExportTitleOption3 ATitles,
                   TKovraExportContent AContent = TKovraExportContent::ecTable) {
    TZrKovraExport e(&AFixture.Grid, &AFixture.Frame.Chart);
    e.GraphWidth = 320;
    e.GraphHeight = 200;
    e.ExportToExcel(AContent, AFile.string(), true, false, &ATitles);
}

// One fixture serves three files, so the order matters: the first workbook is written before the
// grid is switched to dates and bound again, and the dBase file is taken from that second layout.
void writeSeriesFiles(const fs::path& ADir) {
    TKovraExportFixture f;
    f.MonthlyAndQuarterly();
    TExportTitleOption3 titles;
    titles.Units = true;
    writeWorkbook(f, ADir / "table.xls", titles, TKovraExportContent::ecTableAndGraph);
    f.Grid.DisplayMode = TZrKovraDGDisplayMode::dmDates;
    f.Grid.Bind(false);
    writeWorkbook(f, ADir / "dates.xls", titles);
    TZrKovraExport dbf(&f.Grid, nullptr);
    dbf.ExportToDBF((ADir / "series").string());
}

void writeYearly(const fs::path& ADir) {
    TKovraExportFixture f;
    f.Yearly();
    writeWorkbook(f, ADir / "yearly.xls", {});
}

void writeDocument(const fs::path& ADir) {
    TKovraExportFixture f;
    f.MonthlyAndQuarterly();
    // Two more series join the first two, giving a table of four series.
    f.AddSeries(2);
    TZrKovraExport e(&f.Grid, &f.Frame.Chart);
    TExportTitleOption3 titles;
    e.ExportToWord(TKovraExportContent::ecTableAndGraph, (ADir / "table.docx").string(), &titles);
}

void writeWeekly(const fs::path& ADir) {
    TKovraExportFixture f;
    f.Weekly();
    writeWorkbook(f, ADir / "weekly.xls", {});
}

void writeClipboard(const fs::path& ADir) {
    TKovraExportFixture f;
    f.OneObservation();
    TZrKovraExport e(&f.Grid, nullptr);
    // Binary mode keeps the line ends exactly as the exporter made them; text mode would alter
    // them on Windows.
    std::ofstream(ADir / "clipboard.txt", std::ios::binary) << e.TableText();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kovra_export_oracle_files <folder>\n";
        return 2;
    }
    QApplication app(argc, argv);
    const fs::path dir = argv[1];
    // Creates missing parent folders too and accepts a folder that is already there.
    fs::create_directories(dir);
    // The first three writers run in this language and the last two in the other. Each builds its
    // own fixture after the switch, so nothing carries over between them.
    core::format::SwitchUILanguage(2052);
    writeSeriesFiles(dir);
    writeYearly(dir);
    writeDocument(dir);
    core::format::SwitchUILanguage(1033);
    writeWeekly(dir);
    writeClipboard(dir);
    return 0;
}
