#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "im/ui/ufrmIMBaseForm.h"
#include "im/user/IMMessages.h"

class QAction;
class QLabel;
class QMenu;

// The group page and the recent page of the IM main frame: a one-level
// list each, drawn by the IM trees, with their context menus. The group
// nodes show the group manager's groups (never a temporary one); a node is
// found by its group id, and a group the manager no longer holds loses its
// node before anything reads it. The recent nodes show the frame's own
// copies of the recent manager's entries, synced by user id. Opening a
// chat goes through the IM main window's notices. Main thread only.
namespace im {
class TIMGroup;
class TIMGroupManager;
class TIMRecentMember;
struct TFRDDetail;
}  // namespace im

namespace im::ui {

class TIMGroupTree;
class TIMRecentTree;
class TIMTreeNode;
class TIMTreeView;

// The notice that opens a permanent or system group's chat (wParam: the group id).
inline constexpr std::uint32_t WM_IM_OPEN_GROUP_CHAT = 2060;

class TIMGroupListFrame : public TfrmIMBaseFrame {
public:
    // AMain: the IM main window, where the chat and group-gone notices go.
    explicit TIMGroupListFrame(TIMWindowSink AMain, QWidget* AParent = nullptr);
    ~TIMGroupListFrame() override;

    // 2526: a node for every group of the manager that is not temporary
    // (the list built anew), sorted; the group topics subscribed.
    void InitGroups();
    // 2030: the group's node and its topic, when the manager knows it.
    void AddAGroup(std::uint32_t AGrpId);
    // 2039: the node of that group goes (nothing when there is none).
    void DelAGrp(std::uint32_t AGrpId);
    // 3128: the node repainted and the list sorted.
    void UpdateInfo(std::uint32_t AGroupId);

    // "查找群" of the blank menu.
    std::function<void()> OnSearchGroupEvent;
    void SetOnSearchGroupEvent(std::function<void()> AEvent) { OnSearchGroupEvent = std::move(AEvent); }
    // "新建群": the create-group dialog, with the rights to query and manage groups.
    void btnCreateGroupClick();
    void SetIsConnect(bool AValue) override;
    // 3032 (the base's Perform): the tree takes the focus when it can.
    void FocusFrame() override;

    // The actions on the current node (nothing without one): "发送群消息"
    // and a double click, "查看群资料", "查看对话记录", the message setting
    // by tag (0 receive, 1 without notice, 2 refuse), and "退出该群" or
    // "解散该群" (after the question).
    void SendGroupMsg();
    void LookGroupInfo();
    void LookHistory();
    void SetMsgFlag(int ATag);
    void ExitGroup();
    // "刷新列表": groups not yet subscribed are, the list sorted.
    void RefreshList();

    // The menus as a right click opens them: the group menu for the current
    // node (null without a current group), the blank menu.
    QMenu* PrepareGroupMenu();
    QMenu* PrepareBlankMenu();
    QMenu* PopUpGrpMenu() const { return FGrpMenu; }
    QMenu* PopUpMenuBlank() const { return FBlankMenu; }
    // A menu item by its name, "N1" to "N11".
    QAction* MenuItem(const char* AName) const;

    TIMGroupTree& GroupTree() const;
    TIMTreeView* TreeView() const { return FView; }
    QWidget* PnlGroupTool() const { return FGroupTool; }
    QLabel* UrlCreateGroup() const { return FUrlCreateGroup; }
    // The groups listed, top to bottom.
    std::vector<std::uint32_t> GroupIds() const;
    // Makes that group's node the current one; false when it is not listed.
    bool SelectGroup(std::uint32_t AGrpId);

private:
    TIMGroupManager* Groups() const;
    TIMTreeNode* FindNode(std::uint32_t AGrpId) const;
    // The group of a node, null when the manager no longer holds it.
    TIMGroup* GroupOf(const TIMTreeNode* ANode) const;
    TIMGroup* CurrentGroup() const;
    void AddGroupNode(TIMGroup& AGroup);
    void DeleteNode(TIMTreeNode* ANode);
    // Drops the nodes whose group the manager freed; true when any went.
    bool DropGoneGroups();
    void Sort();
    void Post(TIMWindowMessage AMessage) const;

    TIMWindowSink FMain;
    std::unique_ptr<TIMGroupTree> FGroupTree;
    TIMTreeView* FView = nullptr;
    QWidget* FGroupTool = nullptr;
    QLabel* FUrlCreateGroup = nullptr;
    QMenu* FGrpMenu = nullptr;
    QMenu* FBlankMenu = nullptr;
    // The group id of every node (never read through the node's pointer).
    std::map<const TIMTreeNode*, std::uint32_t> FNodeIds;
};

class TIMRecentListFrame : public TfrmIMBaseFrame {
public:
    explicit TIMRecentListFrame(TIMWindowSink AMain, QWidget* AParent = nullptr);
    ~TIMRecentListFrame() override;

    // 2046: a node for every entry of the recent manager, sorted by rank.
    void InitRecent();
    // 2048 with 0: a node for the manager's last entry.
    void AddAMember();
    // 2047: every node of that rank goes.
    void DelAMember(std::int32_t AWage);
    // 2048 with not 0: ranks taken again from the manager, sorted.
    void UpdateMembers();
    // 2049: the detail record of that user's node.
    void UpdateFriendDetail(const TFRDDetail& AInfo);
    // 3127: the state of that user's node from the friend manager.
    void UpdateFriendPersonInfo(std::uint32_t AFriendId);
    void SetIsConnect(bool AValue) override;
    // 3032 (the base's Perform): the tree takes the focus when it can.
    void FocusFrame() override;

    // "发送消息" and a double click; "查看资料".
    void SendMsg();
    void LookInfo();
    // The recent menu for the current node (null without one).
    QMenu* PrepareRecentMenu();
    QMenu* PopUpRecentMenu() const { return FMenu; }
    QAction* MenuItem(const char* AName) const;

    TIMRecentTree& RecentTree() const;
    TIMTreeView* TreeView() const { return FView; }
    // The users listed, top to bottom.
    std::vector<std::uint32_t> MemberIds() const;
    bool SelectMember(std::uint32_t AUserId);

private:
    TIMTreeNode* FindNode(std::uint32_t AUserId) const;
    TIMRecentMember* MemberOf(const TIMTreeNode* ANode) const;
    void AddMemberNode(const TIMRecentMember& AMember);
    void SyncFromManager();
    void Sort();

    TIMWindowSink FMain;
    std::unique_ptr<TIMRecentTree> FRecentTree;
    TIMTreeView* FView = nullptr;
    QMenu* FMenu = nullptr;
    std::vector<std::unique_ptr<TIMRecentMember>> FMembers;
};

}  // namespace im::ui
