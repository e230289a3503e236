// The chart's published properties and methods, set and called by name.
#include "Components/tzmchart/uZrZMChart.h"
#include "Components/tzmchart/uZrZMChartClass.h"
#include "core/rtti/PublishedClass.h"

#include <gtest/gtest.h>

namespace tzmchart {
namespace {

using core::rtti::TPropValue;

// Replaces the chart's drawing, file, clipboard and dialog services by records: redraws counts
// repaints, and calls keeps the other requests with their arguments in the order they came.
struct Counting : TZMChartCore {
    int redraws = 0;
    std::vector<std::string> calls;
    void Redraw() override { ++redraws; }
    void SaveToFile() override { calls.push_back("file"); }
    void SaveToPictureFile(const std::string& f) override { calls.push_back("picture " + f); }
    void SaveToClipboard() override { calls.push_back("clipboard"); }
    void ChartEdit() override { calls.push_back("setup"); }
    bool SetWaterFile(const std::string& f) override {
        calls.push_back("water " + f);
        // The name is stored as well as recorded, because the WaterFile property is read back
        // after it is set.
        WaterFile = f;
        return true;
    }
    void ShowHintText(const std::string& t, int x, int y) override {
        calls.push_back("hint " + t + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

// The redraw count is never reset, so each check states the total up to that point and steps
// cannot be reordered freely.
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
    // std::get throws when the variant holds another type, so this pins the property's type as
    // well as its value.
    EXPECT_EQ(std::get<std::int64_t>(*reg.GetProp(c, "Tool")), 0);
    // A bad comma list changes nothing.
    EXPECT_TRUE(reg.SetProp(c, "AxisLogString", std::string("1,1")));
    // Six entries are read back where two were offered. SetProp still returned true, so its result
    // does not tell whether the value was taken over.
    EXPECT_EQ(std::get<std::string>(*reg.GetProp(c, "AxisLogString")), "0,0,0,0,0,0");
    // HasBtn cannot be written; aa and OnGetFocus exist and do nothing.
    reg.SetProp(c, "HasBtn", std::int64_t(1));
    EXPECT_FALSE(c.HasBtn());
    EXPECT_TRUE(reg.GetProp(c, "aa").has_value());
    EXPECT_TRUE(reg.GetProp(c, "OnGetFocus").has_value());
    // LegendVisible repaints only once the chart has been drawn with data.
    reg.SetProp(c, "LegendVisible", std::int64_t(1));
    EXPECT_EQ(c.redraws, 0);
    // The point count is set by hand to put the chart in the state after a drawing with data; the
    // same property set again now repaints once.
    c.Chart().TotalPointCount = 5;
    reg.SetProp(c, "LegendVisible", std::int64_t(1));
    EXPECT_EQ(c.redraws, 1);

    const auto* cls = reg.ClassOf(c);
    ASSERT_NE(cls, nullptr);
    // Arguments go by position, and the casts choose the variant's 64-bit integer, the type
    // GetProp is read with above.
    const TPropValue add[] = {std::string("s"),  std::int64_t(0),   std::int64_t(0), std::int64_t(1),
                              std::int64_t(255), std::int64_t(255), std::int64_t(0)};
    cls->FindMethod("AddSeries")->Invoke(c, add);
    // The first argument names the series added above, so the point lands in its data.
    const TPropValue point[] = {std::string("s"), 0.0, 5.0, std::string("a"), std::int64_t(0)};
    cls->FindMethod("AddSeriesData")->Invoke(c, point);
    ASSERT_EQ(c.AllSe().Count(), 1);
    EXPECT_EQ(c.AllSe()[0].Style, TSeriesStyle::ssLine);
    EXPECT_EQ(c.AllSe()[0].Data.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*reg.GetProp(c, "SeriesList")), "s");
    // Unknown series names do nothing and draw nothing.
    const TPropValue show[] = {std::string("nope"), std::int64_t(0)};
    cls->FindMethod("ShowSeries")->Invoke(c, show);
    // Still the one repaint from LegendVisible: adding a series and a point did not redraw either.
    // The Draw call below brings the second.
    EXPECT_EQ(c.redraws, 1);
    cls->FindMethod("Draw")->Invoke(c, {});
    EXPECT_EQ(c.redraws, 2);
}

TEST(ChartClass, ScriptsReachTheTwoSidedBarsTheWindowsServicesTheListsAndTheFonts) {
    core::rtti::TPublishedRegistry reg;
    RegisterTZMChartClass(reg);
    Counting c;
    const auto* cls = reg.ClassOf(c);
    ASSERT_NE(cls, nullptr);
    // A method that is not registered fails the test under its name and yields a default value, so
    // the calls after it still run.
    const auto call = [&](const char* name, std::vector<TPropValue> args) {
        const auto* m = cls->FindMethod(name);
        EXPECT_NE(m, nullptr) << name;
        return m ? m->Invoke(c, args) : TPropValue();
    };
    // Comparing whole variants checks the type of the result together with the value 1.
    EXPECT_EQ(call("AddSeriesylBar",
                   {std::string("y"), std::string("t"), std::string("a"), std::string("b"), std::string("c")}),
              TPropValue(std::int64_t(1)));
    call("AddSeriesDataylBar", {std::string("y"), 0.0, 1.0, 2.0, 3.0, -4.0, std::string("k0")});
    ASSERT_TRUE(c.AllSe().IsYlBar);
    ASSERT_GE(c.AllSe().Count(), 1);
    EXPECT_EQ(c.AllSe()[0].Data.size(), 1u);

    call("SaveToFile", {});
    call("SaveToPictureFile", {std::string("/tmp/x.bmp")});
    call("SaveToClipboard", {});
    call("ChartEdit", {});
    call("ShowHint", {std::string("hi"), std::int64_t(3), std::int64_t(4)});
    EXPECT_TRUE(reg.SetProp(c, "WaterFile", std::string("mark.png")));
    // The whole list is compared, so order and arguments count. Its last entry shows that setting
    // the WaterFile property goes through SetWaterFile.
    EXPECT_EQ(c.calls, (std::vector<std::string>{"file", "picture /tmp/x.bmp", "clipboard", "setup", "hint hi 3,4",
                                                 "water mark.png"}));
    EXPECT_EQ(std::get<std::string>(*reg.GetProp(c, "WaterFile")), "mark.png");
    EXPECT_EQ(std::get<std::int64_t>(*reg.GetProp(c, "ShowWater")), 1);
    EXPECT_TRUE(reg.SetProp(c, "ShowWater", std::int64_t(0)));
    EXPECT_FALSE(c.ShowWater);

    // String lists as their lines.
    EXPECT_TRUE(reg.SetProp(c, "BtnEnabled", std::string("1\r\n0\r\n1")));
    EXPECT_EQ(c.BtnEnabled[1], "0");
    // Lines may come in ended by a bare line feed, and the last line end adds no empty entry.
    // Reading back gives a carriage return and line feed after each line, the last included.
    EXPECT_TRUE(reg.SetProp(c, "NullDateList", std::string("2010-01-01\n2010-01-02\n")));
    EXPECT_EQ(c.AllSe().NullDateList, (std::vector<std::string>{"2010-01-01", "2010-01-02"}));
    EXPECT_EQ(std::get<std::string>(*reg.GetProp(c, "NullDateList")), "2010-01-01\r\n2010-01-02\r\n");
    EXPECT_TRUE(reg.SetProp(c, "SeList", std::string("a")));
    EXPECT_EQ(c.AllSe().SeList, std::vector<std::string>{"a"});

    // Fonts as "name,size,charset,colour,bold"; a bad part keeps the font's own.
    EXPECT_EQ(std::get<std::string>(*reg.GetProp(c, "AuthorFont")), "新宋体,7,134,0,0");
    EXPECT_TRUE(reg.SetProp(c, "LeftAxisFont", std::string("Tahoma,12,0,255,1")));
    EXPECT_EQ(c.AllAx().LeftAxisFont.Name, "Tahoma");
    EXPECT_EQ(c.AllAx().LeftAxisFont.Size, 12);
    EXPECT_EQ(c.AllAx().LeftAxisFont.Color, 255u);
    EXPECT_TRUE(c.AllAx().LeftAxisFont.Bold);
    // The size x is no number, so the legend font stays at 9.
    EXPECT_TRUE(reg.SetProp(c, "LegendFont", std::string(",x,,,")));
    EXPECT_EQ(c.AllSe().LegendFont.Size, 9);
    // For these fonts only the presence of a readable property is checked, not its text.
    for (const char* f : {"RightAxisFont", "BottomAxisFont", "BottomAxisTitleFont", "TitleFont", "SubTitleFont",
                          "DatasourceFont", "FootFont"})
        EXPECT_TRUE(reg.GetProp(c, f).has_value()) << f;
}

}  // namespace
}  // namespace tzmchart
