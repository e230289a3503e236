/*
 * Runs the Qt export host's message boxes for real and answers them from timers, since MessageBox
 * returns only once its box is gone. The button press or window deletion is therefore scheduled
 * before the call it has to end. The last test looks at the global writers' host instead and
 * resets it when done.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "export/ui/QtExportHost.h"
#include "export/xls/XlsStyles.h"
#include "testkit/WaitFor.h"

using namespace exportwriters;

namespace {

// The zero timer fires once an event loop runs, which here is the one behind MessageBox. As long
// as no box is visible the lambda arms another timer. The box must offer the button asked for,
// because button() returns null for one it lacks.
void PressWhenShown(QMessageBox::StandardButton which) {
    QTimer::singleShot(0, [=] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                box->button(which)->click();
                return;
            }
        PressWhenShown(which);
    });
}

}  // namespace

TEST(QtExportHost, QuestionsAnswerWithTheButtonPressed) {
    TQtExportHost host;
    PressWhenShown(QMessageBox::Yes);
    EXPECT_EQ(host.MessageBox("覆盖文件?", "", TMsgIcon::Question, TMsgButtons::YesNo), TMsgResult::Yes);
    PressWhenShown(QMessageBox::No);
    EXPECT_EQ(host.MessageBox("覆盖文件?", "提示", TMsgIcon::Question, TMsgButtons::YesNo), TMsgResult::No);
    PressWhenShown(QMessageBox::Ok);
    EXPECT_EQ(host.MessageBox("完成", "", TMsgIcon::Information, TMsgButtons::Ok), TMsgResult::Ok);
}

// The box stands over the active window, which may go while it is up (its
// page closed from elsewhere): the box goes with it, and the answer is No.
TEST(QtExportHost, AnActiveWindowFreedWhileTheBoxIsUpTakesTheBoxAlong) {
    QPointer<QWidget> window = new QWidget;
    window->show();
    window->activateWindow();
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return QApplication::activeWindow() == window;
    }));
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->parent() == window) {
                // Return straight after the delete: the list being walked was taken earlier and
                // still holds the freed window.
                delete window.data();
                return;
            }
    });
    closer.start(5);
    TQtExportHost host;
    EXPECT_EQ(host.MessageBox("覆盖文件?", "", TMsgIcon::Question, TMsgButtons::YesNo), TMsgResult::No);
    EXPECT_TRUE(window.isNull());
}

TEST(QtExportHost, InstallingHandsOverTheScreenAndBecomesTheWritersHost) {
    InstallQtExportHost();
    EXPECT_NE(dynamic_cast<TQtExportHost*>(&ExportHost()), nullptr);
    EXPECT_GT(xls::XlsScreenInfo().DotsPerInch, 0);
    // A null host takes the Qt one out again, so tests that run later in this process do not find
    // it installed.
    SetExportHost(nullptr);
    EXPECT_EQ(dynamic_cast<TQtExportHost*>(&ExportHost()), nullptr);
}
