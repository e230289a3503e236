// The price pane and the panes under it painted into the window surface:
// axis graduations, labels, the info line and pixels at known places, and
// a picture of a whole chart in the build folder.

#include "platform/gfx/ImageCanvas.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "testkit/Paths.h"
#include "widgets/chart/CoordinateRender.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quotes::charts {
namespace {

using kit::Chart;

// 400 day bars with MA lines, volume and MACD (KDJ hidden), painted once.
void PaintDayChart(Chart& c) {
    c.kdj->SetVisible(false);
    c.box->RelayOut(true);
    c.Load(400);
    c.Paint();
}

TEST(KLinePaint, ScreenshotOfADayChartWithMAVolumeAndMACD) {
    Chart c(1200, 800);
    PaintDayChart(c);
    const gfx::Bitmap& b = *c.host.Surface();
    QImage out(b.width(), b.height(), QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            out.setPixel(x, y, b.bits()[y * b.width() + x]);
    const std::filesystem::path file = testkit::binDir().parent_path() / "charts_day_chart.png";
    ASSERT_TRUE(out.save(QString::fromStdString(file.string()), "PNG"));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}

// A full repaint paints the panes straight onto the window: it must show
// what a repaint from their cached backgrounds shows, the caches being
// painted when read.
TEST(KLinePaint, AFullRepaintShowsWhatARepaintFromTheCachesShows) {
    Chart c(1200, 800);
    PaintDayChart(c);
    const gfx::Bitmap& b = *c.host.Surface();
    const std::vector<std::uint32_t> straight(b.bits(), b.bits() + b.width() * b.height());
    for (widgets::TGraphicsObject* p : std::vector<widgets::TGraphicsObject*>{c.price, c.vol, c.macd}) {
        EXPECT_FALSE(p->HasPaintedBkgnd()) << p->ID();
        ASSERT_NE(p->BkgndImage(), nullptr);
        EXPECT_TRUE(p->HasPaintedBkgnd()) << p->ID();
    }
    // Painted over first, so that every pixel the repaint leaves is seen.
    gfx::ImageCanvas(*c.host.Surface()).fillSolid(c.frame->ClientRect(), 0x00FFFF);
    c.Paint();
    std::size_t differ = 0;
    for (std::size_t i = 0; i < straight.size(); ++i)
        differ += b.bits()[i] != straight[i];
    EXPECT_EQ(differ, 0u);
}

// Pixels of one colour inside a rectangle of the window surface; with a
// tolerance, each channel within it (text is drawn smoothed).
int CountColour(Chart& c, const gfx::Rect& r, gfx::Color colour, int tolerance = 0) {
    auto channel = [](gfx::Color v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const gfx::Color p = c.Pixel(x, y);
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(channel(p, shift) - channel(colour, shift)) <= tolerance;
            n += near ? 1 : 0;
        }
    return n;
}

// The price pane's plot in window coordinates.
gfx::Rect PlotOf(Chart& c) {
    const gfx::Rect g = c.price->GetGlyphRect();
    const gfx::Rect at = c.price->GetControlRect();
    return g.offset(at.left, at.top);
}

constexpr gfx::Color kPriceUp = 0x5252FF;  // HQC_PRICEUP
constexpr gfx::Color kRed = 0x0000FF;
constexpr gfx::Color kMA3 = 0xFF00FF;  // HQC_MA3

TEST(KLinePaint, HighestBarAtTheRightEdgeHasItsLabelOnItsLeft) {
    Chart c(1200, 800);
    c.src.MakeDays(400);
    c.src.data[kItemHigh].back() = 100;
    c.src.localStart = std::to_string(c.src.dates.front());
    c.src.localEnd = std::to_string(c.src.dates.back());
    c.box->SetSource(&c.src);
    c.price->OnEndChangeCode();
    c.price->OnDataUpdate(false);
    c.Paint();
    ASSERT_EQ(c.price->HighestCycle(), static_cast<int>(c.price->KLineData().size()) - 1);
    const widgets::TKLineData& bar = c.price->KLineData().back();
    const gfx::Rect at = c.price->GetControlRect();
    const int x = at.left + bar.XPos, y = at.top + bar.nHigh;
    const int left = CountColour(c, {x - 60, y - 8, x - 2, y + 8}, kPriceUp, 60);
    const int right = CountColour(c, {x + 2, y - 8, PlotOf(c).right, y + 8}, kPriceUp, 60);
    EXPECT_GT(left, 10);
    EXPECT_EQ(right, 0);
}

TEST(KLinePaint, InfoLineShowsTheCycleInRed) {
    Chart c(1200, 800);
    c.Load(400);
    c.Paint();
    const gfx::Rect plot = PlotOf(c);
    EXPECT_GT(CountColour(c, {plot.left, plot.top, plot.left + 200, plot.top + 14}, kRed, 60), 10);
}

TEST(KLinePaint, AttachedCodeOnADayCycleDrawsNoMAButOnAMinuteCycleItDoes) {
    Chart c(1200, 800);
    c.Load(400);
    c.Paint();
    gfx::Rect plot = PlotOf(c);
    plot.top += 28;  // below the info line, whose MA names share the colours
    EXPECT_GT(CountColour(c, plot, kMA3), 50);

    c.price->SetAttachCodes("000001.SH");
    c.price->Refresh(false);
    c.Paint();
    EXPECT_EQ(CountColour(c, plot, kMA3), 0);

    c.price->SetShowMinuteCycle(true);
    c.price->SetCycleTypeNoRequest(1125);
    c.Paint();
    EXPECT_GT(CountColour(c, plot, kMA3), 50);
}

TEST(KLinePaint, EveryPriceAxisKindLabelsTheAxisStrip) {
    Chart c(1200, 800);
    c.Load(400);
    const gfx::Rect at = c.price->GetControlRect();
    const gfx::Rect strip{at.right - 55, at.top + 30, at.right - 1, at.bottom - 20};
    for (int kind = 0; kind <= 5; ++kind) {
        c.price->SetKLineCoord(kind);
        c.price->Refresh(false);
        c.Paint();
        const int area = strip.width() * strip.height();
        EXPECT_LT(CountColour(c, strip, 0x000000), area - 20) << "kind " << kind;
        EXPECT_FALSE(c.price->KLineData().empty()) << kind;
    }
    // A kind the axis does not have changes nothing.
    c.price->SetKLineCoord(9);
    EXPECT_EQ(c.price->KLineCoord(), 5);
}

TEST(KLinePaint, PriceAxisLabelsTakeTheFramesPriceFormatElseTwoDecimals) {
    {
        Chart c(1200, 800);
        c.Load(400);
        c.Paint();
        EXPECT_EQ(c.price->PriceCoord().FormatValue(7), "7.00");  // was "7" before prices had decimals
    }
    Chart c(1200, 800);
    c.dir.write("etc/HQ/FormatColumns.xml",
                R"(<f><group name="A.SH"><column name="NewPrice" format="0.000"/></group></f>)");
    quotedata::TZrHQFormatManager formats(c.dir.path() / "etc/HQ/FormatColumns.xml", nullptr, nullptr, nullptr,
                                          nullptr);
    c.frame->m_oFormatManager = &formats;
    c.frame->SecurityInfo = [](const std::string&) {
        return std::optional<widgets::TFrameSecurityInfo>(widgets::TFrameSecurityInfo{"A.SH", "A", {}});
    };
    c.Load(400);
    c.Paint();
    EXPECT_EQ(c.price->PriceCoord().FormatValue(7), "7.000");
    c.frame->m_oFormatManager = nullptr;  // the manager goes first
}

TEST(KLinePaint, AnIndicatorOutsideTheCatalogueAndInvalidDataPaintTheBackground) {
    Chart c(1200, 800);
    c.Load(400);
    c.kdj->SetIndexType(99);
    c.src.data[kItemValidity].clear();
    c.Paint();
    for (widgets::TGraphicsObject* pane : std::vector<widgets::TGraphicsObject*>{c.kdj, c.price}) {
        const gfx::Rect r = pane->GetControlRect();
        const gfx::Rect inner{r.left + 1, r.top + 1, r.right - 57, r.bottom - 18};
        EXPECT_EQ(CountColour(c, inner, 0x000000), inner.width() * inner.height()) << pane->ID();
    }
}

}  // namespace
}  // namespace quotes::charts
