#pragma once

// The exported functions of the market-data interface library
// libTavroInt.so. The interface object and its records: ITavro.h.
#include "platform/msgwin/MsgTarget.h"
#include "tavroint/include/ITavro.h"

#include <cstdint>

namespace hqcalc {
struct TZrRealTimeQuote;
struct TMarketTimeSep;
struct TStockTypePro;
}  // namespace hqcalc
// The data-item records: tavro/data/DataItemRecords.h.
namespace tavro {
struct TZrChipData;
struct TZrShortSmartItem;
struct TZrConsignCountItem;
struct TZrHQRestoreDataItem;
}  // namespace tavro

extern "C" {

// The library's single interface object in data mode (one reference handed
// over), or nil when the library was opened in quote mode first.
__attribute__((visibility("default"))) void CreateTavroData(ITavro** ATavro);
// The same object in quote mode, or nil when opened in data mode first.
__attribute__((visibility("default"))) void CreateTavro(ITavro** ATavro);
// The host's main loop: calls into the host are posted through `post`. Until
// it is set they queue.
__attribute__((visibility("default"))) void TavroIntSetHostExecutor(platform::HostPostFn post, void* context);
// Where this library's thread checks report: the host's report, handed
// over at load; libTavro.so gets it too (platform/thread/AffinityHandOver.h).
__attribute__((visibility("default"))) void TavroIntSetAffinityReport(void (*report)(const char* what));

// Data items: forwarded unchanged to the market-data client's functions of
// the same name without the final "C".
__attribute__((visibility("default"))) int32_t CreateTavroDataItemC();
__attribute__((visibility("default"))) int32_t DestoryTavroDataItemC(int32_t item);
__attribute__((visibility("default"))) int32_t SetZelmCodeC(int32_t item, const char* code);
__attribute__((visibility("default"))) void SetMarketTimeSepC(int32_t item, const hqcalc::TMarketTimeSep* periods);
__attribute__((visibility("default"))) void SetStockTypeProC(int32_t item, const hqcalc::TStockTypePro* properties);
__attribute__((visibility("default"))) void SetCycleTypeC(int32_t item, int32_t cycleType);
__attribute__((visibility("default"))) void SetHQAFInfoC(int32_t item, uint8_t autoFlag, int32_t adjustType,
                                                         double date);
__attribute__((visibility("default"))) int32_t PrepareC(int32_t item, int32_t seriesId, double value, int32_t flag,
                                                        const int32_t* params, int32_t paramCount, double dateTime);
__attribute__((visibility("default"))) int32_t GetCycleLengthC(int32_t item, int32_t seriesId, double dateTime);
__attribute__((visibility("default"))) const double* GetCycleArrayPtrC(int32_t item, int32_t seriesId, double dateTime);
__attribute__((visibility("default"))) void GetCycleDataC(int32_t item, int32_t seriesId, int32_t cycle, double* value,
                                                          double dateTime);
__attribute__((visibility("default"))) const char* GetTextByCycleC(int32_t item, int32_t seriesId, double dateTime);
__attribute__((visibility("default"))) double GetCycleDateTimeC(int32_t item, int32_t cycle, double dateTime);
__attribute__((visibility("default"))) int32_t GetCycleByDateFastC(int32_t item, double date, uint8_t left);
__attribute__((visibility("default"))) int32_t GetDataStartCycleC(int32_t item, int32_t seriesId);
__attribute__((visibility("default"))) int32_t GetCycleRealTimeLengthC(int32_t item);
__attribute__((visibility("default"))) double GetRealTimeDataC(int32_t item, int32_t fieldId, double dateTime);
__attribute__((visibility("default"))) const hqcalc::TZrRealTimeQuote* GetMultiDataC(int32_t item, double date);
__attribute__((visibility("default"))) tavro::TZrChipData* GetChipDataC(int32_t item, int32_t startCycle,
                                                                        int32_t endCycle);
__attribute__((visibility("default"))) const tavro::TZrShortSmartItem* GetShortSmartDataC(int32_t item, int32_t index);
__attribute__((visibility("default"))) const tavro::TZrShortSmartItem* GetSingleIDDataC(int32_t item, int32_t eventId,
                                                                                        int32_t index);
__attribute__((visibility("default"))) int32_t GetBABConsignCountC(int32_t item, double price, int32_t side,
                                                                   int32_t kind);
__attribute__((visibility("default"))) const tavro::TZrConsignCountItem* GetConsignItemC(int32_t item, double price,
                                                                                         int32_t side, int32_t cycle);
__attribute__((visibility("default"))) const tavro::TZrHQRestoreDataItem* GetDataRestoreDataC(int32_t item,
                                                                                              int32_t index);
__attribute__((visibility("default"))) int32_t GetTransactionLenC(int32_t item, int32_t seriesId, int32_t start,
                                                                  int32_t end);
__attribute__((visibility("default"))) int32_t GetCountByIDC(int32_t item, int32_t id);
__attribute__((visibility("default"))) void ClearLocalDataC(int32_t item, uint8_t flag);
__attribute__((visibility("default"))) uint8_t IsSuspentionC(int32_t item);
__attribute__((visibility("default"))) void SetSuspentionC(int32_t item, uint8_t flag);
__attribute__((visibility("default"))) uint8_t IsNeedRequestDataC(int32_t item, int32_t seriesId);
__attribute__((visibility("default"))) void SetSSFilterC(int32_t item, int32_t filterType, const int32_t* params,
                                                         int32_t paramCount);
__attribute__((visibility("default"))) int32_t GetLocalKLineDateC(int32_t item, uint8_t which);
__attribute__((visibility("default"))) uint8_t GetLocalKLineStatusC(int32_t item, uint8_t which);

}  // extern "C"
