/*
 * Keeps the user's groups and their members, and translates group replies and subscription pushes
 * into window messages. The group list fills the table, SubscribeGroupInfo then registers the push
 * handlers and subscribes the groups, and pushes are looked up by group id before they change a
 * group or reach a window. Groups the user creates or joins later enter through the AddAGroup
 * overloads, some of which need a further query before the group is shown. The manager owns the
 * groups and each group owns its members, so pointers from the search methods are only borrowed.
 */
#include "im/user/uIMGroupManager.h"

#include <charconv>

#include "im/common/IMCommon.h"
#include "im/common/uZrIMLog.h"
#include "im/data/IMLocalData.h"
#include "im/protocol/uIMClient.h"

namespace im {

// --- TIMGroup ----------------------------------------------------------------------------

TIMGroup::TIMGroup(const TGrpDetailInfo& AInfo, TGrpClass AGrpClass, bool AIsCreater) : FGrpInfo(AInfo) {
    FGrpType = {AGrpClass, AIsCreater};
    // Overwrites the number copied from AInfo so that it agrees with the class: GTFIX gives 1,
    // GTSYS 0, the rest 2. ExitAGrp sends this number to the server.
    FGrpInfo.GrpType = AGrpClass == GTFIX ? 1 : AGrpClass == GTSYS ? 0 : 2;
}

// Replaces the whole list. Member pointers obtained earlier are invalid afterwards.
void TIMGroup::InitMembers(const TGrpMemberItemList& AMemberListInfo) {
    FGroupMemberList.clear();
    for (const TGrpMemberItem& item : AMemberListInfo.MemberList) {
        auto m = std::make_unique<TIMGroupMember>(item.CRMUserID, ptGrpMember);
        m->SetGrpMemberStateInfo(item);
        AddGrpMember(std::move(m));
    }
}

void TIMGroup::AddGrpMember(std::unique_ptr<TIMGroupMember> AMember) {
    const std::uint32_t id = AMember->PersonBaseInfo().CRMUserID;
    // The member already held stays, and the refused one is destroyed with AMember.
    if (FGroupMemberList.count(id))
        return;
    // CheckIdChange finds the group again through this id, so it is set on every member that is
    // taken in.
    AMember->SetGroupId(FGrpInfo.GrpID);
    FGroupMemberList.emplace(id, std::move(AMember));
}

// Hands the member to the caller and leaves subscriptions alone, which is what an id change needs;
// DelGrpMember also ends the subscription. Null means there was no such member.
std::unique_ptr<TIMGroupMember> TIMGroup::RemoveMember(std::uint32_t AMemberId) {
    auto it = FGroupMemberList.find(AMemberId);
    if (it == FGroupMemberList.end())
        return nullptr;
    std::unique_ptr<TIMGroupMember> m = std::move(it->second);
    FGroupMemberList.erase(it);
    return m;
}

std::unique_ptr<TIMGroupMember> TIMGroup::DelGrpMember(std::uint32_t AGrpMemId) {
    if (!FGroupMemberList.count(AGrpMemId))
        return nullptr;
    // Members are subscribed as persons, under SUBTYPE_FRD; SUBTYPE_GRP is for the group itself.
    if (TIMSubscribeManagement* subs = GetIMSubscribeManagement())
        subs->UnSubscribeItems({AGrpMemId}, SUBTYPE_FRD);
    return RemoveMember(AGrpMemId);
}

TIMGroupMember* TIMGroup::SearchGroupMember(std::uint32_t AMemberId) const {
    auto it = FGroupMemberList.find(AMemberId);
    return it == FGroupMemberList.end() ? nullptr : it->second.get();
}

std::vector<std::uint32_t> TIMGroup::GetGrpMemberIDList() const {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, m] : FGroupMemberList)
        ids.push_back(id);
    return ids;
}

// In a temporary group everyone present counts as gmNormal, whatever the member's own record says.
// gmNone means not a member.
TGroupMemberType TIMGroup::GetAMemberType(std::uint32_t AMemberId) const {
    const TIMGroupMember* m = SearchGroupMember(AMemberId);
    if (!m)
        return gmNone;
    return FGrpType.GrpClass == GTTEMP ? gmNormal : m->MemberType();
}

void TIMGroup::Subcribe() {
    if (FIsSubsribe)
        return;
    // The flag takes the result of the call, so after a failure, or with no subscription object, a
    // later call tries again.
    if (TIMSubscribeManagement* subs = GetIMSubscribeManagement())
        FIsSubsribe = subs->SubscribeItems({FGrpInfo.GrpID}, SUBTYPE_GRP);
}

void TIMGroup::UnSubcribe() {
    if (!FIsSubsribe)
        return;
    // Negated on purpose: a successful call clears the flag, a failed one leaves it set so that
    // the call can be repeated.
    if (TIMSubscribeManagement* subs = GetIMSubscribeManagement())
        FIsSubsribe = !subs->UnSubscribeItems({FGrpInfo.GrpID}, SUBTYPE_GRP);
}

void TIMGroup::SubcribeMembers() {
    if (FIsMemberSub)
        return;
    // Covers the members present now. While the flag is set further calls do nothing, so people
    // added later are not included by calling this again.
    if (TIMSubscribeManagement* subs = GetIMSubscribeManagement())
        FIsMemberSub = subs->SubscribeItems(GetGrpMemberIDList(), SUBTYPE_FRD);
}

void TIMGroup::UnSubcribeMembers() {
    if (!FIsMemberSub)
        return;
    if (TIMSubscribeManagement* subs = GetIMSubscribeManagement())
        FIsMemberSub = !subs->UnSubscribeItems(GetGrpMemberIDList(), SUBTYPE_FRD);
}

void TIMGroup::FearchMemberInfoFromServer(std::uint32_t AMemberId) {
    TIMClient* client = GetIMClient();
    if (!client)
        return;
    // The group may be gone (left, dismissed) before the answer comes.
    client->QryFRDDetailInfo(AMemberId, [this, alive = FAlive](std::uint32_t, std::unique_ptr<TFRDDetail> ADetail) {
        WriteIMLog("群列表查询成员信息返回");
        // The flag must be tested first, because FFearchMemberEvent is itself a member of the
        // group.
        if (*alive && ADetail && FFearchMemberEvent)
            FFearchMemberEvent(*ADetail);
    });
}

// A push may carry only one of the two values; the change flags tell which, and the other keeps
// its old content.
void TIMGroup::UpdateFromSubInfo(const TSubGrpInfoValue& AValue) {
    if (AValue.IsGrpPicChange)
        FGrpInfo.HeadPicID = AValue.GrpPicId;
    if (AValue.IsGrpBullenceChange)
        FGrpInfo.GrpBulletin = AValue.GrpBullence;
}

// The chair's id and the IsCreater flag change together: with ASelfId 20, a new chair 20 sets the
// flag and a new chair 31 clears it.
void TIMGroup::UpdateCreateUser(std::uint32_t ASelfId, std::uint32_t ANewChairId) {
    FGrpInfo.CreateUser = ANewChairId;
    FGrpType.IsCreater = ASelfId == ANewChairId;
}

// Completes a group that was added with little more than an id and a name. The bulletin and
// description stay as they were.
void TIMGroup::UpDateInfo(const TFormalGrpInfo& AInfo) {
    FGrpInfo.GrpName = AInfo.GrpName;
    FGrpInfo.CreateUser = AInfo.CreateUserId;
    FGrpInfo.CreateTime = AInfo.CreateTime;
    FGrpInfo.HeadPicID = AInfo.HeadPicID;
}

// The chair alone may appoint, and only from the normal members, so an existing admin cannot be
// appointed twice.
bool TIMGroup::CanAddAdmin(TGroupMemberType AOwn, TGroupMemberType AMember) {
    return AOwn == gmChair && AMember == gmNormal;
}
bool TIMGroup::CanDelAdmin(TGroupMemberType AOwn, TGroupMemberType AMember) {
    return AOwn == gmChair && AMember == gmAdmin;
}
// Only an admin can become chair, so a normal member has to be made admin first.
bool TIMGroup::CanSetNewChair(TGroupMemberType AOwn, TGroupMemberType AMember) {
    return AOwn == gmChair && AMember == gmAdmin;
}
bool TIMGroup::CanModifyGroupInfo(TGroupMemberType AOwn) { return AOwn == gmChair || AOwn == gmAdmin; }
// Equal ranks cannot remove each other. The chair may remove an admin or a normal member, an admin
// only a normal member, and a normal member nobody.
bool TIMGroup::CanRemoveAMember(TGroupMemberType AOwn, TGroupMemberType AMember) {
    return AOwn != AMember && (AOwn == gmChair || (AOwn == gmAdmin && AMember == gmNormal));
}

// --- TIMGroupManager -----------------------------------------------------------------------

TIMGroupManager::TIMGroupManager(TIMWindowSink AMain) : FMain(std::move(AMain)) {}

TIMGroupManager::~TIMGroupManager() {
    // Tokens go first, since the handlers use this without testing FAlive; the flag then stops
    // replies still on their way.
    FClientHandlers.clear();
    FSubsHandlers.clear();
    *FAlive = false;
    // Temporary groups are left out of the saved settings.
    TGrpMsgSetList settings;
    for (const auto& [id, g] : FGroupList)
        if (g->GrpType().GrpClass != GTTEMP)
            settings.push_back({id, static_cast<std::uint8_t>(g->MsgSet())});
    TIMLocalData::CreateInstance().GroupMsgSetList() = std::move(settings);
}

void TIMGroupManager::InitCallBack() {
    TIMClient* client = GetIMClient();
    if (!client)
        return;
    // Shared by the handlers that only inform. The info is copied into one shared payload of its
    // own type, which both the popup and the system message carry.
    auto notice = [this](auto AInfo, std::uint32_t ATag, std::string AText) {
        auto copy = std::make_shared<TIMPayloadOf<decltype(AInfo)>>(AInfo);
        Post(MakeIMMessage(WM_IM_POPUP, 0, 3, TSysRiserStruct{copy, ATag, std::move(AText)}));
        Post(MakeIMMessage(WM_IM_SYSMSG, ATag, 0, TIMSysQueueEntryData{copy}));
    };
    // Without this a second call would add further handlers, and each notice would come twice.
    FClientHandlers.clear();
    FClientHandlers.push_back(client->SetOnRecvJoinGrpRequestEvent([notice](const TAskForJoinGrpMsgInfo& AInfo) {
        WriteIMLog("请求加入群(1521)");
        notice(AInfo, SYS_JOINGROUP_ASK, AInfo.IMUserName + "请求加入群-" + AInfo.GrpName);
    }));
    // Does not use the shared helper, because an accepted request must add the group between the
    // popup and the system message.
    FClientHandlers.push_back(client->SetOnRecvJoinGrpResultEvent([this](const TDoJoinGrpApplyInfo& AInfo) {
        WriteIMLog("同意/拒绝加入群请求(1526)");
        auto copy = std::make_shared<TIMPayloadOf<TDoJoinGrpApplyInfo>>(AInfo);
        Post(MakeIMMessage(WM_IM_POPUP, 0, 3,
                           TSysRiserStruct{copy, SYS_JOINGROUP_ANSWER,
                                           AInfo.ConfirmUserName + (AInfo.Approval == 0 ? "同意" : "拒绝") +
                                               "了你加入群-" + AInfo.GrpName}));
        // 0 means accepted. The group is then in the table before the system message is posted.
        if (AInfo.Approval == 0)
            AddAGroup(AInfo);
        Post(MakeIMMessage(WM_IM_SYSMSG, SYS_JOINGROUP_ANSWER, 0, TIMSysQueueEntryData{copy}));
    }));
    FClientHandlers.push_back(client->SetOnRecvInvitGrpResultEvent([notice](const TRecvGroupInvitResultInfo& AInfo) {
        WriteIMLog("收到邀请他人加入永久群(1556)处理结果");
        notice(AInfo, SYS_GROUPINVITE_ANSWER,
               AInfo.ConfirmUserName + (AInfo.Approval == 0 ? "同意" : "拒绝") + "了你邀请加入群-" + AInfo.GroupName);
    }));
    FClientHandlers.push_back(client->SetOnRecvInvitGrpRequestEvent([notice](const TRecvGroupInvitInfo& AInfo) {
        WriteIMLog("收到邀请加入永久群(1557)");
        notice(AInfo, SYS_GROUPINVITE, AInfo.InvitPersonName + "邀请你加入群" + AInfo.GroupName);
    }));
}

// Returns true when the groups are loaded on return, false when they come with the reply.
bool TIMGroupManager::GetGroupInfo(bool AIsFromLocal) {
    if (AIsFromLocal) {
        WriteIMLog("从本地加载群列表");
        DealGroupList(TIMLocalData::CreateInstance().GrpListInfo());
        return true;
    }
    if (TIMClient* client = GetIMClient())
        client->QryGrpInfoList([this, alive = FAlive](std::uint32_t, std::unique_ptr<TGrpDetailInfoList> AList) {
            if (*alive)
                DealGroupList(*AList);
        });
    return false;
}

void TIMGroupManager::DealGroupList(const TGrpDetailInfoList& AList) {
    WriteIMLog("查询群列表返回(1502)");
    TIMLocalData& local = TIMLocalData::CreateInstance();
    for (const TGrpDetailInfo& info : AList) {
        // Type 0 is a system group and any other number a fixed one. The last argument marks the
        // user as creator when the ids match.
        auto g = std::make_unique<TIMGroup>(info, info.GrpType == 0 ? GTSYS : GTFIX,
                                            info.CreateUser == local.LocalUserInfo().CRMUserID);
        // Set before subscribing, because GetAllSubGroupId uses it to leave out groups the user
        // does not want to receive.
        g->SetMsgSet(local.GetGrpMsgSet(info.GrpID));
        AddGrp(std::move(g));
    }
    // Posted once for the whole list. No second query follows, so the log-on step is reported
    // straight away.
    Post(MakeIMMessage(WM_IM_GROUPLIST));
    if (FOnLogStep)
        FOnLogStep(SGetGroupInfo, true);
}

void TIMGroupManager::AddGrp(std::unique_ptr<TIMGroup> AGrp) {
    const std::uint32_t id = AGrp->GrpInfo().GrpID;
    // A group already known keeps its object, with its members and flags; the new one is
    // destroyed.
    if (FGroupList.count(id))
        return;
    // A new group starts as not shown. QueryFormalInfo relies on this to announce it.
    AGrp->SetIsAddToUI(false);
    FGroupList.emplace(id, std::move(AGrp));
}

bool TIMGroupManager::SubscribeGroupInfo() {
    WriteIMLog("订阅群信息");
    if (TIMSubscribeManagement* subs = GetIMSubscribeManagement()) {
        // Old handlers go and new ones are set before SubscribeItems, so no push is handled twice
        // and early ones find a receiver.
        FSubsHandlers.clear();
        FSubsHandlers.push_back(
            subs->SetOnSubGrpActionChgEvent([this](std::uint32_t AGrp, std::uint32_t AUser, const std::string& AValue) {
                DoGroupAction(AGrp, AUser, AValue);
            }));
        FSubsHandlers.push_back(
            subs->SetOnSubGrpChatMsgEvent([this](std::uint32_t AGrp, std::uint32_t AUser, const std::string&,
                                                 const std::string& AValue) { DoGroupChat(AGrp, AUser, AValue); }));
        FSubsHandlers.push_back(subs->SetOnSubGrpInfoChgEvent(
            [this](std::uint32_t AGrp, const TSubGrpInfoValue& AValue) { DoGroupInfo(AGrp, AValue); }));
        // Only groups that were in the request are flagged; those set to trfNotRec stay unflagged.
        if (subs->SubscribeItems(GetAllSubGroupId(), SUBTYPE_GRP))
            for (auto& [id, g] : FGroupList)
                if (g->MsgSet() != trfNotRec)
                    g->MarkSubscribed();
    }
    // Log-on moves on whatever the subscription gave; CheckGroupSubList can later pick up the
    // groups left unflagged.
    if (FOnLogStep)
        FOnLogStep(SSubscribeGroup, true);
    return true;
}

TIMGroup* TIMGroupManager::SearchGroup(std::uint32_t AGrpId) const {
    auto it = FGroupList.find(AGrpId);
    return it == FGroupList.end() ? nullptr : it->second.get();
}

// A person may be in several groups; this returns the record from the first one found, and GroupId
// on it tells which.
TIMGroupMember* TIMGroupManager::SearchAGroupMember(std::uint32_t AMemberId) const {
    for (const auto& [id, g] : FGroupList)
        if (TIMGroupMember* m = g->SearchGroupMember(AMemberId))
            return m;
    return nullptr;
}

// ctNone means the group is not in the table. System and fixed groups both count as ctGroup.
TIMChatType TIMGroupManager::GetGroupType(std::uint32_t AGrpId) const {
    const TIMGroup* g = SearchGroup(AGrpId);
    if (!g)
        return ctNone;
    return g->GrpType().GrpClass == GTTEMP ? ctTemp : ctGroup;
}

std::vector<std::uint32_t> TIMGroupManager::GetAllSubGroupId() const {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, g] : FGroupList)
        if (g->MsgSet() != trfNotRec)
            ids.push_back(id);
    return ids;
}

bool TIMGroupManager::FireAMember(std::uint32_t AGrpId, std::uint32_t AMemberId) {
    const TIMGroup* g = SearchGroup(AGrpId);
    // Neither the creator nor the user can be removed this way, and an unknown group is refused
    // too.
    if (!g || AMemberId == g->GrpInfo().CreateUser || AMemberId == FSelfId)
        return false;
    if (TIMClient* client = GetIMClient())
        client->FireGroupMember(AGrpId, AMemberId, [](std::uint32_t, std::unique_ptr<TReturnMsg> r) {
            WriteIMLog("踢出群成员返回处理(1539)" + r->RetMsg);
        });
    // True says that the checks passed, not that the server agreed; its answer is only logged and
    // the member list is not changed here.
    return true;
}

// Catches up on groups missed earlier or added since. Ones set to trfNotRec are skipped, so they
// do not count as missing.
void TIMGroupManager::CheckGroupSubList() {
    WriteIMLog("检测订阅");
    std::vector<std::uint32_t> ids;
    for (const auto& [id, g] : FGroupList)
        if (g->MsgSet() != trfNotRec && !g->IsSubsribe())
            ids.push_back(id);
    if (ids.empty()) {
        WriteIMLog("无需订阅");
        return;
    }
    TIMSubscribeManagement* subs = GetIMSubscribeManagement();
    if (subs && subs->SubscribeItems(ids, SUBTYPE_GRP))
        for (auto& [id, g] : FGroupList)
            if (g->MsgSet() != trfNotRec)
                g->MarkSubscribed();
}

void TIMGroupManager::AddAGroup(const TCreateGrpRetInfo& AReply) {
    if (AReply.RetInfo.RetCode == 0 && !SearchGroup(AReply.GrpInfo.GrpID)) {
        TGrpDetailInfo info;
        // The reply concerns the user's own request, so the user is entered as creator and the
        // group can be shown without a further query.
        info.CreateUser = FSelfId;
        info.GrpName = AReply.GrpInfo.GrpName;
        info.GrpID = AReply.GrpInfo.GrpID;
        info.HeadPicID = AReply.GrpInfo.HeadPicID;
        info.GrpDesc = AReply.GrpInfo.GrpDesc;
        info.GrpBulletin = AReply.GrpInfo.GrpBulletin;
        AddGrp(std::make_unique<TIMGroup>(info, GTFIX, true));
        Post(MakeIMMessage(WM_IM_GROUPNODE, info.GrpID));
    }
    // Posted for failures and known groups as well, so whoever waits for the result gets an answer
    // every time.
    Post(MakeIMMessage(WM_IM_CREATEGROUP_RESULT, 0, 0, AReply));
}

void TIMGroupManager::AddAGroup(const TDoJoinGrpApplyInfo& AAnswer) {
    if (SearchGroup(AAnswer.GrpID))
        return;
    TGrpDetailInfo info;
    info.GrpName = AAnswer.GrpName;
    info.GrpID = AAnswer.GrpID;
    // A provisional value: the person who confirmed need not be the creator. The reply to the
    // query below brings the real one.
    info.CreateUser = AAnswer.ConfirmUserID;
    AddGrp(std::make_unique<TIMGroup>(info, GTFIX, false));
    // The window hears of the group only when this reply arrives; until then the table holds just
    // its id and name.
    QueryFormalInfo(AAnswer.GrpID);
}

// Works like the overload for an accepted request, but the invitation names no creator, so
// CreateUser keeps its default until the reply.
void TIMGroupManager::AddAGroup(const TRecvGroupInvitInfo& AInvitation) {
    if (SearchGroup(AInvitation.GroupId))
        return;
    TGrpDetailInfo info;
    info.GrpName = AInvitation.GroupName;
    info.GrpID = AInvitation.GroupId;
    AddGrp(std::make_unique<TIMGroup>(info, GTFIX, false));
    QueryFormalInfo(AInvitation.GroupId);
}

void TIMGroupManager::QueryFormalInfo(std::uint32_t AGrpId) {
    if (TIMClient* client = GetIMClient())
        client->QryFormalGrpInfo(AGrpId, [this, alive = FAlive](std::uint32_t, std::unique_ptr<TFormalGrpInfo> r) {
            if (!*alive)
                return;
            WriteIMLog("查询永久群信息返回处理(1519)");
            // Searched again by id, because the group may have been left while the query was
            // running.
            TIMGroup* g = SearchGroup(r->GrpID);
            // A group already shown is left alone, so a second reply does not add a second node.
            if (g && !g->IsAddToUI()) {
                g->UpDateInfo(*r);
                Post(MakeIMMessage(WM_IM_GROUPNODE, r->GrpID));
            }
        });
}

namespace {
// A request whose reply is only logged.
auto LogReply(std::string ALine) {
    // Captures the text only and no manager, so the reply may come at any time without an FAlive
    // test.
    return [line = std::move(ALine)](std::uint32_t, std::unique_ptr<TReturnMsg> r) { WriteIMLog(line + r->RetMsg); };
}
}  // namespace

void TIMGroupManager::SendFixGrpRequest(const TCreateGrpInfo& AGrpInfo) {
    if (TIMClient* client = GetIMClient())
        client->CreateFormalGrp(AGrpInfo, [this, alive = FAlive](std::uint32_t, std::unique_ptr<TCreateGrpRetInfo> r) {
            if (!*alive)
                return;
            WriteIMLog("新建群返回处理(1525)");
            AddAGroup(*r);
        });
}

void TIMGroupManager::SendJoinGrpRequest(std::uint32_t AGrpID, const std::string& AMsg) {
    if (TIMClient* client = GetIMClient())
        client->AskForJoinGrp(AGrpID, AMsg, LogReply("加入群请求消息返回(1524)"));
}

void TIMGroupManager::ApprovlGrpJoin(const TApprovalJoinGrp& AJoinInfo) {
    if (TIMClient* client = GetIMClient())
        client->ApprovalJoinGrp(AJoinInfo, nullptr);
}

// Leaves the table without waiting for the server's answer. An unknown id sends nothing.
void TIMGroupManager::ExitAGrp(std::uint32_t AGrpId) {
    TIMGroup* g = SearchGroup(AGrpId);
    if (!g)
        return;
    // Done while the group still exists, since its own flag decides whether there is anything to
    // unsubscribe.
    g->UnSubcribe();
    if (TIMClient* client = GetIMClient())
        client->ExitGrp(AGrpId, g->GrpInfo().GrpType, LogReply("退出群返回处理(1656)"));
    // The returned pointer is dropped, which destroys the group. From here on g must not be used.
    RemoveAGroup(AGrpId);
}

void TIMGroupManager::FireAGrp(std::uint32_t AGrpId) {
    TIMGroup* g = SearchGroup(AGrpId);
    if (!g)
        return;
    if (TIMClient* client = GetIMClient())
        client->DismissGrp(AGrpId, LogReply("解散群返回处理(1661)"));
    // Taken out of the table but kept alive in gone, so that it can still be unsubscribed; it is
    // destroyed at the end of the method.
    std::unique_ptr<TIMGroup> gone = RemoveAGroup(AGrpId);
    gone->UnSubcribe();
}

void TIMGroupManager::SendGroupChangeInfo(const TGrpStatusInfo& AStatusInfo) {
    WriteIMLog("发送群状态变化信息1652");
    if (TIMClient* client = GetIMClient())
        client->SendGrpStatusChange(AStatusInfo);
}

void TIMGroupManager::ModifyGroupInfo(const TModifyGroupInfo& AModifyInfo) {
    if (TIMClient* client = GetIMClient())
        client->ModifyGroupInfo(AModifyInfo, [](std::uint32_t, std::unique_ptr<TModifyGroupRet> r) {
            WriteIMLog("修改群资料返回处理(1535)-Id:" + std::to_string(r->GroupId) +
                       "-RecCode:" + std::to_string(r->GroupRetcode));
        });
}

void TIMGroupManager::InvitFromalGroupMember(const TJoinFormalGrpInfo& AInvitInfo) {
    if (TIMClient* client = GetIMClient())
        client->InivitNewGroupMember(AInvitInfo);
}

void TIMGroupManager::ApprovlGrpInvit(const TDealInvitFormalGroupInfo& AInvitInfo) {
    if (TIMClient* client = GetIMClient())
        client->ApprovalGrpInvit(AInvitInfo);
}

void TIMGroupManager::SendGrpInvitResultConfirm(std::uint32_t AMessageId) {
    if (TIMClient* client = GetIMClient())
        client->SendRecvGrpInvitResultConfirm(AMessageId);
}

// Sends the command only. The change comes back as a group action push, handled in DoGroupAction.
void TIMGroupManager::SetGroupAdmin(std::uint32_t AGroupId, std::uint32_t AMemberId, std::uint8_t AAction) {
    WriteIMLog("发送群管理员设置命令(1552)");
    if (TIMClient* client = GetIMClient())
        client->HandGroupAdmin({AGroupId, AMemberId, AAction});
}

void TIMGroupManager::NewChair(std::uint32_t AGroupId, std::uint32_t AMemberId) {
    WriteIMLog("任命新群主(1553)");
    if (TIMClient* client = GetIMClient())
        client->HandNewChairMan(AGroupId, AMemberId);
}

// --- TIMJoinGrp -------------------------------------------------------------------------------

void TIMJoinGrp::SearchGrpList(std::uint32_t AGrpID, const std::string& AGrpName) {
    if (TIMClient* client = GetIMClient())
        client->QryGrpList(AGrpID, AGrpName,
                           [this, alive = FAlive](std::uint32_t, std::unique_ptr<TQryGrpListInfoList> AList) {
                               if (!*alive)
                                   return;
                               WriteIMLog("查询群列表(1534)返回");
                               // Stored before the callback, which may want to read it; an earlier
                               // result is overwritten.
                               FGrpInfoList = std::move(*AList);
                               if (FOnResult)
                                   FOnResult();
                           });
}

// Ownership passes to the caller, so ignoring the result deletes the group with its members.
std::unique_ptr<TIMGroup> TIMGroupManager::RemoveAGroup(std::uint32_t AGrpId) {
    auto it = FGroupList.find(AGrpId);
    if (it == FGroupList.end())
        return nullptr;
    std::unique_ptr<TIMGroup> g = std::move(it->second);
    FGroupList.erase(it);
    return g;
}

// Moves the member to the new id and swaps when that id is in use. In a group with A under 5 and B
// under 9, a change from 5 to 9 gives B under 5 and A under 9.
void TIMGroupManager::CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId) {
    TIMGroupMember* first = SearchAGroupMember(AOldId);
    if (!first || AOldId == ANewId)
        return;
    TIMGroup* firstGroup = SearchGroup(first->GroupId());
    if (!firstGroup)
        return;
    // Takes the first member out before the second receives the old id; AddGrpMember would refuse
    // an id still in use.
    std::unique_ptr<TIMGroupMember> a = firstGroup->RemoveMember(AOldId);
    if (TIMGroupMember* second = SearchAGroupMember(ANewId))
        if (TIMGroup* secondGroup = SearchGroup(second->GroupId())) {
            std::unique_ptr<TIMGroupMember> b = secondGroup->RemoveMember(ANewId);
            // Renamed before it goes back, because AddGrpMember reads the key from the member
            // itself.
            b->UpdateUserId(AOldId);
            secondGroup->AddGrpMember(std::move(b));
        }
    a->UpdateUserId(ANewId);
    firstGroup->AddGrpMember(std::move(a));
}

void TIMGroupManager::PostByType(const TIMGroup& AGroup, TIMSendMsgInfoRec ARec) {
    const std::uint32_t id = AGroup.GrpInfo().GrpID;
    // The type is looked up in the table again, so a group that has been taken out gives ctNone
    // and the record is dropped.
    switch (GetGroupType(id)) {
        case ctGroup:
            Post(MakeIMMessage(WM_IM_GROUP_CHAT, id, 0, std::move(ARec)));
            break;
        case ctTemp:
            Post(MakeIMMessage(WM_IM_TEMPGROUP_MSG, id, 0, std::move(ARec)));
            break;
        default:
            break;
    }
}

void TIMGroupManager::DoGroupAction(std::uint32_t AGrpID, std::uint32_t AUserID, const std::string& AAction) {
    WriteIMLog("订阅推送消息，群动作 Indid = 3006");
    TIMGroup* g = SearchGroup(AGrpID);
    if (!g)
        return;
    int code = 0;
    const auto [end, ec] = std::from_chars(AAction.data(), AAction.data() + AAction.size(), code);
    // The entire text must be a number: "4" passes, while "4x", " 4" and an empty text are logged
    // and ignored.
    if (ec != std::errc() || end != AAction.data() + AAction.size()) {
        WriteIMLog("订阅群动作转化失败");
        return;
    }
    TIMSendMsgInfoRec rec;
    rec.MsgSendTime = GetNowStamp();
    rec.MsgInfo = AAction;
    rec.MsgSendId = AUserID;
    // 1 asks the window to take the message without a hint; every other setting gives 0.
    rec.MsgSetInfo = g->MsgSet() == trfNoHint ? 1 : 0;
    const bool self = AUserID == FSelfId;
    switch (code) {
        case 1:
            // The user's own joining and leaving are not announced to the user.
            if (self)
                return;
            rec.MsgAtraInfo = MARK_JOINED;
            break;
        case 2:
            if (self)
                return;
            rec.MsgAtraInfo = MARK_LEFT;
            break;
        case 3:
            // When the user dismissed the group, FireAGrp has already removed it locally, so only
            // another person's action is passed on.
            if (!self)
                Post(MakeIMMessage(WM_IM_GROUP_GONE, AGrpID));
            return;
        case 4:
            // AUserID is the person removed. If that is the user, the whole group goes; otherwise
            // it becomes a line in the chat.
            if (self) {
                Post(MakeIMMessage(WM_IM_GROUP_GONE, AGrpID));
                return;
            }
            rec.MsgAtraInfo = MARK_REMOVED;
            break;
        case 5:
            rec.MsgAtraInfo = MARK_ADMIN;
            break;
        case 6:
            rec.MsgAtraInfo = MARK_ADMIN_REVOKED;
            break;
        case 7:
            // The previous chair travels with the notice.
            rec.MsgAtraInfo = MARK_CHAIR;
            // Must be read before UpdateCreateUser overwrites it. With chair 10 and new chair 20,
            // the notice carries 10 and the group then holds 20.
            rec.MsgAtraData = g->GrpInfo().CreateUser;
            g->UpdateCreateUser(FSelfId, AUserID);
            break;
        default:
            // Unknown codes, including negative ones, which do parse, produce no message.
            return;
    }
    PostByType(*g, std::move(rec));
}

void TIMGroupManager::DoGroupChat(std::uint32_t AGrpID, std::uint32_t AUserID, const std::string& AMsg) {
    WriteIMLog("订阅推送消息，群聊信息事件 IndID = 3007");
    TIMGroup* g = SearchGroup(AGrpID);
    // The user's own messages are not shown a second time from the push, and groups set to
    // trfNotRec stay silent even if one still arrives.
    if (AUserID == FSelfId || !g || g->MsgSet() == trfNotRec)
        return;
    TIMSendMsgInfoRec rec;
    rec.MsgSendTime = GetNowStamp();
    rec.MsgInfo = AMsg;
    rec.MsgSendId = AUserID;
    rec.MsgSetInfo = g->MsgSet() == trfNoHint ? 1 : 0;
    PostByType(*g, std::move(rec));
}

void TIMGroupManager::DoGroupInfo(std::uint32_t AGrpID, const TSubGrpInfoValue& AValue) {
    WriteIMLog("订阅推送消息，群聊信息事件 IndID = 3008/3009");
    if (TIMGroup* g = SearchGroup(AGrpID)) {
        // The group is updated before the message goes out, so a window that reads the group on
        // receiving it sees the new values.
        g->UpdateFromSubInfo(AValue);
        Post(MakeIMMessage(WM_IM_GROUPINFO, AGrpID, 0, AValue));
    }
}

}  // namespace im
