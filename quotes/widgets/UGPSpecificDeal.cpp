/*
 * Fills a grid with the trades of one window and draws the ask and bid order each trade matched,
 * merging trades of one order into a group. OnDataUpdate reads the rows from the series source and
 * passes each to AppendDealItem, which adds one grid row and one m_orders entry; a row number
 * indexes both, so the two are cleared together. When painting, DrawDealItem draws the plain cells
 * and hands the order columns to DrawOrderCell, which finds the groups and calls DrawGroup.
 * RequestRowsInView notes which data is missing before it asks for it.
 */
#include "quotes/widgets/UGPSpecificDeal.h"

#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealGrid.h"
#include "quotes/widgets/DealListRules.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/WindowSeriesSource.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPReport.h"

#include <cmath>

namespace quotes::widgets {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::tagGridItem;

namespace {

constexpr int kSpecificDealColumnCount = 6;
// Column ids, equal to the positions in OnInitialize's column list and in a row's vctItem. In an
// m_orders entry the ask is index 0 and the bid index 1.
constexpr int kAskCol = 4;
constexpr int kBidCol = 5;
constexpr std::uint32_t kSpecificDealAlignRight = 38;
constexpr std::uint32_t kSpecificDealImageCell = 5;

// A filled triangle pointing right (tip at x) or left.
void DrawOrderArrow(gfx::Canvas& dc, int tipX, int baseX, int mid) {
    const gfx::Point pts[3] = {{tipX, mid}, {baseX, mid - 2}, {baseX, mid + 2}};
    dc.polygon(pts);
}

}  // namespace

TGPSpecificDeal::TGPSpecificDeal() = default;
TGPSpecificDeal::~TGPSpecificDeal() = default;

// Gives an empty optional for a row out of range, another column or a trade without an order. The
// reference may point into m_orders, so do not keep it across an update.
const std::optional<TSpecificOrderItem>& TGPSpecificDeal::RowOrder(int row, int col) const {
    static const std::optional<TSpecificOrderItem> none;
    if (row < 0 || row >= static_cast<int>(m_orders.size()) || (col != kAskCol && col != kBidCol))
        return none;
    return m_orders[static_cast<std::size_t>(row)][col == kAskCol ? 0 : 1];
}

void TGPSpecificDeal::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    BindSources();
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
        CreateScrollBar();
        // The columns are not inserted yet, so this only places the grid; the call after the block
        // sets the widths.
        RepositionReport();
        InsertOwnerDrawColumns({{"时间", 30}, {"价格", 35}, {"", 35}, {"成交", 40}, {"卖单", 45}, {"买单", 45}});
    }
    RepositionReport();
}

void TGPSpecificDeal::RepositionReport() {
    if (!m_ctlReport)
        return;
    PlaceGridBesideBar(*m_ctlReport, m_sbrVert, GetControlRect());
    if (m_ctlReport->ColumnCount() < kSpecificDealColumnCount)
        return;
    // 68 is the fixed time column (58) plus the arrow column (10). A grid 428 wide gives W = 360
    // and B = 80, so the widths are 58, 120, 10, 80, 80, 80. The price column takes what the
    // integer division leaves over, which keeps the sum at 428.
    const int W = m_ctlReport->ControlRect().width() - 68;
    const int B = 2 * W / 9;
    int widths[kSpecificDealColumnCount] = {58, 0, 10, 0, 0, 0};
    // B exceeds 40 from W = 185 on. At a grid width of 248, W is 180 and B just 40: volume gets
    // 72, price 108, and the order columns stay at 0 and are hidden.
    if (B > 40) {
        widths[3] = widths[4] = widths[5] = B;
        widths[1] = W - 3 * B;
    } else {
        // Narrow: the order columns go, the traded volume stays.
        widths[3] = 2 * W / 5;
        widths[1] = W - widths[3];
    }
    for (int id = 0; id < kSpecificDealColumnCount; ++id) {
        ::widgets::PGridColumn col = m_ctlReport->GetColByID(id);
        col->nWidth = widths[id];
        col->bHide = (id == kAskCol || id == kBidCol) && widths[id] == 0;
    }
    m_ctlReport->RecalcColumnsLeft();
}

void TGPSpecificDeal::OnChangeCode() {
    Thread().check();
    THQBaseWidget::OnChangeCode();
    if (m_ctlReport) {
        // The orders go with the rows, or an old entry would be drawn for a row of the new
        // security.
        m_orders.clear();
        ClearList();
        if (GetVisible())
            FFirstRequest = true;
    }
    m_bUpdateInner = false;
}

void TGPSpecificDeal::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    BindSources();
    if (!m_sbrVert || !m_ctlReport || m_sbrVert->Page() == 0) {
        m_bUpdateInner = false;
        return;
    }
    if (m_source)
        m_source->Prepare(kPartCount);
    const std::int32_t total = m_source ? m_source->Length(kPartCount) : 0;
    m_ctlReport->LockUpdate();
    if (total <= 0) {
        m_ctlReport->Clear();
        m_orders.clear();
        m_ctlReport->UnlockUpdate(true);
        return;
    }
    const TPreparedWindow p =
        PrepareWindow(kPartCount, total, {kPartTime, kPartSeq, kPartVolume, kPartPrice, kPartMove, kRestoreRecords});
    m_ctlReport->Clear();
    m_orders.clear();
    if (p.complete)
        m_nOldTime = 0;
    for (std::int32_t k = 0; k < p.count; ++k) {
        hqcalc::TDealDataItem item{};
        hqcalc::TZrHQRestoreDataItem restore{};
        item.Flag = -1;
        item.FlagTime = static_cast<std::int32_t>(std::trunc(m_source->Value(kPartTime, k) / 100));
        // In an incomplete window a time of 0 marks a row whose data has not arrived. In a
        // complete window the row is read whatever its time.
        if (p.complete || item.FlagTime != 0) {
            item.RowID = static_cast<std::int32_t>(std::lround(m_source->Value(kPartSeq, k)));
            item.Price = m_source->Value(kPartPrice, k);
            item.Volume = m_source->Value(kPartVolume, k);
            item.ChangePriceFlag = static_cast<std::int32_t>(std::lround(m_source->Value(kPartMove, k)));
            restore = m_source->RestoreData(k);
        } else {
            // Not loaded yet: the row shows its number until it is.
            item.RowID = p.rows.first + k;
        }
        AppendDealItem(item, restore);
        // These hold the previous row's values, so they change only after the append:
        // AppendDealItem compares the new price with m_dPrice to choose the arrow.
        m_nOldTime = item.FlagTime;
        m_dPrice = item.Price;
    }
    m_ctlReport->UnlockUpdate(true);
    FinishFill(total, p.rows);
}

// Adds one grid row and its m_orders entry. With TradeSide 0 the entry stays empty and both order
// cells carry the trade's own volume, which DrawOrderCell underlines. Otherwise the restored
// quantity replaces the volume and both orders are filled in.
void TGPSpecificDeal::AppendDealItem(const hqcalc::TDealDataItem& item, const hqcalc::TZrHQRestoreDataItem& restore) {
    ::widgets::PGridRow row = AppendTimeRow(item.FlagTime, item.RowID);
    auto& orders = m_orders.emplace_back();
    tagGridItem& price = row->vctItem[1];
    price.dwTextAlign = kSpecificDealAlignRight;
    price.strText = m_formats ? m_formats->Price(item.Price) : PlainNumber(item.Price, 2);
    price.crText = m_formats ? m_formats->PriceColor(item.Price) : 0;
    tagGridItem& move = row->vctItem[2];
    move.dwTextStyle = kSpecificDealImageCell;
    // Image 0 means up, 1 down, -1 none: 10.02 after 10.01 gives 0, and a second 10.02 gives -1.
    move.nImg = item.Price > m_dPrice ? 0 : item.Price < m_dPrice ? 1 : -1;
    auto volumeText = [this](double v) { return m_formats ? m_formats->Volume(v) : PlainNumber(v, 0); };
    tagGridItem& volume = row->vctItem[3];
    volume.dwTextAlign = kSpecificDealAlignRight;
    volume.strText = volumeText(item.Volume);
    volume.crText = SchemeColor("HQC_VOLUMEVALUE");
    tagGridItem& ask = row->vctItem[kAskCol];
    tagGridItem& bid = row->vctItem[kBidCol];
    for (tagGridItem* c : {&ask, &bid}) {
        c->bOwnerDraw = true;
        c->dwTextAlign = kSpecificDealAlignRight;
        c->strText = volumeText(item.Volume);
    }
    ask.crText = SchemeColor("HQC_PRICEDOWN");
    bid.crText = SchemeColor("HQC_PRICEUP");
    if (restore.TradeSide != 0) {
        volume.strText = volumeText(restore.TradeQty);
        ask.strText = bid.strText = std::to_string(restore.TradeQty);
        const int rowNo = m_ctlReport->Count() - 1;
        auto order = [&](std::int32_t ref, std::int32_t size, std::int32_t flag) {
            // A trade as large as its order gets flag 4: quantity 500 on an order of 500 gives 4,
            // while on an order of 1200 the side's own flag stays.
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
    std::string text;
    gfx::Color color = 0;
    TimeCellText(*pItem, nRow, text, color);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(color);
    const TFitTextFont fit(dc, text, r.width());
    dc.drawText(text, r, pItem->dwTextAlign & 0x7);
}

// A trade without an order shows only its own text. A group is painted once, at its last row,
// upwards over the cells above; those must have been painted before, or their background fill
// would wipe it out.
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
    // Rows without an order go in too, so that an index in cells equals the row number compared
    // with nRow below.
    for (const auto& o : m_orders)
        cells.push_back(o[static_cast<std::size_t>(side)]);
    for (const TOrderGroup& g : OrderGroups(cells)) {
        if (g.lastRow != nRow)
            continue;
        const int h = m_ctlReport->ItemHeight();
        // The current cell is the bottom of the box. For rows 3 to 5, a height of 20 and a cell
        // top of 100, the box starts at 100 - 2 * 20 = 60.
        const gfx::Rect rc{rcItem.left, rcItem.top - (g.lastRow - g.firstRow) * h, rcItem.right, rcItem.bottom};
        DrawGroup(dc, rc, g, bid, item.crBkgnd);
    }
}

// Paints from back to front: highlight, frame, arrows and text. The highlight lies one pixel
// inside the frame, and the null brush keeps the frame from covering it.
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
        // With r.right = 100 this arrow spans 94 to 96 and the text then ends at 88. A text 30
        // wide puts the left arrow's tip at 88 - 30 - 12 + 4 = 50, its base at 52.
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
        // The left edge is drawn for this caption alone. The test is on the text, so renaming the
        // column in OnInitialize would drop the line.
        if (col.szText == "成交") {
            dc.moveTo({rcItem.left, rcItem.top});
            dc.lineTo({rcItem.left, rcItem.bottom});
        }
    }
    DrawHeaderCaption(dc, col, rcItem, 10, "HQC_REPORTHEADERTEXT");
}

// Trades and restore records are checked separately, as one can be present without the other. Both
// flags are set before FireRequest, so they are current when the request goes out.
void TGPSpecificDeal::RequestRowsInView() {
    Thread().check();
    FIsAskDeal = RequestedRowsMissing(kPartCount);
    FIsAskRestore = RequestedRowsMissing(kRestoreRecords);
    FireRequest();
}

}  // namespace quotes::widgets
