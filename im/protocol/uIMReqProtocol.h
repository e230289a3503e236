#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "im/protocol/IMWire.h"
#include "im/protocol/uIMBaseProtocol.h"
#include "im/protocol/uIMCommonType.h"
#include "msgframe/uBaseMessageProtocol.h"

// The instant-messaging requests. Every request kind is one descriptor of
// the table below (its given class name, server role, request number,
// transmission mode, command version, which versions carry the body, and
// the types of its body fields in wire order); one message class,
// TIMRequestMessage, builds any of them over the message framework.
namespace im {

// Which command versions carry the body; at any other version the body is
// empty.
enum class TIMBodyGate : std::uint8_t { Version16, Version16Or17, AnyVersion };

// No reply comes for the request (or its answer arrives as an event).
struct TIMNoReply {};

struct TIMRequestInfo {
    const char* Name;
    std::uint32_t BaseCommand;
    std::uint32_t MsgNO;
    std::uint8_t Mode;     // TransmissionMode: 1 transmit, 2 multicast
    std::uint8_t Version;  // 17: the header setter raises the constructed 16
    TIMBodyGate Gate;
    // The header setter copies the destination field into DestUserId, so
    // the destination survives MakeEmptyRequest.
    bool DestInHeader;
    // The record its reply decodes into; TIMNoReply when none.
    const std::type_info* ReplyType;

    constexpr std::uint32_t Command() const { return BaseCommand + MsgNO; }
};

// A descriptor with the C++ types of its reply and body fields.
template <class Reply, class... Fields>
struct TIMRequestClass : TIMRequestInfo {
    using ReplyType = Reply;
};

#define IM_REQUEST(Name, Base, No, Mode, Version, Gate, Dest, Reply, ...)           \
    inline constexpr TIMRequestClass<Reply __VA_OPT__(, ) __VA_ARGS__> Name {       \
        { #Name, Base, No, Mode, Version, TIMBodyGate::Gate, Dest, &typeid(Reply) } \
    }

// IM server.
IM_REQUEST(TQryUserInfoRequestMessage, kIMServer, 1500, 1, 16, Version16, false, TIMSelfInfo);
IM_REQUEST(TQrySysInfoRequestMessage, kIMServer, 1501, 1, 17, Version16, false, TSysInfoItemList);
IM_REQUEST(TQryGrpInfoListRequestMessage, kIMServer, 1502, 1, 16, Version16, false, TGrpDetailInfoList);
IM_REQUEST(TQryGrpMembersRequestMessage, kIMServer, 1503, 1, 17, AnyVersion, false, TGrpMemberItemList, std::uint32_t);
IM_REQUEST(TQryFrdInfoListRequestMessage, kIMServer, 1504, 1, 16, Version16, false, TArrayGrpInfo);
IM_REQUEST(TQryFRDStatusLISTRequestMessage, kIMServer, 1505, 1, 16, Version16, false, TFrdStatusList);
IM_REQUEST(TQryFRDDetailRequestMessage, kIMServer, 1506, 1, 16, Version16, false, TFRDDetail, std::uint32_t);
IM_REQUEST(TADDFrdRequestMessage, kIMServer, 1507, 1, 16, Version16, false, TReturnMsg, TAddContact);
IM_REQUEST(TDELFrdRequestMessage, kIMServer, 1508, 1, 16, Version16, false, TReturnMsg, std::uint32_t);
IM_REQUEST(TComfirmInfoRequestMessage, kIMServer, 1509, 1, 16, Version16, false, TReturnMsg, TAddFrdConfirm);
IM_REQUEST(TQryBlackInfoListRequestMessage, kIMServer, 1510, 1, 16, Version16, false, TArrayGrpMembers);
IM_REQUEST(TAddBlackRequestMessage, kIMServer, 1511, 1, 16, Version16, false, TReturnMsg, std::uint32_t);
IM_REQUEST(TDelBlackRequestMessage, kIMServer, 1512, 1, 16, Version16, false, TReturnMsg, std::uint32_t);
IM_REQUEST(TCreateGrpRequestMessage, kIMServer, 1513, 1, 16, Version16, false, TCreateTeamReturn, TCreateFrdTeam);
IM_REQUEST(TReNameGrpRequestMessage, kIMServer, 1514, 1, 16, Version16, false, TReturnMsg, TRenameTeam);
IM_REQUEST(TDELGrpRequestMessage, kIMServer, 1515, 1, 16, Version16, false, TReturnMsg, std::uint8_t, std::uint8_t);
IM_REQUEST(TADDDELMemGrpRequestMessage, kIMServer, 1516, 1, 16, Version16, false, TReturnMsg, TFrdGrpInfo);
IM_REQUEST(TQryFormalGrpInfoRequestMessage, kIMServer, 1519, 1, 17, AnyVersion, false, TFormalGrpInfo, std::uint32_t);
IM_REQUEST(TApprovalJoinGrpRequestMessage, kIMServer, 1520, 1, 16, Version16, false, TReturnMsg, TApprovalJoinGrp);
IM_REQUEST(TSendAddFrdRetMessage, kIMServer, 1522, 1, 16, Version16, false, TIMNoReply, std::uint32_t);
IM_REQUEST(TAskForJoinGrpRequestMessage, kIMServer, 1524, 1, 16, Version16, false, TReturnMsg, std::uint32_t,
           std::string);
IM_REQUEST(TCreateFormalGrpRequestMessage, kIMServer, 1525, 1, 16, Version16, false, TCreateGrpRetInfo, TCreateGrpInfo);
IM_REQUEST(TSendApplyJoinGrpRetMessage, kIMServer, 1526, 1, 16, Version16, false, TIMNoReply, std::uint32_t);
IM_REQUEST(TSetMailAliasRequestMessage, kIMServer, 1529, 1, 16, Version16, false, TReturnMsg, std::uint32_t,
           std::string);
IM_REQUEST(TQryIMUserIDRequestMessage, kIMServer, 1530, 1, 16, Version16, false, TIMUserIdValue, std::uint32_t);
IM_REQUEST(TQryContactInfoListRequestMessage, kIMServer, 1531, 1, 16, Version16, false, TArrayGrpInfo);
IM_REQUEST(TQryUserListRequestMessage, kIMServer, 1533, 1, 17, Version16Or17, false, TQryUserInfoList, std::string,
           std::string);
IM_REQUEST(TQryGrpListRequestMessage, kIMServer, 1534, 1, 16, Version16, false, TQryGrpListInfoList, std::uint32_t,
           std::string);
IM_REQUEST(TModifyGroupInfoRequestMessage, kIMServer, 1535, 1, 16, Version16, false, TModifyGroupRet, TModifyGroupInfo);
IM_REQUEST(TEditUserInfoRequestMessage, kIMServer, 1536, 1, 16, Version16, false, TReturnMsg, TUserInfoDetail);
IM_REQUEST(TFireGrpMemberRequestMessage, kIMServer, 1539, 1, 16, Version16, false, TReturnMsg, std::uint32_t,
           std::uint32_t);
IM_REQUEST(THandGroupAdminRequestMessage, kIMServer, 1552, 1, 16, Version16, false, TIMNoReply, THandGroupAdmin);
IM_REQUEST(THandGroupChairmanRequestMessage, kIMServer, 1553, 1, 16, Version16, false, TIMNoReply, std::uint32_t,
           std::uint32_t);
IM_REQUEST(TInvitJoinFormalGroupRequestMessage, kIMServer, 1554, 1, 16, AnyVersion, false, TIMNoReply,
           TJoinFormalGrpInfo);
IM_REQUEST(TDealInvitFormalGroupSendMessage, kIMServer, 1555, 1, 16, AnyVersion, false, TIMNoReply,
           TDealInvitFormalGroupInfo);
IM_REQUEST(TRevInvitFormalGroupResultMsg, kIMServer, 1556, 1, 16, AnyVersion, false, TIMNoReply, std::uint32_t);
IM_REQUEST(TiZelmLoginRequestMessage, kIMServer, 1570, 1, 16, Version16, false, TRecvLoginInfo, TLoginInfo);
IM_REQUEST(TQryiZelmMailRequestMessage, kIMServer, 1571, 1, 16, Version16, false, TRecvEmailInfo, std::uint32_t);
// Message-log server.
IM_REQUEST(TSendInfoToLogRequestMessage, kIMLoggerServer, 1800, 1, 16, Version16, false, TReturnMsg, std::uint32_t,
           std::string, std::string);
IM_REQUEST(TQryOffLineMsgRequestMessage, kIMLoggerServer, 1801, 1, 16, Version16, false, TOffLineMsgList, std::string);
IM_REQUEST(THistoryMsgRequestMessage, kIMLoggerServer, 1804, 1, 16, Version16, false, THistoryMsgStruct,
           THistoryMsgQuery);
IM_REQUEST(TSendSysStatusChgRequestMessage, kIMLoggerServer, 1805, 1, 16, Version16, false, TIMNoReply,
           TSysStatusChgInfo);
IM_REQUEST(TSendRecentRequestMessage, kIMLoggerServer, 1806, 1, 16, Version16, false, TRecentPersonList);
// State server.
IM_REQUEST(TSendGrpMsgRequestMessage, kIMStateServer, 1650, 1, 16, Version16, false, TReturnMsg, TSendGroupMsg);
IM_REQUEST(TSendStatusChangeRequestMessage, kIMStateServer, 1651, 1, 16, Version16, false, TIMNoReply,
           TStatusChangeList);
IM_REQUEST(TSendGrpStatusChangeRequestMessage, kIMStateServer, 1652, 1, 16, Version16, false, TIMNoReply,
           TGrpStatusInfo);
IM_REQUEST(TCreateTmpGrpRequestMessage, kIMStateServer, 1654, 2, 16, Version16, false, TCreateTmpRetData);
IM_REQUEST(TInviteJoinTmpGrpRequestMessage, kIMStateServer, 1655, 1, 16, Version16, false, TCreateTmpRetData,
           TJoinTmpGrpInfo);
IM_REQUEST(TExitGrpRequestMessage, kIMStateServer, 1656, 1, 16, Version16, false, TReturnMsg, std::uint32_t,
           std::uint8_t);
IM_REQUEST(TDismissGrpRequestMessage, kIMStateServer, 1661, 1, 16, Version16, false, TReturnMsg, std::uint32_t);
// Push server (relayed to another user).
IM_REQUEST(TBroadCastMsgRequestMessage, kIMNimraServer, 1517, 2, 16, Version16, true, TIMNoReply, TBroadMsgStruct);
IM_REQUEST(TSendInputRequestMessage, kIMNimraServer, 1538, 2, 16, Version16, true, TIMNoReply, std::uint8_t);
IM_REQUEST(TSendFileNotifyRequestMessage, kIMNimraServer, 1900, 2, 16, Version16, false, TIMNoReply, std::string,
           std::string, std::uint32_t, std::uint8_t);
IM_REQUEST(TNotifyFileServerAddRequestMessage, kIMNimraServer, 1902, 2, 16, Version16, false, TIMNoReply, std::string,
           std::string, std::uint16_t);
IM_REQUEST(TNotifyEndSendRequestMessage, kIMNimraServer, 1904, 2, 16, Version16, false, TIMNoReply, std::string,
           std::string, std::uint32_t);
IM_REQUEST(TReceiveFileNotifyRequestMessage, kIMNimraServer, 1910, 1, 16, Version16, false, TIMNoReply, std::string,
           std::uint8_t);
IM_REQUEST(TCancelFileNotifyRequestMessage, kIMNimraServer, 1910, 2, 16, Version16, false, TIMNoReply, std::string,
           std::uint8_t);
IM_REQUEST(TReturnNotifyFileServerAddressRequestMessage, kIMNimraServer, 1912, 1, 16, Version16, false, TIMNoReply,
           std::string, std::string);
IM_REQUEST(TSendNimraTestMsgRequestMessage, kIMNimraServer, 9990, 2, 16, Version16, true, TIMNoReply, TTextRiserStruct);
// File server.
// The file server's address and its consent to a send are taken only as
// the answers to these requests (a user's message of that number is none).
IM_REQUEST(TQryFileServerAddRequestMessage, kIMFileServer, 1901, 1, 16, Version16, false, TIMQryFileServerAdd,
           std::string);
IM_REQUEST(TNotifySendFileInfoRequestMessage, kIMFileServer, 1903, 1, 16, Version16, false, TIMTaskReturn,
           TSendFileInfo);
IM_REQUEST(TNotifyServRETRequestMessage, kIMFileServer, 1905, 1, 16, Version16, false, TIMNoReply, std::string,
           std::uint8_t);
// Event-reminder server.
IM_REQUEST(TMQSQueryEventMsgMessage, kIMMQSServer, 8001, 1, 16, AnyVersion, false, TMQSEventMsgReturn,
           TMQSEventMsgRequest);
IM_REQUEST(TMQSEventMsgConfirmMessage, kIMMQSServer, 8004, 1, 16, AnyVersion, false, TReturnMsg, TMQSMsgConfirmStruct);
// Stock-recommendation server.
IM_REQUEST(TOEMRecommandStockRequestMsg, kIMOEMServer, 9200, 1, 16, AnyVersion, false, TIMSuccessValue,
           TOEMStockRecommandData);

#undef IM_REQUEST

// Every request kind, in table order.
extern const std::vector<const TIMRequestInfo*> kIMRequestClasses;

// Body writers of the request fields (integers, texts, id lists and the
// payload records of uIMCommonType.h).
void PutField(wire::Writer& w, std::uint8_t v);
void PutField(wire::Writer& w, std::uint16_t v);
void PutField(wire::Writer& w, std::uint32_t v);
void PutField(wire::Writer& w, const std::string& v);
void PutField(wire::Writer& w, const std::vector<std::uint32_t>& v);
void PutField(wire::Writer& w, const TAddContact& v);
void PutField(wire::Writer& w, const TAddFrdConfirm& v);
void PutField(wire::Writer& w, const TCreateFrdTeam& v);
void PutField(wire::Writer& w, const TFrdGrpInfo& v);
void PutField(wire::Writer& w, const TCreateGrpInfo& v);
void PutField(wire::Writer& w, const TModifyGroupInfo& v);
void PutField(wire::Writer& w, const TApprovalJoinGrp& v);
void PutField(wire::Writer& w, const THandGroupAdmin& v);
void PutField(wire::Writer& w, const TJoinFormalGrpInfo& v);
void PutField(wire::Writer& w, const TDealInvitFormalGroupInfo& v);
void PutField(wire::Writer& w, const TUserInfoDetail& v);
void PutField(wire::Writer& w, const TLoginInfo& v);
void PutField(wire::Writer& w, const THistoryMsgQuery& v);
void PutField(wire::Writer& w, const TSysStatusChgInfo& v);
void PutField(wire::Writer& w, const TSendGroupMsg& v);
void PutField(wire::Writer& w, const TStatusChangeList& v);
void PutField(wire::Writer& w, const TGrpStatusInfo& v);
void PutField(wire::Writer& w, const TJoinTmpGrpInfo& v);
void PutField(wire::Writer& w, const TBroadMsgStruct& v);
void PutField(wire::Writer& w, const TTextRiserStruct& v);
void PutField(wire::Writer& w, const TSendFileInfo& v);
void PutField(wire::Writer& w, const TMQSEventMsgRequest& v);
void PutField(wire::Writer& w, const TMQSMsgConfirmStruct& v);
void PutField(wire::Writer& w, const TOEMStockRecommandData& v);

// One request of any kind. The body is encoded when the request is made;
// Serialize writes it only at the versions the kind's gate allows.
class TIMRequestMessage final : public msgframe::TBaseNimraRequestMessage {
public:
    // CommandVersion 16 (a kind of version 17 gets it from the header
    // setter). BodyOk() is false when a text or a list did not fit its
    // 16-bit count: such a request is never posted.
    template <class Reply, class... Fields>
    static std::unique_ptr<TIMRequestMessage> Make(const TIMRequestClass<Reply, Fields...>& AClass,
                                                   const std::type_identity_t<Fields>&... AFields) {
        auto m = std::unique_ptr<TIMRequestMessage>(new TIMRequestMessage(AClass));
        m->EncodeBody([&](wire::Writer& w) { (PutField(w, AFields), ...); });
        return m;
    }

    const TIMRequestInfo& Class() const { return FClass; }
    const char* ClassName() const { return FClass.Name; }
    std::uint32_t BaseCommand() const { return FClass.BaseCommand; }
    std::uint32_t MsgNO() const { return CommandTag() - FClass.BaseCommand; }
    bool BodyOk() const { return FBodyOk; }
    // The plain body as encoded (whatever the version).
    const std::string& EncodedBody() const { return FBody; }

    // The destination of the kinds whose header setter sets DestUserId
    // (DestMsgId, FrdUserID, DestId); set it before MakeEmptyRequest.
    void SetDestField(std::uint32_t AUserId) { FDestField = AUserId; }

protected:
    void SerializeBody() override;
    void DoMakeEmptyRequest() override;

private:
    explicit TIMRequestMessage(const TIMRequestInfo& AClass);
    template <class F>
    void EncodeBody(F fields) {
        msgframe::TMemoryStream body;
        msgframe::TStreamSerializer s;
        s.SetBuffer(&body);
        wire::Writer w(s);
        fields(w);
        FBodyOk = w.ok();
        FBody.assign(body.Bytes());
    }

    const TIMRequestInfo& FClass;
    std::string FBody;
    bool FBodyOk = true;
    std::uint32_t FDestField = 0;
};

}  // namespace im
