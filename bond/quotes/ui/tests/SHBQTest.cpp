#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <memory>

#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/quotes/ui/tests/BQUiKit.h"
#include "bond/quotes/ui/uZrSHBQFilters.h"
#include "bond/quotes/ui/ufrmSHBQGlobalMainPage.h"
#include "testkit/Paths.h"

namespace bond::quotes::ui {
namespace {

using base::ui::TZrB1Grid;

// A grid of the platform's filter columns and rows given as texts.
struct Rows {
    TZrB1Grid grid;
    explicit Rows(const std::vector<std::vector<std::string>>& ARows) {
        // The layout comes first: the rows below are stored under the tags of the columns it
        // creates. A row's texts go to the columns by position, so a row may hold at most five, in
        // the order code, type, coupon, buyer, seller.
        grid.LoadFromStream(
            "<grid c=\"T\"><B n=\"\"><C c=\"代码\" n=\"zelmCode\"/><C c=\"类型\" n=\"bondType\"/>"
            "<C c=\"票息\" n=\"couponType\"/><C c=\"买方\" n=\"buyCompany\"/><C c=\"卖方\" "
            "n=\"sellCompany\"/></B></grid>");
        for (const auto& row : ARows) {
            TZrF9DataGridNode* node = grid.Nodes().AddNode();
            for (std::size_t c = 0; c < row.size(); ++c)
                node->SetValue(grid.Columns().GetColumn(int(c))->Tag(), row[c]);
        }
    }
    // One character per row in row order, '1' for visible: "011" means that just the first row is
    // hidden.
    std::string Shown() {
        std::string s;
        for (int i = 0; i < grid.Nodes().Count(); ++i)
            s += grid.Nodes().GetNode(i)->Visible() ? '1' : '0';
        return s;
    }
};

TEST(SHBQFilters, RowsPassAllFourFiltersExactly) {
    Rows r({{"010107", "国债", "固定利率", "工商银行", "建设银行"},
            {"122001", "企业债", "浮动利率", "", "中信证券"},
            {"123ab", "企业债", "固定利率", "中信证券", ""}});
    // The cases run in turn on one grid, so a filter must show rows again as well as hide them:
    // "000" is followed by "011". The last two differ in the flag alone. With it set, the empty
    // party hides the first row, which has both a buyer and a seller; with it clear the party is
    // not applied and all three rows show.
    const struct {
        TSHBQFilter f;
        std::string shown;
    } cases[] = {
        {{"", " 全部", "全部", "全部", true}, "111"},
        {{"010107", "", "", "全部", true}, "100"},
        // Another letter case is another code.
        {{"123AB", "", "", "全部", true}, "000"},
        {{"", "企业债", "", "全部", true}, "011"},
        {{"", "企业债", "固定利率", "全部", true}, "001"},
        {{"", "", "", "中信证券", true}, "011"},
        // An empty party passes the rows without one on a side.
        {{"", "", "", "", true}, "011"},
        {{"", "", "", "", false}, "111"},
    };
    for (const auto& c : cases) {
        FilterSHBQGrid(r.grid, c.f);
        EXPECT_EQ(r.Shown(), c.shown) << c.f.Code << "|" << c.f.BondType << "|" << c.f.Party;
    }
    // Three distinct names and the "all" item make four: 中信证券 stands in both columns but is listed
    // once, the empty sides add no item, and the column the grid lacks is passed over.
    const std::vector<std::string> parties = SHBQFilterItems(r.grid, {"buyCompany", "sellCompany", "missing"});
    ASSERT_EQ(parties.size(), 4u);
    EXPECT_EQ(parties.front(), kSHBQAll);
    EXPECT_EQ(SHBQReselect(parties, "中信证券"),
              int(std::find(parties.begin(), parties.end(), "中信证券") - parties.begin()));
    // A text that is no longer in the list falls back to index 0, the "all" item.
    EXPECT_EQ(SHBQReselect(parties, "招商银行"), 0);
    EXPECT_EQ(SHBQFilterItems(r.grid, {"nothing"}), std::vector<std::string>{kSHBQAll});
}

TEST(SHBQFilters, CommandsCarryTheFixedFiltersAndThePartyOnlyWhereItShows) {
    EXPECT_EQ(SHBQCommandParams(TSHBQKind::QuoteDeal), " bondType=全部 couponType=全部");
    EXPECT_EQ(SHBQCommandParams(TSHBQKind::HisDeal, "20261222", "20261229"),
              " bondType=全部 couponType=全部 startDate=20261222 endDate=20261229 ");
    // rfind with position 0 can match only at the start, so this is a prefix test; the column list
    // after it is left open.
    EXPECT_EQ(SHBQCommandParams(TSHBQKind::QuoteToday)
                  .rfind(" bondType=全部 couponType=全部 bidPart=全部 columns=zelmCode,", 0),
              0u);
    EXPECT_EQ(SHBQCommandParams(TSHBQKind::QuoteToday).back(), ' ');
    EXPECT_NE(
        SHBQCommandParams(TSHBQKind::HisQuote, "a", "b").find(" bidPart=全部 startDate=a endDate=b columns=date,"),
        std::string::npos);
    EXPECT_EQ(SHBQCommandParams(TSHBQKind::Market), "");
}

struct SHBQPage : BQForms {
    // Opening a page already sends requests, so tests mostly compare this count with an earlier
    // one instead of expecting a fixed total.
    std::size_t Count(const std::string& AHead) const { return Commands(AHead).size(); }
};

TEST_F(SHBQPage, TodayQuotesFilterInTheClientAndRefreshOnlyOnTheirTab) {
    TfrmSHBQGlobalMainPage page(nullptr, FormEnv());
    TfrmSHBQMainFrame& main = *page.MainFrame();
    ASSERT_EQ(main.pgeMain->tabText(0).toStdString(), "今日报价");
    TfrmSHBQModuleFrame* today = main.ModuleFrame(0);
    ASSERT_TRUE(today);
    TZrB1Grid& grid = today->Grid()->b1Grid();
    // More than one item means at least one party besides "all"; the selection of index 1 further
    // down depends on it.
    ASSERT_TRUE(PumpUntil([&] { return grid.Nodes().Count() > 10 && today->cbCompany->count() > 1; }));
    const auto asked = Last("report name=BQSHQuoteToday");
    EXPECT_EQ(asked.module, "BQSH");
    EXPECT_NE(asked.command.find(" bondType=全部 couponType=全部 bidPart=全部 columns=zelmCode,bondName,"),
              std::string::npos);
    EXPECT_EQ(grid.Bands().GetBand(0)->Caption, StandinServerDay()) << "the date row heads the grid";
    EXPECT_EQ(grid.GetCellDisplayStr(grid.GetColumn("zelmCode"), grid.Nodes().GetNode(0)).find('-'), std::string::npos);
    ASSERT_TRUE(PumpUntil([&] { return today->HQGrid()->b1Grid().Nodes().Count() > 5; }));
    TZrB1Grid& hq = today->HQGrid()->b1Grid();
    EXPECT_TRUE(hq.Columns().GetColumn(4)->Visible());
    EXPECT_FALSE(hq.Columns().GetColumn(12)->Visible());
    // The button swaps price columns for yield columns in the grid already loaded. The checks
    // follow with no wait, so the change has to happen inside setChecked.
    today->rbYield->setChecked(true);
    EXPECT_FALSE(hq.Columns().GetColumn(11)->Visible());
    EXPECT_TRUE(hq.Columns().GetColumn(19)->Visible());
    EXPECT_EQ(hq.Columns().GetColumn(19)->Width(), 85);

    // A party: only its quotes; kept over a refresh while it is listed.
    today->cbCompany->setCurrentIndex(1);
    const std::string party = today->cbCompany->currentText().toStdString();
    int shown = 0;
    for (int i = 0; i < grid.Nodes().Count(); ++i)
        shown += grid.Nodes().GetNode(i)->Visible();
    // Both bounds matter: zero would mean the filter hid everything, the full count that it did
    // nothing.
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, grid.Nodes().Count());
    const std::size_t before = Count("report name=BQSHQuoteToday");
    today->QueryData();
    ASSERT_TRUE(PumpUntil([&] { return Count("report name=BQSHQuoteToday") == before + 1; }));
    ASSERT_TRUE(PumpUntil([&] { return grid.Nodes().Count() > 10; }));
    EXPECT_EQ(today->cbCompany->currentText().toStdString(), party);

    // The 5-minute refresh follows the tab; a history tab stops it.
    page.PageEnter();
    EXPECT_TRUE(main.tmrTime->isActive());
    EXPECT_EQ(main.tmrTime->interval(), 300000);
    main.pgeMain->setCurrentIndex(2);
    EXPECT_FALSE(main.tmrTime->isActive());
    // Counted while the history tab is in front, so the one extra request below can be put down to
    // the return to the today tab.
    const std::size_t quotes = Count("report name=BQSHQuoteToday");
    main.pgeMain->setCurrentIndex(0);
    EXPECT_TRUE(main.tmrTime->isActive());
    EXPECT_TRUE(PumpUntil([&] { return Count("report name=BQSHQuoteToday") == quotes + 1; }));
    // Leaving and entering again: the timer without a query at once.
    page.PageLeave();
    EXPECT_FALSE(main.tmrTime->isActive());
    page.PageEnter();
    EXPECT_TRUE(main.tmrTime->isActive());
    // Gives a query that PageEnter might have queued the chance to go out; without this the
    // unchanged count would prove little.
    QApplication::processEvents();
    EXPECT_EQ(Count("report name=BQSHQuoteToday"), quotes + 1);
    page.PageLeave();

    // A picture of the platform's quotes for a person to look at.
    main.pgeMain->setCurrentIndex(0);
    page.resize(1200, 700);
    page.show();
    QApplication::processEvents();
    const QString folder = QString::fromStdString((testkit::binDir().parent_path() / "bond-quotes").string());
    // save does not create folders and returns false when the folder is missing; mkpath also
    // succeeds when it already exists.
    QDir().mkpath(folder);
    EXPECT_TRUE(page.grab().save(folder + "/fixed-income-platform.png"));
}

// The today tabs' grids have their menus: the quotes' and deals' export
// and the two mini calculators (on their own code: the current security
// stays), the market's export; the histories have none.
TEST_F(SHBQPage, TheTodayGridsMenusExportAndOpenTheMiniCalculators) {
    // The recorder notes named commands without running them, so no calculator opens. It and the
    // current security are set before the page is built from this context.
    auto commands = zrMake<RecordingCommands>();
    context->commands = commands;
    context->current = "600000.SH";
    TfrmSHBQGlobalMainPage page(nullptr, FormEnv());
    TfrmSHBQMainFrame& main = *page.MainFrame();
    TfrmSHBQModuleFrame* today = main.ModuleFrame(0);
    ASSERT_TRUE(today);
    ASSERT_TRUE(PumpUntil(
        [&] { return today->Grid()->b1Grid().Nodes().Count() > 10 && today->HQGrid()->b1Grid().Nodes().Count() > 5; }));
    page.resize(1200, 700);
    page.show();
    ASSERT_TRUE(today->pmGrid && today->pmHQ);
    EXPECT_EQ(MenuTexts(*today->pmGrid),
              (std::vector<std::string>{"导出到Excel", "", "债券综合分析(简版)", "持有期收益分析(简版)"}));
    EXPECT_EQ(MenuTexts(*today->pmHQ), (std::vector<std::string>{"导出到Excel"}));

    // Items are found by object name, not by caption: both grids' exports read the same but are
    // "Excel1" and "Excel2".
    ASSERT_TRUE(ChooseFromGridMenu(*today->Grid(), "pmBC1MINI"));
    ASSERT_TRUE(ChooseFromGridMenu(*today->Grid(), "pmBC2MINI"));
    EXPECT_EQ(commands->run,
              (std::vector<std::pair<std::string, std::string>>{{"BC1MINI", "BC1MINI"}, {"BC2MINI", "BC2MINI"}}));
    EXPECT_EQ(context->current, "600000.SH");

    // Two files, so that each size check speaks for its own export. file_size throws when the file
    // does not exist, which fails the test as well.
    const std::filesystem::path quotes = dir / "quotes.xls", market = dir / "market.xls";
    SaveExportsTo(quotes);
    ASSERT_TRUE(ChooseFromGridMenu(*today->Grid(), "Excel1"));
    EXPECT_GT(std::filesystem::file_size(quotes), 0u);
    SaveExportsTo(market);
    ASSERT_TRUE(ChooseFromGridMenu(*today->HQGrid(), "Excel2"));
    EXPECT_GT(std::filesystem::file_size(market), 0u);

    main.pgeMain->setCurrentIndex(1);
    ASSERT_TRUE(main.ModuleFrame(1) && main.ModuleFrame(1)->pmGrid);
    EXPECT_EQ(main.ModuleFrame(1)->Grid()->PopupMenu(), main.ModuleFrame(1)->pmGrid);
    for (int tab : {2, 3}) {
        main.pgeMain->setCurrentIndex(tab);
        EXPECT_FALSE(main.ModuleFrame(tab)->Grid()->PopupMenu()) << tab;
        // The right click is still sent; with no menu on the grid the helper returns false.
        EXPECT_FALSE(ChooseFromGridMenu(*main.ModuleFrame(tab)->Grid(), "Excel1"));
    }

    // A picture of the quotes' menu for a person to look at.
    main.pgeMain->setCurrentIndex(0);
    QApplication::processEvents();
    const QPoint at(200, 120);
    // Sent by hand because ChooseFromGridMenu closes the menu, which has to stay open for the
    // picture.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, today->Grid()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(today->Grid()->viewport(), &event);
    QApplication::processEvents();
    QPixmap shot = page.grab();
    {
        // The menu is a window of its own, so the page's grab does not contain it. It is painted
        // in at its global position mapped to the page. The block ends the painter before the
        // pixmap is saved.
        QPainter painter(&shot);
        painter.drawPixmap(page.mapFromGlobal(today->pmGrid->pos()), today->pmGrid->grab());
    }
    const QString folder = QString::fromStdString((testkit::binDir().parent_path() / "bond-quotes").string());
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + "/fixed-income-menu.png"));
    today->pmGrid->close();
}

// The refresh is a setting of the page's environment (a test's is
// short): the today tab asks again by itself while the page is active.
TEST_F(SHBQPage, TheTodayRefreshRunsOnItsSetting) {
    TBQFormEnv env = FormEnv();
    env.PlatformRefreshMs = 20;
    TfrmSHBQGlobalMainPage page(nullptr, env);
    TfrmSHBQMainFrame& main = *page.MainFrame();
    // The interval is already set before PageEnter starts the timer, so the setting has to be in
    // the environment when the page is built.
    EXPECT_EQ(main.tmrTime->interval(), 20);
    ASSERT_TRUE(PumpUntil([&] { return Count("report name=BQSHQuoteToday") >= 1; }));
    page.PageEnter();
    const std::size_t before = Count("report name=BQSHQuoteToday");
    // Timers fire only while Qt events are processed, hence the call inside the condition. Two
    // further requests show that the timer repeats; ">=" because at 20 ms several may arrive
    // between two looks.
    EXPECT_TRUE(PumpUntil([&] {
        QApplication::processEvents();
        return Count("report name=BQSHQuoteToday") >= before + 2;
    }));
    page.PageLeave();
}

TEST_F(SHBQPage, HistoriesCheckTheirRangeAndCanBeStopped) {
    TfrmSHBQGlobalMainPage page(nullptr, FormEnv());
    TfrmSHBQMainFrame& main = *page.MainFrame();
    main.pgeMain->setCurrentIndex(3);
    TfrmSHBQModuleFrame* deals = main.ModuleFrame(3);
    ASSERT_TRUE(deals);
    // A filled report name shows that the layout has arrived; the query is tried only after that.
    ASSERT_TRUE(PumpUntil([&] { return !deals->Grid()->b1Grid().ReportName.empty(); }));
    std::string message;
    // Takes the place of the modal box, which would otherwise hold QueryData until someone closed
    // it.
    deals->ShowMessage = [&](const std::string& AText) { message = AText; };
    deals->dtEnd->setDate(deals->dtStart->date().addDays(-1));
    deals->QueryData();
    EXPECT_EQ(message, "截止日期不能小于起始日期!");
    // Neither opening the history tab nor the refused range has sent a query.
    EXPECT_EQ(Count("report name=BQSHHisDeal"), 0u);
    EXPECT_EQ(deals->btnQuery->text().toStdString(), "提取数据");

    // Equal dates are the smallest range accepted: one day.
    deals->dtEnd->setDate(deals->dtStart->date());
    deals->QueryData();
    // QueryData returns while the answer is still on its way. Until it ends, the button offers to
    // stop and the export is disabled.
    EXPECT_EQ(deals->btnQuery->text().toStdString(), "停止数据");
    EXPECT_FALSE(deals->btnExportExcel->isEnabled());
    ASSERT_TRUE(PumpUntil([&] { return !deals->IsQuerying(); }));
    EXPECT_EQ(deals->btnQuery->text().toStdString(), "提取数据");
    const auto asked = Last("report name=BQSHHisDeal");
    EXPECT_EQ(asked.command.find("bidPart"), std::string::npos) << asked.command;
    TZrB1Grid& grid = deals->Grid()->b1Grid();
    ASSERT_GT(grid.Nodes().Count(), 0);
    const std::string date = grid.GetCellDisplayStr(grid.GetColumn("DateText"), grid.Nodes().GetNode(0));
    // Ten characters with a dash in fifth place, as in 2026-12-22; the eight-digit form used in
    // the command would fail here.
    EXPECT_EQ(date.size(), 10u) << date;
    EXPECT_EQ(date[4], '-');

    // A query stopped on its way: the button back, what came shown.
    deals->QueryData();
    ASSERT_TRUE(deals->IsQuerying());
    // The same method starts and stops: called during a query, it ends it. The state is back at
    // once, with no pumping in between.
    deals->QueryData();
    EXPECT_FALSE(deals->IsQuerying());
    EXPECT_EQ(deals->btnQuery->text().toStdString(), "提取数据");
    EXPECT_TRUE(deals->btnExportExcel->isEnabled());
}

TEST_F(SHBQPage, APageFreedWhileItsGridsAreAskedGetsNothingLate) {
    // The layouts and the first queries are on their way when the page goes.
    auto page = std::make_unique<TfrmSHBQGlobalMainPage>(nullptr, FormEnv());
    page->MainFrame()->pgeMain->setCurrentIndex(1);
    // Waits until the service has the second tab's layout request, so the page is freed with work
    // under way.
    ASSERT_TRUE(PumpUntil([&] { return Count("report name=BQSHUI.BQSHQuoteDeal") == 1; }));
    page.reset();
    // Whatever the workers still hand over is dropped; the service keeps answering.
    ASSERT_TRUE(PumpUntil([&] { return manager->Running() == 0; }));
    // The workers have ended, but what they queued for the window may still be waiting. Pumping
    // delivers it now; the test passes by surviving this, as nothing may reach the freed frames.
    for (int i = 0; i < 20; ++i)
        manager->Window().pump();
}

// The range's box is modal: a page freed while it is up frees it with
// itself.
TEST_F(SHBQPage, APageFreedWhileItsBoxIsUpIsLeftAlone) {
    auto page = std::make_unique<TfrmSHBQGlobalMainPage>(nullptr, FormEnv());
    page->MainFrame()->pgeMain->setCurrentIndex(3);
    TfrmSHBQModuleFrame* deals = page->MainFrame()->ModuleFrame(3);
    ASSERT_TRUE(deals);
    ASSERT_TRUE(PumpUntil([&] { return !deals->Grid()->b1Grid().ReportName.empty(); }));
    deals->dtEnd->setDate(deals->dtStart->date().addDays(-1));
    bool shown = false;
    // Has to be set up before QueryData, which blocks in the box: the timer fires in the box's own
    // event loop. ShowMessage is left alone here so that the real box appears.
    QTimer::singleShot(0, qApp, [&] {
        shown = QApplication::activeModalWidget() != nullptr;
        page.reset();
    });
    // The frame is destroyed while this call is still on the stack, so QueryData must not touch
    // its members once the box returns. From here on deals dangles, and the checks use only the
    // flag and the page pointer.
    deals->QueryData();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(page);
    ASSERT_TRUE(PumpUntil([&] { return manager->Running() == 0; }));
}

}  // namespace
}  // namespace bond::quotes::ui
