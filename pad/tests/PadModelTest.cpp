#include <gtest/gtest.h>

#include <filesystem>

#include "pad/CompositeWidgetsMgr.h"
#include "pad/FreePadModel.h"
#include "pad/tests/PadTestKit.h"
#include "platform/file/tests/FileSizeLimit.h"

namespace fs = std::filesystem;

namespace pad {
namespace {

using namespace pad::testing;

// Name and id joined by "_" form the component's key and folder name: "FP0003" with "1" gives
// "FP0003_1". The size is fixed because the tests look only at position.
ZrPtr<quotedata::TComponentsLayoutInfo> Component(const std::string& name, const std::string& id, int x = 0) {
    ZrPtr<quotedata::TComponentsLayoutInfo> c = zrMake<quotedata::TComponentsLayoutInfo>();
    c->SetComponentName(name);
    c->SetGUID(id);
    c->SetRelateX(x);
    c->SetWidth(300);
    c->SetHeight(200);
    return c;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own installation,
// manager and empty message list. The manager is given plain pointers to the two helpers, which
// belong to the fixture.
struct Model : ::testing::Test {
    Installation inst;
    ZrPtr<TCompositeWidgetsMgr> mgr = zrMake<TCompositeWidgetsMgr>(TwoMonitors());
    Dialogs dialogs;
    WindowHost host;

    void SetUp() override {
        mgr->Dialogs = &dialogs;
        mgr->WindowHost = &host;
    }
    std::string users() const { return inst.userViews().string(); }
    // The load result is dropped on purpose of use: with no views folder yet, the load makes it
    // and leaves the set empty, which is how WriteSampleView starts. Tests that care about the
    // result call LoadViewsDir themselves.
    ZrPtr<TFreePadViews> LoadUsers() {
        ZrPtr<TFreePadViews> set = zrMake<TFreePadViews>();
        set->SetMgr(mgr.get());
        std::string err;
        set->LoadViewsDir(users(), err);
        set->SetIsUsers(true);
        return set;
    }
    // A saved view "V" with pages "P1" (two components, a group) and "P2".
    void WriteSampleView() {
        ZrPtr<TFreePadViews> set = LoadUsers();
        ZrPtr<TFreePadView> view = zrMake<TFreePadView>();
        view->SetMgr(mgr.get());
        view->SetName("V");
        view->SetDir((inst.userViews() / "V").string());
        // The view and both pages have to be marked dirty, since a save skips clean objects and
        // would then write no configuration file for them.
        view->SetSelfIsDirty(true);
        for (const char* name : {"P1", "P2"}) {
            ZrPtr<TFreePadPage> page = zrMake<TFreePadPage>();
            page->SetMgr(mgr.get());
            page->SetName(name);
            page->SetSelfIsDirty(true);
            view->AddPage(page.get());
        }
        ZrPtr<IFreePadPage> p1 = view->GetPageByIndex(0);
        ZrPtr<quotedata::TComponentsLayoutInfo> c = Component("FP0003", "1", 40);
        CodeData code{};
        code.Clear();
        code.t = 1;
        code.SetZelmCode("600000.SH");
        c->SetCode(code);
        c->SetPage({"SH", "12"});
        p1->AddComponentLayoutInfo(c.get());
        p1->AddComponentLayoutInfo(Component("FP0004", "2").get());
        // Index 2 is the group with ID 3. Members are listed by the joined name and id, so both
        // entries refer to the components added just above.
        p1->GetGroups()->GetGroupByIndex(2)->AddComponentName("FP0003_1");
        p1->GetGroups()->GetGroupByIndex(2)->AddComponentName("FP0004_2");
        // Placed in the page's folder before the first save, so each test that reads it back also
        // shows that saving left component files alone.
        inst.tmp.write("user/Config/Views/V/P1/FP0003_1/Frame.xml", "frame settings");
        // A failed ASSERT here ends only this helper, not the test that called it; the test would
        // go on and fail at its own checks.
        ASSERT_TRUE(set->AddView(view.get()));
        ASSERT_TRUE(set->Save());
    }
};

TEST_F(Model, ANewPageHoldsNineCleanGroups) {
    ZrPtr<TFreePadPage> page = zrMake<TFreePadPage>();
    ZrPtr<IFreePadGroups> groups = page->GetGroups();
    ASSERT_EQ(groups->GetGroupCount(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(groups->GetGroupByIndex(i)->GetID(), i + 1);
    // Making the nine groups must not count as a change, or each new page would ask to be saved.
    EXPECT_FALSE(page->GetIsDirty());
}

TEST_F(Model, GroupMembersAndDirtyFlags) {
    ZrPtr<TFreePadGroup> g = zrMake<TFreePadGroup>();
    EXPECT_FALSE(g->AddComponentName("FP0003_1"));  // always false
    // The return value says nothing about success, so the dirty flag and the count are what show
    // that the name went in.
    EXPECT_TRUE(g->GetIsDirty());
    g->SetSelfIsDirty(false);
    g->AddComponentName("FP0003_1");  // already there: nothing changes
    EXPECT_FALSE(g->GetIsDirty());
    g->AddComponentName("FP0003");  // no "_": nothing added, but dirty
    EXPECT_EQ(g->GetComponentNamesCount(), 1);
    EXPECT_TRUE(g->GetIsDirty());
    g->SetSelfIsDirty(false);
    EXPECT_TRUE(g->RemoveComponentByName({"FP0003", "1"}));
    EXPECT_FALSE(g->GetIsDirty());  // a removal that finds its entry keeps the flag
    EXPECT_FALSE(g->RemoveComponentByName({"FP0003", "1"}));
    EXPECT_TRUE(g->GetIsDirty());

    // Dirtiness rises: group -> groups -> page -> view.
    ZrPtr<TFreePadView> view = zrMake<TFreePadView>();
    ZrPtr<TFreePadPage> page = zrMake<TFreePadPage>();
    page->SetName("P");
    view->AddPage(page.get());
    EXPECT_FALSE(view->GetIsDirty());
    // The mark can climb this far only because AddPage made the view the page's parent.
    page->GetGroups()->GetGroupByIndex(0)->SetIsDirty(true);
    EXPECT_TRUE(view->GetIsDirty());
    // A page of the same name is not added twice.
    ZrPtr<TFreePadPage> twin = zrMake<TFreePadPage>();
    twin->SetName("P");
    view->AddPage(twin.get());
    EXPECT_EQ(view->GetPageCount(), 1);
    // The refused page must not keep a link to a view that does not hold it.
    EXPECT_EQ(twin->GetParentView(), nullptr);
}

TEST_F(Model, SavedViewLoadsBackWhole) {
    WriteSampleView();
    // A second set reads everything from disk, so nothing checked below can come from the objects
    // that were saved.
    ZrPtr<TFreePadViews> set = LoadUsers();
    ASSERT_EQ(set->GetViewCount(), 1);
    ZrPtr<IFreePadView> view = set->GetViewByIndex(0);
    EXPECT_EQ(view->GetName(), "V");
    // LoadUsers sets the user flag on the set after loading, so this and the page check below show
    // that it reaches objects already loaded.
    EXPECT_TRUE(view->GetIsUsers());
    ASSERT_EQ(view->GetPageCount(), 2);
    ZrPtr<IFreePadPage> p1 = view->GetPageByIndex(0);
    EXPECT_TRUE(p1->GetIsUsers());
    ASSERT_EQ(p1->GetComponentCount(), 2);
    ZrPtr<IComponentsLayoutInfo> c = p1->GetComponentInfoByIndex(0);
    EXPECT_EQ(c->GetComponentName(), "FP0003");
    EXPECT_EQ(c->GetRelateX(), 40);
    EXPECT_EQ(c->GetCode().GetZelmCode(), "600000.SH");
    EXPECT_EQ(c->GetPage().strPageID, "12");
    EXPECT_EQ(p1->GetGroups()->GetGroupCount(), 9);
    EXPECT_EQ(p1->GetGroups()->GetGroupByIndex(2)->GetComponentNamesCount(), 2);
    EXPECT_FALSE(view->GetIsDirty());
    TResolution r;
    ASSERT_TRUE(p1->GetPageResolution(1, r));
    // Screen 1 is the second monitor of TwoMonitors, so the page stored one resolution for each
    // monitor present at the save.
    EXPECT_EQ(r.nWidth, 1280);
    EXPECT_EQ(inst.tmp.read("user/Config/Views/V/P1/FP0003_1/Frame.xml"), "frame settings");
    // The backup of the last save.
    EXPECT_TRUE(fs::exists(inst.userViews() / "V_bak/P1/PageConfig.xml"));
}

// Reloading empties the component list and fills it again. That must not go through
// RemoveComponentLayoutInfo, which deletes the component's folder on disk along with its entry.
TEST_F(Model, ReloadingAPageKeepsItsComponentFolders) {
    WriteSampleView();
    ZrPtr<TFreePadViews> set = LoadUsers();
    ZrPtr<IFreePadPage> p1 = set->GetViewByIndex(0)->GetPageByIndex(0);
    std::string err;
    ASSERT_EQ(p1->LoadPageDir(p1->GetDir(), err), flrOK);
    EXPECT_EQ(p1->GetComponentCount(), 2);
    EXPECT_EQ(inst.tmp.read("user/Config/Views/V/P1/FP0003_1/Frame.xml"), "frame settings");
    // Removing a component does delete its folder.
    p1->RemoveComponentLayoutInfo("FP0003", "1");
    EXPECT_FALSE(fs::exists(inst.userViews() / "V/P1/FP0003_1"));
    EXPECT_EQ(p1->GetComponentCount(), 1);
}

TEST_F(Model, UnchangedObjectsWriteNothingAndDispFollowsTodaysMonitors) {
    WriteSampleView();
    ZrPtr<TFreePadViews> set = LoadUsers();
    ZrPtr<IFreePadView> view = set->GetViewByIndex(0);
    // With both files gone, a save that wrote anything for these clean objects would bring them
    // back. It still reports success, as there was nothing to do.
    fs::remove(inst.userViews() / "V/ViewConfig.xml");
    fs::remove(inst.userViews() / "V/P1/PageConfig.xml");
    EXPECT_TRUE(view->Save());
    EXPECT_FALSE(fs::exists(inst.userViews() / "V/ViewConfig.xml"));
    EXPECT_FALSE(fs::exists(inst.userViews() / "V/P1/PageConfig.xml"));

    // Saved on one monitor today, the page lists one monitor.
    mgr = zrMake<TCompositeWidgetsMgr>(TMultipleMonitorInfo{TwoMonitors()[0]});
    ZrPtr<IFreePadPage> p2 = view->GetPageByIndex(1);
    // The page takes its monitors from the manager it is given, so replacing the fixture's manager
    // alone would not be enough here.
    p2->SetMgr(mgr.get());
    // Without the mark the save would skip the page, and the file would still list both monitors.
    p2->SetSelfIsDirty(true);
    ASSERT_TRUE(p2->Save());
    const std::string text = inst.tmp.read("user/Config/Views/V/P2/PageConfig.xml");
    EXPECT_NE(text.find(R"(<Disp screenid="0" resox="1920" resoy="1080")"), std::string::npos);
    EXPECT_EQ(text.find(R"(screenid="1")"), std::string::npos);
}

// One set object is loaded again and again, so each step also shows that a load starts afresh. The
// view "Gone", for instance, is no longer counted after the next load.
TEST_F(Model, ViewSetLoadResults) {
    // Missing folder: made, 1, empty.
    ZrPtr<TFreePadViews> set = zrMake<TFreePadViews>();
    std::string err;
    EXPECT_EQ(set->LoadViewsDir(users(), err), flrDirCreated);
    EXPECT_TRUE(fs::is_directory(inst.userViews()));
    EXPECT_EQ(set->GetViewCount(), 0);
    // Unreadable list.
    inst.tmp.write("user/Config/Views/ViewsConfig.xml", "<FreePadViews>");
    // The root element is never closed, so the text is not well-formed XML. The next step uses a
    // closed but empty root, which is valid and simply means no views.
    EXPECT_EQ(set->LoadViewsDir(users(), err), flrViewsConfigBad);
    // A root without children.
    inst.tmp.write("user/Config/Views/ViewsConfig.xml", "<FreePadViews/>");
    EXPECT_EQ(set->LoadViewsDir(users(), err), flrOK);
    EXPECT_EQ(set->GetViewCount(), 0);
    // A listed view without a folder still loads, with no pages and no folder.
    inst.tmp.write("user/Config/Views/ViewsConfig.xml", R"(<FreePadViews><View name="Gone"/></FreePadViews>)");
    EXPECT_EQ(set->LoadViewsDir(users(), err), flrOK);
    ASSERT_EQ(set->GetViewCount(), 1);
    // The empty folder path marks a view that is listed by name but has nothing on disk.
    EXPECT_EQ(set->GetViewByIndex(0)->GetDir(), "");
    // A view folder without ViewConfig.xml: 4, not added, and its folder stays.
    inst.tmp.write("user/Config/Views/Broken/P/PageConfig.xml", "<FreePadPage/>");
    inst.tmp.write("user/Config/Views/ViewsConfig.xml", R"(<FreePadViews><View name="Broken"/></FreePadViews>)");
    EXPECT_EQ(set->LoadViewsDir(users(), err), flrViewConfigBad);
    EXPECT_EQ(set->GetViewCount(), 0);
    EXPECT_TRUE(fs::exists(inst.userViews() / "Broken/P/PageConfig.xml"));
}

TEST_F(Model, PageFileReadingRules) {
    // The files are written by hand because a save would not produce these odd entries: a name
    // without "_", a repeated component, an empty group member and a number that is no number.
    inst.tmp.write("user/Config/Views/V/ViewConfig.xml",
                   R"(<FreePadView><ViewInfo name="V"/><Pages><PageInfo name="P"/></Pages></FreePadView>)");
    inst.tmp.write("user/Config/Views/V/P/PageConfig.xml", R"(<FreePadPage>
        <PageInfo name="P" defcomponentname="FP0003" defcomponentid="1"/>
        <ComponentsLayout>
          <Component name="FP0003" screenid="0"/>
          <Component name="FP0003_1_b" screenid="1"><CodeData><ZelmCode>000001.SZ</ZelmCode></CodeData></Component>
          <Component name="FP0004_2"><CodeData t="2"><SectorName>银行</SectorName></CodeData></Component>
          <Component name="FP0004_2"/>
        </ComponentsLayout>
        <GroupInfo><Group id="4" components="FP0004_2,,FP0003_1_b"/></GroupInfo>
        <DispInfo><Disp screenid="0" resox="1920" resoy="bad"/></DispInfo>
      </FreePadPage>)");
    ZrPtr<TFreePadView> view = zrMake<TFreePadView>();
    view->SetMgr(mgr.get());
    std::string err;
    ASSERT_EQ(view->LoadViewDir((inst.userViews() / "V").string(), err), flrOK);
    ZrPtr<IFreePadPage> page = view->GetPageByIndex(0);
    ASSERT_EQ(page->GetComponentCount(), 2);  // no "_": skipped; a repeat: not added
    // Exactly one message is expected: the name without "_" is reported, while the repeated
    // FP0004_2 is dropped silently.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"组件名: FP0003 存在错误!"});
    ZrPtr<IComponentsLayoutInfo> first = page->GetComponentInfoByIndex(0);
    // The split is at the first "_" only, so "FP0003_1_b" becomes name "FP0003" and id "1_b".
    // Splitting at the last one would give a different component.
    EXPECT_EQ(first->GetGUID(), "1_b");  // everything after the first "_"
    EXPECT_EQ(first->GetCode().t, 1);    // no t: flags 1
    EXPECT_EQ(first->GetCode().GetZelmCode(), "000001.SZ");
    EXPECT_EQ(page->GetComponentInfoByIndex(1)->GetCode().GetSectorName(), "银行");
    EXPECT_EQ(page->GetDefComponentName(), "FP0003");
    // DispInfo after GroupInfo empties the groups: no groups at all.
    EXPECT_EQ(page->GetGroups()->GetGroupCount(), 0);
    TResolution r;
    ASSERT_TRUE(page->GetPageResolution(0, r));
    // The text "bad" reads as 0 and the page still loads. Component sizes are stricter: the width
    // "wide" below fails the page.
    EXPECT_EQ(r.nHeight, 0);  // lenient

    // A malformed integer fails the page with 6, keeping what came before.
    inst.tmp.write("user/Config/Views/V/P/PageConfig.xml", R"(<FreePadPage><ComponentsLayout>
          <Component name="A_1"/><Component name="B_1" width="wide"/><Component name="C_1"/>
        </ComponentsLayout></FreePadPage>)");
    EXPECT_EQ(page->LoadPageDir(page->GetDir(), err), flrPageConfigBad);
    // A_1 was read before the bad width of B_1 stopped the load, and C_1 was not reached. The two
    // components of the earlier load are gone as well.
    EXPECT_EQ(page->GetComponentCount(), 1);
    EXPECT_EQ(page->LoadPageDir((inst.userViews() / "V/none").string(), err), flrPageDirMissing);
}

// Names from the files become folder names, so one with a path in it could lead a later delete out
// of the views folder. From Config/Views, "../../victim" would be user/victim, which holds the
// file checked at the end.
TEST_F(Model, NamesFromFilesNeverLeaveTheViewsFolder) {
    inst.tmp.write("user/victim/keep.txt", "keep");
    inst.tmp.write("user/Config/Views/ViewsConfig.xml",
                   R"(<FreePadViews><View name="../../victim"/><View name=".."/><View name="V"/></FreePadViews>)");
    inst.tmp.write("user/Config/Views/V/ViewConfig.xml", R"(<FreePadView><ViewInfo name="../x"/>
        <Pages><PageInfo name="../../../victim"/><PageInfo name="."/><PageInfo name="P"/></Pages></FreePadView>)");
    inst.tmp.write("user/Config/Views/V/P/PageConfig.xml", R"(<FreePadPage><PageInfo name=".."/><ComponentsLayout>
        <Component name="x_../../../../victim"/><Component name="../../victim_1"/><Component name="FP0003_1"/>
        </ComponentsLayout></FreePadPage>)");
    ZrPtr<TFreePadViews> set = LoadUsers();
    // Only "V" is accepted; the two bad names are passed over without stopping the rest of the
    // list.
    ASSERT_EQ(set->GetViewCount(), 1);
    ZrPtr<IFreePadView> view = set->GetViewByIndex(0);
    // The view's own file says "../x". That is refused, and the name from the list stays; the page
    // below keeps "P" over ".." in the same way.
    EXPECT_EQ(view->GetName(), "V");
    ASSERT_EQ(view->GetPageCount(), 1);
    ZrPtr<IFreePadPage> page = view->GetPageByIndex(0);
    EXPECT_EQ(page->GetName(), "P");
    EXPECT_EQ(page->GetComponentCount(), 1);
    // Deleting everything touches the views folder only.
    page->Delete();
    view->Delete();
    EXPECT_EQ(inst.tmp.read("user/victim/keep.txt"), "keep");
    // Names handed in by callers are held to the same rule.
    view->SetNewName("../victim");
    EXPECT_EQ(view->GetName(), "V");
}

TEST_F(Model, SavingRenamesAndTheBlankView) {
    WriteSampleView();
    ZrPtr<TFreePadViews> set = LoadUsers();
    ZrPtr<IFreePadView> view = set->GetViewByIndex(0);

    // A case-only page rename keeps the folder's content under the new case.
    ZrPtr<IFreePadPage> p1 = view->GetPageByIndex(0);
    // A new name is only a request until Save, which moves the folder and then makes it the
    // current name.
    p1->SetNewName("p1");
    ASSERT_TRUE(p1->Save());
    EXPECT_EQ(p1->GetName(), "p1");
    EXPECT_EQ(inst.tmp.read("user/Config/Views/V/p1/FP0003_1/Frame.xml"), "frame settings");
    // A page rename onto another page's folder is refused; both stay.
    p1->SetNewName("P2");
    // P2's folder belongs to the other page, so moving P1 onto it would mix or lose pages. The
    // save fails with a message and leaves both folders as they were.
    EXPECT_FALSE(p1->Save());
    EXPECT_EQ(dialogs.texts().back(), "试图保存页面“P2”配置时目录读写失败！");
    EXPECT_TRUE(fs::exists(inst.userViews() / "V/p1/FP0003_1/Frame.xml"));
    EXPECT_TRUE(fs::exists(inst.userViews() / "V/P2/PageConfig.xml"));
    // Takes back the refused page name, so the view saves below test only the view's own rename.
    p1->SetNewName("");

    // A view rename onto an existing folder is refused and deletes nothing.
    inst.tmp.write("user/Config/Views/Other/ViewConfig.xml", "<FreePadView/>");
    view->SetNewName("Other");
    EXPECT_FALSE(view->Save());
    EXPECT_TRUE(fs::exists(inst.userViews() / "Other/ViewConfig.xml"));
    EXPECT_TRUE(fs::exists(inst.userViews() / "V/p1/FP0003_1/Frame.xml"));
    // A free name moves the folder and drops the old backup.
    view->SetNewName("W");
    ASSERT_TRUE(view->Save());
    EXPECT_EQ(view->GetName(), "W");
    EXPECT_FALSE(fs::exists(inst.userViews() / "V"));
    EXPECT_FALSE(fs::exists(inst.userViews() / "V_bak"));
    // The backup follows the new name: the one for V is gone, and the same save made a new one for
    // W.
    EXPECT_TRUE(fs::exists(inst.userViews() / "W_bak"));
    EXPECT_EQ(inst.tmp.read("user/Config/Views/W/p1/FP0003_1/Frame.xml"), "frame settings");

    // "ViewBlank" is saved only under a new name.
    ZrPtr<TFreePadView> blank = zrMake<TFreePadView>();
    blank->SetMgr(mgr.get());
    blank->SetName(kBlankViewName);
    blank->SetDir((inst.userViews() / kBlankViewName).string());
    // Marked dirty, so the refusal below cannot be put down to there being nothing to save.
    blank->SetSelfIsDirty(true);
    EXPECT_FALSE(blank->Save());
    EXPECT_FALSE(fs::exists(inst.userViews() / "ViewBlank/ViewConfig.xml"));
    fs::create_directories(inst.userViews() / kBlankViewName);
    blank->SetNewName("Mine");
    ASSERT_TRUE(blank->Save());
    EXPECT_TRUE(fs::exists(inst.userViews() / "Mine/ViewConfig.xml"));
}

TEST_F(Model, ASaveThatFailsOnTheWayKeepsThePreviousFileAndTheDirtyMark) {
    WriteSampleView();
    // Keeps the text of the last good save, to be compared after the failed one.
    const std::string before = inst.tmp.read("user/Config/Views/V/P1/PageConfig.xml");
    ZrPtr<TFreePadViews> set = LoadUsers();
    ZrPtr<IFreePadView> view = set->GetViewByIndex(0);
    view->GetPageByIndex(0)->SetDesc("changed");
    view->GetPageByIndex(0)->SetSelfIsDirty(true);
    {
        // The disk fills up in the middle of the page's file.
        platform::file::test::FileSizeLimit limit(100);
        EXPECT_FALSE(view->Save());
    }
    EXPECT_EQ(inst.tmp.read("user/Config/Views/V/P1/PageConfig.xml"), before);
    // The mark has to outlive the failure. If it were cleared, the second save would find nothing
    // to write, report success and lose the change.
    EXPECT_TRUE(view->GetIsDirty());
    ASSERT_TRUE(view->Save());
    // Reading the backup rather than the page file shows that the successful save also brought the
    // backup up to date.
    EXPECT_NE(inst.tmp.read("user/Config/Views/V_bak/P1/PageConfig.xml").find(R"(desc="changed")"), std::string::npos);
}

TEST_F(Model, RestoreAndUnsavedViews) {
    ZrPtr<TFreePadView> none = zrMake<TFreePadView>();
    none->SetDir((inst.userViews() / "X").string());
    EXPECT_TRUE(none->Restore());  // no backup: nothing to do
    // A view released unsaved deletes its folder, as the end of this test shows, so this one is
    // marked saved before it is let go.
    none->SetIsSaved(true);
    none = nullptr;

    WriteSampleView();
    ZrPtr<TFreePadViews> set = LoadUsers();
    ZrPtr<IFreePadView> view = set->GetViewByIndex(0);
    view->GetPageByIndex(0)->RemoveComponentLayoutInfo("FP0003", "1");
    // Saves the page alone, which leaves V_bak as the view's last save made it. That older state,
    // with both components, is what Restore brings back.
    view->GetPageByIndex(0)->Save();
    EXPECT_FALSE(fs::exists(inst.userViews() / "V/P1/FP0003_1"));
    ASSERT_TRUE(view->Restore());
    // Restore also reloads the objects in memory: the page is fetched again from the view and
    // lists both components.
    EXPECT_EQ(view->GetPageByIndex(0)->GetComponentCount(), 2);
    EXPECT_EQ(inst.tmp.read("user/Config/Views/V/P1/FP0003_1/Frame.xml"), "frame settings");
    // The backup is used up by Restore, so a second call would find none and change nothing.
    EXPECT_FALSE(fs::exists(inst.userViews() / "V_bak"));

    // A view released unsaved takes its folder with it.
    view->Delete();
    // Made again by hand after Delete, so that its absence at the end can only come from releasing
    // the view.
    fs::create_directories(inst.userViews() / "V/P1");
    // The set and the local pointer both hold the view, so both have to let go before it is
    // destroyed.
    set = nullptr;
    view = nullptr;
    EXPECT_FALSE(fs::exists(inst.userViews() / "V"));
}

TEST_F(Model, ClosingAPageFreesItsWindowsAndPlacementIsSaved) {
    WriteSampleView();
    ZrPtr<TFreePadViews> set = LoadUsers();
    ZrPtr<IFreePadPage> p1 = set->GetViewByIndex(0)->GetPageByIndex(0);
    QWidget* w = FakeWindow(7);
    p1->GetComponentInfoByIndex(0)->SetComposite(w);
    TWindowPlacement wp;
    // The left edge 2000 lies past the first monitor, which is 1920 wide. The save therefore
    // stores screen 1 and the offset 2000 - 1920 = 80.
    wp.rcNormalPosition = gfx::rectXYWH(2000, 30, 400, 300);
    host.placements[w] = wp;
    p1->SetSelfIsDirty(true);
    ASSERT_TRUE(p1->Save());
    EXPECT_EQ(p1->GetComponentInfoByIndex(0)->GetScreenID(), 1);
    EXPECT_EQ(p1->GetComponentInfoByIndex(0)->GetRelateX(), 80);
    // A window whose placement cannot be read keeps the stored values.
    host.placements.clear();
    p1->SetSelfIsDirty(true);
    // An unreadable placement costs only a message; the page is still written and the save
    // succeeds.
    ASSERT_TRUE(p1->Save());
    EXPECT_EQ(dialogs.texts().back(), "保存ZelmPad组件位置时发生错误");
    p1->Close();
    // Close hands the window to the host exactly once. The component stays in the page, but its
    // window pointer is cleared so that nothing later uses a freed window.
    EXPECT_EQ(host.freed, std::vector<QWidget*>{w});
    EXPECT_EQ(p1->GetComponentInfoByIndex(0)->GetComposite(), nullptr);
}

}  // namespace
}  // namespace pad
