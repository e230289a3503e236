// The time-series export on the economic database's back ends: its data
// set and titles, unit scaling and nulls, unique dBase field names, the
// clipboard's text, the workbook without the spreadsheet route, and the
// dialog's refusals and failures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cstring>
#include <limits>

#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "kovra/chart/ZrKovraChartControl.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraProfile.h"
#include "outside/tools/Tools.h"
#include "testkit/Packed.h"
#include "testkit/TempDir.h"
#include "timeseries/core/ZrTimeSeriesChartAdapter.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"
#include "timeseries/ui/ZrTimeSeriesFrame.h"
#include "timeseries/ui/ZrTimeSeriesGridView.h"
#include "timeseries/ui/uZrTimeSeriesExport.h"

using namespace timeseries;
using screener::broker::TPelmoReport;
using screener::broker::TPelmoReportColumn;

namespace {

// The largest double marks a missing figure; in the export it must become a null or an empty cell
// and never a number.
constexpr double kTsNull = std::numeric_limits<double>::max();

// Builds an active answer of double columns: the outer vector holds the columns, one for each
// period here, and the inner one a value for each indicator, stored as 8 raw bytes.
std::unique_ptr<TPelmoReport> tsReportOf(const std::vector<std::vector<double>>& AColumns) {
    auto report = std::make_unique<TPelmoReport>();
    for (const auto& values : AColumns) {
        auto c = std::make_unique<TPelmoReportColumn>();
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

// Runs each test in Chinese with a temporary user folder and collects the messages a dialog would
// show. The language and the paths are global, so both are saved first and put back afterwards.
class TimeSeriesExport : public ::testing::Test {
protected:
    void SetUp() override {
        FSaved = core::format::UILanguageID();
        core::format::SwitchUILanguage(2052);
        saved = tools::CurrentPaths();
        tools::Configure({tmp / "inst", tmp / "user"});
        // Takes the place of the message boxes, which would otherwise wait for a user. A yes/no
        // question is answered with yes, so an overwrite goes ahead and reaches the export itself.
        kovra::SetMessageNotifier([this](const std::string& AText, const std::string&, int AFlags) {
            Messages.push_back(AText);
            return (AFlags & kovra::kMsgYesNo) != 0 ? kovra::kMsgYes : kovra::kMsgOk;
        });
    }
    void TearDown() override {
        // The notifier holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        kovra::SetMessageNotifier(nullptr);
        tools::Configure(saved);
        core::format::SwitchUILanguage(FSaved);
    }
    // 600000.SH over the 2010 and 2009 annual reports: 营业收入 in 万元
    // (123456789 and 5) and 净利润 (null and 6).
    void fill(TZrTimeSeriesGrid& AGrid) {
        TQueryContext& q = AGrid.QueryContext();
        q.ClearYQTypes();
        q.AddYQType(2010, 4);
        q.AddYQType(2009, 4);
        q.ZelmCode = "600000.SH";
        q.StockShortName = "浦发银行";
        q.AddSecurityItem("600000.SH[浦发银行]");
        q.AddSeriesItem("营业收入", 10);
        q.AddSeriesItem("净利润", 11);
        // Sets the unit of the first row alone; 净利润 keeps its figures unscaled, so the two rows
        // show both cases.
        q.MutableIndicationList()[0]->CoEfficient = static_cast<std::uint8_t>(TZrSeriesCoEfficient::su10K);
        report = tsReportOf({{123456789, kTsNull}, {5, 6}});
        // An ASSERT in a helper leaves the helper, not the test that called it.
        ASSERT_TRUE(AGrid.ReadAReport(report.get()));
    }

    int FSaved = 0;
    testkit::TempDir tmp;
    tools::Paths saved;
    std::unique_ptr<TPelmoReport> report;
    std::vector<std::string> Messages;
};

}  // namespace

TEST_F(TimeSeriesExport, TheDataSetScalesByTheRowsUnitAndLeavesNullsEmpty) {
    TZrTimeSeriesGrid grid;
    fill(grid);
    TZrTimeSeriesExport e(grid);
    const auto data = e.ExportDataSet();
    // The row's caption and one field for each of the two periods.
    ASSERT_EQ(data->FieldCount(), 3);
    ASSERT_EQ(data->RecordCount(), 2);
    // The unit follows the name in brackets, so just the beginning is compared.
    EXPECT_EQ(std::get<std::string>(data->Value(0, 0)).rfind("营业收入(", 0), 0u);
    EXPECT_DOUBLE_EQ(std::get<double>(data->Value(0, 1)), 12345.6789);
    // 5 divided by 10000: the data set keeps the full value and doesn't round it to the two
    // decimals shown on screen.
    EXPECT_DOUBLE_EQ(std::get<double>(data->Value(0, 2)), 0.0005);
    EXPECT_TRUE(exportwriters::IsNull(data->Value(1, 1)));
    EXPECT_DOUBLE_EQ(std::get<double>(data->Value(1, 2)), 6);
    // dBase names: at most 10 bytes, none twice.
    std::set<std::string> names;
    for (int f = 0; f < data->FieldCount(); ++f) {
        // The length counts in code page 936, where a Chinese character takes two bytes, so five
        // of them already fill a name.
        EXPECT_LE(platform::text::utf8ToCp936(data->Fields(f).Name).size(), 10u);
        names.insert(data->Fields(f).Name);
    }
    // The set drops repeats, so three entries mean that the three names differ.
    EXPECT_EQ(names.size(), 3u);
}

// The broker answers some periods in single-precision columns: the grid,
// the chart and the export must show one answer with the same figures.
TEST_F(TimeSeriesExport, TheGridTheChartAndTheExportShowOneAnswerAlike) {
    TZrTimeSeriesGrid grid;
    TQueryContext& q = grid.QueryContext();
    q.ClearYQTypes();
    q.AddYQType(2010, 4);
    q.AddYQType(2009, 4);
    q.DisplayInfo.SortMode = TSortMode::stDescend;
    q.ZelmCode = "600000.SH";
    q.StockShortName = "浦发银行";
    q.AddSecurityItem("600000.SH[浦发银行]");
    q.AddSeriesItem("营业收入", 10);
    q.AddSeriesItem("每股收益", 11);
    q.MutableIndicationList()[0]->CoEfficient = static_cast<std::uint8_t>(TZrSeriesCoEfficient::su10K);
    // 2010 as floats (both exact in single precision), 2009 as doubles.
    auto answer = std::make_unique<TPelmoReport>();
    // Adds a column of either type, with blocks of 4 bytes for a float and 8 for a double. A
    // reader that took 8 bytes for both would get the first column wrong.
    const auto column = [&](screener::broker::TPelmoDataType AType, std::vector<double> AValues) {
        auto c = std::make_unique<TPelmoReportColumn>();
        c->DataType = AType;
        for (double v : AValues) {
            std::string block(AType == screener::broker::qdtFloat ? 4 : 8, '\0');
            if (AType == screener::broker::qdtFloat) {
                const float f = static_cast<float>(v);
                std::memcpy(block.data(), &f, 4);
            } else {
                std::memcpy(block.data(), &v, 8);
            }
            c->DataValues.push_back(block);
        }
        answer->Columns.push_back(std::move(c));
    };
    // 12345678 is below 2^24 and 0.75 is a sum of powers of two, so a float holds both exactly and
    // a difference can't come from rounding.
    column(screener::broker::qdtFloat, {12345678, 0.75});
    column(screener::broker::qdtDouble, {98765432, 0.5});
    answer->Active = true;
    ASSERT_TRUE(grid.ReadAReport(answer.get()));

    kovra::TZrKovraChartControl control;
    TZrTimeSeriesChartAdapter adapter{control, grid};
    adapter.BindNew();
    // One series for each indicator, added in row order, so that a series' index below equals its
    // row.
    adapter.AddOneNodeToChart(0, 0);
    adapter.AddOneNodeToChart(1, 0);
    TZrTimeSeriesExport e(grid);
    const auto data = e.ExportDataSet();
    ASSERT_EQ(data->RecordCount(), 2);
    const auto& series = control.Chart->SubCharts[0]->Datas;
    ASSERT_EQ(series.size(), 2u);
    const std::string format = "###,###,###,##0.00";
    // Row, period (0 = 2010), the figure a user reads.
    const struct {
        int row, period;
        // The first row is scaled by 10000: 12345678 becomes 1234.5678 and is shown as 1,234.57.
        // The second has no unit and keeps its figures.
        const char* shown;
    } cases[] = {{0, 0, "1,234.57"}, {0, 1, "9,876.54"}, {1, 0, "0.75"}, {1, 1, "0.50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.period));
        // The first band isn't a period, so period 0 is found in band 1. The grid gives finished
        // text, while the export and the chart give numbers that are formatted here with the same
        // pattern.
        EXPECT_EQ(grid.GetValueText(&grid.Band(1 + c.period).Column(0), grid.FirstDataRow() + c.row), c.shown);
        EXPECT_EQ(core::format::FormatFloat(format, std::get<double>(data->Value(c.row, 1 + c.period))), c.shown);
        // The chart's point of the period: 2010's ends later.
        const auto& points = series[static_cast<std::size_t>(c.row)]->Datas;
        ASSERT_EQ(points.size(), 2u);
        // The order of the points isn't taken for granted: the one that ends later is 2010's.
        const bool firstIsLater = testkit::byCopy(points[0].VEndDate) > testkit::byCopy(points[1].VEndDate);
        // Picks index 0 when the period asked for is the one standing first. If 2010 stands first,
        // period 1 gives false against true and so index 1.
        const auto& point = points[(c.period == 0) == firstIsLater ? 0 : 1];
        EXPECT_EQ(core::format::FormatFloat(format, testkit::byCopy(point.Value)), c.shown);
    }
}

TEST_F(TimeSeriesExport, ShownBandCaptionsMakeTwoTitleLines) {
    TZrTimeSeriesGrid grid;
    fill(grid);
    for (const bool bands : {false, true}) {
        grid.ShowBandCaption = bands;
        // A new export for each setting, made after the grid's flag has changed.
        TZrTimeSeriesExport e(grid);
        const std::string text = e.TableText();
        std::vector<std::string> lines;
        for (std::size_t from = 0;;) {
            const std::size_t at = text.find("\r\n", from);
            // The piece after the last line break is kept too, so a text that ended in a break
            // would give one more, empty line and fail the count.
            lines.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos)
                break;
            from = at + 2;
        }
        const std::size_t titles = bands ? 2 : 1;
        // Title lines, two indicators and the source line: four lines without band captions, five
        // with them.
        ASSERT_EQ(lines.size(), titles + 2 + 1) << text;
        // Three fields need two tabs in title and data lines alike; otherwise the columns would
        // shift when pasted.
        for (std::size_t i = 0; i < titles + 2; ++i)
            EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 2) << lines[i];
        EXPECT_NE(lines[titles].find("12,345.68"), std::string::npos);
        EXPECT_NE(lines[titles + 1].find("\t\t6.00"), std::string::npos);  // the null is empty
        // The source line comes last, with no line break after it.
        EXPECT_EQ(lines.back(), "数据来源:Zelm资讯");
    }
}

TEST_F(TimeSeriesExport, WithoutTheSpreadsheetRouteTheDialogExportsTheTableOnly) {
    TframeTimeSeries frame(nullptr, nullptr, "127.0.0.1:9");
    fill(frame.GridView()->grid());
    kovra::TZrKovraState state;
    state.ExportContent = kovra::TKovraExportContent::ecTableAndGraph;
    TfrmTimeSeriesExportDlg dlg(frame, state);
    dlg.show();
    // The list starts at the table with the graph, as the state asked.
    EXPECT_EQ(dlg.ContentIndex(), 2);
    dlg.Ole()->setChecked(false);
    // Called by hand because setChecked doesn't emit the clicked signal in Qt.
    dlg.CBOleClick();
    // Without the route, the choice falls back to the table alone and is locked, and the graph's
    // size no longer applies.
    EXPECT_EQ(dlg.ContentIndex(), 0);
    EXPECT_FALSE(dlg.ContentEnabled());
    EXPECT_FALSE(dlg.GraphWidth()->isEnabled());
    // The folder out doesn't exist yet; the export has to create it.
    const std::string file = (tmp / "out" / "table.xls").string();
    dlg.FileName()->setText(QString::fromStdString(file));
    dlg.BtnOKClick();
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(tmp / "out" / "table.png"));
    // BtnOKClick also writes the dialog's choice back into the state it was given.
    EXPECT_FALSE(state.IsUseOle);
}

// Without the spreadsheet route the writer raises nothing itself: a workbook
// it could not save, or a table without rows, is told to the user and the
// dialog stays, never closing as though the file were written.
TEST_F(TimeSeriesExport, WithoutTheSpreadsheetRouteAWorkbookNotWrittenKeepsTheDialog) {
    TframeTimeSeries frame(nullptr, nullptr, "127.0.0.1:9");
    fill(frame.GridView()->grid());
    kovra::TZrKovraState state;
    state.IsUseOle = false;
    TfrmTimeSeriesExportDlg dlg(frame, state);
    dlg.show();
    ASSERT_FALSE(dlg.Ole()->isChecked());
    // With its extension the name has 250 characters. The file itself can be created, as the next
    // line shows, but a longer temporary name beside it can't.
    const std::string name = std::string(246, 'w') + ".xls";
    // The old file brings up the overwrite question and shows afterwards whether the failed export
    // touched it.
    tmp.write(name, "old");
    dlg.FileName()->setText(QString::fromStdString((tmp / name).string()));
    dlg.BtnOKClick();
    ASSERT_EQ(Messages.size(), 2u);  // the overwrite question, then the failure
    EXPECT_EQ(Messages[1].rfind("Error occured:", 0), 0u);
    EXPECT_EQ(tmp.read(name), "old");
    EXPECT_TRUE(dlg.isVisible());

    // This frame is never filled, so its table has no rows to write.
    TframeTimeSeries empty(nullptr, nullptr, "127.0.0.1:9");
    TfrmTimeSeriesExportDlg none(empty, state);
    none.show();
    // Drops the messages of the first dialog, so that the count below belongs to the second alone.
    Messages.clear();
    const std::string file = (tmp / "none.xls").string();
    none.FileName()->setText(QString::fromStdString(file));
    none.BtnOKClick();
    // One message this time: no file of that name exists, so there is no overwrite question before
    // the failure.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("Error occured:", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(none.isVisible());
}

// The captions and settings are in before the form is first laid out: its
// buttons stay where they first appear.
TEST_F(TimeSeriesExport, TheDialogShowsAtItsFinalLayout) {
    TframeTimeSeries frame(nullptr, nullptr, "127.0.0.1:9");
    fill(frame.GridView()->grid());
    kovra::TZrKovraState state;
    TfrmTimeSeriesExportDlg dlg(frame, state);
    dlg.show();
    QPushButton* ok = nullptr;
    // Finds the button by its caption, so a changed text or shortcut letter makes the ASSERT below
    // fail.
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8("确定(&O)"))
            ok = b;
    ASSERT_TRUE(ok);
    // Taken straight after show, before any waiting event has run; this is the place where the
    // user first sees the button.
    const QRect first = ok->geometry();
    const QSize size = dlg.size();
    EXPECT_TRUE(dlg.FileName()->text().endsWith(QStringLiteral(".xls")));
    // Delivers the layout requests still waiting. Settings applied too late would move the button
    // or resize the form now.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    EXPECT_EQ(ok->geometry(), first);
    EXPECT_EQ(dlg.size(), size);
}

TEST_F(TimeSeriesExport, AnEmptyNameIsRefusedAndAFailedExportKeepsTheOldFile) {
    TframeTimeSeries frame(nullptr, nullptr, "127.0.0.1:9");
    fill(frame.GridView()->grid());
    kovra::TZrKovraState state;
    TfrmTimeSeriesExportDlg dlg(frame, state);
    dlg.show();
    // A name of spaces counts as no name at all.
    dlg.FileName()->setText(QStringLiteral("  "));
    dlg.BtnOKClick();
    // Compares the whole list: the refusal is the one message, so no export was tried after it.
    EXPECT_EQ(Messages, std::vector<std::string>{"请输入文件名!"});
    EXPECT_TRUE(dlg.isVisible());
    // A name whose temporary file the folder cannot hold: the export fails.
    Messages.clear();
    const std::string name = std::string(246, 't') + ".xls";
    tmp.write(name, "old");
    dlg.FileName()->setText(QString::fromStdString((tmp / name).string()));
    dlg.BtnOKClick();
    // The overwrite question, answered with yes by the fixture, and then the failure.
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1].rfind("Error occured:", 0), 0u);
    // The export must write elsewhere first and replace the file at the end; writing into it
    // directly would have destroyed the old content.
    EXPECT_EQ(tmp.read(name), "old");
    EXPECT_TRUE(dlg.isVisible());
}
