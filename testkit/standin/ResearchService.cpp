/*
 * Makes up a research service's data for the shares of a universe and answers the client's
 * requests for it. Ratings, target prices, reports and news items are not stored: each call
 * derives them again from the seed, a salt text and the share's code, so separate requests agree
 * with each other. That holds only while each reader of a random stream draws in the same order.
 * answer() picks a handler by path, and orvaneText() picks a reply by the query's type. The SMS
 * list and the query log are the state that requests change, each under its own lock.
 */
#include "testkit/standin/ResearchService.h"

#include "core/des/Des.h"

#include "core/des/uZrEncrypt.h"
#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "outside/tools/ZipWriter.h"
#include "platform/text/Base64.h"
#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>

namespace testkit::standin {

namespace {

std::string researchNumber(double v) { return testkit::fixedC(v, 2); }

// zlib-packed code page 936 bytes of an XML text.
std::string packedXml(const std::string& utf8) {
    // Converted before packing, since the texts' heads declare GB2312.
    const std::string raw = platform::text::utf8ToCp936(utf8);
    // compressBound gives the largest size the packed data can take, so the buffer cannot be too
    // small; compress2 then replaces size with the length really used.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    // Cuts off the unused tail, which would otherwise travel as zero bytes after the stream.
    out.resize(size);
    return out;
}

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";

// The first index is the rating flag plus one: -1 (down) reads row 0, 0 (kept) row 1 and 1 (up)
// row 2. The second picks one of two wordings.
const char* const kRatingTitles[3][2] = {
    {"业绩低于预期，下调评级", "行业景气回落，评级下调"},
    {"经营稳健，维持评级", "估值合理，维持原有评级"},
    {"业绩超出预期，上调评级", "新产品放量，评级上调"},
};

// An institution's place in this array is its identity: its id on the wire is 11 plus the place,
// so 11 to 15. The draws from 0 to 4 and the loops over five rely on the length, and reordering
// the names changes who wrote what.
const char* const kReportWriters[] = {"华泰研究所", "中信研究部", "国泰君安研究所", "招商研究", "广发研究中心"};
// Runs parallel to kReportChanges: one index picks a title and its change, so the two arrays must
// keep the same length and order.
const char* const kReportTitles[] = {"季度业绩点评", "调研纪要：经营稳中有进", "深度报告：行业龙头地位稳固",
                                     "事件点评：新产品发布", "首次覆盖报告"};
// 1 is an upgrade, 0 no change, -1 a downgrade and 3 a first coverage, which assessOf() rates like
// an upgrade.
const int kReportChanges[] = {1, 0, -1, 0, 3};

const char* const kMineTitles[] = {"关于召开股东大会的通知", "年度业绩预告", "董事会决议公告", "关于股份回购进展的公告",
                                   "重大合同中标公告"};

}  // namespace

// Keeps the universe's order, which later decides the order of lists and pages. Indices and
// securities of other kinds are dropped, so share() does not find them and their lists come out
// empty.
ResearchService::ResearchService(const std::vector<Security>& AUniverse, uint64_t ASeed, BarsOf ABars)
    : FSeed(ASeed), FBars(std::move(ABars)) {
    for (const Security& s : AUniverse)
        if (!s.index && kindOf(s) == Kind::Share)
            FShares.push_back(s);
}

// Gives a pointer into FShares, or null for a code that is not a held share; callers turn null
// into an empty result.
const Security* ResearchService::share(const std::string& code) const {
    for (const Security& s : FShares)
        if (s.code == code)
            return &s;
    return nullptr;
}

// Walks back from the share's last bar in random steps and returns the changes oldest first. The
// position in this list is the view's index in viewId() and in viewTargets(). The walk stops at
// six, but a doubled day can make it seven. A share without bars has none.
std::vector<RatingChange> ResearchService::ratings(const std::string& code) const {
    const Security* s = share(code);
    if (!s)
        return {};
    const std::vector<quote::Bar> bars = FBars(code);
    Rng rng(mix(FSeed, "ratings:" + code));
    std::vector<RatingChange> out;
    // A change every two to six weeks, the latest within the last three
    // weeks (so that a few institutions' views stand in the last ninety
    // days); two notes now and then on one day.
    for (size_t back = static_cast<size_t>(rng.between(2, 15)); back < bars.size() && out.size() < 6;
         back += static_cast<size_t>(rng.between(10, 30))) {
        // The draws run in a fixed order: flag, wording, doubled day, next step. One more draw in
        // between would change the rest of the share's history.
        const int flag = static_cast<int>(rng.between(-1, 1));
        // back counts bars, not calendar days: with 100 bars and a back of 2, the date is that of
        // bars[97].
        const int32_t date = bars[bars.size() - 1 - back].date;
        // The walk goes back in time, so inserting at the front leaves the list oldest first.
        out.insert(out.begin(), {date, s->name + "：" + kRatingTitles[flag + 1][rng.between(0, 1)], flag});
        // For one draw in five the day gets a second note, an upgrade, placed right behind the
        // first so that the dates stay in order.
        if (rng.between(0, 4) == 0)
            out.insert(out.begin() + 1, {date, s->name + "：" + kRatingTitles[2][1], 1});
    }
    return out;
}

// Gives one target price for each entry of ratings(), matched by position, or none at all. Callers
// must therefore check the size before they index by view.
std::vector<double> ResearchService::viewTargets(const std::string& code) const {
    const Security* s = share(code);
    const std::vector<quote::Bar> bars = s ? FBars(code) : std::vector<quote::Bar>{};
    // Shares whose code ends in 9 have no analyst's target price.
    const size_t dot = code.find('.');
    // An unknown share has no bars and leaves here too. The test for a dot at position 0 comes
    // before the look at the character in front of it.
    if (bars.empty() || dot == std::string::npos || dot == 0 || code[dot - 1] == '9')
        return {};
    // Bars hold prices in hundredths; targets are in whole currency units.
    const double close = static_cast<double>(bars.back().close) / 100.0;
    Rng rng(mix(FSeed, "target:" + code));
    std::vector<double> out;
    // A target lies between 0.92 and 1.30 times the last close, rounded to hundredths. With a
    // close of 10.00 and a draw of 0.5 the factor is 1.11 and the target 11.10.
    for (std::size_t i = 0, n = ratings(code).size(); i < n; ++i)
        out.push_back(std::round(close * (0.92 + 0.38 * rng.unit()) * 100.0) / 100.0);
    return out;
}

// Gives for example "600000.SH-20261201-2". The detail request takes the code up to the first dash
// and the index after the last one, so a code must not hold a dash.
std::string ResearchService::viewId(const std::string& code, const RatingChange& view, std::size_t index) {
    return code + "-" + std::to_string(view.date) + "-" + std::to_string(index);
}

TargetPrices ResearchService::targetPrices(const std::string& code) const {
    // The band of the views the target list shows: each institution's
    // newest of the last ninety days.
    const std::vector<RatingChange> views = ratings(code);
    const std::vector<double> targets = viewTargets(code);
    // The zeroed result stands for no target prices; callers test high or average against 0.
    if (targets.size() != views.size() || targets.empty())
        return {};
    // This salt and one draw for each view, oldest first, give the institution of a view
    // everywhere in this class. Here the draws are finished before any view is left out, so the
    // names agree with the lists.
    Rng rng(mix(FSeed, "rating-writers:" + code));
    std::vector<int> writers;
    for (std::size_t i = 0; i < views.size(); ++i)
        writers.push_back(static_cast<int>(rng.between(0, 4)));
    // Ninety days back from the share's last day (the market's today).
    const std::vector<quote::Bar> bars = FBars(code);
    // Turns yyyymmdd into a real day count. From 20260131 to 20260301 the plain numbers differ by
    // 170, but the days by 29.
    const auto dayOf = [](int32_t d) {
        return std::chrono::sys_days{std::chrono::year_month_day{std::chrono::year{d / 10000},
                                                                 std::chrono::month{unsigned(d / 100 % 100)},
                                                                 std::chrono::day{unsigned(d % 100)}}};
    };
    // The bars are not empty here, because viewTargets() gives no targets without them.
    const auto last = dayOf(bars.back().date);
    std::set<int> seen;
    // low starts above any price so that the first view replaces it; high and average start at 0,
    // and average holds the sum until the end.
    TargetPrices p{0, 0, 1e300};
    int count = 0;
    // Goes from the newest view back, so the first one met of an institution is its newest, and
    // older ones fail the insert into seen.
    for (std::size_t i = views.size(); i-- > 0;) {
        // The date is tested first, so a view that is too old does not mark its institution as
        // seen. A view exactly ninety days old still counts.
        if (last - dayOf(views[i].date) > std::chrono::days(90) || !seen.insert(writers[i]).second)
            continue;
        p.high = std::max(p.high, targets[i]);
        p.low = std::min(p.low, targets[i]);
        p.average += targets[i];
        ++count;
    }
    // With no view in the ninety days, low would still hold its huge starting value, so the zeroed
    // result is returned instead.
    if (count == 0)
        return {};
    // Targets of 10.50, 11.20 and 12.00 add up to 33.70, which gives an average of 11.23.
    p.average = std::round(p.average / count * 100.0) / 100.0;
    return p;
}

std::vector<DayReport> ResearchService::dayReports(const std::string& code) const {
    const Security* s = share(code);
    return s ? dayReportsOf(*s) : std::vector<DayReport>{};
}

// Takes the security itself, so a walk over all shares needs no lookup by code. It reads no bars
// either, which keeps the poll over the whole universe cheap.
std::vector<DayReport> ResearchService::dayReportsOf(const Security& AShare) const {
    const std::string& code = AShare.code;
    const Security* s = &AShare;
    Rng rng(mix(FSeed, "day-reports:" + code));
    // A code without a dot is taken whole: find() then gives npos, and min() brings it down to the
    // length.
    const size_t end = std::min(code.find('.'), code.size());
    // A code whose last character before the dot is 0 has at least one report, so there are shares
    // for which a report can be counted on.
    const bool always = end > 0 && code[end - 1] == '0';
    const int64_t count = std::max<int64_t>(rng.between(0, 3), always ? 1 : 0);
    // Minutes of the session from 09:30, two hours each side of noon, in order.
    std::vector<int> minutes;
    // All moments are drawn and sorted before any title or writer is drawn, so the reports come
    // out in order of time. The range 5 to 235 keeps them between 09:35 and 14:55.
    for (int64_t i = 0; i < count; ++i)
        minutes.push_back(static_cast<int>(rng.between(5, 235)));
    std::sort(minutes.begin(), minutes.end());
    std::vector<DayReport> out;
    for (int m : minutes) {
        // Skips the midday break: minute 119 is 11:29, minute 120 is 13:00 and minute 150 is
        // 13:30.
        const int at = m < 120 ? 9 * 60 + 30 + m : 13 * 60 + (m - 120);
        char hhmm[16];
        // Four digits with leading zeros, so that comparing two times as text also compares them
        // as times.
        std::snprintf(hhmm, sizeof hhmm, "%02d%02d", at / 60, at % 60);
        const auto k = static_cast<size_t>(rng.between(0, 4));
        out.push_back(
            {code, hhmm, kReportWriters[rng.between(0, 4)], s->name + "：" + kReportTitles[k], kReportChanges[k]});
    }
    return out;
}

// Sorted by time within a share only, not over the whole list; the poll for new reports has to
// look for the latest time itself.
std::vector<DayReport> ResearchService::dayReports() const {
    std::vector<DayReport> out;
    for (const Security& s : FShares)
        for (DayReport& r : dayReportsOf(s))
            out.push_back(std::move(r));
    return out;
}

std::string ResearchService::recommendedShares() const {
    // This code leads the list even when the universe does not hold it, and the loop skips it so
    // that it is not listed twice. The list ends at twenty codes.
    std::vector<std::string> codes{"600000.SH"};
    for (const Security& s : FShares)
        if (codes.size() < 20 && s.code != codes.front())
            codes.push_back(s.code);
    std::string xml = "<?xml version=\"1.0\" encoding=\"GB2312\"?><StockList>";
    for (const std::string& code : codes)
        xml += "<StockItem><ZelmCode>" + code + "</ZelmCode><RecommendStock>/Recommend/Stock.aspx?code=" + code +
               "</RecommendStock><CustomerList>/Recommend/Customers.aspx?code=" + code +
               "</CustomerList><Remark>机构推荐</Remark></StockItem>";
    xml += "</StockList>";
    return platform::text::base64Encode(platform::text::utf8ToCp936(xml));
}

// Makes either the items of the last day or those of earlier days. The two sets use different
// salts, so their titles are drawn independently.
std::vector<InfoMine> ResearchService::mines(const std::string& code, bool today) const {
    const Security* s = share(code);
    if (!s)
        return {};
    const std::vector<quote::Bar> bars = FBars(code);
    if (bars.empty())
        return {};
    Rng rng(mix(FSeed, std::string(today ? "mines-today:" : "mines:") + code));
    std::vector<InfoMine> out;
    // The guid is code, date and six-digit time, such as "600000.SH-20261201-093500". It is not
    // stored: answer() finds an item by making the lists again, so the moments within one share
    // must stay distinct.
    const auto add = [&](int32_t date, int32_t time, size_t n) {
        char guid[64];
        std::snprintf(guid, sizeof guid, "%s-%d-%06d", code.c_str(), date, time);
        const std::string title = s->name + "：" + kMineTitles[rng.between(0, 4)];
        out.push_back({date, time, title, guid, title + "。公司公告第" + std::to_string(n + 1) + "号，详见公告全文。"});
    };
    // The last day has two items, at 09:35:00 and 10:15:00.
    if (today) {
        add(bars.back().date, 93500, 0);
        add(bars.back().date, 101500, 1);
        return out;
    }
    // A few items a month, before today, oldest first.
    std::vector<size_t> backs;
    // The first step back is at least one bar, so the last day stays out and no guid can occur in
    // both sets. Inserting at the front puts the oldest day first; at most eight are kept.
    for (size_t back = static_cast<size_t>(rng.between(1, 6)); back < bars.size() && backs.size() < 8;
         back += static_cast<size_t>(rng.between(6, 20)))
        backs.insert(backs.begin(), back);
    // Items 0, 3 and 6 are dated 18:30:00, the others 09:00:00.
    for (size_t i = 0; i < backs.size(); ++i)
        add(bars[bars.size() - 1 - backs[i]].date, i % 3 == 0 ? 183000 : 90000, i);
    return out;
}

namespace {

// Indexed by the rating code minus one, so codes 2, 3 and 4 read 看涨, 看平 and 看跌.
const char* const kAssessWords[] = {"强烈看涨", "看涨", "看平", "看跌", "强烈看跌"};

// The rating code of a change: 2 up (and first coverage), 3 kept, 4 down.
int assessOf(int change) { return change == 1 || change == 3 ? 2 : change == -1 ? 4 : 3; }

// Puts the separator between fields only, so an empty list gives an empty text. Fields are not
// escaped; texts that may hold a separator go through wireText() first.
std::string joined(const std::vector<std::string>& fields, char sep) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i)
        out += (i ? std::string(1, sep) : std::string()) + fields[i];
    return out;
}

// Texts on the wire hold no separators of their own.
std::string wireText(std::string s) {
    // Works on UTF-8, where these ASCII bytes cannot be part of a Chinese character. In code page
    // 936 the byte of '|' can be the second half of one, so this must come before the conversion.
    for (char& c : s)
        if (c == '|' || c == ';' || c == '&' || c == '=' || c == ' ')
            c = '_';
    return s;
}

}  // namespace

// Builds the plain reply in UTF-8; answer() has it encrypted and packed. Most replies serve two
// type numbers and repeat the one that was asked. A flag of 0 says there is nothing to give or an
// addition was refused.
std::string ResearchService::orvaneText(const std::string& q) const {
    const std::string type = orvaneQueryValue(q, "type");
    const std::string code = orvaneQueryValue(q, "zelmcode");
    // The date of a share's last bar, taken as its today; 0 when there are no bars.
    const auto dayOf = [&](const std::string& c) {
        const std::vector<quote::Bar> bars = FBars ? FBars(c) : std::vector<quote::Bar>{};
        return bars.empty() ? 0 : bars.back().date;
    };
    if (type == "46" || type == "6") {
        const std::vector<RatingChange> list = ratings(code);
        if (list.empty())
            return "flag=0&type=" + type;
        std::vector<std::string> records;
        Rng rng(mix(FSeed, "rating-writers:" + code));
        // One draw for each rating, oldest first, so the institutions match those of the other
        // lists.
        for (const RatingChange& r : list)
            records.push_back(joined(
                {kReportWriters[rng.between(0, 4)], wireText(r.title), std::to_string(r.date), std::to_string(r.flag)},
                '|'));
        return "flag=1&type=" + type + "&list=" + joined(records, ';');
    }
    if (type == "48" || type == "8") {
        const TargetPrices p = targetPrices(code);
        // A high of 0 is how targetPrices() says it has no band.
        if (p.high == 0)
            return "flag=0&type=" + type;
        return "flag=1&type=" + type + "&list=" + researchNumber(p.average) + "|" + researchNumber(p.high) + "|" +
               researchNumber(p.low);
    }
    // A view as an assessment record (twelve fields) or a radar record.
    if (type == "42" || type == "3") {
        // Here id is a share's code, while the detail request further down uses the same name for
        // a view's id. When w names institutions, the request is a search over all shares and id
        // is not used.
        const std::string own = orvaneQueryValue(q, "id");
        const std::string writers = orvaneQueryValue(q, "w");
        if (!writers.empty())
            return "flag=1&type=" + type + "&u=1&list=" + browsedViews(q);
        std::vector<std::string> records;
        for (const Security& s : FShares) {
            if (s.code != own)
                continue;
            Rng rng(mix(FSeed, "rating-writers:" + s.code));
            std::vector<std::string> own;
            const std::vector<double> targets = viewTargets(s.code);
            // Counts the views oldest first to index the targets and to form the ids, although the
            // records are sent newest first.
            std::size_t view = 0;
            for (const RatingChange& r : ratings(s.code)) {
                const std::string by = kReportWriters[rng.between(0, 4)];
                // A share without targets has an empty list, so each of its views shows 无.
                const std::string target = view < targets.size() ? researchNumber(targets[view]) : "无";
                const std::string id = viewId(s.code, r, view);
                ++view;
                // Both the numeric change and the rating code derived from it are sent; a
                // downgrade, for example, goes out as -1 and 4 with the word 看跌.
                const int change = r.flag;
                // The institution's influence, one to five stars.
                const std::string force = std::to_string(1 + mix(FSeed, "influence:" + by) % 5);
                own.push_back(joined({id, std::to_string(r.date), by, "公司研究", wireText(r.title),
                                      std::to_string(change), std::to_string(assessOf(change)), target, force, s.code,
                                      kAssessWords[assessOf(change) - 1], "0930"},
                                     '|'));
            }
            // The newest view first, as the research server lists them.
            records.insert(records.end(), own.rbegin(), own.rend());
        }
        return "flag=1&type=" + type + "&u=1&list=" + joined(records, ';');
    }
    if (type == "43" || type == "4") {
        // The abstract, then the view's fields: the previous price and rating third and fourth.
        // A view's id names its share and its place among the share's
        // views: the one before it gave the previous price and rating.
        const std::string id = orvaneQueryValue(q, "id");
        // "600000.SH-20261201-2" splits into the share 600000.SH and index 2, whose previous view
        // is index 1.
        const std::string code = id.substr(0, id.find('-'));
        const std::size_t dash = id.rfind('-');
        // An id without a dash gives -1, which the range test below turns away.
        const int at = dash == std::string::npos ? -1 : std::atoi(id.c_str() + dash + 1);
        const std::vector<RatingChange> views = ratings(code);
        const std::vector<double> targets = viewTargets(code);
        std::string price = "0", before = "无";
        // The first view has no predecessor, so it keeps the price "0" and the rating 无, as does a
        // share without targets. Equal sizes make the index valid in both lists.
        if (at >= 1 && static_cast<std::size_t>(at) < targets.size() && targets.size() == views.size()) {
            price = researchNumber(targets[static_cast<std::size_t>(at) - 1]);
            before = kAssessWords[assessOf(views[static_cast<std::size_t>(at) - 1].flag) - 1];
        }
        return "flag=1&type=" + type + "&report=" +
               wireText("观点摘要：" + id + "，维持评级。公司主营业务稳健，盈利能力保持行业前列；\n" +
                        "我们看好其中长期发展，建议投资者关注估值修复的机会。") +
               "|" + id + "|0|" + price + "|" + before + "|0";
    }
    if (type == "44" || type == "30")
        return "flag=1&type=" + type + "&list=" + selection(q);
    if (type == "45" || type == "31") {
        // The share's ratings, newest first: date, institution id, rating, price, change.
        const std::string of = orvaneQueryValue(q, type == "45" ? "zelmcode" : "c");
        std::vector<std::string> entries;
        Rng rng(mix(FSeed, "rating-writers:" + of));
        const std::vector<double> targets = viewTargets(of);
        std::size_t view = 0;
        for (const RatingChange& r : ratings(of)) {
            // Drawn in the order of ratings(), oldest first; the insert at the front then turns
            // the entries newest first without disturbing the draws.
            const int writer = static_cast<int>(rng.between(0, 4));
            const std::string target = view < targets.size() ? researchNumber(targets[view]) : "无";
            ++view;
            entries.insert(entries.begin(), joined({std::to_string(r.date), std::to_string(11 + writer),
                                                    kAssessWords[assessOf(r.flag) - 1], target, std::to_string(r.flag)},
                                                   '|'));
        }
        return "flag=1&type=" + type + "&list=" + joined(entries, ';');
    }
    if (type == "47" || type == "7") {
        // The client sends back the time of the last reply, or "notime" to get the whole day.
        const std::string after = orvaneQueryValue(q, "time");
        std::vector<std::string> records;
        std::string last = after;
        int n = 0;
        // One day for every share, and no share's bars: the poll answers
        // well inside the client's few seconds.
        const std::string date = std::to_string(FShares.empty() ? 0 : dayOf(FShares.front().code));
        for (const DayReport& v : dayReports()) {
            // Counted before the filter, so a report keeps its number "V" plus n from one poll to
            // the next.
            ++n;
            // A report of the same minute as the mark counts as already sent.
            if (after != "notime" && v.time <= after)
                continue;
            records.push_back(joined({v.code, v.writer, wireText(v.title), date, std::to_string(v.change),
                                      date + v.time + "00", "0", std::to_string(assessOf(v.change)),
                                      kAssessWords[assessOf(v.change) - 1], "无", "V" + std::to_string(n), "0", "机构"},
                                     '|'));
            // The reports are grouped by share, so the latest time can stand anywhere. With a mark
            // of 1000 and reports at 0935, 1030 and 1010, the last two are sent and the new mark
            // is 1030.
            if (last == "notime" || v.time > last)
                last = v.time;
        }
        // Nothing new: the client gets its own mark back and can poll with it again.
        if (records.empty())
            return "flag=0&type=" + type + "&time=" + after;
        return "flag=1&type=" + type + "&u=1&time=" + last + "&list=" + joined(records, ';');
    }
    if (type == "41" || type == "1") {
        // The institutions of a category: name, id and (research only) star level.
        const std::string category = orvaneQueryValue(q, "wt");
        std::vector<std::string> entries;
        // The ids 11 to 15 are the ones chosenWriters() reads back. The star level is hashed from
        // the name alone, so it is the same wherever the institution appears.
        if (category == "1")
            for (int i = 0; i < 5; ++i)
                entries.push_back(std::string(kReportWriters[i]) + "|" + std::to_string(11 + i) + "|" +
                                  std::to_string(1 + mix(FSeed, std::string("influence:") + kReportWriters[i]) % 5));
        else if (category == "2")
            entries = {"国信咨询|57|0", "招商咨询|58|0"};
        else if (category == "3")
            entries = {"独立研究社|91|0"};
        return "flag=1&type=" + type + "&list=w=" + joined(entries, ';');
    }
    // The user's SMS list: 13 reads, 18 adds, 19 removes; 14 the phone the
    // service holds (the login's), 15 and 16 register or change it.
    if (type == "13" || type == "18" || type == "19") {
        // FSms is shared by all requests, so the lock is held through the reading as well as the
        // changes.
        std::lock_guard<std::mutex> g(FSmsLock);
        if (type == "13")
            return "flag=1&type=13&list=" + joined(FSms, ';');
        std::vector<std::string> codes;
        for (const std::string& c : platform::text::splitDelimited(code, ';'))
            if (!c.empty())
                codes.push_back(c);
        if (type == "19") {
            // Removing a code that is not in the list changes nothing and is still answered with
            // ok.
            for (const std::string& c : codes)
                std::erase(FSms, c);
            return "flag=1&type=19&msg=ok";
        }
        // A code already in the list is passed over, so adding it again succeeds even when the
        // list is full.
        for (const std::string& c : codes)
            if (std::find(FSms.begin(), FSms.end(), c) == FSms.end()) {
                // The first code that is unknown, or that would be the twenty-first, ends the
                // request; codes added before it stay in the list.
                if (FSms.size() >= 20 || !share(c))
                    return "flag=0&type=18&msg=无法添加" + c;
                FSms.push_back(c);
            }
        return "flag=1&type=18&msg=ok";
    }
    if (type == "14")
        return "flag=1&type=14&phone=" + std::string(kResearchPhone);
    // Only acknowledged: the number is not kept, and type 14 goes on giving the fixed one.
    if (type == "15" || type == "16")
        return "flag=1&type=" + type;
    // An unknown or missing type gets an empty list.
    return "flag=1&type=" + type + "&list=";
}

// Gives the two files of a day, or nothing unless the day is among the last twenty bars of the
// first share.
std::vector<std::pair<std::string, std::string>> ResearchService::homeFiles(int32_t ADay) const {
    const std::vector<quote::Bar> bars =
        FBars && !FShares.empty() ? FBars(FShares.front().code) : std::vector<quote::Bar>{};
    bool known = false;
    // The sizes are unsigned, so the subtraction is made only when there are more than twenty
    // bars.
    for (std::size_t i = bars.size() > 20 ? bars.size() - 20 : 0; i < bars.size(); ++i)
        known = known || bars[i].date == ADay;
    if (!known)
        return {};
    char dashed[16];
    std::snprintf(dashed, sizeof dashed, "%04d-%02d-%02d", ADay / 10000, ADay / 100 % 100, ADay % 100);
    std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FileList date=\"" + std::to_string(ADay) +
                       "\" title=\"今日主力攻略 " + dashed + "\">";
    std::string detail = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FileDetail date=\"" + std::to_string(ADay) + "\">";
    // The day decides only which shares are picked. Their reports and targets come from the
    // shares' own streams, so asking for a day again gives the same bytes as long as the bars stay
    // the same.
    Rng rng(mix(FSeed, "home:" + std::to_string(ADay)));
    int picks = 0;
    for (const Security& share : FShares) {
        if (picks >= 12)
            break;
        const std::vector<DayReport> views = dayReportsOf(share);
        // A share without reports is skipped before the draw and uses up no random number; of the
        // others, about one in three is passed over.
        if (views.empty() || rng.between(0, 2) == 0)
            continue;
        ++picks;
        // The reports are in order of time, so the last is the newest. The list file shows just
        // this one, while the detail file gets them all.
        const DayReport& v = views.back();
        const int assess = assessOf(v.change);
        const TargetPrices p = targetPrices(share.code);
        list += "<Item code=\"" + share.code + "\" name=\"" + core::XmlEscapeText(share.name) + "\" view=\"" +
                kAssessWords[assess - 1] + "\" trend=\"" +
                (assess < 3   ? "up"
                 : assess > 3 ? "down"
                              : "kept") +
                "\" count=\"" + std::to_string(views.size()) + "\" price=\"" +
                (p.average > 0 ? researchNumber(p.average) : std::string("无")) + "\" writer=\"" +
                core::XmlEscapeText(v.writer) + "\" title=\"" + core::XmlEscapeText(v.title) + "\"/>";
        for (const DayReport& r : views)
            detail += "<Item time=\"" + r.time.substr(0, 2) + ":" + r.time.substr(2) + "\" code=\"" + r.code +
                      "\" writer=\"" + core::XmlEscapeText(r.writer) + "\" view=\"" +
                      kAssessWords[assessOf(r.change) - 1] + "\" title=\"" + core::XmlEscapeText(r.title) +
                      "\" summary=\"" + core::XmlEscapeText(r.writer + "认为" + share.name + "经营稳健。") + "\"/>";
    }
    return {{"FileList_6004.xml", list + "</FileList>"}, {"Filedetail_6004.xml", detail + "</FileDetail>"}};
}

// Serves files named as "day\name", parted by ";". Type 1 sends the packed files, any other type a
// list of names with their digests. Names the service does not hold are left out without an error.
HttpAnswer ResearchService::filesAnswer(const HttpRequest& ARequest) const {
    // Writes the low byte first whatever the machine's own byte order: 300 becomes 2C 01 00 00.
    const auto le32 = [](std::string& out, std::size_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // "day\name" of a wanted file, its bytes when this service holds it.
    const auto held = [&](const std::string& AName) -> std::optional<std::string> {
        // The separator must stand right after an eight-character day, as in
        // "20261201\FileList_6004.xml"; the name then begins at position 9. A day that is not a
        // number becomes one that homeFiles() does not know.
        const std::size_t cut = AName.find_first_of("\\/");
        if (cut != 8)
            return std::nullopt;
        const int32_t day = static_cast<int32_t>(std::strtol(AName.substr(0, 8).c_str(), nullptr, 10));
        for (const auto& [name, bytes] : homeFiles(day))
            if (name == AName.substr(9))
                return bytes;
        return std::nullopt;
    };
    std::vector<std::string> names;
    const std::string files = ARequest.queryValue("files");
    // Empty pieces, as from a doubled or trailing ";", are skipped.
    for (std::size_t at = 0; !files.empty() && at <= files.size();) {
        const std::size_t end = std::min(files.find(';', at), files.size());
        if (end > at)
            names.push_back(files.substr(at, end - at));
        at = end + 1;
    }
    std::string body = "888888";
    if (ARequest.queryValue("type") == "1") {
        // The entries are collected apart because their count stands in front of them and is known
        // only after names not held have dropped out.
        std::string entries;
        std::size_t count = 0;
        for (const std::string& name : names)
            if (const std::optional<std::string> bytes = held(name)) {
                // Each entry is the name's length, the name, the character "1", the archive's
                // length and the archive.
                const std::string zip = tools::ZipOneEntry(*bytes, "file");
                le32(entries, name.size());
                entries += name + "1";
                le32(entries, zip.size());
                entries += zip;
                ++count;
            }
        le32(body, count);
        body += entries;
    } else {
        std::string list;
        // The digest is taken from the plain file, not from its archive.
        for (const std::string& name : names)
            if (const std::optional<std::string> bytes = held(name))
                list += (list.empty() ? "" : ";") + name + ":" + tools::MD5Encode(*bytes);
        le32(body, list.size());
        body += list;
    }
    return httpAnswer(200, body, "application/octet-stream");
}

// To be called before requests arrive, because answer() looks at the path before it takes the
// log's lock. An empty path means no log.
void ResearchService::logQueriesTo(const std::filesystem::path& AFile) { FQueryLog = AFile; }

namespace {

// The research institutions a selection text names: after "1|", the ids
// joined by ","; "1|" alone names them all.
std::vector<bool> chosenWriters(const std::string& AText) {
    // One flag for each entry of kReportWriters. A text without a part that begins with "1|"
    // leaves them all false, so nothing matches.
    std::vector<bool> out(5, false);
    for (const std::string& part : platform::text::splitDelimited(AText, ';')) {
        if (part.rfind("1|", 0) != 0)
            continue;
        const std::string ids = part.substr(2);
        // "1|11,13" first clears all five and then sets the first and the third. A later "1|" part
        // replaces an earlier one.
        for (int i = 0; i < 5; ++i)
            out[static_cast<std::size_t>(i)] = ids.empty();
        // Ids outside 11 to 15 are ignored, which keeps the index within the five flags.
        for (const std::string& id : platform::text::splitDelimited(ids, ','))
            if (!id.empty() && std::atoi(id.c_str()) >= 11 && std::atoi(id.c_str()) <= 15)
                out[static_cast<std::size_t>(std::atoi(id.c_str()) - 11)] = true;
    }
    return out;
}

// Reads a positive number under either of two names. A missing, zero, negative or unreadable value
// gives the default, so page and row counts are at least 1.
int queryInt(const std::string& AQuery, const char* AName, const char* AOther, int ADefault) {
    std::string v = orvaneQueryValue(AQuery, AName);
    if (v.empty())
        v = orvaneQueryValue(AQuery, AOther);
    const int n = std::atoi(v.c_str());
    return n > 0 ? n : ADefault;
}

}  // namespace

// Gives one page of the views of all shares that pass the filters. The pages are cut by counting
// matches from the first share on, so a later page walks through the earlier ones again.
std::string ResearchService::browsedViews(const std::string& q) const {
    const std::vector<bool> writers = chosenWriters(orvaneQueryValue(q, "w"));
    const int rows = std::min(queryInt(q, "pagecount", "rowcount", 15), 100);
    const int page = queryInt(q, "pageno", "page", 1);
    const int32_t begin = std::atoi(orvaneQueryValue(q, "begin").c_str());
    // A missing end date reads as 0 and leaves the range open.
    const int32_t end = std::atoi(orvaneQueryValue(q, "end").c_str());
    // Holds the wanted rating codes as text. The codes are single digits, so searching for the
    // digit is enough; an empty text lets every code through.
    const std::string levels = orvaneQueryValue(q, "level");
    // Matches to skip: page 2 of 15 rows skips 15.
    const std::size_t first = static_cast<std::size_t>(rows) * static_cast<std::size_t>(page - 1);
    std::vector<std::string> records;
    std::size_t seen = 0;
    // Shares in the universe's order, their views newest first; the walk
    // stops once the page is full.
    for (const Security& s : FShares) {
        if (records.size() >= static_cast<std::size_t>(rows))
            break;
        Rng rng(mix(FSeed, "rating-writers:" + s.code));
        std::vector<std::string> own;
        const std::vector<RatingChange> views = ratings(s.code);
        const std::vector<double> targets = viewTargets(s.code);
        for (std::size_t i = 0; i < views.size(); ++i) {
            const RatingChange& r = views[i];
            // Must be drawn before the filter. If left-out views made no draw, the views after
            // them would get other institutions than elsewhere.
            const int writer = static_cast<int>(rng.between(0, 4));
            const int level = assessOf(r.flag);
            if (!writers[static_cast<std::size_t>(writer)] || r.date < begin || (end > 0 && r.date > end) ||
                (!levels.empty() && levels.find(std::to_string(level)) == std::string::npos))
                continue;
            const std::string by = kReportWriters[writer];
            const std::string force = std::to_string(1 + mix(FSeed, "influence:" + by) % 5);
            own.push_back(joined(
                {viewId(s.code, r, i), std::to_string(r.date), by, "研究机构", wireText(r.title),
                 std::to_string(r.flag), std::to_string(level), i < targets.size() ? researchNumber(targets[i]) : "无",
                 force, s.code, kAssessWords[level - 1], "0930"},
                '|'));
        }
        // Only matching views are counted in seen. With two rows on page 2, matches 0 and 1 are
        // skipped, and 2 and 3 fill the page.
        for (auto it = own.rbegin(); it != own.rend() && records.size() < static_cast<std::size_t>(rows); ++it)
            if (seen++ >= first)
                records.push_back(*it);
    }
    return joined(records, ';');
}

std::string ResearchService::selection(const std::string& q) const {
    // A missing or unreadable period reads as 0 and becomes one day.
    const int period = std::clamp(std::atoi(orvaneQueryValue(q, "d").c_str()), 1, 250);
    const std::vector<bool> writers = chosenWriters(orvaneQueryValue(q, "w"));
    // With no indicator asked for, each share that has enough bars is selected.
    std::vector<int> wanted;
    for (const std::string& id : platform::text::splitDelimited(orvaneQueryValue(q, "t"), '|'))
        if (!id.empty())
            wanted.push_back(std::atoi(id.c_str()));
    std::vector<std::string> records;
    // The first shares of the universe that meet every indicator, from
    // their own day bars and ratings.
    std::size_t looked = 0;
    for (const Security& s : FShares) {
        // Ends at forty hits or after four hundred shares, which bounds the time a request with
        // few hits can take.
        if (records.size() >= 40 || ++looked > 400)
            break;
        const std::vector<quote::Bar> bars = FBars ? FBars(s.code) : std::vector<quote::Bar>{};
        // The comparison with the close before the period needs one bar more than the period has,
        // and rising() needs four closes for its three changes.
        if (bars.size() < static_cast<std::size_t>(period) + 1 || bars.size() < 4)
            continue;
        const int32_t since = bars[bars.size() - 1 - static_cast<std::size_t>(period)].date;
        Rng rng(mix(FSeed, "rating-writers:" + s.code));
        std::set<int> by;
        int times = 0, up = 0, down = 0;
        for (const RatingChange& r : ratings(s.code)) {
            // Drawn for each rating, even one the next test leaves out, to keep the institutions
            // in step with the other lists.
            const int writer = static_cast<int>(rng.between(0, 4));
            if (r.date < since || !writers[static_cast<std::size_t>(writer)])
                continue;
            by.insert(writer);
            // Counts kept ratings and first coverages too, so times can be larger than up and down
            // together.
            ++times;
            up += r.flag == 1;
            down += r.flag == -1;
        }
        const double close = bars.back().close / 100.0;
        const double before = bars[bars.size() - 1 - static_cast<std::size_t>(period)].close / 100.0;
        const TargetPrices p = targetPrices(s.code);
        // True when each of the last three closes moved in the direction of dir. An unchanged
        // close makes the product 0 and fails both ways: 1000, 1010, 1010, 1020 is neither rising
        // nor falling.
        const auto rising = [&](int dir) {
            for (std::size_t k = bars.size() - 3; k < bars.size(); ++k)
                if ((bars[k].close - bars[k - 1].close) * dir <= 0)
                    return false;
            return true;
        };
        bool ok = true;
        // All wanted indicators must hold; one failure leaves ok false for good.
        for (int id : wanted) {
            switch (id) {
                case 1:
                    ok = ok && times > 0 && down == 0;
                    break;
                case 2:
                    ok = ok && times > 0 && down > 0 && up == 0;
                    break;
                case 3:
                    ok = ok && up > 0 && down > 0;
                    break;
                case 7:
                    ok = ok && p.high > close * 1.5;
                    break;
                case 8:
                    // Without target prices low is 0 and the test fails, as it does for high in
                    // the case above.
                    ok = ok && p.low > close * 1.2;
                    break;
                case 9:
                    ok = ok && up > 0;
                    break;
                case 10:
                    ok = ok && down > 0;
                    break;
                case 13:
                    ok = ok && rising(1);
                    break;
                case 14:
                    ok = ok && rising(-1);
                    break;
                default:
                    // An id without a rule here gets a fixed hash of id and code that lets about
                    // one share in three through and gives the same answer each time.
                    ok = ok && mix(FSeed, "indicator:" + std::to_string(id) + s.code) % 3 == 0;
            }
        }
        if (!ok)
            continue;
        // No target price: "0", shown as "--".
        const auto pct = [](double a, double b) {
            // A target of 12.00 on a close of 10.00 gives 20.00. The test for b also keeps a zero
            // price from being divided by.
            return a > 0 && b > 0 ? researchNumber((a / b - 1) * 100) : std::string("0");
        };
        const auto figure = [](double v) { return v > 0 ? researchNumber(v) : std::string("0"); };
        records.push_back(
            joined({s.code, std::to_string(by.size()), std::to_string(times), std::to_string(up), std::to_string(down),
                    std::to_string(up), std::to_string(down), figure(p.high), pct(p.high, close), figure(p.low),
                    pct(p.low, close), researchNumber(close), pct(close, before)},
                   '|'));
    }
    return joined(records, ';');
}

namespace {

// PNG stores its numbers with the high byte first.
void pngBe32(std::string& AOut, std::uint32_t AValue) {
    for (int shift = 24; shift >= 0; shift -= 8)
        AOut += static_cast<char>((AValue >> shift) & 0xFF);
}

void pngChunkOf(std::string& APng, const char* AType, const std::string& AData) {
    pngBe32(APng, static_cast<std::uint32_t>(AData.size()));
    // Type and data are joined because the checksum covers both, while the length written before
    // them counts the data alone.
    const std::string typed = std::string(AType, 4) + AData;
    APng += typed;
    pngBe32(APng, static_cast<std::uint32_t>(
                      crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

}  // namespace

// Draws the last eighty bars as candles and packs the pixels into a PNG by hand. Empty for an
// unknown share, one without bars, or when packing fails.
std::string ResearchService::klinePicture(const std::string& code) const {
    const std::vector<quote::Bar> all = share(code) && FBars ? FBars(code) : std::vector<quote::Bar>{};
    if (all.empty())
        return {};
    constexpr int W = 480, H = 300, kBars = 80;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(W * H), 0x101010);
    // Drops points outside the picture, so the drawing code need not check its edges.
    const auto put = [&](int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < W && y < H)
            px[static_cast<std::size_t>(y * W + x)] = c;
    };
    const std::size_t from = all.size() > kBars ? all.size() - kBars : 0;
    double lo = 1e300, hi = -1e300;
    for (std::size_t i = from; i < all.size(); ++i) {
        lo = std::min(lo, static_cast<double>(all[i].low));
        hi = std::max(hi, static_cast<double>(all[i].high));
    }
    // When all prices are equal the range would be 0 and yOf() would divide by it.
    if (hi <= lo)
        hi = lo + 1;
    // Rows count downwards, so the highest price lands on row 10 and the lowest on row 290; a
    // price halfway between is on row 150.
    const auto yOf = [&](double v) { return 10 + static_cast<int>((hi - v) / (hi - lo) * (H - 20)); };
    // A frame, then one candle a bar: red up, green down, as the charts draw them.
    for (int x = 0; x < W; ++x) {
        put(x, 0, 0x808080);
        put(x, H - 1, 0x808080);
    }
    for (int y = 0; y < H; ++y) {
        put(0, y, 0x808080);
        put(W - 1, y, 0x808080);
    }
    for (std::size_t i = from; i < all.size(); ++i) {
        const quote::Bar& b = all[i];
        // Multiplies before dividing to keep the fraction of 468 / 80. Bars begin 5 or 6 pixels
        // apart, at 6, 11, 17 and so on, so the five-pixel bodies do not overlap, and the
        // eightieth begins at 468.
        const int x = 6 + static_cast<int>(i - from) * (W - 12) / kBars;
        const std::uint32_t c = b.close >= b.open ? 0xFF3232 : 0x00D060;
        for (int y = yOf(b.high); y <= yOf(b.low); ++y)
            put(x + 2, y, c);
        // The higher price has the smaller row. Both ends are drawn, so a bar that closes where it
        // opened still shows one line.
        const int top = yOf(std::max(b.open, b.close)), bottom = yOf(std::min(b.open, b.close));
        for (int y = top; y <= std::max(top, bottom); ++y)
            for (int dx = 0; dx < 5; ++dx)
                put(x + dx, y, c);
    }
    std::string raw;
    raw.reserve(static_cast<std::size_t>(H * (W * 3 + 1)));
    for (int y = 0; y < H; ++y) {
        // Each PNG row starts with its filter type; 0 means the bytes are stored unfiltered. That
        // makes 1 + 480 * 3 = 1441 bytes a row.
        raw += '\0';
        for (int x = 0; x < W; ++x) {
            const std::uint32_t c = px[static_cast<std::size_t>(y * W + x)];
            raw += static_cast<char>((c >> 16) & 0xFF);
            raw += static_cast<char>((c >> 8) & 0xFF);
            raw += static_cast<char>(c & 0xFF);
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    packed.resize(size);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    pngBe32(header, W);
    pngBe32(header, H);
    // The length is given because the text holds zero bytes, at the first of which a plain literal
    // would end. After depth and colour type come compression, filter and interlace, all 0.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
    pngChunkOf(png, "IHDR", header);
    pngChunkOf(png, "IDAT", packed);
    pngChunkOf(png, "IEND", "");
    return png;
}

HttpAnswer ResearchService::klineAnswer(const HttpRequest& ARequest) const {
    // "<prefix><code>.jpg": a PNG whatever the name says; the client reads the bytes.
    const std::string prefix = kKLinePicturePrefix;
    if (ARequest.path.rfind(prefix, 0) != 0 || !ARequest.path.ends_with(".jpg"))
        return httpAnswer(404, "");
    // Takes off the prefix and the four characters of ".jpg".
    const std::string code = ARequest.path.substr(prefix.size(), ARequest.path.size() - prefix.size() - 4);
    const std::string png = klinePicture(code);
    if (png.empty())
        return httpAnswer(404, "");
    return httpAnswer(200, png, "image/jpeg");
}

// The handlers keep a pointer to this object, so it must outlive the server's use of them.
// klineAnswer() is not among these four routes.
void ResearchService::serveOn(HttpServer& AServer) const {
    for (const char* path : {kOrvaneWirePath, kOrvaneFilesPath, kHistoryMinePath, kRealMinePath})
        AServer.on("GET", path, [this](const HttpRequest& r) { return answer(r); });
}

HttpAnswer ResearchService::answer(const HttpRequest& r) const {
    if (r.path == kOrvaneFilesPath)
        return filesAnswer(r);
    if (r.path == kOrvaneWirePath) {
        const std::string q = orvaneQuery(r);
        if (!FQueryLog.empty()) {
            // Requests can run side by side; the lock keeps their lines whole. The file is opened
            // anew for each line, so a line is written out before the reply goes.
            std::lock_guard<std::mutex> g(FQueryLogLock);
            std::ofstream(FQueryLog, std::ios::app) << q << "\n";
        }
        // The query itself carries the key its reply is encrypted with.
        return httpAnswer(200, orvaneReply(orvaneText(q), orvaneQueryValue(q, "key")), "application/octet-stream");
    }
    const std::string code = r.queryValue("StockCode");
    if (r.path == kRealMinePath)
        return httpAnswer(200, packedMines(mines(code, true), true), "application/octet-stream");
    if (r.path != kHistoryMinePath)
        return httpAnswer(404, "");
    // A guid takes precedence over StockCode and asks for one item's content.
    if (const std::string guid = r.queryValue("guid"); !guid.empty()) {
        // "600000.SH-20261201-093000": the share and the item's moment.
        const std::string of = guid.substr(0, guid.find('-'));
        // The guid does not tell which list it came from, so both are made again and searched; one
        // that matches nothing gets a 404.
        for (bool today : {false, true})
            for (const InfoMine& m : mines(of, today))
                if (m.guid == guid)
                    return httpAnswer(200, packedMineContent(m.content), "application/octet-stream");
        return httpAnswer(404, "");
    }
    // Earlier items go out without their content, which the client then asks for by guid; the last
    // day's items above carry it at once.
    return httpAnswer(200, packedMines(mines(code, false), false), "application/octet-stream");
}

std::string packedMines(const std::vector<InfoMine>& mines, bool withContent) {
    std::string xml = std::string(kXmlHead) + "<mines>";
    for (const InfoMine& m : mines) {
        char when[24];
        // The time is padded to six digits, so 93500 is written as "20261201 093500".
        std::snprintf(when, sizeof when, "%08d %06d", m.date, m.time);
        xml += "<mine><datetime>" + std::string(when) + "</datetime><title>" + core::XmlEscapeText(m.title) +
               "</title><guid>" + core::XmlEscapeText(m.guid) + "</guid>";
        if (withContent)
            xml += "<content>" + core::XmlEscapeText(m.content) + "</content>";
        xml += "</mine>";
    }
    return packedXml(xml + "</mines>");
}

std::string packedMineContent(const std::string& content) {
    return packedXml(std::string(kXmlHead) + "<mine><content>" + core::XmlEscapeText(content) + "</content></mine>");
}

std::string orvaneQuery(const HttpRequest& ARequest) {
    // The whole part after "?" is encoded as one text, so it is taken from the raw target and only
    // split into values after decoding. Without a "?" the query is empty, and so is each value
    // read from it.
    const auto q = ARequest.target.find('?');
    if (q == std::string::npos)
        return {};
    return platform::text::cp936ToUtf8(core::TZrEncrypt::InfoDecodeWithoutKey(ARequest.target.substr(q + 1)));
}

// Gives the value of the first part whose name matches exactly, or an empty text, so a missing
// name and an empty value look the same. Only the first "=" splits a part; later ones stay in the
// value.
std::string orvaneQueryValue(const std::string& AQuery, const std::string& AName) {
    std::size_t at = 0;
    while (at <= AQuery.size()) {
        const std::size_t end = std::min(AQuery.find('&', at), AQuery.size());
        const std::string part = AQuery.substr(at, end - at);
        const auto eq = part.find('=');
        if (eq != std::string::npos && part.substr(0, eq) == AName)
            return part.substr(eq + 1);
        at = end + 1;
    }
    return {};
}

std::string orvaneReply(const std::string& AText, const std::string& AKey) {
    // The order matters to the reader, who must undo it backwards: convert to code page 936,
    // encrypt, then zip.
    const std::string zip = tools::ZipOneEntry(core::TDes::EncryStr(platform::text::utf8ToCp936(AText), AKey), "r");
    std::string out = "888888";
    const auto n = static_cast<std::uint32_t>(zip.size());
    // The archive's length, low byte first, stands between the leading text and the archive.
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
    return out + zip;
}

}  // namespace testkit::standin
