// The HTTP news lists and the ticker's HTTP request against the real
// communication object and a loopback server; answers reach the widgets
// through the frame's messages.

#include <gtest/gtest.h>

#include <fstream>

#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "core/url/UrlMgr.h"
#include "quotes/news/NewsWidgetServices.h"
#include "quotes/news/UGPScrollNews.h"
#include "quotes/news/UGPStockNewsReport.h"
#include "quotes/news/UNimraHQBaseWidget.h"
#include "quotes/news/tests/NewsFixtures.h"
#include "quotes/news/tests/NewsWidgetFakes.h"
#include "quotes/news/uGPScrollNewsControl.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/report/UGPReport.h"

using namespace quotes::news;
using namespace newstest;

namespace {

// Each template has its own PostContent (ab, cd, ef), so the text in a request shows which
// template it was built from.
const char* const kTemplates = R"(<?xml version="1.0" encoding="UTF-8"?>
<Root>
  <UrlItem name="ScrollNews"><url>/stock/news.aspx</url>
    <PARAMS><p name="a"/><p name="code"/><p name="c"/></PARAMS><PostContent>ab</PostContent></UrlItem>
  <UrlItem name="AllScrollNews"><url>/channel/all.aspx</url>
    <PARAMS><p name="p"/><p name="q"/></PARAMS><PostContent>cd</PostContent></UrlItem>
  <UrlItem name="TodayImportantNews"><url>/channel/today.aspx</url>
    <PARAMS><p name="p"/><p name="q"/></PARAMS><PostContent>ef</PostContent></UrlItem>
</Root>)";

// Plays the frame's part as the source of the communication object. The colour manager is handed
// out non-const from a const getter, hence the const_cast.
class HttpFrame : public ::widgets::test::TestFrame, public ::widgets::IHttpCommSource {
public:
    ZrPtr<core::IComm> comm;
    ::widgets::TColorMgrEx colors;
    ZrPtr<core::IComm> GetHttpComm() override { return comm; }
    ::widgets::TColorMgrEx* GetColorMgr() const override { return const_cast<::widgets::TColorMgrEx*>(&colors); }
};

// Wires real communication and address objects to a loopback server and a faked session, cache and
// context. Global hooks are set in SetUp and cleared in TearDown, so one test's fakes do not reach
// the next.
class HttpNewsList : public ::testing::Test {
protected:
    void SetUp() override {
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before TURLMgr gets its path.
        std::ofstream(dir.path() / "UrlFactory.xml") << kTemplates;
        urls = std::make_unique<core::TURLMgr>(dir.path() / "UrlFactory.xml");
        NewsWidgetServices().UrlItem = [this](const std::string& n) { return urls->GetTheUrlItem(n); };
        NewsWidgetServices().NearestScreenOrigin = [] { return gfx::Point{1920, 0}; };
        NewsWidgetServices().WorkArea = [] { return gfx::Rect{1920, 0, 3840, 1040}; };
        // The same path is answered for GET and POST because the scroll list sends a body with its
        // request and the stock list sends none.
        server.answer("GET", "/stock/news.aspx", testkit::httpAnswer(200, zpack(xmlAnswer())));
        server.answer("POST", "/stock/news.aspx", testkit::httpAnswer(200, zpack(xmlAnswer())));
        server.answer("POST", "/channel/all.aspx", testkit::httpAnswer(200, zpack(channelAnswer())));
        server.answer("POST", "/pellorhome/realnewshandler.ashx",
                      testkit::httpAnswer(200, R"([{"TotalCount":2,"NewsList":[
            {"ID":1,"Title":"a","type":0,"url":"http://n.example/a"},
            {"ID":2,"Title":"b","type":1,"url":"http://n.example/b"}]}])"));
        server.start();
        // The port is read after start(), so the session's server addresses can be filled in only
        // from here on.
        const std::string address = "127.0.0.1:" + std::to_string(server.port());
        session = zrMake<zrfakes::Session>();
        session->servers = {{"realnews", address}, {"MarvekNewsServer", address}, {"CustHome", address}};
        cache = zrMake<Cache>();
        command = zrMake<HQCommand>();
        cache->SetObject(core::kHQGlobalCommandKey, ZrPtr<IZrUnknown>(static_cast<IHQGlobalCommand*>(command.get())));
        context = zrMake<NewsContext>();
        context->session = ZrPtr<IZrSession>(session.get());
        context->cache = ZrPtr<IZrCache>(cache.get());
        TNimraHQBaseWidget::SetContextForTests(ZrPtr<IZrContext>(context.get()));
        auto policy = std::make_shared<core::THostPolicy>();
        // Requests in these tests go to the loopback address, so it is the one host the policy has
        // to name.
        policy->SetHosts({"127.0.0.1"});
        comm->SetHttpSettings({policy, ""});
        frame.comm = comm;
        frame.AttachHost(&host);
    }
    void TearDown() override {
        // The widgets go first, while the communication object, the context and the service hooks
        // they use still exist. The hooks capture this fixture and must be cleared before it is
        // destroyed.
        frame.RemoveAllGraphics();
        comm->CleanUp();
        TNimraHQBaseWidget::SetContextForTests(nullptr);
        NewsWidgetServices() = {};
        core::SetHQCommandTrustedOrigins({});
    }
    // Brings a widget to the state it has on a page: the code is stored before OnInitialize, and
    // the size message comes last. Properties that a layout would set must be set on the widget
    // before this call. An empty code leaves it without a security.
    template <class W>
    W* place(W* w, std::uint32_t id, const std::string& code = "600000.SH") {
        w->SetID(id);
        w->SetAlign(::widgets::TAlign::alClient);
        w->SetVisible(true);
        if (!code.empty()) {
            quotedata::CodeData c{};
            c.t = 1;
            c.SetZelmCode(code);
            w->StoreCode(c);
        }
        frame.AddGraphics(w);
        w->OnInitialize();
        frame.WMSize();
        return w;
    }
    bool pumpUntil(const std::function<bool()>& cond) {
        // Answers reach the widgets through the frame's message queue, so the queue has to be
        // pumped before each look at the condition; waiting alone would never see a change.
        return testkit::waitFor([&] {
            frame.Messages().pump();
            return cond();
        });
    }

    // Members are destroyed in reverse order: the frame goes first, while the host it is attached
    // to, the communication object, the server and the directory still exist.
    testkit::TempDir dir;
    testkit::HttpServer server;
    std::unique_ptr<core::TURLMgr> urls;
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    ZrPtr<zrfakes::Session> session;
    ZrPtr<Cache> cache;
    ZrPtr<HQCommand> command;
    ZrPtr<NewsContext> context;
    ::widgets::test::TestHost host{600, 300, true};
    HttpFrame frame;
};

}  // namespace

// Covers the request made for a security, the columns read from the XML answer, and a second
// answer that replaces the rows without losing the selection.
TEST_F(HttpNewsList, SecurityNewsAreAskedForTheCodeAndAReloadKeepsTheRow) {
    auto* w = place(new TGPScrollNews, 1);
    EXPECT_FALSE(w->IsChannelMode());  // no mode set: the security's real-time news
    EXPECT_TRUE(w->DefRealNews());
    EXPECT_EQ(server.requestCount(), 0u);  // initialisation fires nothing itself
    w->FireRequest();
    ASSERT_TRUE(pumpUntil([&] { return w->Report()->Count() == 3; }));
    const auto req = server.requests().at(0);
    EXPECT_EQ(req.target, "/stock/news.aspx?a=10000000&code=600000.SH&c=1");
    EXPECT_EQ(req.body, ::widgets::HttpWidgetPostBody("ab"));
    EXPECT_EQ(w->Report()->GetItem(0, 0)->strText, " 01-05");  // id -1: no time
    EXPECT_EQ(w->Report()->GetItem(0, 0)->crText, 0x00FFFFu);  // and highlighted
    EXPECT_EQ(w->Report()->GetItem(1, 0)->strText, " 01-04 14:15");
    EXPECT_EQ(w->Report()->GetItem(1, 0)->crText, 0x15BFFFu);
    EXPECT_EQ(w->Report()->GetItem(1, 2)->strText, "资讯");
    EXPECT_EQ(w->Report()->GetItem(2, 0)->strText, " ");  // date shorter than 12

    w->Report()->SetCurSel(2);
    w->FireRequest();
    // Count() is 3 already from the first answer and would end the wait at once, so the number of
    // answers is awaited instead.
    ASSERT_TRUE(pumpUntil([&] { return w->AnswerCount() == 2; }));
    EXPECT_EQ(w->Report()->Count(), 3);
    EXPECT_EQ(w->Report()->CurSel(), 2);
}

// A page opened by a command shows its lists before its code reaches them:
// the security's news ask nothing without a code, then once for each code
// that reaches the list; the same code again asks nothing.
TEST_F(HttpNewsList, SecurityNewsAskAgainForEachCodeThatReachesTheList) {
    auto* w = place(new TGPScrollNews, 1, "");
    w->FireRequest();
    EXPECT_EQ(server.requestCount(), 0u);
    const auto codeOf = [](const std::string& code) {
        quotedata::CodeData c{};
        c.Clear();
        c.t = 1;
        c.SetZelmCode(code);
        return c;
    };
    w->FireSetCode(codeOf("600000.SH"), false);
    ASSERT_TRUE(pumpUntil([&] { return w->Report()->Count() == 3; }));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests().at(0).target, "/stock/news.aspx?a=10000000&code=600000.SH&c=1");
    w->FireSetCode(codeOf("600000.SH"), false);
    EXPECT_EQ(server.requestCount(), 1u);
    w->FireSetCode(codeOf("600036.SH"), false);
    ASSERT_TRUE(pumpUntil([&] { return w->AnswerCount() == 2; }));
    // Exactly two requests by the time the second answer is in also proves that the repeated
    // 600000.SH sent nothing late.
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.requests().at(1).target, "/stock/news.aspx?a=10000000&code=600036.SH&c=1");
    EXPECT_EQ(w->Report()->Count(), 3);
}

TEST_F(HttpNewsList, ChannelModesTakeTheirFlagAndReadBinaryAnswers) {
    // "RealNews" False in a layout still selects the channel at initialisation.
    auto* w = new TGPScrollNews;
    // Set before place(), as a layout would do it; the same call after initialisation behaves
    // differently, as the second half of the test shows.
    w->SetRealNews(false);
    place(w, 1);
    EXPECT_TRUE(w->RealNews());
    EXPECT_TRUE(w->IsChannelMode());
    std::string h, url, post;
    std::int32_t port = 0, timeout = 0;
    void* data = nullptr;
    ASSERT_TRUE(w->OnRequest(h, port, url, post, timeout, data));
    // The p parameter carries the template's PostContent, cd, which is also returned as the body
    // to post.
    EXPECT_EQ(url, "/channel/all.aspx?p=cd&q=1");
    EXPECT_EQ(post, "cd");
    EXPECT_EQ(timeout, 60);
    // The user data is a number carried in a pointer, so it must not be dereferenced.
    EXPECT_EQ(data, reinterpret_cast<void*>(static_cast<std::intptr_t>(123)));

    // After initialisation False moves the flags but fires nothing; True fires.
    w->SetTodayImportant(false);
    EXPECT_TRUE(w->TodayImportant());
    EXPECT_FALSE(w->RealNews());
    w->SetRealNews(true);
    ASSERT_TRUE(pumpUntil([&] { return w->Report()->Count() == 3; }));
    // One request in total: calling OnRequest directly above filled in the parameters without
    // sending, and the SetTodayImportant(false) call sent nothing either.
    EXPECT_EQ(server.requestCount(), 1u);
    // The 2,000-byte text is passed over and the later rows are read.
    EXPECT_EQ(w->Report()->GetItem(1, 1)->strText, "second");
    EXPECT_EQ(w->Report()->GetItem(2, 1)->strText, "third");
    EXPECT_EQ(w->Report()->GetItem(0, 0)->strText, " 01-05 10:30");
}

// Two separate checks are followed here through a real page: whether an address gets the session,
// and whether the page showing a command link may run it.
TEST_F(HttpNewsList, NewsPagesSendTheSessionOnlyToOwnHostsAndRunCommandsOnlyFromTrustedPages) {
    auto* w = place(new TGPScrollNews, 1);
    w->FireRequest();
    ASSERT_TRUE(pumpUntil([&] { return w->Report()->Count() == 3; }));
    EXPECT_EQ(w->OpenNews(1), "http://n.example/b");
    ASSERT_EQ(context->pagr->pages.size(), 1u);
    PagrPage& page = *context->pagr->pages[0];
    // The faked screen begins at x = 1920, so the page's left edge is 1920 + 150 = 2070.
    EXPECT_EQ(page.left, 1920 + 150);
    EXPECT_EQ(page.width, 770);
    EXPECT_TRUE(page.addressBar);
    EXPECT_EQ(page.caption, "Tarsk");

    // The session's servers are the own hosts.
    session->servers.push_back({"news", "n.example"});
    EXPECT_TRUE(page.navigate("http://n.example/c").session);
    EXPECT_FALSE(page.navigate("http://elsewhere.example/c").session);

    const std::string link = "http://n.example/x!PAGE('KLINE',600000.SH)";
    PagrPage::Outcome o = page.navigate(link);  // nothing is trusted yet
    // The link is cancelled although n.example is an own host by now. Being an own host does not
    // allow commands, and a command link is not followed as an address even when it is not run.
    EXPECT_TRUE(o.cancel);
    EXPECT_TRUE(command->commands.empty());
    core::SetHQCommandTrustedOrigins({"http://n.example"});
    EXPECT_TRUE(page.navigate(link).cancel);
    EXPECT_EQ(command->commands, (std::vector<std::string>{"HQCMD_TECHANALYZE 600000.SH KLINE"}));
    // Pages opened from it get the same handler.
    auto child = zrMake<PagrPage>();
    ASSERT_TRUE(page.inNew);
    page.inNew(&page, child.get());
    // The child shows another site, so the very link that worked in its parent runs nothing. The
    // page that holds the link is judged, not the link's own address, and the command count stays
    // at 1.
    child->url = "http://elsewhere.example/";
    EXPECT_TRUE(child->navigate(link).cancel);
    EXPECT_EQ(command->commands.size(), 1u);

    // No web address, no page.
    session->servers.clear();
    // The list has three rows, so row 99 has no address.
    EXPECT_FALSE(w->OpenNews(99));
}

// With no code stored the list still asks, using 600000.SH, unlike the scroll list, which sends
// nothing without a code.
TEST_F(HttpNewsList, StockNewsWithoutACodeAskForTheDefaultSecurity) {
    auto* w = place(new TGPStockNewsReport, 1, "");
    w->FireRequest();
    ASSERT_TRUE(pumpUntil([&] { return w->Report()->Count() == 3; }));
    EXPECT_EQ(server.requests().at(0).target, "/stock/news.aspx?a=10000000&code=600000.SH&c=1");
    EXPECT_TRUE(server.requests().at(0).body.empty());
    // The first column is the security's short name; row 1 is the one item of the answer that has
    // a name attribute.
    EXPECT_EQ(w->Report()->GetItem(1, 0)->strText, "浦发银行");
    EXPECT_EQ(w->Report()->GetItem(1, 2)->strText, "01-04 14:15");
    EXPECT_EQ(w->OpenNews(0), "http://n.example/a");
    // The work area runs from 1920 to 3840, which makes the page 3840 - 1920 = 1920 wide.
    EXPECT_EQ(context->pagr->pages.at(0)->width, 1920);  // the work area
}

TEST_F(HttpNewsList, TickerPostsTheScrollNewsBody) {
    auto* w = new TGPScrollNewsControl;
    // Chosen before place() so that the ticker is already in its HTTP mode when it initialises.
    w->SetNewsFromHttp(true);
    place(w, 1);
    std::string h, url, post;
    std::int32_t port = 0, timeout = 0;
    void* data = nullptr;
    ASSERT_TRUE(w->OnRequest(h, port, url, post, timeout, data));
    // The body comes from the ScrollNews template, but the address does not: the ticker asks its
    // own path on the server.
    EXPECT_EQ(post, "ab");
    EXPECT_EQ(url, "/pellorhome/realnewshandler.ashx?op=getrealnews");
    EXPECT_EQ(port, server.port());

    w->FireRequest();
    ASSERT_TRUE(pumpUntil([&] { return w->Items().List().size() == 2; }));
    const auto req = server.requests().at(0);
    EXPECT_EQ(req.method, "POST");
    // OnRequest returned the plain text ab; the widget base wraps it with HttpWidgetPostBody
    // before it is sent, so the server sees the wrapped form.
    EXPECT_EQ(req.body, ::widgets::HttpWidgetPostBody("ab"));
    // The first entry of the JSON answer has type 0, which is shown as 公告.
    EXPECT_EQ(w->Items().List()[0].Column, "公告");
}
