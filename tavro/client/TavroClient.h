#pragma once

#include "tavro/MessageDecoder.h"
#include "tavro/PacketBuffer.h"
#include "tavro/client/ClientTimerQueue.h"
#include "tavro/client/Subscriptions.h"
#include "tavro/include/Tavro.h"
#include "tavro/transport/FrameRing.h"
#include "tavro/transport/HQSocket.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The process-wide market-data client: the dispatch thread and its thread
// messages, the timers, connect and reconnect, frame handling and the
// status queries behind the library's exports. Exports are called on the
// host's threads; everything else runs on the dispatch thread.
namespace tavro {

// Thread messages of the dispatch thread.
enum ClientMessage : uint32_t {
    kMsgProbe = 4024,
    kMsgConnect = 4025,
    kMsgEnd = 4064,
    kMsgRegister = 4075,
    kMsgUnregister = 4076,
    kMsgWatchChange = 4079,
    kMsgHistory = 4080,
    kMsgRankList = 4081,
    kMsgKnown = 4095,
};

struct ClientOptions {
    ClientIntervals intervals;
    TransportOptions transport;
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
    struct Message {
        uint32_t id = 0;
        int64_t w = 0;
        int64_t l = 0;
        std::shared_ptr<void> payload;
    };
    bool post(Message m);
    void run();
    void handle(Message& m);
    void raise(int32_t code, void* p1, void* p2);

    int connectNow(const CHQConnectSettings* settings);
    int reconnectNow();
    void disconnectNow();
    int Resubscribe();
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

    // The dispatch thread's queue: connection control first, then the rest.
    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::deque<Message> control_;
    std::deque<Message> work_;
    bool queueOpen_ = false;
    std::atomic<bool> threadRunning_{false};
    std::thread thread_;

    std::mutex listMutex_;  // the merged and observer lists handed out
    std::atomic<bool> mergedStale_{true};
    std::unique_ptr<CSymbolArray> mergedList_;
    std::unique_ptr<CSymbolArray> observerList_;
    std::mutex statusMutex_;
    std::string serverText_;

    std::mutex pingMutex_;
    std::condition_variable pinged_;
    uint64_t pingCount_ = 0;

    SubscriptionRegistry subscriptions_;
    HistoryRegistry history_;  // dispatch thread only

    FrameRing ring_;
    std::unique_ptr<CClientTimerQueue> timers_;
    std::unique_ptr<CHQSocket> socket_;
};

// A file name the server may write under etc: a bare, ordinary name.
bool IsSafePushFileName(const std::string& name);

}  // namespace tavro
