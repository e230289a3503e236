// The tag table against what start-up registers: every registered tag of the
// table makes its class with its data kinds; tags whose class is not built
// make nothing; a layout's lower-case tag makes the dynamic report.

#include "quotes/reports/QuoteReportsStartup.h"
#include "quotes/reports/UGPDynamicReport.h"
#include "quotes/widgets/QuoteWidgetsStartup.h"
#include "testkit/Paths.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetTagTable.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/layout/LayoutLoader.h"
#include "widgets/layout/WidgetTags.h"
#include "widgets/report/ReportClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace quotes::reports {
namespace {

void RegisterProgram() {
    registerStartupWidgets();
    registerStartupWidgetTags();
    registerStartupReportWidgets();
    registerStartupQuoteWidgets();
    registerStartupQuoteReports();
}

TEST(TagTable, HoldsTheRowsOfTheQuotePagesInOrder) {
    const auto& rows = ::widgets::WidgetTagTable();
    ASSERT_EQ(rows.size(), 143u);
    std::set<std::string> tags;
    int withKinds = 0;
    for (const auto& r : rows) {
        tags.insert(r.Tag);
        withKinds += !r.DataKinds.empty();
    }
    EXPECT_EQ(tags.size(), 143u);
    EXPECT_EQ(withKinds, 26);
    EXPECT_STREQ(rows.front().Tag, "KLINEINDEXFIX");
    EXPECT_STREQ(rows.back().Tag, "F7DYNAMICREPORT");
    // Both switch-bar tags name one class.
    EXPECT_STREQ(::widgets::FindWidgetTag("SECTORBAR")->ClassName, "TGPSectorSwitchBar");
    EXPECT_TRUE(::widgets::ClassFitsTag(*::widgets::FindWidgetTag("SECTORSWITCHBAR"), "TGPSectorSwitchBar"));
    EXPECT_TRUE(::widgets::ClassFitsTag(*::widgets::FindWidgetTag("AUTOTABCONTAINER"), "TAutoTabContainer"));
    EXPECT_FALSE(::widgets::ClassFitsTag(*::widgets::FindWidgetTag("DYNAMICREPORT"), "TGPStaticReport"));
    // Kind 2 concerns the K-line classes, not the deal report's.
    EXPECT_EQ(::widgets::TagsConcerningKind(2), (std::vector<std::string>{"KLINEINDEXFIX", "KLINEFIX", "KLINECONTAINER",
                                                                          "KLINE", "KLINECONTAINERTV", "KLINETV"}));
}

TEST(TagTable, StartUpRegistersTheTableClassesWithTheirDataKinds) {
    RegisterProgram();
    const ::widgets::TWidgetRegistry& reg = ::widgets::WidgetRegistry();
    int registered = 0;
    for (const auto& row : ::widgets::WidgetTagTable()) {
        std::unique_ptr<::widgets::THQBaseWidget> w(reg.CreateWidgetByTag(row.Tag));
        if (!w) {
            EXPECT_FALSE(reg.HasTag(row.Tag)) << row.Tag;  // not built yet: no widget
            continue;
        }
        ++registered;
        EXPECT_TRUE(::widgets::ClassFitsTag(row, std::string(w->ClassName())))
            << row.Tag << " makes " << w->ClassName();
        for (std::uint8_t k = 1; k <= 40; ++k) {
            const bool listed = std::find(row.DataKinds.begin(), row.DataKinds.end(), k) != row.DataKinds.end();
            const std::uint8_t one[] = {k};
            EXPECT_EQ(reg.WidgetHasHisMode(*w, one), listed) << row.Tag << " kind " << int(k);
        }
    }
    EXPECT_GT(registered, 20);
    std::unique_ptr<::widgets::THQBaseWidget> dyn(reg.CreateWidgetByTag("DYNAMICREPORT"));
    ASSERT_NE(dyn, nullptr);
    EXPECT_EQ(dyn->ClassName(), "TGPDynamicReport");
    EXPECT_EQ(dyn->GetWidgetType(), 10012);
    EXPECT_EQ(reg.CreateWidgetByTag("NOSUCHTAG"), nullptr);
    EXPECT_EQ(ReportServerRegistry().Names().size(), 7u);
}

TEST(TagTable, NamesThePlugInLibraryWhichLoadsLaterIfPresent) {
    ::widgets::TWidgetRegistry reg;
    RegisterReportWidgetTags(reg);
    EXPECT_TRUE(reg.PluginClassNames().empty());  // named only
    reg.LoadWidgetPluginDlls(testkit::binDir());
    EXPECT_FALSE(reg.PluginClassNames().empty());
    reg.FreeWidgetPluginDlls();
}

TEST(TagTable, ALayoutMakesTheDynamicReportFromItsTagInAnyCaseAndNamesAMissingServer) {
    RegisterProgram();
    std::vector<std::string> boxes;
    ::widgets::FrameGlobals().MessageBox = [&](const std::string& text, const std::string& caption, int) {
        boxes.push_back(caption + "|" + text);
        return 1;
    };
    ::widgets::test::TestFrame frame;
    ::widgets::TzrLayoutLoaderNewArt loader;
    loader.LoadConfigText(R"(<R><L name="X"><G name="K"><PAGE ID="1">
        <dynamicreport ID="2" FixRowCount="10"/>
        <DynamicReport ID="3" DataServerName="TZrNoSuchServer"/>
        <NOSUCHTAG ID="4"/>
      </PAGE></G></L></R>)");
    std::string code, page;
    ASSERT_TRUE(loader.LoadLayout(&frame, "X", "K", code, page));
    auto* a = dynamic_cast<TGPDynamicReport*>(frame.FindWidget(2));
    auto* b = dynamic_cast<TGPDynamicReport*>(frame.FindWidget(3));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->FixRowCount, 10);
    EXPECT_EQ(b->DataServerName(), "TZrDynamicReportServer");  // the old name kept
    EXPECT_EQ(frame.FindWidget(4), nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"提示|指定的数据服务类名不存在TZrNoSuchServer"});
    ::widgets::FrameGlobals().MessageBox = nullptr;
}

}  // namespace
}  // namespace quotes::reports
