#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/writers/ExportDataSet.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Objects.h"
#include "platform/thread/ThreadAffinity.h"
#include "screener/broker/PelmoReport.h"
#include "widgets/grid/DrawGridState.h"

// The banded report grid: bands of columns over one data-broker report,
// typed display texts, caption sorting, the filter list, row and column
// selections, fitted widths and the grid as text. Qt-free: the view
// (reportcentre/ui) turns events into cell positions and paints from here.
// Main thread only.
namespace reportcentre {

using screener::broker::TPelmoDataType;
using screener::broker::TPelmoReport;
using screener::broker::TPelmoReportColumn;

enum TZrColumnType { wctData, wctSeqNo, wctZelmCode, wctURL };
enum TZrColumnSortType { cstNone, cstAsc, cstDesc };
enum class TAlignment { Left, Right, Center };

class TZrGridBand;
class TZrReportGrid;

class TZrGridColumn {
public:
    explicit TZrGridColumn(TZrGridBand* ABand) : FBand(ABand) {}

    int Width = 80;
    std::string Caption;
    TAlignment Alignment = TAlignment::Left;
    gfx::Font CaptionFont;
    TAlignment CaptionAlignment = TAlignment::Center;
    bool Visible = true;
    gfx::Font Font;
    std::string DataFormat;
    // The bound report column; not owned.
    TPelmoReportColumn* AttachData = nullptr;
    TZrColumnSortType ColumnSortType = cstNone;
    // The report column's name for binding by name (report versions 3, 4).
    std::string ColumnName;

    TPelmoDataType DataType() const { return FDataType; }
    // Stores the type and sets the alignment from it.
    void SetDataType(TPelmoDataType AValue);
    TZrColumnType ColumnType() const { return FColumnType; }
    // A sequence-number column is an integer, centred, 50 pixels wide.
    void SetColumnType(TZrColumnType AValue);
    TZrGridBand* Band() const { return FBand; }

private:
    TZrGridBand* FBand;
    TPelmoDataType FDataType = screener::broker::qdtStop;
    TZrColumnType FColumnType = wctData;
};

class TZrGridBand {
public:
    bool Fixed = false;
    bool Visible = true;
    std::string Caption;
    TAlignment Alignment = TAlignment::Center;
    gfx::Font CaptionFont;

    TZrGridColumn& AddColumn();
    // A new column at AIndex (0 to ColumnCount); out of range raises.
    TZrGridColumn& InsertColumn(int AIndex);
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    TZrGridColumn& Column(int AIndex) const { return *FColumns.at(AIndex); }
    int VisibleColumnCount() const;

private:
    friend class TZrReportGrid;
    int FSortTag = 0;
    std::vector<std::unique_ptr<TZrGridColumn>> FColumns;
};

// The inclusive rectangle of selected cells (the platform grid's selection).
struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Measures a text's width in pixels in a font; the view hands the canvas'.
using TTextWidth = std::function<int(const gfx::Font& AFont, std::string_view AText)>;

// The counts, sizes, fixed cells, current cell and scrolling are the
// drawing-grid state the data grid keeps too.
class TZrReportGrid : private widgets::TZrDrawGridState {
public:
    TZrReportGrid();
    virtual ~TZrReportGrid();
    TZrReportGrid(const TZrReportGrid&) = delete;
    TZrReportGrid& operator=(const TZrReportGrid&) = delete;

    // --- model -----------------------------------------------------------
    TZrGridBand& AddBand();
    int BandCount() const { return static_cast<int>(FBands.size()); }
    TZrGridBand& Band(int AIndex) const { return *FBands.at(AIndex); }
    // Removes every band and column.
    void Reset();
    // Deletes a band's column (out of range raises); the filter forgets it.
    // Bind shows the change.
    void DeleteBandColumn(TZrGridBand& ABand, int AIndex);

    bool ShowBandCaption = false;
    bool IsAutoFit = true;
    bool IsUseRowInfo = true;
    bool CanSort = true;
    bool FixedSizing = true;
    bool UseInterlacedColor = false;
    gfx::Color InterlacedColorFirst = 0xFFFFFF;
    gfx::Color InterlacedColorSecond = 0xF2F2F2;
    // The platform grid's row-select option (Ctrl and Shift clicks).
    bool RowSelect = false;
    int DefaultRowHeight = 23;

    TPelmoReport* Report() const { return FReport; }
    void SetReport(TPelmoReport* AReport) { FReport = AReport; }

    bool Filter() const { return FFilter; }
    // Off empties the filter list and raises OnFilter(nullptr).
    void SetFilter(bool AValue);
    struct TFilterEntry {
        std::string Text;  // empty: blank cells
        TZrGridColumn* Column;
    };
    const std::vector<TFilterEntry>& FilterString() const { return FFilterString; }
    TZrGridColumn* FilterColumn() const { return FFilterColumn; }

    const std::vector<int>& ColSelections() const { return FColSelections; }
    const std::vector<int>& RowSelections() const { return FRowSelections; }

    // --- events ----------------------------------------------------------
    std::function<void(TZrGridColumn* AColumn)> OnFilter;
    // Before a data cell's text is drawn, with the canvas: a text the
    // handler leaves non-empty replaces the cell's.
    std::function<void(int ACol, int ARow, gfx::Canvas& ACanvas, std::string& AText)> OnCustomDraw;
    // A message for the user (a message box in the view); logged without one.
    std::function<void(const std::string& AText)> OnMessage;
    TTextWidth TextWidth;

    // --- binding and geometry --------------------------------------------
    virtual void Bind();
    // 2 with band captions, else 1: the first data row.
    int FirstDataRow() const { return ShowBandCaption ? 2 : 1; }
    using TZrDrawGridState::ColCount;
    using TZrDrawGridState::RowCount;
    void SetRowCount(int AValue) { ResizeRows(AValue < 1 ? 1 : AValue, DefaultRowHeight); }
    int FixedCols() const { return FixedColCount; }
    int FixedRows() const { return FixedRowCount; }
    int ColWidth(int ACol) const;
    void SetColWidth(int ACol, int AWidth);
    // Every row is DefaultRowHeight high but the column-caption row, which
    // CaptionRowHeight (when above 0) makes taller for wrapped captions.
    int RowHeight(int ARow) const {
        return ARow == FirstDataRow() - 1 && CaptionRowHeight > 0 ? CaptionRowHeight : DefaultRowHeight;
    }
    int CaptionRowHeight = 0;
    // The height of the fixed rows together.
    int FixedHeight() const;
    // Whether captions are drawn word-wrapped.
    virtual bool CaptionsWrapped() const { return false; }
    const std::vector<TZrGridBand*>& DisplayBands() const { return FDisplayBands; }

    // The current cell and the selection rectangle.
    using TZrDrawGridState::Col;
    using TZrDrawGridState::Row;
    TGridRect Selection;
    // The first scrolled-in column and row.
    using TZrDrawGridState::LeftCol;
    using TZrDrawGridState::TopRow;

    // --- look-ups --------------------------------------------------------
    int GetVisibleColumnIndex(const TZrGridColumn* AColumn) const;
    TZrGridColumn* GetVisibleColumnByIndex(int AIndex) const;
    TZrGridBand* GetVisibleBandByIndex(int AIndex) const;
    TZrGridColumn* GetColumnByIndex(int AIndex) const;
    int GetColumnIndex(const TZrGridColumn* AColumn) const;
    // By caption, exactly.
    TZrGridColumn* GetColumnByName(std::string_view AName) const;
    bool HasSeqNoColumn() const;
    int RowIndexToStdRowIndex(int ARow) const;
    // Whether the data row shows nothing (its row-information flag is set).
    bool IsBlankRow(int ARow) const;

    // --- texts -----------------------------------------------------------
    std::string GetValueText(const TZrGridColumn* AColumn, int ARow) const;
    std::string GetValueDisplayText(const TZrGridColumn* AColumn, int ARow) const;
    exportwriters::TExportValue GetGridCellValue(const TZrGridColumn* AColumn, int ARow) const;
    std::string GetMemoText(const TZrGridColumn* AColumn, int ARow) const;
    // The number a float or double cell of grid row ARow shows (the cell is
    // not missing); a grid that scales its rows' values does it here, so its
    // texts and its cell values agree.
    virtual double ValueToFloat(const screener::broker::TPelmoValue& AValue, screener::broker::TPelmoDataType AType,
                                int ARow) const;
    std::string GridToString() const;

    // --- interaction (grid cells; the view finds them) --------------------
    // A caption click at grid column ACol: sorts or opens the filter pop-up.
    // True when handled (sorted, the filter asked, or nothing to sort).
    enum class TCaptionClick { None, Sorted, OpenFilter };
    TCaptionClick CaptionClick(int ACol);
    // The values the filter pop-up of a column offers: "ALL" first, then the
    // distinct display texts ("(空白)" for blank ones) sorted, case-blind.
    std::vector<std::string> FilterValues(TZrGridColumn* AColumn);
    // A click on an entry of the filter pop-up of FilterColumn().
    void FilterChoice(const std::string& AText);
    // Ctrl/Shift clicks; a plain left click clears both lists. True when the
    // grid must repaint.
    bool SelectionClick(int ACol, int ARow, bool AShift, bool ACtrl, bool ALeft);
    // The wheel empties the selections; true when they held entries.
    bool ClearSelections();
    bool IsCellSelected(int ACol, int ARow) const;
    // The text background of a data cell: interlaced colours (odd grid rows
    // the first, even the second) for scrolling columns; kInvalidColor when
    // the cell keeps the grid's colour.
    gfx::Color DataCellBackground(int ACol, int ARow) const;
    // A dragged border: the new width of grid column ACol (above 1 applies),
    // written back to the visible column shown there.
    void ApplyDraggedWidth(int ACol, int AWidth);

    virtual void SetColumnFittableWidth();
    // Writes every shown column's Width into the grid's column widths.
    void SetGridColumnWidth();

    static constexpr const char* kColumnMismatch = "前后台返回列数不一致";
    static constexpr const char* kBlankFilter = "(空白)";

protected:
    int Measure(const gfx::Font& AFont, std::string_view AText) const;
    void Message(const std::string& AText);
    void SortReportBy(TZrGridColumn& AColumn, TZrColumnSortType AState);
    // Report sorting for the derived grids.
    void SortReport(int AReportColumn, bool ADescending);
    platform::ThreadAffinity FThread;

private:
    void BindReportColumns();
    void SizeGrid();

    std::vector<std::unique_ptr<TZrGridBand>> FBands;
    std::vector<TZrGridBand*> FDisplayBands;
    std::vector<int> FRowSelections;
    std::vector<int> FColSelections;
    std::vector<TFilterEntry> FFilterString;
    TZrGridColumn* FFilterColumn = nullptr;
    bool FFilter = false;
    TPelmoReport* FReport = nullptr;
};

// Toggles the process-wide interface language between 2052 and 1033.
void SwitchUILanguage();

}  // namespace reportcentre
