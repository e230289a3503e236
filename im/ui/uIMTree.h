#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "im/ui/IMControl.h"
#include "platform/gfx/Bitmap.h"

namespace im {
struct TPersonUIInfo;
class TConfigerData;
class TIMFriendTeam;
class TIMGroup;
class TIMPerson;
}  // namespace im

// The owner-drawn lists of people and groups: the friend list with its
// teams, the groups, a group's members, the persons offered for an
// invitation, the recent contacts and a plain detail list. A tree draws
// each node (portrait, state mark, name, signature, separator), keeps its
// current node and the node under the mouse, sorts through a per-kind
// comparison and reports clicks, menus and hint requests to its owner. The
// objects in the nodes belong to the owner. Names and signatures are drawn
// as plain text. Main thread only.
namespace im::ui {

enum TIMTreeType { ttFriend, ttGroup, ttGroupMember, ttInvit, ttRecent, ttDetailList };

struct THeadStruct {
    int FItemHeight = 0;
    int FHeadWidth = 0;
    int FStateWidth = 9;
    int FMarginLeft = 4;
    int FMarginRight = 4;
    int FMarginTop = 4;
    int FMarginBottom = 4;
};

enum TIMTreeNodeStyle : unsigned { tslLineDown = 1, tsRoundHead = 2 };

// The colours of the IM theme the trees use.
inline constexpr gfx::Color kIMNodeColor = 0xFFFFFF;  // the window colour
inline constexpr gfx::Color kIMSelectedNodeColor = 0x00ADECFC;
inline constexpr gfx::Color kIMHotNodeColor = 0x00F8E1C1;
inline constexpr gfx::Color kIMSeparatorColor = 0x00C4C4C4;

class TIMTreeNode {
public:
    std::string Text;
    void* Data = nullptr;
    TIMTreeNode* Parent = nullptr;
    std::vector<std::unique_ptr<TIMTreeNode>> Children;
    bool Expanded = true;
    // A team's arrow: 0 closed, 1 open (it follows Expanded; an empty
    // team's click turns it alone).
    int StateIndex = 0;
    int Height = 0;
    bool HasChildren() const { return !Children.empty(); }
};

class TIMBaseTreeView;
using TIMNodeDblClickEvent = std::function<void(TIMBaseTreeView* ASender, TIMTreeNode* ANode)>;

class TIMBaseTreeView : public TIMControl {
public:
    TIMBaseTreeView(TIMTreeType ATreeType, THeadStruct AHeadStruct);
    ~TIMBaseTreeView() override;

    // False makes the node the parent's first child, true appends it.
    TIMTreeNode* AddANode(TIMTreeNode* AParent, const std::string& ACaption, void* ANodeData, bool AddFirst);
    void DeleteANode(TIMTreeNode* ANode);
    void UpdateNode(TIMTreeNode* ADrawNode);
    void UpdateNodeByData(const void* AData);
    void Clear();
    // Sorts every level by the tree's comparison.
    void AlphaSort();
    void SetExpanded(TIMTreeNode* ANode, bool AExpanded);

    TIMTreeNode* CurrentNode() const { return FCurrentNode; }
    void SetCurrentNode(TIMTreeNode* ANode);
    TIMTreeNode* PreMouseNode() const { return FPreMouseNode; }
    bool IsConnect() const { return FIsConnect; }
    void SetIsConnect(bool AValue);
    TIMTreeType FTreeType() const { return FFTreeType; }
    const THeadStruct& HeadStruct() const { return FHeadStruct; }
    unsigned NodeStyle() const { return FNodeStyle; }
    void SetNodeStyle(unsigned AStyle) { FNodeStyle = AStyle; }
    int CheckHintId() const { return FCheckHintId; }
    int Indent() const { return FIndent; }
    int TopY() const { return FTopY; }
    int ContentHeight() const;
    void ScrollTo(int ATop);
    const std::vector<std::unique_ptr<TIMTreeNode>>& Items() const { return FItems; }

    // The nodes shown (top level and children of expanded nodes), in order.
    std::vector<TIMTreeNode*> VisibleNodes() const;
    // The row of the node widened to the control (empty when not shown).
    virtual gfx::Rect GetNodeRect(const TIMTreeNode* ANode) const;
    TIMTreeNode* NodeAt(gfx::Point APoint) const;
    virtual bool IsTeamNode(const TIMTreeNode* ANode = nullptr) const;
    virtual int CompareNodes(const TIMTreeNode* A, const TIMTreeNode* B) const;

    TIMNodeDblClickEvent OnNodeDblClick;
    TIMNodeDblClickEvent OnNodeChanged;
    TIMNodeDblClickEvent OnNodeClick;
    TIMNodeDblClickEvent OnShowHintEvent;
    std::function<void(TIMBaseTreeView*)> OnPopUpMenuEvent;
    std::function<void(TIMBaseTreeView*)> OnPopUpBlankMenuEvent;

    void Paint(gfx::Canvas& ACanvas) override;
    void MouseDown(TIMMouseButton AButton, gfx::Point APoint, bool ADouble) override;
    void MouseMove(gfx::Point APoint) override;
    void MouseUp(TIMMouseButton, gfx::Point) override {}
    void MouseLeave() override;
    void KeyDown(int AKey) override;
    void Wheel(int ADelta) override;

protected:
    virtual gfx::Rect GetHeadRect(const gfx::Rect& ARow) const;
    virtual const gfx::Bitmap* GetHeadBitmap(const TIMTreeNode* ANode) const = 0;
    // 0 current, 1 under the mouse, 2 otherwise.
    virtual gfx::Color GetStateColor(int ADrawState) const;
    virtual void DrawHead(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow);
    virtual void DrawNode(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow, gfx::Color AColor) = 0;
    virtual void NodeAdded(TIMTreeNode*) {}

    void RepaintNode(const TIMTreeNode* ANode);
    void PrepareFont(gfx::Canvas& ACanvas, int APoints) const;
    void DrawPortrait(gfx::Canvas& ACanvas, const gfx::Rect& ARect, const gfx::Bitmap* ABitmap) const;
    // The state mark of an available person in the portrait's corner.
    void DrawStateIcon(gfx::Canvas& ACanvas, const TIMPerson& APerson, const gfx::Rect& AHead) const;
    // The colour portrait while connected and available, else the gray one.
    const gfx::Bitmap* PersonPortrait(const TIMPerson& APerson) const;
    bool IsCursorInRect(const gfx::Rect& ARect) const { return ARect.contains(FMousePos); }
    // Closes the hint when it is this tree's.
    void CloseOwnHint();
    // A timed hint about the node's person while the node stays under the
    // mouse and the cursor in that area of it.
    void ShowNodeHint(TIMTreeNode* ANode, const std::string& AText, gfx::Rect TPersonUIInfo::*AArea);

    THeadStruct FHeadStruct;
    int FCheckHintId = 0;
    gfx::Point FMousePos{-1, -1};
    int FIndent = 19;

private:
    void DetachNode(const TIMTreeNode* ANode);
    void SortLevel(std::vector<std::unique_ptr<TIMTreeNode>>& ALevel);
    int RowTop(const TIMTreeNode* ANode) const;

    TIMTreeType FFTreeType;
    std::vector<std::unique_ptr<TIMTreeNode>> FItems;
    TIMTreeNode* FPreMouseNode = nullptr;
    TIMTreeNode* FCurrentNode = nullptr;
    bool FIsConnect = true;
    unsigned FNodeStyle = tslLineDown | tsRoundHead;
    int FTopY = 0;
};

// Friends in teams: a person node has text "1" and a TIMPerson, a team
// header text "0" and a TIMFriendTeam.
class TIMFriendTree : public TIMBaseTreeView {
public:
    TIMFriendTree(THeadStruct AHeadStruct, int ATeamMulti, int AFriendMulti, const TConfigerData* ADocument = nullptr);
    bool IsTeamNode(const TIMTreeNode* ANode = nullptr) const override;
    int CompareNodes(const TIMTreeNode* A, const TIMTreeNode* B) const override;
    void ClearCurrentNode();
    // The text a team header shows (its name unless the owner says more).
    std::function<std::string(const TIMFriendTeam&)> TeamCaption;
    bool HasTeamBackground() const { return FBackImg.has_value(); }

protected:
    gfx::Rect GetHeadRect(const gfx::Rect& ARow) const override;
    const gfx::Bitmap* GetHeadBitmap(const TIMTreeNode* ANode) const override;
    gfx::Color GetStateColor(int ADrawState) const override;
    void DrawHead(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow) override;
    void DrawNode(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow, gfx::Color AColor) override;
    void NodeAdded(TIMTreeNode* ANode) override;

private:
    void ShowSignHint(TIMTreeNode* ANode);
    int FTeamMulti;
    int FFriendMulti;
    std::optional<gfx::Bitmap> FBackImg;
};

class TIMGroupTree : public TIMBaseTreeView {
public:
    explicit TIMGroupTree(THeadStruct AHeadStruct) : TIMBaseTreeView(ttGroup, AHeadStruct) {}
    int CompareNodes(const TIMTreeNode* A, const TIMTreeNode* B) const override;

protected:
    const gfx::Bitmap* GetHeadBitmap(const TIMTreeNode* ANode) const override;
    void DrawNode(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow, gfx::Color AColor) override;
};

class TIMGroupMemberTree : public TIMBaseTreeView {
public:
    TIMGroupMemberTree(THeadStruct AHeadStruct, std::uint32_t ACreateUser);
    int CompareNodes(const TIMTreeNode* A, const TIMTreeNode* B) const override;
    std::uint32_t CreateUser() const { return FCreateUser; }

protected:
    gfx::Rect GetHeadRect(const gfx::Rect& ARow) const override;
    const gfx::Bitmap* GetHeadBitmap(const TIMTreeNode* ANode) const override;
    void DrawNode(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow, gfx::Color AColor) override;

private:
    void ShowRoleHint(TIMTreeNode* ANode);
    std::uint32_t FCreateUser;
    int FMemJobPicWidth = 16;
};

class TIMInivtTree : public TIMBaseTreeView {
public:
    explicit TIMInivtTree(THeadStruct AHeadStruct) : TIMBaseTreeView(ttInvit, AHeadStruct) {}
    int CompareNodes(const TIMTreeNode* A, const TIMTreeNode* B) const override;

protected:
    const gfx::Bitmap* GetHeadBitmap(const TIMTreeNode* ANode) const override;
    void DrawNode(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow, gfx::Color AColor) override;
};

class TIMRecentTree : public TIMBaseTreeView {
public:
    explicit TIMRecentTree(THeadStruct AHeadStruct) : TIMBaseTreeView(ttRecent, AHeadStruct) {}
    int CompareNodes(const TIMTreeNode* A, const TIMTreeNode* B) const override;

protected:
    const gfx::Bitmap* GetHeadBitmap(const TIMTreeNode* ANode) const override;
    void DrawHead(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow) override;
    void DrawNode(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow, gfx::Color AColor) override;
};

class TIMDetailList : public TIMBaseTreeView {
public:
    explicit TIMDetailList(THeadStruct AHeadStruct) : TIMBaseTreeView(ttDetailList, AHeadStruct) {}

protected:
    const gfx::Bitmap* GetHeadBitmap(const TIMTreeNode* ANode) const override;
    void DrawNode(gfx::Canvas& ACanvas, const TIMTreeNode* ANode, const gfx::Rect& ARow, gfx::Color AColor) override;
};

// The longest prefix of the text whose extent keeps AX + width below
// ARight (friend and recent signatures: no dots).
std::string CutToWidth(gfx::Canvas& ACanvas, const std::string& AText, int AX, int ARight);
// The detail list's signature: whole when it fits with "..." appended,
// else the longest prefix followed by "...".
std::string CutWithDots(gfx::Canvas& ACanvas, const std::string& AText, int AX, int ARight);

}  // namespace im::ui
