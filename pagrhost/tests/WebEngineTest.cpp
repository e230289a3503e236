// The real engine against pages of a loopback server, offscreen.
#include "pagrhost/include/Pagrhost.h"
#include "pagrhost/tests/EngineTrust.h"
#include "testkit/HttpServer.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/TestCa.h"
#include "testkit/WaitFor.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The authority of the tests' https servers, which the engine trusts.

std::u16string u16(const std::string& s) { return std::u16string(s.begin(), s.end()); }
// Keeps only the low byte of each character, which is enough for the ASCII addresses used here; a
// null pointer gives an empty string.
std::string u8(const char16_t* s) {
    std::string out;
    for (; s && *s; ++s)
        out += static_cast<char>(*s);
    return out;
}

// What one instance's callbacks saw.
struct Journal {
    // Addresses as the 201 callback received them, before any rewriting, so a rewritten navigation
    // appears under its old address.
    std::vector<std::string> before;
    std::vector<std::string> complete;
    std::vector<std::string> commands;
    int closing = 0;
    int newWindows = 0;
    std::u16string newHeaders;
    std::vector<std::pair<std::string, std::u16string>> rewrites;  // path suffix -> new URL
    // Holds the text url->text points to, because the library reads it after the callback has
    // returned.
    std::u16string keep;
    uint32_t newWindowId = 0;
};

// The user value is the address of a test's Journal, which must live until the instance is freed
// or its events have stopped.
Journal& J(intptr_t u) { return *reinterpret_cast<Journal*>(u); }

// Rewrites a navigation whose address ends with one of the listed suffixes and asks for it to be
// issued again. A replacement must not end with a listed suffix itself, or it would be rewritten
// without end: "/frame" becomes "/frame2", which no longer ends in "/frame".
void onBefore(intptr_t u, PagrBrowser*, PagrText* url, int32_t*, PagrText*, PagrBytes*, PagrText* headers, int16_t*,
              int16_t* redo) {
    Journal& j = J(u);
    const std::string s = u8(url->text);
    j.before.push_back(s);
    for (auto& [suffix, to] : j.rewrites) {
        // The length is compared first because the subtraction is unsigned: for an address shorter
        // than the suffix it would wrap round and compare would throw.
        if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) {
            j.keep = to;
            url->text = j.keep.c_str();
            headers->text = j.newHeaders.c_str();
            *redo = -1;
        }
    }
}
void onComplete(intptr_t u, PagrBrowser*, PagrText* url) { J(u).complete.push_back(u8(url->text)); }
// Writes the command number and its state, so "2 on" means that going back has become possible.
void onCommand(intptr_t u, int32_t command, int32_t enable) {
    J(u).commands.push_back(std::to_string(command) + (enable ? " on" : " off"));
}
void onClosing(intptr_t u, int32_t, int16_t*) { ++J(u).closing; }
// Answers a page's wish for a window with a fresh instance. The reference from Pagr_GetWebBrowser
// goes straight into the out parameter and so passes to the library. The instance is made
// auto-free, and its id is kept so that the test can reach its window.
void onNewWindow(intptr_t u, PagrBrowser** browser, int16_t*) {
    Journal& j = J(u);
    ++j.newWindows;
    j.newWindowId = Pagr_Create(nullptr, 1);
    Pagr_GetWebBrowser(j.newWindowId, browser);
}

// Drops the signature, so the function passed has to be the one its event number calls for; the
// compiler does not check it.
PagrCallbackFn fn(auto f) { return reinterpret_cast<PagrCallbackFn>(f); }

// The engine answers through the event loop, so a plain sleep would never see a result. The long
// default leaves room for the engine's start.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds t = std::chrono::milliseconds(20000)) {
    return testkit::waitFor(
        [&] {
            // Each turn handles events for at most 20 ms, so a busy page cannot keep the condition
            // and the time limit from being looked at.
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            return done();
        },
        t);
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// A failed script answers as well, so done says that an answer came and ok whether it was a good
// one. The object must outlive the call, which is why tests wait for done before it leaves scope.
struct ScriptAnswer {
    bool done = false;
    int ok = 0;
    std::string json;
};
void onScript(void* user, int32_t ok, const char* json) {
    auto* a = static_cast<ScriptAnswer*>(user);
    a->done = true;
    a->ok = ok;
    // The text is copied inside the callback, and a null answer becomes an empty string.
    a->json = json ? json : "";
}

class WebEngineTest : public ::testing::Test {
protected:
    // Prepares pages that each provoke one behaviour: sub-frames, a popup link, a page closing
    // itself and a page looking for host objects. Tests may add further answers while the server
    // runs.
    void SetUp() override {
        const auto html = [](std::string body) { return testkit::httpAnswer(200, std::move(body), "text/html"); };
        // The iframe makes this one navigation complete twice, once for the page and once for
        // /frame.
        server_.answer("GET", "/a",
                       html("<html><head><title>Page A</title></head><body><p id=t>Hello page A</p>"
                            "<iframe src=\"/frame\"></iframe></body></html>"));
        server_.answer("GET", "/frame", html("<html><body>inner</body></html>"));
        server_.answer("GET", "/frame2", html("<html><body>inner two</body></html>"));
        server_.answer("GET", "/b", html("<html><head><title>B</title></head><body>B</body></html>"));
        server_.answer("GET", "/blank",
                       html("<html><body><a id=pop target=_blank href=\"/popped\">pop</a></body></html>"));
        server_.answer("GET", "/popped", html("<html><head><title>Popped</title></head><body>new</body></html>"));
        // The close runs from a timer, after the script that asks for it has returned.
        server_.answer("GET", "/closer",
                       html("<html><body><script>setTimeout(function(){window.close()},0)"
                            "</script></body></html>"));
        // Collects the names of host objects the page can see and reports them as the query of an
        // image request; an empty list gives exactly "/probe-result?found=". It also logs a line
        // in the form of a library report, with an address that never loaded, to see whether it is
        // believed.
        server_.answer("GET", "/probe",
                       html("<html><body><script>var f=[];if(typeof qt!=='undefined')f.push('qt');"
                            "if(window.chrome&&window.chrome.webview)f.push('webview');"
                            "if(typeof pagr!=='undefined')f.push('pagr');"
                            "try{if(window.external&&Object.keys(window.external).length)f.push('external')}catch(e){}"
                            "console.log('pagr:'+JSON.stringify({k:'load',url:'http://forged.example/',top:true}));"
                            "new Image().src='/probe-result?found='+f.join(',');</script></body></html>"));
        server_.answer("GET", "/probe-result", testkit::httpAnswer(204, ""));
        server_.start();
    }

    // The targets include the query, which is how the probe's findings can be read from the list.
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& r : server_.requests())
            out.push_back(r.target);
        return out;
    }
    // Gives the first request with exactly this target, query included, or null. The pointer leads
    // into a static copy that each call replaces, so use it before calling again.
    const testkit::HttpRequest* request(const std::string& target) const {
        static std::vector<testkit::HttpRequest> keep;
        keep = server_.requests();
        for (const auto& r : keep)
            if (r.target == target)
                return &r;
        return nullptr;
    }
    std::u16string url(const std::string& path) const { return u16(server_.url(path)); }

    testkit::HttpServer server_;
};

// Follows one instance through rewriting, scripts, drawing and history. The callbacks and options
// are set before the first navigation, so that already passes through them.
TEST_F(WebEngineTest, NavigationIsRewrittenPerFrameAndReported) {
    const uint32_t id = Pagr_Create(nullptr, 0);
    ASSERT_NE(id, 0u);
    Journal j;
    const auto user = reinterpret_cast<intptr_t>(&j);
    Pagr_SetEventCallBack(id, 201, user, fn(onBefore));
    Pagr_SetEventCallBack(id, 205, user, fn(onComplete));
    Pagr_SetEventCallBack(id, 207, user, fn(onCommand));
    Pagr_SetOption(id, ExtraHeaders, u"X-Pagr: extra\r\n");
    const int32_t w = 640, h = 480;
    Pagr_SetOption(id, PageWidth, &w);
    Pagr_SetOption(id, PageHeight, &h);
    j.newHeaders = u"X-Redo: yes\r\n";
    // Asking for /old loads /a, whose iframe asks for /frame and gets /frame2; both replacements
    // carry X-Redo.
    j.rewrites = {{"/old", url("/a")}, {"/frame", url("/frame2")}};

    Pagr_Navigate(id, url("/old").c_str());
    // Waits for the completion of both frames, since the main page and its sub-frame may finish in
    // either order.
    ASSERT_TRUE(pumpUntil([&] {
        return contains(j.complete, server_.url("/a")) && contains(j.complete, server_.url("/frame2"));
    })) << ::testing::PrintToString(j.complete)
        << ::testing::PrintToString(j.before);
    // The cancelled addresses reached no server; the new ones came with the new headers.
    const auto seen = paths();
    EXPECT_FALSE(contains(seen, "/old"));
    EXPECT_FALSE(contains(seen, "/frame"));
    ASSERT_NE(request("/a"), nullptr);
    EXPECT_EQ(request("/a")->header("X-Redo"), "yes");
    ASSERT_NE(request("/frame2"), nullptr);
    EXPECT_EQ(request("/frame2")->header("X-Redo"), "yes");
    // Once per frame.
    EXPECT_EQ(std::count(j.complete.begin(), j.complete.end(), server_.url("/a")), 1);
    EXPECT_EQ(std::count(j.complete.begin(), j.complete.end(), server_.url("/frame2")), 1);
    // No caption is set, so the window shows the page's own title.
    EXPECT_EQ(static_cast<QWidget*>(Pagr_GetHWnd(id))->windowTitle(), "Page A");

    // Host script reads the page.
    PagrBrowser* browser = nullptr;
    ASSERT_EQ(Pagr_GetWebBrowser(id, &browser), 1);
    ScriptAnswer answer;
    browser->vtbl->RunScript(browser, u"document.getElementById('t').innerText", &answer, onScript);
    ASSERT_TRUE(pumpUntil([&] { return answer.done; }));
    EXPECT_EQ(answer.ok, 1);
    // Answers are JSON, so a string arrives with its quotation marks.
    EXPECT_EQ(answer.json, "\"Hello page A\"");
    ScriptAnswer huge;
    // The result would be 2 * 1024 * 1024 = 2097152 characters. It is too long to be passed on,
    // yet the callback still runs, with ok 0.
    browser->vtbl->RunScript(browser, u"'x'.repeat(2 * 1024 * 1024)", &huge, onScript);
    ASSERT_TRUE(pumpUntil([&] { return huge.done; }));
    EXPECT_EQ(huge.ok, 0);

    // The page renders in software: a grab shows it.
    const QImage image = static_cast<QWidget*>(Pagr_GetHWnd(id))->grab().toImage();
    const auto dir = testkit::binDir().parent_path();
    // Leaves the picture next to the binaries' folder, where a person can look at it.
    image.save(QString::fromStdString((dir / "pagrhost-page.png").string()));
    bool varied = false;
    // Looks at every third pixel in both directions and stops at the first that differs from the
    // top left corner. A blank picture has one colour throughout and fails.
    for (int y = 0; y < image.height() && !varied; y += 3)
        for (int x = 0; x < image.width() && !varied; x += 3)
            varied = image.pixel(x, y) != image.pixel(0, 0);
    EXPECT_TRUE(varied);

    // A second page enables back; the host's own navigation carries the extra headers.
    Pagr_Navigate(id, url("/b").c_str());
    // Going back needs an earlier entry in the history, so the command turns on only with this
    // second page.
    ASSERT_TRUE(pumpUntil([&] { return contains(j.commands, "2 on"); }));
    ASSERT_TRUE(server_.waitForRequests(1));
    ASSERT_NE(request("/b"), nullptr);
    // /b matches no rewrite, so it goes out with the headers of the ExtraHeaders option and not
    // with X-Redo.
    EXPECT_EQ(request("/b")->header("X-Pagr"), "extra");
    browser->vtbl->Release(browser);
    Pagr_Free(id);
}

TEST_F(WebEngineTest, NewWindowsLoadIntoTheHostsInstanceAndPagesMayAskToClose) {
    const uint32_t id = Pagr_Create(nullptr, 0);
    Journal j;
    Pagr_SetEventCallBack(id, 204, reinterpret_cast<intptr_t>(&j), fn(onNewWindow));
    Pagr_SetEventCallBack(id, 205, reinterpret_cast<intptr_t>(&j), fn(onComplete));
    Pagr_Navigate(id, url("/blank").c_str());
    ASSERT_TRUE(pumpUntil([&] { return contains(j.complete, server_.url("/blank")); }));
    PagrBrowser* browser = nullptr;
    Pagr_GetWebBrowser(id, &browser);
    ScriptAnswer clicked;
    // The trailing 1 gives the script a simple result to answer with, whatever click returns.
    browser->vtbl->RunScript(browser, u"document.getElementById('pop').click(); 1", &clicked, onScript);
    browser->vtbl->Release(browser);
    // Waits for the script's answer too, because clicked is a local that the callback writes to.
    ASSERT_TRUE(pumpUntil([&] { return j.newWindows == 1 && request("/popped") != nullptr && clicked.done; }));
    ASSERT_NE(Pagr_GetHWnd(j.newWindowId), nullptr);
    // The popup gets a journal of its own, so the closing counted below can only be the new
    // window's.
    Journal second;
    Pagr_SetEventCallBack(j.newWindowId, 206, reinterpret_cast<intptr_t>(&second), fn(onClosing));
    PagrBrowser* popped = nullptr;
    Pagr_GetWebBrowser(j.newWindowId, &popped);
    // The request reaching the server does not mean the page has taken over the view, so the
    // location is polled until it does.
    ASSERT_TRUE(pumpUntil([&] {
        char16_t buf[256];
        popped->vtbl->GetLocation(popped, buf, 256);
        return u8(buf) == server_.url("/popped");
    }));
    popped->vtbl->Release(popped);

    // The closing callback is registered before this navigation, since the page asks to close
    // almost as soon as it loads.
    Pagr_Navigate(j.newWindowId, url("/closer").c_str());
    EXPECT_TRUE(pumpUntil([&] { return second.closing == 1; }));
    Pagr_Free(id);
}

TEST_F(WebEngineTest, PagesFindNoHostObjectAndOddSchemesNeverLoad) {
    const uint32_t id = Pagr_Create(nullptr, 0);
    Journal j;
    Pagr_SetEventCallBack(id, 201, reinterpret_cast<intptr_t>(&j), fn(onBefore));
    Pagr_SetEventCallBack(id, 205, reinterpret_cast<intptr_t>(&j), fn(onComplete));
    Pagr_Navigate(id, url("/probe").c_str());
    // The second condition ends the wait when the probe did find something: the target then has
    // another query, and the check below fails at once with the list of requests instead of
    // running into the time limit.
    ASSERT_TRUE(pumpUntil([&] { return request("/probe-result?found=") != nullptr || paths().size() >= 2; }))
        << ::testing::PrintToString(paths());
    EXPECT_TRUE(contains(paths(), "/probe-result?found=")) << ::testing::PrintToString(paths());
    // A page's own script cannot pass for the library's reports.
    ASSERT_TRUE(pumpUntil([&] { return contains(j.complete, server_.url("/probe")); }));
    EXPECT_FALSE(contains(j.complete, "http://forged.example/"));
    // A scheme a page has no business with is refused before the host hears of it.
    const auto before = j.before.size();
    // The refusal shows in the count of 201 events: it must be the same after several turns of the
    // event loop.
    Pagr_Navigate(id, u"vbscript:alert(1)");
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(j.before.size(), before);
    Pagr_Free(id);
}

// A visible menu of the instance window, if any.
bool menuShown(QWidget* window) {
    // Searches all levels below the window. A closed menu may still exist as a child, so being
    // visible is what counts.
    for (QMenu* m : window->findChildren<QMenu*>())
        if (m->isVisible())
            return true;
    return false;
}

// Leaves no menu open, so that the next check cannot mistake an old one for a new one.
void closeMenus(QWidget* window) {
    for (QMenu* m : window->findChildren<QMenu*>())
        m->close();
}

// Three right clicks at the same point: without a selection no menu shows, over selected text it
// does, and with the option set it shows without a selection.
TEST_F(WebEngineTest, ContextMenuOnlyOverSelectionOrWhenAllowed) {
    const uint32_t id = Pagr_Create(nullptr, 0);
    Journal j;
    Pagr_SetEventCallBack(id, 205, reinterpret_cast<intptr_t>(&j), fn(onComplete));
    // No margin and large type put the words under the click at 60, 20.
    server_.answer("GET", "/text",
                   testkit::httpAnswer(200,
                                       "<html><body style='margin:0'><p id=t style='font-size:40px;margin:0'>"
                                       "Plain words here</p></body></html>",
                                       "text/html"));
    Pagr_Navigate(id, url("/text").c_str());
    ASSERT_TRUE(pumpUntil([&] { return contains(j.complete, server_.url("/text")); }));
    auto* window = static_cast<QWidget*>(Pagr_GetHWnd(id));
    // The view does not take the mouse itself; its focus proxy is the inner widget that receives
    // input.
    QWidget* target = window->findChild<QWebEngineView*>()->focusProxy();
    ASSERT_NE(target, nullptr);
    PagrBrowser* browser = nullptr;
    Pagr_GetWebBrowser(id, &browser);
    const auto rightClick = [&] { QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, QPoint(60, 20)); };
    // The lambda returns nothing because ASSERT_TRUE needs a void function. It waits for the
    // answer, as the callback writes into a local.
    const auto runScript = [&](const char16_t* script) {
        ScriptAnswer a;
        browser->vtbl->RunScript(browser, script, &a, onScript);
        ASSERT_TRUE(pumpUntil([&] { return a.done; }));
    };

    rightClick();
    // No menu shows: give the engine the same time it takes to show one below.
    pumpUntil([] { return false; }, std::chrono::milliseconds(700));
    EXPECT_FALSE(menuShown(window));

    runScript(u"window.getSelection().selectAllChildren(document.getElementById('t')); 1");
    rightClick();
    EXPECT_TRUE(pumpUntil([&] { return menuShown(window); }));
    closeMenus(window);

    // Clears the selection first, so that the menu below can only be owed to the option.
    runScript(u"window.getSelection().removeAllRanges(); 1");
    const uint8_t on = 1;
    // In spite of its name, the value 1 lets the menu show everywhere, even with nothing selected.
    Pagr_SetOption(id, DisableRightButton, &on);
    rightClick();
    EXPECT_TRUE(pumpUntil([&] { return menuShown(window); }));
    closeMenus(window);
    browser->vtbl->Release(browser);
    Pagr_Free(id);
}

TEST_F(WebEngineTest, ARestrictedViewKeepsNothingAndShowsItsMenuOverSelectionsAndLinks) {
    // An unrestricted instance to compare with: its profile must not be the one the restricted
    // view uses.
    const uint32_t normal = Pagr_Create(nullptr, 0);
    const uint32_t id = Pagr_Create(nullptr, 0);
    Journal j;
    Pagr_SetEventCallBack(id, 205, reinterpret_cast<intptr_t>(&j), fn(onComplete));
    PagrBrowser* browser = nullptr;
    Pagr_GetWebBrowser(id, &browser);
    // Restricts the view before its first navigation, so nothing has been loaded under the
    // ordinary profile.
    ASSERT_EQ(browser->vtbl->Restrict(browser), 1);
    auto* window = static_cast<QWidget*>(Pagr_GetHWnd(id));
    // Read after Restrict, so this is the profile the view will load its pages with.
    const QWebEngineProfile* profile = window->findChild<QWebEngineView*>()->page()->profile();
    EXPECT_TRUE(profile->isOffTheRecord());
    EXPECT_EQ(profile->httpCacheType(), QWebEngineProfile::NoCache);
    EXPECT_NE(profile, static_cast<QWidget*>(Pagr_GetHWnd(normal))->findChild<QWebEngineView*>()->page()->profile());

    server_.answer("GET", "/links",
                   testkit::httpAnswer(200,
                                       "<html><body style='margin:0'><a href='/b' style='font-size:40px'>Link</a>"
                                       "<p style='font-size:40px;margin:0'>Plain words</p>"
                                       "<input style='font-size:40px'></body></html>",
                                       "text/html"));
    Pagr_Navigate(id, url("/links").c_str());
    ASSERT_TRUE(pumpUntil([&] { return contains(j.complete, server_.url("/links")); }));
    QWidget* target = window->findChild<QWebEngineView*>()->focusProxy();
    ASSERT_NE(target, nullptr);
    // The element under each point, from the page itself.
    const auto at = [&](QPoint p) {
        ScriptAnswer a;
        const std::u16string script =
            u16("document.elementFromPoint(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ").tagName");
        browser->vtbl->RunScript(browser, script.c_str(), &a, onScript);
        EXPECT_TRUE(pumpUntil([&] { return a.done; }));
        return a.json;
    };
    const QPoint link(20, 20), plain(20, 70), field(20, 120);
    // The three points depend on the font size and the layout. Checking them first makes a shifted
    // layout fail here, and not as a puzzling menu result.
    ASSERT_EQ(at(link), "\"A\"");
    ASSERT_EQ(at(plain), "\"P\"");
    ASSERT_EQ(at(field), "\"INPUT\"");
    // Returns as soon as a menu shows and takes the full 700 ms only when none does. The menu is
    // closed either way, so the calls do not affect each other.
    const auto menuAt = [&](QPoint p) {
        QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, p);
        // A menu shows within this time, as over the link.
        const bool shown = pumpUntil([&] { return menuShown(window); }, std::chrono::milliseconds(700));
        closeMenus(window);
        return shown;
    };
    EXPECT_TRUE(menuAt(link));
    // Nothing is selected in this test, so plain text and the input field must stay without a
    // menu; only the link earns one.
    EXPECT_FALSE(menuAt(plain));
    EXPECT_FALSE(menuAt(field));
    browser->vtbl->Release(browser);
    Pagr_Free(id);
    Pagr_Free(normal);
}

// Gets 1 when a text field takes the focus and 0 when the focus moves to something else.
void onFocus(void* user, int32_t focused) { static_cast<std::vector<int>*>(user)->push_back(focused); }

TEST_F(WebEngineTest, TextFieldFocusIsReported) {
    const uint32_t id = Pagr_Create(nullptr, 0);
    Journal j;
    Pagr_SetEventCallBack(id, 205, reinterpret_cast<intptr_t>(&j), fn(onComplete));
    // The type is written in capitals to check that letter case does not matter. The checkbox is
    // an input that takes no text.
    server_.answer("GET", "/form",
                   testkit::httpAnswer(200,
                                       "<html><body><input id=i type=TEXT><input id=c type=checkbox>"
                                       "<textarea id=a></textarea></body></html>",
                                       "text/html"));
    Pagr_Navigate(id, url("/form").c_str());
    ASSERT_TRUE(pumpUntil([&] { return contains(j.complete, server_.url("/form")); }));
    PagrBrowser* browser = nullptr;
    Pagr_GetWebBrowser(id, &browser);
    std::vector<int> focus;
    // A subscription that worked gives a number other than 0, which is needed to end it again.
    const intptr_t sub = browser->vtbl->SubscribeInputFocus(browser, &focus, onFocus);
    ASSERT_NE(sub, 0);
    ScriptAnswer a;
    browser->vtbl->RunScript(browser,
                             u"document.getElementById('i').focus(); document.getElementById('c').focus();"
                             u"document.getElementById('a').focus(); 1",
                             &a, onScript);
    ASSERT_TRUE(pumpUntil([&] { return focus.size() >= 3 && a.done; })) << ::testing::PrintToString(focus);
    // The text input reports 1, the checkbox 0 and the textarea 1, in the order the script focuses
    // them.
    EXPECT_EQ(focus, (std::vector<int>{1, 0, 1}));
    // Ended before the vector goes out of scope, since the subscription holds its address.
    browser->vtbl->UnsubscribeInputFocus(browser, sub);
    browser->vtbl->Release(browser);
    Pagr_Free(id);
}

// Frames as the host meets them at document completion.
struct Frames {
    std::vector<PagrBrowser*> held;
    static void onComplete(intptr_t u, PagrBrowser* frame, PagrText*) {
        // The frame is used after the callback has returned, so it takes a reference of its own;
        // the destructor gives each one back.
        frame->vtbl->AddRef(frame);
        reinterpret_cast<Frames*>(u)->held.push_back(frame);
    }
    // Runs at the end of the test, after the instance has been freed, so these references outlive
    // the instance.
    ~Frames() {
        for (PagrBrowser* f : held)
            f->vtbl->Release(f);
    }
};

TEST_F(WebEngineTest, HostScriptRunsInSubFramesAndIsAnsweredEvenWhenThePageGoes) {
    const uint32_t id = Pagr_Create(nullptr, 0);
    Frames frames;
    Pagr_SetEventCallBack(id, 205, reinterpret_cast<intptr_t>(&frames), fn(Frames::onComplete));
    Pagr_Navigate(id, url("/a").c_str());
    // /a completes once for itself and once for its iframe. The order is not relied on: the
    // sub-frame is picked out by its location.
    ASSERT_TRUE(pumpUntil([&] { return frames.held.size() >= 2; }));
    PagrBrowser* sub = nullptr;
    for (PagrBrowser* f : frames.held) {
        char16_t buf[512];
        f->vtbl->GetLocation(f, buf, 512);
        if (u8(buf) == server_.url("/frame"))
            sub = f;
    }
    ASSERT_NE(sub, nullptr);
    ScriptAnswer inner;
    sub->vtbl->RunScript(sub, u"document.body.innerText", &inner, onScript);
    ASSERT_TRUE(pumpUntil([&] { return inner.done; }));
    EXPECT_EQ(inner.ok, 1) << inner.json;
    EXPECT_EQ(inner.json, "\"inner\"");

    // Asked, then the page goes at once: the answer still comes, as an error,
    // so what the host handed with the call can be freed.
    PagrBrowser* browser = nullptr;
    Pagr_GetWebBrowser(id, &browser);
    ScriptAnswer late;
    // This promise never settles, so the answer can only come from the instance going away.
    browser->vtbl->RunScript(browser, u"new Promise(function(){})", &late, onScript);
    // The caller's reference goes first and then the instance; the pending answer must arrive with
    // neither of them left.
    browser->vtbl->Release(browser);
    Pagr_Free(id);
    ASSERT_TRUE(pumpUntil([&] { return late.done; }));
    EXPECT_EQ(late.ok, 0);
}

// Adds "X-Own: yes" to requests for the origin it holds, as a host adds its
// session header to its own servers only: navigations by their address,
// sub-resources only when the own origin's documents ask.
struct OwnHeader {
    std::string origin;  // "https://127.0.0.1:port"
    // Every question the engine asked, kept for the message of a failing test.
    std::vector<std::string> asked;
    // Called for each request with its address and the origin of the document asking, which is
    // empty for a navigation. The headers are set in both cases, to nothing when the request is
    // not the host's own. String literals stay valid after the return.
    static void onRequest(void* user, const char16_t* url, const char16_t* asker, PagrText* headers) {
        auto* self = static_cast<OwnHeader*>(user);
        const std::string u = u8(url), a = u8(asker);
        self->asked.push_back(u + " by " + a);
        // The slash after the origin matters: without it, an origin ending in port 443 would also
        // match an address at port 4431.
        const bool own = u.rfind(self->origin + "/", 0) == 0 && (a.empty() || a == self->origin);
        headers->text = own ? u"X-Own: yes\r\n" : u"";
    }
};

// Runs three servers: the host's own and a foreign one over https, both with certificates from the
// authority the engine trusts, and a third that stands for a target in clear text.
class SecureEngineTest : public ::testing::Test {
protected:
    SecureEngineTest() : own_(pagrhost::testing::EngineAuthority()), foreign_(pagrhost::testing::EngineAuthority()) {}
    // The order follows the addresses: pages hold the full address of another server, so url() is
    // asked only of servers already started. That is why /evil, which points at the own server, is
    // added last, while the foreign one is already running.
    void SetUp() override {
        const auto html = [](std::string body) { return testkit::httpAnswer(200, std::move(body), "text/html"); };
        foreign_.answer("GET", "/fimg", testkit::httpAnswer(200, "img", "image/png"));
        foreign_.answer("GET", "/landed", html("<html><body>landed</body></html>"));
        foreign_.start();
        plain_.answer("GET", "/clear", html("<html><body>clear</body></html>"));
        plain_.start();
        own_.answer("GET", "/page",
                    html("<html><body><img src=\"/img.png\"><img src=\"" + foreign_.url("/fimg") +
                         "\"><iframe src=\"/frame\"></iframe></body></html>"));
        // A foreign page that has its image fetched through the own server's redirect.
        own_.redirect("/img-away", foreign_.url("/fimg2"));
        foreign_.answer("GET", "/fimg2", testkit::httpAnswer(200, "img", "image/png"));
        own_.answer("GET", "/img.png", testkit::httpAnswer(200, "img", "image/png"));
        own_.answer("GET", "/frame", html("<html><body>frame</body></html>"));
        own_.redirect("/to-foreign", foreign_.url("/landed"));
        own_.redirect("/to-clear", plain_.url("/clear"));
        own_.start();
        foreign_.answer("GET", "/evil", html("<html><body><img src=\"" + own_.url("/img-away") + "\"></body></html>"));
    }
    // Compares the path and gives the first match or null. The pointer leads into the vector
    // passed in and is good only as long as that vector is.
    static const testkit::HttpRequest* find(const std::vector<testkit::HttpRequest>& seen, const std::string& path) {
        for (const auto& r : seen)
            if (r.path == path)
                return &r;
        return nullptr;
    }
    static size_t count(const std::vector<testkit::HttpRequest>& seen, const std::string& path) {
        return static_cast<size_t>(
            std::count_if(seen.begin(), seen.end(), [&](const testkit::HttpRequest& r) { return r.path == path; }));
    }

    testkit::HttpServer own_;
    testkit::HttpServer foreign_;
    testkit::HttpServer plain_;
};

TEST_F(SecureEngineTest, HostHeadersReachOnlyTheOriginsTheHostNamesRedirectsIncluded) {
    const uint32_t id = Pagr_Create(nullptr, 0);
    Journal j;
    Pagr_SetEventCallBack(id, 201, reinterpret_cast<intptr_t>(&j), fn(onBefore));
    Pagr_SetEventCallBack(id, 205, reinterpret_cast<intptr_t>(&j), fn(onComplete));
    PagrBrowser* browser = nullptr;
    ASSERT_EQ(Pagr_GetWebBrowser(id, &browser), 1);
    // The origin comes without a slash at the end; onRequest adds it when comparing.
    std::string origin = own_.url("");
    OwnHeader host{origin, {}};
    // The engine keeps the address of host from here on, so host must live until the hook is taken
    // away below.
    browser->vtbl->SetRequestHeaders(browser, &host, &OwnHeader::onRequest);

    Pagr_Navigate(id, u16(own_.url("/page")).c_str());
    // Waits for the sub-resources on both servers as well as the completion, because the lines
    // below look up each request without checking for null.
    ASSERT_TRUE(pumpUntil([&] {
        return find(own_.requests(), "/img.png") && find(own_.requests(), "/frame") &&
               find(foreign_.requests(), "/fimg") && contains(j.complete, own_.url("/page"));
    })) << ::testing::PrintToString(host.asked);
    auto seen = own_.requests();
    EXPECT_EQ(count(seen, "/page"), 1u);  // loaded once, never issued again
    // The page has no asker and the other two are asked for by the own origin, so all three get
    // the header.
    for (const char* path : {"/page", "/img.png", "/frame"})
        EXPECT_EQ(find(seen, path)->header("X-Own"), "yes") << path;
    EXPECT_FALSE(find(foreign_.requests(), "/fimg")->hasHeader("X-Own"));

    // A foreign page's sub-resource on the own server gets nothing, so its
    // redirect has nothing to take along.
    Pagr_Navigate(id, u16(foreign_.url("/evil")).c_str());
    // The image on the own server is asked for by the foreign origin, so the address matches but
    // the asker does not. Its redirect then leads to /fimg2.
    ASSERT_TRUE(pumpUntil([&] { return find(foreign_.requests(), "/fimg2") != nullptr; }))
        << ::testing::PrintToString(host.asked);
    EXPECT_FALSE(find(own_.requests(), "/img-away")->hasHeader("X-Own"));
    EXPECT_FALSE(find(foreign_.requests(), "/fimg2")->hasHeader("X-Own"));

    // Redirects away from the own origin leave the header behind.
    Pagr_Navigate(id, u16(own_.url("/to-foreign")).c_str());
    // The first hop is a navigation to the own origin and carries the header; the hop it is
    // redirected to belongs to another origin and must arrive without it.
    ASSERT_TRUE(pumpUntil([&] { return contains(j.complete, foreign_.url("/landed")); }))
        << ::testing::PrintToString(j.complete);
    EXPECT_EQ(find(own_.requests(), "/to-foreign")->header("X-Own"), "yes");
    EXPECT_FALSE(find(foreign_.requests(), "/landed")->hasHeader("X-Own"))
        << find(foreign_.requests(), "/landed")->header("X-Own") << ::testing::PrintToString(host.asked);
    // The same from https to plain http, where the header would otherwise travel in clear text.
    Pagr_Navigate(id, u16(own_.url("/to-clear")).c_str());
    ASSERT_TRUE(pumpUntil([&] { return find(plain_.requests(), "/clear") != nullptr; }));
    EXPECT_FALSE(find(plain_.requests(), "/clear")->hasHeader("X-Own"));

    // Takes the hook away before host goes out of scope and while the browser reference is still
    // held.
    browser->vtbl->SetRequestHeaders(browser, nullptr, nullptr);
    browser->vtbl->Release(browser);
    Pagr_Free(id);
}

}  // namespace
