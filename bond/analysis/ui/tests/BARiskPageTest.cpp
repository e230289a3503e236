// The risk-return page: the tool bar follows the scatter's loading state
// (caption, both exports), a click while loading stops the request, and the
// captions by language.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

#include "bond/analysis/ui/tests/BAUiKit.h"
#include "bond/analysis/ui/ufrmBARisk.h"
#include "bond/analysis/ui/ufrmBARiskGlobalMainPage.h"
#include "bond/base/ui/uZrB1Grid.h"

namespace bond::analysis::ui::test {
namespace {

// Opens a risk page on the fixture's manager and clock and checks its tool bar through a load that
// ends with rows, a stopped one and one without rows. Open builds the page, Choose puts a sector's
// bonds into the grid, and a click on the query button starts or stops the load. Requests are
// answered only while Until pumps events, so checks made right after a click see the loading
// state. TearDown destroys the page before the context and clock it was given go away.
struct RiskPage : BAFixture {
    std::unique_ptr<TfrmBARiskGlobalMainPage> page;
    void Open() {
        page = std::make_unique<TfrmBARiskGlobalMainPage>(nullptr, BAEnv());
        ASSERT_TRUE(Until([&] { return !page->Risk().DataGrid()->ReportName.empty(); }));
    }
    void TearDown() override {
        page.reset();
        BAFixture::TearDown();
    }
    void Choose(const std::string& AText) {
        QTreeWidget* tree = page->Risk().tvBondSector;
        const QList<QTreeWidgetItem*> found =
            tree->findItems(QString::fromStdString(AText), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << AText;
        tree->setCurrentItem(found.front());
        page->Risk().tvBondSectorDblClick();
    }
    std::string Caption() const { return page->btnQuery()->text().toStdString(); }
    // Not the opposite of ExportsOff: with one button on and the other off both return false, so a
    // half updated tool bar fails either check.
    bool ExportsOn() const { return page->btnExportExcel->isEnabled() && page->btnExportChart()->isEnabled(); }
    bool ExportsOff() const { return !page->btnExportExcel->isEnabled() && !page->btnExportChart()->isEnabled(); }
    // Both parts are needed: a stop clears the loading flag at once, while its request may still
    // be running.
    bool Ended() { return !page->Risk().IsLoadData() && manager->Running() == 0; }
};

TEST_F(RiskPage, ExportsFollowLoadsThatEndWithRowsAndAClickWhileLoadingStops) {
    Open();
    EXPECT_EQ(page->windowTitle().toStdString(), "风险收益散点图");
    EXPECT_EQ(page->MainFrame()->FrameName(), "BondRisk");
    EXPECT_EQ(page->GetToolButton(3)->FID, 3807);
    std::vector<std::string> menu;
    for (QAction* a : page->pmExportImg->actions())
        if (a->isVisible())
            menu.push_back(a->text().toStdString());
    EXPECT_EQ(menu, (std::vector<std::string>{"导出到Image", "导出到剪贴板"}));
    EXPECT_TRUE(ExportsOff()) << "nothing loaded yet";

    // The sector's rows alone do not turn the exports on; a load that ends with rows does.
    Choose("固定利率债券");
    ASSERT_EQ(page->Risk().DataGrid()->Nodes().Count(), 6);
    EXPECT_TRUE(ExportsOff());
    page->btnQuery()->click();
    EXPECT_EQ(Caption(), "停止数据");
    EXPECT_TRUE(ExportsOff()) << "off while loading";
    ASSERT_TRUE(Until([&] { return Ended(); }));
    EXPECT_EQ(Caption(), "提取数据");
    EXPECT_EQ(page->Risk().DataGrid()->Nodes().Count(), 6);
    EXPECT_TRUE(ExportsOn());

    // The next start turns them off; a click while loading stops and restores the caption.
    const std::size_t asked = Count("report name=BARisk");
    page->btnQuery()->click();
    EXPECT_EQ(Caption(), "停止数据");
    EXPECT_TRUE(ExportsOff());
    page->btnQuery()->click();
    EXPECT_EQ(Caption(), "提取数据");
    EXPECT_FALSE(page->Risk().IsLoadData());
    EXPECT_TRUE(ExportsOn()) << "the rows in hand are still there to export";
    // Lets the stopped request run out first, so that a late answer changing the caption would
    // show in the next check.
    ASSERT_TRUE(Until([&] { return manager->Running() == 0; }));
    EXPECT_EQ(Caption(), "提取数据") << "a stopped request leaves the caption alone";
    // The stopped request may or may not have reached the service, so the count is either asked or
    // asked + 1.
    EXPECT_LE(Count("report name=BARisk"), asked + 1);

    // A sector whose bonds the service does not know: the load ends without rows, exports stay off.
    context->bonds->security("999998.IB", "未知债券", "Z");
    context->bonds->sector("无报价债券", {"999998.IB"}, true);
    // The sector entered the cache after Open had built the page, so its node is added by hand for
    // Choose to find.
    new QTreeWidgetItem(page->Risk().tvBondSector, {QString::fromUtf8("无报价债券")});
    Choose("无报价债券");
    // This row comes from the sector's code list, not from the service; the load then empties the
    // grid.
    ASSERT_EQ(page->Risk().DataGrid()->Nodes().Count(), 1);
    page->btnQuery()->click();
    EXPECT_TRUE(ExportsOff());
    ASSERT_TRUE(Until([&] { return Ended(); }));
    // The fixture's time is 2026-12-29, and the request carries the day before.
    EXPECT_EQ(Last("report name=BARisk"), "report name=BARisk zelmCodes=999998.IB analyseDate=20261228");
    EXPECT_EQ(page->Risk().DataGrid()->Nodes().Count(), 0);
    EXPECT_EQ(Caption(), "提取数据");
    EXPECT_TRUE(ExportsOff());
}

TEST_F(RiskPage, EnglishCaptions) {
    // Set before Open, because the window title is checked on the page as built.
    context->configuration->locale = "ENU";
    Open();
    EXPECT_EQ(page->windowTitle().toStdString(), "Bond Risk");
    Choose("固定利率债券");
    page->btnQuery()->click();
    EXPECT_EQ(Caption(), "Stop Data");
    ASSERT_TRUE(Until([&] { return Ended(); }));
    EXPECT_EQ(Caption(), "Calc Data");
    EXPECT_TRUE(ExportsOn());
}

}  // namespace
}  // namespace bond::analysis::ui::test
