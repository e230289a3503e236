/*
 * Drives the warrant calculator, its warrant editor and the warrant selector against fake
 * securities and a loopback server. WarrantFixture fills the cache, serves the real layout and
 * answers each posted command with one canned row, keeping the command text for comparison.
 * Calculator tests build the form, call Wire, act on the controls and then wait with Until,
 * because answers reach the form through the Qt event loop. The server's handler and the test body
 * share the recorded commands, so tests read them through Last and Sent, which take Lock. The
 * editor and selector tests need only Context and skip Wire.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <mutex>
#include <string>
#include <vector>

#include "core/contracts/tests/ContractFakes.h"
#include "core/http/tests/ZipFixture.h"
#include "core/sector/tests/SectorFakes.h"
#include "outside/cache/ZrCache.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"
#include "reportcentre/ui/WarrantSelector.h"
#include "reportcentre/ui/WarrantsCalcu.h"
#include "screener/libraries/ScreenerLibraries.h"
#include "testkit/HttpServer.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace reportcentre::tests {
namespace {

using namespace ui;
namespace pelmo = testkit::pelmo;

// Reads the layout from the source tree, so the tests run on the script that ships with it. Binary
// mode keeps the bytes as they are for the zip; a file that can't be opened gives an empty text.
std::string WarrantsLayoutText() {
    std::ifstream in(testkit::sourceDir() / "reportcentre/layouts/uframeWarrantsCalcu.dfm", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Today in the servers' time (UTC+8), as the layout's script dates.
QDate ServersToday() { return QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date(); }
// Same form as the analysisDate and Date parameters, so the expected commands can be built from a
// QDate.
std::string Ymd(const QDate& ADate) { return ADate.toString("yyyyMMdd").toStdString(); }

// The calculator on its layout, served with the broker's answers by a
// loopback "pelmodataserver": the defaults of a listed warrant, a stock
// price, and results "1.000" to "16.000".
struct WarrantFixture : ::testing::Test {
    // Answers both the layout download and the posted commands; its port is known to the form only
    // through the session made in SetUp.
    testkit::HttpServer Server;
    ZrPtr<zrfakes::Context> Context = zrMake<zrfakes::Context>();
    // Guards Commands and Log, which are written in callbacks while the test body reads them. The
    // handler also copies DefaultValues under it.
    std::mutex Lock;
    std::vector<std::string> Commands;
    // Lines from the form's OnLog; Wire searches them for "Error" once the layout has come up.
    std::vector<std::string> Log;
    // Texts of message and error boxes alike: Wire sends both hooks here, so a test sees the
    // latest box with back() and no real box stops the run.
    std::vector<std::string> Messages;
    // The defaults answer's values (set before a warrant is chosen).
    std::vector<std::string> DefaultValues = {
        "580001.SH", "20261220", "浦发CWB1", "浦发银行", "HKD",      "1.234",  "10.50", "9.000", "1.0000", "美式",
        "认沽权证",  "股本权证", "280.0000", "12.5000",  "20271231", "0.0000", "2.25",  "31.5",  "33.0",   "-"};

    void SetUp() override {
        // The program's scripters load the screening libraries too, whose
        // routines come before the layouts' own of the same name.
        registerStartupScreenerLibraries();
        // The fakes go in before any form exists, since each form is built from Context and looks
        // its codes and sectors up there.
        auto cache = zrMake<cachelib::TZrCache>();
        // One share of type A and two warrants of type QZ. The difference in type is what lets the
        // tests expect a warrant to be refused as a stock and a share to be refused as a warrant.
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("600000.SH", "浦发银行", "A").get()));
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("580001.SH", "浦发CWB1", "QZ").get()));
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("580002.SH", "浦发P2", "QZ").get()));
        // The first sector backs the listed warrants, the other two are followed ones. Only one of
        // the followed sectors holds a warrant, so the tree has something to leave out.
        cache->AddSector(ZrPtr<IZrSector>(zrMake<fakes::Sector>("权证", TStringList{"580001.SH"}).get()));
        cache->AddSector(ZrPtr<IZrSector>(zrMake<fakes::Sector>("我的权证", TStringList{"580002.SH"}).get()));
        cache->AddSector(ZrPtr<IZrSector>(zrMake<fakes::Sector>("我的股票", TStringList{"600000.SH"}).get()));
        Context->cache = ZrPtr<IZrCache>(cache.get());
        // The layout travels as a zip with a single entry, and that entry's name has to match the
        // layout's file name.
        Server.answer("GET", "/pelmo/URC110519/dfm/chinese/WarrantsCalcu/uframeWarrantsCalcu.dfm.zip",
                      testkit::httpAnswer(200, httptest::zipOneEntry("uframeWarrantsCalcu.dfm", WarrantsLayoutText())));
        Server.on("POST", "/Pelmo/DataBroker.aspx", [this](const testkit::HttpRequest& r) {
            // The command text starts at the fifth byte of the body and is in CP936. It is turned
            // into UTF-8 so that it compares with the literals of this source.
            const std::string command = platform::text::cp936ToUtf8(r.body.substr(4));
            std::vector<std::string> row;
            {
                // Held just for recording the command and copying the defaults; the answer is
                // built from the local row after the lock is released.
                std::lock_guard lock(Lock);
                Commands.push_back(command);
                if (command.find("DefaultArguments") != std::string::npos)
                    row = DefaultValues;
            }
            // The search is case sensitive. The price command has "StockPrice" in its report name,
            // while the valuation has only the parameter "stockPrice" and so falls through to the
            // sixteen numbered results.
            if (command.find("StockPrice") != std::string::npos)
                row = {"600000.SH", "浦发银行", "10.80", "CNY"};
            else if (row.empty())
                for (int i = 1; i <= 16; ++i)
                    row.push_back(std::to_string(i) + ".000");
            // Back to CP936, the encoding the request came in, since the row's literals are UTF-8.
            std::vector<std::string> cells;
            for (const std::string& v : row)
                cells.push_back(platform::text::utf8ToCp936(v));
            // A report of one record: as many unnamed string columns as there are cells. The form
            // can therefore tell the values apart only by their position.
            return testkit::httpAnswer(200,
                                       pelmo::reportAnswer(pelmo::encodeReport(
                                           2, std::vector<pelmo::Column>(cells.size(), {"", pelmo::String}), {cells})),
                                       "application/octet-stream");
        });
        // Started after both routes are registered, so no request can arrive before its answer
        // exists.
        Server.start();
        // Built after the start because it carries the port the server listens on.
        auto session = zrMake<zrfakes::Session>("s");
        session->servers.push_back({"pelmodataserver", "127.0.0.1:" + std::to_string(Server.port())});
        // Not a running server: it only supplies the host part of the help address that the guide
        // test expects.
        session->servers.push_back({"netserver", "help:8080"});
        Context->session = ZrPtr<IZrSession>(session.get());
    }
    // Records the boxes and waits for the layout: its script binds the
    // controls and the tree is filled.
    void Wire(TfrmWarrantsCalcu& AForm) {
        // Names of the followed sectors. The stock sector is listed too, so that the tree has to
        // drop it for lack of warrants.
        AForm.FollowedSectors = [] { return std::vector<std::string>{"我的股票", "我的权证"}; };
        AForm.ShowMessage = [this](const std::string& AText) { Messages.push_back(AText); };
        AForm.ShowError = [this](const std::string& AText) { Messages.push_back(AText); };
        AForm.OnLog = [this](const std::string& ALine) {
            std::lock_guard lock(Lock);
            Log.push_back(ALine);
        };
        // A failed ASSERT leaves only Wire, not the calling test, which then goes on with a form
        // that has no tree.
        ASSERT_TRUE(Until([&] { return AForm.twSection() != nullptr; }));
        std::lock_guard lock(Lock);
        for (const std::string& line : Log)
            EXPECT_EQ(line.find("Error"), std::string::npos) << line;
    }
    // The newest command as a copy made under Lock, or an empty string before the first one. Safe
    // to compare while the handler goes on recording.
    std::string Last() {
        std::lock_guard lock(Lock);
        return Commands.empty() ? std::string() : Commands.back();
    }
    // Counts posted commands only; the layout download goes by another route and isn't included.
    // Tests note the count before an action and wait for it to grow.
    std::size_t Sent() {
        std::lock_guard lock(Lock);
        return Commands.size();
    }
    static std::string Text(TfrmWarrantsCalcu& AForm, const char* AName) { return AForm.TextOf(AName); }
    // Pumps the Qt loop before each look at the condition. Waiting without it would keep queued
    // answers from ever reaching the controls, and the condition would stay false until waitFor
    // gives up.
    static bool Until(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return ACondition();
        });
    }
};

// In the order of the answer's columns: the server sends "1.000" for the first and "16.000" for
// the last, so an edit bound to the wrong column shows a wrong number.
const char* const kWarrantResultEdits[] = {"edtLLJG",  "edtYJBL", "edtNZJZ",   "edtLSBDL", "edtSJJZ", "edtKYPHD",
                                           "edtJNWCD", "edtGGBS", "edtSJGGBS", "edtYHBDL", "edtSYQX", "edtDelta",
                                           "edtGamma", "edtVega", "edtTheta",  "edtRho"};

// Walks one listed warrant through the whole form: tree, defaults, valuation, the volatility
// choices, a refused input and a change of date. The steps build on each other, as each starts
// with the edits the one before has left.
TEST_F(WarrantFixture, AListedWarrantLoadsItsParametersAndIsValued) {
    TfrmWarrantsCalcu form(nullptr, Context.get());
    Wire(form);
    QTreeWidget* tree = form.twSection();
    // Node 0 holds the listed warrants, node 1 the user's own and node 2 the followed sectors; the
    // later tests use the same positions.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    // The followed stock sector holds no warrant: only the warrant sector shows.
    ASSERT_EQ(tree->topLevelItem(2)->childCount(), 1);
    QTreeWidgetItem* followed = tree->topLevelItem(2)->child(0);
    EXPECT_EQ(followed->text(0).toStdString(), "我的权证");
    // Opened twice but loaded once: a sector's members are fetched at the first expansion and kept
    // for the next.
    tree->expandItem(followed);
    tree->collapseItem(followed);
    tree->expandItem(followed);
    EXPECT_EQ(form.SectorLoads(), 1);
    EXPECT_EQ(followed->childCount(), 1);

    // Making the leaf current is enough to start the load. TmpTag becomes 1 for a listed warrant,
    // where the user's own warrants give 2.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    EXPECT_EQ(form.TmpTag(), 1);
    // The stock price comes from the answer, so its arrival shows that the defaults have been
    // applied and the other fields can be compared.
    ASSERT_TRUE(Until([&] { return form.Edit("edtStockPrice")->text() == "10.50"; }));
    const std::string today = Ymd(ServersToday());
    EXPECT_EQ(Last(),
              "report name=Stock.Warrants.WarrantCalculatorDefaultArguments zelmCode=[580001.SH] "
              "analysisDate=[" +
                  today + "]");
    // Shows how the raw answer reaches the controls: HKD turns into a unit name, "0.0000" gives
    // way to the edit's own zero text, and the result edits still hold "--" because nothing has
    // been valued yet.
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, const char*>>{{"lbWarrantName", "浦发CWB1"},
                                                                    {"lbStockName", "浦发银行"},
                                                                    {"lbStockPriceUnit", "港元"},
                                                                    {"lbHSPriceUnit", "港元"},
                                                                    {"edtWarrantPrice", "1.234"},
                                                                    {"edtXQJG", "9.000"},
                                                                    {"edtXQBL", "1.0000"},
                                                                    {"edtZGB", "280.0000"},
                                                                    {"edtQZFE", "12.5000"},
                                                                    {"edtHSJG", "0.000"},  // a zero keeps the zero text
                                                                    {"edtWFXLL", "2.25"},
                                                                    {"lb24", "31.5"},
                                                                    {"lb60", "33.0"},
                                                                    {"lb100", ""},  // "-" is shown as nothing
                                                                    {"edtLLJG", "--"}})
        EXPECT_EQ(Text(form, name), value) << name;
    // The type texts of the answer become combo positions counted from 0. The valuation below
    // sends them counted from 1, so positions 1, 1 and 0 go out as 2, 2 and 1.
    EXPECT_EQ(form.Combo("cmbXQLX")->currentIndex(), 1);
    EXPECT_EQ(form.Combo("cmbXQFS")->currentIndex(), 1);
    EXPECT_EQ(form.Combo("cmbQZLX")->currentIndex(), 0);
    EXPECT_EQ(form.dtpDQRQ()->date(), QDate(2027, 12, 31));

    // The valuation: the 14 parameters in order, the types as positions from
    // 1, the chosen volatility; the 16 answers in order.
    form.Combo("cmbBDL")->setCurrentIndex(1);
    form.btnOK()->click();
    // edtRho takes the sixteenth and last value, so it serves as the sign that the valuation's
    // answer is in.
    ASSERT_TRUE(Until([&] { return form.Edit("edtRho")->text() == "16.000"; }));
    EXPECT_EQ(Last(), "report name=Stock.Warrants.WarrantCalculator  analysisDate=[" + today +
                          "] stockPrice=[10.50] warrantPrice=[1.234] exercisePrice=[9.000] exerciseProportion=[1.0000]"
                          " exerciseType=[2] exerciseMethod=[2] issueType=[1] totalShareCapital=[280.0000]"
                          " tradableBalance=[12.5000] maturityDate=[20271231] duePutablePrice=[0.000]"
                          " riskFreeInterestRate=[2.25] historicVolatility=[33.0]");
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Text(form, kWarrantResultEdits[i]), std::to_string(i + 1) + ".000") << kWarrantResultEdits[i];

    // No volatility: the box, and the command all the same.
    form.Combo("cmbBDL")->setCurrentIndex(2);
    // Taken before the action, because Last still returns the earlier valuation until the new
    // command has arrived.
    std::size_t before = Sent();
    form.Calculate();
    EXPECT_EQ(Messages.back(), "您选中的波动率值为空， 可选择用户自定义选项，自行设置！");
    ASSERT_TRUE(Until([&] { return Sent() == before + 1; }));
    // An empty volatility is sent as an empty parameter and not left out.
    EXPECT_TRUE(Last().ends_with(" historicVolatility=[]")) << Last();
    ASSERT_TRUE(Until([&] { return form.Edit("edtRho")->text() == "16.000"; }));

    // The user's own volatility shows its edit; brackets and separators stay
    // out of the parameters; an empty edit goes as its zero text.
    EXPECT_TRUE(form.Edit("edtBDL")->isHidden());
    EXPECT_TRUE(form.Label("lbBDLCaption")->isHidden());
    // Position 3 is the user's own volatility, which brings out the edit, its caption and its
    // percent sign together.
    form.Combo("cmbBDL")->setCurrentIndex(3);
    EXPECT_FALSE(form.Edit("edtBDL")->isHidden());
    EXPECT_FALSE(form.Label("lbBDLPercent")->isHidden());
    EXPECT_FALSE(form.Label("lbBDLCaption")->isHidden());
    // The brackets would close this parameter and open another. They are dropped and the rest is
    // kept, so "4]x=[5" goes out as "4x=5".
    form.Edit("edtBDL")->setText("4]x=[5");
    // The grouping comma is dropped as well: "1,010.5" is sent as 1010.5.
    form.Edit("edtStockPrice")->setText("1,010.5");
    form.Edit("edtQZFE")->setText("");
    before = Sent();
    form.Calculate();
    ASSERT_TRUE(Until([&] { return Sent() == before + 1; }));
    EXPECT_NE(Last().find("] stockPrice=[1010.5] "), std::string::npos) << Last();
    EXPECT_NE(Last().find("] tradableBalance=[0.0000] "), std::string::npos) << Last();
    EXPECT_EQ(Text(form, "edtQZFE"), "0.0000");
    EXPECT_TRUE(Last().ends_with(" historicVolatility=[4x=5]")) << Last();
    ASSERT_TRUE(Until([&] { return form.Edit("edtRho")->text() == "16.000"; }));

    // 18 characters: the box, the edit reset, nothing sent.
    form.Edit("edtWFXLL")->setText(QString(18, '1'));
    before = Sent();
    form.btnOK()->click();
    EXPECT_EQ(Messages.back(), "您输入的无风险利率值过长， 最长不超过18位， 请重新输入！");
    EXPECT_EQ(Text(form, "edtWFXLL"), "0.00");
    // Runs the event loop a little longer, so that a command sent late would still be counted by
    // the next check.
    QTest::qWait(50);
    EXPECT_EQ(Sent(), before);

    // Another analysis date asks for the defaults of that day.
    form.dtpDateF()->setDate(QDate(2026, 3, 2));
    ASSERT_TRUE(Until([&] { return Last().ends_with(" analysisDate=[20260302]"); })) << Last();
    // Loading new defaults puts the results back to "--", so figures of the old day don't stand
    // beside the new parameters.
    EXPECT_EQ(Text(form, "edtLLJG"), "--");
}

// Feeds an answer full of "-", empty and unknown values. Figures fall back to their zero texts,
// labels to nothing, an unknown currency to "元" and an impossible maturity to today. DefaultValues
// is replaced before the form exists, so the first load already gets it.
TEST_F(WarrantFixture, MissingDefaultsKeepTheZeroTexts) {
    DefaultValues = {"580001.SH", "20261220", "-", "-", "XYZ",        "-", "0",    "0.000", "-", "未知",
                     "-",         "-",        "0", "-", "2027-13-45", "-", "2.25", "-",     "",  "-"};
    TfrmWarrantsCalcu form(nullptr, Context.get());
    Wire(form);
    // The suffix is typed in lower case; both the edit and the command carry it in upper case.
    form.CheckCode("580001.sh");
    EXPECT_EQ(form.TmpTag(), 1);
    EXPECT_EQ(Text(form, "edtCode"), "580001.SH");
    // The one figure in this answer that differs from a zero text. Waiting for a price would prove
    // nothing, as it reads the same before and after the load.
    ASSERT_TRUE(Until([&] { return form.Edit("edtWFXLL")->text() == "2.25"; }));
    EXPECT_EQ(Last(),
              "report name=Stock.Warrants.WarrantCalculatorDefaultArguments zelmCode=[580001.SH] "
              "analysisDate=[" +
                  Ymd(ServersToday()) + "]");
    // The code check named the warrant; the answer's "-" leaves it.
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, const char*>>{{"lbStockName", "浦发CWB1"},
                                                                    {"lbWarrantName", ""},
                                                                    {"lbXQPriceUnit", "元"},
                                                                    {"edtWarrantPrice", "0.000"},
                                                                    {"edtStockPrice", "0.00"},
                                                                    {"edtXQJG", "0.000"},
                                                                    {"edtXQBL", "0.000000"},
                                                                    {"edtZGB", "0.0000"},
                                                                    {"edtQZFE", "0.0000"},
                                                                    {"edtHSJG", "0.000"},
                                                                    {"lb24", ""},
                                                                    {"lb60", ""}})
        EXPECT_EQ(Text(form, name), value) << name;
    // Neither "未知" nor "-" is a type the combos know, which leaves the first entry.
    EXPECT_EQ(form.Combo("cmbXQLX")->currentIndex(), 0);
    // A maturity that is no date gives today.
    EXPECT_EQ(form.dtpDQRQ()->date(), ServersToday());
}

// Covers the ways a code gets in, by the code check and by smart input, and then the key rules of
// a numeric edit. Sent is compared with totals since the form was made, so the order of the steps
// matters.
TEST_F(WarrantFixture, CodesAndKeysOfTheEdits) {
    TfrmWarrantsCalcu form(nullptr, Context.get());
    Wire(form);
    form.CheckCode("600000.SH");
    EXPECT_EQ(Messages.back(), "无效证券代码: [600000.SH] , 只能输入权证产品");
    form.CheckCode("  ");
    EXPECT_EQ(Messages.back(), "无效证券代码: []");
    // Both refusals happen before anything is posted: the share is known but no warrant, and the
    // blank text is trimmed to nothing.
    EXPECT_EQ(Sent(), 0u);
    form.CheckCode("580001.sh");
    EXPECT_EQ(form.TmpTag(), 1);
    ASSERT_TRUE(Until([&] { return form.Edit("edtStockPrice")->text() == "10.50"; }));
    // The same code again loads again.
    form.Edit("edtStockPrice")->setText("1.00");
    form.CheckCode("580001.SH");
    ASSERT_TRUE(Until([&] { return form.Edit("edtStockPrice")->text() == "10.50"; }));
    // One command for each accepted code, although both name the same warrant: choosing it again
    // brings back the price that was overwritten.
    EXPECT_EQ(Sent(), 2u);

    // Smart input puts a warrant into the code edit; a share is refused there.
    form.Help().PickFromSmartInput = [](int, int, char32_t) { return std::string("580001.SH"); };
    form.show();
    // The typed key opens the replaced picker, whose code then goes through the same load and
    // makes the third command.
    QTest::keyClick(form.Edit("edtCode"), Qt::Key_5);
    ASSERT_TRUE(Until([&] { return Sent() == 3u; }));

    // With "1.234" and the caret at the end, 5 is taken as the fourth decimal and 6 is refused as
    // a fifth.
    QLineEdit* edit = form.Edit("edtXQJG");
    edit->setText("1.234");
    edit->setCursorPosition(5);
    QTest::keyClicks(edit, "56");
    EXPECT_EQ(edit->text().toStdString(), "1.2345");
    // setText bypasses the key check, which is how 19 characters get in. At that length even
    // Backspace is refused, and the text stays as it is.
    edit->setText(QString(19, '1'));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text().size(), 19);
}

// The address is put together from the session's "netserver" entry. The replaced OpenDocument
// catches it, so nothing is opened.
TEST_F(WarrantFixture, TheHelpIsTheWarrantCalculatorsGuide) {
    TfrmWarrantsCalcu form(nullptr, Context.get());
    Wire(form);
    std::string opened;
    form.Help().OpenDocument = [&](const std::string& AUrl) { opened = AUrl; };
    form.findChild<QToolButton*>("btnHelp")->click();
    EXPECT_EQ(opened, "http://help:8080/zelmnet/Bulletin/help/Tarsk权证计算器使用说明.pdf");
}

// Follows a user's warrant from the editor into the tree, the edits and the file, and out again by
// deletion. The listed warrants' file is loaded beside it to show that the two sources stay apart
// when the user file is written.
TEST_F(WarrantFixture, UserWarrantsAreAddedEditedAndDeleted) {
    TfrmWarrantsCalcu form(nullptr, Context.get());
    form.ListedWarrants = [] { return std::vector<std::pair<std::string, std::string>>{}; };
    Wire(form);
    testkit::TempDir dir;
    // Neither this file nor its folder exists yet: loading has to accept that, and the first added
    // warrant has to create both.
    const std::filesystem::path file = dir / "Warrant" / "UserWarrantInfo.xml";
    // The listed warrants' file beside it: one warrant with its terms.
    const std::filesystem::path system = dir / "WarrantCalculator" / "SystemWarrantInfo.xml";
    std::filesystem::create_directories(system.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // LoadUserWarrants reads it.
    std::ofstream(system)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><warrants><FreeRiskRate>2.50</FreeRiskRate>"
           "<warrant warrantZelmCode=\"580001.SH\" warrantName=\"甲权证\" stockZelmCode=\"600000.SH\">"
           "<行权表><行权 日期=\"20260101\" 行权价=\"9.500\" 行权比例=\"1.00\"/></行权表></warrant>"
           "</warrants>";
    form.LoadUserWarrants(file, system);
    ASSERT_EQ(form.WarrantList().Items().size(), 1u);
    EXPECT_EQ(form.WarrantList().Items()[0].warrantType, calc::TwlWarrantType::wtSystem);
    // The term dated in January still holds for a day in June, as no later row replaces it.
    EXPECT_EQ(form.WarrantList().GetNewExerciseInfo("580001.SH", "20260601").ExercisePrice, 9.5);
    EXPECT_FLOAT_EQ(form.WarrantList().FreeRiskRate(), 2.5f);
    // A fixed clock makes the new warrant's code predictable: 9, 5, 7 and 123 give "090507123".
    form.Now = [] { return std::array<int, 4>{9, 5, 7, 123}; };
    // Takes the editor's place: it receives the warrant to start from and returns it filled in.
    // The code is left alone, so the one checked below is the form's own.
    form.EditWarrant = [](const TUserWarrant& AStart) {
        TUserWarrant w = AStart;
        w.StockCode = "600000.SH";
        w.StockName = "浦发银行";
        w.Name = "我的认购";
        w.ExercisePrice = 9.5;
        w.ExerciseType = 1;
        w.Maturity = "20280630";
        return std::optional<TUserWarrant>(w);
    };
    form.AddWarrant();
    ASSERT_EQ(form.UserWarrants().size(), 1u);
    EXPECT_EQ(form.UserWarrants()[0].Code, "090507123");
    QTreeWidget* tree = form.twSection();
    ASSERT_EQ(tree->topLevelItem(1)->childCount(), 1);
    // The new warrant becomes the current item at once, and that selection is what fills the edits
    // checked next.
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1)->child(0));
    EXPECT_EQ(form.TmpTag(), 2);
    EXPECT_EQ(Text(form, "edtTmpCode"), "600000.SH");
    EXPECT_EQ(Text(form, "edtXQJG"), "9.500");
    EXPECT_EQ(Text(form, "lbWarrantName"), "我的认购");
    EXPECT_EQ(form.Combo("cmbXQFS")->currentIndex(), 1);
    EXPECT_EQ(form.dtpDQRQ()->date(), QDate(2028, 6, 30));
    // The script asks for the stock's price (the stock's code, the analysis
    // date) and keeps the warrant's own terms.
    ASSERT_TRUE(Until([&] { return form.Edit("edtStockPrice")->text() == "10.80"; }));
    // For a user's warrant only the stock's price is asked for. The command carries the stock's
    // code, not the warrant's, and names the day Date, not analysisDate.
    EXPECT_EQ(Last(), "report name=Stock.Warrants.WarrantCalculatorStockPrice zelmCode=[600000.SH] Date=[" +
                          Ymd(ServersToday()) + "]");
    // Checked again after the answer, since the price load must not overwrite the terms the user
    // has given.
    EXPECT_EQ(Text(form, "edtXQJG"), "9.500");
    EXPECT_EQ(Text(form, "lbStockPriceUnit"), "元");

    // The warrant is in the user file, the listed one is not: another
    // calculator reads it back.
    {
        // The braces close the file again before the second calculator opens it.
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text.find("580001.SH"), std::string::npos);
    }
    {
        // A separate form with no state of its own, so whatever it shows can only come from the
        // file. Reading needs no layout, hence no Wire.
        TfrmWarrantsCalcu again(nullptr, Context.get());
        again.LoadUserWarrants(file);
        ASSERT_EQ(again.UserWarrants().size(), 1u);
        const TUserWarrant& w = again.UserWarrants()[0];
        EXPECT_EQ(w.Code, "090507123");
        EXPECT_EQ(w.Name, "我的认购");
        EXPECT_EQ(w.StockCode, "600000.SH");
        EXPECT_DOUBLE_EQ(w.ExercisePrice, 9.5);
        EXPECT_EQ(w.Maturity, form.UserWarrants()[0].Maturity);
    }

    // Acts on the tree's current item, still the warrant added above. The file is rewritten too,
    // as the next calculator finds it empty.
    form.DeleteCurrent();
    EXPECT_TRUE(form.UserWarrants().empty());
    {
        TfrmWarrantsCalcu again(nullptr, Context.get());
        again.LoadUserWarrants(file);
        EXPECT_TRUE(again.UserWarrants().empty());
    }
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 0);
    // The selection moves up to the parent node, so no deleted item stays current.
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
}

// Acceptance is checked in order, first the stock and then the name, with one message at a time.
// The dialog is shown first, because only then does isVisible prove that a refused accept leaves
// it open.
TEST_F(WarrantFixture, TheEditorWantsAStockAndAName) {
    TfrmOPCEdit editor(nullptr, Context.get());
    std::vector<std::string> messages;
    editor.ShowMessage = [&](const std::string& AText) { messages.push_back(AText); };
    editor.show();
    editor.TryAccept();
    EXPECT_EQ(messages.back(), "请输入标的股票的代码！");
    EXPECT_TRUE(editor.isVisible());
    editor.AcceptStockCode("580001.SH");
    EXPECT_EQ(messages.back(), "无效股票代码: [580001.SH]");
    editor.AcceptStockCode("600000.sh");
    // The code is looked up with its suffix in upper case, and the name beside the edit comes from
    // the cache.
    EXPECT_EQ(editor.lbSecurityName()->text().toStdString(), "浦发银行");
    editor.TryAccept();
    EXPECT_EQ(messages.back(), "请输入权证名称！");
    editor.edtWarrantName()->setText("我的认购");
    editor.TryAccept();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}

// The editor's figures read as the calculators' grouped edits do: a text
// that shows no finite number is 0.
TEST_F(WarrantFixture, TheEditorsFiguresAreGroupedNumbers) {
    TfrmOPCEdit editor(nullptr, Context.get());
    // Sets the edit by its object name, as typing would leave it. Warrant then reads the figure
    // afresh from the edit on each call.
    const auto figure = [&](const char* AName, const char* AText) {
        editor.findChild<QLineEdit*>(AName)->setText(QString::fromUtf8(AText));
    };
    figure("edtXQJG", "1,234.5");
    EXPECT_DOUBLE_EQ(editor.Warrant().ExercisePrice, 1234.5);
    // Texts that a general number parser might take in part or in whole: special values, a
    // hexadecimal number and a comma after the decimal point. Each counts as 0.
    for (const char* none : {"inf", "nan", "0x10", "1.2,3"}) {
        figure("edtXQJG", none);
        EXPECT_EQ(editor.Warrant().ExercisePrice, 0) << none;
    }
}

// Types one key for each case and follows the picked code into the edit and through the stock
// check. The rows share one editor, so their order matters.
TEST_F(WarrantFixture, TheEditorsStockComesThroughSmartInput) {
    TfrmOPCEdit editor(nullptr, Context.get());
    std::vector<std::string> messages;
    editor.ShowMessage = [&](const std::string& AText) { messages.push_back(AText); };
    editor.show();
    // Captured by reference: the loop changes it before each key, and the one handler returns the
    // new choice.
    std::string pick;
    char32_t first = 0;
    editor.CodeEntry().PickFromSmartInput = [&](int, int, char32_t AFirst) {
        first = AFirst;
        return pick;
    };
    // A warrant passes smart input and is refused as no stock when its
    // check runs; a share shows its name; a cancelled pick empties the edit.
    const struct {
        const char* Pick;
        Qt::Key Key;
        const char* Edit;
        // The name label after the case. The cancelled pick still expects the name left by the row
        // before, as an empty result clears the edit only.
        const char* Name;
        const char* Message;
    } cases[] = {
        {"580001.SH", Qt::Key_5, "580001.SH", "", "无效股票代码: [580001.SH]"},
        {"600000.SH", Qt::Key_6, "600000.SH", "浦发银行", ""},
        {"", Qt::Key_1, "", "浦发银行", ""},
    };
    for (const auto& c : cases) {
        messages.clear();
        pick = c.Pick;
        QTest::keyClick(editor.edtSecurityID(), c.Key);
        // Qt's codes for the digit keys equal their characters, so Key_5 can be compared with the
        // '5' that the picker received.
        EXPECT_EQ(first, static_cast<char32_t>(c.Key)) << c.Pick;
        EXPECT_TRUE(Until([&] { return editor.edtSecurityID()->text().toStdString() == c.Edit; })) << c.Pick;
        // The stock check may still be queued when the edit already shows the code; one more round
        // lets it set the name and the message.
        QCoreApplication::processEvents();
        EXPECT_EQ(editor.lbSecurityName()->text().toStdString(), c.Name) << c.Pick;
        EXPECT_EQ(messages.empty() ? std::string() : messages.back(), c.Message) << c.Pick;
    }
}

// Moves entries between the offered list and the picked list by typing, by sector and by the two
// buttons for all. Each step starts from the lists left by the one before.
TEST_F(WarrantFixture, TheSelectorPicksEachEntryOnce) {
    TfrmWarrantSelectorDialog dialog(nullptr, Context.get());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "选择权证");
    std::vector<std::string> messages;
    dialog.ShowError = [&](const std::string& AText) { messages.push_back(AText); };
    // Sets the text and runs the check directly, as finishing the input would do.
    const auto type = [&](const char* ACode) {
        dialog.edCode()->setText(ACode);
        dialog.CheckTypedCode();
    };
    // The offered list as shown, in order, so that comparisons also cover the "code[name]" form of
    // an entry.
    const auto offered = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < dialog.LBSec()->count(); ++i)
            out.push_back(dialog.LBSec()->item(i)->text().toStdString());
        return out;
    };
    type("600000.sh");
    EXPECT_EQ(dialog.Selected(), std::vector<std::string>{"600000.SH[浦发银行]"});
    type("600000.SH");
    EXPECT_EQ(messages.back(), "成份已存在: [600000.SH]，\n请重新输入。");
    EXPECT_EQ(dialog.Selected().size(), 1u);
    type("580001.SH");
    EXPECT_EQ(messages.back(), "无效股票代码: [580001.SH]");
    type("NOPE");
    // A code that is unknown altogether empties the edit.
    EXPECT_TRUE(dialog.edCode()->text().isEmpty());

    dialog.ShowSectorMembers("权证");
    EXPECT_EQ(offered(), std::vector<std::string>{"580001.SH[浦发CWB1]"});
    // Moves everything offered at once, without the stock check of a typed code: the warrant
    // refused above is picked here.
    dialog.BtRightAllClick();
    EXPECT_TRUE(offered().empty());
    EXPECT_EQ(dialog.Selected().size(), 2u);
    EXPECT_EQ(dialog.Label6()->text().toStdString(), "总数[2]");
    // A sector's member already picked is not picked twice.
    dialog.ShowSectorMembers("我的股票");
    EXPECT_EQ(offered(), std::vector<std::string>{"600000.SH[浦发银行]"});
    dialog.BtRightAllClick();
    // The share leaves the offered list although it was already picked; the picked list still has
    // two entries.
    EXPECT_TRUE(offered().empty());
    EXPECT_EQ(dialog.Selected().size(), 2u);
    dialog.BtLeftAllClick();
    // Entries come back in the order in which they were picked: the typed share first, then the
    // sector's warrant.
    EXPECT_EQ(offered(), (std::vector<std::string>{"600000.SH[浦发银行]", "580001.SH[浦发CWB1]"}));
    EXPECT_TRUE(dialog.Selected().empty());
    EXPECT_EQ(dialog.Label5()->text().toStdString(), "总数[2]");
}

}  // namespace
}  // namespace reportcentre::tests
