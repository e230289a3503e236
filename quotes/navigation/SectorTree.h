#pragma once

// The sector tree: class operations that fill trees and lists from sectors
// and name the sector types (TZrSectorTree), the layout widget that hosts
// the tree form (TGPSectorTree, widget type 10024), and the form's rules as
// a Qt-free model (TSectorTreeFormModel) that the Qt form mirrors. The
// sector choice dialog of the report tab containers (TSectorSelectModel)
// shares the node tree. The widget is main thread only, which the graphics
// object base checks (platform::ThreadAffinity); the node tree and the models
// are plain values, used by one thread at a time.

#include "core/contracts/ISession.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/frame/HQBaseWidget.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IZrCache;

namespace quotes::navigation {

// A node of a sector tree: its text is the sector name; it carries the sector.
struct TSectorTreeNode {
    std::string Text;
    ZrPtr<IZrSector> Sector;
    TSectorTreeNode* Parent = nullptr;
    std::vector<std::unique_ptr<TSectorTreeNode>> Children;
};

class TSectorTreeNodes {
public:
    TSectorTreeNode* Add(TSectorTreeNode* AParent, const std::string& AText, ZrPtr<IZrSector> ASector);
    void Delete(TSectorTreeNode* ANode);
    void Clear() { Roots.clear(); }
    std::vector<std::unique_ptr<TSectorTreeNode>> Roots;

private:
    platform::ThreadAffinity FThread;
};

// One row of the user-sector list view.
struct TUserSectorRow {
    std::string Caption;
    ZrPtr<IZrSector> Sector;
    std::string TypeName;
    std::string ShortCode;  // "061" ... "069", then empty
};

class TZrSectorTree {
public:
    TZrSectorTree() = delete;
    // Each sub-sector of ASector (not ASector itself) as a top-level node,
    // with its own sub-sectors below; nothing for a null sector.
    static void FillSectorTree(IZrSector* ASector, TSectorTreeNodes& ANodes);
    static std::vector<TUserSectorRow> FillUserSectorToListView(IZrSector* AUserRootSector);
    // 0 for a name outside the table (as "A股").
    static int GetSectorTypeID(const std::string& ASectorTypeName);
    // Empty for an id outside the table.
    static std::string GetSectorTypeName(int ASectorType);
    // A grouping node: a sector above level 3 that has sub-sectors.
    static bool IsGroupingSector(IZrSector* ASector);
    // Removes the user-sector nodes at the end of the top level: walking
    // backwards, a node naming no sector or a user sector goes; the first
    // node naming another known sector stops the walk.
    static void RemoveUserSectorNodes(TSectorTreeNodes& ANodes, IZrSector* AUserRoot,
                                      const std::function<ZrPtr<IZrSector>(const std::string&)>& ASectorByName);
};

inline constexpr const char* kMyUserSector = "我的自选股";

class TGPSectorTree : public widgets::THQBaseWidget {
public:
    TGPSectorTree();
    std::string_view ClassName() const override { return "TGPSectorTree"; }
    int GetWidgetType() const override;

    bool IsLoadSystemSector() const { return FIsLoadSystemSector; }
    void SetIsLoadSystemSector(bool v) { FIsLoadSystemSector = v; }
    bool IsLoadUserSector() const { return FIsLoadUserSector; }
    void SetIsLoadUserSector(bool v) { FIsLoadUserSector = v; }

    // The form class the Qt side registers (TFormSectorTree); none: no form.
    static widgets::TFormClass& DefaultFormClass();

private:
    bool FIsLoadSystemSector = true;
    bool FIsLoadUserSector = true;
};

// The tree form's rules over its nodes.
class TSectorTreeFormModel {
public:
    explicit TSectorTreeFormModel(TGPSectorTree& AWidget) : m_widget(AWidget) {}

    void OnFirstShow();
    // Double click: nothing for a grouping node; else the page's code is
    // emptied, the sector handed on and added to the user's history.
    void DblClick(TSectorTreeNode* ANode);
    // Enter: the sector handed on, any node.
    void EnterKey(TSectorTreeNode* ANode);
    void OnUserConfigChange(std::uint32_t dwType, bool AVisible);
    void OnChangeVisible(bool AVisible);

    TSectorTreeNodes Nodes;
    const std::string& SelSectorName() const { return m_strSelSectorName; }
    bool UserConfigChangePending() const { return m_bUserConfigChange; }
    // The Qt side rebuilds its view after a change of the nodes.
    std::function<void()> OnNodesChanged;

private:
    void HandTo(const std::string& AName);

    TGPSectorTree& m_widget;
    std::string m_strSelSectorName;
    bool m_bUserConfigChange = false;
    bool m_bLoadSystemSector = true;
    bool m_bLoadUserSector = true;
    platform::ThreadAffinity FThread;
};

// The sector choice dialog's rules ("选择板块").
class TSectorSelectModel {
public:
    // FormCreate: the system tree, the first node selected.
    void FormCreate(IZrSector* ASystemRoot);
    // FormShow: the user sectors of an earlier showing go, the current ones follow.
    void FormShow(IZrSector* AUserRoot, const std::function<ZrPtr<IZrSector>(const std::string&)>& ASectorByName);
    // A node chosen: its members ("code[name]" for those the cache knows).
    void Change(TSectorTreeNode* ANode, IZrCache* ACache);
    std::string GetSectorName() const { return Selected ? Selected->Text : std::string(); }
    std::string CountText() const { return "总数[" + std::to_string(Members.size()) + "]"; }

    TSectorTreeNodes Nodes;
    TSectorTreeNode* Selected = nullptr;
    std::vector<std::string> Members;
};

// Shows the sector choice dialog modally; the chosen name on OK, nullopt on
// cancel. `dialog` is the caller's: the dialog made at the first call lives
// in it (and keeps its tree) until the caller goes. The Qt side sets it;
// unset, nothing is chosen.
using TSectorSelectRunner =
    std::function<std::optional<std::string>(widgets::TGraphicsFrame* frame, std::shared_ptr<void>& dialog)>;
void SetSectorSelectRunner(TSectorSelectRunner ARunner);
const TSectorSelectRunner& SectorSelectRunner();

}  // namespace quotes::navigation
