#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "im/common/IMHandlerToken.h"
#include "im/data/uIMPerson.h"
#include "im/user/IMMessages.h"

// The user's contacts as the server keeps them: friends in teams and the
// black list as one more team (key 256). Loaded at log-on; friend requests
// and answers become notices. Main thread (the IM core's target), where
// replies and pushes arrive: no lock guards the tables.
namespace im {

enum TTeamClass { tcMyFriend, tcNormal, tcBlack, tcZelm, tcOnline, tcOffline };
inline constexpr std::uint16_t kBlackTeam = 256;

enum TIMLogStep {
    SPrepare,
    SGetUserInfo,
    SGetFrdInfo,
    SSubscribeFrd,
    SGetGroupInfo,
    SSubscribeGroup,
    SGetBlackList,
    SUpdateSelfInfo,
    SLogOn
};
using TIMLogStepEvent = std::function<void(TIMLogStep AStep, bool AValue)>;

struct TTeamInfo {
    std::uint16_t TeamID = 0;
    std::string TeamName;
};

TTeamClass TeamClassOf(std::uint16_t ATeamKey);

class TIMFriendTeam {
public:
    TIMFriendTeam(TTeamInfo AInfo, TTeamClass AClass) : FTeamClass(AClass), FTeamInfo(std::move(AInfo)) {}

    void AddFriend(std::unique_ptr<TIMFriendMember> AFriend);
    // Takes the person out (the caller keeps it).
    std::unique_ptr<TIMFriendMember> RemoveFriend(std::uint32_t AFriendId);
    TIMFriendMember* SearchMember(std::uint32_t AFrdCrmId) const;
    void RenameTeam(const std::string& ACaption);
    std::vector<std::uint32_t> GetFriendIDList() const;
    void SetAllSubscirbeAttribute();
    void SetAllPersonOffline();

    TTeamClass TeamClass() const { return FTeamClass; }
    const TTeamInfo& TeamInfo() const { return FTeamInfo; }
    const std::map<std::uint32_t, std::unique_ptr<TIMFriendMember>>& UserList() const { return FUserList; }

private:
    TTeamClass FTeamClass;
    TTeamInfo FTeamInfo;
    std::map<std::uint32_t, std::unique_ptr<TIMFriendMember>> FUserList;
};

class TIMFriendManager {
public:
    explicit TIMFriendManager(TIMWindowSink AMain);
    ~TIMFriendManager();
    TIMFriendManager(const TIMFriendManager&) = delete;
    TIMFriendManager& operator=(const TIMFriendManager&) = delete;

    void SetOnLogStep(TIMLogStepEvent AEvent) { FOnLogStep = std::move(AEvent); }
    void InitCallBack();
    bool GetFriendList(bool AIsLocal);
    bool GetBlackList(bool AIsLocal);
    void AddAFriend(std::uint32_t AUserId, std::uint8_t ATeamPos);
    void DelAFriend(std::uint32_t AFrdId);
    void AddATeam(const std::string& ATeamName);
    void DeleteATeam(std::uint8_t ATeamID);
    void AddBlackMember(std::uint32_t AMemberId);
    void DelBlackMember(std::uint32_t AMemberId);

    // Outside the black list / in any team.
    TIMFriendMember* SearchFriend(std::uint32_t AFrdCrmUserID) const;
    TIMFriendMember* SearchPerson(std::uint32_t AFrdCrmUserID) const;
    TIMFriendTeam* SearchATeam(std::uint16_t ATeamId) const;
    bool FriendExist(std::uint32_t AFrdCrmUserID) const { return SearchFriend(AFrdCrmUserID) != nullptr; }
    std::vector<std::uint32_t> GetFriendIDList() const;
    bool SubscribeFriendList();
    // After a reconnect: the states again, and the friends not yet subscribed.
    void CheckFriendSubList();
    // Into the destination team (the caller took it out of the old one).
    void MoveFrdToTeam(std::unique_ptr<TIMFriendMember> AFrd, std::uint16_t ADestTeamKey);
    void SendMoveFrdCommand(const TFrdGrpInfo& AMoveFrdInfo);
    void UpdateFriendList(bool AIsGray);
    void CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId);
    const std::map<std::uint16_t, std::unique_ptr<TIMFriendTeam>>& Teams() const { return FFriendTeamList; }

private:
    void AddTeam(std::unique_ptr<TIMFriendTeam> ATeam);
    void DealFriendList(const TArrayGrpInfo& AList);
    void DealBlackList(const TArrayGrpMembers& AList);
    void ApplyStates(const TFrdStatusList& AList);
    void Post(TIMWindowMessage AMessage) {
        if (FMain)
            FMain(std::move(AMessage));
    }
    void Step(TIMLogStep AStep) {
        if (FOnLogStep)
            FOnLogStep(AStep, true);
    }

    TIMWindowSink FMain;
    std::map<std::uint16_t, std::unique_ptr<TIMFriendTeam>> FFriendTeamList;
    TIMLogStepEvent FOnLogStep;
    // Replies find the manager gone after its destruction.
    // Withdrawn first when the manager goes (the client and the
    // subscriptions live on).
    TIMHandlerTokens FClientHandlers, FSubsHandlers;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// What the add-friend dialog searches with and sends.
class TIMAddFrd {
public:
    // AOnResult: the search result is ready (2557 to the dialog).
    explicit TIMAddFrd(std::function<void()> AOnResult) : FOnResult(std::move(AOnResult)) {}
    ~TIMAddFrd() { *FAlive = false; }
    void SearchUserList(const std::string& AUserName, const std::string& AMailAlias);
    void ADDFriend(const std::string& AMail, std::uint8_t AType, const std::string& AReqContent);
    const TQryUserInfoList& UserInfoList() const { return FUserInfoList; }

private:
    std::function<void()> FOnResult;
    TQryUserInfoList FUserInfoList;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace im
