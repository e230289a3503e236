/*
 * Drives the pull and push receiver over a real client link to a local test server, and checks
 * both the command text sent and what the grid ends up showing. The fixture puts a connected
 * client into the cache, and the receiver gets to it from there. A pull is answered by looking up
 * its exact command text in a table, and pushes are sent straight from the server. Results reach
 * the grid only while the test pumps the grid's and the main message queues, so a test waits
 * through the pumping helper. Answers must be set before the request that needs them, and command
 * marks taken before the call they measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>

#include "core/contracts/ICache.h"
#include "core/format/ZrFormat.h"
#include "core/nimra/uZrNimraClientWrapper.h"
#include "msgframe/MemoryStream.h"
#include "news/ii/uZrIILog.h"
#include "news/ii/uZrIIReceiver.h"
#include "news/ii/uZrIITopic.h"
#include "news/tests/ii/IITestCache.h"
#include "nimraclient/include/NimraClient.h"
#include "testkit/NimraClientLibrary.h"
#include "testkit/NimraServer.h"
#include "testkit/WaitFor.h"

namespace news::ii {
namespace {

using testkit::NimraServer;
// The shared client library, with the information pages' log in its user folder.
testkit::NimraClientLibrary& nimraLibrary() {
    // The lambda runs once, on the first call, so the log folder is set before a fixture makes a
    // client from the library.
    static testkit::NimraClientLibrary& lib = []() -> testkit::NimraClientLibrary& {
        testkit::NimraClientLibrary& l = testkit::NimraClientLibrary::get();
        IILog().SetFolder(l.userFolder() / "log");
        return l;
    }();
    return lib;
}

using Cache = iitest::IITestCache;

// The command text of a request body (a Word-counted text).
std::string commandOf(const std::string& body) { return body.size() >= 2 ? body.substr(2) : std::string(); }
// An answer body: 4 bytes, then the document.
std::string answer(const std::string& xml) { return std::string(4, '\0') + xml; }

// Each title is the id with a "t" before it, so id "n1" comes with title "tn1". No ids gives an
// empty result element.
std::string newsXml(std::initializer_list<const char*> ids) {
    std::string s = "<result>";
    for (const char* id : ids)
        s += std::string("<i><id>") + id + "</id><title>t" + id + "</title></i>";
    return s + "</result>";
}

class IIReceiverTest : public ::testing::Test {
protected:
    // The order matters: the server needs the library's key, the client needs the server's port,
    // and the cache must hold the client before the receiver is put to use.
    void SetUp() override {
        testkit::NimraClientLibrary& lib = nimraLibrary();
        // A missing library ends SetUp here and the test body is skipped. TearDown still runs,
        // with the pointers below unset.
        ASSERT_NE(lib.create, nullptr);
        server = std::make_unique<NimraServer>(lib.privateKey);
        server->setAppHandler([this](const testkit::NimraRequest& r) -> std::optional<testkit::NimraReply> {
            // The same lock is taken by sent() and setAnswer(), since the handler can run while
            // the test thread reads the requests or adds an answer.
            std::lock_guard lock(m);
            requests.push_back(r);
            // The match is on the whole command text. A request without an answer has already been
            // recorded above, so a test can count it and still leave the receiver waiting.
            const auto it = answers.find(commandOf(r.body));
            if (it == answers.end())
                return std::nullopt;  // silent
            return testkit::NimraReply{2, answer(it->second)};
        });
        client = connect("alice");
        cache->SetObject("INimraClient", ZrPtr<IZrUnknown>(client.get()));
        TZrIIPullSettings settings;
        // Time stands still unless a test advances this clock, so a slow machine cannot make a
        // pull time out.
        settings.Clock = &clock;
        settings.SnapshotAddress = "snap.example";
        receiver = std::make_unique<TZrIIReceiver>(ZrPtr<IZrCache>(cache), main.handle(), settings);
        grid.Handle = 77;
        grid.SetServerName("A");
        grid.PageCount = 20;
        // The content asks for the item id too: pushes carry only what the content lists.
        grid.SubscribeList = {{2003, "section", "", true},
                              {2007, "title", "", true},
                              {2005, "keyword", "", false},
                              {2001, "id", "", true}};
    }
    // The receiver goes before the client it works through, and the server last. Resetting the
    // server here also ends its handler while m, requests and answers still exist: they are
    // declared after it and would otherwise be destroyed first.
    void TearDown() override {
        receiver.reset();
        // The list holds copies of the pointers, so the members keep their references until the
        // resets below. The check covers a client that was not made.
        for (auto& c : {client, publisherClient})
            if (c)
                c->Free();
        client.reset();
        publisherClient.reset();
        server.reset();
    }
    // A failed connect is recorded as a test failure but does not stop the caller, which may get a
    // null or unconnected client.
    ZrPtr<IBaseNimraClient> connect(const std::string& user) {
        auto c = nimraLibrary().makeClient(server->port(), user, "s-" + user);
        EXPECT_TRUE(c && c->Connect(false));
        return c;
    }
    // Returns copies in order of arrival, so the caller can inspect them without the lock.
    // Unanswered requests are included.
    std::vector<testkit::NimraRequest> sent(std::uint32_t tag) {
        std::lock_guard lock(m);
        std::vector<testkit::NimraRequest> r;
        for (auto& q : requests)
            if (q.commandTag == tag)
                r.push_back(q);
        return r;
    }
    void setAnswer(const std::string& command, const std::string& xml) {
        std::lock_guard lock(m);
        answers[command] = xml;
    }
    // Both queues are pumped on the calling thread before each check, so the condition may read
    // the grid directly. What the main queue posts to the grid is taken in the next round.
    bool pumpUntil(const std::function<bool()>& done) {
        return testkit::waitFor([&] {
            grid.Messages().pump();
            main.pump();
            return done();
        });
    }
    // The receiver's Subscribe cancels the item's topic and then subscribes
    // it, but the client may also resend the item (for its new link) ahead
    // of that cancel, so the server's list can show a subscription that is
    // about to go and come back. It is settled once the server has taken a
    // subscribe after the last cancel sent since `mark` (a count of its
    // commands); then the subscriptions are returned.
    std::optional<std::vector<std::uint16_t>> settledSubscriptions(
        std::size_t mark, std::chrono::milliseconds timeout = testkit::kDefaultTimeout) {
        constexpr std::uint32_t kSubscribeCmd = 0x00A00000 + 16, kCancelCmd = 0x00A00000 + 17;
        // The server lists subscriptions by numeric user id, while the client gives its id as
        // text.
        const auto me = static_cast<std::uint32_t>(std::stoul(client->GetUserID()));
        std::vector<std::uint16_t> subs;
        const bool settled = testkit::waitFor(
            [&] {
                const std::vector<std::uint32_t> all = server->commandsReceived();
                // Only commands after the mark count. The mark must come from this same server's
                // list, as one beyond its end would make the range invalid.
                const std::vector<std::uint32_t> cmds(all.begin() + static_cast<std::ptrdiff_t>(mark), all.end());
                // Searching backwards finds the last cancel, then looks for a subscribe sent
                // later. Cancel, subscribe is settled; subscribe, cancel is not, because the range
                // after the cancel is empty; subscribe, cancel, subscribe is settled again.
                const auto cancel = std::find(cmds.rbegin(), cmds.rend(), kCancelCmd);
                if (cancel == cmds.rend() || std::find(cmds.rbegin(), cancel, kSubscribeCmd) == cancel)
                    return false;
                // The command may be listed before the subscription is, so an empty list means
                // waiting on.
                subs = server->subscriptionsOf(me);
                return !subs.empty();
            },
            timeout);
        return settled ? std::optional(subs) : std::nullopt;
    }
    // Take this before the Subscribe or UnSubscribe under test; taken later, it could skip the
    // very commands being waited for.
    std::size_t commandMark() const { return server->commandsReceived().size(); }
    std::vector<std::string> shownIds() {
        std::vector<std::string> ids;
        for (const auto& i : grid.InfoList())
            ids.push_back(i->FID);
        return ids;
    }

    // The receiver's settings hold a plain pointer to this clock, so it has to outlive the
    // receiver.
    platform::ManualClock clock{1000};
    platform::MsgTarget main;
    std::unique_ptr<NimraServer> server;
    ZrPtr<IBaseNimraClient> client, publisherClient;
    ZrPtr<Cache> cache = zrMake<Cache>();
    std::unique_ptr<TZrIIReceiver> receiver;
    TZrIIGridModel grid;
    std::mutex m;
    std::vector<testkit::NimraRequest> requests;
    std::map<std::string, std::string> answers;
};

// The tags as plain numbers, to compare with the commandTag of a recorded request.
constexpr auto kNews = static_cast<std::uint32_t>(TZrIIPullTag::News);
constexpr auto kTop = static_cast<std::uint32_t>(TZrIIPullTag::Top);
constexpr auto kThemes = static_cast<std::uint32_t>(TZrIIPullTag::Themes);

TEST(IIPullCommand, BuiltFromTheGrid) {
    TZrIIGridModel g;
    g.Handle = 1;
    g.SetServerName("A");
    g.PageCount = 20;
    // The industry condition has no value and is left out of param; the other two are joined with
    // a semicolon in list order.
    g.SubscribeList = {{2003, "section", "S1", true}, {2004, "industry", "", true}, {2007, "title", "x", true}};
    g.PageNo = 3;
    EXPECT_EQ(BuildIIPullCommand(&g), "calltype=C#&name=A&param=section:S1;title:x&pagesize=20&pageno=3");
    // Page 1 is the default and adds no pageno, while page 3 above did.
    g.PageNo = 1;
    g.BeginDate = core::format::EncodeDate(2011, 3, 1);
    EXPECT_EQ(BuildIIPullCommand(&g), "calltype=C#&name=A&param=section:S1;title:x&pagesize=20&begindate=20110301");
    // A command set on the grid replaces the conditions as param, its closing semicolon kept. A
    // date equal to IINoDate adds no field.
    g.Command = "codetype:2;";
    g.BeginDate = IINoDate;
    g.EndDate = core::format::EncodeDate(2011, 3, 2);
    EXPECT_EQ(BuildIIPullCommand(&g), "calltype=C#&name=A&param=codetype:2;&pagesize=20&enddate=20110302");

    TZrIIGridModel none;  // no handle, then no server, then no condition
    EXPECT_EQ(BuildIIPullCommand(&none), "");
    none.Handle = 1;
    none.SubscribeList = g.SubscribeList;
    EXPECT_EQ(BuildIIPullCommand(&none), "");
    none.SetServerName("A");
    none.SubscribeList.clear();
    EXPECT_EQ(BuildIIPullCommand(&none), "");
    EXPECT_EQ(BuildIIPullCommand(nullptr), "");
    // Just the first "section:" turns into "q:"; the second stays.
    EXPECT_EQ(IIThemesCommand("a&param=section:1;section:2"), "a&param=q:1;section:2");
}

// Conditions without a value, here keyword and id, do not show in the command. The answer is
// stored under the expected text, so a command that differs in any character would leave the grid
// empty.
TEST_F(IIReceiverTest, PullSendsTheCommandAndShowsTheAnswer) {
    grid.SetConditionValue(2003, "S1");
    grid.SetConditionValue(2007, "x");
    grid.PageNo = 3;
    const std::string cmd = "calltype=C#&name=A&param=section:S1;title:x&pagesize=20&pageno=3";
    setAnswer(cmd, newsXml({"n1", "n2"}));
    receiver->GetNewsList(&grid);
    ASSERT_TRUE(pumpUntil([&] { return grid.InfoList().size() == 2; }));
    ASSERT_EQ(sent(kNews).size(), 1u);
    EXPECT_EQ(commandOf(sent(kNews)[0].body), cmd);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"n1", "n2"}));
    // Pulled items have state 0; pushed ones carry IIRollingPushed.
    EXPECT_EQ(grid.InfoList()[0]->FRollingState, 0);
    EXPECT_FALSE(receiver->ReceiverOf(&grid)->Loading());
}

// An answer decoded before the send has returned on the main thread (a busy
// machine) ends the wait all the same, so the next request goes out at once.
TEST_F(IIReceiverTest, AnAnswerBeforeTheSendReturnsEndsTheWait) {
    TZrIIPullSettings settings;
    settings.Clock = &clock;
    // The hook holds up the send until the answer is already shown in the grid, which forces the
    // order that otherwise needs a busy machine.
    settings.OnSent = [this] { ASSERT_TRUE(pumpUntil([&] { return grid.InfoList().size() == 1; })); };
    receiver = std::make_unique<TZrIIReceiver>(ZrPtr<IZrCache>(cache), main.handle(), settings);
    grid.SetConditionValue(2003, "S");
    setAnswer("calltype=C#&name=A&param=section:S&pagesize=20", newsXml({"n1"}));
    receiver->GetNewsList(&grid);
    // Nothing is pumped between the return and this check, so the wait must have ended inside the
    // call.
    EXPECT_FALSE(receiver->ReceiverOf(&grid)->Loading());
    receiver->GetNewsList(&grid);
    // The clock has not moved, so the second request cannot owe its sending to a time-out.
    EXPECT_TRUE(testkit::waitFor([&] { return sent(kNews).size() == 2; }));
}

TEST_F(IIReceiverTest, SecondRequestWhileLoadingWaitsUntilTheTimeOut) {
    // No answer is set for this value, so the first request stays open.
    grid.SetConditionValue(2003, "silent");
    receiver->GetNewsList(&grid);
    ASSERT_TRUE(pumpUntil([&] { return sent(kNews).size() == 1; }));
    receiver->GetNewsList(&grid);
    TZrIIPullReceiver* r = receiver->ReceiverOf(&grid);
    // The second call is remembered as a wish to reload while the first is loading.
    EXPECT_TRUE(r->Reload());
    // Once the whole time-out has passed, the next call no longer waits for the lost answer and
    // sends again.
    clock.advance(IIDefaultPullTimeoutMs);
    receiver->GetNewsList(&grid);
    ASSERT_TRUE(pumpUntil([&] { return sent(kNews).size() == 2; }));
    EXPECT_EQ(receiver->ReceiverOf(&grid), r);  // the same receiver serves it
}

TEST_F(IIReceiverTest, NothingGoesOutWithoutServerOrCondition) {
    TZrIIGridModel bare;
    bare.Handle = 5;
    bare.SubscribeList = grid.SubscribeList;
    // With a section value in place, the missing server name is the one thing that holds this
    // request back.
    bare.SubscribeList[0].FValue = "S";
    receiver->GetNewsList(&bare);  // no alias
    grid.SetConditionValue(2003, "");
    receiver->GetNewsList(&grid);  // no value
    grid.SetConditionValue(2003, "S");
    setAnswer("calltype=C#&name=A&param=section:S&pagesize=20", newsXml({"x"}));
    // This complete request marks the end of the wait: when its item shows, the server must have
    // counted it alone.
    receiver->GetNewsList(&grid);
    ASSERT_TRUE(pumpUntil([&] { return grid.InfoList().size() == 1; }));
    EXPECT_EQ(sent(kNews).size(), 1u);
}

TEST_F(IIReceiverTest, ThemesTakeQForTheFirstSection) {
    grid.DownloadType = dltThemes;
    grid.Command = "section:1;section:2";
    // Stored under the "q:" form, so the item appears only if the command was rewritten before
    // sending.
    setAnswer("calltype=C#&name=A&param=q:1;section:2&pagesize=20", R"(<r><row><f name="subjectid">T1</f></row></r>)");
    receiver->GetNewsList(&grid);
    ASSERT_TRUE(pumpUntil([&] { return grid.InfoList().size() == 1; }));
    EXPECT_EQ(sent(kThemes).size(), 1u);
    EXPECT_NE(dynamic_cast<TZrIIThemesReceiver*>(receiver->ReceiverOf(&grid)), nullptr);
}

// Two requests in a row: the list gives the codes 7, 3, 9, and these become the ids of the detail
// request to "det".
TEST_F(IIReceiverTest, TopListThenDetailsInTopOrder) {
    grid.DownloadType = dltTop;
    grid.IsQueryDetail = true;
    grid.DetailServer = "det";
    grid.Command = "codetype:1;";
    setAnswer(
        "calltype=C#&name=A&param=codetype:1;&pagesize=20",
        "<result><i><statcode>7</statcode><codetype>1</codetype></i><i><statcode>3</statcode><codetype>1</codetype>"
        "</i><i><statcode>9</statcode><codetype>1</codetype></i></result>");
    // The details come back as 9, 7 with none for 3. The grid shows 7, 9: the list's order
    // decides, and a code without details is dropped.
    setAnswer("calltype=C#&name=det&param=id:7,3,9", newsXml({"9", "7"}));
    receiver->GetNewsList(&grid);
    ASSERT_TRUE(pumpUntil([&] { return grid.InfoList().size() == 2; }));
    EXPECT_EQ(sent(kTop).size(), 1u);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"7", "9"}));
}

TEST(IIDetailCommand, AliasKeyAndBraces) {
    // Building the command needs no link, so a null wrapper will do.
    core::TZrNimraClientWrapper* none = nullptr;
    TZrIITopReceiver top(none, {});
    TZrIINewsList items;
    for (const char* id : {"{a}", "b"}) {
        items.push_back(std::make_unique<TZrIINewsInfo>());
        items.back()->FID = id;
    }
    TZrIINewsReceiver detail(none, {});
    EXPECT_EQ(top.BuildIIDetailCommand(items, detail), "calltype=C#&name=livenewsnormal&param=newsid:\\{a\\},b");
    // With codetype:2 in the command, both the server alias and the name of the id field change.
    // The braces are escaped either way.
    top.SetCommand("x&param=codetype:2;");
    EXPECT_EQ(top.BuildIIDetailCommand(items, detail), "calltype=C#&name=afficheindex&param=id:\\{a\\},b");
}

TEST_F(IIReceiverTest, AnswerForAFreedGridIsDropped) {
    grid.SetConditionValue(2003, "slow");
    receiver->GetNewsList(&grid);
    ASSERT_TRUE(pumpUntil([&] { return sent(kNews).size() == 1; }));
    // The request is still open here, as nothing answers "slow". Freeing the grid must remove both
    // its receiver and the pending entry, so that no later answer can find the grid.
    receiver->DoGridFree(&grid);
    EXPECT_EQ(receiver->ReceiverOf(&grid), nullptr);
    EXPECT_EQ(receiver->NimraWrapper().PendingCount(), 0u);
}

TEST_F(IIReceiverTest, PushReachesOnlyMatchingSubscriptions) {
    // A comma list matches on either value, so a push for "b" reaches the grid and one for "c"
    // does not.
    grid.SetConditionValue(2003, "a,b");
    std::size_t mark = commandMark();
    receiver->Subscribe(&grid);
    std::optional<std::vector<std::uint16_t>> subs = settledSubscriptions(mark);
    ASSERT_TRUE(subs && subs->size() == 1u);
    const std::uint32_t me = static_cast<std::uint32_t>(std::stoul(client->GetUserID()));
    const std::uint16_t gridSubscription = subs->front();

    // Published under the topic's conditions; the server fans out to matching subscriptions.
    const auto publish = [&](const char* section, const char* id) {
        server->publishToSubscribers(2, {{2003, {section}}},
                                     NimraServer::publishRecord({{2003, {section}}, {2001, {id}}}));
    };
    // The push that must not match goes first: had it been delivered, it would have shown before
    // "p1".
    publish("c", "no");
    publish("b", "p1");
    ASSERT_TRUE(pumpUntil([&] { return grid.InfoList().size() == 1; }));
    EXPECT_EQ(grid.InfoList()[0]->FID, "p1");
    EXPECT_EQ(grid.InfoList()[0]->FRollingState, IIRollingPushed);
    EXPECT_EQ(receiver->SlotCount(), 1u);

    // A second grid in a slot of its own marks how far the client's
    // deliveries have come: pushes of one link are delivered in order.
    TZrIIGridModel probe;
    probe.Handle = 9;
    probe.PageCount = 5;
    probe.SubscribeList = {{2003, "section", "z", true}, {2001, "id", "", true}};
    mark = commandMark();
    receiver->Subscribe(&probe);
    subs = settledSubscriptions(mark);
    ASSERT_TRUE(subs && subs->size() == 2u);
    // The order of the server's list is not relied on; the probe's number is the one that is not
    // the grid's.
    const std::uint16_t probeSubscription = (*subs)[0] == gridSubscription ? (*subs)[1] : (*subs)[0];
    int marks = 0;
    // Each call pushes a new id, mark1, mark2 and so on, and waits until it tops the probe's list.
    // Whatever was pushed earlier on the link has then been delivered too, so a check that nothing
    // changed needs no fixed delay.
    const auto delivered = [&] {
        const std::string id = "mark" + std::to_string(++marks);
        // Sent to the subscription number itself, with no matching of conditions.
        EXPECT_TRUE(server->push(me, probeSubscription, NimraServer::publishRecord({{2001, {id}}})));
        return pumpUntil([&] {
            probe.Messages().pump();
            return !probe.InfoList().empty() && probe.InfoList()[0]->FID == id;
        });
    };

    // A malformed record changes nothing.
    ASSERT_TRUE(server->push(me, gridSubscription, std::string("\x00\x05\x07", 3)));
    ASSERT_TRUE(delivered());
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"p1"}));

    // Once UnSubscribe returns, nothing pushed for the grid reaches it.
    mark = commandMark();
    receiver->UnSubscribe(&grid);
    // Waits for a new command as well as the shorter list, so the cancel is known to have reached
    // the server before the late push.
    ASSERT_TRUE(testkit::waitFor([&] {
        const std::vector<std::uint16_t> now = server->subscriptionsOf(me);
        return commandMark() > mark && now == std::vector<std::uint16_t>{probeSubscription};
    }));
    server->push(me, gridSubscription, NimraServer::publishRecord({{2001, {"late"}}}));
    ASSERT_TRUE(delivered());

    // The freed slot, with its item and so its subscription number, serves the next grid.
    TZrIIGridModel other;
    other.Handle = 8;
    other.PageCount = 5;
    other.SubscribeList = {{2003, "section", "c", true}};
    mark = commandMark();
    receiver->Subscribe(&other);
    // Still two slots: the one the first grid left was taken again instead of a third being added.
    EXPECT_EQ(receiver->SlotCount(), 2u);
    subs = settledSubscriptions(mark);
    ASSERT_TRUE(subs && subs->size() == 2u);
    EXPECT_TRUE(std::find(subs->begin(), subs->end(), gridSubscription) != subs->end());
    ASSERT_TRUE(delivered());
    // The helper pumps the fixture's grid and the probe, so this grid needs its own pump before
    // its list can be called empty.
    other.Messages().pump();
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"p1"}));
    EXPECT_TRUE(other.InfoList().empty());
    // As the grids do when they go.
    receiver->UnSubscribe(&other);
    // Both grids are locals and end before the fixture's receiver, so they must leave it first.
    receiver->UnSubscribe(&probe);
}

// A page that restarts its pushes unsubscribes and subscribes its grid
// again; until the server has the new subscription its list still shows the
// old one, which the client is about to cancel.
TEST_F(IIReceiverTest, AResubscribedGridIsSettledOnlyOnceTheNewSubscriptionIsIn) {
    grid.SetConditionValue(2003, "a");
    std::size_t mark = commandMark();
    receiver->Subscribe(&grid);
    ASSERT_TRUE(settledSubscriptions(mark));
    const std::uint32_t me = static_cast<std::uint32_t>(std::stoul(client->GetUserID()));

    server->stall(true);  // the client's cancel and subscribe wait unread
    mark = commandMark();
    grid.SetConditionValue(2003, "b");
    receiver->UnSubscribe(&grid);
    receiver->Subscribe(&grid);
    EXPECT_EQ(server->subscriptionsOf(me).size(), 1u);  // the old one, still listed
    // The list is not empty, but no command has arrived since the mark, so the old subscription is
    // not taken for the new one.
    EXPECT_FALSE(settledSubscriptions(mark, std::chrono::milliseconds(300)));
    server->stall(false);
    ASSERT_TRUE(settledSubscriptions(mark));

    // The old value is published first. If its subscription were still in force, "old" would be
    // shown ahead of "new".
    server->publishToSubscribers(2, {{2003, {"a"}}}, NimraServer::publishRecord({{2003, {"a"}}, {2001, {"old"}}}));
    server->publishToSubscribers(2, {{2003, {"b"}}}, NimraServer::publishRecord({{2003, {"b"}}, {2001, {"new"}}}));
    ASSERT_TRUE(pumpUntil([&] { return !grid.InfoList().empty(); }));
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"new"}));
    receiver->UnSubscribe(&grid);
}

TEST_F(IIReceiverTest, TopicTypeIsAskedOnce) {
    TZrIITopicManager tree;
    tree.LoadFromText(R"(<t><m id="M"/></t>)");
    receiver->Tree = &tree;
    setAnswer("calltype=C#&name=code&param=type:mk",
              "<a><rows><row><code>A</code><level>0</level></row><row><code>M1</code><parentcode>M</parentcode></row>"
              "</rows></a>");
    std::unique_ptr<TZrIITopic> got;
    // The first event would add 1 and the second 10, so 10 means the second ran once and the first
    // not at all; 11 would mean both ran.
    int calls = 0;
    receiver->LoadMarvekTopic("mk", [&](const std::string&, std::unique_ptr<TZrIITopic> t) {
        ++calls;
        got = std::move(t);
    });
    receiver->LoadMarvekTopic("mk", [&](const std::string&, std::unique_ptr<TZrIITopic> t) {
        calls += 10;
        got = std::move(t);
    });
    ASSERT_TRUE(pumpUntil([&] { return got != nullptr; }));
    EXPECT_EQ(calls, 10);  // the second event replaced the first
    EXPECT_EQ(got->TType, "mk");
    EXPECT_EQ(got->Count(), 1);
    // M1 names M as its parent, and M is in the receiver's tree, so that row is added there. The
    // other row is the one counted in the topic handed to the event.
    EXPECT_EQ(tree.FindTopicByID("M")->Count(), 1);
    EXPECT_EQ(sent(kNews).size(), 1u);
}

}  // namespace
}  // namespace news::ii
