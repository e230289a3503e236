#pragma once

#include "platform/msgwin/MsgTarget.h"
#include "tavro/include/Tavro.h"
#include "tavroint/include/ITavro.h"

#include <cstdint>
#include <memory>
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
    // An event of the client, on its dispatch thread.
    void HandleEvent(std::int32_t ACode);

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

    const TTavroMode FMode;
    std::mutex FLock;  // the settings and handlers
    TTavroSettings FSettings;
    TTavroNotifyEvent FOnDisconnected;
    TTavroLoginEvent FOnLogin;
    TTavroLEDChanged FOnLEDChanged = nullptr;
    void* FLEDData = nullptr;
    ZrPtr<ICallBack> FCallBack;
    // Last: dropped first, so no message of it runs against a half-freed
    // object.
    platform::MsgTarget FTarget;
};

}  // namespace tavroint
