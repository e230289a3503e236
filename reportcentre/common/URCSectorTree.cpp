/*
 * Fills the sector check tree for a topic type and turns its checked nodes into the text a report
 * runs for. FillSectorTreeByFrameType clears the tree and picks one filler method, which loads
 * sectors from the cache and then checks a default sector. Fund sectors differ: their securities
 * become nodes of their own, added by FillFundNodeSecurities, and GetCheckedSectorText takes codes
 * from those nodes instead of sector captions. The tree itself holds the state shared by these
 * steps, so filling has to come before checking and checking before reading.
 */
#include "reportcentre/common/URCSectorTree.h"

#include <algorithm>
#include <functional>

#include "core/contracts/ICache.h"
#include "core/sector/uZrToolsSector.h"
#include "platform/text/Text.h"

namespace reportcentre {

using namespace layout;
using Node = TZrURCCheckTree::Node;

namespace {

// Null when the target is a plain check tree without states and captions; callers then skip the
// default check, or the whole fill.
TURCSectorTree* AsSectorTree(TZrURCCheckTree& ATree) { return dynamic_cast<TURCSectorTree*>(&ATree); }

// The first node expanded; its children named ADefault checked, itself
// then partly checked (plain state changes).
void CheckDefault(TURCSectorTree& ATree, const std::string& ADefault) {
    const std::vector<Node> top = ATree.Children(nullptr);
    if (top.empty())
        return;
    ATree.Expand(top.front());
    for (Node child : ATree.Children(top.front()))
        if (platform::text::asciiEqualNoCase(ATree.Caption(child), ADefault)) {
            // Neither change propagates: spreading from the parent would touch all its children,
            // and spreading from the child would recompute the parent. If no child has the default
            // name, the first node is expanded but nothing gets checked.
            ATree.SetState(top.front(), TURCCheckState::Partial, false);
            ATree.SetState(child, TURCCheckState::Checked, false);
        }
}

void FillMarket(IZrCache* ACache, TZrURCCheckTree& ATree, TZrBaseSectorCategory ACategory, const char* ADefault) {
    TURCSectorTree* tree = AsSectorTree(ATree);
    if (!ACache || !tree)
        return;
    TZrSectorTools::FillSystemSectorTree(
        ACache, ATree, core::SectorCategoryBit(ACategory) | core::SectorCategoryBit(bscUserDefined), false);
    // Has to follow the fill, since the default is searched among the nodes just added.
    CheckDefault(*tree, ADefault);
}

// A top-level node named after the root, the root's sector (or only its
// sub-sectors) below it.
void FillNamedRoot(IZrCache* ACache, TZrURCCheckTree& ATree, const char* ARoot, bool ASelf) {
    if (!ACache)
        return;
    // The root node is added before the sector is looked up, so it stays in the tree, without
    // children, when the cache does not know the sector.
    const Node root = ATree.AddChild(nullptr, ARoot);
    const ZrPtr<IZrSector> sector = ACache->GetSector(ARoot);
    if (sector)
        TZrSectorTools::FillSectorTree(sector.get(), root, ATree, ASelf);
}

// Searches the children of the first top-level node, not the top level itself. Null when there is
// no match; of several matches the last one wins.
Node FindTopLevelChild(const TURCSectorTree& ATree, const std::string& ACaption) {
    const std::vector<Node> top = ATree.Children(nullptr);
    Node found = nullptr;
    if (!top.empty())
        for (Node child : ATree.Children(top.front()))
            if (platform::text::asciiEqualNoCase(ATree.Caption(child), ACaption))
                found = child;
    return found;
}

// Visits a parent before its children, in tree order; a null parent starts at the top level and is
// not itself visited. The children are read after the visit, so nodes added below the visited one
// are walked too.
void WalkNodes(const TURCSectorTree& ATree, Node AParent, const std::function<void(Node)>& AVisit) {
    for (Node child : ATree.Children(AParent)) {
        AVisit(child);
        WalkNodes(ATree, child, AVisit);
    }
}

}  // namespace

void TZrAddInSectorHelper::FillStockSectorTree(TZrURCCheckTree& ATree) {
    FillMarket(FCache, ATree, bscEquity, "全部A股");
}
void TZrAddInSectorHelper::FillBondSectorTree(TZrURCCheckTree& ATree) {
    FillMarket(FCache, ATree, bscBond, "全部市场债券");
}
void TZrAddInSectorHelper::FillHKSectorTree(TZrURCCheckTree& ATree) {
    FillMarket(FCache, ATree, bscHongKong, "全部港股");
}
void TZrAddInSectorHelper::FillTWSectorTree(TZrURCCheckTree& ATree) { FillMarket(FCache, ATree, bscTW, "全部台股"); }

void TZrAddInSectorHelper::FillFundManagerSectorTree(TZrURCCheckTree& ATree) {
    FillNamedRoot(FCache, ATree, "管理公司类", true);
    // With a null cache FillNamedRoot adds nothing, so the tree may be empty here and front()
    // needs the check. The root itself is the default choice, and its children keep their state.
    if (TURCSectorTree* tree = AsSectorTree(ATree); tree && !tree->Children(nullptr).empty()) {
        tree->SetState(tree->Children(nullptr).front(), TURCCheckState::Checked, false);
        tree->Expand(tree->Children(nullptr).front());
    }
}
void TZrAddInSectorHelper::FillHKWarrantSectorTree(TZrURCCheckTree& ATree) {
    FillNamedRoot(FCache, ATree, "港股权证类", true);
    if (TURCSectorTree* tree = AsSectorTree(ATree))
        CheckDefault(*tree, "[HK]衍生权证");
}
void TZrAddInSectorHelper::FillYGSMSectorTree(TZrURCCheckTree& ATree) {
    FillNamedRoot(FCache, ATree, "阳光私募类", true);
    if (TURCSectorTree* tree = AsSectorTree(ATree))
        CheckDefault(*tree, "全部(阳光私募)");
}
void TZrAddInSectorHelper::FillBrokersSectorTree(TZrURCCheckTree& ATree) {
    // Passing false puts the sub-sectors directly below the root node. CheckDefault looks just one
    // level below the first node, so the default has to be found there.
    FillNamedRoot(FCache, ATree, "券商集合理财类", false);
    if (TURCSectorTree* tree = AsSectorTree(ATree))
        CheckDefault(*tree, "全部(券商集合理财)");
}

void TZrAddInSectorHelper::FillFundSectorTree(TZrURCCheckTree& ATree) {
    TURCSectorTree* tree = AsSectorTree(ATree);
    if (!FCache || !tree)
        return;
    TZrSectorTools::FillSystemSectorTree(
        FCache, ATree, core::SectorCategoryBit(bscFund) | core::SectorCategoryBit(bscUserDefined), false);
    // Every sector shows its expand button: the securities come on demand.
    WalkNodes(*tree, nullptr, [&](Node ANode) { tree->SetHasChildrenMark(ANode, true); });
    const std::vector<Node> top = tree->Children(nullptr);
    if (top.empty())
        return;
    tree->Expand(top.front());
    // Both names are tried independently; one that is absent is skipped and the other still gets
    // checked.
    for (const char* name : {"全部基金", "正在发行基金"}) {
        const Node found = FindTopLevelChild(*tree, name);
        if (!found)
            continue;
        tree->SetState(top.front(), TURCCheckState::Partial, false);
        tree->SetState(found, TURCCheckState::Checked, false);
        // Loaded at once instead of on demand: for funds GetCheckedSectorText collects codes of
        // security nodes, so a checked sector without its securities would add nothing to the
        // text.
        FillFundNodeSecurities(FCache, *tree, found);
        // The new children are checked with their sector.
        if (tree->State(found) == TURCCheckState::Checked)
            tree->SetState(found, TURCCheckState::Checked, true);
    }
}

void FillSectorTreeByFrameType(IZrCache* ACache, TURCSectorTree& ATree, TURCFrameType AType) {
    TZrAddInSectorHelper helper(ACache);
    // Clearing comes before the choice of filler, so a type that has none ends with an empty tree,
    // not with the sectors of the previous type.
    helper.ClearNodes(ATree);
    switch (AType) {
        case tfStock:
        case tfCSRC:
        case tfCapital:
        case tfGEM:
        case tfMarketOV:
            helper.FillStockSectorTree(ATree);
            break;
        case tfFund:
            helper.FillFundSectorTree(ATree);
            break;
        case tfBond:
            helper.FillBondSectorTree(ATree);
            break;
        case tfHK:
            helper.FillHKSectorTree(ATree);
            break;
        case tfFundManager:
            helper.FillFundManagerSectorTree(ATree);
            break;
        case tfYGSM:
            helper.FillYGSMSectorTree(ATree);
            break;
        case tfBrokersFinancing:
            helper.FillBrokersSectorTree(ATree);
            break;
        case tfTaiWan:
            helper.FillTWSectorTree(ATree);
            break;
        case tfHKWarrant:
            helper.FillHKWarrantSectorTree(ATree);
            break;
        default:
            break;
    }
}

// Follows the first child at each level until it meets a node with a code (true) or one without
// children (false). For a sector of sectors the answer is therefore that of its first branch.
bool FundNodeLoaded(const TURCSectorTree& ATree, Node ANode) {
    const std::vector<Node> children = ATree.Children(ANode);
    if (children.empty())
        return false;
    return !ATree.Code(children.front()).empty() || FundNodeLoaded(ATree, children.front());
}

void FillFundNodeSecurities(IZrCache* ACache, TURCSectorTree& ATree, Node ANode) {
    if (!ACache || !ANode)
        return;
    // The caption doubles as the cache key, so a sector node has to carry the sector's exact name.
    const ZrPtr<IZrSector> sector = ACache->GetSector(ATree.Caption(ANode));
    if (!sector)
        return;
    // A sector of sectors gets no securities itself; the work goes to its child nodes. Children
    // that already have nodes below them are passed over, so loading such a sector again does not
    // double them.
    if (sector->GetSubSectorTotal() > 0) {
        for (Node child : ATree.Children(ANode))
            if (ATree.Children(child).empty() && ATree.Code(child).empty())
                FillFundNodeSecurities(ACache, ATree, child);
        return;
    }
    // Nothing here checks for securities added earlier: calling this twice on the same
    // lowest-level sector adds them twice, which a caller can avoid by asking FundNodeLoaded
    // first.
    for (const std::string& code : sector->GetElements()) {
        const ZrPtr<IZrSecurity> security = ACache->GetSecurity(code);
        if (!security)
            continue;
        const std::string type = core::StockTypeOf(security.get());
        if (type == "J" || type == "OF")
            ATree.AddSecurity(ANode, security->GetStockName(), code);
    }
}

std::string GetCheckedSectorText(IZrCache* ACache, const TURCSectorTree& ATree, TURCFrameType AType) {
    std::vector<std::string> userSectors;
    if (const ZrPtr<IZrSector> root = ACache ? ACache->GetUserSectorRoot() : nullptr)
        for (int i = 0; i < root->GetSubSectorTotal(); ++i)
            if (const ZrPtr<IZrSector> s = root->GetSubSector(i))
                userSectors.push_back(s->GetSectorName());
    // Partly checked nodes are left out. With a checked system sector A and a checked user sector
    // B the text is "A,B.U"; with nothing checked it is empty.
    std::string text;
    WalkNodes(ATree, nullptr, [&](Node ANode) {
        if (ATree.State(ANode) != TURCCheckState::Checked)
            return;
        std::string item;
        if (AType == tfFund) {
            item = ATree.Code(ANode);
            if (item.empty())
                return;
        } else {
            item = ATree.Caption(ANode);
            // User sectors are recognised by exact name among the direct sub-sectors of the user
            // root; without a cache the list is empty and no ".U" is added.
            if (std::find(userSectors.begin(), userSectors.end(), item) != userSectors.end())
                item += ".U";
        }
        text += (text.empty() ? "" : ",") + item;
    });
    return text;
}

}  // namespace reportcentre
