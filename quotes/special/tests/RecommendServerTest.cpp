// The recommendation server against a loopback HTTP server through the
// program's HTTP object; replies reach the server through a main-loop
// queue the test drains.

#include "core/http/UHttpCommIntf.h"
#include "core/url/UrlMgr.h"
#include "platform/text/Text.h"
#include "quotedata/uZrRecommendStock.h"
#include "quotes/special/RecommendReportServer.h"
#include "quotes/special/tests/SpecialKit.h"
#include "testkit/HttpServer.h"
#include "testkit/WaitFor.h"

#include <deque>
#include <mutex>

namespace quotes::special::test {
namespace {

// Packs three bytes into 24 bits and writes them as four 6-bit digits. Bytes missing at the end
// count as zero bits and their digits become '='. For example the single byte "<" (0x3C) gives n =
// 0x3C0000, digits 15 and 0, and so "PA==".
std::string Base64(const std::string& bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to an unsigned byte matters for GBK text: where char is signed, a byte above
        // 0x7F would widen to a negative number and its sign bits would spoil the digits.
        std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= static_cast<std::uint8_t>(bytes[i + 2]);
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? abc[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? abc[n & 63] : '=';
    }
    return out;
}

// Three entries, the second without a code; "zelmcode" is not "ZelmCode".
const char* const kReply = R"(<?xml version="1.0" encoding="GBK"?>
<推荐>
  <StockItem><ZelmCode>600000.SH</ZelmCode><RecommendStock>http://r/1</RecommendStock><CustomerList>http://c/1</CustomerList></StockItem>
  <stockitem><zelmcode>600009.SH</zelmcode><RecommendStock>http://r/9</RecommendStock></stockitem>
  <other><ZelmCode>600008.SH</ZelmCode></other>
  <STOCKITEM><ZelmCode>000001.SZ</ZelmCode><RecommendStock></RecommendStock><CustomerList>http://c/2</CustomerList></STOCKITEM>
</推荐>)";

// kReply is UTF-8 in this source while its XML header declares GBK, so the text is converted to
// code page 936 first to make the bytes agree with the declaration.
std::string GbkReply() { return Base64(platform::text::utf8ToCp936(kReply)); }

TEST(RecommendReplyTest, ParsesEntriesInOrder) {
    std::vector<TRecommendEntry> entries;
    std::string decoded, error;
    ASSERT_TRUE(ParseRecommendReply(GbkReply(), entries, decoded, error)) << error;
    // STOCKITEM counts as an entry, so the element name is matched in any case, while the code's
    // tag must match exactly. The <other> element is skipped although it has a code, and an empty
    // RecommendStock does not drop its entry.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].ZelmCode, "600000.SH");
    EXPECT_EQ(entries[0].CustomerList, "http://c/1");
    EXPECT_EQ(entries[1].ZelmCode, "000001.SZ");
    EXPECT_EQ(entries[1].RecommendURL, "");
    EXPECT_NE(decoded.find("<推荐>"), std::string::npos);
    // Three separate failures: text that is not base64, an empty reply, and valid base64 whose XML
    // tags do not nest.
    for (const std::string& bad : {std::string("not base64!"), std::string(""), Base64("<a><b></a>")})
        EXPECT_FALSE(ParseRecommendReply(bad, entries, decoded, error)) << bad;
}

// Joins a loopback HTTP server, the program's HTTP object and a queue standing in for the main
// loop. Replies posted through PostToMain wait in the queue until Pump runs them on the test's own
// thread, so lists is filled at moments the test chooses.
class RecommendTest : public SpecialFixture {
protected:
    void SetUp() override {
        SpecialFixture::SetUp();
        // body and delay are read at each request, so a test can change them between two requests
        // without touching the handler.
        http.on("GET", "/jjyw/role7", [this](const testkit::HttpRequest&) {
            testkit::HttpAnswer a = testkit::httpAnswer(200, body);
            a.delay = delay;
            return a;
        });
        http.start();
        // The alias holds the port of the started server, so it is set after start(); it must also
        // be there before InitInstance, which throws without it.
        aliases[TZrRecommendReportServer::kServerAlias] = "127.0.0.1:" + std::to_string(http.port());
        // These entries are path prefixes. The user role is appended to them, so "/jjyw/" and
        // "role7" make the "/jjyw/role7" that the handler above answers.
        const auto file = dir.write("UrlFactory.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Root>
  <UrlItem name="OEMPlovan_JJYW"><URL>/jjyw/</URL></UrlItem>
  <UrlItem name="OEMPlovan_JJYWKHGZ"><URL>/khgz/</URL></UrlItem>
</Root>)");
        urls = std::make_unique<core::TURLMgr>(file);
        TSpecialServices& s = SpecialServices();
        // The services get a bare pointer; the fixture's urls member keeps ownership and has to
        // live as long as a server may look up addresses.
        s.UrlMgr = urls.get();
        s.Comm = comm;
        s.RecommendStockMgr = mgr;
        s.PostToMain = [this](std::function<void()> f) {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(f));
        };
        layer.services.UserRole = [] { return std::string("role7"); };
    }
    // The HTTP object is cleaned up first, while its peer still runs. This cannot be left to the
    // destructors: mutex and queue are declared after comm and so are destroyed before it, and a
    // job posting then would touch dead members.
    void TearDown() override {
        comm->CleanUp();
        http.stop();
        SpecialFixture::TearDown();
    }
    // Runs what the workers posted; true once something ran.
    bool Pump() {
        std::deque<std::function<void()>> batch;
        {
            // The batch is taken under the lock but run outside it. A task that posts again would
            // otherwise lock the same mutex twice; as it is, its new task waits for the next Pump.
            std::lock_guard lock(mutex);
            batch.swap(queue);
        }
        for (auto& f : batch)
            f();
        return !batch.empty();
    }
    // Each published list is appended to lists, so its size counts publications and not codes.
    std::unique_ptr<TZrRecommendReportServer> Make() {
        auto s = std::make_unique<TZrRecommendReportServer>();
        s->InitInstance(layer.services);
        s->SetOnListUpdate([this](const std::vector<std::string>& l) { lists.push_back(l); });
        return s;
    }

    testkit::TempDir dir{"recommend"};
    testkit::HttpServer http;
    std::string body = GbkReply();
    std::chrono::milliseconds delay{0};
    std::unique_ptr<core::TURLMgr> urls;
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    ZrPtr<quotedata::TRecommendStockMgr> mgr = zrMake<quotedata::TRecommendStockMgr>();
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    std::vector<std::vector<std::string>> lists;
};

TEST_F(RecommendTest, ListArrivesOnTheMainLoopAndFillsTheManager) {
    auto server = Make();
    EXPECT_EQ(server->Host(), "127.0.0.1");
    server->RestartRank();
    EXPECT_TRUE(server->RequestTimer()->Running());
    ASSERT_TRUE(testkit::waitFor([&] { return Pump(); }));
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], (std::vector<std::string>{"600000.SH", "000001.SZ"}));
    // The request id is back at 0 once the reply has been handled, which means no job is
    // outstanding.
    EXPECT_EQ(server->RequestId(), 0u);
    EXPECT_EQ(mgr->GetStockTotalCount(), 2);
    EXPECT_EQ(http.requests().at(0).target, "/jjyw/role7");

    // A cell is a link, with style 5 and owner drawing, when its entry has an address. The second
    // code's RecommendStock is empty, so its cell stays plain. Column names are found in any case.
    const auto link = Fill(*server, "600000.SH", 0, Field("RecommendStock"));
    EXPECT_EQ(link.dwTextStyle, 5u);
    EXPECT_TRUE(link.bOwnerDraw);
    EXPECT_EQ(link.strText, "http://r/1");
    const auto plain = Fill(*server, "000001.SZ", 1, Field("RECOMMENDSTOCK"));
    EXPECT_EQ(plain.dwTextStyle, 0u);
    EXPECT_FALSE(plain.bOwnerDraw);
    EXPECT_EQ(plain.strText, "");
    // The column is called CustomList but shows the entry's CustomerList element.
    EXPECT_EQ(Fill(*server, "000001.SZ", 1, Field("CustomList")).strText, "http://c/2");
    // This address is built from the alias including its port, the second UrlFactory path and the
    // role, not taken from the reply.
    EXPECT_EQ(std::get<std::string>(server->GetDataVale("", "CUSTOMATTENTION", 0, 0, 1)),
              "http://127.0.0.1:" + std::to_string(http.port()) + "/khgz/role7");
}

TEST_F(RecommendTest, BadReplyKeepsTheListAndTheManager) {
    auto server = Make();
    server->RestartRank();
    ASSERT_TRUE(testkit::waitFor([&] { return Pump(); }));
    // The first reply was good, so the list and the manager have contents to lose when the refresh
    // timer fetches this one. The bad reply is still handled on the main loop, which is why Pump
    // returns true and the id returns to 0.
    body = "%%% not base64";
    FireTimers(TZrRecommendReportServer::kRefreshMs);
    ASSERT_TRUE(testkit::waitFor([&] { return Pump(); }));
    EXPECT_EQ(lists.size(), 1u);
    EXPECT_EQ(mgr->GetStockTotalCount(), 2);
    EXPECT_EQ(server->RequestId(), 0u);
}

TEST_F(RecommendTest, SecondRestartAbortsTheRunningJob) {
    // The long delay keeps the first job running while the second RestartRank comes in; the wait
    // for one request makes sure that job is under way before the delay is dropped.
    delay = std::chrono::milliseconds(1500);
    auto server = Make();
    server->RestartRank();
    ASSERT_TRUE(http.waitForRequests(1));
    const std::uint32_t first = server->RequestId();
    delay = std::chrono::milliseconds(0);
    server->RestartRank();
    EXPECT_NE(server->RequestId(), first);
    ASSERT_TRUE(testkit::waitFor([&] {
        Pump();
        return !lists.empty();
    }));
    // Only the second job's reply publishes, once.
    ASSERT_TRUE(testkit::waitFor([&] { return comm->RunningCount() == 0; }));
    // With no job running, nothing more can be queued by one, so this last Pump would bring out a
    // second publication if there were any.
    Pump();
    EXPECT_EQ(lists.size(), 1u);
}

TEST_F(RecommendTest, ServerGoneBeforeTheReplyIsNotTouched) {
    delay = std::chrono::milliseconds(300);
    auto server = Make();
    server->RestartRank();
    ASSERT_TRUE(http.waitForRequests(1));
    // The server dies while its reply is still about 300 ms away. Whatever the job posts is run by
    // the Pump below and must find out that its target is gone.
    server.reset();
    ASSERT_TRUE(testkit::waitFor([&] { return comm->RunningCount() == 0; }));
    Pump();
    EXPECT_TRUE(lists.empty());
}

TEST_F(RecommendTest, WithoutPageServerInitialisationFails) {
    aliases.clear();
    TZrRecommendReportServer server;
    // EXPECT_THROW checks just the type, so the inner handler compares the message and rethrows
    // for the macro to see.
    EXPECT_THROW(
        {
            try {
                server.InitInstance(layer.services);
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), "找不到荐股页面服务器!");
                throw;
            }
        },
        std::exception);
}

}  // namespace
}  // namespace quotes::special::test
