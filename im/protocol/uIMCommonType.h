#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The records of the instant-messaging protocol: what requests carry, what
// replies and pushes decode into, and the user states. Texts are UTF-8;
// arrays are vectors whose length is the wire count.
namespace im {

// The user states, by the ordinals the wire and the options use.
enum TIMUserState : std::uint8_t {
    STLOGING = 0,
    STONLINE = 1,
    STBUSY = 2,
    STINTERRUPT = 3,
    STAWAY = 4,
    STOFFLINE = 5,
    STHIDE = 6,
    STLOGOUT = 7,
    STAPPCLOSING = 8,
    STUNKNOWN = 9
};

// --- request payloads -------------------------------------------------------

struct TAddContact {
    std::string MailAddr;
    std::uint8_t FriendType = 0;
    std::string ReqContent;
};

struct TAddFrdConfirm {
    std::uint32_t MsgID = 0;
    std::uint32_t ConfirmUserID = 0;
    std::uint8_t Approval = 0;
    std::string MsgInfo;
};

struct TCreateFrdTeam {
    std::uint8_t TeamID = 0;
    std::string TeamName;
    std::uint8_t FriendType = 0;
};
using TRenameTeam = TCreateFrdTeam;

struct TFrdGrpInfo {
    std::vector<std::uint32_t> IMUserCrmList;
    std::uint8_t OriGrpID = 0;
    std::uint8_t GrpID = 0;
};

struct TCreateGrpInfo {
    std::uint32_t GrpID = 0;
    std::string GrpName;
    std::string GrpDesc;
    std::uint16_t HeadPicID = 0;
    std::string GrpBulletin;
};

struct TModifyGroupInfo {
    std::uint32_t GroupId = 0;
    std::string GroupName;
    std::string GroupExpress;
    std::uint16_t GroupPicId = 0;
    std::string GroupBulletin;
};

struct TApprovalJoinGrp {
    std::uint32_t MsgID = 0;
    std::uint8_t Approval = 0;
    std::uint32_t CUserID = 0;
    std::string MailAlias;
    std::string IMUserName;
    std::string SendTime;
    std::uint32_t GrpID = 0;
    std::string GrpName;
    std::string MsgInfo;
};

struct THandGroupAdmin {
    std::uint32_t GroupId = 0;
    std::uint32_t AdminId = 0;
    std::uint8_t Action = 0;
};

struct TJoinFormalGrpInfo {
    std::uint32_t GrpID = 0;
    std::vector<std::uint32_t> RecvUserIDList;
    std::string MsgInfo;
};

struct TDealInvitFormalGroupInfo {
    std::uint32_t MessageId = 0;
    std::uint8_t Approval = 0;
    std::uint32_t DesUserId = 0;
    std::string Email;
    std::string Name;
    std::string Time;
    std::uint32_t GroupId = 0;
    std::string GroupName;
    std::string MsgInfo;
};

// The thirteen texts of a profile after the age, in wire order.
struct TProfileTexts {
    std::string Country, province, Education, Scholl, profession, Interest, Company, Department, position, Telephone,
        MSN, WorkRegion, WorkProvince;
};

struct TUserInfoDetail : TProfileTexts {
    std::uint32_t CUserID = 0;
    std::string Signature;
    std::uint16_t HeadPotraitId = 0;
    std::string HeadPortrait;
    std::uint8_t Sex = 0;
    std::uint8_t Age = 0;
};

struct TLoginInfo {
    std::string EmailAlias;
    std::string Password;
    std::uint32_t AcocuntType = 0;
};

struct THistoryMsgQuery {
    std::uint32_t ChatId = 0;
    std::string BeginTime;
    std::string EndTime;
    std::uint8_t QryType = 0;
};

struct TSysStatusChgInfo {
    std::uint8_t StatusType = 0;
    std::uint32_t SourceID = 0;
    std::uint32_t DestID = 0;
    std::uint8_t Action = 0;
    std::string Desc;
    std::string ChgTime;
};

struct TSendGroupMsg {
    std::uint32_t RecvGrpID = 0;
    std::string SendTime;
    std::string MsgInfo;
};

struct TStatusChange {
    std::uint16_t StatusType = 0;
    std::string StatusValue;
};
using TStatusChangeList = std::vector<TStatusChange>;

struct TGrpStatusInfo {
    std::uint32_t GrpID = 0;
    std::uint8_t GrpType = 0;
    TStatusChangeList StatusList;
};

struct TJoinTmpGrpInfo {
    std::vector<std::uint32_t> RecvUserIDList;
    std::uint32_t GrpID = 0;
};

struct TBroadMsgStruct {
    std::string SendTime;
    std::string MsgInfo;
    std::uint32_t Tag = 0;
};

struct TTextRiserStruct {
    std::uint32_t Format = 0;
    std::string Text;
};

struct TSendFileInfo {
    std::string TaskTag;
    std::uint32_t SendCUserID = 0;
    std::uint32_t RecvCUserID = 0;
    std::string FileName;
    std::uint32_t FileSize = 0;
    std::string SendTime;
    std::string SenderIdentify;
    std::string ReceiverIdentify;
    std::uint8_t TransType = 0;
    std::string Desc;
};

struct TEventIndica {
    std::uint16_t IndicaId = 0;
    std::vector<std::string> IndicaValue;
};

struct TMQSEventMsgRequest {
    std::uint16_t QueryType = 0;
    std::uint16_t PageSize = 0;
    std::uint16_t PageIndex = 0;
    std::vector<TEventIndica> ConditionList;
};

struct TMQSConfirmMsgId {
    std::uint16_t APPId = 0;
    std::uint64_t MsgId = 0;
};
using TMQSMsgConfirmStruct = std::vector<TMQSConfirmMsgId>;

struct TOEMStockRecommandData {
    std::string UserId;
    std::string RecommandId;
};

// --- reply records ----------------------------------------------------------

struct TReturnMsg {
    std::uint16_t RetCode = 0;
    std::string RetMsg;
};

struct TIMSelfInfo {
    std::uint32_t CRMUserID = 0;
    std::string IMUserName;
    std::string IMUserMail;
    std::string IMUserMailAlias;
    std::uint8_t UserStatus = 0;
    std::uint16_t HeadPotraitId = 0;
    std::string HeadPortrait;
    std::string Signature;
    std::uint32_t IMInfoVerID = 0;
    std::uint32_t IMFrdGrpVerID = 0;
    std::uint32_t IMContactGrpVerID = 0;
    std::uint32_t IMBlackVerID = 0;
    std::uint32_t IMGrpVerID = 0;
};

struct TFRDDetail : TProfileTexts {
    std::uint32_t CRMUserID = 0;
    std::string IMUserName;
    std::string IMUserMailAlias;
    std::uint8_t UserStatus = 0;
    std::uint16_t HeadPicId = 0;
    std::string HeadPortrait;
    std::string Signature;
    std::string Name;
    std::uint8_t Sex = 0;
    std::uint8_t Age = 0;
};

struct TSysInfoItem {
    std::uint32_t MsgID = 0;
    std::string SendTime;
    std::string RespTime;
    std::uint32_t SendCUserID = 0;
    std::string SendIMUserName;
    std::string SendIMUserMailAlias;
    std::uint32_t RecvCUserID = 0;
    std::string RecvIMUserName;
    std::string RecvIMUserMailAlias;
    std::uint8_t SysInfoType = 0;
    std::string SysInfo;
    std::string RespSysInfo;
    std::uint8_t Checked = 0;
    std::uint8_t Approval = 0;
    std::uint32_t RemarkId = 0;
    std::string Remark;
};
using TSysInfoItemList = std::vector<TSysInfoItem>;

struct TGrpDetailInfo {
    std::uint32_t CreateUser = 0;
    std::string CreateTime;
    std::uint32_t GrpID = 0;
    std::string GrpName;
    std::uint8_t GrpType = 0;
    std::string GrpDesc;
    std::uint16_t HeadPicID = 0;
    std::string GrpBulletin;
};
using TGrpDetailInfoList = std::vector<TGrpDetailInfo>;

struct TGrpMemberItem {
    std::uint32_t CRMUserID = 0;
    std::string IMUserName;
    std::string IMUserMailAlias;
    std::uint8_t UserStatus = 0;
    std::uint16_t HeadPicID = 0;
    std::string Signature;
    std::uint8_t UserLevel = 0;
    std::uint32_t GroupId = 0;
    std::uint8_t MemberType = 0;
    std::string DisplayName;
    std::string JoinTime;
};

struct TGrpMemberItemList {
    std::uint32_t GrpId = 0;
    std::vector<TGrpMemberItem> MemberList;
};

struct TIMGrpMember {
    std::uint32_t CRMUserID = 0;
    std::string IMUserName;
    std::string IMUserMailAlias;
    std::uint8_t UserLevel = 0;
};
using TArrayGrpMembers = std::vector<TIMGrpMember>;

struct TGrpInfo {
    std::uint8_t GrpID = 0;
    std::string GrpName;
    TArrayGrpMembers GrpMemberlist;
};
using TArrayGrpInfo = std::vector<TGrpInfo>;

struct TFrdStatus {
    std::uint32_t CRMUserID = 0;
    std::uint8_t UserStatus = 0;
    std::uint16_t HeadPicID = 0;
    std::string Signature;
};
using TFrdStatusList = std::vector<TFrdStatus>;

struct TCreateTeamReturn {
    std::uint8_t TeamId = 0;
    std::string TeamName;
    std::uint16_t RetCode = 0;
    std::string RetMsg;
};

struct TFormalGrpInfo {
    std::uint32_t GrpID = 0;
    std::string GrpName;
    std::uint32_t CreateUserId = 0;
    std::string CreateUserName;
    std::string CreateUserMailAlias;
    std::uint32_t AdminCount = 0;
    std::string CreateTime;
    std::string GrpDesc;
    std::uint16_t HeadPicID = 0;
    std::string GrpBulletin;
    std::uint8_t GrpState = 0;
};

struct TCreateGrpRetInfo {
    TCreateGrpInfo GrpInfo;
    TReturnMsg RetInfo;
};

struct TQryUserInfo {
    std::string IMMailAlias;
    std::string UserName;
    std::uint16_t HeadPicID = 0;
    std::string Signature;
    std::uint8_t Sex = 0;
    std::uint8_t Age = 0;
    std::uint32_t CUserID = 0;
    std::uint8_t UserState = 0;
    std::string CompanyId;
    std::string Company;
};
using TQryUserInfoList = std::vector<TQryUserInfo>;

struct TQryGrpInfo {
    std::uint32_t GrpID = 0;
    std::string GrpName;
    std::uint16_t HeadPicID = 0;
    std::string GrpDesc;
};
using TQryGrpListInfoList = std::vector<TQryGrpInfo>;

struct TModifyGroupRet {
    std::uint32_t GroupId = 0;
    std::uint16_t GroupRetcode = 0;
};

struct TRecvLoginInfo {
    std::uint32_t CrmUserId = 0;
    TReturnMsg ReturnInfo;
};

struct TRecvEmailInfo {
    std::uint32_t IMUserId = 0;
    std::string EmailAlias;
    std::string UseName;
    TReturnMsg ReturnInfo;
};

struct TOffLineMsg {
    std::uint32_t SendGroupId = 0;
    std::uint32_t SendCUserID = 0;
    std::string SendTime;
    std::string msgInfo;
};
using TOffLineMsgList = std::vector<TOffLineMsg>;

struct THistoryMsg {
    std::uint32_t SendUserId = 0;
    std::uint32_t ReceiverUserID = 0;
    std::string SendTime;
    std::string msgInfo;
};
using THistoryMsgList = std::vector<THistoryMsg>;

struct THistoryMsgStruct {
    std::uint32_t ChatId = 0;
    THistoryMsgList MsgList;
};

struct TRecentItem {
    std::uint32_t PersonId = 0;
    std::string PersonName;
    std::uint16_t HeadId = 0;
    std::uint8_t Direct = 0;
    std::string LastTime;
    std::string Sign;
};
using TRecentPersonList = std::vector<TRecentItem>;

struct TCreateTmpRetData {
    std::uint32_t TmpGroupId = 0;
    std::uint16_t RetCode = 0;
    std::string RetMsg;
};

struct TEventData {
    std::uint16_t AppId = 0;
    std::uint64_t MsgId = 0;
    std::vector<TEventIndica> IndicaList;
};
using TMQSEventMsgReturn = std::vector<TEventData>;

// The answer of IM+1530 and of OEM+9200: one value.
struct TIMUserIdValue {
    std::uint32_t IMUserID = 0;
};
struct TIMSuccessValue {
    std::uint8_t Success = 0;
};

// --- pushed records ---------------------------------------------------------

struct TInviteFrdMsgInfo {
    std::uint32_t MsgID = 0;
    std::string SendTime;
    std::uint32_t SendCUserID = 0;
    std::string SendUserName;
    std::string SendUserMailAlias;
    std::string MsgInfo;
};

struct TAskForJoinGrpMsgInfo {
    std::uint32_t MsgID = 0;
    std::string SendTime;
    std::uint32_t CUserID = 0;
    std::string IMUserName;
    std::string MailAlias;
    std::uint32_t GrpID = 0;
    std::string GrpName;
    std::string MsgInfo;
};

struct TDoAddFrdApplyInfo {
    std::uint32_t MsgID = 0;
    std::string ConfirmTime;
    std::uint32_t ConfirmUserID = 0;
    std::string ConfirmUserName;
    std::string ConfirmMailAlias;
    std::uint8_t Approval = 0;
    std::string MsgInfo;
};

struct TDoJoinGrpApplyInfo {
    std::uint32_t MsgID = 0;
    std::string ConfirmTime;
    std::uint32_t ConfirmUserID = 0;
    std::string ConfirmUserName;
    std::string ConfirmMailAlias;
    std::uint8_t Approval = 0;
    std::uint32_t GrpID = 0;
    std::string GrpName;
    std::string MsgInfo;
};

struct TRecvGroupInvitInfo {
    std::uint32_t MessageId = 0;
    std::string SendTime;
    std::uint32_t InvitPersonId = 0;
    std::string InvitPersonName;
    std::string InvitPersonEmail;
    std::uint32_t GroupId = 0;
    std::string GroupName;
    std::string InvitMessage;
};

struct TRecvGroupInvitResultInfo {
    std::uint32_t MessageId = 0;
    std::string ConfirmTime;
    std::uint32_t ConfirmUserId = 0;
    std::string ConfirmUserName;
    std::string ConfirmUserEmail;
    std::uint8_t Approval = 0;
    std::uint32_t GroupId = 0;
    std::string GroupName;
    std::string MsgInfo;
};

// Pushes whose sender or addresses come from the headers: the server fills
// SendUserID from the extension header's SourceUserId, and the addresses
// from the base header.
struct TIMRecvBroadCastChat {
    std::uint32_t SendUserID = 0;
    std::string SendTime;
    std::string MsgInfo;
    std::uint32_t MsgTag = 0;
};

struct TIMRecInputMsg {
    std::uint32_t SendUserID = 0;
    std::uint8_t Action = 0;
};

struct TIMRecvInviteJoinTmpGrp {
    std::uint32_t SendUserID = 0;
    std::uint32_t TmpGrpID = 0;
};

struct TIMRecvNotifySendFile {
    std::uint32_t SendUserID = 0;
    std::string TaskTag;
    std::string FileName;
    std::uint32_t FileSize = 0;
    std::uint8_t FileType = 0;
    std::uint32_t SourceAdd = 0;
    std::uint32_t DestAdd = 0;
};

struct TIMRecSenderFileAdd {
    std::string TaskTag;
    std::string RecvAddr;
    std::uint16_t RecvPort = 0;
    std::uint32_t SourceAdd = 0;
    std::uint32_t SendUserID = 0;  // the extension header's sender
};

struct TIMSendFileNotifyResult {
    std::string TaskTag;
    std::uint8_t Approval = 0;
    std::uint32_t SourceAdd = 0;
};

struct TIMRecReceiverFileAdd {
    std::string TaskTag;
    std::string RecvAddr;
};

struct TIMTaskReturn {
    std::string TaskTag;
    TReturnMsg ReturnMsg;
};

struct TIMNimraTestMsg {
    std::uint32_t TextFormat = 0;
    std::string Text;
};

struct TIMQryFileServerAdd {
    std::string TaskTag;
    std::string Addr;
    std::uint16_t Port = 0;
    std::uint32_t AppAddr = 0;
};

}  // namespace im
