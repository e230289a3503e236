/*
 * Exercises the names, locks and signals that processes share through a runtime folder. The
 * fixture points that folder at a private temporary directory, so the mutexes and events a test
 * creates meet only each other. Lock and signal tests open the same name twice, in one process, in
 * a second thread or in a forked child, and check who gets through. Forked children report through
 * their exit status, which the parent collects before it asserts.
 */
#include "platform/ipc/Ipc.h"

#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace platform::ipc;
using namespace std::chrono_literals;

namespace {

class IpcTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::chmod(tmp_.path().c_str(), 0700);
        setRuntimeDir(tmp_.path());
    }
    // Runs before tmp_ is destroyed, so the override never outlives the directory it names.
    void TearDown() override { setRuntimeDir({}); }
    testkit::TempDir tmp_{"ipc"};
};

TEST(IpcNames, SafeNamesHoldNoPathsAndStayDistinct) {
    EXPECT_EQ(safeName("Tarsk_Upgrade-1.0"), "Tarsk_Upgrade-1.0");
    EXPECT_EQ(safeName("/opt/tarsk/bin/ZelmUpgrade"), "%2Fopt%2Ftarsk%2Fbin%2FZelmUpgrade");
    EXPECT_EQ(safeName(".."), "%2E.");
    EXPECT_EQ(safeName("."), "%2E");
    EXPECT_EQ(safeName("C:\\a b"), "C%3A%5Ca%20b");
    EXPECT_EQ(safeName(""), "%00");
    EXPECT_NE(safeName("a/b"), safeName("a_b"));
    // The two names differ only in their last character, so cutting them to 64 bytes would make
    // them equal.
    std::string longA(300, 'a'), longB = longA;
    longB[299] = 'b';
    EXPECT_LE(safeName(longA).size(), 64u);
    EXPECT_NE(safeName(longA), safeName(longB));
}

TEST_F(IpcTest, RuntimeFolderMustBePrivate) {
    EXPECT_EQ(runtimeDir(), tmp_.path());
    ::chmod(tmp_.path().c_str(), 0755);
    EXPECT_THROW(runtimeDir(), IpcError);
    EXPECT_THROW(NamedMutex("x"), IpcError);

    fs::path link = tmp_ / "link";
    fs::create_directory_symlink(tmp_.path(), link);
    ::chmod(tmp_.path().c_str(), 0700);
    // The link's target is back at 0700 here, so the refusal comes from the link itself, not from
    // the mode.
    setRuntimeDir(link);
    EXPECT_THROW(runtimeDir(), IpcError);
}

TEST_F(IpcTest, DefaultRuntimeFolderIsCreatedPrivate) {
    setRuntimeDir({});
    ::unsetenv("XDG_RUNTIME_DIR");
    fs::path dir = runtimeDir();
    EXPECT_EQ(dir, fs::path("/tmp/tarsk-" + std::to_string(::geteuid())));
    // lstat does not follow links, so a symlink in the folder's place would show its own mode.
    struct stat st {};
    ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ::setenv("XDG_RUNTIME_DIR", tmp_.path().c_str(), 1);
    EXPECT_EQ(runtimeDir(), tmp_.path());
}

TEST_F(IpcTest, NamedMutexAdmitsOneHolderAcrossProcesses) {
    NamedMutex first("single instance");
    NamedMutex second("single instance");
    ASSERT_TRUE(first.tryLock());
    EXPECT_FALSE(second.tryLock());

    // Another process sees it held, then free.
    auto childTries = [] {
        // The child leaves through _exit, with 1 if it got the lock, so neither its mutex nor the
        // inherited fixture is destroyed there.
        pid_t pid = ::fork();
        if (pid == 0) {
            NamedMutex m("single instance");
            ::_exit(m.tryLock() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 1;
    };
    EXPECT_FALSE(childTries());
    first.unlock();
    EXPECT_TRUE(childTries());
    // The child took the lock and never unlocked it; this succeeds because its exit gave the lock
    // up.
    EXPECT_TRUE(second.tryLock());
    EXPECT_TRUE(second.locked());
}

TEST_F(IpcTest, NamedMutexLockWaitsForTheHolder) {
    auto holder = std::make_unique<NamedMutex>("m");
    ASSERT_TRUE(holder->tryLock());
    std::atomic<bool> got{false};
    std::thread waiter([&] {
        NamedMutex m("m");
        m.lock();
        got = true;
    });
    // Holds whether or not the waiter has reached lock() yet, since the mutex is still held here.
    EXPECT_FALSE(got);
    holder.reset();
    waiter.join();
    EXPECT_TRUE(got);
}

TEST_F(IpcTest, SignalsReachEveryListenerOnce) {
    const std::string name = "/opt/tarsk/bin/ZelmUpgrade";
    NamedEvent a(name), b(name);
    EXPECT_EQ(signalEvent(name, "upgrade.ini"), 2);
    EXPECT_EQ(signalEvent(name), 2);
    EXPECT_EQ(a.receive(1s), "upgrade.ini");
    EXPECT_EQ(a.receive(1s), "");
    EXPECT_EQ(b.receive(1s), "upgrade.ini");
    EXPECT_TRUE(b.wait(1s));
    // Both of a's signals were consumed above, so this wait runs out.
    EXPECT_FALSE(a.wait(10ms));
    EXPECT_EQ(signalEvent("nobody listens"), 0);
    EXPECT_THROW(signalEvent(name, std::string(65 * 1024, 'x')), IpcError);
}

TEST_F(IpcTest, AWaitingListenerWakesOnASignal) {
    // Created before the thread starts, so the signal finds one listener even if it is sent before
    // receive() begins.
    NamedEvent ev("wake");
    std::thread signaller([] { EXPECT_EQ(signalEvent("wake", "go"), 1); });
    EXPECT_EQ(ev.receive(10s), "go");
    signaller.join();
}

TEST_F(IpcTest, ARuntimeFolderTooLongForASocketStillCarriesSignalsBetweenProcesses) {
    // Past the 108 bytes of a socket's address, as under a long $TMPDIR.
    fs::path deep = tmp_.path();
    // Each pass adds 41 bytes, a slash and 40 letters: from 20 bytes the path grows to 61, 102,
    // 143, 184 and stops at 225.
    while (deep.native().size() < 200)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    ::chmod(deep.c_str(), 0700);
    setRuntimeDir(deep);
    NamedEvent listener("/opt/tarsk/bin/Tarsk bus");
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(signalEvent("/opt/tarsk/bin/Tarsk bus", "from the child") == 1 ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The child has already exited, so the signal must have been kept for the listener.
    EXPECT_EQ(listener.receive(5s), "from the child");

    // Another runtime folder of the same length hears none of it.
    fs::path other = deep.parent_path() / std::string(deep.filename().native().size(), 'o');
    fs::create_directories(other);
    ::chmod(other.c_str(), 0700);
    // The first listener is still alive, so the count of 0 below shows that folders are told apart
    // by more than their length.
    setRuntimeDir(other);
    EXPECT_EQ(signalEvent("/opt/tarsk/bin/Tarsk bus", "elsewhere"), 0);
}

TEST_F(IpcTest, StaleSocketsOfGoneListenersAreRemoved) {
    { NamedEvent gone("stale"); }
    // A listener that died without cleaning up leaves its socket file.
    fs::path dir = tmp_ / (safeName("stale") + ".event");
    fs::path stale = dir / "99999-0";
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, stale.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    // Closing a bound Unix socket does not remove its file, which is what makes it stale.
    ASSERT_TRUE(fs::exists(stale));
    NamedEvent live("stale");
    // Only the live listener is counted, not the leftover file.
    EXPECT_EQ(signalEvent("stale", "x"), 1);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(live.receive(1s), "x");
}

}  // namespace
