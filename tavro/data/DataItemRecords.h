#pragma once

#include <cstddef>
#include <cstdint>

#include "hqcalc/uZrHQDataType.h"

// Records that the data items take from and hand to the interface library.
// The pointer-free ones have a fixed size that both sides share; the ones
// that hold a pointer use natural alignment in their field order.
namespace tavro {

// The session record (a count and at most ten HHMM bounds) and the stock-type
// record the host hands in; shared with the main program through hqcalc.
using hqcalc::kMaxMarketBounds;
using hqcalc::TMarketTimeSep;
using hqcalc::TStockTypePro;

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
