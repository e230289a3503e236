#include "core/ui/ModalSteps.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include "core/ui/ZrQtBoundary.h"

namespace core::ui {

std::optional<int> ExecWatched(QDialog* ADialog, bool AKeep) {
    const QPointer<QDialog> dialog(ADialog);
    const int result = ADialog->exec();
    if (!dialog)
        return std::nullopt;
    if (!AKeep)
        delete dialog.data();
    return result;
}

namespace {

QMessageBox* makeBox(QWidget* AOwner, BoxKind AKind, const QString& ACaption, const QString& AText, int AButtons,
                     int ADefault) {
    const QMessageBox::Icon icon = AKind == BoxKind::Question  ? QMessageBox::Question
                                   : AKind == BoxKind::Warning ? QMessageBox::Warning
                                   : AKind == BoxKind::Error   ? QMessageBox::Critical
                                                               : QMessageBox::Information;
    if (AButtons == 0)
        AButtons = AKind == BoxKind::Question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    auto* box = new QMessageBox(icon, ACaption, QString(), QMessageBox::StandardButtons(AButtons), AOwner);
    box->setTextFormat(Qt::PlainText);
    box->setText(AText);
    if (ADefault != 0)
        box->setDefaultButton(static_cast<QMessageBox::StandardButton>(ADefault));
    return box;
}

}  // namespace

int AskBox(QWidget* AOwner, BoxKind AKind, const QString& ACaption, const QString& AText, int AButtons, int ADefault) {
    const QPointer<QWidget> owner(AOwner);
    const QPointer<QMessageBox> box = makeBox(AOwner, AKind, ACaption, AText, AButtons, ADefault);
    box->exec();
    int answer = QMessageBox::NoButton;
    if (box && (owner || !AOwner))
        answer = box->standardButton(box->clickedButton());
    delete box.data();
    return answer;
}

bool AskYesNo(QWidget* AOwner, const QString& ACaption, const QString& AText) {
    return AskBox(AOwner, BoxKind::Question, ACaption, AText) == QMessageBox::Yes;
}

bool ShowBox(QWidget* AOwner, BoxKind AKind, const QString& ACaption, const QString& AText) {
    const QPointer<QWidget> owner(AOwner);
    AskBox(AOwner, AKind, ACaption, AText);
    return !AOwner || owner;
}

void OpenBox(QWidget* AOwner, BoxKind AKind, const QString& ACaption, const QString& AText, int AButtons,
             std::function<void(int)> AAnswer) {
    QMessageBox* box = makeBox(AOwner, AKind, ACaption, AText, AButtons, 0);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        box, &QMessageBox::finished, box,
        [box, owner = QPointer<QWidget>(AOwner), hadOwner = AOwner != nullptr, answer = std::move(AAnswer)](int) {
            if (!answer || (hadOwner && !owner))
                return;
            const int button = box->standardButton(box->clickedButton());
            core::Guarded(box, [&] { answer(button); });
        });
    box->open();
}

}  // namespace core::ui
