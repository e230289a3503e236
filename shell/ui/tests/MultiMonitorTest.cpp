/*
 * Runs several TZrMultiMonitorsHelper objects side by side, which share ids and counts as separate
 * program instances would. Instance() builds each one with recorders, so starts, notices and log
 * lines land in the fixture's vectors and no program is launched. Bus messages are either handed
 * to HandleMessage directly or read back through a listener. The last two tests leave the helpers
 * aside and cover splitting a command line and starting a real process.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "outside/tools/Tools.h"
#include "platform/ipc/Bus.h"
#include "shell/ui/tests/FormsFixture.h"
#include "shell/ui/uEventManager.h"
#include "shell/ui/uMultiMonitorsHelper.h"
#include "testkit/WaitFor.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using formstest::RuntimeDir;
using formstest::TestMonitorSettings;

// Instances of one installation as helpers in one process: each holds its
// own lock files, as separate processes would.
class MultiMonitorTest : public ::testing::Test {
protected:
    // The path settings are global; they point into the temporary folder for one test and are
    // reset afterwards.
    void SetUp() override { tools::Configure({dir / "inst", dir / "user"}); }
    void TearDown() override { tools::Configure({}); }

    // The callbacks capture the fixture, so a helper must not outlive it. The tests keep helpers
    // as locals, and letting one go frees its id.
    std::unique_ptr<TZrMultiMonitorsHelper> Instance(std::vector<std::string> rights) {
        shell::TZrMultiMonitorSettings s = TestMonitorSettings(&log);
        s.Spawn = [this](const std::string& line) {
            spawned.push_back(line);
            // Lets a test make the start fail after the attempt has been recorded.
            return spawnWorks;
        };
        s.ShowNotice = [this](const std::string& title, const std::string& text) {
            notices.push_back(title + "|" + text);
        };
        auto h = std::make_unique<TZrMultiMonitorsHelper>(s);
        // Kept in the fixture because the helper is given a plain pointer, which must stay valid
        // as long as the helper is used.
        principals.push_back(zrMake<zrfakes::Principal>(rights));
        h->SetPrincipal(principals.back().get());
        h->SetUserID("u1");
        return h;
    }

    testkit::TempDir dir{"monitors"};
    RuntimeDir runtime;
    std::vector<std::string> log, spawned, notices;
    std::vector<ZrPtr<zrfakes::Principal>> principals;
    bool spawnWorks = true;
};

TEST_F(MultiMonitorTest, TheHighestRightSetsTheInstanceCount) {
    // The highest number wins, not the first or the sum: 2 and 7 give 7. Without a right the count
    // is 1, and N stands for 100.
    const struct {
        std::vector<std::string> rights;
        int want;
    } cases[] = {
        {{}, 1},
        {{"F_MULTIMONITOR3"}, 3},
        {{"F_MULTIMONITOR2", "F_MULTIMONITOR7"}, 7},
        {{"F_MULTIMONITOR101"}, 1},  // past the most instances: no right
        {{"F_MULTIMONITORN", "F_MULTIMONITOR2"}, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Instance(c.rights)->MonitorCount(), c.want) << (c.rights.empty() ? "" : c.rights.back());
    // With no principal set, neither the count nor the id is known, and both are -1 instead of a
    // default.
    TZrMultiMonitorsHelper none(TestMonitorSettings());
    EXPECT_EQ(none.MonitorCount(), -1);
    EXPECT_EQ(none.MonitorID(), -1);
}

TEST_F(MultiMonitorTest, InstancesTakeIdsInTurnAndNameTheirToolBarFiles) {
    auto first = Instance({"F_MULTIMONITOR3"});
    auto second = Instance({"F_MULTIMONITOR3"});
    EXPECT_EQ(first->MonitorID(), 0);
    EXPECT_EQ(second->MonitorID(), 1);
    const std::string user = tools::GetUserPath("u1");
    EXPECT_EQ(first->ToolBarConfigFileName("u1"), user + "toolbar.dat");
    // Id 0 uses the user folder itself; a higher id gets a subfolder named after it, so instances
    // do not overwrite each other's tool bars.
    EXPECT_EQ(second->ToolBarConfigFileName("u1"), user + "Monitor1/toolbar.dat");
    EXPECT_EQ(first->MutexCount(), 2);

    // An id whose instance ended is free again.
    second.reset();
    EXPECT_EQ(first->MutexCount(), 1);
    // Ids are taken from the lowest free one, so the gap left at 1 is filled.
    EXPECT_EQ(Instance({"F_MULTIMONITOR3"})->MonitorID(), 1);
}

TEST_F(MultiMonitorTest, TheFourthInstanceOfThreeIsRefused) {
    auto one = Instance({"F_MULTIMONITOR3"});
    auto two = Instance({"F_MULTIMONITOR3"});
    ASSERT_EQ(one->MonitorID(), 0);
    ASSERT_EQ(two->MonitorID(), 1);
    // Two of three are running, so one more start is allowed. The argument true adds /AutoCreate
    // to the line.
    one->CreateMonitor(true);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0], "\"/opt/tarsk/bin/Tarsk\" /MultiMonitor  /AutoCreate");
    EXPECT_TRUE(notices.empty());

    // Plays the instance that the recorded start would have brought up.
    auto three = Instance({"F_MULTIMONITOR3"});
    ASSERT_EQ(three->MonitorID(), 2);
    bool handled = false;
    // A zero in the second field ends the pending start. Without it the next request could be
    // stopped by that start, and the limit would not be what is tested.
    one->HandleMessage({shell::WM_KRM_CREATE_MUTEX, 0, 0, {}}, handled);
    one->CreateMonitor(false);
    EXPECT_EQ(spawned.size(), 1u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "提示|您无权限打开更多窗口；如需权限，请联系您的客户经理。");
}

// A start is pending from the request, or from another instance's message with 1, until a message
// with 0 arrives. Requests made meanwhile are dropped.
TEST_F(MultiMonitorTest, OneStartAtATime) {
    auto h = Instance({"F_MULTIMONITOR5"});
    bool handled = false;
    h->HandleMessage({shell::WM_KRM_CREATE_MUTEX, 1, 0, {}}, handled);
    EXPECT_TRUE(handled);
    h->CreateMonitor(false);
    EXPECT_TRUE(spawned.empty());
    h->HandleMessage({shell::WM_KRM_CREATE_MUTEX, 0, 0, {}}, handled);
    h->CreateMonitor(false);
    EXPECT_EQ(spawned, (std::vector<std::string>{"\"/opt/tarsk/bin/Tarsk\" /MultiMonitor"}));
    // Until the new instance says it is up, no further start.
    h->CreateMonitor(false);
    EXPECT_EQ(spawned.size(), 1u);

    // A start that fails does not block the next one.
    auto other = Instance({"F_MULTIMONITOR5"});
    spawnWorks = false;
    other->CreateMonitor(false);
    // The failed start is logged and the pending mark taken back; otherwise no message would ever
    // clear it.
    EXPECT_FALSE(other->IsCreating());
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MultiMonitorTest, MonitorsIniBringsTheSameNumberBack) {
    const auto ini = fs::path(tools::GetUserPath("u1")) / "Monitors.ini";
    const struct {
        const char* content;
        int want;
    } cases[] = {
        {nullptr, 2},
        {"[Monitors]\r\nDefaultMonitorCount=3\r\n", 3},
        {"[Monitors]\r\nDefaultMonitorCount=many\r\n", 2},
        {"[Monitors]\r\nDefaultMonitorCount=-4\r\n", 2},
        {"[Monitors]\r\nDefaultMonitorCount=100000\r\n", 2},
    };
    // One helper reads all the files in turn, so a bad value must bring back 2: "many" follows a
    // file that gave 3, and that 3 may not linger.
    auto h = Instance({"F_MULTIMONITOR5"});
    for (const auto& c : cases) {
        // Removing a file that is not there is no error, which the first pass relies on.
        fs::remove(ini);
        if (c.content) {
            fs::create_directories(ini.parent_path());
            std::ofstream(ini) << c.content;
        }
        h->ReadConfigFile();
        // Text, a negative number and one far too large all fall back to 2; the large one is not
        // cut down to a limit.
        EXPECT_EQ(h->DefaultMonitorCount(), c.want) << (c.content ? c.content : "missing");
    }

    auto second = Instance({"F_MULTIMONITOR5"});
    // The result is not needed; after this call the instance holds its id when the file is
    // written.
    second->MonitorID();
    h->WriteConfigFile();
    h->ReadConfigFile();
    EXPECT_EQ(h->DefaultMonitorCount(), 2);

    // With 3 configured and 2 running, one more starts.
    std::ofstream(ini) << "[Monitors]\r\nDefaultMonitorCount=3\r\n";
    h->AutoCreateMonitor();
    EXPECT_EQ(spawned.size(), 1u);
}

// A user without the right to more instances starts one, whatever the
// file says, and is told nothing: the refusal answers a request only.
TEST_F(MultiMonitorTest, AnAutomaticStartStaysWithinTheRights) {
    const auto ini = fs::path(tools::GetUserPath("u1")) / "Monitors.ini";
    fs::create_directories(ini.parent_path());
    for (const char* content : {"", "[Monitors]\r\nDefaultMonitorCount=3\r\n"}) {
        std::ofstream(ini) << content;
        // Created anew in each pass and gone at its end, so its id is free for the next.
        auto alone = Instance({});
        ASSERT_EQ(alone->MonitorCount(), 1);
        alone->AutoCreateMonitor();
        EXPECT_TRUE(spawned.empty()) << content;
        EXPECT_TRUE(notices.empty()) << content;
    }
    // With the right to two, the default start brings the second.
    auto two = Instance({"F_MULTIMONITOR2"});
    // The file still asks for three from the last pass of the loop. One start follows, and no
    // refusal is shown.
    two->AutoCreateMonitor();
    EXPECT_EQ(spawned.size(), 1u);
    EXPECT_TRUE(notices.empty());
}

// An exit message counts only if its lParam is the receiver's own id, here 1. HandleMessage leaves
// even that one unhandled, while the closing notice is handled and remembered.
TEST_F(MultiMonitorTest, ItsOwnExitMessageOnly) {
    auto first = Instance({"F_MULTIMONITOR3"});
    auto second = Instance({"F_MULTIMONITOR3"});
    first->MonitorID();
    EXPECT_TRUE(second->IsExitAppp({shell::WM_KRM_APP_EXIT, 0, 1, {}}));
    EXPECT_FALSE(second->IsExitAppp({shell::WM_KRM_APP_EXIT, 0, 0, {}}));
    EXPECT_FALSE(second->IsExitAppp({shell::WM_KRM_CLOSING, 0, 1, {}}));
    bool handled = false;
    second->HandleMessage({shell::WM_KRM_APP_EXIT, 0, 1, {}}, handled);
    EXPECT_FALSE(handled);
    second->HandleMessage({shell::WM_KRM_CLOSING, 0, 0, {}}, handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(second->IsClosing());
}

// Closing waits for other instances a bounded time, then logs and goes on.
TEST_F(MultiMonitorTest, ClosingAllTellsEveryInstanceAndWaitsABoundedTime) {
    // Listens before WaitAllMutexs sends its messages.
    platform::ipc::BusListener bus("forms-test-bus", nullptr);
    auto closing = Instance({"F_MULTIMONITOR3"});
    auto stuck = Instance({"F_MULTIMONITOR3"});
    ASSERT_EQ(closing->MonitorID(), 0);
    ASSERT_EQ(stuck->MonitorID(), 1);

    const auto start = std::chrono::steady_clock::now();
    closing->WaitAllMutexs();
    // The stuck instance never lets go, so the wait must last its full time; a shorter one would
    // mean it was not waited for.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    std::vector<std::string> seen;
    while (auto m = bus.receive(100ms))
        seen.push_back(m->name + ":" + std::to_string(m->lParam));
    // With a right to three instances, ids 1 and 2 are both told to exit, although only 1 is
    // running. The own id 0 is left out.
    EXPECT_EQ(seen, (std::vector<std::string>{"WM_KRM_CLOSING:0", "WM_KRM_APP_EXIT:1", "WM_KRM_APP_EXIT:2"}));
    // Only instance 1 holds its lock, so id 2 costs no log line.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("instance 1 did not end"), std::string::npos) << log[0];

    // The exit mutex: taken at once when free, else a bounded wait.
    stuck->WaitMutex();
    log.clear();
    closing->WaitMutex();
    EXPECT_EQ(log.size(), 1u);
}

// The program must be in quotes, which is what lets its path contain blanks. Two blanks between
// arguments do not make an empty one. A missing, empty or unclosed quotation is refused.
TEST(MultiMonitorCommandLine, SplitsOffTheQuotedProgram) {
    const struct {
        std::string line;
        bool ok;
        std::string program;
        std::vector<std::string> args;
    } cases[] = {
        {"\"/opt/t s/Tarsk\" /MultiMonitor  /AutoCreate", true, "/opt/t s/Tarsk", {"/MultiMonitor", "/AutoCreate"}},
        {"\"/opt/Tarsk\"", true, "/opt/Tarsk", {}},
        {"/opt/Tarsk /MultiMonitor", false, "", {}},
        {"\"\" /MultiMonitor", false, "", {}},
        {"\"/opt/Tarsk", false, "", {}},
    };
    for (const auto& c : cases) {
        std::string program;
        std::vector<std::string> args;
        EXPECT_EQ(shell::SplitCommandLine(c.line, program, args), c.ok) << c.line;
        // The outputs mean something only after success, so they are not compared for refused
        // lines.
        if (c.ok) {
            EXPECT_EQ(program, c.program);
            EXPECT_EQ(args, c.args);
        }
    }
}

TEST(MultiMonitorSpawn, RunsTheProgramInItsFolderWithoutAShell) {
    testkit::TempDir dir("spawn");
    const fs::path out = dir / "out.txt";
    // The script writes its working folder and then one argument per line to a file beside itself.
    const fs::path script =
        dir.write("bin/prog", "#!/bin/sh\npwd > \"$0.out\"\nfor a in \"$@\"; do echo \"$a\" >> \"$0.out\"; done\n");
    fs::permissions(script, fs::perms::owner_all);
    // A shell would split the second argument at the semicolon and replace the $(x); it has to
    // arrive unchanged.
    ASSERT_TRUE(shell::SpawnDetached(script.string(), {"/MultiMonitor", "a;b $(x)"}));
    const fs::path result = script.string() + ".out";
    // The process is detached, so there is nothing to join and the file is polled. The last
    // argument with its newline marks the output as complete.
    ASSERT_TRUE(testkit::waitFor([&] {
        std::ifstream in(result);
        std::string all((std::istreambuf_iterator<char>(in)), {});
        return all.find("a;b $(x)\n") != std::string::npos;
    }));
    std::ifstream in(result);
    std::string cwd, a1, a2;
    std::getline(in, cwd);
    std::getline(in, a1);
    std::getline(in, a2);
    // Both paths are resolved, since the temporary folder may be reached through a symbolic link.
    EXPECT_EQ(fs::canonical(cwd), fs::canonical(dir / "bin"));
    EXPECT_EQ(a1, "/MultiMonitor");
    EXPECT_EQ(a2, "a;b $(x)");
    // A program that does not exist is reported to the caller as a failed start.
    EXPECT_FALSE(shell::SpawnDetached((dir / "missing").string(), {}));
}

}  // namespace
