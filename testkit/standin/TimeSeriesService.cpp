#include "testkit/standin/TimeSeriesService.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "platform/text/Text.h"
#include "testkit/PelmoWire.h"

namespace testkit::standin {

namespace pelmo = testkit::pelmo;

namespace {

std::uint32_t tsU32At(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    if (at + 4 <= s.size())
        std::memcpy(&v, s.data() + at, 4);
    return v;
}

void tsPutU32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

void tsPutText(std::string& out, const std::string& utf8) {
    const std::string bytes = platform::text::utf8ToCp936(utf8);
    tsPutU32(out, static_cast<std::uint32_t>(bytes.size()));
    out += bytes;
}

std::vector<std::string> tsSplit(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    return parts;
}

// What one function measures: a base size, its yearly growth and how it
// accumulates over the quarters of a year.
struct TsMeasure {
    const char* func;
    double base;      // a typical annual value
    double spread;    // the share-to-share factor range
    bool cumulative;  // a flow summed over the year (else a stock or a ratio)
};
constexpr TsMeasure kTsMeasures[] = {
    {"zb_yysr_$rt", 8e9, 20, true}, {"zb_yycb_$rt", 6e9, 20, true},  {"zb_jlr_$rt", 9e8, 20, true},
    {"zb_mgsy_$rt", 0.6, 4, true},  {"zb_zzc_$rt", 5e10, 30, false}, {"zb_zcfzl_$rt", 55, 1.5, false},
};

const TsMeasure* tsMeasureOf(const std::string& AFunc, int& AType) {
    for (const TsMeasure& m : kTsMeasures) {
        const std::string f = m.func;
        const std::string head = f.substr(0, f.size() - 3);
        if (AFunc.rfind(head, 0) == 0 && AFunc.size() == head.size() + 1 &&
            (AFunc.back() == '1' || AFunc.back() == '2')) {
            AType = AFunc.back() - '0';
            return &m;
        }
    }
    return nullptr;
}

}  // namespace

const std::vector<TimeSeriesIndicator>& TimeSeriesService::catalogue() {
    static const std::vector<TimeSeriesIndicator> nodes = {
        {1, 0, "财务指标", "Financial indicators", "", "", "", false, true},
        {2, 1, "利润表", "Income statement", "", "", "", false, true},
        {10, 2, "营业收入", "Revenue", "zb_yysr_$rt", "元", "Yuan", true, false},
        {11, 2, "营业成本", "Operating cost", "zb_yycb_$rt", "元", "Yuan", false, false},
        {12, 2, "净利润", "Net profit", "zb_jlr_$rt", "元", "Yuan", true, false},
        {3, 1, "每股指标", "Per share", "", "", "", false, true},
        {20, 3, "每股收益", "Earnings per share", "zb_mgsy_$rt", "元", "Yuan", false, false},
        {4, 1, "资产负债表", "Balance sheet", "", "", "", false, true},
        {30, 4, "总资产", "Total assets", "zb_zzc_$rt", "元", "Yuan", false, false},
        {31, 4, "资产负债率(%)", "Debt ratio(%)", "zb_zcfzl_$rt", "", "", false, false},
    };
    return nodes;
}

TimeSeriesService::TimeSeriesService(const std::vector<Security>& AUniverse, uint64_t ASeed,
                                     const std::filesystem::path& AWork)
    : seed_(ASeed) {
    for (const Security& s : AUniverse)
        if (kindOf(s) == Kind::Share)
            shares_.push_back(s);
    for (const Security& s : shares_)
        byCode_[s.code] = &s;
    std::vector<KovraNode> nodes;
    for (const TimeSeriesIndicator& n : catalogue())
        nodes.push_back({n.id, n.parent, n.folder, n.chinese, n.english});
    std::filesystem::create_directories(AWork);
    chinese_ = zipOfOne(AWork / "timeseries-chs.zip", "zippedfile", kovraTreeFile(nodes, true, kStamp));
    english_ = zipOfOne(AWork / "timeseries-enu.zip", "zippedfile", kovraTreeFile(nodes, false, kStamp));
}

void TimeSeriesService::serveOn(HttpServer& AServer) {
    AServer.on("GET", kTreePath, [this](const HttpRequest& r) {
        return httpAnswer(200, treeArchive(r.queryValue("lan") != "1033"), "application/octet-stream");
    });
    AServer.on("POST", kPropsPath, [this](const HttpRequest& r) {
        return httpAnswer(200, propsAnswer(r.body), "application/octet-stream");
    });
    AServer.on("POST", kBrokerPath, [this](const HttpRequest& r) {
        return httpAnswer(200, brokerAnswer(r.body), "application/octet-stream");
    });
    AServer.on("GET", kHelpPath, [](const HttpRequest& r) {
        std::uint32_t id = 0;
        try {
            id = static_cast<std::uint32_t>(std::stoul(r.queryValue("nodeid")));
        } catch (const std::exception&) {
            return httpAnswer(400, "bad node id", "text/plain");
        }
        return httpAnswer(200, helpAnswer(id, r.queryValue("lan") != "e"), "application/octet-stream");
    });
    AServer.on("GET", std::string(kTemplateFolder) + "OldFuncList.xml",
               [](const HttpRequest&) { return httpAnswer(200, oldFuncList(), "text/xml"); });
}

std::string TimeSeriesService::propsAnswer(const std::string& ABody) const {
    const std::uint32_t n = tsU32At(ABody, 0);
    std::string out;
    std::vector<const TimeSeriesIndicator*> found;
    for (std::uint32_t i = 0; i < n && 4 + 4 * (i + 1) <= ABody.size(); ++i) {
        const std::uint32_t id = tsU32At(ABody, 4 + 4 * i);
        for (const TimeSeriesIndicator& node : catalogue())
            if (node.id == id && !node.folder)
                found.push_back(&node);
    }
    tsPutU32(out, static_cast<std::uint32_t>(found.size()));
    for (const TimeSeriesIndicator* node : found) {
        tsPutText(out, node->func);
        out.push_back(node->help ? 1 : 0);
        tsPutText(out, node->cnUnit);
        tsPutText(out, node->enUnit);
    }
    return out;
}

std::optional<double> TimeSeriesService::figure(const std::string& ACode, const std::string& AFunc, int AYear,
                                                int AQuarter, int AReportType) const {
    int type = 1;
    const TsMeasure* m = tsMeasureOf(AFunc, type);
    const auto share = byCode_.find(ACode);
    if (!m || share == byCode_.end() || AQuarter < 1 || AQuarter > 4 || AYear < 1990 || AYear > 2100)
        return std::nullopt;
    Rng rng(mix(seed_, ACode + "/" + m->func));
    const double size = m->base * (1 + rng.unit() * (m->spread - 1)) / std::sqrt(m->spread);
    const double growth = 0.02 + rng.unit() * 0.12;
    double v = size * std::pow(1 + growth, AYear - 2010);
    if (m->cumulative)
        v = v * AQuarter / 4;
    if (AReportType == 2 && m->cumulative)
        v *= 0.6;
    // Whole units (hundredths for small measures), as reports print them.
    return m->base < 1000 ? std::round(v * 100) / 100 : std::round(v);
}

std::string TimeSeriesService::brokerAnswer(const std::string& ABody) const {
    const std::uint32_t length = tsU32At(ABody, 0);
    if (ABody.size() < 4 || length != ABody.size() - 4)
        return pelmo::errorAnswer(platform::text::utf8ToCp936("命令格式错误"));
    const std::string command = platform::text::cp936ToUtf8(ABody.substr(4));
    if (command.rfind("timeseries ", 0) != 0)
        return pelmo::errorAnswer(platform::text::utf8ToCp936("未知命令"));
    std::map<std::string, std::string> args;
    for (const std::string& part : tsSplit(command.substr(11), ' ')) {
        const std::size_t eq = part.find('=');
        if (eq != std::string::npos)
            args[part.substr(0, eq)] = part.substr(eq + 1);
    }
    const std::vector<std::string> funcs = tsSplit(args["f"], ';');
    const std::vector<std::string> periods = tsSplit(args["rpt"], ',');
    const std::vector<std::string> codes = tsSplit(args["w"], ',');
    const std::vector<std::string> kinds = args.count("t") ? tsSplit(args["t"], ',') : std::vector<std::string>{};
    std::pair<int, int> base{0, 0};
    if (args.count("frpt") && args["frpt"].size() == 8)
        base = {std::stoi(args["frpt"].substr(0, 4)), std::stoi(args["frpt"].substr(4)) / 300};
    std::vector<std::pair<int, int>> yq;
    for (const std::string& p : periods) {
        if (p.size() != 8)
            return pelmo::errorAnswer("bad period");
        yq.push_back({std::stoi(p.substr(0, 4)), std::stoi(p.substr(4)) / 300});
    }
    constexpr double kNull = std::numeric_limits<double>::max();
    std::vector<pelmo::Column> columns;
    for (std::size_t p = 0; p < yq.size(); ++p)
        for (std::size_t c = 0; c < codes.size(); ++c)
            columns.push_back({"", pelmo::Double});
    std::vector<std::vector<std::string>> rows;
    auto value = [&](const std::string& code, const std::string& f, int y, int q) -> std::optional<double> {
        int type = 1;
        if (!tsMeasureOf(f, type))
            return std::nullopt;
        return figure(code, f, y, q, type);
    };
    for (const std::string& f : funcs) {
        // The indicator row, then a row per analysis kind in the order asked.
        std::vector<std::string> kindRows = {""};
        kindRows.insert(kindRows.end(), kinds.begin(), kinds.end());
        for (const std::string& kind : kindRows) {
            std::vector<std::string> row;
            for (const auto& [y, q] : yq)
                for (const std::string& code : codes) {
                    const std::optional<double> now = value(code, f, y, q);
                    std::optional<double> before;
                    if (kind == "0" || kind == "1")
                        before = value(code, f, y - 1, q);
                    else if (kind == "2" || kind == "3")
                        before = q == 1 ? value(code, f, y - 1, 4) : value(code, f, y, q - 1);
                    else if (kind == "4" || kind == "5")
                        before = value(code, f, base.first, base.second);
                    double v = kNull;
                    if (kind.empty() && now)
                        v = *now;
                    else if (now && before && (kind == "0" || kind == "2" || kind == "4"))
                        v = *now - *before;
                    else if (now && before && *before != 0)
                        v = std::round((*now - *before) / std::fabs(*before) * 10000) / 100;
                    row.push_back(pelmo::raw<double>(v));
                }
            rows.push_back(std::move(row));
        }
    }
    return pelmo::reportAnswer(pelmo::encodeReport(2, columns, rows));
}

std::string TimeSeriesService::helpAnswer(std::uint32_t ANodeId, bool AChinese) {
    struct Note {
        std::uint32_t id;
        const char* chinese;
        const char* english;
    };
    static const Note notes[] = {
        {10, "营业收入：企业在日常经营活动中形成的经济利益总流入，按报告期累计。",
         "Revenue: the inflow of economic benefits from ordinary operations, summed over the report period."},
        {12, "净利润：利润总额减去所得税费用后的余额。", "Net profit: total profit less income tax expense."},
    };
    std::u16string units;
    for (const Note& n : notes)
        if (n.id == ANodeId)
            units = platform::text::utf8ToUtf16(AChinese ? n.chinese : n.english);
    std::string out;
    tsPutU32(out, static_cast<std::uint32_t>(units.size()));
    for (char16_t u : units) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

std::string TimeSeriesService::oldFuncList() {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
        "<RootGroup>\n"
        "  <functionGroup DisplayName=\"利润表\">\n"
        "    <function name=\"YYSR\" DisplayName=\"营业收入\"/>\n"
        "    <function name=\"JLR\" DisplayName=\"净利润\"/>\n"
        "    <function name=\"PROFIT\" DisplayName=\"利润\">\n"
        "      <functionIndex Index=\"1\" name=\"营业成本\"/>\n"
        "      <functionIndex Index=\"3\" name=\"净利润\"/>\n"
        "    </function>\n"
        "  </functionGroup>\n"
        "  <functionGroup DisplayName=\"每股指标\">\n"
        "    <function name=\"MGSY\" DisplayName=\"每股收益\"/>\n"
        "  </functionGroup>\n"
        "</RootGroup>\n";
    const std::u16string units = platform::text::utf8ToUtf16(xml);
    std::string out = "\xFF\xFE";
    for (char16_t u : units) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

}  // namespace testkit::standin
