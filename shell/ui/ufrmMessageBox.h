#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "platform/thread/ThreadAffinity.h"

class IZrPrincipal;
class IZrSession;
class IZrUser;
class QLabel;
class QPlainTextEdit;

// The error box: shows an exception that reached the application's
// exception handler, with identity labels that stay hidden. Main thread only.
class TfrmMessageBox : public QDialog {
public:
    explicit TfrmMessageBox(QWidget* AParent = nullptr);

    // Creates the box without owner, fills it and shows it modally (through
    // the presenter), then frees it.
    static void ShowErrorMessage(IZrSession* ASession, IZrUser* AUser, const std::string& AMessage,
                                 IZrPrincipal* APrincipal);
    void FillProductInfo(IZrSession* ASession, IZrUser* AUser, const std::string& AMessage, IZrPrincipal* APrincipal);

    QLabel* lblPartners = nullptr;
    QPlainTextEdit* mmInfo = nullptr;
    // The identity labels (never shown).
    QLabel* lblVersion = nullptr;
    QLabel* lblUserID = nullptr;
    QLabel* lblUserName = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblExpireDate = nullptr;
    QLabel* lblLoginServer = nullptr;
    QLabel* lblAgentName = nullptr;
    QLabel* lblAgentPhone = nullptr;
    QLabel* lblAgentEmail = nullptr;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    platform::ThreadAffinity FThread;
};

namespace shell {

// Shows a filled modal box of the shell (the error box, the single-instance
// refusal) and returns its result. The default shows it modally on a
// display; on the offscreen platform, where nobody could close it, it logs
// the box's text and returns at once. Tests put their own in place (null
// restores the default).
// ADialog was made with new; it is freed once it was shown.
using TZrModalPresenter = std::function<int(QDialog& ADialog, const std::string& AText)>;
void SetModalPresenter(TZrModalPresenter APresenter);
int PresentModal(QDialog* ADialog, const std::string& AText);

// The plain message box (no caption, one OK button) through the presenter.
void ShowPlainMessageBox(const std::string& AText);

}  // namespace shell
