/*
 * Implements a grid control: columns found by ID, rows of cells, two scroll bars it listens to,
 * and painting that redraws as little as it can. Changes to rows and columns update the data and,
 * unless updates are locked, the scroll bars and column places. Scrolling picks a draw action, may
 * shift pixels already on screen and asks for a redraw, in which DrawMini paints the rows the
 * action names. As such a shift can leave the parent's buffer behind the screen, a stale flag and
 * a band of fresh rows record which part of the buffer still matches.
 */
#include "widgets/report/UGPReport.h"

#include "platform/text/Text.h"
#include "widgets/UGPImageMemDC.h"
#include "widgets/UGdiMgr.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/GraphicsObject.h"
#include "widgets/report/FitTextFont.h"
#include "widgets/uColorMgrEx.h"

#include <locale.h>
#include <string.h>
#include <algorithm>
#include <cmath>

namespace widgets {

namespace {

// Shares bits with kAlignBits (37 & 7 is 5), so a cell with the default alignment is drawn through
// DrawAlignedText.
constexpr std::uint32_t kDefaultCellAlign = 37;
// Compared with the whole of dwTextStyle, not tested as bits: a style with further bits set is
// drawn as text.
constexpr std::uint32_t kImageCell = 5;
constexpr std::uint32_t kAlignBits = 1 | 2 | 4;

// The limit counts UTF-16 units, not bytes or characters. Text that fits is returned as it came,
// without the round trip through UTF-16.
std::string TruncateCaption(const std::string& text) {
    std::u16string w = platform::text::utf8ToUtf16(text);
    if (w.size() <= kColumnCaptionUnits)
        return text;
    std::size_t n = kColumnCaptionUnits;
    // Never keep half of a surrogate pair.
    if (w[n - 1] >= 0xD800 && w[n - 1] <= 0xDBFF)
        --n;
    w.resize(n);
    return platform::text::utf16ToUtf8(w);
}

}  // namespace

TGPReportControl::TGPReportControl(TGraphicsObject* AOwner) : TGPButton(AOwner) {
    FCaptureMouse = true;
    FSelfAccept = false;
    if (const gfx::Font* f = TGdiMgr::GetInstance().GetFont(10)) {
        DefHeaderFont = *f;
        DefItemFont = *f;
    }
    m_crDefItemBkgnd = SchemeColor("HQC_REPORTITEMBG");
    // Both row colours start equal, so alternate rows look the same until one of them is changed.
    // These colours are copies taken at construction, while the pens for the lines are looked up
    // when painting.
    m_crDefHightItemBkgnd = m_crDefItemBkgnd;
    m_crDefItemFg = SchemeColor("HQC_REPORTITEMTEXT");
    m_crSelColor = SchemeColor("HQC_REPORTSELECTED");
}

TGPReportControl::~TGPReportControl() {
    // Comes first, while rows and columns are still whole, so the delete callbacks run for them.
    Reset();
    // A grid freed in the middle of a drag leaves nothing behind that names it.
    if (TGraphicsFrame* frame = Frame()) {
        if (m_bTrackingHeader || m_bLButtonHeader || m_bDragingHeader || FEnterDragItemMode)
            frame->ReleaseCapture();
        if (FEnterDragItemMode || m_bDragingHeader) {
            frame->SetLockUpdate(false);
            frame->SetChildManagedMouse(false);
        }
        // Cleared only when this grid is the sender; drag data that names another control is left
        // alone.
        if (frame->m_varDragData.sender == this)
            frame->m_varDragData.sender = nullptr;
    }
    // The bars outlive the grid in their widget: they must not call back.
    if (m_sbrVert)
        m_sbrVert->ScrollEvent = nullptr;
    if (m_sbrHorz)
        m_sbrHorz->ScrollEvent = nullptr;
}

gfx::Color TGPReportControl::SchemeColor(const char* key) const {
    const gfx::Color* slot = m_ColorMgr ? m_ColorMgr->colorSlot(key) : nullptr;
    return slot ? *slot : 0;
}

// Falls back to a solid pen in the key's colour, and to colour 0 when that is missing as well, so
// the caller gets a pen in each case.
gfx::Pen TGPReportControl::SchemePen(const char* key) const {
    PenHandle h = m_ColorMgr ? m_ColorMgr->pen(key) : nullptr;
    return h ? *h : gfx::Pen::solid(SchemeColor(key));
}

gfx::Brush TGPReportControl::SchemeBrush(const char* key) const {
    BrushHandle h = m_ColorMgr ? m_ColorMgr->brush(key) : nullptr;
    return h ? *h : gfx::Brush::solid(SchemeColor(key));
}

// ---- binding and columns ---------------------------------------------------------

void TGPReportControl::AssociateVScroll(TGPVertScrollBar* scroll) {
    Thread().check();
    m_sbrVert = scroll;
    if (scroll)
        scroll->ScrollEvent = [this](TGPVirtualControl* s, eScrollEventType t, int p) { OnVScroll(s, t, p); };
}

void TGPReportControl::AssociateHScroll(TGPHorzScrollBar* scroll) {
    Thread().check();
    m_sbrHorz = scroll;
    if (scroll)
        scroll->ScrollEvent = [this](TGPVirtualControl* s, eScrollEventType t, int p) { OnHScroll(s, t, p); };
}

// Columns are added only at the end: with three present, only dwID 3 is accepted, and any other ID
// returns false with nothing changed. The new column also goes last in the display order.
bool TGPReportControl::InsertColumn(std::uint32_t dwID, int, const std::string& strColumn, int nAlign, int nWidth,
                                    int lParam, const std::string&, bool bCanSort, TSortCompare SortProc, bool bHide,
                                    bool bOwnerDraw, bool bLocalCol) {
    Thread().check();
    // Cells are found by column ID: the k-th column must carry ID k.
    if (dwID != static_cast<std::uint32_t>(m_vctColumn.Count()))
        return false;
    tagGridColumn col;
    col.crText = SchemeColor("HQC_REPORTHEADERTEXT");
    col.crBkgnd = SchemeColor("HQC_REPORTHEADERBG");
    col.dwTextAlign = static_cast<std::uint32_t>(nAlign);
    col.szText = TruncateCaption(strColumn);
    col.bHide = bHide;
    col.lParam = lParam;
    col.nWidth = col.nInitWidth = nWidth;
    col.dwID = dwID;
    col.SortProc = std::move(SortProc);
    col.bSortCol = bCanSort;
    col.bLocalCol = bLocalCol;
    col.bOwnerDraw = bOwnerDraw;
    m_vctColumn.Add(std::move(col));
    m_vctColumnOrder.Add(m_vctColumn.Count() - 1);
    // Rows already present gain a cell too. Each row must hold one cell per column, because
    // GetItem uses the column ID as the index into the row.
    for (int r = 0; r < m_lstItems.Count(); ++r) {
        tagGridItem cell;
        InitRecordItem(r, &cell);
        m_lstItems[r].vctItem.Add(std::move(cell));
    }
    // The column and its cells exist by now, but its nLeft is set only by the call below.
    if (OnInsertCol)
        OnInsertCol(dwID);
    RecalcColumnsLeft();
    return true;
}

// Turns a display position into a column. m_vctColumnOrder holds column IDs, which are also
// indexes into m_vctColumn: with the order 0, 2, 1, position 1 gives column 2. A position without
// an entry gives null.
PGridColumn TGPReportControl::GetColByOrder(int nOrder) {
    const int* id = m_vctColumnOrder.GetItemPtr(nOrder);
    return id ? m_vctColumn.GetItemPtr(*id) : nullptr;
}

int TGPReportControl::ColumnIDAt(int nOrder) const {
    const int* id = m_vctColumnOrder.GetItemPtr(nOrder);
    return id ? *id : -1;
}

// Places the locked columns from the left edge, then those from FLockedCol + HPos() on. With
// columns 50 wide, one locked and HPos() 2, position 0 goes to 0, positions 1 and 2 are passed
// over and position 3 goes to 50. A hidden column gets a place but takes no width. Under the
// update lock nothing happens; UnlockUpdate catches up.
void TGPReportControl::RecalcColumnsLeft() {
    if (m_bLockUpdate)
        return;
    int x = FControlRect.left;
    const int count = m_vctColumnOrder.Count();
    const int locked = std::clamp(FLockedCol, 0, count);
    for (int p = 0; p < locked; ++p) {
        PGridColumn col = GetColByOrder(p);
        col->nLeft = x;
        if (!col->bHide)
            x += col->nWidth;
    }
    // Positions scrolled away keep their last place; painting and hit
    // testing start at the same position this does.
    for (int p = std::max(locked, FLockedCol + HPos()); p < count; ++p) {
        PGridColumn col = GetColByOrder(p);
        col->nLeft = x;
        if (!col->bHide)
            x += col->nWidth;
    }
}

// The callback returns false to end the walk once the column is found. A column the walk does not
// meet leaves the rectangle as it was default-made.
gfx::Rect TGPReportControl::GetHeaderRect(std::uint32_t AColID) {
    gfx::Rect out;
    WalkColumns([&](int, PGridColumn col) {
        if (col->dwID != AColID)
            return true;
        out = {col->nLeft, FControlRect.top, col->nLeft + col->nWidth, FControlRect.top + GetColumnHeight()};
        return false;
    });
    return out;
}

// ---- rows --------------------------------------------------------------------------

void TGPReportControl::InitRecordItem(int, PGridItem pItem) const {
    if (!pItem)
        return;
    pItem->crText = m_crDefItemFg;
    // 0 stands for no colour of its own: DrawItem then uses the colour of the row.
    pItem->crBkgnd = 0;
    pItem->dwTextStyle = 0;
    pItem->dwTextAlign = kDefaultCellAlign;
    pItem->lParam = 0;
    pItem->wParam = 0;
    pItem->nImg = 0;
    pItem->bOwnerDraw = false;
}

// The handler gets the row with default cells, before the caller has filled it. The returned
// pointer leads into the row array, so use it before the next append, which may move the rows.
// Under the update lock the scroll bar step is skipped, which makes long runs of appends cheaper.
PGridRow TGPReportControl::AppendItem() {
    Thread().check();
    const int index = m_lstItems.Count();
    const int cols = m_vctColumn.Count();
    // One allocation of exactly one cell per column: rows are appended by
    // the tens of thousands and never gain cells except through a new column.
    tagGridRow row{TGridCells(TGridCells::allocator_type(&m_cellPool))};
    row.vctItem.Reserve(cols);
    tagGridItem cell;
    InitRecordItem(index, &cell);
    for (int c = 0; c < cols; ++c)
        row.vctItem.Add(cell);
    m_lstItems.Add(std::move(row));
    // Raised when rows are added, reordered or cleared, so a changed value tells that row numbers
    // or row pointers taken earlier may no longer fit.
    ++m_nRowsStamp;
    RecalcScrollBar();
    PGridRow p = m_lstItems.GetItemPtr(index);
    if (OnInsertItem)
        OnInsertItem(p);
    return p;
}

// The order must name each row exactly once. That is checked in full before the first move, so a
// result of false leaves rows and selection untouched.
bool TGPReportControl::ReorderRows(const std::vector<int>& order) {
    Thread().check();
    const int n = m_lstItems.Count();
    if (static_cast<int>(order.size()) != n)
        return false;
    // Used twice: the check sets each entry to 1, and the moves below set it back to 0 as each
    // place is filled, which marks the cycles already done.
    std::vector<char> seen(static_cast<std::size_t>(n), 0);
    for (const int i : order) {
        if (i < 0 || i >= n || seen[static_cast<std::size_t>(i)])
            return false;
        seen[static_cast<std::size_t>(i)] = 1;
    }
    ++m_nRowsStamp;
    // Row i takes row order[i]: the rows move in place along the order's
    // cycles (a board's re-sort moves every row, and a copy of them all
    // would be a fresh block to fault in each time).
    for (int start = 0; start < n; ++start) {
        if (!seen[static_cast<std::size_t>(start)])
            continue;
        // Saving the first row frees its place, and the row saved closes the cycle. With rows A,
        // B, C and the order 2, 0, 1: A is saved, place 0 takes C, place 2 takes B, and place 1,
        // whose source is the start, takes A. The result is C, A, B.
        tagGridRow first = std::move(m_lstItems[start]);
        int i = start;
        for (;;) {
            seen[static_cast<std::size_t>(i)] = 0;
            const int from = order[static_cast<std::size_t>(i)];
            if (from == start) {
                m_lstItems[i] = std::move(first);
                break;
            }
            m_lstItems[i] = std::move(m_lstItems[from]);
            i = from;
        }
    }
    // The selection is a row number, which could name a different row after the move. A caller
    // that wants to keep it must find the row again and select it.
    m_nCurSel = -1;
    return true;
}

// Only prepares memory: the row count stays, and a request at or below it is ignored. With 1000
// rows and Length() also 1000, a request for 1001 reserves 2000. The cell pool gets room for the
// additional rows alone.
void TGPReportControl::ReserveRows(int nRows) {
    Thread().check();
    const int more = nRows - m_lstItems.Count();
    if (more <= 0)
        return;
    // A few more rows keep the array's doubling, so pushes one at a time
    // never copy it each time.
    if (nRows > m_lstItems.Length())
        m_lstItems.Reserve(std::max(nRows, 2 * m_lstItems.Count()));
    // Each row's cells are one block of the pool (AppendItem).
    m_cellPool.Reserve(std::size_t(m_vctColumn.Count()) * sizeof(tagGridItem), std::size_t(more));
}

// Null when the row or the column does not exist. The cell belongs to its row, so the pointer ends
// with the row.
PGridItem TGPReportControl::GetItem(int nRow, int nColID) {
    PGridRow row = m_lstItems.GetItemPtr(nRow);
    return row ? row->vctItem.GetItemPtr(nColID) : nullptr;
}

void TGPReportControl::Clear() {
    Thread().check();
    for (int r = 0; r < m_lstItems.Count(); ++r) {
        // Called before the row's cells are freed, so the handler can still read them. The row
        // count drops only after the loop, which keeps the row numbers valid during the callbacks.
        if (OnDeleteItem)
            OnDeleteItem(r);
        m_lstItems[r].vctItem.Free();
    }
    m_lstItems.SetCount(0);
    ++m_nRowsStamp;
    m_nCurSel = -1;
}

void TGPReportControl::Reset() {
    Thread().check();
    Clear();
    // As with the rows, the columns are still there while their callbacks run; the arrays are
    // emptied afterwards.
    for (int c = 0; c < m_vctColumn.Count(); ++c)
        if (OnDeleteColumn)
            OnDeleteColumn(c);
    m_vctColumnOrder.SetCount(0);
    m_vctColumn.SetCount(0);
    m_nDragHeaderItem = -1;
}

// ---- geometry ----------------------------------------------------------------------

int TGPReportControl::GetPageItemCount() const {
    // Counts whole rows only: a body 205 high with rows of 20 gives 10. The row cut off at the
    // bottom is added by GetVisibleRows.
    return static_cast<int>(std::trunc(double(FControlRect.height() - GetColumnHeight()) / m_nItemHeight));
}

int TGPReportControl::GetPageColCount() const {
    const int width = FControlRect.width();
    int sum = 0, n = 0;
    for (const tagGridColumn& col : m_vctColumn) {
        if (sum + col.nWidth > width)
            break;
        sum += col.nWidth;
        ++n;
    }
    // At least 1, so a first column wider than the control still makes a page.
    return std::max(n, 1);
}

// nRow counts from the top of the body, since the scroll position is not added. With row 10 shown
// first, row 12 must be passed as 2.
gfx::Rect TGPReportControl::GetRowRect(int nRow) const {
    const int top = FControlRect.top + GetColumnHeight() + nRow * m_nItemHeight;
    return {FControlRect.left, top, FControlRect.right, top + m_nItemHeight};
}

// Both ends are inclusive, and both are -1 for an empty grid. The range takes in one row more than
// the page holds, for the one cut off at the bottom: from position 5 with a page of 10 it is 5 to
// 15, as far as there are rows.
void TGPReportControl::GetVisibleRows(int& nFirst, int& nLast) const {
    const int count = m_lstItems.Count();
    if (count == 0) {
        nFirst = nLast = -1;
        return;
    }
    nFirst = std::min(VPos(), count - 1);
    nLast = std::min(nFirst + GetPageItemCount(), count - 1);
}

void TGPReportControl::RecalcScrollBar() {
    if (m_bLockUpdate)
        return;
    if (m_sbrHorz) {
        const int page = GetPageColCount();
        int shown = 0;
        for (const tagGridColumn& col : m_vctColumn)
            if (!col.bHide)
                ++shown;
        m_sbrHorz->SetPage(page);
        // Lets the last column scroll up to the locked ones. With 10 shown columns, a page of 4
        // and 1 locked, the range is 12; if the end position is range less page, that is 8, and
        // the first column after the locked one is at position 1 + 8 = 9, the last.
        m_sbrHorz->SetRange(shown + page - FLockedCol - 1);
        m_sbrHorz->RecalcScroll(true);
    }
    if (m_sbrVert) {
        m_sbrVert->SetRange(m_lstItems.Count());
        m_sbrVert->SetPage(GetPageItemCount());
        m_sbrVert->RecalcScroll(true);
    }
}

// ---- updates -----------------------------------------------------------------------

void TGPReportControl::UnlockUpdate(bool bInvalidate) {
    Thread().check();
    // Must come first, as both recalculations return at once while the flag is set. It is a flag
    // and not a count, so one unlock ends any number of locks.
    m_bLockUpdate = false;
    RecalcScrollBar();
    RecalcColumnsLeft();
    // Columns added or moved under the lock have their places only now: a
    // header painted meanwhile is painted again with the next rows.
    m_bDrawHeader = true;
    if (bInvalidate)
        SetRect(FControlRect);
}

void TGPReportControl::Refresh() {
    Thread().check();
    // A refresh asked for under the lock is dropped, not remembered.
    if (m_bLockUpdate)
        return;
    m_bDrawHeader = true;
    SetDraw(eDrawAction::daAll);
    RedrawNow(true);
}

// ---- scrolling ---------------------------------------------------------------------

void TGPReportControl::OnHScroll(TGPVirtualControl* Sender, eScrollEventType EventType, int nPos) {
    // A handler that returns true takes the scroll over: no new column places, no repaint and no
    // end event follow.
    if (OnBeforeHScroll && OnBeforeHScroll(Sender, EventType, nPos))
        return;
    // Comes before the repaint, because the header and the cells are drawn at the nLeft set here.
    RecalcColumnsLeft();
    SetDraw(eDrawAction::daAll);
    m_bDrawHeader = true;
    RedrawNow(false);
    if (EventType != eScrollEventType::seNone && EventType != eScrollEventType::seNoNeedScroll &&
        EventType != eScrollEventType::seNeedScroll && OnEndHScroll)
        OnEndHScroll(Sender);
}

void TGPReportControl::OnVScroll(TGPVirtualControl* Sender, eScrollEventType EventType, int nPos) {
    if (OnBeforeVScroll && OnBeforeVScroll(Sender, EventType, nPos))
        return;
    auto endEvent = [&] {
        if (OnEndVScroll)
            OnEndVScroll(Sender);
    };
    if (!ScrollOptimize) {
        SetDraw(eDrawAction::daAll);
        RedrawNow(false);
        endEvent();
        return;
    }
    gfx::Rect rcSrc = FControlRect;
    rcSrc.top += GetColumnHeight();
    int dy = 0;
    bool move = false;
    switch (EventType) {
        // With rows 20 high, the body less its bottom 20 moves down by 20, and only the first row
        // is then drawn into the gap. A line down is the mirror image, with the gap at the bottom.
        case eScrollEventType::seLineUp:
            SetDraw(eDrawAction::daFirstnItems, 1);
            rcSrc.bottom -= m_nItemHeight;
            dy = m_nItemHeight;
            move = true;
            break;
        case eScrollEventType::seLineDown:
            SetDraw(eDrawAction::daLastnItems, 1);
            rcSrc.top += m_nItemHeight;
            dy = -m_nItemHeight;
            move = true;
            break;
        case eScrollEventType::sePageUp:
        case eScrollEventType::sePageDown:
            KeepCurSelInView();
            SetDraw(eDrawAction::daAll);
            // Sent before the redraw here, so what the handler changes in the rows is already in
            // that paint.
            endEvent();
            RedrawNow(false);
            return;
        case eScrollEventType::seHome:
        case eScrollEventType::seEnd: {
            int first = 0, last = 0;
            GetVisibleRows(first, last);
            // The selection moves only when it is out of view. The change needs no refresh of its
            // own, as the whole grid is redrawn right after.
            if (m_nCurSel < first || m_nCurSel > last)
                SetCurSelNoRefresh(EventType == eScrollEventType::seHome ? first : last);
            SetDraw(eDrawAction::daAll);
            RedrawNow(false);
            endEvent();
            return;
        }
        case eScrollEventType::seScroll: {
            const int d = nPos - VPos();
            if (std::abs(d) > (m_sbrVert ? m_sbrVert->Page() : 0)) {
                SetDraw(eDrawAction::daAll);
                RedrawNow(false);
                return;
            }
            if (d < 0) {
                SetDraw(eDrawAction::daLastnItems, -d);
                rcSrc.top -= d * m_nItemHeight;
            } else if (d > 0) {
                SetDraw(eDrawAction::daFirstnItems, d);
                rcSrc.bottom -= d * m_nItemHeight;
            }
            dy = d * m_nItemHeight;
            move = true;
            break;
        }
        case eScrollEventType::seTrackPos:
            SetDraw(eDrawAction::daAll);
            RedrawNow(false);
            break;
        case eScrollEventType::seNone:
        case eScrollEventType::seNoNeedScroll:
        case eScrollEventType::seNeedScroll:
            return;
    }
    // The pixels must move before the redraw; the other way round, the newly drawn rows would be
    // shifted along with the old ones.
    if (move) {
        // With the header the part shown spans the rows between: those the
        // buffer holds moved keep the copy cheap.
        MoveBodyPixels(rcSrc, dy, m_bDrawHeader);
        RedrawNow(false);
    }
    endEvent();
}

// rcSrc is in the frame's coordinates, and a positive dy moves down. The screen is shifted in each
// case. The buffer is shifted only on request and only while its rows match, since moving stale
// rows would not make them right.
void TGPReportControl::MoveBodyPixels(gfx::Rect rcSrc, int dy, bool moveBuffer) {
    ScrollScreenBuf(rcSrc, 0, dy);
    // A scroll moves the screen's pixels alone (moving the buffer's as well
    // cost a second copy of the whole body): the buffer's rows no longer
    // match, and any the next paints would copy unpainted are drawn first.
    if (!moveBuffer || m_bBufferRowsStale) {
        m_bBufferRowsStale = true;
        // An empty band: from here on no row of the buffer counts as matching until it is drawn
        // again.
        m_nFreshTop = m_nFreshBottom = 0;
        return;
    }
    // The buffer is in the widget's coordinates less its bounds' corner (the
    // window's are the frame's).
    if (TImageMemDC* image = FParent ? FParent->BkgndImage() : nullptr; image && image->GetImageObject()) {
        // With the buffer's bounds starting at 100, 50, a rectangle at 110, 70 becomes one at 10,
        // 20.
        const gfx::Rect src = rcSrc.offset(-image->Bounds().left, -image->Bounds().top);
        gfx::Bitmap* bmp = image->GetImageObject();
        bmp->blit(src.left, src.top + dy, src.width(), src.height(), *bmp, src.left, src.top);
    }
}

// Runs at the end of a partial paint. While the buffer is stale, it draws those rows within the
// update that neither this paint (m_drawnRows) nor the fresh band covers, then adds the update to
// the band.
void TGPReportControl::FillStaleRows(gfx::Canvas& dc, const gfx::Rect& rcUpdate) {
    if (!m_bBufferRowsStale || rcUpdate.isEmpty())
        return;
    const int bodyTop = FControlRect.top + GetColumnHeight();
    const int top = std::max(rcUpdate.top, bodyTop);
    const int bottom = std::min(rcUpdate.bottom, FControlRect.bottom);
    if (top >= bottom)
        return;
    // The part is copied whole, while a set of rows, or rows shown with the
    // header, leave rows between them undrawn.
    int first = 0, last = 0;
    GetVisibleRows(first, last);
    std::vector<int> missing;
    for (int r = std::max(first, 0); r <= last; ++r) {
        const int y = bodyTop + (r - first) * m_nItemHeight;
        const int yTo = std::min(y + m_nItemHeight, bottom);
        if (yTo <= top || y >= bottom)
            continue;
        // Only the part of the row inside the update has to be fresh. With a band of 100 to 200, a
        // row at 180 to 200 is passed over and one at 190 to 210 is drawn, unless the update
        // itself ends at 200.
        if (std::max(y, top) >= m_nFreshTop && yTo <= m_nFreshBottom)
            continue;
        if (std::find(m_drawnRows.begin(), m_drawnRows.end(), r) == m_drawnRows.end())
            missing.push_back(r);
    }
    if (!missing.empty()) {
        // Starts inverted so that DrawRows can widen it. The result is not needed, as the caller's
        // update already spans these rows.
        gfx::Rect drawn{FControlRect.right, FControlRect.bottom, FControlRect.left, FControlRect.top};
        DrawRows(dc, drawn, missing);
    }
    // One interval is all that is kept. An update that touches or overlaps the band widens it; a
    // separate one replaces it, which at worst costs drawing some rows again. From 100 to 200, an
    // update of 200 to 240 gives 100 to 240, while one of 300 to 340 gives 300 to 340.
    if (m_nFreshBottom > m_nFreshTop && top <= m_nFreshBottom && bottom >= m_nFreshTop) {
        m_nFreshTop = std::min(m_nFreshTop, top);
        m_nFreshBottom = std::max(m_nFreshBottom, bottom);
    } else {
        m_nFreshTop = top;
        m_nFreshBottom = bottom;
    }
    if (m_nFreshTop <= bodyTop && m_nFreshBottom >= FControlRect.bottom)
        m_bBufferRowsStale = false;
}

// Scrolls to the end after an append and draws only the new rows, those from firstChanged on and
// those in alsoRows. The rows must already be in the grid and the bar's range must include them,
// since both are read here.
void TGPReportControl::FollowAppendedRows(int appended, int firstChanged, const std::vector<int>& alsoRows) {
    Thread().check();
    if (!m_sbrVert)
        return;
    const int old = m_sbrVert->Pos();
    const int target = std::max(0, m_sbrVert->Range() - m_sbrVert->Page());
    const int d = target - old;
    // Falls back to the bar's own scroll to the end when shifting pixels cannot work or gains
    // nothing: a backward move, or one of a page or more, which leaves no row to keep. With range
    // 100, page 20 and position 78, the target is 80 and d is 2, so the shift is used.
    if (!ScrollOptimize || m_bLockUpdate || appended <= 0 || d < 0 || d >= m_sbrVert->Page()) {
        m_sbrVert->GoEnd();
        return;
    }
    m_sbrVert->SetPos(target);
    m_sbrVert->RecalcGeometry(true);
    int first = 0, last = 0;
    GetVisibleRows(first, last);
    // As a scroll to the end: the current row stays among the shown ones.
    if (m_nCurSel < first || m_nCurSel > last)
        SetCurSelNoRefresh(last);
    // With 100 rows of which 3 are new, drawing starts at row 97. A firstChanged of 90 lowers that
    // to 90, and a negative one means that no older row changed.
    int from = Count() - appended;
    if (firstChanged >= 0)
        from = std::min(from, firstChanged);
    std::vector<int> rows = alsoRows;
    for (int r = std::max(from, first); r <= last; ++r)
        rows.push_back(r);
    // DrawRows stops at the first row below the view, so the list must ascend. Removing duplicates
    // keeps a row that is both new and in alsoRows from being drawn twice.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    m_linesToDraw = std::move(rows);
    m_eDrawAction = eDrawAction::daRowsOnly;
    if (d > 0) {
        gfx::Rect rcSrc = FControlRect;
        rcSrc.top += GetColumnHeight() + d * m_nItemHeight;
        // Asks for the buffer to be moved too: the part shown can span rows that this set does not
        // draw, and those must already be in their new place.
        MoveBodyPixels(rcSrc, -d * m_nItemHeight, true);
    }
    RedrawNow(false);
    if (OnEndVScroll)
        OnEndVScroll(m_sbrVert);
}

// ---- painting ----------------------------------------------------------------------

void TGPReportControl::Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    TGPButton::Draw(dc, rcRect, rcInvalidate);
    gfx::ScopedClip clip(dc, FControlRect);
    dc.fillRect(FControlRect, DefBkgnd());
    gfx::Rect rc;
    DrawAll(dc, rc);
    m_drawnRows.clear();
    // A whole paint: into the buffer, or onto the window with the buffer
    // painted whole before anything reads it.
    m_bBufferRowsStale = false;
}

void TGPReportControl::DrawAll(gfx::Canvas& dc, gfx::Rect& rcUpdate) {
    DrawHeader(dc, rcUpdate);
    DrawItems(dc, rcUpdate, 0, eDrawAction::daAll);
}

void TGPReportControl::DrawMini(gfx::Canvas& dc, const gfx::Rect&, gfx::Rect& rcUpdate) {
    // Emptied first, because FillStaleRows at the end relies on it to name the rows of this paint
    // alone.
    m_drawnRows.clear();
    gfx::ScopedClip clip(dc, FControlRect);
    gfx::ScopedBrush brush(dc, DefBkgnd());
    gfx::Rect header;
    // The request holds for one paint: the flag is cleared as soon as the header is drawn.
    if (m_bDrawHeader) {
        DrawHeader(dc, header);
        gfx::unionRect(rcUpdate, rcUpdate, header);
        m_bDrawHeader = false;
    }
    if (m_eDrawAction == eDrawAction::daRowsOnly) {
        // Set inverted so that DrawRows can widen it. If no row of the set is in view it stays
        // inverted and is made empty below. This overwrites the union with the header made above,
        // which is why the header is joined in once more afterwards.
        rcUpdate.top = FControlRect.bottom;
        rcUpdate.bottom = FControlRect.top;
        DrawRows(dc, rcUpdate, m_linesToDraw);
        if (rcUpdate.top > rcUpdate.bottom)
            rcUpdate = {};
        // A header drawn with the rows (or alone) is shown with them.
        if (!header.isEmpty())
            gfx::unionRect(rcUpdate, rcUpdate, header);
    } else {
        DrawItems(dc, rcUpdate, m_nDrawActionParam, m_eDrawAction);
    }
    // Must follow the drawing above, as it needs the final update rectangle and the list of rows
    // drawn.
    FillStaleRows(dc, rcUpdate);
    if (!rcUpdate.isEmpty())
        rcUpdate.right = FControlRect.right;
    if (FParent)
        FParent->SetHasPaintedBkgnd(false);
}

void TGPReportControl::DrawHeader(gfx::Canvas& dc, gfx::Rect& rcUpdate) {
    if (!FShowHeader)
        return;
    const int top = FControlRect.top;
    const int bottom = top + GetColumnHeight();
    int lastRight = FControlRect.left;
    WalkColumns([&](int, PGridColumn col) {
        gfx::Rect rc{col->nLeft, top, col->nLeft + col->nWidth, bottom};
        DrawHeaderItem(dc, rc, *col);
        gfx::unionRect(rcUpdate, rcUpdate, {col->nLeft, top, col->nLeft + col->nWidth, bottom});
        lastRight = col->nLeft + col->nWidth;
        return true;
    });
    // Fills the space right of the last column, which would otherwise keep old header pixels, for
    // instance after a column became narrower.
    if (lastRight < FControlRect.right) {
        const gfx::Rect strip{lastRight, top, FControlRect.right, bottom};
        dc.fillRect(strip, DefBkgnd());
        gfx::unionRect(rcUpdate, rcUpdate, strip);
    }
}

void TGPReportControl::DrawHeaderItem(gfx::Canvas& dc, gfx::Rect& rcItem, tagGridColumn& col) {
    // An owner-drawn header gets no background, line, text or arrow from here, even when no
    // handler is set.
    if (col.bOwnerDraw) {
        if (OnOwnerDrawHeaderItem)
            OnOwnerDrawHeaderItem(dc, rcItem, col);
        return;
    }
    FillRectColor(dc, rcItem, col.crBkgnd);
    const gfx::Rect r = rcItem.inflate(-1, -1);
    {
        gfx::ScopedPen pen(dc, SchemePen("HQC_BORDER"));
        dc.moveTo({r.left - 1, r.bottom - 1});
        dc.lineTo({r.right + 1, r.bottom - 1});
    }
    gfx::ScopedFont font(dc, DefHeaderFont);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(col.crText);
    if (col.dwTextAlign & kAlignBits)
        DrawAlignedText(dc, col.szText, r, col.dwTextAlign, true);
    else
        dc.textOut(r.left, r.top, col.szText);
    // In three-state sorting CsNone means unsorted and shows no arrow; in two-state sorting, any
    // type but CsAsc is passed as not ascending. The sign test comes before the cast, since a
    // negative column would turn into a large unsigned ID.
    if ((!IsThreeStateSort || FColSortType != TColSortType::CsNone) && SortHeader && m_dwLastSortCol >= 0 &&
        static_cast<std::uint32_t>(m_dwLastSortCol) == col.dwID) {
        const gfx::Rect arrow{r.right - 8, r.top, r.right, r.bottom};
        DrawSortArrow(dc, arrow, FColSortType == TColSortType::CsAsc, SchemePen("HQC_HQLIGHT"),
                      SchemePen("HQC_HQDARK"));
    }
}

// Draws one row at y and reports to the caller: lastRight is the right edge of the last column
// walked, walkedAll the result of the walk. For a row that does not exist both stay as the caller
// set them, and the row is not listed as drawn.
void TGPReportControl::DrawRowBand(gfx::Canvas& dc, int row, int y, int& lastRight, bool& walkedAll) {
    PGridRow pRow = m_lstItems.GetItemPtr(row);
    if (!pRow)
        return;
    m_drawnRows.push_back(row);
    const int locked = std::clamp(FLockedCol, 0, m_vctColumnOrder.Count());
    // The line pens are looked up once for the row instead of for each cell. Forget drops them on
    // every way out, so a later DrawItem outside this function looks them up anew.
    m_rowLinePens = TGridLinePens{SchemePen("HQC_REPORTHORZLINE"), SchemePen("HQC_REPORTVERTLINE")};
    struct Forget {
        std::optional<TGridLinePens>& pens;
        ~Forget() { pens.reset(); }
    } forget{m_rowLinePens};
    walkedAll = WalkColumns([&](int pos, PGridColumn col) {
        gfx::Rect rc{col->nLeft, y, col->nLeft + col->nWidth, y + m_nItemHeight};
        lastRight = rc.right;
        PGridItem cell = pRow->vctItem.GetItemPtr(static_cast<int>(col->dwID));
        // A subtitle row has no separate cells on screen. The lParam of its first cell names the
        // display position at which the title is drawn, once and over the full width; the other
        // positions draw nothing.
        if (pRow->bSubTitle) {
            PGridItem first = pRow->vctItem.GetItemPtr(0);
            if (first && static_cast<std::uint32_t>(pos) == first->lParam)
                DrawSubTitle(dc, {FControlRect.left, y, FControlRect.right, y + m_nItemHeight}, first);
            return true;
        }
        if (!cell)
            return true;
        // The separating line takes the top pixel row, so the cell starts one lower. Row 0 and the
        // locked columns go without it.
        if (pRow->bSeparate && row != 0 && pos >= locked) {
            DrawHorzLine(dc, y, col->nLeft, col->nLeft + col->nWidth, SchemePen("HQC_DOTLINE"));
            rc.top += 1;
        }
        DrawItem(dc, rc, cell, row, pos, col);
        return true;
    });
}

// Draws the visible rows, or the first or last part of them after a scroll, and clears what lies
// right of and below them. An empty grid is cleared as a whole body.
void TGPReportControl::DrawItems(gfx::Canvas& dc, gfx::Rect& rcUpdate, int n, eDrawAction action) {
    const int bodyTop = FControlRect.top + GetColumnHeight();
    if (m_lstItems.Count() == 0) {
        const gfx::Rect body{FControlRect.left, bodyTop, FControlRect.right, FControlRect.bottom};
        dc.fillRect(body, DefBkgnd());
        gfx::unionRect(rcUpdate, rcUpdate, body);
        return;
    }
    int first = 0, last = 0;
    GetVisibleRows(first, last);
    int y0 = bodyTop;
    if (action == eDrawAction::daFirstnItems) {
        last = std::min(last, first + n - 1);
    } else if (action == eDrawAction::daLastnItems) {
        // The rows under the strip of n rows' height that a scroll uncovered
        // at the bottom (one cut off before shows its lower part there); the
        // rows above kept their moved pixels, and one wholly below the body
        // is not shown.
        const int stripTop = std::max(bodyTop, FControlRect.bottom - n * m_nItemHeight);
        const int f = std::clamp(first + (stripTop - bodyTop) / m_nItemHeight, first, last);
        y0 += (f - first) * m_nItemHeight;
        first = f;
        last = std::max(first, std::min(last, first + (FControlRect.bottom - 1 - y0) / m_nItemHeight));
    }
    int lastRight = FControlRect.left;
    bool walkedAll = true;
    for (int r = first; r <= last; ++r)
        DrawRowBand(dc, r, y0 + (r - first) * m_nItemHeight, lastRight, walkedAll);
    const int bandBottom = y0 + std::max(0, last - first + 1) * m_nItemHeight;
    gfx::unionRect(rcUpdate, rcUpdate, {FControlRect.left, y0, FControlRect.right, bandBottom});
    if (walkedAll && lastRight < FControlRect.right) {
        const gfx::Rect right{lastRight, y0, FControlRect.right, bandBottom};
        dc.fillRect(right, DefBkgnd());
    }
    // Below the grid's last row nothing else paints, so rows shown there earlier would remain. If
    // more rows follow, the space is not cleared.
    if (last == m_lstItems.Count() - 1 && bandBottom < FControlRect.bottom) {
        dc.fillRect({FControlRect.left, bandBottom, FControlRect.right, FControlRect.bottom}, DefBkgnd());
        rcUpdate.bottom = FControlRect.bottom;
    }
}

// The rows must be in ascending order: the first one below the view ends the loop, and a smaller
// one after it would be missed. Rows above the view are passed over. The caller sets the start
// value of rcUpdate, whose top and bottom are only widened here.
void TGPReportControl::DrawRows(gfx::Canvas& dc, gfx::Rect& rcUpdate, const std::vector<int>& rows) {
    int first = 0, last = 0;
    GetVisibleRows(first, last);
    for (const int row : rows) {
        if (row < first || row < 0)
            continue;
        if (row > last)
            break;
        const int y = FControlRect.top + GetColumnHeight() + (row - first) * m_nItemHeight;
        int lastRight = FControlRect.left;
        bool walkedAll = true;
        DrawRowBand(dc, row, y, lastRight, walkedAll);
        if (walkedAll && lastRight < FControlRect.right)
            dc.fillRect({lastRight, y, FControlRect.right, y + m_nItemHeight}, DefBkgnd());
        rcUpdate.top = std::min(rcUpdate.top, y);
        rcUpdate.bottom = std::max(rcUpdate.bottom, y + m_nItemHeight);
    }
    rcUpdate.left = FControlRect.left;
    rcUpdate.right = FControlRect.right;
}

void TGPReportControl::DrawCellText(gfx::Canvas& dc, const gfx::Rect& t, PGridItem pItem) {
    // An image cell in a grid without an image list falls through and shows its text.
    if (pItem->dwTextStyle == kImageCell && ImageListItem) {
        gfx::Rect img;
        CenterRectInRect(t, ImageListItem->width(), ImageListItem->height(), img);
        ImageListItem->draw(dc, pItem->nImg, img.left, img.top);
        return;
    }
    gfx::ScopedFont font(dc, DefItemFont);
    // Built after the item font is set, and kept as a named object: a temporary would already be
    // gone when the text is drawn.
    const TFitTextFont fit(dc, pItem->strText, t.width());
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(pItem->crText);
    if (pItem->dwTextAlign & kAlignBits)
        DrawAlignedText(dc, pItem->strText, t, pItem->dwTextAlign, true);
    else
        dc.textOut(t.left, t.top, pItem->strText);
}

void TGPReportControl::DrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridItem pItem, int nRow, int nColOrder,
                                PGridColumn pCol) {
    if (pItem->bOwnerDraw) {
        dc.setFont(DefItemFont);
        if (OnOwnerDrawItem)
            OnOwnerDrawItem(dc, rcItem, pItem, nRow, nColOrder, pCol);
        return;
    }
    gfx::Color bg;
    // The selection colour wins over the cell's own, and that over the row's. The alternation
    // follows the row's number in the data, not its place on screen, so rows shifted by a scroll
    // keep the right colour.
    if (nRow == m_nCurSel && ShowCurSel)
        bg = m_crSelColor;
    else if (pItem->crBkgnd != 0)
        bg = pItem->crBkgnd;
    else
        bg = (nRow % 2) ? m_crDefHightItemBkgnd : m_crDefItemBkgnd;
    FillRectColor(dc, rcItem, bg);
    // Leaves room for the grid lines, which are drawn on this rectangle's edges. In a cell from 0,
    // 0 to 100, 20, the text ends at 96 and 19, the vertical line runs at x = 96 and the
    // horizontal one at y = 19.
    const gfx::Rect t{rcItem.left + 2, rcItem.top + ItemTopFix, rcItem.right - 4, rcItem.bottom - 1};
    DrawCellText(dc, t, pItem);
    if (ShowGridHorzLine) {
        gfx::ScopedPen pen(dc, m_rowLinePens ? m_rowLinePens->horz : SchemePen("HQC_REPORTHORZLINE"));
        dc.moveTo({t.left - 1, t.bottom});
        dc.lineTo({t.right + 1, t.bottom});
    }
    if (ShowGridVertLine) {
        gfx::ScopedPen pen(dc, m_rowLinePens ? m_rowLinePens->vert : SchemePen("HQC_REPORTVERTLINE"));
        dc.moveTo({t.right, rcItem.top});
        dc.lineTo({t.right, rcItem.bottom + 1});
    }
}

// Unlike DrawItem, this paints crBkgnd as it is: 0 is a colour here and not a request for the
// row's default.
void TGPReportControl::DrawSubTitle(gfx::Canvas& dc, const gfx::Rect& rect, PGridItem pItem) {
    FillRectColor(dc, rect, pItem->crBkgnd);
    DrawCellText(dc, rect.inflate(-1, -1), pItem);
}

// ---- comparison --------------------------------------------------------------------

int CompareTextLocale(const std::string& a, const std::string& b) {
    // The user's collation (LC_COLLATE), case-sensitive; bytes when it has none.
    static const locale_t loc = [] {
        // A locale object of its own leaves the process-wide locale as it is. It is made at the
        // first comparison and kept for the life of the program.
        locale_t l = newlocale(LC_COLLATE_MASK, "", static_cast<locale_t>(0));
        if (!l)
            l = newlocale(LC_COLLATE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l;
    }();
    const int r = loc ? strcoll_l(a.c_str(), b.c_str(), loc) : a.compare(b);
    // strcoll_l and compare promise only the sign of their result, so it is brought down to -1, 0
    // or 1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace widgets
