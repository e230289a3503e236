#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "im/ui/ufrmIMBaseForm.h"
#include "im/user/IMMessages.h"
#include "platform/thread/ThreadAffinity.h"

class QMenu;

namespace im {
class TIMChatManager;
class TIMFriendManager;
class TIMFriendMember;
class TIMFriendTeam;
}  // namespace im

// The friend page's list: the user's friends as team nodes with their
// friends below, by team or by availability (an on-line and an off-line
// team made here, whose lists point at the real teams' members). The
// friend data lives in the IM core's friend manager; the list only shows
// it and sends the user's commands to it. Each team keeps the caption
// "name (on line/shown)", counting 0 on line while disconnected, and opens
// the shared menu for its own nodes. Names from the server go to menus,
// captions and questions as plain text. Main thread only.
namespace im::ui {

class TIMFriendTree;
class TIMTreeNode;
class TIMTreeView;

enum TFriendListMode { sortTeam, sortState };

// The teams the list knows by id beside the core's: the team a user
// cannot change, and the availability mode's own two.
inline constexpr std::uint16_t kMyFriendTeam = 0;
inline constexpr std::uint16_t kZelmTeam = 255;
inline constexpr std::uint16_t kOnlineTeam = 257;
inline constexpr std::uint16_t kOfflineTeam = 258;

// What the list posts to the IM main window, and what that window posts to it.
enum TIMFriendListMessage : std::uint32_t {
    WM_FRDLIST_OPEN_CHAT = 2033,       // wParam: the friend's id
    WM_FRDLIST_FRIEND_DELETED = 2041,  // wParam: the friend's id (its open chat is told)
    WM_FRDLIST_DELETE_TEAM = 2539,     // wParam: the team id (the window confirms, then DeleteTeam)
    WM_FRDLIST_SELECT = 2058,          // wParam: the friend's id
    WM_FRDLIST_ONLINE_HINT = 3029,     // wParam: the friend's id
    WM_FRDLIST_FOCUS = 3032,
};

// Where the list finds the core's managers and posts its notices; the
// logged-on user's managers unless a test hands others. A manager that is
// gone answers null and the command does nothing.
struct TIMFrdListEnv {
    std::function<TIMFriendManager*()> FriendManager;
    std::function<TIMChatManager*()> ChatManager;
    TIMWindowSink Main;
    // Fills the defaults that are empty.
    TIMFrdListEnv WithDefaults() const;
};

class TIMBaseTeam {
public:
    TIMBaseTeam(TIMFriendTree& ATeamTree, TFriendListMode AListMode, QMenu* AMenu, TIMTreeNode* ANode);
    virtual ~TIMBaseTeam();
    TIMBaseTeam(const TIMBaseTeam&) = delete;
    TIMBaseTeam& operator=(const TIMBaseTeam&) = delete;

    TIMTreeNode* Node() const { return FNode; }
    // The friend node of a user id, or null.
    TIMTreeNode* GetNodeItem(std::uint32_t ACrmId) const;
    // The tree's connection flag (the one the captions count by).
    bool IsConnect() const;
    // The number of friend nodes the team shows.
    int NodeCount() const { return static_cast<int>(FNodeList.size()); }

    virtual void RemoveMember(std::uint32_t AMemberId);
    virtual void AddMember(std::uint32_t AMemberId);
    virtual void PopUpTeamMenu();
    virtual void PopUpFrdMenu();

protected:
    TIMTreeNode* FNode;
    std::map<std::uint32_t, TIMTreeNode*> FNodeList;
    TIMFriendTree& FTeamTree;
    QMenu* FMenu;
    TFriendListMode FListMode;
};

class TIMTeam : public TIMBaseTeam {
public:
    // AThread: the list manager's (a team lives on its thread).
    TIMTeam(TIMFriendTree& ATeamTree, TIMFriendTeam& ATeamData, TFriendListMode AListMode, QMenu* AMenu,
            TIMTreeNode* ANode, const platform::ThreadAffinity& AThread, TIMFrdListEnv AEnv = {});
    ~TIMTeam() override;

    TIMFriendTeam& TeamData() const { return *FTeamData; }
    std::uint16_t TeamId() const;
    // The on-line or off-line team of the availability mode.
    bool IsStateTeam() const;

    // The team's member list: the core team's own, or for a state team the
    // members it points at (owned by their real teams).
    bool HasMember(std::uint32_t AMemberId) const;
    TIMFriendMember* SearchMember(std::uint32_t AMemberId) const;
    std::vector<TIMFriendMember*> Members() const;
    // A state team's list only; a real team's list is the core's.
    void AddStateMember(TIMFriendMember& AMember);
    void RemoveStateMember(std::uint32_t AMemberId);
    void ClearStateMembers() { FStateMembers.clear(); }

    void RemoveMember(std::uint32_t AMemberId) override;
    void AddMember(std::uint32_t AMemberId) override;
    void PopUpTeamMenu() override;
    void PopUpFrdMenu() override;

    void AddMembers();
    // Moves the members to team 0 (one move command) and deletes the core
    // team; false, changing nothing, without a manager or a team 0.
    bool ReMoveMembers();
    void UpdateFriendState();
    // "name (on line/shown)"; what the team node shows.
    const std::string& Caption() const { return FCaption; }
    void UpdateCaption();

    // The menus' commands on the tree's current friend node (nothing without one).
    void CreateChat();
    void SendFile();
    void MoveToTeamEvent(std::uint16_t ATargetTeamId);
    void MoveToBlackEvent();
    void DeleteFrd();
    void SetMsgFlag(int ATag);
    void CreateChatHistroy();
    void LookUpFrdInfo();
    void DeleteBlack();
    // The team menu's commands on this team.
    void CreateTeam();
    void RenameTeam();
    void DeleteTeam();

    // The menus as they open (the shared menu, rebuilt; empty: not shown).
    // BuildFrdMenu answers false when no menu would open.
    bool BuildTeamMenu();
    bool BuildFrdMenu();
    // The target teams of "移动联系人至" for a friend of that team: team 0
    // first when it is not the own team, then the others by name, never
    // the own team, 255 or 256.
    std::vector<std::pair<std::uint16_t, std::string>> MoveTargets(std::uint16_t AOwnTeam) const;

private:
    TIMFriendMember* CurrentMember() const;
    void RemoveNode(std::uint32_t AMemberId);
    // Out of the tree, this team's list and its real team: the member, owned.
    std::unique_ptr<TIMFriendMember> TakeMember(TIMFriendManager& AManager, TIMFriendMember& AMember);
    // Out of the tree and this team's list, then into the destination team
    // (the core posts 2028, which adds it there).
    void MoveFriend(TIMFriendMember& AMember, std::uint16_t ADestTeam);
    void Post(TIMWindowMessage AMessage) const;
    void ShowMenu();

    TIMFriendTeam* FTeamData;
    const platform::ThreadAffinity& FThread;
    TIMFrdListEnv FEnv;
    std::map<std::uint32_t, TIMFriendMember*> FStateMembers;
    std::string FCaption;
    // Menu commands find the team gone after a reload.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TIMFrdListManager {
public:
    TIMFrdListManager(TFriendListMode ASortMode, QMenu* AMenu, TIMFriendTree* AListTree, TIMFrdListEnv AEnv = {});
    ~TIMFrdListManager();
    TIMFrdListManager(const TIMFrdListManager&) = delete;
    TIMFrdListManager& operator=(const TIMFrdListManager&) = delete;

    void InitFrdList();
    void InitBlackList();
    void AddTeam(std::int32_t ATeamId);
    void DeleteTeam(std::uint8_t ATeamId);
    void AddFriend(std::uint32_t AFriendId, std::int32_t ATeamId);
    void UpdateFriendState(std::uint32_t AFriendId);
    void UpdateFriendPersonInfo(std::uint32_t AFriendId);
    void UpdateAllTeam();
    void ChangeMode(TFriendListMode ASortMode);
    void SetCurrentNode(std::uint32_t ACurrentUserId);
    // The user id of the current friend node; 0 when the current node is no friend.
    std::uint32_t GetCurrentNodeId() const;
    const std::map<std::uint16_t, std::unique_ptr<TIMTeam>>& GetTeamDic() const { return FTeamDictionary; }
    TIMTeam* TeamOf(std::uint16_t ATeamId) const;
    // The team that owns a node (a team node or a friend node), or null.
    TIMTeam* TeamOfNode(const TIMTreeNode* ANode) const;

    TFriendListMode SortMode() const { return FSortMode; }
    bool HasInitBlack() const { return FHasInitBlack; }
    // The connection flag the teams count by, kept by the tree (the frame sets it).
    void SetIsConnect(bool AValue);

private:
    void AddTeamNode(TIMFriendTeam& ATeam);
    void SpreadByState(TIMFriendTeam& ATeam);
    TIMTeam& EnsureStateTeam(std::uint16_t ATeamId);
    void Clear();
    TIMFriendManager* FriendManager() const;

    bool FHasInitBlack = false;
    TIMFriendTree* FrdTeamList;
    TFriendListMode FSortMode;
    QMenu* FListMenu;
    std::map<std::uint16_t, std::unique_ptr<TIMTeam>> FTeamDictionary;
    TIMFrdListEnv FEnv;
    // The availability mode's two teams (their nodes point at them).
    std::map<std::uint16_t, std::unique_ptr<TIMFriendTeam>> FStateTeams;
    platform::ThreadAffinity FThread;
};

using TListModeChangeEvent = std::function<void(QObject* Sender, std::int32_t AModeIndex)>;

class TIMFriendListFrame : public TfrmIMBaseFrame {
public:
    explicit TIMFriendListFrame(TIMWindowSink AMain, QWidget* AParent = nullptr);
    explicit TIMFriendListFrame(TIMFrdListEnv AEnv, QWidget* AParent = nullptr);
    ~TIMFriendListFrame() override;

    TIMFrdListManager& ListManager() const { return *FListManager; }
    TIMFriendTree& FriendTree() const { return *FrdTeamList; }
    QMenu* ListMenu() const { return FListMenu; }
    TIMTreeView* TreeView() const { return FTreeView; }

    std::function<void(QObject* Sender)> OnSearchPerson;
    TListModeChangeEvent onListModeChange;

    // From option "SortMode": 1 by availability, anything else by team.
    static TFriendListMode GetLocallistMode();
    void SetIsConnect(bool AValue) override;
    void FocusFrame() override;

    // The main window's messages (2058 select, 3029 on-line notice, 3032
    // focus): Perform handles one now, the base's PostMessage queues it.
    void Perform(std::uint32_t AMsg, std::int64_t AWParam = 0) override;

    // The blank area's menu as it opens (false: none).
    bool BuildBlankMenu();
    // Its commands.
    void SortModeClick(int ATag);
    void AddFriendClick();
    void RefreshListClick();

    // The tree's events.
    void NodeClick(TIMTreeNode* ANode);
    void NodeDblClick(TIMTreeNode* ANode);
    void PopUpMenu();
    void PopUpBlankMenu();

protected:
    void ApplyPrincipals() override;

private:
    void AfterConstruction();
    void ShowOnlineHint(std::uint32_t AUserId);

    TIMFrdListEnv FEnv;
    std::unique_ptr<TIMFriendTree> FrdTeamList;
    QMenu* FListMenu = nullptr;
    TIMTreeView* FTreeView = nullptr;
    QWidget* FpnlList = nullptr;
    QWidget* FpnlBottom = nullptr;
    std::unique_ptr<TIMFrdListManager> FListManager;
};

}  // namespace im::ui
