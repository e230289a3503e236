/*
 * Checks how the chart adapter turns a grid's report into chart series: their grouping, captions,
 * axis titles, scaled values and bindings. The fixture fills the grid's query, hands it a small
 * made-up report and connects the adapter to that grid and a chart control. Each test then calls
 * BindNew before it adds rows to sub-charts, except the one on axis titles, which edits titles
 * directly. Expected values can be read back to a period, a security and an indicator.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "kovra/chart/ZrKovraChartControl.h"
#include "kovra/core/ZrKovraDates.h"
#include "platform/text/Text.h"
#include "testkit/Packed.h"
#include "timeseries/core/ZrTimeSeriesChartAdapter.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"

using namespace timeseries;
using screener::broker::TPelmoReport;
using screener::broker::TPelmoReportColumn;

namespace {

// Stands for a missing value in the made-up reports; the adapter is expected to draw no point for
// it.
constexpr double kAdapterNull = std::numeric_limits<double>::max();

// The outer list holds the report's columns and each inner list one value per indicator row. A
// value is stored as the 8 raw bytes of a double, to match the column's data type.
std::unique_ptr<TPelmoReport> reportOfColumns(const std::vector<std::vector<double>>& AColumns) {
    auto report = std::make_unique<TPelmoReport>();
    for (const auto& values : AColumns) {
        auto c = std::make_unique<TPelmoReportColumn>();
        c->DataType = screener::broker::qdtDouble;
        for (double v : values) {
            std::string block(8, '\0');
            std::memcpy(block.data(), &v, 8);
            c->DataValues.push_back(block);
        }
        report->Columns.push_back(std::move(c));
    }
    report->Active = true;
    return report;
}

class AdapterTest : public ::testing::Test {
protected:
    // Three securities, two indicators, the 2010 and 2009 annual reports
    // (newest first); report column = period x 3 + security + 1.
    void SetUp() override {
        TQueryContext& q = grid.QueryContext();
        q.ClearYQTypes();
        q.AddYQType(2010, 4);
        q.AddYQType(2009, 4);
        q.DisplayInfo.SortMode = TSortMode::stDescend;
        q.SetMultiSec(true);
        q.AddSecurityItem("600000.SH[浦发银行]");
        q.AddSecurityItem("000001.SZ[平安银行]");
        q.AddSecurityItem("600036.SH[招商银行]");
        q.AddSeriesItem("Profit", 1);
        q.AddSeriesItem("Revenue", 2);
        std::vector<std::vector<double>> columns;
        // The numbers tell where they come from: hundreds are Profit, thousands Revenue, the
        // leading digit is 2 for 2010 and 1 for 2009, and the last digit is the security's index.
        // So 201 is the 2010 Profit of the second security. Period 0 is the newest, as the
        // descending order needs.
        for (int p = 0; p < 2; ++p)
            for (int s = 0; s < 3; ++s)
                columns.push_back({100.0 * (2 - p) + s, 1000.0 * (2 - p) + s});
        report = reportOfColumns(columns);
        ASSERT_TRUE(grid.ReadAReport(report.get()));
    }
    // The captions of one sub-chart in series order, so comparisons also check the order.
    std::vector<std::string> captions(int ASubChart) const {
        std::vector<std::string> out;
        for (const auto& s : control.Chart->SubCharts[ASubChart]->Datas)
            out.push_back(s->Caption);
        return out;
    }
    // The adapter is built from the grid and the control, so both must be declared before it;
    // members are constructed in this order and destroyed in reverse.
    TZrTimeSeriesGrid grid;
    std::unique_ptr<TPelmoReport> report;
    kovra::TZrKovraChartControl control;
    TZrTimeSeriesChartAdapter adapter{control, grid};
};

}  // namespace

TEST_F(AdapterTest, ByIndicatorThenBySecurity) {
    adapter.BindNew();
    EXPECT_EQ(adapter.GraphSchema, TZrTimeSeriesGraphSchema::gsIndictor);
    // The least filled sub-chart is looked up again for each row. Row 0 puts three series in the
    // first, so row 1 goes to the second and the third stays empty.
    for (int row = 0; row < 2; ++row)
        adapter.AddOneNodeToChart(row, adapter.FindLeastSeriesChart());
    // The first parentheses hold the row's unit, empty here because the rows have neither prefix
    // nor unit; the second hold the security.
    EXPECT_EQ(captions(0),
              (std::vector<std::string>{"Profit()(浦发银行)", "Profit()(平安银行)", "Profit()(招商银行)"}));
    EXPECT_EQ(captions(1).size(), 3u);
    EXPECT_EQ(captions(1)[2], "Revenue()(招商银行)");
    EXPECT_TRUE(captions(2).empty());
    EXPECT_EQ(adapter.AxisTitle(0), "Profit");
    EXPECT_EQ(adapter.AxisTitle(1), "Revenue");
    // Points oldest first: 2009 then 2010 of 平安银行.
    const auto& points = control.Chart->SubCharts[0]->Datas[1]->Datas;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(testkit::byCopy(points[0].Value), 101);
    EXPECT_EQ(testkit::byCopy(points[1].Value), 201);
    EXPECT_EQ(testkit::byCopy(points[1].VEndDate), kovra::EncodeKovraDay(2010, 12, 31));
    // A fourth-quarter report spans 1 October to 31 December.
    EXPECT_EQ(testkit::byCopy(points[1].VBeginDate), kovra::EncodeKovraDay(2010, 10, 1));

    // By security over two sub-charts: the first two securities show, titled.
    control.Chart->SubCharts.pop_back();
    // Switches the grouping, so each sub-chart now stands for a security and holds one series per
    // indicator.
    adapter.ChangeChartType();
    for (const auto& item : grid.QueryContext().IndicationList())
        if (item->IsGraphChecked)
            adapter.BindOneSeriesToGraph(item.get());
    EXPECT_EQ(captions(0), (std::vector<std::string>{"Profit()(浦发银行)", "Revenue()(浦发银行)"}));
    EXPECT_EQ(captions(1), (std::vector<std::string>{"Profit()(平安银行)", "Revenue()(平安银行)"}));
    EXPECT_EQ(adapter.AxisTitle(0), "浦发银行");
    EXPECT_EQ(adapter.AxisTitle(1), "平安银行");
    // Two indicators times three securities: the third security stays bound although no sub-chart
    // is left for it, and only four series show.
    EXPECT_EQ(adapter.BinderList().size(), 6u);
}

TEST_F(AdapterTest, PointsInTheRowsUnitAndTheSortOrder) {
    TQueryContext& q = grid.QueryContext();
    // 25 x 10^8 divided by 10^8 is the 25 expected below.
    q.MutableIndicationList()[0]->CoEfficient = static_cast<std::uint8_t>(TZrSeriesCoEfficient::su100M);
    // 2010: 25 x 10^8, 0, null for the three securities.
    auto values = reportOfColumns({{25e8, 0}, {0, 0}, {kAdapterNull, 0}, {1, 0}, {2, 0}, {3, 0}});
    ASSERT_TRUE(grid.ReadAReport(values.get()));
    adapter.BindNew();
    adapter.AddOneNodeToChart(0, 0);
    const auto& series = control.Chart->SubCharts[0]->Datas;
    ASSERT_EQ(series.size(), 3u);
    ASSERT_EQ(series[0]->Datas.size(), 2u);
    EXPECT_EQ(testkit::byCopy(series[0]->Datas[1].Value), 25);
    // A zero is a real value and keeps its point, unlike the null.
    EXPECT_EQ(testkit::byCopy(series[1]->Datas[1].Value), 0);
    // What remains is the 2009 point, from the sixth column.
    EXPECT_EQ(series[2]->Datas.size(), 1u);  // the null gives no point

    // Ascending: the newest period is read from the last period's columns.
    q.DisplayInfo.SortMode = TSortMode::stAscend;
    adapter.RefillGraphSeriesValue();
    // (and 2009 from the first, where the null now stands).
    ASSERT_EQ(series[2]->Datas.size(), 1u);
    EXPECT_EQ(testkit::byCopy(series[2]->Datas[0].Value), 3e-8);
    EXPECT_EQ(testkit::byCopy(series[2]->Datas[0].VEndDate), kovra::EncodeKovraDay(2010, 12, 31));
}

TEST_F(AdapterTest, AChangedUnitRefillsTheRowsSeries) {
    adapter.BindNew();
    adapter.AddOneNodeToChart(0, 0);
    adapter.AddOneNodeToChart(1, 1);
    grid.QueryContext().MutableIndicationList()[0]->CoEfficient =
        static_cast<std::uint8_t>(TZrSeriesCoEfficient::su10K);
    // Both the caption and the points have to follow the new unit: the second security's 2010
    // Profit of 201 becomes 0.0201.
    adapter.ChangeOneSeriesUnit(0);
    const auto& s = *control.Chart->SubCharts[0]->Datas[1];
    EXPECT_EQ(s.Caption, "Profit(万)(平安银行)");
    ASSERT_EQ(s.Datas.size(), 2u);
    EXPECT_EQ(testkit::byCopy(s.Datas[1].Value), 201 / 10000.0);
    // The other row keeps its own values.
    EXPECT_EQ(testkit::byCopy(control.Chart->SubCharts[1]->Datas[1]->Datas[1].Value), 2001);
}

TEST_F(AdapterTest, StaleBindingsGoAtTheNextRefill) {
    adapter.BindNew();
    adapter.AddOneNodeToChart(0, 0);
    adapter.AddOneNodeToChart(1, 1);
    // Revenue moves from row 1 to row 0 by this, yet its series must stay in the second sub-chart.
    // The six bindings drop to Revenue's three at the refill.
    grid.QueryContext().DeleteIndicationItem(0);
    adapter.RefillGraphSeriesValue();
    EXPECT_EQ(adapter.BinderList().size(), 3u);
    EXPECT_TRUE(captions(0).empty());
    // Index 1 is the second security; the series on both sides of it keep their order.
    adapter.DeleteOneSecurity(1);
    EXPECT_EQ(captions(1), (std::vector<std::string>{"Revenue()(浦发银行)", "Revenue()(招商银行)"}));
}

TEST_F(AdapterTest, AxisTitles) {
    // A title, the name taken out of it and the title expected afterwards. The cases cover a name
    // in the middle, different letter case, a cut last name, and a sole name, whole or cut.
    struct Case {
        const char* title;
        const char* name;
        const char* left;
    };
    const Case cases[] = {
        {"Profit,Revenue,Cost", "Revenue", "Profit,Cost"},
        {"Profit,Revenue,Cost", "revenue", "Profit,Cost"},
        {"Profit,Reve", "Revenue", "Profit"},  // cut at its limit: the longest prefix after a ","
        {"Revenue", "Revenue", ""},
        {"Rev", "Revenue", ""},
    };
    for (const Case& c : cases) {
        // Each case sets its own title first, so none depends on the one before.
        adapter.SetAxisTitle(0, c.title);
        adapter.RemoveNameFromTitle(0, c.name);
        EXPECT_EQ(adapter.AxisTitle(0), c.left) << c.title << " less " << c.name;
    }
    adapter.SetAxisTitle(0, "");
    // Twelve names of 8 code page 936 bytes each come to 96 bytes before any separator. The size
    // is measured in that code page because the limit counts its bytes; in UTF-8 each name takes
    // 12.
    for (int i = 0; i < 12; ++i)
        adapter.AddNameToTitle(0, "营业收入");
    EXPECT_LE(platform::text::utf8ToCp936(adapter.AxisTitle(0)).size(), kAxisTitleBytes);
}
