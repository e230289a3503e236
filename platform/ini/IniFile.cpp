/*
 * Keeps an ini file in memory as a list of lines, so that reading a value, changing it and writing
 * the file back all work on one structure. Loading splits the bytes, decodes each line to UTF-8
 * and sorts it into section header, key or other. Look-ups scan that list from the top, first for
 * the header and then for the key inside its section. A change puts in a line without raw bytes,
 * and saving takes that as the sign to encode its text anew, while untouched lines go out with
 * their original bytes. Nothing reaches the disk before save().
 */
#include "platform/ini/IniFile.h"

#include "platform/text/Text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;
using platform::text::asciiEqualNoCase;

namespace platform {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr auto npos = std::string::npos;

// Ini names and values lose blanks and tabs only.
std::string_view trim(std::string_view s) { return platform::text::trim(s, " \t"); }

// The size test keeps a lone quote character from counting as both ends of a pair, so parse() can
// subtract 2 from the length.
bool quoted(std::string_view v) {
    return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != npos; }

// A forbidden character would end the name early when the line is parsed: a key "a=b" would read
// back as key "a".
void checkName(std::string_view name, std::string_view forbidden, const char* what) {
    if (trim(name).empty() || hasLineBreak(name) || name.find_first_of(forbidden) != npos)
        throw std::invalid_argument(std::string("invalid ini ") + what + " name: " + std::string(name));
}

}  // namespace

IniFile::IniFile(fs::path path) : path_(std::move(path)) { load(); }

IniFile::Line IniFile::parse(std::string raw, std::string text) const {
    Line line;
    // t is a view into text, so text may be moved into the line only after name and value have
    // been copied out.
    std::string_view t = trim(text);
    // A line that opens with '[' but has no ']' stays Other, even if it holds an '='.
    if (!t.empty() && t[0] == '[') {
        std::size_t close = t.find(']');
        if (close != npos) {
            line.kind = Kind::Section;
            line.name = trim(t.substr(1, close - 1));
        }
    } else if (!t.empty() && t[0] != ';') {
        // The first '=' splits the line: "a=b=c" gives name "a" and value "b=c". With nothing but
        // blanks before it, the line stays Other.
        std::size_t eq = t.find('=');
        if (eq != npos && !trim(t.substr(0, eq)).empty()) {
            line.kind = Kind::Key;
            line.name = trim(t.substr(0, eq));
            std::string_view v = trim(t.substr(eq + 1));
            // One pair goes and the blanks inside it stay, so a value may begin or end with blanks
            // if quoted.
            if (quoted(v))
                v = v.substr(1, v.size() - 2);
            line.value = v;
        }
    }
    line.raw = std::move(raw);
    line.text = std::move(text);
    return line;
}

// The state is reset first, so a repeated call drops unsaved changes, and a failed read leaves no
// lines.
void IniFile::load() {
    lines_.clear();
    utf8_ = false;
    crlf_ = true;
    finalNewline_ = true;
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        std::error_code ec;
        if (path_.empty() || !fs::exists(path_, ec))
            return;
        throw std::runtime_error("cannot read " + path_.string());
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("cannot read " + path_.string());
    std::string_view rest(data);
    if (rest.substr(0, kBom.size()) == kBom) {
        utf8_ = true;
        rest.remove_prefix(kBom.size());
    }
    // The first line break decides for the whole file: a file with mixed endings is saved with
    // that one throughout. Without any line break CRLF stays set.
    std::size_t firstLf = rest.find('\n');
    if (firstLf != npos)
        crlf_ = firstLf > 0 && rest[firstLf - 1] == '\r';
    finalNewline_ = rest.empty() || rest.back() == '\n';
    // For "a\r\nb" the first pass takes "a" and the second, finding no line feed, takes the rest.
    // A closing line break adds no empty line here; finalNewline_ remembers it.
    while (!rest.empty()) {
        std::size_t lf = rest.find('\n');
        std::string_view raw = rest.substr(0, lf);
        rest.remove_prefix(lf == npos ? rest.size() : lf + 1);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        std::string text = utf8_ ? std::string(raw) : text::cp936ToUtf8(raw);
        lines_.push_back(parse(std::string(raw), std::move(text)));
    }
}

void IniFile::save() const {
    if (path_.empty())
        throw std::runtime_error("ini file has no path");
    const std::string_view eol = crlf_ ? "\r\n" : "\n";
    std::string out;
    if (utf8_)
        out += kBom;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        // Empty raw with non-empty text marks a changed line. If both are empty the line is blank,
        // and appending raw adds nothing.
        if (!l.raw.empty() || l.text.empty())
            out += l.raw;
        else
            out += utf8_ ? l.text : text::utf8ToCp936(l.text);
        if (i + 1 < lines_.size() || finalNewline_)
            out += eol;
    }

    // The folder is empty for a bare file name. An error from creating folders is not checked
    // here, since opening the temporary file then fails and reports it.
    fs::path dir = path_.parent_path();
    std::error_code ec;
    if (!dir.empty())
        fs::create_directories(dir, ec);
    std::string tmpName = ".";  // built by appends: GCC 12 warns (-Wrestrict) at "." + name
    tmpName += path_.filename().string();
    tmpName += ".XXXXXX";
    // Same folder as the target, because rename() cannot move a file across file systems.
    std::string tmp = (dir / tmpName).string();
    // mkostemp replaces the X characters inside tmp, so from here on tmp holds the real name.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot write " + path_.string() + ": " + std::strerror(errno));
    // Takes the error number by value, since close() and unlink() may change errno.
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot write " + path_.string() + ": " + std::strerror(err));
    };
    // write() may take fewer bytes than asked, so the loop goes on from done; an interrupted call
    // is repeated.
    for (std::size_t done = 0; done < out.size();) {
        ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(errno);
        done += static_cast<std::size_t>(n);
    }
    // mkostemp creates the file for its owner alone, so the target's permission bits are copied
    // over, or 0644 set for a new file. The sync comes before the rename so that the name does not
    // point to contents still unwritten.
    struct stat st {};
    mode_t mode = ::stat(path_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        fail(errno);
    // The descriptor must not be closed again after a failed close(), so this path does not go
    // through fail().
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot write " + path_.string() + ": " + std::strerror(err));
    }
    // The rename swaps the file in one step: a reader sees the old contents or the new, and on
    // failure the target is unchanged.
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw std::runtime_error("cannot replace " + path_.string() + ": " + std::strerror(err));
    }
}

std::size_t IniFile::findSection(std::string_view section) const {
    section = trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && asciiEqualNoCase(lines_[i].name, section))
            return i;
    return npos;
}

std::size_t IniFile::sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section)
        ++i;
    return i;
}

// Searches the first matching section alone; a key that stands only in a later section of the same
// name is not found, nor is one above the first header.
std::size_t IniFile::findKey(std::string_view section, std::string_view key) const {
    std::size_t header = findSection(section);
    if (header == npos)
        return npos;
    key = trim(key);
    for (std::size_t i = header + 1, end = sectionEnd(header); i < end; ++i)
        if (lines_[i].kind == Kind::Key && asciiEqualNoCase(lines_[i].name, key))
            return i;
    return npos;
}

// The pointer leads into lines_ and holds until lines are added, removed or reloaded.
const IniFile::Line* IniFile::keyLine(std::string_view section, std::string_view key) const {
    std::size_t i = findKey(section, key);
    return i == npos ? nullptr : &lines_[i];
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const {
    const Line* l = keyLine(section, key);
    return l ? l->value : std::string(def);
}

int64_t IniFile::readInt(std::string_view section, std::string_view key, int64_t def) const {
    const Line* l = keyLine(section, key);
    if (!l)
        return def;
    return text::parseIntOrHex64(l->value).value_or(def);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const {
    const Line* l = keyLine(section, key);
    if (!l)
        return def;
    // Only an integer counts: any other text ("True" included) gives the
    // default.
    if (const std::optional<int32_t> n = text::parseIntOrHex32(l->value))
        return *n != 0;
    return def;
}

double IniFile::readDouble(std::string_view section, std::string_view key, double def) const {
    const Line* l = keyLine(section, key);
    if (!l)
        return def;
    return text::parseDecimal(l->value).value_or(def);
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    // The checks come before any change, so a refused name or value leaves the lines as they were.
    checkName(section, "]", "section");
    checkName(key, "=", "key");
    if (hasLineBreak(value))
        throw std::invalid_argument("ini value holds a line break: " + std::string(key));
    // Blanks around a value and a pair of quotes are lost on reading, so such
    // values are written quoted to read back as they were.
    std::string stored =
        (trim(value).size() != value.size() || quoted(value)) ? "\"" + std::string(value) + "\"" : std::string(value);

    std::size_t header = findSection(section);
    if (header == npos) {
        // A blank line sets the new section off, unless the file is empty or already ends in one.
        if (!lines_.empty() && !trim(lines_.back().text).empty())
            lines_.push_back(parse("", ""));
        lines_.push_back(parse("", "[" + std::string(trim(section)) + "]"));
        lines_.push_back(parse("", std::string(trim(key)) + "=" + stored));
        finalNewline_ = true;
        return;
    }
    std::size_t at = findKey(section, key);
    if (at != npos) {
        // The name keeps the file's spelling, but blanks around it go: writing 2 to "  Name = 1"
        // gives "Name=2".
        lines_[at] = parse("", lines_[at].name + "=" + stored);
        return;
    }
    // The new key goes after the section's last key, ahead of trailing blanks and comments. With
    // the header at 4, keys at 5 and 6 and a blank at 7, insert is 7; without keys it is 5.
    std::size_t insert = header + 1;
    for (std::size_t i = header + 1, end = sectionEnd(header); i < end; ++i)
        if (lines_[i].kind == Kind::Key)
            insert = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert),
                  parse("", std::string(trim(key)) + "=" + stored));
    // True when the new line became the last one, which then needs its line break.
    if (insert == lines_.size() - 1)
        finalNewline_ = true;
}

void IniFile::writeInt(std::string_view section, std::string_view key, int64_t value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

void IniFile::writeDouble(std::string_view section, std::string_view key, double value) {
    char buf[64];
    // Without a precision to_chars gives the shortest text that identifies the value, with '.' in
    // any locale.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    writeString(section, key, std::string_view(buf, ec == std::errc() ? end - buf : 0));
}

void IniFile::writeStruct(std::string_view section, std::string_view key, std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2 + 2);
    unsigned sum = 0;
    // Unsigned bytes keep the index into digits from going negative. The bytes 01 FF sum to 256,
    // whose low byte is 00, so "01FF00" is stored.
    for (unsigned char b : bytes) {
        sum += b;
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    hex += digits[(sum >> 4) & 15];
    hex += digits[sum & 15];
    writeString(section, key, hex);
}

std::optional<std::string> IniFile::readStruct(std::string_view section, std::string_view key, std::size_t size) const {
    const Line* l = keyLine(section, key);
    // For size 2 the text must have 6 characters. The length is thus even, which keeps the
    // pairwise access below in range.
    if (!l || l->value.size() != 2 * (size + 1))
        return std::nullopt;
    std::string bytes;
    bytes.reserve(size + 1);
    for (std::size_t i = 0; i < l->value.size(); i += 2) {
        int hi = platform::text::hexDigitValue(l->value[i]);
        int lo = platform::text::hexDigitValue(l->value[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    // The checksum byte at index size stays out of the sum and is cut off before returning.
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += static_cast<unsigned char>(bytes[i]);
    if (static_cast<unsigned char>(sum) != static_cast<unsigned char>(bytes[size]))
        return std::nullopt;
    bytes.resize(size);
    return bytes;
}

bool IniFile::hasSection(std::string_view section) const { return findSection(section) != npos; }

bool IniFile::hasKey(std::string_view section, std::string_view key) const { return findKey(section, key) != npos; }

// Names differing only in ASCII case are listed once, in the spelling and place of the first.
std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> out;
    for (const Line& l : lines_) {
        if (l.kind != Kind::Section)
            continue;
        bool seen = false;
        for (const std::string& s : out)
            seen = seen || asciiEqualNoCase(s, l.name);
        if (!seen)
            out.push_back(l.name);
    }
    return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    // Going through values() keeps the handling of duplicates the same in both.
    for (auto& [k, v] : values(section))
        out.push_back(k);
    return out;
}

std::vector<std::pair<std::string, std::string>> IniFile::values(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t header = findSection(section);
    if (header == npos)
        return out;
    for (std::size_t i = header + 1, end = sectionEnd(header); i < end; ++i) {
        const Line& l = lines_[i];
        if (l.kind != Kind::Key)
            continue;
        // The first duplicate wins, as in findKey(): "A=1" followed by "a=2" yields A with 1.
        bool seen = false;
        for (const auto& kv : out)
            seen = seen || asciiEqualNoCase(kv.first, l.name);
        if (!seen)
            out.emplace_back(l.name, l.value);
    }
    return out;
}

// Removes the first match; a later duplicate, if there is one, is then the one that reads find.
void IniFile::eraseKey(std::string_view section, std::string_view key) {
    std::size_t at = findKey(section, key);
    if (at != npos)
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
}

void IniFile::eraseSection(std::string_view section) {
    std::size_t header = findSection(section);
    if (header == npos)
        return;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(header)));
}

std::string readIniString(const std::optional<std::filesystem::path>& file, std::string_view section,
                          std::string_view key) {
    if (!file)
        return {};
    try {
        // The file is loaded and parsed on each call, so for several keys one IniFile object saves
        // work.
        return IniFile(*file).readString(section, key);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace platform
