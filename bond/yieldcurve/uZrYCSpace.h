#pragma once

// Curve spaces: named containers of a curve tree of groups (risk groups)
// and curves. Each space reaches its tree through a link (a folder of
// files, or the curve tree the service delivers); one registry,
// "BondCurveSpaceReg.config", lists the system's spaces. The routines that
// fill a tree view with the curves of every space build a plain tree here
// that the pages show. Main thread.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "bond/yieldcurve/uZrYCDataDefine.h"
#include "bond/yieldcurve/uZrYCTreeData.h"
#include "core/contracts/ZrTypes.h"

namespace bond::yieldcurve {

class TBondCurveModel;
class TBondCurves;
class TZrYCSpace;
class TZrBondCurveSpaceManager;
struct BondCurveCfgNode;

inline constexpr const char* kYCSpaceRegFile = "BondCurveSpaceReg.config";
inline constexpr const char* kYCModelConfigFile = "ModelConfig.xml";

class TRiskProperty {
public:
    TStringList BondType;
    TStringList TradeMarket;
};

class TRiskGroup : public TZrYCTreeNode {
public:
    explicit TRiskGroup(TBondCurves* AOwner);
    ~TRiskGroup() override;

    virtual const char* RiskNodeType() const { return "RiskGroup"; }
    TBondCurves* Curves() const;
    TRiskGroup* ParentGroup() const { return static_cast<TRiskGroup*>(ParentNode()); }
    // The parent's parent, and its parent; nullptr where the tree ends.
    TRiskGroup* GrandParent() const;
    TRiskGroup* GreatGrandParent() const;
    TRiskGroup* Child(int AIndex) const { return static_cast<TRiskGroup*>(GetNode(AIndex)); }

    std::string NodeName;
    std::string NodeID;
    std::unique_ptr<TRiskProperty> RiskProperty;
};

class TBondCurve : public TRiskGroup {
public:
    static constexpr std::int32_t DefaultStatus = 1;
    explicit TBondCurve(TBondCurves* AOwner);
    ~TBondCurve() override;

    const char* RiskNodeType() const override { return "BondCurve"; }
    const std::string& CurveID() const { return NodeID; }

    std::int32_t Status = DefaultStatus;
    std::unique_ptr<TBondCurveModel> CurveModel;
    std::string RelatCurveID;
    std::string ModelType;
};

// A curve, or nullptr for a group.
inline TBondCurve* AsCurve(TZrYCTreeNode* ANode) { return dynamic_cast<TBondCurve*>(ANode); }

class TBondCurves : public TZrYCTreeObject {
public:
    ~TBondCurves() override;
    TRiskGroup* TopNode(int AIndex) const { return static_cast<TRiskGroup*>(GetNode(AIndex)); }
    // Depth first, pre-order, children in order: the first group or curve
    // of the ID (case-sensitive).
    TRiskGroup* FindRiskNodeByID(std::string_view ANodeID) const;
    TZrYCSpace* BondCurveSpace = nullptr;
};

enum class TBondCurveSpaceLinkStatus { bslsNormal, bslsDisconnect };
enum class TBondCurveAction { bcaInsert, bcaDelete, bcaUpdate };

// How a space reaches its curve tree. Refusals raise Exception with their texts.
class TBondCurveSpaceLink {
public:
    explicit TBondCurveSpaceLink(TZrYCSpace* AOwner) : BondCurveSpace(AOwner) {}
    virtual ~TBondCurveSpaceLink() = default;

    virtual void ReadConfigFromXml(pugi::xml_node ANode) = 0;
    // The attribute "Type", then the link's own.
    virtual void WriteConfigToXml(pugi::xml_node ANode) const;
    virtual std::unique_ptr<TBondCurves> QueryBondCurves();
    virtual std::unique_ptr<TBondCurves> QueryBondCurvesEx(const std::vector<BondCurveCfgNode>& ACurveNodes);
    // An inserted node gets a new GUID text as its NodeID.
    virtual void SaveChange(TRiskGroup* ARiskNode, TBondCurveAction AAction);
    virtual void Connect() = 0;
    virtual const char* SpaceLinkTypeID() const = 0;
    virtual const char* SpaceLinkTypeName() const = 0;

    TZrYCSpace* BondCurveSpace;
    TBondCurveSpaceLinkStatus LinkStatus = TBondCurveSpaceLinkStatus::bslsDisconnect;

    // The registry of link classes by type ID (compared without case).
    using TFactory = std::function<std::unique_ptr<TBondCurveSpaceLink>(TZrYCSpace*)>;
    static void RegisterSpaceLinkClass(const std::string& ATypeID, TFactory AFactory);
    static bool HasSpaceLinkClass(std::string_view ATypeID);
    // Raises EAssertionFailed "No found SpaceLink class correspond to " + ID.
    static std::unique_ptr<TBondCurveSpaceLink> CreateSpaceLink(std::string_view ATypeID, TZrYCSpace* ASpace);
    static TStringList EnumRegisterSpaceLinkClass();
};

class TZrYCSpace {
public:
    // Appends itself to AOwner.
    explicit TZrYCSpace(TZrBondCurveSpaceManager* AOwner);
    ~TZrYCSpace();

    TRiskGroup* FindRiskNodeByNodeID(std::string_view ANodeID) const;
    // The user's own space, or a writable space of a manager that is not the system's.
    bool CanEdit() const;
    TBondCurves* BondCurves() const { return FBondCurves.get(); }
    void SetBondCurves(std::unique_ptr<TBondCurves> AValue);
    TBondCurveSpaceLink* SpaceLink() const { return FSpaceLink.get(); }
    void SetSpaceLink(std::unique_ptr<TBondCurveSpaceLink> AValue) { FSpaceLink = std::move(AValue); }

    std::string SpaceName;
    TZrBondCurveSpaceManager* OwnerManager = nullptr;
    bool IsReadOnly = true;
    bool IsCurrentUserDefine = false;

private:
    std::unique_ptr<TBondCurves> FBondCurves;
    std::unique_ptr<TBondCurveSpaceLink> FSpaceLink;
};

class TZrBondCurveSpaceManager {
public:
    explicit TZrBondCurveSpaceManager(bool ASystem = false) : FSystem(ASystem) {}
    ~TZrBondCurveSpaceManager();

    void Add(TZrYCSpace* ASpace);
    void Delete(int AIndex);
    void Remove(TZrYCSpace* ASpace);
    int Count() const { return static_cast<int>(FList.size()); }
    TZrYCSpace* GetSpace(int AIndex) const { return FList.at(static_cast<std::size_t>(AIndex)).get(); }
    bool IsSysDefine() const { return FSystem; }
    bool IsUserDefine() const { return !FSystem; }

    // Reads ConfigFile. Spaces loaded before leave the list; they stay alive
    // while something that shows their curves holds them (HoldSpaces) and
    // are freed at a later load once nothing does.
    void LoadRegSpace();
    void LoadRegSpaceText(std::string_view AText);
    // A hold on the spaces of the list as it is now: a view, a page or a
    // dialog that keeps curves of them keeps the hold as long.
    std::shared_ptr<const void> HoldSpaces() const { return FCurrent; }
    // A hold on the spaces a curve belongs to, retired or not (null for a
    // curve of no space of this manager, or of spaces already freed).
    std::shared_ptr<const void> HoldSpacesOf(const TRiskGroup* ANode) const;
    // Spaces left the list but still held (for tests).
    std::size_t RetiredCount() const;
    // Writes the registry to SaveFile; false with the reason when it cannot.
    bool SaveRegSpace(std::string& AError) const;
    std::string RegSpaceText() const;
    // Connects each space's link; a link that comes up gets its tree. A
    // space without a link is skipped.
    void ConnectSpaces();
    void ConnectSpaces(const std::vector<BondCurveCfgNode>& ACurveNodes);

    std::filesystem::path ConfigFile;  // read
    std::filesystem::path SaveFile;    // written
    // Lines for the module log (a registry that cannot be read).
    std::function<void(const std::string&)> OnLog;

private:
    void Connect(const std::vector<BondCurveCfgNode>* ACurveNodes);

    // The list's spaces leave it; those nothing holds any more are freed.
    void RetireSpaces();

    const bool FSystem;
    std::vector<std::unique_ptr<TZrYCSpace>> FList;
    // The hold of the list as it is now; replaced when its spaces retire.
    std::shared_ptr<const int> FCurrent = std::make_shared<const int>(0);
    struct TRetired {
        std::weak_ptr<const int> Hold;
        std::vector<std::unique_ptr<TZrYCSpace>> Spaces;
    };
    std::vector<TRetired> FRetired;
};

// A hold on the spaces of a node's tree through its space's manager (null
// for a node of no space).
std::shared_ptr<const void> HoldCurveSpaces(const TRiskGroup* ANode);

// The system manager, its registry read and its spaces connected on first use.
TZrBondCurveSpaceManager& GetBondCurveSpaceManager();
// The system manager reloaded from the registry and connected with the
// delivered curve nodes.
TZrBondCurveSpaceManager& LoadSystemSpacesWithNodes(const std::vector<BondCurveCfgNode>& ACurveNodes);
// Frees the system manager (program end; tests).
void FreeBondCurveSpaceManager();

// --- helpers -----------------------------------------------------------------

// Its name, or its parent's, holds "短期利率曲线".
bool IsShortTermRiskNode(const TRiskGroup* ANode);
// Its grandparent's name holds "中证收益率曲线".
bool IsCSICurveNode(const TRiskGroup* ANode);
// "{8-4-4-4-12}" in upper-case hexadecimal.
bool IsGuidText(std::string_view AText);
// A space name that may name one folder.
bool IsSafeSpaceName(std::string_view AName);
pugi::xml_node GetOrCreateChildElement(pugi::xml_node AParent, const char* AName, bool AReplace);
pugi::xml_node AppendChildElement(pugi::xml_node AParent, const char* AName);
// The standard forward terms in months and the one selected (index 11, "12").
const std::vector<std::string>& MonthTermItems();
inline constexpr int kMonthTermDefaultIndex = 11;
// A text's length in characters (UTF-16 units) and its first ACount of them.
std::size_t TextLength(std::string_view AText);
std::string TextLeft(std::string_view AText, std::size_t ACount);

// --- tree views ----------------------------------------------------------------

// One node of a filled tree view: the group's or curve's name, the object,
// and how it shows.
struct TYCTreeViewItem {
    std::string Text;
    TRiskGroup* Data = nullptr;
    bool Bold = false;
    bool Expanded = false;
    std::vector<TYCTreeViewItem> Children;

    TYCTreeViewItem(std::string AText = {}, TRiskGroup* AData = nullptr) : Text(std::move(AText)), Data(AData) {}
    TYCTreeViewItem(TYCTreeViewItem&&) noexcept = default;
    TYCTreeViewItem& operator=(TYCTreeViewItem&&) noexcept = default;
    // Frees a subtree of any depth without recursion.
    ~TYCTreeViewItem();
};
enum class TYCTreeFilter { All, ShortTerm, NonShortTerm };
// The groups and curves of every space: a curve of status below 1 only
// when AAllowStatus, none whose model is in AExcluded; a group left out goes
// with its subtree.
std::vector<TYCTreeViewItem> FillCurveTree(const TZrBondCurveSpaceManager& AManager, TYCTreeFilter AFilter,
                                           const TStringList* AExcluded, bool ADeleteEmptyGroups, bool AExpandGroups,
                                           bool AAllowStatus);

}  // namespace bond::yieldcurve
