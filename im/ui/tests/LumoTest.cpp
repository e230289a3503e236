// The event panel's pages on the browser host library's fake engine: the
// rewriting of navigations against the event service's base, the session
// header by origin, redirects between the frames, the reminders from pushes
// and the start query against the stand-in IM server, and the mail-service
// log-in window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <cstdlib>
#include <stdexcept>

#include "im/addin/uIMLogging.h"
#include "im/addin/uLumoCenter.h"
#include "im/common/IMGlobals.h"
#include "im/ui/tests/DialogRig.h"
#include "im/ui/uCommonWebBrowser.h"
#include "im/ui/uLumoDtlTitleFrame.h"
#include "im/ui/uLumoEventAddin.h"
#include "im/ui/uLumoLogInForm.h"
#include "msgframe/uAnsiStrings.h"
#include "msgframe/uSubscribe.h"
#include "pagrhost/fake/FakeEngine.h"
#include "pagrhost/include/Pagrhost.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "shell/uZrConnectionManager.h"
#include "testkit/WaitFor.h"

using namespace im;
using namespace im::ui;

namespace {

using platform::text::utf16ToUtf8;
using platform::text::utf8ToUtf16;

constexpr const char* kBase = "https://izelm.test:8443/";

TEST(LumoRewrite, NavigationsAgainstTheBase) {
    const std::string b = kBase;
    struct Case {
        std::string url;
        std::string headers;
        std::string post;
        bool main;
        TLumoNavAction action;
        std::string target;  // of the record, when there is one
    } cases[] = {
        {"about:blank", "", "", true, TLumoNavAction::Cancel, ""},
        {"", "", "", true, TLumoNavAction::Pass, ""},
        {"  ", "", "", true, TLumoNavAction::Pass, ""},
        {"iZelm/EventsManager/CalendarList.aspx", "", "", true, TLumoNavAction::NavigateNow,
         b + "iZelm/EventsManager/CalendarList.aspx"},
        {"/iZelm/a.aspx", "", "", true, TLumoNavAction::NavigateNow, b + "iZelm/a.aspx"},
        {"http://h/p", "", "", true, TLumoNavAction::NavigateNow, b + "h/p"},
        {"HTTP://h/p", "", "", true, TLumoNavAction::NavigateNow, b + "h/p"},
        // At the base (parsed, letter case and the default form alike): untouched.
        {b + "iZelm/x.aspx", "", "", true, TLumoNavAction::Pass, ""},
        {"https://IZELM.test:8443/y", "", "", true, TLumoNavAction::Pass, ""},
        // The session header passes a navigation at the base only; elsewhere
        // it goes behind the base like any other.
        {b + "a!izelmredirect[url:" + b + "c]", "Zelm.SessionID: 1\r\n", "", true, TLumoNavAction::Pass, ""},
        {b + "a!izelmredirect[url:" + b + "c]", "", "", true, TLumoNavAction::NavigateNow, b + "c"},
        {"http://other/x", "Zelm.SessionID: 1\r\n", "", true, TLumoNavAction::NavigateNow, b + "other/x"},
        {"https://evil.example/x", "zelm.sessionid: 1\r\n", "", true, TLumoNavAction::NavigateNow,
         b + "https://evil.example/x"},
        // Only a leading "http://" gives way to the base.
        {"https://evil/?u=http://x", "", "", true, TLumoNavAction::NavigateNow, b + "https://evil/?u=http://x"},
        // Mentioning the base is not being at it; another port or a longer
        // host is another origin. All of them go behind the base.
        {"http://evil.example/?u=" + b, "", "", true, TLumoNavAction::NavigateNow, b + "evil.example/?u=" + b},
        {"https://izelm.test:9999/x", "", "", true, TLumoNavAction::NavigateNow, b + "https://izelm.test:9999/x"},
        {"https://izelm.test.evil.example:8443/", "", "", true, TLumoNavAction::NavigateNow,
         b + "https://izelm.test.evil.example:8443/"},
        // Redirect markers.
        {b + "a.aspx!izelmredirect[url:host/a;direction:right]", "", "", true, TLumoNavAction::PostRight, b + "host/a"},
        {b + "a.aspx!IZELMREDIRECT[URL:host/c;Direction:Left]", "", "", true, TLumoNavAction::PostLeft, b + "host/c"},
        {b + "a.aspx!izelmredirect[url:iZelm/b.aspx]", "", "", true, TLumoNavAction::NavigateNow, b + "iZelm/b.aspx"},
        {"http://evil.example/!izelmredirect[url:evil.example/x;direction:right]", "", "", true,
         TLumoNavAction::PostRight, b + "evil.example/x"},
        // Malformed markers are no redirects: no closing bracket, the opener
        // before the marker, a direction only inside the address.
        {b + "a.aspx!izelmredirect[url:host/a;direction:right", "", "", true, TLumoNavAction::Pass, ""},
        {b + "[url:host/a;direction:right]!izelmredirect", "", "", true, TLumoNavAction::Pass, ""},
        {b + "a.aspx!izelmredirect[url:host/a?d=direction:right]", "", "", true, TLumoNavAction::NavigateNow,
         b + "host/a?d=direction:right"},
        {b + "a.aspx!izelmredirect[url:host/a?d=1;x=direction:left]", "", "", true, TLumoNavAction::NavigateNow,
         b + "host/a?d=1"},
        {"http://evil.example/!izelmredirect x[url:h/a;direction:left]", "", "", true, TLumoNavAction::NavigateNow,
         b + "evil.example/!izelmredirect x[url:h/a;direction:left]"},
        // The log-in window has no panel: a directed redirect goes nowhere.
        {b + "a.aspx!izelmredirect[url:host/a;direction:right]", "", "", false, TLumoNavAction::Cancel, ""},
        {b + "a.aspx!izelmredirect[url:host/a]", "", "", false, TLumoNavAction::NavigateNow, b + "host/a"},
    };
    for (const Case& c : cases) {
        const TLumoNavDecision d = RewriteLumoNavigation({c.url, 0, "", c.post, c.headers}, kBase, c.main);
        EXPECT_EQ(d.Action, c.action) << c.url;
        if (c.target.empty()) {
            EXPECT_FALSE(d.Data) << c.url;
            continue;
        }
        ASSERT_TRUE(d.Data) << c.url;
        EXPECT_EQ(d.Data->FURL, c.target) << c.url;
    }

    // The record keeps the page's own headers, flags and target; post data
    // blank becomes none, otherwise trimmed.
    TLumoNavDecision d = RewriteLumoNavigation({"iZelm/p", 30, "frm", "  \r\n", "Referer: x\r\n"}, kBase, true);
    ASSERT_TRUE(d.Data);
    EXPECT_EQ(d.Data->FHeaders, "Referer: x\r\n");
    EXPECT_EQ(d.Data->FFlags, 30);
    EXPECT_EQ(d.Data->FTargetFrameName, "frm");
    EXPECT_FALSE(d.Data->FPostData);
    d = RewriteLumoNavigation({"iZelm/p", 0, "", " a=1&b=2 ", ""}, kBase, true);
    ASSERT_TRUE(d.Data && d.Data->FPostData);
    EXPECT_EQ(*d.Data->FPostData, "a=1&b=2");

    // Without a base nothing moves.
    EXPECT_EQ(MakeLumoUrl("iZelm/a", ""), "iZelm/a");

    // A rewritten address is a fixed point: rewriting it again changes
    // nothing, under an http base as under an https one.
    for (const std::string& base : {b, std::string("http://izelm.test/")}) {
        for (const char* url : {"https://evil/?u=http://x", "http://h/p?u=http://q", "iZelm/a", "/b"}) {
            const std::string once = MakeLumoUrl(url, base);
            EXPECT_EQ(MakeLumoUrl(once, base), once) << base << " " << url;
            EXPECT_EQ(RewriteLumoNavigation({once, 0, "", "", ""}, base, true).Action, TLumoNavAction::Pass) << once;
        }
    }
}

TEST(LumoRewrite, TheSessionHeaderGoesOnlyToTheBasesOriginOverHttps) {
    const std::string b = kBase;
    const std::string line = "zelm.sessionid: S-1\r\n";
    struct Case {
        std::string url, asker, base, id;
        bool connected;
        std::string want;
    } cases[] = {
        {b + "iZelm/a.aspx", "", b, "S-1", false, line},
        {b + "img/a.png", "https://izelm.test:8443", b, "S-1", false, line},
        {b + "img/a.png", "https://evil.example", b, "S-1", false, ""},
        {b + "img/a.png", "null", b, "S-1", false, ""},
        {"https://evil.example/?u=" + b, "", b, "S-1", false, ""},
        {"https://izelm.test:9999/a", "", b, "S-1", false, ""},
        {"http://izelm.test:8443/a", "", b, "S-1", false, ""},
        // The cookie holds the session: the header stops.
        {b + "iZelm/a.aspx", "", b, "S-1", true, ""},
        // An http base never gets it in clear.
        {"http://izelm.test/a", "", "http://izelm.test/", "S-1", false, ""},
        // An id that would end the header is none.
        {b + "a", "", b, "S-1\r\nX-Evil: 1", false, ""},
        {b + "a", "", b, "", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LumoSessionHeaders(c.url, c.asker, c.base, c.id, c.connected), c.want) << c.url << " " << c.asker;
}

TEST(LumoCenter, SwitchFuncReachesItsHandlerAndTheBaseKeepsItsScheme) {
    TLumoCenterObj& c = TLumoCenterObj::InitInstance();
    EXPECT_EQ(&c, &TLumoCenterObj::InitInstance());
    std::vector<TiZelmFuncType> got;
    c.SwitchFunc(fcIM);  // no handler: nothing
    c.SetOnSwichFuncEvent([&](TiZelmFuncType f) { got.push_back(f); });
    c.SwitchFunc(fcEvent);
    EXPECT_EQ(got, std::vector<TiZelmFuncType>{fcEvent});
    TLumoCenterObj::FreeInstance();

    SetIMiZelmServerAddress("https://izelm.test:8443");
    EXPECT_EQ(LumoBaseAddress(), "https://izelm.test:8443/");
    SetIMiZelmServerAddress("izelm.test");
    EXPECT_EQ(LumoBaseAddress(), "http://izelm.test/");
    SetIMiZelmServerAddress({});
}

// --- reminders ---------------------------------------------------------------

std::unique_ptr<msgframe::TPublish> Publish(
    const std::vector<std::pair<std::uint16_t, std::vector<std::string>>>& AItems) {
    auto p = std::make_unique<msgframe::TPublish>();
    for (const auto& [id, values] : AItems) {
        auto list = std::make_unique<msgframe::TAnsiStringList>();
        for (const auto& v : values)
            list->Add(v);
        p->InsertPublishIndicatorItem(p->Count(), id, std::move(list));
    }
    return p;
}

TEST(LumoReminders, APushedContentRaisesAReminderOnlyWithItsContent) {
    auto r = ScheduleFromPublish(*Publish({{60001, {"123456789012"}},
                                           {60002, {"6"}},
                                           {4503, {"会议"}},
                                           {4504, {"2024-01-08 09:30"}},
                                           {4505, {"2024-01-08 11:00"}},
                                           {4511, {"iZelm/d.aspx"}}}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Topic, "会议");
    EXPECT_EQ(r->BeginTime, "2024-01-08 09:30");
    EXPECT_EQ(r->EndTime, "2024-01-08 11:00");
    EXPECT_EQ(r->UrlDetail, "iZelm/d.aspx");
    EXPECT_EQ(r->AppId, 6);
    EXPECT_EQ(r->MsgId, 123456789012u);

    // Ids alone, or indicators of the range without a field, raise none.
    EXPECT_FALSE(ScheduleFromPublish(*Publish({{60001, {"1"}}, {60002, {"6"}}})));
    EXPECT_FALSE(ScheduleFromPublish(*Publish({{4501, {"x"}}, {4598, {"y"}}, {3001, {"z"}}})));

    // A value that does not convert is skipped, the rest still counts; a
    // later value overwrites an earlier one; the application's low 16 bits.
    r = ScheduleFromPublish(*Publish({{60001, {"12x", " 7 "}}, {60002, {"65542"}}, {4503, {"a", "b"}}}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->MsgId, 7u);
    EXPECT_EQ(r->AppId, 6);
    EXPECT_EQ(r->Topic, "b");
    r = ScheduleFromPublish(*Publish({{60001, {"none"}}, {4503, {"t"}}}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->MsgId, 0u);

    // The start query's answer: ids from the entries, content from the
    // first value; an entry without content raises none.
    TMQSEventMsgReturn reply = {{6, 11, {{4503, {"甲"}}, {4506, {}}, {60001, {"99"}}}}, {6, 12, {{60002, {"6"}}}}};
    const auto list = SchedulesFromOfflineReply(reply);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Topic, "甲");
    EXPECT_EQ(list[0]->Place, "");
    EXPECT_EQ(list[0]->MsgId, 11u);
}

// --- pages on the fake engine ------------------------------------------------

// The panel as the event pages see it: what they post runs from the event
// loop, as the panel's own message loop would run it.
struct TestPanel : ILumoEventPanel {
    TLumoEventAddin* addin = nullptr;
    std::vector<std::unique_ptr<TScheduleRiserStruct>> risers;
    std::vector<std::unique_ptr<TMQSEventMsgReturn>> offline;
    void PostResendNavigate(TLumoNavAction ADirection, std::shared_ptr<TPagrFrameRef> AFrame,
                            std::unique_ptr<TResendNavigationData> AData) override {
        std::shared_ptr<TResendNavigationData> data(std::move(AData));
        QMetaObject::invokeMethod(
            qApp,
            [this, ADirection, AFrame, data] {
                addin->ResendNavigate(ADirection, AFrame, std::make_unique<TResendNavigationData>(*data));
            },
            Qt::QueuedConnection);
    }
    void PostEventRiser(std::unique_ptr<TScheduleRiserStruct> AData) override { risers.push_back(std::move(AData)); }
    void PostOfflineEvents(std::unique_ptr<TMQSEventMsgReturn> AData) override { offline.push_back(std::move(AData)); }
};

void Pump(int AMs = 30) { QTest::qWait(AMs); }

std::string Url(const pagrhost::FakeLoad& ALoad) { return utf16ToUtf8(ALoad.url); }

class LumoPages : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("TARSK_PAGR_ENGINE", "libPagrhostFakeEngine.so", 1); }
    void SetUp() override {
        SetIMiZelmServerAddress(base);
        TLumoCenterObj::InitInstance().SetSessionID("S-1");
        panel.addin = &addin;
        addin.SetEventTabChange([this](TLumoEventAddin*, std::int32_t AIndex) {
            tabs.push_back(AIndex);
            calendarLoadsAtTab = calendar()->loads.size();
        });
        const std::size_t first = PagrFakeEngine()->views.size();
        addin.BuildEventDtlMain(&detailHost);
        addin.BuildEventTitle(&titleHost);
        addin.BuildEventCalendarFunc(&calendarHost);
        addin.BuildEventFunc(&allHost);
        views.assign(PagrFakeEngine()->views.begin() + static_cast<std::ptrdiff_t>(first),
                     PagrFakeEngine()->views.end());
        ASSERT_EQ(views.size(), 3u);
    }
    void TearDown() override {
        SetIMiZelmServerAddress({});
        TLumoCenterObj::FreeInstance();
    }
    pagrhost::FakeView* detail() { return views[0]; }
    pagrhost::FakeView* calendar() { return views[1]; }
    pagrhost::FakeView* all() { return views[2]; }
    std::u16string U(const std::string& APath) const { return utf8ToUtf16(base + APath); }

    // Each test its own host: the connection manager is the process's.
    std::string base =
        std::string("https://") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".izelm.test:8443/";
    imtest::IMFolder folder;
    TestPanel panel;
    TLumoEventAddin addin{&panel, &TLumoCenterObj::InitInstance()};
    QWidget detailHost, titleHost, calendarHost, allHost;
    std::vector<pagrhost::FakeView*> views;
    std::vector<std::int32_t> tabs;
    std::size_t calendarLoadsAtTab = 0;
};

TEST_F(LumoPages, TheFramesOpenTheirPagesOnceWithTheSessionHeaderThere) {
    Pump();
    ASSERT_EQ(detail()->loads.size(), 1u);
    EXPECT_EQ(Url(detail()->loads[0]), base + kEventBackgroundPage);
    ASSERT_EQ(calendar()->loads.size(), 1u);
    EXPECT_EQ(Url(calendar()->loads[0]), base + kEventCalendarPage);
    ASSERT_EQ(all()->loads.size(), 1u);
    EXPECT_EQ(Url(all()->loads[0]), base + kEventAllEventsPage);
    // The page's own headers: the session header goes on request by request.
    EXPECT_EQ(detail()->loads[0].headers, u"");
    EXPECT_EQ(detail()->requestHeaders(U(kEventBackgroundPage)), u"zelm.sessionid: S-1\r\n");
    const std::u16string origin = utf8ToUtf16(base.substr(0, base.size() - 1));
    EXPECT_EQ(detail()->requestHeaders(U("img/a.png"), origin), u"zelm.sessionid: S-1\r\n");
    EXPECT_EQ(detail()->requestHeaders(u"https://foreign.test/img.png", origin), u"");
    EXPECT_EQ(detail()->requestHeaders(U("img/a.png"), u"https://foreign.test"), u"");

    // A relative link of a page is issued again behind the base, once: the
    // re-issued navigation passes.
    EXPECT_FALSE(detail()->raiseNavigation(u"", u"iZelm/EventsManager/EventDetail.aspx?id=1"));
    Pump();
    ASSERT_EQ(detail()->loads.size(), 2u);
    EXPECT_EQ(Url(detail()->loads[1]), base + "iZelm/EventsManager/EventDetail.aspx?id=1");

    // The title bar's button opens the new-event page in the detail frame.
    ASSERT_TRUE(addin.DtlEventTitleFrame());
    EXPECT_EQ(addin.DtlEventTitleFrame()->Caption(), "事件");
    addin.DtlEventTitleFrame()->FuncButtonList().ClickButton(0);
    Pump();
    EXPECT_EQ(Url(detail()->loads.back()), base + kEventNewEventPage);
}

// The engine's view is the frame's whole face: it shows with the frame.
TEST_F(LumoPages, ThePagesShowInTheirFrames) {
    calendarHost.resize(300, 400);
    calendarHost.show();
    Pump();
    ASSERT_TRUE(addin.FuncEventCalendarFrame());
    TCommonWebBrowser* browser = addin.FuncEventCalendarFrame()->wbEvent();
    ASSERT_TRUE(browser && browser->IsValid());
    auto* view = static_cast<QWidget*>(Pagr_GetHWnd(browser->BrowserId()));
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->size(), browser->size());
}

TEST_F(LumoPages, TheSessionCookieEndsTheHeader) {
    calendar()->scriptAnswer = "\"ASP.NET_SessionId=1; zelm.sessionid=abc\"";
    calendar()->raiseDocumentComplete(u"", U(kEventCalendarPage), u"日程");
    ASSERT_TRUE(testkit::waitFor(
        [&] {
            Pump(5);
            return LumoConnectionManager().IsConnected(base);
        },
        std::chrono::seconds(5)));
    EXPECT_EQ(calendar()->requestHeaders(U(kEventCalendarPage)), u"");
    // A foreign page's cookie connects nothing.
    detail()->scriptAnswer = "\"zelm.sessionid=x\"";
    detail()->raiseDocumentComplete(u"", u"https://foreign.test/", u"x");
    Pump(50);
    EXPECT_TRUE(LumoConnectionManager().IsConnected("https://foreign.test/"));  // foreign: nothing to add
    EXPECT_FALSE(LumoConnectionManager().IsZelmServer("https://foreign.test/"));
}

TEST_F(LumoPages, RedirectMarkersMoveOnlyThePanelsOwnFramesToTheBase) {
    Pump();
    // Right: the detail frame navigates, its request carrying the header.
    EXPECT_FALSE(calendar()->raiseNavigation(u"", U("iZelm/x.aspx!izelmredirect[url:host/a;direction:right]")));
    Pump();
    ASSERT_EQ(detail()->loads.size(), 2u);
    EXPECT_EQ(Url(detail()->loads[1]), base + "host/a");
    EXPECT_EQ(detail()->requestHeaders(U("host/a")), u"zelm.sessionid: S-1\r\n");
    EXPECT_TRUE(tabs.empty());

    // Left: the calendar sheet is selected first, then the calendar navigates.
    EXPECT_FALSE(detail()->raiseNavigation(u"", U("y!izelmredirect[url:host/c;direction:left]")));
    Pump();
    EXPECT_EQ(tabs, std::vector<std::int32_t>{0});
    EXPECT_EQ(calendarLoadsAtTab, 1u);
    ASSERT_EQ(calendar()->loads.size(), 2u);
    EXPECT_EQ(Url(calendar()->loads[1]), base + "host/c");

    // A redirect naming the frame it came from is dropped.
    EXPECT_FALSE(detail()->raiseNavigation(u"", U("z!izelmredirect[url:host/d;direction:right]")));
    Pump();
    EXPECT_EQ(detail()->loads.size(), 2u);

    // A foreign page's marker still lands behind the base, never on the foreign host.
    EXPECT_FALSE(calendar()->raiseNavigation(
        u"", u"http://evil.example/!izelmredirect[url:evil.example/steal;direction:right]"));
    Pump();
    ASSERT_EQ(detail()->loads.size(), 3u);
    EXPECT_EQ(Url(detail()->loads[2]), base + "evil.example/steal");
}

TEST_F(LumoPages, PagesNeitherCloseThePanelNorRunCommandLinks) {
    Pump();
    const auto before = detail()->loads.size();
    EXPECT_FALSE(detail()->raiseNavigation(u"", u"javascript:window.close()"));
    EXPECT_FALSE(detail()->raiseNavigation(u"", U("x/!PAGE('KLINE','600000.SH')")));
    EXPECT_FALSE(detail()->raiseNavigation(u"", u"about:blank"));
    Pump();
    EXPECT_EQ(detail()->loads.size(), before);
    EXPECT_TRUE(folder.logHas("事件页面的命令链接已拒绝: " + base + "x/!PAGE('KLINE','600000.SH')"));
    // A close request of a page is ignored: the frame and its view stay.
    const auto viewsBefore = PagrFakeEngine()->views.size();
    detail()->raiseWindowClosing();
    Pump();
    EXPECT_EQ(PagrFakeEngine()->views.size(), viewsBefore);
    ASSERT_TRUE(addin.DtlEventMainFrame());
    EXPECT_EQ(addin.DtlEventMainFrame()->wbEvent()->HostFlags(), 0x86u);
}

TEST_F(LumoPages, AHandlerThatThrowsAnythingCancelsTheNavigationAndIsLogged) {
    // Nothing thrown may cross back into the engine, a std::exception or not.
    TCommonWebBrowser browser(&detailHost);
    ASSERT_TRUE(browser.IsValid());
    pagrhost::FakeView* view = PagrFakeEngine()->views.back();
    browser.SetOnBeforeNavigate2([](PagrBrowser*, const TLumoNavigation&, bool&) { throw 42; });
    browser.SetOnRequestHeaders(
        [](const std::string&, const std::string&) -> std::string { throw std::runtime_error("no session"); });
    browser.SetOnWindowClosing([](bool&) { throw 7; });
    EXPECT_FALSE(view->raiseNavigation(u"", U("iZelm/a.aspx")));
    EXPECT_EQ(view->requestHeaders(U("iZelm/a.aspx")), u"");
    view->raiseWindowClosing();
    EXPECT_TRUE(folder.logHas("TCommonWebBrowser.BeforeNavigate2: unknown exception"));
    EXPECT_TRUE(folder.logHas("TCommonWebBrowser.RequestHeaders: no session"));
    EXPECT_TRUE(folder.logHas("TCommonWebBrowser.WindowClosing: unknown exception"));
}

TEST_F(LumoPages, ANoticesClickOpensItsPagesBehindTheBase) {
    Pump();
    // An empty URL_Main leaves the calendar where it is.
    addin.RiseEvent(std::make_unique<TScheduleCallBackData>(
        TScheduleCallBackData{false, 0, 0, "", "iZelm/EventsManager/EventDetail.aspx?id=7"}));
    Pump();
    EXPECT_TRUE(tabs.empty());
    EXPECT_EQ(calendar()->loads.size(), 1u);
    EXPECT_EQ(Url(detail()->loads.back()), base + "iZelm/EventsManager/EventDetail.aspx?id=7");

    addin.RiseEvent(std::make_unique<TScheduleCallBackData>(TScheduleCallBackData{
        false, 0, 0, "iZelm/EventsManager/CalendarList.aspx?date=2024-01-08", "http://evil.example/?u=" + base}));
    Pump();
    EXPECT_EQ(tabs, std::vector<std::int32_t>{0});
    EXPECT_EQ(Url(calendar()->loads.back()), base + "iZelm/EventsManager/CalendarList.aspx?date=2024-01-08");
    // A pushed address that merely mentions the base goes behind it.
    EXPECT_EQ(Url(detail()->loads.back()), base + "evil.example/?u=" + base);
    EXPECT_EQ(detail()->requestHeaders(u"http://evil.example/?u=" + utf8ToUtf16(base)), u"");

    // Closing opens nothing.
    const auto loads = detail()->loads.size();
    addin.RiseEvent(std::make_unique<TScheduleCallBackData>(TScheduleCallBackData{true, 0, 0, "a", "b"}));
    Pump();
    EXPECT_EQ(detail()->loads.size(), loads);
}

TEST(LumoTitle, TheStripIsTheImageWidthAndBothEdges) {
    TfrmLumoDtlTitleFrame title;
    title.AddAFuncButton("img_missing", "a", 0, {});
    EXPECT_EQ(title.StripWidth(), 32);
    title.AddAFuncButton("img_missing_too", "b", 1, {});
    EXPECT_EQ(title.StripWidth(), 52);
    EXPECT_EQ(title.FuncButtonList().ButtonCount(), 2);
}

// --- reminders against the stand-in ------------------------------------------

TEST(LumoRemindersServer, TheStartQueryThePushAndTheConfirmations) {
    platform::ManualClock clock;
    dialogstest::DialogRig rig;
    rig.scenarioClock = &clock;
    ASSERT_TRUE(rig.logOn());
    TestPanel panel;
    TLumoEventAddin addin(&panel, &TLumoCenterObj::InitInstance());
    panel.addin = &addin;
    addin.InitEventPubCallBack();
    EXPECT_NE(addin.EventPubId(), -1);
    ASSERT_TRUE(rig.pump([&] { return !panel.offline.empty(); }));
    EXPECT_NE(rig.journalText().find("8001 20001 type=1 size=30 index=1 60002=6"), std::string::npos)
        << rig.journalText();
    const auto waiting = SchedulesFromOfflineReply(*panel.offline[0]);
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0]->Topic, "季度策略会议");
    EXPECT_EQ(waiting[0]->AppId, 6);
    EXPECT_EQ(waiting[0]->MsgId, 900001u);
    EXPECT_EQ(waiting[1]->MsgId, 900002u);
    EXPECT_TRUE(rig.folder.logHas("查询事件离线通知消息返回8001"));

    // The third comes 10 s after the log-on.
    clock.advance(9000);
    rig.standin->stepScenario();
    rig.pump([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(panel.risers.empty());
    clock.advance(1000);
    rig.standin->stepScenario();
    ASSERT_TRUE(rig.pump([&] { return !panel.risers.empty(); }));
    EXPECT_EQ(panel.risers[0]->Topic, "研究例会");
    EXPECT_EQ(panel.risers[0]->MsgId, 900003u);
    EXPECT_EQ(panel.risers[0]->AppId, 6);
    EXPECT_TRUE(rig.folder.logHas("处理Event提醒事件"));

    // Answered either way, it is confirmed; without ids nothing is.
    addin.RiseEvent(std::make_unique<TScheduleCallBackData>(TScheduleCallBackData{true, 6, 900003, "", ""}));
    addin.RiseEvent(std::make_unique<TScheduleCallBackData>(TScheduleCallBackData{false, 6, 0, "", ""}));
    ASSERT_TRUE(rig.pump([&] { return rig.folder.logHas("确认事件消息返回处理(8004):确认成功"); }));
    const std::string journal = rig.journalText();
    EXPECT_NE(journal.find("8004 20001 app=6 msg=900003"), std::string::npos) << journal;
    EXPECT_EQ(journal.find("msg=0"), std::string::npos) << journal;
}

TEST(LumoReminders, AReminderShowsAsAnEventNoticeWithItsTimes) {
    TIMRiserManager& m = TIMRiserManager::Instance();
    m.Settings().ManualTimers = true;
    TLumoEventAddin addin(nullptr, &TLumoCenterObj::InitInstance());
    auto r = std::make_unique<TScheduleRiserStruct>();
    r->Topic = "<b>会议</b>";
    r->BeginTime = "2024-01-08 09:30";
    r->EndTime = "2024-01-08 11:00";
    addin.ShowEventRiser(std::move(r));
    TfrmRiser* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<TfrmRiser*>(w))
            shown = f;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->RiserType(), rtSchedule);
    auto* link = shown->findChild<QLabel*>("lblLink");
    auto* time = shown->findChild<QLabel*>("lblTime");
    ASSERT_TRUE(link && time);
    EXPECT_EQ(link->text().toStdString(), "  <b>会议</b>");
    EXPECT_EQ(link->textFormat(), Qt::PlainText);
    EXPECT_NE(time->text().toStdString().find("2024-01-08 09:30"), std::string::npos);
    // The times show whole, inside the notice.
    EXPECT_GE(time->width(), time->sizeHint().width());
    EXPECT_EQ(time->pos(), QPoint(12, 50));
    EXPECT_LE(time->mapTo(shown, QPoint(time->width(), 0)).x(), shown->width());
    TIMRiserManager::FreeRiserManager();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- the log-in window ---------------------------------------------------------

TEST(LumoLogIn, ErrorTexts) {
    const std::pair<std::uint16_t, const char*> cases[] = {
        {622, "登录失败——原因：帐户无相应权限"}, {707, "登录失败——原因：不存在此帐户"},
        {713, "登录失败——原因：更新数据库失败"}, {715, "登录失败——原因：激活失败"},
        {716, "登录失败——原因；解绑失败"},       {717, "登录失败——原因；绑定失败"},
        {718, "登录失败——原因；帐户未激活"},     {1, "登录不成功，请检查账号和密码是否匹配"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(LumoLogInErrorText(code), text) << code;
}

class LumoLogInTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("TARSK_PAGR_ENGINE", "libPagrhostFakeEngine.so", 1); }
    void SetUp() override {
        SetIMiZelmServerAddress(kBase);
        TIMFormManager::Instance().SetMessageBox([this](const std::string& t) { messages.push_back(t); });
        first = PagrFakeEngine()->views.size();
        form = std::make_unique<TLumoLogInForm>();
        // The log-in page alone starts no browser engine: its pages' browser
        // comes with the first of them.
        ASSERT_EQ(PagrFakeEngine()->views.size(), first);
        ASSERT_FALSE(form->RegBrowser());
        form->SetLogEvent([this](bool ACancel, const std::string& APassword, const std::string& AEmail) {
            events.push_back({ACancel, APassword, AEmail});
        });
    }
    void TearDown() override {
        form.reset();
        TIMFormManager::Instance().Clear();
        SetIMiZelmServerAddress({});
    }
    void Answer(std::uint32_t AMsg, std::int64_t AWParam) {
        form->PostFormMessage(AMsg, AWParam);
        Pump();
    }
    struct Event {
        bool cancel;
        std::string password, email;
    };
    imtest::IMFolder folder;
    std::unique_ptr<TLumoLogInForm> form;
    // The pages' browser, once one of them was shown.
    pagrhost::FakeView* Reg() const {
        return PagrFakeEngine()->views.size() > first ? PagrFakeEngine()->views[first] : nullptr;
    }
    std::size_t first = 0;
    std::vector<Event> events;
    std::vector<std::string> messages;
};

// Whether each show of the watched window asked the window system to leave
// the activation where it was.
struct ShowWatch : QObject {
    std::vector<bool> withoutActivating;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            withoutActivating.push_back(static_cast<QWidget*>(o)->testAttribute(Qt::WA_ShowWithoutActivating));
        return false;
    }
};

TEST_F(LumoLogInTest, TheMailAnswerShowsTheWelcomeOrTheActivationPage) {
    EXPECT_EQ(form->windowTitle(), "iZelm登录");
    EXPECT_EQ(form->size(), QSize(800, 600));
    form->SetEmail("zhangsan@izelm.test");
    form->SetLogName("张三");
    Answer(WM_IM_MAIL_ANSWER, 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pcMain()->currentWidget(), form->tsLogin());
    EXPECT_EQ(form->lblUserName()->text().toStdString(), "尊敬的用户 张三，欢迎使用iZelm");
    EXPECT_EQ(form->edtAccount()->text().toStdString(), "zhangsan@izelm.test");

    Answer(WM_IM_MAIL_ANSWER, 707);
    EXPECT_EQ(form->LogText(), "帐户不存在，请联系客户经理");
    EXPECT_EQ(form->lblLogText()->text().toStdString(), "帐户不存在，请联系客户经理");

    Answer(WM_IM_MAIL_ANSWER, 718);
    EXPECT_EQ(form->lblNoactive()->text().toStdString(), "(邮箱未激活)");
    EXPECT_EQ(form->pcMain()->currentWidget(), form->tsReg());
    ASSERT_TRUE(Reg() && !Reg()->loads.empty());
    EXPECT_EQ(Url(Reg()->loads.back()), std::string(kBase) + kLumoActivationPage);

    Answer(WM_IM_MAIL_ANSWER, 3);
    EXPECT_EQ(form->LogName(), "");
    EXPECT_EQ(form->Email(), "");
    EXPECT_EQ(form->pcMain()->currentWidget(), form->tsLogin());
}

// The log-in window comes up over a window the user is typing into
// without taking the activation from it (shown without activating, as the
// window system is asked); its password box has the focus once the user
// goes to it. With no window of the program active it takes the
// activation itself. (The real window system's answer: the IM walk.)
TEST_F(LumoLogInTest, ItComesUpWithoutTakingTheActivationFromTheWindowTheUserTypesInto) {
    ShowWatch watch;
    form->installEventFilter(&watch);
    QWidget terminal;
    terminal.show();
    QApplication::setActiveWindow(&terminal);
    ASSERT_EQ(QApplication::activeWindow(), &terminal);
    form->SetEmail("zhangsan@izelm.test");
    Answer(WM_IM_MAIL_ANSWER, 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(watch.withoutActivating, std::vector<bool>{true});
    EXPECT_EQ(form->focusWidget(), form->edtPassword());
    EXPECT_FALSE(form->testAttribute(Qt::WA_ShowWithoutActivating));
    form->hide();
    terminal.hide();
    QApplication::setActiveWindow(nullptr);
    Answer(WM_IM_MAIL_ANSWER, 0);
    EXPECT_EQ(watch.withoutActivating, (std::vector<bool>{true, false}));
    form->removeEventFilter(&watch);
}

// A window the user asked for ("IM" and Enter, the Tools menu) takes the
// activation from the terminal and its password box the keys: whether the
// request makes the window (the mail answer shows it, asking the window
// system for the activation) or finds it up behind the terminal (brought
// forward). The offscreen platform activates whatever it shows, so the
// first case is read from how the window was shown.
TEST_F(LumoLogInTest, AWindowTheUserAskedForTakesTheActivationAndItsPasswordBoxTheKeys) {
    ShowWatch watch;
    form->installEventFilter(&watch);
    // Active as the window system sees it, not only for the widgets.
    const auto activeIs = [](QWidget* AWindow) {
        return testkit::waitFor([&] {
            QApplication::processEvents();
            return QApplication::activeWindow() == AWindow;
        });
    };
    for (const bool alreadyUp : {false, true}) {
        SCOPED_TRACE(alreadyUp);
        watch.withoutActivating.clear();
        QWidget terminal;
        terminal.show();
        terminal.activateWindow();
        ASSERT_TRUE(activeIs(&terminal));
        form->SetUserAsked(!alreadyUp);
        Answer(WM_IM_MAIL_ANSWER, 0);
        ASSERT_TRUE(form->isVisible());
        EXPECT_EQ(watch.withoutActivating, std::vector<bool>{alreadyUp});
        if (alreadyUp) {
            // The user went on in the terminal; then he asks again.
            terminal.activateWindow();
            ASSERT_TRUE(activeIs(&terminal));
            form->ShowFront();
        }
        EXPECT_TRUE(activeIs(form.get()));
        EXPECT_EQ(QApplication::focusWidget(), form->edtPassword());
        form->hide();
    }
    form->removeEventFilter(&watch);
}

TEST_F(LumoLogInTest, EnterTwiceSendsOneLogInAndAFailureLetsTheUserRetry) {
    form->SetEmail("zhangsan@izelm.test");
    Answer(WM_IM_MAIL_ANSWER, 0);
    QTest::keyClicks(form->edtPassword(), "secret");
    QTest::keyClick(form->edtPassword(), Qt::Key_Return);
    QTest::keyClick(form->edtPassword(), Qt::Key_Return);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].cancel);
    EXPECT_EQ(events[0].password, "secret");
    EXPECT_EQ(events[0].email, "zhangsan@izelm.test");
    EXPECT_FALSE(form->imgbtnlogin()->isEnabled());

    form->SetIsSuccess(false);
    Answer(WM_IM_LOGIN_ANSWER, 0x10000 | 716);
    EXPECT_EQ(messages, std::vector<std::string>{"登录失败——原因；解绑失败"});
    EXPECT_TRUE(form->imgbtnlogin()->isEnabled());
    QTest::mouseClick(form->imgbtnlogin(), Qt::LeftButton);
    EXPECT_EQ(events.size(), 2u);

    bool succeeded = false;
    form->SetSuccessEvent([&] { succeeded = true; });
    form->SetIsSuccess(true);
    Answer(WM_IM_LOGIN_ANSWER, 0);
    EXPECT_TRUE(succeeded);
    // The password never reaches the IM log.
    for (const std::string& line : folder.logLines())
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(LumoLogInTest, CloseCancelsAndThePagesStayBehindTheBase) {
    Answer(WM_IM_MAIL_ANSWER, 0);
    // The forgotten-password page takes the account as one query value.
    form->edtAccount()->setText("a&b=c@x");
    QTest::mousePress(form->findChild<QLabel*>("shpRemember"), Qt::LeftButton);
    ASSERT_TRUE(Reg() && !Reg()->loads.empty());
    EXPECT_EQ(Url(Reg()->loads.back()), std::string(kBase) + kLumoForgetPassPage + "a%26b%3Dc%40x");
    // Its page has no panel: a directed redirect goes nowhere.
    const auto loads = Reg()->loads.size();
    EXPECT_FALSE(
        Reg()->raiseNavigation(u"", utf8ToUtf16(std::string(kBase) + "a!izelmredirect[url:h/a;direction:right]")));
    // The same filter as the event frames: a page closing its window or a
    // blank address goes nowhere.
    EXPECT_FALSE(Reg()->raiseNavigation(u"", u"javascript:window.close()"));
    EXPECT_FALSE(Reg()->raiseNavigation(u"", u"  "));
    Pump();
    EXPECT_EQ(Reg()->loads.size(), loads);
    // The page asks to close: cancelled, and the log-in with it.
    Reg()->raiseWindowClosing();
    Pump();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].cancel);

    QTest::mouseClick(form->btnClose(), Qt::LeftButton);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[1].cancel);
    EXPECT_EQ(events[1].password, "");
    EXPECT_EQ(events[1].email, "");
    EXPECT_FALSE(form->isVisible());

    // The window manager's close (Alt+F4) ends the log-on as the button does.
    Answer(WM_IM_MAIL_ANSWER, 0);
    ASSERT_TRUE(form->isVisible());
    form->close();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[2].cancel);
    EXPECT_FALSE(form->isVisible());
}

TEST(LumoLogInForms, TheFormManagerMakesTheWindow) {
    setenv("TARSK_PAGR_ENGINE", "libPagrhostFakeEngine.so", 1);
    RegisterLumoLogInForm();
    auto handle = TIMFormManager::Instance().CreateLogInForm();
    ASSERT_TRUE(handle);
    EXPECT_FALSE(handle->IsVisible());
    const auto windows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += dynamic_cast<TLumoLogInForm*>(w) != nullptr;
        return n;
    };
    EXPECT_EQ(windows(), 1);
    // The window and its browser go with the handle, not on a later turn
    // (at the add-in's end the browser's library goes next).
    handle.reset();
    EXPECT_EQ(windows(), 0);
    TIMFormManager::Instance().Clear();
}

}  // namespace

namespace {

// The IM core's log-in flow with the window registered: the mail query's
// answer shows it, the password and Enter log in at the stand-in.
TEST(LumoLogInFlow, TheCoreShowsTheWindowAndLogsInWithTheDigest) {
    setenv("TARSK_PAGR_ENGINE", "libPagrhostFakeEngine.so", 1);
    dialogstest::DialogRig rig;
    rig.server = std::make_unique<imtest::IMServer>();
    rig.standin = std::make_unique<testkit::standin::ImServer>(
        testkit::standin::ImServer::Account{imtest::kUserA, "wangming", "王明", "standin"}, rig.journal(),
        &rig.server->server());
    rig.server->answer([&](const testkit::NimraRequest& r) { return rig.standin->answer(r); });
    rig.a = rig.server->connect("A");
    ASSERT_TRUE(rig.a);
    SetIMBaseNimraClient(rig.a, false);
    RegisterLumoLogInForm();
    std::vector<int> outcome;
    auto logging = std::make_unique<TIMLogging>();
    logging->SetLogEvent([&](int AValue) { outcome.push_back(AValue); });
    logging->Log({});
    TLumoLogInForm* form = nullptr;
    ASSERT_TRUE(rig.pump([&] { return (form = dialogstest::ShownWindow<TLumoLogInForm>()) != nullptr; }));
    EXPECT_EQ(form->lblUserName()->text().toStdString(), "尊敬的用户 王明，欢迎使用iZelm");
    EXPECT_EQ(form->edtAccount()->text().toStdString(), "wangming");
    QTest::keyClicks(form->edtPassword(), "standin");
    QTest::keyClick(form->edtPassword(), Qt::Key_Return);
    QTest::keyClick(form->edtPassword(), Qt::Key_Return);
    ASSERT_TRUE(rig.pump([&] { return !outcome.empty(); }));
    EXPECT_EQ(outcome, std::vector<int>{1});
    const std::string journal = rig.journalText();
    EXPECT_NE(journal.find("1571 20001 type=1"), std::string::npos) << journal;
    EXPECT_NE(journal.find("1570 20001 alias=wangming type=1"), std::string::npos) << journal;
    EXPECT_EQ(journal.find("1570"), journal.rfind("1570")) << journal;  // Enter twice, one log-in
    logging.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
