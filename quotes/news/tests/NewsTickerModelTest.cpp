/*
 * Drives the news ticker's model by calling its timer handlers directly, so no real time passes.
 * TNewsTickerItems holds the bounded list and the position in it; TNewsTickerAnimation takes items
 * from it and moves between an active and a next title. Two intervals carry the state: the change
 * timer waits while a title rests, the scroll timer runs while one moves, and 0 means stopped. The
 * last tests cover parsing the HTTP answer and building the welcome title and click address.
 */
#include <gtest/gtest.h>

#include <map>

#include "quotes/news/NewsTickerModel.h"

using namespace quotes::news;

namespace {

// The three bytes differ, so in a fade by 12 they reach 0 at different steps: 0x15 after 2, 0xBF
// after 16, 0xFF after 22.
constexpr std::uint32_t kTarget = 0x15BFFF;

// An empty title becomes "t" plus the id, so the result has both a title and an address and is
// accepted by Add.
TGPScrollNewsItem item(int id, std::string title = {}) {
    TGPScrollNewsItem i;
    i.ID = id;
    i.Title = title.empty() ? "t" + std::to_string(id) : title;
    i.URL = "http://n.example/" + std::to_string(id);
    return i;
}

TGPScrollNewsItem welcome() {
    TGPScrollNewsItem w;
    w.Title = TickerWelcomeTitle("S", std::nullopt);
    return w;
}

}  // namespace

TEST(NewsTicker, ItemListsAreBoundedAndSkipItemsWithoutTitleOrAddress) {
    TNewsTickerItems push, http;
    for (int i = 1; i <= 11; ++i)
        push.Add(item(i), kTickerPushItems);
    // The eleventh item pushes out the oldest, so the list runs from 2 to 11.
    ASSERT_EQ(push.List().size(), 10u);
    EXPECT_EQ(push.List().front().ID, 2);
    for (int i = 1; i <= 38; ++i)
        http.Add(item(i), kTickerHttpItems);
    ASSERT_EQ(http.List().size(), 37u);
    EXPECT_EQ(http.List().front().ID, 2);
    TGPScrollNewsItem noUrl = item(50);
    noUrl.URL.clear();
    // Had this item been accepted, 50 would now be at the back instead of 11.
    push.Add(noUrl, kTickerPushItems);
    push.Add(TGPScrollNewsItem{}, kTickerPushItems);
    EXPECT_EQ(push.List().back().ID, 11);
}

TEST(NewsTicker, OneItemShowsOnceAndTheCycleRevisitsShownItems) {
    TNewsTickerItems items;
    items.Add(item(1), kTickerPushItems);
    TNewsTickerAnimation a(kTarget, welcome());
    a.SetScrollDirection(TScrollDirection::SdUp);
    a.FirstShow({4, 0, 180, 20});
    EXPECT_EQ(a.ChangeTimerMs(), 3000);
    // The change tick stops its own timer and starts the scroll timer, which then drives the
    // slide.
    a.OnChangeNewsTimer(items);
    EXPECT_EQ(a.ScrollTimerMs(), 60);
    EXPECT_EQ(a.ChangeTimerMs(), 0);
    // Slide up: 2 pixels a step while the bottom is above 2 (20 -> 2: 9
    // steps), then the item is on the line and the next change waits 5 s.
    int steps = 0;
    // The bound of 100 lets a slide that never ends fail the count below instead of hanging the
    // test.
    while (a.ScrollTimerMs() != 0 && steps < 100) {
        a.OnScrollTimer();
        ++steps;
    }
    // Nine steps take the bottom from 20 to 2; the tenth finds it there, makes the item active and
    // restores the full rectangle.
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(a.Active().Title, "t1");
    EXPECT_EQ(a.ChangeTimerMs(), 5000);
    EXPECT_EQ(a.NewsRect(), (gfx::Rect{4, 0, 180, 20}));
    a.OnChangeNewsTimer(items);  // the same title again: nothing
    EXPECT_EQ(a.ScrollTimerMs(), 0);
    EXPECT_EQ(a.ChangeTimerMs(), 5000);

    items.Add(item(2), kTickerPushItems);
    items.Add(item(3), kTickerPushItems);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i)
        order.push_back(items.PickNextNews()->ID);
    // Not a plain rotation, which would give 2, 3, 1, 2, 3: the two new items come round twice
    // before item 1 returns.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 2, 3, 1}));
}

TEST(NewsTicker, LongTitleWaitsThenScrollsFasterFarFromItsEnd) {
    TNewsTickerAnimation a(kTarget, item(1, "long"));
    a.SetScrollDirection(TScrollDirection::SdUp);
    a.FirstShow({4, 0, 200, 20});
    // The caller supplies the text measure. A width of 300 against a right edge of 200 is too
    // long, so the change timer stops and the left scroll is armed after a 3.6 s wait.
    a.Measured([](const std::string&) { return 300; });
    EXPECT_EQ(a.ChangeTimerMs(), 0);
    EXPECT_EQ(a.ScrollTimerMs(), 3600);
    EXPECT_EQ(a.Current(), TScrollDirection::SdLeft);
    a.Measured([](const std::string&) { return 999; });  // measured once
    EXPECT_EQ(a.MeasuredWidth(), 300);
    // d = width - 200 falls by one a step from 100: 80 steps above 20 at
    // 15 ms, 4 in (16, 20] at 20 ms, 8 in (8, 16] at 30 ms, 14 in (-6, 8] at
    // 60 ms; at -6 the end is 6 pixels inside and the next change is 2.5 s away.
    std::map<int, int> intervals;
    int guard = 0;
    while (a.ScrollTimerMs() != 0 && ++guard < 1000) {
        a.OnScrollTimer();
        // The interval follows d before the move, so d from 100 down to 21 gives the 80 entries at
        // 15 ms. The final call sets the timer to 0 and is not counted.
        if (a.ScrollTimerMs())
            ++intervals[a.ScrollTimerMs()];
    }
    EXPECT_EQ(intervals, (std::map<int, int>{{15, 80}, {20, 4}, {30, 8}, {60, 14}}));
    // The right edge has grown from 200 to 306 in 106 moves, one pixel each.
    EXPECT_EQ(a.MeasuredWidth() - a.NewsRect().right, -6);
    EXPECT_EQ(a.ChangeTimerMs(), 2500);
    // The left scroll is only an interlude; the direction set at the start is back for the next
    // change.
    EXPECT_EQ(a.Current(), TScrollDirection::SdUp);
}

TEST(NewsTicker, FadingStepsByTwelveAndHoldsFiveSeconds) {
    TNewsTickerItems items;
    items.Add(item(1), kTickerPushItems);
    TNewsTickerAnimation a(kTarget, welcome());
    a.SetScrollDirection(TScrollDirection::SdWeak);
    a.FirstShow({4, 0, 200, 20});
    a.OnChangeNewsTimer(items);
    a.OnScrollTimer();
    EXPECT_EQ(a.Color(), 0x09B3F3u);  // each byte less 12
    int steps = 1;
    // Current leaves SdWeak when the old title has faded to 0. The titles are swapped at that
    // point, and the same scroll timer then fades the new one in.
    while (a.Current() == TScrollDirection::SdWeak && steps < 100) {
        a.OnScrollTimer();
        ++steps;
    }
    EXPECT_EQ(steps, 22);  // 0xFF needs 22 steps to 0
    EXPECT_EQ(a.Color(), 0u);
    EXPECT_EQ(a.Active().Title, "t1");
    a.OnScrollTimer();
    EXPECT_EQ(a.Color(), 0x0C0C0Cu);
    // Starts at 1 to count the step just taken above.
    steps = 1;
    while (a.ScrollTimerMs() != 0 && steps < 100) {
        a.OnScrollTimer();
        ++steps;
    }
    EXPECT_EQ(steps, 22);  // 240 + 12 = 252 -> 255
    // Each byte stops at its own target while rising: the lowest goes 12, then 21 (0x15), and
    // stays there until 0xFF is reached.
    EXPECT_EQ(a.Color(), kTarget);
    EXPECT_EQ(a.ChangeTimerMs(), 5000);
    EXPECT_EQ(a.Current(), TScrollDirection::SdWeak);
}

TEST(NewsTicker, ButtonsStopAtTheEnds) {
    TNewsTickerItems items;
    items.Add(item(1), kTickerPushItems);
    items.Add(item(2), kTickerPushItems);
    TNewsTickerAnimation a(kTarget, welcome());
    a.SetScrollDirection(TScrollDirection::SdUp);
    a.FirstShow({4, 0, 200, 20});
    a.OnBtnUpClick(items);  // at the first: nothing
    EXPECT_EQ(a.ScrollTimerMs(), 0);
    EXPECT_EQ(a.ChangeTimerMs(), 3000);
    a.OnBtnDownClick(items);
    // A button's slide starts after 6 ms and goes on at 20 ms a step, against 60 ms for the change
    // timer's slide.
    EXPECT_EQ(a.ScrollTimerMs(), 6);
    EXPECT_EQ(a.Current(), TScrollDirection::SdUp);
    // The position is on the first item even while the welcome title is showing, so Down leads to
    // item 2, not 1.
    EXPECT_EQ(a.Next().ID, 2);
    a.OnScrollTimer();
    EXPECT_EQ(a.ScrollTimerMs(), 20);
    // The slide must finish first, so that item 2 is on the line for the next clicks.
    while (a.ScrollTimerMs() != 0)
        a.OnScrollTimer();
    a.OnBtnDownClick(items);  // at the last: nothing
    EXPECT_EQ(a.ScrollTimerMs(), 0);
    a.OnBtnUpClick(items);
    EXPECT_EQ(a.Current(), TScrollDirection::SdDown);
    EXPECT_EQ(a.Next().ID, 1);
    // Moving down, the next title starts one line height above: 0 - 20 = -20 for the top and 0 for
    // the bottom.
    EXPECT_EQ(a.NextRect(), (gfx::Rect{4, -20, 200, 0}));  // above the line
}

TEST(NewsTicker, HttpAnswerGivesItemsOnlyInItsShape) {
    // TotalCount limits how many entries are read: with 3, the fourth is dropped although it is
    // complete.
    const std::string answer = R"([{"TotalCount":3,"NewsList":[
        {"ID":7,"Title":"a","type":0,"url":"http://n.example/a"},
        {"ID":8,"Title":"b","type":5,"url":"http://n.example/b"},
        {"ID":9,"Title":"c","type":1,"url":"http://n.example/c"},
        {"ID":10,"Title":"beyond the count","type":1,"url":"http://n.example/d"}]}])";
    const TGPScrollNewsList items = ParseHttpNews(answer);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].ID, 7);
    EXPECT_EQ(items[0].Column, "公告");
    EXPECT_EQ(items[1].Column, "公告");  // another type keeps the previous kind
    EXPECT_EQ(items[2].Column, "资讯");
    EXPECT_EQ(items[2].URL, "http://n.example/c");
    // Broken JSON, a count given as text and entries that are not objects yield an empty list, not
    // an exception.
    for (const char* other : {"", "{", "[]", "{\"a\":1}", "[{\"TotalCount\":\"2\",\"NewsList\":[]}]",
                              "[{\"TotalCount\":5,\"NewsList\":[1,2]}]", "[7]"})
        EXPECT_TRUE(ParseHttpNews(other).empty()) << other;
}

TEST(NewsTicker, ClickAddressesAndWelcome) {
    EXPECT_EQ(TickerWelcomeTitle("S", std::nullopt), "欢迎使用Zelm资讯");
    EXPECT_EQ(TickerWelcomeTitle("Plovan", std::string("Q")), "欢迎使用Q");
    EXPECT_EQ(TickerWelcomeTitle("Plovan", std::nullopt), "欢迎使用Zelm资讯");
    EXPECT_EQ(TickerPageAddress("", "S", "5", ""), std::nullopt);  // the welcome title
    // An address that already has a query gets the user type with "&".
    EXPECT_EQ(TickerPageAddress("http://n.example/a?x=1", "Plovan", "5", ""), "http://n.example/a?x=1&usertype=5");
    // The last argument replaces the placeholder in the host position before the address is
    // accepted.
    EXPECT_EQ(TickerPageAddress("http://%OEM_PellorNews%/a", "S", "5", "oem.example"), "http://oem.example/a");
    EXPECT_EQ(TickerPageAddress("javascript:alert(1)", "S", "", ""), std::nullopt);
}
