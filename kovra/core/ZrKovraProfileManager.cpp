/*
 * Makes the user profile, the default profile and the session state on demand and hands out
 * references to them, while this class keeps ownership. Data flows from the default file to the
 * user file, from there into the user profile, and then into the state. References end with
 * FreeUserProfile, FreeState or the manager itself.
 */
#include "kovra/core/ZrKovraProfileManager.h"

#include <map>

namespace fs = std::filesystem;

namespace kovra {

TZrKovraProfileManager::TZrKovraProfileManager(TProfileFolders AFolders) : folders_(std::move(AFolders)) {}

fs::path TZrKovraProfileManager::userFile() const { return folders_.UserFolder / "kovra.ini"; }

TZrKovraProfile& TZrKovraProfileManager::CreateUserProfile() {
    thread_.check();
    // The test and the creation have no lock, so they rely on the thread check coming first.
    if (!userProfile_)
        userProfile_ =
            std::make_unique<TZrKovraProfile>(userFile(), folders_.UserFolder / "FullChart.ini", folders_.Context);
    return *userProfile_;
}

TZrKovraProfile& TZrKovraProfileManager::CreateDefaultProfile() {
    thread_.check();
    if (!defaultProfile_) {
        std::error_code ec;
        fs::path file = folders_.EtcFolder / "kovra.ini";
        // The error_code form returns false where the other would throw, so an unreadable folder
        // also falls back to the installed file.
        if (!fs::exists(file, ec))
            file = folders_.InstalledEtcFolder / "kovra.ini";
        defaultProfile_ =
            std::make_unique<TZrKovraProfile>(file, folders_.UserFolder / "FullChart.ini", folders_.Context);
    }
    return *defaultProfile_;
}

TZrKovraState& TZrKovraProfileManager::CreateState() {
    thread_.check();
    if (!state_)
        state_ = std::make_unique<TZrKovraState>();
    return *state_;
}

void TZrKovraProfileManager::CopyUserProfileToState() { CopyProfileToState(CreateUserProfile(), CreateState()); }

void TZrKovraProfileManager::CopyDefaultProfileToUser() {
    thread_.check();
    // The order matters: the file is overwritten first, then the existing user profile reloads it
    // in place, and only then does the state take the new values.
    CreateDefaultProfile().SaveToFile(userFile());
    CreateUserProfile().LoadFromFile(userFile());
    CopyUserProfileToState();
}

void TZrKovraProfileManager::FreeState() { state_.reset(); }

void TZrKovraProfileManager::SaveUserProfile() {
    thread_.check();
    if (userProfile_)
        userProfile_->SaveToFile(userProfile_->ProfileFileName());
}

void TZrKovraProfileManager::FreeUserProfile() {
    thread_.check();
    if (!userProfile_)
        return;
    // Freed even when saving fails; the error still reaches the caller.
    std::unique_ptr<TZrKovraProfile> profile = std::move(userProfile_);
    profile->SaveToFile(profile->ProfileFileName());
}

std::shared_ptr<TZrKovraProfileManager> SharedKovraProfiles(const TProfileFolders& AFolders) {
    static platform::ThreadAffinity thread;
    thread.check();
    // Weak pointers keep the map from holding managers alive; an expired slot is simply filled
    // again. Paths are compared as spelled, so two spellings of one folder give two managers.
    static std::map<fs::path, std::weak_ptr<TZrKovraProfileManager>> managers;
    std::weak_ptr<TZrKovraProfileManager>& slot = managers[AFolders.UserFolder];
    // A later caller gets the manager with the first caller's folders and context; its own are
    // ignored.
    if (std::shared_ptr<TZrKovraProfileManager> held = slot.lock())
        return held;
    auto made = std::make_shared<TZrKovraProfileManager>(AFolders);
    slot = made;
    return made;
}

}  // namespace kovra
