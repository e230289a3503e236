#include "quotes/chartpanels/MultiChartGrids.h"

#include "core/contracts/ISession.h"
#include "platform/gfx/Canvas.h"
#include "quotes/chartpanels/KLineFixWidgets.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/minute/UGPMinuteFix.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/frame/VirtualControl.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/reporttabs/ReportTabContainers.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>

namespace quotes::chartpanels {

namespace {

constexpr std::uint16_t kEnter = 13, kPageUp = 33, kPageDown = 34, kUp = 38, kDown = 40;
constexpr int kCellCount = 16;

quotes::data::CodeData SecurityCode(const std::string& code) {
    quotes::data::CodeData d{};
    d.t = 1;
    d.SetZelmCode(code);
    return d;
}

// One pixel larger to the right and bottom, as the cells are drawn.
gfx::Rect Grown(gfx::Rect r) {
    ++r.right;
    ++r.bottom;
    return r;
}

}  // namespace

// ---- the shared grid --------------------------------------------------------------------------------

TMultiChartGrid::TMultiChartGrid() = default;

TMultiChartGrid::~TMultiChartGrid() {
    // The cells' subscriptions end with the grid; the cells go with the children.
    if (widgets::IHQNetAdapter* adapter = Adapter())
        for (TCell& cell : m_cells)
            if (cell.box->SelfVisible())
                adapter->UnSubscribeData(cell.kline);
}

widgets::IHQNetAdapter* TMultiChartGrid::Adapter() const {
    return m_pParentFrame ? m_pParentFrame->GetNetAdapter() : nullptr;
}

void TMultiChartGrid::PostToFrame(std::uint32_t msg) {
    if (auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(m_pParentFrame))
        frame->PostFrameMessage(msg, 0, 0);
}

void TMultiChartGrid::CreateCells(int first, int count) {
    for (int n = first; n < first + count; ++n) {
        const std::string number = std::to_string(n);
        auto* box = new quotes::charts::TGPKLineContainer;
        box->SetID(widgets::NewGraphicsObjectID());
        box->SetCaption("container:" + number);
        box->SetVisible(false);
        box->SetCanResize(false);
        box->SetShowMouseTrack(false);
        box->SetShowMouseTrackLine(false);
        box->BottomTrackBarDragEnable = false;

        auto* kline = new TGPKLineFix;
        kline->SetID(widgets::NewGraphicsObjectID());
        kline->SetCaption("KLineFix:" + number);
        kline->SetAlign(widgets::TAlign::alClient);
        kline->SetVisible(true);
        kline->SetCanResize(false);
        kline->SetRequestHis(true);
        kline->SetRequestMaster(true);
        kline->SetShowMinuteCycle(true);
        kline->SetCanGetFocus(false);
        kline->SetClickShowDialog(false);
        kline->SetAssocWidgetList("TGPKLineIndex");
        kline->SetOnDbClickSwitchPage("kline2");

        auto* pane = new TGPKLineIndexFix;
        pane->SetID(widgets::NewGraphicsObjectID());
        pane->SetCaption("KLineIndex" + number);
        pane->SetAlign(widgets::TAlign::alClient);
        pane->SetHeight(8);
        pane->SetInitHeight(8);
        pane->SetVisible(true);
        pane->SetCanResize(false);
        pane->SetIndexType(1);
        pane->SetShowCloseButton(false);

        box->AddChild(kline, false);
        box->AddChild(pane, false);
        if (!AddChild(box, true)) {
            delete box;  // its children with it
            continue;
        }
        box->OnInitialize();
        kline->OnInitialize();
        pane->OnInitialize();
        // The pane and the cell follow the K-line's code.
        kline->AddRelateCodeWidget(pane->ID());
        kline->AddRelateCodeWidget(box->ID());
        kline->SetDataIDs({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        box->OnGlyphChange();  // the cell finds its K-line
        m_cells.push_back({box, kline, pane});
    }
}

void TMultiChartGrid::OnInitialize() { TContainerObject::OnInitialize(); }

void TMultiChartGrid::OnFirstShow() {
    TContainerObject::OnFirstShow();
    UpdateCells();
}

void TMultiChartGrid::OnChangeVisible(bool bFireSource) {
    TContainerObject::OnChangeVisible(bFireSource);
    if (Visible())
        UpdateCells();
}

std::vector<widgets::TMenuItem> TMultiChartGrid::GridMenuItems() const {
    std::vector<widgets::TMenuItem> items;
    for (const GridMenuItem& g : GridMenu()) {
        widgets::TMenuItem item;
        item.Command = g.tag;
        item.Caption = g.caption;
        items.push_back(std::move(item));
    }
    return items;
}

void TMultiChartGrid::GridMenuClick(int tag) {
    const GridSize g = GridOfMenuTag(tag);
    FRowCount = g.rows;
    FColCount = g.cols;
    UpdateCells();
    Invalidate(false);
}

bool TMultiChartGrid::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = TContainerObject::OnRButtonDown(uFlags, ptMouse);
    if (!GetControlRect().contains(ptMouse) || !m_pParentFrame || !m_pParentFrame->Host())
        return handled;
    widgets::IFrameHost* host = m_pParentFrame->Host();
    if (const int tag = host->PopupMenu(GridMenuItems(), host->ClientToScreen(ptMouse)))
        GridMenuClick(tag);
    return true;
}

bool TMultiChartGrid::OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData) {
    TContainerObject::OnKeyUp(CharCode, KeyData);
    std::optional<GridSize> size;
    std::optional<int> start;
    switch (CharCode) {
        case kUp:
            size = GridUp(Grid());
            break;
        case kDown:
            size = GridDown(Grid(), FMaxRowCount);
            break;
        case kPageUp:
            start = PageUp(FStartIndex, Grid());
            break;
        case kPageDown:
            start = NextPage();
            break;
        default:
            return false;
    }
    if (!size && !start)
        return true;  // at an end: nothing changes
    if (size) {
        FRowCount = size->rows;
        FColCount = size->cols;
    }
    if (start)
        FStartIndex = *start;
    UpdateCells();
    if (start)
        AfterPageChange();
    Invalidate(false);
    return false;
}

void TMultiChartGrid::ShowKLineCode(TCell& cell, const std::string& code, int cycle) {
    const bool stale = !cell.box->SelfVisible() || cell.kline->Code().GetZelmCode() != code ||
                       (cycle != 0 && cell.kline->CycleType() != cycle);
    if (stale) {
        cell.kline->SetRequestMaster(true);
        cell.kline->FireSetCode(SecurityCode(code), false);
        if (cycle != 0)
            cell.kline->SetCycleTypeNoRequest(cycle);
        if (widgets::IHQNetAdapter* adapter = Adapter()) {
            adapter->SubscribeData(cell.kline);
            adapter->ProcessObjRequest(cell.kline);
        }
    }
    cell.box->SetVisible(true);
    cell.box->SetHasPaintedBkgnd(false);
}

void TMultiChartGrid::HideCell(TCell& cell) {
    if (cell.box->SelfVisible())
        if (widgets::IHQNetAdapter* adapter = Adapter())
            adapter->UnSubscribeData(cell.kline);
    cell.box->SetVisible(false);
}

gfx::Rect TMultiChartGrid::ToObject(const gfx::Rect& r) const {
    const gfx::Rect c = GetControlRect();
    return r.offset(-c.left, -c.top);
}

void TMultiChartGrid::PaintGP(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    TContainerObject::PaintGP(dc, rcRect, rcInvalidate);
    widgets::TColorMgrEx* cm = ColorMgr();
    const gfx::Pen oldPen = dc.setPen(gfx::Pen::solid(cm ? cm->GetColor("BORDER") : 0));
    const gfx::Brush oldBrush = dc.setBrush(gfx::Brush::solid(cm ? cm->GetColor("BACKGD") : 0));
    for (const gfx::Rect& r : EmptyBoxes())
        dc.rectangle(Grown(ToObject(r)));
    const gfx::Rect focus = FocusedRect();
    if (!focus.isEmpty()) {
        const gfx::Rect f = ToObject(focus);
        dc.setPen(gfx::Pen::solid(cm ? cm->GetColor("HIGHTBORDER") : 0));
        const gfx::Point pts[] = {{f.left + 1, f.top + 1},
                                  {f.right - 1, f.top + 1},
                                  {f.right - 1, f.bottom - 1},
                                  {f.left + 1, f.bottom - 1},
                                  {f.left + 1, f.top + 1}};
        dc.polyline(pts);
    }
    dc.setBrush(oldBrush);
    dc.setPen(oldPen);
}

// ---- one day K-line per security ----------------------------------------------------------------

void TGPMultiKLineContainer::OnInitialize() {
    TMultiChartGrid::OnInitialize();
    if (m_cells.empty())
        CreateCells(0, FMaxRowCount * FMaxColCount);
}

std::vector<std::string> TGPMultiKLineContainer::SectorCodes(const std::string& name) const {
    auto* services = dynamic_cast<widgets::IReportFrameServices*>(m_pParentFrame);
    const ZrPtr<IZrSector> sector = services ? services->GetSectorByName(name) : nullptr;
    return sector ? sector->GetElements() : std::vector<std::string>{};
}

void TGPMultiKLineContainer::SetSector(const std::string& name) { SetCodes(SectorCodes(name)); }

void TGPMultiKLineContainer::SetCodes(std::vector<std::string> codes) {
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    FLstCode = std::move(codes);
    FStartIndex = 0;
    UpdateCells();
}

std::optional<int> TGPMultiKLineContainer::NextPage() const {
    return PageDown(FStartIndex, Grid(), static_cast<int>(FLstCode.size()), false);
}

void TGPMultiKLineContainer::UpdateCells() {
    if (!Visible() || m_cells.empty())
        return;
    const std::vector<int> shown = ShownIndexes(FStartIndex, Grid(), static_cast<int>(FLstCode.size()));
    std::size_t next = 0;
    for (; next < shown.size() && next < m_cells.size(); ++next)
        ShowKLineCode(m_cells[next], FLstCode[shown[next]], 0);
    for (; next < m_cells.size(); ++next)
        HideCell(m_cells[next]);
    RelayOut(true);
}

void TGPMultiKLineContainer::RelayOut(bool bFireSizeChange) {
    if (m_cells.empty())
        return;
    const gfx::Rect r = GetClientRect();
    const GridSize g = Grid();
    for (int p = 0; p < g.rows * g.cols && p < static_cast<int>(m_cells.size()); ++p)
        m_cells[p].box->SetControlRect(GridCell(r, g, p / g.cols, p % g.cols), false);
    TContainerObject::RelayOut(bFireSizeChange);
}

std::vector<gfx::Rect> TGPMultiKLineContainer::EmptyBoxes() const {
    std::vector<gfx::Rect> boxes;
    const GridSize g = Grid();
    for (int p = 0; p < g.rows * g.cols && p < static_cast<int>(m_cells.size()); ++p)
        if (!m_cells[p].box->SelfVisible())
            boxes.push_back(GridCell(GetClientRect(), g, p / g.cols, p % g.cols));
    return boxes;
}

gfx::Rect TGPMultiKLineContainer::FocusedRect() const {
    if (FFocusIndex < 0 || FFocusIndex >= static_cast<int>(m_cells.size()) || !m_cells[FFocusIndex].box->SelfVisible())
        return {};
    return m_cells[FFocusIndex].box->GetControlRect();
}

bool TGPMultiKLineContainer::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = TMultiChartGrid::OnLButtonDown(uFlags, ptMouse);
    if (!GetControlRect().contains(ptMouse))
        return handled;
    FFocusIndex = -1;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (!m_cells[i].box->SelfVisible())
            break;
        if (Grown(m_cells[i].box->GetControlRect()).contains(ptMouse)) {
            FFocusIndex = static_cast<int>(i);
            break;
        }
    }
    SelectFocusedCode();
    Invalidate(false);
    return handled;
}

void TGPMultiKLineContainer::SelectFocusedCode() {
    if (FFocusIndex < 0 || FFocusIndex >= static_cast<int>(m_cells.size()) || !m_pParentFrame)
        return;
    const std::string code = m_cells[FFocusIndex].kline->Code().GetZelmCode();
    if (auto* page = dynamic_cast<widgets::TGPPage*>(m_pParentFrame->GetCurPage()); page && !code.empty())
        page->SetCurrentCode(code);
}

bool TGPMultiKLineContainer::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    TMultiChartGrid::OnKeyDown(CharCode, KeyData);
    if (CharCode != kEnter)
        return false;
    if (FFocusIndex < 0)
        return true;
    if (FFocusIndex < static_cast<int>(m_cells.size()) && m_cells[FFocusIndex].box->SelfVisible()) {
        PostToFrame(static_cast<std::uint32_t>(widgets::TPageFrameMessage::GotoPageKLine));
        return true;
    }
    return false;
}

// ---- one security in ten views ------------------------------------------------------------------

TGPMultiCycleContainer::TGPMultiCycleContainer() { StoreCode(SecurityCode("600000.SH")); }

TGPMultiCycleContainer::~TGPMultiCycleContainer() {
    if (FMinuteObj && FMinuteObj->SelfVisible())
        if (widgets::IHQNetAdapter* adapter = Adapter())
            adapter->UnSubscribeData(FMinuteObj);
}

void TGPMultiCycleContainer::OnInitialize() {
    TMultiChartGrid::OnInitialize();
    if (!FMinuteObj) {
        auto* minute = new quotes::charts::TGPMinuteFix;
        minute->SetID(widgets::NewGraphicsObjectID());
        minute->SetCaption("caption:0");
        minute->SetRequestHis(true);
        minute->SetTimeTick(6000);
        minute->SetCanGetFocus(false);
        minute->SetRequestMaster(true);
        minute->SetDisableAutoRequest(true);
        minute->SetVisible(false);
        if (AddChild(minute, true)) {
            minute->OnInitialize();
            FMinuteObj = minute;
        } else {
            delete minute;
        }
    }
    if (m_cells.empty())
        CreateCells(1, kCellCount - 1);
    // The intraday chart takes a data object of its own from the frame.
    if (m_pParentFrame)
        m_pParentFrame->FireOnGlyphChange();
}

bool TGPMultiCycleContainer::SetCode(const quotes::data::CodeData& Code, bool ANotifyOnly) {
    return TMultiChartGrid::SetCode(Code, ANotifyOnly);
}

widgets::TGraphicsObject* TGPMultiCycleContainer::ViewObject(int view) const {
    if (view == 0)
        return FMinuteObj;
    return view - 1 < static_cast<int>(m_cells.size()) ? m_cells[view - 1].box : nullptr;
}

widgets::THQBaseWidget* TGPMultiCycleContainer::ViewWidget(int view) const {
    if (view == 0)
        return FMinuteObj;
    return view - 1 < static_cast<int>(m_cells.size()) ? m_cells[view - 1].kline : nullptr;
}

std::optional<int> TGPMultiCycleContainer::NextPage() const {
    return PageDown(FStartIndex, Grid(), kMultiCycleViews - 1, true);
}

void TGPMultiCycleContainer::UpdateCells() {
    const std::string code = Code().GetZelmCode();
    if (!Visible() || code.empty() || (m_cells.empty() && !FMinuteObj))
        return;
    widgets::IHQNetAdapter* adapter = Adapter();
    if (FStartIndex > 0) {
        if (FMinuteObj) {
            if (FMinuteObj->SelfVisible() && adapter)
                adapter->UnSubscribeData(FMinuteObj);
            FMinuteObj->SetVisible(false);
        }
        for (int v = 1; v < FStartIndex && v - 1 < static_cast<int>(m_cells.size()); ++v)
            HideCell(m_cells[v - 1]);
    }
    int last = FStartIndex - 1;
    for (int view : ShownIndexes(FStartIndex, Grid(), kMultiCycleViews)) {
        if (view == 0) {
            if (!FMinuteObj)
                continue;
            if (!FMinuteObj->SelfVisible() || FMinuteObj->Code().GetZelmCode() != code) {
                FMinuteObj->SetRequestMaster(true);
                FMinuteObj->FireSetCode(Code(), false);
                if (adapter) {
                    if (FMinuteObj->DataObject())
                        adapter->SubscribeData(FMinuteObj->DataObject(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 59, 81, 95},
                                               FMinuteObj->ID());
                    adapter->ProcessObjRequest(FMinuteObj);
                }
            }
            FMinuteObj->SetVisible(true);
            FMinuteObj->SetHasPaintedBkgnd(false);
        } else if (view - 1 < static_cast<int>(m_cells.size())) {
            ShowKLineCode(m_cells[view - 1], code, ViewCycle(view));
        }
        last = view;
    }
    for (int v = std::max(last + 1, 1); v - 1 < static_cast<int>(m_cells.size()); ++v)
        HideCell(m_cells[v - 1]);
    RelayOut(true);
}

void TGPMultiCycleContainer::RelayOut(bool bFireSizeChange) {
    if (m_cells.empty() || !FMinuteObj)
        return;
    const gfx::Rect r = GetClientRect();
    const GridSize g = Grid();
    for (int p = 0; p < g.rows * g.cols; ++p) {
        const int view = FStartIndex + p;
        if (view >= kMultiCycleViews)
            break;
        if (widgets::TGraphicsObject* o = ViewObject(view))
            o->SetControlRect(GridCell(r, g, p / g.cols, p % g.cols), false);
    }
    TContainerObject::RelayOut(bFireSizeChange);
}

std::vector<gfx::Rect> TGPMultiCycleContainer::EmptyBoxes() const {
    std::vector<gfx::Rect> boxes;
    const GridSize g = Grid();
    for (int p = 0; p < g.rows * g.cols; ++p) {
        const int view = FStartIndex + p;
        const widgets::TGraphicsObject* o = view < kMultiCycleViews ? ViewObject(view) : nullptr;
        if (!o)
            boxes.push_back(GridCell(GetClientRect(), g, p / g.cols, p % g.cols));
        else if (!o->SelfVisible())
            boxes.push_back(o->GetControlRect());
    }
    return boxes;
}

gfx::Rect TGPMultiCycleContainer::FocusedRect() const {
    const widgets::TGraphicsObject* o = FFocusIndex >= 0 ? ViewObject(FFocusIndex) : nullptr;
    return o && o->SelfVisible() ? o->GetControlRect() : gfx::Rect{};
}

bool TGPMultiCycleContainer::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = TMultiChartGrid::OnLButtonDown(uFlags, ptMouse);
    if (!GetControlRect().contains(ptMouse))
        return handled;
    FFocusIndex = -1;
    if (FStartIndex == 0 && FMinuteObj && FMinuteObj->SelfVisible() &&
        Grown(FMinuteObj->GetControlRect()).contains(ptMouse)) {
        FFocusIndex = 0;
    } else {
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            if (m_cells[i].box->SelfVisible() && Grown(m_cells[i].box->GetControlRect()).contains(ptMouse)) {
                FFocusIndex = static_cast<int>(i) + 1;
                break;
            }
    }
    Invalidate(false);
    return handled;
}

bool TGPMultiCycleContainer::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    TMultiChartGrid::OnKeyDown(CharCode, KeyData);
    if (CharCode != kEnter)
        return false;
    if (FFocusIndex < 0)
        return true;
    const widgets::TGraphicsObject* o = ViewObject(FFocusIndex);
    if (!o || !o->SelfVisible())
        return false;
    PostToFrame(static_cast<std::uint32_t>(FFocusIndex == 0 ? widgets::TPageFrameMessage::GotoPageMinute
                                                            : widgets::TPageFrameMessage::GotoPageKLine));
    return true;
}

}  // namespace quotes::chartpanels
