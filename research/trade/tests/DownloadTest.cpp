/*
 * Drives downloads and installs from start to end against a local HTTP server. Worker threads
 * fetch the icon, then the package and its signature, and report each step to a RecordingForm. The
 * form handles messages only while the test thread pumps it, and it answers kTAInstallNow by
 * calling Install, so an install moves on only inside PumpUntil. Some package requests are held on
 * a condition variable, which lets tests cancel, queue and shut down while a download is surely
 * under way.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/http/UHttpCommIntf.h"
#include "research/trade/tests/TradeFixture.h"
#include "research/trade/uZrTADownloadThread.h"
#include "research/trade/uZrTAMessageUtil.h"
#include "testkit/HttpServer.h"
#include "testkit/WaitFor.h"

namespace research::trade::testing {
namespace {

namespace fs = std::filesystem;

// Each Url and IconIndex is asked for below the /trade prefix of the catalogue, so /b1/5.zip is
// served as /trade/b1/5.zip. b2 names a package that exists but an icon that does not, so only the
// icon step can stop it.
const char* const kDownloadItems =
    R"(<i Id="b1" Name="Broker1" TradeCatalog="AF" TradeCatalogName="A" IconIndex="/icons/b1.png">
         <a Id="5" Name="A5" Url="/b1/5.zip" ExeFileName="bin/a5.sh"/>
         <a Id="6" Name="Bad" Url="/bad.zip" ExeFileName="a.sh"/>
         <a Id="7" Name="NoSig" Url="/nosig.zip" ExeFileName="a.sh"/>
         <a Id="8" Name="Climb" Url="/climb.zip" ExeFileName="a.sh"/>
         <a Id="9" Name="NoProgram" Url="/noprogram.zip" ExeFileName="a.sh"/>
         <a Id="10" Name="Fails" Url="/fail.zip" ExeFileName="a.sh"/></i>
       <i Id="b2" Name="Broker2" IconIndex="/icons/missing.png"><a Id="1" Name="B" Url="/b1/5.zip" ExeFileName="a.sh"/></i>
       <i Id="s1" Name="Slow1" IconIndex="/icons/b1.png"><a Id="1" Url="/slow/1.zip" ExeFileName="a.sh"/></i>
       <i Id="s2" Name="Slow2" IconIndex="/icons/b1.png"><a Id="1" Url="/slow/2.zip" ExeFileName="a.sh"/></i>
       <i Id="s3" Name="Slow3" IconIndex="/icons/b1.png"><a Id="1" Url="/slow/3.zip" ExeFileName="a.sh"/></i>)";

// Routes, definition, environment and form are set up once for each test. The server handlers and
// the environment hold this fixture's address, so TearDown has to end all work before the members
// go.
class DownloadTest : public TradeTest {
protected:
    void SetUp() override {
        // Comes first: the base sets the user folder and writes the key file that Define and
        // Environment rely on below.
        TradeTest::SetUp();
        const std::string good = ZipOf({{"bin/a5.sh", "#!/bin/sh\ntouch ran\n"}, {"readme.txt", "x"}});
        // The harmless a.sh comes before the climbing entry, and the archive gets a valid
        // signature below. Only a check of the entry names can refuse it.
        const std::string climb = ZipOf({{"a.sh", "#!/bin/sh\n"}, {"../x", "escaped"}});
        const std::string noProgram = ZipOf({{"other.sh", "#!/bin/sh\n"}});
        serve("/trade/icons/b1.png", "\x89PNG icon");
        serve("/trade/b1/5.zip", good);
        serve("/trade/b1/5.zip.sig", key.Sign(good));
        serve("/trade/bad.zip", good);
        // A well-formed signature by the right key, but over other bytes than those served.
        serve("/trade/bad.zip.sig", key.Sign(good + "changed"));
        // No .sig route is added for this package, so asking for its signature fails.
        serve("/trade/nosig.zip", good);
        serve("/trade/climb.zip", climb);
        serve("/trade/climb.zip.sig", key.Sign(climb));
        serve("/trade/noprogram.zip", noProgram);
        serve("/trade/noprogram.zip.sig", key.Sign(noProgram));
        server.on("GET", "/trade/fail.zip", [](const testkit::HttpRequest&) { return testkit::httpAnswer(500, "no"); });
        for (const char* slow : {"/trade/slow/1.zip", "/trade/slow/2.zip", "/trade/slow/3.zip"})
            server.on("GET", slow, [this](const testkit::HttpRequest&) {
                // Each stalled request takes one release: with releases at 2, two handlers leave
                // and a third goes on waiting. The count is raised before the wait, so a test can
                // see that the request has arrived. Both counters change only under stallLock.
                std::unique_lock lock(stallLock);
                ++stalled;
                stallWake.notify_all();
                stallWake.wait(lock, [this] { return releases > 0; });
                --releases;
                return testkit::httpAnswer(500, "released");
            });
        server.start();
        define = Define(CatalogueXml(kDownloadItems));
        TZrTAEnvironment env = Environment();
        env.Comm = [this] { return ZrPtr<core::IComm>(comm.get()); };
        // The port is taken from the running server, so server.start() has to come before the
        // first download.
        env.FileServer = [this] {
            return std::optional(std::pair<std::string, std::int32_t>("127.0.0.1", server.port()));
        };
        associate = std::make_unique<TZrTAUserAssociate>(define.get(), std::move(env));
        associate->SetFormLink(form.Link());
    }
    void TearDown() override {
        {
            // Far more releases than there are stalled handlers, so each one leaves, as does one
            // that arrives late. A handler left waiting would keep blocking its server thread.
            std::lock_guard lock(stallLock);
            releases = 1000;
        }
        stallWake.notify_all();
        associate.reset();
        TradeTest::TearDown();
        // The base TearDown has ended the download manager by now, so its threads no longer use
        // comm. The server stops last because requests may still be open until this point.
        comm->CleanUp();
        server.stop();
    }
    void serve(const std::string& APath, const std::string& ABody) {
        // The body is captured by copy, as the handler outlives the strings of SetUp.
        server.on("GET", APath, [ABody](const testkit::HttpRequest&) {
            return testkit::httpAnswer(200, ABody, "application/octet-stream");
        });
    }
    // What the settings window does when the user picks an application.
    TZrAssociateItemPtr install(const std::string& ATrade, int AAppID) {
        TZrTATradeItem* trade = define->FindTradeItem(ATrade);
        auto item = std::make_shared<TZrUserAssociateItem>(trade, AAppID);
        associate->AddItem(item);
        item->SetPanel(this);
        trade->FindAppByID(AAppID)->IsAssociated = true;
        // Set before InitializeApp: from there on the item's status moves with the download, and a
        // later write would overwrite that progress.
        item->SetStatus(asPrepareDownload);
        item->InitializeApp();
        return item;
    }
    int stalledCount() {
        // Server threads raise the counter, so it is read under the lock. It counts arrivals and
        // does not fall when a handler is released.
        std::lock_guard lock(stallLock);
        return stalled;
    }
    bool asked(const std::string& APath) const {
        for (const auto& r : server.requests())
            if (r.path == APath)
                return true;
        return false;
    }
    // Gives the step messages of one item in order of arrival. Items run side by side, so only the
    // order within one item is fixed; progress messages are not in Got.
    std::vector<int> messagesOf(const TZrAssociateItemPtr& AItem) const {
        std::vector<int> out;
        for (const auto& [m, i] : form.Got)
            if (i == AItem)
                out.push_back(m);
        return out;
    }

    // Declared before the lock and the condition its handlers use, and so destroyed after them.
    // TearDown must therefore stop it while they still exist.
    testkit::HttpServer server;
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    std::unique_ptr<TZrTADefine> define;
    RecordingForm form;
    std::unique_ptr<TZrTAUserAssociate> associate;
    // Guards stalled and releases, which the test thread and the server's handlers share.
    std::mutex stallLock;
    std::condition_variable stallWake;
    int stalled = 0, releases = 0;
};

TEST_F(DownloadTest, ASignedPackageInstallsItsProgramRunnable) {
    const TZrAssociateItemPtr item = install("b1", 5);
    ASSERT_TRUE(form.PumpUntil([&] { return item->Status() == asAssociated; })) << StatusName(item->Status());
    EXPECT_EQ(messagesOf(item),
              (std::vector<int>{kTAIconStored, kTAPackageStored, kTAInstallNow, kTAUnzipStarts, kTAUnzipped}));
    const fs::path exe = item->GetExeFileName();
    // The program lies under the broker's install folder, then the application id, then the
    // ExeFileName of the catalogue.
    EXPECT_EQ(exe, define->FindTradeItem("b1")->GetInstallDir() / "5" / "bin" / "a5.sh");
    ASSERT_TRUE(fs::exists(exe));
    EXPECT_NE(fs::status(exe).permissions() & fs::perms::owner_exec, fs::perms::none);
    // Two steps up from bin/a5.sh is the folder 5, where readme.txt lies. Only the program may
    // become executable, not the other files of the package.
    EXPECT_EQ(fs::status(exe.parent_path().parent_path() / "readme.txt").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    // read() takes a path below the test directory, hence the conversion from the absolute icon
    // path.
    EXPECT_EQ(dir.read(fs::relative(define->FindTradeItem("b1")->LocalIconFileName(), dir.path()).string()),
              "\x89PNG icon");
    EXPECT_FALSE(fs::exists(item->PackageFile()));
    EXPECT_TRUE(asked("/trade/b1/5.zip.sig"));
    EXPECT_NE(dir.read("user/trading/apps/UserTradeAssociate.xml").find("AppID=\"5\""), std::string::npos);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(DecodeTANotice(notices[0])->Packed, 10u);
}

TEST_F(DownloadTest, NothingUnsignedOrClimbingIsUnpacked) {
    struct Case {
        int app;
        const char* why;
    };
    // Each package fails for one reason only: 8 and 9 are correctly signed, so they get past the
    // signature and must be stopped by their contents.
    for (const Case& c : {Case{6, "wrong signature"}, Case{7, "no signature"}, Case{8, "an entry ../x"},
                          Case{9, "no program in the package"}}) {
        SCOPED_TRACE(c.why);
        const TZrAssociateItemPtr item = install("b1", c.app);
        ASSERT_TRUE(form.PumpUntil([&] { return item->Status() == asInstallFailue; })) << StatusName(item->Status());
        EXPECT_EQ(messagesOf(item).back(), kTAUnzipFailed);
        // After a failure neither the program nor the downloaded package nor its signature file
        // may remain.
        EXPECT_FALSE(fs::exists(item->GetExeFileName()));
        EXPECT_FALSE(fs::exists(item->PackageFile()));
        EXPECT_FALSE(fs::exists(item->PackageFile().string() + ".sig"));
    }
    // From the folder of application 8, the entry ../x would land here, in the broker's folder.
    EXPECT_FALSE(fs::exists(define->FindTradeItem("b1")->GetInstallDir() / "x"));
    // a.sh stands before the climbing entry in the archive, yet it must not be left behind either.
    EXPECT_FALSE(fs::exists(define->FindTradeItem("b1")->GetInstallDir() / "8" / "a.sh"));
    EXPECT_TRUE(notices.empty());
}

TEST_F(DownloadTest, FailedDownloadsReportTheirStep) {
    const TZrAssociateItemPtr noIcon = install("b2", 1);
    const TZrAssociateItemPtr failing = install("b1", 10);
    // The two items may finish in either order, so the test waits for one failure of each kind and
    // then looks at each item alone.
    ASSERT_TRUE(form.PumpUntil([&] { return form.Count(kTAIconFailed) == 1 && form.Count(kTAPackageFailed) == 1; }));
    EXPECT_EQ(messagesOf(noIcon), (std::vector<int>{kTAIconFailed}));
    EXPECT_FALSE(asked("/trade/b1/5.zip") && messagesOf(failing).empty());
    EXPECT_EQ(messagesOf(failing), (std::vector<int>{kTAIconStored, kTAPackageFailed}));
}

TEST_F(DownloadTest, TwoThreadsServeTheQueueAndACancelledItemIsSkipped) {
    const TZrAssociateItemPtr a = install("s1", 1), b = install("s2", 1), c = install("s3", 1);
    // Three items are queued but just two requests arrive, which shows that two threads serve the
    // queue.
    ASSERT_TRUE(form.PumpUntil([&] { return stalledCount() == 2; }));
    // The third waits in the queue; cancelled there, it is skipped.
    EXPECT_EQ(c->Status(), asPrepareDownload);
    EXPECT_TRUE(c->DoCancelDownload());
    EXPECT_EQ(c->Status(), asUnknow);
    const TZrAssociateItemPtr d = install("b1", 5);
    // A cancel during the package download ends it with 2026.
    const TZrAssociateItemPtr running = a->RequestID(1) != 0 ? a : b;
    EXPECT_TRUE(running->DoCancelDownload());
    // The first message is the stored icon, the second the failure caused by the cancel.
    ASSERT_TRUE(form.PumpUntil([&] { return messagesOf(running).size() == 2; }));
    EXPECT_EQ(messagesOf(running).back(), kTAPackageFailed);
    // The freed thread takes the next item still queued.
    ASSERT_TRUE(form.PumpUntil([&] { return d->Status() == asAssociated; }));
    // c was cancelled before a thread took it, so it sends no message at all, not even for its
    // icon. d stood behind it in the queue and still installed.
    EXPECT_TRUE(messagesOf(c).empty());
    EXPECT_FALSE(asked("/trade/slow/3.zip"));
    {
        std::lock_guard lock(stallLock);
        releases = 2;  // the cancelled request's handler still waits too
    }
    stallWake.notify_all();
    // The released handler answers 500, so this item also ends with two messages: icon stored,
    // package failed.
    const TZrAssociateItemPtr other = running == a ? b : a;
    ASSERT_TRUE(form.PumpUntil([&] { return messagesOf(other).size() == 2; }));
}

TEST_F(DownloadTest, InstallOnlyWhenDownloaded) {
    // The item is added but never initialized, so its status is still asUnknow when Install is
    // called. Install must return early, leave the status alone and send nothing.
    auto item = std::make_shared<TZrUserAssociateItem>(define->FindTradeItem("b1"), 5);
    associate->AddItem(item);
    item->Install();
    EXPECT_TRUE(LogHas("未安装，直接退出. assigned(APP) :Truestatus :asUnknow"));
    EXPECT_EQ(item->Status(), asUnknow);
    EXPECT_TRUE(form.Got.empty());
}

// A communication object that completes each request before it returns, so
// the completion comes before the thread could start to wait.
class InstantComm : public TZrRefCounted, public core::IComm {
public:
    explicit InstantComm(std::function<std::string(const std::string&)> AAnswer) : FAnswer(std::move(AAnswer)) {}
    std::uint32_t ExecuteByGetAsync(const std::string&, std::int32_t, const std::string& APath, std::int32_t,
                                    void* AUser, core::TCBDownloadComplete ACallback, core::CommNotifyHandle,
                                    core::CommNotifyHandle, bool) override {
        auto stream = std::make_unique<std::string>(FAnswer(APath));
        bool release = true;
        // The callback runs before the caller has received the request's number. An empty answer
        // is reported as a failed download.
        ACallback(!stream->empty(), AUser, stream, release, "", "");
        // The first number is 1, so 0 is never given to a started request.
        return ++FNext;
    }
    std::uint32_t ExecuteByPostAsync(const std::string&, std::int32_t, const std::string&, std::int32_t, void*,
                                     std::string, core::TCBDownloadComplete, core::CommNotifyHandle,
                                     core::CommNotifyHandle, bool) override {
        return 0;
    }
    // There is nothing to abort: each request is complete before its number is returned.
    bool Abort(std::uint32_t) override { return false; }
    bool IsJobBlocked(std::uint32_t) override { return false; }
    bool ExecuteByGet(const std::string&, std::int32_t, const std::string&, std::int32_t, std::string&, std::string&,
                      bool) override {
        return false;
    }
    bool ExecuteByPost(const std::string&, std::int32_t, const std::string&, std::string, std::int32_t, std::string&,
                       std::string&, bool) override {
        return false;
    }
    void CleanUp() override {}
    void SetProxyInfo(const core::TProxyInfo&) override {}
    core::TProxyInfo GetProxyInfo() override { return {}; }
    void SetFixedHttpHeader(const std::string&) override {}
    std::string GetFixedHttpHeader() override { return {}; }

private:
    std::function<std::string(const std::string&)> FAnswer;
    std::uint32_t FNext = 0;
};

TEST_F(DownloadTest, ACompletionBeforeTheWaitIsNotLost) {
    const std::string good = ZipOf({{"bin/a5.sh", "#!/bin/sh\n"}});
    // The answers refer to the local package by reference, so the downloads must end inside this
    // test; the wait for asAssociated at the end sees to that.
    auto instant = zrMake<InstantComm>([&](const std::string& APath) -> std::string {
        if (APath == "/trade/b1/5.zip")
            return good;
        if (APath == "/trade/b1/5.zip.sig")
            return key.Sign(good);
        return "icon";
    });
    TZrTAEnvironment env = Environment();
    // The lambda holds its own reference, which keeps the object alive as long as the environment.
    env.Comm = [instant] { return ZrPtr<core::IComm>(instant.get()); };
    // Nothing connects to this port, as InstantComm ignores host and port.
    env.FileServer = [] { return std::optional(std::pair<std::string, std::int32_t>("127.0.0.1", 1)); };
    // Replaces the associate from SetUp, whose environment would have used the real server.
    associate = std::make_unique<TZrTAUserAssociate>(define.get(), std::move(env));
    associate->SetFormLink(form.Link());
    const TZrAssociateItemPtr item = install("b1", 5);
    ASSERT_TRUE(form.PumpUntil([&] { return item->Status() == asAssociated; })) << StatusName(item->Status());
}

TEST_F(DownloadTest, AWindowThatIsGoneEndsTheItemAndTheManagerStopsWhileRequestsStall) {
    const TZrAssociateItemPtr item = install("s1", 1);
    ASSERT_TRUE(form.PumpUntil([&] { return stalledCount() == 1; }));
    // The program ends while the package request stalls (the server holds it
    // until the test's end): the threads leave and are joined, at once.
    const auto started = std::chrono::steady_clock::now();
    // TearDown calls this again, so ending a manager that has already ended must do no harm.
    TZrTATradeAppDownloadThreadManager::FreeTATradeAppDownloadThreadManager();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(TZrTATradeAppDownloadThreadManager::LiveThreads(), 0);
    EXPECT_EQ(messagesOf(item).size(), 1u);  // only the icon
}

// The settings window is open but never answers: a thread's send of the
// stored icon waits for it (the fixture's 10 s). Ending the manager cuts
// that wait and joins the thread, at once: none is left running the
// module's code, asking anything more or telling the window of anything
// else (it was left to end on its own once the window went).
TEST_F(DownloadTest, TheManagersEndCutsAThreadWaitingOnTheWindowAndJoinsIt) {
    // This form is not pumped until the threads are gone, so a send to it stays unanswered.
    auto silent = std::make_unique<RecordingForm>();
    associate->SetFormLink(silent->Link());
    const TZrAssociateItemPtr item = install("b1", 5);
    // Waits on the log without pumping; PumpUntil would deliver the message and end the very wait
    // under test.
    ASSERT_TRUE(testkit::waitFor([&] { return LogHas("发送图标下载完成消息"); }));
    const auto started = std::chrono::steady_clock::now();
    TZrTATradeAppDownloadThreadManager::FreeTATradeAppDownloadThreadManager();
    // The limit lies below the 10 seconds of SendTimeout, so a thread that merely sat out its
    // timeout would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(TZrTATradeAppDownloadThreadManager::LiveThreads(), 0);
    // The window, answering late, finds the cut notice gone.
    silent->Target.pump();
    EXPECT_EQ(silent->Count(kTAIconStored), 0);
    silent.reset();
    // The package is asked for only after the icon notice has been answered, and here it never
    // was.
    EXPECT_FALSE(asked("/trade/b1/5.zip"));
}

}  // namespace
}  // namespace research::trade::testing
