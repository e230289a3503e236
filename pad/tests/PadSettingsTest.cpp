/*
 * Checks what the pad manager takes from the FPConfig.xml files and what it decides with it:
 * component catalogue, options, recent lists, window creation, screen rights and window placement.
 * The fixture gives it two fixed monitors and scripted dialogs. Load writes a system file and runs
 * Init, which reads that file first and the user's file after it, so user values win. Tests that
 * need no settings skip Load and work on a new manager with a fake principal or window host.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "pad/CompositeWidgetsMgr.h"
#include "pad/tests/PadTestKit.h"

namespace pad {
namespace {

using namespace pad::testing;

struct Settings : ::testing::Test {
    Installation inst;
    ZrPtr<TCompositeWidgetsMgr> mgr = zrMake<TCompositeWidgetsMgr>(TwoMonitors());
    Dialogs dialogs;

    void SetUp() override { mgr->Dialogs = &dialogs; }
    // Rewrites the system file on each call but creates the user's file only when there is none,
    // so a test may write its own beforehand. Repeated calls initialise the same manager again.
    bool Load(const std::string& xml) {
        inst.tmp.write("etc/HQ/FPConfig.xml", xml);
        if (!std::filesystem::exists(inst.userConfig() / "FPConfig.xml"))
            inst.tmp.write("user/Config/FPConfig.xml", "<FreePadConfiguration/>");
        return mgr->Init(inst.etcHQ().string(), inst.userConfig().string(), inst.sysViews().string(),
                         inst.userViews().string());
    }
};

TEST_F(Settings, SystemFileGivesCatalogueOptionsAndGeometry) {
    // Set before the load because the main frame's link takes over this style, as checked further
    // down.
    mgr->SetDefaultStyle("ZelmDefault");
    // The root is named "Anything" and the first component "C1", and both are still read: these
    // elements are not recognised by their names.
    ASSERT_TRUE(Load(R"(<?xml version="1.0" encoding="utf-8"?>
<Anything>
  <MainControlInfo posx="10" posy="20" height="40"/>
  <Components>
    <ComponentsGroup caption="行情">
      <C1 name="FP0003" caption="报价" defwidth="300" defheight="200" captiontype="Sector"
          initparam="a,,b" acceptsignal=" x , y">
        <Command name="HQCMD_A" shortkey="F5" params="1,'2,3'"/>
        <Command name="HQCMD_B" shortkey="F13"/>
        <AcceptHQConfigCommand><Command name="HQCMD_C"/></AcceptHQConfigCommand>
      </C1>
      <Component name="FP0004" createhqframe="TRUE" captiontype="zelmcode"/>
      <Component name="FP0005" createhqframe="yes" captiontype="sector"/>
      <Component name="Bad_Name"/>
    </ComponentsGroup>
  </Components>
  <MainFrame fplink="ViewMain:PageMain:FP0001_1"/>
  <PageTemplates><PageInfo name="模板一" fplink="T:Page1"/></PageTemplates>
  <RecommendComponents><Component name="FP0003"/><Component name="FP0004"/></RecommendComponents>
  <LastViews><View name="V1"/></LastViews>
  <Options><LinkWindow value="True"/><HideCaption value="1"/><Unknown value="true"/></Options>
</Anything>)"));
    EXPECT_EQ(mgr->FreePadMainInitX, 10);
    EXPECT_EQ(mgr->FreePadMainInitY, 20);
    EXPECT_EQ(mgr->FreePadMainInitWidth, 600);    // missing width
    EXPECT_EQ(mgr->FreePadMainInitHeight(), 75);  // 40 raised to the floor

    TCompositeComponentsList* c = mgr->FindComponentByName("FP0003");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->FCreateHQFrame);        // absent attribute keeps the default
    EXPECT_EQ(c->FCaptionType, ctNormal);  // "Sector" is compared case-sensitively
    EXPECT_EQ(c->FDefWidth, 300);
    // The attribute is cut by the list splitting rule, which drops the empty piece between the two
    // commas.
    EXPECT_EQ(c->m_aInitParams, (std::vector<std::string>{"a", "b"}));
    // In " x , y" the blank before a piece is skipped and the one after it is kept, hence "x "
    // with a blank and "y" without.
    EXPECT_EQ(c->m_aAcceptSignals, (std::vector<std::string>{"x ", "y"}));
    // "HQCMD_C" sits in a nested element and goes to a list of its own, so just two commands are
    // counted here.
    ASSERT_EQ(c->m_aCommands.size(), 2u);
    // F1 has the Windows key code 112, so F5 is 112 + 4 = 116. F13 is not taken as a shortcut and
    // gives 0.
    EXPECT_EQ(c->m_aCommands[0].nShortKey, 116);
    EXPECT_EQ(c->m_aCommands[0].Params, (std::vector<std::string>{"1", "'2,3'"}));
    EXPECT_EQ(c->m_aCommands[1].nShortKey, 0);
    EXPECT_EQ(c->m_aAcceptHQConfigCommands, std::vector<std::string>{"HQCMD_C"});
    EXPECT_TRUE(mgr->FindComponentByName("FP0004")->FCreateHQFrame);
    EXPECT_EQ(mgr->FindComponentByName("FP0004")->FCaptionType, ctZelmCode);
    // The attribute is present but "yes" does not read as true, so it overrides the default of
    // true.
    EXPECT_FALSE(mgr->FindComponentByName("FP0005")->FCreateHQFrame);
    EXPECT_EQ(mgr->FindComponentByName("FP0005")->FCaptionType, ctSector);
    EXPECT_EQ(mgr->FindComponentByName("Bad_Name"), nullptr);  // would not be one folder part

    // The third part of the link, "FP0001_1", is split at the underscore into the frame name and
    // its id.
    EXPECT_EQ(mgr->MainFrameInfo().FrameName, "FP0001");
    EXPECT_EQ(mgr->MainFrameInfo().LayoutStyle, "ZelmDefault");
    ASSERT_EQ(mgr->PageTemplates().size(), 1u);
    EXPECT_EQ(mgr->PageTemplates()[0].FPLink.PageName, "Page1");
    EXPECT_EQ(mgr->RecommendComponents().size(), 2u);
    EXPECT_TRUE(mgr->LinkWindow);
    // "True" switches an option on in any of the spellings used here, whereas "1" does not.
    EXPECT_FALSE(mgr->HideCaption);
    // Neither the unknown option nor the component with the unusable name is worth a message to
    // the user.
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(Settings, UserFileIsReadAfterTheSystemOneAndWrittenBack) {
    inst.tmp.write("user/Config/FPConfig.xml",
                   R"(<FreePadConfiguration><MainControlInfo posx="5" posy="6" width="700" height="120"/>
                      <Options><MouseDirect value="true"/></Options></FreePadConfiguration>)");
    ASSERT_TRUE(Load("<R><MainControlInfo posx='1'/></R>"));
    // The system file says 1 and the user's file 5; the one read later wins.
    EXPECT_EQ(mgr->FreePadMainInitX, 5);
    EXPECT_TRUE(mgr->MouseDirect);
    mgr->AddLastView("A");
    mgr->AddLastComponent("FP0003");
    mgr->AutoStartFreePad = true;
    // Drops the test's reference before the file is read back, so what follows depends on the disk
    // alone.
    mgr = nullptr;  // the manager writes the user's file as it goes

    ZrPtr<TCompositeWidgetsMgr> again = zrMake<TCompositeWidgetsMgr>();
    // The folder has no settings file, and Init reports that as a failure even though the system
    // file is readable.
    EXPECT_FALSE(again->Init(inst.etcHQ().string(), (inst.tmp / "nouser").string(), inst.sysViews().string(),
                             inst.userViews().string()));  // no user file
    // An empty system file, so the values checked below can come only from the user's file.
    inst.tmp.write("etc/HQ/FPConfig.xml", "<R/>");
    ASSERT_TRUE(again->Init(inst.etcHQ().string(), inst.userConfig().string(), inst.sysViews().string(),
                            inst.userViews().string()));
    EXPECT_EQ(again->FreePadMainInitWidth, 700);
    EXPECT_EQ(again->FreePadMainInitHeight(), 120);
    EXPECT_EQ(again->LastViews(), std::vector<std::string>{"A"});
    EXPECT_EQ(again->LastComponents(), std::vector<std::string>{"FP0003"});
    EXPECT_TRUE(again->AutoStartFreePad);
    EXPECT_TRUE(again->MouseDirect);
    const std::string text = inst.tmp.read("user/Config/FPConfig.xml");
    // The order of the elements is part of the check: geometry, then recent lists, then options.
    EXPECT_LT(text.find("<MainControlInfo"), text.find("<LastViews"));
    EXPECT_LT(text.find("<LastComponents"), text.find("<Options"));
    // The component catalogue belongs to the system file and is not copied into the user's.
    EXPECT_EQ(text.find("<Components"), std::string::npos);
}

TEST_F(Settings, BadFilesFailTheLoad) {
    // The whole text has to be a number; "1x" is not cut down to 1.
    EXPECT_FALSE(Load("<R><MainControlInfo posx='1x'/></R>"));  // malformed integer
    EXPECT_FALSE(Load("<R><MainControlInfo"));                  // not XML
    // A bad template link fails the load (the user file is then not read).
    inst.tmp.write("user/Config/FPConfig.xml", "<R><MainControlInfo posx='77'/></R>");
    EXPECT_FALSE(Load("<R><PageTemplates><PageInfo name='x' fplink='OnlyView'/></PageTemplates></R>"));
    // The user's file holds 77, so any other value shows that Init gave up before reading it.
    EXPECT_NE(mgr->FreePadMainInitX, 77);
    EXPECT_EQ(dialogs.texts().back(), "解析 PageTemplates 节点出现异常");
    // A bad main-frame link stops the reading but the load counts.
    EXPECT_TRUE(Load("<R><MainFrame fplink='V:P:NoUnderscore'/><Options><LinkWindow value='true'/></Options></R>"));
    EXPECT_EQ(dialogs.texts().back(), "解析 FPConfig.xml MainFrame 节点出现异常！");
    // The option stands after the broken link, where reading of the system file has already
    // stopped.
    EXPECT_FALSE(mgr->LinkWindow);
    // This time the user's file was read, in contrast to the failed load above.
    EXPECT_EQ(mgr->FreePadMainInitX, 77);
    // No system folder, no file.
    EXPECT_FALSE(mgr->Init("", inst.userConfig().string(), inst.sysViews().string(), inst.userViews().string()));
    EXPECT_FALSE(mgr->LoadFPConfig((inst.tmp / "none.xml").string()));
}

TEST_F(Settings, RecentListsKeepThreeViewsAndFiveComponents) {
    for (const char* v : {"A", "B", "C", "B", "D"})
        mgr->AddLastView(v);
    // A name already listed keeps its place: A, B, C gives "C B A", the second B changes nothing,
    // and D pushes out A, leaving "D C B".
    EXPECT_EQ(mgr->LastViews(), (std::vector<std::string>{"D", "C", "B"}));  // the third one dropped
    for (const char* c : {"1", "2", "3", "4", "5", "6"})
        mgr->AddLastComponent(c);
    // Six names for five places: the newest is in front and "1", the oldest, falls out.
    EXPECT_EQ(mgr->LastComponents(), (std::vector<std::string>{"6", "5", "4", "3", "2"}));
}

TEST_F(Settings, WindowCreationChecksRegistryRightsAndLayout) {
    ZrPtr<Principal> principal = zrMake<Principal>();
    mgr->SetPrincipal(principal.get());
    // No graphics factory is needed, as the windows are fakes; just the folder in which layout
    // files are looked for matters.
    mgr->SetFrameFactory(nullptr, inst.frames().string());
    inst.tmp.write("etc/HQ/Frame/FP0003.hqc", "<x/>");
    inst.tmp.write("etc/HQ/Frame/FP0009.hqc", "<x/>");
    ASSERT_TRUE(Load(R"(<R><Components><ComponentsGroup caption="g">
        <Component name="FP0003"/><Component name="FP0007" createhqframe="false"/><Component name="FP0008"/>
        </ComponentsGroup></Components></R>)"));
    int made = 0;
    // Each call makes a window with a new number, so successive windows can be told apart.
    const TCompositeFormClass make = [&](const TFreePadInfo&, widgets::TGraphicsFrameFactory*,
                                         TCompositeWidgetsMgr*) -> QWidget* { return FakeWindow(++made); };
    mgr->RegisterFreePad("FP0003", make);
    // The list names rights of which one is enough. The other two components are registered
    // without any and are open to everybody.
    mgr->RegisterFreePad("FP0007", make, {"F_A", "F_B"});
    mgr->RegisterFreePad("FP0008", make);
    // A component name can be registered once; a second attempt throws instead of replacing the
    // first.
    EXPECT_THROW(mgr->RegisterFreePad("FP0003", make), EConfigurationError);

    struct Case {
        const char* name;
        bool made;
        std::int32_t error;
    } cases[] = {
        {"FP0003", true, ceNone},               // everybody may open it
        {"FP0009", false, ceUnknownComponent},  // layout file present but never registered
        {"FP0007", false, ceNoRight},
        {"FP0008", false, ceNoLayoutFile},
    };
    for (const Case& c : cases) {
        TFreePadInfo info;
        info.FrameName = c.name;
        EXPECT_EQ(mgr->CreateCompositeForm(info) != nullptr, c.made) << c.name;
        // The first case expects ceNone because nothing has failed yet; each later case leaves its
        // own error behind.
        EXPECT_EQ(mgr->LastCreateError(), c.error) << c.name;
    }
    principal->rights = {"F_B"};
    // The table above already asked about rights, so the record is cleared to hold just the next
    // call.
    principal->asked.clear();
    TFreePadInfo info;
    info.FrameName = "FP0007";  // no layout file needed: it makes no frame
    EXPECT_NE(mgr->CreateCompositeForm(info), nullptr);
    // The rights are tried in their registered order: "F_A" is refused, then "F_B" is granted and
    // settles it.
    EXPECT_EQ(principal->asked, (std::vector<std::string>{"F_A", "F_B"}));
    EXPECT_EQ(mgr->LastCreateError(), ceNoLayoutFile);  // a success leaves it unchanged
}

// The HQ commands addressed to the pad reach the frame of the pad window
// last activated through the workspace interface in the cache.
TEST_F(Settings, TheManagerIsThePadWorkspace) {
    struct Frame : widgets::IHQCommandFrame {
        bool DoHQCommand(const std::string&, const std::vector<ZrVariant>&) override { return true; }
        void SetCurrentSector(const std::string&) override {}
    } frame;
    ZrPtr<widgets::IPadWorkspace> pad = zrQuery<widgets::IPadWorkspace>(mgr.get());
    ASSERT_TRUE(pad);
    // Null until a pad window has been activated, so callers have to be ready for that.
    EXPECT_EQ(pad->GetActiveHQFrame(), nullptr);
    mgr->SetActiveHQForm(FakeWindow(1), &frame);
    EXPECT_EQ(pad->GetActiveHQFrame(), &frame);
    // FakeWindow gives the same pointer for the same number, which is what makes this comparison
    // work.
    EXPECT_EQ(mgr->ActiveHQForm(), FakeWindow(1));
}

TEST_F(Settings, ScreenCountFromRights) {
    ZrPtr<Principal> principal = zrMake<Principal>();
    mgr->SetPrincipal(principal.get());
    // Without any of the screen rights the count is 0.
    EXPECT_EQ(mgr->GetSupportScreenCount(), 0);
    principal->rights = {"F_ZELMPAD50", "F_ZELMPAD3"};
    EXPECT_EQ(mgr->GetSupportScreenCount(), 3);  // the lowest granted number
    principal->rights = {"F_ZELMPAD51"};
    // 51 is beyond the numbers that are recognised, so the right counts for nothing.
    EXPECT_EQ(mgr->GetSupportScreenCount(), 0);
    principal->rights = {"F_ZELMPAD", "F_ZELMPAD2"};
    // The right without a number stands for 1000 screens and takes precedence over the limit of 2.
    EXPECT_EQ(mgr->GetSupportScreenCount(), 1000);
}

TEST_F(Settings, MonitorOfAPoint) {
    // Centres: (960, 540) and (2560, 512).
    EXPECT_EQ(mgr->ScreenIDFromPoint({100, 100}), 0);
    // The nearest centre decides: from (3000, 900) the second is 440 across and 388 down, the
    // first more than 2000 across.
    EXPECT_EQ(mgr->ScreenIDFromPoint({3000, 900}), 1);
    EXPECT_EQ(mgr->ScreenIDFromPoint({1760, 526}), 0);  // equally distant: the first wins
    ZrPtr<TCompositeWidgetsMgr> none = zrMake<TCompositeWidgetsMgr>();
    // With no monitors known the answer is 0, not an error value.
    EXPECT_EQ(none->ScreenIDFromPoint({3000, 900}), 0);

    ZrPtr<Principal> principal = zrMake<Principal>();
    mgr->SetPrincipal(principal.get());
    EXPECT_EQ(mgr->ScreenIDFromPointPermission({3000, 900}), 1);  // count 0: every monitor
    principal->rights = {"F_ZELMPAD"};
    EXPECT_EQ(mgr->ScreenIDFromPointPermission({3000, 900}), 1);
    principal->rights = {"F_ZELMPAD2"};
    // A count of 2 covers both monitors, so the second is still allowed.
    EXPECT_EQ(mgr->ScreenIDFromPointPermission({3000, 900}), 1);
    // The third monitor repeats the second, so the point is equally near to both and the lower
    // index wins. This is a new manager, so the principal has to be set again.
    mgr = zrMake<TCompositeWidgetsMgr>(TMultipleMonitorInfo{TwoMonitors()[0], TwoMonitors()[1], TwoMonitors()[1]});
    mgr->SetPrincipal(principal.get());
    principal->rights = {"F_ZELMPAD1"};  // no such right: count 0
    EXPECT_EQ(mgr->ScreenIDFromPointPermission({3000, 900}), 1);
}

TEST_F(Settings, PlacementIsStoredRelativeToItsMonitorAndScaledAcrossResolutions) {
    WindowHost host;
    mgr->WindowHost = &host;
    QWidget* w = FakeWindow(1);
    TWindowPlacement wp;
    wp.showCmd = 3;
    // The second monitor begins at x = 1920, so a window at 2020 is stored with a relative x of
    // 2020 - 1920 = 100.
    wp.rcNormalPosition = gfx::rectXYWH(2020, 50, 300, 201);
    host.placements[w] = wp;
    ZrPtr<quotedata::TComponentsLayoutInfo> info = zrMake<quotedata::TComponentsLayoutInfo>();
    ASSERT_TRUE(mgr->SaveWindowPlacement(w, *info));
    EXPECT_EQ(info->GetScreenID(), 1);
    EXPECT_EQ(info->GetRelateX(), 100);
    EXPECT_EQ(info->GetRelateY(), 50);
    EXPECT_EQ(info->GetWidth(), 300);
    EXPECT_EQ(info->GetShowCmd(), 3);

    // Blanks the window's placement, so what is found after the resume must come from the stored
    // information.
    host.placements[w] = TWindowPlacement{};
    ASSERT_TRUE(mgr->ResumeWindowPlacement(w, *info));
    EXPECT_EQ(host.placements[w].rcNormalPosition, gfx::rectXYWH(2020, 50, 300, 201));
    EXPECT_EQ(host.placements[w].ptMinPosition, (gfx::Point{2020, 50}));

    // 1920 x 1080 saved, 1280 x 1024 now: x and width by 2/3, y and height by
    // 1024/1080; 201 * 1024 / 1080 = 190.58 -> 191, 50 * 1024 / 1080 = 47.4 -> 47.
    info->SetScreenID(0);
    info->SetRelateX(75);  // 75 * 2/3 = 50
    info->SetWidth(303);   // 303 * 2/3 = 202
    ASSERT_TRUE(mgr->ResumeWindowPlacementEx(w, *info, {0, 1920, 1080}, {0, 1280, 1024}));
    EXPECT_EQ(host.placements[w].rcNormalPosition, gfx::rectXYWH(50, 47, 202, 191));
    // Halves go to the even neighbour: 3 * 1.5 = 4.5 -> 4, 5 * 1.5 = 7.5 -> 8.
    info->SetRelateX(3);
    info->SetWidth(5);
    ASSERT_TRUE(mgr->ResumeWindowPlacementEx(w, *info, {0, 1280, 1080}, {0, 1920, 1080}));
    EXPECT_EQ(host.placements[w].rcNormalPosition.left, 4);
    EXPECT_EQ(host.placements[w].rcNormalPosition.width(), 8);
    // A zero resolution: as ResumeWindowPlacement.
    ASSERT_TRUE(mgr->ResumeWindowPlacementEx(w, *info, {0, 0, 1080}, {0, 1920, 1080}));
    // A width of 0 cannot serve as a divisor, so the stored x of 3 is used without scaling.
    EXPECT_EQ(host.placements[w].rcNormalPosition.left, 3);

    // Two monitors have the indexes 0 and 1, so 2 is the first one out of range.
    info->SetScreenID(2);  // no such monitor
    EXPECT_FALSE(mgr->ResumeWindowPlacement(w, *info));
    gfx::Point p{7, 7};
    EXPECT_FALSE(mgr->RelatePointToScreenPoint({1, 1}, -1, p));
    // On failure the output point keeps what the caller had in it.
    EXPECT_EQ(p, (gfx::Point{7, 7}));
}

TEST_F(Settings, MainPanelOffScreenIsMovedBackAfterAsking) {
    // The monitors together end at x = 1920 + 1280 = 3200, so the panel is entirely out of sight.
    mgr->FreePadMainInitX = 5000;
    mgr->FreePadMainInitY = 10;
    // One refusal is queued: the first call leaves the position alone, and the second, with the
    // queue used up, gets "Yes".
    dialogs.answers = {TPadMsgResult::No};
    mgr->FixPosPrompt();
    EXPECT_EQ(mgr->FreePadMainInitX, 5000);
    mgr->FixPosPrompt();  // Yes
    EXPECT_EQ(mgr->FreePadMainInitX, 0);
    EXPECT_EQ(dialogs.boxes.size(), 2u);
    mgr->FreePadMainInitX = -250;  // the right end is on screen
    mgr->FixPosPrompt();
    // The count is still 2: a panel that is partly visible is left where it is, without a
    // question.
    EXPECT_EQ(dialogs.boxes.size(), 2u);
}

}  // namespace
}  // namespace pad
