#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// The caps of every in-memory unzip of the program (zip archives, zlib and
// gzip streams): what a server's answer may unpack to before it counts as a
// bomb. One setting of the program, these defaults unless set; a caller that
// expects more passes caps of its own.
inline constexpr std::size_t kMaxUnZipSize = std::size_t{100} << 20;
inline constexpr std::uint32_t kMaxUnZipRatio = 400;
inline constexpr std::size_t kUnZipRatioFloor = std::size_t{1} << 20;
inline constexpr std::uint32_t kMaxUnZipEntries = 10000;
struct TUnzipLimits {
    // The most bytes one entry or stream unpacks to.
    std::size_t MaxSize = kMaxUnZipSize;
    // Unpacked bytes per packed byte (0: no ratio cap), once the output
    // passes RatioFloor (tightly packed small answers are normal); deflate
    // reaches about 1000 only on data made to be a bomb.
    std::uint32_t MaxRatio = kMaxUnZipRatio;
    std::size_t RatioFloor = kUnZipRatioFloor;
    // The most entries an archive's directory may list.
    std::uint32_t MaxEntries = kMaxUnZipEntries;
    // The tighter of the size and the ratio cap for APacked bytes of input.
    std::size_t CapFor(std::size_t APacked) const;
};
TUnzipLimits UnzipLimits();
void SetUnzipLimits(const TUnzipLimits& ALimits);

// A zip archive held in memory, read through its central directory: the
// entries' names, and one entry's bytes by name or place. Stored and
// deflated entries are read, their CRC checked; an archive listing more
// entries than the caps allow, encrypted entries, damaged data and entries
// that would unpack past the caps or beyond their declared size are refused
// with a reason. The one reader of zip archives in memory.
class TZipReader {
public:
    // False, with the reason in *AError when given, when the bytes are no
    // zip archive, its directory is damaged or lists too many entries.
    bool Open(std::string_view AArchive, std::string* AError = nullptr, const TUnzipLimits& ALimits = UnzipLimits());
    std::vector<std::string> Names() const;
    std::size_t Count() const { return FEntries.size(); }
    bool Has(std::string_view AName) const;
    // The bytes of the entry named AName exactly; false (ADest untouched,
    // the reason in *AError) when it is missing, damaged or larger than
    // AMaxSize or the caps allow.
    bool Read(std::string_view AName, std::string& ADest, std::string* AError = nullptr,
              std::size_t AMaxSize = SIZE_MAX) const;
    // The same for the entry at AIndex of the directory.
    bool ReadAt(std::size_t AIndex, std::string& ADest, std::string* AError = nullptr,
                std::size_t AMaxSize = SIZE_MAX) const;

private:
    struct TEntry {
        std::string Name;
        std::uint16_t Flags = 0, Method = 0;
        std::uint32_t Crc = 0, Packed = 0, Size = 0, Offset = 0;
    };
    std::string_view FArchive;
    std::vector<TEntry> FEntries;
    TUnzipLimits FLimits;
};

// The first entry of a zip archive held in memory, under the caps; false
// (ADest untouched, the reason in *AError) otherwise.
bool UnzipFirstEntry(std::string_view AArchive, std::string& ADest, std::string* AError,
                     const TUnzipLimits& ALimits = UnzipLimits());

}  // namespace tools
