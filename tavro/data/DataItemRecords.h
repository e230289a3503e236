#pragma once

#include <cstddef>
#include <cstdint>

// Records that the data items take from and hand to the interface library.
// The pointer-free ones have a fixed size that both sides share; the ones
// that hold a pointer use natural alignment in their field order.
namespace tavro {

constexpr int32_t kMaxMarketBounds = 10;

// Trading periods as the host passes them: a count, then the bounds as
// HHMM (unused entries 0).
struct TMarketTimeSep {
    int32_t count;
    int32_t bounds[kMaxMarketBounds];
};
static_assert(sizeof(TMarketTimeSep) == 44, "the trading-periods record is 44 bytes");

// Properties of a security type (texts code page 936, zero-terminated). The
// explicit padding puts every field at its natural offset, so the record
// needs no packing (and stays aligned wherever it is kept).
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
static_assert(offsetof(TStockTypePro, ownSessions) == 50 && offsetof(TStockTypePro, klineVolumeDivisor) == 56 &&
              offsetof(TStockTypePro, listingDate) == 72 && offsetof(TStockTypePro, issuePrice) == 80);

// Volume at price over a bar range.
struct TZrChipData {
    int32_t base;
    int32_t low;
    int32_t high;
    int32_t count;
    double maxValue;
    double* data;  // count values, owned by the data item
};

// One short-term alert.
struct TZrShortSmartItem {
    int32_t time;  // HHMMSS
    int32_t eventId;
    char code[30];
    uint8_t pad[2];
    double values[4];
};
static_assert(sizeof(TZrShortSmartItem) == 72);

// One queued level-2 order at a price.
struct TZrConsignCountItem {
    int32_t rowId;
    int32_t count;
    int32_t changeFlag;  // 1 new, 2 filled, 3 partly traded, -1 withdrawn
    int32_t volume;
};
static_assert(sizeof(TZrConsignCountItem) == 16);

// One restored trade.
struct TZrHQRestoreDataItem {
    int32_t TradeIndex;
    int32_t TradeSide;  // 0 none, 1 buyer-initiated, 2 seller-initiated
    int32_t TradeQty;
    int32_t TradePrice;
    int32_t BidIndexRef;
    int32_t BidVol;
    int32_t OfferIndexRef;
    int32_t OfferVol;
    int32_t BuyTradeFlag;
    int32_t SellTradeFlag;
};
static_assert(sizeof(TZrHQRestoreDataItem) == 40);

}  // namespace tavro
