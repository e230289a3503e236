/*
 * WriteLog builds one stamped line, appends it to the file LogFile picks and, when the write
 * fails, hands the text of FailureText to the handler set by SetOnFailure. The handler and the set
 * of files already reported form one shared record. A single mutex guards both that record and the
 * writes, so lines from different threads do not mix.
 */
#include "upgrader/UpgradeLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "updater/UpdaterUtils.h"

namespace fs = std::filesystem;

namespace upgrader {
namespace {

std::mutex& logLock() {
    static std::mutex m;
    return m;
}

struct FailureState {
    std::function<void(const std::string&)> onFailure;
    std::set<fs::path> reported;
};
FailureState& failures() {
    static FailureState s;
    return s;
}

}  // namespace

fs::path TLogHelper::LogFile(std::string_view fileName) {
    const fs::path folder = platform::paths::userDir() / "log";
    const std::string_view name = platform::text::trim(fileName);
    if (!name.empty())
        return folder / std::string(name);
    const auto now = updater::systemLocalTime().value_or(updater::LocalTime{});
    char file[32];
    std::snprintf(file, sizeof file, "LOG_%04d%02d%02d.TXT", now.year, now.month, now.day);
    return folder / file;
}

bool TLogHelper::WriteLog(std::string_view text, std::string_view fileName) {
    const fs::path file = LogFile(fileName);
    const auto now = updater::systemLocalTime().value_or(updater::LocalTime{});
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d ", now.hour, now.minute, now.second);
    std::string line = stamp;
    line += text;
    line += "\r\n";
    // The handler is copied under the lock but called after it is released: the mutex is not
    // recursive, so a handler that logs would otherwise block on itself.
    std::function<void(const std::string&)> report;
    std::string shown;
    {
        std::lock_guard guard(logLock());
        // The user's folder may be new: its log folder is made here.
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        // Cleared first, so that a short write that sets no errno is reported as EIO and not with
        // a stale number.
        errno = 0;
        updater::FilePtr f(std::fopen(file.c_str(), "ab"));
        if (f && std::fwrite(line.data(), 1, line.size(), f.get()) == line.size() && std::fflush(f.get()) == 0)
            return true;
        const int error = errno ? errno : EIO;
        FailureState& s = failures();
        if (s.onFailure && s.reported.insert(file).second) {
            report = s.onFailure;
            shown = FailureText(file, error);
        }
    }
    if (report)
        report(shown);
    return false;
}

void TLogHelper::SetOnFailure(std::function<void(const std::string&)> onFailure) {
    std::lock_guard guard(logLock());
    failures().onFailure = std::move(onFailure);
    // A new handler starts afresh: a file already reported to the old one is reported again.
    failures().reported.clear();
}

std::string TLogHelper::FailureText(const fs::path& file, int error) {
    // WriteLog ignores a failure to make the folder, which then shows up here as ENOENT from
    // fopen.
    if (error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR)
        return "您没有权限修改" + file.string() + "，请设置相应权限后，重试！";
    return std::to_string(error) + ":" + std::strerror(error);
}

}  // namespace upgrader
