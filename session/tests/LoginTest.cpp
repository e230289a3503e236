/*
 * Runs logins against a loopback service and checks both what a success provides and that a
 * failure leaves nothing usable. Most tests go through the fixture's login() helper, while
 * server.answer() puts a canned reply in place of the service's own for one path. Settings are
 * read when a library is initialised, so a test that changes the ini between logins drops the old
 * library first. The timing tests use bounds well below what the service would need to finish, so
 * that only the library's own time-out can meet them.
 */
#include <chrono>

#include "session/ZrSessionServices.h"
#include "session/ZrUserConfig.h"
#include "session/tests/SessionFixture.h"
#include "testkit/TestCa.h"

using namespace sessiontest;
using session::TZrLoginOutcome;

TEST_F(SessionFixture, RightUserLogsInAndSeesRightsServersAndServices) {
    const TZrLoginOutcome out = login("alice", "p&ss=word");
    // Stops the test here on failure, since the lines below dereference objects that exist only
    // after a success.
    ASSERT_EQ(out.Status, lsSuccess) << out.Message;
    auto& l = library();
    ASSERT_TRUE(l.User() && l.Principal() && l.Session());
    EXPECT_EQ(l.User()->GetUserID(), "U100");
    EXPECT_EQ(l.User()->GetRole(), "S2");
    EXPECT_EQ(l.User()->GetUserCompany(), "Test Co");
    EXPECT_EQ(l.Session()->GetSessionID(), "S1");
    // Index 15 is the sixteenth byte, so this shows the key's hex text was decoded to that point
    // and not just at its start.
    EXPECT_EQ(l.Session()->GetKey().Bytes[15], 0x0F);

    // Rights hold between their dates on the server's date (2026-01-15).
    IZrPrincipal& p = *l.Principal();
    EXPECT_TRUE(p.IsAuthorized("F_BASE"));
    EXPECT_TRUE(p.IsAuthorized("f_base"));
    EXPECT_TRUE(p.IsAuthorized("4001"));
    EXPECT_FALSE(p.IsAuthorized("F_HKRQ"));   // ended 2025-12-31
    EXPECT_FALSE(p.IsAuthorized("F_LATER"));  // starts 2027
    EXPECT_FALSE(p.IsAuthorized("F_NONE"));
    // The count includes rights that don't hold today: F_BASE, 4001, the ended F_HKRQ and the
    // future F_LATER make 4. Being listed is therefore not the same as being authorised.
    EXPECT_EQ(p.GetUserFunctionCount(), 4);
    auto info = l.Principal();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetUserFunction(1).FEndDate, 20251231);
    // Comes from the first eight digits of the service's time, 20260115093000. The machine's own
    // clock must not decide, or these rights would change with the day the test runs.
    EXPECT_EQ(info->GetServerDate(), 20260115);
    EXPECT_EQ(info->GetUser().get(), l.User().get());

    // Servers by alias, case ignored; unknown gives null / empty.
    IZrSession& s = *l.Session();
    ASSERT_TRUE(s.GetServerByAlias("tavro"));
    EXPECT_EQ(s.GetServerByAlias("TAVRO")->FServerAddress, "10.1.2.3:8001");
    EXPECT_EQ(s.GetQualifiedServerByAlias("Tavro"), "http://10.1.2.3:8001");
    // An unknown alias gives null here but an empty string from the qualified form, so callers
    // need a different test for each.
    EXPECT_EQ(s.GetServerByAlias("nope"), nullptr);
    EXPECT_EQ(s.GetQualifiedServerByAlias("nope"), "");
    auto sinfo = l.Session();
    ASSERT_TRUE(sinfo);
    EXPECT_EQ(sinfo->GetServerByAlias("tavro")->FServerPort, 8001);
    EXPECT_EQ(sinfo->GetServerByAlias("tavro")->FDescription, "quotes");
    EXPECT_EQ(sinfo->GetAgentInfo().FEmail, "w@example.com");
    EXPECT_EQ(session::DateOf(sinfo->GetLastUpdateTime()), 20260115);
    // The configured login server stays in the list.
    EXPECT_TRUE(s.GetServerByAlias("AuthServer"));

    // The password went in the body, percent-encoded, never in the URL.
    auto reqs = server.requests();
    ASSERT_FALSE(reqs.empty());
    EXPECT_EQ(reqs[0].target, "/AuthServer/login.aspx?");
    // Unescaped, "p&ss=word" would split into password=p and a second item ss=word; %26 and %3D
    // keep it one value.
    EXPECT_NE(reqs[0].body.find("password=p%26ss%3Dword"), std::string::npos);

    // Services in the cache.
    auto plovan = zrCacheGet<IPlovanUser>(ctx.cache.get(), "iplovanuser");
    // Asked for in lower case on purpose: the cache must find "IPlovanUser" whatever the case of
    // the name.
    ASSERT_TRUE(plovan);
    EXPECT_EQ(plovan->GetLoginUserType(), "5");
    auto pinfo = plovan;
    EXPECT_EQ(pinfo->GetApplicationTitle(), "Zelm资讯");
    EXPECT_EQ(pinfo->GetServerid(), "7");
    auto oem = zrCacheGet<IZrOEMInfoCollection>(ctx.cache.get(), "IOEMInfo");
    ASSERT_TRUE(oem);
    ASSERT_TRUE(oem->GetItemByName("stockitemid"));
    EXPECT_EQ(oem->GetItemByName("stockitemid")->GetValue(), "42");
    EXPECT_FALSE(oem->GetItemByName("StockAppInfoID"));
}

TEST_F(SessionFixture, FailuresGiveTheirStatusAndKeepNothing) {
    struct Case {
        const char* user;
        const char* password;
        TZrLoginStatus status;
    } cases[] = {
        {"alice", "wrong", lsWrongPassword},
        {"bob", "x", lsNoSuchUser},
        {"old", "x", lsExpired},
    };
    // The same library takes all three failures in turn, so each must also leave it fit for the
    // next attempt.
    for (const auto& c : cases) {
        EXPECT_EQ(login(c.user, c.password).Status, c.status) << c.user;
        EXPECT_FALSE(library().User());
        EXPECT_FALSE(library().Session());
    }
    EXPECT_FALSE(ctx.cache->GetObject("IPlovanUser"));
}

TEST_F(SessionFixture, BadAnswersAreFailuresNotCrashes) {
    // Each body breaks at a different place: no marker, a marker with just four bytes after it, an
    // item without its equals sign, and a %G1 escape whose G is no hex digit.
    const std::string bodies[] = {"no marker at all", std::string("888888\xff\xff\xff\x7f"),
                                  std::string("888888\xff\xff\xff\xff"), LoginService::marked("flag"),
                                  LoginService::marked("flag=1&key=zz%G1")};
    for (const auto& b : bodies) {
        // The name and password below are right, so a failure can only come from the answer.
        server.answer("POST", "/AuthServer/login.aspx", {.body = b});
        EXPECT_EQ(login("alice", "p&ss=word").Status, lsFailed);
    }
    // A success without session or key is not a success, nor one whose
    // session id could not travel as its header.
    server.answer("POST", "/AuthServer/login.aspx", {.body = LoginService::marked("flag=1&userid=U1")});
    EXPECT_EQ(login("alice", "p&ss=word").Status, lsFailed);
    // An id that could not travel as its header fails with a reason.
    for (const std::string& id :
         std::vector<std::string>{"abc%0D%0AX-Evil%3A%201", "abc%01", "abc%7F", std::string(300, 's')}) {
        // Decoded, %0D%0A is a line break that would end the session header and start another, and
        // %01 and %7F are control characters; the last id is simply 300 characters long. The check
        // has to see the decoded text, as the escaped form looks harmless.
        server.answer("POST", "/AuthServer/login.aspx",
                      {.body = LoginService::marked("flag=1&userid=U1&sessionid=" + id +
                                                    "&key=000102030405060708090A0B0C0D0E0F")});
        const TZrLoginOutcome out = login("alice", "p&ss=word");
        EXPECT_EQ(out.Status, lsFailed) << id;
        // The key in this answer is well formed, so the message must blame the session id and
        // nothing else.
        EXPECT_NE(out.Message.find("会话号无效"), std::string::npos) << id << ": " << out.Message;
    }
    server.answer("POST", "/AuthServer/login.aspx", {.status = 500, .body = LoginService::marked("flag=1")});
    EXPECT_EQ(login("alice", "p&ss=word").Status, lsFailed);
}

TEST_F(SessionFixture, ServiceDownFailsWithinItsTimeout) {
    // Refused at once.
    testkit::HttpServer gone;
    // Started only to obtain a port and stopped again, which leaves an address where nothing
    // listens and a connection is refused.
    gone.start();
    const std::string address = gone.url("/");
    gone.stop();
    writeIni(address, 1);
    auto t0 = std::chrono::steady_clock::now();
    TZrLoginOutcome out = login("alice", "p&ss=word");
    EXPECT_EQ(out.Status, lsFailed);
    EXPECT_FALSE(out.Message.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));

    // A service that never answers: the time-out ends the wait.
    lib.reset();
    testkit::HttpServer slow;
    // The answer would take 20 seconds, so returning in under 8 shows that the wait was cut short.
    slow.answer("POST", "/AuthServer/login.aspx", {.body = "x", .delay = std::chrono::seconds(20)});
    slow.start();
    writeIni(slow.url("/"), 1);
    t0 = std::chrono::steady_clock::now();
    out = login("alice", "p&ss=word");
    EXPECT_EQ(out.Status, lsFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(8));
    // The message may reach the user or a log, so it must not carry the password.
    EXPECT_EQ(out.Message.find("p&ss"), std::string::npos);
}

TEST(SessionTls, HttpsLoginIsVerifiedAgainstTheConfiguredAuthority) {
    testkit::TempDir dir("session");
    // The user directory is process-wide; without the fixture this test sets it itself and clears
    // it at the end.
    platform::paths::setUserDir(dir / "user");
    testkit::TestCa ca;
    testkit::HttpServer server(ca);
    LoginService service(server);
    ServiceUser u;
    u.password = "pw";
    u.userId = "U1";
    service.addUser("u", u);
    server.start();
    dir.write("user/etc/Session.ini", "[Login]\nTimeout=2\n[Servers]\nAuthServer=" + server.url("/") + "\n");
    session::TZrLoginRequest r{"u", "pw", "", false};
    {
        session::TZrSessionLibrary lib;
        // A null context is accepted: the login below succeeds without a host or its cache.
        lib.Init(nullptr);
        EXPECT_EQ(lib.TryLogin(r).Status, lsFailed);  // the system's authorities do not know it
    }
    {
        testkit::TestCa other;
        session::TZrSessionLibrary lib;
        lib.Init(nullptr);
        // Set after Init, which reads the settings, and before TryLogin connects. Naming some
        // authority is not enough; it must be the one that signed the server's certificate.
        lib.Settings().Http.caFile = other.caFile().string();
        EXPECT_EQ(lib.TryLogin(r).Status, lsFailed);
    }
    session::TZrSessionLibrary lib;
    lib.Init(nullptr);
    lib.Settings().Http.caFile = ca.caFile().string();
    // Same request and server as in the two failures above; only the authority differs, so those
    // failures came from the certificate check.
    EXPECT_EQ(lib.TryLogin(r).Status, lsSuccess);
    platform::paths::setUserDir({});
}

TEST_F(SessionFixture, RememberedLoginRunsWithoutAskingAndWithoutThePassword) {
    ASSERT_EQ(login("alice", "p&ss=word", true).Status, lsSuccess);
    lib.reset();
    EXPECT_EQ(library().Login(true), lsSuccess);
    // The first login did send the password, so the loop keeps overwriting this until it holds the
    // body of the automatic one.
    std::string lastLogin;
    for (const auto& r : server.requests())
        if (r.path == "/AuthServer/login.aspx")
            lastLogin = r.body;
    EXPECT_EQ(lastLogin.find("password"), std::string::npos);
    EXPECT_NE(lastLogin.find("token="), std::string::npos);
    // Nothing remembered: no automatic login.
    session::TZrAutoLogin::Clear();
    lib.reset();
    EXPECT_EQ(library().Login(true), lsFailed);
}

// A login answered with a redirect to another host (127.0.0.2, a service that
// would accept the same password) never sends the password there.
TEST_F(SessionFixture, ALoginRedirectedToAnotherHostSendsNothingThere) {
    testkit::HttpServer foreign;
    foreign.listenOn("127.0.0.2");
    LoginService elsewhere(foreign);
    ServiceUser alice;
    alice.password = "p&ss=word";
    alice.userId = "U100";
    elsewhere.addUser("alice", alice);
    foreign.start();
    // These two statuses tell a client to repeat the POST with its body, so following them would
    // hand the password to the other host.
    for (int status : {307, 308}) {
        testkit::HttpAnswer moved = testkit::httpAnswer(status, "");
        moved.headers = {{"Location", foreign.url("/AuthServer/login.aspx?")}};
        server.answer("POST", "/AuthServer/login.aspx", moved);
        const TZrLoginOutcome out = login("alice", "p&ss=word");
        EXPECT_EQ(out.Status, lsFailed) << status;
        EXPECT_FALSE(out.Message.empty());
        EXPECT_EQ(out.Message.find("p&ss"), std::string::npos);
        // Zero requests, not merely none with a password: the redirect must not be followed at
        // all.
        EXPECT_EQ(foreign.requestCount(), 0u) << status;
        EXPECT_FALSE(library().Session());
    }
}

// Answers past the session's cap fail the login with memory bounded by the
// cap: an endless answer, and a small gzip answer that inflates without end.
TEST_F(SessionFixture, AnEndlessOrInflatingLoginAnswerFailsWithinTheCap) {
    testkit::HttpAnswer endless = testkit::httpAnswer(200, std::string(64 * 1024, '8'));
    endless.endless = true;
    // 32 << 20 is 33554432 zero bytes, which gzip shrinks to a tiny fraction. A cap on the bytes
    // received would let it through, so the decoded size has to be counted.
    testkit::HttpAnswer bomb = testkit::httpAnswer(200, testkit::gzipBytes(std::string(32 << 20, '\0')));
    bomb.headers = {{"Content-Encoding", "gzip"}};
    for (const testkit::HttpAnswer& answer : {endless, bomb}) {
        server.answer("POST", "/AuthServer/login.aspx", answer);
        const TZrLoginOutcome out = login("alice", "p&ss=word");
        EXPECT_EQ(out.Status, lsFailed);
        // The message must name the cap, which tells this failure from a time-out.
        EXPECT_NE(out.Message.find(std::to_string(session::kMaxSessionAnswerBytes)), std::string::npos) << out.Message;
    }
}

// A service that sends a byte now and then is never idle; the login still
// ends within its time-out.
TEST_F(SessionFixture, ATricklingServiceCannotHoldTheLoginPastItsTimeout) {
    // The payload alone is 27 bytes; at one byte every 300 ms it needs about 8 seconds, past the 4
    // allowed below. An idle time-out would start again at each byte, so the limit has to cover
    // the whole exchange.
    testkit::HttpAnswer trickle = testkit::httpAnswer(200, LoginService::marked("flag=1&sessionid=S&userid=U"));
    trickle.trickle = std::chrono::milliseconds(300);
    server.answer("POST", "/AuthServer/login.aspx", trickle);
    writeIni(server.url("/"), 2);
    const auto t0 = std::chrono::steady_clock::now();
    const TZrLoginOutcome out = login("alice", "p&ss=word");
    EXPECT_EQ(out.Status, lsFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(4000));
}
