#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrWeakHandle.h"
#include "hqcalc/uZrTavroTypes.h"

class IZrObserver;

// What the quote request service and the market-data callback call on the
// layers above them: the widget that asked (the widget framework implements
// it) and the per-security data object whose data was asked for.
namespace quotedata {

// History types that arrived and quote field ids that changed; 91 and 155
// among the ids mark an order queue and market events.
using THQTypeList = std::vector<std::uint8_t>;
using THQIdList = std::vector<std::int32_t>;

// A widget with pending requests. Registries hold it by weak handle: a
// widget destroyed without withdrawing its requests is skipped.
class ZR_INTERFACE IHQRequestWidget : public virtual core::WeakTarget {
public:
    // Runs the widget's data update for these types and ids at once.
    virtual void StartFireDataUpdate(const THQTypeList& ATypes, const THQIdList& AIDs) = 0;
    // The answer of that request arrived.
    virtual void NotifyHisDataReceive(std::uint32_t AReqID) = 0;
    // Only widgets with this set receive real-time field notifications.
    virtual bool GetRequestMaster() = 0;
    // Its frame factory runs the clean-data handler of every widget whose
    // data object has this GUID.
    virtual void FireCleanData(const std::string& AGuid) = 0;
};

// The per-security data object as requests see it.
class ZR_INTERFACE IZrHQRequestSecurity : public virtual IZrUnknown {
public:
    virtual std::string GetSecurityID() = 0;
    virtual std::string GetGUID() = 0;
    virtual IZrObserver* GetObServer() = 0;
    // Prepares its data again (Prepare with every argument zero).
    virtual void Prepare() = 0;
    // Takes a day answer that carries the local-data marker.
    virtual void SetLocalData(const hqcalc::TZrTavroData& AData) = 0;
    // True when the data of that request kind is already held.
    virtual bool IsNeedRequestData(std::uint32_t AKind) = 0;
    virtual bool GetHisLocalDataNew() = 0;
    virtual bool GetHisLocalDataOld() = 0;
    virtual std::int32_t GetCycleType() = 0;
    virtual bool GetMultiMinuteStatus(std::int32_t ADate) = 0;
};

}  // namespace quotedata
