// Pixel tests of the QImage back end: they pin GDI's conventions.
#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/ImageList.h"
#include "platform/gfx/LineRaster.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace gfx {
namespace {

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kRed = 0x0000FF;
constexpr Color kBlue = 0xFF0000;

// Pixels of a row as text: '#' for `ink`, '.' otherwise.
std::string row(const Bitmap& b, int y, Color ink, int from = 0, int to = -1) {
    std::string s;
    if (to < 0)
        to = b.width();
    for (int x = from; x < to; ++x)
        s += b.pixel(x, y) == ink ? '#' : '.';
    return s;
}

std::string column(const Bitmap& b, int x, Color ink) {
    std::string s;
    for (int y = 0; y < b.height(); ++y)
        s += b.pixel(x, y) == ink ? '#' : '.';
    return s;
}

int count(const Bitmap& b, Color ink, Rect r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += b.pixel(x, y) == ink;
    return n;
}

int count(const Bitmap& b, Color ink) { return count(b, ink, b.rect()); }

// Pixels other than `paper` (antialiased text is not one colour).
int inked(const Bitmap& b, Color paper, Rect r) { return (r.width() * r.height()) - count(b, paper, r); }

TEST(ImageCanvas, FillRectLeavesOutRightAndBottom) {
    Bitmap b(10, 10);
    ImageCanvas c(b);
    c.fillRect({2, 3, 6, 5}, Brush::solid(kRed));
    EXPECT_EQ(count(b, kRed), 4 * 2);
    EXPECT_EQ(b.pixel(2, 3), kRed);
    EXPECT_EQ(b.pixel(5, 4), kRed);
    EXPECT_EQ(b.pixel(6, 4), 0u);
    EXPECT_EQ(b.pixel(5, 5), 0u);
    c.fillRect({5, 5, 5, 9}, Brush::solid(kRed));  // empty: nothing
    c.fillRect({0, 0, 9, 9}, Brush::null());
    EXPECT_EQ(count(b, kRed), 8);
}

TEST(ImageCanvas, LineLeavesOutItsLastPixel) {
    Bitmap b(12, 12);
    ImageCanvas c(b);
    c.setPen(Pen::solid(kWhite));
    c.moveTo({1, 1});
    c.lineTo({6, 1});
    EXPECT_EQ(row(b, 1, kWhite), ".#####......");
    c.moveTo({10, 2});
    c.lineTo({10, 0});  // upwards: (10, 0) is left out
    EXPECT_EQ(column(b, 10, kWhite).substr(0, 3), ".##");
    c.moveTo({0, 4});
    c.lineTo({4, 8});  // diagonal: four pixels
    EXPECT_EQ(count(b, kWhite, {0, 4, 5, 9}), 4);
    EXPECT_EQ(b.pixel(4, 8), 0u);
    // A polyline leaves out only the very last pixel and draws joins once.
    Bitmap p(8, 8, 0x202020);
    ImageCanvas pc(p);
    pc.setPen(Pen::solid(kWhite));
    pc.setRop2(Rop2::Xor);
    const Point pts[] = {{0, 6}, {4, 6}, {4, 1}};
    pc.polyline(pts);
    EXPECT_EQ(p.pixel(4, 6), 0xDFDFDFu);  // XORed once
    EXPECT_EQ(p.pixel(4, 2), 0xDFDFDFu);
    EXPECT_EQ(p.pixel(4, 1), 0x202020u);
}

TEST(ImageCanvas, XorTwiceRestoresThePicture) {
    Bitmap b(40, 30);
    ImageCanvas c(b);
    c.gradientFill({0, 0, 40, 30}, 0x102030, 0xF0E0D0, true);
    const Bitmap before = b;
    auto drawAll = [&] {
        c.setPen(Pen::solid(kWhite));
        c.setBrush(Brush::solid(0x336699));
        c.moveTo({0, 0});
        c.lineTo({39, 29});
        c.rectangle({5, 5, 20, 15});
        const Point tri[] = {{22, 2}, {38, 2}, {30, 12}};
        c.polygon(tri);
        c.drawFocusRect({1, 16, 30, 28});
    };
    c.setRop2(Rop2::Xor);
    drawAll();
    EXPECT_NE(b.pixel(10, 10), before.pixel(10, 10));
    drawAll();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(b.pixel(x, y), before.pixel(x, y)) << x << "," << y;
}

TEST(ImageCanvas, RasterOperationsCombineWithTheDestination) {
    struct Case {
        Rop2 rop;
        Color want;
    };
    const Color dst = 0x0F0F33, pen = 0x3355FF;
    const Case cases[] = {
        {Rop2::Copy, pen},      {Rop2::Xor, dst ^ pen},       {Rop2::NotXor, ~(dst ^ pen) & 0xFFFFFF},
        {Rop2::And, dst & pen}, {Rop2::Not, ~dst & 0xFFFFFF},
    };
    for (const Case& k : cases) {
        Bitmap b(4, 1, dst);
        ImageCanvas c(b);
        c.setPen(Pen::solid(pen));
        c.setRop2(k.rop);
        c.moveTo({0, 0});
        c.lineTo({4, 0});
        EXPECT_EQ(b.pixel(1, 0), k.want) << int(k.rop);
    }
}

TEST(ImageCanvas, RectangleOutlineBrushAndNullPen) {
    Bitmap b(12, 12);
    ImageCanvas c(b);
    c.setPen(Pen::solid(kWhite));
    c.setBrush(Brush::solid(kRed));
    c.rectangle({1, 1, 7, 6});
    EXPECT_EQ(row(b, 1, kWhite), ".######.....");  // outline on 1..6
    EXPECT_EQ(row(b, 5, kWhite), ".######.....");  // bottom on 5
    EXPECT_EQ(row(b, 3, kRed), "..####......");
    EXPECT_EQ(b.pixel(1, 6), 0u);

    Bitmap n(12, 12);
    ImageCanvas nc(n);
    nc.setPen(Pen::null());
    nc.setBrush(Brush::solid(kRed));
    nc.rectangle({1, 1, 7, 6});  // GDI: one pixel less each way
    EXPECT_EQ(count(n, kRed), 5 * 4);
    nc.setBrush(Brush::null());
    nc.setPen(Pen::solid(kBlue));
    nc.rectangle({0, 0, 12, 12});  // hollow figure
    EXPECT_EQ(count(n, kRed), 5 * 4);
    EXPECT_EQ(count(n, kBlue), 4 * 11);

    // XOR touches every outline pixel once, corners included.
    Bitmap x(8, 8, 0x101010);
    ImageCanvas xc(x);
    xc.setRop2(Rop2::Xor);
    xc.setPen(Pen::solid(kWhite));
    xc.setBrush(Brush::null());
    xc.rectangle({1, 1, 6, 6});
    EXPECT_EQ(count(x, 0xEFEFEF), 16);
    EXPECT_EQ(x.pixel(1, 1), 0xEFEFEFu);
    EXPECT_EQ(x.pixel(5, 5), 0xEFEFEFu);
}

TEST(ImageCanvas, PenStyles) {
    struct Case {
        PenStyle style;
        const char* pattern;
    };
    const Case cases[] = {
        {PenStyle::Solid, "##############################"},
        {PenStyle::Dot, "###...###...###...###...###..."},
        {PenStyle::Dash, "##################......######"},
        {PenStyle::DashDot, "#########......###......######"},
        {PenStyle::DashDotDot, "#########...###...###...######"},
        {PenStyle::Alternate, "#.#.#.#.#.#.#.#.#.#.#.#.#.#.#."},
        {PenStyle::Null, ".............................."},
    };
    for (const Case& k : cases) {
        Bitmap b(31, 1);
        ImageCanvas c(b);
        c.setBkMode(BkMode::Transparent);
        c.setPen(Pen{k.style, 1, kWhite});
        c.moveTo({0, 0});
        c.lineTo({31, 0});
        EXPECT_EQ(row(b, 0, kWhite, 0, 30), k.pattern) << int(k.style);
    }
    // Opaque background mode fills the gaps of a styled line.
    Bitmap o(12, 1);
    ImageCanvas oc(o);
    oc.setBkMode(BkMode::Opaque);
    oc.setBkColor(kRed);
    oc.setPen(Pen{PenStyle::Dot, 1, kWhite});
    oc.moveTo({0, 0});
    oc.lineTo({12, 0});
    EXPECT_EQ(row(o, 0, kRed, 0, 6), "...###");
    // A wide pen draws solid whatever its style.
    Bitmap w(20, 9);
    ImageCanvas wc(w);
    wc.setPen(Pen{PenStyle::Dot, 3, kWhite});
    wc.moveTo({2, 4});
    wc.lineTo({17, 4});
    EXPECT_EQ(column(w, 9, kWhite), "...###...");
    EXPECT_EQ(row(w, 4, kWhite, 3, 17), std::string(14, '#'));
}

TEST(ImageCanvas, ViewportOriginAndClipRegions) {
    Bitmap b(20, 20);
    ImageCanvas c(b);
    c.setViewportOrg({5, 5});
    c.fillRect({0, 0, 2, 2}, Brush::solid(kRed));
    EXPECT_EQ(b.pixel(5, 5), kRed);
    EXPECT_EQ(c.pixel({1, 1}), kRed);  // logical read-back
    EXPECT_EQ(b.pixel(4, 4), 0u);

    c.intersectClipRect({0, 0, 4, 4});  // logical: device 5..8
    c.excludeClipRect({0, 0, 4, 1});    // drop the top row
    c.fillRect({-5, -5, 15, 15}, Brush::solid(kBlue));
    EXPECT_EQ(count(b, kBlue), 4 * 3);
    EXPECT_EQ(b.pixel(6, 6), kBlue);
    EXPECT_EQ(b.pixel(6, 5), kRed);

    // A region is given in device coordinates whatever the origin.
    c.setClipRegion(Region(Rect{0, 0, 2, 20}).unite(Rect{18, 0, 20, 20}));
    c.setPen(Pen::solid(kWhite));
    c.moveTo({-5, 10});
    c.lineTo({15, 10});  // device row 15
    EXPECT_EQ(row(b, 15, kWhite), "##................##");
    c.setPixel({0, 0}, kWhite);  // device (5, 5) is clipped away
    EXPECT_EQ(b.pixel(5, 5), kRed);
    c.clearClip();
    c.setPixel({0, 0}, kWhite);
    EXPECT_EQ(b.pixel(5, 5), kWhite);
}

TEST(ImageCanvas, ShapesStayInsideTheirRectangle) {
    struct Shape {
        const char* name;
        void (*draw)(Canvas&);
    };
    const Shape shapes[] = {
        {"ellipse",
         [](Canvas& c) {
             c.ellipse({2, 3, 18, 13});
         }},
        {"roundRect",
         [](Canvas& c) {
             c.roundRect({2, 3, 18, 13}, 6, 6);
         }},
        {"pie",
         [](Canvas& c) {
             c.pie({2, 3, 18, 13}, {18, 8}, {10, 3});
         }},
    };
    for (const Shape& s : shapes) {
        Bitmap b(20, 16);
        ImageCanvas c(b);
        c.setPen(Pen::solid(kWhite));
        c.setBrush(Brush::solid(kRed));
        s.draw(c);
        const int inside = count(b, kWhite, {2, 3, 18, 13}) + count(b, kRed, {2, 3, 18, 13});
        EXPECT_EQ(inside, count(b, kWhite) + count(b, kRed)) << s.name;
        EXPECT_EQ(count(b, kWhite, {18, 0, 20, 16}), 0) << s.name;  // right edge column left out
        EXPECT_GT(inside, 20) << s.name;
    }
    // The pie from 0 to 90 degrees covers the upper right quarter only.
    Bitmap p(20, 20);
    ImageCanvas pc(p);
    pc.setPen(Pen::null());
    pc.setBrush(Brush::solid(kRed));
    pc.pie({0, 0, 20, 20}, {20, 10}, {10, 0});
    EXPECT_EQ(p.pixel(14, 5), kRed);
    EXPECT_EQ(p.pixel(5, 5), 0u);
    EXPECT_EQ(p.pixel(14, 14), 0u);
}

// Distance from the centre of pixel (x, y) to the polyline.
double centreDistance(int x, int y, const std::vector<Point>& pts) {
    double best = 1e9;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const double ax = pts[i].x, ay = pts[i].y, dx = pts[i + 1].x - ax, dy = pts[i + 1].y - ay;
        const double px = x + 0.5, py = y + 0.5;
        const double l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(ax + t * dx - px, ay + t * dy - py));
    }
    return best;
}

TEST(ImageCanvas, WideLinesMatchTheRoundCappedStroke) {
    // The direct path for even widths against Qt's stroker: the same pixels,
    // except where a pixel centre lies within a hair of the pen's edge (the
    // stroker works in fixed point and flattens its round ends).
    std::mt19937 rng(7);
    for (int width : {2, 4}) {
        int differing = 0, total = 0;
        for (int trial = 0; trial < 150; ++trial) {
            std::vector<Point> pts;
            const int n = 2 + int(rng() % 5);
            for (int i = 0; i < n; ++i)
                pts.push_back({int(4 + rng() % 56), int(4 + rng() % 56)});
            if (trial % 10 == 0)
                pts.push_back(pts.back());  // a segment of no length
            Bitmap fast(64, 64), slow(64, 64);
            fast.fill(kRed);
            slow.fill(kRed);
            {
                ImageCanvas c(fast);
                c.setPen(Pen{PenStyle::Solid, width, kBlue});
                c.polyline(pts);
            }
            {
                QImage image(reinterpret_cast<uchar*>(slow.bits()), 64, 64, slow.bytesPerLine(), QImage::Format_RGB32);
                QPainter p(&image);
                QPen pen(QColor(0, 0, 255));
                pen.setWidth(width);
                pen.setCapStyle(Qt::RoundCap);
                pen.setJoinStyle(Qt::RoundJoin);
                p.setPen(pen);
                QPolygon poly;
                for (const Point& q : pts)
                    poly << QPoint(q.x, q.y);
                p.drawPolyline(poly);
            }
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    total += slow.pixel(x, y) == kBlue;
                    if (fast.pixel(x, y) == slow.pixel(x, y))
                        continue;
                    ++differing;
                    EXPECT_NEAR(centreDistance(x, y, pts), width / 2.0, 0.01) << width << " " << x << "," << y;
                }
        }
        EXPECT_LT(differing * 200, total) << width;  // under half a percent
    }
    // Clips, the viewport origin and odd widths (left to the stroker).
    Bitmap b(20, 20);
    b.fill(kRed);
    ImageCanvas c(b);
    c.setViewportOrg({2, 0});
    c.intersectClipRect({0, 0, 10, 20});
    c.setPen(Pen{PenStyle::Solid, 2, kWhite});
    c.moveTo({0, 5});
    c.lineTo({15, 5});
    EXPECT_EQ(row(b, 5, kWhite), "..##########........");
    EXPECT_EQ(row(b, 4, kWhite), "..##########........");
    EXPECT_EQ(column(b, 5, kWhite), "....##..............");
}

TEST(ImageCanvas, AxisLinesWrittenDirectlyMatchTheirFills) {
    // Horizontal and vertical one-pixel lines go straight into the bitmap:
    // each must cover what a fill of its pixels (start in, end out) covers,
    // under a viewport origin and a clip of two pieces, reaching past the
    // image and in either direction. A slanted segment sends the whole line
    // to the general path, which covers the same axis pixels.
    struct Case {
        std::vector<Point> pts;
        std::vector<Rect> fills;  // logical pixels of the segments
    };
    const Case cases[] = {
        {{{5, 2}, {5, 30}}, {{5, 2, 6, 30}}},
        {{{7, 30}, {7, 2}}, {{7, 3, 8, 31}}},
        {{{-10, 9}, {50, 9}}, {{-10, 9, 50, 10}}},
        {{{50, 11}, {-10, 11}}, {{-9, 11, 51, 12}}},
        {{{3, 3}, {20, 3}, {20, 25}, {3, 25}}, {{3, 3, 20, 4}, {20, 3, 21, 25}, {4, 25, 21, 26}}},
        {{{2, 14}, {30, 14}, {30, 14}}, {{2, 14, 30, 15}}},  // a point at its end adds nothing
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        Bitmap lines(32, 32), fills(32, 32);
        lines.fill(kRed);
        fills.fill(kRed);
        auto setUp = [](ImageCanvas& canvas) {
            canvas.setViewportOrg({1, -1});
            canvas.intersectClipRect({-1, 0, 16, 40});
            canvas.excludeClipRect({6, 12, 9, 20});
        };
        {
            ImageCanvas canvas(lines);
            setUp(canvas);
            canvas.setPen(Pen{PenStyle::Solid, 1, kBlue});
            canvas.polyline(c.pts);
        }
        {
            ImageCanvas canvas(fills);
            setUp(canvas);
            for (const Rect& r : c.fills)
                canvas.fillRect(r, Brush::solid(kBlue));
        }
        for (int y = 0; y < 32; ++y)
            EXPECT_EQ(row(lines, y, kBlue), row(fills, y, kBlue)) << "case " << k << " row " << y;
    }
    // With a slanted segment the general path draws the axis part the same
    // (the slanted segment starts on the shared vertex).
    Bitmap mixed(32, 32), axis(32, 32);
    mixed.fill(kRed);
    axis.fill(kRed);
    {
        ImageCanvas canvas(mixed);
        canvas.setPen(Pen{PenStyle::Solid, 1, kBlue});
        canvas.polyline(std::vector<Point>{{4, 4}, {4, 20}, {10, 26}});
    }
    {
        ImageCanvas canvas(axis);
        canvas.setPen(Pen{PenStyle::Solid, 1, kBlue});
        canvas.polyline(std::vector<Point>{{4, 4}, {4, 21}});
    }
    EXPECT_EQ(column(mixed, 4, kBlue), column(axis, 4, kBlue));
}

TEST(ImageCanvas, APixelColumnSetsWhatItsPixelsSetOneByOne) {
    // Columns reaching outside the bitmap, across both pieces of a clip and
    // under a viewport origin, including empty and negative counts.
    std::mt19937 rng(5);
    for (int trial = 0; trial < 200; ++trial) {
        const Point top{int(rng() % 60) - 8, int(rng() % 70) - 12};
        const int count = int(rng() % 50) - 2;
        Bitmap fast(48, 48), slow(48, 48);
        fast.fill(kRed);
        slow.fill(kRed);
        for (Bitmap* b : {&fast, &slow}) {
            ImageCanvas c(*b);
            c.setViewportOrg({2, -3});
            c.intersectClipRect({-2, 3, 38, 51});
            c.excludeClipRect({-2, 23, 8, 51});
            if (b == &fast)
                c.setPixelColumn(top, count, kBlue);
            else
                for (int i = 0; i < count; ++i)
                    c.setPixel({top.x, top.y + i}, kBlue);
        }
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                ASSERT_EQ(fast.pixel(x, y), slow.pixel(x, y)) << "trial " << trial << " at " << x << "," << y;
    }
}

TEST(ImageCanvas, ColumnRunsSetWhatTheirColumnsSetOneByOne) {
    // Runs reaching past every edge of the bitmap, across both pieces of a
    // clip and outside it, empty and upside-down ones, two runs in one
    // column; with and without a clip, under a viewport origin.
    using Run = Canvas::ColumnRun;
    const std::vector<Run> runs{{-3, 0, 10},  {0, -20, 60}, {1, 5, 6},   {5, 2, 30},   {5, 35, 40}, {9, 18, 26},
                                {20, 10, 10}, {21, 12, 4},  {30, 0, 48}, {45, 40, 70}, {46, -5, 2}, {50, 0, 48}};
    for (const bool clipped : {false, true}) {
        Bitmap fast(48, 48), slow(48, 48);
        fast.fill(kRed);
        slow.fill(kRed);
        for (Bitmap* b : {&fast, &slow}) {
            ImageCanvas c(*b);
            c.setViewportOrg({2, -3});
            if (clipped) {
                c.intersectClipRect({-2, 3, 38, 51});
                c.excludeClipRect({-2, 23, 8, 51});
            }
            if (b == &fast)
                c.fillColumnRuns(runs, kBlue);
            else
                for (const Run& r : runs)
                    c.setPixelColumn({r.x, r.top}, r.bottom - r.top, kBlue);
        }
        int set = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                ASSERT_EQ(fast.pixel(x, y), slow.pixel(x, y)) << "clipped " << clipped << " at " << x << "," << y;
                set += fast.pixel(x, y) == kBlue;
            }
        EXPECT_GT(set, 50);
    }
}

TEST(ImageCanvas, DenseColumnRunsSetWhatTheirPixelsSetOneByOne) {
    // Runs side by side (bars from a shared base, in every column or every
    // other) that the canvas writes a row at a time: with a second run in
    // some columns (overlapping, touching or apart from the first), out of
    // order, a few far-off or empty ones, crossing every edge of the bitmap;
    // unclipped, clipped to two pieces and to three, under a viewport origin.
    using Run = Canvas::ColumnRun;
    std::mt19937 rng(11);
    for (int trial = 0; trial < 120; ++trial) {
        const int step = 1 + int(rng() % 2), base = 40 + int(rng() % 40), x0 = int(rng() % 60) - 30;
        std::vector<Run> runs;
        for (int x = x0; x < x0 + 200; x += step)
            runs.push_back({x, int(rng() % 90) - 20, base});
        for (int k = 0; k < 12; ++k) {
            const std::size_t i = rng() % runs.size();
            const Run r = runs[i];
            const int gap = int(rng() % 5) - 2;  // overlapping, touching or apart
            const int len = 1 + int(rng() % 30);
            runs.insert(runs.begin() + std::ptrdiff_t(i) + 1, rng() % 2 ? Run{r.x, r.bottom + gap, r.bottom + gap + len}
                                                                        : Run{r.x, r.top - gap - len, r.top - gap});
        }
        runs.push_back({x0 + 500, 0, 10});
        runs.push_back({x0 + 7, 30, 30});
        if (trial % 3 == 0)
            std::shuffle(runs.begin(), runs.end(), rng);
        const int clip = trial % 3;
        const Point origin{int(rng() % 9) - 4, int(rng() % 9) - 4};
        Bitmap fast(150, 64), slow(150, 64);
        fast.fill(kRed);
        slow.fill(kRed);
        for (Bitmap* b : {&fast, &slow}) {
            ImageCanvas c(*b);
            c.setViewportOrg(origin);
            if (clip >= 1) {
                c.intersectClipRect({-5, 3, 130, 70});
                c.excludeClipRect({40, 20, 70, 45});
            }
            if (clip == 2)
                c.excludeClipRect({90, -5, 100, 80});
            if (b == &fast)
                c.fillColumnRuns(runs, kBlue);
            else
                for (const Run& r : runs)
                    for (int y = r.top; y < r.bottom; ++y)
                        c.setPixel({r.x, y}, kBlue);
        }
        int inked = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 150; ++x) {
                ASSERT_EQ(fast.pixel(x, y), slow.pixel(x, y)) << "trial " << trial << " at " << x << "," << y;
                inked += fast.pixel(x, y) == kBlue;
            }
        EXPECT_GT(inked, 500) << "trial " << trial;
    }
}

TEST(ImageCanvas, RectanglesSetWhatEachRectangleSetsInTurn) {
    // Bars written a band of rows at a time give the pixels of each drawn
    // whole in turn with its pen and brush: bars taller than a band,
    // overlapping ones (the later wins), ones crossing every edge of the
    // bitmap, an empty one, and a set with a thin one (drawn the general
    // way); unclipped and clipped to two and to three pieces, under a
    // viewport origin. The canvas keeps the last bar's pen and brush.
    using Painted = Canvas::PaintedRect;
    std::mt19937 rng(17);
    const Pen pens[] = {Pen::solid(kRed), Pen::solid(0x00FF00)};
    const Brush brushes[] = {Brush::solid(kBlue), Brush::solid(0x00FFFF)};
    for (int trial = 0; trial < 60; ++trial) {
        std::vector<Painted> bars;
        for (int x = -12; x < 170; x += 5 + int(rng() % 4)) {
            const int top = int(rng() % 200) - 20, width = 3 + int(rng() % 8);
            bars.push_back({{x, top, x + width, 190 + int(rng() % 30)}, pens[rng() % 2], brushes[rng() % 2]});
        }
        bars.push_back({{30, 40, 30, 90}, pens[0], brushes[0]});
        if (trial % 4 == 3)
            bars.push_back({{50, 10, 52, 150}, pens[1], brushes[0]});
        const int clip = trial % 3;
        const Point origin{int(rng() % 9) - 4, int(rng() % 9) - 4};
        Bitmap banded(160, 200), inTurn(160, 200);
        banded.fill(0);
        inTurn.fill(0);
        for (Bitmap* b : {&banded, &inTurn}) {
            ImageCanvas c(*b);
            c.setViewportOrg(origin);
            if (clip >= 1) {
                c.intersectClipRect({-5, 3, 150, 205});
                c.excludeClipRect({40, 60, 90, 130});
            }
            if (clip == 2)
                c.excludeClipRect({100, -5, 110, 210});
            if (b == &banded) {
                c.rectangles(bars);
                EXPECT_EQ(c.state().pen, bars.back().pen);
                EXPECT_EQ(c.state().brush, bars.back().brush);
            } else {
                for (const Painted& p : bars) {
                    c.setPen(p.pen);
                    c.setBrush(p.brush);
                    c.rectangle(p.rect);
                }
            }
        }
        int inked = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 160; ++x) {
                ASSERT_EQ(banded.pixel(x, y), inTurn.pixel(x, y)) << "trial " << trial << " at " << x << "," << y;
                inked += banded.pixel(x, y) != 0;
            }
        EXPECT_GT(inked, 5000) << "trial " << trial;
    }
}

TEST(ImageCanvas, ColumnRunSetsSetWhatEachSetSetsInTurn) {
    // Sets written a band of columns at a time give the pixels of each set
    // written whole in turn: overlapping sets (the later one's ink wins),
    // more columns than a band, columns far apart (one at the clamp's far
    // left and one past a band's width from INT_MAX), an empty set, and a set
    // out of order; with a clip of two pieces, under a viewport origin.
    using Run = Canvas::ColumnRun;
    std::vector<Run> wide, lines, sparse, backwards;
    for (int x = -5; x < 300; ++x) {
        wide.push_back({x, (x * 7) % 40, (x * 7) % 40 + 20});
        lines.push_back({x, 30 - x % 25, 32 - x % 25});
    }
    sparse = {{-1000000000, 0, 48}, {3, 0, 48}, {150, 10, 20}, {std::numeric_limits<int>::max() - 64, 0, 48}};
    backwards = {{200, 0, 48}, {40, 5, 45}, {41, 5, 45}};
    const std::vector<Run> none;
    const std::vector<std::vector<Canvas::ColumnRunSet>> cases = {
        {{wide, kBlue}, {lines, kRed}, {none, kBlue}, {sparse, 0x00FF00}},
        {{lines, kRed}, {backwards, kBlue}, {wide, 0x00FF00}},
    };
    for (std::size_t n = 0; n < cases.size(); ++n)
        for (const bool clipped : {false, true}) {
            Bitmap banded(260, 48), inTurn(260, 48);
            banded.fill(0);
            inTurn.fill(0);
            for (Bitmap* b : {&banded, &inTurn}) {
                ImageCanvas c(*b);
                c.setViewportOrg({2, -3});
                if (clipped) {
                    c.intersectClipRect({-2, 3, 238, 51});
                    c.excludeClipRect({100, 23, 140, 51});
                }
                if (b == &banded)
                    c.fillColumnRunSets(cases[n]);
                else
                    for (const Canvas::ColumnRunSet& set : cases[n])
                        c.fillColumnRuns(set.runs, set.color);
            }
            int inked = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 260; ++x) {
                    ASSERT_EQ(banded.pixel(x, y), inTurn.pixel(x, y))
                        << "case " << n << " clipped " << clipped << " at " << x << "," << y;
                    inked += banded.pixel(x, y) != 0;
                }
            EXPECT_GT(inked, 2000) << "case " << n;
        }
}

// The reference painter clipped to the rectangles and moved by the origin,
// as the canvas under test is.
void ClipAndPlace(QPainter& APainter, const std::vector<Rect>& AClip, Point AOrigin) {
    QRegion region;
    for (const Rect& r : AClip)
        region += QRect(r.left, r.top, r.width(), r.height());
    APainter.setClipRegion(region);
    APainter.translate(AOrigin.x, AOrigin.y);
}

TEST(ImageCanvas, SlantedLinesAndSolidBodiesWrittenDirectlyMatchThePainter) {
    // One-pixel slanted lines and solid rectangle bodies go straight into
    // the bitmap: the same pixels as the painter plotting each raster point
    // of the segments (and filling the body) under the same viewport origin
    // and a clip of two pieces, for random polylines and rectangles (every
    // third body in its outline's colour); and so do solid fills, whatever
    // the mix mode.
    std::mt19937 rng(11);
    const Point origin{2, -3};
    const std::vector<Rect> clip{{0, 0, 40, 20}, {10, 20, 40, 48}};  // device pixels
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<Point> pts;
        const int n = 2 + int(rng() % 5);
        for (int i = 0; i < n; ++i)
            pts.push_back({int(rng() % 60) - 6, int(rng() % 60) - 6});
        if (trial % 10 == 0)
            pts.push_back(pts.back());  // a segment of no length
        const Rect body{int(rng() % 40) - 4, int(rng() % 40) - 4, int(rng() % 40) + 8, int(rng() % 40) + 8};
        const Rect strip{int(rng() % 50) - 6, int(rng() % 50) - 6, int(rng() % 50) + 2, int(rng() % 50) + 2};
        const bool sameInk = trial % 3 == 0;
        Bitmap fast(48, 48), slow(48, 48);
        fast.fill(kRed);
        slow.fill(kRed);
        {
            ImageCanvas c(fast);
            c.setViewportOrg(origin);
            c.intersectClipRect({-origin.x, -origin.y, 40 - origin.x, 48 - origin.y});
            c.excludeClipRect({-origin.x, 20 - origin.y, 10 - origin.x, 48 - origin.y});
            c.setPen(Pen{PenStyle::Solid, 1, kBlue});
            c.setBrush(Brush::solid(sameInk ? kBlue : kWhite));
            c.polyline(pts);
            if (!body.isEmpty())
                c.rectangle(body);
            c.setRop2(trial % 2 == 0 ? Rop2::Copy : Rop2::Xor);  // fills ignore the mix mode
            c.fillRect(strip, Brush::solid(kWhite));
        }
        {
            QImage image(reinterpret_cast<uchar*>(slow.bits()), 48, 48, slow.bytesPerLine(), QImage::Format_RGB32);
            QPainter p(&image);
            ClipAndPlace(p, clip, origin);
            QPen dot(QColor(0, 0, 255));
            dot.setWidth(0);
            dot.setCapStyle(Qt::SquareCap);
            p.setPen(dot);
            const auto plot = [&](const std::vector<Point>& APoints) {
                QPolygon points;
                for (std::size_t i = 0; i + 1 < APoints.size(); ++i)
                    forEachLinePixel(APoints[i], APoints[i + 1], [&](int x, int y) { points << QPoint(x, y); });
                p.drawPoints(points);
            };
            plot(pts);
            if (!body.isEmpty()) {
                if (body.width() > 2 && body.height() > 2)
                    p.fillRect(QRect(body.left + 1, body.top + 1, body.width() - 2, body.height() - 2),
                               sameInk ? QColor(0, 0, 255) : QColor(255, 255, 255));
                plot({{body.left, body.top},
                      {body.right - 1, body.top},
                      {body.right - 1, body.bottom - 1},
                      {body.left, body.bottom - 1},
                      {body.left, body.top}});
            }
            if (!strip.isEmpty())  // an upside-down rectangle fills nothing
                p.fillRect(QRect(strip.left, strip.top, strip.width(), strip.height()), QColor(255, 255, 255));
        }
        for (int y = 0; y < 48; ++y)
            ASSERT_EQ(row(fast, y, kBlue) + row(fast, y, kWhite), row(slow, y, kBlue) + row(slow, y, kWhite))
                << "trial " << trial << " row " << y;
    }
}

TEST(ImageCanvas, WideRunsWrittenDirectlyMatchThePainter) {
    // Runs as wide as a pane (a background, a grid row, a wide body) take
    // another store than narrow ones: fills, level lines and outlined bodies
    // of random widths up to past the image give the painter's pixels,
    // under a viewport origin and a clip of two pieces whose seam cuts them.
    std::mt19937 rng(23);
    const int w = 420, h = 24;
    const Point origin{3, -2};
    const std::vector<Rect> clip{{0, 0, 300, 12}, {140, 12, w, h}};  // device pixels
    for (int trial = 0; trial < 120; ++trial) {
        const auto span = [&] {
            const int a = int(rng() % (w + 40)) - 20, b = a + int(rng() % 400);
            return std::pair{a, b};
        };
        const auto [fx0, fx1] = span();
        const auto [lx0, lx1] = span();
        const auto [bx0, bx1] = span();
        const Rect fill{fx0, int(rng() % h) - 2, fx1, int(rng() % h) + 4};
        const int level = int(rng() % (h + 4)) - 2;
        const Rect body{bx0, int(rng() % h) - 3, bx1, int(rng() % h) + 5};
        Bitmap fast(w, h), slow(w, h);
        fast.fill(kRed);
        slow.fill(kRed);
        {
            ImageCanvas c(fast);
            c.setViewportOrg(origin);
            Region region;
            for (const Rect& r : clip)
                region.unite(r);
            c.setClipRegion(region);
            c.fillRect(fill, Brush::solid(kWhite));
            c.setPen(Pen{PenStyle::Solid, 1, kBlue});
            c.polyline(std::vector<Point>{{lx1, level}, {lx0, level}});
            c.setBrush(Brush::solid(kWhite));
            if (!body.isEmpty())
                c.rectangle(body);
        }
        {
            QImage image(reinterpret_cast<uchar*>(slow.bits()), w, h, slow.bytesPerLine(), QImage::Format_RGB32);
            QPainter p(&image);
            ClipAndPlace(p, clip, origin);
            const QColor blue(0, 0, 255), white(255, 255, 255);
            if (!fill.isEmpty())
                p.fillRect(QRect(fill.left, fill.top, fill.width(), fill.height()), white);
            if (lx1 > lx0)  // from lx1 leftwards, leaving out lx0
                p.fillRect(QRect(lx0 + 1, level, lx1 - lx0, 1), blue);
            if (!body.isEmpty()) {
                if (body.width() > 2 && body.height() > 2) {
                    p.fillRect(QRect(body.left, body.top, body.width(), body.height()), blue);
                    p.fillRect(QRect(body.left + 1, body.top + 1, body.width() - 2, body.height() - 2), white);
                } else {
                    p.fillRect(QRect(body.left, body.top, body.width(), body.height()), blue);
                }
            }
        }
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(row(fast, y, kBlue) + row(fast, y, kWhite), row(slow, y, kBlue) + row(slow, y, kWhite))
                << "trial " << trial << " row " << y;
    }
}

TEST(ImageCanvas, SolidPolyPolylinesSetWhatTheirPiecesSetOneByOne) {
    // The pieces of a set written in one pass give what each piece draws as
    // a polyline of its own: dots, upright, level and slanted segments,
    // pieces of one and of no point, pieces reaching past the bitmap's
    // edges; unclipped and clipped to two pieces, under a viewport origin,
    // with a solid pen and with a dotted one (drawn the general way).
    std::mt19937 rng(29);
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<Point> pts;
        std::vector<int> counts;
        for (int k = 0; k < 60; ++k) {
            const int n = int(rng() % 5);  // 0 .. 4 points
            Point p{int(rng() % 70) - 5, int(rng() % 50) - 5};
            for (int i = 0; i < n; ++i) {
                pts.push_back(p);
                switch (rng() % 4) {
                    case 0:
                        p.x += 1;  // a dot's step
                        break;
                    case 1:
                        p.y += int(rng() % 21) - 10;
                        break;
                    case 2:
                        p.x += int(rng() % 21) - 10;
                        break;
                    default:
                        p = {p.x + int(rng() % 21) - 10, p.y + int(rng() % 21) - 10};
                }
            }
            counts.push_back(n);
        }
        const bool clipped = trial % 2 == 1;
        const Pen pen = trial % 5 == 4 ? Pen{PenStyle::Dot, 1, kBlue} : Pen::solid(kBlue);
        Bitmap together(64, 48), oneByOne(64, 48);
        together.fill(kRed);
        oneByOne.fill(kRed);
        for (Bitmap* b : {&together, &oneByOne}) {
            ImageCanvas c(*b);
            c.setViewportOrg({2, -3});
            c.setPen(pen);
            if (clipped) {
                c.intersectClipRect({-2, 3, 58, 51});
                c.excludeClipRect({10, 20, 30, 51});
            }
            if (b == &together) {
                c.polyPolyline(pts, counts);
            } else {
                std::size_t at = 0;
                for (int n : counts) {
                    c.polyline(std::span<const Point>(pts).subspan(at, std::size_t(n)));
                    at += std::size_t(n);
                }
            }
        }
        int inked = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                ASSERT_EQ(together.pixel(x, y), oneByOne.pixel(x, y)) << "trial " << trial << " at " << x << "," << y;
                inked += together.pixel(x, y) == kBlue;
            }
        EXPECT_GT(inked, 30) << "trial " << trial;
    }
}

TEST(ImageCanvas, PolyPolylineAndPolyPolygon) {
    Bitmap b(20, 10);
    ImageCanvas c(b);
    c.setPen(Pen::solid(kWhite));
    const Point pts[] = {{0, 0}, {5, 0}, {0, 2}, {5, 2}, {9, 2}};
    const int counts[] = {2, 3};
    c.polyPolyline(pts, counts);
    EXPECT_EQ(row(b, 0, kWhite, 0, 10), "#####.....");
    EXPECT_EQ(row(b, 2, kWhite, 0, 10), "#########.");
    const int bad[] = {2, 9};  // more points than given: nothing is drawn
    c.polyPolyline(pts, bad);
    c.setPen(Pen::null());
    c.setBrush(Brush::solid(kRed));
    const Point squares[] = {{10, 4}, {14, 4}, {14, 8}, {10, 8}, {15, 4}, {19, 4}, {19, 8}, {15, 8}};
    const int four[] = {4, 4};
    c.polyPolygon(squares, four);
    EXPECT_EQ(row(b, 5, kRed, 10, 20), "####.####.");
}

TEST(ImageCanvas, HatchBrushes) {
    Bitmap b(16, 16);
    ImageCanvas c(b);
    c.setBkMode(BkMode::Transparent);
    c.fillRect({0, 0, 16, 16}, Brush::hatched(Hatch::Horizontal, kWhite));
    int rows = 0;
    for (int y = 0; y < 16; ++y)
        if (row(b, y, kWhite) == std::string(16, '#'))
            ++rows;
    EXPECT_EQ(rows, 2);  // one line every eight pixels
    EXPECT_EQ(count(b, kWhite), 32);
    c.setBkMode(BkMode::Opaque);
    c.setBkColor(kRed);
    c.fillRect({0, 0, 16, 16}, Brush::hatched(Hatch::Vertical, kWhite));
    EXPECT_EQ(count(b, kWhite) + count(b, kRed), 256);
}

TEST(ImageCanvas, GradientFillRunsFromFirstToLastColumn) {
    Bitmap b(11, 3);
    ImageCanvas c(b);
    c.gradientFill({0, 0, 11, 3}, 0x000000, 0x0000C8, true);
    EXPECT_EQ(b.pixel(0, 1), 0u);
    EXPECT_EQ(b.pixel(5, 1), 0x000064u);
    EXPECT_EQ(b.pixel(10, 2), 0x0000C8u);
    c.gradientFill({0, 0, 11, 3}, kRed, kBlue, false);
    EXPECT_EQ(b.pixel(4, 0), kRed);
    EXPECT_EQ(b.pixel(4, 2), kBlue);
}

TEST(ImageCanvas, BlitsBetweenBitmapsAndWithinOne) {
    Bitmap src(4, 4, kRed);
    src.setPixel(0, 0, kBlue);
    Bitmap dst(10, 10);
    ImageCanvas c(dst);
    c.setViewportOrg({1, 1});
    c.blit({2, 2, 7, 7}, src, {0, 0});  // runs over the source: only 4x4
    EXPECT_EQ(dst.pixel(3, 3), kBlue);
    EXPECT_EQ(count(dst, kRed), 15);
    c.blit({2, 2, 6, 6}, src, {0, 0}, Rop3::SrcInvert);
    EXPECT_EQ(count(dst, 0), 100);
    c.blit({2, 2, 6, 6}, src, {0, 0}, Rop3::SrcPaint);
    c.blit({2, 2, 6, 6}, src, {0, 0}, Rop3::SrcAnd);
    EXPECT_EQ(dst.pixel(3, 3), kBlue);
    // Within one bitmap: move the picture right by two (scrolling).
    c.setViewportOrg({0, 0});
    c.blit({5, 3, 9, 7}, dst, {3, 3});
    EXPECT_EQ(dst.pixel(5, 3), kBlue);
    EXPECT_EQ(dst.pixel(8, 6), kRed);
}

TEST(ImageCanvas, TextOutAndBackgroundMode) {
    Bitmap b(80, 30, kWhite);
    ImageCanvas c(b);
    c.setFont(Font{"Arial", -14});
    const Size ext = c.textExtent("Hg");
    EXPECT_GT(ext.cx, 10);
    EXPECT_EQ(ext.cy, c.textMetrics().height);
    c.setBkMode(BkMode::Opaque);
    c.setBkColor(kBlue);
    c.setTextColor(kRed);
    c.textOut(5, 5, "Hg");
    // The cell is filled, nothing outside it.
    EXPECT_EQ(b.pixel(5, 5), kBlue);
    EXPECT_EQ(b.pixel(5 + ext.cx - 1, 5 + ext.cy - 1) != kWhite, true);
    EXPECT_EQ(b.pixel(5 + ext.cx, 5), kWhite);
    EXPECT_EQ(b.pixel(5, 5 + ext.cy), kWhite);
    Bitmap t(80, 30, kWhite);
    ImageCanvas tc(t);
    tc.setFont(Font{"Arial", -14});
    tc.setBkMode(BkMode::Transparent);
    tc.setTextColor(0);
    tc.textOut(5, 5, "Hg");
    EXPECT_EQ(t.pixel(5 + ext.cx - 1, 5), kWhite);  // no background
    EXPECT_GT(inked(t, kWhite, {5, 5, 5 + ext.cx, 5 + ext.cy}), 10);
    EXPECT_EQ(inked(t, kWhite, {0, 0, 80, 5}), 0);
}

// Cells as a grid paints them, the same text first on a plain background
// inside the clip, then in another background, colour or font, another
// text of its width, across the clip's and the target's edges, over a
// line, and over itself.
void paintCells(Bitmap& b, Point org, bool clipped) {
    ImageCanvas c(b);
    c.setViewportOrg(org);
    if (clipped) {
        c.intersectClipRect({-20, -20, 150, 114});
        c.excludeClipRect({100, 0, 102, 16});  // a strip through one cell's text
    }
    c.setBkMode(BkMode::Transparent);
    const Font plain{"Arial", -12}, bold{"Arial", -12, 0, 700, true};
    struct Cell {
        Rect rc;
        Color paper;
        const Font& font;
        Color ink;
        const char* text;
        bool twice = false;  // drawn again over itself
    };
    const Cell cells[] = {
        {{0, 0, 50, 16}, kWhite, plain, 0x000000, "12.25"},
        {{0, 16, 50, 32}, kBlue, plain, 0x000000, "12.25"},
        {{0, 32, 50, 48}, kWhite, plain, kRed, "12.25"},
        {{0, 48, 50, 64}, kWhite, bold, 0x000000, "12.25"},
        {{0, 64, 50, 80}, kWhite, plain, 0x000000, "12.26"},
        {{130, 0, 180, 16}, kWhite, plain, 0x000000, "12.25"},    // across the clip's right edge
        {{50, 110, 100, 126}, kWhite, plain, 0x000000, "12.25"},  // across the clip's bottom
        {{90, 0, 140, 16}, kWhite, plain, 0x000000, "12.25"},     // across the strip cut out
        {{-30, 80, 20, 96}, kWhite, plain, 0x000000, "12.25"},    // across the target's left edge
        {{60, 16, 110, 32}, kWhite, plain, 0x000000, "12.25"},    // over a line
        {{60, 32, 110, 48}, 0x203040, bold, kWhite, "fj", true},
        {{60, 48, 110, 64}, kWhite, bold, 0x000000, "fj"},
        {{60, 64, 110, 80}, kWhite, plain, 0x000000, "  "},
        {{60, 80, 110, 96}, kBlue, plain, 0x000000, "12.25"},
    };
    for (const Cell& cell : cells) {
        c.fillSolid(cell.rc, cell.paper);
        if (cell.rc.top == 16 && cell.rc.left == 60) {
            c.setPen(Pen::solid(kRed));
            c.moveTo({cell.rc.left, cell.rc.top + 7});
            c.lineTo({cell.rc.right, cell.rc.top + 7});
        }
    }
    for (const Cell& cell : cells) {
        c.setFont(cell.font);
        c.setTextColor(cell.ink);
        for (int n = cell.twice ? 2 : 1; n > 0; --n)
            c.textOut(cell.rc.left + 2, cell.rc.top + 1, cell.text);
    }
}

TEST(ImageCanvas, KeptTextsLeaveThePixelsThePainterLeaves) {
    struct KeepOn {
        ~KeepOn() { keepDrawnTexts(true); }
    } restore;
    for (const auto& [org, clipped] : {std::pair{Point{0, 0}, true}, {Point{7, 3}, true}, {Point{0, 0}, false}}) {
        keepDrawnTexts(false);
        Bitmap painted(160, 120, kWhite);
        paintCells(painted, org, clipped);
        keepDrawnTexts(true);
        // Texts are kept from their second time on (the painted scene was
        // the first): by the last pass every text comes from what was kept.
        Bitmap first(160, 120, kWhite), second(160, 120, kWhite), third(160, 120, kWhite);
        paintCells(first, org, clipped);
        paintCells(second, org, clipped);
        const std::size_t kept = keptTextPixels();
        EXPECT_GT(kept, 0u);
        paintCells(third, org, clipped);
        EXPECT_EQ(keptTextPixels(), kept);
        for (const Bitmap* b : {&first, &second, &third})
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 160; ++x)
                    ASSERT_EQ(b->pixel(x, y), painted.pixel(x, y))
                        << x << "," << y << " org " << org.x << " clipped " << clipped;
    }
    // A row of ink wider than one kept piece holds.
    const std::string wide(150, 'W');
    auto paintWide = [&](Bitmap& b) {
        ImageCanvas c(b);
        c.setFont(Font{"Arial", -12});
        c.setBkMode(BkMode::Transparent);
        c.setTextColor(0);
        c.textOut(4, 2, wide);
    };
    keepDrawnTexts(false);
    Bitmap widePainted(1800, 20, kWhite);
    paintWide(widePainted);
    keepDrawnTexts(true);
    const std::size_t keptBefore = keptTextPixels();
    for (int pass = 0; pass < 3; ++pass) {
        Bitmap kept(1800, 20, kWhite);
        paintWide(kept);
        ASSERT_GT(inked(kept, kWhite, {1100, 0, 1800, 20}), 0);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 1800; ++x)
                ASSERT_EQ(kept.pixel(x, y), widePainted.pixel(x, y)) << x << "," << y << " pass " << pass;
    }
    EXPECT_GT(keptTextPixels(), keptBefore + 1100);
    // Each font measures on its own, and one text's width stays its own.
    Bitmap b(10, 10);
    ImageCanvas c(b);
    c.setFont(Font{"Arial", -12});
    const int narrow = c.textExtent("WWW").cx;
    c.setFont(Font{"Arial", -20});
    EXPECT_GT(c.textExtent("WWW").cx, narrow);
    EXPECT_GT(c.textExtent("WWWW").cx, c.textExtent("WWW").cx);
    c.setFont(Font{"Arial", -12});
    EXPECT_EQ(c.textExtent("WWW").cx, narrow);
    // A text changed in place is measured anew.
    std::string text = "WWW";
    EXPECT_EQ(c.textExtent(text).cx, narrow);
    text += "WW";
    EXPECT_GT(c.textExtent(text).cx, narrow);
}

TEST(ImageCanvas, RotatedTextTurnsAboutItsStart) {
    // "HHHH" at (40, 40): flat it runs right of x 40 within one line height;
    // at 900 (90 degrees counter-clockwise) it runs up from y 40, left of
    // the line's ascent; at 2700 it runs down, right of x 40.
    auto ink = [](int escapement, Rect r) {
        Bitmap b(80, 80, kWhite);
        ImageCanvas c(b);
        Font f{"Arial", -14};
        f.escapement = escapement;
        c.setFont(f);
        c.setBkMode(BkMode::Transparent);
        c.setTextColor(0);
        c.textOut(40, 40, "HHHH");
        return std::pair{inked(b, kWhite, r), inked(b, kWhite, {0, 0, 80, 80})};
    };
    const auto flat = ink(0, {40, 40, 80, 58});
    EXPECT_GT(flat.first, 20);
    EXPECT_EQ(flat.first, flat.second);
    const auto up = ink(900, {40, 0, 58, 40});
    EXPECT_GT(up.first, 20);
    EXPECT_EQ(up.first, up.second);
    const auto down = ink(2700, {22, 40, 40, 80});
    EXPECT_GT(down.first, 20);
    EXPECT_EQ(down.first, down.second);
}

TEST(ImageCanvas, PolygonAndEllipseRegionsClip) {
    Bitmap b(40, 40, kWhite);
    ImageCanvas c(b);
    // A triangle with its right angle at (0, 0): the row at y holds the
    // columns whose centre lies left of 20 - y.
    const Point tri[] = {{0, 0}, {20, 0}, {0, 20}};
    c.setClipRegion(Region::polygon(tri));
    c.fillRect({0, 0, 40, 40}, Brush::solid(kRed));
    EXPECT_EQ(row(b, 0, kRed, 0, 22), "###################...");
    EXPECT_EQ(row(b, 10, kRed, 0, 12), "#########...");
    EXPECT_EQ(row(b, 19, kRed, 0, 3), "...");
    EXPECT_EQ(b.pixel(0, 20), kWhite);
    // An ellipse region of (20, 20, 40, 40): full width across the middle
    // rows, narrow at the top.
    c.setClipRegion(Region::ellipse({20, 20, 40, 40}));
    c.fillRect({0, 0, 40, 40}, Brush::solid(kBlue));
    EXPECT_EQ(row(b, 29, kBlue, 18, 40), "..####################");
    EXPECT_EQ(b.pixel(20, 20), kWhite);
    EXPECT_EQ(b.pixel(30, 20), kBlue);
    EXPECT_EQ(b.pixel(39, 39), kWhite);
}

TEST(ImageCanvas, FontsMapToInstalledFaces) {
    EXPECT_EQ(resolvedFamily(Font{"宋体", -12}), kCjkFace);
    EXPECT_EQ(resolvedFamily(Font{"Tahoma", -12}), kSansFace);
    EXPECT_EQ(resolvedFamily(Font{"DejaVu Sans Mono", -12}), "DejaVu Sans Mono");
    EXPECT_TRUE(faceAvailable("MS Sans Serif"));
    EXPECT_FALSE(faceAvailable("No Such Face"));

    Bitmap b(10, 10);
    ImageCanvas c(b);
    c.setFont(Font{"Arial", -12});
    const int arial = c.textExtent("Quotes 123").cx;
    c.setFont(Font{"DejaVu Sans", -12});
    EXPECT_EQ(c.textExtent("Quotes 123").cx, arial);
    // A positive height is the cell height.
    c.setFont(Font{"Arial", 16});
    EXPECT_NEAR(c.textMetrics().height, 16, 1);
    c.setFont(Font{"黑体", -16, 0, 700});
    EXPECT_GT(c.textExtent("中文").cx, 28);  // a CJK face draws the characters full width
    // Bold is wider than normal.
    c.setFont(Font{"Arial", -12, 0, 400});
    const int normal = c.textExtent("WWWW").cx;
    c.setFont(Font{"Arial", -12, 0, 700});
    EXPECT_GT(c.textExtent("WWWW").cx, normal);
}

TEST(ImageCanvas, DrawTextAlignsClipsAndMeasures) {
    Bitmap b(100, 20, kWhite);
    ImageCanvas c(b);
    c.setFont(Font{"Tahoma", -12});
    c.setBkMode(BkMode::Transparent);
    c.setTextColor(0);
    const int w = c.textExtent("abc").cx;
    Rect r{0, 0, 100, 20};
    c.drawText("abc", r, DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
    EXPECT_EQ(inked(b, kWhite, {0, 0, 100 - w, 20}), 0);
    EXPECT_GT(inked(b, kWhite, {100 - w, 0, 100, 20}), 5);

    Rect calc{10, 10, 11, 11};
    EXPECT_EQ(c.drawText("abc", calc, DT_CALCRECT | DT_SINGLELINE), c.textMetrics().height);
    EXPECT_EQ(calc, (Rect{10, 10, 10 + w, 10 + c.textMetrics().height}));

    // Clipped to the rectangle unless DT_NOCLIP.
    Bitmap k(100, 20, kWhite);
    ImageCanvas kc(k);
    kc.setFont(Font{"Tahoma", -12});
    kc.setTextColor(0);
    kc.setBkMode(BkMode::Transparent);
    Rect small{0, 0, 8, 20};
    kc.drawText("WWWWW", small, DT_SINGLELINE);
    EXPECT_EQ(inked(k, kWhite, {8, 0, 100, 20}), 0);
    EXPECT_FALSE(kc.hasClip());  // the clip is restored afterwards
    kc.drawText("WWWWW", small, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(inked(k, kWhite, {8, 0, 100, 20}), 0);
}

TEST(ImageCanvas, DrawTextUnderlinesMnemonics) {
    auto underlineInk = [](std::string_view text, std::uint32_t flags) {
        Bitmap b(100, 30, kWhite);
        ImageCanvas c(b);
        c.setFont(Font{"Tahoma", -12});
        c.setTextColor(0);
        c.setBkMode(BkMode::Transparent);
        Rect r{0, 0, 100, 30};
        c.drawText(text, r, flags);
        const int y = c.textMetrics().ascent + 1;
        int n = 0;
        for (int x = 0; x < 100; ++x)
            n += b.pixel(x, y) == 0;
        return n;
    };
    // "x" has no ink below its base line; the underline of "&x" spans it.
    EXPECT_EQ(underlineInk("x", DT_SINGLELINE), 0);
    EXPECT_GT(underlineInk("&x", DT_SINGLELINE), 3);
    EXPECT_EQ(underlineInk("&x", DT_SINGLELINE | DT_NOPREFIX), 0);
}

TEST(ImageCanvas, ImageListDrawsItsImages) {
    ImageList list(4, 4, 0x00FF00);  // green is transparent
    Bitmap red(4, 4, 0x0000FF);
    red.setPixel(0, 0, 0x00FF00);
    EXPECT_EQ(list.add(red), 0);
    EXPECT_EQ(list.add(Bitmap(5, 4, 0)), -1);  // not the list's size
    EXPECT_EQ(list.count(), 1);

    Bitmap b(10, 10, kWhite);
    ImageCanvas c(b);
    list.draw(c, 0, 2, 3);
    list.draw(c, 1, 0, 0);  // out of range: nothing
    list.draw(c, -1, 0, 0);
    EXPECT_EQ(b.pixel(3, 4), 0x0000FFu);
    EXPECT_EQ(b.pixel(5, 6), 0x0000FFu);
    EXPECT_EQ(b.pixel(2, 3), kWhite);  // the transparent pixel
    EXPECT_EQ(b.pixel(6, 7), kWhite);  // outside the image
    EXPECT_EQ(b.pixel(0, 0), kWhite);

    // Without a transparent colour it is one blit, clipped like any drawing.
    ImageList opaque(4, 4);
    opaque.add(red);
    Bitmap d(10, 10, kWhite);
    ImageCanvas dc(d);
    dc.intersectClipRect({0, 0, 3, 10});
    opaque.draw(dc, 0, 1, 1);
    EXPECT_EQ(d.pixel(1, 1), 0x00FF00u);
    EXPECT_EQ(d.pixel(2, 2), 0x0000FFu);
    EXPECT_EQ(d.pixel(3, 2), kWhite);
}

TEST(ImageCanvas, StretchBlitScalesClipsAndKeysOut) {
    // A 2 x 2 source of four colours doubled into 4 x 4: each quarter one colour.
    Bitmap src(2, 2);
    src.setPixel(0, 0, kRed);
    src.setPixel(1, 0, kBlue);
    src.setPixel(0, 1, 0x00FF00);
    src.setPixel(1, 1, 0xFF00FF);
    Bitmap d(8, 8, kWhite);
    ImageCanvas c(d);
    c.stretchBlit({2, 2, 6, 6}, src, {0, 0, 2, 2}, false);
    EXPECT_EQ(d.pixel(2, 2), kRed);
    EXPECT_EQ(d.pixel(3, 3), kRed);
    EXPECT_EQ(d.pixel(4, 2), kBlue);
    EXPECT_EQ(d.pixel(5, 5), 0xFF00FFu);
    EXPECT_EQ(d.pixel(6, 6), kWhite);
    // Shrinking smoothly averages; the key colour stays undrawn.
    Bitmap half(4, 4, kWhite);
    ImageCanvas h(half);
    Bitmap grey(2, 2);
    grey.setPixel(0, 0, 0x000000);
    grey.setPixel(1, 0, 0xFFFFFF);
    grey.setPixel(0, 1, 0x000000);
    grey.setPixel(1, 1, 0xFFFFFF);
    h.stretchBlit({0, 0, 1, 1}, grey, {0, 0, 2, 2}, true);
    EXPECT_EQ(half.pixel(0, 0), rgb(127, 127, 127));
    h.stretchBlit({0, 0, 4, 4}, src, {0, 0, 2, 2}, false, 0xFF00FF);
    EXPECT_EQ(half.pixel(3, 3), kWhite);
    EXPECT_EQ(half.pixel(0, 0), kRed);
    // The clip holds; a source part outside the bitmap draws nothing.
    Bitmap e(4, 4, kWhite);
    ImageCanvas k(e);
    k.intersectClipRect({0, 0, 2, 4});
    k.stretchBlit({0, 0, 4, 4}, src, {0, 0, 2, 2}, false);
    EXPECT_EQ(e.pixel(1, 0), kRed);
    EXPECT_EQ(e.pixel(2, 0), kWhite);
    k.clearClip();
    k.stretchBlit({0, 0, 4, 4}, src, {1, 1, 3, 3}, false);
    EXPECT_EQ(e.pixel(3, 3), kWhite);
}

TEST(ImageCanvas, AlphaFillBlendsWithTheOriginAndClip) {
    Bitmap d(6, 6, 0x000000);
    ImageCanvas c(d);
    c.setViewportOrg({1, 1});
    c.intersectClipRect({0, 0, 2, 2});
    c.alphaFillRect({0, 0, 10, 10}, 0xFFFFFF, 100);
    EXPECT_EQ(d.pixel(1, 1), rgb(100, 100, 100));
    EXPECT_EQ(d.pixel(2, 2), rgb(100, 100, 100));
    EXPECT_EQ(d.pixel(3, 3), 0u);
    EXPECT_EQ(d.pixel(0, 0), 0u);
}

}  // namespace
}  // namespace gfx
