#include "tavro/transport/tests/TransportFixture.h"

#include "platform/ini/IniFile.h"
#include "testkit/QuoteServer.h"

#include <cstring>

namespace tavro::test {
namespace {

constexpr int64_t kDay = 864000000000LL;

class LineTest : public TransportTest {
protected:
    LineTest() {
        // Loopback answers in well under a second; TestTimeout keeps a dead
        // or stalled server short.
        dir_.write("install/etc/Tavro.ini", "[TestSettings]\r\nResponseThreshold=1000\r\nTestTimeout=1500\r\n");
        fast_.setLoad(10);
        loaded_.setLoad(80);
    }
    TransportOptions clocked() {
        TransportOptions o = options();
        o.utcFileTime = [this] { return now_.load(); };
        return o;
    }
    // Runs the test over `text` and returns the servers in their new order.
    std::vector<ServerEntry> run(const std::string& text) {
        CHQSocket t(clocked());
        t.Configure(settings(text), true);
        t.RunLineTest();
        return t.settings().servers;
    }
    static std::string name(const ServerEntry& e) { return std::string(e.host) + ":" + e.port; }
    platform::IniFile userIni() { return platform::IniFile(dir_ / "user/etc/Tavro.ini"); }
    size_t connections() { return fast_.connectionCount() + loaded_.connectionCount(); }

    testkit::QuoteServer fast_, loaded_;
    std::string dead_ = "127.0.0.1:" + std::to_string(deadPort());
    std::atomic<int64_t> now_{133000000000000000LL};
};

TEST_F(LineTest, RanksByGradeWithinGroupsAndCachesTheResult) {
    const std::string text = loaded_.address() + "," + dead_ + "," + fast_.address();
    auto ranked = run(text);
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_EQ(name(ranked[0]), fast_.address());
    EXPECT_EQ(ranked[0].grade, 9);
    EXPECT_EQ(ranked[0].group, 1);
    EXPECT_EQ(name(ranked[1]), loaded_.address());  // load 80 at threshold 80
    EXPECT_EQ(ranked[1].grade, 5);
    EXPECT_EQ(name(ranked[2]), dead_);
    EXPECT_EQ(ranked[2].grade, 0);
    EXPECT_EQ(ranked[2].group, kFailedGroup);
    // Three pings of 64, 512 and 4096 bytes each.
    ASSERT_EQ(fast_.countOfType(59), 3u);

    // The cache lands in the user's copy; the installation stays as it was.
    auto ini = userIni();
    EXPECT_EQ(ini.readString("TavroTest", "ServersList"), text);
    int64_t when = 0;
    ASSERT_TRUE(ini.readStruct("TavroTest", "LastTestTime", when));
    EXPECT_EQ(when, now_.load());
    auto bytes = ini.readStruct("TavroTest", "LastTestResult", 3 * sizeof(ServerEntry));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::memcmp(bytes->data(), ranked.data(), bytes->size()), 0);
    EXPECT_EQ(ini.readInt("TestSettings", "TestTimeout"), 1500);  // copied from the installation
    EXPECT_EQ(dir_.read("install/etc/Tavro.ini"), "[TestSettings]\r\nResponseThreshold=1000\r\nTestTimeout=1500\r\n");

    // Within TestInterval and for the same text the cache is the ranking.
    const size_t before = connections();
    auto cached = run(text);
    EXPECT_EQ(connections(), before);
    ASSERT_EQ(cached.size(), 3u);
    EXPECT_EQ(std::memcmp(cached.data(), ranked.data(), 3 * sizeof(ServerEntry)), 0);

    // Expired, or another server text: test again.
    now_ += 7 * kDay + 1;
    run(text);
    EXPECT_GT(connections(), before);
    const size_t after = connections();
    run(fast_.address() + "," + loaded_.address());
    EXPECT_GT(connections(), after);
}

TEST_F(LineTest, ForcingTestCountsDown) {
    const std::string text = fast_.address() + "," + loaded_.address();
    run(text);
    auto ini = userIni();
    ini.writeInt("TestSettings", "ForcingTest", 2);
    ini.save();
    size_t n = connections();
    run(text);
    EXPECT_GT(connections(), n);
    EXPECT_EQ(userIni().readInt("TestSettings", "ForcingTest"), 1);
    n = connections();
    run(text);
    EXPECT_GT(connections(), n);
    EXPECT_EQ(userIni().readInt("TestSettings", "ForcingTest"), 0);
    n = connections();
    run(text);
    EXPECT_EQ(connections(), n);
}

TEST_F(LineTest, GroupsOutrankGradesAndOneServerIsNeverTested) {
    testkit::QuoteServer slow;
    slow.setPingDelay(std::chrono::milliseconds(400));  // mean 400 ms > 300
    dir_.write("user/etc/Tavro.ini", "[TestSettings]\r\nTestTimeout=3000\r\nResponseThreshold=300\r\n");
    auto ranked = run(slow.address() + ";" + fast_.address());
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(name(ranked[0]), slow.address());
    EXPECT_EQ(ranked[0].grade, 5);
    EXPECT_EQ(name(ranked[1]), fast_.address());
    EXPECT_EQ(ranked[1].grade, 9);
    EXPECT_EQ(ranked[1].group, 2);

    const size_t n = fast_.connectionCount();
    auto one = run(fast_.address());
    EXPECT_EQ(fast_.connectionCount(), n);
    EXPECT_EQ(one[0].grade, 0);
}

TEST_F(LineTest, AServerThatDoesNotAnswerInTimeFails) {
    testkit::QuoteServer stalled;
    stalled.setStalled(true);
    dir_.write("user/etc/Tavro.ini", "[TestSettings]\r\nTestTimeout=1500\r\nResponseThreshold=1000\r\n");
    auto ranked = run(stalled.address() + "," + fast_.address());
    EXPECT_EQ(name(ranked[0]), fast_.address());
    EXPECT_EQ(name(ranked[1]), stalled.address());
    EXPECT_EQ(ranked[1].group, kFailedGroup);
    // A cached ranking whose first server failed is not reused.
    dir_.write("user/etc/Tavro.ini", "[TestSettings]\r\nTestTimeout=1500\r\n");
    fast_.setStalled(true);
    auto failed = run(stalled.address() + "," + fast_.address());
    EXPECT_EQ(failed[0].group, kFailedGroup);
    fast_.setStalled(false);
    const size_t n = fast_.connectionCount();
    run(stalled.address() + "," + fast_.address());
    EXPECT_GT(fast_.connectionCount(), n);
}

}  // namespace
}  // namespace tavro::test
