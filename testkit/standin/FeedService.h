#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace testkit {
class HttpServer;
class TestCa;
}  // namespace testkit

// The stand-ins of the news add-in's feeds: the Hong Kong news handler
// (alias "etnnewsserver"), which answers zipped `NewDataSet`s of the news
// after an order number, about 150 at start and one more each minute; and
// an RSS 2.0 feed over HTTPS on a port of its own, which grows by an item
// every three minutes. The news server's recommended feeds come from
// recommendedFeed. Every Hong Kong request is a line of the journal.
namespace testkit::standin {

// The Hong Kong news' category codes, as the shipped menu lists them.
inline constexpr const char* kETNCategories[] = {"01", "02", "03", "04", "05"};
inline constexpr int kETNStartNews = 150;
inline constexpr const char* kETNPath = "/ZelmHkBulletinNews/topicsurveyzip.aspx";
inline constexpr const char* kFeedPath = "/feeds/standin-markets.rss";

// The `NewDataSet` of the news after order number `after` (newest first, at
// most 150) when `count` news exist; news n has the order number n.
std::string etnNewDataSet(int64_t after, int count, std::chrono::system_clock::time_point start);
// An RSS 2.0 feed of `count` items, newest first.
std::string rssFeed(const std::string& title, const std::string& link, int count,
                    std::chrono::system_clock::time_point start);
// The news server's recommended feed `name` ("market", "company", "research").
std::string recommendedFeed(const std::string& name, std::chrono::system_clock::time_point start);

class FeedService {
public:
    // The HTTPS feed uses `ca`'s server certificate (it must outlive this).
    FeedService(const TestCa& ca, std::chrono::system_clock::time_point start, std::filesystem::path journal);
    ~FeedService();

    uint16_t etnPort() const;
    std::string feedUrl() const;
    // News and feed items that exist at `now`.
    int etnCount(std::chrono::system_clock::time_point now) const;
    int feedCount(std::chrono::system_clock::time_point now) const;

private:
    std::chrono::system_clock::time_point start_;
    std::filesystem::path journal_;
    std::mutex mutex_;
    std::unique_ptr<HttpServer> etn_;
    std::unique_ptr<HttpServer> feed_;
};

}  // namespace testkit::standin
