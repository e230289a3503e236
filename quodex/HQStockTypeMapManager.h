#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "core/log/LogFiles.h"
#include "hqcalc/uZrHQDataType.h"
#include "hqcalc/uZrILocalDataCenter.h"
#include "quodex/QuodexObject.h"
#include "quodex/include/Quodex.h"

// The stock-type map of "HQ/StockTypeMap.xml" and its world clock: per type
// (its StockType and Suffix as written) the id, type code, index, default
// sector, trading periods, clean time, history folder, clock city and
// volume divisors; per security code the values that override its type's
// (GLOBALINDEX); the cities' clocks (WORLDCLOCK). One object serves both
// IStockTypeMapManager and IWorldClock with one count. Filled once by
// LoadStockTypeMap, read only afterwards; used by one thread at a time.
namespace quodex {

class HQStockTypeInfo;

class HQStockTypeMapManager : public IStockTypeMapManager, public IWorldClock, public QuodexObject {
public:
    // The machine's standard offset and the system clock.
    HQStockTypeMapManager();
    // The local offset in whole hours and the clock of "now" (UTC).
    HQStockTypeMapManager(int32_t localOffsetHours, core::log::WallClock now);

    // The machine's zone at its standard offset ($TZ read now), in whole
    // hours towards zero: 8 for "CST-8", -5 for "EST5EDT", 5 for "IST-5:30".
    static int32_t MachineStandardOffsetHours();

    // Reads the file. A file that cannot be read, or that does not parse,
    // loads nothing and is logged ("<path>文件不存在!", "<path>文件导入失败!").
    void LoadStockTypeMap(const std::filesystem::path& path);

    // IStockTypeMapManager
    HRESULT QueryInterface(const GUID* iid, void** out);
    HRESULT GetStockTypeInfo(const char16_t* code, IStockTypeInfo** out);
    int32_t GetTypeCodeById(int32_t id, char16_t* buffer, int32_t length);
    int32_t GetTypeIdByCode(const char16_t* typeCode);
    int32_t GetOpenTime(int32_t id);
    int32_t GetMarketCleanTime(int32_t id);
    int32_t GetCloseTime(int32_t id);

    // IWorldClock
    uint8_t GetCityClock(const char16_t* city, ClockRecord* out);
    uint8_t CityTimeToLocal(const char16_t* city, double* time);
    uint8_t ConvertZoneTime(double from, double to, double* time);
    uint8_t GetMarketTime(const char16_t* code, double* time);
    uint8_t IsMarketTimeNow(const char16_t* code, double time);

    // The information object of a code, filled as GetStockTypeInfo hands it
    // out (count 0); null when none could be made.
    std::unique_ptr<HQStockTypeInfo> MakeStockTypeInfo(std::u16string_view code);

    int32_t LocalOffsetHours() const { return localOffset_; }

private:
    void LoadWorldClock(pugi::xml_node section);
    void LoadGlobalIndex(pugi::xml_node section);
    void LoadStockTypes(pugi::xml_node section);
    // The first type in key order that has the id.
    const hqcalc::TZrStockTypeDataItem* FindById(int32_t id) const;

    int32_t localOffset_;
    core::log::WallClock now_;
    // Keys order as UTF-16 units, exactly as written.
    std::map<std::u16string, hqcalc::TTimeZoneInfo> cityClocks_;
    std::map<double, hqcalc::TTimeZoneInfo> gmtClocks_;
    std::map<std::u16string, hqcalc::TZrStockTypeDataItem> globalIndexes_;
    std::map<std::u16string, hqcalc::TZrStockTypeDataItem> stockTypes_;
};

// The trading periods of a list text: splitText at ",", each piece by the
// leading-digits rule ("930,,1130" is 930 and 0); at most 10 boundaries.
hqcalc::TArrayMarketTimeSep ParseTradingPeriods(std::string_view text);

}  // namespace quodex
