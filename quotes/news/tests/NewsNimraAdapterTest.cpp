/*
 * Tests the push-news adapter from its parts up to its traffic. The first group checks the kind
 * names, the answer reader, the store, the request layout and the configuration without a
 * connection. The second runs the adapter over a real messaging client against a test server: the
 * server answers or pushes, the adapter stores the news, and Pump hands it to the registered
 * widgets. Since the server works beside the test, assertions about traffic wait for it first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "msgframe/MemoryStream.h"
#include "nimraclient/include/NimraClient.h"
#include "quotes/news/uNewsNimraAdapter.h"
#include "testkit/NimraClientLibrary.h"
#include "testkit/NimraServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

using namespace quotes::news;
using testkit::NimraServer;

namespace {

// Marks the news requests among everything the client sends; the server's handler leaves requests
// with other tags unanswered.
constexpr std::uint32_t kNewsTag = 0x58301770;

// A Word-counted text as the wire carries it.
std::string str16(const std::string& s) { return NimraServer::wordBytes(static_cast<std::uint16_t>(s.size())) + s; }

// One news record: Word field count, per field Word id, Word 1, the text.
std::string record(const std::string& title, const std::string& kind = "1") {
    // Five fields with one value each: title 2007, date 2008, address 2010, kind 2011 and source
    // 2012. The address ends in the title, so a row with mixed-up fields would show.
    return NimraServer::wordBytes(5) +                                                //
           NimraServer::wordBytes(2007) + NimraServer::wordBytes(1) + str16(title) +  //
           NimraServer::wordBytes(2008) + NimraServer::wordBytes(1) + str16("2024-01-05 10:30:00") +
           NimraServer::wordBytes(2010) + NimraServer::wordBytes(1) + str16("http://news.example/" + title) +
           NimraServer::wordBytes(2011) + NimraServer::wordBytes(1) + str16(kind) + NimraServer::wordBytes(2012) +
           NimraServer::wordBytes(1) + str16("wire");
}

// Sector A has everything; B, C and D can be queried by their 2003 ValueGet names; NoPull has no
// 2003 entry and so no query name; the sector with an empty caption must be dropped by the loader.
const char* const kConfig = R"(<?xml version="1.0" encoding="utf-8"?>
<NimraNews>
  <!-- a comment between sectors -->
  <Sector caption="A">
    <Quota Name="2003" ValueGet="ycnews" ValuePut="ycnews"/>
    <Quota Name="2011" ValuePut="1,2"/>
    <Quota Name="2007"/>
  </Sector>
  <Sector caption="B">
    <Quota Name="2003" ValueGet="bnews" ValuePut="bnews"/>
  </Sector>
  <Sector caption="C"><Quota Name="2003" ValueGet="cnews"/></Sector>
  <Sector caption="D"><Quota Name="2003" ValueGet="dnews"/></Sector>
  <Sector caption="NoPull">
    <Quota Name="2011" ValuePut="5"/>
  </Sector>
  <Sector caption="">
    <Quota Name="2003" ValueGet="ignored"/>
  </Sector>
</NimraNews>
)";

// Holds a copy of the delivered list, because the adapter's list is valid only during the call.
struct Delivery {
    std::string sector;
    TGPScrollNewsList items;
};

// A widget's receiver that records every call.
struct Widget {
    std::vector<Delivery> calls;
    // The returned function captures this, so a Widget must stay in place for as long as the
    // adapter may still call it.
    TPublishNewsData receiver() {
        return [this](const TGPScrollNewsList& list, const std::string& sector) { calls.push_back({sector, list}); };
    }
};

// Runs a server, a logged-in client and, once a test calls makeAdapter, the adapter. Connecting is
// left to each test so that subscribing before the login can be tried too.
class NewsAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::NimraClientLibrary& lib = testkit::NimraClientLibrary::get();
        ASSERT_NE(lib.create, nullptr);
        server = std::make_unique<NimraServer>(lib.privateKey);
        // The handler may run while the test reads the requests, hence the lock. A request is
        // recorded before the decision to answer it, so newsRequests() also counts those left
        // unanswered while silent is set.
        server->setAppHandler([this](const testkit::NimraRequest& r) -> std::optional<testkit::NimraReply> {
            {
                std::lock_guard lock(m);
                requests.push_back(r);
            }
            if (r.commandTag != kNewsTag || silent)
                return std::nullopt;
            return testkit::NimraReply{answerProp, answer};
        });
        configFile = dir.write("etc/HQ/NimraNewsConfig.xml", kConfig);
        client = lib.makeClient(server->port(), "alice", "s-1");
        ASSERT_NE(client, nullptr);
    }
    void TearDown() override {
        // Taken down from the user to the used: the adapter goes before the client it works with,
        // and the client is freed before its server disappears.
        adapter.reset();
        if (client)
            client->Free();
        client.reset();
        server.reset();
    }
    void connect() { ASSERT_TRUE(client->Connect(false)); }
    // The client gives its user id as text, while the server's subscription and push calls take
    // the number.
    std::uint32_t userId() { return static_cast<std::uint32_t>(std::stoul(client->GetUserID())); }
    void makeAdapter(TNewsNimraAdapterSettings settings = {}, const platform::Clock& clock = platform::systemClock()) {
        adapter = zrMake<TNewsNimraAdapter>(client, configFile, settings, clock);
    }
    // Returns a copy made under the lock, so a test can examine it while further requests come in.
    std::vector<testkit::NimraRequest> newsRequests() {
        std::lock_guard lock(m);
        std::vector<testkit::NimraRequest> r;
        for (auto& q : requests)
            if (q.commandTag == kNewsTag)
                r.push_back(q);
        return r;
    }
    // Pumps the adapter's deliveries until the condition holds.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds t = std::chrono::seconds(5)) {
        return testkit::waitFor(
            [&] {
                // Deliveries are made from Pump, on the thread that calls it. A widget's recorded
                // calls therefore need no lock, and waiting without pumping would bring nothing.
                adapter->Pump();
                return done();
            },
            t);
    }

    platform::ManualClock clock{1000};
    testkit::TempDir dir{"news"};
    std::filesystem::path configFile;
    std::unique_ptr<NimraServer> server;
    ZrPtr<IBaseNimraClient> client;
    ZrPtr<TNewsNimraAdapter> adapter;
    std::mutex m;
    std::vector<testkit::NimraRequest> requests;
    std::atomic<bool> silent{false};
    // The kind of message the server replies with: 2 is taken as a normal answer, while 3 is used
    // below for an error answer.
    std::uint8_t answerProp = 2;
    std::string answer = NimraServer::wordBytes(2) + record("first") + record("second");
};

}  // namespace

// --- pure parts --------------------------------------------------------------------

TEST(NewsRecords, IndexTypesMapToKindNames) {
    // A number outside 0 to 7, such as 8 or -1, gives 新闻. Text that is no number or does not fit,
    // such as x, 1x or 99999999999, counts as 0 and gives 论坛. One leading plus sign is accepted,
    // so +5 reads as 5.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "论坛"},       {"1", "新闻"},           {"2", "博客"},     {"3", "文化财经"},
        {"4", "经济通新闻"}, {"5", "研究报告"},       {"6", "英文新闻"}, {"7", "视频新闻"},
        {"8", "新闻"},       {"-1", "新闻"},          {"", "论坛"},      {"x", "论坛"},
        {"1x", "论坛"},      {"99999999999", "论坛"}, {"+-5", "论坛"},   {"+5", "研究报告"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(MapIndexType(in), out) << in;
}

TEST(NewsRecords, AnswerReadsRecordsAndStopsAtACutOne) {
    const std::string two = NimraServer::wordBytes(2) + record("a", "6") + record("b");
    msgframe::TMemoryStream s;
    s.Assign(two);
    TGPScrollNewsList items = ReadNewsAnswer(s);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Title, "a");
    EXPECT_EQ(items[0].Column, "英文新闻");
    EXPECT_EQ(items[0].NewsDate, "2024-01-05 10:30:00");
    EXPECT_EQ(items[0].URL, "http://news.example/a");
    EXPECT_EQ(items[0].Source, "wire");
    EXPECT_FALSE(items[0].Browsed);

    // The second record cut in its last text: the first stays.
    s.Assign(two.substr(0, two.size() - 2));
    EXPECT_EQ(ReadNewsAnswer(s).size(), 1u);
    // No readable count: nothing.
    s.Assign(std::string(1, '\0'));
    EXPECT_TRUE(ReadNewsAnswer(s).empty());

    // Several values of one field are joined; unknown ids are read past;
    // characters outside code page 936 are lost as the system keeps them.
    const std::string multi = NimraServer::wordBytes(2) +  //
                              NimraServer::wordBytes(2003) + NimraServer::wordBytes(1) + str16("q") +
                              NimraServer::wordBytes(2007) + NimraServer::wordBytes(2) + str16("x\xF0\x9F\x98\x80") +
                              str16("中文");
    // Field 2003 is read past, and the two values of 2007 become one title joined by a comma. The
    // four bytes of the emoji turn into a single question mark, giving x?,中文.
    s.Assign(NimraServer::wordBytes(1) + multi);
    items = ReadNewsAnswer(s);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Title, "x?,中文");
}

TEST(NewsRecords, StoreKeepsThirtySevenNewestFirstWhileIdsCountOn) {
    TOnPublishProc store("A");
    // One more item than the store holds. Ids run from 1 to 38 and are not reused, so after the
    // oldest is dropped the store has 38 down to 2.
    for (int i = 1; i <= 38; ++i) {
        TGPScrollNewsItem item;
        item.Title = std::to_string(i);
        EXPECT_EQ(store.SaveNimraNews(item).ID, i);
    }
    TGPScrollNewsList list;
    EXPECT_EQ(store.GetNewsData(list), 37);
    EXPECT_EQ(list.front().Title, "38");
    EXPECT_EQ(list.back().Title, "2");  // the first went with the 38th
    EXPECT_EQ(list.back().ID, 2);
}

TEST(NewsRecords, RequestHeaderAndBody) {
    TNewsRequestMessage r;
    r.MakeEmptyRequest();
    msgframe::TStreamSerializer w;
    w.SetBuffer(&r.NewsStream());
    // The query text goes into the news stream first; SerializeBody then builds the message body
    // from it, so the order matters.
    w.AnsiStringToStream(NewsQueryText("ycnews"));
    r.SerializeBody();
    EXPECT_EQ(r.MessageHeaderRec().MessageProp, msgframe::mpRequest);
    EXPECT_EQ(r.MessageHeaderRec().TransmissionMode, msgframe::tmTransmit);
    EXPECT_EQ(r.MessageHeaderRec().MessageBound, msgframe::mbBus);
    EXPECT_EQ(r.CommandTag(), 0x58301770u);
    EXPECT_EQ(r.MessageHeaderRec().CommandVersion, 16);
    EXPECT_EQ(r.MessageHeaderRec().EncoderId, 0);
    EXPECT_EQ(r.MessageHeaderRec().CompressorId, 0);
    // The body is a 16-bit length, high byte first, and the text: 0x0038 is 56, the number of
    // characters in the query. The expected prefix needs its explicit length of 2, since a literal
    // starting with a zero byte would otherwise be empty.
    EXPECT_EQ(r.MessageHeaderRec().ExtHeaderTag, 10);
    EXPECT_EQ(std::string(r.MessageBody().Bytes()),
              std::string("\x00\x38", 2) + "calltype=C#&name=ycnews&pagesize=10&sort=publishdate asc");
}

TEST(NewsRecords, ConfigurationTakesCaptionedSectorsAndNamedIndicators) {
    testkit::TempDir d("news-config");
    const auto sectors = LoadNimraNewsConfigure(d.write("c.xml", kConfig));
    // The file has six sectors; the one with an empty caption is left out.
    ASSERT_EQ(sectors.size(), 5u);
    const TNewsQuotaList& a = sectors.at("A");
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].Quota, "2003");
    EXPECT_EQ(a[0].valueGet, "ycnews");
    EXPECT_EQ(a[1].valuePut, "1,2");
    // An entry without ValuePut is kept with an empty value, and the entries stay in file order.
    EXPECT_EQ(a[2].valuePut, "");
    // A malformed or missing file gives an empty configuration rather than an exception.
    EXPECT_TRUE(LoadNimraNewsConfigure(d.write("bad.xml", "<a><b caption='x'>")).empty());
    EXPECT_TRUE(LoadNimraNewsConfigure(d.path() / "missing.xml").empty());
    // A caption seen again keeps the first.
    const auto twice = LoadNimraNewsConfigure(
        d.write("twice.xml", "<r><s caption='A'><q Name='1'/></s><s caption='A'><q Name='2'/></s></r>"));
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice.at("A")[0].Quota, "1");
}

// --- over the real messaging client ----------------------------------------------------

TEST_F(NewsAdapterTest, PullRequestFillsTheStoreAndServesLaterWidgetsAtOnce) {
    connect();
    makeAdapter();
    Widget w1, w2, nil;
    std::int32_t id1 = 0, id2 = 0, idNil = 0;
    // A null receiver is refused with id -1 and uses up no number, so the first real widget still
    // gets id 1.
    adapter->AddNimraNewsWidget(nullptr, idNil);
    EXPECT_EQ(idNil, -1);
    adapter->AddNimraNewsWidget(w1.receiver(), id1);
    adapter->AddNimraNewsWidget(w2.receiver(), id2);
    EXPECT_EQ(id1, 1);
    EXPECT_EQ(id2, 2);
    EXPECT_EQ(adapter->WidgetCount(), 2);

    EXPECT_TRUE(adapter->Subscibe("A", id1));
    ASSERT_TRUE(pumpUntil([&] { return !w1.calls.empty(); }));
    auto sent = newsRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, std::string("\x00\x38", 2) + "calltype=C#&name=ycnews&pagesize=10&sort=publishdate asc");
    // Oldest first on the wire, newest first in the store.
    ASSERT_EQ(w1.calls[0].items.size(), 2u);
    EXPECT_EQ(w1.calls[0].sector, "A");
    EXPECT_EQ(w1.calls[0].items[0].Title, "second");
    // The answer's records are numbered as they are read, first as 1 and second as 2; the store
    // then lists the newest in front.
    EXPECT_EQ(w1.calls[0].items[0].ID, 2);
    EXPECT_EQ(w1.calls[0].items[1].Title, "first");
    EXPECT_EQ(w1.calls[0].items[1].Column, "新闻");
    // The answer's serial number is freed once the answer is handled, which
    // may end just after the widget heard it.
    EXPECT_TRUE(pumpUntil([&] { return adapter->PendingAnswerCount() == 0u; }));

    // A second widget gets the store in one call, without a new request.
    EXPECT_TRUE(adapter->Subscibe("A", id2));
    // No Pump lies between the subscription and this check: the stored news is delivered inside
    // the Subscibe call itself.
    ASSERT_EQ(w2.calls.size(), 1u);
    EXPECT_EQ(w2.calls[0].items.size(), 2u);
    EXPECT_EQ(newsRequests().size(), 1u);
    // A widget moving onto a sector whose store is empty gets nothing yet.
    EXPECT_TRUE(adapter->Subscibe("NoPull", id2));
    EXPECT_EQ(w2.calls.size(), 1u);
    EXPECT_TRUE(adapter->Subscibe("NoPull", id1));
    EXPECT_EQ(w1.calls.size(), 1u);
}

// Both subscriptions are made before the client is connected, so their requests have to be held
// back and then sent in the order they were made.
TEST_F(NewsAdapterTest, RequestsWaitForTheLoginAndGoInOrder) {
    TNewsNimraAdapterSettings settings;
    settings.sendIntervalMs = 1000;
    makeAdapter(settings);
    Widget w;
    std::int32_t id = 0;
    adapter->AddNimraNewsWidget(w.receiver(), id);
    EXPECT_TRUE(adapter->Subscibe("B", id));
    EXPECT_TRUE(adapter->Subscibe("A", id));
    connect();
    const auto connectedAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(pumpUntil([&] { return newsRequests().size() == 2; }));
    // With a send interval of 1000 ms, a full wait before each of the two requests would take 2000
    // ms and miss this limit; one wait between them fits.
    EXPECT_LT(std::chrono::steady_clock::now() - connectedAt, std::chrono::milliseconds(1500));
    const auto sent = newsRequests();
    EXPECT_NE(sent[0].body.find("name=bnews"), std::string::npos);
    EXPECT_NE(sent[1].body.find("name=ycnews"), std::string::npos);
    // The widget hears the answers for both sectors, although it subscribed to A after B.
    ASSERT_TRUE(pumpUntil([&] { return w.calls.size() == 2; }));
}

TEST_F(NewsAdapterTest, PushesAreNumberedStoredAndDeliveredOneByOne) {
    connect();
    // Without an answer to the pull request, the ids and counts below come from the pushes alone.
    silent = true;  // only pushes fill the store
    makeAdapter();
    Widget w;
    std::int32_t id = 0;
    adapter->AddNimraNewsWidget(w.receiver(), id);
    ASSERT_TRUE(adapter->Subscibe("A", id));
    const std::uint32_t user = userId();
    // The subscription reaches the server some time after Subscibe returns. Its number is needed
    // to address the pushes, so it has to be awaited.
    ASSERT_TRUE(testkit::waitFor([&] { return server->subscriptionsOf(user).size() == 1; }));
    const std::uint16_t subNo = server->subscriptionsOf(user)[0];

    // The topic holds both values of "1,2" and the empty one of 2007.
    ISubscribeTopic* topic = client->GetSubscriber(adapter->SubscriberIndex())->GetTopic(0);
    ASSERT_NE(topic, nullptr);
    std::map<std::uint16_t, std::vector<std::string>> values;
    for (std::int32_t i = 0; i < topic->GetCount(); ++i)
        values[topic->GetIndicatorId(i)] = topic->GetIndicatorValueList(i);
    EXPECT_EQ(values[2011], (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(values[2007], (std::vector<std::string>{""}));
    EXPECT_EQ(values[2003], (std::vector<std::string>{"ycnews"}));

    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(server->push(user, subNo, record("p" + std::to_string(i), i == 3 ? "x" : "1")));
    ASSERT_TRUE(pumpUntil([&] { return w.calls.size() == 3; }));
    for (int i = 0; i < 3; ++i) {
        // Each push comes as a call of its own holding just the new item, whereas a pull answer
        // delivers the stored list in one call. The ids still count on through the store.
        ASSERT_EQ(w.calls[i].items.size(), 1u);
        EXPECT_EQ(w.calls[i].items[0].Title, "p" + std::to_string(i + 1));
        EXPECT_EQ(w.calls[i].items[0].ID, i + 1);
    }
    EXPECT_EQ(w.calls[2].items[0].Column, "论坛");
    // A damaged publish still stores what was read.
    ASSERT_TRUE(server->push(
        user, subNo,
        NimraServer::wordBytes(2) + NimraServer::wordBytes(2007) + NimraServer::wordBytes(1) + str16("cut")));
    ASSERT_TRUE(pumpUntil([&] { return w.calls.size() == 4; }));
    EXPECT_EQ(w.calls[3].items[0].Title, "cut");
    EXPECT_EQ(w.calls[3].items[0].ID, 4);
}

// The topic and the pull request are independent: NoPull has an indicator to subscribe to, 2011
// with value 5, but no name to query by.
TEST_F(NewsAdapterTest, SectorWithoutQueryNameGetsATopicButNoRequest) {
    connect();
    makeAdapter();
    Widget w;
    std::int32_t id = 0;
    adapter->AddNimraNewsWidget(w.receiver(), id);
    ASSERT_TRUE(adapter->Subscibe("NoPull", id));
    const std::uint32_t user = userId();
    ASSERT_TRUE(testkit::waitFor([&] { return server->subscriptionsOf(user).size() == 1; }));
    EXPECT_TRUE(newsRequests().empty());
    EXPECT_EQ(adapter->PendingAnswerCount(), 0u);
    // A sector missing from the configuration: neither.
    ASSERT_TRUE(adapter->Subscibe("Unknown", id));
    adapter->Pump();
    EXPECT_EQ(server->subscriptionsOf(user).size(), 1u);
    EXPECT_TRUE(newsRequests().empty());
}

// A request's serial number must be given back in both bad cases: when an error comes back and
// when nothing comes back at all.
TEST_F(NewsAdapterTest, ErrorAnswersAndSilenceFreeTheirSerialNumbers) {
    connect();
    answerProp = 3;
    // The manual clock lets the test step to the exact moment a request expires without real
    // waiting.
    makeAdapter({}, clock);
    Widget w;
    std::int32_t id = 0;
    adapter->AddNimraNewsWidget(w.receiver(), id);
    ASSERT_TRUE(adapter->Subscibe("A", id));
    ASSERT_TRUE(pumpUntil([&] { return adapter->PendingAnswerCount() == 0; }));
    EXPECT_EQ(newsRequests().size(), 1u);
    // An error answer frees the serial number but reaches no widget.
    EXPECT_TRUE(w.calls.empty());

    // An unanswered request is forgotten once its time is up: the next
    // request clears it.
    silent = true;
    ASSERT_TRUE(adapter->Subscibe("B", id));
    EXPECT_EQ(adapter->PendingAnswerCount(), 1u);
    // The request for B expires at 60000 ms. At 59999 it still counts beside C, giving 2. One
    // millisecond later the request for D clears B, while C is only 1 ms old and stays, so the
    // count is 2 again.
    clock.advance(59999);
    ASSERT_TRUE(adapter->Subscibe("C", id));
    EXPECT_EQ(adapter->PendingAnswerCount(), 2u);
    clock.advance(1);
    ASSERT_TRUE(adapter->Subscibe("D", id));
    EXPECT_EQ(adapter->PendingAnswerCount(), 2u);  // C and D
    // The server has seen A, B, C and D; the last three were recorded although it kept silent.
    EXPECT_TRUE(testkit::waitFor([&] { return newsRequests().size() == 4; }));
}

// Shows which server subscription ends with a widget: the one for the sector it is on when it is
// removed, not the ones it moved away from.
TEST_F(NewsAdapterTest, RemovingAWidgetCancelsOnlyTheSectorItLeftLast) {
    connect();
    makeAdapter();
    Widget w;
    std::int32_t id = 0;
    adapter->AddNimraNewsWidget(w.receiver(), id);
    const std::uint32_t user = userId();
    ASSERT_TRUE(adapter->Subscibe("A", id));
    ASSERT_TRUE(testkit::waitFor([&] { return server->subscriptionsOf(user).size() == 1; }));
    const std::uint16_t subA = server->subscriptionsOf(user)[0];
    // Leaving A does not cancel it at the server, which is why two subscriptions are expected once
    // B is added.
    adapter->DeSubscibe("A", id);
    ASSERT_TRUE(adapter->Subscibe("B", id));
    ASSERT_TRUE(testkit::waitFor([&] { return server->subscriptionsOf(user).size() == 2; }));
    adapter->RemoveNimraNewsWidget(id);
    adapter->RemoveNimraNewsWidget(0);  // ignored
    EXPECT_EQ(adapter->WidgetCount(), 0);
    ASSERT_TRUE(testkit::waitFor([&] { return server->subscriptionsOf(user).size() == 1; }));
    // What remains is A's number, so the cancelled subscription was B's.
    EXPECT_EQ(server->subscriptionsOf(user)[0], subA);

    // A new widget on B subscribes its content again.
    Widget w2;
    std::int32_t id2 = 0;
    adapter->AddNimraNewsWidget(w2.receiver(), id2);
    ASSERT_TRUE(adapter->Subscibe("B", id2));
    ASSERT_TRUE(testkit::waitFor([&] { return server->subscriptionsOf(user).size() == 2; }));
}

// A receiver that throws must not keep the news from the next widget, and a receiver may remove
// its own registration while it is being called.
TEST_F(NewsAdapterTest, ReceiverThrowingOrRemovingItselfIsHarmless) {
    connect();
    makeAdapter();
    std::int32_t id1 = 0, id2 = 0;
    int called = 0;
    adapter->AddNimraNewsWidget([&](const TGPScrollNewsList&, const std::string&) { throw std::runtime_error("x"); },
                                id1);
    adapter->AddNimraNewsWidget(
        [&](const TGPScrollNewsList&, const std::string&) {
            ++called;
            // id2 is captured by reference and read when the news arrives, by which time
            // AddNimraNewsWidget has filled it in.
            adapter->RemoveNimraNewsWidget(id2);
        },
        id2);
    ASSERT_TRUE(adapter->Subscibe("A", id1));
    ASSERT_TRUE(adapter->Subscibe("A", id2));
    ASSERT_TRUE(pumpUntil([&] { return called >= 1; })) << called;
    EXPECT_EQ(called, 1);
    // The widget that removed itself is gone; the one that threw stays registered.
    EXPECT_EQ(adapter->WidgetCount(), 1);
}

// Frees the adapter while another thread keeps the server pushing, so publishes are still arriving
// for a subscription whose owner no longer exists.
TEST_F(NewsAdapterTest, DestroyedDuringPushesTouchesNothingFreed) {
    connect();
    silent = true;
    makeAdapter();
    Widget w;
    std::int32_t id = 0;
    adapter->AddNimraNewsWidget(w.receiver(), id);
    ASSERT_TRUE(adapter->Subscibe("A", id));
    const std::uint32_t user = userId();
    ASSERT_TRUE(testkit::waitFor([&] { return server->subscriptionsOf(user).size() == 1; }));
    const std::uint16_t subNo = server->subscriptionsOf(user)[0];
    std::atomic<bool> stop{false};
    std::atomic<int> pushed{0};
    std::thread pusher([&] {
        // The upper bound ends the loop even if stop is not set in time.
        while (!stop && pushed < 20000) {
            server->push(user, subNo, record("p"));
            ++pushed;
        }
    });
    ASSERT_TRUE(pumpUntil([&] { return w.calls.size() >= 5; }));
    adapter.reset();
    const int after = pushed.load();
    // More than 50 further pushes after the reset give late publishes time to reach the client; a
    // callback into the freed adapter would show up here.
    ASSERT_TRUE(testkit::waitFor([&] { return pushed.load() > after + 50; }));
    stop = true;
    pusher.join();
    EXPECT_GE(w.calls.size(), 5u);
}

// Without a client the adapter still hands out ids and counts its widgets, but subscribing and
// unsubscribing both return false.
TEST(NewsAdapterNoClient, StaysInertButWidgetsRegister) {
    testkit::TempDir d("news-inert");
    auto adapter = zrMake<TNewsNimraAdapter>(nullptr, d.path() / "none.xml");
    Widget w;
    std::int32_t id = 0;
    adapter->AddNimraNewsWidget(w.receiver(), id);
    EXPECT_EQ(id, 1);
    EXPECT_FALSE(adapter->Subscibe("A", id));
    EXPECT_FALSE(adapter->DeSubscibe("A", id));
    adapter->RemoveNimraNewsWidget(id);
    EXPECT_EQ(adapter->WidgetCount(), 0);
}
