#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tools {

// A zip archive holding one deflated entry named AEntryName with the bytes
// of ASource (what UnZipToStream reads back as the archive's first entry).
std::string ZipOneEntry(std::string_view ASource, std::string_view AEntryName);
// A zip archive of deflated entries (name, bytes), in that order.
std::string ZipEntries(const std::vector<std::pair<std::string, std::string>>& AEntries);

}  // namespace tools
