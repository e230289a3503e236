/*
 * Keeps curve spaces with the trees of risk groups and curves they own, and builds tree-view items
 * from them. Loading turns the registry XML into spaces, giving each one a link from the factory
 * registered under its type ID; connecting then asks a link that has just come up for its tree.
 * Link classes must therefore be registered before a load, and a load must come before connecting.
 * A reload retires the old spaces and frees them only when no hold on them is left, because nodes
 * are passed around as raw pointers.
 */
#include "bond/yieldcurve/uZrYCSpace.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "bond/yieldcurve/uZrYCConfig.h"
#include "bond/yieldcurve/uZrYCCurveTree.h"
#include "bond/yieldcurve/uZrYCModel.h"
#include "core/contracts/ZrExceptions.h"
#include "core/functions/uZrFunctions.h"
#include "core/xml/XmlHelpers.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace bond::yieldcurve {

namespace {

constexpr std::string_view kShortTermText = "短期利率曲线";
constexpr std::string_view kCSIText = "中证收益率曲线";

bool contains(std::string_view AText, std::string_view APart) { return AText.find(APart) != std::string_view::npos; }

struct LinkClass {
    std::string TypeID;
    TBondCurveSpaceLink::TFactory Factory;
};
// The list is a function-level static, so it exists by the time of the first registration, even
// one made from another file's static initialiser.
std::vector<LinkClass>& linkClasses() {
    static std::vector<LinkClass> list;
    return list;
}

std::unique_ptr<TZrBondCurveSpaceManager>& systemManager() {
    static std::unique_ptr<TZrBondCurveSpaceManager> manager;
    return manager;
}

// Reading and saving use separate lookups, so a registry found in one place may be saved to
// another.
void setupSystemManager(TZrBondCurveSpaceManager& AManager) {
    AManager.ConfigFile = FindYCEtcFile(kYCSpaceRegFile);
    AManager.SaveFile = YCUserEtcFile(kYCSpaceRegFile);
}

// Depth first, pre-order, with a stack of its own.
TRiskGroup* findIn(const TZrYCTreeNode& ANode, std::string_view AID) {
    // Children are pushed last to first so that the first is popped next. For a root with A (A1,
    // A2) and B the visit runs A, A1, A2, B, and of several nodes with the same ID the first in
    // that order wins. The root itself is never a match. The cast relies on each node below the
    // root being a TRiskGroup.
    std::vector<const TZrYCTreeNode*> stack{&ANode};
    while (!stack.empty()) {
        const TZrYCTreeNode* node = stack.back();
        stack.pop_back();
        if (node != &ANode)
            if (auto* g = static_cast<TRiskGroup*>(const_cast<TZrYCTreeNode*>(node)); g->NodeID == AID)
                return g;
        for (int i = node->Count() - 1; i >= 0; --i)
            stack.push_back(node->GetNode(i));
    }
    return nullptr;
}

}  // namespace

// --- groups and curves --------------------------------------------------------

TRiskGroup::TRiskGroup(TBondCurves* AOwner) : TZrYCTreeNode(AOwner) {}
TRiskGroup::~TRiskGroup() = default;

// The cast holds because the constructors of groups and curves accept nothing but a TBondCurves as
// owner.
TBondCurves* TRiskGroup::Curves() const { return static_cast<TBondCurves*>(Owner()); }

// A missing level gives null instead of a failure, so callers can ask this of a node at any depth.
TRiskGroup* TRiskGroup::GrandParent() const {
    const TRiskGroup* parent = ParentGroup();
    return parent ? parent->ParentGroup() : nullptr;
}

TRiskGroup* TRiskGroup::GreatGrandParent() const {
    const TRiskGroup* g = GrandParent();
    return g ? g->ParentGroup() : nullptr;
}

TBondCurve::TBondCurve(TBondCurves* AOwner) : TRiskGroup(AOwner) {}
TBondCurve::~TBondCurve() = default;

// Clears the nodes while this object is still a whole TBondCurves; once the base destructor runs,
// the cast in Curves() would no longer be valid.
TBondCurves::~TBondCurves() { Clear(); }

TRiskGroup* TBondCurves::FindRiskNodeByID(std::string_view ANodeID) const { return findIn(*this, ANodeID); }

// --- links ----------------------------------------------------------------------

void TBondCurveSpaceLink::WriteConfigToXml(pugi::xml_node ANode) const {
    // The loader picks the factory by this attribute, so an override has to write it too, or the
    // link cannot be created again from the saved text.
    ANode.append_attribute("Type") = SpaceLinkTypeID();
}

// A link class overrides this one, the Ex variant or both, depending on how the manager will be
// connected: Connect calls this when it has no curve nodes and the Ex variant when it has them.
std::unique_ptr<TBondCurves> TBondCurveSpaceLink::QueryBondCurves() {
    throw EAssertionFailed(std::string(SpaceLinkTypeID()) + " does not read its tree by itself");
}

std::unique_ptr<TBondCurves> TBondCurveSpaceLink::QueryBondCurvesEx(const std::vector<BondCurveCfgNode>&) {
    throw EAssertionFailed(std::string(SpaceLinkTypeID()) + " does not build its tree from curve nodes");
}

// Only an insert changes the node: it gets a fresh GUID, replacing any ID it already had. Other
// actions, and a null node, do nothing here.
void TBondCurveSpaceLink::SaveChange(TRiskGroup* ARiskNode, TBondCurveAction AAction) {
    if (ARiskNode && AAction == TBondCurveAction::bcaInsert)
        ARiskNode->NodeID = core::NewGuidText();
}

void TBondCurveSpaceLink::RegisterSpaceLinkClass(const std::string& ATypeID, TFactory AFactory) {
    for (LinkClass& c : linkClasses())
        if (platform::text::asciiEqualNoCase(c.TypeID, ATypeID)) {
            // Registering an ID again, in whatever case, swaps the factory but keeps the spelling
            // first registered, which is what the enumeration returns.
            c.Factory = std::move(AFactory);
            return;
        }
    linkClasses().push_back({ATypeID, std::move(AFactory)});
}

bool TBondCurveSpaceLink::HasSpaceLinkClass(std::string_view ATypeID) {
    return std::any_of(linkClasses().begin(), linkClasses().end(),
                       [&](const LinkClass& c) { return platform::text::asciiEqualNoCase(c.TypeID, ATypeID); });
}

std::unique_ptr<TBondCurveSpaceLink> TBondCurveSpaceLink::CreateSpaceLink(std::string_view ATypeID,
                                                                          TZrYCSpace* ASpace) {
    for (const LinkClass& c : linkClasses())
        if (platform::text::asciiEqualNoCase(c.TypeID, ATypeID))
            return c.Factory(ASpace);
    throw EAssertionFailed("No found SpaceLink class correspond to " + std::string(ATypeID));
}

TStringList TBondCurveSpaceLink::EnumRegisterSpaceLinkClass() {
    TStringList ids;
    for (const LinkClass& c : linkClasses())
        ids.push_back(c.TypeID);
    return ids;
}

// --- spaces -------------------------------------------------------------------------

TZrYCSpace::TZrYCSpace(TZrBondCurveSpaceManager* AOwner) {
    // The manager takes ownership in Add, so a space given an owner must be created with new and
    // must not be deleted by its creator.
    if (AOwner)
        AOwner->Add(this);
}

TZrYCSpace::~TZrYCSpace() {
    // The link goes first, while the tree it may have supplied still exists.
    FSpaceLink.reset();
    FBondCurves.reset();
}

TRiskGroup* TZrYCSpace::FindRiskNodeByNodeID(std::string_view ANodeID) const {
    return FBondCurves ? FBondCurves->FindRiskNodeByID(ANodeID) : nullptr;
}

bool TZrYCSpace::CanEdit() const {
    // A user-defined space can be edited wherever it is. Any other needs a manager that is not
    // IsSysDefine and must not be read-only itself, so in a system-defined manager
    // ReadOnly="False" alone does not open a space for editing.
    return IsCurrentUserDefine || (OwnerManager && !OwnerManager->IsSysDefine() && !IsReadOnly);
}

void TZrYCSpace::SetBondCurves(std::unique_ptr<TBondCurves> AValue) {
    // The previous tree is freed here and not retired, so pointers to its nodes end with this
    // call. The back pointer set below is how a hold finds the space from a node.
    FBondCurves = std::move(AValue);
    if (FBondCurves)
        FBondCurves->BondCurveSpace = this;
}

// --- manager --------------------------------------------------------------------------

TZrBondCurveSpaceManager::~TZrBondCurveSpaceManager() {
    // Retired spaces go too, even with holds still out: a hold is only a token the manager checks,
    // so it keeps nothing alive beyond the manager.
    FList.clear();
    FRetired.clear();
}

void TZrBondCurveSpaceManager::Add(TZrYCSpace* ASpace) {
    if (!ASpace)
        return;
    ASpace->OwnerManager = this;
    // A space already listed is not added twice, since two owning entries would free it twice.
    for (const auto& s : FList)
        if (s.get() == ASpace)
            return;
    FList.emplace_back(ASpace);
}

void TZrBondCurveSpaceManager::Delete(int AIndex) {
    // An index out of range is ignored. The space is erased directly without being retired, so a
    // hold taken earlier does not keep it.
    if (AIndex >= 0 && AIndex < Count())
        FList.erase(FList.begin() + AIndex);
}

void TZrBondCurveSpaceManager::Remove(TZrYCSpace* ASpace) {
    for (int i = 0; i < Count(); ++i)
        if (FList[static_cast<std::size_t>(i)].get() == ASpace) {
            Delete(i);
            return;
        }
}

void TZrBondCurveSpaceManager::RetireSpaces() {
    // Lists whose last hold has ended are freed here, at the next reload, not at the moment the
    // hold is let go.
    FRetired.erase(std::remove_if(FRetired.begin(), FRetired.end(), [](const TRetired& r) { return r.Hold.expired(); }),
                   FRetired.end());
    // The retired list watches the token of its own load, and the manager then drops its reference
    // by taking a new token. The order matters: only after that does an expired Hold mean that no
    // outsider has one. With one holder left the list is stored; with none it is freed when this
    // method returns.
    TRetired retired{FCurrent, std::move(FList)};
    FList.clear();
    FCurrent = std::make_shared<const int>(0);
    // Nothing holds them: they go now.
    if (!retired.Hold.expired() && !retired.Spaces.empty())
        FRetired.push_back(std::move(retired));
}

// There is one token per load, so holding any node's spaces holds all spaces of that load. The
// node is read to find its space, so the hold must be taken while the node is still alive, before
// a reload. A node without a tree or space gives null.
std::shared_ptr<const void> TZrBondCurveSpaceManager::HoldSpacesOf(const TRiskGroup* ANode) const {
    const TBondCurves* curves = ANode ? ANode->Curves() : nullptr;
    const TZrYCSpace* space = curves ? curves->BondCurveSpace : nullptr;
    if (!space)
        return nullptr;
    for (const auto& s : FList)
        if (s.get() == space)
            return FCurrent;
    for (const TRetired& r : FRetired)
        for (const auto& s : r.Spaces)
            if (s.get() == space)
                return r.Hold.lock();
    return nullptr;
}

std::shared_ptr<const void> HoldCurveSpaces(const TRiskGroup* ANode) {
    const TBondCurves* curves = ANode ? ANode->Curves() : nullptr;
    const TZrYCSpace* space = curves ? curves->BondCurveSpace : nullptr;
    return space && space->OwnerManager ? space->OwnerManager->HoldSpacesOf(ANode) : nullptr;
}

std::size_t TZrBondCurveSpaceManager::RetiredCount() const {
    std::size_t n = 0;
    // Counts spaces, not lists, and leaves out those whose hold has ended but which still await
    // the next sweep.
    for (const TRetired& r : FRetired)
        if (!r.Hold.expired())
            n += r.Spaces.size();
    return n;
}

void TZrBondCurveSpaceManager::LoadRegSpace() {
    std::optional<std::string> bytes;
    if (!ConfigFile.empty())
        bytes = platform::file::readFile(ConfigFile, std::size_t{4} << 20);
    if (!bytes) {
        // An unreadable or unset file also retires the current spaces, so the manager ends up
        // empty and does not keep showing the earlier registry. On the other path LoadRegSpaceText
        // does the retiring.
        RetireSpaces();
        if (OnLog)
            OnLog("Curve space registry not read: " + ConfigFile.string());
        return;
    }
    LoadRegSpaceText(*bytes);
}

void TZrBondCurveSpaceManager::LoadRegSpaceText(std::string_view AText) {
    // Retiring comes before parsing, so text that does not parse leaves the manager with no
    // spaces.
    RetireSpaces();
    pugi::xml_document doc;
    std::string error;
    if (!core::loadXmlText(doc, AText, &error)) {
        if (OnLog)
            OnLog("Curve space registry not read: " + error);
        return;
    }
    for (const pugi::xpath_node& entry : doc.select_nodes("/BondCurveSpaces/BondCurveSpace")) {
        const pugi::xml_node n = entry.node();
        // The constructor adds the space to this manager, which owns it from here on; the entry
        // stays listed even if its link fails below.
        auto* space = new TZrYCSpace(this);
        space->SpaceName = n.attribute("SpaceName").value();
        // The defaults are the restrictive ones: a space is read-only unless the text is exactly
        // "False", and user-defined only if it is exactly "True". A missing attribute or another
        // case, such as "false", falls to the default.
        space->IsReadOnly = std::string_view(n.attribute("ReadOnly").value()) != "False";
        space->IsCurrentUserDefine = std::string_view(n.attribute("CurrentUserDefine").value()) == "True";
        const pugi::xml_node link = n.child("SpaceLink");
        if (!link)
            continue;
        try {
            space->SetSpaceLink(TBondCurveSpaceLink::CreateSpaceLink(link.attribute("Type").value(), space));
            space->SpaceLink()->ReadConfigFromXml(link);
        } catch (const std::exception& e) {
            if (OnLog)
                OnLog("Curve space " + space->SpaceName + ": " + e.what());
            // An unknown type or a bad configuration costs only this space its link. The
            // half-configured link is dropped, Connect skips the space, and the loop goes on with
            // the next entry.
            space->SetSpaceLink(nullptr);
        }
    }
}

std::string TZrBondCurveSpaceManager::RegSpaceText() const {
    pugi::xml_document doc;
    doc.load_string("<BondCurveSpaces/>");
    pugi::xml_node root = doc.document_element();
    for (const auto& s : FList) {
        pugi::xml_node e = AppendChildElement(root, "BondCurveSpace");
        e.append_attribute("SpaceName") = s->SpaceName.c_str();
        // Flags are written only where they differ from what the loader assumes, so a read-only
        // space that is not user-defined carries just its name. A change to the defaults in
        // LoadRegSpaceText has to be matched here.
        if (!s->IsReadOnly)
            e.append_attribute("ReadOnly") = "False";
        if (s->IsCurrentUserDefine)
            e.append_attribute("CurrentUserDefine") = "True";
        // A space without a link keeps no link element: loading it back gives it none.
        if (s->SpaceLink())
            s->SpaceLink()->WriteConfigToXml(GetOrCreateChildElement(e, "SpaceLink", false));
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    return out.str();
}

bool TZrBondCurveSpaceManager::SaveRegSpace(std::string& AError) const {
    pugi::xml_document doc;
    const std::string text = RegSpaceText();
    doc.load_string(text.c_str());
    std::error_code ec;
    // The error code is not looked at, because the save that follows gives the result and the
    // error text.
    std::filesystem::create_directories(SaveFile.parent_path(), ec);
    return core::saveXmlFile(doc, SaveFile, AError, core::TXmlFileEncoding::Gb2312);
}

void TZrBondCurveSpaceManager::Connect(const std::vector<BondCurveCfgNode>* ACurveNodes) {
    for (const auto& s : FList) {
        TBondCurveSpaceLink* link = s->SpaceLink();
        if (!link)
            continue;
        // The tree is fetched only when this call takes the link from disconnected to normal. A
        // space connected earlier keeps its tree and its node pointers, so connecting again is
        // harmless to it, and a link that does not reach normal leaves its space without a new
        // tree.
        const TBondCurveSpaceLinkStatus before = link->LinkStatus;
        link->Connect();
        if (before == TBondCurveSpaceLinkStatus::bslsDisconnect &&
            link->LinkStatus == TBondCurveSpaceLinkStatus::bslsNormal)
            s->SetBondCurves(ACurveNodes ? link->QueryBondCurvesEx(*ACurveNodes) : link->QueryBondCurves());
    }
}

void TZrBondCurveSpaceManager::ConnectSpaces() { Connect(nullptr); }

void TZrBondCurveSpaceManager::ConnectSpaces(const std::vector<BondCurveCfgNode>& ACurveNodes) {
    Connect(&ACurveNodes);
}

TZrBondCurveSpaceManager& GetBondCurveSpaceManager() {
    if (!systemManager()) {
        // The manager is stored before it loads, so a call made during loading gets this same
        // object and does not start a second load.
        systemManager() = std::make_unique<TZrBondCurveSpaceManager>(true);
        setupSystemManager(*systemManager());
        systemManager()->LoadRegSpace();
        systemManager()->ConnectSpaces();
    }
    return *systemManager();
}

TZrBondCurveSpaceManager& LoadSystemSpacesWithNodes(const std::vector<BondCurveCfgNode>& ACurveNodes) {
    if (!systemManager())
        systemManager() = std::make_unique<TZrBondCurveSpaceManager>(true);
    // An existing manager is reused, so references to it stay valid while its spaces are replaced.
    // The paths are looked up again on each call, and the freshly loaded links then take their
    // trees from the given nodes.
    setupSystemManager(*systemManager());
    systemManager()->LoadRegSpace();
    systemManager()->ConnectSpaces(ACurveNodes);
    return *systemManager();
}

void FreeBondCurveSpaceManager() { systemManager().reset(); }

// --- helpers --------------------------------------------------------------------

bool IsShortTermRiskNode(const TRiskGroup* ANode) {
    if (!ANode)
        return false;
    if (contains(ANode->NodeName, kShortTermText))
        return true;
    // Only the node and its direct parent are looked at; a node two levels below a short-term
    // group counts only if its own name or its parent's has the text.
    const TRiskGroup* parent = ANode->ParentGroup();
    return parent && contains(parent->NodeName, kShortTermText);
}

bool IsCSICurveNode(const TRiskGroup* ANode) {
    const TRiskGroup* g = ANode ? ANode->GrandParent() : nullptr;
    return g && contains(g->NodeName, kCSIText);
}

bool IsGuidText(std::string_view AText) {
    // The 38 characters are two braces, 32 hex digits and 4 dashes in groups of 8-4-4-4-12, which
    // puts the dashes at 9, 14, 19 and 24. Lower-case hex digits are refused.
    if (AText.size() != 38 || AText.front() != '{' || AText.back() != '}')
        return false;
    for (std::size_t i = 1; i < 37; ++i) {
        const char c = AText[i];
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (c != '-')
                return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

bool IsSafeSpaceName(std::string_view AName) {
    // The limit of 200 is in bytes: at three UTF-8 bytes for a common Chinese character, 66 of
    // them fit.
    if (AName.empty() || AName == "." || AName == ".." || AName.size() > 200)
        return false;
    return std::none_of(AName.begin(), AName.end(), [](char c) {
        // Without the cast, the bytes of non-ASCII characters would be negative where char is
        // signed, and would be refused as control characters.
        return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < ' ';
    });
}

pugi::xml_node GetOrCreateChildElement(pugi::xml_node AParent, const char* AName, bool AReplace) {
    pugi::xml_node child = AParent.child(AName);
    // Replacing removes only the first child of that name, and the new empty element goes to the
    // end of the parent.
    if (child && AReplace) {
        AParent.remove_child(child);
        child = pugi::xml_node();
    }
    return child ? child : AParent.append_child(AName);
}

pugi::xml_node AppendChildElement(pugi::xml_node AParent, const char* AName) { return AParent.append_child(AName); }

const std::vector<std::string>& MonthTermItems() {
    static const std::vector<std::string> items = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                                   "9", "10", "11", "12", "24", "36", "48", "60"};
    return items;
}

// Counts UTF-16 units, as TextLeft does, so the two can be used together: "中证" is six bytes in
// UTF-8 but has length 2, and its left 1 is "中". A count beyond the end returns the whole text.
std::size_t TextLength(std::string_view AText) { return platform::text::utf16Length(AText); }

std::string TextLeft(std::string_view AText, std::size_t ACount) {
    const std::u16string wide = platform::text::utf8ToUtf16(AText);
    return platform::text::utf16ToUtf8(std::u16string_view(wide).substr(0, ACount));
}

// --- tree views -------------------------------------------------------------------

TYCTreeViewItem::~TYCTreeViewItem() {
    // The subtree is taken apart level by level so that its depth costs no stack.
    std::vector<TYCTreeViewItem> pending = std::move(Children);
    while (!pending.empty()) {
        // The children are moved out before pop_back destroys the item, so its own destructor
        // finds nothing to do and the calls do not nest with the depth of the tree.
        std::vector<TYCTreeViewItem> children = std::move(pending.back().Children);
        pending.pop_back();
        for (TYCTreeViewItem& c : children)
            pending.push_back(std::move(c));
    }
}

namespace {

struct FillOptions {
    TYCTreeFilter Filter;
    const TStringList* Excluded;
    bool DeleteEmptyGroups, ExpandGroups, AllowStatus;
};

// Status and model type are tested on curves only, while the short-term filter applies to groups
// as well. A null Excluded list excludes nothing.
bool keep(const TRiskGroup& ANode, const FillOptions& AOptions) {
    if (const auto* curve = dynamic_cast<const TBondCurve*>(&ANode)) {
        if (!AOptions.AllowStatus && curve->Status < 1)
            return false;
        if (AOptions.Excluded && std::find(AOptions.Excluded->begin(), AOptions.Excluded->end(), curve->ModelType) !=
                                     AOptions.Excluded->end())
            return false;
    }
    if (AOptions.Filter == TYCTreeFilter::ShortTerm && !IsShortTermRiskNode(&ANode))
        return false;
    if (AOptions.Filter == TYCTreeFilter::NonShortTerm && IsShortTermRiskNode(&ANode))
        return false;
    return true;
}

// The view item of a top-level node with its kept subtree, depth first with
// a stack of its own; false when the node is left out, or is a group left
// empty that empty groups are dropped for.
bool fill(TRiskGroup& ATop, const FillOptions& AOptions, TYCTreeViewItem& AItem) {
    struct Level {
        TRiskGroup* Node;
        TYCTreeViewItem Item;
        int Next;
    };
    if (!keep(ATop, AOptions))
        return false;
    std::vector<Level> stack;
    stack.push_back({&ATop, {ATop.NodeName, &ATop}, 0});
    for (;;) {
        Level& top = stack.back();
        if (top.Next < top.Node->Count()) {
            // The index moves on before the push, because push_back may reallocate the stack and
            // leave top dangling; the loop then fetches it again. A child refused by keep is never
            // entered, so its whole subtree is left out.
            TRiskGroup* child = top.Node->Child(top.Next++);
            if (keep(*child, AOptions))
                stack.push_back({child, {child->NodeName, child}, 0});
            continue;
        }
        // The node's subtree is done: keep it in its parent's item or end.
        const bool group = !dynamic_cast<TBondCurve*>(top.Node);
        // Emptiness is judged after the subtree is done, so it travels upwards: if G1 holds only
        // G2 and G2's only curve is excluded, G2 is dropped and then G1 is empty as well. A curve
        // is never dropped for having no children.
        bool kept = true;
        if (group && top.Item.Children.empty() && AOptions.DeleteEmptyGroups)
            kept = false;
        if (group && !top.Item.Children.empty() && AOptions.ExpandGroups)
            top.Item.Expanded = true;
        if (stack.size() == 1) {
            AItem = std::move(top.Item);
            return kept;
        }
        // The item is moved out first, since pop_back destroys the level that top refers to.
        TYCTreeViewItem done = std::move(top.Item);
        stack.pop_back();
        if (kept)
            stack.back().Item.Children.push_back(std::move(done));
    }
}

}  // namespace

std::vector<TYCTreeViewItem> FillCurveTree(const TZrBondCurveSpaceManager& AManager, TYCTreeFilter AFilter,
                                           const TStringList* AExcluded, bool ADeleteEmptyGroups, bool AExpandGroups,
                                           bool AAllowStatus) {
    const FillOptions options{AFilter, AExcluded, ADeleteEmptyGroups, AExpandGroups, AAllowStatus};
    // Spaces get no item of their own: the top nodes of all trees form one list, in space order.
    // The items point at the nodes themselves, so they are usable only as long as the spaces live;
    // HoldCurveSpaces keeps those across a reload.
    std::vector<TYCTreeViewItem> items;
    for (int s = 0; s < AManager.Count(); ++s) {
        const TBondCurves* curves = AManager.GetSpace(s)->BondCurves();
        if (!curves)
            continue;
        for (int i = 0; i < curves->Count(); ++i) {
            TYCTreeViewItem item;
            if (fill(*curves->TopNode(i), options, item)) {
                item.Bold = true;
                items.push_back(std::move(item));
            }
        }
    }
    return items;
}

}  // namespace bond::yieldcurve
