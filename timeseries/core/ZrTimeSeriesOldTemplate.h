#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "timeseries/core/ZrTimeSeriesContext.h"

namespace kovra {
class TKovraTree;
}

// Templates of the earlier time-series query (".dat"): the component
// property stream of that version, read by a reader of our own, the old function
// list ("OldFuncList.xml", UTF-16LE) that maps old function names to the
// catalogue's display names, and the loader that turns both into a query
// context. Every read is bounded by the bytes left. Qt-free.
namespace timeseries {

enum class TOldSortMode : std::uint8_t { stAscend, stDescend };
enum class TOldRptType : std::uint8_t { rtMerge, rtParent };
enum class TOldBGQTypes : std::uint8_t { bgqFirstQuarter, bgqMiddle, bgqThirdQuarter, bgqYear };

// A streamed value of a variant property: an integer, a Boolean or a text.
using TOldVariant = std::variant<std::monostate, std::int64_t, bool, std::string>;

struct TOldParamInfo {
    std::string Name;
    TOldVariant Value;
};

struct TOldFuncInfo {
    std::string FuncName;
    std::vector<TOldParamInfo> ParamInfos;
    bool IsEmpty = false;
    const TOldParamInfo* FindParamInfo(std::string_view AParamName) const;
};

struct TOldBGQItem {
    int Year = 0;
    TOldBGQTypes BGQ = TOldBGQTypes::bgqYear;
    bool IsEmpty = false;
    std::string DisplayStr() const;
};

struct TOldQueryContext {
    TOldSortMode SortMode = TOldSortMode::stAscend;
    TOldRptType RptType = TOldRptType::rtMerge;
    bool ShowAvg = false, ShowSum = false, ShowAbs = false, ShowPercent = false, ShowBaseAbs = false,
         ShowBasePercent = false, ShowCompareAbs = false, ShowComparePercent = false, MutliSec = false;
    int BaseYear = 0, BaseQuarter = 0;
    std::vector<TYQType> YQTypes;
    std::string ZelmCode;
    bool ShowBaseCompare() const { return ShowBaseAbs || ShowBasePercent; }
};

class TOldTemplate {
public:
    // Throws Exception with the missing file's text, EReadError for a
    // damaged stream.
    static std::unique_ptr<TOldTemplate> ReadTemplate(const std::filesystem::path& AFileName);
    // Reads a whole property stream; throws EReadError.
    static std::unique_ptr<TOldTemplate> ReadTemplateBytes(std::string_view ABytes);

    std::vector<TOldFuncInfo> FuncInfos;
    std::vector<TOldBGQItem> BGQS;
    std::string BGQSProperties;
    TOldQueryContext QueryContext;
    bool IsDirty = false, IsSystem = true, IsSaved = false;
    std::filesystem::path FileName;
};

// The old function list: (key, value) pairs in document order; a look-up
// finds the first key equal ignoring ASCII case.
class TOldFuncMapping {
public:
    // Parses the UTF-16LE document and appends its entries; throws
    // EReadError for a document that is no such list.
    void LoadFromBytes(std::string_view AUtf16);
    const std::string* Find(std::string_view AKey) const;
    bool Empty() const { return FEntries.empty(); }
    void Clear() { FEntries.clear(); }
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return FEntries; }

private:
    std::vector<std::pair<std::string, std::string>> FEntries;
};

// The page's one list; main thread only (a platform::ThreadAffinity checks).
TOldFuncMapping& OldFuncMappingList();

class TZrTimeSeriesOldLoader {
public:
    TZrTimeSeriesOldLoader();

    // Reads the template and converts it against Mapping and KovraTree; a
    // missing file or a damaged one throws and leaves Context as it was.
    void LoadFormFile(const std::filesystem::path& AFileName);
    void LoadFromTemplate(const TOldTemplate& ATemplate);

    std::unique_ptr<TQueryContext> Context;
    // "name=id" lines of the indicators found in the tree.
    std::vector<std::string> FoundList;
    // Display names the tree lacks, and old names the list lacks.
    std::vector<std::string> MissingList;
    const kovra::TKovraTree* KovraTree = nullptr;
    const TOldFuncMapping* Mapping = nullptr;
};

}  // namespace timeseries
