/*
 * Declares the object that the exported functions call. Guarded and GuardedVoid in
 * DataItemExports.cpp fetch it through GetDataItemApi and invoke the method named like the export,
 * usually with an item handle as first argument. The items themselves belong to the manager;
 * beside it this class keeps state that is not tied to one item, the trading periods by security
 * type and the security-info pointer. An item has to be created before the other calls can reach
 * it, and pointers returned to the caller are mostly views into that item.
 */
#pragma once

#include "tavro/data/DataItemManager.h"

#include <map>
#include <mutex>
#include <string>

// The data-item family behind the library's exports: resolves a handle
// through the manager and forwards to the item; a handle that is not valid
// gives the family's default result (0, 0.0 or nullptr) and calls nothing.
namespace tavro {

class DataItemApi {
public:
    // The manager takes the same three pointers, passes them to each new item and frees none of
    // them, so they must outlive this object.
    DataItemApi(CHQIndicaParam* param, CHQIndicaCalc* calc, CLocalStoreManager* store);
    DataItemApi(const DataItemApi&) = delete;
    DataItemApi& operator=(const DataItemApi&) = delete;

    CDataItemManager& manager() { return manager_; }
    // The trading periods kept for a security type; false when none.
    bool FindPeriods(const std::string& typeName, TMarketTimeSep& out) const;

    void* SetSecurityInfoInterface(void* info);
    int32_t CreateTavroDataItem();
    int32_t DestoryTavroDataItem(int32_t handle);
    int32_t SetZelmCode(int32_t handle, const char* code);
    // Points into the item's own code string: good until the next SetZelmCode on the item or its
    // removal.
    const char* GetZelmCode(int32_t handle);
    void SetCycleType(int32_t handle, int32_t cycleType);
    void SetHQAFInfo(int32_t handle, uint8_t autoFlag, int32_t adjustType, double date);
    int32_t Prepare(int32_t handle, int32_t seriesId, double value, int32_t flag, const int32_t* params,
                    int32_t paramCount, double dateTime);
    int32_t GetCycleLength(int32_t handle, int32_t seriesId, double dateTime);
    // Points into a row the item keeps. It holds until that row is prepared again, or the code,
    // cycle or adjustment changes, so take it together with GetCycleLength.
    const double* GetCycleArrayPtr(int32_t handle, int32_t seriesId, double dateTime);
    void GetCycleData(int32_t handle, int32_t seriesId, int32_t cycle, double* value, double dateTime);
    const char* GetTextByCycle(int32_t handle, int32_t seriesId, double dateTime);
    double GetCycleDateTime(int32_t handle, int32_t cycle, double dateTime);
    int32_t GetCycleByDateFast(int32_t handle, double date, uint8_t left);
    int32_t GetDataStartCycle(int32_t handle, int32_t seriesId);
    int32_t GetLatestDateBef(int32_t handle, int32_t days);
    double GetRealTimeData(int32_t handle, int32_t fieldId, double dateTime);
    int32_t GetCycleRealTimeLength(int32_t handle);
    double GetCycleRealTimeDateTime(int32_t handle, int32_t index);
    const hqcalc::TZrRealTimeQuote* GetMultiData(int32_t handle, double date);
    uint8_t IsNeedRequestData(int32_t handle, int32_t seriesId);
    uint8_t IsSuspention(int32_t handle);
    void SetSuspention(int32_t handle, uint8_t flag);
    void ClearLocalData(int32_t handle, uint8_t flag);
    int32_t ClearNonSeriesData(int32_t handle, uint8_t flag);
    uint8_t GetLocalKLineStatus(int32_t handle, uint8_t which);
    int32_t GetLocalKLineDate(int32_t handle, uint8_t which);
    void SetMarketTimeSep(int32_t handle, const TMarketTimeSep* periods);
    void SetStockTypePro(int32_t handle, const TStockTypePro* properties);
    const TZrShortSmartItem* GetShortSmartData(int32_t handle, int32_t index);
    // The index counts only the alerts with this eventId, and the filter of SetSSFilter has no
    // effect here.
    const TZrShortSmartItem* GetSingleIDData(int32_t handle, int32_t eventId, int32_t index);
    int32_t GetCountByID(int32_t handle, int32_t id);
    void SetSSFilter(int32_t handle, int32_t filterType, const int32_t* params, int32_t paramCount);
    TZrChipData* GetChipData(int32_t handle, int32_t startCycle, int32_t endCycle);
    const TZrHQRestoreDataItem* GetDataRestoreData(int32_t handle, int32_t index);
    const TZrConsignCountItem* GetConsignItem(int32_t handle, double price, int32_t side, int32_t cycle);
    int32_t GetBABConsignCount(int32_t handle, double price, int32_t side, int32_t kind);
    int32_t GetTransactionLength(int32_t handle, int32_t seriesId, int32_t start, int32_t end);

private:
    // Mutable so that the const FindPeriods can lock it too.
    mutable std::mutex periodsMutex_;
    std::map<std::string, TMarketTimeSep> periodsByType_;
    void* securityInfo_ = nullptr;
    // Last: its items look up the periods above.
    CDataItemManager manager_;
};

}  // namespace tavro
