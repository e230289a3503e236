#include "timeseries/core/uZrTimeSeriesCommon.h"

#include <cmath>
#include <cstring>
#include <system_error>

#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/url/ServerAddress.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraTree.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoReport.h"

namespace fs = std::filesystem;

namespace timeseries {

namespace {

fs::path madeFolder(const fs::path& AFolder) {
    std::error_code ec;
    // The error code form does not throw on a file system error. A folder that could not be made
    // is returned all the same, and the failure shows when a file in it is used.
    fs::create_directories(AFolder, ec);
    return AFolder;
}

// One display unit: what a value is divided by, and the prefix put before the row's own unit in
// each language.
struct TUnitRow {
    double Divisor;
    const char* Cn;
    const char* En;
};
// Indexed by the unit code, in the order of TZrSeriesCoEfficient, so rows must not be moved. The
// bound 5 in GetUnitCaption and GetUnitDivisor is the last index and has to follow any added row.
constexpr TUnitRow kUnitRows[] = {{1, "", ""},
                                  {1000, "千", "K"},
                                  {10000, "万", "10K"},
                                  {100000, "十万", "100K"},
                                  {1000000, "百万", "M"},
                                  {100000000, "亿", "100M"}};

}  // namespace

void WriteTimeSeriesFile(const std::filesystem::path& AFile, std::string_view ABytes) {
    // Turns the system error into the page's own exception type; other exceptions pass through
    // unchanged.
    try {
        platform::file::writeFileAtomic(AFile, {ABytes});
    } catch (const std::system_error&) {
        throw EWriteError("Cannot write " + AFile.string());
    }
}

fs::path GetTimeSeriesUserFolder(std::string_view AUserId) {
    return madeFolder(platform::paths::userIdDir(AUserId) / "TimeSeries");
}

fs::path GetTimeSeriesUserFolderCn(std::string_view AUserId) {
    return madeFolder(platform::paths::userIdDir(AUserId) / "财务纵比");
}

fs::path GetTimeSeriesEtcFolder() { return madeFolder(platform::paths::userEtcDir()); }

fs::path GetTimeSeriesTreeFileName(int ALanguage) {
    // Any language but Chinese shares the English file.
    return GetTimeSeriesEtcFolder() /
           (ALanguage == core::format::kLanguageChinese ? "TimeSeries.chs" : "TimeSeries.enu");
}

fs::path GetDataBrowseFolder() { return madeFolder(platform::paths::userDir() / "databrowse" / "TimeSeries"); }

fs::path GetTreeListDataFileName() {
    return madeFolder(platform::paths::userDir() / "databrowse" / "财务纵比") / "TreeListData.TLD";
}

std::string GetDataServerAddress(IZrContext& AContext, std::string_view ADefault) {
    // The default stands both without a session and when the alias resolves to an empty text.
    // Stripping comes last, so it covers either source.
    std::string address(ADefault);
    if (ZrPtr<IZrSession> session = AContext.GetSession()) {
        const std::string found = session->GetQualifiedServerByAlias(kDataServerAlias);
        if (!found.empty())
            address = found;
    }
    return StripHttpPrefix(address);
}

std::string StripHttpPrefix(std::string_view AText) {
    std::string s(AText);
    if (const std::size_t at = s.find("http://"); at != std::string::npos)
        s.erase(at, 7);
    return s;
}

std::string DataServerUrl(std::string_view AServer, std::string_view APath) {
    return core::url::UrlOnAddress(AServer, APath);
}

std::unique_ptr<core::TZrHTTPClientWrapper> CreateTimeSeriesHTTPClient(IZrContext& AContext,
                                                                       core::TZrHTTPClientWrapper::TWorkEvent AOnWork) {
    return kovra::CreateKovraHTTPClient(AContext, std::move(AOnWork));
}

std::string PickByLanguage(std::string_view ACn, std::string_view AEn) {
    return std::string(core::format::UILanguageID() == core::format::kLanguageChinese ? ACn : AEn);
}

std::string GetAddInCaption() { return PickByLanguage("财务纵比", "Time series"); }

std::string GetUnitCaption(std::uint8_t ACode, std::string_view ACnUnit, std::string_view AEnUnit) {
    // Bit 7 is not masked here: code 0x82 has no caption, while its divisor is 10000. Code 2 with
    // the units "元" and "Yuan" gives "万元" or "10KYuan".
    if (ACode > 5)
        return {};
    const TUnitRow& row = kUnitRows[ACode];
    return PickByLanguage(std::string(row.Cn) + std::string(ACnUnit), std::string(row.En) + std::string(AEnUnit));
}

double GetUnitDivisor(std::uint8_t ACode) {
    const std::uint8_t code = ACode & 0x7F;
    return code <= 5 ? kUnitRows[code].Divisor : 1.0;
}

bool IsEmptyValue(double AValue) {
    return screener::broker::IsNullDouble(AValue) || AValue == 0 || std::isnan(AValue) || std::isinf(AValue);
}

int GetDefaultReportYear(int AYear, int AMonth) { return AMonth < 5 ? AYear - 2 : AYear - 1; }

int GetDefaultReportYear(std::chrono::system_clock::time_point ANow) {
    // The shift to UTC+8 matters at the turn of a month: 30 April 17:00 UTC is already 1 May
    // there, so the result is last year, not the year before.
    const core::log::Stamp s = core::log::utc8(ANow);
    return GetDefaultReportYear(s.year, s.month);
}

// The result runs from the node upwards and points into ATree, so it must not outlive the tree's
// nodes. With nodes 1 (parent 0), 2 (parent 1) and 3 (parent 2), asking for 3 gives 3, 2. A
// top-level node asked for directly is returned alone.
std::vector<const kovra::TKovraTreeNode*> GetTreeNodePath(const kovra::TKovraTree& ATree, std::int64_t AId) {
    std::vector<const kovra::TKovraTreeNode*> path;
    const auto& nodes = ATree.Nodes;
    std::size_t at = 0;
    while (at < nodes.size() && nodes[at]->Id != AId)
        ++at;
    if (at == nodes.size())
        return path;
    path.push_back(nodes[at].get());
    if (nodes[at]->ParentId == 0)
        return path;
    // Each parent is searched backwards from its child; the top-level one stays out.
    for (std::int64_t parent = nodes[at]->ParentId; parent != 0;) {
        // Parents are expected before their children in node order. Since p only falls, the walk
        // ends even if parent ids form a loop. A parent not found ends the path with what was
        // collected so far.
        std::size_t p = at;
        bool found = false;
        while (p > 0) {
            --p;
            if (nodes[p]->Id == parent) {
                found = true;
                break;
            }
        }
        if (!found || nodes[p]->ParentId == 0)
            break;
        path.push_back(nodes[p].get());
        at = p;
        parent = nodes[p]->ParentId;
    }
    return path;
}

std::string FieldText(const char* AField, std::size_t ASize) {
    // ASize bounds the search for the zero byte, so a field filled to its last byte is read whole
    // and not beyond.
    return platform::text::cp936ToUtf8(platform::text::untilNul(std::string_view(AField, ASize)));
}

void SetFieldText(char* AField, std::size_t ASize, std::string_view AUtf8) {
    std::memset(AField, 0, ASize);
    if (ASize == 0)
        return;
    // The limit counts code page 936 bytes, not UTF-8 ones: a 5-byte field keeps two Chinese
    // characters of 2 bytes each and a closing zero.
    const std::string bytes = platform::text::utf8ToCp936(platform::text::truncateCp936(AUtf8, ASize - 1));
    std::memcpy(AField, bytes.data(), std::min(bytes.size(), ASize - 1));
}

}  // namespace timeseries
