// The tool buttons' enabling rules and actions, the picture names and the
// metafile of a chart, without a window.
#include "Components/tzmchart/uZrEmfWriter.h"
#include "Components/tzmchart/uZrZMChart.h"
#include "platform/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace tzmchart {
namespace {

using ChartToolbarTS = TSeriesStyle;

struct ChartToolbarTestChart : TZMChartCore {
    gfx::RecordingCanvas ca{600, 400};
    gfx::RecordingCanvas tool{600, 400};
    ChartToolbarTestChart() { SetCanvases(&ca, &tool); }
    void series(const std::string& name, ChartToolbarTS style, const std::vector<double>& values,
                TImgPosition ip = TImgPosition::ipTop) {
        AddSeries(name, ip, TAxisPosition::apLeft, style, 0x123456, 0x654321, false);
        for (std::size_t i = 0; i < values.size(); ++i)
            AddSeriesData(name, double(i), values[i], std::to_string(i), false);
    }
    bool on(int i) const { return BtnTool[std::size_t(i)].Enabled; }
};

TEST(ChartToolbar, TheInitialStateButtonGivesEachSeriesItsOwnStateAfterADelete) {
    ChartToolbarTestChart c;
    c.series("a", ChartToolbarTS::ssBar, {1, 5, 3});
    c.series("b", ChartToolbarTS::ssLine, {2, 4, 6});
    c.series("c", ChartToolbarTS::ssPoint, {3, 3, 3});
    c.AllSe()[2].Visible = false;
    c.Redraw();  // the first draw keeps each series' state
    c.DeleteSeries("a");
    TZrSeries& b = c.AllSe()[0];
    TZrSeries& cc = c.AllSe()[1];
    ASSERT_TRUE(b.FirstState && cc.FirstState);
    b.Style = ChartToolbarTS::ssArea;
    cc.Visible = true;
    c.BtnToolClick(1);  // "初始状态"
    // Before the mend "b" took the state of "a" (a bar) and "c" that of "b" (shown).
    EXPECT_EQ(b.Style, ChartToolbarTS::ssLine);
    EXPECT_TRUE(b.Visible);
    EXPECT_EQ(cc.Style, ChartToolbarTS::ssPoint);
    EXPECT_FALSE(cc.Visible);
    // A series added after the first draw has no state to go back to.
    c.series("d", ChartToolbarTS::ssLine, {1, 2, 3});
    c.AllSe()[2].Style = ChartToolbarTS::ssBar;
    c.BtnToolClick(1);
    EXPECT_EQ(c.AllSe()[2].Style, ChartToolbarTS::ssBar);
}

TEST(ChartToolbar, EnablingRules) {
    {
        ChartToolbarTestChart c;
        c.series("a", ChartToolbarTS::ssLine, {1, 5, 3});
        c.series("b", ChartToolbarTS::ssLine, {2, 4, 6});
        c.SetBtnEnabled({"1", "1", "1", "0"});
        c.Redraw();
        EXPECT_FALSE(c.on(3));  // kept off through the repaint
        EXPECT_TRUE(c.on(2));
        EXPECT_TRUE(c.on(8));
        EXPECT_TRUE(c.on(12));
    }
    {
        // A negative minimum: no multilayer, no area, no logarithm, linear axes.
        ChartToolbarTestChart c;
        c.series("a", ChartToolbarTS::ssLine, {-1, 5, 3});
        c.series("b", ChartToolbarTS::ssLine, {2, 4, 6});
        c.AllAx().Data(TAxisPosition::apLeft, TImgPosition::ipTop).Log = true;
        c.Redraw();
        for (int i : {4, 6, 12})
            EXPECT_FALSE(c.on(i)) << i;
        EXPECT_FALSE(c.AllAx().Data(TAxisPosition::apLeft, TImgPosition::ipTop).Log);
        EXPECT_EQ(c.BtnTool[12].Tag, 0);
    }
    {
        ChartToolbarTestChart c;
        c.series("a", ChartToolbarTS::ssLine, {1, 5, 3});
        c.Redraw();
        EXPECT_FALSE(c.on(8));
        EXPECT_FALSE(c.on(9));
    }
    {
        ChartToolbarTestChart c;
        c.series("p", ChartToolbarTS::ssPie, {1, 5, 3});
        c.series("b", ChartToolbarTS::ssLine, {2, 4, 6});
        c.Redraw();
        for (int i : {0, 8, 9, 10, 12, 14, 15, 16})
            EXPECT_FALSE(c.on(i)) << i;
        EXPECT_TRUE(c.on(13));
    }
}

TEST(ChartToolbar, SplitAxisPutsTheRoundedHalfLeft) {
    for (const auto& [n, left] : std::vector<std::pair<int, int>>{{3, 2}, {5, 2}, {4, 2}}) {
        ChartToolbarTestChart c;
        for (int i = 0; i < n; ++i)
            c.series("s" + std::to_string(i), ChartToolbarTS::ssLine, {1, 2, 3});
        c.Redraw();
        c.BtnToolClick(8);
        int l = 0;
        for (int i = 0; i < n; ++i)
            l += c.AllSe()[i].AxisPosition == TAxisPosition::apLeft;
        EXPECT_EQ(l, left) << n;
        EXPECT_EQ(c.BtnTool[8].Hint, "合并轴");
        // Pressed again: all back to the left.
        c.BtnToolClick(8);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(c.AllSe()[i].AxisPosition, TAxisPosition::apLeft);
    }
}

TEST(ChartToolbar, SeveralImagesTwiceRestoresThePositions) {
    ChartToolbarTestChart c;
    c.series("a", ChartToolbarTS::ssLine, {1, 2, 3}, TImgPosition::ipTop);
    c.series("b", ChartToolbarTS::ssLine, {1, 2, 3}, TImgPosition::ipBottom);
    c.Redraw();
    c.BtnToolClick(9);
    EXPECT_EQ(c.AllSe()[1].ImgPosition, TImgPosition::ipTop);
    c.BtnToolClick(9);
    EXPECT_EQ(c.AllSe()[0].ImgPosition, TImgPosition::ipTop);
    EXPECT_EQ(c.AllSe()[1].ImgPosition, TImgPosition::ipBottom);
}

TEST(ChartToolbar, GridButtonHintsFollowTheLanguage) {
    ChartToolbarTestChart c;
    c.series("a", ChartToolbarTS::ssLine, {1, 2, 3});
    c.SetLanguage(TLanguage::English);
    c.Redraw();
    c.ApplyLanguageCaptions();
    EXPECT_EQ(c.BtnTool[14].Hint, "Display Horizontal Grid Line");
    c.AllSe().ShowGrid = true;
    c.BtnToolClick(14);
    EXPECT_EQ(c.BtnTool[14].Hint, "Display Horizontal Grid Line");
    EXPECT_FALSE(c.AllSe().ShowGrid);
    c.BtnToolClick(14);
    EXPECT_EQ(c.BtnTool[14].Hint, "Hide Horizontal Grid Line");
    EXPECT_TRUE(c.AllSe().ShowGrid);
}

TEST(ChartToolbar, StyleButtonsTurnBandsWhenTheChartTurnsOnItsSide) {
    ChartToolbarTestChart c;
    c.series("a", ChartToolbarTS::ssLine, {1, 2, 3});
    c.series("b", ChartToolbarTS::ssLine, {1, 2, 3});
    c.Redraw();
    c.AllImg().AllFeature.AddFeature({"0"}, TTool::AddVRect, {});
    c.AllImg().AllFeature.AddFeature({"0"}, TTool::AddHLine, {});
    c.BtnToolClick(7);
    EXPECT_EQ(c.AllSe()[1].Style, ChartToolbarTS::ssHBar);
    EXPECT_EQ(c.AllImg().AllFeature.Feature[0]->FType, TFeatureType::ftHrect);
    EXPECT_EQ(c.AllImg().AllFeature.Feature[1]->FType, TFeatureType::ftVLine);
    c.BtnToolClick(3);  // bars stand up again
    EXPECT_EQ(c.AllImg().AllFeature.Feature[0]->FType, TFeatureType::ftVRect);
}

TEST(ChartExport, PictureNames) {
    using K = TZMChartCore::TPictureKind;
    struct Case {
        std::string name;
        K kind;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"Out/Chart", K::Bmp, "Out/Chart.bmp"},  // case kept on a case-sensitive file system
        {"a.jpg.bmp", K::Bmp, "a.jpg.bmp"},      // ".bmp" is tested first, anywhere in the name
        {"report.JPG", K::Jpg, "report.JPG"},
        {"x.emf", K::Emf, "x.emf"},
        {".bmp", K::None, ".bmp"},  // an extension only at the start names no format
        {"", K::None, ""},
    };
    for (const Case& c : cases) {
        const auto t = TZMChartCore::PictureTarget(c.name);
        EXPECT_EQ(t.Kind, c.kind) << c.name;
        EXPECT_EQ(t.Path, c.path) << c.name;
    }
    EXPECT_EQ(TZMChartCore::SaveDialogName("report", 2), "report.jpg");
    EXPECT_EQ(TZMChartCore::SaveDialogName("report.BMP", 2), "report.BMP");
    EXPECT_EQ(TZMChartCore::SaveDialogName("r", 3), "r.emf");
}

TEST(ChartExport, MetafileHoldsTheChartsLinesAndTexts) {
    ChartToolbarTestChart c;
    c.series("a", ChartToolbarTS::ssLine, {1, 5, 3, 2});
    c.SetTitle("Title text");
    c.Redraw();
    const std::vector<std::uint8_t> bytes = c.RecordEmf(600, 400);
    const std::vector<EmfRecord> recs = ReadEmfRecords(bytes);
    ASSERT_FALSE(recs.empty());
    EXPECT_EQ(recs.front().type, std::uint32_t(EmrType::Header));
    EXPECT_EQ(recs.back().type, std::uint32_t(EmrType::Eof));
    std::vector<std::string> texts;
    int polylines = 0;
    for (const EmfRecord& r : recs) {
        if (r.type == std::uint32_t(EmrType::ExtTextOutW))
            texts.push_back(EmfRecordText(r));
        polylines += r.type == std::uint32_t(EmrType::Polyline);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Title text"), texts.end());
    EXPECT_GT(polylines, 0);
    EXPECT_FALSE(c.Chart().MetaFile);
    // A cut file is not a metafile.
    EXPECT_TRUE(ReadEmfRecords(std::span(bytes).first(bytes.size() - 4)).empty());
}

// Each text goes out in its own font: a font record before the first text
// that uses it, made again (the old one deleted) when the font changes.
TEST(ChartExport, MetafileTextsCarryTheirFonts) {
    gfx::RecordingCanvas ca(200, 100);
    gfx::Font a;
    a.face = "宋体";
    a.height = -16;
    a.weight = 700;
    a.italic = true;
    a.charset = 134;
    ca.setFont(a);
    ca.textOut(1, 1, "A");
    ca.textOut(1, 20, "A2");  // the same font: no new record
    gfx::Font b;
    b.face = std::string(40, 'f');  // longer than the record holds
    b.height = -12;
    b.escapement = 900;
    ca.setFont(b);
    ca.textOut(1, 40, "B");
    const std::vector<EmfRecord> recs = ReadEmfRecords(WriteEmf(ca.ops(), 200, 100));
    ASSERT_FALSE(recs.empty());
    std::vector<gfx::Font> fonts;
    std::vector<std::string> order;  // F for a font, D for a delete, else the text
    for (const EmfRecord& r : recs) {
        gfx::Font f;
        if (EmfRecordFont(r, f)) {
            fonts.push_back(f);
            order.push_back("F");
        } else if (r.type == std::uint32_t(EmrType::DeleteObject)) {
            order.push_back("D");
        } else if (r.type == std::uint32_t(EmrType::ExtTextOutW)) {
            order.push_back(EmfRecordText(r));
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"F", "A", "A2", "D", "F", "B"}));
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0], a);
    EXPECT_EQ(fonts[1].face, std::string(31, 'f'));
    EXPECT_EQ(fonts[1].height, -12);
    EXPECT_EQ(fonts[1].escapement, 900);
}

// Objects are deleted only from slots that hold one: a null pen or brush
// first, then a real one, deletes nothing; a second real one deletes the first.
TEST(ChartExport, MetafileDeletesOnlyObjectsItMade) {
    gfx::RecordingCanvas ca(100, 100);
    ca.setPen(gfx::Pen::null());
    ca.setBrush(gfx::Brush::null());
    ca.rectangle({1, 1, 10, 10});
    ca.setPen(gfx::Pen::solid(0x0000FF));
    ca.setBrush(gfx::Brush::solid(0x00FF00));
    ca.rectangle({1, 1, 10, 10});
    int deletes = 0;
    for (const EmfRecord& r : ReadEmfRecords(WriteEmf(ca.ops(), 100, 100)))
        deletes += r.type == std::uint32_t(EmrType::DeleteObject);
    EXPECT_EQ(deletes, 0);
    ca.setPen(gfx::Pen::solid(0xFF0000));
    ca.rectangle({1, 1, 10, 10});
    deletes = 0;
    for (const EmfRecord& r : ReadEmfRecords(WriteEmf(ca.ops(), 100, 100)))
        deletes += r.type == std::uint32_t(EmrType::DeleteObject);
    EXPECT_EQ(deletes, 1);
}

}  // namespace
}  // namespace tzmchart
