/*
 * Finds the intraday chart among the container's children and uses it for layout, cross-hair boxes
 * and the time labels. OnGlyphChange refreshes the cached chart pointer, which colour lookup, the
 * bottom info text, the info box placement and painting all read. Each of them copes with a null
 * pointer, so the container also works with no chart in it. RelayOut sets the children's
 * rectangles, and painting later reads the chart's rectangle and its computed scale to put labels
 * over the chart's columns.
 */
#include "quotes/charts/minute/UGPMinuteMain.h"

#include "quotes/charts/ChartDock.h"
#include "quotes/charts/minute/MinuteContainerLogic.h"
#include "quotes/charts/minute/MinuteTimeLabels.h"
#include "quotes/charts/minute/UGPMinute.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/uColorMgrEx.h"

#include <vector>

namespace quotes::charts {

TGPMinuteMain::TGPMinuteMain() {
    // The cross-hair shows once the chart is clicked.
    SetShowMouseTrack(false);
    SetShowMouseTrackLine(false);
    ShowBottomTrackBar = false;
}

// Looks for a colour manager in the container first, then the parent frame, then the chart. Only a
// missing manager moves the search on: a key the chosen manager lacks gives colour 0.
gfx::Color TGPMinuteMain::Scheme(const char* AKey) const {
    widgets::TColorMgrEx* scheme = ColorMgr();
    if (!scheme && ParentFrame())
        scheme = ParentFrame()->GetColorMgr();
    if (!scheme && m_gpMinute)
        scheme = m_gpMinute->ColorMgr();
    const gfx::Color* slot = scheme ? scheme->colorSlot(AKey) : nullptr;
    return slot ? *slot : 0;
}

void TGPMinuteMain::OnGlyphChange() {
    Thread().check();
    TMouseTrackContainer::OnGlyphChange();
    // Cleared before the scan so that a chart no longer among the children is not kept. If several
    // children are charts, the last one wins.
    m_gpMinute = nullptr;
    for (TGraphicsObject* c : Children())
        if (auto* m = dynamic_cast<TGPMinute*>(c))
            m_gpMinute = m;
}

gfx::Rect TGPMinuteMain::GetMouseTrackRange() const {
    gfx::Rect r = TMouseTrackContainer::GetMouseTrackRange();
    r.top += m_nTopIndent;
    return r;
}

std::string TGPMinuteMain::OnGetBottomInfoBoxContent() {
    return m_gpMinute ? m_gpMinute->BottomInfoContent() : std::string();
}

void TGPMinuteMain::ReCalcInfoBoxRect(gfx::Point ptMouse) {
    // The chart's rectangle is converted to client coordinates for the box calculation; without a
    // chart it is empty and the graduation flag is false.
    const gfx::Rect chart = m_gpMinute ? WindowRect2ClientRect(m_gpMinute->GetControlRect()) : gfx::Rect{};
    const TMinuteInfoBoxes b =
        charts::ReCalcInfoBoxRect(TrackLocal(), ptMouse, m_gpMinute && m_gpMinute->ShowGraduation(), chart);
    m_rcLeftInfo = b.Left;
    m_rcRightInfo = b.Right;
    m_rcBottomInfo = b.Bottom;
}

void TGPMinuteMain::RelayOut(bool bFireSizeChange) {
    gfx::Rect r = GetClientRect();
    const std::vector<TGraphicsObject*> client = DockEdgeChildren(Children(), r);
    if (!client.empty()) {
        std::vector<TMinuteClientChild> kids;
        for (TGraphicsObject* c : client) {
            TMinuteClientChild k;
            k.Visible = c->GetVisible();
            k.InitWidth = c->InitWidth();
            k.InitHeight = c->InitHeight();
            kids.push_back(k);
        }
        LayOutMinuteMainClient(r, kids);
        for (std::size_t i = 0; i < client.size(); ++i) {
            client[i]->SetInitWidth(kids[i].InitWidth);
            client[i]->SetInitHeight(kids[i].InitHeight);
            // A visible child that was not placed keeps its earlier rectangle and layouted flag,
            // though its initial sizes are still written back. A hidden one takes the computed
            // rectangle and is marked as not laid out.
            if (kids[i].Placed || !client[i]->GetVisible()) {
                client[i]->SetControlRect(kids[i].Rect, false);
                client[i]->SetLayouted(kids[i].Placed);
            }
        }
    }
    for (TGraphicsObject* c : Children()) {
        if (!c->GetVisible() || c->GPType() == 2)
            continue;
        // A child placed for the first time is shown (its first show makes
        // what it keeps over the page, such as the chart's range panel).
        if (c->VisibleAndNotShow()) {
            c->SetVisibleAndNotShow(false);
            c->_OnInnerShow();
        }
        // Nested containers are laid out again even when no size change is to be fired; other
        // children hear of it only when bFireSizeChange is set.
        if (auto* box = dynamic_cast<TContainerObject*>(c); box && c->IsContainer())
            box->RelayOut(bFireSizeChange);
        else if (bFireSizeChange)
            c->OnSizeChange();
    }
}

void TGPMinuteMain::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    const gfx::Rect frameRect{rcRect.left - 1, rcRect.top, rcRect.right, rcRect.bottom + 1};
    dc.fillRect(frameRect, gfx::Brush::solid(Scheme("HQC_BACKGD")));
    {
        gfx::ScopedPen pen(dc, gfx::Pen::solid(Scheme("HQC_BORDER")));
        gfx::ScopedBrush none(dc, gfx::Brush::null());
        dc.rectangle(frameRect);
    }
    if (!m_gpMinute || !m_gpMinute->ScaleList() || m_gpMinute->Scale().Days.empty())
        return;
    const TScaleInfoList& list = *m_gpMinute->ScaleList();
    const gfx::Font* font = widgets::TGdiMgr::GetInstance().GetFont(m_nTextFont);
    gfx::ScopedFont scoped(dc, font ? *font : gfx::Font{});
    dc.setTextColor(Scheme("HQC_TEXT"));
    dc.setBkMode(gfx::BkMode::Transparent);
    // Measures with the font selected above, so the label layout must run while that font is still
    // selected.
    auto width = [&dc](std::string_view t) { return dc.textExtent(t).cx; };
    const TMinuteScaleResult& scale = m_gpMinute->Scale();
    // The chart's columns in the container's own coordinates.
    const int dx = m_gpMinute->GetControlRect().left - GetControlRect().left;
    std::vector<TTimeLabel> labels;
    if (scale.Days.size() == 1) {
        labels = LayoutDayTimeLabels(list, scale.Days[0].vcMinute, width);
    } else {
        std::vector<TTimeLabelDay> order;
        IMinuteDataSource* src = m_gpMinute->Source();
        // Days are handed over from the highest index down to 0: three days go in as 2, 1, 0, and
        // only the last entry has the d == 0 flag. The entries point into the chart's scale, so it
        // must stay unchanged until the layout returns.
        for (int d = static_cast<int>(scale.Days.size()) - 1; d >= 0; --d)
            order.push_back({&scale.Days[static_cast<std::size_t>(d)].vcMinute, src ? src->DayRecord(d).Date : 0,
                             m_gpMinute->DaySlot(d).DrawMiddleLine, d == 0});
        labels = LayoutMultiDayTimeLabels(list, order, width);
    }
    for (const TTimeLabel& l : labels) {
        // The box is filled before the text is drawn, otherwise it would cover the date.
        if (l.DateBox)
            dc.fillRect({l.X + dx, rcRect.top + 2, l.X + dx + l.Width, rcRect.bottom - 2},
                        gfx::Brush::solid(Scheme("HQC_SCALEBKGND")));
        dc.textOut(l.X + dx, rcRect.top + 1, l.Text);
    }
}

}  // namespace quotes::charts
