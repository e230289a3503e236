#include "quotes/addin/personal/PersonalUiHooks.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "core/ui/ModalSteps.h"
#include "platform/thread/ThreadAffinity.h"

namespace quotes::addin::personal {
namespace {

// The thread that loaded the library, the one that shows its windows.
const platform::ThreadAffinity PersonalUiThread;

bool desktopMessage(QWidget* AOwner, const std::string& AText, const std::string& ACaption, TZrBoxKind AKind) {
    const QString text = QString::fromStdString(AText), caption = QString::fromStdString(ACaption);
    // False also when the owner went while the box was up.
    switch (AKind) {
        case TZrBoxKind::Information:
            return core::ui::ShowBox(AOwner, core::ui::BoxKind::Information, caption, text);
        case TZrBoxKind::Warning:
            return core::ui::ShowBox(AOwner, core::ui::BoxKind::Warning, caption, text);
        case TZrBoxKind::Error:
            return core::ui::ShowBox(AOwner, core::ui::BoxKind::Error, caption, text);
        case TZrBoxKind::Question:
            return core::ui::AskBox(AOwner, core::ui::BoxKind::Question, caption, text,
                                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    }
    return false;
}

bool desktopOpenUrl(const std::string& AUrl) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(AUrl), QUrl::StrictMode));
}

std::string desktopChooseProgram(QWidget* AOwner, const std::string& AStart) {
    return core::ui::AskOpenFileName(AOwner, QString(), QString::fromStdString(AStart), QString()).toStdString();
}

}  // namespace

TZrPersonalUiHooks& PersonalUiHooks() {
    PersonalUiThread.check();
    static TZrPersonalUiHooks hooks{desktopMessage, desktopOpenUrl, desktopChooseProgram};
    return hooks;
}

void ResetPersonalUiHooks() { PersonalUiHooks() = {desktopMessage, desktopOpenUrl, desktopChooseProgram}; }

bool PersonalMessage(QWidget* AOwner, const std::string& AText, const std::string& ACaption, TZrBoxKind AKind) {
    const auto& hook = PersonalUiHooks().MessageBox;
    return hook ? hook(AOwner, AText, ACaption, AKind) : false;
}

bool PersonalOpenUrl(const std::string& AUrl) {
    // Only web and mail addresses leave the program: never a file or a program.
    const QUrl url(QString::fromStdString(AUrl), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative() || (scheme != "http" && scheme != "https" && scheme != "mailto"))
        return false;
    const auto& hook = PersonalUiHooks().OpenUrl;
    return hook ? hook(AUrl) : false;
}

}  // namespace quotes::addin::personal
