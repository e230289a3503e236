#pragma once

// Which files under etc/ a server may send a newer copy of, and what that
// copy must be before it is read in place of the installation's. Nothing
// authenticates what the quote server pushes or the file server keeps
// current, so only the market's reference data the servers are there to
// keep current (trading days, currencies, index sectors, related symbols,
// the file list itself) and the comparison server's index configurations
// are taken from them; the command and key tables, menus, layouts,
// addresses, keys and subject trees the installation ships are read from
// the installation (or the user's own copy) whatever a server sends.
//
// findEtcFile (Paths.h) consults this table; every look-up of an etc file
// goes through it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace platform::paths {

// How a pushed copy shows that it parses.
enum class EtcFormat {
    Text,  // a regular file of text: no NUL byte, within kMaxPushedEtcBytes
    Ini,   // text with at least one "[section]" line
    Xml,   // a well-formed XML document
};

struct PushedEtcFile {
    std::string_view Path;  // relative to etc/, '/' separated; letter case ignored
    EtcFormat Format;
};

// A pushed copy larger than this is not read.
inline constexpr std::uintmax_t kMaxPushedEtcBytes = std::uintmax_t{64} << 20;

// The table, in one place.
std::span<const PushedEtcFile> pushedEtcFiles();
// The entry of `rel` ("Currency.dat", "fundCompare\\FundCompare.xml"); null
// when a pushed copy never replaces that file.
const PushedEtcFile* pushedEtcFile(std::string_view rel);
// Whether `file` parses as its entry's format asks.
bool parsesAs(const std::filesystem::path& file, const PushedEtcFile& entry);

}  // namespace platform::paths
