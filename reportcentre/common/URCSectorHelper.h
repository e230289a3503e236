#pragma once

// The base of the objects that fill the report centre's sector check trees,
// one filler a report universe. The add-in's sector filler implements them;
// the base only clears a tree, letting the filler free what it hung on each
// node first.

#include "core/sector/uZrToolsSector.h"

#include <vector>

namespace reportcentre {

// A check tree the fillers fill: the sector tree target, plus its nodes.
class TZrURCCheckTree : public core::TZrSectorTreeTarget {
public:
    // Every node of the tree, each once.
    virtual std::vector<Node> AllNodes() const = 0;
};

class TZrBaseURCSectorHelper {
public:
    virtual ~TZrBaseURCSectorHelper() = default;

    // What the filler keeps of a node goes before the node does.
    virtual void ReleaseNode(TZrURCCheckTree::Node ANode) { (void)ANode; }
    virtual void FillStockSectorTree(TZrURCCheckTree& ATree) = 0;
    virtual void FillFundManagerSectorTree(TZrURCCheckTree& ATree) = 0;
    virtual void FillFundSectorTree(TZrURCCheckTree& ATree) = 0;
    virtual void FillBondSectorTree(TZrURCCheckTree& ATree) = 0;
    virtual void FillHKSectorTree(TZrURCCheckTree& ATree) = 0;
    virtual void FillHKWarrantSectorTree(TZrURCCheckTree& ATree) = 0;
    virtual void FillTWSectorTree(TZrURCCheckTree& ATree) = 0;
    virtual void FillYGSMSectorTree(TZrURCCheckTree& ATree) = 0;
    virtual void FillBrokersSectorTree(TZrURCCheckTree& ATree) = 0;

    // Releases every node, then empties the tree.
    void ClearNodes(TZrURCCheckTree& ATree);
};

}  // namespace reportcentre
