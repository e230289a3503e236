/*
 * Runs the bank financing frame and its page against a local HTTP server that plays the data
 * broker. The fixture's handler records each command and picks an answer by its text; product
 * answers can be held back with Open, so a test can act while a query is under way. Wire connects
 * a frame to that server and must come before InitGrid. Results arrive through the Qt event loop,
 * so tests wait with Until, which pumps events. Lock guards the gate, the commands and the log
 * lines shared between threads.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/contracts/tests/ContractFakes.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "platform/text/Text.h"
#include "reportcentre/layout/URCRequest.h"
#include "reportcentre/ui/BankFinancingFrame.h"
#include "reportcentre/ui/BankFinancingPage.h"
#include "reportcentre/ui/URCGridViews.h"
#include "testkit/HttpServer.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace reportcentre::tests {
namespace {

using namespace ui;
namespace pelmo = testkit::pelmo;

std::string Gb(const std::string& AUtf8) { return platform::text::utf8ToCp936(AUtf8); }

// The product answer: ARows rows of the result grid's 48 report columns,
// code "P<n>" and issuer by row.
std::string Products(int ARows) {
    std::vector<pelmo::Column> columns(48, {"", pelmo::String});
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < ARows; ++r) {
        // Columns without a value of their own carry a filler; only the code, the issuer and the
        // product name are set by row. Row 0 becomes P0 from 工商银行, row 1 P1 from 农业银行.
        std::vector<std::string> row(48, Gb("值"));
        row[0] = "P" + std::to_string(r);
        row[1] = Gb(r % 2 ? "农业银行" : "工商银行");
        row[3] = Gb("产品" + std::to_string(r));
        rows.push_back(std::move(row));
    }
    return pelmo::reportAnswer(pelmo::encodeReport(2, columns, rows));
}

struct BankFinancingFrameFixture : ::testing::Test {
    testkit::HttpServer Server;
    testkit::TempDir Dir;
    std::mutex Lock;
    std::condition_variable Opened;
    std::vector<std::string> Commands;
    std::vector<std::string> Logged;
    bool Gate = true;  // product answers wait while false
    // The city banks' list names one bank whose name begins with another's,
    // the longer one first.
    bool PrefixedBanks = false;

    void SetUp() override {
        Server.on("POST", "/Pelmo/DataBroker.aspx", [this](const testkit::HttpRequest& r) {
            // The first four bytes of the body are not part of the command; the rest is converted
            // so that tests can compare UTF-8 text.
            const std::string command = platform::text::cp936ToUtf8(r.body.substr(4));
            {
                std::unique_lock lock(Lock);
                // Recorded before the wait, so a test sees a held query as already posted.
                Commands.push_back(command);
                // The wait releases Lock, so ProductPosts and Open can take it meanwhile. After
                // ten seconds it gives up and answers, which keeps a failed test from hanging.
                if (command.rfind("report name=Financing.FinancingProductFilter2", 0) == 0)
                    Opened.wait_for(lock, std::chrono::seconds(10), [this] { return Gate; });
            }
            std::string answer;
            // The bank and region lists are matched by the exact command, product queries by their
            // keyword. The bank list joins names and codes with commas in parallel, so the second
            // name goes with the second code.
            if (command == "report name=Financing.FinancingProductFilterNodes")
                answer = pelmo::reportAnswer(pelmo::encodeReport(
                    2, std::vector<pelmo::Column>(4, {"", pelmo::String}),
                    {{Gb("国有控股商业银行"), "1", Gb("工商银行,农业银行"), "B001,B002"},
                     PrefixedBanks
                         ? std::vector<std::string>{Gb("城市商业银行"), "4", Gb("上海银行(香港),上海银行"), "B109,B101"}
                         : std::vector<std::string>{Gb("城市商业银行"), "4", Gb("上海银行"), "B101"}}));
            else if (command == "report name=Financing.RegionNodes")
                answer = pelmo::reportAnswer(
                    pelmo::encodeReport(2, std::vector<pelmo::Column>(4, {"", pelmo::String}),
                                        {{Gb("上海市"), "310000", Gb("浦东新区"), "310115"},
                                         {Gb("香港特别行政区"), "810000", Gb("中西区"), "810001"},
                                         {Gb("江苏省"), "320000", Gb("南京市,苏州市"), "320100,320500"}}));
            else if (command.find("keyword=[big]") != std::string::npos)
                answer = pelmo::reportAnswer(
                    pelmo::encodeReport(2, {{"", pelmo::Byte}},
                                        std::vector<std::vector<std::string>>(70000, {pelmo::raw<std::uint8_t>(1)})));
            else if (command.find("keyword=[bad]") != std::string::npos)
                answer = "not a report";
            else if (command.find("keyword=[none]") != std::string::npos)
                answer = pelmo::errorAnswer(Gb("查询失败"));
            else
                answer = Products(command.find("issuerID=B001") != std::string::npos ? 3 : 5);
            return testkit::httpAnswer(200, answer, "application/octet-stream");
        });
        Server.start();
    }
    void Open(bool AOpen) {
        {
            // Changed under the lock the handler waits with, so its predicate cannot miss the new
            // value.
            std::lock_guard lock(Lock);
            Gate = AOpen;
        }
        Opened.notify_all();
    }
    void Wire(TfrmBankFinancingFrame& AFrame) {
        layout::TURCRequestSettings settings;
        settings.ServerAddress = "http://127.0.0.1:" + std::to_string(Server.port());
        // The settings are copied into the closure, because the local object is gone when a
        // request runs.
        AFrame.PostBody = [settings](std::string ABody) {
            return layout::URCHttpPost(settings, layout::URCServerUrl(settings, layout::kURCDataBrokerPath),
                                       std::move(ABody), settings.MaxAnswerBytes);
        };
        AFrame.LogLine = [this](const std::string& ALine) {
            std::lock_guard lock(Lock);
            Logged.push_back(ALine);
        };
        AFrame.UserFolder = Dir.path();
    }
    std::vector<std::string> ProductPosts() {
        std::lock_guard lock(Lock);
        std::vector<std::string> out;
        for (const std::string& c : Commands)
            if (c.rfind("report name=Financing.FinancingProductFilter2", 0) == 0)
                out.push_back(c);
        return out;
    }
    bool LoggedHas(const std::string& APart) {
        std::lock_guard lock(Lock);
        for (const std::string& l : Logged)
            if (l.find(APart) != std::string::npos)
                return true;
        return false;
    }
    // Events are pumped before each check; without that the frame's queued results would not be
    // handled while the test blocks its thread.
    static bool Until(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return ACondition();
        });
    }
    // -1 means no report yet and 0 a report without rows, which lets a test tell an outstanding
    // answer from an empty one.
    static int Rows(TfrmBankFinancingFrame& AFrame) {
        const auto* report = AFrame.GridBankQuery().grid().Report();
        return report ? report->RecCount() : -1;
    }
    static bool Idle(TfrmBankFinancingFrame& AFrame) { return AFrame.RunningRequests() == 0; }
};

// Both numbers count from 0 in the order of the answer: type 1, bank 0 is the first city bank.
QTreeWidgetItem* Bank(QTreeWidget* ATree, int AType, int ABank) {
    return ATree->topLevelItem(0)->child(AType)->child(ABank);
}

TEST_F(BankFinancingFrameFixture, StartFillsTheBankTreeTheRegionsAndTheProducts) {
    TfrmBankFinancingFrame frame;
    Wire(frame);
    frame.resize(1000, 600);
    frame.show();
    frame.InitGrid();
    ASSERT_TRUE(Until([&] { return Idle(frame) && Rows(frame) == 5 && frame.Tree()->topLevelItemCount() == 1; }));
    QTreeWidget* tree = frame.Tree();
    EXPECT_EQ(tree->topLevelItem(0)->text(0).toStdString(), "全部银行");
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_TRUE(tree->topLevelItem(0)->child(0)->isExpanded());
    EXPECT_FALSE(tree->topLevelItem(0)->child(1)->isExpanded());
    // Hong Kong is left out: Shanghai, its district, Jiangsu and two cities.
    EXPECT_EQ(frame.RegionList().size(), 5u);
    EXPECT_TRUE(frame.lblProcess()->isHidden());
    EXPECT_EQ(frame.GridBankQuery().grid().Values(1, frame.GridBankQuery().grid().FirstDataRow()), "P0");
    const std::vector<std::string> posts = ProductPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].find("  issuerID= salingStatus=0 salingStartDateFilter=1"), std::string::npos);

    // Every bank checked from the root, one unchecked again.
    tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // The codes follow the tree from top to bottom, without the group nodes.
    EXPECT_NE(frame.ProductQuery().find(" issuerID=B001,B002,B101 "), std::string::npos);
    // Unchecking one bank clears its group and the root, but must leave the other banks as they
    // are; the query therefore takes the checked leaves, not the parents.
    Bank(tree, 0, 1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Bank(tree, 0, 0)->checkState(0), Qt::Checked);
    EXPECT_EQ(Bank(tree, 1, 0)->checkState(0), Qt::Checked);
    EXPECT_NE(frame.ProductQuery().find(" issuerID=B001,B101 "), std::string::npos);

    // Two typed initials choose a region; one does nothing.
    frame.CityKeyUp("J");
    EXPECT_NE(frame.ProductQuery().find(" regionCode=all "), std::string::npos);
    // Lower-case initials match too: "sz" leads to 苏州市, which the region answer pairs with 320500.
    frame.CityKeyUp("sz");
    EXPECT_EQ(frame.edtCity()->Text(), "苏州市");
    EXPECT_NE(frame.ProductQuery().find(" regionCode=320500 "), std::string::npos);

    // The reset clears the banks and the keyword.
    frame.edtName()->setText("x");
    frame.ResetFilters();
    EXPECT_EQ(Bank(tree, 0, 0)->checkState(0), Qt::Unchecked);
    EXPECT_NE(frame.ProductQuery().find(" issuerID= "), std::string::npos);
    // With an empty name the keyword parameter is left out altogether, unlike issuerID, which
    // stays with no value.
    EXPECT_EQ(frame.ProductQuery().find("keyword"), std::string::npos);
}

TEST_F(BankFinancingFrameFixture, ABankWhoseNameBeginsAnothersSendsItsOwnCode) {
    PrefixedBanks = true;
    TfrmBankFinancingFrame frame;
    Wire(frame);
    frame.InitGrid();
    ASSERT_TRUE(Until([&] { return Idle(frame) && frame.Tree()->topLevelItemCount() == 1; }));
    QTreeWidgetItem* shanghai = Bank(frame.Tree(), 1, 1);
    ASSERT_EQ(shanghai->text(0).toStdString(), "上海银行");
    shanghai->setCheckState(0, Qt::Checked);
    // The spaces around the pattern pin the whole value, so B109 slipping in as a second code
    // would fail the test as well.
    EXPECT_NE(frame.ProductQuery().find(" issuerID=B101 "), std::string::npos) << frame.ProductQuery();
    Bank(frame.Tree(), 1, 0)->setCheckState(0, Qt::Checked);
    EXPECT_NE(frame.ProductQuery().find(" issuerID=B109,B101 "), std::string::npos) << frame.ProductQuery();
}

TEST_F(BankFinancingFrameFixture, TwoChangesDuringAQueryMakeOneFurtherPostWithTheLatestText) {
    TfrmBankFinancingFrame frame;
    Wire(frame);
    frame.InitGrid();
    ASSERT_TRUE(Until([&] { return Idle(frame) && Rows(frame) == 5; }));
    // From here product answers stay on the server, so the next query is still running when the
    // text changes.
    Open(false);
    frame.edtName()->setText("first");
    frame.LoadData();
    // The post must have reached the server before the text changes again, or "first" might never
    // be sent.
    ASSERT_TRUE(Until([&] { return ProductPosts().size() == 2; }));
    frame.edtName()->setText("second");
    frame.LoadData();
    frame.edtName()->setText("latest");
    frame.LoadData();
    Open(true);
    ASSERT_TRUE(Until([&] { return Idle(frame) && Rows(frame) == 5; }));
    const std::vector<std::string> posts = ProductPosts();
    // One post from InitGrid, one for "first" and one for "latest"; "second" was replaced while
    // waiting and never goes out.
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_NE(posts[1].find("keyword=[first]"), std::string::npos);
    EXPECT_NE(posts[2].find("keyword=[latest]"), std::string::npos);
}

TEST_F(BankFinancingFrameFixture, BadAnswersAreLoggedAndLeaveTheGridEmpty) {
    TfrmBankFinancingFrame frame;
    Wire(frame);
    frame.InitGrid();
    ASSERT_TRUE(Until([&] { return Idle(frame) && Rows(frame) == 5; }));

    frame.edtName()->setText("big");
    frame.LoadData();
    ASSERT_TRUE(Until([&] { return Idle(frame); }));
    // The handler sends 70000 one-byte rows for this keyword, enough for the frame to refuse the
    // answer.
    EXPECT_TRUE(LoggedHas("Response data is too large."));
    // 0, not -1: the refused answer leaves an empty report, and the five earlier rows are gone.
    EXPECT_EQ(Rows(frame), 0);
    EXPECT_TRUE(frame.lblProcess()->isHidden());

    const std::size_t before = ProductPosts().size();
    frame.edtName()->setText("bad");
    frame.LoadData();
    ASSERT_TRUE(Until([&] { return Idle(frame); }));
    // An unreadable answer is asked for three times in all before the frame gives up; the
    // difference leaves out the earlier posts.
    EXPECT_EQ(ProductPosts().size() - before, 3u);
    EXPECT_TRUE(LoggedHas("Request Data Error : "));

    frame.edtName()->setText("none");
    frame.LoadData();
    ASSERT_TRUE(Until([&] { return Idle(frame); }));
    EXPECT_TRUE(LoggedHas("Request Data Error:查询失败"));
}

TEST_F(BankFinancingFrameFixture, ClosingWithAQueryOnItsWayReturnsAndTouchesNothing) {
    // Closed before the frame exists, so its very first product query is held.
    Open(false);
    std::thread release;
    {
        TfrmBankFinancingFrame frame;
        Wire(frame);
        frame.InitGrid();
        ASSERT_TRUE(Until([&] { return ProductPosts().size() == 1; }));
        // The server answers once released; the frame stops and joins first.
        release = std::thread([this] {
            // The delay lets the block end and the frame's destructor begin while the answer is
            // still held; opening the gate then lets it finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Open(true);
        });
    }
    release.join();
    // Anything still queued for the destroyed frame would run here; the test passes if that does
    // no harm.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    SUCCEED();
}

TEST_F(BankFinancingFrameFixture, TheColumnFileDecidesTheConfigurableColumns) {
    {
        TfrmBankFinancingFrame frame;
        Wire(frame);
        frame.InitGrid();
        ASSERT_TRUE(Until([&] { return Idle(frame) && Rows(frame) == 5; }));
        frame.ChooseColumns = [](std::vector<std::string>& AChecked, const std::vector<std::string>& AAll) {
            // 44 of the 48 columns can be chosen; the other four are not offered.
            EXPECT_EQ(AAll.size(), 44u);
            AChecked = {"托管人"};
            return true;
        };
        frame.SetColumn();
        EXPECT_TRUE(frame.GridBankQuery().grid().GetColumnByName("托管人")->Visible);
        EXPECT_FALSE(frame.GridBankQuery().grid().GetColumnByName("币种")->Visible);
        ASSERT_TRUE(Until([&] { return Idle(frame) && ProductPosts().size() == 2; }));
    }
    const std::filesystem::path file = Dir.path() / "Config" / "BankColumn.txt";
    ASSERT_TRUE(std::filesystem::exists(file));
    {
        TfrmBankFinancingFrame frame;
        Wire(frame);
        frame.InitGrid();
        // Checked before waiting: the saved choice is applied by InitGrid itself, not by the
        // arriving data.
        EXPECT_FALSE(frame.GridBankQuery().grid().GetColumnByName("币种")->Visible);
        ASSERT_TRUE(Until([&] { return Idle(frame); }));
    }
    std::filesystem::remove(file);
    TfrmBankFinancingFrame frame;
    Wire(frame);
    frame.InitGrid();
    // Without the file the built-in choice returns, the reverse of the saved one for these two
    // columns.
    EXPECT_TRUE(frame.GridBankQuery().grid().GetColumnByName("币种")->Visible);
    EXPECT_FALSE(frame.GridBankQuery().grid().GetColumnByName("托管人")->Visible);
    ASSERT_TRUE(Until([&] { return Idle(frame); }));
}

TEST_F(BankFinancingFrameFixture, ExportCompareAndTheirMessages) {
    TfrmBankFinancingFrame frame;
    Wire(frame);
    std::vector<std::string> messages;
    frame.ShowMessage = [&](const std::string& AText) { messages.push_back(AText); };
    std::vector<std::filesystem::path> opened;
    frame.OpenDocument = [&](const std::filesystem::path& AFile) { opened.push_back(AFile); };
    frame.ExportFileName = [this] { return Dir.path() / "export" / "a.xls"; };
    frame.InitGrid();
    ASSERT_TRUE(Until([&] { return Idle(frame) && Rows(frame) == 5; }));
    TZrURCReportGrid& grid = frame.GridBankQuery().grid();
    grid.SelectionClick(1, grid.FirstDataRow() + 1, false, true, true);
    frame.Compare();
    // A single selected row is not enough to compare, so the frame only shows a hint.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "请使用Ctrl键执行多选操作后再进行产品比较");
    // The second row joins the selection; Compare then adds no message.
    grid.SelectionClick(1, grid.FirstDataRow() + 3, false, true, true);
    frame.Compare();
    EXPECT_EQ(messages.size(), 1u);

    // True also opens the written file, which arrives at the OpenDocument hook instead of a real
    // program.
    ASSERT_TRUE(frame.ExportToExcel(true));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_GT(std::filesystem::file_size(opened[0]), 0u);
    // A folder in the file's place cannot be written.
    frame.ExportFileName = [this] { return Dir.path(); };
    EXPECT_FALSE(frame.ExportToExcel(false));
    EXPECT_EQ(messages.back(), "不能打开EXCEL!");
}

TEST_F(BankFinancingFrameFixture, ThePageHidesExportWithoutTheRightAndKeepsButtonsOffAfterAFailedQuery) {
    auto context = zrMake<zrfakes::Context>();
    // This principal lacks the export right; it is swapped below before the second page is built
    // on the same context.
    context->principal = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_BASE"});
    {
        TfrmGlobalBankFinancingPage page(nullptr, context.get());
        EXPECT_TRUE(page.btnExport()->isHidden());
        EXPECT_TRUE(page.btnCompare()->isHidden());
    }
    context->principal = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_EXPORT2EXCEL"});
    TfrmGlobalBankFinancingPage page(nullptr, context.get());
    Wire(*page.frmBankFinancing());
    page.show();
    EXPECT_FALSE(page.btnExport()->isHidden());
    page.Start();
    ASSERT_TRUE(Until([&] { return Idle(*page.frmBankFinancing()) && page.btnFilter()->isEnabled(); }));
    page.frmBankFinancing()->edtName()->setText("none");
    page.btnCalc()->click();
    // Checked before any event is pumped, so the buttons go off with the click itself and not with
    // the answer.
    EXPECT_FALSE(page.btnFilter()->isEnabled());
    ASSERT_TRUE(Until([&] { return Idle(*page.frmBankFinancing()); }));
    EXPECT_FALSE(page.btnFilter()->isEnabled());
    EXPECT_FALSE(page.btnExport()->isEnabled());
    // The query button must stay usable, or a failed query could not be repeated.
    EXPECT_TRUE(page.btnCalc()->isEnabled());
    // The next query that succeeds turns them on again.
    page.frmBankFinancing()->edtName()->clear();
    page.btnCalc()->click();
    ASSERT_TRUE(Until([&] { return Idle(*page.frmBankFinancing()) && page.btnFilter()->isEnabled(); }));
    EXPECT_TRUE(page.btnExport()->isEnabled());
    // The smart input is off while a filter edit has the focus.
    page.frmBankFinancing()->OnEditEnterEvent();
    EXPECT_TRUE(context->smartInputOff);
    page.frmBankFinancing()->OnEditExitEvent();
    EXPECT_FALSE(context->smartInputOff);
}

}  // namespace
}  // namespace reportcentre::tests
