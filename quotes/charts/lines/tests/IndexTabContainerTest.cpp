// The indicator tab container on a page frame over a real K-line container:
// templates switch the panes' indicators and lock them, the custom tab gets
// back what it showed, the indicator menu reaches the panes.

#include "core/rtti/PublishedClass.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/lines/IndexTabContainer.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/WidgetsStartup.h"

#include <gtest/gtest.h>

#include <vector>

namespace quotes::charts::lines {
namespace {

// A tab container holding a K-line container: the price pane, a volume pane
// and five indicator panes (MACD, KDJ, RSI, BOLL, DMI).
struct TabbedChart {
    TabbedChart() {
        registerStartupWidgets();
        registerStartupChartWidgets();
        registerStartupCharts();
        registerStartupChartsLines();
        frame = std::make_unique<kit::NamingFrame>();
        frame->m_colorMgr = &scheme;
        tabs = new TGPKLineIndexTabContainer();
        tabs->SetID(90);
        tabs->SetAlign(widgets::TAlign::alClient);
        tabs->SetVisible(true);
        box = new TGPKLineContainer();
        box->SetID(100);
        box->SetAlign(widgets::TAlign::alClient);
        box->SetVisible(true);
        tabs->AddChild(box, false);
        price = Add<TGPKLine>(101, 300);
        const int types[] = {1, 13, 12, 20, 4, 10};
        for (std::uint32_t i = 0; i < 6; ++i)
            panes.push_back(Add<TGPKLineIndex>(102 + i, 80));
        frame->AttachHost(&host);
        frame->AddGraphics(tabs);
        box->OnInitialize();
        price->OnInitialize();
        for (std::size_t i = 0; i < panes.size(); ++i) {
            panes[i]->OnInitialize();
            panes[i]->SetIndexType(types[i]);
        }
        box->OnGlyphChange();
        price->OnGlyphChange();
        for (auto* p : panes)
            p->OnGlyphChange();
        tabs->OnInitialize();
        tabs->OnGlyphChange();
        frame->WMSize();
        // As a stored layout gives it: three of the five shown.
        core::rtti::PublishedClasses().SetProp(
            *tabs, "CustomIndexList", std::string("103:13:True|104:12:True|105:20:True|106:4:False|107:10:False"));
    }
    template <class P>
    P* Add(std::uint32_t id, int h) {
        auto* p = new P();
        p->SetID(id);
        p->SetAlign(widgets::TAlign::alClient);
        p->SetInitHeight(h);
        p->SetVisible(true);
        box->AddChild(p, false);
        return p;
    }
    std::vector<int> Types() const {
        std::vector<int> out;
        for (auto* p : panes)
            if (p->GetVisible())
                out.push_back(p->IndexType());
        return out;
    }

    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{800, 600, true};
    std::unique_ptr<kit::NamingFrame> frame;
    TGPKLineIndexTabContainer* tabs = nullptr;
    TGPKLineContainer* box = nullptr;
    TGPKLine* price = nullptr;
    std::vector<TGPKLineIndex*> panes;
};

TEST(IndexTabContainer, TemplatesSwitchAndLockThePanesAndTheCustomTabComesBack) {
    TabbedChart t;
    EXPECT_EQ(t.tabs->GetWidgetType(), 10100);
    EXPECT_EQ(t.tabs->KLineContainer(), t.box);
    // A volume pane of kind 36 is never the tabs' to change.
    t.panes[0]->SetIndexType(36);
    t.tabs->OnFirstShow();
    ASSERT_EQ(t.tabs->Count(), 4);
    EXPECT_EQ(t.tabs->GetPageByID(1)->strName, "指标▲");
    EXPECT_EQ(t.Types(), (std::vector<int>{36, 13, 12, 20}));

    struct Case {
        int asked, tab;
        bool changed;
    } cases[] = {{9, 4, true}, {4, 4, false}, {0, 1, true}, {-3, 1, false}, {2, 2, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(t.tabs->SwitchTemplateTab(c.asked), c.changed) << c.asked;
        EXPECT_EQ(t.tabs->CurTabID(), c.tab) << c.asked;
    }
    // The main-force template: two panes, all locked; the volume pane keeps
    // its indicator.
    EXPECT_EQ(t.Types(), (std::vector<int>{36, 29, 30}));
    EXPECT_EQ(t.tabs->GetPageByID(1)->strName, "指标");
    for (auto* p : t.panes)
        EXPECT_TRUE(p->LockIndex()) << p->ID();
    // Back to the custom tab: what it showed, unlocked.
    t.tabs->SwitchTemplate(1);
    EXPECT_EQ(t.Types(), (std::vector<int>{36, 13, 12, 20}));
    for (auto* p : t.panes)
        EXPECT_FALSE(p->LockIndex()) << p->ID();
    EXPECT_EQ(std::get<std::string>(*core::rtti::PublishedClasses().GetProp(*t.tabs, "CustomIndexList")),
              "103:13:True|104:12:True|105:20:True|106:4:False|107:10:False");
}

// A click on a tab switches the panes and says nothing (the tab strip's
// own handling names the tab in a message box, which this strip replaces).
TEST(IndexTabContainer, AClickOnATabSwitchesThePanesWithoutAMessage) {
    TabbedChart t;
    t.tabs->OnFirstShow();
    t.tabs->OnSelPage(4);
    EXPECT_EQ(t.Types(), (std::vector<int>{1, 33}));
    EXPECT_TRUE(t.host.boxes.empty()) << t.host.boxes.front();
}

TEST(IndexTabContainer, ASixthIndicatorReplacesTheFifthAndAnIndexHasItsOwnTemplates) {
    TabbedChart t;
    t.tabs->OnFirstShow();
    // Fewer than five shown: one more pane.
    t.tabs->ChooseIndicator(2);
    EXPECT_EQ(t.Types(), (std::vector<int>{1, 13, 12, 20, 2}));
    t.tabs->ChooseIndicator(3);
    EXPECT_EQ(t.Types(), (std::vector<int>{1, 13, 12, 20, 2, 3}));
    // Five shown, no focused pane: the fifth entry takes the sixth.
    t.box->SetFocusedKLineIndexID(0);
    t.tabs->ChooseIndicator(6);
    EXPECT_EQ(t.Types(), (std::vector<int>{1, 13, 12, 20, 2, 6}));
    // With a focused pane shown, that pane takes it.
    t.box->SetFocusedKLineIndexID(104);
    t.tabs->ChooseIndicator(7);
    EXPECT_EQ(t.Types(), (std::vector<int>{1, 13, 7, 20, 2, 6}));

    TabbedChart idx;
    ASSERT_TRUE(core::rtti::PublishedClasses().SetProp(*idx.tabs, "IsIndex", std::int64_t{1}));
    idx.tabs->OnFirstShow();
    idx.tabs->SwitchTemplate(2);
    EXPECT_EQ(idx.Types(), (std::vector<int>{1, 29}));
    idx.tabs->SwitchTemplate(3);
    EXPECT_EQ(idx.Types(), (std::vector<int>{1, 31, 32, 35}));
    const auto menu = idx.tabs->IndicatorMenu();
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[2].Items.back().Caption, "AH溢价");
}

TEST(IndexTabContainer, ALayoutsCustomListIsAppliedAtFirstShow) {
    TabbedChart t;
    auto& reg = core::rtti::PublishedClasses();
    ASSERT_TRUE(reg.SetProp(*t.tabs, "CustomIndexList", std::string("103:5:True|104:6:true|bad|105:x:True")));
    t.tabs->OnFirstShow();
    // "true" in lower case is a hidden entry; the broken ones are skipped.
    EXPECT_EQ(t.Types(), (std::vector<int>{1, 5}));
    ASSERT_TRUE(reg.SetProp(*t.tabs, "IsLevel1", std::int64_t{1}));
    t.tabs->OnFirstShow();
    EXPECT_EQ(t.tabs->Count(), 1);
}

}  // namespace
}  // namespace quotes::charts::lines
