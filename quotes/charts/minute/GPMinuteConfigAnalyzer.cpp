/*
 * Reads groups of time marks from XML and serves them by security type, and builds half-hour marks
 * for a session given by its start and end. Both loading paths end in ReadGroup, which stores a
 * list and a property record in owning vectors and enters raw pointers to them in maps under
 * upper-cased names; the look-ups upper-case their argument in the same way. Generated lists have
 * a vector and a map of their own, so they never mix with configured ones. Loading adds to what is
 * held and clears nothing.
 */
#include "quotes/charts/minute/GPMinuteConfigAnalyzer.h"

#include "core/contracts/ICache.h"
#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <pugixml.hpp>

namespace quotes::charts {

namespace {

using platform::text::asciiUpper;

constexpr int kGPMinuteConfigAnalyzerMinutesPerDay = 24 * 60;

// The first attribute whose upper-cased name is the wanted one.
pugi::xml_attribute FindAttrNoCase(const pugi::xml_node& ANode, std::string_view AUpperName) {
    // AUpperName must already be upper case, since only the attribute's own name is converted.
    // With no match, the empty attribute returned tests false and its value reads as empty text.
    for (pugi::xml_attribute a : ANode.attributes())
        if (asciiUpper(a.name()) == AUpperName)
            return a;
    return {};
}

MinuteScaleType ScaleTypeOf(std::string_view AText) {
    static constexpr std::pair<std::string_view, MinuteScaleType> kNames[] = {
        {"STARTSCALE", MinuteScaleType::StartScale}, {"MIDDLESCALE", MinuteScaleType::MiddleScale},
        {"ENDSCALE", MinuteScaleType::EndScale},     {"NORMALSCALE", MinuteScaleType::NormalScale},
        {"BOLDSCALE", MinuteScaleType::BoldScale},
    };
    // The text is not trimmed: "boldscale" matches, while " BoldScale" gives Unknown.
    const std::string upper = asciiUpper(AText);
    for (const auto& [name, type] : kNames)
        if (upper == name)
            return type;
    return MinuteScaleType::Unknown;
}

// An integer attribute of a mark; text that is no integer reads 0 and is
// logged, so one bad mark never stops the reading.
std::int32_t MarkInt(const pugi::xml_attribute& AAttr, std::string_view AWhat) {
    // An absent attribute reads 0 without a log line; only text that fails to parse is logged.
    if (!AAttr)
        return 0;
    if (auto v = platform::text::parseInt32(AAttr.value()))
        return *v;
    quotedata::LogQuoteError(std::string("MinuteConfig.xml: mark ") + std::string(AWhat) + " '" + AAttr.value() +
                             "' is no integer; read as 0");
    return 0;
}

// Minutes since midnight of a date-time's time of day.
int MinuteOfDay(TDateTime ATime) {
    // An infinite or NaN time would give the rounding below no usable result, so it counts as
    // midnight.
    if (!std::isfinite(ATime))
        return 0;
    const double frac = ATime - std::floor(ATime);
    // Rounds to the nearest minute, so a fraction a hair under 9:30 still gives 570. 23:59:40
    // rounds to 1440, which the remainder turns into 0.
    const long long m = std::llround(frac * kGPMinuteConfigAnalyzerMinutesPerDay);
    return static_cast<int>(m % kGPMinuteConfigAnalyzerMinutesPerDay);
}

std::string ClockText(int AMinute) {
    // Brings any minute into 0 to 1439, negative ones too: 1590 becomes 150, "02:30", and -10
    // becomes 1430, "23:50".
    const int m = ((AMinute % kGPMinuteConfigAnalyzerMinutesPerDay) + kGPMinuteConfigAnalyzerMinutesPerDay) %
                  kGPMinuteConfigAnalyzerMinutesPerDay;
    const int h = m / 60;
    const int mm = m % 60;
    std::string s(5, ':');
    s[0] = char('0' + h / 10);
    s[1] = char('0' + h % 10);
    s[3] = char('0' + mm / 10);
    s[4] = char('0' + mm % 10);
    return s;
}

}  // namespace

std::int32_t ScaleCountOf(const TScaleInfoList& AList) {
    // Summed in 64 bits and clamped, so large configured spans cannot wrap around in the 32-bit
    // result.
    std::int64_t sum = 0;
    for (const TGPMinuteScaleInfo& m : AList)
        sum += m.Span;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

ZrPtr<TGPMinuteConfigAnalyzer> TGPMinuteConfigAnalyzer::InitInstance(IZrCache* ACache) {
    // A held analyzer is returned without reading the file again. With a null cache, each call
    // reads the file and makes a new one.
    if (ACache)
        if (ZrPtr<TGPMinuteConfigAnalyzer> held = zrCacheGet<TGPMinuteConfigAnalyzer>(ACache, kCacheKey))
            return held;
    ZrPtr<TGPMinuteConfigAnalyzer> made(new TGPMinuteConfigAnalyzer(tools::ResolveEtcFile(kFileName)));
    if (ACache)
        ACache->SetObject(kCacheKey, ZrPtr<IZrUnknown>(static_cast<IZrUnknown*>(made.get())));
    return made;
}

TGPMinuteConfigAnalyzer::TGPMinuteConfigAnalyzer(const std::filesystem::path& AFile) { LoadFile(AFile); }

void TGPMinuteConfigAnalyzer::LoadFile(const std::filesystem::path& AFile) {
    pugi::xml_document doc;
    if (quotedata::LoadQuoteXml(AFile, doc, kFileName) == quotedata::TXmlLoad::Loaded)
        ReadDocument(doc);
}

void TGPMinuteConfigAnalyzer::LoadFromText(std::string_view AXml) {
    FThread.check();
    pugi::xml_document doc;
    if (core::loadXmlText(doc, AXml))
        ReadDocument(doc);
}

void TGPMinuteConfigAnalyzer::ReadDocument(const pugi::xml_document& ADoc) {
    for (pugi::xml_node set : ADoc.document_element().children()) {
        // Only SCALECONFIG elements directly under the root count, in any letter case and with the
        // name trimmed; the root's own name is not checked.
        if (set.type() != pugi::node_element || asciiUpper(platform::text::trim(set.name())) != "SCALECONFIG")
            continue;
        for (pugi::xml_node group : set.children())
            if (group.type() == pugi::node_element)
                ReadGroup(group);
    }
}

void TGPMinuteConfigAnalyzer::ReadGroup(const pugi::xml_node& AGroup) {
    auto property = std::make_unique<TPropertyData>();
    // This name and "clock" are matched in exact letter case, unlike the attributes read through
    // FindAttrNoCase. An absent or non-integer precision ends as 100.
    if (pugi::xml_attribute p = AGroup.attribute("precision"))
        property->nPrecision = platform::text::parseInt32(p.value()).value_or(100);
    property->strClock = AGroup.attribute("clock").value();

    auto list = std::make_unique<TScaleInfoList>();
    for (pugi::xml_node mark : AGroup.children()) {
        if (mark.type() != pugi::node_element)
            continue;
        TGPMinuteScaleInfo info;
        info.Id = MarkInt(FindAttrNoCase(mark, "ID"), "id");
        info.Name = FindAttrNoCase(mark, "NAME").value();
        info.Value = FindAttrNoCase(mark, "VALUE").value();
        info.Span = MarkInt(FindAttrNoCase(mark, "SPAN"), "span");
        // Without a TYPE the mark keeps the StartScale default; an unrecognised one becomes
        // Unknown.
        if (pugi::xml_attribute t = FindAttrNoCase(mark, "TYPE"))
            info.ScaleType = ScaleTypeOf(t.value());
        list->push_back(std::move(info));
    }

    // The names as they stand between the commas: "A, B" is "A" and " B".
    const std::string names = FindAttrNoCase(AGroup, "NAME").value();
    std::size_t start = 0;
    // The bound lets start equal the size, so an empty text or a trailing comma gives one last
    // empty name, which is skipped. "A,,B" enters A and B.
    while (start <= names.size()) {
        const std::size_t comma = names.find(',', start);
        const std::size_t end = comma == std::string::npos ? names.size() : comma;
        const std::string key = asciiUpper(std::string_view(names).substr(start, end - start));
        if (!key.empty()) {
            // A name listed again by a later group takes that group.
            FHashScaleList[key] = list.get();
            FHashPrecisionList[key] = property.get();
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Moving the owners leaves the objects in place, so the pointers just entered in the maps stay
    // valid. A group without names is stored too, so IsEmpty turns false though no look-up reaches
    // that group.
    FScaleList.push_back(std::move(list));
    FPrecisionList.push_back(std::move(property));
}

const TScaleInfoList* TGPMinuteConfigAnalyzer::GetScaleConfig(std::string_view AStockType,
                                                              std::int32_t& AScaleCount) const {
    FThread.check();
    AScaleCount = 0;
    auto it = FHashScaleList.find(asciiUpper(AStockType));
    if (it == FHashScaleList.end())
        return nullptr;
    AScaleCount = ScaleCountOf(*it->second);
    return it->second;
}

std::int32_t TGPMinuteConfigAnalyzer::GetScalePrecision(std::string_view AStockType) const {
    FThread.check();
    auto it = FHashPrecisionList.find(asciiUpper(AStockType));
    return it == FHashPrecisionList.end() ? 100 : it->second->nPrecision;
}

const TScaleInfoList* TGPMinuteConfigAnalyzer::GenerateScaleConfig(std::string_view ACode, std::int32_t& AScaleCount,
                                                                   TDateTime AStartTime, TDateTime AEndTime) {
    FThread.check();
    AScaleCount = 0;
    const std::string key = asciiUpper(ACode);
    // The code alone is the key: when it is already held, the times passed in are not read.
    if (auto it = FHashScaleTempList.find(key); it != FHashScaleTempList.end()) {
        AScaleCount = ScaleCountOf(*it->second);
        return it->second;
    }
    const int start = MinuteOfDay(AStartTime);
    int end = MinuteOfDay(AEndTime);
    // A night session (21:00 to 02:30) ends on the next day; counting its end
    // on the start's day would give a negative number of marks.
    if (end <= start)
        end += kGPMinuteConfigAnalyzerMinutesPerDay;

    // The start, every half hour strictly inside the session, the end: the
    // first span runs to the next half hour, the last from the last one.
    auto list = std::make_unique<TScaleInfoList>();
    std::int32_t id = 1;
    // The first half hour strictly after the start: 9:15 is 555 and gives 570, while 9:30 gives
    // 600, not itself.
    int next = (start / 30 + 1) * 30;
    // From 9:15 to 10:10 the spans are 15, 30, 10 and 0, 55 in all. The min keeps the first span
    // inside a session that ends before the next half hour: 9:00 to 9:10 gives 10 and 0.
    AppendTempList(id++, ClockText(start), ClockText(start), std::min(next, end) - start, MinuteScaleType::StartScale,
                   *list);
    for (int t = next; t < end; t += 30)
        AppendTempList(id++, ClockText(t), ClockText(t), std::min(t + 30, end) - t, MinuteScaleType::NormalScale,
                       *list);
    AppendTempList(id, ClockText(end), ClockText(end), 0, MinuteScaleType::EndScale, *list);

    // The plain pointer is taken before the move below empties the owner.
    const TScaleInfoList* result = list.get();
    FScaleTempList.push_back(std::move(list));
    FHashScaleTempList[key] = result;
    AScaleCount = ScaleCountOf(*result);
    return result;
}

void TGPMinuteConfigAnalyzer::AppendTempList(std::int32_t AIndex, const std::string& AName, const std::string& AValue,
                                             std::int32_t ASpan, MinuteScaleType AType,
                                             TScaleInfoList& AScaleInfoList) {
    AScaleInfoList.push_back({AIndex, AName, AValue, ASpan, AType});
}

std::string TGPMinuteConfigAnalyzer::TransTimeToStr(TDateTime ADataTime) { return ClockText(MinuteOfDay(ADataTime)); }

}  // namespace quotes::charts
