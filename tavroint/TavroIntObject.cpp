/*
 * Joins the host program to the process-wide quote client. Client events arrive in OnTavroEvent
 * under gEventLock, HandleEvent copies what it needs out of the client's memory, and the work is
 * posted through FTarget, which carries the host's executor; the login handler is the exception
 * and runs inside the event. The Do... methods then call the host's callback and observers through
 * guarded. Requests go the other way: they are sent to the client, and those for a top-eight or
 * rank list are kept in FPending under the packet id until DoAnswer matches the answer or the
 * ranking poll finds them expired. FLock guards settings, handlers, observers and pending
 * requests, and is released before the host is called.
 */
#include "tavroint/TavroIntObject.h"

#include "core/log/AppLogs.h"
#include "platform/text/Text.h"
#include "tavro/DecodedPacket.h"
#include "tavroint/Packages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

namespace tavroint {

namespace {

// The live object, reached by the client's event callback on its dispatch
// thread. Cleared first when the object goes.
std::mutex gEventLock;
// A plain pointer that holds no reference, so it does not keep the object alive; the destructor
// clears it.
TTavroInt* gLive = nullptr;
// The mode the library was first opened in, and the host's loop.
bool gOpened = false;
// Means something once gOpened is true. Neither is reset when the object goes, so the first mode
// holds for the rest of the process.
TTavroMode gMode = TTavroMode::Data;
platform::HostPostFn gHostPost = nullptr;
void* gHostContext = nullptr;
TTavroIntTimings gTimings;  // under gEventLock

// Atomic rather than guarded by gEventLock, so that Log can run while that lock is held, as it is
// when a login handler throws.
std::atomic<TTavroIntLog> gLog{nullptr};

// The lock is held for the whole of HandleEvent. The destructor takes the same lock to clear
// gLive, so it waits for a running event and no later one reaches the dying object.
void OnTavroEvent(std::int32_t code, void* p1, void* p2) {
    std::lock_guard lock(gEventLock);
    if (gLive)
        gLive->HandleEvent(code, p1, p2);
}

// Runs one call into the host; what it throws is logged and goes no
// further, so the next call still happens.
template <class F>
void guarded(const char* what, F&& call) {
    try {
        call();
    } catch (...) {
        // Must stay inside the catch block, because LogCurrentException rethrows the exception
        // being handled to read its text.
        LogCurrentException(what);
    }
}

}  // namespace

// Replaces a null Clock with the system clock, because the constructor of TTavroInt dereferences
// the pointer.
void SetTimings(const TTavroIntTimings& ATimings) {
    std::lock_guard lock(gEventLock);
    gTimings = ATimings;
    if (!gTimings.Clock)
        gTimings.Clock = &platform::systemClock();
}

void SetLog(TTavroIntLog ALog) { gLog = ALog; }

void Log(const std::string& AText) {
    // Loaded once, so that the pointer tested is the one called even if SetLog changes it
    // meanwhile. A log function that is set takes the text instead of the application log.
    if (TTavroIntLog log = gLog.load()) {
        log(AText);
        return;
    }
    try {
        AppLog::AppLine(AText);
    } catch (...) {
        // The log folder cannot be written: the error still shows somewhere.
        std::fprintf(stderr, "%s\n", AText.c_str());
    }
}

void LogCurrentException(const char* AWhat) {
    try {
        // Rethrows the exception in flight to sort it by type. With none being handled, this
        // statement would end the process, so call the function from a catch block.
        throw;
    } catch (const std::exception& e) {
        Log(std::string("TavroInt: ") + AWhat + ": " + e.what());
    } catch (...) {
        Log(std::string("TavroInt: ") + AWhat + ": unknown exception");
    }
}

// The switch wins over the type: with AUseProxy false the result is 0 whatever the type says.
// Names are compared exactly, so "Socks5" gives 5 while "socks5" falls through to 1.
std::int32_t ProxyKind(bool AUseProxy, const std::string& AProxyType) {
    if (!AUseProxy)
        return 0;
    if (AProxyType == "Socks4")
        return 3;
    if (AProxyType == "Socks4A")
        return 4;
    if (AProxyType == "Socks5")
        return 5;
    return 1;  // "NoSocks": HTTP CONNECT
}

// Turns the comma-separated server list into the client's fixed-size record. With port "80", the
// address "a,b:9," becomes "a:80,b:9" and a count of 2: the first host gets the port, the second
// keeps its own, and the empty piece after the last comma is skipped. The caller holds FLock when
// it passes the shared settings.
ConnectInfo MakeConnectInfo(const TTavroSettings& ASettings) {
    ConnectInfo info{};
    std::string servers;
    std::int32_t count = 0;
    std::size_t start = 0;
    const std::string port(platform::text::trim(ASettings.ServerPort));
    // The test includes equality: after a trailing comma start equals the size, and substr then
    // gives an empty piece instead of throwing. The next start is one past the size and ends the
    // loop.
    while (start <= ASettings.ServerAddress.size()) {
        std::size_t end = ASettings.ServerAddress.find(',', start);
        if (end == std::string::npos)
            end = ASettings.ServerAddress.size();
        std::string host(platform::text::trim(std::string_view(ASettings.ServerAddress).substr(start, end - start)));
        if (!host.empty()) {
            if (!port.empty() && host.find(':') == std::string::npos)
                host += ':' + port;
            // A host that no longer fits is left out whole, never cut.
            const std::string candidate = servers + (servers.empty() ? "" : ",") + host;
            // The length is measured in the encoding the field uses, not in UTF-8 bytes, and must
            // be strictly smaller to leave room for the closing zero. The loop goes on after a
            // host that does not fit, so a later, shorter one may still get in.
            if (platform::text::cp936Length(candidate) < sizeof info.servers) {
                servers = candidate;
                ++count;
            }
        }
        start = end + 1;
    }
    info.serverCount = count;
    PutField(info.servers, servers);
    info.clientType = ASettings.ClientType;
    // Rights beyond the capacity of info.ids are dropped, and idCount states the number really
    // copied.
    const std::size_t ids = std::min(ASettings.MarketRights.size(), std::size(info.ids));
    info.idCount = static_cast<std::int32_t>(ids);
    std::copy_n(ASettings.MarketRights.begin(), ids, info.ids);
    PutField(info.user, ASettings.UserName);
    info.proxyKind = ProxyKind(ASettings.UseProxy, ASettings.ProxyType);
    PutField(info.proxyHost, ASettings.ProxyServer);
    PutField(info.proxyPort, ASettings.ProxyPort);
    PutField(info.proxyUser, ASettings.ProxyUserName);
    PutField(info.proxyPassword, ASettings.ProxyPassword);
    PutField(info.proxyDomain, ASettings.ProxyDomain);
    info.autoReconnect = ASettings.AutoReconnect ? 1 : 0;
    return info;
}

// Returns the live object if there is one, so callers share it, and otherwise creates it. Once
// opened in one mode, a request for the other gets a null pointer, even after the first object has
// gone.
ZrPtr<ITavro> OpenTavro(TTavroMode AMode) {
    std::unique_lock lock(gEventLock);
    if (gOpened && gMode != AMode)
        return nullptr;
    gOpened = true;
    gMode = AMode;
    if (gLive)
        return ZrPtr<ITavro>(gLive);
    auto* object = new TTavroInt(AMode, gTimings);
    ZrPtr<ITavro> created(object);
    gLive = object;
    // Set before the lock is released, so that the first event to reach the new object finds the
    // host's loop already in place.
    gLive->Target().setHostExecutor(gHostPost, gHostContext);
    // Released before Initialize: OnTavroEvent takes this non-recursive lock, so an event awaited
    // inside that call would otherwise block for good.
    lock.unlock();
    // The client is initialised once per process; a second call answers -1
    // and keeps the callback, which reaches whichever object is live.
    ::Initialize(&OnTavroEvent, nullptr);
    return created;
}

// The executor is remembered for objects created later and also handed to the live one, so it may
// be set before or after OpenTavro.
void SetHostExecutor(platform::HostPostFn APost, void* AContext) {
    std::lock_guard lock(gEventLock);
    gHostPost = APost;
    gHostContext = AContext;
    if (gLive)
        gLive->Target().setHostExecutor(APost, AContext);
}

TTavroInt::TTavroInt(TTavroMode AMode, const TTavroIntTimings& ATimings)
    : FMode(AMode), FTimings(ATimings), FTimers(std::make_unique<platform::TimerQueue>(*ATimings.Clock)) {
    // Both periodic messages are posted only while the last one has not
    // run yet, so a host that is busy never finds a pile of them.
    FTimers->schedulePeriodic(std::max<std::int64_t>(FTimings.RankingPoll.count(), 1), [this] {
        // exchange returns the old flag, so a post happens only on the change from false to true.
        // DoRankingPoll sets it back to false when it starts.
        if (!FPollQueued.exchange(true))
            FTarget.post([this] { DoRankingPoll(); });
    });
    // A period of zero or less is raised to 1. Status 0 marks this periodic refresh; 1 reports a
    // change of the link and -1 a failed attempt.
    FTimers->schedulePeriodic(std::max<std::int64_t>(FTimings.LEDRefresh.count(), 1),
                              [this] { FTarget.post([this] { DoLEDChanged(0); }); });
}

TTavroInt::~TTavroInt() {
    {
        // Comes first, so that events are cut off before the timers and the link are taken down.
        // The comparison leaves a different live object registered.
        std::lock_guard lock(gEventLock);
        if (gLive == this)
            gLive = nullptr;
    }
    // Done by hand here because the timer callbacks use this object, and its other members still
    // exist at this point.
    FTimers.reset();
    ::DisConnect();
}

// Runs on the client's dispatch thread. The data behind the pointers is read during the call, so
// what later work needs is copied into shared holders before it is posted.
void TTavroInt::HandleEvent(std::int32_t ACode, void* AP1, void* AP2) {
    switch (ACode) {
        case TAVRO_EV_DATA:
            // Announces the packet id for the event that follows. With id 7 here and then a rank
            // list (34), DoAnswer gets 7 and the stored id goes back to 0, so a later event cannot
            // reuse it.
            FLastPacketId = AP2 ? *static_cast<const std::uint32_t*>(AP2) : 0;
            break;
        case TAVRO_EV_RESPONSE: {
            if (!AP1 || !AP2)
                break;
            const std::int32_t err = *static_cast<const std::int32_t*>(AP1);
            const auto id = static_cast<std::uint32_t>(*static_cast<const std::int32_t*>(AP2));
            FTarget.post([this, err, id] { DoReqResponse(err, id); });
            break;
        }
        case 80: {
            // The server's answer to the login, which the client has decoded.
            // Held while the handler runs: once the host has replaced or
            // removed it, the old handler is not running any more.
            std::lock_guard call(FLoginCall);
            TTavroLoginEvent login;
            {
                std::lock_guard lock(FLock);
                // Copied under FLock and called after its release, so the handler can read or
                // change settings that need the same lock.
                login = FOnLogin;
            }
            // Called directly, so the client waits until the host has returned. gEventLock is held
            // here, so the handler must not call OpenTavro, SetTimings or SetHostExecutor, nor
            // drop the last reference to this object.
            if (login)
                guarded("OnLogin", [&] { login(this); });
            FLastPacketId = 0;
            break;
        }
        case TAVRO_EV_CONNECTED:
            OnLinkUp(false);
            break;
        case TAVRO_EV_RECONNECTED:
            OnLinkUp(true);
            break;
        case TAVRO_EV_LINK_LOST:
            OnLinkDown(false);
            break;
        case TAVRO_EV_CONNECT_FAILED:
        case TAVRO_EV_PROXY_FAILED:
            OnLinkDown(true);
            break;
        case TAVRO_EV_ALREADY_FLOWING: {
            // Codes an observer subscribed whose data already flows: the host
            // fills them from what it holds.
            auto symbols = std::make_shared<TZrSymbolDataDynArray>(SymbolsOf(static_cast<tavro::CSymbolArray*>(AP1)));
            if (!symbols->empty())
                FTarget.post([this, symbols] { DoNotifyNewData(*symbols); });
            break;
        }
        case 48: {
            if (!AP2)
                break;
            const auto* text = static_cast<const char*>(AP2);
            // Copies the bytes up to the first zero, which is left out of the vector.
            auto bytes = std::make_shared<std::vector<std::uint8_t>>(text, text + std::strlen(text));
            FLastPacketId = 0;
            FTarget.post([this, bytes] { DoSaveRawData(*bytes); });
            break;
        }
        case 9:
        case 34:
        case 46: {
            auto answer = std::make_shared<std::optional<TRequestAnswer>>(BuildAnswer(ACode, AP2));
            if (!*answer)
                break;
            const std::uint32_t id = std::exchange(FLastPacketId, 0);
            FTarget.post([this, answer, id] { DoAnswer(id, **answer); });
            break;
        }
        default: {
            // Other event codes are tried as quote messages. A code that yields no package ends
            // here without a post.
            auto packages = std::make_shared<std::vector<TPackage>>(
                BuildPackages(ACode, static_cast<const tavro::CDecodedPacket*>(AP2)));
            if (packages->empty())
                break;
            const std::uint32_t id = std::exchange(FLastPacketId, 0);
            FTarget.post([this, packages, id] { DoDeliverPackages(*packages, id); });
            break;
        }
    }
}

void TTavroInt::OnLinkUp(bool AReconnectedByClient) {
    FLinkUp = true;
    bool stale = false;
    {
        std::lock_guard lock(FLock);
        // Looks at the settings only when the client reconnected by itself; a link made through
        // Connect took its settings at that moment.
        stale = AReconnectedByClient && FSettingsChanged;
    }
    FTarget.post([this] { DoLEDChanged(1); });
    // The client reconnected by itself with the settings of the last
    // connect; the host has changed them since, so they take over now.
    if (stale)
        FTarget.post([this] {
            // Asked again when the post runs, because the host may have called Disconnect since it
            // was queued.
            if (FWantLink)
                Connect();
        });
}

void TTavroInt::OnLinkDown(bool AAttemptFailed) {
    // exchange lets one event report the loss. If the link drops and a reconnect then fails, the
    // first event sees true and calls DoDisconnected, while the second sees false and gives just
    // status -1.
    const bool wasUp = FLinkUp.exchange(false);
    FTarget.post([this, wasUp, AAttemptFailed] {
        if (wasUp) {
            DoLEDChanged(1);
            DoDisconnected();
        }
        // A failed attempt gets a status of its own, so that the host can
        // choose other servers before the next one.
        if (AAttemptFailed)
            DoLEDChanged(-1);
        ScheduleRetry();
    });
}

void TTavroInt::ScheduleRetry() {
    std::lock_guard lock(FLock);
    // A non-zero FRetryTimer means a retry is already waiting, so repeated failures do not stack
    // up timers.
    if (!FSettings.AutoReconnect || !FWantLink || FRetryTimer != 0)
        return;
    FRetryTimer =
        FTimers->scheduleOnce(FTimings.ReconnectRetry.count(), [this] { FTarget.post([this] { DoRetryConnect(); }); });
}

void TTavroInt::DoRetryConnect() {
    {
        std::lock_guard lock(FLock);
        // Cleared before Connect, since ScheduleRetry refuses to start a timer while the id is
        // set; otherwise a second failure would end the retries.
        FRetryTimer = 0;
    }
    // The link may have come back, or the host may have given it up, while the timer or its post
    // was waiting.
    if (FWantLink && !FLinkUp)
        Connect();
}

// Returns a holding pointer, so the callback stays alive during a call even if SetCallBack
// replaces it meanwhile.
ZrPtr<ICallBack> TTavroInt::CallBack() {
    std::lock_guard lock(FLock);
    return FCallBack;
}

// Callers loop over the copy, so an observer may attach or detach from within its own call without
// upsetting the loop. One detached during a pass can still be called until that pass ends.
std::vector<ZrPtr<IZrObserver>> TTavroInt::ObserverSnapshot() {
    std::lock_guard lock(FLock);
    return FObservers;
}

void TTavroInt::DoDeliverPackages(const std::vector<TPackage>& APackages, std::uint32_t ARequestId) {
    const ZrPtr<ICallBack> callback = CallBack();
    const std::vector<ZrPtr<IZrObserver>> observers = ObserverSnapshot();
    for (const TPackage& package : APackages) {
        // The host stores the package before observers are told, so an Update that reads the
        // host's data finds the new values. Each call is guarded on its own, so one that throws
        // does not cost the others theirs.
        if (callback)
            guarded("SaveTavroData", [&] { callback->SaveTavroData(package.Data); });
        for (const ZrPtr<IZrObserver>& observer : observers)
            guarded("Update", [&] {
                if (observer->IsNeedUpdate(package.Desc))
                    observer->Update();
            });
    }
    // The answer to a request the host numbered.
    if (ARequestId != 0)
        DoReqResponse(0, ARequestId);
}

void TTavroInt::DoReqResponse(std::int32_t AErrCode, std::uint32_t AReqID) {
    if (const ZrPtr<ICallBack> callback = CallBack())
        guarded("NotifyReqResponse", [&] { callback->NotifyReqResponse(AErrCode, AReqID); });
}

void TTavroInt::DoNotifyNewData(const TZrSymbolDataDynArray& ASymbols) {
    if (const ZrPtr<ICallBack> callback = CallBack())
        guarded("NotifyNewData", [&] { callback->NotifyNewData(nullptr, ASymbols); });
}

void TTavroInt::DoSaveRawData(const std::vector<std::uint8_t>& AData) {
    if (const ZrPtr<ICallBack> callback = CallBack())
        guarded("SaveRawData", [&] { callback->SaveRawData(AData); });
}

void TTavroInt::DoLEDChanged(std::int32_t AStatus) {
    TTavroLEDChanged cb;
    void* data;
    {
        std::lock_guard lock(FLock);
        // Callback and data are copied under one lock, so a call cannot pair a new function with
        // the old data.
        cb = FOnLEDChanged;
        data = FLEDData;
    }
    if (cb)
        guarded("OnLEDChanged", [&] { cb(data, this, AStatus); });
}

void TTavroInt::DoDisconnected() {
    TTavroNotifyEvent handler;
    {
        std::lock_guard lock(FLock);
        handler = FOnDisconnected;
    }
    if (handler)
        guarded("OnDisconnected", [&] { handler(this); });
}

// A setter changes just the stored settings; the client sees them at the next Connect.
// FSettingsChanged is set even when the value is the same, and makes OnLinkUp connect again after
// a reconnect by the client.
#define TAVRO_SETTER(Name, Type, Field) \
    void TTavroInt::Name(Type AValue) { \
        std::lock_guard lock(FLock);    \
        FSettings.Field = AValue;       \
        FSettingsChanged = true;        \
    }
TAVRO_SETTER(SetServerAddress, const std::string&, ServerAddress)
TAVRO_SETTER(SetServerPort, const std::string&, ServerPort)
TAVRO_SETTER(SetUserName, const std::string&, UserName)
TAVRO_SETTER(SetMarketRights, const std::vector<std::int32_t>&, MarketRights)
TAVRO_SETTER(SetUseProxy, bool, UseProxy)
TAVRO_SETTER(SetProxyServer, const std::string&, ProxyServer)
TAVRO_SETTER(SetProxyPort, const std::string&, ProxyPort)
TAVRO_SETTER(SetProxyPassword, const std::string&, ProxyPassword)
TAVRO_SETTER(SetProxyDomain, const std::string&, ProxyDomain)
TAVRO_SETTER(SetProxyUserName, const std::string&, ProxyUserName)
TAVRO_SETTER(SetProxyType, const std::string&, ProxyType)
TAVRO_SETTER(SetClientType, std::int32_t, ClientType)
TAVRO_SETTER(SetAutoReconnect, bool, AutoReconnect)
#undef TAVRO_SETTER

std::string TTavroInt::GetServerAddress() {
    std::lock_guard lock(FLock);
    return FSettings.ServerAddress;
}

std::string TTavroInt::GetServerPort() {
    std::lock_guard lock(FLock);
    return FSettings.ServerPort;
}

void TTavroInt::Connect() {
    ConnectInfo info;
    {
        std::lock_guard lock(FLock);
        info = MakeConnectInfo(FSettings);
        // Cleared under the same lock as the copy, so a setter that runs just afterwards marks its
        // change as not yet sent.
        FSettingsChanged = false;
    }
    // Set before the call, so that a failure reported straight away still finds the link wanted
    // and gets a retry.
    FWantLink = true;
    ::Connect(&info);
}

void TTavroInt::Disconnect() {
    // Comes first: a retry or reconnect already posted checks this flag and then does nothing,
    // even when it is too late to cancel the timer.
    FWantLink = false;
    platform::TimerQueue::TimerId retry;
    {
        std::lock_guard lock(FLock);
        // Taken out under the lock and cancelled after its release; zero means no retry was
        // waiting.
        retry = std::exchange(FRetryTimer, 0);
    }
    if (retry)
        FTimers->cancel(retry);
    ::DisConnect();
    // The client reports no event for a link its host closes.
    if (FLinkUp.exchange(false))
        FTarget.post([this] { DoLEDChanged(1); });
}

// Asks the client itself and not FLinkUp, which follows the events.
bool TTavroInt::IsConnected() { return ::GetTavroStatus(TAVRO_STATUS_CONNECTED, nullptr) == 1; }

void TTavroInt::SetOnDisconnected(TTavroNotifyEvent AHandler) {
    std::lock_guard lock(FLock);
    FOnDisconnected = std::move(AHandler);
}

void TTavroInt::SetOnLogin(TTavroLoginEvent AHandler) {
    // Waits for a running login handler to finish before replacing it. The order, FLoginCall and
    // then FLock, is that of the login event; reversing it here could deadlock the two.
    std::lock_guard call(FLoginCall);
    std::lock_guard lock(FLock);
    FOnLogin = std::move(AHandler);
}

TTavroLoginEvent TTavroInt::GetOnLogin() {
    std::lock_guard lock(FLock);
    return FOnLogin;
}

void TTavroInt::SetOnLEDChanged(TTavroLEDChanged ACallback, void* AData) {
    std::lock_guard lock(FLock);
    FOnLEDChanged = ACallback;
    FLEDData = AData;
}

void TTavroInt::SetCallBack(ICallBack* ACallBack) {
    std::lock_guard lock(FLock);
    FCallBack = ACallBack;
}

ICallBack* TTavroInt::GetCallBack() {
    std::lock_guard lock(FLock);
    // A bare pointer that keeps nothing alive; the methods here that call the host use CallBack()
    // instead.
    return FCallBack.get();
}

// May be called again for an attached observer: it is not added twice, and its watch list is read
// and sent anew. The observer's own methods are called outside FLock.
void TTavroInt::AttachObserver(IZrObserver* AObserver) {
    if (!AObserver)
        return;
    {
        std::lock_guard lock(FLock);
        if (std::none_of(FObservers.begin(), FObservers.end(),
                         [&](const ZrPtr<IZrObserver>& o) { return o.get() == AObserver; }))
            FObservers.emplace_back(AObserver);
    }
    std::vector<WatchItem> items;
    const std::int32_t count = AObserver->GetSymbolCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const TZrSymbolData symbol = AObserver->GetSymbol(i);
        WatchItem item{};
        PutField(item.code, symbol.FZelmCode);
        // A page's codes watch the same fields: room for all at the first.
        if (items.empty())
            items.reserve(static_cast<std::size_t>(count) * symbol.FItemArray.size());
        for (const std::int32_t id : symbol.FItemArray) {
            if (id < 0 || id > 0xFFFF)
                continue;  // not a field id the wire can carry
            // The list is flat, with one item for each pair of code and field: two codes that both
            // watch fields 5 and 10 give four items.
            item.itemId = static_cast<std::uint16_t>(id);
            items.push_back(item);
        }
    }
    // The observer's address is its key at the client. DetachObserver and GetWatchList form the
    // same key to find the registration again.
    const auto key = reinterpret_cast<intptr_t>(AObserver);
    ::Register(key, 0);
    // Replaces what the observer watched before.
    ::SetWatchList(key, items.data(), static_cast<std::int32_t>(items.size()), 0);
}

void TTavroInt::DetachObserver(IZrObserver* AObserver) {
    if (!AObserver)
        return;
    ZrPtr<IZrObserver> held;  // released outside the lock
    {
        std::lock_guard lock(FLock);
        auto it = std::find_if(FObservers.begin(), FObservers.end(),
                               [&](const ZrPtr<IZrObserver>& o) { return o.get() == AObserver; });
        // An observer that is not attached is left alone, and the client is not asked to
        // unregister it.
        if (it == FObservers.end())
            return;
        // Moved out before the erase, so that held still has a reference when the pending requests
        // drop theirs. The observer is therefore not destroyed under FLock.
        held = std::move(*it);
        FObservers.erase(it);
        // Its late answers are dropped.
        std::erase_if(FPending, [&](const auto& p) { return p.second.Observer.get() == AObserver; });
    }
    ::UnRegister(reinterpret_cast<intptr_t>(AObserver));
}

// Merges the observers' lists by code, in the order first met. If one watches fields 1 and 2 of a
// code and another fields 2 and 3 of it, the result has that code once with 1, 2 and 3.
TZrSymbolDataDynArray TTavroInt::GetWatchList() {
    TZrSymbolDataDynArray result;
    for (const ZrPtr<IZrObserver>& observer : ObserverSnapshot()) {
        tavro::CSymbolArray* list = ::GetWatchList(reinterpret_cast<intptr_t>(observer.get()));
        for (TZrSymbolData& symbol : SymbolsOf(list)) {
            auto same = std::find_if(result.begin(), result.end(),
                                     [&](const TZrSymbolData& s) { return s.FZelmCode == symbol.FZelmCode; });
            if (same == result.end()) {
                result.push_back(std::move(symbol));
                continue;
            }
            for (const std::int32_t id : symbol.FItemArray)
                if (std::find(same->FItemArray.begin(), same->FItemArray.end(), id) == same->FItemArray.end())
                    same->FItemArray.push_back(id);
        }
    }
    return result;
}

// Returns the id the client gave the request, or 0 for a null observer or a request the client did
// not accept.
std::int32_t TTavroInt::RequestHisData(IZrObserver* AObserver) {
    if (!AObserver)
        return 0;
    const TZrQERequest request = AObserver->GetQERequests();
    static_assert(sizeof(TZrQERequest) == sizeof(HisDataInfo));
    HisDataInfo info;
    // Copies the request as raw bytes, so the two structures must agree field by field; the
    // assertion above checks just their size.
    std::memcpy(&info, &request, sizeof info);
    // Forces an end on the code, which the observer may have filled to the last byte.
    info.code[sizeof info.code - 1] = '\0';
    std::int32_t id = 0;
    if (::AsyncGetHisData(&info, &id) != TAVRO_OK)
        return 0;
    return id;
}

// Sends one history request for each condition of each code: two codes with three conditions make
// six. The ids are not handed back to the caller.
void TTavroInt::RequestInitCondition(IZrObserver* AObserver) {
    if (!AObserver)
        return;
    for (const hqcalc::TZrSymbolInitCondition& symbol : AObserver->GetInitCondition()) {
        for (const hqcalc::TZrInitCondition& condition : symbol.FInitCondition) {
            // Fresh and zeroed for each request, so no value carries over from the one before.
            HisDataInfo info{};
            PutField(info.code, symbol.FZelmCode);
            info.hisKind = condition.FDataType;
            info.period = condition.FPeriod;
            info.start = condition.FFrom;
            info.end = condition.FTo;
            std::int32_t id = 0;
            ::AsyncGetHisData(&info, &id);
        }
    }
}

// Asks the host who the user is and how the sector is made up. Read-only is tested first and wins
// over modified; codes are collected just for a modified sector. Without a callback the defaults
// are returned.
TTavroInt::TMembers TTavroInt::MembersOf(const std::string& ASectorName) {
    TMembers members;
    const ZrPtr<ICallBack> callback = CallBack();
    if (!callback)
        return members;
    members.UserId = callback->GetTavroUserID();
    members.BondPriceType = callback->GetBondPriceType();
    if (callback->IsReadOnly(ASectorName)) {
        members.Mode = 1;
    } else if (callback->IsModified(ASectorName)) {
        members.Mode = 2;
        const std::int32_t total = callback->GetMemberTotal(ASectorName);
        for (std::int32_t i = 0; i < total; ++i) {
            // One byte longer than a code, to hold the closing zero. PutField converts the text,
            // so Codes holds the bytes the client expects and not UTF-8.
            char code[hqcalc::kZelmCodeSize + 1];
            PutField(code, callback->GetMember(ASectorName, i));
            members.Codes.emplace_back(code);
        }
    }
    // Pointers are taken once the list is complete, because adding a code can move the earlier
    // strings. They point into this object's own Codes, so a copy of it would still point at the
    // strings of the original.
    for (const std::string& code : members.Codes)
        members.Pointers.push_back(code.c_str());
    return members;
}

// Remembers who asked, under the packet id that the answer will carry. An id of zero or less means
// there is no answer to wait for, and the asker is not held.
void TTavroInt::AddPending(std::int32_t APacketId, TPending APending) {
    if (APacketId <= 0)
        return;
    // With the clock at 1000 and a lifetime of 5000 the entry expires at 6000, and the first
    // ranking poll at or after that moment removes it.
    APending.ExpiresMs = FTimings.Clock->nowMs() + FTimings.AnswerLifetime.count();
    std::lock_guard lock(FLock);
    FPending[static_cast<std::uint32_t>(APacketId)] = std::move(APending);
}

void TTavroInt::RequestRangedRankList(IZrObserver* AObserver, const std::string& ASectorName, std::int32_t ASortItemID,
                                      std::int32_t AStartTime, std::int32_t AEndTime) {
    if (!AObserver)
        return;
    RangedRankStatusRecord record{};
    PutField(record.sectorName, ASectorName);
    record.sortIndex = ASortItemID;
    record.startTime = AStartTime;
    record.endTime = AEndTime;
    // The status call returns the packet id. The 46 is the answer type DoAnswer requires, and the
    // entry holds the observer until it is answered, detached or expired.
    AddPending(::GetTavroStatus(TAVRO_STATUS_RANGED_RANK, &record), {46, ZrPtr<IZrObserver>(AObserver), nullptr, {}});
}

void TTavroInt::RequestTop8Data(IZrTop8* ATop8) {
    if (!ATop8)
        return;
    const std::string sector = ATop8->GetSectorName();
    // Must live until the status call has returned, since the record points at its strings.
    TMembers members = MembersOf(sector);
    Top8StatusRecord record{};
    PutField(record.sectorName, sector);
    PutField(record.userId, members.UserId);
    record.memberMode = members.Mode;
    record.memberCount = static_cast<std::int32_t>(members.Pointers.size());
    // Null for an empty list, so the pointer and a count of zero agree.
    record.members = members.Pointers.empty() ? nullptr : members.Pointers.data();
    AddPending(::GetTavroStatus(TAVRO_STATUS_TOP8, &record), {9, nullptr, ZrPtr<IZrTop8>(ATop8), {}});
}

void TTavroInt::DoAnswer(std::uint32_t APacketId, const TRequestAnswer& AAnswer) {
    TPending pending;
    {
        std::lock_guard lock(FLock);
        auto it = FPending.find(APacketId);
        // An answer nobody asked for (or one whose asker is gone) is dropped.
        if (it == FPending.end() || it->second.Type != AAnswer.Type)
            return;
        // Moved out and erased before the asker is called, so an id is answered once and the asker
        // can send a new request without meeting FLock. An answer of the wrong type returns
        // earlier and leaves the entry waiting.
        pending = std::move(it->second);
        FPending.erase(it);
    }
    guarded("answer", [&] {
        if (AAnswer.Type == 9 && pending.Top8)
            pending.Top8->FillData(AAnswer.Chart);
        else if (AAnswer.Type == 34 && pending.Observer) {
            // A list of the sector the observer showed when it asked, which
            // it may have left since.
            const TZrObserverRankingCondition now = pending.Observer->GetRankingCondition();
            // If the observer asked for sector A and now shows B, the list for A is dropped. Both
            // names come from FieldText, so they compare in the same encoding.
            if (FieldText(now.FSectorName, sizeof now.FSectorName) == pending.Sector)
                pending.Observer->SetRankingList(AAnswer.Codes);
        } else if (AAnswer.Type == 46 && pending.Observer)
            pending.Observer->SetStrongStocks(AAnswer.Quotes);
    });
}

// Brings the next poll forward instead of waiting for the timer. Observers are still asked whether
// they need a new list.
void TTavroInt::WakeRankingPoll() {
    // As the poll's timer does: at most one poll waits in the queue.
    if (!FPollQueued.exchange(true))
        FTarget.post([this] { DoRankingPoll(); });
}

void TTavroInt::DoRankingPoll() {
    // Cleared at the start, so a wake-up that comes while this poll is running queues another and
    // is not lost.
    FPollQueued = false;
    {
        // Requests the server never answered hold their askers no longer.
        std::vector<TPending> expired;
        // Declared after expired, so it is destroyed first: the lock is free by the time the
        // expired askers are released, and their destructors may call back into this object.
        std::lock_guard lock(FLock);
        const std::int64_t now = FTimings.Clock->nowMs();
        for (auto it = FPending.begin(); it != FPending.end();) {
            if (it->second.ExpiresMs <= now) {
                expired.push_back(std::move(it->second));
                it = FPending.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Stands after the clean-up, so old requests are let go even while the link is down.
    if (!IsConnected())
        return;
    for (const ZrPtr<IZrObserver>& observer : ObserverSnapshot()) {
        guarded("ranking poll", [&] {
            if (!observer->IsNeedRefreshRankingList())
                return;
            const TZrObserverRankingCondition condition = observer->GetRankingCondition();
            const std::string sector = FieldText(condition.FSectorName, sizeof condition.FSectorName);
            if (sector.empty())
                return;
            // Lives to the end of this call, because info.members points into it while the request
            // is being made.
            TMembers members = MembersOf(sector);
            RankListInfo info{};
            PutField(info.text, sector);
            PutField(info.userId, members.UserId);
            info.memberMode = members.Mode;
            info.kind = 0;
            info.bondPriceType = members.BondPriceType;
            info.sortItemId = condition.FSortItemID;
            info.sortDirection = condition.FSortDirection;
            info.memberCount = static_cast<std::int32_t>(members.Pointers.size());
            info.members = members.Pointers.empty() ? nullptr : members.Pointers.data();
            std::int32_t id = 0;
            // Remembered only when the client took the request. The sector goes with it, so that
            // DoAnswer can tell whether the observer has moved on.
            if (::AsyncGetRankList(&info, &id) == TAVRO_OK)
                AddPending(id, {34, observer, nullptr, sector});
        });
    }
}

}  // namespace tavroint
