#include "bond/base/ui/uZrB1UiHooks.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include "platform/thread/ThreadAffinity.h"

namespace bond::base::ui {

namespace {

// The thread that loaded the library, the one that shows its windows.
const platform::ThreadAffinity B1UiThread;

TZrB1UiHooks qtHooks() {
    TZrB1UiHooks h;
    // The dialogs live on the heap and are watched: an owner freed while one
    // runs its modal loop frees it with itself, and the answer is then No
    // (or no file).
    h.MessageBox = [](QWidget* AOwner, const std::string& AText, const std::string& ACaption, TZrB1BoxKind AKind) {
        const QMessageBox::Icon icon = AKind == TZrB1BoxKind::Question ? QMessageBox::Question
                                       : AKind == TZrB1BoxKind::Error  ? QMessageBox::Critical
                                                                       : QMessageBox::Information;
        const QMessageBox::StandardButtons buttons =
            AKind == TZrB1BoxKind::Question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
        const QPointer<QMessageBox> box =
            new QMessageBox(icon, QString::fromStdString(ACaption), QString::fromStdString(AText), buttons, AOwner);
        box->exec();
        const bool yes = box && box->standardButton(box->clickedButton()) == QMessageBox::Yes;
        delete box.data();
        return AKind == TZrB1BoxKind::Question ? yes : true;
    };
    h.SaveFile = [](QWidget* AOwner, const TZrB1SaveDialog& ADialog) {
        const QPointer<QFileDialog> dialog = new QFileDialog(AOwner);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(QString::fromStdString(ADialog.DefaultExt).remove(QLatin1Char('.')));
        // "Excel|*.xls" as a Qt filter: "Excel (*.xls)".
        const QStringList parts = QString::fromStdString(ADialog.Filter).split(QLatin1Char('|'));
        if (parts.size() == 2)
            dialog->setNameFilter(parts[0] + QStringLiteral(" (") + parts[1] + QStringLiteral(")"));
        dialog->selectFile(QString::fromStdString(ADialog.FileName));
        // The file is checked by the caller: the dialog asks nothing itself.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        std::filesystem::path chosen;
        if (dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty())
            chosen = dialog->selectedFiles().front().toStdString();
        delete dialog.data();
        return chosen;
    };
    return h;
}

}  // namespace

TZrB1UiHooks& B1UiHooks() {
    B1UiThread.check();
    static TZrB1UiHooks hooks = qtHooks();
    return hooks;
}

void ResetB1UiHooks() { B1UiHooks() = qtHooks(); }

}  // namespace bond::base::ui
