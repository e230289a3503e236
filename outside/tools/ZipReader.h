#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// A zip archive held in memory, read through its central directory: the
// entries' names, and one entry's bytes by name. Stored and deflated entries
// are read; encrypted ones, damaged data and entries that would unpack past
// AMaxSize bytes or beyond their declared size are refused with a reason.
class TZipReader {
public:
    // False, with the reason in *AError when given, when the bytes are no
    // zip archive or its directory is damaged.
    bool Open(std::string_view AArchive, std::string* AError = nullptr);
    std::vector<std::string> Names() const;
    bool Has(std::string_view AName) const;
    // The bytes of the entry named AName exactly; false (ADest untouched,
    // the reason in *AError) when it is missing, damaged or too large.
    bool Read(std::string_view AName, std::string& ADest, std::string* AError = nullptr,
              std::size_t AMaxSize = std::size_t{64} << 20) const;

private:
    struct TEntry {
        std::string Name;
        std::uint16_t Flags = 0, Method = 0;
        std::uint32_t Crc = 0, Packed = 0, Size = 0, Offset = 0;
    };
    std::string_view FArchive;
    std::vector<TEntry> FEntries;
};

}  // namespace tools
