#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "export/ui/QtExportHost.h"
#include "export/xls/XlsStyles.h"

using namespace exportwriters;

namespace {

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

TEST(QtExportHost, InstallingHandsOverTheScreenAndBecomesTheWritersHost) {
    InstallQtExportHost();
    EXPECT_NE(dynamic_cast<TQtExportHost*>(&ExportHost()), nullptr);
    EXPECT_GT(xls::XlsScreenInfo().DotsPerInch, 0);
    SetExportHost(nullptr);
    EXPECT_EQ(dynamic_cast<TQtExportHost*>(&ExportHost()), nullptr);
}
