#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testkit/HttpServer.h"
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

// The scrolling news lists' HTTP services. A security's real-time news (the
// login's server "realnews"): GET kRealNewsPath?type=10000000&code=<code>&page=1
// answers an XML list packed with zlib, <items><item id date link title
// type source name/></items>, dates as yyyymmddhhnnss on the servers' clock,
// the newest first and a pinned notice (id -1) on top. Five news channels
// (the news server): kChannelPath?channel=<name>&page=1, the channel's name
// also as the POST body, answer a packed binary list: Int16 count, then per
// headline nine Int32-counted code page 936 texts (date "yyyy-mm-dd
// hh:nn:ss", -, title, source, -, kind, -, address, -), then an Int32; all
// little-endian. kArticlePath?id=<id> is the page a headline links to. Each
// request is a journal line "realnews <code>" or "channel <name>".
class ScrollNewsChannels {
public:
    static constexpr const char* kRealNewsPath = "/realnews/StockNews.aspx";
    static constexpr const char* kChannelPath = "/realnews/Channel.aspx";
    static constexpr const char* kArticlePath = "/realnews/Article.aspx";
    // The channels' names and what they carry, as the shipped URL items name them.
    static const std::vector<std::pair<std::string, std::string>>& channels();

    // `names`: the securities' short names by code.
    ScrollNewsChannels(std::map<std::string, std::string> names, uint64_t seed,
                       std::chrono::system_clock::time_point now, std::filesystem::path journal);

    // Routes of the real-time news and its pages on `realNews`, of the
    // channels and their pages on `channelServer`; the routes keep the
    // service.
    static void serveOn(const std::shared_ptr<ScrollNewsChannels>& service, HttpServer& realNews,
                        HttpServer& channelServer);

    // The unpacked bodies (tests read them).
    std::string realNewsXml(const std::string& code, const std::string& host) const;
    std::string channelBody(const std::string& channel, const std::string& host) const;
    // zlib's packing of a body, as the answers carry it.
    static std::string pack(const std::string& body);

private:
    HttpAnswer realNews(const HttpRequest& request);
    HttpAnswer channel(const HttpRequest& request);
    HttpAnswer article(const HttpRequest& request) const;
    void record(const std::string& line);

    std::map<std::string, std::string> names_;
    uint64_t seed_;
    std::chrono::system_clock::time_point now_;
    std::filesystem::path journal_;
    std::mutex mutex_;
};

}  // namespace testkit::standin
