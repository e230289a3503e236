/*
 * Writes and reads the indicator tree file and decodes its names. Serialize gives each group of
 * 5000 nodes its own TKovraCompressHelper, then writes the header, one phrase table per group and
 * the node records. Deserialize reads the same sequence but keeps every name as packed bits, which
 * GetNodeName later decodes with the table the node's STIndex points to, so Nodes and StringTables
 * must stay together. Numbers are stored low byte first, except phrase codes, which go high byte
 * first.
 */
#include "kovra/core/ZrKovraTree.h"

#include <algorithm>
#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraCompress.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// Size 4, one byte, time stamp 8, node count 4 and table count 1 make 18.
constexpr std::size_t kHeaderSize = 18;
// One 16-bit count for each of 24 slots.
constexpr std::size_t kCountBlockSize = 48;
// Marks a code length that no phrase uses; the reader treats a count of 0 the same way.
constexpr std::uint16_t kNoCodes = 0xFFFF;

void put8(std::string& out, std::uint8_t v) { out += static_cast<char>(v); }
void put16(std::string& out, std::uint16_t v) {
    put8(out, static_cast<std::uint8_t>(v & 0xFF));
    put8(out, static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so 0x12345678 becomes 78 56 34 12.
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
// Overwrites two bytes already in the string; at + 1 must lie inside it, as the index is not
// checked.
void set16(std::string& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8);
}

[[noreturn]] void damaged(const std::string& why) { throw EReadError("Damaged indicator tree file: " + why); }

}  // namespace

// Makes a deep copy, since the unique_ptr members rule out plain copying. Fields are copied one by
// one, so a field added to the node has to be added here or clones lose it.
std::unique_ptr<TKovraTreeNode> CloneKovraTreeNode(const TKovraTreeNode* APNode) {
    if (!APNode)
        return nullptr;
    auto copy = std::make_unique<TKovraTreeNode>();
    copy->ParentId = APNode->ParentId;
    copy->Id = APNode->Id;
    copy->STIndex = APNode->STIndex;
    copy->PFlags = APNode->PFlags;
    if (APNode->PData)
        copy->PData = std::make_unique<TKovraRawData>(*APNode->PData);
    if (APNode->PProps)
        copy->PProps = std::make_unique<TKovraNodeProps>(*APNode->PProps);
    return copy;
}

std::filesystem::path TKovraTree::GetFileName(const std::filesystem::path& APath, int ADBId, int ALangId) {
    return APath / ("Kovra" + std::to_string(ADBId) + (ALangId == 2052 ? ".chs" : ".enu"));
}

std::filesystem::path TKovraTree::GetZipFileName(const std::filesystem::path& APath, int ADBId, int ALangId) {
    return APath / ("Kovra" + std::to_string(ADBId) + (ALangId == 2052 ? ".chs.zip" : ".enu.zip"));
}

// Scans the list from the start, so a lookup for every node costs quadratic time. RootNode is not
// in Nodes and is not found here.
TKovraTreeNode* TKovraTree::FindANode(std::uint32_t ANodeId) const {
    for (const auto& n : Nodes)
        if (n->Id == static_cast<std::int64_t>(ANodeId))
            return n.get();
    return nullptr;
}

std::string TKovraTreeSerializer::Serialize(bool IsChinese, double ATimeStamp) const {
    const std::size_t count = TreeNodes.size();
    if (count > kNodesPerStringTable * kMaxStringTables)
        throw Exception("An indicator tree file holds at most 160000 nodes");
    // Rounds up: 5000 nodes need one table, 5001 need two, and none need zero, which leaves a file
    // of just the header.
    const std::size_t tables = (count + kNodesPerStringTable - 1) / kNodesPerStringTable;
    std::vector<TKovraCompressHelper> helpers(tables);
    for (std::size_t i = 0; i < count; ++i) {
        const TKovraWriterNode& node = TreeNodes[i];
        if (node.ParentId >= (1u << 25))
            throw Exception("A parent id of an indicator tree file has at most 25 bits");
        // Names go in by node order, so node 5003 becomes name 3 of helper 1, the same index
        // Encoded is asked for below.
        helpers[i / kNodesPerStringTable].AddName(
            platform::text::utf8ToCp936(platform::text::truncateCp936(node.Name, 200)));
    }
    // Building waits until every name is added, because a group's codes are made from all its
    // names.
    for (TKovraCompressHelper& h : helpers) {
        h.IsChinese = IsChinese;
        h.Build();
    }

    std::string out;
    put32(out, 0);  // the size, set at the end
    put8(out, 1);
    std::uint64_t stamp;
    // Copies the bits unchanged, so the reader's exact comparison of stamps can succeed.
    std::memcpy(&stamp, &ATimeStamp, 8);
    put32(out, static_cast<std::uint32_t>(stamp));
    put32(out, static_cast<std::uint32_t>(stamp >> 32));
    put32(out, static_cast<std::uint32_t>(count));
    put8(out, static_cast<std::uint8_t>(tables));

    for (const TKovraCompressHelper& h : helpers) {
        // Heaviest first; a stable sort by length keeps each length's run in
        // one piece, as the count block can only say how long each run is.
        std::vector<const TKovraPhrase*> phrases(h.SortList().rbegin(), h.SortList().rend());
        std::stable_sort(phrases.begin(), phrases.end(),
                         [](const TKovraPhrase* a, const TKovraPhrase* b) { return a->CodeLength < b->CodeLength; });
        // Remembers where the count block starts, as the run lengths are known only after the
        // phrases are written.
        const std::size_t block = out.size();
        // The slot for length 1 carries the total number of phrases instead of a run; the reader's
        // loop starts at length 2.
        put16(out, static_cast<std::uint16_t>(phrases.size()));
        for (int k = 1; k < 24; ++k)
            put16(out, kNoCodes);
        std::uint16_t run = 0;
        for (std::size_t i = 0; i < phrases.size(); ++i) {
            const TKovraPhrase& p = *phrases[i];
            const int bytes = GetByteCountOfBits(p.CodeLength);
            // High byte first: a 12-bit code 0xABC is written as 0A BC.
            for (int b = bytes - 1; b >= 0; --b)
                put8(out, static_cast<std::uint8_t>(p.Code >> (8 * b)));
            put8(out, static_cast<std::uint8_t>(p.Text.size()));
            out += p.Text;
            ++run;
            // Closes a run at the last phrase or before a change of length. The end test comes
            // first, so phrases[i + 1] is not read past the end.
            if (i + 1 == phrases.size() || phrases[i + 1]->CodeLength != p.CodeLength) {
                // For length 12 the slot is 22 bytes into the block.
                set16(out, block + 2 * static_cast<std::size_t>(p.CodeLength - 1), run);
                run = 0;
            }
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        const TKovraWriterNode& node = TreeNodes[i];
        put32(out, node.Id);
        // The group number stored here must be that of the helper used for the name below, as the
        // reader picks the table by it.
        put32(out, PackNameRef(node.ParentId, node.IsFolder, static_cast<std::uint32_t>(i / kNodesPerStringTable)));
        const TKovraEncodedName& name =
            helpers[i / kNodesPerStringTable].Encoded(static_cast<int>(i % kNodesPerStringTable));
        // The length is in bits because a name may end inside its last byte; the reader works out
        // the byte count from it.
        put16(out, name.BitCount);
        out += name.Bytes;
    }
    // The size counts the whole file, including these four bytes.
    const auto size = static_cast<std::uint32_t>(out.size());
    for (int k = 0; k < 4; ++k)
        out[static_cast<std::size_t>(k)] = static_cast<char>((size >> (8 * k)) & 0xFF);
    return out;
}

// Everything is parsed into local variables first, which is what leaves ATree untouched when
// damage is found halfway.
bool TKovraTreeSerializer::Deserialize(TKovraTree& ATree, std::string_view AStream, double ACompareTimeStamp) {
    TKovraLeReader r(AStream, 0, "Damaged indicator tree file");
    r.Need(kHeaderSize, 1, "header");
    r.U32("header");
    r.U8("header");
    // The two declarations are evaluated left to right, so lo takes the first four bytes.
    const std::uint64_t lo = r.U32("header"), hi = r.U32("header");
    const std::uint64_t bits = lo | (hi << 32);
    double stamp;
    std::memcpy(&stamp, &bits, 8);
    const std::uint32_t nodes = r.U32("header");
    const std::uint8_t tables = r.U8("header");
    // Comes before the tables are read, so an unchanged file costs no more than its header.
    if (stamp == ACompareTimeStamp) {
        ATree.TimeStamp = stamp;
        return false;
    }
    if (tables > kMaxStringTables)
        damaged(std::to_string(tables) + " string tables");
    std::vector<TKovraStringTable> stringTables(tables);
    for (TKovraStringTable& table : stringTables) {
        r.Need(kCountBlockSize, 1, "string table");
        std::uint16_t counts[24];
        for (std::uint16_t& c : counts)
            c = r.U16("string table");
        for (int length = 2; length <= 24; ++length) {
            const std::uint16_t c = counts[length - 1];
            if (c == 0 || c == kNoCodes)
                continue;
            const auto codeBytes = static_cast<std::size_t>(GetByteCountOfBits(length));
            // A phrase takes at least its code and a length byte: ten phrases with 12-bit codes
            // need 30 bytes or more.
            r.Need(static_cast<std::size_t>(c), codeBytes + 1, "phrase");
            for (std::uint16_t k = 0; k < c; ++k) {
                std::uint32_t code = 0;
                for (char b : r.Bytes(codeBytes, "phrase code"))
                    code = (code << 8) | static_cast<unsigned char>(b);
                // With length 12, 0x1ABC leaves 1 after the shift and is refused. Lengths stop at
                // 24, so the shift stays defined for 32 bits.
                if (code >> length)
                    damaged("a phrase code wider than its length");
                const std::uint8_t n = r.U8("phrase length");
                table[KovraCodeKey(static_cast<std::uint32_t>(length), code)] = std::string(r.Bytes(n, "phrase"));
            }
        }
    }
    // Every node record takes at least 10 bytes: a count beyond that is damage, not a reason to reserve.
    if (static_cast<std::uint64_t>(nodes) * 10 > r.Left())
        damaged(std::to_string(nodes) + " nodes in " + std::to_string(r.Left()) + " bytes");
    std::vector<std::unique_ptr<TKovraTreeNode>> list;
    list.reserve(nodes);
    for (std::uint32_t i = 0; i < nodes; ++i) {
        auto node = std::make_unique<TKovraTreeNode>();
        node->Id = r.U32("node");
        const TNameRef ref = UnpackNameRef(r.U32("node"));
        node->ParentId = ref.Value;
        node->STIndex = static_cast<std::uint8_t>(ref.Table);
        // A folder starts as 16 with the +1 still to come; any other node starts as 1 and so
        // already reads as bound.
        node->PFlags = ref.Flag ? 16 : 1;
        node->PData = std::make_unique<TKovraRawData>();
        node->PData->NodeBitsSize = r.U16("node");
        node->PData->NodeName =
            std::string(r.Bytes(static_cast<std::size_t>(GetByteCountOfBits(node->PData->NodeBitsSize)), "node name"));
        list.push_back(std::move(node));
    }
    ATree.TimeStamp = stamp;
    ATree.StringTables = std::move(stringTables);
    // Frees the old nodes, so pointers got earlier from FindANode no longer hold. RootNode, DBId,
    // Language and OwnerID stay as they were.
    ATree.Nodes = std::move(list);
    return true;
}

// The result of Deserialize is dropped: with equal stamps the caller gets a tree that has only
// TimeStamp set, not a null pointer.
std::unique_ptr<TKovraTree> LoadKovraTreeFromStream(std::string_view AStream, double ACompareTimeStamp) {
    auto tree = std::make_unique<TKovraTree>();
    TKovraTreeSerializer::Deserialize(*tree, AStream, ACompareTimeStamp);
    return tree;
}

std::unique_ptr<TKovraTree> LoadKovraTreeFromZipStream(std::string_view AZipStream, double ACompareTimeStamp) {
    // The unzipped string is a temporary that lives until the call returns, which is enough
    // because the tree copies the bytes it keeps.
    return LoadKovraTreeFromStream(UnZipStreamFirstEntry(AZipStream), ACompareTimeStamp);
}

std::string TKovraUtil::GetNodeName(const TKovraTree& ATree, const TKovraTreeNode* APNode) {
    if (!APNode)
        return {};
    // Trees of this database take the name from the node's properties, which may not be there yet;
    // the result is then empty.
    if (ATree.DBId == kUserDataDBId)
        return APNode->PProps ? APNode->PProps->Description : std::string();
    if (APNode->STIndex >= ATree.StringTables.size() || !APNode->PData)
        return {};
    const TKovraStringTable& table = ATree.StringTables[APNode->STIndex];
    const TKovraRawData& raw = *APNode->PData;
    // Takes the smaller of the two, so a bit count larger than the stored bytes cannot lead past
    // the end: 12 bits claimed over one byte reads 8.
    const std::size_t bitCount = std::min<std::size_t>(raw.NodeBitsSize, raw.NodeName.size() * 8);
    std::string name;
    std::uint32_t n = 0, v = 0;
    for (std::size_t i = 0; i < bitCount; ++i) {
        // Bits run from the high end of each byte: bit 10 is in byte 1, shifted down by 5.
        const unsigned bit = (static_cast<unsigned char>(raw.NodeName[i / 8]) >> (7 - i % 8)) & 1u;
        ++n;
        v = (v << 1) | bit;
        // The first match ends a phrase, which relies on no code being the start of another. With
        // 10 for A and 110 for B, the bits 10110 match at length 2, start again and match at
        // length 3, giving AB. The length is part of the key, so 01 and 001 stay apart.
        auto it = table.find(KovraCodeKey(n, v));
        if (it != table.end()) {
            name += it->second;
            n = v = 0;
        } else if (n >= 24) {
            break;  // no code is longer: the rest cannot decode
        }
    }
    // Converts the joined bytes in one go, so the result does not depend on phrases ending at a
    // character boundary. Bits left over without a match add nothing.
    return platform::text::cp936ToUtf8(name);
}

}  // namespace kovra
