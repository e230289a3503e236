/*
 * Answers what market type a security code has and what time it is where that market trades.
 * LoadStockTypeMap fills four maps from one XML file: clocks by city and by offset, types by type
 * and suffix, and special entries by full code. MakeStockTypeInfo is the centre of the lookups: it
 * takes the type from the security directory, copies the type's entry and lets a special entry
 * override it. GetMarketTime builds on that result to find the city's clock. The queries by id or
 * type code walk the type map directly.
 */
#include "quodex/HQStockTypeMapManager.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "hqcalc/TradingPeriods.h"
#include "platform/text/Text.h"
#include "quodex/CommonUnit.h"
#include "quodex/HQStockTypeInfo.h"
#include "quodex/TimeFormat.h"
#include "quodex/XmlNodeWrapper.h"

namespace quodex {
namespace {

using hqcalc::TTimeZoneInfo;
using hqcalc::TZrStockTypeDataItem;
using platform::com::CopyText;
template <auto Method, auto Fail = 0>
using MapSlot = platform::com::Slot<HQStockTypeMapManager, Method, Fail>;

// Stands in for a code the directory does not know, so such a code gets this one's type.
constexpr const char16_t* kFallbackCode = u"600000.SH";
constexpr const char* kDefaultClock = "北京";
// The summer dates carry no year; a leap year takes every day of the calendar.
constexpr int32_t kSummerDateYear = 2000;

const IStockTypeMapManagerVtbl kMapVtbl = {
    .QueryInterface = &MapSlot<&HQStockTypeMapManager::QueryInterface, E_FAIL>::call,
    .AddRef = &MapSlot<&HQStockTypeMapManager::AddRef>::call,
    .Release = &MapSlot<&HQStockTypeMapManager::Release>::call,
    .GetStockTypeInfo = &MapSlot<&HQStockTypeMapManager::GetStockTypeInfo, E_FAIL>::call,
    .GetTypeCodeById = &MapSlot<&HQStockTypeMapManager::GetTypeCodeById, -1>::call,
    .GetTypeIdByCode = &MapSlot<&HQStockTypeMapManager::GetTypeIdByCode, -1>::call,
    .GetOpenTime = &MapSlot<&HQStockTypeMapManager::GetOpenTime, -1>::call,
    .GetMarketCleanTime = &MapSlot<&HQStockTypeMapManager::GetMarketCleanTime, -1>::call,
    .GetCloseTime = &MapSlot<&HQStockTypeMapManager::GetCloseTime, -1>::call,
};

// QueryInterface, AddRef and Release lead to the same methods as in the first table, so both
// interfaces share one reference count.
const IWorldClockVtbl kClockVtbl = {
    .QueryInterface = &MapSlot<&HQStockTypeMapManager::QueryInterface, E_FAIL>::call,
    .AddRef = &MapSlot<&HQStockTypeMapManager::AddRef>::call,
    .Release = &MapSlot<&HQStockTypeMapManager::Release>::call,
    .GetCityClock = &MapSlot<&HQStockTypeMapManager::GetCityClock>::call,
    .CityTimeToLocal = &MapSlot<&HQStockTypeMapManager::CityTimeToLocal>::call,
    .ConvertZoneTime = &MapSlot<&HQStockTypeMapManager::ConvertZoneTime>::call,
    .GetMarketTime = &MapSlot<&HQStockTypeMapManager::GetMarketTime>::call,
    .IsMarketTimeNow = &MapSlot<&HQStockTypeMapManager::IsMarketTimeNow>::call,
};

// A map key: the text exactly as written, as UTF-16 units.
std::u16string Key(const std::string& utf8) { return Utf16(utf8); }

TradingPeriods ToTradingPeriods(const hqcalc::TArrayMarketTimeSep& periods) {
    const hqcalc::TMarketTimeSep record = hqcalc::MakeMarketTimeSepRecord(periods);
    static_assert(sizeof(TradingPeriods) == sizeof(hqcalc::TMarketTimeSep));
    TradingPeriods out;
    // The bytes are copied as they stand; the assertion above catches a change of size, but not a
    // reordering of members, so the two structs have to be kept alike.
    std::memcpy(&out, &record, sizeof out);
    return out;
}

// UTC now as a date serial, to the millisecond.
double UtcSerial(std::chrono::system_clock::time_point now) {
    // Cutting to milliseconds first makes subseconds() a count from 0 to 999.
    const auto ms = std::chrono::floor<std::chrono::milliseconds>(now);
    const auto day = std::chrono::floor<std::chrono::days>(ms);
    const std::chrono::year_month_day ymd(day);
    const std::chrono::hh_mm_ss hms(ms - day);
    SYSTEMTIME t;
    t.wYear = static_cast<uint16_t>(static_cast<int>(ymd.year()));
    t.wMonth = static_cast<uint16_t>(static_cast<unsigned>(ymd.month()));
    t.wDay = static_cast<uint16_t>(static_cast<unsigned>(ymd.day()));
    t.wHour = static_cast<uint16_t>(hms.hours().count());
    t.wMinute = static_cast<uint16_t>(hms.minutes().count());
    t.wSecond = static_cast<uint16_t>(hms.seconds().count());
    t.wMilliseconds = static_cast<uint16_t>(hms.subseconds().count());
    double serial = 0;
    SystemTimeToDate(t, serial);
    return serial;
}

// A day has 86,400,000 milliseconds, so 0.5 gives 43,200,000. Rounding to the nearest absorbs the
// small error a fraction of a day carries as a double.
int64_t WholeMilliseconds(double serial) { return std::llround(serial * 86400000.0); }

}  // namespace

// The text "930,1130,1300,1500" gives four boundaries in that order. Pieces past QUODEX_MAX_BOUNDS
// are dropped, which keeps the result within what the fixed-size period record can hold.
hqcalc::TArrayMarketTimeSep ParseTradingPeriods(std::string_view text) {
    hqcalc::TArrayMarketTimeSep periods;
    for (const std::string& piece : platform::text::splitText(text, ',')) {
        if (periods.size() == static_cast<std::size_t>(QUODEX_MAX_BOUNDS))
            break;
        periods.push_back(LeadingInt(piece));
    }
    return periods;
}

HQStockTypeMapManager::HQStockTypeMapManager()
    : HQStockTypeMapManager(MachineStandardOffsetHours(), core::log::systemWallClock()) {}

HQStockTypeMapManager::HQStockTypeMapManager(int32_t localOffsetHours, core::log::WallClock now)
    : IStockTypeMapManager{&kMapVtbl}, IWorldClock{&kClockVtbl}, localOffset_(localOffsetHours), now_(std::move(now)) {
    if (!now_)
        now_ = core::log::systemWallClock();
}

int32_t HQStockTypeMapManager::MachineStandardOffsetHours() {
    // Sets the global timezone from the process's zone settings, so it must precede the read.
    // Eight hours east is -28800 there and gives 8; the division drops part hours, so 5:30 east
    // gives 5.
    tzset();
    // timezone: seconds west of UTC of the zone's standard time.
    return static_cast<int32_t>(-timezone / 3600);
}

void HQStockTypeMapManager::LoadStockTypeMap(const std::filesystem::path& path) {
    // This return and the next come before any map is touched, so a failed load keeps what an
    // earlier one gave.
    if (path.empty() || !FileExists(path)) {
        Log(path.string() + "文件不存在!");
        return;
    }
    pugi::xml_document doc;
    std::string error;
    if (!LoadXmlFile(doc, path, &error)) {
        Log(path.string() + "文件导入失败! " + error);
        return;
    }
    ForEachChild(doc.document_element(), [&](pugi::xml_node section) {
        // Section names match in any case. Each loader clears its own maps first, so a section
        // missing from the file leaves its maps as they were, and a repeated section replaces the
        // earlier one.
        const std::string name = platform::text::asciiUpper(section.name());
        if (name == "WORLDCLOCK")
            LoadWorldClock(section);
        else if (name == "GLOBALINDEX")
            LoadGlobalIndex(section);
        else if (name == "STOCKTYPEMAP")
            LoadStockTypes(section);
    });
}

void HQStockTypeMapManager::LoadWorldClock(pugi::xml_node section) {
    cityClocks_.clear();
    gmtClocks_.clear();
    ForEachChild(section, [&](pugi::xml_node n) {
        TTimeZoneInfo info;
        info.City = AttributeText(n, "city");
        info.TimeZone = AttributeReal(n, "gmt");
        info.SummerDiff = AttributeInt(n, "summerdiff");
        const std::string start = AttributeText(n, "summerstart");
        const std::string end = AttributeText(n, "summerend");
        if (!start.empty())
            hqcalc::ParseSummerDate(start, kSummerDateYear, info.SummerStartMon, info.SummerStartDay,
                                    info.SummerStartTime);
        if (!end.empty())
            hqcalc::ParseSummerDate(end, kSummerDateYear, info.SummerEndMon, info.SummerEndDay, info.SummerEndTime);
        // Several cities can have the same offset, yet a search here goes by offset alone, so one
        // city's summer rules serve for that offset. This copy has to come before the next line
        // moves info away.
        gmtClocks_.emplace(info.TimeZone, info);
        cityClocks_.emplace(Key(info.City), std::move(info));
    });
}

// Texts left empty and divisors left 0 here mean "not given" to MakeStockTypeInfo, which then
// keeps the type's own value. So no defaults are put in, unlike in LoadStockTypes.
void HQStockTypeMapManager::LoadGlobalIndex(pugi::xml_node section) {
    globalIndexes_.clear();
    ForEachChild(section, [&](pugi::xml_node n) {
        TZrStockTypeDataItem item;  // id 0, no type code, divisors 0
        item.StockType = AttributeText(n, "StockType");
        item.ExChange = AttributeText(n, "Suffix");
        item.IndexCode = AttributeText(n, "IndexCode");
        item.defaultSector = AttributeText(n, "defaultSector");
        item.HisDir = AttributeText(n, "HisDir");
        item.MarketClean = AttributeInt(n, "MarketClean");
        item.MarketTimeSep = ParseTradingPeriods(AttributeText(n, "MarketTimeSep"));
        item.clock = AttributeText(n, "clock");
        globalIndexes_.emplace(Key(AttributeText(n, "code")), std::move(item));
    });
}

void HQStockTypeMapManager::LoadStockTypes(pugi::xml_node section) {
    stockTypes_.clear();
    ForEachChild(section, [&](pugi::xml_node n) {
        TZrStockTypeDataItem item;
        item.StockID = AttributeInt(n, "id");
        item.StockType = AttributeText(n, "StockType");
        item.ExChange = AttributeText(n, "Suffix");
        item.HQType = NodeText(n);
        if (item.HQType.empty())
            item.HQType = "A.SH";
        item.IndexCode = AttributeText(n, "IndexCode");
        item.defaultSector = AttributeText(n, "defaultSector");
        item.HisDir = AttributeText(n, "HisDir");
        item.MarketTimeSep = ParseTradingPeriods(AttributeText(n, "MarketTimeSep"));
        // Worked out from the boundaries, so MarketTimeSep has to be parsed before.
        item.MarketClean = hqcalc::CalcMarketCleanTime(item.MarketTimeSep);
        item.clock = AttributeText(n, "clock");
        if (item.clock.empty())
            item.clock = kDefaultClock;
        const std::string his = AttributeText(n, "KLineHisVolumeDiv");
        const std::string real = AttributeText(n, "KLineRealTimeVolumeDiv");
        // The text is tested, not the number: an empty attribute becomes 1.0, while a written 0
        // stays 0.
        item.klinehisvolumediv = his.empty() ? 1.0 : LeadingReal(his);
        item.klinerealtimevolumediv = real.empty() ? 1.0 : LeadingReal(real);
        // The two parts are joined as written: "A" and ".SH" give "A.SH". MakeStockTypeInfo
        // upper-cases what it looks for, so only keys written in upper case are found.
        stockTypes_.emplace(Key(item.StockType + item.ExChange), std::move(item));
    });
}

HRESULT HQStockTypeMapManager::QueryInterface(const GUID* iid, void** out) {
    // Each base has its own table pointer, so the caller must get the address of the base it asked
    // for. IID_IUnknown is answered with the IStockTypeMapManager base whichever interface it was
    // asked through, as COM identity requires.
    if (iid && IsEqualGUID(iid, &IID_WorldClock))
        return AnswerInterface(iid, out, static_cast<IWorldClock*>(this), *this, {&IID_WorldClock});
    return AnswerInterface(iid, out, static_cast<IStockTypeMapManager*>(this), *this,
                           {&IID_StockTypeMapManager, &IID_IUnknown});
}

std::unique_ptr<HQStockTypeInfo> HQStockTypeMapManager::MakeStockTypeInfo(std::u16string_view code) {
    auto info = std::make_unique<HQStockTypeInfo>(code);
    // Only the type is borrowed from the fallback; the suffix and the special entry below still go
    // by the code as given.
    if (!info->Found())
        info = std::make_unique<HQStockTypeInfo>(kFallbackCode);

    // The type's entry: the directory's type and the code's suffix as given,
    // upper-cased; else the type alone.
    const std::string type = Utf8(info->GetSecurityType());
    const std::string given = Utf8(code);
    // Without a dot there is no suffix, and both searches use the type alone. With one, type "A"
    // is first looked up together with the suffix and then as "A". If neither is there, the object
    // keeps its defaults, id -1 and no texts.
    const std::string suffix = given.find('.') == std::string::npos ? std::string() : hqcalc::ExtractCodeSuffix(given);
    auto entry = stockTypes_.find(Key(platform::text::asciiUpper(type + suffix)));
    if (entry == stockTypes_.end())
        entry = stockTypes_.find(Key(platform::text::asciiUpper(type)));
    if (entry != stockTypes_.end()) {
        const TZrStockTypeDataItem& e = entry->second;
        info->SetTypeCode(Utf16(e.HQType).c_str());
        info->SetTypeId(e.StockID);
        info->SetSuffix(Utf16(e.ExChange).c_str());
        info->SetIndexCode(Utf16(e.IndexCode).c_str());
        info->SetDefaultSector(Utf16(e.defaultSector).c_str());
        info->SetTradingPeriods(ToTradingPeriods(e.MarketTimeSep));
        info->SetMarketCleanTime(e.MarketClean);
        info->SetHisDir(Utf16(e.HisDir).c_str());
        info->SetClockCity(Utf16(e.clock).c_str());
        info->SetKLineHisVolumeDiv(e.klinehisvolumediv);
        info->SetKLineRealTimeVolumeDiv(e.klinerealtimevolumediv);
        info->SetGlobalIndex(0);
    }

    // A global entry for the very code, as written, overrides what it gives.
    if (auto g = globalIndexes_.find(std::u16string(code)); g != globalIndexes_.end()) {
        const TZrStockTypeDataItem& e = g->second;
        // With an empty Suffix and a clock given, the suffix stays and the city changes.
        const auto text = [](const std::string& value, auto set) {
            if (!value.empty())
                set(Utf16(value).c_str());
        };
        text(e.HQType, [&](const char16_t* v) { info->SetTypeCode(v); });
        text(e.ExChange, [&](const char16_t* v) { info->SetSuffix(v); });
        text(e.IndexCode, [&](const char16_t* v) { info->SetIndexCode(v); });
        text(e.defaultSector, [&](const char16_t* v) { info->SetDefaultSector(v); });
        text(e.HisDir, [&](const char16_t* v) { info->SetHisDir(v); });
        text(e.clock, [&](const char16_t* v) { info->SetClockCity(v); });
        if (e.klinehisvolumediv != 0)
            info->SetKLineHisVolumeDiv(e.klinehisvolumediv);
        if (e.klinerealtimevolumediv != 0)
            info->SetKLineRealTimeVolumeDiv(e.klinerealtimevolumediv);
        if (!e.MarketTimeSep.empty())
            info->SetTradingPeriods(ToTradingPeriods(e.MarketTimeSep));
        info->SetMarketCleanTime(hqcalc::CalcMarketCleanTime(e.MarketTimeSep));
        info->SetGlobalIndex(1);
    }
    return info;
}

HRESULT HQStockTypeMapManager::GetStockTypeInfo(const char16_t* code, IStockTypeInfo** out) {
    if (!out)
        return E_POINTER;
    std::unique_ptr<HQStockTypeInfo> info = MakeStockTypeInfo(code ? std::u16string_view(code) : u"");
    if (!info)
        return E_FAIL;
    // The caller's reference is taken while info still owns the object; release() then ends that
    // ownership without deleting it.
    info->AddRef();
    *out = info.release();
    return S_OK;
}

// Walks the map, whose keys are texts, so a repeated id gives the first match in map order. The
// pointer leads into the map and holds until the types are loaded again.
const TZrStockTypeDataItem* HQStockTypeMapManager::FindById(int32_t id) const {
    for (const auto& [key, e] : stockTypes_)
        if (e.StockID == id)
            return &e;
    return nullptr;
}

int32_t HQStockTypeMapManager::GetTypeCodeById(int32_t id, char16_t* buffer, int32_t length) {
    CopyText(u"", buffer, length);
    const TZrStockTypeDataItem* e = FindById(id);
    return e ? CopyText(Utf16(e->HQType), buffer, length) : -1;
}

int32_t HQStockTypeMapManager::GetTypeIdByCode(const char16_t* typeCode) {
    // A null typeCode becomes an empty text, which matches nothing because LoadStockTypes gives
    // each entry a non-empty HQType.
    const std::string code = Utf8(typeCode);
    for (const auto& [key, e] : stockTypes_)
        if (e.HQType == code)
            return e.StockID;
    return -1;
}

// Tells an unknown id, -1, from a type without periods, 0. Boundaries 930,1130,1300,1500 give 930
// here and 1500 from GetCloseTime.
int32_t HQStockTypeMapManager::GetOpenTime(int32_t id) {
    const TZrStockTypeDataItem* e = FindById(id);
    if (!e)
        return -1;
    return e->MarketTimeSep.empty() ? 0 : e->MarketTimeSep.front();
}

int32_t HQStockTypeMapManager::GetMarketCleanTime(int32_t id) {
    const TZrStockTypeDataItem* e = FindById(id);
    return e ? e->MarketClean : -1;
}

int32_t HQStockTypeMapManager::GetCloseTime(int32_t id) {
    const TZrStockTypeDataItem* e = FindById(id);
    if (!e)
        return -1;
    return e->MarketTimeSep.empty() ? 0 : e->MarketTimeSep.back();
}

uint8_t HQStockTypeMapManager::GetCityClock(const char16_t* city, ClockRecord* out) {
    if (!out)
        return 0;
    // Cities match exactly as written in the file; *out is written only on success.
    auto it = cityClocks_.find(city ? std::u16string(city) : std::u16string());
    if (it == cityClocks_.end())
        return 0;
    const TTimeZoneInfo& z = it->second;
    ClockRecord r{};
    CopyText(Utf16(z.City), r.city, static_cast<int32_t>(std::size(r.city)));
    r.gmt = z.TimeZone;
    r.summerStartMonth = z.SummerStartMon;
    r.summerStartDay = z.SummerStartDay;
    r.summerStartTime = z.SummerStartTime;
    r.summerEndMonth = z.SummerEndMon;
    r.summerEndDay = z.SummerEndDay;
    r.summerDiff = z.SummerDiff;
    r.summerEndTime = z.SummerEndTime;
    *out = r;
    return 1;
}

uint8_t HQStockTypeMapManager::CityTimeToLocal(const char16_t* city, double* time) {
    if (!time)
        return 0;
    auto c = cityClocks_.find(city ? std::u16string(city) : std::u16string());
    // The machine's offset is a whole number of hours, so 8 looks for a city at exactly 8.0.
    // Without such a city in the file the answer is 0 and *time stays as it was.
    auto local = gmtClocks_.find(static_cast<double>(localOffset_));
    if (c == cityClocks_.end() || local == gmtClocks_.end())
        return 0;
    return ConvertZoneTime(c->second.TimeZone, local->second.TimeZone, time);
}

uint8_t HQStockTypeMapManager::ConvertZoneTime(double from, double to, double* time) {
    if (!time)
        return 0;
    // Equal offsets need no entry in the map, so this succeeds even when no clock is loaded, and
    // *time is left unchanged.
    if (from == to)
        return 1;
    auto f = gmtClocks_.find(from);
    auto t = gmtClocks_.find(to);
    if (f == gmtClocks_.end() || t == gmtClocks_.end())
        return 0;
    *time = hqcalc::ShiftDateTimeEx(f->second, t->second, *time);
    return 1;
}

uint8_t HQStockTypeMapManager::GetMarketTime(const char16_t* code, double* time) {
    if (!time)
        return 0;
    std::unique_ptr<HQStockTypeInfo> info = MakeStockTypeInfo(code ? std::u16string_view(code) : u"");
    if (!info || info->ClockCity().empty())
        return 0;
    // The type's clock text has to equal a city of the WORLDCLOCK section, and that holds for the
    // default city too.
    auto c = cityClocks_.find(info->ClockCity());
    if (c == cityClocks_.end())
        return 0;
    // The city's wall clock from UTC: the machine's own zone plays no part.
    *time = hqcalc::ShiftDateTimeEx(TTimeZoneInfo{}, c->second, UtcSerial(now_()));
    return 1;
}

uint8_t HQStockTypeMapManager::IsMarketTimeNow(const char16_t* code, double time) {
    double now = 0;
    if (!GetMarketTime(code, &now))
        return 0;
    return WholeMilliseconds(now) == WholeMilliseconds(time) ? 1 : 0;
}

}  // namespace quodex
