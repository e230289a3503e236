// The fixed K-line chart and pane: registered by tag, a collapsed chart
// drawn as a border line.

#include "platform/gfx/RecordingCanvas.h"
#include "quotes/chartpanels/ChartPanelsStartup.h"
#include "quotes/chartpanels/IndexTabStrip.h"
#include "quotes/chartpanels/KLineFixWidgets.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetsStartup.h"

#include <gtest/gtest.h>

namespace quotes::chartpanels {
namespace {

// The classes the charts' published classes build on, then theirs and ours.
void RegisterAll() {
    // Each test here calls this, so within one run repeated registration has to work.
    registerStartupWidgets();
    registerStartupChartWidgets();
    registerStartupCharts();
    registerStartupChartPanels();
}

TEST(KLineFix, TagsAndTheOnePixelLine) {
    RegisterAll();
    std::unique_ptr<widgets::THQBaseWidget> k(widgets::WidgetRegistry().CreateWidgetByTag("KLINEFIX"));
    // The unique_ptr owns the widget; the cast pointer is only borrowed, and null would mean the
    // tag makes another class.
    auto* fix = dynamic_cast<TGPKLineFix*>(k.get());
    ASSERT_NE(fix, nullptr);
    std::unique_ptr<widgets::THQBaseWidget> i(widgets::WidgetRegistry().CreateWidgetByTag("KLINEINDEXFIX"));
    auto* pane = dynamic_cast<TGPKLineIndexFix*>(i.get());
    ASSERT_NE(pane, nullptr);

    // All flags off: presses are swallowed before the chart sees them.
    gfx::Point p{5, 5};
    EXPECT_FALSE(fix->OnLButtonDown(0, p));
    EXPECT_FALSE(fix->OnRButtonDown(0, p));
    EXPECT_FALSE(pane->OnLButtonDown(0, p));
    // Unlike the default rule for fixed charts, the pane's double click is expected to come back
    // unhandled too.
    EXPECT_FALSE(pane->OnLButtonDblClk(0, p));

    // From 10 to 11 the chart is one pixel high, which is the collapsed state this part checks.
    fix->SetControlRect({0, 10, 100, 11}, false);
    gfx::RecordingCanvas dc(100, 20);
    gfx::Rect rc{0, 10, 100, 11}, inv = rc;
    fix->PaintBkgnd(dc, rc, inv);
    // Exactly one operation: the border line takes the place of the usual background instead of
    // being drawn over it.
    ASSERT_EQ(dc.ops().size(), 1u);
    EXPECT_EQ(dc.ops()[0].kind, gfx::OpKind::Rectangle);
    EXPECT_EQ(dc.ops()[0].rect, rc);
}

TEST(IndexTabStrip, ThirtyTwoTabsAndNoContainerIgnoresAChoice) {
    RegisterAll();
    std::unique_ptr<widgets::THQBaseWidget> w(widgets::WidgetRegistry().CreateWidgetByTag("INDEXTABCONTAINER"));
    auto* strip = dynamic_cast<TGPIndexTabContainer*>(w.get());
    ASSERT_NE(strip, nullptr);
    // The tabs exist only after the first show, so the count is checked after this call.
    strip->OnFirstShow();
    EXPECT_EQ(strip->Count(), 32);
    strip->OnGlyphChange();
    // With no children there is nothing to find, and OnSelPage below has to cope with the null
    // container.
    EXPECT_EQ(strip->KLineContainer(), nullptr);
    strip->OnSelPage(13);  // "MACD": nothing to switch, nothing happens
}

TEST(IndexTabStrip, ATabSwitchesTheFocusedPaneOfItsKLineContainer) {
    RegisterAll();
    TGPIndexTabContainer strip;
    auto* box = new quotes::charts::TGPKLineContainer;
    box->SetID(2);
    auto* pane = new TGPKLineIndexFix;
    pane->SetID(3);
    pane->SetVisible(true);
    box->AddChild(pane, false);
    strip.AddChild(box, false);
    strip.OnFirstShow();
    // Has to follow both AddChild calls, because this is where the strip looks for its K-line
    // container.
    strip.OnGlyphChange();
    ASSERT_EQ(strip.KLineContainer(), box);
    // Focus is given by widget ID, so this 3 must equal the pane's ID set above; the container's
    // own is 2.
    box->SetFocusedKLineIndexID(3);
    strip.OnSelPage(13);  // "MACD"
    // The tab id arrives unchanged as the pane's indicator type.
    EXPECT_EQ(pane->IndexType(), 13);
}

}  // namespace
}  // namespace quotes::chartpanels
