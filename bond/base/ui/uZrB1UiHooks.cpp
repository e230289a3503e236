#include "bond/base/ui/uZrB1UiHooks.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

#include "core/ui/ModalSteps.h"
#include "platform/thread/ThreadAffinity.h"

namespace bond::base::ui {

namespace {

// The thread that loaded the library, the one that shows its windows.
const platform::ThreadAffinity B1UiThread;

TZrB1UiHooks qtHooks() {
    TZrB1UiHooks h;
    // The dialogs live on the heap and are watched: an owner freed while one
    // runs its modal loop frees it with itself, and the answer is then No
    // (or no file). A box shows its text as plain text: it may quote what
    // the service sent.
    h.MessageBox = [](QWidget* AOwner, const std::string& AText, const std::string& ACaption, TZrB1BoxKind AKind) {
        const core::ui::BoxKind kind = AKind == TZrB1BoxKind::Question ? core::ui::BoxKind::Question
                                       : AKind == TZrB1BoxKind::Error  ? core::ui::BoxKind::Error
                                                                       : core::ui::BoxKind::Information;
        const int answer =
            core::ui::AskBox(AOwner, kind, QString::fromStdString(ACaption), QString::fromStdString(AText));
        return AKind == TZrB1BoxKind::Question ? answer == QMessageBox::Yes : true;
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
        const std::optional<int> result = core::ui::ExecWatched(dialog, true);
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            chosen = dialog->selectedFiles().front().toStdString();
        delete dialog.data();
        return chosen;
    };
    h.OpenUrl = [](const std::string& AUrl) { QDesktopServices::openUrl(QUrl(QString::fromStdString(AUrl))); };
    return h;
}

}  // namespace

TZrB1UiHooks& B1UiHooks() {
    B1UiThread.check();
    static TZrB1UiHooks hooks = qtHooks();
    return hooks;
}

void ResetB1UiHooks() { B1UiHooks() = qtHooks(); }

bool ShowB1Message(QWidget* AOwner, const std::string& AText, const std::string& ACaption, TZrB1BoxKind AKind) {
    const QPointer<QWidget> owner(AOwner);
    if (const auto& box = B1UiHooks().MessageBox)
        box(AOwner, AText, ACaption, AKind);
    return !AOwner || owner;
}

}  // namespace bond::base::ui
