// The stand-in F7 page server: its sector list and members, decoded as the
// terminal decodes them, over a loopback server.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "platform/http/Http.h"
#include "platform/text/Base64.h"
#include "testkit/HttpServer.h"
#include "testkit/NumberTexts.h"
#include "testkit/standin/F7Service.h"

using namespace testkit::standin;

namespace {

std::vector<testkit::quote::Bar> F7Bars(const std::string&) {
    std::vector<testkit::quote::Bar> bars;
    for (int32_t d = 0; d < 20; ++d)
        bars.push_back({20261201 + d, 0, 1000, 1010, 990, 1000 + d, 1, 1});
    return bars;
}

std::vector<Security> F7Universe() {
    // Two of the picks are shares here, one is missing, one is an index.
    std::vector<Security> u(3);
    u[0] = {"600000.SH", "浦发银行", "", false, 1000, Kind::Share};
    u[1] = {"600036.SH", "招商银行", "", false, 3300, Kind::Share};
    u[2] = {"000001.SZ", "平安银行", "", true, 1100, Kind::Index};
    return u;
}

// Decodes an answer as the F7 data centre does: Base64 of UTF-8 XML.
pugi::xml_node F7Document(pugi::xml_document& doc, const std::string& body) {
    const std::optional<std::string> xml = platform::text::base64DecodeStrict(body);
    EXPECT_TRUE(xml);
    EXPECT_TRUE(xml && doc.load_buffer(xml->data(), xml->size(), pugi::parse_default, pugi::encoding_utf8));
    return doc.document_element();
}

std::string F7Get(const testkit::HttpServer& server, const std::string& target, int* status = nullptr) {
    platform::http::Request q;
    q.url = "http://127.0.0.1:" + std::to_string(server.port()) + target;
    const platform::http::Response a = platform::http::perform(q);
    EXPECT_TRUE(a.completed()) << a.errorText;
    if (status)
        *status = a.status;
    return a.body;
}

}  // namespace

TEST(StandinF7, SectorsAndMembersOverLoopback) {
    testkit::HttpServer server;
    const F7Service f7(F7Universe(), F7Bars, [&] { return "http://127.0.0.1:" + std::to_string(server.port()); });
    for (const char* path : {kF7SectorListPath, kF7StockListPath, kF7NewRecommendPath, kF7CustomHoldPath,
                             kF7TargetPricePath, kF7HoldersPath})
        server.on("GET", path, [&](const testkit::HttpRequest& r) { return f7.answer(r); });
    server.start();

    pugi::xml_document list;
    std::vector<std::string> names;
    for (pugi::xml_node item : F7Document(list, F7Get(server, "/F7/SectorList.aspx?usertype=5&sessionid=S1"))) {
        EXPECT_STREQ(item.name(), "SectorItem");
        EXPECT_STREQ(item.child_value("SectorType"), "1");
        names.push_back(item.child_value("SectorName"));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"本月金股", "银行精选", "消费龙头", "新能源车", "科技成长"}));

    // 银行精选: the universe's shares only, each with its pick and pages.
    pugi::xml_document banks;
    std::vector<std::string> codes;
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    for (pugi::xml_node item :
         F7Document(banks, F7Get(server, "/F7/StockList.aspx?usertype=5&sectorid=102&sectortype=1&sessionid=S1"))) {
        const std::string code = item.child_value("ZelmCode");
        codes.push_back(code);
        EXPECT_EQ(std::string(item.child_value("RecommendDate")).size(), 10u) << code;
        EXPECT_NE(std::string(item.child_value("RecommendDate")), "2026-12-20") << "picked before today";
        EXPECT_FALSE(std::string(item.child_value("RecommendMan")).empty());
        const double target = testkit::stodC(item.child_value("TargetPrice"));
        EXPECT_GT(target, 10.19 * 1.1) << code;
        EXPECT_LT(target, 10.19 * 1.4) << code;
        EXPECT_EQ(item.child_value("TargetPriceUrl"), base + kF7TargetPricePath + "?code=" + code);
        EXPECT_EQ(item.child_value("CustomList"), base + kF7HoldersPath + "?code=" + code);
        int status = 0;
        EXPECT_NE(F7Get(server, std::string(kF7HoldersPath) + "?code=" + code, &status).find(code), std::string::npos);
        EXPECT_EQ(status, 200);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"600000.SH", "600036.SH"}));

    // An unknown or missing sector id: an empty list, not an error.
    for (const char* target : {"/F7/StockList.aspx?sectorid=999", "/F7/StockList.aspx"}) {
        pugi::xml_document none;
        const pugi::xml_node root = F7Document(none, F7Get(server, target));
        EXPECT_STREQ(root.name(), "StockList") << target;
        EXPECT_FALSE(root.first_child()) << target;
    }
    int status = 0;
    EXPECT_NE(F7Get(server, "/F7/CustomHold.aspx?role=S", &status).find("客户持仓"), std::string::npos);
    EXPECT_EQ(status, 200);
    EXPECT_NE(F7Get(server, "/F7/NewRecommend.aspx?role=S").find("银行精选 600036.SH"), std::string::npos);
}
