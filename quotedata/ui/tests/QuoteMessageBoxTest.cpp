/*
 * Runs the real message box and answers it from a timer, checking the result for each button
 * offered and the text and title on screen. ShowMessageBox blocks, so the press must be queued
 * before the call and is carried out by the box's own event loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "quotedata/ui/QuoteMessageBox.h"

using namespace quotedata;

namespace {

// Presses the button of `which` on the box once it shows.
void PressWhenShown(QMessageBox::StandardButton which, std::string* seenText, std::string* seenTitle) {
    QTimer::singleShot(0, [=] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                *seenText = box->text().toStdString();
                *seenTitle = box->windowTitle().toStdString();
                // The strings are read first because the click ends the box.
                box->button(which)->click();
                return;
            }
        // No visible box yet, so try again on the next pass of the event loop.
        PressWhenShown(which, seenText, seenTitle);
    });
}

}  // namespace

TEST(QtQuoteMessageBox, AnswersWithTheButtonPressed) {
    struct Case {
        TMsgButtons buttons;
        QMessageBox::StandardButton press;
        TMsgResult expected;
    };
    for (const Case& c : {Case{TMsgButtons::Ok, QMessageBox::Ok, TMsgResult::Ok},
                          Case{TMsgButtons::RetryCancel, QMessageBox::Retry, TMsgResult::Retry},
                          Case{TMsgButtons::RetryCancel, QMessageBox::Cancel, TMsgResult::Cancel}}) {
        TQtQuoteMessageBox box;
        std::string text, title;
        // Both strings outlive the timer's use of them, since ShowMessageBox returns only after
        // the click.
        PressWhenShown(c.press, &text, &title);
        EXPECT_EQ(box.ShowMessageBox("文件损坏", "提示", TMsgIcon::Warning, c.buttons), c.expected);
        EXPECT_EQ(text, "文件损坏");
        EXPECT_EQ(title, "提示");
    }
}
