/*
 * Generates made-up news headlines and serves them in two ways. ScrollNewsService keeps a
 * newest-first list, answers queries on it over the NimraServer protocol, and lets an optional
 * thread push fresh headlines to subscribers; one mutex guards the list, the random state and the
 * journal. ScrollNewsChannels keeps no list: it rebuilds each reply from the seed, the requested
 * code or channel and a fixed time, so a repeated request gets the same items, then compresses it
 * for HTTP. Both write the requests for their lists to a journal file that is emptied on
 * construction.
 */
#include "testkit/standin/ScrollNewsService.h"

#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"
#include "testkit/Seeded.h"
#include "testkit/ServerClock.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>

namespace testkit::standin {

namespace {

// Texts are picked by a seeded number modulo the table's length, so adding or removing an entry
// changes what a given seed produces, here and in the channel lists that share these tables.
constexpr const char* kScrollTopics[] = {"市场", "公司", "行业", "宏观", "债市", "基金"};
constexpr const char* kScrollWords[] = {"盘中异动", "午间速递", "资金流向", "热点追踪", "机构观点", "数据解读"};
constexpr const char* kScrollSources[] = {"证券时报", "上海证券报", "财经日报", "市场快讯"};

// The value of one key of an "a=b&c=d" query.
std::string scrollQueryValue(const std::string& query, const std::string& key) {
    size_t at = 0;
    while (at <= query.size()) {
        // A missing '&' gives npos, which is cut to the query's size, so the last pair is read
        // like the others and the next start lies past the end. In "name=scrollnews&pagesize=5"
        // the pairs end at 15 and 26, and 27 stops the loop. The first match wins, and nothing is
        // percent-decoded.
        const size_t end = std::min(query.find('&', at), query.size());
        const std::string pair = query.substr(at, end - at);
        if (pair.rfind(key + "=", 0) == 0)
            return pair.substr(key.size() + 1);
        at = end + 1;
    }
    return {};
}

// High byte first, the reverse of putLe32 below: 50 is written as 00 32.
void scrollPut16(std::string& s, uint16_t v) {
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v & 0xFF);
}

}  // namespace

// The order matters: index 0 gets kind 1 and the other gets kind 4, both in the constructor and in
// publishOne.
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
            // Runs from the newest back, so items_ starts out newest first, which answer relies
            // on. Titles count down with age: number 60 is at most a minute old, number 1 is 236
            // or 237 minutes old. The second sector lies one minute behind the first.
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
    // Started last, when the list is filled, so the loop above needs no lock. With an interval of
    // zero or less there is no thread, and headlines are added only by calls to publishOne.
    if (every.count() > 0)
        publisher_ = std::thread([this, every] { run(every); });
}

ScrollNewsService::~ScrollNewsService() { stop(); }

// May be called before the destructor, which calls it again; the joinable test makes the second
// call pass. It must not run on the publisher thread, which would then join itself.
void ScrollNewsService::stop() {
    {
        // The flag is set under the mutex so that run cannot test it, miss the notification and
        // then sleep a full interval. The lock is released before the join, because the publisher
        // needs it to finish its round.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (publisher_.joinable())
        publisher_.join();
}

// Takes no lock itself: answer and publishOne call it with mutex_ held, which keeps lines whole.
// The file is opened and closed for each line, so a line can be read from disk as soon as the call
// returns.
void ScrollNewsService::record(const std::string& line) { std::ofstream(journal_, std::ios::app) << line << '\n'; }

// Used for listed and for pushed headlines alike, so a change to the fields reaches both.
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
    // The count has only 16 bits; answer keeps well within that by passing at most 50 items.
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
    // The length is high byte first: 00 1A announces 26 bytes, so the body needs at least 28. The
    // casts to uint8_t keep bytes of 0x80 and above from turning negative. Bytes after the
    // announced text are ignored.
    const size_t length = (static_cast<uint8_t>(request.body[0]) << 8) | static_cast<uint8_t>(request.body[1]);
    if (request.body.size() < 2 + length)
        return NimraReply{3, {}};
    const std::string query = request.body.substr(2, length);
    const std::string sector = scrollQueryValue(query, "name");
    const std::string size = scrollQueryValue(query, "pagesize");
    int pageSize = 10;
    // On an empty, non-numeric or overflowing size from_chars leaves the variable alone, so the
    // default of 10 stands. The clamp then turns 0 into 1 and 200 into 50.
    std::from_chars(size.data(), size.data() + size.size(), pageSize);
    pageSize = std::clamp(pageSize, 1, 50);
    std::vector<ScrollHeadline> latest;
    {
        // The publisher may insert into items_ at any moment, so the matches are copied out under
        // the lock and the reply is built from the copies. As the list is newest first, the first
        // pageSize matches are the latest ones.
        std::lock_guard lock(mutex_);
        record(sector + " pagesize=" + std::to_string(pageSize));
        for (const ScrollHeadline& h : items_)
            if (h.sector == sector && static_cast<int>(latest.size()) < pageSize)
                latest.push_back(h);
    }
    // Tested after the journal line is written, so requests for unknown sectors are recorded too.
    if (std::find(sectors().begin(), sectors().end(), sector) == sectors().end())
        return NimraReply{3, {}};  // an error answer: no such sector
    // Oldest first, as the query's "sort=publishdate asc" asks.
    std::reverse(latest.begin(), latest.end());
    return NimraReply{2, answerBody(latest)};
}

// Makes one headline per sector under the lock and sends them only after releasing it, so queries
// are not held up by the publishing. The headlines are in items_ before they are pushed, so a
// query that follows a push can already find them.
void ScrollNewsService::publishOne() {
    std::vector<ScrollHeadline> fresh;
    {
        std::lock_guard lock(mutex_);
        // One number serves both sectors of a round: the first round gives the two headlines the
        // same number in their titles and links.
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
            // Inserted at the front to keep the newest-first order. This is a copy, since h is
            // still needed for the journal line and is then moved into fresh.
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
    // wait_for returns false when the interval runs out, which publishes a round, and true once
    // stopping_ is set, which ends the thread. The first round therefore comes one full interval
    // after the start. The flag is also tested before each wait, so a stop during publishOne is
    // noticed without another sleep.
    while (!wake_.wait_for(lock, every, [this] { return stopping_; })) {
        // publishOne locks mutex_ itself and would block forever if it were still held here.
        lock.unlock();
        publishOne();
        lock.lock();
    }
}

// ---- the scrolling news lists over HTTP ----

namespace {

constexpr const char* kStockNewsEvents[] = {
    "发布季度业绩预告", "董事会决议公告",   "获机构调研",       "主力资金净流入居前", "股东增持计划进展",
    "签订重大合同",     "融资余额连续增加", "入选行业龙头榜单", "回购股份进展公告",   "龙虎榜：机构席位买入"};
constexpr const char* kChannelWords[] = {"盘前必读", "政策解读", "板块异动", "外围市场",
                                         "资金动向", "研报精选", "新股速递", "期指动态"};

// FNV-1a: the same seed for a text on every run.
uint64_t textSeed(uint64_t seed, const std::string& text) {
    uint64_t h = 1469598103934665603ULL ^ seed;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ULL;
    return h;
}

// "yyyy-mm-dd hh:nn:ss" as "yyyymmddhhnnss".
std::string compactTime(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

void putLe32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putText(std::string& s, const std::string& utf8) {
    // The length counts the converted bytes, not the UTF-8 ones: "港股" is 6 bytes in UTF-8 but 4 in
    // code page 936, so it goes out as 04 00 00 00 and four bytes. An empty text is just four zero
    // bytes.
    const std::string bytes = platform::text::utf8ToCp936(utf8);
    putLe32(s, static_cast<uint32_t>(bytes.size()));
    s += bytes;
}

// The value of the first "name=value" of a form body or query text.
std::string formValue(const std::string& text, const std::string& name) {
    const std::string value = scrollQueryValue(text, name);
    // A text without any '=' is taken as the value itself: both "channel=hknews" and a bare
    // "hknews" give "hknews", while "x=1" gives nothing.
    return value.empty() && text.find('=') == std::string::npos ? text : value;
}

}  // namespace

// The first of each pair is the name a request is matched against, the second the text shown in
// the items.
const std::vector<std::pair<std::string, std::string>>& ScrollNewsChannels::channels() {
    static const std::vector<std::pair<std::string, std::string>> list = {{"todayimportant", "今日要闻"},
                                                                          {"allnews", "滚动资讯"},
                                                                          {"hknews", "港股"},
                                                                          {"twnews", "台湾"},
                                                                          {"globalnews", "全球"}};
    return list;
}

ScrollNewsChannels::ScrollNewsChannels(std::map<std::string, std::string> names, uint64_t seed,
                                       std::chrono::system_clock::time_point now, std::filesystem::path journal)
    : names_(std::move(names)), seed_(seed), now_(now), journal_(std::move(journal)) {
    std::ofstream(journal_, std::ios::trunc);
}

// Locks for itself, unlike ScrollNewsService's record, so callers must not hold mutex_.
void ScrollNewsChannels::record(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::ofstream(journal_, std::ios::app) << line << '\n';
}

std::string ScrollNewsChannels::pack(const std::string& body) {
    // compressBound gives the largest possible result; compress2 then overwrites size with the
    // real length, to which the buffer is cut. The uncompressed length is not sent along. A
    // failure gives an empty string.
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
                  static_cast<uLong>(body.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// An unknown code still gives a well-formed document, with an empty items element.
std::string ScrollNewsChannels::realNewsXml(const std::string& code, const std::string& host) const {
    const auto it = names_.find(code);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<items>\n";
    if (it == names_.end())
        return xml + "</items>\n";
    const std::string& name = it->second;
    // The state is local and starts from the seed and the code, so the items do not depend on
    // earlier requests, and no lock is needed.
    uint64_t state = textSeed(seed_, code);
    const auto item = [&](int id, const std::string& when, const std::string& title, const char* kind,
                          const char* source) {
        xml += "  <item id=\"" + std::to_string(id) + "\" date=\"" + compactTime(when) + "\" link=\"http://" + host +
               kArticlePath + "?id=" + std::to_string(id) + "&amp;code=" + code + "\" title=\"" +
               core::XmlEscapeText(title) + "\" type=\"" + kind + "\" source=\"" + source + "\" name=\"" +
               core::XmlEscapeText(name) + "\"/>\n";
    };
    // A pinned notice, then twelve headlines an hour or more apart, newest first.
    item(-1, testkit::serverTimeText(now_ - std::chrono::hours(2)), name + "：关于召开年度股东大会的通知", "公告",
         "交易所");
    // The newest headline is 5 to 44 minutes old, thus newer than the pinned notice, which stays
    // first all the same.
    auto when = now_ - std::chrono::minutes(5 + static_cast<int>(testkit::nextSeeded(state) % 40));
    for (int i = 0; i < 12; ++i) {
        // The id comes from the code and the position, not from the running state, and always has
        // six digits: the remainder is 0 to 899999, the id 100000 to 999999.
        const int id = static_cast<int>(textSeed(seed_, code + std::to_string(i)) % 900000) + 100000;
        const char* event = kStockNewsEvents[testkit::nextSeeded(state) % std::size(kStockNewsEvents)];
        // Items 3, 7 and 11 are marked as notices, the other nine as news.
        item(id, testkit::serverTimeText(when), name + "：" + event, i % 4 == 3 ? "公告" : "资讯",
             kScrollSources[testkit::nextSeeded(state) % std::size(kScrollSources)]);
        // Steps back 60 to 659 minutes, so the dates always fall.
        when -= std::chrono::minutes(60 + static_cast<int>(testkit::nextSeeded(state) % 600));
    }
    return xml + "</items>\n";
}

std::string ScrollNewsChannels::channelBody(const std::string& channel, const std::string& host) const {
    const auto found =
        std::find_if(channels().begin(), channels().end(), [&](const auto& c) { return c.first == channel; });
    std::string body;
    if (found == channels().end()) {
        // An unknown channel gets the same frame with no items: a count of zero and the closing
        // zero, six bytes in all. The explicit length is needed because a literal would end at its
        // first zero byte.
        body = std::string(2, '\0');
        putLe32(body, 0);
        return body;
    }
    uint64_t state = textSeed(seed_, channel);
    constexpr int kCount = 20;
    // The count is two bytes, low byte first: 20 is 14 00.
    body += static_cast<char>(kCount & 0xFF);
    body += static_cast<char>(kCount >> 8);
    auto when = now_ - std::chrono::minutes(2);
    for (int i = 0; i < kCount; ++i) {
        const std::string title = found->second + "·" +
                                  kChannelWords[testkit::nextSeeded(state) % std::size(kChannelWords)] + " " +
                                  kScrollTopics[testkit::nextSeeded(state) % std::size(kScrollTopics)] +
                                  kScrollWords[testkit::nextSeeded(state) % std::size(kScrollWords)];
        const std::string id = channel + "-" + std::to_string(kCount - i);
        // Each item is nine texts in a fixed order: time, empty, title, source, empty, channel
        // title, empty, link, empty. The empty ones hold their places; dropping one would shift
        // all that follows, as the fields carry no tags.
        putText(body, testkit::serverTimeText(when));
        putText(body, "");
        putText(body, title);
        putText(body, kScrollSources[testkit::nextSeeded(state) % std::size(kScrollSources)]);
        putText(body, "");
        putText(body, found->second);
        putText(body, "");
        putText(body, "http://" + host + kArticlePath + "?id=" + id);
        putText(body, "");
        when -= std::chrono::minutes(3 + static_cast<int>(testkit::nextSeeded(state) % 25));
    }
    putLe32(body, 0);
    return body;
}

HttpAnswer ScrollNewsChannels::realNews(const HttpRequest& request) {
    // The lookup in names_ is exact, so the code is upper-cased first and "600000.sh" finds
    // "600000.SH"; a key with lower-case letters would never be found from here.
    const std::string code = platform::text::asciiUpper(request.queryValue("code"));
    record("realnews " + code);
    return httpAnswer(200, pack(realNewsXml(code, request.header("Host"))), "application/octet-stream");
}

HttpAnswer ScrollNewsChannels::channel(const HttpRequest& request) {
    // The query's channel wins; the body is read only when the query has none, which lets a POST
    // name the channel there.
    std::string name = request.queryValue("channel");
    if (name.empty())
        name = formValue(request.body, "channel");
    record("channel " + name);
    return httpAnswer(200, pack(channelBody(name, request.header("Host"))), "application/octet-stream");
}

HttpAnswer ScrollNewsChannels::article(const HttpRequest& request) const {
    // Any id gets a page, with no lookup and no journal line. The id comes from the request, hence
    // the escaping before it enters the HTML.
    const std::string id = request.queryValue("id");
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>资讯</title></head><body>";
    page += "<h1>资讯 " + core::XmlEscapeText(id) + "</h1><p>本文由模拟资讯服务生成，供演示使用。</p></body></html>";
    return httpAnswer(200, page, "text/html; charset=utf-8");
}

// The handlers hold copies of the shared pointer, so the service lives at least as long as they
// do.
void ScrollNewsChannels::serveOn(const std::shared_ptr<ScrollNewsChannels>& service, HttpServer& realNewsServer,
                                 HttpServer& channelServer) {
    for (const char* method : {"GET", "POST"}) {
        realNewsServer.on(method, kRealNewsPath, [service](const HttpRequest& r) { return service->realNews(r); });
        channelServer.on(method, kChannelPath, [service](const HttpRequest& r) { return service->channel(r); });
    }
    // Links in the lists are built from the request's Host header and so lead back to the server
    // that was asked; both servers must therefore answer the article path.
    for (HttpServer* server : {&realNewsServer, &channelServer})
        server->on("GET", kArticlePath, [service](const HttpRequest& r) { return service->article(r); });
}

}  // namespace testkit::standin
