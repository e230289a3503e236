// The event pages on the real browser engine, offscreen, against HTTPS
// servers of the test kit's throwaway authority: the event service (the
// base) and a foreign host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "im/addin/uLumoCenter.h"
#include "im/common/IMGlobals.h"
#include "im/ui/ufrmEventBrowserFrame.h"
#include "pagrhost/include/Pagrhost.h"
#include "pagrhost/tests/EngineTestKit.h"
#include "pagrhost/tests/EngineTrust.h"
#include "platform/paths/Paths.h"
#include "shell/uZrConnectionManager.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/TestCa.h"

using namespace im;
using namespace im::ui;

namespace {

using pagrhost::testing::PumpUntil;

// The caller's headers replace the list httpAnswer made instead of joining it, so a page that
// needs an extra header passes the whole list. With the default argument the list ends up empty.
testkit::HttpAnswer html(std::string body, testkit::HttpHeaders headers = {}) {
    testkit::HttpAnswer a = testkit::httpAnswer(200, std::move(body), "text/html");
    a.headers = std::move(headers);
    return a;
}

// The frame keeps a pointer to a panel and posts to it. These bodies do nothing, and a record
// handed to them is freed when its unique_ptr parameter ends.
struct NoPanel : ILumoEventPanel {
    void PostResendNavigate(TLumoNavAction, std::shared_ptr<TPagrFrameRef>,
                            std::unique_ptr<TResendNavigationData>) override {}
    void PostEventRiser(std::unique_ptr<TScheduleRiserStruct>) override {}
    void PostOfflineEvents(std::unique_ptr<TMQSEventMsgReturn>) override {}
};

// frame_ is the last member, so it would be destroyed before panel_, which it points to, and
// before the two servers. Keep that order when a member is added.
class LumoWebTest : public ::testing::Test {
protected:
    LumoWebTest() : service_(pagrhost::testing::EngineAuthority()), foreign_(pagrhost::testing::EngineAuthority()) {}

    void SetUp() override {
        platform::paths::setUserDir(user_.path());
        // The foreign host is running before the service can be asked for a page, because the
        // page's handler calls foreign_.url() for the image address on each request.
        foreign_.answer("GET", "/fimg.png", testkit::httpAnswer(200, "img", "image/png"));
        foreign_.listenOn("127.0.0.1");
        foreign_.start();
        // The service sets its session cookie once the session header came.
        service_.on("GET", "/iZelm/iZelmBackGround.aspx", [this](const testkit::HttpRequest& r) {
            testkit::HttpHeaders h;
            // Without the session header the page comes back with no cookie. A later request that
            // carries zelm.sessionid=svc1 therefore proves that the header reached this page
            // first.
            if (r.hasHeader("zelm.sessionid"))
                h.push_back({"Set-Cookie", "zelm.sessionid=svc1; Path=/; Secure"});
            return html(
                "<html><head><meta charset=\"utf-8\"><title>事件</title>"
                "<link rel=\"stylesheet\" href=\"/iZelm/css/event.css\">"
                "</head><body><img src=\"" +
                    foreign_.url("/fimg.png") +
                    "\"><a id=cmd href=\"/x/!PAGE('KLINE')\">k</a>"
                    "<a id=close href=\"/iZelm/out.aspx?next=window.close()\">c</a><p id=t>复制这段</p></body></html>",
                h);
        });
        service_.answer("GET", "/iZelm/css/event.css", testkit::httpAnswer(200, "body{}", "text/css"));
        service_.answer("GET", "/iZelm/EventsManager/CalendarList.aspx",
                        html("<html><head><title>日程</title></head><body>日程</body></html>"));
        // "localhost": the connection manager keeps its hosts for the process.
        service_.listenOn("127.0.0.1");
        service_.start();
        // The port is read from the running server, so the base address is built after start() and
        // handed to the IM globals before a test makes a frame.
        base_ = "https://localhost:" + std::to_string(service_.port()) + "/";
        SetIMiZelmServerAddress(base_);
        TLumoCenterObj::InitInstance().SetSessionID("S-1");
    }
    void TearDown() override {
        // The frame goes first, while its panel and both servers still exist. The pump's condition
        // is never true, so it spends its 50 ms running what the frame's end left queued before
        // the process-wide address, session object and user folder are reset.
        frame_.reset();
        PumpUntil([] { return false; }, std::chrono::milliseconds(50));
        SetIMiZelmServerAddress({});
        TLumoCenterObj::FreeInstance();
        platform::paths::setUserDir({});
    }

    // The result is borrowed: frame_ owns the frame, and a second call would free the first one.
    // The navigation hook is set here, before a test can call NavigateTo.
    TfrmEventBrowserFrame* newFrame() {
        frame_ = std::make_unique<TfrmEventBrowserFrame>(nullptr, &panel_);
        frame_->InitOnBeforeNavigate2();
        frame_->resize(800, 600);
        frame_->show();
        return frame_.get();
    }
    // Gives the first request for the path, or null. The pointer leads into a static copy of the
    // request list that the next call replaces, for either server, so use it within the same
    // expression and don't keep it.
    static const testkit::HttpRequest* find(const testkit::HttpServer& server, const std::string& path) {
        static std::vector<testkit::HttpRequest> keep;
        keep = server.requests();
        for (const auto& r : keep)
            if (r.path == path)
                return &r;
        return nullptr;
    }
    // Works on its own copy of the requests, so it leaves a pointer from find() valid.
    static size_t count(const testkit::HttpServer& server, const std::string& path) {
        const auto seen = server.requests();
        return static_cast<size_t>(
            std::count_if(seen.begin(), seen.end(), [&](const testkit::HttpRequest& r) { return r.path == path; }));
    }
    // Runs script in the frame's top document.
    std::string run(const std::u16string& script) {
        PagrBrowser* b = frame_->wbEvent()->TopFrame();
        struct Answer {
            bool done = false;
            std::string json;
        } a;
        // The script's answer comes later through the callback, which fills the record on this
        // stack, so the event loop is pumped until done is set. The answer is JSON: a string comes
        // back with its quotes, which is why callers compare with "\"complete ...\"".
        b->vtbl->RunScript(b, script.c_str(), &a, [](void* user, int32_t ok, const char* json) {
            auto* answer = static_cast<Answer*>(user);
            answer->done = true;
            // The bare word error is not valid JSON, so a failed script can't be mistaken for a
            // script that returned the string "error".
            answer->json = ok && json ? json : "error";
        });
        EXPECT_TRUE(PumpUntil([&] { return a.done; }));
        return a.json;
    }

    testkit::TempDir user_;
    testkit::HttpServer service_;
    testkit::HttpServer foreign_;
    std::string base_;
    NoPanel panel_;
    std::unique_ptr<TfrmEventBrowserFrame> frame_;
};

TEST_F(LumoWebTest, AnEventPageLoadsOnceWithTheSessionHeaderUntilItsCookieComes) {
    TfrmEventBrowserFrame* frame = newFrame();
    frame->NavigateTo(kEventBackgroundPage);
    // Waits for the page's two sub-requests and for the connection manager to mark the base as
    // connected. Only then can the count of one page request show that nothing loaded it twice.
    ASSERT_TRUE(PumpUntil([&] {
        return find(service_, "/iZelm/css/event.css") && find(foreign_, "/fimg.png") &&
               LumoConnectionManager().IsConnected(base_);
    }));
    EXPECT_EQ(count(service_, "/iZelm/iZelmBackGround.aspx"), 1u);
    EXPECT_EQ(find(service_, "/iZelm/iZelmBackGround.aspx")->header("zelm.sessionid"), "S-1");
    // The page's own stylesheet still carries the header, although the answer to the page had
    // already set the cookie. The header is expected to be gone from the next navigation on.
    EXPECT_EQ(find(service_, "/iZelm/css/event.css")->header("zelm.sessionid"), "S-1");
    // The session id belongs to the base alone: a page of the service that embeds a foreign image
    // must not hand it to that host.
    EXPECT_FALSE(find(foreign_, "/fimg.png")->hasHeader("zelm.sessionid"));

    // The cookie holds the session: the header stops.
    frame->NavigateTo(kEventCalendarPage);
    ASSERT_TRUE(PumpUntil([&] { return find(service_, "/iZelm/EventsManager/CalendarList.aspx"); }));
    EXPECT_FALSE(find(service_, "/iZelm/EventsManager/CalendarList.aspx")->hasHeader("zelm.sessionid"));
    EXPECT_NE(find(service_, "/iZelm/EventsManager/CalendarList.aspx")->header("Cookie").find("zelm.sessionid=svc1"),
              std::string::npos);
    EXPECT_EQ(count(service_, "/iZelm/EventsManager/CalendarList.aspx"), 1u);
}

TEST_F(LumoWebTest, ACommandLinkInAnEventPageRunsNothing) {
    TfrmEventBrowserFrame* frame = newFrame();
    frame->NavigateTo(kEventBackgroundPage);
    // The path is compared as well as readyState, because the blank document a browser starts with
    // may also report "complete".
    ASSERT_TRUE(PumpUntil([&] {
        return run(u"document.readyState + ' ' + location.pathname") == "\"complete /iZelm/iZelmBackGround.aspx\"";
    }));
    run(u"document.getElementById('cmd').click(); 1");
    // A page of the base loads after it: the link was dropped before it.
    run(u"setTimeout(function(){ location.href = '/iZelm/EventsManager/CalendarList.aspx'; }, 200); 1");
    ASSERT_TRUE(PumpUntil([&] { return find(service_, "/iZelm/EventsManager/CalendarList.aspx"); }));
    for (const auto& r : service_.requests())
        EXPECT_EQ(r.path.find("!PAGE"), std::string::npos) << r.path;
}

// An address that would close the window is refused before it loads.
TEST_F(LumoWebTest, AnAddressThatClosesTheWindowIsRefused) {
    TfrmEventBrowserFrame* frame = newFrame();
    frame->NavigateTo(kEventBackgroundPage);
    ASSERT_TRUE(PumpUntil([&] {
        return run(u"document.readyState + ' ' + location.pathname") == "\"complete /iZelm/iZelmBackGround.aspx\"";
    }));
    run(u"document.getElementById('close').click(); 1");
    // A navigation known to work, started 200 ms after the click, serves as the end mark: once its
    // request is seen, the refused address has had its chance to come first.
    run(u"setTimeout(function(){ location.href = '/iZelm/EventsManager/CalendarList.aspx'; }, 200); 1");
    ASSERT_TRUE(PumpUntil([&] { return find(service_, "/iZelm/EventsManager/CalendarList.aspx"); }));
    EXPECT_EQ(count(service_, "/iZelm/out.aspx"), 0u);
    EXPECT_TRUE(frame->isVisible());
}

// A copy inside an event page is the page's: the panel's own shortcut of
// the keys is left alone, and the page's selection is on the clipboard.
TEST_F(LumoWebTest, ACopyInsideAnEventPageLeavesThePanelsShortcutAlone) {
    QWidget panel;
    panel.resize(800, 600);
    auto* layout = new QVBoxLayout(&panel);
    int panelCopies = 0;
    // A QShortcut acts for its whole window by default, so Ctrl+C anywhere in the panel would
    // raise panelCopies unless the page takes the key for itself.
    auto* shortcut = new QShortcut(QKeySequence::Copy, &panel);
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++panelCopies; });
    frame_ = std::make_unique<TfrmEventBrowserFrame>(&panel, &panel_);
    frame_->InitOnBeforeNavigate2();
    layout->addWidget(frame_.get());
    panel.show();
    QApplication::setActiveWindow(&panel);
    frame_->NavigateTo(kEventBackgroundPage);
    ASSERT_TRUE(PumpUntil([&] {
        return run(u"document.readyState + ' ' + location.pathname") == "\"complete /iZelm/iZelmBackGround.aspx\"";
    }));
    run(u"var r = document.createRange(); r.selectNodeContents(document.getElementById('t'));"
        u"getSelection().removeAllRanges(); getSelection().addRange(r); 1");
    // Emptied first, so that text left by an earlier copy can't satisfy the check below.
    QApplication::clipboard()->clear();
    // The page takes the focus as a click into it gives it.
    QWidget* view = nullptr;
    // The engine's view is found by its class name. Its focus proxy is the inner widget that takes
    // the keys, so focus and key press go there and not to the view itself.
    for (QWidget* w : panel.findChildren<QWidget*>())
        if (std::string(w->metaObject()->className()) == "QWebEngineView")
            view = w->focusProxy();
    ASSERT_NE(view, nullptr);
    view->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == view; }));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // The page copies in its own time, so the clipboard is polled instead of being read once after
    // the key.
    EXPECT_TRUE(PumpUntil([] { return QApplication::clipboard()->text() == QString::fromUtf8("复制这段"); }))
        << QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(panelCopies, 0);
    // The frame is also a child of the local panel, whose destructor deletes its children. Freeing
    // it here takes it off the panel, so that it isn't deleted twice.
    frame_.reset();
}

}  // namespace
