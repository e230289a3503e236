// The analysis frames against the stand-in bond service: the base's worker
// reuse and its stop when a frame goes, the sector tree and lists, and the
// comparison frame's slots, checks, differences, layout and chart.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QTreeWidget>
#include <cmath>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/analysis/ui/tests/BAUiKit.h"
#include "bond/analysis/ui/uZrBABondSlots.h"
#include "bond/analysis/ui/ufrmBABondAnalyse.h"
#include "bond/analytics/ui/ufrmQMAMapFrame.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "testkit/NumberTexts.h"

namespace bond::analysis::ui::test {
namespace {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;

struct BAFrames : BAFixture {};

// A bare frame with one grid of the family. Its configuration is one the
// service does not have, so the download waits on the test's clock between
// its attempts, and a data worker waits for it before its post.
struct GridFrame : TfrmBABaseFrame {
    TZrB1GridView* view;
    std::string codes = "x";
    GridFrame(TBAEnv AEnv, const std::string& AConfig = "BABondGrid") : TfrmBABaseFrame(std::move(AEnv), nullptr) {
        view = new TZrB1GridView(this);
        view->b1Grid().ConfigName = AConfig;
        view->b1Grid().ReportName = "BABondGrid";
        view->b1Grid().OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) {
            ACommand += BABondGridParams({codes});
        };
        LoadGridConfig(*view, {});
    }
};

TEST_F(BAFrames, ASecondRequestBeforeThePostTakesTheWorkerAfterItANewOneAsks) {
    GridFrame frame(BAEnv(), "BANoSuchGrid");
    int done = 0;
    frame.codes = bonds[0];
    frame.QueryGridData(*frame.view, [&] { ++done; });
    frame.codes = bonds[1];
    frame.QueryGridData(*frame.view, [&] { ++done; });
    // The configuration's attempts run out on the clock; then the one worker posts.
    ASSERT_TRUE(Until([&] {
        clock.advance(60000);
        return done == 1 && manager->Running() == 0;
    }));
    EXPECT_EQ(Count("report name=BABondGrid"), 1u) << "one worker, one post";
    EXPECT_EQ(Last("report name=BABondGrid"), "report name=BABondGrid zelmcode=" + bonds[1]);

    // After the post a new worker asks.
    frame.codes = bonds[2];
    frame.QueryGridData(*frame.view, [&] { ++done; });
    ASSERT_TRUE(Until([&] { return done == 2 && manager->Running() == 0; }));
    EXPECT_EQ(Count("report name=BABondGrid"), 2u);
    EXPECT_EQ(Last("report name=BABondGrid"), "report name=BABondGrid zelmcode=" + bonds[2]);
}

TEST_F(BAFrames, AFrameFreedWhileItsWorkersRunGetsNoLateAnswer) {
    bool called = false;
    {
        auto frame = std::make_unique<GridFrame>(BAEnv());
        frame->codes = bonds[0];
        frame->QueryGridData(*frame->view, [&] { called = true; });
    }
    // The workers end on their own; nothing reaches the freed grid.
    ASSERT_TRUE(Until([&] { return manager->Running() == 0 && manager->Count() == 0; }));
    for (int i = 0; i < 20; ++i)
        manager->Window().pump();
    EXPECT_FALSE(called);
}

TEST_F(BAFrames, AQueryAskedBeforeTheLayoutsCameAsksOnceTheyCame) {
    // Without the wait a grid with no report yet would post "report name= ...".
    TfrmBABondAnalyse frame(BAEnv(), nullptr);
    for (const auto& [slot, item] : {std::pair{0, Entry(0)}, std::pair{1, Entry(1)}}) {
        Type(frame.pnlLeft->edtBond[std::size_t(slot)], item);
        ASSERT_TRUE(frame.IsSecurityIDInput(*frame.pnlLeft->edtBond[std::size_t(slot)]));
    }
    ASSERT_TRUE(frame.FBondGrid->b1Grid().ReportName.empty()) << "the layouts are still on their way";
    frame.btnQueryClick();
    // Not loading is not yet asked: the query waits for the layouts first.
    ASSERT_TRUE(Until([&] {
        return !frame.IsLoadData() && Count("report name=BABondGrid") > 0 && frame.DataGrid()->Nodes().Count() > 0;
    }));
    EXPECT_EQ(Last("report name=BABondGrid"), "report name=BABondGrid zelmcode=" + bonds[0] + "," + bonds[1]);
    EXPECT_EQ(Count("report name= "), 0u);
    EXPECT_GT(frame.DataGrid()->Nodes().Count(), 0);
}

TEST_F(BAFrames, TheSectorTreeLosesConvertiblesAndReposAndListsMembers) {
    QTreeWidget tree;
    FillBABondSectorTree(tree, context.get(), kBABondSectorMask);
    std::vector<std::string> texts;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        texts.push_back((*it)->text(0).toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"债券", "利率债", "固定利率债券", "浮动利率债券"}))
        << "转债类 with its child and 回购类 go; there is no 存款类";
    ASSERT_TRUE(tree.currentItem());
    EXPECT_EQ(tree.currentItem()->text(0).toStdString(), "利率债") << "the second node";

    // A system sector lists every member; a user's sector only known bonds.
    TZrB1GridView view;
    TZrB1Grid& grid = view.b1Grid();
    for (const char* c : {"序号", "代码", "名称"})
        grid.Columns().AddColumn(c);
    FillBAGridFromSector(context.get(), "固定利率债券", grid);
    ASSERT_EQ(grid.Nodes().Count(), 6);
    EXPECT_EQ(grid.Nodes().GetNode(0)->GetValue(1), bonds[0]);
    EXPECT_EQ(grid.Nodes().GetNode(0)->GetValue(2), names[0]);
    FillBAGridFromSector(context.get(), "我的债券", grid);
    ASSERT_EQ(grid.Nodes().Count(), 1);
    EXPECT_EQ(BAGridCodes(grid), (std::vector<std::string>{bonds[0]}));
    FillBAGridFromSector(context.get(), "没有这个板块", grid);
    EXPECT_EQ(grid.Nodes().Count(), 0);
}

struct Compare : BAFixture {
    std::unique_ptr<TfrmBABondAnalyse> frame;
    void SetUp() override {
        BAFixture::SetUp();
        frame = std::make_unique<TfrmBABondAnalyse>(BAEnv(), nullptr);
        ASSERT_TRUE(Until([&] {
            return frame->DataGrid()->Columns().ColumnCount() >= 42 && !frame->FBondGrid->b1Grid().ReportName.empty();
        }));
    }
    void TearDown() override {
        frame.reset();
        BAFixture::TearDown();
    }
    QLineEdit* Slot(int k) { return frame->pnlLeft->edtBond[std::size_t(k - 1)]; }
    bool Pick(int k, const std::string& AItems) {
        Type(Slot(k), AItems);
        return frame->IsSecurityIDInput(*Slot(k));
    }
};

TEST_F(Compare, PickedBondsFillConsecutiveSlotsAndARepeatIsRefused) {
    // Three bonds at slot 4: 4 and 5 filled, the third dropped.
    ASSERT_TRUE(Pick(4, Entry(0) + "," + Entry(1) + "," + Entry(2)));
    EXPECT_EQ(Slot(4)->text().toStdString(), Entry(0));
    EXPECT_EQ(Slot(5)->text().toStdString(), Entry(1));
    EXPECT_TRUE(frame->pnlLeft->chkBond[3]->isChecked());
    EXPECT_EQ(frame->pnlLeft->SelectBondList()[4], bonds[1]);

    ASSERT_TRUE(Pick(2, Entry(3)));
    // Slot 2's bond at slot 3: refused, nothing changes.
    EXPECT_FALSE(Pick(3, Entry(3)));
    EXPECT_EQ(boxes.back(), "债券[" + bonds[3] + "]重复!");
    EXPECT_EQ(frame->pnlLeft->SelectBondList()[2], "");
    // At slot 2 itself it is taken again.
    EXPECT_TRUE(Pick(2, Entry(3)));

    // Codes the cache does not know never reach a slot (nor a command).
    boxes.clear();
    EXPECT_FALSE(Pick(1, "999999.IB[无此债券]"));
    EXPECT_FALSE(Pick(1, bonds[0] + " zelmCode=x[注入]"));
    EXPECT_EQ(frame->pnlLeft->SelectBondList()[0], "");
    EXPECT_TRUE(boxes.empty());

    frame->pnlLeft->btnClearClick();
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(Slot(k)->text().toStdString(), kBAPrompt);
    EXPECT_FALSE(frame->pnlLeft->chkBond[3]->isChecked());
}

TEST_F(Compare, TheQueryChecksItsBenchmarkDatesAndBonds) {
    const auto run = [&](const QDate& ABegin, const QDate& AEnd) {
        boxes.clear();
        frame->dtpBeginDate->setDate(ABegin);
        frame->dtpEndDate->setDate(AEnd);
        frame->btnQueryClick();
        return boxes.empty() ? std::string() : boxes.back();
    };
    EXPECT_EQ(run(QDate(2026, 11, 1), QDate(2026, 12, 1)), "请选择基准债券");
    ASSERT_TRUE(Pick(1, Entry(0)));
    EXPECT_EQ(run(QDate(2026, 12, 2), QDate(2026, 12, 1)), "截止日期不能小于起始日期!");
    EXPECT_EQ(run(QDate(2023, 11, 30), QDate(2026, 12, 1)), "请选择三年内数据!") << "one day more than three years";
    // Exactly three years pass the date check; with the benchmark alone and no curve there is nothing to compare.
    EXPECT_EQ(run(QDate(2023, 12, 1), QDate(2026, 12, 1)), "请选择债券");
    EXPECT_EQ(Count("report name=BABondCompareAnalyse"), 0u);
}

TEST_F(Compare, DifferencesLayoutAndChartFollowTheRowsAndTheCurve) {
    ASSERT_TRUE(Pick(1, Entry(0)));
    ASSERT_TRUE(Pick(2, Entry(1) + "," + Entry(2)));
    // A curve of the picker's tree.
    frame->YCTree()->CurrentCurveId = "{C1}";
    frame->YCTree()->CurrentCurveName = "中债国债收益率曲线";
    frame->pnlLeft->chkYCName->setChecked(true);
    frame->dtpBeginDate->setDate(QDate(2026, 11, 1));
    frame->dtpEndDate->setDate(QDate(2026, 12, 1));
    std::vector<bool> states;
    frame->OnLoadData = [&](bool ALoading) { states.push_back(ALoading); };
    frame->btnQueryClick();
    ASSERT_TRUE(Until([&] { return !frame->IsLoadData(); }));
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_EQ(Last("report name=BABondCompareAnalyse"), "report name=BABondCompareAnalyse zelmCode=" + bonds[0] + "," +
                                                            bonds[1] + "," + bonds[2] +
                                                            " startDate=20261101 endDate=20261201 curveID={C1}");
    EXPECT_EQ(Last("report name=BABondGrid"),
              "report name=BABondGrid zelmcode=" + bonds[0] + "," + bonds[1] + "," + bonds[2]);

    TZrB1Grid& grid = *frame->DataGrid();
    ASSERT_GT(grid.Nodes().Count(), 10);
    // Bond 1's yield difference in basis points, cut to four decimals; the curve's for each bond.
    const auto cell = [&](int ARow, const std::string& AColumn) {
        return GetBACellText(grid, AColumn, grid.Nodes().GetNode(ARow));
    };
    for (int r = 0; r < grid.Nodes().Count(); ++r) {
        const double a = testkit::stodC(cell(r, "YTM0")), b = testkit::stodC(cell(r, "YTM1"));
        EXPECT_NEAR(testkit::stodC(cell(r, "diffYTM1")), std::trunc((b - a) * 100 * 10000) / 10000, 1e-9) << r;
        EXPECT_EQ(cell(r, "diffYTM0"), cell(r, "YTM0")) << "the benchmark's own values";
        const double curve = testkit::stodC(cell(r, "CurveYTM2")), y2 = testkit::stodC(cell(r, "YTM2"));
        EXPECT_NEAR(testkit::stodC(cell(r, "diffCurveYTM2")), std::trunc((y2 - curve) * 100 * 10000) / 10000, 1e-9);
    }
    // By yield in differences: the benchmark in per cent, the others against it, each with its curve.
    const widgets::TZrF9DataGridColumn* c1 = grid.GetColumn("diffYTM1");
    ASSERT_TRUE(c1 && c1->Visible());
    EXPECT_EQ(c1->Caption, "[" + names[1] + "-" + names[0] + "](bp)");
    EXPECT_EQ(grid.GetColumn("diffYTM0")->Caption, names[0] + "(%)");
    EXPECT_EQ(grid.GetColumn("diffCurveYTM1")->Caption, "[" + names[1] + "-收益率曲线](bp)");
    EXPECT_FALSE(grid.GetColumn("YTM1")->Visible());
    tzmchart::TZMChart& chart = *frame->wcChart;
    EXPECT_EQ(chart.Title(), "债券比较分析(收益率差值比较)");
    EXPECT_TRUE(base::ui::FindChartSeries(chart, c1->Caption));
    EXPECT_EQ(chart.AllSe().Series.size(), 6u) << "three bonds, each with its curve";

    // The picture for a person to look at: differences with a curve.
    frame->resize(1100, 700);
    frame->show();
    QApplication::processEvents();
    chart.Draw();
    QApplication::processEvents();
    EXPECT_TRUE(frame->wcChart->grab().toImage().save(
        QString::fromStdString((PictureFolder() / "ba-compare-difference-curve.png").string())));

    // Net prices in differences: the benchmark keeps its own prices; no request.
    const std::size_t asked = service.requests().size();
    frame->cbbComType->setCurrentIndex(1);
    EXPECT_EQ(frame->Unit(), "(元)");
    EXPECT_EQ(grid.GetColumn("diffNetPrice0")->Caption, names[0] + "(元)");
    EXPECT_TRUE(grid.GetColumn("diffNetPrice2")->Visible());
    EXPECT_EQ(chart.Title(), "债券比较分析(净价差值比较)");
    // Raw values by yield.
    frame->cbbComModel->setCurrentIndex(0);
    frame->cbbComType->setCurrentIndex(0);
    EXPECT_EQ(chart.Title(), "债券比较分析(收益率比较)");
    EXPECT_TRUE(grid.GetColumn("YTM1")->Visible());
    EXPECT_EQ(grid.GetColumn("YTM1")->Caption, names[1] + "(%)");
    EXPECT_EQ(grid.GetColumn("CurveYTM1")->Caption, names[1] + "收益率曲线(%)");
    EXPECT_EQ(service.requests().size(), asked);
}

TEST_F(Compare, QueryWhileLoadingStopsAndFramesLeaveTheLoadingState) {
    ASSERT_TRUE(Pick(1, Entry(0)));
    ASSERT_TRUE(Pick(2, Entry(1)));
    frame->btnQueryClick();
    EXPECT_TRUE(frame->IsLoadData());
    EXPECT_TRUE(frame->pnlLeft->lblLoadData->isVisibleTo(frame.get()));
    frame->btnQueryClick();
    EXPECT_FALSE(frame->IsLoadData()) << "stopped at once";
    EXPECT_TRUE(frame->pnlLeft->btnClear->isVisibleTo(frame.get()));
    ASSERT_TRUE(Until([&] { return manager->Running() == 0; }));
    EXPECT_EQ(frame->DataGrid()->Nodes().Count(), 0) << "the stopped answer is dropped";
}

}  // namespace
}  // namespace bond::analysis::ui::test
