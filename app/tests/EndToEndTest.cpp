// Tarsk against the stand-in servers, as the run command starts it: a
// temporary installation and user folder, offscreen.
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/tests/TarskRig.h"
#include "platform/ipc/Bus.h"
#include "testkit/TempDir.h"
#include "testkit/TimeScale.h"
#include "testkit/WaitFor.h"

namespace {

using namespace std::chrono_literals;

bool hasLine(const std::vector<std::string>& ALines, const std::string& AText) {
    return std::any_of(ALines.begin(), ALines.end(),
                       [&](const std::string& l) { return l.find(AText) != std::string::npos; });
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The test talks on the installation's bus from the same runtime folder.
        setenv("XDG_RUNTIME_DIR", rig.RuntimeDir().c_str(), 1);
        ASSERT_TRUE(rig.StartStandins());
    }
    void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }

    // Waits until the application proper runs: the guard starts after it.
    bool Running() {
        return testkit::waitFor([&] { return hasLine(rig.GuardLines(), "start "); }, 30s);
    }
    void Shutdown() { platform::ipc::broadcast(platform::ipc::busName(rig.Install()), {"2023", 0, 0, {}}); }

    apptest::Rig rig;
};

TEST_F(EndToEnd, LogsInConnectsAndEndsOnTheBusWithNothingLeft) {
    apptest::Child tarsk = rig.StartTarsk({"/autologin"});
    ASSERT_TRUE(Running()) << "the application never ran";
    // The login (https, the stand-ins' authority verified), the market data
    // login and the messaging login each arrived.
    for (const char* line : {"Logged in: U10001", "Market data: logged in", "Messaging: connected"})
        EXPECT_TRUE(testkit::waitFor([&] { return hasLine(rig.AppLogLines(), line); }, 20s)) << line;

    Shutdown();
    EXPECT_EQ(tarsk.Wait(testkit::scaled(30s)), 0);
    EXPECT_TRUE(testkit::waitFor([&] { return hasLine(rig.GuardLines(), "exit notice"); }, 10s));
    EXPECT_TRUE(rig.Sockets().empty());
    EXPECT_TRUE(rig.HeldLocks().empty());
}

TEST_F(EndToEnd, ASecondInstanceIsRefusedWithoutWaitingForAnyone) {
    apptest::Child first = rig.StartTarsk({"/autologin"});
    ASSERT_TRUE(Running());
    apptest::Child second = rig.StartTarsk({"/autologin"});
    EXPECT_EQ(second.Wait(testkit::scaled(30s)), 0);
    // Nobody could close the refusal offscreen: it went to the log.
    EXPECT_TRUE(hasLine(rig.AppLogLines(), "应用程序已经运行！"));
    Shutdown();
    EXPECT_EQ(first.Wait(testkit::scaled(30s)), 0);
}

TEST_F(EndToEnd, WithoutADisplayItWritesAPictureOfTheFirstMasterForm) {
    const std::string shot = (rig.Root() / "shot.png").string();
    apptest::Child tarsk = rig.StartTarsk({"/autologin"}, {{"TARSK_SCREENSHOT", shot}});
    EXPECT_EQ(tarsk.ReadLine(testkit::scaled(30s)), shot);
    EXPECT_EQ(tarsk.Wait(testkit::scaled(30s)), 0);
    // The path is all it says on the terminal: Qt's own notices went to the log.
    EXPECT_EQ(tarsk.ReadLine(1s), std::nullopt);
    EXPECT_EQ(rig.TarskErrors(), "");
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(shot)));
    EXPECT_GE(image.width(), 640);
    // Not blank: the menu bar, the page area and the status bar differ.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    EXPECT_GE(colours.size(), 3u);
}

// A user's temporary folder of 200 characters puts the runtime folder, and
// the bus's sockets in it, past a socket address's 108 bytes: the program
// still starts, its guard hears it, and the bus still ends it.
TEST(EndToEndLongTemp, TheProgramStartsAndEndsOnItsBus) {
    testkit::TempDir outer("long-tmp");
    std::filesystem::path deep = outer.path();
    while (deep.native().size() < 200)
        deep /= std::string(std::min<std::size_t>(40, 200 - deep.native().size()), 't');
    std::filesystem::create_directories(deep);
    const char* was = std::getenv("TMPDIR");
    const std::string before = was ? was : "";
    setenv("TMPDIR", deep.c_str(), 1);
    struct Restore {
        const char* was;
        std::string before;
        ~Restore() {
            if (was)
                setenv("TMPDIR", before.c_str(), 1);
            else
                unsetenv("TMPDIR");
            unsetenv("XDG_RUNTIME_DIR");
        }
    } restore{was, before};

    apptest::Rig rig;
    ASSERT_GE(rig.RuntimeDir().native().size(), 200u);
    setenv("XDG_RUNTIME_DIR", rig.RuntimeDir().c_str(), 1);
    ASSERT_TRUE(rig.StartStandins());
    apptest::Child tarsk = rig.StartTarsk({"/autologin"});
    ASSERT_TRUE(testkit::waitFor([&] { return hasLine(rig.GuardLines(), "start "); }, 30s))
        << "the application never ran: " << rig.TarskErrors();
    platform::ipc::broadcast(platform::ipc::busName(rig.Install()), {"2023", 0, 0, {}});
    EXPECT_EQ(tarsk.Wait(testkit::scaled(30s)), 0);
    EXPECT_TRUE(testkit::waitFor([&] { return hasLine(rig.GuardLines(), "exit notice"); }, 10s));
    EXPECT_TRUE(rig.HeldLocks().empty());
}

}  // namespace
