// The chart's layout, series, texts and axes, painted on the recording
// canvas (an ASCII character is half the font's pixel height wide, a line
// the pixel height tall).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/format/UILanguage.h"
#include "kovra/chart/ZrKovraChartMath.h"
#include "kovra/chart/uZrKovraGraphTool.h"
#include "kovra/core/ZrKovraDates.h"
#include "platform/gfx/RecordingCanvas.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

using namespace kovra;
using core::format::SwitchUILanguage;

namespace {

// The day before the first of the next month, so leap years need no table: February 2020 ends on
// the 29th. December is apart because there is no month 13.
int monthEnd(int y, int m) { return m == 12 ? EncodeKovraDay(y, 12, 31) : EncodeKovraDay(y, m + 1, 1) - 1; }

// Begin and end are the same day, so a point stands for one date. The day number must fit 16 bits,
// as the cast would silently cut a larger one.
TZrKovraOneData pt(double v, int day, bool user = false) {
    TZrKovraOneData d{};
    d.Value = v;
    d.VBeginDate = std::uint16_t(day);
    d.VEndDate = std::uint16_t(day);
    d.IsUserObs = user;
    return d;
}

// Monthly points from January 2020 on.
std::vector<TZrKovraOneData> monthly(const std::vector<double>& values, int fromYear = 2020) {
    // The index runs on over year ends: with fromYear 2020, value 0 falls on 31 January 2020 and
    // value 13 on 28 February 2021.
    std::vector<TZrKovraOneData> out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out.push_back(pt(values[i], monthEnd(fromYear + int(i / 12), int(i % 12) + 1)));
    return out;
}

// Each test gets a new chart of 800 by 600 on its own recording canvas. Tests add series, then
// either call one calculation directly or paint and compare the recorded operations with the
// positions the chart has stored.
class ChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The language is shared by the whole process and the expected captions depend on it, so
        // it is set before the chart is built and put back to Chinese in TearDown.
        SwitchUILanguage(core::format::kLanguageEnglish);
        // The colour index is global too; restarting it keeps a test's series colours independent
        // of the tests that ran before.
        SeriesColorIndex = 0;
        chart = std::make_unique<TZrKovraChart>();
        chart->Canvas = &canvas;
        chart->Width = 800;
        chart->Height = 600;
    }
    void TearDown() override { SwitchUILanguage(core::format::kLanguageChinese); }

    // Hands the series to the pane and returns a reference to it, so that a test can go on
    // changing it before the paint. Panes count from the top: 0 top, 1 middle, 2 bottom.
    TZrKovraSeries& add(int pane, TZrKovraSeriesType type, std::vector<TZrKovraOneData> points,
                        const std::string& caption = "s") {
        auto s = std::make_unique<TZrKovraSeries>();
        s->SetSeriesType(type);
        s->Datas = std::move(points);
        s->Caption = caption;
        s->Color = GetNextSeriesColor();
        s->MarkerColor = s->Color;
        return chart->SubCharts[std::size_t(pane)]->AddSeries(std::move(s));
    }
    // Matches the whole text across the whole canvas, so an axis label with the same wording as a
    // callout or a legend entry is counted as well.
    std::vector<gfx::RecordedOp> textsNamed(const std::string& t) const {
        std::vector<gfx::RecordedOp> out;
        for (const auto& op : canvas.opsOf(gfx::OpKind::TextOut))
            if (op.text == t)
                out.push_back(op);
        return out;
    }

    gfx::RecordingCanvas canvas{800, 600};
    std::unique_ptr<TZrKovraChart> chart;
};

}  // namespace

// --- layout ---------------------------------------------------------------------

TEST_F(ChartTest, SideMarginIsAFortiethOfTheWidthRoundedToEven) {
    // 800 / 40 is exactly 20, while 100 / 40 = 2.5 lies halfway and goes to the even 2; rounding
    // halves up would give 3.
    EXPECT_EQ(chart->ComputeLayout().SideMargin, 20);
    chart->Width = 100;
    EXPECT_EQ(chart->ComputeLayout().SideMargin, 2);  // nearest(2.5)
}

TEST_F(ChartTest, PanesShareThePlotHeightWithTwoPercentGaps) {
    add(0, TZrKovraSeriesType::stLine, monthly({1, 2, 3}));
    add(2, TZrKovraSeriesType::stLine, monthly({4, 5, 6}));
    chart->Paint();
    const int top = chart->TopAxis->AxisY, bottom = chart->BottomAxis->AxisY;
    const int avail = bottom - top;
    // With 505 pixels available, h is 250 and the gap 10.1, so the lower pane starts 260 below the
    // top and gets the 245 that are left. The last pane ends on the axis line and takes up the
    // difference, which makes it a little shorter than the first.
    const int h = KovraRound(avail / 2.02);
    EXPECT_EQ(chart->TopChart()->Rect, (gfx::Rect{0, top, 800, top + h}));
    EXPECT_EQ(chart->BottomChart()->Rect, (gfx::Rect{0, KovraRound(avail * 0.02 + top + h), 800, bottom}));
    EXPECT_EQ(chart->MiddleChart()->Rect, gfx::Rect{});  // the empty middle pane takes no space

    chart->TopChart()->ClearSeries();
    chart->Paint();
    EXPECT_EQ(chart->BottomChart()->Rect, (gfx::Rect{0, top, 800, bottom}));  // one pane fills it all
}

TEST_F(ChartTest, ABottomLegendLiftsThePlotBottomByItsHeightAndFive) {
    add(1, TZrKovraSeriesType::stLine, monthly({1, 2, 3}));
    chart->LegendInfo->Visible = false;
    // Taken with the legend off, so that the later difference comes from the legend alone and not
    // from the date axis or other texts under the plot.
    const int without = chart->ComputeLayout().PlotBottom;
    chart->LegendInfo->Visible = true;
    chart->LegendInfo->Position = TZrKovraLegendPosition::lpBottom;
    const int legend = chart->LegendInfo->GetHeight();
    // 12 points are 16 pixels at 96 dots per inch, and each row adds 3, so the plot bottom rises
    // by 19 + 5 = 24.
    EXPECT_EQ(legend, 16 + 3);  // one row in the 12-point legend font
    EXPECT_EQ(chart->ComputeLayout().PlotBottom, without - legend - 5);
}

TEST_F(ChartTest, WithoutTitlesFortyFivePixelsStayAtTheTop) {
    add(1, TZrKovraSeriesType::stLine, monthly({1, 2, 3}));
    // The legend is switched off so that its place cannot affect the top; the expected value
    // starts from the chart's own Top and not from 0.
    chart->LegendInfo->Visible = false;
    EXPECT_EQ(chart->ComputeLayout().PlotTop, chart->Top + 45);
}

TEST_F(ChartTest, NoVisibleSeriesPaintsBackgroundAndFrameOnly) {
    // The series is there and has data but is hidden, so it is visibility and not the number of
    // series that decides whether axes and texts are painted.
    add(0, TZrKovraSeriesType::stLine, monthly({1, 2})).Visible = false;
    chart->IsGraphFramed = true;
    chart->BKColor = 0x123456;
    chart->Paint();
    // The order matters as well as the count: a fill after the frame would cover it. The frame
    // lies one pixel inside the 800 by 600 area.
    ASSERT_EQ(canvas.ops().size(), 2u);
    EXPECT_EQ(canvas.ops()[0].kind, gfx::OpKind::FillRect);
    EXPECT_EQ(canvas.ops()[0].brush.color, 0x123456u);
    EXPECT_EQ(canvas.ops()[1].kind, gfx::OpKind::Rectangle);
    EXPECT_EQ(canvas.ops()[1].rect, (gfx::Rect{1, 1, 799, 599}));
}

TEST_F(ChartTest, ALineIsHitBeforeTheBarUnderIt) {
    TZrKovraSeries& bar = add(1, TZrKovraSeriesType::stBar, monthly({5, 6, 7}), "bar");
    TZrKovraSeries& line = add(1, TZrKovraSeriesType::stLine, monthly({5, 6, 7}), "line");
    chart->Paint();
    ASSERT_EQ(line.LinePointList.size(), 3u);
    ASSERT_EQ(bar.BarRectList.size(), 3u);
    // The line point for 6 lies at the height of the top of the bar for 6, so both series are
    // candidates there and the order of the search decides.
    const gfx::Point p = line.LinePointList[1].P;
    TZrKovraSeries* hit = nullptr;
    TZrKovraOneData d{};
    ASSERT_TRUE(chart->InRegion(p.x, p.y, hit, d));
    EXPECT_EQ(hit, &line);
    EXPECT_EQ(d.Value, 6);
    const gfx::Rect r = bar.BarRectList[0].Rect;
    ASSERT_TRUE(chart->InRegion(r.left + 1, r.bottom - 1, hit, d));  // below the line: the bar
    EXPECT_EQ(hit, &bar);
    EXPECT_EQ(d.Value, 5);
    // A point in the margin belongs to no series, and the answer is false.
    EXPECT_FALSE(chart->InRegion(2, 2, hit, d));
}

// --- series -----------------------------------------------------------------------

TEST_F(ChartTest, BarWidthsFollowTheSeriesCountAndThePeriods) {
    struct TCase {
        int series, points, group, bar;
    };
    // Over 400 pixels, 10 points give a group of 0.85 * 400 / 10 = 34, and a third of that is 11.
    // With 2 points the same sum gives 170, but a bar is held to 40 pixels, so two bars make 80.
    for (const TCase k : {TCase{3, 10, 34, 11}, TCase{2, 2, 80, 40}}) {
        SCOPED_TRACE(k.series);
        // Clears the series of the case before; otherwise BarsCount would go on growing from case
        // to case.
        chart->Initialize();
        std::vector<double> values(std::size_t(k.points), 1.0);
        for (int i = 0; i < k.series; ++i)
            add(1, TZrKovraSeriesType::stBar, monthly(values));
        TZrKovraHorizontalAxis& ax = *chart->BottomAxis;
        // The bars are laid out here without a paint, so the ends of the axis have to be given by
        // hand.
        ax.LeftAxisX = 0, ax.RightAxisX = 400;
        ax.MinValue = ax.MaxValue = 0;  // no range: N is the point count
        chart->MiddleChart()->LayoutBars();
        EXPECT_EQ(chart->MiddleChart()->BarsCount, k.series);
        for (int i = 0; i < k.series; ++i) {
            EXPECT_EQ(chart->MiddleChart()->Datas[std::size_t(i)]->BarWidth, k.bar);
            EXPECT_EQ(chart->MiddleChart()->Datas[std::size_t(i)]->BarIndex, i);
        }
    }
}

// Twelve years of months: the bricks and the bars are as wide as the
// axis's periods allow, not the 40-pixel most that a count of no periods gave.
TEST_F(ChartTest, StackedBricksAndBarsNarrowToTheAxissPeriods) {
    std::vector<double> values(144, 1.0);
    for (const TZrKovraSeriesType type : {TZrKovraSeriesType::stStackedBar, TZrKovraSeriesType::stBar}) {
        SCOPED_TRACE(int(type));
        chart->Initialize();
        add(1, type, monthly(values, 2014));
        chart->Paint();
        const TZrKovraSubChart& pane = *chart->MiddleChart();
        const TZrKovraHorizontalAxis& ax = *chart->BottomAxis;
        // Read after the paint, because the axis settles its frequency and range there. 144 month
        // ends lie 143 periods apart, and room added beside the bars can only raise that, hence
        // the lower bound.
        const int N = KovraRound(ChartFreqPeriodsBetween(ax.HighestFrequency, int(ax.StartValue), int(ax.EndValue)));
        EXPECT_GE(N, 143);
        // On an axis 700 pixels long, 0.85 * 700 / 143 = 4.16 gives 4 pixels. The lower limit of 1
        // keeps a brick visible when there are more periods than pixels.
        const int widest = std::max(1, KovraRound(0.85 * (ax.RightAxisX - ax.LeftAxisX) / N));
        if (type == TZrKovraSeriesType::stStackedBar) {
            ASSERT_EQ(pane.StackedBarBrickList.size(), 144u);
            for (const auto& b : pane.StackedBarBrickList)
                EXPECT_LE(b->Rect.width(), widest);
        } else {
            ASSERT_FALSE(pane.Datas.front()->BarRectList.empty());
            EXPECT_LE(pane.Datas.front()->BarWidth, widest);
        }
    }
}

// Ten years of days on 800 pixels: bricks one pixel wide share columns. The
// pane fills a series' bricks of a column as the runs of rows they cover,
// and leaves every pixel in the colour it gets from filling each drawn
// brick in turn; a run a column and series, give or take the gaps.
TEST_F(ChartTest, NarrowStackedBricksAreFilledAColumnRunAtATime) {
    std::vector<TZrKovraOneData> up, mixed;
    const int from = EncodeKovraDay(2010, 1, 4);
    for (int i = 0; i < 3650; ++i) {
        up.push_back(pt(10 + 5 * std::sin(i / 40.0), from + i));
        // Every seventh value is -4, so columns shared by several days hold bricks of this series
        // on both sides of zero as well as the first series' bricks, which are all positive.
        mixed.push_back(pt(i % 7 == 3 ? -4 : 3 + std::cos(i / 25.0), from + i));
    }
    add(1, TZrKovraSeriesType::stStackedBar, up, "up").Frequency = TZrKovraFreqType::ftEveryday;
    add(1, TZrKovraSeriesType::stStackedBar, mixed, "mixed").Frequency = TZrKovraFreqType::ftEveryday;
    chart->Paint();
    const TZrKovraSubChart& pane = *chart->MiddleChart();
    ASSERT_EQ(pane.StackedBarBrickList.size(), 7300u);
    // The pixels of a plane, filled as recorded and brick by brick.
    const auto paintOf = [](const auto& fill) {
        std::vector<gfx::Color> px(800 * 600, 0xFFFFFFFF);
        fill([&](const gfx::Rect& r, gfx::Color c) {
            for (int y = std::max(r.top, 0); y < std::min(r.bottom, 600); ++y)
                for (int x = std::max(r.left, 0); x < std::min(r.right, 800); ++x)
                    px[std::size_t(y * 800 + x)] = c;
        });
        return px;
    };
    const gfx::Color inks[] = {ColorToRGB(pane.Datas[0]->Color), ColorToRGB(pane.Datas[1]->Color)};
    std::size_t fills = 0;
    const auto painted = paintOf([&](const auto& set) {
        // The pane's fills in the series' colours (the legend's swatches lie outside).
        for (const auto& op : canvas.opsOf(gfx::OpKind::FillRect))
            if ((op.brush.color == inks[0] || op.brush.color == inks[1]) && op.rect.top >= pane.Rect.top &&
                op.rect.bottom <= pane.Rect.bottom && op.rect.left >= pane.Rect.left &&
                op.rect.right <= pane.Rect.right) {
                set(op.rect, op.brush.color);
                ++fills;
            }
    });
    std::set<int> columns;
    const auto bricks = paintOf([&](const auto& set) {
        for (const auto& b : pane.StackedBarBrickList)
            if (b->Drawn) {
                EXPECT_EQ(b->Rect.width(), 1);
                set(b->Rect, ColorToRGB(b->Series->Color));
                columns.insert(b->Rect.left);
            }
    });
    EXPECT_TRUE(painted == bricks);
    EXPECT_LT(columns.size(), 800u);
    // Allows three runs for each of the two series in a column: 700 columns would permit 4200
    // fills, well under the 7300 bricks, so filling brick by brick could not pass unless most
    // bricks were skipped.
    EXPECT_LE(fills, 3 * 2 * columns.size());
}

TEST_F(ChartTest, BarsGrowFromTheZeroLineAndAZeroIsAFlatLine) {
    TZrKovraSeries& s = add(1, TZrKovraSeriesType::stBar, monthly({-5, 0, 5}));
    chart->Paint();
    const TZrKovraVerticalAxis& ax = *chart->MiddleChart()->LeftAxis;
    // The values span 10, and 5 percent of that, 0.5, is added at each end.
    EXPECT_DOUBLE_EQ(ax.StartValue, -5.5);
    EXPECT_DOUBLE_EQ(ax.EndValue, 5.5);
    // The pixel row of zero comes from the same scale the pane uses, after the paint has fixed its
    // rectangle and range, so the rows can be compared exactly.
    const int zero = PaneScaleOf(ax, chart->MiddleChart()->Rect).YOfScale(0);
    ASSERT_EQ(s.BarRectList.size(), 3u);
    EXPECT_EQ(s.BarRectList[0].Rect.top, zero);  // -5 hangs below
    EXPECT_GT(s.BarRectList[0].Rect.bottom, zero);
    EXPECT_EQ(s.BarRectList[1].Rect.height(), 0);  // 0: flat
    EXPECT_EQ(s.BarRectList[1].Rect.top, zero);
    EXPECT_EQ(s.BarRectList[2].Rect.bottom, zero);  // 5 stands on it
    bool flat = false;
    // A rectangle of height 0 fills no pixels, so the zero value has to appear as a level line of
    // two points, as long as the bar is wide and in the series' colour.
    for (const auto& op : canvas.opsOf(gfx::OpKind::Polyline))
        flat = flat || (op.points.size() == 2 && op.points[0].y == zero && op.points[1].y == zero &&
                        op.points[1].x - op.points[0].x == s.BarWidth && op.state.pen.color == ColorToRGB(s.Color));
    EXPECT_TRUE(flat);
}

TEST_F(ChartTest, TheHighCalloutOfNegativeValuesShowsTheLeastNegative) {
    // All values are below zero, so a search for the high that started from 0 would end with 0,
    // which is not in the data.
    TZrKovraSeries& s = add(1, TZrKovraSeriesType::stLine, monthly({-3, -1, -2}));
    s.IsAutoHighLow = true;
    chart->Paint();
    EXPECT_EQ(s.HighValue, -1);
    EXPECT_EQ(s.LowValue, -3);
    EXPECT_EQ(s.PHighPoint, s.LinePointList[1].P);
    // Exactly one match also means that no value axis label reads the same as the callout.
    EXPECT_EQ(textsNamed("-1").size(), 1u);
    EXPECT_EQ(textsNamed("-3").size(), 1u);
}

TEST_F(ChartTest, AnInvalidPointIsBridged) {
    TZrKovraSeries& s = add(1, TZrKovraSeriesType::stLine, monthly({1, 0, 4}));
    chart->MiddleChart()->LeftAxis->AxisProps.IsLogarithmic = 1;  // 0 is not valid on it
    chart->Paint();
    // The zero has no logarithm and gets no point, so list index 1 is the March value. The line
    // then runs straight from January to March, unlike at a missing observation, which breaks it.
    ASSERT_EQ(s.LinePointList.size(), 2u);
    const gfx::Point a = s.LinePointList[0].P, b = s.LinePointList[1].P;
    bool joined = false;
    for (const auto& op : canvas.opsOf(gfx::OpKind::Polyline))
        joined = joined || (op.points.size() == 2 && op.points[0] == a && op.points[1] == b);
    EXPECT_TRUE(joined);
}

TEST_F(ChartTest, AMissingObservationIsAGapInTheLineAndNoPointOnTheCanvas) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TZrKovraSeries& s = add(1, TZrKovraSeriesType::stLine, monthly({1, nan, 3, 4}));
    s.ShowMarker = true;
    chart->Paint();
    ASSERT_EQ(s.LinePointList.size(), 3u);
    // The missing second value has no entry in the list, so index 1 is the third observation and
    // index 2 the fourth.
    const gfx::Point c = s.LinePointList[1].P, d = s.LinePointList[2].P;
    std::vector<std::vector<gfx::Point>> segments;
    for (const auto& op : canvas.opsOf(gfx::OpKind::Polyline)) {
        // A NaN turned into a pixel row could land at an extreme integer; the wide limits catch
        // that without fixing where the points must be.
        for (const gfx::Point& p : op.points)
            EXPECT_TRUE(p.y > -100000 && p.y < 100000) << p.x << "," << p.y;
        // Collecting lines that start at the first point as well is what would reveal a bridge
        // over the gap; after such a bridge the list would hold more than the one expected
        // segment.
        if (op.points.size() == 2 && (op.points[0] == s.LinePointList[0].P || op.points[0] == c))
            segments.push_back(op.points);
    }
    // Only the third point joins the fourth: nothing crosses the missing one.
    EXPECT_EQ(segments, (std::vector<std::vector<gfx::Point>>{{c, d}}));
}

TEST_F(ChartTest, StackedBricksHangOnBothSidesOfZero) {
    chart->MiddleChart()->SetChartType(TZrKovraChartType::ctStackedBar);
    const int day = monthEnd(2020, 6);
    TZrKovraSeries& a = add(1, TZrKovraSeriesType::stStackedBar, {pt(3, day), pt(1, monthEnd(2020, 7))});
    TZrKovraSeries& b = add(1, TZrKovraSeriesType::stStackedBar, {pt(-2, day)});
    TZrKovraSeries& c = add(1, TZrKovraSeriesType::stStackedBar, {pt(1, day)});
    chart->Paint();
    const TZrKovraSubChart& pane = *chart->MiddleChart();
    const TPaneScale sc = PaneScaleOf(*pane.LeftAxis, pane.Rect);
    const int zero = sc.YOfScale(0);
    // There is one chain for each date: June with three bricks and July with one. Within a chain
    // the bricks follow the order in which the series were added.
    ASSERT_EQ(pane.ChainHeads.size(), 2u);
    const TZrKovraStackedBrick* b3 = pane.ChainHeads[0];
    ASSERT_TRUE(b3 && b3->Next && b3->Next->Next);
    const TZrKovraStackedBrick* bm2 = b3->Next;
    const TZrKovraStackedBrick* b1 = bm2->Next;
    EXPECT_EQ(b3->Series, &a);
    EXPECT_EQ(bm2->Series, &b);
    EXPECT_EQ(b1->Series, &c);
    EXPECT_EQ(b3->Rect.bottom, zero);
    EXPECT_EQ(bm2->Rect.top, zero);
    EXPECT_EQ(b1->Rect.bottom, b3->Rect.top);  // stands on the 3
    // The total keeps signs, 3 - 2 + 1 = 2, though on screen the 1 stands on the 3 and the -2
    // hangs by itself below zero.
    EXPECT_DOUBLE_EQ(b1->Total, 2);
    TZrKovraSeries* hit = nullptr;
    TZrKovraOneData d{};
    // The point lies inside the lower edge of the -2, away from the zero line it shares with the
    // brick above, so the hit is unambiguous.
    ASSERT_TRUE(chart->InRegion(bm2->Rect.left + 1, bm2->Rect.bottom - 1, hit, d));
    EXPECT_EQ(hit, &b);
    EXPECT_EQ(d.Value, -2);
}

TEST_F(ChartTest, ARightAxisSeriesNamesItsAxisInTheLegend) {
    TZrKovraSeries& s = add(1, TZrKovraSeriesType::stLine, monthly({1}), "CPI");
    s.AxType = TZrKovraAxisType::atRight;
    // The suffix is made when the caption is asked for, so switching the language changes it
    // without touching the series.
    EXPECT_EQ(s.GetLegendCaption(), "CPI(RHS)");
    SwitchUILanguage(core::format::kLanguageChinese);
    EXPECT_EQ(s.GetLegendCaption(), "CPI(右轴)");
    s.SetLegendCaption("CPI(右轴)");  // the automatic caption is not stored
    EXPECT_EQ(s.LegendCaption, "");
    s.SetLegendCaption("Prices");
    EXPECT_EQ(s.GetLegendCaption(), "Prices");
}

// --- texts ------------------------------------------------------------------------

TEST_F(ChartTest, FiveSeriesMakeThreeLegendRowsTheFifthAloneOnTheLeft) {
    for (int i = 0; i < 5; ++i)
        add(1, TZrKovraSeriesType::stLine, monthly({1, 2}), "L" + std::to_string(i));
    chart->LegendInfo->Visible = true;
    // Two entries fit on a row, so five need three rows, each 16 + 3 = 19 pixels below the one
    // before.
    EXPECT_EQ(chart->LegendInfo->GetRows(), 3);
    chart->Paint();
    std::vector<gfx::Point> at;
    for (int i = 0; i < 5; ++i) {
        const auto ops = textsNamed("L" + std::to_string(i));
        ASSERT_EQ(ops.size(), 1u);
        // A text operation may carry its place as a point or as a rectangle, and both are reduced
        // to the upper left corner.
        at.push_back(ops[0].points.empty() ? gfx::Point{ops[0].rect.left, ops[0].rect.top} : ops[0].points[0]);
    }
    const int maxW = 2 * 8;  // "Lk" in the 16-pixel legend font
    // The columns meet at the middle of the chart, 400. The left text starts at 400 - 16 - 43 + 38
    // = 379 and the right one at 438; the fifth entry keeps the left column instead of being
    // centred.
    EXPECT_EQ(at[0].x, 400 - maxW - 43 + 38);
    EXPECT_EQ(at[1].x, 400 + 38);
    EXPECT_EQ(at[0].y, at[1].y);
    EXPECT_EQ(at[2].y, at[0].y + 19);
    EXPECT_EQ(at[4].y, at[0].y + 38);
    EXPECT_EQ(at[4].x, at[0].x);
}

TEST_F(ChartTest, TheWatermarkNamesItsSourcesAndAWhiteFontPaintsSilver) {
    chart->Watermark->IsIncludeChinaBond = true;
    chart->Watermark->Caption = "ABC";
    EXPECT_EQ(chart->Watermark->GetDisplayCaption(), "Source:Zelm ChinaBond,ABC");
    chart->Watermark->IsIncludeChinaBond = false;
    chart->Watermark->Caption.clear();
    // With the switch off and no caption, the separators go as well, so no comma or space is left
    // at the end.
    EXPECT_EQ(chart->Watermark->GetDisplayCaption(), "Source:Zelm");
    add(1, TZrKovraSeriesType::stLine, monthly({1, 2}));
    chart->Watermark->Font.Color = clWhite;
    chart->Paint();
    const auto ops = textsNamed("Source:Zelm");
    ASSERT_EQ(ops.size(), 1u);
    // The colour is read from the state recorded with the text, so it is the one in force when the
    // watermark was drawn.
    EXPECT_EQ(ops[0].state.textColor, 0xC0C0C0u);
}

// --- date axis ----------------------------------------------------------------------

TEST_F(ChartTest, TheDateAxisChoosesItsStepFromTheSpanAndTheData) {
    std::vector<double> three(36, 1.0);
    add(1, TZrKovraSeriesType::stLine, monthly(three));
    TZrKovraHorizontalAxis& ax = *chart->BottomAxis;
    // Prepare works out range and step from the series without painting. It has to run again after
    // each change of the data below, because the axis keeps its results.
    ax.Prepare();
    EXPECT_EQ(ax.BigAxisScaleFreqType, TZrKovraChartFreqType::cfQuarterly);
    EXPECT_EQ(ax.StyleNumber(), 8);
    // A quarter between main marks is divided into its three months.
    EXPECT_EQ(ax.SmallScaleNums, 3);
    // The data begin in January 2020, yet the first scale date is the year's end and not the first
    // quarter end in March.
    EXPECT_EQ(ax.FirstScaleDate(), EncodeKovraDay(2020, 12, 31));

    chart->MiddleChart()->Datas[0]->Datas = monthly({1, 2, 3});
    ax.Prepare();
    EXPECT_EQ(ax.BigAxisScaleFreqType, TZrKovraChartFreqType::cfMonthly);  // weekly would be finer than the data
    EXPECT_EQ(ax.SmallScaleNums, 0);

    chart->MiddleChart()->Datas[0]->Datas = monthly({1});
    ax.Prepare();  // a single point widens by one period each way
    // January 2020 widens to the ends of December 2019 and February 2020; without this the span
    // would be zero and positions could not be scaled to it.
    EXPECT_EQ(ax.StartValue, monthEnd(2019, 12));
    EXPECT_EQ(ax.EndValue, monthEnd(2020, 2));

    ax.SetDateFormatIndex(1);
    EXPECT_EQ(ax.LabelText(monthEnd(2020, 3)), "2020");
    ax.SetDateFormatIndex(-4);
    // A negative index falls back to 0 instead of being stored.
    EXPECT_EQ(ax.DateFormatIndex, 0);
}

TEST_F(ChartTest, TradingDaysSqueezeOutWeekendsUntilASaturdayTurnsUp) {
    std::vector<TZrKovraOneData> days;
    const int from = EncodeKovraDay(2021, 3, 1);  // a Monday
    for (int d = from; d <= from + 30; ++d)
        if (IsWorkday(d))
            days.push_back(pt(d, d));
    TZrKovraSeries& s = add(1, TZrKovraSeriesType::stLine, days);
    s.Frequency = TZrKovraFreqType::ftDaily;
    chart->IsNonTradingDay = false;
    TZrKovraHorizontalAxis& ax = *chart->BottomAxis;
    ax.Prepare();
    EXPECT_EQ(ax.AxisMode, TZrKovraHorizontalAxisMode::hamWorkingDay);
    // The main step is two days, split into two small steps of one working day each.
    EXPECT_EQ(ax.BigAxisScaleFreqType, TZrKovraChartFreqType::cfTwoDays);
    EXPECT_EQ(ax.SmallScaleNums, 2);
    // Points sit by working-day count: the first and last at the ends, the
    // Monday after a weekend one working day after the Friday.
    chart->Paint();
    ASSERT_EQ(s.LinePointList.size(), days.size());
    EXPECT_EQ(s.LinePointList.front().P.x, ax.LeftAxisX);
    EXPECT_EQ(s.LinePointList.back().P.x, ax.RightAxisX);
    // There is one gap fewer than there are points. The tolerance of a pixel below is for the
    // rounding of each position to a whole pixel.
    const double step = double(ax.RightAxisX - ax.LeftAxisX) / (days.size() - 1);
    EXPECT_NEAR(s.LinePointList[5].P.x - s.LinePointList[4].P.x, step, 1.0);
    // Appended after the end of March and so out of date order: a single weekend date anywhere in
    // the data is enough to bring back the calendar axis.
    s.Datas.push_back(pt(1, from + 5));  // a Saturday
    ax.Prepare();
    EXPECT_EQ(ax.AxisMode, TZrKovraHorizontalAxisMode::hamEveryday);
}

TEST_F(ChartTest, CentredLabelsSitHalfAStepAndOneLeftAndNoneAtTheLeftEnd) {
    add(1, TZrKovraSeriesType::stLine, monthly(std::vector<double>(36, 1.0)));
    chart->LegendInfo->Visible = false;
    chart->BottomAxis->IsCenterTickMarks = true;
    chart->BottomAxis->IsPadoutWholeYear = true;  // the first scale date on the left end
    chart->Paint();
    const TZrKovraHorizontalAxis& ax = *chart->BottomAxis;
    ASSERT_GT(ax.OneBigScale, 0);
    // For a step of 60 pixels the shift is 31.
    const int shift = int(ax.OneBigScale / 2) + 1;
    const double first = ax.FirstScaleDate();
    EXPECT_EQ(ax.DatePos(first), ax.LeftAxisX);
    // The first mark lies on the left end, so its shifted label would stand outside the plot; it
    // is left out altogether.
    EXPECT_TRUE(textsNamed(ax.LabelText(int(first))).empty());
    const double second = ax.NextScaleDate(first, 1);
    const std::string label = ax.LabelText(int(second));
    const auto ops = textsNamed(label);
    ASSERT_EQ(ops.size(), 1u);
    const int w = int(label.size()) * 5;  // 8-point labels: 11 pixels high, 5 wide per character
    // The position is cut to a whole pixel before the halves are taken off: a mark at 200.7 with a
    // label 20 wide and a shift of 31 puts the text at 200 - 10 - 31 = 159.
    EXPECT_EQ(ops[0].points.empty() ? ops[0].rect.left : ops[0].points[0].x,
              int(std::trunc(ax.DatePos(second))) - w / 2 - shift);
}

TEST_F(ChartTest, BarsOfQuarterlyDataGetAQuarterOfRoomEachSide) {
    // The bars lie at the ends of March and December 2020, and each end of the axis moves one
    // quarter outwards, to December 2019 and March 2021.
    TZrKovraSeries& s = add(1, TZrKovraSeriesType::stBar, {pt(1, monthEnd(2020, 3)), pt(2, monthEnd(2020, 12))});
    s.Frequency = TZrKovraFreqType::ftQuarterly;
    TZrKovraHorizontalAxis& ax = *chart->BottomAxis;
    ax.Prepare();
    EXPECT_EQ(ax.StartValue, monthEnd(2019, 12));
    EXPECT_EQ(ax.EndValue, monthEnd(2021, 3));
    // Padded out to whole years, the start moved and the bars leave it; the
    // end the pad-out left on the last bar still moves a quarter on.
    ax.IsPadoutWholeYear = true;
    ax.Prepare();
    EXPECT_EQ(ax.StartValue, EncodeKovraDay(2019, 12, 31));
    EXPECT_EQ(ax.EndValue, monthEnd(2021, 3));
}

// --- value axis -----------------------------------------------------------------------

TEST_F(ChartTest, ALogAxisLabelsPlainValuesAndSkipsCrowdedOnes) {
    add(1, TZrKovraSeriesType::stLine, monthly({0.5, 20, 2000}));
    TZrKovraVerticalAxis& ax = *chart->MiddleChart()->LeftAxis;
    ax.AxisProps.IsLogarithmic = 1;
    chart->LegendInfo->Visible = false;
    chart->Paint();
    // On a log axis the range is kept in powers of ten, so the 5 percent is taken from the
    // logarithms: from -0.301 to 3.301 the span is 3.602 and the padding about 0.18.
    const double pad = (std::log10(2000) - std::log10(0.5)) * 0.05;
    EXPECT_NEAR(ax.StartValue, std::log10(0.5) - pad, 1e-9);
    EXPECT_NEAR(ax.EndValue, std::log10(2000) + pad, 1e-9);
    // The labels: multiples of the plain interval, then the interval halved
    // and fifthed down to the data, never closer than the font size + 1.
    std::vector<int> ys;
    const int L = chart->BottomAxis->LeftAxisX;
    for (const auto& op : canvas.opsOf(gfx::OpKind::TextOut))
        if (op.points[0].x < L && op.points[0].y > chart->MiddleChart()->Rect.top - 10 &&
            op.points[0].y < chart->MiddleChart()->Rect.bottom + 5)
            ys.push_back(op.points[0].y);
    ASSERT_GE(ys.size(), 4u);
    std::sort(ys.begin(), ys.end());
    for (std::size_t i = 1; i < ys.size(); ++i)
        EXPECT_GT(ys[i] - ys[i - 1], ax.LabelFont.Size + 1);
    EXPECT_FALSE(textsNamed("300").empty());
    // Half of 300 is 150 and a fifth of that is 30, so the labels do reach down towards the small
    // values.
    EXPECT_FALSE(textsNamed("30").empty());
}

// Thirty years of months on a narrow chart: the date labels that would run
// into each other are left out, and those drawn stand apart.
TEST_F(ChartTest, DenseDateLabelsAreThinnedToTheRoomTheyNeed) {
    std::vector<double> values(360);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = double(i % 17);
    chart->Width = 320;
    add(0, TZrKovraSeriesType::stLine, monthly(values, 1990));
    chart->Paint();
    const TZrKovraHorizontalAxis& ax = *chart->BottomAxis;
    // The paint leaves the canvas with whatever font it used last, so the label font is selected
    // again before the texts are measured.
    canvas.setFont(ax.LabelFont.ToGfx());
    // The labels' first lines (a two-line label's second stands below).
    std::vector<gfx::RecordedOp> labels;
    for (const auto& op : canvas.opsOf(gfx::OpKind::TextOut))
        if (op.points[0].y > ax.AxisY && op.points[0].y < ax.AxisY + 40 && !op.text.empty() &&
            std::isdigit(static_cast<unsigned char>(op.text[0])))
            labels.push_back(op);
    ASSERT_FALSE(labels.empty());
    int firstLine = labels[0].points[0].y;
    for (const auto& op : labels)
        firstLine = std::min(firstLine, op.points[0].y);
    std::vector<std::pair<int, int>> spans;
    for (const auto& op : labels)
        if (op.points[0].y == firstLine)
            spans.emplace_back(op.points[0].x, op.points[0].x + canvas.textExtent(op.text).cx);
    // With fewer than two labels there would be no neighbours to compare and the loop below would
    // pass without checking anything.
    ASSERT_GE(spans.size(), 2u);
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        EXPECT_GT(spans[i].first, spans[i - 1].second) << i;
}

TEST_F(ChartTest, TheValueAxisPadsItsRangeByChartType) {
    struct TCase {
        const char* name;
        TZrKovraChartType type;
        std::vector<double> values;
        double start, end;
    };
    // Most ranges grow by 5 percent of their span: 100 to 110 gains 0.5 at each end. A single
    // non-zero value v becomes v -/+ v/3, and all zeros give -2 to 0. Bars of 0.2 to 9 would start
    // at -0.24 but stop at 0, since the data are not negative. The scatter plot is padded at the
    // top alone.
    const TCase cases[] = {
        {"line", TZrKovraChartType::ctLine, {100, 105, 110}, 99.5, 110.5},
        {"line over zero", TZrKovraChartType::ctLine, {-5, 5}, -5.5, 5.5},
        {"all seven", TZrKovraChartType::ctLine, {7, 7}, 7 - 7.0 / 3, 7 + 7.0 / 3},
        {"all zero", TZrKovraChartType::ctLine, {0, 0}, -2, 0},
        {"bars", TZrKovraChartType::ctBar, {3, 9}, 2.7, 9.3},
        {"bars from zero", TZrKovraChartType::ctBar, {0.2, 9}, 0, 9.44},
        {"scatter", TZrKovraChartType::ctScatterPlot, {1, 3}, 1, 3.1},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Starts each case from an empty chart, so that the values of the case before do not enter
        // the range.
        chart->Initialize();
        chart->MiddleChart()->ChartType = k.type;
        add(1, k.type == TZrKovraChartType::ctBar ? TZrKovraSeriesType::stBar : TZrKovraSeriesType::stLine,
            monthly(k.values));
        TZrKovraVerticalAxis& ax = *chart->MiddleChart()->LeftAxis;
        ax.CalcRange();
        EXPECT_NEAR(ax.StartValue, k.start, 1e-9);
        EXPECT_NEAR(ax.EndValue, k.end, 1e-9);
    }
}

TEST_F(ChartTest, StackedSeriesScaleBySumsPerDate) {
    chart->MiddleChart()->SetChartType(TZrKovraChartType::ctStackedBar);
    const int d1 = monthEnd(2020, 1), d2 = monthEnd(2020, 2);
    add(1, TZrKovraSeriesType::stStackedBar, {pt(2, d1), pt(4, d2)});
    add(1, TZrKovraSeriesType::stStackedBar, {pt(-3, d1)});
    TZrKovraVerticalAxis& ax = *chart->MiddleChart()->LeftAxis;
    ax.CalcRange();
    // Positive and negative values are summed apart: January has 2 and -3, February 4. Net sums
    // would be -1 and 4 and would cut off the brick that hangs down to -3.
    EXPECT_DOUBLE_EQ(ax.MinValue, -3);
    EXPECT_DOUBLE_EQ(ax.MaxValue, 4);
    // The span of 7 is padded by 0.35 at each end.
    EXPECT_NEAR(ax.StartValue, -3.35, 1e-9);
    EXPECT_NEAR(ax.EndValue, 4.35, 1e-9);
}

TEST_F(ChartTest, UserLimitsOnlyWidenTheRangeAndMayStartTheLabels) {
    add(1, TZrKovraSeriesType::stLine, monthly({80, 100, 120}));
    TZrKovraVerticalAxis& ax = *chart->MiddleChart()->LeftAxis;
    ax.AxisProps.IsLimitsMinAuto = 0;
    ax.AxisProps.LimitsMinimum = 50;
    ax.CalcRange();
    // The data alone give 80 - 2 = 78 as the start; 50 lies below that and takes its place.
    EXPECT_DOUBLE_EQ(ax.StartValue, 50);
    ax.AxisProps.LimitsMinimum = 90;
    ax.CalcRange();
    // 90 lies above 78, so it would cut off the value 80; the range stays at 78 and the limit
    // affects the labels alone.
    EXPECT_DOUBLE_EQ(ax.StartValue, 78);
    chart->Paint();
    EXPECT_FALSE(textsNamed("90").empty());
    EXPECT_TRUE(textsNamed("80").empty());  // the labels start at the user's minimum
}

TEST_F(ChartTest, TheIntervalIsRoundAndTheMinorTicksDivideIt) {
    TZrKovraVerticalAxis& ax = *chart->MiddleChart()->LeftAxis;
    // Nothing is painted before the calculation, so the pane's rectangle is set by hand.
    chart->MiddleChart()->Rect = {0, 0, 800, 300};
    // The rough interval is rounded to its leading digit, so 4.625 becomes 5.
    EXPECT_DOUBLE_EQ(ax.CalcScaleUnit(0, 37, 0, 15), 5);  // 37 / 8 = 4.625
    ax.ScaleUnit = 5;
    ax.CalcMinorTicks();
    // Four minor ticks cut the interval of 5 into five parts of 1.
    EXPECT_EQ(ax.MinorTicksCount, 4);
    EXPECT_DOUBLE_EQ(ax.CalcScaleUnit(0, 1500, 0, 15), 200);  // 187.5: half away from zero at the leading digit
    EXPECT_DOUBLE_EQ(ax.CalcScaleUnit(3, 5, 5, 15), 3);       // no span: unchanged
    ax.AxisProps.IsIntervalMajorAuto = 0;
    ax.AxisProps.NumberOfMajor = 4;
    // With a number of major intervals set by the user, 10 / 4 = 2.5 is kept as it is; rounding to
    // the leading digit would change it.
    EXPECT_DOUBLE_EQ(ax.CalcScaleUnit(0, 10, 0, 15), 2.5);
}

TEST_F(ChartTest, OnlyWholeNumberLabelsDependOnTheThousandsOption) {
    TZrKovraVerticalAxis& ax = *chart->MiddleChart()->LeftAxis;
    EXPECT_EQ(ax.LabelOfValue(12345, 0), "12345");
    // With a decimal place the separator appears even though the option is still off.
    EXPECT_EQ(ax.LabelOfValue(12345.5, 1), "12,345.5");
    ax.AxisProps.IsUseThousand = 1;
    EXPECT_EQ(ax.LabelOfValue(12345, 0), "12,345");
}

TEST_F(ChartTest, UnsuitableDataLeaveTheRangeAsItWasAndAMissingValueIsNoPartOfIt) {
    TZrKovraSeries& s = add(1, TZrKovraSeriesType::stLine, monthly({-1, 0}));
    TZrKovraVerticalAxis& ax = *chart->MiddleChart()->LeftAxis;
    ax.AxisProps.IsLogarithmic = 1;
    // Values that the data could not produce, so an untouched range can be told from a newly
    // calculated one.
    ax.StartValue = 1, ax.EndValue = 2;
    ax.CalcRange();  // nothing above 0 on a log axis
    EXPECT_EQ(ax.StartValue, 1);
    EXPECT_EQ(ax.EndValue, 2);
    ax.AxisProps.IsLogarithmic = 0;
    // A missing observation is no part of the range: the one value left
    // gives it (3 -/+ 3/3).
    s.Datas = monthly({std::numeric_limits<double>::quiet_NaN(), 3});
    ax.CalcRange();
    EXPECT_EQ(ax.StartValue, 2);
    EXPECT_EQ(ax.EndValue, 4);
    ax.StartValue = 1, ax.EndValue = 2;
    // Infinity is treated differently from a missing value: it is not skipped in favour of the 3
    // but makes the whole calculation leave the old range in place.
    s.Datas = monthly({std::numeric_limits<double>::infinity(), 3});
    ax.CalcRange();
    EXPECT_EQ(ax.EndValue, 2);
    chart->Paint();  // and the chart still paints
    EXPECT_FALSE(canvas.ops().empty());
}

// --- settings from the profile -------------------------------------------------------

TEST_F(ChartTest, ProfileSettingsReachTheChartAndABadBackgroundIsLoggedOnce) {
    testkit::TempDir tmp;
    // Each setting is chosen to be visible in the chart or series afterwards; the graph type of 1
    // has to arrive both as the pane's bar chart and as the series' bar type.
    const std::string ini =
        "[Graph]\nGraphType=1\nShowLegend=0\nGraphFramed=1\nLineWidth=3\n"
        "UseGraphBK=1\nGraphBKColor=255\n";
    tmp.write("kovra/kovra.ini", ini);
    const auto picture = tmp.write("pics/bk.bmp", "not a picture");
    tmp.write("kovra/FullChart.ini", "[Background]\nFilename=" + picture.string() + "\n");
    TZrKovraProfile user(tmp.path() / "kovra/kovra.ini", tmp.path() / "kovra/FullChart.ini", TProfileContext{});
    // The user profile comes first and there is no default profile behind it.
    TZrKovraChart c(&user, nullptr);
    EXPECT_EQ(c.TopChart()->ChartType, TZrKovraChartType::ctBar);
    EXPECT_FALSE(c.LegendInfo->Visible);
    EXPECT_TRUE(c.IsGraphFramed);
    EXPECT_EQ(c.BKColor, 255);
    TZrKovraSeries s(&user);
    EXPECT_EQ(s.SeriesType, TZrKovraSeriesType::stBar);
    EXPECT_EQ(s.LineWidth, 3);

    std::vector<std::string> logged;
    c.Logger = [&](const std::string& m) { logged.push_back(m); };
    // Failure is forced by an exception, so the test does not depend on how a real loader judges
    // the file.
    c.BitmapLoader = [](const std::string&, gfx::Bitmap&) -> bool { throw std::runtime_error("not a bitmap"); };
    c.Canvas = &canvas;
    auto series = std::make_unique<TZrKovraSeries>(&user);
    series->Datas = monthly({1, 2});
    c.MiddleChart()->AddSeries(std::move(series));
    c.Paint();
    c.Paint();
    // Two paints but one message: the failed picture is remembered and not reported again at each
    // repaint.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("not a bitmap"), std::string::npos);
    EXPECT_FALSE(c.MiddleChart()->Datas[0]->BarRectList.empty());  // the chart painted anyway
}

TEST_F(ChartTest, TheShippedDefaultProfileGivesEveryPaneItsAxesAndFonts) {
    testkit::TempDir tmp;
    // The settings are read from the file in the source tree, so a change there has to agree with
    // the values below. The second file does not exist, which the profile accepts.
    TZrKovraProfile def(testkit::sourceDir() / "etc/kovra/kovra.ini", tmp.path() / "none.ini", TProfileContext{});
    TZrKovraChart c(nullptr, &def);
    c.InitializeDefault();
    for (const auto& sc : c.SubCharts) {
        EXPECT_EQ(sc->LeftAxis->AxisProps.ShowGrid, 1);
        EXPECT_EQ(sc->LeftAxis->AxisProps.TickMinor, static_cast<std::uint8_t>(TTickMinor::tmnNone));
        // NaN stands for no minimum given.
        EXPECT_TRUE(std::isnan(sc->LeftAxis->AxisProps.LimitsMinimum));
        EXPECT_EQ(sc->LeftAxis->LabelFont.Name, "宋体");
        EXPECT_EQ(sc->LeftAxis->LabelFont.Size, 9);
    }
    EXPECT_EQ(c.TitleInfo->Font.Name, "宋体");
    EXPECT_TRUE(c.TitleInfo->Font.Bold);
    // The watermark is the faint 12-point bold silver under the plot.
    EXPECT_EQ(c.Watermark->Font.Size, 12);
    EXPECT_EQ(c.Watermark->Font.Color, clSilver);
    EXPECT_TRUE(c.Watermark->Font.Bold);
}

TEST_F(ChartTest, FlagsAndCalloutsSitBesideTheirPoints) {
    TZrKovraSeries& bars = add(1, TZrKovraSeriesType::stBar, monthly({4, 8}));
    bars.IsUseFlag = true;
    TZrKovraSeries& line = add(1, TZrKovraSeriesType::stLine, monthly({2, 9}));
    line.IsAutoHighLow = true;
    chart->Paint();
    // A flag: a box at least 30 wide and 20 high, 5 above the bar's top.
    ASSERT_EQ(bars.BarRectList.size(), 2u);
    const gfx::Rect bar = bars.BarRectList[1].Rect;
    const int cx = bar.left + KovraRound(bar.width() / 2.0);
    bool flag = false;
    // The text is short enough for the smallest box, so its place can be given exactly: 15 pixels
    // to each side of the bar's middle and from 25 to 5 above its top.
    for (const auto& op : canvas.opsOf(gfx::OpKind::FillRect))
        flag = flag || (op.brush.color == ColorToRGB(clInfoBk) &&
                        op.rect == (gfx::Rect{cx - 15, bar.top - 25, cx + 15, bar.top - 5}));
    EXPECT_TRUE(flag);
    // The low point lies left of the middle: its box starts 11 to the right.
    const gfx::Point low = line.PLowPoint;
    // The side of the box depends on which half of the chart the point lies in, so the test first
    // makes sure that the January low is in the left half.
    ASSERT_LT(low.x, chart->Width / 2);
    bool callout = false;
    for (const auto& op : canvas.opsOf(gfx::OpKind::FillRect))
        callout = callout || (op.brush.color == ColorToRGB(clInfoBk) && op.rect.left == low.x + 11 &&
                              (op.rect.top == low.y || op.rect.bottom == low.y));
    EXPECT_TRUE(callout);
}

TEST_F(ChartTest, AbsurdWidthsAndSizesFromAFileDrawBoundedWork) {
    TZrKovraSeries& s = add(1, TZrKovraSeriesType::stLine, monthly({1, 5, 2}));
    // The largest 32-bit value also tests the sums: adding even 1 to it, or multiplying it by a
    // scale, would overflow an int.
    s.LineWidth = std::numeric_limits<std::int32_t>::max();
    s.ShowMarker = true;
    TVerticalAxisProps3& p = chart->MiddleChart()->LeftAxis->AxisProps;
    p.AxisWidth = p.GridWidth = std::numeric_limits<std::int32_t>::max();
    p.IsIntervalMinorAuto = 0;
    // The user's count of minor ticks takes effect because the automatic choice is off; a loop
    // over it would run more than two thousand million times for each interval.
    p.MinorPerMajor = std::numeric_limits<std::int32_t>::max();
    p.TickMinor = static_cast<std::uint8_t>(TTickMinor::tmnInside);
    p.ShowGrid = 1;
    chart->BottomAxis->AxisProps.AxisWidth = std::numeric_limits<std::int32_t>::max();
    chart->LegendInfo->Font.Size = std::numeric_limits<std::int32_t>::max();
    chart->Paint();
    // Bounds the number of operations, while the check in the loop bounds their width. ASSERT
    // stops at the first pen that is too wide instead of reporting each one.
    EXPECT_LT(canvas.ops().size(), 100000u);
    for (const auto& op : canvas.ops())
        ASSERT_LE(op.state.pen.width, kMaxPenWidth);
    // The limits apply to the drawing and not to the data: all three points still get their place.
    EXPECT_EQ(s.LinePointList.size(), 3u);
}
