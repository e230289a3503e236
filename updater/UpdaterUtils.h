#pragma once

#include <unistd.h>
#include <cstdint>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Free helpers of both update programs: the program's own paths, folders,
// file size and time, copying over read-only files, shortcuts, bzip2 files
// and file digests. None of them logs; each reports by its result.
namespace updater {

// A local date and time as the machine's zone gives it. The update programs
// name their run logs and count failure days by the local date, so local
// time is what they want here; it comes from an injectable clock.
struct LocalTime {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const LocalTime&) const = default;
};
// nullopt when the local time cannot be had.
using LocalClock = std::function<std::optional<LocalTime>()>;
// The machine's local time (localtime_r of the present moment).
std::optional<LocalTime> systemLocalTime();
// The date `days` whole days before `t`, its time of day kept.
LocalTime daysBefore(const LocalTime& t, int days);
// year * 10000 + month * 100 + day.
std::int32_t dateNumber(const LocalTime& t);

// The program's own paths, found from /proc/self/exe (not argv[0], which the
// starter chooses), and its command-line words from /proc/self/cmdline.
struct ProgramPaths {
    std::string fileName;    // ZelmUpdate
    std::string folder;      // /apps/term/bin
    std::string rootFolder;  // /apps/term: the installation root
    std::vector<std::string> argv;
    std::int32_t argc = 0;
};
ProgramPaths ReadProgramPaths();

// 1 with fileName <- the text after the last '/' and folder <- the text
// before it; -1 with both <- path when it has no '/'.
int SplitProgramPath(std::string_view path, ProgramPaths& paths);
// 1 with rootFolder <- path cut before its last '/' and again before the last
// '/' of that; -1 when a cut is impossible (rootFolder <- path when it has no
// '/', <- the folder when the folder has none).
int SetRootFolder(std::string_view path, ProgramPaths& paths);

bool FolderExists(const std::filesystem::path& path);
// 1 when the path exists or every missing folder on it was made, 0 otherwise.
int MakeFolderPath(const std::filesystem::path& path);
std::optional<std::int64_t> GetFileSize64(const std::filesystem::path& path);

// The six numbers of "YYYY-MM-DD hh:mm:ss": the year from the first four
// characters, the others from the two characters that begin 14, 11, 8, 5 and
// 2 characters before the end (separators unchecked), each read as a decimal
// number's leading digits. nullopt for a text shorter than 14 bytes.
std::optional<LocalTime> ParseDateTime(std::string_view text);
// The file's modification time becomes the local time of `dateText`; its
// access time stays. False when the text does not parse or the file cannot
// be changed (never throws).
bool SetFileModifyTime(const std::filesystem::path& path, std::string_view dateText);
// Creates the file or empties an existing one.
bool CreateOrTruncateFile(const std::filesystem::path& path);
// Copies source over destination; each of the two that is read-only gets its
// owner's write permission first.
bool CopyFileOverwrite(const std::filesystem::path& destination, const std::filesystem::path& source);
// A desktop entry at linkPath that starts targetPath (with the icon when one
// is given): 1 when written, 0 otherwise.
int CreateShortcut(const std::filesystem::path& linkPath, const std::optional<std::string>& iconPath,
                   const std::filesystem::path& targetPath);

// An open stdio file that closes itself.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// An open file descriptor that closes itself.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now; false (errno set) when closing failed.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};
// Writes all n bytes at the offset (interrupted writes resumed); false with
// errno set when the file takes no more.
bool WriteAllAt(int fd, const char* data, std::size_t n, std::int64_t offset);

// The most bytes a downloaded .bz2 file may unpack to unless the caller says.
inline constexpr std::uint64_t kDefaultMaxBz2Output = std::uint64_t{4} << 30;
// Unpacks the bzip2 stream of `in` into `out`. False on a damaged or
// truncated stream, a read or write error, or output past maxOutput bytes.
bool Bunzip2Stream(std::FILE* in, std::FILE* out, std::uint64_t maxOutput);
// The destination is created or emptied and receives the unpacked bytes;
// false when the source cannot be opened or Bunzip2Stream fails (the
// destination is then left empty).
bool DecompressBz2File(const std::filesystem::path& source, const std::filesystem::path& destination,
                       std::uint64_t maxOutput = kDefaultMaxBz2Output);

// The file's MD5 as 32 lower-case hexadecimal digits; empty when the file
// cannot be read.
std::string FileMd5Hex(const std::filesystem::path& path);
// The file's SHA-256 as 64 lower-case hexadecimal digits; empty when the file
// cannot be read.
std::string FileSha256Hex(const std::filesystem::path& path);
// The SHA-256 of bytes in memory, as FileSha256Hex gives it.
std::string Sha256Hex(std::string_view bytes);

}  // namespace updater
