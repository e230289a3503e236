/*
 * Shows the user's friends as a tree of teams and runs the clicks, menus and moves on it. The
 * frame owns the tree, its view, the shared menu and a list manager; the manager keeps a TIMTeam
 * per team node, and that team maps friend ids to their nodes. Tree events go to the frame, which
 * finds the team, and the team then works on the friend manager or posts a message to the main
 * window. Sorted by team, the nodes mirror the friend manager's teams; sorted by state, an online
 * and an offline team made here borrow members that their real teams still own. Nodes point
 * straight at team and member objects, so they have to go before that data does.
 */
#include "im/ui/uIMFriendListFrame.h"

#include <QActionGroup>
#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/ui/ZrQtBoundary.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMSetOption.h"
#include "im/common/uZrIMLog.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/IMTimers.h"
#include "im/ui/uIMHint.h"
#include "im/ui/uIMRiser.h"
#include "im/ui/uIMTree.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/ui/ufrmIMPersonChat.h"
#include "im/ui/ufrmIMPersonInfo.h"
#include "im/user/uIMChatManager.h"
#include "im/user/uIMFriendManager.h"
#include "im/user/uIMUser.h"

namespace im::ui {

namespace {

// The friend list's row metrics: a team row one item high, a friend row two
// with the portrait beside its name and signature.
constexpr int kFriendListItemHeight = 24;
constexpr int kFriendListHeadWidth = 36;
constexpr int kFriendListTeamMulti = 1;
constexpr int kFriendListFriendMulti = 2;

constexpr const char* kFrdOnlineTeamName = "在线联系人";
constexpr const char* kFrdOfflineTeamName = "离线联系人";

// The node's Text holds its kind, "1" for a friend and "0" for a team. A null node or one without
// Data is neither, so callers may pass the current node unchecked.
bool FrdIsFriendNode(const TIMTreeNode* ANode) { return ANode && ANode->Text == "1" && ANode->Data; }
bool FrdIsTeamNode(const TIMTreeNode* ANode) { return ANode && ANode->Text == "0" && ANode->Data; }

// Friend nodes hold the person base of the member (what the tree draws).
void* FrdNodeData(TIMFriendMember& AMember) { return static_cast<TIMPerson*>(&AMember); }
TIMFriendMember* FrdMemberOfNode(const TIMTreeNode* ANode) {
    if (!FrdIsFriendNode(ANode))
        return nullptr;
    // Reverses FrdNodeData in two steps. The void pointer was made from a TIMPerson*, so it must
    // become that type again before the cast down to the member; a direct cast would go wrong if
    // the base did not lie at the start of the object.
    return static_cast<TIMFriendMember*>(static_cast<TIMPerson*>(ANode->Data));
}

std::uint32_t FrdIdOf(const TIMFriendMember& AMember) { return AMember.PersonBaseInfo().CRMUserID; }

// Clears the shared menu with the sub-menus of its last opening.
void FrdResetMenu(QMenu& AMenu) {
    // clear() drops the entries, but sub-menus are child widgets of their own and would pile up
    // with each opening. They are deleted later because one of them may still be handling the
    // click that led here.
    AMenu.clear();
    for (QMenu* sub : AMenu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        sub->deleteLater();
}

// Goes down into sub-menus, so their entries are disabled along with the title that opens them.
void FrdDisableMenu(QMenu& AMenu) {
    for (QAction* a : AMenu.actions()) {
        a->setEnabled(false);
        if (QMenu* sub = a->menu())
            FrdDisableMenu(*sub);
    }
}

}  // namespace

// Fills in the getters that were left empty and leaves Main as it is. The defaults look the user
// up at each call and return null when there is none, so callers test the result each time instead
// of keeping it.
TIMFrdListEnv TIMFrdListEnv::WithDefaults() const {
    TIMFrdListEnv e = *this;
    if (!e.FriendManager)
        e.FriendManager = []() -> TIMFriendManager* {
            TIMUser* user = GetIMUser();
            return user ? &user->FriendManager() : nullptr;
        };
    if (!e.ChatManager)
        e.ChatManager = []() -> TIMChatManager* {
            TIMUser* user = GetIMUser();
            return user ? &user->ChatManager() : nullptr;
        };
    return e;
}

// --- TIMBaseTeam -----------------------------------------------------------------------------

TIMBaseTeam::TIMBaseTeam(TIMFriendTree& ATeamTree, TFriendListMode AListMode, QMenu* AMenu, TIMTreeNode* ANode)
    : FNode(ANode), FTeamTree(ATeamTree), FMenu(AMenu), FListMode(AListMode) {}

TIMBaseTeam::~TIMBaseTeam() = default;

bool TIMBaseTeam::IsConnect() const { return FTeamTree.IsConnect(); }

// Null means that this team shows no node for the id; the friend may still be a member.
TIMTreeNode* TIMBaseTeam::GetNodeItem(std::uint32_t ACrmId) const {
    auto it = FNodeList.find(ACrmId);
    return it == FNodeList.end() ? nullptr : it->second;
}

// The base ignores these calls; TIMTeam gives them their effect.
void TIMBaseTeam::RemoveMember(std::uint32_t) {}
void TIMBaseTeam::AddMember(std::uint32_t) {}
void TIMBaseTeam::PopUpTeamMenu() {}
void TIMBaseTeam::PopUpFrdMenu() {}

// --- TIMTeam ---------------------------------------------------------------------------------

TIMTeam::TIMTeam(TIMFriendTree& ATeamTree, TIMFriendTeam& ATeamData, TFriendListMode AListMode, QMenu* AMenu,
                 TIMTreeNode* ANode, const platform::ThreadAffinity& AThread, TIMFrdListEnv AEnv)
    : TIMBaseTeam(ATeamTree, AListMode, AMenu, ANode),
      FTeamData(&ATeamData),
      FThread(AThread),
      FEnv(AEnv.WithDefaults()) {
    // The caption is the bare name until UpdateCaption adds the counts.
    FCaption = ATeamData.TeamInfo().TeamName;
}

// Sets the shared flag to false instead of just letting it go: menu entries and dialog callers
// hold copies of the pointer and test the value.
TIMTeam::~TIMTeam() { *FAlive = false; }

// Gives 0 once ReMoveMembers has cleared the data pointer.
std::uint16_t TIMTeam::TeamId() const { return FTeamData ? FTeamData->TeamInfo().TeamID : 0; }

bool TIMTeam::IsStateTeam() const {
    return FTeamData && (FTeamData->TeamClass() == tcOnline || FTeamData->TeamClass() == tcOffline);
}

bool TIMTeam::HasMember(std::uint32_t AMemberId) const { return SearchMember(AMemberId) != nullptr; }

// A state team's own data object has no members, so the lookup goes to the map of borrowed
// pointers; other teams ask their data.
TIMFriendMember* TIMTeam::SearchMember(std::uint32_t AMemberId) const {
    if (!FTeamData)
        return nullptr;
    if (IsStateTeam()) {
        auto it = FStateMembers.find(AMemberId);
        return it == FStateMembers.end() ? nullptr : it->second;
    }
    return FTeamData->SearchMember(AMemberId);
}

// Returns a fresh vector, so the caller can add or remove nodes while going through it.
std::vector<TIMFriendMember*> TIMTeam::Members() const {
    std::vector<TIMFriendMember*> out;
    if (!FTeamData)
        return out;
    if (IsStateTeam()) {
        for (const auto& [id, m] : FStateMembers)
            out.push_back(m);
    } else {
        for (const auto& [id, m] : FTeamData->UserList())
            out.push_back(m.get());
    }
    return out;
}

void TIMTeam::AddStateMember(TIMFriendMember& AMember) {
    // Ignored for a team that owns its members. emplace keeps the entry already there when the
    // same friend comes twice.
    if (IsStateTeam())
        FStateMembers.emplace(FrdIdOf(AMember), &AMember);
}

void TIMTeam::RemoveStateMember(std::uint32_t AMemberId) { FStateMembers.erase(AMemberId); }

// The member has to be findable first: a state team needs AddStateMember before this call,
// otherwise nothing happens.
void TIMTeam::AddMember(std::uint32_t AMemberId) {
    FThread.check();
    TIMFriendMember* m = SearchMember(AMemberId);
    if (!m)
        return;
    // A friend already shown keeps its node, so a repeated call makes no duplicate row.
    if (!FNodeList.count(AMemberId))
        FNodeList.emplace(AMemberId, FTeamTree.AddANode(FNode, "1", FrdNodeData(*m), false));
    m->SetIsAddToUI(true);
    UpdateFriendState();
    // FTeamData cannot be null here, since SearchMember would have found nobody. Blacklisted
    // friends are unsubscribed, the others subscribed.
    if (FTeamData->TeamClass() == tcBlack)
        m->UnSubcribe();
    else
        m->Subcribe();
}

// The bulk counterpart of AddMember. It neither subscribes nor sorts; InitFrdList does both once
// for the whole list, which spares a sort per friend.
void TIMTeam::AddMembers() {
    FThread.check();
    for (TIMFriendMember* m : Members()) {
        const std::uint32_t id = FrdIdOf(*m);
        if (!FNodeList.count(id))
            FNodeList.emplace(id, FTeamTree.AddANode(FNode, "1", FrdNodeData(*m), false));
        m->SetIsAddToUI(true);
    }
    UpdateCaption();
}

void TIMTeam::RemoveNode(std::uint32_t AMemberId) {
    auto it = FNodeList.find(AMemberId);
    if (it == FNodeList.end())
        return;
    // The flag is cleared while the member can still be looked up, so callers remove the node
    // before they take the member out of the team.
    if (TIMFriendMember* m = SearchMember(AMemberId))
        m->SetIsAddToUI(false);
    TIMTreeNode* node = it->second;
    // The map entry is erased before the node is freed, so the map does not hold a dead pointer
    // while the tree does its work.
    FNodeList.erase(it);
    FTeamTree.DeleteANode(node);
}

// For a state team only the borrowed pointer is dropped. For a real team RemoveFriend hands back
// the owning pointer, which is discarded here, so the member itself is destroyed.
void TIMTeam::RemoveMember(std::uint32_t AMemberId) {
    FThread.check();
    RemoveNode(AMemberId);
    if (IsStateTeam())
        RemoveStateMember(AMemberId);
    else if (FTeamData)
        FTeamData->RemoveFriend(AMemberId);
}

void TIMTeam::UpdateFriendState() {
    FTeamTree.AlphaSort();
    UpdateCaption();
}

void TIMTeam::UpdateCaption() {
    FThread.check();
    if (!FTeamData)
        return;
    // The total counts nodes, not the members in the data. With five nodes and two friends
    // available the caption ends in "(2/5)"; without a connection the same team shows "(0/5)".
    int online = 0;
    if (FTeamTree.IsConnect())
        for (const auto& [id, node] : FNodeList)
            if (const TIMFriendMember* m = FrdMemberOfNode(node); m && m->IsAddToUI() && m->IsPersonAvailable())
                ++online;
    FCaption =
        FTeamData->TeamInfo().TeamName + " (" + std::to_string(online) + "/" + std::to_string(FNodeList.size()) + ")";
    FTeamTree.UpdateNode(FNode);
}

TIMFriendMember* TIMTeam::CurrentMember() const {
    const TIMTreeNode* node = FTeamTree.CurrentNode();
    // The selection counts only if it is a friend row directly under this team's node. The map is
    // then asked for the same id and must give back the same node.
    if (!FrdIsFriendNode(node) || node->Parent != FNode)
        return nullptr;
    TIMFriendMember* m = FrdMemberOfNode(node);
    return GetNodeItem(FrdIdOf(*m)) == node ? m : nullptr;
}

// Without a sink the message is dropped.
void TIMTeam::Post(TIMWindowMessage AMessage) const {
    if (FEnv.Main)
        FEnv.Main(std::move(AMessage));
}

void TIMTeam::MoveFriend(TIMFriendMember& AMember, std::uint16_t ADestTeam) {
    TIMFriendManager* fm = FEnv.FriendManager();
    // A member is taken out only when it has somewhere to go.
    if (!fm || !fm->SearchATeam(ADestTeam))
        return;
    // Ownership travels in the unique_ptr from the old team to the new one; if TakeMember finds no
    // owner, nothing is handed over.
    if (std::unique_ptr<TIMFriendMember> owned = TakeMember(*fm, AMember))
        fm->MoveFrdToTeam(std::move(owned), ADestTeam);
    FTeamTree.AlphaSort();
}

// Removes the member's row and its place in the team, and returns the owning pointer. Whoever
// calls this decides whether the member moves or dies.
std::unique_ptr<TIMFriendMember> TIMTeam::TakeMember(TIMFriendManager& AManager, TIMFriendMember& AMember) {
    const std::uint32_t id = FrdIdOf(AMember);
    std::unique_ptr<TIMFriendMember> owned;
    if (IsStateTeam()) {
        // The real owner is the team named by TeamPos. It gives the member up first, but owned
        // keeps the object alive, so RemoveNode can still reach it through the borrowed pointer.
        if (TIMFriendTeam* real = AManager.SearchATeam(AMember.TeamPos()))
            owned = real->RemoveFriend(id);
        RemoveNode(id);
        RemoveStateMember(id);
    } else {
        // Here the row goes first: RemoveNode looks the member up in FTeamData and would miss it
        // after RemoveFriend, leaving its shown flag set.
        RemoveNode(id);
        owned = FTeamData->RemoveFriend(id);
    }
    return owned;
}

void TIMTeam::CreateChat() {
    FThread.check();
    // Only the id travels in the message, so its handler does not depend on this team or member
    // still being there.
    if (TIMFriendMember* m = CurrentMember())
        Post(MakeIMMessage(WM_FRDLIST_OPEN_CHAT, FrdIdOf(*m)));
}

void TIMTeam::SendFile() {
    FThread.check();
    TIMFriendMember* m = CurrentMember();
    TIMChatManager* cm = FEnv.ChatManager();
    if (!m || !cm)
        return;
    // If the chat manager yields no window of this type, no file is sent.
    if (auto* chat = ChatWindowOf<TfrmIMPersonChat>(cm->CreateChatForm(ctPerson, FrdIdOf(*m))))
        chat->DoSendFile();
}

std::vector<std::pair<std::uint16_t, std::string>> TIMTeam::MoveTargets(std::uint16_t AOwnTeam) const {
    std::vector<std::pair<std::uint16_t, std::string>> out;
    TIMFriendManager* fm = FEnv.FriendManager();
    if (!fm)
        return out;
    // Leaves out the friend's own team, the fixed team and the black list. kMyFriendTeam is
    // skipped as well, because it is put in front after the sort.
    for (const auto& [key, team] : fm->Teams())
        if (key != AOwnTeam && key != kMyFriendTeam && key != kZelmTeam && key != kBlackTeam)
            out.emplace_back(key, team->TeamInfo().TeamName);
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return ComparePinYin(a.second, b.second) < 0; });
    // Inserted after sorting so that it stays first. For a friend in user team 5, with teams 6 (波)
    // and 7 (阿) as the others, the result is kMyFriendTeam, 7, 6.
    if (AOwnTeam != kMyFriendTeam)
        if (const TIMFriendTeam* zero = fm->SearchATeam(kMyFriendTeam))
            out.insert(out.begin(), {kMyFriendTeam, zero->TeamInfo().TeamName});
    return out;
}

void TIMTeam::MoveToTeamEvent(std::uint16_t ATargetTeamId) {
    FThread.check();
    TIMFriendMember* m = CurrentMember();
    TIMFriendManager* fm = FEnv.FriendManager();
    // The target is checked again because the menu may have been open for a while and that team
    // may be gone.
    if (!m || !fm || ATargetTeamId == m->TeamPos() || !fm->SearchATeam(ATargetTeamId))
        return;
    TFrdGrpInfo info;
    info.IMUserCrmList = {FrdIdOf(*m)};
    // The command's group fields take one byte, the low one of the team id. The old team is read
    // here, before MoveFriend puts the friend elsewhere.
    info.OriGrpID = static_cast<std::uint8_t>(m->TeamPos() & 0xFF);
    info.GrpID = static_cast<std::uint8_t>(ATargetTeamId & 0xFF);
    fm->SendMoveFrdCommand(info);
    MoveFriend(*m, ATargetTeamId);
    UpdateCaption();
}

void TIMTeam::MoveToBlackEvent() {
    FThread.check();
    TIMFriendMember* m = CurrentMember();
    TIMFriendManager* fm = FEnv.FriendManager();
    if (!m || !fm || !fm->SearchATeam(kBlackTeam))
        return;
    const std::uint32_t id = FrdIdOf(*m);
    const std::string question = "是否确认将好友[" + m->PersonBaseInfo().IMUserName + "]移至黑名单？";
    // The local copy of the flag outlives this object, so it can be tested after the dialog
    // without touching a freed team.
    const auto alive = FAlive;
    if (!TIMDialogService::Instance().Confirm(question))
        return;
    // The question ran a loop: the list or the friend may be gone by now.
    if (!*alive)
        return;
    // Pointers from before the question are not reused. The selection must also still be the
    // friend who was named in it, hence the comparison of ids.
    m = CurrentMember();
    fm = FEnv.FriendManager();
    if (!m || FrdIdOf(*m) != id || !fm || !fm->SearchATeam(kBlackTeam))
        return;
    // The friend is set offline and unsubscribed before the move, while m is still known to be
    // valid; the steps after the move use the saved id.
    m->SetState(STOFFLINE);
    m->UnSubcribe();
    m->SetRecMsgSet(trfNotRec);
    m->SetIsBlack(true);
    WriteIMLog("MoveFriendTo");
    MoveFriend(*m, kBlackTeam);
    fm->AddBlackMember(id);
    WriteIMLog("SetPanelCaption");
    UpdateCaption();
}

void TIMTeam::DeleteFrd() {
    FThread.check();
    TIMFriendMember* m = CurrentMember();
    if (!m || !FEnv.FriendManager())
        return;
    const std::uint32_t id = FrdIdOf(*m);
    const auto alive = FAlive;
    if (!TIMDialogService::Instance().Confirm("确定要删除该联系人吗？"))
        return;
    // The same test as in MoveToBlackEvent: nothing of this object may be read until the flag says
    // it still exists.
    if (!*alive)
        return;
    m = CurrentMember();
    TIMFriendManager* fm = FEnv.FriendManager();
    if (!m || FrdIdOf(*m) != id || !fm)
        return;
    m->UnSubcribe();
    // The row goes now, but owned keeps the member alive while the friend manager deletes its
    // record and the message is handed over; the reset below then frees it.
    std::unique_ptr<TIMFriendMember> owned = TakeMember(*fm, *m);
    fm->DelAFriend(id);
    Post(MakeIMMessage(WM_FRDLIST_FRIEND_DELETED, id));
    owned.reset();
    UpdateCaption();
}

void TIMTeam::SetMsgFlag(int ATag) {
    FThread.check();
    TIMFriendMember* m = CurrentMember();
    // The tag comes from a menu entry as a plain int, so its range is checked before it becomes an
    // enum value.
    if (!m || ATag < trfRec || ATag > trfNotRec)
        return;
    m->SetRecMsgSet(static_cast<TFriendMsgRecSet>(ATag));
}

void TIMTeam::CreateChatHistroy() {
    FThread.check();
    TIMFriendMember* m = CurrentMember();
    TIMChatManager* cm = FEnv.ChatManager();
    if (m && cm)
        cm->LookHistory(ctPerson, FrdIdOf(*m));
}

void TIMTeam::LookUpFrdInfo() {
    FThread.check();
    if (TIMFriendMember* m = CurrentMember())
        TIMLookPersonInfoForm::CreateLookInfoForm(FrdIdOf(*m)).ShowNormal();
}

void TIMTeam::DeleteBlack() {
    FThread.check();
    TIMFriendMember* m = CurrentMember();
    TIMFriendManager* fm = FEnv.FriendManager();
    // Works only from the black list's own team, and only if the default team exists to take the
    // friend back.
    if (!m || !fm || TeamId() != kBlackTeam || !fm->SearchATeam(kMyFriendTeam))
        return;
    const std::uint32_t id = FrdIdOf(*m);
    // Undoes the two flags set by MoveToBlackEvent. The subscription is not renewed here;
    // AddMember does that when a team other than the black list shows the friend.
    m->SetRecMsgSet(trfRec);
    m->SetIsBlack(false);
    MoveFriend(*m, kMyFriendTeam);
    fm->DelBlackMember(id);
    UpdateCaption();
}

void TIMTeam::CreateTeam() {
    FThread.check();
    std::string name;
    const auto alive = FAlive;
    if (!TIMCreateTeamForm::CreateTeamForm().ShowOut(name))
        return;
    // The dialog ran a loop: a reload may have freed this team.
    if (!*alive)
        return;
    TIMFriendManager* fm = FEnv.FriendManager();
    if (!fm || name.empty())
        return;
    // The new team goes to the friend manager and has no tie to this one, so the method may run on
    // whichever team is at hand.
    fm->AddATeam(name);
}

void TIMTeam::RenameTeam() {
    FThread.check();
    if (!FTeamData || IsStateTeam())
        return;
    // The id is kept for the check after the dialog.
    const std::uint16_t id = TeamId();
    std::string name = FTeamData->TeamInfo().TeamName;
    const auto alive = FAlive;
    if (!TIMRenameTeamForm::CreateIMRenameTeamForm().ShowOut(name))
        return;
    // The dialog ran a loop: a reload may have freed this team.
    if (!*alive)
        return;
    TIMFriendManager* fm = FEnv.FriendManager();
    // The id must still lead to the same data object; a team removed, or replaced under the same
    // id, during the dialog is not renamed.
    if (!fm || fm->SearchATeam(id) != FTeamData || name.empty())
        return;
    FTeamData->RenameTeam(name);
    UpdateCaption();
}

void TIMTeam::DeleteTeam() {
    FThread.check();
    // Posts a request instead of deleting here, because TIMFrdListManager::DeleteTeam destroys
    // this very object and would do so while its method is running.
    if (FTeamData && FTeamData->TeamClass() == tcNormal)
        Post(MakeIMMessage(WM_FRDLIST_DELETE_TEAM, TeamId()));
}

// Moves the members to the default team, tells the server side of the friend manager in one
// command and deletes the team's data. After true the caller must remove the team's node, whose
// Data still points at the deleted team, and then this object.
bool TIMTeam::ReMoveMembers() {
    FThread.check();
    TIMFriendManager* fm = FEnv.FriendManager();
    if (!fm || !FTeamData || IsStateTeam() || !fm->SearchATeam(kMyFriendTeam))
        return false;
    const std::uint16_t teamId = TeamId();
    std::vector<std::uint32_t> ids;
    std::vector<std::uint32_t> shown;
    // The ids are copied because MoveFriend erases from FNodeList, which would break a loop
    // running over it.
    for (const auto& [id, node] : FNodeList)
        shown.push_back(id);
    for (std::uint32_t id : shown)
        if (TIMFriendMember* m = SearchMember(id)) {
            ids.push_back(id);
            MoveFriend(*m, kMyFriendTeam);
        }
    // Members the list never showed go with the others rather than with the team.
    for (std::uint32_t id : FTeamData->GetFriendIDList())
        if (auto owned = FTeamData->RemoveFriend(id)) {
            ids.push_back(id);
            fm->MoveFrdToTeam(std::move(owned), kMyFriendTeam);
        }
    // One command covers both groups: of five members with three shown, three come from the first
    // loop and two from the second, and five ids are sent. An empty team sends none.
    if (!ids.empty()) {
        TFrdGrpInfo info;
        info.IMUserCrmList = ids;
        info.OriGrpID = static_cast<std::uint8_t>(teamId & 0xFF);
        info.GrpID = 0;
        fm->SendMoveFrdCommand(info);
    }
    // The core frees the team with its entry.
    fm->DeleteATeam(static_cast<std::uint8_t>(teamId & 0xFF));
    // The data is gone, so the pointer is cleared; TeamId, IsStateTeam and the menus then treat
    // the team as having none.
    FTeamData = nullptr;
    return true;
}

// popup() returns at once. The chosen entry runs later from the event loop, which is why the
// entries check that the team still exists.
void TIMTeam::ShowMenu() { FMenu->popup(QCursor::pos()); }

bool TIMTeam::BuildTeamMenu() {
    FThread.check();
    if (!FMenu)
        return false;
    FrdResetMenu(*FMenu);
    // The menu is already empty at this point, so a refusal leaves no entries from its last
    // opening. Sorted by state, teams have no menu.
    if (!FTeamData || !IMRightFlag("F_IM_FRIEND_GROUP") || FListMode != sortTeam)
        return false;
    const auto alive = FAlive;
    const auto add = [&](const char* AText, void (TIMTeam::*AMethod)()) {
        QAction* a = FMenu->addAction(QString::fromUtf8(AText));
        // The menu belongs to the frame and outlives this team, which a reload may destroy while
        // the menu is open. The flag is therefore tested before this is used.
        QObject::connect(a, &QAction::triggered, FMenu, [this, alive, AMethod] {
            if (*alive)
                core::Guarded(this, [&] { (this->*AMethod)(); });
        });
    };
    switch (FTeamData->TeamClass()) {
        case tcNormal:
            add("重命名分组", &TIMTeam::RenameTeam);
            add("新建分组", &TIMTeam::CreateTeam);
            add("删除分组", &TIMTeam::DeleteTeam);
            break;
        case tcMyFriend:
        case tcBlack:
        case tcZelm:
            add("新建分组", &TIMTeam::CreateTeam);
            break;
        default:
            break;
    }
    // Without a connection the entries stay visible but cannot be chosen.
    if (!IsConnect())
        FrdDisableMenu(*FMenu);
    return !FMenu->actions().isEmpty();
}

bool TIMTeam::BuildFrdMenu() {
    FThread.check();
    if (!FMenu)
        return false;
    FrdResetMenu(*FMenu);
    TIMFriendMember* m = CurrentMember();
    if (!m || !FTeamData)
        return false;
    const auto alive = FAlive;
    // Takes a function rather than a method pointer, so an entry can carry a value such as the
    // target team or the message setting.
    const auto bind = [&](QAction* a, std::function<void()> AAction) {
        QObject::connect(a, &QAction::triggered, FMenu, [this, alive, AAction = std::move(AAction)] {
            if (*alive)
                core::Guarded(this, AAction);
        });
    };
    const auto add = [&](QMenu& AMenu, const char* AText, void (TIMTeam::*AMethod)()) {
        QAction* a = AMenu.addAction(QString::fromUtf8(AText));
        bind(a, [this, AMethod] { (this->*AMethod)(); });
        return a;
    };
    // This is the team the row stands in. Sorted by state that is the online or offline team,
    // while TeamPos gives the real one.
    const std::uint16_t teamId = TeamId();
    if (teamId == kBlackTeam) {
        if (!IMRightFlag("F_IM_BLACKLIST_MANAGE"))
            return false;
        add(*FMenu, "发送即时消息", &TIMTeam::CreateChat);
        add(*FMenu, "查看联系人资料", &TIMTeam::LookUpFrdInfo);
        add(*FMenu, "移至我的好友", &TIMTeam::DeleteBlack);
    } else {
        add(*FMenu, "发送即时消息", &TIMTeam::CreateChat);
        add(*FMenu, "发送文件", &TIMTeam::SendFile);
        // Sorted by state there is no move entry, since the rows then do not show the teams.
        if (teamId != kZelmTeam && IMRightFlag("F_IM_FRIEND_GROUP") && FListMode == sortTeam) {
            const auto targets = MoveTargets(m->TeamPos());
            if (!targets.empty()) {
                QMenu* sub = FMenu->addMenu(QString::fromUtf8("移动联系人至"));
                for (const auto& [id, name] : targets) {
                    QAction* a = sub->addAction(PlainMenuText(name));
                    a->setData(int(id));
                    bind(a, [this, target = id] { MoveToTeamEvent(target); });
                }
            }
        }
        if (teamId != kZelmTeam && IMRightFlag("F_IM_BLACKLIST_MANAGE"))
            add(*FMenu, "移至黑名单", &TIMTeam::MoveToBlackEvent);
        if (teamId != kZelmTeam && IMRightFlag("F_IM_FRIEND_MANAGE"))
            add(*FMenu, "删除联系人", &TIMTeam::DeleteFrd);
        QMenu* msgSet = FMenu->addMenu(QString::fromUtf8("消息设置"));
        // The group is a child of the sub-menu and goes with it at the next reset. Action groups
        // are exclusive by default, so one setting is ticked at a time.
        auto* group = new QActionGroup(msgSet);
        static constexpr const char* kSettings[] = {"接收并提示", "接收不提示", "不接收不提示"};
        // The tag is at once the index of the text and the value given to SetMsgFlag, so the texts
        // must keep the order of the setting's values.
        for (int tag = 0; tag < 3; ++tag) {
            QAction* a = msgSet->addAction(QString::fromUtf8(kSettings[tag]));
            a->setCheckable(true);
            a->setData(tag);
            a->setActionGroup(group);
            a->setChecked(m->GetMsgSetData() == tag);
            bind(a, [this, tag] { SetMsgFlag(tag); });
        }
        add(*FMenu, "查看对话记录", &TIMTeam::CreateChatHistroy);
        if (IMRightFlag("F_IM_USER_QUERY"))
            add(*FMenu, "查看联系人资料", &TIMTeam::LookUpFrdInfo);
    }
    if (!IsConnect())
        FrdDisableMenu(*FMenu);
    return !FMenu->actions().isEmpty();
}

void TIMTeam::PopUpTeamMenu() {
    if (BuildTeamMenu())
        ShowMenu();
}

void TIMTeam::PopUpFrdMenu() {
    if (BuildFrdMenu())
        ShowMenu();
}

// --- TIMFrdListManager -------------------------------------------------------------------------

TIMFrdListManager::TIMFrdListManager(TFriendListMode ASortMode, QMenu* AMenu, TIMFriendTree* AListTree,
                                     TIMFrdListEnv AEnv)
    : FrdTeamList(AListTree), FSortMode(ASortMode), FListMenu(AMenu), FEnv(AEnv.WithDefaults()) {
    // Lets the tree draw the caption with its counts. A team node drawn before its TIMTeam is
    // registered falls back to the bare name.
    FrdTeamList->TeamCaption = [this](const TIMFriendTeam& ATeam) {
        const TIMTeam* t = TeamOf(ATeam.TeamInfo().TeamID);
        return t ? t->Caption() : ATeam.TeamInfo().TeamName;
    };
}

TIMFrdListManager::~TIMFrdListManager() {
    Clear();
    // The tree outlives the manager and the callback captured this, so it must be taken off.
    FrdTeamList->TeamCaption = nullptr;
}

TIMFriendManager* TIMFrdListManager::FriendManager() const { return FEnv.FriendManager(); }

TIMTeam* TIMFrdListManager::TeamOf(std::uint16_t ATeamId) const {
    auto it = FTeamDictionary.find(ATeamId);
    return it == FTeamDictionary.end() ? nullptr : it->second.get();
}

TIMTeam* TIMFrdListManager::TeamOfNode(const TIMTreeNode* ANode) const {
    if (!ANode)
        return nullptr;
    // A friend row is resolved through its parent. The team is then found by comparing node
    // pointers, not ids.
    const TIMTreeNode* teamNode = FrdIsTeamNode(ANode) ? ANode : ANode->Parent;
    if (!teamNode)
        return nullptr;
    for (const auto& [id, team] : FTeamDictionary)
        if (team->Node() == teamNode)
            return team.get();
    return nullptr;
}

void TIMFrdListManager::InitFrdList() {
    FThread.check();
    TIMFriendManager* fm = FriendManager();
    if (!fm)
        return;
    std::vector<std::uint16_t> keys;
    // The black list is left out because InitBlackList adds it separately.
    for (const auto& [key, team] : fm->Teams())
        if (key != kBlackTeam)
            keys.push_back(key);
    if (FSortMode == sortTeam) {
        for (std::uint16_t key : keys)
            AddTeam(key);
        if (TIMTeam* zero = TeamOf(kMyFriendTeam))
            FrdTeamList->SetExpanded(zero->Node(), true);
    } else {
        for (std::uint16_t key : keys) {
            TIMFriendTeam* team = fm->SearchATeam(key);
            // The fixed team keeps a node of its own in this mode too; the members of the other
            // teams are spread over the two state teams.
            if (key == kZelmTeam) {
                if (!TeamOf(key))
                    AddTeamNode(*team);
            } else {
                SpreadByState(*team);
            }
        }
        // SpreadByState filled only the maps. The rows are made here once, after the last team has
        // been spread. TeamOf gives null if there was nothing to spread.
        if (TIMTeam* on = TeamOf(kOnlineTeam))
            on->AddMembers();
        if (TIMTeam* off = TeamOf(kOfflineTeam))
            off->AddMembers();
        if (TIMTeam* on = TeamOf(kOnlineTeam))
            FrdTeamList->SetExpanded(on->Node(), true);
    }
    // Subscribes for the whole list at once, as AddMembers does not.
    fm->SubscribeFriendList();
    FrdTeamList->AlphaSort();
}

void TIMFrdListManager::InitBlackList() {
    FThread.check();
    TIMFriendManager* fm = FriendManager();
    if (!fm || !fm->SearchATeam(kBlackTeam))
        return;
    AddTeam(kBlackTeam);
    FHasInitBlack = true;
}

void TIMFrdListManager::AddTeam(std::int32_t ATeamId) {
    FThread.check();
    TIMFriendManager* fm = FriendManager();
    // The range is checked before the cast to 16 bits; 0x10000 would otherwise turn into team 0.
    if (!fm || ATeamId < 0 || ATeamId > 0xFFFF)
        return;
    TIMFriendTeam* team = fm->SearchATeam(static_cast<std::uint16_t>(ATeamId));
    if (!team)
        return;
    // Sorted by state, only the black list and the fixed team have nodes of their own; friends of
    // other teams appear under online or offline.
    if (FSortMode == sortState && team->TeamClass() != tcBlack && team->TeamClass() != tcZelm)
        return;
    if (!TeamOf(static_cast<std::uint16_t>(ATeamId)))
        AddTeamNode(*team);
}

void TIMFrdListManager::AddTeamNode(TIMFriendTeam& ATeam) {
    // The node comes first because the TIMTeam is built around it.
    TIMTreeNode* node = FrdTeamList->AddANode(nullptr, "0", &ATeam, false);
    auto team = std::make_unique<TIMTeam>(*FrdTeamList, ATeam, FSortMode, FListMenu, node, FThread, FEnv);
    TIMTeam& t = *team;
    // The team is registered before its rows are added, so the tree's caption callback finds it.
    // The reference t stays good, since moving the unique_ptr does not move the object.
    FTeamDictionary[ATeam.TeamInfo().TeamID] = std::move(team);
    t.AddMembers();
    FrdTeamList->SetExpanded(node, false);
    FrdTeamList->UpdateNode(node);
    FrdTeamList->AlphaSort();
    FrdTeamList->SetCurrentNode(node);
}

// Returns the online or offline team and makes it on first use; an id other than kOnlineTeam gives
// the offline one.
TIMTeam& TIMFrdListManager::EnsureStateTeam(std::uint16_t ATeamId) {
    if (TIMTeam* t = TeamOf(ATeamId))
        return *t;
    const bool online = ATeamId == kOnlineTeam;
    auto data = std::make_unique<TIMFriendTeam>(TTeamInfo{ATeamId, online ? kFrdOnlineTeamName : kFrdOfflineTeamName},
                                                online ? tcOnline : tcOffline);
    TIMFriendTeam& d = *data;
    // The friend manager knows nothing of these teams, so their data is owned here and must
    // outlive the node and the TIMTeam that point at it.
    FStateTeams[ATeamId] = std::move(data);
    TIMTreeNode* node = FrdTeamList->AddANode(nullptr, "0", &d, true);
    auto team = std::make_unique<TIMTeam>(*FrdTeamList, d, FSortMode, FListMenu, node, FThread, FEnv);
    TIMTeam& t = *team;
    t.UpdateCaption();
    FTeamDictionary[ATeamId] = std::move(team);
    return t;
}

void TIMFrdListManager::SpreadByState(TIMFriendTeam& ATeam) {
    // Both teams are made even if one stays empty, so both rows appear. Members are only noted
    // here and get their rows later.
    TIMTeam& on = EnsureStateTeam(kOnlineTeam);
    TIMTeam& off = EnsureStateTeam(kOfflineTeam);
    for (const auto& [id, m] : ATeam.UserList())
        (m->IsPersonAvailable() ? on : off).AddStateMember(*m);
}

void TIMFrdListManager::AddFriend(std::uint32_t AFriendId, std::int32_t ATeamId) {
    FThread.check();
    TIMFriendManager* fm = FriendManager();
    if (!fm || ATeamId < 0 || ATeamId > 0xFFFF)
        return;
    const auto teamId = static_cast<std::uint16_t>(ATeamId);
    TIMFriendTeam* team = fm->SearchATeam(teamId);
    // The friend must already be in the friend manager's team; this call only brings it into view.
    TIMFriendMember* m = team ? team->SearchMember(AFriendId) : nullptr;
    if (!m)
        return;
    if (FSortMode == sortState && teamId != kZelmTeam && teamId != kBlackTeam) {
        TIMTeam& target = EnsureStateTeam(m->IsPersonAvailable() ? kOnlineTeam : kOfflineTeam);
        // Noted in the state team first, because AddMember looks the friend up there.
        target.AddStateMember(*m);
        target.AddMember(AFriendId);
    } else if (TIMTeam* t = TeamOf(teamId)) {
        t->AddMember(AFriendId);
    }
}

void TIMFrdListManager::UpdateFriendState(std::uint32_t AFriendId) {
    FThread.check();
    TIMFriendManager* fm = FriendManager();
    TIMFriendMember* m = fm ? fm->SearchFriend(AFriendId) : nullptr;
    if (!m)
        return;
    if (FSortMode == sortState && m->TeamPos() != kZelmTeam && m->TeamPos() != kBlackTeam) {
        // A friend going offline makes a the offline team and b the online one: b drops the row
        // and its borrowed pointer, then a takes the friend in. The real team's ownership does not
        // change.
        const bool available = m->IsPersonAvailable();
        TIMTeam& a = EnsureStateTeam(available ? kOnlineTeam : kOfflineTeam);
        if (!a.HasMember(AFriendId)) {
            if (TIMTeam* b = TeamOf(available ? kOfflineTeam : kOnlineTeam); b && b->HasMember(AFriendId)) {
                b->RemoveMember(AFriendId);
                b->UpdateFriendState();
            }
            a.AddStateMember(*m);
            a.AddMember(AFriendId);
        }
        // Runs even if the friend stayed in its team, so that the order and the caption follow the
        // new state.
        a.UpdateFriendState();
    } else if (TIMTeam* t = TeamOf(m->TeamPos())) {
        t->UpdateFriendState();
    }
}

void TIMFrdListManager::UpdateFriendPersonInfo(std::uint32_t AFriendId) {
    FThread.check();
    TIMFriendManager* fm = FriendManager();
    TIMFriendMember* m = fm ? fm->SearchFriend(AFriendId) : nullptr;
    if (!m)
        return;
    // The node is found by the pointer stored in it, so the same conversion must be used as when
    // it was added.
    FrdTeamList->UpdateNodeByData(FrdNodeData(*m));
    if (!FrdTeamList->Items().empty())
        FrdTeamList->UpdateNode(FrdTeamList->Items().front().get());
}

void TIMFrdListManager::Clear() {
    // The order matters: nodes point at teams and members, and each state TIMTeam points at data
    // in FStateTeams. So the tree is emptied first, then the teams go, and their data goes last.
    FrdTeamList->Clear();
    for (auto& [id, team] : FTeamDictionary)
        if (team->IsStateTeam())
            team->ClearStateMembers();
    FTeamDictionary.clear();
    FStateTeams.clear();
}

void TIMFrdListManager::UpdateAllTeam() {
    FThread.check();
    // The hint is closed before the rows are rebuilt. Exists() is asked first so that no hint
    // window is created just to be closed.
    if (TIMHintWindow::Exists())
        TIMHintWindow::CreateHintWindow().DoCloseHint();
    Clear();
    InitFrdList();
    InitBlackList();
}

void TIMFrdListManager::ChangeMode(TFriendListMode ASortMode) {
    FThread.check();
    WriteIMLog("ChangeSortMode!");
    if (ASortMode == FSortMode)
        return;
    FSortMode = ASortMode;
    // The rebuild destroys the TIMTeam objects, so pointers to them from before a mode change are
    // dead afterwards.
    UpdateAllTeam();
}

void TIMFrdListManager::DeleteTeam(std::uint8_t ATeamId) {
    FThread.check();
    if (FSortMode != sortTeam)
        return;
    TIMTeam* t = TeamOf(ATeamId);
    // Only a team the user made: the default team, the black list and
    // the fixed team share low bytes or are never deleted.
    if (!t || t->TeamData().TeamClass() != tcNormal)
        return;
    // The node is fetched now because t's data is gone after ReMoveMembers. If that call fails,
    // the node and the team stay as they were.
    TIMTreeNode* node = t->Node();
    if (!t->ReMoveMembers())
        return;
    FrdTeamList->DeleteANode(node);
    // This destroys the TIMTeam, so t must not be used after it.
    FTeamDictionary.erase(ATeamId);
}

void TIMFrdListManager::SetCurrentNode(std::uint32_t ACurrentUserId) {
    FThread.check();
    for (const auto& [id, team] : FTeamDictionary) {
        TIMTreeNode* node = team->GetNodeItem(ACurrentUserId);
        if (!node)
            continue;
        FrdTeamList->SetExpanded(team->Node(), true);
        FrdTeamList->SetCurrentNode(node);
        // The rectangle is relative to the visible part, so it scrolls just far enough. With TopY
        // 100, a top of -24 scrolls to 76; with height 304, a bottom of 330 scrolls to 100 + 330 -
        // 304 = 126.
        const gfx::Rect r = FrdTeamList->GetNodeRect(node);
        if (r.top < 0)
            FrdTeamList->ScrollTo(FrdTeamList->TopY() + r.top);
        else if (r.bottom > FrdTeamList->Height())
            FrdTeamList->ScrollTo(FrdTeamList->TopY() + r.bottom - FrdTeamList->Height());
        // Stops at the first team that shows the friend.
        return;
    }
}

std::uint32_t TIMFrdListManager::GetCurrentNodeId() const {
    // Gives 0 when a team row or nothing is selected.
    const TIMFriendMember* m = FrdMemberOfNode(FrdTeamList->CurrentNode());
    return m ? FrdIdOf(*m) : 0;
}

void TIMFrdListManager::SetIsConnect(bool AValue) {
    FThread.check();
    FrdTeamList->SetIsConnect(AValue);
    // The online counts depend on the connection, so the captions have to be worked out again.
    for (auto& [id, team] : FTeamDictionary)
        team->UpdateFriendState();
}

// --- TIMFriendListFrame --------------------------------------------------------------------------

TIMFriendListFrame::TIMFriendListFrame(TIMWindowSink AMain, QWidget* AParent)
    : TIMFriendListFrame(TIMFrdListEnv{{}, {}, std::move(AMain)}, AParent) {}

TIMFriendListFrame::TIMFriendListFrame(TIMFrdListEnv AEnv, QWidget* AParent)
    : TfrmIMBaseFrame(AParent), FEnv(AEnv.WithDefaults()) {
    setObjectName("TIMFriendListFrame");
    resize(451, 304);
    AfterConstruction();
}

void TIMFriendListFrame::AfterConstruction() {
    FListMenu = new QMenu(this);
    FListMenu->setObjectName("FListMenu");
    auto* l = new QVBoxLayout(pnlBase());
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    FpnlList = new QWidget(pnlBase());
    FpnlList->setObjectName("pnlList");
    l->addWidget(FpnlList, 1);
    FpnlBottom = new QWidget(pnlBase());
    FpnlBottom->setObjectName("pnlBottom");
    FpnlBottom->setFixedHeight(1);
    FpnlBottom->setAutoFillBackground(true);
    FpnlBottom->setStyleSheet("background: white;");
    l->addWidget(FpnlBottom);

    // Team rows are 24 high and friend rows 2 x 24 = 48, which leaves room for the 36-pixel
    // portrait.
    FrdTeamList = std::make_unique<TIMFriendTree>(THeadStruct{kFriendListItemHeight, kFriendListHeadWidth},
                                                  kFriendListTeamMulti, kFriendListFriendMulti);
    // Qt's mouse events reach these: nothing thrown may leave them.
    FrdTeamList->OnNodeClick = [this](TIMBaseTreeView*, TIMTreeNode* n) { core::Guarded(this, [&] { NodeClick(n); }); };
    FrdTeamList->OnNodeDblClick = [this](TIMBaseTreeView*, TIMTreeNode* n) {
        core::Guarded(this, [&] { NodeDblClick(n); });
    };
    FrdTeamList->OnPopUpMenuEvent = [this](TIMBaseTreeView*) { core::Guarded(this, [&] { PopUpMenu(); }); };
    FrdTeamList->OnPopUpBlankMenuEvent = [this](TIMBaseTreeView*) { core::Guarded(this, [&] { PopUpBlankMenu(); }); };
    auto* ll = new QVBoxLayout(FpnlList);
    ll->setContentsMargins(0, 0, 0, 0);
    FTreeView = new TIMTreeView(*FrdTeamList, FpnlList);
    FTreeView->setObjectName("FrdTeamList");
    ll->addWidget(FTreeView);
    FTreeView->show();
    ApplyPrincipals();
    // Needs the menu and the tree made above. The manager starts without teams; UpdateAllTeam
    // fills it.
    FListManager = std::make_unique<TIMFrdListManager>(GetLocallistMode(), FListMenu, FrdTeamList.get(), FEnv);
    InitToolButtonHints();
}

TIMFriendListFrame::~TIMFriendListFrame() {
    // The view paints the tree and the teams point into it: the nodes go
    // first, then the manager, then the view, then the tree.
    FrdTeamList->Clear();
    FListManager.reset();
    // Left to Qt, the view would be deleted by the base class destructor, after the tree it refers
    // to had already gone with this class's members.
    delete FTreeView;
    FTreeView = nullptr;
}

void TIMFriendListFrame::ApplyPrincipals() {
    AddPrincipal("F_IM");
    AddPrincipal("F_IM_FRIEND_MANAGE");
    AddPrincipal("F_IM_FRIEND_GROUP");
    AddPrincipal("F_IM_USER_QUERY");
}

TFriendListMode TIMFriendListFrame::GetLocallistMode() {
    // Every stored value other than 1 means sorting by team.
    return TIMSetOption::CreateIMSetOption().GetIntOption("SortMode") == 1 ? sortState : sortTeam;
}

void TIMFriendListFrame::SetIsConnect(bool AValue) {
    FThread.check();
    TfrmIMBaseFrame::SetIsConnect(AValue);
    FListManager->SetIsConnect(AValue);
    // Only the loss of the connection needs this, for a menu that is open right now. The menu is
    // rebuilt at each opening, so nothing has to be enabled again.
    if (!AValue)
        FrdDisableMenu(*FListMenu);
}

void TIMFriendListFrame::FocusFrame() {
    if (FTreeView && FTreeView->isVisible())
        FTreeView->Host().setFocus();
}

void TIMFriendListFrame::Perform(std::uint32_t AMsg, std::int64_t AWParam) {
    FThread.check();
    switch (AMsg) {
        case WM_FRDLIST_SELECT:
            // The parameter has 64 bits and ids have 32: without the check 0x100000001 would
            // select friend 1. Zero and negative values are dropped too.
            if (AWParam > 0 && AWParam <= 0xFFFFFFFF)
                FListManager->SetCurrentNode(static_cast<std::uint32_t>(AWParam));
            break;
        case WM_FRDLIST_ONLINE_HINT:
            if (AWParam > 0 && AWParam <= 0xFFFFFFFF)
                ShowOnlineHint(static_cast<std::uint32_t>(AWParam));
            break;
        case WM_FRDLIST_FOCUS:
            FocusFrame();
            break;
        default:
            WriteIMLog("好友列表未知消息:" + std::to_string(AMsg));
            break;
    }
}

void TIMFriendListFrame::ShowOnlineHint(std::uint32_t AUserId) {
    TIMFriendManager* fm = FEnv.FriendManager();
    TIMFriendMember* m = fm ? fm->SearchFriend(AUserId) : nullptr;
    // The state is looked at again on arrival, so a friend who has left since the message was sent
    // raises no hint.
    if (!m || m->State() != STONLINE)
        return;
    auto item = std::make_unique<TRiserItemStruct>();
    item->RiserType = rtOnline;
    item->RiserId = AUserId;
    item->RiserData = TOnlineRiserStruct{m->PersonBaseInfo().IMUserName, m->PersonStateInfo().Signature};
    TIMRiserManager::ShowRiserWindow(std::move(item));
}

void TIMFriendListFrame::NodeClick(TIMTreeNode* ANode) {
    if (!FrdIsTeamNode(ANode))
        return;
    // A team without friends has nothing to open: only its arrow turns.
    const TIMTeam* team = FListManager->TeamOfNode(ANode);
    // For an empty team the arrow is flipped by hand, 0 to 1 and back; otherwise the tree's
    // expanded state is toggled.
    if (team && team->NodeCount() == 0)
        ANode->StateIndex = ANode->StateIndex == 0 ? 1 : 0;
    else
        FrdTeamList->SetExpanded(ANode, !ANode->Expanded);
    FrdTeamList->UpdateNode(ANode);
}

void TIMFriendListFrame::NodeDblClick(TIMTreeNode* ANode) {
    // The clicked row must also be the current one, because CreateChat works on the selection and
    // not on the node passed here.
    if (!FrdIsFriendNode(ANode) || ANode != FrdTeamList->CurrentNode())
        return;
    if (TIMTeam* team = FListManager->TeamOfNode(ANode))
        team->CreateChat();
}

void TIMFriendListFrame::PopUpMenu() {
    TIMTreeNode* node = FrdTeamList->CurrentNode();
    TIMTeam* team = FListManager->TeamOfNode(node);
    if (!team)
        return;
    if (FrdIsTeamNode(node))
        team->PopUpTeamMenu();
    else if (FrdIsFriendNode(node))
        team->PopUpFrdMenu();
}

bool TIMFriendListFrame::BuildBlankMenu() {
    FrdResetMenu(*FListMenu);
    // The tick follows the stored option, which SortModeClick writes before it rebuilds the list.
    const int mode = GetLocallistMode() == sortState ? 1 : 0;
    QMenu* sort = FListMenu->addMenu(QString::fromUtf8("排序模式"));
    auto* group = new QActionGroup(sort);
    static constexpr const char* kModes[] = {"按分组排序", "按状态排序"};
    for (int tag = 0; tag < 2; ++tag) {
        QAction* a = sort->addAction(QString::fromUtf8(kModes[tag]));
        a->setCheckable(true);
        a->setData(tag);
        a->setActionGroup(group);
        a->setChecked(tag == mode);
        connect(a, &QAction::triggered, this, [this, tag] { core::Guarded(this, [&] { SortModeClick(tag); }); });
    }
    TIMFriendManager* fm = FEnv.FriendManager();
    if (IMRightFlag("F_IM_FRIEND_GROUP") && FListManager->SortMode() == sortTeam && fm && !fm->Teams().empty()) {
        QAction* a = FListMenu->addAction(QString::fromUtf8("新建分组"));
        connect(a, &QAction::triggered, this, [this] {
            // Any team runs the same dialog.
            core::Guarded(this, [&] {
                // The dictionary is read when the entry is clicked, since a reload after the menu
                // was built may have replaced the teams.
                if (!FListManager->GetTeamDic().empty())
                    FListManager->GetTeamDic().begin()->second->CreateTeam();
            });
        });
    }
    // Offered only when someone has set OnSearchPerson, as the click does nothing but call it.
    if (OnSearchPerson && IMRightFlag("F_IM_FRIEND_MANAGE")) {
        QAction* a = FListMenu->addAction(QString::fromUtf8("添加联系人"));
        connect(a, &QAction::triggered, this, [this] { core::Guarded(this, [&] { AddFriendClick(); }); });
    }
    QAction* refresh = FListMenu->addAction(QString::fromUtf8("刷新列表"));
    connect(refresh, &QAction::triggered, this, [this] { core::Guarded(this, [&] { RefreshListClick(); }); });
    if (!FrdTeamList->IsConnect())
        FrdDisableMenu(*FListMenu);
    return !FListMenu->actions().isEmpty();
}

void TIMFriendListFrame::PopUpBlankMenu() {
    if (BuildBlankMenu())
        FListMenu->popup(QCursor::pos());
}

void TIMFriendListFrame::SortModeClick(int ATag) {
    FThread.check();
    if (ATag != 0 && ATag != 1)
        return;
    TIMSetOption::CreateIMSetOption().SetIntOption("SortMode", ATag);
    // ChangeMode returns early when the mode is the same, yet the listener below is still told.
    FListManager->ChangeMode(ATag == 1 ? sortState : sortTeam);
    if (onListModeChange)
        onListModeChange(this, ATag);
}

void TIMFriendListFrame::AddFriendClick() {
    if (OnSearchPerson)
        OnSearchPerson(this);
}

void TIMFriendListFrame::RefreshListClick() {
    FThread.check();
    // Checks the subscriptions and sorts the rows again; nodes are not rebuilt as in
    // UpdateAllTeam.
    if (TIMFriendManager* fm = FEnv.FriendManager())
        fm->CheckFriendSubList();
    FrdTeamList->AlphaSort();
}

}  // namespace im::ui
