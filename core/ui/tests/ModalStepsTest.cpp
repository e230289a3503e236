// Modal steps whose owner goes while they are up: nothing is freed twice,
// nothing is touched after, and the answer says the owner went.
#include "core/ui/HeapDialog.h"
#include "core/ui/ModalSteps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QFileDialog>
#include <QFont>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/WhenModal.h"

namespace {

using testkit::whenModal;

TEST(ModalSteps, AnOwnerFreedDuringTheLoopFreesTheDialogOnceAndAnswersNothing) {
    // A QPointer turns null when its widget is deleted, so the check after each step proves that
    // the owner really went inside the loop.
    QPointer<QWidget> owner(new QWidget);
    owner->show();
    // The action is set up before the blocking call and runs while the dialog is up. Deleting the
    // owner also deletes the dialog, its Qt child, so ExecWatched must not delete it again on the
    // way out.
    whenModal([&](QWidget*) { delete owner.data(); });
    EXPECT_FALSE(core::ui::ExecWatched(new QDialog(owner)).has_value());
    EXPECT_FALSE(owner);

    owner = new QWidget;
    owner->show();
    whenModal([&](QWidget*) { delete owner.data(); });
    // NoButton stands for an owner that went, which a caller can tell apart from a pressed Yes or
    // No.
    EXPECT_EQ(core::ui::AskBox(owner, core::ui::BoxKind::Question, "提示", "<b>确定？</b>"), QMessageBox::NoButton);
    EXPECT_FALSE(owner);

    owner = new QWidget;
    owner->show();
    whenModal([&](QWidget*) { delete owner.data(); });
    EXPECT_FALSE(core::ui::ShowBox(owner, core::ui::BoxKind::Error, "错误", "text"));
}

TEST(ModalSteps, TheAnswerOfABoxStillUpIsTheButtonPressed) {
    // This owner outlives every step below, so each answer comes from the button or the accept or
    // reject call.
    QWidget owner;
    owner.show();
    whenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(core::ui::AskYesNo(&owner, "提示", "删除？"));

    QPointer<QDialog> kept = new QDialog(&owner);
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    // Passing true keeps the dialog alive after it closes, so the same object can be run a second
    // time. The later call leaves the flag out, and the dialog is freed once it has answered.
    EXPECT_EQ(core::ui::ExecWatched(kept, true), QDialog::Accepted);
    EXPECT_TRUE(kept);
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(core::ui::ExecWatched(kept), QDialog::Rejected);
    EXPECT_FALSE(kept);
}

TEST(ModalSteps, AnOpenedBoxAnswersInItsSlotAndNeverAfterItsOwnerWent) {
    // No button has the value -1, so it marks a box that has not answered yet.
    int answered = -1;
    QPointer<QWidget> owner(new QWidget);
    owner->show();
    // OpenBox returns while the box is still up, unlike the blocking steps above. The test
    // therefore has to process events itself until the box is the active modal widget, and again
    // until the answer arrives.
    core::ui::OpenBox(owner, core::ui::BoxKind::Question, "提示", "t", 0, [&](int b) { answered = b; });
    ASSERT_TRUE(testkit::waitFor([] {
        QApplication::processEvents();
        return QApplication::activeModalWidget() != nullptr;
    }));
    static_cast<QMessageBox*>(QApplication::activeModalWidget())->button(QMessageBox::No)->click();
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return answered != -1;
    }));
    EXPECT_EQ(answered, QMessageBox::No);

    answered = -1;
    core::ui::OpenBox(owner, core::ui::BoxKind::Question, "提示", "t", 0, [&](int b) { answered = b; });
    ASSERT_TRUE(testkit::waitFor([] {
        QApplication::processEvents();
        return QApplication::activeModalWidget() != nullptr;
    }));
    // Deleting the owner takes the open box with it. Processing events afterwards gives a queued
    // answer its chance to arrive, so an unchanged -1 shows that the callback was dropped.
    delete owner.data();
    QApplication::processEvents();
    EXPECT_EQ(answered, -1);
}

}  // namespace

namespace {

// The static questions asked on watched dialogs: an answer while the owner
// stays, the cancel answer once the owner went during the loop.
TEST(ModalSteps, TheStaticQuestionsAnswerLikeQtsAndCancelWhenTheOwnerWent) {
    // The file dialogs need a real folder to start in and to resolve the chosen name against.
    testkit::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    QWidget owner;
    owner.show();
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("保存"));
        d->selectFile(folder + "/a.txt");
        // QFileDialog::accept is protected, while QDialog::accept is public and virtual. The call
        // through the base class still runs the file dialog's own version.
        static_cast<QDialog*>(d)->accept();
    });
    // The filter starts empty and comes back as the first entry of the list, since the action
    // never selects another one.
    QString filter;
    EXPECT_EQ(core::ui::AskSaveFileName(&owner, "保存", folder, "Text (*.txt);;All (*)", &filter), folder + "/a.txt");
    EXPECT_EQ(filter, QStringLiteral("Text (*.txt)"));

    whenModal([](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->labelText(), QStringLiteral("名称"));
        d->setTextValue(QStringLiteral("新的"));
        d->accept();
    });
    bool ok = false;
    EXPECT_EQ(core::ui::AskText(&owner, "模板", "名称", "旧的", &ok), QStringLiteral("新的"));
    EXPECT_TRUE(ok);

    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // A cancelled colour question answers an invalid colour, not the red it started with.
    EXPECT_FALSE(core::ui::AskColor(&owner, Qt::red).isValid());
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    const QFont initial(QStringLiteral("Serif"), 13);
    // A cancelled font question hands back the initial font, so only ok tells a cancel from a
    // choice of the same font.
    EXPECT_EQ(core::ui::AskFont(&owner, initial, &ok), initial);
    EXPECT_FALSE(ok);

    // Every entry turns its answer into a QString, so that one loop can run all the questions with
    // an owner that is deleted meanwhile.
    const std::function<QString(QWidget*)> asks[] = {
        [&](QWidget* o) { return core::ui::AskOpenFileName(o, {}, folder, {}); },
        [&](QWidget* o) { return core::ui::AskExistingDirectory(o, {}, folder); },
        [&](QWidget* o) { return core::ui::AskText(o, {}, {}, "x", &ok); },
        [&](QWidget* o) { return core::ui::AskColor(o, Qt::red).name(); },
        [&](QWidget* o) { return QString::number(core::ui::AskFont(o, initial, &ok).pointSize()); },
    };
    // These are in the order of the questions above. An invalid colour's name is #000000, where
    // the starting red would give #ff0000, and 13 is the size of the initial font.
    const QString cancelled[] = {QString(), QString(), QString(), QColor().name(), QStringLiteral("13")};
    for (std::size_t i = 0; i < std::size(asks); ++i) {
        QPointer<QWidget> gone(new QWidget);
        gone->show();
        // Set to true first, so that finding false later proves the question wrote it. Only
        // entries 2 and 4, the text and the font, take the flag.
        ok = true;
        whenModal([&](QWidget*) { delete gone.data(); });
        EXPECT_EQ(asks[i](gone), cancelled[i]) << i;
        EXPECT_FALSE(gone);
        if (i == 2 || i == 4) {
            EXPECT_FALSE(ok) << i;
        }
    }
}

}  // namespace

namespace {

TEST(ModalSteps, AnAcceptedDialogIsReadBeforeItIsFreedAndAGoneOneIsNotRead) {
    QWidget owner;
    owner.show();
    QPointer<QDialog> dialog = new QDialog(&owner);
    dialog->setObjectName("chosen");
    QString read;
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    // The callback reads through the QPointer, which would be null had the dialog been freed
    // first. It is null once ExecAccepted has returned.
    EXPECT_TRUE(core::ui::ExecAccepted(dialog, [&] { read = dialog->objectName(); }));
    EXPECT_EQ(read, QStringLiteral("chosen"));
    EXPECT_FALSE(dialog);

    // Shared by the rejected dialog and the one whose owner goes; neither may run its callback.
    bool touched = false;
    dialog = new QDialog(&owner);
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(core::ui::ExecAccepted(dialog, [&] { touched = true; }));
    EXPECT_FALSE(dialog);

    QPointer<QWidget> gone(new QWidget);
    gone->show();
    // Accepting comes first, so the dialog has an accepted result by the time its owner takes it
    // away. The callback must still be skipped, because there is no dialog left to read.
    whenModal([&](QWidget* w) {
        static_cast<QDialog*>(w)->accept();
        delete gone.data();
    });
    EXPECT_FALSE(core::ui::ExecAccepted(new QDialog(gone), [&] { touched = true; }));
    EXPECT_FALSE(touched);
}

}  // namespace

namespace {

TEST(ModalSteps, AHeapDialogIsFreedOnceWhetherItsOwnerWentOrNot) {
    QPointer<QDialog> seen;
    {
        QWidget owner;
        // Declared after the owner, so it is destroyed before it: the dialog is freed here, and
        // the owner then has no such child left to delete.
        core::ui::HeapDialog<QDialog> dialog(&owner);
        seen = dialog.get();
        whenModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
        EXPECT_EQ(dialog.Run(), QDialog::Accepted);
        // Run leaves the dialog alive, so its fields can still be read until the scope ends.
        EXPECT_TRUE(dialog);
    }
    EXPECT_FALSE(seen);

    QPointer<QWidget> owner(new QWidget);
    core::ui::HeapDialog<QDialog> dialog(owner.data());
    owner->show();
    whenModal([&](QWidget*) { delete owner.data(); });
    // Here a vanished owner reads as an ordinary cancel, unlike ExecWatched with its empty answer.
    // The holder then tests false and has nothing left to free when it goes out of scope.
    EXPECT_EQ(dialog.Run(), QDialog::Rejected);
    EXPECT_FALSE(dialog);
}

}  // namespace
