#pragma once

#include "core/contracts/ZrInterface.h"
#include "hqcalc/SessionMinutes.h"
#include "hqcalc/uZrHQDataType.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/uZrHQRealDataImpl.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class IZrObserver;

namespace hqcalc {
class TZrIndicaParams;
class TZrStaticIndicaCalcEngine;
}  // namespace hqcalc

// The main program's object of one security: its K-line cycle data, its
// real-time and intraday data, the trading sessions they are laid on (the
// minute index, bar slots and the same-bar test), the calendar rule for
// dates n trading days back, and the data pool that lets objects of one
// code find each other. Main thread only.
namespace quotedata {

class IZrHQSecurityManager;
class IZrWorldClock;
class IGlobalRealTimeData;
class IRealTimeItem;
class THQDataPool;
class IQuoteMessageBox;
class IQuoteClock;
class TZrHQRequestDataImpl;
class TZrHQSecObServer;
class TZrHQCycleDataImpl;
class TZrHQNewSecurity;

// What the K-line half needs from the program: the user's data folder (its
// cache lives under HQ/; none keeps no cache), the indicator engine and
// parameter store shared program-wide (they must outlive the object), and
// the quote dictionary's length.
struct TCycleDataServices {
    std::filesystem::path DataDir;
    hqcalc::TZrStaticIndicaCalcEngine* Engine = nullptr;
    hqcalc::TZrIndicaParams* Params = nullptr;
    std::int32_t QuoteItemCount = 0;
};

// How a time is rounded to a bar slot.
enum TSlotRoundType : std::uint8_t { stByFixedStep = 0, stOther = 1 };

class TZrHQBaseSecurity {
public:
    using TChangeCodeProc = std::function<void(TZrHQBaseSecurity*, const std::string&, const std::string&)>;
    using TDestroyProc = std::function<void(TZrHQBaseSecurity*)>;
    // The trading calendar's date n trading days back (yyyymmdd); used for
    // codes of ".SH" and ".SZ".
    using TTradeDateProc = std::function<std::int32_t(std::int32_t)>;

    explicit TZrHQBaseSecurity(IQuoteClock* AClock = nullptr, const TCycleDataServices& AServices = {});
    ~TZrHQBaseSecurity();
    TZrHQBaseSecurity(const TZrHQBaseSecurity&) = delete;
    TZrHQBaseSecurity& operator=(const TZrHQBaseSecurity&) = delete;

    // The cycle data object serves both K-line interfaces: the history
    // (code, packages, cache) and the cycle rows.
    TZrHQCycleDataImpl& GetHQCycleData() { return *FHQCD; }
    TZrHQCycleDataImpl& GetHQHistoryData() { return *FHQCD; }
    TZrHQRealDataImpl& GetHQRealTimeData() { return *FHQRDStock; }
    void SetGlobalRealTimeData(IGlobalRealTimeData* AValue);
    ZrPtr<IRealTimeItem> GetHQGlobalRealTimeItem();
    void SetData(const hqcalc::TZrTavroData& ATavroData, std::uint32_t ADataType);
    std::int32_t GetStockType() const { return FStockType; }
    void SetStockType(std::int32_t AValue) { FStockType = AValue; }
    void SetSecurityID(const std::string& AValue);
    const std::string& GetSecurityID() const { return FSecurityID; }
    const std::string& GetSecurityName() const { return FSecurityName; }
    bool HadClonedData() const { return FBeClonedData; }
    const std::string& GetGUID() const { return FGuid; }
    void Clone(TZrHQBaseSecurity& ATarget) const;
    void SetMarketTimeSep(const hqcalc::TArrayMarketTimeSep& AValue);
    std::int32_t GetLatestDateBef(std::int32_t ABeforedays) const;

    void SetHQSecurityManager(IZrHQSecurityManager* AValue);
    // The market's clock of the code (null: the program's clock).
    void SetWorldClock(IZrWorldClock* AValue);
    // The service that subscribes this object's code; at destruction the
    // object's observer is detached from it and its requests withdrawn.
    void SetHQRequestData(TZrHQRequestDataImpl* AValue);
    TZrHQRequestDataImpl* GetHQRequestData() const { return FHQRequestData.get(); }
    IZrObserver* GetObServer() const;
    void SetTradeDateProc(TTradeDateProc AProc) { FTradeDate = std::move(AProc); }
    // The user's function rights, asked by both data objects.
    void SetFunctionRightProc(std::function<bool(const std::string&)> AProc);
    void SetDataPool(THQDataPool* APool) { FDataPool = APool; }
    void SetOnChangeCode(TChangeCodeProc AProc) { FOnChangeCode = std::move(AProc); }
    void SetOnDestroy(TDestroyProc AProc) { FOnDestroy = std::move(AProc); }
    void SetRefreshGlobalFrame(std::function<void(const std::string& AGuid)> AProc);

    // The minute index of a date-time within the sessions; -1 without a usable table.
    std::int32_t MinuteIndex(double ADateTime) const;
    // The bar slot of a date-time for bars of AStep minutes.
    std::int32_t TimeSlot(double ADateTime, std::int32_t AStep, TSlotRoundType ARound, std::int32_t AOption) const;
    bool IsInSameTime(double AFirst, double ASecond, std::int32_t AStep, TSlotRoundType ARound,
                      std::int32_t AOption) const;
    const std::vector<std::int32_t>& MarketTimeSepMinute() const { return FMarketTimeSepMinute; }

private:
    void LoadSessions();
    // The current date-time at the security's market.
    double MarketNow() const;

    std::string FSecurityID;
    std::string FGuid;
    std::string FSecurityName;
    std::unique_ptr<TZrHQCycleDataImpl> FHQCD;
    std::unique_ptr<TZrHQRealDataImpl> FHQRDStock;
    std::int32_t FStockType = 0;
    std::string FStockTypeStr;
    std::string FExchange;
    THQDataPool* FDataPool = nullptr;
    TChangeCodeProc FOnChangeCode;
    TDestroyProc FOnDestroy;
    TTradeDateProc FTradeDate;
    bool FBeClonedData = false;
    ZrPtr<IZrHQSecurityManager> FHQSecurityManager;
    ZrPtr<IZrWorldClock> FWorldClock;
    ZrPtr<TZrHQRequestDataImpl> FHQRequestData;
    ZrPtr<TZrHQSecObServer> FObServer;
    ZrPtr<IGlobalRealTimeData> FGlobalRealTimeData;
    ZrPtr<IRealTimeItem> FHQGlobalRealTimeItem;
    IQuoteClock* FClock;
    hqcalc::TArrayMarketTimeSep FMarketTimeSep;
    hqcalc::TMinuteAxis FAxis;
    std::vector<std::int32_t> FMarketTimeSepMinute;
    platform::ThreadAffinity FThread;
};

// The shared data objects of the open frames by code, so that objects of
// one code find each other, and the maker of the frames' new-style objects
// wired to the services they need. It owns none of the objects: each leaves
// its list when its code changes or it goes. Main thread only.
class THQDataPool {
public:
    // Makes a bare new-style object (the quotes add-in's data collection).
    using TNewFactory = std::function<ZrPtr<TZrHQNewSecurity>()>;
    // The services a new object is given.
    struct TServices {
        TZrHQRequestDataImpl* RequestData = nullptr;
        IZrHQSecurityManager* SecurityManager = nullptr;
        IZrWorldClock* WorldClock = nullptr;
        IGlobalRealTimeData* GlobalRealTimeData = nullptr;
        IQuoteClock* Clock = nullptr;
        IQuoteMessageBox* MessageBox = nullptr;
        // The trading calendar's day n trading days back (yyyymmdd).
        std::function<std::int32_t(std::int32_t)> TradeDate;
        // A listing's date text and issue price by upper-case code.
        std::function<bool(const std::string&, std::string&, double&)> SecurityInfo;
        std::function<bool(const std::string&)> RightsCheck;
    };

    explicit THQDataPool(IQuoteMessageBox* AMessageBox = nullptr) : FMessageBox(AMessageBox) {}
    ~THQDataPool();
    THQDataPool(const THQDataPool&) = delete;
    THQDataPool& operator=(const THQDataPool&) = delete;
    // False (with the message) when the object's code is not the given one.
    bool AddData(const std::string& ACode, TZrHQBaseSecurity* AData);
    void RemoveDataObject(const std::string& ACode, TZrHQBaseSecurity* AData);
    void ChangeCodeDataObject(const std::string& AOld, const std::string& ANew, TZrHQBaseSecurity* AData);
    const std::vector<TZrHQBaseSecurity*>* GetDataList(const std::string& ACode) const;
    TZrHQBaseSecurity* GetData(const std::string& ACode) const;
    // The pool's handlers for an object's code change and destruction.
    void OnChangeCode(TZrHQBaseSecurity* ASender, const std::string& AOld, const std::string& ANew);
    void OnDestroy(TZrHQBaseSecurity* ASender);

    // The same for new-style objects.
    bool AddDataNew(const std::string& ACode, TZrHQNewSecurity* AData);
    void RemoveDataObjectNew(const std::string& ACode, TZrHQNewSecurity* AData);
    void ChangeCodeDataObjectNew(const std::string& AOld, const std::string& ANew, TZrHQNewSecurity* AData);
    const std::vector<TZrHQNewSecurity*>* GetDataListNew(const std::string& ACode) const;
    TZrHQNewSecurity* GetDataNew(const std::string& ACode) const;
    void OnChangeCodeNew(TZrHQNewSecurity* ASender, const std::string& AOld, const std::string& ANew);
    void OnDestroyNew(TZrHQNewSecurity* ASender);

    void SetNewFactory(TNewFactory AFactory) { FNewFactory = std::move(AFactory); }
    void SetServices(TServices AServices) { FServices = std::move(AServices); }
    // A new object with the pool's services and handlers; it enters a list
    // once it is given a code. Null without a factory.
    ZrPtr<TZrHQNewSecurity> CreateDataObjectNew();
    // Gives an object made elsewhere the pool's services and handlers.
    void WireDataObjectNew(TZrHQNewSecurity& AData);

private:
    IQuoteMessageBox* FMessageBox;
    std::map<std::string, std::vector<TZrHQBaseSecurity*>> m_dicDataPool;
    std::map<std::string, std::vector<TZrHQNewSecurity*>> m_dicDataNew;
    TNewFactory FNewFactory;
    TServices FServices;
    // The objects' handlers hold this weakly: an object that outlives the
    // pool tells nobody.
    std::shared_ptr<THQDataPool*> FSelf = std::make_shared<THQDataPool*>(this);
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
