#pragma once

#include "tavro/MessageDecoder.h"
#include "tavro/PacketBuffer.h"
#include "tavro/RequestBuilders.h"
#include "tavro/client/ClientTimerQueue.h"
#include "tavro/client/Subscriptions.h"
#include "tavro/include/Tavro.h"
#include "tavro/transport/FrameRing.h"
#include "tavro/transport/HQSocket.h"

#include "platform/msgwin/MsgTarget.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// The process-wide market-data client: the dispatch thread and its message
// targets, the timers, connect and reconnect, frame handling and the status
// queries behind the library's exports. Exports are called on the host's
// threads; everything else runs on the dispatch thread.
namespace tavro {

struct ClientOptions {
    ClientIntervals intervals;
    TransportOptions transport;
    // Codes per message of a re-subscription (1 to kMaxSubscriptionRecords).
    int32_t resubscribeChunk = kMaxSubscriptionRecords;
};

// The version text of status 801.
inline constexpr const char* kTavroVersionText = "1.0.0.0";

class CTavroClient {
public:
    explicit CTavroClient(ClientOptions options = {});
    // Ends the dispatch thread, the timers and the link; joins them all.
    ~CTavroClient();
    CTavroClient(const CTavroClient&) = delete;
    CTavroClient& operator=(const CTavroClient&) = delete;

    int Initialize(TavroEventCallback callback, const ConnectInfo* info);
    int Connect(const ConnectInfo* info);
    int Disconnect();
    int Register(intptr_t observer, intptr_t parameter);
    int UnRegister(intptr_t observer);
    int SetWatchList(intptr_t observer, const WatchItem* items, int32_t count, int32_t mode);
    CSymbolArray* GetWatchList(intptr_t observer);
    int AsyncGetWatchList(int32_t kind, int32_t* outId);
    int AsyncGetRankList(const RankListInfo* info, int32_t* outId);
    int AsyncGetHisData(const HisDataInfo* info, int32_t* outId);
    CDataTable* SyncGetHisData(const HisDataInfo* info, int32_t timeoutMs);
    int SendRawData(const void* data, int32_t length, uint8_t asIs);
    int GetStatus(int32_t code, void* inout);

    bool connected() const { return socket_ && socket_->connected(); }
    bool dispatchRunning() const { return threadRunning_; }
    const CClientTimerQueue& timers() const { return *timers_; }

private:
    // Messages for the dispatch thread, run there in order. Connection
    // control (connect, reconnect, heartbeat, link lost, end) goes ahead of
    // the queued rest (requests, subscriptions, frames). False when the
    // thread is not running.
    template <class F>
    bool postControl(F handler);
    template <class F>
    bool postWork(F handler);
    void wakeForControl();
    void run(std::promise<void> ready);
    // Dispatch thread: runs waiting control messages; false once ending.
    bool runControlFirst();
    void onTransport(TransportEvent event, int slot, int64_t length);
    void raise(int32_t code, void* p1, void* p2);

    int connectNow(const CHQConnectSettings* settings);
    int reconnectNow();
    void disconnectNow();
    int Resubscribe();
    void continueResubscribe();
    void applyChange(intptr_t observer, const SubscriptionChange& change);
    void handleFrame(int slot, int64_t length);
    void handleDecoded(void* object, int32_t type, uint32_t requestId, DecodeStatus status, bool callerThread);
    void writeFilePush(const void* object);
    void feedHistory(void* summary, int32_t type);
    void gatedRearm();
    int send(const CPacketBuffer* packet);
    int ping();
    CSymbolArray* buildMergedList();
    void onTimer(ClientTimer t);

    const ClientOptions options_;
    std::atomic<bool> initialised_{false};
    std::atomic<bool> gate_{false};
    std::atomic<int32_t> pingTime_{0};

    std::mutex initMutex_;
    std::atomic<TavroEventCallback> callback_{nullptr};

    // The dispatch thread's targets, addressed through weak handles: a post
    // after the thread ended fails.
    std::mutex handleMutex_;
    platform::MsgTarget::Handle controlTarget_;
    platform::MsgTarget::Handle workTarget_;
    std::atomic<int> controlWaiting_{0};
    platform::MsgTarget* control_ = nullptr;  // dispatch thread only
    bool ending_ = false;                     // dispatch thread only
    std::atomic<bool> threadRunning_{false};
    std::thread thread_;

    // Lists handed out: the merged list, and one answer of GetWatchList per
    // registered observer (an observer's answer lives until its next call or
    // its unregistering).
    std::mutex listMutex_;
    std::atomic<bool> mergedStale_{true};
    std::unique_ptr<CSymbolArray> mergedList_;
    std::map<intptr_t, std::unique_ptr<CSymbolArray>> observerLists_;
    const std::unique_ptr<CSymbolArray> emptyList_;
    std::mutex statusMutex_;
    std::string serverText_;

    std::mutex pingMutex_;
    std::condition_variable pinged_;
    uint64_t pingCount_ = 0;

    SubscriptionRegistry subscriptions_;  // changed on the dispatch thread under listMutex_
    HistoryRegistry history_;             // dispatch thread only

    // The re-subscription under way, on the dispatch thread: it reads the
    // registry in place, a chunk at a time, and writes the next chunk only
    // once the socket has taken everything before it, so neither the whole
    // set nor its message is ever held. Changes made meanwhile go out as
    // usual; the chunks still to come read them from the registry.
    struct Resubscription {
        bool active = false;
        bool opened = false;                    // its first chunk went out (as message 25)
        bool scheduled = false;                 // a continuation waits in the work queue
        uint64_t link = 0;                      // the link it belongs to
        std::optional<SubscriptionPair> after;  // the last pair sent
    } resubscription_;

    FrameRing ring_;
    std::unique_ptr<CClientTimerQueue> timers_;
    std::unique_ptr<CHQSocket> socket_;
};

// A file name the server may push: a bare, ordinary name (no folder part,
// no control character).
bool IsSafePushFileName(const std::string& name);

}  // namespace tavro
