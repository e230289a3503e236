/*
 * Checks the rules behind the scrolling news list as plain functions on values: merging a delivery
 * into the kept rows, the text of the date cell, the zoom steps and the address opened by a click.
 * MergeNewsDelivery changes both the list and the latest id through its arguments, while the
 * others return their result, so the tests mostly compare tables of inputs and outputs.
 */
#include <gtest/gtest.h>

#include "quotes/news/NimraScrollNewsModel.h"

using namespace quotes::news;

namespace {

// Keeps the order given, so the callers must write the ids newest first, as the merge expects
// them.
TGPScrollNewsList items(std::initializer_list<int> ids) {
    TGPScrollNewsList list;
    for (int id : ids) {
        TGPScrollNewsItem item;
        item.ID = id;
        item.Title = "t" + std::to_string(id);
        list.push_back(item);
    }
    return list;
}

std::vector<int> ids(const TGPScrollNewsList& list) {
    std::vector<int> r;
    for (const auto& i : list)
        r.push_back(i.ID);
    return r;
}

}  // namespace

TEST(ScrollNewsModel, DeliveriesFillTheRoomNewestFirst) {
    struct Case {
        const char* what;
        TGPScrollNewsList kept, delivery;
        int room;
        std::vector<int> shown;
        int latest;
    };
    // In the first case the 4 delivered rows leave 5 - 4 = 1 row, which goes to the newest kept
    // id, 3; ids 2 and 1 fall off the end.
    const Case cases[] = {
        {"4 delivered onto 3 kept in 5 rows: the 4 and the newest kept",
         items({3, 2, 1}),
         items({7, 6, 5, 4}),
         5,
         {7, 6, 5, 4, 3},
         7},
        {"7 delivered: the first 5", items({3, 2, 1}), items({10, 9, 8, 7, 6, 5, 4}), 5, {10, 9, 8, 7, 6}, 10},
        {"room for all", items({2, 1}), items({3}), 5, {3, 2, 1}, 3},
        {"an empty delivery keeps the rows and the highlight", items({2, 1}), {}, 5, {2, 1}, 99},
        {"no room", items({2, 1}), items({3}), 0, {}, 99},
    };
    for (const Case& c : cases) {
        TGPScrollNewsList kept = c.kept;
        // 99 is in none of the lists, so finding it afterwards shows that the merge left the
        // latest id alone.
        std::int32_t latest = 99;
        MergeNewsDelivery(kept, c.delivery, c.room, latest);
        EXPECT_EQ(ids(kept), c.shown) << c.what;
        EXPECT_EQ(latest, c.latest) << c.what;
    }
}

TEST(ScrollNewsModel, DateCellShowsTimeTodayAndMonthDayOtherwise) {
    // With true the function gives the date part behind a blank. NewsDateCell needs it in exactly
    // this form to recognise items of the same day.
    const std::string today = FormatNewsTime("2024-01-05 00:00:00", true);
    EXPECT_EQ(today, " 2024-01-05");
    const std::pair<const char*, const char*> cases[] = {
        {"2024-01-05 10:30:00", " 10:30"},
        {"2024-01-04 10:30:00", " 01-04"},
        {"2024-01-05", " 01-05"},  // too short for a time
        {"", " "},
    };
    for (const auto& [date, cell] : cases) {
        TGPScrollNewsItem item;
        item.NewsDate = date;
        EXPECT_EQ(NewsDateCell(item, today), cell) << date;
    }
    // Text too short to hold a date gives a single blank, not an error.
    EXPECT_EQ(FormatNewsTime("short", false), " ");
}

TEST(ScrollNewsModel, ZoomStepsStopAtTheFontBounds) {
    // Sizes are rounded up to whole numbers, not to the nearest: 18.9 and 18.1 would both give 19.
    EXPECT_EQ(ScaleSize(15, 1.0), 15);
    EXPECT_EQ(ScaleSize(15, 1.1), 17);  // 16.5 up
    EXPECT_EQ(ScaleSize(21, 0.9), 19);  // 18.9 up
    // Shrinking from 15: 13.5 -> 14, 12.15 -> 13, 10.9 -> 11 (f was 13 > 12),
    // then 11 <= 12 stops.
    double rate = 1.0;
    int steps = 0;
    // At a bound the function returns the rate it was given, unchanged, so comparing doubles with
    // != ends the loop reliably.
    for (double next; (next = NextFontChangeRate(rate, 15, true)) != rate; rate = next)
        ++steps;
    EXPECT_EQ(steps, 3);
    EXPECT_LE(ScaleSize(15, rate), 12);
    rate = 1.0;
    for (double next; (next = NextFontChangeRate(rate, 15, false)) != rate; rate = next)
        ;
    EXPECT_GE(ScaleSize(15, rate), 80);
    // Growth stops at the first size of 80 or more. From 15 that is step 18 (83.4, so 84); one
    // step earlier it is 75.8, so 76.
    EXPECT_LT(ScaleSize(15, rate / 1.1), 80);
}

TEST(ScrollNewsModel, OnlyWebAddressesOpenAndUserTypesFiveAndSixAreAdded) {
    const struct {
        const char* url;
        const char* type;
        // Holds no value when the address must not open a page.
        std::optional<std::string> opened;
    } cases[] = {
        {"http://n.example/a?id=1", "5", "http://n.example/a?id=1&usertype=5"},
        {"https://n.example/a?id=1", "6", "https://n.example/a?id=1&usertype=6"},
        {"HTTP://n.example/a", "1", "HTTP://n.example/a"},
        {"file:///etc/passwd", "1", std::nullopt},
        {"javascript:alert(1)", "1", std::nullopt},
        {"n.example/a", "1", std::nullopt},
        {"http:///nohost", "1", std::nullopt},
        {"http://n.example/a b", "1", std::nullopt},
        {"", "5", std::nullopt},
    };
    // The scheme is matched without regard to case and the address keeps its spelling. A missing
    // host or a blank inside is enough to refuse it.
    for (const auto& c : cases)
        EXPECT_EQ(NewsPageAddress(c.url, c.type), c.opened) << c.url;
}
