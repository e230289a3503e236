#include "platform/Export.h"
#include "platform/thread/ThreadAffinity.h"
#include "tavroint/TavroIntObject.h"
#include "tavroint/include/TavroInt.h"

namespace {

void handOver(ITavro** ATavro, tavroint::TTavroMode AMode) {
    if (!ATavro)
        return;
    *ATavro = nullptr;
    try {
        *ATavro = tavroint::OpenTavro(AMode).detach();
    } catch (...) {
        tavroint::LogCurrentException("opening the object");
    }
}

}  // namespace

TARSK_EXPORT void CreateTavroData(ITavro** ATavro) { handOver(ATavro, tavroint::TTavroMode::Data); }

TARSK_EXPORT void CreateTavro(ITavro** ATavro) { handOver(ATavro, tavroint::TTavroMode::Quote); }

TARSK_EXPORT void TavroIntSetHostExecutor(platform::HostPostFn post, void* context) {
    tavroint::SetHostExecutor(post, context);
}

TARSK_EXPORT void TavroIntSetAffinityReport(void (*report)(const char* what)) {
    platform::setAffinityReport(report);
    ::TavroSetAffinityReport(report);
}

TARSK_EXPORT int32_t CreateTavroDataItemC() { return ::CreateTavroDataItem(); }
TARSK_EXPORT int32_t DestoryTavroDataItemC(int32_t item) { return ::DestoryTavroDataItem(item); }
TARSK_EXPORT int32_t SetZelmCodeC(int32_t item, const char* code) { return ::SetZelmCode(item, code); }
TARSK_EXPORT void SetMarketTimeSepC(int32_t item, const hqcalc::TMarketTimeSep* periods) {
    ::SetMarketTimeSep(item, periods);
}
TARSK_EXPORT void SetStockTypeProC(int32_t item, const hqcalc::TStockTypePro* properties) {
    ::SetStockTypePro(item, properties);
}
TARSK_EXPORT void SetCycleTypeC(int32_t item, int32_t cycleType) { ::SetCycleType(item, cycleType); }
TARSK_EXPORT void SetHQAFInfoC(int32_t item, uint8_t autoFlag, int32_t adjustType, double date) {
    ::SetHQAFInfo(item, autoFlag, adjustType, date);
}
TARSK_EXPORT int32_t PrepareC(int32_t item, int32_t seriesId, double value, int32_t flag, const int32_t* params,
                              int32_t paramCount, double dateTime) {
    return ::Prepare(item, seriesId, value, flag, params, paramCount, dateTime);
}
TARSK_EXPORT int32_t GetCycleLengthC(int32_t item, int32_t seriesId, double dateTime) {
    return ::GetCycleLength(item, seriesId, dateTime);
}
TARSK_EXPORT const double* GetCycleArrayPtrC(int32_t item, int32_t seriesId, double dateTime) {
    return ::GetCycleArrayPtr(item, seriesId, dateTime);
}
TARSK_EXPORT void GetCycleDataC(int32_t item, int32_t seriesId, int32_t cycle, double* value, double dateTime) {
    ::GetCycleData(item, seriesId, cycle, value, dateTime);
}
TARSK_EXPORT const char* GetTextByCycleC(int32_t item, int32_t seriesId, double dateTime) {
    return ::GetTextByCycle(item, seriesId, dateTime);
}
TARSK_EXPORT double GetCycleDateTimeC(int32_t item, int32_t cycle, double dateTime) {
    return ::GetCycleDateTime(item, cycle, dateTime);
}
TARSK_EXPORT int32_t GetCycleByDateFastC(int32_t item, double date, uint8_t left) {
    return ::GetCycleByDateFast(item, date, left);
}
TARSK_EXPORT int32_t GetDataStartCycleC(int32_t item, int32_t seriesId) { return ::GetDataStartCycle(item, seriesId); }
TARSK_EXPORT int32_t GetCycleRealTimeLengthC(int32_t item) { return ::GetCycleRealTimeLength(item); }
TARSK_EXPORT double GetRealTimeDataC(int32_t item, int32_t fieldId, double dateTime) {
    return ::GetRealTimeData(item, fieldId, dateTime);
}
TARSK_EXPORT const hqcalc::TZrRealTimeQuote* GetMultiDataC(int32_t item, double date) {
    return ::GetMultiData(item, date);
}
TARSK_EXPORT tavro::TZrChipData* GetChipDataC(int32_t item, int32_t startCycle, int32_t endCycle) {
    return ::GetChipData(item, startCycle, endCycle);
}
TARSK_EXPORT const tavro::TZrShortSmartItem* GetShortSmartDataC(int32_t item, int32_t index) {
    return ::GetShortSmartData(item, index);
}
TARSK_EXPORT const tavro::TZrShortSmartItem* GetSingleIDDataC(int32_t item, int32_t eventId, int32_t index) {
    return ::GetSingleIDData(item, eventId, index);
}
TARSK_EXPORT int32_t GetBABConsignCountC(int32_t item, double price, int32_t side, int32_t kind) {
    return ::GetBABConsignCount(item, price, side, kind);
}
TARSK_EXPORT const tavro::TZrConsignCountItem* GetConsignItemC(int32_t item, double price, int32_t side,
                                                               int32_t cycle) {
    return ::GetConsignItem(item, price, side, cycle);
}
TARSK_EXPORT const tavro::TZrHQRestoreDataItem* GetDataRestoreDataC(int32_t item, int32_t index) {
    return ::GetDataRestoreData(item, index);
}
TARSK_EXPORT int32_t GetTransactionLenC(int32_t item, int32_t seriesId, int32_t start, int32_t end) {
    return ::GetTransactionLength(item, seriesId, start, end);
}
TARSK_EXPORT int32_t GetCountByIDC(int32_t item, int32_t id) { return ::GetCountByID(item, id); }
TARSK_EXPORT void ClearLocalDataC(int32_t item, uint8_t flag) { ::ClearLocalData(item, flag); }
TARSK_EXPORT uint8_t IsSuspentionC(int32_t item) { return ::IsSuspention(item); }
TARSK_EXPORT void SetSuspentionC(int32_t item, uint8_t flag) { ::SetSuspention(item, flag); }
TARSK_EXPORT uint8_t IsNeedRequestDataC(int32_t item, int32_t seriesId) { return ::IsNeedRequestData(item, seriesId); }
TARSK_EXPORT void SetSSFilterC(int32_t item, int32_t filterType, const int32_t* params, int32_t paramCount) {
    ::SetSSFilter(item, filterType, params, paramCount);
}
TARSK_EXPORT int32_t GetLocalKLineDateC(int32_t item, uint8_t which) { return ::GetLocalKLineDate(item, which); }
TARSK_EXPORT uint8_t GetLocalKLineStatusC(int32_t item, uint8_t which) { return ::GetLocalKLineStatus(item, which); }
