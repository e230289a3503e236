// The screen dump's file: a name from the bus may only name a file inside
// the dump folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>

#include "app/ScreenDump.h"
#include "app/tests/Screen.h"
#include "core/contracts/ZrExceptions.h"
#include "testkit/TempDir.h"

namespace {

TEST(ScreenDump, ANameFromTheBusNamesOnlyAFileInTheFolder) {
    testkit::TempDir dir("dump");
    for (const char* bad : {"", "../escape", "a/b", "a b", ".hidden", "x\n"})
        EXPECT_THROW(app::WriteScreenDump(dir.path(), bad), EConvertError) << bad;
    EXPECT_THROW(app::WriteScreenDump(dir.path(), std::string(65, 'a')), EConvertError);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.txt"));

    app::WriteScreenDump(dir.path(), "step-01_a");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "step-01_a.txt"));
}

TEST(ScreenDump, AnOpenRowOfATreeListsItsRowsBelowIt) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    // Three columns (apart by a blank in the screen): a row's empty cells at
    // its end are left out.
    QTreeWidget tree;
    tree.setColumnCount(3);
    auto* a = new QTreeWidgetItem(&tree, {QStringLiteral("A")});
    new QTreeWidgetItem(a, {QStringLiteral("a1"), QStringLiteral("x")});
    auto* a2 = new QTreeWidgetItem(a, {QStringLiteral("a2"), QString(), QStringLiteral("z")});
    auto* b = new QTreeWidgetItem(&tree, {QStringLiteral("B")});
    new QTreeWidgetItem(b, {QStringLiteral("b1")});
    a->setExpanded(true);
    tree.setCurrentItem(a2);
    tree.show();

    const apptest::Screen screen(app::ScreenDumpText());
    const apptest::ScreenEntry* view = screen.window("QTreeWidget");
    ASSERT_TRUE(view) << screen.raw();
    EXPECT_EQ(screen.items(*view), (std::vector<std::string>{"A", "B"}));
    std::vector<const apptest::ScreenEntry*> rows;
    for (int c : view->children)
        if (screen.entries()[c].kind == "item")
            rows.push_back(&screen.entries()[c]);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(screen.items(*rows[0]), (std::vector<std::string>{"a1 x", "a2  z"}));
    EXPECT_TRUE(screen.entries()[rows[0]->children[1]].has("current"));
    EXPECT_FALSE(rows[0]->has("current"));
    EXPECT_TRUE(screen.items(*rows[1]).empty());  // B is closed
}

}  // namespace
