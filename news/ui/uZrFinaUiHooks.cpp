/*
 * Sends message boxes, file dialogs and launches through one table of replaceable functions. The
 * Fina* functions fetch that table at each call and treat an empty slot as a dropped message, a
 * cancelled answer or a failed opening. Files and addresses are checked and refusals logged before
 * the table is reached, so a replaced slot receives only what passed. The default table wraps the
 * core dialog helpers, QFileDialog and QDesktopServices, and each access to it checks the calling
 * thread.
 */
#include "news/ui/uZrFinaUiHooks.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

#include "core/ui/HeapDialog.h"
#include "core/ui/ModalSteps.h"
#include "core/url/ServerAddress.h"
#include "news/uZrFinaDocument.h"
#include "news/uZrFinaLog.h"
#include "platform/text/Text.h"
#include "platform/thread/ThreadAffinity.h"

namespace news::ui {

namespace {

// The thread that loaded the library, the one that shows its windows.
const platform::ThreadAffinity FinaUiThread;

// Converts by byte count rather than up to a terminator, so a zero byte inside the text does not
// cut it short.
QString Q(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// "文本文件|*.txt" as Qt writes a filter: "文本文件 (*.txt)".
QString QtFilter(const std::string& AFilter) {
    const std::vector<std::string> parts = platform::text::splitDelimited(AFilter, '|');
    QStringList out;
    // Parts are taken as pairs of caption and pattern; the bound i + 1 drops a last caption that
    // has no pattern. "A|*.xls;*.csv" gives "A (*.xls *.csv)", because Qt separates the patterns
    // of one filter by spaces.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        out << Q(parts[i]) + " (" + Q(parts[i + 1]).replace(';', ' ') + ")";
    return out.join(";;");
}

TZrFinaUiHooks DesktopHooks() {
    TZrFinaUiHooks h;
    h.MessageBox = [](QWidget* AOwner, const std::string& AText, const std::string& ACaption, TZrBoxKind AKind) {
        const core::ui::BoxKind kind = AKind == TZrBoxKind::Information ? core::ui::BoxKind::Information
                                       : AKind == TZrBoxKind::Warning   ? core::ui::BoxKind::Warning
                                                                        : core::ui::BoxKind::Error;
        core::ui::ShowBox(AOwner, kind, Q(ACaption), Q(AText));
    };
    h.Question = [](QWidget* AOwner, const std::string& AText, const std::string& ACaption) {
        return core::ui::AskBox(AOwner, core::ui::BoxKind::Question, Q(ACaption), Q(AText),
                                QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    h.SaveFile = [](QWidget* AOwner, const TZrFinaSaveDialog& d) -> std::filesystem::path {
        core::ui::HeapDialog<QFileDialog> dialog(AOwner, Q(d.Title), QString::fromStdString(d.InitialDir.string()),
                                                 QtFilter(d.Filter));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(Q(d.DefaultExt));
        dialog->selectFile(Q(d.FileName));
        // A name refused asks again; the owner's going ends the question.
        while (dialog.Run() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
            const std::filesystem::path chosen = dialog->selectedFiles().front().toStdString();
            // Without a CanClose the first name is taken. After a refusal the loop runs the same
            // dialog again, so the folder and filter stay as the user left them.
            if (!d.CanClose || d.CanClose(chosen))
                return chosen;
            // CanClose may show a dialog of its own, and the owner can go while that is open,
            // taking this dialog along. The test must come before Run and selectedFiles use it
            // again.
            if (!dialog)
                break;
        }
        return {};
    };
    h.ChooseFolder = [](QWidget* AOwner, const std::filesystem::path& AStart) -> std::filesystem::path {
        return core::ui::AskExistingDirectory(AOwner, QString(), QString::fromStdString(AStart.string())).toStdString();
    };
    h.OpenFile = [](const std::filesystem::path& AFile) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(AFile.string())));
    };
    h.OpenUrl = [](const std::string& AUrl) { return QDesktopServices::openUrl(QUrl(Q(AUrl))); };
    h.InputBox = [](QWidget* AOwner, const std::string& ACaption, const std::string& APrompt,
                    const std::string& ADefault) -> std::optional<std::string> {
        // Tells a cancelled box from an accepted empty line, which is returned as an empty string
        // and not as nullopt.
        bool ok = false;
        const QString text = core::ui::AskText(AOwner, Q(ACaption), Q(APrompt), Q(ADefault), &ok);
        if (!ok)
            return std::nullopt;
        return text.toStdString();
    };
    // A run that ends without a result counts as Rejected, so it is not taken for a confirmation.
    h.ExecDialog = [](QDialog* ADialog) { return core::ui::ExecWatched(ADialog, true).value_or(QDialog::Rejected); };
    return h;
}

}  // namespace

// The thread check stands before the static, so reads are checked as well as replacements, and the
// table is built at the first call.
TZrFinaUiHooks& FinaUiHooks() {
    FinaUiThread.check();
    static TZrFinaUiHooks hooks = DesktopHooks();
    return hooks;
}

// Assigns into the existing table, so references obtained earlier stay valid and see the desktop's
// functions again.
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

// The 0 for an empty slot equals QDialog::Rejected.
int FinaExecDialog(QDialog* ADialog) { return FinaUiHooks().ExecDialog ? FinaUiHooks().ExecDialog(ADialog) : 0; }

bool FinaOpenDocument(const std::filesystem::path& AFile) {
    // A refusal and a failed launch both give false, but only the refusal is logged here.
    if (DocumentKindOfFile(AFile) == TZrDocumentKind::None) {
        TZrFinaLog::CreateLog().AddOneLog("not opened, not a document of an allowed kind: " + AFile.string());
        return false;
    }
    return FinaUiHooks().OpenFile && FinaUiHooks().OpenFile(AFile);
}

bool FinaOpenUrl(const std::string& AUrl) {
    // Stops other schemes before the hook, since QDesktopServices would hand them to whatever
    // program is registered for them.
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
