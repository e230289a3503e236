/*
 * Checks the bus at two levels: the byte format alone, and delivery through real sockets within
 * one process. The fixture gives the delivery tests a runtime folder of their own, apart from that
 * of running programs. Signals queue in the listener's socket, so a test can send first and
 * receive afterwards in the same thread.
 */
#include "platform/ipc/Bus.h"

#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

namespace fs = std::filesystem;
using namespace platform::ipc;
using namespace std::chrono_literals;

namespace {

class BusTest : public ::testing::Test {
protected:
    // The mode has to be set before the folder is used, because ensurePrivateDir() refuses one
    // that group or others may enter.
    void SetUp() override {
        ::chmod(tmp_.path().c_str(), 0700);
        setRuntimeDir(tmp_.path());
    }
    void TearDown() override { setRuntimeDir({}); }
    testkit::TempDir tmp_{"bus"};
};

TEST(BusMessages, RoundTripTheirFieldsAndText) {
    BusMessage m;
    m.name = "2022";
    m.wParam = -1;
    // Eight different bytes, so one that is lost or out of place shows.
    m.lParam = 0x1122334455667788;
    m.text = "Tarsk V2012 [窗口 3]";
    const std::string bytes = encodeBusMessage(m);
    auto back = decodeBusMessage(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, m.name);
    EXPECT_EQ(back->wParam, m.wParam);
    EXPECT_EQ(back->lParam, m.lParam);
    EXPECT_EQ(back->text, m.text);
}

TEST(BusMessages, AnythingButOneWholeMessageIsRefused) {
    BusMessage m;
    m.name = "WM_KRM_APP_EXIT";
    m.lParam = 1;
    const std::string good = encodeBusMessage(m);
    std::string longName = good;
    // Index 4 is the low byte of the length, straight after the four magic bytes; 200 is over the
    // 128 allowed.
    longName[4] = static_cast<char>(200);  // name length past the limit
    std::string hugeText = good;
    // good carries no text, so its last four bytes are the text length; lowest byte first, they
    // now say 0x7FFFFFFF.
    hugeText.replace(hugeText.size() - 4, 4, std::string("\xff\xff\xff\x7f", 4));
    // Zero bytes inside a literal need an explicit length, or the string would end at the first.
    // In the "empty name" case the 20 zeros fill both parameters and the text length, so the name
    // alone is wrong.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"other magic", "XXXX" + good.substr(4)},
        {"truncated", good.substr(0, good.size() - 1)},
        {"trailing bytes", good + "x"},
        {"empty name", std::string("TKB1\0\0", 6) + std::string(20, '\0')},
        {"name length past the limit", longName},
        {"text length past the limit", hugeText},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(decodeBusMessage(c.bytes, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    BusMessage tooLong = m;
    tooLong.text.assign(kMaxBusText + 1, 'x');
    EXPECT_THROW(encodeBusMessage(tooLong), IpcError);
    tooLong = m;
    tooLong.name.clear();
    EXPECT_THROW(encodeBusMessage(tooLong), IpcError);
}

TEST(BusNames, FollowTheInstallationRoot) {
    testkit::TempDir a("root-a"), b("root-b");
    fs::create_directory(a / "bin");
    EXPECT_EQ(busName(a.path()), busName(a / "bin" / ".."));
    EXPECT_NE(busName(a.path()), busName(b.path()));
}

TEST_F(BusTest, MessagesReachEveryListenerAndBadOnesAreReportedAndSkipped) {
    std::vector<std::string> reports;
    BusListener one("bus:/opt/tarsk", [&](const std::string& r) { reports.push_back(r); });
    // Without a report function, skipping a bad message must still work.
    BusListener two("bus:/opt/tarsk", nullptr);
    BusListener other("bus:/opt/other", nullptr);
    BusMessage m;
    m.name = "2023";
    EXPECT_EQ(broadcast("bus:/opt/tarsk", m), 2);

    // A malformed payload on the same event, then a good message.
    EXPECT_EQ(signalEvent("bus:/opt/tarsk", "not a message"), 2);
    m.name = "2022";
    m.text = "caption";
    broadcast("bus:/opt/tarsk", m);

    auto first = one.receive(1s);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "2023");
    // This call steps over the malformed signal. signalEvent() gave that one a valid marker, so it
    // gets as far as decodeBusMessage() and causes the single report.
    auto second = one.receive(1s);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "2022");
    EXPECT_EQ(second->text, "caption");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("not a bus message"), std::string::npos);

    EXPECT_EQ(two.receive(1s)->name, "2023");
    EXPECT_FALSE(other.receive(10ms));
}

// Another user's message is reported and skipped. Only root can speak as
// two users: it listens as "nobody" and sends as itself.
TEST_F(BusTest, AnotherUsersMessageIsReportedAndSkipped) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to speak as two users";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // The listener starts as nobody, and ensurePrivateDir() then wants the folder to be nobody's
    // own.
    ASSERT_EQ(::chown(tmp_.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    // Switches the effective user for one scope. The real user stays root, which is what allows
    // the way back.
    struct AsNobody {
        explicit AsNobody(uid_t uid) { EXPECT_EQ(::seteuid(uid), 0); }
        ~AsNobody() { EXPECT_EQ(::seteuid(0), 0); }
    };
    std::string reported;
    std::unique_ptr<BusListener> listener;
    {
        AsNobody as(nobody->pw_uid);
        listener = std::make_unique<BusListener>("bus:/x", [&](const std::string& r) { reported = r; });
    }
    // Root reaches the socket past the folder's mode, as signalEvent would.
    BusMessage m;
    m.name = "2023";
    // signalEvent() cannot send this: run as root, it would refuse a folder that belongs to
    // nobody. The leading marker is therefore put on by hand.
    const std::string payload = "E" + encodeBusMessage(m);
    int sent = 0;
    for (const auto& entry : fs::directory_iterator(tmp_ / (safeName("bus:/x") + ".event"))) {
        int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, entry.path().c_str(), sizeof addr.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::send(fd, payload.data(), payload.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(payload.size()))
            ++sent;
        ::close(fd);
    }
    ASSERT_EQ(sent, 1);
    // receive() compares the sender with the effective user at that moment, so it has to run as
    // nobody; as root it would accept root's message.
    AsNobody as(nobody->pw_uid);
    EXPECT_FALSE(listener->receive(200ms));
    EXPECT_NE(reported.find("another user"), std::string::npos) << reported;
    listener.reset();
}

}  // namespace
