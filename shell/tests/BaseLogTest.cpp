#include <gtest/gtest.h>

#include "core/format/ZrFormat.h"
#include "core/http/UHttpCommIntf.h"
#include "outside/cache/ZrCache.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "shell/tests/VaskoRig.h"
#include "shell/uConfiguration.h"
#include "shell/uZrBaseLog.h"
#include "shell/uZrVaskoComm.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"

namespace {

using namespace shell;

using namespace shelltest;

TEST(AuditMessageTest, PairsAreTrimmedAndBracketed) {
    EXPECT_EQ(AuditMessage("KLINE", "", {}, {}), "KLINE||");
    EXPECT_EQ(AuditMessage("T", "K", {" a b ", "c", "d"}, {" 1 ", "2 x"}), "T|K|[a b]=1,c=[2 x]");
    EXPECT_EQ(AuditMessage("T", "K", {"a"}, {}), "T|K|");
}

class BaseLogTest : public ::testing::Test, protected VaskoRig {
protected:
    void SetUp() override {
        tools::Configure({dir / "inst", dir / "user"});
        server.on("POST", kAuditAction, [this](const testkit::HttpRequest& r) {
            std::lock_guard lock(m);
            bodies.push_back(r.body);
            return testkit::HttpAnswer{.status = failPosts ? 500 : 200, .body = "ok"};
        });
        server.start();
        session = newSession(1);
        attach(session);
    }
    ZrPtr<FakeSession> newSession(int keyBase) {
        auto s = zrMake<FakeSession>();
        for (int i = 0; i < 16; ++i)
            s->key.Bytes[i] = static_cast<std::uint8_t>(keyBase + i);
        s->servers = {{"OnlineService", "127.0.0.1:" + std::to_string(server.port())}};
        return s;
    }
    std::unique_ptr<TZrBaseLog> newLog(std::size_t batch = 3) {
        TZrBaseLogSettings s;
        s.CheckIntervalMs = 5;
        s.BatchSize = batch;
        s.MaxBatchAgeMs = 3600000;
        // Server time at login 2026-12-17 09:30:00, local clock 40000.0.
        auto log = std::make_unique<TZrBaseLog>(
            clock, [this] { return wall.load(); }, s);
        log->SetCommPool(pool);
        log->SetKey(session->key);
        log->SetServerStartTime(core::format::EncodeDate(2026, 12, 17) + core::format::EncodeTime(9, 30, 0, 0));
        return log;
    }
    // The plain text of a posted block.
    static std::string open(const std::string& body, const TKey128& key) {
        std::string zipped, text;
        if (!tools::RijndaelDecodeStreamWithKey(body, zipped, std::span<const std::uint8_t, 16>(key.Bytes)))
            return "<cipher>";
        if (!tools::UnZipToStream(zipped, text))
            return "<zip>";
        return platform::text::cp936ToUtf8(text);
    }
    std::vector<std::string> posted() {
        std::lock_guard lock(m);
        return bodies;
    }

    testkit::TempDir dir{"shellaudit"};
    testkit::HttpServer server;
    std::mutex m;
    std::vector<std::string> bodies;
    std::atomic<bool> failPosts{false};
    platform::ManualClock clock{0};
    std::atomic<double> wall{40000.0};
    ZrPtr<FakeSession> session;
};

TEST_F(BaseLogTest, AFullBatchReachesTheServiceAndDeciphersToTheStampedText) {
    auto log = newLog();
    log->WriteAuditLog("ignored before start", "", {}, {});
    log->Start();
    log->WriteAuditLog("KLINE", "", {}, {});
    wall = 40000.0 + 61.0 / 86400;  // 61 s later
    log->WriteAuditLog("选股", "F", {"code"}, {"600000"});
    log->WriteAuditLog("", "", {}, {});  // empty text: nothing
    EXPECT_TRUE(posted().empty());
    log->PutLogMsg(" trace.log ", "note");
    ASSERT_TRUE(testkit::waitFor([&] { return posted().size() == 1; }));
    EXPECT_EQ(open(posted()[0], session->key),
              "261217093000 KLINE||\r\n261217093101 选股|F|code=600000\r\n261217093101 note\r\n");
    const auto req = server.requests()[0];
    EXPECT_EQ(req.header("zelm.sessionid"), "S-1");
}

TEST_F(BaseLogTest, ARecordAfterExitingNeverReachesTheServer) {
    auto log = newLog(1);
    log->Start();
    log->SetIsExiting(true);
    log->WriteAuditLog("LATE", "", {}, {});
    log.reset();
    EXPECT_TRUE(posted().empty());
    EXPECT_TRUE(TZrBaseLog::PendingFolder().empty() || !std::filesystem::exists(TZrBaseLog::PendingFolder()) ||
                std::filesystem::is_empty(TZrBaseLog::PendingFolder()));
}

TEST_F(BaseLogTest, AnHourSendsWhatIsPending) {
    auto log = newLog(1000);
    log->Start();
    log->WriteAuditLog("A", "", {}, {});
    clock.advance(3600000);
    const std::uint64_t checks = log->CheckCount() + 2;
    ASSERT_TRUE(testkit::waitFor([&] { return log->CheckCount() >= checks; }));
    EXPECT_TRUE(posted().empty());
    clock.advance(1);
    ASSERT_TRUE(testkit::waitFor([&] { return posted().size() == 1; }));
    EXPECT_EQ(open(posted()[0], session->key), "261217093000 A||\r\n");
}

TEST_F(BaseLogTest, KeptBatchesQueueAndTheNextSessionSendsThemWithItsOwnKey) {
    {
        auto log = newLog();
        log->Start();
        log->WriteAuditLog("ONE", "", {}, {});
        log->ForceFlushAuditLog();
        log->WriteAuditLog("TWO", "", {}, {});
        log->Stop();  // a second kept batch: the first is not overwritten
        failPosts = true;
        // A batch whose post fails is kept too (written before Stop's exit).
    }
    {
        auto log = newLog(1);
        log->Start();
        log->WriteAuditLog("THREE", "", {}, {});
        ASSERT_TRUE(testkit::waitFor([&] { return log->PendingFiles().size() == 3; }));
    }
    ASSERT_EQ(TZrBaseLog(clock).PendingFiles().size(), 3u);
    EXPECT_TRUE(posted().size() == 1);  // the failed one
    failPosts = false;
    {
        std::lock_guard lock(m);
        bodies.clear();
    }

    // The next start: another session, another key.
    session = newSession(100);
    pool->SetSession(session.get());
    auto log = newLog();
    log->Start();
    log->CommitFile();
    ASSERT_TRUE(testkit::waitFor([&] { return posted().size() == 3; }));
    EXPECT_EQ(open(posted()[0], session->key), "261217093000 ONE||\r\n");
    EXPECT_EQ(open(posted()[1], session->key), "261217093000 TWO||\r\n");
    EXPECT_EQ(open(posted()[2], session->key), "261217093000 THREE||\r\n");
    ASSERT_TRUE(testkit::waitFor([&] { return log->PendingFiles().empty(); }));
}

}  // namespace
