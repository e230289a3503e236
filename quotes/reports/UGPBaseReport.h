#pragma once

// TGPBaseReport: the base of the quote list widgets. It owns the grid and
// its scroll bars, loads the report definitions of a sector or of a fixed
// list of codes, merges them with the user's saved columns, widths and sort
// column, builds the columns, keeps the selection in step with the page's
// current security (telling the other widgets 100 to 200 ms after the
// selection settles), moves through the list from the keyboard, scales its
// fonts with Ctrl and the wheel, lets the user re-order a user sector by
// dragging rows, and offers the column chooser. Subclasses fill the rows.
// Main thread only; the graphics object and virtual control bases check it
// (platform::ThreadAffinity).

#include "core/base/VirtualKeys.h"
#include "quotes/reports/ReportConfigModel.h"
#include "quotes/reports/ReportServer.h"
#include "quotes/reports/ZrTimer.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/report/UGPReportFlash.h"
#include "widgets/reporttabs/ReportTabContainers.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IZrSector;

namespace widgets {
class TGraphicsFrameEx;
class TGPPage;
}  // namespace widgets

namespace quotedata::reports {
class TzrLoadReport;
class TzrMergeReportInfo;
}  // namespace quotedata::reports

namespace quotes::reports {

using quotedata::reports::TzrMergeReportInfo;

// The report grid: the highlighting grid that can also repaint single cells.
class TGPReportGrid : public ::widgets::TGPHighlightReportControl {
public:
    using TGPHighlightReportControl::TGPHighlightReportControl;
    std::string_view ClassName() const override { return "TGPReportGrid"; }
    // Redraws exactly these cells (row, column id) where they are visible and
    // shows only their rectangles.
    void RepaintCells(const std::vector<std::pair<int, int>>& ACells);
    // The cell's rectangle in the owner's coordinates; empty when not shown.
    gfx::Rect CellRect(int ARow, int AColID);
    // Ends a lock under which rows only moved and cells changed, the view
    // scrolled nowhere: the bars and the columns stand as they were drawn.
    void UnlockMovedRows() { m_bLockUpdate = false; }
    // Redraws every row shown and shows the rows' part: rows that moved
    // under a header that stands as drawn (one waiting to be drawn goes too).
    void RefreshRows();
};

// The keys a report takes, by the system's virtual-key codes the frame
// hands on.
enum TReportKey : std::uint16_t {
    kKeyEnter = core::vk::Return,
    kKeyPageUp = core::vk::Prior,
    kKeyPageDown = core::vk::Next,
    kKeyEnd = core::vk::End,
    kKeyHome = core::vk::Home,
    kKeyLeft = core::vk::Left,
    kKeyUp = core::vk::Up,
    kKeyRight = core::vk::Right,
    kKeyDown = core::vk::Down,
    kKeyInsert = core::vk::Insert,
    kKeyDelete = core::vk::Delete,
};

// Commands of the application's command manager a report runs.
enum TReportCommand : std::uint32_t {
    kCmdSetUserSector = 202,   // the user-sector editor
    kCmdUserNewsDSTX = 21305,  // the news of the listed codes
};

// The column menu's entries.
enum TReportColumnMenu : int { kMenuColumnConfig = 1, kMenuDefColumns = 2 };

// The font scale a report starts with.
inline constexpr double kInitialFontSizeRate = 1.00453137126804;

// The display text of a report value by its column's data type: numbers by a
// pattern with exactly one floating conversion ("%.2f"), any other pattern
// shows the plain decimal value (logged once per pattern); dates yyyymmdd as
// "yyyy-mm-dd", anything else "-".
void FormatCellValue(const std::string& AText, const std::string& AFormat, std::string& AResult, bool ACheckNull,
                     double ADivisor, quotedata::reports::TzrReportDataType ADataType);

// Widths of auto-fitted columns: every column but the last gets its share of
// AWidth (at least 5 when its own width is positive), the last the rest plus
// one. Columns whose widths add up to 0 share the width equally.
std::vector<int> FitColumnWidths(const std::vector<int>& AUnscaled, int AWidth);

// Report tab containers reach every report through IReportWidget.
class TGPBaseReport : public ::widgets::THQBaseWidget, public ::widgets::IReportWidget {
public:
    TGPBaseReport();
    ~TGPBaseReport() override;

    std::string_view ClassName() const override { return "TGPBaseReport"; }

    // ---- widget events ----
    void OnInitialize() override;
    void OnSizeChange() override;
    void OnChangeVisible(bool bFireSource) override;
    void OnUserConfigChange(std::uint32_t dwType) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseWheel(bool bUp) override;
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;

    // ---- the report's own virtual operations ----
    virtual void CreateReportControl();
    virtual double GetNextFontSizeRate(bool AShrink) const;
    virtual void BuildColumns();
    virtual void FillReportRows() {}
    virtual void RepositionReport();
    virtual void RepositionControl();
    virtual void OnEndSelChange();
    virtual void OnClickedCol(int nCol, ::widgets::PGridColumn pcol);
    // The sort a header click chose, kept in the report's definition (and
    // saved where asked); the next list shows its first row selected.
    void RememberClickedSort(::widgets::PGridColumn pcol);
    virtual void OnTrackedHeader(::widgets::PGridColumn pcol, int AWidth);
    virtual void OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::PGridColumn pcol, int nColOrder, int nRow,
                               ::widgets::PGridItem pItem);
    virtual void OwnerDrawHeaderItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col);
    // The header cell as OwnerDrawHeaderItem draws it; a variant may give it
    // a line on its left edge (its fill then starts right of it) and put the
    // caption ACaptionTop pixels below the top instead of centring it.
    struct THeaderCellLook {
        bool LeftLine = false;
        int CaptionTop = -1;  // -1: centred down (top left without alignment)
    };
    void DrawHeaderCell(gfx::Canvas& dc, const gfx::Rect& rcItem, const ::widgets::tagGridColumn& col,
                        THeaderCellLook ALook);
    virtual int CompareNumberCells(const ::widgets::tagGridRow& A, const ::widgets::tagGridRow& B,
                                   std::uint32_t AColID);
    virtual std::vector<std::string> GetStockList();
    virtual void SelFramCurCode(const std::string& AUserZelmCode);
    // The row whose code cell holds ACode, -1 when none.
    virtual int FindCodeRow(const std::string& ACode);
    virtual void NotifySelectedCode();
    virtual void SetFramSectorElement(bool AShouldSetFramElement);
    void RefreshReport(const std::string& AReportName) override;
    void SetSectorAndReport(const std::string& ASectorName, const std::string& AReportConfig) override;
    virtual void SetStockListAndReport(std::vector<std::string> AStockList, const std::string& AReportConfig);

    // ---- public operations ----
    void ClearReport() override;
    // The code the report is to select; null clears it.
    void SetReportSelCode(const quotedata::CodeData* ACode) override;
    // The index of the first column named so (upper case compared); -1 for none.
    static int FindColumnByName(const std::string& AName, const quotedata::reports::TZrReportInfo* AInfo);
    // The smallest integer not below n x the rate.
    int ScaleSize(int n) const;
    // Applies a font scale (nothing with auto-fit, without font scaling or
    // for the same rate).
    void ApplyFontSizeRate(double ARate);
    // The chooser's lists for the loaded definition (empty without one) and
    // the result of a confirmed chooser: saved as "showcolumns", then refreshed.
    TReportConfigModel ColumnChooserModel() const;
    void ApplyShowColumns(const std::string& AShowColumns);
    // The chooser over the loaded definition (only while visible): a
    // confirmed choice is saved as "showcolumns" and shown.
    void ShowColumnConfig();
    void RestoreDefaultColumns();
    // The column menu at a point of the frame's window ("设置指标", "恢复默认指标").
    void PopupColumnMenu(gfx::Point APoint);
    // News of the listed codes (command 21305): without parameter for the
    // "Plovan" role, else with "zelmcode" = the frame's current list, published first.
    void UserNewsDSTX();
    // The user-sector editor (command 202).
    void SetUserSector();
    // The user's drop of a dragged row: the rows' order goes to the user
    // sector ordering service.
    void SaveUserSectorOrder();
    void SaveColumnOrder();
    void SaveColumnWidths();

    // ---- services and state, read by subclasses and tests ----
    TGPReportGrid* Grid() const { return m_ctlReport; }
    ::widgets::TGPVertScrollBar* VertBar() const { return m_sbrVert; }
    ::widgets::TGPHorzScrollBar* HorzBar() const { return m_sbrHorz; }
    const TzrMergeReportInfo* ReportInfo() const { return FReportInfo.get(); }
    const quotedata::reports::TZrReportInfo* DefReportInfo() const { return FDefReportInfo; }
    const std::string& SectorName() const { return FSectorName; }
    const std::string& FileName() const { return FFileName; }
    const std::string& ReportSelCode() const { return m_ReportSelCode; }
    bool IsUserSector() const { return m_bUserSector; }
    bool IsFixStockList() const { return m_bFixStockList; }
    double FontSizeRate() const { return m_dFontSizeChangeRate; }
    int HeaderHeightScaled() const { return m_nHeaderHeight; }
    int ItemHeightScaled() const { return m_nItemHeight; }
    TZrTimer& NotifyTimer() { return *m_timerNotifyCode; }
    // The services in use: set ones, else the process's.
    const TReportServices& Services() const { return m_services ? *m_services : ReportServices(); }
    void SetServices(const TReportServices* AServices) { m_services = AServices; }
    // Whether Ctrl is down (the window layer sets it; none: never).
    std::function<bool()> CtrlKeyState;
    // A user selection reaches here as the selected code (for tests and hosts).
    std::function<void(const std::string&)> OnNotifiedCode;

    // ---- published properties ----
    bool IsShowHeader = true;
    bool IsSetFramElement = false;
    bool IsChangeFramCode = true;
    bool ShouldClickChangeCode = false;
    bool NotifyCodeOnFirstShow = false;
    bool IsColumnAutoFit = false;
    bool IsTrackSize = true;
    bool ShowGridVertLine = false;
    bool ShowGridHorzLine = false;
    bool CanChangeFontSize = true;
    bool EnableConfigColumn = false;
    bool SelCurCodeRow = true;
    bool HoldReportCode = false;
    bool SaveColumnWidth = true;
    bool SaveColumnSort = true;
    bool EnableGotoPage = true;
    int HeaderFontHeightDef() const { return FHeaderFontHeightDef; }
    void SetHeaderFontHeightDef(int v);
    int ItemFontHeightDef() const { return FItemFontHeightDef; }
    void SetItemFontHeightDef(int v);
    int HeaderHeight = 24;
    int ItemHeight = 24;
    std::string FontSizeChangeRateText() const;
    // A text that is no number reads 1.
    void SetFontSizeChangeRateText(const std::string& v);
    const std::string& ConfigReportName() const { return FConfigReportName; }
    void SetConfigReportName(const std::string& v) { FConfigReportName = v; }

protected:
    ::widgets::TGraphicsFrameEx* FrameEx() const;
    ::widgets::TGPPage* CurrentPage();
    quotedata::reports::TzrLoadReport* Loader() const;
    std::filesystem::path ReportFolder() const;
    ZrPtr<IZrSecurity> SecurityOf(const std::string& ACode) const;
    bool SectorIsUserSector(const std::string& AName) const;
    void DropDefinitions();
    void LoadDefinitionFile(const std::string& AFile);
    // The code of a row (the "STOCKCODE" column's data), empty when none.
    std::string RowCode(int ARow) const;
    // The frame's list of the sector's codes in the order of `ACodes` (the
    // same codes as the rows', re-sorted), as SetFramSectorElement lists them.
    void ReorderFramSectorElement(const std::vector<std::string>& ACodes);
    int StockCodeColumn() const;
    void OnSelectionChanged(bool AByUser);
    void RestartNotifyTimer();
    void OnNotifyTimer();
    void SaveCustom(const std::string& AKind, const std::string& AValue);
    // Through the services' command manager, else (without parameters) the frame's.
    bool RunCommand(std::uint32_t AId, TZrParamInfo* AParams);
    void ApplyFonts();
    void FitWidths();
    static const char* SortStateName(::widgets::TColSortType t);

    std::string FSectorName;
    std::string FFileName;
    std::string FConfigReportName;
    const quotedata::reports::TZrReportInfo* FDefReportInfo = nullptr;
    std::unique_ptr<TzrMergeReportInfo> FReportInfo;
    std::vector<std::unique_ptr<quotedata::reports::TZrReportInfo>> m_reportList;
    TGPReportGrid* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    ::widgets::TGPHorzScrollBar* m_sbrHorz = nullptr;
    double m_dFontSizeChangeRate = kInitialFontSizeRate;
    int m_nHeaderHeight = 24;
    int m_nItemHeight = 24;
    int FHeaderFontHeightDef = 20;
    int FItemFontHeightDef = 20;
    std::unique_ptr<TZrTimer> m_timerNotifyCode;
    int m_counterNotifyCode = 0;
    int m_nStockFieldId = -1;
    bool m_bShouldSelFirstRow = false;
    bool m_bFirstShow = false;
    bool m_bFixStockList = false;
    std::vector<std::string> m_lstFixStockList;
    std::string m_ReportSelCode;
    bool m_bColWidthChanged = false;
    bool m_bUserSector = false;
    const TReportServices* m_services = nullptr;
};

}  // namespace quotes::reports
