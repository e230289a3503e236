// Browser pages over the browser host library's fake engine, with the real
// connection manager and a session double.
#include "shell/uZrPagr2.h"

#include "core/contracts/tests/ContractFakes.h"
#include "pagrhost/fake/FakeEngine.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "shell/uZrConnectionManager.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <QApplication>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace shell::pagr;

namespace {

TEST(PagrURL, ScriptAnswersAreJsonStrings) {
    struct Case {
        std::string json;
        std::optional<std::string> want;
    } cases[] = {
        {R"("a=1; b=2")", "a=1; b=2"},
        {R"("")", ""},
        // Escapes are decoded, not kept.
        {R"("a=\"x\"; b=\\")", "a=\"x\"; b=\\"},
        {R"("\u738b")", "\xe7\x8e\x8b"},
        // A lone quote inside, a missing end, another kind of value: none.
        {R"("a"b")", std::nullopt},
        {R"("a)", std::nullopt},
        {R"("a"],["b")", std::nullopt},
        {"null", std::nullopt},
        {"12", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonStringText(c.json), c.want) << c.json;
}

TEST(PagrURL, CommandLinksAreRecognised) {
    struct Case {
        const char* url;
        bool command;
    } cases[] = {
        {"http://h/x/!PAGE('KLINE','600000.SH')", true},
        {"http://h/x?go=!page(1)", true},
        {"http://h/x/!F10?code=1", true},
        {"http://h/x/%21F10", true},
        {"http://h/x!/page.htm", false},
        {"http://h/x/page.htm?a=!b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCommandLink(c.url), c.command) << c.url;
    EXPECT_EQ(WithoutQuery("http://h/!PAGE(1)?secret=2#b"), "http://h/!PAGE(1)");
}

class PagrPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("TARSK_PAGR_ENGINE", "libPagrhostFakeEngine.so", 1); }
    void SetUp() override {
        session = zrMake<zrfakes::Session>("S-1");
        session->servers = {{"hq", "www.zelm.cn"}, {"ksnserver", "KSN.zelm.cn"}};
        master = zrMake<zrfakes::MasterPage>();
        context = zrMake<zrfakes::Context>();
        context->session = session;
        context->masterPages = {master};
        pagr = zrMake<TZrPagr>(context.get(), cm);
    }
    void TearDown() override {
        for (auto& p : pages)
            p->Close();
        pages.clear();
        QApplication::processEvents();
    }
    TZrPagrPage* newPage() {
        pages.push_back(pagr->GetPagrPage(session.get(), master.get()));
        return static_cast<TZrPagrPage*>(pages.back().get());
    }
    static pagrhost::FakeView* viewOf(TZrPagrPage* page) {
        for (auto* v : PagrFakeEngine()->views)
            if (v->hostWidget() == reinterpret_cast<QWidget*>(page->GetPageHandle()))
                return v;
        return nullptr;
    }
    static void settle() {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }
    // The page's answer to a navigation, as the library would see it.
    struct Answer {
        std::string url, headers;
        int32_t flags;
        int16_t cancel, redo;
    };
    static Answer before(TZrPagrPage* page, const std::u16string& url, const std::u16string& headers = u"") {
        PagrText u{url.c_str()}, h{headers.c_str()};
        int32_t flags = 0;
        int16_t cancel = 0, redo = 0;
        page->BeforeNavigate2(nullptr, &u, &flags, &h, &cancel, &redo);
        return {platform::text::utf16ToUtf8(u.text), platform::text::utf16ToUtf8(h.text), flags, cancel, redo};
    }

    TZrConnectionManager cm;
    ZrPtr<zrfakes::Session> session;
    ZrPtr<zrfakes::MasterPage> master;
    ZrPtr<zrfakes::Context> context;
    ZrPtr<TZrPagr> pagr;
    std::vector<ZrPtr<IZrPagrPage>> pages;
};

TEST_F(PagrPageTest, SessionHeaderGoesToListedHttpsServersUntilTheyHoldTheCookie) {
    TZrPagrPage* page = newPage();
    pagrhost::FakeView* view = viewOf(page);
    ASSERT_NE(view, nullptr);
    // The navigation goes on as it is: the header is the request's, not the navigation's.
    page->Navigate("https://www.zelm.cn/news/a.htm");
    settle();
    ASSERT_EQ(view->loads.size(), 1u);
    EXPECT_EQ(view->loads.back().url, u"https://www.zelm.cn/news/a.htm");
    EXPECT_EQ(view->loads.back().headers, u"");
    EXPECT_EQ(view->requestHeaders(u"https://www.zelm.cn/news/a.htm"), u"zelm.sessionid: S-1\r\n");
    EXPECT_EQ(view->requestHeaders(u"https://www.zelm.cn/img/logo.png?x=1"), u"zelm.sessionid: S-1\r\n");
    // Never in clear, never to a foreign host or one that merely contains the name.
    EXPECT_EQ(view->requestHeaders(u"http://www.zelm.cn/news/a.htm"), u"");
    EXPECT_EQ(view->requestHeaders(u"https://other.example/x.htm"), u"");
    EXPECT_EQ(view->requestHeaders(u"https://www.zelm.cn.evil.test/x.htm"), u"");
    // A sub-resource only for an own page: a foreign one could have it fetched through a redirect.
    EXPECT_EQ(view->requestHeaders(u"https://www.zelm.cn/i.png", u"https://www.zelm.cn"), u"zelm.sessionid: S-1\r\n");
    EXPECT_EQ(view->requestHeaders(u"https://www.zelm.cn/i.png", u"https://evil.example"), u"");
    EXPECT_EQ(view->requestHeaders(u"https://www.zelm.cn/i.png", u"null"), u"");

    // A document of the server whose cookie holds the session: no header there any more.
    view->scriptAnswer = "\"a=1; zelm.sessionid=xyz\"";
    view->raiseDocumentComplete(u"", u"https://www.zelm.cn/news/a.htm?token=1", u"A");
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return cm.IsConnected("https://www.zelm.cn/b.htm");
    }));
    EXPECT_EQ(view->requestHeaders(u"https://www.zelm.cn/news/b.htm"), u"");
}

TEST_F(PagrPageTest, ASessionIdThatCannotTravelAsAHeaderIsNeverSent) {
    session = zrMake<zrfakes::Session>("S-1\r\nX-Evil: 1");
    session->servers = {{"hq", "www.zelm.cn"}};
    TZrPagrPage* page = newPage();
    EXPECT_EQ(viewOf(page)->requestHeaders(u"https://www.zelm.cn/a.htm"), u"");
}

TEST_F(PagrPageTest, ServicePagesMoveToTheirAliasServer) {
    TZrPagrPage* page = newPage();
    // Rewritten lower case to the alias's server, the bookmark dropped.
    Answer a = before(page, u"http://www.zelm.cn/Path/KSN_Home.php?X=1#top");
    EXPECT_EQ(a.url, "http://ksn.zelm.cn/path/ksn_home.php?x=1");
    EXPECT_EQ(a.headers, "");
    EXPECT_EQ(a.cancel, -1);
    EXPECT_EQ(a.redo, -1);
    // Already on the alias's server: passed on, so the re-issued one does not loop.
    a = before(page, u"http://ksn.zelm.cn/KSN_Home.php");
    EXPECT_EQ(a.url, "http://ksn.zelm.cn/KSN_Home.php");
    EXPECT_EQ(a.redo, 0);
    // An alias the session does not know leaves the address alone.
    a = before(page, u"http://www.zelm.cn/ZelmUser/UserManager.aspx");
    EXPECT_EQ(a.url, "http://www.zelm.cn/ZelmUser/UserManager.aspx");
    // Nothing to change: passed on as it is, flags 30 notwithstanding.
    a = before(page, u"http://www.zelm.cn/x.htm", u"zelm.sessionid: S-1\r\n");
    EXPECT_EQ(a.flags, 30);
    EXPECT_EQ(a.cancel, 0);
    EXPECT_EQ(a.redo, 0);
    a = before(page, u"http://other.example/KSN_Home.php");
    EXPECT_EQ(a.url, "http://other.example/KSN_Home.php");
    EXPECT_EQ(a.redo, 0);
}

TEST_F(PagrPageTest, CommandLinksWorkOnlyWhereTheHostsNavigationVouches) {
    TZrPagrPage* page = newPage();
    std::vector<std::string> seen;
    page->SetOnBeforeUserNavigate(
        [&](IZrPagrPage*, std::string& url, std::string&, std::string&, std::string&, bool& cancel, bool&) {
            seen.push_back(url);
            cancel = url.find("!PAGE") != std::string::npos;  // the handler runs the command itself
        });
    pagrhost::FakeView* view = viewOf(page);
    page->Navigate("http://www.zelm.cn/news/a.htm");
    settle();
    const uint32_t host = view->hostToken;
    ASSERT_NE(host, 0u);
    seen.clear();
    const std::u16string link = u"http://www.zelm.cn/cmd/!PAGE('KLINE','600000.SH')";
    struct Case {
        std::u16string initiator;
        uint32_t token;
        bool runs;
    };
    const Case cases[] = {
        {u"http://www.zelm.cn/news/a.htm", host, true},   // a link of the page the host opened
        {u"http://www.zelm.cn/news/a.htm", 0, false},     // the same page, not vouched for
        {u"http://www.zelm.cn/news/a.htm", 9999, false},  // a token the host never issued
        {u"", 0, false},                                  // a new window or a step through the history
        {u"http://evil.example/a.htm", host, false},      // a foreign page in the host's frame
        {u"file:///tmp/elsewhere.htm", host, false},      // a file outside the terminal's folders
    };
    for (const Case& c : cases) {
        seen.clear();
        EXPECT_FALSE(view->raiseNavigation(u"", link, c.initiator, c.token));
        EXPECT_EQ(seen.size(), c.runs ? 1u : 0u) << platform::text::utf16ToUtf8(c.initiator) << " " << c.token;
    }
    EXPECT_EQ(view->loads.size(), 1u);
    // The host's own navigation to a command link counts as trusted.
    seen.clear();
    page->Navigate(platform::text::utf16ToUtf8(link));
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(PagrPageTest, NewWindowsOpenAsPagesOffsetFromTheirParent) {
    TZrPagrPage* page = newPage();
    page->SetPageLeft(100);
    page->SetPageTop(50);
    ZrPtr<IZrPagrPage> opened;
    page->SetOnNavigateInNewPagrPage([&](IZrPagrPage* parent, IZrPagrPage* child) {
        EXPECT_EQ(parent, page);
        opened = child;
    });
    PagrBrowser* browser = viewOf(page)->raiseNewWindow();
    ASSERT_NE(browser, nullptr);
    browser->vtbl->Release(browser);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->GetPageLeft(), 120);
    EXPECT_EQ(opened->GetPageTop(), 70);
    EXPECT_EQ(opened->GetPageWidth(), 800);
    EXPECT_TRUE(reinterpret_cast<QWidget*>(opened->GetPageHandle())->isVisible());
    opened->Close();
}

TEST_F(PagrPageTest, BackAndNextFollowTheCommandState) {
    TZrPagrPage* page = newPage();
    int changes = 0;
    page->SetCommandStateChanged([&](void*) { ++changes; });
    page->Back();
    page->Next();
    EXPECT_EQ(viewOf(page)->backs, 0);
    EXPECT_EQ(viewOf(page)->forwards, 0);
    viewOf(page)->raiseCommandState(PagrCommandBack, true);
    viewOf(page)->raiseCommandState(PagrCommandBack, true);
    viewOf(page)->raiseCommandState(PagrCommandAll, true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(page->GetBackEnable());
    page->Back();
    EXPECT_EQ(viewOf(page)->backs, 1);
}

TEST_F(PagrPageTest, MarkupTextIsShownFromAFileWhoseCommandLinksWork) {
    testkit::TempDir user;
    platform::paths::setUserDir(user.path());
    TZrPagrPage* page = newPage();
    int commands = 0;
    page->SetOnBeforeUserNavigate(
        [&](IZrPagrPage*, std::string&, std::string&, std::string&, std::string&, bool& cancel, bool&) {
            ++commands;
            cancel = true;
        });
    page->Navigate("<html><body><a href=\"!PAGE('KLINE')\">log</a></body></html>");
    const QUrl url(QString::fromStdString(page->GetURL()));
    ASSERT_TRUE(url.isLocalFile()) << page->GetURL();
    std::ifstream in(url.toLocalFile().toStdString());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "<html><body><a href=\"!PAGE('KLINE')\">log</a></body></html>");
    // Its links act; the same link from a file elsewhere does not.
    const std::u16string file = platform::text::utf8ToUtf16(page->GetURL());
    const uint32_t host = viewOf(page)->hostToken;
    viewOf(page)->raiseNavigation(u"", u"file:///x/!PAGE('KLINE')", file, host);
    EXPECT_EQ(commands, 2);  // the host's own navigation to the file, then the link
    viewOf(page)->raiseNavigation(u"", u"file:///x/!PAGE('KLINE')", u"file:///tmp/other.html", host);
    EXPECT_EQ(commands, 2);
    // Nor does a file the program wrote from a server's answer in the same
    // user's folder (a news text).
    const std::string served =
        QUrl::fromLocalFile(QString::fromStdString((user / "tmp/financeinfo2/zelm000.html").string()))
            .toString()
            .toStdString();
    viewOf(page)->raiseNavigation(u"", u"file:///x/!PAGE('KLINE')", platform::text::utf8ToUtf16(served), host);
    EXPECT_EQ(commands, 2);
    // The file goes with its view.
    page->Close();
    pages.pop_back();
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !std::filesystem::exists(url.toLocalFile().toStdString());
    }));
    platform::paths::setUserDir({});
}

TEST_F(PagrPageTest, TypingInAnEmbeddedPageLeavesTheKeysToIt) {
    QWidget host;
    pages.push_back(pagr->GetPagrPageEmbedded(session.get(), master.get(), reinterpret_cast<ZrHandle>(&host)));
    auto* page = static_cast<TZrPagrPage*>(pages.back().get());
    pagrhost::FakeView* view = viewOf(page);
    ASSERT_NE(view, nullptr);
    view->raiseDocumentComplete(u"", u"http://other.example/", u"");
    EXPECT_EQ(view->focusSubscriptions(), 0u);  // not asked for
    page->SetIsBindInputEvents(true);
    view->raiseDocumentComplete(u"", u"http://other.example/", u"");
    view->raiseDocumentComplete(u"f", u"http://other.example/frame", u"");
    EXPECT_EQ(view->focusSubscriptions(), 1u);
    master->capture = true;
    view->raiseInputFocus(true);
    EXPECT_FALSE(master->capture);
    view->raiseInputFocus(false);
    EXPECT_TRUE(master->capture);
    // A page that goes withdraws its hooks.
    page->Close();
    pages.pop_back();
    settle();
}

TEST_F(PagrPageTest, CloseQueryDecidesTheWindowClosing) {
    TZrPagrPage* page = newPage();
    page->SetOnPageCloseQuery([](void*, bool& canClose) { canClose = false; });
    viewOf(page)->raiseWindowClosing();
    settle();
    EXPECT_NE(page->GetPageHandle(), 0);
}

}  // namespace
