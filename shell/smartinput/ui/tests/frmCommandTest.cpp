#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/msgwin/MsgTarget.h"
#include "shell/smartinput/tests/SmartInputFixture.h"
#include "shell/smartinput/ui/ufrmCommand.h"
#include "testkit/WaitFor.h"

using smartinputtest::Registry;

namespace {

void postToQt(void* AContext, void (*ARun)(void*), void* AArg) {
    QMetaObject::invokeMethod(
        static_cast<QObject*>(AContext), [ARun, AArg] { ARun(AArg); }, Qt::QueuedConnection);
}

class FrmCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        reg->index = &index;
        reg->Add(1, "F10", "资料");
        reg->Add(2, "F11", "");
        reg->AddSecurities(30);
        index.SetCommands(reg);
        index.RecreateIndex();
        reg->hot = true;
        TfrmCommand::TOptions options;
        options.Hooks.IsAuthorized = [](const std::string&) { return true; };
        options.UserRole = [this] { return role; };
        form = std::make_unique<TfrmCommand>(index, main.handle(), std::move(options));
    }
    void TearDown() override { form.reset(); }

    // Opens the window modally with AChar typed; ASteps run once it shows,
    // and the window is closed afterwards whatever they did.
    TZrCommand* Drive(char32_t AChar, const std::function<void()>& ASteps, TZrAnchor AAnchor = anTopLeft,
                      TPoint APos = {100, 100}) {
        QTimer::singleShot(0, form.get(), [&] {
            ASteps();
            if (form->isVisible())
                form->reject();
        });
        return form->Execute(nullptr, APos, AAnchor, AChar, false, true, 0);
    }
    bool SearchEnded() {
        return testkit::waitFor([&] {
            // The thread's reports, pumped here rather than through the
            // host loop so the steps see them in a known place.
            main.pump();
            QCoreApplication::processEvents();
            return !form->List().Searching();
        });
    }
    void Type(const char* AText) {
        form->edtInput->clear();
        QTest::keyClicks(form->edtInput, AText);
        ASSERT_TRUE(SearchEnded()) << AText;
    }

    platform::MsgTarget main;
    TZrCommandIndexManager index{[](const std::string&) {}};
    ZrPtr<Registry> reg = zrMake<Registry>();
    std::string role = "S1";
    std::unique_ptr<TfrmCommand> form;
};

TEST_F(FrmCommandTest, ReturnChoosesTheSelectedEntryAndDownMovesTheSelection) {
    TZrCommand* chosen = Drive(U'0', [&] {
        ASSERT_TRUE(SearchEnded());
        EXPECT_EQ(form->edtInput->text(), "0");
        ASSERT_EQ(form->List().Count(), 31) << "F10 and the securities";
        EXPECT_EQ(form->lblDesc->text(), "F10  资料");
        QTest::keyClick(form->edtInput, Qt::Key_Down);
        EXPECT_EQ(form->List().Selected(), 1);
        EXPECT_EQ(form->lblDesc->text(), "000000.SH");
        QTest::keyClick(form->edtInput, Qt::Key_Up);
        QTest::keyClick(form->edtInput, Qt::Key_Up);
        EXPECT_EQ(form->List().Selected(), 0);
        QTest::keyClick(form->edtInput, Qt::Key_Down);
        QTest::keyClick(form->edtInput, Qt::Key_Return);
    });
    EXPECT_EQ(chosen, reg->GetCommandByName("000000.SH"));
    EXPECT_EQ(form->CommandID(), 30000u);
}

// A fast typist: the rest of the code and Return before its search reports.
TEST_F(FrmCommandTest, ReturnBeforeTheMatchesArriveChoosesFromTheWholeText) {
    TZrCommand* chosen = Drive(U'0', [&] {
        ASSERT_TRUE(SearchEnded());
        ASSERT_EQ(form->List().Items().front().ID, 1u) << "F10 heads the list of 0";
        QTest::keyClicks(form->edtInput, "00001");
        QTest::keyClick(form->edtInput, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(testkit::waitFor([&] {
            main.pump();
            QCoreApplication::processEvents();
            return !form->isVisible();
        }));
    });
    EXPECT_EQ(chosen, reg->GetCommandByName("000001.SH"));
}

TEST_F(FrmCommandTest, TheFirstTypedCharacterStaysWhenTheWindowsActivationSelectsIt) {
    // On a real desktop the window's activation focuses the input with its
    // text selected; the next key must add to the first character, not
    // replace it.
    std::string typed;
    Drive(U'6', [&] {
        form->edtInput->clearFocus();
        form->edtInput->selectAll();
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(form->edtInput, &focusIn);
        QCoreApplication::processEvents();
        QTest::keyClick(form->edtInput, '0');
        typed = form->edtInput->text().toStdString();
    });
    EXPECT_EQ(typed, "60");
}

TEST_F(FrmCommandTest, EscapeAndBackspaceOnEmptyInputCancel) {
    EXPECT_EQ(Drive(U'f',
                    [&] {
                        ASSERT_TRUE(SearchEnded());
                        EXPECT_EQ(form->edtInput->text(), "F") << "typed upper case";
                        EXPECT_EQ(form->List().Count(), 2);
                        QTest::keyClick(form->edtInput, Qt::Key_Escape);
                    }),
              nullptr);
    EXPECT_EQ(form->edtInput->text(), "");
    EXPECT_EQ(Drive(U'f',
                    [&] {
                        QTest::keyClick(form->edtInput, Qt::Key_Backspace);
                        EXPECT_TRUE(form->isVisible()) << "the first backspace deletes";
                        QTest::keyClick(form->edtInput, Qt::Key_Backspace);
                        EXPECT_FALSE(form->isVisible());
                    }),
              nullptr);
    // Return over an empty list cancels too.
    EXPECT_EQ(Drive(U'Q',
                    [&] {
                        ASSERT_TRUE(SearchEnded());
                        QTest::keyClick(form->edtInput, Qt::Key_Return);
                    }),
              nullptr);
}

TEST_F(FrmCommandTest, TheAnchorPlacesTheWindowAndARoleS7SwapsTheLeftImage) {
    role = "S7";
    Drive(U'1',
          [&] {
              EXPECT_EQ(form->geometry().size(), QSize(282, 307));
              EXPECT_EQ(form->pos(), QPoint(500 - 282, 400 - 307));
              EXPECT_FALSE(form->imgLeft->isVisible());
              EXPECT_TRUE(form->imgLeft_Tarsk->isVisible());
          },
          anBottomRight, {500, 400});
    Drive(U'1', [&] { EXPECT_EQ(form->pos(), QPoint(500 - 282, 400)); }, anTopRight, {500, 400});
}

TEST_F(FrmCommandTest, EntriesPaintTheirStyle) {
    EXPECT_EQ(SmartInputItemStyle(true, 5), (TZrSmartInputItemStyle{true, 0x000000, 0xECC9A8}));
    EXPECT_EQ(SmartInputItemStyle(true, 30005), (TZrSmartInputItemStyle{true, 0x000000, 0xECC9A8}));
    EXPECT_EQ(SmartInputItemStyle(false, 29999), (TZrSmartInputItemStyle{false, 0x800000, 0xFFFFFF}));
    EXPECT_EQ(SmartInputItemStyle(false, 30000), (TZrSmartInputItemStyle{false, 0x000000, 0xFFFFFF}));

    Drive(U'F', [&] {
        ASSERT_TRUE(SearchEnded());
        ASSERT_EQ(form->List().Count(), 2);
        const QImage image = form->lbMatchedCommands->viewport()->grab().toImage();
        // Row 0 is selected: its free right end shows $ECC9A8 (blue EC, green C9, red A8).
        EXPECT_EQ(QColor(image.pixel(image.width() - 3, 9)), QColor(0xA8, 0xC9, 0xEC));
        // Row 1 is a system command: white behind navy text.
        EXPECT_EQ(QColor(image.pixel(image.width() - 3, 19 + 9)), QColor(Qt::white));
        bool navy = false;
        for (int x = 0; x < 60 && !navy; ++x)
            for (int y = 19; y < 38 && !navy; ++y)
                navy = QColor(image.pixel(x, y)) == QColor(0, 0, 128);
        EXPECT_TRUE(navy);
    });
}

TEST_F(FrmCommandTest, TheListFollowsTypingAndRemovals) {
    Drive(U'0', [&] {
        ASSERT_TRUE(SearchEnded());
        ASSERT_EQ(form->List().Count(), 31);
        // Moving the selection repaints; it does not scroll the list back.
        QScrollBar* bar = form->lbMatchedCommands->verticalScrollBar();
        bar->setValue(5);
        form->List().Select(10);
        EXPECT_EQ(bar->value(), 5);
        EXPECT_EQ(form->lblDesc->text(), "000009.SH");
        Type("00002");  // 000002 and 000020..000029
        ASSERT_EQ(form->List().Count(), 11);
        EXPECT_EQ(form->lbMatchedCommands->model()->rowCount(), 11);
        reg->RemoveCommand(reg->GetCommandByName("000002.SH"));
        EXPECT_EQ(form->lbMatchedCommands->model()->rowCount(), 10);
        EXPECT_EQ(form->lblDesc->text(), "000020.SH");
        // Typed through an input method, as QTest types only ASCII keys.
        form->edtInput->setText(QString::fromUtf8("浦"));
        ASSERT_TRUE(SearchEnded());
        EXPECT_EQ(form->lbMatchedCommands->model()->rowCount(), 0);
    });
}

// As the program runs it: the thread's posts drain through the Qt loop of the
// modal window, opened from a key event.
TEST_F(FrmCommandTest, ReportsReachTheModalWindowThroughTheQtLoop) {
    main.setHostExecutor(&postToQt, QCoreApplication::instance());
    TZrCommand* chosen = nullptr;
    QWidget page;
    page.show();
    struct Opener : QObject {
        std::function<void()> open;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress)
                open();
            return false;
        }
    } opener;
    opener.open = [&] { chosen = form->Execute(nullptr, {0, 0}, anTopLeft, U'0', false, true, 0); };
    page.installEventFilter(&opener);
    QTimer::singleShot(1, form.get(), [&] {
        EXPECT_TRUE(testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return form->List().Count() == 31 && !form->List().Searching();
        }));
        QTest::keyClick(form->edtInput, Qt::Key_Down);
        QTest::keyClick(form->edtInput, Qt::Key_Return);
        if (form->isVisible())
            form->reject();
    });
    QTest::keyClick(&page, Qt::Key_0);
    EXPECT_EQ(chosen, reg->GetCommandByName("000000.SH"));
    main.setHostExecutor(nullptr, nullptr);
}

// A fast typist: the first key opens the input from a page, and the next
// ones reach the page's window before the window manager has given the input
// the keyboard. They go through the platform's key path, as typed keys do
// (where a window that a modal window blocks loses them), and must all reach
// the input in order; the Return among them chooses from the whole code. The
// page is a master window, or a dialog shown modally (a code box's): that
// one must not block the input either.
TEST_F(FrmCommandTest, KeysTypedBeforeTheInputHoldsTheKeyboardArriveInOrder) {
    main.setHostExecutor(&postToQt, QCoreApplication::instance());
    for (const bool modalPage : {false, true}) {
        SCOPED_TRACE(modalPage ? "a modal dialog's code box" : "a master window");
        QDialog page;
        page.setModal(modalPage);
        page.setGeometry(400, 400, 200, 100);
        page.show();
        page.activateWindow();
        ASSERT_TRUE(testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return QGuiApplication::focusWindow() == page.windowHandle();
        }));
        struct Opener : QObject {
            std::function<void()> open;
            int keys = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::KeyPress && ++keys == 1)
                    open();
                return false;
            }
        } opener;
        TZrCommand* chosen = nullptr;
        opener.open = [&] { chosen = form->Execute(nullptr, {0, 0}, anTopLeft, U'0', false, true, 0); };
        page.installEventFilter(&opener);
        std::string typed;
        bool closed = false;
        QTimer::singleShot(0, form.get(), [&] {
            // The keyboard is still with the page.
            page.activateWindow();
            const bool pageHoldsTheKeys = testkit::waitFor([&] {
                QCoreApplication::processEvents();
                return QGuiApplication::focusWindow() == page.windowHandle();
            });
            EXPECT_TRUE(pageHoldsTheKeys);
            for (char c : std::string("0000"))
                QTest::keyClick(page.windowHandle(), c);
            // Then the input has it, and takes its own keys.
            form->activateWindow();
            const bool inputHoldsTheKeys = testkit::waitFor([&] {
                QCoreApplication::processEvents();
                return QGuiApplication::focusWindow() == form->windowHandle();
            });
            EXPECT_TRUE(inputHoldsTheKeys);
            QTest::keyClick(form->windowHandle(), '1');
            typed = form->edtInput->text().toStdString();
            QTest::keyClick(page.windowHandle(), Qt::Key_Return);
            closed = testkit::waitFor([&] {
                main.pump();
                QCoreApplication::processEvents();
                return !form->isVisible();
            });
            if (form->isVisible())
                form->reject();
        });
        QTest::keyClick(page.windowHandle(), Qt::Key_0);
        EXPECT_EQ(typed, "000001");
        EXPECT_TRUE(closed);
        EXPECT_EQ(chosen, reg->GetCommandByName("000001.SH"));
        EXPECT_EQ(opener.keys, 1) << "the page itself had only the key that opened the input";
    }
    main.setHostExecutor(nullptr, nullptr);
}

}  // namespace
