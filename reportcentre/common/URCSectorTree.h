#pragma once

#include <string>
#include <vector>

#include "reportcentre/common/URCSectorHelper.h"
#include "reportcentre/layout/URCFormInfo.h"

class IZrCache;

// The sector check tree of the report centre's main frame: which sectors
// each topic type offers (system sectors of its market and the user's, or
// the sectors under a named root), the fund sectors' securities loaded on
// demand, and the checked sectors as the text a report runs for. Qt-free
// over a check-tree target the frame adapts its tree to.
namespace reportcentre {

enum class TURCCheckState { Unchecked, Checked, Partial };

class TURCSectorTree : public TZrURCCheckTree {
public:
    virtual std::string Caption(Node ANode) const = 0;
    // The children of a node (null: the top level), in order.
    virtual std::vector<Node> Children(Node ANode) const = 0;
    virtual TURCCheckState State(Node ANode) const = 0;
    // APropagate: the children take the state, and the parents follow.
    virtual void SetState(Node ANode, TURCCheckState AState, bool APropagate) = 0;
    virtual void Expand(Node ANode) = 0;
    // A security node's code; empty for a sector node.
    virtual std::string Code(Node ANode) const = 0;
    virtual Node AddSecurity(Node AParent, const std::string& ACaption, const std::string& ACode) = 0;
    // Whether the node shows an expand button without children yet.
    virtual void SetHasChildrenMark(Node ANode, bool AValue) = 0;
};

class TZrAddInSectorHelper : public TZrBaseURCSectorHelper {
public:
    explicit TZrAddInSectorHelper(IZrCache* ACache) : FCache(ACache) {}
    void FillStockSectorTree(TZrURCCheckTree& ATree) override;
    void FillFundManagerSectorTree(TZrURCCheckTree& ATree) override;
    void FillFundSectorTree(TZrURCCheckTree& ATree) override;
    void FillBondSectorTree(TZrURCCheckTree& ATree) override;
    void FillHKSectorTree(TZrURCCheckTree& ATree) override;
    void FillHKWarrantSectorTree(TZrURCCheckTree& ATree) override;
    void FillTWSectorTree(TZrURCCheckTree& ATree) override;
    void FillYGSMSectorTree(TZrURCCheckTree& ATree) override;
    void FillBrokersSectorTree(TZrURCCheckTree& ATree) override;

private:
    IZrCache* FCache;
};

// Clears the tree and fills it for the topic type (empty for types without
// sectors).
void FillSectorTreeByFrameType(IZrCache* ACache, TURCSectorTree& ATree, layout::TURCFrameType AType);
// A fund sector node's securities (funds "J" and "OF" only), below it or,
// for a sector of sectors, below its empty children.
void FillFundNodeSecurities(IZrCache* ACache, TURCSectorTree& ATree, TZrURCCheckTree::Node ANode);
// Whether a fund sector node has had its securities loaded.
bool FundNodeLoaded(const TURCSectorTree& ATree, TZrURCCheckTree::Node ANode);
// The checked nodes in tree order joined by ",": the codes of the
// securities for funds, else the captions (user sectors with ".U").
std::string GetCheckedSectorText(IZrCache* ACache, const TURCSectorTree& ATree, layout::TURCFrameType AType);

}  // namespace reportcentre
