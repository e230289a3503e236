/*
 * Turns the stock-type XML into look-up tables and answers from them which market facts a security
 * has and what time it is at that market. LoadStockTypeMap must run first, since the look-ups find
 * only what it stored. GetSecurityInfo joins three sources: the cache's security, the row for its
 * type and suffix, and the override for the code asked. The time methods build on it: they take
 * the city from that answer, find the city's offset, and shift times between offsets through the
 * world-clock tables.
 */
#include "quotedata/uZrHQStockTypeMapImpl.h"

#include <cmath>

#include "core/xml/XmlHelpers.h"
#include "hqcalc/QuoteValues.h"
#include "hqcalc/TradingPeriods.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "quotedata/QuoteDataErrors.h"
#include "quotedata/uZrHQUtils.h"

namespace fs = std::filesystem;
using hqcalc::TTimeZoneInfo;
using hqcalc::TZrStockTypeDataItem;

namespace quotedata {
namespace {

// The security whose facts answer for an unknown code. GetSecurityInfo also takes the suffix for
// its table key from this text, so it must keep the form code, dot, suffix.
constexpr const char* kDefaultCode = "600000.SH";

// A map's emplace leaves an existing entry as it is and reports false, which becomes an exception
// here, so a repeated key can't pass unnoticed.
template <class Map, class Key, class Value>
void AddUnique(Map& AMap, const Key& AKey, Value&& AValue, std::string_view ATable) {
    if (!AMap.emplace(AKey, std::forward<Value>(AValue)).second)
        throw EListError("Duplicates not allowed: the " + std::string(ATable) + " holds the key already");
}

std::string Attr(pugi::xml_node n, const char* name) { return core::GetXMLDOMAttrText(n, name); }

// One city of the world clocks into both of its tables, or into neither.
void AddWorldClockEntry(pugi::xml_node n, std::int32_t AYear, std::map<double, TTimeZoneInfo>& AByOffset,
                        std::map<std::string, TTimeZoneInfo>& AByCity) {
    // An entry without a summer start has no summer period.
    TTimeZoneInfo info;
    info.City = Attr(n, "city");
    // Both tables are untouched at this point, so text that is no number throws without leaving
    // half an entry behind.
    info.TimeZone = StrToFloat(Attr(n, "gmt"));
    info.SummerDiff = platform::text::parseInt32(Attr(n, "summerdiff")).value_or(0);
    const std::string start = Attr(n, "summerstart");
    if (!start.empty()) {
        // The period is worked out for the year passed in, which the loader takes from the clock.
        // A process that runs into the next year keeps these dates until the map is loaded again.
        hqcalc::ParseSummerDate(start, AYear, info.SummerStartMon, info.SummerStartDay, info.SummerStartTime);
        hqcalc::ParseSummerDate(Attr(n, "summerend"), AYear, info.SummerEndMon, info.SummerEndDay, info.SummerEndTime);
    }
    // The offset is tested before anything is inserted; if the city went in first, a taken offset
    // would leave it in one table only. The offset table holds one city per offset, so of two
    // cities with gmt 8 the second is refused, and can't be found by name either.
    if (AByOffset.count(info.TimeZone))
        throw EListError("Duplicates not allowed: the world clock's offset table holds the key already");
    AddUnique(AByCity, info.City, info, "world clock's city table");
    AByOffset.emplace(info.TimeZone, info);
}

}  // namespace

// Only a placeholder made by GetSecurityInfo answers the query; any other security gives 0.
char16_t TZrHQStockTypeInfoImpl::GetListStatus() {
    ZrPtr<TZrSecurityFake> fake = zrQuery<TZrSecurityFake>(FISecurity);
    return fake ? fake->GetListStatus() : 0;
}

hqcalc::TArrayDateTime TZrHQStockTypeInfoImpl::GetMarketTimeSepDateTime() {
    return hqcalc::MarketTimeSepToDateTimes(FMarketTimeSep);
}

// The offset is read through the member because AClock has been moved from by then. This relies on
// FClock being declared before FLocalTimeZone, as members are initialised in declaration order.
// The clock must not be null.
TZrHQStockTypeManagerImpl::TZrHQStockTypeManagerImpl(std::shared_ptr<IQuoteClock> AClock, ZrPtr<IZrCache> ACache)
    : FClock(std::move(AClock)), FCache(ACache.get()), FLocalTimeZone(FClock->StandardOffsetHours()) {}

hqcalc::TArrayMarketTimeSep TZrHQStockTypeManagerImpl::ParseMarketTimeSep(std::string_view AText) {
    hqcalc::TArrayMarketTimeSep out;
    if (AText.empty())
        return out;
    bool broken = false;
    for (const std::string& piece : SplitString(AText, ',')) {
        std::optional<std::int32_t> v;
        // Once a piece fails, the rest are no longer parsed but still add a 0, so the result keeps
        // one entry per piece: "930,x,1500" gives 930, 0, 0. Empty text gives an empty list, which
        // the override step reads as no periods given.
        if (!broken && (v = platform::text::parseInt32(piece)))
            out.push_back(*v);
        else {
            broken = true;
            out.push_back(0);
        }
    }
    return out;
}

void TZrHQStockTypeManagerImpl::LoadStockTypeMap(const fs::path& aPath) {
    FThread.check();
    pugi::xml_document doc;
    // Returning here leaves the tables as they were, because nothing is cleared until its section
    // is reached.
    if (LoadQuoteXml(aPath, doc, "stock-type map") != TXmlLoad::Loaded)
        return;
    int32_t year = 0, month = 0, day = 0;
    hqcalc::DecodeDateParts(FClock->Now(), year, month, day);
    // Sections are handled in file order and those with other names are ignored. Outside the world
    // clock an exception leaves this loop, so the sections after the bad one stay unread.
    ForEachElement(doc.document_element(), [&](pugi::xml_node section) {
        const std::string_view name = section.name();
        if (name == "worldclock") {
            FDicCityTimeZone.clear();
            ForEachElement(section, [&](pugi::xml_node n) {
                // A bad city costs its own clock, never the stock types read after it.
                try {
                    AddWorldClockEntry(n, year, FDicGmtTimeZone, FDicCityTimeZone);
                } catch (const std::exception& e) {
                    LogQuoteError(aPath.filename().string() + ": the world clock of \"" + Attr(n, "city") +
                                  "\" (gmt \"" + Attr(n, "gmt") + "\") skipped: " + e.what());
                }
            });
        } else if (name == "globalindex") {
            // Clearing at the section's start means that a later section of the same name replaces
            // the earlier one instead of adding to it.
            FDicIndexCode.clear();
            ForEachElement(section, [&](pugi::xml_node n) {
                TZrStockTypeDataItem item;
                item.StockType = Attr(n, "StockType");
                item.ExChange = Attr(n, "Suffix");
                item.IndexCode = Attr(n, "IndexCode");
                item.defaultSector = Attr(n, "defaultSector");
                item.HisDir = Attr(n, "HisDir");
                item.MarketClean = platform::text::parseInt32(Attr(n, "MarketClean")).value_or(0);
                item.MarketTimeSep = ParseMarketTimeSep(Attr(n, "MarketTimeSep"));
                item.clock = Attr(n, "clock");
                AddUnique(FDicIndexCode, Attr(n, "code"), std::move(item), "override table");
            });
        } else if (name == "HardCodes") {
            ProcessHardCodes(section);
        } else if (name == "StockTypeMap") {
            ForEachElement(section, [&](pugi::xml_node n) {
                TZrStockTypeDataItem item;
                // The id is converted strictly, unlike MarketClean in the overrides, which falls
                // back to 0. A row without a numeric id therefore ends the whole load.
                item.StockID = StrToInt(Attr(n, "id"));
                item.StockType = Attr(n, "StockType");
                item.ExChange = Attr(n, "Suffix");
                item.HQType = std::string(platform::text::trim(n.child_value()));
                if (item.HQType.empty())
                    item.HQType = "A.SH";
                item.IndexCode = Attr(n, "IndexCode");
                item.defaultSector = Attr(n, "defaultSector");
                item.HisDir = Attr(n, "HisDir");
                item.MarketTimeSep = ParseMarketTimeSep(Attr(n, "MarketTimeSep"));
                // Derived from the periods just parsed, so MarketTimeSep has to be filled before
                // this line.
                item.MarketClean = hqcalc::CalcMarketCleanTime(item.MarketTimeSep);
                item.clock = Attr(n, "clock");
                if (item.clock.empty())
                    item.clock = "北京";
                const std::string his = Attr(n, "KLineHisVolumeDiv");
                const std::string real = Attr(n, "KLineRealTimeVolumeDiv");
                // A missing divisor becomes 1, which leaves a volume divided by it unchanged.
                item.klinehisvolumediv = his.empty() ? 1 : StrToFloat(his);
                item.klinerealtimevolumediv = real.empty() ? 1 : StrToFloat(real);
                const std::string key = item.StockType + "." + item.ExChange;
                // The index stores the position the row is about to take, so it must be added
                // before the row is appended. If the key is taken, the throw comes before the list
                // grows, and index and list stay in step.
                AddUnique(FMapIndex, key, FMapList.size(), "stock-type table");
                FMapList.emplace_back(key, std::move(item));
            });
        }
    });
}

void TZrHQStockTypeManagerImpl::ProcessHardCodes(pugi::xml_node ANode) {
    FDicHardCodes.clear();
    ForEachElement(ANode, [&](pugi::xml_node n) {
        // The target is kept as type and suffix only. Whether the stock-type table has such a row
        // shows at look-up, so the two sections may come in either order in the file.
        hqcalc::TZrStockHardCode code{Attr(n, "name"), Attr(n, "MapStockType"), Attr(n, "MapSuffix")};
        AddUnique(FDicHardCodes, code.Code, code, "hard-code table");
    });
}

// Copies the row's facts into AInfo. An unknown key returns false and changes nothing, which lets
// GetSecurityInfo try one key after another on the same object.
bool TZrHQStockTypeManagerImpl::FillStockTypeInfo(const std::string& AKey, TZrHQStockTypeInfoImpl& AInfo) const {
    auto it = FMapIndex.find(AKey);
    if (it == FMapIndex.end())
        return false;
    const TZrStockTypeDataItem& e = FMapList[it->second].second;
    AInfo.FHQType = e.HQType;
    AInfo.FHQTypeID = e.StockID;
    AInfo.FStockType = e.StockType;
    AInfo.FSuffix = e.ExChange;
    AInfo.FIndexCode = e.IndexCode;
    AInfo.FDefaultSector = e.defaultSector;
    AInfo.FMarketTimeSep = e.MarketTimeSep;
    AInfo.FMarketClean = e.MarketClean;
    AInfo.FHisDir = e.HisDir;
    AInfo.FCity = e.clock;
    AInfo.FKLineHisVolumeDiv = e.klinehisvolumediv;
    AInfo.FKLineRealTimeVolumeDiv = e.klinerealtimevolumediv;
    return true;
}

ZrPtr<IZrHQSecurityInfo> TZrHQStockTypeManagerImpl::GetSecurityInfo(const std::string& aZelmCode) {
    FThread.check();
    ZrPtr<TZrHQStockTypeInfoImpl> info(new TZrHQStockTypeInfoImpl);
    // Without a cache each code counts as unknown and goes on to the hard codes or the default.
    info->FISecurity = FCache ? FCache->GetSecurity(aZelmCode) : nullptr;
    info->FIsValid = static_cast<bool>(info->FISecurity);
    auto hard = FDicHardCodes.find(aZelmCode);
    // The cache comes first: a hard code is used only for a code the cache doesn't know. FIsValid
    // stays false in this branch.
    if (!info->FIsValid && hard != FDicHardCodes.end()) {
        ZrPtr<TZrSecurityFake> fake(new TZrSecurityFake);
        // The placeholder gets the whole code as its stock code, suffix included, while its other
        // fields stay empty. The stock type reported comes from the mapped row, if there is one.
        fake->SetStockCode(aZelmCode);
        info->FISecurity = fake;
        FillStockTypeInfo(hard->second.MapStockType + "." + hard->second.MapSuffix, *info);
    } else {
        std::string code = aZelmCode;
        if (!info->FIsValid) {
            // A code found nowhere is answered as "600000.SH"; other pieces of
            // the program rely on getting that security's facts.
            code = kDefaultCode;
            info = ZrPtr<TZrHQStockTypeInfoImpl>(new TZrHQStockTypeInfoImpl);
            info->FISecurity = FCache ? FCache->GetSecurity(code) : nullptr;
            // From here FIsValid tells whether the default security was found, not the code asked
            // for.
            info->FIsValid = static_cast<bool>(info->FISecurity);
            if (!info->FISecurity) {
                // With the default missing from the cache too, a placeholder keeps FISecurity
                // non-null, which the info's getters need because they dereference it unchecked.
                ZrPtr<TZrSecurityFake> fake(new TZrSecurityFake);
                fake->SetZelmCode(code);
                fake->SetStockCode(StripCodeSuffix(code));
                info->FISecurity = fake;
            }
        }
        const std::string type = info->FISecurity->GetStockType();
        const std::string suffix = hqcalc::ExtractCodeSuffix(code);
        // Tries the exact market, then a row of the same type with an empty suffix, then a fixed
        // last resort. The key "A..SH" is type "A." joined by a dot to suffix "SH". If that row is
        // missing too, the info keeps its empty defaults, city included.
        if (!FillStockTypeInfo(type + "." + suffix, *info) && !FillStockTypeInfo(type + ".", *info))
            FillStockTypeInfo("A..SH", *info);
    }
    // Looked up by the code asked for, not by the default that may have replaced it, so an index
    // unknown to the cache still gets its own values over those of 600000.SH. Empty texts and zero
    // divisors count as not given and keep the row's value.
    if (auto o = FDicIndexCode.find(aZelmCode); o != FDicIndexCode.end()) {
        const TZrStockTypeDataItem& e = o->second;
        if (!e.HQType.empty())
            info->FHQType = e.HQType;
        if (!e.ExChange.empty())
            info->FSuffix = e.ExChange;
        if (!e.IndexCode.empty())
            info->FIndexCode = e.IndexCode;
        if (!e.defaultSector.empty())
            info->FDefaultSector = e.defaultSector;
        if (!e.HisDir.empty())
            info->FHisDir = e.HisDir;
        if (!e.clock.empty())
            info->FCity = e.clock;
        if (e.klinehisvolumediv != 0)
            info->FKLineHisVolumeDiv = e.klinehisvolumediv;
        if (e.klinerealtimevolumediv != 0)
            info->FKLineRealTimeVolumeDiv = e.klinerealtimevolumediv;
        if (!e.MarketTimeSep.empty())
            info->FMarketTimeSep = e.MarketTimeSep;
        info->FMarketClean = hqcalc::CalcMarketCleanTime(e.MarketTimeSep);
        info->FUseOwnMarketTimeSep = true;
    }
    return info;
}

// Scans the whole list because ids, unlike keys, may repeat. The pointer leads into FMapList and
// must not be kept across a load, which can move the rows.
const TZrStockTypeDataItem* TZrHQStockTypeManagerImpl::FindByID(std::int32_t AID, bool ALast) const {
    const TZrStockTypeDataItem* found = nullptr;
    for (const auto& [key, e] : FMapList)
        if (e.StockID == AID) {
            found = &e;
            if (!ALast)
                break;
        }
    return found;
}

std::string TZrHQStockTypeManagerImpl::GetHQTypeByID(std::int32_t aHQTypeID) {
    FThread.check();
    const TZrStockTypeDataItem* e = FindByID(aHQTypeID, true);
    return e ? e->HQType : std::string();
}

// There is no early exit, so with several rows of one type name the last id wins. An unknown name
// gives 0.
std::int32_t TZrHQStockTypeManagerImpl::GetHQTypeIDByName(const std::string& aHQType) {
    FThread.check();
    std::int32_t id = 0;
    for (const auto& [key, e] : FMapList)
        if (e.HQType == aHQType)
            id = e.StockID;
    return id;
}

// The first entry of the period list is the opening time: 930 for 930, 1130, 1300, 1500. No row or
// no periods gives 0.
std::int32_t TZrHQStockTypeManagerImpl::GetHQMarketOpenByID(std::int32_t aHQTypeID) {
    const TZrStockTypeDataItem* e = FindByID(aHQTypeID, true);
    return e && !e->MarketTimeSep.empty() ? e->MarketTimeSep.front() : 0;
}

// Reads the first row with the id, where the open and close look-ups read the last; this matters
// only when an id repeats.
std::int32_t TZrHQStockTypeManagerImpl::GetHQMarketCleanByID(std::int32_t aHQTypeID) {
    const TZrStockTypeDataItem* e = FindByID(aHQTypeID, false);
    return e ? e->MarketClean : 0;
}

std::int32_t TZrHQStockTypeManagerImpl::GetHQMarketCloseByID(std::int32_t aHQTypeID) {
    const TZrStockTypeDataItem* e = FindByID(aHQTypeID, true);
    return e && !e->MarketTimeSep.empty() ? e->MarketTimeSep.back() : 0;
}

bool TZrHQStockTypeManagerImpl::GetTimeZoneInfoByCity(const std::string& ACity, TTimeZoneInfo& ATimeZone) {
    FThread.check();
    auto it = FDicCityTimeZone.find(ACity);
    if (it == FDicCityTimeZone.end())
        return false;
    ATimeZone = it->second;
    return true;
}

bool TZrHQStockTypeManagerImpl::IsInSummerTimeZone(const TTimeZoneInfo& AInfoTimeZone, TDateTime ADateTime) {
    return hqcalc::IsInSummerTimeZone(AInfoTimeZone, ADateTime);
}

bool TZrHQStockTypeManagerImpl::ShiftDateTimeEx(double ATimeZoneForm, double ATimeZoneTo, TDateTime& ADateTimeTo) {
    // Equal offsets need no table entry and succeed with the time unchanged, so summer time plays
    // no part between them.
    if (ATimeZoneForm == ATimeZoneTo)
        return true;
    // Offsets are matched exactly as doubles, and the city stored under an offset supplies the
    // summer rule for it. If either is missing, the time stays untouched and the result is false.
    auto from = FDicGmtTimeZone.find(ATimeZoneForm);
    auto to = FDicGmtTimeZone.find(ATimeZoneTo);
    if (from == FDicGmtTimeZone.end() || to == FDicGmtTimeZone.end())
        return false;
    ADateTimeTo = hqcalc::ShiftDateTimeEx(from->second, to->second, ADateTimeTo);
    return true;
}

// Converts a time of the given city into the machine's local time, in place. This works only if
// some city in the map has the machine's own offset.
bool TZrHQStockTypeManagerImpl::ShiftDateTime(const std::string& ACity, TDateTime& ADateTime) {
    auto city = FDicCityTimeZone.find(ACity);
    auto local = FDicGmtTimeZone.find(FLocalTimeZone);
    if (city == FDicCityTimeZone.end() || local == FDicGmtTimeZone.end())
        return false;
    ShiftDateTimeEx(city->second.TimeZone, local->second.TimeZone, ADateTime);
    return true;
}

bool TZrHQStockTypeManagerImpl::ZelmCodeNow(const std::string& AZelmCode, TDateTime& ANow) {
    FThread.check();
    // The result can be used unchecked, as GetSecurityInfo returns an object for any code. For a
    // code found nowhere this is the default security's city, and so its time.
    const std::string city = GetSecurityInfo(AZelmCode)->GetCity();
    auto it = FDicCityTimeZone.find(city);
    if (city.empty() || it == FDicCityTimeZone.end())
        return false;
    ANow = FClock->Now();
    // The direction is the reverse of ShiftDateTime: from the machine's offset to the city's.
    ShiftDateTimeEx(FLocalTimeZone, it->second.TimeZone, ANow);
    return true;
}

bool TZrHQStockTypeManagerImpl::IsNeedShowDate(const std::string& aZelmCode, TDateTime ADateTime) {
    FThread.check();
    if (GetSecurityInfo(aZelmCode)->GetCity().empty())
        return false;
    TDateTime now = 0;
    // Zero stands for an unknown market time, and a present-day date then always differs from it,
    // so the date is shown.
    if (!ZelmCodeNow(aZelmCode, now))
        now = 0;
    // The whole part of a TDateTime is the day and the fraction the time of day. 45000.4 and
    // 45000.9 are the same day and need no date; 44999.9 does.
    return std::trunc(ADateTime) != std::trunc(now);
}

fs::path StockTypeMapFile() { return tools::ResolveEtcFile("HQ/StockTypeMap.xml"); }

}  // namespace quotedata
