// The chart and its helpers on the QImage back end: pixels sampled at the
// coordinates the model computed, and pictures of a full chart in colour and
// in grey saved in the build folder.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>

#include "core/format/UILanguage.h"
#include "kovra/chart/ZrKovraChartMath.h"
#include "kovra/core/ZrKovraDates.h"
#include "platform/gfx/ImageCanvas.h"
#include "testkit/Paths.h"

using namespace kovra;

namespace {

// The pictures go into the parent of the directory that holds the binaries, one level up.
std::filesystem::path picture(const char* name) { return testkit::binDir().parent_path() / name; }

// QImage wraps the bitmap's own memory here instead of copying it, so the bitmap has to outlive
// the image. The stride is passed along so that rows are found even if they carry padding. False
// comes back when the file cannot be written.
bool savePng(const gfx::Bitmap& b, const char* name) {
    const QImage image(reinterpret_cast<const uchar*>(b.bits()), b.width(), b.height(), b.bytesPerLine(),
                       QImage::Format_RGB32);
    return image.save(QString::fromStdString(picture(name).string()));
}

// Takes the day before the first of the next month, so leap years need no table: for February 2020
// it is 1 March 2020 minus one, the 29th. December is a case of its own because month 13 does not
// exist.
int monthEnd(int y, int m) { return m == 12 ? EncodeKovraDay(y, 12, 31) : EncodeKovraDay(y, m + 1, 1) - 1; }

// An observation whose period begins and ends on the same day. The fields not named here stay
// zero. The day number is cut to 16 bits, so it must not exceed 65535.
TZrKovraOneData pt(double v, int day) {
    TZrKovraOneData d{};
    d.Value = v;
    d.VBeginDate = d.VEndDate = std::uint16_t(day);
    return d;
}

// Dark ink: far from white and from the plot's light backgrounds.
bool isInk(gfx::Color c) { return gfx::redOf(c) + gfx::greenOf(c) + gfx::blueOf(c) < 3 * 128; }

// The edges are inclusive, unlike those of the rectangle inkIn scans. They start inside out, so
// the first ink pixel sets all four; right stays at -1 until then, which is what empty() tests.
struct TInkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};
// The rectangle is clipped to the bitmap first, so callers may pass one that hangs over an edge.
// Its right and bottom are exclusive. A pixel counts as ink when its three channels add up to less
// than 384.
TInkBox inkIn(const gfx::Bitmap& b, const gfx::Rect& r) {
    TInkBox box;
    for (int y = std::max(0, r.top); y < std::min(b.height(), r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(b.width(), r.right); ++x)
            if (isInk(b.pixel(x, y))) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Three panes: two lines with callouts (one on the right axis), bars with
// flags, and a stacked pair; legend, titles, rotated labels, watermark.
void buildChart(TZrKovraChart& c) {
    c.Width = 900;
    c.Height = 640;
    c.LegendInfo->Visible = true;
    c.TitleInfo->Title = "Economy at a glance";
    c.TitleInfo->SubTitle = "2019-2021, monthly and quarterly";
    c.FootNote->Caption = "Seasonally adjusted";
    c.Author->Caption = "Research desk";
    c.Watermark->Caption = "ABC";
    c.BottomAxis->ScaleLabelType = TZrKovraScaleLabelType::sltVer;
    // This index lives outside the chart and would otherwise carry over from a chart built
    // earlier. Setting it back makes the series colours start from the same place each time, for
    // instance in the colour and grey passes below.
    SeriesColorIndex = 0;
    // The pane takes ownership, and the reference that comes back is used to fill in the series
    // afterwards. The pane number must be 0, 1 or 2.
    auto make = [&](int pane, TZrKovraSeriesType type, const char* caption) -> TZrKovraSeries& {
        auto s = std::make_unique<TZrKovraSeries>();
        s->SetSeriesType(type);
        s->Caption = caption;
        s->Color = GetNextSeriesColor();
        s->MarkerColor = s->Color;
        return c.SubCharts[std::size_t(pane)]->AddSeries(std::move(s));
    };
    TZrKovraSeries& gdp = make(0, TZrKovraSeriesType::stLine, "GDP");
    TZrKovraSeries& cpi = make(0, TZrKovraSeriesType::stLine, "CPI");
    cpi.AxType = TZrKovraAxisType::atRight;
    // Three years of months: i = 13 gives 2019 + 1 and month 2, so 29 February 2020. CPI stays
    // between 1 and 3 while GDP starts at 100, hence its own axis on the right.
    for (int i = 0; i < 36; ++i) {
        gdp.Datas.push_back(pt(100 + 10 * std::sin(i / 4.0) + i, monthEnd(2019 + i / 12, i % 12 + 1)));
        cpi.Datas.push_back(pt(2 + std::cos(i / 5.0), monthEnd(2019 + i / 12, i % 12 + 1)));
    }
    gdp.IsAutoHighLow = true;
    gdp.Decimals = 1;
    std::strcpy(c.TopChart()->LeftAxis->AxisProps.Title, "Index");
    c.TopChart()->LeftAxis->AxisProps.IsTitleRotated = 1;
    c.TopChart()->LeftAxis->AxisProps.TitleLocation = static_cast<std::uint8_t>(TVerticalAxisTitleLocation::valMiddle);
    c.TopChart()->LeftAxis->AxisProps.TitleAlignment =
        static_cast<std::uint8_t>(TVerticalAxisTitleAlignment::vaaOutside);

    TZrKovraSeries& trade = make(1, TZrKovraSeriesType::stBar, "Trade");
    // Quarter q = 5 falls in 2020 with month 3 * 1 + 3 = 6, so 30 June. The values have both
    // signs: q = 0 and 3 give -4 and -1, while q = 11 gives 16, so there are bars on either side
    // of the zero line switched on below.
    for (int q = 0; q < 12; ++q)
        trade.Datas.push_back(pt(q % 3 == 0 ? -4 + q : 5 + q, monthEnd(2019 + q / 4, 3 * (q % 4) + 3)));
    trade.Frequency = TZrKovraFreqType::ftQuarterly;
    trade.IsUseFlag = true;
    trade.BarFilledStyle = TZrKovraPatternStyle::psDiagUp;
    c.MiddleChart()->LeftAxis->AxisProps.ShowZeroLine = 1;

    c.BottomChart()->SetChartType(TZrKovraChartType::ctStackedBar);
    TZrKovraSeries& home = make(2, TZrKovraSeriesType::stStackedBar, "Home");
    TZrKovraSeries& abroad = make(2, TZrKovraSeriesType::stStackedBar, "Abroad");
    // Home runs through 3 to 6. Abroad is -2 at q = 0, 5 and 10 and 2 elsewhere, so some quarters
    // stack values of opposite sign.
    for (int q = 0; q < 12; ++q) {
        home.Datas.push_back(pt(3 + q % 4, monthEnd(2019 + q / 4, 3 * (q % 4) + 3)));
        abroad.Datas.push_back(pt(q % 5 == 0 ? -2 : 2, monthEnd(2019 + q / 4, 3 * (q % 4) + 3)));
    }
    home.Frequency = abroad.Frequency = TZrKovraFreqType::ftQuarterly;
    home.BarFilledStyle = TZrKovraPatternStyle::psGrid;
    abroad.BarFilledStyle = TZrKovraPatternStyle::psHorizontal;
}

// Runs each test with English texts and switches to Chinese afterwards, also when an assertion has
// ended the test early, so later tests do not inherit English.
class ChartPixelTest : public ::testing::Test {
protected:
    void SetUp() override { core::format::SwitchUILanguage(core::format::kLanguageEnglish); }
    void TearDown() override { core::format::SwitchUILanguage(core::format::kLanguageChinese); }
};

}  // namespace

TEST_F(ChartPixelTest, AnXorPatternDrawnTwiceLeavesThePictureAsItWas) {
    gfx::Bitmap b(40, 30, 0);
    // No two pixels share a colour, so a pixel restored from the wrong place would show. The
    // largest products, 39 * 6 = 234 and 29 * 8 = 232, still fit a byte.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            b.setPixel(x, y, gfx::rgb(std::uint8_t(x * 6), std::uint8_t(y * 8), 77));
    const gfx::Bitmap before = b;
    gfx::ImageCanvas c(b);
    const gfx::Rect r{5, 4, 35, 28};
    DrawPattern(c, TZrKovraPatternStyle::psDiagCross, r, 0x00FFFF, false);
    // A hatch pixel (the diagonal cross meets at the tile's 3, 3) is changed, a gap is not.
    EXPECT_EQ(b.pixel(r.left + 3, r.top + 3), before.pixel(r.left + 3, r.top + 3) ^ 0x00FFFFu);
    // The same row two columns to the left lies in a gap. The next check samples outside the
    // rectangle, where nothing may change.
    EXPECT_EQ(b.pixel(r.left + 1, r.top + 3), before.pixel(r.left + 1, r.top + 3));
    EXPECT_EQ(b.pixel(2, 2), before.pixel(2, 2));
    // XOR with the same value twice cancels out, which holds only if the second call hits exactly
    // the same pixels. ASSERT stops at the first difference instead of reporting up to 1200.
    DrawPattern(c, TZrKovraPatternStyle::psDiagCross, r, 0x00FFFF, false);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(b.pixel(x, y), before.pixel(x, y)) << x << "," << y;
}

TEST_F(ChartPixelTest, APatternOverItsFillComesOutInTheWantedColour) {
    gfx::Bitmap b(30, 30, 0xFFFFFF);
    gfx::ImageCanvas c(b);
    const TColor fill = 0x3366CC, wanted = 0x000000;
    // The hatch is combined with the fill by XOR, so its colour has to be the XOR of the wanted
    // colour and the fill. With black wanted that is the fill itself: 0x3366CC ^ 0x3366CC = 0.
    DrawBox(c, 0, 0, 24, 24, true, fill, TZrKovraPatternStyle::psHorizontal, XorColor(wanted, fill), false, 0, 0,
            false);
    EXPECT_EQ(b.pixel(5, 3), ColorToRGB(wanted));  // row 3 of the horizontal hatch
    EXPECT_EQ(b.pixel(5, 4), ColorToRGB(fill));
    EXPECT_EQ(b.pixel(26, 26), 0xFFFFFFu);
}

TEST_F(ChartPixelTest, VerticalTextReadsDownwardsInItsColumn) {
    gfx::Bitmap b(200, 200, 0xFFFFFF);
    gfx::ImageCanvas c(b);
    gfx::Font f;
    f.face = "DejaVu Sans";
    f.height = -12;
    c.setFont(f);
    c.setTextColor(0);
    // Measured as horizontal text, after the font is set. Turned by a quarter, the width becomes
    // the length of the column and the height its breadth, so cx and cy change places in the
    // bounds below.
    const gfx::Size s = c.textExtent("Quarterly");
    DrawVerticalText(c, 50, 20, "Quarterly");
    const TInkBox ink = inkIn(b, {0, 0, 200, 200});
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 50);
    EXPECT_LT(ink.right, 50 + s.cy);
    EXPECT_GE(ink.top, 20);
    EXPECT_LT(ink.bottom, 20 + s.cx);
    EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left));  // tall and thin
}

// A framed graph keeps its background: the frame fills nothing with the
// brush an earlier paint left on the canvas (a red one here).
TEST_F(ChartPixelTest, TheGraphFrameFillsNothingWithABrushLeftOnTheCanvas) {
    TZrKovraChart chart;
    buildChart(chart);
    chart.IsGraphFramed = true;
    gfx::Bitmap bmp(chart.Width, chart.Height, 0);
    gfx::ImageCanvas canvas(bmp);
    canvas.setBrush(gfx::Brush::solid(0x0000FF));
    chart.Canvas = &canvas;
    chart.Paint();
    EXPECT_EQ(bmp.pixel(1, 1), 0u);  // the frame
    // Two points inside the frame, near the left edge and near the top right corner. The bitmap
    // starts at 0, so white shows that Paint covered them, and a frame filled with the leftover
    // brush would have coloured them.
    EXPECT_EQ(bmp.pixel(5, chart.Height / 2), 0xFFFFFFu);
    EXPECT_EQ(bmp.pixel(chart.Width - 5, 5), 0xFFFFFFu);
}

TEST_F(ChartPixelTest, AThreePaneChartPaintsWhereTheModelSays) {
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey);
        TZrKovraChart chart;
        buildChart(chart);
        chart.IsMonochrome = grey;
        gfx::Bitmap bmp(chart.Width, chart.Height, 0);
        gfx::ImageCanvas canvas(bmp);
        chart.Canvas = &canvas;
        // The layout, bar rectangles, bricks and line points read below belong to this paint, so
        // none of them may be sampled before it.
        chart.Paint();
        // Saved ahead of the pixel checks, so the picture is there to look at when one of them
        // fails.
        ASSERT_TRUE(savePng(bmp, grey ? "kovra-chart-three-panes-grey.png" : "kovra-chart-three-panes.png"));

        const TZrKovraChartLayout& l = chart.Layout;
        EXPECT_EQ(bmp.pixel(l.PlotLeft + 3, chart.BottomAxis->AxisY), 0u);  // the date axis line
        // The panes stack in order with gaps.
        EXPECT_LT(chart.TopChart()->Rect.bottom, chart.MiddleChart()->Rect.top);
        EXPECT_LT(chart.MiddleChart()->Rect.bottom, chart.BottomChart()->Rect.top);
        EXPECT_EQ(chart.BottomChart()->Rect.bottom, chart.BottomAxis->AxisY);

        const TZrKovraSeries& trade = *chart.MiddleChart()->Datas[0];
        ASSERT_FALSE(trade.BarRectList.empty());
        // The tallest bar leaves the most room around the sampled point. The list must not be
        // empty here, since the result is dereferenced at once.
        const TZrKovraBarRect& bar = *std::max_element(
            trade.BarRectList.begin(), trade.BarRectList.end(),
            [](const TZrKovraBarRect& a, const TZrKovraBarRect& b) { return a.Rect.height() < b.Rect.height(); });
        const gfx::Rect r = bar.Rect;
        const gfx::Point mid{r.left + r.width() / 2, r.top + r.height() * 3 / 4};
        // The series has a diagonal fill style, yet the colour pass expects the plain series
        // colour at this point; the hatch is looked for in the grey pass.
        if (!grey) {
            EXPECT_EQ(bmp.pixel(mid.x, mid.y), ColorToRGB(trade.Color));
        } else {
            // Black hatch on white, framed in black.
            for (int y = r.top + 1; y < r.bottom - 1; ++y) {
                const gfx::Color p = bmp.pixel(mid.x, y);
                ASSERT_TRUE(p == 0u || p == 0xFFFFFFu) << y;
            }
            EXPECT_EQ(bmp.pixel(r.left, mid.y), 0u);
        }

        const TZrKovraSubChart& stacked = *chart.BottomChart();
        ASSERT_FALSE(stacked.ChainHeads.empty());
        const TZrKovraStackedBrick* brick = stacked.ChainHeads[1];
        // The rectangle is read only once the brick is known to be drawn. The expected colour
        // comes from the brick's own series, so it does not matter which series heads the chain.
        ASSERT_TRUE(brick->Drawn);
        if (!grey) {
            EXPECT_EQ(bmp.pixel(brick->Rect.left + 2, brick->Rect.top + brick->Rect.height() / 2),
                      ColorToRGB(brick->Series->Color));
        }

        const TZrKovraSeries& gdp = *chart.TopChart()->Datas[0];
        // One point for each month, so index 10 is November 2019.
        ASSERT_EQ(gdp.LinePointList.size(), 36u);
        const gfx::Point p = gdp.LinePointList[10].P;
        EXPECT_EQ(bmp.pixel(p.x, p.y), grey ? 0u : ColorToRGB(gdp.Color));

        // Rotated date labels reach further below the axis than a line of text.
        const int axisY = chart.BottomAxis->AxisY;
        // The strip starts 11 pixels below the axis, which keeps the axis line out of the ink, and
        // is 20 pixels wider than the plot on both sides for labels that overhang.
        const TInkBox labels = inkIn(bmp, {l.PlotLeft - 20, axisY + 11, l.PlotRight + 20, axisY + 80});
        ASSERT_FALSE(labels.empty());
        EXPECT_GT(labels.bottom - labels.top, 20);

        // The watermark in silver at the bottom right.
        int silver = 0;
        // Only exact silver counts, so blended pixels at the edges of the letters are left out.
        for (int y = chart.Height - 30; y < chart.Height; ++y)
            for (int x = chart.Width / 2; x < chart.Width; ++x)
                silver += bmp.pixel(x, y) == 0xC0C0C0u;
        EXPECT_GT(silver, 10);
    }
}
