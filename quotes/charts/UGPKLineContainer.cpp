/*
 * Lays out the panes of one candlestick chart, paints its date axis and routes dragging, focus and
 * line hit tests to the panes. OnGlyphChange finds the price pane among the children; the axis
 * marks, the drag and the cross-hair range work through that pointer and fall back when it is
 * null. Indicator panes are looked up afresh from the children, and the focus is held as an ID,
 * not a pointer. The panes' button handlers call RecollectAllLines before they search the list it
 * builds.
 */
#include "quotes/charts/UGPKLineContainer.h"

#include "quotes/charts/ChartDock.h"
#include "quotes/charts/IndexPixelData.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/indicators/UIndexMgr.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::charts {

namespace {

// A missing colour manager or an unknown key gives colour 0, so painting needs no null test of its
// own.
gfx::Color SchemeColor(const widgets::TColorMgrEx* scheme, const char* key) {
    const gfx::Color* slot = scheme ? scheme->colorSlot(key) : nullptr;
    return slot ? *slot : 0;
}

}  // namespace

TGPKLineContainer::TGPKLineContainer() { ShowLeftInfoBox = false; }

// Clears the pointer before the search, so a price pane that has left the children is not kept.
// With several price panes the last child wins.
void TGPKLineContainer::OnGlyphChange() {
    Thread().check();
    TMouseTrackContainer::OnGlyphChange();
    m_gpKLine = nullptr;
    for (TGraphicsObject* c : Children())
        if (auto* k = dynamic_cast<TGPKLine*>(c))
            m_gpKLine = k;
    SetDefKLineIndexFocus();
}

// Follows child order and includes hidden panes; callers that care test GetVisible themselves.
std::vector<TGPKLineIndex*> TGPKLineContainer::IndexPaneList() const {
    std::vector<TGPKLineIndex*> out;
    for (TGraphicsObject* c : Children())
        if (auto* p = dynamic_cast<TGPKLineIndex*>(c))
            out.push_back(p);
    return out;
}

// The container keeps no copy: PaintBkgnd reads the source back from the price pane. A pane that
// joins after this call is not given the source here.
void TGPKLineContainer::SetSource(IKLineDataSource* s) {
    Thread().check();
    for (TGraphicsObject* c : Children())
        if (auto* p = dynamic_cast<TGPKLineBase*>(c))
            p->SetSource(s);
}

void TGPKLineContainer::RelayOut(bool bFireSizeChange) {
    // The panes a layout made took their kinds before they joined: the
    // focus is found once they are laid out.
    SetDefKLineIndexFocus();
    gfx::Rect r = GetClientRect();
    const std::vector<TGraphicsObject*> client = DockEdgeChildren(Children(), r);
    int visible = 0;
    for (TGraphicsObject* c : client)
        visible += c->GetVisible() ? 1 : 0;
    // A lone visible pane takes all of r without touching its InitHeight, so the height it brings
    // to a later stacking is unchanged.
    if (visible == 1) {
        for (TGraphicsObject* c : client)
            if (c->GetVisible())
                c->SetControlRect(r, false);
    } else if (visible > 1) {
        // Hidden panes get an entry too, which keeps panes[i] matched to client[i] in the
        // write-back below.
        std::vector<TStackedPane> panes;
        for (TGraphicsObject* c : client)
            panes.push_back({c->GetVisible(), c->InitHeight(), 0, 0});
        if (StackPanes(panes, r.top, r.height()))
            for (std::size_t i = 0; i < client.size(); ++i) {
                // The height is stored back so that the next layout starts from the result of this
                // one. When StackPanes returns false, heights and rectangles stay as they were.
                client[i]->SetInitHeight(panes[i].InitialHeight);
                client[i]->SetControlRect({r.left, panes[i].Top, r.right, panes[i].Top + panes[i].Height}, false);
            }
    }
    for (TGraphicsObject* c : Children()) {
        if (!c->GetVisible() || c->GPType() == 2)
            continue;
        c->SetLayouted(true);
        if (auto* k = dynamic_cast<widgets::TContainerObject*>(c)) {
            k->RelayOut(bFireSizeChange);
        } else if (c->VisibleAndNotShow()) {
            // Cleared before the call, so the deferred show runs once and not again at the next
            // layout.
            c->SetVisibleAndNotShow(false);
            c->_OnInnerShow();
        }
        // Comes after the rectangles are set, because panes derive their clip regions from Width()
        // and Height() in OnSizeChange.
        if (bFireSizeChange)
            c->OnSizeChange();
    }
}

gfx::Rect TGPKLineContainer::GetMouseTrackRange() const {
    gfx::Rect r = TMouseTrackContainer::GetMouseTrackRange();
    // With the default offset of 28, a price pane whose top is at 100 lets the cross-hair start at
    // 128.
    if (m_gpKLine)
        r.top = m_gpKLine->GetControlRect().top + m_nKLineIndexHighestTopOffest;
    return r;
}

void TGPKLineContainer::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    const gfx::CanvasState saved = dc.saveState();
    dc.setPen(gfx::Pen::solid(SchemeColor(ColorMgr(), "HQC_BORDER"), m_nBorderWidth));
    dc.setBrush(gfx::Brush::solid(SchemeColor(ColorMgr(), "HQC_SHRINKARROW_COLOR")));
    dc.rectangle({rcRect.left - 1, rcRect.top, rcRect.right, rcRect.bottom + 1});
    dc.setTextColor(SchemeColor(ColorMgr(), "HQC_KLINE_GRADUATION_TEXT"));
    IKLineDataSource* src = m_gpKLine ? m_gpKLine->Source() : nullptr;
    // Tested after the rectangle is drawn, so a chart without bars still gets its frame and fill,
    // only no marks.
    if (!src || src->BarCount() == 0 || m_gpKLine->KLineData().empty()) {
        dc.restoreState(saved);
        return;
    }
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(m_nTextFont))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    // The pane's columns in this container's painting coordinates.
    const int dx = m_gpKLine->GetControlRect().left - GetControlRect().left;
    const int cycle = m_gpKLine->CycleType();
    // Cycles 1120 to 1123 pass the narrower width, by default 38 + 10 = 48; other cycles pass 80.
    const bool day = cycle >= 1120 && cycle <= 1123;
    const std::vector<TAxisMark>& marks =
        m_gpKLine->AxisMarks(day, day ? m_iKLine_DrawText_MinWidth + 10 : m_iKLine_DrawText_MaxWidth, dx);
    for (const TAxisMark& m : marks) {
        dc.moveTo({m.X, rcRect.top});
        // A mark without text is a 4-pixel tick; one with text is a line through the whole strip,
        // its label starting 2 pixels to the right.
        dc.lineTo({m.X, m.Text.empty() ? rcRect.top + 4 : rcRect.bottom});
        if (!m.Text.empty())
            dc.textOut(m.X + 2, rcRect.top + 1, m.Text);
    }
    dc.restoreState(saved);
}

// While the price pane shows its graduation, the strip is the bottom kTrackBarHeight pixels of
// that pane, converted to client coordinates; otherwise the base class places it.
gfx::Rect TGPKLineContainer::GetBottomTrackBarRect() const {
    if (!m_gpKLine)
        return {0, 0, 0, 0};
    if (m_gpKLine->ShowGraduation()) {
        const gfx::Rect p = WindowRect2ClientRect(m_gpKLine->GetControlRect());
        return {p.left, p.bottom - kTrackBarHeight, p.right, p.bottom};
    }
    return TMouseTrackContainer::GetBottomTrackBarRect();
}

bool TGPKLineContainer::IsInBottomTrackBar(gfx::Point pt) const {
    if (!m_gpKLine)
        return false;
    // A graduation in the price pane makes the strip draggable even with ShowBottomTrackBar off.
    if (m_gpKLine->ShowGraduation() || ShowBottomTrackBar)
        return GetBottomTrackBarRect().contains(pt);
    return false;
}

void TGPKLineContainer::OnBottomTrackStart() {
    if (m_gpKLine)
        m_drag.OnBottomTrackStart(m_gpKLine->GetVCKLine());
}

void TGPKLineContainer::OnBottomTrackMove(int startX, int currentX) {
    if (!m_gpKLine)
        return;
    // Repaints only when the drag reports a change; true means the view moves without
    // recalculating.
    if (m_drag.OnBottomTrackMove(m_gpKLine->GetVCKLine(), startX, currentX))
        m_gpKLine->Refresh(true);
}

widgets::IKLineChart* TGPKLineContainer::KLineChart() { return m_gpKLine; }

// Matching by ID on each call gives null, not a stale pointer, once the focused pane has left the
// children.
widgets::IIndicatorPane* TGPKLineContainer::FocusedIndexPane() {
    for (TGPKLineIndex* p : IndexPaneList())
        if (p->ID() == FFocusedKLineIndexID)
            return p;
    return nullptr;
}

std::vector<widgets::IIndicatorPane*> TGPKLineContainer::IndexPanes() {
    std::vector<widgets::IIndicatorPane*> out;
    for (TGPKLineIndex* p : IndexPaneList())
        out.push_back(p);
    return out;
}

void TGPKLineContainer::SetDefKLineIndexFocus() {
    Thread().check();
    std::vector<TIndexPaneInfo> info;
    for (TGPKLineIndex* p : IndexPaneList())
        info.push_back({p->ID(), p->GetVisible(), p->IndexType()});
    SetFocusedKLineIndexID(DefaultIndexFocus(info, FFocusedKLineIndexID));
}

void TGPKLineContainer::SetFocusedKLineIndexID(std::uint32_t v) {
    Thread().check();
    if (v == FFocusedKLineIndexID)
        return;
    // The old ID is kept so that both panes, the one losing the focus and the one gaining it,
    // repaint their backgrounds; the others are left alone.
    const std::uint32_t old = FFocusedKLineIndexID;
    FFocusedKLineIndexID = v;
    for (TGPKLineIndex* p : IndexPaneList())
        if (p->ID() == old || p->ID() == v) {
            p->SetHasPaintedBkgnd(false);
            p->Invalidate(false);
        }
}

void TGPKLineContainer::CloseIndexPane(TGPKLineIndex* pane) {
    Thread().check();
    if (!pane)
        return;
    // Hiding comes first, since both the choice of focus and the layout read GetVisible. The pane
    // stays a child and is not destroyed.
    pane->SetVisible(false);
    SetDefKLineIndexFocus();
    RelayOut(true);
    InvalidateAllKLines();
}

// Holds borrowed pointers, so the list is rebuilt at each button press. Order matters:
// SelectChartLineAt takes the first hit, so candles win over the averages pushed after them.
void TGPKLineContainer::RecollectAllLines() {
    m_AllchildLines.clear();
    for (TGraphicsObject* c : Children()) {
        if (auto* k = dynamic_cast<TGPKLine*>(c)) {
            if (k->CandleLine())
                m_AllchildLines.push_back({k->ID(), k->CandleLine()});
            for (widgets::TLine* ma : k->MAHitLines())
                m_AllchildLines.push_back({k->ID(), ma});
        } else if (auto* p = dynamic_cast<TGPKLineIndex*>(c)) {
            // A pane without an item adds nothing, and empty slots are skipped because
            // SelectChartLineAt dereferences the lines it finds.
            if (widgets::TIndexItem* it = p->Item())
                for (int i = 0; i < it->m_lineMgr.LineCount(); ++i)
                    if (widgets::TLine* l = it->m_lineMgr.GetLineByOrder(i))
                        m_AllchildLines.push_back({p->ID(), l});
        }
    }
}

void TGPKLineContainer::InvalidateAllKLines() {
    for (TGraphicsObject* c : Children()) {
        // Invalidate alone could show the kept background again; clearing the flag has it painted
        // anew.
        c->SetHasPaintedBkgnd(false);
        c->Invalidate(false);
    }
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

void TGPKLineContainer::SetRightBoxContent(const std::string& v) {
    Thread().check();
    if (v == FRightBoxContent)
        return;
    FRightBoxContent = v;
    // A left of -1 marks a box that is not shown: the text is only stored, and
    // OnGetRightInfoBoxContent supplies it at the next drawing.
    if (RightInfoRect().left != -1)
        InvalidateControlRect(RightInfoRect(), false);
}

void TGPKLineContainer::SetBottomBoxContent(const std::string& v) {
    Thread().check();
    if (v == FBottomBoxContent)
        return;
    FBottomBoxContent = v;
    if (BottomInfoRect().left != -1)
        InvalidateControlRect(BottomInfoRect(), false);
}

}  // namespace quotes::charts
