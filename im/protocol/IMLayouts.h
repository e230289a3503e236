/*
 * Fixes the byte order of the message bodies purely by the order of the calls: fields go out with
 * no tag or name, so swapping two lines, or adding one in the middle, shifts whatever is read
 * after it. A field's width comes from its C++ type, through the walker's overloads. Small layouts
 * serve as parts or list elements of larger ones, so an edit to one reaches its users too. The
 * functions return nothing and check nothing: a reader or writer remembers a failure, and its ok()
 * tells the result once the body is done.
 */
#pragma once

#include "im/protocol/IMWire.h"
#include "im/protocol/uIMCommonType.h"

// The body layouts of the records, in wire order, over any walker of
// IMWire.h (const records for writing, plain ones for reading and
// measuring). A walker's `version` selects the fields of a version-17 body.
namespace im::layout {

template <class V, class L>
void IdList(V& v, L& ids) {
    // The lambda takes the walker as its own parameter instead of using the outer v. Reader::list
    // first runs it over a MinSize to learn the least size of an element, and a captured reader
    // would take bytes from the body during that measuring pass.
    v.list(ids, [](auto& v, auto& id) { v(id); });
}

template <class V, class L>
void TextList(V& v, L& texts) {
    // With string elements an empty text still costs its 2-byte count, so the reader refuses a
    // list count of 100 when fewer than 200 bytes are left, before the vector grows.
    v.list(texts, [](auto& v, auto& t) { v(t); });
}

// Shared by the replies that hold a nested result record; CreateTeamReturn and CreateTmpRetData
// have the code and text as members of their own and walk them in the same order.
template <class V, class R>
void ReturnMsg(V& v, R& r) {
    v(r.RetCode);
    v(r.RetMsg);
}

// Used by both UserInfoDetail and FRDDetail, so the two records must have members under exactly
// these names, and a change of order here moves the tail of both bodies at once.
template <class V, class R>
void ProfileTexts(V& v, R& r) {
    v(r.Country);
    v(r.province);
    v(r.Education);
    v(r.Scholl);
    v(r.profession);
    v(r.Interest);
    v(r.Company);
    v(r.Department);
    v(r.position);
    v(r.Telephone);
    v(r.MSN);
    v(r.WorkRegion);
    v(r.WorkProvince);
}

template <class V, class R>
void EventIndica(V& v, R& r) {
    v(r.IndicaId);
    TextList(v, r.IndicaValue);
}

// --- request payloads ---------------------------------------------------------

template <class V, class R>
void AddContact(V& v, R& r) {
    v(r.MailAddr);
    v(r.FriendType);
    v(r.ReqContent);
}

// The user id comes before the approval here, while ApprovalJoinGrp and DealInvitFormalGroupInfo
// put the approval second, right after the message id. Copying the order from one to the other
// would mix up the two fields.
template <class V, class R>
void AddFrdConfirm(V& v, R& r) {
    v(r.MsgID);
    v(r.ConfirmUserID);
    v(r.Approval);
    v(r.MsgInfo);
}

template <class V, class R>
void FrdTeam(V& v, R& r) {
    v(r.TeamID);
    v(r.TeamName);
    v(r.FriendType);
}

// The list comes first, so the offset of the two group ids depends on its count; they are found
// only by walking the ids before them.
template <class V, class R>
void FrdGrpInfo(V& v, R& r) {
    IdList(v, r.IMUserCrmList);
    v(r.OriGrpID);
    v(r.GrpID);
}

// Description before picture, unlike QryGrpInfo, which has the picture first. CreateGrpRetInfo
// embeds this layout, so a change here alters that reply as well.
template <class V, class R>
void CreateGrpInfo(V& v, R& r) {
    v(r.GrpID);
    v(r.GrpName);
    v(r.GrpDesc);
    v(r.HeadPicID);
    v(r.GrpBulletin);
}

template <class V, class R>
void ModifyGroupInfo(V& v, R& r) {
    v(r.GroupId);
    v(r.GroupName);
    v(r.GroupExpress);
    v(r.GroupPicId);
    v(r.GroupBulletin);
}

template <class V, class R>
void ApprovalJoinGrp(V& v, R& r) {
    v(r.MsgID);
    v(r.Approval);
    v(r.CUserID);
    v(r.MailAlias);
    v(r.IMUserName);
    v(r.SendTime);
    v(r.GrpID);
    v(r.GrpName);
    v(r.MsgInfo);
}

template <class V, class R>
void HandGroupAdmin(V& v, R& r) {
    v(r.GroupId);
    v(r.AdminId);
    v(r.Action);
}

// The group id leads and the user ids follow; JoinTmpGrpInfo has the two the other way round.
template <class V, class R>
void JoinFormalGrpInfo(V& v, R& r) {
    v(r.GrpID);
    IdList(v, r.RecvUserIDList);
    v(r.MsgInfo);
}

template <class V, class R>
void DealInvitFormalGroupInfo(V& v, R& r) {
    v(r.MessageId);
    v(r.Approval);
    v(r.DesUserId);
    v(r.Email);
    v(r.Name);
    v(r.Time);
    v(r.GroupId);
    v(r.GroupName);
    v(r.MsgInfo);
}

template <class V, class R>
void UserInfoDetail(V& v, R& r) {
    v(r.CUserID);
    v(r.Signature);
    v(r.HeadPotraitId);
    v(r.HeadPortrait);
    v(r.Sex);
    v(r.Age);
    ProfileTexts(v, r);
}

template <class V, class R>
void LoginInfo(V& v, R& r) {
    v(r.EmailAlias);
    v(r.Password);
    v(r.AcocuntType);
}

template <class V, class R>
void HistoryMsgQuery(V& v, R& r) {
    v(r.ChatId);
    v(r.BeginTime);
    v(r.EndTime);
    v(r.QryType);
}

template <class V, class R>
void SysStatusChgInfo(V& v, R& r) {
    v(r.StatusType);
    v(r.SourceID);
    v(r.DestID);
    v(r.Action);
    v(r.Desc);
    v(r.ChgTime);
}

template <class V, class R>
void SendGroupMsg(V& v, R& r) {
    v(r.RecvGrpID);
    v(r.SendTime);
    v(r.MsgInfo);
}

template <class V, class L>
void StatusChangeList(V& v, L& list) {
    v.list(list, [](auto& v, auto& c) {
        v(c.StatusType);
        v(c.StatusValue);
    });
}

template <class V, class R>
void GrpStatusInfo(V& v, R& r) {
    v(r.GrpID);
    v(r.GrpType);
    StatusChangeList(v, r.StatusList);
}

template <class V, class R>
void JoinTmpGrpInfo(V& v, R& r) {
    IdList(v, r.RecvUserIDList);
    v(r.GrpID);
}

template <class V, class R>
void BroadMsgStruct(V& v, R& r) {
    v(r.SendTime);
    v(r.MsgInfo);
    v(r.Tag);
}

template <class V, class R>
void TextRiserStruct(V& v, R& r) {
    v(r.Format);
    v(r.Text);
}

template <class V, class R>
void SendFileInfo(V& v, R& r) {
    v(r.TaskTag);
    v(r.SendCUserID);
    v(r.RecvCUserID);
    v(r.FileName);
    v(r.FileSize);
    v(r.SendTime);
    v(r.SenderIdentify);
    v(r.ReceiverIdentify);
    v(r.TransType);
    v(r.Desc);
}

template <class V, class R>
void OEMStockRecommandData(V& v, R& r) {
    v(r.UserId);
    v(r.RecommandId);
}

// --- replies --------------------------------------------------------------------

template <class V, class R>
void SelfInfo(V& v, R& r) {
    v(r.CRMUserID);
    v(r.IMUserName);
    v(r.IMUserMail);
    v(r.IMUserMailAlias);
    v(r.UserStatus);
    v(r.HeadPotraitId);
    v(r.HeadPortrait);
    v(r.Signature);
    v(r.IMInfoVerID);
    v(r.IMFrdGrpVerID);
    v(r.IMContactGrpVerID);
    v(r.IMBlackVerID);
    v(r.IMGrpVerID);
}

template <class V, class R>
void SysInfoItem(V& v, R& r) {
    v(r.MsgID);
    v(r.SendTime);
    v(r.RespTime);
    v(r.SendCUserID);
    v(r.SendIMUserName);
    v(r.SendIMUserMailAlias);
    v(r.RecvCUserID);
    v(r.RecvIMUserName);
    v(r.RecvIMUserMailAlias);
    v(r.SysInfoType);
    v(r.SysInfo);
    v(r.RespSysInfo);
    v(r.Checked);
    v(r.Approval);
    // Appended at the end, so the fields above sit at the same place in either form. The test is
    // for equality: any version but 17 walks the short form, and a reader then leaves both remark
    // members as they were.
    if (v.version == 17) {
        v(r.RemarkId);
        v(r.Remark);
    }
}

template <class V, class R>
void GrpDetailInfo(V& v, R& r) {
    v(r.CreateUser);
    v(r.CreateTime);
    v(r.GrpID);
    v(r.GrpName);
    v(r.GrpType);
    v(r.GrpDesc);
    v(r.HeadPicID);
    v(r.GrpBulletin);
}

template <class V, class R>
void GrpMemberItem(V& v, R& r) {
    v(r.CRMUserID);
    v(r.IMUserName);
    v(r.IMUserMailAlias);
    v(r.UserStatus);
    v(r.HeadPicID);
    v(r.Signature);
    v(r.UserLevel);
    // These members count toward the least element size too: Reader::list gives its own version to
    // the MinSize, so a version-17 list is checked against the longer element and a version-16
    // list against the shorter one.
    if (v.version == 17) {
        v(r.GroupId);
        v(r.MemberType);
        v(r.DisplayName);
        v(r.JoinTime);
    }
}

template <class V, class R>
void GrpMemberItemList(V& v, R& r) {
    v(r.GrpId);
    v.list(r.MemberList, [](auto& v, auto& m) { GrpMemberItem(v, m); });
}

// A friend of the friend list: with its level.
template <class V, class R>
void FriendMember(V& v, R& r) {
    v(r.CRMUserID);
    v(r.IMUserName);
    v(r.IMUserMailAlias);
    v(r.UserLevel);
}

// A contact or black-list member: without a level.
template <class V, class R>
void PlainMember(V& v, R& r) {
    v(r.CRMUserID);
    v(r.IMUserName);
    v(r.IMUserMailAlias);
}

template <class V, class R>
void FriendTeam(V& v, R& r) {
    v(r.GrpID);
    v(r.GrpName);
    // Elements have no length of their own, so the friend form with its level has to be used here
    // and the plain form in ContactGroup; the wrong one would misalign the list from the second
    // element on.
    v.list(r.GrpMemberlist, [](auto& v, auto& m) { FriendMember(v, m); });
}

template <class V, class R>
void ContactGroup(V& v, R& r) {
    v(r.GrpID);
    v(r.GrpName);
    v.list(r.GrpMemberlist, [](auto& v, auto& m) { PlainMember(v, m); });
}

template <class V, class R>
void FrdStatus(V& v, R& r) {
    v(r.CRMUserID);
    v(r.UserStatus);
    v(r.HeadPicID);
    v(r.Signature);
}

template <class V, class R>
void FRDDetail(V& v, R& r) {
    v(r.CRMUserID);
    v(r.IMUserName);
    v(r.IMUserMailAlias);
    v(r.UserStatus);
    v(r.HeadPicId);
    v(r.HeadPortrait);
    v(r.Signature);
    v(r.Name);
    v(r.Sex);
    v(r.Age);
    ProfileTexts(v, r);
}

template <class V, class R>
void CreateTeamReturn(V& v, R& r) {
    v(r.TeamId);
    v(r.TeamName);
    v(r.RetCode);
    v(r.RetMsg);
}

// Version 17 inserts the creator's id after the name and the administrator
// count after the creator's alias.
template <class V, class R>
void FormalGrpInfo(V& v, R& r) {
    v(r.GrpID);
    v(r.GrpName);
    // Inserted in the middle rather than appended, so a body walked with the wrong version goes
    // wrong from here on, not just at its end.
    if (v.version == 17)
        v(r.CreateUserId);
    v(r.CreateUserName);
    v(r.CreateUserMailAlias);
    if (v.version == 17)
        v(r.AdminCount);
    v(r.CreateTime);
    v(r.GrpDesc);
    v(r.HeadPicID);
    v(r.GrpBulletin);
    v(r.GrpState);
}

template <class V, class R>
void CreateGrpRetInfo(V& v, R& r) {
    CreateGrpInfo(v, r.GrpInfo);
    ReturnMsg(v, r.RetInfo);
}

template <class V, class R>
void QryUserInfo(V& v, R& r) {
    v(r.IMMailAlias);
    v(r.UserName);
    v(r.HeadPicID);
    v(r.Signature);
    v(r.Sex);
    v(r.Age);
    v(r.CUserID);
    if (v.version == 17) {
        v(r.UserState);
        v(r.CompanyId);
        v(r.Company);
    }
}

template <class V, class R>
void QryGrpInfo(V& v, R& r) {
    v(r.GrpID);
    v(r.GrpName);
    v(r.HeadPicID);
    v(r.GrpDesc);
}

template <class V, class R>
void ModifyGroupRet(V& v, R& r) {
    v(r.GroupId);
    v(r.GroupRetcode);
}

template <class V, class R>
void RecvLoginInfo(V& v, R& r) {
    v(r.CrmUserId);
    ReturnMsg(v, r.ReturnInfo);
}

template <class V, class R>
void RecvEmailInfo(V& v, R& r) {
    v(r.IMUserId);
    v(r.EmailAlias);
    v(r.UseName);
    ReturnMsg(v, r.ReturnInfo);
}

template <class V, class R>
void OffLineMsg(V& v, R& r) {
    v(r.SendGroupId);
    v(r.SendCUserID);
    v(r.SendTime);
    v(r.msgInfo);
}

template <class V, class R>
void HistoryMsgStruct(V& v, R& r) {
    v(r.ChatId);
    v.list(r.MsgList, [](auto& v, auto& m) {
        v(m.SendUserId);
        v(m.ReceiverUserID);
        v(m.SendTime);
        v(m.msgInfo);
    });
}

template <class V, class R>
void RecentItem(V& v, R& r) {
    v(r.PersonId);
    v(r.PersonName);
    v(r.HeadId);
    v(r.Direct);
    v(r.LastTime);
    v(r.Sign);
}

template <class V, class R>
void CreateTmpRetData(V& v, R& r) {
    v(r.TmpGroupId);
    v(r.RetCode);
    v(r.RetMsg);
}

template <class V, class R>
void InviteFrdMsgInfo(V& v, R& r) {
    v(r.MsgID);
    v(r.SendTime);
    v(r.SendCUserID);
    v(r.SendUserName);
    v(r.SendUserMailAlias);
    v(r.MsgInfo);
}

template <class V, class R>
void AskForJoinGrpMsgInfo(V& v, R& r) {
    v(r.MsgID);
    v(r.SendTime);
    v(r.CUserID);
    v(r.IMUserName);
    v(r.MailAlias);
    v(r.GrpID);
    v(r.GrpName);
    v(r.MsgInfo);
}

template <class V, class R>
void DoAddFrdApplyInfo(V& v, R& r) {
    v(r.MsgID);
    v(r.ConfirmTime);
    v(r.ConfirmUserID);
    v(r.ConfirmUserName);
    v(r.ConfirmMailAlias);
    v(r.Approval);
    v(r.MsgInfo);
}

// Starts with the same six fields as DoAddFrdApplyInfo, but the group id and name come between the
// approval and the closing text, so the two cannot stand in for each other.
template <class V, class R>
void DoJoinGrpApplyInfo(V& v, R& r) {
    v(r.MsgID);
    v(r.ConfirmTime);
    v(r.ConfirmUserID);
    v(r.ConfirmUserName);
    v(r.ConfirmMailAlias);
    v(r.Approval);
    v(r.GrpID);
    v(r.GrpName);
    v(r.MsgInfo);
}

template <class V, class R>
void RecvGroupInvitInfo(V& v, R& r) {
    v(r.MessageId);
    v(r.SendTime);
    v(r.InvitPersonId);
    v(r.InvitPersonName);
    v(r.InvitPersonEmail);
    v(r.GroupId);
    v(r.GroupName);
    v(r.InvitMessage);
}

// Has the same kinds of fields as RecvGroupInvitInfo up to the email; then the approval comes
// before the group.
template <class V, class R>
void RecvGroupInvitResultInfo(V& v, R& r) {
    v(r.MessageId);
    v(r.ConfirmTime);
    v(r.ConfirmUserId);
    v(r.ConfirmUserName);
    v(r.ConfirmUserEmail);
    v(r.Approval);
    v(r.GroupId);
    v(r.GroupName);
    v(r.MsgInfo);
}

}  // namespace im::layout
