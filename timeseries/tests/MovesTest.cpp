#include <gtest/gtest.h>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"
#include "testkit/WhenModal.h"
#include "testkit/standin/TimeSeriesService.h"
#include "testkit/standin/Universe.h"
#include "timeseries/core/ZrTimeSeriesChartAdapter.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"
#include "timeseries/core/ZrTimeSeriesWire.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"
#include "timeseries/ui/ZrTimeSeriesChgUnit.h"
#include "timeseries/ui/ZrTimeSeriesFrame.h"
#include "timeseries/ui/ZrTimeSeriesGridView.h"

using namespace timeseries;

namespace {

TTimeSeriesNodeProps moveTestProps(const char* AFunc) {
    TTimeSeriesNodeProps p{};
    SetFieldText(p.Func, AFunc);
    SetFieldText(p.cnUnit, "元");
    SetFieldText(p.enUnit, "Yuan");
    return p;
}

// A frame without a server whose query is answered by the stand-in's
// broker directly: two annual reports, indicators and securities as given.
class TimeSeriesMoves : public ::testing::Test {
protected:
    void SetUp() override {
        saved = tools::CurrentPaths();
        tools::Configure({tmp / "inst", tmp / "user"});
        frame = std::make_unique<TframeTimeSeries>(nullptr, nullptr, "127.0.0.1:1");
        frame->RequestThreads().StopAll();
        frame->Warn = [](const std::string&) {};
        TQueryContext& q = frame->QueryContext();
        q.ClearYQTypes();
        q.AddYQType(2010, 4);
        q.AddYQType(2009, 4);
        q.DisplayInfo.SortMode = TSortMode::stDescend;
    }
    void TearDown() override {
        frame.reset();
        tools::Configure(saved);
    }
    void addRows(std::initializer_list<std::pair<const char*, const char*>> ARows) {
        TQueryContext& q = frame->QueryContext();
        for (const auto& [name, func] : ARows) {
            const TTimeSeriesNodeProps props = moveTestProps(func);
            q.AddSeriesItem(name, 10, &props);
        }
        // The analysis rows as the options say.
        frame->GridView()->grid().RefreshGrid();
        frame->GridView()->grid().DisplayChanged();
    }
    void answer() {
        frame->DataResponsed(service.brokerAnswer(DataRequestBody(frame->QueryContext().GetCommandText())));
        ASSERT_TRUE(frame->GridView()->grid().CheckHasData());
    }
    std::string cell(int ABand, int AColumn, int ARow) {
        TZrTimeSeriesGrid& g = frame->GridView()->grid();
        return g.GetValueText(&g.Band(ABand).Column(AColumn), g.FirstDataRow() + ARow);
    }
    std::vector<std::string> graphNodes() const {
        std::vector<std::string> out;
        for (int i = 0; i < frame->GraphTree()->topLevelItemCount(); ++i)
            out.push_back(frame->GraphTree()->topLevelItem(i)->text(0).toStdString());
        return out;
    }

    testkit::TempDir tmp;
    tools::Paths saved;
    testkit::standin::TimeSeriesService service{testkit::standin::makeUniverse(7, 201205), 7, tmp / "standin"};
    std::unique_ptr<TframeTimeSeries> frame;
};

using Texts = std::vector<std::string>;

}  // namespace

// Up and Down carry an indicator's rows, figures and graph nodes past its
// neighbour; the first entry cannot go up, the last not down; a checked
// graph node stays the one that removes its series.
TEST_F(TimeSeriesMoves, ChangeUnitMovesIndicatorsWithTheirRows) {
    frame->QueryContext().DisplayInfo.ShowYOY = true;
    ASSERT_TRUE(frame->AddAStock("600000.SH[浦发银行]"));
    addRows({{"营业收入", "zb_yysr_$rt"}, {"净利润", "zb_jlr_$rt"}});
    ASSERT_EQ(frame->QueryContext().IndicationList().size(), 4u);
    answer();
    const std::string revenue = cell(1, 0, 0), profit = cell(1, 0, 2), profitYoy = cell(1, 0, 3);
    ASSERT_NE(revenue, profit);
    ASSERT_EQ(graphNodes().size(), 4u);
    // The profit row is checked: its series is in the chart.
    frame->GraphTree()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    const std::size_t series = frame->ChartAdapter()->BinderList().size();

    TfrmTimeSeriesChgUnit dialog;
    dialog.SetMainFrame(frame.get());
    dialog.Indicators()->clearSelection();
    dialog.Indicators()->item(1)->setSelected(true);
    EXPECT_FALSE(dialog.DownButton()->isEnabled());
    EXPECT_TRUE(dialog.UpButton()->isEnabled());
    frame->QueryContext().isChanged = false;
    dialog.UpButton()->click();
    const auto& rows = frame->QueryContext().IndicationList();
    EXPECT_EQ(FieldText(rows[0]->Name), "净利润");
    EXPECT_EQ(rows[1]->SeriesType, TZrSeriesType::stYOY);
    EXPECT_EQ(FieldText(rows[2]->Name), "营业收入");
    EXPECT_EQ(dialog.Indicators()->item(0)->text(), QStringLiteral("净利润"));
    EXPECT_TRUE(dialog.Indicators()->item(0)->isSelected());
    EXPECT_FALSE(dialog.UpButton()->isEnabled());
    EXPECT_TRUE(frame->QueryContext().isChanged);
    EXPECT_EQ(cell(1, 0, 0), profit);
    EXPECT_EQ(cell(1, 0, 1), profitYoy);
    EXPECT_EQ(cell(1, 0, 2), revenue);
    EXPECT_EQ(graphNodes()[0], "净利润(元)");
    EXPECT_EQ(graphNodes()[2], "营业收入(元)");
    EXPECT_EQ(frame->GraphTree()->topLevelItem(0)->checkState(0), Qt::Checked);
    // Moving the first up again changes nothing.
    dialog.MoveSelected(-1);
    EXPECT_EQ(FieldText(rows[0]->Name), "净利润");

    // Unchecking the moved node takes its series away.
    frame->GraphTree()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_LT(frame->ChartAdapter()->BinderList().size(), series);

    dialog.DownButton()->click();
    EXPECT_EQ(FieldText(rows[0]->Name), "营业收入");
    EXPECT_EQ(FieldText(rows[2]->Name), "净利润");
    EXPECT_EQ(cell(1, 0, 0), revenue);
    EXPECT_EQ(graphNodes()[2], "净利润(元)");
}

// Up and Down in the stock list: with securities side by side, the
// security's column changes place in every band with its figures; alone,
// only the list and the query's order change.
TEST_F(TimeSeriesMoves, StockUpAndDownMoveTheSecuritysColumnsInEveryBand) {
    ASSERT_TRUE(frame->AddAStock("600000.SH[浦发银行]"));
    ASSERT_TRUE(frame->AddAStock("000001.SZ[平安银行]"));
    frame->SetMultiStock(true);
    addRows({{"营业收入", "zb_yysr_$rt"}});
    answer();
    TZrTimeSeriesGrid& grid = frame->GridView()->grid();
    ASSERT_EQ(grid.Band(1).ColumnCount(), 2);
    const Texts before{cell(1, 0, 0), cell(1, 1, 0), cell(2, 0, 0), cell(2, 1, 0)};
    ASSERT_NE(before[0], before[1]);

    // Nothing selected: nothing moves.
    ASSERT_EQ(frame->StockList()->currentRow(), -1);
    frame->MoveSelectedStock(-1);
    EXPECT_EQ(cell(1, 0, 0), before[0]);

    frame->StockList()->setCurrentRow(1);
    frame->MoveSelectedStock(-1);
    EXPECT_EQ(frame->StockList()->item(0)->text(), QStringLiteral("000001.SZ[平安银行]"));
    EXPECT_EQ(frame->StockList()->currentRow(), 0);
    EXPECT_EQ(FieldText(frame->QueryContext().SecurityItems()[0]->SecID), "000001.SZ");
    for (int band : {1, 2}) {
        EXPECT_EQ(grid.Band(band).Column(0).Caption, "平安银行") << band;
        EXPECT_EQ(grid.Band(band).Column(1).Caption, "浦发银行") << band;
    }
    EXPECT_EQ((Texts{cell(1, 0, 0), cell(1, 1, 0), cell(2, 0, 0), cell(2, 1, 0)}),
              (Texts{before[1], before[0], before[3], before[2]}));
    EXPECT_TRUE(grid.CheckGridDataIntegrated());
    // The moved security is the current one, its columns in bold.
    EXPECT_EQ(frame->QueryContext().ZelmCode, "000001.SZ");
    EXPECT_EQ(grid.Band(1).Column(0).Font.weight, 700);
    EXPECT_EQ(grid.Band(1).Column(1).Font.weight, 400);
    // A new answer in the new order fills the same places.
    answer();
    EXPECT_EQ(cell(1, 0, 0), before[1]);

    frame->SetMultiStock(false);
    frame->StockList()->setCurrentRow(0);
    frame->MoveSelectedStock(1);
    EXPECT_EQ(frame->StockList()->item(1)->text(), QStringLiteral("000001.SZ[平安银行]"));
    EXPECT_EQ(FieldText(frame->QueryContext().SecurityItems()[1]->SecID), "000001.SZ");
    EXPECT_EQ(frame->QueryContext().ZelmCode, "000001.SZ");
}

// Deleting one of three securities side by side takes only its columns and
// chart series: the others keep their figures and bindings, and no binding
// is left on a freed security. A later answer for the old query, whose
// columns no longer match, is refused and leaves the grid as it was.
TEST_F(TimeSeriesMoves, DeletingOneSecurityKeepsTheOthersAndARefusedAnswerKeepsTheGrid) {
    for (const char* s : {"600000.SH[浦发银行]", "000001.SZ[平安银行]", "600036.SH[招商银行]"})
        ASSERT_TRUE(frame->AddAStock(s));
    frame->SetMultiStock(true);
    addRows({{"营业收入", "zb_yysr_$rt"}});
    const std::string oldQuery = frame->QueryContext().GetCommandText();
    answer();
    // The row's graph node is checked: one series per security in the chart.
    ASSERT_FALSE(graphNodes().empty());
    frame->GraphTree()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    TZrTimeSeriesGrid& grid = frame->GridView()->grid();
    ASSERT_EQ(grid.Band(1).ColumnCount(), 3);
    const Texts kept{cell(1, 0, 0), cell(1, 2, 0), cell(2, 0, 0), cell(2, 2, 0)};
    ASSERT_FALSE(frame->ChartAdapter()->BinderList().empty());
    frame->Ask = [](const std::string&) { return true; };
    frame->StockList()->setCurrentRow(1);
    frame->DeleteSelectedStock();

    const TQueryContext& q = frame->QueryContext();
    ASSERT_EQ(q.SecurityItems().size(), 2u);
    ASSERT_EQ(grid.Band(1).ColumnCount(), 2);
    EXPECT_EQ(grid.Band(1).Column(1).Caption, "招商银行");
    EXPECT_TRUE(grid.CheckGridDataIntegrated());
    EXPECT_EQ((Texts{cell(1, 0, 0), cell(1, 1, 0), cell(2, 0, 0), cell(2, 1, 0)}), kept);
    for (const auto& b : frame->ChartAdapter()->BinderList()) {
        if (!b->Security)
            continue;
        const bool known = std::any_of(q.SecurityItems().begin(), q.SecurityItems().end(),
                                       [&](const auto& s) { return s.get() == b->Security; });
        EXPECT_TRUE(known);
        EXPECT_NE(FieldText(b->Security->SecID), "000001.SZ");
    }

    frame->DataResponsed(service.brokerAnswer(DataRequestBody(oldQuery)));
    ASSERT_EQ(grid.Band(1).ColumnCount(), 2);
    EXPECT_EQ((Texts{cell(1, 0, 0), cell(1, 1, 0), cell(2, 0, 0), cell(2, 1, 0)}), kept);

    // Clearing the list leaves no binding of a security.
    frame->ClearStocks();
    for (const auto& b : frame->ChartAdapter()->BinderList())
        EXPECT_EQ(b->Security, nullptr);
}

// The frame freed while it asks whether a stock goes (its page closed
// meanwhile) frees the question once and touches nothing after the answer.
TEST_F(TimeSeriesMoves, TheFrameFreedWhileItAsksIsNotTouchedAfter) {
    ASSERT_TRUE(frame->AddAStock("600000.SH[浦发银行]"));
    frame->show();
    QPointer<TframeTimeSeries> shown(frame.release());
    bool asked = false;
    testkit::whenModal([&](QWidget* AModal) {
        asked = dynamic_cast<QMessageBox*>(AModal) != nullptr;
        delete shown.data();
    });
    shown->DeleteSelectedStock();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(shown);
}
