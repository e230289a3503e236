#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "nimraclient/include/NimraClient.h"
#include "platform/thread/Guarded.h"

namespace nimra {

struct TLinkCipherState;

// Intervals and files of the client; tests shorten them.
struct TNimraClientSettings {
    int32_t connectTimeoutMs = 10000;
    // Key agreement, login and subscription answers.
    int32_t answerTimeoutMs = 10000;
    int32_t heartbeatIntervalMs = 30000;
    // A link that hears nothing for this many heartbeat intervals is broken.
    int32_t silentIntervals = 3;
    int32_t reconnectIntervalMs = 15000;
    int32_t reconnectRounds = 3;
    // The server's pinned public key (PEM): an absolute path, or a name
    // looked up under etc/ (the user's copy first, never a pushed file).
    std::string serverKeyFile = "NimraServerKey.pem";
};

class TNimraSubscriber;

// The messaging client. Threads: one send thread, one receive thread per
// link, ACount processing threads (listeners and pushes), a subscription
// thread and a supervisor thread (heartbeats, broken links, reconnection,
// connection events). Free stops and joins them all.
class TNimraClient final : public TZrRefCounted, public IBaseNimraClient {
public:
    explicit TNimraClient(int32_t ACount, TNimraClientSettings settings = {});
    ~TNimraClient() override;

    std::string GetNimraAddress() override;
    void SetNimraAddress(const std::string& Value) override;
    std::string GetConnectedAddress() override;
    std::uint16_t GetNimraPort() override;
    void SetNimraPort(std::uint16_t Value) override;
    void SetSessionId(const std::string& Value) override;
    std::string GetUserID() override;
    void SetUserID(const std::string& Value) override;
    bool GetSingleLink() override;
    void SetSingleLink(bool Value) override;
    bool GetConnected() override;
    std::int32_t GetReserved() override;
    void SetReserved(std::int32_t Value) override;
    bool GetProxyEnabled() override;
    void SetProxyEnabled(bool Value) override;
    std::string GetProxyVersion() override;
    void SetProxyVersion(const std::string& Value) override;
    std::string GetProxyServer() override;
    void SetProxyServer(const std::string& Value) override;
    std::uint16_t GetProxyPort() override;
    void SetProxyPort(std::uint16_t Value) override;
    void SetAuthDomain(const std::string& Value) override;
    void SetAuthUserName(const std::string& Value) override;
    void SetAuthPassword(const std::string& Value) override;
    bool GetAutoReConnect() override;
    void SetAutoReConnect(bool Value) override;
    std::int32_t GetReconnectInterval() override;
    void SetReconnectInterval(std::int32_t Seconds) override;
    std::int32_t GetReconnectRounds() override;
    void SetReconnectRounds(std::int32_t Value) override;
    double GetConnectTime() override;
    double GetLastReceiveTime() override;
    double GetLastSendTime() override;
    bool GetCompressorEnabled(std::int32_t Index) override;
    void SetCompressorEnabled(std::int32_t Index, bool Value) override;
    bool GetEncoderEnabled(std::int32_t Index) override;
    void SetEncoderEnabled(std::int32_t Index, bool Value) override;
    std::string GetNegotiatedKey(std::int32_t Index) override;

    bool Connect(bool MarkBrokenOnFail) override;
    void Disconnect() override;
    bool PostMessage(msgframe::TBaseNimraRequestMessage& Request) override;
    void AddMessageListener(TNimraMessageHandler Handler, void* Key) override;
    void RemoveMessageListener(void* Key) override;
    std::int32_t SendMessage(msgframe::TBaseNimraRequestMessage& Request, std::int32_t TimeoutMs,
                             msgframe::TBaseNimraMessage& Response) override;
    bool SubscribeInfo(std::uint16_t SubscriptionNo, std::uint8_t Kind, ISubscribeTopic* Topic,
                       ISubscribeContent* Content) override;
    bool CancelSubscribeInfo(std::uint16_t SubscriptionNo, std::uint8_t What) override;
    bool CombinedSubscribe() override;
    std::int32_t NetTest(std::int32_t TimeoutMs) override;
    void Free() override;
    ISubscriber* GetSubscriber(std::int32_t Index) override;
    std::int32_t CreateSubscriber(std::uint8_t Kind) override;
    IPublisher* CreatePublisher() override;

    TNimraNotifyEvent GetOnConnect() override;
    void SetOnConnect(TNimraNotifyEvent Value) override;
    TNimraNotifyEvent GetOnDisConnect() override;
    void SetOnDisConnect(TNimraNotifyEvent Value) override;
    TNimraSocketErrorEvent GetOnSocketError() override;
    void SetOnSocketError(TNimraSocketErrorEvent Value) override;
    TNimraAutoReConnectedEvent GetOnAutoReConnected() override;
    void SetOnAutoReConnected(TNimraAutoReConnectedEvent Value) override;
    TNimraAutoReConnectFailedEvent GetOnAutoReConnectFailed() override;
    void SetOnAutoReConnectFailed(TNimraAutoReConnectFailedEvent Value) override;
    TNimraSubInfoAvailableEvent GetOnSubInfoAvailable() override;
    void SetOnSubInfoAvailable(TNimraSubInfoAvailableEvent Value) override;

    // For the subscribers: the next client subscription number (1..10000)
    // and the queue of the subscription thread.
    uint16_t NextSubscriptionNo();
    void QueueSubscriptionTask(std::function<void()> task);
    int32_t ProcessingThreadCount() const { return static_cast<int32_t>(workers_.size()); }

private:
    struct Link;
    struct Worker;
    struct Listener {
        uint64_t id;
        void* key;
        TNimraMessageHandler handler;
    };
    // A synchronous request waiting for the answer of its serial.
    struct WaitSlot {
        std::unique_ptr<msgframe::TBaseNimraMessage> answer;
        bool failed = false;
    };

    // Which lock guards what: each piece of shared state below lives in the
    // platform::Guarded that owns its lock and is reached only through it
    // (see that header), so an access without its lock does not compile. The
    // atomics are single flags and counters read without a lock. Locks are
    // taken in this order, never the other way: the connect turn, then
    // post_, then link_ (then a link's key), then sendQueue_ or waits_.

    // Holding the connect turn: connecting and closing the link run one at
    // a time (a host's Connect, the supervisor's reconnects, Free).
    class ConnectTurn {
    public:
        explicit ConnectTurn(std::mutex& AMutex) : lock_(AMutex) {}

    private:
        std::lock_guard<std::mutex> lock_;
    };

    // The interface's settings and what the login gave.
    struct Options {
        std::string address, connectedAddress, sessionId, userName, proxyVersion = "Direct", proxyServer;
        std::string authDomain, authUser, authPassword;
        uint16_t port = 0, proxyPort = 0;
        bool singleLink = false, proxyEnabled = false;
        int32_t reserved = 0;
        uint32_t userId = 0;
        bool compressorEnabled[16] = {};
        bool encoderEnabled[16] = {};
    };
    // The serial counters; held through a whole enqueue, so frames are
    // serialised and queued in counter order and no link changes under one.
    struct PostState {
        uint16_t asyncSerial = 4095;
        uint16_t syncSerial = 4095;
    };
    struct Listeners {
        std::vector<Listener> items;
        uint64_t nextId = 1;
    };
    struct Events {
        TNimraNotifyEvent onConnect, onDisConnect;
        TNimraSocketErrorEvent onSocketError;
        TNimraAutoReConnectedEvent onAutoReConnected;
        TNimraAutoReConnectFailedEvent onAutoReConnectFailed;
        TNimraSubInfoAvailableEvent onSubInfoAvailable;
    };
    // What the supervisor thread is told; its condition wakes it.
    struct SupervisorState {
        std::deque<int32_t> pendingErrors;
        std::shared_ptr<Link> brokenLink;
        int32_t brokenCode = 0;
        bool reconnectRequested = false;
    };
    struct Subscribers {
        std::vector<std::unique_ptr<TNimraSubscriber>> items;
        uint16_t nextSubNo = 0;
    };

    // Connection steps; the turn proves the connect mutex is held.
    bool connectLocked(const ConnectTurn& turn, std::vector<std::function<void()>>& events);
    bool openLink(const std::string& address, int32_t& error);
    void closeLink(const ConnectTurn& turn, std::vector<std::function<void()>>& events, int32_t errorCode);
    void fire(std::vector<std::function<void()>>& events);
    std::shared_ptr<Link> currentLink();

    bool enqueue(msgframe::TBaseNimraRequestMessage& request, uint16_t serial, bool internal);
    void assignFunctions(msgframe::TBaseNimraMessage& msg, const std::shared_ptr<Link>& link);
    int32_t exchange(msgframe::TBaseNimraRequestMessage& request, int32_t timeoutMs,
                     std::unique_ptr<msgframe::TBaseNimraMessage>& answer, bool internal);
    uint16_t nextSyncSerial();

    void sendLoop();
    void receiveLoop(std::shared_ptr<Link> link);
    void supervisorLoop();
    void subscriptionLoop();
    void workerLoop(Worker& w);
    void dispatch(std::unique_ptr<msgframe::TBaseNimraMessage> msg, const std::shared_ptr<Link>& link);
    void deliverToListeners(msgframe::TBaseNimraMessage& msg);
    void deliverSubInfo(msgframe::TBaseNimraMessage& msg);
    void reportError(int32_t code);  // raised later by the supervisor
    void markBroken(const std::shared_ptr<Link>& link, int32_t code);
    void reconnectLoop();
    bool sleepFor(int64_t ms);  // false when stopping or no longer wanted

    std::string serverPublicKey();

    TNimraClientSettings settings_;

    platform::Guarded<Options> options_;
    std::atomic<bool> autoReconnect_{true};
    std::atomic<int32_t> reconnectIntervalMs_;
    std::atomic<int32_t> reconnectRounds_;
    std::atomic<int64_t> connectTimeMs_{0}, lastReceiveMs_{0}, lastSendMs_{0};

    // The link.
    std::mutex connectMutex_;  // held only by a ConnectTurn
    platform::Guarded<std::shared_ptr<Link>> link_;
    std::atomic<bool> loggedIn_{false};
    std::atomic<bool> wantConnected_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> freed_{false};

    platform::Guarded<PostState> post_;
    // Outgoing frames for the send thread, each with the link it was
    // enciphered for.
    platform::Guarded<std::deque<std::pair<std::shared_ptr<Link>, std::string>>> sendQueue_;
    // Synchronous requests by serial; an answer or a failure wakes them all.
    platform::Guarded<std::map<uint16_t, WaitSlot>> waits_;
    // Called one at a time inside this lock, which a handler may take again.
    platform::Guarded<Listeners, std::recursive_mutex> listeners_;
    platform::Guarded<Events> events_;
    platform::Guarded<SupervisorState> supervisor_;
    // The subscription thread's tasks.
    platform::Guarded<std::deque<std::function<void()>>> subTasks_;
    platform::Guarded<Subscribers> subscribers_;

    std::vector<std::unique_ptr<Worker>> workers_;
    std::thread sendThread_, supervisorThread_, subscriptionThread_;
};

}  // namespace nimra
