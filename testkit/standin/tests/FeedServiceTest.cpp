// The stand-in's Hong Kong news handler and HTTPS feed: literal rows, the
// order numbers an answer starts after, the journal, and TLS under the
// stand-in's authority.
#include "testkit/standin/FeedService.h"

#include <gtest/gtest.h>

#include <fstream>

#include "outside/tools/Tools.h"
#include "platform/http/Http.h"
#include "testkit/TempDir.h"
#include "testkit/TestCa.h"

namespace testkit::standin {
namespace {

using namespace std::chrono;

// 2024-01-05 12:00:00 UTC: 20:00:00 on the servers' clock.
const system_clock::time_point kStart = sys_days(year{2024} / 1 / 5) + hours(12);

TEST(FeedService, NewsRowsAreLiteralAndNewestFirst) {
    // News 150 is at the start; news 149 three minutes before. 150 % 5 = 0 -> "01";
    // 150 % 3 = 0 also carries M7 and M9.
    EXPECT_EQ(etnNewDataSet(149, 150, kStart),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><NewDataSet><Table><F1_4048>HK100150</F1_4048><F3_4048>"
              "20240105</F3_4048><F4_4048>20:00:00</F4_4048><F5_4048>小米集团获纳入指数（第150号）</F5_4048><F6_4048>"
              "&lt;p&gt;&lt;b&gt;小米集团&lt;/b&gt;获纳入指数，市场关注后市走势。&lt;/p&gt;</F6_4048><F8_4048>M7,01,M9"
              "</F8_4048><F9_4048>150</F9_4048><F10_4048>extra</F10_4048></Table></NewDataSet>");
    const std::string all = etnNewDataSet(0, 160, kStart);
    std::size_t rows = 0;
    for (std::size_t at = all.find("<Table>"); at != std::string::npos; at = all.find("<Table>", at + 1))
        ++rows;
    EXPECT_EQ(rows, 150u);  // at most 150 an answer
    EXPECT_LT(all.find("<F9_4048>160<"), all.find("<F9_4048>159<"));
    EXPECT_EQ(etnNewDataSet(160, 160, kStart), "<?xml version=\"1.0\" encoding=\"utf-8\"?><NewDataSet></NewDataSet>");
}

TEST(FeedService, TheHandlerAnswersZippedAndTheFeedOverTls) {
    TempDir dir;
    TestCa ca;
    FeedService feeds(ca, system_clock::now(), dir / "etn.txt");
    platform::http::Request r;
    r.url = "http://127.0.0.1:" + std::to_string(feeds.etnPort()) + kETNPath + "?funcname=GetETNETNews&NewsID=148";
    platform::http::Response a = platform::http::perform(r);
    ASSERT_EQ(a.status, 200);
    std::string xml;
    ASSERT_TRUE(tools::UnZipToStream(a.body, xml));
    EXPECT_NE(xml.find("<F9_4048>150</F9_4048>"), std::string::npos);
    EXPECT_NE(xml.find("<F9_4048>149</F9_4048>"), std::string::npos);
    EXPECT_EQ(xml.find("<F9_4048>148</F9_4048>"), std::string::npos);
    r.url = "http://127.0.0.1:" + std::to_string(feeds.etnPort()) + kETNPath + "?funcname=GetETNETNews&NewsID=x";
    EXPECT_EQ(platform::http::perform(r).status, 400);
    std::ifstream in(dir / "etn.txt");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, std::string("GET ") + kETNPath + "?funcname=GetETNETNews&NewsID=148");

    platform::http::Request f;
    f.url = feeds.feedUrl();
    f.caFile = ca.caFile().string();
    const platform::http::Response feed = platform::http::perform(f);
    ASSERT_EQ(feed.status, 200) << feed.errorText;
    EXPECT_EQ(feed.body.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>Standin "
                              "Markets</title>",
                              0),
              0u);
    EXPECT_NE(feed.body.find("<title>Standin Markets No. 20</title>"), std::string::npos);
    f.caFile.clear();
    EXPECT_NE(platform::http::perform(f).status, 200);
}

}  // namespace
}  // namespace testkit::standin
