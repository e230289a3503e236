/*
 * Sends requests through the messaging client found in the cache and hands each answer to the
 * callback of the request it belongs to. The four asynchronous senders meet in Post, which
 * registers one listener on first use, posts, and stores a record under the serial the client
 * assigned. OnMessage later takes that record out by serial, checks the command tag and runs the
 * callback. SendMessageAndWaitFor bypasses the records and blocks for its answer. FLock guards the
 * record list, and Log may be called while it is held, so the order is FLock, then logMutex_.
 */
#include "core/nimra/uZrNimraClientWrapper.h"

#include <cstdio>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/datetime/ServerClock.h"
#include "msgframe/uSerialize.h"

namespace core {
namespace {

// Logs show the length of a command instead of its text: 3 gives "(3 bytes)".
std::string sizeText(std::size_t n) { return "(" + std::to_string(n) + " bytes)"; }

}  // namespace

void TZrNimraWrapperMessage::DoMakeEmptyRequest() {
    // The base goes first so that the values below win. The tag ends up as 0, so callers set their
    // own tag after MakeEmptyRequest.
    TBaseNimraRequestMessage::DoMakeEmptyRequest();
    SetMessageProp(msgframe::mpRequest);
    SetTransmissionMode(msgframe::tmTransmit);
    SetMessageBound(msgframe::mbBus);
    SetCommandTag(0);
    SetCommandVersion(16);
    SetEncoderId(0);
    SetCompressorId(0);
    SetExtHeaderTag(10);
}

TZrNimraClientWrapper::TZrNimraClientWrapper(IZrContext* AContext) {
    ZrPtr<IZrContext> context(AContext);
    // The lambda keeps the context and asks it for the cache at each use. A null context gives a
    // null cache, which ends as a missing client rather than a crash here.
    cache_ = [context] { return context ? context->GetCache() : nullptr; };
}

TZrNimraClientWrapper::TZrNimraClientWrapper(ZrPtr<IZrCache> ACache) {
    cache_ = [ACache] { return ACache; };
}

TZrNimraClientWrapper::~TZrNimraClientWrapper() {
    // Done before FLock is taken: a client may hold its listener lock while OnMessage waits for
    // FLock, so taking them here in the opposite order could deadlock.
    if (ZrPtr<IBaseNimraClient> client = GetClient())
        client->RemoveMessageListener(this);
    std::lock_guard lock(FLock);
    FMessageList.clear();
}

ZrPtr<IBaseNimraClient> TZrNimraClientWrapper::GetClient() {
    ZrPtr<IZrCache> cache = cache_ ? cache_() : nullptr;
    return zrCacheGet<IBaseNimraClient>(cache.get(), "INimraClient");
}

void TZrNimraClientWrapper::SetOnLog(TZrLogEvent AOnLog) {
    std::lock_guard lock(logMutex_);
    FOnLog = std::move(AOnLog);
}

std::string TZrNimraClientWrapper::TimestampText(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    // Shifts to the servers' clock before splitting into date and time, so the date can differ
    // from the UTC one: 2024-01-31 16:30:05.007 UTC becomes 2024-2-1 0:30:05 007.
    const auto shifted = ServerTime(t);
    const auto days = floor<std::chrono::days>(shifted);
    const year_month_day ymd{sys_days(days)};
    // Milliseconds since the servers' midnight. In that example it is 1805007: hour 0, minute
    // 1805007 / 60000 = 30, second 1805 % 60 = 5, rest 7.
    const auto ms = duration_cast<milliseconds>(shifted - days).count();
    char text[64];
    std::snprintf(text, sizeof text, "%d-%u-%u %lld:%02lld:%02lld %03lld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long long>(ms / 3600000), static_cast<long long>(ms / 60000 % 60),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return text;
}

void TZrNimraClientWrapper::Log(const std::string& text) {
    // The handler runs under this lock, so lines from several threads do not mix and SetOnLog
    // waits for a handler running on another thread. Callers may hold FLock too, so a slow handler
    // holds up sending and answer matching.
    std::lock_guard lock(logMutex_);
    if (FOnLog)
        FOnLog(TimestampText(Now()) + " " + ModuleName + " " + text);
}

// Overwrites the whole structure with its defaults, so call it before filling in any field.
void TZrNimraClientWrapper::InitRequestInfo(PZrSCRequestInfo AInfo) { *AInfo = TZrSCRequestInfo{}; }

std::unique_ptr<msgframe::TBaseNimraRequestMessage> TZrNimraClientWrapper::ApplyRequestInfo(
    const TZrSCRequestInfo& AInfo) {
    auto request = std::make_unique<msgframe::TBaseNimraRequestMessage>();
    request->MakeEmptyRequest();
    request->SetMessageProp(AInfo.FMessageProp);
    request->SetTransmissionMode(AInfo.FTransmissionMode);
    request->SetMessageBound(AInfo.FMessageBound);
    request->SetCommandTag(AInfo.FCommandTag);
    request->SetCommandVersion(AInfo.FCommandVersion);
    request->SetEncoderId(AInfo.FEncoderId);
    request->SetCompressorId(AInfo.FCompressorId);
    request->SetExtHeaderTag(AInfo.FExtHeaderTag);
    msgframe::TMemoryStream& body = request->MessageBody();
    body.Clear();
    // The stream wins when both are given, and its bytes become the body unchanged. A command text
    // is written with its length in front: "abc" becomes 00 03 61 62 63.
    if (AInfo.FPostStream) {
        body.Assign(AInfo.FPostStream->Bytes());
    } else {
        msgframe::TStreamSerializer writer;
        writer.SetBuffer(&body);
        writer.AnsiStringToStream(AInfo.FCommand);
    }
    // Writing moves the position to the end, so the body is rewound before it is handed on.
    body.SetPosition(0);
    return request;
}

// Common path of the asynchronous senders, which each fill one of the two callbacks. Returns
// kPosted, kRefused or kNoClient; serialOut is written just for a successful post, and otherwise
// the callback is never called. The flag builtHere only selects the log wording.
std::int32_t TZrNimraClientWrapper::Post(void* Sender, msgframe::TBaseNimraRequestMessage& request, std::uint32_t tag,
                                         std::size_t commandSize, TZrSCResponseEvent event,
                                         TZrSCResponseMsgEvent msgEvent, bool builtHere, std::int32_t* serialOut) {
    ZrPtr<IBaseNimraClient> client = GetClient();
    if (!client) {
        Log("NimraClient = nil");
        return kNoClient;
    }
    // The acquire load pairs with the release store below, so later sends skip the mutex once the
    // listener is in place.
    if (!FIsRegisterCallback.load(std::memory_order_acquire)) {
        // Outside FLock: the client takes its listener lock first.
        std::lock_guard registering(registerMutex_);
        // Checked again under the mutex, because two threads may both have seen false. Without it
        // the listener would be added twice.
        if (!FIsRegisterCallback.load(std::memory_order_relaxed)) {
            client->AddMessageListener([this](void*, msgframe::TBaseNimraMessage& m) { OnMessage(m); }, this);
            FIsRegisterCallback.store(true, std::memory_order_release);
        }
    }
    // The post and the record go under one hold of the lock, so an answer
    // never looks for a record that is about to be added.
    std::lock_guard lock(FLock);
    const bool posted = client->PostMessage(request);
    // Read after PostMessage, which assigns the serial. After a refusal it may be just the value
    // the message held before.
    const std::int32_t serial = request.NimraSerialNum();
    if (posted) {
        Log(builtHere ? "Post: SerNo:" + std::to_string(serial) + " CMD:" + sizeText(commandSize) +
                            " APPClass:" + std::to_string(tag)
                      : "Post: SerNo:" + std::to_string(serial) + " CommandTag:" + std::to_string(tag));
        if (serialOut)
            *serialOut = serial;
        auto record = std::make_unique<TZrSCResponseInfo>();
        record->FSerNo = serial;
        record->FSender = Sender;
        record->FRequestTag = tag;
        record->FEvent = std::move(event);
        record->FMsgEvent = std::move(msgEvent);
        // Kept for the log line written when the answer arrives.
        record->FCommandSize = commandSize;
        FMessageList.push_back(std::move(record));
        return kPosted;
    }
    Log(builtHere ? "Post failed: CMD:" + sizeText(commandSize) + " APPClass:" + std::to_string(tag) +
                        " SerNo:" + std::to_string(serial)
                  : "Post failed: CommandTag:" + std::to_string(tag) + " SerNo:" + std::to_string(serial));
    return kRefused;
}

std::int32_t TZrNimraClientWrapper::SendMessage(void* Sender, PZrSCRequestInfo AInfo, TZrSCResponseEvent AEvent) {
    auto request = ApplyRequestInfo(*AInfo);
    // Size of what the caller supplied, for the log. For the command "abc" it is 3, while the body
    // has 5 bytes with its length prefix.
    const std::size_t size =
        AInfo->FPostStream ? static_cast<std::size_t>(AInfo->FPostStream->Size()) : AInfo->FCommand.size();
    return Post(Sender, *request, AInfo->FCommandTag, size, std::move(AEvent), nullptr, true, &AInfo->FSerNo);
}

std::int32_t TZrNimraClientWrapper::SendMessage2(void* Sender, PZrSCRequestInfo AInfo, TZrSCResponseMsgEvent AEvent) {
    auto request = ApplyRequestInfo(*AInfo);
    const std::size_t size =
        AInfo->FPostStream ? static_cast<std::size_t>(AInfo->FPostStream->Size()) : AInfo->FCommand.size();
    return Post(Sender, *request, AInfo->FCommandTag, size, nullptr, std::move(AEvent), true, &AInfo->FSerNo);
}

// The caller built the message and keeps it, so the serial is read from the message itself and no
// serialOut is passed. The tag is copied into the record now, so changing it on the message later
// does not affect the match.
std::int32_t TZrNimraClientWrapper::SendNimraMessage(void* Sender, TZrNimraWrapperMessage& AMessage,
                                                     TZrSCResponseEvent AEvent) {
    return Post(Sender, AMessage, AMessage.CommandTag(), static_cast<std::size_t>(AMessage.MessageBody().Size()),
                std::move(AEvent), nullptr, false, nullptr);
}

std::int32_t TZrNimraClientWrapper::SendNimraMessage2(void* Sender, TZrNimraWrapperMessage& AMessage,
                                                      TZrSCResponseMsgEvent AEvent) {
    return Post(Sender, AMessage, AMessage.CommandTag(), static_cast<std::size_t>(AMessage.MessageBody().Size()),
                nullptr, std::move(AEvent), false, nullptr);
}

void TZrNimraClientWrapper::OnMessage(msgframe::TBaseNimraMessage& message) {
    const std::int32_t serial = message.NimraSerialNum();
    std::unique_ptr<TZrSCResponseInfo> record;
    {
        std::lock_guard lock(FLock);
        // Searches from the newest record. Serials come from a limited range and return after a
        // wrap, so an old unanswered record may carry the same number as a recent one, and the
        // recent one must win.
        for (auto it = FMessageList.rbegin(); it != FMessageList.rend(); ++it) {
            if ((*it)->FSerNo == serial) {
                record = std::move(*it);
                // A reverse iterator's base is one element further on, hence the step. With the
                // match at index 1, it.base() is index 2 and next(it).base() is index 1. The loop
                // must stop here because the erase invalidates the iterator.
                FMessageList.erase(std::next(it).base());
                break;
            }
        }
        if (!record)
            return;  // someone else's message
        // The record has already left the list, so a mismatch ends the request: its callback does
        // not run, and a later answer with the right tag is ignored.
        if (record->FRequestTag != message.CommandTag()) {
            Log("Err: DiffCMDTag. SerNo:" + std::to_string(serial) + " RequestTag:" +
                std::to_string(record->FRequestTag) + " ResponseTag:" + std::to_string(message.CommandTag()));
            return;
        }
    }
    // FLock is released by now, so callbacks can send or remove messages through this wrapper. A
    // failure here is logged and the callback still runs.
    if (!message.Deserialize())
        Log("Err: Deserialize Error. SerNo:" + std::to_string(serial));
    if (record->FMsgEvent) {
        try {
            record->FMsgEvent(record->FSender, message);
        } catch (const std::exception& e) {
            Log(std::string("Msg CallBack Err: ") + e.what() + "SerNo:" + std::to_string(serial));
        } catch (...) {
            Log("Msg CallBack Err: SerNo:" + std::to_string(serial));
        }
    } else if (record->FEvent) {
        // The callback gets its own copy, rewound to the start, so reading or changing it leaves
        // the client's message alone. The copy lives only until the callback returns.
        msgframe::TMemoryStream copy(message.MessageBody().Bytes());
        copy.SetPosition(0);
        try {
            record->FEvent(record->FSender, copy);
        } catch (const std::exception& e) {
            Log(std::string("CallBack Err: ") + e.what() + "SerNo:" + std::to_string(serial));
        } catch (...) {
            Log("CallBack Err: SerNo:" + std::to_string(serial));
        }
        // Written after the callback, also when it threw, so a callback that changes the stream
        // changes the size shown.
        Log("Response: SerNo:" + std::to_string(serial) + " CMD:" + sizeText(record->FCommandSize) +
            "StreamSize:" + std::to_string(copy.Size()));
    }
}

// Blocks for up to FTimeOut milliseconds. Returns 0, kNoClient, kDifferentTag, kBodyUnreadable, or
// the client's own non-zero code. The serial appears just in the log and is not stored in AInfo,
// and the response stream is written only on success.
std::int32_t TZrNimraClientWrapper::SendMessageAndWaitFor(PZrSCRequestInfo AInfo,
                                                          msgframe::TMemoryStream* AResponseStream) {
    ZrPtr<IBaseNimraClient> client = GetClient();
    if (!client) {
        Log("Empty NimraClient");
        return kNoClient;
    }
    auto request = ApplyRequestInfo(*AInfo);
    msgframe::TCommonResponseMessage response;
    const std::size_t size =
        AInfo->FPostStream ? static_cast<std::size_t>(AInfo->FPostStream->Size()) : AInfo->FCommand.size();
    const std::string tag = std::to_string(AInfo->FCommandTag);
    Log("BeginSend:CMD" + sizeText(size) + " CMDTag:" + tag);
    const std::int32_t rc = client->SendMessage(*request, AInfo->FTimeOut, response);
    const std::string serial = std::to_string(request->NimraSerialNum());
    if (rc != 0) {
        Log("Send failed. SN:" + serial + " ERRCODE:" + std::to_string(rc));
        return rc;
    }
    Log("EndSend:SN:" + serial + "CMD" + sizeText(size) + " CMDTag:" + tag);
    // Compared before decoding, so an answer to another command is reported as kDifferentTag even
    // if its body is unreadable too.
    if (response.CommandTag() != AInfo->FCommandTag) {
        Log("SN:" + serial + "Different CMDTag.Request:" + tag + " Response:" + std::to_string(response.CommandTag()));
        return kDifferentTag;
    }
    if (!response.Deserialize()) {
        Log("Deserialize failed");
        return kBodyUnreadable;
    }
    // Callers that need no more than the result code pass null.
    if (AResponseStream) {
        AResponseStream->Assign(response.MessageBody().Bytes());
        AResponseStream->SetPosition(0);
        Log("Response.Size:" + std::to_string(AResponseStream->Size()));
    }
    return 0;
}

// Call it before a sender or anything its callbacks capture goes away. It drops all of the
// sender's waiting records, and their answers are then ignored. A callback whose record OnMessage
// has already taken out is not stopped or waited for.
void TZrNimraClientWrapper::RemoveMessage(void* Sender) {
    std::lock_guard lock(FLock);
    std::erase_if(FMessageList, [Sender](const auto& r) { return r->FSender == Sender; });
}

// A snapshot: other threads may add or take records as soon as the lock is released. Records whose
// answer never comes are counted until they are removed.
std::size_t TZrNimraClientWrapper::PendingCount() {
    std::lock_guard lock(FLock);
    return FMessageList.size();
}

}  // namespace core
