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

// The stand-in of the quotes page's push news over the messaging server:
// the news adapter's pull of a sector's latest headlines (tag 0x58301770,
// the query "calltype=C#&name=<sector>&pagesize=<n>&..." as one Word-counted
// text) answered oldest first from a store of generated headlines, and a new
// headline for every sector published every few seconds on the sector's
// topic (kind 2, indicator 2003 = the sector's name). Answers and publishes
// are records of the test kit's own encoder: Word count, per indicator Word
// id, Word n, n texts (2003 sector, 2007 title, 2008 time, 2010 address,
// 2011 kind, 2012 source). Each request and publish is a journal line:
// "<sector> pagesize=<n>" and "publish <sector> <title> subscriptions=<n>".
namespace testkit::standin {

struct ScrollHeadline {
    std::string sector, title, date, url, source;  // date: "yyyy-mm-dd hh:nn:ss", servers' clock
    int kind = 1;                                  // 1 news, 4 Hong Kong news
};

class ScrollNewsService {
public:
    static constexpr uint32_t kNewsTag = 0x58301770;
    // The sectors of the shipped HQ/NimraNewsConfig.xml (their pull names
    // and topic values).
    static const std::vector<std::string>& sectors();
    // Pushed headlines begin with this word; pulled ones do not.
    static constexpr const char* kPushedMark = "即时";

    // `every`: the pace of the publishes (none for zero); `user`: the
    // messaging user whose subscriptions the journal counts.
    ScrollNewsService(NimraServer& server, uint64_t seed, std::chrono::system_clock::time_point now,
                      std::filesystem::path journal, std::chrono::milliseconds every, uint32_t user);
    ~ScrollNewsService();
    ScrollNewsService(const ScrollNewsService&) = delete;
    ScrollNewsService& operator=(const ScrollNewsService&) = delete;

    // The answer to one request; nullopt for what it does not serve.
    std::optional<NimraReply> answer(const NimraRequest& request);
    // One new headline per sector, published at once.
    void publishOne();
    // Ends the publishes; the destructor calls it.
    void stop();

    // The answer body of a list of headlines (tests compare with it).
    static std::string answerBody(const std::vector<ScrollHeadline>& items);
    // One headline as a publish record.
    static std::string headlineRecord(const ScrollHeadline& item);

private:
    void record(const std::string& line);
    void run(std::chrono::milliseconds every);

    NimraServer& server_;
    std::filesystem::path journal_;
    uint32_t user_;
    mutable std::mutex mutex_;
    std::vector<ScrollHeadline> items_;  // newest first, every sector
    uint64_t state_;
    int next_ = 0;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread publisher_;
};

}  // namespace testkit::standin
