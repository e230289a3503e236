#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "core/format/UILanguage.h"
#include "reportcentre/layout/URCFavourite.h"
#include "reportcentre/ui/URCFavDialogs.h"
#include "testkit/TempDir.h"

namespace reportcentre::tests {
namespace {

using layout::TZrURCFavItem;
using layout::TZrURCFavManager;

TEST(URCFavDialogs, TheNewFolderButtonWaitsForAName) {
    ui::TfrmURCNewDir dialog;
    EXPECT_FALSE(dialog.btnNew->isEnabled());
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
    TZrURCFavManager manager(user.path(), nullptr);
    TZrURCFavItem* folder = manager.Root().AddGroup();
    folder->Name = "旧";
    folder->AddGroup()->Add()->ID = "deep";
    TZrURCFavItem* report = manager.Root().Add();
    report->ID = "r1";
    report->Name = "报表";

    ui::TfrmManagerFavourite dialog(manager);
    QTreeWidget& tree = *dialog.tvFav;
    ASSERT_EQ(tree.topLevelItemCount(), 1);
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

    root->child(0)->setText(0, "新名");
    EXPECT_EQ(folder->Name, "新名");

    // The root stays; a folder goes with everything under it.
    dialog.btnDelClick();
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    tree.setCurrentItem(root->child(0));
    dialog.btnDelClick();
    EXPECT_EQ(root->childCount(), 2);
    ASSERT_EQ(manager.Root().Count(), 2);
    EXPECT_EQ(manager.Root().GetItem(0)->ID, "r1");
}

}  // namespace
}  // namespace reportcentre::tests
