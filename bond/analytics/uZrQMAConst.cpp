/*
 * Turns the server's flat list of curve nodes into the curve picker's tree and answers questions
 * about a node picked in it. QMAFillCurveTree leaves out the filtered kinds and gives each kept
 * node its parent's index. The default selection, the display name and the two group tests then
 * work with indices into that vector, so an index holds only for the vector it came from. The
 * history command and the scatter themes do not use the tree.
 */
#include "bond/analytics/uZrQMAConst.h"

#include <array>
#include <unordered_map>

#include "bond/base/uZrB1CommandText.h"
#include "bond/base/uZrB1Utils.h"
#include "core/xml/XmlHelpers.h"

namespace bond::analytics {

namespace {

// Indexed by the value of TQMACurveKind, so the order must follow the enum: a kind inserted in its
// middle needs its ID at the same place here, or the later kinds get wrong IDs.
constexpr std::array<const char*, 22> kKindIDs = {
    "",
    "{F343E14A-97BA-4570-B06C-F45F3A81A1EA}",
    "{8F7A8DBE-4128-45B2-A381-156933249A50}",
    "{89AE39E3-B913-4616-8B3F-E0C6FDF6C52F}",
    "{34582439-2AA7-41A3-8DFE-2CDEC4C869AF}",
    "{494C5251-8DDC-47F7-87E3-8955888C98CB}",
    "{2FEA3B71-448D-47BE-A6E0-A3CD70D9A408}",
    "{A2F25D1A-1144-4574-910B-B95D5949F053}",
    "{1B695CB7-871E-4E5F-AF19-ECA791C531F9}",
    "{7A1F2211-6293-9B6F-E040-C80AE6016E1D}",
    "{4DA7B94A-D5BC-1A45-E040-640AE6015A09}",
    "{32C16B8C-2D0B-1E09-E044-0003BABBC2B1}",
    "{49CBA8F4-E5AD-4F26-84B0-F2C51333BD12}",
    "{B96F2E92-2B9D-40B9-9886-0BD86847A3F7}",
    "{469A05C1-EB0D-468A-BF7B-BE5C9AC679D9}",
    "{7A1F2211-6297-9B6F-E040-C80AE6016E1D}",
    "{7A1F2211-629B-9B6F-E040-C80AE6016E1D}",
    "{4DA7B94A-D5BE-1A45-E040-640AE6015A09}",
    "{4DA7B94A-D5C0-1A45-E040-640AE6015A09}",
    "{4DA7B94A-D5C2-1A45-E040-640AE6015A09}",
    "{940C9C2E-EFD2-8022-E040-C80AE6013075}",
    "{9057AAD9-FC35-F0C6-E040-C80AE601416A}",
};

constexpr std::array<TQMATheme, 7> kThemes = {
    {{6, 0x663399}, {10, 0x800000}, {1, 0x8080FF}, {4, 0xCC6600}, {2, 0xFFCC00}, {8, 0xFF9999}, {7, 0xFF00FF}}};

const std::string* TextOf(const std::vector<TQMATreeItem>& AItems, int AIndex) {
    return AIndex >= 0 && AIndex < static_cast<int>(AItems.size()) ? &AItems[std::size_t(AIndex)].NodeName : nullptr;
}

// Gives -1 for an index outside the items as well as for a top node, so calls can be nested up the
// tree without checks between them.
int ParentOf(const std::vector<TQMATreeItem>& AItems, int AIndex) {
    return AIndex >= 0 && AIndex < static_cast<int>(AItems.size()) ? AItems[std::size_t(AIndex)].Parent : -1;
}

}  // namespace

const char* QMACurveKindID(TQMACurveKind AKind) { return AKind < kKindIDs.size() ? kKindIDs[AKind] : ""; }

bool QMAFilteredCurve(TQMACurveKinds AFilter, const std::string& ACurveID) {
    // Starts at 1 because entry 0 is the empty text: a node without an ID would otherwise match
    // the bit of ckNone.
    for (std::size_t k = 1; k < kKindIDs.size(); ++k)
        if ((AFilter >> k & 1u) && ACurveID == kKindIDs[k])
            return true;
    return false;
}

// A child is kept only when its parent was kept before it in the list, so the children of a
// filtered node go with it. For A under "0", B under A, C under B and D under A, the parents come
// out as -1, 0, 1, 0 and the levels as 1, 2, 3, 2.
std::vector<TQMATreeItem> QMAFillCurveTree(const yieldcurve::ArrayOfBondCurveCfgNode& ANodes, TQMACurveKinds AFilter) {
    std::vector<TQMATreeItem> items;
    std::vector<int> levels;
    // The first kept node of each ID, and the current parent.
    std::unordered_map<std::string, int> firstOfID;
    int parent = -1;
    for (const yieldcurve::BondCurveCfgNode& node : ANodes) {
        if (QMAFilteredCurve(AFilter, node.NodeID))
            continue;
        TQMATreeItem item{node.NodeID, node.ParentID, node.NodeName, -1, false};
        if (node.ParentID == "0") {
            parent = static_cast<int>(items.size());
        } else if (parent >= 0 && items[std::size_t(parent)].NodeID == node.ParentID) {
            item.Parent = parent;
        } else {
            // The first node of that ID becomes the current parent; without
            // one the node is dropped and the current parent stays.
            const auto found = firstOfID.find(node.ParentID);
            if (found == firstOfID.end())
                continue;
            parent = found->second;
            item.Parent = found->second;
        }
        const int level = item.Parent >= 0 ? levels[std::size_t(item.Parent)] + 1 : 1;
        // A tree deeper than a server's may be is refused whole.
        if (level > core::ServerTreeDepth())
            return {};
        if (item.Parent >= 0)
            items[std::size_t(item.Parent)].HasChildren = true;
        // A repeated ID keeps its first index. The ID must be read before the item is moved away
        // below, and levels and items grow together so that one index serves both.
        firstOfID.emplace(item.NodeID, static_cast<int>(items.size()));
        levels.push_back(level);
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<int> QMADefaultSelection(const std::vector<TQMATreeItem>& AItems, const std::string& ADefaultId) {
    std::vector<int> picked;
    for (std::size_t i = 0; i < AItems.size(); ++i) {
        if (AItems[i].HasChildren)
            continue;
        // Without a default the first leaf is enough; with one the loop runs on, since the same ID
        // may stand under several parents.
        if (ADefaultId.empty()) {
            picked.push_back(static_cast<int>(i));
            break;
        }
        if (AItems[i].NodeID == ADefaultId)
            picked.push_back(static_cast<int>(i));
    }
    return picked;
}

std::string QMACurveDisplayName(const std::vector<TQMATreeItem>& AItems, int AIndex) {
    const std::string* node = TextOf(AItems, AIndex);
    if (!node)
        return {};
    const int parent = ParentOf(AItems, AIndex);
    return base::GetCurveDisplayName(*node, TextOf(AItems, parent), TextOf(AItems, ParentOf(AItems, parent)));
}

bool QMAIsShortTerm(const std::vector<TQMATreeItem>& AItems, int AIndex) {
    const std::string* parent = TextOf(AItems, ParentOf(AItems, AIndex));
    return parent && *parent == kQMAShortTermGroup;
}

// Looks two levels up, so a top node or a direct child of one gives false.
bool QMAIsChinaBond(const std::vector<TQMATreeItem>& AItems, int AIndex) {
    const std::string* grand = TextOf(AItems, ParentOf(AItems, ParentOf(AItems, AIndex)));
    return grand && grand->find("中债") != std::string::npos;
}

std::string QMAHistoryCurveCommand(const std::string& ACurveID, int AYmd) {
    base::TZrB1CommandText t = base::TZrB1CommandText::Report("B1.YC.HistoryCurveData");
    const std::string date = std::to_string(AYmd);
    t.Add("curveIDs", ACurveID);
    t.Add("sDate", date);
    t.Add("eDate", date);
    t.Add("periodType", "0");
    t.Add("yearSpace", "all");
    t.Add("dataType", "0");
    t.Add("isSingleDate", "1");
    return t.AnyRefused() || ACurveID.empty() ? std::string() : t.Text();
}

TQMATheme QMAScatterTheme(int AIndex) {
    return AIndex >= 0 && AIndex < static_cast<int>(kThemes.size()) ? kThemes[std::size_t(AIndex)] : kThemes[0];
}

}  // namespace bond::analytics
