#include "testkit/standin/F7Service.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/xml/XmlHelpers.h"
#include "platform/text/Base64.h"
#include "testkit/NumberTexts.h"

namespace testkit::standin {

namespace {

struct F7Theme {
    const char* id;
    const char* name;
    std::vector<const char*> codes;
};

// Themes a user of the F7 page expects: the month's picks, then the picks
// of four industries.
const F7Theme kF7Themes[] = {
    {"101", "本月金股", {"600519.SH", "600036.SH", "300750.SZ", "000333.SZ", "601318.SH", "002594.SZ"}},
    {"102", "银行精选", {"600000.SH", "600036.SH", "601166.SH", "601398.SH", "601939.SH", "000001.SZ"}},
    {"103", "消费龙头", {"600519.SH", "600887.SH", "000858.SZ", "000333.SZ", "000651.SZ"}},
    {"104", "新能源车", {"300750.SZ", "002594.SZ", "601012.SH", "600900.SH"}},
    {"105", "科技成长", {"688981.SH", "688111.SH", "002415.SZ", "002475.SZ", "000725.SZ", "300059.SZ"}},
};

const char* const kF7Institutions[] = {"启明研究所", "远山证券研究部", "东岳投资研究", "清河研究中心"};

std::string f7Element(const char* name, const std::string& value) {
    return std::string("<") + name + ">" + core::XmlEscapeText(value) + "</" + name + ">";
}

std::string f7Date(int32_t yyyymmdd) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    return text;
}

std::string f7Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + core::XmlEscapeText(title) +
           "</title></head><body><h2>" + core::XmlEscapeText(title) + "</h2>" + body + "</body></html>";
}

}  // namespace

F7Service::F7Service(const std::vector<Security>& AUniverse, BarsOf ABars, std::function<std::string()> APageBase)
    : FBars(std::move(ABars)), FPageBase(std::move(APageBase)) {
    std::set<std::string> shares;
    for (const Security& s : AUniverse)
        if (kindOf(s) == Kind::Share)
            shares.insert(s.code);
    for (const F7Theme& theme : kF7Themes) {
        F7Sector sector{theme.id, theme.name, {}};
        for (const char* code : theme.codes)
            if (shares.count(code))
                sector.codes.push_back(code);
        FSectors.push_back(std::move(sector));
    }
}

std::vector<F7Member> F7Service::members(const std::string& sectorId) const {
    const auto it = std::find_if(FSectors.begin(), FSectors.end(), [&](const F7Sector& s) { return s.id == sectorId; });
    if (it == FSectors.end())
        return {};
    std::vector<F7Member> out;
    const int salt = std::stoi(sectorId);
    for (size_t i = 0; i < it->codes.size(); ++i) {
        const std::string& code = it->codes[i];
        const std::vector<quote::Bar> bars = FBars ? FBars(code) : std::vector<quote::Bar>();
        F7Member m;
        m.code = code;
        m.institution = kF7Institutions[(i + static_cast<size_t>(salt)) % std::size(kF7Institutions)];
        // Picked a few trading days ago; the target 15 to 30 % above the
        // latest close.
        const size_t back = 1 + (i * 3 + static_cast<size_t>(salt)) % 15;
        if (!bars.empty()) {
            m.date = f7Date(bars[bars.size() > back ? bars.size() - 1 - back : 0].date);
            const double close = static_cast<double>(bars.back().close) / 100.0;
            char price[32];
            std::snprintf(price, sizeof price, "%s",
                          testkit::fixedC(close * (1.15 + 0.03 * static_cast<double>((i + 1) % 6)), 2).c_str());
            m.targetPrice = price;
        }
        out.push_back(std::move(m));
    }
    return out;
}

std::string F7Service::sectorList() const {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><SectorList>";
    for (const F7Sector& s : FSectors)
        xml += "<SectorItem>" + f7Element("SectorName", s.name) + f7Element("SectorID", s.id) +
               f7Element("SectorType", std::to_string(kF7SectorType)) + "</SectorItem>";
    return platform::text::base64Encode(xml + "</SectorList>");
}

std::string F7Service::stockList(const std::string& sectorId) const {
    const std::string base = FPageBase ? FPageBase() : std::string();
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><StockList>";
    for (const F7Member& m : members(sectorId))
        xml += "<StockItem>" + f7Element("ZelmCode", m.code) + f7Element("RecommendDate", m.date) +
               f7Element("RecommendMan", m.institution) + f7Element("TargetPrice", m.targetPrice) +
               f7Element("TargetPriceUrl", base + kF7TargetPricePath + "?code=" + m.code) +
               f7Element("CustomList", base + kF7HoldersPath + "?code=" + m.code) + "</StockItem>";
    return platform::text::base64Encode(xml + "</StockList>");
}

HttpAnswer F7Service::answer(const HttpRequest& r) const {
    if (r.path == kF7SectorListPath)
        return httpAnswer(200, sectorList(), "text/plain");
    if (r.path == kF7StockListPath)
        return httpAnswer(200, stockList(r.queryValue("sectorid")), "text/plain");
    const std::string code = r.queryValue("code");
    const auto html = [](const std::string& title, const std::string& body) {
        return httpAnswer(200, f7Page(title, body), "text/html; charset=utf-8");
    };
    if (r.path == kF7NewRecommendPath) {
        std::string list = "<ul>";
        for (const F7Sector& s : FSectors)
            for (const F7Member& m : members(s.id))
                list +=
                    "<li>" + core::XmlEscapeText(s.name + " " + m.code + " " + m.institution + " " + m.date) + "</li>";
        return html("最新推荐", list + "</ul>");
    }
    if (r.path == kF7CustomHoldPath)
        return html("客户持仓", "<p>" + core::XmlEscapeText("角色 " + r.queryValue("role") + " 的客户持仓") + "</p>");
    if (r.path == kF7TargetPricePath)
        return html("目标价 " + code, "<p>" + core::XmlEscapeText(code) + "</p>");
    if (r.path == kF7HoldersPath)
        return html("持有客户 " + code, "<p>" + core::XmlEscapeText(code) + "</p>");
    return httpAnswer(404, "");
}

}  // namespace testkit::standin
