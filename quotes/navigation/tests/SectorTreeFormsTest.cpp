// The Qt windows of the sector tree, offscreen: the tree form mirrors its
// model (bold groups, double click and Enter) and the sector dialog lists
// the user's sectors once however often it is shown.

#include "quotes/navigation/ui/SectorTreeForms.h"

#include "quotes/navigation/PageContainers.h"
#include "quotes/navigation/ui/NavigationUiStartup.h"
#include "widgets/dialogs/ufrmHQIndexConfig.h"

#include "quotes/navigation/tests/NavKit.h"

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace quotes::navigation::test {
namespace {

struct Forms : ::testing::Test {
    TestHost host{400, 300, true};
    NavFrame frame;
    TGPSectorTree* widget = nullptr;
    Probe* target = nullptr;
    void SetUp() override {
        registerStartupWidgets();
        frame.AttachHost(&host);
        auto* stocks = frame.Add(frame.System(), "股票", 0, 1);
        frame.Add(stocks, "A股", 0, 2);
        frame.Add(frame.System(), "基金", 6, 1);
        frame.Add(frame.User(), kMyUserSector);
        frame.Add(frame.User(), "Mine");
        widget = new TGPSectorTree;
        widget->SetID(5);
        frame.AddGraphics(widget);
        target = new Probe(6);
        frame.AddGraphics(target);
        widget->AddRelateCodeWidget(6);
    }
};

TEST_F(Forms, TheTreeFormShowsGroupsInBoldAndHandsChoicesOn) {
    TFormSectorTree form(frame, *widget);
    form.OnFirstShow();
    ASSERT_EQ(form.treeSectors->topLevelItemCount(), 4);
    EXPECT_TRUE(form.ItemOf("股票")->font(0).bold());
    EXPECT_FALSE(form.ItemOf("基金")->font(0).bold());
    EXPECT_EQ(form.lblTip->text().toStdString(), "请双击选择板块");
    form.treeSectors->setCurrentItem(form.ItemOf("股票"));
    form.treeSectorsDblClick();
    EXPECT_EQ(target->Code().t, 0);
    form.treeSectorsKeyDown(Qt::Key_Return);
    EXPECT_EQ(target->Code().GetSectorName(), "股票");
    form.treeSectors->setCurrentItem(form.ItemOf("Mine"));
    form.treeSectorsDblClick();
    EXPECT_EQ(target->Code().GetSectorName(), "Mine");
    // A new user sector shows after a change of the user's sectors.
    frame.Add(frame.User(), "New");
    widget->SetVisible(true);
    form.OnUserConfigChange(1);
    EXPECT_EQ(form.treeSectors->topLevelItemCount(), 5);
}

TEST_F(Forms, TheSectorDialogListsEachUserSectorOnceAndCountsMembers) {
    auto* fund = static_cast<TypedSector*>(frame.NavSectorByName("基金").get());
    fund->AddElements({"510050.SH", "159915.SZ"});
    TfrmSectorSelect dialog(&frame);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "选择板块");
    EXPECT_EQ(dialog.treeSectors->topLevelItemCount(), 2);
    dialog.FormShow();
    dialog.FormShow();
    EXPECT_EQ(dialog.treeSectors->topLevelItemCount(), 4);
    dialog.treeSectors->setCurrentItem(dialog.ItemOf("基金"));
    EXPECT_EQ(dialog.GetSectorName(), "基金");
    // Without a cache no member is known: the count says so.
    EXPECT_EQ(dialog.lblCount->text().toStdString(), "总数[0]");
}

// The index bar's 指数栏设置 opens its dialog without a loop of its own; OK
// gives the bar the dialog's shown names (none the cache does not know).
TEST_F(Forms, TheIndexBarsSettingsOpenTheirDialogAndOkAppliesIt) {
    registerStartupQuoteNavigationUi();
    auto* bar = new TIndexBarContainer;
    bar->SetID(30);
    frame.AddGraphics(bar);
    auto* cell = new TIndexItemContainer;
    cell->SetID(31);
    cell->SetIndexName("000001.SH");
    cell->SetVisible(true);
    bar->AddChild(cell, true);
    bar->OnInitialize();
    ASSERT_EQ(bar->IndexList(), "000001.SH");
    const auto dialog = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<widgets::TfrmIndexConfig*>(w); d && d->isVisible())
                return d;
        return static_cast<widgets::TfrmIndexConfig*>(nullptr);
    };
    ASSERT_FALSE(dialog());
    bar->SetCustomize(true);
    widgets::TfrmIndexConfig* d = dialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle().toStdString(), "指数栏设置");
    EXPECT_TRUE(d->isModal());
    d->accept();
    EXPECT_EQ(bar->IndexList(), "");
}

}  // namespace
}  // namespace quotes::navigation::test
