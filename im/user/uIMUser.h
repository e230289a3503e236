#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "im/data/uIMPerson.h"
#include "im/user/IMMessages.h"
#include "im/user/uIMChatManager.h"
#include "im/user/uIMFriendManager.h"
#include "im/user/uIMGroupManager.h"
#include "im/user/uIMMessageManager.h"

// The logged-on IM user: owns the managers of friends, groups, chats,
// recent contacts and queued messages, runs the log-on sequence (own
// details, friends, groups, black list, subscriptions) and publishes the
// own status, keeping the server's view of it in line with ours. Main
// thread (the IM core's target), where replies and pushes arrive.
namespace im {

enum TStateType { stState = 1, stSign = 2, stPic = 4 };
using TIMStates = unsigned;

struct TStateValue {
    TIMUserState UserState = STONLINE;
    std::string Sign;
    std::uint16_t Pic = 0;
};

struct TIMLogStepState {
    bool IsGetUserInfo = false, IsGetFrdInfo = false, IsSubscribeFrd = false, IsGetGroupInfo = false,
         IsSubscribeGroup = false, IsGetBlackList = false, IsUpdateSelfInfo = false;
};

struct TIMUserDetailState {
    TIMUserState LocalState = STLOGING;
    TIMUserState SubState = STLOGING;
    std::int64_t LastCountTime = 0;
    std::uint16_t RecentCount = 0;
};

struct TIMUserSettings {
    // Re-publications of the own state that a pushed disagreement may cause
    // per window.
    std::int64_t RepublishWindowMs = 30000;
    int RepublishMax = 6;
    TIMQueueSettings Queues;
};

class TIMUser {
public:
    explicit TIMUser(TIMWindowSink AMain, TIMUserSettings ASettings = {});
    ~TIMUser();
    TIMUser(const TIMUser&) = delete;
    TIMUser& operator=(const TIMUser&) = delete;

    bool Start();
    void DoLogStepEvent(TIMLogStep AStep, bool AValue);
    void DoAfterSetEmailElias();
    void BroadcastState(TIMStates AStateType, const TStateValue& AStateValue);
    void CheckUserState(const TSubPersonStateValue& AStateValue);
    void QuerySysInfo();
    // Sends the changed own details (1536); a success updates the local copy.
    void ModifyUserInfo(const TUserInfoDetail& AInfo);
    void LogOut();

    TIMUserState UserState() const { return FUserState.LocalState; }
    std::uint32_t CRMUserId() const { return FCRMUserId; }
    TIMLogStep CurrentStep() const { return FCurrentStep; }
    TIMFriendManager& FriendManager() { return *FFriendManager; }
    TIMGroupManager& GroupManager() { return *FGroupManager; }
    TIMChatManager& ChatManager() { return *FChatManager; }
    TIMRecentManager& RecentManager() { return *FRecentManager; }
    TIMMessageManager& MsgManager() { return *FMsgManager; }

private:
    void Post(TIMWindowMessage AMessage) {
        if (FMain)
            FMain(std::move(AMessage));
    }
    void DealOfflineMsgs(const TOffLineMsgList& AList);

    TIMWindowSink FMain;
    TIMUserSettings FSettings;
    std::unique_ptr<TIMMessageManager> FMsgManager;
    std::unique_ptr<TIMFriendManager> FFriendManager;
    std::unique_ptr<TIMGroupManager> FGroupManager;
    std::unique_ptr<TIMRecentManager> FRecentManager;
    std::unique_ptr<TIMChatManager> FChatManager;
    TIMLogStepState FLogStep;
    TIMLogStep FCurrentStep = SPrepare;
    TIMUserDetailState FUserState;
    std::uint32_t FCRMUserId = 0;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The user while one is logged on (the object registers itself while it
// lives); null otherwise. Main thread.
TIMUser* GetIMUser();

}  // namespace im
