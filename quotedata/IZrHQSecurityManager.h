#pragma once

#include <cstdint>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "hqcalc/uZrHQDataType.h"
#include "hqcalc/uZrILocalDataCenter.h"

// The stock-type map and the world clock as the quote layer reaches them
// (registered in the shared cache under "IZrHQSecurityManager" and
// "IZrWorldClock").
namespace quotedata {

// Market clocks: the time zones of cities with their summer time.
class ZR_INTERFACE IZrWorldClock : public virtual IZrUnknown {
public:
    virtual bool GetTimeZoneInfoByCity(const std::string& ACity, hqcalc::TTimeZoneInfo& ATimeZone) = 0;
    // From the city's clock to the computer's; false, and ADateTime
    // unchanged, when the city or the computer's offset has no entry.
    virtual bool ShiftDateTime(const std::string& ACity, TDateTime& ADateTime) = 0;
    // Between two offsets that have entries: true after the conversion (or
    // for equal offsets); false, and the value unchanged, when one has none.
    virtual bool ShiftDateTimeEx(double ATimeZoneForm, double ATimeZoneTo, TDateTime& ADateTimeTo) = 0;
    // The current time at the security's city; false when it has no city
    // in the table.
    virtual bool ZelmCodeNow(const std::string& AZelmCode, TDateTime& ANow) = 0;
    // Whether a time lies on another calendar day than the market's today.
    virtual bool IsNeedShowDate(const std::string& aZelmCode, TDateTime ADateTime) = 0;
};

// The stock-type facts of one security.
class ZR_INTERFACE IZrHQSecurityInfo : public virtual IZrUnknown {
public:
    virtual std::string GetZelmCode() = 0;
    virtual std::string GetStockCode() = 0;
    virtual std::string GetStockName() = 0;
    virtual std::string GetStockType() = 0;
    virtual char16_t GetListStatus() = 0;
    virtual std::string GetExchange() = 0;
    virtual std::string GetHQType() = 0;
    virtual std::int32_t GetHQTypeID() = 0;
    virtual std::string GetIndexCode() = 0;
    virtual std::string GetdefaultSector() = 0;
    virtual std::int32_t GetMarketClean() = 0;
    virtual std::int32_t GetMarketOpen() = 0;
    virtual std::int32_t GetMarketClose() = 0;
    virtual std::string GetHisDir() = 0;
    virtual void SetHisDir(const std::string& Value) = 0;
    virtual std::string GetCity() = 0;
    virtual void SetCity(const std::string& Value) = 0;
    virtual hqcalc::TArrayMarketTimeSep GetMarketTimeSep() = 0;
    virtual void SetMarketTimeSep(const hqcalc::TArrayMarketTimeSep& Value) = 0;
    virtual bool GetUseOwnMarketTimeSep() = 0;
    virtual void SetUseOwnMarketTimeSep(bool Value) = 0;
    // Throws std::invalid_argument for a bound that is no time of day.
    virtual hqcalc::TArrayDateTime GetMarketTimeSepDateTime() = 0;
    virtual void SetKLineHisVolumeDiv(double Value) = 0;
    virtual double GetKLineHisVolumeDiv() = 0;
    virtual void SetKLineRealTimeVolumeDiv(double Value) = 0;
    virtual double GetKLineRealTimeVolumeDiv() = 0;
};

class ZR_INTERFACE IZrHQSecurityManager : public virtual IZrUnknown {
public:
    virtual ZrPtr<IZrHQSecurityInfo> GetSecurityInfo(const std::string& aZelmCode) = 0;
    virtual std::string GetHQTypeByID(std::int32_t aHQTypeID) = 0;
    virtual std::int32_t GetHQTypeIDByName(const std::string& aHQType) = 0;
    virtual std::int32_t GetHQMarketOpenByID(std::int32_t aHQTypeID) = 0;
    virtual std::int32_t GetHQMarketCleanByID(std::int32_t aHQTypeID) = 0;
    virtual std::int32_t GetHQMarketCloseByID(std::int32_t aHQTypeID) = 0;
};

}  // namespace quotedata
