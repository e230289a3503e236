#pragma once

#include <filesystem>

#include <memory>
#include "platform/thread/ThreadAffinity.h"

#include "kovra/core/ZrKovraProfile.h"

// The user profile, the default profile and the session state that the
// economic database's page and the time-series page share: one manager per
// user folder in the process (SharedKovraProfiles), held by the pages that
// use it and gone with the last. Main thread only.
namespace kovra {

struct TProfileFolders {
    std::filesystem::path UserFolder;          // the user's kovra folder
    std::filesystem::path EtcFolder;           // the user's copy of etc/kovra
    std::filesystem::path InstalledEtcFolder;  // the shipped etc/kovra
    TProfileContext Context;
};

class TZrKovraProfileManager {
public:
    explicit TZrKovraProfileManager(TProfileFolders AFolders);

    // Each made on first use.
    TZrKovraProfile& CreateUserProfile();
    // The user's copy of etc/kovra/kovra.ini when there is one, else the shipped file.
    TZrKovraProfile& CreateDefaultProfile();
    TZrKovraState& CreateState();

    void CopyUserProfileToState();
    void CopyDefaultProfileToState() {}
    // Saves the default profile as the user's, reloads the user profile and
    // copies it into the state.
    void CopyDefaultProfileToUser();
    void FreeState();
    // Saves the user profile to its file, then frees it.
    void FreeUserProfile();
    // Saves the user profile to its file when it was made, and keeps it: what
    // a page does as it goes while another page may still use the profile.
    void SaveUserProfile();

    bool HasUserProfile() const { return userProfile_ != nullptr; }

private:
    std::filesystem::path userFile() const;
    TProfileFolders folders_;
    std::unique_ptr<TZrKovraProfile> userProfile_, defaultProfile_;
    std::unique_ptr<TZrKovraState> state_;
    platform::ThreadAffinity thread_;
};

// The process's manager of the user folder AFolders names, made on first use
// and shared while a page holds it.
std::shared_ptr<TZrKovraProfileManager> SharedKovraProfiles(const TProfileFolders& AFolders);

}  // namespace kovra
