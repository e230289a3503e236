// The user drawing lines of an indicator pane: the price pane's drawing mode
// and tool work here too, the lines taking the price pane's bars across and
// the pane's values up, filed per security, cycle and indicator kind.

#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/KLineUserLineLayer.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/indicators/UIndexMgr.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

namespace quotes::charts {

namespace {

// The kinds an indicator pane does not place: the regression objects fit
// the closes of the price pane.
bool IndexPaneTool(int tool) { return tool != 0 && (tool < 10 || tool > 12); }

// The user-line menu's delete item.
constexpr int kTagDeleteLine = 9;

}  // namespace

void TGPKLineIndex::ShareUserLinesWithTwins() {
    // The other panes of this kind read the lines back from the file this
    // pane just wrote, so that none of them saves an older set over it.
    if (!m_pContainer)
        return;
    for (TGPKLineIndex* p : m_pContainer->IndexPaneList())
        if (p != this && p->FIndexType == FIndexType && p->m_userLines) {
            p->LoadUserLine();
            p->Refresh(true);
        }
}

TKLineIndexUserLineFactory& KLineIndexUserLineFactory() {
    static TKLineIndexUserLineFactory factory;
    return factory;
}

IKLineUserLineLayer* TGPKLineIndex::UserLines() {
    if (!m_userLines && KLineIndexUserLineFactory())
        m_userLines = KLineIndexUserLineFactory()(*this);
    return m_userLines.get();
}

gfx::Rect TGPKLineIndex::UserLineRect() const {
    const widgets::TIndexItem* it = Item();
    const int top = it ? it->HighestTopOffest : 16;
    return {0, top - 2, Width() - m_nGpKLine_Right_Indent - 1, Height()};
}

int TGPKLineIndex::BarAtX(int x) const {
    TGPKLine* price = PricePane();
    if (!price)
        return -1;
    // The two panes share their columns; their objects may start apart.
    return price->BarAtX(price->WindowPoint2ClientPoint(ClientPoint2WindowPoint({x, 0})).x);
}

double TGPKLineIndex::ValueAtY(int y) const { return m_vc.Window2Logic({0, y}).Y; }

void TGPKLineIndex::LoadUserLine() {
    TGPKLine* price = PricePane();
    IKLineUserLineLayer* lines = UserLines();
    if (!lines || !price)
        return;
    m_strLinesCode = m_src ? m_src->SecurityID() : std::string();
    m_nLinesCycle = price->CycleType();
    m_nLinesKind = FIndexType;
    lines->Load(m_strLinesCode, m_nLinesCycle);
}

bool TGPKLineIndex::UserLineButtonDown(gfx::Point ptMouse, bool r) {
    TGPKLine* price = PricePane();
    IKLineUserLineLayer* lines = UserLines();
    if (!price || !lines || !price->UI().UserDraw)
        return r;
    const gfx::Point pt = WindowPoint2ClientPoint(ptMouse);
    if (m_bSelectLine || !UserLineRect().contains(pt))
        return r;
    widgets::TGraphicsFrame* frame = ParentFrame();
    const gfx::Point screen = frame && frame->Host() ? frame->Host()->ClientToScreen(ptMouse) : ptMouse;
    const int tool = price->GetUserDrawType();
    const bool taken = lines->ButtonDown(pt, IndexPaneTool(tool) ? tool : 0, screen);
    if (taken && !lines->Drawing())
        ShareUserLinesWithTwins();  // a text mark is complete at once
    if (!taken && !IndexPaneTool(tool))
        price->SetUserDrawType(0, true);
    if (taken)
        SetBeginMouseBox(false);
    if (taken && frame) {
        // The line takes the mouse from the rubber band the frame began.
        frame->SetEnableMouseQuiver(!lines->Drawing());
        frame->SetInMouseOperator(false);
        frame->ReleaseCapture();
        frame->StoreLockUpdate(false);
        if (frame->Host())
            frame->Host()->ClipCursor(nullptr);
    }
    if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(frame))
        f->UpdateToolBarStatus();
    SetHasPaintedBkgnd(false);
    Invalidate(false);
    return taken || r;
}

bool TGPKLineIndex::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool r = TGPKLineBase::OnMouseMove(uFlags, ptMouse);
    const gfx::Point pt = WindowPoint2ClientPoint(ptMouse);
    if (m_userLines && m_userLines->Drawing()) {
        if (UserLineRect().contains(pt)) {
            m_userLines->MouseMove(pt);
            SetHasPaintedBkgnd(false);
            Invalidate(false);
        }
        return true;
    }
    // The right value box follows the cross-hair over the plot.
    if (PricePane() && m_src && m_rcGlyph.contains(pt) && !PricePane()->KLineData().empty()) {
        UpdateInfoContentByPoint(ptMouse);
        return true;
    }
    return r;
}

bool TGPKLineIndex::OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool r = TGPKLineBase::OnLButtonUp(uFlags, ptMouse);
    if (!m_userLines || !m_userLines->Drawing())
        return r;
    m_userLines->ButtonUp(WindowPoint2ClientPoint(ptMouse));
    ShareUserLinesWithTwins();
    if (TGPKLine* price = PricePane())
        price->SetUserDrawType(0, true);
    widgets::TGraphicsFrame* frame = ParentFrame();
    if (frame)
        frame->SetEnableMouseQuiver(true);
    if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(frame))
        f->UpdateToolBarStatus();
    SetHasPaintedBkgnd(false);
    Invalidate(false);
    return true;
}

bool TGPKLineIndex::UserLineDoubleClick(gfx::Point ptMouse) {
    TGPKLine* price = PricePane();
    if (price && price->UI().UserDraw && m_userLines) {
        const gfx::Point pt = WindowPoint2ClientPoint(ptMouse);
        widgets::TGraphicsFrame* frame = ParentFrame();
        const gfx::Point screen = frame && frame->Host() ? frame->Host()->ClientToScreen(ptMouse) : ptMouse;
        if (UserLineRect().contains(pt) && m_userLines->EditTextAt(pt, screen)) {
            ShareUserLinesWithTwins();
            price->SetUserDrawType(0, true);
            SetHasPaintedBkgnd(false);
            Invalidate(false);
            return true;
        }
    }
    return false;
}

bool TGPKLineIndex::UserLineRightClick(gfx::Point ptMouse) {
    TGPKLine* price = PricePane();
    widgets::TGraphicsFrame* frame = ParentFrame();
    if (!price || !m_userLines || !frame || !frame->Host())
        return false;
    const gfx::Point pt = WindowPoint2ClientPoint(ptMouse);
    if (!UserLineRect().contains(pt) || !m_userLines->SelectAt(pt))
        return false;
    price->SetUserDrawType(0, true);
    SetHasPaintedBkgnd(false);
    Invalidate(false);
    std::vector<widgets::TMenuItem> menu(1);
    menu[0].Command = kTagDeleteLine;
    menu[0].Caption = "删除(&Delete)";
    if (frame->Host()->PopupMenu(menu, frame->Host()->CursorPos()) == kTagDeleteLine) {
        m_userLines->DeleteCurrent();
        ShareUserLinesWithTwins();
        SetHasPaintedBkgnd(false);
        Invalidate(false);
    }
    return true;
}

}  // namespace quotes::charts
