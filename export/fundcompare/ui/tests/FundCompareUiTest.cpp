// The comparison's windows offscreen: the manager's product tree and code
// field, the index setup with its values and files, the comparison window's
// addresses, the product dialog's lists and the bank-product query against
// a loopback data broker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/commands/ZrCommand.h"
#include "core/contracts/ZrExceptions.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/sector/tests/SectorFakes.h"
#include "export/fundcompare/FundCompareAddIn.h"
#include "export/fundcompare/FundCompareConfig.h"
#include "export/fundcompare/ui/UFundProductCompareForm.h"
#include "export/fundcompare/ui/uZelmFundCompareManager.h"
#include "export/fundcompare/ui/ufrmFundIndexSetup.h"
#include "export/fundcompare/ui/ufrmFundWebUI.h"
#include "export/fundcompare/ui/ufrmLCCPQuery.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "testkit/Gate.h"
#include "testkit/HttpServer.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "widgets/grid/F9DataGridView.h"
#include "widgets/grid/uZrF9DataGrid.h"

namespace fundcompare::ui {
namespace {

namespace fs = std::filesystem;
namespace pelmo = testkit::pelmo;

// Polls the condition and runs the Qt event loop before each look, so that results posted to the
// main thread can arrive while a test waits on that same thread. Code that only watches a counter
// kept by another thread calls testkit::waitFor directly, which leaves posted events undelivered
// until the test wants them.
bool Until(const std::function<bool()>& ACondition) {
    return testkit::waitFor([&] {
        QApplication::processEvents();
        return ACondition();
    });
}

// Binary mode keeps the bytes as given, which matters for the cp936 configuration and for the
// "\r\n" line ends of the saved choice. The stream is a temporary, so the file is flushed and
// closed by the time the function returns.
void WriteAll(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}
// A file that cannot be opened reads as an empty string, so this cannot tell a missing file from
// an empty one.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Builds one function element in which the id also makes the command and its parameter. Id 101
// gives the command C101 with a=101, which AssembleCommand later writes as "C101(101)", so an
// expected string shows at once which function it came from.
std::string Function(const char* AId, const char* AName, const char* ADefault, const char* AResult = "") {
    return std::string("<Function id=\"") + AId + "\" name=\"" + AName + "\" unit=\"%\" result=\"" + AResult +
           "\" isDefault=\"" + ADefault + "\"><Command>C" + AId + "</Command><Params><P name=\"a\" value=\"" + AId +
           "\"/></Params></Function>";
}

// Three index functions and one shown only: 101 and 102 are defaults, 103
// says "True".
std::string ConfigXml() {
    // The text is turned into cp936 because its header declares gb2312. The groups' types are
    // spelt "index" and "Index" on purpose: functions of both count as index functions and get a
    // value column, while those of type "info" can be ticked but are never asked for values.
    return platform::text::utf8ToCp936(
        "<?xml version=\"1.0\" encoding=\"gb2312\"?><Config>"
        "<FunctionGroup name=\"收益指标\"><Functions id=\"a\" name=\"\" type=\"index\">" +
        Function("101", "近一月回报", "true", "$result*100") + Function("102", "近一年回报", "true") +
        "</Functions></FunctionGroup>"
        "<FunctionGroup name=\"风险指标\"><Functions id=\"b\" name=\"\" type=\"Index\">" +
        Function("103", "波动率", "True") + "</Functions><Functions id=\"c\" name=\"\" type=\"info\">" +
        Function("201", "基金经理", "false") + "</Functions></FunctionGroup></Config>");
}

// The data server as the tests steer it. Requests can be held at the gate, failed, or answered
// with a set text. Everything but the gate is shared with the thread that fetches, so a test that
// looks while a request may be running takes the lock first.
class Pool : public zrfakes::CommPool {
public:
    std::mutex lock;
    testkit::Gate gate;
    bool fail = false;
    int served = 0;
    std::vector<std::string> bodies;
    std::string answer;

protected:
    // The request is recorded before the gate and the answer is read after it. A test can
    // therefore see that a request has arrived while it is still held, and what it puts into
    // answer or fail before opening the gate still counts.
    void Fetch(bool, const TZrDataReq& r, TZrResponseStatus& s, std::string& d,
               const TZrDownloadProgressEvent&) override {
        {
            std::lock_guard g(lock);
            bodies.push_back(DataReqBody(r));
        }
        // Passed without the lock. If the lock were kept here, a test that inspects bodies while
        // the gate is closed would block on a request that only the test itself can release.
        gate.pass();
        std::lock_guard g(lock);
        // Counted under the same lock as the answer is filled in, so whoever reads served == 1
        // under the lock knows the answer is complete. It does not mean that the main thread has
        // received it.
        ++served;
        s = fail ? rsFailed : rsSuccess;
        d = answer;
    }
};

// Smart input without a window: it notes how it was called and returns the prepared command at
// once. The page keeps ownership of pick and hands out a bare pointer, so pick must stay in place
// until the key handler is done. A null pick is the user leaving without a choice.
class SmartMaster : public zrfakes::MasterPage {
public:
    std::unique_ptr<TZrCommand> pick;
    char32_t key = 0;
    TZrAnchor anchor = anTopLeft;
    bool equities = false;
    TZrCommand* ShowSmartInputEx(TPoint, TZrAnchor AAnchor, char32_t AChar, bool AOnlyEquity) override {
        key = AChar;
        anchor = AAnchor;
        equities = AOnlyEquity;
        return pick.get();
    }
};

class Context : public zrfakes::BasicContext<fakes::Cache, zrfakes::Session, zrfakes::User> {
public:
    ZrPtr<Pool> pool = zrMake<Pool>();
    // Hands out the same pool on every call, so the bodies and counters a test reads are those of
    // the pool the code under test used.
    ZrPtr<IZrCommPool> GetCommPool() override { return pool; }
};

// Sets up one installation per test: a temporary install and user directory, a cache with a small
// sector tree, the add-in and its manager. The directory is the first member and so is destroyed
// last, after everything that may still refer to its files.
class FundCompareUi : public ::testing::Test {
protected:
    // The order matters. The paths come first because the configurations are written below them,
    // the context is filled before the add-in receives it, and messages are redirected before the
    // manager exists, so that a message it shows is caught.
    void SetUp() override {
        tools::Configure({dir.path() / "install", dir.path() / "user"});
        for (const char* name : {"FundCompare", "BrokerCompare", "PrivateSunScreenCompare"})
            WriteAll(dir.path() / "install" / "etc" / "fundCompare" / (std::string(name) + ".xml"), ConfigXml());
        context = zrMake<Context>();
        context->cache = zrMake<fakes::Cache>();
        context->session = zrMake<zrfakes::Session>();
        // This address is what the expected page URLs begin with.
        context->session->servers.push_back(TZrServerItem("FENDRALWEB", "127.0.0.1:7001"));
        context->user = zrMake<zrfakes::User>("S");
        master = zrMake<SmartMaster>();
        context->masterPages.push_back(master);
        pagr = zrMake<zrfakes::EmbeddingPagr>();
        context->pagr = pagr;
        Cache& c = *context->cache;
        c.security("000001.OF", "华夏成长", "OF");
        c.security("000002.OF", "嘉实增长", "OF");
        c.security("510050.SH", "上证50ETF", "J");
        // A security the cache knows but that is no fund. The code-field test needs it to show
        // that a code is refused for its kind and not for being unknown.
        c.security("600000.SH", "浦发银行", "A");
        c.security("S00001.OF", "阳光一号", "OF");
        c.security("S00002.OF", "阳光二号", "OF");
        // 基金: open-end funds, an ETF sector, and the families' own trees.
        fakes::Sector* funds = c.sector("基金");
        funds->add(ZrPtr<fakes::Sector>(c.sector("开放式基金", {"000001.OF", "000002.OF"})));
        funds->add(ZrPtr<fakes::Sector>(c.sector("ETF基金", {"510050.SH"})));
        fakes::Sector* sun = c.sector("阳光私募类");
        funds->add(ZrPtr<fakes::Sector>(sun));
        // This branch is one level deeper than the others: style, group, then products. The family
        // of type 3 starts its tree at the style, so there a group is a child of a top-level node
        // and the products are grandchildren.
        fakes::Sector* style = c.sector("阳光私募股票型");
        sun->add(ZrPtr<fakes::Sector>(style));
        fakes::Sector* group = c.sector("阳光私募精选", {"S00001.OF", "S00002.OF"});
        style->add(ZrPtr<fakes::Sector>(group));
        funds->add(ZrPtr<fakes::Sector>(c.sector("台湾基金市场类", {"000002.OF"})));
        CreateFundCompareAddIn();
        GetFundCompareAddIn()->SetContext(context.get());
        // Keeps the text alone and drops the kind. The lambda holds the fixture, which is why
        // TearDown resets the services before the fixture goes.
        Services().ShowMessage = [this](TMessageKind, const std::string& AText) { messages.push_back(AText); };
        manager = TFuncCompareManager::CreateManagerSingleton();
    }
    // The modal runner goes first, since a test's lambda refers to locals that no longer exist.
    // Then the gate is opened, so that a fetch still held there can finish before the manager, the
    // services and the add-in are taken down.
    void TearDown() override {
        ModalRunner() = nullptr;
        context->pool->gate.open();
        TFuncCompareManager::Free();
        Services() = {};
        FinalizeFundCompareAddIn();
        tools::Configure({});
    }
    using Cache = fakes::Cache;
    testkit::TempDir dir;
    ZrPtr<Context> context;
    ZrPtr<SmartMaster> master;
    ZrPtr<zrfakes::EmbeddingPagr> pagr;
    std::vector<std::string> messages;
    TFuncCompareManager* manager = nullptr;
};

// Direct children only, in tree order; the node itself and deeper levels are left out.
std::vector<std::string> Texts(QTreeWidgetItem* ANode) {
    std::vector<std::string> out;
    for (int i = 0; i < ANode->childCount(); ++i)
        out.push_back(ANode->child(i)->text(0).toStdString());
    return out;
}

TEST_F(FundCompareUi, EachFamilyFillsItsOwnProductTree) {
    QTreeWidget tree;
    manager->SetMoudleType(1);
    manager->FillSectorTree(tree);
    // Funds: every sub-sector of 基金 but the families' own.
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->text(0).toStdString(), "开放式基金");
    EXPECT_EQ(Texts(tree.topLevelItem(0)), (std::vector<std::string>{"华夏成长", "嘉实增长"}));
    // A product's node yields its code, a sector's node an empty string, which is how callers tell
    // the two apart.
    EXPECT_EQ(TFuncCompareManager::GetSectorMember(tree.topLevelItem(0)->child(1)), "000002.OF");
    EXPECT_EQ(TFuncCompareManager::GetSectorMember(tree.topLevelItem(0)), "");

    manager->SetMoudleType(3);
    EXPECT_EQ(manager->IndexFileName(), "PrivateSunScreenCompare");
    manager->FillSectorTree(tree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0).toStdString(), "阳光私募股票型");
    EXPECT_EQ(Texts(tree.topLevelItem(0)->child(0)), (std::vector<std::string>{"阳光一号", "阳光二号"}));

    // A cache with no sectors at all. The tree still holds the node of the previous fill, so the
    // zero count also proves that filling clears the old content even when nothing can be loaded.
    context->cache = zrMake<fakes::Cache>();
    manager->FillSectorTree(tree);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_EQ(messages, (std::vector<std::string>{"[基金] 板块数据未取到，请升级配置文件"}));
}

TEST_F(FundCompareUi, TheCodeFieldTakesFundsOnceThroughSmartInput) {
    QLineEdit edit;
    QListWidget names;
    manager->SetLbList(&names);
    // Plays one key press with smart input returning ACode, or nothing when it is null. The pick
    // is replaced on each call, so a code from an earlier key cannot be taken by accident.
    const auto type = [&](const char* ACode, int AKey) {
        master->pick = ACode ? std::make_unique<TZrCommand>(0, ACode, "") : nullptr;
        QKeyEvent key(QEvent::KeyPress, AKey, Qt::KeypadModifier, "0");
        return manager->OnEdCodeKeyDown(edit, key);
    };
    EXPECT_TRUE(type("000001.OF", Qt::Key_0));
    // The keypad's 0 opens smart input with "0", its bottom-left at the field.
    EXPECT_EQ(master->key, U'0');
    EXPECT_EQ(master->anchor, anBottomLeft);
    EXPECT_TRUE(master->equities);
    EXPECT_EQ(manager->CurrentInputCode(), "000001.OF");
    // The second 000001.OF is a duplicate: no entry is added, no message is shown, and the current
    // code becomes empty, so a caller does not add it again.
    type("000001.OF", Qt::Key_0);
    EXPECT_EQ(manager->CurrentInputCode(), "");
    type("510050.SH", Qt::Key_5);
    // Not a fund: it is refused with a message that gives the code without its market suffix,
    // [600000] for 600000.SH.
    type("600000.SH", Qt::Key_6);
    EXPECT_EQ(manager->CurrentInputCode(), "");
    // No choice in smart input: the lists stay as they are and no message follows, hence two names
    // and one message below.
    type(nullptr, Qt::Key_7);
    ASSERT_EQ(names.count(), 2);
    EXPECT_EQ(names.item(0)->text().toStdString(), "华夏成长");
    EXPECT_EQ(names.item(1)->text().toStdString(), "上证50ETF");
    EXPECT_EQ(manager->CpidList(), (std::vector<std::string>{"000001.OF", "510050.SH"}));
    EXPECT_EQ(messages, (std::vector<std::string>{"无效的基金代码: [600000]"}));
    edit.setText("x");
    manager->OnEdCodeChange(edit);
    EXPECT_TRUE(edit.text().isEmpty());
}

// Lists the texts of fully ticked nodes. A group with only some functions ticked is
// PartiallyChecked and does not appear, so a group's name in the result means that everything
// below it is ticked.
std::vector<std::string> Ticked(QTreeWidget& ATree) {
    std::vector<std::string> out;
    for (QTreeWidgetItem* node : AllNodes(ATree))
        if (node->checkState(0) == Qt::Checked)
            out.push_back(node->text(0).toStdString());
    return out;
}

TEST_F(FundCompareUi, TheIndexSetupTicksTheSavedChoiceOrTheDefaults) {
    TfrmFundIndexSetup setup;
    setup.InitForm();
    EXPECT_EQ(setup.SelectedFileName(), fs::path(tools::GetUserPath("u1")) / "FundSelectedIndex.dat");
    EXPECT_EQ(setup.lbName->text().toStdString(), "基金名称：");
    // No file: "true" exactly; the group of both ticks is ticked, the other partly not.
    EXPECT_EQ(Ticked(*setup.ctIndexTree), (std::vector<std::string>{"收益指标", "近一月回报", "近一年回报"}));
    // The default button reads the flag more loosely than the first opening does: 103 with "True"
    // is now ticked too. Its group still holds the unticked 201 and so becomes partly checked.
    setup.btnDefaultClick();
    EXPECT_EQ(Ticked(*setup.ctIndexTree), (std::vector<std::string>{"收益指标", "近一月回报", "近一年回报", "波动率"}));
    EXPECT_EQ(setup.ctIndexTree->topLevelItem(1)->checkState(0), Qt::PartiallyChecked);
    // Ids are joined by commas and commands by semicolons, both in tree order. Their common order
    // is what later ties the answer's columns to the functions.
    manager->AssembleCommand(*setup.ctIndexTree);
    EXPECT_EQ(manager->IndexList(), "101,102,103");
    EXPECT_EQ(manager->CommandText(), "C101(101);C102(102);C103(103)");

    // OK writes the ticked functions' ids, never a group's.
    setup.btnOKClick();
    EXPECT_EQ(ReadAll(setup.SelectedFileName()), "101\r\n102\r\n103\r\n");

    // An existing empty file ticks nothing; a listed id no longer configured
    // goes at the next OK.
    WriteAll(setup.SelectedFileName(), "");
    TfrmFundIndexSetup empty;
    empty.InitForm();
    EXPECT_TRUE(Ticked(*empty.ctIndexTree).empty());
    // 999 is in no configuration and 201 is an info function. Only 201 finds a node to tick, and
    // since OK writes what is ticked in the tree, 999 disappears from the file.
    WriteAll(setup.SelectedFileName(), "999\r\n201\r\n");
    TfrmFundIndexSetup stale;
    stale.InitForm();
    EXPECT_EQ(Ticked(*stale.ctIndexTree), (std::vector<std::string>{"基金经理"}));
    stale.btnOKClick();
    EXPECT_EQ(ReadAll(setup.SelectedFileName()), "201\r\n");
}

std::string ValuesAnswer() {
    using pelmo::raw;
    // One row of four columns: code and name first, then the values of the first two index
    // functions. The third index function has no column here, which makes the answer shorter than
    // the question.
    return pelmo::reportAnswer(pelmo::encodeReport(
        3, {{"CODE", pelmo::String}, {"NAME", pelmo::String}, {"F1", pelmo::Double}, {"F2", pelmo::Double}},
        {{"000001.OF", platform::text::utf8ToCp936("华夏成长"), raw<double>(0.0523), raw<double>(-1e-9)}}));
}

TEST_F(FundCompareUi, ValuesArriveAfterTheSetupOpensAndAreDrawnBesideTheNames) {
    context->pool->answer = ValuesAnswer();
    // Closed before the dialog asks, otherwise the values could arrive before the check that they
    // are still missing.
    context->pool->gate.close();
    std::vector<std::string> shown;
    std::vector<TfrmFundIndexSetup::TDrawnValue> drawn;
    // The runner takes the place of the modal loop: it receives the dialog, acts as the user while
    // it is up, and its return value becomes the dialog's result. The dialog is not shown unless
    // the runner does so itself.
    ModalRunner() = [&](QDialog& ADialog) {
        auto& setup = static_cast<TfrmFundIndexSetup&>(ADialog);
        ADialog.resize(640, 400);
        ADialog.show();
        // Open, and no value yet: the query is still on its way.
        EXPECT_TRUE(FunctionOf(setup.ctIndexTree->topLevelItem(0)->child(0))->value.empty());
        context->pool->gate.open();
        EXPECT_TRUE(Until([&] { return !FunctionOf(setup.ctIndexTree->topLevelItem(0)->child(0))->value.empty(); }));
        for (QTreeWidgetItem* node : AllNodes(*setup.ctIndexTree))
            if (const TFunction* f = FunctionOf(node))
                shown.push_back(f->value);
        // Forgets what earlier paints recorded, so that DrawnValues holds only what the grab below
        // draws.
        setup.ClearDrawn();
        const QImage picture = setup.grab().toImage();
        picture.save(
            QString::fromStdString((testkit::binDir().parent_path() / "fundcompare-index-setup.png").string()));
        drawn = setup.DrawnValues();
        return 1;
    };
    TfrmFundIndexSetup setup;
    setup.IsQuerySuccess("000001.OF", "华夏成长");
    EXPECT_EQ(setup.lbFundName->text().toStdString(), "华夏成长");
    // Column k + 2 per index function; the answer's missing column shows "-".
    EXPECT_EQ(shown, (std::vector<std::string>{"5.23", "-", "-", ""}));
    // One request serves all values. It names the three index functions and leaves out 201, and
    // the body ends in a zero byte, which has to be appended by hand because a string built from a
    // literal stops before it.
    ASSERT_EQ(context->pool->bodies.size(), 1u);
    EXPECT_EQ(context->pool->bodies[0],
              std::string("x\t..matrix2 functions=[C101(101);C102(102);C103(103)] zelmcode=[000001.OF]") + '\0');
    ASSERT_FALSE(drawn.empty());
    // Values line up relative to their names: wherever a name starts, its value is drawn
    // kValueOffset to the right of that point.
    for (const auto& d : drawn)
        EXPECT_EQ(d.X, d.NameLeft + kValueOffset) << d.Text;
}

TEST_F(FundCompareUi, AnAnswerForAClosedSetupIsDropped) {
    context->pool->answer = ValuesAnswer();
    context->pool->gate.close();
    // Returns at once, so the dialog is closed and, at the end of the block, destroyed while the
    // request is still held at the gate.
    ModalRunner() = [](QDialog&) { return 0; };
    {
        TfrmFundIndexSetup setup;
        setup.IsQuerySuccess("000001.OF", "华夏成长");
    }
    context->pool->gate.open();
    // The answer arrives and finds no tree (AddressSanitizer watches).
    EXPECT_TRUE(testkit::waitFor([&] {
        std::lock_guard g(context->pool->lock);
        return context->pool->served == 1;
    }));
    // served only says that the pool has answered. The event loop has to run for a while longer,
    // so that a result posted to the destroyed dialog would really be delivered and any harm would
    // show.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until)
        QApplication::processEvents();
    EXPECT_TRUE(messages.empty());
}

// The product's name comes from the server: its characters, never markup.
TEST_F(FundCompareUi, TheSetupShowsTheProductsNameAsItsCharacters) {
    ModalRunner() = [](QDialog&) { return 0; };
    TfrmFundIndexSetup setup;
    setup.IsQuerySuccess("000001.OF", "<b>华夏</b>成长");
    // This is the check that counts. A QLabel guesses the format by default and would render the
    // tags, while text() returns the same characters in either case.
    EXPECT_EQ(setup.lbFundName->textFormat(), Qt::PlainText);
    EXPECT_EQ(setup.lbFundName->text().toStdString(), "<b>华夏</b>成长");
}

TEST_F(FundCompareUi, AFailedQueryIsShownAsItsError) {
    context->pool->fail = true;
    ModalRunner() = [&](QDialog&) {
        // The error comes through the event loop, so the runner keeps the dialog up and pumps
        // until it is there.
        EXPECT_TRUE(Until([&] { return !messages.empty(); }));
        return 0;
    };
    TfrmFundIndexSetup setup;
    setup.IsQuerySuccess("000001.OF", "华夏成长");
    ASSERT_EQ(messages.size(), 1u);
    // Only the beginning is compared, as the rest of the text depends on the failure. rfind with
    // position 0 matches at the very start or not at all.
    EXPECT_EQ(messages[0].rfind("错误信息：", 0), 0u) << messages[0];
}

// What the command does: a window for the family with its dialog once the
// configuration is in; without a configuration the window never opens and
// the configuration's error is told.
TEST_F(FundCompareUi, ACommandWithoutCodesOpensAnEmptyComparison) {
    int dialogs = 0;
    // Starts at a count no case here produces, so a 0 later shows that the runner really read an
    // empty list.
    std::size_t listed = 99;
    ModalRunner() = [&](QDialog& ADialog) {
        ++dialogs;
        listed = static_cast<std::size_t>(static_cast<TfrmFundCompare&>(ADialog).lbxProducts->count());
        return 0;
    };
    const auto opened = [&](int ADialogs) {
        return testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return dialogs == ADialogs;
        });
    };
    // The pool answers with success but an empty text. The window still opens, and its index list
    // 101,102 comes from the defaults of the installed file.
    manager->ShowFormWebUI(1, "");
    ASSERT_TRUE(opened(1));
    EXPECT_EQ(listed, 0u);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(pagr->embedded.size(), 1u);
    // No product yet, the indexes the setup ticks all the same.
    EXPECT_EQ(pagr->embedded[0]->navigated.back(),
              "http://127.0.0.1:7001/fendralweb/FundCompare.aspx?indexList=101,102&fundList=");
    // Codes passed in: the index list comes from the saved choice.
    manager->ShowFormWebUI(1, "000001.OF, 000002.OF");
    ASSERT_TRUE(opened(2));
    EXPECT_EQ(listed, 2u);
    EXPECT_EQ(pagr->embedded.back()->navigated.back(),
              "http://127.0.0.1:7001/fendralweb/FundCompare.aspx?indexList=101,102&fundList=000001.OF,000002.OF");
    // A family number that does not exist: no further request is made. The two bodies belong to
    // the two openings before, one configuration request each.
    manager->ShowFormWebUI(7, "");
    EXPECT_EQ(context->pool->bodies.size(), 2u);

    // With the installed configurations gone and nothing usable from the server, there is no
    // configuration to open with: the count of dialogs stays at two.
    fs::remove_all(dir.path() / "install" / "etc" / "fundCompare");
    manager->SetMoudleType(1);
    manager->ShowFormWebUI(2, "");
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return !messages.empty();
    }));
    EXPECT_EQ(messages, std::vector<std::string>{kNoConfigFile});
    EXPECT_EQ(dialogs, 2);
}

// The configuration's download may keep the server up to its time-out: the
// command returns while the server holds it, and the window opens when it
// answers, with the configuration it sent, which is the user's copy now.
// A window closed meanwhile hears nothing.
TEST_F(FundCompareUi, TheCommandReturnsWhileTheConfigurationIsDownloaded) {
    int dialogs = 0;
    ModalRunner() = [&](QDialog&) {
        ++dialogs;
        return 0;
    };
    {
        std::lock_guard g(context->pool->lock);
        context->pool->gate.close();
        // Only 101 is a default in the server's copy.
        std::string xml = platform::text::cp936ToUtf8(ConfigXml());
        // The search starts at the first "102", so the next isDefault="true" is that function's
        // own and 101 keeps its flag. 16 is the length of the replaced text, quotes included.
        xml.replace(xml.find("isDefault=\"true\"", xml.find("102")), 16, "isDefault=\"no\"");
        context->pool->answer = platform::text::utf8ToCp936(xml);
    }
    const auto release = [&] { context->pool->gate.open(); };
    // The server lets go once the command is back, or after a generous
    // bound when it is not.
    std::atomic<bool> returned{false};
    std::atomic<bool> released{false};
    // The gate is opened from a second thread because a command that waited for the server would
    // block the main thread, and then nothing there could release it. With the 30-second bound
    // such a fault ends as a failed check and not as a hanging test.
    std::thread releaser([&] {
        testkit::waitFor([&] { return returned.load(); }, std::chrono::seconds(30));
        released = true;
        release();
    });
    manager->ShowFormWebUI(1, "000001.OF");
    // Read directly after the call and before returned is set. If released is already true, the
    // releaser ran into its bound, which means that the command did not come back by itself.
    const bool beforeTheServer = !released.load();
    returned = true;
    releaser.join();
    EXPECT_TRUE(beforeTheServer) << "the command waited for the server";
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return dialogs == 1;
    }));
    const fs::path own = fs::path(tools::GetUserEtcPath()) / "fundCompare" / "FundCompare.xml";
    // The downloaded bytes are stored unchanged in the user's directory. The installed file still
    // marks 102 as a default, so indexList=101 in the address below proves that the downloaded
    // copy is the one in use.
    EXPECT_EQ(ReadAll(own), context->pool->answer);
    EXPECT_EQ(pagr->embedded.back()->navigated.back(),
              "http://127.0.0.1:7001/fendralweb/FundCompare.aspx?indexList=101&fundList=000001.OF");

    // Closed before the answer: nothing opens.
    context->pool->gate.close();
    manager->ShowFormWebUI(1, "");
    // The second body shows that the new request has reached the server and is held there; only
    // then does closing the window test what it should.
    ASSERT_TRUE(testkit::waitFor([&] {
        std::lock_guard g(context->pool->lock);
        return context->pool->bodies.size() == 2;
    }));
    // The first comparison window is visible by now, so the one not visible is the window still
    // waiting for its configuration.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* web = dynamic_cast<TfrmFundWebUI*>(w); web && !web->isVisible())
            delete web;
    release();
    const std::size_t pages = pagr->embedded.size();
    // The condition is never true: this simply runs the event loop for 200 milliseconds, to give a
    // late answer the chance to open something. The result is ignored for that reason.
    testkit::waitFor(
        [&] {
            QCoreApplication::processEvents();
            return false;
        },
        std::chrono::milliseconds(200));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(pagr->embedded.size(), pages);
}

// Each opening after a close holds one window and one browser page: a
// closed comparison window goes with its page.
TEST_F(FundCompareUi, TenOpeningsHoldOnePage) {
    struct ClosingPage : zrfakes::PagrPage {
        int* closed = nullptr;
        void Close() override { ++*closed; }
    };
    // Counts pages made and closed, so made minus closed is the number of live ones. Each page
    // holds a pointer to the counter in this object, which therefore has to outlive its pages.
    struct CountingPagr : zrfakes::EmbeddingPagr {
        int made = 0, closed = 0;
        ZrPtr<IZrPagrPage> GetPagrPageEmbedded(IZrSession*, IZrMasterPage*, ZrHandle) override {
            ++made;
            auto page = zrMake<ClosingPage>();
            page->closed = &closed;
            return page;
        }
    };
    const auto pages = zrMake<CountingPagr>();
    context->pagr = pages;
    int dialogs = 0;
    ModalRunner() = [&](QDialog&) {
        ++dialogs;
        return 0;
    };
    const auto windows = [] {
        // A window released with deleteLater stays in the list of top-level widgets until its
        // deferred delete is handled, and processEvents alone need not do that. Flushing these
        // events first makes the count exact.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += dynamic_cast<TfrmFundWebUI*>(w) != nullptr;
        return n;
    };
    for (int i = 1; i <= 10; ++i) {
        // Odd rounds open without codes and even ones with a code, so both ways of opening go
        // through the same close.
        manager->ShowFormWebUI(1, i % 2 ? "" : "000001.OF");
        ASSERT_TRUE(testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return dialogs == i;
        }));
        EXPECT_EQ(pages->made - pages->closed, 1) << i;
        TfrmFundWebUI* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* web = dynamic_cast<TfrmFundWebUI*>(w); web && web->isVisible())
                shown = web;
        ASSERT_TRUE(shown) << i;
        // Escape closes it, as the window's × does.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(shown, &escape);
        // Called before the pages are compared, because the flush inside windows() is what
        // finishes the closed window and lets its page go.
        EXPECT_EQ(windows(), 0) << i;
        EXPECT_EQ(pages->made, pages->closed) << i;
    }
}

// The comparison window goes (the add-in ends, a log-off) while a dialog of
// its product dialog is up, the index setup or the bank query: the dialogs
// go with it and nothing of theirs is touched after.
TEST_F(FundCompareUi, AWindowFreedWhileItsDialogsDialogIsUpTakesThemAlong) {
    // The first pass uses a fund window with the index setup as inner dialog, the second a
    // bank-product window with the bank query.
    for (const bool bankQuery : {false, true}) {
        QPointer<TfrmFundWebUI> window = new TfrmFundWebUI(bankQuery ? 5 : 1);
        window->CpidList() = {"000001.OF"};
        window->show();
        int inner = 0;
        // The runner is entered twice, one call inside the other: first for the product dialog,
        // whose click opens a second dialog that comes here again. The cast tells the two apart.
        ModalRunner() = [&](QDialog& ADialog) {
            if (auto* form = dynamic_cast<TfrmFundCompare*>(&ADialog)) {
                form->lbxProducts->setCurrentRow(0);
                if (bankQuery)
                    form->btnQueryClick();
                else
                    form->ac_IndexSetupExecute();
                return 0;
            }
            // The product dialog's own dialog: the window goes now.
            ++inner;
            // At this point both dialogs are still running further up the call stack. Their
            // handlers return into objects that no longer exist, so after a modal call they must
            // check that they are still alive before they touch a member.
            delete window.data();
            return 0;
        };
        window->btnShowCompareFormClick();
        EXPECT_EQ(inner, 1) << bankQuery;
        EXPECT_TRUE(window.isNull());
        // Delivers whatever was posted before the window went, so that an event aimed at one of
        // the freed objects would show up here.
        QCoreApplication::processEvents();
    }
}

TEST_F(FundCompareUi, TheWindowAsksForThirtyProductsAndTheTickedIndexes) {
    TfrmFundWebUI window(1);
    // Codes 100001.OF to 100035.OF, five more than the page is asked for. The address must
    // therefore end with 100030.OF, while the window's own list keeps them all.
    for (int i = 1; i <= 35; ++i)
        window.CpidList().push_back(std::to_string(100000 + i) + ".OF");
    window.SetTransferMode(0);
    window.show();
    ASSERT_EQ(pagr->embedded.size(), 1u);
    // The browser page is embedded in the panel, not in the window itself.
    EXPECT_EQ(pagr->hosts[0], reinterpret_cast<ZrHandle>(window.pnlMain));
    const std::string url = pagr->embedded[0]->navigated.back();
    EXPECT_EQ(url.rfind("http://127.0.0.1:7001/fendralweb/FundCompare.aspx?indexList=101,102&fundList=100001.OF,", 0),
              0u)
        << url;
    EXPECT_NE(url.find("100030.OF"), std::string::npos);
    EXPECT_EQ(url.find("100031.OF"), std::string::npos);
    EXPECT_EQ(window.windowTitle().toStdString(), "基金产品比较");

    // Emptied in the dialog: the page stays as it was.
    ModalRunner() = [](QDialog& ADialog) {
        static_cast<TfrmFundCompare&>(ADialog).btn4Click();
        return 1;
    };
    const std::size_t before = pagr->embedded[0]->navigated.size();
    window.btnShowCompareFormClick();
    // btn4 emptied the list in place. The list changed but has nothing to compare, so no new
    // address is sent, although the runner returned 1 and the window's list is empty from now on.
    EXPECT_EQ(pagr->embedded[0]->navigated.size(), before);
    EXPECT_TRUE(window.CpidList().empty());
    EXPECT_TRUE(window.btnShowCompareForm->isEnabled());
}

TEST_F(FundCompareUi, BankProductsOfferTheQueryInsteadOfTheIndexSetup) {
    manager->SetMoudleType(5);
    TfrmFundWebUI window(5);
    window.CpidList() = {"LC000001"};
    // Both flags start at the opposite of what is expected, so the test fails if the runner is
    // never called.
    bool queryShown = false, setupShown = true;
    std::string listed;
    ModalRunner() = [&](QDialog& ADialog) {
        auto& form = static_cast<TfrmFundCompare&>(ADialog);
        // isVisible is true only when the widget and its parents are shown, so the dialog has to
        // be on screen before the buttons can be judged.
        ADialog.show();
        queryShown = form.btnQuery->isVisible();
        setupShown = form.btnSetIndex->isVisible();
        listed = form.lbxProducts->item(0)->text().toStdString();
        ADialog.hide();
        return 1;
    };
    window.show();
    window.btnShowCompareFormClick();
    EXPECT_TRUE(queryShown);
    EXPECT_FALSE(setupShown);
    // A code the cache does not name stays in the list as itself.
    EXPECT_EQ(listed, "LC000001");
    EXPECT_EQ(window.windowTitle().toStdString(), "理财产品比较");
    // Bank products have their own page, which takes a productList and no indexList.
    EXPECT_EQ(pagr->embedded[0]->navigated.back(),
              "http://127.0.0.1:7001/fendralweb/FinanceProductCompare.aspx?productList=LC000001");
}

TEST_F(FundCompareUi, TheProductListFollowsTheTreeAndTheButtons) {
    manager->SetMoudleType(3);
    std::vector<std::string> codes = {"000001.OF", "000002.OF", "510050.SH"};
    bool changed = false;
    ModalRunner() = [&](QDialog& ADialog) {
        auto& form = static_cast<TfrmFundCompare&>(ADialog);
        ADialog.resize(720, 480);
        ADialog.show();
        EXPECT_EQ(form.lbxProducts->count(), 3);
        // A top-level node adds nothing; a group all its products.
        form.tvFunds->setCurrentItem(form.tvFunds->topLevelItem(0));
        form.tvFundsDblClick();
        EXPECT_EQ(codes.size(), 3u);
        form.tvFunds->setCurrentItem(form.tvFunds->topLevelItem(0)->child(0));
        form.tvFundsDblClick();
        // The second double-click finds both products of the group already listed and adds
        // nothing: the list has five codes, not seven.
        form.tvFundsDblClick();
        EXPECT_EQ(codes, (std::vector<std::string>{"000001.OF", "000002.OF", "510050.SH", "S00001.OF", "S00002.OF"}));
        // Deleting the second and fourth removes exactly those.
        form.lbxProducts->item(1)->setSelected(true);
        form.lbxProducts->item(3)->setSelected(true);
        form.btn5Click();
        // Of the five codes, rows 1 and 3 are 000002.OF and S00001.OF. Taking out row 1 shifts the
        // later rows up, so the removal has to allow for that, and in the codes and the names
        // alike, or the two lists no longer match.
        EXPECT_EQ(codes, (std::vector<std::string>{"000001.OF", "510050.SH", "S00002.OF"}));
        EXPECT_EQ(form.lbxProducts->item(1)->text().toStdString(), "上证50ETF");
        form.lbxProducts->clearSelection();
        form.lbxProducts->item(2)->setSelected(true);
        // Sets the current row as well as the selection, since the two are separate states in a
        // QListWidget.
        form.lbxProducts->setCurrentRow(2);
        form.btnMoveUpClick();
        EXPECT_EQ(codes, (std::vector<std::string>{"000001.OF", "S00002.OF", "510050.SH"}));
        form.lbxProducts->clearSelection();
        form.lbxProducts->item(0)->setSelected(true);
        form.btnMoveUpClick();  // the first stays first
        EXPECT_EQ(codes.front(), "000001.OF");
        // The code field: a fund typed joins both lists.
        master->pick = std::make_unique<TZrCommand>(0, "000002.OF", "");
        form.edtCode->setFocus();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, "0");
        // Sent straight to the field, so it passes the dialog's event filter first. The chosen
        // code joins the list only through a posted call, which is why the next line waits instead
        // of checking at once. 000002.OF was deleted above and may therefore be added again.
        QApplication::sendEvent(form.edtCode, &key);
        EXPECT_TRUE(Until([&] { return codes.size() == 4; }));
        EXPECT_EQ(codes.back(), "000002.OF");
        EXPECT_EQ(form.lbxProducts->item(3)->text().toStdString(), "嘉实增长");
        form.grab().toImage().save(
            QString::fromStdString((testkit::binDir().parent_path() / "fundcompare-products.png").string()));
        return 1;
    };
    TfrmFundCompare form;
    changed = form.AdjustProductOrder(codes);
    EXPECT_TRUE(changed);
    EXPECT_EQ(form.windowTitle().toStdString(), "产品比较管理");
}

// Adds a real HTTP server on the loopback address for the bank-product queries. Its handler runs
// outside the main thread, so the recorded commands and the counter have a lock of their own,
// separate from the pool's.
class BankQuery : public FundCompareUi {
protected:
    void SetUp() override {
        FundCompareUi::SetUp();
        server.on("POST", "/Pelmo/DataBroker.aspx", [this](const testkit::HttpRequest& r) {
            std::string command;
            // The command follows a four-byte head. The length check is needed because substr
            // throws when its start lies beyond the end; a shorter body is recorded as an empty
            // command.
            if (r.body.size() >= 4)
                command = platform::text::cp936ToUtf8(r.body.substr(4));
            {
                std::lock_guard g(lock);
                commands.push_back(command);
            }
            if (command == "report name=Fund.FundComparison.BankFinancingProductsIssuer")
                return Answer(
                    pelmo::encodeTextReport({"ID", "NAME"}, {{"B001", platform::text::utf8ToCp936("工商银行")},
                                                             {"B011", platform::text::utf8ToCp936("招商银行")}}));
            // Only a query for the keyword "wait" stops at the gate; the issuers' query and other
            // searches pass even while it is closed.
            if (command.find("productKey=[wait]") != std::string::npos) {
                gate.pass();
                std::lock_guard g(lock);
                ++served;
            }
            // Columns without rows, so the grid has to cope with a valid but empty result. Every
            // command not singled out above gets the two products below.
            if (command.find("productKey=[none]") != std::string::npos)
                return Answer(pelmo::encodeTextReport({"CODE", "NAME", "START", "END", "TERM"}, {}));
            return Answer(pelmo::encodeTextReport(
                {"CODE", "NAME", "START", "END", "TERM"},
                {{"LC000001", platform::text::utf8ToCp936("工商银行稳健理财1号"), "20261001", "20261015", "90"},
                 {"LC000002", platform::text::utf8ToCp936("招商银行聚财理财2号"), "20261101", "20261115", "180"}}));
        });
        server.start();
        // Comes after start because the address needs the port the server is listening on.
        context->session->servers.push_back(
            TZrServerItem("PelmoDataServer", "127.0.0.1:" + std::to_string(server.port())));
    }
    static testkit::HttpAnswer Answer(const std::string& AReport) {
        return {.body = pelmo::reportAnswer(AReport), .contentType = "application/octet-stream"};
    }
    // Returns a copy made under the lock, so a test can go through it while the server may still
    // be recording.
    std::vector<std::string> Commands() {
        std::lock_guard g(lock);
        return commands;
    }
    // The gate opens before the server stops, so that a handler held at the gate can finish. The
    // base fixture goes last, as it owns the context the queries use.
    void TearDown() override {
        gate.open();
        server.stop();
        FundCompareUi::TearDown();
    }
    testkit::HttpServer server;
    std::mutex lock;
    testkit::Gate gate;
    int served = 0;
    std::vector<std::string> commands;
};

// A query dialog closed while its query runs: the answer finds no dialog.
TEST_F(BankQuery, AnAnswerForAClosedQueryIsDropped) {
    gate.close();
    std::vector<std::string> codes;
    QListWidget names;
    ModalRunner() = [&](QDialog& ADialog) {
        auto& q = static_cast<TfrmLCCPQuery&>(ADialog);
        ADialog.show();
        q.edtKey->setText("wait");
        q.btnFindClick();
        return 0;
    };
    {
        TfrmLCCPQuery query;
        query.IsQuerySuccess(&codes, &names);
    }
    EXPECT_TRUE(testkit::waitFor([&] {
        std::lock_guard g(lock);
        // Searches all commands because the dialog also asks for the issuers, so the product query
        // need not be the first to arrive.
        return std::find_if(commands.begin(), commands.end(), [](const std::string& c) {
                   return c.find("productKey=[wait]") != std::string::npos;
               }) != commands.end();
    }));
    gate.open();
    EXPECT_TRUE(testkit::waitFor([&] {
        std::lock_guard g(lock);
        return served == 1;
    }));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until)
        QApplication::processEvents();
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(names.count(), 0);
}

TEST_F(BankQuery, TheQueryFillsTheGridAndTakesARowOnce) {
    std::vector<std::string> codes;
    QListWidget names;
    std::vector<std::string> sent;
    int rows = -1, emptyRows = -1, columns = -1;
    std::vector<std::string> issuers;
    ModalRunner() = [&](QDialog& ADialog) {
        auto& q = static_cast<TfrmLCCPQuery&>(ADialog);
        ADialog.resize(760, 520);
        ADialog.show();
        EXPECT_EQ(q.cbStatue->Text(), "在售,即将发售");
        EXPECT_EQ(q.cbCurrencyType->Text(), "人民币");
        EXPECT_TRUE(Until([&] { return q.cbPublisher->Items().size() == 2; }));
        issuers = q.cbPublisher->Items();
        // Taken before the search button is pressed, so that it can be compared with what the
        // server receives for that same state of the fields.
        sent.push_back(q.ProductsCommand());
        q.btnFindClick();
        EXPECT_TRUE(Until([&] { return q.FGrid->grid().Nodes().Count() == 2; }));
        rows = q.FGrid->grid().Nodes().Count();
        widgets::TZrF9DataGrid& grid = q.FGrid->grid();
        // Column 0 is the row's running number from 1, so the server's columns are shifted by one:
        // code in 1, name in 2. That also explains the six columns for a report of five.
        EXPECT_EQ(grid.Nodes().GetNode(0)->GetValue(0), "1");
        EXPECT_EQ(grid.Nodes().GetNode(1)->GetValue(1), "LC000002");
        EXPECT_EQ(grid.Nodes().GetNode(1)->GetValue(2), "招商银行聚财理财2号");
        grid.SetCurrentNode(grid.Nodes().GetNode(1));
        q.btnOKClick();
        // The second OK on the same row adds nothing: one code and one name at the end. The dialog
        // is still usable here because the runner, not the button, decides when it closes.
        q.btnOKClick();
        q.grab().toImage().save(
            QString::fromStdString((testkit::binDir().parent_path() / "fundcompare-bank-query.png").string()));
        // Cleared ticks send [0]; a bracket in the keyword is taken out.
        q.cbStatue->SetChkList("");
        q.cbCurrencyType->SetChkList("");
        // Field values are enclosed in brackets, so a "]" in the keyword would end the value
        // early; "a]b" is sent as [ab]. This command is only built, not sent to the server.
        q.edtKey->setText("a]b");
        sent.push_back(q.ProductsCommand());
        q.edtKey->setText("none");
        q.btnFindClick();
        EXPECT_TRUE(Until([&] { return q.FGrid->grid().Nodes().Count() == 0; }));
        emptyRows = q.FGrid->grid().Nodes().Count();
        columns = q.FGrid->grid().Columns().ColumnCount();
        return 1;
    };
    TfrmLCCPQuery query;
    EXPECT_TRUE(query.IsQuerySuccess(&codes, &names));
    EXPECT_EQ(issuers, (std::vector<std::string>{"工商银行", "招商银行"}));
    // The two default states become 1,2 and the default currency 1. An issuer left unchosen is
    // sent as [], unlike cleared states and currencies, which are sent as [0].
    EXPECT_EQ(sent[0],
              "report name=Fund.FundComparison.BankFinancingProducts issuer=[] productState=[1,2] currencyType=[1] "
              "productKey=[]");
    EXPECT_EQ(sent[1],
              "report name=Fund.FundComparison.BankFinancingProducts issuer=[] productState=[0] currencyType=[0] "
              "productKey=[ab]");
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(emptyRows, 0);
    EXPECT_EQ(columns, 6);
    EXPECT_EQ(codes, (std::vector<std::string>{"LC000002"}));
    ASSERT_EQ(names.count(), 1);
    EXPECT_EQ(names.item(0)->text().toStdString(), "招商银行聚财理财2号");
    const std::vector<std::string> asked = Commands();
    // The issuers' query, the first search and the search for "none", in that order. Comparing the
    // second with sent[0] shows that the button sends exactly what ProductsCommand builds.
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[0], "report name=Fund.FundComparison.BankFinancingProductsIssuer");
    EXPECT_EQ(asked[1], sent[0]);
}

}  // namespace
}  // namespace fundcompare::ui
