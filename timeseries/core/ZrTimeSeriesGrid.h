#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/msgwin/WeakRef.h"
#include "reportcentre/grid/ReportGrid.h"
#include "timeseries/core/ZrTimeSeriesContext.h"

// The time-series table over the report centre's banded grid: a band per
// report period (a column per security side by side), the indicator rows
// with their analysis rows, computed average and sum columns, unit scaling
// and the template actions. The model is Qt-free; the view paints it.
// Main thread only: checked by the report grid's platform::ThreadAffinity.
namespace timeseries {

enum class TTimeSeriesColumnTag : std::uint8_t {
    ctValue,
    ctAbs,
    ctPercent,
    ctCompareAbs,
    ctComparePercent,
    ctBaseValue,
    ctBaseAbs,
    ctBasePercent,
    ctString
};

// The grid's cell of a report text column: a zero-filled buffer.
inline constexpr std::size_t kNameCellBytes = 100;
inline constexpr const char* kPeriodNumberFormat = "###,###,###,##0.00";

enum class TTimeSeriesAction : int { DeleteSeries, SaveTemplate, LoadData, NewTemplate, ExportData };
inline constexpr int kTimeSeriesActionCount = 5;

// What the actions ask of the user (message boxes and the save dialog);
// the view answers with real dialogs, tests with scripted answers.
class ITimeSeriesGridDialogs {
public:
    enum class TAnswer { Yes, No, Cancel };
    virtual ~ITimeSeriesGridDialogs() = default;
    virtual void Information(const std::string& AText, const std::string& ACaption) = 0;
    virtual TAnswer AskYesNoCancel(const std::string& AText, const std::string& ACaption) = 0;
    // The chosen file name, or empty when cancelled.
    virtual std::string SaveFileName(const std::string& AProposed, const std::string& AFilter) = 0;
};

class TZrTimeSeriesGrid : public reportcentre::TZrReportGrid {
public:
    explicit TZrTimeSeriesGrid(core::log::WallClock AClock = {});
    ~TZrTimeSeriesGrid() override;

    TQueryContext& QueryContext() { return *FQueryContext; }
    const TQueryContext& QueryContext() const { return *FQueryContext; }
    // Takes the context (a null one is ignored).
    void SetQueryContext(std::unique_ptr<TQueryContext> AContext);

    // --- building --------------------------------------------------------------
    void RefreshGrid();
    // Shows a data answer whose column count fits the context; returns false
    // (the display unchanged) for any other. The report stays the caller's;
    // the grid inserts its name column and the average and sum columns.
    bool ReadAReport(screener::broker::TPelmoReport* AReport);
    void LoadContextFromFile(const std::filesystem::path& AFileName);
    // Adds and removes analysis rows after the display options changed.
    void DisplayChanged();
    void DeleteSecWithoutClear(int ASecIndex);
    // The context freed security ASecIndex (after DeleteSecWithoutClear):
    // the later securities move down one place.
    void SecurityRemoved(int ASecIndex);
    // Multi-security mode: securities AFrom and ATo of the context (already
    // exchanged there) exchange their columns in every period band, the
    // answer's figures with them.
    void ExchangeSecColumns(int AFrom, int ATo);
    void SetColumnFontStyle(const std::string& AColumnCaption);
    // Some number cell holds a value.
    bool CheckHasData() const;
    bool CheckGridDataIntegrated() const;
    void UpdateUILanguage();
    void Bind() override;

    // --- actions -----------------------------------------------------------------
    void ExecuteAction(TTimeSeriesAction AAction);
    std::string ActionCaption(TTimeSeriesAction AAction) const;
    // The popup menu's entries, "-" a separator.
    std::vector<std::string> PopupMenuItems() const;
    void DeleteSelectedSeries();
    // True when the template was written.
    bool SaveTemplate();
    void NewTemplate();

    // --- cells ---------------------------------------------------------------------
    double ValueToFloat(const screener::broker::TPelmoValue& AValue, screener::broker::TPelmoDataType AType,
                        int ARow) const override;
    void SetColumnFittableWidth() override;
    // The row caption with its unit as the name column shows it.
    std::string RowCaption(const TZrSeriesItem& AItem) const;
    // Whether grid row ARow shows the help glyph (an indicator with a note).
    bool RowHasHelp(int ARow) const;
    // Every drawn cell, data and fixed, after the grid's own drawing of it:
    // the owner may change the canvas and the text. The grid's hook of the
    // report grid's drawing (its OnCustomDraw) hands it on.
    using TModifyCanvasEvent = std::function<void(gfx::Canvas& ACanvas, int ACol, int ARow, const gfx::Rect& ARect,
                                                  std::string& AText, bool ASelected)>;
    TModifyCanvasEvent OnModifyEvent;
    // An indicator name's drawing, kept for an owner; the grid fires it never.
    std::function<void(gfx::Canvas& ACanvas, int ARow, const gfx::Rect& ARect)> OnDrawIndictorName;
    void CellHook(int ACol, int ARow, gfx::Canvas& ACanvas, std::string& AText) const;
    reportcentre::TZrGridBand* SumBand() const { return FSumBand; }
    reportcentre::TZrGridBand* AvgBand() const { return FAvgBand; }
    reportcentre::TZrGridColumn* IndicatorNameColumn() const { return FIndicatorNameColumn; }
    // The report column of the first column of a period band, or -1.
    int ReportColumnOfBand(const reportcentre::TZrGridBand* ABand) const;
    int SelectedCol = 0, SelectedRow = 0;
    void SelectCell(int ACol, int ARow);

    std::filesystem::path WorkFileName;
    std::filesystem::path WorkFilePath;
    std::string CMD;
    ITimeSeriesGridDialogs* Dialogs = nullptr;

    std::function<void()> OnDownloadData;
    std::function<void(const std::string& AFileName)> OnAfterSaveTemplate;
    std::function<void()> OnAfterLoadTemplate;
    std::function<void(int AIndex)> OnDelOneSeries;
    std::function<void(int AIndex)> OnAddOneSeries;
    std::function<void()> OnExportData;

private:
    struct TPeriodBand {
        reportcentre::TZrGridBand* Band;
        int FirstReportColumn;
    };
    // Rebuilds the bands; securities in FHiddenSecs get no columns.
    void BuildBands();
    void InsertNameColumn();
    void AddAvgAndSumBands();
    void DeleteOneItem(int AIndex);
    void DeleteIndicatorGroup(int ARow);
    screener::broker::TPelmoReport* ShownReport() const;
    int PeriodColumnCount() const;
    void MakeEmptyReport();

    std::unique_ptr<TQueryContext> FQueryContext;
    std::unique_ptr<screener::broker::TPelmoReport> FEmptyReport;
    reportcentre::TZrGridColumn* FSeqNoColumn = nullptr;
    reportcentre::TZrGridColumn* FIndicatorNameColumn = nullptr;
    reportcentre::TZrGridBand* FSumBand = nullptr;
    reportcentre::TZrGridBand* FAvgBand = nullptr;
    std::vector<TPeriodBand> FPeriodBands;
    std::vector<int> FHiddenSecs;
    core::log::WallClock FClock;
    // Last: a question's window may free the grid with its view.
    platform::WeakFactory<TZrTimeSeriesGrid> FWeak{this};
};

// Reads a number cell of the report (a double or float block); nullopt for
// a missing, null, empty or non-finite value.
std::optional<double> TimeSeriesCellValue(const screener::broker::TPelmoReportColumn& AColumn, int ARow);

// The figure a raw answer value of an indicator row stands for in its unit:
// the grid, the chart and the export all show it through this one rule
// (empty values, zero included, pass unchanged).
double TimeSeriesShownValue(const TZrSeriesItem& AItem, double ARaw);

}  // namespace timeseries
