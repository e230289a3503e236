/*
 * Paints the time series grid's Qt view into a bitmap and checks it from the outside: by the texts
 * painted, by single pixels, and by the scroll positions after keys, wheel and bars. Where figures
 * are needed, the query's command text goes to the testkit's service and the decoded answer into
 * the grid. Order matters: the query is filled, RefreshGrid and DisplayChanged settle its rows,
 * then the report is read and Rebind brings the view into line. A test points the shared tool
 * paths at a temporary folder and puts them back at its end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

#include "core/format/ZrFormat.h"
#include "kovra/chart/ZrKovraChartControl.h"
#include "kovra/chart/uZrKovraGraphTool.h"
#include "outside/tools/Tools.h"
#include "platform/gfx/ImageCanvas.h"
#include "reportcentre/grid/ReportGridPaint.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/standin/TimeSeriesService.h"
#include "testkit/standin/Universe.h"
#include "timeseries/core/ZrTimeSeriesChartAdapter.h"
#include "timeseries/core/ZrTimeSeriesGridPaint.h"
#include "timeseries/core/ZrTimeSeriesWire.h"
#include "timeseries/ui/ZrTimeSeriesGridView.h"

using namespace timeseries;

namespace {

// Pictures land one level above the folder testkit::binDir() names.
std::filesystem::path picture(const char* AName) { return testkit::binDir().parent_path() / AName; }

bool savePicture(const gfx::Bitmap& b, const char* AName) {
    // QImage only wraps the bitmap's memory here and copies nothing, so the bitmap has to live
    // until save returns. The line length is passed along because QImage would otherwise work out
    // its own.
    const QImage image(reinterpret_cast<const uchar*>(b.bits()), b.width(), b.height(), b.bytesPerLine(),
                       QImage::Format_RGB32);
    return image.save(QString::fromStdString(picture(AName).string()));
}

// Matches a whole painted text, so a name painted together with its unit is not found by the name
// alone. The tests that use it switch the text layer on before they paint.
bool showsText(const gfx::Bitmap& b, const std::string& AText) {
    return std::any_of(b.paintedTexts().begin(), b.paintedTexts().end(),
                       [&](const gfx::PaintedText& t) { return t.text == AText; });
}

TTimeSeriesNodeProps unitProps(const char* AFunc, bool AHelp) {
    TTimeSeriesNodeProps p;
    // Zeroes the whole record first, so the fields not set below reach AddSeriesItem as 0 and the
    // short strings are followed by zeros.
    std::memset(&p, 0, sizeof p);
    std::strncpy(p.Func, AFunc, sizeof p.Func);
    std::strcpy(p.cnUnit, "\xd4\xaa");  // 元 in code page 936
    std::strcpy(p.enUnit, "Yuan");
    p.IsHasHelp = AHelp ? 1 : 0;
    return p;
}

}  // namespace

// One security's 2010 and 2009 annual reports of two indicators with
// year-on-year rows, average and sum, filled from the stand-in broker's
// answer; the picture and its chart land in the build folder.
TEST(TimeSeriesGridViewTest, TwoBandsAnalysisRowsAverageAndSumAndTheirChart) {
    gfx::Bitmap::setTextLayerEnabled(true);
    testkit::TempDir tmp;
    const tools::Paths saved = tools::CurrentPaths();
    tools::Configure({tmp / "inst", tmp / "user"});
    testkit::standin::TimeSeriesService service(testkit::standin::makeUniverse(7, 201205), 7, tmp / "standin");

    TZrTimeSeriesGridView view;
    view.resize(900, 260);
    TZrTimeSeriesGrid& grid = view.grid();
    TQueryContext& q = grid.QueryContext();
    q.ClearYQTypes();
    q.AddYQType(2010, 4);
    q.AddYQType(2009, 4);
    q.DisplayInfo.SortMode = TSortMode::stDescend;
    q.DisplayInfo.ShowAvg = q.DisplayInfo.ShowSum = q.DisplayInfo.ShowYOY = true;
    q.ZelmCode = "600000.SH";
    q.StockShortName = "浦发银行";
    q.AddSecurityItem("600000.SH[浦发银行]");
    const TTimeSeriesNodeProps revenue = unitProps("zb_yysr_$rt", true), profit = unitProps("zb_jlr_$rt", false);
    // AddSeriesItem returns the new row, so its unit can be set in the same statement. It is set
    // before RefreshGrid, and the painted caption later carries it as 亿元.
    q.AddSeriesItem("营业收入", 10, &revenue).CoEfficient = static_cast<std::uint8_t>(TZrSeriesCoEfficient::su100M);
    q.AddSeriesItem("净利润", 12, &profit).CoEfficient = static_cast<std::uint8_t>(TZrSeriesCoEfficient::su100M);
    grid.RefreshGrid();
    grid.DisplayChanged();
    // Two indicators, each with its year-on-year row. The rows must be settled before the command
    // text is taken below, as the answer is made from that text.
    ASSERT_EQ(q.IndicationList().size(), 4u);

    screener::broker::TPelmoResponse response;
    // The whole path of a real answer without a network: command text to request body, body to the
    // service, its bytes back into a report.
    response.Deserialize(service.brokerAnswer(DataRequestBody(q.GetCommandText())));
    ASSERT_TRUE(response.Report);
    ASSERT_TRUE(grid.ReadAReport(response.Report.get()));
    view.Rebind();
    view.show();

    const gfx::Bitmap& surface = view.surface();
    ASSERT_TRUE(savePicture(surface, "timeseries-grid.png"));
    EXPECT_TRUE(showsText(surface, "营业收入(亿元)"));
    EXPECT_TRUE(showsText(surface, "\u3000同比增长(亿元)"));  // an analysis row, indented
    EXPECT_TRUE(showsText(surface, "20101231"));
    EXPECT_TRUE(showsText(surface, "20091231"));
    EXPECT_TRUE(showsText(surface, "平均"));
    EXPECT_TRUE(showsText(surface, "合计"));
    // The first row's values in 亿元, its sum the two periods'.
    const double r2010 = *service.figure("600000.SH", "zb_yysr_1", 2010, 4, 1) / 1e8;
    const double r2009 = *service.figure("600000.SH", "zb_yysr_1", 2009, 4, 1) / 1e8;
    const int row = grid.FirstDataRow();
    // The expected text comes from unrounded figures, so the grid has to add first and round last:
    // 1.004 + 1.004 shows as 2.01, while adding the rounded 1.00s would give 2.00.
    EXPECT_EQ(grid.GetValueText(&grid.SumBand()->Column(0), row),
              core::format::FormatFloat(kPeriodNumberFormat, r2010 + r2009));
    EXPECT_EQ(grid.GetValueText(&grid.AvgBand()->Column(0), row),
              core::format::FormatFloat(kPeriodNumberFormat, (r2010 + r2009) / 2));
    // Separators are actions too: five commands and three separators.
    EXPECT_EQ(view.PopupMenu()->actions().size(), 8);

    // The chart of the indicators' rows, a sub-chart each.
    kovra::SeriesColorIndex = 0;
    kovra::TZrKovraChartControl control;
    control.SetBounds(0, 0, 800, 500);
    TZrTimeSeriesChartAdapter adapter(control, grid);
    adapter.BindNew();
    adapter.ChangeChartType();  // one sub-chart per indicator
    // Rows 0 and 2 are the indicators; 1 and 3 are their analysis rows. The target is looked up
    // anew for each call: once the first series is in sub-chart 0, the emptier one is sub-chart 1.
    adapter.AddOneNodeToChart(0, adapter.FindLeastSeriesChart());
    adapter.AddOneNodeToChart(2, adapter.FindLeastSeriesChart());
    ASSERT_EQ(control.Chart->SubCharts[0]->Datas.size(), 1u);
    ASSERT_EQ(control.Chart->SubCharts[1]->Datas.size(), 1u);
    // One point for each of the two periods.
    EXPECT_EQ(control.Chart->SubCharts[0]->Datas[0]->Datas.size(), 2u);
    gfx::Bitmap chart(800, 500);
    gfx::ImageCanvas canvas(chart);
    control.RepaintAll(canvas, 0, 0, 800, 500);
    ASSERT_TRUE(savePicture(chart, "timeseries-chart.png"));
    EXPECT_TRUE(showsText(chart, "营业收入"));
    tools::Configure(saved);
}

// Ten annual reports do not fit a narrow grid: the bars show, End and
// the scroll bar bring the last column in whole, a sideways wheel and
// Shift+wheel step the columns, the wheel and the page keys the rows.
TEST(TimeSeriesGridViewTest, AWideGridScrollsToItsLastColumnByKeysWheelAndBars) {
    testkit::TempDir tmp;
    const tools::Paths saved = tools::CurrentPaths();
    tools::Configure({tmp / "inst", tmp / "user"});
    testkit::standin::TimeSeriesService service(testkit::standin::makeUniverse(7, 201205), 7, tmp / "standin");
    TZrTimeSeriesGridView view;
    view.resize(300, 90);
    TZrTimeSeriesGrid& grid = view.grid();
    TQueryContext& q = grid.QueryContext();
    q.ClearYQTypes();
    // Runs from 2010 down to 2001, ten periods.
    for (int year = 2010; year > 2000; --year)
        q.AddYQType(year, 4);
    q.DisplayInfo.ShowYOY = true;
    q.ZelmCode = "600000.SH";
    q.StockShortName = "浦发银行";
    q.AddSecurityItem("600000.SH[浦发银行]");
    const TTimeSeriesNodeProps revenue = unitProps("zb_yysr_$rt", false), profit = unitProps("zb_jlr_$rt", false);
    q.AddSeriesItem("营业收入", 10, &revenue);
    q.AddSeriesItem("净利润", 12, &profit);
    grid.RefreshGrid();
    grid.DisplayChanged();
    screener::broker::TPelmoResponse response;
    response.Deserialize(service.brokerAnswer(DataRequestBody(q.GetCommandText())));
    ASSERT_TRUE(response.Report);
    ASSERT_TRUE(grid.ReadAReport(response.Report.get()));
    view.show();
    view.Rebind();
    ASSERT_GE(grid.ColCount(), 11);
    // Qt calls a child widget visible only when its parent is shown too, so show() has to come
    // before these checks.
    ASSERT_TRUE(view.HorzScrollBar()->isVisible());
    ASSERT_TRUE(view.VertScrollBar()->isVisible());
    // The vertical bar covers the right edge, so a column counts as whole only if it ends left of
    // the bar.
    const int area = view.width() - view.VertScrollBar()->width();
    // Works out the last column's span at each call, so the same check serves before and after a
    // scroll.
    const auto lastShown = [&] {
        const reportcentre::TSpan last = reportcentre::ColumnSpan(grid, grid.ColCount() - 1);
        return last.Shown() && last.To <= area;
    };
    EXPECT_FALSE(lastShown());
    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_TRUE(lastShown());
    // The bar counts in columns, not pixels: its value is LeftCol itself, and its maximum is the
    // LeftCol at which the last column fits.
    EXPECT_EQ(view.HorzScrollBar()->value(), grid.LeftCol);
    EXPECT_EQ(grid.LeftCol, view.HorzScrollBar()->maximum());
    QTest::keyClick(&view, Qt::Key_Right);  // no further than the end
    EXPECT_EQ(grid.LeftCol, view.HorzScrollBar()->maximum());
    QTest::keyClick(&view, Qt::Key_Home);
    // Home goes to the first column that can scroll; the fixed ones before it stay in place.
    EXPECT_EQ(grid.LeftCol, grid.FixedCols());
    view.HorzScrollBar()->setValue(view.HorzScrollBar()->maximum());
    EXPECT_TRUE(lastShown());
    const int end = grid.LeftCol;
    // 120 is one wheel notch in Qt's units. It is given as an upright turn with Shift held, which
    // the view must take as one column to the left.
    QWheelEvent back(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton,
                     Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &back);
    EXPECT_EQ(grid.LeftCol, end - 1);
    // Rows: the wheel down three, Page Up back to the first.
    const int top = grid.TopRow;
    QWheelEvent down(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &down);
    // Asks only for a move, not for exactly three rows, as a grid with four data rows may reach
    // its end sooner.
    EXPECT_GT(grid.TopRow, top);
    EXPECT_EQ(view.VertScrollBar()->value(), grid.TopRow);
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_EQ(grid.TopRow, top);
    tools::Configure(saved);
}

// The grid hands every drawn cell to its owner's hook with the cell's
// place; the page's rule shades analysis rows and, beside them, indicator
// rows, but never a selected cell.
TEST(TimeSeriesGridViewTest, TheCellHookSeesEveryCellAndShadesAnalysisRows) {
    testkit::TempDir tmp;
    const tools::Paths saved = tools::CurrentPaths();
    tools::Configure({tmp / "inst", tmp / "user"});
    TZrTimeSeriesGridView view;
    view.resize(700, 200);
    TZrTimeSeriesGrid& grid = view.grid();
    TQueryContext& q = grid.QueryContext();
    q.ClearYQTypes();
    q.AddYQType(2010, 4);
    q.DisplayInfo.ShowYOY = true;
    const TTimeSeriesNodeProps revenue = unitProps("zb_yysr_$rt", false);
    q.AddSeriesItem("营业收入", 10, &revenue);
    grid.RefreshGrid();
    grid.DisplayChanged();
    // No report is read in this test: row colours depend on the kind of row and the selection, so
    // one indicator and its analysis row are enough.
    ASSERT_EQ(q.IndicationList().size(), 2u);
    view.Rebind();
    const int first = grid.FirstDataRow();
    // Column 2 is the single period's value column, after the row number and the name.
    const reportcentre::TSpan value = reportcentre::ColumnSpan(grid, 2);
    // Samples the middle of the column, 3 pixels below the row's top, to hit the cell's background
    // and not its border. The spans are taken per call, and the surface must have been painted
    // since the last change.
    const auto shade = [&](int ARow) {
        const reportcentre::TSpan ys = reportcentre::RowSpan(grid, ARow);
        return view.surface().pixel((value.From + value.To) / 2, ys.From + 3);
    };
    // The current row is the first; its highlight moves to the analysis row.
    EXPECT_EQ(shade(first + 1), kAnalysisRowColor);
    // The selected cell shows the highlight in place of its row colour, so the first row's own
    // colour can be seen only after the selection has left it.
    grid.SelectCell(2, first + 1);
    view.Rebind();
    EXPECT_EQ(shade(first), kIndicatorRowColor);
    EXPECT_EQ(shade(first + 1), reportcentre::kHighlight);

    // An owner's own rule: each cell once, with its rectangle and state.
    std::vector<std::string> seen;
    grid.OnModifyEvent = [&](gfx::Canvas&, int ACol, int ARow, const gfx::Rect& ARect, std::string& AText,
                             bool ASelected) {
        if (ACol == 1 && ARow >= first) {
            EXPECT_EQ(ARect.left, reportcentre::ColumnSpan(grid, 1).From);
            seen.push_back(AText + (ASelected ? "*" : ""));
            // AText is passed by reference, and what the hook leaves in it is what gets painted,
            // as the check for "row 1" shows.
            AText = "row " + std::to_string(ARow - first);
        }
    };
    // The text layer must be on before Redraw, since the check below reads the texts recorded
    // while painting.
    gfx::Bitmap::setTextLayerEnabled(true);
    view.Redraw();
    // Both rows hand over the same name, because an analysis row carries its indicator's. Neither
    // has a star: the selection is the cell in column 2, not the whole row.
    EXPECT_EQ(seen, (std::vector<std::string>{"营业收入", "营业收入"}));
    EXPECT_TRUE(showsText(view.surface(), "row 1"));
    tools::Configure(saved);
}
