/*
 * Drives the bond-quote forms, their dialogs and the base frame against a recording service, and
 * checks the exact command texts, the grid contents and what happens when a window goes away
 * early. A form queries through worker threads whose answers are posted back, so a test either
 * pumps until the answer has been handed over or waits without pumping to hold it back. The
 * fixture's "now" stands in for the server clock and decides the dates and trading hours in the
 * commands. Most tests wait for the downloaded column layout before they look at a grid. The
 * filter dialog's tests need neither the service nor the fixture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1Hint.h"
#include "bond/quotes/tests/BQTestKit.h"
#include "bond/quotes/uZrBQGlobal.h"
#include "bond/quotes/ui/tests/BQUiKit.h"
#include "bond/quotes/ui/ufrmBQBaseFrame.h"
#include "bond/quotes/ui/ufrmBQBestQuoteForm.h"
#include "bond/quotes/ui/ufrmBQBestQuoteFormFunctions.h"
#include "bond/quotes/ui/ufrmBQFilter.h"
#include "bond/quotes/ui/ufrmBQHistoryForms.h"
#include "bond/quotes/ui/ufrmBQQuoteDetailForms.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "platform/file/AtomicFile.h"
#include "testkit/Paths.h"
#include "testkit/WaitFor.h"

namespace bond::quotes::ui {
namespace {

using namespace std::chrono_literals;

// The exact text expected while the filters are untouched; the base-frame test also sends it as it
// stands. The double spaces count in the comparison, and the empty "cb=" agrees with a fifth band
// that shows no column.
const std::string kBestQuoteCommand =
    "report name=BestQuoteReport3  base=code,name,remainYear bid=bidPart,bidVolume,bidPrice,bidYield "
    "ask=askYield,askPrice,askVolume,askPart deal=dealDate,dealPrice,change,dealYield cb= bondtype=全部债券 "
    "couponType=全部债券 priority=1 bondCredit=全部评级 companyCredit=全部评级 CreditVer=1";

// Walks one form from its layout download through the main query, a selected bond's detail tabs
// and the code filter to the refresh timer. The steps build on each other: the detail requests
// need a selected row, which needs a filled grid.
TEST_F(BQForms, BestQuoteFormShowsTheMarket) {
    std::unique_ptr<TfrmBQBestQuoteForm> form(TfrmBQBestQuoteForm::Create<TfrmBQBestQuoteForm>(FormEnv(), nullptr));
    ASSERT_TRUE(Laid(*form));
    EXPECT_EQ(Commands("ui name=GetGridInfo").size(), 1u) << "a fresh folder downloads the layouts";
    EXPECT_EQ(Last("ui name=GetGridInfo").id, 0);
    TZrBQGrid& grid = form->MainGrid()->bqGrid();
    ASSERT_EQ(grid.Bands().Count(), 5);
    EXPECT_EQ(Captions(grid).front(), "序号");
    EXPECT_EQ(grid.Bands().GetBand(4)->Count(), 0) << "hidden columns are not added";
    // Column 0 is the serial number and "base=" names three fields, so columns 0 to 3 belong to
    // the first band. Column 4 is the first of the bid band and scrolls.
    EXPECT_TRUE(grid.Columns().GetColumn(1)->IsFixed);
    EXPECT_FALSE(grid.Columns().GetColumn(4)->IsFixed);
    // Creating the form sets the one-minute interval but does not start the timer.
    EXPECT_FALSE(form->tmMain->isActive());
    EXPECT_EQ(form->tmMain->interval(), 60000);

    form->QueryMainGrid();
    EXPECT_EQ(form->GetMainGridCMD(), kBestQuoteCommand);
    ASSERT_TRUE(Filled(form->MainGrid(), 10));
    // rfind from position 0 can match only at the very start, so this is a starts-with test; the
    // time after the label is left open.
    EXPECT_EQ(grid.Bands().GetBand(0)->Caption.rfind("报价时间：", 0), 0u) << grid.Bands().GetBand(0)->Caption;
    EXPECT_FALSE(grid.Nodes().GetNode(grid.Nodes().Count() - 1)->Sortable);
    const auto request = Last("report name=BestQuoteReport3");
    EXPECT_EQ(request.dataSource, 1);
    EXPECT_EQ(request.module, "BQ");

    // A bond selected: its today's quote detail.
    grid.SetCurrentNode(grid.Nodes().GetNode(1));
    // The code is read from the row itself, so the expected commands below follow whatever the
    // service's canned rows hold.
    const std::string code = BQNodeCode(grid, grid.Nodes().GetNode(1));
    ASSERT_TRUE(Filled(form->DetailGrid(0), 6));
    EXPECT_EQ(Last("report name=BestQuotedDetail").command, "report name=BestQuotedDetail zelmCode=" + code);
    EXPECT_EQ(Last("report name=BestQuotedDetail").dataSource, 0);
    // Changing the tab is enough to send that tab's request for the bond already selected; no
    // query is called here.
    form->RzPageControl1->setCurrentIndex(5);
    ASSERT_TRUE(Filled(form->DetailGrid(5), 1));
    EXPECT_EQ(Last("report name=B1.BQ.Recent1MonthBondHQHistoryDetail2").command,
              "report name=B1.BQ.Recent1MonthBondHQHistoryDetail2 version=1 zelmCode=" + code);

    // A picture with real-looking rows, for a person to look at.
    form->resize(1100, 640);
    form->show();
    form->MainGrid()->refresh();
    QApplication::processEvents();
    const QString folder = QString::fromStdString((testkit::binDir().parent_path() / "bond-quotes").string());
    // Saving a pixmap does not create missing folders, so the path has to exist before the grab is
    // saved.
    QDir().mkpath(folder);
    EXPECT_TRUE(form->grab().save(folder + "/best-quote.png"));

    // Codes: one character is not sent; the refresh runs in trading hours only.
    form->edtBondCode->setText("0");
    EXPECT_EQ(form->GetMainGridCMD().find("zelmcode"), std::string::npos);
    form->edtBondCode->setText("08");
    // The blanks on both sides make sure that the whole value is "08" and that it stands as a part
    // of its own.
    EXPECT_NE(form->GetMainGridCMD().find(" zelmcode=08 "), std::string::npos);
    const std::size_t before = Commands("report name=BestQuoteReport3").size();
    // The timer's handler is called directly under a set clock, which spares the test a minute's
    // wait. At 18:00 the count stays as it was, at 17:59 it grows by one, so 18:00 itself is
    // already outside trading hours.
    now = ServerMoment(18, 0);
    form->tmMainTimer();
    EXPECT_EQ(Commands("report name=BestQuoteReport3").size(), before);
    now = ServerMoment(17, 59);
    form->tmMainTimer();
    ASSERT_TRUE(PumpUntil([&] { return Commands("report name=BestQuoteReport3").size() == before + 1; }));
}

// Checks the rule that item 0, "all", excludes the other items. What a set of ticks turns into
// depends on the selection remembered from the call before, so the order of the checks matters.
TEST_F(BQForms, TheTickListsMeanAllAsItemZero) {
    std::unique_ptr<TfrmBQBestQuoteForm> form(TfrmBQBestQuoteForm::Create<TfrmBQBestQuoteForm>(FormEnv(), nullptr));
    form->InitComBox();
    zmcombo::TZMComboBox& types = *form->cbBondType;
    auto tick = [&](const std::string& AIndexes) {
        types.SetChkList(AIndexes);
        // The qualified name calls the base work form's version directly, without virtual
        // dispatch. The outcome is read back from the "bqSelection" property.
        form->TfrmBQBaseWorkForm::NormalizeComboSelection(types);
        return types.property("bqSelection").toString().toStdString();
    };
    // With "all" in force, "0,2" means that item 2 was just ticked, so 0 drops out. The same "0,2"
    // straight after means that 0 was just ticked, so 2 drops out. No tick at all falls back to 0.
    EXPECT_EQ(tick("0,2"), "2");
    EXPECT_EQ(tick("0,2"), "0") << "ticking item 0 clears the others";
    EXPECT_EQ(tick(""), "0");
    EXPECT_EQ(tick("0,3,5"), "3,5");
    // The remembered items 3 and 5 come back as their texts joined by a comma; without a list the
    // answer is the "all" text.
    EXPECT_EQ(form->GetCheckSelection(&types), "政策性银行债,短期融资券");
    EXPECT_EQ(form->GetCheckSelection(nullptr), "全部");
}

TEST_F(BQForms, LayoutsThatDoNotFit) {
    std::unique_ptr<TfrmBQBestQuoteForm> form(TfrmBQBestQuoteForm::Create<TfrmBQBestQuoteForm>(FormEnv(), nullptr));
    ASSERT_TRUE(Laid(*form));
    TZrBQGrid& grid = form->MainGrid()->bqGrid();
    // The count of the good layout is kept, because a load that fails has to leave the grid's
    // present columns in place instead of clearing them first.
    const int columns = grid.Columns().ColumnCount();
    const std::filesystem::path xml = GetBQGridXMLFile(dir / "user");
    // The file is rewritten before each load, so this also relies on LoadGridLayout reading it
    // anew every time.
    platform::file::writeFileAtomic(xml, {"<Grids><Grid n=\"Other\"><band n=\"x\"/></Grid></Grids>"});
    form->LoadGridLayout(grid, "BestQuoteMainGrid");
    EXPECT_EQ(grid.Columns().ColumnCount(), columns) << "no layout of that name";
    platform::file::writeFileAtomic(xml, {"<Grids><Grid"});
    form->LoadGridLayout(grid, "BestQuoteMainGrid");
    EXPECT_EQ(grid.Columns().ColumnCount(), columns) << "a file that does not read";
    // Tag names mix upper and lower case on purpose, and both are read. "A" lands in a band made
    // for it, "C" in band "B", and "D" with v="0" is skipped, which gives two bands and two
    // columns.
    platform::file::writeFileAtomic(xml, {"<Grids><Grid n=\"BestQuoteMainGrid\"><col n=\"A\" f=\"a\" v=\"1\"/>"
                                          "<BAND n=\"B\" f=\"b\"><COL n=\"C\" f=\"c\" v=\"1\"/>"
                                          "<col n=\"D\" f=\"d\" v=\"0\"/></BAND></Grid></Grids>"});
    form->LoadGridLayout(grid, "BestQuoteMainGrid");
    ASSERT_EQ(grid.Bands().Count(), 2);
    EXPECT_EQ(grid.Bands().GetBand(0)->Caption, "") << "a col before any band makes one";
    EXPECT_EQ(Captions(grid), (std::vector<std::string>{"A", "C"})) << "no serial column: it was no band";
    // Fixing goes by band: the column of the first band stays put, even when that band was only
    // made up for a stray column.
    EXPECT_TRUE(grid.Columns().GetColumn(0)->IsFixed);
    EXPECT_FALSE(grid.Columns().GetColumn(1)->IsFixed);
}

// Covers the institution list, the split of the double quotes into two groups with its filter, and
// the form of today's trades, whose columns do not depend on the layout file.
TEST_F(BQForms, DoubleQuotesAndTodaysTrades) {
    std::unique_ptr<TfrmBQDoubleQuoteForm> form(TfrmBQBestQuoteForm::Create<TfrmBQDoubleQuoteForm>(FormEnv(), nullptr));
    // The list is filled by a request of its own, so more than one item means that its answer has
    // arrived. Of the eleven items the first is "all", which leaves ten named institutions.
    ASSERT_TRUE(PumpUntil([&] { return form->cbOrg->count() > 1; }));
    EXPECT_EQ(form->cbOrg->itemText(0).toStdString(), "全部机构");
    EXPECT_EQ(form->cbOrg->count(), 11) << "the nameless institution is left out";
    EXPECT_EQ(Last("report name=B1.BQ.AllBidPart").dataSource, 0);
    form->QueryMainGrid();
    TZrBQGrid& grid = form->MainGrid()->bqGrid();
    ASSERT_TRUE(Filled(form->MainGrid(), 2));
    EXPECT_NE(form->GetMainGridCMD().find(" organization=全部机构 CreditVer=1"), std::string::npos);
    EXPECT_EQ(form->GetMainGridCMD().rfind("report name=DoubleQuote3  base=", 0), 0u);
    EXPECT_EQ(BQNodeCode(grid, grid.Nodes().GetNode(0)), "活动");
    EXPECT_EQ(BQNodeCode(grid, grid.Nodes().GetNode(1)), "已成交或撤单");
    // Choosing the first group hides the other node but keeps it in the grid, still at index 1, so
    // going back to item 0 shows it again without another query.
    form->cbbQuote->setCurrentIndex(1);
    EXPECT_TRUE(grid.Nodes().GetNode(0)->Visible());
    EXPECT_FALSE(grid.Nodes().GetNode(1)->Visible());
    form->cbbQuote->setCurrentIndex(0);
    EXPECT_TRUE(grid.Nodes().GetNode(1)->Visible());

    // Today's trades keep their own twenty columns whatever the layouts say.
    std::unique_ptr<TfrmBQTodayHQ> today(TfrmBQBestQuoteForm::Create<TfrmBQTodayHQ>(FormEnv(), nullptr));
    EXPECT_EQ(today->MainGrid()->bqGrid().Columns().ColumnCount(), 20);
    today->QueryMainGrid();
    ASSERT_TRUE(Filled(today->MainGrid(), 10));
    EXPECT_EQ(Last("report name=BondHQAll").command,
              "report name=BondHQAll bondtype=全部债券 couponType=全部债券 bondCredit=全部评级 companyCredit=全部评级 "
              "CreditVer=1");
    EXPECT_FALSE(today->MainGrid()->bqGrid().Nodes().GetNode(today->MainGrid()->bqGrid().Nodes().Count() - 1)->Sortable)
        << "the last row stays last";
}

// Checks the commands of the three history forms, above all their default dates. The fixture's day
// is 2026-12-29, and each form counts its own range back from it.
TEST_F(BQForms, HistoryForms) {
    std::unique_ptr<TfrmBQHisQuoteForm> quotes(TfrmBQBestQuoteForm::Create<TfrmBQHisQuoteForm>(FormEnv(), nullptr));
    ASSERT_TRUE(Laid(*quotes));
    // Compared with a newly made timer, whose interval is Qt's default: equal values mean that the
    // form set none.
    EXPECT_EQ(quotes->tmMain->interval(), QTimer().interval()) << "no refresh timer";
    EXPECT_EQ(quotes->MainGrid()->bqGrid().Bands().GetBand(0)->Caption, "");
    quotes->edtBondCode->setText("0");
    const std::string command = quotes->GetMainGridCMD();
    EXPECT_EQ(command.rfind("report2 name=B1.BQ.BilateralBidHistoryTrade base=code,name,remainYear bid=", 0), 0u)
        << command;
    EXPECT_EQ(command.find("zelmcode"), std::string::npos);
    EXPECT_NE(command.find(" bondCredit=全部 companyCredit=全部 bidPart="), std::string::npos) << command;
    // The range runs from seven days back up to today, while the daily form below asks from five
    // days back to yesterday, 20261224 to 20261228.
    EXPECT_NE(command.find(" beginDate=20261222 endDate=20261229"), std::string::npos) << command;
    quotes->QueryMainGrid();
    ASSERT_TRUE(PumpUntil([&] { return !Commands("report2 name=B1.BQ.BilateralBidHistoryTrade").empty(); }));
    EXPECT_EQ(Last("report2 name=B1.BQ.BilateralBidHistoryTrade").dataSource, 0);

    std::unique_ptr<TfrmBQHisHQForm> daily(TfrmBQHisHQForm::Create<TfrmBQHisHQForm>(FormEnv(), nullptr));
    // This form sends even a one-character code, as "zelmcode=0" in the command below, where the
    // quotes form above leaves it out.
    daily->edtBondCode->setText("0");
    daily->QueryMainGrid();
    ASSERT_TRUE(Filled(daily->MainGrid(), 1));
    EXPECT_EQ(
        Last("report name=B1.BQ.BondHistoryTrade").command,
        "report name=B1.BQ.BondHistoryTrade beginDate=20261224 endDate=20261228 isShowZDBond=False "
        "bondType=全部债券 couponType=全部债券 bondCredit=全部评级 companyCredit=全部评级 zelmcode=0 CreditVer=1");
    TZrBQGrid& grid = daily->MainGrid()->bqGrid();
    const int columns = grid.Columns().ColumnCount();
    // Two rounds show that the two rate columns are taken out again completely and do not pile up
    // when the box is ticked once more.
    for (int i = 0; i < 2; ++i) {
        daily->ckRateFunctions->setChecked(true);
        // setChecked emits toggled but not clicked, so the click handler has to be called by hand.
        daily->ckRateFunctionsClick();
        EXPECT_EQ(grid.Columns().ColumnCount(), columns + 2);
        daily->ckRateFunctions->setChecked(false);
        daily->ckRateFunctionsClick();
        EXPECT_EQ(grid.Columns().ColumnCount(), columns);
    }
    std::unique_ptr<TfrmBQHisDealForm> deals(TfrmBQHisHQForm::Create<TfrmBQHisDealForm>(FormEnv(), nullptr));
    deals->QueryMainGrid();
    ASSERT_TRUE(Filled(deals->MainGrid(), 1));
    // Only the start is compared, up to "endDate=", so the end date itself is not checked here.
    EXPECT_EQ(Last("report2 name=B1.BQ.BondAndRepoHistoryDetail2")
                  .command.rfind("report2 name=B1.BQ.BondAndRepoHistoryDetail2 date=20261224 endDate=", 0),
              0u);
}

TEST_F(BQForms, TheColumnChooser) {
    std::unique_ptr<TfrmBQBestQuoteForm> form(TfrmBQBestQuoteForm::Create<TfrmBQBestQuoteForm>(FormEnv(), nullptr));
    ASSERT_TRUE(Laid(*form));
    const std::filesystem::path xml = GetBQGridXMLFile(dir / "user");
    // The downloaded text is kept as the yardstick for two later checks: cancelling must not have
    // written the file, and restoring must bring exactly this text back.
    const std::string original = *platform::file::readFile(xml, 1 << 20);
    TfrmBQBestQuoteFormFunctions chooser(nullptr, FormEnv());
    chooser.GridName = "BestQuoteMainGrid";
    chooser.FillFunctions();
    ASSERT_EQ(chooser.tvSelected->topLevelItemCount(), 5);
    EXPECT_EQ(chooser.lbFunctions->count(), 3) << "the first band's columns";
    // The first band and "日期" of "最近成交" stay.
    chooser.tvSelected->setCurrentItem(chooser.tvSelected->topLevelItem(0)->child(0));
    // Taking out a column of the first band is refused without notice: its three columns are still
    // there afterwards.
    chooser.BtLeftClick();
    EXPECT_EQ(chooser.tvSelected->topLevelItem(0)->childCount(), 3);
    QTreeWidgetItem* deal = chooser.tvSelected->topLevelItem(3);
    // With the band node itself as the current item, removing all empties that band down to its
    // one protected column.
    chooser.tvSelected->setCurrentItem(deal);
    chooser.BtLeftAllClick();
    ASSERT_EQ(deal->childCount(), 1);
    EXPECT_EQ(deal->child(0)->text(0).toStdString(), "日期");
    // "取消" leaves the file as it was.
    chooser.reject();
    EXPECT_EQ(*platform::file::readFile(xml, 1 << 20), original);

    // Valuations added and moved up, then "确定": the grid follows.
    chooser.lbGroups->setCurrentRow(4);
    chooser.BtRightClick(true);
    // The second call meets columns that are already shown and must add nothing, so the band stays
    // at three.
    chooser.BtRightClick(true);
    QTreeWidgetItem* valuation = chooser.tvSelected->topLevelItem(4);
    ASSERT_EQ(valuation->childCount(), 3) << "no second node for a shown column";
    chooser.tvSelected->setCurrentItem(valuation->child(2));
    // Two moves bring the column from place 2 to place 0. The third finds it at the top and must
    // change nothing; the column stays current between the moves.
    chooser.MoveColumn(-1);
    chooser.MoveColumn(-1);
    chooser.MoveColumn(-1);
    EXPECT_EQ(valuation->child(0)->text(0).toStdString(), "久期");
    chooser.RzButton1Click();
    form->LoadGridLayout(form->MainGrid()->bqGrid(), "BestQuoteMainGrid");
    const std::vector<std::string> captions = Captions(form->MainGrid()->bqGrid());
    // The last four captions are the single column left of "最近成交" and then the valuations in their
    // new order, with "久期" first.
    EXPECT_EQ(std::vector<std::string>(captions.end() - 4, captions.end()),
              (std::vector<std::string>{"日期", "久期", "估值净价", "估值收益率"}));

    // "恢复默认" downloads on a worker: the dialog answers meanwhile, closes
    // with OK once the server's layouts are back.
    TfrmBQBestQuoteFormFunctions restore(nullptr, FormEnv());
    restore.GridName = "BestQuoteMainGrid";
    restore.FillFunctions();
    restore.RzButton3Click();
    EXPECT_TRUE(restore.IsRestoring());
    // While the download runs, confirming is blocked but cancelling stays possible.
    EXPECT_FALSE(restore.RzButton1->isEnabled());
    EXPECT_TRUE(restore.RzButton2->isEnabled());
    restore.lbGroups->setCurrentRow(4);
    EXPECT_EQ(restore.lbFunctions->count(), 3) << "the dialog still answers: the valuations band";
    ASSERT_TRUE(PumpUntil([&] { return restore.result() == QDialog::Accepted; }));
    // The file held the edited layout saved above, so equality with the first text shows that the
    // restore really replaced it.
    EXPECT_EQ(*platform::file::readFile(xml, 1 << 20), original);

    // A restore whose dialog was cancelled, or freed, meanwhile reaches nothing.
    const std::size_t asked = Commands("ui name=GetGridInfo").size();
    TfrmBQBestQuoteFormFunctions cancelled(nullptr, FormEnv());
    cancelled.RzButton3Click();
    cancelled.reject();
    auto freed = std::make_unique<TfrmBQBestQuoteFormFunctions>(nullptr, FormEnv());
    freed->RzButton3Click();
    freed.reset();
    // Both downloads still reach the service although their dialogs are gone; only the handing
    // over of the result has to fall away.
    ASSERT_TRUE(PumpUntil([&] { return Commands("ui name=GetGridInfo").size() == asked + 2; }));
    // Extra pumps give late posts the chance to run. If one still reached the cancelled dialog,
    // its result would turn from Rejected to Accepted.
    for (int i = 0; i < 20; ++i)
        manager->Window().pump();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

// Exercises the base frame alone: its named timers, page switching, grid views and queries, and
// finally its destruction with a request under way.
TEST_F(BQForms, TheBaseFrame) {
    auto frame = std::make_unique<TfrmBQBaseFrame>(FormEnv(), nullptr);
    auto* quoteTimer = new QTimer(frame.get());
    // ActivateTimer finds a timer by its object name, so the names must be set first. Letter case
    // does not matter: "TMRDEAL" starts "tmrDeal".
    quoteTimer->setObjectName(QStringLiteral("tmrQuote"));
    auto* dealTimer = new QTimer(frame.get());
    dealTimer->setObjectName(QStringLiteral("tmrDeal"));
    int queries = 0;
    frame->ActivateTimer("TMRDEAL", [&] { ++queries; });
    EXPECT_TRUE(dealTimer->isActive());
    EXPECT_FALSE(quoteTimer->isActive());
    EXPECT_EQ(queries, 1) << "an immediate first query";
    frame->TurnOnTimer();
    EXPECT_TRUE(quoteTimer->isActive());
    // A name that fits no timer stops both and runs no query, so the count stays at one.
    frame->ActivateTimer("-", [&] { ++queries; });
    EXPECT_FALSE(dealTimer->isActive() || quoteTimer->isActive());
    EXPECT_EQ(queries, 1);

    auto* pages = new QTabWidget(frame.get());
    for (const char* caption : {"今日报价", "今日成交"})
        pages->addTab(new QWidget, QString::fromUtf8(caption));
    int changes = 0;
    QObject::connect(pages, &QTabWidget::currentChanged, [&](int) { ++changes; });
    // Qt emits nothing when the current tab is set again, so the second change is GotoPage's own
    // doing. With two pages, index 2 is out of range and is ignored.
    frame->GotoPage(1);
    frame->GotoPage(1);
    frame->GotoPage(2);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(changes, 2) << "the page's change handling runs again, a page out of range nothing";

    // A grid without its columns asks nothing; laid out, it fills, and its
    // focused row becomes the terminal's security.
    TZrBQGridView* view = frame->CreateGridView(pages->widget(0), "BestQuoteMainGrid");
    frame->QueryGrid(*view, kBestQuoteCommand, 0, true, false);
    EXPECT_TRUE(Commands("report name=BestQuoteReport3").empty());
    // This form is made only for its layout: creating it downloads the file, and its loader then
    // gives the frame's own grid its columns.
    std::unique_ptr<TfrmBQBestQuoteForm> layouts(TfrmBQBestQuoteForm::Create<TfrmBQBestQuoteForm>(FormEnv(), nullptr));
    ASSERT_TRUE(Laid(*layouts));
    layouts->LoadGridLayout(view->bqGrid(), "BestQuoteMainGrid");
    int dblClicks = 0;
    frame->SetDblClick([&](widgets::TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode*) { ++dblClicks; });
    frame->QueryGrid(*view, kBestQuoteCommand, 0, true, false);
    ASSERT_TRUE(Filled(view, 3));
    ASSERT_TRUE(view->bqGrid().OnNodeDataDblClick);
    // The handler is called directly with null arguments, which works because the callback set
    // above uses none of them.
    view->bqGrid().OnNodeDataDblClick(nullptr, nullptr, nullptr);
    EXPECT_EQ(dblClicks, 1);
    TZrF9DataGridNode* second = view->bqGrid().GetVisibleNode(1);
    view->bqGrid().SetCurrentNode(second);
    EXPECT_EQ(base::GetContextZelmCode(context.get()), BQNodeCode(view->bqGrid(), second));

    // A frame freed with its request on the way: the answer reaches nothing.
    // Its worker may have finished already (left the manager's lists) with
    // the answer's post still waiting: it is told to exit all the same.
    frame->QueryGrid(*view, kBestQuoteCommand + " x=1", 0, true, false);
    // The address outlives the grid and serves only as a key for looking up the worker after the
    // frame is gone.
    const void* grid = &view->bqGrid();
    // The shared pointer keeps the worker object alive past the frame, so that its exit flag can
    // still be read.
    const std::shared_ptr<base::TZrB1QueryThread> worker = bq->FindThread(nullptr, grid, ttData);
    ASSERT_TRUE(worker);
    // This wait does not pump the window, so the finished worker's post is still undelivered when
    // the frame is freed.
    ASSERT_TRUE(testkit::waitFor([&] { return manager->Count() == 0; }));
    frame.reset();
    EXPECT_FALSE(bq->FindThread(nullptr, grid, ttData)) << "told to exit";
    EXPECT_TRUE(worker->IsExitting());
    for (int i = 0; i < 20; ++i)
        manager->Window().pump();
}

TEST_F(BQForms, QuoteDetailForms) {
    TfrmBQQuoteDetailForm bond(FormEnv(), TBQDetailKind::Bond, nullptr);
    bond.QueryGridByTabIndex();
    EXPECT_TRUE(service.requests().empty()) << "no code, no request";
    bond.SetZelmCode("080005");
    bond.QueryGridByTabIndex();
    ASSERT_TRUE(Filled(bond.Grid(0), 1));
    // The best-quote form sends this same report with data source 0; the detail form uses 1.
    EXPECT_EQ(Last("report name=BestQuotedDetail").dataSource, 1);
    // A tab of the host's asks nothing.
    const std::size_t before = service.requests().size();
    // The form has six tabs of its own, 0 to 5, so the added one is index 6. Selecting it must not
    // fall through to one of their requests.
    bond.pcChild->addTab(new QWidget, QStringLiteral("host"));
    bond.pcChild->setCurrentIndex(6);
    manager->Window().pump();
    EXPECT_EQ(service.requests().size(), before);

    // The last day of March is chosen for its one-month range: February has no 31st, so the begin
    // date below is clamped to 20270228.
    now = ServerMoment(10, 0) + std::chrono::days(92);  // 2027-03-31
    TfrmBQQuoteDetailForm lending(FormEnv(), TBQDetailKind::Lending, nullptr);
    EXPECT_EQ(lending.pcChild->currentIndex(), 1);
    // The bare code is given here, and both requests below carry it with ".IB" added.
    lending.FZelmCode = "IBO001";
    lending.QueryGridByTabIndex();
    ASSERT_TRUE(PumpUntil([&] { return !Commands("report name=IBOTodayTradeDetail2").empty(); }));
    EXPECT_EQ(Last("report name=IBOTodayTradeDetail2").command, "report name=IBOTodayTradeDetail2 zelmCode=IBO001.IB");
    lending.pcChild->setCurrentIndex(2);
    ASSERT_TRUE(PumpUntil([&] { return !Commands("report name=B1.BQ.IBOHistoryTrade").empty(); }));
    EXPECT_EQ(Last("report name=B1.BQ.IBOHistoryTrade").command,
              "report name=B1.BQ.IBOHistoryTrade beginDate=20270228 endDate=20270331 zelmCode=IBO001.IB");
}

// Moves the mouse by calling the handler with cell centres, follows the hint's worker through its
// life, then checks how long the hint window keeps a text.
TEST_F(BQForms, TheRowHintFollowsTheMouse) {
    std::unique_ptr<TfrmBQBestQuoteForm> form(TfrmBQBestQuoteForm::Create<TfrmBQBestQuoteForm>(FormEnv(), nullptr));
    form->resize(1000, 600);
    form->show();
    form->QueryMainGrid();
    TZrBQGridView& view = *form->MainGrid();
    TZrBQGrid& grid = view.bqGrid();
    ASSERT_TRUE(Filled(&view, 10));
    // The grid is shown, filled and painted before its cell rectangles are taken as mouse
    // positions.
    view.refresh();
    QApplication::processEvents();
    auto centre = [&](int ACol, int ARow) {
        const gfx::Rect r = grid.CellRect(ACol, ARow);
        return std::pair{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    // The first data row under the band and header rows.
    auto [x, y] = centre(1, 2);
    form->GridMouseMove(view, x, y);
    auto hint = std::dynamic_pointer_cast<TZrBQHintThread>(bq->FindThread(form.get(), &grid, ttHint));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->CMD(), "report name=Hint zelmCode=" + BQNodeCode(grid, grid.GetVisibleNode(0)));
    // The same row again asks nothing new; column 3 of another row stops it.
    std::tie(x, y) = centre(2, 2);
    // Another column of the same row keeps the running request; only the move to row 3, column 3,
    // tells it to exit.
    form->GridMouseMove(view, x, y);
    EXPECT_FALSE(hint->IsExit());
    std::tie(x, y) = centre(3, 3);
    form->GridMouseMove(view, x, y);
    EXPECT_TRUE(hint->IsExit());
    EXPECT_FALSE(form->HintWindow().isVisible());

    // An answer shows for a while; the loading note stays until replaced.
    form->HintWindow().ControlAtCursor = [&]() -> QWidget* { return &view; };
    for (const auto& [text, autoHide] :
         {std::pair{std::string("债券简称: 26国债01"), true}, std::pair{std::string("正在加载. . ."), false}}) {
        form->ShowHintText(&view, text);
        EXPECT_TRUE(form->HintWindow().isVisible()) << text;
        EXPECT_EQ(form->HintWindow().HintText(), text);
        EXPECT_EQ(form->HintWindow().HintTimerActive(), autoHide) << text;
    }
    EXPECT_EQ(form->BQHintLoadingText(), "正在加载. . .");
}

// Sends a condition through the dialog and back in again: what is typed, what is stored, the text
// built from it, and how a second dialog shows it.
TEST(BQFilterDialog, ConditionsInAndOut) {
    TfrmBQFilter dialog(nullptr, "20261229");
    dialog.InitMaxTradeDayCount(10);
    EXPECT_EQ(dialog.TradeDayCountComboBox->currentIndex(), -1) << "no trade-day item for a new condition";
    EXPECT_FALSE(dialog.CancelFilterButton->isEnabled());
    EXPECT_EQ(dialog.MinIssueDateTimePicker->date(), QDate(2005, 1, 1));
    // Item 1 counts in days, so the entries go to the day fields and the year fields stay empty.
    // The request is in years: 30 / 365 gives 0.0822 and 365 / 365 gives 1.0000.
    dialog.RemainTermUnitComboBox->setCurrentIndex(1);
    dialog.MinRemainTermEdit->setText(QStringLiteral(" 30 "));
    dialog.MaxRemainTermEdit->setText(QStringLiteral("365"));
    dialog.TradeDayCountComboBox->setCurrentIndex(0);
    dialog.Button1Click();
    const TBQFilterCondition c = dialog.FilterCondition();
    EXPECT_TRUE(c.ApplyFilter);
    EXPECT_FALSE(c.IsNewCondition);
    EXPECT_EQ(c.MinRemainDayTerm, "30");
    EXPECT_EQ(c.MinRemainYearTerm, "");
    EXPECT_EQ(c.TradeDayCount, 0) << "the empty item";
    EXPECT_EQ(GetFilterText(c), " remainTerm=0.0822-1.0000  issueTerm=-  issueDate=20050101-20261229 duration=-");

    TfrmBQFilter again(nullptr, "20261229");
    again.InitMaxTradeDayCount(10);
    TBQFilterCondition three = c;
    three.TradeDayCount = 3;
    three.HasTrade = false;
    again.SetFilterCondition(three);
    // A stored condition can be cancelled, unlike the new one above. Cancelling hands back a fresh
    // condition that is not applied.
    EXPECT_TRUE(again.CancelFilterButton->isEnabled());
    EXPECT_EQ(again.RemainTermUnitComboBox->currentIndex(), 1);
    EXPECT_EQ(again.MaxRemainTermEdit->text().toStdString(), "365");
    EXPECT_EQ(again.TradeDayCountComboBox->currentText().toStdString(), "3");
    EXPECT_EQ(again.ComboBox1->currentIndex(), 1);
    again.CancelFilterButtonClick();
    EXPECT_TRUE(again.FilterCondition().IsNewCondition);
    EXPECT_FALSE(again.FilterCondition().ApplyFilter);
}

// Text that reaches the edits past their key filter (a paste, an input
// method's commit) cannot add a part to the request.
TEST(BQFilterDialog, PastedTextAddsNoPart) {
    TfrmBQFilter dialog(nullptr, "20261229");
    dialog.InitMaxTradeDayCount(10);
    for (QLineEdit* edit : {dialog.MinRemainTermEdit, dialog.MaxIssueTermEdit, dialog.MinDurationEdit}) {
        // The parts of a request are separated by blanks, so "1 x=2" would bring in a second part
        // "x=2". The edit refuses such text whole and does not keep the leading "1".
        QApplication::clipboard()->setText(QStringLiteral("1 x=2"));
        edit->paste();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("3 y=4"));
        QApplication::sendEvent(edit, &commit);
        EXPECT_EQ(edit->text().toStdString(), "") << edit->objectName().toStdString();
        QApplication::clipboard()->setText(QStringLiteral("2.5"));
        edit->paste();
        EXPECT_EQ(edit->text().toStdString(), "2.5") << "a number pastes";
    }
    dialog.Button1Click();
    const std::string text = GetFilterText(dialog.FilterCondition());
    // Each edit fills one end of its range: a minimum gives "2.5-", a maximum "-2.5". The unit was
    // left alone, so the value is not divided by 365.
    EXPECT_EQ(text, " remainTerm=2.5-  issueTerm=-2.5  issueDate=20050101-20261229 duration=2.5-");
}

// A form freed while its layouts and its rows are on the way, or once they
// are in but not yet handed over: what comes later touches nothing of it.
TEST_F(BQForms, AFormFreedWhileItsQueriesRun) {
    // Freed at once, with nothing waited for, so its layout and its rows may both still be on the
    // way.
    auto* early = TfrmBQBestQuoteForm::Create<TfrmBQDoubleQuoteForm>(FormEnv(), nullptr);
    early->QueryMainGrid();
    delete early;
    ASSERT_TRUE(testkit::waitFor([&] { return manager->Running() == 0; }));
    manager->Window().pump();

    auto* late = TfrmBQBestQuoteForm::Create<TfrmBQDoubleQuoteForm>(FormEnv(), nullptr);
    ASSERT_TRUE(Laid(*late));
    late->QueryMainGrid();
    late->QueryOrgs();
    ASSERT_TRUE(PumpUntil([&] { return !Commands("report name=DoubleQuote3").empty(); }));
    // The answers are in, not yet handed over.
    ASSERT_TRUE(testkit::waitFor([&] { return manager->Running() == 0; }));
    // The finished answers are waiting when the form goes; the pump after it runs them. No value
    // is compared, so the test passes by getting through.
    delete late;
    manager->Window().pump();
    SUCCEED();
}

// The filter and the column chooser are modal: a form freed while one is up
// (its page closed) frees it with itself, and the form is not touched after.
TEST_F(BQForms, AFormFreedWhileItsFilterOrColumnChooserIsUpIsLeftAlone) {
    // The first round opens the filter, the second the column chooser.
    for (const bool columns : {false, true}) {
        SCOPED_TRACE(columns);
        // QPointer turns null when the form is destroyed, which the check after the dialog relies
        // on.
        QPointer<TfrmBQBestQuoteForm> form(TfrmBQBestQuoteForm::Create<TfrmBQBestQuoteForm>(FormEnv(), nullptr));
        ASSERT_TRUE(Laid(*form));
        bool shown = false;
        // The click handlers block in the dialog's own event loop, so the deletion is queued
        // beforehand and runs inside that loop. Its context is the application, as a timer tied to
        // the form would depend on the form's life.
        QTimer::singleShot(0, qApp, [&] {
            shown = QApplication::activeModalWidget() != nullptr;
            delete form.data();
        });
        if (columns)
            form->btnFunctionsClick();
        else
            form->btnMoreSelClick();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(form);
        ASSERT_TRUE(testkit::waitFor([&] { return manager->Running() == 0; }));
        manager->Window().pump();
    }
}

}  // namespace
}  // namespace bond::quotes::ui
