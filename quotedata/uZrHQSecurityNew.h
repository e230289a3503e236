#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "hqcalc/uZrHQDataType.h"
#include "hqcalc/uZrILocalDataCenter.h"
#include "hqcalc/uZrTavroTypes.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/IZrHQRequestTarget.h"
#include "quotedata/IZrHQSecurityNew.h"
#include "quotedata/TavroItemApi.h"

// The main program's data object for one security whose data lives in the
// market-data client library: it holds one data item of that library and
// answers for the security's bars, intraday days, ticks, level-2 counts,
// chips, short-term signals and restore data through the item's functions.
// It adds the security's sessions and calendar rule, a cache of series
// pointers, the fund-position rows it computes itself and the link to the
// global real-time store. Main thread only.
namespace quotedata {

class IZrHQSecurityManager;
class IZrWorldClock;
class IGlobalRealTimeData;
class IRealTimeItem;
class IQuoteClock;
class IQuoteMessageBox;
class TZrHQRequestDataImpl;
class TZrHQSecObServer;

struct TZrSecurityCycleData {
    const double* PData = nullptr;
    std::int32_t nDataLength = 0;
};

struct TZrFundPositionItem {
    std::int32_t FDateTime = 0;  // yyyymmdd
    double FPositon = 0;
};
using TZrFundPosition = std::vector<TZrFundPositionItem>;

struct TVolumeChip {
    std::int32_t Base = 0;
    std::int32_t Low = 0;
    std::int32_t High = 0;
    double MaxValue = 0;
    std::int32_t Count = 0;
    std::vector<double> Data;
};

using TZrShortSmartItem = tavro::TZrShortSmartItem;
using TZrConsignCountItem = tavro::TZrConsignCountItem;
using TZrHQRestoreDataItem = tavro::TZrHQRestoreDataItem;

class TZrHQNewSecurity : public TZrRefCounted, public IZrHQSecurityNew, public IZrHQRequestSecurity {
public:
    using TDestroyProc = std::function<void(TZrHQNewSecurity*)>;
    using TChangeCodeProc = std::function<void(TZrHQNewSecurity*, const std::string&, const std::string&)>;
    // The trading calendar's date n trading days back (yyyymmdd).
    using TTradeDateProc = std::function<std::int32_t(std::int32_t)>;
    // A listing's date text (yyyymmdd, may be empty) and issue price by the
    // upper-case code; false when the code is not listed.
    using TListingLookup = std::function<bool(const std::string&, std::string&, double&)>;
    using TRightsCheck = std::function<bool(const std::string&)>;

    // The fund-position rows, served here rather than by the library.
    static constexpr std::int32_t kFundPositionFirst = 156;
    static constexpr std::int32_t kFundPositionLast = 158;
    // SetSSFilterC takes at most this many numbers.
    static constexpr std::size_t kMaxFilterParams = 50;
    // PrepareC takes at most this many parameters.
    static constexpr std::size_t kMaxPrepareParams = 10;

    explicit TZrHQNewSecurity(const TTavroItemApi& AApi);
    ~TZrHQNewSecurity() override;

    // IZrHQSecurityNew and IZrHQRequestSecurity.
    std::string GetSecurityID() override { return FSecurityID; }
    void SetSecurityID(const std::string& Value) override;
    std::string GetGUID() override;
    IZrObserver* GetObServer() override;
    void Prepare() override { Prepare(0, 0, 0, {}, 0); }
    void SetLocalData(const hqcalc::TZrTavroData& ATavroData) override;
    bool IsNeedRequestData(std::uint32_t dwCycleDataID) override;
    bool GetHisLocalDataNew() override;
    bool GetHisLocalDataOld() override;
    std::int32_t GetCycleType() override { return FCycleType; }
    bool GetMultiMinuteStatus(std::int32_t nDate) override;
    // Another security held with this one (a collection's member, added on
    // first use), so a chart reads it through the same requests; null for an
    // object that holds no others.
    virtual TZrHQNewSecurity* MemberSecurity(const std::string& AID) {
        (void)AID;
        return nullptr;
    }

    std::int32_t GetStockType() const { return FStockType; }
    void SetStockType(std::int32_t Value) { FStockType = Value; }
    bool GetisLock() const { return FIsLock; }
    void SetisLock(bool Value) { FIsLock = Value; }
    std::int32_t ItemID() const { return FItemID; }
    void SetCycleType(std::int32_t dwCycleType);
    void SetHQAFInfo(bool bIsAuto, std::int32_t dwHQAFType, double nDateTime);
    TVolumeChip GetChipData(std::int32_t iStart, std::int32_t iEnd);
    std::int32_t GetCycleByDateFast(double dDateTime, bool bLeft);
    std::int32_t GetDataStartCycle(std::int32_t dwCycleDataID);
    std::int32_t GetCycleLength(std::int32_t dwCycleDataID, double dDateTime);
    // Values beyond ten are dropped after the message "参数过长".
    bool Prepare(std::int32_t dwCycleDataID, double AValue, std::int32_t AFlag, const std::vector<double>& AParams,
                 double dDateTime);
    void GetCycleData(std::int32_t dwCycleDataID, std::int32_t iCycle, double& Return, double dDateTime);
    void GetCycleDataPtr(std::int32_t dwCycleDataID, double dDateTime);
    std::string GetTextByCycle(std::int32_t dwCycleDataID, double dDateTime);
    std::vector<double> GetCycleArrayPtr(std::int32_t dwCycleDataID, double dDateTime);
    double GetCycleDateTime(std::int32_t iCycle, double dDateTime);
    void GetMinebyCycle(std::int32_t, std::string&) {}
    bool ClearLocalData(bool isNeed);
    bool GetIsSuspention();
    void SetIsSuspention(bool Value);
    TZrShortSmartItem GetShortSmartData(std::int32_t nIndex);
    bool IsAuthorize(std::int32_t dwCycleDataID);
    void SetMinuteSepInfo(const hqcalc::TArrayMarketTimeSep& AMinSep);
    hqcalc::TZrRealTimeQuote GetMultiData(double dDateTime);
    std::int32_t GetCycleRealTimeLength();
    double GetRealTimeData(std::int32_t AFieldID, double dDateTime);
    void SetGlobalRealTimeData(IGlobalRealTimeData* Value);
    IGlobalRealTimeData* GetGlobalRealTimeData() const { return FGlobalRealTimeData.get(); }
    ZrPtr<IRealTimeItem> GetHQGlobalRealTimeItem();
    std::int32_t GetLevel2ConsignTotalCount(double dPrice, std::int32_t dSide);
    std::int32_t GetLevel2ConsignCountLength(double dPrice, std::int32_t dSide);
    TZrConsignCountItem GetLevel2ConsignCountData(double dPrice, std::int32_t dSide, std::int32_t iCycle);
    // The restore records whose index lies in iStart..iEnd.
    std::int32_t GetRestoreLength(std::int32_t dwCycleDataID, std::int32_t iStart, std::int32_t iEnd);
    TZrHQRestoreDataItem GetRestoreData(std::int32_t nIndex);
    std::int32_t GetDataCount();
    std::int32_t GetTransactionLength(std::int32_t dwCycleDataID, std::int32_t iStart, std::int32_t iEnd);
    double GetCycleRealTimeDataTime(std::int32_t iCycle);
    std::int32_t GetLatestDateBef(std::int32_t ABeforedays);
    std::int32_t GetExtendDataLength(std::int32_t dwCycleType, double dParam);
    // Throws EConvertError for a part that is no integer (nothing is passed).
    void SetFilter(std::int32_t AType, const std::string& AParam);
    TZrShortSmartItem GetSingleIDData(std::int32_t AID, std::int32_t AIndex);
    bool GetIsResetData() const { return FIsResetSSData; }
    void SetIsResetData(bool Value) { FIsResetSSData = Value; }
    std::string GetHistoryDataEndDate();
    std::string GetHistoryDataStartDate();
    std::int32_t GetMultiDataDate(std::int32_t nIndex);

    void SetHQRequestData(TZrHQRequestDataImpl* Value);
    TZrHQRequestDataImpl* GetHQRequestData() const { return FHQRequestData.get(); }
    void SetHQSecurityManager(IZrHQSecurityManager* Value);
    void SetWorldClock(IZrWorldClock* Value);
    void SetTradeDate(TTradeDateProc Value) { FTradeDate = std::move(Value); }
    void SetSecurityInfoManager(TListingLookup Value) { FSecurityInfoManager = std::move(Value); }
    void SetRightsCheck(TRightsCheck Value) { FRightsCheck = std::move(Value); }
    void SetClock(IQuoteClock* Value) { FClock = Value; }
    void SetMessageBox(IQuoteMessageBox* Value) { FMessageBox = Value; }
    void SetDataPool(void* Value) { FDataPool = Value; }
    void* GetDataPool() const { return FDataPool; }
    void SetOnDestroy(TDestroyProc Value) { FOnDestroy = std::move(Value); }
    void SetOnChangeCode(TChangeCodeProc Value) { FOnChangeCode = std::move(Value); }

    const std::vector<std::vector<double>>& FundPositionData() const { return FFundPositionData; }
    const TZrFundPosition& FundPositionList() const { return FFundPositionList; }

private:
    void BuildFundPosition(const std::vector<double>& AParams);
    const std::vector<double>* FundRow(std::int32_t dwCycleDataID) const;
    // The current time at the security's market (the program's clock when
    // the market has none).
    double MarketNow();
    std::int32_t TradeCalendarRule(std::int32_t n);
    std::int32_t WeekdayRule(std::int32_t n);

    TTavroItemApi FApi;
    TDestroyProc FOnDestroy;
    TChangeCodeProc FOnChangeCode;
    void* FDataPool = nullptr;
    ZrPtr<TZrHQSecObServer> FObServer;
    std::string FSecurityID;
    std::int32_t FStockType = 0;
    bool FIsLock = false;
    std::int32_t FItemID = 0;
    ZrPtr<TZrHQRequestDataImpl> FHQRequestData;
    ZrPtr<IZrHQSecurityManager> FHQSecurityManager;
    TTradeDateProc FTradeDate;
    ZrPtr<IZrWorldClock> FWorldClock;
    TListingLookup FSecurityInfoManager;
    TRightsCheck FRightsCheck;
    IQuoteClock* FClock = nullptr;
    IQuoteMessageBox* FMessageBox = nullptr;
    ZrPtr<IGlobalRealTimeData> FGlobalRealTimeData;
    ZrPtr<IRealTimeItem> FHQGlobalRealTimeItem;
    bool FIsResetSSData = true;
    std::function<std::int32_t(std::int32_t)> FGetLastDateBefProc;
    hqcalc::TArrayDateTime FMarketTimeSepDate;
    hqcalc::TArrayMinute FMarketTimeSepMinute;
    hqcalc::TArrayMarketTimeSep FMarketTimeSep;
    std::int32_t FMarketCleanTime = 0;
    std::int32_t FCycleType = 1120;
    std::vector<TZrSecurityCycleData> FDataArray;
    TZrFundPosition FFundPositionList;
    std::vector<std::vector<double>> FFundPositionData;
    bool FIsFullDayTrade = false;
    bool FIsCrossDayTrade = false;
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
