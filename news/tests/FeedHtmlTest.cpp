// Feed texts on the pages' HTML: escaped, cut down, scripts forbidden.
#include <gtest/gtest.h>

#include "news/uZrFeedHtml.h"

namespace news {
namespace {

// A server page as a reader sees it: text only, nothing of its scripts.
TEST(FeedHtml, PagesReadAsPlainText) {
    // The pairs cover one rule each: block ends and line breaks become newlines, runs of blanks
    // shrink to one outside preformatted text, unknown entities stay as written, and a null
    // character reference gives nothing. A "less than" sign that opens no complete tag is kept as
    // text, while a script that is never closed takes the rest of the page with it.
    const struct {
        const char* in;
        const char* want;
    } cases[] = {
        {"<html><head><title>T</title><script>var x='<p>';</script></head><body><p>一段</p><p>二段</p></body></html>",
         "一段\n二段"},
        {"a<br>b<br/>c", "a\nb\nc"},
        {"  many \n\t blanks  ", "many blanks"},
        {"<p>x</p><p></p><p></p><p>y</p>", "x\ny"},
        {"a<br><br><br>b", "a\n\nb"},
        {"&lt;b&gt; &amp; &quot;q&quot; &#20013;&#x6587; &nbsp;&unknown; &#0;", "<b> & \"q\" 中文  &unknown;"},
        {"<style>p{}</style><noscript>enable</noscript>t<iframe src=x>f</iframe>", "t"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc"},
        {"<pre>x  y\nz</pre>", "x  y\nz"},
        {"1 < 2 and <unclosed", "1 < 2 and <unclosed"},
        {"<p>open <script>never closed", "open"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlToPlainText(c.in, 1000), c.want) << c.in;
    // The cap keeps whole characters.
    EXPECT_EQ(HtmlToPlainText("<p>中文字</p>", 7), "中文");
}

TEST(FeedHtml, PageBytesFollowTheirCharset) {
    const std::string gbk = "\xD6\xD0\xCE\xC4";  // 中文 in code page 936
    EXPECT_EQ(PageBytesToUtf8(gbk, "text/html; charset=GB2312"), "中文");
    // Without a header the charset named in the page's own meta element decides; the tag itself
    // comes through unchanged.
    EXPECT_EQ(PageBytesToUtf8("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">" + gbk, ""),
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">中文");
    EXPECT_EQ(PageBytesToUtf8("<meta charset=\"utf-8\">中文", ""), "<meta charset=\"utf-8\">中文");
    // Undeclared: UTF-8 when it is valid, else code page 936.
    EXPECT_EQ(PageBytesToUtf8("中文", ""), "中文");
    EXPECT_EQ(PageBytesToUtf8(gbk, ""), "中文");
    // The header claims UTF-8, but these bytes are not valid UTF-8, so the declaration is
    // overruled and code page 936 is used.
    EXPECT_EQ(PageBytesToUtf8(gbk, "text/html; charset=utf-8"), "中文");
}

TEST(FeedHtml, DescriptionsKeepOnlyHarmlessMarkup) {
    // Scripts, styles and frames go with their content, and images go as a whole. Permitted tags
    // stay but lose their handlers and styles. A link keeps its text even when its address is
    // refused, and an accepted address gets its ampersand escaped and the two attributes for
    // opening a new window.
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
    // All five characters that matter in text and in attribute values of either quoting are
    // replaced.
    EXPECT_EQ(HtmlEscape("<b>\"A&B\"</b>'"), "&lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt;&#39;");
    // A refused scheme gives an empty string, which callers can test for.
    EXPECT_EQ(SafeLink("javascript:alert(1)"), "");
    EXPECT_EQ(SafeLink("file:///etc/passwd"), "");
    // The scheme is compared without regard to case and the outer blanks are trimmed. The quote is
    // escaped, so the address cannot end the attribute it is put into.
    EXPECT_EQ(SafeLink(" HTTP://e.org/\"x "), "HTTP://e.org/&quot;x");
    // The title given is itself a tag name, so an unescaped one would break the head.
    const std::string head = FeedPageHead("<title>");
    EXPECT_NE(head.find("script-src 'none'"), std::string::npos);
    EXPECT_NE(head.find("&lt;title&gt;"), std::string::npos);
}

}  // namespace
}  // namespace news
