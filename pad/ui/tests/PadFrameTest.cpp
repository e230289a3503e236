// The pad's frames from the real frame factory: a system view the user has
// no copy of is copied through the real manager before its first frame, the
// frame shows in its own window, and goes back to the factory with it.

#include "pad/tests/PadTestKit.h"
#include "pad/ui/PadCompositeHost.h"
#include "pad/ui/PadFrameAdapters.h"
#include "pad/ui/SkinMgr.h"
#include "testkit/Paths.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/uColorMgrEx.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace pad::ui {
namespace {

using namespace pad::testing;

// A system view with one page, for frames of component FP0003.
void writeFrameViews(Installation& AInst) {
    AInst.tmp.write("etc/HQ/Views/ViewsConfig.xml", R"(<FreePadViews><View name="S"/></FreePadViews>)");
    AInst.tmp.write("etc/HQ/Views/S/ViewConfig.xml",
                    R"(<FreePadView><ViewInfo name="S"/><Pages><PageInfo name="P"/></Pages></FreePadView>)");
    AInst.tmp.write("etc/HQ/Views/S/P/PageConfig.xml",
                    R"(<FreePadPage><PageInfo name="P"/><ComponentsLayout/></FreePadPage>)");
    AInst.tmp.write("etc/HQ/FPConfig.xml", "<R/>");
    AInst.tmp.write("user/Config/FPConfig.xml", "<R/>");
}

TEST(PadFrames, ASystemViewIsCopiedForTheUserAndFramesGoBackToTheFactory) {
    registerStartupWidgets();
    Installation inst;
    writeFrameViews(inst);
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

// At the end the add-in frees its host, pad manager and frame factory while
// floating windows of its frames still wait for their deferred delete (or
// for the application's end): they let go of their frames first, and go
// after without reaching what made them.
TEST(PadFrames, WindowsWhoseDeleteIsPendingLetGoOfTheirFramesWhenTheHostGoes) {
    registerStartupWidgets();
    TfrmSkinMgr::SetInstance(std::make_unique<TfrmSkinMgr>(testkit::sourceDir() / "etc/HQ/skinstyle.xml"));
    Installation inst;
    writeFrameViews(inst);
    ZrPtr<TCompositeWidgetsMgr> mgr = zrMake<TCompositeWidgetsMgr>(TwoMonitors());
    ASSERT_TRUE(mgr->Init(inst.etcHQ().string(), inst.userConfig().string(), inst.sysViews().string(),
                          inst.userViews().string()));
    widgets::TColorMgrEx colors;
    auto factory = std::make_unique<widgets::TGraphicsFrameFactory>(inst.tmp / "etc", inst.tmp / "user", &colors);
    factory->SetLayoutPath(inst.frames().string());
    TPadFrameViews views(*mgr);
    factory->SetCompositeWidgetsMgr(&views);
    auto host = std::make_unique<TPadCompositeHost>(*mgr);
    UseFrameFactory(*host, *factory);

    QPointer<TFormComposite> floating =
        TfrmSkinBaseForm::Make<TFormCompositeExt>(PadWindowLink{"Std", "S", "P", "FP0003", "1"}, host.get());
    QPointer<TFormComposite> other =
        TfrmSkinBaseForm::Make<TFormCompositeExt>(PadWindowLink{"Std", "S", "P", "FP0003", "2"}, host.get());
    ASSERT_NE(floating->Frame(), nullptr);
    ASSERT_NE(other->Frame(), nullptr);
    ASSERT_EQ(factory->Frames().size(), 2u);
    // One window went already: the host forgets it.
    delete other.data();
    EXPECT_EQ(factory->Frames().size(), 1u);
    floating->deleteLater();

    host.reset();
    EXPECT_EQ(floating->Frame(), nullptr);
    EXPECT_TRUE(factory->Frames().empty());
    factory.reset();
    mgr = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(floating.isNull());
    TfrmSkinMgr::SetInstance(nullptr);
}

}  // namespace
}  // namespace pad::ui
