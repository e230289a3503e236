// The edit dialogs' rules without windows: preview size, names, titles,
// null dates, the axis grid and the value-axis dialog's controls.
#include "Components/tzmchart/uZrChartDlgRules.h"
#include "core/format/ZrFormat.h"

#include <gtest/gtest.h>

namespace tzmchart {
namespace {

TEST(ChartDlgRules, WatermarkPreview) {
    // Ten reductions: 900, 810 ... 348 and 180, 162 ... 69.
    EXPECT_EQ(WaterPreviewSize(1000, 200), (gfx::Size{348, 69}));
    EXPECT_EQ(WaterPreviewSize(300, 100), (gfx::Size{300, 100}));
}

TEST(ChartDlgRules, SeriesNamesAndTitles) {
    const std::vector<std::string> names{"a", "b", "c"};
    EXPECT_EQ(CheckSeriesName(names, 0, "b"), TNameCheck::Repeat);
    EXPECT_EQ(CheckSeriesName(names, 0, "B"), TNameCheck::Ok);  // exact comparison
    EXPECT_EQ(CheckSeriesName(names, 1, "b"), TNameCheck::Ok);
    EXPECT_EQ(CheckSeriesName(names, 1, ""), TNameCheck::Empty);
    EXPECT_EQ(SeriesNameMessage(TNameCheck::Repeat, TLanguage::Chinese), "曲线名称不得重复");
    EXPECT_EQ(SeriesNameMessage(TNameCheck::Empty, TLanguage::English), "The Series Name Can't Be Null");
    EXPECT_EQ(CutSeriesTitle(std::string(40, 'x')), std::string(30, 'x'));
    EXPECT_EQ(CutSeriesTitle("一二三"), "一二三");
}

TEST(ChartDlgRules, NullDates) {
    std::vector<std::string> list{"03-15", "10-01"};
    EXPECT_FALSE(AddNullDate(list, "03-15"));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(AddNullDate(list, "05-01"));
    EXPECT_FALSE(EditNullDate(list, 0, "10-01"));  // already listed: nothing changes
    EXPECT_EQ(list[0], "03-15");
    EXPECT_TRUE(EditNullDate(list, 0, "03-16"));
    EXPECT_EQ(list[0], "03-16");
    int y, m, d;
    core::format::DecodeDate(NullDateToDate("03-15"), y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20090315);
}

TEST(ChartDlgRules, AxisGridAppliesEachRowAndReportsBadBounds) {
    std::array<std::array<TAxisLeft, 3>, 2> axes{};
    std::array<TAxisGridRow, 6> rows{};
    for (auto& r : rows) {
        r.Auto = true;
        r.Min = "0";
        r.Max = "100";
    }
    rows[1] = {false, "20", "10", true, "kg"};  // top right: bounds reversed
    rows[2] = {false, "abc", "50", false, ""};  // centre left: not a number
    rows[3] = {false, "1", "9", false, "%"};    // centre right: applies
    axes[0][1].Miny = 5;
    axes[0][1].Maxy = 6;
    std::vector<std::string> said;
    ApplyAxisGrid(rows, axes, TLanguage::Chinese, [&](const std::string& m) { said.push_back(m); });
    const TAxisLeft& topRight = axes[1][0];
    EXPECT_TRUE(topRight.Log);
    EXPECT_EQ(topRight.UnitStr, "kg");
    EXPECT_EQ(topRight.Miny, 20);
    EXPECT_TRUE(rows[1].EditsEnabled);
    EXPECT_FALSE(rows[0].EditsEnabled);
    // The bad row keeps its bounds, the next row still applies.
    EXPECT_EQ(axes[0][1].Miny, 5);
    EXPECT_EQ(axes[0][1].Maxy, 6);
    EXPECT_EQ(axes[1][1].Miny, 1);
    EXPECT_EQ(axes[1][1].Maxy, 9);
    EXPECT_EQ(axes[1][1].UnitStr, "%");
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "边界数据不合法");
    EXPECT_NE(said[1].find("abc"), std::string::npos);
}

TEST(ChartDlgRules, LeftAxisControls) {
    EXPECT_FALSE(LeftAxisControls(0, false, false).DecimalVisible);
    const TLeftAxisControls percent = LeftAxisControls(2, false, true);
    EXPECT_TRUE(percent.DecimalVisible);
    EXPECT_FALSE(percent.KiloBitVisible);
    EXPECT_TRUE(LeftAxisControls(1, false, true).KiloBitVisible);
    EXPECT_FALSE(LeftAxisControls(0, true, false).StepEnabled);  // logarithm disables the step
    EXPECT_TRUE(LeftAxisControls(0, false, false).StepEnabled);
}

// The style rule: which panels a style item shows. Columns: point style, line
// colour, line width, area colour, area style, percent, show-point.
TEST(ChartDlgRules, SeriesStylePanels) {
    struct Row {
        int item;
        bool hbar, percentPanel;
        bool point, lineColour, width, areaColour, areaStyle, percent, showPoint;
    };
    const Row rows[] = {
        {0, false, true, true, true, false, false, false, false, false},
        {1, false, true, true, true, true, false, false, false, true},
        {2, false, true, false, true, true, true, true, false, false},
        {3, false, true, false, true, true, true, true, false, false},
        {4, false, true, false, true, true, true, true, false, false},
        {7, false, true, false, true, true, true, true, false, false},
        {5, false, true, false, false, false, false, false, true, false},
        {5, false, false, false, false, false, false, false, false, false},  // the series dialog has no percent
        {6, false, true, true, true, true, false, false, false, false},
        {0, true, false, false, true, true, true, true, false, false},  // horizontal bars: the bar panels
    };
    for (const Row& r : rows) {
        const TSeriesPanels p = SeriesPanels(r.item, r.hbar, r.percentPanel, false, 3);
        EXPECT_EQ(p.PointStyle, r.point) << r.item;
        EXPECT_EQ(p.LineColor, r.lineColour) << r.item;
        EXPECT_EQ(p.LineWidth, r.width) << r.item;
        EXPECT_EQ(p.AreaColor, r.areaColour) << r.item;
        EXPECT_EQ(p.AreaStyle, r.areaStyle) << r.item;
        EXPECT_EQ(p.Percent, r.percent) << r.item;
        EXPECT_EQ(p.ShowPoint, r.showPoint) << r.item;
        EXPECT_FALSE(p.LineStyle) << r.item;  // width 3
        EXPECT_TRUE(p.StylePanel);
    }
    // The line style follows the width alone; the template hides the panel.
    EXPECT_TRUE(SeriesPanels(2, false, true, false, 1).LineStyle);
    EXPECT_FALSE(SeriesPanels(1, false, true, false, 2).LineStyle);
    EXPECT_FALSE(SeriesPanels(1, false, true, true, 1).StylePanel);
}

}  // namespace
}  // namespace tzmchart
