#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    TIMGroup(const TGrpDetailInfo& AInfo, TGrpClass AGrpClass, bool AIsCreater);

    void InitMembers(const TGrpMemberItemList& AMemberListInfo);
    void ClearAllMembers() { FGroupMemberList.clear(); }
    void AddGrpMember(std::unique_ptr<TIMGroupMember> AMember);
    TIMGroupMember* SearchGroupMember(std::uint32_t AMemberId) const;
    std::vector<std::uint32_t> GetGrpMemberIDList() const;
    TGroupMemberType GetAMemberType(std::uint32_t AMemberId) const;
    bool HasMembers() const { return !FGroupMemberList.empty(); }
    void Subcribe();
    void UnSubcribe();
    void UpdateFromSubInfo(const TSubGrpInfoValue& AValue);
    void UpdateCreateUser(std::uint32_t ASelfId, std::uint32_t ANewChairId);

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
    bool FIsSubsribe = false;
    TGrpDetailInfo FGrpInfo;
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
    bool GroupExist(std::uint32_t AGrpId) const { return SearchGroup(AGrpId) != nullptr; }
    TIMGroupMember* SearchAGroupMember(std::uint32_t AMemberId) const;
    TIMChatType GetGroupType(std::uint32_t AGrpId) const;
    std::vector<std::uint32_t> GetAllSubGroupId() const;
    bool FireAMember(std::uint32_t AGrpId, std::uint32_t AMemberId);
    std::unique_ptr<TIMGroup> RemoveAGroup(std::uint32_t AGrpId);
    void CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId);

    // What the group topics' pushes do (public for the subscription's events).
    void DoGroupAction(std::uint32_t AGrpID, std::uint32_t AUserID, const std::string& AAction);
    void DoGroupChat(std::uint32_t AGrpID, std::uint32_t AUserID, const std::string& AMsg);
    void DoGroupInfo(std::uint32_t AGrpID, const TSubGrpInfoValue& AValue);

private:
    void DealGroupList(const TGrpDetailInfoList& AList);
    void PostByType(const TIMGroup& AGroup, TIMSendMsgInfoRec ARec);
    void Post(TIMWindowMessage AMessage) {
        if (FMain)
            FMain(std::move(AMessage));
    }

    TIMWindowSink FMain;
    std::map<std::uint32_t, std::unique_ptr<TIMGroup>> FGroupList;
    TIMLogStepEvent FOnLogStep;
    std::uint32_t FSelfId = 0;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace im
