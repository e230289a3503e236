// The indicator lines: polylines and their hit test between bars, volume
// and base-line bars, circles, OHLC bars and candles held to their arrays,
// and the signal letters.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/RecordingCanvas.h"
#include "widgets/indicators/UIndexLines.h"
#include "widgets/report/tests/ReportTestKit.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

// Ten bars at x 0, 10 up to 90 on one axis map, and a canvas that records its operations, so tests
// can count strokes and read their points, pens and brushes.
struct IndexLines : ::testing::Test {
    OwnerFixture fx{400, 300, true};
    TVirtualCoordinate vc;
    gfx::RecordingCanvas dc{1200, 400};
    KDataArray bars;

    void SetUp() override {
        vc.SetMapOfWindow(0, 300, 1000, 300);
        vc.SetAxisInfo(100, 300, 0, 0);  // 10 pixels a bar
        for (int i = 0; i < 10; ++i)
            bars.push_back({50, 150, 120, 80, i % 2 == 0, i % 2 == 0, 10 * i, 0});
    }
    // Lends the line the fixture's axis and bars by pointer. The cycle count is passed apart from
    // the bars, which lets a test claim more than the ten that exist.
    template <class L>
    void prepare(L& line, int cycles) {
        line.VC = &vc;
        line.m_klinedata = &bars;
        line.CycleCount = cycles;
        line.m_rcGlyph = {0, 0, 1000, 300};
    }
};

TEST_F(IndexLines, APolylineIsHitBetweenBarsOnItsInterpolatedHeight) {
    TIndexNormalLine line(fx.owner);
    prepare(line, 10);
    line.m_data.SetLength(10);
    line.m_data[0] = 100;
    line.m_data[1] = 110;
    // The values are heights in pixels. Between 100 at x 0 and 110 at x 10 the line stands at 105
    // for x 5, so a probe there hits and one 4 pixels lower misses.
    EXPECT_TRUE(line.InSelectRange({5, 105}));
    EXPECT_FALSE(line.InSelectRange({5, 109}));

    // Bars before the first valid one are left out of the line and of the hit test.
    line.StartCycle = 0;
    // Three of the ten bars are skipped, so the stroke starts at bar 3, x 30, and has 7 points;
    // the probe that hit before now misses.
    line.m_nValidStartCycle = 3;
    line.Draw(dc);
    ASSERT_EQ(dc.opsOf(gfx::OpKind::Polyline).size(), 1u);
    EXPECT_EQ(dc.opsOf(gfx::OpKind::Polyline)[0].points.front(), (gfx::Point{30, 0}));
    EXPECT_EQ(dc.opsOf(gfx::OpKind::Polyline)[0].points.size(), 7u);
    EXPECT_FALSE(line.InSelectRange({5, 105}));

    // Too few bars, or no values: nothing.
    dc.clear();
    // Eleven bars are claimed but ten exist, so the line neither draws nor hits. The second line
    // has enough bars but no values; both use the cleared canvas, hence the single check at the
    // end.
    line.CycleCount = 11;
    line.Draw(dc);
    EXPECT_FALSE(line.InSelectRange({5, 0}));
    TIndexNormalLine empty(fx.owner);
    prepare(empty, 10);
    empty.Draw(dc);
    EXPECT_TRUE(dc.ops().empty());
}

TEST_F(IndexLines, VolumeBarsAreRectanglesOrLinesFromTheBase) {
    TIndexVolumeLine vol(fx.owner);
    prepare(vol, 10);
    vol.m_data.SetLength(10);
    for (int i = 0; i < 10; ++i)
        vol.m_data[i] = 200;
    // Width 7 leaves 3 pixels on each side of a bar's x: bar 2 at x 20 spans 17 to 23, from its
    // value 200 down to the glyph's bottom at 300. A probe at height 250 is therefore inside and
    // one at 150 above it.
    vol.m_nKLineWidth = 7;
    vol.Draw(dc);
    const auto rects = dc.opsOf(gfx::OpKind::Rectangle);
    ASSERT_EQ(rects.size(), 10u);
    EXPECT_EQ(rects[2].rect, (gfx::Rect{17, 200, 23, 300}));                    // x - 3 .. x + 3
    EXPECT_EQ(rects[2].state.brush.color, *fx.scheme.colorSlot("HQC_BACKGD"));  // rising and hollow
    EXPECT_EQ(rects[1].state.brush.color, *fx.scheme.colorSlot("HQC_KLINEDROP"));
    EXPECT_TRUE(vol.InSelectRange({21, 250}));
    EXPECT_FALSE(vol.InSelectRange({21, 150}));
    dc.clear();
    vol.m_nKLineWidth = 1;
    vol.Draw(dc);
    EXPECT_TRUE(dc.opsOf(gfx::OpKind::Rectangle).empty());
    EXPECT_EQ(dc.opsOf(gfx::OpKind::Polyline).size(), 10u);
}

TEST_F(IndexLines, BaseLineBarsTakeTheirColourBySignAndHitOnlyOnTheirColumn) {
    TIndexBarLine bar(fx.owner);
    prepare(bar, 3);
    // An entry gives x, base height, value height and the signed value. The colour follows the
    // signed value: 0 shares the falling colour with the negatives, and still yields a stroke
    // although its two heights are equal.
    bar.m_macdbar.Add({0, 150, 100, 2.5});
    bar.m_macdbar.Add({10, 150, 180, -1});
    bar.m_macdbar.Add({20, 150, 150, 0});
    bar.Draw(dc);
    const auto strokes = dc.opsOf(gfx::OpKind::Polyline);
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[0].state.pen.color, *fx.scheme.colorSlot("HQC_PRICEUP"));
    EXPECT_EQ(strokes[2].state.pen.color, *fx.scheme.colorSlot("HQC_KLINEDROP"));
    EXPECT_TRUE(bar.InSelectRange({10, 170}));
    EXPECT_FALSE(bar.InSelectRange({11, 170}));
}

TEST_F(IndexLines, CirclesOhlcAndCandlesDrawOnlyTheEntriesTheyHold) {
    TIndexCircleLine circles(fx.owner);
    // A count of 100 against two circles, one OHLC bar and two candles checks that drawing stops
    // at the end of each line's own array and not at the cycle count.
    prepare(circles, 100);
    circles.m_circle.Add({0, 50, 0xFF, 0, 3});
    circles.m_circle.Add({10, 60, 0xFF, 0, 3});
    circles.Draw(dc);
    EXPECT_EQ(dc.opsOf(gfx::OpKind::Ellipse).size(), 2u);
    EXPECT_FALSE(circles.InSelectRange({50, 60}));

    TIndexAmericaLine us(fx.owner);
    prepare(us, 100);
    us.LineColor = 0x404040;
    us.m_nKLineWidth = 6;
    us.m_america.Add({40, 80, 60, 0});
    dc.clear();
    us.Draw(dc);
    ASSERT_EQ(dc.opsOf(gfx::OpKind::PolyPolyline).size(), 1u);
    EXPECT_EQ(dc.opsOf(gfx::OpKind::PolyPolyline)[0].state.pen.color, 0x404040u);
    EXPECT_FALSE(us.InSelectRange({40, 60}));

    TIndexCandleLine candles(fx.owner);
    prepare(candles, 100);
    candles.m_candle.assign(bars.begin(), bars.begin() + 2);
    candles.m_nKLineWidth = 5;
    candles.m_data.SetLength(100);
    // Codes 1 and 2 print L and L+. The first starts 1 pixel left of its bar at x 0, the second 2
    // pixels left of x 10, which gives 8.
    candles.m_data[0] = 1;
    candles.m_data[1] = 2;
    dc.clear();
    candles.Draw(dc);
    EXPECT_EQ(dc.opsOf(gfx::OpKind::Rectangle).size(), 2u);
    const auto letters = dc.opsOf(gfx::OpKind::TextOut);
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[0].text, "L");
    EXPECT_EQ(letters[0].points[0], (gfx::Point{-1, 150}));
    EXPECT_EQ(letters[1].text, "L+");
    EXPECT_EQ(letters[1].points[0], (gfx::Point{8, 150}));  // twice as far from the centre
}

TEST_F(IndexLines, SignalLettersStackByTheirCode) {
    // Code -3 takes room with the flag set and none without it; the fractional code 2.5 takes
    // none.
    EXPECT_DOUBLE_EQ(TIndexBSLine::GetBSTextHight(true, -3), 3.5);
    EXPECT_DOUBLE_EQ(TIndexBSLine::GetBSTextHight(false, -3), 0);
    EXPECT_DOUBLE_EQ(TIndexBSLine::GetBSTextHight(false, 2.5), 0);
    EXPECT_DOUBLE_EQ(TIndexBSLine::GetBSTextHight(false, 2), 1.8);
    // With letter height 12, code 3 stacks below the low at 200: C half a letter down at 206, L a
    // full letter further at 218. Code -3 mirrors this above the high at 100, its first letter
    // landing at 70. The outermost letter comes first in the list.
    const auto three = TIndexBSLine::Letters(3, 100, 200, 12);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_STREQ(three[0].text, "L");
    EXPECT_EQ(three[0].y, 218);
    EXPECT_STREQ(three[1].text, "C");
    EXPECT_EQ(three[1].y, 206);
    const auto minus3 = TIndexBSLine::Letters(-3, 100, 200, 12);
    EXPECT_EQ(minus3[0].y, 100 - 24 - 6);
    EXPECT_TRUE(TIndexBSLine::Letters(0.5, 100, 200, 12).empty());

    TIndexBSLine bs(fx.owner);
    bs.SetBSDataLength(2);
    bs.BSData()[0] = {50, 100, 200, 3};
    // Asking for length 0 keeps both entries, so the first is still drawn; the second, never
    // filled in, adds no letter.
    bs.SetBSDataLength(0);
    EXPECT_EQ(bs.BSData().size(), 2u);
    bs.Draw(dc);
    const int h = bs.YOff(dc);
    const auto drawn = dc.opsOf(gfx::OpKind::TextOut);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].points[0].y, 200 + h / 2);
    EXPECT_FALSE(bs.InSelectRange({50, 200}));
    bs.AddIndex(139);
    bs.AddIndex(140);
    bs.DelIndex(139);
    bs.DelIndex(7);
    EXPECT_EQ(bs.IndexList(), (std::vector<int>{140}));
}

// Many bars to a pixel column: the volume bars, base-line bars and solid
// lines leave out what later bars hide and points inside a column, and must
// leave the same pixels as drawing every bar in turn (the plain way, below).
TEST_F(IndexLines, CrowdedColumnsLeaveThePixelsOfDrawingEveryBar) {
    const gfx::Color drop = *fx.scheme.colorSlot("HQC_KLINEDROP"), rise = *fx.scheme.colorSlot("HQC_KLINERISE");
    const gfx::Color up = *fx.scheme.colorSlot("HQC_PRICEUP");
    struct Case {
        int barsPerColumn;
        gfx::Rop2 rop;
    } cases[] = {{1, gfx::Rop2::Copy}, {3, gfx::Rop2::Copy}, {7, gfx::Rop2::Copy}, {5, gfx::Rop2::NotXor}};
    // Under Copy the last stroke in a column wins, but under NotXor painting a stroke twice
    // restores the pixels, so leaving out a covered bar there would change the picture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barsPerColumn);
        const int n = 60 * c.barsPerColumn;
        KDataArray many(static_cast<std::size_t>(n));
        std::uint32_t seed = 7;
        // The fixed seed makes a failure repeat with the same bars. The shift drops the low bits,
        // which repeat soonest in such a generator.
        auto next = [&](int m) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(m));
        };
        for (int i = 0; i < n; ++i) {
            // Whole division puts neighbours in one column: at 3 bars a column, bars 0 to 2 get x
            // 10 and bars 3 to 5 get x 11.
            many[i].XPos = 10 + i / c.barsPerColumn;
            many[i].bRise = next(2) == 0;
        }
        TIndexVolumeLine vol(fx.owner);
        TIndexBarLine bars2(fx.owner);
        TIndexNormalLine line(fx.owner);
        for (TIndexKLine* l : std::initializer_list<TIndexKLine*>{&vol, &bars2, &line}) {
            l->VC = &vc;
            l->m_klinedata = &many;
            l->CycleCount = n;
            l->m_rcGlyph = {0, 0, 80, 100};
            l->LineColor = 0x2080F0;
        }
        vol.m_nKLineWidth = 1;
        vol.m_data.SetLength(n);
        line.m_data.SetLength(n);
        for (int i = 0; i < n; ++i) {
            vol.m_data[i] = next(101);  // 100 is the base: an empty bar
            line.m_data[i] = next(100);
            // Heights grow downwards, so a bar ending at 40 over the base 50 is positive, one at
            // 60 negative and one at 50 zero.
            const int v = next(100);
            bars2.m_macdbar.Add({many[i].XPos, 50, v, double(v < 50 ? 1 : (v > 50 ? -1 : 0))});
        }

        gfx::Bitmap fast(80, 100, 0xFFFFFF), plain(80, 100, 0xFFFFFF);
        {
            gfx::ImageCanvas dc(fast);
            dc.setRop2(c.rop);
            vol.Draw(dc);
            bars2.Draw(dc);
            line.Draw(dc);
        }
        {
            gfx::ImageCanvas dc(plain);
            dc.setRop2(c.rop);
            auto stroke = [&](gfx::Color col, int x, int y0, int y1) {
                dc.setPen(gfx::Pen::solid(col));
                dc.moveTo({x, y0});
                dc.lineTo({x, y1});
            };
            for (int i = 0; i < n; ++i)
                stroke(many[i].bRise ? rise : drop, many[i].XPos, 100, vol.m_data[i]);
            for (int i = 0; i < n; ++i)
                stroke(bars2.m_macdbar[i].Value > 0 ? up : drop, bars2.m_macdbar[i].X, 50, bars2.m_macdbar[i].YValue);
            std::vector<gfx::Point> pts;
            for (int i = 0; i < n; ++i)
                pts.push_back({many[i].XPos, line.m_data[i]});
            dc.setPen(gfx::Pen::solid(0x2080F0));
            dc.polyline(pts);
        }
        int differ = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 80; ++x)
                differ += fast.pixel(x, y) != plain.pixel(x, y);
        EXPECT_EQ(differ, 0);
    }
}

}  // namespace
}  // namespace widgets::test
