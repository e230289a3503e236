/*
 * Drives the real input box, first directly and then through a script. A modal box blocks its
 * caller, so whatever is to happen while it is open is arranged beforehand, as the AOnShown
 * callback or a single-shot timer. Those callbacks must close the box or resume the script, or the
 * test would never return. The last test uses the same timer method on a script stopped at a
 * breakpoint.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "screener/dialogs/InputBoox.h"
#include "screener/engine/BreakPoints.h"
#include "screener/engine/ZQLScripter.h"
#include "screener/libraries/ScreenerLibraries.h"

using namespace screener::engine;

namespace {

// The context pointer carries the object name of the button to press, which lets one callback
// serve for any button.
void clickButton(QWidget* ABox, void* AName) {
    QTest::mouseClick(ABox->findChild<QPushButton*>(static_cast<const char*>(AName)), Qt::LeftButton);
}

void typeAndAccept(QWidget* ABox, void*) {
    auto* edit = ABox->findChild<QLineEdit*>("Edit_Value");
    // Without this the typed keys would be added to the old text instead of replacing it.
    edit->clear();
    QTest::keyClicks(edit, "new");
    QTest::mouseClick(ABox->findChild<QPushButton*>("Button_OK"), Qt::LeftButton);
}

}  // namespace

TEST(InputBoox, CancelKeepsTheValueAndOkTakesTheEdit) {
    std::string value = "kept";
    // The context parameter is a plain void*, so the literal's const is cast away; clickButton
    // only reads it.
    EXPECT_FALSE(screener::dialogs::RunInputBoox("c", "p", value, &clickButton, const_cast<char*>("Button_Cancel")));
    EXPECT_EQ(value, "kept");
    EXPECT_TRUE(screener::dialogs::RunInputBoox("c", "p", value, &typeAndAccept, nullptr));
    EXPECT_EQ(value, "new");
}

TEST(InputBoox, LaidOutAsTheFormIs) {
    // A static member of a local struct converts to the plain function pointer that RunInputBoox
    // takes.
    struct Probe {
        static void check(QWidget* ABox, void*) {
            EXPECT_EQ(ABox->size(), QSize(294, 133));
            auto* ok = ABox->findChild<QPushButton*>("Button_OK");
            auto* cancel = ABox->findChild<QPushButton*>("Button_Cancel");
            EXPECT_EQ(ok->geometry(), QRect(109, 90, 75, 25));
            EXPECT_EQ(cancel->geometry(), QRect(190, 90, 75, 25));
            EXPECT_EQ(ok->text(), QString::fromUtf8("确    定"));
            EXPECT_EQ(cancel->text(), QString::fromUtf8("取   消"));
            EXPECT_EQ(ABox->findChild<QLineEdit*>("Edit_Value")->geometry(), QRect(40, 40, 225, 21));
            // Ends the modal run; the geometry checks alone would leave the box open.
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    };
    std::string value;
    screener::dialogs::RunInputBoox("c", "p", value, &Probe::check, nullptr);
}

TEST(InputBoox, ScriptInputQueryCancelledReturnsFalseAndKeepsValue) {
    registerStartupScreenerLibraries();
    TQEZQLScripter s;
    s.UI = screener::dialogs::CreateScriptDialogs();
    s.SetSourceText("v := 'kept'; ok := InputQuery('c', 'p', v); Result := IntToStr(ok) + v");
    s.Compile();
    // The box is modal: cancel it from the event loop it runs.
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->findChild<QPushButton*>("Button_Cancel"), Qt::LeftButton);
    });
    // "0" is the false result of InputQuery put through IntToStr, and "kept" is v, which the
    // cancelled box left alone.
    EXPECT_EQ(s.ExecuteSubroutine("").toUtf8(), "0kept");
}

TEST(InputBoox, APausedScriptKeepsTheEventLoopRunning) {
    registerStartupScreenerLibraries();
    TQEZQLScripter s;
    s.UI = screener::dialogs::CreateScriptDialogs();
    s.SetSourceText("x := 1;\nx := x + 1;\nResult := x");
    s.Compile();
    // Set after Compile because a breakpoint replaces an instruction of the compiled code.
    s.DebugToggleBreakLine(2);
    // Only the event loop can resume the script: the timer fires while it waits.
    bool fired = false;
    // fired records whether the script was really paused at that moment, so a timer that came too
    // early would leave it false.
    QTimer::singleShot(20, [&] {
        fired = s.Paused();
        s.SetPaused(false);
    });
    // The result 1 + 1 = 2 shows that the statement under the breakpoint still ran, and ran once.
    EXPECT_EQ(ValueToInteger(s.ExecuteSubroutine("")), 2);
    EXPECT_TRUE(fired);
}
