#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "outside/cache/ZrCache.h"
#include "shell/tests/ShellFakes.h"
#include "shell/uConfiguration.h"
#include "shell/uZrNimraHelper.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace {

using namespace shell;

using namespace shelltest;

// A messaging client that records its settings and lets the test raise its events.
class FakeNimraClient : public TZrRefCounted, public IBaseNimraClient {
public:
    std::string GetNimraAddress() override { return address; }
    void SetNimraAddress(const std::string& v) override { address = v, log("address " + v); }
    std::string GetConnectedAddress() override { return "c"; }
    std::uint16_t GetNimraPort() override { return port; }
    void SetNimraPort(std::uint16_t v) override { port = v, log("port " + std::to_string(v)); }
    void SetSessionId(const std::string& v) override { log("session " + v); }
    std::string GetUserID() override { return {}; }
    void SetUserID(const std::string& v) override { log("user " + v); }
    bool GetSingleLink() override { return false; }
    void SetSingleLink(bool) override {}
    bool GetConnected() override { return false; }
    std::int32_t GetReserved() override { return 0; }
    void SetReserved(std::int32_t) override {}
    bool GetProxyEnabled() override { return proxy; }
    void SetProxyEnabled(bool v) override { proxy = v, log(std::string("proxy ") + (v ? "on" : "off")); }
    std::string GetProxyVersion() override { return version; }
    void SetProxyVersion(const std::string& v) override { version = v, log("version " + v); }
    std::string GetProxyServer() override { return "ps"; }
    void SetProxyServer(const std::string& v) override { log("proxy server " + v); }
    std::uint16_t GetProxyPort() override { return 1080; }
    void SetProxyPort(std::uint16_t v) override { log("proxy port " + std::to_string(v)); }
    void SetAuthDomain(const std::string& v) override { log("domain " + v); }
    void SetAuthUserName(const std::string& v) override { log("auth user " + v); }
    void SetAuthPassword(const std::string& v) override { log("auth password " + v); }
    bool GetAutoReConnect() override { return true; }
    void SetAutoReConnect(bool) override {}
    std::int32_t GetReconnectInterval() override { return 0; }
    void SetReconnectInterval(std::int32_t v) override { log("reconnect " + std::to_string(v)); }
    std::int32_t GetReconnectRounds() override { return 0; }
    void SetReconnectRounds(std::int32_t) override {}
    double GetConnectTime() override { return 46008.5; }  // 2025-12-17 12:00:00
    double GetLastReceiveTime() override { return 0; }
    double GetLastSendTime() override { return 0; }
    bool GetCompressorEnabled(std::int32_t) override { return false; }
    void SetCompressorEnabled(std::int32_t, bool) override {}
    bool GetEncoderEnabled(std::int32_t) override { return false; }
    void SetEncoderEnabled(std::int32_t, bool) override {}
    std::string GetNegotiatedKey(std::int32_t) override { return {}; }
    bool Connect(bool) override {
        log("connect");
        return true;
    }
    void Disconnect() override { log("disconnect"); }
    bool PostMessage(msgframe::TBaseNimraRequestMessage&) override { return false; }
    void AddMessageListener(TNimraMessageHandler, void*) override {}
    void RemoveMessageListener(void*) override {}
    std::int32_t SendMessage(msgframe::TBaseNimraRequestMessage&, std::int32_t, msgframe::TBaseNimraMessage&) override {
        return -1;
    }
    bool SubscribeInfo(std::uint16_t, std::uint8_t, ISubscribeTopic*, ISubscribeContent*) override { return false; }
    bool CancelSubscribeInfo(std::uint16_t, std::uint8_t) override { return false; }
    bool CombinedSubscribe() override { return false; }
    std::int32_t NetTest(std::int32_t) override { return -1; }
    void Free() override { log("free"); }
    ISubscriber* GetSubscriber(std::int32_t) override { return nullptr; }
    std::int32_t CreateSubscriber(std::uint8_t) override { return -1; }
    IPublisher* CreatePublisher() override { return nullptr; }
    TNimraNotifyEvent GetOnConnect() override { return onConnect; }
    void SetOnConnect(TNimraNotifyEvent v) override { onConnect = std::move(v); }
    TNimraNotifyEvent GetOnDisConnect() override { return onDisConnect; }
    void SetOnDisConnect(TNimraNotifyEvent v) override { onDisConnect = std::move(v); }
    TNimraSocketErrorEvent GetOnSocketError() override { return onSocketError; }
    void SetOnSocketError(TNimraSocketErrorEvent v) override { onSocketError = std::move(v); }
    TNimraAutoReConnectedEvent GetOnAutoReConnected() override { return onAutoReConnected; }
    void SetOnAutoReConnected(TNimraAutoReConnectedEvent v) override { onAutoReConnected = std::move(v); }
    TNimraAutoReConnectFailedEvent GetOnAutoReConnectFailed() override { return onFailed; }
    void SetOnAutoReConnectFailed(TNimraAutoReConnectFailedEvent v) override { onFailed = std::move(v); }
    TNimraSubInfoAvailableEvent GetOnSubInfoAvailable() override { return onSubInfo; }
    void SetOnSubInfoAvailable(TNimraSubInfoAvailableEvent v) override { onSubInfo = std::move(v); }

    void log(const std::string& s) {
        std::lock_guard lock(m);
        calls.push_back(s);
    }
    std::vector<std::string> snapshot() {
        std::lock_guard lock(m);
        return calls;
    }
    std::mutex m;
    std::vector<std::string> calls;
    std::string address, version;
    std::uint16_t port = 0;
    bool proxy = false;
    TNimraNotifyEvent onConnect, onDisConnect;
    TNimraSocketErrorEvent onSocketError;
    TNimraAutoReConnectedEvent onAutoReConnected;
    TNimraAutoReConnectFailedEvent onFailed;
    TNimraSubInfoAvailableEvent onSubInfo;
};

class NimraHookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        session->id = "sid";
        ctx->session = session;
        ctx->configuration = ZrPtr<IZrConfiguration>(&cfg);
    }
    ZrPtr<FakeSession> session = zrMake<FakeSession>();
    TZrConfiguration cfg{nullptr};
    ZrPtr<FakeContext> ctx = zrMake<FakeContext>();
    ZrPtr<FakeNimraClient> fake = zrMake<FakeNimraClient>();
    ZrPtr<IBaseNimraClient> client;
    TZrNimraHookup hookup;
};

TEST_F(NimraHookupTest, TheStartThreadConfiguresAndConnectsTheClient) {
    session->servers = {{"NimraServer", "push.example:8443"}};
    TZrProxySetting p;
    p.FEnabled = true;
    p.FProxyType = ptHttp;
    p.FProxyServerAddress = "proxy";
    p.FProxyServerPort = 3128;
    p.FDomain = "D";
    p.FUserName = "me";
    p.FPassword = "pw";
    cfg.SetProxySetting(p);
    hookup.CreateNimraHookup(client, ctx.get(), [&] { return ZrPtr<IBaseNimraClient>(fake); });
    hookup.WaitForStart();
    EXPECT_EQ(fake->snapshot(), (std::vector<std::string>{
                                    "disconnect", "proxy on", "version Http", "proxy server proxy", "proxy port 3128",
                                    "domain D", "auth user me", "auth password pw", "address push.example", "port 8443",
                                    "user u1", "session sid", "reconnect 15", "connect"}));
    hookup.FreeNimraClient(client);
    EXPECT_EQ(fake->snapshot().back(), "free");
    EXPECT_EQ(client, nullptr);
}

TEST_F(NimraHookupTest, ServerEntriesAndProxyNames) {
    struct Case {
        const char* entry;
        const char* address;
        std::uint16_t port;
    } cases[] = {{"push.example", "push.example", 443}, {"h:8443", "h", 8443}, {"h:x", "h", 0}};
    for (const Case& c : cases) {
        session->servers = {{"NimraServer", c.entry}};
        TZrNimraSettings s = NimraSettingsFromContext(ctx.get());
        EXPECT_TRUE(s.HasServer);
        EXPECT_EQ(s.Address, c.address);
        EXPECT_EQ(s.Port, c.port);
    }
    EXPECT_EQ(NimraProxyVersion(ptSockIV), "Socks4");
    EXPECT_EQ(NimraProxyVersion(ptSockV), "Socks5");
    EXPECT_EQ(NimraProxyVersion(ptDirect), "Direct");

    // Without a server entry the client is set up but not connected.
    session->servers.clear();
    hookup.CreateNimraHookup(client, ctx.get(), [&] { return ZrPtr<IBaseNimraClient>(fake); });
    hookup.WaitForStart();
    EXPECT_EQ(fake->snapshot(), (std::vector<std::string>{"disconnect", "proxy off"}));
    hookup.FreeNimraClient(client);
}

TEST_F(NimraHookupTest, TheBroadcasterFansEventsOutAndHandsTheErrorCodeBack) {
    auto b = zrMake<TZrNimraEventsBroadCastImpl>(fake);
    EXPECT_EQ(b->RegisterNimraEvent(nullptr), -1);
    std::vector<std::string> seen;
    const std::int32_t first = b->RegisterNimraEvent([&](TZrNimraEventFlag f, void* p) {
        seen.push_back("1:" + std::to_string(f));
        if (f == sefOnSocketError)
            *static_cast<std::int32_t*>(p) = 0;
    });
    EXPECT_EQ(first, 0);
    const std::int32_t second = b->RegisterNimraEvent([&](TZrNimraEventFlag f, void* p) {
        seen.push_back("2:" + std::to_string(f));
        if (f == sefOnSubInfoAvailable)
            seen.push_back("no " + std::to_string(static_cast<TZrNimraSubInfo*>(p)->SubscriptionNo));
    });
    EXPECT_EQ(second, 1);
    fake->onConnect(fake.get());
    std::int32_t code = 10054;
    fake->onSocketError(fake.get(), code);
    EXPECT_EQ(code, 0);
    msgframe::TMemoryStream content;
    fake->onSubInfo(fake.get(), content, 7);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:0", "2:0", "1:2", "2:2", "1:5", "2:5", "no 7"}));

    // A callback that unregisters another while events fly does not break the walk.
    b->UnRegisterNimraEvent(first);
    b->UnRegisterNimraEvent(99);
    seen.clear();
    bool flag = false;
    fake->onFailed(fake.get(), flag);
    EXPECT_EQ(seen, std::vector<std::string>{"2:4"});

    b->Detach();
    EXPECT_FALSE(fake->onConnect);
    EXPECT_EQ(b->RegisterNimraEvent([](TZrNimraEventFlag, void*) {}), 2);  // ids are never reused
}

TEST_F(NimraHookupTest, StatusCountersChangeOnlyOnTheMainThread) {
    platform::MsgTarget main;
    auto cache = zrMake<cachelib::TZrCache>();
    auto b = zrMake<TZrNimraEventsBroadCastImpl>(fake);
    cache->SetObject("IZrNimraEventsBroadcast", ZrPtr<IZrNimraEventsBroadcast>(b.get()));
    TZrNimraStatusModel model(main.handle());
    model.Attach(cache.get());
    std::thread client([&] {
        fake->onDisConnect(fake.get());
        fake->onConnect(fake.get());
        fake->onDisConnect(fake.get());
    });
    client.join();
    EXPECT_EQ(model.Count(sefOnDisConnect), 0);  // not yet applied
    EXPECT_EQ(model.ConnectInfoText(), "Connected: True");
    main.pump();
    EXPECT_EQ(model.Count(sefOnDisConnect), 2);
    EXPECT_EQ(model.Count(sefOnConnect), 1);
    EXPECT_EQ(model.ConnectInfoText(), "Connected: False");
    model.Detach();
    fake->onConnect(fake.get());
    main.pump();
    EXPECT_EQ(model.Count(sefOnConnect), 1);
    b->Detach();
}

TEST_F(NimraHookupTest, StatusPages) {
    fake->address = "a";
    fake->port = 443;
    EXPECT_EQ(
        NimraConnectionLines(fake.get()),
        (std::vector<std::string>{"NimraAddr:         a", "Port:            443", "ConnectedAddr:   c",
                                  "ProxyEnabled:    False", "ConnectTime:     2025-12-17 12:00:00",
                                  "LastReceiveTime: 1899-12-30 00:00:00", "LastSendTime:    1899-12-30 00:00:00"}));
    EXPECT_TRUE(NimraConnectionLines(nullptr).empty());
    EXPECT_TRUE(NimraSubscriptionLines(fake.get()).empty());
}

TEST_F(NimraHookupTest, AMissingLibraryIsReportedByName) {
    testkit::TempDir empty{"nimrabin"};
    try {
        hookup.CreateNimraHookup(client, ctx.get(), empty.path());
        FAIL() << "loaded";
    } catch (const platform::DynLibError& e) {
        EXPECT_STREQ(e.what(), "cant load DLL: \"NimraClient.dll\"");
    }
    EXPECT_EQ(client, nullptr);
}

TEST_F(NimraHookupTest, TheRealLibraryGivesAClient) {
    const std::filesystem::path bin = testkit::binDir();
    if (!std::filesystem::exists(bin / "libNimraClient.so"))
        GTEST_SKIP() << "libNimraClient.so not built";
    hookup.CreateNimraHookup(client, ctx.get(), bin);
    ASSERT_NE(client, nullptr);
    hookup.WaitForStart();  // no server entry: configured, not connected
    EXPECT_FALSE(client->GetConnected());
    auto b = zrMake<TZrNimraEventsBroadCastImpl>(client);
    b->Detach();
    hookup.FreeNimraClient(client);
}

}  // namespace
