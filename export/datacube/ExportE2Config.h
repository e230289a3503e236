#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/contracts/ZrTypes.h"

// The quotation-sequence page's remembered settings, ExportE2.config in the
// user's Config folder: one line of XML in code page 936 ("gb2312"),
// written whole each time an export starts and read when the page is
// prepared. Qt-free.
namespace datacube {

// What the page shows of the settings the file keeps.
struct TE2FormSettings {
    bool BeginOwnDate = false;  // false: "上市日"
    TDateTime Begin = 0;
    bool EndOwnDate = false;  // false: "最  新"
    TDateTime End = 0;
    std::string TimeFormat = "YYYY-MM-DD";
    // cbQuanType's item: 0 "不复权", 1 "前复权", 2 "后复权"; the defaults send
    // forward adjustment, so the combo shows it too.
    int QuanIndex = 1;
    bool QuanBaseListing = true;  // the backward adjustment's base
    TDateTime QuanTime = 0;
    int PeriodIndex = 0;             // cbPeriod: "日", "周", "月", "年"
    std::string NullType = "--";     // the radio's text: "--", "0", "N/A", "空"
    std::string FileType = "EXCEL";  // "EXCEL", "CSV", "DBF"
    int ExportType = 1;              // the layout, 1 to 4
    std::string Path;                // the target folder
};

inline constexpr const char* kQuanTexts[] = {"不复权", "前复权", "后复权"};
inline constexpr const char* kPeriodTexts[] = {"日", "周", "月", "年"};
// The start date "上市日" stands for.
TDateTime E2ListingDate();

// The file's path for the user: <user's folder>/Users/<id>/Config/ExportE2.config.
std::filesystem::path E2SettingsFile(std::string_view AUserId);
// The file's bytes: the declaration and every element on one line, values
// escaped, in code page 936.
std::string E2SettingsText(const TE2FormSettings& ASettings);
// Applies what a file's bytes hold to ASettings, element by element: a
// missing element, or one whose value is none of its kind, keeps what
// ASettings had, and a file cut off or malformed gives what parsed before
// the fault. ANow is the end date "最  新" stands for.
void ApplyE2SettingsText(std::string_view ABytes, TDateTime ANow, TE2FormSettings& ASettings);
// Writes the file whole (its folder made when missing); false when it
// cannot, which never stops an export.
bool SaveE2Settings(const std::filesystem::path& AFile, const TE2FormSettings& ASettings);
// Nothing changes when the file is missing or unreadable.
void LoadE2Settings(const std::filesystem::path& AFile, TDateTime ANow, TE2FormSettings& ASettings);

}  // namespace datacube
