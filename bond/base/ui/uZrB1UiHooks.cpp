#include "bond/base/ui/uZrB1UiHooks.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QString>

#include "platform/thread/ThreadAffinity.h"

namespace bond::base::ui {

namespace {

// The thread that loaded the library, the one that shows its windows.
const platform::ThreadAffinity B1UiThread;

TZrB1UiHooks qtHooks() {
    TZrB1UiHooks h;
    h.MessageBox = [](QWidget* AOwner, const std::string& AText, const std::string& ACaption, TZrB1BoxKind AKind) {
        switch (AKind) {
            case TZrB1BoxKind::Question:
                return QMessageBox::question(AOwner, QString::fromStdString(ACaption), QString::fromStdString(AText),
                                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
            case TZrB1BoxKind::Error:
                QMessageBox::critical(AOwner, QString::fromStdString(ACaption), QString::fromStdString(AText));
                return true;
            case TZrB1BoxKind::Information:
                break;
        }
        QMessageBox::information(AOwner, QString::fromStdString(ACaption), QString::fromStdString(AText));
        return true;
    };
    h.SaveFile = [](QWidget* AOwner, const TZrB1SaveDialog& ADialog) {
        QFileDialog dialog(AOwner);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QString::fromStdString(ADialog.DefaultExt).remove(QLatin1Char('.')));
        // "Excel|*.xls" as a Qt filter: "Excel (*.xls)".
        const QStringList parts = QString::fromStdString(ADialog.Filter).split(QLatin1Char('|'));
        if (parts.size() == 2)
            dialog.setNameFilter(parts[0] + QStringLiteral(" (") + parts[1] + QStringLiteral(")"));
        dialog.selectFile(QString::fromStdString(ADialog.FileName));
        // The file is checked by the caller: the dialog asks nothing itself.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::filesystem::path();
        return std::filesystem::path(dialog.selectedFiles().front().toStdString());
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
