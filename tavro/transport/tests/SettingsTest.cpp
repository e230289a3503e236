#include "tavro/transport/ConnectInfo.h"
#include "tavro/transport/ConnectSettings.h"
#include "tavro/transport/HQSocket.h"

#include "platform/paths/Paths.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace tavro {
namespace {

std::string hostOf(const ServerEntry& e) { return std::string(e.host); }
std::string portOf(const ServerEntry& e) { return std::string(e.port); }

TEST(ServerList, GroupsKeepTheirOrderAndEntriesAreCleaned) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> entries;  // in order (one per group)
        std::vector<int32_t> groups;
    };
    const Case cases[] = {
        {"h1:1;h2:2;h3:3", {{"h1", "1"}, {"h2", "2"}, {"h3", "3"}}, {1, 2, 3}},
        {" h1 : 80 ", {{"h1", "80"}}, {1}},
        {"h1", {{"h1", "443"}}, {1}},
        {"a\r\n:9;\tb:8", {{"a", "9"}, {"\tb", "8"}}, {1, 2}},
        {"", {{"", "443"}}, {1}},
        {"a:1;", {{"a", "1"}, {"", "443"}}, {1, 2}},
    };
    for (const auto& c : cases) {
        auto servers = ParseServerText(c.text, 7);
        ASSERT_EQ(servers.size(), c.entries.size()) << c.text;
        for (size_t i = 0; i < servers.size(); ++i) {
            EXPECT_EQ(hostOf(servers[i]), c.entries[i].first) << c.text;
            EXPECT_EQ(portOf(servers[i]), c.entries[i].second) << c.text;
            EXPECT_EQ(servers[i].group, c.groups[i]) << c.text;
            EXPECT_EQ(servers[i].grade, 0);
            EXPECT_EQ(servers[i].reserved, 0.0);
        }
    }
}

TEST(ServerList, ShufflesWithinAGroupOnly) {
    // Group 1 = a, b, c, d (shuffled); group 2 = e; a trailing comma adds an
    // empty entry to group 2.
    std::set<std::string> firstOrders;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        auto s = ParseServerText("a:1,b:2,c:3,d:4;e:5,", seed);
        ASSERT_EQ(s.size(), 6u);
        std::string order;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s[i].group, 1);
            order += hostOf(s[i]);
        }
        std::string sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, "abcd");
        firstOrders.insert(order);
        std::multiset<std::string> tail{hostOf(s[4]), hostOf(s[5])};
        EXPECT_EQ(tail, (std::multiset<std::string>{"e", ""}));
        EXPECT_EQ(s[4].group, 2);
        EXPECT_EQ(s[5].group, 2);
    }
    EXPECT_GT(firstOrders.size(), 1u) << "the order inside a group should vary with the seed";
}

TEST(ServerList, OverlongHostsAndPortsAreCutToTheirFields) {
    auto s = ParseServerText(std::string(60, 'h') + ":123456789", 1);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(hostOf(s[0]), std::string(39, 'h'));
    EXPECT_EQ(portOf(s[0]), "1234567");
}

ConnectInfo makeInfo(const char* servers, int32_t idCount) {
    ConnectInfo info;
    std::memset(&info, 0, sizeof info);
    std::strcpy(info.servers, servers);
    info.clientType = 80;
    info.idCount = idCount;
    for (int i = 0; i < idCount; ++i)
        info.ids[i] = 5 + i;
    std::strcpy(info.user, "u");
    info.proxyKind = kProxySocks5;
    std::strcpy(info.proxyHost, "127.0.0.1");
    std::strcpy(info.proxyPort, "1080");
    std::strcpy(info.proxyUser, "pu");
    std::strcpy(info.proxyPassword, "pp");
    std::strcpy(info.proxyDomain, "d");
    info.autoReconnect = 1;
    return info;
}

TEST(ConnectSettings, CopiesTheHostRecord) {
    auto s = CHQConnectSettings::InitFromConnectInfo(makeInfo("a:1;b:2", 2));
    EXPECT_EQ(s.serverCount, 2);
    EXPECT_EQ(s.serverText, "a:1;b:2");
    EXPECT_EQ(s.clientType, 80);
    EXPECT_EQ(s.ids, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(s.userName, "u");
    EXPECT_EQ(s.proxyKind, kProxySocks5);
    EXPECT_EQ(s.proxyHost, "127.0.0.1");
    EXPECT_EQ(s.proxyPort, "1080");
    EXPECT_EQ(s.proxyUser, "pu");
    EXPECT_EQ(s.proxyPassword, "pp");
    EXPECT_EQ(s.proxyDomain, "d");
    EXPECT_EQ(s.autoReconnect, 1);

    auto none = CHQConnectSettings::InitFromConnectInfo(makeInfo("a:1", 0));
    EXPECT_TRUE(none.ids.empty());
    // Assigning a record without ids keeps the ids held before.
    s.AssignConnectInfo(makeInfo("c:3", 0));
    EXPECT_EQ(s.ids, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(s.serverCount, 1);
}

TEST(ConnectSettings, UnterminatedFieldsAreReadWithinTheirBounds) {
    ConnectInfo info = makeInfo("a:1", 1);
    std::memset(info.user, 'x', sizeof info.user);
    std::memset(info.proxyHost, 'y', sizeof info.proxyHost);
    auto s = CHQConnectSettings::InitFromConnectInfo(info);
    EXPECT_EQ(s.userName, std::string(32, 'x'));
    EXPECT_EQ(s.proxyHost, std::string(40, 'y'));
}

TEST(ConnectSettings, ConfiguredAddressReplacesTheListUnlessServersAreKept) {
    testkit::TempDir dir;
    dir.write("install/etc/Tavro.ini", "[Connection]\r\nAddress=x:1;y:2;z:3\r\n");
    platform::paths::setInstallRoot(dir / "install");
    platform::paths::setUserDir(dir / "user");
    CHQConnectSettings settings;
    settings.serverText = "a:1";
    settings.ParseServerList();

    CHQSocket own;
    own.Configure(settings, false);
    EXPECT_EQ(own.serverCount(), 3);
    EXPECT_EQ(hostOf(own.settings().servers[0]), "x");
    CHQSocket test;
    test.Configure(settings, true);
    ASSERT_EQ(test.serverCount(), 1);
    EXPECT_EQ(hostOf(test.settings().servers[0]), "a");

    // The user's copy wins over the installation's.
    dir.write("user/etc/Tavro.ini", "[Connection]\r\nAddress=\r\n");
    CHQSocket user;
    user.Configure(settings, false);
    EXPECT_EQ(user.serverCount(), 1);
    platform::paths::setInstallRoot({});
    platform::paths::setUserDir({});
}

}  // namespace
}  // namespace tavro
