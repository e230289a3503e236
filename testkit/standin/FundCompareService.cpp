#include "testkit/standin/FundCompareService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <pugixml.hpp>

#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"
#include "testkit/NumberTexts.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/BankFinancingService.h"
#include "testkit/standin/NewsService.h"

namespace testkit::standin {

// A namespace of its own: the stand-in builds as one unity source.
namespace fund_compare_page {

namespace fs = std::filesystem;
namespace pelmo = testkit::pelmo;

std::string gb(const std::string& AUtf8) { return platform::text::utf8ToCp936(AUtf8); }

std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Page text: what a product's name or a query brought stays text.
std::string escape(const std::string& AText) { return core::XmlEscapeText(AText); }

// A number of [lo, hi] drawn from the seed, the code and the function.
double figure(uint64_t ASeed, const std::string& AKey, double ALo, double AHi) {
    Rng rng(mix(ASeed, AKey));
    return ALo + (AHi - ALo) * rng.unit();
}

// The value of one function call ("F_RETURN(zelmcode,20240430,20240531)").
double functionValue(uint64_t ASeed, const std::string& ACode, const std::string& ACall) {
    const std::string name = ACall.substr(0, ACall.find('('));
    const std::string key = ACode + " " + ACall;
    if (name == "F_RETURN" || name == "F_PRODUCTRETURN" || name == "F_PRIVATERETURN")
        return figure(ASeed, key, -0.12, 0.35);
    if (name == "F_NAV" || name == "F_PRODUCTNAV")
        return figure(ASeed, key, 0.8, 4.2);
    if (name == "F_VOLATILITY" || name == "F_PRIVATEVOLATILITY")
        return figure(ASeed, key, 0.04, 0.38);
    if (name == "F_SHARPE")
        return figure(ASeed, key, -0.8, 2.6);
    if (name == "F_MAXDRAWDOWN")
        return figure(ASeed, key, -0.45, -0.01);
    // A function the server does not know: no value.
    return -1e-9;
}

std::string between(const std::string& AText, const std::string& AOpen, char AClose) {
    const std::size_t p = AText.find(AOpen);
    if (p == std::string::npos)
        return {};
    const std::size_t start = p + AOpen.size();
    const std::size_t end = AText.find(AClose, start);
    return AText.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct TPageKind {
    const char* page;
    const char* caption;
    const char* listKey;
};
// Rows of products and shares are tinted, so a picture shows when they came.
constexpr const char* kRowStyle = "<tr style=\"background:#dfe8f4\">";

constexpr TPageKind kPages[] = {
    {"FundCompare.aspx", "基金产品比较", "fundList"},
    {"BrokerProductCompare.aspx", "券商集合理财产品比较", "productList"},
    {"PrivateSunScreenProductCompare.aspx", "阳光私募产品比较", "productList"},
    {"FinanceProductCompare.aspx", "理财产品比较", "productList"},
};

}  // namespace fund_compare_page

using namespace fund_compare_page;

std::string fundIndexReport(const std::vector<Security>& AUniverse, uint64_t ASeed, const std::string& ABody) {
    if (ABody.rfind("x\t", 0) != 0)
        return {};
    const std::string command = platform::text::cp936ToUtf8(std::string(platform::text::untilNul(ABody)));
    const std::string code = between(command, "zelmcode=[", ']');
    std::string functions;
    if (const std::size_t p = command.find("functions=["); p != std::string::npos) {
        const std::size_t end = command.rfind("] zelmcode=[");
        functions = command.substr(p + 11, end == std::string::npos || end < p + 11 ? std::string::npos : end - p - 11);
    }
    std::string name;
    for (const Security& s : AUniverse)
        if (s.code == code)
            name = s.name;
    std::vector<pelmo::Column> columns = {{"ZELMCODE", pelmo::String}, {"NAME", pelmo::String}};
    std::vector<std::string> row = {gb(code), gb(name)};
    int n = 0;
    for (const std::string& call : platform::text::splitText(functions, ';')) {
        if (call.empty())
            continue;
        columns.push_back({"F" + std::to_string(++n), pelmo::Double});
        row.push_back(pelmo::raw<double>(functionValue(ASeed, code, call)));
    }
    return pelmo::encodeReport(3, columns, {row});
}

FundCompareService::FundCompareService(const std::vector<Security>& AUniverse, uint64_t ASeed, fs::path AEtc,
                                       fs::path AJournal)
    : FSeed(ASeed), FEtc(std::move(AEtc)), FJournal(std::move(AJournal)) {
    // The open-end funds below 900000, then the broker, private and trust
    // products of the 900000s (Universe.cpp), and the bank products.
    const struct {
        const char* page;
        const char* from;
        const char* to;
    } families[] = {{"FundCompare.aspx", "000000", "900000"},
                    {"BrokerProductCompare.aspx", "900000", "910000"},
                    {"PrivateSunScreenProductCompare.aspx", "910000", "920000"}};
    for (const Security& s : AUniverse) {
        FNames.emplace(s.code, s.name);
        if (FShares.size() < 12 && kindOf(s) == Kind::Share)
            FShares.push_back(s.code);
        if (kindOf(s) != Kind::OpenFund)
            continue;
        for (const auto& f : families) {
            std::string& list = FDefaultProducts[f.page];
            if (s.code >= f.from && s.code < f.to && std::count(list.begin(), list.end(), ',') < 2)
                list += (list.empty() ? "" : ",") + s.code;
        }
    }
    std::string& bank = FDefaultProducts["FinanceProductCompare.aspx"];
    for (int i = 1; i <= 3; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "LC%06d", i);
        if (!bankProductName(code, ASeed).empty())
            bank += (bank.empty() ? "" : ",") + std::string(code);
    }
}

fs::path FundCompareService::shippedConfigFolder() {
    // The installation's copy, else the source tree's (which a process
    // started outside the tests may not know).
    std::error_code ec;
    const fs::path installed = testkit::binDir().parent_path() / "etc" / "fundCompare";
    if (fs::is_directory(installed, ec))
        return installed;
    try {
        return testkit::sourceDir() / "etc" / "fundCompare";
    } catch (const std::exception&) {
        return {};
    }
}

void FundCompareService::serveOn(HttpServer& AServer) {
    AServer.on("GET", std::string(kFundCompareWebPath) + "*", [this](const HttpRequest& r) { return answer(r); });
    AServer.on("GET", kRecommendPagePath, [this](const HttpRequest& r) { return answer(r); });
}

std::string FundCompareService::configZip(const std::string& AName) const {
    for (const char* name : {"FundCompare", "BrokerCompare", "PrivateSunScreenCompare"})
        if (AName == name) {
            const std::string bytes = fileBytes(FEtc / (AName + ".xml"));
            return bytes.empty() ? std::string() : storedZip(AName + ".xml", bytes);
        }
    return {};
}

std::string FundCompareService::indexName(const std::string& AId) const {
    std::lock_guard lock(FLock);
    if (FIndexNames.empty())
        for (const char* name : {"FundCompare", "BrokerCompare", "PrivateSunScreenCompare"}) {
            pugi::xml_document doc;
            if (!platform::xml::loadXmlText(doc, fileBytes(FEtc / (std::string(name) + ".xml"))))
                continue;
            for (const pugi::xpath_node& f : doc.select_nodes("//Function"))
                FIndexNames.emplace(f.node().attribute("id").as_string(), f.node().attribute("name").as_string());
        }
    const auto it = FIndexNames.find(AId);
    return it == FIndexNames.end() ? AId : it->second;
}

std::string FundCompareService::pageTitle(const std::string& APage, const std::string& AIndexList,
                                          const std::string& AProducts) const {
    std::string caption;
    for (const TPageKind& k : kPages)
        if (APage == k.page)
            caption = k.caption;
    std::string title = caption + " " + AProducts;
    if (APage != "FinanceProductCompare.aspx")
        title += " 指标:" + AIndexList;
    return title;
}

HttpAnswer FundCompareService::answer(const HttpRequest& ARequest) const {
    {
        std::lock_guard lock(FLock);
        std::ofstream(FJournal, std::ios::app)
            << "GET " << ARequest.target << " session-header=" << (ARequest.hasHeader("zelm.sessionid") ? "yes" : "no")
            << '\n';
    }
    const std::string& path = ARequest.path;
    const std::string cloud = std::string(kFundCompareWebPath) + "CloudConfig/";
    if (path.rfind(cloud, 0) == 0 && path.size() > cloud.size() + 4 && path.ends_with(".zip")) {
        const std::string zip = configZip(path.substr(cloud.size(), path.size() - cloud.size() - 4));
        if (zip.empty())
            return httpAnswer(404, "no such configuration");
        return httpAnswer(200, zip, "application/zip");
    }
    if (path == kRecommendPagePath) {
        const std::string role = ARequest.queryValue("UserType");
        std::string rows;
        for (const std::string& code : FShares)
            rows +=
                std::string(kRowStyle) + "<td>" + escape(code) + "</td><td>" + escape(FNames.at(code)) + "</td></tr>";
        const std::string title = "荐股服务 " + role;
        return httpAnswer(200,
                          "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escape(title) +
                              "</title></head><body><h1>" + escape(title) + "</h1><p>Page=" +
                              escape(ARequest.queryValue("Page")) + "</p><table>" + rows + "</table></body></html>",
                          "text/html; charset=utf-8");
    }
    const std::string page = path.substr(std::string(kFundCompareWebPath).size());
    const TPageKind* kind = nullptr;
    for (const TPageKind& k : kPages)
        if (page == k.page)
            kind = &k;
    if (!kind)
        return httpAnswer(404, "no such page");
    const std::string indexList = ARequest.queryValue("indexList");
    std::string products = ARequest.queryValue(kind->listKey);
    if (platform::text::trim(products).empty())
        if (const auto defaults = FDefaultProducts.find(kind->page); defaults != FDefaultProducts.end())
            products = defaults->second;
    const std::string title = pageTitle(page, indexList, products);
    const std::vector<std::string> ids = platform::text::splitText(indexList, ',');
    std::string head = "<tr><th>产品</th>";
    if (kind != &kPages[3])
        for (const std::string& id : ids)
            if (!id.empty())
                head += "<th>" + escape(indexName(id)) + "</th>";
    head += "</tr>";
    std::string rows;
    for (const std::string& code : platform::text::splitText(products, ',')) {
        if (code.empty())
            continue;
        const auto name = FNames.find(code);
        const std::string shown = name != FNames.end() ? name->second : bankProductName(code, FSeed);
        rows += std::string(kRowStyle) + "<td>" + escape(code) + " " + escape(shown) + "</td>";
        if (kind != &kPages[3])
            for (const std::string& id : ids)
                if (!id.empty()) {
                    char value[32];
                    std::snprintf(value, sizeof value, "%s",
                                  testkit::fixedC(figure(FSeed, code + " page " + id, -12, 35), 2).c_str());
                    rows += "<td>" + std::string(value) + "</td>";
                }
        rows += "</tr>";
    }
    return httpAnswer(200,
                      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escape(title) +
                          "</title></head><body><h1>" + escape(title) + "</h1><table>" + head + rows +
                          "</table></body></html>",
                      "text/html; charset=utf-8");
}

}  // namespace testkit::standin
