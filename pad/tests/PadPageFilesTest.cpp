/*
 * Runs page export, import, templates and default-view creation against real files in a scratch
 * installation. The fixture writes archives, settings and a user view "V" to disk, lets the
 * manager load them, and hands TPadPageFiles hooks that record what it opens. Tests script the
 * dialogs before a call, since the answers are consumed while it runs, and afterwards compare the
 * view in memory with the folders on disk, the messages shown and the audit records. Archives come
 * from ZipDir, or from minizip directly where an entry needs an unusual name.
 */
#include <gtest/gtest.h>

#include "testkit/AffinityProbe.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "outside/Ctulo/CtuloZip.h"
#include "pad/CompositeWidgetsMgr.h"
#include "pad/FreePadModel.h"
#include "pad/PadPageFiles.h"
#include "pad/tests/PadTestKit.h"

namespace fs = std::filesystem;

namespace pad {
namespace {

using namespace pad::testing;

// The component text goes into the XML unescaped, so callers pass finished elements, or "" for a
// page without components.
std::string PageXml(const std::string& name, const std::string& components) {
    return "<FreePadPage><PageInfo name=\"" + name + "\"/><ComponentsLayout>" + components +
           "</ComponentsLayout></FreePadPage>";
}

// Members are destroyed in reverse order: the view and the page files let go of their objects
// before the manager's reference is dropped, and the scratch installation goes last, after
// whatever still uses its folders.
struct PageFiles : ::testing::Test {
    Installation inst;
    ZrPtr<TCompositeWidgetsMgr> mgr = zrMake<TCompositeWidgetsMgr>(TwoMonitors());
    Dialogs dialogs;
    Audit audit;
    std::vector<std::string> opened;
    int rebuilt = 0;
    std::unique_ptr<TPadPageFiles> files;
    ZrPtr<IFreePadView> view;

    void SetUp() override {
        mgr->Dialogs = &dialogs;
        mgr->Audit = &audit;
        // The installation: a blank view template and one page template.
        inst.tmp.write(
            "src/ViewBlank/ViewConfig.xml",
            R"(<FreePadView><ViewInfo name="ViewBlank"/><Pages><PageInfo name="页1"/></Pages></FreePadView>)");
        inst.tmp.write("src/ViewBlank/页1/PageConfig.xml", PageXml("页1", ""));
        inst.tmp.write("src/Page1/PageConfig.xml", PageXml("Page1", R"(<Component name="FP0003_1"/>)"));
        // The folder has to exist before ZipDir puts an archive in it; "T" is the view part of the
        // template links below, so "T:Page1" leads to T/Page1.kvxt.
        fs::create_directories(inst.sysViews() / "T");
        ASSERT_EQ(ZipDir((inst.sysViews() / "ViewBlank.kvxt").string(), (inst.tmp / "src/ViewBlank").string()), 0);
        ASSERT_EQ(ZipDir((inst.sysViews() / "T/Page1.kvxt").string(), (inst.tmp / "src/Page1").string()), 0);
        // Tests pick these templates by index: 0 has an archive, 1 names an archive that is never
        // made, and 2 has ".." as its view part.
        inst.tmp.write("etc/HQ/FPConfig.xml", R"(<R><PageTemplates>
            <PageInfo name="模板一" fplink="T:Page1"/><PageInfo name="缺失" fplink="T:Missing"/>
            <PageInfo name="逃逸" fplink="..:Page1"/></PageTemplates></R>)");
        // The user's view "V" with pages "A" (one component) and "B" (empty).
        inst.tmp.write("user/Config/Views/ViewsConfig.xml", R"(<FreePadViews><View name="V"/></FreePadViews>)");
        inst.tmp.write(
            "user/Config/Views/V/ViewConfig.xml",
            R"(<FreePadView><ViewInfo name="V"/><Pages><PageInfo name="A"/><PageInfo name="B"/></Pages></FreePadView>)");
        inst.tmp.write("user/Config/Views/V/A/PageConfig.xml", PageXml("A", R"(<Component name="FP0003_1"/>)"));
        // The text is a marker: finding it under another page later proves that the component's
        // folder travelled with the page.
        inst.tmp.write("user/Config/Views/V/A/FP0003_1/Frame.xml", "settings of A");
        inst.tmp.write("user/Config/Views/V/B/PageConfig.xml", PageXml("B", ""));
        inst.tmp.write("user/Config/FPConfig.xml", "<R/>");
        // Init reads the lists and views from disk, so the files above must be written first.
        mgr->Init(inst.etcHQ().string(), inst.userConfig().string(), inst.sysViews().string(),
                  inst.userViews().string());
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // view.
        ASSERT_EQ(mgr->UsrViews()->GetViewCount(), 1);
        view = mgr->UsrViews()->GetViewByIndex(0);
        // The first hook notes the name of the page it is given, the second counts calls. Both
        // capture the fixture, which outlives the page files it owns.
        files = std::make_unique<TPadPageFiles>(
            *mgr, inst.userConfig().string(),
            TPadPanelHooks{[this](IFreePadPage* p) { opened.push_back(p->GetName()); }, [this] { ++rebuilt; }});
    }
    // Looks the page up afresh on each call, because an import or a template may have put another
    // object under the same name. Gives null when no page has the name.
    ZrPtr<IFreePadPage> Page(const std::string& name) {
        for (int i = 0; i < view->GetPageCount(); ++i)
            if (view->GetPageByIndex(i)->GetName() == name)
                return view->GetPageByIndex(i);
        return nullptr;
    }
    // Queues the target path as the answer of the save dialog and returns it, so that a test can
    // feed it to the open dialog. It uses EXPECT because gtest's ASSERT macros need a function
    // returning void.
    std::string Export(const std::string& page) {
        const std::string file = (inst.userConfig() / "kvx" / (page + ".kvx")).string();
        dialogs.saveName = file;
        EXPECT_TRUE(files->ExportPage(Page(page).get()));
        return file;
    }
};

TEST_F(PageFiles, ExportAsksBeforeOverwriting) {
    const std::string file = Export("A");
    EXPECT_EQ(audit.records.back(), (std::pair<std::string, std::string>{"ZELMPAD\\EXPORTPAGE", "A"}));
    // The size of the first archive is kept to show that the last export below wrote a complete
    // one again over the text "old".
    const auto size = fs::file_size(file);
    inst.tmp.write("user/Config/kvx/A.kvx", "old");
    // One "No" is queued, so the first question leaves the file alone; the next question finds the
    // queue used up and gets "Yes".
    dialogs.answers = {TPadMsgResult::No};
    EXPECT_FALSE(files->ExportPage(Page("A").get()));
    EXPECT_EQ(dialogs.boxes.back().caption, "导出页面");
    EXPECT_EQ(inst.tmp.read("user/Config/kvx/A.kvx"), "old");
    EXPECT_TRUE(files->ExportPage(Page("A").get()));  // Yes
    EXPECT_EQ(fs::file_size(file), size);
}

TEST_F(PageFiles, ImportedPageWithATakenNameAsksAndMayReplace) {
    const std::string file = Export("A");
    dialogs.openName = file;
    // Cancelled: nothing changes, the temporary folder goes.
    dialogs.inputs = {std::nullopt};
    // The archive holds page "A", a name the view already has, so the import asks for another;
    // nullopt stands for closing that box.
    EXPECT_EQ(files->ImportPage(view.get()), nullptr);
    EXPECT_EQ(view->GetPageCount(), 2);
    EXPECT_FALSE(fs::exists(inst.userViews() / "V/import_tmp"));

    // A bad name is refused by the box, a fresh one taken.
    dialogs.inputs = {"a/b", std::string(51, 'x'), "C"};
    // Three inputs are consumed in one call: "a/b" has a forbidden character, 51 characters are
    // one over the limit of 50, and "C" passes.
    ZrPtr<IFreePadPage> c = files->ImportPage(view.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetName(), "C");
    EXPECT_EQ(inst.tmp.read("user/Config/Views/V/C/FP0003_1/Frame.xml"), "settings of A");
    // The files are already in the view's folder, yet the page itself still counts as changed and
    // unsaved.
    EXPECT_TRUE(c->GetIsDirty());
    EXPECT_FALSE(c->GetIsSaved());
    EXPECT_EQ(opened, std::vector<std::string>{"C"});
    EXPECT_EQ(audit.records.back(), (std::pair<std::string, std::string>{"ZELMPAD\\IMPORTPAGE", "C"}));
    EXPECT_FALSE(fs::exists(inst.userViews() / "V/import_tmp"));
    const std::vector<std::string> texts = dialogs.texts();
    // Guards the end() - 2 below, which would be undefined on a shorter list. Just the last two
    // texts are compared, as earlier boxes of this test are still recorded.
    ASSERT_GE(texts.size(), 2u);
    const std::vector<std::string> warned(texts.end() - 2, texts.end());
    EXPECT_EQ(warned, (std::vector<std::string>{"页面名不能包含 \\ / : * ? \" < > |", "页面名不能大于50字符!"}));

    // Entering the existing name and confirming replaces that page.
    dialogs.inputs = {"B"};
    // Entering a taken name raises one more question, whether to overwrite, and this is its
    // answer.
    dialogs.answers = {TPadMsgResult::Yes};
    ZrPtr<IFreePadPage> b = files->ImportPage(view.get());
    ASSERT_NE(b, nullptr);
    // The view held A, B and C before, and B was exchanged rather than added, so the count stays
    // at 3.
    EXPECT_EQ(view->GetPageCount(), 3);
    EXPECT_EQ(Page("B").get(), b.get());
    // "B" started empty, so its one component can only have come from the exported "A".
    EXPECT_EQ(b->GetComponentCount(), 1);
    EXPECT_EQ(inst.tmp.read("user/Config/Views/V/B/FP0003_1/Frame.xml"), "settings of A");
}

TEST_F(PageFiles, ImportRefusedAtNinePages) {
    // Seven pages on top of "A" and "B" make 9, the highest number allowed. They exist in memory
    // only, which is enough for the count.
    for (int i = 0; i < 7; ++i) {
        ZrPtr<TFreePadPage> p = zrMake<TFreePadPage>();
        p->SetName("X" + std::to_string(i));
        view->AddPage(p.get());
    }
    dialogs.openName = Export("A");
    // Drops what the export may have shown, so that the list below holds the import's messages
    // alone.
    dialogs.boxes.clear();
    EXPECT_EQ(files->ImportPage(view.get()), nullptr);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"最大页面数不能超过9个！"});
    EXPECT_EQ(view->GetPageCount(), 9);
}

TEST_F(PageFiles, BadAndHostileArchives) {
    // Plain text under the page file extension, so opening it as an archive fails.
    inst.tmp.write("user/Config/kvx/no.kvx", "no archive");
    dialogs.openName = (inst.userConfig() / "kvx/no.kvx").string();
    EXPECT_EQ(files->ImportPage(view.get()), nullptr);
    EXPECT_EQ(dialogs.texts().back(), "导入的文件格式不正确!");

    // Entries but no folder: no page in it.
    const fs::path flat = inst.userConfig() / "kvx/flat.kvx";
    // Written entry by entry, because minizip stores an entry name as given, including one with
    // "..".
    zipFile zf = zipOpen64(flat.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    zipOpenNewFileInZip64(zf, "PageConfig.xml", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
    // 14 is the length of the text without its terminating zero.
    zipWriteInFileInZip(zf, "<FreePadPage/>", 14);
    zipCloseFileInZip(zf);
    // One that climbs out of the temporary folder.
    zipOpenNewFileInZip64(zf, "../../../../escaped.txt", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
    zipWriteInFileInZip(zf, "bad", 3);
    zipCloseFileInZip(zf);
    // Closing writes the archive's central directory; without it the file could not be read as a
    // zip and the test would only repeat the case above.
    zipClose(zf, nullptr);
    dialogs.openName = flat.string();
    dialogs.boxes.clear();
    EXPECT_EQ(files->ImportPage(view.get()), nullptr);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"导入的文件格式不正确!"});
    // From user/Config/Views/V/import_tmp, four steps up lead to "user", so the entry would land
    // in user/escaped.txt. The check in the root above it covers one step more.
    EXPECT_FALSE(fs::exists(inst.tmp / "escaped.txt"));
    EXPECT_FALSE(fs::exists(inst.tmp / "user/escaped.txt"));
    EXPECT_FALSE(fs::exists(inst.userViews() / "V/import_tmp"));
    EXPECT_EQ(view->GetPageCount(), 2);
}

// Every path under ADir, for "left as it was".
std::vector<std::string> Listing(const fs::path& ADir) {
    // Holds paths relative to the folder, not file contents, so two listings are equal when the
    // same names are present.
    std::vector<std::string> out;
    // With an error code the iterator does not throw: a folder that is missing or cannot be read
    // gives an empty or shorter list.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(ADir, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(fs::relative(it->path(), ADir).string());
    // Directory iteration has no defined order, so two listings are comparable only once sorted.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(PageFiles, APageFileBombIsRefusedAndTheViewsStayAsTheyWere) {
    // About 1 KB that unpacks to 4 MB of zeros beside a proper page.
    inst.tmp.write("src/Bomb/PageConfig.xml", PageXml("Bomb", ""));
    inst.tmp.write("src/Bomb/zeros", std::string(std::size_t{4} << 20, '\0'));
    const std::string bomb = (inst.userConfig() / "kvx/bomb.kvx").string();
    // No export has run in this test, so the folder for the archive must be made here.
    fs::create_directories(inst.userConfig() / "kvx");
    ASSERT_EQ(ZipDir(bomb, (inst.tmp / "src/Bomb").string()), 0);
    // Makes sure the archive really is tiny: 4,194,304 bytes out of fewer than 8,192 is an
    // expansion of more than 512 times.
    ASSERT_LT(fs::file_size(bomb), 8192u);
    // Taken just before the import. The archive lies in "kvx", outside the views folder, and so
    // does not appear in it.
    const auto before = Listing(inst.userViews());
    dialogs.openName = bomb;
    EXPECT_EQ(files->ImportPage(view.get()), nullptr);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"导入的文件格式不正确!"});
    // Equal listings mean that neither a temporary folder nor part of the unpacked page stayed
    // behind.
    EXPECT_EQ(Listing(inst.userViews()), before);
    EXPECT_EQ(view->GetPageCount(), 2);
}

TEST_F(PageFiles, TemplatesReplaceAnEmptyPageOrAddOne) {
    // On the empty page "B": replaced under its name.
    ZrPtr<IFreePadPage> b = files->OpenTemplate(view.get(), Page("B").get(), 0);
    ASSERT_NE(b, nullptr);
    // The page keeps the name it had in the view, not "Page1" from the archive or the caption from
    // the settings.
    EXPECT_EQ(b->GetName(), "B");
    EXPECT_EQ(b->GetComponentCount(), 1);
    EXPECT_EQ(view->GetPageCount(), 2);
    // The record carries the template's caption from the settings, not the name of the resulting
    // page.
    EXPECT_EQ(audit.records.back(), (std::pair<std::string, std::string>{"ZELMPAD\\OPENTEMPLATE", "模板一"}));
    // On a page with components: a new page "页1".
    ZrPtr<IFreePadPage> added = files->OpenTemplate(view.get(), Page("A").get(), 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName(), "页1");
    // "A" has a component and so is not replaced: the view goes from 2 pages to 3.
    EXPECT_EQ(view->GetPageCount(), 3);
    EXPECT_TRUE(fs::exists(inst.userViews() / "V/页1/PageConfig.xml"));
    EXPECT_EQ(opened, (std::vector<std::string>{"B", "页1"}));

    // A missing template (or one named outside the views) leaves the page.
    ZrPtr<TFreePadPage> empty = zrMake<TFreePadPage>();
    empty->SetName("E");
    view->AddPage(empty.get());
    fs::create_directories(inst.userViews() / "V/E");
    // The page added above is empty and would be replaced if the archive were there. Its folder,
    // made by hand, shows whether a failed attempt removes anything.
    EXPECT_EQ(files->OpenTemplate(view.get(), empty.get(), 1), nullptr);
    EXPECT_EQ(dialogs.texts().back(), "系统页面模板“缺失”不存在!");
    EXPECT_EQ(files->OpenTemplate(view.get(), empty.get(), 2), nullptr);
    // Comparing pointers shows that the very same page object is still in the view, not a new one
    // under its name.
    EXPECT_EQ(Page("E").get(), empty.get());
    EXPECT_TRUE(fs::exists(inst.userViews() / "V/E"));
}

TEST_F(PageFiles, DefaultViewFromTheBlankTemplate) {
    ZrPtr<IFreePadView> def = files->CreateDefaultView();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetName(), "ZelmPad");
    EXPECT_EQ(def->GetPageCount(), 1);
    // Neither changed nor saved: this is the state in which the view's release below takes its
    // folder along.
    EXPECT_FALSE(def->GetIsDirty());
    EXPECT_FALSE(def->GetIsSaved());
    EXPECT_TRUE(fs::exists(inst.userViews() / "ZelmPad/页1/PageConfig.xml"));
    EXPECT_FALSE(fs::exists(inst.userViews() / "import_tmp"));
    EXPECT_EQ(mgr->UsrViews()->GetViewCount(), 1);  // not added to the user's set
    def = nullptr;                                  // released unchanged: its folder goes
    EXPECT_FALSE(fs::exists(inst.userViews() / "ZelmPad"));

    // Without the blank archive there is nothing to build from, so the result is null and the user
    // is told.
    fs::remove(inst.sysViews() / "ViewBlank.kvxt");
    EXPECT_EQ(files->CreateDefaultView(), nullptr);
    EXPECT_EQ(dialogs.texts().back(), "创建默认视图失败！");
}

TEST_F(PageFiles, ANewDefaultViewSavedOverAnOldOneKeepsItsFolder) {
    ASSERT_TRUE(files->MigrateOldView());                  // "V" becomes "ZelmPad"
    ZrPtr<IFreePadView> def = files->CreateDefaultView();  // made over the old one's folder
    ASSERT_NE(def, nullptr);
    // A new default view starts out unchanged, so one page is marked as changed before the save.
    def->GetPageByIndex(0)->SetSelfIsDirty(true);
    ASSERT_TRUE(SaveViewInSet(*mgr->UsrViews(), *def));
    ASSERT_EQ(mgr->UsrViews()->GetViewCount(), 1);
    // The entry in the set is now the new object, although both views had the same name and the
    // same folder.
    EXPECT_EQ(mgr->UsrViews()->GetViewByIndex(0).get(), def.get());
    EXPECT_TRUE(fs::exists(inst.userViews() / "ZelmPad/页1/PageConfig.xml"));
    // This is the fixture's reference to the replaced view. Its folder now belongs to the new one,
    // so letting go of it must not delete "ZelmPad".
    view = nullptr;  // the old entry is released: the folder stays
    EXPECT_TRUE(fs::exists(inst.userViews() / "ZelmPad/ViewConfig.xml"));

    // Another view of the same name in another folder is replaced with its folder.
    inst.tmp.write("user/Config/Views/Elsewhere/ViewConfig.xml",
                   R"(<FreePadView><ViewInfo name="Elsewhere"/></FreePadView>)");
    ASSERT_TRUE(mgr->UsrViews()->AddView("Elsewhere", (inst.userViews() / "Elsewhere").string()));
    ZrPtr<TFreePadView> twin = zrMake<TFreePadView>();
    // The view is built by hand rather than loaded, so its manager, name and folder have to be set
    // before it can be saved.
    twin->SetMgr(mgr.get());
    twin->SetName("Elsewhere");
    twin->SetDir((inst.userViews() / "Twin").string());
    twin->SetSelfIsDirty(true);
    fs::create_directories(inst.userViews() / "Twin");
    ASSERT_TRUE(SaveViewInSet(*mgr->UsrViews(), *twin));
    // Same name but a different folder: here the replaced view's files are not shared, and they
    // are removed with it.
    EXPECT_FALSE(fs::exists(inst.userViews() / "Elsewhere"));
    EXPECT_EQ(mgr->UsrViews()->GetViewCount(), 2);
}

TEST_F(PageFiles, TheShippedSettingsAndBlankTemplateMakeADefaultView) {
    const char* bin = std::getenv("TARSK_BIN_DIR");
    // Stops the test before a null pointer is turned into a path, which would be undefined.
    ASSERT_NE(bin, nullptr);
    const fs::path etc = fs::path(bin).parent_path() / "etc/HQ";
    // SetUp already put its own blank archive at this path, and copy_file reports an error for an
    // existing target unless told to overwrite.
    fs::copy_file(etc / "Views/ViewBlank.kvxt", inst.sysViews() / "ViewBlank.kvxt",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(etc / "FPConfig.xml", inst.etcHQ() / "FPConfig.xml", fs::copy_options::overwrite_existing);
    fs::copy_file(etc / "Views/ViewsConfig.xml", inst.sysViews() / "ViewsConfig.xml",
                  fs::copy_options::overwrite_existing);
    // A second manager with its own views folder, "user2", because the fixture's manager has
    // already loaded the handmade settings.
    ZrPtr<TCompositeWidgetsMgr> fresh = zrMake<TCompositeWidgetsMgr>(TwoMonitors());
    ASSERT_TRUE(fresh->Init(inst.etcHQ().string(), inst.userConfig().string(), inst.sysViews().string(),
                            (inst.tmp / "user2/Views").string()));
    EXPECT_EQ(fresh->FreePadMainInitHeight(), 90);
    EXPECT_TRUE(fresh->SysViews()->GetIsSaved());  // the shipped list read
    EXPECT_EQ(fresh->SysViews()->GetViewCount(), 0);
    // No panel hooks are passed, so making a default view has to work without them.
    TPadPageFiles shipped(*fresh, inst.userConfig().string());
    ZrPtr<IFreePadView> def = shipped.CreateDefaultView();
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(def->GetPageCount(), 1);
    EXPECT_EQ(def->GetPageByIndex(0)->GetName(), "页1");
    EXPECT_EQ(def->GetPageByIndex(0)->GetGroups()->GetGroupCount(), 9);
}

TEST_F(PageFiles, ANamedBlankViewOverwritesTheViewOfThatName) {
    ZrPtr<IFreePadView> blank = files->CreateDefaultView();
    ASSERT_NE(blank, nullptr);
    blank->SetName(kBlankViewName);
    // The view has two names at this point: its current one and the one it is to be saved under,
    // which is already taken by the fixture's view.
    blank->SetNewName("V");  // the user confirmed overwriting "V"
    ASSERT_TRUE(SaveViewInSet(*mgr->UsrViews(), *blank));
    ASSERT_EQ(mgr->UsrViews()->GetViewCount(), 1);
    EXPECT_EQ(mgr->UsrViews()->GetViewByIndex(0).get(), blank.get());
    // Saving under the new name also moved the view's folder from "ZelmPad" to "V".
    EXPECT_EQ(blank->GetDir(), (inst.userViews() / "V").string());
    EXPECT_TRUE(fs::exists(inst.userViews() / "V/页1"));
    EXPECT_FALSE(fs::exists(inst.userViews() / "V/A"));  // the old view went with its folder
    EXPECT_FALSE(fs::exists(inst.userViews() / "ZelmPad"));
}

TEST_F(PageFiles, ASystemViewIsCopiedIntoTheUsersSet) {
    inst.tmp.write("etc/HQ/Views/ViewsConfig.xml", R"(<FreePadViews><View name="ViewMain"/></FreePadViews>)");
    inst.tmp.write(
        "etc/HQ/Views/ViewMain/ViewConfig.xml",
        R"(<FreePadView><ViewInfo name="ViewMain"/><Pages><PageInfo name="PageMain"/></Pages></FreePadView>)");
    inst.tmp.write("etc/HQ/Views/ViewMain/PageMain/PageConfig.xml", PageXml("PageMain", ""));
    std::string err;
    // Init ran in SetUp, before these files existed, so the system views have to be read again.
    ASSERT_EQ(mgr->SysViews()->LoadViewsDir(inst.sysViews().string(), err), flrOK);
    TFreePadInfo link;
    link.ViewName = "ViewMain";
    // The lookup searches just the set it is given: at first the name is found among the system
    // views and not among the user's.
    ASSERT_NE(TCompositeWidgetsMgr::GetViewByInfo(*mgr->SysViews(), link), nullptr);
    EXPECT_EQ(TCompositeWidgetsMgr::GetViewByInfo(*mgr->UsrViews(), link), nullptr);
    ASSERT_TRUE(mgr->MakeUsrViews(link));
    ZrPtr<IFreePadView> copy = TCompositeWidgetsMgr::GetViewByInfo(*mgr->UsrViews(), link);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetIsUsers());
    EXPECT_EQ(copy->GetPageCount(), 1);
    EXPECT_TRUE(fs::exists(inst.userViews() / "ViewMain/PageMain/PageConfig.xml"));
    link.ViewName = "Nowhere";
    // A name that is not among the system views leaves nothing to copy, and the call reports
    // failure.
    EXPECT_FALSE(mgr->MakeUsrViews(link));
}

TEST_F(PageFiles, AnOldUserViewTakesTheDefaultName) {
    ASSERT_TRUE(files->MigrateOldView());
    EXPECT_EQ(view->GetName(), "ZelmPad");
    // The whole folder moved with the name, down to the component's files.
    EXPECT_TRUE(fs::exists(inst.userViews() / "ZelmPad/A/FP0003_1/Frame.xml"));
    // The list on disk already has the new name, with no separate save by the test.
    EXPECT_NE(inst.tmp.read("user/Config/Views/ViewsConfig.xml").find("name=\"ZelmPad\""), std::string::npos);
    ASSERT_TRUE(files->MigrateOldView());  // once only
    EXPECT_TRUE(dialogs.boxes.empty());
}

#ifndef NDEBUG
TEST_F(PageFiles, DeathOffTheMainThreadStops) {
    const testkit::WithoutAffinityReport bare;
    // The statement runs in a child process, so its death does not end the test run. Joining
    // matters: destroying an unjoined thread would also kill the child, but without the expected
    // message.
    EXPECT_DEATH(std::thread([&] { files->PageFilesFolder(); }).join(), "owns this object");
}
#endif

}  // namespace
}  // namespace pad
