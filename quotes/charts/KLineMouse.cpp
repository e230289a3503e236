// The price pane's mouse and keys: the cross-hair by mouse or arrow keys,
// zooming by keys, wheel and track box, the page-switching double click and
// Enter, and the range band's edges.

#include "hqcalc/QuoteValues.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/MinuteHisDateTarget.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <algorithm>
#include <cmath>

namespace quotes::charts {

namespace {

// Turns mouse and key input into cross-hair moves, zooming, page messages and edits of the range
// band. Two coordinate systems meet here: mouse points arrive in window coordinates, while bar
// columns, price rows and drawn lines use the pane's client coordinates. Bars are also counted in
// two ways, as columns of the visible part in m_data and as positions in the whole series, with
// StartCycle as the difference. The mouse and the arrow keys share one cross-hair, and KeyTrack
// with LastTrackCycle tells which of them holds it and where. A band drag or line drawing begun on
// button down takes the mouse from the frame, and button up must hand it back.
enum TKey : std::uint16_t {
    kKeyEnter = 13,
    kKeyEsc = 27,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyInsert = 45,
    kKeyDelete = 46,
    kKeyEquals = 187,
    kKeyBackQuote = 192,
};

// The plot starts this far below the pane's top (the info line).
constexpr int kPlotTopIndent = 26;
// How near an edge of the range band a press grabs it.
constexpr int kBandGrip = 3;

// The history minute charts associated with the pane show the day under its
// cross-hair (nothing before the cross-hair has met a bar).
void HandDateToMinuteFixHis(const widgets::THQBaseWidget& pane, int date, int today) {
    if (date == 0)
        return;
    const auto charts = pane.GetAssocWidget("TGPMinuteFixHis");
    if (!charts)
        return;
    // Associated widgets that do not implement the target interface are passed over.
    for (widgets::THQBaseWidget* w : *charts)
        if (auto* target = dynamic_cast<IMinuteHisDateTarget*>(w))
            target->ShowMinuteHisDate(date, today);
}

}  // namespace

// Dialogs set on this pane win over the process-wide ones. The result is null if neither is set.
IKLineDialogs* TGPKLine::Dialogs() const { return m_ui.Dialogs ? m_ui.Dialogs : KLineDialogs(); }

// The pane's own listener hears of the message before it is posted to the frame.
void TGPKLine::PostPageMessage(std::uint32_t msg) {
    if (m_ui.OnPostMessage)
        m_ui.OnPostMessage(msg);
    PostFrameMessage(msg);
}

// Rounds to the nearest column and returns a position in the whole series. With the first column
// at 10, a pitch of 8 and StartCycle 100, x = 35 gives 3 columns and so bar 103. The result is not
// limited to existing bars, so callers must check or clamp it; -1 also stands for no data.
int TGPKLine::BarAtX(int x) const {
    if (m_data.empty() || m_vcKLine.Pitch() <= 0)
        return -1;
    const long d = std::lround((x - m_data.front().XPos) / m_vcKLine.Pitch());
    return m_vcKLine.StartCycle() + static_cast<int>(d);
}

double TGPKLine::ValueAtY(int y) const { return m_axis.ValueAtRow(y); }

// Given in window coordinates, to be compared with the raw mouse point; UserDrawRect below is in
// client coordinates. Mixing the two would shift the hit area by the pane's position.
gfx::Rect TGPKLine::GetValidMouseTrackBoxRange() const {
    gfx::Rect r = GetControlRect();
    r.top += kPlotTopIndent;
    r.right -= m_nGpKLine_Right_Indent + 1;
    return r;
}

gfx::Rect TGPKLine::UserDrawRect() const {
    const gfx::Rect r{0, 0, Width(), Height()};
    return {r.left, r.top + kPlotTopIndent, r.right - m_nGpKLine_Right_Indent - 1, m_rcGlyph.bottom};
}

// ---- cross-hair ----

void TGPKLine::TrackCursor(gfx::Point pt) {
    if (!DataValid() || m_data.empty())
        return;
    const gfx::Point frame = ClientPoint2WindowPoint(pt);
    if (m_pContainer && m_pContainer->GetMouseTrackRange().contains(frame) && GetControlRect().contains(frame)) {
        const int n = m_src->BarCount();
        const int b = BarAtX(pt.x);
        UpdateInfoText(b, true);
        if (b >= 0) {
            const bool code = !m_src->SecurityID().empty();
            gfx::Rect plot = m_rcGlyph;
            plot.top += kPlotTopIndent;
            // The price box is filled only over the plot itself; over the info line, or without a
            // security, it is emptied.
            m_pContainer->SetRightBoxContent(code && plot.contains(pt) ? FormatPrice(ValueAtY(pt.y)) : std::string());
            // The pointer may stand right of the newest bar, so the date comes from the last bar
            // then: with 200 bars, b = 205 reads bar 199.
            const int bar = std::min(b, n - 1);
            // Remembered because the minute charts get the date later, on button up or key up.
            m_ui.LastDate = m_src->BarDate(bar);
            m_pContainer->SetBottomBoxContent(
                code ? KLineCycleDateText(FCycleType, m_src->BarDate(bar), m_src->BarTime(bar)) : std::string());
        }
    } else if (m_pContainer) {
        UpdateInfoText(-1, true);
    }
}

// The first key press only brings up the cross-hair, at the last visible bar for left and the
// first for right. Later presses move it by n columns and scroll the view at its edges.
void TGPKLine::MoveTrackCursor(bool bLeft, int n) {
    if (!m_pContainer || !DataValid() || m_data.empty())
        return;
    // Puts the cross-hair on the close of a visible column. The index counts columns, so
    // StartCycle is added before the series is read.
    auto place = [this](int idx) {
        const int viewed = static_cast<int>(m_data.size());
        if (idx < 0 || idx >= viewed)
            return;
        m_ui.LastTrackCycle = idx;
        const int bar = m_vcKLine.StartCycle() + idx;
        const auto close = m_src->Series(kItemClose);
        // The close series may be shorter than the visible columns; such a column is remembered
        // but gets no price or date.
        if (bar >= static_cast<int>(close.size()))
            return;
        const double c = close[static_cast<std::size_t>(bar)];
        const gfx::Point pt{m_data[static_cast<std::size_t>(idx)].XPos, m_axis.RowOf(c)};
        m_pContainer->SetRightBoxContent(FormatPrice(c));
        m_pContainer->SetBottomBoxContent(KLineCycleDateText(FCycleType, m_src->BarDate(bar), m_src->BarTime(bar)));
        m_ui.LastDate = m_src->BarDate(bar);
        m_pContainer->SetMouseTrackLinePos(ClientPoint2WindowPoint(pt));
        UpdateInfoText(bar, true);
    };
    if (m_ui.KeyTrack && m_pContainer->ShowMouseTrackLine()) {
        if (!m_pContainer->ShowMouseTrack())
            m_pContainer->SetShowMouseTrack(true);
        int idx = m_ui.LastTrackCycle;
        // No column is known, for instance after a zoom, though the keyboard still holds the
        // cross-hair. It is worked out from the cross-hair's last point, taken from the
        // container's coordinates to this pane's.
        if (idx == -1) {
            const gfx::Point local =
                WindowPoint2ClientPoint(m_pContainer->ClientPoint2WindowPoint(m_pContainer->PointTrack()));
            idx = std::clamp(BarAtX(local.x) - m_vcKLine.StartCycle(), 0, static_cast<int>(m_data.size()) - 1);
        }
        idx += bLeft ? -n : n;
        bool scrolled = false;
        // Past an edge the index stays on the edge column and the view moves by the full step.
        // From column 2, five steps left give -3, so the index becomes 0 and the origin is shifted
        // by 5.
        if (idx < 0) {
            idx = 0;
            scrolled = m_vcKLine.OffsetKLineXOrg(n);
        } else if (idx > static_cast<int>(m_data.size()) - 1) {
            idx = static_cast<int>(m_data.size()) - 1;
            scrolled = m_vcKLine.OffsetKLineXOrg(-n);
        }
        // Refreshing comes before placing, since place reads the columns of the new view. Their
        // number may have changed, hence the second limit on the index.
        if (scrolled) {
            Refresh(true);
            idx = std::min(idx, static_cast<int>(m_data.size()) - 1);
        }
        place(idx);
    } else {
        m_ui.KeyTrack = true;
        m_pContainer->SetShowMouseTrack(true);
        m_pContainer->SetShowMouseTrackLine(true);
        place(bLeft ? static_cast<int>(m_data.size()) - 1 : 0);
    }
    RepaintChip();
}

void TGPKLine::RepaintChip() {
    // The distribution ends at the keyboard cross-hair's bar.
    if (!m_ui.ShowChip)
        return;
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

// Resets the key state too, so that the next arrow key brings the cross-hair up afresh instead of
// moving from an old column.
void TGPKLine::HideTrackCursor() {
    if (m_pContainer) {
        m_pContainer->SetShowMouseTrackLine(false);
        m_pContainer->SetShowMouseTrack(false);
    }
    m_ui.KeyTrack = false;
    m_ui.LastTrackCycle = -1;
    RepaintChip();
}

// ---- mouse ----

bool TGPKLine::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // Without valid data no bar can be looked up, but the addins still receive the move.
    if (!DataValid()) {
        m_lstKLineAddin.ForEach([&](TKLineAddin& a) { a.OnMouseMove(uFlags, ptMouse); });
        return true;
    }
    m_ui.MouseLast = ptMouse;
    TGPKLineBase::OnMouseMove(uFlags, ptMouse);
    const gfx::Point pt = WindowPoint2ClientPoint(ptMouse);
    if (m_ui.UserLines && m_ui.UserLines->Drawing()) {
        m_ui.UserLines->MouseMove(pt);
        SetHasPaintedBkgnd(false);
        Invalidate(false);
    }
    const gfx::Rect track = GetValidMouseTrackBoxRange();
    if (track.contains(ptMouse)) {
        if (m_ui.BandDragging) {
            const int bar = BarAtX(pt.x);
            // BarAtX may answer with a bar outside the series; the edge then stays at its last
            // valid place.
            if (bar >= 0 && bar < m_src->BarCount()) {
                m_ui.Band = DragBandEdge(m_ui.Band, bar);
                ShowAreaPanel();
                Refresh(true);
            }
        } else if (m_ui.BandShown && ParentFrame()) {
            // Asks ColumnOf for bar + 1, just as OnLButtonDown does. The two must stay alike, or
            // the resize cursor would show where a press does not grab the edge.
            const auto x = [this](int bar) { return m_vcKLine.ColumnOf(bar + 1); };
            if (BandEdgeAt(pt.x, x(m_ui.Band.Start), x(m_ui.Band.End)) != TBandEdges::TSide::None)
                ParentFrame()->SetScreenCursor(widgets::TCursor::crSizeWE);
        }
        if (m_pContainer) {
            const bool was = m_ui.KeyTrack;
            // A mouse move inside the range takes the cross-hair over from the keyboard, so the
            // next arrow key starts again from an end of the view.
            m_ui.KeyTrack = false;
            m_ui.LastTrackCycle = -1;
            if (was) {
                m_pContainer->SetShowMouseTrackLine(true);
                RepaintChip();
            }
        }
    }
    // Called outside the range as well, since this is what resets the info line when the pointer
    // leaves.
    TrackCursor(pt);
    m_lstKLineAddin.ForEach([&](TKLineAddin& a) { a.OnMouseMove(uFlags, ptMouse); });
    return true;
}

// Offers the press in order to the base's line selection, the area panel, the drawn lines, the
// band's edges and finally the addins. The first taker ends the chain.
bool TGPKLine::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // The lock is held only for the base call and must be released before the returns below.
    m_lockControls.Set(true);
    const bool r = TGPKLineBase::OnLButtonDown(uFlags, ptMouse);
    m_lockControls.Set(false);
    if (m_bSelectLine) {
        Refresh(true);
        return r;
    }
    widgets::TGraphicsFrame* frame = ParentFrame();
    // The panel lies over the chart, so it is asked before the lines and band edges beneath it.
    if (m_ui.AreaPanel && m_ui.AreaPanel->Shown() && m_ui.AreaPanel->ButtonDown(WindowPoint2ClientPoint(ptMouse)))
        return true;
    // A line hit or started takes the mouse from the frame's box.
    const auto takeMouse = [this, frame] {
        SetBeginMouseBox(false);
        if (frame) {
            frame->SetInMouseOperator(false);
            frame->ReleaseCapture();
            if (frame->Host())
                frame->Host()->ClipCursor(nullptr);
        }
    };
    const gfx::Point client = WindowPoint2ClientPoint(ptMouse);
    if (UserDrawRect().contains(client) && (m_ui.UserDraw || m_ui.UserLines)) {
        IKLineUserLineLayer* lines = UserLines();
        const gfx::Point screen = frame && frame->Host() ? frame->Host()->ClientToScreen(ptMouse) : ptMouse;
        // With drawing mode off, type 0 is passed, so existing lines can still be hit without the
        // picker's tool coming into play.
        if (lines && lines->ButtonDown(client, m_ui.UserDraw ? m_ui.UserLineMode : 0, screen)) {
            takeMouse();
            // Switched off while a line is being drawn; OnLButtonUp switches it on again once the
            // drawing ends.
            if (frame)
                frame->SetEnableMouseQuiver(!lines->Drawing());
            Refresh(true);
            return true;
        }
    }
    if (m_ui.BandShown && GetValidMouseTrackBoxRange().contains(ptMouse)) {
        const gfx::Point pt = WindowPoint2ClientPoint(ptMouse);
        const auto x = [this](int bar) { return m_vcKLine.ColumnOf(bar + 1); };
        const TBandEdges::TSide side = BandEdgeAt(pt.x, x(m_ui.Band.Start), x(m_ui.Band.End));
        if (side != TBandEdges::TSide::None) {
            m_ui.Band.Side = side;
            m_ui.BandDragging = true;
            // The band takes the mouse from the frame's box.
            SetBeginMouseBox(false);
            if (frame) {
                frame->SetInMouseOperator(false);
                frame->ReleaseCapture();
                if (frame->Host())
                    frame->Host()->ClipCursor(nullptr);
                // Must be paired with a call passing false, which OnLButtonUp makes at the end of
                // a drag and HideAreaBand makes if the band goes away during one.
                frame->SetChildManagedMouse(true);
                frame->SetScreenCursor(widgets::TCursor::crSizeWE);
            }
            return true;
        }
    }
    m_lstKLineAddin.ForEach([&](TKLineAddin& a) { a.OnLButtonDown(uFlags, ptMouse); });
    return r;
}

// Finishes whatever the press began, a panel click, a line or a band drag, and then gives the
// cross-hair's date to the minute charts.
bool TGPKLine::OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    m_lockControls.Set(true);
    const bool r = TGPKLineBase::OnLButtonUp(uFlags, ptMouse);
    m_lockControls.Set(false);
    if (m_ui.AreaPanel && m_ui.AreaPanel->Shown() && m_ui.AreaPanel->ButtonUp(WindowPoint2ClientPoint(ptMouse))) {
        // The close box hides the panel and the band with it.
        if (!m_ui.AreaPanel->Shown())
            HideAreaBand();
        Refresh(true);
        return true;
    }
    if (m_ui.UserLines && m_ui.UserLines->Drawing()) {
        m_ui.UserLines->ButtonUp(WindowPoint2ClientPoint(ptMouse));
        // The tool goes back to type 0 after a line, while UserDraw itself stays on, so a new line
        // needs a new choice of tool.
        SetUserDrawType(0, true);
        if (ParentFrame())
            ParentFrame()->SetEnableMouseQuiver(true);
        if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()))
            f->UpdateToolBarStatus();
        Refresh(true);
    }
    if (m_ui.BandDragging) {
        m_ui.BandDragging = false;
        m_ui.Band.Side = TBandEdges::TSide::None;
        if (widgets::TGraphicsFrame* frame = ParentFrame()) {
            frame->SetChildManagedMouse(false);
            frame->SetScreenCursor(widgets::TCursor::crDefault);
        }
        Refresh(true);
    }
    // Done on release and not on each move, so the minute charts are not asked to load a day for
    // every bar the pointer crosses.
    HandDateToMinuteFixHis(*this, m_ui.LastDate, NowDate());
    return r;
}

bool TGPKLine::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) {
    if (!m_maSet.IsCustom() && TGPKLineBase::OnLButtonDblClk(uFlags, ptMouse))
        return true;
    if (!m_maSet.IsCustom() && m_ui.UserLines) {
        widgets::TGraphicsFrame* frame = ParentFrame();
        const gfx::Point screen = frame && frame->Host() ? frame->Host()->ClientToScreen(ptMouse) : ptMouse;
        if (m_ui.UserLines->EditTextAt(WindowPoint2ClientPoint(ptMouse), screen)) {
            SetUserDrawType(0, true);
            Refresh(true);
            return false;
        }
    }
    gfx::Rect rc = GetControlRect();
    rc.right -= m_nGpKLine_Right_Indent + 1;
    if (!rc.contains(ptMouse))
        return false;
    // An empty result means that the double click has no page to switch to, and the event is
    // reported as not taken.
    const std::optional<std::uint32_t> msg = DblClickMessage(OnDbClickSwitchPage());
    if (!msg)
        return false;
    // Only the posting depends on this flag; the double click counts as taken either way.
    if (m_ui.IsDoF5Action)
        PostPageMessage(*msg);
    return true;
}

bool TGPKLine::OnMouseWheel(bool bUp) {
    // An unfocused pane leaves the wheel to others. Addins see the wheel before the zoom but
    // cannot stop it, as no result is read from them.
    if (!Focused())
        return false;
    m_lstKLineAddin.ForEach([&](TKLineAddin& a) { a.OnMouseWheel(bUp); });
    if (bUp)
        ZoomIn();
    else
        ZoomOut();
    return true;
}

// ---- keys ----

bool TGPKLine::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    if (TGPKLineBase::OnKeyDown(CharCode, KeyData))
        return true;
    bool taken = false;
    m_lstKLineAddin.ForEach([&](TKLineAddin& a) {
        // ForEach visits every addin, so the flag keeps the later ones from handling a key that is
        // already taken.
        if (!taken)
            taken = a.OnKeyDown(CharCode, KeyData);
    });
    if (taken)
        return true;
    IKLineDialogs* dialogs = Dialogs();
    // Without dialogs the Ctrl key cannot be read and counts as up, so the arrow keys then move by
    // single bars.
    const bool ctrl = dialogs && dialogs->ControlKeyDown();
    switch (CharCode) {
        case kKeyUp:
            ZoomIn();
            return false;
        case kKeyDown:
            ZoomOut();
            return false;
        case kKeyLeft:
        case kKeyRight:
            MoveTrackCursor(CharCode == kKeyLeft, ctrl ? CtrlTrackStep(m_vcKLine.CycleCount()) : 1);
            // The move may have scrolled the view towards the oldest loaded bars, so more history
            // is asked for if it is needed.
            WantData();
            return true;
        case kKeyHome:
            if (m_vcKLine.OffsetKLineXOrg(10))
                Refresh(true);
            WantData();
            return true;
        case kKeyEnd:
            if (m_vcKLine.OffsetKLineXOrg(-10))
                Refresh(true);
            return true;
        case kKeyInsert:
            if (ctrl) {
                m_vcKLine.SetDefaultCycle(-1);
                m_nLastDefaultCycle = m_vcKLine.CycleCount();
                Refresh(true);
            } else if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame())) {
                f->AddToUserSector("我的自选股");
            }
            return true;
        // Taken only while the keyboard holds the cross-hair; the range band is then closed along
        // with it.
        case kKeyEsc: {
            const bool was = m_ui.KeyTrack;
            if (was) {
                HideTrackCursor();
                HideAreaBand();
            }
            return was;
        }
        case kKeyEquals:
            // Steps through the three line types in a circle: 0, 1, 2 and back to 0.
            SetKLineType((FKLineType + 1) % 3);
            Refresh(true);
            return true;
        case kKeyDelete: {
            // Lines of the price pane or of an indicator pane.
            bool any = m_ui.UserLines && m_ui.UserLines->LineCount() > 0;
            if (m_pContainer)
                for (TGPKLineIndex* p : m_pContainer->IndexPaneList())
                    any = any || (p->UserLines() && p->UserLines()->LineCount() > 0);
            // With no lines at all the key is left to others. If lines exist but none is selected,
            // the key is still taken.
            if (!any)
                return false;
            DeleteCurrentLine();
            Refresh(true);
            return true;
        }
        case kKeyEnter:
            if (m_ui.IsDoF5Action)
                PostPageMessage(EnterMessage(ParentFrame() && ParentFrame()->IsFreePad()));
            return false;
        case kKeyBackQuote:
            if (ctrl && (KeyData & widgets::kKeyDataAlt) != 0 && dialogs)
                dialogs->ShowPlayLog();
            return false;
        default:
            return false;
    }
}

bool TGPKLine::OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData) {
    TGPKLineBase::OnKeyUp(CharCode, KeyData);
    // Holding an arrow key repeats the key down, so the date is handed over on release, when the
    // cross-hair has come to rest.
    if (CharCode == kKeyLeft || CharCode == kKeyRight)
        HandDateToMinuteFixHis(*this, m_ui.LastDate, NowDate());
    return false;
}

// ---- zoom ----

void TGPKLine::OnZoomed() {
    // A column number from before the zoom would now mean another bar. MoveTrackCursor finds the
    // column again from the cross-hair's point.
    m_ui.LastTrackCycle = -1;
    m_history.DropPendingZoomOuts();
    m_ui.ShowTrackRect = false;
}

// Keeps the box visible while the user chooses between zooming and the range band. If the menu is
// dismissed, ShowTrackRect stays set and the box goes on being drawn until another action clears
// it.
void TGPKLine::OnTrackBoxEnd(const gfx::Rect& rcBoxClient) {
    TGPKLineBase::OnTrackBoxEnd(rcBoxClient);
    SetBeginMouseBox(false);
    m_ui.ShowTrackRect = true;
    m_ui.TrackRect = rcBoxClient;
    Refresh(true);
    // A plain click or a straight line encloses nothing, so no menu is offered.
    if (rcBoxClient.width() == 0 || rcBoxClient.height() == 0)
        return;
    widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame || !frame->Host())
        return;
    const int tag = frame->Host()->PopupMenu(BuildTrackBoxMenu(), frame->Host()->CursorPos());
    if (tag == 0)
        return;
    SetBeginMouseBox(false);
    m_ui.ShowTrackRect = false;
    if (tag == 1) {
        ZoomInRect(rcBoxClient);
    } else if (tag == 2) {
        int bs = 0, es = 0, b = 0, e = 0;
        // The band is stored in positions of the whole series, so only b and e are used; the
        // screen columns would change their meaning after a scroll.
        if (GetCycleRangeByRect(rcBoxClient, bs, es, b, e))
            ShowAreaBand(b, e);
    }
    Refresh(true);
}

void TGPKLine::DrawTrackRect(gfx::Canvas& dc) {
    if (!m_ui.ShowTrackRect)
        return;
    // Stored in window coordinates and converted at each paint.
    const gfx::Rect r = WindowRect2ClientRect(m_ui.TrackRect);
    gfx::ScopedPen pen(dc, gfx::Pen{gfx::PenStyle::Dot, 1, Scheme("HQC_HIGHTBORDER")});
    gfx::ScopedBrush brush(dc, gfx::Brush::null());
    dc.rectangle(r);
}

// Fits the view to the bars inside the box. Despite its name the parameter is in window
// coordinates, and it is converted below before being compared with the columns.
void TGPKLine::ZoomInRect(const gfx::Rect& rcZoomInClient) {
    m_ui.ShowTrackRect = false;
    if (!DataValid() || m_data.empty())
        return;
    const gfx::Rect rc = WindowRect2ClientRect(rcZoomInClient);
    std::vector<int> xs;
    xs.reserve(m_data.size());
    for (const auto& d : m_data)
        xs.push_back(d.XPos);
    const std::optional<TBoxBars> box = BarsStrictlyInBox(xs, rc.left, rc.right);
    if (!box)
        return;
    const int start = m_vcKLine.StartCycle();
    // Counts the bars to the right of the box: with 500 in total, StartCycle 300 and the last
    // boxed column 59, it is 500 - 359 - 1 = 140.
    const int after = m_vcKLine.TotalCycle() - (start + box->Last) - 1;
    const std::optional<int> count = ZoomBoxCount(box->Last - box->First + 1, after);
    // The helper may refuse the zoom; the view has not been touched yet, so leaving here changes
    // nothing.
    if (!count)
        return;
    widgets::TGraphicsFrame* frame = ParentFrame();
    // The earlier lock state is saved and put back rather than simply cleared, so a lock set by a
    // caller outlives this method.
    const bool locked = frame && frame->LockUpdate();
    if (frame)
        frame->StoreLockUpdate(true);
    // Must be worked out before SetCycleCount changes the view that the box's columns refer to.
    const double org = m_vcKLine.XOrg() - box->First;
    m_vcKLine.SetCycleCount(*count);
    // If the wanted origin is refused, a second one is built from the new count, the offset and
    // the total number of bars.
    if (!m_vcKLine.SetKLineNewOrg(static_cast<int>(org)))
        m_vcKLine.SetKLineNewOrg(*count - m_vcKLine.Offset() - m_vcKLine.TotalCycle());
    m_vcKLine.RecalcKLineWidth();
    // Kept equal to the count in force, as the Insert key does when it resets the zoom.
    m_nLastDefaultCycle = *count;
    if (frame)
        frame->StoreLockUpdate(locked);
    Refresh(true);
}

// Gives the range both as visible columns and as series positions: with StartCycle 300, column 10
// is bar 310. The four results are left untouched when it returns false. It passes the half bar
// width to its helper, where ZoomInRect counts only bars strictly inside.
bool TGPKLine::GetCycleRangeByRect(const gfx::Rect& rcRect, int& nBeginScreenCycle, int& nEndScreenCycle,
                                   int& nBeginCycle, int& nEndCycle) const {
    if (!DataValid() || m_data.empty())
        return false;
    const gfx::Rect rc = WindowRect2ClientRect(rcRect);
    std::vector<int> xs;
    xs.reserve(m_data.size());
    for (const auto& d : m_data)
        xs.push_back(d.XPos);
    const std::optional<TBoxBars> r = BarsOfRangeRect(xs, m_vcKLine.HalfKLine(), rc.left, rc.right);
    if (!r)
        return false;
    nBeginScreenCycle = r->First;
    nEndScreenCycle = r->Last;
    nBeginCycle = m_vcKLine.StartCycle() + r->First;
    nEndCycle = m_vcKLine.StartCycle() + r->Last;
    return true;
}

// ---- the range band ----

void TGPKLine::ShowAreaBand(int nBeginCycle, int nEndCycle) {
    if (!DataValid() || nBeginCycle < 0 || nEndCycle <= nBeginCycle || nEndCycle >= m_src->BarCount())
        return;
    m_ui.Band = {nBeginCycle, nEndCycle, TBandEdges::TSide::None};
    m_ui.BandShown = true;
    m_ui.BandCycle = FCycleType;
    ShowAreaPanel();
    Refresh(true);
}

void TGPKLine::ShowAreaPanel() {
    if (!m_ui.AreaPanel && KLineAreaPanelFactory())
        m_ui.AreaPanel = KLineAreaPanelFactory()(*this);
    // The dates are sorted here because a drag can carry one edge past the other, leaving Start
    // greater than End.
    if (m_ui.AreaPanel && m_src)
        m_ui.AreaPanel->Show(FCycleType, m_src->BarDate(std::min(m_ui.Band.Start, m_ui.Band.End)),
                             m_src->BarDate(std::max(m_ui.Band.Start, m_ui.Band.End)));
}

void TGPKLine::HideAreaBand() {
    // Read before the flag is cleared, since the frame gets the mouse back only if a drag was
    // under way.
    const bool dragging = m_ui.BandDragging;
    m_ui.BandShown = false;
    m_ui.BandDragging = false;
    m_ui.Band.Side = TBandEdges::TSide::None;
    // Also gives up a range still waiting for older bars, so that it does not appear after the
    // user has closed the band.
    m_ui.AreaStatLoadDate = false;
    if (m_ui.AreaPanel)
        m_ui.AreaPanel->Hide();
    if (dragging && ParentFrame())
        ParentFrame()->SetChildManagedMouse(false);
}

// Shows the band at once if the loaded bars reach back far enough; otherwise it requests older
// ones and leaves AreaStatLoadDate set as the sign to apply the range again.
void TGPKLine::ApplyAreaRange() {
    if (!DataValid() || m_src->BarCount() == 0)
        return;
    const int from = static_cast<int>(hqcalc::DateTimeToDateInt(m_ui.AreaStart));
    const int to = static_cast<int>(hqcalc::DateTimeToDateInt(m_ui.AreaEnd));
    // Once history can reach no further back, the range starts at the oldest
    // bar instead of waiting for bars that never come.
    if (from >= m_src->BarDate(0) || m_history.Complete(*m_src)) {
        m_ui.AreaStatLoadDate = false;
        // From the first bar of the first day to the last bar of the last
        // (minute bars are found by date and time).
        const int n = m_src->BarCount();
        // Time 240000 lies after every bar of the day, so the search finds the first bar beyond it
        // and 1 is taken off: with hits at 120 and 180 the band is 120 to 179. The limits keep
        // both ends inside the series, and a range of one bar is turned down by ShowAreaBand.
        const int b = std::min(FirstBarFrom(from, 0), n - 1), e = std::max(FirstBarFrom(to, 240000) - 1, 0);
        ShowAreaBand(b, e);
        return;
    }
    // Older than the loaded bars: fetch further back, then apply again when
    // the bars arrive.
    m_ui.AreaStatLoadDate = true;
    m_history.ForceBackfill(m_src, FCycleType, NowDate());
    FireRequest();
    WantData();
}

void TGPKLine::AreaStatDlg() {
    IKLineDialogs* dialogs = Dialogs();
    if (!dialogs)
        return;
    widgets::TGraphicsFrame* frame = ParentFrame();
    const gfx::Rect rc = GetControlRect();
    gfx::Point centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    if (frame && frame->Host())
        centre = frame->Host()->ClientToScreen(centre);
    double start = 0, end = 0;
    const bool ok = dialogs->AskAreaStatRange(centre, hqcalc::DateIntToDateTime(NowDate()), start, end);
    // The focus returns to the chart before the answer is looked at, so a cancelled dialog gives
    // it back too.
    if (frame && frame->Host())
        frame->Host()->SetFocus();
    if (!ok)
        return;
    SetBeginMouseBox(false);
    m_ui.ShowTrackRect = false;
    // A zero date means that the end was not filled in, and no range is applied.
    if (start == 0 || end == 0)
        return;
    // For cycles shorter than a day the range is widened to whole days. The fraction is the time
    // of day, so an end of 45000.4 becomes 45000.999999, just before midnight.
    if (!IsDayCycle()) {
        start = std::floor(start);
        end = std::floor(end) + 0.999999;
    }
    m_ui.AreaStart = start;
    m_ui.AreaEnd = end;
    ApplyAreaRange();
}

}  // namespace quotes::charts
