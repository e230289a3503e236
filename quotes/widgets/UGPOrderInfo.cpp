/*
 * Shows the page of single orders that the scroll bar points at and rebuilds it on a data update
 * that finds orders, instead of appending to it. OnInitialize builds grid, bar and columns once.
 * OnDataUpdate then asks for the order count, has PrepareWindow ready the series for the rows in
 * view, and passes one item per row to AppendDealItem. Records that have not arrived still get a
 * row, so row positions stay stable while RequestRowsInView asks for the data. The grid calls back
 * into DrawTimeCell and DrawHeader when it paints.
 */
#include "quotes/widgets/UGPOrderInfo.h"

#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealGrid.h"
#include "quotes/widgets/DealListRules.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/WindowSeriesSource.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPReportFlash.h"

#include <cmath>

namespace quotes::widgets {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::tagGridItem;

namespace {

constexpr int kOrderInfoColumnCount = 4;
constexpr std::uint32_t kOrderInfoAlignRight = 38;
constexpr int kOrderInfoHighlightSteps = 3;

}  // namespace

// Flags 1 to 3 keep their numeric price, while 4 to 15 show the market price text in its place.
// The -1 that OnDataUpdate gives a row still waiting for data falls to the default, so callers
// must expect a null colour key.
TOrderKindText OrderKindText(std::int32_t flag) {
    switch (flag) {
        case 1:
            return {"委买", "HQC_BAB_TEXT_BUY", false};
        case 2:
            return {"委卖", "HQC_BAB_TEXT_BRING", false};
        case 3:
            return {"撤单", "HQC_PRICESAME", false};
        case 4:
        case 6:
        case 8:
        case 10:
        case 13:
            return {"委买", "HQC_BAB_TEXT_BUY", true};
        case 5:
        case 7:
        case 9:
        case 11:
        case 14:
            return {"委卖", "HQC_BAB_TEXT_BRING", true};
        case 12:
        case 15:
            return {"撤单", "HQC_PRICESAME", true};
        default:
            return {"", nullptr, false};
    }
}

TGPOrderInfo::TGPOrderInfo() = default;
TGPOrderInfo::~TGPOrderInfo() = default;

::widgets::TGPReportControl* TGPOrderInfo::ListGrid() const { return m_ctlReport; }

void TGPOrderInfo::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    BindSources();
    if (!m_ctlReport) {
        m_ctlReport = new ::widgets::TGPHighlightReportControl(this);
        StylePlainDealGrid(*m_ctlReport, 20);
        m_ctlReport->m_aHighlight = DealHighlightLevels(m_ColorMgr);
        m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int nRow, int,
                                              PGridColumn) { DrawTimeCell(dc, rc, item, nRow); };
        m_ctlReport->OnOwnerDrawHeaderItem = [this](gfx::Canvas& dc, gfx::Rect& rc, ::widgets::tagGridColumn& col) {
            DrawHeader(dc, rc, col);
        };
        CreateScrollBar();
        // This first call places the grid but stops before the widths, as there are no columns
        // yet. The call at the end of the method replaces the widths of 30 given below.
        RepositionReport();
        InsertOwnerDrawColumns({{"时间", 30}, {"委托", 30}, {"价格", 30}, {"数量", 30}});
    }
    RepositionReport();
}

void TGPOrderInfo::RepositionReport() {
    if (!m_ctlReport)
        return;
    PlaceGridBesideBar(*m_ctlReport, m_sbrVert, GetControlRect());
    if (m_ctlReport->ColumnCount() < kOrderInfoColumnCount)
        return;
    // The time column keeps 68 and the other three share the rest; the last takes the rounding
    // remainder so that the sum fits exactly. A grid 270 wide leaves 202, split into 67, 67 and
    // 68.
    const int R = m_ctlReport->ControlRect().width() - 68;
    const int kind = R / 3;
    const int price = (R - kind) / 2;
    const int widths[kOrderInfoColumnCount] = {68, kind, price, R - kind - price};
    for (int id = 0; id < kOrderInfoColumnCount; ++id)
        m_ctlReport->GetColByID(id)->nWidth = widths[id];
    m_ctlReport->RecalcColumnsLeft();
}

void TGPOrderInfo::OnChangeCode() {
    Thread().check();
    THQBaseWidget::OnChangeCode();
    if (m_ctlReport) {
        ClearList();
        m_nOldTime = 0;
    }
    // Makes RequestRowsInView fire for the new security even if no requested row is reported
    // absent.
    FFirstRequest = true;
    m_bUpdateInner = false;
}

void TGPOrderInfo::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    BindSources();
    if (!m_sbrVert || !m_ctlReport)
        return;
    // A bar without a page gives no window to fill. Leaving here, before LockUpdate, keeps lock
    // and unlock paired.
    if (m_sbrVert->Page() == 0) {
        m_bUpdateInner = false;
        return;
    }
    m_ctlReport->LockUpdate();
    if (m_source)
        m_source->Prepare(kOrderCount);
    const std::int32_t total = m_source ? m_source->Length(kOrderCount) : 0;
    TRowWindow w;
    if (total > 0) {
        const TPreparedWindow p =
            PrepareWindow(kOrderCount, total, {kOrderTime, kOrderSeq, kOrderVolume, kOrderPrice, kOrderKind});
        w = p.rows;
        m_ctlReport->Clear();
        if (p.complete)
            m_nOldTime = 0;
        // k counts from the start of the prepared window, not from the first order of the day; the
        // order's place in the whole list is w.first + k.
        for (std::int32_t k = 0; k < p.count; ++k) {
            TOrderItem item;
            // Dividing by 100 drops the two digits below the second: 9301525 becomes 93015, which
            // is 09:30:15.
            const auto time = static_cast<std::int32_t>(std::trunc(m_source->Value(kOrderTime, k) / 100));
            // In a complete window a time of 0 is accepted as data; otherwise it marks a record
            // that has not arrived.
            if (p.complete || time != 0) {
                item.Flag = static_cast<std::int32_t>(std::lround(m_source->Value(kOrderKind, k)));
                item.FlagTime = time;
                item.RowID = static_cast<std::int32_t>(std::lround(m_source->Value(kOrderSeq, k)));
                item.Price = m_source->Value(kOrderPrice, k);
                item.Volume = m_source->Value(kOrderVolume, k);
            } else {
                // Not loaded yet: the row shows its number until it is.
                item.RowID = w.first + k;
                item.Flag = -1;
            }
            AppendDealItem(item, false);
            // Set after the append, so that while a row is being added m_nOldTime still holds the
            // time of the row before it.
            m_nOldTime = item.FlagTime;
            m_dPrice = item.Price;
        }
    }
    m_ctlReport->FlushColor();
    m_ctlReport->UnlockUpdate(true);
    FinishFill(total, w);
}

// AppendTimeRow adds the row from the time and number; the kind, price and volume cells are filled
// here. Without formats the numbers are plain, with two decimals for the price and none for the
// volume.
void TGPOrderInfo::AppendDealItem(const TOrderItem& orditem, bool bHighlight) {
    ::widgets::PGridRow row = AppendTimeRow(orditem.FlagTime, orditem.RowID);
    const TOrderKindText kind = OrderKindText(orditem.Flag);
    tagGridItem& kindCell = row->vctItem[1];
    kindCell.strText = kind.text;
    kindCell.crText = kind.colorKey ? SchemeColor(kind.colorKey) : 0;
    kindCell.dwTextAlign = kOrderInfoAlignRight;
    tagGridItem& price = row->vctItem[2];
    price.dwTextAlign = kOrderInfoAlignRight;
    if (kind.marketPrice) {
        price.strText = "市价";
        price.crText = SchemeColor("HQC_PRICESAME");
    } else {
        price.strText = m_formats ? m_formats->Price(orditem.Price) : PlainNumber(orditem.Price, 2);
        price.crText = m_formats ? m_formats->PriceColor(orditem.Price) : 0;
        // A cancellation with a numeric price loses its rise or fall colour. Flags 12 and 15 need
        // no test here, because they took the market price branch.
        if (orditem.Flag == 3)
            price.crText = SchemeColor("HQC_PRICESAME");
    }
    tagGridItem& volume = row->vctItem[3];
    volume.dwTextAlign = kOrderInfoAlignRight;
    volume.strText = m_formats ? m_formats->Volume(orditem.Volume) : PlainNumber(orditem.Volume, 0);
    volume.crText = m_formats ? m_formats->VolumeColor() : 0;
    for (tagGridItem& cell : row->vctItem)
        cell.wParam = bHighlight ? kOrderInfoHighlightSteps : 0;
}

void TGPOrderInfo::DrawTimeCell(gfx::Canvas& dc, gfx::Rect& rcItem, PGridItem pItem, int nRow) {
    if (!pItem)
        return;
    // A cell background of 0 counts as unset and gives way to the grid's default.
    dc.fillSolid(rcItem, pItem->crBkgnd ? pItem->crBkgnd : m_ctlReport->m_crDefItemBkgnd);
    gfx::Rect r{rcItem.left + 1, rcItem.top + m_ctlReport->ItemTopFix, rcItem.right - 1, rcItem.bottom - 1};
    std::string text;
    gfx::Color color = 0;
    TimeCellText(*pItem, nRow, text, color);
    dc.setFont(m_ctlReport->DefItemFont);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(color);
    const TFitTextFont fit(dc, text, r.width());
    if (pItem->dwTextAlign & 0x7)
        ::widgets::DrawAlignedText(dc, text, r, pItem->dwTextAlign, true);
    else
        dc.textOut(r.left, r.top, text);
}

void TGPOrderInfo::DrawHeader(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col) {
    dc.fillSolid(rcItem, col.crBkgnd);
    // Right and bottom edges are exclusive, so the lines run one pixel inside them. For a header
    // of 80 by 20 the frame's bottom is 19, and the lines lie at x 79 and y 18.
    const gfx::Rect frame{rcItem.left, rcItem.top, rcItem.right, rcItem.bottom - 1};
    {
        gfx::ScopedPen pen(dc, gfx::Pen::solid(SchemeColor("HQC_BORDER")));
        dc.moveTo({frame.left, frame.top});
        dc.lineTo({frame.right - 1, frame.top});
        dc.lineTo({frame.right - 1, frame.bottom - 1});
        dc.lineTo({frame.left, frame.bottom - 1});
        dc.lineTo({frame.left, frame.top});
    }
    DrawHeaderCaption(dc, col, frame, 4, "HQC_TEXT");
}

void TGPOrderInfo::RequestRowsInView() {
    Thread().check();
    if (RequestedRowsMissing(kOrderCount) || FFirstRequest)
        FireRequest();
}

}  // namespace quotes::widgets
