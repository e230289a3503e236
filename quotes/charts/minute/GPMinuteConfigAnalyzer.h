#pragma once

// The minute scale configuration of the intraday charts: the time marks of a
// day's axis per security type, read once from "HQ/MinuteConfig.xml" under
// etc, and lists generated from a security's own trading session. The
// analyzer owns every list it hands out and never removes one, so a chart
// may keep the pointer for the analyzer's life. The shared cache holds the
// one analyzer of the program. Main thread only: the analyzer keeps a
// platform::ThreadAffinity and checks it at its look-ups.

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "platform/thread/ThreadAffinity.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IZrCache;

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace quotes::charts {

// Stored as numbers; a configured type name outside the five keeps a value
// no renderer draws.
enum class MinuteScaleType : std::int32_t {
    StartScale = 0,
    MiddleScale = 1,
    EndScale = 2,
    NormalScale = 3,
    BoldScale = 4,
    Unknown = -1,
};

struct TGPMinuteScaleInfo {
    std::int32_t Id = 0;
    std::string Name;       // the label under the chart
    std::string Value;      // the mark's time "HH:mm"
    std::int32_t Span = 0;  // minutes to the next mark; 0 for the last
    MinuteScaleType ScaleType = MinuteScaleType::StartScale;
};

using TScaleInfoList = std::vector<TGPMinuteScaleInfo>;

struct TPropertyData {
    std::int32_t nPrecision = 100;  // price ticks per unit of price
    std::string strClock;
};

// The sum of the spans: the number of minute slots of the axis.
std::int32_t ScaleCountOf(const TScaleInfoList& AList);

class TGPMinuteConfigAnalyzer : public TZrRefCounted {
public:
    // The key of the one analyzer in the shared cache.
    static constexpr const char* kCacheKey = "TGPMinuteConfigAnalyzer";
    static constexpr const char* kFileName = "HQ/MinuteConfig.xml";

    // The analyzer of the cache, made (from the etc file) and registered on
    // first use; a null cache gives a new, unregistered one.
    static ZrPtr<TGPMinuteConfigAnalyzer> InitInstance(IZrCache* ACache);

    // Reads the file; a missing or unparsable one leaves the analyzer empty.
    explicit TGPMinuteConfigAnalyzer(const std::filesystem::path& AFile);
    // An empty analyzer (nothing configured).
    TGPMinuteConfigAnalyzer() = default;

    // Parses a document's text as the file would be read.
    void LoadFromText(std::string_view AXml);

    // The configured list of a type name (letter case ignored), with its
    // slot count; null and 0 when the type has no group.
    const TScaleInfoList* GetScaleConfig(std::string_view AStockType, std::int32_t& AScaleCount) const;
    // The type's precision; 100 for a type without a group.
    std::int32_t GetScalePrecision(std::string_view AStockType) const;
    // The list of one trading session, made once per code (letter case
    // ignored). An end at or before the start lies on the next day.
    const TScaleInfoList* GenerateScaleConfig(std::string_view ACode, std::int32_t& AScaleCount, TDateTime AStartTime,
                                              TDateTime AEndTime);

    static void AppendTempList(std::int32_t AIndex, const std::string& AName, const std::string& AValue,
                               std::int32_t ASpan, MinuteScaleType AType, TScaleInfoList& AScaleInfoList);
    // "HH:mm" of the time of day.
    static std::string TransTimeToStr(TDateTime ADataTime);

    bool IsEmpty() const { return FScaleList.empty(); }

private:
    void LoadFile(const std::filesystem::path& AFile);
    void ReadDocument(const pugi::xml_document& ADoc);
    void ReadGroup(const pugi::xml_node& AGroup);

    std::vector<std::unique_ptr<TScaleInfoList>> FScaleList;
    std::map<std::string, const TScaleInfoList*, std::less<>> FHashScaleList;
    std::vector<std::unique_ptr<TPropertyData>> FPrecisionList;
    std::map<std::string, const TPropertyData*, std::less<>> FHashPrecisionList;
    std::vector<std::unique_ptr<TScaleInfoList>> FScaleTempList;
    std::map<std::string, const TScaleInfoList*, std::less<>> FHashScaleTempList;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::charts
