/*
 * Keeps a grid of trades in step with the day's trade series by appending the records it does not
 * hold yet. An update compares the series length with the row count and the time of the last
 * merged record with m_nOldTime; if they disagree, the grid is emptied and filled again from the
 * first record. AppendDealItems walks the range to add and calls back into AppendDealItem, which
 * builds the row. The row count, m_nOldTime and m_nTradeNumber together describe how far the merge
 * has come, so they are reset together.
 */
#include "quotes/widgets/UGPDealReport.h"

#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealGrid.h"
#include "quotes/widgets/DealMerge.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/ListKeys.h"
#include "widgets/report/UGPReportFlash.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <cmath>

namespace quotes::widgets {

using ::widgets::eScrollEventType;
using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::TGPHighlightReportControl;
using ::widgets::TGPVertScrollBar;

namespace {

// Text flags of the cells: right-aligned and vertically centred.
constexpr std::uint32_t kDealReportAlignRight = 38;
constexpr int kDealReportColumnCount = 7;
// Value put in wParam of the cells of a new trade; rows from a first fill get 0 and do not flash.
constexpr int kDealReportHighlightSteps = 3;
constexpr TDealItemSeries kDealSeries{kSeriesTime,   kSeriesPrice, kSeriesVolume,
                                      kSeriesAmount, kSeriesSide,  kSeriesPositionChange};

// Series values are doubles, but times are compared as integers. Rounding takes 1234.9999 to 1235,
// where a plain cast would give 1234 and report a false mismatch.
std::int32_t DealReportRoundToInt(double v) { return static_cast<std::int32_t>(std::lround(v)); }

}  // namespace

TGPDealReport::TGPDealReport() = default;
TGPDealReport::~TGPDealReport() = default;

void TGPDealReport::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    BindSources();
    if (!m_ctlReport) {
        m_ctlReport = new TGPHighlightReportControl(this);
        m_ctlReport->ImageListItem = FrameArrows(ParentFrame());
        StylePlainDealGrid(*m_ctlReport, 22);
        m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int nRow, int,
                                              PGridColumn) { DrawDealItem(dc, rc, item, nRow); };
    }
    m_ctlReport->m_aHighlight = DealHighlightLevels(m_ColorMgr);
    if (!m_sbrVert) {
        m_sbrVert = new TGPVertScrollBar(this);
        m_sbrVert->SetPos(0);
    }
    RepositionReport();
    m_ctlReport->AssociateVScroll(m_sbrVert);
    m_ctlReport->SetShowHeader(FShowHeader);
    m_ctlReport->LockUpdate();
    m_ctlReport->Reset();
    static const char* const kCaptions[kDealReportColumnCount] = {"时间", "价格", "现手", "金额", "", "增仓", "性质"};
    static const int kWidths[kDealReportColumnCount] = {30, 35, 40, 45, 45, 45, 45};
    for (int id = 0; id < kDealReportColumnCount; ++id)
        m_ctlReport->InsertColumn(id, id, kCaptions[id], kDealReportAlignRight, kWidths[id], 0, "", false, nullptr,
                                  false, FShowHeader, true);
    m_ctlReport->UnlockUpdate(false);
    // Needed a second time: on the first run the earlier call finds no columns, so it places the
    // grid and returns before setting widths.
    RepositionReport();
}

void TGPDealReport::RepositionReport() {
    if (!m_ctlReport)
        return;
    PlaceGridBesideBar(*m_ctlReport, m_sbrVert, GetControlRect());
    if (m_ctlReport->ColumnCount() < kDealReportColumnCount)
        return;
    TDealReportOptions o;
    o.ShowBySelDirection = FShowBySelDirection;
    o.ShowVolume = FShowVolume;
    o.ShowPositionChange = FShowPositionChange;
    o.ShowPrice = FShowPrice;
    // The widths are shared out from the grid's own width, so PlaceGridBesideBar has to run first.
    const TDealReportColumns c = DealReportColumnWidths(m_ctlReport->ControlRect().width(), o);
    for (int id = 0; id < kDealReportColumnCount; ++id) {
        PGridColumn col = m_ctlReport->GetColByID(id);
        if (FShowPrice && id > 1)
            continue;  // price only: the rest keep their widths beyond the edge
        col->nWidth = c.width[id];
        col->bHide = !c.visible[id];
    }
    m_ctlReport->RecalcColumnsLeft();
}

void TGPDealReport::OnShow() {
    Thread().check();
    THQBaseWidget::OnShow();
    if (m_ctlReport) {
        RepositionReport();
        m_ctlReport->RecalcScrollBar();
    }
}

void TGPDealReport::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    if (!m_ctlReport)
        return;
    RepositionReport();
    // A resize sends the list to its newest trades, whatever part was in view before.
    m_sbrVert->SetPos(m_sbrVert->Range());
    m_ctlReport->RecalcScrollBar();
}

// Needs the grid to exist, which the callers check. A leftover m_nOldTime would be compared with
// the first trade of the next fill when its minute separator is decided. OnDataUpdate must also
// treat its row count N as 0 afterwards.
void TGPDealReport::ClearRows() {
    Thread().check();
    m_ctlReport->Clear();
    m_nOldTime = 0;
    m_nTradeNumber.Reset();
}

void TGPDealReport::OnChangeCode() {
    Thread().check();
    if (m_ctlReport) {
        ClearRows();
        m_ctlReport->Refresh();
    }
    THQBaseWidget::OnChangeCode();
}

// Requests the six series that a row is built from. OnDataUpdate calls it before reading a length
// or value, so an override that reads further series should prepare them here.
void TGPDealReport::PrepareDealData() {
    if (!m_series)
        return;
    for (std::int32_t id :
         {kSeriesTime, kSeriesSide, kSeriesVolume, kSeriesAmount, kSeriesPrice, kSeriesPositionChange})
        m_series->Prepare(id);
}

void TGPDealReport::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    BindSources();
    // A drag of the bar defers the whole update to the next one.
    if (!m_ctlReport || !m_series || m_sbrVert->CaptureTrack())
        return;
    PrepareDealData();
    // Looked up once per merge, because AppendDealItem runs for each trade and a first fill can
    // bring a whole day.
    m_colors = {SchemeColor("HQC_TEXT"), SchemeStatusColors(m_ColorMgr)};
    if (m_formats) {
        const double compare = m_formats->CompareValue();
        // Rows store finished colours, so a new compare value drops them and the merge below
        // refills the list from the first trade.
        if (compare != m_dCompare) {
            m_dCompare = compare;
            ClearRows();
        }
    }
    m_ctlReport->LockUpdate();
    const int L = m_series->Length(kSeriesTime);
    // Must be read before rows are added, as they change the range. The second test covers a list
    // that fits its page: with range 8 and page 20 the first would look for position -12.
    const bool atEnd =
        m_sbrVert->Pos() == m_sbrVert->Range() - m_sbrVert->Page() || m_sbrVert->Page() >= m_sbrVert->Range();
    int N = m_ctlReport->Count();
    if (L < N || L == 0) {
        ClearRows();
        N = 0;
    }
    bool append = false;
    if (L > N) {
        append = true;
        // Checks that the last merged record is still where it was. With N = 100 and L = 103,
        // record 99 must carry m_nOldTime; then 100 to 102 are appended, otherwise all 103 are
        // loaded anew.
        if (N > 0 && DealReportRoundToInt(m_series->Value(kSeriesTime, N - 1)) != m_nOldTime) {
            ClearRows();
            N = 0;
        }
    }
    // Both flags are taken after a possible clear and before the fill, so a reload counts as a
    // first fill: it does not flash, and it goes to the end.
    const bool highlight = m_ctlReport->Count() > 0;
    const bool toEnd = m_ctlReport->Count() == 0;
    if (append) {
        // A first fill brings the day's trades at once: room for all of them first.
        m_ctlReport->ReserveRows(L);
        AppendDealItems(*m_series, kDealSeries, N, L, m_nTradeNumber, m_nOldTime,
                        [&](const hqcalc::TDealDataItem& item) { AppendDealItem(item, highlight); });
    }
    const int firstChanged = m_ctlReport->FlushColor();
    const int appended = m_ctlReport->Count() - N;
    if (!toEnd && atEnd && appended > 0) {
        // A few new trades at the end: the shown rows move up by pixel copy
        // and only the new and the still fading rows are painted, and the
        // new top row, which shows a time where it may have shown a number.
        m_ctlReport->UnlockUpdate(true);
        m_ctlReport->RecalcScrollBar();
        // Uses the range that RecalcScrollBar has just updated; the lower bound of 0 serves a list
        // shorter than its page.
        const int newTop = std::max(0, m_sbrVert->Range() - m_sbrVert->Page());
        m_ctlReport->FollowAppendedRows(appended, firstChanged, {newTop});
        return;
    }
    // Reached when nothing was added, when the list was refilled, or when the reader has scrolled
    // up; in that last case the flag is false and the view is not sent to the end.
    FinishDealMerge(*m_ctlReport, *m_sbrVert, toEnd || atEnd);
}

void TGPDealReport::AppendDealItem(const hqcalc::TDealDataItem& item, bool bHighlight) {
    const std::string timeText = FormatDealTime(item.FlagTime, FShowSecond);
    const bool separate = IsNewMinute(timeText, FormatDealTime(m_nOldTime, FShowSecond));
    ::widgets::PGridRow row = m_ctlReport->AppendItem();
    row->bSeparate = separate;
    auto cell = [row](int id) -> ::widgets::tagGridItem& {
        ::widgets::tagGridItem& c = row->vctItem[id];
        c.dwTextAlign = kDealReportAlignRight;
        return c;
    };
    ::widgets::tagGridItem& time = cell(0);
    // The time cell is drawn by DrawDealItem, which needs the bar's position as well as the text;
    // lParam carries the trade's RowID for it.
    time.bOwnerDraw = true;
    time.strText = timeText;
    time.lParam = static_cast<std::uint32_t>(item.RowID);
    time.crText = m_colors.text;

    ::widgets::tagGridItem& price = cell(1);
    ::widgets::tagGridItem& volume = cell(2);
    ::widgets::tagGridItem& amount = cell(3);
    if (m_formats) {
        price.strText = m_formats->Price(item.Price);
        price.crText = m_formats->PriceColor(item.Price);
        volume.strText = m_formats->Volume(item.Volume);
        volume.crText = m_formats->VolumeColor();
        amount.strText = m_formats->Amount(item.Amount);
        amount.crText = m_formats->AmountColor();
    } else {
        price.strText = PlainNumber(item.Price, 2);
        volume.strText = PlainNumber(item.Volume, 0);
        amount.strText = PlainNumber(item.Amount, 0);
    }
    // The flag doubles as the image index, so a value other than 0 or 1 must leave the arrow cell
    // empty.
    if (FShowBySelDirection && (item.Flag == 0 || item.Flag == 1)) {
        ::widgets::tagGridItem& arrow = cell(4);
        arrow.dwTextStyle = 5;
        arrow.nImg = item.Flag;
    }
    FillPositionAndKind(cell(5), cell(6), item, m_colors.status, true);
    for (int id = 0; id < kDealReportColumnCount; ++id)
        row->vctItem[id].wParam = bHighlight ? kDealReportHighlightSteps : 0;
}

void TGPDealReport::DrawDealItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridItem pItem, int nRow) {
    if (pItem)
        DrawDealTimeCell(dc, rcItem, *pItem, nRow, m_sbrVert ? m_sbrVert->Pos() : 0, m_ctlReport->m_crDefItemBkgnd,
                         SchemeColor("HQC_VOLUMEVALUE"));
}

bool TGPDealReport::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    // The base class sees the key even without focus, but its result is not used; scrolling needs
    // the focus.
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!m_sbrVert || !Focused())
        return false;
    return ScrollListByKey(*m_sbrVert, CharCode);
}

}  // namespace quotes::widgets
