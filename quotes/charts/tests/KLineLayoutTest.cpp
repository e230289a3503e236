// A K-line page loaded by the real page frame from a layout document: the
// registered tags make the container and its panes, the layout attributes
// reach them, and the frame's commands and messages reach the chart.

#include "core/rtti/PublishedClass.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/layout/LayoutLoader.h"

#include <gtest/gtest.h>

namespace quotes::charts {
namespace {

constexpr const char* kLayout = R"(<Root><Layout name="Std">
  <Group name="A.SH" defaultpage="2"><PAGE ID="2" type="ptKLine" Align="alClient">
    <KLINECONTAINER ID="100" Align="alClient" Visible="True">
      <KLINE ID="101" Align="alClient" Visible="True" InitHeight="300" ShowGraduation="True" MaxMANumber="3"
             Addins="TKLineFQuanAddin"/>
      <KLINEINDEX ID="102" Align="alClient" Visible="True" InitHeight="100" IndexType="1"/>
      <KLINEINDEX ID="103" Align="alClient" Visible="True" InitHeight="100" IndexType="13"/>
      <KLINEINDEX ID="104" Align="alClient" Visible="True" InitHeight="100" IndexType="12" LockIndex="True"/>
    </KLINECONTAINER>
  </PAGE></Group>
</Layout></Root>)";

void KLineLayoutRegisterOnce() {
    static const bool once = [] {
        registerStartupWidgets();
        registerStartupChartWidgets();
        registerStartupCharts();
        return true;
    }();
    (void)once;
}

TEST(KLineLayout, ThePageFrameBuildsTheChartFromTheLayout) {
    KLineLayoutRegisterOnce();
    testkit::TempDir dir;
    dir.write("sys/MAParam.xml", kit::kMAParam);
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host(1200, 800, false);
    widgets::TzrLayoutLoaderNewArt loader;
    loader.LoadConfigText(kLayout);
    auto frame = std::make_unique<widgets::TGraphicsFrameEx>();
    frame->m_colorMgr = &scheme;
    frame->FSysConfigPath = (dir.path() / "sys").string();
    frame->SetFrameConfigPath((dir.path() / "user").string());
    frame->FInfo = {"Std", "V", "P", "F", "g1"};
    frame->m_LayoutLoader = &loader;
    frame->SecurityInfo = [](const std::string&) {
        return std::optional<widgets::TFrameSecurityInfo>(widgets::TFrameSecurityInfo{"A.SH", "A", "SHA"});
    };
    kit::KLineAdapter* net = nullptr;
    frame->NetAdapterFactory = [&net] {
        auto a = std::make_unique<kit::KLineAdapter>();
        net = a.get();
        return a;
    };
    frame->AttachHost(&host);
    frame->SetCode("600000.SH");
    frame->WMSize();
    ASSERT_NE(frame->CurPage(), nullptr);

    auto* box = dynamic_cast<TGPKLineContainer*>(frame->GetGraphicsByID(100));
    auto* price = dynamic_cast<TGPKLine*>(frame->GetGraphicsByID(101));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(box->PricePane(), price);
    EXPECT_TRUE(price->ShowGraduation());
    EXPECT_EQ(price->MaxMANumber(), 3);
    EXPECT_EQ(price->AddinsText(), "TKLineFQuanAddin");
    const std::vector<TGPKLineIndex*> panes = box->IndexPaneList();
    ASSERT_EQ(panes.size(), 3u);
    EXPECT_EQ(panes[0]->IndexType(), 1);
    EXPECT_EQ(panes[1]->IndexType(), 13);
    EXPECT_EQ(panes[2]->IndexType(), 12);
    EXPECT_TRUE(panes[2]->LockIndex());
    EXPECT_EQ(box->KLineChart(), static_cast<widgets::IKLineChart*>(price));
    EXPECT_EQ(box->IndexPanes().size(), 3u);

    // Data arrives: the page's chart draws its bars and the MA lines of the
    // fixture set, at most three of them.
    kit::VectorSource src;
    src.MakeDays(300);
    box->SetSource(&src);
    price->OnEndChangeCode();
    price->OnDataUpdate(false);
    EXPECT_FALSE(price->KLineData().empty());
    EXPECT_TRUE(price->MALines()[2].Visible);
    EXPECT_FALSE(price->MALines()[3].Visible);

    // A script releasing the control lock it never took changes nothing;
    // taking and releasing it through the attribute never blocks.
    core::rtti::TPublishedRegistry& reg = core::rtti::PublishedClasses();
    EXPECT_TRUE(reg.SetProp(*price, "LockVirtualControlList", std::int64_t{0}));
    EXPECT_FALSE(price->ControlsLocked());
    EXPECT_TRUE(reg.SetProp(*price, "LockVirtualControlList", std::int64_t{1}));
    EXPECT_TRUE(price->ControlsLocked());
    EXPECT_TRUE(reg.SetProp(*price, "LockVirtualControlList", std::int64_t{0}));
    EXPECT_FALSE(price->ControlsLocked());

    // The frame's 2048 refreshes the page's charts.
    price->SetCustomizeMAByStr("1130,5");
    EXPECT_EQ(frame->Messages().pump(), 1u);
    EXPECT_FALSE(price->MALines()[1].Visible);
    frame->RemoveAllGraphics();
}

}  // namespace
}  // namespace quotes::charts
