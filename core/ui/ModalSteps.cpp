#include "core/ui/ModalSteps.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QUrl>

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

bool ExecAccepted(QDialog* ADialog, const std::function<void()>& ARead) {
    struct Freed {
        QPointer<QDialog> dialog;
        ~Freed() { delete dialog.data(); }
    } held{ADialog};
    const bool accepted = ExecWatched(ADialog, true) == QDialog::Accepted && held.dialog;
    if (accepted && ARead)
        ARead();
    return accepted;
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

namespace {

// As QFileDialog's statics set their dialog up: the mode and options after
// the folder and name, a name proposed in ADir selected again after them,
// local files only.
QString askFile(QWidget* AOwner, const QString& ACaption, const QString& ADir, const QString& AFilter,
                QString* ASelectedFilter, int AOptions, QFileDialog::FileMode AMode, QFileDialog::AcceptMode AAccept) {
    auto* dialog = new QFileDialog(AOwner, ACaption, ADir, AFilter);
    dialog->setFileMode(AMode);
    dialog->setOptions(QFileDialog::Options::fromInt(AOptions));
    dialog->setAcceptMode(AAccept);
    dialog->setSupportedSchemes({QStringLiteral("file")});
    const QFileInfo proposed(ADir);
    if (!ADir.isEmpty() && !proposed.isDir())
        dialog->selectFile(proposed.fileName());
    if (ASelectedFilter && !ASelectedFilter->isEmpty())
        dialog->selectNameFilter(*ASelectedFilter);
    const QPointer<QFileDialog> watched(dialog);
    QString chosen;
    if (ExecWatched(dialog, true) == QDialog::Accepted && watched) {
        if (ASelectedFilter)
            *ASelectedFilter = watched->selectedNameFilter();
        const QUrl url = watched->selectedUrls().value(0);
        chosen = url.isLocalFile() || url.isEmpty() ? url.toLocalFile() : url.toString();
    }
    delete watched.data();
    return chosen;
}

}  // namespace

QString AskOpenFileName(QWidget* AOwner, const QString& ACaption, const QString& ADir, const QString& AFilter,
                        QString* ASelectedFilter, int AOptions) {
    return askFile(AOwner, ACaption, ADir, AFilter, ASelectedFilter, AOptions, QFileDialog::ExistingFile,
                   QFileDialog::AcceptOpen);
}

QString AskSaveFileName(QWidget* AOwner, const QString& ACaption, const QString& ADir, const QString& AFilter,
                        QString* ASelectedFilter, int AOptions) {
    return askFile(AOwner, ACaption, ADir, AFilter, ASelectedFilter, AOptions, QFileDialog::AnyFile,
                   QFileDialog::AcceptSave);
}

QString AskExistingDirectory(QWidget* AOwner, const QString& ACaption, const QString& ADir, int AOptions) {
    auto* dialog = new QFileDialog(AOwner, ACaption, ADir);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOptions(QFileDialog::Options::fromInt(AOptions));
    dialog->setSupportedSchemes({QStringLiteral("file")});
    const QPointer<QFileDialog> watched(dialog);
    QString chosen;
    if (ExecWatched(dialog, true) == QDialog::Accepted && watched)
        chosen = watched->selectedUrls().value(0).toLocalFile();
    delete watched.data();
    return chosen;
}

QString AskText(QWidget* AOwner, const QString& ATitle, const QString& ALabel, const QString& AText, bool* AOk,
                int AEchoMode) {
    auto* dialog = new QInputDialog(AOwner);
    dialog->setWindowTitle(ATitle);
    dialog->setLabelText(ALabel);
    dialog->setTextValue(AText);
    dialog->setTextEchoMode(static_cast<QLineEdit::EchoMode>(AEchoMode));
    const QPointer<QInputDialog> watched(dialog);
    const bool accepted = ExecWatched(dialog, true).value_or(QDialog::Rejected) == QDialog::Accepted && watched;
    const QString text = accepted ? watched->textValue() : QString();
    delete watched.data();
    if (AOk)
        *AOk = accepted;
    return text;
}

QColor AskColor(QWidget* AOwner, const QColor& AInitial) {
    auto* dialog = new QColorDialog(AOwner);
    dialog->setCurrentColor(AInitial);
    const QPointer<QColorDialog> watched(dialog);
    const bool accepted = ExecWatched(dialog, true).value_or(QDialog::Rejected) == QDialog::Accepted && watched;
    const QColor colour = accepted ? watched->selectedColor() : QColor();
    delete watched.data();
    return colour;
}

QFont AskFont(QWidget* AOwner, const QFont& AInitial, bool* AOk) {
    auto* dialog = new QFontDialog(AOwner);
    dialog->setCurrentFont(AInitial);
    const QPointer<QFontDialog> watched(dialog);
    const bool accepted = ExecWatched(dialog, true).value_or(QDialog::Rejected) == QDialog::Accepted && watched;
    const QFont font = accepted ? watched->selectedFont() : AInitial;
    delete watched.data();
    if (AOk)
        *AOk = accepted;
    return font;
}

}  // namespace core::ui
