#pragma once

#include <cstdint>

#include "hqcalc/uZrHQDataType.h"
#include "tavro/data/DataItemRecords.h"

namespace platform {
class DynLib;
}

// The data-item functions of the market-data interface library as the quote
// layer calls them: one table of addresses, resolved once from the loaded
// library (or filled by a test), so the per-security objects never link the
// library themselves.
namespace quotedata {

struct TTavroItemApi {
    int32_t (*CreateTavroDataItemC)() = nullptr;
    int32_t (*DestoryTavroDataItemC)(int32_t) = nullptr;
    int32_t (*SetZelmCodeC)(int32_t, const char*) = nullptr;
    void (*SetMarketTimeSepC)(int32_t, const hqcalc::TMarketTimeSep*) = nullptr;
    void (*SetStockTypeProC)(int32_t, const hqcalc::TStockTypePro*) = nullptr;
    void (*SetCycleTypeC)(int32_t, int32_t) = nullptr;
    void (*SetHQAFInfoC)(int32_t, uint8_t, int32_t, double) = nullptr;
    int32_t (*PrepareC)(int32_t, int32_t, double, int32_t, const int32_t*, int32_t, double) = nullptr;
    int32_t (*GetCycleLengthC)(int32_t, int32_t, double) = nullptr;
    const double* (*GetCycleArrayPtrC)(int32_t, int32_t, double) = nullptr;
    void (*GetCycleDataC)(int32_t, int32_t, int32_t, double*, double) = nullptr;
    const char* (*GetTextByCycleC)(int32_t, int32_t, double) = nullptr;
    double (*GetCycleDateTimeC)(int32_t, int32_t, double) = nullptr;
    int32_t (*GetCycleByDateFastC)(int32_t, double, uint8_t) = nullptr;
    int32_t (*GetDataStartCycleC)(int32_t, int32_t) = nullptr;
    int32_t (*GetCycleRealTimeLengthC)(int32_t) = nullptr;
    double (*GetRealTimeDataC)(int32_t, int32_t, double) = nullptr;
    const hqcalc::TZrRealTimeQuote* (*GetMultiDataC)(int32_t, double) = nullptr;
    tavro::TZrChipData* (*GetChipDataC)(int32_t, int32_t, int32_t) = nullptr;
    const tavro::TZrShortSmartItem* (*GetShortSmartDataC)(int32_t, int32_t) = nullptr;
    const tavro::TZrShortSmartItem* (*GetSingleIDDataC)(int32_t, int32_t, int32_t) = nullptr;
    int32_t (*GetBABConsignCountC)(int32_t, double, int32_t, int32_t) = nullptr;
    const tavro::TZrConsignCountItem* (*GetConsignItemC)(int32_t, double, int32_t, int32_t) = nullptr;
    const tavro::TZrHQRestoreDataItem* (*GetDataRestoreDataC)(int32_t, int32_t) = nullptr;
    int32_t (*GetTransactionLenC)(int32_t, int32_t, int32_t, int32_t) = nullptr;
    int32_t (*GetCountByIDC)(int32_t, int32_t) = nullptr;
    void (*ClearLocalDataC)(int32_t, uint8_t) = nullptr;
    uint8_t (*IsSuspentionC)(int32_t) = nullptr;
    void (*SetSuspentionC)(int32_t, uint8_t) = nullptr;
    uint8_t (*IsNeedRequestDataC)(int32_t, int32_t) = nullptr;
    void (*SetSSFilterC)(int32_t, int32_t, const int32_t*, int32_t) = nullptr;
    int32_t (*GetLocalKLineDateC)(int32_t, uint8_t) = nullptr;
    uint8_t (*GetLocalKLineStatusC)(int32_t, uint8_t) = nullptr;
};

// Every function of the table from the library; throws platform::DynLibError
// naming the first one missing.
TTavroItemApi LoadTavroItemApi(const platform::DynLib& ALib);

}  // namespace quotedata
