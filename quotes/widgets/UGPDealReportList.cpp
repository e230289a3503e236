/*
 * Lists the tick history in a grid whose rows flow through several column groups. An update
 * appends the records beyond the current row count, and starts over when the history has become
 * shorter or its next record is earlier than the last one merged. Rows are built in
 * AppendDealItem, called back from AppendDealItems, and each merge ends in FinishDealMerge, which
 * is told whether to go to the end. Column widths are shares of one group's width, so they depend
 * on the grid having been placed and measured first.
 */
#include "quotes/widgets/UGPDealReportList.h"

#include "core/format/ZrFormat.h"
#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealGrid.h"
#include "quotes/widgets/DealMerge.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/ListKeys.h"
#include "quotes/widgets/UGPF2DealReaport.h"
#include "widgets/report/UGPReportFlash.h"
#include "widgets/uColorMgrEx.h"

#include <cmath>
#include <cstdio>

namespace quotes::widgets {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::TGPMultiColReportControl;
using ::widgets::TGPVertScrollBar;

namespace {

// Time, price, volume, side arrow, position change and kind of trade, with ids 0 to 5 in that
// order.
constexpr int kDealReportListColumnCount = 6;
constexpr std::uint32_t kDealReportListAlignLeft = 36;
constexpr int kDealReportListHighlightSteps = 3;
// The tick history has no amount series.
constexpr TDealItemSeries kTickSeries{kTickTime, kTickPrice, kTickVolume, 0, kTickSide, kTickPositionChange};

std::int32_t DealReportListRoundToInt(double v) { return static_cast<std::int32_t>(std::lround(v)); }

}  // namespace

TGPDealReportList::TGPDealReportList() = default;
TGPDealReportList::~TGPDealReportList() = default;

void TGPDealReportList::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    BindSources();
    if (!m_ctlReport) {
        m_ctlReport = new TGPMultiColReportControl(this);
        m_ctlReport->ImageListItem = FrameArrows(ParentFrame());
        StylePlainDealGrid(*m_ctlReport, 20);
        m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int nRow, int,
                                              PGridColumn) {
            if (item)
                DrawDealTimeCell(dc, rc, *item, nRow, m_sbrVert ? m_sbrVert->Pos() : 0, m_ctlReport->m_crDefItemBkgnd,
                                 SchemeColor("HQC_VOLUMEVALUE"));
        };
    }
    // Outside the creation block, so a repeated initialization takes the levels from the current
    // colour scheme.
    m_ctlReport->m_aHighlight = DealHighlightLevels(m_ColorMgr);
    if (!m_sbrVert) {
        m_sbrVert = new TGPVertScrollBar(this);
        m_sbrVert->SetPos(0);
    }
    m_ctlReport->AssociateVScroll(m_sbrVert);
    m_ctlReport->SetShowHeader(false);
    m_ctlReport->Reset();
    static const int kWidths[kDealReportListColumnCount] = {30, 35, 40, 45, 45, 45};
    for (int id = 0; id < kDealReportListColumnCount; ++id)
        m_ctlReport->InsertColumn(id, id, "col" + std::to_string(id + 1), kDealReportListAlignLeft, kWidths[id], 0, "",
                                  true, nullptr, false, false, true);
    RepositionReport();
}

void TGPDealReportList::RepositionReport() {
    if (!m_ctlReport)
        return;
    PlaceGridBesideBar(*m_ctlReport, m_sbrVert, GetControlRect());
    if (m_ctlReport->ColumnCount() < kDealReportListColumnCount)
        return;
    m_ctlReport->CalcReportSize();
    // Width of one column group, to be split among its six columns. With 218 pixels and both
    // options on, time takes 58 and the arrow 10, leaving 150; the kind takes 30, leaving 120; the
    // position change takes a quarter, 30; the remaining 90 go to price, 60, and volume, 30. With
    // both options off, price and volume get 80 each.
    int W = m_ctlReport->PerColWidth();
    auto set = [this](int id, int width, bool hide = false) {
        PGridColumn c = m_ctlReport->GetColByID(id);
        c->nWidth = width;
        c->bHide = hide;
    };
    set(0, 58);
    if (FShowBySelDirection) {
        set(3, 10);
        W -= 68;
    } else {
        set(3, 0, true);
        W -= 58;
    }
    if (FShowPositionChange) {
        set(5, 30);
        W -= 30;
        const int pos = W / 4;
        set(4, pos);
        W -= pos;
    } else {
        set(4, 0, true);
        set(5, 0, true);
    }
    // Price gets two thirds when the position columns are shown and half otherwise. Volume takes
    // what is left, so rounding loses no pixel: 91 splits into 60 and 31.
    const int price = FShowPositionChange ? 2 * W / 3 : W / 2;
    set(1, price);
    set(2, W - price);
    m_ctlReport->RecalcColumnsLeft();
}

void TGPDealReportList::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    if (!m_ctlReport)
        return;
    RepositionReport();
    m_ctlReport->RecalcScrollBar();
    // Comes after the recalculation, because where the end lies depends on the new size.
    m_sbrVert->GoEnd();
}

void TGPDealReportList::OnChangeCode() {
    Thread().check();
    // The old code's handshake is dropped before the base class handles the change; the rows are
    // cleared after it.
    m_handshake.Reset();
    THQBaseWidget::OnChangeCode();
    if (m_ctlReport) {
        m_ctlReport->Clear();
        m_ctlReport->Refresh();
    }
}

// Prepares the five series of a row; amount is absent because the tick history has none.
void TGPDealReportList::PrepareDealData() {
    if (!m_series)
        return;
    for (std::int32_t id : {kTickSide, kTickVolume, kTickPrice, kTickTime, kTickPositionChange})
        m_series->Prepare(id);
}

void TGPDealReportList::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    BindSources();
    // While the bar is being dragged the merge is skipped, so rows do not move under the reader;
    // the next update catches up from the row count.
    if (!m_ctlReport || !m_series || m_sbrVert->CaptureTrack())
        return;
    PrepareDealData();
    m_ctlReport->LockUpdate();
    const int L = m_series->Length(kTickTime);
    const bool atEnd = m_sbrVert->Pos() == m_sbrVert->Range() - m_sbrVert->Page();
    int N = m_ctlReport->Count();
    if (L < N) {
        m_ctlReport->Clear();
        N = 0;
    }
    bool append = false;
    if (L > N) {
        // Looks at the first record not yet shown. If its time is 0 nothing is added, the shown
        // rows stay, and as L still exceeds N a later update tries again.
        const std::int32_t t = DealReportListRoundToInt(m_series->Value(kTickTime, N));
        // A first new record without a time is not complete yet.
        append = t != 0;
        // Ticks run forward in time, so an earlier one means the history has started over. With 50
        // rows, m_nOldTime 1000 and record 50 at 990, the list is cleared and loaded from record
        // 0. Equal times are ordinary and are appended.
        if (append && t < m_nOldTime) {
            m_ctlReport->Clear();
            N = 0;
        }
    }
    // Read after the possible clears, so a reloaded list neither flashes nor stays scrolled up.
    const bool highlight = m_ctlReport->Count() > 0;
    const bool toEnd = m_ctlReport->Count() == 0;
    if (append) {
        // A first fill brings the day's trades at once: room for all of them first.
        m_ctlReport->ReserveRows(L);
        AppendDealItems(*m_series, kTickSeries, N, L, m_nTradeNumber, m_nOldTime,
                        [&](const hqcalc::TDealDataItem& item) { AppendDealItem(item, highlight); });
    }
    // Runs even when nothing was appended, so that rows from earlier updates go on fading.
    m_ctlReport->FlushColor();
    FinishDealMerge(*m_ctlReport, *m_sbrVert, toEnd || atEnd);
}

void TGPDealReportList::AppendDealItem(const hqcalc::TDealDataItem& item, bool bHighlight) {
    const std::string timeText = FormatDealTime(item.FlagTime, FShowSecond);
    ::widgets::PGridRow row = m_ctlReport->AppendItem();
    row->bSeparate = IsNewMinute(timeText, FormatDealTime(m_nOldTime, FShowSecond));
    // Overrides the left alignment the columns were inserted with; the time cell alone keeps it.
    for (int id = 1; id < kDealReportListColumnCount; ++id)
        row->vctItem[id].dwTextAlign = 38;
    ::widgets::tagGridItem& time = row->vctItem[0];
    time.dwTextAlign = kDealReportListAlignLeft;
    time.bOwnerDraw = true;
    time.strText = timeText;
    time.lParam = static_cast<std::uint32_t>(item.RowID);
    time.crText = SchemeColor("HQC_TEXT");
    ::widgets::tagGridItem& price = row->vctItem[1];
    ::widgets::tagGridItem& volume = row->vctItem[2];
    if (m_formats) {
        price.strText = m_formats->Price(item.Price);
        price.crText = m_formats->PriceColor(item.Price);
        volume.strText = m_formats->Volume(item.Volume);
        volume.crText = m_formats->VolumeColor();
    } else {
        // Without formats the numbers get fixed decimals, two for price and none for volume, and
        // the cells keep their default colours.
        price.strText = core::format::FormatFixed(item.Price, 2);
        volume.strText = core::format::FormatFixed(item.Volume, 0);
    }
    // Flags 0 and 1 are used directly as image indexes; other values get no arrow.
    if (FShowBySelDirection && (item.Flag == 0 || item.Flag == 1)) {
        row->vctItem[3].dwTextStyle = 5;
        row->vctItem[3].nImg = item.Flag;
    }
    FillPositionAndKind(row->vctItem[4], row->vctItem[5], item, m_ColorMgr, false);
    // Set on the whole row, so that its cells fade together.
    for (int id = 0; id < kDealReportListColumnCount; ++id)
        row->vctItem[id].wParam = bHighlight ? kDealReportListHighlightSteps : 0;
}

bool TGPDealReportList::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    // Without the focus the key is reported as not handled, although the base class has already
    // seen it.
    if (!m_sbrVert || !Focused())
        return false;
    return ScrollListByKey(*m_sbrVert, CharCode);
}

bool TGPDealReportList::HadLoadedData() const { return TickHistoryLoaded(DataObject() != nullptr, m_series); }

}  // namespace quotes::widgets
