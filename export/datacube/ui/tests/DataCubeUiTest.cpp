/*
 * Drives the quotation-sequence page and the add-in's commands through real Qt widgets, with the
 * data broker and the dialogs replaced by fakes. A test sets up the controls, calls the export
 * click, and then pumps the event loop, because the broker's answers come from other threads and
 * are handled on the main one. What the page did is read from the recorded messages, dialogs,
 * opened paths and broker commands, and from the files in the temporary folder. The tests of a
 * busy page hold the quotation answers back in the fake broker until they have looked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>

#include "export/datacube/tests/DataCubeTestSupport.h"
#include "export/datacube/ui/uZrDCAddInBase.h"
#include "export/datacube/ui/ufrmQuoltVantorE2Page.h"
#include "export/datacube/ui/ufrmVantorE2Frame.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEShared.h"
#include "screener/pages/ScreenerCommand.h"
#include "screener/pages/ScreenerPage.h"
#include "screener/pages/tests/ScreenerUiFixture.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"
#include "testkit/WaitFor.h"

namespace datacube::ui {
namespace {

namespace fs = std::filesystem;
using datacubetest::DayOf;

std::string S(const QString& AText) { return AText.toStdString(); }

// Answers the size check and each security's quotations; a gate holds the
// quotation answers while a test looks at the busy page.
class BrokerPool : public zrfakes::CommPool {
public:
    // Commands in the order they arrived, as UTF-8. Fetch appends on the broker threads, so tests
    // read them through Asked, which copies under the lock.
    std::vector<std::string> asked;
    std::mutex lock;
    std::condition_variable cv;
    // Holds back only the quotation answers; the size check is answered at once, so a held export
    // stands still in its download.
    bool hold = false;

    void Unhold() {
        std::lock_guard g(lock);
        hold = false;
        cv.notify_all();
    }
    std::vector<std::string> Asked() {
        std::lock_guard g(lock);
        return asked;
    }

protected:
    void Fetch(bool, const TZrDataReq& r, TZrResponseStatus& s, std::string& d,
               const TZrDownloadProgressEvent&) override {
        // The command text starts after the first four bytes of the body and is in code page 936;
        // a shorter body counts as an empty command.
        const std::string body = DataReqBody(r);
        const std::string command = platform::text::cp936ToUtf8(body.size() > 4 ? body.substr(4) : std::string());
        s = rsSuccess;
        std::unique_lock g(lock);
        // Recorded before the wait below, so a command that is being held can already be seen in
        // Asked.
        asked.push_back(command);
        if (command.rfind("report name=Misc.BeforeQuotationSequence", 0) == 0) {
            d = datacubetest::SizeAnswer(DayOf(2024, 1, 2), DayOf(2024, 1, 4), 6);
            return;
        }
        // The wait gives up the lock while it blocks; otherwise Unhold and Asked on the main
        // thread would deadlock with a held answer.
        cv.wait(g, [this] { return !hold; });
        // Skips the 10 characters of "zelmCodes=" and takes the next 9, the length of a code such
        // as 600000.SH, so each answer carries the security that was asked for.
        const std::string code = command.substr(command.find("zelmCodes=") + 10, 9);
        std::vector<double> first = {10, 11, 12}, second = {20, 21, 22};
        d = datacubetest::QuotationAnswer(code, "x", {DayOf(2024, 1, 2), DayOf(2024, 1, 3), DayOf(2024, 1, 4)},
                                          {first, second});
    }
};

class DataCubeUi : public ::testing::Test, protected datacubetest::DataCubeRig {
protected:
    void SetUp() override {
        page = std::make_unique<TfrmQuoltVantorE2Page>();
        Wire(page->Frame());
    }
    // Must run before the page is shown or used: it puts the fake broker, a fixed user and
    // recording dialogs into the frame, so no modal box can block a test. Tests that need another
    // behaviour replace a single hook afterwards.
    void Wire(TfrmVantorE2Frame& f) {
        f.Pool = [this] { return ZrPtr<IZrCommPool>(pool.get()); };
        f.UserId = [] { return std::string("U1"); };
        f.Dialogs.Message = [this](const std::string& AText) { messages.push_back(AText); };
        f.Dialogs.SaveFile = [this](const std::string& ADir, const std::string&,
                                    const std::string& ASuffix) -> std::optional<std::string> {
            dialogs.push_back("file " + ADir);
            // An empty saveAs plays the user cancelling the dialog; otherwise the suffix the page
            // asks for is appended, so "seq" becomes seq.xls or seq.CSV.
            if (saveAs.empty())
                return std::nullopt;
            return (dir.path() / (saveAs + ASuffix)).string();
        };
        f.Dialogs.Folder = [this](const std::string&) -> std::optional<std::string> {
            dialogs.push_back("folder");
            return (dir.path() / "out").string();
        };
        // The question is recorded among the messages, and the test's confirm flag is the answer.
        f.Dialogs.Confirm = [this](const std::string& AText) {
            messages.push_back(AText);
            return confirm;
        };
        f.Dialogs.Ask = [](const std::string&, bool) { return TE2Answer::Yes; };
        f.Dialogs.Open = [this](const fs::path& APath) { opened.push_back(APath); };
    }
    TfrmVantorE2Frame& frame() { return page->Frame(); }
    void Show() {
        page->show();
        QApplication::processEvents();
    }
    // Enters each code through the page's own input check, so a refused code leaves a message and
    // not an entry in the list.
    void Select(std::initializer_list<const char*> ACodes) {
        for (const char* code : ACodes) {
            frame().edCode->setText(code);
            frame().ProcessInputSecurityID();
        }
    }
    // Runs the loop until the page is idle again.
    bool Settle() {
        // Events have to be processed between the looks at Busy: the workers' answers are
        // delivered by this thread's loop, and merely sleeping would never end the export. False
        // means the wait ran out.
        return testkit::waitFor([&] {
            QApplication::processEvents();
            return !frame().Busy();
        });
    }

    // Declared before the page, so it is destroyed after it and the frame's hook never meets a
    // pool that is gone.
    ZrPtr<BrokerPool> pool = zrMake<BrokerPool>();
    std::unique_ptr<TfrmQuoltVantorE2Page> page;
    std::vector<std::string> messages;
    std::vector<std::string> dialogs;
    std::vector<fs::path> opened;
    std::string saveAs = "seq";
    bool confirm = true;
};

TEST_F(DataCubeUi, AddInRegistersTheThreeCommands) {
    screener_ui_test::Install();
    const ZrPtr<TZrDataCubeAddIn> owned = zrMake<TZrDataCubeAddIn>();
    TZrDataCubeAddIn& addIn = *owned;
    // The context has to be set before the commands run; it is taken back at the end of the test,
    // while the fixture's context still exists.
    addIn.SetContext(context.get());
    EXPECT_EQ(screener::secquery::GetDataCubeAddIn().get(), &addIn);
    addIn.RegisterCommands();
    ASSERT_EQ(addIn.Commands().size(), 3u);
    const struct {
        std::uint32_t id;
        const char* name;
        const char* right;
        const char* alias;
    } expected[] = {{1602, "EQUITYSCREENER 条件选股", "F_BASE", "条件选股"},
                    {2209, "FUNDSCREENER 基金筛选", "F_FUNDFILTER", "基金筛选"},
                    {1603, "EQUITYSERIAL", "F_BASE", "行情序列"}};
    for (std::size_t i = 0; i < 3; ++i) {
        TZrCommand* c = addIn.Commands()[i];
        EXPECT_EQ(c->CommandID(), expected[i].id);
        EXPECT_EQ(c->CommandName(), expected[i].name);
        EXPECT_EQ(c->FunctionID(), expected[i].right);
        EXPECT_EQ(c->CommandAliases(), TStringList{expected[i].alias});
        EXPECT_EQ(c->CommandDesc(), expected[i].alias);
        EXPECT_TRUE(c->IsShowInSmartInput());
    }
    // 1602 then 2209: one screener page, switched to the fund indicators.
    cache->sector("股票", {"600000.SH"});
    addIn.Commands()[0]->Execute(nullptr);
    auto* screenerPage = dynamic_cast<screener::pages::TFrmPageEquityQuery2*>(
        zrQuery<IZrChildPage>(cache->GetObject(screener::pages::kScreenerPageKey)).get());
    ASSERT_NE(screenerPage, nullptr);
    EXPECT_EQ(screenerPage->FuncDisplay(), screener::secquery::qeStock);
    addIn.Commands()[1]->Execute(nullptr);
    // The same pointer as before proves that the second command reused the page and only switched
    // its indicators.
    EXPECT_EQ(zrQuery<IZrChildPage>(cache->GetObject(screener::pages::kScreenerPageKey)).get(), screenerPage);
    EXPECT_EQ(screenerPage->FuncDisplay(), screener::secquery::qeFund);
    // The page was made by the command, and the test disposes of it here before going on to the
    // sequence window.
    delete screenerPage;
    // 1603 twice: one window, of stocks.
    auto* sequence = static_cast<TZrHQSequenceCommand*>(addIn.Commands()[2]);
    sequence->Execute(nullptr);
    TfrmQuoltVantorE2Page* form = sequence->Form();
    ASSERT_NE(form, nullptr);
    // Moved to funds between the two runs, so the check for stocks below passes only if the second
    // Execute sets the class again on the existing form.
    form->SetE2SecType(kSecTypeFunds);
    sequence->Execute(nullptr);
    EXPECT_EQ(sequence->Form(), form);
    EXPECT_EQ(form->E2SecType(), kSecTypeStocks);
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_EQ(S(form->windowTitle()), "行情序列");
    addIn.UnRegisterCommands();
    addIn.SetContext(nullptr);
}

TEST_F(DataCubeUi, PreparedPageShowsTheDefaults) {
    Show();
    EXPECT_EQ(S(frame().cbSelectType->currentText()), kClassStocks);
    // Before any settings file the combo shows the adjustment sent.
    EXPECT_EQ(S(frame().cbQuanType->currentText()), "前复权");
    EXPECT_EQ(frame().E2Config().E2QuanType, eeQuanForward);
    for (QCheckBox* b : frame().Funcs1())
        EXPECT_TRUE(b->isChecked());
    // Counts the ticked boxes by adding each bool as 0 or 1, since in this group only some are on
    // by default.
    int checked2 = 0;
    for (QCheckBox* b : frame().Funcs2())
        checked2 += b->isChecked();
    EXPECT_EQ(checked2, 2);  // volume and amount
    EXPECT_TRUE(frame().rbtFirstOfferTime->isChecked());
    EXPECT_FALSE(frame().btnAbort->isEnabled());
    EXPECT_FALSE(frame().imgExportType->pixmap().isNull());
}

// Four inputs give three messages: the first code is unknown, the second is no stock, 600000.sh is
// taken and stored in upper case, and 600000.SH is then a duplicate of it.
TEST_F(DataCubeUi, CodesAreCheckedAndCappedAtThreeHundred) {
    Show();
    Select({"999999.SH"});
    Select({"510050.SH"});
    Select({"600000.sh"});
    Select({"600000.SH"});
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "无效证券代码: [999999.SH]");
    EXPECT_EQ(messages[1], "您输入的代码不属于沪深股票,请输入沪深股票代码！");
    EXPECT_EQ(messages[2], "成份已存在: [600000.SH]，\r\n请重新输入。");
    EXPECT_EQ(S(frame().lbSelected->item(0)->text()), "600000.SH[浦发银行]");
    EXPECT_EQ(S(frame().lblSelected->text()), "总数[1]");
    messages.clear();
    for (int i = 0; i < 300; ++i)
        frame().lbWaitSelect->addItem(QString("%1.SZ[s]").arg(300000 + i));
    // One code is already selected, so 299 of the 300 waiting ones fit and one stays behind. The
    // whole batch gives a single message, not one for each code left over.
    frame().btSelectClick(true);
    EXPECT_EQ(frame().lbSelected->count(), 300);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "证券代码个数超出300个限制，请减少证券代码个数。");
    EXPECT_EQ(frame().lbWaitSelect->count(), 1);
}

TEST_F(DataCubeUi, RefusalsBeforeAnyDialog) {
    Show();
    // Nothing is selected yet, so this click gives the first of the two messages compared below;
    // the second click has a security but a begin date one day after the end.
    frame().btnExportClick();
    frame().edCode->setText("600000.SH");
    frame().ProcessInputSecurityID();
    frame().rbtBeginTime->setChecked(true);
    frame().RzRadioButton10->setChecked(true);
    frame().dtpEndTime->setDate(QDate(2024, 1, 1));
    frame().dtpBeginTime->setDate(QDate(2024, 1, 2));
    frame().btnExportClick();
    EXPECT_EQ(messages, (std::vector<std::string>{"请选择证券！", "开始日期不能大于结束日期!"}));
    // Both refusals come before a file name is asked for.
    EXPECT_TRUE(dialogs.empty());
    // A square bracket in the name: refused, nothing starts.
    frame().dtpBeginTime->setDate(QDate(2024, 1, 1));
    saveAs = "a[1]";
    messages.clear();
    frame().btnExportClick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "文件名不能含有特殊字符：\":\"、\"\\\"、\"/\"、\"?\"、\"*\"、\"[\"、\"]\"，请重新输入。");
    EXPECT_FALSE(frame().Busy());
    // The name is refused before the size check is posted, so the broker has seen no command at
    // all.
    EXPECT_TRUE(pool->Asked().empty());
}

TEST_F(DataCubeUi, RangeTreeListsTheMembersOfTheClass) {
    cache->sector("沪深股票", {"600000.SH", "510050.SH", "000001.SZ", "999999.SH"});
    Show();
    // An empty tree gives null, which the assertion reports, instead of a crash on the missing
    // item.
    QTreeWidgetItem* root = frame().tvRange->topLevelItemCount() ? frame().tvRange->topLevelItem(0) : nullptr;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(S(root->text(0)), "沪深股票");
    // Making the node current is what fills the waiting list; no button is clicked. The list is
    // expected with 000001.SZ first although the sector names 600000.SH first.
    frame().tvRange->setCurrentItem(root);
    std::vector<std::string> waiting;
    for (int i = 0; i < frame().lbWaitSelect->count(); ++i)
        waiting.push_back(S(frame().lbWaitSelect->item(i)->text()));
    // The fund and the unknown code are not of the class.
    EXPECT_EQ(waiting, (std::vector<std::string>{"000001.SZ[平安银行]", "600000.SH[浦发银行]"}));
    EXPECT_EQ(S(frame().lblWaitSelect->text()), "总数[2]");
}

TEST_F(DataCubeUi, SettingsFileSelectsTheLayout) {
    TE2FormSettings s;
    s.ExportType = 3;
    s.FileType = "CSV";
    s.Path = (dir.path() / "R&D").string();
    // Saved before Show, because the page takes its settings over when it is shown. The ampersand
    // in the folder name has to come back unchanged.
    ASSERT_TRUE(SaveE2Settings(frame().SettingsFile(), s));
    Show();
    EXPECT_EQ(S(frame().cbOutlook->currentText()), "多股输出(品种×时间)");
    EXPECT_TRUE(frame().RzRadioButton8->isChecked());
    EXPECT_EQ(frame().DirectoryName(), dir.path() / "R&D");
}

TEST_F(DataCubeUi, PageGoneWhileAThreadPostsDropsTheAnswer) {
    Show();
    Select({"600000.SH"});
    // Set while no command is under way, so the download cannot slip through before the gate
    // closes.
    pool->hold = true;
    frame().btnExportClick();
    // A current thread on the download worker means that the size check has passed and the
    // quotation command is the one being held.
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return frame().Download().CurrentThread() != nullptr;
    }));
    // The test's own reference keeps the thread object alive after the page, so its exit flag can
    // still be read.
    const std::shared_ptr<TZrPelmoDataServiceThread> thread = frame().Download().CurrentThread();
    page.reset();
    EXPECT_TRUE(thread->IsExitting());
    pool->Unhold();
    // A count of one means that the broker side has let go of the thread and only the test holds
    // it. The events are processed after that, so an answer still queued would show itself by
    // opening something.
    ASSERT_TRUE(testkit::waitFor([&] { return thread.use_count() == 1; }));
    QApplication::processEvents();
    EXPECT_TRUE(opened.empty());
}

TEST_F(DataCubeUi, LayoutThreeTakesNoDbf) {
    Show();
    // DBF is chosen first, so the change to the third layout has to undo it: the choice moves to
    // Excel and the DBF button is disabled.
    frame().RzRadioButton7->setChecked(true);
    frame().cbOutlook->setCurrentIndex(2);
    frame().cbOutlookChange();
    EXPECT_TRUE(frame().RzRadioButton6->isChecked());
    EXPECT_FALSE(frame().RzRadioButton7->isEnabled());
    EXPECT_EQ(frame().E2Config().E2ExportFileType, kFileExcel);
}

TEST_F(DataCubeUi, ExportsAWorkbookOpensItAndRemembersTheSettings) {
    Show();
    Select({"600000.SH"});
    frame().cbPeriod->setCurrentIndex(2);      // 月
    frame().RzRadioButton5->setChecked(true);  // 空
    frame().btnExportClick();
    ASSERT_TRUE(Settle());
    // When nothing was opened, the failure text shows the page's first message, which usually
    // tells why.
    ASSERT_EQ(opened.size(), 1u) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(opened[0], dir.path() / "seq.xls");
    EXPECT_TRUE(fs::exists(dir.path() / "seq.xls"));
    const std::vector<std::string> asked = pool->Asked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0],
              "report name=Misc.BeforeQuotationSequence zelmCodes=600000.SH startDate=0 endDate=0 frequency=2");
    // Compared only up to "functions=", as the list after it depends on the boxes ticked. The two
    // zero dates stand for the default range, and frequency=2 is the index picked in the period
    // combo.
    EXPECT_EQ(asked[1].rfind("report name=Misc.QuotationSequence zelmCodes=600000.SH startDate=0 endDate=0 "
                             "frequency=2 factor=1 functions=",
                             0),
              0u);
    // A new page over the same user reopens with the settings of the export.
    auto again = std::make_unique<TfrmQuoltVantorE2Page>();
    // Wired to the same user before it is shown, so it finds the settings the first page saved.
    Wire(again->Frame());
    again->show();
    QApplication::processEvents();
    EXPECT_EQ(S(again->Frame().cbPeriod->currentText()), "月");
    EXPECT_TRUE(again->Frame().RzRadioButton5->isChecked());
    EXPECT_EQ(again->Frame().E2Config().E2BeginTime, E2ListingDate());
    // The appended empty part adds a trailing separator, and paths with and without one compare as
    // different, so this also pins the form in which the folder is kept.
    EXPECT_EQ(again->Frame().DirectoryName(), dir.path() / "");
}

TEST_F(DataCubeUi, SeveralSecuritiesStockByStockGoToAFolder) {
    Show();
    Select({"600000.SH", "000001.SZ"});
    // The folder hook only names this directory, so the test creates it beforehand.
    fs::create_directories(dir.path() / "out");
    frame().RzRadioButton8->setChecked(true);  // CSV
    frame().btnExportClick();
    ASSERT_TRUE(Settle());
    // Exactly one folder question and no file dialog: the files are named after the securities,
    // one for each.
    EXPECT_EQ(dialogs, std::vector<std::string>{"folder"});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], dir.path() / "out" / "");
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "600000.SH.CSV"));
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "000001.SZ.CSV"));
}

TEST_F(DataCubeUi, WorkersReportThroughThePage) {
    // An answer of no rows for the only security: the download's message
    // reaches the page's dialogs and the page goes idle.
    Show();
    Select({"600000.SH"});
    // Replaces the fixture's broker for this test: the size check gets a valid answer of 7 rows
    // over 10 days and passes, and the quotation command gets a report of no rows.
    frame().Pool = [] {
        struct Empty : zrfakes::CommPool {
            void Fetch(bool, const TZrDataReq& r, TZrResponseStatus& s, std::string& d,
                       const TZrDownloadProgressEvent&) override {
                s = rsSuccess;
                const bool size = DataReqBody(r).find("BeforeQuotationSequence") != std::string::npos;
                d = size ? datacubetest::SizeAnswer(45000, 45010, 7) : datacubetest::RowsAnswer(0);
            }
        };
        // The temporary owner lives until the end of the statement, so the returned pointer has
        // its own reference before the first one goes.
        return ZrPtr<IZrCommPool>(zrMake<Empty>().get());
    };
    frame().btnExportClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(messages, std::vector<std::string>{"该条件导出没有数据！"});
    EXPECT_TRUE(opened.empty());
    // After a failed export the button is usable again, so the user can change the conditions and
    // retry.
    EXPECT_TRUE(frame().btnExport->isEnabled());
}

TEST_F(DataCubeUi, CsvOpensTheFileTheWriterNamed) {
    Show();
    Select({"600000.SH"});
    frame().RzRadioButton8->setChecked(true);
    frame().btnExportClick();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], dir.path() / "seq.CSV");
    EXPECT_TRUE(fs::exists(opened[0]));
}

TEST_F(DataCubeUi, DbfOpensTheFolder) {
    Show();
    Select({"600000.SH"});
    frame().RzRadioButton7->setChecked(true);
    frame().cbOutlook->setCurrentIndex(1);
    frame().cbOutlookChange();
    frame().btnExportClick();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(opened.size(), 1u);
    // For DBF the folder is opened, not the file; the file itself is checked separately.
    EXPECT_EQ(opened[0], dir.path() / "");
    EXPECT_TRUE(fs::exists(dir.path() / "seq.DBF"));
}

// Escape that no control takes ends the page, as 关闭 does; the command
// shows it again.
TEST_F(DataCubeUi, EscapeEndsThePage) {
    Show();
    frame().edCode->setFocus();
    // The key is sent to the focused edit, not to the page, so the test covers the way an
    // unhandled key takes up through the parents.
    QTest::keyClick(frame().edCode, Qt::Key_Escape);
    EXPECT_FALSE(page->isVisible());
}

TEST_F(DataCubeUi, ClosingDuringADownloadAsks) {
    Show();
    Select({"600000.SH"});
    pool->hold = true;
    frame().btnExportClick();
    // Waits for the download and not just for Busy, which the size check before it could already
    // satisfy.
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return frame().Download().State() == qsStarted;
    }));
    EXPECT_TRUE(frame().Busy());
    EXPECT_TRUE(frame().ProgressBar1->isVisible());
    EXPECT_TRUE(frame().btnAbort->isEnabled());
    EXPECT_FALSE(frame().btnExport->isEnabled());
    // Saves a picture of the busy page beside the binaries' folder; the test fails when it cannot
    // be written.
    EXPECT_TRUE(
        page->grab().save(QString::fromStdString((testkit::binDir().parent_path() / "quotation-busy.png").string())));
    confirm = false;
    // close() returns false when the page rejects the close event, so a "no" leaves the page up
    // and the download running.
    EXPECT_FALSE(page->close());
    EXPECT_EQ(messages.back(), "正在进行数据下载，确定退出吗？");
    EXPECT_TRUE(frame().Busy());
    // Escape asks as the close does.
    messages.clear();
    QTest::keyClick(page.get(), Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(messages, std::vector<std::string>{"正在进行数据下载，确定退出吗？"});
    confirm = true;
    EXPECT_TRUE(page->close());
    EXPECT_FALSE(frame().Busy());
    // The confirmed close stops the worker, which then waits as cancelled; that state is what
    // makes a late answer count for nothing.
    EXPECT_EQ(frame().Download().State(), qsUsrCanceled);
    // Released only after the close, so the answer is late by design; it also frees the broker
    // thread blocked in Fetch.
    pool->Unhold();
    // The old answer, when it comes, is dropped: no file, nothing opened.
    QApplication::processEvents();
    EXPECT_TRUE(opened.empty());
}

// Walks up the parents starting with the object itself, so an object counts as owned by itself and
// a null one as owned by nobody.
bool ownedBy(const QObject* AObject, const QObject* AOwner) {
    for (const QObject* o = AObject; o; o = o->parent())
        if (o == AOwner)
            return true;
    return false;
}

// The page goes (a log-off, a close from elsewhere) while a dialog of its
// frame is up: the save dialog, and later the overwrite question of the
// export. The dialog goes with it, and nothing of the frame is touched
// after.
TEST_F(DataCubeUi, ThePageFreedWhileItsDialogIsUpTakesTheDialogAlong) {
    fs::create_directories(dir.path() / "out");
    // Existing content serves two ends: it makes the export ask before overwriting, and it shows
    // at the end that the file was not touched.
    std::ofstream(dir.path() / "out" / "seq.xls") << "older";
    // The first pass leaves the real save dialog in place; the second answers it with the existing
    // file, so the export runs on to the overwrite question.
    for (const bool question : {false, true}) {
        auto own = std::make_unique<TfrmQuoltVantorE2Page>();
        // Wire is not used here, because its fakes would replace the very dialogs that have to be
        // on screen. This reference dangles once the page is freed, so nothing after the export
        // click may use it.
        TfrmVantorE2Frame& f = own->Frame();
        f.Pool = [this] { return ZrPtr<IZrCommPool>(pool.get()); };
        f.UserId = [] { return std::string("U1"); };
        f.Dialogs.Open = [this](const fs::path& APath) { opened.push_back(APath); };
        if (question)
            f.Dialogs.SaveFile = [this](const std::string&, const std::string&,
                                        const std::string&) -> std::optional<std::string> {
                return (dir.path() / "out" / "seq.xls").string();
            };
        own->show();
        QApplication::processEvents();
        f.edCode->setText("600000.SH");
        f.ProcessInputSecurityID();
        // Frees the page once a dialog of its is up.
        bool freed = false;
        // A modal dialog runs its own event loop inside the call that opened it, so only something
        // like a timer can free the page while that call is still waiting.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && (qobject_cast<QFileDialog*>(w) || qobject_cast<QMessageBox*>(w)) && own &&
                    ownedBy(w, own.get())) {
                    // Leaves the handler right after the reset, as the list being walked may now
                    // hold pointers to widgets deleted with the page. The test of own above keeps
                    // later ticks from acting again.
                    own.reset();
                    freed = true;
                    return;
                }
        });
        closer.start(5);
        f.btnExportClick();
        // The save dialog appears within the click, so the page is already gone here; the
        // overwrite question comes only after the broker's answers, which this loop has to
        // deliver.
        ASSERT_TRUE(testkit::waitFor([&] {
            QApplication::processEvents();
            return freed;
        })) << "question "
            << question;
        closer.stop();
        QApplication::processEvents();
        // No file dialog or message box may stay visible once its page is gone.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && (qobject_cast<QFileDialog*>(w) || qobject_cast<QMessageBox*>(w)));
    }
    EXPECT_TRUE(opened.empty());
    std::ifstream in(dir.path() / "out" / "seq.xls");
    // Reads the whole file: neither pass may have written over it, since no question was answered.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "older");
}

}  // namespace
}  // namespace datacube::ui
