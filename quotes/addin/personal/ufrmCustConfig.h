#pragma once

#include <QDialog>

#include <string>

#include "platform/thread/ThreadAffinity.h"

class IZrContext;
class QLabel;
class QLineEdit;
namespace widgets {
class TColorMgrEx;
}

// The personal settings (command 204): the boss key. A key pressed in the
// box becomes the key text; OK registers it with the home form's hot-key
// service and writes the user's key file. Modal; main thread only.
class IZrBossKeyService;

namespace quotes::addin::personal {

class TfrmCustConfig : public QDialog {
public:
    // AHotKeys and AColors may be null (no global keys, no colour manager).
    TfrmCustConfig(QWidget* AOwner, IZrContext* AContext, IZrBossKeyService* AHotKeys, widgets::TColorMgrEx* AColors);

    // The key-down of the box: a virtual-key code and the modifiers held.
    void edtHotKeyNameKeyDown(std::uint16_t AKey, bool AShift, bool AAlt, bool ACtrl);
    void btnOkClick();
    void btnCancelClick();

    QLineEdit* edtHotKeyName;
    // Says that global keys are unavailable on this desktop (hidden otherwise).
    QLabel* lblNoGlobalKeys;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void ApplyBossKey();

    std::string FUserID;
    IZrBossKeyService* FHotKeys;
    widgets::TColorMgrEx* FColors;
    std::string FStyleName;  // the colour style when the dialog opened
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::addin::personal
