// The report grid under the mouse and the wheel: hit tests, the current
// row, header-click sorting, column resizing and moving, row drags within
// the grid and out of it, and the keyboard moves the owners call.

#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/GraphicsObject.h"
#include "widgets/report/UGPReport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace widgets {

namespace {

// A dead zone for unsteady clicks: from (10,10) to (12,12) is still a click, to (13,10) is a drag.
bool MovedMoreThan2(gfx::Point a, gfx::Point b) { return std::abs(a.x - b.x) > 2 || std::abs(a.y - b.y) > 2; }

}  // namespace

// The handlers get mouse points in the owner's coordinates, while the drag image is painted on the
// frame's surface, so points and rectangles for it pass through here first. Without a parent they
// stay as they are.
gfx::Point TGPReportControl::ToFrame(gfx::Point p) const { return FParent ? FParent->ClientPoint2WindowPoint(p) : p; }

gfx::Rect TGPReportControl::ToFrame(const gfx::Rect& r) const {
    return FParent ? FParent->ClientRect2WindowRect(r) : r;
}

void TGPReportControl::ReleaseCapture() {
    if (TGraphicsFrame* frame = Frame())
        frame->ReleaseCapture();
}

// Lifts the picture off the frame's surface, so the dragged part must be painted there when the
// drag starts. hotSpot is the mouse's offset inside that picture. With no surface the image stays
// null and MoveDragImage paints nothing, yet the capture is still taken if there is a frame.
void TGPReportControl::StartDragImage(const gfx::Rect& frameRect, gfx::Point hotSpot, gfx::Point at) {
    m_imlDragHeaderImages = {};
    TGraphicsFrame* frame = Frame();
    IFrameHost* host = frame ? frame->Host() : nullptr;
    if (gfx::Bitmap* surface = host ? host->Surface() : nullptr) {
        gfx::Rect r;
        if (gfx::intersectRect(r, frameRect, surface->rect()))
            m_imlDragHeaderImages = CopyDCRectToBitmap(*surface, r);
    }
    m_ptDragHotSpot = hotSpot;
    if (frame)
        frame->SetCapture();
    MoveDragImage(at);
}

void TGPReportControl::EndDragImage() {
    HideDragImage();
    m_imlDragHeaderImages = {};
    m_ptDragHotSpot = {};
}

void TGPReportControl::HideDragImage() {
    TGraphicsFrame* frame = Frame();
    IFrameHost* host = frame ? frame->Host() : nullptr;
    gfx::Bitmap* surface = host ? host->Surface() : nullptr;
    // An empty m_rcDragUnder means that no image is on show, so calling this again does nothing.
    if (m_rcDragUnder.isEmpty() || !surface)
        return;
    surface->blit(m_rcDragUnder.left, m_rcDragUnder.top, m_rcDragUnder.width(), m_rcDragUnder.height(), m_dragUnder, 0,
                  0);
    host->Update(m_rcDragUnder);
    // Without this reset a second call would paste the old pixels over whatever was painted since.
    m_rcDragUnder = {};
    m_dragUnder = {};
}

void TGPReportControl::MoveDragImage(gfx::Point at) {
    m_ptDragImagePos = at;
    // The frame's updates are locked while a drag runs, so what the image
    // covers stays as it was saved until the image moves on.
    HideDragImage();
    TGraphicsFrame* frame = Frame();
    IFrameHost* host = frame ? frame->Host() : nullptr;
    gfx::Bitmap* surface = host ? host->Surface() : nullptr;
    const gfx::Bitmap& img = m_imlDragHeaderImages;
    if (!surface || img.isNull())
        return;
    // With the mouse at (100,50) and a hot spot of (30,8) the image's corner goes to (70,42).
    const gfx::Rect dest{at.x - m_ptDragHotSpot.x, at.y - m_ptDragHotSpot.y, at.x - m_ptDragHotSpot.x + img.width(),
                         at.y - m_ptDragHotSpot.y + img.height()};
    gfx::Rect shown;
    if (!gfx::intersectRect(shown, dest, surface->rect()))
        return;
    // The pixels are saved after the old image is gone and before the new one is drawn. In another
    // order the saved copy would hold parts of the image itself and leave a trail behind the
    // mouse.
    m_dragUnder = CopyDCRectToBitmap(*surface, shown);
    m_rcDragUnder = shown;
    // Magenta is the image's transparent colour.
    constexpr gfx::Color kMask = gfx::rgb(255, 0, 255);
    // Walks the clipped part but reads the image relative to dest, so an image partly off the
    // surface is cut, not shifted.
    for (int y = shown.top; y < shown.bottom; ++y)
        for (int x = shown.left; x < shown.right; ++x)
            if (const gfx::Color c = img.pixel(x - dest.left, y - dest.top); c != kMask)
                surface->setPixel(x, y, c);
    host->Update(shown);
}

// ---- hit testing ---------------------------------------------------------------------

eHitTrackInfo TGPReportControl::HitTest(gfx::Point pt, int tol) {
    // The return value only names the zone; the details stay in these members until the next call,
    // and the mouse handlers read them from there. m_nColHit and m_nTrackItem are positions in the
    // column order, not column IDs.
    m_nRowHit = m_nColHit = m_nTrackItem = -1;
    m_bOnTrackRange = m_bOnDragRange = false;
    const gfx::Rect& rc = FControlRect;
    if (!(rc.left < pt.x && pt.x < rc.right))
        return eHitTrackInfo::htOut;
    const int colH = GetColumnHeight();
    if (colH > 0 && rc.top < pt.y && pt.y < rc.top + colH) {
        eHitTrackInfo result = eHitTrackInfo::htHeader;
        WalkColumns([&](int pos, PGridColumn col) {
            const int right = col->nLeft + col->nWidth;
            // With tol 5 and a column from 0 to 100, x from 96 to 104 is its resize edge and 6 to
            // 94 its drag area; 95 hits neither. The edge reaches into the next column, so it has
            // to be found before that column is looked at: the first match ends the walk.
            if (std::abs(pt.x - right) < tol) {
                m_nTrackItem = pos;
                // With AllowTrackSize off the answer is still htTrack, but no resize can start.
                m_bOnTrackRange = AllowTrackSize;
                result = eHitTrackInfo::htTrack;
                return false;
            }
            if (col->nLeft + tol < pt.x && pt.x < right - tol) {
                m_nColHit = pos;
                m_bOnDragRange = true;
                return false;
            }
            // True goes on to the next column; the walk stops once the mouse lies left of a
            // column.
            return pt.x >= col->nLeft;
        });
        return result;
    }
    if (!(rc.top + colH < pt.y && pt.y < rc.bottom))
        return eHitTrackInfo::htOut;
    int first = 0, last = 0;
    GetVisibleRows(first, last);
    if (first < 0)
        return eHitTrackInfo::htOut;
    // With rows starting at y 40, height 20 and first 10, y 85 is 45 down: 45 / 20 is cut to 2, so
    // this is row 12.
    const int row = static_cast<int>(std::trunc(double(pt.y - rc.top - colH) / m_nItemHeight)) + first;
    m_nRowHit = row;
    if (row > Count() - 1) {
        m_nRowHit = -1;
        return eHitTrackInfo::htOut;
    }
    // A subtitle row reports no row, so the handlers can't select, drag or click it.
    if (m_lstItems[row].bSubTitle) {
        m_nRowHit = -1;
        return eHitTrackInfo::htSubTitle;
    }
    WalkColumns([&](int pos, PGridColumn col) {
        if (col->nLeft < pt.x && pt.x < col->nLeft + col->nWidth) {
            m_nColHit = pos;
            return false;
        }
        // htItem can still come back without a column, when the mouse is right of the last one or
        // exactly on a border. Callers have to test m_nColHit before they look up a cell.
        m_nColHit = -1;
        return true;
    });
    return eHitTrackInfo::htItem;
}

void TGPReportControl::UpdateCursor() {
    // A running drag keeps its cursor. Otherwise the choice rests on m_bOnTrackRange, which has to
    // be up to date, mostly from HitTest.
    if (FEnterDragItemMode)
        return;
    TGraphicsFrame* frame = Frame();
    if (!frame)
        return;
    if (m_bOnTrackRange) {
        frame->SetChildManagedMouse(true);
        frame->SetScreenCursor(TCursor::crSizeWE);
    } else {
        frame->SetScreenCursor(TCursor::crDefault);
        frame->SetChildManagedMouse(false);
    }
}

// ---- selection -----------------------------------------------------------------------

void TGPReportControl::SetCurSelNoRefresh(int nIndex) {
    // This event sees the old row and OnEndSelChange the new one; both fire even when the row
    // stays the same. With 10 rows an index of 12 becomes 9, and an empty grid gives -1.
    if (OnBeforeSelChange)
        OnBeforeSelChange(this);
    // -1 (or anything below) means no current row.
    m_nCurSel = std::max(std::min(nIndex, Count() - 1), -1);
    if (OnEndSelChange)
        OnEndSelChange(this);
}

void TGPReportControl::SetCurSel(int nIndex) {
    SetCurSelNoRefresh(nIndex);
    Refresh();
}

// A failed search forward gives Count(), which SetCurSelNoRefresh clamps to the last row; a failed
// search backward gives -1, no current row.
int TGPReportControl::FindSelectableRow(int n, bool forward) const {
    const int count = Count();
    if (forward) {
        for (int r = std::max(n, 0); r < count; ++r)
            if (!m_lstItems[r].bSubTitle)
                return r;
        return count;
    }
    for (int r = std::min(n, count - 1); r >= 0; --r)
        if (!m_lstItems[r].bSubTitle)
            return r;
    return -1;
}

void TGPReportControl::KeepCurSelInView() {
    m_nLastCurSel = m_nCurSel;
    int first = 0, last = 0;
    GetVisibleRows(first, last);
    // The last visible row counts as in view only when it is the grid's final row. With rows 10 to
    // 20 of 50 in view and no subtitles, a current row of 20 or 25 becomes 19, and one of 5
    // becomes 10 below.
    if (m_nCurSel > last || (m_nCurSel == last && last != Count() - 1))
        SetCurSelNoRefresh(FindSelectableRow(last - 1, false));
    if (m_nCurSel < first)
        SetCurSelNoRefresh(FindSelectableRow(first, true));
}

void TGPReportControl::MoveNext() {
    int first = 0, last = 0;
    GetVisibleRows(first, last);
    m_nLastCurSel = m_nCurSel;
    SetCurSelNoRefresh(FindSelectableRow(m_nCurSel + 1, true));
    SetRowsToDraw();
    // The bottom is judged as in KeepCurSelInView: at the last visible row the view scrolls one
    // line, or goes to the end when that row is the final one.
    if (m_nCurSel > last - 1) {
        if (last != Count() - 1) {
            if (m_sbrVert)
                m_sbrVert->LineMove(1);
            return;
        }
        if (m_sbrVert) {
            m_sbrVert->GoEnd();
            return;
        }
    }
    SetRowsToDraw();
    RedrawNow(false);
}

void TGPReportControl::MovePrevious() {
    int first = 0, last = 0;
    GetVisibleRows(first, last);
    m_nLastCurSel = m_nCurSel;
    SetCurSelNoRefresh(FindSelectableRow(m_nCurSel - 1, false));
    // Nothing selectable lies above, so the first selectable row is taken. Moving up from the top
    // thus keeps a current row instead of clearing it.
    if (m_nCurSel < 0)
        SetCurSelNoRefresh(FindSelectableRow(0, true));
    if (m_nCurSel < first && m_sbrVert)
        m_sbrVert->LineMove(-1);
    SetRowsToDraw();
    RedrawNow(false);
}

void TGPReportControl::ScrollToView() {
    if (!m_sbrVert)
        return;
    const int pos = m_sbrVert->Pos();
    // The current row goes to the top of the view unless that would scroll past the end: with
    // range 100 and page 20, row 95 gives position 80.
    if (m_nCurSel < pos || m_nCurSel > pos + m_sbrVert->Page())
        m_sbrVert->SetPos(std::min(m_nCurSel, m_sbrVert->Range() - m_sbrVert->Page()));
    RecalcScrollBar();
    // Other rows are in view now: whoever follows the visible rows (the
    // quote lists subscribe them) hears it as the end of a scroll.
    if (m_sbrVert->Pos() != pos && OnEndVScroll)
        OnEndVScroll(m_sbrVert);
}

// ---- sorting -------------------------------------------------------------------------

int TGPReportControl::CompareCellText(const tagGridRow& Left, const tagGridRow& Right, std::uint32_t dwColID) {
    // A row without a cell in this column sorts as empty text.
    const tagGridItem* l = Left.vctItem.GetItemPtr(static_cast<int>(dwColID));
    const tagGridItem* r = Right.vctItem.GetItemPtr(static_cast<int>(dwColID));
    static const std::string empty;
    return CompareTextLocale(l ? l->strText : empty, r ? r->strText : empty);
}

void TGPReportControl::QuickSort(int lo, int hi, std::uint32_t colID, const TSortCompare& compare, bool asc) {
    auto cmp = [&](int i, const tagGridRow& pivot) {
        const int c = compare(m_lstItems[i], pivot, colID);
        return asc ? c : -c;
    };
    // The stamp changes before the rows move, as in DragItem, so a value taken earlier no longer
    // matches.
    ++m_nRowsStamp;
    while (lo < hi) {
        int i = lo, j = hi;
        // The pivot is a copy because the swaps below may move the middle row while others are
        // still compared with it.
        const tagGridRow pivot = m_lstItems[lo + (hi - lo) / 2];
        do {
            // The bounds hold even against a comparison that is not a strict order.
            while (i < hi && cmp(i, pivot) < 0)
                ++i;
            while (j > lo && cmp(j, pivot) > 0)
                --j;
            // Rows equal to the pivot are swapped too and both indexes step on, so the loop ends
            // even when the rows all compare equal. It also means that equal rows may change their
            // order.
            if (i <= j) {
                if (i != j)
                    std::swap(m_lstItems[i], m_lstItems[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        // Only the left part recurses; the loop goes on with the right. Take 3, 1, 2 ascending:
        // pivot 1 gives 1, 3, 2 with j at 0, so the left part is done, and the next turn sorts 3,
        // 2.
        if (lo < j)
            QuickSort(lo, j, colID, compare, asc);
        lo = i;
    }
}

// Sorts whatever bLocalCol says and doesn't repaint, which is left to the caller. Recording the
// column and direction lets a later header click go on from this state.
void TGPReportControl::SortCol(std::uint32_t dwColID, bool bAsc) {
    PGridColumn col = GetColByID(static_cast<int>(dwColID));
    if (Count() == 0 || !col)
        return;
    const TSortCompare compare = col->SortProc ? col->SortProc : TSortCompare(&TGPReportControl::CompareCellText);
    QuickSort(0, Count() - 1, dwColID, compare, bAsc);
    FColSortType = bAsc ? TColSortType::CsAsc : TColSortType::CsDesc;
    m_dwLastSortCol = static_cast<int>(dwColID);
}

void TGPReportControl::SortByHeaderClick() {
    // Relies on m_nColHit from a HitTest just before, as OnLButtonUp does it.
    PGridColumn col = GetColByOrder(m_nColHit);
    if (!SortHeader || !col || Count() == 0)
        return;
    const int id = static_cast<int>(col->dwID);
    if (col->bSortCol) {
        TColSortType s;
        // A newly clicked column starts descending. Further clicks go to ascending, none and
        // descending again with three states, or flip between two.
        if (m_dwLastSortCol < 0 || m_dwLastSortCol != id) {
            m_dwLastSortCol = id;
            s = TColSortType::CsDesc;
        } else if (IsThreeStateSort) {
            s = FColSortType == TColSortType::CsNone   ? TColSortType::CsDesc
                : FColSortType == TColSortType::CsDesc ? TColSortType::CsAsc
                                                       : TColSortType::CsNone;
        } else {
            s = FColSortType == TColSortType::CsAsc ? TColSortType::CsDesc : TColSortType::CsAsc;
        }
        FColSortType = s;
        // For a column without bLocalCol only the state changes here, and the clicked-column event
        // still follows. CsNone leaves the rows as they lie; it doesn't bring back an earlier
        // order.
        if (col->bLocalCol && s != TColSortType::CsNone) {
            const TSortCompare compare =
                col->SortProc ? col->SortProc : TSortCompare(&TGPReportControl::CompareCellText);
            QuickSort(0, Count() - 1, col->dwID, compare, s == TColSortType::CsAsc);
        }
    }
    // The sort may have moved the rows: look the column up again.
    m_bKeepRowsOnClick = false;
    FireClickedCol(m_nColHit, GetColByOrder(m_nColHit));
    m_bDrawHeader = true;
    // The flag was cleared just before the event, so true here means that it was set while the
    // event ran.
    if (std::exchange(m_bKeepRowsOnClick, false)) {
        m_linesToDraw.clear();
        m_eDrawAction = eDrawAction::daRowsOnly;
    } else {
        SetDraw(eDrawAction::daAll);
    }
    RedrawNow(false);
}

// ---- moving rows and columns ---------------------------------------------------------

bool TGPReportControl::HitHeaderInsPos(gfx::Point AMouse, int& ACol) {
    bool found = false;
    WalkColumns([&](int pos, PGridColumn col) {
        // ACol is the position that the column will follow, -1 for the front. If position 2 spans
        // x 100 to 200, its middle is 150: x 120 gives 1 and x 170 gives 2. Right of the columns
        // ACol is left alone and the answer is false.
        const double mid = col->nLeft + col->nWidth / 2.0;
        if (AMouse.x < mid) {
            ACol = pos - 1;
            found = true;
            return false;
        }
        if (AMouse.x < col->nLeft + col->nWidth) {
            ACol = pos;
            found = true;
            return false;
        }
        return true;
    });
    return found;
}

bool TGPReportControl::HitItemInsPos(gfx::Point AMouse, int& AItem) const {
    int first = 0, last = 0;
    GetVisibleRows(first, last);
    const int dy = AMouse.y - (FControlRect.top + GetColumnHeight());
    const int k = static_cast<int>(std::trunc(double(dy) / m_nItemHeight));
    // AItem is the row to insert after. With height 20, 45 down is 5 into the third visible row,
    // its upper half, so first + 1; 55 is in the lower half and gives first + 2. Above the rows
    // the result can fall below -1, which DragItem raises to -1.
    AItem = (dy - k * m_nItemHeight <= m_nItemHeight / 2.0) ? first + k - 1 : first + k;
    AItem = std::min(AItem, Count() - 1);
    return true;
}

void TGPReportControl::DragItem(int ASrcItem, int AToItem) {
    const int count = Count();
    if (ASrcItem < 0 || ASrcItem > count - 1 || AToItem > count - 1)
        return;
    AToItem = std::max(AToItem, -1);
    tagGridRow copy = m_lstItems[ASrcItem];
    ++m_nRowsStamp;
    m_lstItems.Insert(AToItem + 1, std::move(copy));
    // The insert pushes a source below it down by one. In A B C D, moving 3 after 0 gives A D B C
    // D, so index 4 goes; moving 0 after 2 gives A B C A D, and index 0 still holds the source.
    m_lstItems.Delete(AToItem < ASrcItem ? ASrcItem + 1 : ASrcItem);
    SetDraw(eDrawAction::daAll);
    LockUpdate();
    UnlockUpdate(true);
    if (OnItemDraggedEvent)
        OnItemDraggedEvent();
}

void TGPReportControl::DragColumn(int ASrcColumn, int AToColumn) {
    const int count = m_vctColumnOrder.Count();
    if (ASrcColumn < 0 || ASrcColumn >= count || AToColumn < -1 || AToColumn >= count)
        return;
    // Only the order of the IDs changes. Cells are looked up by column ID, so the rows need no
    // work.
    const int id = m_vctColumnOrder[ASrcColumn];
    m_vctColumnOrder.Insert(AToColumn + 1, id);
    m_vctColumnOrder.Delete(AToColumn < ASrcColumn ? ASrcColumn + 1 : ASrcColumn);
    m_bDrawHeader = true;
    SetDraw(eDrawAction::daAll);
    LockUpdate();
    UnlockUpdate(true);
    if (OnColumnDraggedEvent)
        OnColumnDraggedEvent();
}

// ---- events --------------------------------------------------------------------------

void TGPReportControl::FireClickedItem(PGridItem pItem) {
    // Column position and row come from the last HitTest, so a handler should be fired before
    // another one runs.
    if (OnClickedItemEvent)
        OnClickedItemEvent(m_nColHit, m_nRowHit, pItem);
}
void TGPReportControl::FireRClickedItem(PGridItem pItem) {
    if (OnRClickedItemEvent)
        OnRClickedItemEvent(m_nColHit, m_nRowHit, pItem);
}
void TGPReportControl::FireDblClkItem(PGridItem pItem) {
    if (OnDblClkItemEvent)
        OnDblClkItemEvent(m_nColHit, m_nRowHit, pItem);
}
void TGPReportControl::FireClickedCol(int nCol, PGridColumn pCol) {
    if (OnClickedColEvent)
        OnClickedColEvent(nCol, pCol);
}
void TGPReportControl::FireRClickedCol(int nCol, PGridColumn pCol) {
    if (OnRClickedColEvent)
        OnRClickedColEvent(nCol, pCol);
}

bool TGPReportControl::CanAcceptThisType(const std::string& strDropType) const {
    if (SelfDragItemMode || FSelfAccept)
        return true;
    return TGPButton::CanAcceptThisType(strDropType);
}

// ---- the mouse -----------------------------------------------------------------------

bool TGPReportControl::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TGPButton::OnLButtonDown(uFlags, ptMouse);
    m_nLastColHit = -1;
    const eHitTrackInfo h = HitTest(ptMouse, 5);
    m_nDragItem = -1;
    TGraphicsFrame* frame = Frame();
    if (m_nRowHit >= 0 && m_nColHit >= 0) {
        m_nDragItem = m_nRowHit;
        // GetRowRect counts from the first visible row, hence the VPos(). The mouse's offset
        // inside the row is kept as the hot spot for a row drag.
        const gfx::Rect band = ToFrame(GetRowRect(m_nRowHit - VPos()));
        m_ptBeginDragMouse = ToFrame(ptMouse);
        m_ptBeginDragItem = {m_ptBeginDragMouse.x - band.left, m_ptBeginDragMouse.y - band.top};
    }
    // A press is one of three things: a resize, a header press that waits for the release to sort
    // or for a move to drag, or a press on the rows.
    if (m_bOnTrackRange) {
        PGridColumn col = GetColByOrder(m_nTrackItem);
        if (frame) {
            frame->SetChildManagedMouse(true);
            frame->SetScreenCursor(TCursor::crSizeWE);
        }
        m_bTrackingHeader = col != nullptr;
        m_nLastTrackItemWidth = col ? col->nWidth : 0;
        m_ptBeginTrackPos = ptMouse;
        if (frame)
            frame->SetCapture();
    } else if (m_bOnDragRange && m_nColHit >= 0) {
        m_bLButtonHeader = true;
        m_nLastColHit = m_nColHit;
        if (frame)
            frame->SetCapture();
    } else {
        m_LastTrackInfo = h;
        if (h == eHitTrackInfo::htItem) {
            m_nLastCurSel = m_nCurSel;
            SetCurSelNoRefresh(m_nRowHit);
            SetDraw(eDrawAction::daAll);
            RedrawNow(false);
            // An x of -1 in m_ptStartDragItem means that no row drag may start; the release puts
            // it back.
            if (m_nColHit >= 0)
                m_ptStartDragItem = ptMouse;
        }
    }
    return false;
}

bool TGPReportControl::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TGraphicsFrame* frame = Frame();
    // Leaving the control drops a resize, or a header drag whose image isn't up yet. Once
    // FEnterDragItemMode is set the drag goes on outside.
    if (!FControlRect.contains(ptMouse) && !FEnterDragItemMode) {
        if (m_bOnTrackRange || m_bTrackingHeader) {
            m_bOnTrackRange = m_bTrackingHeader = false;
            ReleaseCapture();
            UpdateCursor();
        }
        if (m_bOnDragRange || m_bDragingHeader) {
            m_bOnDragRange = m_bDragingHeader = false;
            ReleaseCapture();
            UpdateCursor();
        }
        TGPButton::OnMouseMove(uFlags, ptMouse);
        return false;
    }
    if (m_bTrackingHeader) {
        PGridColumn col = GetColByOrder(m_nTrackItem);
        if (!col)
            return false;
        // Measured from the press, not from the last move, so the limit of 5 causes no drift. For
        // a width of 80 pressed at x 200, x 230 gives 110, while x 100 would give -20 and becomes
        // 5.
        const int w = std::max(5, ptMouse.x + m_nLastTrackItemWidth - m_ptBeginTrackPos.x);
        col->nWidth = w;
        if (OnTrackedHeader)
            OnTrackedHeader(static_cast<int>(col->dwID), col, m_nLastTrackItemWidth, w);
        m_bDrawHeader = true;
        RecalcColumnsLeft();
        RecalcScrollBar();
        SetDraw(eDrawAction::daAll);
        RedrawNow(false);
        return false;
    }
    if ((m_bOnDragRange && m_bLButtonHeader && m_nColHit >= 0 && AllowDrag) || m_bDragingHeader) {
        if (!m_bDragingHeader) {
            m_bDragingHeader = true;
            m_ptStartDragHeader = ptMouse;
            // Saved before the HitTest below overwrites m_nColHit with the column now under the
            // mouse.
            m_nDragHeaderItem = m_nColHit;
        }
        HitTest(ptMouse, 5);
        UpdateCursor();
        if (!FEnterDragItemMode && m_nColHit != -1 && ColumnCount() > 0 &&
            MovedMoreThan2(ptMouse, m_ptStartDragHeader)) {
            FEnterDragItemMode = true;
            const gfx::Rect r = ToFrame(GetHeaderRect(static_cast<std::uint32_t>(ColumnIDAt(m_nColHit))));
            const gfx::Point at = ToFrame(ptMouse);
            StartDragImage(r, {at.x - r.left, at.y - r.top}, at);
            // A repaint during the drag would make the pixels saved under the image stale, so the
            // lock stays until OnLButtonUp.
            if (frame)
                frame->SetLockUpdate(true);
        }
        if (FEnterDragItemMode)
            MoveDragImage(ToFrame(ptMouse));
        TGPButton::OnMouseMove(uFlags, ptMouse);
        return false;
    }
    HitTest(ptMouse, 5);
    UpdateCursor();
    if (m_nColHit >= 0 && OnMouseHover)
        OnMouseHover(m_nColHit, m_nRowHit, m_nRowHit == -1 ? nullptr : GetItem(m_nRowHit, ColumnIDAt(m_nColHit)));
    // A row drag needs a press on an item, a row index still in range, no other drag under way and
    // a three-state grid that is unsorted at the moment, since sorting would not respect a place
    // chosen by hand.
    if (!FEnterDragItemMode && m_ptStartDragItem.x != -1 && m_LastTrackInfo == eHitTrackInfo::htItem &&
        m_nDragItem != -1 && m_nDragItem < Count() && (OnGetDragData || SelfDragItemMode) && frame &&
        !frame->m_varDragData.sender && MovedMoreThan2(ptMouse, m_ptStartDragItem) &&
        FColSortType == TColSortType::CsNone && IsThreeStateSort) {
        FEnterDragItemMode = true;
        const gfx::Rect band = ToFrame(GetRowRect(m_nDragItem - VPos()));
        StartDragImage(band, m_ptBeginDragItem, m_ptBeginDragMouse);
        // In self mode the data is the row index as an int, the type that OnLButtonUp casts it
        // back to.
        if (SelfDragItemMode)
            frame->m_varDragData.data = m_nDragItem;
        else
            frame->m_varDragData = OnGetDragData(this, m_nDragItem);
        // Set after OnGetDragData, whose result replaces the whole record.
        frame->m_varDragData.sender = this;
        frame->SetChildManagedMouse(true);
        frame->SetLockUpdate(true);
    }
    if (FEnterDragItemMode)
        MoveDragImage(ToFrame(ptMouse));
    TGPButton::OnMouseMove(uFlags, ptMouse);
    return false;
}

bool TGPReportControl::OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // The covered pixels go back before anything below repaints the grid.
    HideDragImage();
    TGPButton::OnLButtonUp(uFlags, ptMouse);
    TGraphicsFrame* frame = Frame();
    bool result = false;
    if (m_bTrackingHeader) {
        m_bTrackingHeader = false;
        UpdateCursor();
        ReleaseCapture();
        RecalcScrollBar();
        RedrawNow(false);
        result = true;
    } else if (m_bDragingHeader) {
        // DragColumn asks for a repaint, so the lock goes first.
        if (frame)
            frame->SetLockUpdate(false);
        int target = m_nColHit;
        if (m_nDragHeaderItem >= 0 && HitHeaderInsPos(ptMouse, target))
            DragColumn(m_nDragHeaderItem, target);
        m_nDragHeaderItem = -1;
        m_bDragingHeader = false;
    } else if (m_bLButtonHeader) {
        ReleaseCapture();
        const eHitTrackInfo h = HitTest(ptMouse, 5);
        m_LastTrackInfo = h;
        // A header click counts only if the button comes up over the column it went down on and
        // clear of the resize edges.
        if (m_nColHit == m_nLastColHit && h == eHitTrackInfo::htHeader)
            SortByHeaderClick();
        m_nLastColHit = -1;
    }
    m_bLButtonHeader = false;
    m_ptStartDragItem = {-1, -1};
    // Header and row drags both end here, since both set this flag.
    if (FEnterDragItemMode) {
        EndDragImage();
        if (frame) {
            frame->SetLockUpdate(false);
            frame->SetChildManagedMouse(false);
        }
        FEnterDragItemMode = false;
        ReleaseCapture();
        if (SelfDragItemMode && frame && frame->m_varDragData.sender == this) {
            // The pointer form of any_cast gives null, not an exception, when the data is no int.
            const int* src = std::any_cast<int>(&frame->m_varDragData.data);
            if (src) {
                int to = *src;
                HitItemInsPos(ptMouse, to);
                DragItem(*src, to);
            }
        }
        return true;
    }
    if (frame && frame->m_varDragData.sender && (FSelfAccept || frame->m_varDragData.sender != this) && OnSetDragData &&
        FControlRect.contains(ptMouse) && CanAcceptThisType(frame->m_varDragData.strType)) {
        OnSetDragData(this, frame->m_varDragData);
        // A null sender marks the drag as finished; OnMouseMove starts no new row drag while one
        // is set.
        frame->m_varDragData.sender = nullptr;
        frame->SetLockUpdate(false);
        frame->SetChildManagedMouse(false);
    }
    return result;
}

void TGPReportControl::OnClicked(TGPVirtualControl* Sender, gfx::Point ptMouse) {
    TGPButton::OnClicked(Sender, ptMouse);
    // ClickWithNoRefresh skips the selection and the item event as well as the repaint.
    if (ClickWithNoRefresh || HitTest(ptMouse, 5) != eHitTrackInfo::htItem)
        return;
    m_nLastCurSel = m_nCurSel;
    SetCurSelNoRefresh(m_nRowHit);
    SetRowsToDraw();
    // The handler runs with the new row already current, and the redraw after it picks up what it
    // changes in the grid.
    if (m_nColHit >= 0)
        FireClickedItem(GetItem(m_nRowHit, ColumnIDAt(m_nColHit)));
    RedrawNow(false);
}

bool TGPReportControl::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TGPButton::OnLButtonDblClk(uFlags, ptMouse);
    const eHitTrackInfo h = HitTest(ptMouse, 5);
    if (h != eHitTrackInfo::htItem) {
        if (h == eHitTrackInfo::htTrack && OnClickedHeaderTrackEvent)
            OnClickedHeaderTrackEvent();
        return false;
    }
    m_nLastCurSel = m_nCurSel;
    SetCurSelNoRefresh(m_nRowHit);
    SetRowsToDraw();
    if (m_nColHit >= 0)
        FireDblClkItem(GetItem(m_nRowHit, ColumnIDAt(m_nColHit)));
    RedrawNow(false);
    return true;
}

bool TGPReportControl::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TGPButton::OnRButtonDown(uFlags, ptMouse);
    const eHitTrackInfo h = HitTest(ptMouse, 5);
    if (h == eHitTrackInfo::htItem) {
        m_nLastCurSel = m_nCurSel;
        SetCurSelNoRefresh(m_nRowHit);
        SetDraw(eDrawAction::daAll);
        // Here the repaint is asked for before the event, unlike in OnClicked, so it doesn't wait
        // for the handler to return.
        RedrawNow(false);
        if (m_nColHit >= 0)
            FireRClickedItem(GetItem(m_nRowHit, ColumnIDAt(m_nColHit)));
    } else if (h == eHitTrackInfo::htHeader && SortHeader && m_nColHit != -1 && Count() > 0) {
        FireRClickedCol(m_nColHit, GetColByOrder(m_nColHit));
        m_bDrawHeader = true;
        SetDraw(eDrawAction::daAll);
        RedrawNow(false);
    }
    return false;
}

bool TGPReportControl::OnMouseWheel(bool bUp) {
    if (!FParent || !FParent->Focused())
        return false;
    // An empty ShiftKeyState counts as a key not held, so the wheel then scrolls the rows.
    if (ShiftKeyState && ShiftKeyState()) {
        if (m_sbrHorz)
            m_sbrHorz->LineMove(bUp ? -1 : 1);
    } else if (m_sbrVert) {
        m_sbrVert->LineMove(bUp ? -3 : 3);
    }
    // The scroll may have left the current row behind: with rows from 13 on in view, a current row
    // of 10 becomes 13.
    KeepCurSelInView();
    SetRowsToDraw();
    RedrawNow(false);
    return false;
}

}  // namespace widgets
