/*
 * Serves made-up news from two HTTP servers: a plain one answering a zipped data set, and one with
 * the test CA's certificate answering an RSS feed. No news is stored: a request turns the clock
 * into a count, and rows or items are built from their numbers, so a number gives the same news on
 * a later request. The constructor registers each handler before starting its server. The data
 * set's handler also writes the journal, under the mutex.
 */
#include "testkit/standin/FeedService.h"

#include <cstdio>
#include <fstream>

#include "core/xml/XmlHelpers.h"
#include "testkit/HttpServer.h"
#include "testkit/ServerClock.h"
#include "testkit/TestCa.h"
#include "testkit/standin/NewsService.h"

namespace testkit::standin {

namespace {

using namespace std::chrono;

const char* const kETNNames[] = {"腾讯控股", "汇丰控股", "中国移动", "友邦保险",     "港交所",     "美团",
                                 "小米集团", "建设银行", "阿里巴巴", "中国海洋石油", "比亚迪股份", "恒生银行"};
const char* const kETNEvents[] = {"股价高开",   "获大行上调目标价", "公布季度业绩", "宣布回购股份",
                                  "成交额急增", "派发中期息",       "获纳入指数",   "发出盈利预告"};

std::string feedXml(std::string_view s) { return core::XmlEscapeText(s); }

// News n's moment: three minutes apart, the 150th at the start, then one a minute.
system_clock::time_point etnMoment(int n, system_clock::time_point start) {
    // News 149 lies three minutes before the start, news 150 at it and news 151 a minute after.
    // etnCount agrees: 2 min 30 s after the start it gives 152, whose moment has passed.
    return n <= kETNStartNews ? start - minutes(3 * (kETNStartNews - n)) : start + minutes(n - kETNStartNews);
}

std::string etnRow(int n, system_clock::time_point start) {
    const ServerClock at = serverClockOf(etnMoment(n, start));
    // News 150 takes index 0, code 01; as a multiple of three it lists "M7,01,M9".
    const std::string code = kETNCategories[n % 5];
    // Every third news also carries the provider's own codes, which no channel lists.
    const std::string categories = n % 3 == 0 ? "M7," + code + ",M9" : code;
    char time[16];
    // The clock's time is one number, hhmmss: 93005 splits into 09, 30 and 05.
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", at.time / 10000, at.time / 100 % 100, at.time % 100);
    const std::string name = kETNNames[n % 12];
    // Name and event repeat together after 24 news, so the number is what keeps titles distinct.
    const std::string title = name + kETNEvents[n % 8] + "（第" + std::to_string(n) + "号）";
    // The body's markup is escaped, so F6_4048 parses as one text and not as nested elements.
    return "<Table><F1_4048>HK" + std::to_string(100000 + n) + "</F1_4048><F3_4048>" + std::to_string(at.date) +
           "</F3_4048><F4_4048>" + time + "</F4_4048><F5_4048>" + feedXml(title) + "</F5_4048><F6_4048>" +
           feedXml("<p><b>" + name + "</b>" + kETNEvents[n % 8] + "，市场关注后市走势。</p>") + "</F6_4048><F8_4048>" +
           categories + "</F8_4048><F9_4048>" + std::to_string(n) + "</F9_4048><F10_4048>extra</F10_4048></Table>";
}

// RFC 822 in GMT.
std::string rfc822(system_clock::time_point t) {
    // floor rounds towards the past, so the remainder is a time of day from 0 to under 24 hours
    // even before 1970. Weekday 0 is Sunday, which fixes the order of kDays.
    const auto days = floor<std::chrono::days>(t);
    const year_month_day ymd(days);
    const hh_mm_ss hms(floor<seconds>(t - days));
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char out[64];
    std::snprintf(out, sizeof out, "%s, %02u %s %d %02d:%02d:%02d GMT", kDays[weekday(days).c_encoding()],
                  static_cast<unsigned>(ymd.day()), kMonths[static_cast<unsigned>(ymd.month()) - 1],
                  static_cast<int>(ymd.year()), static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
    return out;
}

}  // namespace

std::string etnNewDataSet(int64_t after, int count, system_clock::time_point start) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><NewDataSet>";
    int rows = 0;
    // With after 148 and count 152 this writes 152 down to 149; with after 0 the row limit ends it
    // at 3. An `after` at or beyond count leaves the set empty, and n >= 1 covers a negative one.
    for (int n = count; n > after && n >= 1 && rows < kETNStartNews; --n, ++rows)
        out += etnRow(n, start);
    return out + "</NewDataSet>";
}

std::string rssFeed(const std::string& title, const std::string& link, int count, system_clock::time_point start) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>" +
                      feedXml(title) + "</title><link>" + feedXml(link) + "</link><description>" + feedXml(title) +
                      "</description>";
    for (int n = count; n >= 1; --n) {
        const std::string item = title + " No. " + std::to_string(n);
        // Item 20 is dated at the start and item 21 three minutes later, the step at which
        // feedCount grows.
        out += "<item><title>" + feedXml(item) + "</title><link>" + feedXml(link + "/items/" + std::to_string(n)) +
               "</link><author>Standin Desk</author><pubDate>" + rfc822(start + minutes(3 * (n - 20))) +
               "</pubDate><description>" +
               feedXml("<p>" + item + ": <b>markets</b> in brief.</p><script>alert(1)</script>") +
               "</description></item>";
    }
    return out + "</channel></rss>";
}

std::string recommendedFeed(const std::string& name, system_clock::time_point start) {
    return rssFeed(name == "market"    ? "市场快讯"
                   : name == "company" ? "公司动态"
                                       : "研究报告",
                   "http://NEWSSERVER/rss/" + name, 25, start);
}

FeedService::FeedService(const TestCa& ca, system_clock::time_point start, std::filesystem::path journal)
    : start_(start), journal_(std::move(journal)) {
    etn_ = std::make_unique<HttpServer>();
    etn_->on("GET", kETNPath, [this](const HttpRequest& r) {
        {
            std::lock_guard lock(mutex_);
            // Written before the arguments are checked, so refused requests are journaled too. The
            // temporary stream closes, and so flushes, before the lock is released.
            std::ofstream(journal_, std::ios::app) << "GET " << r.target << '\n';
        }
        int64_t after = 0;
        try {
            // stoll throws for an empty, non-numeric or too large value; all of these become a
            // 400.
            after = std::stoll(r.queryValue("NewsID"));
        } catch (const std::exception&) {
            return httpAnswer(400, "bad NewsID");
        }
        if (r.queryValue("funcname") != "GetETNETNews")
            return httpAnswer(400, "unknown funcname");
        const std::string set = etnNewDataSet(after, etnCount(system_clock::now()), start_);
        return HttpAnswer{.body = storedZip("NewDataSet.xml", set), .contentType = "application/zip"};
    });
    etn_->start();
    feed_ = std::make_unique<HttpServer>(ca);
    feed_->on("GET", kFeedPath, [this](const HttpRequest&) {
        // Title, link and count are worked out per request, so the feed grows without a timer.
        return HttpAnswer{
            .body = rssFeed("Standin Markets", feed_->url("/feeds"), feedCount(system_clock::now()), start_),
            .contentType = "application/rss+xml"};
    });
    feed_->start();
}

FeedService::~FeedService() {
    // The handlers capture this, so both servers stop before the members go. The destructor must
    // be defined here, where HttpServer is a complete type.
    if (feed_)
        feed_->stop();
    if (etn_)
        etn_->stop();
}

uint16_t FeedService::etnPort() const { return etn_->port(); }
std::string FeedService::feedUrl() const { return feed_->url(kFeedPath); }

int FeedService::etnCount(system_clock::time_point now) const {
    return kETNStartNews + static_cast<int>(std::max<int64_t>(0, duration_cast<minutes>(now - start_).count()));
}

int FeedService::feedCount(system_clock::time_point now) const {
    // Whole steps of three minutes count: seven minutes after the start gives 22 items. A moment
    // before the start gives 20.
    return 20 + static_cast<int>(std::max<int64_t>(0, duration_cast<minutes>(now - start_).count() / 3));
}

}  // namespace testkit::standin
