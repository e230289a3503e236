// Whole charts on the QImage back end with the pinned fonts: sampled pixels,
// and PNGs of each in the build folder for a look by eye.
#include "Components/tzmchart/uZrPaintBatch.h"
#include "Components/tzmchart/uZrZMChart.h"
#include "platform/gfx/ImageCanvas.h"
#include "testkit/Paths.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>

namespace tzmchart {
namespace {

using TS = TSeriesStyle;

void savePng(const gfx::Bitmap& b, const char* name) {
    const QImage image(reinterpret_cast<const uchar*>(const_cast<gfx::Bitmap&>(b).bits()), b.width(), b.height(),
                       b.width() * 4, QImage::Format_RGB32);
    const auto path = testkit::binDir().parent_path() / name;
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()))) << path;
}

int countColour(const gfx::Bitmap& b, gfx::Color c, gfx::Rect r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += b.pixel(x, y) == c;
    return n;
}

TEST(ChartPixels, TwoLinesWithLegendAndMarks) {
    TZMChartCore c;
    c.SetTitle("两条线 Two lines");
    c.SetDataSource("ABC");
    c.AddSeries("收盘", TImgPosition::ipTop, TAxisPosition::apLeft, TS::ssLine, 0, 0, true);
    c.AddSeries("Volume", TImgPosition::ipTop, TAxisPosition::apRight, TS::ssLine, 0, 0, true);
    const double close[] = {10, 12, 11, 15, 14, 18, 17, 16};
    const double volume[] = {300, 280, 350, 420, 390, 410, 460, 500};
    for (int i = 0; i < 8; ++i) {
        const std::string day = "2021-03-0" + std::to_string(i + 1);
        c.AddSeriesData("收盘", i, close[i], day, false);
        c.AddSeriesData("Volume", i, volume[i], day, false);
    }
    c.AllSe()[0].MarkVisible = true;
    c.SetLegendVisible(true);
    gfx::Bitmap b(640, 400, 0xFFFFFF);
    {
        gfx::ImageCanvas ca(b);
        c.Draw(ca);
    }
    savePng(b, "tzmchart-lines.png");
    const TZrSeries& s0 = c.AllSe()[0];
    const TZrSeries& s1 = c.AllSe()[1];
    // The lines run in their template colours between their points (the
    // points themselves may carry a mark's leader).
    const TChartZm& z = c.Chart();
    const gfx::Rect plot{z.AxisX1, z.AxisY1, z.AxisX2, z.AxisY2};
    ASSERT_EQ(s0.Pts.size(), 8u);
    EXPECT_GT(countColour(b, TemplateColors[0], plot), 300);
    EXPECT_GT(countColour(b, TemplateColors[1], plot), 300);
    const gfx::Point m{(s1.Pts[6].x + s1.Pts[7].x) / 2, (s1.Pts[6].y + s1.Pts[7].y) / 2};
    EXPECT_GT(countColour(b, TemplateColors[1], {m.x - 1, m.y - 1, m.x + 2, m.y + 2}), 0);
    // Yellow mark boxes above the points of the first series.
    const gfx::Point p{s0.Pts[3].x, s0.Pts[3].y};
    EXPECT_GT(countColour(b, 0x00FFFF, {p.x - 10, p.y - 24, p.x + 10, p.y - 8}), 40);
    EXPECT_EQ(countColour(b, 0x00FFFF, {p.x - 10, p.y + 8, p.x + 10, p.y + 24}), 0);
    // The legend frame area on the right holds ink; the plot's right edge
    // leaves room for it.
    const gfx::Rect legend = c.Chart().SelectImg.LegendRc;
    EXPECT_GT(legend.right, c.Chart().AxisX2);
    EXPECT_GT(countColour(b, TemplateColors[1], legend), 10);
    // Axis labels on both sides, the x labels below the plot.
    EXPECT_LT(countColour(b, 0xFFFFFF, {0, c.Chart().AxisY1, c.Chart().AxisX1 - 8, c.Chart().AxisY2}),
              (c.Chart().AxisX1 - 8) * (c.Chart().AxisY2 - c.Chart().AxisY1));
    EXPECT_LT(
        countColour(b, 0xFFFFFF, {c.Chart().AxisX1, c.Chart().AxisY2 + 9, c.Chart().AxisX2, c.Chart().AxisY2 + 25}),
        (c.Chart().AxisX2 - c.Chart().AxisX1) * 16);
}

TEST(ChartPixels, BlockChart) {
    TZMChartCore c;
    for (const char* n : {"甲", "乙"}) {
        c.AddSeries(n, TImgPosition::ipTop, TAxisPosition::apLeft, TS::ssBlock, 0, 0, false);
        for (int i = 0; i < 6; ++i)
            c.AddSeriesDataBlock(n, i, (i * 3 + (n[1] & 3)) % 9, i % 3 - 1, "C" + std::to_string(i), false);
    }
    gfx::Bitmap b(500, 300, 0xFFFFFF);
    {
        gfx::ImageCanvas ca(b);
        c.Draw(ca);
    }
    savePng(b, "tzmchart-blocks.png");
    const TZrSeries& s = c.AllSe()[0];
    const TData& d = s.cData[1];
    static const gfx::Color colours[] = {0xFFFFFF, 0x006B00, 0x008900, 0x00BF00, 0x00EB00,
                                         0x9494FF, 0x6161FF, 0x3838FF, 0x0000FF};
    // Inside the cell, away from its arrow: the block colour of its value.
    const gfx::Rect cell = d.RcBar;
    ASSERT_FALSE(cell.isEmpty());
    EXPECT_EQ(b.pixel(cell.left + 2, cell.bottom - 3), colours[int(d.y)]);
}

TEST(ChartPixels, Pie) {
    TZMChartCore c;
    c.AddSeries("pie", TImgPosition::ipTop, TAxisPosition::apLeft, TS::ssPie, 0, 0, false);
    const char* labels[] = {"甲", "乙", "丙"};
    const double values[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i)
        c.AddSeriesData("pie", i, values[i], labels[i], false);
    c.AllSe()[0].MarkVisible = true;
    c.SetLegendVisible(true);
    gfx::Bitmap b(500, 400, 0xFFFFFF);
    {
        gfx::ImageCanvas ca(b);
        c.Draw(ca);
    }
    savePng(b, "tzmchart-pie.png");
    const auto& page = c.AllSe()[0].cData;
    // Each slice's region is painted in its palette colour.
    for (int i = 0; i < 3; ++i) {
        const gfx::Rect r = page[std::size_t(i)].hrgnpie.bounds();
        ASSERT_FALSE(r.isEmpty()) << i;
        const int inside = countColour(b, PaletteColor(i), r);
        EXPECT_GT(inside, r.width() * r.height() / 4) << i;
    }
    // The slice labels carry the shares.
    EXPECT_EQ(page[2].Mark, "丙 50 %");
}

// The short cuts of dense series against drawing every point and every bar.
TEST(ChartPixels, CompactedLinesAndBatchedBarsDrawTheSamePixels) {
    std::vector<gfx::Point> pts;
    for (int i = 0; i < 3000; ++i)
        pts.push_back({10 + i / 10, 100 + int(std::lround(40 * std::sin(i * 0.004)))});
    pts.push_back(pts.back());          // a repeated point
    pts.push_back({pts.back().x, 30});  // a run up one column
    pts.push_back({pts.back().x, 20});
    const auto compact = CompactPolyline(pts);
    EXPECT_LT(compact.size(), pts.size() / 3);
    for (const gfx::Pen& pen : {MakePen(0x0000FF, 2), MakePen(0x0000FF, 1), MakePen(0, 1, TPenStyle::psDot)}) {
        gfx::Bitmap a(340, 200, 0xFFFFFF), b(340, 200, 0xFFFFFF);
        {
            gfx::ImageCanvas ca(a);
            ca.setPen(pen);
            ca.polyline(pts);
            gfx::ImageCanvas cb(b);
            cb.setPen(pen);
            cb.polyline(compact);
        }
        int differ = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 340; ++x)
                differ += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(differ, 0) << pen.width << " " << int(pen.style);
    }
    // Bars: 7 per column of varying height, one colour, then a hatched one
    // and a two-colour one that are drawn as they come.
    gfx::Bitmap a(200, 200, 0xFFFFFF), b(200, 200, 0xFFFFFF);
    {
        gfx::ImageCanvas ca(a), cb(b);
        TBarBatch batch;
        for (int i = 0; i < 140; ++i) {
            const gfx::Rect bar{20 + i / 7, 150 - (i * 37) % 100, 22 + i / 7, 180};
            for (gfx::Canvas* c : {static_cast<gfx::Canvas*>(&ca), static_cast<gfx::Canvas*>(&cb)}) {
                c->setPen(MakePen(i < 100 ? 0x3366CC : 0x000000, 1));
                c->setBrush(i < 120 ? gfx::Brush::solid(i < 100 ? 0x3366CC : 0x00FF00)
                                    : gfx::Brush::hatched(gfx::Hatch::Cross, 0x0000FF));
            }
            ca.rectangle(bar);
            batch.add(cb, bar);
        }
        batch.flush(cb);
    }
    int differ = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            differ += a.pixel(x, y) != b.pixel(x, y);
    EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace tzmchart
