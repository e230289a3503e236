// The screen dump's file: a name from the bus may only name a file inside
// the dump folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <filesystem>

#include "app/ScreenDump.h"
#include "app/tests/Screen.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/file/AtomicFile.h"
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

TEST(ScreenDump, APictureOnTheClipboardGivesItsSize) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(app::ScreenDumpText().find("clipboard"), std::string::npos);
    QGuiApplication::clipboard()->setImage(QImage(201, 151, QImage::Format_RGB32));
    EXPECT_NE(app::ScreenDumpText().find("clipboard image=201x151\n"), std::string::npos);
    QGuiApplication::clipboard()->setText("text");
    EXPECT_EQ(app::ScreenDumpText().find("clipboard"), std::string::npos);
    QGuiApplication::clipboard()->clear();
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

TEST(ScreenDump, AVisibleTrayIconGivesItsPlaceHintAndPicture) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    // A hidden window holds it (the application would free it after its
    // widgets, too late for the icon's own).
    QWidget holder;
    auto* icon = new QSystemTrayIcon(QIcon(picture), &holder);
    icon->setObjectName(QStringLiteral("IMTray"));
    icon->setToolTip(QStringLiteral("系统消息 \"王明\""));
    icon->setProperty("iconIndex", 2);
    EXPECT_FALSE(apptest::Screen(app::ScreenDumpText()).first("tray"));  // not shown yet
    icon->show();
    const apptest::Screen screen(app::ScreenDumpText());
    const apptest::ScreenEntry* tray = screen.first("tray");
    ASSERT_TRUE(tray) << screen.raw();
    EXPECT_EQ(tray->values.at("name"), "IMTray");
    EXPECT_EQ(tray->values.at("hint"), "系统消息 \"王明\"");
    EXPECT_EQ(tray->values.at("icon"), "2");
    // Offscreen there is no notification area to place it.
    EXPECT_EQ(tray->rect.width(), 0);
    icon->hide();
    EXPECT_FALSE(apptest::Screen(app::ScreenDumpText()).first("tray"));
}

class TSecondDialog : public QDialog {};

// The probe's tally counts the presses and keys that reach a window, and
// not those sent to a window that a modal dialog blocks (which a user loses
// too); it names the window the last one reached and where the keyboard is.
TEST(ScreenDump, TheProbeTalliesOnlyInputThatReachesAWindow) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    testkit::TempDir dir("probe");
    int asked = 0;
    const auto probe = [&](const std::string& APoint = {}) {
        const std::string file = "probe-" + std::to_string(++asked) + APoint;
        app::WriteScreenDump(dir.path(), file);
        return apptest::Screen(platform::file::readFile(dir.path() / (file + ".txt"), 1 << 20).value_or(""));
    };
    const auto count = [](const apptest::Screen& s, const std::string& AKey) {
        const apptest::ScreenEntry* input = s.first("input");
        return input ? input->values.at(AKey) : std::string("none");
    };

    QWidget main;
    main.setGeometry(100, 100, 400, 300);
    main.show();
    QDialog dialog(&main);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setGeometry(150, 150, 200, 100);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    apptest::Screen s = probe("-250-200");
    EXPECT_EQ(count(s, "presses"), "0");
    EXPECT_EQ(count(s, "keys"), "0");
    const apptest::ScreenEntry* at = s.first("at");
    ASSERT_TRUE(at) << s.raw();
    EXPECT_EQ(at->values.at("window"), "QDialog");
    const apptest::ScreenEntry* focus = s.first("focus");
    ASSERT_TRUE(focus) << s.raw();
    EXPECT_EQ(focus->values.at("window"), "QDialog");
    EXPECT_TRUE(focus->has("exposed"));
    EXPECT_FALSE(focus->has("blocked"));
    const apptest::ScreenEntry* shown = s.window("QDialog");
    ASSERT_TRUE(shown) << s.raw();
    EXPECT_TRUE(shown->has("exposed"));
    EXPECT_EQ(shown->rect.left, 150);

    // Blocked: the main window's key and click are lost, and the main
    // window holding the keyboard would lose them too.
    main.activateWindow();
    if (QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == main.windowHandle(); })) {
        EXPECT_TRUE(probe().first("focus")->has("blocked"));
    }
    QTest::keyClick(main.windowHandle(), Qt::Key_6);
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    s = probe();
    EXPECT_EQ(count(s, "presses"), "0");
    EXPECT_EQ(count(s, "keys"), "0");
    EXPECT_FALSE(s.first("at"));

    QTest::keyClick(dialog.windowHandle(), Qt::Key_6);
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    s = probe();
    EXPECT_EQ(count(s, "presses"), "1");
    EXPECT_EQ(count(s, "keys"), "1");
    EXPECT_EQ(count(s, "press"), "QDialog");
    EXPECT_EQ(count(s, "key"), "QDialog");

    // A modal window shown over the first one is not blocked by it.
    TSecondDialog second;
    second.setWindowModality(Qt::ApplicationModal);
    second.show();
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
    s = probe();
    EXPECT_TRUE(s.first("focus")->values.at("window").ends_with("TSecondDialog")) << s.raw();
    EXPECT_FALSE(s.first("focus")->has("blocked")) << s.raw();
}

}  // namespace
