// The HTTP widget against the real communication object and a loopback HTTP
// server; answers reach the widget through the frame's messages.

#include "widgets/http/UHttpHQBaseWidget.h"

#include <gtest/gtest.h>

#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "testkit/HttpServer.h"
#include "testkit/WaitFor.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/tests/FrameTestKit.h"

namespace widgets::test {
namespace {

struct Answer {
    bool ok;
    std::string body;
    std::string err;
};

class NewsWidget : public THttpHQBaseWidget {
public:
    // The ID matters: an answer finds its widget through the frame's FindWidget, not through a
    // pointer kept in the request.
    explicit NewsWidget(std::uint32_t id) {
        SetID(id);
        SetVisible(true);
    }
    std::uint16_t port = 0;
    std::string path = "/news";
    std::string post;
    bool send = true;
    std::vector<Answer> answers;
    // Every call hands out the current field values, so a test changes path, post or send and
    // fires again on the same widget. A non-empty post makes FireRequest choose POST over GET.
    bool OnRequest(std::string& host, std::int32_t& p, std::string& url, std::string& body, std::int32_t& timeout,
                   void*& data) override {
        host = "127.0.0.1";
        p = port;
        url = path;
        body = post;
        timeout = 5;
        data = this;
        return send;
    }
    // Copies the text and leaves the release flag alone, so WMHttpCommEnd frees the stream
    // afterwards. A null stream is recorded as an empty body.
    void OnDownloadEnd(bool ok, void* data, std::unique_ptr<std::string>& stream, bool&, const std::string& err,
                       const std::string&) override {
        EXPECT_EQ(data, this);
        answers.push_back({ok, stream ? *stream : std::string(), err});
    }
};

// FireRequest reaches the communication object by casting its parent frame to IHttpCommSource, so
// the frame has to derive from both classes.
class HttpFrame : public TestFrame, public IHttpCommSource {
public:
    ZrPtr<core::IComm> comm;
    ZrPtr<core::IComm> GetHttpComm() override { return comm; }
};

// Members are destroyed in reverse order, so the frame goes before the host it is attached to and
// before the communication object and server. After SetUp the frame owns page and w; the raw
// pointers are for access only.
struct HttpWidget : ::testing::Test {
    testkit::HttpServer server;
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    TestHost host{200, 100, true};
    HttpFrame frame;
    TContainerObject* page = new TContainerObject;
    NewsWidget* w = new NewsWidget(5);

    void SetUp() override {
        auto policy = std::make_shared<core::THostPolicy>();
        policy->SetHosts({"127.0.0.1"});
        comm->SetHttpSettings({policy, ""});
        server.answer("GET", "/news", testkit::httpAnswer(200, "headline"));
        server.answer("POST", "/post", testkit::httpAnswer(200, "posted"));
        server.answer("GET", "/slow", {.status = 200, .body = "late", .delay = std::chrono::milliseconds(300)});
        server.start();
        w->port = server.port();
        frame.comm = comm;
        frame.AttachHost(&host);
        page->SetID(1);
        page->SetVisible(true);
        page->AddChild(w, false);
        ASSERT_TRUE(frame.AddGraphics(page));
    }
    void TearDown() override { comm->CleanUp(); }
    // A worker's completion is only posted to the frame's messages, so waiting alone would never
    // see it. Pumping before each check runs the handler on the test's own thread, and the answers
    // vector needs no lock.
    bool pumpUntil(const std::function<bool()>& cond) {
        return testkit::waitFor([&] {
            frame.Messages().pump();
            return cond();
        });
    }
};

TEST(HttpWidgetBody, TwoCharactersAtSixAndSeven) {
    const std::string b = HttpWidgetPostBody("ab");
    ASSERT_EQ(b.size(), 33u);
    EXPECT_EQ(b.substr(0, 6), std::string("\x01\x00\x05\x00\x00\x00", 6));
    EXPECT_EQ(b.substr(6, 5), std::string("ab\0\0\0", 5));
    EXPECT_EQ(b.substr(11, 6), std::string("\x00\x00\x01\x00\x00\x00", 6));
    EXPECT_EQ(b.substr(17), std::string(16, '\0'));
    // Longer texts keep their first five bytes, never half a character.
    EXPECT_EQ(HttpWidgetPostBody("abcdefg").substr(6, 5), "abcde");
    // The first character takes two bytes in the code page and fills bytes 3 and 4. The second
    // would need bytes 5 and 6, so it is left out whole and byte 5 stays zero.
    EXPECT_EQ(HttpWidgetPostBody("ab中文").substr(6, 5), std::string("ab\xD6\xD0\0", 5));
}

TEST_F(HttpWidget, GetAndPostAnswersReachTheWidgetOnTheMainThread) {
    w->FireRequest();
    EXPECT_NE(w->RequestID(), 0u);
    ASSERT_TRUE(pumpUntil([&] { return !w->answers.empty(); }));
    EXPECT_TRUE(w->answers[0].ok);
    EXPECT_EQ(w->answers[0].body, "headline");

    w->path = "/post";
    w->post = "ab";
    // The widget still holds the finished request's ID here. AbortRequest aborts only a job that
    // is still blocked, so the answer count goes to 2, with no "Canceled" entry between.
    w->FireRequest();
    ASSERT_TRUE(pumpUntil([&] { return w->answers.size() == 2; }));
    EXPECT_EQ(w->answers[1].body, "posted");
    const auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[1].body, HttpWidgetPostBody("ab"));
}

TEST_F(HttpWidget, NoRequestWithoutOnRequestOrCommunicationObject) {
    w->send = false;
    w->FireRequest();
    EXPECT_EQ(w->RequestID(), 0u);
    frame.comm = nullptr;
    w->send = true;
    // A missing communication object ends FireRequest before AbortRequest and OnRequest are
    // reached. The ID is 0 because nothing was sent earlier, not because this call cleared it.
    w->FireRequest();
    EXPECT_EQ(w->RequestID(), 0u);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpWidget, ASecondRequestAbortsTheFirst) {
    // Keep the workers busy so the first request waits in the queue.
    std::vector<std::uint32_t> busy;
    std::vector<int> done(core::TGlobeCommIntfC::kWorkerCount, 0);
    for (int i = 0; i < core::TGlobeCommIntfC::kWorkerCount; ++i)
        busy.push_back(comm->ExecuteByGetAsync(
            "127.0.0.1", server.port(), "/slow", 5, nullptr,
            [](bool, void*, std::unique_ptr<std::string>&, bool&, const std::string&, const std::string&) {}, {}, {},
            false));
    w->FireRequest();
    const std::uint32_t first = w->RequestID();
    w->FireRequest();
    EXPECT_NE(w->RequestID(), first);
    // No pump has run yet. The abort calls the completion on this thread, which is the request's
    // owner, so the answer goes straight to the widget instead of through the messages.
    ASSERT_FALSE(w->answers.empty());  // the abort delivered at once
    EXPECT_FALSE(w->answers[0].ok);
    EXPECT_EQ(w->answers[0].err, "Canceled");
    ASSERT_TRUE(pumpUntil([&] { return w->answers.size() == 2; }));
    EXPECT_EQ(w->answers[1].body, "headline");
}

TEST_F(HttpWidget, AnAnswerForARemovedWidgetOnlyReleasesItsStream) {
    w->path = "/slow";
    w->FireRequest();
    frame.RemoveGraphics(5);  // the widget goes while its request runs
    // A hand-made completion keeps the check independent of when the server answers. No widget has
    // ID 5 any more, so the release flag keeps its initial true and the stream is reset. From the
    // removal on, w must not be used.
    THttpCompletion late;
    late.WidgetID = 5;
    late.Stream = std::make_unique<std::string>("x");
    WMHttpCommEnd(frame, late);
    EXPECT_EQ(late.Stream, nullptr);
    // The real answer (or its cancellation) is dropped the same way.
    frame.Messages().pump();
}

TEST_F(HttpWidget, ADestroyedFrameAbortsItsWaitingJobs) {
    // Busy workers keep the widget's request waiting in the queue.
    for (int i = 0; i < core::TGlobeCommIntfC::kWorkerCount; ++i)
        comm->ExecuteByGetAsync(
            "127.0.0.1", server.port(), "/slow", 5, nullptr,
            [](bool, void*, std::unique_ptr<std::string>&, bool&, const std::string&, const std::string&) {}, {}, {},
            false);
    // A second frame on the same communication object can be destroyed while the fixture's own
    // frame and the busy jobs carry on.
    auto other = std::make_unique<HttpFrame>();
    other->comm = comm;
    auto* otherPage = new TContainerObject;
    otherPage->SetID(1);
    otherPage->SetVisible(true);
    auto* waiting = new NewsWidget(6);
    waiting->port = server.port();
    otherPage->AddChild(waiting, false);
    ASSERT_TRUE(other->AddGraphics(otherPage));
    waiting->FireRequest();
    const std::uint32_t job = waiting->RequestID();
    // The precondition of the test: a widget's destructor aborts a job only while it is blocked,
    // so a job already taken by a worker would prove nothing here.
    ASSERT_TRUE(comm->IsJobBlocked(job));
    other.reset();  // its widgets go, and their waiting jobs with them
    EXPECT_FALSE(comm->IsJobBlocked(job));
    ASSERT_TRUE(testkit::waitFor([&] { return server.requestCount() >= core::TGlobeCommIntfC::kWorkerCount; }));
    frame.Messages().pump();
}

}  // namespace
}  // namespace widgets::test
