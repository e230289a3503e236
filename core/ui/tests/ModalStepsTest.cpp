// Modal steps whose owner goes while they are up: nothing is freed twice,
// nothing is touched after, and the answer says the owner went.
#include "core/ui/ModalSteps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "testkit/WaitFor.h"

namespace {

// Runs AStep once the modal loop is up (the box is the active modal widget).
void whenModal(std::function<void(QWidget*)> AStep) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step = std::move(AStep)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->deleteLater();
            step(modal);
        }
    });
    poll->start(5);
}

TEST(ModalSteps, AnOwnerFreedDuringTheLoopFreesTheDialogOnceAndAnswersNothing) {
    QPointer<QWidget> owner(new QWidget);
    owner->show();
    whenModal([&](QWidget*) { delete owner.data(); });
    EXPECT_FALSE(core::ui::ExecWatched(new QDialog(owner)).has_value());
    EXPECT_FALSE(owner);

    owner = new QWidget;
    owner->show();
    whenModal([&](QWidget*) { delete owner.data(); });
    EXPECT_EQ(core::ui::AskBox(owner, core::ui::BoxKind::Question, "提示", "<b>确定？</b>"), QMessageBox::NoButton);
    EXPECT_FALSE(owner);

    owner = new QWidget;
    owner->show();
    whenModal([&](QWidget*) { delete owner.data(); });
    EXPECT_FALSE(core::ui::ShowBox(owner, core::ui::BoxKind::Error, "错误", "text"));
}

TEST(ModalSteps, TheAnswerOfABoxStillUpIsTheButtonPressed) {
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
    EXPECT_EQ(core::ui::ExecWatched(kept, true), QDialog::Accepted);
    EXPECT_TRUE(kept);
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(core::ui::ExecWatched(kept), QDialog::Rejected);
    EXPECT_FALSE(kept);
}

TEST(ModalSteps, AnOpenedBoxAnswersInItsSlotAndNeverAfterItsOwnerWent) {
    int answered = -1;
    QPointer<QWidget> owner(new QWidget);
    owner->show();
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
    delete owner.data();
    QApplication::processEvents();
    EXPECT_EQ(answered, -1);
}

}  // namespace
