/*
 * Runs a report test page against a local HTTP server that plays the data broker and picks its
 * answer from the command in the request body. The fixture puts that server's address in the
 * session before the test body builds its page. One page then goes through an empty command, a
 * filled report, an empty report and two kinds of failure, so each step also shows what the
 * earlier answer left behind.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <string>
#include <vector>

#include "core/contracts/tests/ContractFakes.h"
#include "reportcentre/ui/URCReportTest.h"
#include "testkit/HttpServer.h"
#include "testkit/PelmoWire.h"

namespace reportcentre::tests {
namespace {

using namespace ui;
namespace pelmo = testkit::pelmo;

struct ReportTestPage : ::testing::Test {
    testkit::HttpServer Server;
    ZrPtr<zrfakes::Context> Context = zrMake<zrfakes::Context>();
    std::vector<std::string> Posted;
    void SetUp() override {
        Server.on("POST", "/Pelmo/DataBroker.aspx", [this](const testkit::HttpRequest& r) {
            Posted.push_back(r.target);
            // The command text follows the first four bytes of the body, so those are dropped
            // before comparing.
            const std::string command = r.body.substr(4);
            if (command == "NONE")
                return testkit::httpAnswer(
                    200, pelmo::reportAnswer(pelmo::encodeReport(3, {{"A", pelmo::String}, {"B", pelmo::Double}}, {})),
                    "application/octet-stream");
            if (command == "FAIL")
                return testkit::httpAnswer(200, pelmo::errorAnswer("no"), "application/octet-stream");
            if (command == "REFUSE")
                return testkit::httpAnswer(500, "refused", "text/plain");
            return testkit::httpAnswer(
                200,
                pelmo::reportAnswer(pelmo::encodeReport(
                    3, {{"CODE", pelmo::String}, {"PRICE", pelmo::Double}},
                    {{"600000.SH", pelmo::raw<double>(10.5)}, {"000001.SZ", pelmo::raw<double>(12.25)}})),
                "application/octet-stream");
        });
        Server.start();
        auto session = zrMake<zrfakes::Session>();
        session->servers.push_back(TZrServerItem("pelmodataserver", "127.0.0.1:" + std::to_string(Server.port())));
        Context->session = session;
    }
};

TEST_F(ReportTestPage, CommandsAnswersAndFailuresShowInTheGridAndPanels) {
    TfrmURCReportTest page(nullptr, Context.get());
    // With no command typed, the click sends nothing and the grid keeps its 2 by 2 size.
    page.btnRequestClick();
    EXPECT_TRUE(Posted.empty());
    EXPECT_EQ(page.grd1()->rowCount(), 2);
    EXPECT_EQ(page.grd1()->columnCount(), 2);

    page.edt1()->setText("URC_ANY");
    page.btnRequestClick();
    ASSERT_EQ(Posted.size(), 1u);
    EXPECT_EQ(Posted[0], "/Pelmo/DataBroker.aspx?groupname=stock");
    EXPECT_NE(page.Panel(1), "");
    EXPECT_EQ(page.Panel(3), "3");
    EXPECT_EQ(page.Panel(5), "2");
    EXPECT_EQ(page.Panel(7), "2");
    EXPECT_EQ(page.Panel(9), "解析成功");
    // Two records plus the header row make 3 rows, and two fields plus the number column make 3
    // columns. ASSERT ends the test here, before item() could return null for a missing cell.
    ASSERT_EQ(page.grd1()->rowCount(), 3);
    ASSERT_EQ(page.grd1()->columnCount(), 3);
    EXPECT_EQ(page.grd1()->item(0, 0)->text().toStdString(), "序号");
    EXPECT_EQ(page.grd1()->item(0, 2)->text().toStdString(), "PRICE");
    EXPECT_EQ(page.grd1()->item(2, 0)->text().toStdString(), "2");
    EXPECT_EQ(page.grd1()->item(2, 1)->text().toStdString(), "000001.SZ");
    EXPECT_EQ(page.grd1()->item(2, 2)->text().toStdString(), "12.25");

    page.cbb1()->setCurrentIndex(0);
    page.edt1()->setText("NONE");
    page.btnRequestClick();
    EXPECT_EQ(Posted.back(), "/Pelmo/DataBroker.aspx?groupname=matrix");
    EXPECT_EQ(page.grd1()->rowCount(), 1);
    EXPECT_EQ(page.grd1()->item(0, 0)->text().toStdString(), "序号");
    // The report still has two fields but no records, so this panel follows the record count.
    EXPECT_EQ(page.Panel(7), "0");

    page.cbb1()->setCurrentIndex(1);
    page.edt1()->setText("FAIL");
    page.btnRequestClick();
    // FAIL arrives with status 200 and an error inside the answer, while REFUSE is a plain 500,
    // and the two give different texts.
    EXPECT_EQ(page.Panel(9), "数据请求失败");
    page.edt1()->setText("REFUSE");
    page.btnRequestClick();
    EXPECT_EQ(page.Panel(9).rfind("请求失败 ", 0), 0u) << page.Panel(9);
    // The empty report left 1 row, so 2 shows that a failure resets the grid.
    EXPECT_EQ(page.grd1()->rowCount(), 2);
}

}  // namespace
}  // namespace reportcentre::tests
