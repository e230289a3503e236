#pragma once

#include <cstdint>
#include <vector>

// Quote data records shared by the market-data libraries and the main
// program's quote data layer. The file records are byte-exact.
namespace hqcalc {

using TDoubleDynArray = std::vector<double>;
using TArrayArrayDouble = std::vector<TDoubleDynArray>;
using TArrayArrayInteger = std::vector<std::vector<int32_t>>;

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

using TZrStockHistoryQuote = std::vector<TZrStockHistoryQuoteItem>;
using TStockDayMinuteQuote = std::vector<TStockDayMinuteQuoteItem>;
using TDealData = std::vector<TDealDataItem>;

}  // namespace hqcalc
