#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testkit/NimraServer.h"

// The stand-in of the information pages' news over the messaging server:
// it answers their pull requests (news lists and details, top lists, theme
// lists) from about 500 generated items over the sections, industries and
// markets of the shipped topic tree, and publishes a new item every few
// seconds to the subscriptions whose conditions it meets. Its bytes come
// from its own small encoders (4 bytes, then the XML document), never from
// the terminal's code. Each request and each publish is a journal line:
// "<tag in hex> <command>" and "publish <id> subscriptions=<n>".
// Conditions it filters by: section (or q), industry, title and fulltext
// (any keyword in the title), zelmcode, channel, kind, period (5: 8 hours,
// 1 and 6: a day, 7: three days, 2: a week, 3: a month), begindate and
// enddate; top lists come most read first.
namespace testkit::standin {

struct IINewsItem {
    std::string id, title, date;        // date: "yyyy-mm-dd hh:nn:ss", servers' clock
    std::vector<std::string> sections;  // the section and its parent
    std::string industry, site;
    int kind = 1;                    // 1 news, 2 announcement (channel "4")
    std::vector<std::string> codes;  // the securities an announcement is about
    int reads = 0;                   // how often it was read: the top lists' order
};

class IINewsService {
public:
    // The application tags the information pages use.
    static constexpr uint32_t kNewsTag = 0x58301771, kTopTag = 0x58201838, kThemesTag = 0x58301772;

    // `every`: the pace of the publishes (none for zero); `user`: the
    // messaging user whose subscriptions the journal counts.
    IINewsService(NimraServer& server, uint64_t seed, std::chrono::system_clock::time_point now,
                  std::filesystem::path journal, std::chrono::milliseconds every, uint32_t user);
    ~IINewsService();
    IINewsService(const IINewsService&) = delete;
    IINewsService& operator=(const IINewsService&) = delete;

    // The answer to one request of the messaging server's application range;
    // nullopt for what it does not serve (the request goes unanswered).
    std::optional<NimraReply> answer(const NimraRequest& request);
    // One new item on top, published at once (the publisher's step).
    void publishOne();
    // Ends the publishes; the destructor calls it.
    void stop();
    size_t size() const;

    // The answer document of a list of items (tests compare with it).
    static std::string newsDocument(const std::vector<IINewsItem>& items);

private:
    void record(const std::string& line);
    void run(std::chrono::milliseconds every);

    NimraServer& server_;
    std::filesystem::path journal_;
    uint32_t user_;
    mutable std::mutex mutex_;
    std::vector<IINewsItem> items_;  // newest first
    uint64_t state_;
    int next_ = 0;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread publisher_;
};

}  // namespace testkit::standin
