/*
 * Fixes the set and order of the calls through which a host reads one security, with no data or
 * logic of its own. A caller sets the code, cycle and adjustment, prepares a row by its series id,
 * then reads that row by cycle or as an array. CHQBaseSecurity implements it and keeps a loaded
 * row until that row's next Prepare.
 */
#pragma once

#include "hqcalc/uZrHQDataType.h"
#include "tavro/data/DataItemRecords.h"

#include <cstdint>

// The interface of one data item (one security's data). The data-item
// exports call these methods, in this order of the method table. Pointers
// returned stay owned by the item and are valid until its next call.
namespace tavro {

// The declaration order is the layout of the method table, so a method added or moved in the
// middle shifts the slots after it for callers built against the old order.
class IZrHQSecurity {
public:
    // Virtual so that an item can be deleted through this interface.
    virtual ~IZrHQSecurity() = default;

    virtual void SetCycleType(int32_t cycleType) = 0;
    virtual void SetHQAFInfo(uint8_t autoFlag, int32_t adjustType, double date) = 0;
    virtual TZrChipData* GetChipData(int32_t startCycle, int32_t endCycle) = 0;
    // The dateTime argument is not a moment for every row: for the broker rows 294 and 295
    // CHQBaseSecurity takes the queue level from it.
    virtual int32_t Prepare(int32_t seriesId, double value, int32_t flag, const int32_t* params, int32_t paramCount,
                            double dateTime) = 0;
    virtual int32_t GetCycleLength(int32_t seriesId, double dateTime) = 0;
    virtual int32_t GetCycleByDateFast(double date, uint8_t left) = 0;
    virtual int32_t GetDataStartCycle(int32_t seriesId) = 0;
    virtual void GetCycleData(int32_t seriesId, int32_t cycle, double* value, double dateTime) = 0;
    virtual const char* GetTextByCycle(int32_t seriesId, double dateTime) = 0;
    virtual const double* GetCycleArrayPtr(int32_t seriesId, double dateTime) = 0;
    virtual double GetCycleDateTime(int32_t cycle, double dateTime) = 0;
    virtual uint8_t GetHisLocalDataNew() = 0;
    virtual uint8_t GetHisLocalDataOld() = 0;
    virtual void ClearLocalData(uint8_t flag) = 0;
    virtual uint8_t IsSuspention() = 0;
    virtual void SetSuspention(uint8_t flag) = 0;
    virtual uint8_t IsNeedRequestData(int32_t seriesId) = 0;
    virtual double GetRealTimeData(int32_t fieldId, double dateTime) = 0;
    virtual int32_t GetCycleRealTimeLength() = 0;
    virtual double GetCycleRealTimeDateTime(int32_t index) = 0;
    virtual int32_t ClearNonSeriesData(uint8_t flag) = 0;
    virtual const TZrShortSmartItem* GetShortSmartData(int32_t index) = 0;
    virtual const TZrShortSmartItem* GetSingleIDData(int32_t eventId, int32_t index) = 0;
    virtual int32_t GetCountByID(int32_t id) = 0;
    virtual void SetMarketTimeSep(const TMarketTimeSep* periods) = 0;
    virtual void SetZelmCode(const char* code) = 0;
    virtual const char* GetZelmCode() = 0;
    virtual int32_t GetLatestDateBef(int32_t days) = 0;
    virtual void SetSSFilter(int32_t filterType, const int32_t* params, int32_t paramCount) = 0;
    virtual const hqcalc::TZrRealTimeQuote* GetMultiData(double date) = 0;
};

}  // namespace tavro
