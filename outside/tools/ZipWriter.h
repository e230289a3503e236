#pragma once

#include <string>
#include <string_view>

namespace tools {

// A zip archive holding one deflated entry named AEntryName with the bytes
// of ASource (what UnZipToStream reads back as the archive's first entry).
std::string ZipOneEntry(std::string_view ASource, std::string_view AEntryName);

}  // namespace tools
