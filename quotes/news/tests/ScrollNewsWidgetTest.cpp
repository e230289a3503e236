/*
 * Tests the news list widget in a fake frame: news arrives through the receiver it registered with
 * the fake adapter, and the checks read the report grid's cells, colours and selection. SetUp
 * fixes the current day and a host height that holds five rows, so the date column and the row
 * limit have known results. Other tests cover changing sectors and scaling the font by wheel or by
 * layout text.
 */
#include <gtest/gtest.h>

#include <map>

#include "quotes/news/NimraScrollNewsModel.h"
#include "quotes/news/UGPNimraScrollNews.h"
#include "quotes/news/tests/NewsWidgetFakes.h"
#include "testkit/NumberTexts.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/report/UGPReport.h"
#include "widgets/uColorMgrEx.h"

using namespace quotes::news;
using namespace newstest;

namespace {

// Gives the widget a colour manager owned by the frame. The const_cast is needed because the
// override is const, and writing through the pointer is valid only while the frame object itself
// is not declared const.
struct SchemeFrame : ::widgets::test::TestFrame {
    ::widgets::TColorMgrEx* GetColorMgr() const override { return const_cast<::widgets::TColorMgrEx*>(&scheme); }
    ::widgets::TColorMgrEx scheme;
};

// Items keep the order of the IDs given, and callers pass the newest first. The default date falls
// on the day SetUp makes current, so such rows show a time instead of a date.
TGPScrollNewsList news(std::initializer_list<int> ids, const std::string& date = "2024-01-05 10:30:00") {
    TGPScrollNewsList list;
    for (int id : ids) {
        TGPScrollNewsItem item;
        item.ID = id;
        item.Title = "t" + std::to_string(id);
        item.NewsDate = date;
        item.Column = "新闻";
        list.push_back(item);
    }
    return list;
}

class ScrollNewsWidget : public ::testing::Test {
protected:
    void SetUp() override {
        cache = zrMake<Cache>();
        adapter = zrMake<FakeAdapter>();
        cache->SetObject(kNimraNewsDataManageKey,
                         ZrPtr<IZrUnknown>(static_cast<IZrNimraNewsDataManage*>(adapter.get())));
        context = zrMake<zrfakes::Context>();
        context->cache = ZrPtr<IZrCache>(cache.get());
        TNimraHQBaseWidget::SetContextForTests(ZrPtr<IZrContext>(context.get()));
        view = new TGPNimraScrollNews();
        view->SetID(1);
        view->SetAlign(::widgets::TAlign::alClient);
        view->SetVisible(true);
        view->SetNewsSector("A");
        view->SetCurDateStr(" 2024-01-05");
        // As the layout loader does: placed, initialised, then shown.
        frame.AttachHost(&host);
        frame.AddGraphics(view);
        view->OnInitialize();
        frame.WMSize();
    }
    void TearDown() override {
        frame.RemoveAllGraphics();
        TNimraHQBaseWidget::SetContextForTests(nullptr);
    }
    std::string cell(int row, int col) { return view->Report()->GetItem(row, col)->strText; }
    std::vector<std::string> titles() {
        std::vector<std::string> r;
        for (int i = 0; i < view->Report()->Count(); ++i)
            r.push_back(cell(i, 1));
        return r;
    }

    ZrPtr<Cache> cache;
    ZrPtr<FakeAdapter> adapter;
    ZrPtr<zrfakes::Context> context;
    // 5 rows of 21 fit in 110 - 3.
    ::widgets::test::TestHost host{400, 110, true};
    SchemeFrame frame;
    TGPNimraScrollNews* view = nullptr;
};

}  // namespace

TEST_F(ScrollNewsWidget, RegistersAtFirstShowAndFollowsItsSector) {
    EXPECT_EQ(adapter->calls, (std::vector<std::string>{"add 1", "sub A 1"}));
    view->OnDateUpdate(news({1}), "A");
    // A new sector empties the list and the grid at once, so titles of A do not stand under B; the
    // old subscription ends before the new one begins.
    view->SetNewsSector("B");
    EXPECT_TRUE(view->News().empty());
    EXPECT_EQ(view->Report()->Count(), 0);
    view->SetNewsSector("B");  // unchanged: nothing
    EXPECT_EQ(adapter->calls, (std::vector<std::string>{"add 1", "sub A 1", "desub A 1", "sub B 1"}));
    frame.RemoveAllGraphics();  // frees the widget
    EXPECT_EQ(adapter->calls.back(), "remove 1");
}

TEST_F(ScrollNewsWidget, RowsKeepTheNewestThatFitWithTheLatestHighlighted) {
    ASSERT_EQ(view->nCount(), 5);
    adapter->receivers[1](news({3, 2, 1}), "A");
    // Seven items have now arrived and five fit, so t2 and t1 drop out. Order follows arrival, not
    // date: this batch goes on top although it is dated a day earlier.
    adapter->receivers[1](news({7, 6, 5, 4}, "2024-01-04 09:00:00"), "A");
    EXPECT_EQ(titles(), (std::vector<std::string>{"t7", "t6", "t5", "t4", "t3"}));
    EXPECT_EQ(cell(0, 0), " 01-04");
    EXPECT_EQ(cell(4, 0), " 10:30");  // today's
    EXPECT_EQ(cell(0, 2), " 新闻 ");
    const std::uint32_t high = view->Report()->GetItem(0, 1)->crText;
    EXPECT_EQ(high, 0x00FFFFu);
    EXPECT_EQ(view->Report()->GetItem(1, 1)->crText, 0x15BFFFu);
    EXPECT_EQ(view->Report()->CurSel(), 0);
    // A batch larger than the view keeps its first five, so t9 and t8 do not show.
    adapter->receivers[1](news({14, 13, 12, 11, 10, 9, 8}), "A");
    EXPECT_EQ(titles(), (std::vector<std::string>{"t14", "t13", "t12", "t11", "t10"}));
    // An empty delivery keeps the rows.
    adapter->receivers[1]({}, "A");
    EXPECT_EQ(view->Report()->Count(), 5);
}

TEST_F(ScrollNewsWidget, CtrlWheelZoomsOnlyWithFocusAndStopsAtTheBounds) {
    bool ctrl = true;
    view->CtrlKeyState = [&] { return ctrl; };
    EXPECT_FALSE(view->OnMouseWheel(true));  // no focus
    EXPECT_EQ(view->FontChangeRate(), 1.0);
    view->SetFocused(true);
    EXPECT_TRUE(view->OnMouseWheel(true));
    EXPECT_DOUBLE_EQ(view->FontChangeRate(), 1.1);
    EXPECT_EQ(view->ScaledItemHeight(), 24);  // 23.1 up
    for (int i = 0; i < 40; ++i)
        view->OnMouseWheel(false);
    EXPECT_LE(ScaleSize(15, view->FontChangeRate()), 12);
    // Together the two checks pin the stop: the scaled size is at or below 12, but one 0.9 step
    // earlier it was still above, so zooming out ends at the first rate that reaches the bound.
    EXPECT_GT(ScaleSize(15, view->FontChangeRate() / 0.9), 12);
    // Unreadable text resets the rate to 1 and does not keep the zoomed one.
    view->SetFontChangeRateText("abc");
    EXPECT_EQ(view->FontChangeRate(), 1.0);
    view->SetFontChangeRateText("1.5");
    EXPECT_EQ(view->FontChangeRateText(), "1.5");
}

// A layout's font rate reads as every reader of numbers does; none, or one
// not above 0, is 1.
TEST_F(ScrollNewsWidget, FontRateTextsReadAsTheSharedTableSays) {
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        view->SetFontChangeRateText(std::string(c.text));
        EXPECT_EQ(view->FontChangeRate(), c.value && *c.value > 0 ? *c.value : 1.0) << "'" << c.text << "'";
    }
}
