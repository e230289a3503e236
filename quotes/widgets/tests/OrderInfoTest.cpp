// The order list on a frame of a test window: the rows of the page in view,
// placeholders for orders not loaded yet, the request half a second after
// the last scroll and the kinds of order.

#include "quotes/widgets/UGPOrderInfo.h"
#include "quotes/widgets/WindowSeriesSource.h"
#include "quotes/widgets/tests/VirtualListTestKit.h"
#include "widgets/report/UGPReportFlash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quotes::widgets {
namespace {

struct OrderInfoOrder {
    int time;
    double price, volume;
    int kind, seq;
    bool loaded;
};

// The day's orders; the object holds those marked loaded.
struct Orders : dealkit::DayRecords<OrderInfoOrder> {
    double Value(std::int32_t id, std::int32_t k) override {
        const OrderInfoOrder* o = At(k);
        if (!o)
            return 0;
        switch (id) {
            case kOrderTime:
                return o->time * 100.0;
            case kOrderPrice:
                return o->price;
            case kOrderKind:
                return o->kind;
            case kOrderVolume:
                return o->volume;
            case kOrderSeq:
                return o->seq;
        }
        return 0;
    }
};

// The day's orders, two a second, alternately buy and sell.
struct OrderInfoFixture : dealkit::VirtualListFixture<TGPOrderInfo, Orders> {
    OrderInfoFixture(int orders, bool loaded)
        : VirtualListFixture(300, [&](Orders& source) {
              for (int i = 0; i < orders; ++i)
                  source.day.push_back({93000 + i / 2, 10 + i * 0.01, 100.0 + i, 1 + i % 2, 1 + i % 2, loaded});
          }) {}
};

TEST(OrderInfo, ShowsThePageInViewWithTheDayOnTheBar) {
    OrderInfoFixture fx(100, true);
    fx.list->OnDataUpdate(false);
    auto* bar = fx.list->ScrollBar();
    const int page = fx.grid().GetPageItemCount();
    ASSERT_GT(page, 0);
    EXPECT_EQ(bar->Range(), 100);
    EXPECT_EQ(bar->Page(), page);
    EXPECT_EQ(bar->Pos(), 100 - page);
    ASSERT_EQ(fx.grid().Count(), page);
    // The last order: 09:30:49, its second's second order.
    EXPECT_EQ(fx.grid().GetItem(page - 1, 0)->strText, "09:30:49");
    EXPECT_EQ(fx.grid().GetItem(page - 1, 0)->lParam, 2u);
    EXPECT_EQ(fx.grid().GetItem(page - 1, 1)->strText, "委卖");
    // W = 287: time 68, R = 219: kind 73, price 73, quantity 73.
    const int widths[4] = {68, 73, 73, 73};
    for (int id = 0; id < 4; ++id)
        EXPECT_EQ(fx.grid().GetColByID(id)->nWidth, widths[id]) << id;
}

TEST(OrderInfo, UnloadedRowsWaitForTheRequestAfterTheLastScroll) {
    OrderInfoFixture fx(200, false);
    fx.list->OnDataUpdate(false);
    auto* bar = fx.list->ScrollBar();
    // Nothing is held: placeholders with their order numbers.
    const int page = fx.grid().GetPageItemCount();
    EXPECT_EQ(fx.grid().GetItem(0, 0)->strText, "00:00:00");
    EXPECT_EQ(fx.grid().GetItem(0, 0)->lParam, static_cast<std::uint32_t>(200 - page));
    EXPECT_EQ(fx.grid().GetItem(0, 1)->strText, "");
    // The first request after becoming visible asks for (0, 0) (what the
    // frame asks on showing a widget aside).
    fx.list->OnChangeVisible(true);
    fx.frame.net.sent.clear();
    fx.Tick(4);
    EXPECT_TRUE(fx.frame.net.sent.empty());
    fx.Tick(1);
    ASSERT_EQ(fx.frame.net.sent.size(), 1u);
    EXPECT_EQ(fx.frame.net.sent[0], (std::vector<int>{6, 0, 0}));
    // A scroll asks, half a second later, for the rows around the view.
    bar->SetPos(50);
    bar->LineMove(1);
    fx.Tick(5);
    ASSERT_EQ(fx.frame.net.sent.size(), 2u);
    EXPECT_EQ(fx.frame.net.sent[1], (std::vector<int>{6, 46, std::min(199, 51 + page + 4)}));
    EXPECT_EQ(fx.grid().GetItem(0, 0)->lParam, 51u);
    // The answer fills the rows at the next update.
    for (auto& o : fx.source.day)
        o.loaded = true;
    fx.list->OnDataUpdate(false);
    EXPECT_EQ(fx.grid().GetItem(0, 0)->strText, "09:30:25");
    // Held rows ask nothing more.
    bar->LineMove(1);
    fx.Tick(5);
    EXPECT_EQ(fx.frame.net.sent.size(), 2u);
}

TEST(OrderInfo, KindsOfOrderAndMarketPrices) {
    OrderInfoFixture fx(0, true);
    for (int kind = 1; kind <= 16; ++kind)
        fx.source.day.push_back({93000, 10.5, 100, kind, 1, true});
    fx.list->OnDataUpdate(false);
    auto* bar = fx.list->ScrollBar();
    bar->SetPos(0);
    bar->LineMove(0);
    fx.list->OnDataUpdate(false);
    auto& g = fx.grid();
    ASSERT_GT(g.Count(), 0);
    for (int r = 0; r < g.Count(); ++r) {
        const int kind = 1 + bar->Pos() + r;
        const TOrderKindText k = OrderKindText(kind);
        EXPECT_EQ(g.GetItem(r, 1)->strText, k.text) << kind;
        EXPECT_EQ(g.GetItem(r, 2)->strText == "市价", kind >= 4 && kind <= 15) << kind;
    }
    EXPECT_STREQ(OrderKindText(13).text, "委买");
    EXPECT_STREQ(OrderKindText(14).text, "委卖");
    EXPECT_STREQ(OrderKindText(15).text, "撤单");
    EXPECT_TRUE(OrderKindText(15).marketPrice);
    EXPECT_STREQ(OrderKindText(16).text, "");
}

}  // namespace
}  // namespace quotes::widgets
