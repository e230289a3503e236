#include "testkit/standin/IINewsService.h"

#include "core/xml/XmlHelpers.h"
#include "testkit/Seeded.h"
#include "testkit/ServerClock.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

namespace testkit::standin {

namespace {

// The shipped topic tree's sections (with their parents), industries and
// the sites the items come from.
struct IISection {
    const char* code;
    const char* parent;
    const char* name;
};
constexpr IISection kIISections[] = {
    {"macro", "", "宏观经济"},  {"macro_cn", "macro", "国内宏观"}, {"macro_intl", "macro", "国际宏观"},
    {"market", "", "市场动态"}, {"stock", "market", "股票"},       {"bond", "market", "债券"},
    {"fund", "market", "基金"},
};
constexpr const char* kIIIndustries[] = {"bank", "energy", "tech"};
constexpr const char* kIISites[] = {"证券时报", "上海证券报", "财经日报", "市场快讯"};
constexpr const char* kIIWords[] = {"回顾", "展望", "观察", "要点", "快评", "简析"};
constexpr const char* kIICodes[] = {"600000", "600036", "000001", "000002", "510050", "019547"};

std::vector<std::string> iiSplit(const std::string& text, char delimiter) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (start <= text.size()) {
        const auto end = text.find(delimiter, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// "calltype=C#&name=A&param=P&pagesize=20" into its fields.
std::map<std::string, std::string> iiFields(const std::string& command) {
    std::map<std::string, std::string> out;
    for (const std::string& pair : iiSplit(command, '&')) {
        const auto eq = pair.find('=');
        if (eq != std::string::npos)
            out[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    return out;
}

int iiNumber(const std::string& text, int fallback) {
    try {
        return text.empty() ? fallback : std::stoi(text);
    } catch (const std::exception&) {
        return fallback;
    }
}

// The hours a top list's period reaches back.
int iiPeriodHours(const std::string& period) {
    if (period == "5")
        return 8;
    if (period == "1" || period == "6")
        return 24;
    if (period == "7")
        return 72;
    if (period == "2")
        return 24 * 7;
    if (period == "3")
        return 24 * 31;
    return 0;
}

// Whether an item meets every "name:value1,value2" condition of a param;
// a period reaches back from `now`.
bool iiMatches(const IINewsItem& item, const std::string& param, std::chrono::system_clock::time_point now) {
    for (const std::string& condition : iiSplit(param, ';')) {
        const auto colon = condition.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = condition.substr(0, colon);
        const std::vector<std::string> values = iiSplit(condition.substr(colon + 1), ',');
        const auto any = [&](const std::vector<std::string>& have) {
            return std::any_of(values.begin(), values.end(), [&](const std::string& v) {
                return std::find(have.begin(), have.end(), v) != have.end();
            });
        };
        if ((name == "section" || name == "q") && !any(item.sections))
            return false;
        if (name == "industry" && !any({item.industry}))
            return false;
        if ((name == "title" || name == "fulltext") &&
            std::none_of(values.begin(), values.end(),
                         [&](const std::string& v) { return !v.empty() && item.title.find(v) != std::string::npos; }))
            return false;
        if (name == "zelmcode" && !any(item.codes))
            return false;
        if (name == "channel" && !any({item.kind == 2 ? "4" : "1"}))
            return false;
        if (name == "kind" && !any({std::to_string(item.kind)}))
            return false;
        if (name == "period" && !values.empty() && iiPeriodHours(values[0]) > 0 &&
            item.date < testkit::serverTimeText(now - std::chrono::hours(iiPeriodHours(values[0]))))
            return false;
    }
    return true;
}

// "yyyymmdd" to the first characters of an item date.
std::string iiDayOf(const std::string& yyyymmdd) {
    if (yyyymmdd.size() != 8)
        return {};
    return yyyymmdd.substr(0, 4) + "-" + yyyymmdd.substr(4, 2) + "-" + yyyymmdd.substr(6, 2);
}

std::string iiAnswerBody(const std::string& xml) { return std::string(4, '\0') + xml; }

}  // namespace

IINewsService::IINewsService(NimraServer& server, uint64_t seed, std::chrono::system_clock::time_point now,
                             std::filesystem::path journal, std::chrono::milliseconds every, uint32_t user)
    : server_(server), journal_(std::move(journal)), user_(user), state_(seed * 2654435761ULL + 7) {
    std::ofstream(journal_, std::ios::trunc);
    // 500 items, one every 7 minutes back from now.
    for (int i = 0; i < 500; ++i) {
        IINewsItem item;
        const IISection& s = kIISections[testkit::nextSeeded(state_) % std::size(kIISections)];
        item.id = "II" + std::to_string(100000 + i);
        item.sections = {s.code};
        if (*s.parent)
            item.sections.push_back(s.parent);
        item.industry = kIIIndustries[testkit::nextSeeded(state_) % std::size(kIIIndustries)];
        item.site = kIISites[testkit::nextSeeded(state_) % std::size(kIISites)];
        item.title = std::string(s.name) + kIIWords[testkit::nextSeeded(state_) % std::size(kIIWords)] + " " +
                     std::to_string(500 - i);
        item.date = testkit::serverTimeText(now - std::chrono::minutes(7 * i));
        // Every fifth item is an announcement about a security.
        if (i % 5 == 4) {
            item.kind = 2;
            item.codes = {kIICodes[(i / 5) % std::size(kIICodes)]};
            item.title = "公告 " + item.title;
        }
        item.reads = (i * 7919) % 1000;
        items_.push_back(std::move(item));
    }
    if (every.count() > 0)
        publisher_ = std::thread([this, every] { run(every); });
}

IINewsService::~IINewsService() { stop(); }

void IINewsService::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (publisher_.joinable())
        publisher_.join();
}

size_t IINewsService::size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

void IINewsService::record(const std::string& line) {
    // Called under mutex_.
    std::ofstream(journal_, std::ios::app) << line << '\n';
}

std::string IINewsService::newsDocument(const std::vector<IINewsItem>& items) {
    std::string xml = "<result>";
    for (const IINewsItem& i : items) {
        xml += "<i><id>" + i.id + "</id><title>" + core::XmlEscapeText(i.title) + "</title><date>" + i.date +
               "</date><sitename>" + core::XmlEscapeText(i.site) + "</sitename>";
        for (const std::string& s : i.sections)
            xml += "<section>" + s + "</section>";
        for (const std::string& c : i.codes)
            xml += "<zelmcode>" + c + "</zelmcode>";
        xml += "<industry>" + i.industry + "</industry></i>";
    }
    return xml + "</result>";
}

std::optional<NimraReply> IINewsService::answer(const NimraRequest& request) {
    if (request.commandTag != kNewsTag && request.commandTag != kTopTag && request.commandTag != kThemesTag)
        return std::nullopt;
    const std::string command = request.body.size() >= 2 ? request.body.substr(2) : std::string();
    std::map<std::string, std::string> f = iiFields(command);
    std::string param = f["param"];
    param.erase(std::remove(param.begin(), param.end(), '\\'), param.end());
    const int pageSize = std::clamp(iiNumber(f["pagesize"], 20), 1, 200);
    const int pageNo = std::max(1, iiNumber(f["pageno"], 1));

    std::lock_guard lock(mutex_);
    char tag[16];
    std::snprintf(tag, sizeof tag, "%08X", request.commandTag);
    record(std::string(tag) + " " + command);
    if (request.commandTag == kNewsTag && f["name"] == "code")
        return NimraReply{2, iiAnswerBody("<a><rows/></a>")};  // no topics beyond the shipped tree
    if (param.rfind("newsid:", 0) == 0 || param.rfind("id:", 0) == 0) {
        // Details in the order asked.
        std::vector<IINewsItem> found;
        for (const std::string& id : iiSplit(param.substr(param.find(':') + 1), ','))
            for (const IINewsItem& i : items_)
                if (i.id == id)
                    found.push_back(i);
        return NimraReply{2, iiAnswerBody(newsDocument(found))};
    }
    const std::string from = iiDayOf(f["begindate"]), to = iiDayOf(f["enddate"]);
    const auto now = std::chrono::system_clock::now();
    std::vector<const IINewsItem*> order;
    for (const IINewsItem& i : items_)
        if (iiMatches(i, param, now) && (from.empty() || i.date.substr(0, 10) >= from) &&
            (to.empty() || i.date.substr(0, 10) <= to))
            order.push_back(&i);
    if (request.commandTag == kTopTag)
        std::stable_sort(order.begin(), order.end(),
                         [](const IINewsItem* a, const IINewsItem* b) { return a->reads > b->reads; });
    std::vector<IINewsItem> page;
    int skip = (pageNo - 1) * pageSize;
    for (const IINewsItem* p : order) {
        const IINewsItem& i = *p;
        if (skip > 0) {
            --skip;
            continue;
        }
        page.push_back(i);
        if (static_cast<int>(page.size()) == pageSize)
            break;
    }
    if (request.commandTag == kTopTag) {
        std::string xml = "<result>";
        for (const IINewsItem& i : page)
            xml += "<i><statcode>" + i.id + "</statcode><codetype>1</codetype></i>";
        return NimraReply{2, iiAnswerBody(xml + "</result>")};
    }
    if (request.commandTag == kThemesTag) {
        std::string xml = "<r>";
        for (const IINewsItem& i : page)
            xml += "<row><f name=\"subjectid\">" + i.id + "</f><f name=\"subjectname\">" +
                   core::XmlEscapeText(i.title) + "</f></row>";
        return NimraReply{2, iiAnswerBody(xml + "</r>")};
    }
    return NimraReply{2, iiAnswerBody(newsDocument(page))};
}

void IINewsService::publishOne() {
    IINewsItem item;
    {
        std::lock_guard lock(mutex_);
        const IISection& s = kIISections[testkit::nextSeeded(state_) % std::size(kIISections)];
        item.id = "IIP" + std::to_string(++next_);
        item.sections = {s.code};
        if (*s.parent)
            item.sections.push_back(s.parent);
        item.industry = kIIIndustries[testkit::nextSeeded(state_) % std::size(kIIIndustries)];
        item.site = kIISites[testkit::nextSeeded(state_) % std::size(kIISites)];
        item.title = std::string("快讯 ") + s.name + " " + std::to_string(next_);
        item.date = testkit::serverTimeText(std::chrono::system_clock::now());
        items_.insert(items_.begin(), item);
        record("publish " + item.id + " subscriptions=" + std::to_string(server_.subscriptionsOf(user_).size()));
    }
    const NimraTopic topic = {{2003, item.sections}, {2004, {item.industry}}};
    server_.publishToSubscribers(2, topic,
                                 NimraServer::publishRecord({{2001, {item.id}},
                                                             {2003, item.sections},
                                                             {2004, {item.industry}},
                                                             {2007, {item.title}},
                                                             {2008, {item.date}},
                                                             {2009, {item.site}}}));
}

void IINewsService::run(std::chrono::milliseconds every) {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, every, [this] { return stopping_; })) {
        lock.unlock();
        publishOne();
        lock.lock();
    }
}

}  // namespace testkit::standin
