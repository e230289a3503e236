#include "pad/PadFileWrites.h"

#include "platform/file/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace pad {

namespace {

// Larger files are no pad settings: the mirror gives up on them.
constexpr std::size_t kMaxMirroredFile = std::size_t{64} << 20;

// Closes a descriptor when it goes.
struct Fd {
    int fd = -1;
    explicit Fd(int AFd) : fd(AFd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

// The whole content of a file of an open folder, never through a link;
// nullopt when it cannot be read or holds more than AMax bytes. Opened
// relative to the folder: a backup refresh reads every file of a view twice,
// and a whole path would be looked up folder by folder each time.
std::optional<std::string> ReadAt(int ADir, const std::string& AName, std::size_t AMax) {
    const Fd file(::openat(ADir, AName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (file.fd < 0)
        return std::nullopt;
    std::string out;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return out;
        if (out.size() + static_cast<std::size_t>(n) > AMax)
            return std::nullopt;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

enum class Kind { File, Folder, Other };

// The entries of an open folder by name with their kind, links not followed
// (the kind comes with the listing; a look-up only where it does not).
std::optional<std::map<std::string, Kind>> ListAt(int ADir) {
    const int listed = ::openat(ADir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return std::nullopt;
    }
    std::map<std::string, Kind> out;
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            type = ::fstatat(ADir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ? DT_UNKNOWN
                   : S_ISREG(st.st_mode)                                     ? DT_REG
                   : S_ISDIR(st.st_mode)                                     ? DT_DIR
                                                                             : DT_UNKNOWN;
        }
        out.emplace(name, type == DT_REG ? Kind::File : type == DT_DIR ? Kind::Folder : Kind::Other);
    }
    const bool complete = errno == 0;
    ::closedir(dir);
    if (!complete)
        return std::nullopt;
    return out;
}

// A folder of an open folder, opened without following a link.
int OpenFolderAt(int ADir, const char* AName) {
    return ::openat(ADir, AName, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

// Mirrors one open folder into another; `ACopy` names the second for the
// writes and removals.
bool MirrorAt(int AFrom, int ATo, const fs::path& ACopy) {
    const auto source = ListAt(AFrom), held = ListAt(ATo);
    if (!source || !held)
        return false;
    // What the copy holds that the folder no longer has, or has as another
    // kind of entry, goes first.
    std::error_code ec;
    for (const auto& [name, kind] : *held) {
        const auto it = source->find(name);
        if ((it == source->end() || it->second != kind || kind == Kind::Other) &&
            (fs::remove_all(ACopy / name, ec) == static_cast<std::uintmax_t>(-1) || ec))
            return false;
    }
    for (const auto& [name, kind] : *source) {
        if (kind == Kind::Folder) {
            const Fd from(OpenFolderAt(AFrom, name.c_str()));
            const auto h = held->find(name);
            const bool present = h != held->end() && h->second == Kind::Folder;
            if (from.fd < 0 || (!present && ::mkdirat(ATo, name.c_str(), 0755) != 0))
                return false;
            const Fd to(OpenFolderAt(ATo, name.c_str()));
            if (to.fd < 0 || !MirrorAt(from.fd, to.fd, ACopy / name))
                return false;
        } else if (kind == Kind::File) {
            const std::optional<std::string> bytes = ReadAt(AFrom, name, kMaxMirroredFile);
            if (!bytes)
                return false;
            const std::optional<std::string> have = ReadAt(ATo, name, bytes->size());
            if ((!have || *have != *bytes) && !WriteFileReplacing(ACopy / name, *bytes))
                return false;
        }
    }
    return true;
}

}  // namespace

// A view's save writes a dozen files and more for its backup: a flush to the
// disk each would cost a round trip (a view of 9 pages took 90-110 ms so),
// and the rename alone already keeps every file whole.
bool WriteFileReplacing(const fs::path& ATarget, std::string_view ABytes) {
    try {
        platform::file::writeFileAtomic(ATarget, {ABytes}, platform::file::Flush::Lazily);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

bool MirrorFolder(const fs::path& AFolder, const fs::path& ACopy) {
    const Fd from(OpenFolderAt(AT_FDCWD, AFolder.c_str()));
    if (from.fd < 0)
        return false;
    // A copy that is a link or a file gives way to a folder.
    std::error_code ec;
    const fs::file_status copy = fs::symlink_status(ACopy, ec);
    if (fs::exists(copy) && !fs::is_directory(copy) && !fs::remove(ACopy, ec))
        return false;
    if (!fs::is_directory(copy) && !fs::create_directory(ACopy, ec))
        return false;
    const Fd to(OpenFolderAt(AT_FDCWD, ACopy.c_str()));
    return to.fd >= 0 && MirrorAt(from.fd, to.fd, ACopy);
}

}  // namespace pad
