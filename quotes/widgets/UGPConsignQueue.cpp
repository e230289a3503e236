/*
 * Shows the order queue of one side of the book as a grid, with a title strip drawn beside it. A
 * data update reads the first price and its volume, rebuilds the grid as ten blank rows and lays
 * the orders into them. The grid cells carry just a marker, while the drawable pieces sit in
 * m_texts under the same row number, so grid and vector have to be cleared and filled together.
 * The title is painted in the background pass from the strings that SetbBuy and the last update
 * left behind.
 */
#include "quotes/widgets/UGPConsignQueue.h"

#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/OrderQueueSource.h"
#include "quotes/widgets/QueueCells.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/report/UGPReport.h"

#include <utility>

namespace quotes::widgets {

using ::widgets::EnhMtTextItem;
using ::widgets::TEnhanceMultiText;
using ::widgets::TGPReportControl;

namespace {

constexpr int kRows = 10;
// Five cells of kCellWidth: 5 * 45 = 225.
constexpr int kGridWidth = 225;
constexpr int kCellWidth = 45;
constexpr std::uint32_t kCellAlign = 36;
// Cell 0 of a row holding orders; its lParam is the row's index + 1.
constexpr const char* kQueueCell = "Queue";

}  // namespace

TGPConsignQueue::TGPConsignQueue() {
    // The side and title follow bBuy's default from the start, so a layout
    // that never sets it still shows the buy queue.
    SetbBuy(true);
}

// Defined here because the header merely forward-declares TEnhanceMultiText, and destroying the
// unique_ptrs in m_texts needs the complete type.
TGPConsignQueue::~TGPConsignQueue() = default;

std::uint32_t TGPConsignQueue::SchemeColor(const char* key) const { return SchemeKeyColor(m_ColorMgr, key); }

// FbBuy and FdSide must change together: ReadTopLevel picks the price by FbBuy, while
// AppendConsignData asks for orders by FdSide, so a mismatch would look up one side's orders at
// the other side's price. The rows follow at the next data update.
void TGPConsignQueue::SetbBuy(bool v) {
    FbBuy = v;
    FdSide = v ? 1 : 2;
    FTitle = v ? "委买队列" : "委卖队列";
}

// The roles do not match the field names: m_formatTemp writes order sizes and m_formatVol the
// average. A formatter left empty here is filled from the frame when OnInitialize runs later.
void TGPConsignQueue::SetFormats(TNumberText volume, TNumberText minimum, TNumberText average) {
    Thread().check();
    m_formatTemp = std::move(volume);
    m_formaterMin = std::move(minimum);
    m_formatVol = std::move(average);
}

void TGPConsignQueue::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    BindSources();
    // Order sizes and averages in the frame's queue formats unless a caller
    // set others.
    if (!m_formatTemp)
        m_formatTemp = FrameNumberText(*this, "WeiTuoDuiLieVolume");
    if (!m_formaterMin)
        m_formaterMin = FrameNumberText(*this, "WeiTuoDuiLieMin");
    if (!m_formatVol)
        m_formatVol = FrameNumberText(*this, "WeiTuoDuiLieTotal");
    if (!m_rptControl) {
        m_rptControl = new TGPReportControl(this);
        m_rptControl->ShowGridVertLine = false;
        m_rptControl->ShowGridHorzLine = false;
        m_rptControl->ShowCurSel = false;
        m_rptControl->SetShowHeader(false);
        m_rptControl->SetItemHeight(20);
        m_rptControl->ItemTopFix = 2;
        m_rptControl->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, ::widgets::PGridItem item, int nRow, int,
                                               ::widgets::PGridColumn) { OnDrawItem(dc, rc, item, nRow); };
        m_rptControl->InsertColumn(0, 0, "col1", 0, kGridWidth, 0, "", true, {}, false, true, true);
    }
    RepositionReport();
}

// Puts the grid above the title when FbUp is set and below it otherwise. In a control 222 high the
// first case spans 1 to 201 and the second 21 to 221, ten rows of 20 pixels each way. In the first
// case the grid height follows the control, in the second it is fixed.
void TGPConsignQueue::RepositionReport() {
    if (!m_rptControl)
        return;
    const gfx::Rect r = GetControlRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (FbUp)
        m_rptControl->SetRect({5, 1, 5 + kGridWidth, h - m_nTitleHeight - 1});
    else
        m_rptControl->SetRect({5, m_nTitleHeight + 1, 5 + kGridWidth, m_nTitleHeight + 1 + 10 * 20});
    (void)w;
    m_rptControl->SetItemHeight(20);
    m_rptControl->ItemTopFix = 2;
    if (::widgets::PGridColumn col = m_rptControl->GetColByID(0))
        col->nWidth = m_rptControl->ControlRect().width();
    m_rptControl->RecalcColumnsLeft();
}

void TGPConsignQueue::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    RepositionReport();
}

void TGPConsignQueue::ReadTopLevel() {
    // Zeroed first, so that a missing source or real-time item does not leave the previous price
    // and volume in place.
    m_dPrice = 0;
    m_dVolume = 0;
    if (!m_source || !m_source->HasRealTimeItem())
        return;
    m_dPrice = m_source->ItemValue(FbBuy ? 11 : 21);
    m_dVolume = m_source->ItemValue(FbBuy ? 31 : 41);
}

void TGPConsignQueue::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    BindSources();
    if (!m_rptControl)
        return;
    // Has to come before the fill, which passes m_dPrice with each query to the source.
    ReadTopLevel();
    m_rptControl->LockUpdate();
    m_rptControl->Clear();
    m_texts.clear();
    // The blank rows must exist before the fill, because a queue that is not FbUp starts at row 9.
    for (int i = 0; i < kRows; ++i)
        m_rptControl->AppendItem();
    AppendConsignData();
    m_rptControl->UnlockUpdate(true);
    m_rptControl->Refresh();
    Invalidate(true);
}

void TGPConsignQueue::AppendConsignData() {
    FsDisplay.clear();
    if (!m_source)
        return;
    // A negative length from the source counts as an empty queue.
    const std::int32_t N = std::max<std::int32_t>(0, m_source->ConsignCountLength(FdSide, m_dPrice));
    const std::int32_t T = m_source->ConsignTotalCount(FdSide, m_dPrice);
    FsDisplay = ConsignQueueDisplay(T, m_dVolume, m_formatVol);
    // Only the orders the ten rows can hold are read.
    std::vector<TQueueOrder> orders;
    for (std::int32_t k = 0; k < N && k < kRows * 5; ++k)
        orders.push_back(m_source->ConsignCountData(FdSide, k, m_dPrice));
    const auto rows = BuildConsignQueue(orders, FbBuy, m_formatTemp, m_formaterMin);
    const gfx::Brush back = gfx::Brush::solid(SchemeColor("HQC_BACKGD"));
    const char* sideKey = FbBuy ? "HQC_BAB_TEXT_BUY" : "HQC_BAB_TEXT_BRING";
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        auto text = std::make_unique<TEnhanceMultiText>();
        text->m_brushHintBk = back;
        for (const TQueueCell& cell : rows[r]) {
            EnhMtTextItem item = QueueCellPiece(m_ColorMgr, cell, sideKey, kCellWidth);
            // The one-sided queue aligns its cells left; its "..." takes
            // only its own width.
            item.dwAlign = kCellAlign;
            if (cell.text == "...")
                item.bSpecialWidth = false;
            text->AddText(item);
        }
        // The first row of orders lies farthest from the title in both layouts: at row 0 when the
        // title is below, at row 9 when it is above.
        const int gridRow = FbUp ? r : kRows - 1 - r;
        if (::widgets::PGridItem c0 = m_rptControl->GetItem(gridRow, 0)) {
            c0->bOwnerDraw = true;
            c0->strText = kQueueCell;
            c0->lParam = static_cast<std::uint32_t>(gridRow + 1);
        }
        // Made full length at the first filled row, since that may be row 9. Rows without orders
        // stay null, which RowText passes on.
        if (static_cast<int>(m_texts.size()) < kRows)
            m_texts.resize(kRows);
        m_texts[gridRow] = std::move(text);
    }
}

const TEnhanceMultiText* TGPConsignQueue::RowText(int row) const {
    return row >= 0 && row < static_cast<int>(m_texts.size()) ? m_texts[row].get() : nullptr;
}

void TGPConsignQueue::OnDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem, int nRow) {
    dc.fillSolid(rcItem, SchemeColor("HQC_BACKGD"));
    // The background is already filled here, so a row without orders ends up blank. Row 0 carries
    // lParam 1 and is not mistaken for one.
    if (!pItem || pItem->lParam == 0)
        return;
    if (TEnhanceMultiText* text =
            nRow >= 0 && nRow < static_cast<int>(m_texts.size()) ? m_texts[nRow].get() : nullptr) {
        FitFixedWidthPieces(dc, *text);
        text->Rect = rcItem;
        text->Draw(dc);
    }
}

void TGPConsignQueue::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    // The strip is 20 pixels high and meets the grid placed by RepositionReport: for a height of
    // 222 it covers 201 to 221 below the grid, or 1 to 21 above it.
    gfx::Rect rc = FbUp ? gfx::Rect{rcRect.left + 1, rcRect.bottom - 21, rcRect.right - 1, rcRect.bottom - 1}
                        : gfx::Rect{rcRect.left + 1, rcRect.top + 1, rcRect.right - 1, rcRect.top + 21};
    dc.fillSolid(rc, SchemeColor("HQC_BACKGD"));
    if (const std::optional<gfx::Font> f = CacheFont(10))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(SchemeColor("HQC_TEXT"));
    dc.drawText(FTitle + FsDisplay, rc, gfx::DT_LEFT | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
}

}  // namespace quotes::widgets
