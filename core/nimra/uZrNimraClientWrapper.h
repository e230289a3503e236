#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "msgframe/MemoryStream.h"
#include "msgframe/uBaseMessageProtocol.h"

class IZrCache;
class IZrContext;

// Requests of the main program's modules over the messaging client: a small
// request record becomes a framework request, sent asynchronously (the
// answer is paired with its request by serial number and handed to the
// requester's callback, on the client's thread) or synchronously. Every step
// writes a log line; command texts are not logged (they may carry user
// data), only their sizes.
namespace core {

struct TZrSCRequestInfo {
    msgframe::TMessageProperty FMessageProp = msgframe::mpRequest;
    msgframe::TTransmissionMode FTransmissionMode = msgframe::tmTransmit;
    msgframe::TMessageBound FMessageBound = msgframe::mbBus;
    const msgframe::TMemoryStream* FPostStream = nullptr;  // not owned
    std::string FCommand;
    std::uint32_t FCommandTag = 0;
    std::uint8_t FCommandVersion = 16;
    std::uint8_t FEncoderId = 0;
    std::uint8_t FCompressorId = 0;
    std::uint8_t FExtHeaderTag = 10;
    std::int32_t FTimeOut = 60000;
    std::int32_t FSerNo = 0;
};
using PZrSCRequestInfo = TZrSCRequestInfo*;

// Callbacks of a requester; the stream and message are valid during the call only.
using TZrSCResponseEvent = std::function<void(void* Sender, msgframe::TMemoryStream& AStream)>;
using TZrSCResponseMsgEvent = std::function<void(void* Sender, const msgframe::TBaseNimraMessage& ARecvMsg)>;
using TZrLogEvent = std::function<void(const std::string& S)>;

struct TZrSCResponseInfo {
    std::int32_t FSerNo = 0;
    void* FSender = nullptr;
    std::uint32_t FRequestTag = 0;
    TZrSCResponseEvent FEvent;
    TZrSCResponseMsgEvent FMsgEvent;
    std::size_t FCommandSize = 0;  // for the log
};

// A request message with the wrapper's defaults, for callers that build
// their own.
class TZrNimraWrapperMessage : public msgframe::TBaseNimraRequestMessage {
protected:
    void DoMakeEmptyRequest() override;
};

class TZrNimraClientWrapper {
public:
    static constexpr std::int32_t kPosted = 1;
    static constexpr std::int32_t kRefused = 0;
    static constexpr std::int32_t kNoClient = 10001;
    static constexpr std::int32_t kDifferentTag = 10002;
    static constexpr std::int32_t kBodyUnreadable = 10003;

    explicit TZrNimraClientWrapper(IZrContext* AContext);
    explicit TZrNimraClientWrapper(ZrPtr<IZrCache> ACache);
    ~TZrNimraClientWrapper();
    TZrNimraClientWrapper(const TZrNimraClientWrapper&) = delete;
    TZrNimraClientWrapper& operator=(const TZrNimraClientWrapper&) = delete;

    static void InitRequestInfo(PZrSCRequestInfo AInfo);
    std::int32_t SendMessage(void* Sender, PZrSCRequestInfo AInfo, TZrSCResponseEvent AEvent);
    std::int32_t SendMessage2(void* Sender, PZrSCRequestInfo AInfo, TZrSCResponseMsgEvent AEvent);
    std::int32_t SendNimraMessage(void* Sender, TZrNimraWrapperMessage& AMessage, TZrSCResponseEvent AEvent);
    std::int32_t SendNimraMessage2(void* Sender, TZrNimraWrapperMessage& AMessage, TZrSCResponseMsgEvent AEvent);
    // Blocks up to AInfo->FTimeOut ms; AResponseStream (may be null) gets the body.
    std::int32_t SendMessageAndWaitFor(PZrSCRequestInfo AInfo, msgframe::TMemoryStream* AResponseStream);
    void RemoveMessage(void* Sender);

    std::string ModuleName;
    void SetOnLog(TZrLogEvent AOnLog);
    // The clock of the log's time stamps (tests set it).
    std::function<std::chrono::system_clock::time_point()> Now = [] { return std::chrono::system_clock::now(); };

    std::size_t PendingCount();
    // "2024-1-2 3:04:05 006": UTC+8, no leading zeros in date and hour.
    static std::string TimestampText(std::chrono::system_clock::time_point t);

private:
    ZrPtr<IBaseNimraClient> GetClient();
    std::unique_ptr<msgframe::TBaseNimraRequestMessage> ApplyRequestInfo(const TZrSCRequestInfo& AInfo);
    std::int32_t Post(void* Sender, msgframe::TBaseNimraRequestMessage& request, std::uint32_t tag,
                      std::size_t commandSize, TZrSCResponseEvent event, TZrSCResponseMsgEvent msgEvent, bool builtHere,
                      std::int32_t* serialOut);
    void OnMessage(msgframe::TBaseNimraMessage& message);
    void Log(const std::string& text);

    std::function<ZrPtr<IZrCache>()> cache_;
    std::mutex FLock;
    std::vector<std::unique_ptr<TZrSCResponseInfo>> FMessageList;
    std::mutex registerMutex_;  // never held with FLock
    // Read without the lock once set: answers that post again (on the
    // client's thread, under its listener lock) never take registerMutex_.
    std::atomic<bool> FIsRegisterCallback{false};
    std::mutex logMutex_;
    TZrLogEvent FOnLog;
};

}  // namespace core
