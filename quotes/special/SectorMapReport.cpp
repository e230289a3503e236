/*
 * Drives the sector rotation map: a live trade date starts a history request, the answer fills one
 * band list per sector member, and the grid paints those bands under the chart's bars.
 * RecalcAllDrawData reads the chart's visible days, RequireData maps them to stored slots or sends
 * the request, OnUpdateHis stores the answer, and UpdateCurDate rewrites the last slot from live
 * data. m_bHisChanged marks history as pending and holds back painting and sorting, while
 * m_iReqHisTime counts requests in flight. The requested sector name and the one last loaded are
 * kept apart, so an answer for a sector since replaced can be told and dropped. Work that cannot
 * be done yet is left in flags for the one-second timer, which switches itself off once the data
 * has settled.
 */
#include "quotes/special/SectorMapReport.h"

#include "core/contracts/ISession.h"
#include "core/rtti/PublishedClass.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQQuoteOBServer.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/navigation/TextViewer.h"
#include "quotes/reports/ReportServer.h"
#include "quotes/reports/ZrTimer.h"
#include "quotes/special/SectorMap.h"
#include "quotes/special/SpecialServices.h"
#include "widgets/UGdiMgr.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPReport.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quotes::special {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;

namespace {

// Tags kept in a cell's lParam. The draw callback tests for the name tag alone, so a cell with
// another value paints as map cells.
constexpr std::uint32_t kNameCell = 1111;
constexpr std::uint32_t kMapCell = 1112;
// Visible cycles dated before this day get no stored slot; RequireData starts the range at the
// first cycle on or after it.
constexpr int kFirstDay = 20100101;
constexpr const char* kLoading = "正在加载数据，请等待...";
constexpr const char* kLoadError = "数据加载出错...";

// A missing scheme or a key without a slot gives colour 0.
gfx::Color SchemeKey(const ::widgets::TColorMgrEx* AScheme, const char* AKey) {
    const gfx::Color* slot = AScheme ? AScheme->colorSlot(AKey) : nullptr;
    return slot ? *slot : 0;
}

// Folds stored and live bands into 1..8 or the error band, so 0 or 12 becomes 9. Band 0 in a slot
// therefore means that nothing was written there.
int RegularBand(int ABand) { return ABand >= 1 && ABand <= 8 ? ABand : kBandError; }

// Dates arrive as numeric text and are compared as plain yyyymmdd integers; a fraction is cut off,
// not rounded.
int ToDate(const std::string& AText) { return static_cast<int>(std::trunc(TextToNumber(AText))); }

}  // namespace

TGPSectorMapReport::TGPSectorMapReport()
    : m_tTimer(std::make_unique<reports::TZrTimer>(this)), m_hqObServer(zrMake<quotedata::TZrHQQuoteOBServer>()) {
    m_hqObServer->SetNeedRanking(false);
    // While history waits for the trade date, live data may bring it.
    m_hqObServer->OnDataUpdate = [this] {
        if (m_bHisChanged && m_iReqHisTime == 0)
            RecalcAllDrawData();
    };
    m_tTimer->SetInterval(1000);
    m_tTimer->SetOnTimer([this] { TimerTick(); });
    // Runs from the start, because a sector may be set before the chart or the trade date is
    // ready. TimerTick stops it, and the setters that leave work pending start it again.
    m_tTimer->SetEnabled(true);
    m_tProgressBar = new navigation::TGPProgressBarCtrl(this);
    m_tProgressBar->SetVisible(true);
    m_ctlReport = new ::widgets::TGPReportControl(this);
    m_ctlReport->SetShowHeader(false);
    m_ctlReport->ShowGridVertLine = true;
    m_ctlReport->ShowGridHorzLine = true;
    m_ctlReport->SetItemHeight(20);
    m_ctlReport->ItemTopFix = 2;
    if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(4))
        m_ctlReport->DefItemFont = *f;
    // The column argument is ignored: the cell's own tag decides between name and map painting.
    m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int nRow, int, PGridColumn) {
        if (item)
            DrawCell(dc, rc, nRow, item->lParam == kNameCell);
    };
    // The comparators receive rows, whose lParam is the member's load index. That index stays with
    // the row when it moves, so band and name lookups still hit the right member after a sort.
    const auto compare = [this](const ::widgets::tagGridRow& l, const ::widgets::tagGridRow& r, std::uint32_t) {
        return CompareRows(l, r);
    };
    m_ctlReport->InsertColumn(0, 0, "轮动图", 0, 100, 0, "", true, compare, false, true, false);
    m_ctlReport->InsertColumn(
        1, 1, "指数名", 0, 60, 0, "", true,
        [this](const ::widgets::tagGridRow& l, const ::widgets::tagGridRow& r, std::uint32_t) {
            const int a = l.lParam, b = r.lParam;
            return CompareNameRows(m_names.at(static_cast<std::size_t>(a)), a, m_names.at(static_cast<std::size_t>(b)),
                                   b);
        },
        false, true, false);
    m_sbrVert = new ::widgets::TGPVertScrollBar(this);
    m_ctlReport->AssociateVScroll(m_sbrVert);
    // Rows stay hidden until OnUpdateHis has built the slots; the progress bar stands in their
    // place.
    ShowRows(false);
}

TGPSectorMapReport::~TGPSectorMapReport() {
    // The timer and the live callback both capture this object, so they are silenced before the
    // subscription and the request objects go.
    m_tTimer->SetEnabled(false);
    m_hqObServer->OnDataUpdate = nullptr;
    Unsubscribe();
    m_CloudDataRequest.reset();
    m_CloudDataItem.reset();
}

// Looked up at each use, so services handed in after construction take effect. The two store
// objects from EnsureStore are the exception: they keep the services they were created with.
const reports::TReportServices& TGPSectorMapReport::Services() const {
    return m_services ? *m_services : reports::ReportServices();
}

const std::string& TGPSectorMapReport::ProgressTips() const { return m_tProgressBar->Tips; }
bool TGPSectorMapReport::ProgressVisible() const { return m_tProgressBar->Visible(); }

void TGPSectorMapReport::EnsureStore() {
    // Created on first need rather than in the constructor, which leaves room for SetServices to
    // be called first. Later calls return here.
    if (m_CloudDataRequest)
        return;
    m_CloudDataRequest = std::make_unique<TSectorMapRequest>(Services().Store, SpecialServices());
    m_CloudDataRequest->SetOnUpdateHis([this](bool ARet, std::uint32_t, const std::string&) { OnUpdateHis(ARet); });
    m_CloudDataItem = std::make_unique<TSectorMapDataItem>(Services().Store, SpecialServices());
}

void TGPSectorMapReport::Subscribe() {
    // Without a data service m_bSubscribed stays false, and Unsubscribe then has nothing to end.
    if (!Services().RequestData)
        return;
    hqcalc::TZrSymbolDataDynArray list;
    for (const std::string& code : m_lsStockList)
        list.push_back({code, {474, 1}});
    Services().RequestData->Request_SectorData(m_hqObServer.get(), list);
    m_bSubscribed = true;
}

void TGPSectorMapReport::Unsubscribe() {
    if (m_bSubscribed && Services().RequestData)
        Services().RequestData->TerminateSectorRequest(m_hqObServer.get());
    // Cleared whether or not a request was ended, so a second call sends nothing.
    m_bSubscribed = false;
}

void TGPSectorMapReport::OnInitialize() {
    Thread().check();
    TGPKLineBase::OnInitialize();
    EnsureStore();
    // A layout's sector arrives before the widget is in its frame, which
    // knows the sectors: taken again now that it is.
    if (!m_strReqSectorName.empty() && m_lsStockList.empty()) {
        // ChangeSectorName ignores a name equal to the stored one. The name is copied and the
        // member cleared first, or the reload would return at once.
        const std::string name = m_strReqSectorName;
        m_strReqSectorName.clear();
        ChangeSectorName(name);
    }
}

// Splits yyyymmdd by division: 20240315 gives 20240315 / 10000 = 2024, 202403 % 100 = 3 and
// 20240315 % 100 = 15, hence "2024-03-15".
std::string TGPSectorMapReport::DateText(int ADate) const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", ADate / 10000, ADate / 100 % 100, ADate % 100);
    return buf;
}

void TGPSectorMapReport::ShowRows(bool AShow) {
    Thread().check();
    m_ctlReport->SetVisible(AShow);
    m_sbrVert->SetVisible(AShow);
}

// ---- properties ----

void TGPSectorMapReport::ChangeSectorName(const std::string& Value) {
    // Setting the same name again keeps the loaded data and sends no new request.
    if (Value == m_strReqSectorName)
        return;
    m_strReqSectorName = Value;
    EnsureStore();
    Unsubscribe();
    m_lsStockList.clear();
    // Outside a frame, or for a sector the frame does not know, the member list stays empty;
    // OnInitialize tries the name again in the first case.
    if (auto* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(ParentFrame()))
        if (ZrPtr<IZrSector> sector = frame->GetSectorByName(Value))
            m_lsStockList = sector->GetElementAll();
    // Must be emptied before the rows are rebuilt, since UpdateInsetReportItem appends to it
    // without clearing it.
    m_lstSectorMapItmes.clear();
    UpdateInsetReportItem();
    // Blocks painting and sorting until OnUpdateHis clears it. m_bNeedReq below forces the next
    // recalculation through RequireData even when the chart shows the same days.
    m_bHisChanged = true;
    m_bNeedReq = true;
    ShowRows(false);
    m_tProgressBar->SetVisible(true);
    SetArrangeTime("");
    m_bNeedSort = true;
    m_tTimer->SetEnabled(true);
    Subscribe();
    // Sends the request at once if the chart and the trade date are ready. If not, the timer and
    // live updates call it again while the two sector names differ or history is pending.
    RecalcAllDrawData();
}

// Modes: -1 no order chosen, 0 and 1 by band (1 ascending), 2 and 3 by name (2 ascending). The
// sort itself is left to the next timer tick; a name order has no day, so the arrange time is
// emptied.
void TGPSectorMapReport::SetArrange(int Value) {
    Thread().check();
    if (Value == FArrangeByMouse)
        return;
    FArrangeByMouse = Value;
    if (Value > 1)
        SetArrangeTime("");
    m_bNeedSort = true;
    m_tTimer->SetEnabled(true);
}

// 0 orders by the current day's band, 1 by the day under the track. Under a name order, or for a
// non-zero value, the setting is stored and the rows keep their order.
void TGPSectorMapReport::SetLastDayArrange(int Value) {
    Thread().check();
    FArrangeByLastDay = Value;
    if (FArrangeByMouse > 1 || Value != 0)
        return;
    // Set before UpdateCurDate, whose guard would otherwise return when today is not among the
    // visible days. If the data is not ready, the flag waits for the timer.
    m_bNeedSort = true;
    if (m_bRequested && !m_bHisChanged && !m_strLastDate.empty()) {
        SetArrangeTime(DateText(ToDate(m_strLastDate)));
        UpdateCurDate();
        m_ctlReport->Refresh();
    } else {
        m_tTimer->SetEnabled(true);
    }
}

void TGPSectorMapReport::SetArrangeTime(const std::string& Value) {
    Thread().check();
    // The script event fires on a real change only. The new text is stored first, so a handler
    // that reads the property back gets it.
    if (Value == FArrangeTime)
        return;
    FArrangeTime = Value;
    if (!s_ArrDateChange.empty()) {
        std::string ignored;
        DoEvent(s_ArrDateChange, {std::to_string(Handle())}, ignored);
    }
}

// ---- rows ----

void TGPSectorMapReport::UpdateInsetReportItem() {
    // Rebuilds rows, names and items in step from m_lsStockList, so one index addresses all three.
    // The caller must have emptied m_lstSectorMapItmes.
    Thread().check();
    m_ctlReport->LockUpdate();
    m_ctlReport->Clear();
    m_names.clear();
    const gfx::Color text = SchemeKey(m_ColorMgr, "HQC_VOLUMEVALUE");
    for (std::size_t i = 0; i < m_lsStockList.size(); ++i) {
        const std::string& code = m_lsStockList[i];
        m_lstSectorMapItmes.push_back({code, {}});
        std::string name = code;  // a code the frame cannot resolve shows as itself
        if (Services().SecurityByCode)
            if (ZrPtr<IZrSecurity> sec = Services().SecurityByCode(code))
                name = sec->GetStockName();
        m_names.push_back(name);
        ::widgets::PGridRow row = m_ctlReport->AppendItem();
        // Leaves the loop instead of the method, so that the update lock taken above is still
        // released.
        if (!row)
            break;
        // The load index links the row to its item and name for sorting, painting and
        // tie-breaking, wherever the row is later shown.
        row->lParam = static_cast<int>(i);
        for (int c = 0; c < 2; ++c) {
            ::widgets::tagGridItem& cell = row->vctItem[c];
            cell.bOwnerDraw = true;
            // Both cells carry the code: RowCodes reads it from column 0 and a click on the name
            // reads it from column 1.
            cell.strData = code;
            cell.lParam = c == 0 ? kMapCell : kNameCell;
        }
        row->vctItem[1].strText = name;
        row->vctItem[1].crText = text;
    }
    m_ctlReport->UnlockUpdate(false);
}

std::vector<std::string> TGPSectorMapReport::RowCodes() const {
    std::vector<std::string> codes;
    for (int r = 0; r < m_ctlReport->Count(); ++r)
        codes.push_back(m_ctlReport->GetItem(r, 0)->strData);
    return codes;
}

// The two columns fill the report exactly. With a width of 800 and a right indent of 80, the
// report spans 1 to 792, and the columns take 720 and 80 - 7 - 2 = 71, together 791. Narrow widths
// are clamped to 0.
void TGPSectorMapReport::RePositionReport() {
    const int w = Width(), h = Height();
    m_ctlReport->SetRect({1, 2, w - kBarWidth - 1, h - 1});
    if (m_ctlReport->ColumnCount() == 2) {
        m_ctlReport->GetColByID(0)->nWidth = std::max(0, w - RightIndent());
        m_ctlReport->GetColByID(1)->nWidth = std::max(0, RightIndent() - kBarWidth - 2);
        m_ctlReport->RecalcColumnsLeft();
    }
}

void TGPSectorMapReport::OnSizeChange() {
    TGPKLineBase::OnSizeChange();
    const int w = Width(), h = Height();
    m_sbrVert->SetRect({w - kBarWidth, 1, w, h - 1});
    // Sends the next recalculation through RequireData even if the chart shows the same number of
    // cycles from the same start.
    m_bSizeChanged = true;
    RePositionReport();
    m_ctlReport->RecalcScrollBar();
    m_tProgressBar->SetRect({0, (h - 30) / 2, w - 10, (h - 30) / 2 + 30});
}

// ---- the chart's days ----

bool TGPSectorMapReport::DefaultChartView(TMapChartView& AView) {
    // Fills the view from the container's price pane. False means there is no pane, no data source
    // or no visible bar, and the caller then keeps what it has.
    charts::TGPKLine* pane = Container() ? Container()->PricePane() : nullptr;
    if (!pane || !pane->Source())
        return false;
    const auto& vc = pane->GetVCKLine();
    const int count = vc.GetViewedKLineCount();
    if (count <= 0)
        return false;
    AView.StartCycle = vc.GetStartCycle();
    AView.HalfBar = vc.HalfKLine();
    // Bar positions are relative to the price pane. With the pane's left edge at 60 and the map's
    // at 50, each x moves right by 10.
    const int dx = pane->GetControlRect().left - GetControlRect().left;
    for (int i = 0; i < count; ++i) {
        AView.Dates.push_back(pane->Source()->BarDate(AView.StartCycle + i));
        AView.BarX.push_back(vc.GetXPosByViewdCycle(i) + dx);
    }
    return true;
}

// Entry point for chart changes, live updates and retries. It returns early without a chart view
// or a trade date and leaves the pending flags as they are, so a later call can pick the work up.
void TGPSectorMapReport::RecalcAllDrawData() {
    Thread().check();
    TMapChartView view;
    const bool has = ChartView ? ChartView(view) : DefaultChartView(view);
    if (!has || view.Dates.empty())
        return;
    // The current trade date from live data: the second member's, or the
    // only member's in a one-member sector.
    const std::string* dateCode =
        m_lsStockList.size() > 1 ? &m_lsStockList[1] : (m_lsStockList.empty() ? nullptr : &m_lsStockList[0]);
    ZrPtr<quotedata::IRealTimeItem> live =
        dateCode && Services().Store ? Services().Store->GetRealTimeItem(*dateCode) : nullptr;
    // The trade date decides which day is today and is sent with the history request, so neither
    // step below can run without it.
    if (!live || live->IsNullByName("TradeDate")) {
        m_ctlReport->Refresh();
        return;
    }
    // Truncated to an integer before it becomes text, because it is compared with std::to_string
    // of a cycle's date: "20240315", with no decimals.
    m_strLastDate = std::to_string(static_cast<std::int64_t>(std::trunc(live->GetDoubleDataByName("TradeDate"))));
    // In current-day mode ArrangeSlot takes the last slot by itself, so the tracked slot is
    // dropped and today is shown as the arrange day.
    if (FArrangeByLastDay == 0 && FArrangeByMouse < 2) {
        m_iArrangeMap = -1;
        SetArrangeTime(DateText(ToDate(m_strLastDate)));
    }
    const int count = static_cast<int>(view.Dates.size());
    // Cells are laid edge to edge: each starts where the one before it ended and ends at its bar's
    // x plus the half width. Bars at 10, 20 and 30 with a half width of 4 give 0-14, 14-24 and
    // 24-34.
    m_aMapPos.assign(static_cast<std::size_t>(count), {0, 0});
    for (int i = 0; i < count; ++i) {
        const int left = i == 0 ? 0 : m_aMapPos[static_cast<std::size_t>(i - 1)].second;
        m_aMapPos[static_cast<std::size_t>(i)] = {left, view.BarX[static_cast<std::size_t>(i)] + view.HalfBar};
    }
    m_cycleDates = view.Dates;
    // A changed view, size or sector, or a forced request, needs the slot range worked out again.
    // Otherwise only today's band can have changed.
    if (count != m_iCycleCount || view.StartCycle != m_iStartCycle || m_bSizeChanged ||
        m_strReqSectorName != m_strSectorName || m_bNeedReq) {
        m_iCycleCount = count;
        m_iStartCycle = view.StartCycle;
        m_bSizeChanged = false;
        RequireData();
    } else {
        UpdateCurDate();
    }
    if (!m_bHisChanged) {
        m_ctlReport->RecalcScrollBar();
        m_ctlReport->Refresh();
        DrawTrackLine();
    }
}

// Turns the visible days into a slot range when the history is loaded, and otherwise asks for it.
// The dates must be in ascending order for the binary search below.
void TGPSectorMapReport::RequireData() {
    m_range.CurUpdate = 0;
    const auto first = std::lower_bound(m_cycleDates.begin(), m_cycleDates.end(), kFirstDay);
    // Every visible day lies before the first day, so there are no slots to show and nothing to
    // request.
    if (first == m_cycleDates.end()) {
        m_range.FirstMap = static_cast<int>(m_cycleDates.size());
        m_range.MapCount = 0;
        return;
    }
    m_range.FirstMap = static_cast<int>(first - m_cycleDates.begin());
    const int count = static_cast<int>(m_cycleDates.size());
    int start = *first, end = m_cycleDates.back();
    // Today has no stored row, so the history range ends one cycle earlier. With visible days
    // 20240313 to 20240315 and trade date 20240315, the end becomes 20240314 and CurUpdate 1.
    if (std::to_string(end) == m_strLastDate) {
        end = count >= 2 ? m_cycleDates[static_cast<std::size_t>(count - 2)] : end;
        m_range.CurUpdate = 1;
    }
    const bool sectorSame = m_strReqSectorName == m_strSectorName;
    // Today is the only visible day in range, and sector and trade date are those already asked
    // for: no stored slot is needed, just the live band.
    if (m_range.CurUpdate && count - m_range.FirstMap == 1 && m_strLastDate == m_strLastLastDate && sectorSame) {
        if (!m_bHisChanged) {
            m_range.MapCount = 0;
            UpdateCurDate();
        }
        return;
    }
    m_strStartDate = std::to_string(start);
    m_strEndDate = std::to_string(end);
    if (m_strLastDate != m_strLastLastDate || !sectorSame || m_bHisChanged || m_iReqHisTime > 0 || m_bNeedReq) {
        // One request at a time. If the sector changed meanwhile, OnUpdateHis notices it when the
        // answer comes and asks again.
        if (m_iReqHisTime > 0)
            return;
        // The date and sector being asked for are recorded before RequestHis is called, so the
        // answer can be checked against them whenever it arrives.
        m_strLastLastDate = m_strLastDate;
        m_bHisChanged = true;
        m_bRequested = true;
        m_strSectorName = m_strReqSectorName;
        ++m_iReqHisTime;
        m_tTimer->SetEnabled(true);
        m_tProgressBar->Tips = kLoading;
        m_tProgressBar->SetVisible(true);
        ShowRows(false);
        EnsureStore();
        m_CloudDataRequest->RequestHis(m_strSectorName, 0, m_strLastDate);
        return;
    }
    // The first member's dates stand for all members; the search covers m_iHisMapLength slots, the
    // length of the shortest history.
    const std::vector<TMapData>& maps =
        m_lstSectorMapItmes.empty() ? std::vector<TMapData>() : m_lstSectorMapItmes.front().Maps;
    // The start looks forward and the end backward, so a visible day without a stored slot narrows
    // the range instead of failing. With slots dated 11, 12, 14 and 15 of a month and visible days
    // 13 to 16, the slots are 2 and 3 and the count is 3 - 2 + 1 = 2.
    m_range.StartMap = SlotOfDate(maps, m_iHisMapLength, start, TSlotSearch::NextLater);
    const int last = SlotOfDate(maps, m_iHisMapLength, end, TSlotSearch::NextEarlier);
    m_range.MapCount = m_range.StartMap < 0 || last < 0 ? -1 : last - m_range.StartMap + 1;
}

void TGPSectorMapReport::OnUpdateHis(bool ARet) {
    // Lowered before the checks below, since RequireData sends nothing while a request is counted.
    // It never drops below zero, even for an answer that was not counted.
    m_iReqHisTime = std::max(0, m_iReqHisTime - 1);
    if (!ARet) {
        m_bHisChanged = false;
        m_tProgressBar->Tips = kLoadError;
        m_tProgressBar->SetVisible(true);
        Invalidate(false);
        return;
    }
    // The answer belongs to a sector that has been replaced: its rows are not read, and the new
    // sector is requested instead.
    if (m_strReqSectorName != m_strSectorName) {
        m_bHisChanged = false;
        m_bNeedReq = true;
        RecalcAllDrawData();
        return;
    }
    m_bNeedReq = false;
    const int today = ToDate(m_strLastDate);
    // Collected apart from the items, so a retry further down leaves their slots untouched.
    std::vector<std::vector<TMapData>> stored(m_lstSectorMapItmes.size());
    for (std::size_t i = 0; i < m_lstSectorMapItmes.size(); ++i) {
        // The count and the reads below name no member, so they must follow the PrepareData call
        // for the same code.
        m_CloudDataItem->PrepareData(m_lstSectorMapItmes[i].Code, kSectorMapFirstDate, m_strLastDate);
        const std::int32_t rows = m_CloudDataItem->GetCount();
        for (std::int32_t r = 0; r < rows; ++r) {
            const int date = ToDate(m_CloudDataItem->ValueAsString("DATE", r));
            // Rows without a date are dropped, and so are rows from today on, because the last
            // slot belongs to live data. With today 20240315, a row of 20240314 is kept and one of
            // 20240315 is not.
            if (date == 0 || (today != 0 && date >= today))
                continue;
            stored[i].push_back({RegularBand(m_CloudDataItem->GetColorMap(r)), date});
        }
    }
    // An empty first member is asked again a few times before the map is
    // built without stored days.
    if (!stored.empty() && stored.front().empty() && m_iRepeatReq < kMaxRepeatReq) {
        ++m_iRepeatReq;
        m_bHisChanged = false;
        // Makes RequireData send again even though the trade date and the sector equal those of
        // the request just answered.
        m_bNeedReq = true;
        RecalcAllDrawData();
        return;
    }
    // The first member with stored days sets the length for all, plus one slot for today. With 5
    // and 3 stored days, each member gets 6 slots, the second has band 0 in slots 3 and 4, and
    // m_iHisMapLength falls to 3, so date searches stay within slots that every member has filled.
    std::size_t days = 0;
    for (const auto& s : stored)
        if (!s.empty()) {
            days = s.size();
            break;
        }
    m_iMapLength = static_cast<int>(days) + 1;
    m_iHisMapLength = static_cast<int>(days);
    for (std::size_t i = 0; i < m_lstSectorMapItmes.size(); ++i) {
        std::vector<TMapData>& maps = m_lstSectorMapItmes[i].Maps;
        maps.assign(days + 1, TMapData{});
        std::copy_n(stored[i].begin(), std::min(days, stored[i].size()), maps.begin());
        m_iHisMapLength = std::min(m_iHisMapLength, static_cast<int>(stored[i].size()));
    }
    // Has to be cleared before TimerTick and UpdateCurDate, which both return early while it is
    // set.
    m_bHisChanged = false;
    const std::vector<TMapData>& maps =
        m_lstSectorMapItmes.empty() ? std::vector<TMapData>() : m_lstSectorMapItmes.front().Maps;
    m_range.StartMap = SlotOfDate(maps, m_iHisMapLength, ToDate(m_strStartDate), TSlotSearch::NextLater);
    const int last = SlotOfDate(maps, m_iHisMapLength, ToDate(m_strEndDate), TSlotSearch::NextEarlier);
    m_range.MapCount = m_range.StartMap < 0 || last < 0 ? -1 : last - m_range.StartMap + 1;
    // Runs the pending work now, hiding the progress bar and applying a waiting order before the
    // rows appear, instead of up to a second later.
    if (m_tTimer->Enabled())
        TimerTick();
    ShowRows(true);
    UpdateCurDate();
    m_ctlReport->RecalcScrollBar();
    m_ctlReport->Refresh();
    DrawTrackLine();
}

void TGPSectorMapReport::UpdateCurDate() {
    Thread().check();
    // Runs when today is visible or an order is waiting, and not while history is loading or
    // belongs to another sector.
    if (m_ctlReport->Count() == 0 || !(m_range.CurUpdate || m_bNeedSort) || m_bHisChanged || m_iReqHisTime > 0 ||
        m_strReqSectorName != m_strSectorName)
        return;
    const int today = ToDate(m_strLastDate);
    // The last slot is reserved for today, so overwriting it on each live update leaves the stored
    // days alone. Members without slots yet are skipped.
    for (TSectorMapItem& item : m_lstSectorMapItmes)
        if (!item.Maps.empty())
            item.Maps.back() = {RegularBand(m_CloudDataItem->GetLatestColorMap(item.Code)), today};
    // New live bands can change the order only when rows are ordered by today. An order by a
    // tracked day or by name stays as it is.
    if (FArrangeByLastDay == 0 && (FArrangeByMouse == 0 || FArrangeByMouse == 1)) {
        SortMapColumn(FArrangeByMouse == 1);
        m_bNeedSort = false;
    }
}

// ---- order ----

int TGPSectorMapReport::ArrangeSlot() const {
    // Picks the slot the rows are compared by: the last one in current-day mode, otherwise the one
    // UpdateInfoText found. Before history arrives the slot list is empty, so size 0 gives -1.
    if (m_lstSectorMapItmes.empty())
        return -1;
    const int last = static_cast<int>(m_lstSectorMapItmes.front().Maps.size()) - 1;
    if (FArrangeByLastDay == 0)
        return last;
    if (m_range.CurUpdate && m_iArrangeMap == last)
        return last;
    return m_iArrangeMap;
}

int TGPSectorMapReport::CompareRows(const ::widgets::tagGridRow& L, const ::widgets::tagGridRow& R) const {
    const int slot = ArrangeSlot();
    // Without a slot all rows count as equal.
    if (slot < 0)
        return 0;
    auto band = [&](int member) {
        const auto& maps = m_lstSectorMapItmes.at(static_cast<std::size_t>(member)).Maps;
        // A member whose list is too short for the slot counts as band 0. The load index is passed
        // along to settle equal bands: at band 3 each, member 0 is greater than member 2.
        return slot < static_cast<int>(maps.size()) ? maps[static_cast<std::size_t>(slot)].Band : 0;
    };
    return CompareMapRows(band(L.lParam), L.lParam, band(R.lParam), R.lParam);
}

void TGPSectorMapReport::SortMapColumn(bool AAsc) {
    m_ctlReport->SortCol(0, AAsc);
    m_ctlReport->Refresh();
}

void TGPSectorMapReport::UpdateInfoText(int nCycle, bool) {
    Thread().check();
    if ((FArrangeByMouse != 0 && FArrangeByMouse != 1) || FArrangeByLastDay != 1)
        return;
    // Moves within one cycle cost nothing, unless an earlier move to it was put off and still has
    // to be applied.
    if (nCycle == m_iCurCycle && !m_bNeedArrange)
        return;
    m_iCurCycle = nCycle;
    // From the chart's absolute cycle to the position among the visible days: cycle 130 with a
    // first visible cycle of 100 is position 30.
    const int a = nCycle - m_iStartCycle;
    if (nCycle < 0 || a < m_range.FirstMap || a >= static_cast<int>(m_cycleDates.size()))
        return;
    const std::int64_t now =
        NowMs
            ? NowMs()
            : std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    // A move that comes too soon is left to the timer. m_iCurCycle was stored above, so the replay
    // uses the latest cycle. While history loads, the throttle is not asked and its last time
    // stays unchanged.
    if (m_bHisChanged || !m_throttle.TryArrange(now)) {
        m_bNeedArrange = true;
        m_tTimer->SetEnabled(true);
        return;
    }
    m_bNeedArrange = false;
    const int date = m_cycleDates[static_cast<std::size_t>(a)];
    if (m_lstSectorMapItmes.empty())
        return;
    const auto& maps = m_lstSectorMapItmes.front().Maps;
    // Today is not among the stored slots that SlotOfDate searches, so it maps straight to the
    // last slot. Other days need an exact match; without one the rows keep the order they have.
    m_iArrangeMap = std::to_string(date) == m_strLastDate && !maps.empty()
                        ? static_cast<int>(maps.size()) - 1
                        : SlotOfDate(maps, m_iHisMapLength, date, TSlotSearch::Exact);
    if (m_iArrangeMap < 0)
        return;
    SetArrangeTime(DateText(date));
    SortMapColumn(FArrangeByMouse == 1);
    DrawTrackLine();
}

void TGPSectorMapReport::SortReport() {
    switch (FArrangeByMouse) {
        // No order chosen yet, so the request stays pending; TimerTick does not call this method
        // until a mode is set.
        case -1:
            m_bNeedSort = true;
            m_tTimer->SetEnabled(true);
            break;
        case 2:
        case 3:
            m_bNeedSort = false;
            m_ctlReport->SortCol(1, FArrangeByMouse == 2);
            m_ctlReport->Refresh();
            break;
        default:
            // Passing the current value back applies the order by today's band at once. In
            // tracked-day mode it returns without sorting, and the next track move orders the
            // rows.
            SetLastDayArrange(FArrangeByLastDay);
            break;
    }
    DrawTrackLine();
}

// While history is pending the timer keeps running, and a sector not yet requested is tried again
// on each tick.
void TGPSectorMapReport::TimerTick() {
    if (m_bHisChanged || m_strReqSectorName != m_strSectorName) {
        if (m_strReqSectorName != m_strSectorName)
            RecalcAllDrawData();
        return;
    }
    // Stopped before the work below, because a put-off sort or arrange starts the timer again;
    // stopping it afterwards would lose that.
    m_tTimer->SetEnabled(false);
    m_tProgressBar->SetVisible(false);
    if (m_bNeedSort && FArrangeByMouse != -1)
        SortReport();
    if (m_bNeedArrange)
        UpdateInfoText(m_iCurCycle, false);
}

// ---- painting ----

std::vector<int> TGPSectorMapReport::RowBands(int ARow) const {
    // Goes from the displayed row to its member through lParam. A missing row or an index outside
    // the items gives an empty list, which paints no cells.
    const ::widgets::PGridRow row = m_ctlReport->GetRow(ARow);
    if (!row || row->lParam < 0 || row->lParam >= static_cast<int>(m_lstSectorMapItmes.size()))
        return {};
    return CellBands(m_lstSectorMapItmes[static_cast<std::size_t>(row->lParam)], m_cycleDates, m_range);
}

void TGPSectorMapReport::DrawCell(gfx::Canvas& dc, const gfx::Rect& rc, int nRow, bool AName) {
    // Slots and positions may not match each other while a request is out, so nothing is painted
    // until the answer is in.
    if (m_bHisChanged || m_iReqHisTime > 0)
        return;
    dc.fillSolid(rc, SchemeKey(m_ColorMgr, "HQC_BACKGD"));
    if (AName) {
        const PGridItem cell = m_ctlReport->GetItem(nRow, 1);
        if (!cell)
            return;
        gfx::ScopedFont font(dc, m_ctlReport->DefItemFont);
        dc.setBkMode(gfx::BkMode::Transparent);
        dc.setTextColor(SchemeKey(m_ColorMgr, "HQC_VOLUMEVALUE"));
        ::widgets::DrawAlignedText(dc, cell->strText, {rc.left, rc.top, rc.right - 2, rc.bottom}, 2 | 4, false);
        return;
    }
    const std::vector<int> bands = RowBands(nRow);
    // Both lists hold one entry per visible cycle; the double bound covers a row that yields no
    // bands.
    for (std::size_t a = 0; a < bands.size() && a < m_aMapPos.size(); ++a) {
        // The horizontal edges come from the chart's bars, not from the grid cell, which keeps the
        // colours under their days. The 3 pixels left at the bottom show the background as a gap
        // between rows.
        const gfx::Rect cell{m_aMapPos[a].first, rc.top, m_aMapPos[a].second, rc.bottom - 3};
        dc.fillSolid(cell, SectorMapColor(bands[a]));
    }
}

// Asks for a repaint only; the line itself is drawn in PaintFgnd.
void TGPSectorMapReport::DrawTrackLine() { Invalidate(false); }

void TGPSectorMapReport::PaintFgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    // The base paints first, so the track line lies on top of it.
    TGPKLineBase::PaintFgnd(dc, rcRect, rcInvalidate);
    auto* container = Container();
    if (!container || !container->ShowMouseTrack() || !container->ShowMouseTrackLine())
        return;
    const gfx::Point track = container->PointTrack();
    if (track.x < 0)
        return;
    // The container's track point is converted to this widget's coordinates before its x is used,
    // and the line spans just the rows' height.
    const int x = WindowPoint2ClientPoint(track).x;
    const gfx::Rect rows = m_ctlReport->ControlRect();
    ::widgets::DrawVertLine(dc, x, rows.top, rows.bottom, gfx::Pen::solid(SchemeKey(m_ColorMgr, "HQC_TRACKLINE")));
}

// ---- mouse and keys ----

bool TGPSectorMapReport::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // The base handles the click first; what follows adds the opening of a member's page for
    // clicks on a name.
    const bool handled = TGPKLineBase::OnLButtonDown(uFlags, ptMouse);
    DrawTrackLine();
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame || frame->IsFreePad() || !m_ctlReport->Visible())
        return handled;
    const gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    gfx::Rect rows = m_ctlReport->ControlRect();
    rows.top += m_ctlReport->GetColumnHeight();
    // Limits the click to the name column: with a width of 800, a right indent of 80 and a bar of
    // 7, x must be at least 712.
    if (!rows.contains(p) || p.x < Width() - RightIndent() - kBarWidth - 1)
        return handled;
    const int row = m_ctlReport->CurSel();
    const gfx::Rect rect = m_ctlReport->GetRowRect(row);
    // The selected row need not be under the pointer, for instance on a click below the last row,
    // so the click must also fall within its rectangle.
    if (row < 0 || p.y < rect.top || p.y >= rect.bottom)
        return handled;
    const PGridItem cell = m_ctlReport->GetItem(row, 1);
    if (cell)
        if (auto* ex = dynamic_cast<::widgets::TGraphicsFrameEx*>(frame))
            DoScriptAsync(kGotoTechAnalyze, GotoTechAnalyzeArgs(ex->ScriptHandle(), cell->strData));
    return handled;
}

bool TGPSectorMapReport::OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = TGPKLineBase::OnLButtonUp(uFlags, ptMouse);
    DrawTrackLine();
    return handled;
}

bool TGPSectorMapReport::OnMouseWheel(bool bUp) {
    const bool handled = TGPKLineBase::OnMouseWheel(bUp);
    DrawTrackLine();
    return handled;
}

bool TGPSectorMapReport::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = TGPKLineBase::OnMouseMove(uFlags, ptMouse);
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame)
        return handled;
    const gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    gfx::Rect rows = m_ctlReport->ControlRect();
    // Widened to the widget's edge so that the scroll bar counts as part of the rows.
    rows.right = Width();
    const bool over = m_ctlReport->Visible() && rows.contains(p);
    if (!frame->IsFreePad())
        frame->SetChildManagedMouse(over);
    // Uses the same left limit as the click in OnLButtonDown, so the hand cursor appears over the
    // column that opens a page. It is held back while history loads.
    const bool name = over && !m_bHisChanged && p.x >= Width() - RightIndent() - kBarWidth - 1;
    frame->SetScreenCursor(name ? ::widgets::TCursor::crHandPoint : ::widgets::TCursor::crDefault);
    return handled;
}

// Keys go to the price pane, so the chart above reacts as if it had the focus; without a pane the
// key is reported as not handled.
bool TGPSectorMapReport::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    if (auto* container = Container())
        if (auto* pane = container->PricePane())
            return pane->OnKeyDown(CharCode, KeyData);
    return false;
}

// Makes the widget creatable by its class name and publishes its properties. Writes go through the
// setters, so setting SectorName starts a load and setting an arrange mode queues or applies a
// sort. Writing ArrangeTime stores the text and fires the event but does not reorder the rows.
void RegisterSectorMapWidget() {
    ::widgets::WidgetRegistry().RegisterWidgetClass("SECTORMAPREPORT", [] { return new TGPSectorMapReport; });
    using M = TGPSectorMapReport;
    core::rtti::TClassBuilder<M>(core::rtti::PublishedClasses().Register("TGPSectorMapReport", "TGPKLineBase"))
        .String(
            "SectorName", [](const M& m) { return m.SectorName(); },
            [](M& m, const std::string& v) { m.ChangeSectorName(v); })
        .Integer(
            "ArrangeByMouse", [](const M& m) { return m.ArrangeByMouse(); },
            [](M& m, std::int64_t v) { m.SetArrange(static_cast<int>(v)); })
        .Integer(
            "ArrangeByLastDay", [](const M& m) { return m.ArrangeByLastDay(); },
            [](M& m, std::int64_t v) { m.SetLastDayArrange(static_cast<int>(v)); })
        .String(
            "ArrangeTime", [](const M& m) { return m.ArrangeTime(); },
            [](M& m, const std::string& v) { m.SetArrangeTime(v); })
        .String(
            "s_ArrDateChange", [](const M& m) { return m.s_ArrDateChange; },
            [](M& m, const std::string& v) { m.s_ArrDateChange = v; });
}

}  // namespace quotes::special
