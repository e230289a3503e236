/*
 * Turns a tree of named storages and streams into the bytes of a compound document, and reads such
 * bytes back into a tree. WriteDocument flattens the tree into a vector whose positions become
 * directory ids, links siblings into search trees, counts sectors, allocates chains and then fills
 * a zeroed buffer at the computed offsets. TReader goes through header, allocation table,
 * directory and mini stream in that order, then walks the storages. Each step relies on fields
 * that earlier ones have set, so the order cannot change. Both sides throw ECFileError on input
 * they refuse.
 */
#include "export/xls/CompoundFile.h"

#include "export/xls/XlsBytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

namespace xls::cfb {

using bytes::Get16;
using bytes::Get32;
using bytes::Put16;
using bytes::Put32;

namespace {

// Real sector numbers go up to this value. The marks below lie above it, so one comparison in
// Follow rejects them together.
constexpr std::uint32_t kMaxRegSect = 0xFFFFFFFA;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

constexpr std::size_t kSector = 512;
constexpr std::size_t kMiniSector = 64;
constexpr std::size_t kMiniCutoff = 4096;
constexpr std::size_t kEntrySize = 128;
// The header holds table sector numbers from offset 0x4C to its end: (512 - 76) / 4 = 109.
constexpr std::size_t kHeaderDifat = 109;
constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

enum : std::uint8_t { kTypeUnknown = 0, kTypeStorage = 1, kTypeStream = 2, kTypeRoot = 5 };
enum : std::uint8_t { kRed = 0, kBlack = 1 };

char16_t UpperUnit(char16_t AUnit) { return AUnit >= u'a' && AUnit <= u'z' ? AUnit - 32 : AUnit; }

std::size_t CeilDiv(std::size_t A, std::size_t B) { return (A + B - 1) / B; }

// --- writer ------------------------------------------------------------------

struct TFlat {
    std::u16string Name;
    std::uint8_t Type = kTypeUnknown;
    // Borrowed from the caller's TNode, so the strings have to live until WriteDocument returns.
    const std::string* Data = nullptr;
    std::vector<std::uint32_t> Children;
    std::uint32_t Left = kNoStream, Right = kNoStream, Child = kNoStream;
    std::uint8_t Color = kBlack;
    std::uint32_t Start = kEndOfChain;
    std::uint64_t Size = 0;
};

// Appends a node and then its subtree, so the root gets position 0. A position is also the entry's
// id in the written directory, so entries must not be moved or inserted afterwards.
void Flatten(const TNode& ANode, std::uint8_t AType, std::vector<TFlat>& AOut) {
    const std::uint32_t me = static_cast<std::uint32_t>(AOut.size());
    // The entry is filled through its index, because a reference taken here would dangle once the
    // recursion grows AOut.
    AOut.push_back({});
    AOut[me].Name = ANode.Name;
    AOut[me].Type = AType;
    AOut[me].Data = ANode.Data;
    for (const TNode& child : ANode.Children) {
        // 31 units leave room for the terminator in the 64-byte name field. The check is on
        // children, so the root's own name is not tested; WriteDocument replaces it.
        if (child.Name.empty() || child.Name.size() > kMaxNameUnits)
            throw ECFileError(child.Data ? ECFILE_CREATE_STREAM : ECFILE_CREATE_STORAGE);
        AOut[me].Children.push_back(static_cast<std::uint32_t>(AOut.size()));
        Flatten(child, child.Data ? kTypeStream : kTypeStorage, AOut);
    }
}

// A balanced search tree over the sorted siblings: the median is the root of
// each part, so all levels but the deepest are full; the deepest nodes are
// red and the rest black, which keeps every path's black count equal.
std::uint32_t BuildTree(std::vector<TFlat>& AFlat, const std::vector<std::uint32_t>& ASorted, int ALo, int AHi,
                        int ADepth, int ADeepest) {
    if (ALo > AHi)
        return kNoStream;
    const int mid = (ALo + AHi) / 2;
    TFlat& node = AFlat[ASorted[mid]];
    // A lone node has depth 0 and ADeepest 0 and stays black, since the top of a red-black tree
    // has to be black.
    node.Color = ADepth == ADeepest && ADeepest > 0 ? kRed : kBlack;
    const std::uint32_t left = BuildTree(AFlat, ASorted, ALo, mid - 1, ADepth + 1, ADeepest);
    const std::uint32_t right = BuildTree(AFlat, ASorted, mid + 1, AHi, ADepth + 1, ADeepest);
    AFlat[ASorted[mid]].Left = left;
    AFlat[ASorted[mid]].Right = right;
    return ASorted[mid];
}

void LinkChildren(std::vector<TFlat>& AFlat) {
    for (TFlat& storage : AFlat) {
        if (storage.Children.empty())
            continue;
        std::vector<std::uint32_t> sorted = storage.Children;
        std::sort(sorted.begin(), sorted.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return CompareNames(AFlat[a].Name, AFlat[b].Name) < 0; });
        // Sorting puts equal names side by side, so comparing neighbours finds any duplicate.
        for (std::size_t i = 1; i < sorted.size(); ++i)
            if (CompareNames(AFlat[sorted[i - 1]].Name, AFlat[sorted[i]].Name) == 0)
                throw ECFileError(AFlat[sorted[i]].Data ? ECFILE_CREATE_STREAM : ECFILE_CREATE_STORAGE);
        // Finds the depth of the last level: a tree down to depth d holds up to 2^(d+1) - 1 nodes.
        // One name gives 0, two or three give 1, four to seven give 2.
        int deepest = 0;
        while ((std::size_t{2} << deepest) - 1 < sorted.size())
            ++deepest;
        storage.Child = BuildTree(AFlat, sorted, 0, static_cast<int>(sorted.size()) - 1, 0, deepest);
    }
}

// Hands out sector numbers in sequence by growing the allocation table, so a chain is one
// consecutive run. WriteDocument depends on this when it copies a whole stream to a single offset.
class TSectorAllocator {
public:
    // Appends a chain of ACount sectors; its first sector or ENDOFCHAIN.
    std::uint32_t Chain(std::size_t ACount, std::uint32_t AMark = 0) {
        if (ACount == 0)
            return kEndOfChain;
        const std::uint32_t first = static_cast<std::uint32_t>(FFat.size());
        for (std::size_t i = 0; i < ACount; ++i) {
            const std::uint32_t s = static_cast<std::uint32_t>(FFat.size());
            // Without a mark, a sector points to its successor and the last one holds the end
            // mark: 3 sectors from 5 on give 6, 7, end. With a mark, each sector of the run holds
            // that mark instead of a link.
            FFat.push_back(AMark ? AMark : (i + 1 == ACount ? kEndOfChain : s + 1));
        }
        return first;
    }
    std::vector<std::uint32_t>& Fat() { return FFat; }

private:
    std::vector<std::uint32_t> FFat;
};

}  // namespace

int CompareNames(std::u16string_view A, std::u16string_view B) {
    if (A.size() != B.size())
        return A.size() < B.size() ? -1 : 1;
    for (std::size_t i = 0; i < A.size(); ++i) {
        const char16_t a = UpperUnit(A[i]), b = UpperUnit(B[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

std::string WriteDocument(const TNode& ARoot) {
    std::vector<TFlat> flat;
    Flatten(ARoot, kTypeRoot, flat);
    flat[0].Name = u"Root Entry";
    LinkChildren(flat);

    // Streams under the cutoff live in the mini stream, in 64-byte mini sectors.
    std::vector<std::uint32_t> miniFat;
    std::size_t bigSectors = 0;
    for (TFlat& e : flat) {
        if (e.Type != kTypeStream)
            continue;
        e.Size = e.Data->size();
        // The same limit decides here, in the allocation and in the copy. The three must agree, or
        // a start number would be taken against the wrong table. 4095 bytes go to the mini stream,
        // 4096 to full sectors.
        if (e.Size < kMiniCutoff) {
            const std::size_t n = CeilDiv(e.Size, kMiniSector);
            // An empty stream takes no mini sector and starts at the end mark. A stream of 130
            // bytes takes three: starting at 5, its entries are 6, 7 and the end mark.
            e.Start = n ? static_cast<std::uint32_t>(miniFat.size()) : kEndOfChain;
            for (std::size_t i = 0; i < n; ++i)
                miniFat.push_back(i + 1 == n ? kEndOfChain : static_cast<std::uint32_t>(miniFat.size() + 1));
        } else {
            bigSectors += CeilDiv(e.Size, kSector);
        }
    }
    const std::size_t miniBytes = miniFat.size() * kMiniSector;
    const std::size_t miniContainer = CeilDiv(miniBytes, kSector);
    const std::size_t miniFatSectors = CeilDiv(miniFat.size() * 4, kSector);
    const std::size_t dirSectors = CeilDiv(flat.size() * kEntrySize, kSector);
    const std::size_t dataSectors = bigSectors + miniContainer + miniFatSectors + dirSectors;
    // The allocation table counts its own sectors and the DIFAT's.
    std::size_t fatSectors = 0, difatSectors = 0;
    // A table sector needs an entry for itself, which can call for one more, so the counts are
    // recomputed until they settle. 127 data sectors need 1 table sector; 128 give 1 first, then
    // 129 entries round up to 2, and the next pass confirms 2.
    for (;;) {
        const std::size_t fat = CeilDiv(dataSectors + fatSectors + difatSectors, kSector / 4);
        const std::size_t difat = fat > kHeaderDifat ? CeilDiv(fat - kHeaderDifat, kSector / 4 - 1) : 0;
        if (fat == fatSectors && difat == difatSectors)
            break;
        fatSectors = fat;
        difatSectors = difat;
    }

    // The order of the Chain calls fixes the layout: large streams, mini stream, mini table,
    // directory, allocation table, DIFAT. The sectors taken must add up to the counts above, from
    // which the buffer is sized.
    TSectorAllocator alloc;
    for (TFlat& e : flat)
        if (e.Type == kTypeStream && e.Size >= kMiniCutoff)
            e.Start = alloc.Chain(CeilDiv(e.Size, kSector));
    // The root entry's start and size describe the mini stream. Without small streams they are the
    // end mark and 0.
    flat[0].Start = alloc.Chain(miniContainer);
    flat[0].Size = miniBytes;
    const std::uint32_t miniFatStart = alloc.Chain(miniFatSectors);
    const std::uint32_t dirStart = alloc.Chain(dirSectors);
    const std::uint32_t fatStart = alloc.Chain(fatSectors, kFatSect);
    const std::uint32_t difatStart = alloc.Chain(difatSectors, kDifSect);
    std::vector<std::uint32_t>& fat = alloc.Fat();
    fat.resize(fatSectors * (kSector / 4), kFreeSect);

    const std::size_t totalSectors = dataSectors + fatSectors + difatSectors;
    std::string out((totalSectors + 1) * kSector, '\0');
    // The header takes the 512 bytes before sector 0, so sector 0 starts at 512 and sector 2 at
    // 1536.
    const auto sectorAt = [](std::uint32_t s) { return (static_cast<std::size_t>(s) + 1) * kSector; };

    // Header.
    std::memcpy(out.data(), kSignature, sizeof kSignature);
    Put16(out, 0x18, 0x003E);
    Put16(out, 0x1A, 0x0003);
    Put16(out, 0x1C, 0xFFFE);
    Put16(out, 0x1E, 9);
    Put16(out, 0x20, 6);
    Put32(out, 0x2C, static_cast<std::uint32_t>(fatSectors));
    Put32(out, 0x30, dirStart);
    Put32(out, 0x38, kMiniCutoff);
    Put32(out, 0x3C, miniFatStart);
    Put32(out, 0x40, static_cast<std::uint32_t>(miniFatSectors));
    Put32(out, 0x44, difatSectors ? difatStart : kEndOfChain);
    Put32(out, 0x48, static_cast<std::uint32_t>(difatSectors));
    for (std::size_t i = 0; i < kHeaderDifat; ++i)
        Put32(out, 0x4C + 4 * i, i < fatSectors ? fatStart + static_cast<std::uint32_t>(i) : kFreeSect);

    // DIFAT sectors: 127 allocation-table sectors each, then the next one.
    for (std::size_t d = 0; d < difatSectors; ++d) {
        const std::size_t base = sectorAt(difatStart + static_cast<std::uint32_t>(d));
        for (std::size_t i = 0; i < kSector / 4 - 1; ++i) {
            // The running number of a table sector, after the 109 in the header: the second DIFAT
            // sector begins with 109 + 127 = 236.
            const std::size_t f = kHeaderDifat + d * (kSector / 4 - 1) + i;
            Put32(out, base + 4 * i, f < fatSectors ? fatStart + static_cast<std::uint32_t>(f) : kFreeSect);
        }
        Put32(out, base + kSector - 4,
              d + 1 < difatSectors ? difatStart + static_cast<std::uint32_t>(d + 1) : kEndOfChain);
    }

    // Stream data, the mini stream and its table.
    for (const TFlat& e : flat) {
        if (e.Type != kTypeStream || e.Size == 0)
            continue;
        // The mini stream's sectors are consecutive, so a mini sector's place
        // is an offset from its first sector.
        const std::size_t at = e.Size >= kMiniCutoff
                                   ? sectorAt(e.Start)
                                   : sectorAt(flat[0].Start) + static_cast<std::size_t>(e.Start) * kMiniSector;
        std::memcpy(out.data() + at, e.Data->data(), e.Size);
    }
    for (std::size_t i = 0; i < miniFatSectors * (kSector / 4); ++i)
        Put32(out, sectorAt(miniFatStart) + 4 * i, i < miniFat.size() ? miniFat[i] : kFreeSect);

    // Directory.
    const std::size_t dirBase = sectorAt(dirStart);
    // A sector holds four entries, so 5 entries take 2 sectors and leave 3 unused. Those keep type
    // 0 from the zeroed buffer but need empty links, as 0 would point to the root.
    for (std::size_t i = 0; i < dirSectors * (kSector / kEntrySize); ++i) {
        const std::size_t at = dirBase + i * kEntrySize;
        if (i >= flat.size()) {
            Put32(out, at + 0x44, kNoStream);
            Put32(out, at + 0x48, kNoStream);
            Put32(out, at + 0x4C, kNoStream);
            continue;
        }
        const TFlat& e = flat[i];
        for (std::size_t k = 0; k < e.Name.size(); ++k)
            Put16(out, at + 2 * k, e.Name[k]);
        // The length is in bytes and counts the terminator, a zero already in the buffer: the 10
        // units of Root Entry give 22.
        Put16(out, at + 0x40, static_cast<std::uint16_t>(2 * (e.Name.size() + 1)));
        out[at + 0x42] = static_cast<char>(e.Type);
        out[at + 0x43] = static_cast<char>(e.Color);
        Put32(out, at + 0x44, e.Left);
        Put32(out, at + 0x48, e.Right);
        Put32(out, at + 0x4C, e.Child);
        Put32(out, at + 0x74, e.Type == kTypeStorage ? 0 : e.Start);
        Put32(out, at + 0x78, static_cast<std::uint32_t>(e.Size));
    }

    // Allocation table.
    for (std::size_t i = 0; i < fat.size(); ++i)
        Put32(out, sectorAt(fatStart + static_cast<std::uint32_t>(i / (kSector / 4))) + 4 * (i % (kSector / 4)),
              fat[i]);
    return out;
}

// --- reader ------------------------------------------------------------------

namespace {

class TReader {
public:
    TReader(std::string_view ABytes, TCFileErrorCode ADocumentError) : FIn(ABytes), FDocError(ADocumentError) {}

    std::vector<TElement> Read() {
        ReadHeader();
        ReadFat();
        ReadDirectory();
        const TEntry& root = FEntries[0];
        if (root.Type != kTypeRoot)
            Fail();
        // Loaded before any stream is read, because Follow copies small streams out of it and
        // takes the range of valid mini sectors from its size.
        if (root.Size > 0)
            FMiniStream = Follow(root.Start, root.Size, FFat, FSectorSize, FDocError, false);
        if (FFirstMiniFat != kEndOfChain) {
            const std::string table = Follow(FFirstMiniFat, 0, FFat, FSectorSize, FDocError, true);
            for (std::size_t at = 0; at + 4 <= table.size(); at += 4)
                FMiniFat.push_back(Get32(table, at));
        }
        // The root counts as visited from the start, so a link back to it is refused like any
        // repeated entry.
        FVisited.assign(FEntries.size(), false);
        FVisited[0] = true;
        return Children(root.Child, 0);
    }

private:
    struct TEntry {
        std::u16string Name;
        std::uint8_t Type = kTypeUnknown;
        std::uint32_t Left = kNoStream, Right = kNoStream, Child = kNoStream;
        std::uint32_t Start = kEndOfChain;
        std::uint64_t Size = 0;
    };

    [[noreturn]] void Fail(TCFileErrorCode ACode) const { throw ECFileError(ACode); }
    [[noreturn]] void Fail() const { Fail(FDocError); }

    void ReadHeader() {
        if (FIn.size() < kSector || std::memcmp(FIn.data(), kSignature, sizeof kSignature) != 0)
            Fail();
        const std::uint16_t major = Get16(FIn, 0x1A);
        const std::uint16_t shift = Get16(FIn, 0x1E);
        if (Get16(FIn, 0x1C) != 0xFFFE || Get16(FIn, 0x20) != 6 || Get32(FIn, 0x38) != kMiniCutoff)
            Fail();
        if (!(major == 3 && shift == 9) && !(major == 4 && shift == 12))
            Fail();
        FVersion = major;
        FSectorSize = std::size_t{1} << shift;
        // The header fills one whole sector, also in version 4, and FSectorCount leaves it out:
        // 1300 bytes with 512-byte sectors round up to 3 and give 2.
        if (FIn.size() < FSectorSize)
            Fail();
        // A last sector cut short reads as if padded with zeros.
        FSectorCount = CeilDiv(FIn.size(), FSectorSize) - 1;
        FFatSectors = Get32(FIn, 0x2C);
        FFirstDir = Get32(FIn, 0x30);
        FFirstMiniFat = Get32(FIn, 0x3C);
        FFirstDifat = Get32(FIn, 0x44);
        FDifatSectors = Get32(FIn, 0x48);
        if (FFatSectors > FSectorCount || FDifatSectors > FSectorCount)
            Fail();
    }

    // The sector's bytes (zeros past the end of the input).
    std::string Sector(std::uint32_t ASector) const {
        if (ASector >= FSectorCount)
            Fail();
        // The check above puts this offset below the input's size, so the subtraction cannot wrap
        // and at least one byte is copied.
        const std::size_t at = (static_cast<std::size_t>(ASector) + 1) * FSectorSize;
        std::string s(FSectorSize, '\0');
        const std::size_t n = std::min(FSectorSize, FIn.size() - at);
        std::memcpy(s.data(), FIn.data() + at, n);
        return s;
    }

    // Collects the table's sector numbers from the header, then from the DIFAT sectors, and loads
    // those sectors in that order. Entry n of FFat is then the successor of sector n.
    void ReadFat() {
        std::vector<std::uint32_t> fatSectors;
        for (std::size_t i = 0; i < kHeaderDifat && fatSectors.size() < FFatSectors; ++i)
            fatSectors.push_back(Get32(FIn, 0x4C + 4 * i));
        std::uint32_t next = FFirstDifat;
        // Limited by the two counts and not by an end mark, so a DIFAT chain that loops still
        // stops.
        for (std::uint32_t d = 0; d < FDifatSectors && fatSectors.size() < FFatSectors; ++d) {
            const std::string s = Sector(next);
            for (std::size_t i = 0; i + 4 < FSectorSize && fatSectors.size() < FFatSectors; i += 4)
                fatSectors.push_back(Get32(s, i));
            next = Get32(s, FSectorSize - 4);
        }
        if (fatSectors.size() != FFatSectors)
            Fail();
        FFat.reserve(fatSectors.size() * FSectorSize / 4);
        for (const std::uint32_t f : fatSectors) {
            const std::string s = Sector(f);
            for (std::size_t i = 0; i < FSectorSize; i += 4)
                FFat.push_back(Get32(s, i));
        }
    }

    // The bytes of a chain in ATable (the allocation table over sectors of
    // AUnit bytes, or the mini table over the mini stream): ASize of them,
    // or the whole chain when AWhole.
    std::string Follow(std::uint32_t AStart, std::uint64_t ASize, const std::vector<std::uint32_t>& ATable,
                       std::size_t AUnit, TCFileErrorCode AError, bool AWhole) {
        // The table is recognised by its address, so callers must pass FMiniFat itself, not a
        // copy.
        const bool mini = &ATable == &FMiniFat;
        const std::size_t units = mini ? FMiniStream.size() / kMiniSector : FSectorCount;
        // Refuses a size that all units together could not hold, before reserve asks for that much
        // memory.
        if (!AWhole && ASize > static_cast<std::uint64_t>(units) * AUnit)
            Fail(AError);
        // A sector met twice means the chain loops.
        std::vector<bool>& seen = mini ? FSeenMini : FSeen;
        // The marks are shared between calls and are false on entry, because the loop at the end
        // clears those of the chain, also before a failure is thrown.
        seen.resize(units);
        std::vector<std::uint32_t> chain;
        std::string out;
        if (!AWhole)
            out.reserve(static_cast<std::size_t>(ASize));
        bool failed = false;
        // With a size given, the loop stops once enough bytes are read and does not look for the
        // end mark. A chain that ends too early fails, as the mark is above kMaxRegSect. Size 0
        // reads nothing and ignores AStart.
        for (std::uint32_t s = AStart; AWhole || out.size() < ASize; s = ATable[s]) {
            if (s == kEndOfChain && AWhole)
                break;
            if (s > kMaxRegSect || s >= units || s >= ATable.size() || seen[s]) {
                failed = true;
                break;
            }
            seen[s] = true;
            chain.push_back(s);
            if (mini)
                out.append(FMiniStream, static_cast<std::size_t>(s) * kMiniSector, kMiniSector);
            else
                out += Sector(s);
        }
        for (const std::uint32_t s : chain)
            seen[s] = false;
        if (failed)
            Fail(AError);
        // Units are read whole: a stream of 130 bytes reads three mini sectors, 192 bytes, and is
        // cut back here.
        if (!AWhole)
            out.resize(static_cast<std::size_t>(ASize));
        return out;
    }

    void ReadDirectory() {
        const std::string dir = Follow(FFirstDir, 0, FFat, FSectorSize, FDocError, true);
        for (std::size_t at = 0; at + kEntrySize <= dir.size(); at += kEntrySize) {
            TEntry e;
            const std::uint16_t nameBytes = Get16(dir, at + 0x40);
            e.Type = static_cast<std::uint8_t>(dir[at + 0x42]);
            if (e.Type != kTypeUnknown) {
                if (nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0)
                    Fail();
                for (std::size_t k = 0; k + 1 < nameBytes / 2u; ++k)
                    e.Name.push_back(static_cast<char16_t>(Get16(dir, at + 2 * k)));
            }
            e.Left = Get32(dir, at + 0x44);
            e.Right = Get32(dir, at + 0x48);
            e.Child = Get32(dir, at + 0x4C);
            e.Start = Get32(dir, at + 0x74);
            e.Size = Get32(dir, at + 0x78);
            // Version 3 keeps the size in 32 bits; its high half is not read.
            if (FVersion == 4)
                e.Size |= static_cast<std::uint64_t>(Get32(dir, at + 0x7C)) << 32;
            // Unused entries are kept too, since the directory's links are positions and have to
            // match FEntries.
            FEntries.push_back(std::move(e));
        }
        if (FEntries.empty())
            Fail();
    }

    // The members of the sibling tree whose top is ATop, in order.
    std::vector<TElement> Children(std::uint32_t ATop, int ADepth) {
        // Deeper nesting than any real document has is refused, so that a
        // crafted one cannot exhaust the stack.
        if (ADepth > 64)
            Fail(ECFILE_OPEN_STORAGE);
        std::vector<TElement> out;
        std::vector<std::uint32_t> pending;
        std::uint32_t at = ATop;
        // In-order walk with an explicit stack.
        while (at != kNoStream || !pending.empty()) {
            while (at != kNoStream) {
                // The range is tested before FVisited is indexed. An entry reached twice, by a
                // loop or from a second parent, is refused, so the whole walk visits at most
                // FEntries.size() entries. At the top level the document's error is raised, deeper
                // down the storage's.
                if (at >= FEntries.size() || FVisited[at])
                    Fail(ADepth == 0 ? FDocError : ECFILE_OPEN_STORAGE);
                FVisited[at] = true;
                pending.push_back(at);
                at = FEntries[at].Left;
            }
            const std::uint32_t id = pending.back();
            pending.pop_back();
            // Stays valid across the recursive call, because FEntries no longer grows once the
            // walk has begun.
            const TEntry& e = FEntries[id];
            if (e.Type == kTypeStorage) {
                TElement el;
                el.Name = e.Name;
                el.IsStorage = true;
                el.Children = Children(e.Child, ADepth + 1);
                out.push_back(std::move(el));
            } else if (e.Type == kTypeStream) {
                // Chains of a sound document never share sectors, so its
                // streams together hold no more than the document; shared
                // chains could otherwise multiply the memory read.
                FStreamBytes += e.Size;
                if (FStreamBytes > FIn.size() + FMiniStream.size())
                    Fail(ECFILE_OPEN_STREAM);
                TElement el;
                el.Name = e.Name;
                el.Data = e.Size < kMiniCutoff
                              ? Follow(e.Start, e.Size, FMiniFat, kMiniSector, ECFILE_OPEN_STREAM, false)
                              : Follow(e.Start, e.Size, FFat, FSectorSize, ECFILE_OPEN_STREAM, false);
                out.push_back(std::move(el));
            }
            at = e.Right;
        }
        return out;
    }

    std::string_view FIn;
    TCFileErrorCode FDocError;
    int FVersion = 3;
    std::size_t FSectorSize = kSector;
    std::size_t FSectorCount = 0;
    std::uint32_t FFatSectors = 0, FFirstDir = 0, FFirstMiniFat = 0, FFirstDifat = 0, FDifatSectors = 0;
    std::vector<std::uint32_t> FFat;
    std::vector<std::uint32_t> FMiniFat;
    std::string FMiniStream;
    std::vector<TEntry> FEntries;
    std::vector<bool> FVisited;
    std::vector<bool> FSeen, FSeenMini;
    std::uint64_t FStreamBytes = 0;
};

}  // namespace

std::vector<TElement> ReadDocument(std::string_view ABytes, TCFileErrorCode ADocumentError) {
    return TReader(ABytes, ADocumentError).Read();
}

}  // namespace xls::cfb
