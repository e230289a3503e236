#pragma once

// TfrmB1GlobalBasePage: the base of every bond page. It shows the master
// page's tool bar while it is active, and lets an edit of the page take the
// terminal's smart input: a key typed into the edit opens the smart-input
// box for bonds below it, the chosen code is written into the edit and the
// page gets its code-picked message (1133). Leaving the page always gives
// smart input back. Main thread only (checked).

#include <QLineEdit>
#include <QPointer>
#include <cstdint>
#include <string>

#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/ufrmChildPageBase.h"

namespace bond::base::ui {

// The Qt event type of the code-picked message ("message 1133").
inline constexpr int kB1CodePickedEvent = 1000 + 1133;  // QEvent::User + 1133

class TfrmB1GlobalBasePage : public widgets::TfrmChildPageBase {
public:
    explicit TfrmB1GlobalBasePage(QWidget* AParent = nullptr);
    ~TfrmB1GlobalBasePage() override;

    void PageEnter() override;
    void PageLeave() override;

    void DisableSmartInput();
    void EnableSmartInput();
    // The edit's keys open the bonds' smart input; the terminal's own is off.
    void AttachSmartInput(QLineEdit* AEdit);
    void DetachSmartInput();
    // The edit that last received a code, or null.
    QLineEdit* ZelmCodeEdit() const { return FZelmCodeEdit.data(); }
    // Opens the smart input for the key at the edit, writes the chosen code
    // into it (or clears it) and posts the code-picked message. True: the
    // key was used up.
    bool SmartInputKeyDown(QLineEdit* AEdit, const QKeyEvent& AKey);

    // Makes a code the cache knows the terminal's current security.
    void ChangeCurrentSecurity(const std::string& ACode);
    void ShowSecurityKLine(const std::string& ACode);
    // The convertible bonds' yields right.
    bool GetCBPrivilege();

protected:
    ZrPtr<IZrContext> PageContext() override;
    // The code-picked message: a code was written into ZelmCodeEdit.
    virtual void DoCodePicked() {}
    bool event(QEvent* e) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QPointer<QLineEdit> FZelmCodeEdit;
    bool FAttached = false;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::base::ui
