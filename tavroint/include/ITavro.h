#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "hqcalc/uZrTavroTypes.h"

// The interfaces between the market-data interface library (libTavroInt.so)
// and the main program: the interface object ITavro, the main program's
// callback ICallBack, the observers and the top-eight receiver. Operations
// stand in their slot order. Texts are UTF-8 here; the library converts
// them to code page 936 at its wire.

using hqcalc::TChartItem;
using hqcalc::THistoryDescDynArray;
using hqcalc::TSectorChartData;
using hqcalc::TTavroQuoteDataDynArray;
using hqcalc::TTavroZelmCodeDynArray;
using hqcalc::TZrObserverInitCondition;
using hqcalc::TZrObserverRankingCondition;
using hqcalc::TZrQERequest;
using hqcalc::TZrSymbolData;
using hqcalc::TZrSymbolDataDynArray;
using hqcalc::TZrTavroData;
using hqcalc::TZrTavroDesc;

class ITavro;

// What the main program wants and is told: the library reads its codes,
// initial data, history request and ranking, and calls it back.
class ZR_INTERFACE IZrObserver : public virtual IZrUnknown {
public:
    virtual TZrObserverInitCondition GetInitCondition() = 0;
    virtual TZrObserverRankingCondition GetRankingCondition() = 0;
    virtual TZrSymbolData GetSymbol(std::int32_t Index) = 0;
    virtual std::int32_t GetSymbolCount() = 0;
    virtual bool IsNeedRefreshRankingList() = 0;
    virtual bool IsNeedUpdate(const TZrTavroDesc& ADataDesc) = 0;
    virtual void SetInitCondition(const TZrObserverInitCondition& Value) = 0;
    virtual void SetRankingCondition(const TZrObserverRankingCondition& Value) = 0;
    virtual void SetRankingList(const TTavroZelmCodeDynArray& AZelmCodeList) = 0;
    virtual void SetSymbol(std::int32_t Index, const TZrSymbolData& AValue) = 0;
    virtual void SetSymbolCount(std::int32_t AValue) = 0;
    virtual void Update() = 0;
    virtual TZrQERequest GetQERequests() = 0;
    virtual void SetQERequests(const TZrQERequest& AValue) = 0;
    virtual void SetStrongStocks(const TTavroQuoteDataDynArray& ARangeRankList) = 0;
};

// The receiver of a sector's top-eight ranking.
class ZR_INTERFACE IZrTop8 : public virtual IZrUnknown {
public:
    virtual void FillData(const TSectorChartData& AData) = 0;
    virtual std::string GetSectorName() = 0;
    virtual void SetSectorName(const std::string& AValue) = 0;
};

// The main program's callback; the library calls it on the main thread.
class ZR_INTERFACE ICallBack : public virtual IZrUnknown {
public:
    virtual std::int32_t GetBondPriceType() = 0;
    virtual std::string GetMember(const std::string& SectorName, std::int32_t Index) = 0;
    virtual std::int32_t GetMemberTotal(const std::string& SectorName) = 0;
    virtual std::string GetTavroUserID() = 0;
    virtual bool IsModified(const std::string& SectorName) = 0;
    virtual bool IsReadOnly(const std::string& SectorName) = 0;
    virtual void ResetAllUserSector() = 0;
    virtual void SaveTavroData(const TZrTavroData& TavroData) = 0;
    virtual void SaveRawData(const std::vector<std::uint8_t>& ARawData) = 0;
    virtual void SetIsModified(const std::string& SectorName, bool Value) = 0;
    virtual void Notify(IZrObserver* AObserver, const TZrSymbolDataDynArray& ASymbolList) = 0;
    virtual void NotifyNewData(IZrObserver* AObserver, const TZrSymbolDataDynArray& ASymbolList) = 0;
    virtual void NotifyHisData(IZrObserver* AObserver, const THistoryDescDynArray& AHisDesc) = 0;
    virtual void NotifyReqResponse(std::int32_t AErrCode, std::uint32_t AReqID) = 0;
};

// Called when the connection is lost.
using TTavroNotifyEvent = std::function<void(ITavro* Sender)>;
// Called on the client's dispatch thread when the server answers the login.
// Once SetOnLogin returns, the handler it replaced is not running.
using TTavroLoginEvent = std::function<void(ITavro* Sender)>;
// Link status: 1 when the link state changed, 0 from the periodic refresh,
// -1 when a connection attempt failed.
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
    virtual void RequestRangedRankList(IZrObserver* AObserver, const std::string& ASectorName, std::int32_t ASortItemID,
                                       std::int32_t AStartTime, std::int32_t AEndTime) = 0;
    virtual void RequestTop8Data(IZrTop8* ATop8) = 0;
    // An observer's ranking condition changed: the observers are asked now
    // instead of at the next ranking poll (what is sent is the poll's own).
    virtual void WakeRankingPoll() = 0;
};
