/*
 * Runs the stock screener page end to end against in-memory fakes and checks what a user would
 * see: result rows, panels, messages, quote commands, saved sectors and exports. The ResultRules
 * tests call the formatting, sorting and export helpers directly. The Run tests build a page
 * through the fixture, enter a condition, check a scope sector and start a query. The query's
 * worker reports back through the Qt event loop, so a test must pump events before it reads the
 * outcome. Dialogs, quote service and spreadsheet are replaced by recorders whose contents the
 * tests compare.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "core/sector/tests/SectorFakes.h"
#include "export/xls/uZrXlsFile.h"
#include "screener/SecQuery/QEDataBrowser.h"
#include "screener/SecQuery/QEDataClient.h"
#include "screener/SecQuery/QEScriptExecutor.h"
#include "screener/pages/ConditionGrid.h"
#include "screener/pages/ConditionGridView.h"
#include "screener/pages/ResultExport.h"
#include "screener/pages/ResultTree.h"
#include "screener/pages/ResultView.h"
#include "screener/pages/ScreenerPage.h"
#include "screener/pages/tests/ScreenerUiFixture.h"
#include "testkit/WaitFor.h"

using namespace screener::pages;
using namespace screener::secquery;

namespace {

// A bare add-in whose two registration hooks do nothing. The fixture needs it as the carrier of
// the fake context, which it installs through SetDataCubeAddIn.
struct ScreenerRunDataCubeAddIn : TZrUserAddInBase {
    ScreenerRunDataCubeAddIn() : TZrUserAddInBase("DataCube") {}
    void RegisterCommands() override {}
    void RegisterAutoEvents() override {}
};

// The quotes module's command service, recording what it is asked.
class HQCommands : public TZrRefCounted, public IHQGlobalCommand {
public:
    std::vector<std::string> calls;
    bool IsHQFormCreated() override { return true; }
    bool CreateHQForm() override {
        calls.push_back("CreateHQForm");
        return true;
    }
    // Flattens a command and its parameters into one space-separated line, such as
    // "HQCMD_TECHANALYZE 000002.SZ KLine", so that a test can compare whole call sequences. The
    // parameters must hold strings: std::get throws for another type.
    void DoHQCommand(const std::string& ACommand, const std::vector<ZrVariant>& AParams) override {
        std::string call = ACommand;
        for (const ZrVariant& p : AParams)
            call += " " + std::get<std::string>(p);
        calls.push_back(call);
    }
    ZrVariant GetHQInfo(const std::string&, const std::vector<ZrVariant>&) override { return {}; }
};

// Keeps the last sheet written, since each call overwrites the previous one. A test that wants to
// prove nothing was written has to clear rows first.
class Spreadsheet : public IScreenerSpreadsheet {
public:
    std::string sheet;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> textColumns;
    void WriteSheet(const std::string& ASheet, const std::vector<std::vector<std::string>>& ARows,
                    const std::vector<int>& ATextColumns) override {
        sheet = ASheet;
        rows = ARows;
        textColumns = ATextColumns;
    }
};

// Builds consecutive codes padded to six digits: Codes(2, 100) gives "000100.SZ" and "000101.SZ".
// The padding matters, because SetUp cuts the security names out of fixed positions in these
// texts.
std::vector<std::string> Codes(int ACount, int AFirst = 1) {
    std::vector<std::string> codes;
    for (int i = 0; i < ACount; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%06d.SZ", AFirst + i);
        codes.push_back(code);
    }
    return codes;
}

// Shared setting for the page tests. It owns the fakes, the plan manager and at most one page, and
// it collects what the page says and asks. The user's answers are scripted beforehand through
// typed and answerYes.
class Run : public ::testing::Test {
protected:
    void SetUp() override {
        install = &screener_ui_test::Install();
        // The stop flag is global and outlives a test, so it is cleared here and again in
        // TearDown. Otherwise a test that stops a run would leave it set for the next one.
        ScreeningStopped = false;
        // 股票 > 三只 (3 codes), 四十 (40 codes), 空 (none).
        fakes::Sector* stocks = cache->sector("股票", {});
        stocks->add(ZrPtr<fakes::Sector>(cache->sector("三只", Codes(3))));
        stocks->add(ZrPtr<fakes::Sector>(cache->sector("四十", Codes(40, 100))));
        stocks->add(ZrPtr<fakes::Sector>(cache->sector("空", {})));
        // Names are derived from the codes, "000001.SZ" becoming "股1" and "000100.SZ" becoming
        // "四100", so a row shows which sector it came from.
        for (const std::string& code : Codes(3))
            cache->security(code, "股" + code.substr(5, 1), "A");
        for (const std::string& code : Codes(40, 100))
            cache->security(code, "四" + code.substr(3, 3), "A");
        // The cache's smart pointer owns the root of the user sectors. The raw pointer is kept so
        // the tests can look inside, and it is valid as long as the cache holds that root.
        userRoot = new fakes::Sector("自选股");
        cache->userRoot = ZrPtr<IZrSector>(userRoot);
        cache->SetObject("IHQGlobalCommand", hq);
        context->cache = cache;
        context->principal = principal;
        addIn->SetContext(context.get());
        SetDataCubeAddIn(addIn.get());
        // The system plans come from the shared installation, while the user plans go to this
        // test's own temporary folder, so plans saved by one test do not show up in another.
        plans = std::make_unique<TQEPlanManager>(
            TQEPlanFiles{install->dir.path() / "etc/EquityQuery/plan_system.xml", dir.path() / "plan_user.xml", {}},
            install->catalogue.get());
    }
    void TearDown() override {
        // The page goes first, while the context, catalogue and plans it works with still exist.
        // The events are then pumped so that anything left in the queue is delivered before the
        // add-in and its context are detached.
        page.reset();
        QCoreApplication::processEvents();
        SetDataCubeAddIn(nullptr);
        addIn->SetContext(nullptr);
        ScreeningStopped = false;
    }
    // Replaces any earlier page and wires the new one to the recorders. The dialog handlers
    // capture the fixture and return at once, so no modal window blocks a test. The returned
    // reference dies with page.reset().
    TFrmPageEquityQuery2& NewPage() {
        page = std::make_unique<TFrmPageEquityQuery2>(nullptr, install->catalogue.get(), plans.get());
        page->Dialogs.Message = [this](const std::string& AText, const std::string& ACaption, TPageMessageIcon,
                                       bool AYesNo) {
            messages.push_back(AText);
            captions.push_back(ACaption);
            // A plain notice returns false; a yes/no question gets the scripted answer, which is
            // no unless a test sets answerYes.
            return AYesNo && answerYes;
        };
        page->Dialogs.InputQuery = [this](const std::string&, const std::string&, std::string& AValue) {
            // The proposed text is recorded before the answer is chosen, so asked shows that a
            // prompt appeared even when it was cancelled. An empty typed list means cancel, which
            // also ends a loop that keeps asking for a valid name.
            asked.push_back(AValue);
            if (typed.empty())
                return false;
            AValue = typed.front();
            typed.erase(typed.begin());
            return true;
        };
        page->Spreadsheet = sheet;
        page->SetFuncDisplay(0);
        return *page;
    }
    // Only the named scope sector checked.
    void Scope(const char* ASector) {
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* AItem) {
            // With auto-tristate on, Qt derives a parent's state from its children and passes a
            // parent's state down to them. Clearing the flag first lets each item keep exactly the
            // state set here.
            AItem->setFlags(AItem->flags() & ~Qt::ItemIsAutoTristate);
            AItem->setCheckState(0, AItem->text(0) == QString::fromUtf8(ASector) ? Qt::Checked : Qt::Unchecked);
            for (int i = 0; i < AItem->childCount(); ++i)
                walk(AItem->child(i));
        };
        for (int i = 0; i < page->Sectors()->topLevelItemCount(); ++i)
            walk(page->Sectors()->topLevelItem(i));
    }
    // "每股收益 > 0": every security passes.
    void PassAll(const char* AExpression = "#1") {
        TConditionGrid& grid = page->ConditionGrid();
        grid.AddFunction(install->catalogue->GetFunctionDefine("EPS", true), true);
        grid.EndEdit(0, ccOperator, ">", true);
        grid.EndEdit(0, ccValue, "0", true);
        grid.OperatorCloseup();
        page->Expression()->setText(QString::fromUtf8(AExpression));
    }
    // Waits until the button bar is back on its idle page and exactly ARows rows have arrived.
    // Events are pumped inside the condition, because without that the worker's queued results
    // would never reach the model. The bar alone proves little, since it is also at 0 before a run
    // and right after a stop.
    bool Finished(int ARows) {
        return testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return page->ButtonBar()->currentIndex() == 0 && page->QueryResultv()->Model().RowCount() == ARows;
        });
    }
    // Replaces the selection with the given rows and makes the first of them current. The list
    // must not be empty, as its first element is read unconditionally.
    void Select(std::initializer_list<int> ARows) {
        QItemSelectionModel* selection = page->QueryResultv()->selectionModel();
        selection->clearSelection();
        for (int r : ARows)
            selection->select(page->QueryResultv()->Model().index(r, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current index without touching the selection just built, so several
        // rows stay selected.
        selection->setCurrentIndex(page->QueryResultv()->Model().index(*ARows.begin(), 0),
                                   QItemSelectionModel::NoUpdate);
    }

    screener_ui_test::Installation* install = nullptr;
    testkit::TempDir dir;
    ZrPtr<fakes::Cache> cache{new fakes::Cache};
    fakes::Sector* userRoot = nullptr;
    ZrPtr<HQCommands> hq{new HQCommands};
    // Grants the export right by default; the export test clears the list to see the refusal.
    ZrPtr<zrfakes::Principal> principal{new zrfakes::Principal(std::vector<std::string>{"F_EXPORT2EXCEL"})};
    ZrPtr<zrfakes::Context> context{new zrfakes::Context};
    ZrPtr<ScreenerRunDataCubeAddIn> addIn{new ScreenerRunDataCubeAddIn};
    std::shared_ptr<Spreadsheet> sheet = std::make_shared<Spreadsheet>();
    // Declared before page, so that even without TearDown the page would be destroyed before the
    // plan manager it points to.
    std::unique_ptr<TQEPlanManager> plans;
    std::unique_ptr<TFrmPageEquityQuery2> page;
    std::vector<std::string> messages, captions, asked, typed;
    bool answerYes = false;
};

}  // namespace

// Each case fixes one combination of row, column, selection, focus and alignment. Selection
// decides the background before striping does: row 2 is even, yet it shows the selected colour.
// Red needs right alignment and a text that reads as a negative number, so "-x" stays black.
TEST(ResultRules, CellLooksAndTriangles) {
    using B = TCellBackground;
    struct Case {
        int row, column;
        bool selected, focused, right;
        const char* text;
        B background;
        bool bold, red;
    } const cases[] = {
        {0, 1, false, true, false, "a", B::EvenRow, true, false},
        {1, 1, false, true, false, "a", B::TextArea, true, false},
        {1, 0, false, true, false, "2", B::ButtonFace, true, false},
        {2, 3, true, true, true, "-1", B::SelectedFocused, false, true},
        {2, 3, true, false, true, "1", B::SelectedUnfocused, false, false},
        {3, 4, false, false, true, "-0.5", B::TextArea, false, true},
        {3, 4, false, false, false, "-0.5", B::TextArea, false, false},  // left-aligned: never red
        {3, 4, false, false, true, "    ", B::TextArea, false, false},
        {3, 4, false, false, true, "-x", B::TextArea, false, false},
    };
    for (const Case& c : cases) {
        const TCellLook look = ResultCellLook(c.row, c.column, c.selected, c.focused, c.right, c.text);
        EXPECT_EQ(look.Background, c.background) << c.row << "," << c.column;
        EXPECT_EQ(look.Bold, c.bold) << c.row << "," << c.column;
        EXPECT_EQ(look.Red, c.red) << c.row << "," << c.column << " " << c.text;
    }
    // A 100-wide cell from 0: box 80..95, triangle 84..90 wide; 25 high: 9..15.
    const TTriangle up = HeaderTriangle(100, 0, 25, true);
    // The points run left corner, apex, right corner, with the apex midway at (84 + 90) / 2 = 87.
    // For the up triangle the apex has the smaller y, 9; the down one swaps the two heights.
    EXPECT_EQ(std::vector<int>(up.X, up.X + 3), (std::vector<int>{84, 87, 90}));
    EXPECT_EQ(std::vector<int>(up.Y, up.Y + 3), (std::vector<int>{15, 9, 15}));
    const TTriangle down = HeaderTriangle(100, 0, 25, false);
    EXPECT_EQ(std::vector<int>(down.Y, down.Y + 3), (std::vector<int>{9, 15, 9}));
    // Hints break after about 40 units: 50 ASCII characters give two lines.
    EXPECT_EQ(ResultCellHint(std::string(50, 'a')), std::string(40, 'a') + "\r\n" + std::string(10, 'a'));
    // Surrounding blanks are trimmed from the hint.
    EXPECT_EQ(ResultCellHint(" short "), "short");
}

TEST(ResultRules, SortingKeepsPositionsAndPutsEmptyCellsFirst) {
    TResultModel model;
    model.SetColumns({{"序号"}, {"代码"}, {"值", true}});
    model.AppendRows({{"1", "a", "3"}, {"2", "b", ""}, {"3", "c", "-1"}, {"4", "d", "10"}});
    const auto column = [&](int AColumn) {
        std::vector<std::string> texts;
        for (int r = 0; r < model.RowCount(); ++r)
            texts.push_back(model.CellText(r, AColumn));
        return texts;
    };
    // The third column is compared as numbers: as text, "10" would come before "3". The empty cell
    // ranks below -1 and is displayed as four blanks, so it leads when ascending and comes last
    // when descending.
    model.Sort(2, true);
    EXPECT_EQ(column(2), (std::vector<std::string>{"    ", "-1", "3", "10"}));
    EXPECT_EQ(column(0), (std::vector<std::string>{"1", "2", "3", "4"}));
    model.Sort(2, false);
    EXPECT_EQ(column(2), (std::vector<std::string>{"10", "3", "-1", "    "}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"d", "a", "c", "b"}));
    model.Sort(0, true);  // the position column does not sort
    EXPECT_EQ(column(1), (std::vector<std::string>{"d", "a", "c", "b"}));
}

TEST(ResultRules, ExportCutsAtCharactersAndTheWorkbookKeepsCodesAsText) {
    EXPECT_EQ(CutExportText(std::string(900, 'x')), std::string(800, 'x'));
    std::string chinese;
    for (int i = 0; i < 900; ++i)
        chinese += "股";
    // The limit is 800 characters, not bytes. Each of these characters takes three bytes in UTF-8,
    // so 2400 bytes remain; a cut at 800 bytes would keep 266 characters and two bytes of a broken
    // one.
    EXPECT_EQ(CutExportText(chinese), chinese.substr(0, 800 * 3));

    // Codes stay texts, plain numbers become numbers, other texts stay whole.
    xls::TXLSFile workbook;
    // The last argument lists the text columns. "000001" is in column 0 and keeps its leading
    // zeros, while "1.5" in column 1 is stored as a number. "1e999" overflows a double and
    // therefore stays text. Row 0 holds the captions.
    FillResultSheet(workbook, "选股结果", {{"代码", "值"}, {"000001", "1.5"}, {"000002", "a<b"}, {"000003", "1e999"}},
                    {0});
    xls::TCells& cells = workbook.Workbook().Sheets().Items(0).Cells();
    EXPECT_EQ(cells.Item(3, 1).Value(), xls::TVariant(std::string("1e999"))) << "no number a double holds";
    EXPECT_EQ(cells.Item(1, 0).Value(), xls::TVariant(std::string("000001")));
    EXPECT_EQ(cells.Item(1, 1).Value(), xls::TVariant(1.5));
    EXPECT_EQ(cells.Item(2, 1).Value(), xls::TVariant(std::string("a<b")));
    EXPECT_EQ(cells.Item(0, 1).Value(), xls::TVariant(std::string("值")));
    EXPECT_EQ(workbook.Workbook().Sheets().Items(0).Name(), "选股结果");

    // The file is the system workbook writer's compound file.
    testkit::TempDir dir;
    const auto file = dir.path() / "r.xls";
    WriteResultWorkbook(file, "选股结果", {{"代码"}, {"000001"}}, {0});
    std::ifstream in(file, std::ios::binary);
    // Zero-filled, so if the file cannot be opened or is too short the comparison fails instead of
    // reading undefined bytes.
    char magic[4] = {};
    in.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), std::string("\xD0\xCF\x11\xE0", 4));
}

TEST_F(Run, EmptyScopeAndSyntaxErrorsEndBeforeTheRun) {
    TFrmPageEquityQuery2& p = NewPage();
    PassAll();
    Scope("空");
    p.actQueryExecute();
    // The refusal comes before a worker starts, so the result can be checked straight after the
    // call, without waiting.
    EXPECT_EQ(messages, std::vector<std::string>{"待选板块为空！"});
    EXPECT_EQ(p.ButtonBar()->currentIndex(), 0);
    EXPECT_TRUE(p.QueryButton()->isEnabled());
    EXPECT_FALSE(p.ProgressPanel()->isVisibleTo(&p));

    Scope("三只");
    p.Expression()->setText("#1 and (");
    p.actQueryExecute();
    EXPECT_EQ(messages.back(), "条件设置或输入有错！");
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(p.QueryButton()->isEnabled());
}

TEST_F(Run, ARunFillsTheTreeAndThePanelsFollowTheEvents) {
    TFrmPageEquityQuery2& p = NewPage();
    PassAll();
    Scope("三只");
    p.actQueryExecute();
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_TRUE(Finished(3));
    const TResultModel& model = p.QueryResultv()->Model();
    ASSERT_EQ(model.ColumnCount(), 4);
    EXPECT_EQ(model.Column(0).Caption, "序号");
    EXPECT_EQ(model.Column(1).Caption, "代码");
    EXPECT_EQ(model.Column(3).Caption, "每股收益\r\n[单位] 元");
    EXPECT_TRUE(model.Column(3).RightAligned);
    // In the indicator's display format ("0.00").
    EXPECT_EQ(model.Row(0), (std::vector<std::string>{"1", "000001", "股1", "1.00"}));
    EXPECT_EQ(p.HintPanel()->text(), QString::fromUtf8("选中数量：3，总数：3，选中比例：100.00％"));
    EXPECT_FALSE(p.IsQuerying());
    EXPECT_TRUE(p.ToolBar()->isEnabled());
    // Header: two lines of h, at least 17; the code and name columns 60 wide.
    const QFontMetrics metrics(p.QueryResultv()->font());
    // A line takes the font height plus 2, and the header adds 2 more: a font height of 15 gives 2
    // * 17 + 2 = 36. With one line the same rule gives 15 + 6 = 21, and 17 is the lower bound in
    // both cases.
    EXPECT_EQ(p.QueryResultv()->header()->height(), std::max(17, 2 * (metrics.height() + 2) + 2));
    EXPECT_EQ(p.QueryResultv()->columnWidth(1), 60);
    EXPECT_EQ(p.QueryResultv()->columnWidth(0), 40);

    // Position, code and name stay in place: a view of their own lies over them.
    const auto overlays = p.QueryResultv()->findChildren<QTreeView*>();
    ASSERT_EQ(overlays.size(), 1);
    EXPECT_FALSE(overlays.front()->isColumnHidden(2));
    EXPECT_TRUE(overlays.front()->isColumnHidden(3));
    EXPECT_EQ(overlays.front()->width(), 40 + 60 + 60);
    // Both views share one selection model, so a row picked in the fixed columns is also selected
    // in the scrolling part, and the other way round.
    EXPECT_EQ(overlays.front()->selectionModel(), p.QueryResultv()->selectionModel());

    // Hidden parameters: the short captions, one line high.
    p.actParamLabelExecute();
    EXPECT_EQ(model.Column(3).Caption, "每股收益");
    EXPECT_EQ(p.QueryResultv()->header()->height(), std::max(17, metrics.height() + 6));
    p.actParamLabelExecute();

    // The panels as the events tell them (the scope has 3).
    p.OnBeforeDownData();
    EXPECT_EQ(p.ProgressLabel()->text(), QString::fromUtf8("正在下载数据:"));
    EXPECT_TRUE(p.IsLoadDataing());
    // A total of zero must give 0 percent rather than a division by zero. One of three then gives
    // 33.
    p.OnDownProgress(0, 0);
    EXPECT_EQ(p.ProgressBar()->value(), 0);
    p.OnDownProgress(1, 3);
    EXPECT_EQ(p.ProgressBar()->value(), 33);
    p.OnAfterDownData();
    EXPECT_EQ(p.ProgressLabel()->text(), QString::fromUtf8("正在计算数据:"));
    EXPECT_EQ(p.ProgressBar()->value(), 100);
    EXPECT_FALSE(p.IsLoadDataing());

    // A failed data request, told on a worker thread, is shown by the page.
    std::thread([] { TJPDataManager::InitInstance()->OnNotice("错误信息：timeout"); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages, std::vector<std::string>{"错误信息：timeout"});

    // Stopping keeps the rows.
    p.actStopQueryExecute();
    EXPECT_EQ(model.RowCount(), 3);
    EXPECT_EQ(p.ButtonBar()->currentIndex(), 0);
}

TEST_F(Run, TheThirdHitOfFortyAndLateEventsOfAnEarlierRun) {
    TFrmPageEquityQuery2& p = NewPage();
    PassAll();
    Scope("四十");
    p.actQueryExecute();
    ASSERT_TRUE(Finished(40));
    EXPECT_EQ(p.SelectedSecuritesCount(), 40);
    // With the second argument true the number counts hits: 3 of 40 is 7.50 percent in the hint.
    // With false it moves the progress bar instead, 20 of 40 giving 50, and the page counts as
    // querying again.
    p.OnQueryEvent(3, true, false);
    EXPECT_EQ(p.HintPanel()->text(), QString::fromUtf8("选中数量：3，总数：40，选中比例：7.50％"));
    p.OnQueryEvent(20, false, false);
    EXPECT_EQ(p.ProgressBar()->value(), 50);
    EXPECT_TRUE(p.IsQuerying());

    // A second run: whatever the first run's handlers still say is dropped.
    const TQueryEvent firstRunEvents = p.ScriptExecutor().QueryEvent;
    const auto firstRunRows = p.DataBrowser().OnAddSecurity;
    Scope("三只");
    p.actQueryExecute();
    ASSERT_TRUE(Finished(3));
    EXPECT_EQ(p.RunId(), 2);
    EXPECT_EQ(p.QueryResultv()->Model().Row(2)[1], "000003");
    firstRunEvents(7, true, false);
    firstRunRows(p.DataBrowser());
    QCoreApplication::processEvents();
    EXPECT_EQ(p.HintPanel()->text(), QString::fromUtf8("选中数量：3，总数：3，选中比例：100.00％"));
    EXPECT_EQ(p.QueryResultv()->Model().RowCount(), 3);
}

TEST_F(Run, EscInTheExpressionBoxStopsARunAndKeepsTheRows) {
    TFrmPageEquityQuery2& p = NewPage();
    p.show();
    PassAll();
    Scope("四十");
    p.actQueryExecute();
    ASSERT_TRUE(Finished(40));
    // While the page is busy the result tree is shut: Esc stops the run.
    p.actQueryExecute();
    EXPECT_EQ(p.ButtonBar()->currentIndex(), 1);
    QTest::keyClick(p.Expression(), Qt::Key_Escape);
    EXPECT_EQ(p.ButtonBar()->currentIndex(), 0);
    EXPECT_TRUE(ScreeningStopped.load());
    // The stop switches the button bar at once, while the worker may still be finishing. How many
    // hits it delivered depends on timing, so the test waits for the query state and checks only
    // an upper bound on the rows.
    testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return !p.IsQuerying();
    });
    EXPECT_LE(p.QueryResultv()->Model().RowCount(), 40);
    EXPECT_EQ(p.ButtonBar()->currentIndex(), 0);
}

TEST_F(Run, ARunRightAfterAStopWaitsForTheStoppedWorker) {
    TFrmPageEquityQuery2& p = NewPage();
    PassAll();
    // The overlap of an ending worker and a starting run depends on timing, hence the repeats. A
    // stray hit from the forty would raise the count above 3 or put a code such as "000100" among
    // the rows.
    for (int i = 0; i < 5; ++i) {
        Scope("四十");
        p.actQueryExecute();
        p.actStopQueryExecute();
        Scope("三只");
        p.actQueryExecute();  // the stopped worker must not add its hits to this run
        ASSERT_TRUE(Finished(3));
        EXPECT_EQ(p.DataBrowser().Rows(), 3);
        EXPECT_EQ(p.QueryResultv()->Model().Row(2)[1], "000003");
    }
}

TEST_F(Run, APageDestroyedMidRunHearsNothingMore) {
    TFrmPageEquityQuery2& p = NewPage();
    PassAll();
    Scope("四十");
    p.actQueryExecute();
    // Every way a run reaches out: the page's dialogs, the quote commands,
    // the context's current security, the spreadsheet.
    const auto heard = [&] {
        return messages.size() + asked.size() + hq->calls.size() + sheet->rows.size() + context->current.size();
    };
    const std::size_t before = heard();
    page.reset();  // stops and joins the worker; its queued events find no page
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(heard(), before);
    EXPECT_EQ(page, nullptr);
}

TEST_F(Run, QuoteLinksSortingAndLocating) {
    TFrmPageEquityQuery2& p = NewPage();
    PassAll();
    Scope("三只");
    p.actQueryExecute();
    ASSERT_TRUE(Finished(3));
    Select({1});
    p.ResultDoubleClicked();
    EXPECT_EQ(context->current, "000002.SZ");
    EXPECT_EQ(hq->calls, (std::vector<std::string>{"CreateHQForm", "HQCMD_TECHANALYZE 000002.SZ KLine"}));

    hq->calls.clear();
    Select({2});
    p.Action_HQIntimeExecute();
    p.Action_SomeoneInfoExecute();
    // The list is compared as a whole, so the order of the commands is checked along with their
    // parameters.
    EXPECT_EQ(hq->calls, (std::vector<std::string>{"CreateHQForm", "HQCMD_TECHANALYZE 000003.SZ Minute",
                                                   "HQCMD_CLEANUNDOHIS", "HQCMD_F10 [F10_URL]"}));
    hq->calls.clear();
    p.ResultKeyPressed(Qt::Key_Return);
    EXPECT_EQ(hq->calls.size(), 3u);

    // Sorting the code column descending: the positions stay 1, 2, 3.
    p.SortResult(1);
    const TResultModel& model = p.QueryResultv()->Model();
    EXPECT_EQ(model.Row(0)[1], "000003");
    EXPECT_EQ(model.CellText(0, 0), "1");
    p.SortResult(1);
    EXPECT_EQ(model.Row(0)[1], "000001");

    // Another page made 000002.SZ current: the tick selects its row.
    Select({0});
    p.ResultDoubleClicked();  // rebuilds the result map for the present order
    context->current = "000002.SZ";
    // The tick is called directly instead of waiting for a timer. It finds 000002.SZ in the map
    // built by the double click and selects row 1.
    p.TimerTick();
    EXPECT_EQ(p.QueryResultv()->SelectedRows(), std::vector<int>{1});
    EXPECT_TRUE(p.SaveToSectorButton()->isEnabled());
    p.QueryResultv()->selectionModel()->clearSelection();
    // With no row selected the tick disables the save button, although 000002.SZ is still the
    // current security.
    p.TimerTick();
    EXPECT_FALSE(p.SaveToSectorButton()->isEnabled());
}

TEST_F(Run, SavingToAUserSector) {
    TFrmPageEquityQuery2& p = NewPage();
    PassAll();
    Scope("三只");
    p.actQueryExecute();
    ASSERT_TRUE(Finished(3));

    // One selected row saves every row.
    Select({1});
    // One save consumes all four answers, because a rejected name leads to another prompt: the
    // first is reserved, the second is one character over the limit of 35, the third contains a
    // slash, and the fourth is accepted.
    typed = {"我的自选股", std::string(36, 'a'), "a/b", "结果一"};
    p.Action_SaveToSectorExecute();
    EXPECT_EQ(asked.front(), "选股结果");
    EXPECT_EQ(messages,
              (std::vector<std::string>{"板块名不能为“我的自选股”,请重新输入。", "板块名限制长度为35位,请重新输入。",
                                        "板块名称不能包含以下字符(~!@#$%^&*()+=:;/\\|)，请重新输入。"}));
    EXPECT_EQ(captions.back(), "信息");
    ASSERT_NE(userRoot->GetSubSectorByName("结果一"), nullptr);
    EXPECT_EQ(userRoot->GetSubSectorByName("结果一")->GetElementAll(), Codes(3));

    // Two selected rows save the two; adding to an existing sector adds the selection.
    Select({0, 2});
    typed = {"结果二"};
    p.Action_SaveToSectorExecute();
    EXPECT_EQ(userRoot->GetSubSectorByName("结果二")->GetElementAll(),
              (std::vector<std::string>{"000001.SZ", "000003.SZ"}));
    // The menu lists the user's sectors as they are when it opens; an item adds the selection.
    auto* menu = qobject_cast<QMenu*>(p.AddToSectorMenu()->parentWidget());
    ASSERT_NE(menu, nullptr);
    // Emitting the signal by hand fills the list without opening a popup, which would need a user
    // to close it.
    menu->aboutToShow();
    std::vector<std::string> items;
    for (QAction* a : p.AddToSectorMenu()->actions())
        items.push_back(a->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"结果一", "结果二"}));
    Select({1});
    p.AddToSectorMenu()->actions().back()->trigger();
    EXPECT_EQ(userRoot->GetSubSectorByName("结果二")->GetElementTotal(), 3);

    // A name the cache knows: another sector's is refused, a user sector's may be overwritten.
    ZrPtr<IZrSector> old;
    userRoot->AddSubSector("旧", 0, old);
    old->AddElements({"999999.SZ"});
    cache->sector("旧")->AddElements({"1"});  // the cache finds it by name
    messages.clear();
    // The first name belongs to a sector outside the user's own and is refused outright. Declining
    // to overwrite leads back to the name prompt, so the second "旧" is asked about too; then the
    // answers run out and the save is cancelled.
    typed = {"三只", "旧", "旧"};
    Select({0});
    answerYes = false;
    p.Action_SaveToSectorExecute();  // "三只" is refused; "旧" is asked about twice, declined both times
    EXPECT_EQ(messages,
              (std::vector<std::string>{"板块名已存在，请重新输入。", "板块名已存在自选股中，是否覆盖原有板块？",
                                        "板块名已存在自选股中，是否覆盖原有板块？"}));
    EXPECT_EQ(old->GetElementAll(), std::vector<std::string>{"999999.SZ"});
    answerYes = true;
    typed = {"旧"};
    p.Action_SaveToSectorExecute();
    // Overwriting replaces the contents: 999999.SZ is gone. As one row is selected, the whole
    // result is saved.
    EXPECT_EQ(old->GetElementAll(), Codes(3));

    // The 100th user sector can still be made; with 100 the save is refused before anything is asked.
    while (userRoot->GetSubSectorTotal() < 99) {
        ZrPtr<IZrSector> made;
        userRoot->AddSubSector("s" + std::to_string(userRoot->GetSubSectorTotal()), 0, made);
    }
    typed = {"第一百"};
    p.Action_SaveToSectorExecute();
    EXPECT_EQ(userRoot->GetSubSectorTotal(), 100);
    // Does nothing when the save above succeeded. EXPECT does not end the test, so this still
    // brings the total to 100 for the check below if it failed.
    while (userRoot->GetSubSectorTotal() < 100) {
        ZrPtr<IZrSector> made;
        userRoot->AddSubSector("s" + std::to_string(userRoot->GetSubSectorTotal()), 0, made);
    }
    messages.clear();
    asked.clear();
    p.Action_SaveToSectorExecute();
    EXPECT_EQ(messages, std::vector<std::string>{"自选股板块个数不能超过100个！"});
    EXPECT_TRUE(asked.empty());
}

TEST_F(Run, ExportNeedsTheRightAndKeepsCodesAsText) {
    TFrmPageEquityQuery2& p = NewPage();
    p.ExportResultToExcel();  // nothing to export
    EXPECT_TRUE(sheet->rows.empty());
    TResultModel& model = p.QueryResultv()->Model();
    // The model is filled by hand, so no query is needed. The export drops the position column,
    // which shifts the others down by one: the text columns 1 to 3 become 0 to 2, and the
    // right-aligned value column is left out of that list.
    model.SetColumns({{"序号"}, {"代码"}, {"名称"}, {"说明"}, {"值", true}});
    model.AppendRows({{"1", "000001", "平安", std::string(900, 'x'), "1.5"}});
    p.ExportResultToExcel();
    EXPECT_EQ(sheet->sheet, "选股结果");
    ASSERT_EQ(sheet->rows.size(), 2u);
    EXPECT_EQ(sheet->rows[0], (std::vector<std::string>{"代码", "名称", "说明", "值"}));
    EXPECT_EQ(sheet->rows[1][0], "000001");
    EXPECT_EQ(sheet->rows[1][2].size(), 800u);
    EXPECT_EQ(sheet->textColumns, (std::vector<int>{0, 1, 2}));

    // Cleared so that an empty list afterwards proves the export without the right wrote nothing.
    sheet->rows.clear();
    principal->rights.clear();
    p.ExportResultToExcel();
    EXPECT_TRUE(sheet->rows.empty());
    p.show();
    EXPECT_FALSE(p.ExportButton()->isVisibleTo(&p));
}

TEST_F(Run, DeletingAUserPlan) {
    TFrmPageEquityQuery2& p = NewPage();
    PassAll();
    typed = {"甲", "乙"};
    p.actSavePlanExecute();
    p.actSavePlanExecute();
    ASSERT_EQ(plans->UserPlan().Count(), 2);
    // The delete action works on the current item, so the plan is made current first. Each save
    // above took one name from typed.
    p.UserPlans()->setCurrentItem(p.UserPlans()->findItems("甲", Qt::MatchExactly | Qt::MatchRecursive).front());
    p.actDeletePlanExecute();
    ASSERT_EQ(plans->UserPlan().Count(), 1);
    EXPECT_EQ(plans->UserPlan().Items(0).Name, "乙");
    EXPECT_EQ(p.UserPlans()->topLevelItemCount(), 1);
    // Reloading replaces what is in memory with the stored plans, so a deletion made only in
    // memory would show up here as a count of 2.
    plans->LoadUserPlan();  // the file was written
    EXPECT_EQ(plans->UserPlan().Count(), 1);
}

TEST_F(Run, PaintingAndThePictureOfARun) {
    TFrmPageEquityQuery2& p = NewPage();
    p.resize(1010, 580);
    p.show();
    PassAll();
    Scope("三只");
    p.actQueryExecute();
    ASSERT_TRUE(Finished(3));
    // A negative value in the right-aligned column, and the first row selected without focus.
    TResultModel& model = p.QueryResultv()->Model();
    model.AppendRows({{"4", "000009", "负", "-2.00"}});
    Select({2});
    // The first sort on this column goes ascending, unlike the first one on the code column, and
    // brings the appended -2.00 to row 0.
    p.SortResult(3);
    QCoreApplication::processEvents();
    const QImage image = p.QueryResultv()->viewport()->grab().toImage();
    const int h = p.QueryResultv()->visualRect(model.index(0, 0)).height();
    // Samples a point close to the left edge and slightly above the middle, where the background
    // is expected rather than a glyph. The rows are taken to be equally high, as h comes from row
    // 0.
    const auto pixel = [&](int ARow, int AColumn) {
        const QRect cell = p.QueryResultv()->visualRect(model.index(ARow, AColumn));
        return image.pixelColor(cell.left() + 1, cell.top() + h / 2 - 3);
    };
    const QColor even(0xEA, 0xF1, 0xFF);
    // The selected row is looked up after the sort instead of being assumed, since sorting changes
    // which security stands in which row.
    const int selected = [&] {
        for (int r = 0; r < 4; ++r)
            if (p.QueryResultv()->selectionModel()->isRowSelected(r, {}))
                return r;
        return -1;
    }();
    for (int r = 0; r < 4; ++r) {
        if (r == selected) {
            EXPECT_EQ(pixel(r, 1), QColor(0xC0, 0xC0, 0xC0)) << r;  // the tree has no focus
        } else {
            EXPECT_EQ(pixel(r, 1), r % 2 == 0 ? even : p.QueryResultv()->palette().color(QPalette::Base)) << r;
            EXPECT_EQ(pixel(r, 0), p.QueryResultv()->palette().color(QPalette::Button)) << r;
        }
    }
    EXPECT_EQ(model.Row(0)[3], "-2.00");  // ascending: the negative first
    p.activateWindow();
    p.QueryResultv()->setFocus();
    // Some platforms never activate a test window. The focused colour is therefore checked only if
    // the tree really has the focus; the other checks use the picture taken earlier.
    if (QTest::qWaitForWindowActive(&p) && p.QueryResultv()->hasFocus()) {
        const QImage focused = p.QueryResultv()->viewport()->grab().toImage();
        const QRect cell = p.QueryResultv()->visualRect(model.index(selected, 1));
        EXPECT_EQ(focused.pixelColor(cell.right() - 3, cell.center().y()), QColor(0xFF, 0xCC, 0x00));
    }
    // Red text somewhere in the negative cell.
    const QRect negative = p.QueryResultv()->visualRect(model.index(0, 3));
    // One pure red pixel is enough. Smoothed glyph edges blend with the background, so most of the
    // text need not match exactly.
    bool red = false;
    for (int x = negative.left(); x < negative.right() && !red; ++x)
        for (int y = negative.top(); y < negative.bottom() && !red; ++y)
            red = image.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_TRUE(red);

    // With the variable set, the picture goes into the parent of the folder it names; otherwise it
    // lands in the test's temporary folder.
    const char* bin = std::getenv("TARSK_BIN_DIR");
    const std::filesystem::path folder = bin ? std::filesystem::path(bin).parent_path() : dir.path();
    p.UpdateTempPlan();  // the grid shows the plan that ran
    EXPECT_TRUE(p.grab().save(QString::fromStdString((folder / "screener-run.png").string())));
}

TEST_F(Run, TheConditionGridPaintsItsReadOnlyColumnsIn3DLight) {
    TFrmPageEquityQuery2& p = NewPage();
    p.resize(1010, 580);
    p.show();
    QPalette palette = p.PlanTree()->palette();
    // Light and Base get clearly different colours, because a platform palette may have them equal
    // and the check could then not tell the columns apart.
    palette.setColor(QPalette::Light, QColor(0xE0, 0xE0, 0xFF));
    palette.setColor(QPalette::Base, QColor(Qt::white));
    p.PlanTree()->setPalette(palette);
    PassAll();
    // Puts the entered condition into the grid without running a query. The selection is cleared
    // afterwards, since a highlight would cover the backgrounds being sampled.
    p.PrepareTempPlan(false);
    p.UpdateTempPlan();
    p.PlanTree()->clearSelection();
    QCoreApplication::processEvents();
    const QImage image = p.PlanTree()->viewport()->grab().toImage();
    const QModelIndex first = p.PlanTree()->model()->index(0, 0);
    const int y = p.PlanTree()->visualRect(first).top() + 1;
    for (int c = 0; c < kConditionColumns; ++c) {
        // Three pixels from the column's right edge and one below the row's top, to stay clear of
        // the cell text and the grid border.
        const int x = p.PlanTree()->columnViewportPosition(c) + p.PlanTree()->columnWidth(c) - 3;
        const bool light = c == ccNumber || c == ccIndicator || c == ccOperator || c == ccVisible;
        EXPECT_EQ(image.pixelColor(x, y), light ? QColor(0xE0, 0xE0, 0xFF) : QColor(Qt::white)) << c;
    }
}
