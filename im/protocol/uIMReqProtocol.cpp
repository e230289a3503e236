/*
 * Builds the outgoing side of the instant-messaging protocol: the list of request kinds, the body
 * writers and the parts of TIMRequestMessage that depend on the kind. Make constructs a message
 * from a descriptor and encodes its fields at once through the PutField overloads into FBody.
 * DoMakeEmptyRequest later fills the header from the same descriptor, and SerializeBody copies
 * FBody out if the command version passes the gate. A destination must be set before the header
 * step and BodyOk() checked before posting.
 */
#include "im/protocol/uIMReqProtocol.h"

#include "im/protocol/IMLayouts.h"

namespace im {

// The pointers refer to namespace-scope constants, so they stay valid for the whole run, but they
// drop the C++ field types. A command does not identify one entry:
// TReceiveFileNotifyRequestMessage and TCancelFileNotifyRequestMessage share server and number
// 1910 and differ in transmission mode.
const std::vector<const TIMRequestInfo*> kIMRequestClasses = {
    &TQryUserInfoRequestMessage,
    &TQrySysInfoRequestMessage,
    &TQryGrpInfoListRequestMessage,
    &TQryGrpMembersRequestMessage,
    &TQryFrdInfoListRequestMessage,
    &TQryFRDStatusLISTRequestMessage,
    &TQryFRDDetailRequestMessage,
    &TADDFrdRequestMessage,
    &TDELFrdRequestMessage,
    &TComfirmInfoRequestMessage,
    &TQryBlackInfoListRequestMessage,
    &TAddBlackRequestMessage,
    &TDelBlackRequestMessage,
    &TCreateGrpRequestMessage,
    &TReNameGrpRequestMessage,
    &TDELGrpRequestMessage,
    &TADDDELMemGrpRequestMessage,
    &TQryFormalGrpInfoRequestMessage,
    &TApprovalJoinGrpRequestMessage,
    &TSendAddFrdRetMessage,
    &TAskForJoinGrpRequestMessage,
    &TCreateFormalGrpRequestMessage,
    &TSendApplyJoinGrpRetMessage,
    &TSetMailAliasRequestMessage,
    &TQryIMUserIDRequestMessage,
    &TQryContactInfoListRequestMessage,
    &TQryUserListRequestMessage,
    &TQryGrpListRequestMessage,
    &TModifyGroupInfoRequestMessage,
    &TEditUserInfoRequestMessage,
    &TFireGrpMemberRequestMessage,
    &THandGroupAdminRequestMessage,
    &THandGroupChairmanRequestMessage,
    &TInvitJoinFormalGroupRequestMessage,
    &TDealInvitFormalGroupSendMessage,
    &TRevInvitFormalGroupResultMsg,
    &TiZelmLoginRequestMessage,
    &TQryiZelmMailRequestMessage,
    &TSendInfoToLogRequestMessage,
    &TQryOffLineMsgRequestMessage,
    &THistoryMsgRequestMessage,
    &TSendSysStatusChgRequestMessage,
    &TSendRecentRequestMessage,
    &TSendGrpMsgRequestMessage,
    &TSendStatusChangeRequestMessage,
    &TSendGrpStatusChangeRequestMessage,
    &TCreateTmpGrpRequestMessage,
    &TInviteJoinTmpGrpRequestMessage,
    &TExitGrpRequestMessage,
    &TDismissGrpRequestMessage,
    &TBroadCastMsgRequestMessage,
    &TSendInputRequestMessage,
    &TSendFileNotifyRequestMessage,
    &TNotifyFileServerAddRequestMessage,
    &TNotifyEndSendRequestMessage,
    &TReceiveFileNotifyRequestMessage,
    &TCancelFileNotifyRequestMessage,
    &TReturnNotifyFileServerAddressRequestMessage,
    &TSendNimraTestMsgRequestMessage,
    &TQryFileServerAddRequestMessage,
    &TNotifySendFileInfoRequestMessage,
    &TNotifyServRETRequestMessage,
    &TMQSQueryEventMsgMessage,
    &TMQSEventMsgConfirmMessage,
    &TOEMRecommandStockRequestMsg,
};

// Make converts each argument to the field type of the descriptor before calling PutField, so the
// descriptor, not the caller's argument, picks the overload. A literal 1 for a std::uint8_t field
// goes through this one.
void PutField(wire::Writer& w, std::uint8_t v) { w(v); }
void PutField(wire::Writer& w, std::uint16_t v) { w(v); }
void PutField(wire::Writer& w, std::uint32_t v) { w(v); }
void PutField(wire::Writer& w, const std::string& v) { w(v); }
void PutField(wire::Writer& w, const std::vector<std::uint32_t>& v) { layout::IdList(w, v); }
void PutField(wire::Writer& w, const TAddContact& v) { layout::AddContact(w, v); }
void PutField(wire::Writer& w, const TAddFrdConfirm& v) { layout::AddFrdConfirm(w, v); }
void PutField(wire::Writer& w, const TCreateFrdTeam& v) { layout::FrdTeam(w, v); }
void PutField(wire::Writer& w, const TFrdGrpInfo& v) { layout::FrdGrpInfo(w, v); }
void PutField(wire::Writer& w, const TCreateGrpInfo& v) { layout::CreateGrpInfo(w, v); }
void PutField(wire::Writer& w, const TModifyGroupInfo& v) { layout::ModifyGroupInfo(w, v); }
void PutField(wire::Writer& w, const TApprovalJoinGrp& v) { layout::ApprovalJoinGrp(w, v); }
void PutField(wire::Writer& w, const THandGroupAdmin& v) { layout::HandGroupAdmin(w, v); }
void PutField(wire::Writer& w, const TJoinFormalGrpInfo& v) { layout::JoinFormalGrpInfo(w, v); }
void PutField(wire::Writer& w, const TDealInvitFormalGroupInfo& v) { layout::DealInvitFormalGroupInfo(w, v); }
void PutField(wire::Writer& w, const TUserInfoDetail& v) { layout::UserInfoDetail(w, v); }
void PutField(wire::Writer& w, const TLoginInfo& v) { layout::LoginInfo(w, v); }
void PutField(wire::Writer& w, const THistoryMsgQuery& v) { layout::HistoryMsgQuery(w, v); }
void PutField(wire::Writer& w, const TSysStatusChgInfo& v) { layout::SysStatusChgInfo(w, v); }
void PutField(wire::Writer& w, const TSendGroupMsg& v) { layout::SendGroupMsg(w, v); }
void PutField(wire::Writer& w, const TStatusChangeList& v) { layout::StatusChangeList(w, v); }
void PutField(wire::Writer& w, const TGrpStatusInfo& v) { layout::GrpStatusInfo(w, v); }
void PutField(wire::Writer& w, const TJoinTmpGrpInfo& v) { layout::JoinTmpGrpInfo(w, v); }
void PutField(wire::Writer& w, const TBroadMsgStruct& v) { layout::BroadMsgStruct(w, v); }
void PutField(wire::Writer& w, const TTextRiserStruct& v) { layout::TextRiserStruct(w, v); }
void PutField(wire::Writer& w, const TSendFileInfo& v) { layout::SendFileInfo(w, v); }
void PutField(wire::Writer& w, const TOEMStockRecommandData& v) { layout::OEMStockRecommandData(w, v); }

void PutField(wire::Writer& w, const TMQSEventMsgRequest& v) {
    // The query's own framing: presence bytes around an optional single
    // condition group, then the page.
    w(std::uint8_t{1});
    // With two conditions the body is 1, QueryType, 1, a 16-bit 1, 1, the list of two entries each
    // led by a 1, a 16-bit 0, then the page. With none it is 1, QueryType, 0 and the page.
    w(v.QueryType);
    if (v.ConditionList.empty()) {
        w(std::uint8_t{0});
    } else {
        w(std::uint8_t{1});
        w(std::uint16_t{1});
        w(std::uint8_t{1});
        w.list(v.ConditionList, [](wire::Writer& w, const TEventIndica& c) {
            w(std::uint8_t{1});
            layout::EventIndica(w, c);
        });
        w(std::uint16_t{0});
    }
    w(v.PageSize);
    w(v.PageIndex);
}

// Each entry has its own presence byte, always 1 here; unlike the event query, no such byte
// precedes the whole list.
void PutField(wire::Writer& w, const TMQSMsgConfirmStruct& v) {
    w.list(v, [](wire::Writer& w, const TMQSConfirmMsgId& c) {
        w(std::uint8_t{1});
        w(c.APPId);
        w(c.MsgId);
    });
}

// FClass is kept as a reference, so the descriptor must outlive the message. The tag is set
// already here because MsgNO() computes its result from it.
TIMRequestMessage::TIMRequestMessage(const TIMRequestInfo& AClass) : FClass(AClass) {
    SetCommandTag(FClass.Command());
    SetCommandVersion(16);
}

void TIMRequestMessage::DoMakeEmptyRequest() {
    // The base runs first, so the header values set below are the ones that remain.
    TBaseNimraRequestMessage::DoMakeEmptyRequest();
    SetMessageProp(msgframe::mpRequest);
    SetMessageBound(msgframe::mbBus);
    SetTransmissionMode(static_cast<msgframe::TTransmissionMode>(FClass.Mode));
    SetEncoderId(0);
    SetCompressorId(0);
    // A kind of version 17 has version 16 until this point; SerializeBody then tests its gate
    // against 17.
    if (FClass.Version != 16)
        SetCommandVersion(FClass.Version);
    SetCommandTag(FClass.Command());
    // Copies whatever SetDestField stored, or 0 if it was not called; a later SetDestField does
    // not reach the header by itself.
    if (FClass.DestInHeader)
        SetDestUserId(FDestField);
}

void TIMRequestMessage::SerializeBody() {
    const std::uint8_t v = CommandVersion();
    // TQryUserListRequestMessage goes out at 17 and its gate Version16Or17 lets the body through;
    // TQrySysInfoRequestMessage, also at 17 but gated to Version16, goes out with an empty body.
    const bool carried =
        FClass.Gate == TIMBodyGate::AnyVersion || v == 16 || (FClass.Gate == TIMBodyGate::Version16Or17 && v == 17);
    // Clearing first keeps a repeated serialization from appending a second copy, and leaves the
    // body empty when the gate is closed.
    FMessageBody.Clear();
    if (carried)
        FMessageBody.Write(FBody);
}

}  // namespace im
