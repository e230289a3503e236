/*
 * Drives the favourites dialogs without a user: naming a new folder, managing the tree and filing
 * a report under a folder. The dialogs work directly on the manager's tree, so each manager is
 * created before its dialog and the results are read from the manager. The last test covers
 * lifetime, deleting a dialog while its own question is still open.
 */
#include <gtest/gtest.h>
#include <QPointer>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "core/format/UILanguage.h"
#include "reportcentre/layout/URCFavourite.h"
#include "reportcentre/layout/URCFormInfo.h"
#include "reportcentre/ui/URCFavDialogs.h"
#include "testkit/TempDir.h"
#include "testkit/WhenModal.h"

namespace reportcentre::tests {
namespace {

using layout::TZrURCFavItem;
using layout::TZrURCFavManager;

TEST(URCFavDialogs, TheNewFolderButtonWaitsForAName) {
    ui::TfrmURCNewDir dialog;
    EXPECT_FALSE(dialog.btnNew->isEnabled());
    // Blanks alone are no name. The later click stores the name with its outer blanks removed.
    QTest::keyClicks(dialog.Edit1, "   ");
    EXPECT_FALSE(dialog.btnNew->isEnabled());
    dialog.Edit1->setText(QString::fromUtf8(" 研究 "));
    EXPECT_TRUE(dialog.btnNew->isEnabled());
    dialog.btnNew->click();
    EXPECT_EQ(dialog.DirName, "研究");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(URCFavDialogs, ManagingAddsRenamesAndDeletesSubtrees) {
    testkit::TempDir user("urcfavdlg");
    // No fetcher is given, so the tree starts from the empty user folder.
    TZrURCFavManager manager(user.path(), nullptr);
    TZrURCFavItem* folder = manager.Root().AddGroup();
    folder->Name = "旧";
    // Two levels below the root, so that deleting the outer folder has a whole subtree to remove.
    folder->AddGroup()->Add()->ID = "deep";
    TZrURCFavItem* report = manager.Root().Add();
    report->ID = "r1";
    report->Name = "报表";

    ui::TfrmManagerFavourite dialog(manager);
    QTreeWidget& tree = *dialog.tvFav;
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    // The single top row stands for the manager's root, and its children are in the same order as
    // the root's items.
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), "收藏夹");
    ASSERT_EQ(root->childCount(), 2);

    // A report entry takes no folder; the root does, named by default.
    tree.setCurrentItem(root);
    dialog.btnNewDirClick();
    ASSERT_EQ(manager.Root().Count(), 3);
    EXPECT_EQ(manager.Root().GetItem(2)->Name, "创建文件夹");
    EXPECT_EQ(manager.Root().GetItem(2)->EnName, "New Folder");
    EXPECT_EQ(root->child(2)->text(0), "创建文件夹");

    // Editing the row's text is enough to rename the folder; no button has to be pressed.
    root->child(0)->setText(0, "新名");
    EXPECT_EQ(folder->Name, "新名");

    // The root stays; a folder goes with everything under it.
    dialog.btnDelClick();
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    tree.setCurrentItem(root->child(0));
    dialog.btnDelClick();
    EXPECT_EQ(root->childCount(), 2);
    // The report and the default-named folder remain. The deleted folder's pointer must not be
    // used any more, so the checks go through the root.
    ASSERT_EQ(manager.Root().Count(), 2);
    EXPECT_EQ(manager.Root().GetItem(0)->ID, "r1");
}

TEST(URCFavDialogs, AddingFilesTheReportUnderTheChosenFolder) {
    testkit::TempDir user("urcfavadd");
    TZrURCFavManager manager(user.path(), nullptr);
    TZrURCFavItem* folder = manager.Root().AddGroup();
    folder->Name = "研究";
    folder->EnName = "Research";
    folder->AddGroup()->Name = "深层";
    // An entry that is not a folder, to show that the position list leaves it out.
    manager.Root().Add()->ID = "not a folder";
    layout::TURCFormInfo info;
    info.ID = "uframeBeta";
    info.Name = "贝塔";
    info.EnName = "Beta";
    info.HotType = true;
    info.ShowSectors = true;
    info.FrameType = layout::tfHKWarrant;

    // The language has to be set before the dialog is built, as its captions and the proposed name
    // depend on it.
    core::format::SwitchUILanguage(core::format::kLanguageEnglish);
    ui::TfrmURCSaveUserReport dialog(manager, &info, "Calc");
    // Folders only, by depth, the root first; Chinese names in English too.
    ASSERT_EQ(dialog.cbPosition->count(), 3);
    EXPECT_EQ(dialog.cbPosition->itemText(0), "My Favourite");
    // Two blanks for each level of depth.
    EXPECT_EQ(dialog.cbPosition->itemText(1), QString::fromUtf8("  研究"));
    EXPECT_EQ(dialog.cbPosition->itemText(2), QString::fromUtf8("    深层"));
    EXPECT_EQ(dialog.edtName->text(), "Beta");

    // A new folder under the chosen one, without an English name.
    dialog.cbPosition->setCurrentIndex(1);
    // Replaces the question window, which would otherwise block the test.
    dialog.AskFolderName = [] { return std::optional<std::string>("新的"); };
    dialog.btnNewDirClick();
    ASSERT_EQ(folder->Count(), 2);
    EXPECT_TRUE(folder->GetItem(1)->IsGroup);
    EXPECT_EQ(folder->GetItem(1)->EnName, "");
    // The new folder is listed after its older sibling, giving root, 研究, 深层, 新的, and becomes the
    // chosen one at index 3.
    EXPECT_EQ(dialog.cbPosition->currentIndex(), 3);
    EXPECT_EQ(dialog.cbPosition->itemText(3), QString::fromUtf8("    新的"));

    // In English the edited text becomes the English name, trimmed, while the Chinese name still
    // comes from the form's information.
    dialog.edtName->setText(" My beta ");
    dialog.btnAdd->click();
    core::format::SwitchUILanguage(core::format::kLanguageChinese);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(folder->GetItem(1)->Count(), 1);
    const TZrURCFavItem& entry = *folder->GetItem(1)->GetItem(0);
    EXPECT_EQ(entry.EnName, "My beta");
    EXPECT_EQ(entry.Name, "贝塔");
    EXPECT_EQ(entry.ID, "uframeBeta");
    EXPECT_EQ(entry.Catalog, "Calc");
    EXPECT_TRUE(entry.IsHot);
    EXPECT_TRUE(entry.ShowSector);
    EXPECT_EQ(entry.ReportType, layout::tfHKWarrant);
}

// A folder's name is asked in a window of its own over the dialog; the
// dialog freed while that window is up (its page closed) frees it once, and
// nothing of the dialog is touched after.
TEST(URCFavDialogs, TheDialogFreedWhileItAsksAFolderNameIsNotTouchedAfter) {
    testkit::TempDir user("urcfavgone");
    TZrURCFavManager manager(user.path(), nullptr);
    layout::TURCFormInfo info;
    info.ID = "uframeBeta";
    // On the heap because the test deletes it part-way. The QPointer turns null at that moment and
    // so shows whether it is gone.
    QPointer<ui::TfrmURCSaveUserReport> dialog = new ui::TfrmURCSaveUserReport(manager, &info, "Calc");
    dialog->show();
    dialog->cbPosition->setCurrentIndex(0);
    bool asked = false;
    // Arranged before the click, because the click does not return until the question window has
    // closed.
    testkit::whenModal([&](QWidget* AModal) {
        asked = dynamic_cast<ui::TfrmURCNewDir*>(AModal) != nullptr;
        delete dialog.data();
    });
    dialog->btnNewDir->click();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(dialog);
    // The interrupted question must not leave a folder behind.
    EXPECT_EQ(manager.Root().Count(), 0);
}

}  // namespace
}  // namespace reportcentre::tests
