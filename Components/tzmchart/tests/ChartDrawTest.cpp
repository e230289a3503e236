// Layout and painting through the recording canvas: what is drawn where.
#include "Components/tzmchart/uZrZMChart.h"
#include "platform/gfx/RecordingCanvas.h"
#include "testkit/NumberTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tzmchart {
namespace {

using TS = TSeriesStyle;
using gfx::OpKind;
constexpr auto chartDrawIpTop = TImgPosition::ipTop;
constexpr auto chartDrawIpCenter = TImgPosition::ipCenter;
constexpr auto ipBottom = TImgPosition::ipBottom;
constexpr auto chartDrawApLeft = TAxisPosition::apLeft;
constexpr auto chartDrawApRight = TAxisPosition::apRight;

struct Fixture {
    TZMChartCore c;
    gfx::RecordingCanvas ca;
    explicit Fixture(int w = 600, int h = 400) : ca(w, h) {}
    void series(const std::string& name, TS style, const std::vector<double>& values, TImgPosition ip = chartDrawIpTop,
                TAxisPosition ap = chartDrawApLeft) {
        c.AddSeries(name, ip, ap, style, 0x123456, 0x654321, false);
        for (std::size_t i = 0; i < values.size(); ++i)
            c.AddSeriesData(name, double(i), values[i], std::to_string(i), false);
    }
    void draw() {
        ca.clear();
        c.Draw(ca);
    }
    TZrSeries& se(int i) { return c.AllSe()[i]; }
    const TAxisLeft& axis(int i = 0) { return c.AllAx().Axis.at(std::size_t(i)); }
    const TImg& img(int i = 0) { return c.AllImg().Img.at(std::size_t(i)); }
    int gety(double v, int ax = 0, int im = 0) { return c.AllSe().Gety(v, axis(ax), img(im)); }
    std::vector<gfx::RecordedOp> ops(OpKind k) const { return ca.opsOf(k); }
    int lineHeight(const TFont& f) {
        gfx::RecordingCanvas m;
        UseFont(m, f);
        return LineHeight(m);
    }
};

TEST(ChartDraw, StackedBarsAndAreas) {
    Fixture f;
    // Stacked bars 3 and 2: the second runs from the pixel of 3 to that of 5.
    f.series("a", TS::ssMultiBar, {3, 3});
    f.series("b", TS::ssMultiBar, {2, 2});
    f.draw();
    const gfx::Rect bar = f.se(1).cData[0].RcBar;
    EXPECT_EQ(bar.top, f.gety(5));
    EXPECT_EQ(bar.bottom, f.gety(3));
    EXPECT_EQ(f.se(0).cData[0].RcBar.top, f.gety(3));
    // Both share one slot.
    EXPECT_EQ(f.se(0).BarIndex, f.se(1).BarIndex);

    Fixture g;
    g.series("low", TS::ssArea, {5, 5, 5});
    g.series("high", TS::ssArea, {3, 3, 3});
    g.draw();
    const auto polys = g.ops(OpKind::Polygon);
    ASSERT_EQ(polys.size(), 2u);
    // The second area is clipped to what lies above the first one's outline.
    const gfx::Region& clip = polys[1].state.clip;
    const int x = polys[1].points[1].x;
    EXPECT_TRUE(clip.contains({x, g.gety(5) - 3}));
    EXPECT_FALSE(clip.contains({x, g.gety(5) + 3}));
    EXPECT_EQ(polys[1].points[1].y, g.gety(8));
}

TEST(ChartDraw, BarsBlocksAndSinglePoints) {
    Fixture f;
    f.series("bars", TS::ssBar, {1, 2, 3});
    f.se(0).DrawLastPoint = false;
    f.draw();
    const auto& page = f.se(0).cData;
    EXPECT_TRUE(page[1].Visible);
    EXPECT_FALSE(page.back().Visible);
    EXPECT_TRUE(page.back().RcBar.isEmpty());
    const auto bars = f.ops(OpKind::Rectangle);
    EXPECT_EQ(std::count_if(bars.begin(), bars.end(),
                            [](const gfx::RecordedOp& o) {
                                return o.state.brush.color == 0x654321 || o.state.brush.color == TemplateColors[0];
                            }),
              2);

    // A block value of 13 shows colour 4 and is stored as 4; -3 shows as 0.
    Fixture b;
    b.c.AddSeries("blk", chartDrawIpTop, chartDrawApLeft, TS::ssBlock, 0, 0, false);
    b.c.AddSeriesDataBlock("blk", 0, 13, 1, "a", false);
    b.c.AddSeriesDataBlock("blk", 0, -3, 0, "b", false);
    b.c.AddSeriesDataBlock("blk", 0, 2, -1, "c", false);
    b.draw();
    EXPECT_EQ(b.se(0).cData[0].y, 4);
    EXPECT_EQ(b.se(0).cData[1].y, 0);
    const auto cells = b.ops(OpKind::Rectangle);
    EXPECT_TRUE(std::any_of(cells.begin(), cells.end(),
                            [](const gfx::RecordedOp& o) { return o.state.brush.color == 0x00EB00; }));
    // The row name stands left of the plot.
    const auto texts = b.ca.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "blk"), texts.end());

    // One point by order: centred, half width one eighth of the image.
    Fixture one;
    one.series("p", TS::ssBar, {4});
    one.draw();
    EXPECT_EQ(one.c.AllSe().BarWidth, Round(one.img().Width / 8.0));
    EXPECT_EQ(one.se(0).Pts[0].x, one.img().Left + Round(one.img().Width / 2.0));
    EXPECT_EQ(one.c.AxBottom().CurrentMaxx, 1);  // the range grows by one
}

TEST(ChartDraw, SplineXLabelsCarryTheDateUnit) {
    struct Case {
        double v;
        TDateUnit unit;
        const char* text;
    };
    for (const Case& k :
         {Case{2, TDateUnit::duYear, "2y"}, Case{0.5, TDateUnit::duYear, "6m"}, Case{1, TDateUnit::duMonth, "1m"},
          Case{0.5, TDateUnit::duMonth, "15d"}, Case{3, TDateUnit::duDay, "3d"}, Case{0.25, TDateUnit::duDay, "6h"},
          Case{0, TDateUnit::duDay, "0h"}, Case{0.0833, TDateUnit::duYear, "1m"}})
        EXPECT_EQ(SplineXLabel(k.v, k.unit), k.text) << k.v;
    // Drawn: labels 1..6 of a spline chart in years, centred on their points.
    Fixture f;
    f.c.AddSeries("sp", chartDrawIpTop, chartDrawApLeft, TS::ssSpLine, 0x123456, 0, false);
    for (int i = 1; i <= 6; ++i)
        f.c.AddSeriesData("sp", i, i * 10, std::to_string(i), false);
    f.c.AxBottom().DateUnit = TDateUnit::duYear;
    f.draw();
    std::vector<std::string> units;
    for (const auto& op : f.ops(OpKind::TextOut))
        if (op.text.size() == 2 && op.text[1] == 'y')
            units.push_back(op.text);
    ASSERT_FALSE(units.empty());
    EXPECT_EQ(units.front(), "1y");
    for (const auto& op : f.ops(OpKind::TextOut)) {
        if (op.text != "2y")
            continue;
        gfx::RecordingCanvas m;
        m.setFont(op.state.font);
        const int w = m.textExtent("2y").cx;
        EXPECT_EQ(op.points.at(0).x, f.se(0).Pts.at(1).x - w / 2);
    }
}

TEST(ChartDraw, UnitTextCutIntoColumnsWhenTooLong) {
    // Columns count double-byte widths and never split a wide character.
    struct Case {
        const char* text;
        int n;
        std::vector<std::string> columns;
    };
    for (const Case& k : {Case{"abcdefg", 3, {"abc", "def", "g"}},
                          // a b + half of 中: n becomes 2 for the rest.
                          Case{"ab中文cd", 3, {"ab", "中", "文", "cd"}},
                          // n of 1 cannot hold 中: 2; then "a" and half of 文: 1 again.
                          Case{"中a文", 1, {"中", "a", "文"}}, Case{"", 4, {}}})
        EXPECT_EQ(UnitTextColumns(k.text, k.n), k.columns) << k.text;

    // The rotated texts of a one-axis chart whose axis has `unit`.
    auto unitOps = [](Fixture& f, const std::string& unit, TAxisPosition ap) {
        f.series("a", TS::ssLine, {1, 5, 3}, chartDrawIpTop, ap);
        const bool left = ap == chartDrawApLeft;
        EXPECT_TRUE(f.c.AllAx().SetAxisUnitString(left ? unit + ",,,,," : ",,," + unit + ",,"));
        f.draw();
        std::vector<gfx::RecordedOp> out;
        for (const auto& op : f.ops(OpKind::TextOut))
            if (op.state.font.escapement == (left ? -2700 : -900))
                out.push_back(op);
        return out;
    };
    std::string unit;
    for (int i = 0; i < 30; ++i)
        unit += "单位";
    for (TAxisPosition ap : {chartDrawApLeft, chartDrawApRight}) {
        // Short: one rotated text.
        Fixture shortUnit;
        const auto one = unitOps(shortUnit, "元", ap);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0].text, "元");
        EXPECT_GT(one[0].points[0].y, shortUnit.img().Top());
        // Longer than the area: columns side by side outward, from the top.
        Fixture longUnit(600, 160);
        const auto cols = unitOps(longUnit, unit, ap);
        ASSERT_GE(cols.size(), 2u);
        const int out = (ap == chartDrawApLeft ? -1 : 1) * longUnit.lineHeight(longUnit.axis().Font);
        std::string joined;
        for (std::size_t j = 0; j < cols.size(); ++j) {
            joined += cols[j].text;
            EXPECT_EQ(cols[j].points[0].x, cols[0].points[0].x + int(j) * out);
            EXPECT_LE(cols[j].points[0].y, longUnit.img().Bottom);
        }
        EXPECT_EQ(joined, unit);
    }
}

TEST(ChartDraw, SplinesAndFitLines) {
    for (int knots : {4, 5}) {
        Fixture f;
        std::vector<double> v;
        for (int i = 0; i < knots; ++i)
            v.push_back(i % 2 ? 10 : 2);
        f.series("sp", TS::ssSpLine, v);
        f.draw();
        EXPECT_TRUE(f.c.AllSe().HasSpLine);
        EXPECT_EQ(f.c.Tool, TTool::Rule);
        // The series' own line: the one with its width of 2.
        const auto lines = f.ops(OpKind::Polyline);
        std::size_t longest = 0;
        for (const auto& o : lines)
            if (o.state.pen.width == 2)
                longest = std::max(longest, o.points.size());
        if (knots == 4)
            EXPECT_EQ(longest, 4u);
        else
            EXPECT_GT(longest, 20u);  // a curve, pixel by pixel
    }
    // Fit line through (0, 1), (1, 3), (2, 5): y = 1 + 2x.
    TGlobal gb;
    TZrAllSeries all(gb);
    all.AddSeries("f", chartDrawIpTop, chartDrawApLeft, TS::ssFitLine, 0, 0, false);
    for (double y : {1.0, 3.0, 6.0})
        all.AddSeriesData("f", 0, y, "", false);
    all[0].cData = all[0].Data;
    ASSERT_TRUE(all.CalFitLine(0));
    // Sums: x 3, y 10, xx 5, xy 15; slope (30 - 45) / (9 - 15) = 2.5,
    // intercept (10 - 7.5) / 3.
    EXPECT_NEAR(all[0].cData[0].y1, 2.5 / 3, 1e-12);
    EXPECT_NEAR(all[0].cData[2].y1, 2.5 / 3 + 5, 1e-12);
    all[0].cData = {all[0].Data[0], all[0].Data[1]};
    all[0].cData[1].y = 3;
    all[0].cData.push_back(all[0].Data[2]);
    all[0].cData[2].y = 5;
    ASSERT_TRUE(all.CalFitLine(0));
    for (const TData& d : all[0].cData)
        EXPECT_NEAR(d.y1, 1 + 2 * d.x, 1e-12);
    all[0].cData.resize(1);
    EXPECT_FALSE(all.CalFitLine(0));
}

TEST(ChartDraw, MarksAvoidEachOther) {
    // High and low only: of 5, 9, 1, 9 the first 9 and the 1.
    Fixture f;
    f.series("m", TS::ssLine, {5, 9, 1, 9});
    f.se(0).MarkVisible = true;
    f.c.ShowHighLow = true;
    f.draw();
    std::vector<int> boxes;
    for (const auto& o : f.ops(OpKind::Rectangle))
        if (o.state.brush.color == 0x00FFFF)
            boxes.push_back((o.rect.left + o.rect.right) / 2);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NEAR(boxes[0], f.se(0).Pts[1].x, 1);
    EXPECT_NEAR(boxes[1], f.se(0).Pts[2].x, 1);

    // A mark at the right edge goes to the left with a horizontal leader.
    TGlobal gb;
    TZrAllSeries all(gb);
    all.AddSeries("s", chartDrawIpTop, chartDrawApLeft, TS::ssLine, 0, 0, false);
    all.AddSeriesData("s", 0, 7, "", false);
    TZrSeries& s = all[0];
    s.MarkVisible = true;
    s.cData = s.Data;
    s.cData[0].Visible = true;
    s.Pts = {{95, 50}};
    s.Rc = {0, 0, 100, 100};
    TImg img;
    img.Bottom = 100;
    img.Height = 100;
    gfx::RecordingCanvas ca(200, 200);
    all.DrawMark(img, TAxisLeft{}, s, ca, false);
    const auto rects = ca.opsOf(OpKind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect.right, 95 - 8);
    const auto lines = ca.opsOf(OpKind::Polyline);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].points.front(), (gfx::Point{95, 50}));
    EXPECT_EQ(lines[0].points.back(), (gfx::Point{87, 50}));
    // The same point again: the box above is taken, so it goes below; a
    // third time both are taken and nothing more is drawn.
    all.DrawMark(img, TAxisLeft{}, s, ca, false);
    ASSERT_EQ(ca.opsOf(OpKind::Rectangle).size(), 2u);
    EXPECT_EQ(ca.opsOf(OpKind::Rectangle)[1].rect.top, 50);
    all.DrawMark(img, TAxisLeft{}, s, ca, false);
    EXPECT_EQ(ca.opsOf(OpKind::Rectangle).size(), 2u);
}

TEST(ChartDraw, LegendRowsAndRightAxisSuffix) {
    for (auto [width, steps] : {std::pair{400, 2}, std::pair{100, 4}}) {
        TGlobal gb;
        TZrAllSeries all(gb);
        all.LegendPosition = TlegendPosition::lpTop;
        all.ChartWidth = width;
        all.ChartHeight = 300;
        for (const char* n : {"a", "b", "c"})
            all.AddSeries(n, chartDrawIpTop, chartDrawApLeft, TS::ssLine, 0, 0, false);
        gfx::RecordingCanvas ca(width, 300);
        const tTwoPoint p = all.CalLegend(0, width, 50, 250, 24, 17, ca);
        UseFont(ca, all.LegendFont);
        const int h = LineHeight(ca);
        EXPECT_EQ(p.x1, 50 + steps * (h + 2)) << width;
        EXPECT_EQ(p.y1, 250);
    }
    for (auto [lang, text] : {std::pair{TLanguage::Chinese, "r(右)"}, std::pair{TLanguage::English, "r(Right)"}}) {
        TGlobal gb;
        gb.Chart().Language = lang;
        TZrAllSeries all(gb);
        all.ChartWidth = 400;
        all.ChartHeight = 300;
        all.AddSeries("r", chartDrawIpTop, chartDrawApRight, TS::ssLine, 0, 0, false);
        gfx::RecordingCanvas ca(400, 300);
        all.CalLegend(0, 400, 0, 300, 24, 17, ca);
        const auto texts = ca.texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    }
}

double angleOf(const gfx::Rect& r, gfx::Point p) {
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    double a = std::atan2(-(p.y - cy) / (r.height() / 2.0), (p.x - cx) / (r.width() / 2.0)) * 180 / M_PI;
    return a < -0.5 ? a + 360 : a;
}

TEST(ChartDraw, PieSlices) {
    Fixture f;
    f.series("pie", TS::ssPie, {1, 1, 2});
    f.draw();
    const auto pies = f.ops(OpKind::Pie);
    ASSERT_EQ(pies.size(), 3u);
    const double want[3][2] = {{0, 90}, {90, 180}, {180, 360}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(angleOf(pies[i].rect, pies[i].points[0]), want[i][0], 1) << i;
        const double end = angleOf(pies[i].rect, pies[i].points[1]);
        EXPECT_NEAR(end == 0 ? 360 : end, want[i][1], 1) << i;
        EXPECT_EQ(pies[i].state.brush.color, PaletteColor(i));
    }
    // Each slice leaves its region for hit tests.
    const auto& page = f.se(0).cData;
    const gfx::Rect e = pies[0].rect;
    const gfx::Point c{(e.left + e.right) / 2, (e.top + e.bottom) / 2};
    EXPECT_TRUE(page[0].hrgnpie.contains({c.x + 5, c.y - 5}));
    EXPECT_TRUE(page[2].hrgnpie.contains({c.x, c.y + 5}));
    EXPECT_FALSE(page[0].hrgnpie.contains({c.x, c.y + 5}));

    Fixture one;
    one.series("pie", TS::ssPie, {0, 7});
    one.draw();
    const auto full = one.ops(OpKind::Pie);
    ASSERT_EQ(full.size(), 1u);  // a zero value draws no slice
    EXPECT_NEAR(angleOf(full[0].rect, full[0].points[1]), 359, 1);

    Fixture none;
    none.series("pie", TS::ssPie, {0, 0});
    none.draw();
    EXPECT_TRUE(none.ops(OpKind::Pie).empty());

    // Labels carry the share.
    Fixture share;
    share.c.AddSeries("pie", chartDrawIpTop, chartDrawApLeft, TS::ssPie, 0, 0, false);
    share.c.AddSeriesData("pie", 0, 25, "a", false);
    share.c.AddSeriesData("pie", 0, 175, "b", false);
    share.c.AllSe().FillAllCData();
    EXPECT_EQ(share.se(0).cData[0].Mark, "a 12.5 %");
    share.se(0).MarkPercent = false;
    share.c.AllSe().FillAllCData();
    EXPECT_EQ(share.se(0).cData[1].Mark, "b 175");
}

TEST(ChartLayout, EdgesImagesAndSlots) {
    {
        // Pie form: the left edge is 20 + 2 line heights on 400 pixels.
        Fixture f(400, 300);
        f.series("pie", TS::ssPie, {1, 2});
        f.draw();
        EXPECT_EQ(f.c.Chart().AxisX1, 20 + 2 * f.lineHeight(f.c.AllAx().LeftAxisFont));
    }
    {
        // An area chart keeps the range at its last point.
        Fixture f;
        f.series("a", TS::ssArea, {1, 2, 3});
        f.draw();
        EXPECT_EQ(f.c.AxBottom().CurrentMaxx, 2);
        Fixture g;
        g.series("l", TS::ssLine, {1, 2, 3});
        g.draw();
        EXPECT_EQ(g.c.AxBottom().CurrentMaxx, 3);
    }
    {
        // Three images stack top, centre, bottom with a gap of two line heights.
        Fixture f(600, 600);
        f.series("t", TS::ssLine, {1, 2}, chartDrawIpTop);
        f.series("c", TS::ssLine, {1, 2}, chartDrawIpCenter);
        f.series("b", TS::ssLine, {1, 2}, ipBottom);
        f.draw();
        ASSERT_EQ(f.c.AllImg().Img.size(), 3u);
        const int gap = 2 * f.lineHeight(f.c.AllAx().LeftAxisFont);
        EXPECT_EQ(f.img(2).Bottom, f.c.Chart().AxisY2);
        EXPECT_EQ(f.img(1).Bottom, f.img(2).Top() - gap);
        EXPECT_EQ(f.img(0).Bottom, f.img(1).Top() - gap);
        EXPECT_EQ(f.img(0).Position, chartDrawIpTop);
    }
    {
        Fixture f;
        f.series("a", TS::ssBar, {1, 2});
        f.series("b", TS::ssBar, {1, 2});
        f.draw();
        EXPECT_EQ(f.se(1).BarIndex, 1);
        EXPECT_EQ(f.img().BarSeriesCount, 2);
        f.c.BarOverlap = true;
        f.draw();
        EXPECT_EQ(f.se(0).BarIndex, 0);
        EXPECT_EQ(f.se(1).BarIndex, 0);
        EXPECT_EQ(f.img().BarSeriesCount, 1);
    }
    {
        Fixture f;
        for (const char* n : {"a", "b", "c"})
            f.series(n, TS::ssLine, {1, 2});
        f.c.AllSe().ShowOneSeries = true;
        f.draw();
        EXPECT_TRUE(f.se(0).Visible);
        EXPECT_FALSE(f.se(1).Visible);
        EXPECT_FALSE(f.se(2).Visible);
    }
    {
        // A chart of 9 pixels draws nothing at all.
        Fixture f(400, 9);
        f.series("a", TS::ssLine, {1, 2});
        f.draw();
        EXPECT_TRUE(f.ca.ops().empty());
        Fixture g(400, 10);
        g.series("a", TS::ssLine, {1, 2});
        g.draw();
        EXPECT_FALSE(g.ca.ops().empty());
    }
    {
        // A chart without points shows its background only.
        Fixture f;
        f.c.AddSeries("a", chartDrawIpTop, chartDrawApLeft, TS::ssLine, 0, 0, false);
        f.draw();
        ASSERT_EQ(f.ca.ops().size(), 1u);
        EXPECT_EQ(f.ca.ops()[0].kind, OpKind::FillRect);
    }
}

TEST(ChartDraw, ScatterLabelsComeFromTheLabelSeries) {
    Fixture f;
    f.c.AxBottom().XLabelByOrder = false;
    f.c.AddSeries("sc", chartDrawIpTop, chartDrawApLeft, TS::ssDisPoint, 0, 0, false);
    // Labels 230 to 875 widen to 200 to 880; seven labels across, whole
    // numbers as the range is wider than 10: 200, 313, 427, 540, 653, 767, 880.
    const double xs[] = {230, 400, 610, 875};
    for (double x : xs)
        f.c.AddSeriesData("sc", x, x / 10, "p", false);
    f.draw();
    const auto texts = f.ca.texts();
    for (const char* t : {"200", "313", "540", "767", "880"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    // The label series is gone after the pass, and the points sit at their x.
    EXPECT_EQ(f.c.AllSe().Count(), 1);
    const int x400 = f.se(0).Pts[1].x;
    EXPECT_EQ(x400, f.c.AllSe().Getx(-1, 400));
}

// More points than labels: the points' own pass writes no labels and must
// not hold back the label series (a sector's scatter lost its whole axis).
TEST(ChartDraw, AScatterWithMorePointsThanLabelsStillLabelsItsAxis) {
    Fixture f;
    f.c.AxBottom().XLabelByOrder = false;
    f.c.AddSeries("sc", chartDrawIpTop, chartDrawApLeft, TS::ssDisPoint, 0, 0, false);
    for (double x : {2.3, 4.0, 6.1, 8.75, 9.0, 10.0, 11.0, 12.0, 1.4, 3.3})
        f.c.AddSeriesData("sc", x, x / 10, "p", false);
    f.draw();
    const auto texts = f.ca.texts();
    // 1 to 12 in six steps, whole numbers as the range is wider than 10.
    for (const char* t : {"1", "3", "5", "8", "10", "12"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

// With smoothed lines there is no label series: the points write their
// own labels in the lines' terms.
TEST(ChartDraw, AScatterWithSmoothedLinesLabelsItsTerms) {
    Fixture f;
    f.c.AxBottom().XLabelByOrder = false;
    f.c.AxBottom().AutoLabel = true;
    f.c.AxBottom().DateUnit = TDateUnit::duYear;
    f.c.AllSe().HasSpLine = true;
    f.c.AddSeries("bid", chartDrawIpTop, chartDrawApLeft, TS::ssDisPoint, 0, 0, false);
    for (double x : {0.25, 1.0, 3.0, 10.0})
        f.c.AddSeriesData("bid", x, 2 + x / 10, testkit::fixedC(x, 6), false);
    f.draw();
    const auto texts = f.ca.texts();
    for (const char* t : {"3m", "1y", "3y", "10y"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

// Beside smoothed lines a scatter of other terms stands at its own terms,
// and the line at its own, whichever series came first.
TEST(ChartDraw, PointsBesideSmoothedLinesStandAtTheirOwnTerms) {
    Fixture f;
    f.c.AxBottom().XLabelByOrder = false;
    f.c.AxBottom().AutoLabel = false;
    f.c.AxBottom().DateUnit = TDateUnit::duYear;
    f.c.AllSe().HasSpLine = true;
    // The quotes first, then the curve (as answers come in that order).
    f.c.AddSeries("quotes", chartDrawIpTop, chartDrawApLeft, TS::ssDisPoint, 0, 0, false);
    for (int i = 0; i < 3; ++i)
        f.c.AddSeriesData("quotes", 19.53, 3.1 + i / 100.0, "19.53", false);
    f.c.AddSeries("curve", chartDrawIpTop, chartDrawApLeft, TS::ssSpLine, 0, 0, false);
    for (double x : {1.0, 5.0, 10.0, 20.0, 30.0}) {
        f.c.AddSeriesData("curve", x, 2 + x / 10, testkit::fixedC(x, 6), false);
        f.c.AllSe().Series.back()->Data.back().ShowLabel = true;
    }
    f.draw();
    ASSERT_EQ(f.se(0).Pts.size(), 3u);
    for (const gfx::Point& p : f.se(0).Pts)
        EXPECT_EQ(p.x, f.c.AllSe().Getx(-1, 19.53));
    const auto texts = f.ca.texts();
    for (const char* t : {"1y", "5y", "10y", "20y", "30y"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

}  // namespace
}  // namespace tzmchart
