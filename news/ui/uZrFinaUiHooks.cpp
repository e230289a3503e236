#include "news/ui/uZrFinaUiHooks.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

#include "core/url/ServerAddress.h"
#include "news/uZrFinaDocument.h"
#include "news/uZrFinaLog.h"
#include "platform/text/Text.h"
#include "platform/thread/ThreadAffinity.h"

namespace news::ui {

namespace {

// The thread that loaded the library, the one that shows its windows.
const platform::ThreadAffinity FinaUiThread;

QString Q(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// "文本文件|*.txt" as Qt writes a filter: "文本文件 (*.txt)".
QString QtFilter(const std::string& AFilter) {
    const std::vector<std::string> parts = platform::text::splitDelimited(AFilter, '|');
    QStringList out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        out << Q(parts[i]) + " (" + Q(parts[i + 1]).replace(';', ' ') + ")";
    return out.join(";;");
}

TZrFinaUiHooks DesktopHooks() {
    TZrFinaUiHooks h;
    h.MessageBox = [](QWidget* AOwner, const std::string& AText, const std::string& ACaption, TZrBoxKind AKind) {
        switch (AKind) {
            case TZrBoxKind::Information:
                QMessageBox::information(AOwner, Q(ACaption), Q(AText));
                break;
            case TZrBoxKind::Warning:
                QMessageBox::warning(AOwner, Q(ACaption), Q(AText));
                break;
            case TZrBoxKind::Error:
                QMessageBox::critical(AOwner, Q(ACaption), Q(AText));
                break;
        }
    };
    h.Question = [](QWidget* AOwner, const std::string& AText, const std::string& ACaption) {
        return QMessageBox::question(AOwner, Q(ACaption), Q(AText), QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    };
    h.SaveFile = [](QWidget* AOwner, const TZrFinaSaveDialog& d) -> std::filesystem::path {
        QFileDialog dialog(AOwner, Q(d.Title), QString::fromStdString(d.InitialDir.string()), QtFilter(d.Filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(Q(d.DefaultExt));
        dialog.selectFile(Q(d.FileName));
        while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            const std::filesystem::path chosen = dialog.selectedFiles().front().toStdString();
            if (!d.CanClose || d.CanClose(chosen))
                return chosen;
        }
        return {};
    };
    h.ChooseFolder = [](QWidget* AOwner, const std::filesystem::path& AStart) -> std::filesystem::path {
        return QFileDialog::getExistingDirectory(AOwner, QString(), QString::fromStdString(AStart.string()))
            .toStdString();
    };
    h.OpenFile = [](const std::filesystem::path& AFile) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(AFile.string())));
    };
    h.OpenUrl = [](const std::string& AUrl) { return QDesktopServices::openUrl(QUrl(Q(AUrl))); };
    h.InputBox = [](QWidget* AOwner, const std::string& ACaption, const std::string& APrompt,
                    const std::string& ADefault) -> std::optional<std::string> {
        bool ok = false;
        const QString text =
            QInputDialog::getText(AOwner, Q(ACaption), Q(APrompt), QLineEdit::Normal, Q(ADefault), &ok);
        if (!ok)
            return std::nullopt;
        return text.toStdString();
    };
    h.ExecDialog = [](QDialog* ADialog) { return ADialog->exec(); };
    return h;
}

}  // namespace

TZrFinaUiHooks& FinaUiHooks() {
    FinaUiThread.check();
    static TZrFinaUiHooks hooks = DesktopHooks();
    return hooks;
}

void ResetFinaUiHooks() { FinaUiHooks() = DesktopHooks(); }

void FinaMessage(QWidget* AOwner, const std::string& AText, const std::string& ACaption, TZrBoxKind AKind) {
    if (FinaUiHooks().MessageBox)
        FinaUiHooks().MessageBox(AOwner, AText, ACaption, AKind);
}

bool FinaQuestion(QWidget* AOwner, const std::string& AText, const std::string& ACaption) {
    return FinaUiHooks().Question && FinaUiHooks().Question(AOwner, AText, ACaption);
}

std::optional<std::string> FinaInputBox(QWidget* AOwner, const std::string& ACaption, const std::string& APrompt,
                                        const std::string& ADefault) {
    if (!FinaUiHooks().InputBox)
        return std::nullopt;
    return FinaUiHooks().InputBox(AOwner, ACaption, APrompt, ADefault);
}

int FinaExecDialog(QDialog* ADialog) { return FinaUiHooks().ExecDialog ? FinaUiHooks().ExecDialog(ADialog) : 0; }

bool FinaOpenDocument(const std::filesystem::path& AFile) {
    if (DocumentKindOfFile(AFile) == TZrDocumentKind::None) {
        TZrFinaLog::CreateLog().AddOneLog("not opened, not a document of an allowed kind: " + AFile.string());
        return false;
    }
    return FinaUiHooks().OpenFile && FinaUiHooks().OpenFile(AFile);
}

bool FinaOpenUrl(const std::string& AUrl) {
    if (!core::url::IsWebAddress(AUrl)) {
        TZrFinaLog::CreateLog().AddOneLog("not opened, not a web address: " + AUrl);
        return false;
    }
    return FinaUiHooks().OpenUrl && FinaUiHooks().OpenUrl(AUrl);
}

std::string FinaBrowserAddress(const std::string& AAddress) {
    if (AAddress.empty() || AAddress.find("://") != std::string::npos)
        return AAddress;
    return QUrl::fromLocalFile(QString::fromUtf8(AAddress.c_str())).toString().toStdString();
}

}  // namespace news::ui
