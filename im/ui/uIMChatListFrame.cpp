/*
 * Shows a group's bulletin, its members and their count, and offers commands on the selected
 * member. FMembers owns the member copies while the tree's nodes only point at them, so nodes are
 * added after their member exists and removed before it is destroyed. The membership methods
 * change both together and then call UpdateGroupMemCount, which recounts, sorts and repaints.
 * InitMembers has to come first, since the count and the own role stay unset without a group.
 * BuildMemberMenu takes its captions from MemberMenuItems and recognises the chosen command by
 * that same text.
 */
#include "im/ui/uIMChatListFrame.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "im/common/IMGlobals.h"
#include "im/protocol/uIMClient.h"
#include "im/ui/IMTimers.h"
#include "im/ui/uIMTree.h"
#include "im/user/uIMFriendManager.h"
#include "im/user/uIMGroupManager.h"
#include "im/user/uIMUser.h"

namespace im::ui {

namespace {

// The node's Data is an untyped, non-owning pointer to an entry of FMembers; AddANode is given
// nothing else in this frame, which is what makes the cast valid.
const TIMGroupMember* MemberOf(const TIMTreeNode* ANode) {
    return ANode ? static_cast<const TIMGroupMember*>(ANode->Data) : nullptr;
}

QLabel* StripLabel(QWidget* AParent, const char* AText) {
    auto* l = new QLabel(AText, AParent);
    l->setTextFormat(Qt::PlainText);
    // Without this Qt would not paint the label's background, and the Window colour set below
    // would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(220, 223, 228));
    l->setPalette(p);
    return l;
}

}  // namespace

// The captions are also the keys BuildMemberMenu's action handler compares with, so a changed text
// must be changed there too. The separator is added even when no role command follows: with both
// rights off and no role command allowed, the list is the message item and "-".
std::vector<std::string> MemberMenuItems(TGroupMemberType S, TGroupMemberType M, bool AIsFriend,
                                         const TMemberMenuRights& ARights) {
    std::vector<std::string> out{"发送即时消息"};
    if (ARights.UserQuery)
        out.emplace_back("查看资料");
    if (ARights.FriendManage && !AIsFriend)
        out.emplace_back("加为好友");
    out.emplace_back("-");
    if (TIMGroup::CanAddAdmin(S, M))
        out.emplace_back("任命为管理员");
    if (TIMGroup::CanDelAdmin(S, M))
        out.emplace_back("撤销管理员");
    if (TIMGroup::CanSetNewChair(S, M))
        out.emplace_back("任命新群主");
    if (TIMGroup::CanRemoveAMember(S, M))
        out.emplace_back("删除该成员");
    return out;
}

TIMChatListFrame::TIMChatListFrame(std::uint32_t ACreateId, QWidget* AParent)
    : TfrmIMBaseFrame(AParent), FCreateId(ACreateId) {
    setObjectName("TIMChatListFrame");
    resize(width(), 332);
    auto* l = new QVBoxLayout(pnlBase());
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    FBulletLabel = StripLabel(pnlBase(), " 群公告");
    l->addWidget(FBulletLabel);
    FBullet = new QPlainTextEdit(pnlBase());
    FBullet->setObjectName("mmoGrpBullet");
    FBullet->setReadOnly(true);
    FBullet->setFrameShape(QFrame::NoFrame);
    FBullet->setFixedHeight(108);
    l->addWidget(FBullet);
    FMemCount = StripLabel(pnlBase(), " 群成员");
    FMemCount->setObjectName("lblMemCount");
    l->addWidget(FMemCount);
    FMemberTree = std::make_unique<TIMGroupMemberTree>(THeadStruct{25, 22}, FCreateId);
    FMemberTree->OnNodeDblClick = [this](TIMBaseTreeView*, TIMTreeNode* n) {
        if (const TIMGroupMember* m = MemberOf(n); m && OnIMGrpMemChatEvent)
            OnIMGrpMemChatEvent(m->PersonBaseInfo().CRMUserID);
    };
    // No menu appears when nothing is selected or the user's own node is, because BuildMemberMenu
    // then returns null.
    FMemberTree->OnPopUpMenuEvent = [this](TIMBaseTreeView*) {
        if (QMenu* menu = BuildMemberMenu())
            menu->popup(QCursor::pos() + QPoint(1, 1));
    };
    FView = new TIMTreeView(*FMemberTree, pnlBase());
    l->addWidget(FView, 1);
    InitToolButtonHints();
    ApplyPrincipals();
}

// Menu and view are Qt children, which QWidget's destructor would delete only after this class's
// members, the tree among them, are gone. Hence the explicit deletes here.
TIMChatListFrame::~TIMChatListFrame() {
    delete FMenu.data();
    // The view paints the tree: it goes first.
    delete FView;
}

// The names must match those BuildMemberMenu asks IMRightFlag for. Called from the constructor,
// the call reaches this version and not an override in a derived class.
void TIMChatListFrame::ApplyPrincipals() {
    AddPrincipal("F_IM");
    AddPrincipal("F_IM_USER_QUERY");
    AddPrincipal("F_IM_FRIEND_MANAGE");
}

void TIMChatListFrame::InitMembers(std::uint32_t AGrpId, bool ATemporary,
                                   const std::map<std::uint32_t, std::unique_ptr<TIMGroupMember>>& AMembers) {
    FThread.check();
    FGrpId = AGrpId;
    FTemporary = ATemporary;
    FHasGroup = true;
    // Nodes go before members: cleared the other way round, the tree would hold pointers to
    // destroyed members for a moment.
    FMemberTree->Clear();
    FMembers.clear();
    for (const auto& [id, m] : AMembers) {
        auto copy = std::make_unique<TIMGroupMember>(id, ptGrpMember);
        copy->SetGrpMemberStateInfo(m->GrpMemberStateInfo());
        copy->SetGroupId(AGrpId);
        if (ATemporary)
            copy->UpdateMemberType(gmNormal);
        // The node gets the raw address before the unique_ptr moves into FMembers. Moving the
        // pointer, or growing the vector later, does not move the member itself.
        FMemberTree->AddANode(nullptr, "", copy.get(), false);
        FMembers.push_back(std::move(copy));
    }
    UpdateGroupMemCount();
}

void TIMChatListFrame::SetBullet(const std::string& ABullet) { FBullet->setPlainText(QString::fromStdString(ABullet)); }

void TIMChatListFrame::CloaseBullet() {
    FBulletLabel->hide();
    FBullet->hide();
}

// Ends the membership changes even when the list stayed the same, as a changed role can alter the
// sort order. With 3 of 5 members available the label reads " 群成员(3 / 5)".
void TIMChatListFrame::UpdateGroupMemCount() {
    if (!FHasGroup)
        return;
    int on = 0;
    for (const auto& m : FMembers)
        on += m->IsPersonAvailable() ? 1 : 0;
    FMemCount->setText(
        QString::fromStdString(" 群成员(" + std::to_string(on) + " / " + std::to_string(FMembers.size()) + ")"));
    FMemberTree->AlphaSort();
    Repaint();
}

// Two steps: the tree marks its own contents as stale, then the Qt widget that shows them
// schedules a paint.
void TIMChatListFrame::Repaint() {
    FMemberTree->InvalidateAll();
    FView->update();
}

void TIMChatListFrame::SetIsConnect(bool AValue) {
    TfrmIMBaseFrame::SetIsConnect(AValue);
    FMemberTree->SetIsConnect(AValue);
    // A menu that is already open follows the connection too; one built later takes the state from
    // IsConnect().
    if (FMenu)
        for (QAction* a : FMenu->actions())
            a->setEnabled(AValue);
}

// Gives gmNone without a group, without a logged-in user, or when the user is not among the
// members. In a temporary group the user counts as normal whatever the member record says.
TGroupMemberType TIMChatListFrame::OwnRole() const {
    TIMUser* user = GetIMUser();
    if (!FHasGroup || !user)
        return gmNone;
    const TIMGroupMember* own = Member(user->CRMUserId());
    if (!own)
        return gmNone;
    return FTemporary ? gmNormal : own->MemberType();
}

TIMTreeNode* TIMChatListFrame::NodeOf(std::uint32_t AUserId) const {
    TIMTreeNode* found = nullptr;
    for (TIMTreeNode* n : FMemberTree->VisibleNodes())
        if (const TIMGroupMember* m = MemberOf(n); m && m->PersonBaseInfo().CRMUserID == AUserId)
            found = n;  // the last one, should there be several
    return found;
}

// Searches the owned members and returns the first match, whereas NodeOf searches the tree's
// visible nodes.
TIMGroupMember* TIMChatListFrame::Member(std::uint32_t AUserId) const {
    for (const auto& m : FMembers)
        if (m->PersonBaseInfo().CRMUserID == AUserId)
            return m.get();
    return nullptr;
}

std::size_t TIMChatListFrame::NodeCount() const { return FMemberTree->VisibleNodes().size(); }

void TIMChatListFrame::MemberJoined(std::unique_ptr<TIMGroupMember> AMember) {
    FThread.check();
    if (!AMember)
        return;
    // Read before the member is moved away below.
    const std::uint32_t id = AMember->PersonBaseInfo().CRMUserID;
    // For an id already in the tree the new object is dropped on return, and the entry there keeps
    // its role and state.
    if (!NodeOf(id)) {
        if (FTemporary)
            AMember->UpdateMemberType(gmNormal);
        FMemberTree->AddANode(nullptr, "", AMember.get(), false);
        FMembers.push_back(std::move(AMember));
    }
    UpdateGroupMemCount();
}

void TIMChatListFrame::MemberLeft(std::uint32_t AUserId) {
    FThread.check();
    if (TIMTreeNode* n = NodeOf(AUserId)) {
        // Kept aside because the node is gone after DeleteANode. The member is then erased by
        // address, so exactly the one this node showed is removed.
        const void* data = n->Data;
        FMemberTree->DeleteANode(n);
        std::erase_if(FMembers, [data](const auto& m) { return m.get() == data; });
    }
    UpdateGroupMemCount();
}

// Revoking touches only a member who is an administrator now, so a late message cannot demote the
// chair. An unknown id returns before the recount.
void TIMChatListFrame::AdminChanged(std::uint32_t AUserId, bool AMadeAdmin) {
    FThread.check();
    TIMGroupMember* m = Member(AUserId);
    if (!m)
        return;
    if (AMadeAdmin && m->MemberType() != gmAdmin)
        m->UpdateMemberType(gmAdmin);
    else if (!AMadeAdmin && m->MemberType() == gmAdmin)
        m->UpdateMemberType(gmNormal);
    UpdateGroupMemCount();
}

// The two halves are independent: if one of the members is not listed, the other still gets its
// new role. The previous chair is demoted only while still recorded as chair.
void TIMChatListFrame::ChairChanged(std::uint32_t ANewChair, std::uint32_t APrevious) {
    FThread.check();
    if (TIMGroupMember* m = Member(ANewChair); m && m->MemberType() != gmChair)
        m->UpdateMemberType(gmChair);
    if (TIMGroupMember* m = Member(APrevious); m && m->MemberType() == gmChair)
        m->UpdateMemberType(gmNormal);
    UpdateGroupMemCount();
}

QMenu* TIMChatListFrame::BuildMemberMenu() {
    FThread.check();
    // Deleting the old menu also nulls the QPointer, so after an early return below FMenu is null
    // and not dangling.
    delete FMenu.data();
    const TIMGroupMember* member = MemberOf(FMemberTree->CurrentNode());
    TIMUser* user = GetIMUser();
    if (!member || !user || member->PersonBaseInfo().CRMUserID == user->CRMUserId())
        return nullptr;
    // Id, alias and group are copied for the handlers, since the member may leave, and its object
    // be destroyed, while the menu is open.
    const std::uint32_t id = member->PersonBaseInfo().CRMUserID;
    const std::string alias = member->PersonBaseInfo().IMUserMailAlias;
    const std::uint32_t grp = FGrpId;
    const bool isFriend = user->FriendManager().FriendExist(id);
    const TMemberMenuRights rights{IMRightFlag("F_IM_USER_QUERY"), IMRightFlag("F_IM_FRIEND_MANAGE")};
    FMenu = new QMenu(this);
    FMenu->setObjectName("mnuMember");
    QPointer<TIMChatListFrame> self(this);
    for (const std::string& caption : MemberMenuItems(OwnRole(), member->MemberType(), isFriend, rights)) {
        if (caption == "-") {
            FMenu->addSeparator();
            continue;
        }
        QAction* a = FMenu->addAction(QString::fromStdString(caption));
        QObject::connect(a, &QAction::triggered, this, [self, caption, id, alias, grp] {
            // Fetched again when the item is chosen: the user found while building may have logged
            // out since.
            TIMUser* u = GetIMUser();
            if (!self || !u)
                return;
            if (caption == "发送即时消息") {
                if (self->OnIMGrpMemChatEvent)
                    self->OnIMGrpMemChatEvent(id);
            } else if (caption == "查看资料") {
                if (self->OnLookPersonInfo)
                    self->OnLookPersonInfo(id);
            } else if (caption == "加为好友") {
                if (TIMClient* client = GetIMClient())
                    client->ADDFrdContact({alias, 1, ""}, nullptr);
            } else if (caption == "任命为管理员") {
                // Only asks the group manager for the change; the role shown here is changed by
                // AdminChanged.
                u->GroupManager().SetGroupAdmin(grp, id, 1);
            } else if (caption == "撤销管理员") {
                u->GroupManager().SetGroupAdmin(grp, id, 0);
            } else if (caption == "任命新群主") {
                u->GroupManager().NewChair(grp, id);
            } else if (caption == "删除该成员") {
                const auto& confirm = TIMDialogService::Instance().Confirm;
                // With no confirm service set, the command does nothing, so a member is never
                // removed unasked.
                if (!confirm || !confirm("确定要删除该成员吗？"))
                    return;
                // The question ran a loop: the user may have gone meanwhile.
                if (TIMUser* now = GetIMUser())
                    now->GroupManager().FireAMember(grp, id);
            }
        });
    }
    for (QAction* a : FMenu->actions())
        a->setEnabled(IsConnect());
    return FMenu;
}

}  // namespace im::ui
