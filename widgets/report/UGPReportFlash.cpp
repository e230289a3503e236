/*
 * Fades cell colours from a frame timer and lays rows out in groups that stand side by side.
 * Constructors and Draw both try to start the timer; its callback steps the counts held in the
 * cells, marks the grid for drawing and repaints it. In the multi-column grid a change of the
 * control's rectangle sets the group count and width. The scroll range, the cell painting and the
 * dividers read these two values, so they must be current first.
 */
#include "widgets/report/UGPReportFlash.h"

#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/GraphicsObject.h"

#include <algorithm>
#include <cmath>

namespace widgets {

namespace {

// One flash step of a cell: its background walks down the colours, then
// goes back to the row's. A count beyond the colours shows the row's.
// Answers whether the cell's colour changed.
bool StepCell(tagGridItem& cell, const std::vector<gfx::Color>& colors) {
    const gfx::Color before = cell.crBkgnd;
    if (cell.wParam > 0) {
        // Lowering the count first lets it index the colours directly. With three colours a count
        // of 3 shows entries 2, 1 and 0 on successive steps and clears on the fourth; a count of 5
        // spends two steps at 0 before entry 2 appears.
        --cell.wParam;
        cell.crBkgnd = cell.wParam < colors.size() ? colors[cell.wParam] : 0;
    } else {
        cell.crBkgnd = 0;
    }
    return cell.crBkgnd != before;
}

}  // namespace

// ---- the highlight grid -----------------------------------------------------------

TGPHighlightReportControl::TGPHighlightReportControl(TGraphicsObject* AOwner) : TGPReportControl(AOwner) {
    EnsureTimer();
}

TGPHighlightReportControl::~TGPHighlightReportControl() {
    // The timer's callback captures a bare this, so the timer has to stop before the object goes.
    if (TGraphicsFrame* frame = Frame(); frame && m_timer)
        frame->KillWidgetTimer(FParent, m_timer);
}

// The owner may join its frame after making the grid: the timer starts at
// the first paint then.
void TGPHighlightReportControl::EnsureTimer() {
    Thread().check();
    TGraphicsFrame* frame = Frame();
    // A nonzero m_timer means the timer runs, so the call from each paint can't register a second
    // one.
    if (m_timer || !frame || !FParent)
        return;
    m_timer = frame->SetWidgetTimer(FParent, kFlashIntervalMs, [this] { OnFlashTimer(); });
}

void TGPHighlightReportControl::Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    EnsureTimer();
    TGPReportControl::Draw(dc, rcRect, rcInvalidate);
}

int TGPHighlightReportControl::FlushColor() {
    int first = 0, last = 0;
    GetVisibleRows(first, last);
    if (first < 0)
        return -1;
    int changed = -1;
    // Rows out of view keep their counts, so their flash goes on from the same step once they
    // scroll in.
    for (int r = first; r <= last; ++r) {
        tagGridRow& row = m_lstItems[r];
        if (row.bSubTitle)
            continue;
        // StepCell must stand first in the test: with changed < 0 in front, cells after the first
        // change would no longer be stepped.
        for (tagGridItem& cell : row.vctItem)
            if (StepCell(cell, m_aHighlight) && changed < 0)
                changed = r;
    }
    return changed;
}

void TGPHighlightReportControl::OnFlashTimer() {
    Thread().check();
    // Returning before FlushColor pauses the flash during a lock instead of using up steps unseen.
    if (TGraphicsFrame* frame = Frame(); frame && frame->LockUpdate())
        return;
    FlushColor();
    SetDraw(eDrawAction::daAll);
    RedrawNow(true);
}

// ---- the multi-column grids ---------------------------------------------------------

TGPMultiColReportControl::TGPMultiColReportControl(TGraphicsObject* AOwner) : TGPReportControl(AOwner) {
    EnsureTimer();
}

TGPMultiColReportControl::~TGPMultiColReportControl() {
    if (TGraphicsFrame* frame = Frame(); frame && m_timer)
        frame->KillWidgetTimer(FParent, m_timer);
}

void TGPMultiColReportControl::EnsureTimer() {
    Thread().check();
    TGraphicsFrame* frame = Frame();
    if (m_timer || !frame || !FParent)
        return;
    m_timer = frame->SetWidgetTimer(FParent, kFlashIntervalMs, [this] { OnFlashTimer(); });
}

void TGPMultiColReportControl::CalcReportSize() {
    Thread().check();
    const int w = FControlRect.width();
    m_nColCount = RoundEven(double(w) / m_nDefaultWidth);
    if (m_nColCount <= 0)
        m_nColCount = 1;
    // The 5 is the gap that DividerX and GroupOffset add back. At width 650 and default 200, 3.25
    // rounds to 3 groups, 650 / 3 is cut to 216, and each group is 211 wide with a stride of 216.
    m_nPerColWidth = static_cast<int>(std::trunc(double(w) / m_nColCount)) - 5;
}

void TGPMultiColReportControlEx::CalcReportSize() {
    const int w = FControlRect.width() + 11;
    // No gap here, and the quotient is cut, not rounded: 650 + 11 = 661 over 280 gives 2 groups of
    // 330.
    m_nColCount = w / m_nDefaultWidth;
    if (m_nColCount <= 0)
        m_nColCount = 1;
    m_nPerColWidth = static_cast<int>(std::trunc(double(w) / m_nColCount));
}

// Lands inside the gap: with groups 211 wide, group 1 starts at 216 and its divider stands at 214.
int TGPMultiColReportControl::DividerX(int e) const { return FControlRect.left + e * (m_nPerColWidth + 5) - 2; }

void TGPMultiColReportControl::OnRectChange() {
    TGPReportControl::OnRectChange();
    // A new m_nDefaultWidth has no effect until this runs again.
    CalcReportSize();
}

void TGPMultiColReportControl::RecalcScrollBar() {
    if (m_bLockUpdate || !m_sbrVert)
        return;
    const int p = GetPageItemCount();
    const int cap = p * m_nColCount;
    const int n = Count();
    // The range grows by the rows that don't fit into the groups together. With 10 rows a group, 3
    // groups and 45 rows it is 10 + 15 = 25; the highest position, 15, then shows rows 15 to 44.
    // When the rows fit, the range stays within one page.
    m_sbrVert->SetRange(cap < n ? p + (n - cap) : std::min(n, p));
    m_sbrVert->SetPage(p);
    m_sbrVert->RecalcGeometry(true);
}

void TGPMultiColReportControl::FlushColor() {
    int first = 0, last = 0;
    GetVisibleRows(first, last);
    if (first < 0)
        return;
    // Rows past the view are stepped too, so their flash may run out unseen, while rows above the
    // view wait.
    for (int r = first; r < Count(); ++r)
        for (tagGridItem& cell : m_lstItems[r].vctItem)
            StepCell(cell, m_aHighlight);
}

void TGPMultiColReportControl::OnFlashTimer() {
    Thread().check();
    FlushColor();
    SetDraw(eDrawAction::daAll);
    RedrawNow(true);
}

void TGPMultiColReportControl::Draw(gfx::Canvas& dc, gfx::Rect&, gfx::Rect&) {
    EnsureTimer();
    gfx::ScopedClip clip(dc, FControlRect);
    dc.fillRect(FControlRect, DefBkgnd());
    gfx::Rect rc;
    DrawMultiItems(dc, rc);
}

void TGPMultiColReportControl::DrawMini(gfx::Canvas& dc, const gfx::Rect&, gfx::Rect& rcUpdate) {
    gfx::ScopedClip clip(dc, FControlRect);
    DrawMultiItems(dc, rcUpdate);
    if (!rcUpdate.isEmpty())
        rcUpdate.right = FControlRect.right;
    if (FParent)
        FParent->SetHasPaintedBkgnd(false);
}

void TGPMultiColReportControl::DrawMultiItems(gfx::Canvas& dc, gfx::Rect& rcUpdate) {
    const int y0 = FControlRect.top + GetColumnHeight();
    const int p = GetPageItemCount();
    // This also keeps a p of zero out of the divisions below.
    if (Count() == 0 || p <= 0) {
        const gfx::Rect body{FControlRect.left, y0, FControlRect.right, FControlRect.bottom};
        dc.fillRect(body, DefBkgnd());
        gfx::unionRect(rcUpdate, rcUpdate, body);
        return;
    }
    int first = 0, last = 0;
    GetVisibleRows(first, last);
    const int lastRow = std::min(Count() - 1, first + p * m_nColCount - 1);
    const int lastID = ColumnCount() - 1;
    const int count = m_vctColumnOrder.Count();
    int lastCellRight = FControlRect.left;
    bool walkedAll = true;
    const int locked = std::max(FLockedCol, 0);
    for (int pos = locked + HPos(); pos < count; ++pos) {
        PGridColumn col = GetColByOrder(pos);
        if (col->nLeft > FControlRect.right) {
            walkedAll = false;
            break;
        }
        if (col->bHide)
            continue;
        int y = y0;
        for (int i = first; i <= lastRow; ++i) {
            // Rows fill one group downwards before the next, and y restarts at each group's top.
            // With first 5 and p 10, row 27 is 22 rows on, so it lands in group 2, third from the
            // top.
            const int g = (i - first) / p;
            if ((i - first) % p == 0)
                y = y0;
            gfx::Rect rc{col->nLeft + GroupOffset(g), y, 0, y + m_nItemHeight};
            rc.right = rc.left + col->nWidth + (static_cast<int>(col->dwID) == lastID ? LastColumnExtra() : 0);
            tagGridRow& row = m_lstItems[i];
            PGridItem cell = row.vctItem.GetItemPtr(static_cast<int>(col->dwID));
            if (cell) {
                if (row.bSeparate && i != 0) {
                    DrawHorzLine(dc, y, rc.left, rc.right, SchemePen("HQC_DOTLINE"));
                    // Keeps DrawItem from painting over the line.
                    rc.top += 1;
                }
                DrawItem(dc, rc, cell, i, pos, col);
            }
            lastCellRight = rc.right;
            y += m_nItemHeight;
        }
    }
    const int rowsShown = lastRow - first + 1;
    const int bandBottom = y0 + std::min(p, rowsShown) * m_nItemHeight;
    gfx::unionRect(rcUpdate, rcUpdate, {FControlRect.left, y0, FControlRect.right, bandBottom});
    if (walkedAll && lastCellRight < FControlRect.right)
        dc.fillRect({lastCellRight, y0, FControlRect.right, bandBottom}, DefBkgnd());
    if (last == Count() - 1) {
        const int lastGroup = (lastRow - first) / p;
        const int lastBottom = y0 + ((lastRow - first) % p + 1) * m_nItemHeight;
        const int left = FillBelowFullWidth() ? FControlRect.left : FControlRect.left + GroupOffset(lastGroup);
        if (lastBottom < FControlRect.bottom)
            dc.fillRect({left, lastBottom, FControlRect.right, FControlRect.bottom}, DefBkgnd());
        rcUpdate.bottom = FControlRect.bottom;
    }
    // The dividers come last: the last column widens by LastColumnExtra over the gap, and its
    // cells would cover a line drawn before them.
    gfx::ScopedPen pen(dc, SchemePen("HQC_BORDER"));
    for (int e = 1; e < m_nColCount; ++e) {
        const int x = DividerX(e);
        dc.moveTo({x, FControlRect.top});
        dc.lineTo({x, FControlRect.bottom});
    }
}

void TGPMultiColReportControl::OnVScroll(TGPVirtualControl* Sender, eScrollEventType EventType, int nPos) {
    // A true answer ends the event here, with no repaint and no OnEndVScroll.
    if (OnBeforeVScroll && OnBeforeVScroll(Sender, EventType, nPos))
        return;
    auto endEvent = [&] {
        if (OnEndVScroll)
            OnEndVScroll(Sender);
    };
    if (!ScrollOptimize) {
        RedrawNow(false);
        endEvent();
        return;
    }
    switch (EventType) {
        case eScrollEventType::sePageUp:
        case eScrollEventType::sePageDown:
            KeepCurSelInView();
            endEvent();
            RedrawNow(false);
            return;
        case eScrollEventType::seHome:
        case eScrollEventType::seEnd: {
            int first = 0, last = 0;
            GetVisibleRows(first, last);
            SetCurSelNoRefresh(EventType == eScrollEventType::seHome ? first : last);
            RedrawNow(false);
            endEvent();
            return;
        }
        case eScrollEventType::seScroll:
            if (std::abs(nPos - VPos()) > (m_sbrVert ? m_sbrVert->Page() : 0)) {
                RedrawNow(false);
                return;
            }
            RedrawNow(false);
            break;
        case eScrollEventType::seLineUp:
        case eScrollEventType::seLineDown:
        case eScrollEventType::seTrackPos:
            RedrawNow(false);
            break;
        default:
            break;
    }
    endEvent();
}

}  // namespace widgets
