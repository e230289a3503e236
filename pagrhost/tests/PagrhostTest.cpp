// The exports against the fake engine, with real widgets offscreen.
#include "pagrhost/Layout.h"
#include "pagrhost/fake/FakeEngine.h"
#include "pagrhost/include/Pagrhost.h"
#include "platform/paths/Paths.h"
#include "platform/registry/Registry.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace pagrhost;

namespace {

// Keeps the ids a test creates and frees them after its body, so tests need no cleanup of their
// own on an early ASSERT return.
class PagrhostTest : public ::testing::Test {
protected:
    // Runs before the first test of the suite makes an instance; the last argument replaces a
    // value already in the environment.
    static void SetUpTestSuite() { setenv("TARSK_PAGR_ENGINE", "libPagrhostFakeEngine.so", 1); }
    // A test's local Journals are already destroyed when this runs, so the ids are freed before
    // the event loop turns: a freed instance calls nobody. Ids a test has freed itself are freed
    // again here, which does nothing, as for any missing id.
    void TearDown() override {
        for (uint32_t id : created_)
            Pagr_Free(id);
        QApplication::processEvents();
    }
    uint32_t create(int32_t autoFree = 0) {
        const uint32_t id = Pagr_Create(nullptr, autoFree);
        created_.push_back(id);
        return id;
    }
    // Finds the fake view behind an id by comparing host widgets. Ask before Pagr_Free: afterwards
    // the id has no window to compare with, so tests that go on using the view keep the pointer.
    static FakeView* view(uint32_t id) {
        auto* w = static_cast<QWidget*>(Pagr_GetHWnd(id));
        for (FakeView* v : PagrFakeEngine()->views)
            if (v->hostWidget() == w)
                return v;
        return nullptr;
    }
    // Dereferences the answer unchecked, so use it only with a live id and a known int32 code; an
    // unknown code answers null. The two flag options are read as single bytes instead.
    static int32_t intOption(uint32_t id, int32_t code) {
        return *static_cast<const int32_t*>(Pagr_GetOption(id, code));
    }
    static std::u16string textOption(uint32_t id, int32_t code) {
        return static_cast<const char16_t*>(Pagr_GetOption(id, code));
    }
    // Runs the event loop until the queued work of the library is done.
    static void settle() {
        // One round can queue work for the next, such as a re-issued navigation, so a single call
        // would not be enough.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    std::vector<uint32_t> created_;
};

// What the callbacks saw, reached through the user data.
struct Journal {
    std::vector<std::u16string> events;
    // The answers the callbacks hand back; -1 stands for true and 0 for false.
    int16_t cancel = 0;
    int16_t redo = 0;
    // Empty means that onBefore rewrites nothing. The library reads the text after the callback
    // has returned, so it has to live here and not in a local of the callback.
    std::u16string newUrl;
    std::u16string newHeaders;
    // A counted reference that onNewWindow hands over without adding one of its own; the test must
    // not release it again on its own account.
    PagrBrowser* newWindow = nullptr;
};

// The user value is the address of a Journal local to a test, which must outlive every event
// raised for that instance.
Journal& journal(intptr_t user) { return *reinterpret_cast<Journal*>(user); }

// Records the navigation as it arrived, before rewriting it, so the journal shows the old address
// and the headers the library supplied. The cancel answer is written whether or not the address is
// rewritten.
void onBefore(intptr_t user, PagrBrowser*, PagrText* url, int32_t* flags, PagrText*, PagrBytes*, PagrText* headers,
              int16_t* cancel, int16_t* redo) {
    Journal& j = journal(user);
    j.events.push_back(u"201 " + std::u16string(url->text) + u" " + headers->text);
    *flags = 77;
    *cancel = j.cancel;
    // A host rewrites once: the re-issued navigation passes unchanged.
    if (!j.newUrl.empty() && url->text != j.newUrl) {
        // Comparing with newUrl above ends the cycle: the re-issued navigation arrives with this
        // very address, skips the rewrite and leaves redo unset.
        url->text = j.newUrl.c_str();
        headers->text = j.newHeaders.c_str();
        *redo = j.redo;
    }
}
void onComplete(intptr_t user, PagrBrowser*, PagrText* url) {
    journal(user).events.push_back(u"205 " + std::u16string(url->text));
}
void onClosing(intptr_t user, int32_t, int16_t* cancel) {
    journal(user).events.push_back(u"206");
    *cancel = journal(user).cancel;
}
// The browser is handed over even when cancel is set, which lets a test check that the library
// then releases it.
void onNewWindow(intptr_t user, PagrBrowser** browser, int16_t* cancel) {
    journal(user).events.push_back(u"204");
    *browser = journal(user).newWindow;
    *cancel = journal(user).cancel;
}
void onCommand(intptr_t user, int32_t command, int32_t enable) {
    journal(user).events.push_back(u"207 " + std::u16string(command == 2 ? u"back" : u"other") +
                                   (enable ? u" on" : u" off"));
}

// Erases the callback's signature. The compiler can no longer check it, so the function must match
// the event number it is registered under, for example onComplete with 205.
PagrCallbackFn fn(auto f) { return reinterpret_cast<PagrCallbackFn>(f); }

// The literal ids hold only while nothing in the process has created an instance before, so this
// test stays the first one or runs in a process of its own. After 1 is freed the next id is 3, not
// 1 again.
TEST_F(PagrhostTest, IdsCountFromOneAndAreNeverReused) {
    const uint32_t a = create();
    const uint32_t b = create();
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    Pagr_Free(a);
    EXPECT_EQ(Pagr_GetHWnd(a), nullptr);
    EXPECT_EQ(create(), 3u);
    // An owner handle changes nothing: the window has no parent.
    QWidget owner;
    const uint32_t c = Pagr_Create(&owner, 0);
    created_.push_back(c);
    EXPECT_EQ(static_cast<QWidget*>(Pagr_GetHWnd(c))->parentWidget(), nullptr);
}

// A new window stays hidden until something navigates it, but its geometry already follows the
// four size and place options: 200, 200, 800, 620.
TEST_F(PagrhostTest, NewInstanceHasTheDefaultOptions) {
    const uint32_t id = create();
    EXPECT_EQ(intOption(id, PageWidth), 800);
    EXPECT_EQ(intOption(id, PageHeight), 620);
    EXPECT_EQ(intOption(id, PageLeft), 200);
    EXPECT_EQ(intOption(id, PageTop), 200);
    EXPECT_EQ(textOption(id, PageCaption), u"");
    EXPECT_EQ(textOption(id, ExtraHeaders), u"");
    EXPECT_EQ(*static_cast<const uint8_t*>(Pagr_GetOption(id, AddressBarVisible)), 0);
    EXPECT_EQ(*static_cast<const uint8_t*>(Pagr_GetOption(id, DisableRightButton)), 0);
    auto* w = static_cast<QWidget*>(Pagr_GetHWnd(id));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->geometry(), QRect(200, 200, 800, 620));
}

TEST_F(PagrhostTest, OptionsAndEventsAnswerAsDocumented) {
    const uint32_t id = create();
    const int32_t v = 5;
    const uint8_t on = 1;
    // Setting an unknown code on a live id still answers 1, while reading it gives null; only a
    // missing id makes the setter answer 0.
    EXPECT_EQ(Pagr_SetOption(id, 999, &v), 1);
    EXPECT_EQ(Pagr_GetOption(id, 999), nullptr);
    EXPECT_EQ(Pagr_GetOption(id, 100), nullptr);
    EXPECT_EQ(Pagr_SetOption(id, PageCaption, u"Caption"), 1);
    EXPECT_EQ(textOption(id, PageCaption), u"Caption");
    EXPECT_EQ(Pagr_SetOption(id, DisableRightButton, &on), 1);
    EXPECT_TRUE(view(id)->contextMenuFlag);
    for (int32_t code : {PageWidth, PageCaption, ExtraHeaders})
        EXPECT_EQ(Pagr_SetOption(9999, code, &v), 0) << code;

    Journal j;
    const auto user = reinterpret_cast<intptr_t>(&j);
    // 203 can be registered although the events raised below never reach it; 200 and 208 are
    // refused with 0.
    EXPECT_EQ(Pagr_SetEventCallBack(id, 203, user, fn(onComplete)), 1);
    EXPECT_EQ(Pagr_SetEventCallBack(id, 208, user, fn(onComplete)), 0);
    EXPECT_EQ(Pagr_SetEventCallBack(id, 200, user, fn(onComplete)), 0);
    EXPECT_EQ(Pagr_SetEventCallBack(9999, 205, user, fn(onComplete)), 0);
    // Nothing raised by the engine reaches the 203 registration.
    view(id)->raiseDocumentComplete(u"", u"http://a/", u"T");
    view(id)->raiseCommandState(2, true);
    EXPECT_TRUE(j.events.empty());

    // Missing ids: nothing happens and nothing crashes.
    PagrBrowser* b = reinterpret_cast<PagrBrowser*>(0x1);
    // The marker value 0x1 shows that a failed call leaves the out parameter untouched.
    EXPECT_EQ(Pagr_GetWebBrowser(9999, &b), 0);
    EXPECT_EQ(b, reinterpret_cast<PagrBrowser*>(0x1));
    EXPECT_EQ(Pagr_Navigate(9999, u"http://a/"), 0);
    Pagr_Back(9999);
    Pagr_Next(9999);
    Pagr_Home(9999);
    Pagr_Free(9999);
    EXPECT_EQ(Pagr_PreTranslateMessage(nullptr), 0);
}

// Checks the arithmetic first as a pure function, then the same numbers on real widgets, so a
// failure tells whether the calculation or its use is wrong.
TEST_F(PagrhostTest, LayoutPlacesTheControls) {
    struct Case {
        bool inner, bar;
        DialogLayout want;
    } cases[] = {
        {false, true, {true, true, {5, 8, 40, 20}, {40, 5, 557, 20}, {0, 30, 600, 370}}},
        {false, false, {false, false, {}, {}, {0, 0, 600, 400}}},
        {true, true, {false, false, {}, {}, {-2, -2, 604, 404}}},
    };
    // With the bar, a 600 by 400 window gives the edit 600 - 40 - 3 = 557 pixels and the browser
    // 400 - 30 = 370. An inner instance ignores the bar and overlaps its window by 2 on each side:
    // 600 + 4 = 604 and 400 + 4 = 404.
    for (const Case& c : cases) {
        const DialogLayout l = layoutDialog(600, 400, c.inner, c.bar);
        EXPECT_EQ(l.browser, c.want.browser);
        EXPECT_EQ(l.edit, c.want.edit);
        EXPECT_EQ(l.editVisible, c.want.editVisible);
    }
    // The same through the windows.
    const uint32_t id = create();
    const uint8_t on = 1;
    const int32_t w = 600, h = 400;
    Pagr_SetOption(id, AddressBarVisible, &on);
    Pagr_SetOption(id, PageWidth, &w);
    Pagr_SetOption(id, PageHeight, &h);
    settle();
    auto* window = static_cast<QWidget*>(Pagr_GetHWnd(id));
    EXPECT_EQ(view(id)->widget()->geometry(), QRect(0, 30, 600, 370));
    EXPECT_EQ(window->findChild<QLineEdit*>()->geometry(), QRect(40, 5, 557, 20));

    QWidget host;
    host.resize(600, 400);
    const uint32_t child = Pagr_CreateInner(&host, 0);
    created_.push_back(child);
    const int32_t zero = 0;
    Pagr_SetOption(child, PageLeft, &zero);
    Pagr_SetOption(child, PageTop, &zero);
    Pagr_SetOption(child, PageWidth, &w);
    Pagr_SetOption(child, PageHeight, &h);
    EXPECT_EQ(static_cast<QWidget*>(Pagr_GetHWnd(child))->parentWidget(), &host);
    EXPECT_EQ(view(child)->widget()->geometry(), QRect(-2, -2, 604, 404));
    // An inner instance needs a parent; without one the answer is 0, which is no id.
    EXPECT_EQ(Pagr_CreateInner(nullptr, 0), 0u);
}

// A page asks for the size of its content and the window adds its surroundings: 300 + 20 = 320 in
// height, 300 + 20 + 30 = 350 once the address bar takes its 30, and 500 + 4 = 504 in width.
TEST_F(PagrhostTest, PageRequestedSizesAddTheFrame) {
    const uint32_t id = create();
    view(id)->raiseWindowSetHeight(300);
    EXPECT_EQ(intOption(id, PageHeight), 320);
    const uint8_t on = 1;
    Pagr_SetOption(id, AddressBarVisible, &on);
    view(id)->raiseWindowSetHeight(300);
    EXPECT_EQ(intOption(id, PageHeight), 350);
    view(id)->raiseWindowSetWidth(500);
    EXPECT_EQ(intOption(id, PageWidth), 504);
    EXPECT_EQ(static_cast<QWidget*>(Pagr_GetHWnd(id))->size(), QSize(504, 350));
}

TEST_F(PagrhostTest, WindowClosingHonoursCancel) {
    const uint32_t id = create();
    Journal j;
    Pagr_SetEventCallBack(id, 206, reinterpret_cast<intptr_t>(&j), fn(onClosing));
    // The first request is refused and the instance must survive it; the second, with cancel 0,
    // destroys it. Both raise the callback, hence the two events at the end.
    j.cancel = -1;
    view(id)->raiseWindowClosing();
    settle();
    ASSERT_NE(Pagr_GetHWnd(id), nullptr);
    j.cancel = 0;
    // QPointer turns null when the widget is destroyed, so the wait sees the real deletion and not
    // just the id going away.
    QPointer<QWidget> window = static_cast<QWidget*>(Pagr_GetHWnd(id));
    view(id)->raiseWindowClosing();
    EXPECT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        // processEvents alone does not deliver a deleteLater posted outside a running event loop,
        // so the deferred deletions are sent by hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }));
    EXPECT_EQ(Pagr_GetHWnd(id), nullptr);
    EXPECT_EQ(j.events.size(), 2u);
}

// Records the keys that reach a host window.
class KeyRecorder : public QWidget {
public:
    std::vector<int> keys;

protected:
    // The base class is not called, so the key event stays accepted and goes no further up.
    void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

TEST_F(PagrhostTest, EscReachesTheParentOrClosesAnAutoFreeWindow) {
    KeyRecorder host;
    host.resize(300, 200);
    const uint32_t child = Pagr_CreateInner(&host, 0);
    created_.push_back(child);
    // The key goes to the browser widget of the inner instance and has to come out at the host
    // window. It may arrive through the queue, so the test waits for it.
    QTest::keyClick(view(child)->widget(), Qt::Key_Escape);
    EXPECT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return !host.keys.empty();
    }));
    EXPECT_EQ(host.keys, std::vector<int>{Qt::Key_Escape});
    EXPECT_NE(Pagr_GetHWnd(child), nullptr);

    const uint32_t keep = create(0);
    const uint32_t gone = create(0x101);  // low byte 1: auto-free
    // Navigating is what makes both windows visible; without it the check that Esc hides the kept
    // one would prove nothing.
    Pagr_Navigate(keep, u"about:blank");
    Pagr_Navigate(gone, u"about:blank");
    QTest::keyClick(view(keep)->widget(), Qt::Key_Escape);
    QTest::keyClick(view(gone)->widget(), Qt::Key_Escape);
    settle();
    // Esc hides a window that is not auto-free and keeps its id, while the auto-free one loses its
    // id.
    ASSERT_NE(Pagr_GetHWnd(keep), nullptr);
    EXPECT_FALSE(static_cast<QWidget*>(Pagr_GetHWnd(keep))->isVisible());
    EXPECT_EQ(Pagr_GetHWnd(gone), nullptr);
    // A kept window shows again at the next navigation.
    Pagr_Navigate(keep, u"about:blank");
    EXPECT_TRUE(static_cast<QWidget*>(Pagr_GetHWnd(keep))->isVisible());
}

TEST_F(PagrhostTest, CaptionBeatsTitleAndDocumentCompletePassesEachFrame) {
    const uint32_t id = create();
    Journal j;
    Pagr_SetEventCallBack(id, 205, reinterpret_cast<intptr_t>(&j), fn(onComplete));
    Pagr_Navigate(id, u"http://a/");
    view(id)->raiseDocumentComplete(u"", u"http://a/", u"Title");
    auto* window = static_cast<QWidget*>(Pagr_GetHWnd(id));
    EXPECT_EQ(window->windowTitle(), "Title");
    Pagr_SetOption(id, PageCaption, u"Mine");
    view(id)->raiseDocumentComplete(u"f", u"http://b/", u"Title");
    EXPECT_EQ(window->windowTitle(), "Mine");
    EXPECT_EQ(window->findChild<QLineEdit*>()->text(), "http://a/");
    EXPECT_EQ(j.events, (std::vector<std::u16string>{u"205 http://a/", u"205 http://b/"}));
}

TEST_F(PagrhostTest, RedoReissuesInTheSameFrameWithNewValues) {
    const uint32_t id = create();
    Journal j;
    // The extra headers of the option reach the 201 callback, which is why the first journal entry
    // ends in X-A; the callback then replaces them, so the load carries X-B only.
    Pagr_SetOption(id, ExtraHeaders, u"X-A: 1\r\n");
    Pagr_SetEventCallBack(id, 201, reinterpret_cast<intptr_t>(&j), fn(onBefore));
    j.newUrl = u"http://new/";
    j.newHeaders = u"X-B: 2\r\n";
    j.redo = -1;
    Pagr_Navigate(id, u"http://old/");
    FakeView* v = view(id);
    EXPECT_TRUE(v->loads.empty());  // the first one is cancelled
    // The re-issue is queued and not made inside the callback, so it shows up only after the event
    // loop has run.
    settle();
    ASSERT_EQ(v->loads.size(), 1u);
    EXPECT_EQ(v->loads[0].frame, u"");
    EXPECT_EQ(v->loads[0].url, u"http://new/");
    EXPECT_EQ(v->loads[0].headers, u"X-B: 2\r\n");
    // A sub-frame's navigation is re-issued in that sub-frame.
    EXPECT_FALSE(v->raiseNavigation(u"inner", u"http://sub/"));
    settle();
    ASSERT_EQ(v->loads.size(), 2u);
    EXPECT_EQ(v->loads[1].frame, u"inner");
    EXPECT_EQ(v->loads[1].url, u"http://new/");
    EXPECT_EQ(j.events[0], u"201 http://old/ X-A: 1\r\n");

    // Cancel without Redo stays cancelled; neither set lets it go on.
    j.newUrl.clear();
    j.redo = 0;
    j.cancel = -1;
    EXPECT_FALSE(v->raiseNavigation(u"", u"http://x/"));
    j.cancel = 0;
    EXPECT_TRUE(v->raiseNavigation(u"", u"http://y/"));
    settle();
    EXPECT_EQ(v->loads.size(), 3u);
}

TEST_F(PagrhostTest, NoCallbackAfterFreeAndAReissueOfAFreedInstanceIsDropped) {
    const uint32_t id = create();
    Journal j;
    const auto user = reinterpret_cast<intptr_t>(&j);
    Pagr_SetEventCallBack(id, 201, user, fn(onBefore));
    Pagr_SetEventCallBack(id, 205, user, fn(onComplete));
    Pagr_SetEventCallBack(id, 206, user, fn(onClosing));
    j.newUrl = u"http://new/";
    j.redo = -1;
    // The view and the window are fetched before the free, since the id leads to neither of them
    // afterwards.
    FakeView* v = view(id);
    Pagr_Navigate(id, u"http://old/");
    QPointer<QWidget> window = static_cast<QWidget*>(Pagr_GetHWnd(id));
    Pagr_Free(id);
    EXPECT_EQ(Pagr_GetHWnd(id), nullptr);
    // Events between the free and the close message reach nobody, nor do
    // script answers and focus reports.
    v->raiseDocumentComplete(u"", u"http://a/", u"");
    v->raiseWindowClosing();
    EXPECT_EQ(j.events.size(), 1u);
    EXPECT_TRUE(v->hostCallbacksDropped);
    EXPECT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }));
}

// A script's callback runs exactly once: with the answer, or with a failure
// when the instance goes before it, so what the caller handed as `user` can
// always be freed there.
TEST_F(PagrhostTest, AScriptAnswersOnceEvenWhenItsInstanceGoesFirst) {
    struct Answers {
        std::vector<int32_t> oks;
    };
    // A lambda without captures converts to the plain function pointer the call takes, so its
    // state has to travel through user.
    const auto record = [](void* user, int32_t ok, const char*) { static_cast<Answers*>(user)->oks.push_back(ok); };
    const uint32_t kept = create();
    const uint32_t gone = create();
    Answers answered, dropped;
    for (auto [id, answers] : {std::pair{kept, &answered}, std::pair{gone, &dropped}}) {
        PagrBrowser* b = nullptr;
        ASSERT_EQ(Pagr_GetWebBrowser(id, &b), 1);
        ASSERT_EQ(b->vtbl->RunScript(b, u"1", answers, record), 1);
        // The reference is given back while the script is still pending; the answer does not
        // depend on the caller holding it.
        b->vtbl->Release(b);
    }
    // Freed before the event loop has run, so this script cannot have been answered yet and must
    // get its failure with ok 0.
    Pagr_Free(gone);
    settle();
    EXPECT_EQ(answered.oks, std::vector<int32_t>{1});
    EXPECT_EQ(dropped.oks, std::vector<int32_t>{0});
    // Another turn of the loop would bring a second answer to light; one for each instance makes
    // two in total.
    settle();
    EXPECT_EQ(answered.oks.size() + dropped.oks.size(), 2u);
}

TEST_F(PagrhostTest, FailedCreateGivesZeroAndNoEntry) {
    create();  // loads the engine
    // Has to come after the create above, which loads the engine this flag belongs to. The view
    // count is taken after that too, so it measures the failed call alone.
    PagrFakeEngine()->failNext = true;
    const uint32_t before = static_cast<uint32_t>(PagrFakeEngine()->views.size());
    EXPECT_EQ(Pagr_Create(nullptr, 0), 0u);
    EXPECT_EQ(PagrFakeEngine()->views.size(), before);
    EXPECT_EQ(Pagr_GetHWnd(0), nullptr);
    EXPECT_EQ(Pagr_Navigate(0, nullptr), 0);
}

TEST_F(PagrhostTest, NewWindowLoadsIntoTheHostsInstance) {
    const uint32_t parent = create();
    const uint32_t next = create();
    PagrBrowser* target = nullptr;
    // Hands out a counted reference. It passes through the callback and the library to the caller
    // of raiseNewWindow, which releases it.
    ASSERT_EQ(Pagr_GetWebBrowser(next, &target), 1);
    Journal j;
    Pagr_SetEventCallBack(parent, 204, reinterpret_cast<intptr_t>(&j), fn(onNewWindow));
    j.newWindow = target;
    PagrBrowser* got = view(parent)->raiseNewWindow();
    EXPECT_EQ(got, target);
    got->vtbl->Release(got);
    // Cancel releases what the host handed over.
    Pagr_GetWebBrowser(next, &target);
    j.newWindow = target;
    j.cancel = -1;
    EXPECT_EQ(view(parent)->raiseNewWindow(), nullptr);
    // AddRef returns the new count. The view's own reference and this one make 2; had the
    // cancelled window's reference been kept, the answer would be 3.
    EXPECT_EQ(target->vtbl->AddRef(target), 2u);  // the view's own plus this one
    target->vtbl->Release(target);
}

// The returned browser belongs to a view the library made itself, so the engine must count exactly
// one more view, in a visible top-level window.
TEST_F(PagrhostTest, WithoutANewWindowCallbackTheLibrarysOwnWindowOpens) {
    const uint32_t parent = create();
    const auto viewsBefore = PagrFakeEngine()->views.size();
    PagrBrowser* got = view(parent)->raiseNewWindow();
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(PagrFakeEngine()->views.size(), viewsBefore + 1);
    FakeView* opened = PagrFakeEngine()->views.back();
    auto* window = opened->hostWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    got->vtbl->Release(got);
    window->close();  // freed with the user's close, as every window of its own
}

TEST_F(PagrhostTest, NavigationCommandsReachTheEngine) {
    testkit::TempDir user;
    // The library and this test binary each hold their own idea of the user's folder. The variable
    // serves the library's and setUserDir this one's, and both must name the same place for the
    // setting written below to be found.
    setenv("XDG_DATA_HOME", user.path().c_str(), 1);
    platform::paths::setUserDir(user / "Tarsk");
    const uint32_t id = create();
    Journal j;
    Pagr_SetEventCallBack(id, 207, reinterpret_cast<intptr_t>(&j), fn(onCommand));
    Pagr_Navigate(id, nullptr);  // a null text is empty
    ASSERT_EQ(view(id)->loads.size(), 1u);
    EXPECT_EQ(view(id)->loads[0].url, u"");
    Pagr_Back(id);
    Pagr_Next(id);
    Pagr_Home(id);
    EXPECT_EQ(view(id)->backs, 1);
    EXPECT_EQ(view(id)->forwards, 1);
    // Without a HomePage setting, Home loads about:blank.
    EXPECT_EQ(view(id)->loads.back().url, u"about:blank");
    // The home page is a setting in the user's folder (the library keeps its
    // own copy of the folder, taken from the environment).
    ASSERT_TRUE(platform::registry::writeString(platform::registry::Root::CurrentUser, "Software\\Pagrhost", "HomePage",
                                                "http://home.example/"));
    // The setting is read again at each Home, so the same live instance picks up the new value.
    Pagr_Home(id);
    EXPECT_EQ(view(id)->loads.back().url, u"http://home.example/");
    view(id)->raiseCommandState(2, true);
    EXPECT_EQ(j.events, std::vector<std::u16string>{u"207 back on"});
}

}  // namespace
