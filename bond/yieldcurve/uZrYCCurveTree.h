#pragma once

// The curve tree the bond service delivers: its node records and the
// binary stream they come in (the first entry of the tree archive). The
// stream is untrusted: its count and text lengths are bounded by the bytes
// left, and a short stream keeps the records read. Any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bond::yieldcurve {

enum class TYCNodeType : std::uint8_t { yntRiskGroup, yntBondCurve };
enum class TYCModelType : std::uint8_t {
    ymtNone,
    ymtTermStructure,
    ymtReturnRate,
    ymtFutureRate,
    ymtOTR,
    ymtOTRKeyYear
};

struct BondCurveCfgNode {
    std::string NodeID, NodeName;
    TYCNodeType NodeType = TYCNodeType::yntRiskGroup;
    TYCModelType ModelType = TYCModelType::ymtNone;
    std::string ParentID, RiskProperty, RelatCurveID;
    std::int32_t Order = 0;
    std::int32_t Status = 0;
};
using ArrayOfBondCurveCfgNode = std::vector<BondCurveCfgNode>;

// The model type ID of a node's model ("" for none).
const char* ModelTypeID(TYCModelType AType);

// Reads the stream: a 4-byte header, the count N, N records (texts as a
// 32-bit byte count and code page 936 bytes, ending at a zero byte). False
// with the reason when it ends early or a count cannot be; ANodes then holds
// what was read.
bool ReadCurveTreeNodes(std::string_view AStream, ArrayOfBondCurveCfgNode& ANodes, std::string& AError);

// The shape of the tree the nodes build, found in linear time without
// recursion: each node's parent is the first node whose NodeID equals its
// ParentID without regard to case, -1 for the top level (no such node, the
// node itself, or the last node of a cycle of parents in the array's order,
// whose link would close the cycle).
std::vector<int> CurveTreeParents(const ArrayOfBondCurveCfgNode& ANodes);
// The levels of that tree: 1 when every node is at the top, 0 for none.
int CurveTreeDepth(const std::vector<int>& AParents);

}  // namespace bond::yieldcurve
