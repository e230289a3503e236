#include "upgrader/UpgradeHelpers.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <system_error>
#include <thread>

#include "platform/registry/Registry.h"
#include "platform/text/Text.h"
#include "updater/UpdateContext.h"
#include "updater/UpdaterUtils.h"

extern char** environ;

namespace fs = std::filesystem;

namespace upgrader {
namespace {

std::string upper(std::string_view s) { return platform::text::asciiUpper(s); }

std::string readLink(const fs::path& p) {
    char buf[4096];
    const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

template <typename F>
void forEachProcess(F f) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (const std::optional<std::int32_t> pid = platform::text::parseInt32(name))
            f(static_cast<pid_t>(*pid), e.path());
    }
}

}  // namespace

fs::path RootOfProgramFolder(const fs::path& programFolder) {
    fs::path folder = programFolder;
    if (!folder.empty() && !folder.has_filename())
        folder = folder.parent_path();
    const std::string last = upper(folder.filename().string());
    return last == "BIN" || last == "TMP" ? folder.parent_path() : folder;
}

fs::path UpgradeFolders::Tmp() const {
    std::error_code ec;
    const fs::path t = root / "tmp";
    fs::create_directories(t, ec);
    return fs::is_directory(t, ec) ? t : fs::path();
}

std::optional<std::time_t> ParseListDate(std::string_view text) {
    if (text.size() != 19)
        return std::nullopt;
    const auto t = updater::ParseDateTime(text);
    if (!t || t->month < 1 || t->month > 12 || t->day < 1 || t->day > 31 || t->hour > 23 || t->minute > 59 ||
        t->second > 60)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = t->year - 1900;
    tm.tm_mon = t->month - 1;
    tm.tm_mday = t->day;
    tm.tm_hour = t->hour;
    tm.tm_min = t->minute;
    tm.tm_sec = t->second;
    tm.tm_isdst = -1;
    const std::time_t r = std::mktime(&tm);
    if (r == static_cast<std::time_t>(-1))
        return std::nullopt;
    return r;
}

std::optional<std::time_t> GetFileDate(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return st.st_mtime;
}

bool SetFileDate(const fs::path& path, std::time_t when) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = when;
    times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool IsSameFile(const fs::path& a, const fs::path& b) {
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0 || !S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode))
        return false;
    const auto diff = sa.st_mtime > sb.st_mtime ? sa.st_mtime - sb.st_mtime : sb.st_mtime - sa.st_mtime;
    return sa.st_size == sb.st_size && diff <= 4;
}

bool DeleteFileOrFolder(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    return !ec && !fs::exists(fs::symlink_status(path, ec));
}

bool ReplaceFile(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec))
        return false;
    fs::create_directories(target.parent_path(), ec);
    if (!DeleteFileOrFolder(target))
        return false;
    return updater::CopyFileOverwrite(target, source);
}

bool CopyFileWithRetry(const fs::path& source, fs::path& target, CopyRetry retry) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec))
        return false;
    fs::create_directories(target.parent_path(), ec);
    if (IsSameFile(source, target))
        return true;
    if (updater::CopyFileOverwrite(target, source))
        return true;
    const fs::path first = target;
    for (int i = 1; i <= retry.attempts; ++i) {
        std::this_thread::sleep_for(retry.wait);
        char counter[12];
        std::snprintf(counter, sizeof counter, "%02d", i);
        target = fs::path(first.string() + counter);
        if (IsSameFile(source, target) || updater::CopyFileOverwrite(target, source))
            return true;
    }
    return false;
}

std::vector<pid_t> FindMainProgramProcesses(const fs::path& folder, std::string_view name) {
    std::vector<pid_t> found;
    if (name.empty())
        return found;
    const std::string wantFolder = upper(folder.string());
    const std::string wantName = upper(name);
    const uid_t me = ::getuid();
    forEachProcess([&](pid_t pid, const fs::path& dir) {
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0 || st.st_uid != me || pid == ::getpid())
            return;
        std::string exe = readLink(dir / "exe");
        constexpr std::string_view kDeleted = " (deleted)";
        if (exe.size() > kDeleted.size() && exe.ends_with(kDeleted))
            exe.resize(exe.size() - kDeleted.size());  // replaced by this very upgrade
        if (exe.empty())
            return;
        const fs::path p(exe);
        if (upper(p.parent_path().string()).find(wantFolder) != std::string::npos &&
            upper(p.filename().string()).find(wantName) != std::string::npos)
            found.push_back(pid);
    });
    return found;
}

bool IsExcelRunning() {
    bool running = false;
    forEachProcess([&](pid_t, const fs::path& dir) {
        std::string name = fs::path(readLink(dir / "exe")).filename().string();
        if (name.empty()) {
            std::ifstream in(dir / "comm");
            std::getline(in, name);
        }
        running = running || upper(name).find("EXCEL.EXE") != std::string::npos;
    });
    return running;
}

bool StartProgram(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty())
        return false;
    std::vector<std::string> words = argv;
    std::vector<char*> args;
    for (auto& w : words)
        args.push_back(w.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string folder = fs::path(argv[0]).parent_path().string();
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0;
}

std::string GetLocaleCode() {
    return updater::SystemDefaultLangId() == updater::kLangChineseSimplified ? "CHS" : "ENU";
}

bool SetLocaleOverride() {
    return platform::registry::writeString(platform::registry::Root::CurrentUser, kLocaleKey, "zelmupdate",
                                           GetLocaleCode());
}

std::string FileDigest(const fs::path& path) { return upper(updater::FileMd5Hex(path)); }

std::string BytesToHex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<fs::path> Bz2Target(const fs::path& path) {
    const std::string s = path.string();
    const auto at = upper(s).find(".BZ2");
    if (at == std::string::npos)
        return std::nullopt;
    return fs::path(s.substr(0, at));
}

bool DecompressFile(const fs::path& path, std::uint64_t maxOutput) {
    std::error_code ec;
    const auto target = Bz2Target(path);
    if (!target || !fs::is_regular_file(path, ec))
        return false;
    if (!DeleteFileOrFolder(*target))
        return false;
    if (!updater::DecompressBz2File(path, *target, maxOutput)) {
        fs::remove(*target, ec);
        return false;
    }
    const auto when = GetFileDate(path);
    return when && SetFileDate(*target, *when);
}

std::string ApplicationTitle(const std::vector<std::string>& args) {
    return args.size() > 1 && !args[1].empty() ? args[1] : kProgramTitle;
}

bool ParseBool(std::string_view text) {
    const std::string u = upper(text);
    return u == "TRUE" || u == "YES" || u == "1";
}

std::int32_t ParseIntOr(std::string_view text, std::int32_t def) {
    if (text.empty())
        return def;
    std::size_t i = 0;
    if (text[0] == '-' || text[0] == '+')
        i = 1;
    if (i == text.size() || text.find_first_not_of("0123456789", i) != std::string_view::npos || text.size() > 11)
        return def;
    return platform::text::parseInt32(text).value_or(def);
}

}  // namespace upgrader
