/*
 * Turns ten price levels a side and the order queue of the first level into two lists of rich-text
 * rows, which owner-drawn grids paint by row number. OnDataUpdate drives this: it resolves the
 * sources, reads the levels into arrays, empties both halves, appends the rows and pads them. A
 * grid and its text vector must stay equally long, since DrawRow finds a row's text by the grid's
 * row index. Each grid has its own scroll bar, and the two scroll handlers carry a movement of one
 * bar over to the other half.
 */
#include "quotes/widgets/UGPBABQueueReport.h"

#include "core/format/ZrFormat.h"
#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/OrderQueueSource.h"
#include "quotes/widgets/QueueCells.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/report/UGPReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace quotes::widgets {

using ::widgets::EnhMtTextItem;
using ::widgets::eScrollEventType;
using ::widgets::TEnhanceMultiText;
using ::widgets::TGPReportControl;
using ::widgets::TGPVertScrollBar;

namespace {

// Also the size of the price and volume arrays in the class and the spacing of the item ids in
// UpdateBABData, so it can't be raised alone.
constexpr int kLevels = 10;
// Both halves scroll over this many rows.
constexpr int kPaddedRows = 100;
constexpr std::uint32_t kLeftAlign = 36;
constexpr std::uint32_t kRightAlign = 38;
constexpr const char* kLevelNumbers[kLevels] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
constexpr const char* kBuyTitle = "委买队列";
constexpr const char* kBringTitle = "委卖队列";
// The pieces of a level row before its order count: label, price, volume.
constexpr std::size_t kLevelPieces = 3;

// A row's fixed-width pieces share `width` when together they are wider,
// each in proportion to its own width.
void ShareLevelRowWidth(TEnhanceMultiText& text, int width) {
    int total = 0;
    for (const EnhMtTextItem& item : text.Items())
        total += item.bSpecialWidth ? item.nWidth : 0;
    // Past this test `total` is greater than a positive width, so the division below never divides
    // by zero.
    if (width <= 0 || total <= width)
        return;
    // A copy, because Clear empties the text these pieces come from.
    std::vector<EnhMtTextItem> items = text.Items();
    text.Clear();
    for (EnhMtTextItem& item : items) {
        if (item.bSpecialWidth)
            item.nWidth = item.nWidth * width / total;
        text.AddText(item);
    }
}

}  // namespace

TGPBABQueueReport::TGPBABQueueReport() { ResetTitles(); }

// Defined here and not in the header, where TEnhanceMultiText is only declared: destroying the row
// texts needs the complete type.
TGPBABQueueReport::~TGPBABQueueReport() = default;

void TGPBABQueueReport::ResetTitles() {
    Thread().check();
    m_strBuy = kBuyTitle;
    m_strBring = kBringTitle;
}

std::uint32_t TGPBABQueueReport::SchemeColor(const char* key) const { return SchemeKeyColor(m_ColorMgr, key); }

std::string TGPBABQueueReport::PriceText(double v) const {
    if (m_formats)
        return m_formats->Price(v);
    return core::format::FormatFixed(v, 2);
}

std::string TGPBABQueueReport::VolumeText(double v) const {
    if (m_formats)
        return m_formats->Volume(v);
    return core::format::FormatFixed(v, 0);
}

// The rows hold finished text, so new formats show from the next rebuild on. One left empty before
// OnInitialize is filled there with the frame's format.
void TGPBABQueueReport::SetQueueFormats(TNumberText volume, TNumberText minimum, TNumberText average) {
    Thread().check();
    m_formatTemp = std::move(volume);
    m_formaterMin = std::move(minimum);
    m_formatVol = std::move(average);
}

void TGPBABQueueReport::OnInitialize() {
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
    // The draw callback keeps a reference to `texts` beyond this call, so only a member vector may
    // be passed in. Its contents may change freely between paints.
    auto makeGrid = [this](TRowTexts& texts) {
        auto* grid = new TGPReportControl(this);
        grid->SetItemHeight(20);
        grid->ItemTopFix = 2;
        grid->ShowGridVertLine = false;
        grid->ShowGridHorzLine = false;
        grid->ShowCurSel = false;
        grid->SetShowHeader(false);
        grid->InsertColumn(0, 0, "col1", 0, 30, 0, "", false, {}, false, true, true);
        grid->OnOwnerDrawItem = [this, &texts](gfx::Canvas& dc, gfx::Rect& rc, ::widgets::PGridItem, int nRow, int,
                                               ::widgets::PGridColumn) { DrawRow(dc, rc, texts, nRow); };
        return grid;
    };
    // The null tests let a repeated initialization keep the controls it already has.
    if (!m_rptBring)
        m_rptBring = makeGrid(m_textsBring);
    if (!m_rptBuy)
        m_rptBuy = makeGrid(m_textsBuy);
    if (!m_sbrMain)
        m_sbrMain = new TGPVertScrollBar(this);
    if (!m_sbrHide)
        m_sbrHide = new TGPVertScrollBar(this);
    RepositionReport();
    // The ask half is tied to the bar without width in the middle and the bid half to the visible
    // one; either bar's event ends up moving both grids.
    m_rptBring->AssociateVScroll(m_sbrHide);
    m_sbrHide->ScrollEvent = [this](::widgets::TGPVirtualControl* s, eScrollEventType t, int p) {
        OnVScroll2(s, t, p);
    };
    m_rptBuy->AssociateVScroll(m_sbrMain);
    m_sbrMain->ScrollEvent = [this](::widgets::TGPVirtualControl* s, eScrollEventType t, int p) { OnVScroll(s, t, p); };
}

// Works in coordinates relative to the widget's corner and skips controls not yet created. At 400
// by 300 with a title height of 20, the ask grid spans x 5 to 184, the bid grid 205 to 384 and the
// main bar 388 to 399, all from y 21 to 299.
void TGPBABQueueReport::RepositionReport() {
    const gfx::Rect r = GetControlRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int mid = w / 2;
    const int top = m_nTitleHeight + 1;
    if (m_sbrMain)
        m_sbrMain->SetRect({w - 12, top, w - 1, h - 1});
    // Left and right are equal, so this bar takes up no room, yet it still holds a scroll position
    // for the ask half.
    if (m_sbrHide)
        m_sbrHide->SetRect({mid - 1, top, mid - 1, h - 1});
    if (m_rptBring) {
        m_rptBring->SetRect({5, top, mid - 16, h - 1});
        if (::widgets::PGridColumn col = m_rptBring->GetColByID(0))
            col->nWidth = m_rptBring->ControlRect().width();
        m_rptBring->RecalcColumnsLeft();
    }
    if (m_rptBuy) {
        m_rptBuy->SetRect({mid + 5, top, w - 16, h - 1});
        if (::widgets::PGridColumn col = m_rptBuy->GetColByID(0))
            col->nWidth = m_rptBuy->ControlRect().width();
        m_rptBuy->RecalcColumnsLeft();
    }
}

void TGPBABQueueReport::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    RepositionReport();
    // Must follow RepositionReport: the widths of the pieces are worked out from the grid's width
    // when a row is appended, so old rows would keep the old layout.
    OnDataUpdate(true);
    for (TGPReportControl* g : {m_rptBring, m_rptBuy})
        if (g)
            g->RecalcScrollBar();
}

void TGPBABQueueReport::OnChangeCode() {
    Thread().check();
    THQBaseWidget::OnChangeCode();
    for (TGPReportControl* g : {m_rptBring, m_rptBuy})
        if (g) {
            // Empties the grid before its texts go, so that a repaint in between has no row left
            // to look up.
            g->Clear();
            g->RecalcScrollBar();
            g->Refresh();
        }
    m_textsBuy.clear();
    m_textsBring.clear();
    ResetTitles();
}

void TGPBABQueueReport::OnCleanData() {
    Thread().check();
    ResetTitles();
    THQBaseWidget::OnCleanData();
}

void TGPBABQueueReport::UpdateBABData() {
    Thread().check();
    // Zeroed first so that no level of an earlier quote survives when there is no source or no
    // real-time item; AppendSide skips zero prices.
    m_aryPriceBuy.fill(0);
    m_aryPriceBring.fill(0);
    m_aryVolBuy.fill(0);
    m_aryVolBring.fill(0);
    if (!m_source || !m_source->HasRealTimeItem())
        return;
    for (int i = 0; i < kLevels; ++i) {
        // The ids lie in blocks of ten, bid before ask and prices before volumes. For i = 2 they
        // are 13 and 23 for the prices, 33 and 43 for the volumes.
        m_aryPriceBuy[i] = m_source->ItemValue(11 + i);
        m_aryPriceBring[i] = m_source->ItemValue(21 + i);
        m_aryVolBuy[i] = m_source->ItemValue(31 + i);
        m_aryVolBring[i] = m_source->ItemValue(41 + i);
    }
}

void TGPBABQueueReport::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    // Resolved at every update, before anything reads through the pointers, because the widget may
    // hold another data object by now.
    BindSources();
    // Rows are left alone while the main bar is tracking, so the list isn't rebuilt during a drag;
    // a later update brings them up to date.
    if (!m_rptBuy || !m_rptBring || (m_sbrMain && m_sbrMain->CaptureTrack()))
        return;
    UpdateBABData();
    // Both grids stay locked until the padding is done. An early return added in between would
    // have to unlock them.
    m_rptBuy->LockUpdate();
    m_rptBring->LockUpdate();
    m_rptBuy->Clear();
    m_rptBring->Clear();
    m_textsBuy.clear();
    m_textsBring.clear();
    for (int i = 0; i < kLevels; ++i)
        AppendBABItem(i);
    // The halves rarely have equally many rows, since their queues differ. Padding both to the
    // same count lets one scroll position serve both; a half already longer than that is not cut.
    for (auto [grid, texts] : {std::pair{m_rptBuy, &m_textsBuy}, std::pair{m_rptBring, &m_textsBring}})
        while (grid->Count() < kPaddedRows) {
            grid->AppendItem();
            // A null text keeps the indexes in step and makes DrawRow paint background only.
            texts->push_back(nullptr);
        }
    m_rptBuy->UnlockUpdate(true);
    m_rptBring->UnlockUpdate(true);
    m_rptBuy->Refresh();
    m_rptBring->Refresh();
    // The titles belong to the widget's own background and may have changed with the queue, so
    // refreshing the two grids is not enough.
    Invalidate(true);
}

// Needs both grids to exist, as AppendSide dereferences them. Each side goes to its own grid, so
// the order of the two calls doesn't matter.
void TGPBABQueueReport::AppendBABItem(int nIndex) {
    if (nIndex < 0 || nIndex >= kLevels)
        return;
    AppendSide(nIndex, true);
    AppendSide(nIndex, false);
}

void TGPBABQueueReport::AppendRow(TGPReportControl& grid, TRowTexts& texts, const char* cellText,
                                  std::unique_ptr<TEnhanceMultiText> text) {
    ::widgets::PGridRow row = grid.AppendItem();
    ::widgets::tagGridItem& c0 = row->vctItem[0];
    // Owner drawing routes the cell to DrawRow, which ignores the cell text; that text only tells
    // a level row from a queue row.
    c0.bOwnerDraw = true;
    c0.strText = cellText;
    // Sized by the grid and not pushed, so the last entry is the text of the row just added.
    texts.resize(grid.Count());
    texts.back() = std::move(text);
}

void TGPBABQueueReport::AppendSide(int nIndex, bool ask) {
    const double price = ask ? m_aryPriceBring[nIndex] : m_aryPriceBuy[nIndex];
    // A price this close to zero means an empty level, which gets no row. Later levels move up but
    // keep their own number in the label.
    if (std::fabs(price) < 0.0001)
        return;
    const double volume = ask ? m_aryVolBring[nIndex] : m_aryVolBuy[nIndex];
    const std::int32_t side = ask ? 2 : 1;
    const char* sideKey = ask ? "HQC_BAB_TEXT_BRING" : "HQC_BAB_TEXT_BUY";
    TGPReportControl& grid = ask ? *m_rptBring : *m_rptBuy;
    TRowTexts& texts = ask ? m_textsBring : m_textsBuy;

    // The level row; each piece keeps the settings of the one before.
    auto level = std::make_unique<TEnhanceMultiText>();
    EnhMtTextItem piece;
    piece.strText = std::string(ask ? "卖" : "买") + kLevelNumbers[nIndex];
    piece.crColorText = SchemeColor("HQC_TEXT");
    piece.bSpecialWidth = true;
    piece.nWidth = 50;
    piece.dwAlign = kLeftAlign;
    piece.fntText = CacheFont(12);
    level->AddText(piece);
    piece.strText = PriceText(price);
    piece.crColorText = m_formats ? m_formats->PriceColor(price) : SchemeColor("HQC_TEXT");
    level->AddText(piece);
    piece.strText = VolumeText(volume);
    piece.crColorText = SchemeColor("HQC_VOLUMEVALUE");
    level->AddText(piece);
    std::vector<TQueueOrder> orders;
    if (nIndex == 0 && m_source) {
        // Clamped because a negative length would turn into a huge unsigned size in the reserve
        // below.
        const std::int32_t N = std::max<std::int32_t>(0, m_source->ConsignCountLength(side, price));
        const std::int32_t K = m_source->ConsignTotalCount(side, price);
        // Guards the division: without a total count the row keeps its three basic pieces. A
        // volume of 500 over 8 orders averages 62.5.
        if (K != 0) {
            piece.strText = std::to_string(K) + "笔";
            piece.crColorText = SchemeColor("HQC_TEXT");
            level->AddText(piece);
            const double avg = volume / K;
            piece.strText = NumberText(m_formatVol, avg);
            piece.crColorText = SchemeColor("HQC_VOLUMEVALUE");
            piece.dwAlign = kRightAlign;
            level->AddText(piece);
            piece.strText = "手/笔";
            piece.crColorText = SchemeColor("HQC_TEXT");
            piece.dwAlign = kLeftAlign;
            level->AddText(piece);
        }
        orders.reserve(N);
        for (std::int32_t k = 0; k < N; ++k)
            orders.push_back(m_source->ConsignCountData(side, k, price));
    }
    // The first level's six pieces of 50 pixels are wider than a half of the
    // usual page: its order count and average go on a row of their own
    // below it, and a row still too wide shrinks its pieces to fit.
    const int width = grid.ControlRect().width();
    std::unique_ptr<TEnhanceMultiText> counts;
    int fixed = 0;
    for (const EnhMtTextItem& item : level->Items())
        fixed += item.nWidth;
    // Six pieces of 50 need 300 pixels. A grid of 179 gets two rows of 150, which fit as they are;
    // a grid of 120 also gets two, each with its pieces cut to 40.
    if (level->Items().size() > kLevelPieces && fixed > width) {
        std::vector<EnhMtTextItem> items = level->Items();
        level->Clear();
        counts = std::make_unique<TEnhanceMultiText>();
        for (std::size_t i = 0; i < items.size(); ++i)
            (i < kLevelPieces ? *level : *counts).AddText(items[i]);
    }
    ShareLevelRowWidth(*level, width);
    AppendRow(grid, texts, "Price", std::move(level));
    if (counts) {
        ShareLevelRowWidth(*counts, width);
        AppendRow(grid, texts, "Price", std::move(counts));
    }
    // Only the first level goes on, so its queue rows stand directly below its price and count
    // rows and above the second level.
    if (nIndex != 0)
        return;

    const gfx::Rect r = GetControlRect();
    // Takes the width of the whole widget, unlike the level rows, which are fitted to the grid.
    const TQueueLayout q = BuildOrderQueue(r.right - r.left, orders, ask, m_formatTemp, m_formaterMin);
    const gfx::Brush back = gfx::Brush::solid(SchemeColor("HQC_BACKGD"));
    for (const auto& cells : q.rows) {
        auto text = std::make_unique<TEnhanceMultiText>();
        text->m_brushHintBk = back;
        for (const TQueueCell& cell : cells)
            text->AddText(QueueCellPiece(m_ColorMgr, cell, sideKey, q.cellWidth));
        AppendRow(grid, texts, "Queue", std::move(text));
    }
    (ask ? m_strBring : m_strBuy) =
        OrderQueueTitle(ask, static_cast<int>(orders.size()), q.counted, q.sum, m_formatVol);
}

// Null for a padding row as well as for an index out of range. The pointer lasts only until the
// next rebuild clears the texts.
const TEnhanceMultiText* TGPBABQueueReport::RowText(bool buy, int row) const {
    const TRowTexts& texts = buy ? m_textsBuy : m_textsBring;
    return row >= 0 && row < static_cast<int>(texts.size()) ? texts[row].get() : nullptr;
}

void TGPBABQueueReport::DrawRow(gfx::Canvas& dc, gfx::Rect& rcItem, const TRowTexts& texts, int nRow) {
    // Filled before the test, so rows without text are painted over too.
    dc.fillSolid(rcItem, SchemeColor("HQC_BACKGD"));
    if (nRow < 0 || nRow >= static_cast<int>(texts.size()) || !texts[nRow])
        return;
    // Needs the canvas, so it happens at each paint and not when the row is built. The vector is
    // const, but the texts it points to are changed here.
    FitFixedWidthPieces(dc, *texts[nRow]);
    texts[nRow]->Rect = rcItem;
    texts[nRow]->Draw(dc);
}

void TGPBABQueueReport::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    const int mid = (rcRect.left + rcRect.right) / 2;
    // Ends 21 pixels below the top, where RepositionReport starts the grids (title height 20 plus
    // 1); the two have to change together.
    const gfx::Rect strip{rcRect.left + 1, rcRect.top + 1, rcRect.right - 1, rcRect.top + 21};
    dc.gradientFill(strip, SchemeColor("HQC_CAPTIONGRADIENT1"), SchemeColor("HQC_CAPTIONGRADIENT2"), true);
    if (const std::optional<gfx::Font> f = CacheFont(10))
        dc.setFont(*f);
    // Lets the gradient show through behind the titles.
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(SchemeColor("HQC_TEXT"));
    const std::uint32_t centred = gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE;
    if (m_rptBring) {
        gfx::Rect left{strip.left, strip.top, mid, strip.bottom};
        dc.drawText(m_strBring, left, centred);
    }
    if (m_rptBuy) {
        gfx::Rect right{mid, strip.top, strip.right, strip.bottom};
        dc.drawText(m_strBuy, right, centred);
    }
    // Drawn last so that the dividing line also crosses the title strip.
    dc.fillSolid({mid, rcRect.top, mid + 1, rcRect.bottom}, SchemeColor("HQC_BORDER"));
}

void TGPBABQueueReport::OnVScroll(::widgets::TGPVirtualControl* Sender, eScrollEventType EventType, int nPos) {
    if (EventType == eScrollEventType::seNoNeedScroll || EventType == eScrollEventType::seNeedScroll)
        return;
    // After a step the bar that sent the event already holds the new position, so that is copied;
    // for the other events `nPos` is the position to take over.
    const bool stepped = EventType == eScrollEventType::seLineUp || EventType == eScrollEventType::seLineDown ||
                         EventType == eScrollEventType::seScroll;
    m_sbrHide->SetPos(stepped ? m_sbrMain->Pos() : nPos);
    m_rptBuy->OnVScroll(Sender, EventType, nPos);
    // The ask grid is handed its own bar as the sender, already moved above, so grid and bar
    // agree.
    m_rptBring->OnVScroll(m_sbrHide, EventType, nPos);
}

// The counterpart of OnVScroll for events from the ask half's bar: the main bar is set first, then
// the ask grid scrolls and the bid grid follows with the main bar as sender.
void TGPBABQueueReport::OnVScroll2(::widgets::TGPVirtualControl* Sender, eScrollEventType EventType, int nPos) {
    if (EventType == eScrollEventType::seNoNeedScroll || EventType == eScrollEventType::seNeedScroll)
        return;
    const bool stepped = EventType == eScrollEventType::seLineUp || EventType == eScrollEventType::seLineDown ||
                         EventType == eScrollEventType::seScroll;
    if (stepped) {
        m_sbrMain->SetPos(m_sbrHide->Pos());
        m_rptBuy->RecalcScrollBar();
    } else {
        m_sbrMain->SetPos(nPos);
    }
    m_rptBring->OnVScroll(Sender, EventType, nPos);
    m_rptBuy->OnVScroll(m_sbrMain, EventType, nPos);
}

}  // namespace quotes::widgets
