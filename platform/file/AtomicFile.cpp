#include "platform/file/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace platform::file {
namespace {

[[noreturn]] void fail(int err, const fs::path& target) {
    throw std::system_error(err, std::generic_category(), "cannot write " + target.string());
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

void writeFileAtomic(const fs::path& target, std::initializer_list<std::string_view> parts, Flush flush) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // A hidden name in the same folder, so the rename stays on one file system.
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        fail(errno, target);
    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        fail(err, target);
    };
    for (std::string_view part : parts)
        if (!writeAll(fd, part))
            abandon(errno);
    struct stat st {};
    const mode_t mode = ::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0 || (flush == Flush::ToDisk && ::fsync(fd) != 0))
        abandon(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        fail(err, target);
    }
    // rename replaces the name itself (a link there included), never its target.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        fail(err, target);
    }
}

std::optional<std::string> readFile(const fs::path& file, std::size_t maxBytes) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    // Sized by fstat, but read to the end: the file may have changed since.
    std::string out(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t have = 0;
    char more[4096];
    for (;;) {
        const bool inPlace = have < out.size();
        const ssize_t n = inPlace ? ::read(fd, out.data() + have, out.size() - have) : ::read(fd, more, sizeof more);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            if (n < 0)
                return std::nullopt;
            out.resize(have);
            return out;
        }
        if (!inPlace) {
            if (have + static_cast<std::size_t>(n) > maxBytes) {
                ::close(fd);
                return std::nullopt;
            }
            out.append(more, static_cast<std::size_t>(n));
        }
        have += static_cast<std::size_t>(n);
    }
}

PrivateFile::PrivateFile(const fs::path& folder, std::string_view prefix, std::string_view suffix,
                         std::string_view bytes) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (!ec)
            fs::permissions(folder, fs::perms::owner_all, ec);
    }
    std::string name = (folder / (std::string(prefix) + "XXXXXX" + std::string(suffix))).string();
    // mkstemps makes the file 0600 and never opens one that exists.
    const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0)
        fail(errno, folder / prefix);
    const bool ok = writeAll(fd, bytes);
    const int err = errno;
    if (::close(fd) != 0 || !ok) {
        ::unlink(name.c_str());
        fail(ok ? errno : err, name);
    }
    path_ = name;
}

PrivateFile::~PrivateFile() {
    std::error_code ec;
    fs::remove(path_, ec);
}

}  // namespace platform::file
