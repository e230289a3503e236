/*
 * Checks how kovra derives its server address, HTTP client, folders and user id from the host
 * around it. The tests up to the SOCKS one build a fake host context, change its servers or proxy
 * and look at what the functions return, in one case over a real loopback proxy and server. The
 * tests after it use a fixture that starts a Nimra server and client pair and takes the context
 * object out of a cache. That fixture swaps the context's Sleep for a recorder, so the number of
 * recorded waits tells how often a reconnect took place.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "core/contracts/ZrExceptions.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/tests/KovraNimraRig.h"
#include "kovra/core/tests/LoopbackHosts.h"
#include "outside/NimraAlgorithm/NimraAlgorithm.h"
#include "outside/cache/ZrCache.h"
#include "outside/tools/Tools.h"
#include "testkit/HttpServer.h"
#include "testkit/NimraServer.h"
#include "testkit/Paths.h"
#include "testkit/SocksProxy.h"
#include "testkit/TempDir.h"

using namespace kovra;
namespace fs = std::filesystem;

namespace {

// The setting is a plain public field, so a test can change it between two calls and see the next
// client follow it.
class ProxyConfiguration : public zrfakes::Configuration {
public:
    TZrProxySetting proxy;
    TZrProxySetting GetProxySetting() override { return proxy; }
};

using Context = zrfakes::BasicContext<IZrCache, zrfakes::Session, IZrUser, ProxyConfiguration>;

// Each call builds a new session, configuration and cache, so a change made by one test cannot
// reach another.
ZrPtr<Context> contextWith(std::vector<TZrServerItem> servers) {
    auto c = zrMake<Context>();
    c->session = zrMake<zrfakes::Session>("S-9");
    c->session->servers = std::move(servers);
    c->configuration = zrMake<ProxyConfiguration>();
    c->cache = zrMake<cachelib::TZrCache>();
    c->cache->SetObject("vasko", zrMake<kovra::test::LoopbackHosts>());
    return c;
}

}  // namespace

// The port survives when the scheme is cut off, and an absent server entry gives an empty address
// instead of an exception. The help page hangs on the "netserver" entry, not on "KovraServer".
TEST(ContextTest, AddressesLosePlainHttpOnly) {
    auto c = contextWith({{"KovraServer", "1.2.3.4:8080"}, {"netserver", "n.example"}});
    EXPECT_EQ(GetKovraServerAddress(*c), "1.2.3.4:8080");  // the session gives "http://1.2.3.4:8080"
    EXPECT_EQ(KovraHelpPageUrl(*c, "kovra.htm"), "http://n.example/zelmnet/Bulletin/help/kovra.htm");
    EXPECT_EQ(GetKovraServerAddress(*contextWith({})), "");
}

TEST(ContextTest, TheClientCarriesTheProxyOnlyWhenItIsOn) {
    auto c = contextWith({});
    // The first flag is FEnabled. All the other fields are filled in, so the empty host and
    // svNoSocks below show that a switched-off proxy leaves no trace in the client.
    c->configuration->proxy = {false, false, ptSockV, "proxy", 1080, "u", "p", "D"};
    auto off = CreateKovraHTTPClient(*c);
    EXPECT_EQ(off->UserId, "u1");
    EXPECT_EQ(off->SessionID, "S-9");
    EXPECT_FALSE(off->ProxyEnable);
    EXPECT_EQ(off->ProxyHost, "");
    EXPECT_EQ(off->SocksVersion, core::svNoSocks);
    c->configuration->proxy.FEnabled = true;
    auto on = CreateKovraHTTPClient(*c);
    EXPECT_TRUE(on->ProxyEnable);
    EXPECT_EQ(on->SocksVersion, core::svSocks5);
    EXPECT_EQ(on->ProxyHost, "proxy");
    EXPECT_EQ(on->ProxyPort, 1080);
    EXPECT_EQ(on->AuthDomain, "D");
    EXPECT_EQ(on->AuthUserName, "u");
    c->configuration->proxy.FProxyType = ptSockIV;
    EXPECT_EQ(CreateKovraHTTPClient(*c)->SocksVersion, core::svSocks4);
}

TEST(ContextTest, FoldersAreCreatedInOneCall) {
    testkit::TempDir tmp;
    // The configured paths are shared by the whole process, so they are saved here and put back at
    // the end. The checks in between are EXPECT, since a failing ASSERT would return before the
    // restore.
    tools::Paths saved = tools::CurrentPaths();
    tools::Configure({tmp / "inst", tmp / "user"});
    const fs::path folder = GetKovraUserFolder("42");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(folder.filename(), "kovra");
    EXPECT_TRUE(fs::is_directory(GetKovraExportFolder("42")));
    EXPECT_EQ(GetKovraEtcFolder(), tmp / "user/etc/kovra");
    EXPECT_TRUE(fs::is_directory(tmp / "user/etc/kovra"));
    EXPECT_EQ(GetKovraInstalledEtcFolder(), tmp / "inst/etc/kovra");
    tools::Configure(saved);
}

TEST(ContextTest, ASocksFiveProxyGetsTheDomainUser) {
    testkit::HttpServer server;
    server.on("GET", "/t", [](const testkit::HttpRequest&) { return testkit::httpAnswer(200, "ok"); });
    server.start();
    testkit::SocksProxy proxy(testkit::SocksProxy::Version::Socks5);
    // The setting holds domain "D" and user "u" apart; the proxy must see them joined by one
    // backslash.
    proxy.requireCredentials("D\\u", "p");
    auto c = contextWith({});
    c->configuration->proxy = {true, false, ptSockV, "127.0.0.1", proxy.port(), "u", "p", "D"};
    std::string answer;
    CreateKovraHTTPClient(*c)->Get(server.url("/t"), answer);
    EXPECT_EQ(answer, "ok");
    // Fatal, because the next lines index the first request.
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0].user, "D\\u");
    EXPECT_TRUE(proxy.requests()[0].tunnelled);
    // Off: the request goes straight to the server with only the two ids.
    c->configuration->proxy.FEnabled = false;
    CreateKovraHTTPClient(*c)->Get(server.url("/t"), answer);
    // Still one request: the second fetch did not pass the proxy, so the server's latest request
    // below is the direct one.
    EXPECT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(server.requests().back().header("UserName"), "u1");
    EXPECT_EQ(server.requests().back().header("Zelm.SessionId"), "S-9");
}

namespace {

class KovraContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, which would otherwise
        // use a null context.
        ASSERT_TRUE(pair.start());
        server = pair.server.get();
        client = pair.client;
        context = TZrKovraContext::Instance(*cache);
        // Waits are noted instead of spent. The vector has no lock, so a test with several threads
        // must keep them from reconnecting.
        context->Sleep = [this](std::chrono::milliseconds ms) { waits.push_back(ms); };
    }
    void TearDown() override {
        // The cache holds a reference of its own, so resetting the fixture's pointer alone would
        // leave the context registered.
        TZrKovraContext::DisposeInstance(*cache);
        context.reset();
        client.reset();
        pair.stop();
    }

    ZrPtr<cachelib::TZrCache> cache = zrMake<cachelib::TZrCache>();
    kovratest::KovraNimraPair pair;
    // Borrowed from the pair, which owns the server.
    testkit::NimraServer* server = nullptr;
    ZrPtr<IBaseNimraClient> client;
    ZrPtr<TZrKovraContext> context;
    std::vector<std::chrono::milliseconds> waits;
};

}  // namespace

TEST_F(KovraContextTest, OneContextPerCacheUntilDisposed) {
    EXPECT_EQ(TZrKovraContext::Instance(*cache), context);
    EXPECT_EQ(GetKovraContext(*cache).get(), static_cast<IZrKovraContext*>(context.get()));
    EXPECT_EQ(context->GetNimraClient(), nullptr);
    EXPECT_EQ(context->GetTerminalType(), TZrKovraTerminalType::ettNone);
    // A fresh context has type ettNone, which counts as an outside terminal; ettGlobal does not.
    EXPECT_TRUE(IsOutsideTerminal(*cache));
    context->SetKovraTerminalType(TZrKovraTerminalType::ettGlobal);
    EXPECT_FALSE(IsOutsideTerminal(*cache));
    TZrKovraContext::DisposeInstance(*cache);
    EXPECT_EQ(cache->GetObject(TZrKovraContext::kKovraContextKey), nullptr);
    ZrPtr<TZrKovraContext> next = TZrKovraContext::Instance(*cache);
    // The fixture still keeps the disposed context alive, so the new one cannot reuse its address
    // and the comparison is meaningful.
    EXPECT_NE(next, context);
    EXPECT_EQ(next->GetTerminalType(), TZrKovraTerminalType::ettNone);
}

TEST_F(KovraContextTest, TheUserIdComesWithAReconnect) {
    context->SetNimraClient(client);
    // Not connected: the login's name is no number, so it reconnects, waits
    // and reads the id the server gave.
    EXPECT_EQ(context->GetUserId(), 42);
    EXPECT_TRUE(client->GetConnected());
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1000)}));
    // Connected: neither a reconnect nor a wait.
    EXPECT_EQ(context->GetUserId(), 42);
    EXPECT_EQ(context->GetNimraClient(), client);
    EXPECT_EQ(waits.size(), 1u);
    // A dropped link is taken up again before the client is handed out.
    client->Disconnect();
    EXPECT_EQ(context->GetNimraClient(), client);
    EXPECT_TRUE(client->GetConnected());
    // One wait per reconnect: the first came from GetUserId, this second one from GetNimraClient.
    EXPECT_EQ(waits.size(), 2u);
}

TEST_F(KovraContextTest, WithoutAClientOrALoginTheUserIdFails) {
    EXPECT_THROW(context->GetUserId(), EConvertError);
    // With no client there is nothing to reconnect, so the failure comes without a wait.
    EXPECT_TRUE(waits.empty());
    // A server that does not know the user: the second try fails too.
    client->SetUserID("mallory");
    context->SetNimraClient(client);
    EXPECT_THROW(context->GetUserId(), EConvertError);
    // A single wait shows that the reconnect is tried once and not repeated.
    EXPECT_EQ(waits.size(), 1u);
}

TEST_F(KovraContextTest, RequestThreadsShareTheContextWhileTheHostSetsItUp) {
    // Connected before the threads start, so none of them has to reconnect and the unlocked list
    // of waits stays untouched.
    ASSERT_TRUE(client->Connect(false));
    context->SetNimraClient(client);
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                // Each comparison adds 0 or 1, so 4 threads with 50 rounds of 2 checks must reach
                // 400.
                good += context->GetUserId() == 42;
                good += context->GetNimraClient() == client;
                (void)IsOutsideTerminal(*cache);
            }
        });
    for (int i = 0; i < 50; ++i) {
        // The type flips on every round while the threads read it. Either answer is right at that
        // moment, which is why they discard the result.
        context->SetKovraTerminalType(i % 2 ? TZrKovraTerminalType::ettGlobal : TZrKovraTerminalType::ettNone);
        context->SetNimraClient(client);
        EXPECT_EQ(TZrKovraContext::Instance(*cache), context);
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(good, 4 * 50 * 2);
    EXPECT_TRUE(waits.empty());
}
