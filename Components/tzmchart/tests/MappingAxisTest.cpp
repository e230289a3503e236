// Mapping between data and pixels, label texts and value-axis scales.
#include "Components/tzmchart/uZrZMChart.h"
#include "core/format/ZrFormat.h"
#include "platform/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tzmchart {
namespace {

using MappingAxisTS = TSeriesStyle;
using core::format::EncodeDate;

TEST(ChartMapping, OrdinalAndNumericLabels) {
    TGlobal gb;
    TZrAllSeries all(gb);
    TAxisBottom& ab = gb.AxBottom();
    TChartZm& c = gb.Chart();
    // By order: 0 to 9 over 50 to 950, 4.5 in the middle.
    ab.XLabelByOrder = true;
    ab.CurrentMinx = 0;
    ab.CurrentMaxx = 9;
    c.AxisX1 = 50;
    c.AxisX2 = 950;
    EXPECT_EQ(all.Getx(-1, 4.5), 500);
    EXPECT_DOUBLE_EQ(all.GetDatax(500), 4.5);
    // By value: labels 1 to 5, bar half width 10 (pad 13), plot 0 to 1026:
    // 13 + (3 - 1) / 4 x 1000 = 513.
    all.AddSeries("s", TImgPosition::ipTop, TAxisPosition::apLeft, MappingAxisTS::ssBar, 0, 0, false);
    for (int i = 1; i <= 5; ++i)
        all.AddSeriesData("s", 0, i, std::to_string(i), false);
    all[0].cData = all[0].Data;
    ab.XLabelByOrder = false;
    ab.MinXMark = 1;
    ab.MaxXMark = 5;
    all.BarWidth = 10;
    c.AxisX1 = 0;
    c.AxisX2 = 1026;
    EXPECT_EQ(all.Getx(2, 0), 513);
    EXPECT_EQ(all.Getx(99, 0), 13);  // beyond the page: the lower end
    all[0].cData[1].Mark.clear();
    EXPECT_EQ(all.Getx(1, 0), 0);
    ab.MaxXMark = 1;
    EXPECT_EQ(all.Getx(2, 0), 0);  // an empty range
    // Values: the lowest maps to the image bottom, the highest to its top.
    TAxisLeft ax;
    ax.CurrentMinY = 10;
    ax.CurrentMaxY = 20;
    TImg img;
    img.Bottom = 300;
    img.Height = 200;
    EXPECT_EQ(all.Gety(10, ax, img), 300);
    EXPECT_EQ(all.Gety(20, ax, img), 100);
    EXPECT_DOUBLE_EQ(all.GetDatay(200, ax, img), 15);
    ax.CurrentMaxY = 10;
    EXPECT_EQ(all.Gety(15, ax, img), 0);
    ax.Log = true;
    EXPECT_DOUBLE_EQ(all.ZMLog10(-100, ax), 2);
    EXPECT_DOUBLE_EQ(all.ZMLog10(0, ax), 0);
}

TEST(ChartMapping, DateLabelSteps) {
    TGlobal gb;
    TZrAllSeries all(gb);
    all.AddSeries("d", TImgPosition::ipTop, TAxisPosition::apLeft, MappingAxisTS::ssLine, 0, 0, true);
    TAxisBottom& ab = gb.AxBottom();
    ab.AutoStep = true;
    ab.AutoBaseUnit = true;
    ab.CurrentMinx = 0;
    ab.CurrentMaxx = 200;  // months, step 1
    struct Case {
        int ya, ma, da, yb, mb, db;
        bool step;
    };
    const Case cases[] = {
        {2021, 1, 31, 2021, 2, 28, true},  // 31 is not in February: its last day counts
        {2021, 1, 15, 2021, 2, 15, true},
        {2021, 1, 15, 2021, 2, 14, false},
        {2021, 1, 15, 2021, 1, 15, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(all.IsLabelStep(EncodeDate(k.ya, k.ma, k.da), EncodeDate(k.yb, k.mb, k.db)), k.step)
            << k.ma << "-" << k.da << " " << k.mb << "-" << k.db;
    ab.CurrentMaxx = 100;  // days
    EXPECT_TRUE(all.IsLabelStep(EncodeDate(2021, 1, 1), EncodeDate(2021, 1, 2)));
    ab.AutoStep = false;
    ab.DateUnit = TDateUnit::duDay;
    ab.Step = 5;
    EXPECT_FALSE(all.IsLabelStep(EncodeDate(2021, 1, 1), EncodeDate(2021, 1, 5)));
    EXPECT_TRUE(all.IsLabelStep(EncodeDate(2021, 1, 1), EncodeDate(2021, 1, 6)));
    // Date label texts; a label that is no date switches the chart away from dates.
    gb.Chart().DateFormat = "yyyy-mm-dd";
    EXPECT_EQ(all.GetDateStr("20200105"), "2020-01-05");
    EXPECT_TRUE(all[0].IsXlabelDate);
    EXPECT_EQ(all.GetDateStr("ABC"), "ABC");
    EXPECT_FALSE(all[0].IsXlabelDate);
    EXPECT_TRUE(all.IsLabelStep(0, 0));  // no date series: every label may follow
}

TEST(ChartAxis, LabelTexts) {
    TAxisLeft ax;
    struct Case {
        TNumberStyle style;
        int decimals;
        bool kilo;
        const char* mark;
        double span, value;
        int dot;
        const char* text;
    };
    const Case cases[] = {
        {TNumberStyle::nsNormal, 0, false, "", 250, 1234.5, 0, "1235"},  // half away from zero
        {TNumberStyle::nsNormal, 0, false, "", 0.03, 0.0125, 0, "0.013"},
        // Span 0 counts as span 1, whose order 0 asks for one decimal.
        {TNumberStyle::nsNormal, 0, false, "", 0, 7, 0, "7.0"},
        {TNumberStyle::nsNormal, 0, false, "", 1, 7, 0, "7.0"},
        {TNumberStyle::nsNormal, 0, false, "", 0, 7, 2, "7.00"},
        {TNumberStyle::nsPercent, 1, false, "", 1, 0.256, 0, "25.6%"},
        {TNumberStyle::nsNumber, 2, true, "$", 1, 12345.6, 0, "$12,345.60"},
        {TNumberStyle::nsDate, 0, false, "", 250, 12, 0, "12"},
    };
    for (const Case& k : cases) {
        ax.NumberStyle = k.style;
        ax.DecimalCount = k.decimals;
        ax.KiloBit = k.kilo;
        ax.Mark = k.mark;
        EXPECT_EQ(GetFloatStr(ax, k.span, k.value, k.dot, 300), k.text) << k.value;
    }
    TAxisBottom ab;
    EXPECT_FALSE(ab.IsInLabelRc(10, 20));
    EXPECT_TRUE(ab.IsInLabelRc(10, 20));
    EXPECT_TRUE(ab.IsInLabelRc(20, 30));  // touching counts
    EXPECT_FALSE(ab.IsInLabelRc(21, 30));
    ab.XLabelAngle = 45;
    ab.SetXLabelVertical(false);
    EXPECT_EQ(ab.XLabelAngle, 0);
    ab.SetXLabelVertical(true);
    EXPECT_TRUE(ab.XLabelVertical());
}

// A one-series line chart of the given values, drawn into a recording canvas.
struct ScaleChart {
    TZMChartCore c;
    gfx::RecordingCanvas ca{500, 600};
    explicit ScaleChart(const std::vector<double>& values, const char* logs = "0,0,0,0,0,0") {
        c.AllAx().SetAxisLogString(logs);
        c.AddSeries("s", TImgPosition::ipTop, TAxisPosition::apLeft, MappingAxisTS::ssLine, 0, 0, false);
        for (std::size_t i = 0; i < values.size(); ++i)
            c.AddSeriesData("s", double(i), values[i], "L" + std::to_string(i), false);
    }
    TAxisLeft& axis() { return c.AllAx().Axis.at(0); }
    std::vector<std::string> texts() const { return ca.texts(); }
    bool wrote(const std::string& t) const {
        const auto all = texts();
        return std::find(all.begin(), all.end(), t) != all.end();
    }
    std::ptrdiff_t indexOf(const std::string& t) const {
        const auto all = texts();
        return std::find(all.begin(), all.end(), t) - all.begin();
    }
};

TEST(ChartAxis, LinearBoundsAndSteps) {
    {
        // 3 to 97: Multi 3, order 5, bounds 0 and 100, five intervals of 20.
        ScaleChart k({3, 50, 97});
        k.c.Draw(k.ca);
        EXPECT_EQ(k.axis().CurrentMinY, 0);
        EXPECT_EQ(k.axis().CurrentMaxY, 100);
        EXPECT_EQ(k.axis().Step, 20);
        for (const char* t : {"0", "20", "40", "60", "80", "100"})
            EXPECT_TRUE(k.wrote(t)) << t;
    }
    {
        // All 5: widened to 0 and 10.
        ScaleChart k({5, 5, 5});
        k.c.Draw(k.ca);
        EXPECT_EQ(k.axis().CurrentMinY, 0);
        EXPECT_EQ(k.axis().CurrentMaxY, 10);
    }
    {
        // -40 to 60: the zero label comes first, steps of 20.
        ScaleChart k({-40, 10, 60});
        k.c.Draw(k.ca);
        EXPECT_EQ(k.axis().CurrentMinY, -40);
        EXPECT_EQ(k.axis().CurrentMaxY, 60);
        EXPECT_EQ(k.axis().Step, 20);
        ASSERT_TRUE(k.wrote("0"));
        EXPECT_LT(k.indexOf("0"), k.indexOf("-40"));
        EXPECT_LT(k.indexOf("0"), k.indexOf("20"));
    }
    {
        // A fixed count of four intervals.
        ScaleChart k({3, 50, 97});
        k.c.AllAx().AxisData[0][0].ScaleCount = 4;
        k.c.Draw(k.ca);
        EXPECT_DOUBLE_EQ(k.axis().Step * 4, k.axis().CurrentMaxY - k.axis().CurrentMinY);
    }
}

TEST(ChartAxis, LogarithmicBoundsAndTicks) {
    ScaleChart k({316, 1000, 1995}, "1,0,0,0,0,0");
    k.c.Draw(k.ca);
    EXPECT_NEAR(std::pow(10, k.axis().CurrentMinY), 310, 1e-6);
    EXPECT_NEAR(std::pow(10, k.axis().CurrentMaxY), 2000, 1e-6);
    EXPECT_TRUE(k.wrote("2000"));
    // Ticks run in steps of 100 from 310; 1010 snaps to 1000 (too close to
    // 910 for a label of its own), and the next ones run 1100, 1200 ...
    for (const char* t : {"310", "410", "910", "1100"})
        EXPECT_TRUE(k.wrote(t)) << t;
    for (const char* t : {"1010", "1110", "300", "320"})
        EXPECT_FALSE(k.wrote(t)) << t;
}

}  // namespace
}  // namespace tzmchart
