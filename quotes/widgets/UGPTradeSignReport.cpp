/*
 * Lists the trading signals of a security, one row each, and moves a linked K-line chart to the
 * signal that is clicked. OnDataUpdate compares the number of signals in the series with the
 * number of rows, then appends the new ones or rebuilds the list through ClearRows and AppendItem.
 * The grid rows and m_items are kept in step, so a row number indexes both. m_CurSelRow is the
 * selected row; -1 makes OnDataUpdate select the last row and scroll to the end. OnInitialize has
 * to run first, as it creates the grid and the bar.
 */
#include "quotes/widgets/UGPTradeSignReport.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/format/ZrFormat.h"
#include "hqcalc/QuoteValues.h"
#include "quotedata/cloud/uZrMainContract.h"
#include "quotes/widgets/DealCells.h"
#include "quotes/widgets/DealGrid.h"
#include "quotes/widgets/DealSeriesSource.h"
#include "quotes/widgets/ListKeys.h"
#include "widgets/UGdiMgr.h"
#include "widgets/commands/HQChartIntf.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/report/UGPReportFlash.h"

#include "platform/gfx/ImageCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quotes::widgets {

using ::widgets::PGridColumn;
using ::widgets::PGridItem;

namespace {

// The caption, width and text arrays share this size and one column order, so a new column goes
// into each.
constexpr int kTradeSignReportColumnCount = 5;
constexpr std::uint32_t kAlignCentre = 37;

// What the time column's "yyyy-mm-dd hh:MM" needs in the font, with a margin.
int SignalTimeColumnWidth(const gfx::Font& AFont) {
    gfx::Bitmap scratch(1, 1, 0);
    gfx::ImageCanvas dc(scratch);
    dc.setFont(AFont);
    return dc.textExtent("0000-00-00 00:00").cx + 8;
}

// The code of the main contract the shared cache's "IMainContract" holds
// now; empty outside a running program or before the store knows it.
std::string CachedMainContractCode() {
    // Without an add-in or a context the cache pointer stays null. A lookup that finds no contract
    // gives an empty string, which leaves the row's contract cell blank.
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    IZrContext* context = addIn ? addIn->GetContext().get() : nullptr;
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    const ZrPtr<quotedata::cloud::IMainContract> main =
        zrCacheGet<quotedata::cloud::IMainContract>(cache.get(), "IMainContract");
    return main ? main->GetStockCode() : std::string();
}

double SignalDateTime(const TSingalDataItem& s) {
    return hqcalc::IntDateTimeToDateTime(static_cast<std::int32_t>(std::trunc(s.Date)),
                                         static_cast<std::int32_t>(std::trunc(s.Time)));
}

}  // namespace

// The comparison is exact, so kinds are expected as whole numbers; 3 and 4 read alike. Any other
// kind gives empty texts and a null colour key, which AppendItem turns into colour 0.
TSignalKindText SignalKindText(double kind) {
    if (kind == 1)
        return {"多开", "1", "HQC_PRICEUP"};
    if (kind == 2)
        return {"空开", "-1", "HQC_PRICEDOWN"};
    if (kind == 3 || kind == 4)
        return {"平仓", "0", "HQC_PRICESAME"};
    return {"", "", nullptr};
}

TGPTradeSignReport::TGPTradeSignReport() = default;
TGPTradeSignReport::~TGPTradeSignReport() = default;

void TGPTradeSignReport::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    BindSources();
    // Asked at each row, as the store's download may end after the first.
    if (!m_mainContract)
        m_mainContract = CachedMainContractCode;
    FCrHeader = SchemeKeyColor(m_ColorMgr, "HQC_TEXT");
    if (!m_ctlReport) {
        m_ctlReport = new ::widgets::TGPHighlightReportControl(this);
        m_ctlReport->ImageListItem = FrameArrows(ParentFrame());
        StylePlainDealGrid(*m_ctlReport, 22);
        m_ctlReport->m_aHighlight = DealHighlightLevels(m_ColorMgr);
        m_ctlReport->OnOwnerDrawItem = [this](gfx::Canvas& dc, gfx::Rect& rc, PGridItem item, int nRow, int,
                                              PGridColumn) { DrawItem(dc, rc, item, nRow); };
        m_ctlReport->OnOwnerDrawHeaderItem = [this](gfx::Canvas& dc, gfx::Rect& rc, ::widgets::tagGridColumn& col) {
            DrawHeader(dc, rc, col.szText, col.dwTextAlign);
        };
        m_ctlReport->OnClickedItemEvent = [this](int, int nRow, PGridItem) { OnItemClick(nRow); };
        m_sbrVert = new ::widgets::TGPVertScrollBar(this);
        m_sbrVert->SetPos(0);
        m_ctlReport->AssociateVScroll(m_sbrVert);
        m_ctlReport->LockUpdate();
        m_ctlReport->SetShowHeader(FShowHeader);
        m_ctlReport->Reset();
        static const char* const kCaptions[kTradeSignReportColumnCount] = {"时间", "价格", "信号", "持仓", "合约"};
        // Starting widths only; RepositionReport replaces them once the columns exist.
        static const int kWidths[kTradeSignReportColumnCount] = {80, 60, 40, 45, 45};
        for (int id = 0; id < kTradeSignReportColumnCount; ++id) {
            m_ctlReport->InsertColumn(id, id, kCaptions[id], kAlignCentre, kWidths[id], 0, "", false, nullptr, false,
                                      FShowHeader, true);
            m_ctlReport->GetColByID(id)->bOwnerDraw = FShowHeader;
        }
        RepositionReport();
        m_ctlReport->UnlockUpdate(false);
    }
    RepositionReport();
}

void TGPTradeSignReport::RepositionReport() {
    if (!m_ctlReport)
        return;
    PlaceGridBesideBar(*m_ctlReport, m_sbrVert, GetControlRect());
    const int n = m_ctlReport->ColumnCount();
    if (n == 0)
        return;
    // Equal shares, except that the time column keeps the width its date and
    // time need (an equal share cut them) and the others share the rest.
    const int width = m_ctlReport->ControlRect().width();
    // Five columns in 400 give a share of 80. If the time text needs 120, that column gets 120 and
    // the others 280 / 4 = 70 each. In a width of 100 the time column is capped at 100 and the
    // others get 0.
    const int share = width / n;
    const int time = n > 1 ? std::max(share, std::min(width, SignalTimeColumnWidth(m_ctlReport->DefItemFont))) : share;
    const int rest = n > 1 ? (width - time) / (n - 1) : 0;
    for (int id = 0; id < n; ++id)
        m_ctlReport->GetColByID(id)->nWidth = id == 0 ? time : rest;
    m_ctlReport->RecalcColumnsLeft();
}

void TGPTradeSignReport::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    if (!m_ctlReport)
        return;
    RepositionReport();
    m_ctlReport->RecalcScrollBar();
}

void TGPTradeSignReport::OnChangeCode() {
    Thread().check();
    THQBaseWidget::OnChangeCode();
    // The rows stay until the new security's signals differ in number.
    OnChangeVisible(true);
}

// The list sits behind a tab: the quotes it passes on while hidden mark it
// as holding data, though its signals were never asked for, and the base
// asks only for a widget that holds none. Shown without a signal, it asks.
void TGPTradeSignReport::OnChangeVisible(bool bFireSource) {
    Thread().check();
    THQBaseWidget::OnChangeVisible(bFireSource);
    // A hidden list waits until it is shown, one with signals does not ask again, and the frame
    // can forbid requests on showing. HadLoadedData limits this to the case the base leaves out,
    // so no second request is sent.
    if (GetVisible() && m_items.empty() && HadLoadedData() && ParentFrame() &&
        !ParentFrame()->DisableOnVisibleFireRequest())
        FireRequest();
}

// Both go together, because each row's number and lParam index m_items. The grid must exist;
// OnDataUpdate checks that before it calls.
void TGPTradeSignReport::ClearRows() {
    Thread().check();
    m_ctlReport->Clear();
    m_items.clear();
}

void TGPTradeSignReport::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    BindSources();
    // While the scroll thumb is held the rows are left alone, so the list does not shift under the
    // drag; a later update catches up.
    if (!m_ctlReport || m_sbrVert->CaptureTrack())
        return;
    const std::int32_t n = m_series ? [this] {
        for (std::int32_t id : {kSignalPrice, kSignalDate, kSignalTime, kSignalKind})
            m_series->Prepare(id);
        return m_series->Length(kSignalPrice);
    }()
                                    : 0;
    const int rows = m_ctlReport->Count();
    // Without signals the shown rows stay, and the -1 makes the end of this method select the last
    // of them.
    if (n == 0) {
        m_CurSelRow = -1;
    } else if (n != rows) {
        m_ctlReport->LockUpdate();
        int start = 0;
        if (rows == 0) {
            m_CurSelRow = -1;
        } else if (rows < n) {
            // The shown rows stand unless the last one was restated.
            const TSingalDataItem& last = m_items.back();
            // With 3 rows and 5 signals, row 2 is compared by date, time and kind. On a match
            // start becomes 3, signals 3 and 4 are appended and the selection stays. Otherwise the
            // list is rebuilt from signal 0.
            const int i = rows - 1;
            if (m_series->Value(kSignalDate, i) == last.Date && m_series->Value(kSignalTime, i) == last.Time &&
                m_series->Value(kSignalKind, i) == last.Singnal) {
                start = rows;
            } else {
                m_CurSelRow = -1;
                // This empties m_items, so last must not be read afterwards.
                ClearRows();
            }
        } else {
            m_CurSelRow = -1;
            ClearRows();
        }
        for (std::int32_t i = start; i < n; ++i)
            AppendItem({m_series->Value(kSignalDate, i), m_series->Value(kSignalTime, i),
                        m_series->Value(kSignalPrice, i), m_series->Value(kSignalKind, i)});
        m_ctlReport->UnlockUpdate(true);
    }
    // A selection that is still valid keeps its row and the scroll position. An empty grid gives
    // Count() - 1 = -1, so the next update tries again.
    if (m_CurSelRow == -1) {
        m_CurSelRow = m_ctlReport->Count() - 1;
        // The bar's range must include the new rows before it goes to the end.
        m_ctlReport->RecalcScrollBar();
        m_sbrVert->GoEnd();
    }
    Invalidate(false);
}

// The signal is stored first, so that its index can go into the row's lParam. The texts are built
// once: a row added before the main contract was known keeps its blank cell until the list is
// rebuilt.
void TGPTradeSignReport::AppendItem(const TSingalDataItem& AItem) {
    m_items.push_back(AItem);
    ::widgets::PGridRow row = m_ctlReport->AppendItem();
    row->lParam = static_cast<int>(m_items.size()) - 1;
    const TSignalKindText kind = SignalKindText(AItem.Singnal);
    const std::uint32_t color = kind.colorKey ? SchemeKeyColor(m_ColorMgr, kind.colorKey) : 0;
    const double dt = SignalDateTime(AItem);
    const std::string price = core::format::FormatFixed(AItem.Price, 1);
    // In this format nn is the minute, since mm is the month.
    const std::string texts[kTradeSignReportColumnCount] = {core::format::FormatDateTime("yyyy-mm-dd hh:nn", dt), price,
                                                            kind.signal, kind.position,
                                                            m_mainContract ? m_mainContract() : std::string()};
    for (int id = 0; id < kTradeSignReportColumnCount; ++id) {
        ::widgets::tagGridItem& cell = row->vctItem[id];
        cell.strText = texts[id];
        cell.crText = color;
        cell.dwTextAlign = kAlignCentre;
        cell.bOwnerDraw = true;
    }
    // The visible text stops at the minute; the time with seconds is kept beside it and is not
    // drawn by DrawItem.
    row->vctItem[0].strData = core::format::FormatDateTime("yyyy-mm-dd hh:nn:ss", dt);
}

double TGPTradeSignReport::RowDateTime(int nRow) const {
    return nRow >= 0 && nRow < static_cast<int>(m_items.size()) ? SignalDateTime(m_items[nRow]) : 0;
}

void TGPTradeSignReport::OnItemClick(int nRow) {
    if (!m_ctlReport || nRow < 0 || nRow >= m_ctlReport->Count())
        return;
    m_CurSelRow = nRow;
    m_ctlReport->Refresh();
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    // strtoul gives 0 for an empty or non-numeric id, and 0 counts as no linked widget.
    const std::uint32_t id = static_cast<std::uint32_t>(std::strtoul(AssocWidgetID().c_str(), nullptr, 10));
    if (!frame || id == 0)
        return;
    // The cast gives null for a missing widget or one of another kind; the click then only selects
    // the row.
    if (auto* chart = dynamic_cast<::widgets::IKLineChart*>(frame->FindWidget(id)))
        chart->PositionKLine(RowDateTime(nRow));
}

void TGPTradeSignReport::DrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, PGridItem pItem, int nRow) {
    if (!pItem)
        return;
    // The selected row's colour wins over the cell's own background, and that over the grid's
    // default; a crBkgnd of 0 means none.
    const std::uint32_t bg = nRow == m_CurSelRow ? SchemeKeyColor(m_ColorMgr, "HQC_REPORTSELECTED")
                                                 : (pItem->crBkgnd ? pItem->crBkgnd : m_ctlReport->m_crDefItemBkgnd);
    dc.fillSolid(rcItem, bg);
    gfx::Rect r{rcItem.left + 1, rcItem.top + m_ctlReport->ItemTopFix, rcItem.right - 1, rcItem.bottom - 1};
    dc.setFont(m_ctlReport->DefItemFont);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(pItem->crText);
    if (pItem->dwTextAlign & 0x7)
        dc.drawText(pItem->strText, r, pItem->dwTextAlign & 0x7);
    else
        dc.textOut(r.left, r.top, pItem->strText);
}

// Draws the caption only and fills no background. If the manager has no font 10, the canvas keeps
// the font it had.
void TGPTradeSignReport::DrawHeader(gfx::Canvas& dc, gfx::Rect& rcItem, const std::string& caption,
                                    std::uint32_t align) {
    if (!FShowHeader)
        return;
    gfx::Rect r{rcItem.left, rcItem.top + 2, rcItem.right - 1, rcItem.bottom - 1};
    if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(10))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(FCrHeader);
    dc.drawText(caption, r, align & 0x7);
}

// The base sees the key first, but its result is not used. Without a bar or the focus the key is
// reported as unhandled.
bool TGPTradeSignReport::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    THQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (!m_sbrVert || !Focused())
        return false;
    return ScrollListByKey(*m_sbrVert, CharCode);
}

}  // namespace quotes::widgets
