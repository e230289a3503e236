// The sensitivity, risk-return and liquidity frames against the stand-in:
// what they send, what their checks refuse, the tabs and workbook of the
// sensitivity, the scatter's choices on the rows in hand and the weights.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <fstream>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/analysis/ui/tests/BAUiKit.h"
#include "bond/analysis/ui/uZrBABondSlots.h"
#include "bond/analysis/ui/ufrmBABondFlow.h"
#include "bond/analysis/ui/ufrmBABondSensitivity.h"
#include "bond/analysis/ui/ufrmBARisk.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "export/zmcombo/uZrZMComboBox.h"

namespace bond::analysis::ui::test {
namespace {

using base::ui::TZrB1Grid;

// Writes the script to check.py in the given folder, runs it through the shell with one argument
// and returns what it printed. Error output is merged in, so a Python traceback ends up in the
// compared text and shows in the failed check. The result is empty if the pipe cannot be opened.
std::string Python(const std::filesystem::path& ADir, const std::string& AScript, const std::string& AArg) {
    const std::filesystem::path script = ADir / "check.py";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the interpreter opens it.
    std::ofstream(script) << AScript;
    std::string out;
    if (FILE* p = popen(("/usr/bin/python3 '" + script.string() + "' '" + AArg + "' 2>&1").c_str(), "r")) {
        char buf[512];
        // The buffer has no terminating zero, so it is appended by the count fread returns; a
        // count of 0 ends the loop.
        while (std::size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The frame is built from the fixture's BAEnv(), so it is made after the base's SetUp and freed
// before the base's TearDown.
struct Sensitivity : BAFixture {
    std::unique_ptr<TfrmBABondSensitivity> frame;
    void SetUp() override {
        BAFixture::SetUp();
        frame = std::make_unique<TfrmBABondSensitivity>(BAEnv(), nullptr);
    }
    void TearDown() override {
        frame.reset();
        BAFixture::TearDown();
    }
    // Slots count from 1 here and edtBond from 0. The text is typed first and then put through the
    // frame's own check. A failed ASSERT leaves only this helper; the calling test goes on.
    void Pick(int k, const std::string& AItems) {
        QLineEdit* edit = frame->pnlLeft->edtBond[std::size_t(k - 1)];
        Type(edit, AItems);
        ASSERT_TRUE(frame->IsSecurityIDInput(*edit));
    }
};

TEST_F(Sensitivity, ThePriceGridGoesOutTwoBondsGetTwoTabsAndTwoSheets) {
    // Both entries go into slot 1's edit as one comma-separated text; the second bond is expected
    // to have moved on to slot 2.
    Pick(1, Entry(0) + "," + Entry(1));
    EXPECT_TRUE(frame->pnlLeft->chkBond[0]->isChecked()) << "slot 1 is ticked as well";
    // With the net price at 100, a change of 5 gives 95 to 105, and steps of 0.5 give (105 - 95) /
    // 0.5 + 1 = 21 prices for a bond.
    frame->edtChangeArea->setValue(5);
    frame->edtSpace->setValue(0.5);
    frame->btnQueryClick();
    // The loading flag can drop while a worker is still ending, as it does when a query is
    // stopped, so both conditions are awaited.
    ASSERT_TRUE(Until([&] { return !frame->IsLoadData() && manager->Running() == 0; }));
    // The whole command is compared, including its order of parameters and the blank at its end.
    EXPECT_EQ(Last("report name=BABondSensitivity"), "report name=BABondSensitivity zelmCodes=" + bonds[0] + "," +
                                                         bonds[1] +
                                                         " balanceDate=20261228 minNetPrice=95 maxNetPrice=105 "
                                                         "priceInterval=0.5 ");
    ASSERT_EQ(frame->DataGrid()->Nodes().Count(), 42) << "21 prices for each bond";
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(frame->pgeDataMain->isTabVisible(t), t < 2) << t;
    EXPECT_EQ(frame->pgeDataMain->tabText(1).toStdString(), names[1]);
    // The null check stands first so that a poll made before the tab has its grid counts as "not
    // yet" instead of dereferencing null.
    ASSERT_TRUE(Until([&] { return frame->TabGrid(0) && frame->TabGrid(0)->b1Grid().Nodes().Count() == 21; }));
    frame->pgeDataMain->setCurrentIndex(1);
    ASSERT_TRUE(Until([&] { return frame->TabGrid(1)->b1Grid().Nodes().Count() == 21; }));
    EXPECT_EQ(frame->wcChart->AllSe().Series.size(), 2u);
    EXPECT_EQ(frame->wcChart->Title(), "债券敏感性分析(净价 - 收益率)");

    // The workbook, read back: a sheet per bond, captions, numbered rows, the source three rows below.
    saveAs = dir / "sensitivity.xls";
    // The box text is read only when there is one, since back() on an empty vector is undefined.
    ASSERT_TRUE(frame->WriteWorkbook()) << (boxes.empty() ? std::string() : boxes.back());
    // One line is printed for a sheet: name, row count, caption, first row number, name in the
    // last price row, source text, the row number's cell type and whether the first price row
    // holds a figure. Captions take row 0, the 21 prices rows 1 to 21 and the source row 21 + 3 =
    // 24, hence 25 rows.
    const std::string out = Python(dir.path(),
                                   "import sys, xlrd\n"
                                   "b = xlrd.open_workbook(sys.argv[1])\n"
                                   "for s in b.sheets():\n"
                                   "    print(s.name, s.nrows, s.cell_value(0, 1), int(s.cell_value(1, 0)), "
                                   "s.cell_value(21, 1), s.cell_value(s.nrows - 1, 0), s.cell_type(1, 0), "
                                   "2 in [s.cell_type(1, c) for c in range(2, s.ncols)])\n",
                                   saveAs.string());
    // The caption comes from the grid, so the check follows the downloaded layout rather than a
    // fixed text.
    const std::string caption = frame->DataGrid()->Columns().GetColumn(1)->Caption;
    // Row numbers and figures are numbers (type 2), as the pricing page's are.
    EXPECT_EQ(out, names[0] + " 25 " + caption + " 1 " + names[0] + " 数据来源：Zelm资讯 2 True\n" + names[1] + " 25 " +
                       caption + " 1 " + names[1] + " 数据来源：Zelm资讯 2 True\n");

    // A file that cannot be written: the writer's error, no file left.
    boxes.clear();
    saveAs = dir / "no-such-folder" / "s.xls";
    EXPECT_FALSE(frame->WriteWorkbook());
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 is a "starts with" test; the writer's own wording after the prefix is
    // left open.
    EXPECT_EQ(boxes[0].rfind("导出失败: ", 0), 0u) << boxes[0];
    EXPECT_FALSE(std::filesystem::exists(saveAs));
}

// A bond's name is the service's: an "&" in it shows as itself, not as a
// mnemonic of its tab.
TEST_F(Sensitivity, ABondsNameShowsOnItsTabAsItsCharacters) {
    // The name in brackets differs from the bond's name in the fixture, which shows that the tab
    // takes its name from the slot's text.
    Pick(1, bonds[0] + "[A&B]");
    frame->btnQueryClick();
    ASSERT_TRUE(Until([&] { return !frame->IsLoadData() && manager->Running() == 0; }));
    ASSERT_TRUE(frame->pgeDataMain->isTabVisible(0));
    // Qt draws "&&" in a tab's text as one "&", while tabText() returns the text with both.
    EXPECT_EQ(frame->pgeDataMain->tabText(0).toStdString(), "A&&B");
}

TEST_F(Sensitivity, ChecksRefuseBeforeAnythingIsAskedAndLimitsHold) {
    frame->btnQueryClick();
    EXPECT_EQ(boxes.back(), "请选择债券");
    // Slot 2 alone gets past the bond check: the next refusal is already about the prices, so no
    // bond is needed in slot 1.
    Pick(2, Entry(0));
    // 150 around a net price of 100 would put the lower end at -50.
    frame->edtChangeArea->setValue(150);
    frame->btnQueryClick();
    EXPECT_EQ(boxes.back(), "'变动幅度'不能大于'净价价格'");
    frame->edtChangeArea->setValue(0);
    frame->btnQueryClick();
    EXPECT_EQ(boxes.back(), "变动幅度不能小于等于0");
    // Counted after all three refusals, so a check that showed its message and still posted would
    // be caught here.
    EXPECT_EQ(Count("report name=BABondSensitivity"), 0u);

    // Typed: 250 goes back to 200; signs do nothing.
    frame->edtChangeArea->findChild<QLineEdit*>()->selectAll();
    // The keys go to the spin box's inner edit because setValue would bypass the handling of typed
    // text. The selection makes them replace the old value.
    QTest::keyClicks(frame->edtChangeArea->findChild<QLineEdit*>(), "250");
    EXPECT_EQ(frame->edtChangeArea->value(), 200);
    frame->edtNetPrice->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(frame->edtNetPrice->findChild<QLineEdit*>(), "-");
    EXPECT_EQ(frame->edtNetPrice->value(), 100);
    // Here the value is set by code and not typed; the box's own maximum brings 250 down to 200.
    frame->edtSpace->setValue(250);
    EXPECT_EQ(frame->edtSpace->value(), 200);
}

struct Risk : BAFixture {
    std::unique_ptr<TfrmBARisk> frame;
    void SetUp() override {
        BAFixture::SetUp();
        frame = std::make_unique<TfrmBARisk>(BAEnv(), nullptr);
        // The report name comes with the downloaded layout; the tests start only once the grid
        // knows which report to ask for.
        ASSERT_TRUE(Until([&] { return !frame->DataGrid()->ReportName.empty(); }));
    }
    void TearDown() override {
        frame.reset();
        BAFixture::TearDown();
    }
    // Sectors are nested, so the search is recursive. This only makes the node current; listing
    // its bonds takes a separate tvBondSectorDblClick().
    void Choose(QTreeWidget* ATree, const std::string& AText) {
        const QList<QTreeWidgetItem*> found =
            ATree->findItems(QString::fromStdString(AText), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << AText;
        ATree->setCurrentItem(found.front());
    }
    // Gives the y values in point order, so that two states of the chart can be compared. It needs
    // a plotted series, as front() on an empty list is undefined.
    std::vector<double> Ys() {
        std::vector<double> ys;
        for (const tzmchart::TData& d : frame->wcScatter->AllSe().Series.front()->Data)
            ys.push_back(d.y);
        return ys;
    }
};

TEST_F(Risk, ASectorsBondsArePlottedAndChoicesWorkOnTheRowsInHand) {
    // A node with children lists nothing and asks nothing.
    Choose(frame->tvBondSector, "利率债");
    frame->tvBondSectorDblClick();
    EXPECT_EQ(frame->DataGrid()->Nodes().Count(), 0);
    frame->QueryData();
    EXPECT_EQ(boxes.back(), "请先选择需要分析的板块!");

    Choose(frame->tvBondSector, "固定利率债券");
    frame->tvBondSectorDblClick();
    // The members are there as soon as the double click returns, without a wait. QueryData() then
    // takes its codes from these rows, in their order.
    ASSERT_EQ(frame->DataGrid()->Nodes().Count(), 6);
    frame->QueryData();
    ASSERT_TRUE(Until([&] { return !frame->IsLoadData() && manager->Running() == 0; }));
    std::string codes;
    for (int i = 0; i < 6; ++i)
        codes += (i ? "," : "") + bonds[std::size_t(i)];
    EXPECT_EQ(Last("report name=BARisk"), "report name=BARisk zelmCodes=" + codes + " analyseDate=20261228");
    tzmchart::TZMChart& chart = *frame->wcScatter;
    EXPECT_EQ(chart.Title(), "(固定利率债券板块)债券收益率 － 剩余期限");
    EXPECT_EQ(chart.AxBottom().Title, "剩余期限(年)");
    EXPECT_EQ(chart.AllAx().AxisUnitString().rfind("收益率(%)", 0), 0u);
    ASSERT_EQ(chart.AllSe().Series.size(), 1u);
    ASSERT_EQ(chart.AllSe().Series.front()->Data.size(), 6u);
    EXPECT_EQ(frame->HintOf(chart.AllSe().Series.front()->Data.front().ob).rfind("债券代码:     ", 0), 0u);

    // The frame gets its size and handles its events before the drawing, so the chart is laid out
    // when it is grabbed. Only the saving is checked; the picture is for the eye.
    frame->resize(1000, 640);
    frame->show();
    QApplication::processEvents();
    chart.Draw();
    QApplication::processEvents();
    EXPECT_TRUE(
        chart.grab().toImage().save(QString::fromStdString((PictureFolder() / "ba-risk-scatter.png").string())));

    // Volatility against term: both drop-downs; 10 to 60 days moves the points, asking nothing.
    const std::size_t asked = service.requests().size();
    // Index 4 needs both panels and index 2 neither, so the pair is seen in both states before
    // index 1 is tested.
    frame->cmbCompare->setCurrentIndex(4);
    EXPECT_TRUE(frame->RzPanel4->isVisibleTo(frame.get()) && frame->RzPanel5->isVisibleTo(frame.get()));
    frame->cmbCompare->setCurrentIndex(2);
    EXPECT_FALSE(frame->RzPanel4->isVisibleTo(frame.get()) || frame->RzPanel5->isVisibleTo(frame.get()));
    frame->cmbCompare->setCurrentIndex(1);
    EXPECT_TRUE(frame->DataGrid()->GetColumn("waveRateNetPrice10")->Visible());
    EXPECT_EQ(frame->DataGrid()->GetColumn("ReturnRate")->Caption, "到期收益率(%)");
    const std::vector<double> ten = Ys();
    frame->cmbCalcSpace->setCurrentIndex(2);
    EXPECT_EQ(frame->WaveSpace(), TWaveRateSpace::ws60Day);
    // Vectors differ as soon as one point does, so a bond whose two volatilities happen to agree
    // does no harm.
    EXPECT_NE(Ys(), ten);
    EXPECT_TRUE(frame->DataGrid()->GetColumn("waveRateNetPrice60")->Visible());
    EXPECT_FALSE(frame->DataGrid()->GetColumn("waveRateNetPrice10")->Visible());
    // The same count as before the first choice: all four changes of the drop-downs were served
    // from the loaded rows.
    EXPECT_EQ(service.requests().size(), asked);

    // Another day clears the rows.
    frame->dtpTradeDate->setDate(QDate(2026, 12, 1));
    EXPECT_EQ(frame->DataGrid()->Nodes().Count(), 0);
}

// This frame has two grids, one for the sector's members and one for the ranking. Each has its own
// layout, so SetUp waits for both report names.
struct Flow : BAFixture {
    std::unique_ptr<TfrmBABondFlow> frame;
    void SetUp() override {
        BAFixture::SetUp();
        frame = std::make_unique<TfrmBABondFlow>(BAEnv(), nullptr);
        ASSERT_TRUE(Until(
            [&] { return !frame->DataGrid()->ReportName.empty() && !frame->FBondGrid->b1Grid().ReportName.empty(); }));
    }
    void TearDown() override {
        frame.reset();
        BAFixture::TearDown();
    }
};

TEST_F(Flow, WeightsStayAtAHundredPerCentAndTheRankingComesForTheSector) {
    EXPECT_EQ(frame->cbbIndex->Text(), kBAInitialWeights);
    frame->cbbIndexCloseUp();
    EXPECT_EQ(frame->cbbIndex->Text(), "成交量权重: 30.00%; 成交天数权重: 30.00%; 换手率权重: 40.00%");
    // 80 + 30 is 110 and would leave -10 for the turnover rate. The refusal settles on 40, 30 and
    // 30, which again make 100, and not on the earlier 30, 30 and 40.
    frame->edtVolumeWeight->setValue(80);
    EXPECT_EQ(boxes.back(), "权重不能为负数!");
    EXPECT_EQ(frame->edtVolumeWeight->value(), 40);
    EXPECT_EQ(frame->edtTradeDaysWeight->value(), 30);
    EXPECT_EQ(frame->lblValue->text().toStdString(), "30");
    // An accepted change recomputes the rest as 100 - 30 - 30 = 40, here written with two
    // decimals.
    frame->edtVolumeWeight->setValue(30);
    EXPECT_EQ(frame->lblValue->text().toStdString(), "40.00");

    // Nothing is asked before a sector's bonds are listed.
    frame->QueryData();
    EXPECT_EQ(boxes.back(), "请先选择需要分析的板块!");
    const QList<QTreeWidgetItem*> found =
        frame->tvBondSector->findItems(QString::fromUtf8("固定利率债券"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    frame->tvBondSector->setCurrentItem(found.front());
    bool listed = false;
    // The flag is checked right after the double click, so the handler has to be called within it
    // and not later from the event loop.
    frame->OnBondSectorDblClick = [&](TfrmBABondFlow&) { listed = true; };
    frame->tvBondSectorDblClick();
    EXPECT_TRUE(listed);
    ASSERT_EQ(frame->FBondGrid->b1Grid().Nodes().Count(), 6);
    // The frame is never shown in this test. isVisibleTo() tells whether the grid would show along
    // with it, where isVisible() would be false.
    EXPECT_TRUE(frame->FBondGrid->isVisibleTo(frame.get()));
    // Equal dates are a valid period of one day; the end of the test moves the start one day past
    // the end and is refused.
    frame->dtpStart->setDate(QDate(2026, 12, 1));
    frame->dtpEnd->setDate(QDate(2026, 12, 1));
    frame->QueryData();
    ASSERT_TRUE(Until([&] { return !frame->IsLoadData() && manager->Running() == 0; }));
    std::string codes;
    for (int i = 0; i < 6; ++i)
        codes += (i ? "," : "") + bonds[std::size_t(i)];
    // The weights are edited in per cent and sent as fractions: 30 becomes 0.3 and 40 becomes 0.4.
    EXPECT_EQ(Last("report name=BABondFlow"), "report name=BABondFlow zelmCodeList=" + codes +
                                                  " beginDate=20261201 endDate=20261201 volumeWeight=0.3 "
                                                  "tradeDaysWeight=0.3 turnoverRateWeight=0.4 ");
    EXPECT_EQ(frame->DataGrid()->Nodes().Count(), 6);
    // Once the ranking has come its grid takes the place of the member list.
    EXPECT_TRUE(frame->FDataGrid->isVisibleTo(frame.get()));
    EXPECT_FALSE(frame->FBondGrid->isVisibleTo(frame.get()));

    frame->dtpStart->setDate(QDate(2026, 12, 2));
    frame->QueryData();
    EXPECT_EQ(boxes.back(), "起始日期大于截止日期");
}

}  // namespace
}  // namespace bond::analysis::ui::test
