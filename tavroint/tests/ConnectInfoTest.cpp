/*
 * Fills a TTavroSettings, converts it with MakeConnectInfo and checks the resulting fixed-size
 * record: how the host list is joined and counted, where over-long input stops, and which number
 * each proxy type text gives.
 */
#include <gtest/gtest.h>

#include "tavroint/TavroIntObject.h"

#include <string>

using tavroint::MakeConnectInfo;
using tavroint::TTavroSettings;

// The count must match the hosts that remain in the joined text: the trailing commas of
// "a.example,," add no entry, so it yields 1. Spaces around a host are dropped, and a port written
// on the host wins over the common one, as 9000 does over 8601.
TEST(ConnectInfo, ServerListTakesThePortWhereAHostHasNone) {
    struct Case {
        const char* address;
        const char* port;
        const char* servers;
        int count;
    };
    const Case cases[] = {
        {"a.example,b.example", "8601", "a.example:8601,b.example:8601", 2},
        {" a.example , b.example:9000 ", "8601", "a.example:8601,b.example:9000", 2},
        {"a.example,,", "", "a.example", 1},
        {"", "8601", "", 0},
    };
    for (const Case& c : cases) {
        TTavroSettings s;
        s.ServerAddress = c.address;
        s.ServerPort = c.port;
        const ConnectInfo info = MakeConnectInfo(s);
        EXPECT_STREQ(info.servers, c.servers) << c.address;
        EXPECT_EQ(info.serverCount, c.count) << c.address;
    }
}

TEST(ConnectInfo, LongTextsAreCutToTheirFieldsAndProxyTypesMap) {
    TTavroSettings s;
    // 40 hosts of 30 bytes do not fit in 1000 bytes: whole hosts are left out.
    for (int i = 0; i < 40; ++i)
        s.ServerAddress += (i ? "," : "") + std::string(24, 'h') + std::to_string(100000 + i);
    s.UserName = std::string(40, 'u');
    s.MarketRights.assign(100, 7);
    s.UseProxy = true;
    s.ProxyType = "Socks4A";
    const ConnectInfo info = MakeConnectInfo(s);
    const std::string servers = info.servers;
    // A 33rd host would need 991 + 1 + 30 = 1022 bytes, so the list stops after 32.
    EXPECT_EQ(info.serverCount, 32);  // 32 * 31 - 1 = 991 bytes
    EXPECT_EQ(servers.size(), 991u);
    // One byte of the field stays reserved for the terminating zero.
    EXPECT_EQ(std::string(info.user).size(), sizeof info.user - 1);
    // Of the 100 market rights, the record takes 80.
    EXPECT_EQ(info.idCount, 80);
    EXPECT_EQ(info.proxyKind, 4);
    // Texts go to the client in code page 936.
    s.UserName = "张三";
    EXPECT_STREQ(MakeConnectInfo(s).user, "\xD5\xC5\xC8\xFD");
    EXPECT_EQ(tavroint::ProxyKind(false, "Socks5"), 0);
    EXPECT_EQ(tavroint::ProxyKind(true, "Socks5"), 5);
    EXPECT_EQ(tavroint::ProxyKind(true, "Socks4"), 3);
    EXPECT_EQ(tavroint::ProxyKind(true, "NoSocks"), 1);
}
