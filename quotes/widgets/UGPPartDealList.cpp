/*
 * Lists single trades, one grid row per record, and marks the rows that belong to a trade chosen
 * elsewhere. A data update compares the length of the series with the rows shown, then appends the
 * new records or clears and reads them all again. Records are read through the ids from Series(),
 * and TGPPartDeal supplies the summary's ids with its own rule for spotting changed data. Grid
 * rows and m_lstData must stay index for index alike, since SelectPartDeal searches the one and
 * colours the other. m_nOldTime carries the last appended time, for minute separators and for
 * noticing restated records.
 */
#include "quotes/widgets/UGPPartDealList.h"

#include "core/format/ZrFormat.h"
#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealGrid.h"
#include "quotes/widgets/DealListRules.h"
#include "quotes/widgets/DealMerge.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/ListKeys.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPReport.h"

#include <cmath>
#include <cstdio>

namespace quotes::widgets {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::TGPReportControl;
using ::widgets::TGPVertScrollBar;

namespace {

constexpr int kPartDealListColumnCount = 5;
constexpr std::uint32_t kPartDealListAlignLeft = 36;
constexpr std::uint32_t kPartDealListAlignRight = 38;
// A summary list is loaded once its count series holds this many records.
constexpr std::int32_t kLoadedRecords = 48;

std::int32_t PartDealListRoundToInt(double v) { return static_cast<std::int32_t>(std::lround(v)); }

}  // namespace

TGPPartDealList::TGPPartDealList() = default;
TGPPartDealList::~TGPPartDealList() = default;

std::uint32_t TGPPartDealList::SchemeColor(const char* key) const { return SchemeKeyColor(m_ColorMgr, key); }

// The closing false is roundSeq: ReadTrade truncates the sequence number of this list, while it
// rounds that of the summary.
TGPPartDealList::TSeriesIds TGPPartDealList::Series() const {
    return {kPartTime, kPartSeq, kPartPrice, kPartMove, kPartVolume, kPartCount, false};
}

void TGPPartDealList::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    BindSources();
    CreateControls(true);
}

// Grid and bar are each made once, so a repeated call just lays them out again. The grid must come
// first, because the bar is associated with it.
void TGPPartDealList::CreateControls(bool visibleBar) {
    (void)visibleBar;
    if (!m_ctlReport) {
        m_ctlReport = new TGPReportControl(this);
        m_ctlReport->ImageListItem = FrameArrows(ParentFrame());
        StylePlainDealGrid(*m_ctlReport, 20);
        // The bar is looked up at paint time, because it does not exist yet when this handler is
        // set.
        m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int nRow, int,
                                              PGridColumn) {
            if (item)
                DrawDealTimeCell(dc, rc, *item, nRow, m_sbrVert ? m_sbrVert->Pos() : 0,
                                 item->crBkgnd ? item->crBkgnd : m_ctlReport->m_crDefItemBkgnd,
                                 SchemeColor("HQC_VOLUMEVALUE"));
        };
        m_ctlReport->SetShowHeader(false);
        static const int kWidths[kPartDealListColumnCount] = {30, 35, 40, 45, 45};
        for (int id = 0; id < kPartDealListColumnCount; ++id)
            m_ctlReport->InsertColumn(id, id, "col" + std::to_string(id + 1), kPartDealListAlignLeft, kWidths[id], 0,
                                      "", true, nullptr, false, false, true);
    }
    if (!m_sbrVert) {
        m_sbrVert = new TGPVertScrollBar(this);
        m_sbrVert->SetPos(0);
        m_ctlReport->AssociateVScroll(m_sbrVert);
        // Taken after AssociateVScroll, so that a handler set by the association is kept and still
        // gets the events not dealt with below.
        auto gridScroll = m_sbrVert->ScrollEvent;
        m_sbrVert->ScrollEvent = [this, gridScroll](::widgets::TGPVirtualControl* s, ::widgets::eScrollEventType t,
                                                    int p) {
            using E = ::widgets::eScrollEventType;
            if (t == E::seNoNeedScroll || t == E::seNeedScroll)
                return;
            if (t == E::seLineUp || t == E::seLineDown || t == E::seScroll)
                m_ctlReport->Refresh();
            else if (gridScroll)
                gridScroll(s, t, p);
            // Range minus Page is the last position. With 100 rows and a page of 20 that is 80, so
            // at 79 the list stops following new trades. Coming back to 80 does not set m_bEnd,
            // but OnDataUpdate tests the position as well.
            if (m_sbrVert->Range() - m_sbrVert->Page() > m_sbrVert->Pos())
                m_bEnd = false;
        };
    }
    RepositionReport();
}

void TGPPartDealList::PlaceColumns() {
    if (!m_ctlReport || m_ctlReport->ColumnCount() < kPartDealListColumnCount)
        return;
    const int W = m_ctlReport->ControlRect().width();
    // 78 is the time column's 58 plus two arrow columns of 10. Price and volume share the rest,
    // volume taking the odd pixel: a width of 243 leaves 165, split into 82 and 83.
    const int rest = W - 78;
    const int widths[kPartDealListColumnCount] = {58, rest / 2, 10, rest - rest / 2, 10};
    for (int id = 0; id < kPartDealListColumnCount; ++id)
        m_ctlReport->GetColByID(id)->nWidth = widths[id];
    m_ctlReport->RecalcColumnsLeft();
}

// The grid's right edge is the bar's left edge, and both start lower when the title strip shows.
// PlaceColumns comes last because it works from the grid's new width.
void TGPPartDealList::RepositionReport() {
    if (!m_ctlReport)
        return;
    const gfx::Rect r = GetControlRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int T = FHeadVisible ? 22 : 2;
    if (m_sbrVert)
        m_sbrVert->SetRect({w - 12, FHeadVisible ? 21 : 1, w - 1, h - 1});
    m_ctlReport->SetRect({1, T, w - 12, h - 1});
    PlaceColumns();
}

void TGPPartDealList::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    if (!m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    RepositionReport();
    m_ctlReport->UnlockUpdate(false);
    // The bar is recalculated for the new page size before GoEnd, which would otherwise aim at the
    // old last position. A resize thus shows the latest trades, wherever the list stood before.
    m_ctlReport->RecalcScrollBar();
    m_sbrVert->GoEnd();
}

// Rows and m_lstData are emptied together to keep their indexes equal. m_nOldTime is left alone,
// so a caller that needs it at 0 resets it itself.
void TGPPartDealList::ClearList() {
    Thread().check();
    if (m_ctlReport)
        m_ctlReport->Clear();
    m_lstData.clear();
}

void TGPPartDealList::OnChangeCode() {
    Thread().check();
    THQBaseWidget::OnChangeCode();
    m_bLock = false;
    if (!m_ctlReport)
        return;
    ClearList();
    m_ctlReport->Refresh();
    // The remembered selection refers to rows that are now gone; kept, it would unmark rows of the
    // next security.
    m_selection = {};
    m_nOldTime = 0;
    m_bEnd = true;
}

void TGPPartDealList::PrepareDealData() {
    if (!m_series)
        return;
    for (std::int32_t id : {kPartTime, kPartPrice, kPartVolume, kPartMove})
        m_series->Prepare(id);
}

// Needs m_series to be set, which OnDataUpdate checks first. A raw value of 14300512 gives 143005,
// and anything below 100 gives 0, which the callers take as no time.
std::int32_t TGPPartDealList::TimeAt(int i) const {
    const TSeriesIds ids = Series();
    // Level-2 times come in hundredths of a second (HHMMSSxx), in the list's
    // series as in the summary's.
    return static_cast<std::int32_t>(std::trunc(m_series->Value(ids.time, i) / 100));
}

hqcalc::TDealDataItem TGPPartDealList::ReadTrade(int i) const {
    const TSeriesIds ids = Series();
    hqcalc::TDealDataItem item{};
    item.FlagTime = TimeAt(i);
    const double seq = m_series->Value(ids.seq, i);
    item.RowID = ids.roundSeq ? PartDealListRoundToInt(seq) : static_cast<std::int32_t>(std::trunc(seq));
    item.Price = m_series->Value(ids.price, i);
    item.ChangePriceFlag = PartDealListRoundToInt(m_series->Value(ids.move, i));
    item.Volume = m_series->Value(ids.volume, i);
    // Neither 0 nor 1, so AppendDealItem leaves the side arrow column empty for these trades.
    item.Flag = -1;
    return item;
}

// Appends the records from `from` up to but not including `to`; nothing happens when the two are
// equal. m_nOldTime moves on after AppendDealItem, which compares the new time with the previous
// one to place the minute separator.
void TGPPartDealList::AppendTrades(int from, int to) {
    for (int i = from; i < to; ++i) {
        const hqcalc::TDealDataItem item = ReadTrade(i);
        AppendDealItem(item, false);
        m_lstData.push_back({item.FlagTime, static_cast<std::int64_t>(std::trunc(item.Volume))});
        m_nOldTime = item.FlagTime;
    }
}

void TGPPartDealList::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    BindSources();
    // Rows must not change while SelectPartDeal is working with their indexes or while the user
    // drags the bar. The update is skipped then, and a later one catches up by comparing lengths.
    if (m_bLock || !m_ctlReport || !m_series || m_sbrVert->CaptureTrack())
        return;
    PrepareDealData();
    m_ctlReport->LockUpdate();
    const int L = m_series->Length(Series().count);
    // Read before any row is added: appending lengthens the range, and a list that stood at its
    // end would no longer look so.
    const bool atEnd = m_sbrVert->Range() - m_sbrVert->Page() == m_sbrVert->Pos() || m_bEnd;
    int N = m_ctlReport->Count();
    // Fewer records than rows means the series was replaced, so the list is read again from the
    // start.
    if (L < N) {
        ClearList();
        N = 0;
    }
    bool append = false;
    if (L > N) {
        const std::int32_t t = TimeAt(N);
        // A first new record without a time is not complete yet.
        append = t != 0;
        // New trades cannot be earlier than the last one shown. If that was 143005 and the next
        // record reads 93000, the series was restated and is reloaded from record 0.
        if (append && t < m_nOldTime) {
            ClearList();
            N = 0;
        }
    }
    // Asked after the clearing above, so a reloaded list also goes to its end, like one filled for
    // the first time.
    const bool toEnd = m_ctlReport->Count() == 0;
    if (append)
        AppendTrades(N, L);
    FinishDealMerge(*m_ctlReport, *m_sbrVert, toEnd || atEnd);
}

void TGPPartDealList::AppendDealItem(const hqcalc::TDealDataItem& item, bool) {
    const std::string timeText = FormatDealTime(item.FlagTime, true);
    ::widgets::PGridRow row = m_ctlReport->AppendItem();
    row->bSeparate = IsNewMinute(timeText, FormatDealTime(m_nOldTime, true));
    for (int id = 0; id < kPartDealListColumnCount; ++id)
        row->vctItem[id].dwTextAlign = kPartDealListAlignRight;
    ::widgets::tagGridItem& time = row->vctItem[0];
    time.bOwnerDraw = true;
    time.strText = timeText;
    // Carries the record's sequence number along with the owner-drawn time cell.
    time.lParam = static_cast<std::uint32_t>(item.RowID);
    time.crText = SchemeColor("HQC_TEXT");
    ::widgets::tagGridItem& price = row->vctItem[1];
    ::widgets::tagGridItem& volume = row->vctItem[3];
    if (m_formats) {
        price.strText = m_formats->Price(item.Price);
        price.crText = m_formats->PriceColor(item.Price);
        volume.strText = m_formats->Volume(item.Volume);
    } else {
        // Without formats the price keeps two decimals and the volume none, and the price cell
        // gets no colour of its own.
        price.strText = core::format::FormatFixed(item.Price, 2);
        volume.strText = core::format::FormatFixed(item.Volume, 0);
    }
    volume.crText = SchemeColor("HQC_VOLUMEVALUE");
    // A move of -1 takes image 0 and a move of 1 takes image 1; other values leave the cell
    // without an arrow. The side flag further down is used as the image index directly.
    if (item.ChangePriceFlag == -1 || item.ChangePriceFlag == 1) {
        row->vctItem[2].dwTextStyle = 5;
        row->vctItem[2].nImg = item.ChangePriceFlag == -1 ? 0 : 1;
    }
    if (item.Flag == 0 || item.Flag == 1) {
        row->vctItem[4].dwTextStyle = 5;
        row->vctItem[4].nImg = item.Flag;
    }
}

bool TGPPartDealList::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!m_sbrVert || !Focused())
        return false;
    const bool handled = ScrollListByKey(*m_sbrVert, CharCode);
    // Scrolling by key away from the last page ends the following of new trades, as scrolling with
    // the bar does.
    if (m_sbrVert->Range() - m_sbrVert->Page() > m_sbrVert->Pos())
        m_bEnd = false;
    return handled;
}

// Colours rows nIndex up to but not including nIndexNext, so 12 and 15 mark rows 12, 13 and 14.
// The side arrow column stays uncoloured, and cells the grid does not return are skipped.
void TGPPartDealList::SetSelectItem(int nIndex, int nIndexNext) {
    Thread().check();
    for (int r = nIndex; r < nIndexNext; ++r)
        for (int id = 0; id < 4; ++id)
            if (PGridItem c = m_ctlReport->GetItem(r, id))
                c->crBkgnd = SchemeColor("HQC_REPORT_HIGHLIGHT_LEVEL2");
}

void TGPPartDealList::UnSelectItem(int nIndex, int nIndexNext) {
    for (int r = nIndex; r < nIndexNext; ++r)
        for (int id = 0; id < 4; ++id)
            if (PGridItem c = m_ctlReport->GetItem(r, id))
                c->crBkgnd = m_ctlReport->m_crDefItemBkgnd;
}

void TGPPartDealList::UnSelectPartDeal(int nSelect, int nCount) {
    if (m_ctlReport)
        UnSelectItem(nSelect, nSelect + nCount);
}

// Select works on m_lstData and returns row numbers for the grid; without a first row to mark, no
// new marking is made. m_bLock keeps OnDataUpdate from rebuilding rows while those numbers are in
// use.
void TGPPartDealList::SelectPartDeal(std::int32_t nTime, std::int32_t nVol, std::int32_t nCount, double) {
    if (!m_ctlReport)
        return;
    m_ctlReport->LockUpdate();
    m_bLock = true;
    const TPartDealSelection::TChange ch = m_selection.Select(m_lstData, nTime, nVol, nCount);
    // Unmarking goes first so that overlapping rows end up marked: going from rows 10 to 13 to
    // rows 12 to 15 must leave 12 and 13 coloured.
    if (ch.unmarkFirst)
        UnSelectPartDeal(*ch.unmarkFirst, ch.unmarkCount);
    if (ch.markFirst)
        SetSelectItem(*ch.markFirst, *ch.markFirst + ch.markCount);
    m_bLock = false;
    m_ctlReport->UnlockUpdate(true);
    m_ctlReport->Refresh();
}

void TGPPartDealList::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    if (!FHeadVisible)
        return;
    // The strip ends at 21, just above the grid, which RepositionReport starts at 22 when the head
    // is visible.
    gfx::Rect strip{rcRect.left + 1, rcRect.top + 1, rcRect.right, rcRect.top + 21};
    dc.gradientFill(strip, SchemeColor("HQC_CAPTIONGRADIENT1"), SchemeColor("HQC_CAPTIONGRADIENT2"), true);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(SchemeColor("HQC_TEXT"));
    dc.drawText(Caption(), strip, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
}

// ---- the summary's trades ----

TGPPartDealList::TSeriesIds TGPPartDeal::Series() const {
    return {kPartSummaryTime,
            kPartSummarySeq,
            kPartSummaryPrice,
            kPartSummaryMove,
            kPartSummaryVolume,
            kPartSummaryCount,
            true};
}

void TGPPartDeal::OnInitialize() {
    Thread().check();
    TGPPartDealList::OnInitialize();
    RepositionReport();
}

void TGPPartDeal::RepositionReport() {
    if (!m_ctlReport)
        return;
    const gfx::Rect r = GetControlRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The bar gets no width and so takes no room, but it must exist: updates and keys still read
    // and move its position.
    if (m_sbrVert)
        m_sbrVert->SetRect({w, 0, w, h});
    m_ctlReport->SetRect({1, FHeadVisible ? 22 : 2, w - 1, h - 1});
    PlaceColumns();
}

void TGPPartDeal::PrepareDealData() {
    if (!m_series)
        return;
    for (std::int32_t id : {kPartSummaryTime, kPartSummaryPrice, kPartSummaryVolume, kPartSummaryMove})
        m_series->Prepare(id);
}

bool TGPPartDeal::HadLoadedData() const { return m_series && m_series->Length(kPartSummaryCount) >= kLoadedRecords; }

void TGPPartDeal::OnChangeCode() {
    Thread().check();
    TGPPartDealList::OnChangeCode();
    // The base call has just emptied the grid, so the list is filled at once from what the series
    // already holds, without waiting for the next update.
    if (m_ctlReport && m_ctlReport->Count() == 0)
        OnDataUpdate(false);
}

void TGPPartDeal::OnInitializeShow() {
    TGPPartDealList::OnInitializeShow();
    if (m_ctlReport && m_ctlReport->Count() == 0)
        OnDataUpdate(false);
}

// Calls THQBaseWidget directly and not the parent list's update, because the summary detects
// replaced records in another way: it checks the last row shown instead of the first new record.
void TGPPartDeal::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    BindSources();
    if (m_bLock || !m_ctlReport || !m_series || m_sbrVert->CaptureTrack())
        return;
    PrepareDealData();
    const double compare = m_formats ? m_formats->CompareValue() : 0;
    m_ctlReport->LockUpdate();
    // Price colours are chosen when a row is appended, so a new compare value means building the
    // rows again.
    if (compare != m_dCompare) {
        m_dCompare = compare;
        ClearList();
        m_nOldTime = 0;
    }
    const int L = m_series->Length(kPartSummaryCount);
    int N = m_ctlReport->Count();
    int from = N;
    bool append = true;
    // L >= N keeps index N - 1 inside the series. With 20 rows ending at 143005, record 19 still
    // reading 143005 lets just the records from 20 on be appended; if it reads 143010, the list
    // restarts at 0. A time of 0 postpones appending to a later update.
    if (N > 0 && L >= N) {
        // The last shown record tells whether the summary still holds the
        // same trades.
        const std::int32_t t = TimeAt(N - 1);
        append = t != 0;
        if (append && t != m_nOldTime) {
            ClearList();
            m_nOldTime = 0;
            from = 0;
        }
    } else if (N > 0) {
        ClearList();
        m_nOldTime = 0;
        from = 0;
    }
    // True when the list is empty or was cleared above; appending to rows already shown passes
    // false, unlike the parent list, which also follows its end.
    const bool toEnd = m_ctlReport->Count() == 0;
    if (append)
        AppendTrades(from, L);
    FinishDealMerge(*m_ctlReport, *m_sbrVert, toEnd);
}

}  // namespace quotes::widgets
