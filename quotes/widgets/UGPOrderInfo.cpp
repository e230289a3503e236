#include "quotes/widgets/UGPOrderInfo.h"

#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealGrid.h"
#include "quotes/widgets/DealListRules.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/ListKeys.h"
#include "quotes/widgets/WindowSeriesSource.h"
#include "widgets/UGdiMgr.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPReportFlash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quotes::widgets {

using ::widgets::eScrollEventType;
using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::tagGridItem;

namespace {

constexpr int kColumnCount = 4;
constexpr std::uint32_t kAlignCentre = 37;
constexpr std::uint32_t kAlignRight = 38;
constexpr int kHighlightSteps = 3;
constexpr const char* kPlaceholderTime = "00:00:00";

}  // namespace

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
TGPOrderInfo::~TGPOrderInfo() { StopRequestTimer(); }

std::uint32_t TGPOrderInfo::SchemeColor(const char* key) const { return SchemeKeyColor(m_ColorMgr, key); }

std::int32_t TGPOrderInfo::StartIndex() const { return m_sbrVert ? WindowStartIndex(m_sbrVert->Pos()) : 0; }

std::int32_t TGPOrderInfo::EndIndex() const {
    return m_sbrVert ? WindowEndIndex(m_sbrVert->Range(), m_sbrVert->Page(), m_sbrVert->Pos()) : 0;
}

void TGPOrderInfo::OnInitialize() {
    THQBaseWidget::OnInitialize();
    if (!m_ctlReport) {
        m_ctlReport = new ::widgets::TGPHighlightReportControl(this);
        StylePlainDealGrid(*m_ctlReport, 20);
        m_ctlReport->m_aHighlight = DealHighlightLevels(m_ColorMgr);
        m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int nRow, int,
                                              PGridColumn) { DrawTimeCell(dc, rc, item, nRow); };
        m_ctlReport->OnOwnerDrawHeaderItem = [this](gfx::Canvas& dc, gfx::Rect& rc, ::widgets::tagGridColumn& col) {
            DrawHeader(dc, rc, col);
        };
        // The bar spans the day's orders, not the grid's rows: the grid is
        // not bound to it, and each move asks for the rows in view.
        m_sbrVert = new ::widgets::TGPVertScrollBar(this);
        m_sbrVert->SetPos(0);
        m_sbrVert->ScrollEvent = [this](::widgets::TGPVirtualControl*, eScrollEventType t, int) {
            if (t != eScrollEventType::seNoNeedScroll && t != eScrollEventType::seNeedScroll)
                StartRequestTimer();
        };
        RepositionReport();
        m_ctlReport->LockUpdate();
        m_ctlReport->SetShowHeader(true);
        m_ctlReport->Reset();
        static const char* const kCaptions[kColumnCount] = {"时间", "委托", "价格", "数量"};
        for (int id = 0; id < kColumnCount; ++id) {
            m_ctlReport->InsertColumn(id, id, kCaptions[id], kAlignCentre, 30, 0, "", false, nullptr, false, true,
                                      true);
            m_ctlReport->GetColByID(id)->bOwnerDraw = true;
        }
        m_ctlReport->UnlockUpdate(false);
        m_sbrVert->SetPage(m_ctlReport->GetPageItemCount());
    }
    RepositionReport();
}

void TGPOrderInfo::RepositionReport() {
    if (!m_ctlReport)
        return;
    PlaceGridBesideBar(*m_ctlReport, m_sbrVert, GetControlRect());
    if (m_ctlReport->ColumnCount() < kColumnCount)
        return;
    const int R = m_ctlReport->ControlRect().width() - 68;
    const int kind = R / 3;
    const int price = (R - kind) / 2;
    const int widths[kColumnCount] = {68, kind, price, R - kind - price};
    for (int id = 0; id < kColumnCount; ++id)
        m_ctlReport->GetColByID(id)->nWidth = widths[id];
    m_ctlReport->RecalcColumnsLeft();
}

void TGPOrderInfo::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    if (!m_ctlReport)
        return;
    RepositionReport();
    m_sbrVert->SetPage(m_ctlReport->GetPageItemCount());
    m_sbrVert->RecalcGeometry(false);
    m_sbrVert->GoEnd();
    m_bUpdateInner = true;
    OnDataUpdate(false);
}

void TGPOrderInfo::OnChangeCode() {
    THQBaseWidget::OnChangeCode();
    if (m_ctlReport) {
        m_ctlReport->Clear();
        m_ctlReport->Refresh();
        m_sbrVert->SetRange(0);
        m_sbrVert->RecalcGeometry(false);
        m_nOldTime = 0;
    }
    FFirstRequest = true;
    m_bUpdateInner = false;
}

void TGPOrderInfo::OnChangeVisible(bool bFireSource) {
    THQBaseWidget::OnChangeVisible(bFireSource);
    if (GetVisible()) {
        FFirstRequest = true;
        StartRequestTimer();
    }
}

void TGPOrderInfo::OnDataUpdate(bool bSelfUpdate) {
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    if (!m_sbrVert || !m_ctlReport)
        return;
    if (m_sbrVert->Page() == 0) {
        m_bUpdateInner = false;
        return;
    }
    m_ctlReport->LockUpdate();
    const std::int32_t total = m_source ? m_source->Length(kOrderCount) : 0;
    TRowWindow w;
    if (total > 0) {
        w = ShownRows(m_sbrVert->Range(), m_sbrVert->Page(), m_sbrVert->Pos(), total);
        const std::int32_t n = w.last - w.first + 1;
        const bool complete = m_source->TransactionLength(kOrderCount, w.first, w.last) == n;
        for (std::int32_t id : {kOrderTime, kOrderSeq, kOrderVolume, kOrderPrice, kOrderKind})
            m_source->PrepareRange(id, w.first, w.last);
        m_ctlReport->Clear();
        if (complete)
            m_nOldTime = 0;
        for (std::int32_t k = 0; k < n; ++k) {
            TOrderItem item;
            const auto time = static_cast<std::int32_t>(std::trunc(m_source->Value(kOrderTime, k) / 100));
            if (complete || time != 0) {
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
            m_nOldTime = item.FlagTime;
            m_dPrice = item.Price;
        }
    }
    m_ctlReport->FlushColor();
    m_ctlReport->UnlockUpdate(true);
    m_sbrVert->SetRange(std::max(total, 0));
    m_sbrVert->SetPage(m_ctlReport->GetPageItemCount());
    m_sbrVert->RecalcGeometry(false);
    if (w.firstFill || (w.atEnd && !m_bUpdateInner))
        m_sbrVert->GoEnd();
    m_ctlReport->Refresh();
    m_bUpdateInner = false;
}

void TGPOrderInfo::AppendDealItem(const TOrderItem& orditem, bool bHighlight) {
    const std::string timeText = FormatDealTime(orditem.FlagTime, true);
    ::widgets::PGridRow row = m_ctlReport->AppendItem();
    row->bSeparate = IsNewMinute(timeText, FormatDealTime(m_nOldTime, true));
    tagGridItem& time = row->vctItem[0];
    time.bOwnerDraw = true;
    time.strText = timeText;
    time.crText = SchemeColor("HQC_TEXT");
    time.lParam = static_cast<std::uint32_t>(orditem.RowID);
    const TOrderKindText kind = OrderKindText(orditem.Flag);
    tagGridItem& kindCell = row->vctItem[1];
    kindCell.strText = kind.text;
    kindCell.crText = kind.colorKey ? SchemeColor(kind.colorKey) : 0;
    kindCell.dwTextAlign = kAlignRight;
    tagGridItem& price = row->vctItem[2];
    price.dwTextAlign = kAlignRight;
    if (kind.marketPrice) {
        price.strText = "市价";
        price.crText = SchemeColor("HQC_PRICESAME");
    } else {
        price.strText = m_formats ? m_formats->Price(orditem.Price) : PlainNumber(orditem.Price, 2);
        price.crText = m_formats ? m_formats->PriceColor(orditem.Price) : 0;
        if (orditem.Flag == 3)
            price.crText = SchemeColor("HQC_PRICESAME");
    }
    tagGridItem& volume = row->vctItem[3];
    volume.dwTextAlign = kAlignRight;
    volume.strText = m_formats ? m_formats->Volume(orditem.Volume) : PlainNumber(orditem.Volume, 0);
    volume.crText = m_formats ? m_formats->VolumeColor() : 0;
    for (tagGridItem& cell : row->vctItem)
        cell.wParam = bHighlight ? kHighlightSteps : 0;
}

void TGPOrderInfo::DrawTimeCell(gfx::Canvas& dc, gfx::Rect& rcItem, PGridItem pItem, int nRow) {
    if (!pItem)
        return;
    dc.fillSolid(rcItem, pItem->crBkgnd ? pItem->crBkgnd : m_ctlReport->m_crDefItemBkgnd);
    gfx::Rect r{rcItem.left + 1, rcItem.top + m_ctlReport->ItemTopFix, rcItem.right - 1, rcItem.bottom - 1};
    std::string text = pItem->strText;
    gfx::Color color = pItem->crText;
    // A repeated second (but on the top row) and a row not loaded yet show
    // their numbers.
    if ((pItem->lParam > 1 && nRow != 0) || text == kPlaceholderTime) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%8d", static_cast<int>(pItem->lParam));
        text = buf;
        color = SchemeColor("HQC_VOLUMEVALUE");
    }
    dc.setFont(m_ctlReport->DefItemFont);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(color);
    if (pItem->dwTextAlign & 0x7)
        ::widgets::DrawAlignedText(dc, text, r, pItem->dwTextAlign, true);
    else
        dc.textOut(r.left, r.top, text);
}

void TGPOrderInfo::DrawHeader(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col) {
    dc.fillSolid(rcItem, col.crBkgnd);
    const gfx::Rect frame{rcItem.left, rcItem.top, rcItem.right, rcItem.bottom - 1};
    {
        gfx::ScopedPen pen(dc, gfx::Pen::solid(SchemeColor("HQC_BORDER")));
        dc.moveTo({frame.left, frame.top});
        dc.lineTo({frame.right - 1, frame.top});
        dc.lineTo({frame.right - 1, frame.bottom - 1});
        dc.lineTo({frame.left, frame.bottom - 1});
        dc.lineTo({frame.left, frame.top});
    }
    if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(4))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(SchemeColor("HQC_TEXT"));
    ::widgets::DrawAlignedText(dc, col.szText, frame, col.dwTextAlign, true);
}

void TGPOrderInfo::StartRequestTimer() {
    m_nTimeCounter = 0;
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (m_timer || !frame)
        return;
    m_timer = frame->SetWidgetTimer(this, kRequestTickMs, [this] { OnRequestTimer(); });
}

void TGPOrderInfo::StopRequestTimer() {
    if (!m_timer)
        return;
    if (::widgets::TGraphicsFrame* frame = ParentFrame())
        frame->KillWidgetTimer(this, m_timer);
    m_timer = 0;
}

void TGPOrderInfo::OnRequestTimer() {
    ++m_nTimeCounter;
    m_bUpdateInner = true;
    OnDataUpdate(false);
    if (m_nTimeCounter < kRequestTicks)
        return;
    if (m_sbrVert && m_sbrVert->Page() > 0)
        RequestWindow();
    m_nTimeCounter = 0;
    StopRequestTimer();
}

void TGPOrderInfo::RequestWindow() {
    const TRowWindow w = RequestedRows(m_sbrVert->Range(), m_sbrVert->Page(), m_sbrVert->Pos());
    const bool missing = !m_source || m_source->TransactionLength(kOrderCount, w.first, w.last) < w.last - w.first + 1;
    if (missing || FFirstRequest)
        FireRequest();
}

bool TGPOrderInfo::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!m_sbrVert || !Focused())
        return false;
    return ScrollListByKey(*m_sbrVert, CharCode);
}

bool TGPOrderInfo::OnMouseWheel(bool bUp) {
    THQBaseWidget::OnMouseWheel(bUp);
    if (m_sbrVert && Focused())
        m_sbrVert->LineMove(bUp ? -3 : 3);
    return false;
}

}  // namespace quotes::widgets
