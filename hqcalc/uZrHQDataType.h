#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hqcalc/uZrTavroTypes.h"

// Quote data records shared by the market-data libraries and the main
// program's quote data layer. The file records and the records handed to the
// market-data client by address are byte-exact and pinned here; the others
// hold arrays and texts in our native layout.
namespace hqcalc {

using TDoubleDynArray = std::vector<double>;
using TArrayArrayDouble = std::vector<TDoubleDynArray>;
using TArrayArrayInteger = std::vector<std::vector<int32_t>>;
using TZrSecurityIDDynArray = std::vector<std::string>;
// The bounds of a market's trading sessions, HHMM: open, close, open, close...
using TArrayMarketTimeSep = std::vector<int32_t>;

enum TStockApplyQuanDirection : std::uint8_t { qdForward, qdBackward, qdNone };

// The bars of one security, one entry per bar in every array, oldest first.
// DateTime holds the bar's date (yyyymmdd for day cycles, a date-time for
// minute cycles); the number of bars is the length of DateTime.
struct TZrStockHistoryData {
    TDoubleDynArray DateTime;
    TDoubleDynArray PrevClose;
    TDoubleDynArray TodayOpen;
    TDoubleDynArray TodayHigh;
    TDoubleDynArray TodayLow;
    TDoubleDynArray TodayClose;
    TDoubleDynArray Amount;
    TDoubleDynArray Volume;
    TDoubleDynArray Settle;
    TDoubleDynArray Position;
};

#pragma pack(push, 1)

// One bar; also the record of the K-line cache file.
struct TZrStockHistoryQuoteItem {
    double DateTime;  // yyyymmdd as a number
    double TodayOpen;
    double TodayHigh;
    double TodayLow;
    double TodayClose;
    double Amount;
    double Volume;
    double Settle;
    double Position;
};
static_assert(sizeof(TZrStockHistoryQuoteItem) == 72);

// One intraday minute; also the record of the day-minute file.
struct TStockDayMinuteQuoteItem {
    double DateTime;
    double Price;
    double Amount;
    double Volume;
    double AvPrice;
};
static_assert(sizeof(TStockDayMinuteQuoteItem) == 40);

// The condensed real-time quote of one security; also the header of the
// day-minute file.
struct TZrRealTimeQuote {
    double TradeDateTime;
    double PrevClose;
    double FuPrevClose;  // previous settlement of futures
    double TodayOpen;
    double NowPrice;
    double TodayHigh;
    double TodayLow;
    double Amount;
    double Volume;
    double avgprice;
    double LastVolume;
    double LastAmount;
    int32_t Flag;
};
static_assert(sizeof(TZrRealTimeQuote) == 100);

// One trade (tick).
struct TDealDataItem {
    int32_t FlagTime;
    int32_t RowID;
    int32_t Number;
    double Price;
    double Volume;
    int32_t Flag;
    int32_t ChangePriceFlag;
    uint16_t DealTime;
    double Value;
    double Amount;
    int32_t DealCount;
    double PositionChange;
};
static_assert(sizeof(TDealDataItem) == 66);

#pragma pack(pop)

static_assert(offsetof(TZrStockHistoryQuoteItem, TodayClose) == 32 &&
              offsetof(TZrStockHistoryQuoteItem, Position) == 64);
static_assert(offsetof(TStockDayMinuteQuoteItem, AvPrice) == 32);
static_assert(offsetof(TZrRealTimeQuote, FuPrevClose) == 16 && offsetof(TZrRealTimeQuote, avgprice) == 72 &&
              offsetof(TZrRealTimeQuote, LastAmount) == 88 && offsetof(TZrRealTimeQuote, Flag) == 96);
static_assert(offsetof(TDealDataItem, Price) == 12 && offsetof(TDealDataItem, DealTime) == 36 &&
              offsetof(TDealDataItem, Value) == 38 && offsetof(TDealDataItem, DealCount) == 54 &&
              offsetof(TDealDataItem, PositionChange) == 58);

using TZrStockHistoryQuote = std::vector<TZrStockHistoryQuoteItem>;
using TStockDayMinuteQuote = std::vector<TStockDayMinuteQuoteItem>;
using TStockDayMinuteQuoteDynArray = TStockDayMinuteQuote;
using TDealData = std::vector<TDealDataItem>;

// The trading sessions of a security as the main program hands them to the
// market-data client: a count, then at most ten HHMM bounds (unused 0).
constexpr int32_t kMaxMarketBounds = 10;
struct TMarketTimeSep {
    int32_t count;
    int32_t bounds[kMaxMarketBounds];
};
static_assert(sizeof(TMarketTimeSep) == 44, "the session record is 44 bytes");

// The properties of a security's stock type as the main program hands them
// to the market-data client (texts code page 936, zero-terminated, unused
// bytes 0). The explicit padding puts every field at its natural offset, so
// the record needs no packing.
struct TStockTypePro {
    int32_t stockTypeId;
    char stockType[20];
    char marketSuffix[10];
    char city[16];
    uint8_t ownSessions;
    uint8_t pad1[5];
    double klineVolumeDivisor;
    double realTimeVolumeDivisor;
    int32_t listingDate;  // yyyymmdd, 0 unknown
    uint8_t pad2[4];
    double issuePrice;
};
static_assert(sizeof(TStockTypePro) == 88, "the stock-type record is 88 bytes");
static_assert(offsetof(TStockTypePro, stockType) == 4 && offsetof(TStockTypePro, marketSuffix) == 24 &&
              offsetof(TStockTypePro, city) == 34 && offsetof(TStockTypePro, ownSessions) == 50 &&
              offsetof(TStockTypePro, klineVolumeDivisor) == 56 &&
              offsetof(TStockTypePro, realTimeVolumeDivisor) == 64 && offsetof(TStockTypePro, listingDate) == 72 &&
              offsetof(TStockTypePro, issuePrice) == 80);

// A chip (cost) distribution: prices are integers of the scale Base; Data
// holds Len values, the largest of them MaxValue.
struct TVolumeChip {
    int32_t Base = 0;
    int32_t MinPrice = 0;
    int32_t MaxPrice = 0;
    double MaxValue = 0;
    int32_t Len = 0;
    TDoubleDynArray Data;
};

// Statistics of a chosen range of bars.
struct TZrLockAreaDataItem {
    std::string StockId;
    std::string StockName;
    TKLinePeriod KLinePeriod = kpNone;
    double StartDate = 0;
    double EndDate = 0;
    int32_t TotalDays = 0;
    double PrevClose = 0;
    double AveragePrice = 0;
    double TodayOpen = 0;
    double TodayHigh = 0;
    double TodayLow = 0;
    double TodayClose = 0;
    double Amount = 0;
    double Volume = 0;
    double ChangeHand = 0;
    int32_t UpNum = 0;
    int32_t DownNum = 0;
};

// One stock type of the stock-type map, or one per-code override of it.
struct TZrStockTypeDataItem {
    int32_t StockID = 0;
    std::string StockType;
    std::string ExChange;  // the market suffix with its point, ".SH"
    std::string HQType;
    std::string IndexCode;
    std::string defaultSector;
    int32_t MarketClean = 0;  // HHMM
    TArrayMarketTimeSep MarketTimeSep;
    std::string HisDir;
    std::string clock;
    double klinehisvolumediv = 0;
    double klinerealtimevolumediv = 0;
};

// A code mapped to the map entry of another stock type and suffix.
struct TZrStockHardCode {
    std::string Code;
    std::string MapStockType;
    std::string MapSuffix;
};

// Level-2 order counts at one price.
struct TZrConsignCountItem {
    int32_t RowID = 0;
    int32_t Count = 0;
    int32_t ChangeFlag = 0;
    int32_t Volume = 0;
};
using TZrConsignCount = std::vector<TZrConsignCountItem>;
struct TZrConsignPriceItem {
    double price = 0;
    double DateTime = 0;
    double NumOfOrders = 0;
    TZrConsignCount ConsignList;
};
using TZrConsignPrice = std::vector<TZrConsignPriceItem>;

// One restored trade with the orders it matched.
struct TZrHQRestoreDataItem {
    int32_t TradeIndex = 0;
    int32_t TradeSide = 0;
    int32_t TradeQty = 0;
    int32_t TradePrice = 0;
    int32_t BidIndexRef = 0;
    int32_t BidVol = 0;
    int32_t OfferIndexRef = 0;
    int32_t OfferVol = 0;
    int32_t BuyTradeFlag = 0;
    int32_t SellTradeFlag = 0;
};
using TZrHQRestoreDataItemArray = std::vector<TZrHQRestoreDataItem>;

// The special series of the cycle and intraday data, one entry per event.
struct TZrHqafInfoItem {
    int32_t FAfDate = 0;
    double FAfPrice = 0;
    std::string FAfMemo;
};
using TZrHQAFInfo = std::vector<TZrHqafInfoItem>;
struct TZrRealCirculationItem {
    int32_t FAFDate = 0;
    double FCirculation = 0;
};
using TZrRealCirculation = std::vector<TZrRealCirculationItem>;
struct TZrTrendTradeItem {
    int32_t FDateTime = 0;
    int32_t FMarketStatus = 0;
    int32_t FSignal = 0;
};
using TZrTrendTrade = std::vector<TZrTrendTradeItem>;
struct TZrPXItem {
    int32_t FDateTime = 0;
    double FPe = 0;
    double FPb = 0;
};
using TZrPX = std::vector<TZrPXItem>;
struct TZrMFNItem {
    int32_t FTime = 0;
    double FMFDay = 0;
    double FValue1 = 0;
    double FValue2 = 0;
    bool isPrepare = false;
};
using TZrMFN = std::vector<TZrMFNItem>;
struct TZrHISMFNItem {
    int32_t FTime = 0;
    double FMFDay = 0;
};
using TZrHISMFN = std::vector<TZrHISMFNItem>;
struct TZrFuPositionItem {
    int32_t FTime = 0;
    double FPosition = 0;
};
using TZrFuPosition = std::vector<TZrFuPositionItem>;
struct TZrMBETItem {
    int32_t FTime = 0;
    double FValue1 = 0;
    double FValue2 = 0;
    double FValue3 = 0;
    double FValue4 = 0;
    bool isPrepare = false;
};
using TZrMBET = std::vector<TZrMBETItem>;
struct TZrTRENDItem {
    int32_t FTime = 0;
    double FOrder1In = 0;
    double FOrder1Out = 0;
    double FOrder2In = 0;
    double FOrder2Out = 0;
    double FOrder3In = 0;
    double FOrder3Out = 0;
    double FOrder4In = 0;
    double FOrder4Out = 0;
    bool isPrepare = false;
};
using TZrTrend = std::vector<TZrTRENDItem>;
struct TZrBidAskTotalItem {
    int32_t FTime = 0;
    double FBidOrderVol = 0;
    double FAskOrderVol = 0;
};
using TZrBidAskTotal = std::vector<TZrBidAskTotalItem>;
struct TZrShortSmartItem {
    int32_t FTime = 0;
    int32_t FEventID = 0;
    std::string FZelmCode;
    double FParam1 = 0;
    double FParam2 = 0;
    double FParam3 = 0;
    double FParam4 = 0;
};
using TZrShortSmart = std::vector<TZrShortSmartItem>;
struct TZrLingxianItem {
    int32_t FTime = 0;
    double FLingxian = 0;
};
using TZrLingxian = std::vector<TZrLingxianItem>;
struct TZrEstimateSettleItem {
    int32_t FTime = 0;
    double FSettle = 0;
};
using TZrEstimateSettle = std::vector<TZrEstimateSettleItem>;
struct TZrHQMarketActiveItem {
    int32_t FDateTime = 0;
    int32_t FTopTotal = 0;
    int32_t FBottomTotal = 0;
    double FUpPercentage = 0;
    double FUp28ChangerRange = 0;
    double FDown28ChangeRange = 0;
};
using TZrHQMarketActive = std::vector<TZrHQMarketActiveItem>;
struct TZrHQFutureSingalItem {
    double FRefSec1 = 0;
    double FRefSec2 = 0;
    int32_t FSingalDate = 0;
    int32_t FSingalTime = 0;
    int32_t FSingalValue = 0;
};
using TZrHQFutureSingal = std::vector<TZrHQFutureSingalItem>;
struct TZrFundPositionItem {
    int32_t FDateTime = 0;
    double FPositon = 0;
};
using TZrFundPosition = std::vector<TZrFundPositionItem>;
struct TZrHQSpeadItem {
    int32_t FDate = 0;
    int32_t FTime = 0;
    double FValue = 0;
};
using TZrHQSpead = std::vector<TZrHQSpeadItem>;

// Price and volume of one trade as the real-time store keeps it.
struct VolumeInfo {
    double dPrice = 0;
    double dVolume = 0;
};

// True when the text after the first "." of the code is exactly "OC"; false
// for a code without a point.
bool IsOCCode(std::string_view code);

}  // namespace hqcalc
