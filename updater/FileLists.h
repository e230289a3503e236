#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "updater/UpdateContext.h"

// The update server's file list and the updater's copies of it in the
// upgrade folder. A list is one XML document: the folders that must exist,
// every file with its size, SHA-256 and MD5, the files never to delete, and
// shortcut actions; its root carries a decimal serial that only grows. It
// counts only beside its signature file (the list's name + ".sig", the
// Ed25519 signature of the list's bytes), and the readers refuse a whole list
// when one path in it is refused (ListTrust.h).
namespace updater {

class LevelLog;

inline constexpr const char* kFetchedListName = "__sysfilelist_2.xml.bz2";
inline constexpr const char* kListSignatureName = "__sysfilelist_2.xml.sig";
inline constexpr const char* kServerListName = "__sysfilelist_2.server.xml";
inline constexpr const char* kLocalListName = "__sysfilelist_2.local.xml";
inline constexpr const char* kRenameListName = "__sysfilelist_2.servers_RenameFile.xml";
inline constexpr const char* kSignatureSuffix = ".sig";

// The signature file kept beside a list.
std::filesystem::path SignatureFileOf(const std::filesystem::path& list);

// The list's bytes when the list is at most maxBytes long and its signature
// file holds their signature under the key; nullopt otherwise (a missing
// list or signature included). Reading once and parsing these bytes means
// that what was verified is what is read.
std::optional<std::string> ReadSignedList(const std::filesystem::path& list, const std::filesystem::path& publicKey,
                                          std::int64_t maxBytes);

// Read a list's bytes (`path` names it in the log) into the context's
// lists, appending: 1, or -1 when the text is no XML, the serial is missing,
// `systemFiles` is missing or a path, size or digest in the list is refused.
// The server list fills serverDirs, serverFiles, notDelFiles, startMenuName,
// createShortcuts, removeShortcuts, registerDlls and serverSerial; the local
// list only localFiles and localSerial.
int ReadServerFileList(std::string_view bytes, const std::filesystem::path& path, UpdateContext& c, LevelLog& log);
int ReadLocalFileList(std::string_view bytes, const std::filesystem::path& path, UpdateContext& c, LevelLog& log);

}  // namespace updater
