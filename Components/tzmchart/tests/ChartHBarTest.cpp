// Horizontal-bar and two-sided bar charts through the recording canvas:
// side-by-side images, bar geometry, category labels and the value axes.
#include "Components/tzmchart/uZrZMChart.h"
#include "platform/gfx/RecordingCanvas.h"
#include "testkit/NumberTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

namespace tzmchart {
namespace {

using ChartHBarTS = TSeriesStyle;
using gfx::OpKind;

struct ChartHBarTestChart : TZMChartCore {
    gfx::RecordingCanvas ca{800, 500};
    gfx::RecordingCanvas tool{800, 500};
    ChartHBarTestChart() { SetCanvases(&ca, &tool); }
    void series(const std::string& name, const std::vector<double>& values, TImgPosition ip = TImgPosition::ipTop,
                ChartHBarTS style = ChartHBarTS::ssHBar) {
        AddSeries(name, ip, TAxisPosition::apLeft, style, 0x123456, 0x654321, false);
        for (std::size_t i = 0; i < values.size(); ++i)
            AddSeriesData(name, double(i), values[i], "c" + std::to_string(i), false);
    }
};

TEST(ChartHBar, TwoImagesSideBySide) {
    ChartHBarTestChart c;
    c.series("a", {3, 5, 2, 4}, TImgPosition::ipTop);
    c.series("b", {1, 2, 3, 4}, TImgPosition::ipBottom);
    c.Redraw();
    const TChartZm& ch = c.Chart();
    ASSERT_EQ(ch.ImgCount, 2);
    const auto& img = c.AllImg().Img;
    const int width = Round((ch.AxisX2 - ch.AxisX1 - ch.Space) / 2.0);
    EXPECT_EQ(img[0].Left, ch.AxisX1);
    EXPECT_EQ(img[0].Width, width);
    EXPECT_EQ(img[1].Width, width);
    EXPECT_EQ(img[1].Left, img[0].Left + width + ch.Space);
    EXPECT_EQ(img[0].Bottom, ch.AxisY2);
    EXPECT_EQ(img[0].Height, ch.AxisY2 - ch.AxisY1);
}

// A normal chart holding a visible pie is painted by the side-by-side pass:
// its images stand next to each other and no value axis can be selected.
TEST(ChartHBar, NormalChartWithAPieLaysImagesSideBySide) {
    ChartHBarTestChart c;
    c.series("p", {1, 2, 3}, TImgPosition::ipTop, ChartHBarTS::ssPie);
    c.series("l", {4, 5, 6}, TImgPosition::ipBottom, ChartHBarTS::ssLine);
    c.Redraw();
    const TChartZm& ch = c.Chart();
    EXPECT_FALSE(ch.IsHBar);
    ASSERT_EQ(ch.ImgCount, 2);
    const auto& img = c.AllImg().Img;
    EXPECT_EQ(img[0].Left, ch.AxisX1);
    EXPECT_EQ(img[1].Left, img[0].Left + img[0].Width + ch.Space);
    EXPECT_EQ(img[0].Bottom, img[1].Bottom);
    EXPECT_EQ(img[0].Height, ch.AxisY2 - ch.AxisY1);
    ASSERT_FALSE(c.AllAx().Axis.empty());
    for (const TAxisLeft& ax : c.AllAx().Axis)
        EXPECT_EQ(ax.rc, (gfx::Rect{-1, -1, -1, -1}));
    EXPECT_EQ(c.ca.opsOf(OpKind::Pie).size(), 3u);
}

TEST(ChartHBar, LastPointAtTheRangeEndWidensIt) {
    ChartHBarTestChart c;
    c.series("a", {3, 5, 2, 4});
    c.Redraw();
    EXPECT_EQ(c.AxBottom().CurrentMaxx, 4);  // the last x, 3, plus one
}

TEST(ChartHBar, OneBarIsCentredWithASixthOfTheHeight) {
    ChartHBarTestChart c;
    c.series("a", {5});
    c.Redraw();
    const TImg& img = c.AllImg().Img.at(0);
    const gfx::Rect bar = c.AllSe()[0].cData.at(0).RcBar;
    EXPECT_EQ(c.AllSe().BarWidth, Trunc(Trunc(img.Height / 3.0) / 2.0));
    EXPECT_NEAR((bar.top + bar.bottom) / 2.0, img.Top() + img.Height / 2.0, 1.0);
    EXPECT_NEAR(bar.height(), img.Height / 3.0, 2.0);
}

TEST(ChartHBar, NegativeBarRunsFromZero) {
    ChartHBarTestChart c;
    c.series("a", {8, -6, 3});
    TAxisLeft& ax = c.AllAx().Data(TAxisPosition::apLeft, TImgPosition::ipTop);
    ax.AutoBound = ax.AutoMin = ax.AutoMax = false;
    ax.Miny = -10;
    ax.Maxy = 10;
    c.Redraw();
    const TImg& img = c.AllImg().Img.at(0);
    const TAxisLeft& work = c.AllAx().Axis.at(0);
    ASSERT_EQ(work.CurrentMinY, -10);
    const int zero = c.AllSe().GetxhBar(0, work, img), end = c.AllSe().GetxhBar(-6, work, img);
    const gfx::Rect bar = c.AllSe()[0].cData.at(1).RcBar;
    EXPECT_EQ(bar.left, end);
    EXPECT_EQ(bar.right, zero);
}

TEST(ChartHBar, CategoryLabelsAreWrittenBottomUp) {
    ChartHBarTestChart c;
    c.series("a", {3, 5, 2, 4, 1});
    c.Redraw();
    std::vector<std::pair<std::string, int>> labels;
    for (const auto& op : c.ca.opsOf(OpKind::TextOut))
        if (op.text.size() == 2 && op.text[0] == 'c')
            labels.emplace_back(op.text, op.points[0].y);
    // The categories take a margin below the first, so every one is written.
    ASSERT_EQ(labels.size(), 5u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].first, "c" + std::to_string(i));
        if (i > 0) {
            EXPECT_LT(labels[i].second, labels[i - 1].second);
        }
    }
}

TEST(ChartHBar, EveryCategoryGetsItsBar) {
    ChartHBarTestChart c;
    c.series("a", {3, 5, 2, 4, 1, 6, 7, 8});
    c.Redraw();
    const TZrSeries& a = c.AllSe()[0];
    ASSERT_EQ(a.cData.size(), 8u);
    for (std::size_t i = 0; i < a.cData.size(); ++i)
        EXPECT_TRUE(a.cData[i].Visible) << "category " << i;
}

TEST(ChartYlBar, EveryCategoryGetsItsText) {
    ChartHBarTestChart c;
    ASSERT_TRUE(c.AddSeriesylBar("y", "total", "p1", "p2", "p3"));
    for (int i = 0; i < 8; ++i)
        c.AddSeriesDataylBar("y", i, 1 + i, 2, 3, -4 - i, "k" + std::to_string(i));
    c.Redraw();
    const auto texts = c.ca.texts();
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(std::find(texts.begin(), texts.end(), "k" + std::to_string(i)), texts.end()) << i;
}

TEST(ChartHBar, ValueAxisOverZeroTo87) {
    ChartHBarTestChart c;
    c.series("a", {0, 87});
    c.Redraw();
    TImg img;
    img.Left = 100;
    img.Width = 400;
    img.Bottom = 300;
    img.Height = 200;
    img.DrawAxis = true;
    TAxisLeft ax;
    ax.AutoBound = ax.AutoMax = ax.AutoMin = ax.AutoStep = true;
    ax.CurrentMinY = 0;
    ax.CurrentMaxY = 87;
    TFont f;
    f.Size = 9;  // 12 pixels
    c.AllAx().LeftAxisFont = f;
    c.ca.clear();
    UseFont(c.ca, f);
    ASSERT_EQ(LineHeight(c.ca), 12);
    const TAxisLeft out = c.AllImg().DrawLeftAxisHBar(ax, img, c.ca);
    EXPECT_EQ(out.CurrentMinY, 0);
    EXPECT_EQ(out.CurrentMaxY, 90);
    std::vector<std::string> texts = c.ca.texts();
    std::vector<std::string> expect;
    for (int v = 0; v <= 90; v += 9)
        expect.push_back(std::to_string(v));
    EXPECT_EQ(texts, expect);
}

// A logarithmic axis over 100..1000 on a 400-pixel area, 12-pixel text
// (6 pixels a digit): the maximum "1000" sits at 500, its left edge 488 bounds
// the rest. Values step by 100 from 100 at x = 100 + Round(log10(v / 100) x 400):
// 100, 220, 291, 341, 380, 411, 438, 461, 482. Each label needs its left edge
// past the previous one's end plus "0": 800 (left 452) hits 700's end 453 and
// is passed over; 900 would reach 473 + 30 > 488 and ends the loop.
TEST(ChartHBar, LogValueAxisLabelsAndLimits) {
    ChartHBarTestChart c;
    c.series("a", {100, 1000});
    c.Redraw();
    TImg img;
    img.Left = 100;
    img.Width = 400;
    img.Bottom = 300;
    img.Height = 200;
    img.DrawAxis = true;
    TAxisLeft ax;
    ax.Log = true;
    ax.CurrentMinY = 2;
    ax.CurrentMaxY = 3;
    TFont f;
    f.Size = 9;  // 12 pixels
    c.AllAx().LeftAxisFont = f;
    c.ca.clear();
    c.AllImg().DrawLeftAxisLogHBar(ax, img, c.ca);
    std::vector<std::pair<std::string, int>> labels;
    for (const auto& op : c.ca.opsOf(OpKind::TextOut))
        labels.emplace_back(op.text, op.points[0].x);
    const std::vector<std::pair<std::string, int>> expect = {{"1000", 488}, {"100", 91},  {"200", 211}, {"300", 282},
                                                             {"400", 332},  {"500", 371}, {"600", 402}, {"700", 429}};
    EXPECT_EQ(labels, expect);
    // Each label has its tick below the axis line.
    int ticks = 0;
    for (const auto& op : c.ca.opsOf(OpKind::Polyline))
        if (op.points.size() == 2 && op.points[0].x == op.points[1].x && op.points[0].y == 300)
            ++ticks;
    EXPECT_EQ(ticks, int(expect.size()));

    // An area that does not draw axes shows the maximum only; one whose axis
    // is already drawn writes no text at all.
    img.DrawAxis = false;
    c.ca.clear();
    c.AllImg().DrawLeftAxisLogHBar(ax, img, c.ca);
    EXPECT_EQ(c.ca.texts(), std::vector<std::string>{"1000"});
    img.DrawAxis = true;
    img.HasDrawAxis = true;
    c.ca.clear();
    c.AllImg().DrawLeftAxisLogHBar(ax, img, c.ca);
    EXPECT_TRUE(c.ca.texts().empty());
}

// A chart whose value axis is logarithmic takes the logarithmic variant: the
// bounds widen to 110 and 3100 (log10 2.04 and 3.49), the maximum's label comes
// first, the others run up from the minimum, each centred on its value's
// logarithmic pixel.
TEST(ChartHBar, LogAxisChartUsesTheLogVariant) {
    ChartHBarTestChart c;
    c.series("a", {120, 450, 3000, 800});
    c.AllAx().Data(TAxisPosition::apLeft, TImgPosition::ipTop).Log = true;
    c.Redraw();
    const TAxisLeft& work = c.AllAx().Axis.at(0);
    ASSERT_TRUE(work.Log);
    EXPECT_NEAR(std::pow(10.0, work.CurrentMinY), 110, 1e-6);
    EXPECT_NEAR(std::pow(10.0, work.CurrentMaxY), 3100, 1e-6);
    const TImg& img = c.AllImg().Img.at(0);
    std::vector<double> values;
    for (const auto& op : c.ca.opsOf(OpKind::TextOut)) {
        if (op.text.empty() || !std::isdigit(static_cast<unsigned char>(op.text[0])))
            continue;
        const double v = testkit::stodC(op.text);
        values.push_back(v);
        const int x = c.AllSe().GetxhBar(std::log10(v), work, img);
        gfx::RecordingCanvas probe;
        probe.setFont(op.state.font);
        EXPECT_EQ(op.points[0].x, x - Round(probe.textExtent(op.text).cx / 2.0)) << op.text;
    }
    ASSERT_GE(values.size(), 5u);
    EXPECT_EQ(values[0], 3100);
    EXPECT_EQ(values[1], 110);
    EXPECT_TRUE(std::is_sorted(values.begin() + 1, values.end()));
    EXPECT_LT(values.back(), 3100);
    // The bars sit on the same scale.
    EXPECT_NEAR(c.AllSe()[0].cData.at(2).RcBar.right, c.AllSe().GetxhBar(std::log10(3000.0), work, img), 1);
}

TEST(ChartYlBar, NarrowAreaStillDrawsFiveIntervals) {
    ChartHBarTestChart c;
    c.AddSeriesylBar("y", "total", "p1", "p2", "p3");
    c.AddSeriesDataylBar("y", 0, 1, 2, 3, -4, "a");
    TImg img;
    img.Left = 100;
    img.Width = 60;  // narrower than one text height
    TFont big;
    big.Size = 60;
    c.AllAx().LeftAxisFont = big;
    img.Bottom = 300;
    img.Height = 200;
    TAxisLeft ax;
    // 10..110 becomes 0..110 (d = 2); five intervals plan u = 22, so the
    // step is 20: ticks at x0 + Round(j x 20 / 110 x 60) with x0 = 94, six of
    // them (105 ... 159) inside 100..160. Ten intervals would give a step of 10.
    ax.CurrentMinY = 10;
    ax.CurrentMaxY = 110;
    c.ca.clear();
    c.AllImg().DrawLeftAxisylBar(ax, img, c.ca);
    int majors = 0;
    for (const auto& op : c.ca.opsOf(OpKind::Polyline))
        if (op.points.size() == 2 && op.points[0].y == 300 && op.points[1].y == 300 + c.AllAx().LeftAxisScaleLength &&
            op.points[0].x == op.points[1].x)
            ++majors;
    EXPECT_EQ(majors, 6);
}

TEST(ChartYlBar, NoWatermarkNoAfterDrawAndPaletteComponents) {
    ChartHBarTestChart c;
    ASSERT_TRUE(c.AddSeriesylBar("y", "total", "p1", "p2", "p3"));
    EXPECT_FALSE(c.AddSeriesylBar("z", "t", "1", "2", "3"));  // one series only
    for (int i = 0; i < 6; ++i)
        c.AddSeriesDataylBar("y", i, 1 + i, 2, 3, -4 - i, "k" + std::to_string(i));
    c.ShowWater = true;
    int after = 0;
    c.OnAfterDraw = [&] { ++after; };
    c.Redraw();
    EXPECT_FALSE(c.ShowWater);
    EXPECT_EQ(after, 0);
    ASSERT_EQ(c.AllSe().Count(), 2);
    EXPECT_EQ(c.AllSe()[1].Name, "y-A");
    c.Redraw();  // a second pass keeps the one copy
    EXPECT_EQ(c.AllSe().Count(), 2);
    std::set<gfx::Color> fills;
    for (const auto& op : c.ca.opsOf(OpKind::Rectangle))
        if (op.state.brush.style == gfx::BrushStyle::Solid)
            fills.insert(op.state.brush.color);
    for (int g : {2, 3, 4})
        EXPECT_TRUE(fills.count(PaletteColor(g))) << g;
    // No captions: the title is not written.
    c.SetTitle("Title");
    c.ca.clear();
    c.Redraw();
    const auto texts = c.ca.texts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Title"), texts.end());
    // The legend lists the four captions left to right.
    std::vector<std::string> legend;
    for (const std::string& t : texts)
        if (t == "total" || t == "p1" || t == "p2" || t == "p3")
            legend.push_back(t);
    EXPECT_EQ(legend, (std::vector<std::string>{"total", "p1", "p2", "p3"}));
}

}  // namespace
}  // namespace tzmchart
