#pragma once

// TZrBCGrid: the calculator grid. It is laid out by the bond service's
// configuration (bands, columns, and per row the named cells with their
// editor kind, data type, format, drop-down lists, colours and flags),
// turns its named cells into one request text ("report name=", the
// parameter names, their modified flags and their values), and writes the
// answers back into the same cells. Cells keep typed values (texts UTF-8);
// every figure comes from the service. This half is Qt-free (painting
// through gfx::Canvas, editors asked for through the shared grid's editor
// request); TZrBCGridView puts it on screen. Main thread only (checked).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bond/base/uZrB1Common.h"
#include "bond/base/uZrB1Module.h"
#include "bond/calc/uZrBCDataThread.h"
#include "bond/calc/uZrBCGridXML.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/grid/uZrF9DataGrid.h"

namespace gfx {
class ImageList;
}

namespace bond::calc::ui {

using widgets::TZrBandItem;
using widgets::TZrF9DataGridColumn;
using widgets::TZrF9DataGridNode;

struct TZrBCGridComboInfo {
    std::int32_t DefaultIndex = -1;  // the item when the cell has neither text nor value
    std::string DisplayList;         // comma text; with a source cell each item is a ";" sub-list
    std::string DependentCells;      // comma text of cell names refreshed on a change
    std::string SourceCell;          // whose choice picks the sub-list
    std::int32_t SubListIndex = 0;
};

struct TZrBCGridCellInfo {
    std::optional<base::TZrB1CellValue> Data;  // none: no value yet
    TZrBCEditKind CellType = bekNormal;
    TZrB1DataType DataType = base::b1dtBool;
    std::string ADataFormat;
    std::string Name;
    bool Calc = false;                // sent even as a read-only plain cell
    std::optional<std::string> Text;  // shown instead of the value
    TZrF9DataGridNode* Node = nullptr;
    std::uint32_t Index = 0;  // the column
    bool ReadOnly = false;
    std::unique_ptr<TZrBCGridComboInfo> Info;  // combo cells
    bool Changed = false;                      // by the user, until the next answer
    bool Edited = false;                       // by the user: answers keep it unless they update
    gfx::Color BrushColor = 0, FontColor = 0;
    bool Radio = false, Checked = false;
    bool HideOnEmpty = false;
    std::uint8_t CellPrivilege = 0;  // 0: the user may not see the value
};

struct TZrBCGridColumnInfo {
    TZrF9DataGridColumn* Column = nullptr;
    TZrBCEditKind ColumnType = bekNormal;
    TZrB1DataType DataType = base::b1dtBool;
    gfx::Color BrushColor = 0, FontColor = 0, NodeBrushColor = 0, NodeFontColor = 0;
    bool isSerNo = false;
    bool Calc = false;
    std::string DataFormat;
    std::string Name;
    bool ReadOnly = false;
    bool IsListColumn = false;
};

// --- cell values (also the frames') ---------------------------------------------------

// The display text (the type's null marker: "－").
std::string GetBCCellText(const TZrBCGridCellInfo* ACell);
// Parses a text into the cell's value by its data type; "－" stores the
// type's null marker; a text that does not convert leaves the value.
// Nothing without a cell or a value.
void SetBCCellText(const std::string& AText, TZrBCGridCellInfo* ACell);
// The value of another cell; a missing value or another data type first
// takes the source's type and a null value.
void CopyBCCellValue(TZrBCGridCellInfo& ACell, const TZrBCGridCellInfo& ASource);
// A raw value of the cell's data type.
void CopyBCRawValue(TZrBCGridCellInfo& ACell, const base::TZrB1CellValue& ASource);
// The cell has a value that is empty and HideOnEmpty set (BOOL always empty).
bool IsBCCellValueHidden(const TZrBCGridCellInfo* ACell);
// The first value of an answer column as plain text; "" when unknown.
std::string GetResponseColumnText(const std::string& AName, const TStringList* AColumnList,
                                  const screener::broker::TPelmoResponse* AResponse);
// A fresh null value of the cell's data type when it has none; false for
// types that hold no value.
bool EnsureBCCellValue(TZrBCGridCellInfo& ACell);

// A value for an export: a number, a text, or nothing.
using TZrBCExportValue = std::variant<std::monostate, std::int64_t, double, std::string>;

class TZrBCGrid : public widgets::TZrF9DataGrid, public TZrBCGridTarget {
public:
    TZrBCGrid();
    ~TZrBCGrid() override;

    // The component name: the configuration's name, its cache file's too.
    std::string Name;
    // Where its workers run (the frame sets them from the context).
    base::TZrB1ThreadEnv Env;
    TZrBCThreadManager* Manager = nullptr;  // null: the calculators' singleton
    TZrBCThreadManager& ThreadManager() const;
    // The memo and lock marks (images 0 and 6); not owned.
    const gfx::ImageList* Images = nullptr;
    // The no-rights notice (language chosen by the frame).
    std::string NoRightsHint = "您没有查看该数据的权限";

    // --- configuration -------------------------------------------------------------------
    // Parses and lays out; raises EReadError (and keeps the grid) for a
    // document that does not parse. A count past a limit is logged and what
    // came before stays.
    void LoadFromStream(const std::string& AXml) override;
    void LoadLayout(const TZrBCGridLayout& ALayout);
    std::function<void(TZrBCGrid&)> OnConfigLoaded;

    // --- requests ----------------------------------------------------------------------
    // Re-aims the grid's running data request, or starts one.
    void QueryData(std::function<void()> ATerminateEvent);
    std::string BuildCommandStr(bool isRequire) override;
    std::string Command() const override { return FCommand; }
    void SetCommand(const std::string& AValue) { FCommand = AValue; }
    // Queries the grids of RequestGridList (through OnGetGridByName).
    void GetRequestGridData();
    std::function<void(TZrBCGrid&, std::string& ACommand, bool ARequire)> OnModifyCommand;
    std::function<TZrBCGrid*(const std::string& AReportName)> OnGetGridByName;
    std::function<void(const TStringList&, screener::broker::TPelmoResponse&)> OnCustomDecodeData;
    std::function<void(TZrBCGrid&)> OnChanging;

    std::string ReportName() const override { return FReportName; }
    void SetReportName(const std::string& AValue) { FReportName = AValue; }
    std::vector<std::string> RequireGridList() const override { return FRequireGridList; }
    std::vector<std::string> RequestGridList() const { return FRequestGridList; }
    void SetRequireGridList(std::vector<std::string> AValue) { FRequireGridList = std::move(AValue); }
    void SetRequestGridList(std::vector<std::string> AValue) { FRequestGridList = std::move(AValue); }
    std::string GridName() const override { return Name; }
    bool HasData() const override { return FHasData; }
    void SetHasData(bool AValue) { FHasData = AValue; }
    std::string ZelmCode() const { return FZelmCode; }
    // Clears every value and HasData.
    void SetZelmCode(const std::string& AValue);
    bool isChanged() const { return FisChanged; }
    // True: queries at once when AutoRequestData, then OnChanging.
    void SetIsChanged(bool AValue);
    bool Calc = false;
    bool AutoRequestData = true;
    std::string ModuleName = "BC1";
    TZrBCGridRadioType RadioType = rtNormal;
    bool hasSerNoColumn() const { return FhasSerNoColumn; }

    // --- cells ---------------------------------------------------------------------------
    TZrBCGridCellInfo* AddCellInfo(TZrF9DataGridNode* ANode, int AColumnIndex, const std::string& ANodeName);
    void ChangeCellName(const std::string& AName, TZrBCGridCellInfo* ACellInfo);
    TZrBCGridCellInfo* FindCellInfoByName(const std::string& AName) const;
    TZrBCGridCellInfo* FindCellInfoByColumnName(TZrF9DataGridNode* ANode, const std::string& AColumnName) const;
    TZrBCGridCellInfo* CellAt(const TZrF9DataGridNode* ANode, int AColumnIndex) const;
    // The cell at a grid position; null for fixed cells and rows past the nodes.
    TZrBCGridCellInfo* GetCellInfo(int ACol, int ARow) const;
    static TZrBCGridColumnInfo* ColumnInfoOf(const TZrF9DataGridColumn* AColumn);
    const std::vector<TZrBCGridCellInfo*>& CellInfoList() const { return FCellInfoList; }
    const std::vector<std::pair<std::string, TZrBCGridColumnInfo*>>& ColumnInfoList() const { return FColumnInfo; }
    TZrF9DataGridColumn* AddColumn(TZrBandItem* ABand, const std::string& ACaption,
                                   widgets::TZrF9DataGridColumnType AType);
    void RemoveNode(TZrF9DataGridNode* ANode);
    void ClearNodes();
    void ClearUsedColumnNode();
    void ClearChangedState();
    void ClearCellValue();
    void ClearGrid() override;
    bool HasListColumn() const;
    // The cell's combo choice: its display text's place in its own list; -1 else.
    int GetComboSourceIndex(const std::string& AName) const;
    // Unchecks radio cells by RadioType before ACell is checked.
    void ClearCellRadioState(TZrBCGridCellInfo* ACell);
    // The open editor shows the cell again unless the user changed it.
    void SetInplaceEditerValue(TZrBCGridCellInfo* ACell);
    void RepaintGrid() override;
    bool IsColumnExport(const TZrF9DataGridColumn* AColumn) const;
    TZrBCExportValue GetGridCellValue(const TZrF9DataGridColumn* AColumn, const TZrF9DataGridNode* ANode) const;
    int VisibleColumnCount() const;

    // --- answers -------------------------------------------------------------------------
    void ApplyAnswer(const TStringList& AColumns, screener::broker::TPelmoResponse& AResponse,
                     bool AClearEdited) override;
    void AnswerApplied() override;

    // --- editing -----------------------------------------------------------------------
    // The editor a cell opens: its kind and whether it may edit (false when
    // nothing opens).
    bool CellEditor(int ACol, int ARow, TZrBCEditKind& AKind, bool& AEditable) const;
    // What the editor gave back (the view's commit), by the editor's kind;
    // false for an editor of no cell of this grid's.
    bool CellEditorDone(TZrF9DataGridNode* ANode, TZrF9DataGridColumn* AColumn, const std::string& AText);
    // The stores behind it (tests call them).
    void CommitText(TZrBCGridCellInfo* ACell, const std::string& AText);
    void CommitCombo(TZrBCGridCellInfo* ACell, const std::string& AItem);
    void CommitDate(TZrBCGridCellInfo* ACell, std::int32_t ADay);
    void CommitSpin(TZrBCGridCellInfo* ACell, const std::string& AValue);
    // The combo's items for a cell (its list, or its sub-list).
    std::vector<std::string> ComboItems(const TZrBCGridCellInfo& ACell) const;
    std::function<void(TZrBCGrid&, int ACol, int ARow, bool& AEditable)> OnGetEditable;
    std::function<void(TZrBCGrid&, int ACol, int ARow, TZrBCEditKind& AKind)> OnGetEditType;
    // The cell whose editor is open; null when none.
    TZrBCGridCellInfo* EditingCell() const { return FEditing; }
    bool EditorChanged(const std::string& AText) const { return AText != FEditorValue; }
    // The view reloads its open editor with this request (an answer came)
    // unless the user changed it: true when it did.
    std::function<bool(const widgets::TInplaceEditorRequest&)> onEditorReload;
    // Today's date (the servers' day) for editors and "now" cells.
    std::function<TDateTime()> Today;

    // --- drawing and hints -------------------------------------------------------------
    void DrawNodeCell(gfx::Canvas& c, TZrF9DataGridNode* ANode, TZrF9DataGridColumn* AColumn, unsigned AState,
                      const gfx::Rect& ARect);
    // The mouse over a client point: the no-rights notice to show (true) or
    // any notice to close (false); nothing changes over the same cell.
    std::function<void(bool AShow, int x, int y, const std::string& AHint)> onRightsHint;
    void HintMouseMove(int x, int y);

protected:
    bool SelectCell(int ACol, int ARow) override;
    void DrawCell(gfx::Canvas& c, int ACol, int ARow, gfx::Rect rect, unsigned state) override;

private:
    widgets::TInplaceEditorRequest EditorRequest(TZrBCGridCellInfo* ACell, TZrBCEditKind AKind, bool AEditable,
                                                 int ACol, int ARow);
    void ShowInplaceEditor(TZrBCGridCellInfo* ACell, TZrBCEditKind AKind, bool AEditable, int ACol, int ARow);
    void UpdateDependentCells(TZrBCGridCellInfo* ACell, int AItemIndex);
    void FreeCell(TZrBCGridCellInfo* ACell);
    void FillGridByColumns(const TStringList& AColumns, screener::broker::TPelmoReport& AReport);
    void FillGridByCells(const TStringList& AColumns, screener::broker::TPelmoReport& AReport, bool AClearEdited);
    TZrF9DataGridColumn* ColumnByName(const std::string& AName) const;

    std::vector<std::unique_ptr<TZrBCGridCellInfo>> FCells;
    std::vector<TZrBCGridCellInfo*> FCellInfoList;
    std::vector<std::unique_ptr<TZrBCGridColumnInfo>> FColumnInfos;
    std::vector<std::pair<std::string, TZrBCGridColumnInfo*>> FColumnInfo;
    std::string FCommand;
    std::vector<std::string> FRequireGridList, FRequestGridList;
    std::string FReportName, FZelmCode;
    bool FHasData = false, FisChanged = false, FhasSerNoColumn = false;
    TZrBCGridCellInfo* FLastPCellInfo = nullptr;
    TZrBCGridCellInfo* FEditing = nullptr;
    TZrBCEditKind FEditingKind = bekNormal;
    std::string FEditorValue;
    int FMovePosCol = -1, FMovePosRow = -1;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::calc::ui
