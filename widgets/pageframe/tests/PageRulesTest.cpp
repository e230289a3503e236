// Page look-up by market and paging through the sector's codes.

#include "widgets/pageframe/PageRules.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

TEST(PageRules, MarketsAndTypes) {
    const std::vector<TPageMarkets> pages = {
        {{"A.SH", "A.SZ"}, 0},  // report page of the A-share group
        {{"A.SH", "A.SZ"}, 1},  // its minute page
        {{"A.SH", "A.SZ"}, 2},  // its K-line page
        {{"HK"}, 1},
    };
    EXPECT_EQ(PageByMarketAndType(pages, "A.SZ", 2), 2u);
    EXPECT_EQ(PageByMarketAndType(pages, "HK", 2), 3u);  // any type of the market
    EXPECT_EQ(PageByMarketAndType(pages, "a.sz", 0), std::nullopt);
    EXPECT_EQ(PageByMarketListAndType(pages, {"A.SH", "A.SZ"}, 1), 1u);
    EXPECT_EQ(PageByMarketListAndType(pages, {"A.SZ", "A.SH"}, 1), std::nullopt);
    EXPECT_FALSE(EqualStringListKeys({}, {}));
    EXPECT_TRUE(EqualStringListKeys({"x"}, {"x"}));
}

TEST(PageRules, PagingWrapsAndPassesOverUnknownCodes) {
    const std::vector<std::string> codes = {"a", "b", "c"};
    const auto all = [](const std::string&) { return true; };
    EXPECT_EQ(PageThroughCodes(codes, "c", true, all), "a");   // Page Down on the last shows the first
    EXPECT_EQ(PageThroughCodes(codes, "a", false, all), "c");  // Page Up on the first shows the last
    EXPECT_EQ(PageThroughCodes(codes, "b", true, all), "c");
    EXPECT_EQ(PageThroughCodes(codes, "zz", false, all), "a");  // not in the list: the first
    const auto noB = [](const std::string& c) { return c != "b"; };
    EXPECT_EQ(PageThroughCodes(codes, "a", true, noB), "c");
    EXPECT_EQ(PageThroughCodes(codes, "c", false, noB), "a");
    int asked = 0;
    EXPECT_EQ(PageThroughCodes(codes, "a", true,
                               [&](const std::string&) {
                                   ++asked;
                                   return false;
                               }),
              std::nullopt);
    EXPECT_EQ(asked, 3);  // once round the list
    EXPECT_EQ(PageThroughCodes({}, "a", true, all), std::nullopt);
}

}  // namespace
}  // namespace widgets::test
