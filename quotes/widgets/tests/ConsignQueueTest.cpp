// The one-sided order queue on a frame of a test window: its side and title
// before any layout sets them, rows of five, the fiftieth cell, the summary
// and the direction the rows fill.

#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/OrderQueueSource.h"
#include "quotes/widgets/UGPConsignQueue.h"
#include "quotes/widgets/tests/DealWidgetTestKit.h"
#include "testkit/NumberTexts.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/report/UGPReport.h"

#include <gtest/gtest.h>

#include <vector>

namespace quotes::widgets {
namespace {

struct FakeQueue : IOrderQueueSource {
    bool hasItem = true;
    double buyPrice = 10.0, sellPrice = 10.01, buyVolume = 1000, sellVolume = 800;
    std::int32_t total = 0;
    std::vector<TQueueOrder> orders;
    std::vector<std::int32_t> askedSides;
    bool HasRealTimeItem() override { return hasItem; }
    double ItemValue(std::int32_t id) override {
        switch (id) {
            case 11:
                return buyPrice;
            case 21:
                return sellPrice;
            case 31:
                return buyVolume;
            case 41:
                return sellVolume;
        }
        return 0;
    }
    std::int32_t ConsignCountLength(std::int32_t side, double) override {
        askedSides.push_back(side);
        return static_cast<std::int32_t>(orders.size());
    }
    std::int32_t ConsignTotalCount(std::int32_t, double) override { return total; }
    TQueueOrder ConsignCountData(std::int32_t, std::int32_t k, double) override {
        return k >= 0 && k < static_cast<std::int32_t>(orders.size()) ? orders[k] : TQueueOrder{};
    }
};

struct ConsignQueueFixture {
    explicit ConsignQueueFixture(bool setBuy = false) : host(300, 260, true) {
        if (setBuy)
            view->SetbBuy(false);
        dealkit::AddToFrame(frame, host, view);
        view->SetSource(&queue);
        view->SetFormats([](double v) { return std::to_string(static_cast<long long>(v / 100)); },
                         [](double v) { return testkit::fixedC(v / 100, 6).substr(0, 4); },
                         [](double v) { return std::to_string(static_cast<long long>(v)); });
        view->OnInitialize();
        view->OnSizeChange();
    }
    std::vector<std::string> Row(int r) {
        std::vector<std::string> out;
        if (const auto* t = view->RowText(r))
            for (const auto& item : t->Items())
                out.push_back(item.strText);
        return out;
    }

    ::widgets::test::TestHost host;
    ::widgets::test::TestFrame frame;
    FakeQueue queue;
    TGPConsignQueue* view = new TGPConsignQueue();
};

TEST(ConsignQueue, UnsetSideDefaultsToBuyQueue) {
    // A layout that never sets bBuy shows the buy side, as its default says.
    ConsignQueueFixture fx;
    EXPECT_TRUE(fx.view->bBuy());
    EXPECT_EQ(fx.view->Side(), 1);
    EXPECT_EQ(fx.view->Title(), "委买队列");
    fx.view->OnDataUpdate(false);
    ASSERT_FALSE(fx.queue.askedSides.empty());
    EXPECT_EQ(fx.queue.askedSides.back(), 1);
    EXPECT_EQ(fx.view->Report()->Count(), 10);
    EXPECT_EQ(fx.view->Display(), "");
    EXPECT_EQ(fx.view->RowText(0), nullptr);

    fx.view->SetbBuy(false);
    EXPECT_EQ(fx.view->Side(), 2);
    EXPECT_EQ(fx.view->Title(), "委卖队列");
}

TEST(ConsignQueue, RowsOfFiveAndSummary) {
    ConsignQueueFixture fx;
    // Sizes 300..900 in hundreds: the volume format shows 3..9. T = 4 orders
    // over 1000 shares: average 250.
    for (int i = 0; i < 7; ++i)
        fx.queue.orders.push_back({300 + 100 * i, 0, 0});
    fx.queue.total = 4;
    fx.view->OnDataUpdate(false);
    EXPECT_EQ(fx.Row(0), (std::vector<std::string>{"3", "4", "5", "6", "7"}));
    EXPECT_EQ(fx.Row(1), (std::vector<std::string>{"8", "9"}));
    EXPECT_EQ(fx.view->Display(), "(共4笔,250手/笔)");
    // Queue cells are written in font 10 of the shared cache.
    ASSERT_NE(fx.view->RowText(0), nullptr);
    ASSERT_TRUE(CacheFont(10).has_value());
    EXPECT_EQ(fx.view->RowText(0)->Items().at(0).fntText, CacheFont(10));

    // Not bUp: the rows fill from the tenth row upwards.
    fx.view->SetbUp(false);
    fx.view->OnDataUpdate(false);
    EXPECT_EQ(fx.Row(9).size(), 5u);
    EXPECT_EQ(fx.Row(8).size(), 2u);
    EXPECT_EQ(fx.view->RowText(0), nullptr);
}

TEST(ConsignQueue, FiftiethCellEndsTheQueueAndSmallSizes) {
    ConsignQueueFixture fx;
    // 60 counted orders: 49 of them, then "..." as the fiftieth cell.
    auto cells = [&] {
        std::vector<std::string> all;
        for (int r = 0; r < 10; ++r)
            for (const auto& s : fx.Row(r))
                all.push_back(s);
        return all;
    };
    fx.queue.orders.assign(60, {100, 1, 0});
    fx.view->OnDataUpdate(false);
    auto all = cells();
    ASSERT_EQ(all.size(), 50u);
    EXPECT_EQ(all[48], "1");
    EXPECT_EQ(all[49], "...");

    // A withdrawn and a filled order are shown but not counted: the ten rows
    // fill with 48 counted orders and no "...".
    fx.queue.orders.insert(fx.queue.orders.begin(), {{500, -1, 0}, {600, 2, 0}});
    fx.view->OnDataUpdate(false);
    all = cells();
    ASSERT_EQ(all.size(), 50u);
    EXPECT_EQ(all[0], "5");
    EXPECT_EQ(all[1], "6");
    EXPECT_EQ(all[49], "1");

    // 60 shares show 0 in hundreds; the minimum format gives 0.6: "1".
    // 30 shares give 0.3 and stay so.
    fx.queue.orders = {{60, 0, 0}, {30, 0, 0}};
    fx.view->OnDataUpdate(false);
    EXPECT_EQ(fx.Row(0), (std::vector<std::string>{"1", "0.30"}));
}

// An order of 547200 is wider than its 45-pixel cell in the face standing
// in here: it is drawn condensed inside the cell, so the next cell (a very
// large order's background) cuts none of its digits ("54720").
TEST(ConsignQueue, ALargeOrderIsDrawnWholeInItsCell) {
    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host(300, 260, false);
    dealkit::SchemeFrame frame{&scheme};
    auto* view = new TGPConsignQueue();
    dealkit::AddToFrame(frame, host, view);
    FakeQueue queue;
    queue.orders.assign(5, {547200, 0, 0});
    queue.total = 5;
    view->SetSource(&queue);
    const auto plain = [](double v) { return std::to_string(static_cast<long long>(v)); };
    view->SetFormats(plain, plain, plain);
    view->OnInitialize();
    view->OnSizeChange();
    view->OnDataUpdate(false);
    ASSERT_NE(view->RowText(0), nullptr);
    ASSERT_EQ(view->RowText(0)->Items().size(), 5u);
    EXPECT_EQ(view->RowText(0)->Items()[0].strText, "547200");
    frame.InvalidateRect(frame.ClientRect(), true);
    frame.UpdateWindow();
    // Each cell's text leaves a gap in its cell, in the font it was drawn in.
    for (const int drawn : dealkit::PieceExtents(*view->RowText(0))) {
        EXPECT_GT(drawn, 20);
        EXPECT_LE(drawn, 42);  // three pixels of its 45 free
    }
}

}  // namespace
}  // namespace quotes::widgets
