#include <gtest/gtest.h>

#include <cstring>

#include "screener/SecQuery/QEDataClient.h"
#include "screener/SecQuery/QEMatrixTypes.h"
#include "shell/tests/VaskoRig.h"
#include "testkit/HttpServer.h"

using namespace screener::secquery;

namespace {

std::string i32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string f64(double v) { return std::string(reinterpret_cast<const char*>(&v), 8); }
std::string text(std::string_view s) { return i32(static_cast<std::int32_t>(s.size())) + std::string(s); }

// A version-1 report: code (String), name (String) and the value (Double),
// one row per (code, value); then the 10-byte answer header around it.
std::string Report(const std::vector<std::pair<std::string, double>>& ARows, char AValueType = 9) {
    std::string r = i32(1) + i32(static_cast<std::int32_t>(ARows.size()));
    r += std::string("\x01\x01", 2) + AValueType + "\x0F";
    for (const auto& [code, value] : ARows)
        r += text(code) + text("n") + f64(value);
    return r;
}
std::string DataClientAnswer(const std::string& AReport, bool ASuccess = true) {
    std::string h;
    h += std::string("\x01\x00", 2);  // version 1
    h += '\0';                        // a report
    h += '\0';                        // not zipped
    h += ASuccess ? '\1' : '\0';
    h += '\0';  // not plain
    if (!ASuccess)
        return h + i32(0) + text("denied");
    return h + i32(static_cast<std::int32_t>(AReport.size())) + AReport;
}

class DataClient : public ::testing::Test, protected shelltest::VaskoRig {
protected:
    void SetUp() override {
        server.on("POST", "/Pelmo/DataBroker.aspx",
                  [this](const testkit::HttpRequest&) { return testkit::HttpAnswer{.body = answer}; });
        server.start();
        session->id = "s1";
        session->servers = {{"PELMODATASERVER", "127.0.0.1:" + std::to_string(server.port())}};
        attach(session);
        client.SetZelmCodes({"600000.SH", "000001.SZ", "600036.SH"});
        client.OnNotice = [this](const std::string& t) { notices.push_back(t); };
    }

    testkit::HttpServer server;
    ZrPtr<shelltest::FakeSession> session = zrMake<shelltest::FakeSession>();
    TJPDataManager client{[this] { return ZrPtr<IZrCommPool>(pool.get()); }};
    std::string answer = DataClientAnswer(Report({{"000001.SZ", 2.5}, {"600000.SH", 1.25}}));
    std::vector<std::string> notices;
};

}  // namespace

TEST_F(DataClient, PostsOnceAndCachesUntilCleared) {
    TQEDataTablePtr table = client.GetTWData("F", "20101231;1", "600000.SH");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(server.requestCount(), 1u);
    const testkit::HttpRequest req = server.requests()[0];
    EXPECT_EQ(req.target, "/Pelmo/DataBroker.aspx?groupname=matrix");
    EXPECT_EQ(req.body,
              std::string("x\t..matrix2ex functions=[F(20101231;1)] zelmcode=600000.SH,000001.SZ,600036.SH") + '\0');
    EXPECT_EQ(table->Columns().GetColumn(2)->Name, "F");
    EXPECT_EQ(table->Columns().GetColumn(2)->_Type, ptDouble);
    EXPECT_DOUBLE_EQ(screener::engine::ToDouble(table->GetValue("600000.SH", "F")), 1.25);
    EXPECT_DOUBLE_EQ(screener::engine::ToDouble(client.GetDataFromCache("000001.SZ", "F", "20101231;1")), 2.5);
    EXPECT_EQ(screener::engine::ToInt64(client.GetDataFromCache("600036.SH", "F", "20101231;1")), 0);
    EXPECT_TRUE(client.GetDataFromCache("600036.SH", "G", "").isNull());

    EXPECT_EQ(client.GetTWData("F", "20101231;1", ""), table);
    EXPECT_EQ(server.requestCount(), 1u);
    client.ClearData();
    EXPECT_NE(client.GetTWData("F", "20101231;1", ""), nullptr);
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_DOUBLE_EQ(screener::engine::ToDouble(table->GetValue("600000.SH", "F")), 1.25);  // still readable
}

TEST_F(DataClient, BadAnswersCacheNothing) {
    for (const std::string& bad : {DataClientAnswer("", false), DataClientAnswer(Report({{"600000.SH", 1}}, 14)),
                                   std::string("junk"), std::string()}) {
        answer = bad;
        const auto before = server.requestCount();
        EXPECT_EQ(client.GetTWData("F", "p", ""), nullptr);
        EXPECT_EQ(client.GetTWData("F", "p", ""), nullptr);
        EXPECT_EQ(server.requestCount(), before + 2);  // nothing was cached
    }
    EXPECT_TRUE(notices.empty());
}

TEST_F(DataClient, AFailedPostIsANoticeNotAnAnswer) {
    server.stop();
    EXPECT_EQ(client.GetTWData("F", "p", ""), nullptr);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].rfind("错误信息：", 0), 0u);
}
