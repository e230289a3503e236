// The chart lines and their manager: order and ownership, zero filtering,
// circles and high-low bars, candles, selection marks, and lines told to
// draw more entries than they hold.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/RecordingCanvas.h"
#include "widgets/chart/ChartLines.h"
#include "widgets/report/tests/ReportTestKit.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

struct Lines : ::testing::Test {
    OwnerFixture fx{400, 300, true};
    TVirtualCoordinate vc;
    gfx::RecordingCanvas dc{1200, 300};
    void SetUp() override {
        vc.SetMapOfWindow(0, 100, 1000, 100);
        vc.SetAxisInfo(100, 100, 0, 0);  // 0.1 values per pixel on X, 1 pixel per value on Y
    }
    int marks() {
        int n = 0;
        for (const gfx::RecordedOp& op : dc.ops())
            n += op.state.rop == gfx::Rop2::NotXor;
        return n / 6;  // a mark is six strokes
    }
};

// Counts its paints; tells when it is freed.
class Probe : public TLine {
public:
    Probe(std::vector<std::uint32_t>* drawn, bool* freed) : TLine(nullptr), drawn_(drawn), freed_(freed) {}
    ~Probe() override {
        if (freed_)
            *freed_ = true;
    }
    void Draw(gfx::Canvas&) override { drawn_->push_back(ID); }

private:
    std::vector<std::uint32_t>* drawn_;
    bool* freed_;
};

TEST_F(Lines, TheManagerDrawsInAddingOrderAndFreesOnlyWhatItOwns) {
    std::vector<std::uint32_t> drawn;
    bool freed2 = false, freed10 = false, freedDup = false;
    TLineMgr mgr;
    ASSERT_TRUE(mgr.AddLine(2, new Probe(&drawn, &freed2), true, false));
    ASSERT_TRUE(mgr.AddLine(10, new Probe(&drawn, &freed10), true, true));
    Probe dup(&drawn, &freedDup);
    EXPECT_FALSE(mgr.AddLine(2, &dup, true, false));
    EXPECT_EQ(mgr.LineCount(), 2);
    mgr.Draw(dc);
    EXPECT_EQ(drawn, (std::vector<std::uint32_t>{2, 10}));
    mgr.SetLineVisibleByID(2, false);
    EXPECT_FALSE(mgr.IsLineVisibleByOrder(0));
    EXPECT_FALSE(mgr.IsLineVisibleByID(77));
    EXPECT_EQ(mgr.GetLineByOrder(2), nullptr);

    TLine* kept = mgr.GetLineByID(2);
    mgr.RemoveLine(2);
    EXPECT_FALSE(freed2);
    delete kept;
    mgr.RemoveLine(10);
    EXPECT_TRUE(freed10);
    EXPECT_EQ(mgr.LineCount(), 0);
}

TEST_F(Lines, TheZeroFilterLeavesOutZerosAndMarksFallOnEvery8thPoint) {
    TMinuteLine line(fx.owner);
    line.VC = &vc;
    line.IsFilterZeroPoint = true;
    line.m_data[0] = 5;
    line.m_data[1] = 0;
    line.m_data[2] = 6;
    line.m_nLength = 3;
    line.Draw(dc);
    const auto polys = dc.opsOf(gfx::OpKind::Polyline);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].points, (std::vector<gfx::Point>{{0, 95}, {20, 94}}));

    dc.clear();
    line.IsFilterZeroPoint = false;
    for (int i = 0; i < 100; ++i)
        line.m_data[static_cast<std::size_t>(i)] = 50;
    line.m_nLength = 100;
    line.Selected = true;
    EXPECT_EQ(line.MarkStep(), 8);
    line.Draw(dc);
    EXPECT_EQ(marks(), 13);  // points 0, 8, ..., 96
    // A length past the array is held to it.
    line.m_nLength = 5000;
    line.Draw(dc);
    EXPECT_TRUE(line.InSelectRange({15, 50}));  // halfway between two points at 50
    EXPECT_FALSE(line.InSelectRange({15, 56}));
}

TEST_F(Lines, CirclesAreDashesOrRingsOfAtMostRadius5) {
    TCircleLine line(fx.owner);
    line.VC = &vc;
    line.m_data.Add({10, 20, 0x0000FF, 0, 0});
    line.m_data.Add({20, 40, 0x00FF00, 0, 9});
    line.m_data.Add({30, 40, 0x00FF00, 0, 3});
    line.m_nLen = 50;  // more than the array holds
    line.Draw(dc);
    const auto dashes = dc.opsOf(gfx::OpKind::Polyline);
    ASSERT_EQ(dashes.size(), 1u);
    EXPECT_EQ(dashes[0].points, (std::vector<gfx::Point>{{10, 20}, {11, 20}}));
    EXPECT_EQ(dashes[0].state.pen.color, 0x0000FFu);
    const auto rings = dc.opsOf(gfx::OpKind::Ellipse);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].rect, (gfx::Rect{15, 35, 25, 45}));
    EXPECT_TRUE(rings[0].state.brush.isNull());
    EXPECT_TRUE(line.InSelectRange({20, 44}));  // 10 pixels a bar: entry 1
    EXPECT_FALSE(line.InSelectRange({20, 46}));
    EXPECT_FALSE(line.InSelectRange({70, 40}));  // past the entries held
}

TEST_F(Lines, HighLowBarsAndCandlesStayInsideTheirArrays) {
    TAmericanLine us(fx.owner);
    us.VC = &vc;
    us.m_data.Add({10, 30, 20, 100});
    us.m_nLen = 40;
    us.m_nLineWidth = 3;
    us.Draw(dc);
    ASSERT_EQ(dc.opsOf(gfx::OpKind::PolyPolyline).size(), 1u);
    EXPECT_EQ(dc.opsOf(gfx::OpKind::PolyPolyline)[0].counts, (std::vector<int>{2, 2}));
    EXPECT_TRUE(us.InSelectRange({101, 15}));
    EXPECT_FALSE(us.InSelectRange({300, 15}));

    KDataArray bars(3);
    for (int i = 0; i < 3; ++i)
        bars[static_cast<std::size_t>(i)] = {10, 60, 40, 40, true, true, 100 + 10 * i, 0};  // open = close
    TKLine k(fx.owner);
    k.VC = &vc;
    k.m_pdata = &bars;
    k.m_nLen = 500;
    k.m_nKLineWidth = 5;
    dc.clear();
    k.DrawFast(dc);
    const auto bodies = dc.opsOf(gfx::OpKind::Rectangle);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0].rect, (gfx::Rect{98, 40, 103, 41}));  // one pixel tall
    EXPECT_TRUE(k.InSelectRange({100, 40}));
    EXPECT_FALSE(k.InSelectRange({100, 41}));
    EXPECT_FALSE(k.InSelectRange({200, 40}));
    dc.clear();
    k.Draw(dc);
    EXPECT_EQ(dc.opsOf(gfx::OpKind::PolyPolygon).size(), 1u);
    // Width 1: rows only.
    k.m_nKLineWidth = 1;
    EXPECT_TRUE(k.InSelectRange({110, 12}));
    EXPECT_FALSE(k.InSelectRange({110, 61}));
}

// Three bars share column 50 (more bars than columns), the last one making
// the high; one bar stands alone in column 60. Rows grow downwards:
//   bar   open close high low
//   A      40    45    35   50   falling
//   B      45    38    36   47   rising
//   C      38    30    20   41   rising, the column's high
// The column shows rows 20 (C's high) to 50 (A's low), a wick leaving out
// its end row as every line does, red: the last close (30) stands above
// the first open (40). The line form covers the column's closes, 30 to 45.
TEST_F(Lines, AColumnOfSeveralBarsShowsTheirWholeRange) {
    auto bar = [](int x, int open, int close, int high, int low) {
        const bool red = close <= open;
        return TKLineData{high, low, red ? open : close, red ? close : open, red, true, x, 0};
    };
    KDataArray bars{bar(50, 40, 45, 35, 50), bar(50, 45, 38, 36, 47), bar(50, 38, 30, 20, 41), bar(60, 30, 33, 28, 36)};
    const gfx::Color rise = *fx.scheme.colorSlot("HQC_KLINERISE"), drop = *fx.scheme.colorSlot("HQC_KLINEDROP"),
                     us = *fx.scheme.colorSlot("HQC_KLINEAMERICA"), line = *fx.scheme.colorSlot("HQC_MINUTEPRICE");
    ASSERT_NE(rise, drop);
    struct Case {
        KLineTypes type;
        bool fast;
        gfx::Color ink;
        int top, bottom;  // the column's painted rows, both included
    } cases[] = {
        {KLineTypes::ktCandle, true, rise, 20, 49}, {KLineTypes::ktCandle, false, rise, 20, 49},
        {KLineTypes::ktAmerican, true, us, 20, 49}, {KLineTypes::ktAmerican, false, us, 20, 49},
        {KLineTypes::ktSingle, true, line, 30, 45},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(static_cast<int>(t.type) * 2 + t.fast);
        TKLine k(fx.owner);
        k.VC = &vc;
        k.m_pdata = &bars;
        k.m_nLen = static_cast<int>(bars.size());
        k.m_nKLineWidth = 1;
        k.m_lineType = t.type;
        gfx::Bitmap image(100, 100, 0x123456);
        {
            gfx::ImageCanvas canvas(image);
            t.fast ? k.DrawFast(canvas) : k.Draw(canvas);
        }
        for (int y = t.top; y <= t.bottom; ++y)
            EXPECT_EQ(image.pixel(50, y), t.ink) << "row " << y;
        EXPECT_NE(image.pixel(50, t.top - 1), t.ink);
        EXPECT_NE(image.pixel(50, t.bottom + 1), t.ink);
    }

    // The folded record: first open, last close, the extremes; a lone bar
    // passes unchanged; a column whose last close falls below the first
    // open is a drop.
    KDataArray folded;
    FoldColumns(bars, folded);
    ASSERT_EQ(folded.size(), 2u);
    EXPECT_EQ(folded[0].nHigh, 20);
    EXPECT_EQ(folded[0].nLow, 50);
    EXPECT_EQ(OpenRow(folded[0]), 40);
    EXPECT_EQ(CloseRow(folded[0]), 30);
    EXPECT_TRUE(folded[0].bRed);
    EXPECT_EQ(folded[1].nTop, bars[3].nTop);
    EXPECT_FALSE(folded[1].bRed);
    bars[2] = bar(50, 38, 42, 20, 43);
    FoldColumns(bars, folded);
    EXPECT_FALSE(folded[0].bRed);
    EXPECT_EQ(CloseRow(folded[0]), 42);
}

TEST_F(Lines, NothingWithoutAMapperOrData) {
    TMinuteLine m(fx.owner);
    TVolumeLine v(fx.owner);
    TCircleLine c(fx.owner);
    TAmericanLine a(fx.owner);
    TKLine k(fx.owner);
    TNormalKLine n(fx.owner);
    for (TLine* l : std::initializer_list<TLine*>{&m, &v, &c, &a, &k, &n}) {
        l->Draw(dc);
        EXPECT_FALSE(l->InSelectRange({0, 0}));
        l->VC = &vc;
        l->Draw(dc);
        EXPECT_FALSE(l->InSelectRange({0, 100}));
    }
    EXPECT_TRUE(dc.opsOf(gfx::OpKind::Polyline).empty());
}

}  // namespace
}  // namespace widgets::test
