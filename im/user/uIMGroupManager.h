#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "im/common/IMHandlerToken.h"
#include "im/data/IMSubscribeManagement.h"
#include "im/data/uIMPerson.h"
#include "im/user/IMMessages.h"
#include "im/user/uIMFriendManager.h"

// The user's groups (fixed, system, temporary) with their members and role
// rules; the group topics' pushes become notices for the windows. Main
// thread (the IM core's target).
namespace im {

enum TGrpClass { GTFIX, GTSYS, GTTEMP };

struct TGrpType {
    TGrpClass GrpClass = GTFIX;
    bool IsCreater = false;
};

class TIMGroup {
public:
    // The details of a member asked from the server (1506).
    using TFearchMemberInfoEvent = std::function<void(const TFRDDetail& ADetailInfo)>;

    TIMGroup(const TGrpDetailInfo& AInfo, TGrpClass AGrpClass, bool AIsCreater);
    ~TIMGroup() { *FAlive = false; }
    TIMGroup(const TIMGroup&) = delete;
    TIMGroup& operator=(const TIMGroup&) = delete;

    void InitMembers(const TGrpMemberItemList& AMemberListInfo);
    void ClearAllMembers() { FGroupMemberList.clear(); }
    void AddGrpMember(std::unique_ptr<TIMGroupMember> AMember);
    // Takes the member out and hands it back (null for an unknown id).
    std::unique_ptr<TIMGroupMember> RemoveMember(std::uint32_t AMemberId);
    // The same after unsubscribing the member's state topic.
    std::unique_ptr<TIMGroupMember> DelGrpMember(std::uint32_t AGrpMemId);
    TIMGroupMember* SearchGroupMember(std::uint32_t AMemberId) const;
    std::vector<std::uint32_t> GetGrpMemberIDList() const;
    TGroupMemberType GetAMemberType(std::uint32_t AMemberId) const;
    bool HasMembers() const { return !FGroupMemberList.empty(); }
    void Subcribe();
    void UnSubcribe();
    // The members' state topics.
    void SubcribeMembers();
    void UnSubcribeMembers();
    bool IsMemberSub() const { return FIsMemberSub; }
    void SetFearchMemberEvent(TFearchMemberInfoEvent AEvent) { FFearchMemberEvent = std::move(AEvent); }
    void FearchMemberInfoFromServer(std::uint32_t AMemberId);
    void UpdateFromSubInfo(const TSubGrpInfoValue& AValue);
    void UpdateCreateUser(std::uint32_t ASelfId, std::uint32_t ANewChairId);
    void UpDateInfo(const TFormalGrpInfo& AInfo);

    // Who may do what to whom (own role first).
    static bool CanAddAdmin(TGroupMemberType AOwn, TGroupMemberType AMember);
    static bool CanDelAdmin(TGroupMemberType AOwn, TGroupMemberType AMember);
    static bool CanSetNewChair(TGroupMemberType AOwn, TGroupMemberType AMember);
    static bool CanModifyGroupInfo(TGroupMemberType AOwn);
    static bool CanRemoveAMember(TGroupMemberType AOwn, TGroupMemberType AMember);

    const TGrpDetailInfo& GrpInfo() const { return FGrpInfo; }
    const TGrpType& GrpType() const { return FGrpType; }
    TFriendMsgRecSet MsgSet() const { return FMsgSet; }
    void SetMsgSet(TFriendMsgRecSet AValue) { FMsgSet = AValue; }
    bool IsSubsribe() const { return FIsSubsribe; }
    void MarkSubscribed() { FIsSubsribe = true; }
    bool IsAddToUI() const { return FIsAddToUI; }
    void SetIsAddToUI(bool AValue) { FIsAddToUI = AValue; }
    const std::map<std::uint32_t, std::unique_ptr<TIMGroupMember>>& Members() const { return FGroupMemberList; }
    std::map<std::uint32_t, std::unique_ptr<TIMGroupMember>>& Members() { return FGroupMemberList; }

private:
    bool FIsAddToUI = false;
    TGrpType FGrpType;
    std::map<std::uint32_t, std::unique_ptr<TIMGroupMember>> FGroupMemberList;
    TFriendMsgRecSet FMsgSet = trfRec;
    TFearchMemberInfoEvent FFearchMemberEvent;
    bool FIsSubsribe = false;
    bool FIsMemberSub = false;
    TGrpDetailInfo FGrpInfo;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TIMGroupManager {
public:
    explicit TIMGroupManager(TIMWindowSink AMain);
    ~TIMGroupManager();
    TIMGroupManager(const TIMGroupManager&) = delete;
    TIMGroupManager& operator=(const TIMGroupManager&) = delete;

    void SetOnLogStep(TIMLogStepEvent AEvent) { FOnLogStep = std::move(AEvent); }
    // The own user's id, whose actions and chat the pushes treat apart.
    void SetSelfId(std::uint32_t AId) { FSelfId = AId; }
    void InitCallBack();
    bool GetGroupInfo(bool AIsFromLocal);
    bool SubscribeGroupInfo();
    void AddGrp(std::unique_ptr<TIMGroup> AGrp);
    TIMGroup* SearchGroup(std::uint32_t AGrpId) const;
    // Every group by id (the main window's group list shows them).
    const std::map<std::uint32_t, std::unique_ptr<TIMGroup>>& GroupList() const { return FGroupList; }
    bool GroupExist(std::uint32_t AGrpId) const { return SearchGroup(AGrpId) != nullptr; }
    TIMGroupMember* SearchAGroupMember(std::uint32_t AMemberId) const;
    TIMChatType GetGroupType(std::uint32_t AGrpId) const;
    std::vector<std::uint32_t> GetAllSubGroupId() const;
    bool FireAMember(std::uint32_t AGrpId, std::uint32_t AMemberId);
    void CheckGroupSubList();
    // The three ways a group joins the list: the user created it (the reply
    // of 1525), a join was agreed, an invitation was accepted.
    void AddAGroup(const TCreateGrpRetInfo& AReply);
    void AddAGroup(const TDoJoinGrpApplyInfo& AAnswer);
    void AddAGroup(const TRecvGroupInvitInfo& AInvitation);
    void SendFixGrpRequest(const TCreateGrpInfo& AGrpInfo);
    void SendJoinGrpRequest(std::uint32_t AGrpID, const std::string& AMsg);
    void ApprovlGrpJoin(const TApprovalJoinGrp& AJoinInfo);
    void ExitAGrp(std::uint32_t AGrpId);
    void FireAGrp(std::uint32_t AGrpId);
    void SendGroupChangeInfo(const TGrpStatusInfo& AStatusInfo);
    void ModifyGroupInfo(const TModifyGroupInfo& AModifyInfo);
    void InvitFromalGroupMember(const TJoinFormalGrpInfo& AInvitInfo);
    void ApprovlGrpInvit(const TDealInvitFormalGroupInfo& AInvitInfo);
    void SendGrpInvitResultConfirm(std::uint32_t AMessageId);
    void SetGroupAdmin(std::uint32_t AGroupId, std::uint32_t AMemberId, std::uint8_t AAction);
    void NewChair(std::uint32_t AGroupId, std::uint32_t AMemberId);
    std::unique_ptr<TIMGroup> RemoveAGroup(std::uint32_t AGrpId);
    void CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId);

    // What the group topics' pushes do (public for the subscription's events).
    void DoGroupAction(std::uint32_t AGrpID, std::uint32_t AUserID, const std::string& AAction);
    void DoGroupChat(std::uint32_t AGrpID, std::uint32_t AUserID, const std::string& AMsg);
    void DoGroupInfo(std::uint32_t AGrpID, const TSubGrpInfoValue& AValue);

private:
    void DealGroupList(const TGrpDetailInfoList& AList);
    void QueryFormalInfo(std::uint32_t AGrpId);
    void PostByType(const TIMGroup& AGroup, TIMSendMsgInfoRec ARec);
    void Post(TIMWindowMessage AMessage) {
        if (FMain)
            FMain(std::move(AMessage));
    }

    TIMWindowSink FMain;
    std::map<std::uint32_t, std::unique_ptr<TIMGroup>> FGroupList;
    TIMLogStepEvent FOnLogStep;
    std::uint32_t FSelfId = 0;
    // Withdrawn first when the manager goes (the client and the
    // subscriptions live on).
    TIMHandlerTokens FClientHandlers, FSubsHandlers;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// What the join-group page of the add-friend dialog searches with.
class TIMJoinGrp {
public:
    explicit TIMJoinGrp(std::function<void()> AOnResult) : FOnResult(std::move(AOnResult)) {}
    ~TIMJoinGrp() { *FAlive = false; }
    void SearchGrpList(std::uint32_t AGrpID, const std::string& AGrpName);
    void ClearGrpInfoList() { FGrpInfoList.clear(); }
    const TQryGrpListInfoList& GrpInfoList() const { return FGrpInfoList; }

private:
    std::function<void()> FOnResult;
    TQryGrpListInfoList FGrpInfoList;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace im
