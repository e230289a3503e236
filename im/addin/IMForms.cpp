/*
 * Lets the IM core open windows through factories registered at run time, giving null or an empty
 * list where none is set. TIMDialogs builds on the form manager and keeps one instance of each
 * dialog.
 */
#include "im/addin/IMForms.h"

#include "im/common/uZrIMLog.h"

namespace im {

TIMFormManager& TIMFormManager::Instance() {
    static TIMFormManager manager;
    return manager;
}

std::unique_ptr<ILumoLogInForm> TIMFormManager::CreateLogInForm() const { return FLogInForm ? FLogInForm() : nullptr; }

std::unique_ptr<ILumoMainForm> TIMFormManager::CreateLumoMainForm() const { return FMainForm ? FMainForm() : nullptr; }

std::vector<std::string> TIMFormManager::FontFamilies() const { return FFonts ? FFonts() : std::vector<std::string>{}; }

std::unique_ptr<IIMDialog> TIMFormManager::CreateDialog(TIMDialogKind AKind) const {
    const TDialogFactory& make = FDialogs[static_cast<std::size_t>(AKind)];
    return make ? make() : nullptr;
}

IIMDialog* TIMDialogs::Dialog(TIMDialogKind AKind) {
    FThread.check();
    std::unique_ptr<IIMDialog>& slot = FDialogs[static_cast<std::size_t>(AKind)];
    // Without a factory the slot stays null, so the next call asks again.
    if (!slot)
        slot = TIMFormManager::Instance().CreateDialog(AKind);
    return slot.get();
}

void TIMDialogs::BeforeDestruction() {
    FThread.check();
    // Freed slots become null, so the destructor can repeat this without harm.
    for (std::unique_ptr<IIMDialog>& d : FDialogs)
        d.reset();
}

void TIMFormManager::ShowMessage(const std::string& AText) const {
    if (FMessageBox)
        FMessageBox(AText);
    else
        WriteIMLog("提示: " + AText);
}

}  // namespace im
