#pragma once

// Report tab containers: a tab strip over one report widget, each tab a
// report setting (sector, definition file, report name) that the one child
// report takes when the tab is chosen. The tabs come from the layout's
// TABDATA elements (TGPZHPReportTabContainer), from a user-editable list
// (TGPCustomReportTabContainer), from TABDATA plus the user's sectors
// (TGPUserSectorReportTabContainer), or name several sectors and a market
// whose members may come from a stock file (TGPGlobalViewTabContainer).
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/reports/UGPPairReports.h"
#include "widgets/tabs/TabContainers.h"

#include <memory>
#include <string>
#include <vector>

namespace quotes::reports {

class TGPDynamicReport;

// One tab's setting.
struct TReportTabData {
    std::string FCaption;
    std::string FSectorName;
    std::string FConfigName;
    std::string FReportName;
    std::string FSubTitleName;
    std::string FMarketName;
};

// The custom list's text: entries joined by "|", each four fields joined
// by ",". Reading keeps pieces untrimmed and skips an entry of other than
// four fields; an empty or blank text gives none.
std::vector<TReportTabData> ParseCustomList(const std::string& AText);
std::string JoinCustomList(const std::vector<TReportTabData>& AList);
// A name the list text can hold (no "," and no "|").
bool CustomListCanHold(const std::string& AName);

// Reads a stock file: markets of sectors of codes, names upper case; a
// missing or unparsable file adds nothing.
void LoadStockFileInto(const std::filesystem::path& AFile, TStockFileMarkets& AMarkets);

inline constexpr int kWidgetTypeZHPReportTab = 10211;
inline constexpr int kWidgetTypeGlobalViewTab = 10212;

class TGPZHPReportTabContainer : public widgets::TCustomTabContainer {
public:
    TGPZHPReportTabContainer();
    ~TGPZHPReportTabContainer() override;
    std::string_view ClassName() const override { return "TGPZHPReportTabContainer"; }
    int GetWidgetType() const override { return kWidgetTypeZHPReportTab; }

    void LoadConfig(const bindoka::TBinNode& node) override;
    void OnGlyphChange() override;
    void OnFirstShow() override;
    void OnSelPage(std::uint32_t dwID) override;

    int CurPageId() const { return FCurPageId; }
    const std::vector<std::unique_ptr<TReportTabData>>& TabReportList() const { return m_TabReportList; }
    TGPDynamicReport* Report() const { return m_DynamicReport; }

protected:
    bool KnowsSector(const std::string& AName) const;
    // The entry behind a tab ID, null when none.
    const TReportTabData* EntryOf(std::uint32_t dwID) const;
    void AddTab(std::uint32_t AID, const TReportTabData& AEntry);

    int FCurPageId = -1;
    TGPDynamicReport* m_DynamicReport = nullptr;
    std::vector<std::unique_ptr<TReportTabData>> m_TabReportList;
    // Tab ID -> entry (the tab records keep no pointer).
    std::map<std::uint32_t, const TReportTabData*> m_tabEntries;
};

class TGPCustomReportTabContainer : public TGPZHPReportTabContainer {
public:
    TGPCustomReportTabContainer();
    ~TGPCustomReportTabContainer() override;
    std::string_view ClassName() const override { return "TGPCustomReportTabContainer"; }

    void OnFirstShow() override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;

    // 1 add, 2 close the current tab, 3 back to the defaults.
    void MenuClick(int ATag);
    void AddSectorTab(const std::string& AName);
    void AcceptDrop(const std::string& AValue);

    std::string CustomListString() const { return JoinCustomList(m_CustomList); }
    void SetCustomListString(const std::string& v);
    const std::string& DefConfigName() const { return FDefConfigName; }
    void SetDefConfigName(const std::string& v) { FDefConfigName = v; }
    const std::string& DefReportName() const { return FDefReportName; }
    void SetDefReportName(const std::string& v) { FDefReportName = v; }
    const std::vector<widgets::TMenuItem>& MenuItems() const { return m_PopSectorManager; }
    int MaxIndex() const { return FMaxIndex; }

private:
    void SelectFirstTab();

    std::vector<widgets::TMenuItem> m_PopSectorManager;
    std::shared_ptr<void> m_frmSectorSelect;
    int FMaxIndex = 0;
    std::string FDefConfigName;
    std::string FDefReportName;
    std::vector<TReportTabData> m_CustomList;
    std::vector<std::unique_ptr<TReportTabData>> m_customEntries;
    bool m_bLoggedRefusal = false;
};

class TGPUserSectorReportTabContainer : public TGPZHPReportTabContainer {
public:
    std::string_view ClassName() const override { return "TGPUserSectorReportTabContainer"; }
    void OnInitialize() override;
};

class TGPGlobalViewTabContainer : public TGPZHPReportTabContainer {
public:
    std::string_view ClassName() const override { return "TGPGlobalViewTabContainer"; }
    int GetWidgetType() const override { return kWidgetTypeGlobalViewTab; }

    void LoadConfig(const bindoka::TBinNode& node) override;
    void OnGlyphChange() override;
    void OnSelPage(std::uint32_t dwID) override;
    void LoadStockFile(const std::string& AFileBaseName);

    bool LoadStockFromFile() const { return FLoadStockFromFile; }
    bool LoadedStockList() const { return FLoadedStockList; }
    const TStockFileMarkets* Markets() const { return m_Markets.get(); }
    int StockFileReads() const { return m_nReads; }
    // The frame's system configuration folder (the page frame's when unset).
    std::filesystem::path SysConfigPath;

private:
    TGPSubTitleDynamicReport* m_SubTitleReport = nullptr;
    bool FLoadStockFromFile = false;
    bool FLoadedStockList = false;
    std::string FStockFileName;
    std::unique_ptr<TStockFileMarkets> m_Markets;
    int m_nReads = 0;
};

}  // namespace quotes::reports
