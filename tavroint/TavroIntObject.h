#pragma once

#include "platform/msgwin/MsgTarget.h"
#include "platform/time/Clock.h"
#include "platform/time/TimerQueue.h"
#include "tavro/include/Tavro.h"
#include "tavroint/include/ITavro.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tavroint {

struct TPackage;
struct TRequestAnswer;

// The settings applied at the next connect.
struct TTavroSettings {
    std::string ServerAddress;  // comma-separated hosts, each may carry ":port"
    std::string ServerPort;     // for hosts without one; may be empty
    std::string UserName;
    std::vector<std::int32_t> MarketRights;
    bool UseProxy = false;
    std::string ProxyServer, ProxyPort, ProxyPassword, ProxyDomain, ProxyUserName;
    std::string ProxyType = "NoSocks";
    std::int32_t ClientType = 80;
    bool AutoReconnect = true;
};

// The connection record of the market-data client for the settings: texts
// in code page 936, cut to their fields without splitting a character.
ConnectInfo MakeConnectInfo(const TTavroSettings& ASettings);
// The client's proxy kind of a proxy type text (0 when no proxy is used).
std::int32_t ProxyKind(bool AUseProxy, const std::string& AProxyType);

enum class TTavroMode { Data, Quote };

// The object's clocks and periods.
struct TTavroIntTimings {
    // How often attached observers are asked whether their ranking needs a
    // refresh.
    std::chrono::milliseconds RankingPoll{100};
    // How often the link-status callback is called without a change, so the
    // host's display follows the link even when nothing happens.
    std::chrono::milliseconds LEDRefresh{1000};
    // With automatic reconnection, how long after a failed attempt the next
    // one starts (with the settings in force then).
    std::chrono::milliseconds ReconnectRetry{5000};
    // How long an answer to a ranking or top-eight request is waited for;
    // a request the server never answers is forgotten then.
    std::chrono::milliseconds AnswerLifetime{60000};
    const platform::Clock* Clock = &platform::systemClock();
};
// For tests: the timings of objects created from now on.
void SetTimings(const TTavroIntTimings& ATimings);

// Where errors caught at the host boundary go (a host callback that threw).
// The default writes to the application log; null restores it.
using TTavroIntLog = void (*)(const std::string& AText);
void SetLog(TTavroIntLog ALog);
void Log(const std::string& AText);
// Inside a catch block: logs "TavroInt: <what>: <what the exception says>".
void LogCurrentException(const char* AWhat);

// The library's single object in that mode (a new reference), or nil when
// the library was opened in the other mode first.
ZrPtr<ITavro> OpenTavro(TTavroMode AMode);
// Calls into the host go through its loop from now on (null: they queue).
void SetHostExecutor(platform::HostPostFn APost, void* AContext);

// The interface object. It lives on the thread that creates it; its hidden
// message target carries the client's events to that thread.
class TTavroInt final : public TZrRefCounted, public ITavro {
public:
    TTavroInt(TTavroMode AMode, const TTavroIntTimings& ATimings);
    ~TTavroInt() override;

    TTavroMode Mode() const { return FMode; }
    platform::MsgTarget& Target() { return FTarget; }
    // An event of the client, on its dispatch thread; p1 and p2 are valid
    // only during the call.
    void HandleEvent(std::int32_t ACode, void* AP1, void* AP2);

    void SetServerAddress(const std::string& AValue) override;
    std::string GetServerAddress() override;
    void SetServerPort(const std::string& AValue) override;
    std::string GetServerPort() override;
    void SetUserName(const std::string& AValue) override;
    void SetMarketRights(const std::vector<std::int32_t>& AValue) override;
    void SetUseProxy(bool AValue) override;
    void SetProxyServer(const std::string& AValue) override;
    void SetProxyPort(const std::string& AValue) override;
    void SetProxyPassword(const std::string& AValue) override;
    void SetProxyDomain(const std::string& AValue) override;
    void SetProxyUserName(const std::string& AValue) override;
    void SetProxyType(const std::string& AValue) override;
    void SetClientType(std::int32_t AValue) override;
    void SetAutoReconnect(bool AValue) override;

    void Connect() override;
    void Disconnect() override;
    bool IsConnected() override;
    void SetOnDisconnected(TTavroNotifyEvent AHandler) override;
    void SetOnLogin(TTavroLoginEvent AHandler) override;
    TTavroLoginEvent GetOnLogin() override;
    void SetOnLEDChanged(TTavroLEDChanged ACallback, void* AData) override;
    void SetCallBack(ICallBack* ACallBack) override;
    ICallBack* GetCallBack() override;

    void AttachObserver(IZrObserver* AObserver) override;
    void DetachObserver(IZrObserver* AObserver) override;
    TZrSymbolDataDynArray GetWatchList() override;
    std::int32_t RequestHisData(IZrObserver* AObserver) override;
    void RequestInitCondition(IZrObserver* AObserver) override;
    void RequestRangedRankList(IZrObserver* AObserver, const std::string& ASectorName, std::int32_t ASortItemID,
                               std::int32_t AStartTime, std::int32_t AEndTime) override;
    void RequestTop8Data(IZrTop8* ATop8) override;
    void WakeRankingPoll() override;

private:
    // Link events, on the dispatch thread.
    void OnLinkUp(bool AReconnectedByClient);
    void OnLinkDown(bool AAttemptFailed);
    // On the owning thread.
    void DoLEDChanged(std::int32_t AStatus);
    void DoDisconnected();
    void DoRetryConnect();
    void ScheduleRetry();
    // Each data package into the host, then every observer is asked.
    void DoDeliverPackages(const std::vector<TPackage>& APackages, std::uint32_t ARequestId);
    void DoReqResponse(std::int32_t AErrCode, std::uint32_t AReqID);
    void DoNotifyNewData(const TZrSymbolDataDynArray& ASymbols);
    void DoSaveRawData(const std::vector<std::uint8_t>& AData);
    ZrPtr<ICallBack> CallBack();
    std::vector<ZrPtr<IZrObserver>> ObserverSnapshot();
    // An answer to one of the requests below, converted on the dispatch
    // thread, handed to its asker on the owning thread.
    void DoAnswer(std::uint32_t APacketId, const TRequestAnswer& AAnswer);
    void DoRankingPoll();
    // The member list of a sector for a top-eight or ranking request.
    struct TMembers {
        std::string UserId;  // UTF-8
        std::int32_t Mode = 0;
        std::int32_t BondPriceType = 0;
        std::vector<std::string> Codes;  // code page 936
        std::vector<const char*> Pointers;
    };
    TMembers MembersOf(const std::string& ASectorName);
    struct TPending {
        std::int32_t Type = 0;
        ZrPtr<IZrObserver> Observer;
        ZrPtr<IZrTop8> Top8;
        std::string Sector;  // of a rank list, UTF-8
        std::int64_t ExpiresMs = 0;
    };
    void AddPending(std::int32_t APacketId, TPending APending);

    const TTavroMode FMode;
    const TTavroIntTimings FTimings;
    std::mutex FLock;  // the settings and handlers
    TTavroSettings FSettings;
    bool FSettingsChanged = false;  // under FLock: since the last connect
    TTavroNotifyEvent FOnDisconnected;
    TTavroLoginEvent FOnLogin;
    // Held while the login handler runs (on the client's thread); recursive
    // so that a handler may replace itself.
    std::recursive_mutex FLoginCall;
    TTavroLEDChanged FOnLEDChanged = nullptr;
    void* FLEDData = nullptr;
    ZrPtr<ICallBack> FCallBack;
    std::vector<ZrPtr<IZrObserver>> FObservers;  // under FLock
    std::map<std::uint32_t, TPending> FPending;  // under FLock, by packet id
    std::uint32_t FLastPacketId = 0;             // dispatch thread: the id of the data event in flight
    std::atomic<bool> FWantLink{false};          // between Connect and Disconnect
    std::atomic<bool> FLinkUp{false};
    std::atomic<bool> FPollQueued{false};           // one poll message at a time
    platform::TimerQueue::TimerId FRetryTimer = 0;  // under FLock
    // Last: dropped first, so no message of it runs against a half-freed
    // object; the timers, which post into it, stop before it.
    platform::MsgTarget FTarget;
    std::unique_ptr<platform::TimerQueue> FTimers;
};

}  // namespace tavroint
