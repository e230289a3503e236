#pragma once

#include "core/contracts/ZrInterface.h"
#include "hqcalc/IntradayQueues.h"
#include "hqcalc/uZrHQCycleDataForMinuteImpl.h"
#include "hqcalc/uZrHQDealDataRestoreImpl.h"
#include "hqcalc/uZrHQShortSmartImpl.h"
#include "platform/thread/ThreadAffinity.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The real-time and intraday data of one security: the condensed quote, the
// day's minute line and ticks, the order queues and broker queues, fed by
// decoded packages of the data kinds the request service asks for, and the
// intraday cycle, restore and signal objects kept current with them. Owned
// by its base security object. Main thread only.
namespace quotedata {

class IGlobalRealTimeData;
class IRealTimeItem;
class IZrHQSecurityManager;

class TZrHQRealDataImpl {
public:
    // Minute index of a date-time within the security's trading day, -1 outside.
    using TMinuteMomentProc = std::function<std::int32_t(double)>;
    // The trading date (yyyymmdd) a number of days before today.
    using TGetLastDateBefProc = std::function<std::int32_t(std::int32_t)>;
    using TRefreshGlobalFrameProc = std::function<void(bool)>;
    // The current date-time at the security's market.
    using TMarketNowProc = std::function<double()>;

    static constexpr std::int32_t kPriceLevels = 20;
    // Value slots for quote field ids; ids beyond are not kept.
    static constexpr std::int32_t kValueSlots = 1024;

    TZrHQRealDataImpl();
    ~TZrHQRealDataImpl();
    TZrHQRealDataImpl(const TZrHQRealDataImpl&) = delete;
    TZrHQRealDataImpl& operator=(const TZrHQRealDataImpl&) = delete;

    void SetGlobalRealTimeData(IGlobalRealTimeData* AStore);
    void SetHQSecurityManager(IZrHQSecurityManager* AManager);
    void SetMinuteMomentProc(TMinuteMomentProc AProc);
    void SetGetLastDateBefProc(TGetLastDateBefProc AProc) { FGetLastDateBefProc = std::move(AProc); }
    void SetOnRefreshGlobalFrame(TRefreshGlobalFrameProc AProc) { FOnRefreshGlobalFrame = std::move(AProc); }
    void SetMarketNowProc(TMarketNowProc AProc) { FMarketNowProc = std::move(AProc); }
    void SetFunctionRightProc(hqcalc::TFunctionRightProc AProc);
    // Where the day-minute files live (the user's data folder).
    void SetDataDir(std::filesystem::path ADir) { FDataDir = std::move(ADir); }

    // IZrBrokerListData: types '9' (ask) and ':' (bid).
    std::int32_t GetBrokerCount(char ABrokerType) const;
    std::int32_t GetBrokerListCount(char ABrokerType, std::int32_t ABrokerIndex) const;
    std::string GetBrokerName(char ABrokerType, std::int32_t ABrokerIndex, std::int32_t ABrokerListIndex) const;
    double GetBrokerListPrice(char ABrokerType, std::int32_t ABrokerIndex) const;

    // IZrHQRealTimeQuote
    void SetData(const hqcalc::TZrTavroData& ATavroData, std::uint32_t ADataType);
    double GetRealTimeIndexData(std::uint32_t ARealIndexType) const;
    double GetRealTimeIndexDataByName(const std::string& AName) const;
    hqcalc::TZrRealTimeQuote GetRealTimeQuote();
    void SetRealTimeQuote(const hqcalc::TZrRealTimeQuote& AValue);

    // IZrHQRealTimeData
    std::int32_t GetCycleRealTimeLength() const { return 1 + static_cast<std::int32_t>(FOldDayMinuteData.size()); }
    // The day's date for 0, else the date of the trading day ACycle days back.
    double GetCycleRealTimeDataTime(std::int32_t ACycle) const;
    // The intraday cycle of today (0), of a date (yyyymmdd) or of a day
    // count back; null when that day is not stored.
    hqcalc::TZrHQCycleDataToMinuteImpl* GetCycleRealTimeData(double ADateTime);
    // The quote of a day chosen as for GetCycleRealTimeData: a cleared quote
    // of that date for an unknown date, the day before for an unknown count.
    hqcalc::TZrRealTimeQuote GetTotalData(double ADateTime);
    bool GetMulteMinuteStatu(double ADate) const;
    void SetMulteMinuteData(const hqcalc::TZrTavroData& ATavroData, std::uint32_t ADataType);
    std::int32_t GetLevel2ConsignTotalCount(double APrice, std::int32_t ASide) const;
    std::int32_t GetLevel2ConsignCountLength(double APrice, std::int32_t ASide) const;
    hqcalc::TZrConsignCountItem GetLevel2ConsignCountData(double APrice, std::int32_t ASide, std::int32_t ACycle,
                                                          double& ADateTime) const;
    bool ReadHistoryMinuteData();
    bool SaveHistoryMinuteData();
    bool ClearNonSeriesData(bool AIsNeed);
    hqcalc::TZrHQDealDataRestoreImpl& GetDealRestoreData() { return FDealRestoreData; }
    std::int32_t GetShortSmartCount() const { return FShortSmartData.GetShortSmartCount(); }
    hqcalc::TZrHQShortSmartImpl& GetShortSmartData() { return FShortSmartData; }
    const hqcalc::TDealData& GetDealData() const { return FDealData; }
    const hqcalc::TDealData& Get24DealData() const { return F24DealData; }
    std::int32_t GetLastDealTime();
    bool GetIsNeedRequestAllDeal() const { return FIsNeedRequestAllDeal; }
    const std::string& GetSecurityID() const { return FSecurityID; }
    void SetSecurityID(const std::string& AValue);
    void SetStockType(std::uint32_t AValue);
    std::uint32_t GetStockType() const { return FStockType; }

    bool HadDeltaVolume(const hqcalc::TZrTavroData& ATavroData) const;
    void FreeResources();
    void Clone(TZrHQRealDataImpl& ATarget) const;
    hqcalc::TZrHQCycleDataToMinuteImpl& Cycle() { return FRealTimeQuoteList; }
    const hqcalc::TStockDayMinuteQuote& DayMinuteQuote() const { return FDayMinuteQuote; }
    bool IsHisMinute() const { return FIsHisMinute; }
    std::int32_t SuspensionTime() const { return FSuspensionTime; }
    const std::string& StockTypeString() const { return FStockTypeString; }
    bool IsIndex() const { return FIsIndex; }
    bool IsExchangeBond() const { return FIsExchangeBond; }
    bool IsHKStock() const { return FIsHKStock; }

private:
    struct TOldDay {
        std::int32_t Date = 0;
        hqcalc::TZrRealTimeQuote Quote{};
        std::unique_ptr<hqcalc::TZrHQCycleDataToMinuteImpl> Cycle;
    };

    ZrPtr<IRealTimeItem> StoreItem() const;
    double StoreValue(const char* AName) const;
    bool IsFutures() const { return FStockTypeString == "FU"; }
    void ApplyQuotes(const hqcalc::TZrTavroData& AData);
    void ApplyQuoteRecord(const hqcalc::TTavroQuoteData& ARecord, std::int32_t APacketType);
    void ProcessPrevClose(hqcalc::TZrRealTimeQuote& AQuote, double AValue) const;
    // The fields a live record and a past day's record set alike on the
    // quote (prices, volumes, amounts, flag); false for any other field,
    // whose rules differ between the two.
    bool SetQuoteRecordField(hqcalc::TZrRealTimeQuote& AQuote, std::int32_t AId, double AValue) const;
    void FixImportantData(hqcalc::TZrRealTimeQuote& AQuote);
    void CheckDayChange(double ANewDateTime);
    void ClearDayData();
    void TakeHistoryMinutes(const hqcalc::TZrTavroData& AData);
    void TakeTicks(const hqcalc::TZrTavroData& AData);
    void UpdateMinuteFromQuote();
    void AppendLastTick();
    void RefreshMinuteSeries(std::int32_t AId);
    void SetValue(std::int32_t AId, double AValue);
    double Value(std::int32_t AId) const;
    std::int32_t TradingDay() const;
    // yyyymmdd of the trading day ADays back; 0 without a calendar rule.
    std::int32_t DaysBackDate(std::int32_t ADays) const;
    const TOldDay* OldDay(std::int32_t ADate) const;
    void ApplyClassFlags();
    hqcalc::TStockDayMinuteQuote MinutesOf(const hqcalc::TTavroHisData& AData, bool AFromOpen) const;

    std::string FSecurityID;
    hqcalc::TZrRealTimeQuote FRealTimeQuote{};
    std::vector<double> FRealTimeQuoteData;
    hqcalc::TDealData F24DealData;
    hqcalc::TDealData FDealData;
    hqcalc::TStockDayMinuteQuote FDayMinuteQuote;
    hqcalc::TStockDayMinuteQuoteItem FLastQuoteItem{};
    std::uint32_t FStockType = 0;
    std::string FStockTypeString;
    std::string FSecExchange;
    hqcalc::TZrHQCycleDataToMinuteImpl FRealTimeQuoteList;
    bool FIsHisDeal = false;
    bool FIsHis24Deal = false;
    bool FIsHisMinute = false;
    bool FIsNeedRequestAllDeal = true;
    std::int32_t FSuspensionTime = 0;
    hqcalc::TZrHQDealDataRestoreImpl FDealRestoreData;
    hqcalc::TZrHQShortSmartImpl FShortSmartData;
    bool FUseOwnMarketTimeSep = false;
    std::int32_t FMarketCleanTime = 0;
    std::int32_t FMarketOpenTime = 0;
    std::int32_t FMarketCloseTime = 0;
    hqcalc::TArrayArrayDouble FPriceLevelList;
    hqcalc::TBrokerQueues FBrokers;
    double FHighBid = 0;
    double FLowAsk = 0;
    double FBrokerStep = 0;
    hqcalc::TZrConsignPrice FConsignPriceBidList;
    hqcalc::TZrConsignPrice FConsignPriceAskList;
    std::vector<TOldDay> FOldDayMinuteData;
    bool FIsExchangeBond = false, FIsIndex = false, FIsStock = false, FIsHKStock = false, FIsWarrant = false,
         FIsBond = false, FIsCloseFund = false, FIsOpenTradeOutFund = false, FIsOpenTradeInLOFFund = false,
         FIsOpenTradeInETFFund = false;
    bool FHadDeltaVolume = false;
    ZrPtr<IGlobalRealTimeData> FGlobalRealTimeData;
    ZrPtr<IZrHQSecurityManager> FHQSecurityManager;
    TMinuteMomentProc FMinuteMomentProc;
    TGetLastDateBefProc FGetLastDateBefProc;
    TRefreshGlobalFrameProc FOnRefreshGlobalFrame;
    TMarketNowProc FMarketNowProc;
    hqcalc::TFunctionRightProc FFunctionRight;
    std::filesystem::path FDataDir;
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
