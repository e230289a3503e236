// The per-order trade list: the order groups of its order columns (pure),
// the column layout, the rows in view with the orders they matched, and the
// requests for trades and restore records.

#include "platform/gfx/RecordingCanvas.h"
#include "quotes/widgets/SpecificDealGroups.h"
#include "quotes/widgets/UGPSpecificDeal.h"
#include "quotes/widgets/WindowSeriesSource.h"
#include "quotes/widgets/tests/VirtualListTestKit.h"
#include "widgets/report/UGPReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace quotes::widgets {
namespace {

std::optional<TSpecificOrderItem> Order(std::int32_t ref, std::int32_t size, std::int32_t status) {
    return TSpecificOrderItem{0, 2, 300, ref, size, status};
}

TEST(SpecificDealGroups, FramesArrowsAndWholeOrders) {
    struct Case {
        const char* name;
        std::vector<std::optional<TSpecificOrderItem>> cells;
        std::vector<TOrderGroup> groups;  // first, last, ref, size, statuses, frame, left, right
    };
    const std::vector<Case> cases = {
        {"three trades, first to last",
         {Order(7, 900, 1), Order(7, 900, 0), Order(7, 900, 2)},
         {{0, 2, 7, 900, 1, 2, true, false, false}}},
        {"began before the rows", {Order(7, 900, 0), Order(7, 900, 2)}, {{0, 1, 7, 900, 0, 2, true, true, false}}},
        {"goes on after the rows",
         {Order(7, 900, 1), Order(7, 900, 0), std::nullopt},
         {{0, 1, 7, 900, 1, 0, true, false, true}}},
        {"a whole order at once", {Order(8, 300, 4)}, {{0, 0, 8, 300, 4, 4, false, false, false}}},
        {"another order closes the group",
         {Order(7, 900, 1), Order(9, 500, 1), Order(9, 500, 2)},
         {{0, 0, 7, 900, 1, 1, false, false, true}, {1, 2, 9, 500, 1, 2, true, false, false}}},
        {"a last trade closes even the same order",
         {Order(7, 900, 2), Order(7, 900, 1)},
         {{0, 0, 7, 900, 2, 2, false, true, false}, {1, 1, 7, 900, 1, 1, false, false, true}}},
    };
    for (const Case& c : cases) {
        const std::vector<TOrderGroup> got = OrderGroups(c.cells);
        ASSERT_EQ(got.size(), c.groups.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const TOrderGroup& g = got[i];
            const TOrderGroup& e = c.groups[i];
            EXPECT_EQ(g.firstRow, e.firstRow) << c.name;
            EXPECT_EQ(g.lastRow, e.lastRow) << c.name;
            EXPECT_EQ(g.size, e.size) << c.name;
            EXPECT_EQ(g.frame, e.frame) << c.name;
            EXPECT_EQ(g.leftArrow, e.leftArrow) << c.name;
            EXPECT_EQ(g.rightArrow, e.rightArrow) << c.name;
        }
    }
}

struct Trade {
    int time;
    double price, volume;
    hqcalc::TZrHQRestoreDataItem restore;
    bool loaded;
};

// The day's trades with their restore records; the object holds the loaded.
struct Trades : dealkit::DayRecords<Trade> {
    double Value(std::int32_t id, std::int32_t k) override {
        const Trade* t = At(k);
        if (!t)
            return 0;
        switch (id) {
            case kPartTime:
                return t->time * 100.0;
            case kPartSeq:
                return 1;
            case kPartPrice:
                return t->price;
            case kPartVolume:
                return t->volume;
        }
        return 0;
    }
    hqcalc::TZrHQRestoreDataItem RestoreData(std::int32_t k) override {
        const Trade* t = At(k);
        return t ? t->restore : hqcalc::TZrHQRestoreDataItem{};
    }
};

using SpecificDealFixture = dealkit::VirtualListFixture<TGPSpecificDeal, Trades>;

TEST(SpecificDeal, NarrowGridsDropTheOrderColumns) {
    // Grid 300 wide: W' = 232, B = 51; grid 250 wide: B = 40, order columns go.
    struct Case {
        int host;
        int widths[6];
        bool ordersShown;
    };
    for (const Case& c : {Case{313, {58, 79, 10, 51, 51, 51}, true}, Case{263, {58, 110, 10, 72, 0, 0}, false}}) {
        SpecificDealFixture fx(c.host);
        for (int id = 0; id < 6; ++id)
            EXPECT_EQ(fx.grid().GetColByID(id)->nWidth, c.widths[id]) << c.host << " " << id;
        EXPECT_EQ(fx.grid().GetColByID(4)->bHide, !c.ordersShown);
    }
}

TEST(SpecificDeal, RowsCarryTheOrdersTheirTradesMatched) {
    SpecificDealFixture fx(313);
    hqcalc::TZrHQRestoreDataItem sell{};
    sell.TradeSide = 2;
    sell.TradeQty = 300;
    sell.OfferIndexRef = 7;
    sell.OfferVol = 900;
    sell.BidIndexRef = 11;
    sell.BidVol = 300;  // filled at once
    const int flags[] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        hqcalc::TZrHQRestoreDataItem r = sell;
        r.SellTradeFlag = flags[i];
        r.BidIndexRef = 11 + i;
        fx.source.day.push_back({93000 + i, 10.0 + (i == 1 ? 0.01 : 0), 300, r, true});
    }
    fx.source.day.push_back({93003, 10.0, 50, {}, true});
    fx.list->OnDataUpdate(false);
    auto& g = fx.grid();
    ASSERT_EQ(g.Count(), 4);
    EXPECT_EQ(g.GetItem(0, 4)->strText, "300");
    EXPECT_NE(g.GetItem(0, 4)->crBkgnd, 0u);  // the initiating side's order
    EXPECT_EQ(g.GetItem(0, 5)->crBkgnd, 0u);
    EXPECT_EQ(fx.list->RowOrder(1, 4)->OrderVol, 900);
    EXPECT_EQ(fx.list->RowOrder(1, 4)->VolStatus, 0);
    EXPECT_EQ(fx.list->RowOrder(0, 5)->VolStatus, 4);
    EXPECT_FALSE(fx.list->RowOrder(3, 4).has_value());
    // Painted: the ask order's three trades as one framed group showing its
    // size once; the bid orders, each filled at once, without frames.
    gfx::RecordingCanvas dc(313, 200);
    gfx::Rect rc = g.ControlRect(), inv = rc;
    g.Draw(dc, rc, inv);
    const std::vector<std::string> texts = dc.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "900"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "300"), 6);  // volumes and bid orders
    EXPECT_EQ(dc.opsOf(gfx::OpKind::Rectangle).size(), 1u);
    EXPECT_TRUE(dc.opsOf(gfx::OpKind::Polygon).empty());  // no arrows
    // Price-move arrows against the previous trade.
    EXPECT_EQ(g.GetItem(1, 2)->nImg, 0);
    EXPECT_EQ(g.GetItem(2, 2)->nImg, 1);
    EXPECT_EQ(g.GetItem(3, 2)->nImg, -1);
}

TEST(SpecificDeal, ScrollingIntoUnloadedTradesAsksForThemAndTheirRestoreRecords) {
    SpecificDealFixture fx(313);
    for (int i = 0; i < 200; ++i)
        fx.source.day.push_back({93000 + i / 3, 10, 100, {}, i >= 150});
    fx.list->OnDataUpdate(false);
    auto* bar = fx.list->ScrollBar();
    const int page = bar->Page();
    ASSERT_GT(page, 0);
    EXPECT_EQ(bar->Range(), 200);
    // The first request after becoming visible asks for both with (0, 0).
    fx.list->OnChangeVisible(true);
    fx.frame.net.sent.clear();
    fx.Tick(5);
    EXPECT_EQ(fx.frame.net.sent, (std::vector<std::vector<int>>{{7, 0, 0}, {9, 0, 0}}));
    // Scrolled into the unloaded part: placeholders with their numbers,
    // then both kinds for the rows around the view.
    bar->SetPos(40);
    bar->LineMove(1);
    fx.frame.net.sent.clear();
    fx.Tick(1);  // the rows follow the bar at once
    EXPECT_EQ(fx.grid().GetItem(0, 0)->strText, "00:00:00");
    EXPECT_TRUE(fx.frame.net.sent.empty());
    fx.Tick(4);
    EXPECT_EQ(fx.frame.net.sent, (std::vector<std::vector<int>>{{7, 36, 41 + page + 4}, {9, 36, 41 + page + 4}}));
    EXPECT_EQ(fx.grid().GetItem(0, 0)->lParam, 41u);
}

}  // namespace
}  // namespace quotes::widgets
