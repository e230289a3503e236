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
    struct Waiter;
    struct Worker;
    struct Listener {
        uint64_t id;
        void* key;
        TNimraMessageHandler handler;
    };

    // Connection steps; connectMutex_ is held.
    bool connectLocked(std::vector<std::function<void()>>& events);
    bool openLink(const std::string& address, int32_t& error);
    void closeLink(std::vector<std::function<void()>>& events, int32_t errorCode);
    void fire(std::vector<std::function<void()>>& events);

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

    // Settings of the interface.
    mutable std::mutex settingsMutex_;
    std::string address_, connectedAddress_, sessionId_, userName_, proxyVersion_ = "Direct", proxyServer_;
    std::string authDomain_, authUser_, authPassword_;
    uint16_t port_ = 0, proxyPort_ = 0;
    bool singleLink_ = false, proxyEnabled_ = false;
    int32_t reserved_ = 0;
    uint32_t userId_ = 0;
    bool compressorEnabled_[16] = {};
    bool encoderEnabled_[16] = {};
    std::atomic<bool> autoReconnect_{true};
    std::atomic<int32_t> reconnectIntervalMs_;
    std::atomic<int32_t> reconnectRounds_;
    std::atomic<int64_t> connectTimeMs_{0}, lastReceiveMs_{0}, lastSendMs_{0};

    // The link.
    std::mutex connectMutex_;  // serialises connecting and closing
    mutable std::mutex linkMutex_;
    std::shared_ptr<Link> link_;
    std::atomic<bool> loggedIn_{false};
    std::atomic<bool> wantConnected_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> freed_{false};

    // Outgoing frames, serialised under postMutex_ in counter order.
    std::mutex postMutex_;
    uint16_t asyncSerial_ = 4095;
    uint16_t syncSerial_ = 4095;
    std::mutex sendQueueMutex_;
    std::condition_variable sendCv_;
    std::deque<std::pair<std::shared_ptr<Link>, std::string>> sendQueue_;

    // Synchronous waiters by serial.
    std::mutex waitMutex_;
    std::map<uint16_t, Waiter*> waiters_;

    // Listeners: called one at a time inside this lock.
    std::recursive_mutex listenerMutex_;
    std::vector<Listener> listeners_;
    uint64_t nextListenerId_ = 1;

    // Events.
    std::mutex eventMutex_;
    TNimraNotifyEvent onConnect_, onDisConnect_;
    TNimraSocketErrorEvent onSocketError_;
    TNimraAutoReConnectedEvent onAutoReConnected_;
    TNimraAutoReConnectFailedEvent onAutoReConnectFailed_;
    TNimraSubInfoAvailableEvent onSubInfoAvailable_;

    // Supervisor.
    std::mutex superMutex_;
    std::condition_variable superCv_;
    std::deque<int32_t> pendingErrors_;
    std::shared_ptr<Link> brokenLink_;
    int32_t brokenCode_ = 0;
    bool reconnectRequested_ = false;

    // Subscriptions.
    std::mutex subMutex_;
    std::condition_variable subCv_;
    std::deque<std::function<void()>> subTasks_;
    std::mutex subscribersMutex_;
    std::vector<std::unique_ptr<TNimraSubscriber>> subscribers_;
    uint16_t nextSubNo_ = 0;

    std::vector<std::unique_ptr<Worker>> workers_;
    std::thread sendThread_, supervisorThread_, subscriptionThread_;
};

}  // namespace nimra
