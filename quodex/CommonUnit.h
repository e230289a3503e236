#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the library's objects share: where the configuration lies, whether a
// file can be read, the texts of the interfaces (UTF-16) and of the files
// (code page 936), and the log that stands in for message boxes and
// debugger lines. List texts split with platform::text::splitText.
namespace quodex {

// The installation's configuration folder with a trailing separator: the
// folder above the host program's folder, then "etc/".
std::string GetEtcDirectory();
// The same for a program file ("/opt/T/bin/host" gives "/opt/T/etc/").
std::string EtcDirectoryOf(const std::filesystem::path& program);
// A file under etc, the user's copy first and names in any case; when there
// is none, the installation's path of it (so a message names the place).
std::filesystem::path EtcFile(std::string_view rel);

// A regular file this process can open for reading. A read-only file, or
// one another program holds open, exists.
bool FileExists(const std::filesystem::path& path);

// Code page 936 text as UTF-16 (a byte sequence it cannot map reads as '?').
std::u16string AnsiToWide(std::string_view text);
// The lines of a code page 936 text file (CR LF, LF or CR breaks) up to its
// first empty one; nullopt when it cannot be read.
std::optional<std::vector<std::u16string>> ReadTextLines(const std::filesystem::path& path);
// The interfaces' UTF-16 texts and the UTF-8 kept inside; a null text is
// empty.
std::string Utf8(const char16_t* text);
std::string Utf8(std::u16string_view text);
std::u16string Utf16(std::string_view utf8);

// A line of the application log; a log that cannot be written loses the
// line, never the caller's work.
void Log(const std::string& text);

}  // namespace quodex
