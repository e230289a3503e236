// The channel and item pages: at most 100 blocks, texts escaped, links only
// when http(s), descriptions cut down, no scripts.
#include <gtest/gtest.h>

#include "news/uZrFeedPages.h"

namespace news {
namespace {

// Builds whole pages from TZrFeedBlock values and searches the resulting HTML as plain text. Count
// tells how often a piece of markup occurs, which is how the limit on blocks is measured; the
// other checks look for a piece that must be there or must not. No browser is involved, so the
// tests prove what the page says and not how it looks.
std::size_t Count(const std::string& AText, const std::string& APart) {
    std::size_t n = 0;
    for (std::size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1))
        ++n;
    return n;
}

TEST(FeedPages, AChannelPageShowsTheFirstHundredBlocks) {
    std::vector<TZrFeedBlock> blocks;
    // Titles run from T0 to T149, so with a limit of 100 the last one shown is T99 and the first
    // one left out is T100.
    for (int i = 0; i < 150; ++i)
        blocks.push_back({"T" + std::to_string(i), "http://x/" + std::to_string(i), "ETNET", "2024-01-05 09:30:00",
                          "<p>d</p>", true});
    const std::string page = FeedChannelPage("港股-即时", blocks);
    EXPECT_EQ(Count(page, "<div id='block'>"), 100u);
    EXPECT_NE(page.find("<div id='channel'>港股-即时</div>"), std::string::npos);
    // The title stands directly before a closing link tag, so this also shows that an http address
    // made it a link.
    EXPECT_NE(page.find(">T99</a>"), std::string::npos);
    EXPECT_EQ(page.find(">T100<"), std::string::npos);
    EXPECT_NE(page.find("script-src 'none'"), std::string::npos);
    EXPECT_NE(page.find(".tree #channel{"), std::string::npos);
    // A channel without news still gives a page, just one without blocks.
    EXPECT_TRUE(FeedChannelPage("x", {}).find("<div id='block'>") == std::string::npos);
}

TEST(FeedPages, FeedTextCannotBecomeMarkupOrScript) {
    // The title, link, author and description each carry something that has to be made harmless in
    // its own way: escaped, dropped, escaped and cut down.
    const TZrFeedBlock evil{"<img src=x onerror=alert(1)>",
                            "javascript:alert(1)",
                            "a&b",
                            "2024",
                            "<script>alert(2)</script><b onclick=\"x\">ok</b>",
                            true};
    const std::string page = FeedItemPage(evil);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_EQ(page.find("javascript:"), std::string::npos);
    // The script's text must go as well as its tag, or it would show up as words on the page.
    EXPECT_EQ(page.find("alert(2)"), std::string::npos);
    EXPECT_EQ(page.find("onclick"), std::string::npos);
    EXPECT_NE(page.find("&lt;img"), std::string::npos);
    EXPECT_NE(page.find("<b>ok</b>"), std::string::npos);
    EXPECT_NE(page.find("a&amp;b"), std::string::npos);
    // A plain title keeps its "阅读全文" link when one is given.
    const std::string plain = FeedItemPage({"T", "", "", "", "", true}, "https://x/1");
    EXPECT_NE(plain.find("<div id='title'>T</div>"), std::string::npos);
    EXPECT_NE(plain.find("href=\"https://x/1\""), std::string::npos);
}

}  // namespace
}  // namespace news
