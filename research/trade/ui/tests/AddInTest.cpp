/*
 * Runs the trade add-in's commands by calling Execute on them and checks what becomes visible,
 * what is started and what is written back to the user's file. The commands share one integration
 * object, reached through TZrTAIntegratTrader::Current(), which loads its own catalogue through
 * the TAHost() hooks that the fixture replaces. A test prepares installed applications and the
 * user file first, then executes a command, then looks at the windows or at the list of started
 * programs. The integration goes away once its window closes or a program starts, so tests pump
 * events until Current() is null before they begin a new round.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include <condition_variable>
#include <mutex>

#include "core/addin/tests/ShellDouble.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/ipc/Ipc.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "research/trade/tests/TradeFixture.h"
#include "research/trade/uZrTADownloadThread.h"
#include "research/trade/uZrTAMessageUtil.h"
#include "research/trade/ui/uTradeAddInBase.h"
#include "research/trade/ui/uZrTAIntegrateTraderCommand.h"
#include "research/trade/ui/uZrTradeFormBase.h"
#include "research/trade/ui/ufrmTradeAppList.h"
#include "testkit/HttpServer.h"
#include "testkit/WaitFor.h"

namespace research::trade::ui {
namespace {

namespace fs = std::filesystem;
using research::trade::testing::CatalogueXml;

// Keeps the key registrations in a list, so a test can compare their number and their arguments.
class KeyContext : public shelldouble::Context {
public:
    void SetSystemKeyCommand(std::uint8_t AKey, std::uint32_t ACommandID, TShiftState AShift) override {
        keys.push_back({AKey, ACommandID, AShift});
    }
    struct Key {
        std::uint8_t key;
        std::uint32_t command;
        TShiftState shift;
    };
    std::vector<Key> keys;
};

// One item has a single application and the other has two. All three executables differ in name,
// so the file name of a started program tells which application was chosen.
const char* const kAddInItems =
    R"(<i Id="zelmstock" Name="Zelm股票" TradeCatalog="AA" IconIndex="/icons/z.png"><a Id="1" Name="Z1" ExeFileName="z.sh"/></i>
       <i Id="b1" Name="券商1" TradeCatalog="AF" IconIndex="/icons/b1.png"><a Id="5" Name="A5" ExeFileName="a5.sh"/><a Id="6" Name="A6" ExeFileName="a6.sh"/></i>)";

// The hooks in TAHost() and TAShared() are global and capture this fixture, so TearDown has to end
// the integration and drop the TAHost() hooks before the fixture is destroyed.
class AddInTest : public research::trade::testing::TradeTest {
protected:
    void SetUp() override {
        TradeTest::SetUp();
        runtime = std::make_unique<testkit::TempDir>("ta-ipc");
        platform::ipc::setRuntimeDir(runtime->path());
        TAShared().ShowError = [this](const std::string& AText, const std::string&) { shown.push_back(AText); };
        // Every load builds a fresh catalogue and is counted, which lets a test tell a reused
        // integration from one that was built again.
        TAHost().LoadDefine = [this] {
            ++loads;
            return Define(CatalogueXml(kAddInItems));
        };
        // Port 1 on the loopback address normally has no listener, so a download begun by chance
        // brings no file.
        TAHost().Environment = [this] {
            TZrTAEnvironment env = Environment();
            env.FileServer = [] { return std::optional(std::pair<std::string, std::int32_t>("127.0.0.1", 1)); };
            return env;
        };
        // A catalogue for the test's own lookups, needed because the integration's copy does not
        // exist before the first Execute. It is made directly and so does not count in loads.
        probe = Define(CatalogueXml(kAddInItems));
    }
    // The closing flag is set first, so the instance is freed as at program end. The hooks go only
    // after the instance that may call them, and the runtime directory is reset last.
    void TearDown() override {
        TAShared().TAMainClosing = true;
        TZrTAIntegratTrader::FreeInstance();
        TAHost() = {};
        probe.reset();
        TradeTest::TearDown();
        platform::ipc::setRuntimeDir({});
    }
    // Writes the whole user file, so AItems must hold all the entries a test wants. Call it before
    // the Execute that builds the integration, since that is when the file is read.
    void associate(const std::string& AItems) {
        dir.write("user/trading/apps/UserTradeAssociate.xml", "<TradeAssociate>" + AItems + "</TradeAssociate>");
    }
    // Pumps the event loop until the integration is gone. A failing ASSERT leaves only this
    // helper, not the test that called it.
    void released() {
        ASSERT_TRUE(testkit::waitFor([] {
            QApplication::processEvents();
            return TZrTAIntegratTrader::Current() == nullptr;
        }));
    }
    std::unique_ptr<testkit::TempDir> runtime;
    std::unique_ptr<TZrTADefine> probe;
    std::vector<std::string> shown;
    int loads = 0;
};

TEST_F(AddInTest, TheCommandsAndTheKey) {
    KeyContext context;  // not counted: it lives on the stack
    // Declared after the context, so the add-in is destroyed first and never outlives the object
    // it points to.
    ZrPtr<TZrTradeAddIn_Trade> addIn(new TZrTradeAddIn_Trade);
    EXPECT_EQ(addIn->GetDescription(), "ZarivOdi");
    addIn->SetContext(&context);
    addIn->RegisterCommands();
    const auto& commands = addIn->Commands();
    ASSERT_EQ(commands.size(), 4u);
    struct Row {
        std::uint32_t id;
        const char* name;
        const char* desc;
        bool replay, smart;
    };
    // The rows stand in the order of registration, because the loop compares by index. Only the
    // settings command is kept out of smart input, and only the first two can be used in playback.
    const Row rows[] = {{23002, "Halvo", "超级股票交易终端", true, true},
                        {23004, "HalvoF", "超级期货交易终端", true, true},
                        {23005, "TRADE ALL", "Zelm整合式交易", false, true},
                        {23006, "TRADE SET", "Zelm整合式交易设置", false, false}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(commands[i]->CommandID(), rows[i].id);
        EXPECT_EQ(commands[i]->CommandName(), platform::text::asciiUpper(rows[i].name));  // names are kept upper-cased
        EXPECT_EQ(commands[i]->CommandDesc(), rows[i].desc);
        EXPECT_EQ(commands[i]->FunctionID(), "F_BASE");
        EXPECT_EQ(commands[i]->IsCanPlayback(), rows[i].replay);
        EXPECT_EQ(commands[i]->IsShowInSmartInput(), rows[i].smart);
    }
    // IsMatch needs a string to write to; the tests look at its result only.
    std::string alias;
    EXPECT_TRUE(commands[2]->IsMatch("F12", alias));
    // Smart input offers the three by their descriptions, the settings not.
    EXPECT_TRUE(commands[0]->IsMatch("超级股票", alias));
    EXPECT_TRUE(commands[1]->IsMatch("超级期货交易终端", alias));
    // The text sits behind the leading Zelm, so a match inside the description is enough, not just
    // one at its start.
    EXPECT_TRUE(commands[2]->IsMatch("整合式交易", alias));
    ASSERT_EQ(context.keys.size(), 1u);
    EXPECT_EQ(context.keys[0].key, 123);
    EXPECT_EQ(context.keys[0].command, 23005u);
    EXPECT_EQ(context.keys[0].shift, TShiftState{});
    // The commands are withdrawn while the context is still set; after that the pointer to the
    // stack object is dropped.
    addIn->UnRegisterCommands();
    addIn->SetContext(nullptr);
}

// Goes through two lives of the integration: the first ends by closing the settings window, the
// second by starting a program.
TEST_F(AddInTest, F12StartsTheOnlyApplicationOrOpensTheSettings) {
    TZrTAIntegratTraderCommand f12(23005, "TRADE ALL", "F_BASE");
    // None installed: the settings window.
    f12.Execute(nullptr);
    TZrTAIntegratTrader* trader = TZrTAIntegratTrader::Current();
    ASSERT_NE(trader, nullptr);
    EXPECT_TRUE(trader->SettingsForm()->GetHandle()->isVisible());
    EXPECT_TRUE(started.empty());
    // Closing it releases the integration; the next F12 reads the files again.
    trader->SettingsForm()->GetHandle()->close();
    released();
    // The probe's item is used to put the application on disk, and the integration finds it there
    // through its own catalogue.
    FakeInstalled(probe->FindTradeItem("b1"), 5);
    associate(R"(<UserItem TradeItemID="b1" AppID="5" AssociateStatus="7" UseTimes="3"/>)");
    f12.Execute(nullptr);
    // One load for each of the two Execute calls, which shows that the first integration was not
    // reused.
    EXPECT_EQ(loads, 2);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program.filename(), "a5.sh");
    // The start released it again and saved the use count.
    released();
    EXPECT_NE(dir.read("user/trading/apps/UserTradeAssociate.xml").find("UseTimes=\"4\""), std::string::npos);
}

// Application 6 comes second in the file but has 9 uses against 1, so it must be the first button.
TEST_F(AddInTest, F12WithTwoOpensTheListByUse) {
    FakeInstalled(probe->FindTradeItem("b1"), 5);
    FakeInstalled(probe->FindTradeItem("b1"), 6);
    associate(R"(<UserItem TradeItemID="b1" AppID="5" AssociateStatus="7" UseTimes="1"/>
                 <UserItem TradeItemID="b1" AppID="6" AssociateStatus="7" UseTimes="9"/>)");
    TZrTAIntegratTraderCommand f12(23005, "TRADE ALL", "F_BASE");
    f12.Execute(nullptr);
    TZrTAIntegratTrader* trader = TZrTAIntegratTrader::Current();
    ASSERT_NE(trader, nullptr);
    TfrmTradeAppList* list = trader->AppList();
    ASSERT_TRUE(list->isVisible());
    const auto buttons = list->Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->text().trimmed(), "券商1-A6");
    // Captions carry leading blanks. The first is compared trimmed, this one with its exact ten.
    EXPECT_EQ(buttons[1]->text(), "          券商1-A5");
    EXPECT_EQ(buttons[1]->y(), buttons[0]->y() + buttons[0]->height() + 3);
    // Clicking the second button shows that each starts its own application: a5.sh must run, not
    // the most used a6.sh.
    buttons[1]->click();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program.filename(), "a5.sh");
    released();
}

TEST_F(AddInTest, HalvoWithoutTheTerminalShowsTheSettingsUnlessAskedNot) {
    TZrTAIntegratTraderHalvoCommand halvo(23002, "Halvo", "F_BASE");
    TZrParamInfo params;
    // The name has three t's, and the command knows the parameter by this spelling; another
    // spelling would let the window open.
    params.SetParam("ShowSetttingWin", "false");
    halvo.Execute(&params);
    TZrTAIntegratTrader* trader = TZrTAIntegratTrader::Current();
    ASSERT_NE(trader, nullptr);
    EXPECT_FALSE(trader->SettingsForm()->GetHandle()->isVisible());
    EXPECT_FALSE(trader->AppList()->isVisible());
    // The hidden integration is still alive, so this call shows the window of the same trader
    // object.
    halvo.Execute(nullptr);
    EXPECT_TRUE(trader->SettingsForm()->GetHandle()->isVisible());
    FakeInstalled(probe->FindTradeItem("zelmstock"), 1);
    trader->SettingsForm()->GetHandle()->close();
    released();
    associate(R"(<UserItem TradeItemID="zelmstock" AppID="1" AssociateStatus="7"/>)");
    // The same parameters as before: they hold back the settings window but do not stop an
    // installed terminal from starting.
    halvo.Execute(&params);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program.filename(), "z.sh");
}

// Loads through the real LoadInstalled, with the install root set to a directory this test never
// fills. Comparing the whole list checks that the message comes exactly once.
TEST_F(AddInTest, AMissingCatalogueShowsItsMessageAndNothingElse) {
    TAHost().LoadDefine = [] { return TZrTADefine::LoadInstalled(nullptr); };
    platform::paths::setInstallRoot(dir / "inst");
    TZrTAIntegratTraderSettingCommand settings(23006, "TRADE SET", "F_BASE");
    settings.Execute(nullptr);
    platform::paths::setInstallRoot({});
    EXPECT_EQ(TZrTAIntegratTrader::Current(), nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"交易软件列表文件不存在！"}));
}

TEST_F(AddInTest, ProgramEndReleasesTheIntegrationWhileDownloadsRun) {
    // A file server that takes the requests and never answers.
    testkit::HttpServer server;
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    int asked = 0;
    // Runs on a server thread and uses the locals by reference. Those declared after the server
    // are destroyed before it, so the explicit stop at the end of the test is needed. Waiting
    // gives up the mutex, which lets the test read asked meanwhile.
    server.on("GET", "/trade/*", [&](const testkit::HttpRequest&) {
        std::unique_lock l(lock);
        ++asked;
        wake.notify_all();
        wake.wait(l, [&] { return stop; });
        return testkit::httpAnswer(404, "");
    });
    server.start();
    auto comm = zrMake<core::TGlobeCommIntfC>();
    TAHost().LoadDefine = [this] {
        return Define(CatalogueXml(
            R"(<i Id="b1" Name="券商1" IconIndex="/icons/b1.png"><a Id="5" Name="A5" ExeFileName="a5.sh" Default="true"/></i>)"));
    };
    TAHost().Environment = [&] {
        TZrTAEnvironment env = Environment();
        // Hands out the one comm object, so its RunningCount covers the integration's requests.
        env.Comm = [&] { return ZrPtr<core::IComm>(comm.get()); };
        env.FileServer = [&] {
            return std::optional(std::pair<std::string, std::int32_t>("127.0.0.1", server.port()));
        };
        return env;
    };
    TZrTAIntegratTraderSettingCommand settings(23006, "TRADE SET", "F_BASE");
    settings.Execute(nullptr);
    TZrTAIntegratTrader* trader = TZrTAIntegratTrader::Current();
    ASSERT_NE(trader, nullptr);
    EXPECT_TRUE(trader->SettingsForm()->GetHandle()->isVisible());
    // The default application downloads.
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        std::lock_guard l(lock);
        return asked == 1;
    }));
    {
        // A command's end is the program's: it goes even with the window
        // shown and the download running, which is cancelled.
        TZrTAIntegratTraderHalvoFCommand gone(23004, "HalvoF", "F_BASE");
    }
    EXPECT_EQ(TZrTAIntegratTrader::Current(), nullptr);
    EXPECT_TRUE(TAShared().TAMainClosing);
    // The handler is still waiting at this point, so the count can reach 0 only by the abort and
    // not by an answer.
    EXPECT_TRUE(testkit::waitFor([&] { return comm->RunningCount() == 0; }));  // aborted
    {
        // Set under the mutex so that the waiting handler cannot miss the change between its check
        // and its sleep.
        std::lock_guard l(lock);
        stop = true;
    }
    wake.notify_all();
    comm->CleanUp();
    server.stop();
}

// The window asking before it closes may go while its question is up (the
// program ends it from elsewhere): the box goes with it and the answer is
// no exit.
TEST(TradeFormBase, AWindowFreedWhileItsExitQuestionIsUpTakesTheBoxAlong) {
    QPointer<QWidget> form = new QWidget;
    form->show();
    // AskExit blocks in the message box's own event loop, so the window has to be deleted from a
    // timer that fires within that loop. It repeats every 5 ms until the box is visible.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->parent() == form) {
                // Deleting the form deletes its child box too, so the remaining pointers in the
                // widget list may be stale and the loop must be left at once.
                delete form.data();
                return;
            }
    });
    closer.start(5);
    EXPECT_FALSE(TZrTradeFormBase::AskExit()(form));
    EXPECT_TRUE(form.isNull());
}

}  // namespace
}  // namespace research::trade::ui
