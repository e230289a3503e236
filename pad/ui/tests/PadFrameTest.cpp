// The pad's frames from the real frame factory: a system view the user has
// no copy of is copied through the real manager before its first frame, the
// frame shows in its own window, and goes back to the factory with it.

#include "pad/tests/PadTestKit.h"
#include "pad/ui/PadCompositeHost.h"
#include "pad/ui/PadFrameAdapters.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace pad::ui {
namespace {

using namespace pad::testing;

TEST(PadFrames, ASystemViewIsCopiedForTheUserAndFramesGoBackToTheFactory) {
    registerStartupWidgets();
    Installation inst;
    inst.tmp.write("etc/HQ/Views/ViewsConfig.xml", R"(<FreePadViews><View name="S"/></FreePadViews>)");
    inst.tmp.write("etc/HQ/Views/S/ViewConfig.xml",
                   R"(<FreePadView><ViewInfo name="S"/><Pages><PageInfo name="P"/></Pages></FreePadView>)");
    inst.tmp.write("etc/HQ/Views/S/P/PageConfig.xml",
                   R"(<FreePadPage><PageInfo name="P"/><ComponentsLayout/></FreePadPage>)");
    inst.tmp.write("etc/HQ/FPConfig.xml", "<R/>");
    inst.tmp.write("user/Config/FPConfig.xml", "<R/>");
    ZrPtr<TCompositeWidgetsMgr> mgr = zrMake<TCompositeWidgetsMgr>(TwoMonitors());
    ASSERT_TRUE(mgr->Init(inst.etcHQ().string(), inst.userConfig().string(), inst.sysViews().string(),
                          inst.userViews().string()));
    widgets::TColorMgrEx colors;
    widgets::TGraphicsFrameFactory factory(inst.tmp / "etc", inst.tmp / "user", &colors);
    factory.SetLayoutPath(inst.frames().string());
    TPadFrameViews views(*mgr);
    factory.SetCompositeWidgetsMgr(&views);
    TPadCompositeHost host(*mgr);
    UseFrameFactory(host, factory);

    EXPECT_TRUE(factory.IsSysView({"Std", "S", "P", "FP0003", "1"}));
    EXPECT_FALSE(factory.IsUsrView({"Std", "S", "P", "FP0003", "1"}));
    {
        std::unique_ptr<ICompositeFrame> frame = host.CreateFrame(nullptr, {"Std", "S", "P", "FP0003", "1"});
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->Widget(), nullptr);
        EXPECT_FALSE(frame->HasCurrentPage());
        EXPECT_EQ(frame->PageRef().strPageID, "");
        EXPECT_TRUE(factory.IsUsrView({"Std", "S", "P", "FP0003", "1"}));
        EXPECT_TRUE(fs::exists(inst.userViews() / "S/P/PageConfig.xml"));
        EXPECT_TRUE(fs::is_directory(inst.userViews() / "S/P/FP0003_1"));
        EXPECT_EQ(factory.Frames().size(), 1u);
    }
    EXPECT_TRUE(factory.Frames().empty());
    // A name that would leave the views folder makes no frame.
    EXPECT_EQ(host.CreateFrame(nullptr, {"Std", "..", "P", "FP0003", "1"}), nullptr);
}

}  // namespace
}  // namespace pad::ui
