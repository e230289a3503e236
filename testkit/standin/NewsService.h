#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "testkit/standin/Universe.h"

namespace testkit {
class HttpServer;
}

// The stand-in of the news services, one loopback HTTP server that the login
// answer names both as "NEWSSERVER" and "MARVEKNEWSSERVER": the SOAP service
// (column trees, focus topics, title searches, contents), the catalogue
// tree and titles handlers, the full-text search page, the news portal's
// pages and the items' content pages, over about 300 news of the last 30
// days about the universe's companies. Its bytes come from its own small
// encoders (news/NewsService.md gives the forms), never from the terminal's
// code. Every request is appended to a journal file, one line each.
namespace testkit::standin {

struct NewsItem {
    int32_t id = 0;
    int32_t date = 0;  // yyyymmdd
    int32_t time = 0;  // hhmmss
    std::string caption, company, code, author, source;
    int32_t column = 0;
    int32_t type = 1;  // the information type it is listed under
    bool important = false;
    bool attachment = false;
};

// About `count` news from `today` (yyyymmdd) back over 30 days, newest first.
std::vector<NewsItem> makeNews(const std::vector<Security>& universe, uint64_t seed, int32_t today, size_t count = 300);

class NewsService {
public:
    // Starts the server; the journal is (re)written at `journal`.
    NewsService(const std::vector<Security>& universe, uint64_t seed, std::chrono::system_clock::time_point now,
                std::filesystem::path journal);
    ~NewsService();

    uint16_t port() const;
    // A session the login service gave out: journal lines of requests that
    // carry it as "sid" end in " [session]".
    void addSession(const std::string& id);
    size_t size() const { return news_.size(); }
    // The server, for the services that share it.
    HttpServer& server() { return *http_; }

private:
    void record(const std::string& line, const std::string& sid);

    std::vector<NewsItem> news_;
    std::filesystem::path journal_;
    mutable std::mutex mutex_;
    std::set<std::string> sessions_;
    std::unique_ptr<HttpServer> http_;
};

// A zip archive of one stored entry (what the client unpacks as a zipped answer).
std::string storedZip(const std::string& name, const std::string& bytes);

// The banner colour of the full-text search page, which the tour looks for
// in its picture (0xRRGGBB).
inline constexpr uint32_t kFullTextBannerColour = 0x1F4E8C;

}  // namespace testkit::standin
