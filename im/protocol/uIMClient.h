#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "im/common/IMHandlerToken.h"
#include "im/protocol/uIMReqProtocol.h"
#include "im/protocol/uIMRespProtocol.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "platform/time/Clock.h"

class IBaseNimraClient;
namespace msgframe {
class TPublish;
}

// The protocol client of the instant-messaging library: one operation per
// request kind, the pending-reply table, the events of pushed messages and
// the connection notices, over the messaging client (IBaseNimraClient).
//
// Threads. Operations may be called from any thread. The messaging client
// hands every received message to this object's listener on one of its
// processing threads; the listener decodes it there and posts the owned
// record to the main target (the library's main thread), where reply
// callbacks, events, persistent-subscription callbacks and connection
// notices run, one at a time and in arrival order. The object is made and
// destroyed on that thread; the destructor withdraws the listener and the
// events from the messaging client (which may outlive it), and what is still
// posted finds the object gone and is dropped.
namespace im {

// A reply callback: the request's serial number and the decoded record,
// which the callback owns. Called at most once, on the main thread; not at
// all after StopWork, when the reply does not decode, or when it has not
// come within the time-out.
template <class T>
using TIMReply = std::function<void(std::uint32_t AMsgNO, std::unique_ptr<T> AData)>;

// The connection notices the main window receives (both parameters 0).
enum TIMConnectionNotice : std::uint32_t {
    WM_IM_DISCONNECTED = 3025,
    WM_IM_RECONNECTED = 3026,
    WM_IM_RECONNECT_FAILED = 3027,
};
using TIMNoticeSink = std::function<void(std::uint32_t AMessage)>;

// A persistent subscription's push: the decoded content and its number.
using TPersistentSubEvent = std::function<void(msgframe::TPublish& APublish, std::uint16_t ASubId)>;

struct TIMClientSettings {
    // A pending reply that has not come by then leaves the table unanswered
    // (logged, never called).
    std::int64_t ReplyTimeoutMs = 60000;
};

// One pending reply.
struct TMsgQueValue {
    std::uint32_t MSgNO = 0;    // the request's command minus its base
    std::uint32_t MsgTag = 0;   // its serial number, the key
    std::uint32_t Command = 0;  // the command a reply must carry
    std::int64_t DeadlineMs = 0;
    std::function<void(std::uint32_t AMsgNO, std::unique_ptr<TIMRecordBox> AData)> Methord;
};

// One of the three independently locked parts of the pending table.
class TMsgCache {
public:
    // Keeps the older entry when the key is already there.
    void AddAMsg(TMsgQueValue AValue);
    // Takes the entry of the key out, counting the delivery.
    std::optional<TMsgQueValue> TakeAMsg(std::uint32_t ATag);
    bool Has(std::uint32_t ATag);
    // Writes the count line and one line per entry, drops them all uncalled.
    void ClearAllMsg();
    // Drops the entries whose time is up, logging each.
    void DropExpired(std::int64_t ANowMs);

    std::mutex& Lock() { return FMsgLock; }

private:
    friend class TMsgCacheManager;
    std::mutex FMsgLock;
    std::map<std::uint32_t, TMsgQueValue> FMsgList;
    std::uint32_t FDealMsgCount = 0;
};

class TMsgCacheManager {
public:
    explicit TMsgCacheManager(const platform::Clock& AClock, std::int64_t ATimeoutMs);

    void AddAMsg(std::uint32_t AMsgNO, std::uint32_t AMsgTag, std::uint32_t ACommand,
                 std::function<void(std::uint32_t, std::unique_ptr<TIMRecordBox>)> AMethord);
    // The entry for a reply of that serial and command, taken out; none when
    // the table is stopped, holds no such key, or the reply's command is not
    // the request's (the entry then stays).
    std::optional<TMsgQueValue> TakeAMsg(std::uint32_t ATag, std::uint32_t ACommand);
    bool IsMsgExist(std::uint32_t AMsgSerilNO);
    void StopWork();
    void BeginWork();
    bool IsExiting() const { return FIsExiting; }
    // Drops the entries whose time is up (logged, never called).
    void DropExpired();

private:
    const platform::Clock& FClock;
    std::int64_t FTimeoutMs;
    std::array<TMsgCache, 3> FCacheList;
    std::atomic<bool> FIsExiting{false};
};

class TPersistentSubManager {
public:
    // The new entry's index.
    int AddACallBack(TPersistentSubEvent AEvent);
    // Clears the entry; indexes stay valid. An index outside is ignored.
    void RemoveACallBack(int AIndex);
    bool HasAny();
    // Calls every assigned entry in order (outside the lock, so a callback
    // may add or remove entries).
    void CallAll(msgframe::TPublish& APublish, std::uint16_t ASubId);

private:
    std::mutex FPubLocker;
    std::vector<TPersistentSubEvent> FCallBackArray;
};

class TIMClient {
public:
    TIMClient(ZrPtr<IBaseNimraClient> ABaseNimraClient, platform::MsgTarget::Handle AMain,
              const platform::Clock& AClock = platform::systemClock(), TIMClientSettings ASettings = {});
    ~TIMClient();
    TIMClient(const TIMClient&) = delete;
    TIMClient& operator=(const TIMClient&) = delete;

    // --- stock recommendation, events --------------------------------------
    void ConfirmRecommandStock(const TOEMStockRecommandData& AStockData, TIMReply<TIMSuccessValue> AMethord);
    void QryEventHintMsg(const TMQSEventMsgRequest& AQueryCondition, TIMReply<TMQSEventMsgReturn> AMethord);
    void ConfirmEventMsg(const TMQSMsgConfirmStruct& AConfirmList, TIMReply<TReturnMsg> AMethord);

    // --- file transfer: answers arrive as events ---------------------------
    // The file server's answers (FILE+1901, +1903) raise their events only
    // as the answers to these requests: the server's response of that serial.
    void SendFileNotify(std::uint32_t ADestId, const std::string& ATaskTag, const std::string& AFileName,
                        std::uint32_t AFileSize, std::uint8_t AFileType);
    void SendReceiveFileNotify(std::uint32_t AUserId, const std::string& ATaskTag, std::uint8_t AApprol,
                               std::uint32_t ADestAdd);
    void QryFileServerAdd(const std::string& ATaskTag);
    void NotifyFileServerAdd(std::uint32_t ADestUserId, const std::string& ATaskTag, const std::string& AAddr,
                             std::uint16_t APort);
    void SendReturnFileServerAddress(std::uint32_t ADestAddress, std::uint32_t ADestUserId, const std::string& ATaskTag,
                                     const std::string& AAddr);
    void NotifySendFileInfo(const TSendFileInfo& ASendFileInfo);
    void NotifyEndSend(const std::string& ATaskTag, const std::string& AFileName, std::uint32_t AFileSize);
    void NotifyServRET(const std::string& ATaskTag, std::uint8_t ATransRet);
    void SendCancelToReveiver(std::uint32_t AUserId, const std::string& ATaskTag, std::uint8_t AApprol);

    // --- groups --------------------------------------------------------------
    // The requests without a reply command (IM+1552 to +1556, STATE+1652)
    // take no callback: no answer would ever reach it.
    void QryGrpInfoList(TIMReply<TGrpDetailInfoList> AMethord);
    void QryGrpMembers(std::uint32_t AGrpID, TIMReply<TGrpMemberItemList> AMethord);
    void CreateFormalGrp(const TCreateGrpInfo& AInfo, TIMReply<TCreateGrpRetInfo> AMethord);
    void AskForJoinGrp(std::uint32_t AGrpID, const std::string& AMsgInfo, TIMReply<TReturnMsg> AMethord);
    void ApprovalJoinGrp(const TApprovalJoinGrp& AApprovalInfo, TIMReply<TReturnMsg> AMethord);
    void SendGrpStatusChange(const TGrpStatusInfo& AStatusInfo);
    void CreateTmpGrp(TIMReply<TCreateTmpRetData> AMethord);
    void InviteJoinTmpGrp(const TJoinTmpGrpInfo& AJoinTmpGrpInfo, TIMReply<TCreateTmpRetData> AMethord);
    void ExitGrp(std::uint32_t AGrpID, std::uint8_t AGrpType, TIMReply<TReturnMsg> AMethord);
    void QryFormalGrpInfo(std::uint32_t AGrpID, TIMReply<TFormalGrpInfo> AMethord);
    void QryGrpList(std::uint32_t AGrpID, const std::string& AGrpName, TIMReply<TQryGrpListInfoList> AMethord);
    void DismissGrp(std::uint32_t AGrpID, TIMReply<TReturnMsg> AMethord);
    void FireGroupMember(std::uint32_t AGroupId, std::uint32_t AUserId, TIMReply<TReturnMsg> AMethord);
    void ModifyGroupInfo(const TModifyGroupInfo& AModifyInfo, TIMReply<TModifyGroupRet> AMethord);
    void HandGroupAdmin(const THandGroupAdmin& AAdminData);
    void HandNewChairMan(std::uint32_t AGrpId, std::uint32_t ANewChairmanId);
    void InivitNewGroupMember(const TJoinFormalGrpInfo& AInvitGrpInfo);
    void ApprovalGrpInvit(const TDealInvitFormalGroupInfo& AInvitInfo);
    void SendRecvGrpInvitResultConfirm(std::uint32_t AMessageId);

    // --- friends ---------------------------------------------------------------
    void QryFrdInfoList(TIMReply<TArrayGrpInfo> AMethord);
    void QryFRDStatusList(TIMReply<TFrdStatusList> AMethord);
    void ADDFrdContact(const TAddContact& AAddContactInfo, TIMReply<TReturnMsg> AMethord);
    void DELFrdContact(std::uint32_t AFriendId, TIMReply<TReturnMsg> AMethord);
    void AddFrdComfirmInfo(const TAddFrdConfirm& AConfirmInfo, std::uint32_t ASendUserID,
                           TIMReply<TReturnMsg> AMethord);
    void QryBlackMemberList(TIMReply<TArrayGrpMembers> AMethord);
    void AddBlackMember(std::uint32_t ABlackCrmID, TIMReply<TReturnMsg> AMethord);
    void DelBlackMember(std::uint32_t ABlackCrmID, TIMReply<TReturnMsg> AMethord);
    void CreateTeam(const TCreateFrdTeam& ACreateTeamInfo, TIMReply<TCreateTeamReturn> AMethord);
    void ReNameTeam(const TRenameTeam& ARenameTeamInfo, TIMReply<TReturnMsg> AMethord);
    void DeleteTeam(std::uint8_t AGrpID, std::uint8_t AFriendType, TIMReply<TReturnMsg> AMethord);
    void ADDDELMemGrp(const TFrdGrpInfo& AFrdGrpInfo, TIMReply<TReturnMsg> AMethord);
    void SendAddFrdRetResp(std::uint32_t AMsgID);
    void SendJoinGrpRetResp(std::uint32_t AMsgID);

    // --- the own user ------------------------------------------------------------
    void QryUserInfo(TIMReply<TIMSelfInfo> AMethord);
    void SetMailAlias(std::uint32_t ACRMUserID, const std::string& AMailAlias, TIMReply<TReturnMsg> AMethord);
    void QrySysInfoList(TIMReply<TSysInfoItemList> AMethord);
    void QryIMUserID(std::uint32_t ACRMUserID, TIMReply<TIMUserIdValue> AMethord);
    void QryContactInfoList(TIMReply<TArrayGrpInfo> AMethord);
    void QryFRDDetailInfo(std::uint32_t ACrmID, TIMReply<TFRDDetail> AMethord);
    void EditUserInfo(const TUserInfoDetail& AInfo, TIMReply<TReturnMsg> AMethord);
    void SendStatusChange(const TStatusChangeList& AInfoList);
    void SendSysStatusChg(const TSysStatusChgInfo& ASysStatusChgInfo);
    void QryUserList(const std::string& AIMMailAlias, const std::string& AUserName,
                     TIMReply<TQryUserInfoList> AMethord);
    void QryRecentInfo(TIMReply<TRecentPersonList> AMethord);
    void SendNimraTestMsg(std::uint32_t ADestId, const TTextRiserStruct& ATextInfo);

    // --- mail and social service ------------------------------------------------
    void QryiZelmMail(std::uint32_t AType, TIMReply<TRecvEmailInfo> AMethord);
    void iZelmLogin(const TLoginInfo& ALogInfo, TIMReply<TRecvLoginInfo> AMethord);

    // --- chat ---------------------------------------------------------------------
    void SendInfoToLog(std::uint32_t ARecvUserID, const std::string& ASendTime, const std::string& AMsgInfo,
                       TIMReply<TReturnMsg> AMethord);
    // A chat line to one user; it arrives there as an event, no reply comes.
    void BroadCastMsg(std::uint32_t ADestId, const TBroadMsgStruct& AMsgStruct);
    void SendGrpMsg(const TSendGroupMsg& AGroupMsg, TIMReply<TReturnMsg> AMethord);
    void QryOffLineMsg(const std::string& ALastLogOutTime, TIMReply<TOffLineMsgList> AMethord);
    void QryHistoryMsg(const THistoryMsgQuery& AQueryInfo, TIMReply<THistoryMsgStruct> AMethord);
    void SendInputHint(std::uint32_t AUserId, std::uint8_t AAction);

    // --- events (run on the main thread; the last setter wins) -----------------
    // Each setter answers the registration's token: the handler is withdrawn
    // when its holder drops it (a later setter's handler stays).
    TIMHandlerToken SetOnRecvBroadCastChatEvent(
        std::function<void(std::uint32_t ASendUserID, const std::string& ASendTime, const std::string& AMsgInfo,
                           std::uint32_t AMsgTag)>
            AEvent);
    TIMHandlerToken SetOnRecvJoinGrpRequestEvent(std::function<void(const TAskForJoinGrpMsgInfo& AInfo)> AEvent);
    TIMHandlerToken SetOnRecvAddFrdResultEvent(std::function<void(const TDoAddFrdApplyInfo& AInfo)> AEvent);
    TIMHandlerToken SetOnRecvJoinGrpResultEvent(std::function<void(const TDoJoinGrpApplyInfo& AInfo)> AEvent);
    TIMHandlerToken SetOnRecvInviteFrdEvent(std::function<void(const TInviteFrdMsgInfo& AInfo)> AEvent);
    TIMHandlerToken SetOnRecInputMsgEvent(std::function<void(std::uint32_t AUserId, std::uint8_t AAction)> AEvent);
    TIMHandlerToken SetOnRecvInvitGrpResultEvent(std::function<void(const TRecvGroupInvitResultInfo& AInfo)> AEvent);
    TIMHandlerToken SetOnRecvInvitGrpRequestEvent(std::function<void(const TRecvGroupInvitInfo& AInfo)> AEvent);
    TIMHandlerToken SetOnRecvInviteJoinTmpGrpEvent(
        std::function<void(std::uint32_t ASendUserID, std::uint32_t ATmpGrpID)> AEvent);
    TIMHandlerToken SetOnReceiveFileNotifyMsgEvent(
        std::function<void(std::uint32_t AUserId, const std::string& ATaskTag, const std::string& AFileName,
                           std::uint32_t AFileSize, std::uint8_t AFileType, std::uint32_t ASourceAdd,
                           std::uint32_t ADestAdd)>
            AEvent);
    // ASendUserId: the user the messaging server says sent it.
    TIMHandlerToken SetOnRecSenderFileAddressEvent(
        std::function<void(const std::string& ATaskTag, const std::string& ARecvAdd, std::uint16_t ARecvPort,
                           std::uint32_t ASourceAdd, std::uint32_t ASendUserId)>
            AEvent);
    TIMHandlerToken SetOnNotifyEndSendEvent(
        std::function<void(const std::string& ATaskTag, const TReturnMsg& AReturnMsg)> AEvent);
    TIMHandlerToken SetOnReceiveFileNotifyMsgResultEvent(
        std::function<void(const std::string& ATaskTag, std::uint8_t AApproval, std::uint32_t ASourceAdd)> AEvent);
    TIMHandlerToken SetOnRecReceiverFileAddressEvent(
        std::function<void(const std::string& ATaskTag, const std::string& ARecvAdd)> AEvent);
    TIMHandlerToken SetOnRecvTestMsgEvent(std::function<void(std::uint32_t AFormat, const std::string& AText)> AEvent);
    TIMHandlerToken SetOnQryFileServerAddEvent(std::function<void(const std::string& ATaskTag, const std::string& AAddr,
                                                                  std::uint16_t APort, std::uint32_t AAppAddr)>
                                                   AEvent);
    TIMHandlerToken SetOnNotifySendFileInfoEvent(
        std::function<void(const std::string& ATaskTag, const TReturnMsg& AReturnMsg)> AEvent);
    TIMHandlerToken SetOnNotifyServRETEvent(
        std::function<void(const std::string& ATaskTag, const TReturnMsg& AReturnMsg)> AEvent);

    // Whether a handler holds the event's place (what nobody listens to is
    // not even decoded).
    bool HasHandler(TIMEvent AEvent);

    // --- work, connection, persistent subscriptions -----------------------------
    // The pending table accepts entries and delivers replies again.
    void BeginWork();
    // It stops accepting and delivering and drops every pending entry
    // uncalled; replies already on their way to the main thread are voided.
    void StopWork();
    // Connects and logs in again (synchronous).
    bool ManualReConnect();
    // The same as a job for a worker thread: it holds the link, not this
    // client, so the client may go while the job waits on the server.
    std::function<bool()> ManualReConnectJob() const;
    // Main thread: the receiver of the connection notices.
    void SetMainFormHandle(TIMNoticeSink ASink);
    // The new entry's index (persistent subscriptions, numbers above 10000).
    int AddAPersistentCallBack(TPersistentSubEvent AEvent);
    void DelAPersistentCallBack(int AIndex);
    // For a holder of a persistent entry that may outlive this client.
    platform::WeakRef<TIMClient> WeakSelf() { return FWeak.ref(); }

    bool IsMsgExist(std::uint32_t AMsgSerilNO) { return FMsgCache.IsMsgExist(AMsgSerilNO); }

private:
    struct TLink;
    struct THeaderFields {
        std::optional<std::uint32_t> DestUserId, SrcAddress, DstAddress;
    };
    using TErasedReply = std::function<void(std::uint32_t, std::unique_ptr<TIMRecordBox>)>;

    template <class Reply, class... Fields>
    void Post(const TIMRequestClass<Reply, Fields...>& AClass, TIMReply<Reply> AMethord, THeaderFields AHeader,
              const char* AFailLine, const std::type_identity_t<Fields>&... AFields) {
        TErasedReply erased;
        if constexpr (!std::is_same_v<Reply, TIMNoReply>) {
            if (AMethord)
                erased = [m = std::move(AMethord)](std::uint32_t AMsgNO, std::unique_ptr<TIMRecordBox> ABox) {
                    if (Reply* value = RecordOf<Reply>(*ABox))
                        m(AMsgNO, std::make_unique<Reply>(std::move(*value)));
                };
        }
        PostBuilt(TIMRequestMessage::Make(AClass, AFields...), AHeader, std::move(erased), AFailLine);
    }
    void PostBuilt(std::unique_ptr<TIMRequestMessage> ARequest, const THeaderFields& AHeader, TErasedReply AMethord,
                   const char* AFailLine);

    template <class T, class F>
    TIMHandlerToken SetEvent(TIMEvent AEvent, F AHandler);
    void WithdrawEvent(TIMEvent AEvent, std::uint64_t ASerial);
    // A reply callback that raises AEvent with the answer of a file-server
    // request for that task.
    template <class T>
    TErasedReply AnswerAsEvent(TIMEvent AEvent, const std::string& ATaskTag);

    // Client thread: the listener.
    static void DealRecvMessage(TLink& ALink, msgframe::TBaseNimraMessage& AMessage);
    // Main thread: what the listener and the connection handlers post.
    void DeliverReply(std::uint32_t ASerial, std::uint32_t ACommand, std::uint64_t AEpoch,
                      std::unique_ptr<TIMRecordBox> ARecord);
    void DeliverEvent(TIMEvent AEvent, std::unique_ptr<TIMRecordBox> ARecord);
    void DeliverNotice(std::uint32_t AMessage);

    platform::ThreadAffinity FMainThread;
    ZrPtr<IBaseNimraClient> FBaseNimraClient;
    const platform::Clock& FClock;
    TIMClientSettings FSettings;
    TMsgCacheManager FMsgCache;
    std::shared_ptr<TLink> FLink;
    // Held across a post and its registration, so a reply that comes back
    // at once finds its entry.
    std::mutex FPostLock;
    std::mutex FEventLock;
    std::array<std::function<void(TIMRecordBox&)>, static_cast<std::size_t>(TIMEvent::Count)> FEvents;
    // The registration each place holds (under FEventLock).
    std::array<std::uint64_t, static_cast<std::size_t>(TIMEvent::Count)> FEventSerials{};
    TIMNoticeSink FNoticeSink;
    platform::WeakFactory<TIMClient> FWeak{this};
};

// The library's protocol client, made on first use over the library's push
// client (IMGlobals.h) on the main target; null while there is none.
TIMClient* GetIMClient();
// Frees it and, when the library made the push client itself, releases
// that. Main thread.
void FreeIMClient();

}  // namespace im
