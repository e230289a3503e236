#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The market-data package records that the market-data interface library
// fills and the main program reads (and, for requests and watch lists, the
// other way round). Records holding arrays use our native layout; the
// pointer-free records copied into requests are byte-exact. Codes are
// "600000.SH" texts; in memory they are UTF-8 strings, in the byte-exact
// records zero-padded 30-byte code page 936 fields.
namespace hqcalc {

inline constexpr std::size_t kZelmCodeSize = 30;

// A value of a quote field: nothing, a number or a text.
using TZrItemValue = std::variant<std::monostate, double, std::int64_t, std::string>;

using TTavroZelmCodeDynArray = std::vector<std::string>;
using TZrItemIDDynArray = std::vector<std::int32_t>;
using TZrItemValueDynArray = std::vector<TZrItemValue>;

enum TPeriodType : std::uint8_t {
    ptReal = 0,
    ptDetail,
    pt1m,
    pt5m,
    pt10m,
    pt15m,
    pt30m,
    pt60m,
    pt120m,
    pt240m,
    ptDay,
    ptWeek,
    ptMonth,
    ptYear
};
enum TKLinePeriod : std::uint8_t {
    kpNone = 0,
    kpDay,
    kpWeek,
    kpMonth,
    kpYear,
    kp5Min,
    kp15Min,
    kp30Min,
    kp60Min,
    kpOther,
    kp1min,
    kp10min
};
enum TZrSortDirection : std::uint8_t { sdAsc = 0, sdDesc = 1, sdNone = 2 };

// One series of a history answer, oldest first.
struct TTavroLine {
    std::int32_t FItemID = 0;
    TZrItemValueDynArray FValueArray;
};
using TTavroLineSet = std::vector<TTavroLine>;

// The history answer for one code.
struct TTavroHisData {
    std::string FZelmCode;
    TTavroLineSet FLineSet;
    std::uint8_t FPeriod = 0;
    std::uint8_t FHisType = 0;
    std::int32_t FStatusNew = 0;
    std::int32_t FStatusOld = 0;
};
using TTavroHisDataDynArray = std::vector<TTavroHisData>;

// One subscribed or updated code with the field ids wanted or changed.
struct TZrSymbolData {
    std::string FZelmCode;
    TZrItemIDDynArray FItemArray;
};
using TZrSymbolDataDynArray = std::vector<TZrSymbolData>;

// Description of one history answer.
struct TTavroHisDesc {
    std::string FZelmCode;
    std::uint8_t FPeriod = 0;
    std::uint8_t FHisType = 0;
    std::int32_t FStatusNew = 0;
    std::int32_t FStatusOld = 0;
};
using TTavroHisDescDynArray = std::vector<TTavroHisDesc>;

// Description of a history request or answer, as its notification passes it.
struct THistoryDesc {
    std::string FZelmCode;
    std::uint8_t FPeriod = 0;
    std::uint8_t FHisType = 0;
    std::int32_t FStartTime = 0;
    std::int32_t FEndTime = 0;
    std::int32_t FParam3 = 0;
    std::int32_t FParam4 = 0;
    std::uint32_t FReqID = 0;
    std::vector<std::uint16_t> FSymbols;
};
using THistoryDescDynArray = std::vector<THistoryDesc>;

// What a data package concerns, as observers are asked about it.
struct TZrTavroDesc {
    TTavroHisDescDynArray FHisDesc;
    TZrSymbolDataDynArray FQuoteDesc;
};

// The real-time values of one code: FValueArray parallels FItemArray.
struct TTavroQuoteData {
    std::string FZelmCode;
    TZrItemIDDynArray FItemArray;
    TZrItemValueDynArray FValueArray;
};
using TTavroQuoteDataDynArray = std::vector<TTavroQuoteData>;

struct TL2OrderQueueItem {
    std::int32_t FPriceLevelOperator = 0;
    std::int32_t FOrderQueueOperatorEntryID = 0;
    std::int32_t FOrderQty = 0;
};
static_assert(sizeof(TL2OrderQueueItem) == 12);

struct TL2OrderQueuePriceLevel {
    std::int32_t FPriceLevelOperator = 0;
    TZrItemValue FPrice;
    std::int32_t FNumofOrders = 0;
    std::int32_t FNoOrders = 0;  // entries in FOrders
    std::vector<TL2OrderQueueItem> FOrders;
};

// The level-2 order queue of one code and side; FNoPriceLevel 0 when the
// package carries none.
struct TL2OrderQueue {
    std::string FZelmCode;
    std::int32_t FDateTimeStamp = 0;
    std::int32_t FSide = 0;
    std::int32_t FImageStatus = 0;
    std::int32_t FNoPriceLevel = 0;
    std::vector<TL2OrderQueuePriceLevel> FPriceLevel;
};

struct TMarketEventFieldItem {
    std::int32_t FFieldIndex = 0;
    double FFieldValue = 0;
};
static_assert(sizeof(TMarketEventFieldItem) == 16);
using TMarketEventFieldValues = std::vector<TMarketEventFieldItem>;

struct TMarketEventDataItem {
    std::int32_t FEventType = 0;
    std::int32_t FEventID = 0;
    std::int32_t FEventDate = 0;
    std::int32_t FEventTime = 0;
    std::string FZelmCode;
    std::int32_t FFieldsTotal = 0;
    TMarketEventFieldValues FFieldValues;
    std::string FComment;  // at most 40 bytes on the wire
};
using TMarketEventData = std::vector<TMarketEventDataItem>;

// One data package; any of its parts may be empty.
struct TZrTavroData {
    TTavroHisDataDynArray FHisData;
    TTavroQuoteDataDynArray FQuoteData;
    TL2OrderQueue FL2OrderQueue;
    std::int32_t FPacketType = 0;
    TMarketEventData FMarketEventData;
};

// Sector charts (the top-eight answer).
struct TChartItem {
    std::string zelmcode;
    double newValue = 0;
    double preValue = 0;
    double Value = 0;
};
using TChartItems = std::vector<TChartItem>;
struct TSectorChartItem {
    std::int32_t indIndex = 0;
    TChartItems Items;
};
using TSectorChartData = std::vector<TSectorChartItem>;

// Sector and sort of an observer's ranking (byte-exact).
struct TZrObserverRankingCondition {
    char FSectorName[kZelmCodeSize];
    std::uint8_t FPad[2];
    std::int32_t FSortItemID;
    std::uint8_t FSortDirection;  // TZrSortDirection
    std::uint8_t FPad2[3];
};
static_assert(sizeof(TZrObserverRankingCondition) == 40);

// The initial data wanted for a code (byte-exact).
struct TZrInitCondition {
    std::uint8_t FDataType;
    std::uint8_t FPad[3];
    std::int32_t FFrom;
    std::int32_t FTo;
    std::uint8_t FPeriod;  // TKLinePeriod
    std::uint8_t FPad2[3];
};
static_assert(sizeof(TZrInitCondition) == 16);
using TZrInitConditionDynArray = std::vector<TZrInitCondition>;

struct TZrSymbolInitCondition {
    std::string FZelmCode;
    TZrInitConditionDynArray FInitCondition;
};
using TZrObserverInitCondition = std::vector<TZrSymbolInitCondition>;

// One history request as it is copied into the client's request message
// (byte-exact).
struct TZrQERequest {
    char FZelmCode[kZelmCodeSize];
    std::uint8_t FHisType;
    std::uint8_t FReqStyle;
    std::uint8_t FPeriod;
    std::uint8_t FReserved1[7];
    std::uint8_t FSymbolList[64];
    std::int32_t FStart;
    std::int32_t FEnd;
    std::int32_t FAuxParam1;
    std::int32_t FAuxParam2;
    std::uint8_t FReserved2[24];
};
static_assert(sizeof(TZrQERequest) == 144);
static_assert(offsetof(TZrQERequest, FHisType) == 30 && offsetof(TZrQERequest, FReqStyle) == 31 &&
              offsetof(TZrQERequest, FPeriod) == 32 && offsetof(TZrQERequest, FReserved1) == 33);
static_assert(offsetof(TZrQERequest, FSymbolList) == 40);
static_assert(offsetof(TZrQERequest, FStart) == 104 && offsetof(TZrQERequest, FEnd) == 108 &&
              offsetof(TZrQERequest, FAuxParam1) == 112 && offsetof(TZrQERequest, FAuxParam2) == 116);
static_assert(offsetof(TZrQERequest, FReserved2) == 120);
static_assert(offsetof(TZrObserverRankingCondition, FSortItemID) == 32 &&
              offsetof(TZrObserverRankingCondition, FSortDirection) == 36);
static_assert(offsetof(TZrInitCondition, FFrom) == 4 && offsetof(TZrInitCondition, FPeriod) == 12);

// The notification of updated codes: a record whose only field is the array.
struct TZrSymbolNotifyData {
    TZrSymbolDataDynArray FData;
};

// A code field of a byte-exact record: 30 code page 936 bytes, zero-padded.
// A code of exactly 30 bytes fills the field and has no terminating zero;
// it is still read whole.
std::string ReadZelmCodeField(const char (&AField)[kZelmCodeSize]);
// Stores the UTF-8 code, cut to 30 bytes without splitting a character.
void WriteZelmCodeField(char (&AField)[kZelmCodeSize], std::string_view ACode);

}  // namespace hqcalc
