#include <gtest/gtest.h>

#include "outside/tools/Tools.h"
#include "platform/ini/IniFile.h"
#include "shell/tests/ShellFakes.h"
#include "shell/uConfiguration.h"
#include "shell/uZrTavroHelper.h"
#include "testkit/TempDir.h"

namespace {

using namespace shell;

using namespace shelltest;

// Records every call as a line.
class FakeTavro : public TZrRefCounted, public ITavro {
public:
    void SetServerAddress(const std::string& v) override { address = v, log("address " + v); }
    std::string GetServerAddress() override { return address; }
    void SetServerPort(const std::string& v) override { port = v, log("port " + v); }
    std::string GetServerPort() override { return port; }
    void SetUserName(const std::string& v) override { log("user " + v); }
    void SetMarketRights(const std::vector<std::int32_t>& v) override {
        std::string s = "markets";
        for (int i : v)
            s += " " + std::to_string(i);
        log(s);
    }
    void SetUseProxy(bool v) override { log(std::string("proxy ") + (v ? "on" : "off")); }
    void SetProxyServer(const std::string& v) override { log("proxy server " + v); }
    void SetProxyPort(const std::string& v) override { log("proxy port " + v); }
    void SetProxyPassword(const std::string& v) override { log("proxy password " + v); }
    void SetProxyDomain(const std::string& v) override { log("proxy domain " + v); }
    void SetProxyUserName(const std::string& v) override { log("proxy user " + v); }
    void SetProxyType(const std::string& v) override { log("proxy type " + v); }
    void SetClientType(std::int32_t v) override { log("client " + std::to_string(v)); }
    void SetAutoReconnect(bool v) override { log(std::string("reconnect ") + (v ? "on" : "off")); }
    void Connect() override { log("connect"); }
    void Disconnect() override { log("disconnect"); }
    bool IsConnected() override { return false; }
    void SetOnDisconnected(TTavroNotifyEvent h) override {
        onDisconnected = std::move(h);
        log(onDisconnected ? "handler" : "no handler");
    }
    void SetOnLogin(TTavroLoginEvent) override {}
    TTavroLoginEvent GetOnLogin() override { return {}; }
    void SetOnLEDChanged(TTavroLEDChanged, void*) override {}
    void SetCallBack(ICallBack*) override {}
    ICallBack* GetCallBack() override { return nullptr; }
    void AttachObserver(IZrObserver*) override {}
    void DetachObserver(IZrObserver*) override {}
    TZrSymbolDataDynArray GetWatchList() override { return {}; }
    std::int32_t RequestHisData(IZrObserver*) override { return 0; }
    void RequestInitCondition(IZrObserver*) override {}
    void RequestRangedRankList(IZrObserver*, const std::string&, std::int32_t, std::int32_t, std::int32_t) override {}
    void RequestTop8Data(IZrTop8*) override {}
    void WakeRankingPoll() override {}

    void log(const std::string& s) { calls.push_back(s); }
    std::vector<std::string> calls;
    std::string address, port;
    TTavroNotifyEvent onDisconnected;
};

TEST(TavroMarketsTest, MarketListsAndLevel2) {
    struct Case {
        std::set<std::string> rights;
        std::vector<std::int32_t> markets;
        bool level2;
    } cases[] = {
        {{}, {1}, false},
        {{"F_FXRQ"}, {1, 5, 6}, false},
        {{"F_CFFRQ", "F_WH_CFF"}, {1, 5, 5}, false},
        {{"F_TICKCOUNT"}, {1}, true},
        {{"1000", "4001", "F_DQ_IB", "F_IBRQ"}, {1, 2, 9, 11, 40, 140}, true},
    };
    for (const Case& c : cases) {
        auto p = zrMake<FakePrincipal>(c.rights);
        EXPECT_EQ(TavroMarketRights(p.get()), c.markets);
        EXPECT_EQ(IsLevel2User(p.get()), c.level2);
    }
}

TEST(TavroMarketsTest, ServerLists) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"[a:1,b:2][c]", "a,b,c"},
        {"[h1:8000|h2:8001]", "h1,h2"},
        {"host1,host2", "host1,host2"},
        {"h:1", "h"},
        {"", ""},
        {"x[a]y[b", "a"},
        {"]a[b]", "b"},
        {"[a b:1]", "\"a b\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseServerList(c.in), c.out) << c.in;
}

class TavroHookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        tools::Configure({dir / "inst", dir / "user"});
        ctx->session = session;
        ctx->configuration = ZrPtr<IZrConfiguration>(&cfg);
        ctx->principal = zrMake<FakePrincipal>(std::set<std::string>{"F_FXRQ"});
    }
    std::vector<std::string> create() {
        hookup.CreateTavroHookup(tavro, ctx.get(), [&] { return ZrPtr<ITavro>(fake); });
        return fake->calls;
    }
    testkit::TempDir dir{"shelltavro"};
    ZrPtr<FakeSession> session = zrMake<FakeSession>();
    TZrConfiguration cfg{nullptr};
    ZrPtr<FakeContext> ctx = zrMake<FakeContext>();
    ZrPtr<FakeTavro> fake = zrMake<FakeTavro>();
    ZrPtr<ITavro> tavro;
    TZrTavroHookup hookup;
};

TEST_F(TavroHookupTest, ConfiguresFromThePoolAndSavesTheServersAtTheEnd) {
    session->servers = {{"TavroPool", "[q1:8000;q2:8001]"}, {"TavroL2ServerPool", "l2:9000"}};
    TZrProxySetting p;
    p.FEnabled = true;
    p.FProxyType = ptHttp;
    p.FProxyServerAddress = "proxy";
    p.FProxyServerPort = 3128;
    p.FUserName = "me";
    p.FPassword = "pw";
    p.FDomain = "D";
    cfg.SetProxySetting(p);
    EXPECT_EQ(create(), (std::vector<std::string>{"handler", "address q1,q2", "port ", "user u1", "markets 1 5 6",
                                                  "proxy on", "proxy on", "proxy server proxy", "proxy port 3128",
                                                  "proxy password pw", "proxy domain D", "proxy user me",
                                                  "proxy type NoSocks", "client 80", "reconnect on", "connect"}));
    // A level-2 user's reconnection asks the level-2 pool.
    ctx->principal = zrMake<FakePrincipal>(std::set<std::string>{"F_TICKCOUNT"});
    fake->onDisconnected(fake.get());
    EXPECT_EQ(fake->address, "l2");

    fake->calls.clear();
    hookup.FinalizeTavroHookup(tavro);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"disconnect", "no handler"}));
    EXPECT_EQ(tavro, nullptr);
    platform::IniFile saved(dir / "user/Users/u1/Config/TavroConnectionInfo.Ini");
    EXPECT_EQ(saved.readString("ConnectInfo", "Address"), "l2");
    EXPECT_EQ(saved.readString("ConnectInfo", "Port"), "");
    hookup.FinalizeTavroHookup(tavro);  // nothing left to do
}

TEST_F(TavroHookupTest, WithoutAPoolTheSavedServersAreUsedAndProxyKindsMap) {
    dir.write("user/Users/u1/Config/TavroConnectionInfo.Ini", "[ConnectInfo]\r\nAddress=s1,s2\r\nPort=7000\r\n");
    TZrProxySetting p;
    p.FEnabled = true;
    p.FProxyType = ptSockV;
    cfg.SetProxySetting(p);
    auto calls = create();
    EXPECT_EQ(fake->address, "s1,s2");
    EXPECT_EQ(fake->port, "7000");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "proxy type Socks5"), calls.end());
    hookup.FinalizeTavroHookup(tavro);

    p.FProxyType = ptSockIV;
    cfg.SetProxySetting(p);
    fake = zrMake<FakeTavro>();
    calls = create();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "proxy type Socks4A"), calls.end());
    hookup.FinalizeTavroHookup(tavro);
}

TEST_F(TavroHookupTest, NoObjectNoHelper) {
    hookup.CreateTavroHookup(tavro, ctx.get(), [] { return ZrPtr<ITavro>(); });
    EXPECT_EQ(tavro, nullptr);
    EXPECT_EQ(hookup.Helper(), nullptr);
    hookup.FinalizeTavroHookup(tavro);
}

}  // namespace
