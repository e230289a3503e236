// User drawings: anchoring, visibility with their series, selection, notes
// growing round their text, band limits, the overlay and the arrow samples.
#include "Components/tzmchart/uZrZMChart.h"
#include "platform/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace tzmchart {
namespace {

using ChartFeatureTS = TSeriesStyle;
using gfx::OpKind;

struct ChartFeatureTestChart : TZMChartCore {
    gfx::RecordingCanvas ca{600, 400};
    gfx::RecordingCanvas tool{600, 400};
    ChartFeatureTestChart() {
        SetCanvases(&ca, &tool);
        series("a", ChartFeatureTS::ssLine, {1, 5, 3, 2, 4, 6, 2, 3});
        Redraw();
    }
    void series(const std::string& name, ChartFeatureTS style, const std::vector<double>& values) {
        AddSeries(name, TImgPosition::ipTop, TAxisPosition::apLeft, style, 0x123456, 0x654321, false);
        for (std::size_t i = 0; i < values.size(); ++i)
            AddSeriesData(name, double(i), values[i], std::to_string(i), false);
    }
    TZrAllFeature& fe() { return AllImg().AllFeature; }
    // Adds a feature over the given pixels and anchors it in data.
    TFeature& add(TTool t, int x1, int y1, int x2, int y2) {
        const int i = fe().AddFeature({std::to_string(AllSe()[0].ID)}, t, Chart().Font);
        TFeature& f = *fe().Feature[std::size_t(i)];
        AllImg().GetFeaturePosition(i);
        AllImg().DrawCurrentFeature(i, x1, y1, x2, y2, TTool::Move, ca, tool);
        return f;
    }
    const TImg& img() { return AllImg().Img.at(0); }
};

TEST(ChartFeature, HiddenSeriesHideTheirFeaturesAndDeletedOnesStayGone) {
    ChartFeatureTestChart c;
    c.series("b", ChartFeatureTS::ssLine, {2, 3, 4, 5, 4, 3, 2, 1});
    c.Redraw();
    TFeature& f = c.add(TTool::AddRect, 150, 100, 200, 150);
    c.AllImg().FeaturePixels(f);
    EXPECT_EQ(f.x1, 150);
    c.Redraw();
    EXPECT_TRUE(f.Visible);
    c.ShowSeries("a", false);
    c.Redraw();
    EXPECT_FALSE(f.Visible);
    c.ShowSeries("a", true);
    c.Redraw();
    EXPECT_TRUE(f.Visible);
    // Pixels follow the data after a zoom.
    const int before = f.x1;
    c.MouseWheelUp((c.Chart().AxisX1 + c.Chart().AxisX2) / 2, 100);
    EXPECT_NE(f.x1, before);
    // A deleted feature does not come back with its series.
    c.fe().DeleteFeature(0);
    c.Redraw();
    EXPECT_FALSE(f.Visible);
}

TEST(ChartFeature, LinesAreHitNearTheSegmentBoxesAnywhereWithin5Pixels) {
    ChartFeatureTestChart c;
    c.add(TTool::AddLine, 100, 100, 200, 200);
    c.add(TTool::AddRect, 300, 100, 350, 150);
    struct Case {
        int x, y, expect;
    };
    const Case cases[] = {
        {150, 150, 0},          // on the line
        {195, 105, ChartNone},  // in the line's box, far from it
        {296, 96, 1},           // 4 pixels outside the rectangle's corner
        {294, 100, ChartNone},  // 6 pixels outside
        {325, 125, 1},          // inside
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.fe().SelectFeature(k.x, k.y), k.expect) << k.x << "," << k.y;
}

TEST(ChartFeature, NoteGrowsBy11StepsAndEqualXFirstTakes101) {
    ChartFeatureTestChart c;
    TFeature& f = c.add(TTool::AddText, 200, 100, 204, 104);
    ASSERT_TRUE(c.fe().EdtFeatureText.Visible);
    c.fe().SelectFeatureID = 0;
    c.fe().EdtFeatureText.Text = "note";
    c.fe().EdtFeatureText.Bounds = {0, 0, 60, 30};
    const double cx = (f.dx1 + f.dx2) / 2;
    c.AllImg().SetTextFeature(c.ca, c.tool, TTool::Select);
    EXPECT_EQ(f.Text, "note");
    EXPECT_FALSE(c.fe().EdtFeatureText.Visible);
    EXPECT_EQ(c.fe().SelectFeatureID, ChartNone);
    // Wider than the editor, grown about the centre.
    EXPECT_GT(std::abs(c.AllSe().Getx(-1, f.dx2) - c.AllSe().Getx(-1, f.dx1)), 60);
    EXPECT_NEAR((f.dx1 + f.dx2) / 2, cx, 1e-9);

    // Equal x values first become x and 1.01 x.
    TFeature& g = c.add(TTool::AddText, 300, 100, 300, 110);
    g.dx1 = g.dx2 = 4;
    c.fe().SelectFeatureID = 1;
    c.fe().EdtFeatureText = {true, "n", {0, 0, 0, 0}};  // any extent passes 0 at once
    c.AllSe().GB.Chart();
    c.AllImg().SetTextFeature(c.ca, c.tool, TTool::Select);
    EXPECT_DOUBLE_EQ(g.dx1, 4);
    EXPECT_DOUBLE_EQ(g.dx2, 4.04);
}

TEST(ChartFeature, NoteWhoseExtentStaysZeroStopsGrowing) {
    ChartFeatureTestChart c;
    TFeature& f = c.add(TTool::AddText, 200, 100, 204, 104);
    f.dx1 = f.dx2 = 0;  // 1.01 x 0 and 1.1 keep a zero span
    c.fe().SelectFeatureID = 0;
    c.fe().EdtFeatureText = {true, "x", {0, 0, 60, 30}};
    c.AllImg().SetTextFeature(c.ca, c.tool, TTool::Select);  // returns
    EXPECT_EQ(f.dx1, 0);
    EXPECT_EQ(f.dx2, 0);
    EXPECT_EQ(f.Text, "x");
}

TEST(ChartFeature, BandMovedPastTheRightEdgeComesBackAndResizeStops) {
    ChartFeatureTestChart c;
    TFeature& f = c.add(TTool::AddVRect, 300, 0, 340, 0);
    const TImg& im = c.img();
    TChartZm& ch = c.Chart();
    c.fe().SelectFeatureID = 0;
    auto startDrag = [&](int handle, int mx) {
        ch.rcIndex = handle;
        ch.x1 = f.x1;
        ch.Y1 = f.y1;
        ch.x2 = f.x2;
        ch.Y2 = f.y2;
        ch.mx = mx;
        ch.my = 50;
    };
    startDrag(-1, 320);
    const int right = im.Left + im.Width;
    c.AllImg().EditArea(c.tool, f, 320 + (right - 340) + 30, 50, c.ca);  // past the edge
    EXPECT_GT(std::max(f.x1, f.x2), right);
    c.AllImg().EditArea(c.tool, f, 320 + (right - 340) + 40, 50, c.ca);  // put back, not moved
    EXPECT_EQ(std::max(f.x1, f.x2), right - 1);
    EXPECT_EQ(std::abs(f.x2 - f.x1), 40);

    startDrag(3, 0);
    c.AllImg().EditArea(c.tool, f, right + 50, 50, c.ca);
    EXPECT_EQ(f.x2, right);
}

TEST(ChartFeature, SelectedFeatureDrawsOnTheOverlay) {
    ChartFeatureTestChart c;
    c.add(TTool::AddRect, 150, 100, 200, 150);
    c.fe().SelectFeatureID = 0;
    c.Tool = TTool::Select;
    c.ca.clear();
    c.tool.clear();
    c.AllImg().DrawFeature(c.ca, c.tool, TTool::Select);
    auto rects = [](const gfx::RecordingCanvas& k) {
        int n = 0;
        for (const auto& op : k.opsOf(OpKind::Rectangle))
            n += op.rect == gfx::Rect{150, 100, 200, 150} || std::abs(op.rect.left - 150) <= 1;
        return n;
    };
    EXPECT_EQ(rects(c.ca), 0);
    EXPECT_GE(rects(c.tool), 1);
    // Unselected, it is ANDed onto the chart.
    c.fe().SelectFeatureID = ChartNone;
    c.ca.clear();
    c.AllImg().DrawFeature(c.ca, c.tool, TTool::Select);
    const auto ops = c.ca.opsOf(OpKind::Rectangle);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back().state.rop, gfx::Rop2::And);
}

TEST(ChartFeature, ArrowSamples) {
    gfx::RecordingCanvas ca(900, 20);
    TZrAllFeature::DrawArrows(ca);
    const auto lines = ca.opsOf(OpKind::Polyline);
    // 15 samples, each 60 pixels along y 9.
    std::vector<int> starts;
    for (const auto& op : lines)
        if (op.points.size() == 2 && op.points[0].y == 9 && op.points[1].y == 9 &&
            op.points[1].x - op.points[0].x == 60)
            starts.push_back(op.points[0].x);
    ASSERT_EQ(starts.size(), 15u);
    for (std::size_t i = 0; i < starts.size(); ++i)
        EXPECT_EQ(starts[i], int(i) * 60);
    // Solid heads are triangles: asRightSolid, asLeftSolid, and both ends of asSolid.
    EXPECT_EQ(ca.opsOf(OpKind::Polygon).size(), 4u);
}

// Under a solid head a thick line is whitened round the tip and redrawn
// only inside the head's triangle (in device pixels, within the clip the
// caller had), before the head is filled; the caller's clip comes back.
TEST(ChartFeature, ThickLineUnderASolidHeadIsClippedToIt) {
    gfx::RecordingCanvas ca(300, 120);
    ca.setViewportOrg({5, 7});
    const gfx::Region callerClip(gfx::Rect{0, 0, 150, 120});
    ca.setClipRegion(callerClip);
    TFeature f;
    f.ArrowStyle = TArrowStyle::asRightSolid;
    const gfx::Point a{20, 50}, b{150, 50};
    f.DrawArrowHeads(ca, a, b, 0x0000FF, 6);
    std::vector<OpKind> kinds;
    for (const auto& op : ca.ops())
        kinds.push_back(op.kind);
    ASSERT_EQ(kinds, (std::vector<OpKind>{OpKind::FillRect, OpKind::Polyline, OpKind::Polygon}));
    const auto& white = ca.ops()[0];
    EXPECT_EQ(white.brush.color, 0xFFFFFFu);
    EXPECT_EQ(white.rect, (gfx::Rect{b.x - 6, b.y - 6, b.x + 7, b.y + 7}));
    const auto& redraw = ca.ops()[1];
    EXPECT_EQ(redraw.state.pen.width, 6);
    EXPECT_EQ(redraw.points, (std::vector<gfx::Point>{a, b}));
    ASSERT_TRUE(redraw.state.hasClip);
    // The head's triangle in device pixels, cut at the caller's right edge 150.
    const auto& head = ca.ops()[2];
    std::vector<gfx::Point> device;
    for (const gfx::Point& p : head.points)
        device.push_back({p.x + 5, p.y + 7});
    gfx::Region expect = gfx::Region::polygon(device);
    expect.intersect(callerClip);
    EXPECT_TRUE(redraw.state.clip.samePixels(expect));
    EXPECT_FALSE(redraw.state.clip.isEmpty());
    EXPECT_TRUE(ca.hasClip());
    EXPECT_TRUE(ca.clipRegion().samePixels(callerClip));

    // A one-pixel line needs none of it.
    gfx::RecordingCanvas thin(300, 120);
    f.DrawArrowHeads(thin, a, b, 0x0000FF, 1);
    ASSERT_EQ(thin.ops().size(), 1u);
    EXPECT_EQ(thin.ops()[0].kind, OpKind::Polygon);
    EXPECT_FALSE(thin.hasClip());
}

}  // namespace
}  // namespace tzmchart
