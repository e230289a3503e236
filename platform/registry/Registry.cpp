#include "platform/registry/Registry.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>

#include "platform/ini/IniFile.h"
#include "platform/ipc/Ipc.h"
#include "platform/paths/Paths.h"

namespace fs = std::filesystem;

namespace platform::registry {
namespace {

std::mutex g_mutex;  // folders set by tests, and every read-modify-write of a store file
fs::path g_storeDir;
fs::path g_machineAutostart;
fs::path g_userAutostart;

const char* rootName(Root root) { return root == Root::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER"; }

fs::path storeDirLocked() { return g_storeDir.empty() ? paths::userDir() / "registry" : g_storeDir; }

fs::path storeFile(Root root) { return storeDirLocked() / (std::string(rootName(root)) + ".ini"); }

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The key path as a section name, or nullopt when it cannot be one.
std::optional<std::string> sectionOf(std::string_view subKey) {
    std::string s(subKey);
    for (char& c : s)
        if (c == '/')
            c = '\\';
    while (!s.empty() && s.back() == '\\')
        s.pop_back();
    if (s.empty() || hasLineBreak(s) || s.find(']') != std::string::npos)
        return std::nullopt;
    return s;
}

bool validName(std::string_view name) {
    return !name.empty() && !hasLineBreak(name) && name.find('=') == std::string_view::npos;
}

bool hasControl(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

// One argument as the Exec key's quoting rules want it.
std::string quoteArgument(std::string_view arg) {
    static constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string out;
    const bool quote = arg.empty() || arg.find_first_of(reserved) != std::string_view::npos;
    if (quote)
        out += '"';
    for (char c : arg) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        out += c;
    }
    if (quote)
        out += '"';
    std::string escaped;
    for (char c : out) {
        if (c == '%')
            escaped += "%%";
        else
            escaped += c;
    }
    return escaped;
}

// A value of the string type: backslashes escaped.
std::string stringValue(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

fs::path defaultUserAutostart() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/')
        return fs::path(xdg) / "autostart";
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return fs::path(home) / ".config/autostart";
    return {};
}

fs::path defaultMachineAutostart() {
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    if (dirs && *dirs == '/') {
        std::string_view all(dirs);
        return fs::path(std::string(all.substr(0, all.find(':')))) / "autostart";
    }
    return "/etc/xdg/autostart";
}

// Writes beside the target and renames it into place.
bool replaceFile(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << text;
        out.flush();
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

fs::path storeDir() {
    std::lock_guard lock(g_mutex);
    return storeDirLocked();
}

void setStoreDir(const fs::path& dir) {
    std::lock_guard lock(g_mutex);
    g_storeDir = dir;
}

bool writeString(Root root, std::string_view subKey, std::string_view name, std::string_view value) {
    const auto section = sectionOf(subKey);
    if (!section || !validName(name) || hasLineBreak(value))
        return false;
    std::lock_guard lock(g_mutex);
    try {
        IniFile ini(storeFile(root));
        ini.writeString(*section, name, value);
        ini.save();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::string> readString(Root root, std::string_view subKey, std::string_view name) {
    const auto section = sectionOf(subKey);
    if (!section || !validName(name))
        return std::nullopt;
    std::lock_guard lock(g_mutex);
    try {
        IniFile ini(storeFile(root));
        if (!ini.hasKey(*section, name))
            return std::nullopt;
        return ini.readString(*section, name);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool valueExists(Root root, std::string_view subKey, std::string_view name) {
    return readString(root, subKey, name).has_value();
}

bool deleteValue(Root root, std::string_view subKey, std::string_view name) {
    const auto section = sectionOf(subKey);
    if (!section || !validName(name))
        return false;
    std::lock_guard lock(g_mutex);
    try {
        IniFile ini(storeFile(root));
        if (!ini.hasKey(*section, name))
            return false;
        ini.eraseKey(*section, name);
        ini.save();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::string> desktopExec(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty() || argv.front().find('=') != std::string::npos)
        return std::nullopt;
    std::string line;
    for (const auto& arg : argv) {
        if (hasControl(arg))
            return std::nullopt;
        if (!line.empty())
            line += ' ';
        line += quoteArgument(arg);
    }
    return stringValue(line);
}

bool writeDesktopEntry(const fs::path& file, const DesktopEntry& entry) {
    const auto exec = desktopExec(entry.command);
    if (!exec || entry.name.empty() || hasControl(entry.name) || hasControl(entry.icon))
        return false;
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + stringValue(entry.name) + "\n";
    text += "Exec=" + *exec + "\n";
    if (!entry.icon.empty())
        text += "Icon=" + stringValue(entry.icon) + "\n";
    return replaceFile(file, text);
}

fs::path autostartDir(Root root) {
    std::lock_guard lock(g_mutex);
    const fs::path& set = root == Root::LocalMachine ? g_machineAutostart : g_userAutostart;
    if (!set.empty())
        return set;
    return root == Root::LocalMachine ? defaultMachineAutostart() : defaultUserAutostart();
}

void setAutostartDir(Root root, const fs::path& dir) {
    std::lock_guard lock(g_mutex);
    (root == Root::LocalMachine ? g_machineAutostart : g_userAutostart) = dir;
}

fs::path autostartFile(Root root, std::string_view valueName) {
    return autostartDir(root) / (ipc::safeName(valueName) + ".desktop");
}

bool writeAutostart(Root root, std::string_view valueName, const std::vector<std::string>& command) {
    if (valueName.empty() || autostartDir(root).empty())
        return false;
    return writeDesktopEntry(autostartFile(root, valueName), DesktopEntry{std::string(valueName), command, {}});
}

bool autostartExists(Root root, std::string_view valueName) {
    if (valueName.empty() || autostartDir(root).empty())
        return false;
    std::error_code ec;
    return fs::is_regular_file(autostartFile(root, valueName), ec);
}

bool removeAutostart(Root root, std::string_view valueName) {
    if (valueName.empty() || autostartDir(root).empty())
        return false;
    std::error_code ec;
    return fs::remove(autostartFile(root, valueName), ec);
}

}  // namespace platform::registry
