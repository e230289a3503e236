#include "testkit/standin/ScrollNewsService.h"

#include "testkit/Seeded.h"
#include "testkit/ServerClock.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>

namespace testkit::standin {

namespace {

constexpr const char* kScrollTopics[] = {"市场", "公司", "行业", "宏观", "债市", "基金"};
constexpr const char* kScrollWords[] = {"盘中异动", "午间速递", "资金流向", "热点追踪", "机构观点", "数据解读"};
constexpr const char* kScrollSources[] = {"证券时报", "上海证券报", "财经日报", "市场快讯"};

// The value of one key of an "a=b&c=d" query.
std::string scrollQueryValue(const std::string& query, const std::string& key) {
    size_t at = 0;
    while (at <= query.size()) {
        const size_t end = std::min(query.find('&', at), query.size());
        const std::string pair = query.substr(at, end - at);
        if (pair.rfind(key + "=", 0) == 0)
            return pair.substr(key.size() + 1);
        at = end + 1;
    }
    return {};
}

void scrollPut16(std::string& s, uint16_t v) {
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v & 0xFF);
}

}  // namespace

const std::vector<std::string>& ScrollNewsService::sectors() {
    static const std::vector<std::string> names = {"scrollnews", "companynews"};
    return names;
}

ScrollNewsService::ScrollNewsService(NimraServer& server, uint64_t seed, std::chrono::system_clock::time_point now,
                                     std::filesystem::path journal, std::chrono::milliseconds every, uint32_t user)
    : server_(server), journal_(std::move(journal)), user_(user), state_(seed * 40503ULL + 11) {
    std::ofstream(journal_, std::ios::trunc);
    // 60 headlines per sector, one every 4 minutes back from now.
    for (int i = 0; i < 60; ++i)
        for (size_t k = 0; k < sectors().size(); ++k) {
            ScrollHeadline h;
            h.sector = sectors()[k];
            h.title = std::string(kScrollTopics[testkit::nextSeeded(state_) % std::size(kScrollTopics)]) +
                      kScrollWords[testkit::nextSeeded(state_) % std::size(kScrollWords)] + " " +
                      std::to_string(60 - i);
            h.date = testkit::serverTimeText(now - std::chrono::minutes(4 * i + static_cast<int>(k)));
            h.url = "http://127.0.0.1/scrollnews/" + h.sector + "/" + std::to_string(60 - i) + ".html";
            h.source = kScrollSources[testkit::nextSeeded(state_) % std::size(kScrollSources)];
            h.kind = k == 0 ? 1 : 4;
            items_.push_back(std::move(h));
        }
    if (every.count() > 0)
        publisher_ = std::thread([this, every] { run(every); });
}

ScrollNewsService::~ScrollNewsService() { stop(); }

void ScrollNewsService::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (publisher_.joinable())
        publisher_.join();
}

void ScrollNewsService::record(const std::string& line) { std::ofstream(journal_, std::ios::app) << line << '\n'; }

std::string ScrollNewsService::headlineRecord(const ScrollHeadline& item) {
    return NimraServer::publishRecord({{2003, {item.sector}},
                                       {2007, {item.title}},
                                       {2008, {item.date}},
                                       {2010, {item.url}},
                                       {2011, {std::to_string(item.kind)}},
                                       {2012, {item.source}}});
}

std::string ScrollNewsService::answerBody(const std::vector<ScrollHeadline>& items) {
    std::string body;
    scrollPut16(body, static_cast<uint16_t>(items.size()));
    for (const ScrollHeadline& h : items)
        body += headlineRecord(h);
    return body;
}

std::optional<NimraReply> ScrollNewsService::answer(const NimraRequest& request) {
    if (request.commandTag != kNewsTag)
        return std::nullopt;
    // One Word-counted text: the query.
    if (request.body.size() < 2)
        return NimraReply{3, {}};
    const size_t length = (static_cast<uint8_t>(request.body[0]) << 8) | static_cast<uint8_t>(request.body[1]);
    if (request.body.size() < 2 + length)
        return NimraReply{3, {}};
    const std::string query = request.body.substr(2, length);
    const std::string sector = scrollQueryValue(query, "name");
    const std::string size = scrollQueryValue(query, "pagesize");
    int pageSize = 10;
    std::from_chars(size.data(), size.data() + size.size(), pageSize);
    pageSize = std::clamp(pageSize, 1, 50);
    std::vector<ScrollHeadline> latest;
    {
        std::lock_guard lock(mutex_);
        record(sector + " pagesize=" + std::to_string(pageSize));
        for (const ScrollHeadline& h : items_)
            if (h.sector == sector && static_cast<int>(latest.size()) < pageSize)
                latest.push_back(h);
    }
    if (std::find(sectors().begin(), sectors().end(), sector) == sectors().end())
        return NimraReply{3, {}};  // an error answer: no such sector
    // Oldest first, as the query's "sort=publishdate asc" asks.
    std::reverse(latest.begin(), latest.end());
    return NimraReply{2, answerBody(latest)};
}

void ScrollNewsService::publishOne() {
    std::vector<ScrollHeadline> fresh;
    {
        std::lock_guard lock(mutex_);
        ++next_;
        for (size_t k = 0; k < sectors().size(); ++k) {
            ScrollHeadline h;
            h.sector = sectors()[k];
            h.title = std::string(kPushedMark) + " " + std::to_string(next_) + " " +
                      kScrollTopics[testkit::nextSeeded(state_) % std::size(kScrollTopics)] +
                      kScrollWords[testkit::nextSeeded(state_) % std::size(kScrollWords)];
            h.date = testkit::serverTimeText(std::chrono::system_clock::now());
            h.url = "http://127.0.0.1/scrollnews/" + h.sector + "/p" + std::to_string(next_) + ".html";
            h.source = kScrollSources[testkit::nextSeeded(state_) % std::size(kScrollSources)];
            h.kind = k == 0 ? 1 : 4;
            items_.insert(items_.begin(), h);
            record("publish " + h.sector + " " + h.title +
                   " subscriptions=" + std::to_string(server_.subscriptionsOf(user_).size()));
            fresh.push_back(std::move(h));
        }
    }
    for (const ScrollHeadline& h : fresh)
        server_.publishToSubscribers(2, {{2003, {h.sector}}}, headlineRecord(h));
}

void ScrollNewsService::run(std::chrono::milliseconds every) {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, every, [this] { return stopping_; })) {
        lock.unlock();
        publishOne();
        lock.lock();
    }
}

}  // namespace testkit::standin
