// Foreign feeds over loopback http and https: the address kept as written,
// redirects followed within http(s), no session header, TLS verified.
#include <gtest/gtest.h>

#include "core/http/SessionHeader.h"
#include "news/uZrDJNFeedClient.h"
#include "testkit/HttpServer.h"
#include "testkit/TestCa.h"

namespace news {
namespace {

constexpr const char* kFeed = "<rss version=\"2.0\"><channel><item><title>A</title></item></channel></rss>";

// The alias comes back as the list spells it, whatever the case of the address, and the scheme may
// be missing. Only the host counts: in the third address NEWSSERVER is part of the path.
TEST(DJNFeedClient, SessionAliasesAreRecognised) {
    const std::vector<std::string> aliases{"NEWSSERVER", "MARVEKNEWSSERVER"};
    EXPECT_EQ(FeedOnSessionAlias("http://NEWSSERVER/rss/a.xml", aliases), "NEWSSERVER");
    EXPECT_EQ(FeedOnSessionAlias("newsserver/rss/a.xml", aliases), "NEWSSERVER");
    EXPECT_EQ(FeedOnSessionAlias("https://feeds.example.org/NEWSSERVER", aliases), "");
    EXPECT_EQ(FeedOnSessionAlias("http://127.0.0.1:80/x", aliases), "");
}

TEST(DJNFeedClient, AForeignFeedKeepsItsCaseAndSeesNoSession) {
    testkit::TestCa ca;
    testkit::HttpServer server(ca);
    server.answer("GET", "/Feeds/Market.RSS", testkit::HttpAnswer{.body = kFeed, .contentType = "application/rss+xml"});
    server.redirect("/old.rss", "/Feeds/Market.RSS");
    server.start();
    TZrFeedClientSettings settings;
    settings.CaFile = ca.caFile().string();
    std::string error;
    // On failure value_or puts the error text in place of the body, so the mismatch shows the
    // reason.
    EXPECT_EQ(DownloadForeignFeed(server.url("/Feeds/Market.RSS"), settings, &error).value_or(error), kFeed);
    EXPECT_EQ(DownloadForeignFeed(server.url("/old.rss"), settings, &error).value_or(error), kFeed);
    EXPECT_FALSE(DownloadForeignFeed(server.url("/feeds/market.rss"), settings, &error));
    // The recorded requests include the redirected fetch, so the header must be absent after a
    // redirect as well.
    for (const testkit::HttpRequest& r : server.requests())
        EXPECT_FALSE(r.hasHeader(core::kSessionHeaderName)) << r.target;
    // Without the test authority the certificate is refused.
    EXPECT_FALSE(DownloadForeignFeed(server.url("/Feeds/Market.RSS"), {}, &error));
    // The answer is capped.
    settings.MaxBytes = 10;
    // The authority is still set here, so the limit of 10 bytes, far below the length of kFeed, is
    // what makes this fail.
    EXPECT_FALSE(DownloadForeignFeed(server.url("/Feeds/Market.RSS"), settings, &error));
    server.stop();
}

}  // namespace
}  // namespace news
