/*
 * Drives the own account from log-on to log-out. Start requests the own details; the reply passes
 * the user id to the managers and requests friends, groups and black list, whose results come back
 * as steps to DoLogStepEvent. Once the required steps are in, BroadcastState publishes the first
 * status and, because the local state is still STLOGING, also subscribes, installs the callbacks
 * and queries recent contacts, system messages and offline messages. Replies hold a shared copy of
 * FAlive, which the destructor sets to false, so a late one leaves the destroyed user alone.
 */
#include "im/user/uIMUser.h"

#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMSetOption.h"
#include "im/common/uZrIMLog.h"
#include "im/data/IMLocalData.h"
#include "im/data/IMSubscribeManagement.h"
#include "im/protocol/uIMClient.h"
#include "platform/time/Clock.h"

namespace im {
namespace {
// Returned by reference so that the constructor and destructor can set the pointer GetIMUser
// reads.
TIMUser*& currentUser() {
    static TIMUser* user = nullptr;
    return user;
}
}  // namespace

TIMUser* GetIMUser() { return currentUser(); }

// The managers are built in dependency order: the recent manager takes the friend manager by
// reference, and the chat manager takes the other four. The user registers itself last, when all
// of them exist.
TIMUser::TIMUser(TIMWindowSink AMain, TIMUserSettings ASettings) : FMain(std::move(AMain)), FSettings(ASettings) {
    FMsgManager = std::make_unique<TIMMessageManager>(FMain, FSettings.Queues);
    FFriendManager = std::make_unique<TIMFriendManager>(FMain);
    FGroupManager = std::make_unique<TIMGroupManager>(FMain);
    FRecentManager = std::make_unique<TIMRecentManager>(FMain, *FFriendManager);
    FChatManager =
        std::make_unique<TIMChatManager>(FMain, *FFriendManager, *FGroupManager, *FRecentManager, *FMsgManager);
    auto step = [this, alive = FAlive](TIMLogStep AStep, bool AValue) {
        if (*alive)
            DoLogStepEvent(AStep, AValue);
    };
    FFriendManager->SetOnLogStep(step);
    FGroupManager->SetOnLogStep(step);
    currentUser() = this;
}

TIMUser::~TIMUser() {
    WriteIMLog("TIMUser.Destroy --");
    // A user created later has replaced the registration, and destroying this one must not clear
    // it.
    if (currentUser() == this)
        currentUser() = nullptr;
    *FAlive = false;
    // Released in reverse order of construction, so no manager outlives one it was given by
    // reference. FAlive is already false here, so steps reported during the teardown are ignored.
    FChatManager.reset();
    FRecentManager.reset();
    FGroupManager.reset();
    FFriendManager.reset();
    FMsgManager.reset();
    // Both stores are saved before FreeInstance drops the local data.
    TIMLocalData::CreateInstance().SaveDataToLocal();
    TIMSetOption::CreateIMSetOption().SaveToFile();
    TIMLocalData::FreeInstance();
    WriteIMLog("--TIMUser.Destroy");
}

// True means only that the details were requested; log-on completes later, in DoLogStepEvent.
// False means there is no client, and nothing was changed.
bool TIMUser::Start() {
    TIMClient* client = GetIMClient();
    if (!client) {
        WriteIMLog("启动失败:nimraclient = nil");
        return false;
    }
    client->BeginWork();
    // STLOGING is what makes the first state broadcast run the one-time setup.
    FUserState.LocalState = STLOGING;
    FLogStep = {};
    WriteIMLog("开始启动--查询基本信息");
    client->QryUserInfo([this, alive = FAlive](std::uint32_t, std::unique_ptr<TIMSelfInfo> AInfo) {
        if (!*alive)
            return;
        WriteIMLog("查询基本信息返回事件处理(1500)");
        WriteIMLog("UserId:" + std::to_string(AInfo->CRMUserID));
        FCRMUserId = AInfo->CRMUserID;
        FGroupManager->SetSelfId(FCRMUserId);
        FChatManager->SetSelfId(FCRMUserId);
        TIMLocalData& local = TIMLocalData::CreateInstance();
        local.ServerUserInfo() = *AInfo;
        local.ReadLocalInfo();
        local.UpdateSelfInfo();
        DoLogStepEvent(SGetUserInfo, true);
        Post(MakeIMMessage(WM_IM_SELFINFO));
        DoAfterSetEmailElias();
    });
    return true;
}

// A list the user has no right to is not requested; its step is reported as done instead, so
// log-on does not wait for a reply that never comes.
void TIMUser::DoAfterSetEmailElias() {
    FFriendManager->GetFriendList(false);
    if (IMRightFlag("F_IM_GROUP_QUERY"))
        FGroupManager->GetGroupInfo(false);
    else
        DoLogStepEvent(SGetGroupInfo, true);
    // Two rights are needed here, while DoLogStepEvent tests only F_IM_BLACKLIST_MANAGE. A user
    // with that right but without F_IM passes there because of the step reported in the else
    // branch.
    if (IMRightFlag("F_IM_BLACKLIST_MANAGE") && IMRightFlag("F_IM"))
        FFriendManager->GetBlackList(false);
    else
        DoLogStepEvent(SGetBlackList, true);
}

void TIMUser::DoLogStepEvent(TIMLogStep AStep, bool AValue) {
    // After log-on has completed, further reports, such as those of a reloaded list, must not
    // publish the status again.
    if (FCurrentStep == SLogOn)
        return;
    FCurrentStep = AStep;
    switch (AStep) {
        case SGetUserInfo:
            FLogStep.IsGetUserInfo = AValue;
            break;
        case SGetFrdInfo:
            FLogStep.IsGetFrdInfo = AValue;
            break;
        case SSubscribeFrd:
            FLogStep.IsSubscribeFrd = AValue;
            break;
        case SGetGroupInfo:
            FLogStep.IsGetGroupInfo = AValue;
            break;
        case SSubscribeGroup:
            FLogStep.IsSubscribeGroup = AValue;
            break;
        case SGetBlackList:
            FLogStep.IsGetBlackList = AValue;
            break;
        case SUpdateSelfInfo:
            FLogStep.IsUpdateSelfInfo = AValue;
            break;
        default:
            break;
    }
    // A missing right waives its steps: without F_IM_GROUP_QUERY neither the group list nor the
    // group subscription is waited for. A step reported false holds log-on back until it is
    // reported true.
    const bool groups = !IMRightFlag("F_IM_GROUP_QUERY") || (FLogStep.IsGetGroupInfo && FLogStep.IsSubscribeGroup);
    const bool black = !IMRightFlag("F_IM_BLACKLIST_MANAGE") || FLogStep.IsGetBlackList;
    if (!(FLogStep.IsGetUserInfo && FLogStep.IsGetFrdInfo && FLogStep.IsSubscribeFrd && FLogStep.IsUpdateSelfInfo &&
          groups && black))
        return;
    // Set before the broadcast, so that a step reported during it returns at the top and cannot
    // complete log-on twice.
    FCurrentStep = SLogOn;
    TIMUserState status = STONLINE;
    TIMSetOption& options = TIMSetOption::CreateIMSetOption();
    if (options.GetBooleanOption("CurStatus")) {
        const int last = options.GetIntOption("LASTSTATUS");
        // The saved number is cast only if it matches one of these five states; anything else,
        // such as STLOGING, falls back to STONLINE.
        if (last == STONLINE || last == STBUSY || last == STINTERRUPT || last == STAWAY || last == STHIDE)
            status = static_cast<TIMUserState>(last);
    }
    BroadcastState(stState, {status, {}, 0});
    Post(MakeIMMessage(WM_IM_LOGGED_ON));
}

// AStateType is a bit mask, so stState | stSign (3) sends both changes in one message. Only the
// fields of AStateValue whose bits are set are read.
void TIMUser::BroadcastState(TIMStates AStateType, const TStateValue& AStateValue) {
    TStatusChangeList changes;
    std::string suffix;
    TIMClient* client = GetIMClient();
    TIMLocalData& local = TIMLocalData::CreateInstance();
    if (AStateType & stState) {
        const int s = AStateValue.UserState;
        // A state outside 1 to 6 adds no change for the server, yet the local state and the window
        // are still updated below.
        const std::string text = s >= 1 && s <= 6 ? std::to_string(s) : "0";
        if (text != "0") {
            changes.push_back({1, text});
            suffix += "(状态)";
        }
        // Must be tested before LocalState is overwritten further down; that assignment is what
        // keeps later broadcasts from repeating this setup.
        if (FUserState.LocalState == STLOGING) {
            WriteIMLog("启动成功");
            WriteIMLog("订阅个人信息");
            TIMSubscribeManagement* subs = GetIMSubscribeManagement();
            if (!subs || !subs->SubscribeItems({FCRMUserId}, SUBTYPE_FRD))
                WriteIMLog("订阅用户个人信息失败");
            local.SaveDataToLocal();
            WriteIMLog("初始化所有回调方法");
            FFriendManager->InitCallBack();
            FGroupManager->InitCallBack();
            FChatManager->InitCallBack();
            FRecentManager->SearchRecentList();
            QuerySysInfo();
            if (client)
                client->QryOffLineMsg({},
                                      [this, alive = FAlive](std::uint32_t, std::unique_ptr<TOffLineMsgList> AList) {
                                          if (*alive)
                                              DealOfflineMsgs(*AList);
                                      });
        }
        FUserState.LocalState = AStateValue.UserState;
        Post(MakeIMMessage(WM_IM_OWNSTATE, AStateValue.UserState));
    }
    if (AStateType & stSign) {
        changes.push_back({2, AStateValue.Sign});
        local.LocalUserInfo().Signature = AStateValue.Sign;
        suffix += "(签名)";
    }
    if (AStateType & stPic) {
        changes.push_back({3, std::to_string(AStateValue.Pic)});
        local.LocalUserInfo().HeadPotraitId = AStateValue.Pic;
        suffix += "(头像)";
    }
    // Without a client nothing is sent, but the local state, signature and picture have already
    // changed.
    if (!changes.empty() && client) {
        client->SendStatusChange(changes);
        WriteIMLog("发送联系人状态变化信息(1651)" + suffix);
    }
}

// Handles the own state as pushed back by the server. On a disagreement the local state wins and
// is published again, within a limit, so a server that keeps pushing another state is not answered
// endlessly.
void TIMUser::CheckUserState(const TSubPersonStateValue& AStateValue) {
    if (!AStateValue.IsUserStateChange)
        return;
    FUserState.SubState = AStateValue.UserState;
    if (FUserState.SubState == FUserState.LocalState) {
        WriteIMLog("用户状态同步!");
        return;
    }
    const std::int64_t now = IMClock().nowMs();
    // With the defaults, six republications are allowed and a seventh is dropped. The count
    // restarts at the first disagreement more than 30000 ms after the window opened; at exactly
    // 30000 ms the old window still holds.
    if (now - FUserState.LastCountTime > FSettings.RepublishWindowMs) {
        FUserState.LastCountTime = now;
        FUserState.RecentCount = 0;
    }
    if (FUserState.RecentCount >= FSettings.RepublishMax) {
        WriteIMLog("发布状态值超出最大频率");
        return;
    }
    ++FUserState.RecentCount;
    BroadcastState(stState, {FUserState.LocalState, {}, 0});
}

// Sorts a batch into the chat cache by group or by sender. Messages of an unknown group or of a
// sender who is not a friend are logged and dropped.
void TIMUser::DealOfflineMsgs(const TOffLineMsgList& AList) {
    WriteIMLog("查询离线消息返回处理(1801)");
    // A cache made on demand: a batch after an earlier one was drained
    // still finds one.
    TChatMsgDictionary& cache = FChatManager->ChatMsgDic();
    for (const TOffLineMsg& m : AList) {
        auto rec = std::make_unique<TIMSendMsgInfoRec>();
        rec->MsgSendTime = m.SendTime;
        rec->MsgInfo = m.msgInfo;
        rec->MsgSendId = m.SendCUserID;
        // A group id of 0 marks a message from one person to another.
        if (m.SendGroupId != 0) {
            if (FGroupManager->SearchGroup(m.SendGroupId))
                cache.AddAGroupMsg(m.SendGroupId, std::move(rec));
            else
                WriteIMLog("group not exist!---" + std::to_string(m.SendGroupId));
        } else if (const TIMFriendMember* f = FFriendManager->SearchFriend(m.SendCUserID)) {
            // Has to be set before rec is moved into the cache on the next line.
            rec->MsgSetInfo = f->GetMsgSetData();
            cache.AddAPersonMsg(m.SendCUserID, std::move(rec));
        } else {
            WriteIMLog("Person not exist!---" + std::to_string(m.SendCUserID));
        }
    }
    // Called once, after the whole batch has been sorted.
    cache.DealMsg(FMain);
}

void TIMUser::QuerySysInfo() {
    if (TIMClient* client = GetIMClient())
        client->QrySysInfoList([this, alive = FAlive](std::uint32_t, std::unique_ptr<TSysInfoItemList> AList) {
            if (!*alive)
                return;
            WriteIMLog("查询系统信息(1501)返回");
            // An empty answer keeps the stored list and posts nothing.
            if (AList->empty())
                return;
            TIMLocalData::CreateInstance().SysMsgList() = std::move(*AList);
            Post(MakeIMMessage(WM_IM_SYSMSG_STORED));
        });
}

void TIMUser::ModifyUserInfo(const TUserInfoDetail& AInfo) {
    WriteIMLog("修改客户基本资料1536");
    if (TIMClient* client = GetIMClient())
        client->EditUserInfo(AInfo, [alive = FAlive](std::uint32_t, std::unique_ptr<TReturnMsg> r) {
            if (!*alive)
                return;
            WriteIMLog("修改客户端基本资料返回(1536)" + r->RetMsg);
            // Any other code leaves the local copy as it was; the log line above holds the
            // server's text.
            if (r->RetCode == 0)
                TIMLocalData::CreateInstance().UpdateSelfInfo();
        });
}

void TIMUser::LogOut() {
    // Saved before the broadcast, which sets LocalState to STOFFLINE. Saved afterwards, it would
    // not be among the states DoLogStepEvent restores, and the next log-on would fall back to
    // STONLINE.
    TIMSetOption::CreateIMSetOption().SetIntOption("LASTSTATUS", FUserState.LocalState);
    BroadcastState(stState, {STOFFLINE, {}, 0});
    if (TIMClient* client = GetIMClient())
        client->StopWork();
}

}  // namespace im
