#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/base/ZrInterfacedObject.h"
#include "core/contracts/ICommPool.h"
#include "core/contracts/IPublisher.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "platform/time/Clock.h"

namespace shell {

// Timings of the data manager; tests shorten them.
struct TZrDataManagerSettings {
    std::int64_t RefreshPassMs = 10;            // pause between two refresh passes
    std::int64_t RetryFirstDelayMs = 500;       // first retry after a busy line, time-out or server error
    std::int64_t RetryMaxDelayMs = 60000;       // retries back off up to this
    std::int64_t RequestIntervalUnitMs = 1000;  // a request's FRequestInterval counts seconds
};

// The key of a request: its server alias, action, post text and post
// stream. Requests that differ in any of them never share an answer.
std::string DataRequestKey(const TZrDataReq& AReq);

using TZrReceivingDataEvent = std::function<void(std::int32_t AID, std::int32_t APercent)>;

}  // namespace shell

class TZrDataManager;

// One distinct request with its subscribers and last answer. Its state is
// guarded by the manager's lock.
class TZrDataItem {
public:
    explicit TZrDataItem(std::unique_ptr<TZrDataReq> AReq, std::string AKey);
    ~TZrDataItem();

    const std::string& Key() const { return FKey; }
    const TZrDataReq& DataReq() const { return *FDataReq; }
    // The subscribers that still live.
    std::size_t ClientCount() const;
    bool IsGettingData() const { return FIsGettingData; }
    TZrResponseStatus Status() const { return FStatus; }

private:
    friend class TZrDataManager;
    // Drops the entries of subscribers that are gone; whether any is left.
    bool HasClients();
    bool IsNeedRefresh(std::int64_t ANowMs);

    std::string FKey;
    std::unique_ptr<TZrDataReq> FDataReq;
    bool FIsDataReady = false;
    bool FIsGettingData = false;
    std::int64_t FNextRefreshTime = 0;  // ms of the manager's clock
    std::int64_t FNextRetryTime = 0;
    std::int64_t FRetryDelay = 0;
    // Weak handles: a subscriber freed without withdrawing is skipped, and an
    // item left with none is dropped like one whose subscribers withdrew.
    std::vector<core::Weak<IZrSubscriber>> FList;
    std::thread FRequestThread;
    TZrResponseStatus FStatus = rsFailed;
    std::shared_ptr<const std::string> FData;  // null before the first answer
};

// The publisher: identical requests of several subscribers are fetched once
// and shared; fetches run on threads through the communication pool;
// answers reach the subscribers on the main thread (the owner of the message
// target). Subscribing and unsubscribing happen on the main thread, where the
// manager is made. Subscribers are kept by weak handle (core::Weak): one
// that is destroyed while subscribed receives nothing more.
class TZrDataManager : public TZrInterfacedObject, public IZrPublisher {
public:
    TZrDataManager(ZrPtr<IZrCommPool> ACommPool, platform::MsgTarget::Handle AMainThread,
                   const platform::Clock& AClock = platform::systemClock(),
                   shell::TZrDataManagerSettings ASettings = {});
    // Stops the refresh pass and waits for the running fetches.
    ~TZrDataManager() override;

    void SubscribeData(std::unique_ptr<TZrDataReq> ARequestItem, IZrSubscriber* ASubscriber) override;
    void SubscribeData(std::unique_ptr<TZrDataReq> ARequestItem, IZrSubscriber* ASubscriber, bool& AIsSuccess) override;
    void UnSubscribeData(const TZrDataReq& ARequestItem, IZrSubscriber* ASubscriber) override;
    void UnSubscribeData(IZrSubscriber* ASubscriber) override;

    bool IsNoRunningThread();
    std::size_t ItemCount();
    // Refresh passes run so far (tests wait for passes to go by).
    std::uint64_t PassCount() const { return FPassCount.load(); }
    void SetOnReceivingData(shell::TZrReceivingDataEvent AValue) { FOnReceivingData = std::move(AValue); }

private:
    using ItemPtr = std::shared_ptr<TZrDataItem>;

    void RefreshLoop();
    void RefreshPass();
    void StartRequest(const ItemPtr& AItem);
    void RequestFinished(const ItemPtr& AItem, TZrResponseStatus AStatus, std::string AData);
    void DoDataReceiving(std::int32_t ALineID, std::int32_t ATotal, std::int32_t AReceived);
    static void Deliver(const ItemPtr& AItem, IZrSubscriber* ASubscriber, TZrResponseStatus AStatus,
                        const std::shared_ptr<const std::string>& AData);

    ZrPtr<IZrCommPool> FCommPool;
    platform::MsgTarget::Handle FMainThread;
    const platform::Clock& FClock;
    shell::TZrDataManagerSettings FSettings;
    shell::TZrReceivingDataEvent FOnReceivingData;

    std::mutex FLock;
    std::condition_variable FWake;
    std::vector<ItemPtr> FData;
    bool FTerminated = false;
    std::atomic<std::uint64_t> FPassCount{0};
    std::thread FRefreshDataThread;
    platform::ThreadAffinity FMainThreadAffinity;
    platform::WeakFactory<TZrDataManager> FWeak{this};
};
