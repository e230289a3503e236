// Page addresses from servers and where their pages open.

#include "quotes/special/PagePlacement.h"
#include "quotes/special/SpecialServices.h"

#include <gtest/gtest.h>

namespace quotes::special::test {
namespace {

TEST(PagePlacementTest, OnlyWebAddressesOpen) {
    for (const char* ok : {"http://r/1", "HTTPS://host/page?a=1", "Http://x"})
        EXPECT_TRUE(IsOpenableAddress(ok)) << ok;
    for (const char* bad :
         {"", "http://", "file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "ftp://host/x", " http://x"})
        EXPECT_FALSE(IsOpenableAddress(bad)) << bad;
}

TEST(PagePlacementTest, SmallWindowCentredLargeSpansTheMonitor) {
    // The monitor begins at x 1920, so a placement that forgot to add the monitor's own Left would
    // show up here.
    const TPageRect monitor{1920, 0, 1921, 1080};
    const TPageRect small = PagePlacement(monitor, true);
    EXPECT_EQ(small.Left, 1920 + 570);  // (1921 - 780) / 2 truncated
    EXPECT_EQ(small.Top, 240);
    EXPECT_EQ(small.Width, 780);
    EXPECT_EQ(small.Height, 600);
    // The large page takes the whole width but is not centred vertically: centring would give
    // (1080 - 960) / 2 = 60, while Top is 90 and the page ends at 1050.
    const TPageRect large = PagePlacement(monitor, false);
    EXPECT_EQ(large.Left, 1920);
    EXPECT_EQ(large.Top, 90);
    EXPECT_EQ(large.Width, 1921);
    EXPECT_EQ(large.Height, 960);
}

TEST(PagePlacementTest, ServerPagesOpenOnlyWhenSafe) {
    TSpecialServices services;
    std::vector<std::string> opened, logs;
    int left = 0, width = 0;
    services.FrameMonitor = [](int& l, int& t, int& w, int& h) { l = 0, t = 0, w = 1920, h = 1080; };
    services.OpenPage = [&](const std::string& url, int l, int, int w, int) {
        opened.push_back(url);
        left = l, width = w;
    };
    services.Log = [&](const std::string&, const std::string& text) { logs.push_back(text); };
    // An empty address is refused silently; a non-empty address that may not open is refused too,
    // but leaves one log line.
    EXPECT_FALSE(OpenServerPage(services, "", true));
    EXPECT_TRUE(logs.empty());
    EXPECT_FALSE(OpenServerPage(services, "file:///home/x", true));
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(OpenServerPage(services, "http://r/1", true));
    EXPECT_EQ(left, 570);
    EXPECT_EQ(width, 780);
    ASSERT_TRUE(OpenServerPage(services, "https://r/new", false));
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://r/1", "https://r/new"}));
}

TEST(PagePlacementTest, CellRules) {
    // An empty or unknown rating shares kind 0 with "3", so callers cannot tell them apart by the
    // kind.
    struct Case {
        const char* rating;
        int kind;
    } ratings[] = {{"1", 1}, {"2", 1}, {"3", 0}, {"4", -1}, {"5", -1}, {"", 0}, {"6", 0}};
    for (const Case& c : ratings)
        EXPECT_EQ(RatingColorKind(c.rating), c.kind) << c.rating;
    // The same variable goes through all three calls. The last one has to overwrite the -1 left by
    // the second, which shows that kind is set even when no arrow is returned.
    int kind = 7;
    EXPECT_EQ(RateDirectionArrow("调高", kind), " ↑");
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(RateDirectionArrow("调低", kind), " ↓");
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(RateDirectionArrow("维持", kind), "");
    EXPECT_EQ(kind, 0);
    // Ranks 2 and 3 share image 1, ranks 4 and 5 share image 2, and everything else gives -1.
    struct Rank {
        const char* order;
        int image;
    } ranks[] = {{"1", 0}, {"2", 1}, {"3", 1}, {"4", 2}, {"5", 2}, {"6", -1}, {"", -1}};
    for (const Rank& r : ranks)
        EXPECT_EQ(ResearcherRankImage(r.order), r.image) << r.order;
}

}  // namespace
}  // namespace quotes::special::test
