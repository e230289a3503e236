#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "im/data/uIMPerson.h"
#include "im/ui/ufrmIMBaseForm.h"

class QLabel;
class QMenu;
class QPlainTextEdit;

// A group chat's member list: the bulletin, the count of members on line
// and in all, the members, and a context menu with the commands the own
// role allows on the member's role. The frame keeps its own copies of the
// members. Main thread only.
namespace im::ui {

class TIMGroupMemberTree;
class TIMTreeView;
class TIMTreeNode;

// The member menu's captions, in order, for the own role on a member's
// ("-" is the separator); empty for the own node or no member.
struct TMemberMenuRights {
    bool UserQuery = true;     // "F_IM_USER_QUERY"
    bool FriendManage = true;  // "F_IM_FRIEND_MANAGE"
};
std::vector<std::string> MemberMenuItems(TGroupMemberType AOwn, TGroupMemberType AMember, bool AIsFriend,
                                         const TMemberMenuRights& ARights);

class TIMChatListFrame : public TfrmIMBaseFrame {
public:
    TIMChatListFrame(std::uint32_t ACreateId, QWidget* AParent = nullptr);
    ~TIMChatListFrame() override;

    // The members of the group (copies); a temporary group's all count as normal.
    void InitMembers(std::uint32_t AGrpId, bool ATemporary,
                     const std::map<std::uint32_t, std::unique_ptr<TIMGroupMember>>& AMembers);
    void SetBullet(const std::string& ABullet);
    void CloaseBullet();
    void UpdateGroupMemCount();
    void SetIsConnect(bool AValue) override;

    // The member messages: 2036 joined, 2037 left, 3130/3131 administrator
    // made and revoked, 3132 the chair handed over.
    void MemberJoined(std::unique_ptr<TIMGroupMember> AMember);
    void MemberLeft(std::uint32_t AUserId);
    void AdminChanged(std::uint32_t AUserId, bool AMadeAdmin);
    void ChairChanged(std::uint32_t ANewChair, std::uint32_t APrevious);

    // The context menu for the current node, built afresh (null: none).
    QMenu* BuildMemberMenu();
    TGroupMemberType OwnRole() const;
    std::function<void(std::uint32_t AUserId)> OnIMGrpMemChatEvent;
    // "查看资料": the person information dialog of the member.
    std::function<void(std::uint32_t AUserId)> OnLookPersonInfo;

    TIMGroupMemberTree& MemberTree() const { return *FMemberTree; }
    TIMGroupMember* Member(std::uint32_t AUserId) const;
    std::size_t NodeCount() const;
    QLabel* lblMemCount() const { return FMemCount; }
    QPlainTextEdit* mmoGrpBullet() const { return FBullet; }

protected:
    void ApplyPrincipals() override;

private:
    TIMTreeNode* NodeOf(std::uint32_t AUserId) const;
    void Repaint();
    std::uint32_t FCreateId;
    std::uint32_t FGrpId = 0;
    bool FTemporary = false;
    bool FHasGroup = false;
    std::unique_ptr<TIMGroupMemberTree> FMemberTree;
    TIMTreeView* FView = nullptr;
    QLabel* FBulletLabel = nullptr;
    QPlainTextEdit* FBullet = nullptr;
    QLabel* FMemCount = nullptr;
    QPointer<QMenu> FMenu;
    std::vector<std::unique_ptr<TIMGroupMember>> FMembers;
};

}  // namespace im::ui
