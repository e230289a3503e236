/*
 * Gives the rest of the library its etc paths, a test for readable files, conversions between code
 * page 936, UTF-8 and UTF-16, and a log call that swallows exceptions. File text takes two steps
 * to UTF-16, by way of UTF-8. ReadTextLines joins the parts: it reads the bytes, splits them and
 * converts line by line.
 */
#include "quodex/CommonUnit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log/AppLogs.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace quodex {

// Joining an empty name leaves the path with a trailing separator.
std::string GetEtcDirectory() { return (platform::paths::etcDir() / "").string(); }

std::string EtcDirectoryOf(const std::filesystem::path& program) {
    return (platform::paths::installRootOf(program) / "etc" / "").string();
}

std::filesystem::path EtcFile(std::string_view rel) {
    if (auto found = platform::paths::findEtcFile(rel))
        return *found;
    return platform::paths::etcDir() / platform::paths::fromWindowsPath(rel);
}

bool FileExists(const std::filesystem::path& path) {
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; only the open
    // descriptor then tells whether it is a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

std::u16string AnsiToWide(std::string_view text) {
    return platform::text::utf8ToUtf16(platform::text::cp936ToUtf8(text));
}

std::optional<std::vector<std::u16string>> ReadTextLines(const std::filesystem::path& path) {
    constexpr std::size_t kMaxTextFile = std::size_t{16} << 20;
    const std::optional<std::string> bytes = platform::file::readFile(path, kMaxTextFile);
    if (!bytes)
        return std::nullopt;
    std::vector<std::u16string> lines;
    for (const std::string& line : platform::text::splitLines(*bytes)) {
        // Lines a, b, empty, c give a and b.
        if (line.empty())
            break;
        lines.push_back(AnsiToWide(line));
    }
    return lines;
}

std::string Utf8(const char16_t* text) { return text ? platform::text::utf16ToUtf8(text) : std::string(); }
std::string Utf8(std::u16string_view text) { return platform::text::utf16ToUtf8(text); }
std::u16string Utf16(std::string_view utf8) { return platform::text::utf8ToUtf16(utf8); }

void Log(const std::string& text) {
    try {
        AppLog::AppLine(text);
    } catch (...) {  // a log that cannot be written loses the line, nothing else
    }
}

}  // namespace quodex
