/*
 * Reads and writes the tree of groups and curves behind a curve space, from a file or from
 * delivered nodes. RegisterYieldCurveLinks ties each type ID to a link class, and a link then
 * hands out its tree through QueryBondCurves or QueryBondCurvesEx. On the file side, XML goes
 * through readNodes into a TBondCurves and back out through writeTree and writeNode, so both
 * directions must agree on element and attribute names. On the service side, BuildBondCurves turns
 * a flat node list into a tree, and saving is refused. A file save rewrites the whole tree, not
 * just the changed node.
 */
#include "bond/yieldcurve/uZrYCSpaceLink.h"

#include <sstream>

#include "bond/yieldcurve/uZrYCConfig.h"
#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace bond::yieldcurve {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotSupported = "不支持此项操作";

// Appends to AList. A path that matches nothing leaves the list as it was, and an empty "Item"
// element adds an empty string.
void readItems(pugi::xml_node ANode, const char* AXPath, TStringList& AList) {
    for (const pugi::xpath_node& n : ANode.select_nodes(AXPath))
        AList.push_back(n.node().text().get());
}

// Reads "Items/RiskNode" of AElement as children of AParent, AElement's
// depth bounding the walk.
void readNodes(pugi::xml_node AElement, TBondCurves& ACurves, TRiskGroup* AParent, int ADepth) {
    // Top nodes are depth 1, so levels up to and including the limit are read and anything below
    // is dropped while the rest stays. BuildBondCurves differs: it gives up the whole tree. The
    // limit also bounds the recursion.
    if (ADepth > core::ServerTreeDepth())
        return;
    for (const pugi::xpath_node& x : AElement.select_nodes("Items/RiskNode")) {
        const pugi::xml_node e = x.node();
        const std::string_view type = e.attribute("Type").value();
        TRiskGroup* node = nullptr;
        // The node is handed to its tree by the constructor argument, so no delete follows here.
        // An element of another type is skipped together with everything under it, because the
        // recursion is not reached.
        if (type == "RiskGroup")
            node = new TRiskGroup(&ACurves);
        else if (type == "BondCurve")
            node = new TBondCurve(&ACurves);
        else
            continue;
        // AParent is null only for the top level, where ACurves itself is the container.
        if (AParent)
            AParent->Add(node);
        node->NodeName = e.attribute("NodeName").value();
        // The property object is made even when the element has no "RiskProperty", so nodes read
        // from a file have one, perhaps with two empty lists. Nodes from BuildBondCurves may have
        // none, which is why writeNode tests the pointer.
        node->RiskProperty = std::make_unique<TRiskProperty>();
        readItems(e, "RiskProperty/BondType/Item", node->RiskProperty->BondType);
        readItems(e, "RiskProperty/TradeMarket/Item", node->RiskProperty->TradeMarket);
        // Groups keep their ID in "CurveID" too; writeNode uses the same attribute for both kinds.
        node->NodeID = e.attribute("CurveID").value();
        readNodes(e, ACurves, node, ADepth + 1);
        if (auto* curve = AsCurve(node)) {
            curve->RelatCurveID = e.attribute("RelatCurveID").value();
            curve->ModelType = e.attribute("ModelType").value();
            // A missing or unparsable "Status" leaves the constructor's DefaultStatus, 1, in
            // place.
            if (const std::optional<std::int32_t> status = platform::text::parseInt32(e.attribute("Status").value()))
                curve->Status = *status;
        }
    }
}

// One "RiskNode" element of a group or curve: its attributes and risk
// property; its "Items" element when it has children (else null).
pugi::xml_node writeNode(pugi::xml_node AParent, const TRiskGroup& ANode) {
    pugi::xml_node e = AParent.append_child("RiskNode");
    e.append_attribute("Type") = ANode.RiskNodeType();
    e.append_attribute("NodeName") = ANode.NodeName.c_str();
    e.append_attribute("CurveID") = ANode.NodeID.c_str();
    const TRiskProperty* p = ANode.RiskProperty.get();
    // Empty lists are left out at both levels: with BondType {a} and no TradeMarket, only the
    // "BondType" list is written, and with both empty there is no "RiskProperty" element at all.
    if (p && (!p->BondType.empty() || !p->TradeMarket.empty())) {
        pugi::xml_node rp = e.append_child("RiskProperty");
        auto items = [&](const char* AName, const TStringList& AList) {
            if (AList.empty())
                return;
            pugi::xml_node list = rp.append_child(AName);
            for (const std::string& item : AList)
                list.append_child("Item").text() = item.c_str();
        };
        items("BondType", p->BondType);
        items("TradeMarket", p->TradeMarket);
    }
    if (const auto* curve = dynamic_cast<const TBondCurve*>(&ANode)) {
        e.append_attribute("ModelType") = curve->ModelType.c_str();
        if (!curve->RelatCurveID.empty())
            e.append_attribute("RelatCurveID") = curve->RelatCurveID.c_str();
        e.append_attribute("Status") = curve->Status;
    }
    // The returned element tells writeTree whether to go down: a null handle means there are no
    // children to visit.
    return ANode.Count() > 0 ? e.append_child("Items") : pugi::xml_node();
}

// The tree under ARoot, depth first with a stack of its own.
void writeTree(pugi::xml_node ARoot, const TBondCurves& ACurves) {
    // An empty tree leaves the root element bare, without "Items".
    if (ACurves.Count() == 0)
        return;
    struct Level {
        const TZrYCTreeNode* Node;
        pugi::xml_node Items;
        int Next;
    };
    // Each level holds a node, the "Items" element its children go into, and the index of the next
    // child. With two children, Next goes 0, 1, 2 and the level is popped at 2. The stack lives on
    // the heap, so the depth of the tree does not use up the call stack.
    std::vector<Level> stack{{&ACurves, ARoot.append_child("Items"), 0}};
    while (!stack.empty()) {
        Level& top = stack.back();
        if (top.Next == top.Node->Count()) {
            stack.pop_back();
            continue;
        }
        // Next must be advanced before the push below: push_back may move the levels and leave the
        // reference top dangling. That is why top is fetched again on each round and not used
        // after the push.
        const auto& child = static_cast<const TRiskGroup&>(*top.Node->GetNode(top.Next++));
        if (const pugi::xml_node items = writeNode(top.Items, child))
            stack.push_back({&child, items, 0});
    }
}

// Deletes a folder with what it holds; entries that cannot go stay.
void deleteFolder(const fs::path& AFolder) {
    // The error_code overload reports failure through ec instead of throwing, and ec is dropped,
    // so a folder that cannot be removed does not stop the save.
    std::error_code ec;
    fs::remove_all(AFolder, ec);
}

}  // namespace

// --- file system ------------------------------------------------------------------

void TZrBondCurveSpaceLinkFileSystem::ReadConfigFromXml(pugi::xml_node ANode) {
    SetFileRootPath(ANode.attribute("FileRootPath").value());
}

void TZrBondCurveSpaceLinkFileSystem::WriteConfigToXml(pugi::xml_node ANode) const {
    TBondCurveSpaceLink::WriteConfigToXml(ANode);
    ANode.append_attribute("FileRootPath") = FFileRootPath.c_str();
}

void TZrBondCurveSpaceLinkFileSystem::SetFileRootPath(const std::string& AValue) {
    FFileRootPath = AValue;
    // Closes a non-empty path with a separator: "C:\Curves" becomes "C:\Curves\", while
    // "C:/Curves/" stays as it is. An empty path stays empty and does not turn into a root.
    if (!FFileRootPath.empty() && FFileRootPath.back() != '\\' && FFileRootPath.back() != '/')
        FFileRootPath += '\\';
}

// The order of the cases matters: a space of the system manager takes its folder from its name,
// even if it is also marked as the user's own; then comes the user's own folder, and FileRootPath
// only for what remains. An empty result means no folder, which QueryBondCurves answers with an
// empty tree and SaveChange with an Exception.
fs::path TZrBondCurveSpaceLinkFileSystem::Root(bool AWrite) const {
    const TZrYCSpace* space = BondCurveSpace;
    if (space && space->OwnerManager && space->OwnerManager->IsSysDefine()) {
        // SpaceName becomes one folder of the path below, so a name that could not be a single
        // folder must not get that far.
        if (!IsSafeSpaceName(space->SpaceName))
            return {};
        const std::string rel = std::string(kYCConfigFolder) + "/Data/" + space->SpaceName;
        if (AWrite)
            return platform::paths::userEtcDir() / rel;
        const fs::path user = platform::paths::userEtcDir() / rel / kYCModelConfigFile;
        std::error_code ec;
        // The test is for the user's tree file, not just its folder: a user folder without
        // ModelConfig.xml still reads the installation's tree. Once a save has written the user's
        // file, later reads come from there.
        return fs::exists(user, ec) ? user.parent_path() : platform::paths::etcDir() / rel;
    }
    if (space && space->IsCurrentUserDefine)
        return platform::paths::userDir() / "BondCurve" / "Data";
    return platform::paths::fromWindowsPath(FFileRootPath);
}

fs::path TZrBondCurveSpaceLinkFileSystem::ReadRoot() const { return Root(false); }
fs::path TZrBondCurveSpaceLinkFileSystem::WriteRoot() const { return Root(true); }

// The result is never null: no folder, an unreadable file and text that does not parse each give
// an empty tree.
std::unique_ptr<TBondCurves> TZrBondCurveSpaceLinkFileSystem::QueryBondCurves() {
    auto curves = std::make_unique<TBondCurves>();
    const fs::path root = ReadRoot();
    if (root.empty())
        return curves;
    const std::optional<std::string> bytes = platform::file::readFile(root / kYCModelConfigFile, std::size_t{16} << 20);
    pugi::xml_document doc;
    if (!bytes || !core::loadXmlText(doc, *bytes) || !doc.document_element())
        return curves;
    ReadBondCurvesXml(doc.document_element(), *curves);
    return curves;
}

void TZrBondCurveSpaceLinkFileSystem::SaveChange(TRiskGroup* ARiskNode, TBondCurveAction AAction) {
    // The base call comes first because it gives an inserted node its NodeID, and the tree written
    // below must already carry it.
    TBondCurveSpaceLink::SaveChange(ARiskNode, AAction);
    if (!ARiskNode)
        return;
    const fs::path root = WriteRoot();
    if (root.empty())
        throw Exception("No folder for the curve space");
    const bool deleting = AAction == TBondCurveAction::bcaDelete;
    if (deleting) {
        // The ID becomes a folder name. An empty one would make the path the "Data" folder itself
        // and delete the data of every curve, hence the strict GUID form.
        if (IsGuidText(ARiskNode->NodeID))
            deleteFolder(root / "Data" / ARiskNode->NodeID);
        else if (OnLog)
            OnLog("Curve data folder not deleted: the node ID " + ARiskNode->NodeID + " names no folder");
    }
    pugi::xml_document doc;
    doc.load_string("<BondCurveSpaceConfig/>");
    // ARiskNode must belong to a tree, since its Curves() is dereferenced. On insert and update
    // the tree in memory is written as it stands.
    writeTree(doc.document_element(), *ARiskNode->Curves());
    // The tree in memory is not changed here. A node being deleted may still be in it, so its
    // element is taken out of the document instead, along with its children.
    if (deleting) {
        pugi::xpath_variable_set vars;
        // Binding the ID as an XPath variable keeps quotes in it from breaking the expression.
        vars.set("id", ARiskNode->NodeID.c_str());
        const pugi::xml_node gone = doc.select_node("//RiskNode[@CurveID=$id]", &vars).node();
        if (gone)
            gone.parent().remove_child(gone);
    }
    std::error_code ec;
    // Its error is dropped; a failed save below is what raises the Exception.
    fs::create_directories(root, ec);
    std::string error;
    if (!core::saveXmlFile(doc, root / kYCModelConfigFile, error, core::TXmlFileEncoding::Gb2312))
        throw Exception(error);
}

// --- web service ------------------------------------------------------------------

void TZrBondCurveSpaceLinkWebService::WriteConfigToXml(pugi::xml_node ANode) const {
    TBondCurveSpaceLink::WriteConfigToXml(ANode);
    ANode.append_attribute("WebServiceAddress") = WebServiceAddress.c_str();
}

std::unique_ptr<TBondCurves> TZrBondCurveSpaceLinkWebService::QueryBondCurvesEx(
    const std::vector<BondCurveCfgNode>& ACurveNodes) {
    return BuildBondCurves(ACurveNodes);
}

void TZrBondCurveSpaceLinkWebService::SaveChange(TRiskGroup* ARiskNode, TBondCurveAction AAction) {
    // The base call still runs before the refusal, so an inserted node has its new ID when the
    // Exception is raised, whichever action was asked for.
    TBondCurveSpaceLink::SaveChange(ARiskNode, AAction);
    throw Exception(kNotSupported);
}

void RegisterYieldCurveLinks() {
    // Each ID here is the text the class returns from SpaceLinkTypeID(), so the two must change
    // together.
    TBondCurveSpaceLink::RegisterSpaceLinkClass(
        "SpaceLinkFileSystem", [](TZrYCSpace* s) { return std::make_unique<TZrBondCurveSpaceLinkFileSystem>(s); });
    TBondCurveSpaceLink::RegisterSpaceLinkClass(
        "SpaceLinkWebService", [](TZrYCSpace* s) { return std::make_unique<TZrBondCurveSpaceLinkWebService>(s); });
}

// --- trees ----------------------------------------------------------------------------

std::unique_ptr<TRiskProperty> ParseRiskProperty(std::string_view AText) {
    // "BondType:a, b;TradeMarket:c" gives BondType {a, b} and TradeMarket {c}. Parts without a
    // colon or with another key are skipped, so a text of only such parts gives an empty property,
    // not null. A repeated key adds to the same list.
    std::vector<std::string> parts;
    SplitText(AText, parts, ';');
    if (parts.empty())
        return nullptr;
    auto property = std::make_unique<TRiskProperty>();
    for (const std::string& raw : parts) {
        const std::string_view part = platform::text::trim(raw);
        const std::size_t colon = part.find(':');
        // Only the first colon splits, so a value may contain colons itself.
        if (colon == std::string_view::npos)
            continue;
        const std::string_view key = part.substr(0, colon);
        TStringList* list = platform::text::asciiEqualNoCase(key, "BondType")      ? &property->BondType
                            : platform::text::asciiEqualNoCase(key, "TradeMarket") ? &property->TradeMarket
                                                                                   : nullptr;
        if (!list)
            continue;
        std::vector<std::string> values;
        SplitText(part.substr(colon + 1), values, ',');
        for (const std::string& v : values) {
            const std::string_view t = platform::text::trim(v);
            if (!t.empty())
                list->emplace_back(t);
        }
    }
    return property;
}

std::unique_ptr<TBondCurves> BuildBondCurves(const std::vector<BondCurveCfgNode>& ACurveNodes) {
    auto curves = std::make_unique<TBondCurves>();
    const std::vector<int> parents = CurveTreeParents(ACurveNodes);
    // A tree deeper than the program lets a server's tree be is refused whole.
    if (CurveTreeDepth(parents) > core::ServerTreeDepth())
        return curves;
    // Exactly one node is made per entry, in order, because LinkTopNodes gets only the parents
    // vector and can match it to nodes by position alone. Skipping an entry here would shift the
    // parents of those after it.
    for (const BondCurveCfgNode& n : ACurveNodes) {
        TRiskGroup* node = nullptr;
        if (n.NodeType == TYCNodeType::yntBondCurve) {
            auto* curve = new TBondCurve(curves.get());
            curve->RelatCurveID = n.RelatCurveID;
            curve->ModelType = ModelTypeID(n.ModelType);
            curve->Status = n.Status;
            node = curve;
        } else {
            node = new TRiskGroup(curves.get());
        }
        node->NodeID = n.NodeID;
        node->NodeName = n.NodeName;
        node->RiskProperty = ParseRiskProperty(n.RiskProperty);
    }
    curves->LinkTopNodes(parents);
    return curves;
}

// Produces the same elements as the saved file, but as UTF-8 text, pugixml's default, and without
// an XML declaration.
std::string BondCurvesToXml(const TBondCurves& ACurves) {
    pugi::xml_document doc;
    doc.load_string("<BondCurveSpaceConfig/>");
    writeTree(doc.document_element(), ACurves);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    return out.str();
}

// Adds to what ACurves already holds; pass an empty tree to get just the file's content.
void ReadBondCurvesXml(pugi::xml_node ARoot, TBondCurves& ACurves) { readNodes(ARoot, ACurves, nullptr, 1); }

}  // namespace bond::yieldcurve
