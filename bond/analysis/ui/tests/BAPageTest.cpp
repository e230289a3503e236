// The analysis pages: their tool buttons, the bond picker in a slot, the
// export buttons after a load, and the chart's document.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <fstream>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/analysis/ui/tests/BAUiKit.h"
#include "bond/analysis/ui/uZrBABondSlots.h"
#include "bond/analysis/ui/ufrmBABondAnalyse.h"
#include "bond/analysis/ui/ufrmBABondFlow.h"
#include "bond/analysis/ui/ufrmBAMainFrame.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"

namespace bond::analysis::ui::test {
namespace {

// There is no SetUp here: a test calls Open() with the module it needs. The page goes before the
// base's TearDown because it is built from the fixture's environment.
struct Pages : BAFixture {
    std::unique_ptr<TfrmBAGlobalMainPage> page;
    // Returns once the module's grid has its report name, which comes with the layout. The grid
    // pointer is tested first, as a poll may find none.
    void Open(const std::string& AModule, int ADown) {
        page = std::make_unique<TfrmBAGlobalMainPage>(nullptr, BAEnv(), AModule, "页", "Page", ADown);
        ASSERT_TRUE(Until([&] {
            base::ui::TZrB1Grid* grid = page->MainFrame()->Module()->DataGrid();
            return grid && !grid->ReportName.empty();
        }));
    }
    void TearDown() override {
        page.reset();
        BAFixture::TearDown();
    }
    // Valid only on a page opened with "BondAnalyse"; the pointer is dereferenced unchecked.
    TfrmBABondAnalyse& Compare() { return *page->MainFrame()->BondAnalyse(); }
    QLineEdit* Slot(int k) { return Compare().pnlLeft->edtBond[std::size_t(k - 1)]; }
};

TEST_F(Pages, ToolButtonsLeadToTheFourPagesAndTheMainFrameMakesOneModule) {
    Open("BondAnalyse", 0);
    ASSERT_EQ(page->GetToolButtonCount(), 4);
    std::vector<int> commands;
    for (int i = 0; i < 4; ++i)
        commands.push_back(page->GetToolButton(i)->FID);
    // The vector fixes the order of the buttons as well as their ids.
    EXPECT_EQ(commands, (std::vector<int>{3803, 3801, 3804, 3807}));
    EXPECT_EQ(page->GetToolButton(3)->FNameCN, "债券风险收益散点图");
    // One past the last index gives null rather than a failure.
    EXPECT_EQ(page->GetToolButton(4), nullptr);
    EXPECT_TRUE(page->MainFrame()->GetModule("BondAnalyse"));
    EXPECT_FALSE(page->MainFrame()->GetModule("BondFlow"));
    EXPECT_FALSE(page->btnExportExcel->isEnabled());
    EXPECT_FALSE(page->btnExportImg->isEnabled());
    EXPECT_FALSE(TfrmBAMainFrame(BAEnv(), "NoSuchModule", nullptr).Module()) << "an unknown name makes none";
}

TEST_F(Pages, ThePickerFillsSlotsAndACancelEmptiesTheEdit) {
    Open("BondAnalyse", 0);
    // The picker below captures this variable by reference, so assigning to it changes the next
    // answer. An empty optional stands for a cancel.
    std::optional<std::vector<std::string>> answer = std::vector<std::string>{Entry(0), Entry(1), Entry(2)};
    page->MainFrame()->PickBonds = [&](QWidget*) { return answer; };
    page->MainFrame()->ZelmCodeInputForm(*Slot(2));
    EXPECT_EQ(Slot(2)->text().toStdString(), Entry(0)) << "the first bond stays in the clicked slot";
    EXPECT_EQ(Slot(3)->text().toStdString(), Entry(1));
    EXPECT_EQ(Slot(4)->text().toStdString(), Entry(2));
    // A refused pick and a cancel leave the edit empty; leaving it brings the prompt back.
    answer = std::vector<std::string>{Entry(1)};
    // Entry(1) already sits in slot 3, put there by the pick of three at slot 2, so slot 5 must
    // refuse it.
    page->MainFrame()->ZelmCodeInputForm(*Slot(5));
    EXPECT_EQ(boxes.back(), "债券[" + bonds[1] + "]重复!");
    EXPECT_EQ(Slot(5)->text().toStdString(), "");
    answer.reset();
    page->MainFrame()->ZelmCodeInputForm(*Slot(1));
    EXPECT_EQ(Slot(1)->text().toStdString(), "");
    // Index 1 is slot 2: the cancel at slot 1 left its neighbour's bond alone.
    EXPECT_EQ(Compare().pnlLeft->SelectBondList()[1], bonds[0]);
}

// The picker is modal: a page freed while it is up (the add-in's end, a
// closed master page) frees it with itself, and nothing is written after.
TEST_F(Pages, APageFreedWhileItsPickerIsUpTakesNoAnswer) {
    Open("BondAnalyse", 0);
    bool shown = false;
    // The timer has to be set before the picker opens, because ZelmCodeInputForm() blocks until
    // the dialog ends. It fires inside the dialog's own event loop and frees the page there.
    QTimer::singleShot(0, qApp, [&] {
        // Noted so that the test cannot pass without a picker having been up.
        shown = QApplication::activeModalWidget() != nullptr;
        page.reset();
    });
    // PickBonds is not set, so the real dialog comes up. After this call the page is gone, and
    // only the two locals may be touched.
    page->MainFrame()->ZelmCodeInputForm(*Slot(2));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(page);
}

TEST_F(Pages, ExportsStayOffAfterALoadWithoutRowsAndTheDocumentHoldsTheChart) {
    Open("BondAnalyse", 0);
    page->MainFrame()->PickBonds = [&](QWidget*) { return std::vector<std::string>{Entry(0), Entry(1)}; };
    page->MainFrame()->ZelmCodeInputForm(*Slot(1));
    Compare().pnlLeft->chkBond[1]->setChecked(true);
    // A weekend answers no rows.
    Compare().dtpBeginDate->setDate(QDate(2026, 11, 28));
    Compare().dtpEndDate->setDate(QDate(2026, 11, 29));
    page->btnCalcClick();
    // The button's text follows the loading state: it offers to stop during a load and to fetch
    // again afterwards.
    EXPECT_EQ(page->btnCalc->text().toStdString(), "停止数据");
    ASSERT_TRUE(Until([&] { return !Compare().IsLoadData(); }));
    EXPECT_EQ(page->btnCalc->text().toStdString(), "提取数据");
    EXPECT_EQ(Compare().DataGrid()->Nodes().Count(), 0);
    // A finished load is not enough for the exports; they need rows.
    EXPECT_FALSE(page->btnExportExcel->isEnabled());
    EXPECT_FALSE(page->btnExportImg->isEnabled());

    Compare().dtpBeginDate->setDate(QDate(2026, 11, 2));
    Compare().dtpEndDate->setDate(QDate(2026, 12, 1));
    page->btnCalcClick();
    // The row count is awaited too, since "not loading" may also hold before the request has gone
    // out.
    ASSERT_TRUE(Until([&] { return !Compare().IsLoadData() && Compare().DataGrid()->Nodes().Count() > 0; }));
    EXPECT_TRUE(page->btnExportExcel->isEnabled());
    EXPECT_TRUE(page->btnExportImg->isEnabled());

    // The document: the chart's picture with the source strip below, the chart's caption back afterwards.
    page->resize(1000, 700);
    page->show();
    QApplication::processEvents();
    tzmchart::TZMChart& chart = *Compare().wcChart;
    const std::string caption = chart.DataSource();
    // Taken before the export, as the measure for the picture in the document.
    const QSize size = chart.size();
    saveAs = dir / "chart.docx";
    page->mniExportToWordClick();
    ASSERT_TRUE(std::filesystem::exists(saveAs));
    EXPECT_EQ(chart.DataSource(), caption);
    const std::filesystem::path script = dir / "docx.py";
    // A docx is a zip archive with its pictures under word/media. In a PNG, bytes 16 to 23 hold
    // width and height as big-endian 32-bit numbers, after the signature and the first chunk's
    // length and type.
    std::ofstream(script) << "import sys, zipfile, struct\n"
                             "z = zipfile.ZipFile(sys.argv[1])\n"
                             "pngs = [n for n in z.namelist() if n.startswith('word/media/')]\n"
                             "d = z.read(pngs[0])\n"
                             "w, h = struct.unpack('>II', d[16:24])\n"
                             "print(len(pngs), w, h, 'graphicData' in z.read('word/document.xml').decode())\n";
    std::string out;
    if (FILE* p = popen(("/usr/bin/python3 '" + script.string() + "' '" + saveAs.string() + "' 2>&1").c_str(), "r")) {
        char buf[256];
        while (std::size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    int pictures = 0, w = 0, h = 0;
    char graphic[8] = {};
    // All four fields must be read, so a Python error fails here with its text. The limit of 7
    // characters leaves room for the terminating zero in the buffer of 8.
    ASSERT_EQ(std::sscanf(out.c_str(), "%d %d %d %7s", &pictures, &w, &h, graphic), 4) << out;
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(w, size.width());
    EXPECT_GT(h, size.height()) << "the strip below";
    EXPECT_STREQ(graphic, "True");
    // The strip is in the chart's corner colour with red "Zelm" in it.
    const QImage picture = BAChartPicture(chart);
    int red = 0;
    // Starting at the chart's own height leaves only the strip, so red lines in the chart are not
    // counted. Pure red (255, 0, 0) adds one, white (255, 255, 255) fails the green limit and adds
    // none.
    for (int y = size.height(); y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            red += picture.pixelColor(x, y).red() > 200 && picture.pixelColor(x, y).green() < 80;
    EXPECT_GT(red, 5);

    // A folder that is not there: the writer's error, no document.
    boxes.clear();
    saveAs = dir / "missing" / "chart.docx";
    page->mniExportToWordClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(saveAs));
}

TEST_F(Pages, TheLiquidityPageTurnsItsExportOffWhenASectorIsListed) {
    // The Excel button goes through three states: on when the page opens, off once a sector's
    // members are listed, and on again when the ranking has come.
    Open("BondFlow", 2);
    EXPECT_FALSE(page->btnExportImg->isVisibleTo(page.get()));
    EXPECT_TRUE(page->btnExportExcel->isEnabled());
    TfrmBABondFlow& flow = *page->MainFrame()->BondFlow();
    const auto found =
        flow.tvBondSector->findItems(QString::fromUtf8("浮动利率债券"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    flow.tvBondSector->setCurrentItem(found.front());
    flow.tvBondSectorDblClick();
    EXPECT_FALSE(page->btnExportExcel->isEnabled());
    page->btnCalcClick();
    // The two rows are this sector's bonds, so the wait ends on its ranking and not merely on the
    // end of loading.
    ASSERT_TRUE(Until([&] { return !flow.IsLoadData() && flow.DataGrid()->Nodes().Count() == 2; }));
    EXPECT_TRUE(page->btnExportExcel->isEnabled());
}

}  // namespace
}  // namespace bond::analysis::ui::test
