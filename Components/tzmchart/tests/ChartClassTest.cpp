// The chart's published properties and methods, set and called by name.
#include "Components/tzmchart/uZrZMChart.h"
#include "Components/tzmchart/uZrZMChartClass.h"
#include "core/rtti/PublishedClass.h"

#include <gtest/gtest.h>

namespace tzmchart {
namespace {

using core::rtti::TPropValue;

struct Counting : TZMChartCore {
    int redraws = 0;
    void Redraw() override { ++redraws; }
};

TEST(ChartClass, PropertiesAndMethodsByName) {
    core::rtti::TPublishedRegistry reg;
    RegisterTZMChartClass(reg);
    Counting c;
    EXPECT_TRUE(reg.SetProp(c, "title", std::string("Report")));
    EXPECT_EQ(c.Title(), "Report");
    EXPECT_TRUE(reg.SetProp(c, "MarginLeft", std::int64_t(12)));
    EXPECT_EQ(c.MarginLeft, 12);
    EXPECT_TRUE(reg.SetProp(c, "LegendPosition", std::int64_t(1)));
    EXPECT_EQ(c.AllSe().LegendPosition, TlegendPosition::lpBottom);
    EXPECT_EQ(std::get<std::int64_t>(*reg.GetProp(c, "Tool")), 0);
    // A bad comma list changes nothing.
    EXPECT_TRUE(reg.SetProp(c, "AxisLogString", std::string("1,1")));
    EXPECT_EQ(std::get<std::string>(*reg.GetProp(c, "AxisLogString")), "0,0,0,0,0,0");
    // HasBtn cannot be written; aa and OnGetFocus exist and do nothing.
    reg.SetProp(c, "HasBtn", std::int64_t(1));
    EXPECT_FALSE(c.HasBtn());
    EXPECT_TRUE(reg.GetProp(c, "aa").has_value());
    EXPECT_TRUE(reg.GetProp(c, "OnGetFocus").has_value());
    // LegendVisible repaints only once the chart has been drawn with data.
    reg.SetProp(c, "LegendVisible", std::int64_t(1));
    EXPECT_EQ(c.redraws, 0);
    c.Chart().TotalPointCount = 5;
    reg.SetProp(c, "LegendVisible", std::int64_t(1));
    EXPECT_EQ(c.redraws, 1);

    const auto* cls = reg.ClassOf(c);
    ASSERT_NE(cls, nullptr);
    const TPropValue add[] = {std::string("s"),  std::int64_t(0),   std::int64_t(0), std::int64_t(1),
                              std::int64_t(255), std::int64_t(255), std::int64_t(0)};
    cls->FindMethod("AddSeries")->Invoke(c, add);
    const TPropValue point[] = {std::string("s"), 0.0, 5.0, std::string("a"), std::int64_t(0)};
    cls->FindMethod("AddSeriesData")->Invoke(c, point);
    ASSERT_EQ(c.AllSe().Count(), 1);
    EXPECT_EQ(c.AllSe()[0].Style, TSeriesStyle::ssLine);
    EXPECT_EQ(c.AllSe()[0].Data.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*reg.GetProp(c, "SeriesList")), "s");
    // Unknown series names do nothing and draw nothing.
    const TPropValue show[] = {std::string("nope"), std::int64_t(0)};
    cls->FindMethod("ShowSeries")->Invoke(c, show);
    EXPECT_EQ(c.redraws, 1);
    cls->FindMethod("Draw")->Invoke(c, {});
    EXPECT_EQ(c.redraws, 2);
}

}  // namespace
}  // namespace tzmchart
