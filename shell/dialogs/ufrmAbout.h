#pragma once

// TfrmAbout: who is logged in, where, until when the base right holds, the
// program's version and the modules loaded. A click or Esc closes it.
// Modal; main thread only.

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "platform/thread/ThreadAffinity.h"

#include <QDialog>

#include <cstdint>
#include <string>

class IZrContext;
class IZrPagrPage;
class IZrPrincipal;
class QFrame;
class QLabel;
class QPlainTextEdit;

namespace shell {
// The end date of the principal's first "F_BASE" right (any case) as
// "yyyy-MM-dd"; empty without such a right or when its date is no date.
std::string BaseRightExpiry(IZrPrincipal* APrincipal);
}  // namespace shell

class TfrmAbout : public QDialog {
public:
    // Fills everything from the context: the module lines ("name (version)")
    // and the program's version text are given by the caller; Create takes
    // them from the running process.
    TfrmAbout(QWidget* AOwner, IZrContext* AContext, const TStringList& AModules, const std::string& AVersion);
    ~TfrmAbout() override;
    static TfrmAbout* Create(QWidget* AOwner, IZrContext* AContext);

    QLabel* lblUserName = nullptr;
    QLabel* lblUserCompany = nullptr;
    QLabel* lblExpireDate = nullptr;
    QLabel* lblUserId = nullptr;
    QLabel* lblLoginServer = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblLegal1 = nullptr;
    QLabel* lblLegal2 = nullptr;
    // Shows the partners' page when the installation has one and the context
    // gives browser pages; blank otherwise.
    QFrame* wb1 = nullptr;
    QPlainTextEdit* mmAddIns = nullptr;

    // The page inside wb1, while it shows one.
    IZrPagrPage* PartnersPage() const { return FPartnersPage.get(); }

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    void ShowPartnersPage(IZrContext* AContext);

    ZrPtr<IZrPagrPage> FPartnersPage;
    platform::ThreadAffinity FThread;
};
