#pragma once

// TGPReportControl: the owner-drawn grid of the list-like quote widgets. A
// virtual control inside its widget: columns with a header strip, rows of
// cells (texts, colours and two owner words each), a display order of the
// columns, leading columns that stay put when the grid scrolls sideways, a
// current row, and a vertical and a horizontal scroll bar that the owner
// makes and binds. Partial repaints paint only the changed rows, or the rows
// a scroll uncovered after the painted pixels were moved.
//
// Every index from callers, the mouse and drags is checked: rows and cells
// are reached through GetRow/GetItem (null outside), and an address handed
// out is valid until the next change of the rows or columns; the grid never
// keeps one across a change. Scheme pens and brushes are read at paint time.
// Main thread only; the virtual control base checks it
// (platform::ThreadAffinity).

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageList.h"
#include "widgets/frame/GPButton.h"
#include "widgets/report/CArray.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/GridCellPool.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace widgets {

struct tagGridItem {
    std::uint32_t crText = 0;
    std::uint32_t crBkgnd = 0;      // 0: the row's background
    std::uint32_t dwTextStyle = 0;  // 5: an image cell
    int nImg = 0;
    std::uint32_t dwTextAlign = 0;
    bool bOwnerDraw = false;  // placed here to fill the padding before the texts
    std::string strText;
    std::uint32_t lParam = 0;  // a subtitle row's first cell: the display position of its text
    std::uint32_t wParam = 0;  // flashing grids: flash steps left
    std::string strData;
};
using PGridItem = tagGridItem*;

// A row's cells; a grid's own rows take them from the grid's pool.
using TGridCells = CArray<tagGridItem, std::pmr::polymorphic_allocator<tagGridItem>>;

struct tagGridRow {
    TGridCells vctItem;  // one cell per column, by column ID
    int lParam = 0;
    bool bSeparate = false;
    bool bSubTitle = false;
};
using PGridRow = tagGridRow*;

enum class TColSortType { CsAsc, CsDesc, CsNone };
enum class eDrawAction { daAll, daFirstnItems, daLastnItems, daRowsOnly };
enum class eHitTrackInfo { htOut, htTrack, htHeader, htItem, htSubTitle };

using TSortCompare = std::function<int(const tagGridRow& Left, const tagGridRow& Right, std::uint32_t dwColID)>;

struct tagGridColumn {
    std::uint32_t crText = 0;
    std::uint32_t crBkgnd = 0;
    std::uint32_t dwTextStyle = 0;
    std::uint32_t dwTextAlign = 0;
    std::string szText;  // at most 48 UTF-16 units
    bool bHide = false;
    int lParam = 0;
    int wParam = 0;
    int nWidth = 0;
    int nInitWidth = 0;
    std::uint32_t dwID = 0;
    TSortCompare SortProc;
    bool bSortCol = false;
    bool bLocalCol = false;
    int nLeft = 0;
    bool bOwnerDraw = false;
};
using PGridColumn = tagGridColumn*;

// The longest column caption kept, in UTF-16 units.
inline constexpr std::size_t kColumnCaptionUnits = 48;

class TGPReportControl : public TGPButton {
public:
    using TOnInsertCol = std::function<void(std::uint32_t dwID)>;
    using TOnInsertItem = std::function<void(PGridRow pRow)>;
    using TOnDeleteItem = std::function<void(int nItem)>;
    using TOnClickedItem = std::function<void(int nCol, int nRow, PGridItem pItem)>;
    using TOnNotify = std::function<void()>;
    using TOnClickedCol = std::function<void(int nCol, PGridColumn pCol)>;
    using TTrackedHeader = std::function<void(int nCol, PGridColumn pCol, int nBeforeWidth, int nAfterWidth)>;
    using TDrawItemProc = std::function<void(gfx::Canvas& dc, gfx::Rect& rcItem, PGridItem pItem, int nRow,
                                             int nColOrder, PGridColumn pCol)>;
    using TDrawHeaderItemProc = std::function<void(gfx::Canvas& dc, gfx::Rect& rcItem, tagGridColumn& col)>;
    using TOnScroll = std::function<bool(TGPVirtualControl* Sender, eScrollEventType EventType, int nPos)>;
    using TNotifyEvent = std::function<void(TGPVirtualControl* Sender)>;

    explicit TGPReportControl(TGraphicsObject* AOwner);
    ~TGPReportControl() override;

    std::string_view ClassName() const override { return "TGPReportControl"; }

    // ---- binding and columns ----
    void AssociateVScroll(TGPVertScrollBar* scroll);
    void AssociateHScroll(TGPHorzScrollBar* scroll);
    TGPVertScrollBar* VScroll() const { return m_sbrVert; }
    TGPHorzScrollBar* HScroll() const { return m_sbrHorz; }
    // Appends a column; dwID must be the next column position (a mismatch is
    // refused with false, since cells are indexed by ID).
    bool InsertColumn(std::uint32_t dwID, int nCol, const std::string& strColumn, int nAlign, int nWidth, int lParam,
                      const std::string& strData, bool bCanSort, TSortCompare SortProc, bool bHide, bool bOwnerDraw,
                      bool bLocalCol);
    int ColumnCount() const { return m_vctColumn.Count(); }
    PGridColumn GetColByID(int dwID) { return m_vctColumn.GetItemPtr(dwID); }
    // The column at display position nOrder; null outside.
    PGridColumn GetColByOrder(int nOrder);
    int ColumnIDAt(int nOrder) const;
    gfx::Rect GetHeaderRect(std::uint32_t AColID);
    virtual void RecalcColumnsLeft();

    // ---- rows ----
    // Appends a row; the address is valid until the next change of the rows.
    PGridRow AppendItem();
    // Puts row order[i] at place i, the rows keeping their cells; false, and
    // nothing moves, unless order is a permutation of the rows.
    bool ReorderRows(const std::vector<int>& order);
    // Makes room for nRows rows with their cells in one step, for a fill
    // whose size is known: no copies of the row array as it grows, and the
    // cells in one large block of the pool.
    void ReserveRows(int nRows);
    void InitRecordItem(int nRow, PGridItem pItem) const;
    void Clear();
    void Reset();
    int Count() const { return m_lstItems.Count(); }
    PGridRow GetRow(int nRow) { return m_lstItems.GetItemPtr(nRow); }
    // Changes whenever a row is made, freed or moved: what an owner learnt
    // about the rows holds while it stays the same.
    std::uint64_t RowsStamp() const { return m_nRowsStamp; }
    // The cell of a row by column ID; null outside.
    PGridItem GetItem(int nRow, int nColID);

    // ---- geometry ----
    int GetColumnHeight() const { return FShowHeader ? m_nColumnHeight : 0; }
    int GetPageItemCount() const;
    int GetPageColCount() const;
    // After `appended` rows were added at the end of a view that showed the
    // end: scrolls to the end, moving the painted rows by pixel copy and
    // painting only the new rows, those from `firstChanged` on (-1: none)
    // and `alsoRows` (rows whose look depends on their place); further than
    // a page, it repaints like GoEnd.
    void FollowAppendedRows(int appended, int firstChanged, const std::vector<int>& alsoRows = {});
    gfx::Rect GetRowRect(int nRow) const;
    void GetVisibleRows(int& nFirst, int& nLast) const;
    virtual void RecalcScrollBar();

    // ---- updates and painting ----
    void LockUpdate() { m_bLockUpdate = true; }
    void UnlockUpdate(bool bInvalidate);
    bool Locked() const { return m_bLockUpdate; }
    void Refresh();
    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void DrawMini(gfx::Canvas& dc, const gfx::Rect& rcAbsRect, gfx::Rect& rcUpdate) override;
    void OnRectChange() override { RecalcScrollBar(); }
    virtual void OnHScroll(TGPVirtualControl* Sender, eScrollEventType EventType, int nPos);
    virtual void OnVScroll(TGPVirtualControl* Sender, eScrollEventType EventType, int nPos);
    void SetCursorPos(int) {}
    virtual void DrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridItem pItem, int nRow, int nColOrder,
                          PGridColumn pCol);
    virtual void DrawHeaderItem(gfx::Canvas& dc, gfx::Rect& rcItem, tagGridColumn& col);

    // ---- interaction ----
    bool CanAcceptThisType(const std::string& strDropType) const override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseWheel(bool bUp) override;
    void OnClicked(TGPVirtualControl* Sender, gfx::Point ptMouse) override;
    virtual void FireClickedItem(PGridItem pItem);
    virtual void FireRClickedItem(PGridItem pItem);
    virtual void FireDblClkItem(PGridItem pItem);
    virtual void FireClickedCol(int nCol, PGridColumn pCol);
    virtual void FireRClickedCol(int nCol, PGridColumn pCol);

    eHitTrackInfo HitTest(gfx::Point pt, int tol);
    bool HitHeaderInsPos(gfx::Point AMouse, int& ACol);
    bool HitItemInsPos(gfx::Point AMouse, int& AItem) const;
    void DragColumn(int ASrcColumn, int AToColumn);
    void DragItem(int ASrcItem, int AToItem);
    void SortCol(std::uint32_t dwColID, bool bAsc);
    void SortByHeaderClick();
    // For a header click's handler whose rows stand as they are until an
    // answer replaces them: the click repaints the header alone.
    void KeepRowsOnThisClick() { m_bKeepRowsOnClick = true; }
    static int CompareCellText(const tagGridRow& Left, const tagGridRow& Right, std::uint32_t dwColID);
    void SetCurSelNoRefresh(int nIndex);
    int CurSel() const { return m_nCurSel; }
    void SetCurSel(int nIndex);
    int LastCurSel() const { return m_nLastCurSel; }
    void MoveNext();
    void MovePrevious();
    void ScrollToView();
    void UpdateCursor();
    int FindSelectableRow(int n, bool forward) const;
    void KeepCurSelInView();

    // ---- properties ----
    int ColHit() const { return m_nColHit; }
    int RowHit() const { return m_nRowHit; }
    int ItemHeight() const { return m_nItemHeight; }
    void SetItemHeight(int v) { m_nItemHeight = v > 0 ? v : 1; }
    int ColumnHeight() const { return m_nColumnHeight; }
    void SetColumnHeight(int v) { m_nColumnHeight = v < 0 ? 0 : v; }
    int LastSortCol() const { return m_dwLastSortCol; }
    void SetLastSortCol(int v) { m_dwLastSortCol = v; }
    TColSortType ColSortType() const { return FColSortType; }
    void SetColSortType(TColSortType v) { FColSortType = v; }
    eDrawAction DrawAction() const { return m_eDrawAction; }
    bool TrackingHeader() const { return m_bTrackingHeader; }
    bool DraggingHeader() const { return m_bDragingHeader; }
    // The image of the drag under way (a header cell or a row band, magenta
    // transparent), its hot spot and where it is, in frame coordinates.
    const gfx::Bitmap& DragImage() const { return m_imlDragHeaderImages; }
    gfx::Point DragImageHotSpot() const { return m_ptDragHotSpot; }
    gfx::Point DragImagePos() const { return m_ptDragImagePos; }

    int FLockedCol = 0;
    bool ScrollOptimize = true;
    int ItemTopFix = 4;
    bool SortHeader = true;
    bool ShowHeader() const { return FShowHeader; }
    void SetShowHeader(bool v) { FShowHeader = v; }
    const gfx::ImageList* ImageListItem = nullptr;
    bool ShowCurSel = true;
    gfx::Font DefHeaderFont;
    gfx::Font DefItemFont;
    bool ShowGridVertLine = true;
    bool ShowGridHorzLine = true;
    bool IsThreeStateSort = false;
    bool ClickWithNoRefresh = false;
    bool SelfDragItemMode = false;
    bool AllowDrag = false;
    bool AllowTrackSize = true;
    // Whether the Shift key is down (the window layer sets it; a wheel notch
    // with Shift scrolls sideways).
    std::function<bool()> ShiftKeyState;

    TOnInsertCol OnInsertCol;
    TOnInsertItem OnInsertItem;
    TOnDeleteItem OnDeleteItem;
    TOnDeleteItem OnDeleteColumn;
    TDrawItemProc OnOwnerDrawItem;
    TDrawHeaderItemProc OnOwnerDrawHeaderItem;
    TOnClickedItem OnClickedItemEvent;
    TOnNotify OnClickedHeaderTrackEvent;
    TOnClickedItem OnRClickedItemEvent;
    TOnClickedItem OnDblClkItemEvent;
    TOnClickedCol OnClickedColEvent;
    TOnClickedCol OnRClickedColEvent;
    TTrackedHeader OnTrackedHeader;
    TOnNotify OnColumnDraggedEvent;
    TOnNotify OnItemDraggedEvent;
    TOnClickedItem OnMouseHover;
    TOnScroll OnBeforeHScroll;
    TOnScroll OnBeforeVScroll;
    TNotifyEvent OnEndHScroll;
    TNotifyEvent OnEndVScroll;
    TNotifyEvent OnBeforeSelChange;
    TNotifyEvent OnEndSelChange;

    // Row colours: even and odd rows, the current row and new cells' text.
    std::uint32_t m_crDefItemBkgnd = 0;
    std::uint32_t m_crDefHightItemBkgnd = 0;
    std::uint32_t m_crDefItemFg = 0;
    std::uint32_t m_crSelColor = 0;

protected:
    // The display positions that painting and hit testing walk: the locked
    // ones, then those from LockedCol + the horizontal position; the walk
    // stops at the first column left of nothing (nLeft past the right edge)
    // and skips hidden ones. f(position, column) answers false to stop.
    template <class F>
    bool WalkColumns(F f);
    int HPos() const { return m_sbrHorz ? m_sbrHorz->Pos() : 0; }
    int VPos() const { return m_sbrVert ? m_sbrVert->Pos() : 0; }
    void DrawAll(gfx::Canvas& dc, gfx::Rect& rcUpdate);
    void DrawHeader(gfx::Canvas& dc, gfx::Rect& rcUpdate);
    void DrawItems(gfx::Canvas& dc, gfx::Rect& rcUpdate, int n, eDrawAction action);
    void DrawRows(gfx::Canvas& dc, gfx::Rect& rcUpdate, const std::vector<int>& rows);
    // One row's band at y, column by column (subtitle, separator, cells).
    void DrawRowBand(gfx::Canvas& dc, int row, int y, int& lastRight, bool& walkedAll);
    void DrawSubTitle(gfx::Canvas& dc, const gfx::Rect& rect, PGridItem pItem);
    void DrawCellText(gfx::Canvas& dc, const gfx::Rect& t, PGridItem pItem);
    // Moves the painted rows in rcSrc by dy pixels on screen, and in the
    // widget's buffer too where `moveBuffer` asks and the buffer's rows still
    // match the screen's (else they are left to the next paints).
    void MoveBodyPixels(gfx::Rect rcSrc, int dy, bool moveBuffer);
    // While the buffer's rows lag the screen's: draws the rows that the part
    // about to be shown (rcUpdate) would copy from the buffer unpainted.
    void FillStaleRows(gfx::Canvas& dc, const gfx::Rect& rcUpdate);
    void SetDraw(eDrawAction a, int param = 0) {
        m_eDrawAction = a;
        m_nDrawActionParam = param;
    }
    void SetRowsToDraw() {
        m_linesToDraw.clear();
        m_linesToDraw.push_back(m_nCurSel);
        if (m_nLastCurSel != -1 && m_nLastCurSel != m_nCurSel)
            m_linesToDraw.push_back(m_nLastCurSel);
        m_eDrawAction = eDrawAction::daRowsOnly;
    }
    void QuickSort(int lo, int hi, std::uint32_t colID, const TSortCompare& compare, bool asc);
    void ReleaseCapture();
    void StartDragImage(const gfx::Rect& frameRect, gfx::Point hotSpot, gfx::Point at);
    void EndDragImage();
    // Draws the drag image with its hot spot at `at` on the window surface,
    // putting back first what it covered before; HideDragImage only puts back.
    void MoveDragImage(gfx::Point at);
    void HideDragImage();
    gfx::Point ToFrame(gfx::Point p) const;
    gfx::Rect ToFrame(const gfx::Rect& r) const;
    gfx::Color SchemeColor(const char* key) const;
    gfx::Pen SchemePen(const char* key) const;
    gfx::Brush SchemeBrush(const char* key) const;
    gfx::Brush DefBkgnd() const { return SchemeBrush("HQC_BACKGD"); }

    CArray<tagGridColumn> m_vctColumn;
    CArray<int> m_vctColumnOrder;
    // Before the rows, so that it outlives them.
    TGridCellPool m_cellPool;
    CArray<tagGridRow> m_lstItems;
    std::uint64_t m_nRowsStamp = 0;
    TGPVertScrollBar* m_sbrVert = nullptr;
    TGPHorzScrollBar* m_sbrHorz = nullptr;
    bool m_bLockUpdate = false;
    int m_nCurSel = -1;
    int m_nLastCurSel = -1;
    int m_nItemHeight = 25;
    int m_nColumnHeight = 21;
    bool FShowHeader = true;
    eDrawAction m_eDrawAction = eDrawAction::daAll;
    int m_nDrawActionParam = 0;
    bool m_bDrawHeader = false;
    bool m_bKeepRowsOnClick = false;
    std::vector<int> m_linesToDraw;
    // After a scroll that moved only the screen's pixels, the widget's buffer
    // holds the body's rows as shown only between these two heights (the
    // grid's coordinates); the rest waits for a paint.
    bool m_bBufferRowsStale = false;
    int m_nFreshTop = 0;
    int m_nFreshBottom = 0;
    // The rows the paint under way drew.
    std::vector<int> m_drawnRows;
    // The grid lines' pens (horizontal, vertical) for the row being drawn:
    // looked up by name once a row, not once a cell.
    struct TGridLinePens {
        gfx::Pen horz, vert;
    };
    std::optional<TGridLinePens> m_rowLinePens;

    // Interaction state.
    int m_nColHit = -1;
    int m_nRowHit = -1;
    int m_nLastColHit = -1;
    bool m_bOnTrackRange = false;
    bool m_bOnDragRange = false;
    bool m_bDragingHeader = false;
    int m_nTrackItem = -1;
    int m_nDragItem = -1;
    gfx::Point m_ptBeginDragItem;
    gfx::Point m_ptBeginDragMouse;
    bool m_bTrackingHeader = false;
    gfx::Point m_ptBeginTrackPos{-1, -1};
    int m_nLastTrackItemWidth = 0;
    TColSortType FColSortType = TColSortType::CsDesc;
    int m_dwLastSortCol = -1;
    gfx::Bitmap m_imlDragHeaderImages;
    gfx::Point m_ptDragHotSpot;
    gfx::Point m_ptDragImagePos;
    // What the shown drag image covers on the surface, and where (empty: not shown).
    gfx::Bitmap m_dragUnder;
    gfx::Rect m_rcDragUnder;
    eHitTrackInfo m_LastTrackInfo = eHitTrackInfo::htOut;
    gfx::Point m_ptStartDragItem{-1, -1};
    bool m_bLButtonHeader = false;
    gfx::Point m_ptStartDragHeader;
    int m_nDragHeaderItem = -1;
};

template <class F>
inline bool TGPReportControl::WalkColumns(F f) {
    const int count = m_vctColumnOrder.Count();
    const int locked = std::clamp(FLockedCol, 0, count);
    bool all = true;
    auto walk = [&](int from, int to) {
        for (int p = from; p < to; ++p) {
            PGridColumn col = GetColByOrder(p);
            if (!col)
                continue;
            if (col->nLeft > FControlRect.right) {
                all = false;
                return false;
            }
            if (col->bHide)
                continue;
            if (!f(p, col))
                return false;
        }
        return true;
    };
    if (!walk(0, locked))
        return false;
    if (!walk(std::max(locked, FLockedCol + HPos()), count))
        return false;
    return all;
}

// Locale-aware, case-sensitive comparison of two UTF-8 texts (the user's
// collation order), < 0, 0 or > 0.
int CompareTextLocale(const std::string& a, const std::string& b);

}  // namespace widgets
