/*
 * Tests the free functions that act on master forms and screens, along with the guard program.
 * Most tests open forms through a shared Host, put logging pages into their page managers, call
 * one function and compare geometry, captions or page logs. The expected positions rest on the two
 * fixed test monitors, and the expected captions on a form numbering that restarts for each
 * fixture test. The guard tests need no form: they start a small script in place of the guard and
 * listen on a bus.
 */
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

#include "platform/ipc/Bus.h"
#include "shell/uZrFormHandler.h"
#include "shell/ui/tests/FormsFixture.h"
#include "shell/ui/uEventManager.h"
#include "shell/ui/uPageManager.h"
#include "shell/ui/uWindowServices.h"
#include "testkit/TimeScale.h"
#include "testkit/WaitFor.h"

namespace {

namespace fs = std::filesystem;
using formstest::ChildPage;
using formstest::Host;
using shell::TZrRect;

// Keeps processing events while it waits, so that changes of a window's geometry can arrive. The
// limit is five seconds passed through the test time scale, and the result is false when the
// condition still fails then.
bool WindowServicesSettle(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, int(testkit::scaled(std::chrono::seconds(5)).count()));
}

TEST(WindowServices, TheCaptionFollowsTheRole) {
    // A caption of one's own wins over the role. With S7 the zero-based monitor is shown counted
    // from one, so monitor 1 gives "M2-". An unknown role and an empty one give the same text.
    const struct {
        std::string caption, role;
        int monitor;
        std::string want;
    } cases[] = {
        {"", "S", 0, "Tarsk V2012"},
        {"", "S7", 1, "M2-Tarsk 多屏版 V2012"},
        {"", "S7", 0, "M1-Tarsk 多屏版 V2012"},
        {"", "S2", 0, "Tarsk 专业版 V2012"},
        {"", "Kaplen", 0, "Zelm资讯"},
        {"", "", 0, "Zelm资讯"},
        {"Own", "S", 0, "Own"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::ApplicationCaption(c.caption, c.role, c.monitor), c.want) << c.role;
    // Form 1 keeps the bare caption; form 3 has its number appended.
    EXPECT_EQ(shell::MasterFormCaption("T", 1), "T");
    EXPECT_EQ(shell::MasterFormCaption("T", 3), "T [窗口 3]");
}

TEST(WindowServices, SystemKeyTable) {
    shell::TZrSystemKeyCommands keys;
    std::uint32_t id = 1;
    ASSERT_TRUE(keys.Find(0x7A, ssCtrl, id));  // Ctrl+F11
    EXPECT_EQ(id, 106u);
    // True with id 0 means the key has a cell but no command, while false means there is no cell
    // at all. Callers must tell the two apart.
    ASSERT_TRUE(keys.Find(0x74, ssShift | ssCtrl | ssAlt, id));
    EXPECT_EQ(id, 0u);
    keys.Set(0x70, 5, ssAlt);
    ASSERT_TRUE(keys.Find(0x70, ssAlt, id));
    EXPECT_EQ(id, 5u);
    // F13, a key below F1, and a mouse button in the shift state have no cell.
    EXPECT_FALSE(keys.Find(0x7C, 0, id));
    EXPECT_FALSE(keys.Find(0x6F, 0, id));
    EXPECT_FALSE(keys.Find(0x74, ssCtrl | ssLeft, id));
    // Neither key has a cell, so both writes must be dropped. Reading plain 0x74 afterwards shows
    // that the ssDouble write did not land in a neighbouring cell.
    keys.Set(0x7C, 9, 0);
    keys.Set(0x74, 9, ssDouble);
    EXPECT_TRUE(keys.Find(0x74, 0, id));
    EXPECT_EQ(id, 0u);
}

class WindowServicesTest : public ::testing::Test {
protected:
    // The numbering is shared by all master forms, so without the reset a form's number would
    // depend on the tests run before.
    void SetUp() override { TMasterForm::ResetNumbering(); }
    // The pages stand before the host so that they are destroyed after it, as its forms' page
    // managers may still refer to them.
    ChildPage a{"A"}, b{"B"}, c{"C"};
    Host host;
};

TEST_F(WindowServicesTest, SystemCallsRunThroughTheActiveMasterPage) {
    host.Open();
    shell::DoSystemCall(host, host.keys, 0x7A, ssCtrl);
    shell::DoSystemCall(host, host.keys, 0x7C, 0);                // F13
    shell::DoSystemCall(host, host.keys, 0x74, ssLeft);           // a mouse button
    shell::DoSystemCall(host, host.keys, 0x74, ssShift | ssAlt);  // unbound
    // Of the four calls two run a command: Ctrl+F11 as 106 and the unbound combination as 0. The
    // two keys without a cell run nothing.
    EXPECT_EQ(host.commands->runs, (std::vector<std::string>{"id:106", "id:0"}));
}

TEST_F(WindowServicesTest, TheScreensAreTheTestsTwoMonitorsPrimaryFirst) {
    const auto screens = shell::Screens();
    ASSERT_EQ(screens.size(), 2u);
    // The second monitor begins at x = 1600, right where the first ends; the placement tests build
    // on these numbers.
    EXPECT_EQ(screens[0].Bounds, (TZrRect{0, 0, 1600, 900}));
    EXPECT_EQ(screens[1].Bounds, (TZrRect{1600, 0, 1280, 1024}));
}

// A layout with monitors 0..AMonitors-1 and, per monitor, that many master pages.
std::unique_ptr<TZrLayoutInfo> Layout(std::vector<int> pagesPerMonitor) {
    // Pages are added monitor by monitor, so the index in the layout runs on across monitors: {3,
    // 2, 2} puts pages 0 to 2 on monitor 0, 3 and 4 on monitor 1, and 5 and 6 on monitor 2.
    auto layout = std::make_unique<TZrLayoutInfo>();
    for (int count : pagesPerMonitor) {
        TZrMonitorItem* monitor = layout->AddMonitorItem();
        for (int i = 0; i < count; ++i)
            monitor->AddMP(layout->AddMPItem());
    }
    return layout;
}

TEST_F(WindowServicesTest, MasterPagesOfTheLayoutTileTheirMonitor) {
    const auto screens = shell::Screens();
    // Three on the primary monitor: n rounds to 4, half width, half height,
    // slots 0, 1, 2.
    auto layout = Layout({3, 2, 2});
    std::vector<TZrRect> got;
    for (int i = 0; i < layout->MPCount(); ++i) {
        TMasterForm* f = host.Open();
        shell::PlaceLayoutMasterForm(*f, *layout, *layout->GetMPItem(i), screens);
        got.push_back({f->x(), f->y(), f->width(), f->height()});
    }
    const TZrRect w = screens[0].WorkArea;
    // Slots fill left to right and then downwards: slot 1 is the right half of the upper row, slot
    // 2 the left half of the lower one. In a work area 1600 wide each would be 800 wide.
    EXPECT_EQ(got[0], (TZrRect{w.Left, w.Top, w.Width / 2, w.Height / 2}));
    EXPECT_EQ(got[1], (TZrRect{w.Left + w.Width / 2, w.Top, w.Width / 2, w.Height / 2}));
    EXPECT_EQ(got[2], (TZrRect{w.Left, w.Top + w.Height / 2, w.Width / 2, w.Height / 2}));
    // Two on the second monitor sit side by side on it.
    const TZrRect s = screens[1].WorkArea;
    EXPECT_EQ(got[3], (TZrRect{s.Left, s.Top, s.Width / 2, s.Height}));
    EXPECT_EQ(got[4], (TZrRect{s.Left + s.Width / 2, s.Top, s.Width / 2, s.Height}));
    // Monitor 2 does not exist: its pages tile the primary one.
    EXPECT_EQ(got[5], (TZrRect{w.Left, w.Top, w.Width / 2, w.Height}));
    EXPECT_EQ(got[6], (TZrRect{w.Left + w.Width / 2, w.Top, w.Width / 2, w.Height}));
}

TEST_F(WindowServicesTest, AMasterPageAloneKeepsItsPlace) {
    auto layout = Layout({1});
    TMasterForm* f = host.Open();
    // A position that no tile has, so finding it unchanged shows that a single page is not placed
    // at all.
    f->move(123, 45);
    shell::PlaceLayoutMasterForm(*f, *layout, *layout->GetMPItem(0), shell::Screens());
    EXPECT_EQ(f->pos(), QPoint(123, 45));
}

TEST_F(WindowServicesTest, NewMasterPagesGoToTheFirstOtherMonitor) {
    const auto screens = shell::Screens();
    TMasterForm* first = host.Open();
    first->move(300, 300);
    // The flag marks the first form, which goes to the primary monitor's origin even though a
    // second monitor is there.
    shell::PlaceNewMasterForm(*first, true, screens);
    EXPECT_EQ(first->pos(), QPoint(0, 0));
    TMasterForm* later = host.Open();
    shell::PlaceNewMasterForm(*later, false, screens);
    EXPECT_EQ(later->pos(), QPoint(1600, 0));
    // With one screen there is no other monitor, so a later form falls back to the primary one.
    shell::PlaceNewMasterForm(*later, false, {screens[0]});
    EXPECT_EQ(later->pos(), QPoint(0, 0));
}

TEST_F(WindowServicesTest, AChosenSecurityGoesFromTheSourceToItsBoundPages) {
    TMasterForm* source = host.Open();
    TMasterForm* notBound = host.Open(false);
    TMasterForm* bound = host.Open(false);
    source->PageManager()->SetActivePage(&a);
    notBound->PageManager()->SetActivePage(&b);
    bound->PageManager()->SetActivePage(&c);
    host.layout = Layout({3});
    // The first entry is the source and the rest are bound to it, as indices of master pages in
    // the order the forms were opened: 0 is source, 2 is bound, and 1 is left out.
    host.layout->MPBindInfo = {0, 2};
    host.context->current = "600000.SH";

    // The lower-case code must still match the current "600000.SH", and the page must be told the
    // upper-case form.
    TZrCommand security(0, "600000.sh", "");
    const struct {
        const char* name;
        IZrMasterPage* active;
        std::string current;
        int want;
    } cases[] = {
        {"from the source", source, "600000.SH", 1},
        {"another page is active", notBound, "600000.SH", 0},
        {"not the current security", source, "000001.SZ", 0},
    };
    for (const auto& k : cases) {
        c.log.clear();
        host.active = k.active;
        host.context->current = k.current;
        shell::ExecuteBindingCommand(host, &security);
        EXPECT_EQ(std::count(c.log.begin(), c.log.end(), "Security 600000.SH"), k.want) << k.name;
    }
    // This log is not cleared between the cases, so the zero covers all three of them.
    EXPECT_EQ(std::count(b.log.begin(), b.log.end(), "Security 600000.SH"), 0);
    // The same source and security gave one notice in the first case, so only the missing binding
    // can explain the zero below.
    host.layout->MPBindInfo.clear();
    host.active = source;
    host.context->current = "600000.SH";
    shell::ExecuteBindingCommand(host, &security);
    EXPECT_EQ(std::count(c.log.begin(), c.log.end(), "Security 600000.SH"), 0);
}

TEST_F(WindowServicesTest, CaptionAndLanguageReachEveryForm) {
    TMasterForm* first = host.Open();
    TMasterForm* second = host.Open();
    host.SetCaption("Own");
    EXPECT_EQ(first->windowTitle(), QString("Own"));
    EXPECT_EQ(second->windowTitle(), QString::fromUtf8("Own [窗口 2]"));

    a.tools = {{31, ttToolItem, "日线", "Day", "", false}};
    // Activating b first puts it in the list behind a, which lets the test show that pages out of
    // sight hear of the language too. The page buttons are those of a, the active page.
    first->PageManager()->SetActivePage(&b);
    first->PageManager()->SetActivePage(&a);
    ASSERT_EQ(first->PageButtons().size(), 1u);
    // The locale must be set before the switch, since the button's new text is picked by it.
    host.config->SetLocale("ENU");
    shell::SwitchLanguage(host);
    EXPECT_EQ(first->PageButtons()[0]->text(), QString("Day"));
    EXPECT_EQ(std::count(a.log.begin(), a.log.end(), "SwitchLanguage"), 1);
    EXPECT_EQ(std::count(b.log.begin(), b.log.end(), "SwitchLanguage"), 1);
}

TEST_F(WindowServicesTest, FullScreenAndBackRestoresBoundsAndBars) {
    TMasterForm* form = host.Open();
    form->SetVisualStates(vsMenu | vsStatusBar);
    form->move(100, 80);
    form->resize(640, 480);
    // Taken before the first switch, as the bounds that leaving full screen has to bring back.
    const QRect before = form->geometry();
    form->PageManager()->SetActivePage(&a);

    shell::SwitchFullScreen(host);
    EXPECT_TRUE(host.config->GetIsFullScreen());
    // The form reaches 3 pixels past each edge of the 1600 by 900 screen: it starts at -3, and
    // 1600 + 2 * 3 = 1606, 900 + 2 * 3 = 906.
    EXPECT_EQ(form->geometry(), QRect(-3, -3, 1606, 906));
    EXPECT_TRUE(form->MainMenu1->isHidden());
    EXPECT_TRUE(form->Panel4->isHidden());
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(a.log.back(), "FullScreen on");

    shell::SwitchFullScreen(host);
    EXPECT_FALSE(host.config->GetIsFullScreen());
    // The header stays the form's only title bar.
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(form->MainMenu1->isHidden());
    EXPECT_FALSE(form->PLStatusBar->isHidden());
    // Only vsMenu and vsStatusBar were set, so the way back must not show every bar it finds
    // hidden.
    EXPECT_TRUE(form->Panel4->isHidden());
    EXPECT_EQ(a.log.back(), "FullScreen off");
    form->setWindowState(Qt::WindowNoState);
    // The window system may apply the restored bounds later, so they are awaited and not read at
    // once.
    EXPECT_TRUE(WindowServicesSettle([&] { return form->geometry() == before; }));
}

TEST_F(WindowServicesTest, TheAlertWindowFollowsTheTerminal) {
    struct AlertWindow : QWidget {
        std::vector<std::string> seen;
        bool event(QEvent* e) override {
            // The type is registered at run time, and the cast below is valid only once it has
            // matched.
            if (e->type() == shell::TZrShellEvent::EventType())
                seen.push_back(static_cast<shell::TZrShellEvent*>(e)->Message().name);
            return QWidget::event(e);
        }
    } alert;
    TZrFormHandler handler;
    shell::PostAlertWindowState(&handler, true);  // unknown: nothing
    // The cast to QWidget* must come first: the handle is turned back into a QWidget*, so it has
    // to hold that address and not the one of the derived struct.
    handler.SetHandle("短线精灵", reinterpret_cast<ZrHandle>(static_cast<QWidget*>(&alert)));
    shell::PostAlertWindowState(&handler, true);
    shell::PostAlertWindowState(&handler, false);
    // The messages are posted, so the window sees nothing until the queue is processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(alert.seen, (std::vector<std::string>{"WM_KMM_APP_MINIMIZE", "WM_KMM_APP_MAXIMIZE"}));
}

TEST(GuardProgram, ArgumentsNameTheProcessTheFormAndTheProgram) {
    // The form name is upper-cased, the program loses its folder and is upper-cased too, and the
    // last argument is the first digit of the process id followed by "TT": 4321 gives "4TT".
    EXPECT_EQ(shell::TZrGuardProgram::Arguments(4321, "TMasterForm", "/opt/tarsk/bin/Tarsk"),
              (std::vector<std::string>{"4321", "TMASTERFORM", "TARSK", "4TT"}));
}

// The guard gets its arguments and, only once it runs, the exit notice.
TEST(GuardProgram, StartsFromTheProgramsFolderAndHearsTheExitNotice) {
    formstest::RuntimeDir runtime;
    testkit::TempDir bin("guard");
    platform::ipc::BusListener bus("guard-bus", nullptr);

    shell::TZrGuardProgram missing("guard-bus", bin.path());
    EXPECT_FALSE(missing.Start("TMasterForm", "Tarsk"));
    // The failed start leaves no guard to notify, so this must send nothing; the bus is already
    // open and would receive it.
    missing.SendExitNotice();
    EXPECT_FALSE(bus.receive(std::chrono::milliseconds(50)));

    // Stands in for the guard by writing its arguments to a file beside itself. The echo ends that
    // text with the newline expected below.
    const fs::path script = bin.write("Korguard", "#!/bin/sh\necho \"$@\" > \"$0.args\"\n");
    fs::permissions(script, fs::perms::owner_all);
    shell::TZrGuardProgram guard("guard-bus", bin.path());
    ASSERT_TRUE(guard.Start("TMasterForm", "/opt/tarsk/bin/Tarsk"));
    // A successful Start does not mean that the script has written its file yet.
    ASSERT_TRUE(testkit::waitFor([&] { return !bin.read("Korguard.args").empty(); }));
    const std::string pid = std::to_string(::getpid());
    EXPECT_EQ(bin.read("Korguard.args"), pid + " TMASTERFORM TARSK " + pid.substr(0, 1) + "TT\n");

    guard.SendExitNotice();
    auto notice = bus.receive(std::chrono::seconds(2));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->name, "WM_KRM_EXIT_TARSK");
}

}  // namespace
