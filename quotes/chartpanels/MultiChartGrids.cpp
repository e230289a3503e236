/*
 * Lays out a security's or a sector's small charts as a resizable grid and keeps just the charts
 * on the current page subscribed. The template base turns keys and menu choices into a new grid
 * size or start index, then calls the derived grid's UpdateCells, which shows, hides and requests
 * charts and ends in RelayOut to place them. Charts are created once in OnInitialize and
 * afterwards reused, so a resize or page turn makes no new ones. A chart's own visibility doubles
 * as the record of its subscription, so showing, hiding and destruction must keep the two in step.
 * The grids own their charts and free them after unsubscribing.
 */
#include "quotes/chartpanels/MultiChartGrids.h"

#include "core/base/VirtualKeys.h"
#include "core/contracts/ISession.h"
#include "platform/gfx/Canvas.h"
#include "quotes/chartpanels/KLineFixWidgets.h"
#include "quotes/chartpanels/UGPMultiContainer.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/lines/KLineInfoObject.h"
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

namespace vk = core::vk;
// The places of a 4 x 4 grid. The cycle grid gives one to the intraday chart and makes 15 K-line
// cells for the rest.
constexpr int kCellCount = 16;

quotedata::CodeData SecurityCode(const std::string& code) {
    quotedata::CodeData d{};
    d.t = 1;
    d.SetZelmCode(code);
    return d;
}

// One pixel larger to the right and bottom, as the cells are drawn.
gfx::Rect Grown(gfx::Rect r) {
    // A cell covering 0 to 100 becomes 0 to 101. Painting uses this to cover the right and bottom
    // border pixels, and hit testing uses it to accept a click on them.
    ++r.right;
    ++r.bottom;
    return r;
}

}  // namespace

// ---- what the grids share ----------------------------------------------------------------------

template <class Base>
widgets::IHQNetAdapter* TMultiChartGridBase<Base>::Adapter() const {
    // Null while the grid is in no frame, so callers test it before they subscribe or unsubscribe.
    return this->m_pParentFrame ? this->m_pParentFrame->GetNetAdapter() : nullptr;
}

// The message is dropped when the frame is missing or is not a page frame, since the cast gives
// null for both.
template <class Base>
void TMultiChartGridBase<Base>::PostToFrame(std::uint32_t msg) {
    if (auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(this->m_pParentFrame))
        frame->PostFrameMessage(msg, 0, 0);
}

// The result doesn't depend on `post`: a caller that passes false learns whether Enter applies and
// can act on it itself.
template <class Base>
bool TMultiChartGridBase<Base>::EnterOnFocused(bool focusedShown, std::uint32_t msg, bool post) {
    if (FFocusIndex < 0)
        return true;
    if (!focusedShown)
        return false;
    if (post)
        PostToFrame(msg);
    return true;
}

template <class Base>
void TMultiChartGridBase<Base>::OnChangeVisible(bool bFireSource) {
    Base::OnChangeVisible(bFireSource);
    // The order matters: BeforeShownUpdate may replace the code list and reset the start index,
    // and UpdateCells then fills the cells from them. The base has to run first so that Visible()
    // already gives the new state.
    if (this->Visible()) {
        BeforeShownUpdate();
        UpdateCells();
    }
}

template <class Base>
std::vector<widgets::TMenuItem> TMultiChartGridBase<Base>::GridMenuItems() const {
    std::vector<widgets::TMenuItem> items;
    for (const GridMenuItem& g : GridMenu()) {
        widgets::TMenuItem item;
        item.Command = g.tag;
        item.Caption = g.caption;
        items.push_back(std::move(item));
    }
    return items;
}

// The start index is kept, so the chart in the top left place stays there and the grid grows or
// shrinks behind it.
template <class Base>
void TMultiChartGridBase<Base>::GridMenuClick(int tag) {
    const GridSize g = GridOfMenuTag(tag);
    FRowCount = g.rows;
    FColCount = g.cols;
    UpdateCells();
    this->Invalidate(false);
}

template <class Base>
bool TMultiChartGridBase<Base>::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = Base::OnRButtonDown(uFlags, ptMouse);
    widgets::TGraphicsFrame* frame = this->m_pParentFrame;
    // A click outside the grid, or a frame without a host to open a menu, leaves the decision to
    // the base.
    if (!this->GetControlRect().contains(ptMouse) || !frame || !frame->Host())
        return handled;
    widgets::IFrameHost* host = frame->Host();
    // A result of 0 means nothing was chosen, so no menu entry can use tag 0. The host wants
    // screen coordinates, hence the conversion.
    if (const int tag = host->PopupMenu(GridMenuItems(), host->ClientToScreen(ptMouse)))
        GridMenuClick(tag);
    // The click counts as handled even when the menu was dismissed, whatever the base returned.
    return true;
}

template <class Base>
bool TMultiChartGridBase<Base>::OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData) {
    Base::OnKeyUp(CharCode, KeyData);
    // One key sets at most one of these: the arrows a size, the page keys a start. Left empty,
    // they mean the grid is already at its limit.
    std::optional<GridSize> size;
    std::optional<int> start;
    switch (CharCode) {
        case vk::Up:
            size = GridUp(Grid());
            break;
        case vk::Down:
            size = GridDown(Grid(), FMaxRowCount);
            break;
        case vk::Prior:
            start = PageUp(FStartIndex, Grid());
            break;
        case vk::Next:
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
    // The cells must be updated before AfterPageChange. The security grid's hook reads the code
    // from the focused cell's K-line, which would still be that of the previous page.
    UpdateCells();
    if (start)
        AfterPageChange();
    this->Invalidate(false);
    return false;
}

template <class Base>
gfx::Rect TMultiChartGridBase<Base>::ToObject(const gfx::Rect& r) const {
    // Child rectangles share the grid's own coordinate space, while painting starts at the grid's
    // corner. With the grid at (100, 50), a cell at (300, 250) is drawn at (200, 200).
    const gfx::Rect c = this->GetControlRect();
    return r.offset(-c.left, -c.top);
}

template <class Base>
void TMultiChartGridBase<Base>::PaintGP(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    Base::PaintGP(dc, rcRect, rcInvalidate);
    widgets::TColorMgrEx* cm = this->ColorMgr();
    // The previous pen and brush are kept and put back at the end, because the canvas is shared
    // with whatever paints next. Without a colour manager colour 0 is used.
    const gfx::Pen oldPen = dc.setPen(gfx::Pen::solid(cm ? cm->GetColor("BORDER") : 0));
    const gfx::Brush oldBrush = dc.setBrush(gfx::Brush::solid(cm ? cm->GetColor("BACKGD") : 0));
    for (const gfx::Rect& r : EmptyBoxes())
        dc.rectangle(Grown(ToObject(r)));
    const gfx::Rect focus = FocusedRect();
    if (!focus.isEmpty()) {
        const gfx::Rect f = ToObject(focus);
        // The focus frame lies one pixel inside the cell, so it doesn't cover the border lines.
        // The fifth point repeats the first to close the outline, which a polyline doesn't do by
        // itself.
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

// Slots run row by row: with 3 columns, slot 5 lands in row 1, column 2, counted from 0. Hidden
// slots are placed too, because their rectangles are later painted as empty boxes.
template <class Base>
void TMultiChartGridBase<Base>::PlaceSlots(const gfx::Rect& r) {
    const GridSize g = Grid();
    for (int p = 0; p < g.rows * g.cols; ++p)
        if (widgets::TGraphicsObject* o = SlotObject(p)) {
            o->SetControlRect(GridCell(r, g, p / g.cols, p % g.cols), false);
            o->SetLayouted(true);  // placed here: a chart sizes itself by its cell
        }
}

template <class Base>
bool TMultiChartGridBase<Base>::SlotShown(int i) const {
    // The focus index is -1 when nothing is focused, and SlotObject checks only the upper bound,
    // so negative indexes must be stopped here.
    const widgets::TGraphicsObject* o = i >= 0 ? SlotObject(i) : nullptr;
    return o && o->SelfVisible();
}

// The search ends at the first hidden slot, so it relies on UpdateCells showing slots from 0
// without gaps. On an edge shared by two cells the lower index wins.
template <class Base>
int TMultiChartGridBase<Base>::HitSlot(gfx::Point p) const {
    for (int i = 0; SlotShown(i); ++i)
        if (Grown(SlotObject(i)->GetControlRect()).contains(p))
            return i;
    return -1;
}

// Takes the rectangles PlaceSlots gave, so it is right only after a layout for the current size. A
// slot without an object adds no box.
template <class Base>
std::vector<gfx::Rect> TMultiChartGridBase<Base>::HiddenSlots() const {
    std::vector<gfx::Rect> boxes;
    const GridSize g = Grid();
    for (int p = 0; p < g.rows * g.cols; ++p)
        if (const widgets::TGraphicsObject* o = SlotObject(p); o && !o->SelfVisible())
            boxes.push_back(o->GetControlRect());
    return boxes;
}

template <class Base>
gfx::Rect TMultiChartGridBase<Base>::FocusedSlot() const {
    return SlotShown(FFocusIndex) ? SlotObject(FFocusIndex)->GetControlRect() : gfx::Rect{};
}

// std::unique drops only neighbouring repeats, so the sort must come first: B, A, B becomes A, B,
// B and then A, B.
template <class Base>
std::vector<std::string> TMultiChartGridBase<Base>::SortedCodes(std::vector<std::string> codes) {
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

// Three separate passes are needed. A cell's box is the parent of its charts and comes first in
// the list, so deleting it in the same pass would leave the charts asking a dead parent to release
// them. Entries must not be null.
template <class Base>
void TMultiChartGridBase<Base>::FreeOwned(const std::vector<widgets::TGraphicsObject*>& objects) {
    for (widgets::TGraphicsObject* o : objects)
        if (this->m_pParentFrame)
            this->m_pParentFrame->RemoveGraphics(o->ID());  // nothing when the frame let it go already
    for (widgets::TGraphicsObject* o : objects)
        if (auto* parent = dynamic_cast<widgets::TContainerObject*>(o->Parent()))
            parent->TakeChild(o);
    for (widgets::TGraphicsObject* o : objects)
        delete o;
}

// The member definitions are in this .cpp, so each base the template is used with must be
// instantiated here, or other sources fail to link.
template class TMultiChartGridBase<widgets::TContainerObject>;
template class TMultiChartGridBase<widgets::TGPReportSectorContainer>;

// ---- the K-line cells -----------------------------------------------------------------------------

TMultiChartGrid::TMultiChartGrid() = default;

TMultiChartGrid::~TMultiChartGrid() {
    // The cells' subscriptions end with the grid, then the cells go.
    if (widgets::IHQNetAdapter* adapter = Adapter())
        for (TCell& cell : m_cells)
            if (cell.box->SelfVisible())
                adapter->UnSubscribeData(cell.kline);
    std::vector<widgets::TGraphicsObject*> owned;
    for (TCell& cell : m_cells)
        owned.insert(owned.end(), {cell.box, cell.info, cell.kline, cell.pane});
    FreeOwned(owned);
}

// The number is used only in captions. A cell the grid can't add is freed and skipped, so m_cells
// may end up shorter than `count`; users therefore check its size rather than assume it.
void TMultiChartGrid::CreateCells(int first, int count) {
    for (int n = first; n < first + count; ++n) {
        const std::string number = std::to_string(n);
        auto* box = new quotes::charts::TGPKLineContainer;
        box->SetID(widgets::NewGraphicsObjectID());
        box->SetCaption("container:" + number);
        // Starting hidden makes the first ShowKLineCode treat the cell as stale, and so subscribe
        // and request its data.
        box->SetVisible(false);
        box->SetCanResize(false);
        box->SetShowMouseTrack(false);
        box->SetShowMouseTrackLine(false);
        box->BottomTrackBarDragEnable = false;

        // The price pane fills it whenever it rebuilds its own info line.
        auto* info = new quotes::charts::lines::TGPKLineInfoObject;
        info->SetID(widgets::NewGraphicsObjectID());
        info->SetShowItemConfig("date,close,change");
        info->SetAlign(widgets::TAlign::alTop);
        info->SetHeight(20);
        info->SetVisible(true);
        info->SetCanResize(false);

        auto* kline = new TGPKLineFix;
        kline->SetID(widgets::NewGraphicsObjectID());
        kline->SetCaption("KLineFix:" + number);
        kline->SetAlign(widgets::TAlign::alClient);
        // The cell's height is shared by initial heights: the bars three
        // parts, the indicator pane one (without one of its own the chart
        // kept a single pixel and the pane took the cell).
        kline->SetInitHeight(24);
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

        box->AddChild(info, false);
        box->AddChild(kline, false);
        box->AddChild(pane, false);
        // The grid frees its cells (after ending their subscriptions), not
        // the frame that removes it.
        for (widgets::TGraphicsObject* o : std::initializer_list<widgets::TGraphicsObject*>{box, info, kline, pane})
            o->SetAutoDestroy(false);
        if (!AddChild(box, true)) {
            FreeOwned({box, info, kline, pane});
            continue;
        }
        box->OnInitialize();
        info->OnInitialize();
        kline->OnInitialize();
        pane->OnInitialize();
        // The data line, the pane and the cell follow the K-line's code.
        kline->AddRelateCodeWidget(pane->ID());
        kline->AddRelateCodeWidget(info->ID());
        kline->AddRelateCodeWidget(box->ID());
        kline->SetDataIDs({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        box->OnGlyphChange();  // the cell finds its K-line
        m_cells.push_back({box, info, kline, pane});
    }
}

void TMultiChartGrid::OnInitialize() {
    Thread().check();
    TContainerObject::OnInitialize();
}

void TMultiChartGrid::OnFirstShow() {
    Thread().check();
    TContainerObject::OnFirstShow();
    // An update made earlier, while the grid was not visible, returned without filling anything.
    UpdateCells();
}

void TMultiChartGrid::ShowKLineCode(TCell& cell, const std::string& code, int cycle) {
    Thread().check();
    // A cell already showing this code and cycle is left alone. Going from 3 x 3 to 2 x 2 on the
    // same page thus asks for nothing again in the first four cells. A cycle of 0 means keep the
    // one the K-line has.
    const bool stale = !cell.box->SelfVisible() || cell.kline->Code().GetZelmCode() != code ||
                       (cycle != 0 && cell.kline->CycleType() != cycle);
    if (stale) {
        cell.kline->SetRequestMaster(true);
        // Code and cycle are both set before subscribing and asking, so one request covers the
        // two.
        cell.kline->FireSetCode(SecurityCode(code), false);
        if (cycle != 0)
            cell.kline->SetCycleTypeNoRequest(cycle);
        if (widgets::IHQNetAdapter* adapter = Adapter()) {
            adapter->SubscribeData(cell.kline);
            adapter->ProcessObjRequest(cell.kline);
        }
    }
    // Must follow the stale test above, which reads the visibility to tell whether the cell is
    // subscribed.
    cell.box->SetVisible(true);
    cell.box->SetHasPaintedBkgnd(false);
}

// UpdateCells calls this for unused cells on each update; the visibility test makes repeated calls
// unsubscribe only once.
void TMultiChartGrid::HideCell(TCell& cell) {
    if (cell.box->SelfVisible())
        if (widgets::IHQNetAdapter* adapter = Adapter())
            adapter->UnSubscribeData(cell.kline);
    cell.box->SetVisible(false);
}

// ---- one day K-line per security ----------------------------------------------------------------

void TGPMultiKLineContainer::OnInitialize() {
    Thread().check();
    TMultiChartGrid::OnInitialize();
    // A repeated initialization keeps the existing cells. They are made once for the largest grid,
    // 4 x 4 = 16, and smaller sizes merely hide some.
    if (!m_cells.empty())
        return;
    CreateCells(0, FMaxRowCount * FMaxColCount);
    // Each cell's K-line takes a data object from the frame, shared with its
    // data line and pane: the frame handed them out when the layout was
    // added, before the cells were made, and without one no bars are asked.
    if (m_pParentFrame)
        m_pParentFrame->FireOnGlyphChange();
}

// A frame without report services and an unknown sector name both give an empty list.
std::vector<std::string> TGPMultiKLineContainer::SectorCodes(const std::string& name) const {
    auto* services = dynamic_cast<widgets::IReportFrameServices*>(m_pParentFrame);
    const ZrPtr<IZrSector> sector = services ? services->GetSectorByName(name) : nullptr;
    return sector ? sector->GetElements() : std::vector<std::string>{};
}

void TGPMultiKLineContainer::SetSector(const std::string& name) {
    Thread().check();
    SetCodes(SectorCodes(name));
}

void TGPMultiKLineContainer::BeforeShownUpdate() {
    // With no list on the frame, codes set through SetCodes stay. The comparison uses the sorted
    // form because FLstCode is kept sorted, and an unchanged list keeps the page the user was on.
    if (!m_pParentFrame || m_pParentFrame->m_lsCurSectorElement.empty())
        return;
    std::vector<std::string> codes = SortedCodes(m_pParentFrame->m_lsCurSectorElement);
    if (codes == FLstCode)
        return;
    FLstCode = std::move(codes);
    FStartIndex = 0;
}

widgets::TGraphicsObject* TGPMultiKLineContainer::SlotObject(int i) const {
    return i < static_cast<int>(m_cells.size()) ? m_cells[i].box : nullptr;
}

// On a hidden grid this only stores the codes: UpdateCells returns at once and the cells are
// filled when the grid is shown.
void TGPMultiKLineContainer::SetCodes(std::vector<std::string> codes) {
    Thread().check();
    FLstCode = SortedCodes(std::move(codes));
    FStartIndex = 0;
    UpdateCells();
}

std::optional<int> TGPMultiKLineContainer::NextPage() const {
    return PageDown(FStartIndex, Grid(), static_cast<int>(FLstCode.size()), false);
}

void TGPMultiKLineContainer::UpdateCells() {
    Thread().check();
    if (!Visible() || m_cells.empty())
        return;
    // These are indexes into FLstCode, while `next` counts cells. If the page holds codes 18 and
    // 19, they go into cells 0 and 1 and the other cells are hidden, which keeps the shown cells
    // in front as HitSlot requires.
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
    // The cells get their rectangles before the base lays out, so that pass works with their new
    // sizes.
    PlaceSlots(GetClientRect());
    TContainerObject::RelayOut(bFireSizeChange);
}

bool TGPMultiKLineContainer::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = TMultiChartGrid::OnLButtonDown(uFlags, ptMouse);
    if (!GetControlRect().contains(ptMouse))
        return handled;
    // A click on an empty box clears the focus, and SelectFocusedCode then does nothing. A click
    // outside the grid keeps the old focus.
    FFocusIndex = HitSlot(ptMouse);
    SelectFocusedCode();
    Invalidate(false);
    return handled;
}

void TGPMultiKLineContainer::SelectFocusedCode() {
    if (FFocusIndex < 0 || FFocusIndex >= static_cast<int>(m_cells.size()) || !m_pParentFrame)
        return;
    // The code comes from the K-line itself, so no page offset is needed. An empty one is not
    // passed on to the page.
    const std::string code = m_cells[FFocusIndex].kline->Code().GetZelmCode();
    if (auto* page = dynamic_cast<widgets::TGPPage*>(m_pParentFrame->GetCurPage()); page && !code.empty())
        page->SetCurrentCode(code);
}

bool TGPMultiKLineContainer::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    TMultiChartGrid::OnKeyDown(CharCode, KeyData);
    if (CharCode != vk::Return)
        return false;
    return EnterOnFocused(SlotShown(FFocusIndex),
                          static_cast<std::uint32_t>(widgets::TPageFrameMessage::GotoPageKLine));
}

// ---- one security in ten views ------------------------------------------------------------------

TGPMultiCycleContainer::TGPMultiCycleContainer() { StoreCode(SecurityCode("600000.SH")); }

// Runs before the base destructor, which frees the K-line cells. The chart is null here if it
// could not be added.
TGPMultiCycleContainer::~TGPMultiCycleContainer() {
    if (!FMinuteObj)
        return;
    if (FMinuteObj->SelfVisible())
        if (widgets::IHQNetAdapter* adapter = Adapter())
            adapter->UnSubscribeData(FMinuteObj);
    FreeOwned({FMinuteObj});
}

void TGPMultiCycleContainer::OnInitialize() {
    Thread().check();
    TMultiChartGrid::OnInitialize();
    if (!FMinuteObj) {
        auto* minute = new TGPMinuteFixNoRequest;
        minute->SetID(widgets::NewGraphicsObjectID());
        minute->SetCaption("caption:0");
        minute->SetRequestHis(true);
        minute->SetTimeTick(6000);
        minute->SetCanGetFocus(false);
        minute->SetRequestMaster(true);
        minute->SetDisableAutoRequest(true);
        // Hidden at first, so that UpdateCells sees it as not yet subscribed and requests its data
        // when view 0 is shown.
        minute->SetVisible(false);
        minute->SetAutoDestroy(false);  // freed by the grid, after its subscription ends
        if (AddChild(minute, true)) {
            minute->OnInitialize();
            FMinuteObj = minute;
        } else {
            delete minute;
        }
    }
    // Numbering from 1 makes the number in a cell's caption equal its view when all cells were
    // added: view n is m_cells[n - 1], and view 0 is the intraday chart.
    if (m_cells.empty())
        CreateCells(1, kCellCount - 1);
    // The intraday chart takes a data object of its own from the frame.
    if (m_pParentFrame)
        m_pParentFrame->FireOnGlyphChange();
}

bool TGPMultiCycleContainer::SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) {
    Thread().check();
    return TMultiChartGrid::SetCode(Code, ANotifyOnly);
}

// Gives the object to place and hit, which for a K-line view is the whole cell box; ViewWidget
// gives the K-line inside it. Negative views must be ruled out by the caller.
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

// The limit passed is the index of the last view, 9 for ten views, not a count as in the security
// grid.
std::optional<int> TGPMultiCycleContainer::NextPage() const {
    return PageDown(FStartIndex, Grid(), kMultiCycleViews - 1, true);
}

void TGPMultiCycleContainer::UpdateCells() {
    Thread().check();
    const std::string code = Code().GetZelmCode();
    if (!Visible() || code.empty() || (m_cells.empty() && !FMinuteObj))
        return;
    widgets::IHQNetAdapter* adapter = Adapter();
    // Hides the views before the page. With a start of 4 these are the intraday chart and views 1
    // to 3, in cells 0 to 2.
    if (FStartIndex > 0) {
        if (FMinuteObj) {
            if (FMinuteObj->SelfVisible() && adapter)
                adapter->UnSubscribeData(FMinuteObj);
            FMinuteObj->SetVisible(false);
        }
        for (int v = 1; v < FStartIndex && v - 1 < static_cast<int>(m_cells.size()); ++v)
            HideCell(m_cells[v - 1]);
    }
    // Begins just before the page, so if no view is shown the loop at the end hides everything
    // from the start index on.
    int last = FStartIndex - 1;
    for (int view : ShownIndexes(FStartIndex, Grid(), kMultiCycleViews)) {
        if (view == 0) {
            if (!FMinuteObj)
                continue;
            // The same stale test as for a K-line cell, without a cycle, which the intraday chart
            // doesn't have.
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
    // Hides the views after the page. A 2 x 2 grid from view 0 ends at view 3, so hiding begins at
    // view 4, cell 3. The lower bound of 1 keeps view 0, which has no cell, out of the index.
    for (int v = std::max(last + 1, 1); v - 1 < static_cast<int>(m_cells.size()); ++v)
        HideCell(m_cells[v - 1]);
    RelayOut(true);
}

// PlaceSlots can't be used here, because place p holds view FStartIndex + p rather than object p.
void TGPMultiCycleContainer::RelayOut(bool bFireSizeChange) {
    if (m_cells.empty() || !FMinuteObj)
        return;
    const gfx::Rect r = GetClientRect();
    const GridSize g = Grid();
    for (int p = 0; p < g.rows * g.cols; ++p) {
        const int view = FStartIndex + p;
        if (view >= kMultiCycleViews)
            break;
        if (widgets::TGraphicsObject* o = ViewObject(view)) {
            o->SetControlRect(GridCell(r, g, p / g.cols, p % g.cols), false);
            o->SetLayouted(true);  // placed here: the intraday chart sizes itself by its cell
        }
    }
    TContainerObject::RelayOut(bFireSizeChange);
}

std::vector<gfx::Rect> TGPMultiCycleContainer::EmptyBoxes() const {
    std::vector<gfx::Rect> boxes;
    const GridSize g = Grid();
    for (int p = 0; p < g.rows * g.cols; ++p) {
        const int view = FStartIndex + p;
        const widgets::TGraphicsObject* o = view < kMultiCycleViews ? ViewObject(view) : nullptr;
        // Past the last view there is no object to ask, so the box is computed. A 4 x 4 grid from
        // view 0 with ten views has six such places, 10 to 15.
        if (!o)
            boxes.push_back(GridCell(GetClientRect(), g, p / g.cols, p % g.cols));
        else if (!o->SelfVisible())
            boxes.push_back(o->GetControlRect());
    }
    return boxes;
}

// The focus index is a view number, not a place on the page. After paging the focus stays with its
// view, and no frame is drawn while that view is hidden.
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
                // Cell index 2 is view 3, as view 0 is the intraday chart.
                FFocusIndex = static_cast<int>(i) + 1;
                break;
            }
    }
    Invalidate(false);
    return handled;
}

bool TGPMultiCycleContainer::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    TMultiChartGrid::OnKeyDown(CharCode, KeyData);
    if (CharCode != vk::Return)
        return false;
    // The test for a negative focus must come first, as ViewObject would index m_cells below zero
    // with -1.
    const widgets::TGraphicsObject* o = FFocusIndex >= 0 ? ViewObject(FFocusIndex) : nullptr;
    return EnterOnFocused(o && o->SelfVisible(),
                          static_cast<std::uint32_t>(FFocusIndex == 0 ? widgets::TPageFrameMessage::GotoPageMinute
                                                                      : widgets::TPageFrameMessage::GotoPageKLine));
}

}  // namespace quotes::chartpanels
