#include "pad/ui/PadQtDialogs.h"

#include "core/ui/HeapDialog.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "pad/ui/PadDialogs.h"

#include <QMessageBox>
#include <QString>

#include <filesystem>

namespace pad::ui {

namespace {

QString PadDialogText(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

}  // namespace

TPadQtDialogs::TPadQtDialogs(std::function<QWidget*()> AOwner) : FOwner(std::move(AOwner)) {}

QWidget* TPadQtDialogs::Owner() const { return FOwner ? FOwner() : nullptr; }

TPadMsgResult TPadQtDialogs::MessageBox(const std::string& AText, const std::string& ACaption, TPadMsgIcon AIcon,
                                        TPadMsgButtons AButtons) {
    FThread.check();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (AIcon) {
        case TPadMsgIcon::Information:
            icon = QMessageBox::Information;
            break;
        case TPadMsgIcon::Warning:
            icon = QMessageBox::Warning;
            break;
        case TPadMsgIcon::Error:
            icon = QMessageBox::Critical;
            break;
        case TPadMsgIcon::Question:
            icon = QMessageBox::Question;
            break;
        case TPadMsgIcon::None:
            break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (AButtons == TPadMsgButtons::YesNo)
        buttons = QMessageBox::Yes | QMessageBox::No;
    else if (AButtons == TPadMsgButtons::RetryCancel)
        buttons = QMessageBox::Retry | QMessageBox::Cancel;
    // Watched: the owner may go while it waits (the answer is then a close's).
    auto* box = new QMessageBox(icon, PadDialogText(ACaption), QString(), buttons, Owner());
    core::ui::SetOutsideText(box, PadDialogText(AText));
    switch (core::ui::ExecWatched(box).value_or(QMessageBox::NoButton)) {
        case QMessageBox::Yes:
            return TPadMsgResult::Yes;
        case QMessageBox::No:
            return TPadMsgResult::No;
        case QMessageBox::Retry:
            return TPadMsgResult::Retry;
        case QMessageBox::Ok:
            return TPadMsgResult::Ok;
        default:
            // Closed by the window's button or Esc.
            return AButtons == TPadMsgButtons::Ok ? TPadMsgResult::Ok : TPadMsgResult::Cancel;
    }
}

std::optional<std::string> TPadQtDialogs::InputQuery(const std::string& ACaption, const std::string& APrompt,
                                                     const std::string& AInitial,
                                                     const std::function<bool(const std::string&)>& AValidate) {
    FThread.check();
    core::ui::HeapDialog<TfrmInputDialog> dialog(Owner());
    dialog->setWindowTitle(PadDialogText(ACaption));
    dialog->Prompt = APrompt;
    dialog->InputValue = AInitial;
    if (AValidate)
        dialog->ValidateProc = [&AValidate](TfrmInputDialog*, const std::string& AValue, std::uint32_t) {
            return AValidate(AValue);
        };
    if (dialog.Run() != QDialog::Accepted)
        return std::nullopt;
    return dialog->InputValue;
}

std::optional<std::string> TPadQtDialogs::SaveFileName(const std::string& AFolder, const std::string& AFileName,
                                                       const std::string&) {
    const std::string proposed = (std::filesystem::path(AFolder) / AFileName).string();
    const QString chosen =
        core::ui::AskSaveFileName(Owner(), QString(), PadDialogText(proposed), QString::fromUtf8(kPageFileFilter));
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

std::optional<std::string> TPadQtDialogs::OpenFileName(const std::string& AFolder, const std::string&) {
    const QString chosen =
        core::ui::AskOpenFileName(Owner(), QString(), PadDialogText(AFolder), QString::fromUtf8(kPageFileFilter));
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

}  // namespace pad::ui
