#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// An ini file, read and written by the installation's ini rules: section and
// key names ignore ASCII case, the first of duplicate sections or keys counts,
// values lose surrounding blanks and one pair of matching quotes. Writing
// keeps the order of the file, its comments, blank and unknown lines, its
// line endings (CRLF for a new file) and its encoding: code page 936 on disk,
// or UTF-8 when the file starts with a UTF-8 byte order mark. Text in memory
// is UTF-8. Changes stay in memory until save(). A missing file reads as
// empty. Not thread-safe.
class IniFile {
public:
    IniFile() = default;
    // Loads `path` (see load()).
    explicit IniFile(std::filesystem::path path);

    // Reads the file; a missing file is empty. Throws std::runtime_error when
    // the file exists but cannot be read.
    void load();
    // Writes to a temporary file beside the target and renames it into place,
    // creating missing folders. Throws std::runtime_error on failure.
    void save() const;
    const std::filesystem::path& path() const { return path_; }

    std::string readString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    // Decimal, "$1F" or "0x1F"; `def` when missing or not a number.
    int64_t readInt(std::string_view section, std::string_view key, int64_t def = 0) const;
    // An integer (non-zero is true, "$"/"0x" hexadecimal too); `def` when
    // missing or any other text, "true" and "false" included.
    bool readBool(std::string_view section, std::string_view key, bool def = false) const;
    // A '.'-decimal number whatever the locale (platform::text::parseDecimal);
    // `def` when missing or no number.
    double readDouble(std::string_view section, std::string_view key, double def = 0.0) const;

    // Names must be non-empty and hold no line break, '=' (keys), or ']'
    // (sections); values no line break. Throws std::invalid_argument otherwise.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInt(std::string_view section, std::string_view key, int64_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"
    void writeDouble(std::string_view section, std::string_view key, double value);

    // Raw bytes as upper-case hex pairs followed by a checksum pair (the sum
    // of the bytes modulo 256). readStruct fails (nullopt) when the key is
    // missing, its length is not that of `size` bytes, a digit is not hex or
    // the checksum does not match.
    void writeStruct(std::string_view section, std::string_view key, std::string_view bytes);
    std::optional<std::string> readStruct(std::string_view section, std::string_view key, std::size_t size) const;
    template <class T>
    void writeStruct(std::string_view section, std::string_view key, const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        writeStruct(section, key, std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
    }
    template <class T>
    bool readStruct(std::string_view section, std::string_view key, T& value) const {
        static_assert(std::is_trivially_copyable_v<T>);
        auto bytes = readStruct(section, key, sizeof value);
        if (!bytes)
            return false;
        std::memcpy(&value, bytes->data(), sizeof value);
        return true;
    }

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;
    // The section's keys with their values, in file order.
    std::vector<std::pair<std::string, std::string>> values(std::string_view section) const;

    void eraseKey(std::string_view section, std::string_view key);
    // Removes the header and every line up to the next section.
    void eraseSection(std::string_view section);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        Kind kind = Kind::Other;
        std::string name;   // section or key name, trimmed (UTF-8)
        std::string value;  // key value as read (UTF-8, unquoted)
        std::string raw;    // the line's bytes on disk; empty once changed
        std::string text;   // the line in UTF-8
    };

    Line parse(std::string raw, std::string text) const;
    // Index of the section's header line, or npos.
    std::size_t findSection(std::string_view section) const;
    // One past the last line of the section starting at `header`.
    std::size_t sectionEnd(std::size_t header) const;
    std::size_t findKey(std::string_view section, std::string_view key) const;
    const Line* keyLine(std::string_view section, std::string_view key) const;

    std::filesystem::path path_;
    std::vector<Line> lines_;
    bool utf8_ = false;
    bool crlf_ = true;
    bool finalNewline_ = true;
};

// One key's text of a file that may be missing (a look-up's answer): empty
// when there is no file, it cannot be read, or it lacks the key.
std::string readIniString(const std::optional<std::filesystem::path>& file, std::string_view section,
                          std::string_view key);

}  // namespace platform
