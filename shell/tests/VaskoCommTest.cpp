#include <gtest/gtest.h>

#include "core/http/UHttpCommIntf.h"
#include "outside/cache/ZrCache.h"
#include "outside/tools/Tools.h"
#include "shell/tests/VaskoRig.h"
#include "shell/uConfiguration.h"
#include "shell/uZrVaskoComm.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"

namespace {

using namespace shelltest;

// Records what reaches the outside library's pool.
class FallbackPool : public zrfakes::CommPool {
public:
    void Fetch(bool post, const TZrDataReq&, TZrResponseStatus& s, std::string&,
               const TZrDownloadProgressEvent&) override {
        calls.push_back(post ? "POST" : "GET");
        s = rsSuccess;
    }
    std::vector<std::string> calls;
};

class VaskoCommTest : public ::testing::Test, protected VaskoRig {
protected:
    void SetUp() override {
        server.start();
        for (int i = 0; i < 16; ++i)
            session->key.Bytes[i] = static_cast<std::uint8_t>(i + 1);
        session->id = "abc123";
        session->servers = {{"OnlineService", "127.0.0.1:" + std::to_string(server.port())}, {"NoPort", "127.0.0.1:x"}};
        attach(session);
    }
    TZrResponseStatus get(TZrDataReq& r, std::string& data) {
        TZrResponseStatus st = rsSuccess;
        pool->HTTPGet(&r, {}, st, data, nullptr);
        return st;
    }
    static TZrDataReq req(std::string alias, std::string action, bool compressed = false, bool encrypted = false) {
        TZrDataReq r;
        r.FServerAlias = std::move(alias);
        r.FAction = std::move(action);
        r.FCompressed = compressed;
        r.FEncrypted = encrypted;
        return r;
    }

    testkit::HttpServer server;
    testkit::TempDir dir{"shellvasko"};
    ZrPtr<FakeSession> session = zrMake<FakeSession>();
};

TEST_F(VaskoCommTest, AliasResolvesToTheServerWithTheSessionHeader) {
    server.answer("GET", "/data", {.body = "plain"});
    TZrDataReq r = req("onlineservice", "/data?x=1");
    std::string data;
    EXPECT_EQ(get(r, data), rsSuccess);
    EXPECT_EQ(data, "plain");
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/data?x=1");
    EXPECT_EQ(server.requests()[0].header("zelm.sessionid"), "abc123");
    EXPECT_EQ(vasko->GetFixedHttpHeader(), "zelm.sessionid: abc123\r\n");
}

TEST_F(VaskoCommTest, AnAliasThatDidNotResolveGetsNoSessionHeader) {
    server.answer("GET", "/data", {.body = "x"});
    // Unknown to the session: the alias itself is the host, which is not one
    // of the session's servers.
    TZrDataReq r = req("localhost:" + std::to_string(server.port()), "/data");
    std::string data;
    EXPECT_EQ(get(r, data), rsSuccess);
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_FALSE(server.requests()[0].hasHeader("zelm.sessionid"));
}

TEST_F(VaskoCommTest, SessionIdWithALineBreakGivesNoHeader) {
    server.answer("GET", "/data", {.body = "x"});
    session->id = "a\r\nX-Evil: 1";
    attach(session);
    EXPECT_EQ(vasko->GetFixedHttpHeader(), "");
    TZrDataReq r = req("OnlineService", "/data");
    std::string data;
    EXPECT_EQ(get(r, data), rsSuccess);
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_FALSE(server.requests()[0].hasHeader("zelm.sessionid"));
    EXPECT_FALSE(server.requests()[0].hasHeader("X-Evil"));
}

TEST_F(VaskoCommTest, ResolvingServers) {
    const std::int32_t other = server.port() == 8001 ? 8002 : 8001;
    session->servers.push_back({"Split", "127.0.0.1", 0, 8001});
    session->servers.push_back({"Both", "127.0.0.1:" + std::to_string(other), 0, 8001});
    struct Case {
        const char* alias;
        std::string host;
        std::int32_t port;
    } cases[] = {
        {"OnlineService", "127.0.0.1", server.port()},
        {"NoPort", "127.0.0.1", 80},
        {"Split", "127.0.0.1", 8001},  // the entry's own port
        {"Both", "127.0.0.1", other},  // a port in the address wins
        {"plain.host", "plain.host", 80},
        {"plain.host:8080", "plain.host", 8080},
    };
    for (const Case& c : cases) {
        const TZrServerAddress a = pool->ResolveServer(c.alias);
        EXPECT_EQ(a.Host, c.host) << c.alias;
        EXPECT_EQ(a.Port, c.port) << c.alias;
    }
}

TEST_F(VaskoCommTest, AnEntryWithItsOwnPortIsReachedThere) {
    testkit::HttpServer quotes;
    quotes.answer("GET", "/q", {.body = "quote"});
    quotes.start();
    session->servers.push_back({"Quotes", "127.0.0.1", 0, quotes.port()});
    attach(session);
    TZrDataReq r = req("Quotes", "/q");
    std::string data;
    EXPECT_EQ(get(r, data), rsSuccess);
    EXPECT_EQ(data, "quote");
    ASSERT_EQ(quotes.requestCount(), 1u);
    EXPECT_EQ(quotes.requests()[0].header("zelm.sessionid"), "abc123");
}

TEST_F(VaskoCommTest, AnswersAreDecipheredUnzippedOrSaved) {
    std::string zipped;
    ASSERT_EQ(tools::ZipToStream("内容", zipped, "a"), 1);
    std::string sealed;
    ASSERT_TRUE(
        tools::RijndaelEncodeStreamWithKey(zipped, sealed, std::span<const std::uint8_t, 16>(session->key.Bytes)));
    server.answer("GET", "/sealed", {.body = sealed});
    server.answer("GET", "/zipped", {.body = testkit::gzipBytes("zz")});
    server.answer("GET", "/empty", {.body = ""});
    server.answer("GET", "/garbage", {.body = "not a zip"});

    std::string data;
    TZrDataReq r = req("OnlineService", "/sealed", true, true);
    EXPECT_EQ(get(r, data), rsSuccess);
    EXPECT_EQ(data, "内容");
    r = req("OnlineService", "/zipped", true);
    EXPECT_EQ(get(r, data), rsSuccess);
    EXPECT_EQ(data, "zz");
    r = req("OnlineService", "/empty", true);
    EXPECT_EQ(get(r, data), rsSuccess);
    EXPECT_EQ(data, "");
    // What cannot be deciphered or unzipped is a failure, not an empty success.
    r = req("OnlineService", "/garbage", true, true);
    EXPECT_EQ(get(r, data), rsFailed);
    EXPECT_EQ(data, "");
    r = req("OnlineService", "/garbage", true);
    EXPECT_EQ(get(r, data), rsFailed);

    r = req("OnlineService", "/zipped", true);
    r.FLocalFile = (dir / "sub/answer.dat").string();
    EXPECT_EQ(get(r, data), rsSuccess);
    EXPECT_EQ(data, "");
    EXPECT_EQ(dir.read("sub/answer.dat"), "zz");
}

TEST_F(VaskoCommTest, FailedTransfersAreReportedAsSuch) {
    server.answer("GET", "/slow", {.body = "late", .delay = std::chrono::milliseconds(2500)});
    server.answer("GET", "/oops", {.status = 500, .body = "x"});
    std::string data;
    TZrDataReq r = req("OnlineService", "/missing");
    EXPECT_EQ(get(r, data), rsNotFound);
    r = req("OnlineService", "/oops");
    EXPECT_EQ(get(r, data), rsServerError);
    pool->SetTimeoutSeconds(1);
    r = req("OnlineService", "/slow");
    EXPECT_EQ(get(r, data), rsTimeout);
    r = req("127.0.0.1:1", "/refused");
    EXPECT_EQ(get(r, data), rsFailed);
    // Without a session no server can be resolved.
    auto bare = zrMake<TZrVaskoComm>(ctx.get());
    TZrResponseStatus st = rsSuccess;
    r = req("OnlineService", "/x");
    bare->HTTPGet(&r, {}, st, data, nullptr);
    EXPECT_EQ(st, rsFailed);
}

TEST_F(VaskoCommTest, PostBodies) {
    server.answer("POST", "/p", {.body = "ok"});
    TZrDataReq r = req("OnlineService", "/p");
    r.FIsPost = true;
    r.FPostData = "中";
    std::string data;
    TZrResponseStatus st = rsFailed;
    pool->HTTPPost(&r, {}, st, data, nullptr);
    EXPECT_EQ(st, rsSuccess);
    r.FPostStream = std::string("\x01\x00\x02", 3);
    pool->HTTPPost(&r, {}, st, data, nullptr);
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.requests()[0].body, "\xd6\xd0");  // code page 936
    EXPECT_EQ(server.requests()[1].body, std::string("\x01\x00\x02", 3));
}

TEST_F(VaskoCommTest, WithoutTheChannelCallsGoToTheFallbackPool) {
    auto fallback = zrMake<FallbackPool>();
    ctx->cache = zrMake<cachelib::TZrCache>();
    auto p = zrMake<TZrVaskoComm>(ctx.get(), fallback);
    TZrDataReq r = req("OnlineService", "/p");
    std::string data;
    TZrResponseStatus st = rsFailed;
    p->HTTPPost(&r, {}, st, data, nullptr);
    p->HTTPGet(&r, {}, st, data, nullptr);
    EXPECT_EQ(fallback->calls, (std::vector<std::string>{"POST", "GET"}));
    auto none = zrMake<TZrVaskoComm>(ctx.get());
    st = rsSuccess;
    none->HTTPGet(&r, {}, st, data, nullptr);
    EXPECT_EQ(st, rsFailed);
}

TEST_F(VaskoCommTest, ProxySettingIsMappedOnFirstUse) {
    TZrProxySetting p;
    p.FEnabled = true;
    p.FProxyType = ptSockV;
    p.FProxyServerAddress = "127.0.0.1";
    p.FProxyServerPort = 1;
    p.FDomain = "DOM";
    p.FUserName = "me";
    p.FPassword = "pw";
    cfg.SetProxySetting(p);
    TZrDataReq r = req("OnlineService", "/x");
    std::string data;
    get(r, data);
    core::TProxyInfo info = vasko->GetProxyInfo();
    EXPECT_EQ(info.FProxyType, 0);
    EXPECT_EQ(info.FProxyServer, "127.0.0.1");
    EXPECT_EQ(info.FProxyPort, 1);
    EXPECT_EQ(info.FProxyUserName, "DOM\\me");
    EXPECT_EQ(info.FProxyUserPass, "pw");
}

}  // namespace

#include "platform/msgwin/MsgTarget.h"
#include "shell/uDataManager.h"
#include "testkit/WaitFor.h"

namespace {

class Receiver : public TZrRefCounted, public IZrSubscriber {
public:
    void DoDataReceive(const TZrDataReq*, TZrResponseStatus s, std::string_view d) override {
        got.push_back(std::to_string(s) + ":" + std::string(d));
    }
    std::vector<std::string> got;
};

// The publisher over the real pool and channel: two pages asking for the same
// data cause one request on the server, and both get its answer.
TEST_F(VaskoCommTest, TwoIdenticalSubscriptionsShareOneFetch) {
    server.answer("GET", "/quote", {.body = testkit::gzipBytes("q")});
    TZrCommPoolImpl owner(ctx.get());
    platform::MsgTarget main;
    TZrDataManager publisher(owner.CommPool(), main.handle());
    auto a = zrMake<Receiver>();
    auto b = zrMake<Receiver>();
    for (Receiver* r : {a.get(), b.get()}) {
        auto req = NewDataReq();
        req->FServerAlias = "OnlineService";
        req->FAction = "/quote";
        publisher.SubscribeData(std::move(req), r);
    }
    ASSERT_TRUE(testkit::waitFor([&] {
        main.pump();
        return a->got.size() == 1 && b->got.size() == 1;
    }));
    EXPECT_EQ(a->got[0], "0:q");
    EXPECT_EQ(b->got[0], "0:q");
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].header("zelm.sessionid"), "abc123");
    publisher.UnSubscribeData(a.get());
    publisher.UnSubscribeData(b.get());
}

}  // namespace
