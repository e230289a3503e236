/*
 * Fills a three-column grid from the broker queue source, bids and asks sharing the same rows on
 * either side of a narrow gap. OnDataUpdate rebuilds it whole: it binds the sources, prepares four
 * series, empties the grid together with m_levels and lets FillSide write one side after the
 * other. Title cells carry a one-based index into m_levels in lParam, which LevelItem and
 * DrawBrokerItem turn back into a level record, while broker cells carry none. Grid and level
 * records therefore have to be cleared and refilled as a pair.
 */
#include "quotes/widgets/UGPHKBrokers.h"

#include "quotedata/uZrHQFormatUtils.h"
#include "quotedata/uZrHQHKBrokerList.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "quotes/widgets/BrokerQueueSource.h"
#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealGrid.h"
#include "quotes/widgets/ListKeys.h"
#include "widgets/UGdiMgr.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPReport.h"

#include <cmath>

namespace quotes::widgets {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;

namespace {

constexpr std::uint32_t kHKBrokersAlignLeft = 36;
// Column 1 between the two sides stays empty; RepositionReport makes it a gap 5 wide.
constexpr int kHKBrokersBidCol = 0;
constexpr int kHKBrokersAskCol = 2;

}  // namespace

std::string BrokerText(const quotedata::TZrHKBrokerList* list, std::int32_t number) {
    if (!list || list->Count() == 0)
        return {};
    // The lookup key is the plain decimal number without padding, so 8 is looked up as "8".
    const std::string key = std::to_string(number);
    if (const auto* broker = list->GetBrokerByCode(key))
        return broker->ChineseShortName;
    return key;
}

TGPHKBrokers::TGPHKBrokers() = default;
TGPHKBrokers::~TGPHKBrokers() {
    if (m_ctlReport)
        m_ctlReport->Clear();
}

void TGPHKBrokers::SetPriceFormat(TNumberText text, std::function<std::uint32_t(double)> color,
                                  std::uint32_t defaultColor) {
    Thread().check();
    m_formaterPrice = std::move(text);
    m_priceColor = std::move(color);
    m_priceDefault = defaultColor;
    // Nothing in this class clears the flag again, so from here on BindSources leaves the given
    // format alone.
    m_priceFormatGiven = true;
}

// Runs at initialization and again on each data update, so a source or format that was missing
// earlier is picked up later. A broker list, once set or found, is kept.
void TGPHKBrokers::BindSources() {
    Thread().check();
    m_source = m_bound.Resolve(*this, m_source);
    // The list and the formats of the running page: without them every
    // broker row stayed empty and the prices black on black.
    if (!FBrokerList)
        if (auto* sec = dynamic_cast<quotedata::TZrHQNewSecurity*>(DataObject()))
            if (quotedata::TZrHQRequestDataImpl* service = sec->GetHQRequestData())
                FBrokerList = service->BrokerList();
    if (m_priceFormatGiven)
        return;
    IDealFormats* f = m_bound.ResolveFormats(*this, nullptr);
    const quotedata::TZrHQFormatItem* item = f ? FrameFormatsOf(*this)("NewPrice") : nullptr;
    // Without formats both functions are emptied, and FillSide then colours the prices with
    // m_priceDefault.
    if (!f || !item) {
        m_formaterPrice = {};
        m_priceColor = {};
        m_priceDefault = SchemeKeyColor(m_ColorMgr, "HQC_TEXT");
        return;
    }
    // Both lambdas hold the bare pointer f; the next BindSources replaces them with ones on the
    // formats resolved then.
    m_formaterPrice = [f](double v) { return f->Price(v); };
    m_priceColor = [f](double v) { return f->PriceColor(v); };
    m_priceDefault = item->GetColor(0, 0, true);
}

void TGPHKBrokers::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    BindSources();
    m_Title_BKGND = SchemeKeyColor(m_ColorMgr, "HQC_HKBROKERSTITLE_BKGND");
    if (!m_ctlReport) {
        m_ctlReport = new ::widgets::TGPReportControl(this);
        StylePlainDealGrid(*m_ctlReport, 20);
        m_ctlReport->ItemTopFix = 5;
        if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(4))
            m_ctlReport->DefItemFont = *f;
        m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int, int, PGridColumn) {
            DrawBrokerItem(dc, rc, item);
        };
        m_ctlReport->SetShowHeader(false);
        // These widths last only until RepositionReport below, which overwrites them once all
        // three columns exist.
        static const int kWidths[3] = {90, 500, 500};
        for (int id = 0; id < 3; ++id)
            m_ctlReport->InsertColumn(id, id, "col" + std::to_string(id + 1), kHKBrokersAlignLeft, kWidths[id], 0, "",
                                      true, nullptr, false, false, true);
    }
    if (!m_sbrVert) {
        m_sbrVert = new ::widgets::TGPVertScrollBar(this);
        m_sbrVert->SetPos(0);
    }
    // Has to come after the columns and the bar are created, since it sizes the columns and places
    // both controls.
    RepositionReport();
    m_ctlReport->AssociateVScroll(m_sbrVert);
}

void TGPHKBrokers::RepositionReport() {
    if (!m_ctlReport)
        return;
    PlaceGridBesideBar(*m_ctlReport, m_sbrVert, GetControlRect());
    if (m_ctlReport->ColumnCount() < 3)
        return;
    const int W = m_ctlReport->ControlRect().width();
    // The right column takes what is left, so an odd pixel goes to the asks: a width of 406 gives
    // 200, 5 and 201.
    const int bid = (W - 5) / 2;
    m_ctlReport->GetColByID(0)->nWidth = bid;
    m_ctlReport->GetColByID(1)->nWidth = 5;
    m_ctlReport->GetColByID(2)->nWidth = W - 5 - bid;
    m_ctlReport->RecalcColumnsLeft();
}

void TGPHKBrokers::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    if (!m_ctlReport)
        return;
    RepositionReport();
    m_ctlReport->RecalcScrollBar();
}

void TGPHKBrokers::OnChangeCode() {
    Thread().check();
    if (m_ctlReport) {
        m_ctlReport->Clear();
        m_levels.clear();
        m_ctlReport->Refresh();
    }
    THQBaseWidget::OnChangeCode();
}

// Subtracts the one that FillSide added to the index. The upper bound also rejects a cell whose
// index no longer fits m_levels.
const THKBrokersItem* TGPHKBrokers::LevelItem(int row, int col) const {
    PGridItem cell = m_ctlReport ? m_ctlReport->GetItem(row, col) : nullptr;
    if (!cell || cell->lParam == 0 || cell->lParam > m_levels.size())
        return nullptr;
    return &m_levels[cell->lParam - 1];
}

void TGPHKBrokers::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    BindSources();
    // While the scroll bar is being tracked the old rows stay as they are; the next update
    // rebuilds them.
    if (!m_ctlReport || m_sbrVert->CaptureTrack())
        return;
    if (m_source) {
        for (std::int32_t id : {kBidLevels, kAskLevels, kBidBrokers, kAskBrokers})
            m_source->Prepare(id);
    }
    // Cleared together because the lParam values in the grid index m_levels.
    m_ctlReport->Clear();
    m_levels.clear();
    m_ctlReport->LockUpdate();
    if (m_source) {
        FillSide(true);
        FillSide(false);
    }
    m_ctlReport->UnlockUpdate(true);
    m_ctlReport->RecalcScrollBar();
    // Takes the resize path once more, so the column widths and the scroll range are set with the
    // new rows in place.
    OnSizeChange();
}

// Writes one side from row 0 downwards: for each level a title cell, then its brokers directly
// below.
void TGPHKBrokers::FillSide(bool bid) {
    const std::int32_t levels = bid ? kBidLevels : kAskLevels;
    const std::int32_t brokers = bid ? kBidBrokers : kAskBrokers;
    const int col = bid ? kHKBrokersBidCol : kHKBrokersAskCol;
    int row = 0;
    auto nextCell = [&]() -> ::widgets::tagGridItem& {
        // Rows are added only when this side runs past those already there. If the bids used rows
        // 0 to 3 and the asks need six cells, the asks reuse 0 to 3 and append 4 and 5.
        while (m_ctlReport->Count() <= row)
            m_ctlReport->AppendItem();
        return *m_ctlReport->GetItem(row++, col);
    };
    const std::int32_t n = m_source->Length(levels, 0);
    for (std::int32_t q = 0; q < n; ++q) {
        const double price = m_source->Value(levels, q, 0);
        THKBrokersItem level;
        // The best level gets a word, deeper ones their distance: level 2 reads "-2s" for bids and
        // "+2s" for asks.
        level.StrCaption = q == 0 ? (bid ? "买入" : "卖出") : (bid ? "-" : "+") + std::to_string(q) + "s";
        level.StrValue = NumberText(m_formaterPrice, price);
        m_levels.push_back(level);
        ::widgets::tagGridItem& title = nextCell();
        title.strText = level.StrValue;
        title.crText = m_priceColor ? m_priceColor(price) : m_priceDefault;
        title.dwTextAlign = 0;
        title.bOwnerDraw = true;
        title.crBkgnd = m_Title_BKGND;
        // The size after push_back is the index plus one, so 0 stays free to mean a cell without a
        // level.
        title.lParam = static_cast<std::uint32_t>(m_levels.size());
        const std::int32_t count = m_source->Length(brokers, q);
        for (std::int32_t k = 0; k < count; ++k) {
            const auto number = static_cast<std::int32_t>(std::trunc(m_source->Value(brokers, k, q)));
            ::widgets::tagGridItem& cell = nextCell();
            cell.strText = BrokerText(FBrokerList, number);
            cell.crText = m_priceDefault;
            cell.dwTextAlign = 0;
        }
    }
}

void TGPHKBrokers::DrawBrokerItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridItem pItem) {
    // The index is checked again here because drawing works from the cell alone. Cells without a
    // level are left untouched.
    const THKBrokersItem* level =
        pItem && pItem->lParam > 0 && pItem->lParam <= m_levels.size() ? &m_levels[pItem->lParam - 1] : nullptr;
    if (!level || level->IsBroker)
        return;
    dc.fillSolid(rcItem, pItem->crBkgnd);
    gfx::Rect r{rcItem.left + 1, rcItem.top + 5, rcItem.right - 1, rcItem.bottom - 1};
    dc.setFont(m_ctlReport->DefItemFont);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(m_ctlReport->m_crDefItemFg);
    // Caption and price share one cell: the caption is put at the left edge in the grid's default
    // colour, the price is drawn into the same rectangle in its own colour.
    dc.textOut(r.left, r.top, level->StrCaption);
    dc.setTextColor(pItem->crText);
    dc.drawText(pItem->strText, r, 2);
}

bool TGPHKBrokers::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    // Also without the focus.
    return m_sbrVert && ScrollListByKey(*m_sbrVert, CharCode);
}

}  // namespace quotes::widgets
