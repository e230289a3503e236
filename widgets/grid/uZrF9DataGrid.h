#pragma once

// TZrF9DataGrid: the owner-drawn data grid of the bond, news, information
// and report pages. This is its Qt-free half: the draw-grid state it stands
// on (cell counts, fixed counts, sizes with -1 as hidden, options, current
// cell, selection, scrolling), the data model (typed columns, nodes that may
// form a tree, bands), layout, sorting, pointer handling and painting through
// gfx::Canvas. F9DataGridView puts it on a Qt scroll area with in-place
// editors. Main thread only (checked).

#include "core/contracts/ZrExceptions.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageList.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/grid/DrawGridState.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace widgets {

class TZrF9DataGrid;
class TZrF9DataGridNode;

enum TZrF9DataGridSortType : std::uint8_t { dgsNone, dgsAsc, dgsDesc };
enum TZrF9DataGridViewOption : std::uint8_t {
    dgvoVertical,
    dgvoShowHeader,
    dgvoGridAutoHeight,
    dgvoGridAutoWidth,
    dgvoShowBand,
    dgvoTreeStyle
};
using TZrF9DataGridViewOptions = std::uint8_t;  // bit n = option n
constexpr TZrF9DataGridViewOptions vo(TZrF9DataGridViewOption o) { return TZrF9DataGridViewOptions(1u << o); }

enum TZrF9DataGridColumnType : std::uint8_t {
    gctNormal,
    gctCombo,
    gctDatePicker,
    gctSpinEdit,
    gctMemo,
    gctSerNo,
    gctCheckBox,
    gctEdit,
    gctNumberEdit,
    gctBtnEdit,
    gctURL
};
enum TZrF9DataGridWidthType : std::uint8_t { wtPixel, wtPercent };
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

// Options of the draw grid, bit n = option n.
enum TGridOption : std::uint8_t {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = std::uint16_t;
constexpr TGridOptions go(TGridOption o) { return TGridOptions(1u << o); }

enum TGridDrawState : std::uint8_t { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
enum TGridState : std::uint8_t { gsNormal, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

class EZrBandException : public Exception {
public:
    using Exception::Exception;
};

// --- columns ---------------------------------------------------------------------

class TZrF9DataGridColumn {
public:
    explicit TZrF9DataGridColumn(TZrF9DataGrid* AGrid);
    virtual ~TZrF9DataGridColumn() = default;

    virtual TZrF9DataGridColumnType Kind() const { return gctNormal; }

    int Tag() const { return FTag; }
    int _Index() const;
    int Size() const;
    void SetSize(int v);
    int Width() const { return FWidth; }
    void SetWidth(int v);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    bool CanSort() const { return FCanSort; }
    virtual void SetCanSort(bool v) { FCanSort = v; }

    bool IsFixed = false;
    bool Sizable = true;
    TZrF9DataGridWidthType WidthType = wtPixel;
    TZrF9DataGridSortType Sort = dgsNone;
    std::string Caption;
    void* Data = nullptr;
    gfx::Color Color;
    TAlignment HeaderAlign = taCenter;
    TAlignment DataAlign = taLeftJustify;
    gfx::Color HeaderColor;
    bool UseCustomColor = false;

protected:
    friend class TZrF9DataGridColumns;
    int FTag = 0;
    int FWidth = 0;
    bool FVisible = true;
    bool FCanSort = true;
    TZrF9DataGrid* FGrid;
};

class TZrF9DataGridComboColumn : public TZrF9DataGridColumn {
public:
    using TZrF9DataGridColumn::TZrF9DataGridColumn;
    TZrF9DataGridColumnType Kind() const override { return gctCombo; }
    std::vector<std::string> DropDownList;
};

class TZrF9DataGridDatePickerColumn : public TZrF9DataGridColumn {
public:
    using TZrF9DataGridColumn::TZrF9DataGridColumn;
    TZrF9DataGridColumnType Kind() const override { return gctDatePicker; }
    std::string DateFormat = "yyyy-MM-dd";
};

class TZrF9DataGridSpinEditColumn : public TZrF9DataGridColumn {
public:
    using TZrF9DataGridColumn::TZrF9DataGridColumn;
    TZrF9DataGridColumnType Kind() const override { return gctSpinEdit; }
    int MaxValue = 100;
    int MinValue = 0;
    int Increment = 1;
};

class TZrF9DataGridMemoColumn : public TZrF9DataGridColumn {
public:
    using TZrF9DataGridColumn::TZrF9DataGridColumn;
    TZrF9DataGridColumnType Kind() const override { return gctMemo; }
};

class TZrF9DataGridSerNoColumn : public TZrF9DataGridColumn {
public:
    explicit TZrF9DataGridSerNoColumn(TZrF9DataGrid* g) : TZrF9DataGridColumn(g) { FCanSort = false; }
    TZrF9DataGridColumnType Kind() const override { return gctSerNo; }
    void SetCanSort(bool) override { FCanSort = false; }
};

class TZrF9DataGridCheckBoxColumn : public TZrF9DataGridColumn {
public:
    using TZrF9DataGridColumn::TZrF9DataGridColumn;
    TZrF9DataGridColumnType Kind() const override { return gctCheckBox; }
};

class TZrF9DataGridEditColumn : public TZrF9DataGridColumn {
public:
    using TZrF9DataGridColumn::TZrF9DataGridColumn;
    TZrF9DataGridColumnType Kind() const override { return gctEdit; }
};

class TZrF9DataGridNumberEditColumn : public TZrF9DataGridColumn {
public:
    using TZrF9DataGridColumn::TZrF9DataGridColumn;
    TZrF9DataGridColumnType Kind() const override { return gctNumberEdit; }
    std::string FormatString;
};

class TZrF9DataGridButtonEditColumn : public TZrF9DataGridColumn {
public:
    using TZrF9DataGridColumn::TZrF9DataGridColumn;
    TZrF9DataGridColumnType Kind() const override { return gctBtnEdit; }
    std::function<void(void* sender)> OnBtnClick;
    bool EditReadOnly = false;
};

class TZrF9DataGridURLColumn : public TZrF9DataGridColumn {
public:
    using TZrF9DataGridColumn::TZrF9DataGridColumn;
    TZrF9DataGridColumnType Kind() const override { return gctURL; }
};

class TZrF9DataGridColumns {
public:
    explicit TZrF9DataGridColumns(TZrF9DataGrid* AGrid) : FGrid(AGrid) {}

    TZrF9DataGridColumn* AddColumn(const std::string& ACaption, TZrF9DataGridColumnType AType = gctNormal);
    void AddtoColumns(std::unique_ptr<TZrF9DataGridColumn> AColumn);
    TZrF9DataGridColumn* InsertColumn(int AIndex, const std::string& ACaption,
                                      TZrF9DataGridColumnType AType = gctNormal);
    void ExchangeColumn(int AOld, int ANew);
    void MoveColumn(int AFrom, int ATo);
    void RemoveColumn(TZrF9DataGridColumn* AValue);
    void RemoveColumnAt(int AIndex);
    void Clear();
    int IndexOf(const TZrF9DataGridColumn* AColumn) const;
    TZrF9DataGridColumn* GetColumn(int Index) const;
    int ColumnCount() const { return int(FList.size()); }
    int FixedColCount() const;

private:
    void syncGridCount();

    TZrF9DataGrid* FGrid;
    std::vector<std::unique_ptr<TZrF9DataGridColumn>> FList;
    // The next value slot. Numbering a new column by the column count would
    // let two columns share a slot after a removal and write over each
    // other's cells; slots are never reused until Clear.
    int FNextTag = 0;
};

// --- nodes -----------------------------------------------------------------------

class TZrF9DataGridNode {
public:
    TZrF9DataGridNode(TZrF9DataGrid* AGrid, TZrF9DataGridNode* AParent);
    ~TZrF9DataGridNode();

    TZrF9DataGridNode* AddNode();
    TZrF9DataGridNode* InsertNode(int Index);
    // Takes a child out of the list; the caller gets it.
    std::unique_ptr<TZrF9DataGridNode> Remove(TZrF9DataGridNode* ANode);
    void ClearSubNodes();
    TZrF9DataGridNode* GetSubNode(int Index) const;
    int SubNodeCount() const { return int(FSubNodes.size()); }

    std::string GetValue(int ACol) const;
    void SetValue(int ACol, const std::string& AValue);
    void SetValue(int ACol, std::string&& AValue);
    void* GetObject(int ACol) const;
    void SetObject(int ACol, void* AObject);

    int _Index() const;
    int AbsoluteIndex() const;
    int Level() const;
    int VisibleNodeCount() const;
    TZrF9DataGridNode* GetNextVisibleSibling() const;
    TZrF9DataGridNode* GetPrevVisibleSibling() const;
    int Size() const;
    void SetSize(int v);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    TZrF9DataGridNode* Parent() const { return FParent; }

    bool Sizable = true;
    bool Sortable = true;
    void* Data = nullptr;
    bool Expanded = true;
    TZrF9DataGridNode* ParentNode = nullptr;

private:
    friend class TZrF9DataGrid;
    friend class TZrF9DataGridNodes;
    void pad(int ACol);

    TZrF9DataGrid* FGrid;
    TZrF9DataGridNode* FParent;
    // Position in the grid's visible list as of list generation FVisGen
    // (-1: not in it); another generation means "look it up again".
    mutable int FVisPos = -1;
    mutable unsigned FVisGen = 0;
    std::vector<std::string> FValues;
    std::vector<void*> FObjects;
    std::vector<std::unique_ptr<TZrF9DataGridNode>> FSubNodes;
    bool FVisible = true;
};

class TZrF9DataGridNodes {
public:
    explicit TZrF9DataGridNodes(TZrF9DataGrid* AGrid) : FGrid(AGrid) {}

    TZrF9DataGridNode* AddNode();
    TZrF9DataGridNode* InsertNode(int Index);
    void ExchangeNode(int AOld, int ANew);
    void RemoveNode(TZrF9DataGridNode* ANode);
    void RemoveNodeAt(int AIndex);
    void Clear();
    int IndexOf(const TZrF9DataGridNode* ANode) const;
    TZrF9DataGridNode* GetNode(int Index) const;
    int Count() const { return int(FList.size()); }
    int VisibleNodeCount() const;

private:
    friend class TZrF9DataGrid;
    friend class TZrF9DataGridNode;
    TZrF9DataGrid* FGrid;
    std::vector<std::unique_ptr<TZrF9DataGridNode>> FList;
};

// --- bands -----------------------------------------------------------------------

class TZrBandCollection;

class TZrBandItem {
public:
    explicit TZrBandItem(TZrBandCollection* AOwner) : FBands(AOwner) {}
    void AddColumn(TZrF9DataGridColumn* AColumn);
    void RemoveColumn(TZrF9DataGridColumn* AColumn);
    void Clear() { FList.clear(); }
    bool IsColumnInBand(const TZrF9DataGridColumn* AColumn) const;
    int FromIndex() const;
    int ToIndex() const;
    TZrF9DataGridColumn* GetColumn(int Index) const;
    int Count() const { return int(FList.size()); }
    int _Index() const;

    std::string Caption;
    void* Data = nullptr;

private:
    TZrBandCollection* FBands;
    std::vector<TZrF9DataGridColumn*> FList;
};

class TZrBandCollection {
public:
    explicit TZrBandCollection(TZrF9DataGrid* AGrid) : FGrid(AGrid) {}
    TZrBandItem* Add();
    void Remove(TZrBandItem* AItem);
    void Clear() { FList.clear(); }
    TZrBandItem* GetColumnBand(const TZrF9DataGridColumn* AColumn) const;
    TZrBandItem* GetBand(int Index) const;
    int Count() const { return int(FList.size()); }
    int IndexOf(const TZrBandItem* AItem) const;
    gfx::Rect GetBandRect(const TZrBandItem* ABand) const;
    gfx::Rect GetBandClipRect(const TZrBandItem* ABand) const;
    // Drops a removed column from every band.
    void forget(const TZrF9DataGridColumn* AColumn);

private:
    TZrF9DataGrid* FGrid;
    std::vector<std::unique_ptr<TZrBandItem>> FList;
};

// --- the grid ----------------------------------------------------------------------

// The editor a selected cell opens, for the view to show.
struct TInplaceEditorRequest {
    TZrF9DataGridColumnType kind = gctNormal;
    gfx::Rect rect;  // where the editor goes
    TZrF9DataGridColumn* column = nullptr;
    TZrF9DataGridNode* node = nullptr;
    std::string text;       // the cell text
    bool readOnly = false;  // the memo without goEditing
    // The draw grid's own editor of a plain column (goEditing): its text
    // goes back through SetEditText(col, row, text).
    bool baseEditor = false;
    int col = -1;
    int row = -1;
    // A grid whose cells carry their own editor settings (the calculator
    // grids) fills these instead of the column's: the combo's items and
    // choice, the date (days since 1899-12-30), the spin range, the
    // editor's colours and text length.
    bool perCell = false;
    std::vector<std::string> items;
    int itemIndex = -1;
    double date = 0;
    int spinMin = 0, spinMax = 0;
    bool hasColors = false;
    gfx::Color color = 0, fontColor = 0;
    int maxLength = 0;  // 0: the kind's own
};

class TZrF9DataGrid {
public:
    TZrF9DataGrid();
    virtual ~TZrF9DataGrid();
    TZrF9DataGrid(const TZrF9DataGrid&) = delete;
    TZrF9DataGrid& operator=(const TZrF9DataGrid&) = delete;

    // --- the draw grid underneath --------------------------------------------------
    int ColCount() const { return FDraw.ColCount(); }
    int RowCount() const { return FDraw.RowCount(); }
    void SetColCount(int n);
    void SetRowCount(int n);
    int FixedCols() const { return FDraw.FixedColCount; }
    int FixedRows() const { return FDraw.FixedRowCount; }
    // A new fixed count scrolls back to the first scrolling cell.
    void SetFixedCols(int n);
    void SetFixedRows(int n);
    int ColWidth(int c) const;
    int RowHeight(int r) const;
    void SetColWidth(int c, int w);
    void SetRowHeight(int r, int h);
    int DefaultColWidth() const { return FDefaultColWidth; }
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    // The height of rows made from now on.
    void SetDefaultRowHeight(int h) { FDefaultRowHeight = std::max(h, 1); }
    int GridLineWidth() const { return FGridLineWidth; }
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions o) { FOptions = o; }
    int Col() const { return FDraw.Col; }
    int Row() const { return FDraw.Row; }
    gfx::Rect Selection() const;  // in cells
    int LeftCol() const { return FDraw.LeftCol; }
    int TopRow() const { return FDraw.TopRow; }
    void SetLeftCol(int c);
    void SetTopRow(int r);
    // The control and its client area (the view reports them).
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetBounds(int width, int height) {
        FWidth = width;
        FHeight = height;
    }
    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }
    void SetClientSize(int w, int h) {
        FClientWidth = w;
        FClientHeight = h;
    }
    // Rows and columns that fit the client area from TopRow / LeftCol on.
    int VisibleRowCount() const;
    int VisibleColCount() const;
    gfx::Rect CellRect(int ACol, int ARow) const;
    // The cell under a client point, (-1, -1) when none.
    gfx::Point MouseCoord(int x, int y) const;
    // Moves the current cell (through SelectCell).
    void FocusCell(int ACol, int ARow);
    bool Focused = false;  // the control has the focus
    // The 3-D look: band and header cells get a raised edge (with both
    // fixed-line options on) and their contents move in by a pixel. Off by
    // default (the grid is flat).
    bool Ctl3D = false;
    // Where the focused cell put the caret at the last paint (its top-left
    // corner), for input methods and screen readers; (-1, -1) when none.
    gfx::Point CaretPos() const { return FCaretPos; }

    // The draw grid's own editor (goEditing, plain columns only; not with
    // goRowSelect). ShowEditor opens it on the current cell with
    // GetEditText; the view hands the edited text back to SetEditText.
    bool EditorMode() const { return FEditorMode; }
    void ShowEditor();
    void HideEditor();
    bool CanEditShow() const;
    // Whether ShowEditor would open the editor on the current cell.
    bool CanShowEditor() const;
    virtual std::string GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const std::string& Value);

    // User moving of grid columns and rows (goColMoving / goRowMoving):
    // the draw grid moves the sizes and the current cell, then tells the
    // data grid through ColumnMoved / RowMoved.
    void MoveGridColumn(int AFrom, int ATo);
    void MoveGridRow(int AFrom, int ATo);

    gfx::Color Color = 0xF2F2E6;
    gfx::Color FixedColor = 0xF0F0F0;
    gfx::Font Font{"Tahoma", -11};
    gfx::Color FontColor = 0;

    // --- the data grid ---------------------------------------------------------------
    TZrF9DataGridColumns& Columns() { return *FColumns; }
    TZrF9DataGridNodes& Nodes() { return *FNodes; }
    TZrBandCollection& Bands() { return *FBands; }
    const TZrBandCollection& Bands() const { return *FBands; }

    void Clear();
    virtual void Update();
    void LockUpdate() { FIsLockUpdate = true; }
    void UnlockUpdate();
    void ResizeCell(int ACol, int ARow, int AWidth, int AHeight);
    void HitTestToDataInfo(int& AColumnIndex, int& ANodeIndex) const;
    void CellToNC(int ACol, int ARow, TZrF9DataGridColumn*& AColumn, TZrF9DataGridNode*& ANode) const;
    void NCToCell(const TZrF9DataGridNode* ANode, const TZrF9DataGridColumn* AColumn, int& ACol, int& ARow) const;
    void ExchangeColumn(int AFromIndex, int AToIndex);
    // A data column moves from one position to another (its band follows
    // the target's band when bands are shown).
    void MoveColumn(int AFrom, int ATo);
    // Moved node rows are not reflected in the data.
    virtual void MoveNode(int /*AFrom*/, int /*ATo*/) {}
    TZrF9DataGridNode* GetVisibleNode(int Index) const;
    int VisibleNodeCount() const { return int(FVisibleNodeList.size()); }
    void PrepareVisibleNodes();
    void UpdateGridLayout();
    void FillClient();

    bool IsVertical() const { return FViewOptions & vo(dgvoVertical); }
    void SetIsVertical(bool v);
    bool IsShowHeader() const { return FViewOptions & vo(dgvoShowHeader); }
    void SetIsShowHeader(bool v);
    bool IsShowBand() const { return FViewOptions & vo(dgvoShowBand); }
    void SetIsShowBand(bool v);
    bool IsTreeStyle() const { return FViewOptions & vo(dgvoTreeStyle); }
    void SetIsTreeStyle(bool v);
    bool IsGridAutoWidth() const { return FViewOptions & vo(dgvoGridAutoWidth); }
    void SetIsGridAutoWidth(bool v) { setBit(dgvoGridAutoWidth, v); }
    bool IsGridAutoHeight() const { return FViewOptions & vo(dgvoGridAutoHeight); }
    void SetIsGridAutoHeight(bool v) { setBit(dgvoGridAutoHeight, v); }
    TZrF9DataGridViewOptions ViewOptions() const { return FViewOptions; }
    void SetViewOptions(TZrF9DataGridViewOptions v) { FViewOptions = v; }
    bool IsFullFillClient() const { return FIsFullFillClient; }
    void SetIsFullFillClient(bool v);
    int Indent() const { return FIndent; }
    void SetIndent(int v) { FIndent = std::max(v, 15); }
    int MaxColWidth() const { return FMaxColWidth; }
    void SetMaxColWidth(int v);
    int HeaderOffset() const { return FHeaderOffset; }
    int DataOffset() const { return FDataOffset; }
    bool IsPrepared() const { return FIsPrepared; }
    bool IsLocked() const { return FIsLockUpdate; }

    bool IsCellAutoWidth = true;
    bool IsNodeFullFill = false;
    bool IsAutoSorted = true;
    int Margin = 3;
    bool ShowRoot = true;
    // Node icons of tree cells; not owned.
    gfx::ImageList* ImageList = nullptr;
    void* Data = nullptr;
    gfx::Color FixedLineColor = 0;
    gfx::Color LineColor = 0xC0C0C0;
    gfx::Color FocusBackColor = 0xD77800;  // the desktop's highlight
    gfx::Color FocusColor = 0xFFFFFF;      // and highlight text
    bool UsesInterlacedColor = false;
    gfx::Color InterlacedColorFirst = 0xFFFFFF;
    gfx::Color InterlacedColorSecond = 0xF2F2F2;

    TZrF9DataGridNode* CurrentNode() const { return FCurrentNode; }
    void SetCurrentNode(TZrF9DataGridNode* ANode);
    TZrF9DataGridColumn* CurrentColumn() const { return FCurrentColumn; }
    void SetCurrentColumn(TZrF9DataGridColumn* AColumn);
    TZrF9DataGridColumn* SortColumn() const { return FSortColumn; }
    void SetSortColumn(TZrF9DataGridColumn* AColumn);

    // --- events ---------------------------------------------------------------------------
    std::function<void(TZrF9DataGrid*, TZrF9DataGridColumn*)> OnColumnHeaderClick;
    std::function<void(TZrF9DataGrid*, TZrF9DataGridColumn*)> OnColumnHeaderDblClick;
    std::function<void(TZrF9DataGrid*, TZrF9DataGridNode*, TZrF9DataGridNode*)> OnGridFocusedNodeChange;
    std::function<void(TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode*, TZrF9DataGridNode*,
                       TZrF9DataGridSortType, int&)>
        OnCompare;
    std::function<void(TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode*)> OnNodeDataClick;
    std::function<void(TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode*)> OnNodeDataDblClick;
    std::function<void(TZrF9DataGrid*, TZrF9DataGridNode*, TZrF9DataGridColumn*, gfx::Canvas&, unsigned,
                       const std::string&, gfx::Rect&, bool&)>
        OnCustomDrawNodeCell;
    std::function<void(TZrF9DataGrid*, TZrF9DataGridColumn*, gfx::Canvas&, unsigned, const std::string&, gfx::Rect&,
                       bool&)>
        OnCustomDrawHeaderCell;
    std::function<void(TZrF9DataGrid*, TZrBandItem*, gfx::Canvas&, unsigned, const std::string&, gfx::Rect&, bool&)>
        OnCustomDrawBand;
    std::function<void(TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode*, gfx::Color&, int&, bool&)>
        OnCustomSetNodeIconIndex;
    std::function<void(TZrF9DataGrid*, int, int)> OnSizeChange;
    std::function<void(TZrF9DataGrid*)> OnColumnSizeChanged;
    // An in-place editor gained the focus / was closed (the editor is Sender).
    std::function<void(void* sender)> OnEditEnter;
    std::function<void(void* sender)> OnEditExit;

    // --- hooks for the view ----------------------------------------------------------------
    // A cell (or everything, col = -1) needs painting again.
    std::function<void(int col, int row)> onInvalidate;
    // The selected cell opens an editor (kind gctNormal: hide any editor).
    std::function<void(const TInplaceEditorRequest&)> onEditorRequest;
    // The editor's value for an owner that stores it itself (the cells of a
    // calculator grid): true when it took the value.
    std::function<bool(TZrF9DataGridNode*, TZrF9DataGridColumn*, const std::string&)> onEditorDone;
    // A link cell was clicked with this text (the view opens web links only).
    std::function<void(const std::string&)> onOpenLink;
    // Cells the owner treats as links (the pointer becomes a hand over
    // them), beside the URL columns.
    std::function<bool(TZrF9DataGridColumn*, TZrF9DataGridNode*)> isLinkCell;
    // The XOR sizing line at a client position, drawn or taken away.
    std::function<void(int pos, bool vertical)> onSizingLine;

    // --- painting and pointer ---------------------------------------------------------------
    // Paints the client area. Answers true when cells grew while painting
    // (another paint then shows the new layout).
    bool Paint(gfx::Canvas& c);
    // Scrolls to a new top row on a canvas that already shows the grid:
    // the rows that stay are moved by pixel copy within `surface` (the
    // canvas's own bitmap) and only the rows that scroll in are painted.
    // Answers Paint's answer.
    bool ScrollTopRow(gfx::Canvas& c, const gfx::Bitmap& surface, int newTop);
    void MouseDown(int x, int y, bool left);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y, bool left);
    void DblClick();
    TGridState GridState() const { return FGridState; }
    // The pointer is over a link cell with text (the view shows a hand).
    bool IsOverLink(int x, int y) const;

    // --- editors: what goes in and what comes back ------------------------------------------
    // The editor wrote `text` into its node (Enter or focus loss).
    void EditorDone(TZrF9DataGridNode* node, TZrF9DataGridColumn* column, const std::string& text);
    static std::string NumberEditShown(const std::string& cellText, const std::string& formatString);
    static std::string NumberEditStored(const std::string& editorText, const std::string& formatString);
    static int SpinEditValue(const std::string& cellText, int minValue);
    static int ComboIndex(const std::vector<std::string>& items, const std::string& text);
    // Only http and https links open.
    static bool IsWebLink(const std::string& text);

    // --- the virtual operations ----------------------------------------------------------------
    virtual void BeforeColumnSort();
    virtual void DoBeforeColumnSort() {}
    virtual void AfterColumnSort() {}
    virtual void DoColumnHeaderClick();
    virtual void DoColumnHeaderDblClick();
    virtual void DoNodeDataClick();
    virtual void DoNodeDataDblClick();
    virtual void DoSortColumn();

    // Hit tests on the last pointer position.
    int HitTestNodeIndex();
    bool IsHitOnHeader();
    bool IsHitOnData();
    bool IsHitOnCellEdge() const;
    bool IsHitOnExpandMark() const;

    // Called by the lists.
    void invalidateAll();
    void invalidateCell(int col, int row);
    void resetGrid();
    void updateRowCount();
    void setPrepared(bool v) { FIsPrepared = v; }
    void nodeRemoved(const TZrF9DataGridNode* node);
    void columnRemoved(const TZrF9DataGridColumn* column);
    // The base click notification: a header hit with automatic sorting
    // fires the header-click event (without it, MouseUp already did).
    void Click();
    const std::vector<TZrF9DataGridNode*>& visibleList() const { return FVisibleNodeList; }
    unsigned visibleGeneration() const { return FVisibleGen; }
    void columnCountChanged(int n);

protected:
    virtual bool SelectCell(int ACol, int ARow);
    virtual void ColumnMoved(int AFromIndex, int AToIndex);
    virtual void RowMoved(int AFromIndex, int AToIndex);
    virtual void DrawCell(gfx::Canvas& c, int ACol, int ARow, gfx::Rect rect, unsigned state);

private:
    void setBit(TZrF9DataGridViewOption o, bool v);
    int lineWidthAt(int size) const { return size < 0 ? 0 : FGridLineWidth; }
    gfx::Rect DrawCellText(gfx::Canvas& c, gfx::Rect rect, const std::string& text, TAlignment align);
    void DrawBandCaption(gfx::Canvas& c, gfx::Rect rect, const std::string& text, int clipLeft);
    gfx::Rect GetTreeMarkRect(int level, const gfx::Rect& cell) const;
    void DrawTreeCell(gfx::Canvas& c, int ACol, int ARow, gfx::Rect rect, TZrF9DataGridColumn* col,
                      TZrF9DataGridNode* node, unsigned state);
    void DrawCheckBox(gfx::Canvas& c, const gfx::Rect& rect, bool checked);
    int CompareNodes(TZrF9DataGridNode* a, TZrF9DataGridNode* b);
    void QuickSortNodes(std::vector<TZrF9DataGridNode*>& list, int L, int R);
    void sortTree(std::vector<std::unique_ptr<TZrF9DataGridNode>>& list);
    void SyncCurrentRow();
    bool CalcSizingState(int x, int y);
    void AdjustLastColumnWidth();
    void walkVisible(TZrF9DataGridNode* node);
    // After every change of the visible list: a new generation, and the
    // listed nodes learn their positions.
    void visibleListChanged();
    void requestBaseEditor(int ACol, int ARow);
    void DrawRaisedEdge(gfx::Canvas& c, const gfx::Rect& r);
    int moveTarget(int x, int y) const;

    platform::ThreadAffinity FThread;

    // draw grid state
    TZrDrawGridState FDraw{1, 1};
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    TGridOptions FOptions;
    int FWidth = 500;
    int FHeight = 400;
    int FClientWidth = 500;
    int FClientHeight = 400;
    gfx::Point FHit{-1, -1};  // the last pointer position
    TGridState FGridState = gsNormal;
    int FMoveIndex = -1;  // the grid column (row) being moved
    int FMovePos = -1;    // where it would go
    bool FEditorMode = false;
    gfx::Point FCaretPos{-1, -1};
    unsigned FVisibleGen = 1;
    bool FPaintGrew = false;
    gfx::Color FBrushColor = 0;  // the cell brush while painting

    // data grid state
    std::unique_ptr<TZrF9DataGridColumns> FColumns;
    std::unique_ptr<TZrF9DataGridNodes> FNodes;
    std::unique_ptr<TZrBandCollection> FBands;
    TZrF9DataGridNode* FCurrentNode = nullptr;
    TZrF9DataGridColumn* FCurrentColumn = nullptr;
    TZrF9DataGridColumn* FSortColumn = nullptr;
    std::vector<TZrF9DataGridNode*> FVisibleNodeList;
    TZrF9DataGridViewOptions FViewOptions = vo(dgvoShowHeader);
    bool FIsFullFillClient = false;
    int FMaxColWidth = 0;
    int FHeaderOffset = 0;
    int FDataOffset = 1;
    bool FIsLockUpdate = false;
    bool FIsPrepared = false;
    int FIndent = 17;
};

}  // namespace widgets
