#include <gtest/gtest.h>

#include "core/url/ServerAddress.h"

using namespace core::url;

TEST(ServerAddressTest, OnlyPlainHttpIsStripped) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://1.2.3.4:8080", "1.2.3.4:8080"},
        {"HTTP://host", "host"},
        {"1.2.3.4:8080", "1.2.3.4:8080"},
        {"https://host:443", "https://host:443"},
        {"", ""},
        {"http://", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripHttpPrefix(c.in), c.out) << c.in;
}

TEST(ServerAddressTest, UrlsKeepASecuredScheme) {
    EXPECT_EQ(UrlOnAddress(StripHttpPrefix("http://n:80"), "/zelmnet/Bulletin/help/a.htm"),
              "http://n:80/zelmnet/Bulletin/help/a.htm");
    EXPECT_EQ(UrlOnAddress(StripHttpPrefix("https://n"), "/x"), "https://n/x");
}

TEST(ServerAddressTest, TheUrlPathIsTheUpperCasedRestFromTheFirstSlash) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://host/Pelmo/DataBroker.aspx?groupname=stock", "/PELMO/DATABROKER.ASPX?GROUPNAME=STOCK"},
        {"http://host:8080", "HOST:8080"},
        {"https://host/a", "/A"},
        {"host/x/y", "/X/Y"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetURLPath(c.in), c.out) << c.in;
}

TEST(ServerAddressTest, SplitUrlNamesEveryPart) {
    struct Case {
        const char* in;
        TUrlParts out;
    } cases[] = {
        {"http://h:8080/a\\b/doc.aspx?x=1#top", {"http", "h", "8080", "/a/b/", "doc.aspx?x=1", "top"}},
        {"https://host/doc.htm", {"https", "host", "", "/", "doc.htm", ""}},
        {"http://h.cn:81/a/b/c.php?x=1#top", {"http", "h.cn", "81", "/a/b/", "c.php?x=1", "top"}},
        {"http://h.cn\\a\\d.htm", {"http", "h.cn", "", "/a/", "d.htm", ""}},
        {"http://host", {"http", "host", "", "/", "", ""}},
        // Without "://" the path ends at the last slash and gets its leading one.
        {"a/b/c.aspx#m", {"", "", "", "/a/b/", "c.aspx", "m"}},
        {"c.aspx", {"", "", "", "/", "c.aspx", ""}},
        {"", {"", "", "", "/", "", ""}},
        // A character whose code page 936 form ends in the backslash's byte stays whole.
        {"http://h/数据\\乗/a.htm", {"http", "h", "", "/数据/乗/", "a.htm", ""}},
    };
    for (const Case& c : cases) {
        const TUrlParts p = SplitUrl(c.in);
        EXPECT_EQ(p.Protocol, c.out.Protocol) << c.in;
        EXPECT_EQ(p.Host, c.out.Host) << c.in;
        EXPECT_EQ(p.Port, c.out.Port) << c.in;
        EXPECT_EQ(p.Path, c.out.Path) << c.in;
        EXPECT_EQ(p.Document, c.out.Document) << c.in;
        EXPECT_EQ(p.Bookmark, c.out.Bookmark) << c.in;
    }
}

// The one test of whether a link may be opened.
TEST(ServerAddress, OnlyAbsoluteWebAddressesWithAHostAreWebAddresses) {
    for (const char* ok : {"http://r/1", "HTTPS://host/page?a=1", "Http://x", "https://h:8443", "http://h#top"})
        EXPECT_TRUE(core::url::IsWebAddress(ok)) << ok;
    for (const char* bad : {"", "http://", "https:///path", "http://:80/x", "http://@h/", "file:///etc/passwd",
                            "javascript:alert(1)", "/usr/bin/xterm", "ftp://host/x", " http://x", "http://h/a b",
                            "http://h/\x7f", "http://h/\nx", "xhttp://h", "h/http://x"})
        EXPECT_FALSE(core::url::IsWebAddress(bad)) << bad;
}

// What a link of a page's grid may open on the desktop: web and mail
// addresses, nothing that merely names a scheme.
TEST(ServerAddress, OpenableLinksAreWebAndMailAddresses) {
    for (const char* ok : {"http://www.x.com", "HTTPS://x/a", "mailto:a@b.c", "MAILTO:a@b.c"})
        EXPECT_TRUE(core::url::IsOpenableLink(ok)) << ok;
    for (const char* bad : {"", "mailto:", "mailto:a b@c", "file:///etc/passwd#HTTP:", "javascript:alert(1)//http://",
                            "cmd.exe HTTP://x", "http://", "http://h/a b"})
        EXPECT_FALSE(core::url::IsOpenableLink(bad)) << bad;
}
