/*
 * Drives the language dialog through its widgets and checks what it answers: the locale code of
 * the chosen combo box row, and whether to ask again, which is the opposite of the check box. The
 * second test lets TZrConfiguration show the dialog by itself and reads back the settings file
 * that this leaves.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "outside/tools/Tools.h"
#include "shell/ui/ufrmLanguageSetting.h"
#include "testkit/TempDir.h"

namespace {

TEST(LanguageSettingTest, PreselectsAndAnswersTheCode) {
    TfrmLanguageSetting dlg;
    EXPECT_EQ(dlg.cbLanguage->currentIndex(), 0);
    dlg.SetLocaleSelected("ENU");
    EXPECT_EQ(dlg.cbLanguage->currentText().toStdString(), "English");
    dlg.SetLocaleSelected("CHS");
    EXPECT_EQ(dlg.cbLanguage->currentIndex(), 0);
    EXPECT_TRUE(dlg.IsRemind());
    dlg.cbLanguage->setCurrentIndex(1);
    dlg.cbRemember->setChecked(true);
    dlg.Button1->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.LocaleSelected(), "ENU");
    EXPECT_FALSE(dlg.IsRemind());
    EXPECT_EQ(dlg.size(), QSize(258, 66));
}

// Choosing English with "Never Prompt" writes both before the login starts.
TEST(LanguageSettingTest, SelectLocaleThroughTheDialogWritesGlobalIni) {
    testkit::TempDir dir{"shellui"};
    tools::Configure({dir / "inst", dir / "user"});
    TZrConfiguration cfg(nullptr);
    cfg.LoadEnvironmentSettings();
    // Queued before SelectLocale, because that call does not return until the dialog is answered;
    // the timer fires in the dialog's own event loop and clicks the button there.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TfrmLanguageSetting*>(w)) {
                d->cbLanguage->setCurrentIndex(1);
                d->cbRemember->setChecked(true);
                d->Button1->click();
            }
    });
    cfg.SelectLocale(shell::ShowLanguageDialog);
    EXPECT_EQ(cfg.GetLocale(), "ENU");
    EXPECT_EQ(dir.read("user/etc/global.ini"), "[LOCALESETTING]\r\nLOCALE=ENU\r\nREMIND=0\r\n");
}

}  // namespace
