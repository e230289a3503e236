// The indicator pane as the user works it: a press focuses it (the settings
// and the frame's indicator commands then act on it) and keys go on to the
// price pane; a right click opens the price pane's menu, a double click
// switches the page, the track box zooms the price pane, the right value
// box follows the cross-hair, and the close and help buttons close the pane
// and show the indicator's help.

#include "quotedata/indicators/UIndexCfgMgr.h"
#include "quotes/charts/IndexPaneRules.h"
#include "quotes/charts/IndexPixelData.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/KLineDialogs.h"
#include "quotes/charts/KLineInteraction.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "widgets/chart/CoordinateRender.h"
#include "widgets/frame/GPButton.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/indicators/IIndicatorSettingsSource.h"
#include "widgets/indicators/UIndexMgr.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

namespace quotes::charts {

// The container holds the focused pane's id, so at most one id has the focus at a time; a pane
// without a container never has it.
bool TGPKLineIndex::HasPaneFocus() const { return m_pContainer && m_pContainer->FocusedKLineIndexID() == ID(); }

// Needs a container: m_pContainer is read unchecked, and OnLButtonDown tests it before calling. A
// press on the pane that already has the focus changes nothing and repaints nothing.
void TGPKLineIndex::TakeContainerFocus() {
    const std::uint32_t old = m_pContainer->FocusedKLineIndexID();
    // Volume panes never take the focus: the settings they open are the
    // averages', not an indicator's.
    if (old == ID() || IsVolumeKind(FIndexType))
        return;
    // The new id is stored before the refreshes, so HasPaneFocus already answers for the new state
    // in both panes: true here, false in the one that held `old`.
    m_pContainer->SetFocusedKLineIndexID(ID());
    Refresh(true);
    for (TGPKLineIndex* p : m_pContainer->IndexPaneList())
        if (p->ID() == old)
            p->Refresh(true);
    if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()))
        f->UpdateToolBarStatus();
}

void TGPKLineIndex::OnGetFocus() {
    // The keys the pane does not take are the price pane's.
    TGPKLine* price = PricePane();
    // Keyboard focus and pane focus are separate. The frame's focused control becomes the price
    // pane, while the container still remembers which indicator pane was pressed. Without a price
    // pane or a frame the base handling applies.
    if (price && ParentFrame()) {
        ParentFrame()->SetFocusedControlID(price->ID());
        return;
    }
    TGPKLineBase::OnGetFocus();
}

bool TGPKLineIndex::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool r = TGPKLineBase::OnLButtonDown(uFlags, ptMouse);
    // GetControlRect is compared with the raw mouse point, which is in window coordinates.
    // m_rcGlyph is in client coordinates, so tests against it convert the point first.
    if (!m_pContainer || !GetControlRect().contains(ptMouse))
        return r;
    TakeContainerFocus();
    // While m_bSelectLine is set the press ends with the price pane's repaint, and no user line is
    // begun or picked.
    if (m_bSelectLine) {
        if (TGPKLine* price = PricePane())
            price->Refresh(true);
        return r;
    }
    return UserLineButtonDown(ptMouse, r);
}

// The order decides who gets the double click: the base class, then a text mark under the mouse,
// and last the page switch. A text mark that was edited ends the handling, so the page does not
// switch as well.
bool TGPKLineIndex::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) {
    if (TGPKLineBase::OnLButtonDblClk(uFlags, ptMouse))
        return true;
    if (UserLineDoubleClick(ptMouse))
        return false;
    if (!GetControlRect().contains(ptMouse))
        return false;
    // "kline2" is the price pane's own.
    const std::string& target = OnDbClickSwitchPage();
    if (target == "kline2")
        return false;
    // For example "minute" gives 2044 and "default" gives 2094; an unknown or empty target has no
    // message and leaves the click unhandled.
    const std::optional<std::uint32_t> msg = DblClickMessage(target);
    if (!msg)
        return false;
    // With FIsDoF5Action off the double click still counts as handled, but nothing is posted.
    if (!FIsDoF5Action)
        return true;
    if (TGPKLine* price = PricePane())
        price->PostPageMessage(*msg);
    else if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()))
        f->PostFrameMessage(*msg, 0, 0);
    return true;
}

bool TGPKLineIndex::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool r = TGPKLineBase::OnRButtonDown(uFlags, ptMouse);
    TGPKLine* price = PricePane();
    if (!ShowRButtonMenu() || !price || !GetControlRect().contains(ptMouse))
        return r;
    if (m_bSelectLine) {
        price->Refresh(true);
        return r;
    }
    // A user line under the mouse comes before the chart menu. Once a line is hit the click is
    // used up, even if its own menu is dismissed without a choice.
    if (UserLineRightClick(ptMouse))
        return true;
    if (!m_rcGlyph.contains(WindowPoint2ClientPoint(ptMouse)))
        return r;
    price->PopupRightMenu(ptMouse);
    return true;
}

// The plot alone can start a track box; m_rcGlyph is converted because the range is handed out in
// window coordinates.
gfx::Rect TGPKLineIndex::GetValidMouseTrackBoxRange() const { return ClientRect2WindowRect(m_rcGlyph); }

void TGPKLineIndex::OnTrackBoxEnd(const gfx::Rect& rcBoxClient) {
    TGPKLineBase::OnTrackBoxEnd(rcBoxClient);
    TGPKLine* price = PricePane();
    // Without bars there are no columns to zoom to, so the box is dropped.
    if (!price || price->KLineData().empty())
        return;
    // The box spans the price pane's columns, which the pane shares.
    price->ZoomInRect(ClientRect2WindowRect(rcBoxClient));
    price->Refresh(true);
}

// Turns the mouse's height into a value on this pane's own scale, so only y matters and x is
// passed as 0. Without a container or an indicator item the box keeps its content.
void TGPKLineIndex::UpdateInfoContentByPoint(gfx::Point ptMouse) {
    const widgets::TIndexItem* it = Item();
    if (!m_pContainer || !it)
        return;
    double v = m_vc.Window2Logic({0, WindowPoint2ClientPoint(ptMouse).y}).Y;
    // The scale runs in undivided values: with m_DivValue 10000, a height worth 25000000 is shown
    // from 2500. Zero means no divisor and must skip the division.
    if (it->m_DivValue != 0)
        v /= it->m_DivValue;
    m_pContainer->SetRightBoxContent(widgets::TVolumeCoordinateRender::FormateAmount(v, it->m_Percent));
}

// A 10 by 10 square left of the right indent: with a width of 500 and an indent of 50, `right` is
// 448 and the square spans 438 to 448.
gfx::Rect TGPKLineIndex::GetIndicaInfoButtonRect() const {
    const int right = Width() - m_nGpKLine_Right_Indent - 2;
    return {right - 10, 2, right, 12};
}

void TGPKLineIndex::OnFirstShow() {
    TGPKLineBase::OnFirstShow();
    // The test of m_btnHelp keeps a second call from making another button. FIsShowHelpBtn is
    // enough for any kind, while the close button brings the help button along except for kind 1.
    if (m_btnHelp || !((ShowCloseButton() && FIndexType != 1) || FIsShowHelpBtn))
        return;
    m_btnHelp = new widgets::TUGPBitmapButton(this);
    m_btnHelp->SetRect(GetIndicaInfoButtonRect());
    m_btnHelp->SetShowHandCursor(true);
    if (widgets::TGraphicsFrame* frame = ParentFrame())
        m_btnHelp->Images = frame->GetImageList("m_imgIndexHelp");
    m_btnHelp->OnButtonClicked = [this] { OnClickedIndicaInfoButton(m_btnHelp, {}); };
}

void TGPKLineIndex::OnSizeChange() {
    TGPKLineBase::OnSizeChange();
    // The square is measured from the right edge, so it has to be placed again whenever the width
    // changes.
    if (m_btnHelp)
        m_btnHelp->SetRect(GetIndicaInfoButtonRect());
}

void TGPKLineIndex::OnClickedIndicaInfoButton(widgets::TGPVirtualControl* sender, gfx::Point ptMouse) {
    TGPKLineBase::OnClickedIndicaInfoButton(sender, ptMouse);
    TGPKLine* price = PricePane();
    // The price pane's dialogs come first; KLineDialogs() serves a pane that has no price pane.
    IKLineDialogs* dialogs = price ? price->Dialogs() : KLineDialogs();
    const widgets::TIndexItem* it = Item();
    if (!dialogs || !it)
        return;
    dialogs->ShowIndicaInfo(IndexShortName(FIndexType), it->m_Summary, it->m_Function, it->m_Rule);
    // Gives the focus back to the frame after the help was shown.
    if (widgets::TGraphicsFrame* frame = ParentFrame())
        frame->SetMyFocus();
}

void TGPKLineIndex::OnClickedCloseButton(widgets::TGPVirtualControl*, gfx::Point) { ClosePane(); }

// Returns false, with nothing changed, when the pane may not be closed. Otherwise it hides the
// pane first, then tells the price pane, and last has the container take it out. Without a
// container hiding is all that happens.
bool TGPKLineIndex::ClosePane() {
    if (!CanCloseIndexPane(m_bLockIndex, FIndexType))
        return false;
    SetVisible(false);
    if (!m_pContainer)
        return true;
    // A volume pane is no indicator pane of the count and had no focus.
    if (!IsVolumeKind(FIndexType))
        if (TGPKLine* price = PricePane())
            price->IndexPaneClosed();
    // ParentFrame() is still called on this pane afterwards, so CloseIndexPane must leave the
    // object alive until this method returns.
    m_pContainer->CloseIndexPane(this);
    if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()))
        f->UpdateToolBarStatus();
    return true;
}

// Only a configuration entry whose ShowInSetting is "no" forbids the change. A missing item,
// settings source, manager or entry all count as allowed.
bool TGPKLineIndex::CanModifyParam() const {
    if (!Item())
        return true;
    const auto* settings = dynamic_cast<const widgets::IIndicatorSettingsSource*>(ParentFrame());
    const indicators::TIndexCfgMgr* cfg = settings ? settings->IndexCfgMgr() : nullptr;
    const indicators::TIndexCfgParam* p = cfg ? cfg->GetItem(FIndexType) : nullptr;
    return !p || p->ShowInSetting != "no";
}

void TGPKLineIndex::SetAttachKLine(const std::string& v) {
    FAttachKLine = v;
    // Kinds 35 and 38 keep the code in m_strAttachCode too, set before HandAttachCodeToAddins
    // runs. An empty v clears it in the same way.
    if (FIndexType == 35 || FIndexType == 38)
        m_strAttachCode = v;
    HandAttachCodeToAddins();
    if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()))
        f->UpdateToolBarStatus();
    if (v.empty())
        Refresh(false);
}

// Without a price pane the date is the text "0", not an empty string; EndDate keeps the same rule.
std::string TGPKLineIndex::StartDate() const {
    TGPKLine* price = PricePane();
    return price ? price->DownloadStartDate() : std::string("0");
}

std::string TGPKLineIndex::EndDate() const {
    TGPKLine* price = PricePane();
    return price ? price->DownloadEndDate() : std::string("0");
}

}  // namespace quotes::charts
