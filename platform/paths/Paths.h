#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

// Where the installation and the user's files live. The installation (bin/,
// etc/) may be read-only and shared; each user's own files live in the
// user's folder, whose etc/ copy of a file wins over the installation's.
// All functions are thread-safe.
namespace platform::paths {

// The folder above the program's folder (found from /proc/self/exe), unless
// set. Libraries and tests set it explicitly; an empty path restores the
// default.
std::filesystem::path installRoot();
void setInstallRoot(const std::filesystem::path& root);
// The installation root of a program file: the folder above its folder
// ("/opt/T/bin/host" gives "/opt/T").
std::filesystem::path installRootOf(const std::filesystem::path& program);
std::filesystem::path binDir();  // installRoot()/bin
std::filesystem::path etcDir();  // installRoot()/etc
// Read-only resources of the installation: pictures of the forms, and the
// local web documents.
std::filesystem::path resDir();     // installRoot()/res
std::filesystem::path htdocsDir();  // installRoot()/htdocs

// $XDG_DATA_HOME/Tarsk, or $HOME/.local/share/Tarsk, unless set. Not created
// here; writers create what they need. An empty path restores the default.
std::filesystem::path userDir();
void setUserDir(const std::filesystem::path& dir);
std::filesystem::path userEtcDir();  // userDir()/etc
std::filesystem::path dataDir();     // userDir()/data: local quote files, cloud store
std::filesystem::path logDir();      // userDir()/log
std::filesystem::path tmpDir();      // userDir()/tmp: files waiting to be sent

// The folder of one signed-in user, userDir()/Users/<id>. The id is made safe
// as one file name (platform::ipc::safeName), so no id leaves the folder and
// two ids never share one.
std::filesystem::path userIdDir(std::string_view userId);

// A path as the configuration files write it ("..\etc\Tavro.ini") with
// '/' separators.
std::filesystem::path fromWindowsPath(std::string_view path);

// Looks `path` up ignoring ASCII letter case, component by component, since
// the installation's files are named in any case ("CURRENCY.DAT" finds
// "Currency.dat"). An exact match wins. The existing path, or nullopt when there is none.
std::optional<std::filesystem::path> findNoCase(const std::filesystem::path& path);

// The user's counterpart of a path inside the installation
// (installRoot()/etc/a.ini -> userDir()/etc/a.ini); nullopt for a path
// outside the installation.
std::optional<std::filesystem::path> userCopyOf(const std::filesystem::path& path);

// Files that servers send for etc/ (the quote server pushes bare names, the
// file server keeps named files current; nothing authenticates either) live
// in a folder of their own, userDir()/pushed, never in the user's etc/.
std::filesystem::path pushedDir();

// A caller's own check of a pushed copy: true when the file parses as that
// caller reads it.
using EtcFileCheck = std::function<bool(const std::filesystem::path&)>;

// A settings or data file under etc/ (`rel` may use '\'): the user's copy
// first; then, only for a file the table of PushedEtcFiles.h lets servers
// replace, a pushed copy of that path once it parses (as its entry's format
// asks, and by `parses` when given); then the installation's. Each looked up
// ignoring case; nullopt when none exists. A pushed copy refused leaves the
// caller on the installation's file.
std::optional<std::filesystem::path> findEtcFile(std::string_view rel, const EtcFileCheck& parses = {});

// A trust anchor (a server key, a CA file) or a setting that decides where
// credentials go, under etc/: the user's copy (written by the program's own
// dialogs), then the installation's. Pushed files are never consulted.
std::optional<std::filesystem::path> findTrustedEtcFile(std::string_view rel);

// A path of the configuration ("..\etc\Tavro.ini", "Config\X.Ini" or an
// absolute one), relative paths taken from `base` (binDir() when empty).
// Inside the installation the user's copy wins; lookups ignore case.
// nullopt when no such file exists.
std::optional<std::filesystem::path> resolveConfigPath(std::string_view path, const std::filesystem::path& base = {});

}  // namespace platform::paths
