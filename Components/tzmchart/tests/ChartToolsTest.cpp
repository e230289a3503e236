// Selection frames, mark texts, the series of a gesture, rubber bands and the
// ruler, through the recording canvas on a drawn chart.
#include "Components/tzmchart/uZrZMChart.h"
#include "core/format/ZrFormat.h"
#include "platform/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace tzmchart {
namespace {

using ChartToolsTS = TSeriesStyle;
using gfx::OpKind;

struct ChartToolsFixture {
    TZMChartCore c;
    gfx::RecordingCanvas ca{600, 400};
    gfx::RecordingCanvas tool{600, 400};
    std::vector<std::string> asked;
    std::string answer;
    ChartToolsFixture() {
        c.GB().InputBox = [this](const std::string& caption, const std::string& prompt, const std::string& def) {
            asked.push_back(caption + "|" + prompt + "|" + def);
            return answer.empty() ? def : answer;
        };
    }
    void series(const std::string& name, ChartToolsTS style, const std::vector<double>& values,
                TImgPosition ip = TImgPosition::ipTop) {
        c.AddSeries(name, ip, TAxisPosition::apLeft, style, 0x123456, 0x654321, false);
        for (std::size_t i = 0; i < values.size(); ++i)
            c.AddSeriesData(name, double(i), values[i], std::to_string(i), false);
    }
    void draw() { c.Draw(ca); }
    TZrSeries& se(int i) { return c.AllSe()[i]; }
    TAllImg& img() { return c.AllImg(); }
    // Rectangles drawn on the tool overlay, with their pen colour.
    std::vector<std::pair<gfx::Rect, gfx::Color>> rects() const {
        std::vector<std::pair<gfx::Rect, gfx::Color>> out;
        for (const auto& op : tool.opsOf(OpKind::Rectangle))
            out.emplace_back(op.rect, op.state.pen.color);
        return out;
    }
};

TEST(ChartTools, SelectionFramesPointsInsideTheAreaAndClearsInWhite) {
    ChartToolsFixture f;
    f.series("a", ChartToolsTS::ssLine, {1, 5, 3, 2});
    f.draw();
    TChartZm& c = f.c.Chart();
    // Nothing selected draws nothing.
    f.img().DrawSelectImg(f.tool);
    EXPECT_TRUE(f.tool.ops().empty());

    c.SelectImg = {TSelectType::stSeries, 0, {}, {}, {}};
    f.img().DrawSelectImg(f.tool);
    const TImg& area = f.img().Img[0];
    std::size_t inside = 0;
    for (const gfx::Point& p : f.se(0).Pts) {
        const gfx::Rect sq{p.x - 3, p.y - 3, p.x + 4, p.y + 4};
        inside +=
            sq.left > area.Left && sq.right < area.Left + area.Width && sq.top > area.Top() && sq.bottom < area.Bottom;
    }
    const auto drawn = f.rects();
    ASSERT_EQ(drawn.size(), inside);
    ASSERT_GT(inside, 0u);
    for (const auto& [r, colour] : drawn) {
        EXPECT_EQ(r.width(), 7);
        EXPECT_EQ(colour, 0xFFFF00u);  // aqua
    }

    f.tool.clear();
    f.img().ClearSelectImg(f.tool);
    // Clearing has no vertical test, so it covers at least every square drawn.
    EXPECT_GE(f.rects().size(), drawn.size());
    for (const auto& [r, colour] : f.rects())
        EXPECT_EQ(colour, 0xFFFFFFu);
    EXPECT_EQ(c.SelectImg.Style, TSelectType::stNil);

    // Any other element: its rectangle in the axis colour.
    f.tool.clear();
    c.AxisColor = 0x0000FF;
    c.SelectImg = {TSelectType::stLegend, 0, {10, 20, 50, 60}, {}, {}};
    f.img().DrawSelectImg(f.tool);
    ASSERT_EQ(f.rects().size(), 1u);
    EXPECT_EQ(f.rects()[0].first, (gfx::Rect{10, 20, 50, 60}));
    EXPECT_EQ(f.rects()[0].second, 0x0000FFu);
    // A series index out of range draws nothing.
    f.tool.clear();
    c.SelectImg = {TSelectType::stSeries, 7, {}, {}, {}};
    f.img().DrawSelectImg(f.tool);
    EXPECT_TRUE(f.tool.ops().empty());
}

TEST(ChartTools, MarkTextAsksForThePointUnderThePointerAndCutsAt20) {
    ChartToolsFixture f;
    f.series("a", ChartToolsTS::ssLine, {1, 5, 3, 2});
    f.draw();
    const gfx::Point p = f.se(0).Pts.at(1);
    // Within 2 pixels: hit; the prompt names the series and the point.
    f.answer = "一二三四五六七八九十一二三四五六七八九十extra";
    EXPECT_TRUE(f.img().AddMarkText(p.x + 2, p.y - 2));
    ASSERT_EQ(f.asked.size(), 1u);
    EXPECT_EQ(f.asked[0], "标注|请输入标注(20字节):a(1,5)|");
    EXPECT_EQ(f.se(0).Data[1].Text, "一二三四五六七八九十一二三四五六七八九十");
    // An unchanged answer leaves the point as it is.
    f.se(0).Data[1].Text = "keep";
    f.answer.clear();
    EXPECT_TRUE(f.img().AddMarkText(p.x, p.y));
    EXPECT_EQ(f.se(0).Data[1].Text, "keep");
    // 3 pixels away, outside the plot's x range, or in a hidden series: no hit.
    f.asked.clear();
    EXPECT_FALSE(f.img().AddMarkText(p.x + 3, p.y));
    EXPECT_FALSE(f.img().AddMarkText(f.c.Chart().AxisX1, p.y));
    f.se(0).Visible = false;
    EXPECT_FALSE(f.img().AddMarkText(p.x, p.y));
    EXPECT_TRUE(f.asked.empty());
}

TEST(ChartTools, AllMarkOnlyForShortenedVerticalLabels) {
    ChartToolsFixture f;
    f.series("a", ChartToolsTS::ssLine, {1, 5, 3});
    f.draw();
    TAxisBottom& ab = f.c.AxBottom();
    f.se(0).cData.at(1).MarkRc = {100, 300, 110, 360};
    f.se(0).cData.at(1).Mark = "a long category label";
    ab.MaxMarkLength = 4;
    ab.XLabelAngle = 90;
    EXPECT_EQ(f.img().GetAllMark(105, 330), "a long category label");
    EXPECT_EQ(f.img().GetAllMark(0, 0), "");  // unwritten labels have no box
    ab.XLabelAngle = 0;
    EXPECT_EQ(f.img().GetAllMark(105, 330), "");
    ab.XLabelAngle = 90;
    ab.MaxMarkLength = 0;
    EXPECT_EQ(f.img().GetAllMark(105, 330), "");
}

TEST(ChartTools, ListSeIdTakesTheSeriesOfTheStartArea) {
    ChartToolsFixture f;
    f.series("top1", ChartToolsTS::ssLine, {1, 2, 3});
    f.series("bottom", ChartToolsTS::ssLine, {1, 2, 3}, TImgPosition::ipBottom);
    f.series("top2", ChartToolsTS::ssBar, {1, 2, 3});
    f.draw();
    ASSERT_EQ(f.img().Img.size(), 2u);
    const TImg& bottomArea = f.img().Img[1];
    TChartZm& c = f.c.Chart();
    struct Case {
        TTool tool;
        int y;
        std::vector<std::string> ids;
    };
    const int topY = f.img().Img[0].Top() + 2, bottomY = bottomArea.Bottom - 2;
    const std::string t1 = std::to_string(f.se(0).ID), b = std::to_string(f.se(1).ID), t2 = std::to_string(f.se(2).ID);
    for (const Case& k : std::vector<Case>{{TTool::AddLine, topY, {t1, t2}},
                                           {TTool::AddHLine, bottomY, {b}},
                                           {TTool::AddText, bottomY, {b}},
                                           // Not a drawing tool, or outside every area: the first series.
                                           {TTool::Delete, bottomY, {t1}},
                                           {TTool::AddRect, -50, {t1}}}) {
        c.Y1 = k.y;
        std::vector<std::string> ids;
        f.img().GetListSeID(k.tool, ids);
        EXPECT_EQ(ids, k.ids) << int(k.tool);
    }
}

TEST(ChartTools, RubberBandErasesThePreviousShapeExceptOnTheFirstMove) {
    ChartToolsFixture f;
    f.series("a", ChartToolsTS::ssLine, {1, 2, 3});
    f.draw();
    TChartZm& c = f.c.Chart();
    c.x1 = 100;
    c.Y1 = 100;
    c.x2 = ChartNone;
    // Without the button down nothing is drawn.
    f.img().ChartMouseMove(150, 150, TTool::AddRect, f.tool);
    EXPECT_TRUE(f.tool.ops().empty());
    c.MouseDown = true;
    f.img().ChartMouseMove(150, 150, TTool::AddRect, f.tool);
    ASSERT_EQ(f.rects().size(), 1u);
    EXPECT_EQ(f.rects()[0], std::make_pair(gfx::Rect{100, 100, 150, 150}, gfx::Color(0)));
    f.tool.clear();
    f.img().ChartMouseMove(170, 120, TTool::AddRect, f.tool);
    ASSERT_EQ(f.rects().size(), 2u);
    EXPECT_EQ(f.rects()[0], std::make_pair(gfx::Rect{100, 100, 150, 150}, gfx::Color(0xFFFFFF)));
    EXPECT_EQ(f.rects()[1], std::make_pair(gfx::Rect{100, 100, 170, 120}, gfx::Color(0)));

    // A vertical band runs to the area's bottom; a vertical line follows x.
    const TImg& area = f.img().Img[0];
    c.x2 = ChartNone;
    f.tool.clear();
    f.img().ChartMouseMove(170, 120, TTool::AddVRect, f.tool);
    EXPECT_EQ(f.rects().at(0).first, (gfx::Rect{100, 100, 170, area.Bottom}));
    c.x2 = ChartNone;
    f.tool.clear();
    f.img().ChartMouseMove(130, 120, TTool::AddVLine, f.tool);
    const auto lines = f.tool.opsOf(OpKind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, (std::vector<gfx::Point>{{130, 100}, {130, area.Bottom}}));
    // Tools without a shape draw nothing but still erase nothing new.
    c.x2 = ChartNone;
    f.tool.clear();
    f.img().ChartMouseMove(130, 120, TTool::Move, f.tool);
    EXPECT_TRUE(f.tool.ops().empty());
}

TEST(ChartTools, RulerShowsValuesAtThePointerAndErasesThePreviousOne) {
    ChartToolsFixture f;
    f.series("a", ChartToolsTS::ssSpLine, {10, 20, 30, 40, 50, 60});
    f.draw();
    TChartZm& c = f.c.Chart();
    const int x = (c.AxisX1 + c.AxisX2) / 2, y = (c.AxisY1 + c.AxisY2) / 2;
    EXPECT_EQ(f.img().MouseMoveNoDown(x, y, TTool::Rule, f.tool), TAllImg::TCursorKind::Default);
    const auto texts = f.tool.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], core::format::FormatFloat("#0.####", f.c.AllSe().GetDatax(x)));
    EXPECT_EQ(texts[1],
              core::format::FormatFloat("#0.####", f.c.AllSe().GetDatay(y, f.c.AllAx().Axis[0], f.img().Img[0])));
    EXPECT_EQ(c.x1, x);
    EXPECT_EQ(c.Y1, y);
    // Dotted lines through the pointer across the frame.
    bool across = false;
    for (const auto& op : f.tool.opsOf(OpKind::Polyline))
        across |= op.points == std::vector<gfx::Point>{{c.AxisX1, y}, {c.AxisX2, y}} &&
                  op.state.pen.style == gfx::PenStyle::Dot;
    EXPECT_TRUE(across);
    // The next move first draws the old lines in white.
    f.tool.clear();
    f.img().MouseMoveNoDown(x + 10, y + 10, TTool::Rule, f.tool);
    const auto first = f.tool.opsOf(OpKind::Polyline).at(0);
    EXPECT_EQ(first.points, (std::vector<gfx::Point>{{c.AxisX1, y}, {c.AxisX2, y}}));
    EXPECT_EQ(first.state.pen.color, 0xFFFFFFu);
    // Outside the frame only the erasing happens.
    f.tool.clear();
    f.img().MouseMoveNoDown(0, 0, TTool::Rule, f.tool);
    EXPECT_TRUE(f.tool.texts().empty());
    // The area-size tool near the first area's bottom.
    const int b = f.img().Img[0].Bottom;
    EXPECT_EQ(f.img().MouseMoveNoDown(x, b + 3, TTool::ImgSize, f.tool), TAllImg::TCursorKind::VSplit);
    EXPECT_EQ(f.img().MouseMoveNoDown(x, b + 4, TTool::ImgSize, f.tool), TAllImg::TCursorKind::Default);
}

}  // namespace
}  // namespace tzmchart
