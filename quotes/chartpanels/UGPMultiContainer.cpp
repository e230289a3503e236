/*
 * Shows a sector's members as a paged grid drawn from a pool of charts that is made once and
 * reused. SetSector fills liStockCodes and resets FStartIndex; UpdateCells then gives chart k the
 * k-th code of the page and hides the rest. Subscriptions follow each chart's own visible flag, so
 * that flag must change only together with them. FFocusIndex names a slot, not a code, so after
 * paging SyncFocusedCode has to pass the slot's new code to the page. m_bResubscribe carries one
 * request from SetSector to the next UpdateCells that gets through: subscribe every shown chart
 * again.
 */
#include "quotes/chartpanels/UGPMultiContainer.h"

#include "core/contracts/ISession.h"
#include "quotedata/IZrHQSecurityNew.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/frame/VirtualControl.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/tabs/GPPage.h"

#include <algorithm>
#include <utility>

namespace quotes::chartpanels {

namespace {

constexpr std::uint16_t kMultiContainerEnter = 13;

quotedata::CodeData SecurityRecord(const std::string& code) {
    quotedata::CodeData d;
    // Cleared first so that only the type and the code are set; type 1 is a security, type 2 in
    // SetSector a sector.
    d.Clear();
    d.t = 1;
    d.SetZelmCode(code);
    return d;
}

// Out-of-range values are pulled in, not refused: 0 becomes 1 and 9 becomes 4.
int GridRange(int v) { return std::clamp(v, 1, 4); }

}  // namespace

// ---- the chart ------------------------------------------------------------------------------------

bool TGPMinuteFixNoRequest::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // The pad workspace opens no pages.
    if (m_pParentFrame && m_pParentFrame->IsFreePad())
        return false;
    TGPMinuteFix::OnLButtonDblClk(uFlags, ptMouse);
    // The base result is dropped, so a double click counts as unhandled in either kind of frame.
    return false;
}

bool TGPMinuteFixNoRequest::GetVisible() const {
    if (!TGPMinuteFix::GetVisible())
        return false;
    const auto* sector = dynamic_cast<const widgets::TGPReportSectorContainer*>(Parent());
    // Under any other parent the cast gives null and the base answer stands.
    return !sector || sector->ShowData();
}

// ---- the grid -------------------------------------------------------------------------------------

TGPMultiContainer::TGPMultiContainer() {
    m_strReportName = "多股同列";
    m_strCaption = "抱歉，该板块当前不提供分时同列展示。";
}

TGPMultiContainer::~TGPMultiContainer() {
    // The shown charts' subscriptions end with the grid, then the charts go.
    if (widgets::IHQNetAdapter* adapter = Adapter())
        for (TGPMinuteFixNoRequest* chart : liMinuteFixObjs)
            if (chart->SelfVisible())
                adapter->UnSubscribeData(chart);
    // CreateCharts turned auto destroy off, so the charts are freed here. It has to come after the
    // loop, which still reads them.
    FreeOwned({liMinuteFixObjs.begin(), liMinuteFixObjs.end()});
}

const std::vector<std::int32_t>& TGPMultiContainer::ChartItems() {
    // One list serves as the charts' data IDs and as the items UpdateCells subscribes, which keeps
    // the two equal.
    static const std::vector<std::int32_t> items = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 59, 75, 79, 80, 81, 95, 146};
    return items;
}

void TGPMultiContainer::SetRowCount(int v) {
    Thread().check();
    // Only the number is stored; the charts move at the next layout.
    FRowCount = GridRange(v);
}
void TGPMultiContainer::SetColumnCount(int v) {
    Thread().check();
    FColCount = GridRange(v);
}

void TGPMultiContainer::CreateCharts() {
    // The pool is made for the largest grid at once, so a change of grid size never has to create
    // charts.
    for (int n = 0; n < FMaxRowCount * FMaxColCount; ++n) {
        auto* chart = new TGPMinuteFixNoRequest;
        chart->SetID(widgets::NewGraphicsObjectID());
        chart->SetRequestHis(true);
        chart->SetTimeTick(6000);
        chart->SetCanGetFocus(false);
        chart->SetRequestMaster(true);
        chart->SetDisableAutoRequest(true);
        chart->SetCaption("caption:" + std::to_string(n));
        chart->SetDataIDs(ChartItems());
        // Starting hidden makes the first UpdateCells subscribe the chart, whatever code it holds.
        chart->SetVisible(false);
        chart->SetAutoDestroy(false);  // the grid frees it, after its subscription ends
        // A refused chart is deleted and left out, so the pool can be shorter than the grid; loops
        // go by the list's size.
        if (!AddChild(chart, true)) {
            delete chart;
            continue;
        }
        liMinuteFixObjs.push_back(chart);
        chart->OnInitialize();
    }
    // Each chart takes a data object of its own from the frame's pool.
    if (m_pParentFrame)
        m_pParentFrame->FireOnGlyphChange();
}

void TGPMultiContainer::OnFirstShow() {
    Thread().check();
    // Not the widget's own first show (script event, close button): the
    // grid has neither.
    if (liMinuteFixObjs.empty())
        CreateCharts();
    UpdateCells();
}

std::string TGPMultiContainer::ShownCode(const TGPMinuteFixNoRequest& chart) const {
    Thread().check();
    // The data object's security wins when there is one; the chart's own record is only the
    // fallback.
    return chart.DataObject() ? chart.DataObject()->GetSecurityID() : chart.Code().GetZelmCode();
}

void TGPMultiContainer::UpdateCells() {
    Thread().check();
    // This test must come before the exchange below: a hidden grid returns with m_bResubscribe
    // still set, and the next visible update honours it.
    if (!Visible() || liMinuteFixObjs.empty())
        return;
    widgets::IHQNetAdapter* adapter = Adapter();
    const bool all = std::exchange(m_bResubscribe, false);
    // With 20 codes in a 3x3 grid and a start of 18 this gives 18 and 19, so charts 0 and 1 are
    // filled and the others hidden.
    const std::vector<int> shown = ShownIndexes(FStartIndex, Grid(), static_cast<int>(liStockCodes.size()));
    std::size_t k = 0;
    for (; k < shown.size() && k < liMinuteFixObjs.size(); ++k) {
        TGPMinuteFixNoRequest* chart = liMinuteFixObjs[k];
        const std::string& code = liStockCodes[shown[k]];
        // A chart already showing the right code is skipped, so a repeated update makes no new
        // requests. SelfVisible is the chart's own flag, which does not depend on the sector
        // message as GetVisible does.
        if (all || !chart->SelfVisible() || ShownCode(*chart) != code) {
            // The code goes in first, as the subscription and request that follow are for it.
            chart->FireSetCode(SecurityRecord(code), false);
            if (adapter) {
                if (chart->DataObject())
                    adapter->SubscribeData(chart->DataObject(), ChartItems(), chart->ID());
                else
                    adapter->SubscribeData(chart);
                adapter->ProcessObjRequest(chart);
            }
        }
        chart->SetVisible(true);
        chart->SetHasPaintedBkgnd(false);
    }
    for (; k < liMinuteFixObjs.size(); ++k) {
        TGPMinuteFixNoRequest* chart = liMinuteFixObjs[k];
        // The flag is read before it is cleared below; a chart already hidden here has nothing to
        // unsubscribe.
        if (chart->SelfVisible() && adapter)
            adapter->UnSubscribeData(chart);
        chart->SetVisible(false);
    }
    // Laid out last, once each chart's visibility is settled.
    RelayOut(true);
}

void TGPMultiContainer::RelayOut(bool bFireSizeChange) {
    if (liMinuteFixObjs.empty())
        return;
    // The whole rectangle: the sector container's client area is empty while
    // it shows its message, and the charts keep their places meanwhile.
    PlaceSlots(TContainerObject::GetClientRect());
    TMultiChartGridBase::RelayOut(bFireSizeChange);
}

void TGPMultiContainer::SetSector(const std::string& SectorName) {
    Thread().check();
    // Read before the base call, which may change m_bShowData; the test below needs the old and
    // the new value.
    const bool messageShown = !m_bShowData;
    TMultiChartGridBase::SetSector(SectorName);
    // Charts behind the message were hidden to the frame, which ended their
    // subscriptions: when the grid shows, each takes its code afresh.
    if (messageShown && m_bShowData)
        m_bResubscribe = true;
    FSectorName = SectorName;
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(m_pParentFrame);
    // An empty name sends no sector signal, but the list below is still replaced.
    if (frame && !SectorName.empty()) {
        quotedata::CodeData sector;
        sector.Clear();
        sector.t = 2;
        sector.SetSectorName(SectorName);
        frame->FireSignal(sector);
    }
    auto* services = dynamic_cast<widgets::IReportFrameServices*>(m_pParentFrame);
    const ZrPtr<IZrSector> found = services ? services->GetSectorByName(SectorName) : nullptr;
    liStockCodes = SortedCodes(found ? found->GetElements() : std::vector<std::string>{});
    // The old start could lie past the end of the new list. A reload of the same sector also
    // returns to its first page.
    FStartIndex = 0;
    UpdateCells();
}

bool TGPMultiContainer::SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) {
    Thread().check();
    const bool result = TMultiChartGridBase::SetCode(Code, ANotifyOnly);
    // Records without the sector bit go to the base class only.
    if (!(Code.t & 2))
        return result;
    std::string name = Code.GetSectorName();
    auto* services = dynamic_cast<widgets::IReportFrameServices*>(m_pParentFrame);
    if (!services || !services->GetSectorByName(name))
        name = widgets::kDefaultSectorName;
    // Compared after the fallback, so a second unknown name does not reload the default sector and
    // lose the page.
    if (name != FSectorName)
        SetSector(name);
    return result;
}

void TGPMultiContainer::BeforeShownUpdate() {
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(m_pParentFrame);
    // An empty frame list or another current sector keeps the sorted codes and the page as they
    // are.
    if (frame && !frame->m_lsCurSectorElement.empty() && FSectorName == frame->CurrentSector()) {
        liStockCodes = frame->m_lsCurSectorElement;
        FStartIndex = 0;
    }
}

void TGPMultiContainer::OnUserConfigChange(std::uint32_t dwType) {
    Thread().check();
    TMultiChartGridBase::OnUserConfigChange(dwType);
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(m_pParentFrame);
    if (!Visible() || dwType != 1 || !frame)
        return;
    const ZrPtr<IZrSector> sector = frame->GetSectorByName(FSectorName);
    const ZrPtr<IZrSector> parent = sector ? sector->GetParent() : nullptr;
    const ZrPtr<IZrSector> user = frame->UserSectorRoot ? frame->UserSectorRoot() : nullptr;
    // Only direct children of the user's sector root are reloaded; the match is by object
    // identity, not by name.
    if (parent && user && parent.get() == user.get())
        SetSector(FSectorName);
}

std::optional<int> TGPMultiContainer::NextPage() const {
    // In a 3x3 grid of 20 codes, start 9 leads to 18, and from 18 there is no next page.
    return PageDown(FStartIndex, Grid(), static_cast<int>(liStockCodes.size()), false);
}

widgets::TGraphicsObject* TGPMultiContainer::SlotObject(int i) const {
    return i < static_cast<int>(liMinuteFixObjs.size()) ? liMinuteFixObjs[i] : nullptr;
}

std::vector<gfx::Rect> TGPMultiContainer::EmptyBoxes() const {
    // While the sector message shows, no empty boxes are given, so none are drawn over it;
    // FocusedRect follows the same rule.
    return m_bShowData ? HiddenSlots() : std::vector<gfx::Rect>{};
}

gfx::Rect TGPMultiContainer::FocusedRect() const { return m_bShowData ? FocusedSlot() : gfx::Rect{}; }

bool TGPMultiContainer::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = TMultiChartGridBase::OnLButtonDown(uFlags, ptMouse);
    // The slot must be stored before SyncFocusedCode reads it; the repaint then moves the focus
    // frame.
    FFocusIndex = HitSlot(ptMouse);
    SyncFocusedCode();
    SetHasPaintedBkgnd(false);
    Invalidate(false);
    return handled;
}

bool TGPMultiContainer::OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) {
    TMultiChartGridBase::OnLButtonDblClk(uFlags, ptMouse);
    return false;  // each chart handles its own double click
}

bool TGPMultiContainer::OnKeyDown(std::uint16_t CharCode, std::int32_t) {
    if (CharCode != kMultiContainerEnter)
        return false;
    const bool pad = m_pParentFrame && m_pParentFrame->IsFreePad();
    // Enter needs a shown chart in the focused slot. The last argument is false in a pad frame,
    // where no pages open.
    return EnterOnFocused(SlotShown(FFocusIndex),
                          static_cast<std::uint32_t>(widgets::TPageFrameMessage::GotoPageMinute), !pad);
}

void TGPMultiContainer::SyncFocusedCode() {
    // SlotShown also guards the index into liMinuteFixObjs below.
    if (!SlotShown(FFocusIndex) || !m_pParentFrame)
        return;
    auto* page = dynamic_cast<widgets::TGPPage*>(m_pParentFrame->GetCurPage());
    if (!page)
        return;
    page->SetCurrentCode(ShownCode(*liMinuteFixObjs[FFocusIndex]));
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(m_pParentFrame);
    if (!frame || !frame->IsFreePad())
        return;
    // The code is read back from the page, so the signal carries what the page holds, and an empty
    // one is not sent.
    if (const std::string code = page->CurrentCode(); !code.empty())
        frame->FireSignal(SecurityRecord(code));
}

}  // namespace quotes::chartpanels
