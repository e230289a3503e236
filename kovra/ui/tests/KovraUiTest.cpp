/*
 * Runs the shared UI helpers on real Qt widgets and reads the results back from the widgets
 * themselves. The tree test writes a small node list through the serializer and loads it again,
 * then opens items so that the binder fills them on demand. The message box test has to queue its
 * answer before it makes the call that blocks. Tests that switch the process-wide UI language save
 * it first and put it back at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include "core/format/UILanguage.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "kovra/ui/ZrKovraUi.h"
#include "platform/gfx/ImageList.h"

using namespace kovra;

namespace {

std::vector<std::string> itemTexts(const QComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.count(); ++i)
        out.push_back(box.itemText(i).toStdString());
    return out;
}

std::vector<std::string> childTexts(QTreeWidgetItem* item) {
    std::vector<std::string> out;
    for (int i = 0; i < item->childCount(); ++i)
        out.push_back(item->child(i)->text(0).toStdString());
    return out;
}

// root 1; folders A (2) with x (4), y (5) and sub-folder C (6) with z (7);
// folder B (3) with w (8). Children come before sub-folders.
std::unique_ptr<TKovraTree> smallTree() {
    TKovraTreeSerializer w;
    // Each entry is name, id, parent id and folder flag, listed depth first: z follows its folder
    // C, and B comes after all of A's content.
    w.TreeNodes = {{"root", 1, 0, true}, {"A", 2, 1, true},  {"x", 4, 2, false}, {"y", 5, 2, false},
                   {"C", 6, 2, true},    {"z", 7, 6, false}, {"B", 3, 1, true},  {"w", 8, 3, false}};
    auto tree = LoadKovraTreeFromStream(w.Serialize(false, 45000.0), 0);
    // Id 0 is the database the tree view test selects with SetCurrentDatabaseId.
    tree->DBId = 0;
    tree->Language = core::format::UILanguageID();
    return tree;
}

}  // namespace

TEST(KovraUiTest, TheSearchHistoryKeepsOneOfEachTextNewestFirst) {
    QComboBox box;
    box.setEditable(true);
    box.addItems({"gdp", "cpi", "m2"});
    // The spaces are trimmed before the comparison, so "cpi" matches the existing entry and moves
    // to the front: gdp, cpi, m2 becomes cpi, gdp, m2, still three entries.
    box.setEditText("  cpi ");
    AddComboBoxHistory(&box);
    EXPECT_EQ(itemTexts(box), (std::vector<std::string>{"cpi", "gdp", "m2"}));
    EXPECT_EQ(box.currentText().toStdString(), "cpi");
    // Rebuilding the list must leave the cursor after the three characters, ready for more typing.
    EXPECT_EQ(box.lineEdit()->cursorPosition(), 3);
    // Blank text is no search and adds nothing.
    box.setEditText("   ");
    AddComboBoxHistory(&box);
    EXPECT_EQ(box.count(), 3);
    // A null box is accepted; the check is that the call returns.
    AddComboBoxHistory(nullptr);
}

TEST(KovraUiTest, FormsTakeTheFontOfTheLanguage) {
    const int saved = core::format::UILanguageID();
    QWidget form;
    core::format::SwitchUILanguage(2052);
    SetFormFontByLanguage(&form);
    EXPECT_EQ(form.font().pointSize(), 9);
    EXPECT_EQ(form.font().families().front().toStdString(), "宋体");
    core::format::SwitchUILanguage(1033);
    // The same widget goes through both functions, so the second has to replace the font and size
    // the first one set.
    SetFrameFontByLanguage(&form);
    EXPECT_EQ(form.font().pointSize(), 8);
    EXPECT_EQ(form.font().families().front().toStdString(), "MS Sans Serif");
    // The checks above are EXPECT, so this line is reached even when one of them fails.
    core::format::SwitchUILanguage(saved);
}

TEST(KovraUiTest, TheImageListHoldsItsPicturesOnce) {
    TZrKovraImageDM& dm = TZrKovraImageDM::CreateKovraImageDM();
    // Each call returns the same object, so the pictures are loaded for one shared list.
    EXPECT_EQ(&dm, &TZrKovraImageDM::CreateKovraImageDM());
    EXPECT_EQ(dm.ImageList1().count(), TZrKovraImageDM::kImageCount);
    EXPECT_EQ(dm.ImageList1().width(), 16);
    EXPECT_EQ(dm.ImageList1().height(), 16);
}

TEST(KovraUiTest, TheTreeViewShowsTheTopLevelAndAFolderWhenItOpens) {
    SetCurrentDatabaseId(0);
    auto tree = smallTree();
    // Declared outside the block so that the view outlives the binder and can be opened again
    // without it.
    QTreeWidget view;
    {
        TZrKovraTreeWidgetBinder binder(view);
        binder.ShowTree(tree.get());
        // The root itself is not shown, its two folders are. ASSERT stops here because the items
        // are dereferenced next.
        ASSERT_EQ(view.topLevelItemCount(), 2);
        QTreeWidgetItem* a = view.topLevelItem(0);
        EXPECT_EQ(a->text(0).toStdString(), "A");
        EXPECT_EQ(view.topLevelItem(1)->text(0).toStdString(), "B");
        EXPECT_EQ(a->childCount(), 0);
        // A folder starts without child items, so the indicator must be forced on or the user
        // would have nothing to click to open it.
        EXPECT_EQ(a->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        // Expanding emits the view's signal at once, and the binder adds the children before the
        // call returns.
        a->setExpanded(true);
        EXPECT_EQ(childTexts(a), (std::vector<std::string>{"x", "y", "C"}));
        // Opening again adds nothing; the sub-folder fills when it opens.
        a->setExpanded(false);
        a->setExpanded(true);
        EXPECT_EQ(a->childCount(), 3);
        a->child(2)->setExpanded(true);
        EXPECT_EQ(childTexts(a->child(2)), (std::vector<std::string>{"z"}));
    }
    // The binder gone, an opening reaches nothing.
    view.topLevelItem(1)->setExpanded(true);
    // B holds w in the tree, so a count of 0 shows that no handler ran.
    EXPECT_EQ(view.topLevelItem(1)->childCount(), 0);
}

TEST(KovraUiTest, MessageBoxesShowTheTextOfTheLanguage) {
    const int saved = core::format::UILanguageID();
    InstallKovraMessageBoxes();
    std::string text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box is modal: read and close it from the loop it runs.
    QTimer::singleShot(0, [&] {
        // The box is created inside the call under test, so it is found among the application's
        // top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                text = box->text().toStdString();
                caption = box->windowTitle().toStdString();
                icon = box->icon();
                box->accept();
            }
    });
    core::format::SwitchUILanguage(1033);
    // Blocks in the box's own event loop until the timer's lambda accepts it; after that the
    // captured values can be checked.
    EXPECT_FALSE(CheckExcelTextLength(std::string(32769, 'x')));
    EXPECT_EQ(text, "Exceed the allowed limination supported!");
    EXPECT_EQ(caption, "Economic Database(Kovra)");
    EXPECT_EQ(icon, QMessageBox::Information);
    // Removes the installed boxes, which would otherwise halt a later test at a modal window.
    SetMessageNotifier({});
    core::format::SwitchUILanguage(saved);
}
