// The info-mine download's hand-over between the communication object's
// workers and the receiver's thread, without Qt so that it runs under
// ThreadSanitizer.
#include "core/http/UHttpCommIntf.h"
#include "outside/tools/Tools.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "quotes/charts/addins/UInfoMineData.h"
#include "testkit/HttpServer.h"
#include "testkit/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace quotes::charts::addins {
namespace {

struct Receiver {
    std::vector<TInfoMineAnswer> answers;
    // Start takes a weak reference from here for each job, which lets an answer posted after the
    // Receiver has gone be dropped.
    platform::WeakFactory<Receiver> weak{this};
};

struct Threads : ::testing::Test {
    void SetUp() override {
        std::string packed;
        tools::ZipToStream(
            "<mines><mine><datetime>20240105 093000</datetime><title>t</title><guid>g</guid></mine>"
            "</mines>",
            packed, "m.xml");
        testkit::HttpAnswer a = testkit::httpAnswer(200, packed, "application/octet-stream");
        http.on("GET", "/zelmmine/historymine.aspx", [this, a](const testkit::HttpRequest&) {
            testkit::HttpAnswer r = a;
            r.delay = delay;
            return r;
        });
        http.start();
    }
    void TearDown() override {
        // The workers must be done before the server stops and before read and target, which their
        // callbacks use, are destroyed.
        comm->CleanUp();
        http.stop();
    }
    TInfoMineJob Start(Receiver& r) {
        // Handle and weak reference are taken on the caller's thread and captured by value, so the
        // completion callback reaches the Receiver only through the posted message.
        platform::MsgTarget::Handle h = target.handle();
        platform::WeakRef<Receiver> self = r.weak.ref();
        return StartInfoMineDownload(
            *comm, {"127.0.0.1", http.port()}, HistoryMinePath("600000.SH"), 5,
            [this](bool ok, std::string_view body, const std::string&) {
                // Counts failed downloads too, and is atomic because workers add to it while the
                // test thread reads it.
                ++read;
                return ok ? ReadInfoMineAnswer(body, 1 << 20, false) : TInfoMineAnswer{};
            },
            [h, self](std::uint64_t, bool, TInfoMineAnswer a, std::string) {
                h.post(self, [a = std::move(a)](Receiver& rr) mutable { rr.answers.push_back(std::move(a)); });
            });
    }

    testkit::HttpServer http;
    std::chrono::milliseconds delay{0};
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    platform::MsgTarget target;
    std::atomic<int> read{0};
};

TEST_F(Threads, TheAnswerIsReadOnTheWorkerAndArrivesOnTheReceiversThread) {
    Receiver r;
    Start(r);
    // The pump belongs inside the wait: the posted answer is added to r.answers only while this
    // thread pumps.
    ASSERT_TRUE(testkit::waitFor([&] {
        target.pump();
        return !r.answers.empty();
    }));
    ASSERT_EQ(r.answers[0].Stars.size(), 1u);
    EXPECT_EQ(r.answers[0].Mines[0].strGUID, "g");
}

TEST_F(Threads, AReceiverThatIsGoneDropsTheAnswerAndAForgottenJobIsNotRead) {
    delay = std::chrono::milliseconds(200);
    {
        Receiver gone;
        Start(gone);
        // Once the request is at the server, the 200 ms delay leaves time for the Receiver to go
        // before the answer comes.
        ASSERT_TRUE(http.waitForRequests(1));
    }
    ASSERT_TRUE(testkit::waitFor([&] { return read == 1; }));
    target.pump();  // the posted answer finds no receiver
    Receiver r;
    const TInfoMineJob job = Start(r);
    ForgetInfoMineDownload(job);
    // Forgetting the job does not hold back its request; what is left out is the reading, so read
    // stays at 1.
    ASSERT_TRUE(http.waitForRequests(2));
    comm->CleanUp();  // every worker done
    target.pump();
    EXPECT_TRUE(r.answers.empty());
    EXPECT_EQ(read, 1);
}

}  // namespace
}  // namespace quotes::charts::addins
