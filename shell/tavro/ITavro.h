#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"

// The market-data interface object of the market-data interface library, as
// the main program uses it. The operations stand in the library's slot
// order; the library that implements it adopts this header. Texts are UTF-8
// here; the library converts them to code page 936 at its wire.

class IZrObserver;
class IZrTop8;
class ICallBack;
class ITavro;

// A subscribed code with its quote field ids.
struct TZrSymbolData {
    std::string FZelmCode;
    std::vector<std::int32_t> FItemArray;
};
using TZrSymbolDataDynArray = std::vector<TZrSymbolData>;

// Called when the connection is lost.
using TTavroNotifyEvent = std::function<void(ITavro* Sender)>;
// Called on the client's dispatch thread once the login answer is stored.
using TTavroLoginEvent = std::function<void(ITavro* Sender)>;
// Link status: 1 when the link state changed, 0 from the periodic refresh.
using TTavroLEDChanged = void (*)(void* AData, ITavro* ASender, std::int32_t AStatus);

class ZR_INTERFACE ITavro : public virtual IZrUnknown {
public:
    virtual void SetServerAddress(const std::string& AValue) = 0;
    virtual std::string GetServerAddress() = 0;
    virtual void SetServerPort(const std::string& AValue) = 0;
    virtual std::string GetServerPort() = 0;
    virtual void SetUserName(const std::string& AValue) = 0;
    virtual void SetMarketRights(const std::vector<std::int32_t>& AValue) = 0;
    virtual void SetUseProxy(bool AValue) = 0;
    virtual void SetProxyServer(const std::string& AValue) = 0;
    virtual void SetProxyPort(const std::string& AValue) = 0;
    virtual void SetProxyPassword(const std::string& AValue) = 0;
    virtual void SetProxyDomain(const std::string& AValue) = 0;
    virtual void SetProxyUserName(const std::string& AValue) = 0;
    // "NoSocks" (HTTP), "Socks4", "Socks4A" or "Socks5".
    virtual void SetProxyType(const std::string& AValue) = 0;
    virtual void SetClientType(std::int32_t AValue) = 0;
    virtual void SetAutoReconnect(bool AValue) = 0;

    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() = 0;
    virtual void SetOnDisconnected(TTavroNotifyEvent AHandler) = 0;
    virtual void SetOnLogin(TTavroLoginEvent AHandler) = 0;
    virtual TTavroLoginEvent GetOnLogin() = 0;
    virtual void SetOnLEDChanged(TTavroLEDChanged ACallback, void* AData) = 0;
    virtual void SetCallBack(ICallBack* ACallBack) = 0;
    virtual ICallBack* GetCallBack() = 0;

    virtual void AttachObserver(IZrObserver* AObserver) = 0;
    virtual void DetachObserver(IZrObserver* AObserver) = 0;
    virtual TZrSymbolDataDynArray GetWatchList() = 0;
    virtual std::int32_t RequestHisData(IZrObserver* AObserver) = 0;
    virtual void RequestInitCondition(IZrObserver* AObserver) = 0;
    virtual void RequestRangedRankList(IZrObserver* AObserver, const std::string& ASectorName,
                                       std::int32_t ASortItemID, std::int32_t AStartTime, std::int32_t AEndTime) = 0;
    virtual void RequestTop8Data(IZrTop8* ATop8) = 0;
};
