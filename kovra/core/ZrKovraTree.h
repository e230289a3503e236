#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The indicator tree file: a catalogue of folders and indicators whose
// names are compressed per group of 5000 nodes (TKovraCompressHelper), read
// into a TKovraTree that decodes a name only when it is shown.
namespace kovra {

inline constexpr std::uint32_t kNodesPerStringTable = 5000;
inline constexpr std::uint32_t kMaxStringTables = 32;
inline constexpr int kUserDataDBId = 99;

struct TKovraRawData {
    std::uint16_t NodeBitsSize = 0;
    std::string NodeName;  // GetByteCountOfBits(NodeBitsSize) bytes
};

// The properties record the workspace fetches for a node: its description
// and the day numbers of its observations' range, which data requests renew.
struct TKovraNodeProps {
    std::string Description;
    std::uint16_t BeginDate = 0;
    std::uint16_t EndDate = 0;
};

struct TKovraTreeNode {
    std::unique_ptr<TKovraRawData> PData;
    std::unique_ptr<TKovraNodeProps> PProps;
    std::int64_t ParentId = 0;
    std::int64_t Id = 0;
    std::uint8_t STIndex = 0;
    std::uint8_t PFlags = 0;  // 16 for a folder, +1 once its children are bound
};

std::unique_ptr<TKovraTreeNode> CloneKovraTreeNode(const TKovraTreeNode* APNode);

// Phrases of one string table by code: key = length << 32 | code.
using TKovraStringTable = std::unordered_map<std::uint64_t, std::string>;
inline std::uint64_t KovraCodeKey(std::uint32_t ALength, std::uint32_t ACode) {
    return (static_cast<std::uint64_t>(ALength) << 32) | ACode;
}

class TKovraTree {
public:
    static std::filesystem::path GetFileName(const std::filesystem::path& APath, int ADBId, int ALangId);
    static std::filesystem::path GetZipFileName(const std::filesystem::path& APath, int ADBId, int ALangId);

    // The first node with that id, or null.
    TKovraTreeNode* FindANode(std::uint32_t ANodeId) const;

    TKovraTreeNode RootNode;
    std::vector<std::unique_ptr<TKovraTreeNode>> Nodes;
    std::vector<TKovraStringTable> StringTables;  // phrases as code page 936 bytes
    std::int32_t DBId = 0;
    std::int32_t Language = 2052;
    double TimeStamp = 0;
    std::uint32_t OwnerID = 0;
};

// A node the writer takes: name in UTF-8 (at most 200 code page 936 bytes are kept).
struct TKovraWriterNode {
    std::string Name;
    std::uint32_t Id = 0;
    std::uint32_t ParentId = 0;
    bool IsFolder = false;
};

class TKovraTreeSerializer {
public:
    std::vector<TKovraWriterNode> TreeNodes;

    // The tree file of TreeNodes stamped ATimeStamp (days since 1899-12-30).
    // Throws core's Exception for more than 160000 nodes or a parent id of
    // 25 bits or more.
    std::string Serialize(bool IsChinese, double ATimeStamp) const;

    // Fills ATree from a tree file and returns true; returns false, setting
    // only ATree.TimeStamp, when the file's stamp equals ACompareTimeStamp.
    // A damaged file throws EReadError and leaves ATree as it was.
    static bool Deserialize(TKovraTree& ATree, std::string_view AStream, double ACompareTimeStamp);
};

std::unique_ptr<TKovraTree> LoadKovraTreeFromStream(std::string_view AStream, double ACompareTimeStamp);
// Throws EReadError for anything but a zip archive holding a tree file.
std::unique_ptr<TKovraTree> LoadKovraTreeFromZipStream(std::string_view AZipStream, double ACompareTimeStamp);

struct TKovraUtil {
    // The node's name in UTF-8; empty when nothing applies.
    static std::string GetNodeName(const TKovraTree& ATree, const TKovraTreeNode* APNode);
};

}  // namespace kovra
