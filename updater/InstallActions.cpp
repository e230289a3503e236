// What a download run works out for the copy run besides the files: the
// installed files to delete and the shortcuts to refresh or remove.
#include <cstdlib>
#include <system_error>

#include "platform/text/Text.h"
#include "updater/LevelLog.h"
#include "updater/ListTrust.h"
#include "updater/ZelmUpdateApp.h"

namespace fs = std::filesystem;

namespace updater {
namespace {

// An XDG folder from its variable when that holds an absolute path, else
// the default below the home folder; empty without either.
fs::path xdgFolder(const char* variable, const char* belowHome) {
    if (const char* v = std::getenv(variable); v && *v == '/')
        return v;
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return fs::path(home) / belowHome;
    return {};
}

}  // namespace

std::string ShortcutFileName(std::string_view listName) {
    constexpr std::string_view lnk = ".lnk";
    if (listName.size() > lnk.size() &&
        platform::text::asciiEqualNoCase(listName.substr(listName.size() - lnk.size()), lnk))
        return std::string(listName.substr(0, listName.size() - lnk.size())) + ".desktop";
    return std::string(listName);
}

int CZelmUpdateApp::BuildDeleteList() {
    for (const CSysDirStruct& d : ctx_.serverDirs) {
        if (!d.canDel)
            continue;
        const auto folder = ResolveListPath(root_, d.dir);
        log_.LogMessage(LOG_INFO, kRunLogTag, "++ One directory is %s", (root_ / d.dir).c_str());
        std::error_code ec;
        fs::directory_iterator it;
        if (folder)
            it = fs::directory_iterator(*folder, ec);
        if (!folder || ec) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "Can't find this directory! errorCode=%d", ec.value());
            continue;
        }
        for (const auto& entry : it) {
            // Only plain files directly in the folder: sub-folders are not
            // entered and a symbolic link is never followed or removed.
            std::error_code e;
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file(e) || entry.is_symlink(e) || !IsOneFileName(name))
                continue;
            const std::string rel = d.dir + "\\" + name;
            bool keep = false;
            for (const CFileStruct& f : ctx_.serverFiles)
                keep = keep || SameListPath(f.file, rel);
            for (const std::string& n : ctx_.notDelFiles)
                keep = keep || SameListPath(n, rel);
            if (keep)
                continue;
            log_.LogMessage(LOG_INFO, kRunLogTag, "[ Add file(%s) to delete file list ]", rel.c_str());
            proc_.deleteFiles.push_back(rel);
        }
    }
    return 1;
}

int CZelmUpdateApp::GetShortcutLocations(const std::string& startMenuName, std::vector<fs::path>& locations) {
    // The user's desktop and the menu folder the list names, as the
    // desktop's own shortcuts live there.
    if (const fs::path desktop = xdgFolder("XDG_DESKTOP_DIR", "Desktop"); !desktop.empty())
        locations.push_back(desktop);
    if (const fs::path data = xdgFolder("XDG_DATA_HOME", ".local/share"); !data.empty()) {
        fs::path menu = data / "applications";
        if (!startMenuName.empty())
            menu /= startMenuName;
        locations.push_back(menu);
    }
    return 1;
}

int CZelmUpdateApp::ResolveShortcuts() {
    log_.LogMessage(LOG_INFO, kRunLogTag, "Find shortcuts locations");
    std::vector<fs::path> locations;
    if (GetShortcutLocations(ctx_.startMenuName, locations) < 0)
        return -1;
    auto resolve = [this](const fs::path& location, const std::vector<CShortcutsStruct>& list, const char* kind,
                          std::vector<CShortcutsStruct>& pending) {
        for (const CShortcutsStruct& s : list) {
            if (s.fileName.empty())
                continue;
            const fs::path file = location / ShortcutFileName(s.fileName);
            std::error_code ec;
            // Refreshed only where the user has one: the update never adds a shortcut.
            if (fs::is_regular_file(fs::symlink_status(file, ec))) {
                log_.LogMessage(LOG_INFO, kRunLogTag, "++++ one %s shortcuts is %s and it exist", kind,
                                s.fileName.c_str());
                pending.push_back(CShortcutsStruct{file.string(), s.path, s.icon, {}});
            } else {
                log_.LogMessage(LOG_INFO, kRunLogTag, "++++ one %s shortcuts is %s but it doesn't exist", kind,
                                s.fileName.c_str());
            }
        }
    };
    for (const fs::path& location : locations) {
        log_.LogMessage(LOG_INFO, kRunLogTag, "[ one location is %s ]", location.c_str());
        resolve(location, ctx_.createShortcuts, "create", ctx_.pendingCreateShortcuts);
        resolve(location, ctx_.removeShortcuts, "remove", ctx_.pendingRemoveShortcuts);
    }
    return 1;
}

}  // namespace updater
