// Feed texts on the pages' HTML: escaped, cut down, scripts forbidden.
#include <gtest/gtest.h>

#include "news/uZrFeedHtml.h"

namespace news {
namespace {

TEST(FeedHtml, DescriptionsKeepOnlyHarmlessMarkup) {
    const struct {
        const char* in;
        const char* want;
    } cases[] = {
        {"<p>Rates <b>up</b></p>", "<p>Rates <b>up</b></p>"},
        {"a<script>alert(1)</script>b", "ab"},
        {"a<SCRIPT src=x></SCRIPT>b", "ab"},
        {"<img src=x onerror=alert(1)>text", "text"},
        {"<p onclick=\"x()\" style=\"a\">t</p>", "<p>t</p>"},
        {"<a href=\"javascript:alert(1)\">x</a>", "<a>x</a>"},
        {"<a href='https://e.org/a?b=1&c=2'>x</a>",
         "<a href=\"https://e.org/a?b=1&amp;c=2\" target=\"_blank\" rel=\"noopener noreferrer\">x</a>"},
        {"<iframe src=http://e.org></iframe>ok", "ok"},
        {"1 < 2 and 3 > 2", "1 &lt; 2 and 3 &gt; 2"},
        {"<style>body{}</style>t", "t"},
        {"open <script>never closed", "open "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SanitizeFeedHtml(c.in), c.want) << c.in;
}

TEST(FeedHtml, TitlesAndLinksAreEscaped) {
    EXPECT_EQ(HtmlEscape("<b>\"A&B\"</b>'"), "&lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt;&#39;");
    EXPECT_EQ(SafeLink("javascript:alert(1)"), "");
    EXPECT_EQ(SafeLink("file:///etc/passwd"), "");
    EXPECT_EQ(SafeLink(" HTTP://e.org/\"x "), "HTTP://e.org/&quot;x");
    const std::string head = FeedPageHead("<title>");
    EXPECT_NE(head.find("script-src 'none'"), std::string::npos);
    EXPECT_NE(head.find("&lt;title&gt;"), std::string::npos);
}

}  // namespace
}  // namespace news
