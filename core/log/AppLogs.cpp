#include "core/log/AppLogs.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace {
struct State {
    std::mutex lock;
    fs::path folder;
    bool folderReady = false;
    core::log::WallClock clock = core::log::systemWallClock();
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void AppLog::Init() { SetFolder(fs::path(tools::GetLogPath())); }

void AppLog::SetFolder(const fs::path& AFolder) {
    std::lock_guard<std::mutex> g(state().lock);
    state().folder = AFolder;
    state().folderReady = false;
}

fs::path AppLog::Folder() {
    std::lock_guard<std::mutex> g(state().lock);
    return state().folder;
}

void AppLog::SetClock(core::log::WallClock AClock) {
    std::lock_guard<std::mutex> g(state().lock);
    state().clock = AClock ? std::move(AClock) : core::log::systemWallClock();
}

void AppLog::AppLine(const std::string& AText) { Write(AText, true); }
void AppLog::Append(const std::string& AText) { Write(AText, false); }

void AppLog::TryLine(const std::string& AText) noexcept {
    try {
        Write(AText, true);
    } catch (...) {
        // The log itself failed: there is nowhere left to report it.
    }
}

void AppLog::CaughtOnce(const std::string& AWhere, const std::exception& AError) noexcept {
    static std::mutex lock;
    static std::set<std::string> told;
    try {
        {
            const std::lock_guard<std::mutex> g(lock);
            if (!told.insert(AWhere).second)
                return;
        }
        Caught(AWhere, AError);
    } catch (...) {
        // Out of memory for the line: nowhere left to report it.
    }
}

void AppLog::Caught(const std::string& AWhere, const std::exception& AError) noexcept {
    try {
        TryLine(AWhere + ": " + AError.what());
    } catch (...) {
        // Building the line ran out of memory: nowhere left to report it.
    }
}

void AppLog::Write(const std::string& AText, bool AStamped) {
    if (AText.empty())
        return;
    State& st = state();
    std::lock_guard<std::mutex> g(st.lock);
    if (st.folder.empty())
        st.folder = fs::path(tools::GetLogPath());
    if (!st.folderReady) {
        std::error_code ec;
        fs::create_directories(st.folder, ec);  // a failure shows when the file cannot be opened
        st.folderReady = true;
    }
    core::log::Stamp s = core::log::utc8(st.clock());
    std::string text = AText;
    if (AStamped) {
        char b[48];
        std::snprintf(b, sizeof b, "%s %03d  ", core::log::dateTimeText(s).c_str(), s.ms);
        text = b + AText + "\r\n";
    }
    fs::path file = st.folder / (core::log::dashedDate(s) + ".log");
    // No companion file for this log: main and fallback are the same file.
    core::log::appendWithCompanion(file, file, platform::text::utf8ToCp936(text));
}
