#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What stands in for the registry: string values in ini files of the user's
// folder, one file per root key, a key path being a section ("Software\A\B",
// compared ignoring ASCII case, '/' taken as '\'); and programs started at
// log-on as XDG autostart desktop entries. All functions are thread-safe
// within the process; files are replaced by rename, so a reader never sees
// half of one.
namespace platform::registry {

enum class Root { LocalMachine, CurrentUser };

// The store's folder: userDir()/registry unless set (an empty path restores
// the default). Files: HKEY_LOCAL_MACHINE.ini and HKEY_CURRENT_USER.ini.
std::filesystem::path storeDir();
void setStoreDir(const std::filesystem::path& dir);

// False when the key path or name cannot be stored (empty, a line break, a
// ']' in the key path, a '=' in the name, a line break in the value) or the
// file cannot be written.
bool writeString(Root root, std::string_view subKey, std::string_view name, std::string_view value);
std::optional<std::string> readString(Root root, std::string_view subKey, std::string_view name);
bool valueExists(Root root, std::string_view subKey, std::string_view name);
bool deleteValue(Root root, std::string_view subKey, std::string_view name);

// The Exec line of a desktop entry for an argument vector: arguments holding
// a reserved character are quoted, '%' doubled, and backslashes escaped for
// the string level. nullopt for an empty vector, a control character in any
// argument, or a '=' in the program.
std::optional<std::string> desktopExec(const std::vector<std::string>& argv);

struct DesktopEntry {
    std::string name;
    std::vector<std::string> command;
    std::string icon;  // empty: none
};
// Writes an application entry (creating its folder); false when the entry
// cannot be written or its command or name cannot be expressed.
bool writeDesktopEntry(const std::filesystem::path& file, const DesktopEntry& entry);

// Autostart folders: the user's $XDG_CONFIG_HOME/autostart (or
// ~/.config/autostart) for CurrentUser; the first of $XDG_CONFIG_DIRS (or
// /etc/xdg) + /autostart for LocalMachine, which only an administrator may
// write. Tests set their own; an empty path restores the default.
std::filesystem::path autostartDir(Root root);
void setAutostartDir(Root root, const std::filesystem::path& dir);
// The entry's file: autostartDir(root)/<safe name>.desktop.
std::filesystem::path autostartFile(Root root, std::string_view valueName);
bool writeAutostart(Root root, std::string_view valueName, const std::vector<std::string>& command);
bool autostartExists(Root root, std::string_view valueName);
bool removeAutostart(Root root, std::string_view valueName);

}  // namespace platform::registry
