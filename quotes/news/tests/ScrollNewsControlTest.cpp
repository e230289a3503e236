/*
 * Drives the news ticker widget in a test frame with a fake news adapter and context, so timers
 * fire only when a test fires them. SetUp publishes the context before place() builds the widget,
 * because initialisation looks the adapter up there. The tests feed lists through the receiver the
 * widget registered, or answers through its download callback, then check titles, timer periods,
 * list caps and painted pixels.
 */
#include <gtest/gtest.h>

#include "quotes/news/UNimraHQBaseWidget.h"
#include "quotes/news/tests/NewsWidgetFakes.h"
#include "quotes/news/uGPScrollNewsControl.h"
#include "widgets/frame/tests/FrameTestKit.h"

using namespace quotes::news;
using namespace newstest;

namespace {

TGPScrollNewsList scrollNewsControlNews(int from, int to) {
    TGPScrollNewsList list;
    for (int i = from; i <= to; ++i) {
        TGPScrollNewsItem item;
        item.ID = i;
        item.Title = "t" + std::to_string(i);
        item.URL = "http://n.example/" + std::to_string(i);
        list.push_back(item);
    }
    return list;
}

class ScrollNewsControl : public ::testing::Test {
protected:
    void SetUp() override {
        cache = zrMake<Cache>();
        adapter = zrMake<FakeAdapter>();
        cache->SetObject(kNimraNewsDataManageKey,
                         ZrPtr<IZrUnknown>(static_cast<IZrNimraNewsDataManage*>(adapter.get())));
        context = zrMake<zrfakes::Context>();
        context->cache = ZrPtr<IZrCache>(cache.get());
        TNimraHQBaseWidget::SetContextForTests(ZrPtr<IZrContext>(context.get()));
    }
    // Every property is set before OnInitialize, which reads the HTTP flag to choose its news
    // source and subscribes with the sector. The painted flag picks the host whose surface the
    // pixel test reads.
    void place(bool http, bool painted = false) {
        view = new TGPScrollNewsControl();
        view->SetID(1);
        view->SetAlign(::widgets::TAlign::alClient);
        view->SetVisible(true);
        view->SetNewsSector("A");
        view->SetNewsFromHttp(http);
        view->SetScrollDirectionValue(static_cast<int>(TScrollDirection::SdUp));
        frame.AttachHost(painted ? &pixels : &host);
        frame.AddGraphics(view);
        view->OnInitialize();
        frame.WMSize();
    }
    void TearDown() override {
        frame.RemoveAllGraphics();
        TNimraHQBaseWidget::SetContextForTests(nullptr);
    }
    // Runs the widget timer that is set, as the window would.
    void tick(std::uint32_t id) {
        ASSERT_NE(id, 0u);
        frame.WMTimer(id);
    }

    ZrPtr<Cache> cache;
    ZrPtr<FakeAdapter> adapter;
    ZrPtr<zrfakes::Context> context;
    ::widgets::test::TestHost host{300, 20, true};
    ::widgets::test::TestHost pixels{300, 20, false};
    ::widgets::test::TestFrame frame;
    TGPScrollNewsControl* view = nullptr;
};

}  // namespace

TEST_F(ScrollNewsControl, PushModeKeepsTenAndSlidesTheNextTitleIn) {
    place(false);
    EXPECT_EQ(adapter->calls, (std::vector<std::string>{"add 1", "sub A 1"}));
    EXPECT_EQ(view->Animation().Active().Title, "欢迎使用Zelm资讯");
    EXPECT_FALSE(view->GoUrl(view->Animation().Active().URL));  // the welcome title opens nothing
    // Eleven items meet a cap of ten: ID 1 falls out and ID 2 becomes the front, which is why the
    // first title to slide in below is t2.
    adapter->receivers[1](scrollNewsControlNews(1, 11), "A");
    ASSERT_EQ(view->Items().List().size(), 10u);
    EXPECT_EQ(view->Items().List().front().ID, 2);
    adapter->receivers[1](scrollNewsControlNews(20, 20), "");  // no sector: ignored
    EXPECT_EQ(view->Items().List().back().ID, 11);

    EXPECT_EQ(host.timers.at(view->ChangeTimerID()), 3000u);
    // The change tick ends the waiting period and starts the slide, so the change timer's ID drops
    // to 0 while the scroll timer runs at 60.
    tick(view->ChangeTimerID());
    EXPECT_EQ(view->ChangeTimerID(), 0u);
    EXPECT_EQ(host.timers.at(view->ScrollTimerID()), 60u);
    // The slide ends when the scroll timer's ID returns to 0; the limit of 20 ticks turns a slide
    // that never ends into a failed check instead of a hang.
    for (int i = 0; i < 20 && view->ScrollTimerID(); ++i)
        tick(view->ScrollTimerID());
    EXPECT_EQ(view->Animation().Active().Title, "t2");
    EXPECT_EQ(host.timers.at(view->ChangeTimerID()), 5000u);

    // Hovering over the line pauses the timers; leaving resumes them.
    gfx::Point inside{50, 10}, outside{295, 30};
    view->OnMouseMove(0, inside);
    EXPECT_EQ(view->ChangeTimerID(), 0u);
    view->OnMouseMove(0, outside);
    EXPECT_EQ(host.timers.at(view->ChangeTimerID()), 5000u);

    // Removing the widget runs its destructor, which drops the subscription before the
    // registration.
    frame.RemoveAllGraphics();
    EXPECT_EQ(adapter->calls.back(), "remove 1");
    EXPECT_EQ(adapter->calls[adapter->calls.size() - 2], "desub A 1");
}

// The line is painted into the widget's cached picture: every step of the
// slide and of the fade must reach the screen, not only the first paint.
TEST_F(ScrollNewsControl, EveryAnimationStepReachesTheScreen) {
    for (const auto direction : {TScrollDirection::SdUp, TScrollDirection::SdWeak}) {
        SCOPED_TRACE(static_cast<int>(direction));
        frame.RemoveAllGraphics();
        place(false, true);
        // place() has set SdUp, so the direction under test has to be applied after it.
        view->SetScrollDirectionValue(static_cast<int>(direction));
        adapter->receivers.rbegin()->second(scrollNewsControlNews(1, 3), "A");
        frame.UpdateWindow();
        tick(view->ChangeTimerID());
        frame.UpdateWindow();
        for (int step = 0; step < 3; ++step) {
            // The surface is repainted in place, so its 300 * 20 pixels are copied out before the
            // tick; a kept pointer would compare the buffer with itself.
            const std::vector<std::uint32_t> before(pixels.Surface()->bits(), pixels.Surface()->bits() + 300 * 20);
            tick(view->ScrollTimerID());
            frame.UpdateWindow();
            const std::vector<std::uint32_t> after(pixels.Surface()->bits(), pixels.Surface()->bits() + 300 * 20);
            EXPECT_NE(after, before) << "step " << step;
        }
    }
}

TEST_F(ScrollNewsControl, HttpModeAsksOnlyWithAServerAndKeepsThirtySeven) {
    place(true);
    EXPECT_TRUE(adapter->calls.empty());
    std::string host_, url, post;
    std::int32_t port = 0, timeout = 0;
    void* data = nullptr;
    // No "CustHome" server in the session: no request to any built-in host.
    EXPECT_FALSE(view->OnRequest(host_, port, url, post, timeout, data));
    auto answer = std::make_unique<std::string>(R"([{"TotalCount":2,"NewsList":[
        {"ID":1,"Title":"a","type":0,"url":"http://n.example/a"},{"ID":2,"Title":"b","type":1,"url":"http://n.example/b"}]}])");
    bool release = true;
    // Twenty answers of two items make 40, and the cap of 37 drops the first three. The same two
    // IDs come every time, so the count also shows that repeated IDs are kept.
    for (int i = 0; i < 20; ++i) {
        auto copy = std::make_unique<std::string>(*answer);
        view->OnDownloadEnd(true, nullptr, copy, release, "", "");
    }
    ASSERT_EQ(view->Items().List().size(), 37u);
    EXPECT_EQ(view->Items().List().back().Column, "资讯");
}
