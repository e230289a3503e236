#pragma once

#include "hqcalc/uZrHQDataType.h"
#include "hqcalc/uZrTavroTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One security's trading day in intraday form, served as output rows
// 200-273: minute bars, the latest and the day's deals, the level-2 deal and
// order streams and the per-minute level-2 lists. The quote layer's
// real-time data and the market-data client's data items both feed it; it
// takes services as functions so it stays free of either. One thread at a
// time.
namespace hqcalc {

// Time of day (a date-time; only its fraction is read) to bar index, -1
// outside a usable session table.
using TMinuteMomentProc = std::function<std::int32_t(double)>;
// A named real-time value of this security ("NewPrice", "TradeDate"); 0 when unknown.
using TGlobalValueProc = std::function<double(const std::string&)>;
// Whether the user holds a function right ("4011", "F_CAPITALFLOW").
using TFunctionRightProc = std::function<bool(const std::string&)>;

class TZrHQCycleDataToMinuteImpl {
public:
    // Every output row exists from creation, up to the last row id.
    static constexpr std::int32_t kRowCount = 274;
    // Bar indexes above this are taken as outside the day (no session table
    // spans more than two days of minutes).
    static constexpr std::int32_t kMaxBar = 2 * 1440;

    TZrHQCycleDataToMinuteImpl();

    // A code other than the current one (ignoring case) resets the day.
    void SetSecurityID(const std::string& ACode);
    const std::string& GetSecurityID() const { return FSecurityID; }
    void SetStockTypeInfo(const std::string& AStockType, const std::string& AExchange);
    void SetStockType(std::uint32_t AValue) { FStockType = AValue; }
    std::uint32_t GetStockType() const { return FStockType; }
    void SetMinuteMomentProc(TMinuteMomentProc AProc) { FMinuteMomentProc = std::move(AProc); }
    void SetGlobalValueProc(TGlobalValueProc AProc) { FGlobalValue = std::move(AProc); }
    void SetFunctionRightProc(TFunctionRightProc AProc) { FFunctionRight = std::move(AProc); }

    void FreeResources();
    const TZrRealTimeQuote& GetRealTimeQuote() const { return FRealTimeQuote; }
    // Every field but FuPrevClose, which this object does not use.
    void SetRealTimeQuote(const TZrRealTimeQuote& AValue);
    const TDealData& GetDealData() const { return FDealData; }
    // Appends the deals whose price and volume are both positive.
    void SetDealData(const TDealData& AValue);
    const TDealData& GetTFDealData() const { return F24DealData; }
    // Exactly 24 deals replace the list; any other number is appended.
    void SetTFDealData(const TDealData& AValue);
    const TStockDayMinuteQuote& GetOldDateMinuteData() const { return FOldDateMinuteData; }
    void SetOldDateMinuteData(const TStockDayMinuteQuote& AItems);
    // One real-time minute update; only the first item is read.
    void RefreshMinuteData(const TStockDayMinuteQuote& AItems);
    void SetOldDateMunite(std::int32_t ADate) { FOldDateMinute = ADate; }
    void InitDeal();
    void Init24Deal();
    bool ClearNonSeriesData(bool ANeed);
    double GetGlobalDataByName(const std::string& AName) const;
    void SetSuspensionTime(std::int32_t AValue) { FSuspensionTime = AValue; }
    std::int32_t GetSuspensionTime() const { return FSuspensionTime; }

    // The latest values the owner writes as their real-time fields arrive.
    void SetLast5AV(double v) { FLast5AV = v; }
    void SetLiangBi(double v) { FLiangBi = v; }
    void SetFuPosition(double v) { FFuPosition = v; }
    void SetFuPrevPosition(double v) { FFuPrevPosition = v; }
    void SetOrdersCount(std::int32_t v) { FOrdersCount = v; }
    void SetIndLead(double v) { FIndLead = v; }
    void SetEstimate(double v) { FEstimate = v; }
    void SetBidVol(double v) { FBidVol = v; }
    void SetAskVol(double v) { FAskVol = v; }

    // The cycle-data reading side.
    bool Prepare(std::int32_t ARowID, std::int32_t AStart, std::int32_t AEnd);
    std::int32_t GetTransactionLength(std::int32_t ARowID, std::int32_t AStart, std::int32_t AEnd) const;
    std::int32_t GetCycleLength(std::int32_t ARowID) const;
    std::int32_t GetCycleByDateFast(double) const { return -1; }
    std::int32_t GetDataStartCycle(std::int32_t ARowID) const;
    void GetCycleData(std::int32_t ARowID, std::int32_t AIndex, double& AValue) const;
    bool IsAuthorize(std::int32_t ARowID) const;
    // The row itself; an empty row for an id outside the table.
    const TDoubleDynArray& GetCyclearrayPtr(std::int32_t ARowID) const;
    // The clock time of a bar on the fixed two-session day (09:30-11:30,
    // 13:00-15:00), whatever the security's sessions.
    static double GetCycleDateTime(std::int32_t ACycle);
    void Clone(TZrHQCycleDataToMinuteImpl& ATarget) const;

    // Level-2 decoders, one package each, by the data type they answer.
    void DecodeL2Orders(const TZrTavroData& AData);
    void DecodeL2Deal(const TZrTavroData& AData);
    void DecodeL2MFNData(const TZrTavroData& AData);
    void DecodeL2MBETData(const TZrTavroData& AData);
    void DecodeL2TrendData(const TZrTavroData& AData);
    void DecodeL2BEASKData(const TZrTavroData& AData);
    void DecodeLiangBiData(const TZrTavroData& AData);
    void DecodeFuPositionData(const TZrTavroData& AData);
    void DecodeBidAskTotalData(const TZrTavroData& AData);
    void DecodeIndexLingxian(const TZrTavroData& AData);
    void DecodeEstimageSettle(const TZrTavroData& AData);
    // Dispatch of a package by the data type of the request it answers;
    // false for a type that is not one of the level-2 decoders'.
    bool DecodeByDataType(std::uint32_t ADataType, const TZrTavroData& AData);

    // Real-time updates of the per-minute lists; ATime is a bar index.
    void RefreshL2MFNData(std::int32_t ATime, double AValue1);
    void RefreshL2MBETData(std::int32_t ATime, double AValue1, double AValue2, double AValue3, double AValue4);
    void RefreshL2TrendData(std::int32_t ATime, const double (&AValues)[8]);
    void RefreshL2BEASKData(std::int32_t ATime, double AValue1, double AValue2);
    void RefreshLiangBiData(std::int32_t ATime, double AValue);
    void RefreshFuPositionData(std::int32_t ATime, double AValue);
    void RefreshBidAskTotalData(std::int32_t ATime, double AValue1, double AValue2);
    void RefreshIndexLingxian(std::int32_t ATime, double AValue);
    void RefreshEstimageSettle(std::int32_t ATime, double AValue);

    void FixFuPositionList();
    void FixBidAskTotalList();
    void FixIndexLingxianList();
    void FixEstimageSettleList();

    std::int32_t Length() const { return FLength; }
    const TDealData& EveryBillDeal() const { return FEveryBillDeal; }
    const TDealData& Orders() const { return FOrders; }

private:
    std::int32_t MinuteToBar(double ATime) const;
    // The bar of a time given as minutes since midnight.
    std::int32_t MinutesToBar(double AMinutes) const;
    TDoubleDynArray& Row(std::int32_t AID);
    bool Inside(std::int32_t ABar) const { return ABar >= 0 && ABar < FLength; }
    void ForwardFill(TDoubleDynArray& ARow) const;
    bool PrepareBase(std::int32_t ARowID);
    bool PrepareDeals(const TDealData& AList, std::int32_t AFirstRow, bool AEmptyFirst);
    bool PrepareLeadBars();
    void RebuildBaseSeries();
    void CalcAvgPriceLine(TDoubleDynArray& ARow, std::int32_t AUpTo) const;
    bool PrepareLevel2(std::int32_t ARowID, std::int32_t AStart, std::int32_t AEnd);
    bool PrepareByNumber(const TDealData& AList, std::int32_t AStart, std::int32_t AEnd, const std::int32_t (&ARows)[5],
                         bool AOrders);
    void MergeTicks(TDealData& AStored, TDealData& ANew, bool ADeals);
    void DecodeTicks(const TZrTavroData& AData, bool ADeals);
    void FixLeadLikeList(std::int32_t ARowID, const std::vector<std::pair<std::int32_t, double>>& AList, bool AHisExist,
                         bool& AFixed, double ALatest);

    std::string FSecurityID;
    TStockDayMinuteQuote FOldDateMinuteData;
    std::int32_t FOldDateMinute = 0;
    TZrRealTimeQuote FRealTimeQuote{};
    TDealData F24DealData;
    TDealData FDealData;
    TDealData FEveryBillDeal;
    TDealData FOrders;
    TZrMFN FMFNList;
    TZrMFN FBEASKList;
    TZrTrend FTrendList;
    TZrMBET FMBETList;
    TZrHISMFN FLiangBiList;
    TZrFuPosition FFuPositionList;
    TZrBidAskTotal FBidAskTotalList;
    TZrLingxian FLingxianList;
    TZrEstimateSettle FEstimateSettleList;
    bool FIsFixFuPosition = false;
    bool FIsHisFuPositionExist = false;
    bool FIsHisBidAskDataExist = false;
    bool FIsFixBidAskDataList = false;
    bool FIsHisLingxianDataExist = false;
    bool FIsFixLingxianDataList = false;
    bool FIsHisEstSettleExist = false;
    bool FIsFixEstSettleList = false;
    TArrayArrayDouble FReturnData;
    std::int32_t FLength = 0;
    std::int32_t FLLength = 0;
    std::int32_t FDealLength = 0;
    std::int32_t FDealSize = 0;
    std::int32_t FDealBeginNumber = 0;
    std::uint32_t FStockType = 0;
    std::string FStockTypeStr;
    std::string FSecExchange;
    std::int32_t FOrdersSize = 0;
    TMinuteMomentProc FMinuteMomentProc;
    TGlobalValueProc FGlobalValue;
    TFunctionRightProc FFunctionRight;
    std::int32_t FSuspensionTime = 0;
    double FLast5AV = 0;
    double FLiangBi = 0;
    double FFuPosition = 0;
    double FFuPrevPosition = 0;
    std::int32_t FOrdersCount = 0;
    double FIndLead = 0;
    double FEstimate = 0;
    double FBidVol = 0;
    double FAskVol = 0;
};

}  // namespace hqcalc
