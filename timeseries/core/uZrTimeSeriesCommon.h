#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/log/LogFiles.h"

class IZrContext;

namespace kovra {
class TKovraTree;
struct TKovraTreeNode;
}  // namespace kovra

// What every part of the time-series page shares: its folders, the data
// server's address and HTTP client, unit scaling, the add-in's caption and
// walking the indicator tree. Stateless; Qt-free.
namespace timeseries {

// The display unit of a row (its divisor and prefix by code).
enum class TZrSeriesCoEfficient : std::uint8_t { suNone, suK, su10K, su100K, suM, su100M };
enum class TSortMode : std::uint8_t { stAscend, stDescend };
enum class TRptType : std::uint8_t { rtConsolidated, rtParent };

inline constexpr const char* kDataServerAlias = "pelmodataserver";
// The data server's address when the session names none.
inline constexpr const char* kDefaultDataServer = "127.0.0.1";

// Writes a file of the page's own (platform::file::writeFileAtomic: aside,
// then renamed into place, so a failed write leaves the old file whole);
// EWriteError naming the file when it cannot. The folder must exist.
void WriteTimeSeriesFile(const std::filesystem::path& AFile, std::string_view ABytes);

// Folders, created with their parents when missing. The user's own ones
// live in the user's folder (the installation may be read-only).
std::filesystem::path GetTimeSeriesUserFolder(std::string_view AUserId);    // <user>/TimeSeries
std::filesystem::path GetTimeSeriesUserFolderCn(std::string_view AUserId);  // <user>/财务纵比
// The user's copy of etc, where the indicator tree is cached.
std::filesystem::path GetTimeSeriesEtcFolder();
std::filesystem::path GetTimeSeriesTreeFileName(int ALanguage);  // TimeSeries.chs / .enu
// The maker templates' folder.
std::filesystem::path GetDataBrowseFolder();
std::filesystem::path GetTreeListDataFileName();

// The address of "pelmodataserver" without "http://" (a secured "https://"
// address keeps its scheme); ADefault when the session has none.
std::string GetDataServerAddress(IZrContext& AContext, std::string_view ADefault = kDefaultDataServer);
// The text without its first "http://".
std::string StripHttpPrefix(std::string_view AText);
// "http://" + server + path, or the server's own scheme when it kept one.
std::string DataServerUrl(std::string_view AServer, std::string_view APath);
// A client set up as the economic database's (user, session, proxy).
std::unique_ptr<core::TZrHTTPClientWrapper> CreateTimeSeriesHTTPClient(
    IZrContext& AContext, core::TZrHTTPClientWrapper::TWorkEvent AOnWork = {});

std::string PickByLanguage(std::string_view ACn, std::string_view AEn);
// "财务纵比" / "Time series".
std::string GetAddInCaption();
// Prefix of the code + unit in the UI language; code 0 the unit alone; a
// code above 5 nothing.
std::string GetUnitCaption(std::uint8_t ACode, std::string_view ACnUnit, std::string_view AEnUnit);
// 1 to 100000000 by code, bit 7 ignored; 1 for any other code.
double GetUnitDivisor(std::uint8_t ACode);

// The null marker, zero, NaN or an infinity.
bool IsEmptyValue(double AValue);
// The grid's own empty cell value.
inline constexpr double kEmptyCellValue = __builtin_inf();

// The latest year whose annual reports are all out: two years back in
// January to April, one from May on (dates on the servers' clock, UTC+8).
int GetDefaultReportYear(int AYear, int AMonth);
int GetDefaultReportYear(std::chrono::system_clock::time_point ANow);

// The node with the id (the first in node order) and its ancestors up to
// but without the top-level one; empty when no node has the id.
std::vector<const kovra::TKovraTreeNode*> GetTreeNodePath(const kovra::TKovraTree& ATree, std::int64_t AId);

// A code page 936 field's text (up to its first zero byte) in UTF-8, and a
// UTF-8 text into a zero-filled field of N bytes, at most N - 1 bytes kept
// without splitting a character.
std::string FieldText(const char* AField, std::size_t ASize);
void SetFieldText(char* AField, std::size_t ASize, std::string_view AUtf8);
template <std::size_t N>
std::string FieldText(const char (&AField)[N]) {
    return FieldText(AField, N);
}
template <std::size_t N>
void SetFieldText(char (&AField)[N], std::string_view AUtf8) {
    SetFieldText(AField, N, AUtf8);
}

}  // namespace timeseries
