/*
 * Zip archives are read from the back here: Open finds the end record, walks the central directory
 * into a list of entries, and ReadAt later goes from an entry to its local header and bytes. Open
 * has to succeed first, since a failed Open leaves no entries to read. The reader keeps a view of
 * the archive, so the caller's bytes must outlive it. Each reader also keeps the caps given to
 * Open, while the program's own setting sits behind a mutex.
 */
#include "outside/tools/ZipReader.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>

namespace tools {

namespace {

// Zip numbers are stored low byte first: 34 12 gives 0x1234. The casts to an unsigned byte keep
// 0x80 and above from being sign-extended. Nothing is checked here, so callers make sure that both
// bytes exist.
std::uint32_t zrGet16(std::string_view AData, std::size_t AAt) {
    return static_cast<std::uint8_t>(AData[AAt]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(AData[AAt + 1]))
                                                       << 8;
}

// Shifts bind tighter than |, so only the upper half moves. The bytes 50 4B 03 04 read as
// 0x04034b50.
std::uint32_t zrGet32(std::string_view AData, std::size_t AAt) {
    return zrGet16(AData, AAt) | zrGet16(AData, AAt + 2) << 16;
}

bool zrFail(std::string* AError, const char* AText) {
    if (AError)
        *AError = AText;
    return false;
}

// The fixed parts only; names, extra fields and comments follow them with lengths of their own.
constexpr std::size_t kEndRecordSize = 22, kCentralSize = 46, kLocalSize = 30;

// A static inside a function is made on first use, so start-up code of other modules finds the
// lock and the limits ready.
std::mutex& LimitsLock() {
    static std::mutex lock;
    return lock;
}
TUnzipLimits& Limits() {
    static TUnzipLimits limits;
    return limits;
}

}  // namespace

std::size_t TUnzipLimits::CapFor(std::size_t APacked) const {
    // Leaving here also keeps the division below from dividing by zero.
    if (MaxRatio == 0)
        return MaxSize;
    // Tested by division before multiplying, so a huge input saturates instead of wrapping to a
    // small cap. With the defaults 1,000 packed bytes give 400,000, which the floor raises to 1
    // MiB; 10,000 give 4,000,000; 1 MiB gives 400 MiB, cut to 100 MiB.
    const std::size_t byRatio = APacked > std::numeric_limits<std::size_t>::max() / MaxRatio
                                    ? std::numeric_limits<std::size_t>::max()
                                    : APacked * MaxRatio;
    return std::min(MaxSize, std::max(byRatio, RatioFloor));
}

TUnzipLimits UnzipLimits() {
    std::lock_guard guard(LimitsLock());
    return Limits();
}

// Reaches later calls only: a reader that is already open goes on with the caps it was opened
// with.
void SetUnzipLimits(const TUnzipLimits& ALimits) {
    std::lock_guard guard(LimitsLock());
    Limits() = ALimits;
}

bool TZipReader::Open(std::string_view AArchive, std::string* AError, const TUnzipLimits& ALimits) {
    // Cleared first, so a failed Open doesn't leave the previous archive readable.
    FArchive = {};
    FEntries.clear();
    FLimits = ALimits;
    if (AArchive.size() < kEndRecordSize)
        return zrFail(AError, "the file is no zip archive");
    // The end record sits in the last 64 KB + 22 bytes (after a comment).
    std::size_t end = std::string_view::npos;
    // For 100,000 bytes the search stops at 100,000 - 65,535 - 22 = 34,443.
    const std::size_t lowest =
        AArchive.size() > 0xFFFF + kEndRecordSize ? AArchive.size() - 0xFFFF - kEndRecordSize : 0;
    // The test runs before the decrement, so the first place tried is size - 22 and the last is
    // `lowest` itself, 0 included.
    for (std::size_t at = AArchive.size() - kEndRecordSize + 1; at-- > lowest;)
        if (zrGet32(AArchive, at) == 0x06054b50) {
            end = at;
            break;
        }
    if (end == std::string_view::npos)
        return zrFail(AError, "the file is no zip archive");
    const std::uint32_t count = zrGet16(AArchive, end + 10);
    if (count > ALimits.MaxEntries)
        return zrFail(AError, "the zip archive lists more entries than allowed");
    const std::uint32_t dirSize = zrGet32(AArchive, end + 12), dirAt = zrGet32(AArchive, end + 16);
    // The directory must end at or before the end record. From here on `end` bounds the walk, not
    // dirSize.
    if (std::size_t{dirAt} + dirSize > end)
        return zrFail(AError, "the zip archive's directory is damaged");
    std::size_t at = dirAt;
    std::vector<TEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The fixed part has to fit before its fields are read; the lengths found in it are
        // checked in turn before the name is cut out.
        if (at + kCentralSize > end || zrGet32(AArchive, at) != 0x02014b50)
            return zrFail(AError, "the zip archive's directory is damaged");
        TEntry e;
        e.Flags = static_cast<std::uint16_t>(zrGet16(AArchive, at + 8));
        e.Method = static_cast<std::uint16_t>(zrGet16(AArchive, at + 10));
        e.Crc = zrGet32(AArchive, at + 16);
        e.Packed = zrGet32(AArchive, at + 20);
        e.Size = zrGet32(AArchive, at + 24);
        const std::size_t nameLen = zrGet16(AArchive, at + 28), extra = zrGet16(AArchive, at + 30),
                          comment = zrGet16(AArchive, at + 32);
        // Taken as it stands; ReadAt checks it against the archive.
        e.Offset = zrGet32(AArchive, at + 42);
        if (at + kCentralSize + nameLen + extra + comment > end)
            return zrFail(AError, "the zip archive's directory is damaged");
        e.Name = std::string(AArchive.substr(at + kCentralSize, nameLen));
        entries.push_back(std::move(e));
        at += kCentralSize + nameLen + extra + comment;
    }
    // Set only after the whole directory has been walked, so a damaged one leaves the reader
    // empty.
    FArchive = AArchive;
    FEntries = std::move(entries);
    return true;
}

std::vector<std::string> TZipReader::Names() const {
    std::vector<std::string> out;
    for (const TEntry& e : FEntries)
        out.push_back(e.Name);
    return out;
}

bool TZipReader::Has(std::string_view AName) const {
    for (const TEntry& e : FEntries)
        if (e.Name == AName)
            return true;
    return false;
}

// Names are compared byte for byte, letter case included; of two entries with one name the first
// in the directory wins.
bool TZipReader::Read(std::string_view AName, std::string& ADest, std::string* AError, std::size_t AMaxSize) const {
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Name == AName)
            return ReadAt(i, ADest, AError, AMaxSize);
    return zrFail(AError, "the zip archive has no such entry");
}

bool TZipReader::ReadAt(std::size_t AIndex, std::string& ADest, std::string* AError, std::size_t AMaxSize) const {
    if (AIndex >= FEntries.size())
        return zrFail(AError, "the zip archive has no such entry");
    const TEntry* entry = &FEntries[AIndex];
    if (entry->Flags & 1)
        return zrFail(AError, "the zip entry is encrypted");
    // The declared size against the caps; the bytes themselves are held to
    // it below, so an entry that lies about its size is refused too.
    if (entry->Size > std::min(AMaxSize, FLimits.CapFor(entry->Packed)))
        return zrFail(AError, "the zip entry unpacks to more than the allowed size");
    const std::size_t local = entry->Offset;
    if (local + kLocalSize > FArchive.size() || zrGet32(FArchive, local) != 0x04034b50)
        return zrFail(AError, "the zip entry is damaged");
    // The lengths come from the local header, whose extra field may differ from the directory's. A
    // 5-byte name and no extra field put the data 35 bytes after the header's start.
    const std::size_t body = local + kLocalSize + zrGet16(FArchive, local + 26) + zrGet16(FArchive, local + 28);
    if (body + entry->Packed > FArchive.size())
        return zrFail(AError, "the zip entry is truncated");
    const std::string_view packed = FArchive.substr(body, entry->Packed);
    std::string out;
    if (entry->Method == 0) {
        if (entry->Packed != entry->Size)
            return zrFail(AError, "the zip entry is damaged");
        out = std::string(packed);
    } else if (entry->Method == 8) {
        // Whole-buffer inflating into exactly the declared size: an entry
        // whose stream makes more or fewer bytes is damaged.
        out.resize(entry->Size);
        const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
            libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
        if (!inflater)
            return zrFail(AError, "cannot start unzipping");
        std::size_t inUsed = 0, written = 0;
        const libdeflate_result rc = libdeflate_deflate_decompress_ex(inflater.get(), packed.data(), packed.size(),
                                                                      out.data(), out.size(), &inUsed, &written);
        // Since `written` is asked for, libdeflate reports success even when the stream makes
        // fewer bytes than there is room for; the comparison catches that.
        if (rc != LIBDEFLATE_SUCCESS || written != entry->Size)
            return zrFail(AError, "the zip entry is damaged");
    } else {
        return zrFail(AError, "the zip entry's compression method is not supported");
    }
    // Taken over the unpacked bytes, so it covers both methods, and before ADest is touched.
    const std::uint32_t crc = libdeflate_crc32(0, out.data(), out.size());
    if (crc != entry->Crc)
        return zrFail(AError, "the zip entry is damaged");
    ADest = std::move(out);
    return true;
}

bool UnzipFirstEntry(std::string_view AArchive, std::string& ADest, std::string* AError, const TUnzipLimits& ALimits) {
    TZipReader zip;
    if (!zip.Open(AArchive, AError, ALimits))
        return false;
    // Tested here for a clearer reason than ReadAt's "no such entry".
    if (zip.Count() == 0)
        return zrFail(AError, "the zip archive is empty");
    return zip.ReadAt(0, ADest, AError);
}

}  // namespace tools
