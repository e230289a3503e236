/*
 * Turns a received framework message into a typed record. DecodeIMMessage finds the table entry
 * for the command tag, clones the message into a TBaseIMResponseMessage and deserializes it, which
 * brings DeserializeBody to run the entry's decoder. The decoder checks the version, reads the
 * body through a layout, limits the texts and returns the record in a box. A null result stands
 * for failure at every step. The table and its index by command are built once, on first use, and
 * then only read.
 */
#include "im/protocol/uIMRespProtocol.h"

#include <string>
#include <type_traits>
#include <unordered_map>

#include "im/common/IMCommon.h"
#include "im/protocol/IMLayouts.h"
#include "im/protocol/uIMCommonType.h"

namespace im {
namespace {

using msgframe::TBaseNimraMessage;
using msgframe::TStreamSerializer;
using Box = std::unique_ptr<TIMRecordBox>;

// Names, mail aliases, signatures, descriptions, bulletins and the texts
// attached to requests of a decoded record (and of the records it lists)
// held to their editors' lengths, by field name. A system message's remark
// is the group's name.
template <class T>
concept RecordList = !std::is_same_v<T, std::string> && requires(T & v) {
    // std::string is excluded above because it has begin() too. The class requirement keeps out
    // lists of plain numbers: a vector of std::uint32_t is no RecordList, and since it has none of
    // the field names below, nothing is done to it.
    v.begin();
    requires std::is_class_v<typename T::value_type>;
};

// Walks a record at compile time: a list recurses into its elements, a record has its known text
// fields limited, and anything else compiles to nothing. It changes the record in place.
template <class T>
void HoldReceivedTexts(T& x) {
    if constexpr (RecordList<T>) {
        for (auto& element : x)
            HoldReceivedTexts(element);
    } else if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>) {
// Emits a HoldText call only if the record has a field of this name whose type is exactly
// std::string, so one list of names serves every record type. A text field under a name not listed
// here gets no limit, so a new one has to be added.
#define IM_HOLD(FIELD, UNITS)                                                            \
    if constexpr (requires { requires std::is_same_v<decltype(x.FIELD), std::string>; }) \
        HoldText(x.FIELD, UNITS);
        IM_HOLD(IMUserName, kIMNameLength)
        IM_HOLD(UserName, kIMNameLength)
        IM_HOLD(UseName, kIMNameLength)
        IM_HOLD(Name, kIMNameLength)
        IM_HOLD(DisplayName, kIMNameLength)
        IM_HOLD(PersonName, kIMNameLength)
        IM_HOLD(SendUserName, kIMNameLength)
        IM_HOLD(SendIMUserName, kIMNameLength)
        IM_HOLD(RecvIMUserName, kIMNameLength)
        IM_HOLD(ConfirmUserName, kIMNameLength)
        IM_HOLD(InvitPersonName, kIMNameLength)
        IM_HOLD(CreateUserName, kIMNameLength)
        IM_HOLD(GrpName, kIMNameLength)
        IM_HOLD(GroupName, kIMNameLength)
        IM_HOLD(TeamName, kIMNameLength)
        IM_HOLD(Remark, kIMNameLength)
        IM_HOLD(MailAlias, kIMMailAliasLength)
        IM_HOLD(IMMailAlias, kIMMailAliasLength)
        IM_HOLD(EmailAlias, kIMMailAliasLength)
        IM_HOLD(IMUserMailAlias, kIMMailAliasLength)
        IM_HOLD(SendIMUserMailAlias, kIMMailAliasLength)
        IM_HOLD(RecvIMUserMailAlias, kIMMailAliasLength)
        IM_HOLD(SendUserMailAlias, kIMMailAliasLength)
        IM_HOLD(ConfirmMailAlias, kIMMailAliasLength)
        IM_HOLD(CreateUserMailAlias, kIMMailAliasLength)
        IM_HOLD(ReqContent, kIMRequestTextLength)
        IM_HOLD(InvitMessage, kIMRequestTextLength)
        IM_HOLD(SysInfo, kIMRequestTextLength)
        IM_HOLD(RespSysInfo, kIMRequestTextLength)
        IM_HOLD(Signature, kIMSignatureLength)
        IM_HOLD(Sign, kIMSignatureLength)
        IM_HOLD(GrpDesc, kIMDescriptionLength)
        IM_HOLD(GroupExpress, kIMDescriptionLength)
        IM_HOLD(GrpBulletin, kIMBulletinLength)
        IM_HOLD(GroupBulletin, kIMBulletinLength)
#undef IM_HOLD
        if constexpr (requires { x.MemberList; })
            HoldReceivedTexts(x.MemberList);
        // Nested records are reached only through the member names tested here; a list nested
        // under another name needs its own test.
        if constexpr (requires { x.GrpMemberlist; })
            HoldReceivedTexts(x.GrpMemberlist);
        if constexpr (requires { x.GrpInfo; })
            HoldReceivedTexts(x.GrpInfo);
    }
}

// The common path of all decoders: version check, layout, reader check, text limits. It returns
// null or a completely read record, never a partial one. The layout callable may also fill fields
// from the message header.
template <class T, class L>
Box read(TStreamSerializer& s, const TBaseNimraMessage& h, bool has17, L layout) {
    const std::uint8_t version = h.CommandVersion();
    // Version 16 is accepted for every class and 17 only where has17 is set: the reply to 1503
    // passes at 17, the one to 1504 is refused, and 18 is refused for both.
    if (version != 16 && !(has17 && version == 17))
        return nullptr;
    auto box = std::make_unique<TIMRecordOf<T>>();
    // The reader is given the version too, so a layout shared by 16 and 17 can depend on it.
    wire::Reader r(s, version);
    layout(r, box->Value);
    // Layouts report no result of their own; a failed read shows up in the reader, so this one
    // check after the layout covers the whole body, and the half-filled box is freed on return.
    if (!r.ok())
        return nullptr;
    // Done before the box leaves this function, so receivers of the record see the limited texts.
    HoldReceivedTexts(box->Value);
    return box;
}

// A list body: a count and its elements.
template <class V, class L, class E>
void listOf(V& v, L& list, E element) {
    v.list(list, element);
}

// The event list: presence bytes before each entry and each indicator; an
// absent one stays empty. Counts are checked against the bytes left (one
// presence byte at least per element) before the array is allocated.
void ReadEventList(wire::Reader& r, TMQSEventMsgReturn& list) {
    // A body with count 2 may run: 1, AppId, MsgId, indicator count 1, 1, the indicator, then 0.
    // The result has two entries, the second with default values.
    std::uint16_t count = 0;
    // The early returns here and below carry no error value; read() finds the failure in the
    // reader and drops the record.
    if (!r.count(count, 1))
        return;
    // All entries are created up front, so an absent one keeps its place and later entries keep
    // their index.
    list.assign(count, TEventData{});
    for (TEventData& e : list) {
        std::uint8_t present = 0;
        r(present);
        // Checked before the presence byte is used: after a failed read its value says nothing,
        // and a 0 left in it would pass for an absent entry.
        if (!r.ok())
            return;
        if (present == 0)
            continue;
        r(e.AppId);
        r(e.MsgId);
        std::uint16_t n = 0;
        if (!r.count(n, 1))
            return;
        // Sized from this entry's own count, already checked against the bytes left, so a large
        // count in a short body allocates nothing.
        e.IndicaList.assign(n, TEventIndica{});
        for (TEventIndica& ind : e.IndicaList) {
            std::uint8_t has = 0;
            r(has);
            if (!r.ok())
                return;
            // An absent indicator has no bytes after its presence byte, so the next read starts at
            // the following indicator.
            if (has != 0)
                layout::EventIndica(r, ind);
            if (!r.ok())
                return;
        }
    }
}

// A command tag is the server's base plus the message number, so the same number under two servers
// gives separate entries. Number 1526 goes to kIMServer as a request without a reply, while
// NIMRA(1526) is the event that brings a result.
constexpr std::uint32_t IM(std::uint32_t n) { return kIMServer + n; }
constexpr std::uint32_t LOG(std::uint32_t n) { return kIMLoggerServer + n; }
constexpr std::uint32_t STATE(std::uint32_t n) { return kIMStateServer + n; }
constexpr std::uint32_t NIMRA(std::uint32_t n) { return kIMNimraServer + n; }
constexpr std::uint32_t FILE_(std::uint32_t n) { return kIMFileServer + n; }
constexpr std::uint32_t MQS(std::uint32_t n) { return kIMMQSServer + n; }
constexpr std::uint32_t OEM(std::uint32_t n) { return kIMOEMServer + n; }

// One table entry: a reply decoded by a layout, or an event's.
#define IM_DECODER(T, HAS17, ...)                                                      \
    TIMDelivery::Reply, TIMEvent::Count, HAS17, &typeid(T),                            \
        +[](TStreamSerializer& s, const TBaseNimraMessage& h) -> Box {                 \
            return read<T>(s, h, HAS17, [&h](wire::Reader& r, T& x) { __VA_ARGS__; }); \
        }
// Both macros fill the rest of a table entry after its name and commands. The unary plus turns the
// captureless lambda into a plain function pointer; the message reaches the inner lambda by
// reference, which is fine because read() calls it before returning. Events accept version 16
// only, as has17 is fixed to false. Their statements can take the sender's id and addresses from
// the header h, since these bodies do not carry them.
#define IM_EVENT(E, T, ...)                                                                                            \
    TIMDelivery::Event, TIMEvent::E, false, &typeid(T), +[](TStreamSerializer& s, const TBaseNimraMessage& h) -> Box { \
        return read<T>(s, h, false, [&h](wire::Reader& r, T& x) { __VA_ARGS__; });                                     \
    }

// Each entry joins a name, one or more commands, the way of delivery and a decoder. One entry can
// serve many commands: TReturnMsgResponseMessage answers 16 of them. The record type of a reply
// has to agree with the reply type in the request's descriptor, as both tables are written by
// hand.
std::vector<TIMResponseClass> makeTable() {
    using namespace layout;
    // HAS17 is true for exactly 1501, 1503, 1519 and 1533, the same numbers whose requests go out
    // at version 17; raising another request to 17 means changing its entry here as well.
    // FILE_(1905) is delivered as an event although it comes from the file server, which matches
    // its request being declared TIMNoReply.
    std::vector<TIMResponseClass> t = {
        {"TQryUserInfoResponseMessage", {IM(1500)}, IM_DECODER(TIMSelfInfo, false, SelfInfo(r, x))},
        {"TQrySysInfoResponseMessage",
         {IM(1501)},
         IM_DECODER(TSysInfoItemList, true, listOf(r, x, [](auto& v, auto& e) { SysInfoItem(v, e); }))},
        {"TQryGrpInfoListResponseMessage",
         {IM(1502)},
         IM_DECODER(TGrpDetailInfoList, false, listOf(r, x, [](auto& v, auto& e) { GrpDetailInfo(v, e); }))},
        {"TQryGrpMembersResponseMessage", {IM(1503)}, IM_DECODER(TGrpMemberItemList, true, GrpMemberItemList(r, x))},
        {"TQryFrdInfoListResponseMessage",
         {IM(1504)},
         IM_DECODER(TArrayGrpInfo, false, listOf(r, x, [](auto& v, auto& e) { FriendTeam(v, e); }))},
        {"TQryFRDStatusListResponseMessage",
         {IM(1505)},
         IM_DECODER(TFrdStatusList, false, listOf(r, x, [](auto& v, auto& e) { FrdStatus(v, e); }))},
        {"TQryFRDDetailResponseMessage", {IM(1506)}, IM_DECODER(TFRDDetail, false, FRDDetail(r, x))},
        {"TReturnMsgResponseMessage",
         {IM(1507), IM(1508), IM(1509), IM(1511), IM(1512), IM(1514), IM(1515), IM(1516), IM(1520), IM(1524), IM(1536),
          LOG(1800), STATE(1650), STATE(1656), STATE(1661), MQS(8004)},
         IM_DECODER(TReturnMsg, false, ReturnMsg(r, x))},
        {"TQryBlackmemberResponseMessage",
         {IM(1510)},
         IM_DECODER(TArrayGrpMembers, false, listOf(r, x, [](auto& v, auto& e) { PlainMember(v, e); }))},
        {"TCreateGrpReturnMsgResponseMessage",
         {IM(1513)},
         IM_DECODER(TCreateTeamReturn, false, CreateTeamReturn(r, x))},
        {"TQryFormalGrpResponseMessage", {IM(1519)}, IM_DECODER(TFormalGrpInfo, true, FormalGrpInfo(r, x))},
        {"TCreateFormalGrpResponseMessage", {IM(1525)}, IM_DECODER(TCreateGrpRetInfo, false, CreateGrpRetInfo(r, x))},
        {"TSetMailAliasResponseMessage", {IM(1529)}, IM_DECODER(TReturnMsg, false, ReturnMsg(r, x))},
        {"TQryIMUserIDResponseMessage", {IM(1530)}, IM_DECODER(TIMUserIdValue, false, r(x.IMUserID))},
        {"TQryContactInfoListResponseMessage",
         {IM(1531)},
         IM_DECODER(TArrayGrpInfo, false, listOf(r, x, [](auto& v, auto& e) { ContactGroup(v, e); }))},
        {"TQryUserListResponseMessage",
         {IM(1533)},
         IM_DECODER(TQryUserInfoList, true, listOf(r, x, [](auto& v, auto& e) { QryUserInfo(v, e); }))},
        {"TQryGrpListResponseMessage",
         {IM(1534)},
         IM_DECODER(TQryGrpListInfoList, false, listOf(r, x, [](auto& v, auto& e) { QryGrpInfo(v, e); }))},
        {"TModifyGroupInfoResponseMessage", {IM(1535)}, IM_DECODER(TModifyGroupRet, false, ModifyGroupRet(r, x))},
        {"TFireGroupMemberResponseMessage", {IM(1539)}, IM_DECODER(TReturnMsg, false, ReturnMsg(r, x))},
        {"TiZelmLoginResponseMessage", {IM(1570)}, IM_DECODER(TRecvLoginInfo, false, RecvLoginInfo(r, x))},
        {"TQryiZelmMailResponseMessage", {IM(1571)}, IM_DECODER(TRecvEmailInfo, false, RecvEmailInfo(r, x))},
        {"TQryOffLineMsgResponseMessage",
         {LOG(1801)},
         IM_DECODER(TOffLineMsgList, false, listOf(r, x, [](auto& v, auto& e) { OffLineMsg(v, e); }))},
        {"TQryHistoryMsgResponseMessage", {LOG(1804)}, IM_DECODER(THistoryMsgStruct, false, HistoryMsgStruct(r, x))},
        {"TQrtRecentMsgResponseMessage",
         {LOG(1806)},
         IM_DECODER(TRecentPersonList, false, listOf(r, x, [](auto& v, auto& e) { RecentItem(v, e); }))},
        {"TCreateTmpGrpResponseMessage", {STATE(1654)}, IM_DECODER(TCreateTmpRetData, false, CreateTmpRetData(r, x))},
        {"TInviteJoinTmpGrpResponseMessage",
         {STATE(1655)},
         IM_DECODER(TCreateTmpRetData, false, CreateTmpRetData(r, x))},
        {"TMQSEventMsgResponseMessage", {MQS(8001)}, IM_DECODER(TMQSEventMsgReturn, false, ReadEventList(r, x))},
        {"TOEMStockRecommandMessage", {OEM(9200)}, IM_DECODER(TIMSuccessValue, false, r(x.Success))},
        // Pushes.
        {"TRecvBroadCastChatResponseMessage",
         {NIMRA(1517)},
         IM_EVENT(RecvBroadCastChat, TIMRecvBroadCastChat, r(x.SendTime); r(x.MsgInfo); r(x.MsgTag);
                  x.SendUserID = h.SourceUserId())},
        {"TAskForJoinGrpResponseMessage",
         {NIMRA(1521)},
         IM_EVENT(RecvApplyJoinGrpMsg, TAskForJoinGrpMsgInfo, AskForJoinGrpMsgInfo(r, x))},
        {"TDoAddFrdApplyResponseMessage",
         {NIMRA(1522)},
         IM_EVENT(RecvAddFrdResultMsg, TDoAddFrdApplyInfo, DoAddFrdApplyInfo(r, x))},
        {"TDoJoinGrpApplyResponseMessage",
         {NIMRA(1526)},
         IM_EVENT(RecvJoinGrpResultMsg, TDoJoinGrpApplyInfo, DoJoinGrpApplyInfo(r, x))},
        {"TInviteFrdResponseMessage",
         {NIMRA(1532)},
         IM_EVENT(RecvInviteFrdMsg, TInviteFrdMsgInfo, InviteFrdMsgInfo(r, x))},
        {"TRecInputMsgResponseMessage",
         {NIMRA(1538)},
         IM_EVENT(RecInputMsg, TIMRecInputMsg, r(x.Action); x.SendUserID = h.SourceUserId())},
        {"TRecvFormalGroupInvitResultResponseMessage",
         {NIMRA(1556)},
         IM_EVENT(RecvInvitGroupResult, TRecvGroupInvitResultInfo, RecvGroupInvitResultInfo(r, x))},
        {"TRecvFormalGroupInvitResponseMessage",
         {NIMRA(1557)},
         IM_EVENT(RecvInvitGroupMsg, TRecvGroupInvitInfo, RecvGroupInvitInfo(r, x))},
        {"TRecvInviteJoinTmpGrpMessage",
         {NIMRA(1659)},
         IM_EVENT(RecvInviteJoinTmpGrp, TIMRecvInviteJoinTmpGrp, r(x.TmpGrpID); x.SendUserID = h.SourceUserId())},
        {"TRecvNotifySendFileResponseMessage",
         {NIMRA(1900)},
         IM_EVENT(ReceiveFileNotifyMsg, TIMRecvNotifySendFile, r(x.TaskTag); r(x.FileName); r(x.FileSize);
                  r(x.FileType); x.SendUserID = h.SourceUserId(); x.SourceAdd = h.SrcAddress();
                  x.DestAdd = h.DstAddress())},
        {"TRecSenderFileAddResponseMessage",
         {NIMRA(1902)},
         IM_EVENT(RecSenderFileAddress, TIMRecSenderFileAdd, r(x.TaskTag); r(x.RecvAddr); r(x.RecvPort);
                  x.SourceAdd = h.SrcAddress(); x.SendUserID = h.SourceUserId())},
        {"TOnNotifyEndSendResponseMessage",
         {NIMRA(1904)},
         IM_EVENT(NotifyEndSend, TIMTaskReturn, r(x.TaskTag); ReturnMsg(r, x.ReturnMsg))},
        {"TSendFileNotifyResponseMessage",
         {NIMRA(1910)},
         IM_EVENT(ReceiveFileNotifyMsgResult, TIMSendFileNotifyResult, r(x.TaskTag); r(x.Approval);
                  x.SourceAdd = h.SrcAddress())},
        {"TRecReceiverFileAddResponseMessage",
         {NIMRA(1912)},
         IM_EVENT(RecReceiverFileAddress, TIMRecReceiverFileAdd, r(x.TaskTag); r(x.RecvAddr))},
        {"TRevNimraTestMsgResponseMessage",
         {NIMRA(9990)},
         IM_EVENT(RecvNimraTestMsg, TIMNimraTestMsg, r(x.TextFormat); r(x.Text))},
        {"TQryFileServerAddResponseMessage",
         {FILE_(1901)},
         IM_DECODER(TIMQryFileServerAdd, false, r(x.TaskTag); r(x.Addr); r(x.Port); r(x.AppAddr))},
        {"TOnNotifySendFileInfoResponseMessage",
         {FILE_(1903)},
         IM_DECODER(TIMTaskReturn, false, r(x.TaskTag); ReturnMsg(r, x.ReturnMsg))},
        {"TOnNotifyServRETResponseMessage",
         {FILE_(1905)},
         IM_EVENT(NotifyServRET, TIMTaskReturn, r(x.TaskTag); ReturnMsg(r, x.ReturnMsg))},
    };
    return t;
}

#undef IM_DECODER
#undef IM_EVENT

}  // namespace

const std::vector<TIMResponseClass>& IMResponseClasses() {
    // A function-local static is initialized once, even with several threads calling. The vector
    // is const and never resized, so pointers and references to its entries stay valid until the
    // program ends.
    static const std::vector<TIMResponseClass> table = makeTable();
    return table;
}

const TIMResponseClass* FindResponseClass(std::uint32_t ACommandTag) {
    // Built on the first lookup from the table above and holding pointers into it. Every command
    // of an entry becomes a key of its own, so IM(1507) and MQS(8004) lead to the same class.
    // emplace keeps the first entry if a command is listed twice, which makes table order decide.
    static const std::unordered_map<std::uint32_t, const TIMResponseClass*> byCommand = [] {
        std::unordered_map<std::uint32_t, const TIMResponseClass*> m;
        for (const TIMResponseClass& c : IMResponseClasses())
            for (std::uint32_t cmd : c.Commands)
                m.emplace(cmd, &c);
        return m;
    }();
    auto it = byCommand.find(ACommandTag);
    // An unknown command is an ordinary outcome and gives null, which callers must test.
    return it == byCommand.end() ? nullptr : it->second;
}

// The copy is what gets deserialized, so it needs the source's compression and encoding functions.
// They are set after the base has copied, so its work cannot replace them.
void TBaseIMResponseMessage::Clone(const msgframe::TBaseNimraMessage& ASource) {
    TBaseNimraMessage::Clone(ASource);
    SetCompressFunc(ASource.CompressFunc());
    SetEncodeFunc(ASource.EncodeFunc());
}

bool TBaseIMResponseMessage::DeserializeBody() {
    // Passes this message as the header, so the decoder takes version, sender and addresses from
    // it; they must be in place before the body is read. A refused version or a short body leaves
    // FRecord null and makes deserialization fail.
    FRecord = FClass.Decode(FSerializer, *this);
    return FRecord != nullptr;
}

std::unique_ptr<TIMRecordBox> DecodeIMMessage(const msgframe::TBaseNimraMessage& AMessage,
                                              const TIMResponseClass*& AClass) {
    // AClass is set before decoding and keeps its value on failure. A null result with a null
    // AClass means an unknown command; a null result with AClass set means a known command whose
    // message could not be decoded.
    AClass = FindResponseClass(AMessage.CommandTag());
    if (!AClass)
        return nullptr;
    TBaseIMResponseMessage response(*AClass);
    // Works on a clone because AMessage is const and deserializing changes the message it runs on.
    response.Clone(AMessage);
    if (!response.Deserialize())
        return nullptr;
    // The record moves out to the caller, who owns it from here; the temporary response ends with
    // this function.
    return response.TakeRecord();
}

}  // namespace im
