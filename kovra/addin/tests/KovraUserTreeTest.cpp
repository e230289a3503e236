#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "core/contracts/tests/ContractFakes.h"
#include "core/format/UILanguage.h"
#include "kovra/addin/ZrKovraCommands.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/ZrKovraUserTreeRules.h"
#include "kovra/core/tests/KovraNimraRig.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/ui/ZrKovraTreeHint.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "kovra/ui/uZrKovraNote.h"
#include "kovra/ui/ufrmKovraCustomDataDlg.h"
#include "kovra/ui/ufrmKovraNewIndicateDlg.h"
#include "outside/cache/ZrCache.h"
#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/KovraService.h"
#include "testkit/standin/KovraUserStore.h"

using namespace kovra;
using namespace std::chrono_literals;

namespace {

// An indicator of a set (owned by the set once added).
TZrKovraCustomIndicate* userNode(TZrKovraCustomTree& ATree, std::int64_t AId, std::int64_t AParent, const char* AName,
                                 bool AFolder) {
    auto* p = new TZrKovraCustomIndicate;
    p->SetId(AId);
    p->SetParentId(AParent);
    p->SetIsFolder(AFolder);
    p->SetIndicateName(AName);
    ATree.AddIndicate(p);
    return p;
}

}  // namespace

TEST(KovraUserTreeRules, NewFoldersTakeTheFirstFreeNumber) {
    const struct {
        std::vector<std::string> Folders;
        std::string Expected;
    } cases[] = {
        {{}, "New Folder"},
        {{"New Folder"}, "New Folder1"},
        {{"New Folder", "New Folder2"}, "New Folder1"},
        {{"New Folder1"}, "New Folder"},
        {{"New Folder", "New Folder1", "New Folder2"}, "New Folder3"},
        // Names that only start like it, in another case, or with more than a number.
        {{"new folder", "New Folderx", "New Folder1a", "Old"}, "New Folder"},
        {{"New Folder", "New Folder-1"}, "New Folder1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KovraNewFolderName(c.Folders, "New Folder"), c.Expected) << ::testing::PrintToString(c.Folders);
}

TEST(KovraUserTreeRules, SiblingsOfOneKindMayNotShareANameAndTheSetIsShownDepthFirst) {
    TZrKovraCustomTree tree;
    // The store's root (100) is no indicator of the set: its children stand at the top.
    TZrKovraCustomIndicate* a = userNode(tree, 1, 100, "A", true);
    TZrKovraCustomIndicate* b = userNode(tree, 2, 100, "B", true);
    userNode(tree, 3, 100, "C", false);
    TZrKovraCustomIndicate* inA = userNode(tree, 4, 1, "D", true);
    userNode(tree, 5, 0, "E", true);  // made at the top in this session
    userNode(tree, 6, 2, "F", false);
    EXPECT_TRUE(KovraHasSameNameSibling(tree, *b, "A", true));
    EXPECT_TRUE(KovraHasSameNameSibling(tree, *b, "E", true));
    EXPECT_FALSE(KovraHasSameNameSibling(tree, *b, "C", true)) << "an indicator's name";
    EXPECT_FALSE(KovraHasSameNameSibling(tree, *b, "D", true)) << "a folder one level down";
    EXPECT_FALSE(KovraHasSameNameSibling(tree, *a, "A", true)) << "its own name";
    EXPECT_TRUE(KovraHasSameNameSibling(tree, *a, "B", true));
    EXPECT_FALSE(KovraHasSameNameChild(tree, 1, "F", false));
    EXPECT_TRUE(KovraHasSameNameChild(tree, 2, "F", false));
    EXPECT_EQ(KovraShownParentId(tree, *inA), 1);

    KovraSortUserTreeDepthFirst(tree);
    std::vector<std::int64_t> order;
    for (int i = 0; i < tree.Count(); ++i)
        order.push_back(tree.Indicates(i)->Id());
    EXPECT_EQ(order, (std::vector<std::int64_t>{1, 4, 2, 6, 3, 5}));
}

namespace {

using UserTreeContext = zrfakes::BasicContext<cachelib::TZrCache, zrfakes::Session>;

constexpr std::uint32_t kUser = 42;
constexpr std::uint8_t kUserKind = 8;

class KovraUserTreePage : public ::testing::Test {
protected:
    void SetUp() override {
        saved = tools::CurrentPaths();
        tools::Configure({tmp / "inst", tmp / "user"});
        language = core::format::UILanguageID();
        core::format::SwitchUILanguage(1033);
        ASSERT_TRUE(pair.start());
        pair.server->setAppHandler([this](const testkit::NimraRequest& q) { return store.answer(q); });
        context = zrMake<UserTreeContext>();
        context->cache = zrMake<cachelib::TZrCache>();
        context->session = zrMake<zrfakes::Session>("S-1");
        context->principal = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_Kovra", "F_Kovra_USERPRIVATEDATA"});
        ZrPtr<TZrKovraContext> kovra = TZrKovraContext::Instance(*context->cache);
        kovra->Sleep = [](std::chrono::milliseconds) {};
        kovra->SetNimraClient(pair.client);
        SetMessageNotifier([this](const std::string& AText, const std::string& ACaption, int) {
            told.push_back(ACaption + ":" + AText);
            return kMsgOk;
        });
    }
    void TearDown() override {
        // A load the page stopped as it went ends before the services go.
        EXPECT_TRUE(testkit::waitFor([] { return TfrmKovraPage::RunningDataRequests() == 0; }));
        SetMessageNotifier(nullptr);
        if (context)
            TZrKovraContext::DisposeInstance(*context->cache);
        pair.stop();
        core::format::SwitchUILanguage(language);
        tools::Configure(saved);
    }
    std::int64_t seed(std::int64_t AParent, const char* AName, bool AFolder) {
        testkit::standin::KovraUserIndicator x;
        x.name = AName;
        x.folder = AFolder;
        return store.addNode(kUser, kUserKind, AParent, testkit::standin::kovraUserRecord(x));
    }
    QTreeWidgetItem* item(const TfrmKovraPage& APage, const std::string& AText) {
        for (QTreeWidgetItemIterator it(APage.TreeView()); *it; ++it)
            if ((*it)->text(0).toStdString() == AText)
                return *it;
        return nullptr;
    }
    std::vector<std::string> topLevel(const TfrmKovraPage& APage) {
        std::vector<std::string> out;
        for (int i = 0; i < APage.TreeView()->topLevelItemCount(); ++i)
            out.push_back(APage.TreeView()->topLevelItem(i)->text(0).toStdString());
        return out;
    }
    void select(TfrmKovraPage& APage, const std::string& AText) {
        QTreeWidgetItem* it = item(APage, AText);
        ASSERT_TRUE(it) << AText;
        APage.TreeView()->setCurrentItem(it);
    }
    // Answers the new-indicator dialog whenever it shows: its name, then OK;
    // counts the dialogs answered.
    void answerNewIndicator(const char* AName) {
        QObject::connect(&dialogs, &QTimer::timeout, [this, AName] {
            auto* dialog = dynamic_cast<TfrmKovraNewIndicateDlg*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            ++answered;
            dialog->edtName->setText(QString::fromUtf8(AName));
            dialog->btnOK->click();
        });
        dialogs.start(5);
    }
    // Waits until the tree's change has its store's answer.
    bool settled(const TfrmKovraPage& APage) {
        return testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return !APage.CustomTreeView()->IsStoreBusy();
        });
    }
    int updates() {
        int n = 0;
        for (const auto& r : store.received())
            n += r.first == 1313;
        return n;
    }

    testkit::TempDir tmp;
    tools::Paths saved;
    int language = 0;
    kovratest::KovraNimraPair pair;
    testkit::standin::KovraUserStore store;
    ZrPtr<UserTreeContext> context;
    std::vector<std::string> told;
    QTimer dialogs;
    int answered = 0;
};

}  // namespace

// The tree holds at most 1000 nodes: new folders are numbered among their
// siblings and named in place; a name a sibling folder has is refused, an
// indicator's is not.
TEST_F(KovraUserTreePage, NodesAreCreatedUpToTheLimitAndRenamedByTheSiblingRule) {
    const std::int64_t root = store.rootOf(kUser, kUserKind, true);
    const std::int64_t first = seed(root, "New Folder", true);
    seed(root, "New Folder2", true);
    seed(root, "Sales", false);
    for (int i = 0; i < 996; ++i)
        seed(first, ("S" + std::to_string(i)).c_str(), false);
    TfrmKovraPage page(context.get(), nullptr);
    page.resize(1000, 700);
    page.show();
    page.ShowCustomData();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return page.TreeView()->topLevelItemCount() == 3;
    }));
    ASSERT_EQ(page.CustomTree()->Count(), 999);

    // 999 nodes: one more folder, at the selected node's level, its name edited.
    select(page, "New Folder2");
    answerNewIndicator("Made");
    ASSERT_TRUE(page.CustomTreeView()->NewFolder());
    ASSERT_TRUE(settled(page));
    EXPECT_TRUE(told.empty()) << told.front();
    EXPECT_EQ(store.nodeCount(kUser), 1001u);  // with the root
    EXPECT_EQ(topLevel(page), (std::vector<std::string>{"New Folder", "New Folder2", "Sales", "New Folder1"}));
    auto* editor = page.TreeView()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->text().toStdString(), "New Folder1");
    editor->setText("  Plans ");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return item(page, "Plans") != nullptr;
    }));
    EXPECT_EQ(updates(), 1);
    const std::int64_t plans = TZrKovraTreeWidgetItems::NodeOfItem(item(page, "Plans"))->Id;

    // 1000 nodes: neither a folder nor an indicator more.
    select(page, "New Folder2");
    EXPECT_FALSE(page.CustomTreeView()->NewFolder());
    EXPECT_FALSE(page.CustomTreeView()->CreateIndicator());
    EXPECT_EQ(answered, 0) << "no dialog past the limit";
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "Cloud Data:The number of user data nodes should not be more than 1000!");
    EXPECT_EQ(store.nodeCount(kUser), 1001u);
    told.clear();

    const struct {
        std::string Name;
        bool Renamed;
        std::string Told;
    } renames[] = {
        {"New Folder2", false,
         "Rename:Failed to rename the folder as the sibling folders are not allowed to have the same name!"},
        {"a?b", false, "Rename:Node name can not contain any of the following characters: \r    \\ / : * ? \" < > |"},
        {"Plans", false, ""},  // unchanged: nothing is sent
        {"Sales", true, ""},
    };
    for (const auto& r : renames) {
        told.clear();
        const int before = updates();
        // Sent only when the name may be taken; renamed once the store answers.
        EXPECT_EQ(page.CustomTreeView()->DoTreeEdited(plans, r.Name), r.Renamed) << r.Name;
        ASSERT_TRUE(settled(page));
        EXPECT_EQ(told.empty() ? std::string() : told.front(), r.Told) << r.Name;
        EXPECT_EQ(updates() - before, r.Renamed ? 1 : 0) << r.Name;
    }
    EXPECT_EQ(topLevel(page), (std::vector<std::string>{"New Folder", "New Folder2", "Sales", "Sales"}));
    EXPECT_EQ(page.CustomTree()->IndicateById(plans)->IndicateName(), "Sales");
}

// The mapped user-data commands run the user-data tree's actions while it
// shows; without the own-data right there is no user-data tree, and with
// no database open the page shows the user's own data.
TEST_F(KovraUserTreePage, TheUserDataCommandsRunTheTreesActionsWithinTheOwnDataRight) {
    const std::int64_t root = store.rootOf(kUser, kUserKind, true);
    seed(root, "Sales", false);
    TfrmKovraPage page(context.get(), nullptr);
    page.resize(1000, 700);
    page.show();
    // No database right: the page falls back to the user's own data.
    page.LoadCatalogue();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return page.IsCustomMode() && page.TreeView()->topLevelItemCount() == 1;
    }));
    const auto state = [&](std::uint32_t AId) {
        bool enabled = false, visible = false;
        EXPECT_TRUE(page.KovraActionState(FindKovraMapping(AId)->Target, enabled, visible));
        return enabled;
    };
    select(page, "Sales");
    EXPECT_TRUE(state(20700));  // new folder
    answerNewIndicator("Made");
    page.RunKovraAction(FindKovraMapping(20700)->Target);
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return topLevel(page).size() == 2;
    }));
    EXPECT_EQ(topLevel(page)[1], "New Folder");

    // Without the right: no user-data tree, and its commands stay off.
    context->principal = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_Kovra"});
    TfrmKovraPage other(context.get(), nullptr);
    other.ShowCustomData();
    EXPECT_FALSE(other.IsCustomMode());
    bool enabled = true, visible = false;
    other.KovraActionState(FindKovraMapping(20700)->Target, enabled, visible);
    EXPECT_FALSE(enabled);
    other.KovraActionState(FindKovraMapping(20009)->Target, enabled, visible);
    EXPECT_FALSE(enabled);
}

// A user-data store that holds every request until released (at the latest
// when it goes), counting what it holds.
struct StalledStore {
    explicit StalledStore(testkit::standin::KovraUserStore& AStore) : store(AStore) {}
    ~StalledStore() { release(); }
    std::function<std::optional<testkit::NimraReply>(const testkit::NimraRequest&)> handler() {
        return [this](const testkit::NimraRequest& q) {
            ++held;
            std::unique_lock lock(m);
            cv.wait(lock, [this] { return released; });
            return store.answer(q);
        };
    }
    void release() {
        {
            std::lock_guard lock(m);
            released = true;
        }
        cv.notify_all();
    }
    testkit::standin::KovraUserStore& store;
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    std::atomic<int> held{0};
};

// Closing the page or a user indicator's note while the store holds their
// request returns at once; the threads end on their own once it answers.
TEST_F(KovraUserTreePage, ClosingDuringAStalledUserDataAnswerReturnsAtOnce) {
    StalledStore stalled(store);
    pair.server->setAppHandler(stalled.handler());
    {
        TfrmKovraPage page(context.get(), nullptr);
        page.ShowCustomData();
        ASSERT_TRUE(testkit::waitFor([&] { return stalled.held > 0; }));
    }
    std::shared_ptr<const std::atomic<bool>> noteDone;
    {
        TfrmKovraNote note(nullptr, nullptr);
        note.Adapter = &TZrKovraContext::Instance(*context->cache)->CustomDataAdapter();
        note.CurrentUserID = kUser;
        note.SetOwnerID(kUser);
        note.SetNodeId(5);
        note.show();
        noteDone = note.RequestDone();
        // Its request waits behind the page's on the one connection.
        EXPECT_TRUE(note.IsRequesting());
    }
    stalled.release();
    EXPECT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return TfrmKovraPage::RunningUserTreeRequests() == 0 && *noteDone;
    }));
    QApplication::processEvents();  // the late answers reach nobody
}

// The tree's own changes wait on the store off the user-interface thread: a
// new folder asked of a stalled store returns at once, the editing actions
// wait for its answer, and the folder shows when it comes; a page closed
// while a rename waits is never reached by its answer.
TEST_F(KovraUserTreePage, TheTreesChangesWaitForAStalledStoreWithoutHoldingTheWindow) {
    seed(store.rootOf(kUser, kUserKind, true), "Shops", true);
    StalledStore stalled(store), again(store);
    {
        TfrmKovraPage page(context.get(), nullptr);
        page.show();
        page.ShowCustomData();
        ASSERT_TRUE(testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return page.TreeView()->topLevelItemCount() == 1;
        }));
        select(page, "Shops");
        pair.server->setAppHandler(stalled.handler());
        const auto asked = std::chrono::steady_clock::now();
        ASSERT_TRUE(page.CustomTreeView()->NewSubfolder());
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
        ASSERT_TRUE(testkit::waitFor([&] { return stalled.held > 0; }));
        EXPECT_TRUE(page.CustomTreeView()->IsStoreBusy());
        // Meanwhile no other change is offered.
        select(page, "Shops");
        EXPECT_FALSE(page.CustomTreeView()->NewSubfolder());
        EXPECT_FALSE(page.CustomTreeView()->Action(TCustomIndictionTreeView::kActRename)->isEnabled());
        pair.server->setAppHandler([this](const testkit::NimraRequest& q) { return store.answer(q); });
        stalled.release();
        ASSERT_TRUE(settled(page));
        QTreeWidgetItem* shops = item(page, "Shops");
        ASSERT_TRUE(shops && shops->childCount() == 1);
        EXPECT_EQ(shops->child(0)->text(0).toStdString(), "New Folder");
        page.CustomTreeView()->EndRename();

        const std::int64_t shopsId = TZrKovraTreeWidgetItems::NodeOfItem(shops)->Id;
        pair.server->setAppHandler(again.handler());
        ASSERT_TRUE(page.CustomTreeView()->DoTreeEdited(shopsId, "Stores"));
        ASSERT_TRUE(testkit::waitFor([&] { return again.held > 0; }));
    }
    // The page went while the store held the rename.
    again.release();
    EXPECT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return TfrmKovraPage::RunningUserTreeRequests() == 0;
    }));
    QCoreApplication::processEvents();  // the late answer reaches nobody
    EXPECT_EQ(updates(), 1);
}

// The manual edit reads the store's copy and saves off the user-interface
// thread: the dialog stays, its save button off, until the store has taken
// the indicator, and closes then.
TEST_F(KovraUserTreePage, TheManualEditSavesThroughTheStoreAndClosesOnItsAnswer) {
    testkit::standin::KovraUserIndicator sales;
    sales.name = "Sales";
    sales.obs = {{20240131, 1.5}, {20240229, 2.5}};
    store.addNode(kUser, kUserKind, store.rootOf(kUser, kUserKind, true), testkit::standin::kovraUserRecord(sales));
    TfrmKovraPage page(context.get(), nullptr);
    page.show();
    page.ShowCustomData();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return page.TreeView()->topLevelItemCount() == 1;
    }));
    select(page, "Sales");
    StalledStore stalled(store);
    int phase = 0;
    bool keptOpen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<TfrmKovraCustomDataDlg*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (phase == 0) {
            pair.server->setAppHandler(stalled.handler());
            keptOpen = !dialog->btnOKClick();
            phase = 1;
        } else if (phase == 1 && stalled.held > 0) {
            keptOpen = keptOpen && dialog->isVisible() && !dialog->btnOK->isEnabled();
            phase = 2;
            stalled.release();
        }
    });
    poll.start(5);
    page.CustomTreeView()->ManualEdit();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return phase == 2 && !QApplication::activeModalWidget();
    }));
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(updates(), 1);
}

// A load of the user's own series waits on the store, which nothing can cut
// short: loading again or closing the page meanwhile returns at once, the
// stopped load's late answer is dropped, and the threads end on their own.
TEST_F(KovraUserTreePage, StoppingALoadStalledOnTheUserDataStoreReturnsAtOnce) {
    testkit::standin::KovraUserIndicator sales;
    sales.name = "Sales";
    sales.obs = {{20240131, 1.5}, {20240229, 2.5}};
    store.addNode(kUser, kUserKind, store.rootOf(kUser, kUserKind, true), testkit::standin::kovraUserRecord(sales));
    StalledStore stalled(store), again(store);
    {
        TfrmKovraPage page(context.get(), nullptr);
        page.ShowCustomData();
        ASSERT_TRUE(testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return page.TreeView()->topLevelItemCount() == 1;
        }));
        select(page, "Sales");
        page.AddIndicationsToWorkFile();
        pair.server->setAppHandler(stalled.handler());
        ASSERT_TRUE(page.ViewData());
        ASSERT_TRUE(testkit::waitFor([&] { return stalled.held > 0; }));
        EXPECT_TRUE(page.IsLoadingData());
        // The second load stops the first without waiting for it.
        ASSERT_TRUE(page.ViewData());
        EXPECT_EQ(TfrmKovraPage::RunningDataRequests(), 2);
        stalled.release();
        ASSERT_TRUE(testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return TfrmKovraPage::RunningDataRequests() == 0 && !page.IsLoadingData();
        }));
        QCoreApplication::processEvents();
        EXPECT_EQ(page.DataView()->Model().SeriesList.size(), 1u);
        EXPECT_NE(page.SeriesText().find(" 2 observations"), std::string::npos) << page.SeriesText();

        pair.server->setAppHandler(again.handler());
        ASSERT_TRUE(page.ViewData());
        ASSERT_TRUE(testkit::waitFor([&] { return again.held > 0; }));
    }
    // The page went while the store held its load.
    EXPECT_EQ(TfrmKovraPage::RunningDataRequests(), 1);
    again.release();
    EXPECT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return TfrmKovraPage::RunningDataRequests() == 0;
    }));
    QCoreApplication::processEvents();  // the late answer reaches nobody
}

// Back from the user's own indicators to a catalogue: the user tree's view
// lets go of the user's set, its selection included, before the set goes.
TEST_F(KovraUserTreePage, BackToTheCatalogueTheUserTreeLetsGoOfItsSetFirst) {
    context->principal = zrMake<zrfakes::Principal>(
        std::vector<std::string>{"F_Kovra", "F_Kovra_USERPRIVATEDATA", "F_Kovra_CHINAMACRO"});
    const std::filesystem::path cached = TKovraTree::GetFileName(GetKovraEtcFolder(), 0, 1033);
    std::filesystem::create_directories(cached.parent_path());
    std::ofstream(cached, std::ios::binary)
        << testkit::standin::kovraTreeFile(testkit::standin::kovraCatalogue(0), false, 45000);
    seed(store.rootOf(kUser, kUserKind, true), "Sales", false);
    TfrmKovraPage page(context.get(), nullptr);
    page.resize(1000, 700);
    page.show();
    const auto catalogueShown = [&] {
        QCoreApplication::processEvents();
        return !page.IsCustomMode() && page.TreeView() == page.CatalogueTreeView() &&
               page.TreeView()->topLevelItemCount() > 0;
    };
    page.LoadCatalogue();
    ASSERT_TRUE(testkit::waitFor(catalogueShown));
    page.ShowCustomData();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return item(page, "Sales") != nullptr;
    }));
    select(page, "Sales");
    page.LoadCatalogue();
    ASSERT_TRUE(testkit::waitFor(catalogueShown));
    EXPECT_EQ(page.CustomTreeView()->topLevelItemCount(), 0);
    EXPECT_EQ(page.CustomTree(), nullptr);
}

// Under a selected folder: a subfolder and an indicator, the folder open.
TEST_F(KovraUserTreePage, SubfoldersAndIndicatorsGoUnderTheSelectedFolder) {
    const std::int64_t root = store.rootOf(kUser, kUserKind, true);
    seed(root, "Shops", true);
    TfrmKovraPage page(context.get(), nullptr);
    page.ShowCustomData();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return page.TreeView()->topLevelItemCount() == 1;
    }));
    answerNewIndicator("North");
    select(page, "Shops");
    EXPECT_TRUE(page.CustomTreeView()->CreateIndicator());
    EXPECT_EQ(answered, 1);
    ASSERT_TRUE(settled(page));
    select(page, "Shops");
    EXPECT_TRUE(page.CustomTreeView()->NewSubfolder());
    ASSERT_TRUE(settled(page));
    QTreeWidgetItem* shops = item(page, "Shops");
    ASSERT_TRUE(shops);
    EXPECT_TRUE(shops->isExpanded());
    ASSERT_EQ(shops->childCount(), 2);
    EXPECT_EQ(shops->child(0)->text(0).toStdString(), "North");
    EXPECT_EQ(shops->child(1)->text(0).toStdString(), "New Folder");
    EXPECT_EQ(page.TreeView()->currentItem(), shops->child(1));
    EXPECT_EQ(store.nodeCount(kUser), 4u);
    // An indicator takes no subfolder and no indicator.
    select(page, "North");
    EXPECT_FALSE(page.CustomTreeView()->NewSubfolder());
    EXPECT_FALSE(page.CustomTreeView()->CreateIndicator());
}

// One menu: the catalogue's entries, then the editing of the user's own
// indicators and their dialogs, enabled by what is selected; 新建指标 opens
// the new-indicator dialog, and cancelling it writes nothing.
TEST_F(KovraUserTreePage, OneMenuHoldsTheCatalogueEntriesTheEditingAndTheDialogs) {
    const std::int64_t root = store.rootOf(kUser, kUserKind, true);
    const std::int64_t shops = seed(root, "Shops", true);
    seed(shops, "North", false);
    TfrmKovraPage page(context.get(), nullptr);
    page.resize(1000, 700);
    page.show();
    page.ShowCustomData();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return item(page, "Shops") != nullptr;
    }));
    item(page, "Shops")->setExpanded(true);
    ASSERT_TRUE(item(page, "North"));
    // The menu's entries ("-" a separator, "~" a disabled entry's mark);
    // ATrigger is then triggered, or the menu closed.
    const auto entries = [&page](const std::string& ATrigger) {
        std::vector<std::string> out;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll.stop();
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                out.push_back(a->isSeparator() ? "-" : (a->isEnabled() ? "" : "~") + a->text().toStdString());
                if (a->text().toStdString() == ATrigger)
                    chosen = a;
            }
            menu->close();
            if (chosen)
                chosen->trigger();
        });
        poll.start(5);
        Q_EMIT page.TreeView()->customContextMenuRequested(QPoint(5, 5));
        return out;
    };
    select(page, "North");
    EXPECT_EQ(entries(""), (std::vector<std::string>{"Add Series...", "Load Data", "Search", "-", "Collapse All...",
                                                     "-", "New Folder", "~New Subfolder", "~New Indicator", "-",
                                                     "~Import Excel File", "Export UPD File", "~Import UPD File", "-",
                                                     "Rename", "Delete", "Manual Edit"}));
    // The entry runs once the menu has gone: the dialog, cancelled.
    std::string opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            closer.stop();
            opened = dynamic_cast<TfrmKovraNewIndicateDlg*>(dialog) ? "TfrmKovraNewIndicateDlg" : "another dialog";
            dialog->reject();
        }
    });
    closer.start(5);
    const std::size_t nodes = store.nodeCount(kUser);
    select(page, "Shops");
    const std::vector<std::string> onFolder = entries("New Indicator");
    ASSERT_EQ(onFolder.size(), 17u);
    EXPECT_EQ(
        std::vector<std::string>(onFolder.begin() + 6, onFolder.end()),
        (std::vector<std::string>{"New Folder", "New Subfolder", "New Indicator", "-", "Import Excel File",
                                  "Export UPD File", "Import UPD File", "-", "Rename", "Delete", "~Manual Edit"}));
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return !opened.empty();
    }));
    EXPECT_EQ(opened, "TfrmKovraNewIndicateDlg");
    QCoreApplication::processEvents();
    EXPECT_EQ(store.nodeCount(kUser), nodes);
    EXPECT_TRUE(told.empty());
}

namespace {

// A tree in a window of its own whose parent is APanelWidth wide.
struct HintWindow {
    explicit HintWindow(int APanelWidth) {
        window.resize(APanelWidth + 20, 300);
        auto* layout = new QVBoxLayout(&window);
        panel = new QWidget(&window);
        panel->setFixedWidth(APanelWidth);
        auto* inner = new QVBoxLayout(panel);
        tree = new QTreeWidget(panel);
        inner->addWidget(tree);
        layout->addWidget(panel);
        folder = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Accounts")});
        indicator = new QTreeWidgetItem(tree, QStringList{QStringLiteral("GDP")});
        hint = new TKovraTreeHint(*tree);
        hint->Lines = [this](QTreeWidgetItem* AItem) {
            return AItem == indicator ? std::vector<std::string>{"[Description]:GDP", "[Identifier]:G1"}
                                      : std::vector<std::string>{};
        };
        window.show();
    }
    // The cursor onto an item's text, or onto its glyph.
    void moveOnto(QTreeWidgetItem* AItem, bool AGlyph = false) {
        const QRect r = tree->visualItemRect(AItem);
        const QPoint at(AGlyph ? r.left() + 4 : r.left() + 30, r.center().y());
        QCursor::setPos(tree->viewport()->mapToGlobal(at));
        QMouseEvent move(QEvent::MouseMove, at, tree->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
    }
    QWidget window;
    QWidget* panel = nullptr;
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* folder = nullptr;
    QTreeWidgetItem* indicator = nullptr;
    TKovraTreeHint* hint = nullptr;
};

}  // namespace

TEST(KovraTreeHint, ShowsAfterThreeSecondsOnAnIndicatorsTextAndGoesAfterSix) {
    // Other trees at the same time: over a folder, over the glyph, and in a
    // parent wider than 1000 pixels, nothing shows.
    // A tree whose glyphs end where its owner says: nothing on them either.
    HintWindow overFolder(300), overGlyph(300), wide(1100), ownGlyph(300), shown(300);
    ownGlyph.hint->TextLeft = [&ownGlyph](QTreeWidgetItem* AItem) {
        return ownGlyph.tree->visualItemRect(AItem).left() + 40;
    };
    shown.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
    overFolder.moveOnto(overFolder.folder);
    overGlyph.moveOnto(overGlyph.indicator, true);
    wide.moveOnto(wide.indicator);
    ownGlyph.moveOnto(ownGlyph.indicator);
    const auto start = std::chrono::steady_clock::now();
    shown.moveOnto(shown.indicator);
    const auto since = [&start] { return std::chrono::steady_clock::now() - start; };
    ASSERT_TRUE(testkit::waitFor(
        [&] {
            QCoreApplication::processEvents();
            return shown.hint->Shown() != nullptr;
        },
        10s));
    const auto opened = since();
    EXPECT_GE(opened, 2900ms);
    EXPECT_LT(opened, 5s);
    EXPECT_EQ(shown.hint->Shown()->text().toStdString(), "[Description]:GDP\n[Identifier]:G1");
    EXPECT_TRUE(shown.hint->Shown()->isVisible());
    for (HintWindow* w : {&overFolder, &overGlyph, &wide, &ownGlyph})
        EXPECT_EQ(w->hint->Shown(), nullptr);
    ASSERT_TRUE(testkit::waitFor(
        [&] {
            QCoreApplication::processEvents();
            return shown.hint->Shown() == nullptr;
        },
        15s));
    const auto closed = since() - opened;
    EXPECT_GE(closed, 5900ms);
    EXPECT_LT(closed, 8s);
}
