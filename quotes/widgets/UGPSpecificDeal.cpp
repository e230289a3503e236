#include "quotes/widgets/UGPSpecificDeal.h"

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
#include "widgets/report/UGPReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace quotes::widgets {

using ::widgets::eScrollEventType;
using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::tagGridItem;

namespace {

constexpr int kColumnCount = 6;
constexpr int kAskCol = 4;
constexpr int kBidCol = 5;
constexpr std::uint32_t kAlignCentre = 37;
constexpr std::uint32_t kAlignRight = 38;
constexpr std::uint32_t kImageCell = 5;
constexpr const char* kPlaceholderTime = "00:00:00";

// A filled triangle pointing right (tip at x) or left.
void DrawOrderArrow(gfx::Canvas& dc, int tipX, int baseX, int mid) {
    const gfx::Point pts[3] = {{tipX, mid}, {baseX, mid - 2}, {baseX, mid + 2}};
    dc.polygon(pts);
}

}  // namespace

TGPSpecificDeal::TGPSpecificDeal() = default;
TGPSpecificDeal::~TGPSpecificDeal() { StopRequestTimer(); }

std::uint32_t TGPSpecificDeal::SchemeColor(const char* key) const { return SchemeKeyColor(m_ColorMgr, key); }

std::int32_t TGPSpecificDeal::StartIndex() const { return m_sbrVert ? WindowStartIndex(m_sbrVert->Pos()) : 0; }

std::int32_t TGPSpecificDeal::EndIndex() const {
    return m_sbrVert ? WindowEndIndex(m_sbrVert->Range(), m_sbrVert->Page(), m_sbrVert->Pos()) : 0;
}

const std::optional<TSpecificOrderItem>& TGPSpecificDeal::RowOrder(int row, int col) const {
    static const std::optional<TSpecificOrderItem> none;
    if (row < 0 || row >= static_cast<int>(m_orders.size()) || (col != kAskCol && col != kBidCol))
        return none;
    return m_orders[static_cast<std::size_t>(row)][col == kAskCol ? 0 : 1];
}

void TGPSpecificDeal::OnInitialize() {
    THQBaseWidget::OnInitialize();
    if (!m_ctlReport) {
        m_ctlReport = new ::widgets::TGPReportControl(this);
        m_ctlReport->ImageListItem = FrameArrows(ParentFrame());
        StylePlainDealGrid(*m_ctlReport, 20);
        m_ctlReport->ClickWithNoRefresh = true;
        // Order groups span rows: every paint draws all rows.
        m_ctlReport->ScrollOptimize = false;
        m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int nRow, int,
                                              PGridColumn col) {
            DrawDealItem(dc, rc, item, nRow, col ? static_cast<int>(col->dwID) : 0);
        };
        m_ctlReport->OnOwnerDrawHeaderItem = [this](gfx::Canvas& dc, gfx::Rect& rc, ::widgets::tagGridColumn& col) {
            DrawHeader(dc, rc, col);
        };
        // The bar spans the day's trades; the grid holds the rows in view.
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
        static const char* const kCaptions[kColumnCount] = {"时间", "价格", "", "成交", "卖单", "买单"};
        static const int kWidths[kColumnCount] = {30, 35, 35, 40, 45, 45};
        for (int id = 0; id < kColumnCount; ++id) {
            m_ctlReport->InsertColumn(id, id, kCaptions[id], kAlignCentre, kWidths[id], 0, "", false, nullptr, false,
                                      true, true);
            m_ctlReport->GetColByID(id)->bOwnerDraw = true;
        }
        m_ctlReport->UnlockUpdate(false);
        m_sbrVert->SetPage(m_ctlReport->GetPageItemCount());
    }
    RepositionReport();
}

void TGPSpecificDeal::RepositionReport() {
    if (!m_ctlReport)
        return;
    PlaceGridBesideBar(*m_ctlReport, m_sbrVert, GetControlRect());
    if (m_ctlReport->ColumnCount() < kColumnCount)
        return;
    const int W = m_ctlReport->ControlRect().width() - 68;
    const int B = 2 * W / 9;
    int widths[kColumnCount] = {58, 0, 10, 0, 0, 0};
    if (B > 40) {
        widths[3] = widths[4] = widths[5] = B;
        widths[1] = W - 3 * B;
    } else {
        // Narrow: the order columns go, the traded volume stays.
        widths[3] = 2 * W / 5;
        widths[1] = W - widths[3];
    }
    for (int id = 0; id < kColumnCount; ++id) {
        ::widgets::PGridColumn col = m_ctlReport->GetColByID(id);
        col->nWidth = widths[id];
        col->bHide = (id == kAskCol || id == kBidCol) && widths[id] == 0;
    }
    m_ctlReport->RecalcColumnsLeft();
}

void TGPSpecificDeal::OnSizeChange() {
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

void TGPSpecificDeal::OnChangeCode() {
    THQBaseWidget::OnChangeCode();
    if (m_ctlReport) {
        m_ctlReport->Clear();
        m_orders.clear();
        m_ctlReport->Refresh();
        m_sbrVert->SetRange(0);
        m_sbrVert->RecalcGeometry(false);
        if (GetVisible())
            FFirstRequest = true;
    }
    m_bUpdateInner = false;
}

void TGPSpecificDeal::OnChangeVisible(bool bFireSource) {
    THQBaseWidget::OnChangeVisible(bFireSource);
    if (GetVisible()) {
        FFirstRequest = true;
        StartRequestTimer();
    }
}

void TGPSpecificDeal::OnDataUpdate(bool bSelfUpdate) {
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    if (!m_sbrVert || !m_ctlReport || m_sbrVert->Page() == 0) {
        m_bUpdateInner = false;
        return;
    }
    const std::int32_t total = m_source ? m_source->Length(kPartCount) : 0;
    m_ctlReport->LockUpdate();
    if (total <= 0) {
        m_ctlReport->Clear();
        m_orders.clear();
        m_ctlReport->UnlockUpdate(true);
        return;
    }
    const TRowWindow w = ShownRows(m_sbrVert->Range(), m_sbrVert->Page(), m_sbrVert->Pos(), total);
    const std::int32_t n = w.last - w.first + 1;
    const bool complete = m_source->TransactionLength(kPartCount, w.first, w.last) == n;
    for (std::int32_t id :
         std::initializer_list<std::int32_t>{kPartTime, kPartSeq, kPartVolume, kPartPrice, kPartMove, kRestoreRecords})
        m_source->PrepareRange(id, w.first, w.last);
    m_ctlReport->Clear();
    m_orders.clear();
    if (complete)
        m_nOldTime = 0;
    for (std::int32_t k = 0; k < n; ++k) {
        hqcalc::TDealDataItem item{};
        hqcalc::TZrHQRestoreDataItem restore{};
        item.Flag = -1;
        item.FlagTime = static_cast<std::int32_t>(std::trunc(m_source->Value(kPartTime, k) / 100));
        if (complete || item.FlagTime != 0) {
            item.RowID = static_cast<std::int32_t>(std::lround(m_source->Value(kPartSeq, k)));
            item.Price = m_source->Value(kPartPrice, k);
            item.Volume = m_source->Value(kPartVolume, k);
            item.ChangePriceFlag = static_cast<std::int32_t>(std::lround(m_source->Value(kPartMove, k)));
            restore = m_source->RestoreData(k);
        } else {
            // Not loaded yet: the row shows its number until it is.
            item.RowID = w.first + k;
        }
        AppendDealItem(item, restore);
        m_nOldTime = item.FlagTime;
        m_dPrice = item.Price;
    }
    m_ctlReport->UnlockUpdate(true);
    m_sbrVert->SetRange(total);
    m_sbrVert->SetPage(m_ctlReport->GetPageItemCount());
    m_sbrVert->RecalcGeometry(false);
    if (w.firstFill || (w.atEnd && !m_bUpdateInner))
        m_sbrVert->GoEnd();
    m_bUpdateInner = false;
    m_ctlReport->Refresh();
}

void TGPSpecificDeal::AppendDealItem(const hqcalc::TDealDataItem& item, const hqcalc::TZrHQRestoreDataItem& restore) {
    const std::string timeText = FormatDealTime(item.FlagTime, true);
    ::widgets::PGridRow row = m_ctlReport->AppendItem();
    row->bSeparate = IsNewMinute(timeText, FormatDealTime(m_nOldTime, true));
    auto& orders = m_orders.emplace_back();
    tagGridItem& time = row->vctItem[0];
    time.bOwnerDraw = true;
    time.strText = timeText;
    time.crText = SchemeColor("HQC_TEXT");
    time.lParam = static_cast<std::uint32_t>(item.RowID);
    tagGridItem& price = row->vctItem[1];
    price.dwTextAlign = kAlignRight;
    price.strText = m_formats ? m_formats->Price(item.Price) : PlainNumber(item.Price, 2);
    price.crText = m_formats ? m_formats->PriceColor(item.Price) : 0;
    tagGridItem& move = row->vctItem[2];
    move.dwTextStyle = kImageCell;
    move.nImg = item.Price > m_dPrice ? 0 : item.Price < m_dPrice ? 1 : -1;
    auto volumeText = [this](double v) { return m_formats ? m_formats->Volume(v) : PlainNumber(v, 0); };
    tagGridItem& volume = row->vctItem[3];
    volume.dwTextAlign = kAlignRight;
    volume.strText = volumeText(item.Volume);
    volume.crText = SchemeColor("HQC_VOLUMEVALUE");
    tagGridItem& ask = row->vctItem[kAskCol];
    tagGridItem& bid = row->vctItem[kBidCol];
    for (tagGridItem* c : {&ask, &bid}) {
        c->bOwnerDraw = true;
        c->dwTextAlign = kAlignRight;
        c->strText = volumeText(item.Volume);
    }
    ask.crText = SchemeColor("HQC_PRICEDOWN");
    bid.crText = SchemeColor("HQC_PRICEUP");
    if (restore.TradeSide != 0) {
        volume.strText = volumeText(restore.TradeQty);
        ask.strText = bid.strText = std::to_string(restore.TradeQty);
        const int rowNo = m_ctlReport->Count() - 1;
        auto order = [&](std::int32_t ref, std::int32_t size, std::int32_t flag) {
            return TSpecificOrderItem{
                rowNo, restore.TradeSide, restore.TradeQty, ref, size, restore.TradeQty == size ? 4 : flag};
        };
        orders[0] = order(restore.OfferIndexRef, restore.OfferVol, restore.SellTradeFlag);
        orders[1] = order(restore.BidIndexRef, restore.BidVol, restore.BuyTradeFlag);
        const std::uint32_t active = SchemeColor("HQC_REPORT_HIGHLIGHT_LEVEL1");
        if (restore.TradeSide == 2)
            ask.crBkgnd = active;
        else if (restore.TradeSide == 1)
            bid.crBkgnd = active;
    }
}

void TGPSpecificDeal::DrawDealItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridItem pItem, int nRow, int nCol) {
    if (!pItem)
        return;
    dc.fillSolid(rcItem, m_ctlReport->m_crDefItemBkgnd);
    if (pItem->crBkgnd)
        dc.fillSolid(rcItem.inflate(-1, -1), pItem->crBkgnd);
    if (nCol == kAskCol || nCol == kBidCol) {
        DrawOrderCell(dc, rcItem, *pItem, nRow, nCol);
        return;
    }
    gfx::Rect r{rcItem.left + 1, rcItem.top + 2, rcItem.right - 1, rcItem.bottom};
    std::string text = pItem->strText;
    gfx::Color color = pItem->crText;
    // A repeated second (not on the first row) and a row not loaded yet show
    // their numbers.
    if ((pItem->lParam > 1 && nRow != 0) || text == kPlaceholderTime) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%8d", static_cast<int>(pItem->lParam));
        text = buf;
        color = SchemeColor("HQC_VOLUMEVALUE");
    }
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(color);
    dc.drawText(text, r, pItem->dwTextAlign & 0x7);
}

void TGPSpecificDeal::DrawOrderCell(gfx::Canvas& dc, const gfx::Rect& rcItem, const tagGridItem& item, int nRow,
                                    int nCol) {
    const bool bid = nCol == kBidCol;
    const int side = bid ? 1 : 0;
    if (nRow < 0 || nRow >= static_cast<int>(m_orders.size()))
        return;
    if (!m_orders[static_cast<std::size_t>(nRow)][side]) {
        // A trade without its order: the text, underlined with the side's
        // dotted pen.
        gfx::Rect r{rcItem.left + 1, rcItem.top + 2, rcItem.right - 2, rcItem.bottom};
        dc.setBkMode(gfx::BkMode::Transparent);
        dc.setTextColor(item.crText);
        dc.drawText(item.strText, r, item.dwTextAlign & 0x7);
        const gfx::Size size = dc.textExtent(item.strText);
        gfx::ScopedPen pen(dc, gfx::Pen{gfx::PenStyle::Alternate, 1, item.crText});
        const int y = r.top + size.cy;
        dc.moveTo({r.right - size.cx, y});
        dc.lineTo({r.right, y});
        return;
    }
    // The groups of this column over the shown rows; a group is drawn with
    // its last row, over the rows it spans.
    std::vector<std::optional<TSpecificOrderItem>> cells;
    for (const auto& o : m_orders)
        cells.push_back(o[static_cast<std::size_t>(side)]);
    for (const TOrderGroup& g : OrderGroups(cells)) {
        if (g.lastRow != nRow)
            continue;
        const int h = m_ctlReport->ItemHeight();
        const gfx::Rect rc{rcItem.left, rcItem.top - (g.lastRow - g.firstRow) * h, rcItem.right, rcItem.bottom};
        DrawGroup(dc, rc, g, bid, item.crBkgnd);
    }
}

void TGPSpecificDeal::DrawGroup(gfx::Canvas& dc, const gfx::Rect& rc, const TOrderGroup& g, bool bid,
                                std::uint32_t background) {
    const gfx::Color sideColor = SchemeColor(bid ? "HQC_PRICEUP" : "HQC_PRICEDOWN");
    if (g.frame) {
        if (background)
            dc.fillSolid(rc.inflate(-2, -2), background);
        gfx::ScopedPen pen(dc, gfx::Pen{gfx::PenStyle::Alternate, 1, sideColor});
        gfx::ScopedBrush brush(dc, gfx::Brush::null());
        dc.rectangle(rc.inflate(-1, -1));
    }
    gfx::Rect r = rc.inflate(-2, -2);
    const int mid = static_cast<int>(std::lround((r.top + r.bottom) / 2.0));
    gfx::ScopedPen pen(dc, gfx::Pen::solid(sideColor));
    gfx::ScopedBrush brush(dc, gfx::Brush::solid(sideColor));
    if (g.rightArrow) {
        DrawOrderArrow(dc, r.right - 4, r.right - 6, mid);
        r.right -= 12;
    }
    const std::string text = m_formats ? m_formats->Volume(g.size) : std::to_string(g.size);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(sideColor);
    dc.drawText(text, r, gfx::DT_RIGHT | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    if (g.leftArrow) {
        const int left = r.right - dc.textExtent(text).cx - 12;
        DrawOrderArrow(dc, left + 4, left + 6, mid);
    }
}

void TGPSpecificDeal::DrawHeader(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col) {
    dc.fillSolid(rcItem, col.crBkgnd);
    {
        gfx::ScopedPen pen(dc, gfx::Pen::solid(SchemeColor("HQC_BORDER")));
        dc.moveTo({rcItem.left, rcItem.top});
        dc.lineTo({rcItem.right - 1, rcItem.top});
        dc.lineTo({rcItem.right - 1, rcItem.bottom - 1});
        dc.lineTo({rcItem.left - 1, rcItem.bottom - 1});
        if (col.szText == "成交") {
            dc.moveTo({rcItem.left, rcItem.top});
            dc.lineTo({rcItem.left, rcItem.bottom});
        }
    }
    if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(10))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(SchemeColor("HQC_REPORTHEADERTEXT"));
    ::widgets::DrawAlignedText(dc, col.szText, rcItem, col.dwTextAlign, true);
}

void TGPSpecificDeal::StartRequestTimer() {
    m_nTimeCounter = 0;
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (m_timer || !frame)
        return;
    m_timer = frame->SetWidgetTimer(this, kRequestTickMs, [this] { OnRequestTimer(); });
}

void TGPSpecificDeal::StopRequestTimer() {
    if (!m_timer)
        return;
    if (::widgets::TGraphicsFrame* frame = ParentFrame())
        frame->KillWidgetTimer(this, m_timer);
    m_timer = 0;
}

void TGPSpecificDeal::OnRequestTimer() {
    ++m_nTimeCounter;
    m_bUpdateInner = true;
    OnDataUpdate(false);
    if (m_nTimeCounter < kRequestTicks)
        return;
    if (m_sbrVert && m_sbrVert->Page() > 0)
        RequestVisibleDeals();
    m_nTimeCounter = 0;
    StopRequestTimer();
}

void TGPSpecificDeal::RequestVisibleDeals() {
    const TRowWindow w = RequestedRows(m_sbrVert->Range(), m_sbrVert->Page(), m_sbrVert->Pos());
    const std::int32_t n = w.last - w.first + 1;
    FIsAskDeal = !m_source || m_source->TransactionLength(kPartCount, w.first, w.last) < n;
    FIsAskRestore = !m_source || m_source->TransactionLength(kRestoreRecords, w.first, w.last) < n;
    FireRequest();
}

bool TGPSpecificDeal::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!m_sbrVert || !Focused())
        return false;
    return ScrollListByKey(*m_sbrVert, CharCode);
}

bool TGPSpecificDeal::OnMouseWheel(bool bUp) {
    THQBaseWidget::OnMouseWheel(bUp);
    if (m_sbrVert && Focused())
        m_sbrVert->LineMove(bUp ? -3 : 3);
    return false;
}

}  // namespace quotes::widgets
