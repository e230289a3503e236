/*
 * Drives the quote pages as a user would, by entering, switching tabs, choosing rows and leaving,
 * and checks which commands reach the service and which timers run. The fixture supplies the
 * service, the context and the clock, and Count, Last and Commands look back at what was sent.
 * Requests and answers come through the event loop, so a test has to pump until a condition holds
 * before it reads a count or a grid. The small classes in the middle record browser, session and
 * quote commands for the pages that open other screens.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <QLineEdit>
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/quotes/ui/tests/BQUiKit.h"
#include "bond/quotes/ui/ufrmBQBestQuoteForm.h"
#include "bond/quotes/ui/ufrmBQForwardICAPFrames.h"
#include "bond/quotes/ui/ufrmBQGlobalBasePage.h"
#include "bond/quotes/ui/ufrmBQMainFrame.h"
#include "bond/quotes/ui/ufrmBQMoneyMarketFrames.h"
#include "bond/quotes/ui/ufrmMIBGlobalMainPage.h"
#include "bond/quotes/ui/ufrmSITICOGlobalMainPage.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "testkit/NumberTexts.h"
#include "testkit/Paths.h"

namespace bond::quotes::ui {
namespace {

// The refresh timers of a page that run (the hint boxes' own aside).
std::vector<std::string> RunningTimers(QWidget& APage) {
    // The search goes down through all nested children, so a timer of a hidden tab is found too.
    // Names such as "tmrMain" also begin with "tm" and are counted.
    std::vector<std::string> names;
    for (QTimer* t : APage.findChildren<QTimer*>())
        if (t->isActive() && t->objectName().startsWith(QStringLiteral("tm")))
            names.push_back(t->objectName().toStdString());
    return names;
}

// Count narrows by the text it is given. A blank at the end, as in "report name=BORepoMaturity ",
// keeps out longer report names that start the same way.
struct BQPages : BQForms {
    std::size_t Count(const std::string& AHead) const { return Commands(AHead).size(); }
};

TEST_F(BQPages, CashBondFrameRefreshesOnlyTheVisibleRealTimeTab) {
    TfrmBQGlobalMainPage page(nullptr, FormEnv());
    TfrmBQMainFrame& frame = *page.MainFrame();
    // The test stops if the number of tabs differs, because the rest addresses the tabs by index.
    ASSERT_EQ(frame.RzPageControl1->count(), 7);
    EXPECT_EQ(frame.RzPageControl1->tabText(3).toStdString(), "历史报价查询");

    // Entering on a history tab fetches nothing and runs no timer.
    frame.RzPageControl1->setCurrentIndex(3);
    const std::size_t before = service.requests().size();
    page.PageEnter();
    EXPECT_TRUE(RunningTimers(page).empty());
    // A request that was queued on entry would go out now, so the zero below is more than a
    // request not sent yet.
    QApplication::processEvents();
    EXPECT_EQ(Count("report name=BestQuoteReport3"), 0u);

    // Back on the best quotes: asked at once, its timer alone runs.
    frame.RzPageControl1->setCurrentIndex(0);
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=BestQuoteReport3") == 1; }));
    EXPECT_TRUE(frame.FBestQuoteForm->tmMain->isActive());
    // RunningTimers covers the whole page, so one entry together with the check above means that
    // no other tab refreshes.
    EXPECT_EQ(RunningTimers(page).size(), 1u);
    EXPECT_GT(service.requests().size(), before);

    // The bilateral tab: only its timer.
    frame.RzPageControl1->setCurrentIndex(1);
    // Switching tabs stops one timer and starts the other at once, so no events are pumped before
    // these checks.
    EXPECT_FALSE(frame.FBestQuoteForm->tmMain->isActive());
    EXPECT_TRUE(frame.FDoubleQuoteForm->tmMain->isActive());

    // A page that is left runs nothing: a hidden page sends no refresh.
    page.PageLeave();
    EXPECT_TRUE(RunningTimers(page).empty());
    EXPECT_EQ(page.DownIndex(), 0);
    ASSERT_EQ(page.GetToolButtonCount(), 6);
    EXPECT_EQ(page.GetToolButton(0)->FNameCN, "银行间现券");
    EXPECT_EQ(page.GetToolButton(4)->FID, 3002);
    EXPECT_EQ(page.GetToolButton(2)->FNameCN, "国际货币现券报价");
}

TEST_F(BQPages, PledgeStyleRepoPageAsksTodayAndTheSelectedRowsHistory) {
    TfrmBQMMQGlobalMainPage page(nullptr, FormEnv(), 3008);
    // The cast is unchecked and relies on the number 3008 passed to the page, which selects the
    // pledge-style frame. Another number needs another frame type here.
    auto& frame = static_cast<TfrmBQPledgeStyleRepoMainFrame&>(*page.Frame());
    EXPECT_EQ(page.windowTitle().toStdString(), "银行间质押式回购");
    EXPECT_EQ(frame.RzPageControl1->currentIndex(), 0) << "the page opens on tab 0";
    EXPECT_EQ(page.DownIndex(), 1);
    EXPECT_EQ(page.GetToolButton(1)->FNameCN, "银行间质押式回购");
    EXPECT_EQ(page.GetToolButton(3)->FNameEN, "Interest Rate Swap Quote");
    page.PageEnter();
    TfrmBQMMTodayForm& today = *frame.FfrmBQPSTodayHQ;
    EXPECT_TRUE(today.tmMain->isActive());
    EXPECT_FALSE(frame.FfrmBQPSTodayHQDetail->tmMain->isActive());
    // The answer has to be in the grid before its band caption and its last node are read.
    ASSERT_TRUE(Filled(today.FMainGrid, 10));
    const auto main = Last("report name=RepoTodayTrade");
    EXPECT_EQ(main.command,
              "report name=RepoTodayTrade "
              "cols=_repoCode,_oQprice,_highestPri,_lowestPric,_newestPric,_tradeAmoun,_aRPrice,_cQpriceY,_aRPriceY");
    EXPECT_EQ(main.dataSource, 1);
    TZrBQGrid& grid = today.FMainGrid->bqGrid();
    EXPECT_EQ(grid.Bands().GetBand(0)->Caption.rfind("交易日期：", 0), 0u) << "the first row is the band's time";
    EXPECT_FALSE(grid.Nodes().GetNode(grid.Nodes().Count() - 1)->Sortable) << "the last row stays last";

    // Outside trading hours the minute tick sends nothing.
    const std::size_t asked = Count("report name=RepoTodayTrade");
    // The tick handler is called directly instead of waiting a minute. 18:05 lies after the
    // trading hours and 08:59 just before them, so both ends are tested.
    now = ServerMoment(18, 5);
    today.tmMainTimer();
    now = ServerMoment(8, 59);
    today.tmMainTimer();
    EXPECT_EQ(Count("report name=RepoTodayTrade"), asked);

    // The last month without a row: nothing; with one, that row's code.
    today.pcChild->setCurrentIndex(1);
    EXPECT_EQ(Count("report name=B1.BQ.RepoHistoryTrade"), 0u);
    // Choosing a row is what sends the history request. The clock still reads 08:59 here, so the
    // trading hours hold back the minute tick but not a request made by the user.
    grid.SetCurrentNode(grid.Nodes().GetNode(1));
    const std::string code = BQNodeCode(grid, grid.Nodes().GetNode(1));
    ASSERT_TRUE(PumpUntil([&] { return Count("report name=B1.BQ.RepoHistoryTrade") == 1; }));
    now = ServerMoment(10, 30);
    // The range runs from one month back to the current day: 20261129 to 20261229.
    EXPECT_EQ(Last("report name=B1.BQ.RepoHistoryTrade").command,
              "report name=B1.BQ.RepoHistoryTrade beginDate=20261129 endDate=20261229 tradeCode=" + code);
    ASSERT_TRUE(Filled(today.FHisHQGrid, 5));
    // Another row empties the lower grids before its answer.
    grid.SetCurrentNode(grid.Nodes().GetNode(2));
    // No events are pumped in between, so the old row's history is gone as soon as the selection
    // changes and cannot be taken for the new row's.
    EXPECT_EQ(today.FHisHQGrid->bqGrid().Nodes().Count(), 0);

    // The intraday tab: its form's timer alone, asked at once.
    frame.RzPageControl1->setCurrentIndex(1);
    EXPECT_FALSE(today.tmMain->isActive());
    EXPECT_TRUE(frame.FfrmBQPSTodayHQDetail->tmMain->isActive());
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=RepoHQDetailReport2") >= 1; }));
    frame.RzPageControl1->setCurrentIndex(2);
    // Tab 2 has no refresh of its own, so switching to it stops the intraday timer and starts
    // none.
    EXPECT_TRUE(RunningTimers(page).empty());
    page.PageLeave();
    EXPECT_TRUE(RunningTimers(page).empty());
}

// The index of the type box is sent as the type of the report and also picks the column layout.
// The live legs refresh by timer, while the history tabs wait for their button.
TEST_F(BQPages, BuyoutLegsTakeTheirQuoteTypeAndTheirOwnTimer) {
    TfrmBQMMQGlobalMainPage page(nullptr, FormEnv(), 3009);
    auto& frame = static_cast<TfrmBQBuyoutRepoMainFrame&>(*page.Frame());
    ASSERT_EQ(frame.RzPageControl1->count(), 12);
    page.PageEnter();
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=BORepoDeal") >= 1; }));

    frame.RzPageControl1->setCurrentIndex(1);
    // Comparing the whole list checks two things at once: the right timer runs, and no other one
    // does.
    EXPECT_EQ(RunningTimers(page), std::vector<std::string>{"tmFirstRepoHQ"});
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=BORepoFirst type=0") == 1; }));
    frame.Tab(1)->Type->setCurrentIndex(2);
    // The new layout is in place right after the box changes, before the answer with the matching
    // columns arrives.
    EXPECT_EQ(frame.Tab(1)->Grid->bqGrid().Columns().ColumnCount(), 19);
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=BORepoFirst type=2") == 1; }));
    ASSERT_TRUE(Filled(frame.Tab(1)->Grid, 10));

    // The first leg's history: 20 columns, nothing sent until "提取数据".
    frame.RzPageControl1->setCurrentIndex(7);
    EXPECT_TRUE(RunningTimers(page).empty());
    frame.Tab(7)->Type->setCurrentIndex(2);
    EXPECT_EQ(frame.Tab(7)->Grid->bqGrid().Columns().ColumnCount(), 20);
    // Neither opening the history tab nor changing its type may send the query. The click below
    // does.
    EXPECT_EQ(Count("report name=B1.BQ.BORepoFirstHistoryTrade"), 0u);
    frame.Tab(7)->Query->click();
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=B1.BQ.BORepoFirstHistoryTrade") == 1; }));

    frame.RzPageControl1->setCurrentIndex(4);
    // The two blanks before "type" are part of the command as it is sent, so the text has to keep
    // them to match.
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=BORepoFirstDetail2  type=0") == 1; }));

    // The maturity leg's intraday history: two quick fetches, both sent, in turn.
    auto& maturity = *frame.FMaturityHistoryHQDetail;
    maturity.cbCode->setCurrentIndex(1);
    EXPECT_EQ(maturity.Grid()->bqGrid().Columns().GetColumn(5)->Caption, "收盘收益率");
    maturity.tbQuery->click();
    maturity.cbCode->setCurrentIndex(2);
    // The second click comes without waiting for the first answer. Both must be sent, and each
    // with the type chosen at its own click, which the order of type=1 and type=2 below confirms.
    maturity.tbQuery->click();
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=B1.BQ.BoMaturityDetailHistory2") == 2; }));
    const auto asked = Commands("report name=B1.BQ.BoMaturityDetailHistory2");
    EXPECT_NE(asked[0].find(" type=1"), std::string::npos);
    EXPECT_NE(asked[1].find(" type=2"), std::string::npos);

    // Entering again refreshes the active tab with its one timer, each time.
    frame.RzPageControl1->setCurrentIndex(2);
    // Waiting until nothing runs keeps a late request from being counted as one of the entries
    // below.
    ASSERT_TRUE(PumpUntil([&] { return Count("report name=BORepoMaturity ") >= 1 && manager->Running() == 0; }));
    // The second round shows that entering again does not add up: still one timer and one request
    // more than before.
    for (int entry = 0; entry < 2; ++entry) {
        page.PageLeave();
        EXPECT_TRUE(RunningTimers(page).empty());
        const std::size_t before = Count("report name=BORepoMaturity ");
        page.PageEnter();
        EXPECT_EQ(RunningTimers(page), std::vector<std::string>{"tmMaturity"});
        EXPECT_TRUE(PumpUntil([&] { return Count("report name=BORepoMaturity ") == before + 1; })) << entry;
        ASSERT_TRUE(PumpUntil([&] { return manager->Running() == 0; }));
    }
    page.PageLeave();
}

// Number 3010 selects the lending frame, which the cast below depends on. The ticks are requested
// both for a chosen row of the today tab and by a tab of their own.
TEST_F(BQPages, LendingTicksTabStopsItsRequestWhenLeft) {
    TfrmBQMMQGlobalMainPage page(nullptr, FormEnv(), 3010);
    auto& frame = static_cast<TfrmBQIBOMainFrame&>(*page.Frame());
    page.PageEnter();
    EXPECT_EQ(page.DownIndex(), 0);
    TfrmBQMMTodayForm& today = *frame.FTodayHQForm;
    ASSERT_TRUE(Filled(today.FMainGrid, 10));
    TZrBQGrid& grid = today.FMainGrid->bqGrid();
    grid.SetCurrentNode(grid.Nodes().GetNode(1));
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=IBOTodayTradeDetail2 zelmCode=") == 1; }));
    // The row's code is sent with its market, so the command has to contain ".IB".
    EXPECT_NE(Last("report name=IBOTodayTradeDetail2 zelmCode=").command.find(".IB"), std::string::npos);

    frame.RzPageControl1->setCurrentIndex(1);
    EXPECT_TRUE(frame.tmTodayDetail->isActive());
    EXPECT_FALSE(today.tmMain->isActive());
    // This count leaves out the code part, so it includes the request made for the row above: that
    // one and the new one make 2.
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=IBOTodayTradeDetail2") == 2; }));
    frame.RzPageControl1->setCurrentIndex(2);
    EXPECT_FALSE(frame.tmTodayDetail->isActive());
    // Returning to the ticks tab asks again, with no wait in between for the earlier answer.
    frame.RzPageControl1->setCurrentIndex(1);
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=IBOTodayTradeDetail2") == 3; }));
    ASSERT_TRUE(Filled(frame.FTodayHQDetailGrid, 10));
    page.PageLeave();
    EXPECT_TRUE(RunningTimers(page).empty());

    // A picture of the lending page for a person to look at.
    frame.RzPageControl1->setCurrentIndex(0);
    page.resize(1100, 640);
    page.show();
    // The page has to be laid out and painted before it is grabbed.
    QApplication::processEvents();
    const QString folder = QString::fromStdString((testkit::binDir().parent_path() / "bond-quotes").string());
    // The folder may not exist yet, and saving into a missing folder would fail.
    QDir().mkpath(folder);
    EXPECT_TRUE(page.grab().save(folder + "/money-market.png"));
}

TEST_F(BQPages, SecondBrokerPageShowsItsCaptionRowAndKeepsTheUsersBond) {
    TfrmSITICOGlobalMainPage page(nullptr, FormEnv());
    TfrmSITICOMainFrame& frame = *page.MainFrame();
    base::ui::TZrB1Grid& grid = frame.Grid()->b1Grid();
    // The layout comes first; the query waits for it.
    ASSERT_TRUE(PumpUntil([&] { return Count("report name=SITICODataGrid") == 1; }));
    page.PageEnter();
    // The timer starts on entry, although the first query was already sent when the page was
    // built.
    EXPECT_TRUE(frame.tmrMain->isActive());
    EXPECT_EQ(frame.tmrMain->interval(), 60000);
    // The first row of the answer holds the caption. It moves to the band and is hidden but stays
    // in the node list, so the bonds start at index 1.
    ASSERT_TRUE(PumpUntil([&] { return grid.Nodes().Count() > 5 && !grid.Nodes().GetNode(0)->Visible(); }));
    EXPECT_EQ(Last("report name=SITICODataGrid").command,
              "report name=SITICODataGrid dataSource=2 bondType=全部 couponType=全部 remainYear=全部");
    EXPECT_EQ(Last("report name=SITICODataGrid").module, "BQ");
    EXPECT_EQ(grid.Bands().GetBand(0)->Caption.rfind("国利货币现券报价 ", 0), 0u) << grid.Bands().GetBand(0)->Caption;

    // The user's bond stays focused across a refresh.
    TZrF9DataGridNode* third = grid.Nodes().GetNode(3);
    // Index 3 is the third bond, as the hidden caption row takes index 0.
    grid.SetCurrentNode(third);
    const std::string chosen = grid.GetZelmCode(third);
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(frame.SelectZelmCode(), chosen);
    // The term the chosen bond is in: the service keeps the bonds of that term.
    const double years = testkit::stodC(grid.GetCellDisplayStr(grid.GetColumn("remainYear"), third));
    // A limit belongs to the term above it: 2.5 years gives "1-3年", and exactly 3 gives "3-5年".
    // From 10 years on the last term is used.
    const char* term = years < 1    ? "一年以下"
                       : years < 3  ? "1-3年"
                       : years < 5  ? "3-5年"
                       : years < 7  ? "5-7年"
                       : years < 10 ? "7-10年"
                                    : "10-15年";
    frame.edtBondCode->setText(QStringLiteral("0"));
    frame.cbMatury->setCurrentText(QString::fromUtf8(term));
    // The command is recorded before its answer is shown, so the wait also asks for a focused node
    // in the refilled grid.
    ASSERT_TRUE(PumpUntil([&] {
        return Last("report name=SITICODataGrid").command.find(std::string("remainYear=") + term) !=
                   std::string::npos &&
               grid.CurrentNode();
    }));
    // The refill is recognised by the code of the focused row, not by the node, which belongs to
    // the earlier answer.
    ASSERT_TRUE(PumpUntil([&] { return grid.GetZelmCode() == chosen; }));
    EXPECT_EQ(Last("report name=SITICODataGrid").command,
              std::string("report name=SITICODataGrid dataSource=2 bondType=全部 couponType=全部 remainYear=") + term)
        << "a one-character code is not sent";

    // A double click hands the code on with the inter-bank market.
    std::string opened;
    frame.OnZelmCodeDblClick = [&](QObject*, const std::string& ACode) { opened = ACode; };
    // The handler is called directly with a null column, so opening the bond depends on the row
    // alone.
    grid.OnNodeDataDblClick(&grid, nullptr, grid.Nodes().GetNode(1));
    EXPECT_EQ(opened, grid.GetZelmCode(grid.Nodes().GetNode(1)) + ".IB");

    page.PageLeave();
    EXPECT_FALSE(frame.tmrMain->isActive());
}

// The broker's grid menu: export, and the two mini calculators on the
// focused row's bond, which becomes the current security.
TEST_F(BQPages, SecondBrokerGridMenuExportsAndOpensTheCalculatorsOnTheRowsBond) {
    auto commands = zrMake<RecordingCommands>();
    context->commands = commands;
    TfrmSITICOGlobalMainPage page(nullptr, FormEnv());
    TfrmSITICOMainFrame& frame = *page.MainFrame();
    base::ui::TZrB1Grid& grid = frame.Grid()->b1Grid();
    page.resize(1100, 640);
    page.show();
    ASSERT_TRUE(PumpUntil([&] { return grid.Nodes().Count() > 5 && !grid.Nodes().GetNode(0)->Visible(); }));
    ASSERT_TRUE(frame.pmMain);
    // The empty text is the separator between the export and the two calculators.
    EXPECT_EQ(MenuTexts(*frame.pmMain),
              (std::vector<std::string>{"导出Excel", "", "债券综合分析(简版)", "持有期收益分析(简版)"}));
    grid.SetCurrentNode(grid.Nodes().GetNode(2));
    const std::string code = BQCodeWithMarket(grid.GetZelmCode());
    // The bond has to be known to the context's cache, since a calculator does nothing for an
    // unknown code.
    context->bonds->security(code, "bond", "Z");
    ASSERT_TRUE(ChooseFromGridMenu(*frame.Grid(), "mniBC2MINI"));
    // The calculator takes no code in its command, as the pair below shows, so the bond reaches it
    // as the current security.
    EXPECT_EQ(context->current, code);
    EXPECT_EQ(commands->run, (std::vector<std::pair<std::string, std::string>>{{"BC2MINI", "BC2MINI"}}));
    const std::filesystem::path file = dir / "broker.xls";
    // Sends the export to this file in place of a save dialog, which would block the test.
    SaveExportsTo(file);
    ASSERT_TRUE(ChooseFromGridMenu(*frame.Grid(), "Excel1"));
    EXPECT_GT(std::filesystem::file_size(file), 0u);

    // Entering the page asks at once.
    ASSERT_TRUE(PumpUntil([&] { return manager->Running() == 0; }));
    // The request counted below must come from entering again, so the page is left first, after
    // the running requests have finished.
    page.PageLeave();
    const std::size_t before = Count("report name=SITICODataGrid");
    page.PageEnter();
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=SITICODataGrid") == before + 1; }));
    page.PageLeave();
}

// The benchmark-rate page on a recording browser: the session's id goes to
// its page (its header, never the address), a "!KLINE" link is cancelled and
// opens the code's K-line, and the page's handlers go with it.
class SessionPage : public zrfakes::PagrPage {
public:
    // These members record what the page does to its browser, so the tests can check the session
    // and the number of closes afterwards.
    std::string session;
    int closed = 0;
    void SetSessionID(const std::string& AValue) override { session = AValue; }
    void Close() override { ++closed; }
};
class SessionPagr : public zrfakes::Pagr {
public:
    // Keeps a reference to each browser page handed out, so a test can still inspect one after the
    // rate page has closed it or has been freed itself.
    std::vector<ZrPtr<SessionPage>> embedded;
    ZrPtr<IZrPagrPage> GetPagrPageEmbedded(IZrSession*, IZrMasterPage*, ZrHandle) override {
        embedded.push_back(zrMake<SessionPage>());
        return embedded.back();
    }
};
class QuotesCommand : public TZrRefCounted, public IHQGlobalCommand {
public:
    std::vector<std::string> done;
    // The quote form is reported as present, so a command can be carried out without one being
    // created.
    bool IsHQFormCreated() override { return true; }
    bool CreateHQForm() override { return true; }
    void DoHQCommand(const std::string& c, const std::vector<ZrVariant>& p) override {
        // Records the command with its first argument. A call without arguments, or with a first
        // argument that is no string, throws here and fails the test.
        done.push_back(c + " " + std::get<std::string>(p.at(0)));
    }
    ZrVariant GetHQInfo(const std::string&, const std::vector<ZrVariant>&) override { return {}; }
};
class RatesPage : public TfrmMIBGlobalMainPage {
public:
    // The base class is built before FContext exists, and a virtual call from its constructor
    // would not reach the override below. The page can therefore use this context once
    // construction has ended.
    explicit RatesPage(ZrPtr<IZrContext> AContext) : FContext(std::move(AContext)) {}

protected:
    ZrPtr<IZrContext> PageContext() override { return FContext; }

private:
    ZrPtr<IZrContext> FContext;
};

TEST_F(BQPages, TheRatePageTakesTheSessionItsKLineLinksAndLetsItsHandlersGo) {
    auto pagr = zrMake<SessionPagr>();
    context->pagr = pagr;
    // The page takes host and port of its address from this server entry, as the navigation check
    // below shows.
    context->session->servers.push_back({"pelmodataserver", "127.0.0.1:8092", 6, 8092});
    auto quotes = zrMake<QuotesCommand>();
    context->bonds->SetObject(core::kHQGlobalCommandKey, quotes);
    context->bonds->security("204001.SH", "GC001", "G");
    auto page = std::make_unique<RatesPage>(context);
    page->resize(800, 500);
    page->show();
    // Showing the page creates the browser, so the reference taken next is valid only if exactly
    // this one was embedded.
    ASSERT_EQ(pagr->embedded.size(), 1u);
    SessionPage& browser = *pagr->embedded[0];
    EXPECT_EQ(browser.session, "SID-1");
    ASSERT_EQ(browser.navigated.size(), 1u);
    EXPECT_EQ(browser.navigated[0].rfind("http://127.0.0.1:8092/Pelmo/web/Bond/InterestRate/MarketRateInfo.aspx?", 0),
              0u);
    EXPECT_EQ(browser.navigated[0].find("SID-1"), std::string::npos) << "the session stays out of the address";
    EXPECT_EQ(browser.caption, "基准利率速览");
    EXPECT_TRUE(browser.shown);

    // The link carries the code in encoded quotes and in lower case. It must arrive as 204001.SH,
    // the way the cache holds it.
    const auto link = browser.navigate("http://127.0.0.1:8092/Pelmo/web/Bond/InterestRate/!KLINE(%22204001.sh%22)");
    EXPECT_TRUE(link.cancel);
    EXPECT_EQ(quotes->done, std::vector<std::string>{"HQCMD_TECHANALYZE 204001.SH"});
    // An ordinary link of the same site is let through, so the cancel above is due to the "!KLINE"
    // part.
    EXPECT_FALSE(browser.navigate("http://127.0.0.1:8092/Pelmo/web/Bond/InterestRate/Other.aspx").cancel);

    // Shown again: a new browser page, the old one closed without handlers.
    page->hide();
    page->show();
    ASSERT_EQ(pagr->embedded.size(), 2u);
    // The recorder still holds the first browser, so the reference stays valid although the page
    // has moved on to a second one.
    EXPECT_EQ(browser.closed, 1);
    EXPECT_FALSE(browser.before);
    EXPECT_FALSE(browser.inNew);
    SessionPage& second = *pagr->embedded[1];
    // Freeing the page has to close the browser and clear its handlers too. The browser lives on
    // in the recorder, and a handler left in place would call into freed memory.
    page.reset();
    EXPECT_EQ(second.closed, 1);
    EXPECT_FALSE(second.before) << "the handlers reach no freed page";
    EXPECT_FALSE(second.inNew);
}

// The quick calculators of a quote grid's row: only a bond the cache knows
// becomes current and opens one; an unknown code does nothing.
class CalculatorPage : public TfrmBQGlobalBasePage {
public:
    // The page is built without a form environment, since the calculators take what they need from
    // the context.
    explicit CalculatorPage(ZrPtr<IZrContext> AContext) : TfrmBQGlobalBasePage(nullptr, {}, 0), FContext(AContext) {}

protected:
    ZrPtr<IZrContext> PageContext() override { return FContext; }

private:
    ZrPtr<IZrContext> FContext;
};

TEST_F(BQPages, Y1OnACodeTheCacheLacksDoesNothing) {
    auto commands = zrMake<RecordingCommands>();
    context->commands = commands;
    // A different current security is set beforehand, so a change made for the unknown code would
    // show.
    context->current = "600000.SH";
    CalculatorPage page(context);
    widgets::TZrF9DataGrid grid;
    grid.Columns().AddColumn("#", widgets::gctNormal);
    // The code is in column 1, behind the number column, as in the quote grids.
    TZrF9DataGridColumn* code = grid.Columns().AddColumn("代码", widgets::gctNormal);
    TZrF9DataGridNode* row = grid.Nodes().AddNode();
    row->SetValue(grid.Columns().GetColumn(0)->Tag(), "1");
    row->SetValue(code->Tag(), "999999");
    grid.SetCurrentNode(row);
    page.DoYieldCalculatorClick(&grid);
    page.DoHoldingPeriodCalculatorClick(&grid);
    EXPECT_TRUE(commands->run.empty());
    EXPECT_EQ(context->current, "600000.SH");
    // The cache knows the bond with its market, while the row holds "010107" alone. The lookup has
    // to add ".IB" to find it, and the full code becomes current.
    context->bonds->security("010107.IB", "01国债07", "Z");
    row->SetValue(code->Tag(), "010107");
    page.DoYieldCalculatorClick(&grid);
    EXPECT_EQ(commands->run, (std::vector<std::pair<std::string, std::string>>{{"BC1MINI", "BC1MINI"}}));
    EXPECT_EQ(context->current, "010107.IB");
}

// The bond forwards (3007): today's trades asked as the frame is made and
// again on entry, the minute's refresh only on the today tab; the history
// asks nothing until "提取数据"; the tool button of 3007 pressed.
TEST_F(BQPages, ForwardsAskTodayOnEntryAndTheirHistoryOnRequest) {
    TfrmBQForwardGlobalMainPage page(nullptr, FormEnv());
    TfrmBQForwardMainFrame& frame = *page.Frame();
    // This first request comes from building the frame, before the page is entered. The entry
    // below brings the count to 2.
    ASSERT_TRUE(PumpUntil([&] { return Count("report name=BondFuture ") == 1; }));
    EXPECT_EQ(Last("report name=BondFuture ").command, "report name=BondFuture type=0 termCode=全部");
    EXPECT_EQ(page.GetToolButton(0)->FID, 3007u);
    page.PageEnter();
    EXPECT_EQ(page.GetToolButtonDownIndex(), 0);
    // Qt reports a child as visible only while its parents are, so the frame is checked just when
    // the page itself is shown.
    EXPECT_TRUE(frame.isVisible() || !page.isVisible());
    EXPECT_EQ(RunningTimers(page), std::vector<std::string>{"tmToday"});
    EXPECT_EQ(frame.tmToday->interval(), 60000);
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=BondFuture ") == 2; }));
    ASSERT_TRUE(Filled(frame.FGrid, 3));
    // The empty tenor sends its key with nothing after it.
    frame.cbCode->setCurrentIndex(frame.cbCode->count() - 1);
    // The last entry of the box is the empty tenor. The command has to end right after the key,
    // neither dropping it nor sending "全部" instead.
    EXPECT_TRUE(PumpUntil([&] { return Last("report name=BondFuture ").command.ends_with(" termCode="); }));

    frame.RzPageControl1->setCurrentIndex(1);
    EXPECT_TRUE(RunningTimers(page).empty());
    frame.cbHisForwardType->setCurrentIndex(2);
    // Changing the type rebuilds the columns at once but sends no query, as the next check
    // confirms.
    EXPECT_EQ(frame.FHisGrid->bqGrid().Columns().ColumnCount(), 20);
    EXPECT_EQ(Count("report name=B1.BQ.BondFutureHistoryTrade"), 0u);
    frame.tbQuery->click();
    ASSERT_TRUE(PumpUntil([&] { return Count("report name=B1.BQ.BondFutureHistoryTrade") == 1; }));
    EXPECT_EQ(Last("report name=B1.BQ.BondFutureHistoryTrade").command,
              "report name=B1.BQ.BondFutureHistoryTrade beginDate=20261129 endDate=20261229 tradeCode=全部 type=2");
    page.PageLeave();
    EXPECT_TRUE(RunningTimers(page).empty());
}

// The international broker (3005): asked on entry, every ten seconds at any
// hour, its filters sent as shown and a code only from two characters; a
// missing yield reads "Bid" or "Offer"; the desk's contacts shown.
TEST_F(BQPages, TheBrokersQuotesRefreshAtAnyHourWithTheirFilters) {
    // 20:15 is past the hours in which the repo page refreshes, so the requests below show that
    // this page does not keep to them.
    now = ServerMoment(20, 15);
    TfrmICAPGlobalMainPage page(nullptr, FormEnv());
    TfrmBQICAPMainFrame& frame = *page.Frame();
    EXPECT_EQ(Count("report name=CashBondReport"), 0u) << "nothing before the page is entered";
    page.PageEnter();
    EXPECT_EQ(page.GetToolButtonDownIndex(), 2);
    EXPECT_TRUE(frame.tmMain->isActive());
    EXPECT_EQ(frame.tmMain->interval(), 10000);
    ASSERT_TRUE(PumpUntil([&] { return Count("report name=CashBondReport") == 1; }));
    EXPECT_EQ(Last("report name=CashBondReport").command,
              "report name=CashBondReport bondType=全部 couponType=全部 remainYear=全部");
    ASSERT_TRUE(Filled(frame.FGrid, 5));
    TZrBQGrid& grid = frame.FGrid->bqGrid();
    // A side without a yield is drawn as "Bid" or "Offer".
    const auto drawn = [&](int AColumn, int ARow) {
        // The stored value goes through OnCellText, which receives the text by reference and may
        // replace it. The node itself keeps what the service sent.
        std::string text = grid.Nodes().GetNode(ARow)->GetValue(grid.Columns().GetColumn(AColumn)->Tag());
        grid.OnCellText(AColumn, text);
        return text;
    };
    // It is enough that one row lacks a bid and one lacks an offer. They need not be the same row.
    bool bid = false, offer = false;
    for (int r = 0; r < grid.Nodes().Count(); ++r) {
        bid = bid || drawn(7, r) == "Bid";
        offer = offer || drawn(8, r) == "Offer";
    }
    EXPECT_TRUE(bid && offer);
    for (QLineEdit* contact : frame.Contacts)
        EXPECT_TRUE(contact->isReadOnly());
    frame.cbBondKind->setCurrentText(QString::fromUtf8("国债"));
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=CashBondReport") == 2; }));
    EXPECT_EQ(Last("report name=CashBondReport").command,
              "report name=CashBondReport bondType=国债 couponType=全部 remainYear=全部");
    // The code goes out with the request that the next filter change sends, added at the end as
    // zelmCode. Two characters are the shortest code that is sent.
    frame.edtBondCode->setText(QStringLiteral("01"));
    frame.cbMatury->setCurrentText(QString::fromUtf8("1-3年"));
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=CashBondReport") == 3; }));
    EXPECT_EQ(Last("report name=CashBondReport").command,
              "report name=CashBondReport bondType=国债 couponType=全部 remainYear=1-3年 zelmCode=01");
    page.PageLeave();
    EXPECT_FALSE(frame.tmMain->isActive());
}

// Blanks around a code are removed before ".IB" is added, and a code with a market keeps it. An
// empty code stays empty instead of becoming ".IB" alone, and a missing grid or row gives an empty
// code.
TEST(BQPageRules, RowCodesGetTheInterbankMarket) {
    EXPECT_EQ(BQCodeWithMarket("010107"), "010107.IB");
    EXPECT_EQ(BQCodeWithMarket(" 010107 "), "010107.IB");
    EXPECT_EQ(BQCodeWithMarket("600000.SH"), "600000.SH");
    EXPECT_EQ(BQCodeWithMarket(""), "");
    EXPECT_EQ(BQRowCode(nullptr, nullptr), "");
}

}  // namespace
}  // namespace bond::quotes::ui
