#include "shell/uDataManager.h"

#include <algorithm>

#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

std::string shell::DataRequestKey(const TZrDataReq& AReq) {
    // Length-prefixed fields: no choice of texts makes two requests collide.
    std::string s;
    for (const std::string* f : {&AReq.FServerAlias, &AReq.FAction, &AReq.FPostData, &AReq.FPostStream}) {
        s += std::to_string(f->size());
        s += ':';
        s += *f;
    }
    return tools::MD5Encode(s);
}

namespace {

// Takes the subscriber's entries out, and those of subscribers that are gone.
void removeClient(std::vector<core::Weak<IZrSubscriber>>& AList, const IZrSubscriber* ASubscriber) {
    std::erase_if(AList, [&](const core::Weak<IZrSubscriber>& s) { return s.expired() || s.is(ASubscriber); });
}

}  // namespace

// --- TZrDataItem ----------------------------------------------------------------

TZrDataItem::TZrDataItem(std::unique_ptr<TZrDataReq> AReq, std::string AKey)
    : FKey(std::move(AKey)), FDataReq(std::move(AReq)) {}

TZrDataItem::~TZrDataItem() {
    if (FRequestThread.joinable())
        FRequestThread.join();
}

std::size_t TZrDataItem::ClientCount() const {
    return static_cast<std::size_t>(
        std::count_if(FList.begin(), FList.end(), [](const core::Weak<IZrSubscriber>& s) { return !s.expired(); }));
}

bool TZrDataItem::HasClients() {
    std::erase_if(FList, [](const core::Weak<IZrSubscriber>& s) { return s.expired(); });
    return !FList.empty();
}

bool TZrDataItem::IsNeedRefresh(std::int64_t ANowMs) {
    if (FIsGettingData || !HasClients())
        return false;
    if (!FIsDataReady)
        return ANowMs >= FNextRetryTime;
    return FDataReq->FDataType != dtSnapshot && FNextRefreshTime > 0 && ANowMs >= FNextRefreshTime;
}

// --- TZrDataManager ----------------------------------------------------------------

TZrDataManager::TZrDataManager(ZrPtr<IZrCommPool> ACommPool, platform::MsgTarget::Handle AMainThread,
                               const platform::Clock& AClock, shell::TZrDataManagerSettings ASettings)
    : FCommPool(std::move(ACommPool)), FMainThread(std::move(AMainThread)), FClock(AClock), FSettings(ASettings) {
    FRefreshDataThread = std::thread([this] { RefreshLoop(); });
}

TZrDataManager::~TZrDataManager() {
    FWeak.invalidate();
    {
        std::lock_guard lock(FLock);
        FTerminated = true;
    }
    FWake.notify_all();
    if (FRefreshDataThread.joinable())
        FRefreshDataThread.join();
    // The fetches end by themselves (their answers are dropped); wait for them.
    std::vector<ItemPtr> items;
    {
        std::lock_guard lock(FLock);
        items.swap(FData);
    }
    for (const ItemPtr& i : items)
        if (i->FRequestThread.joinable())
            i->FRequestThread.join();
}

void TZrDataManager::SubscribeData(std::unique_ptr<TZrDataReq> ARequestItem, IZrSubscriber* ASubscriber) {
    bool ok = true;
    SubscribeData(std::move(ARequestItem), ASubscriber, ok);
}

void TZrDataManager::SubscribeData(std::unique_ptr<TZrDataReq> ARequestItem, IZrSubscriber* ASubscriber,
                                   bool& AIsSuccess) {
    FMainThreadAffinity.check();
    AIsSuccess = true;
    if (!ARequestItem)
        return;
    const std::string key = shell::DataRequestKey(*ARequestItem);
    ItemPtr item;
    std::shared_ptr<const std::string> ready;
    TZrResponseStatus status = rsSuccess;
    {
        // One hold of the lock from look-up to adding the subscriber: the
        // refresh pass cannot free the item in between.
        std::lock_guard lock(FLock);
        for (const ItemPtr& i : FData)
            if (platform::text::asciiEqualNoCase(i->FKey, key)) {
                item = i;
                break;
            }
        const bool existed = item != nullptr;
        if (!item) {
            item = std::make_shared<TZrDataItem>(std::move(ARequestItem), key);
            if (item->FDataReq->FDataType == dtReal)
                item->FNextRefreshTime = FClock.nowMs();
            FData.push_back(item);
        }
        if (!ASubscriber)
            return;
        // Only living entries count: a new subscriber may have the address
        // of one that was freed.
        item->HasClients();
        if (std::any_of(item->FList.begin(), item->FList.end(), [&](const auto& s) { return s.is(ASubscriber); })) {
            if (existed)
                AIsSuccess = false;
            return;
        }
        item->FList.emplace_back(ASubscriber);
        if (item->FIsDataReady) {
            ready = item->FData;
            status = item->FStatus;
        }
    }
    FWake.notify_all();
    if (ready)
        Deliver(item, ASubscriber, status, ready);
}

void TZrDataManager::UnSubscribeData(const TZrDataReq& ARequestItem, IZrSubscriber* ASubscriber) {
    FMainThreadAffinity.check();
    const std::string key = shell::DataRequestKey(ARequestItem);
    ItemPtr freed;  // freed outside the lock
    std::lock_guard lock(FLock);
    for (auto it = FData.rbegin(); it != FData.rend(); ++it) {
        TZrDataItem& i = **it;
        if (!platform::text::asciiEqualNoCase(i.FKey, key))
            continue;
        removeClient(i.FList, ASubscriber);
        if (!i.FList.empty() || i.FIsGettingData)
            return;  // a running fetch: the pass frees it later
        freed = *it;
        FData.erase(std::next(it).base());
        return;
    }
}

void TZrDataManager::UnSubscribeData(IZrSubscriber* ASubscriber) {
    FMainThreadAffinity.check();
    std::vector<ItemPtr> freed;
    std::lock_guard lock(FLock);
    for (std::size_t k = FData.size(); k-- > 0;) {
        TZrDataItem& i = *FData[k];
        removeClient(i.FList, ASubscriber);
        if (i.FList.empty() && !i.FIsGettingData) {
            freed.push_back(FData[k]);
            FData.erase(FData.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
}

bool TZrDataManager::IsNoRunningThread() {
    std::lock_guard lock(FLock);
    return std::none_of(FData.begin(), FData.end(), [](const ItemPtr& i) { return i->FIsGettingData; });
}

std::size_t TZrDataManager::ItemCount() {
    std::lock_guard lock(FLock);
    return FData.size();
}

void TZrDataManager::RefreshLoop() {
    std::unique_lock lock(FLock);
    while (!FTerminated) {
        FWake.wait_for(lock, std::chrono::milliseconds(FSettings.RefreshPassMs));
        if (FTerminated)
            break;
        lock.unlock();
        RefreshPass();
        ++FPassCount;
        lock.lock();
    }
}

void TZrDataManager::RefreshPass() {
    std::vector<ItemPtr> freed;  // their threads are joined outside the lock
    {
        std::lock_guard lock(FLock);
        const std::int64_t now = FClock.nowMs();
        for (std::size_t k = FData.size(); k-- > 0 && !FTerminated;) {
            const ItemPtr& i = FData[k];
            if (!i->HasClients() && !i->FIsGettingData) {
                freed.push_back(i);
                FData.erase(FData.begin() + static_cast<std::ptrdiff_t>(k));
            } else if (i->IsNeedRefresh(now)) {
                StartRequest(i);
            }
        }
    }
}

// Under the lock.
void TZrDataManager::StartRequest(const ItemPtr& AItem) {
    AItem->FIsGettingData = true;
    if (AItem->FRequestThread.joinable())
        AItem->FRequestThread.join();  // ended long ago
    std::weak_ptr<TZrDataItem> weakItem = AItem;
    AItem->FRequestThread = std::thread(
        [pool = FCommPool, req = *AItem->FDataReq, main = FMainThread, weak = FWeak.ref(), weakItem]() mutable {
            TZrResponseStatus status = rsFailed;
            std::string data;
            try {
                if (pool) {
                    TZrDownloadProgressEvent progress = [main, weak](std::int32_t line, std::int32_t total,
                                                                     std::int32_t received) {
                        main.post(weak, [=](TZrDataManager& m) { m.DoDataReceiving(line, total, received); });
                    };
                    if (req.FIsPost)
                        pool->HTTPPost(&req, {}, status, data, progress);
                    else
                        pool->HTTPGet(&req, {}, status, data, progress);
                }
            } catch (...) {
                status = rsFailed;
            }
            main.post(weak, [weakItem, status, data = std::move(data)](TZrDataManager& m) mutable {
                if (ItemPtr item = weakItem.lock())
                    m.RequestFinished(item, status, std::move(data));
            });
        });
}

void TZrDataManager::RequestFinished(const ItemPtr& AItem, TZrResponseStatus AStatus, std::string AData) {
    FMainThreadAffinity.check();
    std::vector<core::Weak<IZrSubscriber>> subscribers;
    std::shared_ptr<const std::string> data;
    {
        std::lock_guard lock(FLock);
        TZrDataItem& i = *AItem;
        i.FStatus = AStatus;
        const std::int64_t now = FClock.nowMs();
        switch (AStatus) {
            case rsLineBusy:
            case rsTimeout:
            case rsServerError:
                // No answer: fetched again, each retry waiting twice as long.
                i.FIsDataReady = false;
                i.FRetryDelay = i.FRetryDelay == 0 ? FSettings.RetryFirstDelayMs
                                                   : std::min(i.FRetryDelay * 2, FSettings.RetryMaxDelayMs);
                i.FNextRetryTime = now + i.FRetryDelay;
                break;
            default: {
                i.FData = std::make_shared<const std::string>(std::move(AData));
                i.FIsDataReady = true;
                i.FRetryDelay = 0;
                i.FNextRetryTime = 0;
                const std::int64_t interval =
                    static_cast<std::int64_t>(i.FDataReq->FRequestInterval) * FSettings.RequestIntervalUnitMs;
                if (i.FDataReq->FDataType == dtSnapshot || interval <= 0) {
                    i.FNextRefreshTime = 0;  // never again
                } else {
                    // Keep the schedule's phase, but never chase missed periods.
                    i.FNextRefreshTime += interval;
                    if (i.FNextRefreshTime <= now)
                        i.FNextRefreshTime += ((now - i.FNextRefreshTime) / interval + 1) * interval;
                }
                break;
            }
        }
        i.FIsGettingData = false;
        subscribers = i.FList;
        data = i.FData;
    }
    FWake.notify_all();
    for (const core::Weak<IZrSubscriber>& entry : subscribers) {
        // A subscriber may leave, or be freed, while an earlier one is called.
        IZrSubscriber* s = entry.get();
        if (!s)
            continue;
        {
            std::lock_guard lock(FLock);
            if (std::none_of(AItem->FList.begin(), AItem->FList.end(), [&](const auto& e) { return e.is(s); }))
                continue;
        }
        Deliver(AItem, s, AStatus, data);
    }
}

void TZrDataManager::Deliver(const ItemPtr& AItem, IZrSubscriber* ASubscriber, TZrResponseStatus AStatus,
                             const std::shared_ptr<const std::string>& AData) {
    ASubscriber->DoDataReceive(AItem->FDataReq.get(), AStatus, AData ? std::string_view(*AData) : std::string_view());
}

void TZrDataManager::DoDataReceiving(std::int32_t ALineID, std::int32_t ATotal, std::int32_t AReceived) {
    if (ATotal > 0 && FOnReceivingData)
        FOnReceivingData(ALineID, static_cast<std::int32_t>(static_cast<std::int64_t>(AReceived) * 100 / ATotal));
}
