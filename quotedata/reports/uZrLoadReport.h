#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hqcalc/uZrTavroTypes.h"
#include "platform/thread/ThreadAffinity.h"

// The quote tables' report definitions: columns from a shared field
// collection and definition files, a report-file map, and each user's shown
// columns, widths and sort column per control, merged for display. Main
// thread only.
namespace quotedata::reports {

using hqcalc::TZrSortDirection;

enum TzrReportParamType { ptUrl, ptZelmCode, ptParam };
enum TzrReportShowType { stDefShow, stShow, stNoShow };
enum TzrReportDataType { rpString, rpSingle, rpDatetime };
enum TzrReportContainerType { ctReport, ctCCTV };
// A set of TzrReportContainerType, one bit per member.
using TzrReportContainerTypes = std::uint8_t;
inline constexpr TzrReportContainerTypes kAllContainerTypes = (1u << ctReport) | (1u << ctCCTV);

struct TZrReportParamInfo {
    TzrReportParamType ParamType = ptUrl;
    std::string Name;
    std::string Value;
};

class TZrReportFieldInfo {
public:
    std::string Caption;
    std::string Name;
    TzrReportShowType ShowState = stDefShow;
    std::string MapName;
    std::string TextStyle = "TEXT";  // kept in upper case
    std::int32_t MapId = 0;
    std::uint32_t Align = 0;  // 0 left, 1 centre, 2 right
    std::int32_t Width = 0;
    bool Checknull = false;
    bool IsSort = true;
    bool IsLocal = true;
    bool IsOwnerDraw = false;
    std::string Format;
    std::string Permission;  // rights separated by ","; empty: everybody
    TzrReportDataType DataType = rpString;
    std::int32_t HintWidth = 0;
    std::int32_t HintHeight = 0;
    std::vector<TZrReportParamInfo> ParamList;

    double DivNum() const { return FDivNum; }
    void SetDivNum(double AValue) { FDivNum = AValue == 0 ? 1.0 : AValue; }

private:
    double FDivNum = 1.0;
};

class TZrReportInfo {
public:
    std::string Name;
    std::string Caption;
    std::string MapName;
    std::int32_t Lockcol = 0;
    bool ThreeSort = false;
    std::string SortcolName;
    TZrSortDirection Sorttype = hqcalc::sdAsc;
    // Shared, so a merged table keeps its columns alive and width changes
    // made through it land on the definition's own columns.
    std::vector<std::shared_ptr<TZrReportFieldInfo>> FieldInfos;
    TzrReportContainerTypes ContainerTypes = kAllContainerTypes;
};

class TzrMergeReportInfo : public TZrReportInfo {
public:
    // A null list or dictionary means none; ASortColumn "null" means no choice;
    // a saved width that is no non-negative integer is passed over.
    void Merge(const TZrReportInfo& ASourceObject, const std::vector<std::string>* AShowColumnList,
               const std::map<std::string, std::string>* AColumnWidthList, const std::string& ASortColumn,
               TZrSortDirection ASortDirection);
};

struct TzrCustomConfigInfo {
    std::string ConfigType;  // "showcolumns", "columnwidths" or "sortcolumn"
    std::string ConfigValue;
};

class TzrCustomReportConfig {
public:
    std::string ReportName;
    std::vector<TzrCustomConfigInfo> ConfigInfoList;
    TzrCustomConfigInfo* GetConfigInfo(const std::string& AConfigType);
};

class TzrCustomFileConfig {
public:
    std::string ControlID;
    std::string FileName;
    std::vector<TzrCustomReportConfig> ReportConfigList;
    TzrCustomReportConfig* GetReportConfigInfo(const std::string& AReportName);
};

// The field collection and report-file map every loader of a process shares;
// each is filled once, by the first loader that loads it.
struct TzrReportTables {
    std::unique_ptr<std::map<std::string, std::shared_ptr<TZrReportFieldInfo>>> FieldCollection;
    std::unique_ptr<std::map<std::string, std::string>> ReportFileMap;
};

// Splits at a separator: no pieces for a blank value; pieces untrimmed,
// empty ones kept.
std::vector<std::string> SplitConfigValue(const std::string& AValue, char ASeparator);

class TzrLoadReport {
public:
    using TRightsCheck = std::function<bool(const std::string& ARight)>;

    // ATables: the process's shared tables (the application owns them).
    // ACheckRight: whether the user holds a function right; without one no
    // column that needs a right is shown.
    TzrLoadReport(std::shared_ptr<TzrReportTables> ATables, TRightsCheck ACheckRight);
    // Writes the custom configuration (when one was loaded); a failure to
    // write is swallowed, as a destructor must not throw.
    ~TzrLoadReport();
    TzrLoadReport(const TzrLoadReport&) = delete;
    TzrLoadReport& operator=(const TzrLoadReport&) = delete;

    // Throw EConvertError for an attribute that does not convert.
    void LoadReportFileConfig(const std::filesystem::path& APath, const std::string& AFileName);
    void LoadFieldCollection(const std::filesystem::path& APath, const std::string& AFileName);
    void LoadCustomConfig(const std::filesystem::path& APath, const std::string& AFileName, const std::string& AUserId);
    void LoadReportConfig(const std::filesystem::path& APath, const std::string& AFileName,
                          std::vector<std::unique_ptr<TZrReportInfo>>& AReportInfoList);

    // Throws EConvertError for a width that is no integer.
    void GetMergeReportInfo(const std::string& AControlID, const std::string& AFileName,
                            const TZrReportInfo& ADefReportInfo, std::unique_ptr<TzrMergeReportInfo>& AMergeReportInfo);
    void UpdateCustomConfig(const std::string& AControlId, const std::string& AFileName, const std::string& AReportName,
                            const std::string& AConfigType, const std::string& AConfigValue);
    std::string GetConfigFileName(const std::string& AReportName) const;

    // The custom configuration to FCustomPath, through a temporary file and
    // a rename so a crash never leaves half a file; nothing without a path.
    // Throws EWriteError.
    void SaveCustomConfig() const;

private:
    std::shared_ptr<TzrReportTables> FTables;
    TRightsCheck FCheckRight;
    std::string FUserId;
    std::filesystem::path FCustomPath;
    std::vector<std::string> FCustomOrder;  // keys in insertion order
    std::map<std::string, TzrCustomFileConfig> m_diCustomFileConfigList;
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata::reports
