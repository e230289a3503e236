/*
 * Drives the dividend discount calculator form end to end against a loopback HTTP server that
 * serves its layout and answers its broker commands. Each test builds the form, calls Wire to wait
 * until the layout is in place, then acts on the controls and checks both the command sent and the
 * fields filled from the answer. Loading is asynchronous, so tests poll with Until, which keeps
 * Qt's events running. The handler records commands under a lock shared with the log, and the
 * helpers read them under the same lock.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "core/contracts/tests/ContractFakes.h"
#include "core/http/tests/ZipFixture.h"
#include "core/sector/tests/SectorFakes.h"
#include "outside/cache/ZrCache.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"
#include "reportcentre/ui/DDMCalculator.h"
#include "reportcentre/ui/URCFrameManager.h"
#include "testkit/HttpServer.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace reportcentre::tests {
namespace {

using namespace ui;
namespace pelmo = testkit::pelmo;

// The layout comes from the source tree, so the tests run on the real file and its script. Binary
// mode keeps its bytes unchanged; a file that cannot be opened gives an empty string.
std::string DDMLayoutText() {
    std::ifstream in(testkit::sourceDir() / "reportcentre/layouts/uframeDDMCalculator.dfm", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The calculator on its layout, served with the broker's answers by a
// loopback "pelmodataserver": value i of an answer is "i.5", the third "-".
struct DDMFixture : ::testing::Test {
    testkit::HttpServer Server;
    testkit::TempDir Dir;
    ZrPtr<zrfakes::Context> Context = zrMake<zrfakes::Context>();
    // Guards Commands and Log, which the request handler and the form's log callback append to
    // while a test reads them. It is not recursive, so no helper may be called with it held.
    std::mutex Lock;
    std::vector<std::string> Commands;
    std::vector<std::string> Log;
    // The defaults answer's values when given (set before the server runs).
    std::vector<std::string> DefaultValues;

    // Order matters here: the routes are registered before the server starts, and the session is
    // filled afterwards because its address needs the server's port.
    void SetUp() override {
        auto cache = zrMake<cachelib::TZrCache>();
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("600000.SH", "浦发银行", "A").get()));
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("510050.SH", "上证50ETF", "J").get()));
        Context->cache = ZrPtr<IZrCache>(cache.get());
        Server.answer("GET", "/pelmo/URC110519/dfm/chinese/DDMCalcu/uframeDDMCalculator.dfm.zip",
                      testkit::httpAnswer(200, httptest::zipOneEntry("uframeDDMCalculator.dfm", DDMLayoutText())));
        Server.on("POST", "/Pelmo/DataBroker.aspx", [this](const testkit::HttpRequest& r) {
            // The command starts after the first four bytes of the body and is in code page 936.
            const std::string command = platform::text::cp936ToUtf8(r.body.substr(4));
            std::lock_guard lock(Lock);
            Commands.push_back(command);
            std::vector<std::string> row;
            // A command containing CalcInit asks for defaults and gets 14 values; any other gets
            // the 20 values of a calculation. DefaultValues replaces only the former.
            const bool defaults = command.find("CalcInit") != std::string::npos;
            for (int i = 1; i <= (defaults ? 14 : 20); ++i)
                row.push_back(i == 3 ? "-" : std::to_string(i) + ".5");
            if (defaults && !DefaultValues.empty())
                row = DefaultValues;
            return testkit::httpAnswer(200,
                                       pelmo::reportAnswer(pelmo::encodeReport(
                                           2, std::vector<pelmo::Column>(row.size(), {"", pelmo::String}), {row})),
                                       "application/octet-stream");
        });
        Server.start();
        auto session = zrMake<zrfakes::Session>("s");
        session->servers.push_back({"pelmodataserver", "127.0.0.1:" + std::to_string(Server.port())});
        // No request goes to this host; it only supplies the start of the help address.
        session->servers.push_back({"netserver", "help:8080"});
        Context->session = ZrPtr<IZrSession>(session.get());
    }
    // Waits for the layout: its script binds the controls.
    void Wire(TfrmDDMCalculator& AForm) {
        // Set before the wait, so that messages logged while the layout loads are caught.
        AForm.OnLog = [this](const std::string& ALine) {
            std::lock_guard lock(Lock);
            Log.push_back(ALine);
        };
        ASSERT_TRUE(Until([&] { return AForm.Frame() != nullptr; }));
        // Locked only after the wait, since the log callback takes the same mutex and may run
        // while Until processes events.
        std::lock_guard lock(Lock);
        for (const std::string& line : Log)
            EXPECT_EQ(line.find("Error"), std::string::npos) << line;
    }
    std::string Text(TfrmDDMCalculator& AForm, const char* AName) { return AForm.TextOf(AName); }
    std::string LogText() {
        std::lock_guard lock(Lock);
        std::string text;
        for (const std::string& line : Log)
            text += line + "\n";
        return text;
    }
    // Returns a copy made under the lock, or an empty string before the first command, so it can
    // be polled from the start.
    std::string Last() {
        std::lock_guard lock(Lock);
        return Commands.empty() ? std::string() : Commands.back();
    }
    // Counts the commands, which lets a test tell a new request from an earlier one with similar
    // text.
    std::size_t Sent() {
        std::lock_guard lock(Lock);
        return Commands.size();
    }
    // A plain sleep would never end the wait: the form's queued events are delivered on this
    // thread, so each poll processes them before testing the condition.
    static bool Until(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return ACondition();
        });
    }
};

TEST_F(DDMFixture, AStockLoadsItsDefaultsAndTheCalculationFillsTheResults) {
    TfrmDDMCalculator form(nullptr, Context.get());
    Wire(form);
    std::vector<std::string> messages;
    form.ShowMessage = [&](const std::string& AText) { messages.push_back(AText); };
    // This security is in the cache but is not a stock, so the form reports it and leaves the code
    // field empty. Calculate then has no stock to work on and gives a message of its own.
    form.AcceptCode("510050.SH");
    EXPECT_EQ(messages, std::vector<std::string>{"请选择一只股票"});
    EXPECT_TRUE(form.EdtCode()->text().isEmpty());
    form.Calculate();
    EXPECT_EQ(messages.back(), "请先选择一只股票！");

    // The code is accepted in lower case, and the command below carries it as 600000.SH.
    form.AcceptCode("600000.sh");
    EXPECT_EQ(form.LabelStockName()->text().toStdString(), "浦发银行");
    // Both conditions are needed: the text shows that the answer has arrived, and the button must
    // be enabled again because click() does nothing on a disabled one. Value 1, "1.5", is shown
    // with two decimals.
    ASSERT_TRUE(Until([&] { return form.Edit("c2")->text() == "1.50" && form.btnLoadData()->isEnabled(); }));
    EXPECT_EQ(Last(), "report name=Misc.DDM.DDMZeroCalcInit zelmCode=600000.SH");
    // The third value is "-", which the form turns into zero. Value 1 fills both c2 and c4, and
    // value 10 fills lblq1.
    EXPECT_EQ(form.Edit("e2")->text().toStdString(), "0.00");
    EXPECT_EQ(form.Edit("c4")->text().toStdString(), "1.50");
    EXPECT_EQ(form.Label("lblq1")->text().toStdString(), "10.50") << LogText();

    // The second entry of c1 stands for the user's own value and opens c2 for typing.
    form.Combo("c1")->setCurrentIndex(1);
    EXPECT_TRUE(form.Edit("c2")->isEnabled());
    form.Edit("c2")->setText("12.5");
    form.Combo("e1")->setCurrentIndex(4);
    form.btnLoadData()->click();
    ASSERT_TRUE(Until([&] { return form.Label("lblq3")->text() == "20.50" && form.btnLoadData()->isEnabled(); }));
    // A typed value is sent as its text and 0, here 12.5|0. A choice from the list is sent as 0
    // and its one-based position, so index 4 of e1 gives 0|5. The loaded default follows twice.
    EXPECT_NE(Last().find(" lastClose=[12.5|0;1.50;1.50]"), std::string::npos) << Last();
    EXPECT_NE(Last().find(" riskFreeYield=[0|5;0.00;0.00]"), std::string::npos) << Last();

    std::filesystem::path opened;
    form.OpenDocument = [&](const std::filesystem::path& AFile) { opened = AFile; };
    form.ExportFileName = [this] { return Dir.path() / "ddm.xls"; };
    EXPECT_TRUE(form.ExportToExcel());
    EXPECT_TRUE(std::filesystem::exists(opened));
    // A directory cannot be written as a file, which forces the export to fail and show its
    // message.
    form.ExportFileName = [this] { return Dir.path(); };
    EXPECT_FALSE(form.ExportToExcel());
    EXPECT_EQ(messages.back(), "不能打开EXCEL!");
}

TEST_F(DDMFixture, SmartInputGivesTheStockAndTheHelpIsTheCalculatorsGuide) {
    TfrmDDMCalculator form(nullptr, Context.get());
    Wire(form);
    char32_t first = 0;
    // Replaces the pick window: the typed key arrives as its first character, and the returned
    // code takes the usual path of name lookup and defaults request.
    form.CodeEntry().PickFromSmartInput = [&](int, int, char32_t AFirst) {
        first = AFirst;
        return std::string("600000.SH");
    };
    QTest::keyClick(form.EdtCode(), Qt::Key_6);
    EXPECT_EQ(first, U'6');
    EXPECT_EQ(form.LabelStockName()->text().toStdString(), "浦发银行");
    ASSERT_TRUE(Until([&] { return Last() == "report name=Misc.DDM.DDMZeroCalcInit zelmCode=600000.SH"; }));

    std::string opened;
    form.CodeEntry().OpenDocument = [&](const std::string& AUrl) { opened = AUrl; };
    form.findChild<QToolButton*>("btnUserHelp")->click();
    // The address joins the session's netserver entry to a fixed path, and the Chinese file name
    // is passed on without percent-encoding.
    EXPECT_EQ(opened, "http://help:8080/zelmnet/Bulletin/help/估值计算器使用说明.pdf");
}

TEST_F(DDMFixture, SwitchingModelsKeepsEachModelsInputs) {
    TfrmDDMCalculator form(nullptr, Context.get());
    Wire(form);
    form.ChangeUI(calc::ddmStage);
    // isHidden tells a panel's own state. isVisible would be false for both panels, since the form
    // itself is never shown.
    EXPECT_FALSE(form.Panel(calc::ddmStage)->isHidden());
    EXPECT_TRUE(form.Panel(calc::ddmStable)->isHidden());
    form.Edit("k1")->setText("25.00");
    // c3 is used by both models while k1 belongs to the stage model. Leaving a model stores its
    // inputs and returning restores them, so c3 comes back as 9.00 for stage and 1.00 for zero.
    form.Edit("c3")->setText("9.00");
    form.ChangeUI(calc::ddmZero);
    EXPECT_TRUE(form.Panel(calc::ddmStage)->isHidden());
    form.Edit("c3")->setText("1.00");
    form.ChangeUI(calc::ddmStage);
    EXPECT_EQ(form.Edit("k1")->text().toStdString(), "25.00");
    EXPECT_EQ(form.Edit("c3")->text().toStdString(), "9.00");
    form.ChangeUI(calc::ddmZero);
    EXPECT_EQ(form.Edit("c3")->text().toStdString(), "1.00");
}

TEST_F(DDMFixture, TheLayoutsScriptSendsEachModelsCommandAndPlacesItsAnswer) {
    // Assigned before the form exists, so the first defaults request already gets these values.
    // The full-width dash must count as no value, like "-", and "1,234.5" must lose its comma to
    // become 1234.50.
    DefaultValues = {
        "10", "0.5", platform::text::utf8ToCp936("－"), "8", "1,234.5", "20", "6", "5", "3", "2.5", "7.5", "30",
        "12", "9"};
    TfrmDDMCalculator form(nullptr, Context.get());
    Wire(form);
    form.ChangeUI(calc::ddmStage);
    // Moves the combo off its first entry beforehand; otherwise the reset checked below would pass
    // without anything having happened.
    form.Combo("c1")->setCurrentIndex(1);
    ASSERT_TRUE(form.Edit("c2")->isEnabled());
    form.AcceptCode("600000.SH");
    ASSERT_TRUE(Until([&] { return form.Edit("k1")->text() == "20.00" && form.btnLoadData()->isEnabled(); }));
    EXPECT_EQ(Last(), "report name=Misc.DDM.DDMStageCalcInit zelmCode=600000.SH");
    // The combos go back to their first entries, the default edits off; the
    // abnormal stage's growth is the stable model's too.
    EXPECT_EQ(form.Combo("c1")->currentIndex(), 0);
    EXPECT_FALSE(form.Edit("c2")->isEnabled());
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{{"c2", "10.00"},
                                                                                                {"c4", "10.00"},
                                                                                                {"e2", "0.00"},
                                                                                                {"g3", "1234.50"},
                                                                                                {"j1", "20.00"},
                                                                                                {"n3", "6.00"},
                                                                                                {"l1", "5.00"},
                                                                                                {"m2", "3.00"},
                                                                                                {"h1", "2.50"},
                                                                                                {"lbli3", "7.50"},
                                                                                                {"lblq1", "9.00"}})
        EXPECT_EQ(Text(form, name), value) << name;

    // The user's own risk-free rate, its separators taken out.
    form.Combo("e1")->setCurrentIndex(7);
    // Brackets delimit a value in the command, so they are taken out of the typed text: "3.1]x=["
    // is sent as 3.1x=. The equals sign can stay inside the brackets.
    form.Edit("e2")->setText("3.1]x=[");
    form.btnLoadData()->click();
    // The trailing space matters: without it the earlier DDMStageCalcInit command would match and
    // the wait would end at once.
    ASSERT_TRUE(Until([&] { return Last().find("DDMStageCalc ") != std::string::npos; }));
    EXPECT_NE(Last().find(" riskFreeYield=[3.1x=|0;0.00;0.00] marketYield=[0|1;8.00;8.00]"), std::string::npos)
        << Last();
    // Inputs without a combo send the field's text first and then the default twice. Here they all
    // agree because nothing was typed over the loaded values 8, 6, 7 and 9.
    EXPECT_TRUE(
        Last().ends_with(" beta=[0|1;1234.50;1234.50] overNormalYear=[5.00;5.00;5.00]"
                         " riseRateOverNormal=[20.00;20.00;20.00] riseRate=[6.00;6.00;6.00]"
                         " interimYear=[3.00;3.00;3.00]"))
        << Last();
    // The server records a command before it builds the reply, so seeing the command does not mean
    // the results are on the form. The enabled button does.
    ASSERT_TRUE(Until([&] { return form.btnLoadData()->isEnabled(); }));
    EXPECT_EQ(Text(form, "lblq3"), "20.50");

    // The stable model sends its growth rate; its first visit keeps the
    // fields as they are.
    form.ChangeUI(calc::ddmStable);
    EXPECT_EQ(form.Model(), calc::ddmStable);
    EXPECT_FALSE(form.Panel(calc::ddmStable)->isHidden());
    // Taken after the switch of model, so the wait below needs a request sent from here on and
    // cannot be met by the stage commands.
    const std::size_t before = Sent();
    form.Calculate();
    ASSERT_TRUE(Until([&] { return Sent() == before + 1; }));
    EXPECT_TRUE(Last().starts_with("report name=Misc.DDM.DDMSteadyCalc zelmCode=600000.SH lastClose=[0|1;")) << Last();
    // The 20.00 is the growth rate loaded for the stage model and kept in the field on this first
    // visit. The two parts after it are 0.00, where the stage command repeated the loaded value.
    EXPECT_TRUE(Last().ends_with(" riseRate=[20.00;0.00;0.00]")) << Last();
}

}  // namespace
}  // namespace reportcentre::tests
