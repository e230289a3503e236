/*
 * Turns sector hierarchies into node trees and runs the rules of two views built on them, the tree
 * form and the sector choice dialog. Both views append system sectors first and user sectors after
 * them, and a refresh depends on that order: it strips user nodes from the end of the top level
 * and appends the current ones. A sector picked in the tree form leaves as a code of type 2
 * through the widget, while the dialog keeps its choice and member list in its own fields. A
 * user-sector change that arrives while the form is hidden is remembered and applied at the next
 * showing.
 */
#include "quotes/navigation/SectorTree.h"

#include "core/sector/uZrToolsSector.h"
#include "platform/text/Text.h"
#include "quotedata/uAlertEventManager.h"
#include "quotes/navigation/NavigationHost.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/pageframe/QuoteWidgetIntf.h"

#include <algorithm>
#include <cstdio>

namespace quotes::navigation {

namespace {

struct TypeRow {
    const char* name;
    int id;
};
// Both lookups scan this table in order. Id 0 is a real row as well as the fallback for an unknown
// name, so an unknown name turned into an id and back comes out as "A股".
constexpr TypeRow kTypes[] = {{"A股", 0},   {"B股", 1},     {"开放式基金", 6}, {"封闭式基金", 7}, {"国债", 10},
                              {"企债", 11}, {"可转债", 12}, {"港股", 15},      {"权证", 21}};

// Adds the node before its children, so the recursion has a parent to hang them on. Depth follows
// the sector hierarchy without a limit, which must therefore hold no cycle.
void AddSectorNode(IZrSector* ASector, TSectorTreeNode* AParent, TSectorTreeNodes& ANodes) {
    TSectorTreeNode* node = ANodes.Add(AParent, ASector->GetSectorName(), ZrPtr<IZrSector>(ASector));
    for (std::int32_t i = 0; i < ASector->GetSubSectorTotal(); ++i)
        if (ZrPtr<IZrSector> s = ASector->GetSubSector(i))
            AddSectorNode(s.get(), node, ANodes);
}

// The function-local static is built on first use, so a runner can be set even during static
// initialisation of another source file.
TSectorSelectRunner& SelectRunner() {
    static TSectorSelectRunner runner;
    return runner;
}

}  // namespace

void SetSectorSelectRunner(TSectorSelectRunner ARunner) { SelectRunner() = std::move(ARunner); }
const TSectorSelectRunner& SectorSelectRunner() { return SelectRunner(); }

// A null parent means the top level. The returned pointer outlives later additions, because a
// growing list moves the unique_ptrs and not the nodes they own.
TSectorTreeNode* TSectorTreeNodes::Add(TSectorTreeNode* AParent, const std::string& AText, ZrPtr<IZrSector> ASector) {
    FThread.check();
    auto node = std::make_unique<TSectorTreeNode>();
    node->Text = AText;
    node->Sector = std::move(ASector);
    node->Parent = AParent;
    auto& list = AParent ? AParent->Children : Roots;
    list.push_back(std::move(node));
    return list.back().get();
}

// Destroys the node with its whole subtree, so pointers into it, such as a stored selection, must
// be dropped by the caller. ANode must not be null.
void TSectorTreeNodes::Delete(TSectorTreeNode* ANode) {
    auto& list = ANode->Parent ? ANode->Parent->Children : Roots;
    std::erase_if(list, [ANode](const auto& n) { return n.get() == ANode; });
}

// Appends and never clears, which lets callers put system and user sectors into one tree by two
// calls. Filling twice from the same root gives every node twice.
void TZrSectorTree::FillSectorTree(IZrSector* ASector, TSectorTreeNodes& ANodes) {
    if (!ASector)
        return;
    for (std::int32_t i = 0; i < ASector->GetSubSectorTotal(); ++i)
        if (ZrPtr<IZrSector> s = ASector->GetSubSector(i))
            AddSectorNode(s.get(), nullptr, ANodes);
}

std::vector<TUserSectorRow> TZrSectorTree::FillUserSectorToListView(IZrSector* AUserRootSector) {
    std::vector<TUserSectorRow> rows;
    if (!AUserRootSector)
        return rows;
    for (std::int32_t i = 0; i < AUserRootSector->GetSubSectorTotal(); ++i) {
        ZrPtr<IZrSector> s = AUserRootSector->GetSubSector(i);
        if (!s)
            continue;
        TUserSectorRow row{s->GetSectorName(), s, GetSectorTypeName(s->GetSectorType()), {}};
        // Codes count over the listed sectors only, so a null entry uses none.
        const std::size_t n = rows.size() + 1;
        // n already counts the row being built: if entry 0 is null, entry 1 is the first row, n is
        // 1 and its code is 60 + 1, "061". The tenth row gets no code.
        if (n <= 9) {
            char code[8];
            std::snprintf(code, sizeof code, "%03zu", 60 + n);
            row.ShortCode = code;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int TZrSectorTree::GetSectorTypeID(const std::string& ASectorTypeName) {
    for (const TypeRow& t : kTypes)
        if (ASectorTypeName == t.name)
            return t.id;
    return 0;
}

std::string TZrSectorTree::GetSectorTypeName(int ASectorType) {
    for (const TypeRow& t : kTypes)
        if (ASectorType == t.id)
            return t.name;
    return {};
}

// Level 2 with five sub-sectors is a grouping node; level 2 with none, or level 3 with five, is
// not and can be opened by a double click.
bool TZrSectorTree::IsGroupingSector(IZrSector* ASector) {
    return ASector && ASector->GetLevel() < 3 && ASector->GetSubSectorTotal() > 0;
}

void TZrSectorTree::RemoveUserSectorNodes(TSectorTreeNodes& ANodes, IZrSector* AUserRoot,
                                          const std::function<ZrPtr<IZrSector>(const std::string&)>& ASectorByName) {
    // With roots 银行, 地产, 我的自选股 and a user sector deleted since, the last two go and 地产 stops the
    // walk. Without a lookup function every name counts as unknown, so the whole top level is
    // removed.
    for (std::size_t i = ANodes.Roots.size(); i-- > 0;) {
        const std::string name(platform::text::trim(ANodes.Roots[i]->Text));
        const ZrPtr<IZrSector> known = ASectorByName ? ASectorByName(name) : nullptr;
        const bool user = AUserRoot && AUserRoot->GetSubSectorByName(name);
        if (known && !user)
            break;
        ANodes.Roots.erase(ANodes.Roots.begin() + std::ptrdiff_t(i));
    }
}

// ---- TGPSectorTree ------------------------------------------------------------------------------

TGPSectorTree::TGPSectorTree() { SetFormClass(DefaultFormClass()); }

int TGPSectorTree::GetWidgetType() const { return widgets::kWidgetSectorTree; }

// One slot shared by all tree widgets, null until something is assigned through the reference. The
// constructor reads it, so registration has to come before a widget is made.
widgets::TFormClass& TGPSectorTree::DefaultFormClass() {
    static widgets::TFormClass formClass = nullptr;
    return formClass;
}

// ---- the tree form's rules ----------------------------------------------------------------------

void TSectorTreeFormModel::OnFirstShow() {
    FThread.check();
    m_strSelSectorName = kMyUserSector;
    m_bUserConfigChange = false;
    // The load flags are read here once; later changes on the widget do not reach the model.
    m_bLoadSystemSector = m_widget.IsLoadSystemSector();
    m_bLoadUserSector = m_widget.IsLoadUserSector();
    widgets::TGraphicsFrame* f = m_widget.ParentFrame();
    if (m_bLoadSystemSector)
        TZrSectorTree::FillSectorTree(SystemSectorRoot(f).get(), Nodes);
    if (m_bLoadUserSector)
        TZrSectorTree::FillSectorTree(UserSectorRoot(f).get(), Nodes);
    if (OnNodesChanged)
        OnNodesChanged();
}

// The selected name is stored before the code is sent, so whatever reacts to the code already sees
// the new selection.
void TSectorTreeFormModel::HandTo(const std::string& AName) {
    quotedata::CodeData code{};
    code.Clear();
    code.t = 2;
    code.SetSectorName(AName);
    m_strSelSectorName = AName;
    m_widget.FireSetCode(code, false);
}

void TSectorTreeFormModel::DblClick(TSectorTreeNode* ANode) {
    if (!ANode || !ANode->Sector || TZrSectorTree::IsGroupingSector(ANode->Sector.get()))
        return;
    // The name is copied first and ANode is not touched after the hand-over, so a reaction that
    // rebuilds the tree cannot leave this method with a dead node.
    const std::string name = ANode->Sector->GetSectorName();
    widgets::TGraphicsFrame* f = m_widget.ParentFrame();
    if (auto* page = f ? dynamic_cast<widgets::THQBaseWidget*>(f->GetCurPage()) : nullptr) {
        quotedata::CodeData empty{};
        empty.Clear();
        page->StoreCode(empty);
    }
    HandTo(name);
    if (auto* fx = dynamic_cast<widgets::TGraphicsFrameEx*>(f))
        if (quotedata::IZrHQUserHistoryRecord* history = fx->UserHistoryRecord())
            history->AddSector(name);
}

void TSectorTreeFormModel::EnterKey(TSectorTreeNode* ANode) {
    if (ANode && ANode->Sector)
        HandTo(ANode->Sector->GetSectorName());
}

void TSectorTreeFormModel::OnUserConfigChange(std::uint32_t dwType, bool AVisible) {
    FThread.check();
    if (!m_bLoadUserSector)
        return;
    // While hidden, a change of any type sets the flag, and the later replay runs as type 1; the
    // type filter applies only to a visible form.
    if (!AVisible) {
        m_bUserConfigChange = true;
        return;
    }
    if (dwType != 1)
        return;
    widgets::TGraphicsFrame* f = m_widget.ParentFrame();
    const ZrPtr<IZrSector> root = UserSectorRoot(f);
    TZrSectorTree::RemoveUserSectorNodes(Nodes, root.get(), [f](const std::string& n) { return SectorByName(f, n); });
    TZrSectorTree::FillSectorTree(root.get(), Nodes);
    // If the selected sector no longer exists after the change, the selection falls back to the
    // default user sector and is handed on like a choice.
    if (!SectorByName(f, m_strSelSectorName))
        HandTo(kMyUserSector);
    if (OnNodesChanged)
        OnNodesChanged();
}

void TSectorTreeFormModel::OnChangeVisible(bool AVisible) {
    FThread.check();
    if (AVisible && m_bUserConfigChange) {
        // Cleared before the refresh, so a change noted while it runs is not lost.
        m_bUserConfigChange = false;
        OnUserConfigChange(1, true);
    }
}

// ---- the sector choice dialog's rules -------------------------------------------------------------

void TSectorSelectModel::FormCreate(IZrSector* ASystemRoot) {
    TZrSectorTree::FillSectorTree(ASystemRoot, Nodes);
    Selected = Nodes.Roots.empty() ? nullptr : Nodes.Roots.front().get();
}

void TSectorSelectModel::FormShow(IZrSector* AUserRoot,
                                  const std::function<ZrPtr<IZrSector>(const std::string&)>& ASectorByName) {
    TZrSectorTree::RemoveUserSectorNodes(Nodes, AUserRoot, ASectorByName);
    TZrSectorTree::FillSectorTree(AUserRoot, Nodes);
    // The old selection may point at a node just removed, so it is set anew after each refill.
    Selected = Nodes.Roots.empty() ? nullptr : Nodes.Roots.front().get();
}

void TSectorSelectModel::Change(TSectorTreeNode* ANode, IZrCache* ACache) {
    Selected = ANode;
    if (!ANode || !ANode->Sector)
        return;
    // AddItem below only appends, so the previous sector's members have to go first.
    Members.clear();
    struct Target : core::TZrSectorListTarget {
        std::vector<std::string>* out;
        void AddItem(const std::string& ACaption, IZrSecurity*) override { out->push_back(ACaption); }
    } target;
    // The pointer has no initial value and must be set before FillMembers calls back into AddItem.
    target.out = &Members;
    TZrSectorTools::FillMembers(ACache, ANode->Sector.get(), target);
}

}  // namespace quotes::navigation
