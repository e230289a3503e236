/*
 * Shows how the day's volume spreads over prices, one row per price with outer and inner volume.
 * Each collection hands the complete tick history to m_dist, and the grid is rebuilt from its rows
 * when the result has changed. A cell keeps its display text apart from the number in strData,
 * which sorting reads. The bar cell uses the two strings for its two volumes instead, and the draw
 * callback tells the cell kinds apart by lParam.
 */
#include "quotes/widgets/UGPF2DealReaport.h"

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealGrid.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/ListKeys.h"
#include "widgets/report/UGPReportFlash.h"
#include "widgets/uColorMgrEx.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace quotes::widgets {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;
using ::widgets::TColSortType;
using ::widgets::TGPHighlightReportControl;
using ::widgets::TGPVertScrollBar;

namespace {

constexpr int kF2DealColumnCount = 6;
constexpr std::uint32_t kHeaderAlign = 36;
constexpr std::uint32_t kCellRight = 2;
// lParam of a text cell and of the bar cell.
constexpr std::uint32_t kTextCell = 1111;
// Tells DrawDealPriceItem to read the cell as two volumes and draw bars; other cells are drawn as
// text.
constexpr std::uint32_t kBarCell = 1112;
constexpr gfx::Color kPureRed = 0x0000FF;
constexpr gfx::Color kPureGreen = 0x00FF00;

// The cells hold their numbers as the shared formatter writes them.
double ReadNumber(const std::string& s) { return platform::text::parseDecimal(s).value_or(0); }

}  // namespace

// The distribution gets a callback instead of a formatter, so its price texts follow whatever
// m_formats is set at the time of the call. The callback holds this, which is sound because m_dist
// belongs to the widget.
TUGPF2DealReaport::TUGPF2DealReaport()
    : m_dist(std::make_unique<TDealPriceDistribution>([this](double v) { return PriceText(v); })) {}

TUGPF2DealReaport::~TUGPF2DealReaport() = default;

std::uint32_t TUGPF2DealReaport::SchemeColor(const char* key) const { return SchemeKeyColor(m_ColorMgr, key); }

// Also writes the ratio column, so both share the price format; without formats they get two
// decimals.
std::string TUGPF2DealReaport::PriceText(double v) const {
    if (m_formats)
        return m_formats->Price(v);
    return core::format::FormatFixed(v, 2);
}

void TUGPF2DealReaport::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    BindSources();
    // Grid and bar are created once and kept, while the columns are rebuilt by a repeated call.
    // OnDataUpdate relies on the bar existing whenever the grid does.
    if (!m_ctlReport) {
        m_ctlReport = new TGPHighlightReportControl(this);
        m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int, int, PGridColumn) {
            DrawDealPriceItem(dc, rc, item);
        };
        m_ctlReport->OnOwnerDrawHeaderItem = [this](gfx::Canvas& dc, gfx::Rect& rc, ::widgets::tagGridColumn& col) {
            DrawHeaderItem(dc, rc, col);
        };
        m_ctlReport->ShowGridVertLine = true;
        m_ctlReport->ShowGridHorzLine = true;
        m_ctlReport->ShowCurSel = false;
        m_ctlReport->SetItemHeight(20);
        m_ctlReport->ItemTopFix = 2;
    }
    m_ctlReport->m_aHighlight = DealHighlightLevels(m_ColorMgr);
    if (!m_sbrVert) {
        m_sbrVert = new TGPVertScrollBar(this);
        m_sbrVert->SetPos(0);
    }
    m_ctlReport->AssociateVScroll(m_sbrVert);
    m_ctlReport->SetShowHeader(true);
    m_ctlReport->Reset();
    static const char* const kCaptions[kF2DealColumnCount] = {"价格",     "成交量", "外盘",
                                                              "成交量图", "内盘",   "竞买率(%)"};
    static const int kWidths[kF2DealColumnCount] = {20, 20, 30, 50, 35, 40};
    for (int id = 0; id < kF2DealColumnCount; ++id) {
        ::widgets::TSortCompare sort;
        // The bar column shows two volumes at once and has no single value to order by, so it gets
        // no compare function.
        if (id != 3)
            sort = [this](const ::widgets::tagGridRow& l, const ::widgets::tagGridRow& r, std::uint32_t c) {
                return SortProcBySingle(l, r, c);
            };
        m_ctlReport->InsertColumn(id, id, kCaptions[id], kHeaderAlign, kWidths[id], 0, "", id != 3, sort, false, true,
                                  true);
    }
    RePositionReport();
}

void TUGPF2DealReaport::RePositionReport() {
    if (!m_ctlReport)
        return;
    PlaceGridBesideBar(*m_ctlReport, m_sbrVert, GetControlRect());
    if (m_ctlReport->ColumnCount() < kF2DealColumnCount)
        return;
    const int W = m_ctlReport->ControlRect().width();
    // The bar column takes half the width and the other five share the other half. For W = 504
    // that is 252 and 50 each, 502 in total; the 2 pixels lost to integer division stay empty at
    // the right.
    const int B = W / 2 / 5;
    for (int id = 0; id < kF2DealColumnCount; ++id)
        m_ctlReport->GetColByID(id)->nWidth = id == 3 ? W / 2 : B;
    m_ctlReport->RecalcColumnsLeft();
}

void TUGPF2DealReaport::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    if (!m_ctlReport)
        return;
    RePositionReport();
    m_ctlReport->RecalcScrollBar();
}

void TUGPF2DealReaport::OnChangeCode() {
    Thread().check();
    m_handshake.Reset();
    THQBaseWidget::OnChangeCode();
    // The old code's distribution must be gone before the collection below, or the new ticks would
    // be judged against it.
    m_dist->Reset();
    if (m_ctlReport) {
        m_ctlReport->Clear();
        m_ctlReport->Refresh();
    }
    // Fills the table at once instead of waiting for the next data update; without a series it
    // stays empty.
    CollectDealPriceData();
}

void TUGPF2DealReaport::OnChangeVisible(bool bFireSource) {
    Thread().check();
    THQBaseWidget::OnChangeVisible(bFireSource);
    // Rebuilds the rows from the distribution already collected, without reading ticks again.
    UpdateInsetDealReportItem();
}

void TUGPF2DealReaport::PrepareDealData() {
    if (!m_series)
        return;
    for (std::int32_t id : {kTickSide, kTickPrice, kTickVolume, kTickTime})
        m_series->Prepare(id);
}

void TUGPF2DealReaport::CollectDealPriceData() {
    // A change of code may have replaced the data object the sources read.
    BindSources();
    if (!m_series)
        return;
    PrepareDealData();
    const int L = m_series->Length(kTickTime);
    // A negative length gives an empty vector, and the loop below does not run.
    std::vector<TDistributionTick> ticks(L > 0 ? L : 0);
    // Copies the history from its first tick on each call, not just the new part, so Collect can
    // compare the whole of it with what it holds.
    for (int i = 0; i < L; ++i) {
        ticks[i].time = static_cast<std::int32_t>(std::lround(m_series->Value(kTickTime, i)));
        ticks[i].price = m_series->Value(kTickPrice, i);
        ticks[i].volume = m_series->Value(kTickVolume, i);
        ticks[i].flag = static_cast<std::int32_t>(std::lround(m_series->Value(kTickSide, i)));
    }
    const std::size_t before = m_dist->Count();
    const bool changed = m_dist->Collect(ticks);
    // Refills the grid if either the result or the number of prices says something changed.
    // Otherwise the rows stay, and with them a sort order the user has chosen.
    if (changed || m_dist->Count() != before)
        UpdateInsetDealReportItem();
}

// Replaces the grid's rows with those of the distribution. It can run before the grid exists, for
// instance from a change of visibility, and then does nothing.
void TUGPF2DealReaport::UpdateInsetDealReportItem() {
    Thread().check();
    if (!m_ctlReport)
        return;
    m_ctlReport->Clear();
    const std::uint32_t volumeColor = m_formats ? m_formats->VolumeColor() : SchemeColor("HQC_VOLUMEVALUE");
    auto volumeText = [this](double v) {
        if (m_formats)
            return m_formats->Volume(v);
        return core::format::FormatFixed(v, 0);
    };
    for (const TDealPriceDataItem& rec : m_dist->Rows()) {
        ::widgets::PGridRow row = m_ctlReport->AppendItem();
        const double ratio = BuyRatio(rec);
        struct Cell {
            std::string text;
            std::uint32_t color;
            std::uint32_t lParam;
            double data;
        };
        // Text, colour, kind and sort value for each column. In the bar cell, id 3, the text is
        // the inner volume and the value the outer one; DrawDealPriceItem depends on that
        // assignment.
        const Cell cells[kF2DealColumnCount] = {
            {PriceText(rec.Price), m_formats ? m_formats->PriceColor(rec.Price) : SchemeColor("HQC_TEXT"), kTextCell,
             rec.Price},
            {volumeText(rec.TotalVolume), volumeColor, kTextCell, rec.TotalVolume},
            {volumeText(rec.OuterVolume), kPureRed, kTextCell, rec.OuterVolume},
            {core::format::FloatToStr(rec.InnerVolume), volumeColor, kBarCell, rec.OuterVolume},
            {volumeText(rec.InnerVolume), kPureGreen, kTextCell, rec.InnerVolume},
            {PriceText(ratio), volumeColor, kTextCell, ratio},
        };
        for (int id = 0; id < kF2DealColumnCount; ++id) {
            ::widgets::tagGridItem& c = row->vctItem[id];
            c.strText = cells[id].text;
            c.crText = cells[id].color;
            c.lParam = cells[id].lParam;
            // Kept as unformatted text, since the display text may carry a format that does not
            // read back as a number.
            c.strData = core::format::FloatToStr(cells[id].data);
            c.dwTextAlign = kCellRight;
            c.bOwnerDraw = true;
        }
    }
    // A refill puts the sort mark back on price, descending; DrawHeaderItem reads both settings
    // for its arrow.
    m_ctlReport->SetLastSortCol(0);
    m_ctlReport->SetColSortType(TColSortType::CsDesc);
}

// Compares by number, because as text "9" would come after "10". A string that does not parse
// counts as 0, and an unknown or hidden column makes the rows equal.
int TUGPF2DealReaport::SortProcBySingle(const ::widgets::tagGridRow& Left, const ::widgets::tagGridRow& Right,
                                        std::uint32_t dwColID) const {
    if (!m_ctlReport || static_cast<int>(dwColID) >= kF2DealColumnCount)
        return 0;
    if (const ::widgets::tagGridColumn* col = m_ctlReport->GetColByID(static_cast<int>(dwColID)); !col || col->bHide)
        return 0;
    const double l = ReadNumber(Left.vctItem[dwColID].strData);
    const double r = ReadNumber(Right.vctItem[dwColID].strData);
    return l > r ? 1 : (l < r ? -1 : 0);
}

void TUGPF2DealReaport::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    BindSources();
    if (!m_ctlReport || !m_series || m_sbrVert->CaptureTrack())
        return;
    // The lock is taken and released here, around the collection, so an early return inside
    // CollectDealPriceData cannot leave the grid locked.
    m_ctlReport->LockUpdate();
    CollectDealPriceData();
    m_ctlReport->FlushColor();
    m_ctlReport->UnlockUpdate(true);
    m_ctlReport->RecalcScrollBar();
    m_ctlReport->Refresh();
}

void TUGPF2DealReaport::DrawDealPriceItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridItem pItem) {
    if (!pItem)
        return;
    dc.fillSolid(rcItem, SchemeColor("HQC_BACKGD"));
    if (pItem->lParam == kBarCell) {
        // Half the cell is the longest bar on either side. In a cell from 40 to 240, H is 100 and
        // the middle 140; an outer length of 30 fills 110 to 140 and an inner length of 20 fills
        // 140 to 160.
        const int H = rcItem.width() / 2;
        // Both bars are scaled by the same base, so their lengths can be compared with each other
        // and between rows.
        const double base = m_dist->DrawBase();
        const int outer = DistributionBarLength(ReadNumber(pItem->strData), base, H);
        const int inner = DistributionBarLength(ReadNumber(pItem->strText), base, H);
        const int mid = rcItem.left + H;
        if (outer > 0)
            dc.fillSolid({mid - outer, rcItem.top + 2, mid, rcItem.bottom - 3}, SchemeColor("HQC_PRICEUP"));
        if (inner > 0)
            dc.fillSolid({mid, rcItem.top + 2, mid + inner, rcItem.bottom - 3}, SchemeColor("HQC_PRICEDOWN"));
    } else {
        // Ends 2 pixels early to keep the digits off the separator line.
        gfx::Rect r{rcItem.left, rcItem.top, rcItem.right - 2, rcItem.bottom};
        dc.setBkMode(gfx::BkMode::Transparent);
        dc.setTextColor(pItem->crText);
        dc.drawText(pItem->strText, r, gfx::DT_RIGHT | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    }
    // Drawn last, so that a full-length inner bar cannot cover the column's separator.
    dc.fillSolid({rcItem.right - 1, rcItem.top, rcItem.right, rcItem.bottom}, SchemeColor("HQC_BORDER"));
}

void TUGPF2DealReaport::DrawHeaderItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col) {
    dc.fillSolid(rcItem, SchemeColor("HQC_REPORTHEADERBG"));
    const gfx::Color border = SchemeColor("HQC_BORDER");
    dc.fillSolid({rcItem.left - 1, rcItem.bottom - 2, rcItem.right + 1, rcItem.bottom - 1}, border);
    dc.fillSolid({rcItem.right - 1, rcItem.top, rcItem.right, rcItem.bottom}, border);
    std::string caption = col.szText;
    // The arrow appears just on the sortable column that was sorted last; it is added to a copy,
    // so the column's own caption stays unchanged.
    if (m_ctlReport && static_cast<int>(col.dwID) == m_ctlReport->LastSortCol() && col.bSortCol) {
        if (m_ctlReport->ColSortType() == TColSortType::CsAsc)
            caption += "↑";
        else if (m_ctlReport->ColSortType() == TColSortType::CsDesc)
            caption += "↓";
    }
    gfx::Rect r{rcItem.left, rcItem.top + 2, rcItem.right, rcItem.bottom};
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(SchemeColor("HQC_TEXT"));
    dc.drawText(caption, r, gfx::DT_CENTER | gfx::DT_SINGLELINE);
}

bool TUGPF2DealReaport::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    // Works without the focus.
    if (!m_sbrVert)
        return false;
    return ScrollListByKey(*m_sbrVert, CharCode);
}

// Passes on both whether a data object exists and the tick series, as either may be absent.
bool TUGPF2DealReaport::HadLoadedData() const { return TickHistoryLoaded(DataObject() != nullptr, m_series); }

}  // namespace quotes::widgets
