/*
 * Ties a page to a shared profile manager: the page reads and changes the state and the profiles
 * through it, and saves the user profile when it is destroyed. The chart dialogs borrow that
 * profile by bare pointer, so the last page to go takes the pointer back.
 */
#include "kovra/ui/ZrKovraPageSettings.h"

#include <exception>

#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraProfileManager.h"
#include "kovra/ui/ZrKovraChartDialogs.h"

namespace kovra {

TProfileFolders TKovraPageSettings::FoldersOf(const std::string& AUserId) {
    TProfileFolders folders{GetKovraUserFolder(AUserId), GetKovraEtcFolder(), GetKovraInstalledEtcFolder(), {}};
    folders.Context.ExportFolder = GetKovraExportFolder(AUserId).string();
    return folders;
}

TKovraPageSettings::TKovraPageSettings(const TProfileFolders& AFolders, TStart AStart,
                                       std::function<void(const std::string&)> ALog)
    : FManager(SharedKovraProfiles(AFolders)), FLog(std::move(ALog)) {
    // A page that does not ask for the user's settings keeps the state as the manager has it,
    // provided a user profile is already there.
    if (AStart == TStart::FromUserSettings || !FManager->HasUserProfile())
        FManager->CopyUserProfileToState();
}

TKovraPageSettings::~TKovraPageSettings() {
    // The dialogs outlive every page: once the profile they write goes with
    // the last hold, they write none, whichever page bound them.
    if (FManager.use_count() == 1 && FManager->HasUserProfile() &&
        KovraChartDialogs().UserProfile == &FManager->CreateUserProfile())
        KovraChartDialogs().UserProfile = nullptr;
    try {
        // An exception leaving a destructor would end the program, so a failed save is only
        // logged.
        FManager->SaveUserProfile();
    } catch (const std::exception& e) {
        if (FLog)
            FLog(std::string("Save user profile failure, Exception : ") + e.what());
    }
}

TZrKovraState& TKovraPageSettings::State() { return FManager->CreateState(); }

TZrKovraProfile& TKovraPageSettings::UserProfile() { return FManager->CreateUserProfile(); }

TZrKovraProfile& TKovraPageSettings::DefaultProfile() { return FManager->CreateDefaultProfile(); }

// Overwrites whatever the state held, unsaved changes included.
void TKovraPageSettings::ResetStateFromUser() { FManager->CopyUserProfileToState(); }

void TKovraPageSettings::BindChartDialogs() {
    FThread.check();
    KovraChartDialogs().UserProfile = &FManager->CreateUserProfile();
}

}  // namespace kovra
