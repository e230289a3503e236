// The data-item exports of the market-data client library. Each forwards
// to the process-wide data-item API; no exception crosses into the host,
// which gets the family's default result instead.
#include "platform/Export.h"
#include "tavro/TavroLog.h"
#include "tavro/data/DataGlobals.h"
#include "tavro/data/DataItemApi.h"

namespace {

// Runs the call on the process-wide API and returns its result, or the fallback after logging.
// Callers spell out R because a bare nullptr would deduce std::nullptr_t instead of the pointer
// type.
template <class R, class F>
R Guarded(R fallback, F&& call) {
    try {
        // The API object is fetched inside the try, so an exception thrown while obtaining it ends
        // in the fallback as well.
        return call(*tavro::GetDataItemApi());
    } catch (...) {
        tavro::LogException("data-item export", std::current_exception());
        return fallback;
    }
}

// The variant for exports without a result: after an exception there is nothing to hand back, so
// the log entry is its only trace.
template <class F>
void GuardedVoid(F&& call) {
    try {
        call(*tavro::GetDataItemApi());
    } catch (...) {
        tavro::LogException("data-item export", std::current_exception());
    }
}

}  // namespace

// The manager gives the pointer to items when it creates them, so set it before the items that
// need it; existing items keep the one they had.
TARSK_EXPORT void* SetSecurityInfoInterface(void* info) {
    return Guarded<void*>(nullptr, [&](tavro::DataItemApi& api) { return api.SetSecurityInfoInterface(info); });
}

// Handles start at 1, so 0 can only mean that no item was created.
TARSK_EXPORT int32_t CreateTavroDataItem() {
    return Guarded<int32_t>(0, [&](tavro::DataItemApi& api) { return api.CreateTavroDataItem(); });
}

// Removal frees the item, and with it all row, text and record pointers obtained through this
// handle.
TARSK_EXPORT int32_t DestoryTavroDataItem(int32_t handle) {
    return Guarded<int32_t>(0, [&](tavro::DataItemApi& api) { return api.DestoryTavroDataItem(handle); });
}

// A new code empties the item's loaded rows. When periods are known for the code's security type,
// they replace the item's trading periods too.
TARSK_EXPORT int32_t SetZelmCode(int32_t handle, const char* code) {
    return Guarded<int32_t>(0, [&](tavro::DataItemApi& api) { return api.SetZelmCode(handle, code); });
}

TARSK_EXPORT const char* GetZelmCode(int32_t handle) {
    return Guarded<const char*>(nullptr, [&](tavro::DataItemApi& api) { return api.GetZelmCode(handle); });
}

// Drops the loaded rows, so prepare them again before reading bars of the new cycle.
TARSK_EXPORT void SetCycleType(int32_t handle, int32_t cycleType) {
    GuardedVoid([&](tavro::DataItemApi& api) { api.SetCycleType(handle, cycleType); });
}

TARSK_EXPORT void SetHQAFInfo(int32_t handle, uint8_t autoFlag, int32_t adjustType, double date) {
    GuardedVoid([&](tavro::DataItemApi& api) { api.SetHQAFInfo(handle, autoFlag, adjustType, date); });
}

// For the level-2 window rows 235-239 and 260-264, value and flag are the first and last record:
// value 10 and flag 19 give ten entries if the list has at least twenty. For computed rows params
// are hundredths, so 1250 is taken as 12.5, and entries after the sixteenth are ignored.
TARSK_EXPORT int32_t Prepare(int32_t handle, int32_t seriesId, double value, int32_t flag, const int32_t* params,
                             int32_t paramCount, double dateTime) {
    return Guarded<int32_t>(0, [&](tavro::DataItemApi& api) {
        return api.Prepare(handle, seriesId, value, flag, params, paramCount, dateTime);
    });
}

TARSK_EXPORT int32_t GetCycleLength(int32_t handle, int32_t seriesId, double dateTime) {
    return Guarded<int32_t>(0, [&](tavro::DataItemApi& api) { return api.GetCycleLength(handle, seriesId, dateTime); });
}

TARSK_EXPORT const double* GetCycleArrayPtr(int32_t handle, int32_t seriesId, double dateTime) {
    return Guarded<const double*>(
        nullptr, [&](tavro::DataItemApi& api) { return api.GetCycleArrayPtr(handle, seriesId, dateTime); });
}

// The item zeroes *value before it looks, so a cycle outside the row reads 0; a null value pointer
// is ignored.
TARSK_EXPORT void GetCycleData(int32_t handle, int32_t seriesId, int32_t cycle, double* value, double dateTime) {
    GuardedVoid([&](tavro::DataItemApi& api) { api.GetCycleData(handle, seriesId, cycle, value, dateTime); });
}

// Only series 9 has texts; other ids give nullptr. The text is in code page 936 and is replaced by
// the next call that returns one.
TARSK_EXPORT const char* GetTextByCycle(int32_t handle, int32_t seriesId, double dateTime) {
    return Guarded<const char*>(
        nullptr, [&](tavro::DataItemApi& api) { return api.GetTextByCycle(handle, seriesId, dateTime); });
}

TARSK_EXPORT double GetCycleDateTime(int32_t handle, int32_t cycle, double dateTime) {
    return Guarded<double>(0.0, [&](tavro::DataItemApi& api) { return api.GetCycleDateTime(handle, cycle, dateTime); });
}

// For stored bars, a date between two bars goes to the earlier one when left is set, else to the
// later. With bars on days 10 and 12, day 11 gives index 0 or 1. Without bars the item answers -1,
// while 0 is also the default here.
TARSK_EXPORT int32_t GetCycleByDateFast(int32_t handle, double date, uint8_t left) {
    return Guarded<int32_t>(0, [&](tavro::DataItemApi& api) { return api.GetCycleByDateFast(handle, date, left); });
}

TARSK_EXPORT int32_t GetDataStartCycle(int32_t handle, int32_t seriesId) {
    return Guarded<int32_t>(0, [&](tavro::DataItemApi& api) { return api.GetDataStartCycle(handle, seriesId); });
}

// Counts day bars, not calendar days: 0 is the newest stored bar, 1 the one before it.
TARSK_EXPORT int32_t GetLatestDateBef(int32_t handle, int32_t days) {
    return Guarded<int32_t>(0, [&](tavro::DataItemApi& api) { return api.GetLatestDateBef(handle, days); });
}

TARSK_EXPORT double GetRealTimeData(int32_t handle, int32_t fieldId, double dateTime) {
    return Guarded<double>(0.0,
                           [&](tavro::DataItemApi& api) { return api.GetRealTimeData(handle, fieldId, dateTime); });
}

TARSK_EXPORT int32_t GetCycleRealTimeLength(int32_t handle) {
    return Guarded<int32_t>(0, [&](tavro::DataItemApi& api) { return api.GetCycleRealTimeLength(handle); });
}

TARSK_EXPORT double GetCycleRealTimeDateTime(int32_t handle, int32_t index) {
    return Guarded<double>(0.0, [&](tavro::DataItemApi& api) { return api.GetCycleRealTimeDateTime(handle, index); });
}

// The date may be 0, a yyyymmdd number or a date-time, but it must name the day of the latest
// quote, otherwise the result is nullptr.
TARSK_EXPORT const hqcalc::TZrRealTimeQuote* GetMultiData(int32_t handle, double date) {
    return Guarded<const hqcalc::TZrRealTimeQuote*>(
        nullptr, [&](tavro::DataItemApi& api) { return api.GetMultiData(handle, date); });
}

TARSK_EXPORT uint8_t IsNeedRequestData(int32_t handle, int32_t seriesId) {
    return Guarded<uint8_t>(0, [&](tavro::DataItemApi& api) { return api.IsNeedRequestData(handle, seriesId); });
}

TARSK_EXPORT uint8_t IsSuspention(int32_t handle) {
    return Guarded<uint8_t>(0, [&](tavro::DataItemApi& api) { return api.IsSuspention(handle); });
}

TARSK_EXPORT void SetSuspention(int32_t handle, uint8_t flag) {
    GuardedVoid([&](tavro::DataItemApi& api) { api.SetSuspention(handle, flag); });
}

// The loaded rows are always forgotten; only a nonzero flag also deletes the cached K-line file
// and the stored bars of the cycle.
TARSK_EXPORT void ClearLocalData(int32_t handle, uint8_t flag) {
    GuardedVoid([&](tavro::DataItemApi& api) { api.ClearLocalData(handle, flag); });
}

TARSK_EXPORT int32_t ClearNonSeriesData(int32_t handle, uint8_t flag) {
    return Guarded<int32_t>(0, [&](tavro::DataItemApi& api) { return api.ClearNonSeriesData(handle, flag); });
}

TARSK_EXPORT uint8_t GetLocalKLineStatus(int32_t handle, uint8_t which) {
    return Guarded<uint8_t>(0, [&](tavro::DataItemApi& api) { return api.GetLocalKLineStatus(handle, which); });
}

TARSK_EXPORT int32_t GetLocalKLineDate(int32_t handle, uint8_t which) {
    return Guarded<int32_t>(0, [&](tavro::DataItemApi& api) { return api.GetLocalKLineDate(handle, which); });
}

// A null record clears the item's trading periods.
TARSK_EXPORT void SetMarketTimeSep(int32_t handle, const hqcalc::TMarketTimeSep* periods) {
    GuardedVoid([&](tavro::DataItemApi& api) { api.SetMarketTimeSep(handle, periods); });
}

TARSK_EXPORT void SetStockTypePro(int32_t handle, const hqcalc::TStockTypePro* properties) {
    GuardedVoid([&](tavro::DataItemApi& api) { api.SetStockTypePro(handle, properties); });
}

// The index runs over the filtered list. The result is a copy in one slot of the item, shared with
// GetSingleIDData, so the next successful call to either overwrites it.
TARSK_EXPORT const tavro::TZrShortSmartItem* GetShortSmartData(int32_t handle, int32_t index) {
    return Guarded<const tavro::TZrShortSmartItem*>(
        nullptr, [&](tavro::DataItemApi& api) { return api.GetShortSmartData(handle, index); });
}

TARSK_EXPORT const tavro::TZrShortSmartItem* GetSingleIDData(int32_t handle, int32_t eventId, int32_t index) {
    return Guarded<const tavro::TZrShortSmartItem*>(
        nullptr, [&](tavro::DataItemApi& api) { return api.GetSingleIDData(handle, eventId, index); });
}

TARSK_EXPORT int32_t GetCountByID(int32_t handle, int32_t id) {
    return Guarded<int32_t>(0, [&](tavro::DataItemApi& api) { return api.GetCountByID(handle, id); });
}

// Only filter type 1 with at least one id narrows the list; any other combination lists every
// alert.
TARSK_EXPORT void SetSSFilter(int32_t handle, int32_t filterType, const int32_t* params, int32_t paramCount) {
    GuardedVoid([&](tavro::DataItemApi& api) { api.SetSSFilter(handle, filterType, params, paramCount); });
}

// The record and the values it points to are reused by the item's next successful call, so copy
// what must last longer.
TARSK_EXPORT tavro::TZrChipData* GetChipData(int32_t handle, int32_t startCycle, int32_t endCycle) {
    return Guarded<tavro::TZrChipData*>(
        nullptr, [&](tavro::DataItemApi& api) { return api.GetChipData(handle, startCycle, endCycle); });
}

TARSK_EXPORT const tavro::TZrHQRestoreDataItem* GetDataRestoreData(int32_t handle, int32_t index) {
    return Guarded<const tavro::TZrHQRestoreDataItem*>(
        nullptr, [&](tavro::DataItemApi& api) { return api.GetDataRestoreData(handle, index); });
}

TARSK_EXPORT const tavro::TZrConsignCountItem* GetConsignItem(int32_t handle, double price, int32_t side,
                                                              int32_t cycle) {
    return Guarded<const tavro::TZrConsignCountItem*>(
        nullptr, [&](tavro::DataItemApi& api) { return api.GetConsignItem(handle, price, side, cycle); });
}

// Kind 1 asks for the length of the order list at the price, kind 2 for its total count; other
// kinds give 0.
TARSK_EXPORT int32_t GetBABConsignCount(int32_t handle, double price, int32_t side, int32_t kind) {
    return Guarded<int32_t>(0,
                            [&](tavro::DataItemApi& api) { return api.GetBABConsignCount(handle, price, side, kind); });
}

// Both ends are included and clipped to the records: with 10 records, start -5 and end 3 give 4.
TARSK_EXPORT int32_t GetTransactionLength(int32_t handle, int32_t seriesId, int32_t start, int32_t end) {
    return Guarded<int32_t>(
        0, [&](tavro::DataItemApi& api) { return api.GetTransactionLength(handle, seriesId, start, end); });
}
