/*
 * Wraps system, bzip2 and OpenSSL calls so that failure comes back as a plain result: false, 0,
 * -1, an empty string or nullopt. The file helpers use the error_code forms of std::filesystem or
 * the POSIX calls and check each outcome. Unpacking goes from DecompressBz2File, which owns the
 * two files, to Bunzip2Stream, which moves the bytes. The three digest functions share one routine
 * that takes its input from a callback, so files and memory follow the same path.
 */
#include "updater/UpdaterUtils.h"

#include <bzlib.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/registry/Registry.h"

namespace fs = std::filesystem;

namespace updater {
namespace {

// The leading decimal digits of a field (0 when there are none).
int leadingNumber(std::string_view s) {
    // "07" gives 7, "5:" gives 5 and ":3" gives 0. The callers pass at most four characters, so
    // the sum cannot overflow.
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

std::optional<LocalTime> systemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &tm))
        return std::nullopt;
    // A std::tm counts years from 1900 and months from 0, while LocalTime holds the calendar
    // numbers.
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalTime daysBefore(const LocalTime& t, int days) {
    using namespace std::chrono;
    // The subtraction is done on a count of days, so month ends, year ends and leap years come out
    // right: one day before 2024-03-01 is 2024-02-29.
    const year_month_day date{
        sys_days{year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)}} -
        std::chrono::days{days}};
    LocalTime r = t;
    r.year = static_cast<int>(date.year());
    r.month = static_cast<int>(static_cast<unsigned>(date.month()));
    r.day = static_cast<int>(static_cast<unsigned>(date.day()));
    return r;
}

// 2024-03-05 gives 20240305, so comparing two numbers compares the dates.
std::int32_t dateNumber(const LocalTime& t) { return t.year * 10000 + t.month * 100 + t.day; }

// "/apps/term/bin/ZelmUpdate" gives the file name "ZelmUpdate" and the folder "/apps/term/bin". A
// file directly under "/" gives an empty folder and still returns 1.
int SplitProgramPath(std::string_view path, ProgramPaths& paths) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        paths.fileName = std::string(path);
        paths.folder = std::string(path);
        return -1;
    }
    paths.fileName = std::string(path.substr(slash + 1));
    paths.folder = std::string(path.substr(0, slash));
    return 1;
}

// "/apps/term/bin/ZelmUpdate" is cut to "/apps/term/bin" and then to "/apps/term".
// "bin/ZelmUpdate" allows one cut, so the root becomes "bin" and the result is -1.
int SetRootFolder(std::string_view path, ProgramPaths& paths) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        paths.rootFolder = std::string(path);
        return -1;
    }
    const std::string_view folder = path.substr(0, slash);
    const auto up = folder.rfind('/');
    if (up == std::string_view::npos) {
        paths.rootFolder = std::string(folder);
        return -1;
    }
    paths.rootFolder = std::string(folder.substr(0, up));
    return 1;
}

ProgramPaths ReadProgramPaths() {
    ProgramPaths paths;
    std::error_code ec;
    // When the link cannot be read this is empty, and the two splits below then leave all three
    // path strings empty; their results are not looked at.
    const std::string exe = fs::read_symlink("/proc/self/exe", ec).string();
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string word;
    // The kernel ends each argument with a zero byte, so splitting there keeps spaces inside a
    // word, and an empty argument stays in the list as an empty word.
    while (std::getline(in, word, '\0'))
        paths.argv.push_back(word);
    paths.argc = static_cast<std::int32_t>(paths.argv.size());
    SplitProgramPath(exe, paths);
    SetRootFolder(exe, paths);
    return paths;
}

bool FolderExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

int MakeFolderPath(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec))
        return 1;
    fs::create_directories(path, ec);
    // create_directories returns false when it made nothing, as when another process made the
    // folder first. The error code and a look at the disk decide instead.
    return !ec && fs::is_directory(path, ec) ? 1 : 0;
}

std::optional<std::int64_t> GetFileSize64(const fs::path& path) {
    // stat follows symbolic links, so a link gives the size of its target.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

std::optional<LocalTime> ParseDateTime(std::string_view text) {
    // The length check also keeps n - 14 below from wrapping around.
    if (text.size() < 14)
        return std::nullopt;
    const std::size_t n = text.size();
    // In "2024-03-05 07:08:09", 19 characters long, 14 back is index 5 and gives 3; 11, 8, 5 and 2
    // back give 5, 7, 8 and 9. Ranges are not checked, so a month of 13 passes through.
    auto two = [&](std::size_t back) { return leadingNumber(text.substr(n - back, 2)); };
    return LocalTime{leadingNumber(text.substr(0, 4)), two(14), two(11), two(8), two(5), two(2)};
}

bool SetFileModifyTime(const fs::path& path, std::string_view dateText) {
    const auto t = ParseDateTime(dateText);
    if (!t)
        return false;
    std::tm tm{};
    tm.tm_year = t->year - 1900;
    tm.tm_mon = t->month - 1;
    tm.tm_mday = t->day;
    tm.tm_hour = t->hour;
    tm.tm_min = t->minute;
    tm.tm_sec = t->second;
    tm.tm_isdst = -1;  // daylight saving as the zone has it on that date
    // mktime reads the fields as local time and carries over those out of range, so 31 April
    // becomes 1 May.
    const std::time_t when = std::mktime(&tm);
    if (when == static_cast<std::time_t>(-1))
        return false;
    // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
    // modification time in whole seconds.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool CreateOrTruncateFile(const fs::path& path) {
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile. The mode applies to a
    // newly created file, less the umask; an existing one keeps its own.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}

bool CopyFileOverwrite(const fs::path& destination, const fs::path& source) {
    // A destination that does not exist yet fails the exists test and is passed over. An error in
    // changing permissions is not reported here; the result of the copy decides.
    for (const fs::path& p : {destination, source}) {
        std::error_code ec;
        const auto st = fs::status(p, ec);
        if (!ec && fs::exists(st) && (st.permissions() & fs::perms::owner_write) == fs::perms::none)
            fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
    }
    std::error_code ec;
    return fs::copy_file(source, destination, fs::copy_options::overwrite_existing, ec) && !ec;
}

int CreateShortcut(const fs::path& linkPath, const std::optional<std::string>& iconPath, const fs::path& targetPath) {
    if (linkPath.empty() || targetPath.empty())
        return 0;
    platform::registry::DesktopEntry entry;
    // The entry's name is the link's file name without its extension: "Term.desktop" gives "Term".
    entry.name = linkPath.stem().string();
    entry.command = {targetPath.string()};
    entry.icon = iconPath.value_or(std::string());
    return platform::registry::writeDesktopEntry(linkPath, entry) ? 1 : 0;
}

// pwrite may take fewer bytes than asked: if 4 of 10 are written, the next round writes 6 at
// offset + 4. It leaves the descriptor's file position alone. With n at 0 nothing is written and
// the result is true.
bool WriteAllAt(int fd, const char* data, std::size_t n, std::int64_t offset) {
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, data, n, offset);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            // A write of zero bytes sets no errno, so one is supplied to keep the promise that
            // errno explains a false result.
            if (w == 0)
                errno = ENOSPC;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
        offset += w;
    }
    return true;
}

bool Bunzip2Stream(std::FILE* in, std::FILE* out, std::uint64_t maxOutput) {
    int bzError = BZ_OK;
    BZFILE* bz = BZ2_bzReadOpen(&bzError, in, 0, 0, nullptr, 0);
    if (!bz || bzError != BZ_OK) {
        if (bz)
            BZ2_bzReadClose(&bzError, bz);
        return false;
    }
    std::vector<char> buffer(1 << 16);
    std::uint64_t total = 0;
    bool ok = true;
    for (;;) {
        const int n = BZ2_bzRead(&bzError, bz, buffer.data(), static_cast<int>(buffer.size()));
        if (bzError != BZ_OK && bzError != BZ_STREAM_END) {
            ok = false;  // damaged or cut short: never taken for the end
            break;
        }
        // The last bytes can arrive together with BZ_STREAM_END, so they are written before the
        // end is tested for.
        if (n > 0) {
            total += static_cast<std::uint64_t>(n);
            // The total is checked before the write, so `out` never receives more than maxOutput
            // bytes; exactly maxOutput is still accepted.
            if (total > maxOutput ||
                std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), out) != static_cast<std::size_t>(n)) {
                ok = false;
                break;
            }
        }
        if (bzError == BZ_STREAM_END)
            break;
    }
    // Closing gets its own error variable; the outcome of the unpacking is already held in `ok`.
    int closeError = BZ_OK;
    BZ2_bzReadClose(&closeError, bz);
    // stdio may still hold bytes in its buffer, and a full disk may first show when they are
    // flushed.
    return ok && std::fflush(out) == 0;
}

bool DecompressBz2File(const fs::path& source, const fs::path& destination, std::uint64_t maxOutput) {
    // Opened before the source, so that a source that cannot be opened also leaves an empty
    // destination instead of old contents.
    FilePtr out(std::fopen(destination.c_str(), "wb"));
    if (!out)
        return false;
    FilePtr in(std::fopen(source.c_str(), "rb"));
    if (!in)
        return false;
    if (Bunzip2Stream(in.get(), out.get(), maxOutput))
        return std::fclose(out.release()) == 0;
    // Closed before the file is emptied, since bytes still buffered would otherwise be written
    // after the truncation.
    out.reset();
    // What a failed stream gave is no file: leave nothing a later step could take for one.
    CreateOrTruncateFile(destination);
    return false;
}

namespace {

using DigestPtr = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

std::string hexOf(const unsigned char* md, unsigned int len) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < len; ++i) {
        // High half first: the byte 0xA7 gives "a7".
        hex += digits[md[i] >> 4];
        hex += digits[md[i] & 15];
    }
    return hex;
}

// The digest of what `feed` hands to it; empty when a step fails.
std::string digestHex(const EVP_MD* type, const std::function<bool(EVP_MD_CTX*)>& feed) {
    DigestPtr ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // The order matters: `feed` runs once the context is ready, and its false throws the whole
    // digest away, so a partly read file never yields one.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), type, nullptr) != 1 || !feed(ctx.get()))
        return {};
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), md, &len) != 1)
        return {};
    return hexOf(md, len);
}

std::string fileDigestHex(const fs::path& path, const EVP_MD* type) {
    FilePtr in(std::fopen(path.c_str(), "rb"));
    if (!in)
        return {};
    return digestHex(type, [&in](EVP_MD_CTX* ctx) {
        std::vector<unsigned char> buffer(1 << 20);
        for (;;) {
            const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get());
            if (n > 0 && EVP_DigestUpdate(ctx, buffer.data(), n) != 1)
                return false;
            // A short count means the end of the file or an error, and ferror tells which. A file
            // of exactly 1 MiB takes a second read that returns 0. An empty file gives the digest
            // of no bytes, not an empty string.
            if (n < buffer.size())
                return !std::ferror(in.get());
        }
    });
}

}  // namespace

std::string FileMd5Hex(const fs::path& path) { return fileDigestHex(path, EVP_md5()); }

std::string FileSha256Hex(const fs::path& path) { return fileDigestHex(path, EVP_sha256()); }

std::string Sha256Hex(std::string_view bytes) {
    return digestHex(EVP_sha256(),
                     [bytes](EVP_MD_CTX* ctx) { return EVP_DigestUpdate(ctx, bytes.data(), bytes.size()) == 1; });
}

}  // namespace updater
