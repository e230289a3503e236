/*
 * Draws report columns and hand-fed values into a chart, then checks the points and the axis
 * bounds fitted to them. The fixture decodes a small report, binds it to a grid and gives the
 * chart one series on the left axis and one on the right. A draw object finds its target series by
 * name and fills it; the adjusting object afterwards reads the filled series, so it has to run
 * after the drawing.
 */
#include <gtest/gtest.h>

#include "Components/tzmchart/uZrZMChart.h"
#include "reportcentre/layout/URCDrawSeries.h"
#include "reportcentre/tests/ReportFixture.h"

namespace reportcentre::tests {
namespace {

using layout::TURCAdjustChartSeries;
using layout::TURCDrawSeries;
using tzmchart::TAxisPosition;
using tzmchart::TImgPosition;

struct SeriesFixture : ::testing::Test {
    // The grid is handed a plain pointer to this report. Members are destroyed in reverse order,
    // so declaring the report first keeps it alive until the grid is gone.
    std::unique_ptr<TPelmoReport> Report;
    TZrURCReportGrid Grid;
    tzmchart::TZMChartCore Chart;

    void SetUp() override {
        // The last row is the total; "-" and an empty text are missing values
        // (texts in code page 936, as the wire has them).
        Report = Decode(pelmo::encodeTextReport(
            {"YEAR", "VALUE"},
            {{"2011", "8"}, {"2012", "-"}, {"2013", ""}, {"2014", "8"}, {"\xBA\xCF\xBC\xC6", "16"}}));  // 合计
        AddBand(Grid, {"No", "YEAR", "VALUE"}, true);
        Grid.SetReport(Report.get());
        Grid.Bind();
        Chart.AddSeries("serValue", TImgPosition::ipTop, TAxisPosition::apLeft, tzmchart::TSeriesStyle::ssLine,
                        0x0000FF, 0x0000FF, false);
        Chart.AddSeries("serOther", TImgPosition::ipTop, TAxisPosition::apRight, tzmchart::TSeriesStyle::ssBar,
                        0x008000, 0x008000, false);
    }
    const tzmchart::TZrSeries& Series(int AIndex) { return *Chart.AllSe().Series.at(std::size_t(AIndex)); }
};

TEST_F(SeriesFixture, DrawSkipsTheTotalAndKeepsMissingValuesAsNullPoints) {
    TURCDrawSeries draw;
    draw.Chart = &Chart;
    draw.Grid = &Grid;
    draw.SeriesName = "serValue";
    // Column 1 gives the marks and column 2 the values, column 0 being "No". Five rows less the
    // total leave four points.
    draw.Draw(1, 2, 0xFF, true);
    const auto& data = Series(0).Data;
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(data[0].Mark, "2011");
    EXPECT_DOUBLE_EQ(data[0].y, 8);
    EXPECT_TRUE(data[1].IsNull);
    EXPECT_TRUE(data[2].IsNull);
    EXPECT_FALSE(data[3].IsNull);
    EXPECT_EQ(draw.GetValueStrByColumnIndex(1, Grid.FirstDataRow()), "2011");
    EXPECT_EQ(draw.GetValueStrByColumnIndex(9, Grid.FirstDataRow()), "");

    // Values all 8 on the left: [0, 9.6] with the automatic step; the empty
    // series on the right leaves the left axis alone.
    TURCAdjustChartSeries adjust;
    adjust.Chart = &Chart;
    adjust.AdjustChartSeries();
    const tzmchart::TAxisLeft& left = Chart.AllAx().Data(TAxisPosition::apLeft, TImgPosition::ipTop);
    EXPECT_FALSE(left.AutoBound);
    EXPECT_DOUBLE_EQ(left.Miny, 0);
    // 9.6 is 8 × 1.2, so the highest point stays clear of the upper edge.
    EXPECT_DOUBLE_EQ(left.Maxy, 9.6);
    EXPECT_DOUBLE_EQ(left.Step, 0);
    EXPECT_TRUE(Chart.AllAx().Data(TAxisPosition::apRight, TImgPosition::ipTop).AutoBound);

    draw.SetVisible(false);
    EXPECT_FALSE(Series(0).Visible);
}

TEST_F(SeriesFixture, CustomDrawFillsTheNamedSeriesAndTheRightAxisFits) {
    TURCDrawSeries draw;
    draw.Chart = &Chart;
    draw.SeriesName = "serValue";
    draw.AddValue("a", "-20", "serOther");
    draw.AddValue("b", "30", "serOther");
    // Without a series name the value goes to SeriesName, here "serValue".
    draw.AddValue("c", "-");
    draw.CustomDraw(true);
    ASSERT_EQ(Series(1).Data.size(), 2u);
    ASSERT_EQ(Series(0).Data.size(), 1u);
    EXPECT_TRUE(Series(0).Data[0].IsNull);
    EXPECT_NE(draw.GetSeriesByName("serOther"), nullptr);
    EXPECT_EQ(draw.GetSeriesByName("none"), nullptr);

    TURCAdjustChartSeries adjust;
    adjust.Chart = &Chart;
    adjust.AdjustChartSeries();
    const tzmchart::TAxisLeft& right = Chart.AllAx().Data(TAxisPosition::apRight, TImgPosition::ipTop);
    // Each bound moves outwards by a tenth of itself: -20 becomes -22 and 30 becomes 33.
    EXPECT_DOUBLE_EQ(right.Miny, -22);
    EXPECT_DOUBLE_EQ(right.Maxy, 33);
    // Only null points on the left: no span, the left axis automatic again.
    EXPECT_TRUE(Chart.AllAx().Data(TAxisPosition::apLeft, TImgPosition::ipTop).AutoBound);

    // A dash is a missing value, but other text that is no number raises an error, and only when
    // CustomDraw converts it.
    draw.AddValue("d", "abc");
    EXPECT_THROW(draw.CustomDraw(true), EConvertError);
    draw.ClearData();
    EXPECT_TRUE(Series(1).Data.empty());
}

}  // namespace
}  // namespace reportcentre::tests
