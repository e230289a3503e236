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

void TIMFormManager::ShowMessage(const std::string& AText) const {
    if (FMessageBox)
        FMessageBox(AText);
    else
        WriteIMLog("提示: " + AText);
}

}  // namespace im
