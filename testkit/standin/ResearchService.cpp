#include "testkit/standin/ResearchService.h"

#include "platform/text/Base64.h"
#include "platform/text/Text.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace testkit::standin {

namespace {

// A JSON string of UTF-8 text.
std::string researchJsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

std::string researchNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string xmlEscapedText(const std::string& s) {
    std::string out;
    for (char c : s)
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            default:
                out += c;
        }
    return out;
}

// zlib-packed code page 936 bytes of an XML text.
std::string packedXml(const std::string& utf8) {
    const std::string raw = platform::text::utf8ToCp936(utf8);
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";

const char* const kRatingTitles[3][2] = {
    {"业绩低于预期，下调评级", "行业景气回落，评级下调"},
    {"经营稳健，维持评级", "估值合理，维持原有评级"},
    {"业绩超出预期，上调评级", "新产品放量，评级上调"},
};

const char* const kReportWriters[] = {"华泰研究所", "中信研究部", "国泰君安研究所", "招商研究", "广发研究中心"};
const char* const kReportTitles[] = {"季度业绩点评", "调研纪要：经营稳中有进", "深度报告：行业龙头地位稳固",
                                     "事件点评：新产品发布", "首次覆盖报告"};
const int kReportChanges[] = {1, 0, -1, 0, 3};

const char* const kMineTitles[] = {"关于召开股东大会的通知", "年度业绩预告", "董事会决议公告", "关于股份回购进展的公告",
                                   "重大合同中标公告"};

}  // namespace

ResearchService::ResearchService(const std::vector<Security>& AUniverse, uint64_t ASeed, BarsOf ABars)
    : FSeed(ASeed), FBars(std::move(ABars)) {
    for (const Security& s : AUniverse)
        if (!s.index && kindOf(s) == Kind::Share)
            FShares.push_back(s);
}

const Security* ResearchService::share(const std::string& code) const {
    for (const Security& s : FShares)
        if (s.code == code)
            return &s;
    return nullptr;
}

std::vector<RatingChange> ResearchService::ratings(const std::string& code) const {
    const Security* s = share(code);
    if (!s)
        return {};
    const std::vector<quote::Bar> bars = FBars(code);
    Rng rng(mix(FSeed, "ratings:" + code));
    std::vector<RatingChange> out;
    // A change every month or two, the latest within the last three weeks;
    // two notes now and then on one day.
    for (size_t back = static_cast<size_t>(rng.between(2, 15)); back < bars.size() && out.size() < 6;
         back += static_cast<size_t>(rng.between(20, 45))) {
        const int flag = static_cast<int>(rng.between(-1, 1));
        const int32_t date = bars[bars.size() - 1 - back].date;
        out.insert(out.begin(), {date, s->name + "：" + kRatingTitles[flag + 1][rng.between(0, 1)], flag});
        if (rng.between(0, 4) == 0)
            out.insert(out.begin() + 1, {date, s->name + "：" + kRatingTitles[2][1], 1});
    }
    return out;
}

TargetPrices ResearchService::targetPrices(const std::string& code) const {
    const Security* s = share(code);
    const std::vector<quote::Bar> bars = s ? FBars(code) : std::vector<quote::Bar>{};
    Rng rng(mix(FSeed, "target:" + code));
    // Shares whose code ends in 9 have no analyst's target price.
    const size_t dot = code.find('.');
    if (bars.empty() || dot == std::string::npos || dot == 0 || code[dot - 1] == '9')
        return {};
    const double close = static_cast<double>(bars.back().close) / 100.0;
    const auto at = [&](double ratio) { return std::round(close * ratio * 100.0) / 100.0; };
    return {at(1.15 + 0.2 * rng.unit()), at(1.05 + 0.08 * rng.unit()), at(0.9 + 0.1 * rng.unit())};
}

std::vector<DayReport> ResearchService::dayReports(const std::string& code) const {
    const Security* s = share(code);
    return s ? dayReportsOf(*s) : std::vector<DayReport>{};
}

std::vector<DayReport> ResearchService::dayReportsOf(const Security& AShare) const {
    const std::string& code = AShare.code;
    const Security* s = &AShare;
    Rng rng(mix(FSeed, "day-reports:" + code));
    const size_t end = std::min(code.find('.'), code.size());
    const bool always = end > 0 && code[end - 1] == '0';
    const int64_t count = std::max<int64_t>(rng.between(0, 3), always ? 1 : 0);
    // Minutes of the session from 09:30, two hours each side of noon, in order.
    std::vector<int> minutes;
    for (int64_t i = 0; i < count; ++i)
        minutes.push_back(static_cast<int>(rng.between(5, 235)));
    std::sort(minutes.begin(), minutes.end());
    std::vector<DayReport> out;
    for (int m : minutes) {
        const int at = m < 120 ? 9 * 60 + 30 + m : 13 * 60 + (m - 120);
        char hhmm[16];
        std::snprintf(hhmm, sizeof hhmm, "%02d%02d", at / 60, at % 60);
        const auto k = static_cast<size_t>(rng.between(0, 4));
        out.push_back(
            {code, hhmm, kReportWriters[rng.between(0, 4)], s->name + "：" + kReportTitles[k], kReportChanges[k]});
    }
    return out;
}

std::vector<DayReport> ResearchService::dayReports() const {
    std::vector<DayReport> out;
    for (const Security& s : FShares)
        for (DayReport& r : dayReportsOf(s))
            out.push_back(std::move(r));
    return out;
}

std::string ResearchService::recommendedShares() const {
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

std::vector<InfoMine> ResearchService::mines(const std::string& code, bool today) const {
    const Security* s = share(code);
    if (!s)
        return {};
    const std::vector<quote::Bar> bars = FBars(code);
    if (bars.empty())
        return {};
    Rng rng(mix(FSeed, std::string(today ? "mines-today:" : "mines:") + code));
    std::vector<InfoMine> out;
    const auto add = [&](int32_t date, int32_t time, size_t n) {
        char guid[64];
        std::snprintf(guid, sizeof guid, "%s-%d-%06d", code.c_str(), date, time);
        const std::string title = s->name + "：" + kMineTitles[rng.between(0, 4)];
        out.push_back({date, time, title, guid, title + "。公司公告第" + std::to_string(n + 1) + "号，详见公告全文。"});
    };
    if (today) {
        add(bars.back().date, 93500, 0);
        add(bars.back().date, 101500, 1);
        return out;
    }
    // A few items a month, before today, oldest first.
    std::vector<size_t> backs;
    for (size_t back = static_cast<size_t>(rng.between(1, 6)); back < bars.size() && backs.size() < 8;
         back += static_cast<size_t>(rng.between(6, 20)))
        backs.insert(backs.begin(), back);
    for (size_t i = 0; i < backs.size(); ++i)
        add(bars[bars.size() - 1 - backs[i]].date, i % 3 == 0 ? 183000 : 90000, i);
    return out;
}

void ResearchService::serveOn(HttpServer& AServer) const {
    for (const char* path : {kRatingsPath, kTargetPricePath, kDayReportsPath, kHistoryMinePath, kRealMinePath})
        AServer.on("GET", path, [this](const HttpRequest& r) { return answer(r); });
}

HttpAnswer ResearchService::answer(const HttpRequest& r) const {
    const std::string code = r.queryValue("StockCode");
    if (r.path == kRatingsPath)
        return httpAnswer(200, ratingsJson(code, ratings(code)), "application/json");
    if (r.path == kTargetPricePath)
        return httpAnswer(200, targetPriceJson(code, targetPrices(code)), "application/json");
    if (r.path == kDayReportsPath)
        return httpAnswer(200, dayReportsJson(code.empty() ? dayReports() : dayReports(code)), "application/json");
    if (r.path == kRealMinePath)
        return httpAnswer(200, packedMines(mines(code, true), true), "application/octet-stream");
    if (r.path != kHistoryMinePath)
        return httpAnswer(404, "");
    if (const std::string guid = r.queryValue("guid"); !guid.empty()) {
        // "600000.SH-20261201-093000": the share and the item's moment.
        const std::string of = guid.substr(0, guid.find('-'));
        for (bool today : {false, true})
            for (const InfoMine& m : mines(of, today))
                if (m.guid == guid)
                    return httpAnswer(200, packedMineContent(m.content), "application/octet-stream");
        return httpAnswer(404, "");
    }
    return httpAnswer(200, packedMines(mines(code, false), false), "application/octet-stream");
}

std::string ratingsJson(const std::string& code, const std::vector<RatingChange>& ratings) {
    std::string out = "{\"code\":" + researchJsonText(code) + ",\"ratings\":[";
    for (size_t i = 0; i < ratings.size(); ++i)
        out += std::string(i ? "," : "") + "{\"date\":" + std::to_string(ratings[i].date) +
               ",\"title\":" + researchJsonText(ratings[i].title) + ",\"flag\":" + std::to_string(ratings[i].flag) +
               "}";
    return out + "]}";
}

std::string targetPriceJson(const std::string& code, const TargetPrices& p) {
    return "{\"code\":" + researchJsonText(code) + ",\"high\":" + researchNumber(p.high) +
           ",\"average\":" + researchNumber(p.average) + ",\"low\":" + researchNumber(p.low) + "}";
}

std::string dayReportsJson(const std::vector<DayReport>& reports) {
    std::string out = "{\"reports\":[";
    for (size_t i = 0; i < reports.size(); ++i)
        out += std::string(i ? "," : "") + "{\"code\":" + researchJsonText(reports[i].code) +
               ",\"time\":" + researchJsonText(reports[i].time) + ",\"writer\":" + researchJsonText(reports[i].writer) +
               ",\"title\":" + researchJsonText(reports[i].title) + ",\"change\":" + std::to_string(reports[i].change) +
               "}";
    return out + "]}";
}

std::string packedMines(const std::vector<InfoMine>& mines, bool withContent) {
    std::string xml = std::string(kXmlHead) + "<mines>";
    for (const InfoMine& m : mines) {
        char when[24];
        std::snprintf(when, sizeof when, "%08d %06d", m.date, m.time);
        xml += "<mine><datetime>" + std::string(when) + "</datetime><title>" + xmlEscapedText(m.title) +
               "</title><guid>" + xmlEscapedText(m.guid) + "</guid>";
        if (withContent)
            xml += "<content>" + xmlEscapedText(m.content) + "</content>";
        xml += "</mine>";
    }
    return packedXml(xml + "</mines>");
}

std::string packedMineContent(const std::string& content) {
    return packedXml(std::string(kXmlHead) + "<mine><content>" + xmlEscapedText(content) + "</content></mine>");
}

}  // namespace testkit::standin
