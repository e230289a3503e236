/*
 * Wraps a text into the rows of a grid with an attached scroll bar, and paints a waiting message
 * for a second small control. A new text and a new rectangle both lead to Rebuild, which wraps
 * with the current Measure and the owner's width and then makes one owner-drawn cell per line;
 * DrawRow paints from those cells. A changed font or colour therefore leaves the wrapping and the
 * cells' colours as they were until the next rebuild. The waiting control answers Draw by asking
 * for an immediate redraw and does its painting in DrawMini.
 */
#include "quotes/navigation/TextViewer.h"

#include "widgets/UGdiMgr.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/GraphicsObject.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::navigation {

namespace {

// The byte length of the UTF-8 character starting at s[i].
std::size_t CharLen(const std::string& s, std::size_t i) {
    // Needs i < s.size(). The lead byte decides: 0xE4 >> 4 is 14, so three bytes. A stray
    // continuation byte counts as one, and a sequence cut off by the end of the text is shortened,
    // so WrapText advances on every step and stays inside the string.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return std::min(n, s.size() - i);
}

}  // namespace

std::vector<std::string> WrapText(const std::string& AText, int ALimit,
                                  const std::function<int(const std::string&)>& AMeasure) {
    std::vector<std::string> lines;
    std::string run;
    std::size_t i = 0;
    while (i < AText.size()) {
        const std::size_t n = CharLen(AText, i);
        if (AText[i] == '\n') {
            lines.push_back(run);
            run.clear();
            i += n;
            if (i < AText.size()) {
                const std::size_t m = CharLen(AText, i);
                run = AText.substr(i, m);
                i += m;
            }
            continue;
        }
        // The run is measured before the character is added, so a line may pass the limit by one
        // character: at limit 3 with unit widths, "abcd" ends only when "e" is read.
        if (AMeasure(run) > ALimit) {
            lines.push_back(run);
            run.clear();
        }
        run += AText.substr(i, n);
        i += n;
    }
    if (!AText.empty())
        lines.push_back(run);
    return lines;
}

TGPTextViewer::TGPTextViewer(widgets::TGraphicsObject* AOwner)
    : TGPReportControl(AOwner), m_sbrVert(new widgets::TGPVertScrollBar(AOwner)) {
    ShowCurSel = false;
    SetShowHeader(false);
    ShowGridVertLine = false;
    ShowGridHorzLine = false;
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(7))
        FFont = *f;
    if (widgets::TColorMgrEx* cm = AOwner ? AOwner->ColorMgr() : nullptr)
        FForeColor = cm->GetColor("TEXT");
    InsertColumn(0, 0, "Content", 0, 120, -1, "", false, nullptr, false, false, true);
    OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, widgets::PGridItem item, int, int, widgets::PGridColumn) {
        DrawRow(dc, rc, item);
    };
    m_sbrVert->SetVisible(true);
    AssociateVScroll(m_sbrVert);
    // Reads FFont at call time, so a later SetFont counts from the next wrap. Without a parent,
    // frame, host or canvas the width is 0, and a limit of 0 or more then breaks no line.
    Measure = [this](const std::string& s) {
        widgets::TGraphicsFrame* f = FParent ? FParent->ParentFrame() : nullptr;
        gfx::Canvas* dc = f && f->Host() ? f->Host()->WindowDC() : nullptr;
        if (!dc)
            return 0;
        gfx::ScopedFont font(*dc, FFont);
        return dc->textExtent(s).cx;
    };
}

// Taken from the owner's width, not this control's rectangle: an owner 300 wide gives 271.
int TGPTextViewer::LineLimit() const { return (FParent ? FParent->Width() : 0) - 11 - 18; }

void TGPTextViewer::Rebuild() {
    m_lstStrings = WrapText(FText, LineLimit(), Measure);
    Clear();
    for (const std::string& line : m_lstStrings) {
        widgets::PGridRow row = AppendItem();
        if (!row || row->vctItem.Count() == 0)
            continue;
        widgets::tagGridItem& cell = row->vctItem[0];
        cell.crText = FForeColor;
        cell.strText = line;
        cell.dwTextAlign = 0;
        cell.bOwnerDraw = true;
    }
}

void TGPTextViewer::SetText(const std::string& Value) {
    m_thread.check();
    FText = Value;
    Rebuild();
    Refresh();
}

// Returns the bar to position 0; Layout then sets the final rectangles. For {0, 0, 200, 100} the
// grid ends at {2, 2, 188, 99} and the bar at {188, 2, 199, 99}.
void TGPTextViewer::SetReportRect(const gfx::Rect& ARect) {
    SetRect({ARect.left, ARect.top, ARect.right - 1, ARect.bottom});
    m_sbrVert->SetRect({ARect.right - 12, ARect.top + 1, ARect.right - 1, ARect.bottom - 1});
    m_sbrVert->SetPos(0);
    Layout(ARect);
}

void TGPTextViewer::Layout(const gfx::Rect& R) {
    SetRect({R.left + 2, R.top + 2, R.right - 12, R.bottom - 1});
    if (widgets::PGridColumn col = GetColByID(0))
        col->nWidth = R.right - 12 - (R.left + 2);
    RecalcColumnsLeft();
    m_sbrVert->SetRect({R.right - 12, R.top + 2, R.right - 1, R.bottom - 1});
    LockUpdate();
    Rebuild();
    Refresh();
    UnlockUpdate(true);
}

void TGPTextViewer::DrawRow(gfx::Canvas& dc, gfx::Rect& rcItem, widgets::PGridItem pItem) {
    widgets::TColorMgrEx* cm = FParent ? FParent->ColorMgr() : nullptr;
    dc.fillSolid(rcItem, cm ? cm->GetColor("BACKGD") : 0);
    if (!pItem)
        return;
    gfx::ScopedFont font(dc, FFont);
    dc.setTextColor(pItem->crText);
    dc.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect r = rcItem;
    // Not clipped, because a wrapped line may be one character wider than the limit.
    dc.drawText(pItem->strText, r, gfx::DT_LEFT | gfx::DT_TOP | gfx::DT_SINGLELINE | gfx::DT_NOCLIP);
}

int TGPProgressBarCtrl::StepIt() {
    RedrawNow(true);
    return m_iPos;
}

void TGPProgressBarCtrl::Draw(gfx::Canvas&, gfx::Rect&, gfx::Rect&) { StepIt(); }

void TGPProgressBarCtrl::DrawMini(gfx::Canvas& dc, const gfx::Rect& rcAbsRect, gfx::Rect& rcUpdate) {
    TGPVirtualControl::DrawMini(dc, rcAbsRect, rcUpdate);
    DrawForWait(dc, Tips, FControlRect);
    rcUpdate = FControlRect;
}

void TGPProgressBarCtrl::DrawForWait(gfx::Canvas& dc, const std::string& AMessage, const gfx::Rect& rcAbsRect) {
    widgets::TColorMgrEx* cm = FParent ? FParent->ColorMgr() : nullptr;
    const gfx::Color bk = cm ? cm->GetColor("BACKGD") : 0;
    dc.fillSolid(rcAbsRect, bk);
    if (!AMessage.empty()) {
        dc.setPen(gfx::Pen::solid(cm ? cm->GetColor("BORDER") : 0));
        dc.setBrush(gfx::Brush::solid(bk));
        if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(18))
            dc.setFont(*f);
        dc.setTextColor(gfx::rgb(255, 255, 255));
        dc.setBkMode(gfx::BkMode::Transparent);
        // The message starts 15 below the middle: in a rectangle from 0 to 40 that is 35, and
        // without clipping the text may run past the bottom edge.
        const int mid = (rcAbsRect.top + rcAbsRect.bottom) / 2;
        gfx::Rect r{rcAbsRect.left, mid + 15, rcAbsRect.right - 2, rcAbsRect.bottom};
        dc.drawText(AMessage, r, gfx::DT_CENTER | gfx::DT_TOP | gfx::DT_SINGLELINE | gfx::DT_NOCLIP);
    }
    if (FParent)
        FParent->SetHasPaintedBkgnd(false);
}

}  // namespace quotes::navigation
