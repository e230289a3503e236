/*
 * Tests the HTTP side of the upgrader against the rig's server: the loader, the probe of a local
 * server and the download helper. A test first sets the server's answer for a path, then makes the
 * call, and checks both the result and the requests that the server recorded. Slow or stalled
 * answers last far longer than the limits under test, so the elapsed time shows whether a transfer
 * was really aborted.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "platform/text/Text.h"
#include "session/ZrUserConfig.h"
#include "testkit/ConnectProxy.h"
#include "upgrader/HttpLoader.h"
#include "upgrader/tests/UpgradeRig.h"

using namespace upgrader;
using upgrader::testing::UpgradeRig;
using namespace std::chrono_literals;

namespace {

LoaderSettings settingsOf(const UpgradeRig& rig) { return LoaderSettingsOf(rig.Settings()); }

// The root element and its moduleName are all that the probe needs to accept an answer.
std::string probeAnswer(const std::string& module) {
    return "<?xml version=\"1.0\"?><filelist moduleName=\"" + module + "\"/>";
}

}  // namespace

TEST(Loader, OnlyTheBodyOfA200CountsEachAttemptStartingEmpty) {
    UpgradeRig rig;
    std::atomic<int> calls{0};
    // The first three calls answer 202 and the fourth 200, which is the last attempt the loader
    // makes. The result must be "the body" alone, without the text of the earlier answers.
    rig.Server().on("GET", "/slow", [&](const testkit::HttpRequest&) {
        return ++calls < 4 ? testkit::httpAnswer(202, "not yet") : testkit::httpAnswer(200, "the body");
    });
    rig.Server().answer("GET", "/never", testkit::httpAnswer(202, "never"));
    rig.Server().answer("GET", "/gone", testkit::httpAnswer(404, "gone"));
    rig.Server().answer("GET", "/big", testkit::httpAnswer(200, std::string(5000, 'x')));
    TZrHttpLoader loader(settingsOf(rig));
    EXPECT_EQ(loader.GetToStream(rig.Server().url("/slow")), "the body");
    EXPECT_EQ(calls.load(), 4);
    EXPECT_EQ(loader.GetToStream(rig.Server().url("/never")), std::nullopt);
    // A 202 means try again, up to four requests in all, while the 404 below ends the call after
    // one.
    EXPECT_EQ(rig.RequestsFor("/never").size(), 4u);
    EXPECT_EQ(loader.GetToStream(rig.Server().url("/gone")), std::nullopt);
    EXPECT_EQ(rig.RequestsFor("/gone").size(), 1u);
    // 5000 bytes against a limit of 1000: the call fails as a whole and does not return a
    // shortened body.
    loader.SetMaxBodyBytes(1000);
    EXPECT_EQ(loader.GetToStream(rig.Server().url("/big")), std::nullopt);
    // Every request carries its own cache-buster.
    const auto slow = rig.RequestsFor("/slow");
    EXPECT_NE(slow[0].target, slow[1].target);
}

TEST(Loader, ProbeWantsThisProductsModuleInTime) {
    UpgradeRig rig;
    rig.SetSetting("Probe", "Limit", "400");
    TZrLUTest probe(settingsOf(rig), "ZelmUpgradeService", 400ms);
    rig.Server().answer("GET", "/wsFileList/f.srv", testkit::httpAnswer(200, probeAnswer("ZelmUpgradeService")));
    EXPECT_TRUE(probe.Probe(rig.ServerAddress(), false));
    const auto asked = rig.RequestsFor("/wsFileList/f.srv");
    ASSERT_EQ(asked.size(), 1u);
    // The 37 characters end with the first digit of the time; the rest changes from run to run and
    // is left open.
    EXPECT_EQ(asked[0].target.substr(0, 37), "/wsFileList/f.srv?lastLoginDateTime=2");
    // The address already has a query, so the cache-buster is joined with an ampersand.
    EXPECT_NE(asked[0].target.find("&{"), std::string::npos);

    // Another product's module, text that is no XML and XML with a different root must all be
    // refused, even though the server answers 200.
    for (const std::string& wrong : {probeAnswer("OtherService"), std::string("not xml"), std::string("<x/>")}) {
        rig.Server().answer("GET", "/wsFileList/f.srv", testkit::httpAnswer(200, wrong));
        EXPECT_FALSE(probe.Probe(rig.ServerAddress(), false)) << wrong;
    }
    EXPECT_NE(rig.Log().find("LocalUpgradeTestError!"), std::string::npos);

    // A module name in a list declared GB2312 is read from code page 936.
    TZrLUTest chinese(settingsOf(rig), "升级服务", 400ms);
    rig.Server().answer(
        "GET", "/wsFileList/f.srv",
        testkit::httpAnswer(200, platform::text::utf8ToCp936("<?xml version=\"1.0\" encoding=\"GB2312\"?>"
                                                             "<filelist moduleName=\"升级服务\"/>")));
    EXPECT_TRUE(chinese.Probe(rig.ServerAddress(), false));
}

TEST(Loader, AProbePastItsLimitIsAbortedAndLoggedWithoutThePassword) {
    UpgradeRig rig;
    session::TZrUserConfig c;
    c.Proxy.Enabled = true;
    c.Proxy.Host = "127.0.0.1";
    // The proxy is switched on in the saved settings, but the probe is told not to use it, which
    // the log shows as AUseProxy:0. The settings are there so that the log has a password to hide.
    c.Proxy.Port = 9;
    c.Proxy.UserName = "bob";
    c.Proxy.Password = "hunter2";
    c.Save();
    TZrConfigManager config;
    config.Load();
    testkit::HttpAnswer late = testkit::httpAnswer(200, probeAnswer("ZelmUpgradeService"));
    // The answer would take 20 s and the limit is 300 ms. Returning within 10 s proves the abort,
    // with ample room for a slow machine.
    late.delay = 20s;
    rig.Server().answer("GET", "/wsFileList/f.srv", late);
    TZrLUTest probe(settingsOf(rig), "ZelmUpgradeService", 300ms);
    probe.SetProxySetting(config.ProxySetting);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(probe.Probe(rig.ServerAddress(), false));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    const std::string log = rig.Log();
    EXPECT_NE(log.find("您连接本地升级服务器超时！"), std::string::npos);
    EXPECT_NE(log.find("AUseProxy:0"), std::string::npos);
    EXPECT_NE(log.find("proxyUserName=\"bob\""), std::string::npos);
    EXPECT_EQ(log.find("hunter2"), std::string::npos);
    // The log may name the user, but neither the plain password nor its encrypted form, which
    // could be decoded.
    EXPECT_EQ(log.find(config.ProxySetting.proxyPasswordEncrypt), std::string::npos);
}

TEST(Loader, ThroughAProxyOfferingNtlmAndBasicNtlmCarriesTheSavedPassword) {
    UpgradeRig rig;
    testkit::ConnectProxy proxy;
    proxy.requireNtlm("alice", "pw of alice", "CORP");
    // Basic is offered beside NTLM. It would send the password in a form that anyone on the way
    // can read, so the loader must pick NTLM and not send Basic at all.
    proxy.offer({"Basic realm=\"proxy\""});
    session::TZrUserConfig c;
    c.Proxy.Enabled = true;
    c.Proxy.Host = "127.0.0.1";
    c.Proxy.Port = proxy.port();
    c.Proxy.UserName = "alice";
    c.Proxy.Password = "pw of alice";
    c.Proxy.Domain = "CORP";
    c.Save();
    TZrConfigManager config;
    config.Load();
    rig.Server().answer("GET", "/x", testkit::httpAnswer(200, "through"));
    TZrHttpLoader loader(settingsOf(rig));
    // The loader gets a pointer, so config is declared before it and outlives it.
    loader.SetProxySetting(&config.ProxySetting);
    EXPECT_EQ(loader.GetToStream(rig.Server().url("/x")), "through") << loader.LastError();
    bool ntlm = false, basic = false;
    // An NTLM login takes several requests, so both flags are gathered over all that the proxy
    // received.
    for (const std::string& r : proxy.requests()) {
        ntlm = ntlm || r.find("Proxy-Authorization: NTLM") != std::string::npos;
        basic = basic || r.find("Proxy-Authorization: Basic") != std::string::npos;
    }
    EXPECT_TRUE(ntlm);
    EXPECT_FALSE(basic);
}

TEST(Loader, StopAbortsTheRunningDownload) {
    UpgradeRig rig;
    testkit::HttpAnswer stall = testkit::httpAnswer(200, std::string(100000, 'x'), "application/octet-stream");
    // The server sends 10 of 100000 bytes and then stalls, so the download cannot complete by
    // itself.
    stall.stallAfter = 10;
    rig.Server().answer("GET", "/stall", stall);
    TZrUpgradeHelper helper(settingsOf(rig));
    std::thread stopper([&] {
        // Waits until the request has reached the server, so that Stop hits a running transfer and
        // not one yet to start.
        rig.Server().waitForRequests(1);
        helper.Stop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(helper.Download(rig.Server().url("/stall"), rig.Root() / "upgrade" / "s", 1 << 20));
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    // The bytes that did arrive must not stay behind as a partial file.
    EXPECT_FALSE(rig.Exists("upgrade/s"));
    // A stop lasts: nobody calls Stop during this second download, yet it fails too.
    EXPECT_FALSE(helper.Download(rig.Server().url("/stall"), rig.Root() / "upgrade" / "s", 1 << 20));
}
