/*
 * Checks how a client notices a lost link, raises its events and logs in again by itself. EventLog
 * hangs handlers on the client that append a word per event under a mutex, and its two counters
 * decide what the handlers answer through their bool reference. The tests break the link by
 * dropping connections, removing the server or silencing it, then poll the log with waitFor,
 * because the events follow without a further call from the test.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "nimraclient/tests/NimraTestSupport.h"
#include "testkit/WaitFor.h"

using namespace std::chrono_literals;
using testkit::waitFor;

namespace {

// Records the connection events of a client in order.
struct EventLog {
    std::mutex m;
    std::vector<std::string> events;
    int reconnectedFlagsTrue = 0;  // how many OnAutoReConnected ask to break again
    int failedBeforeStop = 1;      // OnAutoReConnectFailed calls before Stop

    // The handlers keep a pointer to this log, so it must outlive every event the client raises.
    // Attach before Connect, or the first "connect" is missing from the log.
    void attach(IBaseNimraClient& c) {
        c.SetOnConnect([this](IBaseNimraClient*) { add("connect"); });
        c.SetOnDisConnect([this](IBaseNimraClient*) { add("disconnect"); });
        c.SetOnAutoReConnected([this](IBaseNimraClient*, bool& flag) {
            std::lock_guard<std::mutex> lock(m);
            events.push_back("reconnected");
            if (reconnectedFlagsTrue > 0) {
                --reconnectedFlagsTrue;
                flag = true;
            }
        });
        c.SetOnAutoReConnectFailed([this](IBaseNimraClient*, bool& stop) {
            std::lock_guard<std::mutex> lock(m);
            events.push_back("failed");
            // With failedBeforeStop at 2 the first call leaves 1 and goes on, the second leaves 0
            // and stops.
            stop = --failedBeforeStop <= 0;
        });
    }
    void add(const std::string& e) {
        std::lock_guard<std::mutex> lock(m);
        events.push_back(e);
    }
    std::vector<std::string> get() {
        std::lock_guard<std::mutex> lock(m);
        return events;
    }
    size_t count(const std::string& e) {
        // get() takes the lock; holding m here as well would deadlock, as std::mutex is not
        // recursive.
        auto v = get();
        return static_cast<size_t>(std::count(v.begin(), v.end(), e));
    }
};

}  // namespace

TEST(NimraReconnect, DroppedServerRaisesEventsAndTheClientLogsInAgain) {
    NimraFixture f;
    f.server->addUser("bob", "s-b", 2);
    auto bob = f.makeClient("bob", "s-b");
    EventLog log;
    log.attach(*bob);
    ASSERT_TRUE(bob->Connect(false));
    const int32_t s = bob->CreateSubscriber(3);
    ISubscriber* sub = bob->GetSubscriber(s);
    const int32_t item = sub->AddItem();
    sub->GetContent(item)->Add(1);
    sub->Subscribe(item);
    ASSERT_TRUE(waitFor([&] { return f.server->subscriptionsOf(2).size() == 1; }));

    f.server->dropAll();
    ASSERT_TRUE(waitFor([&] { return log.count("reconnected") == 1; }));
    EXPECT_EQ(log.get(), (std::vector<std::string>{"connect", "disconnect", "connect", "reconnected"}));
    EXPECT_TRUE(bob->GetConnected());
    EXPECT_EQ(f.server->loginCount(), 2);
    // The new link got the subscriptions again.
    EXPECT_TRUE(waitFor([&] { return f.server->subscriptionsOf(2).size() == 1; }));

    // A handler that takes the new link as broken gets another one.
    log.reconnectedFlagsTrue = 1;
    // This drop leads to "reconnected" number 2, whose handler sets the flag, and the link made
    // after that gives number 3. Two more logins on top of two make 4.
    f.server->dropAll();
    ASSERT_TRUE(waitFor([&] { return log.count("reconnected") == 3; }));
    EXPECT_TRUE(waitFor([&] { return bob->GetConnected(); }));
    EXPECT_EQ(f.server->loginCount(), 4);
    bob->Free();
}

TEST(NimraReconnect, SeriesOfFailedAttemptsAskWhetherToGoOn) {
    NimraFixture f;
    auto bob = f.makeClient("bob", "s-b");
    EventLog log;
    log.failedBeforeStop = 2;  // go on after the first series, stop after the second
    log.attach(*bob);
    ASSERT_TRUE(bob->Connect(false));
    // makeClient has already read the server's port, so the server can go now. No login can
    // succeed after this, hence no second "connect" in the log.
    f.server.reset();  // the server is gone: connections are refused
    ASSERT_TRUE(waitFor([&] { return log.count("failed") == 2; }));
    EXPECT_EQ(log.get(), (std::vector<std::string>{"connect", "disconnect", "failed", "failed"}));
    EXPECT_FALSE(bob->GetConnected());
    bob->Free();
}

TEST(NimraReconnect, SilentServerIsTakenAsBrokenAndConnectCanMarkBroken) {
    NimraFixture f;
    f.server->addUser("bob", "s-b", 2);
    nimra::TNimraClientSettings s = f.settings();
    // Shorter than the fixture's 2000 ms, so that the silence is noticed well within the 5 s wait.
    // makeClient takes no settings, so this client is built by hand.
    s.answerTimeoutMs = 300;
    auto bob = zrMake<nimra::TNimraClient>(1, s);
    bob->SetNimraAddress("127.0.0.1");
    bob->SetNimraPort(f.server->port());
    bob->SetUserID("bob");
    bob->SetSessionId("s-b");
    EventLog log;
    // High enough that attempts failing during the stall do not end the reconnection.
    log.failedBeforeStop = 1000;
    log.attach(*bob);
    ASSERT_TRUE(bob->Connect(false));
    f.server->stall(true);  // no answers, no heartbeats
    ASSERT_TRUE(waitFor([&] { return log.count("disconnect") == 1; }, 5s));
    f.server->stall(false);
    ASSERT_TRUE(waitFor([&] { return log.count("reconnected") == 1; }, 8s));
    EXPECT_TRUE(bob->GetConnected());

    // Disconnect ends the link and any reconnection.
    bob->Disconnect();
    EXPECT_FALSE(bob->GetConnected());
    // A failing Connect(true) hands the link to the automatic reconnection.
    bob->SetSessionId("wrong");
    EXPECT_FALSE(bob->Connect(true));
    // No further Connect call follows: the retries pick up the corrected session ID.
    bob->SetSessionId("s-b");
    ASSERT_TRUE(waitFor([&] { return bob->GetConnected(); }, 5s));
    bob->Free();
}
