#include "updater/FileInstall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "updater/UpdaterUtils.h"

namespace fs = std::filesystem;

namespace updater {
namespace {

// Copies the open source into a new file at `to` (never following a link,
// never over an existing file) with the mode; errno set on failure, and
// nothing left behind.
bool copyInto(int from, const fs::path& to, mode_t mode) {
    UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!out.ok())
        return false;
    std::vector<char> buffer(1 << 16);
    std::int64_t at = 0;
    bool ok = true;
    for (;;) {
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!WriteAllAt(out.get(), buffer.data(), static_cast<std::size_t>(n), at)) {
            ok = false;
            break;
        }
        at += n;
    }
    ok = ok && ::fchmod(out.get(), mode) == 0 && ::fsync(out.get()) == 0;
    ok = out.close() && ok;
    if (!ok) {
        const int saved = errno ? errno : EIO;
        ::unlink(to.c_str());
        errno = saved;
    }
    return ok;
}

// The old file kept beside the target: a second name for it when the file
// system allows, else a copy.
bool makeBackup(const fs::path& target, const fs::path& backup) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if (::link(target.c_str(), backup.c_str()) == 0)
        return true;
    UniqueFd in(::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    return in.ok() && copyInto(in.get(), backup, st.st_mode & 0777);
}

// The mode of a file the installation does not have yet: executable when it
// is a program or a script.
mode_t newFileMode(int fd) {
    char head[4] = {};
    const ssize_t n = ::pread(fd, head, sizeof head, 0);
    const bool program = (n >= 4 && std::memcmp(head,
                                                "\x7F"
                                                "ELF",
                                                4) == 0) ||
                         (n >= 2 && head[0] == '#' && head[1] == '!');
    return program ? 0755 : 0644;
}

}  // namespace

fs::path WithSuffix(const fs::path& p, const char* suffix) { return fs::path(p.string() + suffix); }

bool PathPresent(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

InstallFailure InstallFile(const fs::path& source, const fs::path& target, std::string_view date, InstallStep& step,
                           bool* timeSet) {
    const fs::path backup = WithSuffix(target, kBackupSuffix);
    step.hasBackup = PathPresent(target);
    step.backupMadeNow = false;
    step.isCopied = false;
    if (step.hasBackup && !PathPresent(backup)) {
        if (!makeBackup(target, backup))
            return InstallFailure::Backup;
        step.backupMadeNow = true;
    }
    step.isCopied = true;

    const fs::path part = WithSuffix(target, kPartSuffix);
    bool ok = false;
    struct stat st {};
    UniqueFd in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.ok()) {
        const mode_t mode = ::lstat(target.c_str(), &st) == 0 ? (st.st_mode & 0777) : newFileMode(in.get());
        ::unlink(part.c_str());  // a part of an interrupted run
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        ok = copyInto(in.get(), part, mode);
        const bool timeOk = !ok || date.empty() || SetFileModifyTime(part, date);
        if (timeSet)
            *timeSet = timeOk;
        if (ok && ::rename(part.c_str(), target.c_str()) != 0) {
            const int saved = errno;
            ::unlink(part.c_str());
            errno = saved;
            ok = false;
        }
    }
    if (!ok) {
        const int saved = errno;
        step.isCopied = false;
        if (step.backupMadeNow)
            ::unlink(backup.c_str());
        errno = saved;
        return InstallFailure::Copy;
    }
    return InstallFailure::None;
}

bool RestoreFile(const fs::path& target, const InstallStep& step) {
    if (!step.isCopied || !step.hasBackup)
        return true;
    return ::rename(WithSuffix(target, kBackupSuffix).c_str(), target.c_str()) == 0;
}

}  // namespace updater
