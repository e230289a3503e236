#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kovra/calc/uZrKovraGridModel.h"
#include "kovra/ui/uZrPelmoExport.h"
#include "platform/thread/ThreadAffinity.h"

namespace exportwriters {
class TDocxWriter;
class TFileExcel;
}  // namespace exportwriters

// The economic database's export of what the data grid shows and of its
// chart: a workbook in the layout of the spreadsheet route (title lines,
// data, per-series number formats, the date format, widths, alignments and
// the red source line; a graph goes beside it as "<name>.png"), a document
// (table, picture, source line), a dBase file of one record per date, or
// the clipboard. Main thread only.
namespace kovra {

class IKovraMainFrame;

class TZrKovraExport : public TPelmoExport {
public:
    // Neither is owned; the grid may be null for a graph alone.
    TZrKovraExport(const TZrKovraGridModel* ADataGrid, TZrKovraChartControl* AChartControl);

    const TZrKovraGridModel* DataGrid() const { return FDataGrid; }
    // The series exported (not owned).
    TZrKovraSeriesList ExportSeries;
    IKovraMainFrame* MainFrame = nullptr;

    // The source footnote, naming the bond market's source when a series
    // of the grid comes from it.
    std::string GetSourceString() const;

    void ExportToExcel(TKovraExportContent AContent, const std::string& AFileName, bool AIsOle, bool AIsUseFunction,
                       TExportTitleOption3* ATitleOption);
    // Without a file name the document goes to the user's tmp folder and
    // only opens.
    void ExportToWord(TKovraExportContent AContent, const std::string& AFileName,
                      TExportTitleOption3* ATitleOption) override;
    void ExportToClipboard(TKovraExportContent AContent, TKovraExportFormat AFormat) override;

    // The parts of the routes, for their readers.
    // The clipboard's table: a line per grid row, cells by tabs, CR LF, then
    // the source without a line end.
    std::string TableText() const;
    // The workbook of a content, unsaved.
    std::unique_ptr<exportwriters::TFileExcel> MakeWorkbook(TKovraExportContent AContent,
                                                            TExportTitleOption3* ATitleOption);
    // The document of a content.
    std::unique_ptr<exportwriters::TDocxWriter> MakeDocument(TKovraExportContent AContent);
    // The chart as a PNG at its size, or scaled to the asked size when
    // AScaled; empty without a chart.
    // The spreadsheet's number format of a series and date format of the grid.
    static std::string SeriesNumberFormat(const TZrKovraWorkfileSeries& ASeries);
    std::string ExcelDateFormat() const;

    // The label of the dmIndication title column, then each series' description.
    void PrepareTitleList();

protected:
    std::unique_ptr<exportwriters::TExportDataSet> CreateExportDataSet() override;
    std::unique_ptr<exportwriters::TExportDataSet> CreateDateDataSet() override;
    void DoExportToExcel_Ole(const std::string& AFileName, bool AIsUseFunction) override;

private:
    void ClearSeriesIndexList() { FSeriesIndexList.clear(); }
    void progress(int APercent);

    const TZrKovraGridModel* FDataGrid;
    // The grid columns whose header the dmDates workbook wrote.
    std::vector<int> FSeriesIndexList;
    platform::ThreadAffinity FThread;
};

// The spreadsheet's date format for a grid date format; empty for a format
// it has none for.
std::string KovraExcelDateFormat(std::string_view AGridFormat);
// The workbook's last row (its source line) for the grid's table in the
// layout of the titles: the grid's rows, the lines of its title cells and
// the source.
int KovraWorkbookLastRow(const TZrKovraGridModel& AGrid, const TExportTitleOption3* ATitleOption);

}  // namespace kovra
