#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "kovra/core/ZrKovraTree.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/TempDir.h"
#include "testkit/standin/TimeSeriesService.h"
#include "testkit/standin/Universe.h"

using testkit::standin::TimeSeriesService;

namespace {

std::string le32(std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

std::string brokerBody(const std::string& AUtf8) {
    const std::string bytes = platform::text::utf8ToCp936(AUtf8);
    return le32(static_cast<std::uint32_t>(bytes.size())) + bytes;
}

double cell(const screener::broker::TPelmoReport& AReport, int ACol, int ARow) {
    double v;
    std::memcpy(&v, AReport.Columns[ACol]->DataValues[ARow].data(), 8);
    return v;
}

}  // namespace

TEST(TimeSeriesServiceTest, PropertyListsAsLiteralBytes) {
    testkit::TempDir tmp;
    const TimeSeriesService service(testkit::standin::makeUniverse(3, 201205), 3, tmp.path());
    // Ids 10 (营业收入, with a note) and 2 (a folder, which has no properties).
    const std::string answer = service.propsAnswer(le32(2) + le32(10) + le32(2));
    const std::string yuan = "\xd4\xaa";  // 元 in code page 936
    EXPECT_EQ(answer, le32(1) + le32(11) + "zb_yysr_$rt" + "\x01" + le32(2) + yuan + le32(4) + "Yuan");
}

TEST(TimeSeriesServiceTest, TheTreeInBothLanguages) {
    testkit::TempDir tmp;
    const TimeSeriesService service(testkit::standin::makeUniverse(3, 201205), 3, tmp.path());
    for (const bool chinese : {true, false}) {
        const auto tree = kovra::LoadKovraTreeFromZipStream(service.treeArchive(chinese), 0);
        ASSERT_EQ(tree->Nodes.size(), TimeSeriesService::catalogue().size());
        EXPECT_EQ(kovra::TKovraUtil::GetNodeName(*tree, tree->Nodes[2].get()), chinese ? "营业收入" : "Revenue");
        EXPECT_EQ(tree->TimeStamp, TimeSeriesService::kStamp);
    }
}

TEST(TimeSeriesServiceTest, BrokerAnswersFromTheSeededFigures) {
    testkit::TempDir tmp;
    const TimeSeriesService service(testkit::standin::makeUniverse(3, 201205), 3, tmp.path());
    screener::broker::TPelmoResponse response;
    response.Deserialize(service.brokerAnswer(
        brokerBody("timeseries f=zb_yysr_1;zb_mgsy_2 rpt=20101231,20091231 w=600000.SH,000001.SZ t=0,1")));
    ASSERT_TRUE(response.Report);
    const auto& r = *response.Report;
    // Periods major, securities minor; a row per function and per analysis kind.
    ASSERT_EQ(r.Columns.size(), 4u);
    ASSERT_EQ(r.RecCount(), 6);
    const double v2010 = *service.figure("000001.SZ", "zb_yysr_1", 2010, 4, 1);
    const double v2009 = *service.figure("000001.SZ", "zb_yysr_1", 2009, 4, 1);
    EXPECT_EQ(cell(r, 1, 0), v2010);
    EXPECT_EQ(cell(r, 3, 0), v2009);
    EXPECT_EQ(cell(r, 1, 1), v2010 - v2009);
    EXPECT_NEAR(cell(r, 1, 2), (v2010 - v2009) / v2009 * 100, 0.01);
    EXPECT_EQ(cell(r, 0, 3), *service.figure("600000.SH", "zb_mgsy_2", 2010, 4, 2));
    // Parent-company statements hold less than the consolidated ones.
    EXPECT_LT(*service.figure("600000.SH", "zb_yysr_2", 2010, 4, 2),
              *service.figure("600000.SH", "zb_yysr_1", 2010, 4, 1));
    // An unknown share or function has nulls; a body that is no command an error.
    response.Deserialize(service.brokerAnswer(brokerBody("timeseries f=nothing rpt=20101231 w=999999.SH")));
    ASSERT_TRUE(response.Report);
    EXPECT_EQ(cell(*response.Report, 0, 0), std::numeric_limits<double>::max());
    response.Deserialize(service.brokerAnswer("xy"));
    EXPECT_FALSE(response.ResponseHeader.IsSuccess);
}
