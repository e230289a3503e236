/*
 * Checks how a list of queued orders becomes rows of cells with text, colours and hints, and how
 * the queue's title is formed. The layout functions are called directly, without a frame or a
 * window. They take the number formats as callables, so each test supplies simple ones and
 * controls exactly what text a size yields. The count and sum that the layout returns are handed
 * on to the title.
 */
#include "quotes/widgets/OrderQueueLayout.h"
#include "testkit/NumberTexts.h"

#include <gtest/gtest.h>

#include <vector>

namespace quotes::widgets {
namespace {

// Cuts off the fraction and adds no grouping, so the expected texts are the bare numbers.
std::string Plain(double v) { return std::to_string(static_cast<long long>(v)); }

// Gives n equal orders with change flag 1, which the layout counts, unlike withdrawn ones with
// flag -1.
std::vector<TQueueOrder> NewOrders(int n, int size = 100) {
    return std::vector<TQueueOrder>(n, TQueueOrder{size, 1, 0});
}

TEST(OrderQueueLayout, CellsPerRowFromTheWidth) {
    // Thirteen orders at seven a row fill one row and leave six cells in the second.
    const auto q = BuildOrderQueue(600, NewOrders(13), false, Plain, Plain);
    EXPECT_EQ(q.cols, 7);
    EXPECT_EQ(q.cellWidth, 39);
    ASSERT_EQ(q.rows.size(), 2u);
    EXPECT_EQ(q.rows[0].size(), 7u);
    EXPECT_EQ(q.rows[1].size(), 6u);
    EXPECT_EQ(q.counted, 13);
    // Narrow panes still get one column.
    EXPECT_EQ(BuildOrderQueue(10, NewOrders(3), false, Plain, Plain).cols, 1);
}

TEST(OrderQueueLayout, StopsAtFiftyCountedOrders) {
    // 70 new orders, 7 a row: 49 in seven rows, the 50th, then "...".
    auto q = BuildOrderQueue(600, NewOrders(70), true, Plain, Plain);
    // The last row holds only the 50th order and the dots, which take a cell but are not counted.
    ASSERT_EQ(q.rows.size(), 8u);
    ASSERT_EQ(q.rows[7].size(), 2u);
    EXPECT_EQ(q.rows[7][1].text, "...");
    EXPECT_EQ(q.counted, 50);

    // The 50th counted order closes a row: the queue ends there, no "...".
    // Six withdrawn orders are shown but not counted: 56 cells hold 50.
    std::vector<TQueueOrder> orders = NewOrders(60);
    // With six orders not counted, the 50th counted one is cell 56 = 8 * 7, exactly the end of the
    // eighth row.
    for (int k = 0; k < 6; ++k)
        orders[k].ChangeFlag = -1;
    q = BuildOrderQueue(600, orders, true, Plain, Plain);
    ASSERT_EQ(q.rows.size(), 8u);
    EXPECT_EQ(q.rows[7].size(), 7u);
    EXPECT_EQ(q.rows[7].back().text, "100");
    EXPECT_EQ(q.counted, 50);
}

TEST(OrderQueueLayout, ColoursBySizeAndWhatHappened) {
    struct Case {
        TQueueOrder order;
        bool ask;
        TQueueBack back;
        TQueueText color;
        bool hint;
    };
    // The cases fix which rule wins. A very large size beats the colour of a new order, but a
    // withdrawal or a full trade beats any size: 600000 shows as VeryLarge with flag 1, as Recede
    // with -1 and as Success with 2. The side matters for 120000, which has one background for
    // asks and another for bids.
    const Case cases[] = {
        {{120000, 0, 0}, true, TQueueBack::LargeAsk, TQueueText::Side, false},
        {{120000, 0, 0}, false, TQueueBack::LargeBuy, TQueueText::Side, false},
        {{600000, 1, 0}, false, TQueueBack::VeryLarge, TQueueText::Side, false},
        {{600000, -1, 0}, true, TQueueBack::Recede, TQueueText::Recede, false},
        {{600000, 2, 0}, true, TQueueBack::Success, TQueueText::Success, false},
        {{300, 3, 100}, true, TQueueBack::Plain, TQueueText::Side, true},
        {{300, 1, 0}, true, TQueueBack::Add, TQueueText::Side, false},
    };
    for (const Case& c : cases) {
        const auto q = BuildOrderQueue(600, std::span(&c.order, 1), c.ask, Plain, Plain);
        ASSERT_EQ(q.rows.size(), 1u);
        const TQueueCell& cell = q.rows[0][0];
        EXPECT_EQ(cell.back, c.back) << c.order.Count << " " << c.order.ChangeFlag;
        EXPECT_EQ(cell.color, c.color) << c.order.ChangeFlag;
        EXPECT_EQ(!cell.hint.empty(), c.hint) << c.order.ChangeFlag;
    }
    const TQueueOrder partly{300, 3, 100};
    // The hint shows the order's third value, the 100 traded, not its size of 300.
    EXPECT_EQ(BuildOrderQueue(600, std::span(&partly, 1), true, Plain, Plain).rows[0][0].hint, "成交100");
}

TEST(OrderQueueLayout, SizesShownAsZeroUseTheMinimumFormat) {
    const TQueueOrder small{40, 0, 0};
    auto inHundreds = [](double v) { return std::to_string(static_cast<long long>(v / 100)); };
    auto minimum = [](double v) { return "0." + std::to_string(static_cast<long long>(v)); };
    // 40 / 100 is cut to "0", so the second format is used instead and gives "0." followed by 40.
    EXPECT_EQ(BuildOrderQueue(600, std::span(&small, 1), true, inHundreds, minimum).rows[0][0].text, "0.40");
}

// Whether a size shows as 0 is read from its text as every reader of
// numbers reads it (a text that is no number shows 0), the digits' grouping
// aside; in the one-sided queue a minimum that reads as 0.5 or more is "1".
TEST(OrderQueueLayout, ASizesTextReadsAsTheSharedTableSays) {
    // The size stays at 40 and the formats ignore it, so the outcome depends on the text alone.
    const TQueueOrder order{40, 0, 0};
    const auto minimum = [](double) { return std::string("min"); };
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        // Texts with a comma are left out because the layout drops grouping before reading; the
        // "1,234" below covers that.
        if (c.text.find(',') != std::string_view::npos)
            continue;
        const auto shown = [&](double) { return std::string(c.text); };
        const bool zero = c.value.value_or(0) == 0;
        EXPECT_EQ(BuildOrderQueue(600, std::span(&order, 1), true, shown, minimum).rows[0][0].text,
                  zero ? "min" : std::string(c.text))
            << "'" << c.text << "'";
        // The first format returns "0" for any size, which forces the minimum format, here the
        // text under test, to be used.
        const auto rows = BuildConsignQueue(
            std::span(&order, 1), true, [](double) { return std::string("0"); }, shown);
        EXPECT_EQ(rows[0][0].text, c.value.value_or(0) >= 0.5 ? "1" : std::string(c.text)) << "'" << c.text << "'";
    }
    const auto grouped = [](double) { return std::string("1,234"); };
    EXPECT_EQ(BuildOrderQueue(600, std::span(&order, 1), true, grouped, minimum).rows[0][0].text, "1,234");
}

TEST(OrderQueueLayout, TitleWithCountAndAverage) {
    const std::vector<TQueueOrder> orders = {{300, 0, 0}, {200, 0, 0}, {100, 0, 0}, {400, 0, 0}};
    const auto q = BuildOrderQueue(600, orders, true, Plain, Plain);
    // The sizes add up to 1000, and 1000 / 4 orders gives the average of 250.
    EXPECT_EQ(OrderQueueTitle(true, 4, q.counted, q.sum, Plain), "委卖队列(4笔,250手/笔)");
    EXPECT_EQ(OrderQueueTitle(false, 0, 0, 0, Plain), "委买队列");
    // With no order counted there is no average to form, so the title stays bare even though the
    // total is 3.
    EXPECT_EQ(OrderQueueTitle(true, 3, 0, 0, Plain), "委卖队列");
    EXPECT_TRUE(BuildOrderQueue(600, {}, true, Plain, Plain).rows.empty());
}

}  // namespace
}  // namespace quotes::widgets
