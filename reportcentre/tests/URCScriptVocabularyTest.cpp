/*
 * Runs small Pascal-style scripts against live widgets and checks what a layout's script can
 * reach: enumerations, grids, bands, chart series, pop-ups and mouse events. The fixture registers
 * its widgets under names such as lblState and gridReport. A script reads or changes them and
 * leaves its result in the label, which Run returns, or Run returns the error instead. The tests
 * then look at the widgets from the C++ side. Handlers stay bound after a run, so later clicks and
 * repaints call back into the script.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "Components/tzmchart/ui/TZMChart.h"
#include "reportcentre/grid/ReportGridPaint.h"
#include "reportcentre/tests/ReportFixture.h"
#include "reportcentre/ui/URCBaseWebFrame.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCGridViews.h"
#include "reportcentre/ui/URCPanelControl.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::tests {
namespace {

using pelmo::raw;
using ui::TURCLayoutScript;

// A label, a data grid, a report grid over a three-row report, a spin edit
// and a two-series chart, as a layout's script sees them.
struct VocabularyFixture : ::testing::Test {
    // Scripts write their result to this label's Caption and Run reads it back. The text survives
    // from one run to the next, so a script that leaves it alone returns the old text.
    QLabel Label;
    widgets::TZrF9DataGridView Data{nullptr, std::make_unique<ui::TZrURCF9Grid>()};
    ui::TZrURCReportGridView Report;
    QSpinBox Spin;
    tzmchart::TZMChart Chart;
    // The report grid gets a bare pointer to this report, so the fixture holds it while the test
    // reads or paints cells.
    std::unique_ptr<TPelmoReport> Rows;
    // Declared after the widgets, so it is destroyed before the ones it was given by address.
    TURCLayoutScript Script;
    // An event handler runs after Run has returned, so its error cannot come back as Run's result;
    // the tests check these lines instead.
    std::vector<std::string> Logged;

    // The unchecked cast holds because Data was built with a TZrURCF9Grid.
    ui::TZrURCF9Grid& DataGrid() { return static_cast<ui::TZrURCF9Grid&>(Data.grid()); }

    void SetUp() override {
        // The text layer says what the grid painted.
        gfx::Bitmap::setTextLayerEnabled(true);
        Report.resize(400, 200);
        // Data rows count from 1 in the grid, so 600000.SH with 2.5 is row 1, 000001.SZ with 9.75
        // row 2 and 000002.SZ with 1.0 row 3.
        Rows = Decode(pelmo::encodeReport(
            3, {{"CODE", pelmo::String}, {"VALUE", pelmo::Double}},
            {{"600000.SH", raw<double>(2.5)}, {"000001.SZ", raw<double>(9.75)}, {"000002.SZ", raw<double>(1.0)}}));
        // The order of the names sets the columns: CODE is column 0 and VALUE column 1, the first
        // index in Values, Cells and Objects.
        AddBand(Report.grid(), {"CODE", "VALUE"}, false, "Price");
        Report.grid().SetReport(Rows.get());
        Report.Rebind();
        Chart.AddSeries("serA", tzmchart::TImgPosition::ipTop, tzmchart::TAxisPosition::apLeft,
                        tzmchart::TSeriesStyle::ssLine, gfx::Color(0x0000FF), gfx::Color(0x0000FF), false);
        Script.OnLog = [this](const std::string& ALine) { Logged.push_back(ALine); };
        Script.AddComponent("lblState", "TLabel", &Label);
        Script.AddComponent("gridData", "TZrURCF9Grid", &Data);
        Script.AddComponent("gridReport", "TZrURCReportGrid", &Report);
        Script.AddComponent("spin", "TSpinEdit", &Spin);
        Script.AddComponent("chart", "TZMChart", &Chart);
    }
    // The text layer is switched by a static call, so it is turned off again for tests that run
    // later in the same process.
    void TearDown() override { gfx::Bitmap::setTextLayerEnabled(false); }
    // The label's text after the script ran, or the script's error.
    std::string Run(const std::string& ASource) {
        std::string error;
        bool compile = false;
        // Either kind of failure comes back as text with a prefix, so the error tests search for
        // part of the string instead of comparing it whole.
        if (!Script.CompileAndRun(ASource, error, compile))
            return (compile ? "compile: " : "run: ") + error;
        return Label.text().toStdString();
    }
};

TEST_F(VocabularyFixture, EnumerationsAndTheRawValueRoutines) {
    // The four ordinals are joined without a separator, so a change to one of them shows up as a
    // different string.
    EXPECT_EQ(Run("begin lblState.Caption := IntToStr(zidDouble) + IntToStr(smDesc) + IntToStr(gctEdit) + "
                  "IntToStr(zidDateTime); end."),
              "91714");
    // Row 1 is the first data row; column 1 the values.
    EXPECT_EQ(Run("begin lblState.Caption := GetValueStrByColumnType(zidString, gridReport.Objects[0, 1]) + '|' + "
                  "GetStringValue(gridReport.Objects[0, 2], zidString) + '|' + ObjecttoStr(gridReport.Objects[0, 3]); "
                  "end."),
              "600000.SH|000001.SZ|000002.SZ");
    // The values go in as 2.5, 9.75, 1.0 and come out descending as 9.75, 2.5, 1.0. So a[0] is row
    // 2 and a[2] is row 3, and the grid's own texts for those rows serve as the expected result.
    EXPECT_EQ(Run("var a; begin a := [gridReport.Objects[1, 1], gridReport.Objects[1, 2], gridReport.Objects[1, 3]];\n"
                  "SortDataList(a, zidDouble, smDesc);\n"
                  "lblState.Caption := GetValueStrByColumnType(zidDouble, a[0]) + ' ' + "
                  "GetValueStrByColumnType(zidDouble, a[2]); end."),
              Report.grid().Values(1, 2) + " " + Report.grid().Values(1, 3));
    Script.ServerAddressOf = [](const std::string& AAlias) { return AAlias == "pelmodataserver" ? "h:81" : ""; };
    EXPECT_EQ(Run("begin lblState.Caption := GetClientServerAddress('pelmodataserver') + '/' + "
                  "GetClientServerAddress('none'); end."),
              "h:81/");
    // A value that is no report value reads empty, never a crash.
    EXPECT_EQ(Run("begin lblState.Caption := GetStringValue(lblState, zidString) + 'x'; end."), "x");
}

TEST_F(VocabularyFixture, TheDataGridsColumnsAndNodes) {
    // AddColumn and AddNode return the new object, so a script can keep it in a variable or go on
    // from the call itself. The nodes end up as A1, visible, and B2, hidden.
    EXPECT_EQ(Run("var c, n; begin\n"
                  "  c := gridData.Columns.AddColumn('Code');\n"
                  "  c.Width := 90;\n"
                  "  gridData.AddURCColumn('Value').Format := '0.00';\n"
                  "  n := gridData.Nodes.AddNode;\n"
                  "  n.Values[0] := 'A1';\n"
                  "  gridData.Nodes.AddNode.Values[0] := 'B2';\n"
                  "  gridData.Nodes.Nodes[1].Visible := false;\n"
                  "  gridData.Bands.Add.Caption := 'Band';\n"
                  "  lblState.Caption := 'ok';\n"
                  "end."),
              "ok");
    ASSERT_EQ(DataGrid().Columns().ColumnCount(), 2);
    EXPECT_EQ(DataGrid().Columns().GetColumn(0)->Width(), 90);
    // Format is read through the URC column type, so the cast relies on AddURCColumn having made
    // such a column.
    EXPECT_EQ(static_cast<ui::TZrURCF9Column*>(DataGrid().Columns().GetColumn(1))->Format, "0.00");
    ASSERT_EQ(DataGrid().Nodes().Count(), 2);
    EXPECT_EQ(DataGrid().Nodes().GetNode(0)->GetValue(0), "A1");
    EXPECT_FALSE(DataGrid().Nodes().GetNode(1)->Visible());
    EXPECT_EQ(DataGrid().Bands().GetBand(0)->Caption, "Band");
    // Prepares the visible list that the next script reads. With B2 hidden there are 2 nodes, 1 of
    // them visible, and the first reads A1, hence 21A1; indexes 5 and 9 then add one none each.
    DataGrid().PrepareVisibleNodes();
    // Out of range: nil, never a crash.
    EXPECT_EQ(Run("begin lblState.Caption := IntToStr(gridData.Nodes.Count) + IntToStr(gridData.VisibleNodeCount) + "
                  "gridData.VisibleNodes[0].Values[0];\n"
                  "  if gridData.VisibleNodes[5] = nil then lblState.Caption := lblState.Caption + ' none';\n"
                  "  if gridData.Columns.Columns[9] = nil then lblState.Caption := lblState.Caption + ' none';\n"
                  "end."),
              "21A1 none none");
    // The collections' default index properties, straight from the grid.
    EXPECT_EQ(Run("begin lblState.Caption := IntToStr(gridData.Columns[0].Width) + gridData.Nodes[0].Values[0] + "
                  "gridData.Bands[0].Caption;\n"
                  "  if gridData.Columns[7] = nil then lblState.Caption := lblState.Caption + ' none';\n"
                  "end."),
              "90A1Band none");
    // A column index past the end reads as nil above, but going through Nodes[5] with two nodes
    // present stops the script with an error.
    EXPECT_NE(Run("begin lblState.Caption := gridData.Nodes[5].Values[0]; end.").find("out of bounds"),
              std::string::npos);
    // A node that went away is an error of the script.
    EXPECT_NE(Run("var n; begin n := gridData.Nodes.Nodes[0]; gridData.Nodes.Clear; lblState.Caption := n.Values[0]; "
                  "end.")
                  .find("gone"),
              std::string::npos);
}

TEST_F(VocabularyFixture, TheReportGridsMembersAndBands) {
    EXPECT_EQ(Run("begin\n"
                  "  gridReport.CMD := 'URC_X';\n"
                  "  gridReport.UsesInterlacedColor := true;\n"
                  "  gridReport.InterlacedColorSecond := 65280;\n"
                  "  gridReport.Bands.Items[0].Caption := 'Prices';\n"
                  "  gridReport.Bands.Items[0].Columns.Items[1].Caption := 'Close';\n"
                  "  lblState.Caption := gridReport.Values[0, 2] + ' ' + gridReport.Cells[1, 0] + ' ' + "
                  "IntToStr(gridReport.Bands.Items[0].Columns.Count) + ' ' + IntToStr(gridReport.RowSelectionCount);\n"
                  "end."),
              "000001.SZ " + Report.grid().Values(1, 0) + " 2 0");
    EXPECT_EQ(Report.grid().CMD, "URC_X");
    EXPECT_TRUE(Report.grid().UseInterlacedColor);
    // 65280 is 255 times 256, so just the middle byte is set, which is 0x00FF00.
    EXPECT_EQ(Report.grid().InterlacedColorSecond, gfx::Color(0x00FF00));
    EXPECT_EQ(Report.grid().Band(0).Caption, "Prices");
    EXPECT_EQ(Report.grid().Band(0).Column(1).Caption, "Close");
    // MouseToCell hands its answer back through its last two arguments. The point 5, 5 lies in the
    // top left cell, column 0 of the header row.
    EXPECT_EQ(Run("var c, r; begin gridReport.MouseToCell(5, 5, c, r); lblState.Caption := IntToStr(c) + ',' + "
                  "IntToStr(r); end."),
              "0,0");
    // Deleting column 1 leaves CODE as the single column, which the caption check further down
    // relies on.
    EXPECT_EQ(Run("begin gridReport.Bands.Items[0].Delete(1); gridReport.Bind; "
                  "lblState.Caption := IntToStr(gridReport.Bands.Items[0].Columns.Count); end."),
              "1");
    EXPECT_NE(Run("begin gridReport.Bands.Items[3].Caption := 'x'; end.").find("out of bounds"), std::string::npos);
    EXPECT_EQ(
        Run("begin lblState.Caption := gridReport.Bands[0].Caption + ' ' + gridReport.Bands[0].Columns[0].Caption; "
            "end."),
        "Prices CODE");
    // A double click reaches the script's handler.
    EXPECT_EQ(Run("procedure Opened(Sender); begin lblState.Caption := 'opened ' + gridReport.Values[0, 1]; end;\n"
                  "begin gridReport.OnDblClick := 'Opened'; lblState.Caption := ''; end."),
              "");
    // The run above bound the handler by name and emptied the label, so the new text shows that
    // this double click called it. The height comes from RowSpan, which keeps the point inside row
    // 1 if row heights change.
    QTest::mouseDClick(&Report, Qt::LeftButton, {}, QPoint(20, RowSpan(Report.grid(), 1).From + 5));
    EXPECT_EQ(Label.text(), "opened 600000.SH");
}

TEST_F(VocabularyFixture, APublishedPropertyShadowsAnAddedMember) {
    // The drawing grid's DefaultRowHeight reaches every grid below it, but
    // the report grid publishes its own: that one serves reads and writes.
    EXPECT_EQ(Run("begin gridReport.DefaultRowHeight := 31; spin.MaxValue := 50; spin.Value := 42;\n"
                  "lblState.Caption := IntToStr(gridReport.DefaultRowHeight) + ' ' + IntToStr(spin.Value) + ' ' + "
                  "IntToStr(gridData.DefaultRowHeight); end."),
              "31 42 " + std::to_string(DataGrid().DefaultRowHeight()));
    EXPECT_EQ(Report.grid().DefaultRowHeight, 31);
    // QSpinBox clamps a value to its maximum, and 42 fits below the 50 the script set first.
    EXPECT_EQ(Spin.value(), 42);
    // Writes through read-only index properties change nothing.
    EXPECT_EQ(Run("begin gridReport.Values[0, 1] := 'X'; lblState.Caption := gridReport.Values[0, 1]; end."),
              "600000.SH");
}

TEST_F(VocabularyFixture, ACustomDrawHandlersTextReplacesTheCells) {
    // AText arrives holding the cell's text, and what the handler leaves in it is painted. Here
    // one cell, column 0 in row 2, changes from 000001.SZ to drawn 000001.SZ.
    EXPECT_EQ(Run("procedure GridDraw(ACol, ARow, ACanvas; var AText: string);\n"
                  "begin\n"
                  "  if (ACol = 0) and (ARow = 2) then AText := 'drawn ' + AText;\n"
                  "end;\n"
                  "begin gridReport.OnCustomDraw := 'GridDraw'; lblState.Caption := 'bound'; end."),
              "bound");
    Report.Redraw();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Logged.empty()) << Logged.front();
    std::vector<std::string> texts;
    for (const auto& t : Report.surface().paintedTexts())
        texts.push_back(t.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "drawn 000001.SZ"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "600000.SH"), texts.end());
    // The search compares whole strings, so drawn 000001.SZ does not match. The plain code must be
    // absent, which shows it was replaced and not painted over.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "000001.SZ"), texts.end());
}

TEST_F(VocabularyFixture, ScriptsDrawSeriesOnTheLayoutsChart) {
    // AddValue without a third argument goes to the series named by SeriesName; the other two
    // calls name serA themselves, so all three land in one series.
    EXPECT_EQ(Run("var s, a; begin\n"
                  "  s := TURCDrawSeries.Create;\n"
                  "  s.Chart := chart;\n"
                  "  s.SeriesName := 'serA';\n"
                  "  s.AddValue('20240102', '1.5');\n"
                  "  s.AddValue('20240103', '-', 'serA');\n"
                  "  s.AddValue('20240104', '3', 'serA');\n"
                  "  s.CustomDraw(false);\n"
                  "  a := TURCAdjustChartSeries.Create;\n"
                  "  a.Chart := chart;\n"
                  "  a.AdjustChartSeries;\n"
                  "  lblState.Caption := 'drawn';\n"
                  "end."),
              "drawn");
    tzmchart::TZrSeries* series = Chart.AllSe().Series.front().get();
    // Left-out arguments take their defaults; fewer than those a call needs do not compile.
    EXPECT_EQ(Run("begin lblState.Caption := FormatDateString('20110519', 'YYYYMMDD'); end."), "20110519");
    // AddValue needs at least a date and a value. The arguments are counted while compiling, so
    // none of this script runs.
    EXPECT_NE(
        Run("var s; begin s := TURCDrawSeries.Create; s.AddValue('x'); end.").find("Not enough actual parameters"),
        std::string::npos);
    // The dash is kept as a point: 1.5, - and 3 make three.
    EXPECT_EQ(series->Data.size(), 3u);
    EXPECT_NE(Run("var s; begin s := TURCDrawSeries.Create; s.Chart := lblState; end.").find("no chart"),
              std::string::npos);
    // GetSeriesByName leads to the chart's own series, so hiding it here shows on the pointer
    // taken earlier. An unknown name gives nil, which a script can test for.
    EXPECT_EQ(Run("var s; begin s := TURCDrawSeries.Create; s.Chart := chart; s.GetSeriesByName('serA').Visible := "
                  "false; lblState.Caption := s.GetSeriesByName('serA').Name;\n"
                  "if s.GetSeriesByName('none') = nil then lblState.Caption := lblState.Caption + ' only'; end."),
              "serA only");
    EXPECT_FALSE(series->Visible);
}

TEST_F(VocabularyFixture, TheParameterPanelAndItsPopUps) {
    QWidget host;
    auto* panel = new ui::TURCPanelControl(&host, &host);
    auto* list = new ui::TfrmURCPopUpCheckList;
    // Pins the current month to March 2012, so the years in the list do not depend on the day the
    // test runs.
    list->Today = [] { return std::pair{2012, 3}; };
    Script.AddComponent("pnlPeriod", "TURCPanelControl", panel);
    Script.AddComponent("lstPeriod", "TfrmURCPopUpCheckList", list);
    // The handler is bound before the list is attached. Its text stands before the bar, so it has
    // already run when the last statement appends to the label. ValueList counts from 0, so v[1]
    // is the second checked entry, 2011年报.
    EXPECT_EQ(Run("procedure PeriodChosen(Sender);\n"
                  "begin lblState.Caption := 'chosen ' + pnlPeriod.Value; end;\n"
                  "var v; begin\n"
                  "  pnlPeriod.OnUnFoused := 'PeriodChosen';\n"
                  "  lstPeriod.InitContent(1);\n"
                  "  lstPeriod.SetSelectedItem(3);\n"
                  "  pnlPeriod.Caption := '报告期';\n"
                  "  pnlPeriod.Dlg := lstPeriod;\n"
                  "  v := pnlPeriod.ValueList;\n"
                  "  lblState.Caption := lblState.Caption + ' | ' + pnlPeriod.IndexValue + ' ' + v[1] + ' ' + "
                  "lstPeriod.GetCheckIndexs;\n"
                  "end."),
              "chosen 2012年报,2011年报 | 1,3 2011年报 1,3");
    EXPECT_EQ(panel->Caption(), "报告期");
    EXPECT_EQ(panel->Dlg(), list);
    // A pop-up type the list does not know is the script's error.
    EXPECT_NE(Run("begin lstPeriod.InitContent(4); end.").find("Invalid Report Type"), std::string::npos);
    EXPECT_NE(Run("begin pnlPeriod.Dlg := lblState; end.").find("no pop-up"), std::string::npos);

    // Each pop-up's list is a control of its own.
    auto* tree = new ui::TfrmURCPopUpCheckTree(&host);
    Script.AddComponent("treePeriod", "TfrmURCPopUpCheckTree", tree);
    list->resize(120, 90);
    EXPECT_EQ(Run("begin lstPeriod.ContentList.Enabled := false; treePeriod.ContentList.Visible := false;\n"
                  "if lstPeriod.ContentList.Enabled then lblState.Caption := 'on'\n"
                  "else lblState.Caption := 'off ' + IntToStr(lstPeriod.ContentList.Width); end."),
              "off " + std::to_string(list->ContentList->width()));
    EXPECT_FALSE(list->ContentList->isEnabled());
    // isHidden reports the explicit hide; isVisible would be false in any case, as the host is
    // never shown.
    EXPECT_TRUE(tree->ContentList->isHidden());
    // A pop-up that is gone is the script's error, not a crash.
    delete tree;
    // The name stays registered after the widget is deleted, so the engine has to notice the
    // missing object when the script uses it.
    EXPECT_NE(Run("begin treePeriod.ContentList.Visible := true; end.").find("gone"), std::string::npos);
}

TEST_F(VocabularyFixture, MouseReleasesReachTheScriptWithTheirArguments) {
    // AnyUp writes only if Sender is the registered grid, the Ctrl bit is set in Shift and the
    // button is not the middle one, so its output checks three arguments at once. CellUp has no
    // condition, so a stray call would show in the text.
    EXPECT_EQ(Run("procedure CellUp(Sender; Button, Shift, X, Y);\n"
                  "begin lblState.Caption := lblState.Caption + 'cell ' + IntToStr(Button) + ' ' + IntToStr(X) + "
                  "' ' + IntToStr(Y) + ';'; end;\n"
                  "procedure AnyUp(Sender; Button, Shift, X, Y);\n"
                  "begin if (Sender = gridReport) and ((Shift and ssCtrl) <> 0) and (Button <> mbMiddle) then "
                  "lblState.Caption := lblState.Caption + 'any ' + IntToStr(Button) + ';'; end;\n"
                  "begin gridReport.OnURCMouseUp := 'CellUp'; gridReport.OnMouseUp := 'AnyUp'; "
                  "lblState.Caption := ''; end."),
              "");
    const TZrURCReportGrid& g = Report.grid();
    const QPoint cell(ColumnSpan(g, g.FixedCols()).From + 5, RowSpan(g, g.FirstDataRow()).From + 5);
    // The left click gives cell 0 with the position and then any 0; the right click gives any 1
    // alone. Ctrl is held in both because AnyUp asks for it.
    QTest::mouseClick(&Report, Qt::LeftButton, Qt::ControlModifier, cell);
    QTest::mouseClick(&Report, Qt::RightButton, Qt::ControlModifier, cell);
    // The cell's own event first, for the left button only.
    EXPECT_EQ(Label.text().toStdString(),
              "cell 0 " + std::to_string(cell.x()) + " " + std::to_string(cell.y()) + ";any 0;any 1;");
    EXPECT_TRUE(Logged.empty()) << Logged.front();
}

// A web frame that only notes where it was sent.
class NotingWebFrame : public ui::TZrBaseWebFrame {
public:
    void NavigateUrl(const std::string& AUrl) override { Urls.push_back(AUrl); }
    std::vector<std::string> Urls;
};

TEST_F(VocabularyFixture, TheWebFrameShowsWebAddressesOnly) {
    NotingWebFrame web;
    Script.AddComponent("frmWeb", "TfrmURCWebFrame", &web);
    EXPECT_EQ(Run("begin frmWeb.Navigate('https://example.com/r?a=1'); lblState.Caption := 'shown'; end."), "shown");
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "c:\\\\windows"})
        EXPECT_NE(Run(std::string("begin frmWeb.Navigate('") + address + "'); end.").find("Not a web address"),
                  std::string::npos)
            << address;
    // The refused addresses must not have reached NavigateUrl, so the list still holds the single
    // one from the first run.
    EXPECT_EQ(web.Urls, std::vector<std::string>{"https://example.com/r?a=1"});
}

}  // namespace
}  // namespace reportcentre::tests
