#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "news/ii/uZrIIType.h"

// The display configuration of the information pages (FinanceDisplays.xml):
// subjects, their bars and sheets, grid columns, server aliases, paging and
// the request and subscription indicators. Read once, read-only after; used
// on the main thread.
namespace news::ii {

struct TZrIICommandInfo {
    std::string FCommand, FID, FCnName, FEnName, FDisplayType;
    bool FDisplay = false;
    bool FOther = false;
    std::string FFunctionID;
};

struct TZrIIFavoriteInfo {
    std::string FType, FRoles, FCnName, FEnName, FCommand, FFunctionID;
};

struct TZrIINewsType {
    std::string FName;
    std::uint8_t FID = 0;
    std::string FDisplay;
    std::string FType;
};

struct TZrIIAdvSearchInfo {
    std::string FName;
    std::int32_t FID = 0;
};

struct TZrIIComboBoxInfo {
    std::string FName, FItems;
    std::int32_t FDefault = 0;
};

// Column ids in file order, each with the column it names (owned by the
// configuration's ColumnInfos).
using TZrIIColumnList = std::vector<std::pair<std::string, const TZrIIColumnInfo*>>;

struct TZrIISubjectSheet {
    TZrIIColumnList ColumnLst;
    std::string Name, DisplayName;
    bool Active = false, ShowHeader = false;
    std::string ServerName, Command;
    TZrIIDownloadType DownloadType = dltNormal;
    bool QueryDetail = false;
    std::int32_t PageCount = 10;
    TZrIIGridRightButtonType RightBType = rbtNormal;
    TZrIIGridDblClickType DblClickType = dctNone;
    std::string DetailServer;
};

struct TZrIISubjectBar {
    TZrIIColumnList ColumnLst;
    std::vector<std::unique_ptr<TZrIISubjectSheet>> SheetLst;
    std::vector<TZrIIComboBoxInfo> ComponentLst;
    std::string BarName, DisplayName;
    TZrIIBarType BarType = btNormal;
    std::int32_t RefreshTime = 300000;
    bool ShowHeader = false;
    std::string ServerName, Command;
    TZrIIDownloadType DownloadType = dltNormal;
    bool QueryDetail = false;
    std::int32_t PageCount = 10;
    TZrIIGridRightButtonType RightBType = rbtNormal;
    TZrIIGridDblClickType DblClickType = dctNone;
    std::string DetailServer;
};

struct TZrIISubjectInfo {
    TZrIIColumnList ColumnLst;
    // Bars in file order under their (lower-cased) names.
    std::vector<std::pair<std::string, std::unique_ptr<TZrIISubjectBar>>> BarList;
    std::string SubjectType;
    bool BarVisible = true;
    std::int32_t RefreshTime = 300000;
    bool DefSubject = false;
    std::string ServerName;
    bool QueryDetail = false;
    std::int32_t PageCount = 10;
    TZrIIDownloadType DownloadType = dltNormal;
    bool ShowAreaOption = false, ShowReportSearch = false;
    std::string MoreNewsType;
    bool ShowAdvReportSearch = false;
    std::string TopicType;
};

class TZrIIAdvSearchInfoList {
public:
    int Count() const { return static_cast<int>(FList.size()); }
    const TZrIIAdvSearchInfo* GetInfo(std::string_view AName) const;
    std::vector<TZrIIAdvSearchInfo> FList;
};

class TZrIIConfigManager {
public:
    TZrIIConfigManager() = default;
    // A missing or unreadable file leaves every list empty.
    static std::unique_ptr<TZrIIConfigManager> LoadFromFile(const std::filesystem::path& AFile);
    // Bad text leaves out what it spoils, never throws.
    void LoadFromText(std::string_view AXml);

    const TZrIISubjectInfo* GetSubject(std::string_view ASubjectName) const;
    const TZrIISubjectInfo* GetDefaultSubject() const;
    std::string GetIndicatorName(int AID) const;
    const TZrIINewsType* GetNewsType(std::string_view AName) const;

    // Columns in file order under their id texts.
    std::vector<std::pair<std::string, std::unique_ptr<TZrIIColumnInfo>>> ColumnInfos;
    std::vector<std::pair<std::string, std::unique_ptr<TZrIISubjectInfo>>> Subjects;
    std::vector<TZrIIIndicator> IndicatorIDs;
    std::vector<TZrIICommandInfo> CommandList;
    TZrIIFavoriteInfo FavoriteInfo, SubscribeInfo, TopNewsInfo;
    std::vector<TZrIINewsType> NewsTypes;
    TZrIIAdvSearchInfoList AdvSearchInfo;
    std::vector<std::string> Keywords;

private:
    const TZrIIColumnInfo* FindColumn(std::string_view AID) const;
    // Throws EListError for an id that names no column.
    void ResolveColumns(std::string_view AFields, TZrIIColumnList& AList) const;
};

// Minutes as a decimal text to milliseconds, 5 minutes when not a number.
std::int32_t IIRefreshTimeMs(std::string_view AText);

}  // namespace news::ii
