#pragma once

// TZrB1Grid: the shared data grid laid out by the bond service's grid
// configuration and filled from its reports. Every cell keeps its typed
// value with a rights flag; the grid formats, sorts by typed value, draws
// progress bars, check boxes, memo marks and the no-rights mark, and keeps a
// multi-row selection. This half is Qt-free (painting through gfx::Canvas);
// TZrB1GridView puts it on screen. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bond/base/uZrB1Common.h"
#include "bond/base/uZrB1GridXML.h"
#include "core/contracts/ZrTypes.h"
#include "export/writers/ExportDataSet.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/grid/uZrF9DataGrid.h"

namespace screener::broker {
class TPelmoResponse;
}
namespace gfx {
class ImageList;
}

namespace bond::base::ui {

using widgets::TZrBandItem;
using widgets::TZrF9DataGridColumn;
using widgets::TZrF9DataGridNode;

enum TZrB1NodeState : std::uint8_t { b1nsChecked = 0, b1nsUnchecked = 1 };

// The bond grids' colours and sizes, one record for the process.
struct TZrB1GridTheme {
    gfx::Color GoodColor = gfx::rgb(132, 215, 99);
    gfx::Color MiddleColor = gfx::rgb(231, 231, 99);
    gfx::Color BadColor = gfx::rgb(239, 56, 57);
    gfx::Color ReadOnlyMemoColor = 0xFFFFFF;  // the edit background
    gfx::Color EditMemoColor = 0xE1FFFF;      // the info background
    gfx::Color EvenRowColor = 0xFFFFFF;
    gfx::Color OddRowColor = 0xF2F2F2;
    int RowHeight = 23;
    int MemoWidth = 250;
    int MemoHeight = 120;
    int ProgressLow = 50, ProgressHigh = 80;
    int BalanceLow = 30, BalanceHigh = 80;
    gfx::Color FocusBackColor = 0xCCCCCC;
    gfx::Color FocusFontColor = 0x000000;
};
const TZrB1GridTheme& B1GridTheme();

// One configured column.
struct TZrB1GridColumnInfo {
    TZrF9DataGridColumn* Column = nullptr;
    TZrB1GridColumnType ColumnType = cctNormal;
    TZrB1HintType HintType = chtNone;
    TZrB1DataType DataType = b1dtBool;
    gfx::Color BrushColor = 0, FontColor = 0, NodeBrushColor = 0, NodeFontColor = 0;
    bool isSerNo = false;
    std::string DataFormat;
    std::string Name;
    std::int32_t Data = 0;
    TZrB1AlignType Alignment = atNone;
};

// One decoded cell.
struct TZrB1GridCellInfo {
    TZrB1GridColumnInfo* ColumnInfo = nullptr;
    bool HasValue = false;  // a type above 14 holds none
    TZrB1CellValue Data;
    TZrF9DataGridNode* Node = nullptr;
    // The report's column right times its row right; 0: the user may not
    // see the value.
    std::uint8_t PrivilegeInfo = 1;
    // The value's display text once it was asked for: a cell's value and
    // its column's format stay as they are until the next decode.
    mutable bool HasShown = false;
    mutable std::string Shown;
};

// The alignment of a column: its own setting, else right for SMALLINT to
// DOUBLE, centre for CUSTOM and left for the others.
widgets::TAlignment GetB1ColumnAlignment(const TZrB1GridColumnInfo& AInfo);

class TZrB1Grid : public widgets::TZrF9DataGrid {
public:
    TZrB1Grid();
    ~TZrB1Grid() override;

    // --- configuration ------------------------------------------------------------
    std::string ConfigName;
    std::string ReportName;
    // Decodes a configuration document and lays the grid out by it. Throws
    // EReadError (and keeps its layout) when it is no configuration.
    void LoadFromStream(const std::string& AXml);
    void LoadLayout(const TZrB1GridLayout& ALayout);
    // "report name=" + ReportName, then OnModifyCommand (the frames add
    // their parameters through a TZrB1CommandText).
    virtual std::string GetCommand();
    TZrF9DataGridColumn* AddColumn(TZrBandItem* ABand, const std::string& ACaption,
                                   widgets::TZrF9DataGridColumnType AType);
    // Frees cells and column infos, clears bands, columns and rows.
    void ClearGrid();

    // --- data -------------------------------------------------------------------------
    // Fills the rows from a report (flat grids, and trees by "ID",
    // "ParentId" and the configured "id" column). Nothing without names.
    void DecodeResponse(const TStringList& AColumnList, screener::broker::TPelmoResponse& AResponse);
    void DecodeTreeResponse(const TStringList& AColumnList, screener::broker::TPelmoResponse& AResponse);

    TZrB1GridColumnInfo* GetColumnInfo(const std::string& AColumnName) const;
    TZrF9DataGridColumn* GetColumn(const std::string& AColumnName) const;
    static TZrB1GridColumnInfo* ColumnInfoOf(const TZrF9DataGridColumn* AColumn);
    TZrB1GridCellInfo* GetCellInfo(const TZrF9DataGridColumn* AColumn, const TZrF9DataGridNode* ANode) const;
    // The row's own text, else the typed value formatted; empty when neither.
    std::string GetCellDisplayStr(const TZrF9DataGridColumn* AColumn, const TZrF9DataGridNode* ANode) const;
    double GetCellAsFloat(const TZrF9DataGridColumn* AColumn, const TZrF9DataGridNode* ANode) const;
    // The value an export writes: the row number for the serial number, the
    // row's text, the typed value when the user may see it; unassigned for
    // null values, types above 11 and cells without rights.
    exportwriters::TExportValue GetGridCellValue(const TZrF9DataGridColumn* AColumn,
                                                 const TZrF9DataGridNode* ANode) const;
    int GetBandColCount(const TZrBandItem* ABand) const;
    // The code of the current row, of the row shown at grid row ARow, of a
    // node: its text in the first code column ("ZX"); empty without one.
    std::string GetZelmCode() const;
    std::string GetZelmCodeAtRow(int ARow) const;
    std::string GetZelmCode(const TZrF9DataGridNode* ANode) const;
    const std::vector<std::unique_ptr<TZrB1GridColumnInfo>>& ColumnInfos() const { return FColumnInfos; }

    // --- check boxes and selection ------------------------------------------------
    void ChangeNodeChecked(TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* ANode, TZrB1NodeState AState);
    void ClearAllSelectedNode(TZrF9DataGridColumn* AColumn);
    std::vector<TZrF9DataGridNode*> RowSelections;
    int GetSelectedNodesCount() const { return static_cast<int>(RowSelections.size()); }
    void SelectOneNode(TZrF9DataGridNode* ANode);
    // The current row, else the first visible one; null when empty.
    TZrF9DataGridNode* GetPromissCurrentNode() const;
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool AValue);

    // After the base grid's handling of a mouse release and of a released
    // cursor key (the view calls them with the modifiers held).
    void AfterMouseUp(int x, int y, bool ALeft, bool ACtrl, bool AShift);
    void AfterKeyUp(std::uint16_t AKey, bool ACtrl, bool AShift);

    // --- layout ------------------------------------------------------------------------
    bool IsHeaderWrap = false;
    bool isInterlaceColor = false;
    bool HasData = false;
    bool hasSerNoColumn = false;
    int VisibleColumnCount();
    // The header row high enough for the tallest word-wrapped caption, in
    // whole rows; measured by AMeasure (height of a text wrapped to a width).
    void UpdateRowHeight();
    std::function<int(const std::string& AText, int AWidth)> MeasureWrapped;
    void Update() override;
    // The memo and no-rights marks (images 0 and 6); not owned.
    const gfx::ImageList* Images = nullptr;

    // --- events ------------------------------------------------------------------------
    std::function<void(TZrB1Grid&)> OnConfigLoaded;
    std::function<void(TZrB1Grid&, std::string& ACommand)> OnModifyCommand;
    std::function<void(TZrB1Grid&)> OnDecode;
    std::function<void(TZrB1Grid&, TZrF9DataGridColumn*, TZrF9DataGridNode*, TZrB1NodeState)> OnNodeChecked;
    std::function<void(TZrB1Grid&, TZrF9DataGridColumn*, TZrF9DataGridNode*, TZrB1NodeState, bool& AAllowChange)>
        OnNodeChecking;

    // --- the pure steps of painting and sorting (tests call them) -------------------
    // Draws a data cell as the grid does.
    void DrawB1Cell(gfx::Canvas& c, TZrF9DataGridNode* ANode, TZrF9DataGridColumn* AColumn, unsigned AState,
                    const std::string& AText, const gfx::Rect& ARect);
    // A progress bar of v percent (above 100 counts as 100) from the first to
    // the third colour with the second at AMid percent of the width.
    static void DrawProgress(gfx::Canvas& c, const gfx::Rect& ACell, double AValue, gfx::Color AFrom, gfx::Color AMid,
                             gfx::Color ATo, int AMidPercent);
    // The sort order of two rows by a column: positive when A goes first.
    int CompareB1Nodes(TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* A, TZrF9DataGridNode* B,
                       widgets::TZrF9DataGridSortType ASort) const;

protected:
    bool SelectCell(int ACol, int ARow) override;

private:
    void Decode(const TStringList& AColumnList, screener::broker::TPelmoResponse& AResponse, bool ATree);
    void DrawHeader(gfx::Canvas& c, TZrF9DataGridColumn* AColumn, const std::string& AText, const gfx::Rect& ARect);
    bool HandleCheckBoxClick(int x, int y, bool ALeft);
    void ToggleSelected(TZrF9DataGridNode* ANode);
    void ForgetRows();

    std::vector<std::unique_ptr<TZrB1GridColumnInfo>> FColumnInfos;
    std::vector<TZrB1GridCellInfo> FCells;
    bool FMultiSelect = false;
    TZrF9DataGridNode* FRangeAnchor = nullptr;
    platform::ThreadAffinity FThread;
    // Expires with the grid: a step that ran a modal loop tests it first.
    std::shared_ptr<const int> FAlive = std::make_shared<const int>(0);
};

// Makes current the first top-level row whose text in the named column is
// the text; nothing when the column is not configured.
void LocateB1GridRow(TZrB1Grid& AGrid, const std::string& AColumnName, const std::string& AText);

}  // namespace bond::base::ui
