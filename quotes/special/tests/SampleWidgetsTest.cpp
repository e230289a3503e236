// The sample-figure widgets on a real page frame: their "示例数据" strips,
// the capital bars as painted, the row click of the capital table, the
// colour grid's size, rows and labels, and the hot monitor's gauges, sort
// and row click.

#include "platform/gfx/RecordingCanvas.h"
#include "quotes/reports/QuoteReportsStartup.h"
#include "quotes/special/SampleWidgets.h"
#include "quotes/special/SpecialStartup.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quotes::special::test {
namespace {

class SampleWidgetsFrame : public ::widgets::TGraphicsFrameEx {
public:
    ~SampleWidgetsFrame() override { RemoveAllGraphics(); }
};

template <class Widget>
class SampleBoard : public ::testing::Test {
protected:
    void SetUp() override {
        registerStartupWidgets();
        registerStartupQuoteReports();
        registerStartupQuoteSpecial();
        frame.m_colorMgr = &scheme;
        frame.AttachHost(&host);
        page->SetID(1);
        page->SetAlign(::widgets::TAlign::alClient);
        page->SetVisible(true);
        widget->SetID(2);
        widget->SetAlign(::widgets::TAlign::alClient);
        widget->SetVisible(true);
        page->AddChild(widget, false);
        frame.AddGraphics(page);
        frame.SetCurPage(page);
        frame.WMSize();
    }
    // The widget's background step, recorded (the frame caches it as an image).
    std::vector<std::string> Paint() {
        gfx::RecordingCanvas dc(widget->Width(), widget->Height());
        gfx::Rect rc{0, 0, widget->Width(), widget->Height()}, invalid = rc;
        widget->PaintBkgnd(dc, rc, invalid);
        // And the whole frame, grid and bars included, as the window paints it.
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
        return dc.texts();
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }

    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host{600, 400, true};
    SampleWidgetsFrame frame;
    ::widgets::TGPPage* page = new ::widgets::TGPPage;
    Widget* widget = new Widget;
};

// ---- the capital-flow table ----

class SectorCapitalTest : public SampleBoard<TGPSectorCapital> {
protected:
    void SetUp() override {
        SampleBoard::SetUp();
        widget->OnInitialize();
        widget->OnFirstShow();
    }
};

TEST_F(SectorCapitalTest, SampleRowsUnderAMarkedHeader) {
    ASSERT_NE(widget->Table(), nullptr);
    EXPECT_EQ(widget->Table()->Count(), 30);
    const auto texts = Paint();
    EXPECT_TRUE(Has(texts, "示例数据"));
    EXPECT_TRUE(Has(texts, "行业"));
    EXPECT_TRUE(Has(texts, "取值"));
}

TEST_F(SectorCapitalTest, InOutBarAsPainted) {
    // A table of one row: inflow 100, outflow 300, so the maximum total is 400.
    TGPSectorCapitalControl table(widget);
    table.AppendItem({"甲", 10, 100, 300, 0, "1"});
    gfx::RecordingCanvas dc(200, 40);
    table.DrawCapitalCell(dc, {0, 0, 101, 20}, *table.GetItem(0, 2));
    const auto fills = dc.opsOf(gfx::OpKind::GradientFill);
    ASSERT_EQ(fills.size(), 2u);
    // Outflow dominates: the left 75 pixels from the inflow colour to white,
    // the right 25 from white to the outflow colour.
    EXPECT_EQ(fills[0].rect, (gfx::Rect{1, 1, 76, 19}));
    EXPECT_EQ(fills[0].color2, 0xFFFFFFu);
    EXPECT_EQ(fills[1].rect, (gfx::Rect{76, 1, 101, 19}));
    EXPECT_EQ(fills[1].color, 0xFFFFFFu);

    // No outflow: one part would be empty, so no bar.
    table.AppendItem({"乙", 10, 100, 0, 0, "2"});
    dc.clear();
    table.DrawCapitalCell(dc, {0, 0, 101, 20}, *table.GetItem(1, 2));
    EXPECT_TRUE(dc.opsOf(gfx::OpKind::GradientFill).empty());
}

TEST_F(SectorCapitalTest, ARowClickPutsTheClickSampleInPlaceColoursStay) {
    TGPSectorCapitalControl* table = widget->Table();
    const std::uint32_t colour = table->GetItem(3, 0)->crText;
    widget->OnClickedItem(3);
    EXPECT_EQ(table->GetItem(3, 1)->strText, "wwww");
    EXPECT_EQ(table->GetItem(3, 0)->strText, "456");
    EXPECT_EQ(table->GetItem(3, 2)->strText, "1324.03");
    EXPECT_EQ(table->GetItem(3, 3)->strText, "4");
    EXPECT_EQ(table->GetItem(3, 0)->crText, colour);
    EXPECT_FALSE(table->UpdateItem(SectorCapitalClickSample("no such")));
}

// ---- the colour grid ----

class ColorReportTest : public SampleBoard<TGPColorReport> {
protected:
    void SetUp() override {
        SampleBoard::SetUp();
        widget->OnInitialize();
    }
};

TEST_F(ColorReportTest, CycleThreeGridRowsAndLabels) {
    EXPECT_EQ(widget->CycleType(), 3);
    ASSERT_EQ(widget->Grid()->ColumnCount(), 25);
    ASSERT_EQ(widget->Grid()->Count(), 30);
    EXPECT_EQ(widget->Grid()->GetItem(0, 0)->strText, "行业0");
    EXPECT_EQ(widget->Grid()->GetItem(29, 0)->strText, "行业29");
    const auto labels = widget->ColumnLabels();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "T31");
    const auto texts = Paint();
    EXPECT_TRUE(Has(texts, "示例数据"));
    EXPECT_TRUE(Has(texts, "T31"));

    // A type without a size rebuilds at the old one.
    widget->SetCycleType(7);
    EXPECT_EQ(widget->Grid()->ColumnCount(), 25);
    EXPECT_EQ(widget->Grid()->Count(), 30);
    widget->SetCycleType(0);
    EXPECT_EQ(widget->Grid()->ColumnCount(), 10);
    EXPECT_EQ(widget->Grid()->Count(), 11);
}

TEST_F(ColorReportTest, ScrollingToTheEndLabelsTheLastColumn) {
    widget->SetControlRect({0, 0, 2000, 400}, false);
    widget->OnSizeChange();
    const auto labels = widget->ColumnLabels();
    ASSERT_EQ(labels.size(), 24u);
    EXPECT_EQ(labels.back(), "T324");
}

TEST_F(ColorReportTest, ShortWidgetShowsTheRowsThatFit) {
    widget->SetControlRect({0, 0, 600, 200}, false);
    widget->OnSizeChange();
    // (200 - 12 - 26) / 20 = 8 rows of 20 pixels.
    EXPECT_EQ(widget->Grid()->ControlRect().height(), 160);
}

// ---- the hot monitor ----

TEST(HotGaugeLayoutTest, LabelWidthsAndMarkerEnds) {
    const TGaugeLayout narrow = HotGaugeLayout(0, 6, 200, 30, 0);
    EXPECT_EQ(narrow.LabelRight - narrow.LabelLeft + 1, 80);
    EXPECT_EQ(narrow.MarkerX, narrow.BarLeft);  // value 0: the bar's left end
    const TGaugeLayout wide = HotGaugeLayout(0, 6, 1000, 30, 1);
    EXPECT_EQ(wide.LabelRight - wide.LabelLeft + 1, 120);
    EXPECT_EQ(wide.MarkerX, wide.BarRight - 14);  // value 1: 14 pixels from the right end
    EXPECT_EQ(HotGaugeLayout(0, 6, 500, 30, 0.5).LabelRight - 6 + 1, 144 > 120 ? 120 : 144);
    int firstRight = 0, secondLeft = 0, secondRight = 0;
    HotGaugeRects(0, 600, true, firstRight, secondLeft, secondRight);
    EXPECT_EQ(firstRight, 264);  // (600 - 11 - 60) / 2
    EXPECT_EQ(secondLeft, 325);
    EXPECT_EQ(secondRight, 588);
}

class HotMonitorTest : public SampleBoard<TGPHotMonitor> {
protected:
    void SetUp() override {
        SampleBoard::SetUp();
        widget->Now = [] { return 45000.5; };  // 12:00:00
        widget->OnInitialize();
        widget->OnFirstShow();
    }
};

TEST_F(HotMonitorTest, SampleRowsSortAndClick) {
    ::widgets::TGPReportControl* grid = widget->Grid();
    ASSERT_EQ(grid->Count(), 16);
    EXPECT_EQ(grid->GetItem(0, 0)->strText, "12:00:00");
    EXPECT_EQ(grid->GetItem(3, 2)->strText, "600003");
    EXPECT_EQ(grid->GetItem(3, 6)->strText, "5.2%");

    grid->SetCurSel(3);
    widget->SelectRowCode();
    EXPECT_EQ(page->CurrentCode(), "600003.SH");

    grid->SortCol(6, false);
    EXPECT_EQ(grid->GetItem(0, 6)->strText, "17.2%");
    EXPECT_EQ(grid->GetItem(15, 6)->strText, "2.2%");

    const auto texts = Paint();
    EXPECT_TRUE(Has(texts, "示例数据"));
    EXPECT_TRUE(Has(texts, "市场热度"));
    EXPECT_TRUE(Has(texts, "热点持续度"));
}

}  // namespace
}  // namespace quotes::special::test
