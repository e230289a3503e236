/*
 * Runs the shell's application object against a fake session library, a journaling add-in and a
 * test guard program, and judges login, start-up, shutdown and smart input by the traces they
 * leave. The fixture lays out an installation in a temporary folder, and options() turns it into
 * start options. The fakes write into the fixture's lists through two global pointers. Tests of
 * the running application hook in at OnRunning and queue a zero timer, whose step acts once the
 * event loop turns. That step, or a bus message it sends, has to end the loop; otherwise the
 * watchdog does.
 */
#include "shell/uMainControl.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrCommand.h"
#include "core/contracts/IBossKeyService.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "core/layout/ZrMacroHelper.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "outside/tools/Tools.h"
#include "pagrhost/fake/FakeEngine.h"
#include "platform/ipc/Bus.h"
#include "platform/paths/Paths.h"
#include "shell/dialogs/ufrmAbout.h"
#include "shell/smartinput/ui/ufrmCommand.h"
#include "shell/uAddInManager.h"
#include "shell/uCommandManager.h"
#include "shell/uMbMenus.h"
#include "shell/ui/uEventManager.h"
#include "shell/ui/uMasterForm.h"
#include "shell/ui/ufrmMessageBox.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace fs = std::filesystem;

namespace {

// --- a session library of the test's own -----------------------------------------

struct FakeSessionLibrary {
    ZrPtr<zrfakes::User> user;
    ZrPtr<zrfakes::Principal> principal;
    ZrPtr<zrfakes::Session> session;
    // What Login answers. A test sets it before logging in; lsWrongPassword, for example, makes
    // TZrMainControl::Login return false.
    std::uint8_t status = lsSuccess;
    // The calls in the order they came. UnInit is added when the application object goes, so a
    // check of the last entry has to wait until then.
    std::vector<std::string> calls;
};
// The lambdas in fakeExports capture nothing and find the fixture's library through this pointer.
// SetUp sets it and TearDown clears it, so an application object has to be gone before TearDown,
// as its UnInit call still goes through here.
FakeSessionLibrary* gLib = nullptr;

TZrSessionExports fakeExports() {
    TZrSessionExports e;
    e.Init = [](IZrContext*) { gLib->calls.push_back("Init"); };
    e.Login = [](std::uint8_t a) -> std::uint8_t {
        gLib->calls.push_back(a ? "Login(auto)" : "Login");
        return gLib->status;
    };
    // detach() gives up the temporary's hold without releasing it, so the caller receives a
    // reference of its own and the fixture's pointer keeps the fake alive for the next call. The
    // two getters below work the same way.
    e.GetUser = [](IZrUser** u) { *u = ZrPtr<IZrUser>(gLib->user.get()).detach(); };
    e.GetPrincipal = [](IZrPrincipal** p) { *p = ZrPtr<IZrPrincipal>(gLib->principal.get()).detach(); };
    e.GetSession = [](IZrSession** s) { *s = ZrPtr<IZrSession>(gLib->session.get()).detach(); };
    e.UnInit = [] { gLib->calls.push_back("UnInit"); };
    return e;
}

// --- a compiled-in add-in that journals ------------------------------------------------

std::vector<std::string>* gJournal = nullptr;
// Drops the entry when no list is set, so an add-in call outside a test of the fixture does no
// harm.
void journal(const std::string& s) {
    if (gJournal)
        gJournal->push_back(s);
}

class JournalCommand : public TZrCommand {
public:
    JournalCommand() : TZrCommand(30001, "JOURNAL", "") {}
    // Appends each parameter after a space, so the parameter page=0 gives "command 30001 page=0".
    // A null p counts as an empty list and gives the bare "command 30001".
    void Execute(TZrParamInfo* p) override {
        std::string text = "command 30001";
        for (const std::string& l : p ? p->FParamList : TStringList{})
            text += " " + l;
        journal(text);
    }
};

// Matches unconditionally, so the place of its entry in the journal shows just when the start-up
// events are fired in relation to the add-ins and the layout commands.
class StartupEvent : public TZrRefCounted, public IZrAutoEventItem {
public:
    std::string GetName() override { return "journal start"; }
    TZrAutoEventType GetEventType() override { return aetStartup; }
    bool IsMatch() override { return true; }
    void Fire() override { journal("startup event"); }
};

class JournalAddIn : public TZrUserAddInBase {
public:
    JournalAddIn() : TZrUserAddInBase("Journal") {}
    void RegisterCommands() override {
        journal("RegisterCommands");
        AddCommand(new JournalCommand);
    }
    void RegisterAutoEvents() override { AddAutoEvent(new StartupEvent); }
    // Journals first and then hands over to the base class, which still has to do the actual
    // unregistering; without that call the override would replace it.
    void UnRegisterCommands() override {
        journal("UnRegisterCommands");
        TZrUserAddInBase::UnRegisterCommands();
    }
};

// --- the fixture -----------------------------------------------------------------------

class MainControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both pointers lead to members of this fixture object, so the entries of one test cannot
        // turn up in the lists of the next.
        gLib = &lib;
        gJournal = &events;
        lib.user = zrMake<zrfakes::User>("S");
        lib.user->id = "u7";
        lib.principal = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_BASE"});
        lib.session = zrMake<zrfakes::Session>("S-1");
        // The News entry, with its explicit port 8443, is the one the host policy and command link
        // checks below are measured against.
        lib.session->servers = {{"NimraServer", "127.0.0.1:9"}, {"News", "https://news.example.com:8443"}};
        for (const char* d : {"inst/bin", "inst/etc", "user", "run"})
            fs::create_directories(tmp / d);
        ::chmod((tmp / "run").c_str(), 0700);
        // The single-instance lock file is made in this folder, as the login test shows. A folder
        // per test keeps the lock apart from that of an application running on the same desktop.
        setenv("XDG_RUNTIME_DIR", (tmp / "run").c_str(), 1);
        platform::paths::setInstallRoot(tmp / "inst");
        platform::paths::setUserDir(tmp / "user");
        // Each run is a process of its own in life: its first form starts it.
        TMasterForm::ResetNumbering();
        // A real message box would wait for a click that nobody makes. The presenter keeps the
        // text for the test and answers 0 at once.
        shell::SetModalPresenter([this](QDialog&, const std::string& text) {
            boxes.push_back(text);
            return 0;
        });
        // Three callbacks for one library name: the first creates the global add-in unless there
        // is one already, the second hands out a reference to it, and the third journals and then
        // drops the global reference. "finalized" is therefore written while the add-in still
        // exists.
        table.Register("Q1104.DLL", {[] {
                                         if (!GlobalAddIn())
                                             GlobalAddIn() = zrMake<JournalAddIn>();
                                     },
                                     [] { return ZrPtr<IZrAddIn>(GlobalAddIn().get()); },
                                     [] {
                                         journal("finalized");
                                         GlobalAddIn() = nullptr;
                                     }});
    }
    // The presenter captures this fixture, so it has to be taken out before the object goes. The
    // paths and environment variables belong to the whole process and would otherwise carry over
    // into the next test.
    void TearDown() override {
        shell::SetModalPresenter({});
        platform::paths::setInstallRoot({});
        platform::paths::setUserDir({});
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("TARSK_GUARD_JOURNAL");
        gLib = nullptr;
        gJournal = nullptr;
    }

    // Builds options that touch nothing outside the temporary folder. The default "/autologin"
    // keeps the language question away; a test that passes an empty list must settle that question
    // in global.ini first.
    shell::TZrMainControlOptions options(std::vector<std::string> args = {"/autologin"}) {
        shell::TZrMainControlOptions o;
        o.Arguments = std::move(args);
        o.Session = fakeExports();
        o.BinFolder = tmp / "inst/bin";
        shell::TZrStaticAddInLists lists;
        // The other lists are emptied, so the one add-in named here is all that loads, and it
        // comes from the compiled-in table instead of a library file. A test can fill the lists
        // again before the start.
        lists.StaticList = lists.DynamicLoadList = lists.AssistantList = {};
        lists.IncludeList = {"Q1104.DLL"};
        o.AddInLists = lists;
        o.CompiledInAddIns = &table;
        o.CreateNimraClient = [] { return ZrPtr<IBaseNimraClient>(); };
        // The suffix gives the monitor part a lock name of its own, different from the one Login
        // uses to keep to a single instance.
        o.MultiMonitor.MutexBaseName = tools::GetInstanceMutexName() + "-monitor";
        o.MultiMonitor.Bus = shell::InstallationBus();
        // Reports success without starting a process, so no second shell appears during a test.
        o.MultiMonitor.Spawn = [](const std::string&) { return true; };
        o.MultiMonitor.ShowNotice = [](const std::string&, const std::string&) {};
        o.MultiMonitor.Log = [](const std::string&) {};
        return o;
    }
    // The test guard program beside the program, journaling into the temp folder.
    fs::path installGuard() {
        // /proc/self/exe leads to the running test program, so the guard is found relative to the
        // build output, whatever the working directory is.
        const fs::path guard = fs::read_symlink("/proc/self/exe").parent_path() / "guard" / "Korguard";
        fs::copy_file(guard, tmp / "inst/bin/Korguard", fs::copy_options::overwrite_existing);
        // Has to be set before the application starts the guard, because a child process receives
        // its environment at its start.
        setenv("TARSK_GUARD_JOURNAL", (tmp / "guard.txt").c_str(), 1);
        return tmp / "guard.txt";
    }
    // A loop that never ends fails the test instead of hanging it.
    // (The timer goes with the returned object.)
    static std::unique_ptr<QObject> watchdog() {
        // The timer has the returned object as its context, so destroying that object cancels it.
        // A caller must keep the result in a variable until RunMainBlock has returned. If the 20
        // seconds do run out, the loop ends with 99, which matches none of the expected exit
        // codes.
        auto owner = std::make_unique<QObject>();
        QTimer::singleShot(std::chrono::seconds(20), owner.get(), [] { QCoreApplication::exit(99); });
        return owner;
    }
    // Reads the whole file again at each call, so it can be polled while the guard is still
    // writing. A file that is not there yet gives an empty list, which the tests use to tell that
    // the guard has not started.
    std::vector<std::string> guardLines() const {
        std::vector<std::string> out;
        std::ifstream in(tmp / "guard.txt");
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }

    testkit::TempDir tmp{"mainctl"};
    FakeSessionLibrary lib;
    std::vector<std::string> events;
    std::vector<std::string> boxes;
    shell::TZrCompiledInAddIns table;
};

TEST_F(MainControlTest, ContextAnswersNothingBeforeLogin) {
    TZrMainControl mc(options());
    EXPECT_EQ(mc.GetSession(), nullptr);
    EXPECT_EQ(mc.GetUser(), nullptr);
    EXPECT_EQ(mc.GetMasterPageCount(), 0);
    EXPECT_EQ(mc.GetMasterPage(-1), nullptr);
    EXPECT_EQ(mc.GetMasterPage(0), nullptr);
    EXPECT_EQ(mc.GetActiveMasterPage(), nullptr);
    EXPECT_EQ(mc.GetCaption(), "Zelm资讯");
    EXPECT_TRUE(mc.IsAutoLogin());
    EXPECT_EQ(TZrMainControl::Instance(), &mc);
}

TEST_F(MainControlTest, LoginKeepsToOneInstanceUnlessStartedForAMonitor) {
    // Without arguments the language dialog would ask: the user said never.
    tmp.write("user/etc/global.ini", "[LOCALESETTING]\r\nLOCALE=CHS\r\nREMIND=0\r\n");
    // The lists show the order inside Login: Init comes first, then the check for another
    // instance, and then the session's login. A refused second instance therefore stops after
    // Init, while a wrong password gets as far as Login and brings no message box of the shell.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool otherInstance;
        std::uint8_t status;
        bool loggedIn;
        std::vector<std::string> calls;
        bool refused;
    } cases[] = {
        {"automatic", {"/autologin"}, false, lsSuccess, true, {"Init", "Login(auto)"}, false},
        {"asks", {}, false, lsSuccess, true, {"Init", "Login"}, false},
        {"wrong password", {}, false, lsWrongPassword, false, {"Init", "Login"}, false},
        {"second instance", {}, true, lsSuccess, false, {"Init"}, true},
        {"instance of a monitor", {"/MultiMonitor"}, true, lsSuccess, true, {"Init", "Login(auto)"}, false},
    };
    const fs::path lockFile = tmp / "run" / (tools::GetInstanceMutexName() + ".lock");
    for (const Case& c : cases) {
        lib.calls.clear();
        lib.status = c.status;
        boxes.clear();
        int other = -1;
        if (c.otherInstance) {
            // flock works per open file description, so this second descriptor shuts out the
            // application object although both are in the same process. That lets the test play
            // the other instance.
            other = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0600);
            ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        }
        {
            TZrMainControl mc(options(c.args));
            EXPECT_EQ(mc.Login(), c.loggedIn) << c.what;
            EXPECT_EQ(lib.calls, c.calls) << c.what;
            EXPECT_EQ(boxes, c.refused ? std::vector<std::string>{"应用程序已经运行！"} : std::vector<std::string>{})
                << c.what;
        }
        // The block above has destroyed the application object by now. UnInit follows in all five
        // cases, the refused and the failed login included, since Init was called in each of them.
        EXPECT_EQ(lib.calls.back(), "UnInit") << c.what;
        // Closing the descriptor gives up the lock; kept open, it would make the next case look
        // like a second instance.
        if (other >= 0)
            ::close(other);
    }
}

TEST_F(MainControlTest, TheChannelCarriesTheSessionHeaderToOwnServersOnly) {
    struct Case {
        const char* id;
        const char* header;
    } cases[] = {
        {"S-1", "zelm.sessionid: S-1\r\n"},
        {"a\r\nX-Evil: 1", ""},  // an id that would end the header sends none
        {"", ""},
    };
    // An init.dat that cannot be read gives the one master page of the default.
    fs::create_directories(tools::GetUserPath("u7"));
    std::ofstream(tools::GetUserPath("u7") + "init.dat") << "\xff\xff\xff\xff"
                                                            "damaged";
    for (const Case& c : cases) {
        lib.session->id = c.id;
        TZrMainControl mc(options());
        ASSERT_TRUE(mc.Login());
        // Needs the login before it, because the header, the host policy and the command origins
        // checked below all come from the session.
        mc.InitEnvironment();
        EXPECT_EQ(mc.Comm()->GetFixedHttpHeader(), c.header) << c.id;
        const core::THttpSettings http = mc.Comm()->GetHttpSettings();
        ASSERT_TRUE(http.hostPolicy) << c.id;
        EXPECT_TRUE(http.hostPolicy->IsOwnUrl("https://news.example.com:8443/a")) << c.id;
        EXPECT_FALSE(http.hostPolicy->IsOwnUrl("https://elsewhere.example.org/a")) << c.id;
        // Command links of the session's servers run, no others.
        EXPECT_TRUE(core::IsTrustedCommandOrigin("https://news.example.com:8443/page!COMMAND(2208)")) << c.id;
        // The host is right but the port is not: without a number https means 443, and the session
        // names 8443. An origin counts as the session's own when scheme, host and port agree.
        EXPECT_FALSE(core::IsTrustedCommandOrigin("https://news.example.com/page!COMMAND(2208)")) << c.id;
        EXPECT_FALSE(core::IsTrustedCommandOrigin("https://evil.example.org/page!COMMAND(2208)")) << c.id;
        // The menu file is missing: one empty root.
        ASSERT_NE(mc.RootMenu(), nullptr);
        EXPECT_EQ(mc.RootMenu()->MenuItem().FNameCN, "ROOT");
        EXPECT_EQ(mc.Layout()->MPCount(), 1);
        EXPECT_TRUE(mc.Inited());
    }
}

TEST_F(MainControlTest, ServerTimeIsUtcPlusEightInEverySeason) {
    using namespace std::chrono;
    const char* oldTz = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may no longer be valid after the setenv
    // calls in the loop.
    const std::string saved = oldTz ? oldTz : "";
    // 2024-07-01 12:00 UTC is 20:00 on the servers' clock; 2024-01-15 12:00 UTC likewise.
    const sys_seconds summer = sys_days{year{2024} / July / 1} + hours{12};
    const sys_seconds winter = sys_days{year{2024} / January / 15} + hours{12};
    // A TDateTime counts days, with the time of day as a fraction: 20:00 is 20 / 24, about 0.8333,
    // so the whole value is about 45474.8333.
    const double summerServer = 45474.0 + 20.0 / 24;  // 2024-07-01 as a TDateTime, 20:00
    const double winterServer = 45306.0 + 20.0 / 24;  // 2024-01-15
    struct Case {
        const char* tz;
        sys_seconds at;
        double server;
        double diffHours;  // local minus server
        double localHour;  // the machine's clock, for the local-time switch
    } cases[] = {
        {"Europe/Berlin", summer, summerServer, -6, 14},  // summer time: UTC+2
        {"Europe/Berlin", winter, winterServer, -7, 13},    {"Asia/Shanghai", summer, summerServer, 0, 20},
        {"America/New_York", summer, summerServer, -12, 8}, {"UTC", winter, winterServer, -8, 12},
    };
    for (const Case& c : cases) {
        setenv("TZ", c.tz, 1);
        // Makes the C library read TZ again; the changed variable alone need not affect local time
        // conversions already set up.
        tzset();
        EXPECT_NEAR(shell::ServerDateTimeAt(c.at, false), c.server, 1e-6) << c.tz;
        // The difference is a fraction of a day, so 24 turns it into hours. Berlin in July: 14:00
        // local minus 20:00 on the servers is -6; in January 13:00 minus 20:00 is -7. The server
        // value stays the same while the local one moves with summer time.
        EXPECT_NEAR(shell::ServerLocalDiffAt(c.at) * 24, c.diffHours, 1e-6) << c.tz;
        const double local = shell::ServerDateTimeAt(c.at, true);
        // Taking off the whole days leaves the time of day, so a local 14:00 arrives as 0.5833 and
        // becomes 14.
        EXPECT_NEAR((local - std::floor(local)) * 24, c.localHour, 1e-6) << c.tz;
    }
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(MainControlTest, AStartUpExceptionEndsWithAnErrorCodeAndOneLine) {
    // A menu file made for another role ends the start.
    TMbMenuItem root;
    root.FNameCN = root.FNameEN = "ROOT";
    // Encoded with the default key, so the file can be decoded and the start fails on the role
    // "S2" written in it, not on unreadable contents.
    tmp.write("inst/etc/menus.dat",
              shell::EncodeMenuFile(shell::WriteMenuStream("S2", TMbMenu(root)), shell::DefaultMenuFileKey()));
    testing::internal::CaptureStderr();
    const int code = shell::RunMainBlock(options());
    const std::string err = testing::internal::GetCapturedStderr();
    // The exit codes keep the endings apart: 2 for an exception during the start, 1 for a shutdown
    // before the application ran, and 0 for a normal end.
    EXPECT_EQ(code, 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("配置文件不匹配！"), std::string::npos) << err;
    EXPECT_EQ(lib.calls.back(), "UnInit");
}

// A layout of three master pages on the first monitor, each running command
// 30001 with its own parameter at the start.
void writeLayout(const std::string& AUserId) {
    auto layout = TZrLayoutInfoReader::DefaultLayout(1);
    // The default layout comes with a master page of its own. It is removed first, so that the
    // layout ends up with exactly the three pages made below.
    layout->RemoveMPItemByIndex(0);
    for (int i = 0; i < 3; ++i) {
        TZrMPInfoItem* mp = layout->AddMPItem();
        auto cmd = std::make_unique<TZrCmdItem>();
        cmd->FID = 30001;
        cmd->FParams = {"page=" + std::to_string(i)};
        // The page takes over the command here and cmd is empty afterwards, so its ID and
        // parameters have to be filled in before this line.
        mp->AddCmdItem(std::move(cmd));
        layout->GetMonitor(0)->AddMP(mp);
    }
    fs::create_directories(tools::GetUserPath(AUserId));
    TZrLayoutInfoWriter::WriteLayoutInfo(AUserId, *layout);
}

// A shutdown heard while a modal dialog runs its own loop (the dialog on the
// stack of the code showing it) closes the dialog first and finishes once
// that loop has returned: the dialog is never freed under it.
TEST_F(MainControlTest, AShutdownDuringAModalDialogClosesItFirst) {
    installGuard();
    writeLayout("u8");
    auto o = options();
    int result = -1;
    bool formAliveAfterTheDialog = false;
    o.OnRunning = [&](TZrMainControl& mc) {
        // OnRunning is called before the loop turns, so the step is queued. The dialog then opens
        // from within the application's loop, which is the nesting this test is about.
        QTimer::singleShot(0, [&mc, &result, &formAliveAfterTheDialog, this] {
            ASSERT_FALSE(mc.MasterPageObjs().empty());
            QPointer<TMasterForm> form = mc.MasterPageObjs().front();
            // The dialog lives on the stack but has the form as its parent. If the shutdown
            // deleted the form during exec(), Qt would also delete this child, which was never
            // allocated on the heap.
            QDialog dialog(form);
            dialog.setModal(true);
            // Queued before exec(), so that it fires in the dialog's loop. It waits for the
            // guard's first line before it broadcasts the shutdown.
            QTimer::singleShot(0, [this] {
                testkit::waitFor([&] { return !guardLines().empty(); });
                platform::ipc::broadcast(shell::InstallationBus(), {"2023", 0, 0, {}});
            });
            result = dialog.exec();
            // QPointer turns null when its object is destroyed, so this records whether the form
            // outlived the dialog's loop.
            formAliveAfterTheDialog = !form.isNull();
        });
    };
    auto dog = watchdog();
    EXPECT_EQ(shell::RunMainBlock(std::move(o)), 0);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(formAliveAfterTheDialog);
}

TEST_F(MainControlTest, RunsTheApplicationAndShutsDownOverTheBus) {
    installGuard();
    writeLayout("u7");
    auto o = options();
    std::vector<QRect> bounds;
    bool hotKeysFoundWithoutGlobalKeys = false;
    o.OnRunning = [&](TZrMainControl& mc) {
        // Copied while the application runs, because the forms no longer exist when RunMainBlock
        // has returned and the sizes are checked.
        for (TMasterForm* f : mc.MasterPageObjs())
            bounds.push_back(f->geometry());
        // The personal settings find the hot-key service; offscreen there are no global keys.
        ZrPtr<IZrBossKeyService> keys = zrQuery<IZrBossKeyService>(mc.GetCache()->GetObject("IZrBossKeyService"));
        // The service has to be found and still refuse the key: without global keys
        // RegisterBossKey answers false instead of claiming a success.
        hotKeysFoundWithoutGlobalKeys = keys && !keys->GlobalKeysAvailable() && !keys->RegisterBossKey("ALT+Z");
        events.push_back("running");
        // The guard runs: tell the instance to shut down as another program would.
        QTimer::singleShot(0, [&] {
            testkit::waitFor([&] { return !guardLines().empty(); });
            platform::ipc::broadcast(shell::InstallationBus(), {"2023", 0, 0, {}});
        });
    };
    auto dog = watchdog();
    const int code = shell::RunMainBlock(std::move(o));
    EXPECT_EQ(code, 0);
    // Add-ins, then the start-up events, then the layout commands in layout order.
    EXPECT_EQ(events, (std::vector<std::string>{"RegisterCommands", "startup event", "command 30001 page=0",
                                                "command 30001 page=1", "command 30001 page=2", "running",
                                                "UnRegisterCommands", "finalized"}));
    EXPECT_TRUE(hotKeysFoundWithoutGlobalKeys);
    ASSERT_EQ(bounds.size(), 3u);
    // Three pages on one monitor: half width and height, slots 0 to 2.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // On a work area of 1600 x 900, for example, each page is 800 x 450, page 1 starts 800 to the
    // right of page 0, and page 2 starts 450 below it. The offsets are measured from page 0, so
    // the origin of the work area does not matter.
    EXPECT_EQ(bounds[0].size(), QSize(work.width() / 2, work.height() / 2));
    EXPECT_EQ(bounds[1].topLeft() - bounds[0].topLeft(), QPoint(work.width() / 2, 0));
    EXPECT_EQ(bounds[2].topLeft() - bounds[0].topLeft(), QPoint(0, work.height() / 2));
    // The guard heard the request to shut down, then the exit notice.
    ASSERT_TRUE(testkit::waitFor([&] { return guardLines().size() == 3; }));
    const auto guard = guardLines();
    EXPECT_EQ(guard[0].substr(0, 6), "start ");
    EXPECT_NE(guard[0].find(" TMASTERFORM SHELL_APP_TESTS "), std::string::npos) << guard[0];
    EXPECT_EQ(guard[1], "heard 2023");
    EXPECT_EQ(guard[2], "exit notice");
    EXPECT_EQ(lib.calls.back(), "UnInit");
}

TEST_F(MainControlTest, AShutdownWhileAddInsLoadEndsWithOne) {
    installGuard();
    // Journaling add-in libraries; the first one asks for the shutdown over
    // the bus while it loads, as another program would.
    const fs::path journalFile = tmp / "addins.txt";
    const fs::path lib = fs::read_symlink("/proc/self/exe").parent_path() / "libShellJournalAddIn.so";
    // One library under seven names, each copy a library file of its own to the loader. There is
    // no copy for Q1104.DLL, which comes from the compiled-in table.
    for (const char* name : {"A1", "OEM", "Q1101", "Z1", "Z2", "Z3", "Mirel"})
        fs::copy_file(lib, tmp / "inst/bin" / (std::string("lib") + name + ".so"));
    setenv("TARSK_ADDIN_JOURNAL", journalFile.c_str(), 1);
    setenv("TARSK_ADDIN_SHUTDOWN", "A1", 1);
    setenv("TARSK_ADDIN_BUS", shell::InstallationBus().c_str(), 1);
    auto o = options();
    // The dynamic list is worked from its end: A1 stands last and loads first, and Z3 stands first
    // and would load last. That is why a shutdown requested by A1 can be proved by the absence of
    // "Z3 load".
    o.AddInLists->DynamicLoadList = {"Z3.DLL", "Z2.DLL", "Z1.DLL", "Q1101.DLL", "OEM.DLL", "A1.DLL"};
    o.AddInLists->AssistantList = {"Mirel.DLL"};
    o.OnRunning = [&](TZrMainControl&) { events.push_back("running"); };
    auto dog = watchdog();
    const int code = shell::RunMainBlock(std::move(o));
    unsetenv("TARSK_ADDIN_JOURNAL");
    unsetenv("TARSK_ADDIN_SHUTDOWN");
    unsetenv("TARSK_ADDIN_BUS");
    // Unlike the 0 of a shutdown out of the running application, 1 tells that it never came to
    // run.
    EXPECT_EQ(code, 1);
    std::vector<std::string> addins;
    std::ifstream in(journalFile);
    for (std::string l; std::getline(in, l);)
        addins.push_back(l);
    auto has = [&](const std::string& l) { return std::find(addins.begin(), addins.end(), l) != addins.end(); };
    // Loading stopped within the dynamic list: neither its end, nor the
    // compiled-in or assistant add-ins, were loaded; the application never ran.
    EXPECT_TRUE(has("A1 RegisterAutoEvents"));
    EXPECT_FALSE(has("Z3 load"));
    EXPECT_FALSE(has("Mirel load"));
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(events.empty()) << events.front();
    // What loaded was finalised and unloaded.
    for (const std::string& l : addins)
        if (l.ends_with(" RegisterCommands")) {
            const std::string name = l.substr(0, l.find(' '));
            EXPECT_TRUE(has(name + " AddinFinalization")) << name;
            EXPECT_TRUE(has(name + " unload")) << name;
        }
    // The guard was not started yet: nothing to tell it.
    EXPECT_TRUE(guardLines().empty());
}

TEST_F(MainControlTest, APlainCloseLeavesTheGuardUntold) {
    installGuard();
    // Closing the master pages would put up the close question and wait for the user; this answers
    // it with yes. It is a global setting, so it is taken back after the run.
    shell::SetCloseQuestion([](TfrmCloseQuery&) { return int(QDialog::Accepted); });
    auto o = options();
    o.OnRunning = [&](TZrMainControl& mc) {
        QTimer::singleShot(0, [&] {
            testkit::waitFor([&] { return !guardLines().empty(); });
            TZrParamInfo none;
            mc.GetCommands()->DoCommand(101u, &none);  // EXIT: every master page closes
        });
    };
    auto dog = watchdog();
    EXPECT_EQ(shell::RunMainBlock(std::move(o)), 0);
    shell::SetCloseQuestion({});
    // Messages reach the guard in order: a marker sent now arrives while it
    // still listens, so no exit notice came before it.
    platform::ipc::broadcast(shell::InstallationBus(), {"marker", 0, 0, {}});
    // Two lines are enough: the guard's start and the marker. Had the plain close sent an exit
    // notice, that would be the second line and the check below would fail.
    ASSERT_TRUE(testkit::waitFor([&] { return guardLines().size() >= 2; }));
    EXPECT_EQ(guardLines()[1], "heard marker");
    // The guard is still running because nobody told it to stop. This message ends it, so that it
    // does not outlive the test.
    platform::ipc::broadcast(shell::InstallationBus(), {"WM_KRM_EXIT_SHELL_APP_TESTS", 0, 0, {}});
}

// The index is built once the add-ins are loaded and then follows the
// registry: a command registered later is found, a removed one no more.
TEST_F(MainControlTest, SmartInputFindsTheLoadedAndLaterCommands) {
    installGuard();
    shell::SetCloseQuestion([](TfrmCloseQuery&) { return int(QDialog::Accepted); });
    auto o = options();
    std::vector<std::uint32_t> journal, hot, removed;
    bool sameWindow = false;
    o.OnRunning = [&](TZrMainControl& mc) {
        QTimer::singleShot(0, [&] {
            auto* form = dynamic_cast<TfrmCommand*>(mc.SmartInput());
            ASSERT_NE(form, nullptr);
            // A second call must answer the same window, not build a new one with an index of its
            // own.
            sameWindow = mc.SmartInput() == form;
            // Typed one key at a time, as the window hands them on.
            auto type = [&](const std::string& AText) {
                std::vector<std::uint32_t> ids;
                // "LATER" is entered as L, LA, LAT, LATE and LATER, and each search has to finish
                // before the next prefix goes in. The prefixes are cut by bytes, which suits the
                // ASCII words used here.
                for (std::size_t n = 1; n <= AText.size(); ++n) {
                    form->List().SetInput(AText.substr(0, n));
                    EXPECT_TRUE(testkit::waitFor([&] {
                        // This code itself runs inside a timer call, so the outer loop stands
                        // still; events have to be processed here or the search would not be seen
                        // to finish.
                        QCoreApplication::processEvents();
                        return !form->List().Searching();
                    }));
                }
                for (const auto& item : form->List().Items())
                    ids.push_back(item.ID);
                // Clears the input after the IDs are copied, so that the next word starts from an
                // empty field.
                form->List().SetInput("");
                return ids;
            };
            journal = type("JOURNAL");
            // Lives on this lambda's stack and is registered by address, so it has to be removed
            // from the registry before the lambda returns.
            TZrCommand later(30002, "LATERCMD", "");
            mc.CommandManager()->RegisterCommand(&later);
            hot = type("LATER");
            mc.CommandManager()->RemoveCommand(&later);
            removed = type("LATER");
            TZrParamInfo none;
            mc.GetCommands()->DoCommand(101u, &none);
        });
    };
    auto dog = watchdog();
    EXPECT_EQ(shell::RunMainBlock(std::move(o)), 0);
    shell::SetCloseQuestion({});
    platform::ipc::broadcast(shell::InstallationBus(), {"WM_KRM_EXIT_SHELL_APP_TESTS", 0, 0, {}});
    EXPECT_TRUE(sameWindow);
    EXPECT_EQ(journal, std::vector<std::uint32_t>{30001});
    EXPECT_EQ(hot, std::vector<std::uint32_t>{30002});
    EXPECT_TRUE(removed.empty());
}

// A digit typed on a master page opens the smart-input window, which lists
// the security commands holding it.
TEST_F(MainControlTest, ADigitOnTheMasterPageOpensSmartInputWithTheSecurities) {
    installGuard();
    shell::SetCloseQuestion([](TfrmCloseQuery&) { return int(QDialog::Accepted); });
    auto o = options();
    // Declared outside the callbacks, because it is registered in OnRunning and removed in the
    // timer step that comes later.
    TZrCommand security(100000001, "600000.SH", "");
    std::string input;
    std::vector<std::string> listed;
    o.OnRunning = [&](TZrMainControl& mc) {
        mc.CommandManager()->RegisterCommand(&security);
        QTimer::singleShot(0, [&] {
            TMasterForm* form = mc.MasterPageObjs().front();
            auto* smart = dynamic_cast<TfrmCommand*>(mc.SmartInput());
            ASSERT_NE(smart, nullptr);
            // Has to be queued before the key is sent: keyClick does not return while the
            // smart-input window runs its own loop, and this step both inspects and closes that
            // window.
            QTimer::singleShot(0, smart, [&] {
                EXPECT_TRUE(testkit::waitFor([&] {
                    QCoreApplication::processEvents();
                    // Visible alone is not enough, as the list fills later; the search must have
                    // ended with at least one item before the names are read.
                    return smart->isVisible() && !smart->List().Searching() && smart->List().Count() > 0;
                }));
                input = smart->edtInput->text().toStdString();
                for (const auto& item : smart->List().Items())
                    listed.push_back(item.Command ? item.Command.get()->CommandName() : std::string());
                // Ends the window's loop, so keyClick returns and the lines after it can remove
                // the command and exit.
                smart->reject();
            });
            form->activateWindow();
            QTest::keyClick(form, Qt::Key_6);
            mc.CommandManager()->RemoveCommand(&security);
            TZrParamInfo none;
            mc.GetCommands()->DoCommand(101u, &none);
        });
    };
    auto dog = watchdog();
    EXPECT_EQ(shell::RunMainBlock(std::move(o)), 0);
    shell::SetCloseQuestion({});
    platform::ipc::broadcast(shell::InstallationBus(), {"WM_KRM_EXIT_SHELL_APP_TESTS", 0, 0, {}});
    EXPECT_EQ(input, "6");
    EXPECT_EQ(listed, std::vector<std::string>{"600000.SH"});
}

// The same for the smart input, which runs a loop of its own: a shutdown
// heard while it is open closes it first, and its caller gets no command.
TEST_F(MainControlTest, AShutdownDuringTheSmartInputClosesItFirst) {
    installGuard();
    shell::SetCloseQuestion([](TfrmCloseQuery&) { return int(QDialog::Accepted); });
    auto o = options();
    bool opened = false, closedBeforeItsCallerReturned = false;
    o.OnRunning = [&](TZrMainControl& mc) {
        QTimer::singleShot(0, [&] {
            QPointer<TMasterForm> form = mc.MasterPageObjs().front();
            auto* smart = dynamic_cast<TfrmCommand*>(mc.SmartInput());
            ASSERT_NE(smart, nullptr);
            QTimer::singleShot(0, smart, [&, smart] {
                opened = testkit::waitFor([&] {
                    QCoreApplication::processEvents();
                    return smart->isVisible();
                });
                // The first wait makes sure that the window is open, this one that the guard has
                // started; the shutdown is sent only after both.
                testkit::waitFor([&] { return !guardLines().empty(); });
                platform::ipc::broadcast(shell::InstallationBus(), {"2023", 0, 0, {}});
            });
            form->activateWindow();
            QTest::keyClick(form, Qt::Key_6);
            // Reached when keyClick returns, so the window's loop is over. The form must still
            // exist at this point, because its key handler is on the stack until then.
            closedBeforeItsCallerReturned = !form.isNull() && !smart->isVisible();
        });
    };
    auto dog = watchdog();
    EXPECT_EQ(shell::RunMainBlock(std::move(o)), 0);
    shell::SetCloseQuestion({});
    EXPECT_TRUE(opened);
    EXPECT_TRUE(closedBeforeItsCallerReturned);
}

// The about box shows the installation's partners' page through the
// application object's browser pages, and stays blank without one.
TEST_F(MainControlTest, TheAboutBoxShowsThePartnersPageWhenThereIsOne) {
    // Chooses the fake browser engine, whose views keep a list of their loads; it is set before
    // the application object is built.
    setenv("TARSK_PAGR_ENGINE", "libPagrhostFakeEngine.so", 1);
    TZrMainControl mc(options());
    ASSERT_NE(mc.GetPagr(), nullptr);
    {
        // Comes before the page is written, since the box must find no partners page here and so
        // create no browser view.
        TfrmAbout blank(nullptr, &mc, {}, "");
        EXPECT_EQ(blank.PartnersPage(), nullptr);
    }
    // Looked up ignoring letter case, as every installation file is.
    fs::create_directories(tmp / "inst/htdocs/about");
    const fs::path page = tmp / "inst/htdocs/about/partners.HTM";
    std::ofstream(page) << "<p>partners</p>";
    TfrmAbout about(nullptr, &mc, {}, "");
    ASSERT_NE(about.PartnersPage(), nullptr);
    const std::u16string expected =
        QUrl::fromLocalFile(QString::fromStdString(page.string())).toString().toStdU16String();
    // The load is not expected right after the constructor, so the views are searched again after
    // each round of events until one of them shows the URL.
    EXPECT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        for (pagrhost::FakeView* view : PagrFakeEngine()->views)
            for (const pagrhost::FakeLoad& load : view->loads)
                if (load.url == expected)
                    return true;
        return false;
    }));
}

TEST(MainControlParts, CommandLinksRunOnlyFromTheSessionsServers) {
    auto session = zrMake<zrfakes::Session>();
    session->servers = {{"News", "news.example.com"},
                        {"Research", "https://research.example.com:8443/path"},
                        {"Empty", ""},
                        {"Pool", "10.0.0.1:8000"}};
    // A server without a scheme gets http, a path is cut off while the port stays, and an empty
    // address gives no origin: four servers make three entries, in the session's order.
    EXPECT_EQ(shell::TrustedCommandOrigins(session.get()),
              (std::vector<std::string>{"http://news.example.com", "https://research.example.com:8443",
                                        "http://10.0.0.1:8000"}));
    // Without a session no origin is trusted, so no command link can run.
    EXPECT_TRUE(shell::TrustedCommandOrigins(nullptr).empty());
}

TEST(MainControlParts, ToolsStartFromTheSettingsOrTheirDefaults) {
    testkit::TempDir tmp("tools");
    platform::paths::setInstallRoot(tmp / "inst");
    platform::paths::setUserDir(tmp / "user");
    struct Case {
        const char* tool;
        std::vector<std::string> argv;
    } defaults[] = {
        {"excel.exe", {"libreoffice", "--calc"}},
        {"WINWORD.EXE", {"libreoffice", "--writer"}},
        {"calc.exe", {"gnome-calculator"}},
        {"notepad.exe", {"gedit"}},
        {"cmd.exe", {}},
    };
    // The tool names are matched without regard to case, as "WINWORD.EXE" beside "excel.exe"
    // shows. cmd.exe has no counterpart and gives an empty vector, which a caller has to take as
    // nothing to start.
    for (const Case& c : defaults)
        EXPECT_EQ(shell::ToolCommandLine(c.tool), c.argv) << c.tool;
    // The user's setting wins; it is an argument vector, never a shell line.
    tmp.write("user/etc/global.ini",
              "[TOOLS]\r\nText=mousepad --disable-server\r\nCalculator=galculator; rm -rf ~\r\n");
    EXPECT_EQ(shell::ToolCommandLine("notepad.exe"), (std::vector<std::string>{"mousepad", "--disable-server"}));
    // The setting is split at spaces and nothing else: the semicolon stays part of the first word
    // and ~ is not expanded, so the rest are plain arguments to a program named "galculator;".
    EXPECT_EQ(shell::ToolCommandLine("calc.exe"), (std::vector<std::string>{"galculator;", "rm", "-rf", "~"}));
    // This test has no fixture to put the process-wide paths back, so it does so itself.
    platform::paths::setInstallRoot({});
    platform::paths::setUserDir({});
}

}  // namespace
