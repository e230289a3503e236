/*
 * Holds the user's contacts in a table of teams and turns server replies and pushes into window
 * messages sent through Post. A friend list, local or from the server, fills the teams; a state
 * query follows, and its reply reports the log-on step. The black list loads on its own into a
 * separate team. Subscribing comes after loading, because it works from the ids the teams hold at
 * that moment. Teams own their members, so a person changes team or id by being taken out and put
 * in again. Reply lambdas that touch the object test the shared FAlive flag first.
 */
#include "im/user/uIMFriendManager.h"

#include "im/common/uZrIMLog.h"
#include "im/data/IMLocalData.h"
#include "im/data/IMSubscribeManagement.h"
#include "im/protocol/uIMClient.h"

namespace im {

// Keys 0, 255 and 256 have classes of their own; another key, such as 7, is tcNormal. Since 256
// does not fit in a uint8_t, methods that take a byte-sized team id, like DeleteATeam, cannot
// reach the black list.
TTeamClass TeamClassOf(std::uint16_t ATeamKey) {
    switch (ATeamKey) {
        case 0:
            return tcMyFriend;
        case 255:
            return tcZelm;
        case kBlackTeam:
            return tcBlack;
        default:
            return tcNormal;
    }
}

// --- TIMFriendTeam -----------------------------------------------------------------------

void TIMFriendTeam::AddFriend(std::unique_ptr<TIMFriendMember> AFriend) {
    const std::uint32_t id = AFriend->PersonBaseInfo().CRMUserID;
    // The person already held wins. The refused one is destroyed with AFriend and nobody is told,
    // so a caller must not keep a raw pointer to it.
    if (FUserList.count(id))
        return;
    // CheckIdChange finds a person's team again through this value. Teams of class tcOnline or
    // tcOffline leave it alone, so it keeps naming the team the person had before.
    if (FTeamClass != tcOnline && FTeamClass != tcOffline)
        AFriend->SetTeamPos(FTeamInfo.TeamID);
    FUserList.emplace(id, std::move(AFriend));
}

std::unique_ptr<TIMFriendMember> TIMFriendTeam::RemoveFriend(std::uint32_t AFriendId) {
    auto it = FUserList.find(AFriendId);
    if (it == FUserList.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the person along with the map
    // entry.
    std::unique_ptr<TIMFriendMember> p = std::move(it->second);
    FUserList.erase(it);
    return p;
}

// The team keeps ownership: the pointer is good only until the person is removed or the team is
// destroyed.
TIMFriendMember* TIMFriendTeam::SearchMember(std::uint32_t AFrdCrmId) const {
    auto it = FUserList.find(AFrdCrmId);
    return it == FUserList.end() ? nullptr : it->second.get();
}

// The local name changes without waiting for the server, whose reply is only logged. The lambda
// captures nothing, so it may outlive the team.
void TIMFriendTeam::RenameTeam(const std::string& ACaption) {
    FTeamInfo.TeamName = ACaption;
    if (TIMClient* client = GetIMClient())
        client->ReNameTeam(
            {static_cast<std::uint8_t>(FTeamInfo.TeamID), FTeamInfo.TeamName, 1},
            [](std::uint32_t, std::unique_ptr<TReturnMsg> r) { WriteIMLog("重命名分组返回处理(1514)" + r->RetMsg); });
}

// The ids come out in ascending order, the order of the map; an empty team gives an empty list.
std::vector<std::uint32_t> TIMFriendTeam::GetFriendIDList() const {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, p] : FUserList)
        ids.push_back(id);
    return ids;
}

// Sets the flags only. The caller must have subscribed these people beforehand, as
// SubscribeFriendList does.
void TIMFriendTeam::SetAllSubscirbeAttribute() {
    for (auto& [id, p] : FUserList)
        p->MarkSubscribed();
}

// A local change only; the next ApplyStates overwrites it for the friends it lists.
void TIMFriendTeam::SetAllPersonOffline() {
    for (auto& [id, p] : FUserList)
        p->SetState(STOFFLINE);
}

// --- TIMFriendManager ----------------------------------------------------------------------

TIMFriendManager::TIMFriendManager(TIMWindowSink AMain) : FMain(std::move(AMain)) {}

TIMFriendManager::~TIMFriendManager() {
    // The event handlers capture a bare this and do not test FAlive, so their tokens must go
    // before the members they use.
    FClientHandlers.clear();
    FSubsHandlers.clear();
    *FAlive = false;
    // The message settings of the friends go to the cache file.
    TFriendMsgSetList settings;
    for (const auto& [key, team] : FFriendTeamList)
        if (key != kBlackTeam)
            for (const auto& [id, p] : team->UserList())
                settings.push_back({id, static_cast<std::uint8_t>(p->GetMsgSetData())});
    // Replaces the whole saved list, so people who are no longer friends drop out of it.
    TIMLocalData::CreateInstance().FriendMsgSetList() = std::move(settings);
}

void TIMFriendManager::AddTeam(std::unique_ptr<TIMFriendTeam> ATeam) {
    // Read before the move, which leaves ATeam null. A key already present keeps its old team and
    // the new one is destroyed, so callers test SearchATeam first.
    const std::uint16_t key = ATeam->TeamInfo().TeamID;
    FFriendTeamList.emplace(key, std::move(ATeam));
}

void TIMFriendManager::InitCallBack() {
    TIMClient* client = GetIMClient();
    if (!client)
        return;
    // Dropping the old tokens first lets a second call replace the handlers instead of doubling
    // each notice.
    FClientHandlers.clear();
    FClientHandlers.push_back(client->SetOnRecvInviteFrdEvent([this](const TInviteFrdMsgInfo& AInfo) {
        WriteIMLog("对方添加自己为好友请求窗口(1532)");
        // AInfo is only borrowed for the call, so it is copied. The popup and the queue entry
        // share that one copy.
        auto copy = std::make_shared<TIMPayloadOf<TInviteFrdMsgInfo>>(AInfo);
        Post(MakeIMMessage(WM_IM_POPUP, 0, 3,
                           TSysRiserStruct{copy, SYS_ADDFRIEND_ASK, AInfo.SendUserName + "请求加你为好友"}));
        Post(MakeIMMessage(WM_IM_SYSMSG, SYS_ADDFRIEND_ASK, 0, TIMSysQueueEntryData{copy}));
    }));
    FClientHandlers.push_back(client->SetOnRecvAddFrdResultEvent([this](const TDoAddFrdApplyInfo& AInfo) {
        WriteIMLog("收到同意/拒绝加好友消息窗口(1522)");
        auto copy = std::make_shared<TIMPayloadOf<TDoAddFrdApplyInfo>>(AInfo);
        // 0 means the other side agreed: the new friend goes into team 0 before the notices are
        // posted. Another value, such as 1, gives the notices alone.
        if (AInfo.Approval == 0)
            AddAFriend(AInfo.ConfirmUserID, 0);
        Post(MakeIMMessage(
            WM_IM_POPUP, 0, 3,
            TSysRiserStruct{copy, SYS_ADDFRIEND_ANSWER,
                            AInfo.ConfirmUserName + (AInfo.Approval == 0 ? "同意" : "拒绝") + "了你加好友的请求"}));
        Post(MakeIMMessage(WM_IM_SYSMSG, SYS_ADDFRIEND_ANSWER, 0, TIMSysQueueEntryData{copy}));
    }));
}

// True means the list is already in place, false that a reply has still to bring it.
bool TIMFriendManager::GetFriendList(bool AIsLocal) {
    if (AIsLocal) {
        WriteIMLog("从本地加载好友列表");
        DealFriendList(TIMLocalData::CreateInstance().FrdListInfo());
        return true;
    }
    if (TIMClient* client = GetIMClient())
        client->QryFrdInfoList([this, alive = FAlive](std::uint32_t, std::unique_ptr<TArrayGrpInfo> AList) {
            // The lambda holds its own shared_ptr to the flag, so it can still read it after the
            // manager is destroyed.
            if (*alive)
                DealFriendList(*AList);
        });
    return false;
}

// Merges into what is there: known teams and people stay as they are, and only new ones are added.
// Teams without members are created too.
void TIMFriendManager::DealFriendList(const TArrayGrpInfo& AList) {
    WriteIMLog("查询好友列表返回处理(1504)");
    TIMLocalData& local = TIMLocalData::CreateInstance();
    for (const TGrpInfo& g : AList) {
        if (!SearchATeam(g.GrpID))
            AddTeam(std::make_unique<TIMFriendTeam>(TTeamInfo{g.GrpID, g.GrpName}, TeamClassOf(g.GrpID)));
        TIMFriendTeam* team = SearchATeam(g.GrpID);
        for (const TIMGrpMember& m : g.GrpMemberlist) {
            if (m.CRMUserID == 0) {
                WriteIMLog("好友Id为空");
                continue;
            }
            // A person may be in one team only, the black list included, and the first place wins.
            // If id 42 comes in group 0 and again in group 3, the second entry is logged and
            // skipped.
            if (SearchPerson(m.CRMUserID)) {
                WriteIMLog("加载好友列表重复:" + std::to_string(m.CRMUserID) + "分组:" + std::to_string(g.GrpID));
                continue;
            }
            auto f = std::make_unique<TIMFriendMember>(m.CRMUserID, ptFrd);
            f->PersonBaseInfo() = m;
            // The message setting comes from the local data by id; the destructor writes it back
            // there.
            f->SetRecMsgSet(local.GetFriendMsgSet(m.CRMUserID));
            team->AddFriend(std::move(f));
        }
    }
    // Asked only now because ApplyStates can update only people already in the table. The log-on
    // step waits for this reply even when the list itself was local.
    WriteIMLog("查询好友状态列表(1505)");
    if (TIMClient* client = GetIMClient())
        client->QryFRDStatusList([this, alive = FAlive](std::uint32_t, std::unique_ptr<TFrdStatusList> AList) {
            if (!*alive)
                return;
            WriteIMLog("查询好友状态列表返回处理(1505)");
            ApplyStates(*AList);
            Step(SGetFrdInfo);
            Post(MakeIMMessage(WM_IM_FRIENDLIST));
            WriteIMLog("查询好友状态列表返回处理(1505)完毕");
        });
}

// Ids that are not friends are skipped, and so are people on the black list, since SearchFriend
// leaves that team out.
void TIMFriendManager::ApplyStates(const TFrdStatusList& AList) {
    for (const TFrdStatus& s : AList)
        if (TIMFriendMember* f = SearchFriend(s.CRMUserID))
            f->PersonStateInfo() = s;
}

bool TIMFriendManager::GetBlackList(bool AIsLocal) {
    if (AIsLocal) {
        WriteIMLog("从本地加载黑名单列表");
        DealBlackList(TIMLocalData::CreateInstance().BlackListInfo());
        return true;
    }
    if (TIMClient* client = GetIMClient())
        client->QryBlackMemberList([this, alive = FAlive](std::uint32_t, std::unique_ptr<TArrayGrpMembers> AList) {
            if (*alive)
                DealBlackList(*AList);
        });
    return false;
}

// The black team is built once; a later list leaves it unchanged. The log-on step is reported in
// both cases, so the sequence can go on.
void TIMFriendManager::DealBlackList(const TArrayGrpMembers& AList) {
    WriteIMLog("查询黑名单列表返回处理(1510)");
    if (!SearchATeam(kBlackTeam)) {
        auto team = std::make_unique<TIMFriendTeam>(TTeamInfo{kBlackTeam, "黑名单"}, tcBlack);
        for (const TIMGrpMember& m : AList)
            if (m.CRMUserID != 0 && !SearchPerson(m.CRMUserID)) {
                auto f = std::make_unique<TIMFriendMember>(m.CRMUserID, ptBlack);
                f->PersonBaseInfo() = m;
                team->AddFriend(std::move(f));
            }
        // The team joins the table after it is filled, so SearchPerson above looks at the other
        // teams only. An id repeated within AList is caught by AddFriend.
        AddTeam(std::move(team));
        Post(MakeIMMessage(WM_IM_BLACKLIST));
    }
    Step(SGetBlackList);
}

// Adds a person who has only an id at first; the detail reply fills in the rest. Nothing happens
// if the team is unknown or the person is already in some team, the black list included.
void TIMFriendManager::AddAFriend(std::uint32_t AUserId, std::uint8_t ATeamPos) {
    WriteIMLog("查询好友");
    TIMFriendTeam* team = SearchATeam(ATeamPos);
    if (!team || SearchPerson(AUserId)) {
        WriteIMLog("分组不存在" + std::to_string(ATeamPos));
        return;
    }
    auto f = std::make_unique<TIMFriendMember>(AUserId, ptFrd);
    f->SetTeamPos(ATeamPos);
    team->AddFriend(std::move(f));
    WriteIMLog("查询好友详细信息");
    if (TIMClient* client = GetIMClient())
        client->QryFRDDetailInfo(AUserId, [this, alive = FAlive](std::uint32_t, std::unique_ptr<TFRDDetail> ADetail) {
            if (!*alive)
                return;
            WriteIMLog("查询好友详细信息返回(1506)");
            // Looked up again by id, since the person may have been moved or removed while the
            // query was running.
            TIMFriendMember* f = SearchFriend(ADetail->CRMUserID);
            if (!f)
                return;
            f->SetPersonDetailInfo(*ADetail);
            // Someone not yet shown gets the node message first, so that the detail message after
            // it has a node to refer to.
            if (!f->IsAddToUI())
                Post(MakeIMMessage(WM_IM_FRIENDNODE, f->PersonBaseInfo().CRMUserID, f->TeamPos()));
            Post(MakeIMMessage(WM_IM_FRIENDDETAIL, f->PersonBaseInfo().CRMUserID));
        });
}

// Sends the request only; the teams held here are not changed.
void TIMFriendManager::DelAFriend(std::uint32_t AFrdId) {
    WriteIMLog("删除好友1508");
    if (TIMClient* client = GetIMClient())
        client->DELFrdContact(
            AFrdId, [](std::uint32_t, std::unique_ptr<TReturnMsg> r) { WriteIMLog("删除好友成功" + r->RetMsg); });
}

// The team is created in the reply, because the server assigns its id; the request carries 0 in
// that place.
void TIMFriendManager::AddATeam(const std::string& ATeamName) {
    WriteIMLog("新建分组:" + ATeamName);
    if (TIMClient* client = GetIMClient())
        client->CreateTeam(
            {0, ATeamName, 1}, [this, alive = FAlive](std::uint32_t, std::unique_ptr<TCreateTeamReturn> r) {
                if (!*alive)
                    return;
                WriteIMLog("新建分组返回1513" + r->RetMsg);
                if (r->RetCode != 0) {
                    // The last argument gives the window the outcome: 1 for a failure, 0 for a
                    // team that now exists.
                    Post(MakeIMMessage(WM_IM_TEAM_CREATED, r->TeamId, 1));
                    return;
                }
                if (!SearchATeam(r->TeamId))
                    AddTeam(std::make_unique<TIMFriendTeam>(TTeamInfo{r->TeamId, r->TeamName}, TeamClassOf(r->TeamId)));
                Post(MakeIMMessage(WM_IM_TEAM_CREATED, r->TeamId, 0));
            });
}

void TIMFriendManager::DeleteATeam(std::uint8_t ATeamID) {
    if (TIMClient* client = GetIMClient())
        client->DeleteTeam(ATeamID, 1, [](std::uint32_t, std::unique_ptr<TReturnMsg> r) {
            WriteIMLog("删除分组返回1515" + r->RetMsg);
        });
    // Does not wait for the reply. People still in the team are destroyed with it, so those to be
    // kept must be moved out first.
    FFriendTeamList.erase(ATeamID);
}

// Like DelBlackMember, this only asks the server; the black team held here stays as it is.
void TIMFriendManager::AddBlackMember(std::uint32_t AMemberId) {
    if (TIMClient* client = GetIMClient())
        client->AddBlackMember(AMemberId, [](std::uint32_t, std::unique_ptr<TReturnMsg> r) {
            WriteIMLog("增加黑名单成员返回处理(1511)" + r->RetMsg);
        });
}

void TIMFriendManager::DelBlackMember(std::uint32_t AMemberId) {
    if (TIMClient* client = GetIMClient())
        client->DelBlackMember(AMemberId, [](std::uint32_t, std::unique_ptr<TReturnMsg> r) {
            WriteIMLog("删除黑名单成员返回处理(1512):" + r->RetMsg);
        });
}

TIMFriendMember* TIMFriendManager::SearchFriend(std::uint32_t AFrdCrmUserID) const {
    for (const auto& [key, team] : FFriendTeamList)
        if (key != kBlackTeam)
            if (TIMFriendMember* f = team->SearchMember(AFrdCrmUserID))
                return f;
    return nullptr;
}

// The test for "already known anywhere". SearchFriend is the one to use when a person on the black
// list must not count.
TIMFriendMember* TIMFriendManager::SearchPerson(std::uint32_t AFrdCrmUserID) const {
    for (const auto& [key, team] : FFriendTeamList)
        if (TIMFriendMember* f = team->SearchMember(AFrdCrmUserID))
            return f;
    return nullptr;
}

TIMFriendTeam* TIMFriendManager::SearchATeam(std::uint16_t ATeamId) const {
    auto it = FFriendTeamList.find(ATeamId);
    return it == FFriendTeamList.end() ? nullptr : it->second.get();
}

// Ordered by team key and then by id.
std::vector<std::uint32_t> TIMFriendManager::GetFriendIDList() const {
    std::vector<std::uint32_t> ids;
    for (const auto& [key, team] : FFriendTeamList)
        if (key != kBlackTeam)
            for (std::uint32_t id : team->GetFriendIDList())
                ids.push_back(id);
    return ids;
}

bool TIMFriendManager::SubscribeFriendList() {
    WriteIMLog("发起订阅");
    TIMSubscribeManagement* subs = GetIMSubscribeManagement();
    bool ok = subs != nullptr;
    if (subs) {
        // The handlers are in place before SubscribeItems, so the first pushes already find a
        // receiver.
        FSubsHandlers.clear();
        FSubsHandlers.push_back(
            subs->SetOnSubUserStateChgEvent([this](std::uint32_t AUserID, const TSubPersonStateValue& v) {
                Post(MakeIMMessage(WM_IM_USERSTATE, AUserID, 0, v));
            }));
        FSubsHandlers.push_back(subs->SetOnSubUserIdChgEvent([this](std::uint32_t AOld, std::uint32_t ANew) {
            WriteIMLog("成员Id变更信息:" + std::to_string(AOld) + "--" + std::to_string(ANew));
            if (AOld != 0 && AOld != ANew)
                Post(MakeIMMessage(WM_IM_IDCHANGE, AOld, ANew));
        }));
        ok = subs->SubscribeItems(GetFriendIDList(), SUBTYPE_FRD);
    }
    if (ok) {
        // Flagged only after success, so after a failure CheckFriendSubList still finds these
        // people unsubscribed.
        for (auto& [key, team] : FFriendTeamList)
            if (key != kBlackTeam)
                team->SetAllSubscirbeAttribute();
    } else {
        WriteIMLog("订阅失败");
    }
    // Reported after a failure as well, so log-on continues; the return value carries the real
    // result.
    Step(SSubscribeFrd);
    return ok;
}

void TIMFriendManager::CheckFriendSubList() {
    UpdateFriendList(false);
    WriteIMLog("检测订阅");
    std::vector<std::uint32_t> ids;
    for (const auto& [key, team] : FFriendTeamList)
        if (key != kBlackTeam)
            for (const auto& [id, p] : team->UserList())
                if (!p->IsSubcribe())
                    ids.push_back(id);
    if (ids.empty()) {
        WriteIMLog("无需订阅");
        return;
    }
    TIMSubscribeManagement* subs = GetIMSubscribeManagement();
    if (subs && subs->SubscribeItems(ids, SUBTYPE_FRD)) {
        // Flagging everybody is correct here: those not in ids had the flag already. With 5
        // flagged and 8 not, only 8 is sent and both end up flagged.
        for (auto& [key, team] : FFriendTeamList)
            if (key != kBlackTeam)
                team->SetAllSubscirbeAttribute();
    } else {
        WriteIMLog("订阅失败");
    }
}

// Takes ownership even when it refuses: with an unknown destination the person is destroyed on
// return. Check the team before taking the person out of the old one.
void TIMFriendManager::MoveFrdToTeam(std::unique_ptr<TIMFriendMember> AFrd, std::uint16_t ADestTeamKey) {
    TIMFriendTeam* team = SearchATeam(ADestTeamKey);
    if (!AFrd || !team)
        return;
    const std::uint32_t id = AFrd->PersonBaseInfo().CRMUserID;
    // The node message is posted below, so the person counts as shown from here on and the reply
    // sends only the detail.
    AFrd->SetIsAddToUI(true);
    team->AddFriend(std::move(AFrd));
    WriteIMLog("查询好友详细信息");
    Post(MakeIMMessage(WM_IM_FRIENDNODE, id, ADestTeamKey));
    if (TIMClient* client = GetIMClient())
        client->QryFRDDetailInfo(id, [this, alive = FAlive](std::uint32_t, std::unique_ptr<TFRDDetail> ADetail) {
            if (!*alive)
                return;
            WriteIMLog("查询好友详细信息返回(1506)");
            if (TIMFriendMember* f = SearchFriend(ADetail->CRMUserID)) {
                f->SetPersonDetailInfo(*ADetail);
                Post(MakeIMMessage(WM_IM_FRIENDDETAIL, f->PersonBaseInfo().CRMUserID));
            }
        });
}

// The server's side of a move; MoveFrdToTeam does the local side.
void TIMFriendManager::SendMoveFrdCommand(const TFrdGrpInfo& AMoveFrdInfo) {
    WriteIMLog("发送移动好友到分组命令至服务器(1516)");
    if (TIMClient* client = GetIMClient())
        client->ADDDELMemGrp(AMoveFrdInfo, [](std::uint32_t, std::unique_ptr<TReturnMsg> r) {
            WriteIMLog("移动删除组内好友返回1516" + r->RetMsg);
        });
}

// --- TIMAddFrd -----------------------------------------------------------------------------

void TIMAddFrd::SearchUserList(const std::string& AUserName, const std::string& AMailAlias) {
    if (TIMClient* client = GetIMClient())
        client->QryUserList(AMailAlias, AUserName,
                            [this, alive = FAlive](std::uint32_t, std::unique_ptr<TQryUserInfoList> AList) {
                                if (!*alive)
                                    return;
                                WriteIMLog("查询用户列表1533返回");
                                // Stored before FOnResult runs, because the callback reads it
                                // through UserInfoList. Each reply replaces the previous result.
                                FUserInfoList = std::move(*AList);
                                if (FOnResult)
                                    FOnResult();
                            });
}

// No reply handler is passed; the other person's decision comes in through the event that
// InitCallBack registers.
void TIMAddFrd::ADDFriend(const std::string& AMail, std::uint8_t AType, const std::string& AReqContent) {
    if (TIMClient* client = GetIMClient())
        client->ADDFrdContact({AMail, AType, AReqContent}, nullptr);
}

// With AIsGray everybody is shown offline at once, without asking the server. Otherwise the
// message waits for the reply with fresh states.
void TIMFriendManager::UpdateFriendList(bool AIsGray) {
    if (AIsGray) {
        for (auto& [key, team] : FFriendTeamList)
            team->SetAllPersonOffline();
        Post(MakeIMMessage(WM_IM_FRIENDSTATES));
        return;
    }
    if (TIMClient* client = GetIMClient())
        client->QryFRDStatusList([this, alive = FAlive](std::uint32_t, std::unique_ptr<TFrdStatusList> AList) {
            if (!*alive)
                return;
            ApplyStates(*AList);
            Post(MakeIMMessage(WM_IM_FRIENDSTATES));
        });
}

// Gives the person under AOldId the new id. If ANewId is taken, the two swap: with A under 5 and B
// under 9, a change from 5 to 9 leaves B under 5 and A under 9.
void TIMFriendManager::CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId) {
    TIMFriendMember* first = SearchPerson(AOldId);
    if (!first || AOldId == ANewId)
        return;
    TIMFriendTeam* firstTeam = SearchATeam(first->TeamPos());
    // TeamPos is only a note kept in the person, so the team is checked to really hold the id
    // before anything is removed.
    if (!firstTeam || !firstTeam->SearchMember(AOldId))
        return;
    // Must come out first: while it holds the old id, AddFriend would refuse the second person
    // under that id.
    std::unique_ptr<TIMFriendMember> a = firstTeam->RemoveFriend(AOldId);
    if (TIMFriendMember* second = SearchPerson(ANewId)) {
        TIMFriendTeam* secondTeam = SearchATeam(second->TeamPos());
        if (secondTeam) {
            std::unique_ptr<TIMFriendMember> b = secondTeam->RemoveFriend(ANewId);
            b->UpdateUserId(AOldId);
            secondTeam->AddFriend(std::move(b));
        }
    }
    // The id changes before the insert because AddFriend takes the map key from the person.
    a->UpdateUserId(ANewId);
    firstTeam->AddFriend(std::move(a));
}

}  // namespace im
