#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hqcalc/uZrHQDataType.h"
#include "hqcalc/uZrTavroTypes.h"

// The K-line cycle data of one security as pure computation: day and minute
// histories, the live quote, ex-rights entries and the special series go in
// as values; the displayed series of the chosen cycle and the output rows
// 0-158 come out. The quote layer's cycle data and the market-data client's
// data items both feed it; services arrive as functions, so it stays free of
// either. One thread at a time.
namespace hqcalc {

class TBaseIndica;
class TZrIndicaParams;
class TZrStaticIndicaCalcEngine;

enum TCycleType : std::uint32_t {
    ctDay = 1120,
    ctWeek = 1121,
    ctMonth = 1122,
    ctYear = 1123,
    ct1Min = 1124,
    ct5Min = 1125,
    ct15Min = 1126,
    ct30Min = 1127,
    ct60Min = 1128,
};
inline bool IsDayLikeCycle(std::uint32_t ACycle) { return ACycle >= ctDay && ACycle <= ctYear; }
// Minutes of a minute cycle; 0 for day-like cycles.
std::int32_t CycleMinutes(std::uint32_t ACycle);

// Moving-average kinds of rows 10-22 and adjustment types.
enum : std::int32_t {
    maClose = 1130,
    maExpClose = 1131,
    maHigh = 1132,
    maLow = 1133,
    maVolume = 1134,
    maAmount = 1135,
    afForward = 1136,
    afForward2 = 1137,
    afBackward = 1138,
};

// The packet type of a live package that carries a trade.
inline constexpr std::int32_t kTradePacketType = 64;

// A parameter of Prepare; an omitted one is nullopt. Parameters keep their
// decimals (the basis bands are the basis average times 1.4 and 0.4); rows
// that take a period or a kind read them as whole numbers.
using TCycleParam = std::optional<double>;
using TCycleParams = std::vector<TCycleParam>;
// The parameter rounded to a whole number; AAbsent when it is omitted.
std::int32_t CycleParamInt(const TCycleParam& AParam, std::int32_t AAbsent = 0);

// The trading date N trading days before the live quote's date, yyyymmdd.
using TGetLastDateBefProc = std::function<std::int32_t(std::int32_t)>;
// Whether two date-times fall into the same bar of a minute cycle of the
// given minutes (AOneMinute for one-minute bars).
using TCycleSameTimeProc = std::function<bool(double, double, std::int32_t, bool)>;
// The global real-time store's value of an item of this security; 0 when none.
using TRealTimeValueProc = std::function<double(std::int32_t)>;
// Listing date (yyyymmdd) and issue price of the security; false when unknown.
using TSecurityInfoProc = std::function<bool(std::int32_t&, double&)>;
// A message shown to the user.
using TMessageProc = std::function<void(const std::string&)>;

// Row 140 of a one-minute cycle: the moving-average strategy over its first
// five parameters (fast period, slow period, threshold, stop, target).
inline constexpr std::int32_t kMaStrategyRow = 140;
inline constexpr std::size_t kMaStrategyParams = 5;
// The message for strategy periods that cannot be computed; null when the
// fast and slow periods can.
const char* MaStrategyParamError(std::int32_t AFast, std::int32_t ASlow);

class TCycleDataCalc {
public:
    static constexpr std::int32_t kInitialRows = 108;
    static constexpr std::int32_t kLastRow = 158;

    // Owns no engine or store: both are shared program-wide and must
    // outlive this object.
    TCycleDataCalc(TZrStaticIndicaCalcEngine* AEngine, TZrIndicaParams* AParams);
    ~TCycleDataCalc();
    TCycleDataCalc(const TCycleDataCalc&) = delete;
    TCycleDataCalc& operator=(const TCycleDataCalc&) = delete;

    // ---- Services and settings ------------------------------------------
    void SetGetLastDateBefProc(TGetLastDateBefProc AProc) { FGetLastDateBefProc = std::move(AProc); }
    void SetIsInSameTime(TCycleSameTimeProc AProc) { FIsInSameTime = std::move(AProc); }
    void SetRealTimeValueProc(TRealTimeValueProc AProc) { FRealTimeValue = std::move(AProc); }
    void SetSecurityInfoProc(TSecurityInfoProc AProc) { FSecurityInfo = std::move(AProc); }
    void SetMessageProc(TMessageProc AProc) { FMessage = std::move(AProc); }
    // Called when a live quote starts a new trading day (the global store's
    // item of the security is to be cleared).
    void SetNewTradingDayProc(std::function<void()> AProc) { FNewTradingDay = std::move(AProc); }
    // The packet type that marks a live package as a trade.
    void SetCurrentPacketType(std::int32_t AValue) { FCurrentPacketType = AValue; }

    // Stores the code (upper case) and the stock-type facts and empties
    // everything; false (nothing changed) for the same code in any case.
    bool SetSecurityID(const std::string& ACode, const std::string& AStockType, const std::string& AExchange,
                       double AVolumeHisDiv, double AVolumeRealTimeDiv);
    const std::string& GetSecurityID() const { return FSecurityID; }
    void SetMarketCloseTime(std::int32_t AHHMM) { FMarketCloseTime = AHHMM; }
    // Sizes the live item table (the quote dictionary's length).
    void SetQuoteItemCount(std::int32_t ACount);

    void FreeResources();
    void ClearHisData();
    // Empties the series and stores the cycle; the caller saves and reads
    // the cache around it.
    void SetCycleTypeRaw(std::uint32_t ACycle);
    std::uint32_t GetCycleType() const { return FCycleType; }
    bool GetIsSuspention() const { return FIsSuspention; }
    void SetIsSuspention(bool AValue);
    void SetApplyQuan(TStockApplyQuanDirection ADirection, std::int32_t ADate);
    TStockApplyQuanDirection ApplyQuanDirection() const { return FApplyQuanDirection; }
    std::int32_t ApplyQuanDate() const { return FApplyQuanDate; }
    bool setHQAFInfo(bool AAuto, std::int32_t AType, std::int32_t ADate);
    void SetIPO(std::int32_t ADate, double APrice) {
        FIPODate = ADate;
        FIPOPrice = APrice;
    }
    std::int32_t IPODate() const { return FIPODate; }
    double IPOPrice() const { return FIPOPrice; }

    // ---- Intake ---------------------------------------------------------
    // Takes in a package of a data type; true when it was taken (and the
    // series rebuilt).
    bool SetData(const TZrTavroData& AData, std::int32_t ADataType);
    // Replaces the day history (the cache as read) and rebuilds.
    void SetHistoryQuote(TZrStockHistoryData AHistory);
    const TZrStockHistoryData& HistoryQuote() const { return FHistoryQuote; }
    const TZrStockHistoryData& MinuteHistoryQuote() const { return FMinuteHistoryQuote; }
    const TZrStockHistoryData& Data() const { return FData; }
    const TZrRealTimeQuote& RealTimeQuote() const { return FRealTimeQuote; }
    const TZrHQAFInfo& AFInfoList() const { return FHQAFInfoList; }
    void SetAFInfoList(TZrHQAFInfo AValue) { FHQAFInfoList = std::move(AValue); }
    const TZrRealCirculation& CirculationList() const { return FRealCirculationList; }
    void SetCirculationList(TZrRealCirculation AValue) { FRealCirculationList = std::move(AValue); }
    const TZrMBET& MBETList() const { return FMBETList; }
    bool LocalDataNew() const { return FLocalDataNew; }
    bool LocalDataOld() const { return FLocalDataOld; }
    // Rebuilds the displayed series by the current settings.
    void Rebuild();

    // ---- Reading --------------------------------------------------------
    std::int32_t Length() const { return static_cast<std::int32_t>(FData.DateTime.size()); }
    bool Prepare(std::int32_t ARowID, std::int32_t AFirst, std::int32_t ALast, const TCycleParams& AParams);
    std::int32_t GetCycleLength(std::int32_t ARowID) const;
    std::int32_t GetCycleByDate(double ADateTime) const;
    std::int32_t GetCycleByDateFast(double ADateTime) const;
    std::int32_t GetDataStartCycle(std::int32_t ARowID) const;
    // 0 outside the prepared rows.
    double GetCycleData(std::int32_t ARowID, std::int32_t ABar) const;
    std::string GetTextByCycle(std::int32_t ARowID, double ADateTime) const;
    // The row itself; an empty row for an id outside the table.
    const TDoubleDynArray& GetCyclearrayPtr(std::int32_t ARowID) const;
    double GetCycleDateTime(std::int32_t ABar) const;
    std::string GetHistoryDataStartDate() const;
    std::string GetHistoryDataEndDate() const;
    bool IsNeedRequestData(std::int32_t AID) const;
    TVolumeChip GetChipData(std::int32_t AFirst, std::int32_t ALast);
    const TZrLockAreaDataItem& LockAreaData() const { return FLockAreaData; }
    void CopyTo(TCycleDataCalc& ATarget) const;

    // The restore factors of the displayed bars (exposed for tests).
    TDoubleDynArray BuildRestoreFactors() const;

private:
    // Intake (CycleDataCalc.cpp).
    void MergeDayHistory(const TTavroHisData& AEntry);
    void MergeMinuteHistory(const TTavroHisData& AEntry);
    void TakeAFInfo(const TTavroHisData& AEntry);
    void TakeCirculation(const TTavroHisData& AEntry);
    void TakeFundPosition(const TTavroHisData& AEntry);
    void FixPrevClose();
    bool ApplyRealTimeQuote(const TZrTavroData& AData);
    void TakeLiveFactor(double AValue);
    void RefreshRealTimeQuote();
    void MergeRealTimeMinuteBar();
    void MergeRealTimeDayBar();
    void SetTodayBarFromQuote();
    void FillBarFromQuote(std::size_t ABar);
    void ResetRealTimeState();
    double GetRealTimeValue(std::int32_t AID) const;
    double ItemValue(std::int32_t AID) const;
    std::int32_t QuoteDate() const;

    // Series (CycleDataCalc.cpp).
    void BuildSeries();
    void BuildSeriesWithoutSuspension();
    void ApplyRestoreFactors();
    void ConvertCycle();
    void PrepareBaseRows();
    std::int32_t BarDate(std::size_t ABar) const;

    // Rows (CycleDataRows.cpp).
    TDoubleDynArray& Row(std::int32_t AID);
    void EnsureRows(std::int32_t ACount);
    void SizeRow(std::int32_t AID);
    void PrepareColumnRow(std::int32_t ARowID);
    void PrepareAvgPrice();
    void PrepareChange(bool ARatio);
    void PrepareAmplitude();
    void PrepareTurnover();
    void PrepareDirection();
    bool PrepareMA(std::int32_t ARowID, const TCycleParams& AParams);
    bool PrepareVMA(std::int32_t ARowID, const TCycleParams& AParams);
    bool PrepareIndicator(std::int32_t ARowID, const TCycleParams& AParams);
    void PrepareArea(std::int32_t AFirst, std::int32_t ALast);
    void PrepareRestoreDatesRow();
    void PrepareForwardRestoreRows();

    // Special series (CycleDataSpecial.cpp).
    bool SetSpecialData(const TZrTavroData& AData, std::int32_t ADataType);
    void UpdateSpecialFromLive(bool AAll);
    void UpdateCapitalFlow(std::int32_t ADate);
    void UpdateMBET(std::int32_t ADate);
    void UpdateTrend();
    void UpdateMarketUpDown(std::int32_t ADate);
    void UpdateTradeSignal();
    void UpdateSpread();
    void BuildSignalChanges();
    bool AlignRow(std::int32_t ARowID, const std::vector<std::pair<std::int32_t, double>>& AList);
    bool PrepareCapitalFlow();
    bool PrepareMBETRows();
    bool PrepareValuation(std::int32_t ARowID);
    bool PrepareTrendRows();
    bool PrepareMarketUpDown(std::int32_t ARowID);
    bool PrepareTradeSignals();
    bool PrepareSignalMarks();
    bool PrepareFundPosition(const TCycleParams& AParams);
    bool PrepareSpread(const TCycleParams& AParams);
    bool PrepareStrategy(const TCycleParams& AParams);

    std::string FSecurityID;
    std::string FStockTypestring;
    std::string FSecExchange;
    std::int32_t FIPODate = 0;
    double FIPOPrice = 0;
    TZrStockHistoryData FMinuteHistoryQuote;
    TZrStockHistoryData FHistoryQuote;
    TZrRealTimeQuote FRealTimeQuote{};
    std::uint32_t FCycleType = ctDay;
    std::int32_t FHQMAPeriod = 0;
    std::int32_t FHQVMAPeriod = 0;
    TArrayArrayDouble FReturnData;
    TZrStockHistoryData FData;
    TZrStockHistoryData FForwordData;
    std::vector<std::vector<std::int32_t>> FMAPeriod;
    std::vector<std::vector<std::int32_t>> FVMAPeriod;
    std::int32_t FMaxCycleLine = kInitialRows;
    TZrLockAreaDataItem FLockAreaData;
    TZrHQAFInfo FHQAFInfoList;
    TStockApplyQuanDirection FApplyQuanDirection = qdBackward;
    std::int32_t FApplyQuanDate = 0;
    TVolumeChip FChip;
    bool FIsSuspention = true;
    std::int32_t FNewDate = 0;
    bool FLocalDataOld = false;
    bool FLocalDataNew = true;
    std::int32_t FMarketCloseTime = 0;
    TDoubleDynArray FRealTimeQuoteData;
    bool FISNeedPrepareAFQuan = false;
    bool FIsTrade = false;

    TZrRealCirculation FRealCirculationList;
    TZrTrendTrade FTrendTradeList;
    TZrPX FTrendTradeBandList;
    TZrPX FPXList;
    TZrHISMFN FMFNList;
    TZrMBET FMBETList;
    TZrHQMarketActive FMSList;
    TZrHQFutureSingal FTradeSingalList;
    std::vector<std::int32_t> FSingalChangeList;
    std::int32_t FIFMASTRATAGYMA[2] = {0, 0};
    TZrFundPosition FFundPositionList;
    TZrHQSpead FSpead;
    bool FIsUpDateFutureSingal = false;
    bool FIsUpdateSpead = false;

    double FVolumeHisDiv = 1.0;
    double FVolumeRealTimeDiv = 1.0;
    std::int32_t FCurrentPacketType = kTradePacketType;

    TZrStaticIndicaCalcEngine* FIndicaCalcEngine;
    TZrIndicaParams* FIndicaParam;
    std::vector<std::unique_ptr<TBaseIndica>> FIndica;
    // FData as last handed to the indicator engine, shared by the indicator
    // rows that follow until FData changes (each row used to copy the whole
    // series); every function that writes FData drops it.
    std::shared_ptr<const TZrStockHistoryData> FIndicaBars;
    std::uint64_t FIndicaBarsGeneration = 0;  // counts the copies made
    // What an indicator's lines were last computed from: the rows of one
    // indicator (MACD's three) share one computation while neither the bars
    // nor the parameters change.
    struct TIndicaInput {
        const TBaseIndica* Indica = nullptr;
        std::uint64_t Bars = 0;
        std::vector<std::int32_t> Params;
    };
    std::vector<TIndicaInput> FIndicaInputs;

    TGetLastDateBefProc FGetLastDateBefProc;
    TCycleSameTimeProc FIsInSameTime;
    TRealTimeValueProc FRealTimeValue;
    TSecurityInfoProc FSecurityInfo;
    TMessageProc FMessage;
    std::function<void()> FNewTradingDay;
};

}  // namespace hqcalc
