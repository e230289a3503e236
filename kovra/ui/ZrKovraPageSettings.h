#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/thread/ThreadAffinity.h"

// A page's hold on the economic database's settings, which the economic
// database's page and the time-series page share: the user's profile, the
// shipped defaults and the state the grids, charts and their dialogs draw
// with, one set per user folder in the process (SharedKovraProfiles). Each
// page keeps a hold of its own and reaches the set through it alone. Main
// thread only.
namespace kovra {

class TZrKovraProfile;
class TZrKovraProfileManager;
class TZrKovraState;
struct TProfileFolders;

class TKovraPageSettings {
public:
    // How a page takes hold: from the user's settings every time, or only
    // when no other page shows them already.
    enum class TStart { FromUserSettings, KeepShownSettings };

    // The folders of the user AUserId (the user's kovra folder, its copy of
    // etc/kovra, the shipped one, the export folder).
    static TProfileFolders FoldersOf(const std::string& AUserId);

    // ALog hears why the user's profile could not be saved as the hold goes.
    TKovraPageSettings(const TProfileFolders& AFolders, TStart AStart, std::function<void(const std::string&)> ALog);
    // Saves the user's profile, which stays with the other pages; the last
    // hold to go takes the chart dialogs' defaults away from it.
    ~TKovraPageSettings();
    TKovraPageSettings(const TKovraPageSettings&) = delete;
    TKovraPageSettings& operator=(const TKovraPageSettings&) = delete;

    TZrKovraState& State();
    TZrKovraProfile& UserProfile();
    TZrKovraProfile& DefaultProfile();
    // The state starts again from the user's settings (a new work file).
    void ResetStateFromUser();
    // The chart dialogs' "default" boxes write this user's profile.
    void BindChartDialogs();

private:
    std::shared_ptr<TZrKovraProfileManager> FManager;
    std::function<void(const std::string&)> FLog;
    platform::ThreadAffinity FThread;
};

}  // namespace kovra
