#pragma once

#include "platform/msgwin/MsgTarget.h"
#include "tavro/include/Tavro.h"
#include "tavroint/include/ITavro.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

namespace tavroint {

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

// How often attached observers are asked whether their ranking needs a
// refresh.
inline constexpr std::chrono::milliseconds kRankingPollInterval{100};
// For tests: the interval of objects created from now on.
void SetRankingPollInterval(std::chrono::milliseconds AInterval);

// Where errors caught at the host boundary go (a host callback that threw).
// The default writes one line to stderr; null restores it.
using TTavroIntLog = void (*)(const std::string& AText);
void SetLog(TTavroIntLog ALog);
void Log(const std::string& AText);

// The package of a decoded quote-server message of this type (nil when the
// type carries no data for the host). Reads the client's packet in place.
bool BuildPackage(std::int32_t AType, const void* APacket, TZrTavroData& APackage, TZrTavroDesc& ADesc);

// The library's single object in that mode (a new reference), or nil when
// the library was opened in the other mode first.
ZrPtr<ITavro> OpenTavro(TTavroMode AMode);
// Calls into the host go through its loop from now on (null: they queue).
void SetHostExecutor(platform::HostPostFn APost, void* AContext);

// The interface object. It lives on the thread that creates it; its hidden
// message target carries the client's events to that thread.
class TTavroInt final : public TZrRefCounted, public ITavro {
public:
    explicit TTavroInt(TTavroMode AMode);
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

private:
    // On the owning thread.
    void DoLEDChanged(std::int32_t AStatus);
    void DoDisconnected();
    // One data package into the host, then every observer is asked.
    void DoDeliverPackage(const TZrTavroData& APackage, const TZrTavroDesc& ADesc, std::uint32_t ARequestId);
    void DoReqResponse(std::int32_t AErrCode, std::uint32_t AReqID);
    std::vector<ZrPtr<IZrObserver>> ObserverSnapshot();
    // An answer to one of the requests below, converted on the dispatch
    // thread and handed over on the owning thread.
    struct TAnswer {
        std::int32_t Type = 0;
        TTavroZelmCodeDynArray Codes;       // 34
        TTavroQuoteDataDynArray Quotes;     // 46
        TSectorChartData Chart;             // 9
    };
    void DoAnswer(std::uint32_t APacketId, const TAnswer& AAnswer);
    void DoRankingPoll();
    void PollLoop(std::chrono::milliseconds AInterval);
    // The member list of a sector for a top-eight or ranking request.
    struct TMembers {
        std::string UserId;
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
    };

    const TTavroMode FMode;
    std::mutex FLock;  // the settings and handlers
    TTavroSettings FSettings;
    TTavroNotifyEvent FOnDisconnected;
    TTavroLoginEvent FOnLogin;
    TTavroLEDChanged FOnLEDChanged = nullptr;
    void* FLEDData = nullptr;
    ZrPtr<ICallBack> FCallBack;
    std::vector<ZrPtr<IZrObserver>> FObservers;  // under FLock
    std::map<std::uint32_t, TPending> FPending;  // under FLock, by packet id
    std::uint32_t FLastPacketId = 0;  // dispatch thread: the id of the data event in flight
    std::mutex FPollLock;
    std::condition_variable FPollWake;
    bool FPollStop = false;
    bool FPollQueued = false;  // under FPollLock: one poll message at a time
    // Last: dropped first, so no message of it runs against a half-freed
    // object.
    platform::MsgTarget FTarget;
    std::thread FPoller;  // started last, stopped first
};

}  // namespace tavroint
