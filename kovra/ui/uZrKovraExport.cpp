/*
 * Turns the grid model and the chart into a workbook, a Word document or clipboard text, with the
 * source caption closing the table. MakeWorkbook writes titles and formats and takes its values
 * from CreateExportDataSet, while MakeDocument and TableText read the grid cell by cell. In
 * dmIndication the series are columns and the dates rows; the other branch has the series as rows,
 * and there MakeWorkbook must fill FSeriesIndexList before it asks for the data set. FContent and
 * FExportTitleOption carry the current request between methods.
 */
#include "kovra/ui/uZrKovraExport.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <filesystem>

#include "core/format/ZrFormat.h"
#include "export/writers/DocxWriter.h"
#include "export/writers/ExportHost.h"
#include "export/writers/uZrExcelExport.h"
#include "export/xls/uZrXlsFile.h"
#include "kovra/chart/ZrKovraChartControl.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/ui/IKovraMainFrame.h"
#include "kovra/ui/uZrKovraExcelSheet.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace kovra {

namespace fs = std::filesystem;
using exportwriters::TExportDataSet;
using exportwriters::TExportValue;

namespace {

// The value a number cell gets: the currency of the data set's number
// columns keeps four decimals; missing values and those past 1E30 stay empty.
TExportValue kovraCellNumber(const TZrKovraDataGridAffix& AAffix) {
    if (AAffix.Data == nullptr || !IsValidNumber(AAffix.Value))
        return exportwriters::TNullValue{};
    // For example, 1.23456 is written as 1.2346.
    return core::format::RoundHalfAway(AAffix.Value, 4);
}

// Splits at line feeds and drops a carriage return before them. There is at least one entry, even
// for empty text, and a closing line break adds an empty one: "a\r\nb\n" gives "a", "b" and "".
// MakeWorkbook and KovraWorkbookLastRow both count these entries, so their row numbers agree.
std::vector<std::string> kovraSplitLines(const std::string& AText) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t nl = AText.find('\n', from);
        std::string line = AText.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(std::move(line));
        if (nl == std::string::npos)
            break;
        from = nl + 1;
    }
    return out;
}

// A code page 936 field of a series record as UTF-8.
std::string kovraField(std::string_view ACp936) { return platform::text::cp936ToUtf8(ACp936); }

std::string kovraDescriptionLabel() { return SelectTextByLanguage("描述", "Description"); }

}  // namespace

// The grid's format text must match an entry exactly, case included. Any other text gives an empty
// string, on which MakeWorkbook sets no date format.
std::string KovraExcelDateFormat(std::string_view AGridFormat) {
    static const std::pair<std::string_view, std::string_view> kFormats[] = {
        {"yyyy-mm-dd", "yyyy-mm-dd;@"},
        {"mm-dd", "mm-dd;@"},
        {"mm/dd", "mm/dd;@"},
        {"yyyy/mm/dd", "yyyy/mm/dd;@"},
        {"dd-mmm", "[$-409]dd-mmm;@"},
        // The same parts as the grid shows, the month named in English.
        {"dd-mmm yyyy", "[$-409]dd-mmm yyyy;@"},
        {"mm", "mm;@"},
        {"mmm", "[$-409]mmm;@"},
        {"mmm-yyyy", "[$-409]mmm-yyyy"},
        {"yyyy", "yyyy;@"},
        {"yyyy-mm", "yyyy-mm;@"},
    };
    for (const auto& [grid, excel] : kFormats)
        if (grid == AGridFormat)
            return std::string(excel);
    return {};
}

TZrKovraExport::TZrKovraExport(const TZrKovraGridModel* ADataGrid, TZrKovraChartControl* AChartControl)
    : FDataGrid(ADataGrid) {
    ChartControl = AChartControl;
}

void TZrKovraExport::progress(int APercent) {
    if (OnProgress)
        OnProgress(APercent, 100);
}

// One China bond series is enough to change the caption for the whole table. Without a grid the
// ordinary caption is used.
std::string TZrKovraExport::GetSourceString() const {
    bool chinaBond = false;
    if (FDataGrid != nullptr)
        for (TZrKovraWorkfileSeries* s : FDataGrid->SeriesList)
            chinaBond = chinaBond || IsChinaBondSource(FieldText(s->SeriesInfo().Props.Source));
    return chinaBond ? GetSourceCaptionChinaBond() : GetSourceCaption();
}

// Entry 0 is the label and entry n the n-th series. The list is cleared first, so a repeated
// export does not add to the titles of the one before.
void TZrKovraExport::PrepareTitleList() {
    TitleList().clear();
    TitleList().push_back(kovraDescriptionLabel());
    if (FDataGrid != nullptr)
        for (TZrKovraWorkfileSeries* s : FDataGrid->SeriesList)
            TitleList().push_back(kovraField(FieldText(s->SeriesInfo().Description)));
}

// A series without properties is shown as fixed with two decimals. General ignores the decimals,
// and a type without a case of its own leaves the switch and is treated as fixed.
std::string TZrKovraExport::SeriesNumberFormat(const TZrKovraWorkfileSeries& ASeries) {
    const TKovraTreeNodeProps4* p = ASeries.Props();
    const auto type =
        p != nullptr ? static_cast<TZrKovraDataFormatType>(p->DataFormat) : TZrKovraDataFormatType::dftFixed;
    const int decimals = p != nullptr ? p->Decimals : 2;
    switch (type) {
        case TZrKovraDataFormatType::dftGeneral:
            // The workbook's own general format: there is no local name to try first.
            return "General";
        case TZrKovraDataFormatType::dftScientific:
            return GetNumberFormatText(type, decimals);
        case TZrKovraDataFormatType::dftFixed:
            break;
    }
    // In a workbook format an underscore leaves a gap as wide as the character after it, here a
    // space, so the digits stand slightly off the right edge of the cell.
    return GetNumberFormatText(TZrKovraDataFormatType::dftFixed, decimals) + "_ ";
}

// Gives the row of the source line and must stay in step with sourceRow in MakeWorkbook, for the
// same title option. With 11 grid rows and titles of up to 3 lines, the titles fill rows 1 to 3,
// the 10 records rows 4 to 13, row 14 stays empty and the result is 1 + 11 + 3 = 15. In the other
// layout 11 grid rows give 13.
int KovraWorkbookLastRow(const TZrKovraGridModel& AGrid, const TExportTitleOption3* ATitleOption) {
    if (AGrid.DisplayMode != TZrKovraDGDisplayMode::dmIndication)
        return 1 + AGrid.RowCount() + 1;
    int titleLines = 1;
    for (int c = 1; c < AGrid.ColCount(); ++c)
        titleLines =
            std::max(titleLines, static_cast<int>(kovraSplitLines(AGrid.GridStringValue(c, 0, ATitleOption)).size()));
    return 1 + AGrid.RowCount() + titleLines;
}

std::string TZrKovraExport::ExcelDateFormat() const {
    if (FDataGrid == nullptr)
        return {};
    const TZrKovraFreqType f = NormalizeFrequency(FDataGrid->HighestFrequency());
    // Yearly data shows the year alone, whatever date format the grid uses.
    if (FDataGrid->HighestFrequencySeries != nullptr && f == TZrKovraFreqType::ftYearly)
        return "yyyy;@";
    return KovraExcelDateFormat(FDataGrid->DateFormatText());
}

std::unique_ptr<TExportDataSet> TZrKovraExport::CreateExportDataSet() {
    auto ds = std::make_unique<TExportDataSet>();
    if (FDataGrid == nullptr)
        return ds;
    const TZrKovraGridModel& g = *FDataGrid;
    TZrKovraDataGridAffix a;
    if (g.DisplayMode == TZrKovraDGDisplayMode::dmIndication) {
        ds->AddField("Date", exportwriters::ftInteger);
        for (int c = 2; c < g.ColCount(); ++c)
            ds->AddField("Series" + std::to_string(c - 1), exportwriters::ftCurrency);
        for (int row = 1; row < g.RowCount(); ++row) {
            std::vector<TExportValue> values;
            // The date goes out as a whole day number; the column format set in MakeWorkbook makes
            // it appear as a date.
            values.emplace_back(std::int64_t{g.GridDateValue(1, row)});
            // GridDataValue takes a standard row, not the displayed one, hence Row2StdRow. A value
            // it does not supply becomes a null, which keeps the later series in their own
            // columns.
            for (int c = 2; c < g.ColCount(); ++c)
                values.push_back(g.GridDataValue(c, g.Row2StdRow(row), a) ? kovraCellNumber(a)
                                                                          : TExportValue{exportwriters::TNullValue{}});
            ds->AppendRecord(std::move(values));
        }
        return ds;
    }
    // FSeriesIndexList holds the grid columns written as text, column 1 first. It is only read
    // here, so a list left from another layout would shift the values against the header row.
    const int count = static_cast<int>(FSeriesIndexList.size());
    for (int i = 0; i < count; ++i)
        ds->AddField("Text" + std::to_string(i + 1), exportwriters::ftString, 200);
    // The leading columns that hold no date are taken off: 0 to 9 with ReserveSeriesInfo,
    // otherwise 0 and 1. A grid of 15 columns leaves 5 values in the first case and 13 in the
    // second.
    const int numbers = g.ReserveSeriesInfo ? g.ColCount() - 10 : g.ColCount() - 2;
    for (int i = 0; i < numbers; ++i)
        ds->AddField("Value" + std::to_string(i + 1), exportwriters::ftCurrency);
    for (int r = 1; r < g.RowCount(); ++r) {
        std::vector<TExportValue> values;
        values.emplace_back(g.GridStringValue(1, r, nullptr));
        for (int i = 1; i < count; ++i)
            values.emplace_back(g.GridStringValue(FSeriesIndexList[static_cast<std::size_t>(i)], r, nullptr));
        for (int i = std::max(count, 1); i < count + numbers; ++i) {
            // Turns the field number into a date position, which is the grid column less one. The
            // first value field, i == count, gives 9 with ReserveSeriesInfo (grid column 10) and 1
            // without (grid column 2).
            const int std = g.Row2StdRow(g.ReserveSeriesInfo ? i - count + 9 : i - count + 1);
            // GridDataValue counts series as columns from 2 in this layout too, so the series in
            // grid row 1 is asked for as column 2.
            values.push_back(g.GridDataValue(r + 1, std, a) ? kovraCellNumber(a)
                                                            : TExportValue{exportwriters::TNullValue{}});
        }
        ds->AppendRecord(std::move(values));
    }
    return ds;
}

// Gives one record per date with one field per series in either layout, so a dmDates grid is
// turned on its side.
std::unique_ptr<TExportDataSet> TZrKovraExport::CreateDateDataSet() {
    auto ds = std::make_unique<TExportDataSet>();
    if (FDataGrid == nullptr)
        return ds;
    const TZrKovraGridModel& g = *FDataGrid;
    const bool dates = g.DisplayMode == TZrKovraDGDisplayMode::dmDates;
    ds->AddField("Date", exportwriters::ftString, 12);
    for (TZrKovraWorkfileSeries* s : g.SeriesList)
        ds->AddField(std::string(platform::text::trim(kovraField(FieldText(s->SeriesInfo().Props.Identity)))),
                     exportwriters::ftCurrency);
    // Position p is grid column p + 1 in the dates layout and grid row p otherwise. With 15
    // columns p therefore stops at 13, which reads column 14, the last one.
    const int n = dates ? g.ColCount() - 1 : g.RowCount();
    // Only positions that hold a date make records: not the information
    // columns of the dates layout, nor the empty row of a grid without dates.
    const int first = dates ? g.FirstDateColumn() - 1 : 1;
    TZrKovraDataGridAffix a;
    for (int p = first; p < n; ++p) {
        // Standard rows count from 1, so the last valid one equals the size of DisplayDateList.
        const int std = g.Row2StdRow(p);
        if (std < 1 || std > static_cast<int>(g.DisplayDateList.size()))
            continue;
        std::vector<TExportValue> values;
        values.emplace_back(dates ? g.GridStringValue(p + 1, 0, nullptr) : g.GridStringValue(1, p, nullptr));
        for (std::size_t i = 0; i < g.SeriesList.size(); ++i)
            values.push_back(g.GridDataValue(static_cast<int>(i) + 2, std, a)
                                 ? kovraCellNumber(a)
                                 : TExportValue{exportwriters::TNullValue{}});
        ds->AppendRecord(std::move(values));
    }
    return ds;
}

void TZrKovraExport::ExportToExcel(TKovraExportContent AContent, const std::string& AFileName, bool AIsOle,
                                   bool AIsUseFunction, TExportTitleOption3* ATitleOption) {
    PrepareTitleList();
    // The base class takes the title option before the two flags, and the flags in the opposite
    // order to this method. Both are bool, so the compiler would not notice a swap.
    TPelmoExport::ExportToExcel(AContent, AFileName, ATitleOption, AIsUseFunction, AIsOle);
}

// The spreadsheet route's layout written into the program's own workbook.
// The workbook holds no picture: a graph goes beside it as a PNG of the
// asked size, and the table starts at row 1.
void TZrKovraExport::DoExportToExcel_Ole(const std::string& AFileName, bool) {
    // FContent and FExportTitleOption must be set before this runs, as it has no parameters for
    // them.
    const bool graph = FContent == TKovraExportContent::ecGraph || FContent == TKovraExportContent::ecTableAndGraph;
    const std::string png = graph ? GraphPng(true) : std::string();
    const std::unique_ptr<exportwriters::TFileExcel> book = MakeWorkbook(FContent, FExportTitleOption);
    book->SaveToFile(AFileName);
    // For report.xlsx the picture is named report.png. It is written before the workbook is
    // opened, and an empty picture writes no file.
    if (!png.empty())
        platform::file::writeFileAtomic(fs::path(AFileName).replace_extension(".png"), {png});
    exportwriters::ExportHost().OpenDocument(AFileName);
}

// Builds the workbook in memory and leaves saving to the caller. Content without a table, or a
// missing grid, gives a workbook with one empty sheet.
std::unique_ptr<exportwriters::TFileExcel> TZrKovraExport::MakeWorkbook(TKovraExportContent AContent,
                                                                        TExportTitleOption3* ATitleOption) {
    FThread.check();
    FContent = AContent;
    FExportTitleOption = ATitleOption;
    auto book = std::make_unique<TKovraExcelSheet>();
    TKovraExcelSheet& sheet = *book;
    const bool table = FContent == TKovraExportContent::ecTable || FContent == TKovraExportContent::ecTableAndGraph;
    if (table && FDataGrid != nullptr) {
        const TZrKovraGridModel& g = *FDataGrid;
        const int R = 1;
        const int cols = g.ColCount(), rows = g.RowCount();
        const std::string dateFormat = ExcelDateFormat();
        int sourceRow = 0;
        if (g.DisplayMode == TZrKovraDGDisplayMode::dmIndication) {
            int T = 1;
            for (int c = 1; c < cols; ++c) {
                const std::vector<std::string> lines = kovraSplitLines(g.GridStringValue(c, 0, FExportTitleOption));
                // An empty line gets no cell but keeps its row, so "A\n\nB" fills rows 1 and 3 and
                // still counts as three lines in T.
                for (std::size_t i = 0; i < lines.size(); ++i)
                    if (!lines[i].empty())
                        sheet.SetCellValue(R + static_cast<int>(i), c, lines[i]);
                T = std::max(T, static_cast<int>(lines.size()));
                // Each loop counts to 100 by itself, so progress climbs twice: with 5 grid columns
                // this one reports 25, 50, 75, 100 and the column loop below 50, 75, 100.
                progress(c * 100 / std::max(cols - 1, 1));
            }
            const std::unique_ptr<TExportDataSet> data = CreateExportDataSet();
            // Records start right below the tallest title: with T = 3 the first one lands in row
            // 4.
            for (int r = 0; r < data->RecordCount(); ++r)
                for (int f = 0; f < data->FieldCount(); ++f)
                    sheet.SetCellValue(R + T + r, f + 1, data->Value(r, f));
            if (!dateFormat.empty())
                sheet.SetColumnFormat(1, dateFormat);
            for (int a = 2; a < cols; ++a) {
                sheet.SetColumnWidth(a, 50);
                // Sheet column 2 shows the first series, so SeriesList must hold an entry for each
                // grid column from 2 on.
                sheet.SetColumnFormat(a, SeriesNumberFormat(*g.SeriesList[static_cast<std::size_t>(a - 2)]));
                sheet.SetColumnHAlign(a, xls::xlHAlignRight);
                progress(a * 100 / std::max(cols - 1, 1));
            }
            for (int t = R; t < R + T; ++t)
                sheet.SetRowHAlign(t, xls::xlHAlignLeft);
            sourceRow = R + rows + T;  // KovraWorkbookLastRow
        } else {
            // The list has to be emptied and then refilled by the loop below before
            // CreateExportDataSet runs, because that method takes its text fields and their order
            // from it.
            ClearSeriesIndexList();
            const TExportTitleOption3 none{};
            // Without a title option the flags of a default-built one decide which information
            // columns appear.
            const TExportTitleOption3& o = FExportTitleOption != nullptr ? *FExportTitleOption : none;
            int k = 1;
            for (int c = 1; c < cols; ++c) {
                bool write = c == 1;
                if (c >= 2 && c <= 9 && g.ReserveSeriesInfo) {
                    // One flag for each information column from 2 to 9, in grid order. Sample
                    // stands twice because columns 4 and 5 both follow it.
                    const bool flags[] = {o.Frequency,  o.Units,  o.Sample,  o.Sample,
                                          o.UpdateDate, o.Source, o.Country, o.Identifier};
                    write = o.AllTitleElements || flags[c - 2];
                }
                if (write) {
                    // k moves only when a cell is written, so columns left out leave no gap. If
                    // Units alone is chosen, grid columns 1 and 3 go to sheet columns 1 and 2 and
                    // the first date to column 3.
                    sheet.SetCellValue(R, k++, g.GridStringValue(c, 0, nullptr));
                    FSeriesIndexList.push_back(c);
                } else if (c >= g.FirstDateColumn()) {
                    sheet.SetCellValue(R, k++, std::int64_t{g.GridDateValue(c, 0)});
                }
                progress(c * 100 / std::max(cols - 1, 1));
            }
            const std::unique_ptr<TExportDataSet> data = CreateExportDataSet();
            for (int r = 0; r < data->RecordCount(); ++r)
                for (int f = 0; f < data->FieldCount(); ++f)
                    sheet.SetCellValue(R + 1 + r, f + 1, data->Value(r, f));
            // Column 1 gets this width as well and is widened to 50 further down, so that later
            // call must stay behind this loop.
            for (int c = 1; c <= std::max(sheet.UsedColumns(), 1); ++c)
                sheet.SetColumnWidth(c, 15);
            // Row formats reach only cells already stored, so this and the series formats below
            // wait until the header dates and the records are in.
            if (!dateFormat.empty())
                sheet.SetRowFormat(R, dateFormat);
            for (int r = 1; r < rows; ++r) {
                // Grid row r shows series r - 1; a row past the end of the series list gets no
                // format.
                if (r - 1 < static_cast<int>(g.SeriesList.size())) {
                    sheet.SetRowFormat(R + r, SeriesNumberFormat(*g.SeriesList[static_cast<std::size_t>(r - 1)]));
                    sheet.SetRowHAlign(R + r, xls::xlHAlignRight);
                }
                progress(r * 100 / std::max(rows - 1, 1));
            }
            sheet.SetColumnWidth(1, 50);
            sheet.SetColumnHAlign(1, xls::xlHAlignLeft);
            sourceRow = R + rows + 1;
        }
        sheet.SetCellValue(sourceRow, 1, GetSourceString());
        sheet.SetCellFontColor(sourceRow, 1, kKovraExcelRed);
    }
    return book;
}

// Puts picture, table and source line in that order; the source line is added whatever the
// content. The title option comes from FExportTitleOption as last set, not from a parameter, so
// ExportToWord stores it before the call.
std::unique_ptr<exportwriters::TDocxWriter> TZrKovraExport::MakeDocument(TKovraExportContent AContent) {
    FThread.check();
    auto doc = std::make_unique<exportwriters::TDocxWriter>();
    const bool table = FDataGrid != nullptr &&
                       (AContent == TKovraExportContent::ecTable || AContent == TKovraExportContent::ecTableAndGraph);
    const bool graph = AContent == TKovraExportContent::ecGraph || AContent == TKovraExportContent::ecTableAndGraph;
    // ColCount includes column 0, which is not written, so the page turns to landscape from five
    // written columns on.
    if (table)
        doc->Landscape = FDataGrid->ColCount() >= 6;
    if (graph) {
        // A graph with outdated data is brought up first, or the picture could show the earlier
        // state.
        if (MainFrame != nullptr && MainFrame->IsGraphDataDirty())
            MainFrame->ViewGraph();
        std::string png = GraphPng(false);
        if (!png.empty())
            doc->AddPicture({std::move(png), Width(), Height()});
    }
    if (table) {
        const TZrKovraGridModel& g = *FDataGrid;
        exportwriters::TDocxTable t;
        // Sizes are in half points: 18 is 9 point text, and the 24 of the source line is 12 point.
        t.HalfPoints = 18;
        for (int r = 0; r < g.RowCount(); ++r) {
            std::vector<exportwriters::TDocxCell> cells;
            for (int c = 1; c < g.ColCount(); ++c)
                cells.push_back({g.GridStringValue(c, r, FExportTitleOption),
                                 r > 0 && c > 1 ? exportwriters::TDocxAlign::Right : exportwriters::TDocxAlign::Left});
            t.Rows.push_back(std::move(cells));
            progress(r * 100 / std::max(g.RowCount() - 1, 1));
        }
        doc->AddTable(std::move(t));
    }
    exportwriters::TDocxParagraph source;
    source.Text = GetSourceString();
    source.HalfPoints = 24;
    source.Bold = true;
    source.Color = "FF0000";
    doc->AddParagraph(std::move(source));
    return doc;
}

void TZrKovraExport::ExportToWord(TKovraExportContent AContent, const std::string& AFileName,
                                  TExportTitleOption3* ATitleOption) {
    FContent = AContent;
    FFormat = TKovraExportFormat::efWord;
    FExportTitleOption = ATitleOption;
    const std::unique_ptr<exportwriters::TDocxWriter> doc = MakeDocument(AContent);
    fs::path file = AFileName;
    // An empty name stands for one fixed file in the temporary folder, so the next export without
    // a name goes to the same path. The folder is created if it does not exist.
    if (file.empty()) {
        const fs::path folder = platform::paths::tmpDir();
        fs::create_directories(folder);
        file = folder / "Graph.docx";
    }
    doc->SaveAs(file);
    exportwriters::ExportHost().OpenDocument(file);
}

// Cells are parted by tabs and rows end in CR LF; the source caption closes the text without a
// line break. Without a grid the caption is the whole text.
std::string TZrKovraExport::TableText() const {
    std::string out;
    if (FDataGrid == nullptr)
        return GetSourceString();
    const TZrKovraGridModel& g = *FDataGrid;
    const bool indication = g.DisplayMode == TZrKovraDGDisplayMode::dmIndication;
    for (int r = 0; r < g.RowCount(); ++r) {
        for (int c = 1; c < g.ColCount(); ++c) {
            if (c > 1)
                out += '\t';
            // The grid's own header cell can hold several lines in this layout, which would break
            // the row apart, so the series description takes its place. A column without a series
            // adds an empty cell, which keeps the number of tabs equal in every row.
            if (indication && r == 0)
                out +=
                    c == 1 ? kovraDescriptionLabel()
                    : c - 2 < static_cast<int>(g.SeriesList.size())
                        ? kovraField(FieldText(g.SeriesList[static_cast<std::size_t>(c - 2)]->SeriesInfo().Description))
                        : std::string();
            else
                out += g.GridStringValue(c, r, nullptr);
        }
        out += "\r\n";
    }
    return out + GetSourceString();
}

// A graph alone is copied as a graph, but table and graph together put only the text on the
// clipboard, and ecNone leaves it as it was. The format argument is ignored.
void TZrKovraExport::ExportToClipboard(TKovraExportContent AContent, TKovraExportFormat) {
    FThread.check();
    FContent = AContent;
    FFormat = TKovraExportFormat::efClipboard;
    if (AContent == TKovraExportContent::ecGraph)
        CopyGraphToClipboard();
    else if (AContent != TKovraExportContent::ecNone)
        QGuiApplication::clipboard()->setText(QString::fromStdString(TableText()));
}

// The active chart is asked for only when a page other than 0 is open; if there is none, the
// workspace chart is used as on page 0.
TZrKovraChartControl* KovraExportChart(const IKovraMainFrame& AFrame) {
    if (AFrame.DataGraphPageIndex() != 0)
        if (TZrKovraChartControl* active = AFrame.ActiveChartControl())
            return active;
    return AFrame.WorkSpaceChartControl();
}

}  // namespace kovra
