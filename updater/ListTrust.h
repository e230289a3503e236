#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the updater trusts of an update before it acts on it, decided here in
// one place: the servers it talks to (https only), the URL paths it builds,
// the paths a file list may name, and the signature of a list.
//
// A list from the server is code the installation will run: it counts only
// when its Ed25519 signature verifies under the installation's own key, and
// every path it names must stay below the installation root, so a list that
// names "..\..\x", "/etc/x" or a folder reached through a symbolic link is
// refused whole.
namespace updater {

// An update or report server as upgrade.ini gives it: "host[:port]" or
// "https://host[:port]". The "host[:port]" part, or nullopt for anything else
// (another scheme, a path, user information, a bad port).
std::optional<std::string> NormalizeServer(std::string_view value);

// A URL path made of '/'-separated segments, each percent-encoded; nullopt
// when a segment is empty, "." or ".." (a server or proxy would fold those).
std::optional<std::string> EncodeUrlPath(std::string_view path);

// The components of a path a list names, separated by '\' or '/'. nullopt
// when the path is refused: empty, absolute, with a drive or any ':', an
// empty, "." or ".." component, a control character, or a first component
// "upgrade" or "log" in any case (the updater's own folders).
std::optional<std::vector<std::string>> SplitListPath(std::string_view text);

// One file name: not empty, no separator, no ':', not "." or "..", no
// control character.
bool IsOneFileName(std::string_view name);

// The path below `root` for a list path's components: each component that
// exists is taken as it is on disk (exactly, else ignoring ASCII case, as the
// installation's files are named in any case); from the first that does not
// exist on, as given. nullopt when a component that exists is a symbolic
// link, so no write or delete leaves the root through one.
std::optional<std::filesystem::path> ResolveUnderRoot(const std::filesystem::path& root,
                                                      const std::vector<std::string>& parts);
// SplitListPath, then ResolveUnderRoot.
std::optional<std::filesystem::path> ResolveListPath(const std::filesystem::path& root, std::string_view text);

// Two list paths name the same file: their components equal ignoring ASCII
// case, whichever separators they use.
bool SameListPath(std::string_view a, std::string_view b);

// The size of an Ed25519 signature.
inline constexpr std::size_t kListSignatureBytes = 64;

// True when `signature` is the Ed25519 signature of `data` under the public
// key in the PEM file; false for any other key type, an unreadable key or a
// signature of another size.
bool VerifyListSignature(std::string_view data, std::string_view signature, const std::filesystem::path& publicKeyPem);

// A list's serial: decimal digits only, at most 19 of them.
std::optional<std::uint64_t> ParseSerial(std::string_view text);

}  // namespace updater
