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
