#include "tavro/data/DataItemApi.h"

#include "tavro/CodeRules.h"

#include <cstring>

namespace tavro {

DataItemApi::DataItemApi(CHQIndicaParam* param, CHQIndicaCalc* calc, CLocalStoreManager* store)
    : manager_(param, calc, store,
               [this](const std::string& typeName, TMarketTimeSep& out) { return FindPeriods(typeName, out); }) {}

bool DataItemApi::FindPeriods(const std::string& typeName, TMarketTimeSep& out) const {
    std::lock_guard lock(periodsMutex_);
    auto it = periodsByType_.find(typeName);
    if (it == periodsByType_.end())
        return false;
    out = it->second;
    return true;
}

void* DataItemApi::SetSecurityInfoInterface(void* info) {
    securityInfo_ = info;
    return info;
}

int32_t DataItemApi::CreateTavroDataItem() {
    manager_.SetSecurityInfoInterface(securityInfo_);
    return manager_.CreateSecurity()->GetHandle();
}

int32_t DataItemApi::DestoryTavroDataItem(int32_t handle) {
    if (auto* item = manager_.FindSecurity(handle)) {
        std::string code = item->GetZelmCode();
        if (!code.empty())
            manager_.ReleaseCode(code, handle);
        manager_.RemoveSecurity(handle);
    }
    return 0;
}

int32_t DataItemApi::SetZelmCode(int32_t handle, const char* code) {
    if (auto* item = manager_.FindSecurity(handle)) {
        std::string old = item->GetZelmCode();
        item->SetZelmCode(code);
        if (old != item->GetZelmCode())
            manager_.ReleaseCode(old, handle);
        manager_.AddCode(item->GetZelmCode(), handle);
    }
    return 0;
}

const char* DataItemApi::GetZelmCode(int32_t handle) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetZelmCode() : nullptr;
}

uint8_t DataItemApi::GetLocalKLineStatus(int32_t handle, uint8_t which) {
    auto* item = manager_.FindSecurity(handle);
    if (!item)
        return 0;
    return which ? item->GetHisLocalDataOld() : item->GetHisLocalDataNew();
}

int32_t DataItemApi::GetLocalKLineDate(int32_t handle, uint8_t which) {
    auto* item = manager_.FindSecurity(handle);
    if (!item)
        return 0;
    return which ? item->GetLocalKLineStartDate() : item->GetLocalKLineEndDate();
}

void DataItemApi::SetMarketTimeSep(int32_t handle, const TMarketTimeSep* periods) {
    auto* item = manager_.FindSecurity(handle);
    if (!item)
        return;
    if (periods) {
        TMarketTimeSep copy;
        std::memcpy(&copy, periods, sizeof copy);
        std::lock_guard lock(periodsMutex_);
        // The first record given for a type stays.
        periodsByType_.emplace(GetSecurityTypeName(item->GetZelmCode()), copy);
    }
    item->SetMarketTimeSep(periods);
}

void DataItemApi::SetCycleType(int32_t handle, int32_t cycleType) {
    if (auto* item = manager_.FindSecurity(handle))
        item->SetCycleType(cycleType);
}

void DataItemApi::SetHQAFInfo(int32_t handle, uint8_t autoFlag, int32_t adjustType, double date) {
    if (auto* item = manager_.FindSecurity(handle))
        item->SetHQAFInfo(autoFlag, adjustType, date);
}

int32_t DataItemApi::Prepare(int32_t handle, int32_t seriesId, double value, int32_t flag, const int32_t* params,
                             int32_t paramCount, double dateTime) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->Prepare(seriesId, value, flag, params, paramCount, dateTime) : 0;
}

int32_t DataItemApi::GetCycleLength(int32_t handle, int32_t seriesId, double dateTime) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetCycleLength(seriesId, dateTime) : 0;
}

const double* DataItemApi::GetCycleArrayPtr(int32_t handle, int32_t seriesId, double dateTime) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetCycleArrayPtr(seriesId, dateTime) : nullptr;
}

void DataItemApi::GetCycleData(int32_t handle, int32_t seriesId, int32_t cycle, double* value, double dateTime) {
    if (auto* item = manager_.FindSecurity(handle))
        item->GetCycleData(seriesId, cycle, value, dateTime);
}

const char* DataItemApi::GetTextByCycle(int32_t handle, int32_t seriesId, double dateTime) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetTextByCycle(seriesId, dateTime) : nullptr;
}

double DataItemApi::GetCycleDateTime(int32_t handle, int32_t cycle, double dateTime) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetCycleDateTime(cycle, dateTime) : 0.0;
}

int32_t DataItemApi::GetCycleByDateFast(int32_t handle, double date, uint8_t left) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetCycleByDateFast(date, left) : 0;
}

int32_t DataItemApi::GetDataStartCycle(int32_t handle, int32_t seriesId) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetDataStartCycle(seriesId) : 0;
}

int32_t DataItemApi::GetLatestDateBef(int32_t handle, int32_t days) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetLatestDateBef(days) : 0;
}

double DataItemApi::GetRealTimeData(int32_t handle, int32_t fieldId, double dateTime) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetRealTimeData(fieldId, dateTime) : 0.0;
}

int32_t DataItemApi::GetCycleRealTimeLength(int32_t handle) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetCycleRealTimeLength() : 0;
}

double DataItemApi::GetCycleRealTimeDateTime(int32_t handle, int32_t index) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetCycleRealTimeDateTime(index) : 0.0;
}

const hqcalc::TZrRealTimeQuote* DataItemApi::GetMultiData(int32_t handle, double date) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetMultiData(date) : nullptr;
}

uint8_t DataItemApi::IsNeedRequestData(int32_t handle, int32_t seriesId) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->IsNeedRequestData(seriesId) : 0;
}

uint8_t DataItemApi::IsSuspention(int32_t handle) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->IsSuspention() : 0;
}

void DataItemApi::SetSuspention(int32_t handle, uint8_t flag) {
    if (auto* item = manager_.FindSecurity(handle))
        item->SetSuspention(flag);
}

void DataItemApi::ClearLocalData(int32_t handle, uint8_t flag) {
    if (auto* item = manager_.FindSecurity(handle))
        item->ClearLocalData(flag);
}

int32_t DataItemApi::ClearNonSeriesData(int32_t handle, uint8_t flag) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->ClearNonSeriesData(flag) : 0;
}

void DataItemApi::SetStockTypePro(int32_t handle, const TStockTypePro* properties) {
    if (auto* item = manager_.FindSecurity(handle))
        item->SetStockTypePro(properties);
}

const TZrShortSmartItem* DataItemApi::GetShortSmartData(int32_t handle, int32_t index) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetShortSmartData(index) : nullptr;
}

const TZrShortSmartItem* DataItemApi::GetSingleIDData(int32_t handle, int32_t eventId, int32_t index) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetSingleIDData(eventId, index) : nullptr;
}

int32_t DataItemApi::GetCountByID(int32_t handle, int32_t id) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetCountByID(id) : 0;
}

void DataItemApi::SetSSFilter(int32_t handle, int32_t filterType, const int32_t* params, int32_t paramCount) {
    if (auto* item = manager_.FindSecurity(handle))
        item->SetSSFilter(filterType, params, paramCount);
}

TZrChipData* DataItemApi::GetChipData(int32_t handle, int32_t startCycle, int32_t endCycle) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetChipData(startCycle, endCycle) : nullptr;
}

const TZrHQRestoreDataItem* DataItemApi::GetDataRestoreData(int32_t handle, int32_t index) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetDataRestoreData(index) : nullptr;
}

const TZrConsignCountItem* DataItemApi::GetConsignItem(int32_t handle, double price, int32_t side, int32_t cycle) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetConsignItem(price, side, cycle) : nullptr;
}

int32_t DataItemApi::GetBABConsignCount(int32_t handle, double price, int32_t side, int32_t kind) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetBABConsignCount(price, side, kind) : 0;
}

int32_t DataItemApi::GetTransactionLength(int32_t handle, int32_t seriesId, int32_t start, int32_t end) {
    auto* item = manager_.FindSecurity(handle);
    return item ? item->GetTransactionLength(seriesId, start, end) : 0;
}

}  // namespace tavro
