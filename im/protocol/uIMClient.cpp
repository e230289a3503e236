/*
 * Builds requests, posts them over the messaging client and brings the answers back to the main
 * thread. PostBuilt sends a message and files its callback under the serial number;
 * DealRecvMessage runs on the messaging client's threads, decodes what arrives and posts it to the
 * main thread, where DeliverReply finds the waiting callback or DeliverEvent the registered
 * handler. The threads share a TLink, which outlives the client while a call still holds it.
 * FPostLock keeps posting, answering and stopping apart. StopWork voids the pending replies, and
 * BeginWork must follow before replies are awaited again.
 */
#include "im/protocol/uIMClient.h"

#include <exception>
#include <random>

#include "core/nimra/uIBaseNimraClient.h"
#include "im/common/IMGlobals.h"
#include "im/common/uZrIMLog.h"
#include "msgframe/uSubscribe.h"

namespace im {

// What the messaging client's threads reach: shared, so a listener call or
// an event that started before the client went finds it alive or gone,
// never half freed. The main-thread part is reached only through Self.
struct TIMClient::TLink {
    // Replies, events, notices and persistent pushes cross to the main thread through this handle,
    // addressed to Self, so the messaging client's threads do not touch the client object
    // directly.
    platform::MsgTarget::Handle Main;
    platform::WeakRef<TIMClient> Self;
    // Raised by StopWork: replies decoded before it are voided.
    std::atomic<std::uint64_t> Epoch{0};
    // A hint read without FEventLock, hence atomic: it spares decoding an event nobody handles.
    // DeliverEvent looks the handler up again under the lock, so a flag that is a moment out of
    // date means an event dropped or decoded in vain, nothing worse.
    std::array<std::atomic<bool>, static_cast<std::size_t>(TIMEvent::Count)> EventSet{};
    TPersistentSubManager Persistent;
    // The handlers the messaging client had before, called after ours and
    // given back when this client goes (the host's own client keeps them).
    TNimraNotifyEvent PrevDisConnect;
    TNimraAutoReConnectedEvent PrevReConnected;
    TNimraAutoReConnectFailedEvent PrevReConnectFailed;
    TNimraSubInfoAvailableEvent PrevSubInfo;
    TNimraSocketErrorEvent PrevSocketError;
};

namespace {

// Subscription numbers up to and including this one are left to the previous handler alone: 10000
// is passed by, 10001 goes on to the persistent callbacks.
constexpr std::uint16_t kLastClientSubscription = 10000;

std::string text(std::uint32_t v) { return std::to_string(v); }

}  // namespace

// --- pending table ---------------------------------------------------------------

void TMsgCache::AddAMsg(TMsgQueValue AValue) { FMsgList.emplace(AValue.MsgTag, std::move(AValue)); }

// Moving the entry out and erasing it in one step under the caller's lock means a callback can run
// at most once, even if the same answer arrives twice. The count serves the log line of
// ClearAllMsg.
std::optional<TMsgQueValue> TMsgCache::TakeAMsg(std::uint32_t ATag) {
    auto it = FMsgList.find(ATag);
    if (it == FMsgList.end())
        return std::nullopt;
    TMsgQueValue v = std::move(it->second);
    FMsgList.erase(it);
    ++FDealMsgCount;
    return v;
}

bool TMsgCache::Has(std::uint32_t ATag) { return FMsgList.count(ATag) != 0; }

// Callbacks still waiting are destroyed without being called, so their owners learn nothing; the
// log names each message number.
void TMsgCache::ClearAllMsg() {
    WriteIMLog("Clear cache Msg Count:-------------------UnDeal:" + std::to_string(FMsgList.size()) +
               " Deal:" + std::to_string(FDealMsgCount));
    for (const auto& [tag, entry] : FMsgList)
        WriteIMLog("Clear Msg: " + text(entry.MSgNO));
    FMsgList.clear();
    FDealMsgCount = 0;
}

// The deadline itself counts as expired: an entry due at 5000 stays at 4999 and goes at 5000. Its
// callback is dropped uncalled. erase returns the next element, so the iterator advances by hand
// only when nothing was removed.
void TMsgCache::DropExpired(std::int64_t ANowMs) {
    for (auto it = FMsgList.begin(); it != FMsgList.end();) {
        if (it->second.DeadlineMs <= ANowMs) {
            WriteIMLog("TimeOut Msg: " + text(it->second.MSgNO) + " NimraSerialNum: " + text(it->second.MsgTag));
            it = FMsgList.erase(it);
        } else {
            ++it;
        }
    }
}

TMsgCacheManager::TMsgCacheManager(const platform::Clock& AClock, std::int64_t ATimeoutMs)
    : FClock(AClock), FTimeoutMs(ATimeoutMs) {}

// Reads the clock once, so the caches are judged by the same moment, and locks them one at a time.
// PostBuilt and TakeAMsg call it; between such calls an expired entry simply stays in the table.
void TMsgCacheManager::DropExpired() {
    const std::int64_t now = FClock.nowMs();
    for (TMsgCache& c : FCacheList) {
        std::lock_guard lock(c.Lock());
        c.DropExpired(now);
    }
}

void TMsgCacheManager::AddAMsg(std::uint32_t AMsgNO, std::uint32_t AMsgTag, std::uint32_t ACommand,
                               std::function<void(std::uint32_t, std::unique_ptr<TIMRecordBox>)> AMethord) {
    // After StopWork the callback is discarded here, although PostBuilt has already sent the
    // request by then.
    if (FIsExiting)
        return;
    // The deadline is absolute: with the clock at 100000 and a timeout of 30000 the entry expires
    // at 130000.
    TMsgQueValue v{AMsgNO, AMsgTag, ACommand, FClock.nowMs() + FTimeoutMs, std::move(AMethord)};
    // The first cache nobody holds takes it; when all are held, one at random.
    for (TMsgCache& c : FCacheList) {
        // v is moved only after the lock is owned, so it is still whole for the next cache or for
        // the fallback below. As an entry may land in any cache, lookups have to search them all.
        // A serial already filed in the chosen cache keeps its old entry, since emplace does not
        // overwrite.
        std::unique_lock lock(c.Lock(), std::try_to_lock);
        if (lock.owns_lock()) {
            c.AddAMsg(std::move(v));
            return;
        }
    }
    thread_local std::minstd_rand pick{std::random_device{}()};
    TMsgCache& c = FCacheList[pick() % FCacheList.size()];
    std::lock_guard lock(c.Lock());
    c.AddAMsg(std::move(v));
}

// Sweeps first, so an answer that comes after its deadline finds nothing, as if it had not been
// asked for.
std::optional<TMsgQueValue> TMsgCacheManager::TakeAMsg(std::uint32_t ATag, std::uint32_t ACommand) {
    if (FIsExiting)
        return std::nullopt;
    DropExpired();
    for (TMsgCache& c : FCacheList) {
        std::lock_guard lock(c.Lock());
        if (!c.Has(ATag))
            continue;
        if (c.FMsgList.at(ATag).Command != ACommand) {
            // Another request's answer under this serial: not for this callback.
            WriteIMLog("RecvMsg.CommandTag Error:" + text(ACommand) + " NimraSerialNum: " + text(ATag));
            // The entry stays where it is, so the right answer can still claim it until its
            // deadline.
            return std::nullopt;
        }
        return c.TakeAMsg(ATag);
    }
    return std::nullopt;
}

bool TMsgCacheManager::IsMsgExist(std::uint32_t AMsgSerilNO) {
    for (TMsgCache& c : FCacheList) {
        std::lock_guard lock(c.Lock());
        if (c.Has(AMsgSerilNO))
            return true;
    }
    return false;
}

// The flag goes up before the clearing so that later calls add nothing. An AddAMsg already past
// its check could still slip in; TIMClient closes that gap by holding FPostLock both when stopping
// and when posting.
void TMsgCacheManager::StopWork() {
    FIsExiting = true;
    for (TMsgCache& c : FCacheList) {
        std::lock_guard lock(c.Lock());
        c.ClearAllMsg();
    }
}

void TMsgCacheManager::BeginWork() { FIsExiting = false; }

// --- persistent subscriptions ---------------------------------------------------

int TPersistentSubManager::AddACallBack(TPersistentSubEvent AEvent) {
    std::lock_guard lock(FPubLocker);
    FCallBackArray.push_back(std::move(AEvent));
    // The index is the caller's key for removal, and slots are emptied rather than erased to keep
    // it valid. With callbacks 0, 1 and 2, removing 1 leaves the last at 2, and the next one added
    // gets 3.
    return static_cast<int>(FCallBackArray.size()) - 1;
}

void TPersistentSubManager::RemoveACallBack(int AIndex) {
    std::lock_guard lock(FPubLocker);
    if (AIndex >= 0 && static_cast<std::size_t>(AIndex) < FCallBackArray.size())
        FCallBackArray[static_cast<std::size_t>(AIndex)] = nullptr;
}

bool TPersistentSubManager::HasAny() {
    std::lock_guard lock(FPubLocker);
    for (const TPersistentSubEvent& e : FCallBackArray)
        if (e)
            return true;
    return false;
}

void TPersistentSubManager::CallAll(msgframe::TPublish& APublish, std::uint16_t ASubId) {
    std::vector<TPersistentSubEvent> entries;
    {
        std::lock_guard lock(FPubLocker);
        // The calls run on a copy with the lock released, so a callback may add or remove entries,
        // itself included. One removed during the round is still called in that round; one added
        // waits for the next push.
        entries = FCallBackArray;
    }
    for (const TPersistentSubEvent& e : entries)
        if (e)
            e(APublish, ASubId);
}

// --- the client ---------------------------------------------------------------------

TIMClient::TIMClient(ZrPtr<IBaseNimraClient> ABaseNimraClient, platform::MsgTarget::Handle AMain,
                     const platform::Clock& AClock, TIMClientSettings ASettings)
    : FBaseNimraClient(std::move(ABaseNimraClient)),
      FClock(AClock),
      FSettings(ASettings),
      FMsgCache(AClock, ASettings.ReplyTimeoutMs),
      FLink(std::make_shared<TLink>()) {
    // The link must be filled before the listener goes in: a message may come in on another thread
    // at once, and DealRecvMessage posts through Main and Self.
    FLink->Main = std::move(AMain);
    FLink->Self = FWeak.ref();
    // The callbacks capture this shared pointer and not the client, so one still running while the
    // client is destroyed keeps the link alive. The client's address serves the listener only as
    // the key for its removal.
    std::shared_ptr<TLink> link = FLink;
    FBaseNimraClient->AddMessageListener(
        [link](void*, msgframe::TBaseNimraMessage& AMessage) { DealRecvMessage(*link, AMessage); }, this);

    // The old handlers are read before ours are installed; read afterwards, they would be our own,
    // and each would call itself without end.
    link->PrevDisConnect = FBaseNimraClient->GetOnDisConnect();
    link->PrevReConnected = FBaseNimraClient->GetOnAutoReConnected();
    link->PrevReConnectFailed = FBaseNimraClient->GetOnAutoReConnectFailed();
    link->PrevSubInfo = FBaseNimraClient->GetOnSubInfoAvailable();
    link->PrevSocketError = FBaseNimraClient->GetOnSocketError();
    auto notice = [](TLink& l, std::uint32_t AMessage) {
        l.Main.post(l.Self, [AMessage](TIMClient& c) { c.DeliverNotice(AMessage); });
    };
    FBaseNimraClient->SetOnDisConnect([link, notice](IBaseNimraClient* ASender) {
        notice(*link, WM_IM_DISCONNECTED);
        if (link->PrevDisConnect)
            link->PrevDisConnect(ASender);
    });
    // The flags are left as they come: reconnecting goes on after a failed
    // series, and a success ends the loop.
    FBaseNimraClient->SetOnAutoReConnected([link, notice](IBaseNimraClient* ASender, bool& AFlag) {
        notice(*link, WM_IM_RECONNECTED);
        if (link->PrevReConnected)
            link->PrevReConnected(ASender, AFlag);
    });
    FBaseNimraClient->SetOnAutoReConnectFailed([link, notice](IBaseNimraClient* ASender, bool& AStop) {
        notice(*link, WM_IM_RECONNECT_FAILED);
        if (link->PrevReConnectFailed)
            link->PrevReConnectFailed(ASender, AStop);
    });
    FBaseNimraClient->SetOnSocketError([link](IBaseNimraClient* ASender, std::int32_t& AErrorCode) {
        WriteIMLog("OnSocketError-----------");
        WriteIMLog("ErrorCode: " + std::to_string(AErrorCode));
        WriteIMLog("-----------------------");
        if (link->PrevSocketError)
            link->PrevSocketError(ASender, AErrorCode);
    });
    FBaseNimraClient->SetOnSubInfoAvailable(
        [link](IBaseNimraClient* ASender, msgframe::TMemoryStream& AContent, std::uint16_t ASubNo) {
            if (link->PrevSubInfo)
                link->PrevSubInfo(ASender, AContent, ASubNo);
            if (ASubNo <= kLastClientSubscription)
                return;
            WriteIMLog("收到持久化订阅推送信息!");
            if (!link->Persistent.HasAny())
                return;
            // Publish is given a pointer to Content, so the two sit in one heap object: moving the
            // unique_ptr into the posted call leaves that pointer valid. The push is decoded
            // before posting, and one that cannot be decoded does not reach the main thread.
            struct Pushed {
                msgframe::TMemoryStream Content;
                msgframe::TPublish Publish;
            };
            auto pushed = std::make_unique<Pushed>();
            pushed->Content.Assign(AContent.Bytes());
            pushed->Publish.SetBuffer(&pushed->Content);
            if (!pushed->Publish.Deserialize()) {
                WriteIMLog("收到持久化订阅推送信息，反序列化失败！");
                return;
            }
            link->Main.post(link->Self, [pushed = std::move(pushed), ASubNo](TIMClient& c) {
                c.FLink->Persistent.CallAll(pushed->Publish, ASubNo);
            });
        });
}

TIMClient::~TIMClient() {
    FMainThread.check();
    // This comes before the rest so that calls already queued for the main thread find the client
    // gone. Then the listener is taken off and the old handlers put back, while FBaseNimraClient
    // is still held as a member.
    FWeak.invalidate();
    // No listener call runs once this returns (the messaging client calls
    // its listeners under the lock that removing takes).
    FBaseNimraClient->RemoveMessageListener(this);
    FBaseNimraClient->SetOnDisConnect(FLink->PrevDisConnect);
    FBaseNimraClient->SetOnAutoReConnected(FLink->PrevReConnected);
    FBaseNimraClient->SetOnAutoReConnectFailed(FLink->PrevReConnectFailed);
    FBaseNimraClient->SetOnSocketError(FLink->PrevSocketError);
    FBaseNimraClient->SetOnSubInfoAvailable(FLink->PrevSubInfo);
}

// Checks the body, fills in the header, sends, and then files the callback. AMethord is not called
// on a failure: a body too long or a refused post shows only in the log, so callers cannot count
// on an answer.
void TIMClient::PostBuilt(std::unique_ptr<TIMRequestMessage> ARequest, const THeaderFields& AHeader,
                          TErasedReply AMethord, const char* AFailLine) {
    const std::string failLine =
        AFailLine ? std::string(AFailLine) : std::string("----") + ARequest->ClassName() + "发送失败。";
    if (!ARequest->BodyOk()) {
        WriteIMLog(std::string(ARequest->ClassName()) + ": a text or a list is too long for its count");
        WriteIMLog(failLine);
        return;
    }
    // A class decides where its recipient goes: either into its own destination field, set before
    // MakeEmptyRequest, or into the message's user id, set after it. An empty DestUserId leaves
    // both alone.
    if (ARequest->Class().DestInHeader && AHeader.DestUserId)
        ARequest->SetDestField(*AHeader.DestUserId);
    ARequest->MakeEmptyRequest();
    if (!ARequest->Class().DestInHeader && AHeader.DestUserId)
        ARequest->SetDestUserId(*AHeader.DestUserId);
    // The addresses are optional values, so an explicit 0 is still set, while an empty one leaves
    // the request's own address as it is.
    if (AHeader.SrcAddress)
        ARequest->SetSrcAddress(*AHeader.SrcAddress);
    if (AHeader.DstAddress)
        ARequest->SetDstAddress(*AHeader.DstAddress);
    FMsgCache.DropExpired();
    // Held from the post to the filing of the callback. When another thread posts, the answer may
    // reach the main thread before AddAMsg has run; DeliverReply then waits on this lock instead
    // of finding nothing and dropping the answer. The cache locks are taken inside it, in that
    // order.
    std::lock_guard lock(FPostLock);
    if (!FBaseNimraClient->PostMessage(*ARequest)) {
        WriteIMLog(failLine);
        return;
    }
    // Registered only once the post went out: a refused post leaves nothing
    // waiting.
    if (AMethord)
        FMsgCache.AddAMsg(ARequest->MsgNO(), ARequest->NimraSerialNum(), ARequest->CommandTag(), std::move(AMethord));
}

// Runs on the messaging client's thread and touches only the link and the message. What passes is
// decoded here, so the main thread gets finished records, and a body that does not decode is
// dropped before posting.
void TIMClient::DealRecvMessage(TLink& ALink, msgframe::TBaseNimraMessage& AMessage) {
    if (AMessage.MessageProp() == msgframe::mpError) {
        WriteIMLog("RecvMsg.MessageProp Error:" + text(AMessage.CommandTag()) +
                   " NimraSerialNum: " + text(AMessage.NimraSerialNum()));
        // The waiting entry is left in the table and goes at its deadline; its callback hears
        // nothing of the error.
        return;
    }
    const TIMResponseClass* cls = FindResponseClass(AMessage.CommandTag());
    if (!cls)
        return;
    if (cls->Delivery == TIMDelivery::Event) {
        if (!ALink.EventSet[static_cast<std::size_t>(cls->Event)])
            return;  // nobody listens: not decoded
        std::unique_ptr<TIMRecordBox> record = DecodeIMMessage(AMessage, cls);
        if (!record)
            return;
        ALink.Main.post(ALink.Self, [event = cls->Event, record = std::move(record)](TIMClient& c) mutable {
            c.DeliverEvent(event, std::move(record));
        });
        return;
    }
    // A reply answers only as a response: a push of another user cannot
    // stand in for the answer to one of ours.
    if (AMessage.MessageProp() != msgframe::mpResponse)
        return;
    std::unique_ptr<TIMRecordBox> record = DecodeIMMessage(AMessage, cls);
    if (!record)
        return;
    // Serial and command are taken as values because AMessage is the caller's and may be gone when
    // the call runs. Whether somebody waits for them is checked there, not here.
    ALink.Main.post(ALink.Self, [serial = AMessage.NimraSerialNum(), command = AMessage.CommandTag(),
                                 epoch = ALink.Epoch.load(), record = std::move(record)](TIMClient& c) mutable {
        c.DeliverReply(serial, command, epoch, std::move(record));
    });
}

void TIMClient::DeliverReply(std::uint32_t ASerial, std::uint32_t ACommand, std::uint64_t AEpoch,
                             std::unique_ptr<TIMRecordBox> ARecord) {
    // The serial alone would not do after a stop and a new start. A reply posted at epoch 3 is
    // dropped once StopWork has made it 4, even if a new request waits under the same serial and
    // command.
    if (AEpoch != FLink->Epoch.load())
        return;
    std::optional<TMsgQueValue> entry;
    {
        // The lock ends before the callback runs, so a callback may send its next request through
        // PostBuilt, which takes the same lock.
        std::lock_guard lock(FPostLock);
        entry = FMsgCache.TakeAMsg(ASerial, ACommand);
    }
    if (!entry)
        return;  // nobody waits: the record goes
    try {
        entry->Methord(entry->MsgTag, std::move(ARecord));
    } catch (const std::exception& e) {
        WriteIMLog("DealWithAMsg: " + std::string(e.what()));
    } catch (...) {
        // A failing callback is its own; the replies after it are still delivered.
        WriteIMLog("DealWithAMsg: unknown failure");
    }
}

// Copies the handler under the lock and calls it outside, so a handler may replace or withdraw
// itself while it runs. The record dies when this returns; a handler that needs it later has to
// keep a copy.
void TIMClient::DeliverEvent(TIMEvent AEvent, std::unique_ptr<TIMRecordBox> ARecord) {
    std::function<void(TIMRecordBox&)> handler;
    {
        std::lock_guard lock(FEventLock);
        handler = FEvents[static_cast<std::size_t>(AEvent)];
    }
    if (handler)
        handler(*ARecord);
}

template <class T>
TIMClient::TErasedReply TIMClient::AnswerAsEvent(TIMEvent AEvent, const std::string& ATaskTag) {
    // Runs from DeliverReply, on this client: the answer of another task
    // under this serial is not this one's.
    return [this, AEvent, ATaskTag](std::uint32_t, std::unique_ptr<TIMRecordBox> ABox) {
        // The pending entry is already taken at this point, so an answer of the wrong type or with
        // another task tag uses it up: the event is not raised and no further answer is awaited.
        const T* answer = RecordOf<T>(*ABox);
        if (answer && answer->TaskTag == ATaskTag)
            DeliverEvent(AEvent, std::move(ABox));
    };
}

// Without a sink the notice is lost, not kept for a later one.
void TIMClient::DeliverNotice(std::uint32_t AMessage) {
    if (FNoticeSink)
        FNoticeSink(AMessage);
}

// Wraps a typed handler so that handlers of different record types fit one table, with the type
// checked at the call. An empty handler clears the event, yet still takes a new serial, so tokens
// from earlier registrations stop working.
template <class T, class F>
TIMHandlerToken TIMClient::SetEvent(TIMEvent AEvent, F AHandler) {
    std::function<void(TIMRecordBox&)> wrapped;
    if (AHandler)
        wrapped = [h = std::move(AHandler)](TIMRecordBox& ABox) {
            if (T* r = RecordOf<T>(ABox))
                h(*r);
        };
    const auto at = static_cast<std::size_t>(AEvent);
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(FEventLock);
        // Must be read before the move on the next line, after which wrapped no longer tells
        // whether a handler was given.
        FLink->EventSet[at] = static_cast<bool>(wrapped);
        FEvents[at] = std::move(wrapped);
        // Says which registration a token stands for. If a first handler gets 1 and a second gets
        // 2, the first token later finds 2 in place and withdraws nothing.
        serial = ++FEventSerials[at];
    }
    // The client may go before the token's holder: then nothing is withdrawn.
    return TIMHandlerToken([weak = FWeak.ref(), AEvent, serial] {
        if (TIMClient* client = weak.get())
            client->WithdrawEvent(AEvent, serial);
    });
}

void TIMClient::WithdrawEvent(TIMEvent AEvent, std::uint64_t ASerial) {
    const auto at = static_cast<std::size_t>(AEvent);
    // Declared before the lock so that it is destroyed after it: the handler's captured objects
    // then go with FEventLock released, and their destructors may call back into the client.
    std::function<void(TIMRecordBox&)> gone;
    std::lock_guard lock(FEventLock);
    if (FEventSerials[at] != ASerial)
        return;  // a later registration holds the place
    FLink->EventSet[at] = false;
    gone = std::move(FEvents[at]);
    // A moved-from function is in an unspecified state, so the slot is cleared explicitly for
    // HasHandler and DeliverEvent to see it as empty.
    FEvents[at] = nullptr;
}

bool TIMClient::HasHandler(TIMEvent AEvent) {
    std::lock_guard lock(FEventLock);
    return static_cast<bool>(FEvents[static_cast<std::size_t>(AEvent)]);
}

// --- events ---------------------------------------------------------------------------

TIMHandlerToken TIMClient::SetOnRecvBroadCastChatEvent(
    std::function<void(std::uint32_t, const std::string&, const std::string&, std::uint32_t)> AEvent) {
    // The handler stays empty when AEvent is empty. A lambda around an empty function would look
    // like a real handler to SetEvent and throw once the event came. The other unpacking setters
    // do the same.
    std::function<void(const TIMRecvBroadCastChat&)> h;
    if (AEvent)
        h = [e = std::move(AEvent)](const TIMRecvBroadCastChat& r) {
            e(r.SendUserID, r.SendTime, r.MsgInfo, r.MsgTag);
        };
    return SetEvent<TIMRecvBroadCastChat>(TIMEvent::RecvBroadCastChat, std::move(h));
}

TIMHandlerToken TIMClient::SetOnRecvJoinGrpRequestEvent(std::function<void(const TAskForJoinGrpMsgInfo&)> AEvent) {
    return SetEvent<TAskForJoinGrpMsgInfo>(TIMEvent::RecvApplyJoinGrpMsg, std::move(AEvent));
}

TIMHandlerToken TIMClient::SetOnRecvAddFrdResultEvent(std::function<void(const TDoAddFrdApplyInfo&)> AEvent) {
    return SetEvent<TDoAddFrdApplyInfo>(TIMEvent::RecvAddFrdResultMsg, std::move(AEvent));
}

TIMHandlerToken TIMClient::SetOnRecvJoinGrpResultEvent(std::function<void(const TDoJoinGrpApplyInfo&)> AEvent) {
    return SetEvent<TDoJoinGrpApplyInfo>(TIMEvent::RecvJoinGrpResultMsg, std::move(AEvent));
}

TIMHandlerToken TIMClient::SetOnRecvInviteFrdEvent(std::function<void(const TInviteFrdMsgInfo&)> AEvent) {
    return SetEvent<TInviteFrdMsgInfo>(TIMEvent::RecvInviteFrdMsg, std::move(AEvent));
}

TIMHandlerToken TIMClient::SetOnRecInputMsgEvent(std::function<void(std::uint32_t, std::uint8_t)> AEvent) {
    std::function<void(const TIMRecInputMsg&)> h;
    if (AEvent)
        h = [e = std::move(AEvent)](const TIMRecInputMsg& r) { e(r.SendUserID, r.Action); };
    return SetEvent<TIMRecInputMsg>(TIMEvent::RecInputMsg, std::move(h));
}

TIMHandlerToken TIMClient::SetOnRecvInvitGrpResultEvent(std::function<void(const TRecvGroupInvitResultInfo&)> AEvent) {
    return SetEvent<TRecvGroupInvitResultInfo>(TIMEvent::RecvInvitGroupResult, std::move(AEvent));
}

TIMHandlerToken TIMClient::SetOnRecvInvitGrpRequestEvent(std::function<void(const TRecvGroupInvitInfo&)> AEvent) {
    return SetEvent<TRecvGroupInvitInfo>(TIMEvent::RecvInvitGroupMsg, std::move(AEvent));
}

TIMHandlerToken TIMClient::SetOnRecvInviteJoinTmpGrpEvent(std::function<void(std::uint32_t, std::uint32_t)> AEvent) {
    std::function<void(const TIMRecvInviteJoinTmpGrp&)> h;
    if (AEvent)
        h = [e = std::move(AEvent)](const TIMRecvInviteJoinTmpGrp& r) { e(r.SendUserID, r.TmpGrpID); };
    return SetEvent<TIMRecvInviteJoinTmpGrp>(TIMEvent::RecvInviteJoinTmpGrp, std::move(h));
}

TIMHandlerToken TIMClient::SetOnReceiveFileNotifyMsgEvent(
    std::function<void(std::uint32_t, const std::string&, const std::string&, std::uint32_t, std::uint8_t,
                       std::uint32_t, std::uint32_t)>
        AEvent) {
    std::function<void(const TIMRecvNotifySendFile&)> h;
    if (AEvent)
        h = [e = std::move(AEvent)](const TIMRecvNotifySendFile& r) {
            // Seven values in a fixed order with the two addresses last, source before
            // destination; both are passed as 32-bit numbers, so a swap would compile unnoticed.
            e(r.SendUserID, r.TaskTag, r.FileName, r.FileSize, r.FileType, r.SourceAdd, r.DestAdd);
        };
    return SetEvent<TIMRecvNotifySendFile>(TIMEvent::ReceiveFileNotifyMsg, std::move(h));
}

TIMHandlerToken TIMClient::SetOnRecSenderFileAddressEvent(
    std::function<void(const std::string&, const std::string&, std::uint16_t, std::uint32_t, std::uint32_t)> AEvent) {
    std::function<void(const TIMRecSenderFileAdd&)> h;
    if (AEvent)
        h = [e = std::move(AEvent)](const TIMRecSenderFileAdd& r) {
            e(r.TaskTag, r.RecvAddr, r.RecvPort, r.SourceAdd, r.SendUserID);
        };
    return SetEvent<TIMRecSenderFileAdd>(TIMEvent::RecSenderFileAddress, std::move(h));
}

namespace {

// Shared by the three events that carry a TIMTaskReturn. Null is passed through, so that clearing
// one of them works as with the other setters.
std::function<void(const TIMTaskReturn&)> taskReturn(
    std::function<void(const std::string&, const TReturnMsg&)> AEvent) {
    if (!AEvent)
        return nullptr;
    return [e = std::move(AEvent)](const TIMTaskReturn& r) { e(r.TaskTag, r.ReturnMsg); };
}

}  // namespace

TIMHandlerToken TIMClient::SetOnNotifyEndSendEvent(std::function<void(const std::string&, const TReturnMsg&)> AEvent) {
    return SetEvent<TIMTaskReturn>(TIMEvent::NotifyEndSend, taskReturn(std::move(AEvent)));
}

TIMHandlerToken TIMClient::SetOnReceiveFileNotifyMsgResultEvent(
    std::function<void(const std::string&, std::uint8_t, std::uint32_t)> AEvent) {
    std::function<void(const TIMSendFileNotifyResult&)> h;
    if (AEvent)
        h = [e = std::move(AEvent)](const TIMSendFileNotifyResult& r) { e(r.TaskTag, r.Approval, r.SourceAdd); };
    return SetEvent<TIMSendFileNotifyResult>(TIMEvent::ReceiveFileNotifyMsgResult, std::move(h));
}

TIMHandlerToken TIMClient::SetOnRecReceiverFileAddressEvent(
    std::function<void(const std::string&, const std::string&)> AEvent) {
    std::function<void(const TIMRecReceiverFileAdd&)> h;
    if (AEvent)
        h = [e = std::move(AEvent)](const TIMRecReceiverFileAdd& r) { e(r.TaskTag, r.RecvAddr); };
    return SetEvent<TIMRecReceiverFileAdd>(TIMEvent::RecReceiverFileAddress, std::move(h));
}

TIMHandlerToken TIMClient::SetOnRecvTestMsgEvent(std::function<void(std::uint32_t, const std::string&)> AEvent) {
    std::function<void(const TIMNimraTestMsg&)> h;
    if (AEvent)
        h = [e = std::move(AEvent)](const TIMNimraTestMsg& r) { e(r.TextFormat, r.Text); };
    return SetEvent<TIMNimraTestMsg>(TIMEvent::RecvNimraTestMsg, std::move(h));
}

// QryFileServerAdd feeds this event through AnswerAsEvent. The handler has to be set before the
// answer arrives, as an answer without one is dropped.
TIMHandlerToken TIMClient::SetOnQryFileServerAddEvent(
    std::function<void(const std::string&, const std::string&, std::uint16_t, std::uint32_t)> AEvent) {
    std::function<void(const TIMQryFileServerAdd&)> h;
    if (AEvent)
        h = [e = std::move(AEvent)](const TIMQryFileServerAdd& r) { e(r.TaskTag, r.Addr, r.Port, r.AppAddr); };
    return SetEvent<TIMQryFileServerAdd>(TIMEvent::QryFileServerAdd, std::move(h));
}

TIMHandlerToken TIMClient::SetOnNotifySendFileInfoEvent(
    std::function<void(const std::string&, const TReturnMsg&)> AEvent) {
    return SetEvent<TIMTaskReturn>(TIMEvent::NotifySendFileInfo, taskReturn(std::move(AEvent)));
}

TIMHandlerToken TIMClient::SetOnNotifyServRETEvent(std::function<void(const std::string&, const TReturnMsg&)> AEvent) {
    return SetEvent<TIMTaskReturn>(TIMEvent::NotifyServRET, taskReturn(std::move(AEvent)));
}

// --- work, connection, persistent -----------------------------------------------------

void TIMClient::BeginWork() { FMsgCache.BeginWork(); }

// Under the lock no request is halfway between its post and its filing. Raising the epoch voids
// replies already queued, and clearing drops the callbacks that wait. Events and notices carry no
// epoch and go on being delivered.
void TIMClient::StopWork() {
    std::lock_guard lock(FPostLock);
    FLink->Epoch.fetch_add(1);
    FMsgCache.StopWork();
}

bool TIMClient::ManualReConnect() { return FBaseNimraClient->Connect(false); }

// Captures the messaging client and not this object, so the job does not depend on this client
// still existing when it runs; a null messaging client gives false.
std::function<bool()> TIMClient::ManualReConnectJob() const {
    return [link = FBaseNimraClient] { return link && link->Connect(false); };
}

// The sink is kept without a lock, because it is set here and read in DeliverNotice on the same
// main thread.
void TIMClient::SetMainFormHandle(TIMNoticeSink ASink) {
    FMainThread.check();
    FNoticeSink = std::move(ASink);
}

int TIMClient::AddAPersistentCallBack(TPersistentSubEvent AEvent) {
    return FLink->Persistent.AddACallBack(std::move(AEvent));
}

void TIMClient::DelAPersistentCallBack(int AIndex) { FLink->Persistent.RemoveACallBack(AIndex); }

// --- requests ------------------------------------------------------------------------------

void TIMClient::ConfirmRecommandStock(const TOEMStockRecommandData& AStockData, TIMReply<TIMSuccessValue> AMethord) {
    Post(TOEMRecommandStockRequestMsg, std::move(AMethord), {}, "----TOEMRecommandStockRequestMsg Send Fail!",
         AStockData);
}

void TIMClient::QryEventHintMsg(const TMQSEventMsgRequest& AQueryCondition, TIMReply<TMQSEventMsgReturn> AMethord) {
    Post(TMQSQueryEventMsgMessage, std::move(AMethord), {}, "----TMQSQueryEventMsgMessage。", AQueryCondition);
}

void TIMClient::ConfirmEventMsg(const TMQSMsgConfirmStruct& AConfirmList, TIMReply<TReturnMsg> AMethord) {
    Post(TMQSEventMsgConfirmMessage, std::move(AMethord), {}, "----TMQSEventMsgConfirmMessage。", AConfirmList);
}

void TIMClient::SendFileNotify(std::uint32_t ADestId, const std::string& ATaskTag, const std::string& AFileName,
                               std::uint32_t AFileSize, std::uint8_t AFileType) {
    // The recipient travels in the header, and the body holds just the task tag and the file's
    // name, size and type. No callback is given, so nothing waits for an answer under this serial.
    Post(TSendFileNotifyRequestMessage, {}, {ADestId, {}, {}}, nullptr, ATaskTag, AFileName, AFileSize, AFileType);
}

void TIMClient::SendReceiveFileNotify(std::uint32_t AUserId, const std::string& ATaskTag, std::uint8_t AApprol,
                                      std::uint32_t ADestAdd) {
    // The 0u is an explicit source address, which PostBuilt sets; the {} of the neighbouring calls
    // leaves the source alone. The last value is the destination address.
    Post(TReceiveFileNotifyRequestMessage, {}, {AUserId, 0u, ADestAdd},
         "----TReceiveFileNotifyRequestMessage发送失败(1910)。", ATaskTag, AApprol);
}

void TIMClient::QryFileServerAdd(const std::string& ATaskTag) {
    // The address is where a transfer connects: only this request's answer
    // names it, never a message another user sent under that number.
    PostBuilt(TIMRequestMessage::Make(TQryFileServerAddRequestMessage, ATaskTag), {},
              AnswerAsEvent<TIMQryFileServerAdd>(TIMEvent::QryFileServerAdd, ATaskTag), nullptr);
}

void TIMClient::NotifyFileServerAdd(std::uint32_t ADestUserId, const std::string& ATaskTag, const std::string& AAddr,
                                    std::uint16_t APort) {
    Post(TNotifyFileServerAddRequestMessage, {}, {ADestUserId, {}, {}}, nullptr, ATaskTag, AAddr, APort);
}

void TIMClient::SendReturnFileServerAddress(std::uint32_t ADestAddress, std::uint32_t ADestUserId,
                                            const std::string& ATaskTag, const std::string& AAddr) {
    // The parameters name the address before the user, but the header takes the user first. Both
    // are 32-bit numbers, so the compiler would not notice a swap.
    Post(TReturnNotifyFileServerAddressRequestMessage, {}, {ADestUserId, 0u, ADestAddress}, nullptr, ATaskTag, AAddr);
}

void TIMClient::NotifySendFileInfo(const TSendFileInfo& ASendFileInfo) {
    // Goes to PostBuilt directly, since AnswerAsEvent already makes an erased callback. The reply
    // is matched by ASendFileInfo.TaskTag, and the caller hears of it through the handler given to
    // SetOnNotifySendFileInfoEvent.
    PostBuilt(TIMRequestMessage::Make(TNotifySendFileInfoRequestMessage, ASendFileInfo), {},
              AnswerAsEvent<TIMTaskReturn>(TIMEvent::NotifySendFileInfo, ASendFileInfo.TaskTag), nullptr);
}

void TIMClient::NotifyEndSend(const std::string& ATaskTag, const std::string& AFileName, std::uint32_t AFileSize) {
    Post(TNotifyEndSendRequestMessage, {}, {}, nullptr, ATaskTag, AFileName, AFileSize);
}

void TIMClient::NotifyServRET(const std::string& ATaskTag, std::uint8_t ATransRet) {
    Post(TNotifyServRETRequestMessage, {}, {}, nullptr, ATaskTag, ATransRet);
}

void TIMClient::SendCancelToReveiver(std::uint32_t AUserId, const std::string& ATaskTag, std::uint8_t AApprol) {
    Post(TCancelFileNotifyRequestMessage, {}, {AUserId, {}, {}}, "----TCancelFileNotifyRequestMessage发送失败(1910)。",
         ATaskTag, AApprol);
}

void TIMClient::QryGrpInfoList(TIMReply<TGrpDetailInfoList> AMethord) {
    Post(TQryGrpInfoListRequestMessage, std::move(AMethord), {}, nullptr);
}

void TIMClient::QryGrpMembers(std::uint32_t AGrpID, TIMReply<TGrpMemberItemList> AMethord) {
    Post(TQryGrpMembersRequestMessage, std::move(AMethord), {}, nullptr, AGrpID);
}

void TIMClient::CreateFormalGrp(const TCreateGrpInfo& AInfo, TIMReply<TCreateGrpRetInfo> AMethord) {
    Post(TCreateFormalGrpRequestMessage, std::move(AMethord), {}, nullptr, AInfo);
}

void TIMClient::AskForJoinGrp(std::uint32_t AGrpID, const std::string& AMsgInfo, TIMReply<TReturnMsg> AMethord) {
    Post(TAskForJoinGrpRequestMessage, std::move(AMethord), {}, nullptr, AGrpID, AMsgInfo);
}

void TIMClient::ApprovalJoinGrp(const TApprovalJoinGrp& AApprovalInfo, TIMReply<TReturnMsg> AMethord) {
    // CUserID is used twice: in the body as part of the record and in the header as the recipient.
    Post(TApprovalJoinGrpRequestMessage, std::move(AMethord), {AApprovalInfo.CUserID, {}, {}}, nullptr, AApprovalInfo);
}

void TIMClient::SendGrpStatusChange(const TGrpStatusInfo& AStatusInfo) {
    Post(TSendGrpStatusChangeRequestMessage, {}, {}, nullptr, AStatusInfo);
}

void TIMClient::CreateTmpGrp(TIMReply<TCreateTmpRetData> AMethord) {
    Post(TCreateTmpGrpRequestMessage, std::move(AMethord), {}, nullptr);
}

void TIMClient::InviteJoinTmpGrp(const TJoinTmpGrpInfo& AJoinTmpGrpInfo, TIMReply<TCreateTmpRetData> AMethord) {
    Post(TInviteJoinTmpGrpRequestMessage, std::move(AMethord), {}, nullptr, AJoinTmpGrpInfo);
}

void TIMClient::ExitGrp(std::uint32_t AGrpID, std::uint8_t AGrpType, TIMReply<TReturnMsg> AMethord) {
    Post(TExitGrpRequestMessage, std::move(AMethord), {}, nullptr, AGrpID, AGrpType);
}

void TIMClient::QryFormalGrpInfo(std::uint32_t AGrpID, TIMReply<TFormalGrpInfo> AMethord) {
    Post(TQryFormalGrpInfoRequestMessage, std::move(AMethord), {}, nullptr, AGrpID);
}

void TIMClient::QryGrpList(std::uint32_t AGrpID, const std::string& AGrpName, TIMReply<TQryGrpListInfoList> AMethord) {
    Post(TQryGrpListRequestMessage, std::move(AMethord), {}, nullptr, AGrpID, AGrpName);
}

void TIMClient::DismissGrp(std::uint32_t AGrpID, TIMReply<TReturnMsg> AMethord) {
    Post(TDismissGrpRequestMessage, std::move(AMethord), {}, nullptr, AGrpID);
}

void TIMClient::FireGroupMember(std::uint32_t AGroupId, std::uint32_t AUserId, TIMReply<TReturnMsg> AMethord) {
    Post(TFireGrpMemberRequestMessage, std::move(AMethord), {}, nullptr, AGroupId, AUserId);
}

void TIMClient::ModifyGroupInfo(const TModifyGroupInfo& AModifyInfo, TIMReply<TModifyGroupRet> AMethord) {
    Post(TModifyGroupInfoRequestMessage, std::move(AMethord), {}, nullptr, AModifyInfo);
}

void TIMClient::HandGroupAdmin(const THandGroupAdmin& AAdminData) {
    // No reply is asked for, here or in the next calls up to SendRecvGrpInvitResultConfirm: they
    // return before anything is known of the outcome.
    Post(THandGroupAdminRequestMessage, {}, {}, nullptr, AAdminData);
}

void TIMClient::HandNewChairMan(std::uint32_t AGrpId, std::uint32_t ANewChairmanId) {
    Post(THandGroupChairmanRequestMessage, {}, {}, nullptr, AGrpId, ANewChairmanId);
}

void TIMClient::InivitNewGroupMember(const TJoinFormalGrpInfo& AInvitGrpInfo) {
    Post(TInvitJoinFormalGroupRequestMessage, {}, {}, nullptr, AInvitGrpInfo);
}

void TIMClient::ApprovalGrpInvit(const TDealInvitFormalGroupInfo& AInvitInfo) {
    Post(TDealInvitFormalGroupSendMessage, {}, {}, nullptr, AInvitInfo);
}

void TIMClient::SendRecvGrpInvitResultConfirm(std::uint32_t AMessageId) {
    Post(TRevInvitFormalGroupResultMsg, {}, {}, nullptr, AMessageId);
}

void TIMClient::QryFrdInfoList(TIMReply<TArrayGrpInfo> AMethord) {
    Post(TQryFrdInfoListRequestMessage, std::move(AMethord), {}, nullptr);
}

void TIMClient::QryFRDStatusList(TIMReply<TFrdStatusList> AMethord) {
    Post(TQryFRDStatusLISTRequestMessage, std::move(AMethord), {}, nullptr);
}

void TIMClient::ADDFrdContact(const TAddContact& AAddContactInfo, TIMReply<TReturnMsg> AMethord) {
    Post(TADDFrdRequestMessage, std::move(AMethord), {}, nullptr, AAddContactInfo);
}

void TIMClient::DELFrdContact(std::uint32_t AFriendId, TIMReply<TReturnMsg> AMethord) {
    Post(TDELFrdRequestMessage, std::move(AMethord), {}, nullptr, AFriendId);
}

void TIMClient::AddFrdComfirmInfo(const TAddFrdConfirm& AConfirmInfo, std::uint32_t ASendUserID,
                                  TIMReply<TReturnMsg> AMethord) {
    Post(TComfirmInfoRequestMessage, std::move(AMethord), {ASendUserID, {}, {}}, nullptr, AConfirmInfo);
}

void TIMClient::QryBlackMemberList(TIMReply<TArrayGrpMembers> AMethord) {
    Post(TQryBlackInfoListRequestMessage, std::move(AMethord), {}, nullptr);
}

void TIMClient::AddBlackMember(std::uint32_t ABlackCrmID, TIMReply<TReturnMsg> AMethord) {
    Post(TAddBlackRequestMessage, std::move(AMethord), {}, nullptr, ABlackCrmID);
}

void TIMClient::DelBlackMember(std::uint32_t ABlackCrmID, TIMReply<TReturnMsg> AMethord) {
    Post(TDelBlackRequestMessage, std::move(AMethord), {}, nullptr, ABlackCrmID);
}

void TIMClient::CreateTeam(const TCreateFrdTeam& ACreateTeamInfo, TIMReply<TCreateTeamReturn> AMethord) {
    Post(TCreateGrpRequestMessage, std::move(AMethord), {}, nullptr, ACreateTeamInfo);
}

void TIMClient::ReNameTeam(const TRenameTeam& ARenameTeamInfo, TIMReply<TReturnMsg> AMethord) {
    Post(TReNameGrpRequestMessage, std::move(AMethord), {}, nullptr, ARenameTeamInfo);
}

// The team id is 8 bits wide here, while the group calls above pass 32-bit ids; a larger number is
// cut at the call, so 300 would arrive as 44.
void TIMClient::DeleteTeam(std::uint8_t AGrpID, std::uint8_t AFriendType, TIMReply<TReturnMsg> AMethord) {
    Post(TDELGrpRequestMessage, std::move(AMethord), {}, nullptr, AGrpID, AFriendType);
}

void TIMClient::ADDDELMemGrp(const TFrdGrpInfo& AFrdGrpInfo, TIMReply<TReturnMsg> AMethord) {
    Post(TADDDELMemGrpRequestMessage, std::move(AMethord), {}, nullptr, AFrdGrpInfo);
}

void TIMClient::SendAddFrdRetResp(std::uint32_t AMsgID) { Post(TSendAddFrdRetMessage, {}, {}, nullptr, AMsgID); }

void TIMClient::SendJoinGrpRetResp(std::uint32_t AMsgID) { Post(TSendApplyJoinGrpRetMessage, {}, {}, nullptr, AMsgID); }

void TIMClient::QryUserInfo(TIMReply<TIMSelfInfo> AMethord) {
    Post(TQryUserInfoRequestMessage, std::move(AMethord), {}, nullptr);
}

void TIMClient::SetMailAlias(std::uint32_t ACRMUserID, const std::string& AMailAlias, TIMReply<TReturnMsg> AMethord) {
    Post(TSetMailAliasRequestMessage, std::move(AMethord), {}, nullptr, ACRMUserID, AMailAlias);
}

void TIMClient::QrySysInfoList(TIMReply<TSysInfoItemList> AMethord) {
    Post(TQrySysInfoRequestMessage, std::move(AMethord), {}, nullptr);
}

void TIMClient::QryIMUserID(std::uint32_t ACRMUserID, TIMReply<TIMUserIdValue> AMethord) {
    Post(TQryIMUserIDRequestMessage, std::move(AMethord), {}, nullptr, ACRMUserID);
}

void TIMClient::QryContactInfoList(TIMReply<TArrayGrpInfo> AMethord) {
    Post(TQryContactInfoListRequestMessage, std::move(AMethord), {}, nullptr);
}

void TIMClient::QryFRDDetailInfo(std::uint32_t ACrmID, TIMReply<TFRDDetail> AMethord) {
    Post(TQryFRDDetailRequestMessage, std::move(AMethord), {}, nullptr, ACrmID);
}

void TIMClient::EditUserInfo(const TUserInfoDetail& AInfo, TIMReply<TReturnMsg> AMethord) {
    Post(TEditUserInfoRequestMessage, std::move(AMethord), {}, nullptr, AInfo);
}

void TIMClient::SendStatusChange(const TStatusChangeList& AInfoList) {
    Post(TSendStatusChangeRequestMessage, {}, {}, nullptr, AInfoList);
}

void TIMClient::SendSysStatusChg(const TSysStatusChgInfo& ASysStatusChgInfo) {
    Post(TSendSysStatusChgRequestMessage, {}, {}, nullptr, ASysStatusChgInfo);
}

void TIMClient::QryUserList(const std::string& AIMMailAlias, const std::string& AUserName,
                            TIMReply<TQryUserInfoList> AMethord) {
    Post(TQryUserListRequestMessage, std::move(AMethord), {}, nullptr, AIMMailAlias, AUserName);
}

void TIMClient::QryRecentInfo(TIMReply<TRecentPersonList> AMethord) {
    Post(TSendRecentRequestMessage, std::move(AMethord), {}, nullptr);
}

void TIMClient::SendNimraTestMsg(std::uint32_t ADestId, const TTextRiserStruct& ATextInfo) {
    Post(TSendNimraTestMsgRequestMessage, {}, {ADestId, {}, {}}, nullptr, ATextInfo);
}

void TIMClient::QryiZelmMail(std::uint32_t AType, TIMReply<TRecvEmailInfo> AMethord) {
    Post(TQryiZelmMailRequestMessage, std::move(AMethord), {}, nullptr, AType);
}

void TIMClient::iZelmLogin(const TLoginInfo& ALogInfo, TIMReply<TRecvLoginInfo> AMethord) {
    Post(TiZelmLoginRequestMessage, std::move(AMethord), {}, nullptr, ALogInfo);
}

void TIMClient::SendInfoToLog(std::uint32_t ARecvUserID, const std::string& ASendTime, const std::string& AMsgInfo,
                              TIMReply<TReturnMsg> AMethord) {
    // ARecvUserID is part of the body; the header stays empty, so the request itself is not
    // addressed to that user.
    Post(TSendInfoToLogRequestMessage, std::move(AMethord), {}, nullptr, ARecvUserID, ASendTime, AMsgInfo);
}

void TIMClient::BroadCastMsg(std::uint32_t ADestId, const TBroadMsgStruct& AMsgStruct) {
    Post(TBroadCastMsgRequestMessage, {}, {ADestId, {}, {}}, nullptr, AMsgStruct);
}

void TIMClient::SendGrpMsg(const TSendGroupMsg& AGroupMsg, TIMReply<TReturnMsg> AMethord) {
    // The target group is in the record as RecvGrpID, so the header names no recipient, unlike in
    // BroadCastMsg.
    Post(TSendGrpMsgRequestMessage, std::move(AMethord), {}, nullptr, AGroupMsg);
}

void TIMClient::QryOffLineMsg(const std::string& ALastLogOutTime, TIMReply<TOffLineMsgList> AMethord) {
    Post(TQryOffLineMsgRequestMessage, std::move(AMethord), {}, nullptr, ALastLogOutTime);
}

void TIMClient::QryHistoryMsg(const THistoryMsgQuery& AQueryInfo, TIMReply<THistoryMsgStruct> AMethord) {
    Post(THistoryMsgRequestMessage, std::move(AMethord), {}, "----THistoryMsgRequestMessage。", AQueryInfo);
}

void TIMClient::SendInputHint(std::uint32_t AUserId, std::uint8_t AAction) {
    Post(TSendInputRequestMessage, {}, {AUserId, {}, {}}, nullptr, AAction);
}

// --- the library's client ----------------------------------------------------------------

TIMClient* GetIMClient() {
    // Callers must expect null: the maker gives none while there is no messaging client, or when
    // the constructor throws, in which case the reason is logged rather than passed on.
    return TIMSingleton<TIMClient>::Slot().GetOrMake([]() -> std::unique_ptr<TIMClient> {
        WriteIMLog("g_IMClient = nil");
        ZrPtr<IBaseNimraClient> nimra = IMBaseNimraClient();
        if (!nimra) {
            WriteIMLog("g_BaseNimraClient = nil");
            return nullptr;
        }
        try {
            return std::make_unique<TIMClient>(std::move(nimra), IMMainTarget().handle(), IMClock());
        } catch (const std::exception& e) {
            WriteIMLog(std::string("CreateIMClient: ") + e.what());
            return nullptr;
        }
    });
}

// The client goes first, since its destructor takes its listener and handlers off the messaging
// client. The messaging client is let go only if the library owns it; one from the host stays in
// place for the host.
void FreeIMClient() {
    TIMSingleton<TIMClient>::Slot().Free();
    if (IMOwnsBaseNimraClient() && IMBaseNimraClient()) {
        WriteIMLog(IMInstanceTag() + "----DestroyIMClient");
        SetIMBaseNimraClient(nullptr, false);
    }
}

}  // namespace im
