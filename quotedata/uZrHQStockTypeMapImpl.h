#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/QuoteDataHost.h"

// The stock-type map and the world clock, read from "HQ/StockTypeMap.xml":
// per stock type and market its id, trading periods, history folder, index,
// default sector, city and volume divisors; per-code overrides; codes mapped
// to other stock types; the cities' time zones with their summer time. One
// manager per process (the quotes add-in's). Main thread only: the manager
// keeps a platform::ThreadAffinity and checks it at its look-ups.
namespace quotedata {

// A security known to no table: plain fields, each getter returns its field
// and each setter stores it.
class TZrSecurityFake : public TZrRefCounted, public IZrSecurity {
public:
    std::string GetZelmCode() override { return m_strZelmCode; }
    std::string GetStockCode() override { return m_strStockCode; }
    std::string GetStockName() override { return m_strStockName; }
    std::string GetStockType() override { return m_strStockType; }
    char16_t GetListStatus() const { return m_cListStatus; }
    std::string GetExchange() const { return m_strExchange; }
    void SetZelmCode(const std::string& v) { m_strZelmCode = v; }
    void SetStockCode(const std::string& v) { m_strStockCode = v; }
    void SetStockName(const std::string& v) { m_strStockName = v; }
    void SetStockType(const std::string& v) { m_strStockType = v; }
    void SetListStatus(char16_t v) { m_cListStatus = v; }
    void SetExchange(const std::string& v) { m_strExchange = v; }

private:
    std::string m_strZelmCode;
    std::string m_strStockCode;
    std::string m_strStockType;
    std::string m_strStockName;
    char16_t m_cListStatus = 0;
    std::string m_strExchange;
};

// The stock-type facts of one security, made anew by every GetSecurityInfo.
class TZrHQStockTypeInfoImpl : public TZrRefCounted, public IZrHQSecurityInfo {
public:
    std::string GetZelmCode() override { return FISecurity->GetZelmCode(); }
    std::string GetStockCode() override { return FISecurity->GetStockCode(); }
    std::string GetStockName() override { return FISecurity->GetStockName(); }
    std::string GetStockType() override { return FStockType.empty() ? FISecurity->GetStockType() : FStockType; }
    // The placeholder's list status; the shared cache's securities carry none.
    char16_t GetListStatus() override;
    std::string GetExchange() override { return FSuffix; }
    std::string GetHQType() override { return FHQType; }
    std::int32_t GetHQTypeID() override { return FHQTypeID; }
    std::string GetIndexCode() override { return FIndexCode; }
    std::string GetdefaultSector() override { return FDefaultSector; }
    std::int32_t GetMarketClean() override { return FMarketClean; }
    std::int32_t GetMarketOpen() override { return FMarketOpen; }
    std::int32_t GetMarketClose() override { return FMarketClose; }
    std::string GetHisDir() override { return FHisDir; }
    void SetHisDir(const std::string& Value) override { FHisDir = Value; }
    std::string GetCity() override { return FCity; }
    void SetCity(const std::string& Value) override { FCity = Value; }
    hqcalc::TArrayMarketTimeSep GetMarketTimeSep() override { return FMarketTimeSep; }
    void SetMarketTimeSep(const hqcalc::TArrayMarketTimeSep& Value) override { FMarketTimeSep = Value; }
    bool GetUseOwnMarketTimeSep() override { return FUseOwnMarketTimeSep; }
    void SetUseOwnMarketTimeSep(bool Value) override { FUseOwnMarketTimeSep = Value; }
    hqcalc::TArrayDateTime GetMarketTimeSepDateTime() override;
    void SetKLineHisVolumeDiv(double Value) override { FKLineHisVolumeDiv = Value; }
    double GetKLineHisVolumeDiv() override { return FKLineHisVolumeDiv; }
    void SetKLineRealTimeVolumeDiv(double Value) override { FKLineRealTimeVolumeDiv = Value; }
    double GetKLineRealTimeVolumeDiv() override { return FKLineRealTimeVolumeDiv; }

    ZrPtr<IZrSecurity> FISecurity;
    bool FIsValid = false;
    std::int32_t FHQTypeID = 0;
    std::string FHQType;
    std::string FSuffix;
    std::string FIndexCode;
    std::string FDefaultSector;
    std::string FHisDir;
    std::string FCity;
    std::string FStockType;
    std::int32_t FMarketOpen = 0;
    std::int32_t FMarketClean = 0;
    std::int32_t FMarketClose = 0;
    bool FUseOwnMarketTimeSep = false;
    double FKLineHisVolumeDiv = 0;
    double FKLineRealTimeVolumeDiv = 0;
    hqcalc::TArrayMarketTimeSep FMarketTimeSep;
};

class TZrHQStockTypeManagerImpl : public TZrRefCounted, public IZrWorldClock, public IZrHQSecurityManager {
public:
    // The clock gives the current time, year and the machine's offset (read
    // once, here); the cache knows the securities (none without one). The
    // cache is where this manager is registered, its owner: the manager only
    // reads it and never keeps it alive, or each would keep the other
    // forever. It outlives the manager's use.
    TZrHQStockTypeManagerImpl(std::shared_ptr<IQuoteClock> AClock, ZrPtr<IZrCache> ACache);

    // Reads the file; a missing one or one that is no XML loads nothing. A
    // number that does not convert throws EConvertError and a key a table
    // holds already throws EListError; what was read before stays.
    void LoadStockTypeMap(const std::filesystem::path& aPath);

    // IZrWorldClock
    bool GetTimeZoneInfoByCity(const std::string& ACity, hqcalc::TTimeZoneInfo& ATimeZone) override;
    bool ShiftDateTime(const std::string& ACity, TDateTime& ADateTime) override;
    bool ShiftDateTimeEx(double ATimeZoneForm, double ATimeZoneTo, TDateTime& ADateTimeTo) override;
    bool ZelmCodeNow(const std::string& AZelmCode, TDateTime& ANow) override;
    bool IsNeedShowDate(const std::string& aZelmCode, TDateTime ADateTime) override;

    // IZrHQSecurityManager
    ZrPtr<IZrHQSecurityInfo> GetSecurityInfo(const std::string& aZelmCode) override;
    std::string GetHQTypeByID(std::int32_t aHQTypeID) override;
    std::int32_t GetHQTypeIDByName(const std::string& aHQType) override;
    std::int32_t GetHQMarketOpenByID(std::int32_t aHQTypeID) override;
    std::int32_t GetHQMarketCleanByID(std::int32_t aHQTypeID) override;
    std::int32_t GetHQMarketCloseByID(std::int32_t aHQTypeID) override;

    // hqcalc::IsInSummerTimeZone, the one summer rule of the world clocks.
    static bool IsInSummerTimeZone(const hqcalc::TTimeZoneInfo& AInfoTimeZone, TDateTime ADateTime);
    // Comma-separated HHMM integers; a piece that is no integer, and every
    // piece after it, is 0.
    static hqcalc::TArrayMarketTimeSep ParseMarketTimeSep(std::string_view AText);
    std::int32_t LocalTimeZone() const { return FLocalTimeZone; }

private:
    bool FillStockTypeInfo(const std::string& AKey, TZrHQStockTypeInfoImpl& AInfo) const;
    void ProcessHardCodes(pugi::xml_node ANode);
    // The entry whose id matches: the last one in table order, or the first.
    const hqcalc::TZrStockTypeDataItem* FindByID(std::int32_t AID, bool ALast) const;

    std::shared_ptr<IQuoteClock> FClock;
    // Not owned: the cache owns this manager.
    IZrCache* FCache;
    std::vector<std::pair<std::string, hqcalc::TZrStockTypeDataItem>> FMapList;  // in the order read
    std::map<std::string, std::size_t> FMapIndex;                                // key -> FMapList
    std::int32_t FLocalTimeZone;
    std::map<std::string, hqcalc::TTimeZoneInfo> FDicCityTimeZone;
    std::map<double, hqcalc::TTimeZoneInfo> FDicGmtTimeZone;
    std::map<std::string, hqcalc::TZrStockTypeDataItem> FDicIndexCode;
    std::map<std::string, hqcalc::TZrStockHardCode> FDicHardCodes;
    platform::ThreadAffinity FThread;
};

// The installation's stock-type map (the user's copy first).
std::filesystem::path StockTypeMapFile();

}  // namespace quotedata
