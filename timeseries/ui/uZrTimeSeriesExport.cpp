/*
 * Turns the time series grid and its chart into an Excel, Word or dBase file or clipboard content,
 * and runs the two dialogs that ask for it. Table output starts from CreateExportDataSet, which
 * builds the records and, as a side effect, refills the title list; the writers read both, so the
 * data set has to be made before the titles are used. The full dialog loads its choices from the
 * shared state when shown, stores them back on OK, checks the target and then runs a short-lived
 * exporter. The graph dialog skips the table and offers only Word and the clipboard.
 */
#include "timeseries/ui/uZrTimeSeriesExport.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <unistd.h>
#include <filesystem>
#include <map>

#include "core/format/ZrFormat.h"
#include "core/ui/ModalSteps.h"
#include "export/writers/DocxWriter.h"
#include "export/writers/ExportHost.h"
#include "kovra/chart/ZrKovraChartControl.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/uZrKovraExcelSheet.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoReport.h"
#include "timeseries/core/ZrTimeSeriesChartAdapter.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"
#include "timeseries/core/ZrTimeSeriesLog.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"
#include "timeseries/ui/ZrTimeSeriesFrame.h"
#include "timeseries/ui/ZrTimeSeriesGridView.h"

namespace timeseries {

namespace fs = std::filesystem;
using exportwriters::TExportDataSet;
using exportwriters::TExportValue;
using kovra::TKovraExportContent;
using kovra::TKovraExportFormat;

namespace {

// Both texts are UTF-8 literals, so they are converted as such; the language is looked up on each
// call, not stored.
QString tsExportText(const char* ACn, const char* AEn) {
    return QString::fromUtf8(kovra::SelectTextByLanguage(ACn, AEn));
}

// Field names of a dBase file: the captions cut to 10 bytes, a repeated one
// ending in its number instead.
std::vector<std::string> tsDbfNames(const std::vector<std::string>& ACaptions) {
    std::vector<std::string> out;
    std::map<std::string, int> seen;
    for (const std::string& caption : ACaptions) {
        // An empty caption is named "Field", since a column still needs a name of its own.
        const std::string base = platform::text::truncateCp936(caption.empty() ? "Field" : caption, 10);
        std::string name = base;
        // The number replaces the end of the name, so the 10 byte limit still holds: a second
        // "ABCDEFGHIJ" becomes "ABCDEFGHI1", while three columns "Price" give "Price", "Price1"
        // and "Price2". Each candidate is checked against all names given so far, because a
        // shortened one can itself be taken: "2020-12-31" repeated first yields "2020-12-31" again
        // and only then "2020-12-32".
        for (int n = 1; std::find(out.begin(), out.end(), name) != out.end(); ++n) {
            const std::string tail = std::to_string(n);
            name = platform::text::truncateCp936(base, 10 - tail.size()) + tail;
        }
        out.push_back(name);
    }
    return out;
}

bool tsIsTextColumn(const screener::broker::TPelmoReportColumn& AColumn) {
    return AColumn.DataType == screener::broker::qdtString || AColumn.DataType == screener::broker::qdtMemo;
}

}  // namespace

// Keeps a reference to the grid, not a copy, so the grid must outlive the exporter; the exports
// read its contents as they are at the time of the call.
TZrTimeSeriesExport::TZrTimeSeriesExport(TZrTimeSeriesGrid& AGrid) : FGrid(AGrid) {}

// Builds one field per grid column and one record per indicator. Titles are stored flat in
// TitleList, one whole row after another, and the writers cut them into rows again by the column
// count. The result is never null: without a report it has its fields and titles but no records,
// so the headings can still be exported.
std::unique_ptr<TExportDataSet> TZrTimeSeriesExport::CreateExportDataSet() {
    FThread.check();
    auto ds = std::make_unique<TExportDataSet>();
    std::vector<std::string> bandRow, columnRow;
    std::vector<exportwriters::TFieldType> types;
    for (int b = 0; b < FGrid.BandCount(); ++b) {
        const reportcentre::TZrGridBand& band = FGrid.Band(b);
        // The first column of band 0 is left out, so the export starts at that band's second
        // column. The band caption goes to the first exported column of each band and the others
        // get an empty string, which keeps the band row as long as the column row.
        for (int c = b == 0 ? 1 : 0; c < band.ColumnCount(); ++c) {
            bandRow.push_back(c == (b == 0 ? 1 : 0) ? band.Caption : std::string());
            columnRow.push_back(band.Column(c).Caption);
            types.push_back(b == 0 ? exportwriters::ftString : exportwriters::ftFloat);
        }
    }
    const std::vector<std::string> names = tsDbfNames(columnRow);
    // Names, types and captions are parallel lists filled in the same loop; an entry added to one
    // needs its partner in the others.
    for (std::size_t i = 0; i < names.size(); ++i)
        ds->AddField(names[i], types[i], types[i] == exportwriters::ftString ? 100 : 0);
    // Cleared on every call, as one exporter may build the data set more than once and the titles
    // would otherwise pile up. The band row, if shown, has to come before the column row.
    TitleList().clear();
    if (FGrid.ShowBandCaption)
        TitleList() = bandRow;
    TitleList().insert(TitleList().end(), columnRow.begin(), columnRow.end());
    const screener::broker::TPelmoReport* report = FGrid.Report();
    const auto& items = FGrid.QueryContext().IndicationList();
    if (report == nullptr || ds->FieldCount() == 0)
        return ds;
    // The record and column counts are each the smaller of two sources, so neither an item nor a
    // field is read past its end when the report and the query's indicators differ in length.
    const int records = std::min(report->RecCount(), static_cast<int>(items.size()));
    const int columns = std::min(static_cast<int>(report->Columns.size()), ds->FieldCount());
    try {
        for (int r = 0; r < records; ++r) {
            const TZrSeriesItem& item = *items[static_cast<std::size_t>(r)];
            std::vector<TExportValue> values;
            // The first field is not read from the report: it is the indicator's caption with its
            // unit in brackets. That is why the loop over the report's columns starts at 1, where
            // report column c fills field c.
            values.emplace_back(
                FGrid.QueryContext().GetIndicationCaptionByType(FieldText(item.Name), item.SeriesType) + "(" +
                GetUnitCaption(item.CoEfficient, FieldText(item.FProps.cnUnit), FieldText(item.FProps.enUnit)) + ")");
            for (int c = 1; c < columns; ++c) {
                const screener::broker::TPelmoReportColumn& column = *report->Columns[static_cast<std::size_t>(c)];
                // Columns can hold fewer values than the report has records; the missing ones
                // become nulls, which keeps later fields in their places. A cell without a number
                // is handled the same way at the end of this chain.
                if (r >= static_cast<int>(column.DataValues.size())) {
                    values.emplace_back(exportwriters::TNullValue{});
                } else if (tsIsTextColumn(column)) {
                    values.emplace_back(report->GetValueAsString(c, r));
                } else if (const std::optional<double> v = TimeSeriesCellValue(column, r)) {
                    // Figures go through the item's own conversion for display, so the export
                    // carries the shown value and not the raw one of the report.
                    values.emplace_back(TimeSeriesShownValue(item, *v));
                } else {
                    values.emplace_back(exportwriters::TNullValue{});
                }
            }
            ds->AppendRecord(std::move(values));
            // Scaled so that the last record reports 100: five records give 0, 25, 50, 75 and 100.
            // A single record is reported as 100 directly, since records - 1 would be a division
            // by zero.
            if (OnProgress)
                OnProgress(records > 1 ? r * 100 / (records - 1) : 100, 100);
        }
    } catch (const std::exception& e) {
        // What was built so far is exported.
        TimeSeriesLog(std::string("Create ADODataSet error when exporting:") + e.what());
    }
    return ds;
}

void TZrTimeSeriesExport::ExportToExcel(TKovraExportContent AContent, const std::string& AFileName, bool AIsOle) {
    TPelmoExport::ExportToExcel(AContent, AFileName, nullptr, false, AIsOle);
}

// Builds the sheet from top to bottom: title rows, records, then the source line. If the content
// has no table the new workbook is returned as it is, without even the source line.
std::unique_ptr<exportwriters::TFileExcel> TZrTimeSeriesExport::MakeWorkbook() {
    auto book = std::make_unique<kovra::TKovraExcelSheet>();
    if (FContent != TKovraExportContent::ecTable && FContent != TKovraExportContent::ecTableAndGraph)
        return book;
    kovra::TKovraExcelSheet& sheet = *book;
    const std::unique_ptr<TExportDataSet> data = CreateExportDataSet();
    const int R = 1;
    const screener::broker::TPelmoReport* report = FGrid.Report();
    const int reportColumns = report != nullptr ? static_cast<int>(report->Columns.size()) : data->FieldCount();
    const int cols = std::max(reportColumns, 1);
    // The flat title list is turned back into rows: 10 titles over 5 columns make n = 2, so titles
    // fill rows 1 and 2 and the records start at row 3. The count is held at 1 or more to keep the
    // division valid for an empty report.
    const int n = static_cast<int>(TitleList().size()) / cols;
    for (int t = 0; t < n; ++t)
        for (int i = 1; i <= cols; ++i) {
            const std::size_t at = static_cast<std::size_t>(i - 1 + cols * t);
            if (at < TitleList().size() && !TitleList()[at].empty())
                sheet.SetCellValue(R + t, i, TitleList()[at]);
        }
    for (int r = 0; r < data->RecordCount(); ++r)
        for (int f = 0; f < data->FieldCount(); ++f)
            sheet.SetCellValue(R + n + r, f + 1, data->Value(r, f));
    // All used columns get the common width first and the indicator column its larger one after;
    // in the other order the loop would overwrite it.
    for (int c = 1; c <= std::max(sheet.UsedColumns(), 1); ++c)
        sheet.SetColumnWidth(c, 15);
    sheet.SetColumnWidth(1, 50);
    sheet.SetColumnHAlign(1, xls::xlHAlignLeft);
    for (int c = 2; c <= reportColumns; ++c) {
        // In a spreadsheet number format "_ " leaves a gap as wide as a space after the figure,
        // which keeps it off the cell's right edge.
        sheet.SetColumnFormat(c, kovra::GetNumberFormatText(kovra::TZrKovraDataFormatType::dftFixed, 2) + "_ ");
        sheet.SetColumnHAlign(c, xls::xlHAlignRight);
    }
    for (int f = 0; f < FGrid.FixedRows(); ++f) {
        sheet.SetRowFormat(R + f, "General");
        sheet.SetRowHAlign(R + f, xls::xlHAlignLeft);
    }
    // Placed by the grid's row count and not by the records written: a grid of 12 rows puts the
    // source at row 15, even if building the data set stopped early.
    const int source = R + FGrid.RowCount() + 2;
    sheet.SetCellValue(source, 1, GetSourceString());
    sheet.SetCellFontColor(source, 1, kovra::kKovraExcelRed);
    return book;
}

// The picture is made before anything is written, so an exception while drawing leaves no workbook
// behind. It is not embedded but saved beside the workbook under the same name, "report.xls"
// giving "report.png"; an empty result writes no picture. The document is opened last, when both
// files are in place.
void TZrTimeSeriesExport::DoExportToExcel_Ole(const std::string& AFileName, bool) {
    const bool graph = FContent == TKovraExportContent::ecGraph || FContent == TKovraExportContent::ecTableAndGraph;
    const std::string png = graph ? GraphPng(true) : std::string();
    MakeWorkbook()->SaveToFile(AFileName);
    if (!png.empty())
        platform::file::writeFileAtomic(fs::path(AFileName).replace_extension(".png"), {png});
    exportwriters::ExportHost().OpenDocument(AFileName);
}

void TZrTimeSeriesExport::ExportToDBF(const std::string& AFileName) {
    FFormat = TKovraExportFormat::efDBF;
    const std::unique_ptr<TExportDataSet> data = CreateExportDataSet();
    // A FileName set on the exporter wins over the argument, which is only the fallback;
    // ExportToWord follows the same rule.
    WriteDBF(FileName.empty() ? AFileName : FileName, data.get());
}

// Lays the document out as picture, table and source line, leaving out what the content doesn't
// ask for; the source line is there in each case. An empty picture is skipped without an error.
std::unique_ptr<exportwriters::TDocxWriter> TZrTimeSeriesExport::MakeDocument(TKovraExportContent AContent) {
    auto doc = std::make_unique<exportwriters::TDocxWriter>();
    const bool table = AContent == TKovraExportContent::ecTable || AContent == TKovraExportContent::ecTableAndGraph;
    const bool graph = AContent == TKovraExportContent::ecGraph || AContent == TKovraExportContent::ecTableAndGraph;
    if (table)
        doc->Landscape = FGrid.ColCount() >= 6;
    if (graph) {
        std::string png = GraphPng(false);
        if (!png.empty())
            doc->AddPicture({std::move(png), Width(), Height()});
    }
    if (table) {
        const std::unique_ptr<TExportDataSet> data = CreateExportDataSet();
        const std::size_t columns = static_cast<std::size_t>(std::max(data->FieldCount(), 1));
        exportwriters::TDocxTable t;
        std::vector<exportwriters::TDocxCell> row;
        for (const std::string& title : TitleList()) {
            row.push_back({title, exportwriters::TDocxAlign::Left});
            // A row is moved to the table once it is full, and std::exchange leaves an empty one
            // for the next titles. With 4 fields and 8 titles this gives two heading rows.
            if (row.size() == columns)
                t.Rows.push_back(std::exchange(row, {}));
        }
        for (int r = 0; r < data->RecordCount(); ++r) {
            std::vector<exportwriters::TDocxCell> cells;
            for (int f = 0; f < data->FieldCount(); ++f) {
                const TExportValue& v = data->Value(r, f);
                // Only values held as double are figures and get two decimals; the rest is written
                // as its plain text. Alignment goes by position instead, so the first field is on
                // the left whatever its type.
                const std::optional<double> x =
                    std::holds_alternative<double>(v) ? std::optional<double>(std::get<double>(v)) : std::nullopt;
                cells.push_back({x ? kovra::FormatNumberText(kovra::TZrKovraDataFormatType::dftFixed, 2, *x)
                                   : exportwriters::ValueText(v),
                                 f > 0 ? exportwriters::TDocxAlign::Right : exportwriters::TDocxAlign::Left});
            }
            t.Rows.push_back(std::move(cells));
        }
        doc->AddTable(std::move(t));
    }
    exportwriters::TDocxParagraph source;
    source.Text = GetSourceString();
    // Counted in half points, so 24 is a 12 point font.
    source.HalfPoints = 24;
    source.Bold = true;
    source.Color = "FF0000";
    doc->AddParagraph(std::move(source));
    return doc;
}

void TZrTimeSeriesExport::ExportToWord(TKovraExportContent AContent, const std::string& AFileName,
                                       kovra::TExportTitleOption3* ATitleOption) {
    FContent = AContent;
    FFormat = TKovraExportFormat::efWord;
    FExportTitleOption = ATitleOption;
    fs::path file = FileName.empty() ? AFileName : FileName;
    // With no name from either side, as when the graph dialog calls, the document goes to a fixed
    // name in the temporary folder. The folder is created first, since it may not exist yet, and
    // each such export uses the same path.
    if (file.empty()) {
        const fs::path folder = platform::paths::tmpDir();
        fs::create_directories(folder);
        file = folder / "TimeSeriesGraph.docx";
    }
    MakeDocument(AContent)->SaveAs(file);
    exportwriters::ExportHost().OpenDocument(file);
}

// Gives tab-separated text with CRLF line ends, the form spreadsheets take when pasting. The
// source line closes it without a line end of its own.
std::string TZrTimeSeriesExport::TableText() {
    const std::unique_ptr<TExportDataSet> data = CreateExportDataSet();
    const std::size_t columns = static_cast<std::size_t>(std::max(data->FieldCount(), 1));
    std::string out;
    // With 3 columns, titles 0 and 1 are followed by a tab and title 2 by a line end. TitleList is
    // filled by the data set made above; the column count is at least 1, so the remainder is
    // always defined.
    for (std::size_t i = 0; i < TitleList().size(); ++i)
        out += TitleList()[i] + ((i + 1) % columns == 0 ? "\r\n" : "\t");
    for (int r = 0; r < data->RecordCount(); ++r) {
        for (int f = 0; f < data->FieldCount(); ++f) {
            const TExportValue& v = data->Value(r, f);
            if (f > 0)
                out += '\t';
            if (std::holds_alternative<double>(v))
                out += kovra::FormatNumberText(kovra::TZrKovraDataFormatType::dftFixed, 2, std::get<double>(v));
            else
                out += exportwriters::ValueText(v);
        }
        out += "\r\n";
    }
    return out + GetSourceString();
}

// Only one kind of content is copied: a graph alone goes as a picture, while table and graph
// together are reduced to the table text. With ecNone the clipboard keeps what it had.
void TZrTimeSeriesExport::ExportToClipboard(TKovraExportContent AContent, TKovraExportFormat) {
    FContent = AContent;
    FFormat = TKovraExportFormat::efClipboard;
    if (AContent == TKovraExportContent::ecGraph)
        CopyGraphToClipboard();
    else if (AContent != TKovraExportContent::ecNone)
        QGuiApplication::clipboard()->setText(QString::fromStdString(TableText()));
}

// --- the dialogs -----------------------------------------------------------------

namespace {

// Indexed by the export format's number, which is also the row in the format box. The clipboard,
// at 3, has no entry in either array, so it must be ruled out before each lookup.
constexpr const char* kTsExtensions[] = {".xls", ".docx", ".DBF"};
constexpr const char* kTsFilters[] = {"Microsoft excel files (*.xls)|*.xls", "Microsoft word files (*.docx)|*.docx",
                                      "DBF files (*.dbf)|*.dbf"};

// The chart of the query itself, as opposed to those on the template tabs.
kovra::TZrKovraChartControl& tsExportChart(TframeTimeSeries& AFrame) {
    return AFrame.ChartWorkSpace()->ChartControl()->Control();
}

// The chart is drawn from the grid again unless the user edited it.
void tsRefreshChart(TframeTimeSeries& AFrame) {
    TZrTimeSeriesGrid& grid = AFrame.GridView()->grid();
    if (AFrame.ChartAdapter() != nullptr && grid.CheckHasData() && !AFrame.ChartAdapter()->IsUserEdited &&
        grid.CheckGridDataIntegrated()) {
        AFrame.ChartAdapter()->BindNew();
        AFrame.FillGraphIndictionTree();
    }
}

// The text is passed for both languages, because an exception's message has no translation; it is
// logged before the box is shown.
void tsShowError(const std::exception& AError, const std::string& ACaption) {
    const std::string text = std::string("Error occured:") + AError.what();
    TimeSeriesLog(text);
    kovra::ShowLanguageMessageBox(text, text, ACaption, kovra::miWarning);
}

// Small dialog for exporting one given chart. It holds references to the frame and the chart, so
// both must stay alive while it is open, and each OK makes a fresh exporter.
class TfrmTimeSeriesGraphExpDlg : public QDialog {
public:
    TfrmTimeSeriesGraphExpDlg(TframeTimeSeries& AFrame, kovra::TZrKovraChartControl& AChart)
        : QDialog(&AFrame), FMainFrame(AFrame), FChart(AChart) {
        setObjectName(QStringLiteral("frmTimeSeriesGraphExpDlg"));
        setModal(true);
        setWindowTitle(tsExportText("图形导出", "Graph Export"));
        auto* layout = new QVBoxLayout(this);
        auto* group = new QGroupBox(tsExportText("导出格式", "E&xport Format"), this);
        auto* items = new QVBoxLayout(group);
        FWord = new QRadioButton(QStringLiteral("Microsoft word"), group);
        FWord->setChecked(true);
        auto* clipboard = new QRadioButton(tsExportText("剪贴板", "Clipboard"), group);
        items->addWidget(FWord);
        items->addWidget(clipboard);
        layout->addWidget(group);
        auto* ok = new QPushButton(tsExportText("确定(&O)", "&OK"), this);
        auto* cancel = new QPushButton(tsExportText("取消(&C)", "&Cancel"), this);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        connect(ok, &QPushButton::clicked, this, [this] { okClick(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        kovra::SetFormFontByLanguage(this);
    }

private:
    void okClick() {
        // A template tab's chart is exported as it stands; only the query's follows the grid.
        if (&FChart == &tsExportChart(FMainFrame))
            tsRefreshChart(FMainFrame);
        TZrTimeSeriesExport exporter(FMainFrame.GridView()->grid());
        // The grid only serves the exporter's other needs; the picture comes from the chart set
        // here, which may belong to a template tab.
        exporter.ChartControl = &FChart;
        try {
            if (FWord->isChecked())
                exporter.ExportToWord(TKovraExportContent::ecGraph, "", nullptr);
            else
                exporter.ExportToClipboard(TKovraExportContent::ecGraph, TKovraExportFormat::efClipboard);
        } catch (const std::exception& e) {
            tsShowError(e, windowTitle().toStdString());
            // Leaves before accept(), so after a failure the dialog stays open and the other
            // format can be tried.
            return;
        }
        accept();
    }

    TframeTimeSeries& FMainFrame;
    kovra::TZrKovraChartControl& FChart;
    QRadioButton* FWord = nullptr;
};

}  // namespace

// Builds the controls without captions; formShow fills those in, as they depend on the language at
// that time. The empty fourth entry of the format box is the clipboard's place and has to exist
// now, because its row number is its format.
TfrmTimeSeriesExportDlg::TfrmTimeSeriesExportDlg(TframeTimeSeries& AFrame, kovra::TZrKovraState& AState,
                                                 QWidget* AParent)
    : QDialog(AParent), FMainFrame(AFrame), FState(AState) {
    setObjectName(QStringLiteral("frmTimeSeriesExportDlg"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* formatRow = new QHBoxLayout;
    lblExportFormat = new QLabel(this);
    CBFormat = new QComboBox(this);
    CBFormat->addItems(
        {QStringLiteral("Microsoft Excel"), QStringLiteral("Microsoft Word"), QStringLiteral("DBF"), QString()});
    formatRow->addWidget(lblExportFormat);
    formatRow->addWidget(CBFormat, 1);
    layout->addLayout(formatRow);
    RGContent = new QGroupBox(this);
    auto* content = new QVBoxLayout(RGContent);
    // The loop variable is a reference to the pointer, so the assignment fills the member array
    // itself.
    for (QRadioButton*& b : FContent) {
        b = new QRadioButton(RGContent);
        content->addWidget(b);
    }
    layout->addWidget(RGContent);
    GBGS = new QGroupBox(this);
    auto* size = new QGridLayout(GBGS);
    lblWidth = new QLabel(GBGS);
    SEWidth = new QSpinBox(GBGS);
    lblHeight = new QLabel(GBGS);
    SEHeight = new QSpinBox(GBGS);
    for (QSpinBox* s : {SEWidth, SEHeight})
        s->setRange(1, 10000);
    size->addWidget(lblWidth, 0, 0);
    size->addWidget(SEWidth, 0, 1);
    size->addWidget(lblHeight, 1, 0);
    size->addWidget(SEHeight, 1, 1);
    CBOle = new QCheckBox(GBGS);
    size->addWidget(CBOle, 2, 0, 1, 2);
    layout->addWidget(GBGS);
    GBFileName = new QGroupBox(this);
    auto* file = new QHBoxLayout(GBFileName);
    EdFileName = new QLineEdit(GBFileName);
    SBFileName = new QToolButton(GBFileName);
    SBFileName->setText(QStringLiteral("..."));
    file->addWidget(EdFileName, 1);
    file->addWidget(SBFileName);
    layout->addWidget(GBFileName);
    CBForDefault = new QCheckBox(this);
    layout->addWidget(CBForDefault);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnOK = new QPushButton(this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    // activated and clicked are sent for the user's actions only, not when code sets the value.
    // Filling the form from the state therefore triggers nothing, and formShow has to call the
    // handlers itself.
    connect(CBFormat, qOverload<int>(&QComboBox::activated), this, [this] { CBFormatClick(); });
    connect(CBOle, &QCheckBox::clicked, this, [this] { CBOleClick(); });
    connect(SBFileName, &QToolButton::clicked, this, [this] { SBFileNameClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Held in a replaceable function, so the file question can be answered without opening a
    // dialog. Only the part of the filter before the bar is handed to Qt, "DBF files (*.dbf)" for
    // instance. Qt's own overwrite question is switched off, as checkFile asks it on OK and the
    // user would be asked twice.
    ChooseFile = [this](const std::string& AFilter, const std::string& ACurrent) {
        QString filter = QString::fromStdString(AFilter);
        filter = filter.left(static_cast<int>(filter.indexOf(QLatin1Char('|'))));
        return core::ui::AskSaveFileName(this, windowTitle(), QString::fromStdString(ACurrent), filter, nullptr,
                                         QFileDialog::DontConfirmOverwrite)
            .toStdString();
    };
}

// isVisibleTo asks whether a button would show if the dialog did, so the count is right even while
// the dialog is hidden: 2 for the clipboard, otherwise 3.
int TfrmTimeSeriesExportDlg::ContentCount() const {
    int n = 0;
    for (QRadioButton* b : FContent)
        n += b->isVisibleTo(this) ? 1 : 0;
    return n;
}

// A button that is checked but hidden does not count, and with no match the answer is 0, the
// table; callers always get a valid index.
int TfrmTimeSeriesExportDlg::ContentIndex() const {
    for (int i = 0; i < 3; ++i)
        if (FContent[i]->isChecked() && FContent[i]->isVisibleTo(this))
            return i;
    return 0;
}

void TfrmTimeSeriesExportDlg::SetContentIndex(int AIndex) { FContent[std::clamp(AIndex, 0, 2)]->setChecked(true); }

bool TfrmTimeSeriesExportDlg::ContentEnabled() const { return RGContent->isEnabled(); }

TKovraExportFormat TfrmTimeSeriesExportDlg::chosenFormat() const {
    // The box's row is taken as the enum value, so the order of its entries must follow
    // TKovraExportFormat. A box with nothing selected reports -1, which the clamp turns into 0,
    // Excel.
    return static_cast<TKovraExportFormat>(std::clamp(CBFormat->currentIndex(), 0, 3));
}

// The clipboard takes one thing at a time, so the combined choice is hidden for it, and a chosen 2
// falls back to 0. Other choices are kept as passed in.
void TfrmTimeSeriesExportDlg::rebuildContent(int AChosen) {
    const bool clipboard = chosenFormat() == TKovraExportFormat::efClipboard;
    FContent[0]->setText(tsExportText("数据表", "Only &Table"));
    FContent[1]->setText(tsExportText("图形", "Only &Graph"));
    FContent[2]->setText(tsExportText("数据表与图形", "Table &and Graph"));
    FContent[2]->setVisible(!clipboard);
    SetContentIndex(clipboard && AChosen == 2 ? 0 : AChosen);
}

// Fills the form only on the change from hidden to visible; a repeated show of an open dialog
// would otherwise reset what the user has entered.
void TfrmTimeSeriesExportDlg::setVisible(bool AVisible) {
    // Done on the show event, the captions would lay the form out again
    // after its window appeared.
    if (AVisible && !isVisible())
        formShow();
    QDialog::setVisible(AVisible);
}

// Puts captions and saved choices into the form, then runs the handlers in a fixed order.
// CBFormatClick needs the format and file name set, as it adapts the extension. The saved content
// comes after it, because that handler rebuilds the choices from the buttons' present state.
// CBOleClick is last, since for Excel without Ole it overrides the saved content with the table.
void TfrmTimeSeriesExportDlg::formShow() {
    setWindowTitle(tsExportText("数据导出", "Data Export"));
    CBFormat->setItemText(3, tsExportText("剪贴板", "Clipboard"));
    lblExportFormat->setText(tsExportText("导出格式", "E&xport Format"));
    RGContent->setTitle(tsExportText("内容", "&Content"));
    GBFileName->setTitle(tsExportText("文件名称", "Filename"));
    CBForDefault->setText(tsExportText("默认配置", "&Use for new export"));
    GBGS->setTitle(tsExportText("图形大小", "Graph Size"));
    lblWidth->setText(tsExportText("宽度", "Width"));
    lblHeight->setText(tsExportText("长度", "Height"));
    CBOle->setText(tsExportText("使用Ole方式导出", "Use Ole to export"));
    BtnOK->setText(tsExportText("确定(&O)", "&OK"));
    BtnCancel->setText(tsExportText("取消(&C)", "&Cancel"));
    kovra::SetFormFontByLanguage(this);
    CBFormat->setCurrentIndex(static_cast<int>(FState.ExportFormat));
    SEWidth->setValue(FState.GraphWidth);
    SEHeight->setValue(FState.GraphHeight);
    CBOle->setChecked(FState.IsUseOle);
    const TZrTimeSeriesGrid& grid = FMainFrame.GridView()->grid();
    // The grid's working folder is used if it has one, otherwise "TimeSeries" under the user's
    // folder.
    const fs::path folder = grid.WorkFilePath.empty() ? platform::paths::userDir() / "TimeSeries" : grid.WorkFilePath;
    EdFileName->setText(QString::fromStdString((folder / FMainFrame.QueryContext().GetDefaultFileName()).string()));
    CBFormatClick();
    rebuildContent(static_cast<int>(FState.ExportContent));
    if (chosenFormat() == TKovraExportFormat::efExcel)
        CBOleClick();
}

void TfrmTimeSeriesExportDlg::CBFormatClick() {
    const TKovraExportFormat f = chosenFormat();
    const bool excel = f == TKovraExportFormat::efExcel, word = f == TKovraExportFormat::efWord;
    const bool clipboard = f == TKovraExportFormat::efClipboard;
    RGContent->setEnabled(f != TKovraExportFormat::efDBF);
    CBOle->setEnabled(excel);
    GBGS->setEnabled(excel || word);
    SEWidth->setEnabled(excel || word);
    SEHeight->setEnabled(excel || word);
    GBFileName->setEnabled(!clipboard);
    // Gives the name the extension of the new format, so "report.xls" becomes "report.docx" on
    // switching to Word. For the clipboard the text is left alone and is still there when a file
    // format is chosen again; an empty name gets no bare extension.
    if (!clipboard) {
        std::string name(platform::text::trim(EdFileName->text().toStdString()));
        if (!name.empty())
            kovra::ChangeFileExtension(name, kTsExtensions[static_cast<int>(f)]);
        EdFileName->setText(QString::fromStdString(name));
    }
    rebuildContent(ContentIndex());
}

void TfrmTimeSeriesExportDlg::CBOleClick() {
    // The other formats have their controls set by CBFormatClick, which this must not undo.
    if (chosenFormat() != TKovraExportFormat::efExcel)
        return;
    GBGS->setEnabled(true);
    SEWidth->setEnabled(CBOle->isChecked());
    SEHeight->setEnabled(CBOle->isChecked());
    // Without the spreadsheet route only the table goes.
    if (!CBOle->isChecked())
        SetContentIndex(0);
    RGContent->setEnabled(CBOle->isChecked());
}

void TfrmTimeSeriesExportDlg::SBFileNameClick() {
    const TKovraExportFormat f = chosenFormat();
    if (f == TKovraExportFormat::efClipboard || !ChooseFile)
        return;
    std::string chosen = ChooseFile(kTsFilters[static_cast<int>(f)], EdFileName->text().toStdString());
    // An empty answer means nothing was chosen, and the name in the field stays.
    if (chosen.empty())
        return;
    kovra::ChangeFileExtension(chosen, kTsExtensions[static_cast<int>(f)]);
    EdFileName->setText(QString::fromStdString(chosen));
}

// Catches a name typed by hand, whose extension no handler has adapted. Case is ignored in the
// comparison, so "a.XLS" is kept for Excel while "a.txt" is changed. The field itself is not
// updated; only the returned name is corrected.
std::string TfrmTimeSeriesExportDlg::correctedName() const {
    std::string name(platform::text::trim(EdFileName->text().toStdString()));
    const TKovraExportFormat f = chosenFormat();
    const std::string ext = fs::path(name).extension().string();
    if (f != TKovraExportFormat::efClipboard && !name.empty() &&
        platform::text::asciiUpper(ext) != platform::text::asciiUpper(kTsExtensions[static_cast<int>(f)]))
        kovra::ChangeFileExtension(name, kTsExtensions[static_cast<int>(f)]);
    return name;
}

// The economic database's file checks: the overwrite question, a file that
// cannot be written, the folder made, no forbidden characters.
bool TfrmTimeSeriesExportDlg::checkFile(const std::string& AName) {
    const std::string caption = windowTitle().toStdString();
    // With an error code the file system calls report failure through their result instead of
    // throwing, so a path that can't be examined ends in one of the answers below and not in an
    // exception.
    std::error_code error;
    const fs::path file(AName);
    if (fs::exists(file, error)) {
        if (kovra::ShowLanguageMessageBox(core::format::Format("文件%s存在,是否进行覆盖?", {AName}),
                                          core::format::Format("File %s already exist,confirm be overwrite?", {AName}),
                                          caption, kovra::miQuestion | kovra::kMsgYesNo) != kovra::kMsgYes)
            return false;
        // Asked only for a file that exists, as the test would fail for a new one as well.
        if (::access(file.c_str(), W_OK) != 0) {
            kovra::ShowLanguageMessageBox(core::format::Format("文件%s被锁定!", {AName}),
                                          core::format::Format("File %s has been locked!", {AName}), caption,
                                          kovra::miInformation);
            return false;
        }
    }
    const fs::path folder = file.parent_path();
    // create_directories returns false for a folder that is already there, so is_directory has to
    // be asked first; otherwise each existing folder would be reported as invalid.
    if (!folder.empty() && !fs::is_directory(folder, error) && !fs::create_directories(folder, error)) {
        kovra::ShowLanguageMessageBox(core::format::Format("无效的目录名%s!", {folder.string()}),
                                      core::format::Format("Invalid pathname %s!", {folder.string()}), caption,
                                      kovra::miInformation);
        return false;
    }
    if (!kovra::IsValidFileName(AName)) {
        kovra::ShowLanguageMessageBox("文件名当中包含非法字符!", "invalid char exists in filename", caption,
                                      kovra::miInformation);
        return false;
    }
    return true;
}

// Stores the choices, checks the target and the size limits, then runs the export. The state is
// written before the checks, so the choices are remembered even if this attempt is refused or
// fails.
void TfrmTimeSeriesExportDlg::BtnOKClick() {
    FThread.check();
    const TKovraExportFormat f = chosenFormat();
    const int content = ContentIndex();
    FState.ExportFormat = f;
    // The button's number doubles as the content value: 0 is the table, 1 the graph, 2 both. The
    // tests below rely on this, content != 1 meaning that a table is included and content != 0
    // that a graph is.
    FState.ExportContent = static_cast<TKovraExportContent>(content);
    FState.GraphWidth = SEWidth->value();
    FState.GraphHeight = SEHeight->value();
    FState.IsUseOle = CBOle->isChecked();
    const std::string trimmed(platform::text::trim(EdFileName->text().toStdString()));
    if (!trimmed.empty())
        FState.LastExportPath = fs::path(trimmed).parent_path().string();
    const std::string caption = windowTitle().toStdString();
    // The clipboard needs no file, so only the other formats insist on a name.
    if (trimmed.empty() && f != TKovraExportFormat::efClipboard) {
        kovra::ShowLanguageMessageBox("请输入文件名!", "Please input a file name!", GetAddInCaption(),
                                      kovra::miInformation);
        return;
    }
    const std::string name = correctedName();
    TZrTimeSeriesGrid& grid = FMainFrame.GridView()->grid();
    bool valid = true;
    if (f == TKovraExportFormat::efExcel) {
        valid = checkFile(name);
        // 256 columns and 65536 rows are the limits of an .xls sheet. A graph alone is not held to
        // them, and a grid that breaks both gets both messages.
        if (valid && content != 1) {
            if (grid.ColCount() > 256) {
                kovra::ShowLanguageMessageBox("超过了Excel允许的最大列数!", "Column count exceed 256!", caption,
                                              kovra::miInformation);
                valid = false;
            }
            if (grid.RowCount() > 65536) {
                kovra::ShowLanguageMessageBox("超过了Excel允许的最大行数!", "Row count exceed 65536!", caption,
                                              kovra::miInformation);
                valid = false;
            }
        }
    } else if (f == TKovraExportFormat::efWord) {
        valid = checkFile(name);
        // Ten columns still pass and eleven are refused; as for Excel, the limit matters only if
        // the table goes into the document.
        if (valid && content != 1 && grid.ColCount() > 10) {
            kovra::ShowLanguageMessageBox("超过了Word允许的最大列数!", "Column count too large!", caption,
                                          kovra::miInformation);
            valid = false;
        }
    } else if (f == TKovraExportFormat::efDBF) {
        valid = checkFile(name);
    }
    if (!valid)
        return;
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // Qt keeps override cursors on a stack, so this call needs its restoreOverrideCursor further
    // down; a return put between the two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The chart is brought in line with the grid before it is drawn, and only if the export will
    // contain it; a DBF file never does.
    if (f != TKovraExportFormat::efDBF && content != 0)
        tsRefreshChart(FMainFrame);
    TZrTimeSeriesExport exporter(grid);
    exporter.ChartControl = &tsExportChart(FMainFrame);
    exporter.FileName = name;
    exporter.GraphWidth = SEWidth->value();
    exporter.GraphHeight = SEHeight->value();
    // The callback uses this dialog's progress bar and lives no longer than the local exporter,
    // which is gone before the handler ends. The second argument is dropped, as progress already
    // comes on the bar's scale of 0 to 100.
    exporter.OnProgress = [this](int AProgress, int) { ProgressBar1->setValue(AProgress); };
    bool done = false;
    try {
        const auto c = static_cast<TKovraExportContent>(content);
        switch (f) {
            case TKovraExportFormat::efExcel:
                exporter.ExportToExcel(c, name, CBOle->isChecked());
                break;
            case TKovraExportFormat::efWord:
                exporter.ExportToWord(c, name, nullptr);
                break;
            case TKovraExportFormat::efDBF:
                exporter.ExportToDBF(name);
                kovra::ShowLanguageMessageBox("导出结束!", "Export finished!", caption, kovra::miInformation);
                break;
            case TKovraExportFormat::efClipboard:
                // The combined choice is hidden for the clipboard and ContentIndex does not return
                // a hidden button, so anything but 0 is the graph.
                exporter.ExportToClipboard(content == 0 ? TKovraExportContent::ecTable : TKovraExportContent::ecGraph,
                                           TKovraExportFormat::efClipboard);
                break;
        }
        done = true;
    } catch (const std::exception& e) {
        // The dialog stays open with its values; nothing was replaced.
        tsShowError(e, caption);
    }
    ProgressBar1->hide();
    QApplication::restoreOverrideCursor();
    // Closing waits until the bar is hidden and the cursor restored, and happens only if the
    // export ran through without an exception.
    if (done)
        accept();
}

// On a template tab the active binder supplies the chart; with no active binder it is the query's
// own.
kovra::TZrKovraChartControl& GraphExportChart(TframeTimeSeries& AFrame) {
    if (const TframeTimeSeries::TUserGraphBinder* binder = AFrame.GetActiveBinder())
        return binder->ChartWS->ChartControl()->Control();
    return tsExportChart(AFrame);
}

void ShowTimeSeriesGraphExport(TframeTimeSeries& AFrame, kovra::TZrKovraChartControl& AChart) {
    core::ui::ExecWatched(new TfrmTimeSeriesGraphExpDlg(AFrame, AChart));
}

void ShowTimeSeriesExport(TframeTimeSeries& AFrame, kovra::TZrKovraState& AState) {
    // Page 0 leads to the full dialog with its table formats; any other page offers just the graph
    // export, for the chart that belongs to it.
    if (AFrame.DataGraphPages()->currentIndex() != 0) {
        ShowTimeSeriesGraphExport(AFrame, GraphExportChart(AFrame));
        return;
    }
    core::ui::ExecWatched(new TfrmTimeSeriesExportDlg(AFrame, AState, &AFrame));
}

}  // namespace timeseries
