/*
 * Runs the K-line price pane: it reads bar series from a data source, turns the bars in view into
 * pixel records for candles, average lines and axis marks, and asks for older history when the
 * view nears the oldest loaded bar. A change of code or data first binds the source and drops what
 * was derived from the old data; Refresh then prepares rows, recalculates and invalidates this
 * pane and its container's indicator panes. Add-ins are called along at these stages. The view
 * lives in m_vcKLine and the state of history requests in m_history, so most methods change one of
 * those and then refresh.
 */
#include "quotes/charts/UGPKLine.h"

#include "core/contracts/ISession.h"
#include "core/datetime/ServerClock.h"
#include "hqcalc/QuoteValues.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "quotes/charts/IndexPixelData.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/KLineSecuritySource.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "widgets/chart/ChartLines.h"
#include "widgets/chart/ColumnReducer.h"
#include "widgets/indicators/IIndicatorSettingsSource.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace quotes::charts {

namespace {

// The prepared items, in order, that the panes and add-ins read.
constexpr std::int32_t kPreparedItems[] = {1, 2, 3, 4, 7, 107, 108, 105, 106, 5, 6, 8, 102, 133, 103, 104};

}  // namespace

TGPKLine::TGPKLine() : NowDate(core::ServerTodayIntDate) {
    // Frame and source are looked up at each call, so the formats follow the pane to another frame
    // or security; null when either is missing.
    FFormats = [this](std::string_view AName) -> const quotedata::TZrHQFormatItem* {
        auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
        return frame && m_src ? frame->GetFormatItem(m_src->SecurityID(), AName) : nullptr;
    };
}

TGPKLine::~TGPKLine() = default;

void TGPKLine::OnInitialize() {
    Thread().check();
    TGPKLineBase::OnInitialize();
    m_kline = std::make_unique<widgets::TKLine>(this);
    m_kline->m_colorMgr = ColorMgr();
    // SetKLineType only stores its value while there is no candle line, so the stored type is
    // handed over here.
    m_kline->m_lineType = static_cast<widgets::KLineTypes>(FKLineType);
    m_axis.CreateRenderers(this);
    InitAddinData();
    InitFonts();
    InitPens();
}

void TGPKLine::InitLayoutMetrics() {
    Thread().check();
    TGPKLineBase::InitLayoutMetrics();
    m_text = {};
}

// Run again on a code change and on data updates, because whether there is data depends on the
// source bound at that moment. The add-ins receive a pointer to this pane's own view logic, not a
// copy.
void TGPKLine::InitAddinData() {
    Thread().check();
    m_lstKLineAddin.ForEach([this](TKLineAddin& a) {
        a.SetGPKLine(this);
        a.SetGPKLineIndex(nullptr);
        a.SetHasData(m_src != nullptr);
        a.SetVCKLine(&m_vcKLine);
    });
}

void TGPKLine::OnInitializeShow() {
    TGPKLineBase::OnInitializeShow();
    m_lstKLineAddin.ForEach([](TKLineAddin& a) { a.OnInitializeShow(); });
    // A count set before the pane had a container was only stored; it takes effect here.
    SetIndexGlyphCount(FIndexGlyphCount);
}

// Ends with the number of panes really shown: asking for 3 when only two non-volume panes exist
// shows both and stores 2. Without a container the wish is kept as given.
void TGPKLine::SetIndexGlyphCount(int v) {
    Thread().check();
    FIndexGlyphCount = v;
    if (!m_pContainer)
        return;
    // The first v non-volume panes are shown; the volume panes keep theirs.
    int counted = 0, shown = 0;
    for (TGPKLineIndex* p : m_pContainer->IndexPaneList()) {
        if (IsVolumeKind(p->IndexType()))
            continue;
        const bool show = counted++ < v;
        p->SetVisible(show);
        shown += show ? 1 : 0;
    }
    FIndexGlyphCount = shown;
}

void TGPKLine::OnFirstShow() {
    Thread().check();
    TGPKLineBase::OnFirstShow();
    ApplyMASet();
}

// Null when the frame offers no indicator settings; ApplyGroup then leaves the lines as they are.
const indicators::TMACfgMgr* TGPKLine::MACfg() const {
    auto* s = dynamic_cast<widgets::IIndicatorSettingsSource*>(ParentFrame());
    return s ? s->MACfgMgr() : nullptr;
}

void TGPKLine::ApplyMASet() {
    Thread().check();
    m_maSet.ApplyGroup(MACfg());
}

// While the lines are marked custom only the flag changes, since ApplyGroup refuses them. The
// refresh is the full one because a line just switched on has had no row prepared; a caller
// passing false for ARefresh has to refresh later.
void TGPKLine::ShowMA(bool AShow, bool ARefresh) {
    Thread().check();
    m_maSet.SetShow(AShow);
    ApplyMASet();
    if (ARefresh)
        Refresh(false);
}

void TGPKLine::SetMAGroup(std::int32_t AGroup) {
    Thread().check();
    m_maSet.SetGroup(AGroup);
    ApplyMASet();
    Refresh(false);
}

void TGPKLine::SetMaxMANumber(int v) {
    Thread().check();
    // A negative number is refused and changes nothing. There is no refresh here, so the new limit
    // shows at the next one.
    if (m_maSet.SetMaxNumber(v))
        ApplyMASet();
}

void TGPKLine::SetCustomizeMAByStr(const std::string& text) {
    Thread().check();
    // Marked custom first, so that a later ApplyMASet does not put the group's lines back over the
    // list.
    m_maSet.SetCustom(true);
    SetCustomizeMA(ParseCustomizeMA(text));
}

// Does not set the custom mark itself: without it the next ApplyMASet replaces these lines by the
// group's. The redraw is asked for by a frame message, not by a direct Refresh.
void TGPKLine::SetCustomizeMA(const std::vector<CustomizeMAInfo>& infos) {
    Thread().check();
    m_maSet.SetCustomLines(infos);
    PostFrameMessage(static_cast<std::uint32_t>(widgets::TPageFrameMessage::HQRefreshKLine));
}

void TGPKLine::PostFrameMessage(std::uint32_t msg) {
    if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()))
        f->PostFrameMessage(msg, 0, 0);
}

void TGPKLine::SetKLineType(int v) {
    // Only 0 to 2 are accepted, as the value is cast straight to the candle line's enumeration.
    if (v < 0 || v > 2)
        return;
    FKLineType = v;
    if (m_kline)
        m_kline->m_lineType = static_cast<widgets::KLineTypes>(v);
    m_bInvalidateKLine = true;
}

void TGPKLine::SetShowGraduation(bool v) {
    FShowGraduation = v;
    // PlaceLogic takes these pixels off the bottom of the drawing area, so the change shows once
    // it runs again.
    m_nKLineLowestBottomOffsetFixup = v ? 17 : 0;
}

// ---- cycles ----

void TGPKLine::SetCycleType(std::int32_t ACycle) {
    // Choosing the present cycle again must not drop the loaded bars and send another request.
    if (!CycleTypeAllowed(ACycle, FShowMinuteCycle) || ACycle == FCycleType)
        return;
    m_history.SetFirstRequest(true);
    FCycleType = ACycle;
    HideAreaBand();
    // The source and FCycleType both have to be on the new cycle before ResetData, which hands
    // them to m_history, and before the request goes out.
    if (m_src)
        m_src->SetCycleType(ACycle);
    if (m_src && m_ui.UserLines)
        m_ui.UserLines->Load(m_src->SecurityID(), ACycle);
    ResetData();
    FireRequest();
    Refresh(false);
}

// Unlike SetCycleType it sends no request and leaves the first-request flag, the area band and the
// user lines alone.
void TGPKLine::SetCycleTypeNoRequest(std::int32_t ACycle) {
    if (!CycleTypeAllowed(ACycle, FShowMinuteCycle) || ACycle == FCycleType)
        return;
    FCycleType = ACycle;
    if (m_src)
        m_src->SetCycleType(ACycle);
    ResetData();
    Refresh(false);
    m_bHadLoadedData = false;
}

void TGPKLine::SwitchCycleType() { SetCycleType(NextCycleType(FCycleType, FShowMinuteCycle)); }

void TGPKLine::OnChangeCycle(int nCycle) {
    if (!m_pContainer)
        return;
    for (TGPKLineIndex* p : m_pContainer->IndexPaneList())
        p->OnChangeCycle(nCycle);
}

// ---- code and data ----

bool TGPKLine::DataValid() const { return m_src && !m_src->Series(kItemValidity).empty(); }

bool TGPKLine::IsDataValid() const { return DataValid(); }

// A total of 0 makes the next RecalcAllDrawData start from the default bar count instead of
// carrying the old view over to unrelated bars.
void TGPKLine::ResetData() {
    m_vcKLine.SetTotalCycle(0);
    m_vcKLine.Reset();
    m_history.Reset(m_src, FCycleType, NowDate());
    m_range.ResetBars();
}

// Called on code changes and data updates alike; with the same object already bound and in use it
// does nothing.
void TGPKLine::BindDataObject() {
    auto* sec = dynamic_cast<quotedata::TZrHQNewSecurity*>(m_iData);
    // A source handed in (tests, the data window) wins over the data object.
    if (!sec || (m_src && m_src != m_secSrc.get()))
        return;
    if (!m_secSrc) {
        m_secSrc = std::make_unique<TKLineSecuritySource>();
        // The name is the frame's security's, asked when the info line is
        // built, so a frame the pane moves to answers.
        m_secSrc->NameOf = [this](const std::string& code) {
            const ZrPtr<IZrSecurity> s = ParentFrame() ? ParentFrame()->GetSecurityByCode(code) : nullptr;
            return s ? s->GetStockName() : std::string();
        };
    }
    // Bound before it is handed out below, so that nobody is given a source that still reads the
    // previous object.
    if (m_secSrc->Bound() != sec)
        m_secSrc->Bind(sec);
    if (m_src != m_secSrc.get()) {
        if (m_pContainer)
            m_pContainer->SetSource(m_secSrc.get());
        else
            SetSource(m_secSrc.get());
    }
}

// The new object is bound first because everything after it, from the reset to the add-ins, reads
// the source.
void TGPKLine::OnEndChangeCode() {
    TGPKLineBase::OnEndChangeCode();
    BindDataObject();
    m_history.SetFirstRequest(true);
    HideAreaBand();
    ResetData();
    AttachAutoCodesOfNewSecurity();
    // With one bar or none the pane starts from the source's local history and draws at once.
    if (m_src && m_src->BarCount() <= 1) {
        m_history.StartFromLocalHistory(*m_src, NowDate());
        m_bHadLoadedData = true;
        Refresh(false);
    }
    if (!m_src || m_src->SecurityID().empty())
        return;
    InitAddinData();
    if (IKLineUserLineLayer* lines = UserLines())
        lines->Load(m_src->SecurityID(), FCycleType);
    m_lstKLineAddin.ForEach([](TKLineAddin& a) { a.OnChangeCode(); });
    // Only the name for now; UpdateInfoText replaces it with the full line when a valid pane is
    // refreshed.
    m_info = {TInfoPiece{m_src->SecurityName(), TInfoPiece::TColor::SchemeText, -1}};
}

void TGPKLine::OnChangeVisible(bool bFireSource) {
    // Set before the base call, so a request made during that call would count as a first one.
    if (SelfVisible())
        m_history.SetFirstRequest(true);
    TGPKLineBase::OnChangeVisible(bFireSource);
    if (GetVisible())
        m_bInvalidateKLine = true;
    else if (m_ui.Picker)
        m_ui.Picker->SetPickerVisible(false);
}

void TGPKLine::NotifyHisDataReceive(std::int32_t nID) {
    // The answer's data came before this notice and found the request still
    // open: ask for the span still wanted now, not at the next quote (up to
    // a second later).
    if (m_history.Received(nID))
        WantData();
}

// True means older bars have been asked for or are already on their way, which ZoomOut relies on
// to remember a step it could not take. Otherwise it is false, after asking for the secondary
// securities' data from the first visible bar on when there are bars.
bool TGPKLine::WantData() {
    if (!DataValid())
        return false;
    if (m_vcKLine.StartCycle() < kBackfillMargin) {
        switch (m_history.Backfill(*m_src, FCycleType, NowDate())) {
            case TKLineHistoryRequests::TBackfill::Send:
                FireRequest();
                return true;
            case TKLineHistoryRequests::TBackfill::Waiting:
                return true;
            case TKLineHistoryRequests::TBackfill::None:
                break;
        }
    }
    if (m_src->BarCount() > 0)
        RequestSecondaryData(RequestDateText(m_src->BarDate(m_vcKLine.StartCycle())));
    return false;
}

// Asks for the history of the securities that accompany the main one. A first request continues
// from the end of the local data if there is more than one bar, else it begins at AStartDate.
// Later ones are needed only where local data starts too late: for a start of 20240102, local data
// from 20240315 is extended, while data from 20231201 already covers it.
void TGPKLine::RequestSecondaryData(const std::string& AStartDate) {
    widgets::TGraphicsFrame* frame = ParentFrame();
    auto* requester = frame ? dynamic_cast<IKLineHistoryRequester*>(frame->GetNetAdapter()) : nullptr;
    if (!requester || !m_src)
        return;
    const std::int32_t type = IsDayCycle() ? 3 : 4;
    const int from = platform::text::parseInt32(AStartDate).value_or(0);
    for (const TKLineSecondary& s : m_src->SecondarySecurities()) {
        std::string start;
        if (m_history.FirstRequest())
            start = s.BarCount > 1 && !s.LocalEndDate.empty() ? s.LocalEndDate : AStartDate;
        else if (s.LocalStartDate.empty() || platform::text::parseInt32(s.LocalStartDate).value_or(0) > from)
            start = AStartDate;
        if (start.empty())
            break;
        // A later request ends at the oldest bar already held, so that only the gap before it is
        // fetched.
        const std::string end =
            m_history.FirstRequest() || s.OldestBarDate <= 0 ? "0" : std::to_string(s.OldestBarDate);
        requester->RequestKLineHisData(start, end, ID(), s.SecurityID, type);
    }
}

void TGPKLine::OnDataUpdate(bool bSelfUpdate) {
    TGPKLineBase::OnDataUpdate(bSelfUpdate);
    BindDataObject();
    // The source copies each series once, so without this the pane would go on drawing the old
    // values. A source handed in from outside is not reset here.
    if (m_secSrc && m_src == m_secSrc.get())
        m_secSrc->Reset();
    if (!DataValid())
        return;
    InitAddinData();
    // Zoom steps that failed for lack of bars are repeated now. Preparing and recalculating come
    // first because the view must know the new bar total before ZoomOut can use it.
    if (m_history.PendingZoomOuts() > 0) {
        PrepareData();
        RecalcAllDrawData();
        for (int n = m_history.TakePendingZoomOuts(); n > 0; --n)
            m_vcKLine.ZoomOut();
        // Kept as the user's own zoom, so that a later resize does not return to the default
        // count.
        m_nLastDefaultCycle = m_vcKLine.CycleCount();
    }
    Refresh(false);
    // After the view was re-based on the new bars, so a reply that brought
    // enough of them does not ask again at once.
    if (bSelfUpdate) {
        m_history.EndBackfill();
        WantData();
    }
    if (m_ui.AreaStatLoadDate)
        ApplyAreaRange();
}

// Must run before the recalculation whenever data, cycle or average settings changed. False only
// without a source.
bool TGPKLine::PrepareData() {
    if (!m_src)
        return false;
    // The dates have to be there before any other row is prepared.
    if (m_src->BarCount() == 0)
        m_src->Prepare(kItemDateTime, {});
    for (std::int32_t item : kPreparedItems)
        m_src->Prepare(item, {});
    // Line i is item 10 + i with its type and period as parameters; hidden lines cost no
    // calculation.
    for (int i = 0; i < kMALineCount; ++i)
        if (m_maSet.Lines()[static_cast<std::size_t>(i)].Visible)
            m_src->Prepare(kMAFirstItem + i,
                           {static_cast<double>(m_maSet.Lines()[static_cast<std::size_t>(i)].MAType),
                            static_cast<double>(m_maSet.Lines()[static_cast<std::size_t>(i)].Period)});
    m_lstKLineAddin.ForEachReady([](TKLineAddin& a) { a.OnPrepareData(); });
    return true;
}

// A pane of 800 by 400 with a right indent of 60 and the 17-pixel graduation strip leaves 740 by
// 383 for drawing. The view logic then loses the text offsets at top and bottom and takes the
// bottom edge as its origin.
void TGPKLine::PlaceLogic() {
    m_rcGlyph = {0, 0, Width() - m_nGpKLine_Right_Indent, Height() - m_nKLineLowestBottomOffsetFixup};
    m_vcKLine.SetMapOfWindow(m_rcGlyph.left, m_rcGlyph.bottom - m_text.BottomOffset, m_rcGlyph.width(),
                             m_rcGlyph.height() - m_text.BottomOffset - m_text.TopOffset);
}

// The order matters: placement and bar total decide which bars are in view, those decide the high
// and low, these fit the axis, and only then can rows be worked out. A hidden pane does nothing,
// so it has to be refreshed when it is shown.
void TGPKLine::RecalcAllDrawData() {
    if (!GetVisible() || !m_src)
        return;
    const bool skip = !DataValid() || m_src->BarCount() == 0 || Width() <= 0 || Height() <= 0;
    if (!skip) {
        PlaceLogic();
        const int total = m_src->BarCount();
        // A view already in use is carried over to the new total; an empty one, or the first load,
        // starts from the last chosen count.
        if (m_vcKLine.TotalCycle() > 0 && !m_history.FirstRequest()) {
            m_vcKLine.SetNewTotalCycle(total);
        } else {
            m_vcKLine.SetTotalCycle(total);
            m_vcKLine.SetDefaultCycle(m_nLastDefaultCycle);
        }
        CalcHighLow();
        const auto close = m_src->Series(kItemClose);
        m_axis.Fit(m_range.Highest(), m_range.Lowest(), close.empty() ? 0 : close.back());
        if (CalcKLineDrawData() && m_kline) {
            // The candle line's hit test reads what its painting reads.
            m_kline->VC = &m_vcKLine;
            // The candle line is given the address of the records, so its length has to be set
            // again whenever they are rebuilt.
            m_kline->m_pdata = &m_data;
            m_kline->m_nBegin = 0;
            m_kline->m_nLen = static_cast<int>(m_data.size());
            m_kline->m_nKLineWidth = m_vcKLine.KLineWidth();
        }
    } else {
        // Nothing can be drawn, so records, marks and lines of the former data are dropped; the
        // add-ins and user lines below are still told.
        m_data.clear();
        m_axisMarks.Sets.clear();
        for (auto& p : m_maPoly)
            p.Reset();
    }
    m_lstKLineAddin.ForEachReady([](TKLineAddin& a) { a.RecalcAllDrawData(); });
    if (m_ui.UserLines)
        m_ui.UserLines->Rebind();
}

// Ready add-ins may widen the range through the callback, so what they draw at their own extremes
// stays on the axis.
void TGPKLine::CalcHighLow() {
    m_range.Calc(m_src->Series(kItemHigh), m_src->Series(kItemLow), m_vcKLine.StartCycle(), m_vcKLine.CycleCount(),
                 [this](TPriceRange& r) {
                     m_lstKLineAddin.ForEachReady([&r](TKLineAddin& a) {
                         r.Highest = std::max(r.Highest, a.HighestValue());
                         r.Lowest = std::min(r.Lowest, a.LowestValue());
                     });
                 });
}

// Gives one record per viewed bar plus the average lines' points, or false with both emptied.
// Starting at bar 100 with 50 viewed, open, high, low and close each need at least 150 values; a
// shorter plain previous close is tolerated and read as 0.
bool TGPKLine::CalcKLineDrawData() {
    m_axisMarks.Sets.clear();
    const int start = m_vcKLine.StartCycle();
    const int viewed = m_vcKLine.GetViewedKLineCount();
    const auto open = m_src->Series(kItemOpen), close = m_src->Series(kItemClose), high = m_src->Series(kItemHigh),
               low = m_src->Series(kItemLow), prevClose = m_src->Series(kItemPrevClose);
    const auto need = static_cast<std::size_t>(start) + static_cast<std::size_t>(std::max(viewed, 0));
    // Futures on day bars rise and fall against the previous settlement; a
    // bar without one takes the previous close.
    const bool settle = IsDayCycle() && ComparesWithPrevSettle();
    std::vector<double> settled;
    if (settle) {
        const std::span<const double> s = m_src->Series(kItemPrevSettle);
        // A copy, because the source's series is read-only and the gaps are filled in below.
        settled.assign(s.begin(), s.end());
        for (std::size_t i = 0; i < settled.size(); ++i)
            if (settled[i] == 0 && i < prevClose.size())
                settled[i] = prevClose[i];
    }
    const std::span<const double> prev = settle ? std::span<const double>(settled) : prevClose;
    if (viewed <= 0 || m_vcKLine.CycleCount() == 0 || open.size() < need || close.size() < need || high.size() < need ||
        low.size() < need || (settle && prev.size() < need)) {
        // No records of bars that are not there: the old ones belong to
        // another view.
        m_data.clear();
        for (auto& p : m_maPoly)
            p.Reset();
        return false;
    }
    const auto n = static_cast<std::size_t>(viewed);
    m_data.assign(n, {});
    // Each line is opened even if it gets no points, since EndPoly closes them all at the end.
    for (auto& p : m_maPoly) {
        p.Reset();
        p.StartPoly();
    }
    const bool log = LogAxis();
    auto map = [&](double v) { return log ? m_axis.ToAxis(v) : v; };
    // The rows of a run of values: on the plain axis in one loop (vector
    // code), on the log axis after the mapping.
    auto rowsOf = [&](const double* v, int count, int* rows) {
        if (!log) {
            m_vcKLine.RowsOf(v, count, rows);
            return;
        }
        for (int i = 0; i < count; ++i)
            rows[i] = m_vcKLine.RowOf(m_axis.ToAxis(v[i]));
    };
    // Open and close rows at every zoom: a column of many bars shows the
    // first open and the last close. The columns are those of positions
    // start + 1 on (a position is the bar number plus 1).
    // Room for the candles' rows (five a bar), then for every line's.
    m_rowScratch.resize(std::max<std::size_t>(5, kMALineCount) * n);
    // Five runs of n values end to end: with 100 bars the closes begin at 400. FillBar has
    // consumed them before the average lines reuse the same memory further down, so the two steps
    // must not be interleaved.
    int* const xs = m_rowScratch.data();
    int* const highs = xs + n;
    int* const lows = highs + n;
    int* const opens = lows + n;
    int* const closes = opens + n;
    m_vcKLine.ColumnsOf(start + 1, viewed, xs);
    rowsOf(high.data() + start, viewed, highs);
    rowsOf(low.data() + start, viewed, lows);
    rowsOf(open.data() + start, viewed, opens);
    rowsOf(close.data() + start, viewed, closes);
    for (std::size_t d = 0; d < n; ++d) {
        const std::size_t c = static_cast<std::size_t>(start) + d;
        double pc = c < prev.size() ? prev[c] : 0;
        // The first bar of all has nothing before it and is compared with 1.0. The newest bar of
        // the series without a previous close is compared with its own open. Other bars keep the
        // value they have, even 0.
        if (c == 0 && pc < 1e-6)
            pc = 1.0;
        else if (c + 1 == open.size() && pc < 1e-6)
            pc = open[c];
        TKLineCycleLogic::FillBar(xs[d], highs[d], lows[d], opens[d], closes[d], map(open[c]), map(close[c]), map(pc),
                                  m_data[d]);
    }
    // Each line's rows over the bars it has a value for, from its first
    // valid one; then the lines' points a column at a time. The columns (the
    // bars on one pixel column) are the same for every line, so walking one
    // column's bars for all lines in turn repeats the same count, which the
    // processor then foresees (a line at a time, every column's end was a
    // surprise).
    struct TLineRows {
        std::size_t from, to;  // bars [from, to)
        const int* rows;       // by bar
        TMAPolyline* poly;
    };
    TLineRows lines[kMALineCount];
    int lineCount = 0;
    for (int i = 0; i < kMALineCount; ++i) {
        if (!m_maSet.Lines()[static_cast<std::size_t>(i)].Visible)
            continue;
        const std::span<const double> values = m_src->Series(kMAFirstItem + i);
        const int p = m_src->DataStartCycle(kMAFirstItem + i);
        // The start is counted from 1, so 0 means the line has no value at all.
        if (p - 1 < 0)
            continue;
        // Both bounds count from the first viewed bar. A start of 20 with the view at bar 10 gives
        // 20 - 1 - 10 = 9; 40 values and 50 viewed bars give an end of 30.
        const int from = std::max(0, p - 1 - start);
        const int to = static_cast<int>(std::min<std::size_t>(
            n, values.size() > static_cast<std::size_t>(start) ? values.size() - static_cast<std::size_t>(start) : 0));
        if (from >= to)
            continue;
        // Line i owns the i-th run of n, indexed by viewed bar like m_data, so the column loop can
        // use one index for all lines.
        int* const rows = m_rowScratch.data() + static_cast<std::size_t>(i) * n;
        rowsOf(values.data() + start + from, to - from, rows + from);
        lines[lineCount++] = {static_cast<std::size_t>(from), static_cast<std::size_t>(to), rows,
                              &m_maPoly[static_cast<std::size_t>(i)]};
    }
    // Bars b0 up to but not including b1 share a pixel column. With columns 5, 5, 6 the first
    // group is bars 0 and 1, and a line whose values begin at bar 1 adds only that one.
    for (std::size_t b0 = 0; b0 < n && lineCount > 0;) {
        const int x = m_data[b0].XPos;
        std::size_t b1 = b0 + 1;
        while (b1 < n && m_data[b1].XPos == x)
            ++b1;
        for (int k = 0; k < lineCount; ++k) {
            const TLineRows& l = lines[k];
            const std::size_t a = std::max(b0, l.from), e = std::min(b1, l.to);
            if (a < e)
                widgets::ReduceColumn(x, l.rows + a, static_cast<int>(e - a),
                                      [poly = l.poly](gfx::Point pt) { poly->AddPoint(pt); });
        }
        b0 = b1;
    }
    for (auto& p : m_maPoly)
        p.EndPoly();
    return true;
}

// Draw data is recalculated either way; passing true skips only PrepareData, which is enough when
// the view moved over unchanged bars. New data, another cycle or other average lines need false,
// or their rows are missing.
void TGPKLine::Refresh(bool bNoRecalc) {
    auto refreshPane = [bNoRecalc](TGPKLineBase& p) {
        if (!p.GetVisible())
            return;
        if (!bNoRecalc)
            p.PrepareData();
        p.RecalcAllDrawData();
        p.SetHasPaintedBkgnd(false);
    };
    if (m_pContainer) {
        refreshPane(*this);
        for (TGPKLineIndex* p : m_pContainer->IndexPaneList())
            refreshPane(*p);
        m_pContainer->SetHasPaintedBkgnd(false);
        m_pContainer->Invalidate(false);
    } else {
        refreshPane(*this);
        Invalidate(false);
    }
    m_bInvalidateKLine = m_bInvalidateInfoText = true;
    // The text goes back to the newest bar; the cross-hair below then sets it again if it is
    // showing.
    if (DataValid())
        UpdateInfoText(-1, false);
    // The cross-hair's boxes name the bar now under it: new bars or a new
    // cycle move the bars, not the mouse.
    if (m_pContainer && m_pContainer->ShowMouseTrack() && !m_ui.KeyTrack && m_ui.MouseLast.x >= 0)
        TrackCursor(WindowPoint2ClientPoint(m_ui.MouseLast));
    // Add-ins hear of a changed view only here; after a full refresh they have been through
    // OnPrepareData instead.
    if (bNoRecalc)
        m_lstKLineAddin.ForEachReady([](TKLineAddin& a) { a.OnKLineCycleViewChange(); });
}

// Recalculates this pane alone, with no rows prepared and neither the info line nor the indicator
// panes updated.
void TGPKLine::SimpleRefresh() {
    if (GetVisible())
        RecalcAllDrawData();
    SetHasPaintedBkgnd(false);
    if (m_pContainer) {
        m_pContainer->SetHasPaintedBkgnd(false);
        m_pContainer->Invalidate(true);
    } else {
        Invalidate(true);
    }
}

void TGPKLine::OnSizeChange() {
    TGPKLineBase::OnSizeChange();
    if (DataValid()) {
        // Placed first because the default bar count compared below follows from the new width.
        PlaceLogic();
        // Until the user zooms, the bar count follows the width at the
        // default pitch, the newest bar shown staying where it was from the
        // right: a chart laid out narrow first (a pad window before its
        // size) kept the one or two bars of that width and drew a single
        // candle across the pane.
        if (m_nLastDefaultCycle == -1 && m_vcKLine.TotalCycle() > 0 &&
            m_vcKLine.GetDefaultCycleCount() != m_vcKLine.CycleCount()) {
            // The origin that puts the newest bar at the right edge: 60 bars in view, no offset
            // and 200 in total give -140. An origin of -130 is then 10 bars back. It is evaluated
            // again after SetDefaultCycle, which changes the count.
            const auto latestOrg = [this] {
                return static_cast<double>(m_vcKLine.CycleCount() - m_vcKLine.Offset() - m_vcKLine.TotalCycle());
            };
            const double back = m_vcKLine.XOrg() - latestOrg();
            m_vcKLine.SetDefaultCycle(-1);
            // Less than half a bar counts as being at the newest one.
            if (back > 0.5)
                m_vcKLine.SetKLineNewOrg(static_cast<int>(std::lround(m_vcKLine.XOrg() + back)));
        }
        m_vcKLine.RecalcKLineWidth();
    }
    Refresh(false);
    m_lstKLineAddin.ForEach([](TKLineAddin& a) { a.OnSizeChange(); });
}

// Binary search for the first bar at or after the moment, the date compared before the time. Gives
// the bar count when every bar is earlier, so callers must check the index before using it.
int TGPKLine::FirstBarFrom(int date, int time) const {
    if (!m_src)
        return 0;
    // The bars run oldest first.
    const std::pair want{date, time};
    int lo = 0, hi = m_src->BarCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (std::pair{m_src->BarDate(mid), m_src->BarTime(mid)} < want)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Centres the view on the bar of that moment; a date without bars returns false and leaves the
// view alone.
bool TGPKLine::PositionKLineAt(int date, int time) {
    if (!m_src || m_src->BarCount() == 0)
        return false;
    int bar = FirstBarFrom(date, time);
    // A moment after the day's last bar (a day bar's own time of day, or
    // after the close) is that bar's.
    if (bar >= m_src->BarCount() || m_src->BarDate(bar) != date)
        --bar;
    if (bar < 0 || m_src->BarDate(bar) != date)
        return false;
    // With 60 bars in view, bar 100 gives an origin of 30 - 100 = -70, which puts it in the
    // middle.
    m_vcKLine.SetKLineNewOrg(static_cast<int>(std::lround(m_vcKLine.CycleCount() / 2.0)) - bar);
    Refresh(true);
    return true;
}

// Time 0 finds the first bar of the day.
bool TGPKLine::PositionKLine(int date) { return PositionKLineAt(date, 0); }

void TGPKLine::PositionKLine(double ADateTime) {
    PositionKLineAt(static_cast<int>(hqcalc::DateTimeToDateInt(ADateTime)), BarTimeOfDateTime(ADateTime));
}

bool TGPKLine::ZoomIn() {
    if (!m_vcKLine.ZoomIn())
        return false;
    OnZoomed();
    // Remembered so that a resize or the next first load keeps the chosen zoom.
    m_nLastDefaultCycle = m_vcKLine.CycleCount();
    Refresh(true);
    return true;
}

bool TGPKLine::ZoomOut() {
    // Dropped even if the step then fails.
    m_ui.ShowTrackRect = false;
    if (!m_vcKLine.ZoomOut()) {
        // Not enough bars: once the back-fill fired now arrives.
        if (WantData())
            m_history.AddPendingZoomOut();
        return false;
    }
    OnZoomed();
    m_nLastDefaultCycle = m_vcKLine.CycleCount();
    Refresh(true);
    // More bars in view may bring its start near the oldest loaded one, so the back-fill is asked
    // for ahead of need.
    WantData();
    return true;
}

void TGPKLine::UpdateInfoText(int nCycle, bool bInvalidate) {
    if (!DataValid())
        return;
    const int n = m_src->BarCount();
    // A negative or too large number means the newest bar: -1 with 200 bars gives bar 199.
    const int bar = nCycle < 0 || nCycle >= n ? n - 1 : nCycle;
    if (bar < 0)
        return;
    TInfoLineInput in;
    in.SecurityName = m_src->SecurityName();
    in.Cycle = FCycleType;
    in.Authority = Authority();
    in.Lines = &m_maSet.Lines();
    // An average that has no value yet at this bar is left out, so its entry stays empty.
    for (int i = 0; i < kMALineCount; ++i)
        if (m_maSet.Lines()[static_cast<std::size_t>(i)].Visible && m_src->DataStartCycle(kMAFirstItem + i) - 1 <= bar)
            in.Values[static_cast<std::size_t>(i)] = m_src->Series(kMAFirstItem + i);
    m_info = BuildKLineInfoPieces(in, bar);
    // The number as asked, not the bar found, so that -1 goes on meaning the newest bar when more
    // arrive.
    m_nInfoCycle = nCycle;
    // Every other shown pane follows: the indicator titles and the data window.
    if (m_pContainer)
        for (auto* c : m_pContainer->Children())
            if (auto* p = dynamic_cast<TGPKLineBase*>(c); p && p != this && p->GetVisible())
                p->UpdateInfoText(nCycle, bInvalidate);
    InvalidateInfoStrip(bInvalidate);
}

// Marks are worked out once per kind, spacing and shift, and kept until the source, first bar or
// number of records changes. CalcKLineDrawData clears them as well, since new data can leave those
// three equal. The result refers into this store, so it must not be held across a recalculation.
const std::vector<TAxisMark>& TGPKLine::AxisMarks(bool day, int minSpacing, int dx) const {
    const int start = m_vcKLine.StartCycle();
    if (m_axisMarks.Source != m_src || m_axisMarks.Start != start || m_axisMarks.Bars != m_data.size()) {
        m_axisMarks.Sets.clear();
        m_axisMarks.Source = m_src;
        m_axisMarks.Start = start;
        m_axisMarks.Bars = m_data.size();
    }
    for (const TAxisMarkSet& s : m_axisMarks.Sets)
        if (s.Day == day && s.MinSpacing == minSpacing && s.Dx == dx)
            return s.Marks;
    std::vector<TAxisBar> bars = AxisBars();
    for (TAxisBar& b : bars)
        b.X += dx;
    TAxisMarkSet& s = m_axisMarks.Sets.emplace_back();
    s.Day = day;
    s.MinSpacing = minSpacing;
    s.Dx = dx;
    s.Marks = day ? DayAxisMarks(bars, minSpacing, true) : MinuteAxisMarks(bars, minSpacing);
    return s.Marks;
}

// Record d belongs to bar start + d, so this holds only while m_data was built for the present
// view.
std::vector<TAxisBar> TGPKLine::AxisBars() const {
    std::vector<TAxisBar> bars;
    if (!m_src)
        return bars;
    const int start = m_vcKLine.StartCycle();
    bars.reserve(m_data.size());
    for (std::size_t d = 0; d < m_data.size(); ++d)
        bars.push_back(
            {m_src->BarDate(start + static_cast<int>(d)), m_src->BarTime(start + static_cast<int>(d)), m_data[d].XPos});
    return bars;
}

}  // namespace quotes::charts
